#pragma once
// The sign-in logic as other components see it (registry id 1).

#include <QString>

#include "QZInterface.h"

class ILogicLogin : public IQZInterface {
public:
    virtual void SendHttpQZLoginRequest(QString strAccount, QString strPassword) = 0;
    virtual void SendHttpMorrowUserProfile() = 0;
    virtual void SendHttpFaceBookGetUserInfo() = 0;
    // Downloads the signed-in user's photo; form 0 takes the address as already percent-encoded.
    virtual void SendHttpGetUserPhoto(QString strUrl, int iForm) = 0;
    virtual void CancelLogin() = 0;
    virtual void SendHttpGetQRCodeToken() = 0;
    virtual void SendHttpCheckQRCodeToken(QString strToken) = 0;
};
