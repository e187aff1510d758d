/*
 * Builds signed addresses in four overloads that end in one loop. The short forms read the user
 * record and the API base, the seq/userid form puts its two items in front, and the last one
 * writes the address and the signed text side by side. Nothing is kept between calls.
 */
#include "SignedRequest.h"

#include "GlobalCrypto.h"
#include "RegionLanguageMgr.h"
#include "session/QZUserInfoMgr.h"

QUrl globalMakeSignedRequestUrl(const QString& strPath, const typeQueryItemList& listItems,
                                const QStringList& listLiteralNames) {
    // One copy of the record supplies the id, token and secret, so the three belong together.
    const STRU_USER_INFO user = CQZUserInfoMgr::GetInstance()->GetUserInfo();
    return globalMakeSignedRequestUrl(g_strApiBaseUrl, strPath, listItems, user.userid,
                                      QString::fromStdWString(user.token), QString::fromStdWString(user.token_secret),
                                      listLiteralNames);
}

QUrl globalMakeSignedRequestUrl(const QString& strBaseUrl, const QString& strPath, const typeQueryItemList& listItems,
                                qint64 i64UserId, const QString& strToken, const QString& strTokenSecret,
                                const QStringList& listLiteralNames) {
    typeQueryItemList listAll;
    // These two lead the list because the signature covers the items in list order.
    listAll.append(qMakePair(QStringLiteral("seq"), QStringLiteral("1")));
    listAll.append(qMakePair(QStringLiteral("userid"), QString::number(i64UserId)));
    listAll += listItems;
    return globalMakeSignedRequestUrlFromItems(strBaseUrl, strPath, listAll, strToken, strTokenSecret,
                                               ESignedTextBytes::Latin1, listLiteralNames);
}

QUrl globalMakeSignedRequestUrlFromItems(const QString& strPath, const typeQueryItemList& listAll,
                                         ESignedTextBytes eBytes) {
    const STRU_USER_INFO user = CQZUserInfoMgr::GetInstance()->GetUserInfo();
    return globalMakeSignedRequestUrlFromItems(g_strApiBaseUrl, strPath, listAll, QString::fromStdWString(user.token),
                                               QString::fromStdWString(user.token_secret), eBytes);
}

QUrl globalMakeSignedRequestUrlFromItems(const QString& strBaseUrl, const QString& strPath,
                                         const typeQueryItemList& listAll, const QString& strToken,
                                         const QString& strTokenSecret, ESignedTextBytes eBytes,
                                         const QStringList& listLiteralNames) {
    QByteArray query;
    QString strSigned;
    for (const auto& item : listAll) {
        if (!query.isEmpty()) {
            query += '&';
            strSigned += QLatin1Char('&');
        }
        // A literal value keeps its unreserved characters and commas; anything else is still encoded.
        const QByteArray value = listLiteralNames.contains(item.first) ? QUrl::toPercentEncoding(item.second, ",")
                                                                       : QUrl::toPercentEncoding(item.second);
        // The two texts differ only in the value: item n with "a b" adds n=a%20b to the address
        // but n=a b to the signed text. Names go in unencoded, so they must hold only characters
        // valid in a query.
        query += item.first.toUtf8() + '=' + value;
        strSigned += item.first + QLatin1Char('=') + item.second;
    }
    const QString strKey = strToken + QLatin1Char('&') + strTokenSecret;
    // The choice changes the signature, not the address: é is signed as the byte E9 in Latin-1 and
    // as C3 A9 in UTF-8, while the address carries %C3%A9 either way.
    const QByteArray message = eBytes == ESignedTextBytes::Utf8 ? strSigned.toUtf8() : strSigned.toLatin1();
    const QByteArray key = eBytes == ESignedTextBytes::Utf8 ? strKey.toUtf8() : strKey.toLatin1();
    const QString strSignature = globalHmacSign(key, message, true);
    // Added after signing, so the signature does not cover itself; encoding keeps a Base64 + from
    // being read as a space.
    query += "&hmac=" + QUrl::toPercentEncoding(strSignature);

    // The query is already encoded; StrictMode yields an invalid QUrl for malformed text instead
    // of repairing it.
    return QUrl::fromEncoded(globalJoinApiAddress(strBaseUrl, strPath).toUtf8() + '?' + query, QUrl::StrictMode);
}
