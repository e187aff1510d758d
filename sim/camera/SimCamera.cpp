/*
 * Simulates cameras behind one loopback listener. The accept thread reads a connection's hello,
 * finds the camera it names and refuses it, parks it or turns it into a session of the camera's
 * protocol. A session runs command, talk and media threads: commands set stream state, and the
 * media loop reads that state, encodes and hands frames to the protocol's emit methods. Test
 * switches and counters sit in the shared Camera. Sessions and camera own each other, so a session
 * has to leave the camera's list to be destroyed, and because its destructor joins threads that
 * happens outside the camera's lock.
 */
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
#include <deque>
#include <fstream>
#include <functional>

#include "PBAuth.h"
#include "PBCommandTypes.h"
#include "SimEncoder.h"
#include "pppp/PPPPSession.h"
#include "pppp/PPPP_API.h"
#include "raz/RAZWire.h"
#include "tutk/AVWire.h"
#include "tutk/TUTK_API.h"

namespace simcam {

namespace {

using Clock = std::chrono::steady_clock;

// Goes into the replies and stream messages built here; being above 1, it also makes emitAudio
// encrypt audio when the camera has a password.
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
    // Only whole blocks are encrypted: of 35 bytes the first 32 change and the last 3 stay as they
    // are. Under 16 bytes nothing changes.
    const size_t whole = size - size % 16;
    if (whole == 0) {
        return;
    }
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    int outLength = 0;
    if (context && EVP_EncryptInit_ex(context, EVP_aes_128_ecb(), nullptr, key.data(), nullptr) == 1) {
        // The input is whole blocks and no final call is made, so the update call alone must yield
        // all the output; no padding block may enter.
        EVP_CIPHER_CTX_set_padding(context, 0);
        // A separate buffer with a block to spare, as the cipher update may want; the caller's
        // data is overwritten only after the full length came out.
        std::vector<unsigned char> out(whole + 16);
        if (EVP_EncryptUpdate(context, out.data(), &outLength, reinterpret_cast<unsigned char*>(data),
                              static_cast<int>(whole)) == 1 &&
            outLength == static_cast<int>(whole)) {
            std::memcpy(data, out.data(), whole);
        }
    }
    // Reached on the failure paths too; freeing a null context is allowed.
    EVP_CIPHER_CTX_free(context);
}

// Reads an 8-byte device time: year as a 16-bit host-order word at 0, month from 1 at 2, day at 3,
// hour, minute and second at 5 to 7; byte 4 is not read. The caller must have checked that 8 bytes
// are there.
int64_t utcFromDeviceTime(const char* in) {
    std::tm time{};
    uint16_t year;
    std::memcpy(&year, in, 2);
    // std::tm counts years from 1900 and months from 0, so year 2024, month 1 becomes 124 and 0.
    time.tm_year = year - 1900;
    time.tm_mon = uint8_t(in[2]) - 1;
    time.tm_mday = uint8_t(in[3]);
    time.tm_hour = uint8_t(in[5]);
    time.tm_min = uint8_t(in[6]);
    time.tm_sec = uint8_t(in[7]);
    // timegm takes the fields as UTC, so the result does not depend on the time zone of the
    // machine.
    return static_cast<int64_t>(timegm(&time));
}

// No bounds check: offset + 4 must lie within the vector. The copy lets the offset be unaligned.
void putHost32(std::vector<char>& out, size_t offset, uint32_t value) {
    std::memcpy(out.data() + offset, &value, 4);
}

// The first 32-bit word of a request payload in host order, or `fallback` when it is shorter.
uint32_t firstWord(const std::vector<char>& payload, uint32_t fallback) {
    uint32_t value = fallback;
    if (payload.size() >= 4) {
        std::memcpy(&value, payload.data(), 4);
    }
    return value;
}

// The 32-bit word at the offset in host order, or 0 when the payload is shorter.
uint32_t firstWordAt(const std::vector<char>& payload, size_t offset) {
    uint32_t value = 0;
    if (payload.size() >= offset + 4) {
        std::memcpy(&value, payload.data() + offset, 4);
    }
    return value;
}

// What every client connection shares: the session over the socket, its threads, and the media loop that
// encodes live video and audio while they are started. The protocols differ in how they hand the frames
// on (emitVideo, emitAudio) and how they take commands.
class DeviceSession : public ClientSession {
public:
    // Starts no threads: the loops call virtual methods and use members of the derived class, so
    // the derived constructor calls run() once those exist.
    DeviceSession(std::shared_ptr<Camera> camera, int fd)
        : m_camera(std::move(camera)), m_session(std::make_unique<pppp::Session>(fd)) {}

    void close() override { m_session->close(PPPP_ERROR_SESSION_CLOSED_REMOTE); }
    bool closed() override { return m_session->status() != 0; }
    // A closed session counts as ended only after its last loop has returned, so that reap(),
    // which runs on the accept thread, does not wait for a busy loop when it joins.
    bool ended() override { return closed() && m_finished == static_cast<int>(m_threads.size()); }

    // Runs held starts oldest first on the caller's thread and returns how many ran: with three
    // held, all = false runs one and returns 1. The mutex stays locked throughout, so a start
    // command arriving meanwhile cannot overtake the held ones.
    int releaseStarts(bool all, int32_t result) override {
        std::lock_guard<std::mutex> guard(m_heldMutex);
        int released = 0;
        while (!m_heldStarts.empty() && (all || released == 0)) {
            // Moved out and removed from the queue before it runs, so each held start runs once.
            const std::function<void(int32_t)> start = std::move(m_heldStarts.front());
            m_heldStarts.pop_front();
            start(result);
            ++released;
        }
        return released;
    }
    int heldStarts() override {
        std::lock_guard<std::mutex> guard(m_heldMutex);
        return static_cast<int>(m_heldStarts.size());
    }

protected:
    // Runs the loops on threads of their own; called once the object is complete.
    void run(const std::vector<std::function<void()>>& loops) {
        for (const auto& loop : loops) {
            // The loop is copied into the thread, because the list passed to run() is gone once
            // the constructor returns.
            m_threads.emplace_back([this, loop] {
                loop();
                ++m_finished;
            });
        }
    }
    // Closes the session and waits for the threads; every derived destructor calls it first.
    void shutdown() {
        // Must run while the derived object is still whole, since its loops use derived members
        // and overrides. Joining is needed as well: destroying a std::thread that is still
        // joinable terminates the process.
        close();
        for (std::thread& thread : m_threads) {
            if (thread.joinable()) {
                thread.join();
            }
        }
    }

    // Hands on a video frame (key frames already encrypted where the camera has a password) or an audio
    // frame as the encoder made it.
    virtual void emitVideo(const pbase::PBFrameInfo& info, std::vector<char>& data, bool key) = 0;
    // The buffer is a copy made for this call, so an override may change it in place, as the RAZ
    // one does to encrypt audio.
    virtual void emitAudio(const pbase::PBFrameInfo& info, std::vector<char>& data) = 0;

    // Carries out a start command (starting the stream and answering), or keeps it behind those held while
    // the camera holds its starts. The start is given 0, or the result of its refusal when released with one.
    void startOrHold(const std::function<void(int32_t)>& start) {
        // The start runs with this mutex held, so it must not call startOrHold, releaseStarts or
        // heldStarts itself.
        std::lock_guard<std::mutex> guard(m_heldMutex);
        // A non-empty queue also holds new starts: once holdStarts is cleared, a later start still
        // lines up behind the earlier ones until they are released, which keeps the order of the
        // commands.
        if (m_camera->holdStarts || !m_heldStarts.empty()) {
            m_heldStarts.push_back(start);
            return;
        }
        start(0);
    }

    // Starts live video (position 0) or playback from the UTC position for the video session.
    void startVideo(uint8_t sessionCount, int64_t position) {
        // The media thread checks m_video without the lock but takes it before reading the rest,
        // so it finds session count, position and flags of the same start. m_positionAsked makes
        // it seek even when the same position is asked for twice.
        std::lock_guard<std::mutex> guard(m_streamMutex);
        m_sessionCount = sessionCount;
        m_playbackPosition = position;
        m_positionAsked = true;
        m_video = true;
        m_forceKey = true;
    }
    void stopPlayback() {
        std::lock_guard<std::mutex> guard(m_streamMutex);
        // Zero means live, so a later speed command no longer finds a playback to carry on.
        m_playbackPosition = 0;
        m_video = false;
    }
    // The speed of playback (1 normal; the camera keeps it for the playbacks to come). Playback under way
    // goes on from where it is at the new speed as the video session the command names, from a key frame;
    // live video is not affected.
    void setPlaybackSpeed(uint32_t speed, uint8_t sessionCount) {
        std::lock_guard<std::mutex> guard(m_streamMutex);
        // Speed 0 becomes 1, so the recorded time of a playback keeps moving.
        m_playbackSpeed = std::max<uint32_t>(1, speed);
        m_camera->playbackSpeed = m_playbackSpeed;
        // The position is not asked for anew, so the media loop's recorded time runs on instead of
        // jumping back to where the playback began. When no playback is under way only the speed
        // is stored.
        if (m_video && m_playbackPosition > 0) {
            m_sessionCount = sessionCount;
            m_forceKey = true;
        }
    }

    // One thread serves video and audio, each with its own deadline, and sleeps until the nearer
    // one. Encoders are opened on first use and kept while their stream is off, so a restart of
    // the stream goes on with the same encoder.
    void mediaLoop() {
        const CameraConfig& config = m_camera->config;
        // At 15 frames per second this is 66666 microseconds; the lower bound of 1 prevents a
        // division by zero.
        const auto framePeriod = std::chrono::microseconds(1000000 / std::max(1, config.fps));
        const auto audioPeriod =
            std::chrono::microseconds(1000000LL * AudioEncoder::kSamplesPerFrame / AudioEncoder::kSampleRate);
        std::unique_ptr<VideoEncoder> video;
        int videoWidth = 0;
        int videoHeight = 0;
        std::unique_ptr<AudioEncoder> audio;
        int64_t pictures = 0;
        // The recorded time of the next picture of playback: it runs from the asked position on, by the
        // playback speed's share of a second per second, while pictures keep the frame rate's pace.
        int64_t recordedUs = 0;
        auto nextPicture = Clock::now();
        auto nextAudio = Clock::now();
        // Lets a test choose where video numbering begins, for instance just below 65535 to see
        // the 16-bit wrap to 0. Audio has its own counter, which begins at 0.
        m_seq = config.firstSeq;
        // The status is looked at once per wake-up, so after a close the loop runs on until its
        // next deadline at the latest, and shutdown() waits that long for it.
        while (m_session->status() == 0) {
            const auto wake = std::min(nextPicture, nextAudio);
            std::this_thread::sleep_until(wake);
            const auto now = Clock::now();
            // Read once per pass, so that video and audio of the pass act alike. The deadlines
            // advance during a stall too, so no burst of late pictures follows it.
            const bool stalled = m_camera->stalled;
            if (now >= nextPicture) {
                // Advanced by a fixed step and not from the present time: after a late wake-up the
                // next deadlines are already past and are worked off at once, which keeps the
                // average rate.
                nextPicture += framePeriod;
                if (m_video && !stalled) {
                    const int width = m_camera->width;
                    const int height = m_camera->height;
                    // A new picture size needs a new encoder; the old one is dropped here and the
                    // next block opens its successor.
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
                            // Turning video off stops a retry at every picture; the next start
                            // command turns it on and tries again.
                            m_video = false;
                            video.reset();
                            // Skips the audio check of this pass only. An audio deadline that is
                            // due lies in the past, so the next pass begins without sleeping and
                            // serves it.
                            continue;
                        }
                    }
                    uint8_t sessionCount = 0;
                    int64_t position = 0;
                    bool forceKey = false;
                    {
                        // Takes a snapshot under the lock and encodes and sends without it, so
                        // that commands do not wait for the encoder.
                        std::lock_guard<std::mutex> guard(m_streamMutex);
                        sessionCount = m_sessionCount;
                        forceKey = m_forceKey;
                        // Cleared as it is taken: each request yields one forced key frame, and a
                        // request made during the encoding counts for the next picture.
                        m_forceKey = false;
                        if (m_positionAsked) {
                            m_positionAsked = false;
                            recordedUs = m_playbackPosition * 1000000;
                        }
                        // With position 1000, speed 4 and 20 frames per second each picture
                        // advances the recorded time by 200000 microseconds: five pictures carry
                        // second 1000 and the sixth carries 1001. At speed 1 the step is 50000.
                        if (m_playbackPosition > 0) {
                            position = recordedUs / 1000000;
                            recordedUs += 1000000LL * m_playbackSpeed / std::max(1, config.fps);
                        }
                    }
                    // One call may give any number of units, and each is sent as a frame with its
                    // own number. The picture counter runs on across stops and starts of the
                    // stream.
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
    }

    // Appends received talk audio to the camera's talk file and counts it.
    void receivedTalk(const char* media, size_t size) {
        ++m_camera->talkFrames;
        m_camera->talkBytes += size;
        if (!m_camera->talkFile.empty()) {
            // The mutex belongs to the camera because several of its sessions may receive talk at
            // once. Opening and closing the file for each frame means a reader finds the frame
            // there without waiting for the session to end.
            std::lock_guard<std::mutex> guard(m_camera->talkFileMutex);
            std::ofstream out(m_camera->talkFile, std::ios::binary | std::ios::app);
            out.write(media, static_cast<std::streamsize>(size));
        }
    }

    // Keeps the camera alive as long as the session's threads use it.
    std::shared_ptr<Camera> m_camera;
    std::unique_ptr<pppp::Session> m_session;
    // Atomic because command threads and the media thread both write them: the media loop clears a
    // flag when its encoder does not open.
    std::atomic<bool> m_video{false};
    std::atomic<bool> m_audio{false};
    // Media thread only.
    uint16_t m_seq = 0;
    uint16_t m_audioSeq = 0;

private:
    void sendVideo(const EncodedUnit& unit, uint8_t sessionCount, int64_t position, int width, int height) {
        pbase::PBFrameInfo info;
        info.codec_id = m_camera->config.hevc ? pbase::PB_CODEC_HEVC : pbase::PB_CODEC_H264;
        info.flags = unit.key ? 1 : 0;
        info.bitField = m_camera->endStopBits;
        // By this code 1 marks playback and 0 live video.
        info.liveMarker = position > 0 ? 1 : 0;
        info.sessionCount = sessionCount;
        info.seqNumber = m_seq++;
        info.width = static_cast<uint16_t>(width);
        info.height = static_cast<uint16_t>(height);
        // The send time, so that a client can measure the delay it adds.
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        const int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
        // A time of 1700000000123 ms gives 1700000000 and 123. In playback the seconds are the
        // recorded position, while the milliseconds still come from the send time.
        info.timestamp = static_cast<uint32_t>(position > 0 ? position : ms / 1000);
        info.timestamp_ms = static_cast<uint32_t>(ms % 1000);
        std::vector<char> data = unit.data;
        // Bytes 4 to 35 of a key frame are encrypted, two cipher blocks; the first four bytes and
        // everything after stay plain. Hence the least size of 36, and shorter key frames go out
        // unchanged.
        if (!m_camera->config.password.empty() && unit.key && data.size() >= 36) {
            const auto key = pbase::makeMediaKey(m_camera->config.password);
            encryptBlocks(data.data() + 4, 32, key);
        }
        // Counts encoded frames handed on, including those that sendMedia then drops because the
        // channel is full.
        ++m_camera->videoFrames;
        if (position > 0) {
            m_camera->playbackSecond = position;
        }
        emitVideo(info, data, unit.key);
    }

    void sendAudio(const std::vector<char>& frame) {
        pbase::PBFrameInfo info;
        info.codec_id = kAudioCodecAAC;
        info.flags = kAudioFlags;
        // Counted apart from video, so a gap in one stream's numbers says nothing about the other.
        info.seqNumber = m_audioSeq++;
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        const int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
        info.timestamp = static_cast<uint32_t>(ms / 1000);
        info.timestamp_ms = static_cast<uint32_t>(ms % 1000);
        std::vector<char> data = frame;
        ++m_camera->audioFrames;
        emitAudio(info, data);
    }

    // Guards the held starts and stays locked while one runs. A start may then take m_streamMutex,
    // so the two are locked in this order and never the other way round.
    std::mutex m_heldMutex;
    std::deque<std::function<void(int32_t)>> m_heldStarts;
    // Guards the five fields from m_sessionCount to m_forceKey, which the commands write and the
    // media loop reads.
    std::mutex m_streamMutex;
    uint8_t m_sessionCount = 0;
    // The UTC second the playback was asked to begin at, not where it has got to; 0 stands for
    // live video.
    int64_t m_playbackPosition = 0;
    bool m_positionAsked = false;
    uint32_t m_playbackSpeed = 1;
    bool m_forceKey = false;
    std::atomic<int> m_finished{0};
    std::vector<std::thread> m_threads;
};

// The camera information reply (PB_CMD_CAMERA_INFO_REPLY) in host order.
std::vector<char> cameraInformation(Camera& camera) {
    // Bytes not set below stay 0. The words are in host order: the RAZ session converts them
    // before sending, the TUTK session sends them as they are.
    std::vector<char> reply(88, 0);
    reply[2] = camera.config.recordings.empty() ? 5 : 1;  // TF card: 5 none usable
    reply[8] = static_cast<char>(camera.config.deviceType);
    reply[14] = 1;  // times in UTC
    reply[48] = camera.switchedOff ? 1 : 0;
    putHost32(reply, 32, static_cast<uint32_t>(camera.config.width));
    putHost32(reply, 36, static_cast<uint32_t>(camera.config.height));
    putHost32(reply, 40, static_cast<uint32_t>(camera.config.fps));
    putHost32(reply, 44, static_cast<uint32_t>(camera.config.gop));
    return reply;
}

// A RAZ connection: command, talk and media threads over one PPPP session.
class RazSession : public DeviceSession {
public:
    RazSession(std::shared_ptr<Camera> camera, int fd) : DeviceSession(std::move(camera), fd) {
        // Started in the constructor's body, when the members the loops use are built and the
        // overrides of this class are in force.
        run({[this] { commandLoop(); }, [this] { talkLoop(); }, [this] { mediaLoop(); }});
    }
    // Joins the threads before the members declared in this class are destroyed.
    ~RazSession() override { shutdown(); }

    bool sendNotice(uint8_t status) override {
        const char payload[4] = {static_cast<char>(status), 0, 0, 0};
        send(RAZ_NOTICE_NUMBER, pbase::RAZ_CMD_NOTICE, 0, payload, sizeof payload);
        return true;
    }

private:
    // A notice answers no command, so it carries this number where a reply carries the command's.
    static constexpr uint16_t RAZ_NOTICE_NUMBER = 0xFFFF;

    // Blocks until a whole message is there: first the fixed-size header, then as many bytes as it
    // announces. False ends the loop that called it.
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
        // A message without a body is complete after its header; no read is made for it.
        return size == 0 || m_session->read(channel, body.data(), &size, PPPP_WAIT_FOREVER) == 0;
    }

    // Runs on the command thread, and also on whichever thread releases a held start or sends a
    // notice. The message is put together first and passed on in a single write.
    void send(uint16_t number, uint16_t type, int32_t result, const char* payload, size_t size) {
        const std::vector<char> message = pbase::buildRAZReply(kRazVersion, type, number, result, payload, size);
        m_session->write(pbase::RAZ_CHANNEL_COMMAND, message.data(), static_cast<int>(message.size()));
    }

    // Checked anew for every command. The text is a 15-character nonce, a comma and a digest,
    // split at the first comma; the digest must equal the one computed here from the nonce and the
    // camera's password. Without a password everything is accepted.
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
                // The whole message has been read by now, so the next read begins at a message
                // boundary and the session can go on.
                continue;
            }
            if (m_camera->stalled) {
                // A stalled camera keeps reading, so the client's writes do not back up, but it
                // neither counts nor answers the command.
                continue;
            }
            ++m_camera->commands;
            m_camera->lastCommand = head.commandType;
            m_camera->noteCommand(head.commandType);
            // A copy of its own: the byte order is converted in place, and a held start needs the
            // request after the body buffer has been used for the next message.
            std::vector<char> request(payload, payload + payloadSize);
            pbase::convertRequestByteOrder(head.commandType, request.data(), request.size());
            handleCommand(head, request);
        }
    }

    // The order of the checks matters: a command refused for its authentication does not use up
    // the pending resend, and one answered with the resend result is not carried out.
    void handleCommand(const pbase::RAZCommandHead& head, const std::vector<char>& request) {
        const uint16_t type = head.commandType;
        if (!authenticated(head.authInfo)) {
            ++m_camera->authFailures;
            send(head.commandNumber, type, pbase::RAZ_RESULT_AUTH_REJECTED, nullptr, 0);
            return;
        }
        // The exchange makes this happen once per camera, even when two sessions receive commands
        // together. The type is tested first, so a session start leaves the flag for a later
        // command.
        if (type != pbase::PB_CMD_SESSION_START && m_camera->resendPending.exchange(false)) {
            send(head.commandNumber, type, pbase::RAZ_RESULT_RESEND, nullptr, 0);
            return;
        }
        // The result every answer below carries. Apart from starts, which a non-zero result turns
        // off, the command takes effect all the same.
        const int32_t forced = m_camera->replyResult;
        std::vector<char> reply;
        uint16_t replyType = type;
        bool answer = true;
        switch (type) {
        case pbase::PB_CMD_SESSION_START:
            replyType = pbase::PB_CMD_SESSION_START_REPLY;
            break;
        case pbase::RAZ_CMD_START_LIVE:
        case pbase::RAZ_CMD_START_PLAYBACK:
            // Everything is captured by value because the start may run long after this call. It
            // sits in the session's own queue, so the session it points to still exists.
            startOrHold([this, head, request, forced](int32_t refusal) {
                const int32_t result = refusal != 0 ? refusal : forced;
                if (request.size() >= 4) {
                    // The session number is byte 0 and the device time fills bytes 4 to 11, so a
                    // playback request needs 12 bytes; a shorter one starts as live, with position
                    // 0.
                    const int64_t position = head.commandType == pbase::RAZ_CMD_START_PLAYBACK && request.size() >= 12
                                                 ? utcFromDeviceTime(request.data() + 4)
                                                 : 0;
                    startVideo(static_cast<uint8_t>(request[0]), position);
                    if (result != 0) {
                        // A refused start leaves video off, also when a stream was running before
                        // it.
                        m_video = false;
                    }
                }
                // The answer goes out after the stream was turned on, and on another channel, so
                // the first frames may reach the client before it.
                send(head.commandNumber, head.commandType, result, nullptr, 0);
            });
            // The start sends its own reply, now or when it is released; a second one here would
            // answer the command twice.
            answer = false;
            break;
        case pbase::PB_CMD_STOP_VIDEO:
            m_video = false;
            break;
        case pbase::PB_CMD_PLAYBACK_CONTROL:
        case pbase::PB_CMD_PLAYBACK_CONTROL_AUTH:
            if (request.size() >= 8 && request[4] == pbase::PB_PLAYBACK_ACTION_STOP) {
                stopPlayback();
            }
            break;
        case pbase::PB_CMD_START_AUDIO:
            m_audio = m_camera->config.audio;
            break;
        case pbase::PB_CMD_STOP_AUDIO:
            m_audio = false;
            break;
        case pbase::PB_CMD_CAMERA_INFO:
            replyType = pbase::PB_CMD_CAMERA_INFO_REPLY;
            reply = cameraInformation(*m_camera);
            // From here on the words are in wire order and must not be read as numbers any more.
            pbase::convertReplyByteOrder(replyType, reply.data(), reply.size(), false);
            break;
        case pbase::PB_CMD_CAMERA_VERSION:
            replyType = pbase::PB_CMD_CAMERA_VERSION_REPLY;
            reply.assign(m_camera->config.firmware.begin(), m_camera->config.firmware.end());
            break;
        case pbase::RAZ_CMD_RECORD_LIST: {
            replyType = pbase::RAZ_CMD_RECORD_LIST_REPLY;
            const auto& recordings = m_camera->config.recordings;
            // A 12-byte head with the count at 0, then 12 bytes per recording: the start in the
            // 8-byte device time form and the length in seconds as a 32-bit word. Two recordings
            // take 36 bytes.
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
        case pbase::PB_CMD_SET_RESOLUTION:
            m_camera->lastQuality = firstWord(request, 0);
            replyType = pbase::PB_CMD_SET_RESOLUTION_REPLY;
            break;
        case pbase::PB_CMD_SET_PLAYBACK_SPEED: {
            replyType = pbase::PB_CMD_SET_PLAYBACK_SPEED_REPLY;
            reply.assign(4, 0);
            // A request too short to hold a speed means normal speed, 1. The reply repeats the
            // speed as it was asked.
            const uint32_t speed = firstWord(request, 1);
            setPlaybackSpeed(speed, static_cast<uint8_t>(firstWordAt(request, 4)));
            putHost32(reply, 0, speed);
            pbase::convertReplyByteOrder(replyType, reply.data(), reply.size(), false);
            break;
        }
        // Moves and stops are recorded and get no answer; a direction of 0 stands for a stop.
        case pbase::PB_CMD_PTZ_MOVE:
            m_camera->lastPtz = firstWord(request, 0);
            m_camera->notePtz(type, m_camera->lastPtz);
            answer = false;
            break;
        case pbase::PB_CMD_PTZ_STOP:
            m_camera->lastPtz = 0;
            m_camera->notePtz(type, 0);
            answer = false;
            break;
        case pbase::PB_CMD_DEVICE_1308:
        case pbase::PB_CMD_DEVICE_4014:
        case pbase::PB_CMD_DEVICE_4015:
            answer = false;
            break;
        // Commands without a case are answered with their own type and no payload.
        default:
            break;
        }
        if (answer) {
            send(head.commandNumber, replyType, forced, reply.data(), reply.size());
        }
    }

    void talkLoop() {
        std::vector<char> body;
        const bool g726 = m_camera->config.talkG726;
        TalkDecoder decoder;
        std::string error;
        if (!decoder.open(g726, &error)) {
            // The loop runs on even without a decoder, so talk frames are still read, counted and
            // stored.
            logLine(m_camera->config.did + ": " + error);
        }
        while (readMessage(pbase::RAZ_CHANNEL_AUDIO, body)) {
            pbase::PBFrameInfo info;
            const char* media = nullptr;
            size_t mediaSize = 0;
            if (!pbase::parseRAZStream(body.data(), body.size(), &info, &media, &mediaSize)) {
                logLine(m_camera->config.did + ": malformed talk frame dropped");
                continue;
            }
            // Done before the codec is checked, so the frame count and the talk file include
            // frames that are then rejected below.
            receivedTalk(media, mediaSize);
            // The codec the camera takes, and for AAC the prefix in front of the ADTS frame.
            const uint8_t expected = g726 ? pbase::PB_TALK_FLAGS_G726 : pbase::PB_TALK_FLAGS_AAC;
            // The frame must be longer than the prefix, so that something is left to decode, and
            // bit 0 of its first byte must be set. The size is compared first, which keeps an
            // empty frame from being read.
            const bool prefixed = !g726 && mediaSize > size_t(pbase::PB_TALK_AAC_PREFIX_SIZE) && (media[0] & 0x01);
            if (info.codec_id != pbase::PB_CODEC_TALK || info.flags != expected || (!g726 && !prefixed)) {
                ++m_camera->talkRejected;
                logLine(m_camera->config.did + ": talk frame of another codec dropped");
                continue;
            }
            const size_t skip = g726 ? 0 : size_t(pbase::PB_TALK_AAC_PREFIX_SIZE);
            const std::vector<int16_t> samples = decoder.decode(media + skip, mediaSize - skip);
            m_camera->talkSamples += samples.size();
            // The same mutex as for the talk file, so neither file gets interleaved writes from
            // two sessions.
            std::lock_guard<std::mutex> guard(m_camera->talkFileMutex);
            if (!m_camera->talkPcmFile.empty() && !samples.empty()) {
                std::ofstream out(m_camera->talkPcmFile, std::ios::binary | std::ios::app);
                out.write(reinterpret_cast<const char*>(samples.data()),
                          static_cast<std::streamsize>(samples.size() * sizeof(int16_t)));
            }
        }
    }

    // Drops the whole frame when more than 4 MiB wait on the channel. The test comes before the
    // write, so the queue can pass the limit by one message. The frame already has its number, so
    // the client can see the gap.
    void sendMedia(int channel, const pbase::PBFrameInfo& info, const std::vector<char>& media) {
        if (m_session->queuedWriteBytes(channel) > kMaxQueuedMedia) {
            return;
        }
        const std::vector<char> message =
            pbase::buildRAZStream(kRazVersion, pbase::RAZ_IO_TYPE_STREAM, info, media.data(), media.size());
        m_session->write(channel, message.data(), static_cast<int>(message.size()));
    }

    void emitVideo(const pbase::PBFrameInfo& info, std::vector<char>& data, bool key) override {
        // Frames rotate over four channels: numbers 4, 5, 6, 7 go to offsets 0 to 3. The rotation
        // also holds across the wrap, as 65535 gives 3 and the following 0 gives 0.
        const int channel = pbase::RAZ_CHANNEL_VIDEO_FIRST + info.seqNumber % 4;
        // Takes precedence over reordering, because this branch always returns. With key frame 10
        // followed by frame 11, frame 11 is sent first and key frame 10 after it, both on the
        // channel at offset 3.
        if (m_camera->config.lateKey) {
            // A key frame waits for the frame after it and then follows it on that frame's channel.
            if (key) {
                if (!m_lateKey.empty()) {
                    sendMedia(m_lateKeyChannel, m_lateKeyInfo, m_lateKey);  // two key frames in a row
                }
                m_lateKey = data;
                m_lateKeyInfo = info;
                m_lateKeyChannel = channel;
                return;
            }
            sendMedia(channel, info, data);
            if (!m_lateKey.empty()) {
                sendMedia(channel, m_lateKeyInfo, m_lateKey);
                m_lateKey.clear();
            }
            return;
        }
        // Frames other than key frames go out in swapped pairs: 5 is kept, then 6 is sent, then 5,
        // each on its own channel.
        if (m_camera->reorder && !key) {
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
        // Reached by a key frame, or by the first frame after reordering was switched off: a frame
        // still held goes out first, so it is neither lost nor sent after a newer one.
        if (!m_held.empty()) {
            sendMedia(m_heldChannel, m_heldInfo, m_held);
            m_held.clear();
        }
        sendMedia(channel, info, data);
    }

    void emitAudio(const pbase::PBFrameInfo& info, std::vector<char>& data) override {
        // Encrypts all whole blocks of the frame, unlike video, where only a stretch of the key
        // frames is encrypted.
        if (!m_camera->config.password.empty() && kRazVersion > 1) {
            encryptBlocks(data.data(), data.size(), pbase::makeMediaKey(m_camera->config.password));
        }
        sendMedia(pbase::RAZ_CHANNEL_AUDIO, info, data);
    }

    // Media thread only.
    std::vector<char> m_held;
    // This and the channel below are meaningful only while m_held is not empty; clearing m_held
    // marks the pair as sent.
    pbase::PBFrameInfo m_heldInfo;
    int m_heldChannel = 0;
    // Empty when no key frame is waiting; the two fields below belong to it.
    std::vector<char> m_lateKey;
    pbase::PBFrameInfo m_lateKeyInfo;
    int m_lateKeyChannel = 0;
};

// A TUTK connection: the AV server of IOTC channel 0 (login, IO-control commands, video and audio) and
// the AV client of IOTC channel 4 (talk), over one session of the IOTC layer.
class TutkSession : public DeviceSession {
public:
    TutkSession(std::shared_ptr<Camera> camera, int fd) : DeviceSession(std::move(camera), fd) {
        // The channel numbers have to be set before run(), because the loops read them without a
        // lock from their first step on.
        tutk::avLinkChannels(0, &m_av);
        tutk::avLinkChannels(4, &m_talk);
        run({[this] { controlLoop(); }, [this] { talkLoop(); }, [this] { mediaLoop(); }});
    }
    ~TutkSession() override { shutdown(); }

    // This protocol sends no notice, and false keeps Camera::sendNotice from counting the session.
    bool sendNotice(uint8_t) override { return false; }

private:
    // The next whole message of the link channel; false once the session has ended.
    bool readMessage(int channel, tutk::AVMessage* message, std::vector<char>& body) {
        for (;;) {
            char head[tutk::AV_HEADER_SIZE];
            int size = sizeof head;
            if (m_session->read(channel, head, &size, PPPP_WAIT_FOREVER) != 0) {
                return false;
            }
            tutk::AVHeader header;
            if (!tutk::parseAVHeader(head, sizeof head, &header)) {
                logLine(m_camera->config.did + ": not an AV message, session closed");
                // Without a valid header the length of the message is unknown and the next
                // boundary cannot be found. Closing ends the session's other loops too.
                close();
                return false;
            }
            body.resize(header.dataSize);
            size = static_cast<int>(header.dataSize);
            if (size > 0 && m_session->read(channel, body.data(), &size, PPPP_WAIT_FOREVER) != 0) {
                return false;
            }
            if (tutk::parseAVMessage(header, body.data(), body.size(), message)) {
                return true;
            }
            // The header gave the body's length and the body has been read, so the loop can simply
            // go on to the next message.
            logLine(m_camera->config.did + ": malformed AV message dropped");
        }
    }

    void write(int channel, const std::vector<char>& message) {
        m_session->write(channel, message.data(), static_cast<int>(message.size()));
    }

    void reply(uint32_t type, const std::vector<char>& payload) {
        write(m_av.control,
              tutk::buildAVMessage(tutk::AV_MSG_IOCTRL, type, nullptr, 0, payload.data(), payload.size()));
    }

    // The login's account is the nonce and its password the digest of the nonce under the device password.
    bool loginAccepted(const tutk::AVMessage& login) {
        const std::string& password = m_camera->config.password;
        if (password.empty()) {
            return true;
        }
        return login.account.size() == 15 && !login.password.empty() &&
               login.password == pbase::makeAuthDigest(login.account, password);
    }

    // Serves the login and the commands in the order they arrive. Unlike RAZ, where each command
    // carries its own proof, one accepted login here admits the commands that follow it.
    void controlLoop() {
        std::vector<char> body;
        tutk::AVMessage message;
        while (readMessage(m_av.control, &message, body)) {
            switch (message.header.kind) {
            case tutk::AV_MSG_LOGIN: {
                if (m_camera->stalled || m_camera->holdLogin) {
                    // The login is taken but not answered, so the client's login call keeps
                    // waiting until it times out or is ended.
                    break;
                }
                const bool accepted = loginAccepted(message);
                if (!accepted) {
                    ++m_camera->authFailures;
                }
                // The error code is negative and travels as its unsigned 32-bit pattern. After a
                // refusal the session stays open and another login may follow.
                write(m_av.control,
                      tutk::buildAVMessage(tutk::AV_MSG_LOGIN_REPLY,
                                           static_cast<uint32_t>(accepted ? 0 : AV_ER_WRONG_ACCOUNT_OR_PASSWORD),
                                           nullptr, 0, nullptr, 0));
                if (accepted) {
                    m_loggedIn = true;
                    // The camera's AV client of the talk channel logs in to the client's AV server.
                    write(m_talk.control, tutk::buildAVLogin("", ""));
                }
                break;
            }
            case tutk::AV_MSG_IOCTRL:
                if (!m_loggedIn) {
                    logLine(m_camera->config.did + ": command before the AV login dropped");
                } else if (!m_camera->stalled) {
                    handleCommand(message.header.value,
                                  std::vector<char>(message.payload, message.payload + message.payloadSize));
                }
                break;
            case tutk::AV_MSG_STOP:
                // Ends the streams but not the connection; commands are dropped again until a new
                // login is accepted.
                m_video = false;
                m_audio = false;
                m_loggedIn = false;
                break;
            default:
                break;
            }
        }
    }

    // Replies here hold a type and a payload but no result code, so a refusal can only show as
    // something that does not happen.
    void handleCommand(uint32_t type, const std::vector<char>& request) {
        ++m_camera->commands;
        m_camera->lastCommand = type;
        m_camera->noteCommand(type);
        switch (type) {
        case pbase::PB_CMD_SESSION_START:
            reply(pbase::PB_CMD_SESSION_START_REPLY, {});
            break;
        case pbase::PB_CMD_SET_RESOLUTION:
            m_camera->lastQuality = firstWord(request, 0);
            reply(pbase::PB_CMD_SET_RESOLUTION_REPLY, {});
            break;
        case pbase::PB_CMD_START_LIVE:
        case pbase::PB_CMD_START_LIVE_AUTH:
            startOrHold([this, request](int32_t refusal) {
                // A refused start is dropped without a reply: the client sees no video arrive.
                if (refusal == 0) {
                    startVideo(static_cast<uint8_t>(firstWord(request, 0)), 0);
                }
            });
            break;
        case pbase::PB_CMD_PLAYBACK_CONTROL:
        case pbase::PB_CMD_PLAYBACK_CONTROL_AUTH:
            // The action is the word at 4, the device time fills bytes 12 to 19 and the session
            // number is byte 20, so 24 bytes cover all that is read.
            if (request.size() >= 24 && firstWordAt(request, 4) == pbase::PB_PLAYBACK_ACTION_START) {
                startOrHold([this, request](int32_t refusal) {
                    if (refusal == 0) {
                        startVideo(static_cast<uint8_t>(request[20]), utcFromDeviceTime(request.data() + 12));
                    }
                });
            } else if (request.size() >= 8 && firstWordAt(request, 4) == pbase::PB_PLAYBACK_ACTION_STOP) {
                stopPlayback();
            }
            break;
        case pbase::PB_CMD_STOP_VIDEO:
            m_video = false;
            break;
        case pbase::PB_CMD_START_AUDIO:
            m_audio = m_camera->config.audio;
            break;
        case pbase::PB_CMD_STOP_AUDIO:
            m_audio = false;
            break;
        case pbase::PB_CMD_CAMERA_INFO:
            reply(pbase::PB_CMD_CAMERA_INFO_REPLY, cameraInformation(*m_camera));
            break;
        case pbase::PB_CMD_CAMERA_VERSION:
            reply(pbase::PB_CMD_CAMERA_VERSION_REPLY,
                  std::vector<char>(m_camera->config.firmware.begin(), m_camera->config.firmware.end()));
            break;
        case pbase::PB_CMD_RECORD_LIST: {
            // Two or more recordings come in two parts, as cameras of this kind split long lists.
            const size_t count = std::min<size_t>(m_camera->config.recordings.size(), 255);
            const size_t first = count > 1 ? count / 2 : 0;
            if (first > 0) {
                reply(pbase::PB_CMD_RECORD_LIST_REPLY, recordList(0, first, false));
            }
            reply(pbase::PB_CMD_RECORD_LIST_REPLY, recordList(first, count, true));
            break;
        }
        case pbase::PB_CMD_SET_PLAYBACK_SPEED: {
            std::vector<char> speed(4, 0);
            putHost32(speed, 0, firstWord(request, 1));
            setPlaybackSpeed(firstWord(request, 1), static_cast<uint8_t>(firstWordAt(request, 4)));
            reply(pbase::PB_CMD_SET_PLAYBACK_SPEED_REPLY, speed);
            break;
        }
        case pbase::PB_CMD_PTZ_MOVE:
            m_camera->lastPtz = firstWord(request, 0);
            m_camera->notePtz(type, m_camera->lastPtz);
            break;
        case pbase::PB_CMD_PTZ_STOP:
            m_camera->lastPtz = 0;
            m_camera->notePtz(type, 0);
            break;
        // Talk needs no switching here: its loop runs for the whole session and takes frames
        // whenever they come. These commands are only counted and get no reply.
        case pbase::PB_CMD_START_TALK:
        case pbase::PB_CMD_STOP_TALK:
        case pbase::PB_CMD_DEVICE_1308:
        case pbase::PB_CMD_DEVICE_4014:
        case pbase::PB_CMD_DEVICE_4015:
            break;
        default:
            reply(type, {});
            break;
        }
    }

    // One part of the recording list, entries [from, to): end flag at 9, count at 10, 12-byte entries
    // from 12 with the length in seconds as a 16-bit word at 10.
    std::vector<char> recordList(size_t from, size_t to, bool last) {
        // The caller keeps from <= to <= the number of recordings, and a part at no more than 255
        // entries, so that the count fits its byte.
        const auto& recordings = m_camera->config.recordings;
        const size_t count = to - from;
        std::vector<char> list(12 + 12 * count, 0);
        list[9] = last ? 1 : 0;
        list[10] = static_cast<char>(count);
        for (size_t i = 0; i < count; ++i) {
            const std::time_t start = static_cast<std::time_t>(recordings[from + i].start);
            std::tm utc{};
            gmtime_r(&start, &utc);
            char* entry = list.data() + 12 + 12 * i;
            const uint16_t year = static_cast<uint16_t>(utc.tm_year + 1900);
            std::memcpy(entry, &year, 2);
            entry[2] = static_cast<char>(utc.tm_mon + 1);
            entry[3] = static_cast<char>(utc.tm_mday);
            entry[5] = static_cast<char>(utc.tm_hour);
            entry[6] = static_cast<char>(utc.tm_min);
            entry[7] = static_cast<char>(utc.tm_sec);
            // Longer recordings are cut to the largest 16-bit value: 70000 seconds become 65535,
            // where a plain cast would give 4464.
            const uint16_t length = static_cast<uint16_t>(std::min<uint32_t>(recordings[from + i].length, 0xFFFF));
            std::memcpy(entry + 10, &length, 2);
        }
        return list;
    }

    // Waits for the client's AV server to accept the talk login, then takes the talk frames.
    void talkLoop() {
        std::vector<char> body;
        tutk::AVMessage message;
        bool accepted = false;
        // controlLoop sends the talk login once the client's own login was accepted, so this waits
        // at least that long. Messages other than an accepting reply, a refusal included, are
        // skipped.
        while (!accepted && readMessage(m_talk.control, &message, body)) {
            accepted = message.header.kind == tutk::AV_MSG_LOGIN_REPLY && message.header.value == 0;
        }
        while (accepted && readMessage(m_talk.audio, &message, body)) {
            if (message.header.kind == tutk::AV_MSG_AUDIO) {
                receivedTalk(message.payload, message.payloadSize);
            }
        }
    }

    // Applies the same limit as the RAZ session. The frame information goes out as the bytes of
    // the structure, and the frame number is repeated in the message's header.
    void sendMedia(int channel, uint8_t kind, const pbase::PBFrameInfo& info, const std::vector<char>& data) {
        if (m_session->queuedWriteBytes(channel) > kMaxQueuedMedia) {
            return;
        }
        write(channel, tutk::buildAVMessage(kind, info.seqNumber, &info, sizeof info, data.data(), data.size()));
    }

    // The key mark is not needed here: it is already in the flags of the frame information.
    void emitVideo(const pbase::PBFrameInfo& info, std::vector<char>& data, bool) override {
        sendMedia(m_av.video, tutk::AV_MSG_VIDEO, info, data);
    }

    void emitAudio(const pbase::PBFrameInfo& info, std::vector<char>& data) override {
        sendMedia(m_av.audio, tutk::AV_MSG_AUDIO, info, data);
    }

    tutk::AVLinkChannels m_av{};
    tutk::AVLinkChannels m_talk{};
    std::atomic<bool> m_loggedIn{false};
};

}  // namespace

// The session's threads are running when this returns, so the socket's welcome must have been sent
// before.
std::shared_ptr<ClientSession> makeRazSession(std::shared_ptr<Camera> camera, int fd) {
    return std::make_shared<RazSession>(std::move(camera), fd);
}

std::shared_ptr<ClientSession> makeTutkSession(std::shared_ptr<Camera> camera, int fd) {
    return std::make_shared<TutkSession>(std::move(camera), fd);
}

// The switches are copied out of the configuration because they can change while the camera runs.
// The body reads the member config, as the parameter has been moved from.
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
    // Works on a copy of the list, so the lock is not held while sessions close. The closed ones
    // stay in the list until reap() or endSessions() takes them out.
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
        if (!session->closed() && session->sendNotice(status)) {
            ++count;
        }
    }
    return count;
}

int Camera::releaseStarts(bool all, int32_t result) {
    int count = 0;
    for (const auto& session : sessions()) {
        // For a single release the search stops at the first session that had a start held.
        // Sessions are asked in the order they connected, so this need not be the oldest start of
        // the camera.
        if (!all && count > 0) {
            break;
        }
        count += session->releaseStarts(all, result);
    }
    return count;
}

int Camera::heldStarts() {
    int count = 0;
    for (const auto& session : sessions()) {
        count += session->heldStarts();
    }
    return count;
}

void Camera::noteCommand(uint32_t type) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_history.push_back(type);
    // Keeps the latest 16 commands; the seventeenth pushes out the oldest.
    if (m_history.size() > 16) {
        m_history.erase(m_history.begin());
    }
}

std::vector<uint32_t> Camera::commandHistory() {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_history;
}

void Camera::notePtz(uint32_t type, uint32_t direction) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    std::lock_guard<std::mutex> guard(m_mutex);
    m_ptz.push_back({std::chrono::duration_cast<std::chrono::milliseconds>(now).count(), type, direction});
    if (m_ptz.size() > kMaxPtzCommands) {
        m_ptz.erase(m_ptz.begin());
    }
}

std::vector<Camera::PtzCommand> Camera::ptzCommands() {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_ptz;
}

void Camera::clearPtzCommands() {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_ptz.clear();
}

// From here the camera owns the descriptor, and releaseParked closes it.
void Camera::park(int fd) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_parked.push_back(fd);
}

void Camera::releaseParked() {
    std::vector<int> parked;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        // Swapping the list out under the lock makes sure that two callers cannot close the same
        // descriptor twice.
        parked.swap(m_parked);
    }
    for (int fd : parked) {
        ::close(fd);
    }
}

void Camera::endSessions() {
    std::vector<std::shared_ptr<ClientSession>> sessions;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        sessions.swap(m_sessions);
    }
    // All sessions are told to close before the first is destroyed, so their threads wind down
    // side by side and the joins do not add up.
    for (const auto& session : sessions) {
        session->close();
    }
    // The sessions hold the camera: dropping them here also ends that cycle. Their threads are joined
    // as they go, outside the lock.
}

std::vector<std::shared_ptr<ClientSession>> Camera::sessions() {
    std::lock_guard<std::mutex> guard(m_mutex);
    // A copy of shared pointers: callers go through it without the lock, and a session reaped
    // meanwhile stays valid until they are done.
    return m_sessions;
}

int Camera::openSessions() {
    int count = 0;
    for (const auto& session : sessions()) {
        // A session that is closed but whose threads have not all returned still counts as open.
        count += session->ended() ? 0 : 1;
    }
    return count;
}

void Camera::reap() {
    // Declared outside the locked block, so the sessions in it are destroyed after the lock has
    // been released. Their loops have already returned, so the joins are short.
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

Server::~Server() {
    // Without this a running accept thread would still be joinable when its member is destroyed,
    // which ends the process. After an earlier stop() the call does nothing.
    stop();
}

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
    // Port 0 lets the system choose a free port, so the number actually bound is read back. It is
    // set before the accept thread starts.
    m_port = ntohs(address.sin_port);
    m_acceptThread = std::thread(&Server::acceptLoop, this);
    return true;
}

// The order matters. Shutting the listener down wakes the blocked accept, and the descriptor is
// closed only after the join, so its number cannot be reused under the accept thread. Cameras come
// last, when no new session can be added to them.
void Server::stop() {
    // The flag is never cleared, so only the first call does the work and later ones return at
    // once.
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
        camera->releaseParked();
        camera->endSessions();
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
            // Also the normal way out: after stop() has shut the listener down, accept fails with
            // an error other than EINTR.
            return;
        }
        // Ended sessions are cleared away only when another connection arrives, or at stop().
        for (const auto& camera : m_cameras) {
            camera->reap();
        }
        handshake(fd);
    }
}

// Runs on the accept thread, so connections are handled one after another and a client that is
// slow with its hello holds up the next for as long as two seconds. It ends in one of three ways:
// the descriptor is closed, parked with the camera or handed to a session.
void Server::handshake(int fd) {
    pppp::Hello hello;
    if (!pppp::receiveHello(fd, &hello, 2000)) {
        ::close(fd);
        return;
    }
    std::shared_ptr<Camera> target = camera(hello.deviceID);
    if (target && target->config.tutk != hello.iotc) {
        target.reset();  // the camera speaks the other protocol
    }
    int result = 0;
    if (!target) {
        // The error comes from the set of codes of the protocol the client speaks.
        result = hello.iotc ? int(IOTC_ER_CAN_NOT_FIND_DEVICE) : int(PPPP_ERROR_INVALID_ID);
    } else {
        // Counts every connect that names the camera in its own protocol, including those refused
        // or parked below.
        ++target->connects;
    }
    if (target && target->connectError != 0) {
        result = target->connectError;
        // A counted refusal: after the last one the camera accepts again.
        int left = target->refuseCount;
        // A failed exchange reloads the count, so it is lowered by one and never below 0, even if
        // a test changes it meanwhile. With a count of 2 the first connect leaves 1, the second
        // leaves 0 and clears the error, and the third is accepted. A count of 0 at the start
        // keeps refusing.
        while (left > 0 && !target->refuseCount.compare_exchange_weak(left, left - 1)) {
        }
        if (left == 1) {
            target->connectError = 0;
        }
    } else if (target && target->config.tutk) {
        if (target->stalled) {
            // Not answered until the camera resumes: the client's connect blocks.
            target->park(fd);
            return;
        }
    } else if (target && target->config.sleeping && !hello.wakeUp) {
        // Only a hello that asks to wake the camera gets past this, and it still has to pass the
        // key check in the next branch.
        result = PPPP_ERROR_DEVICE_NOT_ONLINE;
    } else if (target && (hello.key != (target->config.p2pKey.empty() ? m_defaultKey : target->config.p2pKey) ||
                          (!target->config.initString.empty() && hello.serverString != target->config.initString))) {
        // A camera without a key of its own is checked against the server's default key, and an
        // empty server string in its configuration accepts any. TUTK cameras do not come here;
        // their check is the login.
        logLine(hello.deviceID + ": connect with a wrong server string or key refused");
        result = PPPP_ERROR_INVALID_PARAMETER;
    }
    // A result of 0 implies that there is a target, because the branch without one sets an error.
    // The sleep stands for the time a camera takes to wake, and it also delays the connections
    // behind this one.
    if (result == 0 && target->config.sleeping) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kWakeUpDelayMs));
    }
    // A refused client gets the welcome too, with the error in it, before the connection is
    // closed.
    if (!pppp::sendWelcome(fd, result, target ? target->config.mode : 0) || result != 0) {
        ::close(fd);
        return;
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // Comes after the welcome, so nothing the session's threads write can reach the client ahead
    // of it.
    target->addSession(target->config.tutk ? makeTutkSession(target, fd) : makeRazSession(target, fd));
}

}  // namespace simcam
