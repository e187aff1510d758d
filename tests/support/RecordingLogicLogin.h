/*
 * Each override only adds one line to a single list and returns, sending no request and reporting
 * no result, so a test reads both what was asked and in which order.
 */
#pragma once
// A recording stand-in for the sign-in logic (registry id 1): every call is appended to a log as
// "Operation(arguments)".

#include <QString>
#include <QStringList>

#include "interface/ILogicLogin.h"

class CRecordingLogicLogin : public ILogicLogin {
public:
    // Oldest call first. Nothing in this class empties it, so calls from earlier steps stay in
    // front of later ones until the test clears it.
    QStringList m_listCalls;
    void SendHttpQZLoginRequest(QString strAccount, QString strPassword) override {
        // Both values go in with one arg call, so a percent sequence inside the account is not
        // filled in again: account "a%2" with password "b" is logged as "Login(a%2,b)".
        m_listCalls.append(QStringLiteral("Login(%1,%2)").arg(strAccount, strPassword));
    }
    void SendHttpMorrowUserProfile() override { m_listCalls.append(QStringLiteral("MorrowUserProfile()")); }
    void SendHttpFaceBookGetUserInfo() override { m_listCalls.append(QStringLiteral("FaceBookGetUserInfo()")); }
    void SendHttpGetUserPhoto(QString strUrl, int iForm) override {
        m_listCalls.append(QStringLiteral("GetUserPhoto(%1,%2)").arg(strUrl).arg(iForm));
    }
    void CancelLogin() override { m_listCalls.append(QStringLiteral("CancelLogin()")); }
    void SendHttpGetQRCodeToken() override { m_listCalls.append(QStringLiteral("GetQRCodeToken()")); }
    void SendHttpCheckQRCodeToken(QString strToken) override {
        m_listCalls.append(QStringLiteral("CheckQRCodeToken(%1)").arg(strToken));
    }
};
