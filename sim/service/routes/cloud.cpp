// The cloud-recordings area: "v5/cloud/stats" (one camera's plan, or every plan of the account for an
// empty uid), "v5/cloud/devices" (the account's cameras with a plan), "v5/cloud/videos/quickview" (the
// days with recordings), GET "v5/cloud/videos" (signed view addresses of a range, normal and x4) and
// DELETE "v5/cloud/videos" (removes the recordings of a range), and the playlists behind the view
// addresses ("/cloudhls/<uid>/<start>_<end>[_x4].m3u8", unsigned) with their MPEG-TS segments and, for a
// camera with "hls_aes", the AES-128 key (see Playlist below). Replies carry their members at the
// root, without "data". A request that carries "pincode" must carry the digest of the camera's PIN (of
// the empty text for a camera without one), else it is refused with "20231".
//
// Thumbnails: "v5/cloud/images" lists a camera's pictures of a range, each with an address
// "/cloudimg/<uid>/<UTC time>S00.jpg?Expires=<s>&Signature=<sig>" and a password; the address serves 4
// bytes and the AES-128-ECB encryption (key: the password's first 16 bytes) of a PNG padded with zero
// bytes, and answers 403 once "Expires" has passed or when the signature does not match.
//
// Section "cloud", keyed by uid: {"plan": {"start_day", "end_day" (day offsets from today, local
// midnight), "subType", "order_type", "canceledornot", "nextbillingdate_day"}, "recordings": [{"day",
// "start", "end" ("hh:mm:ss", local)}], "thumbnails": [{"day", "time" ("hh:mm:ss", local), "type",
// "expires_in" (seconds from the listing, default 3600)}]}. Offsets keep the fixture from ageing.
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QTimeZone>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include <openssl/evp.h>

#include <httplib.h>

#include "Routes.h"
#include "SimReply.h"
#include "SimRequest.h"
#include "SimRouter.h"

namespace {

const char* const kCodeDeviceNotFound = "20240";
const char* const kCodePinMismatch = "20231";
// Only the owner of a camera may delete its recordings.
const char* const kCodeNoPermission = "20203";
// Length of a playlist segment in seconds.
const qint64 kSegmentSeconds = 10;
// Segments in each media pool (sim-fixtures/hls/cloudpool/).
const int kPoolSegments = 30;
// The longest piece of a recording in one fast segment, in wall-clock seconds: 99 playback seconds at most,
// as the segment name's length has two digits.
const qint64 kFastPieceSeconds = 396;

struct Recording {
    qint64 start;
    qint64 end;
};

qint64 DayTime(int iDay, const QString& strTime) {
    return QDateTime(QDate::currentDate().addDays(iDay), QTime::fromString(strTime, QStringLiteral("hh:mm:ss")))
        .toSecsSinceEpoch();
}

qint64 DayStart(int iDay) {
    return QDateTime(QDate::currentDate().addDays(iDay), QTime(0, 0)).toSecsSinceEpoch();
}

QJsonObject CloudOf(const CSimContext& context, const QString& strUid) {
    return context.state.Section(QStringLiteral("cloud")).toObject().value(strUid).toObject();
}

std::vector<Recording> RecordingsOf(const QJsonObject& cloud) {
    std::vector<Recording> list;
    for (const QJsonValue& value : cloud.value(QStringLiteral("recordings")).toArray()) {
        const QJsonObject item = value.toObject();
        const int iDay = item.value(QStringLiteral("day")).toInt();
        list.push_back({DayTime(iDay, item.value(QStringLiteral("start")).toString()),
                        DayTime(iDay, item.value(QStringLiteral("end")).toString())});
    }
    std::sort(list.begin(), list.end(), [](const Recording& a, const Recording& b) { return a.start < b.start; });
    return list;
}

// The camera of the account; empty when the account does not list it.
QJsonObject AccountDevice(const CSimContext& context, qint64 i64UserId, const QString& strUid) {
    for (const QJsonValue& value : context.state.Section(QStringLiteral("devices")).toArray()) {
        const QJsonObject device = value.toObject();
        if (device.value(QStringLiteral("userid")).toVariant().toLongLong() == i64UserId &&
            device.value(QStringLiteral("uid")).toString() == strUid) {
            return device;
        }
    }
    return QJsonObject();
}

QString PinDigest(const QString& strUid, const QString& strPin) {
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(strPin.toUtf8(), strUid.toUtf8(), QCryptographicHash::Sha1).toBase64());
}

void ReplyRoot(httplib::Response& response, QJsonObject members = QJsonObject()) {
    members.insert(QStringLiteral("code"), QString::fromLatin1(kSimCodeOk));
    members.insert(QStringLiteral("msg"), QStringLiteral("success"));
    SimReplyJson(response, members);
}

// The camera of the request, checked: the account lists it and a "pincode" item matches its PIN. The
// requests that hand out recordings (bMedia) of a camera with a PIN must carry the item.
// Answers the refusal itself and returns an empty object then.
QJsonObject CheckedDevice(const CSimContext& context, const typeSimQueryItems& items, httplib::Response& response,
                          bool bMedia = false) {
    const QString strUid = SimQueryValue(items, "uid");
    const QJsonObject device = AccountDevice(context, SimQueryValue(items, "userid").toLongLong(), strUid);
    if (device.isEmpty()) {
        SimReplyEnvelope(response, QString::fromLatin1(kCodeDeviceNotFound), QStringLiteral("no such device"));
        return QJsonObject();
    }
    const QString strPin = device.value(QStringLiteral("pincode")).toString();
    const bool bPinNeeded = bMedia && !strPin.isEmpty();
    if ((SimHasQueryItem(items, "pincode") || bPinNeeded) &&
        SimQueryValue(items, "pincode") != PinDigest(strUid, strPin)) {
        SimReplyEnvelope(response, QString::fromLatin1(kCodePinMismatch), QStringLiteral("pincode mismatch"));
        return QJsonObject();
    }
    return device;
}

QJsonObject PlanMembers(const QJsonObject& plan) {
    QJsonObject members;
    if (plan.isEmpty()) {
        return members;
    }
    members.insert(QStringLiteral("start"), double(DayStart(plan.value(QStringLiteral("start_day")).toInt())));
    members.insert(QStringLiteral("end"), double(DayStart(plan.value(QStringLiteral("end_day")).toInt())));
    for (const char* szName : {"subType", "order_type", "canceledornot"}) {
        if (plan.contains(QLatin1String(szName))) {
            members.insert(QLatin1String(szName), plan.value(QLatin1String(szName)));
        }
    }
    if (plan.contains(QStringLiteral("nextbillingdate_day"))) {
        members.insert(QStringLiteral("nextbillingdate"),
                       double(DayStart(plan.value(QStringLiteral("nextbillingdate_day")).toInt())));
    }
    return members;
}

QString UtcStamp(qint64 secs) {
    return QDateTime::fromSecsSinceEpoch(secs, QTimeZone::utc())
        .toString(QStringLiteral("yyyy'Y'MM'M'dd'D'hh'H'mm'M'ss"));
}

// The key of a camera's AES-128 playlists: derived from the uid, so the service keeps no state.
QByteArray HlsKey(const QString& strUid) {
    return QCryptographicHash::hash((QStringLiteral("hlskey/") + strUid).toUtf8(), QCryptographicHash::Sha1).left(16);
}

// The playlist of the camera's recordings within [start, end], a discontinuity between recordings, each
// segment named by its UTC start and its length in the list's own seconds ("<start>S00_<length>.ts", the
// length rounded up). The normal list has 10-second segments. The fast (x4) list holds each recording as
// one segment of its playback seconds (a quarter of the wall-clock seconds) named by the recording's
// wall-clock start, so a reader's spans are playback seconds that four times give the recording; a
// recording longer than the name's two digits allow is cut into pieces of kFastPieceSeconds. A segment's
// address names the pool segments it serves: the k-th 10 seconds of a recording are pool segment k, so
// each recording's timestamps start again, as concatenated recordings do. Segments and the key are served
// from "media_base" when the camera's entry names one (another server), else from here; "hls_aes"
// encrypts the segments with standard HLS AES-128; "newest_first" lists the recordings from the latest
// back (a service may list them so), each recording's segments still in time order.
QString Playlist(const QString& strBase, const QString& strUid, const QJsonObject& cloud, qint64 start, qint64 end,
                 bool bX4) {
    const QString strMediaBase = cloud.value(QStringLiteral("media_base")).toString(strBase);
    QString strText = QStringLiteral("#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:%1\n#EXT-X-MEDIA-SEQUENCE:0\n")
                          .arg(bX4 ? kFastPieceSeconds / 4 : kSegmentSeconds);
    if (cloud.value(QStringLiteral("hls_aes")).toBool()) {
        strText += QStringLiteral("#EXT-X-KEY:METHOD=AES-128,URI=\"%1/cloudhls/key/%2.key\",IV=0x%3\n")
                       .arg(cloud.value(QStringLiteral("key_base")).toString(strMediaBase), strUid,
                            QString(32, QLatin1Char('0')));
    }
    const qint64 step = bX4 ? kFastPieceSeconds : kSegmentSeconds;
    std::vector<Recording> recordings = RecordingsOf(cloud);
    if (cloud.value(QStringLiteral("newest_first")).toBool()) {
        std::reverse(recordings.begin(), recordings.end());
    }
    bool bFirst = true;
    for (const Recording& recording : recordings) {
        const qint64 from = qMax(start, recording.start);
        const qint64 to = qMin(end, recording.end);
        if (from >= to) {
            continue;
        }
        if (!bFirst) {
            strText += QStringLiteral("#EXT-X-DISCONTINUITY\n");
        }
        bFirst = false;
        for (qint64 t = from; t < to; t += step) {
            const qint64 length = qMin(step, to - t);
            const qint64 k = (t - recording.start) / kSegmentSeconds;
            // Pool segments k to the one holding the piece's last second.
            const qint64 count = (t + length - 1 - recording.start) / kSegmentSeconds - k + 1;
            const double dDuration = bX4 ? double(length) / 4.0 : double(length);
            // A normal segment is one pool segment; a fast one names how many it joins.
            const QString strPool = bX4 ? QStringLiteral("x4/%1-%2").arg(k).arg(count) : QStringLiteral("n/%1").arg(k);
            strText += QStringLiteral("#EXTINF:%1,\n%2/cloudhls/seg/%3/%4/%5S00_%6.ts\n")
                           .arg(QString::number(dDuration, 'f', 3), strMediaBase, strUid, strPool, UtcStamp(t))
                           .arg(qint64(std::ceil(dDuration)));
        }
    }
    strText += QStringLiteral("#EXT-X-ENDLIST\n");
    return strText;
}

// The password of a thumbnail and the signature of its address: derived, so the service keeps no state.
QString PicturePassword(const QString& strUid, const QString& strStamp) {
    return QString::fromLatin1(
        QCryptographicHash::hash((QStringLiteral("pwd/") + strUid + '/' + strStamp).toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(16));
}

QString PictureSignature(const QString& strPath, qint64 expires) {
    return QString::fromLatin1(
        QCryptographicHash::hash((strPath + '?' + QString::number(expires)).toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(24));
}

QByteArray EncryptPicture(const QByteArray& plain, const QString& strPassword) {
    unsigned char key[16] = {};
    const QByteArray password = strPassword.toUtf8();
    memcpy(key, password.constData(), size_t(qMin(password.size(), 16)));
    QByteArray padded = plain;
    if (padded.size() % 16 != 0) {
        padded.append(QByteArray(16 - padded.size() % 16, '\0'));
    }
    QByteArray out(padded.size() + 16, '\0');
    int iLength = 0;
    EVP_CIPHER_CTX* pContext = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(pContext, EVP_aes_128_ecb(), nullptr, key, nullptr);
    EVP_CIPHER_CTX_set_padding(pContext, 0);
    EVP_EncryptUpdate(pContext, reinterpret_cast<unsigned char*>(out.data()), &iLength,
                      reinterpret_cast<const unsigned char*>(padded.constData()), int(padded.size()));
    EVP_CIPHER_CTX_free(pContext);
    out.truncate(iLength);
    return QByteArray("LMDK") + out;
}

// Standard HLS AES-128: AES-128-CBC with PKCS#7 padding, the playlist's IV (zero).
QByteArray EncryptSegment(const QByteArray& plain, const QByteArray& key) {
    const unsigned char iv[16] = {};
    QByteArray out(plain.size() + 16, '\0');
    int iLength = 0;
    int iFinal = 0;
    EVP_CIPHER_CTX* pContext = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(pContext, EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
                       iv);
    EVP_EncryptUpdate(pContext, reinterpret_cast<unsigned char*>(out.data()), &iLength,
                      reinterpret_cast<const unsigned char*>(plain.constData()), int(plain.size()));
    EVP_EncryptFinal_ex(pContext, reinterpret_cast<unsigned char*>(out.data()) + iLength, &iFinal);
    EVP_CIPHER_CTX_free(pContext);
    out.truncate(iLength + iFinal);
    return out;
}

}  // namespace

bool SimPlanRuns(const QJsonObject& plan, const QDateTime& now) {
    return !plan.isEmpty() && now.toSecsSinceEpoch() < DayStart(plan.value(QStringLiteral("end_day")).toInt());
}

SSimPeriod SimOrderPeriod(const QJsonObject& plan, int iMonths, const QDateTime& now) {
    if (SimPlanRuns(plan, now)) {
        // From the day after the end's date, as the plan's end is sent ("v5/cloud/stats").
        const QDate start =
            QDateTime::fromSecsSinceEpoch(DayStart(plan.value(QStringLiteral("end_day")).toInt())).date().addDays(1);
        return {QDateTime(start, QTime(0, 0)), QDateTime(start.addMonths(iMonths).addDays(-1), QTime(0, 0))};
    }
    return {now, QDateTime(now.date().addMonths(iMonths), now.time())};
}

void RegisterCloudRoutes(CSimRouter& router) {
    CSimContext& context = router.Context();

    router.Api("GET", "v5/cloud/stats", ESimAuth::Signed,
               [&context](const httplib::Request& request, httplib::Response& response) {
                   const typeSimQueryItems items = SimQueryItems(request);
                   const QString strUid = SimQueryValue(items, "uid");
                   if (strUid.isEmpty()) {
                       // Every camera of the account that has a plan.
                       QJsonArray devices;
                       const qint64 i64UserId = SimQueryValue(items, "userid").toLongLong();
                       const QJsonObject cloud = context.state.Section(QStringLiteral("cloud")).toObject();
                       for (auto it = cloud.begin(); it != cloud.end(); ++it) {
                           const QJsonObject plan =
                               PlanMembers(it.value().toObject().value(QStringLiteral("plan")).toObject());
                           if (plan.isEmpty() || AccountDevice(context, i64UserId, it.key()).isEmpty()) {
                               continue;
                           }
                           devices.append(QJsonObject{{QStringLiteral("uid"), it.key()},
                                                      {QStringLiteral("start"), plan.value(QStringLiteral("start"))},
                                                      {QStringLiteral("end"), plan.value(QStringLiteral("end"))}});
                       }
                       ReplyRoot(response, QJsonObject{{QStringLiteral("devices"), devices}});
                       return;
                   }
                   if (CheckedDevice(context, items, response).isEmpty()) {
                       return;
                   }
                   ReplyRoot(response, PlanMembers(CloudOf(context, strUid).value(QStringLiteral("plan")).toObject()));
               });

    router.Api("GET", "v5/cloud/devices", ESimAuth::Signed,
               [&context](const httplib::Request& request, httplib::Response& response) {
                   const qint64 i64UserId = SimQueryValue(SimQueryItems(request), "userid").toLongLong();
                   const QJsonObject cloud = context.state.Section(QStringLiteral("cloud")).toObject();
                   QJsonArray models;
                   QJsonArray uids;
                   for (auto it = cloud.begin(); it != cloud.end(); ++it) {
                       const QJsonObject device = AccountDevice(context, i64UserId, it.key());
                       if (device.isEmpty() || !it.value().toObject().contains(QStringLiteral("plan"))) {
                           continue;
                       }
                       models.append(device.value(QStringLiteral("model")).toVariant().toInt());
                       uids.append(it.key());
                   }
                   ReplyRoot(response, QJsonObject{{QStringLiteral("models"), models}, {QStringLiteral("uids"), uids}});
               });

    router.Api("GET", "v5/cloud/videos/quickview", ESimAuth::Signed,
               [&context](const httplib::Request& request, httplib::Response& response) {
                   const typeSimQueryItems items = SimQueryItems(request);
                   if (CheckedDevice(context, items, response).isEmpty()) {
                       return;
                   }
                   const QString strUid = SimQueryValue(items, "uid");
                   const qint64 start = SimQueryValue(items, "start_time").toLongLong();
                   const qint64 end = SimQueryValue(items, "end_time").toLongLong();
                   // One entry per local day: its first start, last end and recorded seconds.
                   std::map<QDate, QJsonObject> mapDays;
                   for (const Recording& recording : RecordingsOf(CloudOf(context, strUid))) {
                       if (recording.end < start || recording.start > end) {
                           continue;
                       }
                       const QDate day = QDateTime::fromSecsSinceEpoch(recording.start).date();
                       QJsonObject& entry = mapDays[day];
                       if (entry.isEmpty()) {
                           entry.insert(QStringLiteral("ts"), double(QDateTime(day, QTime(0, 0)).toSecsSinceEpoch()));
                           entry.insert(QStringLiteral("start"), double(recording.start));
                           entry.insert(QStringLiteral("duration"), 0.0);
                       }
                       entry.insert(QStringLiteral("end"), double(recording.end));
                       entry.insert(QStringLiteral("duration"), entry.value(QStringLiteral("duration")).toDouble() +
                                                                    double(recording.end - recording.start));
                   }
                   QJsonArray days;
                   for (const auto& item : mapDays) {
                       days.append(item.second);
                   }
                   ReplyRoot(response, QJsonObject{{QStringLiteral("stats"),
                                                    QJsonArray{QJsonObject{{QStringLiteral("uid"), strUid},
                                                                           {QStringLiteral("days"), days}}}}});
               });

    router.Api("GET", "v5/cloud/videos", ESimAuth::Signed,
               [&context](const httplib::Request& request, httplib::Response& response) {
                   const typeSimQueryItems items = SimQueryItems(request);
                   if (CheckedDevice(context, items, response, true).isEmpty()) {
                       return;
                   }
                   const QString strPlaylist =
                       QStringLiteral("{base}/cloudhls/%1/%2_%3")
                           .arg(QString::fromLatin1(QUrl::toPercentEncoding(SimQueryValue(items, "uid"))),
                                SimQueryValue(items, "start_time"), SimQueryValue(items, "end_time"));
                   ReplyRoot(
                       response,
                       QJsonObject{{QStringLiteral("view_url"), SimExpandBase(request, strPlaylist + ".m3u8")},
                                   {QStringLiteral("view_url_X4"), SimExpandBase(request, strPlaylist + "_x4.m3u8")}});
               });

    router.Api(
        "DELETE", "v5/cloud/videos", ESimAuth::Signed,
        [&context](const httplib::Request& request, httplib::Response& response) {
            const typeSimQueryItems items = SimQueryItems(request);
            const QJsonObject device = CheckedDevice(context, items, response);
            if (device.isEmpty()) {
                return;
            }
            if (device.value(QStringLiteral("category")).toInt() != 0) {
                SimReplyEnvelope(response, QString::fromLatin1(kCodeNoPermission), QStringLiteral("shared camera"));
                return;
            }
            const QString strUid = SimQueryValue(items, "uid");
            const qint64 start = SimQueryValue(items, "start_time").toLongLong();
            const qint64 end = SimQueryValue(items, "end_time").toLongLong();
            context.state.Update([&](QJsonObject& root) {
                QJsonObject cloud = root.value(QStringLiteral("cloud")).toObject();
                QJsonObject camera = cloud.value(strUid).toObject();
                QJsonArray kept;
                const auto keep = [&kept](int iDay, qint64 from, qint64 to) {
                    const qint64 midnight = DayStart(iDay);
                    kept.append(
                        QJsonObject{{QStringLiteral("day"), iDay},
                                    {QStringLiteral("start"),
                                     QTime(0, 0).addSecs(int(from - midnight)).toString(QStringLiteral("hh:mm:ss"))},
                                    {QStringLiteral("end"),
                                     QTime(0, 0).addSecs(int(to - midnight)).toString(QStringLiteral("hh:mm:ss"))}});
                };
                for (const QJsonValue& value : camera.value(QStringLiteral("recordings")).toArray()) {
                    const QJsonObject item = value.toObject();
                    const int iDay = item.value(QStringLiteral("day")).toInt();
                    const qint64 from = DayTime(iDay, item.value(QStringLiteral("start")).toString());
                    const qint64 to = DayTime(iDay, item.value(QStringLiteral("end")).toString());
                    if (to <= start || from >= end) {
                        kept.append(item);
                        continue;
                    }
                    if (from < start) {
                        keep(iDay, from, start);
                    }
                    if (to > end) {
                        keep(iDay, end, to);
                    }
                }
                camera.insert(QStringLiteral("recordings"), kept);
                cloud.insert(strUid, camera);
                root.insert(QStringLiteral("cloud"), cloud);
            });
            ReplyRoot(response);
        });

    router.Raw("GET", R"(/cloudhls/([A-Za-z0-9_-]+)/([0-9]{1,12})_([0-9]{1,12})(_x4)?\.m3u8)",
               [&context](const httplib::Request& request, httplib::Response& response) {
                   const QString strUid = QString::fromStdString(request.matches[1]);
                   const QString strText = Playlist(
                       SimExpandBase(request, QStringLiteral("{base}")), strUid, CloudOf(context, strUid),
                       QString::fromStdString(request.matches[2]).toLongLong(),
                       QString::fromStdString(request.matches[3]).toLongLong(), request.matches[4].length() > 0);
                   response.set_content(strText.toStdString(), "application/vnd.apple.mpegurl");
               });

    // A recording segment: pool segments k to k + count - 1 one after the other (of 30, made at build time by
    // make-hls-media; the pool starts again after its last), encrypted when the camera's playlists are.
    router.Raw(
        "GET",
        R"(/cloudhls/seg/([A-Za-z0-9_-]+)/(n|x4)/([0-9]{1,6})(?:-([0-9]{1,3}))?/[0-9YMDHS]{19}S00_[0-9]{1,2}\.ts)",
        [&context](const httplib::Request& request, httplib::Response& response) {
            const QString strUid = QString::fromStdString(request.matches[1]);
            const int k = QString::fromStdString(request.matches[3]).toInt();
            const int iCount = request.matches[4].length() > 0 ? QString::fromStdString(request.matches[4]).toInt() : 1;
            const QString folder =
                QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
            QByteArray body;
            for (int i = 0; i < iCount; ++i) {
                QFile file(QStringLiteral("%1/sim-fixtures/hls/cloudpool/%2/seg%3.ts")
                               .arg(folder, QString::fromStdString(request.matches[2]))
                               .arg((k + i) % kPoolSegments));
                if (!file.open(QIODevice::ReadOnly)) {
                    response.status = 404;
                    return;
                }
                body += file.readAll();
            }
            if (body.isEmpty()) {
                response.status = 404;
                return;
            }
            if (CloudOf(context, strUid).value(QStringLiteral("hls_aes")).toBool()) {
                body = EncryptSegment(body, HlsKey(strUid));
            }
            response.set_content(body.toStdString(), "video/mp2t");
        });

    router.Raw("GET", R"(/cloudhls/key/([A-Za-z0-9_-]+)\.key)",
               [](const httplib::Request& request, httplib::Response& response) {
                   response.set_content(HlsKey(QString::fromStdString(request.matches[1])).toStdString(),
                                        "application/octet-stream");
               });

    router.Api(
        "GET", "v5/cloud/images", ESimAuth::Signed,
        [&context](const httplib::Request& request, httplib::Response& response) {
            const typeSimQueryItems items = SimQueryItems(request);
            if (CheckedDevice(context, items, response, true).isEmpty()) {
                return;
            }
            const QString strUid = SimQueryValue(items, "uid");
            const qint64 start = SimQueryValue(items, "start_time").toLongLong();
            const qint64 end = SimQueryValue(items, "end_time").toLongLong();
            const qint64 now = QDateTime::currentSecsSinceEpoch();
            QJsonArray images;
            for (const QJsonValue& value : CloudOf(context, strUid).value(QStringLiteral("thumbnails")).toArray()) {
                const QJsonObject item = value.toObject();
                const qint64 time =
                    DayTime(item.value(QStringLiteral("day")).toInt(), item.value(QStringLiteral("time")).toString());
                if (time < start || time > end) {
                    continue;
                }
                const QString strStamp = UtcStamp(time);
                const QString strPath = QStringLiteral("/cloudimg/%1/%2S00.jpg").arg(strUid, strStamp);
                const qint64 expires = now + item.value(QStringLiteral("expires_in")).toInt(3600);
                images.append(QJsonObject{
                    {QStringLiteral("type"), item.value(QStringLiteral("type")).toInt(1)},
                    {QStringLiteral("url"), SimExpandBase(request, QStringLiteral("{base}%1?Expires=%2&Signature=%3")
                                                                       .arg(strPath)
                                                                       .arg(expires)
                                                                       .arg(PictureSignature(strPath, expires)))},
                    {QStringLiteral("password"), PicturePassword(strUid, strStamp)}});
            }
            ReplyRoot(response, QJsonObject{{QStringLiteral("images"), images}});
        });

    router.Raw(
        "GET", R"(/cloudimg/([A-Za-z0-9_-]+)/([0-9YMDHS]{19})S00\.jpg)",
        [](const httplib::Request& request, httplib::Response& response) {
            const QString strUid = QString::fromStdString(request.matches[1]);
            const QString strStamp = QString::fromStdString(request.matches[2]);
            const qint64 expires = QString::fromStdString(request.get_param_value("Expires")).toLongLong();
            const QString strPath = QStringLiteral("/cloudimg/%1/%2S00.jpg").arg(strUid, strStamp);
            if (expires <= QDateTime::currentSecsSinceEpoch() ||
                QString::fromStdString(request.get_param_value("Signature")) != PictureSignature(strPath, expires)) {
                response.status = 403;
                response.set_content("<Error>AccessDenied</Error>", "application/xml");
                return;
            }
            const QString folder =
                QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
            QFile file(folder + QStringLiteral("/sim-fixtures/media/user_photo.png"));
            if (!file.open(QIODevice::ReadOnly)) {
                response.status = 404;
                return;
            }
            const QByteArray body = EncryptPicture(file.readAll(), PicturePassword(strUid, strStamp));
            response.set_content(body.toStdString(), "image/jpeg");
        });
}
