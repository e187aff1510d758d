#include "SimCamera.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/evp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>

#include "PBAuth.h"
#include "SimEncoder.h"
#include "pppp/PPPPSession.h"
#include "pppp/PPPP_API.h"
#include "raz/RAZWire.h"

namespace simcam {

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint8_t kRazVersion = 2;
constexpr uint16_t kAudioCodecAAC = 136;
// Audio flags: sample-rate index 3 (16000 Hz) and 16-bit samples.
constexpr uint8_t kAudioFlags = (3 << 2) | 2;
// Media is dropped while this much waits unsent on a channel (a client that does not keep up).
constexpr uint32_t kMaxQueuedMedia = 4u << 20;
constexpr int kWakeUpDelayMs = 300;

void logLine(const std::string& text) {
    std::fprintf(stderr, "lumadesk-sim-camera: %s\n", text.c_str());
}

// AES-128-ECB encryption of the whole 16-byte blocks in place, as the client decrypts them.
void encryptBlocks(char* data, size_t size, const std::array<unsigned char, 16>& key) {
    const size_t whole = size - size % 16;
    if (whole == 0) {
        return;
    }
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    int outLength = 0;
    if (context && EVP_EncryptInit_ex(context, EVP_aes_128_ecb(), nullptr, key.data(), nullptr) == 1) {
        EVP_CIPHER_CTX_set_padding(context, 0);
        std::vector<unsigned char> out(whole + 16);
        if (EVP_EncryptUpdate(context, out.data(), &outLength, reinterpret_cast<unsigned char*>(data),
                              static_cast<int>(whole)) == 1 &&
            outLength == static_cast<int>(whole)) {
            std::memcpy(data, out.data(), whole);
        }
    }
    EVP_CIPHER_CTX_free(context);
}

int64_t utcFromDeviceTime(const char* in) {
    std::tm time{};
    uint16_t year;
    std::memcpy(&year, in, 2);
    time.tm_year = year - 1900;
    time.tm_mon = uint8_t(in[2]) - 1;
    time.tm_mday = uint8_t(in[3]);
    time.tm_hour = uint8_t(in[5]);
    time.tm_min = uint8_t(in[6]);
    time.tm_sec = uint8_t(in[7]);
    return static_cast<int64_t>(timegm(&time));
}

void putHost32(std::vector<char>& out, size_t offset, uint32_t value) { std::memcpy(out.data() + offset, &value, 4); }

// The first 32-bit word of a request payload in host order, or `fallback` when it is shorter.
uint32_t firstWord(const std::vector<char>& payload, uint32_t fallback) {
    uint32_t value = fallback;
    if (payload.size() >= 4) {
        std::memcpy(&value, payload.data(), 4);
    }
    return value;
}

}  // namespace

// One client connection of a camera: command, talk and media threads over one PPPP session.
class ClientSession {
public:
    ClientSession(std::shared_ptr<Camera> camera, int fd)
        : m_camera(std::move(camera)), m_session(std::make_unique<pppp::Session>(fd)) {
        m_commandThread = std::thread(&ClientSession::commandLoop, this);
        m_talkThread = std::thread(&ClientSession::talkLoop, this);
        m_mediaThread = std::thread(&ClientSession::mediaLoop, this);
    }
    ~ClientSession() {
        close();
        m_commandThread.join();
        m_talkThread.join();
        m_mediaThread.join();
    }

    // Ends the session as a device that goes away.
    void close() { m_session->close(PPPP_ERROR_SESSION_CLOSED_REMOTE); }
    bool closed() { return m_session->status() != 0; }
    // Closed, and its threads have finished.
    bool ended() { return closed() && m_finished == 3; }
    // A notice of the camera on channel 0.
    void sendNotice(uint8_t status) {
        const char payload[4] = {static_cast<char>(status), 0, 0, 0};
        send(RAZ_NOTICE_NUMBER, pbase::RAZ_CMD_NOTICE, 0, payload, sizeof payload);
    }

private:
    static constexpr uint16_t RAZ_NOTICE_NUMBER = 0xFFFF;

    bool readMessage(int channel, std::vector<char>& body) {
        char head[pbase::RAZ_HEADER_SIZE];
        int size = sizeof head;
        if (m_session->read(channel, head, &size, PPPP_WAIT_FOREVER) != 0) {
            return false;
        }
        pbase::RAZHeader header;
        pbase::parseRAZHeader(head, sizeof head, &header);
        if (header.dataSize > (1u << 20)) {
            logLine(m_camera->config.did + ": message too large, session closed");
            return false;
        }
        body.resize(header.dataSize);
        size = static_cast<int>(header.dataSize);
        return size == 0 || m_session->read(channel, body.data(), &size, PPPP_WAIT_FOREVER) == 0;
    }

    void send(uint16_t number, uint16_t type, int32_t result, const char* payload, size_t size) {
        const std::vector<char> message = pbase::buildRAZReply(kRazVersion, type, number, result, payload, size);
        m_session->write(pbase::RAZ_CHANNEL_COMMAND, message.data(), static_cast<int>(message.size()));
    }

    bool authenticated(const std::string& authInfo) {
        const std::string& password = m_camera->config.password;
        if (password.empty()) {
            return true;
        }
        const size_t comma = authInfo.find(',');
        if (comma == std::string::npos) {
            return false;
        }
        const std::string nonce = authInfo.substr(0, comma);
        const std::string digest = authInfo.substr(comma + 1);
        return nonce.size() == 15 && !digest.empty() && digest == pbase::makeAuthDigest(nonce, password);
    }

    void commandLoop() {
        std::vector<char> body;
        while (readMessage(pbase::RAZ_CHANNEL_COMMAND, body)) {
            pbase::RAZCommandHead head;
            const char* payload = nullptr;
            size_t payloadSize = 0;
            if (!pbase::parseRAZCommand(body.data(), body.size(), &head, &payload, &payloadSize)) {
                logLine(m_camera->config.did + ": malformed command dropped");
                continue;
            }
            if (m_camera->stalled) {
                continue;
            }
            ++m_camera->commands;
            m_camera->lastCommand = head.commandType;
            std::vector<char> request(payload, payload + payloadSize);
            pbase::convertRequestByteOrder(head.commandType, request.data(), request.size());
            handleCommand(head, request);
        }
        ++m_finished;
    }

    void handleCommand(const pbase::RAZCommandHead& head, const std::vector<char>& request) {
        const uint16_t type = head.commandType;
        if (!authenticated(head.authInfo)) {
            ++m_camera->authFailures;
            send(head.commandNumber, type, pbase::RAZ_RESULT_AUTH_REJECTED, nullptr, 0);
            return;
        }
        if (type != pbase::RAZ_CMD_SESSION_START && m_camera->resendPending.exchange(false)) {
            send(head.commandNumber, type, pbase::RAZ_RESULT_RESEND, nullptr, 0);
            return;
        }
        const int32_t forced = m_camera->replyResult;
        std::vector<char> reply;
        uint16_t replyType = type;
        bool answer = true;
        switch (type) {
        case pbase::RAZ_CMD_SESSION_START:
            replyType = pbase::RAZ_CMD_SESSION_START_REPLY;
            break;
        case pbase::RAZ_CMD_START_LIVE:
        case pbase::RAZ_CMD_START_PLAYBACK:
            if (request.size() >= 4) {
                std::lock_guard<std::mutex> guard(m_streamMutex);
                m_sessionCount = static_cast<uint8_t>(request[0]);
                m_playbackPosition = 0;
                if (type == pbase::RAZ_CMD_START_PLAYBACK && request.size() >= 12) {
                    m_playbackPosition = utcFromDeviceTime(request.data() + 4);
                }
                m_video = forced == 0;
                m_forceKey = true;
            }
            break;
        case 0x02FF:
            m_video = false;
            break;
        case 0x031A:
        case 0x31AE:
            if (request.size() >= 8 && request[4] == 1) {
                std::lock_guard<std::mutex> guard(m_streamMutex);
                m_playbackPosition = 0;
                m_video = false;
            }
            break;
        case 0x0300:
            m_audio = m_camera->config.audio;
            break;
        case 0x0301:
            m_audio = false;
            break;
        case 0x0330: {
            replyType = 0x0331;
            reply.assign(88, 0);
            reply[2] = m_camera->config.recordings.empty() ? 5 : 1;  // TF card: 5 none usable
            reply[8] = static_cast<char>(m_camera->config.deviceType);
            reply[14] = 1;  // times in UTC
            reply[48] = m_camera->switchedOff ? 1 : 0;
            putHost32(reply, 32, static_cast<uint32_t>(m_camera->config.width));
            putHost32(reply, 36, static_cast<uint32_t>(m_camera->config.height));
            putHost32(reply, 40, static_cast<uint32_t>(m_camera->config.fps));
            putHost32(reply, 44, static_cast<uint32_t>(m_camera->config.gop));
            pbase::convertReplyByteOrder(replyType, reply.data(), reply.size(), false);
            break;
        }
        case 0x1300:
            replyType = 0x1301;
            reply.assign(m_camera->config.firmware.begin(), m_camera->config.firmware.end());
            break;
        case pbase::RAZ_CMD_RECORD_LIST: {
            replyType = pbase::RAZ_CMD_RECORD_LIST_REPLY;
            const auto& recordings = m_camera->config.recordings;
            reply.assign(12 + 12 * recordings.size(), 0);
            const uint16_t count = static_cast<uint16_t>(recordings.size());
            std::memcpy(reply.data(), &count, 2);
            for (size_t i = 0; i < recordings.size(); ++i) {
                const std::time_t start = static_cast<std::time_t>(recordings[i].start);
                std::tm utc{};
                gmtime_r(&start, &utc);
                char* entry = reply.data() + 12 + 12 * i;
                const uint16_t year = static_cast<uint16_t>(utc.tm_year + 1900);
                std::memcpy(entry, &year, 2);
                entry[2] = static_cast<char>(utc.tm_mon + 1);
                entry[3] = static_cast<char>(utc.tm_mday);
                entry[4] = 0;
                entry[5] = static_cast<char>(utc.tm_hour);
                entry[6] = static_cast<char>(utc.tm_min);
                entry[7] = static_cast<char>(utc.tm_sec);
                std::memcpy(entry + 8, &recordings[i].length, 4);
            }
            pbase::convertReplyByteOrder(replyType, reply.data(), reply.size(), false);
            break;
        }
        case 0x1311:
            replyType = 0x1312;
            break;
        case 0x1337: {
            replyType = 0x1338;
            reply.assign(4, 0);
            const uint32_t speed = firstWord(request, 1);
            putHost32(reply, 0, speed);
            pbase::convertReplyByteOrder(replyType, reply.data(), reply.size(), false);
            break;
        }
        case 0x4012:
            m_camera->lastPtz = firstWord(request, 0);
            answer = false;
            break;
        case 0x4013:
            m_camera->lastPtz = 0;
            answer = false;
            break;
        case 0x1308:
        case 0x4014:
        case 0x4015:
            answer = false;
            break;
        default:
            break;
        }
        if (answer) {
            send(head.commandNumber, replyType, forced, reply.data(), reply.size());
        }
    }

    void talkLoop() {
        std::vector<char> body;
        while (readMessage(pbase::RAZ_CHANNEL_AUDIO, body)) {
            pbase::PBFrameInfo info;
            const char* media = nullptr;
            size_t mediaSize = 0;
            if (!pbase::parseRAZStream(body.data(), body.size(), &info, &media, &mediaSize)) {
                logLine(m_camera->config.did + ": malformed talk frame dropped");
                continue;
            }
            ++m_camera->talkFrames;
            m_camera->talkBytes += mediaSize;
            if (!m_camera->talkFile.empty()) {
                std::ofstream out(m_camera->talkFile, std::ios::binary | std::ios::app);
                out.write(media, static_cast<std::streamsize>(mediaSize));
            }
        }
        ++m_finished;
    }

    void sendMedia(int channel, const pbase::PBFrameInfo& info, const std::vector<char>& media) {
        if (m_session->queuedWriteBytes(channel) > kMaxQueuedMedia) {
            return;
        }
        const std::vector<char> message =
            pbase::buildRAZStream(kRazVersion, pbase::RAZ_IO_TYPE_STREAM, info, media.data(), media.size());
        m_session->write(channel, message.data(), static_cast<int>(message.size()));
    }

    void sendVideo(const EncodedUnit& unit, uint8_t sessionCount, int64_t position, int width, int height) {
        pbase::PBFrameInfo info;
        info.codec_id = m_camera->config.hevc ? pbase::PB_CODEC_HEVC : pbase::PB_CODEC_H264;
        info.flags = unit.key ? 1 : 0;
        info.liveMarker = position > 0 ? 1 : 0;
        info.sessionCount = sessionCount;
        info.seqNumber = m_seq++;
        info.width = static_cast<uint16_t>(width);
        info.height = static_cast<uint16_t>(height);
        // The send time, so that a client can measure the delay it adds.
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        const int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
        info.timestamp = static_cast<uint32_t>(position > 0 ? position : ms / 1000);
        info.timestamp_ms = static_cast<uint32_t>(ms % 1000);
        std::vector<char> data = unit.data;
        if (!m_camera->config.password.empty() && unit.key && data.size() >= 36) {
            const auto key = pbase::makeMediaKey(m_camera->config.password);
            encryptBlocks(data.data() + 4, 32, key);
        }
        ++m_camera->videoFrames;
        const int channel = pbase::RAZ_CHANNEL_VIDEO_FIRST + info.seqNumber % 4;
        if (m_camera->reorder && !unit.key) {
            if (!m_held.empty()) {
                // The later frame goes first, on its own channel.
                sendMedia(channel, info, data);
                sendMedia(m_heldChannel, m_heldInfo, m_held);
                m_held.clear();
            } else {
                m_held = data;
                m_heldInfo = info;
                m_heldChannel = channel;
            }
            return;
        }
        if (!m_held.empty()) {
            sendMedia(m_heldChannel, m_heldInfo, m_held);
            m_held.clear();
        }
        sendMedia(channel, info, data);
    }

    void sendAudio(const std::vector<char>& frame) {
        pbase::PBFrameInfo info;
        info.codec_id = kAudioCodecAAC;
        info.flags = kAudioFlags;
        info.seqNumber = m_audioSeq++;
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        const int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
        info.timestamp = static_cast<uint32_t>(ms / 1000);
        info.timestamp_ms = static_cast<uint32_t>(ms % 1000);
        std::vector<char> data = frame;
        if (!m_camera->config.password.empty() && kRazVersion > 1) {
            encryptBlocks(data.data(), data.size(), pbase::makeMediaKey(m_camera->config.password));
        }
        ++m_camera->audioFrames;
        sendMedia(pbase::RAZ_CHANNEL_AUDIO, info, data);
    }

    void mediaLoop() {
        const CameraConfig& config = m_camera->config;
        const auto framePeriod = std::chrono::microseconds(1000000 / std::max(1, config.fps));
        const auto audioPeriod =
            std::chrono::microseconds(1000000LL * AudioEncoder::kSamplesPerFrame / AudioEncoder::kSampleRate);
        std::unique_ptr<VideoEncoder> video;
        int videoWidth = 0;
        int videoHeight = 0;
        std::unique_ptr<AudioEncoder> audio;
        int64_t pictures = 0;
        auto nextPicture = Clock::now();
        auto nextAudio = Clock::now();
        m_seq = config.firstSeq;
        while (m_session->status() == 0) {
            const auto wake = std::min(nextPicture, nextAudio);
            std::this_thread::sleep_until(wake);
            const auto now = Clock::now();
            const bool stalled = m_camera->stalled;
            if (now >= nextPicture) {
                nextPicture += framePeriod;
                if (m_video && !stalled) {
                    const int width = m_camera->width;
                    const int height = m_camera->height;
                    if (video && (width != videoWidth || height != videoHeight)) {
                        video.reset();
                    }
                    if (!video) {
                        video = std::make_unique<VideoEncoder>();
                        videoWidth = width;
                        videoHeight = height;
                        std::string error;
                        if (!video->open(config.hevc, width, height, config.fps, config.gop, &error)) {
                            logLine(config.did + ": " + error);
                            m_video = false;
                            video.reset();
                            continue;
                        }
                    }
                    uint8_t sessionCount = 0;
                    int64_t position = 0;
                    bool forceKey = false;
                    {
                        std::lock_guard<std::mutex> guard(m_streamMutex);
                        sessionCount = m_sessionCount;
                        forceKey = m_forceKey;
                        m_forceKey = false;
                        if (m_playbackPosition > 0) {
                            position = m_playbackPosition + pictures / std::max(1, config.fps);
                        }
                    }
                    for (const EncodedUnit& unit : video->encode(pictures++, forceKey)) {
                        sendVideo(unit, sessionCount, position, videoWidth, videoHeight);
                    }
                }
            }
            if (now >= nextAudio) {
                nextAudio += audioPeriod;
                if (m_audio && !stalled) {
                    if (!audio) {
                        audio = std::make_unique<AudioEncoder>();
                        std::string error;
                        if (!audio->open(&error)) {
                            logLine(config.did + ": " + error);
                            m_audio = false;
                            audio.reset();
                            continue;
                        }
                    }
                    for (const auto& frame : audio->encode()) {
                        sendAudio(frame);
                    }
                }
            }
        }
        ++m_finished;
    }

    std::shared_ptr<Camera> m_camera;
    std::unique_ptr<pppp::Session> m_session;
    std::atomic<int> m_finished{0};
    std::atomic<bool> m_video{false};
    std::atomic<bool> m_audio{false};
    std::mutex m_streamMutex;
    uint8_t m_sessionCount = 0;
    int64_t m_playbackPosition = 0;
    bool m_forceKey = false;
    // Media thread only.
    uint16_t m_seq = 0;
    uint16_t m_audioSeq = 0;
    std::vector<char> m_held;
    pbase::PBFrameInfo m_heldInfo;
    int m_heldChannel = 0;
    std::thread m_commandThread;
    std::thread m_talkThread;
    std::thread m_mediaThread;
};

Camera::Camera(CameraConfig cameraConfig) : config(std::move(cameraConfig)) {
    width = config.width;
    height = config.height;
    reorder = config.reorder;
    connectError = config.connectError;
    resendPending = config.resendOnce;
}

void Camera::addSession(const std::shared_ptr<ClientSession>& session) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_sessions.push_back(session);
}

int Camera::dropSessions() {
    int count = 0;
    for (const auto& session : sessions()) {
        if (!session->closed()) {
            session->close();
            ++count;
        }
    }
    return count;
}

int Camera::sendNotice(uint8_t status) {
    int count = 0;
    for (const auto& session : sessions()) {
        if (!session->closed()) {
            session->sendNotice(status);
            ++count;
        }
    }
    return count;
}

std::vector<std::shared_ptr<ClientSession>> Camera::sessions() {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_sessions;
}

void Camera::reap() {
    std::vector<std::shared_ptr<ClientSession>> ended;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        for (auto it = m_sessions.begin(); it != m_sessions.end();) {
            if ((*it)->ended()) {
                ended.push_back(*it);
                it = m_sessions.erase(it);
            } else {
                ++it;
            }
        }
    }
    // The sessions' threads are joined here, outside the lock.
}

Server::Server(std::vector<std::shared_ptr<Camera>> cameras, std::string defaultKey)
    : m_cameras(std::move(cameras)), m_defaultKey(std::move(defaultKey)) {}

Server::~Server() { stop(); }

bool Server::start(int port) {
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listen < 0) {
        return false;
    }
    const int one = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    socklen_t length = sizeof address;
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(m_listen, 64) != 0 ||
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return false;
    }
    m_port = ntohs(address.sin_port);
    m_acceptThread = std::thread(&Server::acceptLoop, this);
    return true;
}

void Server::stop() {
    if (m_stopping.exchange(true)) {
        return;
    }
    if (m_listen >= 0) {
        ::shutdown(m_listen, SHUT_RDWR);
    }
    if (m_acceptThread.joinable()) {
        m_acceptThread.join();
    }
    if (m_listen >= 0) {
        ::close(m_listen);
    }
    for (const auto& camera : m_cameras) {
        for (const auto& session : camera->sessions()) {
            session->close();
        }
    }
}

std::shared_ptr<Camera> Server::camera(const std::string& did) {
    for (const auto& camera : m_cameras) {
        if (camera->config.did == did) {
            return camera;
        }
    }
    return nullptr;
}

void Server::acceptLoop() {
    while (!m_stopping) {
        const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        for (const auto& camera : m_cameras) {
            camera->reap();
        }
        handshake(fd);
    }
}

void Server::handshake(int fd) {
    pppp::Hello hello;
    if (!pppp::receiveHello(fd, &hello, 2000)) {
        ::close(fd);
        return;
    }
    const std::shared_ptr<Camera> target = camera(hello.deviceID);
    int result = 0;
    if (!target) {
        result = PPPP_ERROR_INVALID_ID;
    } else if (target->connectError != 0) {
        result = target->connectError;
    } else if (target->config.sleeping && !hello.wakeUp) {
        result = PPPP_ERROR_DEVICE_NOT_ONLINE;
    } else if (hello.key != (target->config.p2pKey.empty() ? m_defaultKey : target->config.p2pKey) ||
               (!target->config.initString.empty() && hello.serverString != target->config.initString)) {
        logLine(hello.deviceID + ": connect with a wrong server string or key refused");
        result = PPPP_ERROR_INVALID_PARAMETER;
    }
    if (result == 0 && target->config.sleeping) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kWakeUpDelayMs));
    }
    if (!pppp::sendWelcome(fd, result, target ? target->config.mode : 0) || result != 0) {
        ::close(fd);
        return;
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    target->addSession(std::make_shared<ClientSession>(target, fd));
}

}  // namespace simcam
