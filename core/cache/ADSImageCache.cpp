/*
 * Holds by slot the adverts ready for showing and prompts the main window when one for the title
 * bar or the popup arrives. CADSInfoCache::SaveADSImage fills it; GetADSImageInfo hands out
 * copies.
 */
#include "ADSImageCache.h"

#include "MainThread.h"
#include "interface/IUIMain.h"

CADSImageCache* CADSImageCache::GetInstance() {
    QZ_ASSERT_MAIN_THREAD();
    static CADSImageCache* s_pInstance = new CADSImageCache();
    return s_pInstance;
}

bool CADSImageCache::GetADSImageInfo(int iSlot, STRU_QZLOGIC_ADS_IMAGE_INFO& info) const {
    const auto it = m_mapADSImageInfo.find(iSlot);
    if (it == m_mapADSImageInfo.end()) {
        return false;
    }
    info = it->second;
    return true;
}

void CADSImageCache::SetADSImageInfo(int iSlot, const STRU_QZLOGIC_ADS_IMAGE_INFO& info) {
    m_mapADSImageInfo.erase(iSlot);
    m_mapADSImageInfo.insert({iSlot, info});
    IUIMain* pMain = globalGetInterface<IUIMain>(DEF_QZ_INTERFACE_ID_UIMAIN);
    if (!pMain) {
        return;
    }
    // The advert's own slot field decides here, not the key. Neither call carries the advert, so
    // the entry must already be in the map.
    if (info.slot == 0) {
        pMain->ShowTitleAd();
    } else if (info.slot == 2) {
        pMain->ShowLoginAdDialog();
    }
}

void CADSImageCache::RemoveADSImageInfo(int iSlot) {
    m_mapADSImageInfo.erase(iSlot);
}

void CADSImageCache::Clear() {
    m_mapADSImageInfo.clear();
}
