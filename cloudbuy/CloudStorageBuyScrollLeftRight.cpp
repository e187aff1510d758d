/*
 * Moves a row of equally wide cards inside a scroll area, one page at a time. SetItems must come
 * first, since it sets the card width, spacing and visible count from which the rest is
 * calculated. An arrow click works out a start and a target position in pixels, the timer walks
 * from one to the other, and only on arrival do the index and the arrows change.
 */
#include "CloudStorageBuyScrollLeftRight.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTimerEvent>

#include "GlobalWidgetHelper.h"
#include "ui_CloudStorageBuyScrollLeftRight.h"

namespace {

// Each tick moves 15 px, so a move of 220 px needs 15 ticks, nominally 150 ms.
const int kAnimationIntervalMs = 10;
const int kAnimationStepPx = 15;

}  // namespace

CCloudStorageBuyScrollLeftRight::CCloudStorageBuyScrollLeftRight(QWidget* pParent)
    : QWidget(pParent),
      m_pUi(new Ui::CCloudStorageBuyScrollLeftRight),
      m_pSpacer(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding)) {
    m_pUi->setupUi(this);
    // The row takes the focus: a screen reader reads it as the group of cards it is, not as a filler.
    globalSetAccessibleRole(m_pUi->scrollArea, QAccessible::Grouping);
    connect(m_pUi->pushButton_pre, &QPushButton::clicked, this, &CCloudStorageBuyScrollLeftRight::slot_btnClickPre);
    connect(m_pUi->pushButton_next, &QPushButton::clicked, this, &CCloudStorageBuyScrollLeftRight::slot_btnClickNext);
}

CCloudStorageBuyScrollLeftRight::~CCloudStorageBuyScrollLeftRight() {
    // The spacer is owned by the layout only while it is in it.
    if (m_pUi->horizontalLayout_2->indexOf(m_pSpacer) < 0) {
        delete m_pSpacer;
    }
    delete m_pUi;
}

void CCloudStorageBuyScrollLeftRight::SetRowName(const QString& strName) {
    m_pUi->scrollArea->setAccessibleName(strName);
    // The arrows name their row: a page has several rows, and a step button of its own may read "Next".
    m_pUi->pushButton_pre->setAccessibleName(tr("%1: previous").arg(strName));
    m_pUi->pushButton_next->setAccessibleName(tr("%1: next").arg(strName));
}

QWidget* CCloudStorageBuyScrollLeftRight::GetContentWidget() const {
    return m_pUi->scrollAreaWidgetContents;
}

void CCloudStorageBuyScrollLeftRight::SetItems(int iItemWidth, int iVisibleCount, int iSpacing,
                                               QList<QWidget*> listItems) {
    // A rebuilt row starts at its first card: an animation of the old row must not move it on.
    StopAnimation();
    m_iVisibleCount = iVisibleCount;
    m_iItemWidth = iItemWidth;
    m_iSpacing = iSpacing;
    QHBoxLayout* pLayout = m_pUi->horizontalLayout_2;
    pLayout->setSpacing(iSpacing);
    // Taken out first, so that a spacer from the previous call does not end up before the new
    // cards or in the layout twice.
    pLayout->removeItem(m_pSpacer);
    // There is one gap fewer than cards: 4 cards of 100 with spacing 10 need 4 * 100 + 3 * 10 =
    // 430.
    const int iWidth = iItemWidth * iVisibleCount + (iVisibleCount - 1) * iSpacing;
    m_pUi->scrollArea->setMinimumWidth(iWidth);
    m_pUi->scrollArea->setMaximumWidth(iWidth);
    m_listItems = listItems;
    for (QWidget* pItem : listItems) {
        pLayout->addWidget(pItem, 0);
    }
    // The expanding spacer takes the room that too few cards leave, so they stay at the left at
    // their own width.
    if (listItems.size() < iVisibleCount) {
        pLayout->addItem(m_pSpacer);
    }
    m_pUi->pushButton_pre->hide();
    m_pUi->pushButton_next->setVisible(listItems.size() > iVisibleCount);
    m_iIndex = 0;
    m_pUi->scrollArea->ensureVisible(0, 0, 0, 0);
}

void CCloudStorageBuyScrollLeftRight::slot_btnClickPre() {
    // Clicks during a move are ignored, because m_iIndex still holds the value from before the
    // move.
    if (m_iTimerId != 0) {
        return;
    }
    const int iStart = m_iIndex * Step();
    // Positions are left card edges here. With 4 visible and a step of 110, index 5 goes from 550
    // to 110, while index 3 has less than a page before it and goes to 0.
    const int iTarget = m_iIndex - m_iVisibleCount < 1 ? 0 : iStart - m_iVisibleCount * Step();
    StartAnimation(iStart, iTarget);
}

void CCloudStorageBuyScrollLeftRight::slot_btnClickNext() {
    if (m_iTimerId != 0) {
        return;
    }
    // Positions are right card edges here, as ensureVisible scrolls right only for a point beyond
    // the view. With 6 cards of 100, spacing 10 and 4 visible, the start is 4 * 110 - 10 = 430 and
    // the target 430 + 2 * 110 = 650, the end of the sixth card.
    const int iStart = Step() * (m_iIndex + m_iVisibleCount) - m_iSpacing;
    const int iTarget = iStart + qMin(m_iVisibleCount, int(m_listItems.size()) - m_iIndex - m_iVisibleCount) * Step();
    StartAnimation(iStart, iTarget);
}

void CCloudStorageBuyScrollLeftRight::StartAnimation(int iStart, int iTarget) {
    m_iStartPos = iStart;
    m_iTargetPos = iTarget;
    m_iCurrentPos = iStart;
    m_iTimerId = startTimer(kAnimationIntervalMs);
}

void CCloudStorageBuyScrollLeftRight::StopAnimation() {
    if (m_iTimerId != 0) {
        killTimer(m_iTimerId);
        m_iTimerId = 0;
    }
}

void CCloudStorageBuyScrollLeftRight::timerEvent(QTimerEvent* pEvent) {
    if (pEvent->timerId() != m_iTimerId || m_iTimerId == 0) {
        QWidget::timerEvent(pEvent);
        return;
    }
    const int iStep = Step();
    if (m_iTargetPos > m_iStartPos) {
        m_iCurrentPos += kAnimationStepPx;
        // The last tick may overshoot, so the position is cut to the target.
        m_pUi->scrollArea->ensureVisible(qMin(m_iCurrentPos, m_iTargetPos), 0, 0, 0);
        if (m_iCurrentPos >= m_iTargetPos) {
            // The distance is a whole number of steps, so the division gives the cards moved: 220
            // / 110 = 2. The test of iStep avoids dividing by 0.
            m_iIndex += iStep > 0 ? (m_iTargetPos - m_iStartPos) / iStep : 0;
            StopAnimation();
            UpdateButtons();
        }
    } else {
        m_iCurrentPos -= kAnimationStepPx;
        m_pUi->scrollArea->ensureVisible(qMax(m_iCurrentPos, m_iTargetPos), 0, 0, 0);
        if (m_iCurrentPos <= m_iTargetPos) {
            m_iIndex -= iStep > 0 ? (m_iStartPos - m_iTargetPos) / iStep : 0;
            StopAnimation();
            UpdateButtons();
        }
    }
}

// Called on arrival. The focus is set again because hiding a focused arrow would pass it
// elsewhere; when both arrows show, the next arrow gets it last and keeps it.
void CCloudStorageBuyScrollLeftRight::UpdateButtons() {
    if (m_iIndex >= 1) {
        m_pUi->pushButton_pre->show();
        m_pUi->pushButton_pre->setFocus();
    } else {
        m_pUi->pushButton_pre->hide();
    }
    if (m_iIndex < m_listItems.size() - m_iVisibleCount) {
        m_pUi->pushButton_next->show();
        m_pUi->pushButton_next->setFocus();
    } else {
        m_pUi->pushButton_next->hide();
    }
}
