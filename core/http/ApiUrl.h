#pragma once
// The address of a service request: "<API base>/<path>", with the current region's API base
// (g_strApiBaseUrl) unless a base is given. Signed requests add their signature on top of this
// (SignedRequest.h).

#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

typedef QList<QPair<QString, QString>> typeQueryItemList;

// "<base>/<path>" as text.
QString globalJoinApiAddress(const QString& strBaseUrl, const QString& strPath);

// The value with every character except ASCII letters, digits, "-", ".", "_" and "~" percent-encoded.
QString globalEncodeQueryValue(const QString& strValue);

// The request address with a query text that is already percent-encoded ("name=value&..."); no query when
// the text is empty.
QUrl globalMakeApiUrlWithQuery(const QString& strPath, const QString& strEncodedQuery = QString());

// The request address with the items in the order given, each value encoded by globalEncodeQueryValue and
// each name as it stands; no query when there are no items.
QUrl globalMakeApiUrl(const QString& strPath, const typeQueryItemList& listItems);
