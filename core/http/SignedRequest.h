#pragma once
// The address of a token-signed service request: "<API base>/<path>?seq=1&userid=<id>&<items...>&hmac=<sig>".
// The items keep their order and are percent-encoded in the address; the signature covers the literal
// text "seq=1&userid=<id>&<name>=<value>..." with the values not encoded, under the key
// token + "&" + token_secret of the signed-in user (HMAC-SHA1, Base64, then percent-encoded).

#include <QString>
#include <QStringList>
#include <QUrl>

#include "ApiUrl.h"

// The bytes the signature covers: Latin-1 for most requests, UTF-8 where the service signs UTF-8 text
// (e.g. a device name).
enum class ESignedTextBytes { Latin1, Utf8 };

// With the current region's API base (g_strApiBaseUrl) and the session store's user record.
// listLiteralNames: items whose values go into the address as they stand (a value the server expects
// unencoded, such as a comma-separated list); they must hold only characters that need no encoding.
QUrl globalMakeSignedRequestUrl(const QString& strPath, const typeQueryItemList& listItems,
                                const QStringList& listLiteralNames = QStringList());

// The same for an explicit base, user id and key pair.
QUrl globalMakeSignedRequestUrl(const QString& strBaseUrl, const QString& strPath, const typeQueryItemList& listItems,
                                qint64 i64UserId, const QString& strToken, const QString& strTokenSecret,
                                const QStringList& listLiteralNames = QStringList());

// Exactly the items given (the caller puts "seq" and, where the request carries it, "userid" first),
// signed under the current session's key pair.
QUrl globalMakeSignedRequestUrlFromItems(const QString& strPath, const typeQueryItemList& listAll,
                                         ESignedTextBytes eBytes);
QUrl globalMakeSignedRequestUrlFromItems(const QString& strBaseUrl, const QString& strPath,
                                         const typeQueryItemList& listAll, const QString& strToken,
                                         const QString& strTokenSecret, ESignedTextBytes eBytes,
                                         const QStringList& listLiteralNames = QStringList());
