// The TUTK transport against the simulated cameras over loopback: connect by UID through its states with
// the AV login checked by the camera, wrong passwords, IO-control commands in host order, the stream
// starts with their commands, live video that decodes, audio, talk on the AV server channel, playback, two
// playback starts sent before the camera carried out the first, the receive-error table, a camera that goes
// away, aborted connects and logins, closed ids, the retry on a full session table, a disconnect on another
// thread as a connect returns or starts its threads and the log without secrets.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QtTest>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "ActionOnCondition.h"
#include "HeldReturn.h"
#include "HeldStarts.h"
#include "CapturedOutput.h"
#include "PBCamera.h"
#include "PBaseDefine.h"
#include "SimCameraProcess.h"
#include "tutk/TUTKEngine.h"
#include "tutk/TUTK_API.h"

using namespace pbase;

namespace {

const char kSecured[] = "TKTEST00000000000001";
const char kOpen[] = "TKTEST00000000000002";
const char kHeld[] = "TKTEST00000000000003";
const char kSleepy[] = "TKTEST00000000000004";
const char kPassword[] = "tk-pass-42";

struct VideoRecord {
    uint16_t seq;
    bool iFrame;
    QByteArray data;
    bool live;
    uint32_t timestamp;
};

struct Response {
    uint32_t type;
    int result;
    QByteArray payload;
};

class Handler : public P2PEngineHandler {
public:
    std::mutex mutex;
    std::vector<std::pair<std::string, int>> states;
    std::vector<std::pair<std::string, int>> errors;
    std::vector<std::pair<std::string, unsigned>> tooMany;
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
    void onCommandResponse(PBCamera*, P2PCommand* response, int result) override {
        std::lock_guard<std::mutex> guard(mutex);
        responses.push_back({response->type, result, QByteArray(response->data, response->dataSize)});
    }
    void onConnectResult(PBCamera*, int, bool) override {}
    void onRecvVideoFrame(PBCamera*, PBMediaFrame* frame) override {
        std::lock_guard<std::mutex> guard(mutex);
        video.push_back({frame->seqNumber, frame->isIFrame, QByteArray(frame->data, frame->dataSize), frame->isLive,
                         frame->timestamp});
        delete frame;
    }
    int onRecvAudioFrame(PBCamera*, PBAudioFrame* frame) override {
        std::lock_guard<std::mutex> guard(mutex);
        audio.push_back(QByteArray(frame->data, frame->dataSize));
        delete frame;
        return 0;
    }
    void onSessionTooMany(PBCamera* camera, unsigned count, bool post) override {
        std::lock_guard<std::mutex> guard(mutex);
        if (!post) {
            tooMany.push_back({camera->cameraID, count});
        }
    }
    int checkResolutionLimit(PBCamera*, int quality) override { return quality; }

    void clear() {
        std::lock_guard<std::mutex> guard(mutex);
        states.clear();
        errors.clear();
        tooMany.clear();
        responses.clear();
        video.clear();
        audio.clear();
    }
    std::vector<int> of(const std::vector<std::pair<std::string, int>>& list, const std::string& id) {
        std::lock_guard<std::mutex> guard(mutex);
        std::vector<int> result;
        for (const auto& entry : list) {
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

// Engine threads may still report while the program ends: the handler is never destroyed.
Handler& g_handler = *new Handler;

// Decodes the access units in order with libavcodec: the pictures it gave, or -1 when a unit failed.
int decodedPictures(const std::vector<VideoRecord>& frames, int width, int height) {
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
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

class TestTutkEngine : public QObject {
    Q_OBJECT

    SimCameraProcess m_sim;
    TUTKEngine* m_engine = nullptr;

    QString control(const QString& line) { return m_sim.control(line); }

    TUTKCamera* camera(const char* uid, const std::string& password) {
        return static_cast<TUTKCamera*>(
            PBCameraManager::getInstance()->createCamera(uid, PB_P2P_TYPE_TUTK, "admin", password, "", "", false));
    }

    // The command types the camera received, oldest first (at most the last 16).
    QStringList history(const char* uid) {
        const QStringList words = control(QStringLiteral("stats %1").arg(uid)).split(' ');
        for (const QString& word : words) {
            if (word.startsWith("history=")) {
                return word.mid(8).split(',', Qt::SkipEmptyParts);
            }
        }
        return {};
    }

    Response request(TUTKCamera* tutk, uint32_t type, const QByteArray& payload, uint32_t replyType) {
        const size_t before = g_handler.responsesOf(replyType).size();
        auto* command = new P2PCommand(type, payload.constData(), payload.size());
        const int sent = m_engine->sendP2PCommand(tutk, command);
        command->release();
        if (sent != 0) {
            return Response{0, sent, {}};
        }
        QElapsedTimer timer;
        timer.start();
        while (g_handler.responsesOf(replyType).size() == before && timer.elapsed() < 5000) {
            QTest::qWait(10);
        }
        const auto responses = g_handler.responsesOf(replyType);
        return responses.size() > before ? responses.back() : Response{0, -1, {}};
    }

    // A connect running on another thread, as the camera thread runs it.
    struct BackgroundConnect {
        std::thread thread;
        std::atomic<int> result{1};
    };
    void connectInBackground(TUTKCamera* tutk, BackgroundConnect& connect) {
        connect.thread = std::thread([this, tutk, &connect] { connect.result = m_engine->connectCamera(tutk, false); });
    }

private slots:
    void initTestCase() {
        const QString started =
            m_sim.start(QStringLiteral(SIM_CAMERA), QStringLiteral(R"({"cameras": [
            {"did": "%1", "p2p": "tutk", "password": "%5", "width": 320, "height": 180, "fps": 30, "gop": 15,
             "mode": "lan", "recordings": [{"start": "2026-11-30T08:15:00Z", "length": 95}]},
            {"did": "%2", "p2p": "tutk", "width": 160, "height": 96, "fps": 30, "gop": 15, "mode": "relay"},
            {"did": "%3", "p2p": "tutk", "width": 160, "height": 96},
            {"did": "%4", "p2p": "tutk", "width": 160, "height": 96, "sleeping": true}
        ]})")
                                                        .arg(kSecured, kOpen, kHeld, kSleepy, kPassword)
                                                        .toUtf8());
        QVERIFY2(started.isEmpty(), qPrintable(started));
        m_engine = TUTKEngine::get(&g_handler);
        QCOMPARE(m_engine->startEngine(), 0);
        // A second start keeps the engine started.
        QCOMPARE(m_engine->startEngine(), 0);
    }

    // A failed test leaves no session behind for the next, nor start commands held.
    void cleanup() {
        QCOMPARE(control(QStringLiteral("holdstarts %1 0").arg(kSecured)), QStringLiteral("ok"));
        for (const char* uid : {kSecured, kOpen, kHeld, kSleepy}) {
            if (PBCamera* record = PBCameraManager::getInstance()->getCamera(uid)) {
                m_engine->disconnectCamera(record);
            }
        }
        QCOMPARE(m_engine->openSessionCount(), 0u);
    }

    void cleanupTestCase() { QVERIFY(m_sim.stop()); }

    void startOverAnInitialisedLayer() {
        // The layer reports "already initialised": the engine still starts.
        m_engine->stopEngine();
        QCOMPARE(IOTC_Initialize2(0), 0);
        QCOMPARE(IOTC_Initialize2(0), int(IOTC_ER_ALREADY_INITIALIZED));
        QCOMPARE(m_engine->startEngine(), 0);
        TUTKCamera* tutk = camera(kOpen, "");
        QVERIFY(m_engine->connectCamera(tutk, false) >= 0);
    }

    void connectAndCommands() {
        g_handler.clear();
        TUTKCamera* tutk = camera(kSecured, kPassword);
        const int channel = m_engine->connectCamera(tutk, false);
        QVERIFY(channel >= 0);
        QCOMPARE(g_handler.of(g_handler.states, kSecured),
                 (std::vector<int>{PB_CAMERA_STATE_CONNECTING, PB_CAMERA_STATE_P2P_CONNECTED,
                                   PB_CAMERA_STATE_AV_CONNECTING, PB_CAMERA_STATE_AV_STARTED, PB_CAMERA_STATE_READY}));
        QCOMPARE(tutk->avChannelID.load(), channel);
        QVERIFY(tutk->sessionID >= 0);
        QCOMPARE(tutk->connectMode.load(), int(PB_CONNECT_MODE_LAN));
        QVERIFY(m_engine->isSessionAlive(tutk));
        QCOMPARE(m_engine->openSessionCount(), 1u);
        QCOMPARE(m_sim.counter(kSecured, "authFailures"), 0);
        // The talk channel opens on its own thread.
        QTRY_VERIFY(tutk->avServerChannelID >= 0);

        const Response version = request(tutk, 0x1300, QByteArray(4, '\0'), 0x1301);
        QCOMPARE(version.payload, QByteArray("1.0.0-sim"));
        QCOMPARE(version.result, version.payload.size());  // the byte count

        const Response info = request(tutk, 0x0330, QByteArray(4, '\0'), 0x0331);
        QVERIFY(info.payload.size() >= 49);
        uint32_t width = 0;
        std::memcpy(&width, info.payload.constData() + 32, 4);
        QCOMPARE(width, 320u);  // host order, unconverted

        const Response list = request(tutk, 0x0318, QByteArray(24, '\0'), 0x0319);
        QCOMPARE(int(list.payload[9]), 1);   // the last part
        QCOMPARE(int(list.payload[10]), 1);  // one recording
        uint16_t year = 0;
        uint16_t length = 0;
        std::memcpy(&year, list.payload.constData() + 12, 2);
        std::memcpy(&length, list.payload.constData() + 22, 2);
        QCOMPARE(year, uint16_t(2026));
        QCOMPARE(length, uint16_t(95));

        // An empty reply is delivered with result 0; an empty recording list is dropped (the camera
        // answers an unknown type with an empty reply of the same type, and replies keep their order).
        const Response empty = request(tutk, 0x1311, QByteArray(8, '\0'), 0x1312);
        QCOMPARE(empty.result, 0);
        QVERIFY(empty.payload.isEmpty());
        const size_t listsBefore = g_handler.responsesOf(0x0319).size();
        auto* probe = new P2PCommand(0x0319, 4);
        QCOMPARE(m_engine->sendP2PCommand(tutk, probe), 0);
        probe->release();
        QCOMPARE(request(tutk, 0x1300, QByteArray(4, '\0'), 0x1301).result, 9);
        QCOMPARE(g_handler.responsesOf(0x0319).size(), listsBefore);
        QVERIFY(g_handler.of(g_handler.errors, kSecured).empty());
    }

    void wrongPassword() {
        g_handler.clear();
        TUTKCamera* tutk = camera(kSecured, "not-the-password");
        const int failuresBefore = m_sim.counter(kSecured, "authFailures");
        QCOMPARE(m_engine->connectCamera(tutk, false), int(AV_ER_WRONG_ACCOUNT_OR_PASSWORD));
        QCOMPARE(g_handler.of(g_handler.states, kSecured),
                 (std::vector<int>{PB_CAMERA_STATE_CONNECTING, PB_CAMERA_STATE_P2P_CONNECTED,
                                   PB_CAMERA_STATE_AV_CONNECTING, PB_CAMERA_STATE_AV_START_FAILED}));
        QCOMPARE(m_sim.counter(kSecured, "authFailures"), failuresBefore + 1);
        QCOMPARE(tutk->sessionID.load(), -100);
        QVERIFY(!m_engine->isSessionAlive(tutk));
        QCOMPARE(m_engine->openSessionCount(), 0u);
        // Commands need a session.
        auto* command = new P2PCommand(0x1300, 4);
        QCOMPARE(m_engine->doSendP2PCommand(tutk, command), int(IOTC_ER_INVALID_SID));
        command->release();
    }

    void liveVideo_data() {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("startCommand");
        QTest::newRow("with a password: encrypted key frames")
            << QString(kSecured) << QString(kPassword) << QString("0x1ffe");
        QTest::newRow("without a password") << QString(kOpen) << QString() << QString("0x1ff");
    }
    void liveVideo() {
        QFETCH(QString, uid);
        QFETCH(QString, password);
        QFETCH(QString, startCommand);
        const QByteArray id = uid.toUtf8();
        TUTKCamera* tutk = camera(id.constData(), password.toStdString());
        QVERIFY(m_engine->connectCamera(tutk, false) >= 0);
        g_handler.clear();
        tutk->videoQuality = PB_VIDEO_QUALITY_SD;
        // Quality 8 keeps the stored quality; the resolution command still goes first.
        QCOMPARE(m_engine->startVideo(tutk, 0, PB_VIDEO_QUALITY_KEEP), 0);
        QVERIFY(tutk->streamFlags & PB_STREAM_FLAG_VIDEO);
        QTRY_VERIFY_WITH_TIMEOUT(g_handler.videoCount() >= 40, 15000);
        m_engine->stopVideo(tutk);
        const QStringList commands = history(id.constData());
        const int resolution = commands.lastIndexOf("0x1311");
        QVERIFY2(resolution >= 0 && resolution + 1 < commands.size() && commands[resolution + 1] == startCommand,
                 qPrintable(commands.join(',')));
        QTRY_COMPARE(m_sim.counter(id.constData(), "lastCommand"), 0x02FF);

        std::vector<VideoRecord> frames;
        {
            std::lock_guard<std::mutex> guard(g_handler.mutex);
            frames = g_handler.video;
        }
        QVERIFY(frames.front().iFrame);
        for (size_t i = 1; i < frames.size(); ++i) {
            QCOMPARE(frames[i].seq, uint16_t(frames[i - 1].seq + 1));  // the frame index, in order
        }
        const int width = uid == kSecured ? 320 : 160;
        const int height = uid == kSecured ? 180 : 96;
        QCOMPARE(decodedPictures(frames, width, height), int(frames.size()));
        QVERIFY(g_handler.of(g_handler.errors, id.toStdString()).empty());
    }

    void audioAndTalk() {
        TUTKCamera* tutk = camera(kSecured, kPassword);
        QVERIFY(m_engine->connectCamera(tutk, false) >= 0);
        g_handler.clear();
        QCOMPARE(m_engine->startVideo(tutk, 0, PB_VIDEO_QUALITY_SD), 0);
        QCOMPARE(m_engine->startAudio(tutk), 0);
        QTRY_VERIFY_WITH_TIMEOUT(g_handler.audioCount() >= 5, 10000);
        {
            std::lock_guard<std::mutex> guard(g_handler.mutex);
            for (const QByteArray& frame : g_handler.audio) {
                QCOMPARE(uint8_t(frame[0]), uint8_t(0xFF));  // ADTS sync word, in the clear
                QCOMPARE(uint8_t(frame[1]) & 0xF0, 0xF0);
            }
        }
        QTRY_VERIFY(tutk->avServerChannelID >= 0);
        QCOMPARE(m_engine->startTalk(tutk), 0);
        const int talkBefore = m_sim.counter(kSecured, "talkFrames");
        for (uint16_t i = 0; i < 5; ++i) {
            PBFrameInfo info;
            info.codec_id = 138;
            info.seqNumber = i;
            char* data = static_cast<char*>(std::malloc(40));
            std::memset(data, 0x6B, 40);
            PBTalkFrame frame(data, 40, i, info);
            QCOMPARE(m_engine->sendAudioFrame(tutk, &frame), 0);
        }
        QTRY_COMPARE(m_sim.counter(kSecured, "talkFrames"), talkBefore + 5);
        QFile talk(QDir(m_sim.talkDir()).filePath(QStringLiteral("%1-talk.bin").arg(kSecured)));
        QVERIFY(talk.open(QIODevice::ReadOnly));
        QVERIFY(talk.readAll().endsWith(QByteArray(40, 0x6B)));
        // The talk start went out on the command channel, which the camera reads apart from the talk frames.
        QTRY_VERIFY(history(kSecured).contains("0x350"));
    }

    void playback() {
        TUTKCamera* tutk = camera(kSecured, kPassword);
        QVERIFY(m_engine->connectCamera(tutk, false) >= 0);
        g_handler.clear();
        const int64_t start = QDateTime::fromString("2026-11-30T08:15:00Z", Qt::ISODate).toSecsSinceEpoch();
        QCOMPARE(m_engine->startVideo(tutk, start, PB_VIDEO_QUALITY_HD), 0);
        QTRY_VERIFY_WITH_TIMEOUT(g_handler.videoCount() >= 5, 10000);
        {
            std::lock_guard<std::mutex> guard(g_handler.mutex);
            QVERIFY(!g_handler.video.front().live);
            QCOMPARE(int64_t(g_handler.video.front().timestamp), start);
        }
        const QStringList commands = history(kSecured);
        QVERIFY2(commands.size() >= 2 && commands.mid(commands.size() - 2) == QStringList({"0x1311", "0x31ae"}),
                 qPrintable(commands.join(',')));
    }

    // Two playback starts sent before the camera carried out the first: only the second spot's frames are
    // handed on.
    void secondStartBeforeTheFirstIsCarriedOut() {
        TUTKCamera* tutk = camera(kSecured, kPassword);
        QVERIFY(m_engine->connectCamera(tutk, false) >= 0);
        checkSecondStartBeforeTheFirst(m_sim, m_engine, tutk, g_handler);
    }

    void receiveErrors_data() {
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("ends");
        QTest::newRow("time-out: silent") << int(AV_ER_TIMEOUT) << false;
        QTest::newRow("no data yet") << int(AV_ER_DATA_NOREADY) << false;
        QTest::newRow("closed by the camera") << int(AV_ER_SESSION_CLOSE_BY_REMOTE) << true;
        QTest::newRow("camera timed out") << int(AV_ER_REMOTE_TIMEOUT_DISCONNECT) << true;
        QTest::newRow("wrong login") << int(AV_ER_WRONG_ACCOUNT_OR_PASSWORD) << true;
        QTest::newRow("closed channel") << int(AV_ER_INVALID_ARG) << true;
        QTest::newRow("session timed out") << int(IOTC_ER_REMOTE_TIMEOUT_DISCONNECT) << true;
        QTest::newRow("closed session") << int(IOTC_ER_INVALID_SID) << true;
        QTest::newRow("lost frame") << int(AV_ER_LOST_FRAME) << false;
        QTest::newRow("incomplete frame") << int(AV_ER_INCOMPLETE_FRAME) << false;
        QTest::newRow("any other") << int(AV_ER_BUFPARA_MAXSIZE_INSUFF) << false;
    }
    void receiveErrors() {
        QFETCH(int, error);
        QFETCH(bool, ends);
        g_handler.clear();
        TUTKCamera* tutk = camera(kOpen, "");
        QCOMPARE(m_engine->processRecvError(tutk, error), ends ? error : 0);
        QCOMPARE(g_handler.of(g_handler.errors, kOpen), ends ? std::vector<int>{error} : std::vector<int>{});
    }

    void droppedCamera() {
        TUTKCamera* tutk = camera(kOpen, "");
        // A session an earlier test left ends at the simulated camera only once the camera reads its end
        // (later on a busy machine); until then "drop" would count it too.
        QTRY_COMPARE_WITH_TIMEOUT(m_sim.counter(kOpen, "sessions"), 0, 20000);
        QVERIFY(m_engine->connectCamera(tutk, false) >= 0);
        g_handler.clear();
        // Idle: the command channel times out every 10 ms without a word.
        QTest::qWait(200);
        QVERIFY(g_handler.of(g_handler.errors, kOpen).empty());
        QCOMPARE(control(QStringLiteral("drop %1").arg(kOpen)), QStringLiteral("ok 1"));
        QTRY_COMPARE(g_handler.of(g_handler.errors, kOpen), std::vector<int>{AV_ER_SESSION_CLOSE_BY_REMOTE});
        QTRY_VERIFY(!m_engine->isSessionAlive(tutk));
        QTest::qWait(200);
        QCOMPARE(g_handler.of(g_handler.errors, kOpen).size(), size_t(1));
        // The dead session no longer counts, and a new connect works.
        QCOMPARE(m_engine->openSessionCount(), 0u);
        QVERIFY(m_engine->connectCamera(tutk, false) >= 0);
    }

    void closedIdsAreErrors() {
        TUTKCamera* tutk = camera(kOpen, "");
        QVERIFY(m_engine->connectCamera(tutk, false) >= 0);
        QCOMPARE(m_engine->startVideo(tutk, 0, PB_VIDEO_QUALITY_HD), 0);
        g_handler.clear();
        QTRY_VERIFY_WITH_TIMEOUT(g_handler.videoCount() >= 5, 10000);
        const int session = tutk->sessionID;
        const int channel = tutk->avChannelID;
        // The receive threads are ended, not waited for: they would run on while the camera streams, so a
        // disconnect that waited for them would never return.
        QCOMPARE(m_engine->doDisconnectCamera(tutk), 0);
        QVERIFY(!tutk->commandThread && !tutk->videoThread && !tutk->audioThread && !tutk->avServerThread);
        // This side's own close is no error of the camera.
        QTest::qWait(100);
        QVERIFY(g_handler.of(g_handler.errors, kOpen).empty());
        // Closed ids give errors; new ones are not the old numbers.
        QCOMPARE(IOTC_Session_Check(session, nullptr), int(IOTC_ER_INVALID_SID));
        QCOMPARE(avSendIOCtrl(channel, 0x1300, "\0\0\0\0", 4), int(AV_ER_INVALID_ARG));
        unsigned type = 0;
        char buffer[16];
        QCOMPARE(avRecvIOCtrl(channel, &type, buffer, sizeof buffer, 10), int(AV_ER_INVALID_ARG));
        QCOMPARE(avClientStop(channel), int(AV_ER_INVALID_ARG));
        QCOMPARE(IOTC_Session_Close(session), int(IOTC_ER_INVALID_SID));
        QVERIFY(m_engine->connectCamera(tutk, false) >= 0);
        QVERIFY(tutk->sessionID != session);
        QVERIFY(tutk->avChannelID != channel);
    }

    void blockedReceivesEndOnClose_data() {
        QTest::addColumn<bool>("closeSession");
        QTest::newRow("AV channel closed") << false;
        QTest::newRow("session closed") << true;
    }
    void blockedReceivesEndOnClose() {
        // The layer's own calls: a receive waiting long ends promptly with an ending error.
        QFETCH(bool, closeSession);
        const int session = IOTC_Get_SessionID();
        QVERIFY(session >= 0);
        QCOMPARE(IOTC_Connect_ByUID_Parallel(kOpen, session), session);
        const int channel = avClientStart2(session, "", "", 5, nullptr, 0, nullptr);
        QVERIFY(channel >= 0);
        std::atomic<int> result{1};
        std::thread receiver([&] {
            unsigned type = 0;
            char buffer[64];
            result = avRecvIOCtrl(channel, &type, buffer, sizeof buffer, 60000);
        });
        QTest::qWait(100);
        QCOMPARE(closeSession ? IOTC_Session_Close(session) : avClientStop(channel), 0);
        // Ended by the close (the receive's own 60 s would end it with a time-out error instead).
        QTRY_VERIFY_WITH_TIMEOUT(result != 1, 20000);
        receiver.join();
        QVERIFY2(contains({AV_ER_INVALID_ARG, IOTC_ER_INVALID_SID}, result), qPrintable(QString::number(result)));
        if (!closeSession) {
            QCOMPARE(IOTC_Session_Close(session), 0);
        }
    }

    void disconnectDuringBlockedConnect() {
        g_handler.clear();
        QCOMPARE(control(QStringLiteral("stall %1 1").arg(kHeld)), QStringLiteral("ok"));
        const int connectsBefore = m_sim.counter(kHeld, "connects");
        TUTKCamera* tutk = camera(kHeld, "");
        BackgroundConnect connect;
        connectInBackground(tutk, connect);
        // The camera has the connect and does not answer it.
        QTRY_COMPARE(m_sim.counter(kHeld, "connects"), connectsBefore + 1);
        QCOMPARE(tutk->state.load(), int(PB_CAMERA_STATE_CONNECTING));
        QCOMPARE(m_engine->disconnectCamera(tutk), 0);
        // The blocked connect returns too, stopped (its own 10 s time-out would end it with another error).
        QTRY_VERIFY_WITH_TIMEOUT(connect.result != 1, 5000);
        connect.thread.join();
        QCOMPARE(connect.result.load(), int(IOTC_ER_CONNECT_IS_STOPPED));
        QCOMPARE(g_handler.of(g_handler.states, kHeld).back(), int(PB_CAMERA_STATE_CONNECT_FAILED));
        QCOMPARE(control(QStringLiteral("stall %1 0").arg(kHeld)), QStringLiteral("ok"));
        QVERIFY(m_engine->connectCamera(tutk, false) >= 0);
    }

    void disconnectDuringLogin() {
        g_handler.clear();
        QCOMPARE(control(QStringLiteral("holdlogin %1 1").arg(kHeld)), QStringLiteral("ok"));
        TUTKCamera* tutk = camera(kHeld, "");
        BackgroundConnect connect;
        connectInBackground(tutk, connect);
        QTRY_COMPARE(tutk->state.load(), int(PB_CAMERA_STATE_AV_CONNECTING));
        QCOMPARE(m_engine->disconnectCamera(tutk), 0);
        // The held login is given up only at its own 30 s time-out: within this wait only the disconnect ends it.
        QTRY_VERIFY_WITH_TIMEOUT(connect.result != 1, 10000);
        connect.thread.join();
        QCOMPARE(connect.result.load(), int(AV_ER_CLIENT_EXIT));
        QVERIFY(contains(g_handler.of(g_handler.states, kHeld), PB_CAMERA_STATE_AV_START_FAILED));
        QCOMPARE(control(QStringLiteral("holdlogin %1 0").arg(kHeld)), QStringLiteral("ok"));
        QCOMPARE(m_engine->openSessionCount(), 0u);
    }

    void disconnectWhileThreadsStart_data() {
        QTest::addColumn<bool>("atFirstThread");
        QTest::newRow("as the first receive thread appears") << true;
        QTest::newRow("as the camera turns ready") << false;
    }
    void disconnectWhileThreadsStart() {
        // A disconnect on another thread (a camera freeing sessions, a failed session check) meets a connect
        // that is starting its threads: no thread object is used or deleted by one side while the other
        // still uses it, and no thread is left behind for the closed session.
        QFETCH(bool, atFirstThread);
        TUTKCamera* tutk = camera(kOpen, "");
        g_handler.clear();
        for (int round = 0; round < 25; ++round) {
            ActionOnCondition disconnect(
                [&] {
                    return atFirstThread ? tutk->commandThread.load() != nullptr
                                         : tutk->state.load() == PB_CAMERA_STATE_READY;
                },
                [&] { m_engine->disconnectCamera(tutk); });
            const int connected = m_engine->connectCamera(tutk, false);
            QVERIFY(disconnect.join());
            QVERIFY2(connected >= 0, qPrintable(QString::number(connected)));
            QVERIFY(!tutk->commandThread && !tutk->videoThread && !tutk->audioThread && !tutk->avServerThread);
            QVERIFY(!m_engine->isSessionAlive(tutk));
            QCOMPARE(m_engine->openSessionCount(), 0u);
        }
        QVERIFY(g_handler.of(g_handler.errors, kOpen).empty());
        // The camera connects again and answers.
        QVERIFY(m_engine->connectCamera(tutk, false) >= 0);
        QCOMPARE(request(tutk, 0x1300, QByteArray(4, '\0'), 0x1301).payload, QByteArray("1.0.0-sim"));
    }

    // A disconnect that lands after the IOTC layer opened the session and before the connect stored its id
    // (the layer's return held by its hook): the connect finds its record reset, closes the session it got
    // and fails; no session stays open and none is counted.
    void disconnectAsTheConnectReturns() {
        TUTKCamera* tutk = camera(kOpen, "");
        for (int round = 0; round < 10; ++round) {
            g_handler.clear();
            HeldReturn held;
            tutk::setConnectReturnHook(held.Hook());
            BackgroundConnect connect;
            connectInBackground(tutk, connect);
            const bool reached = held.WaitReached();
            const int disconnected = reached ? m_engine->disconnectCamera(tutk) : -1;
            held.Release();
            connect.thread.join();
            tutk::setConnectReturnHook(nullptr);
            QVERIFY(reached);
            QCOMPARE(disconnected, 0);
            QCOMPARE(connect.result.load(), int(IOTC_ER_CONNECT_IS_STOPPED));
            QCOMPARE(g_handler.of(g_handler.states, kOpen).back(), int(PB_CAMERA_STATE_CONNECT_FAILED));
            QVERIFY(IOTC_Session_Check(held.Value(), nullptr) < 0);
            QVERIFY(!m_engine->isSessionAlive(tutk));
            QCOMPARE(m_engine->openSessionCount(), 0u);
        }
        // The camera connects again and answers.
        QVERIFY(m_engine->connectCamera(tutk, false) >= 0);
        QCOMPARE(request(tutk, 0x1300, QByteArray(4, '\0'), 0x1301).payload, QByteArray("1.0.0-sim"));
    }

    void refusedAndSleepingCameras() {
        g_handler.clear();
        QCOMPARE(control(QStringLiteral("refuse %1 -90").arg(kHeld)), QStringLiteral("ok"));
        TUTKCamera* refused = camera(kHeld, "");
        QCOMPARE(m_engine->connectCamera(refused, false), int(IOTC_ER_DEVICE_OFFLINE));
        QCOMPARE(g_handler.of(g_handler.states, kHeld),
                 (std::vector<int>{PB_CAMERA_STATE_CONNECTING, PB_CAMERA_STATE_CONNECT_FAILED}));
        QCOMPARE(control(QStringLiteral("refuse %1 0").arg(kHeld)), QStringLiteral("ok"));
        QVERIFY(m_engine->connectCamera(refused, false) >= 0);

        // A sleeping camera wakes on the connect.
        TUTKCamera* sleepy = camera(kSleepy, "");
        QVERIFY(m_engine->connectCamera(sleepy, false) >= 0);
        QVERIFY(m_engine->isSessionAlive(sleepy));
    }

    void fullSessionTableRetriesOnce() {
        g_handler.clear();
        // The camera's side answers the next connect with "session table full".
        QCOMPARE(control(QStringLiteral("refuse %1 -18 1").arg(kHeld)), QStringLiteral("ok"));
        const int connectsBefore = m_sim.counter(kHeld, "connects");
        TUTKCamera* tutk = camera(kHeld, "");
        QVERIFY(m_engine->connectCamera(tutk, false) >= 0);
        QCOMPARE(m_sim.counter(kHeld, "connects"), connectsBefore + 2);
        std::lock_guard<std::mutex> guard(g_handler.mutex);
        QCOMPARE(g_handler.tooMany.size(), size_t(1));
        QCOMPARE(g_handler.tooMany.front().second, 3u);
    }

    void noSecretInLog() {
        TUTKCamera* tutk = camera(kSecured, kPassword);
        setLogThreshold(0);
        setLogMaskBits(0xFF);
        CapturedOutput output(stderr);
        QVERIFY(m_engine->connectCamera(tutk, false) >= 0);
        QCOMPARE(m_engine->startVideo(tutk, 0, PB_VIDEO_QUALITY_HD), 0);
        QTRY_COMPARE_WITH_TIMEOUT(tutk->state.load(), int(PB_CAMERA_STATE_FIRST_FRAME), 10000);
        const std::string nonce = tutk->getAuthNonce();
        const std::string digest = tutk->getAuthDigest();
        m_engine->disconnectCamera(tutk);
        const QByteArray log = output.take();
        setLogThreshold(4);
        setLogMaskBits(8);
        QVERIFY(log.contains("avClientStart2(cameraID:" + QByteArray(kSecured)));
        QVERIFY(!nonce.empty() && !digest.empty());
        QVERIFY(!log.contains(nonce.c_str()));
        QVERIFY(!log.contains(digest.c_str()));
        QVERIFY(!log.contains(kPassword));
    }

private:
    static bool contains(const std::vector<int>& values, int value) {
        return std::find(values.begin(), values.end(), value) != values.end();
    }
};

QTEST_GUILESS_MAIN(TestTutkEngine)
#include "tst_tutkengine.moc"
