/*
 * Keeps one advert record per slot in step with its image file and with "ADS.dat". A new advert
 * passes through SetADSInfo, which clears the slot's old record and image, then SaveADSImage,
 * which writes the image, saves the records and hands the advert on to CADSImageCache. At the next
 * start Load reads the records back and RemoveInvalid drops those whose image or dates no longer
 * hold. Validity is judged in globalIsADSInfoValid, which may itself delete an image file, so
 * asking is not free of side effects.
 */
#include "ADSInfoCache.h"

#include <QDateTime>
#include <QFile>
#include <QImage>

#include "ADSImageCache.h"
#include "CachePaths.h"
#include "DatFile.h"
#include "GlobalSetting.h"
#include "MainThread.h"
#include "SafeFileName.h"
#include "SaveFile.h"

namespace {

const char* const kDateTimeFormat = "yyyy-MM-dd hh:mm:ss";

// Deletes a stored advert image; only files inside the advert image folder are touched.
void RemoveImageFile(const QString& strPath) {
    // The path can come from "ADS.dat", where a damaged record could name a file elsewhere on the
    // disk.
    if (globalIsPathInsideDir(strPath, globalGetAdsImagesDir())) {
        QFile::remove(strPath);
    }
}

// Apart from "gif", the bytes are decoded and encoded again in the format of the suffix, so the
// content matches the file name even when the service sent another format. Bytes that do not
// decode count as a failure.
bool WriteImageFile(const QString& strPath, const QString& strSuffix, const QByteArray& bytes) {
    CSaveFile file(strPath);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    bool ok = false;
    if (strSuffix == QLatin1String("gif")) {
        // Animated images keep their frames: the bytes are stored as they came.
        ok = file.write(bytes) == bytes.size();
    } else {
        QImage image;
        ok = image.loadFromData(bytes) && image.save(&file, strSuffix.toLower().toLatin1().constData());
    }
    if (!ok) {
        file.CancelWriting();
        return false;
    }
    return file.Commit();
}

}  // namespace

bool STRU_QZLOGIC_ADS_INFO::operator==(const STRU_QZLOGIC_ADS_INFO& other) const {
    return id == other.id && slot == other.slot && imgUrl == other.imgUrl && adsUrl == other.adsUrl &&
           startDate == other.startDate && expireDate == other.expireDate;
}

bool globalIsValidADSPosition(int iPosition) {
    return iPosition == 2 || iPosition == 3 || iPosition == 5;
}

int globalADSPositionToSlot(int iPosition) {
    // Position 2 shares the default with unknown values: 7 would also give slot 0. Check with
    // globalIsValidADSPosition first.
    switch (iPosition) {
    case 3:
        return 1;
    case 5:
        return 2;
    default:
        return 0;
    }
}

bool globalIsTimeInRange(const QString& strStart, const QString& strEnd, qint64 i64NowMs) {
    const QDateTime start = QDateTime::fromString(strStart, QLatin1String(kDateTimeFormat));
    const QDateTime end = QDateTime::fromString(strEnd, QLatin1String(kDateTimeFormat));
    if (!start.isValid() || !end.isValid()) {
        return false;
    }
    // The texts carry whole seconds, so an end of 23:59:59 means its first millisecond; half a
    // second later the advert is out of range.
    return start.toMSecsSinceEpoch() <= i64NowMs && i64NowMs <= end.toMSecsSinceEpoch();
}

bool globalIsNowInTimeRange(const QString& strStart, const QString& strEnd) {
    return globalIsTimeInRange(strStart, strEnd, QDateTime::currentMSecsSinceEpoch());
}

QString globalGetADSImageSuffix(const QString& strImgUrl) {
    static const QStringList allowed = {"png", "jpg", "jpeg", "gif", "bmp", "webp"};
    const QString suffix = globalGetPathSuffix(strImgUrl);
    // The case is kept: "JPG" stays "JPG". globalIsADSInfoValid compares suffixes exactly, which
    // works because the stored name was built from this same result.
    return allowed.contains(suffix.toLower()) ? suffix : QStringLiteral("png");
}

bool globalIsADSInfoValid(const STRU_QZLOGIC_ADS_INFO& info) {
    if (info.localImagePath.isEmpty() || !QFile::exists(info.localImagePath)) {
        return false;
    }
    if (globalGetPathSuffix(info.localImagePath) != globalGetADSImageSuffix(info.imgUrl) ||
        !globalIsNowInTimeRange(info.startDate, info.expireDate)) {
        // Only the file goes here; the record is left to the caller. RemoveInvalid erases it,
        // GetValidADSInfo does not.
        RemoveImageFile(info.localImagePath);
        return false;
    }
    return true;
}

CADSInfoCache* CADSInfoCache::GetInstance() {
    QZ_ASSERT_MAIN_THREAD();
    // The initializer runs once, so the records are loaded before the first caller receives the
    // pointer. A failed load leaves an empty cache.
    static CADSInfoCache* s_pInstance = [] {
        CADSInfoCache* pCache = new CADSInfoCache();
        pCache->Load();
        return pCache;
    }();
    return s_pInstance;
}

bool CADSInfoCache::GetValidADSInfo(int iSlot, STRU_QZLOGIC_ADS_INFO& info) {
    const auto it = m_mapADSInfo.find(iSlot);
    if (it == m_mapADSInfo.end() || !globalIsADSInfoValid(it->second)) {
        return false;
    }
    info = it->second;
    return true;
}

// The slot must be present, since the iterator is used without a check. The file goes first
// because its path is in the record. Saving is left to the caller.
void CADSInfoCache::EraseSlot(int iSlot) {
    const auto it = m_mapADSInfo.find(iSlot);
    RemoveImageFile(it->second.localImagePath);
    m_mapADSInfo.erase(it);
}

void CADSInfoCache::SetADSInfo(int iSlot, const STRU_QZLOGIC_ADS_INFO& info) {
    // insert() would keep an existing entry, so the old one has to go first. Saving at once keeps
    // "ADS.dat" from listing an advert whose image was just deleted.
    if (m_mapADSInfo.count(iSlot) != 0) {
        EraseSlot(iSlot);
        Save();
    }
    m_mapADSInfo.insert({iSlot, info});
}

void CADSInfoCache::RemoveADSInfo(int iSlot) {
    if (m_mapADSInfo.count(iSlot) == 0) {
        return;
    }
    EraseSlot(iSlot);
    Save();
}

void CADSInfoCache::SaveADSImage(int iSlot, const QByteArray& bytes) {
    const auto it = m_mapADSInfo.find(iSlot);
    if (it == m_mapADSInfo.end()) {
        return;
    }
    // A reference, so the path set below lands in the map and is written by Save().
    STRU_QZLOGIC_ADS_INFO& info = it->second;
    const QString suffix = globalGetADSImageSuffix(info.imgUrl);
    // For slot 2 and suffix "png" the name is "2.png". No separator is added, so the folder text
    // has to end with one.
    info.localImagePath = QStringLiteral("%1%2.%3").arg(globalGetAdsImagesDir(), QString::number(iSlot), suffix);
    QByteArray kept;
    if (!WriteImageFile(info.localImagePath, suffix, bytes)) {
        // With an empty path the saved record fails the validity test at the next load and is
        // dropped; for this run the bytes travel in memory instead.
        info.localImagePath.clear();
        kept = bytes;
    }
    Save();

    STRU_QZLOGIC_ADS_IMAGE_INFO ready;
    static_cast<STRU_QZLOGIC_ADS_INFO&>(ready) = info;
    ready.imageData = kept;
    CADSImageCache::GetInstance()->SetADSImageInfo(iSlot, ready);
}

void CADSInfoCache::RemoveInvalid() {
    bool erased = false;
    for (auto it = m_mapADSInfo.begin(); it != m_mapADSInfo.end();) {
        if (globalIsADSInfoValid(it->second)) {
            ++it;
        } else {
            // EraseSlot is not needed: the validity test has already deleted an outdated file, and
            // otherwise there was none to delete.
            it = m_mapADSInfo.erase(it);
            erased = true;
        }
    }
    if (!erased) {
        return;
    }
    if (m_mapADSInfo.empty()) {
        QFile::remove(globalGetAdsDataPath());
    } else {
        Save();
    }
}

bool CADSInfoCache::Save() {
    // The fields have no tags in the file, so their order must match the reads in Load().
    return globalSaveDatRecords(globalGetAdsDataPath(), 0, m_mapADSInfo, [](QIODevice& device, const auto& entry) {
        const STRU_QZLOGIC_ADS_INFO& info = entry.second;
        return globalWriteDatInt64(device, info.id) && globalWriteDatInt32(device, info.slot) &&
               globalWriteDatString(device, info.imgUrl) && globalWriteDatString(device, info.adsUrl) &&
               globalWriteDatString(device, info.startDate) && globalWriteDatString(device, info.expireDate) &&
               globalWriteDatString(device, info.localImagePath);
    });
}

bool CADSInfoCache::Load() {
    const bool ok = globalLoadDatFile(globalGetAdsDataPath(), 0, [this](QIODevice& device, qint32 iCount) {
        for (qint32 i = 0; i < iCount; ++i) {
            STRU_QZLOGIC_ADS_INFO info;
            // The unsigned comparison also rejects negative slots: -1 becomes 4294967295, which is
            // above 2. One bad record fails the whole load.
            if (!globalReadDatInt64(device, info.id) || !globalReadDatInt32(device, info.slot) ||
                quint32(info.slot) > 2 || !globalReadDatString(device, info.imgUrl) ||
                !globalReadDatString(device, info.adsUrl) || !globalReadDatString(device, info.startDate) ||
                !globalReadDatString(device, info.expireDate) || !globalReadDatString(device, info.localImagePath)) {
                return false;
            }
            m_mapADSInfo.insert({info.slot, info});
        }
        return true;
    });
    if (!ok) {
        // Records read before the failure are already in the map and must not stay as a partial
        // set.
        m_mapADSInfo.clear();
        return false;
    }
    RemoveInvalid();
    return true;
}
