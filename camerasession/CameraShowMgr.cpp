#include "CameraShowMgr.h"


CCameraShowMgr* CCameraShowMgr::GetInstance() {
    static CCameraShowMgr* s_pInstance = new CCameraShowMgr;
    return s_pInstance;
}

void CCameraShowMgr::Lock() {
    m_lock.lock();
}

void CCameraShowMgr::Unlock() {
    m_lock.unlock();
}

bool CCameraShowMgr::GetCameraShowItem(const QString& strDeviceID, STRU_CAMERASHOW_ITEM& item) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const auto it = m_mapItems.find(strDeviceID.toStdString());
    if (it == m_mapItems.end()) {
        return false;
    }
    item = it->second;
    return true;
}

bool CCameraShowMgr::GetCameraShowItemByPBaseID(const std::string& strPBaseID, STRU_CAMERASHOW_ITEM& item) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (const auto& entry : m_mapItems) {
        const STRU_PBASE_CAMERA_STATE* pState = entry.second.m_pPBaseCameraStateCur;
        if (pState && pState->m_strPBaseCameraID == strPBaseID) {
            item = entry.second;
            return true;
        }
    }
    return false;
}

void CCameraShowMgr::SetPBaseCameraID(STRU_PBASE_CAMERA_STATE* pState, const std::string& strPBaseID) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    pState->m_strPBaseCameraID = strPBaseID;
}

void CCameraShowMgr::InsertCameraShowItem(const STRU_CAMERASHOW_ITEM& item) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const QString strDeviceID = item.m_pPBaseCameraStateCur ? item.m_pPBaseCameraStateCur->m_strDeviceID
                                                            : item.m_stDeviceInfo.uid;
    m_mapItems[strDeviceID.toStdString()] = item;
}

void CCameraShowMgr::RemoveCameraShowItem(const QString& strDeviceID) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_mapItems.erase(strDeviceID.toStdString());
}
