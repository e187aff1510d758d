#pragma once
// The adverts of the service: up to three, one per slot (0 title bar, 1 paused video, 2 popup after
// sign-in), kept in "ADS.dat" with each advert's downloaded image stored as a file in the advert image
// folder, so that an unchanged advert is shown at the next start without downloading its image again.
// GUI thread only.

#include <QByteArray>
#include <QString>

#include <map>

struct STRU_QZLOGIC_ADS_INFO {
    qint64 id = 0;
    qint32 slot = 0;
    QString imgUrl;
    QString adsUrl;
    QString startDate;       // "yyyy-MM-dd hh:mm:ss", local time
    QString expireDate;      // same format
    QString localImagePath;  // the stored image file; empty while none is stored

    // localImagePath takes no part: a record from the service equals the stored one of the same advert.
    bool operator==(const STRU_QZLOGIC_ADS_INFO& other) const;
    bool operator!=(const STRU_QZLOGIC_ADS_INFO& other) const { return !(*this == other); }
};

// An advert ready to be shown; imageData holds the image bytes when they could not be stored as a file.
struct STRU_QZLOGIC_ADS_IMAGE_INFO : STRU_QZLOGIC_ADS_INFO {
    QByteArray imageData;
};

// The service positions 2, 3 and 5 are shown; they fill slots 0, 1 and 2.
bool globalIsValidADSPosition(int iPosition);
int globalADSPositionToSlot(int iPosition);

// True when the current time lies between the two "yyyy-MM-dd hh:mm:ss" local times, both inclusive;
// false when either text does not parse.
bool globalIsNowInTimeRange(const QString& strStart, const QString& strEnd);
// The same test for a given moment (milliseconds since 1970-01-01 UTC).
bool globalIsTimeInRange(const QString& strStart, const QString& strEnd, qint64 i64NowMs);

// The file-name suffix an advert image is stored under: the suffix of the image address when it is one
// of png, jpg, jpeg, gif, bmp and webp (compared without regard to case), otherwise "png".
QString globalGetADSImageSuffix(const QString& strImgUrl);

// True when the stored image file exists, has the suffix the image address calls for, and the advert is
// current. A stored file that fails the last two tests is deleted.
bool globalIsADSInfoValid(const STRU_QZLOGIC_ADS_INFO& info);

class CADSInfoCache {
    Q_DISABLE_COPY_MOVE(CADSInfoCache)
public:
    // The process-wide cache, loaded from "ADS.dat" on the first call.
    static CADSInfoCache* GetInstance();

    CADSInfoCache() = default;

    // The slot's advert when it is still valid. A rejected advert stays in the cache.
    bool GetValidADSInfo(int iSlot, STRU_QZLOGIC_ADS_INFO& info);
    // Replaces the slot's advert; the new record is saved once its image is stored (SaveADSImage).
    void SetADSInfo(int iSlot, const STRU_QZLOGIC_ADS_INFO& info);
    void RemoveADSInfo(int iSlot);
    // Stores the downloaded image of the slot's advert, saves "ADS.dat" and hands the advert to the
    // image cache (with the bytes when they could not be stored).
    void SaveADSImage(int iSlot, const QByteArray& bytes);
    // Drops every advert that is no longer valid; deletes "ADS.dat" when none is left.
    void RemoveInvalid();

    bool Save();
    // Loads "ADS.dat" and, on success, drops the adverts that are no longer valid.
    bool Load();

private:
    void EraseSlot(int iSlot);

    std::map<int, STRU_QZLOGIC_ADS_INFO> m_mapADSInfo;
};
