/*
 * Shows a payment address as a QR code and records how the user left the popup. BuildPayUrl signs
 * the order data, turns the finished address into an image and starts the validity timer; when
 * that fires, the code is marked stale and the refresh link appears, which runs BuildPayUrl again.
 * The event filter paints the QR area from the image and the stale flag, so a change to either
 * needs an update() of the area. The buttons store their result before they close the dialog.
 */
#include "UICloudStorageBuyScanQRCode.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimerEvent>
#include <QUrl>
#include <QVBoxLayout>

#include "CloudStorageBuyStyle.h"
#include "DAEventNames.h"
#include "GlobalClock.h"
#include "GlobalCrypto.h"
#include "GlobalHelper.h"
#include "GlobalWidgetHelper.h"
#include "QZClientDAMgr.h"
#include "RegionLanguageMgr.h"
#include "UICloudStorageBuy.h"
#include "http/ApiUrl.h"
#include "session/QZUserInfoMgr.h"

namespace {

// How long a payment code is offered before it is veiled.
const int kValidityMs = 180000;
// The QR area.
const int kQRCodeSide = 220;

// Every byte of the UTF-8 text outside A-Z, a-z, 0-9, "-", ".", "_" and "~" as "%" and two upper-case hex
// digits.
QByteArray PercentEncode(const QString& strText) {
    // The result is pure ASCII, so the Latin-1 conversions further down lose nothing of it.
    return QUrl::toPercentEncoding(strText);
}

}  // namespace

// The widgets have to exist before the connections are made and before BuildPayUrl runs, which
// hides the refresh link and repaints the area. Product, order and coupon are kept as copies
// because each refresh signs them again.
CUICloudStorageBuyScanQRCode::CUICloudStorageBuyScanQRCode(int iAmount, const QString& strUid,
                                                           const STRU_CLOUDSTORAGEBUY_PRODUCT& product,
                                                           const STRU_CLOUDSTORAGEBUY_GENERATED_ORDER& order,
                                                           const STRU_CLOUDSTORAGEBUY_COUPON& coupon, QWidget* pParent)
    : CUIDlgPopupParentOwner(pParent, Qt::FramelessWindowHint | Qt::Dialog),
      m_iAmount(iAmount),
      m_strUid(strUid),
      m_product(product),
      m_order(order),
      m_coupon(coupon) {
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_TranslucentBackground);
    SetupForm();
    connect(m_pBtnClose, &QPushButton::clicked, this, &CUICloudStorageBuyScanQRCode::slot_btnClickClose);
    connect(m_pBtnHasPayed, &QPushButton::clicked, this, &CUICloudStorageBuyScanQRCode::slot_btnClickHasPayed);
    connect(m_pBtnRefresh, &QPushButton::clicked, this, &CUICloudStorageBuyScanQRCode::slot_btnClickRefresh);
    // A constructor cannot hand on the return value; after a failure the image stays null, and
    // HasCode tells the caller so.
    BuildPayUrl();
    // The area is a plain QWidget, so its picture is drawn from eventFilter instead of a subclass
    // with its own paintEvent.
    m_pQRCodeArea->installEventFilter(this);
}

CUICloudStorageBuyScanQRCode::~CUICloudStorageBuyScanQRCode() = default;

void CUICloudStorageBuyScanQRCode::SetupForm() {
    setObjectName(QStringLiteral("CUICloudStorageBuyScanQRCode"));
    setFixedSize(386, 490);
    QVBoxLayout* pLayout = globalCloudStorageBuyMakePopupBody(this, &m_pBtnClose);
    QWidget* pMain = pLayout->parentWidget();

    m_pLabelTitle = new QLabel(pMain);
    m_pLabelTitle->setObjectName(QStringLiteral("label"));
    m_pLabelTitle->setFont(globalCloudStorageBuyFont(18));
    m_pLabelTitle->setStyleSheet(QStringLiteral("color: rgb(10,10,10);"));
    m_pLabelTitle->setAlignment(Qt::AlignCenter);
    pLayout->addWidget(m_pLabelTitle);

    m_pQRCodeArea = new QWidget(pMain);
    m_pQRCodeArea->setObjectName(QStringLiteral("widget_qrcode"));
    m_pQRCodeArea->setFixedSize(kQRCodeSide, kQRCodeSide);
    // The code is only painted, so a screen reader learns of it through this role and the name set
    // in RetranslateUi.
    globalSetAccessibleRole(m_pQRCodeArea, QAccessible::Graphic);
    auto* pAreaLayout = new QVBoxLayout(m_pQRCodeArea);
    m_pBtnRefresh = new QPushButton(m_pQRCodeArea);
    m_pBtnRefresh->setObjectName(QStringLiteral("pushButton_refresh"));
    m_pBtnRefresh->setCursor(Qt::PointingHandCursor);
    m_pBtnRefresh->setFont(globalCloudStorageBuyFont(16));
    m_pBtnRefresh->setStyleSheet(
        QStringLiteral("QPushButton{border:none; border-bottom: 1px solid rgb(59,115,175); color: rgb(59,115,175);}"));
    pAreaLayout->addWidget(m_pBtnRefresh, 0, Qt::AlignCenter);
    pLayout->addWidget(m_pQRCodeArea, 0, Qt::AlignHCenter);

    m_pLabelHint = new QLabel(pMain);
    m_pLabelHint->setObjectName(QStringLiteral("label_2"));
    m_pLabelHint->setFont(globalCloudStorageBuyFont(14));
    m_pLabelHint->setStyleSheet(QStringLiteral("color: rgb(156,156,156);"));
    m_pLabelHint->setAlignment(Qt::AlignCenter);
    pLayout->addWidget(m_pLabelHint);

    m_pBtnHasPayed = new QPushButton(pMain);
    m_pBtnHasPayed->setObjectName(QStringLiteral("pushButton_haspayed"));
    globalCloudStorageBuyStyleGreenButton(m_pBtnHasPayed);
    pLayout->addWidget(m_pBtnHasPayed, 0, Qt::AlignHCenter);
    // Comes last because it writes to every control created above.
    RetranslateUi();
}

void CUICloudStorageBuyScanQRCode::RetranslateUi() {
    m_pLabelTitle->setText(tr("订单支付"));
    setWindowTitle(m_pLabelTitle->text());
    m_pBtnClose->setAccessibleName(tr("Close"));
    m_pQRCodeArea->setAccessibleName(tr("QR code of the payment"));
    m_pBtnRefresh->setText(tr("点击刷新二维码"));
    m_pLabelHint->setText(tr("请打开手机支付宝扫码支付"));
    m_pBtnHasPayed->setText(tr("我已完成支付"));
}

void CUICloudStorageBuyScanQRCode::showEvent(QShowEvent* pEvent) {
    CUIDlgPopupParentOwner::showEvent(pEvent);
    // A popup that is hidden and shown again still counts as one showing.
    if (!m_bShownReported) {
        m_bShownReported = true;
        CQZClientDAMgr::Instance()->SendEvent(QStringLiteral(DEF_DA_EVENT_CloudStorageBuyQRCodeShow), QString());
    }
}

void CUICloudStorageBuyScanQRCode::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::LanguageChange) {
        RetranslateUi();
    }
    CUIDlgPopupParentOwner::changeEvent(pEvent);
}

// No member changes until the image has been made, so a failed call leaves the earlier address,
// image, veil and timer as they were.
bool CUICloudStorageBuyScanQRCode::BuildPayUrl() {
    // Read anew on each call, so a refresh signs with the user data held at that moment.
    const STRU_USER_INFO user = CQZUserInfoMgr::GetInstance()->GetUserInfo();
    const QString strSubject =
        tr("lang_keyword_cloudstoragebuyscanqrcodeservicedes")
            .arg(globalGetServiceTimeText(m_product.service_time.toInt()), QString::number(m_order.product_subtype));
    // Text such as "a b" becomes "a%20b" here, goes into the signed text in that form, and becomes
    // "a%2520b" in the query. Because "%20" looks like a place marker to QString, the signed text
    // is filled by a single arg() call with all values; chained calls could replace parts of the
    // subject.
    const QByteArray subjectOnce = PercentEncode(strSubject);
    // Taken once and used in both the signed text and the query: two readings could differ, and
    // the signature would then not belong to the address.
    const QString strTimestamp = QString::number(globalGetCurrentMSecsSinceEpoch());

    // The signed text carries the subject encoded once and the codes as they are.
    QString strSigned = QStringLiteral("seq=%1&userid=%2&amount=%3&subject=%4&ordercode=%5&timestamp=%6")
                            .arg(QStringLiteral("1"), QString::number(user.userid), QString::number(m_iAmount),
                                 QString::fromLatin1(subjectOnce), m_order.order_code, strTimestamp);
    // Without a coupon the item is left out altogether, not sent empty. The query below tests the
    // same condition, so both texts list the same items in the same order.
    if (!m_coupon.coupon_code.isEmpty()) {
        strSigned += QStringLiteral("&couponcode=") + m_coupon.coupon_code;
    }
    const QByteArray key =
        (QString::fromStdWString(user.token) + QLatin1Char('&') + QString::fromStdWString(user.token_secret))
            .toLatin1();
    const QString strHmac = globalHmacSign(key, strSigned.toLatin1(), true);

    // In the address the once-encoded subject is encoded again, as any item value is.
    QByteArray query = "seq=1&userid=" + QByteArray::number(user.userid) + "&amount=" + QByteArray::number(m_iAmount) +
                       "&subject=" + PercentEncode(QString::fromLatin1(subjectOnce)) +
                       "&ordercode=" + PercentEncode(m_order.order_code) + "&timestamp=" + strTimestamp.toLatin1();
    if (!m_coupon.coupon_code.isEmpty()) {
        query += "&couponcode=" + PercentEncode(m_coupon.coupon_code);
    }
    // Appended last and not part of the signed text. It is encoded like the other values, so that
    // a reserved character in it cannot break up the query.
    query += "&hmac=" + PercentEncode(strHmac);
    const QString strPayUrl = globalJoinApiAddress(g_strApiBaseUrl, QStringLiteral("op/payoneforn")) +
                              QLatin1Char('?') + QString::fromLatin1(query);
    const QImage image = globalCreateQRCodeImage(strPayUrl);
    if (image.isNull()) {
        // Too long for a QR code: nothing is offered to pay (an empty area would look like a code).
        return false;
    }
    m_strPayUrl = strPayUrl;
    m_imageQRCode = image;

    // The link that leads here shows only after the previous period ended; stop a running one all the same.
    if (m_iTimerId != 0) {
        killTimer(m_iTimerId);
    }
    // 180000 ms is three minutes. The id is kept because timerEvent compares against it; 0 stands
    // for no running timer.
    m_iTimerId = startTimer(globalTimerInterval(kValidityMs));
    m_iStale = 0;
    m_pBtnRefresh->hide();
    m_pQRCodeArea->update();
    return true;
}

void CUICloudStorageBuyScanQRCode::timerEvent(QTimerEvent* pEvent) {
    // Ticks of other timers on this object belong to the base class.
    if (pEvent->timerId() != m_iTimerId) {
        CUIDlgPopupParentOwner::timerEvent(pEvent);
        return;
    }
    // The code stays on screen, veiled; the address itself does not expire here.
    m_iStale = 1;
    m_pQRCodeArea->update();
    m_pBtnRefresh->show();
    // Qt timers repeat, so the first tick has to end this one. Clearing the id keeps BuildPayUrl
    // from killing a timer that is already gone.
    killTimer(m_iTimerId);
    m_iTimerId = 0;
}

bool CUICloudStorageBuyScanQRCode::eventFilter(QObject* pWatched, QEvent* pEvent) {
    // Runs inside the area's own paint event, the time when Qt allows a painter on a widget. The
    // refresh link is a child of the area and is painted after it, so it stays readable above the
    // veil.
    if (pWatched == m_pQRCodeArea && pEvent->type() == QEvent::Paint) {
        QPainter painter(m_pQRCodeArea);
        const QRect area = m_pQRCodeArea->rect();
        if (!m_imageQRCode.isNull()) {
            painter.drawImage(area, m_imageQRCode);
        }
        // An alpha of 240 out of 255 leaves only a faint trace of the code.
        if (m_iStale) {
            painter.fillRect(area, QColor(255, 255, 255, 240));
        }
    }
    return CUIDlgPopupParentOwner::eventFilter(pWatched, pEvent);
}

bool CUICloudStorageBuyScanQRCode::IsPointOnControl(const QPoint& pt) {
    for (QWidget* pControl : {static_cast<QWidget*>(m_pBtnClose), static_cast<QWidget*>(m_pBtnHasPayed),
                              static_cast<QWidget*>(m_pBtnRefresh)}) {
        // The button's corner is mapped into popup coordinates, the system pt must be in. A hidden
        // refresh link does not count, so with a fresh code its place is not a control.
        if (pControl->isVisible() && QRect(pControl->mapTo(this, QPoint(0, 0)), pControl->size()).contains(pt)) {
            return true;
        }
    }
    return false;
}

void CUICloudStorageBuyScanQRCode::slot_btnClickClose() {
    m_iResult = DEF_SCANQRCODE_RESULT_CLOSED;
    CloseDialog();
}

// Records only what the user says; nothing about the payment is checked here.
void CUICloudStorageBuyScanQRCode::slot_btnClickHasPayed() {
    m_iResult = DEF_SCANQRCODE_RESULT_PAYED;
    CloseDialog();
}

// On failure the veil and the link remain, so the user can try again.
void CUICloudStorageBuyScanQRCode::slot_btnClickRefresh() {
    BuildPayUrl();
}
