/*
 * Shows a generated cloud storage order, lets the user apply at most one coupon, and starts
 * payment in a popup. SetProduct only stores the plan; the order box, the coupon matching and the
 * total all read it, so it has to be set before SetOrderInfo and SetCoupons. SetCoupons rebuilds
 * the cards and drops the choice, a card click changes m_pChosen, and both end in UpdateAmount,
 * which sets the labels and m_iAmount together. The pay button passes that m_iAmount to the popup,
 * and a paid result makes the controller query the orders.
 */
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "CloudStorageBuyPages.h"
#include "CloudStorageBuyScrollLeftRight.h"
#include "CloudStorageBuyStyle.h"
#include "GlobalHelper.h"
#include "GlobalWidgetHelper.h"
#include "QZCommonShowDlg.h"
#include "UICloudStorageBuy.h"
#include "UICloudStorageBuyScanQRCode.h"
#include "interface/IUICloudStorageBuy.h"
#include "session/QZUserInfoMgr.h"

namespace {

// The coupon row: cards 270 px wide, two visible, 13 px apart.
const int kCouponWidth = 270;
// Two cards and their gap take 2 * 270 + 13 = 553 px, the width of the order box, and fit in the
// row's fixed 640 px.
const int kCouponsVisible = 2;
const int kCouponSpacing = 13;

// The icon is a background image at the right edge; the 20 px of right padding keeps the caption
// from running over it.
QString ToggleStyle(const char* szImage) {
    return QStringLiteral(
               "QPushButton{border:none; background: transparent; padding-right: 20px; "
               "color: rgb(101,101,101); font-size: 14px; "
               "background-image: url(:/QZClient/Resources/CloudStorageBuy/%1); "
               "background-repeat: no-repeat; background-position: right center;}")
        .arg(QLatin1String(szImage));
}

}  // namespace

CUICloudStorageBuyProductConfirm::CUICloudStorageBuyProductConfirm(QWidget* pParent) : QWidget(pParent) {
    SetupForm();
    connect(m_pBtnBack, &QPushButton::clicked, this, &CUICloudStorageBuyProductConfirm::slot_btnClickBack);
    connect(m_pBtnShowCoupon, &QPushButton::clicked, this, &CUICloudStorageBuyProductConfirm::slot_btnClickShowCoupon);
    connect(m_pBtnPay, &QPushButton::clicked, this, &CUICloudStorageBuyProductConfirm::slot_btnClickGotoPay);
}

// Builds the widgets from top to bottom. RetranslateUi has to stay last, because it writes to
// widgets made throughout this method.
void CUICloudStorageBuyProductConfirm::SetupForm() {
    setObjectName(QStringLiteral("CUICloudStorageBuyProductConfirm"));
    setMaximumWidth(739);
    setFont(globalCloudStorageBuyFont(14));
    setStyleSheet(QStringLiteral("QWidget#CUICloudStorageBuyProductConfirm{background-color: white;}"));
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(20, 20, 20, 20);
    pLayout->setSpacing(16);
    m_pBtnBack = globalCloudStorageBuyMakeBackButton(this);
    pLayout->addWidget(m_pBtnBack, 0, Qt::AlignLeft);

    auto* pOrderBox = new QWidget(this);
    pOrderBox->setObjectName(QStringLiteral("widget_order"));
    pOrderBox->setFixedSize(553, 162);
    pOrderBox->setAttribute(Qt::WA_StyledBackground);
    pOrderBox->setStyleSheet(
        QStringLiteral("QWidget#widget_order{background-color: rgb(248,247,247); border-radius: 5px;}"
                       "QLabel{color: rgb(101,101,101);}"));
    auto* pOrderLayout = new QVBoxLayout(pOrderBox);
    pOrderLayout->setContentsMargins(30, 20, 30, 20);
    pOrderLayout->setSpacing(10);
    auto makeLabel = [pOrderBox, pOrderLayout](const char* szName) {
        auto* pLabel = new QLabel(pOrderBox);
        pLabel->setObjectName(QLatin1String(szName));
        pOrderLayout->addWidget(pLabel);
        return pLabel;
    };
    m_pLabelDeviceName = makeLabel("label_devicename");
    // By default QLabel guesses the format, so a name that looks like HTML would be rendered as
    // markup instead of shown as it is.
    m_pLabelDeviceName->setTextFormat(Qt::PlainText);  // holds the camera's name, as it was typed
    m_pLabelServiceName = makeLabel("label_servicename");
    m_pLabelServiceType = makeLabel("label_servicetype");
    m_pLabelPrice = makeLabel("label_price");
    pLayout->addWidget(pOrderBox, 0, Qt::AlignHCenter);

    auto* pCouponLine = new QHBoxLayout;
    m_pLabelCouponCaption = new QLabel(this);
    m_pLabelCouponCaption->setObjectName(QStringLiteral("label_coupon"));
    m_pLabelCouponCaption->setFont(globalCloudStorageBuyFont(16));
    m_pLabelCouponCaption->setStyleSheet(QStringLiteral("color: rgb(51,51,51);"));
    pCouponLine->addWidget(m_pLabelCouponCaption);
    pCouponLine->addStretch();
    m_pBtnShowCoupon = new QPushButton(this);
    m_pBtnShowCoupon->setObjectName(QStringLiteral("pushButton_showcoupon"));
    m_pBtnShowCoupon->setCursor(Qt::PointingHandCursor);
    pCouponLine->addWidget(m_pBtnShowCoupon);
    auto* pCouponLineBox = new QWidget(this);
    pCouponLineBox->setFixedWidth(640);
    // The layout was filled before it had a widget; setLayout now moves the caption and the button
    // from the page to this box, which becomes their parent.
    pCouponLineBox->setLayout(pCouponLine);
    pCouponLine->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(pCouponLineBox, 0, Qt::AlignHCenter);

    m_pCouponRow = new CCloudStorageBuyScrollLeftRight(this);
    m_pCouponRow->setObjectName(QStringLiteral("widget_allcoupon"));
    m_pCouponRow->setFixedSize(640, 100);
    // The row starts folded; slot_btnClickShowCoupon opens it once SetCoupons has enabled the
    // button.
    m_pCouponRow->hide();
    pLayout->addWidget(m_pCouponRow, 0, Qt::AlignHCenter);

    auto* pLine = new QWidget(this);
    pLine->setObjectName(QStringLiteral("widget_line"));
    pLine->setFixedSize(640, 2);
    pLine->setAttribute(Qt::WA_StyledBackground);
    pLine->setStyleSheet(QStringLiteral("background-color: rgb(238,238,238);"));
    pLayout->addWidget(pLine, 0, Qt::AlignHCenter);

    auto* pTotalLine = new QHBoxLayout;
    pTotalLine->setContentsMargins(0, 0, 0, 0);
    pTotalLine->addStretch();
    m_pLabelTotalCaption = new QLabel(this);
    m_pLabelTotalCaption->setObjectName(QStringLiteral("label_total"));
    m_pLabelTotalCaption->setFont(globalCloudStorageBuyFont(16));
    m_pLabelTotalCaption->setStyleSheet(QStringLiteral("color: rgb(51,51,51);"));
    pTotalLine->addWidget(m_pLabelTotalCaption);
    m_pLabelPriceTotal = new QLabel(this);
    m_pLabelPriceTotal->setObjectName(QStringLiteral("label_pricetotal"));
    m_pLabelPriceTotal->setFont(globalCloudStorageBuyFont(22));
    m_pLabelPriceTotal->setStyleSheet(QStringLiteral("color: rgb(255,85,0);"));
    pTotalLine->addWidget(m_pLabelPriceTotal);
    m_pLabelDiscount = new QLabel(this);
    m_pLabelDiscount->setObjectName(QStringLiteral("label_discount"));
    m_pLabelDiscount->setFont(globalCloudStorageBuyFont(13));
    m_pLabelDiscount->setStyleSheet(QStringLiteral("color: rgb(142,142,142);"));
    pTotalLine->addWidget(m_pLabelDiscount, 0, Qt::AlignBottom);
    auto* pTotalBox = new QWidget(this);
    pTotalBox->setFixedWidth(640);
    pTotalBox->setLayout(pTotalLine);
    pLayout->addWidget(pTotalBox, 0, Qt::AlignHCenter);

    m_pBtnPay = new QPushButton(this);
    m_pBtnPay->setObjectName(QStringLiteral("pushButton_pay"));
    globalCloudStorageBuyStyleGreenButton(m_pBtnPay);
    pLayout->addWidget(m_pBtnPay, 0, Qt::AlignHCenter);
    pLayout->addStretch();

    // Has to come before RetranslateUi, which chooses the button's caption by its enabled state.
    m_pBtnShowCoupon->setEnabled(false);
    SetToggleLook(false);
    RetranslateUi();
}

// Sets every text again in the current language. Texts that carry data are not kept as strings but
// rebuilt from the stored order, product and choice by UpdateOrderBox and UpdateAmount.
void CUICloudStorageBuyProductConfirm::RetranslateUi() {
    setWindowTitle(tr("CUICloudStorageBuyProductConfirm"));
    m_pLabelCouponCaption->setText(tr("优惠券："));
    m_pLabelTotalCaption->setText(tr("合计："));
    m_pBtnBack->setAccessibleName(tr("Back"));
    // The row takes its name from the caption, so the caption has to be translated first.
    m_pCouponRow->SetRowName(m_pLabelCouponCaption->text());
    m_pBtnPay->setText(tr("下一步"));
    UpdateOrderBox();
    // The enabled state doubles as the flag for "there are coupons". With coupons of which none
    // fits, the button is enabled and the caption gets the count 0.
    m_pBtnShowCoupon->setText(m_pBtnShowCoupon->isEnabled()
                                  ? tr("lang_keyword_cloudstoragebuyproductconfirmhasconpon").arg(m_iFitting)
                                  : tr("lang_keyword_cloudstoragebuyproductconfirmnocoupon"));
    UpdateAmount();
}

// A QWidget subclass does not draw its stylesheet background by itself, so painting goes through
// the shared helper.
void CUICloudStorageBuyProductConfirm::paintEvent(QPaintEvent* pEvent) {
    (void)pEvent;
    globalCloudStorageBuyPaintStyled(this);
}

// Qt sends LanguageChange when a translator is installed or removed. The base class still receives
// every event, this one included.
void CUICloudStorageBuyProductConfirm::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::LanguageChange) {
        RetranslateUi();
    }
    QWidget::changeEvent(pEvent);
}

// Stores the plan without refreshing anything: the order box follows with SetOrderInfo, the coupon
// fit and the total with SetCoupons.
void CUICloudStorageBuyProductConfirm::SetProduct(const STRU_CLOUDSTORAGEBUY_PRODUCT& product) {
    m_product = product;
}

// Refreshes the order box only. The total keeps its old value until UpdateAmount runs, which
// SetCoupons does.
void CUICloudStorageBuyProductConfirm::SetOrderInfo(const QString& strUid,
                                                    const STRU_CLOUDSTORAGEBUY_GENERATED_ORDER& order) {
    m_strUid = strUid;
    m_order = order;
    UpdateOrderBox();
}

void CUICloudStorageBuyProductConfirm::UpdateOrderBox() {
    // With neither an order code nor a device the page has nothing to show yet, so the bare
    // captions stand in. One of the two is enough to take the full path below.
    if (m_order.order_code.isEmpty() && m_strUid.isEmpty()) {
        m_pLabelDeviceName->setText(tr("设备名称："));
        m_pLabelServiceName->setText(tr("购买服务："));
        m_pLabelServiceType->setText(tr("服务时间："));
        m_pLabelPrice->clear();
        return;
    }
    STRU_DEVICE_INFO device;
    CQZUserInfoMgr::GetInstance()->GetCameraDeviceInfoByDeviceID(m_strUid, &device);
    m_pLabelDeviceName->setText(tr("lang_keyword_cloudstorageproductconfirmdevicename").arg(device.name));
    m_pLabelServiceName->setText(tr("lang_keyword_cloudstoragebuyproductconfirmservicename")
                                     .arg(globalGetServiceTimeText(m_product.service_time.toInt()))
                                     .arg(m_order.product_subtype));
    // The seconds are converted to local time before the date is taken, so the day depends on the
    // computer's time zone: 20:00 UTC on the 14th is shown as the 15th at UTC+8.
    const QDate start = QDateTime::fromSecsSinceEpoch(m_order.stat_time).date();
    const QDate end = QDateTime::fromSecsSinceEpoch(m_order.end_time).date();
    m_pLabelServiceType->setText(
        globalFormatDateRange(tr("lang_keyword_cloudstoragebuyproductconfirmservicetime"), start, end));
    // This line shows the order's own final price, while the total further down starts from the
    // product's price in UpdateAmount.
    m_pLabelPrice->setText(tr("lang_keyword_cloudstoragebuyproductconfirmserviceprive")
                               .arg(globalFormatAmount(m_order.final_price, m_product.product_currency)));
}

// Finds the cards through the widget tree, so no separate list has to be kept in step. The search
// stops at direct children and does not descend into the cards.
QList<CUICloudStorageBuyCouponItem*> CUICloudStorageBuyProductConfirm::GetCouponItems() const {
    return m_pCouponRow->GetContentWidget()->findChildren<CUICloudStorageBuyCouponItem*>(QString(),
                                                                                         Qt::FindDirectChildrenOnly);
}

// Replaces all cards at once and resets the choice, so the total returns to the price without a
// coupon. The old cards are deleted immediately, so this must not run from a card's own click
// signal.
void CUICloudStorageBuyProductConfirm::SetCoupons(const typeCloudStorageBuyCouponList& listCoupons) {
    m_listCoupons = listCoupons;
    // Cleared before the cards are deleted, since it points at one of them and UpdateAmount reads
    // it at the end.
    m_pChosen = nullptr;
    qDeleteAll(GetCouponItems());
    m_iFitting = 0;
    if (listCoupons.isEmpty()) {
        m_pCouponRow->SetItems(kCouponWidth, kCouponsVisible, kCouponSpacing, QList<QWidget*>());
        m_pCouponRow->hide();
        m_pBtnShowCoupon->setText(tr("lang_keyword_cloudstoragebuyproductconfirmnocoupon"));
        m_pBtnShowCoupon->setEnabled(false);
        SetToggleLook(false);
        UpdateAmount();
        return;
    }
    const int iMonths = m_product.service_time.toInt();
    const int iDays = m_product.product_subtype.toInt();
    // A coupon with sku_id 0 fits every plan; any other has to match both months and days. For a
    // plan of 12 months and 7 days, a coupon for 12 and 30 does not fit.
    auto fits = [iMonths, iDays](const STRU_CLOUDSTORAGEBUY_COUPON& coupon) {
        return coupon.sku_id == 0 || (coupon.service_time == iMonths && coupon.subtype == iDays);
    };
    QList<QWidget*> listCards;
    // Two passes put the fitting coupons first and keep the given order within each group. If only
    // B and D of A, B, C, D fit, the cards come out as B, D, A, C and m_iFitting is 2.
    for (const bool bFitting : {true, false}) {
        for (const STRU_CLOUDSTORAGEBUY_COUPON& coupon : listCoupons) {
            if (fits(coupon) != bFitting) {
                continue;
            }
            auto* pCard = new CUICloudStorageBuyCouponItem(m_pCouponRow->GetContentWidget());
            pCard->SetCoupon(coupon, m_product.product_currency);
            pCard->SetChecked(false);
            // A disabled card receives no mouse clicks, which keeps a coupon that does not fit
            // from being chosen.
            pCard->setEnabled(bFitting);
            connect(pCard, &CUICloudStorageBuyCouponItem::signal_btnClick, this,
                    &CUICloudStorageBuyProductConfirm::slot_btnClickCoupon);
            listCards << pCard;
            m_iFitting += bFitting ? 1 : 0;
        }
    }
    m_pCouponRow->SetItems(kCouponWidth, kCouponsVisible, kCouponSpacing, listCards);
    // Enabled even when no coupon fits, so that the user can still open the row and look at them.
    m_pBtnShowCoupon->setEnabled(true);
    m_pBtnShowCoupon->setText(tr("lang_keyword_cloudstoragebuyproductconfirmhasconpon").arg(m_iFitting));
    m_pCouponRow->hide();
    SetToggleLook(false);
    UpdateAmount();
}

// Works out the payable amount from the chosen card, or without a coupon when m_pChosen is null.
// Call it after every change of the choice or the coupon list.
void CUICloudStorageBuyProductConfirm::UpdateAmount() {
    const bool bCoupon = m_pChosen != nullptr;
    const STRU_CLOUDSTORAGEBUY_COUPON coupon = bCoupon ? m_pChosen->GetCoupon() : STRU_CLOUDSTORAGEBUY_COUPON();
    // The list price of the plan is the base; the service computes the same amount from the order.
    const STRU_CLOUDSTORAGEBUY_AMOUNT amount =
        globalCalcCloudStorageBuyAmount(m_product.product_price, bCoupon, coupon.coupon_type, coupon.coupon_discount);
    // Kept as a member because slot_btnClickGotoPay passes it on: the amount shown and the amount
    // handed to the popup are one number.
    m_iAmount = amount.iPay;
    const QString& strCurrency = m_product.product_currency;
    m_pLabelPriceTotal->setText(
        tr("lang_keyword_cloudstoragebuyproductconfirmneedprice").arg(globalFormatAmount(m_iAmount, strCurrency)));
    m_pLabelDiscount->setText(tr("lang_keyword_cloudstoragebuyproductconfirmdiscountsame")
                                  .arg(globalFormatAmount(bCoupon ? amount.iSaving : 0, strCurrency)));
}

// Changes only the button's icon. Callers set the row's visibility themselves and have to pass the
// matching state.
void CUICloudStorageBuyProductConfirm::SetToggleLook(bool bShown) {
    m_pBtnShowCoupon->setStyleSheet(
        ToggleStyle(bShown ? "cloudstoragebuy_coupon_hidecoupon.png" : "cloudstoragebuy_coupon_showcoupon.png"));
}

// Serves all cards and finds the clicked one through sender(), so it works only as a slot; a
// direct call finds no card and returns.
void CUICloudStorageBuyProductConfirm::slot_btnClickCoupon() {
    auto* pCard = qobject_cast<CUICloudStorageBuyCouponItem*>(sender());
    if (!pCard) {
        return;
    }
    // A second click on the chosen card takes the coupon off again. Clicking A, B, B chooses A,
    // then B with A unchecked, then nothing, and the total follows each time.
    if (pCard == m_pChosen) {
        pCard->SetChecked(false);
        m_pChosen = nullptr;
    } else {
        if (m_pChosen) {
            m_pChosen->SetChecked(false);
        }
        m_pChosen = pCard;
        pCard->SetChecked(true);
    }
    UpdateAmount();
}

void CUICloudStorageBuyProductConfirm::slot_btnClickShowCoupon() {
    // isVisible is true only if the page is visible too, which holds when the user clicks the
    // button.
    const bool bShow = !m_pCouponRow->isVisible();
    m_pCouponRow->setVisible(bShow);
    SetToggleLook(bShow);
}

void CUICloudStorageBuyProductConfirm::slot_btnClickGotoPay() {
    // Taken by value, so the coupon does not depend on its card while the popup's event loop runs.
    const STRU_CLOUDSTORAGEBUY_COUPON coupon = m_pChosen ? m_pChosen->GetCoupon() : STRU_CLOUDSTORAGEBUY_COUPON();
    // A QPointer turns null when its object is destroyed, which is how the code after exec() can
    // tell whether the page and the popup still exist.
    QPointer<CUICloudStorageBuyProductConfirm> pSelf(this);
    QPointer<CUICloudStorageBuyScanQRCode> pDialog(
        new CUICloudStorageBuyScanQRCode(m_iAmount, m_strUid, m_product, m_order, coupon, this));
    if (!pDialog->HasCode()) {
        // No code can carry this order's payment: the order cannot be paid here, as when its generation failed.
        delete pDialog.data();
        ShowPayFailure();
        return;
    }
    pDialog->setGeometry(globalCalcPopupRect(pDialog, this));
    pDialog->exec();
    // The controller, and this page with it, may have gone while the popup ran.
    if (!pSelf || !pDialog) {
        return;
    }
    // The result has to be read before the popup is deleted. Any result other than paid leaves the
    // page as it was, so the user can press the button again.
    const int iResult = pDialog->GetResult();
    delete pDialog.data();
    if (iResult != DEF_SCANQRCODE_RESULT_PAYED) {
        return;
    }
    if (IUICloudStorageBuy* pController =
            globalGetInterface<IUICloudStorageBuy>(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEBUY)) {
        pController->QueryOrders();
    }
}

void CUICloudStorageBuyProductConfirm::ShowPayFailure() {
    // The message is looked up in the translation context of CUICloudStorageBuy, not of this
    // class, so tr() would not find the same entry.
    auto* pDlg = new CQZCommonShowDlg(
        QCoreApplication::translate("CUICloudStorageBuy", "lang_keyword_cloudstoragebuycreateorderfail"),
        DEF_COMMONDLG_BUTTON_OK, this, QString(), QString(), QString(), true, DEF_COMMONDLG_CHECK_HIDDEN, QString());
    // Makes the delete after exec() valid in both cases: it frees a dialog that still exists, and
    // does nothing on null if the page took the dialog with it.
    QPointer<CQZCommonShowDlg> pGuard(pDlg);
    pDlg->setGeometry(globalCalcPopupRect(pDlg, this));
    pDlg->exec();
    // The dialog is this page's child: when the page went while it ran, so did the dialog.
    delete pGuard.data();
}

// Only asks for the other page; the order, the coupons and the choice held here are not cleared by
// this slot.
void CUICloudStorageBuyProductConfirm::slot_btnClickBack() {
    if (IUICloudStorageBuy* pController =
            globalGetInterface<IUICloudStorageBuy>(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEBUY)) {
        pController->ShowPage(enum_cloudstoragebuy_page_products);
    }
}
