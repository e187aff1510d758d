// Binding a new camera: "v2/qrcode/get_bindkey" issues a random bind key tied to the signed-in account
// with a lifetime; "v2/qrcode/check_bindkey" (signed without "userid": the account is the key's owner)
// answers ret 0 with "check_after" while the camera has not reported, ret 1 with its uid once it has, ret
// -2 for a camera that belongs to another account, and "20270" for an unknown or expired key;
// "v2/devices/edit" renames a camera of the account (the "token" item must be the account's token).
//
// POST /_control/bind/report {"bindkey", "did", optional "name", "password", "model"}: the camera's
// report; the camera joins the account's "devices". The state keeps the issued keys in "bindkeys"
// ({key: {"userid", "expires_ms", "did"}}); "bind_settings" {"lifetime_s" (600), "check_after" (3),
// "default_name" ("Lumadesk Camera")} changes the answers.
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <httplib.h>

#include "Routes.h"
#include "SimReply.h"
#include "SimRequest.h"
#include "SimRouter.h"
#include "SimSignature.h"

namespace {

// These travel as strings in the reply envelope. kCodeDeviceNotFound also answers an edit of a
// camera that exists but belongs to another account, so the caller cannot tell the two cases
// apart.
const char* const kCodeBindkeyInvalid = "20270";
const char* const kCodeDeviceNotFound = "20240";
const char* const kCodeBadToken = "20202";

// Read afresh on every call, so a changed setting applies from the next request. A section that is
// no object yields an empty object here, and then the default that each caller passes to toInt or
// toString takes effect.
QJsonObject Settings(const CSimContext& context) {
    return context.state.Section(QStringLiteral("bind_settings")).toObject();
}

// Twelve random bytes written as hex give a key of 24 characters from 0-9 and a-f, which needs no
// escaping in a query string. The upper bound of bounded(256) is exclusive, so each byte covers 0
// to 255.
QString NewBindKey() {
    QByteArray bytes(12, '\0');
    for (char& c : bytes) {
        c = char(QRandomGenerator::global()->bounded(256));
    }
    return QString::fromLatin1(bytes.toHex());
}

// The issued key's record when it is known and still alive; empty otherwise.
QJsonObject LiveBindKey(const CSimContext& context, const QString& strKey) {
    const QJsonObject entry = context.state.Section(QStringLiteral("bindkeys")).toObject().value(strKey).toObject();
    // An unknown key arrives here as an empty object, because toObject() turns a missing value
    // into one. An entry without "expires_ms" reads as 0 and so counts as expired. The comparison
    // is strict: a key is still alive in the very millisecond of its expiry. Expired entries are
    // only ignored here, not removed from "bindkeys".
    if (entry.isEmpty() ||
        entry.value(QStringLiteral("expires_ms")).toDouble() < double(QDateTime::currentMSecsSinceEpoch())) {
        return QJsonObject();
    }
    return entry;
}

// On false the 400 reply is already written and the output object is untouched, so the caller has
// only to return.
bool ReadBody(const httplib::Request& request, httplib::Response& response, QJsonObject& object) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(request.body), &error);
    // Text that fails to parse gives a null document, so this one test rejects both broken JSON
    // and valid JSON whose top level is an array.
    if (!document.isObject()) {
        SimReplyJson(response, QJsonObject{{QStringLiteral("error"), error.errorString()}}, 400);
        return false;
    }
    object = document.object();
    return true;
}

}  // namespace

void RegisterBindingRoutes(CSimRouter& router) {
    CSimContext& context = router.Context();

    router.Api("GET", "v2/qrcode/get_bindkey", ESimAuth::Signed,
               [&context](const httplib::Request& request, httplib::Response& response) {
                   const qint64 i64UserId = SimQueryValue(SimQueryItems(request), "userid").toLongLong();
                   const int iLifetime = Settings(context).value(QStringLiteral("lifetime_s")).toInt(600);
                   const QString strKey = NewBindKey();
                   // QJson objects are values, so the section is copied out, changed and inserted
                   // back into root; without the last insert the new key would be lost. With the
                   // default lifetime of 600 the entry expires 600 * 1000 = 600000 ms from now.
                   // The LL suffix makes the product 64-bit, since an int would overflow above
                   // 2147483 seconds. The empty "did" marks a key that no camera has reported on
                   // yet.
                   context.state.Update([&](QJsonObject& root) {
                       QJsonObject keys = root.value(QStringLiteral("bindkeys")).toObject();
                       keys.insert(strKey,
                                   QJsonObject{{QStringLiteral("userid"), double(i64UserId)},
                                               {QStringLiteral("expires_ms"),
                                                double(QDateTime::currentMSecsSinceEpoch() + iLifetime * 1000LL)},
                                               {QStringLiteral("did"), QString()}});
                       root.insert(QStringLiteral("bindkeys"), keys);
                   });
                   SimReplyOk(response, QJsonObject{{QStringLiteral("bindkey"), strKey}});
               });

    router.Api(
        "GET", "v2/qrcode/check_bindkey", ESimAuth::Custom,
        [&context](const httplib::Request& request, httplib::Response& response) {
            const typeSimQueryItems items = SimQueryItems(request);
            // The key has to be resolved before the signature, because the request names no user:
            // the account to check the signature against is known only from the key's entry.
            const QJsonObject entry = LiveBindKey(context, SimQueryValue(items, "bindkey"));
            if (entry.isEmpty()) {
                SimReplyEnvelope(response, QString::fromLatin1(kCodeBindkeyInvalid), QStringLiteral("invalid bindkey"));
                return;
            }
            // Going through QVariant keeps ids that do not fit an int, for which
            // QJsonValue::toInt() would return its default.
            const qint64 i64UserId = entry.value(QStringLiteral("userid")).toVariant().toLongLong();
            if (SimCheckSignature(items, context.state.FindAccount(i64UserId)) != ESimSignature::Good) {
                SimReplyEnvelope(response, QString::fromLatin1(kSimCodeBadSignature),
                                 QStringLiteral("invalid signature"));
                return;
            }
            const QString strDid = entry.value(QStringLiteral("did")).toString();
            if (strDid.isEmpty()) {
                SimReplyOk(response, QJsonObject{{QStringLiteral("ret"), 0},
                                                 {QStringLiteral("check_after"),
                                                  Settings(context).value(QStringLiteral("check_after")).toInt(3)}});
                return;
            }
            // A report stores its "did" in the key even when the camera is already listed for
            // someone else, so the conflict is found here by comparing owners. For example, a key
            // of user 9 whose "did" is listed under user 7 answers -2. A camera that is no longer
            // in "devices" at all passes the loop and answers 1.
            for (const QJsonValue& value : context.state.Section(QStringLiteral("devices")).toArray()) {
                const QJsonObject device = value.toObject();
                if (device.value(QStringLiteral("uid")).toString() == strDid &&
                    device.value(QStringLiteral("userid")).toVariant().toLongLong() != i64UserId) {
                    SimReplyOk(response, QJsonObject{{QStringLiteral("ret"), -2}});
                    return;
                }
            }
            SimReplyOk(response, QJsonObject{{QStringLiteral("ret"), 1}, {QStringLiteral("uid"), strDid}});
        });

    router.Api("GET", "v2/devices/edit", ESimAuth::Signed,
               [&context](const httplib::Request& request, httplib::Response& response) {
                   const typeSimQueryItems items = SimQueryItems(request);
                   const qint64 i64UserId = SimQueryValue(items, "userid").toLongLong();
                   const QJsonObject account = context.state.FindAccount(i64UserId);
                   if (SimQueryValue(items, "token") != account.value(QStringLiteral("token")).toString()) {
                       SimReplyEnvelope(response, QString::fromLatin1(kCodeBadToken), QStringLiteral("invalid token"));
                       return;
                   }
                   const QString strUid = SimQueryValue(items, "uid");
                   const QString strName = SimQueryValue(items, "name");
                   bool bFound = false;
                   // The result comes back through bFound, captured by reference, so the test
                   // after this call relies on the lambda having run by the time Update returns.
                   context.state.Update([&](QJsonObject& root) {
                       QJsonArray devices = root.value(QStringLiteral("devices")).toArray();
                       for (int i = 0; i < devices.size(); ++i) {
                           QJsonObject device = devices[i].toObject();
                           // Both uid and owner must match, so nobody can rename another account's
                           // camera. The loop does not stop at the first match: duplicate entries
                           // would all be renamed.
                           if (device.value(QStringLiteral("uid")).toString() == strUid &&
                               device.value(QStringLiteral("userid")).toVariant().toLongLong() == i64UserId) {
                               device.insert(QStringLiteral("name"), strName);
                               // The device is a copy of the array element and has to be stored
                               // back for the new name to reach the state.
                               devices[i] = device;
                               bFound = true;
                           }
                       }
                       root.insert(QStringLiteral("devices"), devices);
                   });
                   if (!bFound) {
                       SimReplyEnvelope(response, QString::fromLatin1(kCodeDeviceNotFound),
                                        QStringLiteral("no such device"));
                       return;
                   }
                   SimReplyOk(response);
               });

    // The camera's report: a camera already listed for another account stays there (the check answers
    // -2); otherwise it joins the key owner's devices.
    router.Raw(
        "POST", "/_control/bind/report", [&context](const httplib::Request& request, httplib::Response& response) {
            QJsonObject body;
            if (!ReadBody(request, response, body)) {
                return;
            }
            const QString strKey = body.value(QStringLiteral("bindkey")).toString();
            const QString strDid = body.value(QStringLiteral("did")).toString();
            // An empty "did" is refused because check_bindkey reads it as "not reported yet" and
            // would keep the client waiting.
            if (strDid.isEmpty() || LiveBindKey(context, strKey).isEmpty()) {
                SimReplyJson(response, QJsonObject{{QStringLiteral("error"), QStringLiteral("unknown bindkey or did")}},
                             400);
                return;
            }
            const QString strDefaultName =
                Settings(context).value(QStringLiteral("default_name")).toString(QStringLiteral("Lumadesk Camera"));
            // The key's "did" is written back before the device list is searched, so check_bindkey
            // sees the report whichever way the search ends. A later report on the same live key
            // replaces the earlier "did".
            context.state.Update([&](QJsonObject& root) {
                QJsonObject keys = root.value(QStringLiteral("bindkeys")).toObject();
                QJsonObject entry = keys.value(strKey).toObject();
                entry.insert(QStringLiteral("did"), strDid);
                keys.insert(strKey, entry);
                root.insert(QStringLiteral("bindkeys"), keys);
                QJsonArray devices = root.value(QStringLiteral("devices")).toArray();
                for (const QJsonValue& value : devices) {
                    if (value.toObject().value(QStringLiteral("uid")).toString() == strDid) {
                        // Leaves only the lambda, so the reply is still "ok". This also covers a
                        // camera already listed for the same account: it is not added twice, and
                        // its stored name, model and password stay as they were.
                        return;
                    }
                }
                // The owner is copied from the key's entry, not taken from the report. The
                // fallbacks for name and model apply when the item is absent or no string: a
                // numeric model 5 is stored as "2", while an empty name stays empty.
                QJsonObject device{
                    {QStringLiteral("userid"), entry.value(QStringLiteral("userid"))},
                    {QStringLiteral("uid"), strDid},
                    {QStringLiteral("name"), body.value(QStringLiteral("name")).toString(strDefaultName)},
                    {QStringLiteral("model"), body.value(QStringLiteral("model")).toString(QStringLiteral("2"))},
                    {QStringLiteral("category"), 0},
                    {QStringLiteral("accessRight"), 0}};
                // The field is added only when the report carries it, and its JSON value is stored
                // unchanged, so a camera reported without a password has no such field rather than
                // an empty one.
                if (body.contains(QStringLiteral("password"))) {
                    device.insert(QStringLiteral("password"), body.value(QStringLiteral("password")));
                }
                devices.append(device);
                root.insert(QStringLiteral("devices"), devices);
            });
            SimReplyJson(response, QJsonObject{{QStringLiteral("ok"), true}});
        });
}
