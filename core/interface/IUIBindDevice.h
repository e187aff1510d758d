#pragma once
// The add-camera wizard as other components see it (registry id 6): the binding logic's results and the
// device list's commits.

#include <QImage>
#include <QString>

#include "QZInterface.h"

// Final results of a bind check.
#define DEF_BINDRESULT_SUCCESS 0
#define DEF_BINDRESULT_FAIL 1
#define DEF_BINDRESULT_UNKNOWN 2

class IUIBindDevice : public IQZInterface {
public:
    // bOk: a bind key was read; the image is its QR code (null when not bOk or when encoding failed).
    virtual void OnBindQRCodeResult(bool bOk, QImage imageQRCode) = 0;
    // The code on screen is too old (every 300 s while it is shown).
    virtual void OnBindQRCodeExpired() = 0;
    // iResult: DEF_BINDRESULT_*; strUid: the new camera with DEF_BINDRESULT_SUCCESS, otherwise empty.
    virtual void OnCheckBindResult(int iResult, QString strUid) = 0;
    // After every device-list commit: a camera the wizard has just bound gets its name field filled.
    virtual void OnDeviceListRefreshed() = 0;
    virtual void OnRenameDeviceResult(bool bOk) = 0;
};
