#pragma once
// The main frame (navigation panel and stacked pages) as other components see it (registry id 17).

#include <QString>

#include "QZInterface.h"

class QPixmap;

class IUIMainFrame : public IQZInterface {
public:
    virtual void SetUserPhoto(const QPixmap& photo) = 0;
    virtual void CloseFeedBackDlg() = 0;
    virtual void RefreshDeviceInfo() = 0;
    virtual void OnFeedBackResult(int iResult) = 0;
    virtual void OnDeviceRenamed(QString strDeviceId, QString strNewName) = 0;
    virtual void SetDownloadBadge(bool bNewDownloads) = 0;
    virtual void ShowCloudStorageDownloadDlg() = 0;
};
