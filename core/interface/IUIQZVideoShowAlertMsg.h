#pragma once
// The alert clip page as other components see it (registry id 16); the operations the frame and the
// alert controller use.

#include <QString>

#include "QZInterface.h"

class IUIQZVideoShowAlertMsg : public IQZInterface {
public:
    // The result of a delete of the alert (deviceId, time, type) on its server.
    virtual void OnDeleteAlertMsgResult(bool bSuccess, QString strDeviceId, uint uiTime, int iType) = 0;
    // Closes the viewer's popups, stops its clip player and clears the picture.
    // Keyboard control of the clip viewer (play, pause, previous, next): a global key code and 1 pressed, 0 released.
    virtual void OnKeyPress(int iKey, int iAction) = 0;
    virtual void Reset() = 0;
};
