/*
 * Shows the inactivity question and passes the user's answer on as a signal. It holds no timer and
 * makes no decision: the owner supplies the countdown text, reads the size the notice needs, and
 * acts on the two button signals.
 */
#include "UICameraShowNotifyPauseVideo.h"

#include <QLabel>
#include <QPushButton>

CUICameraShowNotifyPauseVideo::CUICameraShowNotifyPauseVideo(QWidget* pParent)
    : CUIDlgPopupParentOwner(pParent, Qt::WindowFlags()) {
    m_form = globalBuildCameraShowPromptForm(this, tr("Inactivity notice"), QStringLiteral("pushButton_pause"),
                                             tr("Pause"), QStringLiteral("pushButton_continuewatch"), tr("Remain on"));
    globalSetCameraShowTipWindow(this, true);
    connect(m_form.pButtonLeft, &QPushButton::clicked, this, &CUICameraShowNotifyPauseVideo::slot_btnClickPause);
    connect(m_form.pButtonRight, &QPushButton::clicked, this,
            &CUICameraShowNotifyPauseVideo::slot_btnClickContinueWatch);
}

void CUICameraShowNotifyPauseVideo::SetCountdownText(const QString& strCountdown) {
    // The size hint of the label follows this text, so GetTipSize answers for the text set last.
    m_form.pLabel->setText(tr("You have been inactive for 30 minutes. Do you wish to continue?(%1)").arg(strCountdown));
}

QSize CUICameraShowNotifyPauseVideo::GetTipSize() const {
    return globalCameraShowPromptSize(m_form);
}

void CUICameraShowNotifyPauseVideo::slot_btnClickPause() {
    emit signal_btnClickPause();
}

void CUICameraShowNotifyPauseVideo::slot_btnClickContinueWatch() {
    emit signal_btnClickContinueWatch();
}
