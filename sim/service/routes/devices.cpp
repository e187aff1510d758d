// The account's cameras: "v4/devices/list" (the cameras of the signed-in account, device passwords
// enciphered as the service sends them), the PIN check and has-PIN query of "v4/devices/pincode" with a
// per-camera PIN and a lockout after repeated wrong PINs, and "v4/devices/get_deviceinfo" (the P2P id).
// The camera's connection data follow: "v5/raz/device_info" (P2P server string and key of a RAZ camera)
// and the device password of a PIN-locked ("v5/devices/password"), a shared ("v4/devices/sharepassword")
// and any other camera ("v2/devices/password", signed without "userid").
//
// Each entry of the fixture's "devices" is one camera as one account sees it: "userid" (the account),
// "uid", "name", "model", "category" (0 own, 1 shared), "accessRight", "password" (clear text; the true
// device password), "list_password" (what the list sends instead, e.g. an outdated password), "pincode"
// (clear text; none means no PIN), "p2pid" (default: the uid), and "raz": {"DID", "InitString",
// "License"} for a RAZ camera ("{p2pkey}" in a text is the configuration's default P2P key). Other
// members go out with the list as they are, as unknown fields would.
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>

#include <openssl/evp.h>

#include <httplib.h>

#include "Routes.h"
#include "SimReply.h"
#include "SimRequest.h"
#include "SimRouter.h"
#include "SimSignature.h"

namespace {

// The service's codes for the devices area.
const char* const kCodeNoDevices = "20200";
const char* const kCodeDeviceNotFound = "20240";
const char* const kCodePinLocked = "20232";
const char* const kCodePinMismatch = "20231";

// Wrong PINs in a row that lock the PIN check of a camera for an account, and for how long.
const int kPinAttemptLimit = 5;
const qint64 kPinLockMs = 30 * 60 * 1000;

// Members of a fixture entry that stay inside the service.
const char* const kPrivateMembers[] = {"userid", "password", "list_password", "pincode", "p2pid", "raz"};

// Hex text of AES-128-ECB of the password padded with zero bytes to one block, under the first 16
// bytes of the uid (zero-extended when shorter): what the client decrypts.
QString EncipherDevicePassword(const QString& strUid, const QString& strPassword) {
    unsigned char key[16] = {};
    const QByteArray uid = strUid.toUtf8();
    memcpy(key, uid.constData(), size_t(qMin(uid.size(), 16)));
    QByteArray plain = strPassword.toUtf8().left(16);
    plain.append(QByteArray(16 - plain.size(), '\0'));
    unsigned char out[32] = {};
    int iLength = 0;
    EVP_CIPHER_CTX* pContext = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(pContext, EVP_aes_128_ecb(), nullptr, key, nullptr);
    EVP_CIPHER_CTX_set_padding(pContext, 0);
    EVP_EncryptUpdate(pContext, out, &iLength, reinterpret_cast<const unsigned char*>(plain.constData()), 16);
    EVP_CIPHER_CTX_free(pContext);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(out), 16).toHex().toUpper());
}

// Base64 of HMAC-SHA1 of the PIN under the uid, as the client sends it.
QString PinDigest(const QString& strUid, const QString& strPin) {
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(strPin.toLatin1(), strUid.toLatin1(), QCryptographicHash::Sha1).toBase64());
}

QJsonArray AccountDevices(const CSimContext& context, qint64 i64UserId) {
    QJsonArray list;
    for (const QJsonValue& value : context.state.Section(QStringLiteral("devices")).toArray()) {
        if (value.toObject().value(QStringLiteral("userid")).toVariant().toLongLong() == i64UserId) {
            list.append(value);
        }
    }
    return list;
}

// The camera of that uid as the account sees it; empty when the account has none.
QJsonObject FindDevice(const CSimContext& context, qint64 i64UserId, const QString& strUid) {
    for (const QJsonValue& value : AccountDevices(context, i64UserId)) {
        if (value.toObject().value(QStringLiteral("uid")).toString() == strUid) {
            return value.toObject();
        }
    }
    return QJsonObject();
}

qint64 UserIdOf(const typeSimQueryItems& items) {
    return SimQueryValue(items, "userid").toLongLong();
}

void ReplyMatch(httplib::Response& response, bool bMatch) {
    SimReplyJson(response,
                 QJsonObject{{QStringLiteral("code"), QString::fromLatin1(kSimCodeOk)},
                             {QStringLiteral("msg"), QStringLiteral("success")},
                             {QStringLiteral("data"), QJsonValue()},
                             {QStringLiteral("match"), bMatch ? QStringLiteral("true") : QStringLiteral("false")}});
}

// The PIN check of one account and camera, with the lockout: answers and records the attempt.
void CheckPin(CSimContext& context, httplib::Response& response, qint64 i64UserId, const QJsonObject& device,
              const QString& strDigest) {
    const QString strUid = device.value(QStringLiteral("uid")).toString();
    const QString strPin = device.value(QStringLiteral("pincode")).toString();
    const QString strKey = QStringLiteral("%1/%2").arg(i64UserId).arg(strUid);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    bool bLocked = false;
    bool bMatch = false;
    context.state.Update([&](QJsonObject& root) {
        QJsonObject attempts = root.value(QStringLiteral("pincode_attempts")).toObject();
        QJsonObject entry = attempts.value(strKey).toObject();
        int iCount = entry.value(QStringLiteral("count")).toInt();
        const qint64 last = entry.value(QStringLiteral("last_ms")).toVariant().toLongLong();
        if (iCount >= kPinAttemptLimit && now - last < kPinLockMs) {
            bLocked = true;
            return;
        }
        if (iCount >= kPinAttemptLimit) {
            iCount = 0;
        }
        bMatch = strPin.isEmpty() || strDigest == PinDigest(strUid, strPin);
        if (bMatch) {
            attempts.remove(strKey);
        } else {
            attempts.insert(
                strKey, QJsonObject{{QStringLiteral("count"), iCount + 1}, {QStringLiteral("last_ms"), double(now)}});
        }
        root.insert(QStringLiteral("pincode_attempts"), attempts);
    });
    if (bLocked) {
        SimReplyEnvelope(response, QString::fromLatin1(kCodePinLocked), QStringLiteral("too many wrong pincodes"));
        return;
    }
    ReplyMatch(response, bMatch);
}

QString ExpandP2PKey(const CSimContext& context, QString strText) {
    return strText.replace(QStringLiteral("{p2pkey}"), context.mapConfig.value(QStringLiteral("Keys/DefaultP2PKey")));
}

void ReplyPassword(httplib::Response& response, const QJsonObject& device) {
    const QString strUid = device.value(QStringLiteral("uid")).toString();
    SimReplyOk(response,
               QJsonObject{{QStringLiteral("password"),
                            EncipherDevicePassword(strUid, device.value(QStringLiteral("password")).toString())}});
}

}  // namespace

void RegisterDeviceRoutes(CSimRouter& router) {
    CSimContext& context = router.Context();

    router.Api("GET", "v4/devices/list", ESimAuth::Signed,
               [&context](const httplib::Request& request, httplib::Response& response) {
                   const QJsonArray devices = AccountDevices(context, UserIdOf(SimQueryItems(request)));
                   if (devices.isEmpty()) {
                       SimReplyEnvelope(response, QString::fromLatin1(kCodeNoDevices), QStringLiteral("no devices"));
                       return;
                   }
                   QJsonArray list;
                   for (const QJsonValue& value : devices) {
                       const QJsonObject device = value.toObject();
                       QJsonObject item = device;
                       for (const char* szMember : kPrivateMembers) {
                           item.remove(QLatin1String(szMember));
                       }
                       const QString strUid = device.value(QStringLiteral("uid")).toString();
                       const QJsonValue password = device.contains(QStringLiteral("list_password"))
                                                       ? device.value(QStringLiteral("list_password"))
                                                       : device.value(QStringLiteral("password"));
                       if (password.isString() && !strUid.isEmpty()) {
                           item.insert(QStringLiteral("password"), EncipherDevicePassword(strUid, password.toString()));
                       }
                       if (!item.contains(QStringLiteral("hasPincode"))) {
                           item.insert(QStringLiteral("hasPincode"),
                                       !device.value(QStringLiteral("pincode")).toString().isEmpty());
                       }
                       list.append(item);
                   }
                   SimReplyOk(response, list);
               });

    // The PIN check (the digest of the typed PIN) and the has-PIN query (an empty "pincode").
    router.Api("GET", "v4/devices/pincode", ESimAuth::Signed,
               [&context](const httplib::Request& request, httplib::Response& response) {
                   const typeSimQueryItems items = SimQueryItems(request);
                   const qint64 i64UserId = UserIdOf(items);
                   const QJsonObject device = FindDevice(context, i64UserId, SimQueryValue(items, "uid"));
                   if (device.isEmpty()) {
                       SimReplyEnvelope(response, QString::fromLatin1(kCodeDeviceNotFound),
                                        QStringLiteral("no such device"));
                       return;
                   }
                   const QString strDigest = SimQueryValue(items, "pincode");
                   if (strDigest.isEmpty()) {
                       ReplyMatch(response, device.value(QStringLiteral("pincode")).toString().isEmpty());
                       return;
                   }
                   CheckPin(context, response, i64UserId, device, strDigest);
               });

    router.Api(
        "GET", "v4/devices/get_deviceinfo", ESimAuth::Signed,
        [&context](const httplib::Request& request, httplib::Response& response) {
            const typeSimQueryItems items = SimQueryItems(request);
            const qint64 i64UserId = UserIdOf(items);
            QJsonObject data;
            for (const QString& strUid : SimQueryValue(items, "uids").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const QJsonObject device = FindDevice(context, i64UserId, strUid);
                if (!device.isEmpty()) {
                    data.insert(strUid, QJsonObject{{QStringLiteral("did"),
                                                     device.value(QStringLiteral("p2pid")).toString(strUid)}});
                }
            }
            SimReplyOk(response, data);
        });

    // A camera without RAZ data answers "20000" with empty texts, as the service does for other cameras.
    router.Api(
        "GET", "v5/raz/device_info", ESimAuth::Signed,
        [&context](const httplib::Request& request, httplib::Response& response) {
            const typeSimQueryItems items = SimQueryItems(request);
            const QJsonObject device = FindDevice(context, UserIdOf(items), SimQueryValue(items, "uid"));
            if (device.isEmpty()) {
                SimReplyEnvelope(response, QString::fromLatin1(kCodeDeviceNotFound), QStringLiteral("no such device"));
                return;
            }
            const QJsonObject raz = device.value(QStringLiteral("raz")).toObject();
            QJsonObject data;
            for (const char* szName : {"DID", "InitString", "License"}) {
                data.insert(QLatin1String(szName), ExpandP2PKey(context, raz.value(QLatin1String(szName)).toString()));
            }
            SimReplyOk(response, data);
        });

    // A PIN-locked camera gives its password only for the digest of its PIN.
    router.Api(
        "GET", "v5/devices/password", ESimAuth::Signed,
        [&context](const httplib::Request& request, httplib::Response& response) {
            const typeSimQueryItems items = SimQueryItems(request);
            const QString strUid = SimQueryValue(items, "uid");
            const QJsonObject device = FindDevice(context, UserIdOf(items), strUid);
            if (device.isEmpty()) {
                SimReplyEnvelope(response, QString::fromLatin1(kCodeDeviceNotFound), QStringLiteral("no such device"));
                return;
            }
            const QString strPin = device.value(QStringLiteral("pincode")).toString();
            if (!strPin.isEmpty() && SimQueryValue(items, "pincode") != PinDigest(strUid, strPin)) {
                SimReplyEnvelope(response, QString::fromLatin1(kCodePinMismatch), QStringLiteral("pincode mismatch"));
                return;
            }
            ReplyPassword(response, device);
        });

    router.Api("GET", "v4/devices/sharepassword", ESimAuth::Signed,
               [&context](const httplib::Request& request, httplib::Response& response) {
                   const typeSimQueryItems items = SimQueryItems(request);
                   const QJsonObject device = FindDevice(context, UserIdOf(items), SimQueryValue(items, "uid"));
                   if (device.isEmpty() || device.value(QStringLiteral("category")).toInt() != 1) {
                       SimReplyEnvelope(response, QString::fromLatin1(kCodeDeviceNotFound),
                                        QStringLiteral("no such device"));
                       return;
                   }
                   ReplyPassword(response, device);
               });

    // Signed without "userid": the signature must be that of an account that lists the camera.
    router.Api("GET", "v2/devices/password", ESimAuth::Custom,
               [&context](const httplib::Request& request, httplib::Response& response) {
                   const typeSimQueryItems items = SimQueryItems(request);
                   const QString strUid = SimQueryValue(items, "uid");
                   for (const QJsonValue& value : context.state.Section(QStringLiteral("devices")).toArray()) {
                       const QJsonObject device = value.toObject();
                       if (device.value(QStringLiteral("uid")).toString() != strUid) {
                           continue;
                       }
                       const QJsonObject account =
                           context.state.FindAccount(device.value(QStringLiteral("userid")).toVariant().toLongLong());
                       if (SimCheckSignature(items, account) == ESimSignature::Good) {
                           ReplyPassword(response, device);
                           return;
                       }
                   }
                   SimReplyEnvelope(response, QString::fromLatin1(kSimCodeBadSignature),
                                    QStringLiteral("invalid signature"));
               });
}
