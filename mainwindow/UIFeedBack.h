#pragma once
// The feedback popup of the main frame: a question, a contact address and, unless the box is unticked,
// the client's log; Submit sends them through its own CLogicFeedBack. A message strip over the question
// box tells what went wrong or that the feedback arrived; after a success the popup closes itself.
// Shown without blocking; deletes itself when it closes.

#include <QString>

#include "LogicFeedBack.h"
#include "UIDlgPopupParentOwner.h"

namespace Ui {
class CUIFeedBack;
}

// How long a message stays in the strip, and the pause between a success and the popup's closing.
#define DEF_FEEDBACK_TIP_SHOW_MS 5000
#define DEF_FEEDBACK_CLOSE_DELAY_MS 500

class CUIFeedBack : public CUIDlgPopupParentOwner {
    Q_OBJECT
public:
    explicit CUIFeedBack(QWidget* pParent);
    ~CUIFeedBack() override;

    // The upload's result, from the main frame: non-zero for success.
    void OnSubmitResult(int iResult);

    bool IsPointOnControl(const QPoint& pt) override;

public slots:
    void slot_btnClickClose();
    void slot_btnClickFeedBack();
    void slot_checkClickUploadLog();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void timerEvent(QTimerEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    void ShowTip(bool bError, const QString& strText);
    // The grey hint of the empty question box, in the current language.
    void SetQuestionHint();

    Ui::CUIFeedBack* m_pUi;
    CLogicFeedBack m_logicFeedBack;
    int m_iTipTimerId = 0;
    int m_iCloseTimerId = 0;
};
