/*
 * Keeps the state of the signed-in user: account kind, profiles, tokens and the cameras of the
 * account. Camera lists are gathered in a pending map and replace the live map in one step, so
 * lookups do not see a half-loaded list. The lookups and the PIN and P2P id updates work on the
 * live map, which is keyed by uid. A change of account kind refreshes the title photo, and the end
 * of a sign-in is announced by a signal.
 */
#include "QZUserInfoMgr.h"

#include <QImage>
#include <QPixmap>

#include "GlobalHelper.h"
#include "GlobalSetting.h"
#include "MainThread.h"
#include "OwnFile.h"
#include "interface/ILogicLogin.h"
#include "interface/IUIMainFrame.h"

CQZUserInfoMgr::CQZUserInfoMgr() = default;

CQZUserInfoMgr* CQZUserInfoMgr::GetInstance() {
    QZ_ASSERT_MAIN_THREAD();
    // Created on first use and held by a plain pointer, so no destructor runs at program exit.
    static CQZUserInfoMgr* s_pInstance = new CQZUserInfoMgr();
    return s_pInstance;
}

int CQZUserInfoMgr::GetAccountType() const {
    return m_iAccountType;
}

// Reads the stored user info for the photo, so SetUserInfo has to come before the call that signs
// in. Signing out does not itself empty the user info, tokens or device maps.
void CQZUserInfoMgr::SetAccountType(int iType) {
    // Setting the same kind again does nothing: no signal, no photo refresh and no new photo
    // request.
    if (iType == m_iAccountType) {
        return;
    }
    m_iAccountType = iType;
    if (iType == enum_account_type_none) {
        // Raised before the signal, so directly connected slots already see the new generation and
        // the account kind none. A switch between two signed-in kinds does not raise it.
        ++m_uiSignInGeneration;
        emit signal_SignInEnded();
    }
    RefreshTitlePhoto();
    // The title shows the picture on disk or the default first; the photo is then requested only
    // if the profile has an address for it.
    if (iType != enum_account_type_none && !m_stUserInfo.img.empty()) {
        if (ILogicLogin* pLogin = globalGetInterface<ILogicLogin>(DEF_QZ_INTERFACE_ID_LOGICLOGIN)) {
            pLogin->SendHttpGetUserPhoto(QString::fromStdWString(m_stUserInfo.img), 0);
        }
    }
}

// Picks the user's saved picture, or the built-in one when nobody is signed in or no picture can
// be read, and hands it to the main frame. While no main frame is registered the result is
// dropped, not kept for later.
void CQZUserInfoMgr::RefreshTitlePhoto() {
    QPixmap photo;
    if (m_iAccountType != enum_account_type_none) {
        // The own-account photo folder is looked in for every account kind.
        const QString path = QStringLiteral("%1%2%3").arg(globalGetUserPhotoDir(QStringLiteral("qz")),
                                                          QString::number(m_stUserInfo.userid), QStringLiteral(".png"));
        const QImage image = globalReadOwnPicture(path);
        if (!image.isNull()) {
            photo = QPixmap::fromImage(image);
        }
    }
    if (photo.isNull()) {
        photo.load(QStringLiteral(":/QZClient/Resources/userphoto_52.png"));
    }
    photo = globalGetRoundPixmap(photo, 52);
    if (IUIMainFrame* pMainFrame = globalGetInterface<IUIMainFrame>(DEF_QZ_INTERFACE_ID_UIMAINFRAME)) {
        pMainFrame->SetUserPhoto(photo);
    }
}

STRU_USER_INFO CQZUserInfoMgr::GetUserInfo() const {
    return m_stUserInfo;
}

void CQZUserInfoMgr::SetUserInfo(const STRU_USER_INFO& info) {
    m_stUserInfo = info;
}

STRU_WQ_OAUTH_TOKEN CQZUserInfoMgr::GetMWOAuthToken() const {
    return m_stMWOAuthToken;
}

void CQZUserInfoMgr::SetMWOAuthToken(const STRU_WQ_OAUTH_TOKEN& token) {
    m_stMWOAuthToken = token;
}

STRU_QZLOGIC_WQ_USER_PROFILE CQZUserInfoMgr::GetThirdPartyAuthInfo() const {
    return m_stThirdPartyAuthInfo;
}

void CQZUserInfoMgr::SetThirdPartyAuthInfo(const STRU_QZLOGIC_WQ_USER_PROFILE& profile) {
    m_stThirdPartyAuthInfo = profile;
}

STRU_FACEBOOK_TOKEN CQZUserInfoMgr::GetFacebookToken() const {
    return m_stFacebookToken;
}

void CQZUserInfoMgr::SetFacebookToken(const STRU_FACEBOOK_TOKEN& token) {
    m_stFacebookToken = token;
}

STRU_QZLOGIC_FACEBOOK_USER_PROFILE CQZUserInfoMgr::GetFacebookUserInfo() const {
    return m_stFacebookUserInfo;
}

void CQZUserInfoMgr::SetFacebookUserInfo(const STRU_QZLOGIC_FACEBOOK_USER_PROFILE& profile) {
    m_stFacebookUserInfo = profile;
}

// Returns the live map itself, not a copy: references and iterators into it do not survive
// CommitPendingDevices or ClearDeviceMaps.
const typeDeviceInfoMap& CQZUserInfoMgr::GetDeviceMap() const {
    return m_mapDevices;
}

// pInfo may be null for a mere existence test; it is left unchanged when the uid is unknown.
bool CQZUserInfoMgr::GetCameraDeviceInfoByDeviceID(const QString& strUid, STRU_DEVICE_INFO* pInfo) const {
    const auto it = m_mapDevices.find(strUid);
    if (it == m_mapDevices.end()) {
        return false;
    }
    if (pInfo) {
        *pInfo = it->second;
    }
    return true;
}

bool CQZUserInfoMgr::IsDeviceExist(const QString& strUid) const {
    return m_mapDevices.count(strUid) != 0;
}

// The map is keyed by uid, so a did needs a scan; if several devices share it, the first in map
// order is returned.
bool CQZUserInfoMgr::GetDeviceInfoByDID(const QString& strDid, STRU_DEVICE_INFO* pInfo) const {
    for (const auto& entry : m_mapDevices) {
        if (entry.second.did == strDid) {
            if (pInfo) {
                *pInfo = entry.second;
            }
            return true;
        }
    }
    return false;
}

void CQZUserInfoMgr::GetDeviceMapByDID(typeDeviceInfoMap& mapByDid) const {
    // Inserting does not replace: of two devices sharing a did, the one with the smaller uid stays.
    for (const auto& entry : m_mapDevices) {
        mapByDid.insert({entry.second.did, entry.second});
    }
}

// Matches any part of the name without regard to case, so "CAM" finds "Front cam"; an empty filter
// takes every device. Results are added to whatever mapFound already holds.
void CQZUserInfoMgr::FindDevicesByName(const QString& strFilter, typeDeviceInfoMap& mapFound) const {
    for (const auto& entry : m_mapDevices) {
        if (strFilter.isEmpty() || entry.second.name.indexOf(strFilter, 0, Qt::CaseInsensitive) >= 0) {
            mapFound.insert(entry);
        }
    }
}

// Either pointer may be null. A device of any other source is in neither count.
void CQZUserInfoMgr::GetDeviceCount(int* pOwnCount, int* pPartnerCount) const {
    int own = 0;
    int partner = 0;
    for (const auto& entry : m_mapDevices) {
        if (entry.second.source == enum_device_type_Quzen) {
            ++own;
        } else if (entry.second.source == enum_device_type_Morrow) {
            ++partner;
        }
    }
    if (pOwnCount) {
        *pOwnCount = own;
    }
    if (pPartnerCount) {
        *pPartnerCount = partner;
    }
}

// Appends to the lists without clearing them, and gives dids rather than uids. Shared cameras
// without the operate right are left out; a null list skips that source.
void CQZUserInfoMgr::GetOperableDeviceIDs(QStringList* pOwnIds, QStringList* pPartnerIds) const {
    for (const auto& entry : m_mapDevices) {
        const STRU_DEVICE_INFO& device = entry.second;
        if (!device.CanOperate()) {
            continue;
        }
        if (device.source == enum_device_type_Quzen && pOwnIds) {
            pOwnIds->append(device.did);
        } else if (device.source == enum_device_type_Morrow && pPartnerIds) {
            pPartnerIds->append(device.did);
        }
    }
}

bool CQZUserInfoMgr::HasDeviceWithAlertTypeFilter() const {
    for (const auto& entry : m_mapDevices) {
        // One camera must meet both conditions: a shared model "12" without the operate right does
        // not count.
        if (entry.second.SupportAlertTypeFilter() && entry.second.CanOperate()) {
            return true;
        }
    }
    return false;
}

void CQZUserInfoMgr::SetDeviceHasPinCode(const QString& strUid, bool bHasPinCode) {
    const auto it = m_mapDevices.find(strUid);
    // An unknown uid is ignored, not added. Only the live map changes, so the next commit replaces
    // this flag with the value from the new list.
    if (it != m_mapDevices.end()) {
        it->second.hasPincode = bHasPinCode;
    }
}

bool CQZUserInfoMgr::GetDeviceHasPinCode(const QString& strUid) const {
    const auto it = m_mapDevices.find(strUid);
    // An unknown device is reported as having a PIN code.
    return it == m_mapDevices.end() ? true : it->second.hasPincode;
}

void CQZUserInfoMgr::SetDeviceP2PID(const QString& strUid, const QString& strP2PId) {
    const auto it = m_mapDevices.find(strUid);
    if (it != m_mapDevices.end()) {
        it->second.p2pId = strP2PId;
    }
}

bool CQZUserInfoMgr::GetDeviceP2PID(const QString& strUid, QString* pP2PId) const {
    const auto it = m_mapDevices.find(strUid);
    // An id not fetched yet is still empty and gives false, the same answer as for an unknown
    // device.
    if (it == m_mapDevices.end() || it->second.p2pId.isEmpty()) {
        return false;
    }
    if (pP2PId) {
        *pP2PId = it->second.p2pId;
    }
    return true;
}

// Starts a new round of loading: clear, add each list as it arrives, then commit.
void CQZUserInfoMgr::ClearPendingDeviceMap() {
    m_mapPendingDevices.clear();
}

void CQZUserInfoMgr::AddPendingDevices(const typeDeviceInfoMap& mapDevices) {
    // insert keeps an entry already present: the first list that brought a uid wins.
    m_mapPendingDevices.insert(mapDevices.begin(), mapDevices.end());
}

void CQZUserInfoMgr::CommitPendingDevices() {
    // Replaces the whole map: a device absent from the pending lists disappears, and committing
    // with nothing pending leaves no devices. P2P ids set on the old entries go with them.
    m_mapDevices = m_mapPendingDevices;
    m_mapPendingDevices.clear();
}

void CQZUserInfoMgr::ClearDeviceMaps() {
    m_mapDevices.clear();
    m_mapPendingDevices.clear();
}

bool CQZUserInfoMgr::GetDefaultCameraName(int iModel, QString* pName) {
    // The table is filled on the first call and keyed by hardware class, not by model code.
    if (m_mapDefaultCameraNames.isEmpty()) {
        for (int hardwareClass : {0, 1, 2, 6, 3, 4, 7, 8, 9, 10, 13}) {
            m_mapDefaultCameraNames.insert(hardwareClass, QStringLiteral("Orbo Camera"));
        }
        m_mapDefaultCameraNames.insert(11, QStringLiteral("Nimbo Camera"));
    }
    // Model 18 has class 12, which is not in the table, and so gets the fallback name; an unknown
    // model has class 0 and gets the name listed for that class. The result is true in every case.
    if (pName) {
        *pName = m_mapDefaultCameraNames.value(globalGetDeviceHardwareClass(iModel), QStringLiteral("Nimbo Camera"));
    }
    return true;
}
