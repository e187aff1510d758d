/*
 * Shows a sign-in code and keeps asking whether it has been confirmed. The loading state requests
 * a token, SetQRCode takes the token with its picture and sends the first check, and SetCheckDelay
 * arms the timer that sends the next one or ends the round as expired. The timer runs once per
 * arming, so checks go on only while new delays arrive. The state chooses what is painted and is
 * set apart from the picture.
 */
#include "UILoginQRCode.h"

#include <QEvent>
#include <QFont>
#include <QPainter>
#include <QTimerEvent>

#include "GlobalClock.h"
#include "interface/ILogicLogin.h"

// The state starts as loading, but no token is requested until SetState or the refresh slot is
// called.
CUILoginQRCode::CUILoginQRCode(QWidget* pParent) : QWidget(pParent) {}

void CUILoginQRCode::SetState(int iState) {
    if (iState == enum_qrcode_state_loading) {
        if (ILogicLogin* pLogin = globalGetInterface<ILogicLogin>(DEF_QZ_INTERFACE_ID_LOGICLOGIN)) {
            pLogin->SendHttpGetQRCodeToken();
        }
        StopCheckTimer();
    }
    if (iState != m_iState) {
        m_iState = iState;
        update();
    }
}

// Leaves the state alone: the picture appears only once SetState has been given the show state.
void CUILoginQRCode::SetQRCode(QString strToken, QImage image) {
    m_strToken = strToken;
    m_image = image;
    update();
    if (ILogicLogin* pLogin = globalGetInterface<ILogicLogin>(DEF_QZ_INTERFACE_ID_LOGICLOGIN)) {
        pLogin->SendHttpCheckQRCodeToken(m_strToken);
    }
}

void CUILoginQRCode::SetCheckDelay(int iSeconds) {
    if (!isVisible()) {
        return;
    }
    if (iSeconds > 0) {
        StopCheckTimer();
        // The 64-bit product keeps a large delay from overflowing an int; 3 seconds become 3000
        // ms.
        m_iTimerId = startTimer(globalTimerInterval(qint64(iSeconds) * 1000));
    } else if (m_iState != enum_qrcode_state_expired) {
        m_iState = enum_qrcode_state_expired;
        update();
    }
}

void CUILoginQRCode::slot_btnClickRefresh() {
    SetState(enum_qrcode_state_loading);
}

void CUILoginQRCode::StopCheckTimer() {
    if (m_iTimerId != 0) {
        killTimer(m_iTimerId);
        m_iTimerId = 0;
    }
}

void CUILoginQRCode::timerEvent(QTimerEvent* pEvent) {
    if (pEvent->timerId() != m_iTimerId) {
        QWidget::timerEvent(pEvent);
        return;
    }
    // A hidden widget sends no check. The timer is stopped either way, which makes it a single
    // shot.
    if (isVisible()) {
        if (ILogicLogin* pLogin = globalGetInterface<ILogicLogin>(DEF_QZ_INTERFACE_ID_LOGICLOGIN)) {
            pLogin->SendHttpCheckQRCodeToken(m_strToken);
        }
    }
    StopCheckTimer();
}

void CUILoginQRCode::DrawImageCentered(QPainter& painter, const QImage& image) {
    // Smaller than the widget in a direction: centred at its own size; otherwise stretched to fit.
    QRect target(0, 0, width(), height());
    if (image.width() < width()) {
        // setLeft moves only the left edge, so the width has to be set after it: 120 pixels in a
        // widget of 200 give left 40 and, for a moment, width 160, then 120.
        target.setLeft((width() - image.width()) / 2);
        target.setWidth(image.width());
    }
    if (image.height() < height()) {
        target.setTop((height() - image.height()) / 2);
        target.setHeight(image.height());
    }
    painter.drawImage(target, image);
}

void CUILoginQRCode::paintEvent(QPaintEvent* pEvent) {
    (void)pEvent;
    QPainter painter(this);
    painter.setFont(QFont(QStringLiteral("Arial"), 12));
    const QRect all = rect();
    switch (m_iState) {
    case enum_qrcode_state_loading:
    case enum_qrcode_state_loadfail:
        painter.fillRect(all, QColor(77, 77, 77));
        painter.setPen(Qt::white);
        painter.drawText(all, Qt::AlignCenter,
                         m_iState == enum_qrcode_state_loading ? tr("Generate QR Code")
                                                               : tr("Unable to load\nPlease press \"Refresh\""));
        break;
    case enum_qrcode_state_show:
        DrawImageCentered(painter, m_image);
        break;
    case enum_qrcode_state_expired: {
        DrawImageCentered(painter, m_image);
        // The veil has the picture's size and so covers exactly the same area; without a picture
        // it takes the widget's. At alpha 240 of 255 the code shows through only faintly.
        QImage veil(m_image.size().isEmpty() ? size() : m_image.size(), QImage::Format_ARGB32);
        veil.fill(QColor(255, 255, 255, 240));
        DrawImageCentered(painter, veil);
        painter.setPen(Qt::black);
        painter.drawText(all, Qt::AlignCenter, tr("Current QR Code\nhas expired\nPlease press \"Refresh\""));
        break;
    }
    default:
        break;
    }
}

void CUILoginQRCode::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::LanguageChange) {
        update();
    }
    QWidget::changeEvent(pEvent);
}
