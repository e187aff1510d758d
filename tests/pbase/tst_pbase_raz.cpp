// The whole engine over the simulated cameras: the application's calls on pbase::PBase go through the
// camera threads, the RAZ transport and the PPPP layer to lumadesk-sim-camera and back, and live H.264 and
// HEVC video comes out of the video pipeline as decoded pictures of the camera's size.
#include <QtTest>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "DecodedPicture.h"
#include "PBase.h"
#include "SimCameraProcess.h"

using namespace pbase;

namespace {

// Both names serve as the cameras' ids in the simulator's configuration and as the keys by which
// the tests pick their own records out of the shared lists.
const char kH264[] = "RAZ-000021-WHOLE";
const char kHevc[] = "RAZ-000022-WHOLE";
// Only the H.264 camera is configured with this password; the HEVC one has none.
const char kPassword[] = "whole-chain-9";

// Holds only the id and the measures of a decoded picture, so no frame needs to be kept after the
// callback.
struct Picture {
    std::string cameraID;
    int width;
    int height;
    int pictureSize;
};

// Callbacks append under the mutex while a test polls from its own thread. Tests therefore read
// through of() and picturesOf(), which return copies.
class Handler : public PBaseHandler {
public:
    std::mutex mutex;
    std::vector<std::pair<std::string, int>> states;
    std::vector<std::pair<std::string, int>> errors;
    std::vector<std::pair<std::string, int>> connectResults;
    std::vector<Picture> pictures;

    void onCameraState(const std::string& cameraID, int state) override {
        std::lock_guard<std::mutex> guard(mutex);
        states.push_back({cameraID, state});
    }
    void onPBError(const std::string& cameraID, int errorCode) override {
        std::lock_guard<std::mutex> guard(mutex);
        errors.push_back({cameraID, errorCode});
    }
    void onConnectResult(const std::string& cameraID, int result, bool) override {
        std::lock_guard<std::mutex> guard(mutex);
        connectResults.push_back({cameraID, result});
    }
    void onVideoFrameReadyForRender(PBMediaFrame* frame) override {
        std::lock_guard<std::mutex> guard(mutex);
        // The picture is packed here only to learn its size in bytes; the frame itself is neither
        // stored nor deleted.
        pictures.push_back({frame->cameraID, frame->width, frame->height, int(globalPackedPicture(*frame).size())});
    }
    void onVoiceEngineEvent(int) override {}
    void onResolutionLimited(const std::string&) override {}

    // The list must be one of this handler's own, since it is this handler's mutex that is locked.
    // The mutex is not recursive, so the caller must not hold it.
    std::vector<int> of(const std::vector<std::pair<std::string, int>>& list, const std::string& id) {
        std::lock_guard<std::mutex> guard(mutex);
        std::vector<int> values;
        for (const auto& entry : list) {
            if (entry.first == id) {
                values.push_back(entry.second);
            }
        }
        return values;
    }
    std::vector<Picture> picturesOf(const std::string& id) {
        std::lock_guard<std::mutex> guard(mutex);
        std::vector<Picture> result;
        for (const Picture& picture : pictures) {
            if (picture.cameraID == id) {
                result.push_back(picture);
            }
        }
        return result;
    }
};

// The lists are never cleared and run on through all tests. liveVideoDecoded expects no errors for
// its camera, so it must stay ahead of wrongPasswordReported, which leaves -3030 under the same
// id; Qt Test runs the slots in the order of their declaration.
Handler g_handler;

// Results of the request callbacks, which are plain functions.
std::mutex g_resultMutex;
std::vector<std::pair<std::string, std::string>> g_versions;
std::vector<std::pair<std::string, int>> g_startResults;

void onVersion(const std::string& cameraID, int, const char* data, int dataSize) {
    std::lock_guard<std::mutex> guard(g_resultMutex);
    // The text is copied by its length and needs no terminating zero. A null pointer is paired
    // with length 0 and gives an empty string.
    g_versions.push_back({cameraID, std::string(data, data ? size_t(dataSize) : 0)});
}

void onStart(const std::string& cameraID, int resultCode, const char*, int) {
    std::lock_guard<std::mutex> guard(g_resultMutex);
    g_startResults.push_back({cameraID, resultCode});
}

// The results of commands that await a reply, in order: those answered, those left unanswered.
std::vector<int> g_answeredResults;
// Kept apart from the answered results, so a second callback for the answered command would show
// up in that list and not be mistaken for the end of the other.
std::vector<int> g_unansweredResults;
void onAnswered(const std::string&, int resultCode, const char*, int) {
    std::lock_guard<std::mutex> guard(g_resultMutex);
    g_answeredResults.push_back(resultCode);
}
void onUnanswered(const std::string&, int resultCode, const char*, int) {
    std::lock_guard<std::mutex> guard(g_resultMutex);
    g_unansweredResults.push_back(resultCode);
}
// Takes the list by reference and copies it under the lock, so each poll of a QTRY macro sees a
// fresh and consistent state.
std::vector<int> resultsOf(const std::vector<int>& results) {
    std::lock_guard<std::mutex> guard(g_resultMutex);
    return results;
}

// Meant for the lists guarded by g_resultMutex, not for the handler's. T is deduced from both the
// list and the value, so a text has to be passed as std::string; a bare literal would not compile.
template <typename T>
bool has(const std::vector<std::pair<std::string, T>>& list, const std::string& id, const T& value) {
    std::lock_guard<std::mutex> guard(g_resultMutex);
    for (const auto& entry : list) {
        if (entry.first == id && entry.second == value) {
            return true;
        }
    }
    return false;
}

// Needs no lock because callers pass the copy that of() returns.
bool contains(const std::vector<int>& values, int value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

// The simulator and the engine are started once and shared by all tests, so each test registers
// and connects its camera itself and cleanup() undoes what it changed.
class TestPBaseRaz : public QObject {
    Q_OBJECT

    SimCameraProcess m_sim;
    PBase* m_engine = nullptr;

private slots:
    // Starts the simulator before the engine, with two cameras that differ in codec and password.
    // The three-argument arg() fills %1 to %3 in one pass.
    void initTestCase() {
        const QString started = m_sim.start(QStringLiteral(SIM_CAMERA), QStringLiteral(R"({"cameras": [
            {"did": "%1", "password": "%3", "codec": "h264", "width": 320, "height": 180, "fps": 30, "gop": 30},
            {"did": "%2", "codec": "hevc", "width": 320, "height": 180, "fps": 30, "gop": 30}
        ]})")
                                                                            .arg(kH264, kHevc, kPassword)
                                                                            .toUtf8());
        // start() returns an empty string on success and otherwise the text that the failure
        // message shows.
        QVERIFY2(started.isEmpty(), qPrintable(started));
        m_engine = PBase::getInstance(&g_handler);
        QVERIFY(m_engine);
        QCOMPARE(m_engine->initialize(), 0);
    }

    // A failed test leaves no session behind for the next, nor a silent camera or a short reply limit.
    void cleanup() {
        for (const char* did : {kH264, kHevc}) {
            m_sim.control(QStringLiteral("stall %1 0").arg(did));
            m_engine->disconnectCamera(did);
        }
        // unansweredCommandsEnd shortens the limit to 2000 ms, and it would stay so for later
        // tests.
        setCommandReplyLimitMs(15000);
    }

    void cleanupTestCase() { QVERIFY(m_sim.stop()); }

    void liveVideoDecoded_data() {
        QTest::addColumn<QString>("did");
        QTest::addColumn<QString>("password");
        QTest::newRow("H.264 camera with a password") << QString(kH264) << QString(kPassword);
        QTest::newRow("HEVC camera") << QString(kHevc) << QString();
    }
    void liveVideoDecoded() {
        QFETCH(QString, did);
        QFETCH(QString, password);
        const std::string id = did.toStdString();
        m_engine->registerCamera(id, PB_P2P_TYPE_RAZ, "admin", password.toStdString(), false, "", "");
        QCOMPARE(m_engine->connectCamera(id, false), 0);
        // The 0 from connectCamera only means that the request was accepted. The outcome arrives
        // later through the handler, so it is polled for.
        QTRY_VERIFY_WITH_TIMEOUT(!g_handler.of(g_handler.connectResults, id).empty(), 10000);
        QCOMPARE(g_handler.of(g_handler.connectResults, id).front(), int(PB_CONNECT_MODE_P2P));
        QTRY_VERIFY(contains(g_handler.of(g_handler.states, id), PB_CAMERA_STATE_READY));
        QVERIFY(m_engine->isCameraConnected(id));

        QCOMPARE(m_engine->getCameraVersion(id, &onVersion), 0);
        QTRY_VERIFY(has(g_versions, id, std::string("1.0.0-sim")));

        QCOMPARE(m_engine->startLiveVideo(id, PB_VIDEO_QUALITY_HD, &onStart), 0);
        QTRY_VERIFY(has(g_startResults, id, 0));
        // Thirty pictures are one second of video at the configured 30 frames per second; the 15
        // seconds allow for a slow start.
        QTRY_VERIFY_WITH_TIMEOUT(g_handler.picturesOf(id).size() >= 30, 15000);
        for (const Picture& picture : g_handler.picturesOf(id)) {
            QCOMPARE(picture.width, 320);
            QCOMPARE(picture.height, 180);
            // A 4:2:0 picture has a full luma plane and two quarter-size chroma planes: 57600 + 2
            // * 14400 = 86400 bytes.
            QCOMPARE(picture.pictureSize, 320 * 180 * 3 / 2);
        }

        QCOMPARE(m_engine->stopVideo(id), 0);
        // stopVideo returns before the camera has the command, so the simulator's record is polled
        // until the stop shows as the last command received.
        QTRY_COMPARE(m_sim.counter(did, "lastCommand"), 0x02FF);
        m_engine->disconnectCamera(id);
        QVERIFY(!m_engine->isCameraConnected(id));
        QVERIFY(g_handler.of(g_handler.errors, id).empty());
    }

    // Every kind of command that awaits a reply ends, once, when the camera never answers: its result
    // callback gets PB_ERROR_NO_REPLY at the reply limit, whether the camera went silent or its session
    // ended. A command answered before gets no second result: its limit, started before the unanswered
    // one's, has passed by the time that one ends. The limit leaves the answered command's reply time to
    // come on a busy machine (a reply after it would be reported after a PB_ERROR_NO_REPLY).
    void unansweredCommandsEnd_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("fault");  // "stall": the camera stops answering; "drop": its sessions end
        QTest::newRow("firmware version") << "version" << "stall";
        QTest::newRow("camera information") << "info" << "stall";
        QTest::newRow("SD-card list") << "records" << "stall";
        QTest::newRow("picture quality") << "quality" << "stall";
        QTest::newRow("device setting") << "setting" << "stall";
        QTest::newRow("firmware version, session gone") << "version" << "drop";
    }
    void unansweredCommandsEnd() {
        QFETCH(QString, command);
        QFETCH(QString, fault);
        const std::string id = kH264;
        m_engine->registerCamera(id, PB_P2P_TYPE_RAZ, "admin", kPassword, false, "", "");
        QCOMPARE(m_engine->connectCamera(id, false), 0);
        QTRY_VERIFY_WITH_TIMEOUT(m_engine->isCameraConnected(id), 10000);
        // Shortened only once the session is up, so connecting still runs under the longer limit.
        setCommandReplyLimitMs(2000);
        {
            // The lists are shared by all rows and must start empty. The inner block frees the
            // mutex before the next command, whose callback and the polling both need it.
            std::lock_guard<std::mutex> guard(g_resultMutex);
            g_answeredResults.clear();
            g_unansweredResults.clear();
        }
        QCOMPARE(m_engine->getCameraVersion(id, &onAnswered), 0);
        QTRY_COMPARE(resultsOf(g_answeredResults), std::vector<int>{0});

        // Only the stall takes a value, giving "stall <id> 1"; the drop is sent with the id alone.
        QVERIFY(
            m_sim.control(QStringLiteral("%1 %2%3").arg(fault, kH264, fault == "stall" ? " 1" : "")).startsWith("ok"));
        int sent = -1;
        if (command == "version") {
            sent = m_engine->getCameraVersion(id, &onUnanswered);
        } else if (command == "info") {
            sent = m_engine->getCameraInfo(id, &onUnanswered);
        } else if (command == "records") {
            sent = m_engine->getVideoRecordList(id, &onUnanswered);
        } else if (command == "quality") {
            sent = m_engine->setVideoResolution(id, PB_VIDEO_QUALITY_SD, &onUnanswered);
        } else {
            sent = m_engine->deviceCommand1309(id, &onUnanswered);
        }
        // Sending must succeed even with the camera silent or its session gone; the failure may
        // reach the caller only through the callback.
        QCOMPARE(sent, 0);
        // Ten seconds are well beyond the 2000 ms limit, so a slow machine does not fail the test.
        QTRY_COMPARE_WITH_TIMEOUT(resultsOf(g_unansweredResults).size(), size_t(1), 10000);
        QCOMPARE(resultsOf(g_unansweredResults).front(), int(PB_ERROR_NO_REPLY));
        // Checked last on purpose: by now the answered command's limit has passed as well, and its
        // list must still hold the single 0.
        QCOMPARE(resultsOf(g_answeredResults), std::vector<int>{0});
    }

    // The connect call itself is accepted, and the refusal comes later as error -3030 together
    // with a failed state. The camera must be disconnected beforehand, which cleanup() sees to, so
    // that the new password is really used for a login.
    void wrongPasswordReported() {
        const std::string id = kH264;
        m_engine->registerCamera(id, PB_P2P_TYPE_RAZ, "admin", "wrong-one", false, "", "");
        QCOMPARE(m_engine->connectCamera(id, false), 0);
        QTRY_VERIFY_WITH_TIMEOUT(contains(g_handler.of(g_handler.errors, id), -3030), 10000);
        QTRY_VERIFY(contains(g_handler.of(g_handler.states, id), PB_CAMERA_STATE_START_VIDEO_FAILED));
    }
};

// No window is needed: pictures are measured in the callback and never shown.
QTEST_GUILESS_MAIN(TestPBaseRaz)
#include "tst_pbase_raz.moc"
