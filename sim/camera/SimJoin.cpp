/*
 * Plays a camera that scans a bind code: the code is parsed, its network is compared with that of
 * the first camera not yet joined, and the camera is then reported to the service over verified
 * HTTPS. The call blocks during the report, and the camera list is changed only after the service
 * answers 200.
 */
#include "SimJoin.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <httplib.h>

namespace simcam {

// XORs with the repeating key. A byte equal to its key byte would become zero, so it is kept as it
// is (0x41 with key 0x41 stays 0x41), which also keeps the operation its own inverse. An empty key
// yields zero bytes of the same length.
std::string descrambleWifiPassword(const std::string& scrambled, const std::string& key) {
    std::string out(scrambled.size(), '\0');
    if (key.empty()) {
        return out;
    }
    for (size_t i = 0; i < scrambled.size(); ++i) {
        const char x = char(scrambled[i] ^ key[i % key.size()]);
        out[i] = x == 0 ? scrambled[i] : x;
    }
    return out;
}

std::string join(std::vector<JoinCamera>& cameras, const std::string& qrText, const JoinSettings& settings) {
    std::string bindKey, ssid, scrambled;
    bool hasB = false, hasS = false, hasP = false;
    for (const QByteArray& part : QByteArray::fromStdString(qrText).split('&')) {
        // Splitting at the first '=' keeps Base64 padding in the value: "s=QQ==" gives the name
        // "s" and the value "QQ==".
        const int eq = part.indexOf('=');
        if (eq < 0) {
            continue;
        }
        const QByteArray name = part.left(eq);
        const QByteArray value = part.mid(eq + 1);
        if (name == "b") {
            bindKey = value.toStdString();
            hasB = true;
        } else if (name == "s") {
            ssid = QByteArray::fromBase64(value).toStdString();
            hasS = true;
        } else if (name == "p") {
            scrambled = QByteArray::fromBase64(value).toStdString();
            hasP = true;
        }
    }
    if (!hasB || !hasS || !hasP || bindKey.empty()) {
        return "error not a bind code";
    }
    JoinCamera* camera = nullptr;
    // Only the first unjoined camera is considered; a later one is not tried even if its network
    // would match.
    for (JoinCamera& candidate : cameras) {
        if (!candidate.joined) {
            camera = &candidate;
            break;
        }
    }
    if (!camera) {
        return "error no unbound camera";
    }
    if (ssid != camera->ssid || descrambleWifiPassword(scrambled, settings.scrambleKey) != camera->wifiPassword) {
        return "error wrong network";
    }
    const QUrl origin(QString::fromStdString(settings.serviceOrigin));
    httplib::SSLClient client(origin.host().toStdString(), origin.port(443));
    client.set_ca_cert_path(settings.caBundle.c_str());
    client.enable_server_certificate_verification(true);
    client.set_connection_timeout(5);
    client.set_read_timeout(5);
    QJsonObject body{{"bindkey", QString::fromStdString(bindKey)}, {"did", QString::fromStdString(camera->did)}};
    if (!camera->password.empty()) {
        body.insert("password", QString::fromStdString(camera->password));
    }
    const auto result =
        client.Post("/_control/bind/report", QJsonDocument(body).toJson().toStdString(), "application/json");
    // An empty result means that no response came, for example after a timeout or a rejected
    // certificate. The camera stays unjoined, so the same code can be tried again.
    if (!result || result->status != 200) {
        return "error report failed";
    }
    camera->joined = true;
    return "ok " + camera->did;
}

}  // namespace simcam
