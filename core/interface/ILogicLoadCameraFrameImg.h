#pragma once
// The last-frame and thumbnail logic as other components see it (registry id 10); the operations the
// frame uses.

#include <QSet>
#include <QString>
#include <QtGlobal>

#include "QZInterface.h"

class ILogicLoadCameraFrameImg : public IQZInterface {
public:
    // Hands the signed-in user to the worker, which reloads that user's last-frame index.
    virtual void Reload(qint64 i64UserId) = 0;
    // The cameras of the account: the last-frame images of every other camera are deleted.
    virtual void UpdateLastFrames(QSet<QString> setUids) = 0;
};
