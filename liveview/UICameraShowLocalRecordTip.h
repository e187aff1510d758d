#pragma once
// The recording prompt of the single view: how long the local recording runs ("hh:mm:ss", hours not
// limited to two digits), with "Cancel" and "Save". It never takes the activation from the main window.

#include "UICameraShowPromptForm.h"
#include "UIDlgPopupParentOwner.h"

class CUICameraShowLocalRecordTip : public CUIDlgPopupParentOwner {
    Q_OBJECT
public:
    explicit CUICameraShowLocalRecordTip(QWidget* pParent);

    void SetRecordedSeconds(qint64 iSeconds);
    QSize GetTipSize() const;

signals:
    void signal_btnClickCancel();
    void signal_btnClickSave();

private slots:
    void slot_btnClickCancel();
    void slot_btnClickSave();

private:
    STRU_CAMERASHOW_PROMPT_FORM m_form;
};
