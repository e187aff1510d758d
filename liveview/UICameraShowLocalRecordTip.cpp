/*
 * Shows the running length of a local recording in the shared prompt form and passes clicks on its
 * two buttons on as signals. It keeps no clock: the owner calls SetRecordedSeconds for each new
 * value.
 */
#include "UICameraShowLocalRecordTip.h"

#include <QLabel>
#include <QPushButton>

CUICameraShowLocalRecordTip::CUICameraShowLocalRecordTip(QWidget* pParent)
    : CUIDlgPopupParentOwner(pParent, Qt::WindowFlags()) {
    m_form = globalBuildCameraShowPromptForm(this, QStringLiteral("pushButton_cancel"), tr("Cancel"),
                                             QStringLiteral("pushButton_save"), tr("Save"));
    globalSetCameraShowTipWindow(this, true);
    // What screen readers call the prompt's window.
    setWindowTitle(tr("Recording"));
    connect(m_form.pButtonLeft, &QPushButton::clicked, this, &CUICameraShowLocalRecordTip::slot_btnClickCancel);
    connect(m_form.pButtonRight, &QPushButton::clicked, this, &CUICameraShowLocalRecordTip::slot_btnClickSave);
    // Gives the label its full text, 00:00:00, before the owner sends a first value.
    SetRecordedSeconds(0);
}

// 3725 seconds give 1 hour, (3725 - 3600) / 60 = 2 minutes and 3725 % 60 = 5 seconds: 01:02:05.
// The width 2 is a minimum, so 360000 seconds show as 100:00:00.
void CUICameraShowLocalRecordTip::SetRecordedSeconds(qint64 iSeconds) {
    const qint64 iHours = iSeconds / 3600;
    const qint64 iMinutes = (iSeconds - iHours * 3600) / 60;
    const qint64 iRest = iSeconds % 60;
    m_form.pLabel->setText(tr("The video has recorded %1:%2:%3")
                               .arg(iHours, 2, 10, QLatin1Char('0'))
                               .arg(iMinutes, 2, 10, QLatin1Char('0'))
                               .arg(iRest, 2, 10, QLatin1Char('0')));
}

QSize CUICameraShowLocalRecordTip::GetTipSize() const {
    return globalCameraShowPromptSize(m_form);
}

void CUICameraShowLocalRecordTip::slot_btnClickCancel() {
    emit signal_btnClickCancel();
}

void CUICameraShowLocalRecordTip::slot_btnClickSave() {
    emit signal_btnClickSave();
}
