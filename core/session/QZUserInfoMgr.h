#pragma once
// The signed-in session: the kind of account, the user record with the token pair that signs every
// request, the partner brand's and Facebook's tokens and profiles, and the account's devices.
// A passive store used on the main thread only; whoever changes it tells the interested pages.

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <map>
#include <string>

#include "DeviceInfo.h"

enum enum_account_type {
    enum_account_type_none = 0,      // signed out
    enum_account_type_quzen = 1,     // the service's own account
    enum_account_type_morrow = 2,    // partner-brand account
    enum_account_type_facebook = 3,  // Facebook account
};

struct STRU_USER_INFO {
    bool flag = false;
    std::wstring email;
    std::wstring account;
    std::wstring mobile;
    std::wstring name;
    std::wstring img;  // address of the user's photo
    qint64 userid = 0;
    std::wstring token;
    std::wstring token_secret;
};

// The partner brand's OAuth token.
struct STRU_WQ_OAUTH_TOKEN {
    std::wstring access_token;
    std::wstring token_type;
    std::wstring mac_algorithm;
    std::wstring mac_key;
    std::wstring expires_in;
    std::wstring scope;
};

struct STRU_QZLOGIC_WQ_USER_PROFILE {
    std::wstring nick;
    qint64 userId = 0;
    std::wstring taveloIcon;
    std::wstring taveloIcon_orig;
    std::wstring taveloIcon_75;
    std::wstring taveloIcon_90;
    std::wstring taveloIcon_120;
    std::wstring taveloIcon_320;
};

struct STRU_FACEBOOK_TOKEN {
    std::wstring access_token;
    std::wstring expires_in;
};

struct STRU_QZLOGIC_FACEBOOK_USER_PROFILE {
    std::wstring id;
    std::wstring name;
    std::wstring email;
    std::wstring picture;  // address of the user's large profile picture
};

typedef std::map<QString, STRU_DEVICE_INFO> typeDeviceInfoMap;

class CQZUserInfoMgr : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CQZUserInfoMgr)

public:
    static CQZUserInfoMgr* GetInstance();

    int GetAccountType() const;
    // Stores the kind and refreshes the title-bar photo; for a signed-in kind also fetches the user's
    // photo again. Nothing happens when the kind is unchanged. Signing out (kind none) ends the sign-in:
    // its generation goes up, then signal_SignInEnded is emitted.
    void SetAccountType(int iType);
    // Counts the sign-outs. A service reply asked for under an earlier generation belongs to a sign-in that
    // has ended (CLogicHttpBase drops it).
    quint64 GetSignInGeneration() const { return m_uiSignInGeneration; }
    // Shows the title-bar photo of the session's kind (the stored photo of a signed-in user, else the
    // built-in picture) on the main frame, when there is one. A main frame built after the kind was set
    // asks for it, so that it never shows an empty circle.
    void RefreshTitlePhoto();

    STRU_USER_INFO GetUserInfo() const;
    void SetUserInfo(const STRU_USER_INFO& info);
    STRU_WQ_OAUTH_TOKEN GetMWOAuthToken() const;
    void SetMWOAuthToken(const STRU_WQ_OAUTH_TOKEN& token);
    STRU_QZLOGIC_WQ_USER_PROFILE GetThirdPartyAuthInfo() const;
    void SetThirdPartyAuthInfo(const STRU_QZLOGIC_WQ_USER_PROFILE& profile);
    STRU_FACEBOOK_TOKEN GetFacebookToken() const;
    void SetFacebookToken(const STRU_FACEBOOK_TOKEN& token);
    STRU_QZLOGIC_FACEBOOK_USER_PROFILE GetFacebookUserInfo() const;
    void SetFacebookUserInfo(const STRU_QZLOGIC_FACEBOOK_USER_PROFILE& profile);

    // The current device map, iterated in place; a commit replaces its content, so the reference must
    // not be kept across a return to the event loop.
    const typeDeviceInfoMap& GetDeviceMap() const;
    bool GetCameraDeviceInfoByDeviceID(const QString& strUid, STRU_DEVICE_INFO* pInfo) const;
    bool IsDeviceExist(const QString& strUid) const;
    bool GetDeviceInfoByDID(const QString& strDid, STRU_DEVICE_INFO* pInfo) const;
    void GetDeviceMapByDID(typeDeviceInfoMap& mapByDid) const;
    void FindDevicesByName(const QString& strFilter, typeDeviceInfoMap& mapFound) const;
    void GetDeviceCount(int* pOwnCount, int* pPartnerCount) const;
    void GetOperableDeviceIDs(QStringList* pOwnIds, QStringList* pPartnerIds) const;
    bool HasDeviceWithAlertTypeFilter() const;
    void SetDeviceHasPinCode(const QString& strUid, bool bHasPinCode);
    // True for an unknown uid.
    bool GetDeviceHasPinCode(const QString& strUid) const;
    void SetDeviceP2PID(const QString& strUid, const QString& strP2PId);
    bool GetDeviceP2PID(const QString& strUid, QString* pP2PId) const;

    // Device-list refresh: clear the pending map, add each list as it arrives (the first list that
    // brought a uid keeps it), then commit once every list is in.
    void ClearPendingDeviceMap();
    void AddPendingDevices(const typeDeviceInfoMap& mapDevices);
    void CommitPendingDevices();
    void ClearDeviceMaps();

    // Always true; the default name of a camera of that own-server model.
    bool GetDefaultCameraName(int iModel, QString* pName);

signals:
    void signal_DevicesLiseChanged();
    // The sign-in has ended (a sign-out, also the one of an expired session). Every object that outlives a
    // sign-in drops here what it keeps for that sign-in's requests (requests in flight, busy flags, retry
    // counts, timers, queues): the replies of the ended sign-in are dropped unseen, so no reply will end it.
    // Emitted after the generation went up and before the signed-out pages are shown.
    void signal_SignInEnded();

private:
    CQZUserInfoMgr();

    int m_iAccountType = enum_account_type_none;
    quint64 m_uiSignInGeneration = 0;
    STRU_USER_INFO m_stUserInfo;
    STRU_WQ_OAUTH_TOKEN m_stMWOAuthToken;
    STRU_QZLOGIC_WQ_USER_PROFILE m_stThirdPartyAuthInfo;
    typeDeviceInfoMap m_mapPendingDevices;
    typeDeviceInfoMap m_mapDevices;
    STRU_FACEBOOK_TOKEN m_stFacebookToken;
    STRU_QZLOGIC_FACEBOOK_USER_PROFILE m_stFacebookUserInfo;
    QMap<int, QString> m_mapDefaultCameraNames;
};
