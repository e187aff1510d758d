#pragma once
// The cloud watch page (registry id 18) and its thumbnail browser, as the thumbnail store sees them.

#include <QDate>
#include <QList>
#include <QString>

#include "CloudStorageTypes.h"
#include "QZInterface.h"

class IUIQZCloudStorageImagesShow : public IQZInterface {
public:
    // The end of a synchronisation the browser started (bFailed: it failed) for its wanted day.
    virtual void OnCloudImageUpdateResult(QString strDeviceId, QString strPinCode, bool bFailed, QDate day) = 0;
    // The thumbnails of a day, newest first.
    virtual void OnCloudImageListResult(QString strDeviceId, QDate day, typeCloudImageInfoDatabase listRows) = 0;
    // The days that have thumbnails, today first.
    virtual void OnCloudImageDateResult(QString strDeviceId, QList<QDate> listDays) = 0;
};

class IUIQZCloudStorageWatch : public IQZInterface {
public:
    // The open thumbnail browser, or null.
    virtual IUIQZCloudStorageImagesShow* GetImageBrowser() = 0;
};
