// The P2P engine base against a scripted transport: connect limit and retry, the session count, stream
// flags and their commands, the session filter on frames and the media decryption.

#include <QTest>

#include <openssl/evp.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "PBAuth.h"
#include "ScriptedP2PEngine.h"

using namespace pbase;

namespace {

// Records what the base reports upward.
class RecordingHandler : public P2PEngineHandler {
public:
    // A connect that succeeds reports the connect mode in result, such as PB_CONNECT_MODE_P2P, and
    // one that fails reports its error code there. doConnect is false when the camera was already
    // alive and no connect was made.
    struct ConnectResult {
        std::string cameraID;
        int result;
        bool doConnect;
    };
    // count is how many sessions the base wants closed. post is false when the request comes
    // before a retry that needs the room at once, and true when no attempt follows it.
    struct TooMany {
        std::string cameraID;
        unsigned count;
        bool post;
    };

    void onCameraState(PBCamera* camera, int state) override {
        std::lock_guard<std::mutex> guard(mutex);
        states.push_back({camera->cameraID, state});
    }
    void onP2PError(PBCamera*, int errorCode) override {
        std::lock_guard<std::mutex> guard(mutex);
        errors.push_back(errorCode);
    }
    void onCommandResponse(PBCamera*, P2PCommand*, int) override {}
    void onConnectResult(PBCamera* camera, int result, bool doConnect) override {
        std::lock_guard<std::mutex> guard(mutex);
        connectResults.push_back({camera->cameraID, result, doConnect});
    }
    // The handler takes ownership of the raw frame pointer, so a frame lives until the fixture
    // goes and the tests can still read its data after the receive call returns.
    void onRecvVideoFrame(PBCamera*, PBMediaFrame* frame) override {
        std::lock_guard<std::mutex> guard(mutex);
        videoFrames.emplace_back(frame);
    }
    // Ownership passes to the handler as with video frames.
    int onRecvAudioFrame(PBCamera*, PBAudioFrame* frame) override {
        std::lock_guard<std::mutex> guard(mutex);
        audioFrames.emplace_back(frame);
        return 0;
    }
    void onSessionTooMany(PBCamera* camera, unsigned count, bool post) override {
        std::lock_guard<std::mutex> guard(mutex);
        tooMany.push_back({camera->cameraID, count, post});
    }
    // Plays the part of the resolution limit: with limitTo set to SD, a request for HD is answered
    // with SD. Each quality asked for is kept, so a test can also prove that nobody was asked.
    int checkResolutionLimit(PBCamera*, int quality) override {
        std::lock_guard<std::mutex> guard(mutex);
        askedQualities.push_back(quality);
        return limitTo >= 0 ? limitTo : quality;
    }

    // Guards the records while a callback appends. The tests read the vectors without it, which
    // relies on the scripted engine calling back on the test's own thread before the tested call
    // returns.
    std::mutex mutex;
    std::vector<std::pair<std::string, int>> states;
    std::vector<int> errors;
    std::vector<ConnectResult> connectResults;
    std::vector<std::unique_ptr<PBMediaFrame>> videoFrames;
    std::vector<std::unique_ptr<PBAudioFrame>> audioFrames;
    std::vector<TooMany> tooMany;
    std::vector<int> askedQualities;
    // A negative value means no limit, and the quality asked for is returned unchanged.
    int limitTo = -1;
};

// An engine with its handler, and cameras that belong to the test.
struct Fixture {
    // The constructor body runs after all members exist, so the handler's address is ready to hand
    // over. Destruction goes in reverse order of declaration: cameras, handler, then engine, so
    // the engine's destructor must not reach for either of the others.
    Fixture() { engine.installHandler(&handler); }
    // The returned pointer stays valid while more cameras are added: a growing vector moves the
    // unique_ptr objects, not the cameras they own. connectLimit depends on this with its 31
    // cameras.
    PBCamera* camera(const std::string& id, const std::string& password = std::string()) {
        cameras.emplace_back(new PBCamera(id, 7));
        cameras.back()->setPassword(password);
        return cameras.back().get();
    }
    ScriptedP2PEngine engine;
    RecordingHandler handler;
    std::vector<std::unique_ptr<PBCamera>> cameras;
};

// Builds the header of one received frame. Bit 0 of flags marks an I-frame, and sessionCount is
// what the engine compares with the camera's current and next session. Tests that send several
// frames pass rising sequence numbers.
PBFrameInfo videoInfo(uint8_t sessionCount, bool iFrame, uint16_t seq = 1) {
    PBFrameInfo info;
    info.codec_id = PB_CODEC_H264;
    info.flags = iFrame ? 1 : 0;
    info.sessionCount = sessionCount;
    info.seqNumber = seq;
    return info;
}

// AES-128-ECB encryption of whole blocks, made independently of the engine's decryption.
QByteArray aesEncrypt(const QByteArray& plain, const std::array<unsigned char, 16>& key) {
    // One block more than the input leaves EVP_EncryptUpdate room to spare; the surplus is cut off
    // by the resize to the written length.
    QByteArray out(plain.size() + 16, '\0');
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    int written = 0;
    EVP_EncryptInit_ex(context, EVP_aes_128_ecb(), nullptr, key.data(), nullptr);
    // Without padding the output is exactly as long as the input, so 32 bytes give 32. No final
    // call follows, so the input must be a multiple of 16 bytes; a partial last block would be
    // missing from the result.
    EVP_CIPHER_CTX_set_padding(context, 0);
    EVP_EncryptUpdate(context, reinterpret_cast<unsigned char*>(out.data()), &written,
                      reinterpret_cast<const unsigned char*>(plain.constData()), plain.size());
    EVP_CIPHER_CTX_free(context);
    out.resize(written);
    return out;
}

// Reads four bytes in the host's byte order. memcpy avoids an unaligned access at any offset, but
// the caller must make sure that offset + 4 lies within the payload.
uint32_t word(const QByteArray& payload, int offset) {
    uint32_t value = 0;
    std::memcpy(&value, payload.constData() + offset, 4);
    return value;
}

}  // namespace

// Each test builds its own Fixture, so scripted results, recorded calls and session counts do not
// carry over from one to the next. Only the keys set in initTestCase are shared.
class TestP2PEngine : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before the first test, so the keys are in place before any digest or media
    // key is made. The second string is the suffix of the media key: changing it means changing
    // the "Q" in iFrameDecryption and the "pwQ" in audioDecryptionOfWholeBlocks too.
    void initTestCase() { setEngineKeys({"test-digest-text", "Q", "default-key"}); }

    // The state is set by hand, so the engine takes the camera for connected although the
    // transport was never called. It then answers with the stored connect mode, here relay, and
    // doConnect false.
    void connectWhileAliveReportsWithoutConnecting() {
        Fixture f;
        PBCamera* camera = f.camera("alive");
        camera->state = PB_CAMERA_STATE_READY;
        camera->connectMode = PB_CONNECT_MODE_RELAY;
        QCOMPARE(f.engine.connectCamera(camera, false), 0);
        QVERIFY(f.engine.calls("connect").isEmpty());
        QCOMPARE(int(f.handler.connectResults.size()), 1);
        QCOMPARE(f.handler.connectResults[0].result, int(PB_CONNECT_MODE_RELAY));
        QCOMPARE(f.handler.connectResults[0].doConnect, false);
    }

    void connectMakesNonceAndDigestAndSessionPassword() {
        Fixture f;
        PBCamera* camera = f.camera("auth", "secret1");
        QCOMPARE(f.engine.connectCamera(camera, false), 0);
        QCOMPARE(int(camera->getAuthNonce().size()), 15);
        // The digest is worked out again from the nonce the camera now holds, so the check does
        // not depend on the nonce's value, only on both belonging to the same connect.
        QCOMPARE(camera->getAuthDigest(), makeAuthDigest(camera->getAuthNonce(), "secret1"));
        QCOMPARE(camera->getSessionPassword(), std::string("secret1"));
        QCOMPARE(f.engine.openSessionCount(), 1u);
        // The return value and the report differ on success: connectCamera returns 0, while the
        // handler gets the connect mode.
        QCOMPARE(f.handler.connectResults.back().result, int(PB_CONNECT_MODE_P2P));
        QCOMPARE(f.handler.connectResults.back().doConnect, true);
    }

    // The transport's own code, -5, does not come through: the caller and the handler both get
    // PB_ERROR_ENGINE_NOT_INITIALIZED, and the connect is never tried.
    void engineThatCannotStart() {
        Fixture f;
        f.engine.startEngineResult = -5;
        PBCamera* camera = f.camera("noinit");
        QCOMPARE(f.engine.connectCamera(camera, false), int(PB_ERROR_ENGINE_NOT_INITIALIZED));
        QVERIFY(f.engine.calls("connect").isEmpty());
        QCOMPARE(f.handler.connectResults.back().result, int(PB_ERROR_ENGINE_NOT_INITIALIZED));
    }

    void connectLimit() {
        Fixture f;
        // Thirty sessions are the most that ordinary connects may open, and reaching that number
        // exactly raises no request to close any.
        for (int i = 0; i < 30; ++i) {
            QCOMPARE(f.engine.connectCamera(f.camera("c" + std::to_string(i)), false), 0);
        }
        QCOMPARE(f.engine.openSessionCount(), 30u);
        QVERIFY(f.handler.tooMany.empty());

        PBCamera* extra = f.camera("extra");
        // The refusal comes before the transport is called, so the recorded connects stay at 30,
        // yet the handler still gets a result for the refused camera.
        QCOMPARE(f.engine.connectCamera(extra, false), int(PB_ERROR_TOO_MANY_CONNECTS));
        QCOMPARE(f.handler.connectResults.back().result, int(PB_ERROR_TOO_MANY_CONNECTS));
        QCOMPARE(f.engine.calls("connect").size(), 30);

        // A reconnect for video is not limited; the 31st session asks for one idle session to close.
        QCOMPARE(f.engine.connectCamera(extra, true), 0);
        QCOMPARE(f.engine.openSessionCount(), 31u);
        QCOMPARE(int(f.handler.tooMany.size()), 1);
        // The request names the excess over the limit: 31 open sessions less 30 allowed gives 1.
        // Nothing waits for the room, so post is true.
        QCOMPARE(f.handler.tooMany[0].count, 1u);
        QCOMPARE(f.handler.tooMany[0].post, true);
    }

    // code is what the transport returns on the first attempt. secondFails tells whether the retry
    // meets the same code or succeeds.
    void oneRetryOnFullSessionTable_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("secondFails");
        QTest::newRow("PPPP, then success") << int(PB_PPPP_ERROR_MAX_SESSION) << false;
        QTest::newRow("IOTC, then success") << int(PB_IOTC_ERROR_MAX_SESSION) << false;
        QTest::newRow("PPPP twice") << int(PB_PPPP_ERROR_MAX_SESSION) << true;
        QTest::newRow("IOTC twice") << int(PB_IOTC_ERROR_MAX_SESSION) << true;
    }
    void oneRetryOnFullSessionTable() {
        QFETCH(int, code);
        QFETCH(bool, secondFails);
        Fixture f;
        // The results are used up in order, one for each attempt. The last 0 would let a third
        // attempt succeed, so getting the code back in the failing rows shows that the base gives
        // up after two.
        f.engine.connectResults = {code, secondFails ? code : 0, 0};
        PBCamera* camera = f.camera("full");
        const int result = f.engine.connectCamera(camera, false);
        QCOMPARE(f.engine.calls("connect").size(), 2);
        // Before the retry the base asks for three sessions to be closed and does not post the
        // request, since the second attempt needs the free places.
        QCOMPARE(f.handler.tooMany[0].count, 3u);
        QCOMPARE(f.handler.tooMany[0].post, false);
        if (secondFails) {
            QCOMPARE(result, code);
            QCOMPARE(int(f.handler.tooMany.size()), 2);
            // The second failure asks again, now posted because no further attempt follows. The
            // session of the failed connect is no longer counted.
            QCOMPARE(f.handler.tooMany[1].count, 3u);
            QCOMPARE(f.handler.tooMany[1].post, true);
            QCOMPARE(f.engine.openSessionCount(), 0u);
        } else {
            QCOMPARE(result, 0);
            QCOMPARE(int(f.handler.tooMany.size()), 1);
            QCOMPARE(f.engine.openSessionCount(), 1u);
        }
        // Two attempts still make one report, which carries the final outcome and not the first
        // failure.
        QCOMPARE(int(f.handler.connectResults.size()), 1);
        QCOMPARE(f.handler.connectResults[0].result, secondFails ? code : int(PB_CONNECT_MODE_P2P));
    }

    // A transport that closes a half-opened session and the base's failure path both end the count of the
    // same session: it must drop once.
    void sessionCountedOnce() {
        // First one good session is opened, then a connect that fails with -20. The count must
        // come back to 1: a double drop for the failing camera would eat the session of the first
        // and give 0.
        Fixture f;
        PBCamera* first = f.camera("first");
        QCOMPARE(f.engine.connectCamera(first, false), 0);
        f.engine.connectResults = {-20};
        PBCamera* failing = f.camera("failing");
        QCOMPARE(f.engine.connectCamera(failing, false), -20);
        QCOMPARE(f.engine.openSessionCount(), 1u);
        QCOMPARE(f.engine.disconnectCamera(first), 0);
        QCOMPARE(f.engine.openSessionCount(), 0u);
        // Disconnecting a camera that is already disconnected succeeds and leaves the count alone.
        // The count is compared as unsigned, where a drop below zero would wrap to a huge number.
        QCOMPARE(f.engine.disconnectCamera(first), 0);
        QCOMPARE(f.engine.openSessionCount(), 0u);
    }

    // Takes one camera through a live start, a repeated start, playback, live again and a failed
    // start. The steps build on each other: the quality stored by the first is what the later
    // PB_VIDEO_QUALITY_KEEP starts rely on.
    void startVideoFlagsAndStates() {
        Fixture f;
        PBCamera* camera = f.camera("video");
        f.handler.limitTo = PB_VIDEO_QUALITY_SD;
        // Not connected: the start connects first, without the limit.
        QCOMPARE(f.engine.startVideo(camera, 0, PB_VIDEO_QUALITY_HD), 0);
        QCOMPARE(f.engine.calls("connect").size(), 1);
        QCOMPARE(camera->videoQuality.load(), int(PB_VIDEO_QUALITY_SD));
        // The wait flag is set together with the video flag and stays until a frame of the current
        // session arrives; until then audio is held back.
        QCOMPARE(int(camera->streamFlags), PB_STREAM_FLAG_WAIT_FRAME | PB_STREAM_FLAG_VIDEO);
        QCOMPARE(camera->state.load(), int(PB_CAMERA_STATE_VIDEO_STARTED));
        QCOMPARE(f.handler.states.back().second, int(PB_CAMERA_STATE_VIDEO_STARTED));

        // Quality 8 keeps the stored quality and asks nobody.
        f.handler.askedQualities.clear();
        QCOMPARE(f.engine.startVideo(camera, 0, PB_VIDEO_QUALITY_KEEP), 0);
        QVERIFY(f.handler.askedQualities.empty());
        QCOMPARE(camera->videoQuality.load(), int(PB_VIDEO_QUALITY_SD));

        // A playback start marks playback; a live start afterwards stops it first.
        QCOMPARE(f.engine.startVideo(camera, 1700000000, PB_VIDEO_QUALITY_KEEP), 0);
        // The non-zero second argument is what makes the start a playback; 0 asks for live video.
        QVERIFY(camera->streamFlags & PB_STREAM_FLAG_PLAYBACK);
        f.engine.clear();
        QCOMPARE(f.engine.startVideo(camera, 0, PB_VIDEO_QUALITY_KEEP), 0);
        // Clearing the record just before leaves only what the live start itself sent. This camera
        // has no password, so the plain playback command is used and not the AUTH variant.
        QCOMPARE(f.engine.commandTypes("video"), QList<uint32_t>{PB_CMD_PLAYBACK_CONTROL});
        QCOMPARE(word(f.engine.calls("command")[0].payload, 4), 1u);
        QCOMPARE(f.engine.calls("command")[0].payload.size(), 24);
        QVERIFY(!(camera->streamFlags & PB_STREAM_FLAG_PLAYBACK));

        // A failed start leaves the camera connected in state 85 without the video flag.
        f.engine.startVideoResults = {-7};
        QCOMPARE(f.engine.startVideo(camera, 0, PB_VIDEO_QUALITY_KEEP), -7);
        QVERIFY(!(camera->streamFlags & PB_STREAM_FLAG_VIDEO));
        QCOMPARE(camera->state.load(), int(PB_CAMERA_STATE_START_VIDEO_FAILED));
    }

    // With a password the same stop goes out as PB_CMD_PLAYBACK_CONTROL_AUTH. The playback control
    // must come before the stop of the video.
    void stopPlaybackCommandOfACameraWithPassword() {
        Fixture f;
        PBCamera* camera = f.camera("pbpass", "pw");
        QCOMPARE(f.engine.startVideo(camera, 1700000000, PB_VIDEO_QUALITY_KEEP), 0);
        f.engine.clear();
        QCOMPARE(f.engine.stopVideo(camera), 0);
        // The parentheses around the list are needed: the preprocessor does not treat braces as
        // grouping, so the comma between the two commands would otherwise split the macro's
        // arguments.
        QCOMPARE(f.engine.commandTypes("pbpass"), (QList<uint32_t>{PB_CMD_PLAYBACK_CONTROL_AUTH, PB_CMD_STOP_VIDEO}));
    }

    // Stopping video ends every stream of the camera for the client: the sound that still arrives no longer
    // reaches the handler, and no stop of sound or talk is sent afterwards.
    void stopVideoClearsEveryFlag() {
        Fixture f;
        PBCamera* camera = f.camera("stopall");
        const char bytes[] = "frame";
        QCOMPARE(f.engine.startVideo(camera, 0, PB_VIDEO_QUALITY_AUTO), 0);
        QCOMPARE(f.engine.startAudio(camera), 0);
        QCOMPARE(f.engine.startTalk(camera), 0);
        // The video frame has to come before the audio one. It ends the wait for the session's
        // video, without which the sound would be dropped and the count of 1 below would fail.
        f.engine.onRecvVideoData(camera, bytes, 5, videoInfo(camera->curSessionCount, true));
        f.engine.onRecvAudioData(camera, bytes, 5, PBFrameInfo());
        QCOMPARE(int(f.handler.videoFrames.size()), 1);
        QCOMPARE(int(f.handler.audioFrames.size()), 1);
        f.engine.clear();

        QCOMPARE(f.engine.stopVideo(camera), 0);
        // The one stop command stands for all three streams; audio and talk get none of their own,
        // although both were running.
        QCOMPARE(f.engine.commandTypes("stopall"), QList<uint32_t>{PB_CMD_STOP_VIDEO});
        QCOMPARE(int(camera->streamFlags), 0);
        QCOMPARE(camera->state.load(), int(PB_CAMERA_STATE_READY));
        f.engine.onRecvAudioData(camera, bytes, 5, PBFrameInfo());
        // The sequence number is a new one, so a repeated frame cannot be the reason for the drop.
        f.engine.onRecvVideoData(camera, bytes, 5, videoInfo(camera->curSessionCount, false, 2));
        QCOMPARE(int(f.handler.audioFrames.size()), 1);
        QCOMPARE(int(f.handler.videoFrames.size()), 1);

        // The flags are already clear, so both stops return 0 without a command. The disconnect
        // also finds nothing left to stop and only closes the session.
        QCOMPARE(f.engine.stopAudio(camera), 0);
        QCOMPARE(f.engine.stopTalk(camera), 0);
        QCOMPARE(f.engine.disconnectCamera(camera), 0);
        QCOMPARE(f.engine.commandTypes("stopall"), QList<uint32_t>{PB_CMD_STOP_VIDEO});
        QCOMPARE(f.engine.calls("disconnect", "stopall").size(), 1);
    }

    void streamCommands() {
        Fixture f;
        PBCamera* camera = f.camera("streams");
        // The talk channel travels as the whole payload of the start command: four bytes holding
        // 3.
        camera->talkChannel = 3;
        // Without a session nothing is sent and nothing is marked.
        QCOMPARE(f.engine.startAudio(camera), int(PB_ERROR_SESSION_NOT_ALIVE));
        QCOMPARE(int(camera->streamFlags), 0);
        QCOMPARE(f.engine.connectCamera(camera, false), 0);
        QCOMPARE(f.engine.startTalk(camera), 0);
        const auto talk = f.engine.calls("command", "streams");
        QCOMPARE(talk.size(), 1);
        QCOMPARE(talk[0].type, uint32_t(PB_CMD_START_TALK));
        QCOMPARE(talk[0].payload.size(), 4);
        QCOMPARE(word(talk[0].payload, 0), 3u);
        // A failed send leaves the flag clear.
        f.engine.commandResult = -9;
        // The transport's negative code is returned as it is. Because the flag stays clear, the
        // later stopAudio finds nothing to stop.
        QCOMPARE(f.engine.startAudio(camera), -9);
        QVERIFY(!(camera->streamFlags & PB_STREAM_FLAG_AUDIO));
        // A stop of what is not running sends nothing.
        f.engine.clear();
        QCOMPARE(f.engine.stopAudio(camera), 0);
        QVERIFY(f.engine.calls("command").isEmpty());
    }

    // A missing camera and a missing command give the same error, and both are checked before the
    // session is. After that, a camera without a session is refused until connectCamera has run.
    void sendP2PCommandResults() {
        Fixture f;
        PBCamera* camera = f.camera("send");
        // One command serves all the sends, the failing ones included, so a send must leave the
        // caller's hold on it untouched. The test gives up that hold with release() at the end.
        auto* command = new P2PCommand(0x1300, 4);
        QCOMPARE(f.engine.sendP2PCommand(nullptr, command), int(PB_ERROR_EMPTY_CAMERA_ID));
        QCOMPARE(f.engine.sendP2PCommand(camera, nullptr), int(PB_ERROR_EMPTY_CAMERA_ID));
        QCOMPARE(f.engine.sendP2PCommand(camera, command), int(PB_ERROR_SESSION_NOT_ALIVE));
        QCOMPARE(f.engine.connectCamera(camera, false), 0);
        f.engine.commandResult = 12;
        // A transport result that is not negative, here 12, is reduced to 0, so callers can test
        // for plain success. Negative results pass through.
        QCOMPARE(f.engine.sendP2PCommand(camera, command), 0);
        f.engine.commandResult = -14;
        QCOMPARE(f.engine.sendP2PCommand(camera, command), -14);
        command->release();
    }

    void framesFollowTheVideoSession() {
        Fixture f;
        PBCamera* camera = f.camera("session");
        const char bytes[] = "frame";
        // Video not started: dropped.
        f.engine.onRecvVideoData(camera, bytes, 5, videoInfo(0, true));
        QVERIFY(f.handler.videoFrames.empty());

        QCOMPARE(f.engine.connectCamera(camera, false), 0);
        // Set after the connect and before the start, because the start makes the next session the
        // current one: 4 moves into curSessionCount.
        camera->nextSessionCount = 4;
        QCOMPARE(f.engine.startVideo(camera, 0, PB_VIDEO_QUALITY_KEEP), 0);
        QCOMPARE(int(camera->curSessionCount), 4);
        f.handler.states.clear();

        // The session the start asked for becomes current; the first frame is reported once as 99.
        f.engine.onRecvVideoData(camera, bytes, 5, videoInfo(4, true, 1));
        QCOMPARE(int(f.handler.videoFrames.size()), 1);
        // The first frame of session 4 moves the expected next session on from 4 to 5. This is
        // what lets the engine accept session 5 later without a new start.
        QCOMPARE(int(camera->nextSessionCount), 5);
        QCOMPARE(camera->state.load(), int(PB_CAMERA_STATE_FIRST_FRAME));
        f.engine.onRecvVideoData(camera, bytes, 5, videoInfo(4, false, 2));
        QCOMPARE(int(f.handler.videoFrames.size()), 2);
        // The second frame brings no further state, so the first-frame state is reported once for
        // the session and not for each frame.
        QCOMPARE(int(f.handler.states.size()), 1);
        QCOMPARE(f.handler.states[0].second, int(PB_CAMERA_STATE_FIRST_FRAME));

        // Audio flows while video of the current session flows.
        QCOMPARE(f.engine.startAudio(camera), 0);
        f.engine.onRecvAudioData(camera, bytes, 5, PBFrameInfo());
        QCOMPARE(int(f.handler.audioFrames.size()), 1);

        // The camera moves to session 5 (one ahead, the next one): frames of 4 are now superseded, and
        // they hold the audio back until a frame of session 5 arrives.
        f.engine.onRecvVideoData(camera, bytes, 5, videoInfo(5, true, 3));
        // The frame's 5 differs from the current 4 but equals the next session, so the engine
        // switches over and delivers the frame.
        QCOMPARE(int(camera->curSessionCount), 5);
        QCOMPARE(int(f.handler.videoFrames.size()), 3);
        f.engine.onRecvVideoData(camera, bytes, 5, videoInfo(4, false, 4));
        QCOMPARE(int(f.handler.videoFrames.size()), 3);
        // A late frame of session 4 is dropped and also sets the wait flag again, so the audio
        // after it is dropped too. The next frame of session 5 clears the flag, and sound resumes.
        QVERIFY(camera->streamFlags & PB_STREAM_FLAG_WAIT_FRAME);
        f.engine.onRecvAudioData(camera, bytes, 5, PBFrameInfo());
        QCOMPARE(int(f.handler.audioFrames.size()), 1);
        f.engine.onRecvVideoData(camera, bytes, 5, videoInfo(5, false, 5));
        QCOMPARE(int(f.handler.videoFrames.size()), 4);
        f.engine.onRecvAudioData(camera, bytes, 5, PBFrameInfo());
        QCOMPARE(int(f.handler.audioFrames.size()), 2);

        // Audio stops with its flag.
        QCOMPARE(f.engine.stopAudio(camera), 0);
        f.engine.onRecvAudioData(camera, bytes, 5, PBFrameInfo());
        QCOMPARE(int(f.handler.audioFrames.size()), 2);
    }

    // The encrypted part of a frame is the 32 bytes from offset 4, so 4 + 32 = 36 bytes is the
    // smallest size that is decrypted. The 35-byte row sits just below that edge, and the last two
    // rows show that a P-frame or a missing password leaves the bytes as sent.
    void iFrameDecryption_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("iFrame");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("decrypted");
        QTest::newRow("I-frame of 36 bytes") << "pass1234" << true << 36 << true;
        QTest::newRow("I-frame of 200 bytes") << "a-password-of-20ch" << true << 200 << true;
        QTest::newRow("I-frame of 35 bytes") << "pass1234" << true << 35 << false;
        QTest::newRow("P-frame") << "pass1234" << false << 200 << false;
        QTest::newRow("camera without password") << "" << true << 200 << false;
    }
    void iFrameDecryption() {
        QFETCH(QString, password);
        QFETCH(bool, iFrame);
        QFETCH(int, size);
        QFETCH(bool, decrypted);
        Fixture f;
        PBCamera* camera = f.camera("crypt", password.toStdString());
        QCOMPARE(f.engine.startVideo(camera, 0, PB_VIDEO_QUALITY_KEEP), 0);

        QByteArray plain(size, '\0');
        for (int i = 0; i < size; ++i) {
            // The bytes vary with their position, running 1, 8, 15 and so on, so decryption at a
            // wrong offset or with swapped blocks cannot pass unnoticed.
            plain[i] = char(i * 7 + 1);
        }
        // The media key: session password, the configured suffix, zero filled to 16 bytes.
        std::array<unsigned char, 16> key{};
        const std::string material = password.toStdString() + "Q";
        // "pass1234" gives the nine bytes "pass1234Q" and seven zeros. The 18-character password
        // already fills the key, so only its first 16 characters count and the suffix falls away.
        std::memcpy(key.data(), material.data(), std::min<size_t>(16, material.size()));
        QByteArray sent = plain;
        if (size >= 36) {
            // Bytes 4 to 35 are replaced by ciphertext of the same length; the first four and
            // everything from offset 36 stay clear.
            sent.replace(4, 32, aesEncrypt(plain.mid(4, 32), key));
        }
        f.engine.onRecvVideoData(camera, sent.constData(), sent.size(), videoInfo(0, iFrame));
        QCOMPARE(int(f.handler.videoFrames.size()), 1);
        const QByteArray received(f.handler.videoFrames[0]->data, f.handler.videoFrames[0]->dataSize);
        // Where no decryption is expected, the frame is still delivered, with exactly the bytes
        // that came in.
        QCOMPARE(received, decrypted ? plain : sent);
    }

    void audioDecryptionOfWholeBlocks() {
        Fixture f;
        PBCamera* camera = f.camera("audiocrypt", "pw");
        // Besides the password, the camera must be marked as sending encrypted audio.
        camera->encryptedAudio = true;
        QCOMPARE(f.engine.startVideo(camera, 0, PB_VIDEO_QUALITY_KEEP), 0);
        QCOMPARE(f.engine.startAudio(camera), 0);
        f.engine.onRecvVideoData(camera, "v", 1, videoInfo(0, false));  // ends the wait for the session's video

        std::array<unsigned char, 16> key{};
        std::memcpy(key.data(), "pwQ", 3);
        // The 36 bytes are two whole blocks and four bytes over. Unlike in video, encryption
        // starts at the first byte and covers all whole blocks, while the remainder "tail" travels
        // clear.
        const QByteArray plain = QByteArray(32, 'a') + "tail";
        const QByteArray sent = aesEncrypt(plain.left(32), key) + "tail";
        f.engine.onRecvAudioData(camera, sent.constData(), sent.size(), PBFrameInfo());
        QCOMPARE(int(f.handler.audioFrames.size()), 1);
        QCOMPARE(QByteArray(f.handler.audioFrames[0]->data, f.handler.audioFrames[0]->dataSize), plain);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestP2PEngine)
#include "tst_p2pengine.moc"
