/*
 * Builds both pages once in the constructor; afterwards each setter fills its own page, copies the
 * shown text to the window title and then brings that page forward. GetTipSize measures the label
 * of the text page, so the text has to be set before the size is asked for. The hide timer runs
 * apart from the text: a new text does not prolong it. Its expiry is only reported by a signal, so
 * the tip stays up until a receiver acts.
 */
#include "UICameraVideoShowCommonTip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QTimerEvent>

#include "UICameraShowPromptForm.h"

namespace {

// The four numbers cut the picture at top, right, bottom and left. "0 12 0 12" drops 12 pixels at
// either side and shows the middle; "0 24 0 0" drops 24 at the right and shows the left end.
const char* const kArrowBackwardMiddle = "border-image: url(:/QZClient/Resources/Camera_btn_SDCard_Pre.png) 0 12 0 12;";
const char* const kArrowBackwardMoved = "border-image: url(:/QZClient/Resources/Camera_btn_SDCard_Pre.png) 0 24 0 0;";
const char* const kArrowForwardMiddle = "border-image: url(:/QZClient/Resources/Camera_btn_SDCard_Next.png) 0 12 0 12;";
const char* const kArrowForwardMoved = "border-image: url(:/QZClient/Resources/Camera_btn_SDCard_Next.png) 0 24 0 0;";
// %1 takes the label's object name, so the name set on the label and the one put in here must be
// the same or the style does not apply. The font name is not Latin-1, hence fromUtf8 where this is
// read.
const char* const kTipLabelStyle =
    "QLabel#%1\n{\ncolor:rgb(200,200,200);\n\nfont-family:\"微软雅黑\";\nfont-size:14px;\n}";

}  // namespace

CUICameraVideoShowCommonTip::CUICameraVideoShowCommonTip(QWidget* pParent)
    : CUIDlgPopupParentOwner(pParent, Qt::WindowFlags()) {
    auto* pOuter = new QHBoxLayout(this);
    pOuter->setContentsMargins(0, 0, 0, 0);
    auto* pMain = new QWidget(this);
    pMain->setObjectName(QStringLiteral("widget_main"));
    pMain->setAttribute(Qt::WA_StyledBackground);
    pMain->setStyleSheet(
        QStringLiteral("QWidget#widget_main\n{\n\tbackground-color: rgba(0, 0, 0, 100);\nborder-radius:10px;\n}"));
    pOuter->addWidget(pMain);
    auto* pMainLayout = new QHBoxLayout(pMain);
    pMainLayout->setContentsMargins(15, 0, 15, 0);

    m_pStacked = new QStackedWidget(pMain);
    m_pStacked->setObjectName(QStringLiteral("stackedWidget"));
    m_pStacked->setStyleSheet(QStringLiteral("QStackedWidget#stackedWidget{background:transparent;}"));
    pMainLayout->addWidget(m_pStacked);

    auto* pPageText = new QWidget(m_pStacked);
    pPageText->setObjectName(QStringLiteral("page"));
    auto* pTextLayout = new QHBoxLayout(pPageText);
    pTextLayout->setContentsMargins(0, 0, 0, 0);
    m_pLabel = new QLabel(pPageText);
    m_pLabel->setObjectName(QStringLiteral("label"));
    m_pLabel->setAlignment(Qt::AlignCenter);
    m_pLabel->setStyleSheet(QString::fromUtf8(kTipLabelStyle).arg(QStringLiteral("label")));
    pTextLayout->addWidget(m_pLabel);
    // The order of the addWidget calls gives the page numbers: this page is 0 and the seek page 1,
    // the indexes the setters switch to.
    m_pStacked->addWidget(pPageText);

    auto* pPageSeek = new QWidget(m_pStacked);
    pPageSeek->setObjectName(QStringLiteral("page_2"));
    auto* pSeekLayout = new QHBoxLayout(pPageSeek);
    pSeekLayout->setContentsMargins(0, 0, 0, 0);
    // This stretch and the one after the forward arrow share the spare width, which keeps arrows
    // and time together in the middle.
    pSeekLayout->addStretch(1);
    m_pArrowBackward = new QWidget(pPageSeek);
    m_pArrowBackward->setObjectName(QStringLiteral("widget"));
    m_pArrowBackward->setFixedSize(12, 10);
    m_pArrowBackward->setAttribute(Qt::WA_StyledBackground);
    m_pArrowBackward->setStyleSheet(QString::fromLatin1(kArrowBackwardMiddle));
    pSeekLayout->addWidget(m_pArrowBackward);
    m_pLabelTime = new QLabel(pPageSeek);
    m_pLabelTime->setObjectName(QStringLiteral("label_time"));
    m_pLabelTime->setAlignment(Qt::AlignCenter);
    m_pLabelTime->setStyleSheet(QString::fromUtf8(kTipLabelStyle).arg(QStringLiteral("label_time")));
    pSeekLayout->addWidget(m_pLabelTime);
    m_pArrowForward = new QWidget(pPageSeek);
    m_pArrowForward->setObjectName(QStringLiteral("widget_2"));
    m_pArrowForward->setFixedSize(12, 10);
    m_pArrowForward->setAttribute(Qt::WA_StyledBackground);
    m_pArrowForward->setStyleSheet(QString::fromLatin1(kArrowForwardMiddle));
    pSeekLayout->addWidget(m_pArrowForward);
    pSeekLayout->addStretch(1);
    m_pStacked->addWidget(pPageSeek);

    globalSetCameraShowTipWindow(this, false);
    // Screen readers call the tip by the text it shows, "Tip" until it has one.
    setWindowTitle(tr("Tip"));
}

void CUICameraVideoShowCommonTip::SetTipText(const QString& strText) {
    m_pLabel->setText(strText);
    setWindowTitle(strText);
    m_pStacked->setCurrentIndex(0);
}

// At the limit the time argument is ignored and the arrows keep the look of the last seek step.
void CUICameraVideoShowCommonTip::SetSDCardSeekTip(const QDateTime& time, bool bForward, bool bAtLimit) {
    if (bAtLimit) {
        m_pLabelTime->setText(tr("Can't move any more"));
    } else {
        // Without an AM/PM mark hh counts 24 hours: 7 March, 16:05:09 reads "03/07 16:05:09".
        m_pLabelTime->setText(time.toString(QStringLiteral("MM/dd hh:mm:ss")));
        m_pArrowBackward->setStyleSheet(QString::fromLatin1(bForward ? kArrowBackwardMiddle : kArrowBackwardMoved));
        m_pArrowForward->setStyleSheet(QString::fromLatin1(bForward ? kArrowForwardMoved : kArrowForwardMiddle));
    }
    setWindowTitle(m_pLabelTime->text());
    m_pStacked->setCurrentIndex(1);
}

// The height is fixed and the width has a floor: a text 250 wide gives 400 x 50, one 520 wide
// gives 520 x 50.
QSize CUICameraVideoShowCommonTip::GetTipSize() const {
    return QSize(qMax(m_pLabel->sizeHint().width(), 400), 50);
}

void CUICameraVideoShowCommonTip::StartHideTimer(int iMs) {
    // 0 stands for "no timer running"; ids of running Qt timers are not 0.
    if (m_iHideTimerId != 0) {
        killTimer(m_iHideTimerId);
    }
    m_iHideTimerId = startTimer(iMs, Qt::PreciseTimer);
}

void CUICameraVideoShowCommonTip::timerEvent(QTimerEvent* pEvent) {
    // Timers started by the base class arrive here too and must be passed on.
    if (pEvent->timerId() != m_iHideTimerId) {
        CUIDlgPopupParentOwner::timerEvent(pEvent);
        return;
    }
    // A QObject timer repeats until killed. The id is cleared before the signal, so a receiver may
    // call StartHideTimer again, and no member is touched after the signal.
    killTimer(m_iHideTimerId);
    m_iHideTimerId = 0;
    emit signal_DestoryMe();
}
