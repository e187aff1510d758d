// The single view's snapshots, local recordings and pan-tilt pad: the parts of CCameraShowOne that save
// what the camera shows and that turn the camera.

#include <QFileInfo>
#include <QPushButton>
#include <QSaveFile>

#include "CameraShowOne.h"
#include "GlobalClock.h"
#include "GlobalHelper.h"
#include "GlobalSetting.h"
#include "GlobalWidgetHelper.h"
#include "LiveLocalSave.h"
#include "QZCommonShowDlg.h"
#include "SurfaceFrameImage.h"
#include "UICameraPTZDirection.h"
#include "UICameraShowLocalRecordTip.h"
#include "UICameraShowWidget.h"
#include "UICameraVideoShowCommonTip.h"

namespace {

// Local time built from the program's own clock helper. The snapshot and recording slots call it
// once, before any dialog opens, so the file name carries the moment of the click.
QDateTime Now() {
    return QDateTime::fromMSecsSinceEpoch(globalGetCurrentMSecsSinceEpoch());
}

}  // namespace

CUICameraPTZDirection* CCameraShowOne::PTZPad() const {
    return m_pPTZPad.data();
}

CUICameraShowLocalRecordTip* CCameraShowOne::LocalRecordTip() const {
    return m_pLocalRecordTip.data();
}

// ---- dialogs ----

int CCameraShowOne::RunDialog(QWidget* pParent, const QString& strText, int iButtonMask, const QString& strOK,
                              const QString& strCancel, bool bPlainText, int iCheckState, const QString& strCheck,
                              int* pCheckState) {
    // The dialog lives on the stack, so its result and check state have to be read before this
    // method returns. exec() runs a nested event loop: timers and camera events still arrive while
    // the dialog is open, so callers bring buttons and prompt into their final state first.
    CQZCommonShowDlg dlg(strText, iButtonMask, pParent, strOK, strCancel, QString(), bPlainText, iCheckState, strCheck);
    const QRect rect = globalCalcPopupRect(&dlg, pParent);
    // A null rectangle means no position was worked out; the dialog then keeps its default
    // placement.
    if (!rect.isNull()) {
        dlg.setGeometry(rect);
    }
    dlg.exec();
    if (pCheckState) {
        *pCheckState = dlg.GetCheckState();
    }
    return dlg.GetResult();
}

void CCameraShowOne::ShowSavedFileDialog(const QString& strHtmlMessage, const QString& strPath, bool bDontRemind) {
    // Two centred paragraphs: the message, and 10 px below it the folder that holds the file.
    const QString strParagraph =
        "<p align=\"center\" style=\"font-family:'微软雅黑';font-size:12pt;color:#303030;"
        "margin-top:%1px;margin-bottom:0px;\">%2</p>";
    // Each arg() call fills the lowest-numbered marker left, so the first value becomes the top
    // margin (0, then 10) and the second the paragraph's content. The folder is escaped here
    // because the dialog shows HTML; the message must arrive already escaped, as the callers do.
    const QString strHtml = strParagraph.arg(0).arg(strHtmlMessage) +
                            strParagraph.arg(10).arg(QFileInfo(strPath).absolutePath().toHtmlEscaped());
    int iCheckState = DEF_COMMONDLG_CHECK_UNCHECKED;
    const int iResult =
        RunDialog(this, strHtml, DEF_COMMONDLG_BUTTON_OK | DEF_COMMONDLG_BUTTON_CANCEL, tr("Opening folder"),
                  tr("Cancel"), false, bDontRemind ? DEF_COMMONDLG_CHECK_UNCHECKED : DEF_COMMONDLG_CHECK_HIDDEN,
                  bDontRemind ? tr("Don't remind me again") : QString(), &iCheckState);
    // The choice is stored whichever button closed the dialog, so ticking the box and pressing
    // Cancel also silences later snapshot messages.
    if (bDontRemind && iCheckState == DEF_COMMONDLG_CHECK_CHECKED) {
        globalWriteSetting(DEF_SETTING_KEY_SNAPSHOTSUCCESSNOTSHOWTIP, "1");
    }
    if (iResult == DEF_COMMONDLG_RESULT_OK) {
        globalShowFileInExplorer(strPath);
    }
}

// ---- snapshot ----

void CCameraShowOne::slot_btnClickSnapCamera() {
    // Without a picture there is nothing to save: nothing is asked and no file is touched.
    if (!m_pVideo->HasFrame()) {
        return;
    }
    const QDateTime pressed = Now();
    const QString strFolder = CLiveLocalSave::SaveFolder(this);
    // No folder means no snapshot, and the slot ends without a message.
    if (strFolder.isEmpty()) {
        return;
    }
    const QString strInFolder = CLiveLocalSave::PathInFolder(
        strFolder, CLiveLocalSave::FileName(m_stItem.m_stDeviceInfo.name, pressed, "Snapshot.jpg"));
    // An empty strInFolder skips the confirmation and leaves strPath empty. That case passes the
    // cancel check below, keeps bSaved false and ends in the failure dialog.
    const QString strPath =
        strInFolder.isEmpty() ? QString() : CLiveLocalSave::ConfirmTarget(this, strInFolder, "*.jpg");
    if (!strInFolder.isEmpty() && strPath.isEmpty()) {
        return;  // the save dialog was cancelled
    }
    bool bSaved = false;
    if (!strPath.isEmpty()) {
        // The frame is taken only now, after the dialogs, so the photo shows the picture at this
        // point while its name keeps the time of the click.
        const QImage image = globalCopySurfaceFrame(m_pVideo);
        if (image.isNull()) {
            return;  // the picture went away while the dialogs were open
        }
        // Written beside the target and renamed over it when complete: a failure keeps the old file.
        QSaveFile file(strPath);
        // The suffix of the confirmed path selects the image format: "a.jpg" gives "jpg". The &&
        // chain stops at the first failure, so commit() runs only after a complete write; without
        // it QSaveFile discards its temporary file.
        bSaved = file.open(QIODevice::WriteOnly) &&
                 image.save(&file, QFileInfo(strPath).suffix().toLatin1().constData()) && file.commit();
    }
    if (!bSaved) {
        RunDialog(this, tr("Taking photo failed"), DEF_COMMONDLG_BUTTON_OK, tr("OK"), QString(), true);
        return;
    }
    QString strNoTip;
    globalReadSetting(DEF_SETTING_KEY_SNAPSHOTSUCCESSNOTSHOWTIP, strNoTip);
    // Only the exact value "1" suppresses the message; an absent setting leaves the string empty
    // and the dialog appears.
    if (strNoTip != QLatin1String("1")) {
        ShowSavedFileDialog(tr("Your photo has been saved to").toHtmlEscaped(), strPath, true);
    }
}

// ---- local recording ----

void CCameraShowOne::slot_btnClickLocalRecord(bool checked) {
    // The button has already toggled when this runs: unchecked means the user ended a running
    // recording.
    if (!checked) {
        StopAndSaveLocalRecord();
        return;
    }
    const QDateTime pressed = Now();
    const QString strFolder = CLiveLocalSave::SaveFolder(this);
    const QString strInFolder =
        strFolder.isEmpty()
            ? QString()
            : CLiveLocalSave::PathInFolder(
                  strFolder, CLiveLocalSave::FileName(m_stItem.m_stDeviceInfo.name, pressed, "Record.mp4"));
    const QString strPath =
        strInFolder.isEmpty() ? QString() : CLiveLocalSave::ConfirmTarget(this, strInFolder, "*.mp4");
    // Nothing has started yet, so the button is unchecked again. Only a folder without a usable
    // path inside it is reported as a failure; a missing folder, a cancelled save dialog or absent
    // tile logic ends quietly.
    if (strPath.isEmpty() || !Logic()) {
        m_pLocalRecord->setChecked(false);
        if (!strFolder.isEmpty() && strInFolder.isEmpty()) {
            RunDialog(nullptr, tr("Video recording failed"), DEF_COMMONDLG_BUTTON_OK, tr("OK"), QString(), true);
        }
        return;
    }
    // Quality stays locked for the whole recording. Every way of ending it, whether save, cancel,
    // time limit or failure, sets the button again from the Play button's state.
    m_pResolution->setEnabled(false);
    Logic()->StartLocalRecord(strPath);
    if (!m_pLocalRecordTip) {
        m_pLocalRecordTip = new CUICameraShowLocalRecordTip(this);
        connect(m_pLocalRecordTip, &CUICameraShowLocalRecordTip::signal_btnClickCancel, this,
                &CCameraShowOne::slot_notifyLocalRecordCancel);
        connect(m_pLocalRecordTip, &CUICameraShowLocalRecordTip::signal_btnClickSave, this,
                &CCameraShowOne::slot_notifyLocalRecordSave);
        if (MayShowPopups()) {
            m_pLocalRecordTip->show();
        }
    }
    PlacePopups();
}

void CCameraShowOne::slot_notifyLocalRecordSave() {
    StopAndSaveLocalRecord();
}

void CCameraShowOne::EndLocalRecordControls() {
    if (m_pLocalRecordTip) {
        m_pLocalRecordTip->CloseDialog();
        // Cleared by hand because a QPointer becomes null only once its object is destroyed; this
        // way the prompt counts as closed at once and the next recording creates a new one.
        m_pLocalRecordTip = nullptr;
    }
    m_pResolution->setEnabled(m_pPlay->isEnabled());
    PlacePopups();
}

void CCameraShowOne::StopAndSaveLocalRecord() {
    m_pLocalRecord->setChecked(false);
    // Read before the stop, because the path belongs to the running recording:
    // ConfirmLeaveWhileRecording takes an empty one as "not recording".
    const QString strPath = Logic() ? Logic()->GetLocalRecordPath() : QString();
    EndLocalRecordControls();
    if (Logic() && Logic()->StopLocalRecord()) {
        ShowSavedFileDialog(tr("Your video has been saved to").toHtmlEscaped(), strPath, false);
    } else {
        RunDialog(nullptr, tr("Video recording failed"), DEF_COMMONDLG_BUTTON_OK, QString(), QString(), true);
    }
}

// Takes the recorded length so far. At 1799 seconds it only updates the prompt; from 1800 on it
// also stops the recording and reports the outcome.
void CCameraShowOne::OnLocalRecordTimeLimit(qint64 i64Seconds) {
    if (m_pLocalRecordTip) {
        m_pLocalRecordTip->SetRecordedSeconds(i64Seconds);
    }
    if (i64Seconds < kMaxLocalRecordSeconds) {
        return;
    }
    m_pLocalRecord->setChecked(false);
    const QString strPath = Logic() ? Logic()->GetLocalRecordPath() : QString();
    const bool bSaved = Logic() && Logic()->StopLocalRecord();
    EndLocalRecordControls();
    // A stop that did not complete the file is a failure, not a saved video.
    if (bSaved) {
        ShowSavedFileDialog(tr("The video reaches 30 minute maximum record time and has been saved to").toHtmlEscaped(),
                            strPath, false);
    } else {
        RunDialog(nullptr, tr("Video recording failed"), DEF_COMMONDLG_BUTTON_OK, QString(), QString(), true);
    }
}

// Drops the recording instead of saving it, so no saved-file dialog follows, just a tip lasting
// one second.
void CCameraShowOne::slot_notifyLocalRecordCancel() {
    if (Logic()) {
        Logic()->CancelLocalRecord();
    }
    m_pLocalRecord->setChecked(false);
    if (m_pLocalRecordTip) {
        m_pLocalRecordTip->CloseDialog();
        m_pLocalRecordTip = nullptr;
    }
    ShowCommonTip(tr("Recording cancelled"), kRecordCancelledTipMs);
    m_pResolution->setEnabled(m_pPlay->isEnabled());
}

void CCameraShowOne::OnLocalRecordFailed() {
    // The recorder stopped on its own: its file is incomplete and goes; the chosen file keeps what it held.
    m_pLocalRecord->setChecked(false);
    if (Logic()) {
        Logic()->CancelLocalRecord();
    }
    // The controls are reset before the modal dialog, so the view no longer looks like it is
    // recording while the message is open.
    EndLocalRecordControls();
    RunDialog(this, tr("Video recording failed"), DEF_COMMONDLG_BUTTON_OK, tr("OK"), QString(), true);
}

// Returns 1 when the view may be left and 0 when it must stay. Without a running recording it
// answers 1 and asks nothing.
int CCameraShowOne::ConfirmLeaveWhileRecording() {
    if (!Logic() || Logic()->GetLocalRecordPath().isEmpty()) {
        return 1;
    }
    const int iResult =
        RunDialog(this,
                  tr("You are recording a video. If you navigate away from this page, you will stop "
                     "recording and the video will be saved. Do you want to leave this page?"),
                  DEF_COMMONDLG_BUTTON_OK | DEF_COMMONDLG_BUTTON_CANCEL, tr("Leave"), tr("Cancel"), true);
    if (iResult != DEF_COMMONDLG_RESULT_OK) {
        return 0;  // the view stays and the recording goes on
    }
    // Returns after the result dialog is closed. Leaving is allowed even if saving failed, since
    // the user has been told by then.
    StopAndSaveLocalRecord();
    return 1;
}

// ---- pan-tilt pad ----

void CCameraShowOne::slot_btnTogglePTZDirection(bool abChecked) {
    if (!abChecked) {
        ClosePTZPad();
        CloseCommonTip();
        return;
    }
    if (!m_pPTZPad) {
        // The pad gets a pointer to the view's own m_stItem, not a copy made here.
        m_pPTZPad = new CUICameraPTZDirection(&m_stItem, this);
    }
    // Placed before it is shown, so the pad does not appear first in a wrong spot.
    PlacePopups();
    if (MayShowPopups()) {
        m_pPTZPad->show();
    }
}

void CCameraShowOne::ClosePTZPad() {
    if (m_pPTZPad) {
        // Closing hides the pad, which stops a held move; the pad deletes itself.
        m_pPTZPad->CloseDialog();
        // The pad may outlive this call until its deferred deletion; clearing the pointer makes
        // PTZPad() report it closed immediately and lets the next press build a fresh one.
        m_pPTZPad = nullptr;
    }
}
