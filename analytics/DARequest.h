#pragma once
// The form of every analytics request: a GET of "info.gif" under the region's analytics base, with the
// ten common items (machine, build, signed-in account), for camera events "csn", and last "data", the
// event entries as compact JSON. Every value is percent-encoded once over the unreserved set, so a "+"
// of Base64 never reads as a blank.

#include <QList>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QSslError>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// Appends key=value to the address's query, the value percent-encoded over the unreserved set.
void globalDAAddQueryItem(QUrl* pUrl, const QString& strKey, const QString& strValue);

// The base "<analytics base>/info.gif" (the base of the current region, read now) with the common items.
void globalDABuildRequestUrl(QUrl* pOut);
// cid, p, ov, an, ul, av, sr, v, uid, uid2 in that order.
void globalDAAddCommonQueryItems(QUrl* pUrl);

// Base64 of the machine's MAC text; kept once known, computed again while empty.
QString globalDAGetClientId();
QString globalDAGetOSVersion();
QString globalDAGetLocaleName();
// "<width>*<height>" of the primary screen in device pixels; "0*0" without a screen.
QString globalDAGetScreenSize();

// key = MD5 (32 lower-case hex digits) of the decimal user id of the session.
void globalDAAddUidItem(QUrl* pUrl, const QString& strKey);
// key = Base64 of UTF-8 (prefix + id): the own user id, the partner-brand user id, the Facebook id.
void globalDAAddOwnUid2Item(QUrl* pUrl, const QString& strKey, const QString& strPrefix);
void globalDAAddWQUid2Item(QUrl* pUrl, const QString& strKey, const QString& strPrefix);
void globalDAAddFacebookUid2Item(QUrl* pUrl, const QString& strKey, const QString& strPrefix);

// One entry {"data":[{"t","c","ts",pairs...,"result"}]} printed without whitespace. "result" is left out
// when the given text is empty; otherwise, with 0 or 1 pair, it is "true" for "true" and "false" for any
// other text, and with 2 to 5 pairs it is the text as given.
QString globalDABuildEventJson(const QString& strType, const QString& strName, const QString& strResult);
QString globalDABuildEventJsonWithParam(const QString& strType, const QString& strName, const QString& strKey,
                                        const QString& strValue, const QString& strResult);
QString globalDABuildEventJsonWithParams(const QString& strType, const QString& strName, const QString& strKey1,
                                         const QString& strValue1, const QString& strKey2, const QString& strValue2,
                                         const QString& strResult);
QString globalDABuildEventJsonWithParams(const QString& strType, const QString& strName, const QString& strKey1,
                                         const QString& strValue1, const QString& strKey2, const QString& strValue2,
                                         const QString& strKey3, const QString& strValue3, const QString& strResult);
QString globalDABuildEventJsonWithParams(const QString& strType, const QString& strName, const QString& strKey1,
                                         const QString& strValue1, const QString& strKey2, const QString& strValue2,
                                         const QString& strKey3, const QString& strValue3, const QString& strKey4,
                                         const QString& strValue4, const QString& strResult);
QString globalDABuildEventJsonWithParams(const QString& strType, const QString& strName, const QString& strKey1,
                                         const QString& strValue1, const QString& strKey2, const QString& strValue2,
                                         const QString& strKey3, const QString& strValue3, const QString& strKey4,
                                         const QString& strValue4, const QString& strKey5, const QString& strValue5,
                                         const QString& strResult);

// The entry text with the given pairs (key, value, key, value ...) and, when bWithResult, "result".
QString globalDABuildEntryJson(const QString& strType, const QString& strName, const QStringList& listPairs,
                               bool bWithResult, const QString& strResult);

// The GET of an analytics address: verified TLS with the client's trust, the transfer time-out, no redirect
// followed, and the reply asked for uncoded (a compressed one is expanded in large blocks on the access
// manager's thread, megabytes of it before the reply's size cap can see them).
QNetworkRequest globalDAMakeNetworkRequest(const QUrl& url, const QSslConfiguration& sslConfiguration,
                                           int iTransferTimeoutMs);
// The largest reply body an analytics request takes. The service answers a 1x1 picture of a few dozen bytes
// that nobody reads, but the access manager holds whatever comes until the reply is deleted; this leaves
// room for a proxy's error page and cuts anything larger off as it arrives.
#define DEF_QZDA_MAX_REPLY_BYTES (64 * 1024)
// Sends the GET of an analytics address through pManager: the access manager never sends it again by
// itself (a report whose connection closes is lost rather than recorded twice), and its reply is aborted
// once it passes DEF_QZDA_MAX_REPLY_BYTES.
QNetworkReply* globalDASendRequest(QNetworkAccessManager* pManager, const QUrl& url,
                                   const QSslConfiguration& sslConfiguration, int iTransferTimeoutMs);
// Logs the TLS errors of a failed analytics request with the peer's host only: the address stays out of
// the log, as its query holds account identifiers.
void globalDALogTlsErrors(const char* szSource, QNetworkReply* pReply, const QList<QSslError>& listErrors);

// "Raz" unless the camera-state manager has a record of the device; then the record's engine name.
QString globalDAGetCameraEngineType(const QString& strDeviceId);
// The device's model text mapped to its model code by the device's source.
QString globalDAGetModelCode(const QString& strDeviceId);
