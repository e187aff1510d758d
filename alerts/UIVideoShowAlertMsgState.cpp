/*
 * Paints a cover picture as large as its proportions allow and places one of three stacked pages
 * in front of it: text, text with a retry button, or an animation. SetMode picks the page, while
 * SetCover stores the picture and has its rectangle worked out for paintEvent. The animation has
 * no start or stop call of its own: the event filter on the small loading widget runs the timer
 * from that widget's show and hide events. Retry clicks and double clicks leave as signals for the
 * owner to act on.
 */
#include "UIVideoShowAlertMsgState.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimerEvent>
#include <QVBoxLayout>

#include "interface/ILogicLoadCameraFrameImg.h"

namespace {

// The frame number goes into the resource name as 0 to 7; at 100 ms a frame, one round takes 800
// ms.
const int kLoadingFrames = 8;
const int kLoadingTickMs = 100;
// The default 16:9 picture of the frame-image logic.
const int kDefaultCoverKind = 6;

const char* const kTextStyle = "QLabel{color: rgb(210, 210, 210); font-size:16px;}";

QLabel* NewTextLabel(QWidget* pParent, const char* szName) {
    auto* pLabel = new QLabel(pParent);
    pLabel->setObjectName(QLatin1String(szName));
    pLabel->setAlignment(Qt::AlignCenter);
    pLabel->setWordWrap(true);
    pLabel->setStyleSheet(QLatin1String(kTextStyle));
    return pLabel;
}

}  // namespace

CUIVideoShowAlertMsgState::CUIVideoShowAlertMsgState(QWidget* pParent) : QWidget(pParent) {
    setObjectName(QStringLiteral("CUIVideoShowAlertMsgState"));
    resize(773, 472);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setObjectName(QStringLiteral("verticalLayout"));
    pLayout->setSpacing(6);
    pLayout->setContentsMargins(11, 11, 11, 11);
    m_pStacked = new QStackedWidget(this);
    m_pStacked->setObjectName(QStringLiteral("stackedWidget"));
    pLayout->addWidget(m_pStacked);

    // The order of the addWidget calls on the stack fixes the indexes 0, 1 and 2 that SetMode
    // uses, so a new page belongs after the existing ones.
    auto* pPageText = new QWidget(m_pStacked);
    pPageText->setObjectName(QStringLiteral("page_showText"));
    m_pLabel = NewTextLabel(pPageText, "label");
    (new QVBoxLayout(pPageText))->addWidget(m_pLabel);
    m_pStacked->addWidget(pPageText);

    auto* pPageRetry = new QWidget(m_pStacked);
    pPageRetry->setObjectName(QStringLiteral("page_showTextRetry"));
    auto* pRetryLayout = new QVBoxLayout(pPageRetry);
    // This stretch and the one after the label keep button and text together in the vertical
    // middle.
    pRetryLayout->addStretch(1);
    m_pRetry = new QPushButton(pPageRetry);
    m_pRetry->setObjectName(QStringLiteral("pushButton_retry"));
    m_pRetry->setFixedSize(80, 80);
    m_pRetry->setCursor(Qt::PointingHandCursor);
    m_pRetry->setStyleSheet(QStringLiteral(
        "QPushButton{border-image: url(:/QZClient/Resources/camera_connectfail_btnrefresh.png) 0 80 0 0;}"
        "QPushButton:hover, QPushButton:pressed{border-image: "
        "url(:/QZClient/Resources/camera_connectfail_btnrefresh.png) 0 0 0 80;}"));
    pRetryLayout->addWidget(m_pRetry, 0, Qt::AlignHCenter);
    m_pLabelRetry = NewTextLabel(pPageRetry, "label_4");
    pRetryLayout->addWidget(m_pLabelRetry);
    pRetryLayout->addStretch(1);
    m_pStacked->addWidget(pPageRetry);

    auto* pPageLoading = new QWidget(m_pStacked);
    pPageLoading->setObjectName(QStringLiteral("page_loading"));
    m_pLoading = new QWidget(pPageLoading);
    m_pLoading->setObjectName(QStringLiteral("widget_loading"));
    m_pLoading->setFixedSize(50, 50);
    (new QVBoxLayout(pPageLoading))->addWidget(m_pLoading, 0, Qt::AlignCenter);
    m_pStacked->addWidget(pPageLoading);
    // A plain QWidget is enough for the animation, because the filter both drives its timer and
    // draws its frame.
    m_pLoading->installEventFilter(this);

    connect(m_pRetry, &QPushButton::clicked, this, &CUIVideoShowAlertMsgState::slot_btnClickRetry);
}

// Loading and hidden ignore strText, and an unknown mode changes nothing. Each visible mode calls
// show first, since hidden mode hides the whole stack and leaves just the picture.
void CUIVideoShowAlertMsgState::SetMode(int iMode, const QString& strText) {
    switch (iMode) {
    case DEF_ALERTMSGSTATE_MODE_TEXT:
        m_pStacked->show();
        m_pStacked->setCurrentIndex(0);
        m_pLabel->setText(strText);
        break;
    case DEF_ALERTMSGSTATE_MODE_TEXTRETRY:
        m_pStacked->show();
        m_pStacked->setCurrentIndex(1);
        m_pLabelRetry->setText(strText);
        break;
    case DEF_ALERTMSGSTATE_MODE_LOADING:
        m_pStacked->show();
        m_pStacked->setCurrentIndex(2);
        break;
    case DEF_ALERTMSGSTATE_MODE_HIDDEN:
        m_pStacked->hide();
        break;
    default:
        break;
    }
}

void CUIVideoShowAlertMsgState::SetCover(const QPixmap& cover, bool bShowMask) {
    if (!cover.isNull()) {
        m_pixCover = cover;
    } else if (auto* pImages =
                   globalGetInterface<ILogicLoadCameraFrameImg>(DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG)) {
        m_pixCover = QPixmap::fromImage(pImages->GetGroupBkImg(kDefaultCoverKind));
    }
    m_bShowMask = bShowMask;
    UpdateCoverRect();
    update();
}

bool CUIVideoShowAlertMsgState::SaveCover(const QString& strBasePath) const {
    if (m_pixCover.isNull()) {
        return false;
    }
    // With no format passed, Qt takes JPEG from the suffix. The picture is written at its own size
    // and without the mask.
    return m_pixCover.save(QStringLiteral("%1.jpg").arg(strBasePath));
}

void CUIVideoShowAlertMsgState::slot_btnClickRetry() {
    emit signal_videoshowStateBtnClickRetry();
}

// Fits the picture inside the widget and centres it. In a 773x472 widget a 640x480 picture is the
// narrower shape (1.33 against 1.64), so it takes the full height, a width of 629 and a left edge
// of 72. A 1920x1080 picture is wider (1.78), so it takes the full width, a height of 434 and a
// top edge of 19. A null picture or an empty widget keeps the old rectangle and avoids a division
// by zero.
void CUIVideoShowAlertMsgState::UpdateCoverRect() {
    if (m_pixCover.isNull() || m_pixCover.width() == 0 || m_pixCover.height() == 0 || width() == 0 || height() == 0) {
        return;
    }
    const float fCover = float(m_pixCover.width()) / float(m_pixCover.height());
    const float fOverlay = float(width()) / float(height());
    if (fCover < fOverlay) {
        const int iWidth = static_cast<int>(height() * fCover);
        m_rcCover = QRect((width() - iWidth) / 2, 0, iWidth, height());
    } else {
        const int iHeight = width() * m_pixCover.height() / m_pixCover.width();
        m_rcCover = QRect(0, (height() - iHeight) / 2, width(), iHeight);
    }
}

void CUIVideoShowAlertMsgState::timerEvent(QTimerEvent* pEvent) {
    if (pEvent->timerId() != m_iTimerId) {
        QWidget::timerEvent(pEvent);
        return;
    }
    // Frame 7 is followed by frame 0, so the number stays within the resource names.
    m_iLoadingFrame = (m_iLoadingFrame + 1) % kLoadingFrames;
    m_pLoading->update();
}

void CUIVideoShowAlertMsgState::mouseDoubleClickEvent(QMouseEvent* pEvent) {
    emit signal_videoshowStateDoubleClick();
    QWidget::mouseDoubleClickEvent(pEvent);
}

void CUIVideoShowAlertMsgState::paintEvent(QPaintEvent* pEvent) {
    QWidget::paintEvent(pEvent);
    if (m_pixCover.isNull() || m_rcCover.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(m_rcCover, m_pixCover);
    // The mask is stretched over the picture's rectangle only, so the bars beside or above the
    // picture stay unmasked.
    if (m_bShowMask) {
        painter.drawPixmap(m_rcCover, QPixmap(QStringLiteral(":/QZClient/Resources/videodefault_mask.png")));
    }
}

void CUIVideoShowAlertMsgState::resizeEvent(QResizeEvent* pEvent) {
    QWidget::resizeEvent(pEvent);
    UpdateCoverRect();
}

bool CUIVideoShowAlertMsgState::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pWatched == m_pLoading) {
        switch (pEvent->type()) {
        case QEvent::Show:
            // A show event can arrive while a timer is still running; without this the old timer's
            // id would be lost and it could no longer be stopped.
            if (m_iTimerId != 0) {
                killTimer(m_iTimerId);
            }
            m_iLoadingFrame = 0;
            m_iTimerId = startTimer(kLoadingTickMs);
            break;
        case QEvent::Hide:
            if (m_iTimerId != 0) {
                killTimer(m_iTimerId);
                m_iTimerId = 0;
            }
            break;
        // Painting on another widget is allowed here because the filter runs while that widget's
        // own paint event is being delivered. The braces end the painter before the event travels
        // on to the widget.
        case QEvent::Paint: {
            QPainter painter(m_pLoading);
            painter.drawPixmap(
                0, 0,
                QPixmap(QStringLiteral(":/QZClient/Resources/loading/common_loading%1.png").arg(m_iLoadingFrame)));
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(pWatched, pEvent);
}
