#pragma once
// The alert-message logic as other components see it (registry id 3); the operations the frame uses.

#include <QDate>
#include <QtGlobal>

#include "QZInterface.h"

class ILogicAlertMsg : public IQZInterface {
public:
    virtual void SetUserId(qint64 i64UserId) = 0;
    // Starts the alert synchronisation for the given device counts (own server, partner server); a null
    // date means the usual range. Ignored while one runs.
    virtual void StartRefresh(int iOwnCount, int iPartnerCount, QDate date) = 0;
};
