#pragma once
// The cards of the product page's three rows: one camera, one rolling-recording length in days, one
// service duration with its price. A card shows its data, keeps a hover and a selected bit and reports a
// mouse press; the page selects cards and reads their values back.

#include <QImage>
#include <QWidget>

#include "session/DeviceInfo.h"

class QEnterEvent;
class QLabel;

// Bits of a card's state word.
#define DEF_BUYITEM_STATE_HOVER 1
#define DEF_BUYITEM_STATE_SELECTED 2

// Expiry marks of a device card.
#define DEF_BUYITEM_EXPIRE_NONE 0
#define DEF_BUYITEM_EXPIRE_WILL 1
#define DEF_BUYITEM_EXPIRE_PAST 2

class CUICloudStorageBuyProductsDeviceItem : public QWidget {
    Q_OBJECT
public:
    explicit CUICloudStorageBuyProductsDeviceItem(QWidget* pParent = nullptr);

    // Keeps the record, shows its name and PIN mark and loads the background picture.
    void SetDevice(const STRU_DEVICE_INFO& device);
    QString GetDeviceID() const { return m_device.uid; }
    void SetSelected(bool bSelected);
    bool IsSelected() const { return (m_iState & DEF_BUYITEM_STATE_SELECTED) != 0; }
    void SetExpireState(int iState);
    int GetExpireState() const { return m_iExpireState; }
    QImage GetBackgroundImage() const { return m_imageBk; }

signals:
    void signal_btnClick();

public slots:
    void slot_updateDeviceListItemBKImg(QString astrDeviceID, QImage aoImg);

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;
    void enterEvent(QEnterEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;

private:
    void LoadBackground();

    STRU_DEVICE_INFO m_device;
    QImage m_imageBk;
    int m_iExpireState = DEF_BUYITEM_EXPIRE_NONE;
    int m_iState = 0;
    QLabel* m_pLabelName = nullptr;
};

class CUICloudStorageBuyProductsDayItem : public QWidget {
    Q_OBJECT
public:
    explicit CUICloudStorageBuyProductsDayItem(QWidget* pParent = nullptr);

    // iIndex picks the colour variant (index modulo 5).
    void SetData(int iIndex, int iDays);
    int GetDays() const { return m_iDays; }
    void SetSelected(bool bSelected);
    bool IsSelected() const { return (m_iState & DEF_BUYITEM_STATE_SELECTED) != 0; }

signals:
    void signal_btnClick();

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;
    void enterEvent(QEnterEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    void UpdateStyle();
    void RetranslateUi();

    int m_iDays = 0;
    int m_iState = 0;
    QWidget* m_pTop = nullptr;
    QWidget* m_pBottom = nullptr;
    QLabel* m_pLabelDay = nullptr;
    QLabel* m_pLabelUnit = nullptr;
    QLabel* m_pLabelTip = nullptr;
};

class CUICloudStorageBuyProductsPriceItem : public QWidget {
    Q_OBJECT
public:
    explicit CUICloudStorageBuyProductsPriceItem(QWidget* pParent = nullptr);

    // Prices in hundredths of the plan's currency; a discount above 0 gets the corner ribbon.
    void SetData(int iMonths, int iPrice, int iDiscount, const QString& strCurrency);
    int GetMonths() const { return m_iMonths; }
    void SetSelected(bool bSelected);
    bool IsSelected() const { return (m_iState & DEF_BUYITEM_STATE_SELECTED) != 0; }
    // The ribbon's text, "" without a ribbon.
    QString GetDiscountText() const;
    QWidget* GetDiscountWidget() const { return m_pDiscount; }

signals:
    void signal_btnClick();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void enterEvent(QEnterEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    void UpdateStyle();
    // The price's font: the largest, down to a floor, at which the price ends before the ribbon's band (or
    // the picture's right edge without a ribbon).
    void FitPrice();

    int m_iMonths = 0;
    int m_iPrice = 0;
    int m_iDiscount = 0;
    QString m_strCurrency;
    int m_iState = 0;
    QWidget* m_pUpper = nullptr;
    QWidget* m_pDiscount = nullptr;
    QLabel* m_pLabelCurrency = nullptr;
    QLabel* m_pLabelPrice = nullptr;
    QLabel* m_pLabelServiceTime = nullptr;
};
