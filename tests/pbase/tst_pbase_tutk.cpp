// The whole engine over simulated TUTK cameras: the application's calls on pbase::PBase go through the
// camera threads, the TUTK transport and the IOTC/AV layer to lumadesk-sim-camera and back; live video
// comes out of the video pipeline as decoded pictures, a wrong password reaches the application as its
// error and state, and a full session table closes an idle session before the one retry.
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

// The simulator is configured with a password for this camera and with none for kOpen. The tests
// choose between the two by that difference, so the configuration in initTestCase has to keep it.
const char kSecured[] = "TKWHOLE0000000000021";
const char kOpen[] = "TKWHOLE0000000000022";
const char kPassword[] = "whole-tutk-7";

// What remains of a rendered frame once its callback has returned: copies of the numbers and no
// pixels, so a test can look at it long after the engine has reused or dropped the frame.
struct Picture {
    std::string cameraID;
    int width;
    int height;
    // Bytes of the packed picture. For 320x180 in 4:2:0 that is 57600 luma bytes plus half as many
    // chroma bytes, 86400 in total.
    int pictureSize;
};

// Engine threads append to the lists while the test thread polls them. The tests name the lists
// directly but only hand them by reference to of(), so each read happens under the mutex and works
// on a copy.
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
        pictures.push_back({frame->cameraID, frame->width, frame->height, int(globalPackedPicture(*frame).size())});
    }
    void onVoiceEngineEvent(int) override {}
    void onResolutionLimited(const std::string&) override {}

    // The list must be one of this handler's own, because it is this handler's mutex that gets
    // locked. Values come back in order of arrival, so front() is the first one reported for the
    // camera, and an unknown camera gives an empty vector.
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

// Engine threads may still report while the program ends: the handler is never destroyed.
Handler& g_handler = *new Handler;

// Results of the request callbacks, which are plain functions.
std::mutex g_resultMutex;
// Both lists are guarded by g_resultMutex and are not cleared between tests. The camera ID keeps
// the rows of liveVideoDecoded apart.
std::vector<std::pair<std::string, std::string>> g_versions;
std::vector<std::pair<std::string, int>> g_startResults;

void onVersion(const std::string& cameraID, int, const char* data, int dataSize) {
    std::lock_guard<std::mutex> guard(g_resultMutex);
    // A null data pointer is recorded as an empty string, because its length is then taken as 0
    // whatever dataSize says.
    g_versions.push_back({cameraID, std::string(data, data ? size_t(dataSize) : 0)});
}

void onStart(const std::string& cameraID, int resultCode, const char*, int) {
    std::lock_guard<std::mutex> guard(g_resultMutex);
    g_startResults.push_back({cameraID, resultCode});
}

// Locks g_resultMutex, so it fits the request callbacks' lists and not those of Handler. T is
// deduced from the list and from the value, so a version has to be passed as std::string: a bare
// literal would give a second, conflicting type.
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

bool contains(const std::vector<int>& values, int value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

class TestPBaseTutk : public QObject {
    Q_OBJECT

    SimCameraProcess m_sim;
    PBase* m_engine = nullptr;

    // Asks the simulator which commands the camera received, oldest first as the callers use it. A
    // word "history=0x1311,0x1ff" loses its 8 leading characters and becomes the list 0x1311,
    // 0x1ff; a reply without such a word gives an empty list.
    QStringList history(const QString& uid) {
        for (const QString& word : m_sim.control("stats " + uid).split(' ')) {
            if (word.startsWith("history=")) {
                return word.mid(8).split(',', Qt::SkipEmptyParts);
            }
        }
        return {};
    }

private slots:
    void initTestCase() {
        const QString started = m_sim.start(QStringLiteral(SIM_CAMERA), QStringLiteral(R"({"cameras": [
            {"did": "%1", "p2p": "tutk", "password": "%3", "width": 320, "height": 180, "fps": 30, "gop": 30},
            {"did": "%2", "p2p": "tutk", "width": 320, "height": 180, "fps": 30, "gop": 30}
        ]})")
                                                                            .arg(kSecured, kOpen, kPassword)
                                                                            .toUtf8());
        QVERIFY2(started.isEmpty(), qPrintable(started));
        m_engine = PBase::getInstance(&g_handler);
        QVERIFY(m_engine);
        QCOMPARE(m_engine->initialize(), 0);
    }

    // Qt runs this after each test row, failed ones included, so a session left open by an early
    // return does not reach the next row. The result is ignored because the camera may already be
    // disconnected.
    void cleanup() {
        for (const char* uid : {kSecured, kOpen}) {
            m_engine->disconnectCamera(uid);
        }
    }

    void cleanupTestCase() { QVERIFY(m_sim.stop()); }

    void liveVideoDecoded_data() {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("startCommand");
        QTest::newRow("camera with a password") << QString(kSecured) << QString(kPassword) << QString("0x1ffe");
        QTest::newRow("camera without a password") << QString(kOpen) << QString() << QString("0x1ff");
    }
    void liveVideoDecoded() {
        QFETCH(QString, uid);
        QFETCH(QString, password);
        QFETCH(QString, startCommand);
        const std::string id = uid.toStdString();
        m_engine->registerCamera(id, PB_P2P_TYPE_TUTK, "admin", password.toStdString(), false, "", "");
        QCOMPARE(m_engine->connectCamera(id, false), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!g_handler.of(g_handler.connectResults, id).empty(), 10000);
        // On success the connect result carries the connect mode. Taking front() works because no
        // earlier test has connected these cameras, so the first entry belongs to this connect.
        QCOMPARE(g_handler.of(g_handler.connectResults, id).front(), int(PB_CONNECT_MODE_P2P));
        QTRY_VERIFY(contains(g_handler.of(g_handler.states, id), PB_CAMERA_STATE_READY));
        QVERIFY(m_engine->isCameraConnected(id));

        QCOMPARE(m_engine->getCameraVersion(id, &onVersion), 0);
        QTRY_VERIFY(has(g_versions, id, std::string("1.0.0-sim")));

        QCOMPARE(m_engine->startLiveVideo(id, PB_VIDEO_QUALITY_HD, &onStart), 0);
        QTRY_VERIFY(has(g_startResults, id, 0));
        // With a key frame every 30 frames at 30 frames a second, 30 key frames alone would need
        // about 30 seconds. Reaching 30 pictures within 15 therefore takes the pictures between
        // the key frames too.
        QTRY_VERIFY_WITH_TIMEOUT(g_handler.picturesOf(id).size() >= 30, 15000);
        for (const Picture& picture : g_handler.picturesOf(id)) {
            QCOMPARE(picture.width, 320);
            QCOMPARE(picture.height, 180);
            QCOMPARE(picture.pictureSize, 320 * 180 * 3 / 2);
        }
        const QStringList commands = history(uid);
        // The last resolution command counts, and the start command must follow it directly. The
        // bounds are tested before the index is used, so a history ending in 0x1311 fails with the
        // joined list as its message.
        const int resolution = commands.lastIndexOf("0x1311");
        QVERIFY2(resolution >= 0 && resolution + 1 < commands.size() && commands[resolution + 1] == startCommand,
                 qPrintable(commands.join(',')));

        QCOMPARE(m_engine->stopVideo(id), 0);
        // stopVideo returns before the camera has the command. Polling the camera's own counter
        // makes sure that the stop arrived before the disconnect below ends the session.
        QTRY_COMPARE(m_sim.counter(uid, "lastCommand"), 0x02FF);
        m_engine->disconnectCamera(id);
        QVERIFY(!m_engine->isCameraConnected(id));
        QVERIFY(g_handler.of(g_handler.errors, id).empty());
    }

    void wrongPasswordReported() {
        const std::string id = kSecured;
        m_engine->registerCamera(id, PB_P2P_TYPE_TUTK, "admin", "wrong-one", false, "", "");
        QCOMPARE(m_engine->connectCamera(id, false), 0);
        QTRY_VERIFY_WITH_TIMEOUT(contains(g_handler.of(g_handler.connectResults, id), -20009), 10000);
        QTRY_VERIFY(contains(g_handler.of(g_handler.states, id), PB_CAMERA_STATE_AV_START_FAILED));
        QVERIFY(!m_engine->isCameraConnected(id));
        // Puts the right password back, so the wrong one does not stay registered for the tests
        // that follow.
        m_engine->registerCamera(id, PB_P2P_TYPE_TUTK, "admin", kPassword, false, "", "");
    }

    void fullSessionTableClosesIdleSession() {
        // An idle connected camera, then a connect that the other side answers with "table full" once.
        const std::string idle = kOpen;
        const std::string wanted = kSecured;
        m_engine->registerCamera(idle, PB_P2P_TYPE_TUTK, "admin", "", false, "", "");
        m_engine->registerCamera(wanted, PB_P2P_TYPE_TUTK, "admin", kPassword, false, "", "");
        QCOMPARE(m_engine->connectCamera(idle, false), 0);
        // The handler's lists still hold the connects of earlier tests, and a wait on them would
        // be satisfied at once. The current connection state has no such memory.
        QTRY_VERIFY_WITH_TIMEOUT(m_engine->isCameraConnected(idle), 10000);
        // The trailing 1 limits the refusal to one connect: the first attempt gets -18 and the
        // next one is let through.
        QCOMPARE(m_sim.control(QStringLiteral("refuse %1 -18 1").arg(kSecured)), QStringLiteral("ok"));
        const int connectsBefore = m_sim.counter(kSecured, "connects");
        QCOMPARE(m_engine->connectCamera(wanted, false), 0);
        QTRY_VERIFY_WITH_TIMEOUT(m_engine->isCameraConnected(wanted), 10000);
        // One connect for the refused attempt and one for the retry. Without a retry the counter
        // would rise by 1, and with a second retry by 3.
        QCOMPARE(m_sim.counter(kSecured, "connects"), connectsBefore + 2);
        // The idle session was closed to make room.
        QVERIFY(!m_engine->isCameraConnected(idle));
    }
};

QTEST_GUILESS_MAIN(TestPBaseTutk)
#include "tst_pbase_tutk.moc"
