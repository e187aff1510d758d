/*
 * Sends requests through the HTTP base class and turns their replies into stored settings, adverts
 * and a photo. Each request carries a key, and the reply handlers choose by that key: JSON replies
 * go to the configuration or advert method, raw ones to the two picture methods. What a raw reply
 * needs to know about its request, an advert slot or a redirect count, travels in the request
 * context, so the object has no members of its own for it. The user id is read from the session
 * whenever a query or photo path is built, so the session must hold the user first.
 */
#include "LogicAppConfig.h"

#include <QImage>
#include <QPixmap>
#include <QTime>

#include <map>

#include "GlobalHelper.h"
#include "GlobalJson.h"
#include "GlobalSetting.h"
#include "NetworkPicture.h"
#include "OwnFile.h"
#include "SaveFile.h"
#include "StartupGlobals.h"
#include "cache/ADSImageCache.h"
#include "cache/ADSInfoCache.h"
#include "http/ApiUrl.h"
#include "interface/IUIMainFrame.h"
#include "log/QZLog.h"
#include "session/DeviceInfo.h"
#include "session/QZUserInfoMgr.h"

namespace {

const wchar_t* const kLogName = L"NimboLumadeskIntl.log";
const char* const kAdvertsLogSource = "CLogicAppConfig::DealADSRequest";

// The configuration and the advert list are asked for in these fixed terms, whatever region and
// language the user chose.
const char* const kLocation = "USA";
const char* const kLanguage = "en-US";
const char* const kConfigVersion = "1.0.0.0_201612072000";

// Read anew on each call, so a request carries the id of whoever the session holds at that moment.
QString UserIdText() {
    return QString::number(CQZUserInfoMgr::GetInstance()->GetUserInfo().userid);
}

// The id is the file name, so accounts used on the same computer keep separate photos: user 42
// gets 42.png.
QString UserPhotoPath() {
    return QStringLiteral("%1%2%3").arg(globalGetUserPhotoDir(QStringLiteral("qz")), UserIdText(),
                                        QStringLiteral(".png"));
}

}  // namespace

CLogicAppConfig::CLogicAppConfig(QObject* pParent) : QObject(pParent) {}

CLogicAppConfig::~CLogicAppConfig() = default;

void CLogicAppConfig::SendHttpGetV5AppConfig() {
    const QString query =
        QStringLiteral("location=%1&language=%2&version=%3&userid=%4")
            .arg(QLatin1String(kLocation), QLatin1String(kLanguage), QLatin1String(kConfigVersion), UserIdText());
    const QUrl url = globalMakeApiUrlWithQuery(QStringLiteral("v5/app/config"), query);
    SendRequest(url, QStringLiteral(DEF_QZHTTP_REQUEST_URL_quzengetconfigIsDogFood), true, STRU_HTTP_REQUEST_CONTEXT());
}

void CLogicAppConfig::DealQuzenGetV5AppConfig(cJSON* pRoot) {
    // The text is kept before the data is checked, so it is replaced even by a reply without a
    // data object. cJSON allocates the printed text, which must be given back with cJSON_free; if
    // printing fails, the former text stays.
    if (char* szText = cJSON_Print(pRoot)) {
        g_strAppConfigJson = QString::fromUtf8(szText);
        cJSON_free(szText);
    }
    const cJSON* pData = globalcJSON_GetDataObject(pRoot);
    if (!pData) {
        QZ_LOG(kLogName, enum_log_level_error, "CLogicAppConfig::DealQuzenGetV5AppConfig", "get data fail");
        return;
    }
    STRU_APP_P2P_CONFIG config;
    // Starts as valid and is only ever lowered below: by a missing policy record or by an unusable
    // normal rate.
    config.valid = true;
    const cJSON* pPolicy = globalcJSON_GetObject(pData, "p2p_resolution");
    if (!pPolicy) {
        config.valid = false;
    } else {
        QString text;
        bool ok = false;
        // The rate is sent as text. A missing item leaves ok false, so "25" is accepted, while no
        // item, "abc" and "-1" all make the record invalid.
        if (globalcJSON_GetString(pPolicy, "normal_rate", text)) {
            config.normal_rate = text.toInt(&ok);
        }
        if (!ok || config.normal_rate < 0) {
            config.valid = false;
        }
        // Not required: the record stays valid without a peak rate, and text that is not a number
        // counts as 0.
        if (globalcJSON_GetString(pPolicy, "peak_rate", text)) {
            config.peak_rate = text.toInt();
        }
        const cJSON* pPeriods = cJSON_GetObjectItem(pPolicy, "peak_periods");
        // The loop macro walks the children of whatever it is given, so an object here would have
        // its members read as periods. With a null pointer it runs zero times, which leaves the
        // list of periods empty.
        if (!cJSON_IsArray(pPeriods)) {
            pPeriods = nullptr;
        }
        const cJSON* pPeriod = nullptr;
        cJSON_ArrayForEach(pPeriod, pPeriods) {
            QString start;
            QString end;
            if (!globalcJSON_GetString(pPeriod, "starttime", start) ||
                !globalcJSON_GetString(pPeriod, "endtime", end)) {
                continue;
            }
            // Two digits each are expected: "08:30" is read, while "24:00" gives an invalid time
            // and drops just this period. Start and end are not compared, so 22:00 to 06:00 is
            // kept as it stands.
            STRU_APP_P2P_PERIOD period{QTime::fromString(start, QStringLiteral("hh:mm")),
                                       QTime::fromString(end, QStringLiteral("hh:mm"))};
            if (period.start.isValid() && period.end.isValid()) {
                config.peak_periods.append(period);
            }
        }
    }
    // An invalid record is handed over too: the engine then applies no policy.
    globalSetAppP2PConfig(config);
}

void CLogicAppConfig::SendHttpGetADSInfo() {
    const QString query = QStringLiteral("location=%1&language=%2&userid=%3")
                              .arg(QLatin1String(kLocation), QLatin1String(kLanguage), UserIdText());
    const QUrl url = globalMakeApiUrlWithQuery(QStringLiteral("v5/app/pc/ads"), query);
    SendRequest(url, QStringLiteral(DEF_QZHTTP_REQUEST_URL_quzenGetADSInfo), true, STRU_HTTP_REQUEST_CONTEXT());
}

void CLogicAppConfig::DealADSRequest(cJSON* pRoot) {
    QString code;
    if (!globalcJSON_GetString(pRoot, "code", code) || code != QLatin1String("20000")) {
        // The fixed text of this log line; the code itself is not written.
        QZ_LOG(kLogName, enum_log_level_error, kAdvertsLogSource, "%s", "code =%d");
        return;
    }
    const cJSON* pData = globalcJSON_GetDataObject(pRoot);
    if (!pData) {
        QZ_LOG(kLogName, enum_log_level_error, kAdvertsLogSource, "get data fail");
        return;
    }
    const cJSON* pAds = cJSON_GetObjectItem(pData, "ads");
    if (!cJSON_IsArray(pAds)) {
        QZ_LOG(kLogName, enum_log_level_error, kAdvertsLogSource, "get AD fail");
        return;
    }
    // Done only once the list is known to be an array, so a failed reply leaves the images in
    // place. It must come before ApplyAdvert, which puts unchanged adverts straight back into this
    // cache.
    CADSImageCache::GetInstance()->Clear();
    // A slot shows one advert: of those the list names for a slot the last one decides, so only that one is
    // kept and only its picture fetched, however long the list.
    std::map<int, STRU_QZLOGIC_ADS_INFO> mapLast;
    int iUsable = 0;
    const cJSON* pAd = nullptr;
    cJSON_ArrayForEach(pAd, pAds) {
        STRU_QZLOGIC_ADS_INFO info;
        double id = 0;
        int position = 0;
        if (!globalcJSON_GetString(pAd, "imgUrl", info.imgUrl) || !globalcJSON_GetDouble(pAd, "id", id) ||
            !globalcJSON_GetString(pAd, "startDate", info.startDate) ||
            !globalcJSON_GetString(pAd, "expireDate", info.expireDate) ||
            !globalcJSON_GetString(pAd, "adsUrl", info.adsUrl) || !globalcJSON_GetInt(pAd, "position", position)) {
            // An entry lacking any one of the items is skipped whole, so it cannot displace a
            // complete earlier one of the same slot.
            continue;
        }
        if (!globalIsValidADSPosition(position)) {
            continue;
        }
        info.id = globalJsonCutToInt64(id);
        // Trims the ends and turns inner runs of white space, line breaks included, into single
        // blanks. Done before storing, so that ApplyAdvert compares addresses of the same form.
        info.adsUrl = info.adsUrl.simplified();
        info.slot = globalADSPositionToSlot(position);
        mapLast[info.slot] = info;
        ++iUsable;
    }
    // Five usable entries spread over two slots leave two in the map, so three are reported as
    // dropped.
    if (iUsable > int(mapLast.size())) {
        QZ_LOG(kLogName, enum_log_level_warning, kAdvertsLogSource, "%d adverts dropped for a later one of their slot",
               iUsable - int(mapLast.size()));
    }
    // Runs after the whole list is read; applying entries inside the loop would fetch pictures
    // that a later entry replaces.
    for (const auto& entry : mapLast) {
        ApplyAdvert(entry.second);
    }
}

void CLogicAppConfig::ApplyAdvert(const STRU_QZLOGIC_ADS_INFO& info) {
    if (!globalIsNowInTimeRange(info.startDate, info.expireDate)) {
        CADSInfoCache::GetInstance()->RemoveADSInfo(info.slot);
        return;
    }
    STRU_QZLOGIC_ADS_INFO stored;
    if (CADSInfoCache::GetInstance()->GetValidADSInfo(info.slot, stored) && stored == info) {
        STRU_QZLOGIC_ADS_IMAGE_INFO ready;
        // Assigns the base part alone; the members that the image record adds keep their initial
        // values.
        static_cast<STRU_QZLOGIC_ADS_INFO&>(ready) = stored;
        CADSImageCache::GetInstance()->SetADSImageInfo(info.slot, ready);
        return;
    }
    // Stored before the picture is asked for, because DealGetADImage gets only a slot number and
    // bytes, and no dates or link.
    CADSInfoCache::GetInstance()->SetADSInfo(info.slot, info);
    const QUrl imageUrl = QUrl::fromEncoded(info.imgUrl.toUtf8());
    if (!globalIsHttpsAddress(imageUrl)) {
        // The advert keeps no image and is not shown.
        QZ_LOG(kLogName, enum_log_level_warning, kAdvertsLogSource, "advert image address is not an https address");
        return;
    }
    STRU_HTTP_REQUEST_CONTEXT context;
    // The slot comes back in the context of the reply, where DealGetADImage turns the text into a
    // number again.
    context.var1 = QString::number(info.slot);
    SendRequest(imageUrl, QStringLiteral(DEF_QZHTTP_REQUEST_URL_quzengetADImage), false, context);
}

void CLogicAppConfig::DealGetADImage(QNetworkReply* pReply, QVariant slot) {
    bool ok = false;
    const int iSlot = slot.toString().toInt(&ok);
    // The conversion has to be checked, since a failed one yields 0, which would pass for a slot
    // number.
    if (globalGetReplyError(pReply) != QNetworkReply::NoError || !ok) {
        return;
    }
    const QByteArray bytes = pReply->readAll();
    if (!bytes.isEmpty()) {
        CADSInfoCache::GetInstance()->SaveADSImage(iSlot, bytes);
    }
}

void CLogicAppConfig::SendHttpGetUserPhoto(QString strUrl, int) {
    SendUserPhotoRequest(QUrl::fromEncoded(strUrl.toUtf8()), 0);
}

void CLogicAppConfig::SendUserPhotoRequest(const QUrl& url, int iRedirects) {
    if (!globalIsHttpsAddress(url)) {
        QZ_LOG(kLogName, enum_log_level_warning, "CLogicAppConfig::SendUserPhotoRequest",
               "photo address is not an https address");
        return;
    }
    STRU_HTTP_REQUEST_CONTEXT context;
    // The count goes along with the request instead of into a member, so two photo downloads under
    // way at once cannot mix theirs.
    context.var1 = iRedirects;
    SendRequest(url, QStringLiteral(DEF_QZHTTP_REQUEST_URL_getuserphoto), false, context);
}

// Ends in one of three ways: a redirect is followed, and the next reply comes back here; a picture
// is handed to the decoder; or anything else falls through to the photo stored earlier. A 302
// reply counts as no error for Qt, so its status has to be looked at first.
void CLogicAppConfig::DealGetUserPhoto(QNetworkReply* pReply, const STRU_HTTP_REQUEST_CONTEXT& context) {
    if (pReply->error() == QNetworkReply::NoError &&
        pReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 302) {
        // The first request carries 0. Counts 0 to 4 are followed, each raising the count by one,
        // so a sixth redirect in a row arrives with 5 and is refused.
        const int iRedirects = context.var1.toInt();
        const QUrl target =
            pReply->url().resolved(pReply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
        // Followed to another https address only: the photo never travels in clear.
        if (iRedirects < DEF_USER_PHOTO_MAX_REDIRECTS && globalIsHttpsAddress(target)) {
            // The photo comes with the reply of the new address.
            SendUserPhotoRequest(target, iRedirects + 1);
            return;
        }
        QZ_LOG(kLogName, enum_log_level_warning, "CLogicAppConfig::DealGetUserPhoto",
               "photo redirect to scheme \"%s\" not followed after %d redirects",
               qPrintable(target.scheme().toLower().left(32)), iRedirects);
    } else if (globalGetReplyError(pReply) == QNetworkReply::NoError) {
        // Decoded on a worker thread; stored and shown here afterwards.
        globalDecodeNetworkPictureLater(this, pReply->readAll(),
                                        [this](const QImage& image) { ShowUserPhoto(image); });
        // The callback shows the photo once it is decoded; going on from here would show the
        // stored one first.
        return;
    }
    // Reached by failed replies and by redirects not followed; the null image asks for the stored
    // photo.
    ShowUserPhoto(QImage());
}

void CLogicAppConfig::ShowUserPhoto(const QImage& downloaded) {
    QPixmap photo;
    if (!downloaded.isNull()) {
        // A failed save is only logged: the photo is still shown now, but the file does not get
        // this version.
        if (!globalSaveOwnPicture(downloaded, UserPhotoPath(), "PNG")) {
            QZ_LOG(kLogName, enum_log_level_warning, "CLogicAppConfig::ShowUserPhoto", "photo not stored");
        }
        photo = globalGetRoundPixmap(QPixmap::fromImage(downloaded), DEF_USER_PHOTO_TITLE_SIZE);
    }
    // Also reached when a download was there but gave no round picture.
    if (photo.isNull()) {
        const QImage image = globalReadOwnPicture(UserPhotoPath());
        if (!image.isNull()) {
            photo = globalGetRoundPixmap(QPixmap::fromImage(image), DEF_USER_PHOTO_TITLE_SIZE);
        }
    }
    // With neither a new nor a stored photo, the main frame is left as it is.
    if (photo.isNull()) {
        return;
    }
    if (IUIMainFrame* pMainFrame = globalGetInterface<IUIMainFrame>(DEF_QZ_INTERFACE_ID_UIMAINFRAME)) {
        pMainFrame->SetUserPhoto(photo);
    }
}

// Receives the requests sent with false as their third argument, the pictures, whose bodies are
// not JSON. Other keys are ignored.
void CLogicAppConfig::DealHttpReplayRaw(QString strKey, QNetworkReply* pReply,
                                        const STRU_HTTP_REQUEST_CONTEXT& context) {
    if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_quzengetADImage)) {
        DealGetADImage(pReply, context.var1);
    } else if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_getuserphoto)) {
        DealGetUserPhoto(pReply, context);
    }
}

void CLogicAppConfig::DealHttpReplayJson(QString, QString strKey, cJSON* pRoot, const STRU_HTTP_REQUEST_CONTEXT&) {
    if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_quzengetconfigIsDogFood)) {
        DealQuzenGetV5AppConfig(pRoot);
    } else if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_quzenGetADSInfo)) {
        DealADSRequest(pRoot);
    }
}

void CLogicAppConfig::DealHttpReplayJsonError(QString, QString strKey, int iError, const STRU_HTTP_REQUEST_CONTEXT&) {
    // A failure of these requests does not undo the sign-in: the video-quality policy and the adverts stay
    // as they were.
    QZ_LOG(kLogName, enum_log_level_error, "CLogicAppConfig::DealHttpReplayJsonError", "%s failed (%d)",
           qPrintable(strKey), iError);
}
