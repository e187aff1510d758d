// lumadesk-sim-camera: serves the cameras of a fixture over the PPPP and IOTC layers on loopback.
//
//   lumadesk-sim-camera --fixture cameras.json [--config client.conf] [--port N] [--control-port N]
//                       [--talk-dir DIR] [--exit-with-parent]
//
// The configuration (LUMADESK_CONFIG, or client.conf beside the program) gives the RAZ keys and the P2P
// directory file, where every camera's DID is registered with this process's address. Once ready, the
// program prints "ready port=<sessions> control=<control port>" on its standard output.
//
// Control interface: one command per line on the control port (loopback), answered with one line
// "ok ..." or "error ...":
//   drop DID            ends the camera's sessions as a camera that goes away
//   stall DID 1|0       stops (1) or resumes (0) all replies and media of the camera (and, for a TUTK
//                       camera, the answers to connects, which are refused on resuming)
//   refuse DID CODE [N] answers new connects (the next N only) with the error CODE (0: accept again)
//   holdlogin DID 1|0   leaves TUTK AV logins unanswered (1) or answers them again (0)
//   holdstarts DID 1|0  holds start commands (live or playback) unanswered and in order (1), or carries out
//                       the ones held and the ones to come (0)
//   releasestart DID [CODE]  carries out the oldest start command held, or refuses it with the result CODE
//                       (RAZ: answered with it; nothing streams); "ok <starts carried out>"
//   result DID CODE     answers commands with the result CODE (0: normal)
//   reorder DID 1|0     sends pairs of P-frames in swapped order
//   off DID 1|0         reports the camera switched off in its camera information
//   notice DID STATUS   sends a camera notice with the status byte
//   endstop DID P T     video frames carry the pan (P) and tilt (T) end-stop flags, 0 or 1
//   ptzlog DID          the pan-tilt commands received with their times; ptzclear DID forgets them
//   stats DID           counters of the camera
//   quit                removes the cameras from the directory and ends the program

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSettings>
#include <QUrl>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <sstream>

#include "PBAuth.h"
#include "SimCamera.h"
#include "SimJoin.h"

namespace {

volatile std::sig_atomic_t g_quit = 0;

void onSignal(int) {
    g_quit = 1;
}

QString option(const QStringList& args, const QString& name, const QString& fallback = QString()) {
    const int index = args.indexOf(name);
    return index >= 0 && index + 1 < args.size() ? args.at(index + 1) : fallback;
}

bool loadFixture(const QString& path, std::vector<simcam::CameraConfig>* cameras, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = "cannot read the fixture " + path;
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!document.isObject()) {
        *error = "fixture: " + parseError.errorString();
        return false;
    }
    for (const QJsonValue& value : document.object().value("cameras").toArray()) {
        const QJsonObject object = value.toObject();
        simcam::CameraConfig camera;
        camera.did = object.value("did").toString().toStdString();
        if (camera.did.empty() || camera.did.find_first_of(" \t\r\n#") != std::string::npos) {
            *error = "fixture: a camera without a usable \"did\"";
            return false;
        }
        camera.tutk = object.value("p2p").toString("raz").compare("tutk", Qt::CaseInsensitive) == 0;
        camera.password = object.value("password").toString().toStdString();
        camera.p2pKey = object.value("p2pKey").toString().toStdString();
        camera.initString = object.value("initString").toString().toStdString();
        camera.hevc = object.value("codec").toString("h264").compare("hevc", Qt::CaseInsensitive) == 0;
        camera.width = object.value("width").toInt(camera.width);
        camera.height = object.value("height").toInt(camera.height);
        camera.fps = qBound(1, object.value("fps").toInt(camera.fps), 60);
        camera.gop = qMax(1, object.value("gop").toInt(camera.gop));
        camera.audio = object.value("audio").toBool(camera.audio);
        camera.talkG726 = object.value("talkCodec").toString("aac").compare("g726", Qt::CaseInsensitive) == 0;
        const QString mode = object.value("mode").toString("p2p");
        camera.mode = mode == "relay" ? 1 : (mode == "other" || mode == "lan") ? 2 : 0;
        camera.sleeping = object.value("sleeping").toBool(false);
        camera.firmware = object.value("firmware").toString(QString::fromStdString(camera.firmware)).toStdString();
        camera.deviceType = static_cast<uint8_t>(object.value("deviceType").toInt(camera.deviceType));
        camera.firstSeq = static_cast<uint16_t>(object.value("firstSeq").toInt(0));
        for (const QJsonValue& entry : object.value("recordings").toArray()) {
            const QJsonObject recording = entry.toObject();
            const QDateTime start = QDateTime::fromString(recording.value("start").toString(), Qt::ISODate);
            if (start.isValid()) {
                camera.recordings.push_back(
                    {start.toSecsSinceEpoch(), static_cast<uint32_t>(recording.value("length").toInt(60))});
            }
        }
        const QJsonObject faults = object.value("faults").toObject();
        camera.reorder = faults.value("reorder").toBool(false);
        camera.resendOnce = faults.value("resendOnce").toBool(false);
        camera.lateKey = faults.value("lateKey").toBool(false);
        camera.connectError = faults.value("connectError").toInt(0);
        if (camera.width <= 0 || camera.height <= 0 || camera.width % 2 || camera.height % 2) {
            *error = "fixture: width and height must be even and positive";
            return false;
        }
        cameras->push_back(camera);
    }
    return true;
}

// Rewrites the directory file with this process's cameras, keeping the lines of every other id.
bool writeDirectory(const QString& path, const std::vector<std::shared_ptr<simcam::Camera>>& cameras, int port,
                    bool remove) {
    QStringList lines;
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly)) {
        for (const QString& line : QString::fromUtf8(existing.readAll()).split('\n', Qt::SkipEmptyParts)) {
            const QString id = line.section(' ', 0, 0);
            bool ours = false;
            for (const auto& camera : cameras) {
                ours = ours || id == QString::fromStdString(camera->config.did);
            }
            if (!ours) {
                lines << line;
            }
        }
    }
    if (!remove) {
        for (const auto& camera : cameras) {
            lines << QStringLiteral("%1 127.0.0.1:%2").arg(QString::fromStdString(camera->config.did)).arg(port);
        }
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    file.write((lines.join('\n') + (lines.isEmpty() ? "" : "\n")).toUtf8());
    return file.commit();
}

// The fixture's cameras marked "unbound", in fixture order, with their "wifi": the ones that "join" binds.
std::vector<simcam::JoinCamera> g_joinCameras;
simcam::JoinSettings g_joinSettings;

void loadJoinCameras(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    for (const QJsonValue& value : QJsonDocument::fromJson(file.readAll()).object().value("cameras").toArray()) {
        const QJsonObject object = value.toObject();
        if (!object.value("unbound").toBool(false)) {
            continue;
        }
        const QJsonObject wifi = object.value("wifi").toObject();
        simcam::JoinCamera camera;
        camera.did = object.value("did").toString().toStdString();
        camera.ssid = wifi.value("ssid").toString().toStdString();
        camera.wifiPassword = wifi.value("password").toString().toStdString();
        camera.password = object.value("password").toString().toStdString();
        g_joinCameras.push_back(camera);
    }
}

std::string control(simcam::Server& server, const std::string& line, bool* quit) {
    std::istringstream words(line);
    std::string command;
    std::string did;
    long long value = 0;
    words >> command;
    if (command == "quit") {
        *quit = true;
        return "ok";
    }
    if (command == "join") {
        std::string text;
        words >> text;
        return simcam::join(g_joinCameras, text, g_joinSettings);
    }
    words >> did;
    const std::shared_ptr<simcam::Camera> camera = server.camera(did);
    if (!camera) {
        return "error unknown camera";
    }
    const bool hasValue = static_cast<bool>(words >> value);
    if (command == "drop") {
        return "ok " + std::to_string(camera->dropSessions());
    }
    if (command == "stats") {
        std::ostringstream out;
        out << "ok sessions=" << camera->openSessions() << " video=" << camera->videoFrames
            << " audio=" << camera->audioFrames << " talkFrames=" << camera->talkFrames
            << " talkBytes=" << camera->talkBytes << " talkSamples=" << camera->talkSamples
            << " talkRejected=" << camera->talkRejected << " commands=" << camera->commands
            << " authFailures=" << camera->authFailures << " lastCommand=" << camera->lastCommand
            << " ptz=" << camera->lastPtz << " quality=" << camera->lastQuality << " connects=" << camera->connects
            << " held=" << camera->heldStarts() << " speed=" << camera->playbackSpeed
            << " playbackSecond=" << camera->playbackSecond << " history=";
        const std::vector<uint32_t> history = camera->commandHistory();
        for (size_t i = 0; i < history.size(); ++i) {
            out << (i ? "," : "") << std::hex << "0x" << history[i] << std::dec;
        }
        return out.str();
    }
    if (command == "ptzlog") {
        // Every pan-tilt command received, oldest first: "<ms since the epoch>:<type>:<direction>".
        std::ostringstream out;
        out << "ok";
        for (const simcam::Camera::PtzCommand& entry : camera->ptzCommands()) {
            out << ' ' << entry.timeMs << ":0x" << std::hex << entry.type << std::dec << ':' << entry.direction;
        }
        return out.str();
    }
    if (command == "ptzclear") {
        camera->clearPtzCommands();
        return "ok";
    }
    if (command == "releasestart") {
        return "ok " + std::to_string(camera->releaseStarts(false, hasValue ? static_cast<int32_t>(value) : 0));
    }
    if (!hasValue) {
        return "error missing value";
    }
    if (command == "stall") {
        camera->stalled = value != 0;
        if (value == 0) {
            camera->releaseParked();
        }
    } else if (command == "refuse") {
        long long count = 0;
        words >> count;
        camera->refuseCount = static_cast<int>(count > 0 ? count : 0);
        camera->connectError = static_cast<int>(value);
    } else if (command == "holdlogin") {
        camera->holdLogin = value != 0;
    } else if (command == "holdstarts") {
        camera->holdStarts = value != 0;
        if (value == 0) {
            camera->releaseStarts(true, 0);
        }
    } else if (command == "result") {
        camera->replyResult = static_cast<int>(value);
    } else if (command == "reorder") {
        camera->reorder = value != 0;
    } else if (command == "off") {
        camera->switchedOff = value != 0;
    } else if (command == "size") {
        long long height = 0;
        if (!(words >> height) || value < 16 || height < 16 || value > 4096 || height > 4096 || value % 2 ||
            height % 2) {
            return "error size must be two even numbers from 16 to 4096";
        }
        camera->width = static_cast<int>(value);
        camera->height = static_cast<int>(height);
    } else if (command == "endstop") {
        long long tilt = 0;
        if (!(words >> tilt) || value < 0 || value > 1 || tilt < 0 || tilt > 1) {
            return "error endstop takes two flags, 0 or 1";
        }
        camera->endStopBits = static_cast<uint8_t>((value ? 0x20 : 0) | (tilt ? 0x10 : 0));
    } else if (command == "notice") {
        return "ok " + std::to_string(camera->sendNotice(static_cast<uint8_t>(value)));
    } else {
        return "error unknown command";
    }
    return "ok";
}

int openControl(int port, int* boundPort) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return -1;
    }
    *boundPort = ntohs(address.sin_port);
    return fd;
}

// Serves control connections one at a time until "quit" or a signal.
void serveControl(int listenFd, simcam::Server& server) {
    bool quit = false;
    while (!quit && !g_quit) {
        pollfd p{listenFd, POLLIN, 0};
        if (::poll(&p, 1, 200) <= 0) {
            continue;
        }
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        std::string pending;
        char buffer[512];
        while (!quit && !g_quit) {
            pollfd c{fd, POLLIN, 0};
            if (::poll(&c, 1, 200) <= 0) {
                continue;
            }
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0 || pending.size() > 4096) {
                break;
            }
            pending.append(buffer, static_cast<size_t>(got));
            size_t end;
            while ((end = pending.find('\n')) != std::string::npos) {
                const std::string answer = control(server, pending.substr(0, end), &quit) + "\n";
                pending.erase(0, end + 1);
                ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
            }
        }
        ::close(fd);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString fixturePath = option(args, "--fixture");
    if (fixturePath.isEmpty()) {
        std::fprintf(stderr,
                     "usage: lumadesk-sim-camera --fixture FILE [--config FILE] [--port N] [--control-port N] "
                     "[--talk-dir DIR] [--exit-with-parent]\n");
        return 2;
    }
    QString configPath = option(args, "--config", qEnvironmentVariable("LUMADESK_CONFIG"));
    if (configPath.isEmpty()) {
        configPath = QCoreApplication::applicationDirPath() + "/client.conf";
    }
    if (!QFileInfo::exists(configPath)) {
        std::fprintf(stderr, "lumadesk-sim-camera: no configuration %s\n", qPrintable(configPath));
        return 2;
    }
    const QSettings settings(configPath, QSettings::IniFormat);
    pbase::PBEngineKeys keys;
    keys.digestText = settings.value("Keys/RazDigestText").toString().toStdString();
    keys.mediaKeySuffix = settings.value("Keys/MediaKeySuffix").toString().toStdString();
    keys.defaultP2PKey = settings.value("Keys/DefaultP2PKey").toString().toStdString();
    pbase::setEngineKeys(keys);
    const QString directory =
        QFileInfo(configPath).absoluteDir().absoluteFilePath(settings.value("P2P/Directory").toString());

    std::vector<simcam::CameraConfig> configs;
    QString error;
    if (!loadFixture(fixturePath, &configs, &error)) {
        std::fprintf(stderr, "lumadesk-sim-camera: %s\n", qPrintable(error));
        return 2;
    }
    loadJoinCameras(fixturePath);
    g_joinSettings.scrambleKey = settings.value("Keys/WifiScrambleKey").toString().toStdString();
    const QUrl apiUrl(settings.value("Regions/US/ApiUrl").toString());
    g_joinSettings.serviceOrigin =
        QStringLiteral("%1://%2:%3").arg(apiUrl.scheme(), apiUrl.host()).arg(apiUrl.port(443)).toStdString();
    g_joinSettings.caBundle = QFileInfo(configPath)
                                  .absoluteDir()
                                  .absoluteFilePath(settings.value("Tls/ExtraCaBundle").toString())
                                  .toStdString();
    const QString talkDir = option(args, "--talk-dir");
    std::vector<std::shared_ptr<simcam::Camera>> cameras;
    for (const auto& config : configs) {
        auto camera = std::make_shared<simcam::Camera>(config);
        if (!talkDir.isEmpty()) {
            QDir().mkpath(talkDir);
            camera->talkFile =
                QDir(talkDir).absoluteFilePath(QString::fromStdString(config.did) + "-talk.bin").toStdString();
            camera->talkPcmFile =
                QDir(talkDir).absoluteFilePath(QString::fromStdString(config.did) + "-talk.pcm").toStdString();
        }
        cameras.push_back(camera);
    }

    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
    if (args.contains("--exit-with-parent")) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    }
    simcam::Server server(cameras, keys.defaultP2PKey);
    int controlPort = 0;
    const int controlFd = openControl(option(args, "--control-port", "0").toInt(), &controlPort);
    if (!server.start(option(args, "--port", "0").toInt()) || controlFd < 0) {
        std::fprintf(stderr, "lumadesk-sim-camera: cannot listen on loopback\n");
        return 1;
    }
    if (!writeDirectory(directory, cameras, server.port(), false)) {
        std::fprintf(stderr, "lumadesk-sim-camera: cannot write the directory %s\n", qPrintable(directory));
        return 1;
    }
    std::printf("ready port=%d control=%d\n", server.port(), controlPort);
    std::fflush(stdout);

    serveControl(controlFd, server);
    ::close(controlFd);
    writeDirectory(directory, cameras, server.port(), true);
    server.stop();
    return 0;
}
