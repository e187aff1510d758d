// Fuzz entry of the ".dat" record files: the first byte picks one of the client's files, the rest becomes
// that file's whole content, and the file's own reader loads it. A file that cannot be read in full must
// be gone afterwards (never half taken); what was read must be saved again (through the owner's public
// changes) and read back.
#include <QDate>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <list>

#include "FuzzProcess.h"
#include "GlobalSetting.h"
#include "cache/ADSInfoCache.h"
#include "cache/CameraGroupCache.h"
#include "cache/CameraRAZInfoCache.h"
#include "cache/CloudStorageDownloadInfoFile.h"
#include "cache/CloudStorageTipBuyCache.h"
#include "cache/LastFramesCache.h"
#include "cache/LoginAccountFile.h"
#include "cache/PinCodeErrorCountCache.h"
#include "cache/VideoResolutionCache.h"
#include "session/QZUserInfoMgr.h"

namespace {

struct STRU_DAT_READER {
    std::function<QString()> path;
    std::function<bool()> load;
    // Saves what was loaded; empty when the file's owner saves only on its own changes.
    std::function<bool()> save;
};

qint64 UserId() {
    return CQZUserInfoMgr::GetInstance()->GetUserInfo().userid;
}

// Readers that answer whether they read the file; the others count as having read it when they kept it.
const std::vector<STRU_DAT_READER>& Readers() {
    static const QString kProbe = QStringLiteral("fuzz-probe");
    static const std::vector<STRU_DAT_READER> readers = {
        {[] { return globalGetCameraGroupsPath(UserId()); },
         [] {
             CCameraGroupCache::GetInstance()->ReloadForCurrentUser();
             return QFile::exists(globalGetCameraGroupsPath(UserId()));
         },
         // A group added and removed saves the others; reading them back gives as many.
         [] {
             CCameraGroupCache* pGroups = CCameraGroupCache::GetInstance();
             const int iCount = pGroups->GetCameraGroupCount();
             pGroups->RemoveCameraGroup(pGroups->AddCameraGroup(kProbe, 0, {{0, kProbe}}));
             pGroups->ReloadForCurrentUser();
             return pGroups->GetCameraGroupCount() == iCount;
         }},
        {globalGetAdsDataPath, [] { return CADSInfoCache::GetInstance()->Load(); },
         [] { return CADSInfoCache::GetInstance()->Save(); }},
        {globalGetCameraRazInfoPath, [] { return CCameraRAZInfoCache().Load(); }, {}},
        {[] { return globalGetLastFramesIndexPath(UserId()); },
         [] {
             CLastFramesCache::GetInstance()->SetUser(UserId());
             return QFile::exists(globalGetLastFramesIndexPath(UserId()));
         },
         {}},
        {[] { return globalGetCloudStorageLastTipBuyPath(UserId()); },
         [] { return CCloudStorageTipBuyCache::GetInstance()->Load(); },
         [] {
             CCloudStorageTipBuyCache::GetInstance()->SetLastTipDate(kProbe, QDate(2026, 1, 1));
             return true;
         }},
        {globalGetVideoResolutionPath, [] { return CVideoResolutionCache::GetInstance()->Load(); },
         [] {
             CVideoResolutionCache::GetInstance()->SetVideoResolution(kProbe, 1);
             return true;
         }},
        {globalGetPinCodeErrorCountPath, [] { return CPinCodeErrorCountCache::GetInstance()->Load(); },
         [] {
             CPinCodeErrorCountCache::GetInstance()->RemoveErrorCount(kProbe);
             return true;
         }},
        {[] { return globalGetCloudStorageDownloadInfoPath(UserId()); },
         [] {
             std::list<STRU_CLOUDSTORAGEDOWNLOAD_CACHE> items;
             return globalLoadCloudStorageDownloadInfo(items);
         },
         [] {
             std::list<STRU_CLOUDSTORAGEDOWNLOAD_CACHE> items;
             return globalLoadCloudStorageDownloadInfo(items) && globalSaveCloudStorageDownloadInfo(items);
         }},
        {[] { return globalGetAppDataDir() + QStringLiteral("login/Login.dat"); },
         [] {
             QString strAccount;
             return globalLoadLastLoginAccount(strAccount);
         },
         {}},
    };
    return readers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    globalFuzzSetUpProcess(false);
    const STRU_DAT_READER& reader = Readers()[data[0] % Readers().size()];
    const QString strPath = reader.path();
    QDir().mkpath(QFileInfo(strPath).absolutePath());
    {
        QFile file(strPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            abort();
        }
        file.write(reinterpret_cast<const char*>(data + 1), static_cast<qint64>(size - 1));
    }
    if (!reader.load()) {
        if (QFile::exists(strPath)) {
            abort();
        }
        return 0;
    }
    if (reader.save && (!reader.save() || !reader.load())) {
        abort();
    }
    return 0;
}
