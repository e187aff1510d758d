#pragma once
// The web-image cache as other components see it (registry id 24): pictures downloaded once by their
// address, answered later from files. Results arrive through the signal that ConnectResult connects:
// slot_WebImageDownloadResult(bool abSuccess, QString astrUrl, QImage aoImage).

#include <QString>

#include "QZInterface.h"

class QObject;

class ILogicWebImageCache : public IQZInterface {
public:
    // True, with the file's path, when the address is cached and its file exists.
    virtual bool GetCachedFile(QString strUrl, QString* pPath) = 0;
    virtual bool IsDownloading(QString strUrl) = 0;
    // Connects (bConnect) or disconnects the result signal to the receiver's method; strSlot is the
    // method's signature in Qt's encoded form (SLOT(...)).
    virtual void ConnectResult(QObject* pReceiver, QString strSlot, bool bConnect) = 0;
    virtual void Download(QString strUrl) = 0;
};
