// Sign-in of the account: "v4/users/login" (account and password digest), and the QR-code sign-in
// ("v4/users/auth_token" issues a one-time token, "v4/users/check_auth_token" polls it). A control call
// plays the phone app that scans a code and confirms it for an account; codes expire after the lifetime
// of the fixture's "qrcode_settings".
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringEncoder>

#include <httplib.h>

#include "Routes.h"
#include "SimReply.h"
#include "SimRequest.h"
#include "SimRouter.h"

namespace {

// The service's codes for the sign-in.
const char* const kCodeNoAccount = "20250";
const char* const kCodeUnknownAccount = "20253";
const char* const kCodeNoPassword = "20260";
const char* const kCodeWrongPassword = "20261";
const char* const kCodeNotActivated = "40110";
const char* const kCodeQRCodeExpired = "20219";

// Defaults when the fixture has no "qrcode_settings".
const int kDefaultLifetimeSeconds = 120;
// Sent as "check_after" while a code waits for its scan; a confirmed code is answered with 0
// instead.
const int kDefaultCheckAfterSeconds = 2;

// The digest a client sends for a password: HMAC-SHA256 of its GBK bytes under the shared key, in Base64.
QString PasswordDigest(const QString& strPassword, const QString& strKey) {
    // The encoder is invalid where Qt has no GBK converter. Latin-1 then gives the same bytes for
    // ASCII passwords, but a different digest for a password with Chinese characters.
    QStringEncoder gbk("GBK");
    const QByteArray narrow = gbk.isValid() ? QByteArray(gbk.encode(strPassword)) : strPassword.toLatin1();
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(narrow, strKey.toLatin1(), QCryptographicHash::Sha256).toBase64());
}

// The account whose e-mail (case-insensitive) or account name is the text; empty when none.
QJsonObject FindAccountBySignInName(const CSimContext& context, const QString& strName) {
    // Section returns a copy, so the loop runs without the state's lock. When two accounts match,
    // the first in the fixture wins.
    for (const QJsonValue& value : context.state.Section(QStringLiteral("accounts")).toArray()) {
        const QJsonObject account = value.toObject();
        // An account without "email" compares here as an empty text, so the name must not be
        // empty; the login handler refuses an empty one before it calls this. The account name is
        // matched with its case, unlike the e-mail.
        if (account.value(QStringLiteral("email")).toString().compare(strName, Qt::CaseInsensitive) == 0 ||
            (!account.value(QStringLiteral("account")).toString().isEmpty() &&
             account.value(QStringLiteral("account")).toString() == strName)) {
            return account;
        }
    }
    return QJsonObject();
}

}  // namespace

// The user record of a signed-in account, as the sign-in and the QR-code confirmation return it.
QJsonObject SimUserRecord(const httplib::Request& request, const QJsonObject& account) {
    QJsonObject data;
    data.insert(QStringLiteral("flag"), account.value(QStringLiteral("flag")).toBool(false));
    // Copied with the type it has in the fixture. Inserting an undefined value adds no key, so an
    // account without "userid" gives a record without one.
    data.insert(QStringLiteral("userid"), account.value(QStringLiteral("userid")));
    // A member that is missing or not a text becomes "", so the record has all these keys. The
    // "img" set here is raw and is overwritten below with its expanded form.
    for (const char* szName : {"email", "account", "mobile", "img", "token", "token_secret"}) {
        data.insert(QLatin1String(szName), account.value(QLatin1String(szName)).toString());
    }
    // The photo address may name this server ("{base}").
    data.insert(QStringLiteral("img"), SimExpandBase(request, account.value(QStringLiteral("img")).toString()));
    // One of the two parts is enough to choose this form: with "first_name" alone, "last_name" is
    // sent as "" and "name" is left out.
    if (account.contains(QStringLiteral("first_name")) || account.contains(QStringLiteral("last_name"))) {
        data.insert(QStringLiteral("first_name"), account.value(QStringLiteral("first_name")).toString());
        data.insert(QStringLiteral("last_name"), account.value(QStringLiteral("last_name")).toString());
    } else {
        data.insert(QStringLiteral("name"), account.value(QStringLiteral("name")).toString());
    }
    return data;
}

namespace {

int QRCodeSetting(const CSimContext& context, const char* szName, int iDefault) {
    const QJsonValue value =
        context.state.Section(QStringLiteral("qrcode_settings")).toObject().value(QLatin1String(szName));
    // A setting written as a text, such as "120", is ignored in favour of the default. A number
    // with a fraction, such as 1.5, becomes 0, because toInt converts whole numbers only.
    return value.isDouble() ? value.toInt() : iDefault;
}

qint64 NowMs() {
    // This is wall-clock time, so setting the system clock moves the end of the codes already
    // issued.
    return QDateTime::currentMSecsSinceEpoch();
}

// On false the 400 reply is already set and the caller must just return. An empty body or a JSON
// array is refused too, so a control call that wants the newest code has to send at least {}.
bool ReadJsonBody(const httplib::Request& request, httplib::Response& response, QJsonObject& object) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(request.body), &error);
    if (!document.isObject()) {
        SimReplyJson(response, QJsonObject{{QStringLiteral("error"), error.errorString()}}, 400);
        return false;
    }
    object = document.object();
    return true;
}

// Changes the issued code with that token under the state's lock; false when there is none.
bool UpdateQRCode(CSimContext& context, const QString& strToken, const std::function<void(QJsonObject&)>& fn) {
    bool found = false;
    context.state.Update([&](QJsonObject& root) {
        QJsonArray codes = root.value(QStringLiteral("qrcodes")).toArray();
        for (int i = 0; i < codes.size(); ++i) {
            // This is a copy: what fn changes reaches the state only through the assignment to
            // codes[i] and the insert after the loop.
            QJsonObject code = codes[i].toObject();
            if (code.value(QStringLiteral("token")).toString() == strToken) {
                // Runs while the state's mutex is held, so fn must not call context.state; the
                // callers look up accounts and settings before or after UpdateQRCode.
                fn(code);
                codes[i] = code;
                found = true;
                break;
            }
        }
        // Done even when no token matched, and Update raises the revision in any case, so each
        // poll of a code counts as a change of the state.
        root.insert(QStringLiteral("qrcodes"), codes);
    });
    return found;
}

// The code a control call names with "token", or the newest code issued when it names none.
QString RequestedQRCode(const CSimContext& context, const QJsonObject& body) {
    const QString token = body.value(QStringLiteral("token")).toString();
    if (!token.isEmpty()) {
        return token;
    }
    // Codes are appended as they are issued, so the last is the newest, even if it has expired or
    // been confirmed. With no code issued the token is empty, no entry matches it, and the control
    // call answers 404.
    const QJsonArray codes = context.state.Section(QStringLiteral("qrcodes")).toArray();
    return codes.isEmpty() ? QString() : codes.last().toObject().value(QStringLiteral("token")).toString();
}

}  // namespace

void RegisterAccountRoutes(CSimRouter& router) {
    // The handlers keep this reference after the function returns. It is the server's own member,
    // declared before the HTTP server and the router and therefore destroyed after them.
    CSimContext& context = router.Context();

    // The record sent on success carries "token" and "token_secret", the two values
    // SimCheckSignature joins into its key, so a client can sign its requests from this reply on.
    router.Api("GET", "v4/users/login", ESimAuth::None,
               [&context](const httplib::Request& request, httplib::Response& response) {
                   const typeSimQueryItems items = SimQueryItems(request);
                   const QString name = SimQueryValue(items, "account");
                   const QString digest = SimQueryValue(items, "password");
                   if (name.isEmpty()) {
                       SimReplyEnvelope(response, kCodeNoAccount, QStringLiteral("account is empty"));
                       return;
                   }
                   if (digest.isEmpty()) {
                       SimReplyEnvelope(response, kCodeNoPassword, QStringLiteral("password is empty"));
                       return;
                   }
                   const QJsonObject account = FindAccountBySignInName(context, name);
                   if (account.isEmpty()) {
                       SimReplyEnvelope(response, kCodeUnknownAccount, QStringLiteral("account does not exist"));
                       return;
                   }
                   // Accounts made by a sign-up keep only the digest their owner sent.
                   const QString key = context.mapConfig.value(QStringLiteral("Keys/PasswordHashKey"));
                   // A stored digest takes precedence over a plain "password". The plain one is
                   // digested at each sign-in, so a password changed in the state counts from the
                   // next request.
                   const QString expected =
                       account.contains(QStringLiteral("password_digest"))
                           ? account.value(QStringLiteral("password_digest")).toString()
                           : PasswordDigest(account.value(QStringLiteral("password")).toString(), key);
                   if (digest != expected) {
                       SimReplyEnvelope(response, kCodeWrongPassword, QStringLiteral("wrong password"));
                       return;
                   }
                   // An account without "activated" counts as activated. The test comes after the
                   // password, so this code is sent only for a matching digest.
                   if (!account.value(QStringLiteral("activated")).toBool(true)) {
                       SimReplyEnvelope(response, kCodeNotActivated, QStringLiteral("account not activated"));
                       return;
                   }
                   SimReplyOk(response, SimUserRecord(request, account));
               });

    router.Api(
        "GET", "v4/users/auth_token", ESimAuth::None, [&context](const httplib::Request&, httplib::Response& response) {
            // Four 32-bit words are 16 bytes, written as 32 hex digits, so the token needs no
            // escaping in a query.
            quint32 words[4];
            QRandomGenerator::system()->fillRange(words);
            const QString token =
                QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof(words)).toHex());
            // Worked out before Update, because QRCodeSetting takes the state's lock itself. The
            // end is fixed at issue, so a changed lifetime applies to later codes only. 1000LL
            // makes the product 64 bits wide: 120 s gives 120000 ms, while an int would overflow
            // from 2147484 s on.
            const qint64 expires =
                NowMs() + 1000LL * QRCodeSetting(context, "lifetime_seconds", kDefaultLifetimeSeconds);
            context.state.Update([&](QJsonObject& root) {
                QJsonArray codes = root.value(QStringLiteral("qrcodes")).toArray();
                // Appending matters, as RequestedQRCode takes the last entry for the newest.
                // Milliseconds since 1970 are far below 2^53, so the double holds them exactly.
                codes.append(
                    QJsonObject{{QStringLiteral("token"), token}, {QStringLiteral("expires_ms"), double(expires)}});
                root.insert(QStringLiteral("qrcodes"), codes);
            });
            SimReplyOk(response, QJsonObject{{QStringLiteral("token"), token}});
        });

    router.Api(
        "GET", "v4/users/check_auth_token", ESimAuth::None,
        [&context](const httplib::Request& request, httplib::Response& response) {
            const QString token = SimQueryValue(SimQueryItems(request), "token");
            QJsonObject code;
            // Serves as a lookup here: the function only copies the stored code out, and code
            // stays empty when the token is unknown.
            UpdateQRCode(context, token, [&code](QJsonObject& stored) { code = stored; });
            // Unknown and expired tokens get the same answer, and the end itself is already too
            // late: a code issued at 1000000 ms for 120 s is live at 1119999 and expired at
            // 1120000.
            if (code.isEmpty() || NowMs() >= qint64(code.value(QStringLiteral("expires_ms")).toDouble())) {
                SimReplyEnvelope(response, kCodeQRCodeExpired, QStringLiteral("token expired"));
                return;
            }
            // The scan call adds "userid", so a code without it has not been confirmed yet.
            if (!code.contains(QStringLiteral("userid"))) {
                SimReplyOk(response, QJsonObject{{QStringLiteral("check_after"),
                                                  QRCodeSetting(context, "check_after", kDefaultCheckAfterSeconds)}});
                return;
            }
            // The scan accepted only a known account, so this is empty only if the accounts
            // changed since; the record would then hold empty texts.
            const QJsonObject account = context.state.FindAccount(code.value(QStringLiteral("userid")).toInteger());
            QJsonObject data = SimUserRecord(request, account);
            data.insert(QStringLiteral("check_after"), 0);
            if (code.contains(QStringLiteral("auth"))) {
                data.insert(QStringLiteral("auth"), code.value(QStringLiteral("auth")));
            }
            // A confirmed code signs in once.
            UpdateQRCode(context, token, [](QJsonObject& stored) { stored.insert(QStringLiteral("expires_ms"), 0); });
            // The end was set to 0 just above, so the next poll with this token gets "token
            // expired"; the reply uses the copy read before that.
            SimReplyOk(response, data);
        });

    // The phone app scans a code and confirms it: {"token": ..., "userid": ..., "auth": {...} (optional)}.
    // With no "token", the newest code issued is scanned.
    router.Raw(
        "POST", "/_control/qrcode/scan", [&context](const httplib::Request& request, httplib::Response& response) {
            QJsonObject body;
            if (!ReadJsonBody(request, response, body)) {
                return;
            }
            const QString token = RequestedQRCode(context, body);
            // A missing or non-numeric "userid" reads as 0 and goes through the same account
            // lookup.
            const qint64 userId = body.value(QStringLiteral("userid")).toInteger();
            // Checked before the code is touched, so a refused call leaves it waiting for a scan.
            if (context.state.FindAccount(userId).isEmpty()) {
                SimReplyJson(response, QJsonObject{{QStringLiteral("error"), QStringLiteral("unknown userid")}}, 400);
                return;
            }
            // The scan leaves "expires_ms" as it is, so the client must still poll before the
            // code's end. "auth" is stored unread and handed on in the poll's reply.
            const bool found = UpdateQRCode(context, token, [&](QJsonObject& stored) {
                stored.insert(QStringLiteral("userid"), double(userId));
                if (body.contains(QStringLiteral("auth"))) {
                    stored.insert(QStringLiteral("auth"), body.value(QStringLiteral("auth")));
                }
            });
            // Returning the token tells a caller that named none which code was scanned.
            SimReplyJson(response, QJsonObject{{QStringLiteral("ok"), found}, {QStringLiteral("token"), token}},
                         found ? 200 : 404);
        });

    // Ends the life of a code now: {"token": ...}, or the newest code when no token is given.
    router.Raw("POST", "/_control/qrcode/expire",
               [&context](const httplib::Request& request, httplib::Response& response) {
                   QJsonObject body;
                   if (!ReadJsonBody(request, response, body)) {
                       return;
                   }
                   const QString token = RequestedQRCode(context, body);
                   // An end of 0 lies in the past for any poll, even of a confirmed code. The
                   // entry stays in the list, so it remains the newest until another is issued.
                   const bool found = UpdateQRCode(
                       context, token, [](QJsonObject& stored) { stored.insert(QStringLiteral("expires_ms"), 0); });
                   SimReplyJson(response, QJsonObject{{QStringLiteral("ok"), found}, {QStringLiteral("token"), token}},
                                found ? 200 : 404);
               });
}
