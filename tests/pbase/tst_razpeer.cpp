// The RAZ transport against a scripted camera end that sends exactly the bytes a test gives: video put
// back into sequence (overtaking, two behind, the 65535 wrap, stale and repeated numbers, a key frame
// after a loss), reply result codes, stray reply numbers, short and lying messages, and that no log line
// carries the password, nonce or digest.
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <fstream>
#include <mutex>
#include <vector>

#include "CapturedOutput.h"
#include "FakePPPPDevice.h"
#include "PBAuth.h"
#include "PBCamera.h"
#include "PBaseDefine.h"
#include "raz/RAZEngine.h"
#include "raz/RAZWire.h"

using namespace pbase;

namespace {

// The same id goes into the directory file and into createCamera, which is how the engine's lookup
// ends at the fake device on 127.0.0.1.
const char kDid[] = "RAZ-000010-PEERS";
const char kPassword[] = "peer-secret-77";

// Holds its own copy of the payload bytes, so a test can read a response after the callback that
// brought it has returned.
struct Reply {
    uint32_t type;
    int result;
    QByteArray payload;
};

// Records what the engine reports. The callbacks come in while the test thread polls the same
// vectors, so each access to them goes through the mutex.
class Handler : public P2PEngineHandler {
public:
    std::mutex mutex;
    std::vector<int> states;
    std::vector<int> errors;
    std::vector<Reply> replies;
    std::vector<uint16_t> frames;

    void onCameraState(PBCamera*, int state) override {
        std::lock_guard<std::mutex> guard(mutex);
        states.push_back(state);
    }
    void onP2PError(PBCamera*, int errorCode) override {
        std::lock_guard<std::mutex> guard(mutex);
        errors.push_back(errorCode);
    }
    void onCommandResponse(PBCamera*, P2PCommand* response, int result) override {
        std::lock_guard<std::mutex> guard(mutex);
        replies.push_back({response->type, result, QByteArray(response->data, response->dataSize)});
    }
    void onConnectResult(PBCamera*, int, bool) override {}
    void onRecvVideoFrame(PBCamera*, PBMediaFrame* frame) override {
        std::lock_guard<std::mutex> guard(mutex);
        frames.push_back(frame->seqNumber);
        // The handler owns the frames it is given. Only the sequence number is kept, since the
        // order of delivery is what the tests check.
        delete frame;
    }
    int onRecvAudioFrame(PBCamera*, PBAudioFrame* frame) override {
        delete frame;
        return 0;
    }
    void onSessionTooMany(PBCamera*, unsigned, bool) override {}
    int checkResolutionLimit(PBCamera*, int quality) override { return quality; }

    // The argument is a reference to one of this handler's vectors, and its contents are read only
    // once the lock is held. The mutex is not recursive, so a caller must not already hold it.
    template <typename T>
    std::vector<T> copy(const std::vector<T>& values) {
        std::lock_guard<std::mutex> guard(mutex);
        return values;
    }
    void clear() {
        std::lock_guard<std::mutex> guard(mutex);
        states.clear();
        errors.clear();
        replies.clear();
        frames.clear();
    }
};

Handler g_handler;

// A request as the camera end received it.
struct Request {
    // Type and number stay 0 when nothing was sent or read, so a test's comparison with the
    // expected type fails instead of using stale values.
    uint16_t type = 0;
    uint16_t number = 0;
    std::string authInfo;
    QByteArray payload;
};

}  // namespace

// The test functions share one connection, made in initTestCase, and run in the order they are
// declared. Request numbers therefore go on counting from test to test, and each test has to
// answer the requests it caused or the next one finds them still pending.
class TestRazPeer : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<FakePPPPDevice> m_device;
    std::shared_ptr<pppp::Session> m_peer;
    RAZEngine* m_engine = nullptr;
    RAZCamera* m_camera = nullptr;

    // Plays the camera's receiving side on channel 0: first the fixed 8-byte header, then exactly
    // as many bytes as its dataSize announces. Reading more or less would leave the next call in
    // the middle of a message.
    bool readRequest(Request* request) {
        char head[8];
        int size = 8;
        if (m_peer->read(0, head, &size, 3000) != 0) {
            return false;
        }
        RAZHeader header;
        parseRAZHeader(head, 8, &header);
        QByteArray body(int(header.dataSize), '\0');
        size = body.size();
        if (m_peer->read(0, body.data(), &size, 3000) != 0) {
            return false;
        }
        RAZCommandHead command;
        const char* payload = nullptr;
        size_t payloadSize = 0;
        if (!parseRAZCommand(body.constData(), size_t(body.size()), &command, &payload, &payloadSize)) {
            return false;
        }
        request->type = command.commandType;
        request->number = command.commandNumber;
        request->authInfo = command.authInfo;
        // Copied because the payload lies inside body, which is gone when this function returns.
        request->payload = QByteArray(payload, int(payloadSize));
        return true;
    }

    void write(int channel, const std::vector<char>& message) {
        m_peer->write(channel, message.data(), int(message.size()));
    }
    void writeRaw(int channel, const QByteArray& bytes) { m_peer->write(channel, bytes.constData(), bytes.size()); }

    // The number has to be that of the request being answered for the engine to pair the two.
    // Tests pass 0xFFFF for messages that answer no request.
    void reply(uint16_t type, uint16_t number, int32_t result, const QByteArray& payload = QByteArray()) {
        write(0, buildRAZReply(2, type, number, result, payload.constData(), size_t(payload.size())));
    }

    // Sends a command from the engine and returns it as the camera end received it.
    Request send(uint32_t type, const QByteArray& payload = QByteArray()) {
        auto* command = new P2PCommand(type, payload.constData(), payload.size());
        const int result = m_engine->sendP2PCommand(m_camera, command);
        // Gives up the test's own reference, whether or not the send succeeded.
        command->release();
        Request request;
        if (result == 0) {
            readRequest(&request);
        }
        return request;
    }

    // sessionCount has to be the byte the engine sent in its start request. The media bytes are
    // the same for every frame: 0x41 is an H.264 slice of a non-key picture, so only the flag in
    // the frame information marks a key frame.
    void sendFrame(uint16_t seq, bool key, uint8_t sessionCount) {
        PBFrameInfo info;
        info.codec_id = PB_CODEC_H264;
        info.flags = key ? 1 : 0;
        info.sessionCount = sessionCount;
        info.seqNumber = seq;
        const char media[8] = {0, 0, 0, 1, 0x41, 1, 2, 3};
        write(2, buildRAZStream(2, RAZ_IO_TYPE_STREAM, info, media, sizeof media));
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        setEngineKeys({"user=lumadesk01&nonce=", "L", "Lk7Qz2Wm9Rb4Xn6Tc1Hp"});
        m_device = std::make_unique<FakePPPPDevice>();
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before setDirectoryFile names it. The device has to exist first because its
        // port goes into the line.
        std::ofstream(m_dir.filePath("p2p-directory.txt").toStdString())
            << kDid << " 127.0.0.1:" << m_device->port() << "\n";
        pppp::setDirectoryFile(m_dir.filePath("p2p-directory.txt").toStdString());
        m_engine = RAZEngine::get(&g_handler);
        QCOMPARE(m_engine->startEngine(), 0);
        m_camera = static_cast<RAZCamera*>(
            PBCameraManager::getInstance()->createCamera(kDid, PB_P2P_TYPE_RAZ, "admin", kPassword, "srv", "", false));

        // Every engine line is written while the camera connects and talks; none may carry a secret.
        setLogThreshold(0);
        setLogMaskBits(0xFF);
        CapturedOutput log(stderr);
        // The session start is answered further down on this same thread, so connectCamera has to
        // return without waiting for that answer.
        QVERIFY(m_engine->connectCamera(m_camera, false) >= 0);
        m_peer = m_device->waitSession();
        QVERIFY(m_peer);
        Request start;
        QVERIFY(readRequest(&start));
        QCOMPARE(int(start.type), int(PB_CMD_SESSION_START));
        // 15 characters of nonce, a comma and 15 of digest. The nonce is therefore at 0 to 14 and
        // the digest starts at 16.
        QCOMPARE(start.authInfo.size(), size_t(31));
        const std::string nonce = start.authInfo.substr(0, 15);
        const std::string digest = start.authInfo.substr(16);
        QCOMPARE(digest, makeAuthDigest(nonce, kPassword));
        reply(PB_CMD_SESSION_START_REPLY, start.number, 0);
        const Request version = send(0x1300, QByteArray(4, '\0'));
        reply(0x1301, version.number, 0, "2.0");
        QTRY_COMPARE(g_handler.copy(g_handler.replies).size(), size_t(1));
        // Set back before the checks, because a failing QVERIFY leaves the function at once and
        // would keep full logging on for the other tests.
        setLogThreshold(4);
        setLogMaskBits(8);
        const QByteArray lines = log.take();
        // Shows that the capture did catch engine lines. Without it, the checks for absent secrets
        // would also pass on an empty capture.
        QVERIFY(lines.contains("sendRAZCommand"));
        QVERIFY(!lines.contains(kPassword));
        QVERIFY(!lines.contains(QByteArray::fromStdString(nonce)));
        QVERIFY(!lines.contains(QByteArray::fromStdString(digest)));
        QVERIFY(!lines.contains(QByteArray::fromStdString(version.authInfo.substr(16))));
        QVERIFY(!lines.contains("Lk7Qz2Wm9Rb4Xn6Tc1Hp"));
    }

    void cleanupTestCase() {
        m_engine->disconnectCamera(m_camera);
        m_peer.reset();
        m_device.reset();
    }

    // Runs before every test function and every data row, so the counts the tests wait for start
    // at zero each time.
    void init() { g_handler.clear(); }

    // In the first three rows a late frame holds back those after it: with 4, 5, 7, 6 the 7 waits
    // until 6 is there. In the last row 6 never comes, so 7 and 8 wait until key frame 10 arrives,
    // are dropped, and 9 is then too old. Number 0 cannot be marked as a key frame, since it has
    // no negative.
    void videoInSequence_data() {
        QTest::addColumn<QList<int>>("sent");  // sequence numbers; negative marks a key frame
        QTest::addColumn<QList<int>>("delivered");
        QTest::newRow("one overtaken") << QList<int>{-4, 5, 7, 6, 8} << QList<int>{4, 5, 6, 7, 8};
        QTest::newRow("two behind") << QList<int>{-4, 5, 8, 7, 6, 9} << QList<int>{4, 5, 6, 7, 8, 9};
        QTest::newRow("across the wrap") << QList<int>{-65533, 65534, 0, 65535, 1}
                                         << QList<int>{65533, 65534, 65535, 0, 1};
        QTest::newRow("stale and repeated") << QList<int>{-4, 5, 5, 3, 6} << QList<int>{4, 5, 6};
        QTest::newRow("key frame after a loss") << QList<int>{-4, 5, 7, 8, -10, 11, 9} << QList<int>{4, 5, 10, 11};
    }
    void videoInSequence() {
        QFETCH(QList<int>, sent);
        QFETCH(QList<int>, delivered);
        QCOMPARE(m_engine->startVideo(m_camera, 0, PB_VIDEO_QUALITY_HD), 0);
        Request start;
        QVERIFY(readRequest(&start));
        QCOMPARE(int(start.type), int(RAZ_CMD_START_LIVE));
        // The engine puts its session byte first in the start payload, and sendFrame copies it
        // into every frame.
        const uint8_t session = uint8_t(start.payload[0]);
        QCOMPARE(int(start.payload[1]), int(PB_VIDEO_QUALITY_HD));
        reply(RAZ_CMD_START_LIVE, start.number, 0);
        // One channel keeps the order the test gives.
        for (int seq : sent) {
            sendFrame(uint16_t(std::abs(seq)), seq < 0, session);
        }
        QTRY_COMPARE(g_handler.copy(g_handler.frames).size(), size_t(delivered.size()));
        // The count may be right before a wrongly delivered frame arrives. The extra wait gives
        // such a frame time to show up in the comparison.
        QTest::qWait(100);
        QList<int> got;
        for (uint16_t seq : g_handler.copy(g_handler.frames)) {
            got << seq;
        }
        QCOMPARE(got, delivered);
        m_engine->stopVideo(m_camera);
        Request stop;
        QVERIFY(readRequest(&stop));
        QCOMPARE(int(stop.type), 0x02FF);
        reply(0x02FF, stop.number, 0);
        // One reply for the start and one for the stop. Once both are in, no frame held back for a
        // gap may be left in the queue.
        QTRY_COMPARE(g_handler.copy(g_handler.replies).size(), size_t(2));
        QVERIFY(m_camera->videoFrameQueue.empty());
    }

    // "result" is the value in the reply's head, "code" what onCommandResponse gets and "error"
    // what onP2PError gets, where 0 means that no error is reported.
    void replyResults_data() {
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("error");
        QTest::newRow("success") << 0 << 0 << 0;
        QTest::newRow("authentication rejected") << 1 << -3030 << -3030;
        QTest::newRow("refused") << 2 << -3031 << -3031;
        QTest::newRow("refused, other") << 4 << -3031 << -3031;
        QTest::newRow("unknown value counts as success") << 9 << 0 << 0;
    }
    void replyResults() {
        QFETCH(int, result);
        QFETCH(int, code);
        QFETCH(int, error);
        const Request request = send(0x1311, QByteArray(8, '\0'));
        reply(0x1312, request.number, result);
        QTRY_COMPARE(g_handler.copy(g_handler.replies).size(), size_t(1));
        QCOMPARE(g_handler.copy(g_handler.replies).front().result, code);
        if (error != 0) {
            // Errors and states are compared without waiting, so the test relies on both being
            // reported before the response itself.
            QCOMPARE(g_handler.copy(g_handler.errors), std::vector<int>{error});
            QCOMPARE(g_handler.copy(g_handler.states), std::vector<int>{PB_CAMERA_STATE_START_VIDEO_FAILED});
        } else {
            QVERIFY(g_handler.copy(g_handler.errors).empty());
        }
        // A rejected request counts as answered too and must not stay pending.
        QVERIFY(m_camera->pendingCommands.empty());
    }

    void strayReplyKeepsPendingRequests() {
        const Request first = send(0x1300, QByteArray(4, '\0'));
        const Request second = send(0x0330, QByteArray(4, '\0'));
        QCOMPARE(m_camera->pendingCommands.size(), size_t(2));
        // No pending request has this number. The reply is still handed to the handler, which is
        // why three replies are expected, but it must not use up the pending 0x1300 request of the
        // same kind.
        reply(0x1301, uint16_t(first.number + 100), 0, "stray");
        reply(0x0331, second.number, 0, QByteArray(88, '\0'));
        reply(0x1301, first.number, 0, "2.0");
        QTRY_COMPARE(g_handler.copy(g_handler.replies).size(), size_t(3));
        QVERIFY(m_camera->pendingCommands.empty());
        // Numbering went on from where it was.
        QCOMPARE(int(m_camera->commandNumber), second.number + 1);
    }

    void requestsWithoutReplyNotKept() {
        // The value 3 is given in little-endian host order. The engine turns it round on sending,
        // so the camera end reads 00 00 00 03.
        const Request move = send(0x4012, QByteArray("\x03\0\0\0\0\0\0\0", 8));
        QCOMPARE(int(move.type), 0x4012);
        QCOMPARE(move.payload.left(4), QByteArray("\0\0\0\x03", 4));  // direction, big-endian
        const Request stop = send(0x4013);
        QCOMPARE(int(stop.type), 0x4013);
        // A request that expects no reply still uses up a number.
        QCOMPARE(int(stop.number), move.number + 1);
        QVERIFY(m_camera->pendingCommands.empty());
    }

    void shortAndLyingMessagesDropped() {
        // A command body shorter than its head, and one whose extension header runs past its end.
        QByteArray shortBody("\x02\x03\x00\x00\x00\x00\x00\x0a", 8);
        // The header announces 10 bytes and 10 follow, so the channel stays in step and only the
        // 40-byte command head is incomplete.
        shortBody += QByteArray(10, '\x13');
        writeRaw(0, shortBody);
        QByteArray lying(40, '\0');
        lying[0] = 0x13;
        lying[1] = 0x01;
        lying[4] = 0x01;  // extension header of 256 bytes
        // 0x32 is 50 bytes: the 40-byte head and 10 more, far fewer than the 256 the extension
        // header claims.
        writeRaw(0, QByteArray("\x02\x03\x00\x00\x00\x00\x00\x32", 8) + lying + QByteArray(10, 'x'));
        // Stream messages shorter than the frame information.
        writeRaw(1, QByteArray("\x02\x02\x00\x00\x00\x00\x00\x0c", 8) + QByteArray(12, 'a'));
        // 23 bytes is one short of the 24-byte frame information.
        writeRaw(3, QByteArray("\x02\x02\x00\x00\x00\x00\x00\x17", 8) + QByteArray(23, 'v'));
        // A record list without entries is not passed on; a notice without its status byte is -3100.
        reply(0x2348, 0xFFFF, 0);
        reply(RAZ_CMD_NOTICE, 0xFFFF, 0);
        // The channels still work afterwards.
        const Request request = send(0x1300, QByteArray(4, '\0'));
        reply(0x1301, request.number, 0, "2.0");
        // Channel 0 keeps its order, so once the version reply is in, everything sent before it
        // there has been handled. The two replies are the notice, delivered in spite of its error,
        // and the version.
        QTRY_COMPARE(g_handler.copy(g_handler.replies).size(), size_t(2));
        const auto replies = g_handler.copy(g_handler.replies);
        QCOMPARE(replies[0].type, uint32_t(RAZ_CMD_NOTICE));
        QCOMPARE(replies[1].payload, QByteArray("2.0"));
        QCOMPARE(g_handler.copy(g_handler.errors), std::vector<int>{-3100});
    }

    // Last: it ends the command channel's thread.
    void oversizeMessageEndsTheCommandChannel() {
        // 0x00019000 is 102400, exactly the receive buffer size of channel 0, so a message as
        // large as the buffer is already refused. The header alone is enough, as no body is sent.
        writeRaw(0, QByteArray("\x02\x03\x00\x00\x00\x01\x90\x00", 8));  // 102400 bytes announced
        QTRY_COMPARE(g_handler.copy(g_handler.errors), std::vector<int>{-3040});
    }
};

QTEST_GUILESS_MAIN(TestRazPeer)
#include "tst_razpeer.moc"
