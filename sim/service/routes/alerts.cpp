// Alert messages of the own server ("v2/alert/list", "v5/alert/del_list", "v4/alert/events") and of the
// partner cloud ("user/get_user_device_data", "user/del_user_device_data_batch" under the partner's
// open API, "/partner/<api>/", which the configuration's "Hosts/PartnerOpenApi" names), from the fixture sections
// "alerts", "alerts_deleted", "partner_alerts" and "partner_tokens" (see README.md).
//
// Lists take from and to in seconds, both inclusive, and give the newest "limit" alerts of the range,
// newest first. A page never cuts a second in two: it runs past the limit to finish the second of its
// oldest alert, because the client asks next for everything before that second.
//
// Relative times ("ago", "day" with "at") are fixed to absolute ones the first time the section is used
// after it was loaded or set, so that pages of one refresh agree on them.
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QTime>

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include <httplib.h>
#include <openssl/evp.h>

#include "Routes.h"
#include "SimReply.h"
#include "SimRequest.h"
#include "SimRouter.h"

namespace {

// The own server's answer to a delete of another user's (or a shared) camera's alert.
const char* const kCodeNotOwner = "40300";
// The partner cloud's codes.
const int kPartnerCodeOk = 0;
const int kPartnerCodeBadRequest = -1;
const int kPartnerCodeBadClient = -2;
const int kPartnerCodeTokenExpired = -13;
// Lifetime of media addresses when the request names none: the client asks for 1440 minutes.
const qint64 kDefaultExpiresMinutes = 1440;

const QString kSectionAlerts = QStringLiteral("alerts");
const QString kSectionDeleted = QStringLiteral("alerts_deleted");
const QString kSectionPartner = QStringLiteral("partner_alerts");
const QString kSectionPartnerTokens = QStringLiteral("partner_tokens");
const QString kSectionFlood = QStringLiteral("alert_flood");

qint64 NowMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

// One alert of either server, as the index keeps it.
struct SimAlert {
    QString strDeviceId;
    qint64 i64TimeMs = 0;
    int iType = 0;
    int iSubType = 0;
    int iCategory = 0;
    QString strMessage;
    QString strClip;
    QStringList listPictures;
    QString strVideoPwd;
    QString strPicPwd;
    // Expiry of the media addresses: an absolute second, or a lifetime from the request, or the
    // lifetime the request asks for.
    qint64 i64ExpiresAt = -1;
    qint64 i64ExpiresIn = -1;
    bool bExpiresInMs = false;
    // Partner: "out_time" as given (0 drops the alert in the client), the raw "value" text, the fifth value.
    QJsonValue outTime;
    QJsonValue value;
    QJsonValue fifth;
    // Media faults: encrypted under another password, or this body served as it is.
    QString strEncryptPwd;
    QJsonValue rawBody;

    qint64 Second() const { return i64TimeMs / 1000; }
};
typedef std::vector<SimAlert> typeSimAlerts;  // newest first

// The sections read into lists sorted newest first, rebuilt when the state changed.
struct SimAlertIndex {
    std::mutex mutex;
    quint64 uiRevision = ~quint64(0);
    std::map<qint64, typeSimAlerts> mapOwn;                  // by user id
    std::map<qint64, typeSimAlerts> mapDeleted;              // by user id
    std::map<qint64, std::map<QString, int>> mapCategories;  // user id -> uid -> category of the camera
    typeSimAlerts listPartner;
    QStringList listPartnerTokens;
};

SimAlertIndex& Index() {
    static SimAlertIndex* pIndex = new SimAlertIndex;
    return *pIndex;
}

// A relative time of the fixture as milliseconds since 1970; -1 when the item has none.
qint64 ResolveRelativeTime(const QJsonObject& item, qint64 i64NowMs) {
    const qint64 i64Ms = item.value(QStringLiteral("ms")).toInteger(0);
    if (item.contains(QStringLiteral("ago"))) {
        return (i64NowMs / 1000 - item.value(QStringLiteral("ago")).toInteger()) * 1000 + i64Ms;
    }
    if (item.contains(QStringLiteral("day"))) {
        const QDate day =
            QDateTime::fromMSecsSinceEpoch(i64NowMs).date().addDays(item.value(QStringLiteral("day")).toInteger());
        QTime at = QTime::fromString(item.value(QStringLiteral("at")).toString(), QStringLiteral("hh:mm:ss"));
        if (!at.isValid()) {
            at = QTime(12, 0);
        }
        return QDateTime(day, at).toMSecsSinceEpoch() + i64Ms;
    }
    return -1;
}

// Rewrites the relative times of a list of items as "time_ms"; true when one changed.
bool FixTimes(QJsonArray& items, qint64 i64NowMs) {
    bool bChanged = false;
    for (int i = 0; i < items.size(); ++i) {
        QJsonObject item = items[i].toObject();
        const qint64 i64TimeMs = ResolveRelativeTime(item, i64NowMs);
        if (i64TimeMs < 0) {
            continue;
        }
        for (const char* szName : {"ago", "day", "at", "ms"}) {
            item.remove(QLatin1String(szName));
        }
        item.insert(QStringLiteral("time_ms"), double(i64TimeMs));
        items[i] = item;
        bChanged = true;
    }
    return bChanged;
}

// The same for a section of {"<key>": {"<uid>": [items]}} (depth 2) or {"<uid>": [items]} (depth 1).
bool FixSectionTimes(QJsonObject& section, int iDepth, qint64 i64NowMs) {
    bool bChanged = false;
    for (auto it = section.begin(); it != section.end(); ++it) {
        if (iDepth == 2) {
            QJsonObject inner = it.value().toObject();
            if (FixSectionTimes(inner, 1, i64NowMs)) {
                it.value() = inner;
                bChanged = true;
            }
        } else {
            QJsonArray items = it.value().toArray();
            if (FixTimes(items, i64NowMs)) {
                it.value() = items;
                bChanged = true;
            }
        }
    }
    return bChanged;
}

// The item's time: "time_ms", or "time" in seconds with the "ms" part.
qint64 AbsoluteTimeMs(const QJsonObject& item) {
    if (item.contains(QStringLiteral("time_ms"))) {
        return qint64(item.value(QStringLiteral("time_ms")).toDouble());
    }
    return item.value(QStringLiteral("time")).toInteger() * 1000 + item.value(QStringLiteral("ms")).toInteger(0);
}

SimAlert ReadAlert(const QString& strDeviceId, const QJsonObject& item) {
    SimAlert alert;
    alert.strDeviceId = strDeviceId;
    alert.i64TimeMs = AbsoluteTimeMs(item);
    alert.iType = item.value(QStringLiteral("type")).toInt(0);
    alert.iSubType = item.value(QStringLiteral("sub_type")).toInt(1);
    alert.iCategory = item.value(QStringLiteral("category")).toInt(0);
    alert.strMessage = item.value(QStringLiteral("message")).toString();
    alert.strClip = item.value(QStringLiteral("clip")).toString();
    const QJsonValue pictures = item.value(QStringLiteral("pictures"));
    if (pictures.isArray()) {
        for (const QJsonValue& picture : pictures.toArray()) {
            alert.listPictures << picture.toString();
        }
    } else if (pictures.isString()) {
        alert.listPictures << pictures.toString();
    }
    if (item.contains(QStringLiteral("picture"))) {
        alert.listPictures << item.value(QStringLiteral("picture")).toString();
    }
    alert.strVideoPwd = item.value(QStringLiteral("video_pwd")).toString();
    alert.strPicPwd = item.value(QStringLiteral("pic_pwd")).toString();
    alert.i64ExpiresAt = item.value(QStringLiteral("expires_at")).toInteger(-1);
    alert.i64ExpiresIn = item.value(QStringLiteral("expires_in")).toInteger(-1);
    alert.bExpiresInMs = item.value(QStringLiteral("expires_ms")).toBool(false);
    alert.outTime = item.value(QStringLiteral("out_time"));
    alert.value = item.value(QStringLiteral("value"));
    alert.fifth = item.value(QStringLiteral("fifth"));
    alert.strEncryptPwd = item.value(QStringLiteral("encrypt_pwd")).toString();
    alert.rawBody = item.value(QStringLiteral("raw_body"));
    return alert;
}

void SortNewestFirst(typeSimAlerts& listAlerts) {
    std::stable_sort(listAlerts.begin(), listAlerts.end(),
                     [](const SimAlert& a, const SimAlert& b) { return a.i64TimeMs > b.i64TimeMs; });
}

// Brings the index up to date with the state; the caller holds the index's lock.
void RefreshIndex(CSimContext& context, SimAlertIndex& index) {
    if (index.uiRevision == context.state.Revision()) {
        return;
    }
    const qint64 i64NowMs = NowMs();
    context.state.Update([i64NowMs](QJsonObject& root) {
        for (const QString& strName : {kSectionAlerts, kSectionDeleted, kSectionPartner}) {
            QJsonObject section = root.value(strName).toObject();
            const int iDepth = strName == kSectionPartner ? 1 : 2;
            if (strName == kSectionDeleted) {
                // {"<userid>": [items with "uid"]}
                bool bChanged = false;
                for (auto it = section.begin(); it != section.end(); ++it) {
                    QJsonArray items = it.value().toArray();
                    if (FixTimes(items, i64NowMs)) {
                        it.value() = items;
                        bChanged = true;
                    }
                }
                if (bChanged) {
                    root.insert(strName, section);
                }
            } else if (FixSectionTimes(section, iDepth, i64NowMs)) {
                root.insert(strName, section);
            }
        }
    });
    index.uiRevision = context.state.Revision();

    index.mapOwn.clear();
    index.mapDeleted.clear();
    index.mapCategories.clear();
    index.listPartner.clear();
    index.listPartnerTokens.clear();

    const QJsonObject own = context.state.Section(kSectionAlerts).toObject();
    for (auto user = own.begin(); user != own.end(); ++user) {
        const qint64 i64UserId = user.key().toLongLong();
        typeSimAlerts& listAlerts = index.mapOwn[i64UserId];
        const QJsonObject cameras = user.value().toObject();
        for (auto camera = cameras.begin(); camera != cameras.end(); ++camera) {
            int& iCategory = index.mapCategories[i64UserId][camera.key()];
            iCategory = 0;
            for (const QJsonValue& item : camera.value().toArray()) {
                listAlerts.push_back(ReadAlert(camera.key(), item.toObject()));
                iCategory = qMax(iCategory, listAlerts.back().iCategory);
            }
        }
        SortNewestFirst(listAlerts);
    }
    const QJsonObject deleted = context.state.Section(kSectionDeleted).toObject();
    for (auto user = deleted.begin(); user != deleted.end(); ++user) {
        typeSimAlerts& listAlerts = index.mapDeleted[user.key().toLongLong()];
        for (const QJsonValue& item : user.value().toArray()) {
            listAlerts.push_back(ReadAlert(item.toObject().value(QStringLiteral("uid")).toString(), item.toObject()));
        }
        SortNewestFirst(listAlerts);
    }
    const QJsonObject partner = context.state.Section(kSectionPartner).toObject();
    for (auto camera = partner.begin(); camera != partner.end(); ++camera) {
        for (const QJsonValue& item : camera.value().toArray()) {
            index.listPartner.push_back(ReadAlert(camera.key(), item.toObject()));
        }
    }
    SortNewestFirst(index.listPartner);
    for (const QJsonValue& token : context.state.Section(kSectionPartnerTokens).toArray()) {
        index.listPartnerTokens << token.toString();
    }
}

// The newest iLimit alerts with a second in [from, to], newest first, finishing the second of the last.
std::vector<const SimAlert*> Page(const typeSimAlerts& listAlerts, qint64 i64From, qint64 i64To, int iLimit) {
    std::vector<const SimAlert*> listPage;
    auto it = std::lower_bound(listAlerts.begin(), listAlerts.end(), i64To,
                               [](const SimAlert& alert, qint64 i64Second) { return alert.Second() > i64Second; });
    for (; it != listAlerts.end() && it->Second() >= i64From; ++it) {
        if (int(listPage.size()) >= iLimit && (listPage.empty() || it->Second() != listPage.back()->Second())) {
            break;
        }
        listPage.push_back(&*it);
    }
    return listPage;
}

// The page a list ("list", "del_list", "partner") answers: with the list named in "alert_flood", "count"
// alerts ("limit" when absent) of its "uid" (and its alert fields), all at "to" but the last, one second
// before it, so that every page is full and the next one goes back two seconds; with "apart", each one
// second older than the one before, from "to" on. The flood answers only requests starting at its "from"
// when it has one. Otherwise the newest alerts of the range. pFlood keeps the flood's alerts.
std::vector<const SimAlert*> ListPage(CSimContext& context, const char* szList, const typeSimAlerts& listAlerts,
                                      qint64 i64From, qint64 i64To, int iLimit, typeSimAlerts* pFlood) {
    const QJsonObject flood = context.state.Section(kSectionFlood).toObject().value(QLatin1String(szList)).toObject();
    const QJsonValue floodFrom = flood.value(QStringLiteral("from"));
    if (flood.isEmpty() || (!floodFrom.isUndefined() && floodFrom.toInteger() != i64From)) {
        return Page(listAlerts, i64From, i64To, iLimit);
    }
    SimAlert alert = ReadAlert(flood.value(QStringLiteral("uid")).toString(), flood);
    const int iCount = flood.value(QStringLiteral("count")).toInt(iLimit);
    const bool bApart = flood.value(QStringLiteral("apart")).toBool(false);
    for (int i = 0; i < iCount; ++i) {
        const qint64 i64Second = bApart ? i64To - i : (i + 1 < iCount ? i64To : i64To - 1);
        alert.i64TimeMs = i64Second * 1000;
        pFlood->push_back(alert);
    }
    std::vector<const SimAlert*> listPage;
    for (const SimAlert& floodAlert : *pFlood) {
        listPage.push_back(&floodAlert);
    }
    return listPage;
}

// The alerts of a user in one of the index's maps; none for a user without any.
const typeSimAlerts& UserAlerts(const std::map<qint64, typeSimAlerts>& mapAlerts, qint64 i64UserId) {
    static const typeSimAlerts kNone;
    const auto it = mapAlerts.find(i64UserId);
    return it != mapAlerts.end() ? it->second : kNone;
}

// Key of the media signatures: made once per run of the service.
const QByteArray& SignatureKey() {
    static const QByteArray key = [] {
        quint32 words[8];
        QRandomGenerator::system()->fillRange(words);
        return QByteArray(reinterpret_cast<const char*>(words), sizeof(words));
    }();
    return key;
}

// The signature of a media address binds its name, its "Expires" text, the alert (camera and time) and the
// item's password, so the media route finds the item (and its key) that an address was made for.
QString MediaSignature(const QString& strName, const QString& strExpires, const SimAlert& alert,
                       const QString& strPassword) {
    const QByteArray text = strName.toUtf8() + '\n' + strExpires.toUtf8() + '\n' + alert.strDeviceId.toUtf8() + '\n' +
                            QByteArray::number(alert.i64TimeMs) + '\n' + strPassword.toUtf8();
    return QString::fromLatin1(QMessageAuthenticationCode::hash(text, SignatureKey(), QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// The second from which the alert's addresses are void, for a request made now.
qint64 ExpirySecond(const SimAlert& alert, qint64 i64RequestMinutes) {
    if (alert.i64ExpiresAt >= 0) {
        return alert.i64ExpiresAt;
    }
    const qint64 i64Now = NowMs() / 1000;
    return alert.i64ExpiresIn >= 0 ? i64Now + alert.i64ExpiresIn : i64Now + i64RequestMinutes * 60;
}

QString MediaAddress(const httplib::Request& request, const SimAlert& alert, const QString& strName,
                     qint64 i64ExpirySecond, bool bInMs, const QString& strPassword) {
    const QString strExpires = QString::number(bInMs ? i64ExpirySecond * 1000 : i64ExpirySecond);
    return SimExpandBase(request,
                         QStringLiteral("{base}/media/alerts/%1?Expires=%2&Signature=%3")
                             .arg(strName, strExpires, MediaSignature(strName, strExpires, alert, strPassword)));
}

// The password of the picture at iIndex: the matching part of the comma-joined texts, else the whole text.
QString PicturePassword(const SimAlert& alert, int iIndex) {
    const QStringList listPasswords = alert.strPicPwd.split(QLatin1Char(','));
    return iIndex < listPasswords.size() ? listPasswords[iIndex] : alert.strPicPwd;
}

QJsonObject OwnAlertJson(const httplib::Request& request, const SimAlert& alert, qint64 i64RequestMinutes) {
    QJsonObject item{
        {QStringLiteral("uid"), alert.strDeviceId},       {QStringLiteral("type"), alert.iType},
        {QStringLiteral("sub_type"), alert.iSubType},     {QStringLiteral("time"), double(alert.i64TimeMs)},
        {QStringLiteral("category"), alert.iCategory},    {QStringLiteral("message"), alert.strMessage},
        {QStringLiteral("video_pwd"), alert.strVideoPwd}, {QStringLiteral("pic_pwd"), alert.strPicPwd}};
    const qint64 i64Expiry = ExpirySecond(alert, i64RequestMinutes);
    if (!alert.strClip.isEmpty()) {
        item.insert(QStringLiteral("video_urls"),
                    MediaAddress(request, alert, alert.strClip, i64Expiry, alert.bExpiresInMs, alert.strVideoPwd));
    }
    QStringList listUrls;
    for (int i = 0; i < alert.listPictures.size(); ++i) {
        listUrls << MediaAddress(request, alert, alert.listPictures[i], i64Expiry, alert.bExpiresInMs,
                                 PicturePassword(alert, i));
    }
    if (!listUrls.isEmpty()) {
        item.insert(QStringLiteral("pic_urls"), listUrls.join(QLatin1Char(',')));
    }
    return item;
}

QJsonObject PartnerAlertJson(const httplib::Request& request, const SimAlert& alert) {
    const qint64 i64Expiry = ExpirySecond(alert, kDefaultExpiresMinutes);
    const QJsonValue outTime = alert.outTime.isUndefined() ? QJsonValue(double(i64Expiry)) : alert.outTime;
    QJsonObject urls;
    if (!alert.strClip.isEmpty()) {
        urls.insert(QStringLiteral("video"),
                    QJsonObject{{QStringLiteral("get_url"),
                                 MediaAddress(request, alert, alert.strClip, i64Expiry, false, alert.strVideoPwd)},
                                {QStringLiteral("out_time"), outTime}});
    }
    if (!alert.listPictures.isEmpty()) {
        urls.insert(QStringLiteral("image"),
                    QJsonObject{{QStringLiteral("get_url"), MediaAddress(request, alert, alert.listPictures.first(),
                                                                         i64Expiry, false, alert.strPicPwd)},
                                {QStringLiteral("out_time"), outTime}});
    }
    QString strValue = alert.value.toString();
    if (!alert.value.isString()) {
        QJsonArray values{QStringLiteral("video"), QStringLiteral("image"), alert.strVideoPwd, alert.strPicPwd};
        if (!alert.fifth.isUndefined()) {
            values.append(alert.fifth);
        }
        strValue = QString::fromUtf8(QJsonDocument(values).toJson(QJsonDocument::Compact));
    }
    return QJsonObject{{QStringLiteral("did"), alert.strDeviceId},
                       {QStringLiteral("time"), double(alert.Second())},
                       {QStringLiteral("value"), strValue},
                       {QStringLiteral("urls"), urls}};
}

void ReplyPartner(httplib::Response& response, int iCode, const QJsonValue& result = QJsonValue::Undefined) {
    QJsonObject body{{QStringLiteral("code"), iCode}};
    if (!result.isUndefined()) {
        body.insert(QStringLiteral("result"), result);
    } else {
        body.insert(QStringLiteral("msg"), iCode == kPartnerCodeTokenExpired ? QStringLiteral("token expired")
                                                                             : QStringLiteral("invalid request"));
    }
    SimReplyJson(response, body);
}

// The partner cloud's checks of "accessToken" and "clientId"; false when it has answered.
bool CheckPartnerRequest(CSimContext& context, const typeSimQueryItems& items, httplib::Response& response) {
    SimAlertIndex& index = Index();
    std::lock_guard<std::mutex> lock(index.mutex);
    RefreshIndex(context, index);
    const QString strToken = SimQueryValue(items, "accessToken");
    if (strToken.isEmpty() || !index.listPartnerTokens.contains(strToken)) {
        ReplyPartner(response, kPartnerCodeTokenExpired);
        return false;
    }
    if (SimQueryValue(items, "clientId") != context.mapConfig.value(QStringLiteral("Hosts/PartnerClientId"))) {
        ReplyPartner(response, kPartnerCodeBadClient);
        return false;
    }
    return true;
}

// Removes the user's alerts of these cameras and seconds from "alerts" and records them in
// "alerts_deleted".
void DeleteOwnAlerts(CSimContext& context, qint64 i64UserId, const QList<QPair<QString, qint64>>& listEvents) {
    const QString strUser = QString::number(i64UserId);
    context.state.Update([&](QJsonObject& root) {
        QJsonObject own = root.value(kSectionAlerts).toObject();
        QJsonObject cameras = own.value(strUser).toObject();
        QJsonObject deletedSection = root.value(kSectionDeleted).toObject();
        QJsonArray deleted = deletedSection.value(strUser).toArray();
        for (const auto& event : listEvents) {
            QJsonArray items = cameras.value(event.first).toArray();
            QJsonArray kept;
            for (const QJsonValue& value : items) {
                QJsonObject item = value.toObject();
                if (AbsoluteTimeMs(item) / 1000 == event.second) {
                    QJsonObject record{{QStringLiteral("uid"), event.first},
                                       {QStringLiteral("time_ms"), double(AbsoluteTimeMs(item))},
                                       {QStringLiteral("type"), item.value(QStringLiteral("type"))},
                                       {QStringLiteral("sub_type"), item.value(QStringLiteral("sub_type"))},
                                       {QStringLiteral("category"), item.value(QStringLiteral("category")).toInt(0)}};
                    deleted.append(record);
                } else {
                    kept.append(item);
                }
            }
            cameras.insert(event.first, kept);
        }
        own.insert(strUser, cameras);
        root.insert(kSectionAlerts, own);
        deletedSection.insert(strUser, deleted);
        root.insert(kSectionDeleted, deletedSection);
    });
}

// The media as the service delivers them: 4 bytes that carry nothing, then AES-128-ECB of the file with its
// last block filled with zero bytes, under the first 16 bytes of the password (zero-extended).
QByteArray EncryptMedia(QByteArray plain, const QString& strPassword) {
    QByteArray key = strPassword.toUtf8().left(16);
    key.append(QByteArray(16 - key.size(), '\0'));
    if (plain.size() % 16 != 0) {
        plain.append(QByteArray(16 - plain.size() % 16, '\0'));
    }
    QByteArray out(plain.size(), '\0');
    EVP_CIPHER_CTX* pContext = EVP_CIPHER_CTX_new();
    int iLength = 0;
    const bool bOk =
        pContext &&
        EVP_EncryptInit_ex(pContext, EVP_aes_128_ecb(), nullptr,
                           reinterpret_cast<const unsigned char*>(key.constData()), nullptr) == 1 &&
        EVP_CIPHER_CTX_set_padding(pContext, 0) == 1 &&
        EVP_EncryptUpdate(pContext, reinterpret_cast<unsigned char*>(out.data()), &iLength,
                          reinterpret_cast<const unsigned char*>(plain.constData()), int(plain.size())) == 1;
    EVP_CIPHER_CTX_free(pContext);
    if (!bOk) {
        return QByteArray();
    }
    quint32 uiLead = QRandomGenerator::global()->generate();
    return QByteArray(reinterpret_cast<const char*>(&uiLead), 4) + out;
}

// The alert and password that a media address was made for, found by its signature.
bool FindMedia(const SimAlertIndex& index, const QString& strName, const QString& strExpires,
               const QString& strSignature, SimAlert* pAlert, QString* pPassword) {
    auto match = [&](const SimAlert& alert, bool bPartner) {
        QStringList listPasswords;
        if (alert.strClip == strName) {
            listPasswords << alert.strVideoPwd;
        }
        for (int i = 0; i < alert.listPictures.size(); ++i) {
            if (alert.listPictures[i] == strName) {
                listPasswords << (bPartner ? alert.strPicPwd : PicturePassword(alert, i));
            }
        }
        for (const QString& strPassword : listPasswords) {
            if (MediaSignature(strName, strExpires, alert, strPassword) == strSignature) {
                *pAlert = alert;
                *pPassword = strPassword;
                return true;
            }
        }
        return false;
    };
    for (const auto& user : index.mapOwn) {
        for (const SimAlert& alert : user.second) {
            if (match(alert, false)) {
                return true;
            }
        }
    }
    for (const SimAlert& alert : index.listPartner) {
        if (match(alert, true)) {
            return true;
        }
    }
    return false;
}

const char* MediaContentType(const QString& strName) {
    if (strName.endsWith(QLatin1String(".mp4"))) {
        return "video/mp4";
    }
    if (strName.endsWith(QLatin1String(".png"))) {
        return "image/png";
    }
    return "image/jpeg";
}

}  // namespace

void RegisterAlertRoutes(CSimRouter& router) {
    CSimContext& context = router.Context();

    // The user's alerts of [from, to]: {"uid", "type", "sub_type", "time" (ms), "category", "message",
    // "video_urls", "pic_urls" (joined by ","), "video_pwd", "pic_pwd"}.
    router.Api("GET", "v2/alert/list", ESimAuth::Signed,
               [&context](const httplib::Request& request, httplib::Response& response) {
                   const typeSimQueryItems items = SimQueryItems(request);
                   const qint64 i64UserId = SimQueryValue(items, "userid").toLongLong();
                   const qint64 i64Minutes = SimHasQueryItem(items, "expires")
                                                 ? SimQueryValue(items, "expires").toLongLong()
                                                 : kDefaultExpiresMinutes;
                   QJsonArray data;
                   SimAlertIndex& index = Index();
                   std::lock_guard<std::mutex> lock(index.mutex);
                   RefreshIndex(context, index);
                   typeSimAlerts flood;
                   for (const SimAlert* pAlert :
                        ListPage(context, "list", UserAlerts(index.mapOwn, i64UserId),
                                 SimQueryValue(items, "from").toLongLong(), SimQueryValue(items, "to").toLongLong(),
                                 SimQueryValue(items, "limit").toInt(), &flood)) {
                       data.append(OwnAlertJson(request, *pAlert, i64Minutes));
                   }
                   SimReplyOk(response, data);
               });

    // The user's deleted alerts of [from, to]: {"uid", "type", "sub_type", "time" (ms), "category"}.
    router.Api("GET", "v5/alert/del_list", ESimAuth::Signed,
               [&context](const httplib::Request& request, httplib::Response& response) {
                   const typeSimQueryItems items = SimQueryItems(request);
                   QJsonArray data;
                   SimAlertIndex& index = Index();
                   std::lock_guard<std::mutex> lock(index.mutex);
                   RefreshIndex(context, index);
                   typeSimAlerts flood;
                   for (const SimAlert* pAlert :
                        ListPage(context, "del_list",
                                 UserAlerts(index.mapDeleted, SimQueryValue(items, "userid").toLongLong()),
                                 SimQueryValue(items, "from").toLongLong(), SimQueryValue(items, "to").toLongLong(),
                                 SimQueryValue(items, "limit").toInt(), &flood)) {
                       data.append(QJsonObject{{QStringLiteral("uid"), pAlert->strDeviceId},
                                               {QStringLiteral("type"), pAlert->iType},
                                               {QStringLiteral("sub_type"), pAlert->iSubType},
                                               {QStringLiteral("time"), double(pAlert->i64TimeMs)},
                                               {QStringLiteral("category"), pAlert->iCategory}});
                   }
                   SimReplyOk(response, data);
               });

    // "events" = [{"uid": ..., "time": <ms>}]: every alert of that camera in that second goes. Only the
    // owner of a camera may delete its alerts.
    router.Api("DELETE", "v4/alert/events", ESimAuth::Signed,
               [&context](const httplib::Request& request, httplib::Response& response) {
                   const typeSimQueryItems items = SimQueryItems(request);
                   const qint64 i64UserId = SimQueryValue(items, "userid").toLongLong();
                   const QJsonDocument events = QJsonDocument::fromJson(SimQueryValue(items, "events").toUtf8());
                   if (!events.isArray() || events.array().isEmpty()) {
                       SimReplyEnvelope(response, QStringLiteral("40000"), QStringLiteral("invalid events"));
                       return;
                   }
                   QList<QPair<QString, qint64>> listEvents;
                   {
                       SimAlertIndex& index = Index();
                       std::lock_guard<std::mutex> lock(index.mutex);
                       RefreshIndex(context, index);
                       const std::map<QString, int>& mapCategories = index.mapCategories[i64UserId];
                       for (const QJsonValue& value : events.array()) {
                           const QString strUid = value.toObject().value(QStringLiteral("uid")).toString();
                           const auto it = mapCategories.find(strUid);
                           if (it == mapCategories.end() || it->second != 0) {
                               SimReplyEnvelope(response, QString::fromLatin1(kCodeNotOwner),
                                                QStringLiteral("not the owner of the camera"));
                               return;
                           }
                           listEvents.append(qMakePair(
                               strUid, qint64(value.toObject().value(QStringLiteral("time")).toDouble()) / 1000));
                       }
                   }
                   DeleteOwnAlerts(context, i64UserId, listEvents);
                   SimReplyOk(response);
               });

    // Memomotion clips of the user (fixture section "memomotions": {"<userid>": [{"devUid", "startTime",
    // "endTime" (s), "id", "expire" (s; 0 or absent: an address without "expire"), "hls" (a playlist of
    // /media/hls/, "clip60" when absent)}]}), those starting in [start_time, end_time], at most "limit",
    // newest first, with "videoPlayUrl" naming the playlist.
    router.Api("GET", "v5/cloud/memomotions", ESimAuth::Signed,
               [&context](const httplib::Request& request, httplib::Response& response) {
                   const typeSimQueryItems items = SimQueryItems(request);
                   const QString strUser = SimQueryValue(items, "userid");
                   const qint64 i64From = SimQueryValue(items, "start_time").toLongLong();
                   const qint64 i64To = SimQueryValue(items, "end_time").toLongLong();
                   const int iLimit = SimQueryValue(items, "limit").toInt();
                   QList<QJsonObject> listItems;
                   for (const QJsonValue& value :
                        context.state.Section(QStringLiteral("memomotions")).toObject().value(strUser).toArray()) {
                       const QJsonObject item = value.toObject();
                       const qint64 i64Start = qint64(item.value(QStringLiteral("startTime")).toDouble());
                       if (i64Start >= i64From && i64Start <= i64To) {
                           listItems.append(item);
                       }
                   }
                   std::sort(listItems.begin(), listItems.end(), [](const QJsonObject& a, const QJsonObject& b) {
                       return a.value(QStringLiteral("startTime")).toDouble() >
                              b.value(QStringLiteral("startTime")).toDouble();
                   });
                   QJsonArray data;
                   for (const QJsonObject& item : listItems) {
                       if (iLimit > 0 && data.size() >= iLimit) {
                           break;
                       }
                       const int iId = item.value(QStringLiteral("id")).toInt();
                       const qint64 i64Expire = qint64(item.value(QStringLiteral("expire")).toDouble());
                       const QString strHls = item.value(QStringLiteral("hls")).toString(QStringLiteral("clip60"));
                       QString strUrl = QStringLiteral("{base}/media/hls/%1/index.m3u8?memo=%2").arg(strHls).arg(iId);
                       if (i64Expire > 0) {
                           strUrl += QStringLiteral("&expire=%1").arg(i64Expire);
                       }
                       QJsonObject out = item;
                       out.remove(QStringLiteral("expire"));
                       out.remove(QStringLiteral("hls"));
                       out.insert(QStringLiteral("videoPlayUrl"), SimExpandBase(request, strUrl));
                       data.append(out);
                   }
                   SimReplyOk(response, data);
               });

    // One memomotion clip of the user by its id (the last path segment, also in "memoIds").
    router.Raw("DELETE", R"(/(?:us|eu|asia)/v5/cloud/memomotion/[^/]+)",
               [&context](const httplib::Request& request, httplib::Response& response) {
                   const typeSimQueryItems items = SimQueryItems(request);
                   const QString strUser = SimQueryValue(items, "userid");
                   const QString strId = SimQueryValue(items, "memoIds");
                   bool bFound = false;
                   context.state.Update([&](QJsonObject& root) {
                       QJsonObject sections = root.value(QStringLiteral("memomotions")).toObject();
                       QJsonArray kept;
                       for (const QJsonValue& value : sections.value(strUser).toArray()) {
                           if (QString::number(value.toObject().value(QStringLiteral("id")).toInt()) == strId) {
                               bFound = true;
                           } else {
                               kept.append(value);
                           }
                       }
                       sections.insert(strUser, kept);
                       root.insert(QStringLiteral("memomotions"), sections);
                   });
                   if (bFound) {
                       SimReplyOk(response);
                   } else {
                       SimReplyEnvelope(response, QStringLiteral("40400"), QStringLiteral("no such memomotion"));
                   }
               });

    // Partner: "data" = {"limit", "time_end", "time_start", "model", "type", "key"}; "result" elements
    // {"did", "time" (s), "value" (JSON text), "urls" {"video"|"image": {"get_url", "out_time"}}}.
    router.Raw(
        "GET", R"(/partner/[A-Za-z0-9_]+/user/get_user_device_data)",
        [&context](const httplib::Request& request, httplib::Response& response) {
            const typeSimQueryItems items = SimQueryItems(request);
            if (!CheckPartnerRequest(context, items, response)) {
                return;
            }
            const QJsonObject data = QJsonDocument::fromJson(SimQueryValue(items, "data").toUtf8()).object();
            if (!data.value(QStringLiteral("time_start")).isDouble() ||
                !data.value(QStringLiteral("time_end")).isDouble() || !data.value(QStringLiteral("limit")).isDouble()) {
                ReplyPartner(response, kPartnerCodeBadRequest);
                return;
            }
            QJsonArray result;
            SimAlertIndex& index = Index();
            std::lock_guard<std::mutex> lock(index.mutex);
            RefreshIndex(context, index);
            typeSimAlerts flood;
            for (const SimAlert* pAlert :
                 ListPage(context, "partner", index.listPartner, data.value(QStringLiteral("time_start")).toInteger(),
                          data.value(QStringLiteral("time_end")).toInteger(),
                          data.value(QStringLiteral("limit")).toInt(), &flood)) {
                result.append(PartnerAlertJson(request, *pAlert));
            }
            ReplyPartner(response, kPartnerCodeOk, result);
        });

    // Partner: "data" = [{"did", "time" (s), "type", "key"}]: the alerts of that camera and second go.
    router.Raw("POST", R"(/partner/[A-Za-z0-9_]+/user/del_user_device_data_batch)",
               [&context](const httplib::Request& request, httplib::Response& response) {
                   const typeSimQueryItems items = SimQueryItems(request);
                   if (!CheckPartnerRequest(context, items, response)) {
                       return;
                   }
                   const QJsonDocument data = QJsonDocument::fromJson(SimQueryValue(items, "data").toUtf8());
                   if (!data.isArray() || data.array().isEmpty()) {
                       ReplyPartner(response, kPartnerCodeBadRequest);
                       return;
                   }
                   context.state.Update([&data](QJsonObject& root) {
                       QJsonObject partner = root.value(kSectionPartner).toObject();
                       for (const QJsonValue& value : data.array()) {
                           const QString strDid = value.toObject().value(QStringLiteral("did")).toString();
                           const qint64 i64Second = value.toObject().value(QStringLiteral("time")).toInteger();
                           QJsonArray kept;
                           for (const QJsonValue& item : partner.value(strDid).toArray()) {
                               if (AbsoluteTimeMs(item.toObject()) / 1000 != i64Second) {
                                   kept.append(item);
                               }
                           }
                           if (partner.contains(strDid)) {
                               partner.insert(strDid, kept);
                           }
                       }
                       root.insert(kSectionPartner, partner);
                   });
                   ReplyPartner(response, kPartnerCodeOk, QString());
               });

    // An alert's picture or clip, encrypted under its password, while its address is valid: the
    // "Signature" must be the one the lists gave out, and from the "Expires" second on the answer is 403.
    router.Raw("GET", R"(/media/alerts/([A-Za-z0-9_.-]+))",
               [&context](const httplib::Request& request, httplib::Response& response) {
                   const QString strName = QString::fromStdString(request.matches[1]);
                   const typeSimQueryItems items = SimQueryItems(request);
                   const QString strExpires = SimQueryValue(items, "Expires");
                   bool bNumber = false;
                   const qint64 i64Expires = strExpires.toLongLong(&bNumber);
                   const qint64 i64NowMs = NowMs();
                   const qint64 i64Expiry = i64Expires > i64NowMs ? i64Expires / 1000 : i64Expires;
                   SimAlert alert;
                   QString strPassword;
                   {
                       SimAlertIndex& index = Index();
                       std::lock_guard<std::mutex> lock(index.mutex);
                       RefreshIndex(context, index);
                       if (!bNumber || !FindMedia(index, strName, strExpires, SimQueryValue(items, "Signature"), &alert,
                                                  &strPassword)) {
                           response.status = 403;
                           return;
                       }
                   }
                   if (i64NowMs / 1000 >= i64Expiry) {
                       response.status = 403;
                       return;
                   }
                   if (alert.rawBody.isString()) {
                       response.set_content(alert.rawBody.toString().toStdString(), "application/octet-stream");
                       return;
                   }
                   const QString folder =
                       QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
                   QFile file(folder + QStringLiteral("/sim-fixtures/media/alerts/") + strName);
                   if (!file.open(QIODevice::ReadOnly)) {
                       response.status = 404;
                       return;
                   }
                   const QByteArray body =
                       EncryptMedia(file.readAll(), alert.strEncryptPwd.isEmpty() ? strPassword : alert.strEncryptPwd);
                   response.set_content(body.toStdString(), MediaContentType(strName));
               });
}
