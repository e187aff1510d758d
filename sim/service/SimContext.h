#pragma once
// What every route of the service reaches: the fixture state, the test controls and the client's
// configuration (the keys the client and the service share, e.g. "Keys/PasswordHashKey").

#include <QHash>
#include <QString>

#include "SimControl.h"
#include "SimState.h"

struct CSimContext {
    CSimState state;
    CSimControl control;
    QHash<QString, QString> mapConfig;  // "Section/Key" -> value of the configuration file
};
