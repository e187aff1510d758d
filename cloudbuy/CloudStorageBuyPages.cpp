/*
 * Holds pieces of the cloud storage purchase: the sum to pay with a coupon, the jump to the
 * cloud-watch page, the coupon card and the popup for a redeemed code. The card keeps a copy of
 * its coupon and currency, from which UpdateTexts can rebuild the texts at any time, while
 * UpdateStyle picks the background from the enabled and checked states. Both widgets set their
 * texts apart from building their layout, so a language change refreshes them in place.
 */
#include "CloudStorageBuyPages.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "CloudStorageBuyStyle.h"
#include "GlobalHelper.h"
#include "GlobalWidgetHelper.h"
#include "QZCommonShowDlg.h"
#include "UICloudStorageBuy.h"
#include "interface/ILogicCameraShowCloudStorage.h"
#include "interface/IUIQZVideoShowMain.h"
#include "session/QZUserInfoMgr.h"

namespace {

// A coupon of this type sets the amount to pay instead of taking an amount off.
const int kCouponTypeFixedPrice = 7;
// The video area's cloud-watch page.
const int kVideoPageCloudWatch = 3;
// The width of a coupon card's coloured stub, which holds the amount.
const int kCouponStubWidth = 92;
// The amount's font: stepped down to its floor when the amount is longer than the stub; then it wraps.
const int kCouponAmountPixels = 22;
const int kCouponAmountFloorPixels = 14;

}  // namespace

// Example for a price of 12990: a coupon of 3000 gives 9990 to pay and 3000 saved, while a
// fixed-price coupon of 9900 gives 9900 to pay and 3090 saved. The two results add up to the
// price, which counts as at least 1.
STRU_CLOUDSTORAGEBUY_AMOUNT globalCalcCloudStorageBuyAmount(int iPrice, bool bCoupon, int iCouponType,
                                                            int iCouponDiscount) {
    // At least 1, so that the bounds of qBound below stay in order. The sums use 64 bits because
    // subtracting a negative discount from a large price could overflow an int.
    const qint64 i64Price = qMax(1, iPrice);
    qint64 i64Pay = i64Price;
    if (bCoupon) {
        i64Pay = iCouponType == kCouponTypeFixedPrice ? qint64(iCouponDiscount) : i64Price - iCouponDiscount;
    }
    // A coupon worth more than the price leaves 1 to pay, and a fixed price above the normal one
    // is cut to the normal one, so the saving is not negative.
    i64Pay = qBound<qint64>(1, i64Pay, i64Price);
    STRU_CLOUDSTORAGEBUY_AMOUNT amount;
    amount.iPay = int(i64Pay);
    amount.iSaving = int(i64Price - i64Pay);
    return amount;
}

void globalCloudStorageBuyStartWatch(const QString& strUid, QWidget* pMessageParent) {
    STRU_DEVICE_INFO device;
    // The device record is looked up first; without it the function returns after the message, and
    // the video area keeps its page.
    if (!CQZUserInfoMgr::GetInstance()->GetCameraDeviceInfoByDeviceID(strUid, &device)) {
        // The camera left the account meanwhile: nothing to watch, the purchase page stays.
        auto* pDlg = new CQZCommonShowDlg(
            QCoreApplication::translate("CUICloudStorageBuy", "lang_keyword_cloudstoragewatchmainnotfindthedevice"),
            DEF_COMMONDLG_BUTTON_OK, pMessageParent, QString(), QString(), QString(), true, DEF_COMMONDLG_CHECK_HIDDEN,
            QString());
        // exec() runs its own event loop, in which the parent can be destroyed and take the dialog
        // with it. The guard is then null and the delete does nothing, where the raw pointer would
        // be deleted twice.
        QPointer<CQZCommonShowDlg> pGuard(pDlg);
        pDlg->setGeometry(globalCalcPopupRect(pDlg, pMessageParent));
        pDlg->exec();
        delete pGuard.data();
        return;
    }
    if (auto* pLogic =
            globalGetInterface<ILogicCameraShowCloudStorage>(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGE)) {
        pLogic->StartWatch(device, false);
    }
    // Each interface is looked up and tested by itself, so a missing one skips its own step only.
    // The watch is started before its page is shown.
    if (auto* pVideo = globalGetInterface<IUIQZVideoShowMain>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN)) {
        pVideo->SetPage(kVideoPageCloudWatch);
    }
}

// ---- coupon card ----

CUICloudStorageBuyCouponItem::CUICloudStorageBuyCouponItem(QWidget* pParent) : QWidget(pParent) {
    globalSetClickTaker(this, [this] { return IsChecked(); });

    // The style sheet in UpdateStyle selects the card by this name; with another name the
    // background image would not apply.
    setObjectName(QStringLiteral("CUICloudStorageBuyCouponItem"));
    // Of the 270 px, the stub takes 92, the spacing 8 and the right margin 10, which leaves 160
    // for the texts on the right.
    setFixedSize(270, 90);
    setCursor(Qt::PointingHandCursor);
    auto* pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 10, 0);
    pLayout->setSpacing(8);

    auto* pLeft = new QWidget(this);
    pLeft->setObjectName(QStringLiteral("widget_left"));
    pLeft->setFixedWidth(kCouponStubWidth);
    auto* pLeftLayout = new QVBoxLayout(pLeft);
    // The amount and the text below it, centred in the stub's height; a wrapped amount takes 6 px of the
    // margins.
    pLeftLayout->setContentsMargins(0, 6, 0, 6);
    pLeftLayout->setSpacing(2);
    pLeftLayout->addStretch();
    auto* pAmountLayout = new QHBoxLayout;
    pAmountLayout->setSpacing(0);
    // This stretch and the one after the amount keep the sign and the amount centred as a pair,
    // also when the sign is hidden.
    pAmountLayout->addStretch();
    m_pLabelSign = new QLabel(pLeft);
    m_pLabelSign->setObjectName(QStringLiteral("label_sign"));
    m_pLabelSign->setFont(globalCloudStorageBuyFont(14));
    m_pLabelSign->setStyleSheet(QStringLiteral("color: white;"));
    pAmountLayout->addWidget(m_pLabelSign, 0, Qt::AlignBottom);
    m_pLabelAmount = new QLabel(pLeft);
    m_pLabelAmount->setObjectName(QStringLiteral("label_amount"));
    m_pLabelAmount->setStyleSheet(QStringLiteral("color: white;"));
    m_pLabelAmount->setAlignment(Qt::AlignCenter);
    pAmountLayout->addWidget(m_pLabelAmount);
    pAmountLayout->addStretch();
    pLeftLayout->addLayout(pAmountLayout);
    m_pLabelNoLimit = new QLabel(pLeft);
    m_pLabelNoLimit->setObjectName(QStringLiteral("label_nolimit"));
    m_pLabelNoLimit->setFont(globalCloudStorageBuyFont(12));
    m_pLabelNoLimit->setStyleSheet(QStringLiteral("color: white;"));
    m_pLabelNoLimit->setAlignment(Qt::AlignCenter);
    m_pLabelNoLimit->setWordWrap(true);  // the stub is narrow: a longer language takes two lines
    pLeftLayout->addWidget(m_pLabelNoLimit);
    pLeftLayout->addStretch();
    pLayout->addWidget(pLeft);

    auto* pRight = new QVBoxLayout;
    pRight->setContentsMargins(0, 12, 0, 12);
    pRight->setSpacing(4);
    auto makeLabel = [this](const char* szName, int iSize, const char* szColour) {
        auto* pLabel = new QLabel(this);
        pLabel->setObjectName(QLatin1String(szName));
        pLabel->setFont(globalCloudStorageBuyFont(iSize));
        pLabel->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(szColour)));
        return pLabel;
    };
    m_pLabelServiceTime = makeLabel("label_servicetime", 13, "rgb(51,51,51)");
    pRight->addWidget(m_pLabelServiceTime);
    m_pLabelCouponTime = makeLabel("label_coupontime", 12, "rgb(142,142,142)");
    pRight->addWidget(m_pLabelCouponTime);
    m_pLabelCouponTip = makeLabel("label_coupontip", 12, "rgb(142,142,142)");
    pRight->addWidget(m_pLabelCouponTip);
    pLayout->addLayout(pRight, 1);

    // This text does not depend on the coupon, so it is set here and on a language change, not in
    // UpdateTexts.
    m_pLabelNoLimit->setText(tr("无金额门槛"));
    UpdateStyle();
}

void CUICloudStorageBuyCouponItem::SetCoupon(const STRU_CLOUDSTORAGEBUY_COUPON& coupon, const QString& strCurrency) {
    // Copies are kept so that a language change can rebuild the texts without the caller.
    m_coupon = coupon;
    m_strCurrency = strCurrency;
    UpdateTexts();
}

void CUICloudStorageBuyCouponItem::UpdateTexts() {
    int iRoom = kCouponStubWidth;
    if (m_coupon.coupon_type == kCouponTypeFixedPrice) {
        // The amount's text already carries its currency here, so the separate sign would show it
        // twice. The amount then has the whole stub.
        m_pLabelSign->hide();
        m_pLabelAmount->setText(tr("lang_keyword_cloudstoragecoupondiscountdes")
                                    .arg(globalFormatAmount(m_coupon.coupon_discount, m_strCurrency)));
    } else {
        m_pLabelSign->setText(globalCurrencySign(m_strCurrency));
        m_pLabelSign->show();
        m_pLabelAmount->setText(globalFormatCents(m_coupon.coupon_discount));
        // The sign shares the row: one of 12 px would leave 80 of the 92 for the amount.
        iRoom -= m_pLabelSign->sizeHint().width();
    }
    // The amount fills the stub at most: a long one gets a smaller font, and below the floor it wraps
    // ("Buy for" over "¥129.90").
    const auto room = [iRoom](const QFont&) { return iRoom; };
    const QFont font = globalCloudStorageBuyFittedFont(globalCloudStorageBuyFont(kCouponAmountPixels),
                                                       m_pLabelAmount->text(), kCouponAmountPixels,
                                                       kCouponAmountFloorPixels, room);
    m_pLabelAmount->setFont(font);
    // Measured again with the chosen font, as at the floor size the text can still be too wide.
    const bool bWrap = QFontMetrics(font).horizontalAdvance(m_pLabelAmount->text()) > iRoom;
    m_pLabelAmount->setWordWrap(bWrap);
    // A wrapping label could be squeezed by the stretches on both sides, so it gets the full room
    // as its minimum. The 0 takes this back when the card later shows an amount that fits.
    m_pLabelAmount->setMinimumWidth(bWrap ? iRoom : 0);
    // A coupon with a sku_id names the service time and subtype it is for; with 0 it gets the
    // general texts.
    if (m_coupon.sku_id != 0) {
        m_pLabelServiceTime->setText(tr("lang_keyword_cloudstoragecouponshiyongwhat")
                                         .arg(globalGetServiceTimeText(m_coupon.service_time))
                                         .arg(m_coupon.subtype));
        m_pLabelCouponTip->setText(tr("lang_keyword_cloudstoragecouponshiyongsame"));
    } else {
        m_pLabelServiceTime->setText(tr("lang_keyword_cloudstoragecoupontongyong"));
        m_pLabelCouponTip->setText(tr("lang_keyword_cloudstoragecouponquanbushiyong"));
    }
    // Seconds since 1970 turned into dates in the computer's local time zone, so the day shown can
    // differ between zones.
    const QDate created = QDateTime::fromSecsSinceEpoch(m_coupon.created_date).date();
    const QDate expired = QDateTime::fromSecsSinceEpoch(m_coupon.expired_date).date();
    // The pattern passes through tr, so a translation can arrange the parts of the two dates in
    // its own way.
    m_pLabelCouponTime->setText(globalFormatDateRange(tr("%1/%2/%3-%4/%5/%6"), created, expired));
    // Comes last because it reads the finished labels. isHidden tells whether the sign itself was
    // hidden; isVisible would also be false for as long as the card is not on screen.
    globalCloudStorageBuyNameCard(
        this, {(m_pLabelSign->isHidden() ? QString() : m_pLabelSign->text()) + m_pLabelAmount->text(),
               m_pLabelServiceTime->text(), m_pLabelCouponTip->text(), m_pLabelCouponTime->text()});
}

// Changes the look only and emits nothing, so a caller can set it from a handler of
// signal_btnClick without a loop.
void CUICloudStorageBuyCouponItem::SetChecked(bool bChecked) {
    m_bChecked = bChecked;
    UpdateStyle();
}

void CUICloudStorageBuyCouponItem::UpdateStyle() {
    // Disabled wins over checked: a checked card that is disabled shows the disabled image, and
    // the checked one again once enabled.
    const char* szImage = !isEnabled() ? "disable" : (m_bChecked ? "checked" : "normal");
    setStyleSheet(QStringLiteral("QWidget#CUICloudStorageBuyCouponItem{border-image: "
                                 "url(:/QZClient/Resources/CloudStorageBuy/cloudstoragebuy_coupon_bk_%1.png);}")
                      .arg(QLatin1String(szImage)));
}

void CUICloudStorageBuyCouponItem::mousePressEvent(QMouseEvent* pEvent) {
    QWidget::mousePressEvent(pEvent);
    // Sent on the press, not the release, and for any mouse button. The checked state is left
    // alone here; it changes through SetChecked.
    emit signal_btnClick();
}

// A subclass of QWidget does not draw its style sheet background by itself, so without this
// override the card's image would be missing.
void CUICloudStorageBuyCouponItem::paintEvent(QPaintEvent* pEvent) {
    (void)pEvent;
    globalCloudStorageBuyPaintStyled(this);
}

void CUICloudStorageBuyCouponItem::changeEvent(QEvent* pEvent) {
    // Qt sends this event also when a parent is enabled or disabled, so the image follows without
    // a call from outside.
    if (pEvent->type() == QEvent::EnabledChange) {
        UpdateStyle();
    } else if (pEvent->type() == QEvent::LanguageChange) {
        m_pLabelNoLimit->setText(tr("无金额门槛"));
        // Also fits the amount's font anew, since the translated text can be longer or shorter.
        UpdateTexts();
    }
    QWidget::changeEvent(pEvent);
}

// ---- success popup of a redeemed code ----

CUICloudStorageBuyChargeUseSuccess::CUICloudStorageBuyChargeUseSuccess(QWidget* pParent)
    : CUIDlgPopupParentOwner(pParent, Qt::FramelessWindowHint | Qt::Dialog) {
    setObjectName(QStringLiteral("CUICloudStorageBuyChargeUseSuccess"));
    // Blocks input to the parent window and its ancestors, not to the application's other windows.
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(384, 300);
    // The helper also hands back the close button through its second argument, so it has to run
    // before the connects and RetranslateUi, which use m_pBtnClose.
    QVBoxLayout* pLayout = globalCloudStorageBuyMakePopupBody(this, &m_pBtnClose);
    // The widget that carries the layout becomes the parent of the picture, the text and the
    // button, not the popup itself.
    QWidget* pMain = pLayout->parentWidget();
    auto* pPicture = new QLabel(pMain);
    pPicture->setObjectName(QStringLiteral("label_picture"));
    pPicture->setFixedSize(64, 64);
    pPicture->setStyleSheet(QStringLiteral(
        "border-image: url(:/QZClient/Resources/CloudStorageBuy/cloudstoragebuy_chargeuse_success.png);"));
    pLayout->addWidget(pPicture, 0, Qt::AlignHCenter);
    m_pLabelText = new QLabel(pMain);
    m_pLabelText->setObjectName(QStringLiteral("label_text"));
    m_pLabelText->setFont(globalCloudStorageBuyFont(18));
    m_pLabelText->setStyleSheet(QStringLiteral("color: rgb(51,51,51);"));
    m_pLabelText->setAlignment(Qt::AlignCenter);
    pLayout->addWidget(m_pLabelText);
    pLayout->addStretch();
    m_pBtnToWatch = new QPushButton(pMain);
    m_pBtnToWatch->setObjectName(QStringLiteral("pushButton_towatch"));
    globalCloudStorageBuyStyleGreenButton(m_pBtnToWatch);
    pLayout->addWidget(m_pBtnToWatch, 0, Qt::AlignHCenter);
    connect(m_pBtnClose, &QPushButton::clicked, this, &CUICloudStorageBuyChargeUseSuccess::slot_btnClickClose);
    connect(m_pBtnToWatch, &QPushButton::clicked, this, &CUICloudStorageBuyChargeUseSuccess::slot_btnClickToWatch);
    // Last, because it writes to the label and both buttons.
    RetranslateUi();
}

void CUICloudStorageBuyChargeUseSuccess::RetranslateUi() {
    m_pLabelText->setText(tr("服务码兑换成功"));
    // The title takes the message just set, so both stay in the same language.
    setWindowTitle(m_pLabelText->text());
    m_pBtnClose->setAccessibleName(tr("Close"));
    m_pBtnToWatch->setText(tr("现在体验"));
}

void CUICloudStorageBuyChargeUseSuccess::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::LanguageChange) {
        RetranslateUi();
    }
    CUIDlgPopupParentOwner::changeEvent(pEvent);
}

// True when the point, in the popup's coordinates, lies on one of the two buttons; the picture and
// the text do not count.
bool CUICloudStorageBuyChargeUseSuccess::IsPointOnControl(const QPoint& pt) {
    for (QWidget* pControl : {static_cast<QWidget*>(m_pBtnClose), static_cast<QWidget*>(m_pBtnToWatch)}) {
        // The buttons sit inside an inner widget, so their own positions are relative to that. A
        // button at (10, 20) in a body placed at (5, 5) is tested at (15, 25).
        if (QRect(pControl->mapTo(this, QPoint(0, 0)), pControl->size()).contains(pt)) {
            return true;
        }
    }
    return false;
}

void CUICloudStorageBuyChargeUseSuccess::slot_btnClickClose() {
    CloseDialog();
}

void CUICloudStorageBuyChargeUseSuccess::slot_btnClickToWatch() {
    CloseDialog();
}
