#pragma once
// The transient tip over a video tile: a dark translucent band with one line of text (page 0) or the
// target time of an SD-card seek between two arrows (page 1). Its owner places it, sets its text and
// starts its hide timer; when the timer expires the tip asks the owner, once, to close it. Its window title,
// which screen readers read, is the text it shows.

#include <QDateTime>

#include "UIDlgPopupParentOwner.h"

class QLabel;
class QStackedWidget;

class CUICameraVideoShowCommonTip : public CUIDlgPopupParentOwner {
    Q_OBJECT
public:
    explicit CUICameraVideoShowCommonTip(QWidget* pParent);

    void SetTipText(const QString& strText);
    void SetSDCardSeekTip(const QDateTime& time, bool bForward, bool bAtLimit);
    QSize GetTipSize() const;
    // Stops a running hide timer and starts one of iMs.
    void StartHideTimer(int iMs);

signals:
    void signal_DestoryMe();

protected:
    void timerEvent(QTimerEvent* pEvent) override;

private:
    QStackedWidget* m_pStacked = nullptr;
    QLabel* m_pLabel = nullptr;
    QLabel* m_pLabelTime = nullptr;
    QWidget* m_pArrowBackward = nullptr;
    QWidget* m_pArrowForward = nullptr;
    int m_iHideTimerId = 0;
};
