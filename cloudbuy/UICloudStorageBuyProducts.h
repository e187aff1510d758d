#pragma once
// The product page, first page of the purchase controller: the banner, one card row each for the
// account's own cameras, the rolling-recording lengths and the durations with their prices, the service
// range the purchase gives, the service notes, the agreement box and "下一步", which hands the chosen
// camera, days and months to the controller (id 22). The page never talks to the service itself.

#include <QList>
#include <QString>
#include <QWidget>

#include "interface/ILogicCloudStorageBuyHttp.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTextBrowser;
class CCloudStorageBuyScrollLeftRight;
class CUICloudStorageBuyProductsBanner;
class CUICloudStorageBuyProductsDeviceItem;
class CUICloudStorageBuyProductsDayItem;
class CUICloudStorageBuyProductsPriceItem;

class CUICloudStorageBuyProducts : public QWidget {
    Q_OBJECT
public:
    explicit CUICloudStorageBuyProducts(QWidget* pParent = nullptr);

    // Copies both maps and rebuilds the device, rolling-days and price rows.
    void SetProducts(const typeCloudStorageBuyProductMap& mapProducts,
                     const typeCloudStorageServicePeriodMap& mapPeriods);
    // The camera the purchase was opened for: the next fill of the device row selects it first.
    void SetDefaultDevice(const QString& strUid);

    const typeCloudStorageBuyProductMap& Products() const { return m_mapProducts; }
    const typeCloudStorageServicePeriodMap& Periods() const { return m_mapPeriods; }
    QString DefaultDevice() const { return m_strDefaultDevice; }

    // The cards of each row in their order, and the selected ones (null when none).
    QList<CUICloudStorageBuyProductsDeviceItem*> GetDeviceItems() const;
    QList<CUICloudStorageBuyProductsDayItem*> GetDayItems() const;
    QList<CUICloudStorageBuyProductsPriceItem*> GetPriceItems() const;
    CUICloudStorageBuyProductsDeviceItem* GetSelectedDevice() const { return m_pSelectedDevice; }
    CUICloudStorageBuyProductsDayItem* GetSelectedDay() const { return m_pSelectedDay; }
    CUICloudStorageBuyProductsPriceItem* GetSelectedPrice() const { return m_pSelectedPrice; }
    CUICloudStorageBuyProductsBanner* GetBanner() const { return m_pBanner; }

public slots:
    void slot_btnClickDeviceItem();
    void slot_btnClickProductSubType();
    void slot_btnClickProductPrice();
    void slot_btnToggledAgreeAgreement(bool abChecked);
    void slot_btnClickGoToPay();
    void slot_btnClickChargeConvert();
    void slot_btnClickDetail();
    void slot_btnClickFuWuXieYi();

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    void SetupForm();
    void RetranslateUi();
    void BuildDeviceRow();
    void BuildDayRow();
    void BuildPriceRow();
    void UpdateServiceTime();

    typeCloudStorageBuyProductMap m_mapProducts;
    typeCloudStorageServicePeriodMap m_mapPeriods;
    QString m_strDefaultDevice;
    CUICloudStorageBuyProductsDeviceItem* m_pSelectedDevice = nullptr;
    CUICloudStorageBuyProductsDayItem* m_pSelectedDay = nullptr;
    CUICloudStorageBuyProductsPriceItem* m_pSelectedPrice = nullptr;

    CUICloudStorageBuyProductsBanner* m_pBanner = nullptr;
    CCloudStorageBuyScrollLeftRight* m_pDeviceRow = nullptr;
    CCloudStorageBuyScrollLeftRight* m_pDayRow = nullptr;
    CCloudStorageBuyScrollLeftRight* m_pPriceRow = nullptr;
    QPushButton* m_pBtnCharge = nullptr;
    QLabel* m_pTitleDevice = nullptr;
    QLabel* m_pTitleDays = nullptr;
    QLabel* m_pNoteDays = nullptr;
    QLabel* m_pTitlePrice = nullptr;
    QLabel* m_pLabelServiceTime = nullptr;
    QWidget* m_pNotesBox = nullptr;
    QTextBrowser* m_pNotes = nullptr;
    QPushButton* m_pBtnDetail = nullptr;
    QCheckBox* m_pCheckAgree = nullptr;
    QPushButton* m_pBtnAgreement = nullptr;
    QPushButton* m_pBtnPay = nullptr;
};
