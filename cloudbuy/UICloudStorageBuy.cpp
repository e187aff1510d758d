/*
 * Drives a cloud storage purchase from loading the plans to the success page, and holds the small
 * text helpers for prices, plan lengths and dates. A new controller requests the plans, then the
 * running service periods, and opens the products page once both have arrived. From there a plan
 * goes through order, coupons, confirmation and order query, while a service code goes through
 * check, user consent and order. Each step shows the loading page, sends one tagged request and
 * ends in the matching On...Result method, which drops outdated numbers first. Message boxes run a
 * nested event loop that the controller may not survive, so they come last in a handler or their
 * outcome is checked.
 */
#include "UICloudStorageBuy.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyleOption>

#include <atomic>

#include "CloudStorageBuyPages.h"
#include "CloudStorageBuyStyle.h"
#include "DAEventNames.h"
#include "GlobalHelper.h"
#include "GlobalWidgetHelper.h"
#include "QZClientDAMgr.h"
#include "QZCommonShowDlg.h"
#include "QZCommonShowLoadingWidget.h"
#include "StartupGlobals.h"
#include "interface/IUICloudStorageList.h"

namespace {

// Keys of m_mapRequestTags, one per kind of request. Both order modes, plan and service code,
// share kTagGenerate, so starting one makes a pending result of the other outdated.
const char* const kTagProducts = "SendHttpOrderPaymentProducts";
const char* const kTagStats = "SendHttpV5CloudStats";
const char* const kTagGenerate = "PostHttpV5OrderPaymentOrderGenerate";
const char* const kTagCoupon = "SendHttpV5CloudStorageChargeCoupon";
const char* const kTagCheckCharge = "SendHttpV5CloudStorageChargeCheckCharge";
const char* const kTagOrders = "SendHttpV5OrderpaymentOrders";

// Values of iResult in the order and code-check handlers. A value other than kCodeOk is a failure;
// the two codes below it only select a more exact message or page.
const int kCodeOk = 20000;
const int kCodeHasOrder = 51010;
const int kCodeInvalidServiceCode = 51016;
const int kOrderStatusPaid = 2;

// Inner pages of the content stack, in the order of the page numbers 0 to 3.
const int kContentProducts = 0;
const int kContentOrderConfirm = 1;
const int kContentChargeConvert = 2;
const int kContentBuySuccess = 3;

// Request numbers of every controller of the process: a result meant for an earlier controller never
// carries a number a later controller used.
std::atomic<int> g_iRequestNumber{0};

// Looked up again for each request instead of being kept, and null when the logic is not
// registered; each caller tests it before sending.
ILogicCloudStorageBuyHttp* BuyLogic() {
    return globalGetInterface<ILogicCloudStorageBuyHttp>(DEF_QZ_INTERFACE_ID_LOGICCLOUDSTORAGEBUYHTTP);
}

void SendEvent(const char* szName, const QString& strResult = QString()) {
    CQZClientDAMgr::Instance()->SendEvent(QLatin1String(szName), strResult);
}

// A failed service-code step: the step and the service's code, never the typed code.
void SendConvertFail(const char* szFormat, int iCode) {
    // The parameter text is the given format with the code put in for its %1, so the format must
    // contain one place marker.
    CQZClientDAMgr::Instance()->SendEventWithParam(QStringLiteral(DEF_DA_EVENT_CloudStorageBuyChargeConvertFial),
                                                   QStringLiteral(DEF_DA_PARAM_FailDes),
                                                   QString::fromLatin1(szFormat).arg(iCode), QString());
}

}  // namespace

// Four lengths have a wording of their own; the others, such as 2 or 24, go into the %1 of the
// general text. The texts are looked up in the QObject translation context, because this is a free
// function without a class of its own.
QString globalGetServiceTimeText(int iMonths) {
    switch (iMonths) {
    case 1:
        return QObject::tr("lang_keyword_cloudstoragebuycloudstorageinfoservicetimeonemonth");
    case 3:
        return QObject::tr("lang_keyword_cloudstoragebuycloudstorageinfoservicetimethreemonth");
    case 6:
        return QObject::tr("lang_keyword_cloudstoragebuycloudstorageinfoservicetimesixmonth");
    case 12:
        return QObject::tr("lang_keyword_cloudstoragebuycloudstorageinfoservicetimeoneyear");
    default:
        return QObject::tr("lang_keyword_cloudstoragebuycloudstorageinfoservicetimesamemonth").arg(iMonths);
    }
}

// The sign is written separately because whole-number division loses it below one unit: -5 gives 0
// units and 5 hundredths, and only the explicit minus makes that "-0.05". The hundredths are
// padded to two digits, so 1205 becomes "12.05" and not "12.5".
QString globalFormatCents(qint64 i64Cents) {
    const qint64 i64Abs = i64Cents < 0 ? -i64Cents : i64Cents;
    return QStringLiteral("%1%2.%3")
        .arg(i64Cents < 0 ? QStringLiteral("-") : QString())
        .arg(i64Abs / 100)
        .arg(int(i64Abs % 100), 2, 10, QLatin1Char('0'));
}

// The lookup ignores case, so "usd" also gives "$". A currency missing from the table comes back
// exactly as passed in, not upper-cased; globalFormatAmount relies on that to notice that no sign
// was found.
QString globalCurrencySign(const QString& strCurrency) {
    static const QHash<QString, QString> hashSigns{{QStringLiteral("USD"), QStringLiteral("$")},
                                                   {QStringLiteral("CNY"), QStringLiteral("¥")},
                                                   {QStringLiteral("EUR"), QStringLiteral("€")},
                                                   {QStringLiteral("GBP"), QStringLiteral("£")}};
    return hashSigns.value(strCurrency.toUpper(), strCurrency);
}

QString globalFormatAmount(qint64 i64Cents, const QString& strCurrency) {
    const QString strSign = globalCurrencySign(strCurrency);
    if (strSign.isEmpty()) {
        return globalFormatCents(i64Cents);
    }
    // Getting the same text back means the table had no sign for it, so a space keeps the code
    // apart from the number: 500 with "CHF" gives "CHF 5.00", while 990 with "USD" gives "$9.90".
    return strSign == strCurrency ? strSign + QLatin1Char(' ') + globalFormatCents(i64Cents)
                                  : strSign + globalFormatCents(i64Cents);
}

// Each arg call fills the lowest-numbered marker still left, so the calls must stay in the order
// start year, month, day, end year, month, day. A translation may still place the markers as its
// language needs. With "%1/%2/%3-%4/%5/%6", 5 March to 5 April 2024 becomes "2024/3/5-2024/4/5".
QString globalFormatDateRange(const QString& strFormat, const QDate& start, const QDate& end) {
    return strFormat.arg(start.year())
        .arg(start.month())
        .arg(start.day())
        .arg(end.year())
        .arg(end.month())
        .arg(end.day());
}

// ---- controller ----

CUICloudStorageBuy::CUICloudStorageBuy(QWidget* pParent) : QWidget(pParent) {
    // The widgets must exist before the first request goes out, because the result handlers write
    // straight to the pages and the stack.
    SetupForm();
    if (ILogicCloudStorageBuyHttp* pLogic = BuyLogic()) {
        pLogic->SendHttpOrderPaymentProducts(AdvanceTag(QLatin1String(kTagProducts)));
    }
    // A stacked widget opens on the first page added to it, here the still empty content page, so
    // the loading page is chosen explicitly. It stays until OnStatsResult or a failure replaces
    // it.
    m_pStack->setCurrentWidget(m_pPageLoading);
}

CUICloudStorageBuy::~CUICloudStorageBuy() = default;

// Builds two nested stacks: the outer one switches between content, loading and failure, the inner
// one between the four purchase pages. ShowPage selects outer pages by pointer but inner pages by
// index, so only the inner order matters.
void CUICloudStorageBuy::SetupForm() {
    setObjectName(QStringLiteral("CUICloudStorageBuy"));
    resize(873, 654);
    setStyleSheet(QStringLiteral("#CUICloudStorageBuy{background-color:rgb(250,250,250);}"));
    auto* pLayout = new QHBoxLayout(this);
    pLayout->setSpacing(0);
    pLayout->setContentsMargins(0, 0, 0, 0);
    m_pStack = new QStackedWidget(this);
    m_pStack->setObjectName(QStringLiteral("stackedWidget"));
    pLayout->addWidget(m_pStack);

    // The content: products (in a scroll area), order confirmation, service code, success.
    m_pPageContent = new QWidget;
    m_pPageContent->setObjectName(QStringLiteral("page_content"));
    auto* pContentLayout = new QHBoxLayout(m_pPageContent);
    pContentLayout->setContentsMargins(0, 0, 0, 0);
    m_pContentStack = new QStackedWidget(m_pPageContent);
    m_pContentStack->setObjectName(QStringLiteral("stackedWidget_content"));
    pContentLayout->addWidget(m_pContentStack);

    auto* pPageProducts = new QWidget;
    pPageProducts->setObjectName(QStringLiteral("page_products"));
    auto* pProductsLayout = new QHBoxLayout(pPageProducts);
    pProductsLayout->setContentsMargins(0, 0, 0, 0);
    auto* pScroll = new QScrollArea(pPageProducts);
    m_pScrollProducts = pScroll;
    pScroll->setObjectName(QStringLiteral("scrollArea_Products"));
    // It takes the focus (the keys scroll the page): a screen reader reads it as the store's pane, not a filler.
    globalSetAccessibleRole(pScroll, QAccessible::Grouping);
    pScroll->setFrameShape(QFrame::NoFrame);
    // Lets the contents follow the size of the viewport; the scroll bars appear only when the
    // products page needs more room than that.
    pScroll->setWidgetResizable(true);
    auto* pScrollContents = new QWidget;
    pScrollContents->setObjectName(QStringLiteral("scrollAreaWidgetContentsBuy"));
    pScrollContents->resize(872, 653);
    auto* pScrollLayout = new QHBoxLayout(pScrollContents);
    pScrollLayout->setContentsMargins(0, 0, 0, 0);
    m_pProducts = new CUICloudStorageBuyProducts(pScrollContents);
    m_pProducts->setObjectName(QStringLiteral("widget_products"));
    pScrollLayout->addWidget(m_pProducts);
    pScroll->setWidget(pScrollContents);
    pProductsLayout->addWidget(pScroll);
    m_pContentStack->addWidget(pPageProducts);

    // Wraps a purchase page in a plain page widget without margins and appends it to the inner
    // stack. The index follows from the order of the calls: confirmation, service code and success
    // must be added in this order after the products page to match the kContent constants 1, 2 and
    // 3.
    auto addContentPage = [this](const char* szPage, QWidget* pWidget, const char* szWidget) {
        auto* pPage = new QWidget;
        pPage->setObjectName(QLatin1String(szPage));
        auto* pPageLayout = new QHBoxLayout(pPage);
        pPageLayout->setContentsMargins(0, 0, 0, 0);
        pWidget->setParent(pPage);
        pWidget->setObjectName(QLatin1String(szWidget));
        pPageLayout->addWidget(pWidget);
        m_pContentStack->addWidget(pPage);
    };
    m_pOrderConfirm = new CUICloudStorageBuyProductConfirm;
    addContentPage("page_orderconfirm", m_pOrderConfirm, "widget_orderconfirm");
    m_pChargeUse = new CUICloudStorageBuyChargeUse;
    addContentPage("page_chargeconvert", m_pChargeUse, "widget_chargeconvert");
    m_pSuccess = new CUICloudStorageBuySuccess;
    addContentPage("page_buysuccess", m_pSuccess, "widget_buysuccess");
    m_pStack->addWidget(m_pPageContent);

    // The loading page: the common three dots, centred; they move only while shown.
    m_pPageLoading = new QWidget;
    m_pPageLoading->setObjectName(QStringLiteral("page_loading"));
    auto* pLoadingLayout = new QHBoxLayout(m_pPageLoading);
    m_pLoading = new CQZCommonShowLoadingWidget(m_pPageLoading);
    m_pLoading->setObjectName(QStringLiteral("widget_loadbk"));
    m_pLoading->setFixedSize(100, 100);
    pLoadingLayout->addWidget(m_pLoading, 0, Qt::AlignCenter);
    m_pStack->addWidget(m_pPageLoading);

    m_pPageLoadFail = new QWidget;
    m_pPageLoadFail->setObjectName(QStringLiteral("page_loadfail"));
    auto* pFailLayout = new QHBoxLayout(m_pPageLoadFail);
    m_pLabelLoadFail = new QLabel(m_pPageLoadFail);
    m_pLabelLoadFail->setObjectName(QStringLiteral("label"));
    m_pLabelLoadFail->setAlignment(Qt::AlignCenter);
    pFailLayout->addWidget(m_pLabelLoadFail);
    m_pStack->addWidget(m_pPageLoadFail);

    // Comes last because it writes to the failure label and the scroll area, which must both exist
    // by then.
    RetranslateUi();
}

// Sets only the controller's own words. It runs once at the end of SetupForm and again on each
// language change, so a new translated text belongs here and not in SetupForm.
void CUICloudStorageBuy::RetranslateUi() {
    setWindowTitle(tr("CUICloudStorageBuy"));
    m_pLabelLoadFail->setText(tr("Load Fail"));
    m_pScrollProducts->setAccessibleName(tr("Store"));
    globalSetScrollBarWords(m_pScrollProducts);
}

// A QWidget subclass does not draw its style sheet background by itself, so the styled background
// is painted here.
void CUICloudStorageBuy::paintEvent(QPaintEvent* pEvent) {
    (void)pEvent;
    globalCloudStorageBuyPaintStyled(this);
}

void CUICloudStorageBuy::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::LanguageChange) {
        RetranslateUi();
    }
    QWidget::changeEvent(pEvent);
}

// Callers use it as an argument of the send call, so the number is recorded before the request
// starts and even an immediate result would match. If products was sent as 7 and is sent again as
// 8, the tag holds 8 and the result carrying 7 is dropped.
int CUICloudStorageBuy::AdvanceTag(const QString& strTag) {
    const int iNumber = g_iRequestNumber++;
    m_mapRequestTags[strTag] = iNumber;
    return iNumber;
}

// A tag that this controller has not sent yet has no entry, so a result for it is refused as well.
bool CUICloudStorageBuy::IsLatest(const QString& strTag, int iSeq) const {
    const auto it = m_mapRequestTags.find(strTag);
    return it != m_mapRequestTags.end() && it->second == iSeq;
}

bool CUICloudStorageBuy::ShowMessage(const QString& strText, const QString& strOkText, bool bCancel, int* pResult) {
    // exec() runs an event loop in which this controller can be deleted. Both guards become null
    // in that case, and after exec() they are tested before a member or the dialog is touched.
    QPointer<CUICloudStorageBuy> pSelf(this);
    auto* pDlg =
        new CQZCommonShowDlg(strText, DEF_COMMONDLG_BUTTON_OK | (bCancel ? DEF_COMMONDLG_BUTTON_CANCEL : 0), this,
                             strOkText, QString(), QString(), true, DEF_COMMONDLG_CHECK_HIDDEN, QString());
    QPointer<CQZCommonShowDlg> pGuard(pDlg);
    pDlg->setGeometry(globalCalcPopupRect(pDlg, this));
    pDlg->exec();
    // The dialog is the controller's child: when the controller went while it ran, so did the dialog.
    if (!pSelf || !pGuard) {
        return false;
    }
    // The result has to be read before the dialog is deleted. When the method returns false,
    // *pResult keeps the value the caller gave it.
    if (pResult) {
        *pResult = pDlg->GetResult();
    }
    delete pDlg;
    return true;
}

// The service-code page only remembers the camera and uses it when its cards are built, so this
// has to be called before OnStatsResult fills the pages in order to show there.
void CUICloudStorageBuy::SetPreselectedDevice(QString strUid) {
    m_pProducts->SetDefaultDevice(strUid);
    m_pChargeUse->SetSelectDeviceID(strUid);
}

// For a purchase page both stacks are set: the inner one picks the page and the outer one brings
// the content forward. Loading and failure change only the outer stack, so the inner page stays as
// it was. An unknown page number changes nothing.
void CUICloudStorageBuy::ShowPage(int iPage) {
    switch (iPage) {
    case enum_cloudstoragebuy_page_products:
        m_pContentStack->setCurrentIndex(kContentProducts);
        m_pStack->setCurrentWidget(m_pPageContent);
        break;
    case enum_cloudstoragebuy_page_orderconfirm:
        m_pContentStack->setCurrentIndex(kContentOrderConfirm);
        m_pStack->setCurrentWidget(m_pPageContent);
        break;
    case enum_cloudstoragebuy_page_buysuccess:
        m_pContentStack->setCurrentIndex(kContentBuySuccess);
        m_pStack->setCurrentWidget(m_pPageContent);
        break;
    case enum_cloudstoragebuy_page_chargeconvert:
        // Sent on each switch to this page, so a return to it after a failed check or conversion
        // is reported again.
        SendEvent(DEF_DA_EVENT_CloudStorageBuyShowChargePage);
        m_pContentStack->setCurrentIndex(kContentChargeConvert);
        m_pStack->setCurrentWidget(m_pPageContent);
        break;
    case enum_cloudstoragebuy_page_loading:
        m_pStack->setCurrentWidget(m_pPageLoading);
        break;
    case enum_cloudstoragebuy_page_loadfail:
        m_pStack->setCurrentWidget(m_pPageLoadFail);
        break;
    default:
        break;
    }
}

// Looks the plan up first by its days and then by its months. If the pair is not among the loaded
// products, the method returns before it changes the page or sends a request.
void CUICloudStorageBuy::GenerateOrder(QString strUid, int iDays, int iMonths) {
    const auto itDays = m_mapProducts.find(iDays);
    if (itDays == m_mapProducts.end()) {
        return;
    }
    const auto itPlan = itDays->second.find(iMonths);
    if (itPlan == itDays->second.end()) {
        return;
    }
    const STRU_CLOUDSTORAGEBUY_PRODUCT plan = itPlan->second;
    ShowPage(enum_cloudstoragebuy_page_loading);
    // The confirmation page gets the plan now, because the later results bring only the order and
    // the coupons. OnGenerateOrderResult and OnCouponsResult add those before the page is shown.
    m_pOrderConfirm->SetProduct(plan);
    if (ILogicCloudStorageBuyHttp* pLogic = BuyLogic()) {
        pLogic->PostHttpV5OrderPaymentOrderGenerate(strUid, QString(), plan.product_id.toInt(),
                                                    enum_cloudstoragebuy_ordermode_product,
                                                    AdvanceTag(QLatin1String(kTagGenerate)));
    }
}

// First half of using a service code: it only asks what the code would grant. The order itself is
// sent from OnCheckChargeResult after the user has agreed.
void CUICloudStorageBuy::CheckChargeCode(QString strUid, QString strServiceCode) {
    if (ILogicCloudStorageBuyHttp* pLogic = BuyLogic()) {
        ShowPage(enum_cloudstoragebuy_page_loading);
        pLogic->SendHttpV5CloudStorageChargeCheckCharge(strUid, strServiceCode,
                                                        AdvanceTag(QLatin1String(kTagCheckCharge)));
    }
}

// Asks for the account's orders to learn whether the generated one has been paid; OnOrdersResult
// searches the list for it.
void CUICloudStorageBuy::QueryOrders() {
    if (ILogicCloudStorageBuyHttp* pLogic = BuyLogic()) {
        ShowPage(enum_cloudstoragebuy_page_loading);
        pLogic->SendHttpV5OrderpaymentOrders(AdvanceTag(QLatin1String(kTagOrders)));
    }
}

void CUICloudStorageBuy::OnProductsResult(bool bOk, typeCloudStorageBuyProductMap mapProducts, int iSeq) {
    if (!IsLatest(QLatin1String(kTagProducts), iSeq)) {
        return;
    }
    if (!bOk) {
        ShowPage(enum_cloudstoragebuy_page_loadfail);
        return;
    }
    // The plans are only stored here and the loading page stays up: the products page is filled
    // together with the service periods, which are requested next.
    m_mapProducts = mapProducts;
    if (ILogicCloudStorageBuyHttp* pLogic = BuyLogic()) {
        pLogic->SendHttpV5CloudStats(enum_cloudstoragebuy_requester_buypage, AdvanceTag(QLatin1String(kTagStats)));
    }
}

void CUICloudStorageBuy::OnStatsResult(bool bOk, typeCloudStorageServicePeriodMap mapPeriods, int iSeq) {
    if (!IsLatest(QLatin1String(kTagStats), iSeq)) {
        return;
    }
    if (!bOk) {
        ShowPage(enum_cloudstoragebuy_page_loadfail);
        return;
    }
    m_mapPeriods = mapPeriods;
    // Both pages are filled before the products page is shown. This also rebuilds the camera cards
    // of the service-code page, so a choice made there earlier is lost.
    m_pProducts->SetProducts(m_mapProducts, m_mapPeriods);
    m_pChargeUse->SetDeviceServiceTimes(m_mapPeriods);
    ShowPage(enum_cloudstoragebuy_page_products);
}

// Receives the result of both order modes, and iMode decides the page to return to and the events
// to send. The has-order code is handled first because it leads to the products page in either
// mode, whereas other failures of a service code return to the service-code page.
void CUICloudStorageBuy::OnGenerateOrderResult(int iResult, STRU_CLOUDSTORAGEBUY_GENERATED_ORDER order, int iMode,
                                               QString strUid, int iSeq) {
    if (!IsLatest(QLatin1String(kTagGenerate), iSeq)) {
        return;
    }
    if (iResult == kCodeHasOrder) {
        SendEvent(DEF_DA_EVENT_CloudStorageBuyOrderFailHaveOne);
        if (iMode != enum_cloudstoragebuy_ordermode_product) {
            SendConvertFail(DEF_DA_VALUE_FailDesConvert, iResult);
        }
        ShowPage(enum_cloudstoragebuy_page_products);
        // The return value can be ignored because nothing of the controller is used afterwards.
        // That must remain so for each unchecked ShowMessage call in the result handlers.
        ShowMessage(tr("lang_keyword_cloudstoragebuyhasorder"));
        return;
    }
    if (iResult == kCodeOk) {
        if (iMode == enum_cloudstoragebuy_ordermode_product) {
            // The order is stored before the coupons are requested: its code is what
            // OnOrdersResult later compares with the listed orders.
            m_pOrderConfirm->SetOrderInfo(strUid, order);
            ShowPage(enum_cloudstoragebuy_page_loading);
            if (ILogicCloudStorageBuyHttp* pLogic = BuyLogic()) {
                pLogic->SendHttpV5CloudStorageChargeCoupon(AdvanceTag(QLatin1String(kTagCoupon)));
            }
        } else if (iMode == enum_cloudstoragebuy_ordermode_servicecode) {
            SendEvent(DEF_DA_EVENT_CloudStorageBuyChargeConvertSuccess);
            ShowPage(enum_cloudstoragebuy_page_chargeconvert);
            // The popup is modal and runs its own event loop, so the controller and the popup may
            // both be gone when exec() returns. The controller's guard is tested before a member
            // is used, and deleting through an already null popup guard does nothing.
            QPointer<CUICloudStorageBuy> pSelf(this);
            QPointer<CUICloudStorageBuyChargeUseSuccess> pPopup(new CUICloudStorageBuyChargeUseSuccess(this));
            pPopup->setGeometry(globalCalcPopupRect(pPopup, this));
            pPopup->exec();
            if (!pSelf) {
                return;
            }
            delete pPopup.data();
            QString strUid;
            QString strCode;
            // The camera to watch is the one selected on the service-code page at this moment;
            // this inner strUid hides the parameter of the same name.
            m_pChargeUse->GetChargeSelection(strUid, strCode);
            // The camera's PIN is asked again on the cloud page; another camera's PIN stays.
            if (!globalGetLastAcceptedPinCode(strUid).isEmpty()) {
                globalClearLastAcceptedPinCode();
            }
            // Leaving the purchase page for the cloud-watch page deletes this controller: nothing of it is
            // used after this call.
            globalCloudStorageBuyStartWatch(strUid, this);
        }
        return;
    }
    // Remaining failures of a plan order go back to the products page; those of a service code
    // continue below, are reported with their code and return to the service-code page.
    if (iMode == enum_cloudstoragebuy_ordermode_product) {
        ShowPage(enum_cloudstoragebuy_page_products);
        ShowMessage(tr("lang_keyword_cloudstoragebuycreateorderfail"));
        return;
    }
    SendConvertFail(DEF_DA_VALUE_FailDesConvert, iResult);
    ShowPage(enum_cloudstoragebuy_page_chargeconvert);
    ShowMessage(iResult == kCodeInvalidServiceCode ? tr("lang_keyword_cloudstoragebuychargeconvertcodeinvalid")
                                                   : tr("lang_keyword_cloudstoragebuycreateorderfail"));
}

void CUICloudStorageBuy::OnCouponsResult(bool bOk, typeCloudStorageBuyCouponList listCoupons, int iSeq) {
    (void)bOk;  // a failure brings an empty list: the order is confirmed without coupons
    if (!IsLatest(QLatin1String(kTagCoupon), iSeq)) {
        return;
    }
    // The last piece the confirmation page needs: the plan came from GenerateOrder and the order
    // from OnGenerateOrderResult.
    m_pOrderConfirm->SetCoupons(listCoupons);
    ShowPage(enum_cloudstoragebuy_page_orderconfirm);
}

// Second half of using a service code. A valid code leads to a question stating the plan and its
// dates, and only a confirmed answer sends the order. On refusal the service-code page, already
// shown behind the dialog, simply stays.
void CUICloudStorageBuy::OnCheckChargeResult(int iResult, const STRU_CLOUDSTORAGEBUY_CHECKCHARGE& charge, int iSeq) {
    if (!IsLatest(QLatin1String(kTagCheckCharge), iSeq)) {
        return;
    }
    // Reports each failed check, including the invalid code; the two branches below differ only in
    // the message for the user.
    if (iResult != kCodeOk) {
        SendConvertFail(DEF_DA_VALUE_FailDesCheck, iResult);
    }
    if (iResult == kCodeInvalidServiceCode) {
        ShowPage(enum_cloudstoragebuy_page_chargeconvert);
        ShowMessage(tr("lang_keyword_cloudstoragebuychargeconvertcodeinvalid"));
        return;
    }
    if (iResult != kCodeOk) {
        ShowPage(enum_cloudstoragebuy_page_chargeconvert);
        ShowMessage(tr("lang_keyword_cloudstoragebuychargeconvertgetstatefail"));
        return;
    }
    QString strUid;
    QString strCode;
    // Camera and code are copied before the dialog opens, so the order below uses the values held
    // at that point.
    m_pChargeUse->GetChargeSelection(strUid, strCode);
    ShowPage(enum_cloudstoragebuy_page_chargeconvert);
    // The service gives the times in seconds since the epoch; they are shown as dates in the local
    // time zone.
    const QDate start = QDateTime::fromSecsSinceEpoch(charge.start_time).date();
    const QDate end = QDateTime::fromSecsSinceEpoch(charge.end_time).date();
    // The outer arg takes both texts in one call and fills them in together, so a percent marker
    // inside the first text is not mistaken for a place of the second.
    const QString strText =
        tr("%1\n%2").arg(tr("lang_keyword_cloudstoragebuyservicedes")
                             .arg(globalGetServiceTimeText(charge.service_time))
                             .arg(charge.product_subtype),
                         globalFormatDateRange(tr("lang_keyword_cloudstoragebuyservicetimedes"), start, end));
    // Starts as closed, so only an explicit OK lets the order go out; cancelling or closing the
    // dialog ends here.
    int iResultDlg = DEF_COMMONDLG_RESULT_CLOSED;
    if (!ShowMessage(strText, tr("lang_keyword_cloudstoragebuymakesureuseservicecode"), true, &iResultDlg)) {
        return;
    }
    if (iResultDlg != DEF_COMMONDLG_RESULT_OK) {
        return;
    }
    ShowPage(enum_cloudstoragebuy_page_loading);
    if (ILogicCloudStorageBuyHttp* pLogic = BuyLogic()) {
        // The product id is 0 because the code stands in for a chosen plan. The result arrives in
        // OnGenerateOrderResult with the service-code mode.
        pLogic->PostHttpV5OrderPaymentOrderGenerate(strUid, strCode, 0, enum_cloudstoragebuy_ordermode_servicecode,
                                                    AdvanceTag(QLatin1String(kTagGenerate)));
    }
}

void CUICloudStorageBuy::OnOrdersResult(bool bOk, typeCloudStorageBuyOrderMap mapOrders, int iSeq) {
    if (!IsLatest(QLatin1String(kTagOrders), iSeq)) {
        return;
    }
    // A failed query says nothing about the payment, so no payment event is sent and the user
    // returns to the order.
    if (!bOk) {
        ShowPage(enum_cloudstoragebuy_page_orderconfirm);
        ShowMessage(tr("lang_keyword_cloudstoragebuysendhttpfail"));
        return;
    }
    const QString strOrderCode = m_pOrderConfirm->GetOrderInfo().order_code;
    const auto it = mapOrders.find(strOrderCode);
    // Paid only on the service's word: the generated order, listed with the paid status.
    if (!strOrderCode.isEmpty() && it != mapOrders.end() && it->second.status == kOrderStatusPaid) {
        SendEvent(DEF_DA_EVENT_CloudStorageBuyPayResult, QStringLiteral("true"));
        const STRU_CLOUDSTORAGEBUY_ORDER order = it->second;
        m_pSuccess->SetOrder(order);
        ShowPage(enum_cloudstoragebuy_page_buysuccess);
        if (IUICloudStorageList* pList =
                globalGetInterface<IUICloudStorageList>(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGELIST)) {
            // The list is optional, so a missing one is skipped. The refresh is limited to the
            // camera the paid order belongs to.
            pList->RefreshIfShown(order.uid);
        }
        return;
    }
    // Reached both when the order is missing from the list and when it is listed with another
    // status; the user returns to the confirmation page in either case.
    SendEvent(DEF_DA_EVENT_CloudStorageBuyPayResult, QStringLiteral("false"));
    ShowPage(enum_cloudstoragebuy_page_orderconfirm);
    ShowMessage(tr("lang_keyword_cloudstoragebuyresultunkown"), tr("lang_keyword_cloudstoragebuypayfail"));
}

// ---- host ----

CUICloudStorageBuyMain::CUICloudStorageBuyMain(QWidget* pParent) : QWidget(pParent) {
    setObjectName(QStringLiteral("CUICloudStorageBuyMain"));
    resize(491, 400);
    m_pLayout = new QHBoxLayout(this);
    m_pLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_pLayout->setSpacing(0);
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    setWindowTitle(QCoreApplication::translate("CUICloudStorageBuyMain", "CUICloudStorageBuyMain"));
}

void CUICloudStorageBuyMain::CreateBuyPage() {
    if (m_pBuy) {
        return;
    }
    // The host is the parent and so owns the controller. Constructing it already sends the first
    // request, so each entry loads plans and periods anew.
    m_pBuy = new CUICloudStorageBuy(this);
    m_pLayout->addWidget(m_pBuy);
}

void CUICloudStorageBuyMain::DestroyBuyPage() {
    if (!m_pBuy) {
        return;
    }
    // Deletion waits for the event loop because this can be reached from inside one of the
    // controller's own methods, which must still be able to return. The pointer is cleared at
    // once, so GetInterface stops handing out the old controller and CreateBuyPage can make a new
    // one.
    m_pBuy->deleteLater();
    m_pBuy = nullptr;
}

IQZInterface* CUICloudStorageBuyMain::GetInterface(int iId) {
    if (iId == DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEBUY && m_pBuy) {
        // The controller has two bases, QWidget and the interface, and the cast selects the
        // interface part. Callers must be ready for null, which they get between DestroyBuyPage
        // and the next CreateBuyPage.
        return static_cast<IUICloudStorageBuy*>(m_pBuy);
    }
    return nullptr;
}

void CUICloudStorageBuyMain::paintEvent(QPaintEvent* pEvent) {
    (void)pEvent;
    globalCloudStorageBuyPaintStyled(this);
}

void CUICloudStorageBuyMain::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::LanguageChange) {
        setWindowTitle(QCoreApplication::translate("CUICloudStorageBuyMain", "CUICloudStorageBuyMain"));
    }
    QWidget::changeEvent(pEvent);
}
