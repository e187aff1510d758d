/*
 * Checks a request's signature from its query items alone: the items are joined into the signed
 * text again, hashed under a key made from the account's two tokens, and the Base64 result is
 * compared with the "hmac" item. No state is kept between calls.
 */
#include "SimSignature.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

QByteArray SimSignedText(const typeSimQueryItems& listItems) {
    QByteArray text;
    for (const auto& item : listItems) {
        if (item.first == "hmac") {
            continue;
        }
        // Testing the text, not the position, avoids a stray "&" when "hmac" comes first: hmac=x,
        // a=1, b=2 gives "a=1&b=2".
        if (!text.isEmpty()) {
            text += '&';
        }
        text += item.first + '=' + item.second;
    }
    return text;
}

ESimSignature SimCheckSignature(const typeSimQueryItems& listItems, const QJsonObject& account) {
    if (!SimHasQueryItem(listItems, "hmac")) {
        return ESimSignature::None;
    }
    // An empty account would otherwise be checked with the key "&", which belongs to no account.
    if (account.isEmpty()) {
        return ESimSignature::Bad;
    }
    const QByteArray key = (account.value(QStringLiteral("token")).toString() + QLatin1Char('&') +
                            account.value(QStringLiteral("token_secret")).toString())
                               .toLatin1();
    const QByteArray expected =
        QMessageAuthenticationCode::hash(SimSignedText(listItems), key, QCryptographicHash::Sha1).toBase64();
    return SimQueryValue(listItems, "hmac").toLatin1() == expected ? ESimSignature::Good : ESimSignature::Bad;
}

const char* SimSignatureName(ESimSignature eResult) {
    switch (eResult) {
    case ESimSignature::Good:
        return "good";
    case ESimSignature::Bad:
        return "bad";
    case ESimSignature::None:
        break;
    }
    return "none";
}
