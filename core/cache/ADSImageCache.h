#pragma once
// The adverts that are ready to be shown, in memory only. Setting the title-bar or the sign-in popup
// advert tells the main window. GUI thread only.

#include <map>

#include "ADSInfoCache.h"

class CADSImageCache {
    Q_DISABLE_COPY_MOVE(CADSImageCache)
public:
    static CADSImageCache* GetInstance();

    CADSImageCache() = default;

    bool GetADSImageInfo(int iSlot, STRU_QZLOGIC_ADS_IMAGE_INFO& info) const;
    // Replaces the slot's entry, then asks the main window to show it: slot 0 in the title bar, slot 2 in
    // the popup after sign-in (slot 1 is shown when a video is paused).
    void SetADSImageInfo(int iSlot, const STRU_QZLOGIC_ADS_IMAGE_INFO& info);
    void RemoveADSImageInfo(int iSlot);
    void Clear();

private:
    std::map<int, STRU_QZLOGIC_ADS_IMAGE_INFO> m_mapADSImageInfo;
};
