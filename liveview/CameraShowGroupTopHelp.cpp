/*
 * Runs a small floating tab that acts as a single button and removes itself when the mouse rests.
 * A press only emits the current collapsed state; picture and words change when SetCollapsed is
 * called. Showing the tab records the cursor position and starts a one-second timer, and hiding it
 * ends the timer. When the mouse leaves, the live-view area is asked whether the tab should go.
 */
#include "CameraShowGroupTopHelp.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QTimerEvent>

#include "GlobalWidgetHelper.h"
#include "interface/IUIQZCameraVideoShowMain.h"

CCameraShowGroupTopHelp::CCameraShowGroupTopHelp(QWidget* pParent) : QWidget(pParent) {
    globalSetClickTaker(this);

    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    // The tab as a whole takes the click, and reads as one button named by what it does.
    setCursor(Qt::PointingHandCursor);
    m_pMain = new QWidget(this);
    m_pMain->setObjectName(QStringLiteral("widget_main"));
    m_pMain->setAttribute(Qt::WA_StyledBackground);
    pLayout->addWidget(m_pMain);
    resize(GetSize());
    // Sets the first picture and words, so it needs m_pMain to exist already.
    SetCollapsed(false);
}

void CCameraShowGroupTopHelp::SetCollapsed(bool bCollapsed) {
    m_bCollapsed = bCollapsed;
    RetranslateWords();
    // Both states share one image: collapsed slices 10 px off its bottom, expanded 10 px off its
    // top.
    m_pMain->setStyleSheet(
        bCollapsed ? QStringLiteral(
                         "border-image: "
                         "url(:/QZClient/Resources/MultiVideoShow/MultiVideoShow_Group_TopHelpBtn_bk.png) 0 0 10 0;")
                   : QStringLiteral(
                         "border-image: "
                         "url(:/QZClient/Resources/MultiVideoShow/MultiVideoShow_Group_TopHelpBtn_bk.png) 10 0 0 0;"));
}

void CCameraShowGroupTopHelp::RetranslateWords() {
    const QString strWords = m_bCollapsed ? tr("Show the top bar") : tr("Hide the top bar");
    setWindowTitle(strWords);
    setAccessibleName(strWords);
}

void CCameraShowGroupTopHelp::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::LanguageChange) {
        RetranslateWords();
    }
    QWidget::changeEvent(pEvent);
}

void CCameraShowGroupTopHelp::mousePressEvent(QMouseEvent* pEvent) {
    emit signal_mousePressMe(m_bCollapsed);
    pEvent->accept();
}

void CCameraShowGroupTopHelp::showEvent(QShowEvent* pEvent) {
    m_ptLastCursor = QCursor::pos();
    // A second show event without a hide between them would otherwise leave the old timer running
    // under an ID that timerEvent no longer recognises.
    if (m_iTimerId != 0) {
        killTimer(m_iTimerId);
    }
    m_iTimerId = startTimer(1000);
    QWidget::showEvent(pEvent);
}

void CCameraShowGroupTopHelp::hideEvent(QHideEvent* pEvent) {
    if (m_iTimerId != 0) {
        killTimer(m_iTimerId);
        m_iTimerId = 0;
    }
    QWidget::hideEvent(pEvent);
}

void CCameraShowGroupTopHelp::leaveEvent(QEvent* pEvent) {
    if (auto* pLiveArea = globalGetInterface<IUIQZCameraVideoShowMain>(DEF_QZ_INTERFACE_ID_UICAMERAVIDEOSHOWMAIN)) {
        pLiveArea->HideTopHelpIfCursorOutside();
    }
    QWidget::leaveEvent(pEvent);
}

void CCameraShowGroupTopHelp::timerEvent(QTimerEvent* pEvent) {
    if (pEvent->timerId() != m_iTimerId) {
        QWidget::timerEvent(pEvent);
        return;
    }
    const QPoint ptCursor = QCursor::pos();
    // The tab hides when two checks in a row find the same position. If the cursor last moves 1.1
    // s after showing, the check at 2 s stores the new position and the one at 3 s hides the tab.
    // The hide event then stops the timer.
    if (ptCursor == m_ptLastCursor) {
        hide();
    } else {
        m_ptLastCursor = ptCursor;
    }
}
