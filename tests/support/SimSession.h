#pragma once
// The session a good sign-in to the simulated service leaves: the client's API address points at the
// service and the session holds the fixture's first account with its key pair, so signed requests pass.

#include <QJsonArray>
#include <QJsonObject>

#include "RegionLanguageMgr.h"
#include "SimService.h"
#include "session/QZUserInfoMgr.h"

inline STRU_USER_INFO globalUseSimAccount(CSimService& sim) {
    g_strApiBaseUrl = sim.ApiBase();
    const QJsonObject account = sim.Section(QStringLiteral("accounts")).toArray().first().toObject();
    STRU_USER_INFO user;
    user.userid = account[QStringLiteral("userid")].toInteger();
    user.token = account[QStringLiteral("token")].toString().toStdWString();
    user.token_secret = account[QStringLiteral("token_secret")].toString().toStdWString();
    CQZUserInfoMgr::GetInstance()->SetUserInfo(user);
    return user;
}
