#pragma once
// The cloud playback logic as other components see it (registry id 19); the operations the frame uses.

#include <QString>

#include "QZInterface.h"

class ILogicCameraShowCloudStorage : public IQZInterface {
public:
    // Ends the playback of the current camera.
    // Keyboard control of cloud playback: a global key code, pressed or released.
    virtual void OnKeyEvent(int iKey, bool bPressed) = 0;
    virtual void ClearDevice() = 0;
    // The verdict of a PIN check; acted on only for the camera being played back.
    virtual void OnPinCodeCheckResult(QString strUid, bool bRequestOk, bool bPinOk, int iCode) = 0;
    // The camera's firmware version (iCode >= 0), or why it could not be asked (a negative code); acted on
    // only for the camera being played back.
    virtual void ShowRenewTip(QString strDeviceID, int iCode, QString strVersion) = 0;
};
