#pragma once
// The purchase controller (registry id 22): one per entry into the purchase page. It owns the stack of
// purchase pages plus a loading page and a failure page, sends every purchase request through the
// purchase logic (id 23) under a request tag, takes only the newest result of each tag, and decides the
// next page and the message the user gets. Request numbers come from one process-wide counter, so a
// result meant for an earlier controller never matches a later one's tag.
//
// CUICloudStorageBuyMain is the host on the video area's page 4: it makes a fresh controller on entry and
// deletes it on leaving.

#include <QDate>
#include <QString>
#include <QWidget>

#include <map>

#include "interface/IUICloudStorageBuy.h"

class QLabel;
class QScrollArea;
class QStackedWidget;
class QHBoxLayout;
class CQZCommonShowLoadingWidget;
class CUICloudStorageBuyProducts;
class CUICloudStorageBuyProductConfirm;
class CUICloudStorageBuyChargeUse;
class CUICloudStorageBuySuccess;

// The text of a plan length in months ("一个月", "一季度", "半年", "一年", else "%1个月").
QString globalGetServiceTimeText(int iMonths);
// An amount in hundredths of the currency unit as "units.hh" ("0.01", "99.00", "-5.00"), computed in whole
// numbers so that no amount is rounded on its way to the screen.
QString globalFormatCents(qint64 i64Cents);
// The sign of a plan's currency: "$" for "USD", "¥" for "CNY", "€" for "EUR", "£" for "GBP", else the code.
QString globalCurrencySign(const QString& strCurrency);
// An amount in hundredths of the currency unit as every purchase page shows it: the currency's sign before
// the cents' text ("$9.90", "¥99.00"), a code without a sign with a space ("CHF 5.00"), no currency
// the number alone.
QString globalFormatAmount(qint64 i64Cents, const QString& strCurrency);
// A translated "%1/%2/%3-%4/%5/%6" text filled with year, month and day of both dates, without padding.
QString globalFormatDateRange(const QString& strFormat, const QDate& start, const QDate& end);

class CUICloudStorageBuy : public QWidget, public IUICloudStorageBuy {
    Q_OBJECT
public:
    explicit CUICloudStorageBuy(QWidget* pParent = nullptr);
    ~CUICloudStorageBuy() override;

    void SetPreselectedDevice(QString strUid) override;
    void ShowPage(int iPage) override;
    void GenerateOrder(QString strUid, int iDays, int iMonths) override;
    void CheckChargeCode(QString strUid, QString strServiceCode) override;
    void QueryOrders() override;
    void OnProductsResult(bool bOk, typeCloudStorageBuyProductMap mapProducts, int iSeq) override;
    void OnStatsResult(bool bOk, typeCloudStorageServicePeriodMap mapPeriods, int iSeq) override;
    void OnGenerateOrderResult(int iResult, STRU_CLOUDSTORAGEBUY_GENERATED_ORDER order, int iMode, QString strUid,
                               int iSeq) override;
    void OnCouponsResult(bool bOk, typeCloudStorageBuyCouponList listCoupons, int iSeq) override;
    void OnCheckChargeResult(int iResult, const STRU_CLOUDSTORAGEBUY_CHECKCHARGE& charge, int iSeq) override;
    void OnOrdersResult(bool bOk, typeCloudStorageBuyOrderMap mapOrders, int iSeq) override;

    // The pages, for the pages' own wiring and for tests.
    CUICloudStorageBuyProducts* ProductsPage() const { return m_pProducts; }
    CUICloudStorageBuyProductConfirm* OrderConfirmPage() const { return m_pOrderConfirm; }
    CUICloudStorageBuyChargeUse* ChargeConvertPage() const { return m_pChargeUse; }
    CUICloudStorageBuySuccess* SuccessPage() const { return m_pSuccess; }

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    void SetupForm();
    void RetranslateUi();
    // Gives the tag its next number and returns it.
    int AdvanceTag(const QString& strTag);
    bool IsLatest(const QString& strTag, int iSeq) const;
    // Runs the common message box modally over the controller; false when the controller was deleted
    // while it ran (the caller must then touch nothing of it). iResult: the dialog's result.
    bool ShowMessage(const QString& strText, const QString& strOkText = QString(), bool bCancel = false,
                     int* pResult = nullptr);

    QStackedWidget* m_pStack = nullptr;
    QStackedWidget* m_pContentStack = nullptr;
    QWidget* m_pPageContent = nullptr;
    QWidget* m_pPageLoading = nullptr;
    QWidget* m_pPageLoadFail = nullptr;
    QLabel* m_pLabelLoadFail = nullptr;
    CQZCommonShowLoadingWidget* m_pLoading = nullptr;
    CUICloudStorageBuyProducts* m_pProducts = nullptr;
    QScrollArea* m_pScrollProducts = nullptr;  // the products page, which scrolls
    CUICloudStorageBuyProductConfirm* m_pOrderConfirm = nullptr;
    CUICloudStorageBuyChargeUse* m_pChargeUse = nullptr;
    CUICloudStorageBuySuccess* m_pSuccess = nullptr;

    typeCloudStorageBuyProductMap m_mapProducts;
    typeCloudStorageServicePeriodMap m_mapPeriods;
    std::map<QString, int> m_mapRequestTags;
};

class CUICloudStorageBuyMain : public QWidget, public IQZInterfaceMgr {
    Q_OBJECT
public:
    explicit CUICloudStorageBuyMain(QWidget* pParent = nullptr);

    // Makes a controller when there is none.
    void CreateBuyPage();
    // Schedules the controller's deletion and forgets it at once.
    void DestroyBuyPage();
    // Id 22: the current controller, or null.
    IQZInterface* GetInterface(int iId) override;

    CUICloudStorageBuy* Controller() const { return m_pBuy; }

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    QHBoxLayout* m_pLayout = nullptr;
    CUICloudStorageBuy* m_pBuy = nullptr;
};
