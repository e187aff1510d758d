/*
 * Fills the shared prompt form with "Cancel" on the left and "OK" on the right, and lets the owner
 * set its text and ask for its size; it connects neither button itself.
 */
#include "UICameraShowCloudStorageSelectTimeTip.h"

#include <QLabel>

CUICameraShowCloudStorageSelectTimeTip::CUICameraShowCloudStorageSelectTimeTip(QWidget* pParent)
    : CUIDlgPopupParentOwner(pParent, Qt::WindowFlags()) {
    m_form = globalBuildCameraShowPromptForm(this, tr("Time range"), QStringLiteral("pushButton_Cancel"), tr("Cancel"),
                                             QStringLiteral("pushButton_OK"), tr("OK"));
    globalSetCameraShowTipWindow(this, false);
}

void CUICameraShowCloudStorageSelectTimeTip::SetTipText(const QString& strText) {
    m_form.pLabel->setText(strText);
}

QSize CUICameraShowCloudStorageSelectTimeTip::GetTipSize() const {
    return globalCameraShowPromptSize(m_form);
}
