/*
 * Builds and sends the analytics requests. An address starts from the region's base, gains the
 * common items and then whatever the caller appends through globalDAAddQueryItem, the one place
 * where keys and values are encoded. The event builders all end in globalDABuildEntryJson, which
 * returns text and leaves adding it to the address to the caller. Sending is separate:
 * globalDASendRequest turns a finished address into a GET and hands back the reply. Two lookups at
 * the end translate a camera's device id into its engine name and model code.
 */
#include "DARequest.h"

#include <QCryptographicHash>
#include <QGuiApplication>
#include <QLocale>
#include <QNetworkReply>
#include <QScreen>
#include <QStringList>

#include <cJSON.h>

#include "GlobalClock.h"
#include "RegionLanguageMgr.h"
#include "StartupGlobals.h"
#include "SystemInfo.h"
#include "http/ApiUrl.h"
#include "http/QZHttpManager.h"
#include "http/ReplySizeCap.h"
#include "http/SendOnce.h"
#include "interface/ICameraShowMgr.h"
#include "log/QZLog.h"
#include "session/QZUserInfoMgr.h"

namespace {
// Standard Base64 can hold "+", "/" and "=", so the result has to pass through
// globalDAAddQueryItem before it stands in an address.
QString Base64Text(const QString& strText) {
    return QString::fromLatin1(strText.toUtf8().toBase64());
}
}  // namespace

// The existing query is read in its encoded form and only extended, so earlier items keep their
// escapes. Key and value are encoded as UTF-8 bytes: "a+b=" becomes "a%2Bb%3D". An existing key is
// not replaced; adding it again gives a second item.
void globalDAAddQueryItem(QUrl* pUrl, const QString& strKey, const QString& strValue) {
    QByteArray query = pUrl->query(QUrl::FullyEncoded).toLatin1();
    if (pUrl->hasQuery()) {
        query += '&';
    }
    query += QUrl::toPercentEncoding(strKey) + '=' + QUrl::toPercentEncoding(strValue);
    // StrictMode takes the text as already encoded. DecodedMode would turn each "%" into "%25" and
    // encode the items twice.
    pUrl->setQuery(QString::fromLatin1(query), QUrl::StrictMode);
}

void globalDABuildRequestUrl(QUrl* pOut) {
    *pOut = QUrl(globalJoinApiAddress(g_strLogBaseUrl, QStringLiteral("info.gif")));
    globalDAAddCommonQueryItems(pOut);
}

void globalDAAddCommonQueryItems(QUrl* pUrl) {
    globalDAAddQueryItem(pUrl, QStringLiteral("cid"), globalDAGetClientId());
    globalDAAddQueryItem(pUrl, QStringLiteral("p"), QStringLiteral("pc"));
    globalDAAddQueryItem(pUrl, QStringLiteral("ov"), globalDAGetOSVersion());
    globalDAAddQueryItem(pUrl, QStringLiteral("an"), QStringLiteral("devedaririvaza"));
    globalDAAddQueryItem(pUrl, QStringLiteral("ul"), globalDAGetLocaleName());
    globalDAAddQueryItem(pUrl, QStringLiteral("av"), globalGetClientVersion());
    globalDAAddQueryItem(pUrl, QStringLiteral("sr"), globalDAGetScreenSize());
    globalDAAddQueryItem(pUrl, QStringLiteral("v"), QStringLiteral("1"));
    // The hashed session id goes out as "uid" for each of the three account types, while "uid2"
    // takes its id from a different place for each and carries the type as a prefix. The default
    // branch still adds both keys with empty values, so the number and order of the items do not
    // depend on the sign-in.
    switch (CQZUserInfoMgr::GetInstance()->GetAccountType()) {
    case enum_account_type_quzen:
        globalDAAddUidItem(pUrl, QStringLiteral("uid"));
        globalDAAddOwnUid2Item(pUrl, QStringLiteral("uid2"), QStringLiteral("quzen_"));
        break;
    case enum_account_type_morrow:
        globalDAAddUidItem(pUrl, QStringLiteral("uid"));
        globalDAAddWQUid2Item(pUrl, QStringLiteral("uid2"), QStringLiteral("morrow_"));
        break;
    case enum_account_type_facebook:
        globalDAAddUidItem(pUrl, QStringLiteral("uid"));
        globalDAAddFacebookUid2Item(pUrl, QStringLiteral("uid2"), QStringLiteral("facebook_"));
        break;
    default:
        globalDAAddQueryItem(pUrl, QStringLiteral("uid"), QString());
        globalDAAddQueryItem(pUrl, QStringLiteral("uid2"), QString());
        break;
    }
}

QString globalDAGetClientId() {
    static QString s_strClientId;
    // A failed MAC lookup leaves the text empty, so that request carries an empty "cid" and the
    // next call tries again.
    if (s_strClientId.isEmpty()) {
        QString strMac;
        if (globalGetPhysicalMacAddress(strMac)) {
            s_strClientId = Base64Text(strMac);
        }
    }
    return s_strClientId;
}

QString globalDAGetOSVersion() {
    return globalGetOSVersion();
}

QString globalDAGetLocaleName() {
    return QLocale::system().name();
}

QString globalDAGetScreenSize() {
    // The cast yields null without an application object or with a plain QCoreApplication, so
    // primaryScreen is asked only when a GUI application exists.
    const QScreen* pScreen =
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
    if (!pScreen) {
        return QStringLiteral("0*0");
    }
    // Qt reports the size in device-independent pixels: 1536x864 at a ratio of 1.25 gives
    // "1920*1080".
    const QSize size = pScreen->size() * pScreen->devicePixelRatio();
    return QStringLiteral("%1*%2").arg(size.width()).arg(size.height());
}

void globalDAAddUidItem(QUrl* pUrl, const QString& strKey) {
    // The hash covers the decimal text of the id, not its binary form; changing that would change
    // the value for every user.
    const QByteArray digest = QCryptographicHash::hash(
        QByteArray::number(CQZUserInfoMgr::GetInstance()->GetUserInfo().userid), QCryptographicHash::Md5);
    globalDAAddQueryItem(pUrl, strKey, QString::fromLatin1(digest.toHex()));
}

// With the prefix "quzen_" and the id 42 the text is "quzen_42", its Base64 "cXV6ZW5fNDI=", and
// the query shows "cXV6ZW5fNDI%3D".
void globalDAAddOwnUid2Item(QUrl* pUrl, const QString& strKey, const QString& strPrefix) {
    const qint64 i64UserId = CQZUserInfoMgr::GetInstance()->GetUserInfo().userid;
    globalDAAddQueryItem(pUrl, strKey, Base64Text(strPrefix + QString::number(i64UserId)));
}

// Takes the id from the third-party sign-in data, not from the session's user info that "uid" is
// made of.
void globalDAAddWQUid2Item(QUrl* pUrl, const QString& strKey, const QString& strPrefix) {
    const qint64 i64UserId = CQZUserInfoMgr::GetInstance()->GetThirdPartyAuthInfo().userId;
    globalDAAddQueryItem(pUrl, strKey, Base64Text(strPrefix + QString::number(i64UserId)));
}

// This id is stored as text and is used as it stands, without a conversion to a number.
void globalDAAddFacebookUid2Item(QUrl* pUrl, const QString& strKey, const QString& strPrefix) {
    const QString strId = QString::fromStdWString(CQZUserInfoMgr::GetInstance()->GetFacebookUserInfo().id);
    globalDAAddQueryItem(pUrl, strKey, Base64Text(strPrefix + strId));
}

// Builds the tree, prints it and frees it. For type "a", name "b", the pair "k", "v" and the
// result "true" the text is
// {"data":[{"t":"a","c":"b","ts":1700000000000,"k":"v","result":"true"}]}, with the current time
// in milliseconds as "ts".
QString globalDABuildEntryJson(const QString& strType, const QString& strName, const QStringList& listPairs,
                               bool bWithResult, const QString& strResult) {
    cJSON* pRoot = cJSON_CreateObject();
    cJSON* pArray = cJSON_AddArrayToObject(pRoot, "data");
    cJSON* pEntry = cJSON_CreateObject();
    cJSON_AddStringToObject(pEntry, "t", strType.toUtf8().constData());
    cJSON_AddStringToObject(pEntry, "c", strName.toUtf8().constData());
    // Written as an integer text: a double could print in exponent form.
    cJSON_AddRawToObject(pEntry, "ts", QByteArray::number(globalGetCurrentMSecsSinceEpoch()).constData());
    // The list is read in steps of two, and a last key without a value is dropped. Keys are not
    // checked for duplicates, so a pair named "t", "c" or "ts" would stand in the entry beside the
    // fixed one.
    for (int i = 0; i + 1 < listPairs.size(); i += 2) {
        cJSON_AddStringToObject(pEntry, listPairs[i].toUtf8().constData(), listPairs[i + 1].toUtf8().constData());
    }
    if (bWithResult) {
        cJSON_AddStringToObject(pEntry, "result", strResult.toUtf8().constData());
    }
    // The array takes ownership of the entry, so deleting the root below frees the whole tree. The
    // printed text is a separate allocation with its own free.
    cJSON_AddItemToArray(pArray, pEntry);
    char* szText = cJSON_PrintUnformatted(pRoot);
    const QString strText = QString::fromUtf8(szText);
    cJSON_free(szText);
    cJSON_Delete(pRoot);
    return strText;
}

namespace {
QString BooleanResult(const QString& strType, const QString& strName, const QStringList& listPairs,
                      const QString& strResult) {
    // Emptiness is tested on the caller's text, because the mapped text is never empty. The
    // comparison is exact, so "True" and "1" both become "false".
    const bool bWith = !strResult.isEmpty();
    const QString strText = strResult == QLatin1String("true") ? QStringLiteral("true") : QStringLiteral("false");
    return globalDABuildEntryJson(strType, strName, listPairs, bWith, strText);
}
}  // namespace

QString globalDABuildEventJson(const QString& strType, const QString& strName, const QString& strResult) {
    return BooleanResult(strType, strName, QStringList(), strResult);
}

QString globalDABuildEventJsonWithParam(const QString& strType, const QString& strName, const QString& strKey,
                                        const QString& strValue, const QString& strResult) {
    return BooleanResult(strType, strName, QStringList{strKey, strValue}, strResult);
}

// From two pairs on, the result is passed through unmapped, so a caller can report a code or a
// word here. The overloads differ only in the number of arguments, 7, 9, 11 or 13, with the result
// last; leaving out one argument matches none of them and fails to compile.
QString globalDABuildEventJsonWithParams(const QString& strType, const QString& strName, const QString& strKey1,
                                         const QString& strValue1, const QString& strKey2, const QString& strValue2,
                                         const QString& strResult) {
    return globalDABuildEntryJson(strType, strName, QStringList{strKey1, strValue1, strKey2, strValue2},
                                  !strResult.isEmpty(), strResult);
}

QString globalDABuildEventJsonWithParams(const QString& strType, const QString& strName, const QString& strKey1,
                                         const QString& strValue1, const QString& strKey2, const QString& strValue2,
                                         const QString& strKey3, const QString& strValue3, const QString& strResult) {
    return globalDABuildEntryJson(strType, strName,
                                  QStringList{strKey1, strValue1, strKey2, strValue2, strKey3, strValue3},
                                  !strResult.isEmpty(), strResult);
}

QString globalDABuildEventJsonWithParams(const QString& strType, const QString& strName, const QString& strKey1,
                                         const QString& strValue1, const QString& strKey2, const QString& strValue2,
                                         const QString& strKey3, const QString& strValue3, const QString& strKey4,
                                         const QString& strValue4, const QString& strResult) {
    return globalDABuildEntryJson(
        strType, strName, QStringList{strKey1, strValue1, strKey2, strValue2, strKey3, strValue3, strKey4, strValue4},
        !strResult.isEmpty(), strResult);
}

QString globalDABuildEventJsonWithParams(const QString& strType, const QString& strName, const QString& strKey1,
                                         const QString& strValue1, const QString& strKey2, const QString& strValue2,
                                         const QString& strKey3, const QString& strValue3, const QString& strKey4,
                                         const QString& strValue4, const QString& strKey5, const QString& strValue5,
                                         const QString& strResult) {
    return globalDABuildEntryJson(
        strType, strName,
        QStringList{strKey1, strValue1, strKey2, strValue2, strKey3, strValue3, strKey4, strValue4, strKey5, strValue5},
        !strResult.isEmpty(), strResult);
}

QNetworkRequest globalDAMakeNetworkRequest(const QUrl& url, const QSslConfiguration& sslConfiguration,
                                           int iTransferTimeoutMs) {
    QNetworkRequest request(url);
    request.setSslConfiguration(sslConfiguration);
    request.setTransferTimeout(iTransferTimeoutMs);
    // A redirect answer ends the request as an ordinary reply, so the query with its account
    // identifiers is not carried on to another address.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    globalAskForUncodedReply(request);
    return request;
}

// Returns while the request is still running. The reply is not deleted here; whoever handles the
// manager's finished signal has to do that, as CLumadeskDA does in its slot.
QNetworkReply* globalDASendRequest(QNetworkAccessManager* pManager, const QUrl& url,
                                   const QSslConfiguration& sslConfiguration, int iTransferTimeoutMs) {
    QNetworkReply* pReply =
        globalSendOnce(pManager, globalDAMakeNetworkRequest(url, sslConfiguration, iTransferTimeoutMs), "GET");
    // The address stays out of the log: its query holds account identifiers.
    globalCapReplyBody(pReply, DEF_QZDA_MAX_REPLY_BYTES, [pReply](qint64 i64Bytes) {
        QZ_LOG(L"Network.log", enum_log_level_error, "globalDASendRequest", "reply from %s aborted: %lld bytes",
               qPrintable(pReply->url().host()), static_cast<long long>(i64Bytes));
    });
    return pReply;
}

void globalDALogTlsErrors(const char* szSource, QNetworkReply* pReply, const QList<QSslError>& listErrors) {
    QStringList listNames;
    for (const QSslError& error : listErrors) {
        listNames << error.errorString();
    }
    QZ_LOG(L"Network.log", enum_log_level_error, szSource, "TLS errors from %s: %s", qPrintable(pReply->url().host()),
           qPrintable(listNames.join(QStringLiteral("; "))));
}

QString globalDAGetCameraEngineType(const QString& strDeviceId) {
    IPBaseCameraStateMgr* pMgr = globalGetCameraStateMgr();
    QString strName;
    // A missing manager and a device without a record get the same fallback name, so a report
    // always has an engine value.
    if (!pMgr || !pMgr->GetCameraP2PTypeName(strDeviceId, &strName)) {
        return QStringLiteral("Raz");
    }
    return strName;
}

QString globalDAGetModelCode(const QString& strDeviceId) {
    STRU_DEVICE_INFO info;
    CQZUserInfoMgr::GetInstance()->GetCameraDeviceInfoByDeviceID(strDeviceId, &info);
    // Devices from another source are matched by their full model text. A text that is not listed
    // passes through unchanged, so a new model still shows up in the reports under its raw name.
    if (info.source != enum_device_type_Quzen) {
        if (info.model == QLatin1String("tallow.camera.v1")) {
            return QStringLiteral("K45");
        }
        if (info.model == QLatin1String("tallow.camera.vz1")) {
            return QStringLiteral("Z57");
        }
        return info.model;
    }
    static const char* const kOwnCodes[] = {"K45", "J73", "Q86", "Z57", "G94", "U38"};
    bool bOk = false;
    const int iModel = info.model.toInt(&bOk);
    // Own devices carry a number from 1 to 6 as text: "4" reads index 3 and gives "Z57", while "7"
    // is returned as it is. Comparing with the number printed again rejects forms such as "01",
    // which toInt accepts as 1.
    if (bOk && iModel >= 1 && iModel <= 6 && info.model == QString::number(iModel)) {
        return QLatin1String(kOwnCodes[iModel - 1]);
    }
    return info.model;
}
