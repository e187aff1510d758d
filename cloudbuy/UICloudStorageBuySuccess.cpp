/*
 * Shows the result page of a finished purchase, filled from one order record. SetOrder stores the
 * record and UpdateLabels turns it into the texts; a language change runs the same path again, so
 * the page can be rewritten at any time from the stored order. Until an order is set, the labels
 * stay empty. One button returns to the product page through the controller interface, the other
 * starts watching the camera the order was made for.
 */
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "CloudStorageBuyPages.h"
#include "CloudStorageBuyStyle.h"
#include "GlobalHelper.h"
#include "UICloudStorageBuy.h"
#include "interface/IUICloudStorageBuy.h"
#include "session/QZUserInfoMgr.h"

namespace {}  // namespace

CUICloudStorageBuySuccess::CUICloudStorageBuySuccess(QWidget* pParent) : QWidget(pParent) {
    SetupForm();
    connect(m_pBtnBack, &QPushButton::clicked, this, &CUICloudStorageBuySuccess::slot_btnClickBack);
    connect(m_pBtnToWatch, &QPushButton::clicked, this, &CUICloudStorageBuySuccess::slot_btnClickToWatch);
}

void CUICloudStorageBuySuccess::SetupForm() {
    setObjectName(QStringLiteral("CUICloudStorageBuySuccess"));
    setMaximumWidth(739);
    // The selector names this object, so the white background does not spread to the child
    // widgets. The object name above and this text have to change together.
    setStyleSheet(QStringLiteral("QWidget#CUICloudStorageBuySuccess{background-color: white;}"));
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(20, 20, 20, 20);
    pLayout->setSpacing(0);
    m_pBtnBack = globalCloudStorageBuyMakeBackButton(this);
    pLayout->addWidget(m_pBtnBack, 0, Qt::AlignLeft);

    auto* pMain = new QWidget(this);
    pMain->setObjectName(QStringLiteral("widget_main_buysuccess"));
    pMain->setFixedHeight(580);
    auto* pMainLayout = new QVBoxLayout(pMain);
    pMainLayout->setContentsMargins(0, 0, 0, 0);
    pMainLayout->setSpacing(30);
    auto* pCard = new QWidget(pMain);
    pCard->setObjectName(QStringLiteral("widget"));
    pCard->setFixedSize(464, 376);
    // Makes the plain QWidget draw its style sheet background; the page itself does the same
    // through paintEvent.
    pCard->setAttribute(Qt::WA_StyledBackground);
    pCard->setStyleSheet(QStringLiteral(
        "QWidget#widget{border-image: url(:/QZClient/Resources/CloudStorageBuy/cloudstoragebuy_buysuccess_bk.png);}"));
    auto* pCardLayout = new QVBoxLayout(pCard);
    // The texts start 110 pixels down, which keeps the upper part of the background picture free.
    pCardLayout->setContentsMargins(0, 110, 0, 0);
    pCardLayout->setSpacing(5);
    // Each call appends to the card's layout, so the order of the calls below is the order on
    // screen. Labels that are not centred start 125 pixels in, which leaves 464 - 125 = 339 pixels
    // of the card for their text.
    auto makeLabel = [pCard, pCardLayout](const char* szName, bool bCentred) {
        auto* pLabel = new QLabel(pCard);
        pLabel->setObjectName(QLatin1String(szName));
        pLabel->setFont(globalCloudStorageBuyFont(14));
        pLabel->setStyleSheet(bCentred ? QStringLiteral("color: rgb(101,101,101);")
                                       : QStringLiteral("color: rgb(101,101,101); padding-left: 125px;"));
        pLabel->setAlignment(bCentred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        pCardLayout->addWidget(pLabel);
        return pLabel;
    };
    m_pLabelOrderCode = makeLabel("label_ordercode", true);
    m_pLabelOrderTime = makeLabel("label_ordertime", true);
    m_pLabelDeviceName = makeLabel("label_devicename", false);
    m_pLabelDeviceName->setTextFormat(Qt::PlainText);  // holds the camera's name, as it was typed
    m_pLabelServiceName = makeLabel("label_servicename", false);
    m_pLabelServiceTime = makeLabel("label_servicetime", false);
    m_pLabelPrice = makeLabel("label_price", false);
    // The price texts carry markup from the translations, so whatever is inserted into them must
    // be escaped first, as UpdateLabels does.
    m_pLabelPrice->setTextFormat(Qt::RichText);
    pCardLayout->addStretch();
    pMainLayout->addWidget(pCard, 0, Qt::AlignHCenter);
    m_pBtnToWatch = new QPushButton(pMain);
    m_pBtnToWatch->setObjectName(QStringLiteral("pushButton_towatch"));
    globalCloudStorageBuyStyleGreenButton(m_pBtnToWatch);
    pMainLayout->addWidget(m_pBtnToWatch, 0, Qt::AlignHCenter);
    pMainLayout->addStretch();
    pLayout->addWidget(pMain);
    pLayout->addStretch();
    // Needs all the controls above. It also calls UpdateLabels, which returns at once here because
    // no order is set yet.
    RetranslateUi();
}

void CUICloudStorageBuySuccess::RetranslateUi() {
    setWindowTitle(tr("CUICloudStorageBuySuccess"));
    m_pBtnToWatch->setText(tr("开始体验"));
    m_pBtnBack->setAccessibleName(tr("Back"));
    UpdateLabels();
}

void CUICloudStorageBuySuccess::paintEvent(QPaintEvent* pEvent) {
    (void)pEvent;
    // Qt does not draw the style sheet background of a QWidget subclass by itself, so without this
    // call the white background would be missing.
    globalCloudStorageBuyPaintStyled(this);
}

void CUICloudStorageBuySuccess::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::LanguageChange) {
        RetranslateUi();
    }
    QWidget::changeEvent(pEvent);
}

void CUICloudStorageBuySuccess::SetOrder(const STRU_CLOUDSTORAGEBUY_ORDER& order) {
    m_order = order;
    // Set before UpdateLabels, which does nothing while the flag is false.
    m_bHasOrder = true;
    UpdateLabels();
}

void CUICloudStorageBuySuccess::UpdateLabels() {
    if (!m_bHasOrder) {
        return;
    }
    m_pLabelOrderCode->setText(tr("lang_keyword_cloudstoragebuysuccessordernumber").arg(m_order.order_code));
    // The order's times are seconds since 1970 in UTC; the conversion shows them in the computer's
    // local time.
    m_pLabelOrderTime->setText(
        tr("lang_keyword_cloudstoragebuysuccessordertime")
            .arg(QDateTime::fromSecsSinceEpoch(m_order.create_time).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"))));
    STRU_DEVICE_INFO device;
    CQZUserInfoMgr::GetInstance()->GetCameraDeviceInfoByDeviceID(m_order.uid, &device);
    m_pLabelDeviceName->setText(tr("lang_keyword_cloudstoragebuysuccessdevicename").arg(device.name));
    // The first arg() fills the lowest-numbered marker and the second the next one, so a
    // translation may swap their places but must keep their numbers.
    m_pLabelServiceName->setText(tr("lang_keyword_cloudstoragebuysuccessservicedes")
                                     .arg(globalGetServiceTimeText(m_order.service_time))
                                     .arg(m_order.product_subType));
    // Only the local calendar days are kept; the time of day is dropped from the service range.
    const QDate start = QDateTime::fromSecsSinceEpoch(m_order.start_time).date();
    const QDate end = QDateTime::fromSecsSinceEpoch(m_order.end_time).date();
    m_pLabelServiceTime->setText(
        globalFormatDateRange(tr("lang_keyword_cloudstoragebuysuccessservictime"), start, end));
    // The same amount as the order confirmation computed from the price and the coupon.
    const STRU_CLOUDSTORAGEBUY_AMOUNT amount = globalCalcCloudStorageBuyAmount(
        m_order.price, m_order.ifhascoupon, m_order.coupon_type, m_order.coupon_discount);
    const QString strPaid =
        tr("lang_keyword_cloudstoragebuysuccessprice").arg(globalFormatAmount(amount.iPay, m_order.currency));
    // The coupon flag also went into the calculation above, so text and amount follow the same
    // condition. Without a coupon the saving is not mentioned.
    if (!m_order.ifhascoupon) {
        m_pLabelPrice->setText(tr("lang_keyword_cloudstoragebuysuccessneedprice").arg(strPaid.toHtmlEscaped()));
        return;
    }
    const QString strSaving =
        tr("lang_keyword_cloudstoragebuysuccessdiscount").arg(globalFormatAmount(amount.iSaving, m_order.currency));
    // Both parts are escaped whole, so markup works only in this outer translation and would show
    // as plain characters in the two inner ones. Passing them in one arg() call keeps a "%" in the
    // first from being read as a marker.
    m_pLabelPrice->setText(tr("lang_keyword_cloudstoragebuysuccessneedpricehascoupon")
                               .arg(strPaid.toHtmlEscaped(), strSaving.toHtmlEscaped()));
}

void CUICloudStorageBuySuccess::slot_btnClickBack() {
    // When the controller interface is not available, the click does nothing.
    if (IUICloudStorageBuy* pController =
            globalGetInterface<IUICloudStorageBuy>(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEBUY)) {
        pController->ShowPage(enum_cloudstoragebuy_page_products);
    }
}

void CUICloudStorageBuySuccess::slot_btnClickToWatch() {
    // The camera comes from the stored order, not from what is selected on the product page.
    globalCloudStorageBuyStartWatch(m_order.uid, this);
}
