#pragma once
// The requests that follow a successful sign-in besides the sign-in itself: the application
// configuration (the peak-time video-quality policy), the advert list with the advert images, and the
// user's photo. The sign-in logic calls SendHttpGetV5AppConfig and SendHttpGetADSInfo once a sign-in has
// succeeded, and forwards ILogicLogin::SendHttpGetUserPhoto here. The main window owns the object and
// registers it for its lifetime; the accessor answers null otherwise.

#include <QString>

class ILogicAppConfig {
public:
    virtual ~ILogicAppConfig() = default;
    virtual void SendHttpGetV5AppConfig() = 0;
    virtual void SendHttpGetADSInfo() = 0;
    // Every caller passes iForm 0: the address is taken as already percent-encoded.
    virtual void SendHttpGetUserPhoto(QString strUrl, int iForm) = 0;
};

ILogicAppConfig* globalGetLogicAppConfig();
void globalSetLogicAppConfig(ILogicAppConfig* pLogic);
