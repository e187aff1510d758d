/*
 * Converts the list of cloud-clip downloads to and from the signed-in user's file, and defines how
 * a download is identified and ordered. Nothing is held here between calls: the caller owns the
 * list, and the path is taken from the current user each time, so list and user must belong
 * together.
 */
#include "CloudStorageDownloadInfoFile.h"

#include "DatFile.h"
#include "GlobalSetting.h"
#include "session/QZUserInfoMgr.h"

namespace {

QString DownloadInfoPath() {
    return globalGetCloudStorageDownloadInfoPath(CQZUserInfoMgr::GetInstance()->GetUserInfo().userid);
}

}  // namespace

bool STRU_CLOUDSTORAGEDOWNLOAD_KEY::operator==(const STRU_CLOUDSTORAGEDOWNLOAD_KEY& other) const {
    return strDeviceID == other.strDeviceID && uiStartTime == other.uiStartTime && uiEndTime == other.uiEndTime;
}

bool STRU_CLOUDSTORAGEDOWNLOAD_KEY::operator<(const STRU_CLOUDSTORAGEDOWNLOAD_KEY& other) const {
    // Compares camera, then start, then end, consistent with operator==: equal keys are not less
    // either way. For one camera, 100 to 200 sorts before 100 to 300.
    if (strDeviceID != other.strDeviceID) {
        return strDeviceID < other.strDeviceID;
    }
    if (uiStartTime != other.uiStartTime) {
        return uiStartTime < other.uiStartTime;
    }
    return uiEndTime < other.uiEndTime;
}

bool globalSaveCloudStorageDownloadInfo(const std::list<STRU_CLOUDSTORAGEDOWNLOAD_CACHE>& listItems) {
    return globalSaveDatRecords(
        DownloadInfoPath(), 0, listItems,
        [](QIODevice& device, const STRU_CLOUDSTORAGEDOWNLOAD_CACHE& item) {
            // Only the written value changes; the item in the caller's list goes on as
            // downloading.
            const int state = item.iState == enum_cloudstoragedownload_state_downloading
                                  ? int(enum_cloudstoragedownload_state_waiting)
                                  : item.iState;
            // Load reads the fields in this same order. The times pass through a signed type and
            // are cast back there: 4000000000 is stored as -294967296 and returns as 4000000000.
            return globalWriteDatEncryptedString(device, item.strDeviceId) &&
                   globalWriteDatInt32(device, qint32(item.uiStartTime)) &&
                   globalWriteDatInt32(device, qint32(item.uiEndTime)) && globalWriteDatInt32(device, state) &&
                   globalWriteDatEncryptedString(device, item.strPinCode) &&
                   globalWriteDatEncryptedString(device, item.strSavePath) &&
                   globalWriteDatInt32(device, item.iVideoSeconds);
        },
        enum_dat_file_mode_secret);
}

bool globalLoadCloudStorageDownloadInfo(std::list<STRU_CLOUDSTORAGEDOWNLOAD_CACHE>& listItems) {
    // Marks a failure inside an item, as opposed to a load that fails outside the item loop and
    // leaves the list alone.
    bool itemFailed = false;
    const bool ok = globalLoadDatFile(DownloadInfoPath(), 0, [&](QIODevice& device, qint32 iCount) {
        for (qint32 i = 0; i < iCount; ++i) {
            STRU_CLOUDSTORAGEDOWNLOAD_CACHE item;
            qint32 startTime = 0;
            qint32 endTime = 0;
            if (!globalReadDatEncryptedString(device, item.strDeviceId) || !globalReadDatInt32(device, startTime) ||
                !globalReadDatInt32(device, endTime) || !globalReadDatInt32(device, item.iState) ||
                !globalReadDatEncryptedString(device, item.strPinCode) ||
                !globalReadDatEncryptedString(device, item.strSavePath) ||
                !globalReadDatInt32(device, item.iVideoSeconds)) {
                itemFailed = true;
                return false;
            }
            item.uiStartTime = uint(startTime);
            item.uiEndTime = uint(endTime);
            listItems.push_back(item);
        }
        return true;
    });
    if (itemFailed) {
        // Removes the items appended before the failure, along with whatever the list held before
        // the call.
        listItems.clear();
    }
    return ok;
}
