#pragma once
// The inactivity notice over the live view: asks whether to keep watching, with the remaining seconds of
// its owner's countdown, and the buttons "Pause" and "Remain on". It never takes the activation from the
// main window.

#include "UICameraShowPromptForm.h"
#include "UIDlgPopupParentOwner.h"

class CUICameraShowNotifyPauseVideo : public CUIDlgPopupParentOwner {
    Q_OBJECT
public:
    explicit CUICameraShowNotifyPauseVideo(QWidget* pParent);

    void SetCountdownText(const QString& strCountdown);
    QSize GetTipSize() const;

signals:
    void signal_btnClickPause();
    void signal_btnClickContinueWatch();

private slots:
    void slot_btnClickPause();
    void slot_btnClickContinueWatch();

private:
    STRU_CAMERASHOW_PROMPT_FORM m_form;
};
