// The RAZ transport against the simulated cameras over loopback: connect by DID with its states,
// authenticated commands and their replies in host order, wrong passwords, refused and sleeping cameras,
// live H.264 and HEVC video in sequence (also across a sequence wrap, with frames sent out of order and with
// each key frame sent after the frame that follows it),
// audio, talk, playback, two playback starts sent before the camera carried out the first, the forced close
// while streaming, a camera that goes away and a disconnect on another thread as a connect returns or starts
// its receive threads.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QtTest>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "ActionOnCondition.h"
#include "HeldReturn.h"
#include "HeldStarts.h"
#include "PBAuth.h"
#include "PBCamera.h"
#include "PBaseDefine.h"
#include "SimCameraProcess.h"
#include "pppp/PPPP_API.h"
#include "raz/RAZEngine.h"
#include "raz/RAZWire.h"

using namespace pbase;

namespace {

const char kH264[] = "RAZ-000001-HTWOF";
const char kHevc[] = "RAZ-000002-HEVCF";
const char kReorder[] = "RAZ-000003-ORDER";
const char kSleepy[] = "RAZ-000004-SLEEP";
const char kResend[] = "RAZ-000005-AGAIN";
const char kLateKey[] = "RAZ-000006-LATEK";
const char kPassword[] = "cam-pass-1";

struct VideoRecord {
    uint16_t seq;
    bool iFrame;
    uint16_t codec;
    QByteArray head;  // the first 8 bytes of the access unit
    QByteArray data;  // the whole access unit
    bool live;
    uint32_t timestamp;
};

struct Response {
    std::string cameraID;
    uint32_t type;
    int result;
    QByteArray payload;
};

class Handler : public P2PEngineHandler {
public:
    std::mutex mutex;
    std::vector<std::pair<std::string, int>> states;
    std::vector<std::pair<std::string, int>> errors;
    std::vector<Response> responses;
    std::vector<VideoRecord> video;
    std::vector<QByteArray> audio;

    void onCameraState(PBCamera* camera, int state) override {
        std::lock_guard<std::mutex> guard(mutex);
        states.push_back({camera->cameraID, state});
    }
    void onP2PError(PBCamera* camera, int errorCode) override {
        std::lock_guard<std::mutex> guard(mutex);
        errors.push_back({camera->cameraID, errorCode});
    }
    void onCommandResponse(PBCamera* camera, P2PCommand* response, int result) override {
        std::lock_guard<std::mutex> guard(mutex);
        responses.push_back({camera->cameraID, response->type, result, QByteArray(response->data, response->dataSize)});
    }
    void onConnectResult(PBCamera*, int, bool) override {}
    void onRecvVideoFrame(PBCamera*, PBMediaFrame* frame) override {
        std::lock_guard<std::mutex> guard(mutex);
        video.push_back({frame->seqNumber, frame->isIFrame, frame->codec,
                         QByteArray(frame->data, qMin(8, frame->dataSize)), QByteArray(frame->data, frame->dataSize),
                         frame->isLive, frame->timestamp});
        delete frame;
    }
    int onRecvAudioFrame(PBCamera*, PBAudioFrame* frame) override {
        std::lock_guard<std::mutex> guard(mutex);
        audio.push_back(QByteArray(frame->data, frame->dataSize));
        delete frame;
        return 0;
    }
    void onSessionTooMany(PBCamera*, unsigned, bool) override {}
    int checkResolutionLimit(PBCamera*, int quality) override { return quality; }

    void clear() {
        std::lock_guard<std::mutex> guard(mutex);
        states.clear();
        errors.clear();
        responses.clear();
        video.clear();
        audio.clear();
    }
    std::vector<int> statesOf(const std::string& id) {
        std::lock_guard<std::mutex> guard(mutex);
        std::vector<int> result;
        for (const auto& entry : states) {
            if (entry.first == id) {
                result.push_back(entry.second);
            }
        }
        return result;
    }
    std::vector<int> errorsOf(const std::string& id) {
        std::lock_guard<std::mutex> guard(mutex);
        std::vector<int> result;
        for (const auto& entry : errors) {
            if (entry.first == id) {
                result.push_back(entry.second);
            }
        }
        return result;
    }
    std::vector<Response> responsesOf(uint32_t type) {
        std::lock_guard<std::mutex> guard(mutex);
        std::vector<Response> result;
        for (const auto& entry : responses) {
            if (entry.type == type) {
                result.push_back(entry);
            }
        }
        return result;
    }
    size_t videoCount() {
        std::lock_guard<std::mutex> guard(mutex);
        return video.size();
    }
    size_t audioCount() {
        std::lock_guard<std::mutex> guard(mutex);
        return audio.size();
    }
};

Handler g_handler;

// Decodes the access units in order with libavcodec: the pictures it gave, or -1 when a unit failed.
int decodedPictures(const std::vector<VideoRecord>& frames, AVCodecID codecID, int width, int height) {
    const AVCodec* codec = avcodec_find_decoder(codecID);
    AVCodecContext* context = codec ? avcodec_alloc_context3(codec) : nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* picture = av_frame_alloc();
    int pictures = -1;
    if (context && packet && picture && avcodec_open2(context, codec, nullptr) == 0) {
        pictures = 0;
        for (const VideoRecord& frame : frames) {
            av_new_packet(packet, frame.data.size());
            std::memcpy(packet->data, frame.data.constData(), size_t(frame.data.size()));
            const int sent = avcodec_send_packet(context, packet);
            av_packet_unref(packet);
            if (sent < 0) {
                pictures = -1;
                break;
            }
            while (avcodec_receive_frame(context, picture) == 0) {
                if (picture->width == width && picture->height == height && !picture->decode_error_flags) {
                    ++pictures;
                }
            }
        }
    }
    av_frame_free(&picture);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    return pictures;
}

}  // namespace

class TestRazEngine : public QObject {
    Q_OBJECT

    SimCameraProcess m_sim;
    RAZEngine* m_engine = nullptr;

    QString control(const QString& line) { return m_sim.control(line); }
    int simCounter(const char* did, const QString& name) { return m_sim.counter(did, name); }

    // Connects once the simulated camera holds no session of an earlier test: a session the client has
    // left ends at the camera only when the camera reads its end, later on a busy machine, and until then a
    // "drop" or "notice" would also count it (and a notice go to it alone, before this session is answered).
    void connectAlone(RAZCamera* raz, const char* did) {
        QTRY_COMPARE_WITH_TIMEOUT(simCounter(did, "sessions"), 0, 20000);
        QVERIFY(m_engine->connectCamera(raz, false) >= 0);
    }

    RAZCamera* camera(const char* did, const std::string& password, bool wakeUp = false) {
        PBCamera* record =
            PBCameraManager::getInstance()->createCamera(did, PB_P2P_TYPE_RAZ, "admin", password, "", "", wakeUp);
        return static_cast<RAZCamera*>(record);
    }

    // Sends a command with a payload in host order and waits for the reply of the given type.
    Response request(RAZCamera* raz, uint32_t type, const QByteArray& payload, uint32_t replyType) {
        const size_t before = g_handler.responsesOf(replyType).size();
        auto* command = new P2PCommand(type, payload.constData(), payload.size());
        const int sent = m_engine->sendP2PCommand(raz, command);
        command->release();
        if (sent != 0) {
            return Response{raz->cameraID, 0, sent, {}};
        }
        QElapsedTimer timer;
        timer.start();
        while (g_handler.responsesOf(replyType).size() == before && timer.elapsed() < 5000) {
            QTest::qWait(10);
        }
        const auto responses = g_handler.responsesOf(replyType);
        return responses.size() > before ? responses.back() : Response{raz->cameraID, 0, -1, {}};
    }

    // Streams live video until `count` frames arrived, then stops it; the frames in arrival order. The bound only
    // ends a stream that stopped: how many frames a busy machine delivers in a while varies (63 in 15 s once, in a
    // whole run at load 35-74, where the camera sends 30 a second).
    std::vector<VideoRecord> streamFrames(RAZCamera* raz, size_t count) {
        g_handler.clear();
        if (m_engine->startVideo(raz, 0, PB_VIDEO_QUALITY_HD) != 0) {
            return {};
        }
        QElapsedTimer timer;
        timer.start();
        while (g_handler.videoCount() < count && timer.elapsed() < 60000) {
            QTest::qWait(20);
        }
        m_engine->stopVideo(raz);
        std::lock_guard<std::mutex> guard(g_handler.mutex);
        return g_handler.video;
    }

private slots:
    void initTestCase() {
        const QString started =
            m_sim.start(QStringLiteral(SIM_CAMERA), QStringLiteral(R"({"cameras": [
            {"did": "%1", "password": "%6", "codec": "h264", "width": 320, "height": 180, "fps": 30, "gop": 15,
             "recordings": [{"start": "2026-11-30T08:15:00Z", "length": 95}]},
            {"did": "%2", "codec": "hevc", "width": 320, "height": 180, "fps": 30, "gop": 15, "firstSeq": 65520,
             "mode": "relay"},
            {"did": "%3", "codec": "h264", "width": 160, "height": 96, "fps": 30, "gop": 60,
             "faults": {"reorder": true}},
            {"did": "%4", "codec": "h264", "width": 160, "height": 96, "sleeping": true},
            {"did": "%5", "password": "%6", "width": 160, "height": 96, "faults": {"resendOnce": true}},
            {"did": "%7", "codec": "h264", "width": 320, "height": 180, "fps": 30, "gop": 15,
             "faults": {"lateKey": true}}
        ]})")
                                                        .arg(kH264, kHevc, kReorder, kSleepy, kResend, kPassword,
                                                             kLateKey)
                                                        .toUtf8());
        QVERIFY2(started.isEmpty(), qPrintable(started));
        // The configuration's keys have the shapes of the protocol.
        QCOMPARE(m_sim.keys.digestText.size(), size_t(22));
        QCOMPARE(m_sim.keys.mediaKeySuffix.size(), size_t(1));
        QCOMPARE(m_sim.keys.defaultP2PKey.size(), size_t(20));
        m_engine = RAZEngine::get(&g_handler);
        QCOMPARE(m_engine->startEngine(), 0);
    }

    // A failed test leaves no session behind for the next, nor start commands held.
    void cleanup() {
        QCOMPARE(control(QStringLiteral("holdstarts %1 0").arg(kH264)), QStringLiteral("ok"));
        for (const char* did : {kH264, kHevc, kReorder, kSleepy, kResend, kLateKey}) {
            if (PBCamera* record = PBCameraManager::getInstance()->getCamera(did)) {
                m_engine->disconnectCamera(record);
            }
        }
    }

    void cleanupTestCase() {
        QVERIFY(m_sim.stop());
        // The simulator takes its cameras out of the directory when it ends.
        QFile directory(m_sim.directoryFile());
        QVERIFY(directory.open(QIODevice::ReadOnly));
        QCOMPARE(directory.readAll(), QByteArray());
    }

    void connectAndAuthenticatedCommands() {
        g_handler.clear();
        RAZCamera* raz = camera(kH264, kPassword);
        QVERIFY(m_engine->connectCamera(raz, false) >= 0);
        const std::vector<int> connected{PB_CAMERA_STATE_CONNECTING, PB_CAMERA_STATE_P2P_CONNECTED,
                                         PB_CAMERA_STATE_READY};
        QCOMPARE(g_handler.statesOf(kH264), connected);
        QCOMPARE(raz->connectMode.load(), int(PB_CONNECT_MODE_P2P));

        const Response version = request(raz, 0x1300, QByteArray(4, '\0'), 0x1301);
        QCOMPARE(version.result, 0);
        QCOMPARE(version.payload, QByteArray("1.0.0-sim"));

        // Camera information: the device-information words arrive in host order.
        const Response info = request(raz, 0x0330, QByteArray(4, '\0'), 0x0331);
        QCOMPARE(info.result, 0);
        QVERIFY(info.payload.size() >= 49);
        uint32_t width = 0;
        std::memcpy(&width, info.payload.constData() + 32, 4);
        QCOMPARE(width, 320u);
        QCOMPARE(int(info.payload[2]), 1);   // a usable card
        QCOMPARE(int(info.payload[48]), 0);  // switched on

        const Response list = request(raz, 0x2347, QByteArray(), 0x2348);
        QCOMPARE(list.result, 0);
        QVERIFY(list.payload.size() >= 24);
        const std::vector<char> listBytes(list.payload.begin(), list.payload.end());
        uint16_t count = 0;
        uint16_t year = 0;
        uint32_t length = 0;
        std::memcpy(&count, listBytes.data(), 2);
        std::memcpy(&year, listBytes.data() + 12, 2);
        std::memcpy(&length, listBytes.data() + 20, 4);
        QCOMPARE(count, uint16_t(1));
        QCOMPARE(year, uint16_t(2026));
        QCOMPARE(int(list.payload[14]), 11);  // month
        QCOMPARE(length, 95u);

        // The session start is answered and never passed on; every command passed the digest check.
        QVERIFY(g_handler.responsesOf(0xFF01).empty());
        QCOMPARE(simCounter(kH264, "authFailures"), 0);
        QVERIFY(g_handler.errorsOf(kH264).empty());
    }

    void wrongPassword() {
        g_handler.clear();
        RAZCamera* raz = camera(kResend, "not-the-password");
        QVERIFY(m_engine->connectCamera(raz, false) >= 0);
        QTRY_VERIFY(!g_handler.errorsOf(kResend).empty());
        QCOMPARE(g_handler.errorsOf(kResend), std::vector<int>{-3030});
        QCOMPARE(g_handler.statesOf(kResend).back(), int(PB_CAMERA_STATE_START_VIDEO_FAILED));
        QVERIFY(simCounter(kResend, "authFailures") >= 1);
        m_engine->disconnectCamera(raz);
    }

    void resendOnRequest() {
        // The camera answers the first command after the session start with "send again".
        g_handler.clear();
        RAZCamera* raz = camera(kResend, kPassword);
        QVERIFY(m_engine->connectCamera(raz, false) >= 0);
        const uint16_t numberBefore = raz->commandNumber;
        const Response version = request(raz, 0x1300, QByteArray(4, '\0'), 0x1301);
        QCOMPARE(version.result, 0);
        QCOMPARE(version.payload, QByteArray("1.0.0-sim"));
        QCOMPARE(g_handler.responsesOf(0x1300).size() + g_handler.responsesOf(0x1301).size(), size_t(1));
        // One number for the request, one for its resend.
        QCOMPARE(int(raz->commandNumber), numberBefore + 2);
        m_engine->disconnectCamera(raz);
    }

    void liveVideoInOrder_data() {
        QTest::addColumn<QString>("did");
        QTest::addColumn<int>("codec");
        QTest::newRow("H.264 with encrypted key frames") << QString(kH264) << int(PB_CODEC_H264);
        QTest::newRow("HEVC across the sequence wrap") << QString(kHevc) << int(PB_CODEC_HEVC);
        QTest::newRow("frames sent out of order") << QString(kReorder) << int(PB_CODEC_H264);
        QTest::newRow("key frames overtaken") << QString(kLateKey) << int(PB_CODEC_H264);
    }
    void liveVideoInOrder() {
        QFETCH(QString, did);
        QFETCH(int, codec);
        const QByteArray id = did.toUtf8();
        RAZCamera* raz = camera(id.constData(), did == kH264 ? kPassword : "");
        QVERIFY(m_engine->connectCamera(raz, false) >= 0);
        const std::vector<VideoRecord> frames = streamFrames(raz, 70);
        // A span of sequence numbers much wider than the count says frames were lost, not late.
        QVERIFY2(frames.size() >= 70, qPrintable(frames.empty() ? QStringLiteral("no frame")
                                                                : QStringLiteral("%1 frames, sequence numbers %2 to %3")
                                                                      .arg(frames.size())
                                                                      .arg(frames.front().seq)
                                                                      .arg(frames.back().seq)));
        QVERIFY(frames.front().iFrame);
        int keyFrames = 0;
        for (size_t i = 0; i < frames.size(); ++i) {
            if (i > 0) {
                // Every frame follows its predecessor. The one exception: a key frame that overtook frames
                // before it on other channels goes first, and those older frames are then dropped. The frames go
                // round the four channels, so on a busy machine a key frame can overtake several (15 after 7 was
                // seen once in ten runs of the suite at load 40).
                const uint16_t expected = uint16_t(frames[i - 1].seq + 1);
                if (frames[i].seq != expected) {
                    QVERIFY2(frames[i].iFrame && int16_t(frames[i].seq - expected) > 0,
                             qPrintable(QStringLiteral("%1 after %2").arg(frames[i].seq).arg(frames[i - 1].seq)));
                }
            }
            QCOMPARE(int(frames[i].codec), codec);
            if (frames[i].iFrame) {
                ++keyFrames;
                // Annex B start code, then the first parameter set (decrypted where the camera has a password).
                QCOMPARE(frames[i].head.left(4), QByteArray("\0\0\0\1", 4));
                const int nal = codec == PB_CODEC_HEVC ? (uint8_t(frames[i].head[4]) >> 1) & 0x3F
                                                       : uint8_t(frames[i].head[4]) & 0x1F;
                QCOMPARE(nal, codec == PB_CODEC_HEVC ? 32 : 7);
            }
        }
        QVERIFY(keyFrames >= (did == kReorder ? 2 : 4));
        // Real pictures of the camera's size, the key frames decrypted whole (the decoder holds none back:
        // the camera sends no B-frames).
        const int width = did == kReorder ? 160 : 320;
        const int height = did == kReorder ? 96 : 180;
        const std::vector<VideoRecord> fromKey(
            std::find_if(frames.begin(), frames.end(), [](const VideoRecord& f) { return f.iFrame; }), frames.end());
        QCOMPARE(decodedPictures(fromKey, codec == PB_CODEC_HEVC ? AV_CODEC_ID_HEVC : AV_CODEC_ID_H264, width, height),
                 int(fromKey.size()));
        if (did == kHevc) {
            QCOMPARE(raz->connectMode.load(), int(PB_CONNECT_MODE_RELAY));
            QVERIFY(frames.back().seq < frames.front().seq);  // wrapped past 65535
        }
        m_engine->disconnectCamera(raz);
    }

    void audioAndTalk() {
        RAZCamera* raz = camera(kH264, kPassword);
        QVERIFY(m_engine->connectCamera(raz, false) >= 0);
        g_handler.clear();
        QCOMPARE(m_engine->startVideo(raz, 0, PB_VIDEO_QUALITY_SD), 0);
        QCOMPARE(m_engine->startAudio(raz), 0);
        QTRY_VERIFY_WITH_TIMEOUT(g_handler.audioCount() >= 5, 10000);
        {
            std::lock_guard<std::mutex> guard(g_handler.mutex);
            for (const QByteArray& frame : g_handler.audio) {
                // ADTS sync word after the decryption of the whole blocks.
                QCOMPARE(uint8_t(frame[0]), uint8_t(0xFF));
                QCOMPARE(uint8_t(frame[1]) & 0xF0, 0xF0);
            }
        }
        QCOMPARE(m_engine->startTalk(raz), 0);
        const int talkBefore = simCounter(kH264, "talkFrames");
        for (uint16_t i = 0; i < 5; ++i) {
            PBFrameInfo info;
            info.codec_id = 138;
            info.flags = 17;
            info.seqNumber = i;
            info.timestamp = i * 20u;
            char* data = static_cast<char*>(std::malloc(40));
            std::memset(data, 0x5A, 40);
            PBTalkFrame frame(data, 40, i, info);
            QVERIFY(m_engine->sendAudioFrame(raz, &frame) > 0);
        }
        QTRY_COMPARE(simCounter(kH264, "talkFrames"), talkBefore + 5);
        QFile talk(QDir(m_sim.talkDir()).filePath(QStringLiteral("%1-talk.bin").arg(kH264)));
        QVERIFY(talk.open(QIODevice::ReadOnly));
        QVERIFY(talk.readAll().endsWith(QByteArray(40, 0x5A)));
        m_engine->disconnectCamera(raz);
    }

    void playbackAndStall() {
        RAZCamera* raz = camera(kH264, kPassword);
        QVERIFY(m_engine->connectCamera(raz, false) >= 0);
        g_handler.clear();
        const int64_t start = QDateTime::fromString("2026-11-30T08:15:00Z", Qt::ISODate).toSecsSinceEpoch();
        QCOMPARE(m_engine->startVideo(raz, start, PB_VIDEO_QUALITY_HD), 0);
        QVERIFY(raz->streamFlags & PB_STREAM_FLAG_PLAYBACK);
        QTRY_VERIFY_WITH_TIMEOUT(g_handler.videoCount() >= 5, 10000);
        {
            std::lock_guard<std::mutex> guard(g_handler.mutex);
            // Recorded frames, stamped from the asked time on.
            QVERIFY(!g_handler.video.front().live);
            QCOMPARE(int64_t(g_handler.video.front().timestamp), start);
        }
        // A stalled camera sends nothing until it is resumed.
        QCOMPARE(control(QStringLiteral("stall %1 1").arg(kH264)), QStringLiteral("ok"));
        QTest::qWait(100);
        const int sent = simCounter(kH264, "video");
        QTest::qWait(500);
        QCOMPARE(simCounter(kH264, "video"), sent);
        const size_t received = g_handler.videoCount();
        QCOMPARE(control(QStringLiteral("stall %1 0").arg(kH264)), QStringLiteral("ok"));
        QTRY_VERIFY(g_handler.videoCount() > received + 5);
    }

    // Playback asked for while live video runs starts at the asked time, however long the live video ran
    // before (the card's time line and the time label show the recorded time).
    void playbackAfterLiveStartsAtTheAskedTime() {
        RAZCamera* raz = camera(kH264, kPassword);
        QVERIFY(m_engine->connectCamera(raz, false) >= 0);
        g_handler.clear();
        QCOMPARE(m_engine->startVideo(raz, 0, PB_VIDEO_QUALITY_HD), 0);
        // Live pictures stamped over more than two seconds.
        const auto liveSeconds = [] {
            std::lock_guard<std::mutex> guard(g_handler.mutex);
            return g_handler.video.empty() ? 0
                                           : int64_t(g_handler.video.back().timestamp) -
                                                 int64_t(g_handler.video.front().timestamp);
        };
        QTRY_VERIFY_WITH_TIMEOUT(liveSeconds() >= 3, 20000);
        const int64_t start = QDateTime::fromString("2026-11-30T08:15:30Z", Qt::ISODate).toSecsSinceEpoch();
        QCOMPARE(m_engine->startVideo(raz, start, PB_VIDEO_QUALITY_HD), 0);
        const auto firstRecorded = [] {
            std::lock_guard<std::mutex> guard(g_handler.mutex);
            const auto it = std::find_if(g_handler.video.begin(), g_handler.video.end(),
                                         [](const VideoRecord& frame) { return !frame.live; });
            return it == g_handler.video.end() ? int64_t(-1) : int64_t(it->timestamp);
        };
        QTRY_VERIFY_WITH_TIMEOUT(firstRecorded() >= 0, 10000);
        QCOMPARE(firstRecorded(), start);
    }

    // Two playback starts sent before the camera carried out the first: only the second spot's frames are
    // handed on.
    void secondStartBeforeTheFirstIsCarriedOut() {
        RAZCamera* raz = camera(kH264, kPassword);
        QVERIFY(m_engine->connectCamera(raz, false) >= 0);
        checkSecondStartBeforeTheFirst(m_sim, m_engine, raz, g_handler);
    }

    void forceCloseWhileStreaming() {
        RAZCamera* raz = camera(kHevc, "");
        QVERIFY(m_engine->connectCamera(raz, false) >= 0);
        g_handler.clear();
        QCOMPARE(m_engine->startVideo(raz, 0, PB_VIDEO_QUALITY_HD), 0);
        QTRY_VERIFY_WITH_TIMEOUT(g_handler.videoCount() >= 10, 10000);
        QCOMPARE(raz->receiveThreads.size(), size_t(6));
        // The receive threads wait without end for the streaming camera: a disconnect that waited for them
        // would never return; the close ends them.
        QCOMPARE(m_engine->doDisconnectCamera(raz), 0);
        QVERIFY(raz->receiveThreads.empty());
        QCOMPARE(raz->sessionID.load(), -100);
        QCOMPARE(raz->state.load(), int(PB_CAMERA_STATE_IDLE));
        QVERIFY(!m_engine->isSessionAlive(raz));
        // Closing from this side is no error.
        QTest::qWait(200);
        QVERIFY(g_handler.errorsOf(kHevc).empty());
    }

    void droppedCamera() {
        RAZCamera* raz = camera(kHevc, "");
        connectAlone(raz, kHevc);
        if (QTest::currentTestFailed()) {
            return;
        }
        g_handler.clear();
        QCOMPARE(m_engine->startVideo(raz, 0, PB_VIDEO_QUALITY_HD), 0);
        QTRY_VERIFY_WITH_TIMEOUT(g_handler.videoCount() >= 5, 10000);
        QCOMPARE(control(QStringLiteral("drop %1").arg(kHevc)), QStringLiteral("ok 1"));
        // Reported once, by the command channel; the session is gone.
        QTRY_COMPARE(g_handler.errorsOf(kHevc), std::vector<int>{PPPP_ERROR_SESSION_CLOSED_REMOTE});
        const int deadHandle = raz->sessionID;
        QVERIFY(!m_engine->isSessionAlive(raz));
        QTest::qWait(200);
        QCOMPARE(g_handler.errorsOf(kHevc).size(), size_t(1));
        // Starting video again opens a new session; the dead one no longer holds a place in the table.
        g_handler.clear();
        QCOMPARE(m_engine->startVideo(raz, 0, PB_VIDEO_QUALITY_HD), 0);
        QVERIFY(raz->sessionID != deadHandle);
        QCOMPARE(PPPP_Check(deadHandle, nullptr), int(PPPP_ERROR_INVALID_SESSION_HANDLE));
        QTRY_VERIFY_WITH_TIMEOUT(g_handler.videoCount() >= 10, 10000);
        m_engine->disconnectCamera(raz);
    }

    void cameraNotice() {
        RAZCamera* raz = camera(kHevc, "");
        connectAlone(raz, kHevc);
        if (QTest::currentTestFailed()) {
            return;
        }
        g_handler.clear();
        // The simulator counts the session once it has answered the connect: "ok 0" until then.
        QString sent;
        QElapsedTimer timer;
        timer.start();
        while ((sent = control(QStringLiteral("notice %1 1").arg(kHevc))) == QStringLiteral("ok 0") &&
               timer.elapsed() < 5000) {
            QTest::qWait(10);
        }
        QCOMPARE(sent, QStringLiteral("ok 1"));
        QTRY_COMPARE(g_handler.errorsOf(kHevc), std::vector<int>{-3101});
        m_engine->disconnectCamera(raz);
    }

    void disconnectWhileThreadsStart_data() {
        QTest::addColumn<bool>("atFirstThread");
        QTest::newRow("as the first receive thread appears") << true;
        QTest::newRow("as the session opens") << false;
    }
    void disconnectWhileThreadsStart() {
        // A disconnect on another thread (a camera freeing sessions, a registration of another kind) meets a
        // connect that is starting its receive threads: no thread object is used or deleted by one side
        // while the other still uses it, and no thread is left behind for the closed session.
        QFETCH(bool, atFirstThread);
        RAZCamera* raz = camera(kHevc, "");
        g_handler.clear();
        for (int round = 0; round < 25; ++round) {
            ActionOnCondition disconnect(
                [&] {
                    return atFirstThread ? raz->getReceiveThread(RAZ_CHANNEL_COMMAND) != nullptr : raz->sessionID >= 0;
                },
                [&] { m_engine->disconnectCamera(raz); });
            m_engine->connectCamera(raz, false);
            QVERIFY(disconnect.join());
            for (int channel = 0; channel < RAZ_CHANNEL_COUNT; ++channel) {
                QVERIFY2(!raz->getReceiveThread(channel), qPrintable(QString::number(channel)));
            }
            QVERIFY(!m_engine->isSessionAlive(raz));
            QCOMPARE(m_engine->openSessionCount(), 0u);
        }
        QVERIFY(g_handler.errorsOf(kHevc).empty());
        // The camera connects again and answers.
        QVERIFY(m_engine->connectCamera(raz, false) >= 0);
        QCOMPARE(request(raz, 0x1300, QByteArray(4, '\0'), 0x1301).payload, QByteArray("1.0.0-sim"));
    }

    // A disconnect that lands after the PPPP layer opened the session and before the connect stored its
    // handle (the layer's return held by its hook): the connect finds its record reset, closes the session
    // it got and fails; no session stays open and none is counted.
    void disconnectAsTheConnectReturns() {
        RAZCamera* raz = camera(kHevc, "");
        for (int round = 0; round < 10; ++round) {
            g_handler.clear();
            HeldReturn held;
            pppp::setConnectReturnHook(held.Hook());
            std::atomic<int> connected{1};
            std::thread connect([&] { connected = m_engine->connectCamera(raz, false); });
            const bool reached = held.WaitReached();
            const int disconnected = reached ? m_engine->disconnectCamera(raz) : -1;
            held.Release();
            connect.join();
            pppp::setConnectReturnHook(nullptr);
            QVERIFY(reached);
            QCOMPARE(disconnected, 0);
            QCOMPARE(connected.load(), int(PPPP_ERROR_CONNECT_BREAK));
            QCOMPARE(g_handler.statesOf(kHevc).back(), int(PB_CAMERA_STATE_CONNECT_FAILED));
            QVERIFY(PPPP_Check(held.Value(), nullptr) < 0);
            QVERIFY(!m_engine->isSessionAlive(raz));
            QCOMPARE(m_engine->openSessionCount(), 0u);
        }
        // The camera connects again and answers.
        QVERIFY(m_engine->connectCamera(raz, false) >= 0);
        QCOMPARE(request(raz, 0x1300, QByteArray(4, '\0'), 0x1301).payload, QByteArray("1.0.0-sim"));
    }

    void refusedAndSleepingCameras() {
        g_handler.clear();
        QCOMPARE(control(QStringLiteral("refuse %1 -3006").arg(kReorder)), QStringLiteral("ok"));
        RAZCamera* refused = camera(kReorder, "");
        QCOMPARE(m_engine->connectCamera(refused, false), int(PPPP_ERROR_DEVICE_NOT_ONLINE));
        QCOMPARE(g_handler.statesOf(kReorder),
                 (std::vector<int>{PB_CAMERA_STATE_CONNECTING, PB_CAMERA_STATE_CONNECT_FAILED}));
        QCOMPARE(control(QStringLiteral("refuse %1 0").arg(kReorder)), QStringLiteral("ok"));
        QVERIFY(m_engine->connectCamera(refused, false) >= 0);
        m_engine->disconnectCamera(refused);

        RAZCamera* sleepy = camera(kSleepy, "");
        QCOMPARE(m_engine->connectCamera(sleepy, false), int(PPPP_ERROR_DEVICE_NOT_ONLINE));
        sleepy = camera(kSleepy, "", true);
        QVERIFY(m_engine->connectCamera(sleepy, false) >= 0);
        QVERIFY(m_engine->isSessionAlive(sleepy));
        m_engine->disconnectCamera(sleepy);
    }
};

QTEST_GUILESS_MAIN(TestRazEngine)
#include "tst_razengine.moc"
