#pragma once
// The range prompt of the cloud-storage playback page: a text with "Cancel" and "OK"; the owner connects
// the buttons' clicked() to its own handlers.

#include "UICameraShowPromptForm.h"
#include "UIDlgPopupParentOwner.h"

class QPushButton;

class CUICameraShowCloudStorageSelectTimeTip : public CUIDlgPopupParentOwner {
    Q_OBJECT
public:
    explicit CUICameraShowCloudStorageSelectTimeTip(QWidget* pParent);

    void SetTipText(const QString& strText);
    QSize GetTipSize() const;
    QPushButton* GetCancelButton() const { return m_form.pButtonLeft; }
    QPushButton* GetOKButton() const { return m_form.pButtonRight; }

private:
    STRU_CAMERASHOW_PROMPT_FORM m_form;
};
