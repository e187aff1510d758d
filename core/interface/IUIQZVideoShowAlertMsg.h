#pragma once
// The alert clip viewer as other components see it (registry id 16).

#include <QPixmap>
#include <QString>

#include "AlertMsgDefine.h"
#include "QZInterface.h"
#include "session/DeviceInfo.h"

class IUIQZVideoShowAlertMsg : public IQZInterface {
public:
    // Shows the alert of the camera; the picture is the list's thumbnail, null while it is not loaded.
    virtual void ShowAlertMsg(STRU_DEVICE_INFO device, QPixmap picture, const STRU_QZLOGIC_ALERTMSG_INFO& alert) = 0;
    // A copy of the shown alert (a default record when none is shown).
    virtual STRU_QZLOGIC_ALERTMSG_INFO GetCurrentAlertMsg() = 0;
    // The list's thumbnail of the shown alert arrived.
    virtual void SetThumbnail(QPixmap picture) = 0;
    // Closes the viewer's popups, stops its clip player and clears the picture.
    virtual void Reset() = 0;
    // Reset, then the surface's window goes.
    virtual void HideVideoWindow() = 0;
    // The result of a delete of the alert (deviceId, time, type) on its server.
    virtual void OnDeleteAlertMsgResult(bool bSuccess, QString strDeviceId, uint uiTime, int iType) = 0;
    // Shows the state of the clip or of the strip's selected picture again (the strip calls it when the
    // selection moved).
    virtual void OnDownloadAlertVideoResult() = 0;
    // Keyboard control of the clip viewer (play, pause, previous, next): a global key code and 1 pressed, 0 released.
    virtual void OnKeyPress(int iKey, int iAction) = 0;
    virtual void EnablePreviousNext(bool bEnable) = 0;
    virtual void SetFullScreen(bool bFullScreen) = 0;
};
