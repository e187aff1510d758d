/*
 * Builds request addresses in steps: globalMakeApiUrl encodes and joins the items, then
 * globalMakeApiUrlWithQuery puts the text behind the base and path.
 */
#include "ApiUrl.h"

#include "RegionLanguageMgr.h"

QString globalJoinApiAddress(const QString& strBaseUrl, const QString& strPath) {
    return strBaseUrl + QLatin1Char('/') + strPath;
}

QString globalEncodeQueryValue(const QString& strValue) {
    return QString::fromLatin1(QUrl::toPercentEncoding(strValue));
}

QUrl globalMakeApiUrlWithQuery(const QString& strPath, const QString& strEncodedQuery) {
    QUrl url(globalJoinApiAddress(g_strApiBaseUrl, strPath));
    if (!strEncodedQuery.isEmpty()) {
        url.setQuery(strEncodedQuery, QUrl::StrictMode);
    }
    return url;
}

QUrl globalMakeApiUrl(const QString& strPath, const typeQueryItemList& listItems) {
    QString query;
    for (const auto& item : listItems) {
        if (!query.isEmpty()) {
            query += QLatin1Char('&');
        }
        // The items (a, 1) and (b, "x y") become "a=1&b=x%20y"; an "&" inside a value becomes
        // "%26" and cannot split it.
        query += item.first + QLatin1Char('=') + globalEncodeQueryValue(item.second);
    }
    return globalMakeApiUrlWithQuery(strPath, query);
}
