// The engine object against scripted transports and recording media parts: the device-command builders,
// the per-camera threads, the result callbacks, the held-back camera state, the quality policy, the
// session clean-up, talk frames and the change of a camera's p2p type.

#include <QScopeGuard>
#include <QTest>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "CapturedOutput.h"
#include "PBAuth.h"
#include "PBaseImpl.h"
#include "ScriptedP2PEngine.h"

using namespace pbase;

using Invoke = std::function<int(PBase*, const std::string&, typePBResultFunc)>;
// Lets the std::function travel in a QVariant, which is how the data table of deviceCommands
// stores its columns. It has to stand at global scope and before the first addColumn<Invoke>.
Q_DECLARE_METATYPE(Invoke)

namespace {

// Waits for a condition on data guarded by `mutex`, at most 5 s.
template <class Predicate>
bool waitUntil(std::mutex& mutex, std::condition_variable& cv, Predicate predicate) {
    // The predicate is tested under the lock before the first wait, so something that happened
    // earlier counts at once. A false result means that it still did not hold after the time
    // limit. Writers must change the data under the same mutex and then notify, or the wait sleeps
    // on to its limit.
    std::unique_lock<std::mutex> lock(mutex);
    return cv.wait_for(lock, std::chrono::seconds(5), predicate);
}

// Keeps what the application would hear. Each callback goes through add(), which pairs the change
// with a wake-up, so the wait functions can sleep on the condition variable instead of polling.
// The lists are not cleared, so tests use camera IDs of their own or count from what is already
// there.
class RecordingHandler : public PBaseHandler {
public:
    struct ConnectResult {
        std::string cameraID;
        int result;
        bool doConnect;
    };

    void onCameraState(const std::string& cameraID, int state) override {
        add([&] { states.push_back({cameraID, state}); });
    }
    void onPBError(const std::string& cameraID, int errorCode) override {
        add([&] { errors.push_back({cameraID, errorCode}); });
    }
    void onConnectResult(const std::string& cameraID, int result, bool doConnect) override {
        add([&] { connectResults.push_back({cameraID, result, doConnect}); });
    }
    void onVideoFrameReadyForRender(PBMediaFrame* frame) override {
        add([&] { rendered.push_back(frame->cameraID); });
    }
    void onVoiceEngineEvent(int event) override {
        add([&] { voiceEvents.push_back(event); });
    }
    void onResolutionLimited(const std::string& cameraID) override {
        add([&] { limited.push_back(cameraID); });
    }

    std::vector<int> statesOf(const std::string& cameraID) {
        std::lock_guard<std::mutex> guard(mutex);
        std::vector<int> result;
        for (const auto& entry : states) {
            if (entry.first == cameraID) {
                result.push_back(entry.second);
            }
        }
        return result;
    }
    // Counts the results for the camera since the program began, whatever their value, failures
    // included. A second connect of the same camera therefore has to wait for a count of 2: with
    // the default of 1 the old result would end the wait at once.
    bool waitForConnectResult(const std::string& cameraID, int count = 1) {
        return waitUntil(mutex, cv, [&] {
            int seen = 0;
            for (const auto& entry : connectResults) {
                seen += entry.cameraID == cameraID;
            }
            return seen >= count;
        });
    }
    bool waitForState(const std::string& cameraID) {
        return waitUntil(mutex, cv, [&] {
            for (const auto& entry : states) {
                if (entry.first == cameraID) {
                    return true;
                }
            }
            return false;
        });
    }

    std::mutex mutex;
    std::condition_variable cv;
    std::vector<std::pair<std::string, int>> states;
    std::vector<std::pair<std::string, int>> errors;
    std::vector<ConnectResult> connectResults;
    std::vector<std::string> rendered;
    std::vector<int> voiceEvents;
    std::vector<std::string> limited;

private:
    template <class F>
    void add(F change) {
        // The change runs before add() returns, which is what allows the callers' lambdas to
        // capture their arguments by reference. Notifying happens with the mutex held, so a waiter
        // sees the complete entry.
        std::lock_guard<std::mutex> guard(mutex);
        change();
        cv.notify_all();
    }
};

// Records what the engine object asks of the media parts.
class FakeMedia : public PBVideoPipeline, public PBVoicePipeline, public PBLocalRecorder {
public:
    // Reads an atomic because a test flips it while the cameras' threads are running.
    bool canDecode() override { return decodes; }
    // event() returns 0, which the engine takes as a successful start.
    int start(const std::string& cameraID) override { return event("video start " + cameraID); }
    void stop(const std::string& cameraID) override { event("video stop " + cameraID); }
    // The pipeline owns the frame it is given and has to delete it. The camera ID is therefore
    // copied into the event text first.
    int processVideoFrame(PBMediaFrame* frame) override {
        event("video frame " + frame->cameraID);
        delete frame;
        return 0;
    }
    // One object fills all three media roles, so the same text can be logged more than once for a
    // single engine call. mediaPartsFollowTheRequests expects it twice for each start and stop of
    // a recording.
    void setLocalRecord(const std::string& cameraID, bool on) override {
        event("record " + cameraID + (on ? " on" : " off"));
    }
    int startListen(const std::string& cameraID) override { return event("listen " + cameraID); }
    void stopListen(const std::string& cameraID) override { event("unlisten " + cameraID); }
    // As with video frames, ownership passes to the pipeline, so the ID is noted before the frame
    // is deleted.
    int processAudioFrame(PBAudioFrame* frame) override {
        event("audio frame " + frame->cameraID);
        delete frame;
        return 0;
    }
    PBAudioFrame* getAudioFrame(const std::string&) override { return nullptr; }
    // Reports success with a length of 0, so a caller gets no sound and has no bytes to read from
    // the buffer.
    int readAudio(const std::string&, char*, int* length) override {
        *length = 0;
        return 0;
    }
    void startTalk(bool talkCodec) override { event(talkCodec ? "talk aac" : "talk g726"); }
    void stopTalk() override { event("talk stop"); }
    void pushTalkAudio(const char*, int length) override { event("talk pcm " + std::to_string(length)); }
    // Only notes the path and opens nothing, so the tests can pass a file name without a file
    // being made.
    bool startRecord(const std::string& cameraID, const char* path, PBaseLocalRecodeHandler*) override {
        event("recorder start " + cameraID + " " + path);
        return true;
    }
    bool stopRecord(const std::string& cameraID) override {
        event("recorder stop " + cameraID);
        return true;
    }
    void setLocalRecorder(PBLocalRecorder*) override {}
    void pushVideoFrame(const std::string& cameraID, const PBMediaFrame*) override {
        event("recorder frame " + cameraID);
    }
    void pushAudioFrame(const std::string& cameraID, const PBAudioFrame*) override {
        event("recorder audio " + cameraID);
    }

    QStringList events() {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_events;
    }
    // false: as without the media libraries.
    std::atomic<bool> decodes{true};
    void clear() {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_events.clear();
    }
    bool waitFor(const QString& text) {
        return waitUntil(m_mutex, m_cv, [&] { return m_events.contains(text); });
    }

private:
    // The single place where m_events grows, called from the test thread and from the cameras'
    // threads. The order in the list is the order in which the calls took the mutex, and tests
    // compare it literally.
    int event(const std::string& text) {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_events.append(QString::fromStdString(text));
        m_cv.notify_all();
        return 0;
    }
    std::mutex m_mutex;
    std::condition_variable m_cv;
    QStringList m_events;
};

// The result callbacks: plain functions that record which of them was called with what.
struct ResultEntry {
    // The template number N of the resultFunc that was called. It tells two callbacks apart when
    // they answer for the same camera.
    int function;
    std::string cameraID;
    int result;
    // Stays a null QByteArray when the engine passed no data, which differs from an empty one:
    // startsReportTheirResult checks isNull().
    QByteArray data;
};
// Engine threads are never stopped and may still call in while the process exits: what they reach is
// never destroyed.
std::mutex& g_resultMutex = *new std::mutex;
std::condition_variable& g_resultCv = *new std::condition_variable;
// Entries pile up across tests, and only deviceCommands clears them. Each test therefore takes
// numbers of its own for its callbacks, so that an old entry cannot satisfy a new wait.
std::vector<ResultEntry>& g_results = *new std::vector<ResultEntry>;

template <int N>
void resultFunc(const std::string& cameraID, int result, const char* data, int size) {
    // A plain function pointer cannot carry any state. Each N makes a separate function instead,
    // and the number in the entry shows which pointer the engine had kept, for instance 7 and not
    // 6 after a replacement.
    std::lock_guard<std::mutex> guard(g_resultMutex);
    g_results.push_back({N, cameraID, result, data ? QByteArray(data, size) : QByteArray()});
    g_resultCv.notify_all();
}

// Returns copies in order of arrival, so index 1 is the second answer that this callback received.
std::vector<ResultEntry> resultsOf(int function) {
    std::lock_guard<std::mutex> guard(g_resultMutex);
    std::vector<ResultEntry> found;
    for (const auto& entry : g_results) {
        if (entry.function == function) {
            found.push_back(entry);
        }
    }
    return found;
}

bool waitForResult(int function, const std::string& cameraID) {
    // An entry recorded earlier for the same number and camera ends the wait immediately. Where a
    // callback is used repeatedly for one camera, the tests compare the number of entries instead.
    return waitUntil(g_resultMutex, g_resultCv, [&] {
        for (const auto& entry : g_results) {
            if (entry.function == function && entry.cameraID == cameraID) {
                return true;
            }
        }
        return false;
    });
}

QByteArray words(std::initializer_list<uint32_t> values) {
    QByteArray bytes;
    for (uint32_t value : values) {
        // Appends the value as it lies in memory. On a little-endian machine words({1, 6}) is the
        // eight bytes 01 00 00 00 06 00 00 00.
        bytes.append(reinterpret_cast<const char*>(&value), 4);
    }
    return bytes;
}

QByteArray zeros(int size) {
    return QByteArray(size, '\0');
}

// The scripted transports: RAZ (0), TUTK (1), and a private type for the session clean-up.
ScriptedP2PEngine& g_raz = *new ScriptedP2PEngine;
ScriptedP2PEngine& g_tutk = *new ScriptedP2PEngine;
ScriptedP2PEngine& g_cleanup = *new ScriptedP2PEngine;
// A transport type of its own gives the clean-up test a call log that holds its own cameras and
// nothing from the many TUTK cameras that other tests leave connected.
constexpr int kCleanupType = 7;

// Reply types tried one after another against a command that expects no reply. If such a command's
// callback were kept under any of them, the loop in deviceCommands would call it.
const int kAllResponseTypes[] = {0x0331, 0x1301, 0x0319, 0x2348, 0x1312, 0x132A, 0x1322, 0x130F, 0x1310, 0x130C, 0x130D,
                                 0x1320, 0x130B, 0x1316, 0x132E, 0x1330, 0x1326, 0x1328, 0x132C, 0x1336, 0x1332, 0x1334,
                                 0x1338, 0x133A, 0x1342, 0x1344, 0x1340, 0x1348, 0x134A, 0x1346, 0x03C1, 0x133C, 0x133E,
                                 0x1350, 0x1352, 0x1356, 0x4001, 0x4003, 0x400D, 0x4008, 0x400A, 0x400C, 0x4011};

}  // namespace

class TestPBaseImpl : public QObject {
    Q_OBJECT

private:
    // Passing no handler leaves the engine's handler as it is, so this serves as a plain lookup of
    // the one engine object.
    PBase* engine() { return PBase::getInstance(nullptr); }
    PBaseImpl* impl() { return PBaseImpl::instance(nullptr); }
    PBCamera* camera(const std::string& id) { return PBCameraManager::getInstance()->getCamera(id); }
    ScriptedP2PEngine& scripted(int p2pType) {
        return p2pType == PB_P2P_TYPE_RAZ ? g_raz : p2pType == PB_P2P_TYPE_TUTK ? g_tutk : g_cleanup;
    }
    // Registers a camera and connects it through its thread.
    PBCamera* connected(const std::string& id, int p2pType, const std::string& password = std::string()) {
        // The connect is only posted, so its outcome is awaited before the record is returned.
        // Null means that the post was refused or that no result came in time. A negative connect
        // result also counts as an outcome. The wait is for the first result, so an ID should be
        // used here once.
        engine()->registerCamera(id, p2pType, "admin", password, false, "server", "key");
        if (engine()->connectCamera(id, false) != 0 || !m_handler.waitForConnectResult(id)) {
            return nullptr;
        }
        return camera(id);
    }

    // Allocated and never deleted, like the media object below: the engine keeps these pointers
    // and its threads can outlive the test object.
    RecordingHandler& m_handler = *new RecordingHandler;
    RecordingHandler& m_laterHandler = *new RecordingHandler;
    FakeMedia& m_media = *new FakeMedia;

private slots:
    void initTestCase() {
        setEngineKeys({"test-digest-text", "Q", "default-key"});
        // A first call without a handler makes the engine; the first handler given stays.
        QVERIFY(PBase::getInstance(nullptr));
        QCOMPARE(PBase::getInstance(&m_handler), engine());
        PBase::getInstance(&m_laterHandler);
        P2PEngineManager* transports = P2PEngineManager::getInstance(nullptr);
        // From here on, cameras of these types talk to a scripted engine, whose call log the tests
        // read. Type 5 is left without one on purpose of cameraWithoutTransport.
        transports->registerEngine(PB_P2P_TYPE_RAZ, &g_raz);
        transports->registerEngine(PB_P2P_TYPE_TUTK, &g_tutk);
        transports->registerEngine(kCleanupType, &g_cleanup);
        impl()->setMediaPipelines(&m_media, &m_media, &m_media);
        QCOMPARE(engine()->initialize(), 0);
    }

    void theFirstHandlerStays() {
        PBCamera* record = connected("handler-cam", PB_P2P_TYPE_TUTK);
        QVERIFY(record);
        g_tutk.onP2PError(record, -20015);
        // The exact count relies on this test running first, before another one has made the
        // transport report an error.
        QCOMPARE(int(m_handler.errors.size()), 1);
        QCOMPARE(m_handler.errors[0].second, -20015);
        QVERIFY(m_laterHandler.errors.empty());
    }

    // An empty ID and an unknown one have separate error codes, and both come back directly from
    // the call. isCameraConnected has no room for an error and answers false. The two reserved
    // requests say "not supported" even for IDs that would fail the check.
    void idChecks() {
        QCOMPARE(engine()->connectCamera("", false), int(PB_ERROR_EMPTY_CAMERA_ID));
        QCOMPARE(engine()->connectCamera("never-registered", false), int(PB_ERROR_CAMERA_NOT_FOUND));
        QCOMPARE(engine()->startVideo("", 0, 0, nullptr), int(PB_ERROR_EMPTY_CAMERA_ID));
        QCOMPARE(engine()->getCameraInfo("never-registered", nullptr), int(PB_ERROR_CAMERA_NOT_FOUND));
        QCOMPARE(engine()->disconnectCamera(""), int(PB_ERROR_EMPTY_CAMERA_ID));
        QCOMPARE(engine()->disconnectCamera("never-registered"), int(PB_ERROR_CAMERA_NOT_FOUND));
        QVERIFY(!engine()->isCameraConnected(""));
        QVERIFY(!engine()->isCameraConnected("never-registered"));
        QCOMPARE(engine()->reservedRequestA("never-registered", 1), int(PB_ERROR_NOT_SUPPORTED));
        QCOMPARE(engine()->reservedRequestB(""), int(PB_ERROR_NOT_SUPPORTED));
    }

    void cameraWithoutTransport() {
        engine()->registerCamera("no-transport", 5, "admin", "", false, "", "");
        QVERIFY(camera("no-transport"));
        // The record exists, so the answer is "not connected" and not "camera not found", although
        // nothing could carry a disconnect.
        QCOMPARE(engine()->disconnectCamera("no-transport"), int(PB_ERROR_NOT_CONNECTED));
        QVERIFY(!engine()->isCameraConnected("no-transport"));
        // A connect that could never happen is refused at once instead of waiting for nothing.
        QCOMPARE(engine()->connectCamera("no-transport", true), int(PB_ERROR_NOT_SUPPORTED));
        // Queued requests are dropped by the camera's thread without a result.
        QCOMPARE(engine()->startAudio("no-transport", &resultFunc<40>), 0);
        // The same callback is given for handler-cam, which is still connected from
        // theFirstHandlerStays. Its answer is the only entry expected, so a result for the camera
        // without a transport would show as a second one.
        QCOMPARE(engine()->startAudio("handler-cam", &resultFunc<40>), 0);
        QVERIFY(waitForResult(40, "handler-cam"));
        QCOMPARE(int(resultsOf(40).size()), 1);
        QCOMPARE(engine()->connectCamera("no-transport", false), int(PB_ERROR_NOT_SUPPORTED));
    }

    // Each row names the call, the command type it must send, the exact payload bytes and the
    // reply type under which its callback is kept. A response of -1 stands for a command whose
    // callback must not be kept at all.
    void deviceCommands_data() {
        QTest::addColumn<Invoke>("invoke");
        QTest::addColumn<uint>("type");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<int>("response");
        // The camera's session numbers are 6 (current) and 7 (next) here.
        auto row = [](const char* name, Invoke invoke, uint type, QByteArray payload, int response) {
            QTest::newRow(name) << invoke << type << payload << response;
        };
        using S = const std::string&;
        using F = typePBResultFunc;
        row(
            "getCameraInfo", [](PBase* e, S id, F f) { return e->getCameraInfo(id, f); }, 0x0330, zeros(4), 0x0331);
        row(
            "getCameraVersion", [](PBase* e, S id, F f) { return e->getCameraVersion(id, f); }, 0x1300, zeros(4),
            0x1301);
        // The second word is the current session number, 6, added by the engine after the quality
        // the caller gave.
        row(
            "setVideoResolution", [](PBase* e, S id, F f) { return e->setVideoResolution(id, 1, f); }, 0x1311,
            words({1, 6}), 0x1312);
        row(
            "1329", [](PBase* e, S id, F f) { return e->deviceCommand1329(id, 5, f); }, 0x1329, words({5}), 0x132A);
        // Only the 9 reaches the payload. The other two arguments leave no trace: the rest of the
        // 32 bytes is zero.
        row(
            "1321", [](PBase* e, S id, F f) { return e->deviceCommand1321(id, 9, 1, 2, f); }, 0x1321,
            words({9}) + zeros(28), 0x1322);
        // The text goes out with its terminating zero byte, so "hi" makes three bytes.
        row(
            "1302", [](PBase* e, S id, F f) { return e->deviceCommand1302(id, "hi", f); }, 0x1302, QByteArray("hi", 3),
            0x130F);
        row(
            "1308", [](PBase* e, S id, F f) { return e->deviceCommand1308(id, f); }, 0x1308, zeros(4), -1);
        row(
            "1309", [](PBase* e, S id, F f) { return e->deviceCommand1309(id, f); }, 0x1309, zeros(4), 0x1310);
        // The flag is sent inverted: true becomes 0 and false becomes 1. Commands 1305 and 130A do
        // the same, while 131F and 1315 send true as 1 and false as 0, so the sense has to be
        // looked up for each command.
        row(
            "1304 true", [](PBase* e, S id, F f) { return e->deviceCommand1304(id, true, f); }, 0x1304, words({0}),
            0x130C);
        row(
            "1304 false", [](PBase* e, S id, F f) { return e->deviceCommand1304(id, false, f); }, 0x1304, words({1}),
            0x130C);
        row(
            "1305", [](PBase* e, S id, F f) { return e->deviceCommand1305(id, true, f); }, 0x1305, words({0}), 0x130D);
        row(
            "131F true", [](PBase* e, S id, F f) { return e->deviceCommand131F(id, true, f); }, 0x131F, words({1}),
            0x1320);
        row(
            "130A", [](PBase* e, S id, F f) { return e->deviceCommand130A(id, false, f); }, 0x130A, words({1}), 0x130B);
        row(
            "1315", [](PBase* e, S id, F f) { return e->deviceCommand1315(id, false, f); }, 0x1315, words({0}), 0x1316);
        // The number is reduced to a flag: 5 is sent as 1 and 0 as 0. Command 132F treats its
        // argument alike, so -1 also becomes 1.
        row(
            "132D", [](PBase* e, S id, F f) { return e->deviceCommand132D(id, 5, f); }, 0x132D,
            QByteArray("\x01\x00\x00\x00", 4), 0x132E);
        row(
            "132D zero", [](PBase* e, S id, F f) { return e->deviceCommand132D(id, 0, f); }, 0x132D, zeros(4), 0x132E);
        row(
            "132F", [](PBase* e, S id, F f) { return e->deviceCommand132F(id, -1, f); }, 0x132F,
            QByteArray("\x01\x00\x00\x00", 4), 0x1330);
        row(
            "1325", [](PBase* e, S id, F f) { return e->deviceCommand1325(id, true, 11, 12, 13, 14, 15, f); }, 0x1325,
            words({1, 11, 12, 13, 14, 15}), 0x1326);
        row(
            "1327", [](PBase* e, S id, F f) { return e->deviceCommand1327(id, f); }, 0x1327, zeros(24), 0x1328);
        // The engine slips the next session number, 7, in as the third word, between the caller's
        // second and third values. Six arguments thus make seven words.
        row(
            "132B", [](PBase* e, S id, F f) { return e->deviceCommand132B(id, 1, 2, 3, 4, 5, 6, f); }, 0x132B,
            words({1, 2, 7, 3, 4, 5, 6}), 0x132C);
        row(
            "1335", [](PBase* e, S id, F f) { return e->deviceCommand1335(id, 21, f); }, 0x1335, words({21}), 0x1336);
        row(
            "1331", [](PBase* e, S id, F f) { return e->deviceCommand1331(id, 22, f); }, 0x1331, words({22}), 0x1332);
        row(
            "1333", [](PBase* e, S id, F f) { return e->deviceCommand1333(id, 23, f); }, 0x1333, words({23}), 0x1334);
        // Carries the next session number, 7, behind the speed, where setVideoResolution carries
        // the current one.
        row(
            "setPlaybackSpeed", [](PBase* e, S id, F f) { return e->setPlaybackSpeed(id, 4, f); }, 0x1337,
            words({4, 7}), 0x1338);
        row(
            "1339", [](PBase* e, S id, F f) { return e->deviceCommand1339(id, f); }, 0x1339, zeros(8), 0x133A);
        row(
            "1341", [](PBase* e, S id, F f) { return e->deviceCommand1341(id, f); }, 0x1341, zeros(4), 0x1342);
        row(
            "1343", [](PBase* e, S id, F f) { return e->deviceCommand1343(id, f); }, 0x1343, zeros(4), 0x1344);
        row(
            "133F", [](PBase* e, S id, F f) { return e->deviceCommand133F(id, 24, f); }, 0x133F, words({24}), 0x1340);
        row(
            "1347", [](PBase* e, S id, F f) { return e->deviceCommand1347(id, 25, f); }, 0x1347, words({25}), 0x1348);
        row(
            "1349", [](PBase* e, S id, F f) { return e->deviceCommand1349(id, f); }, 0x1349, zeros(4), 0x134A);
        row(
            "1345", [](PBase* e, S id, F f) { return e->deviceCommand1345(id, 26, f); }, 0x1345, words({26}), 0x1346);
        row(
            "03C0", [](PBase* e, S id, F f) { return e->deviceCommand03C0(id, 27, f); }, 0x03C0, words({27}), 0x03C1);
        row(
            "133B", [](PBase* e, S id, F f) { return e->deviceCommand133B(id, 28, f); }, 0x133B, words({28}), 0x133C);
        row(
            "133D", [](PBase* e, S id, F f) { return e->deviceCommand133D(id, f); }, 0x133D, zeros(4), 0x133E);
        row(
            "134F", [](PBase* e, S id, F f) { return e->deviceCommand134F(id, 29, f); }, 0x134F, words({29}), 0x1350);
        row(
            "1351", [](PBase* e, S id, F f) { return e->deviceCommand1351(id, 30, f); }, 0x1351, words({30}), 0x1352);
        // No payload at all, unlike the commands without arguments above that send four zero
        // bytes. The distinction is part of what each row checks.
        row(
            "1355", [](PBase* e, S id, F f) { return e->deviceCommand1355(id, f); }, 0x1355, QByteArray(), 0x1356);
        row(
            "4000", [](PBase* e, S id, F f) { return e->deviceCommand4000(id, f); }, 0x4000, QByteArray(), 0x4001);
        row(
            "4002", [](PBase* e, S id, F f) { return e->deviceCommand4002(id, 31, f); }, 0x4002, words({31}), 0x4003);
        row(
            "4006", [](PBase* e, S id, F f) { return e->deviceCommand4006(id, 32, f); }, 0x4006, words({32}), 0x400D);
        row(
            "4007", [](PBase* e, S id, F f) { return e->deviceCommand4007(id, 33, 34, f); }, 0x4007, words({33, 34}),
            0x4008);
        row(
            "4009", [](PBase* e, S id, F f) { return e->deviceCommand4009(id, 35, 36, f); }, 0x4009, words({35, 36}),
            0x400A);
        row(
            "400B", [](PBase* e, S id, F f) { return e->deviceCommand400B(id, 37, f); }, 0x400B, words({37}), 0x400C);
        row(
            "4010", [](PBase* e, S id, F f) { return e->deviceCommand4010(id, 38, f); }, 0x4010, words({38}), 0x4011);
        // Direction and second value follow each other as two words. No reply type belongs to the
        // command, so its callback must stay silent.
        row(
            "ctrlPTZDirection", [](PBase* e, S id, F f) { return e->ctrlPTZDirection(id, 2, 30, f); }, 0x4012,
            words({2, 30}), -1);
        row(
            "stopPTZ", [](PBase* e, S id, F f) { return e->stopPTZ(id, f); }, 0x4013, QByteArray(), -1);
        row(
            "4014", [](PBase* e, S id, F f) { return e->deviceCommand4014(id, f); }, 0x4014, QByteArray(), -1);
        row(
            "4015", [](PBase* e, S id, F f) { return e->deviceCommand4015(id, 39, 40, f); }, 0x4015, words({39, 40}),
            -1);
    }
    void deviceCommands() {
        QFETCH(Invoke, invoke);
        QFETCH(uint, type);
        QFETCH(QByteArray, payload);
        QFETCH(int, response);
        // Static, so the camera is connected once and shared by the rows. The session numbers, the
        // call log and the results are set afresh below for each row, which is what makes the
        // exact counts possible.
        static PBCamera* record = connected("cmd-cam", PB_P2P_TYPE_TUTK);
        QVERIFY(record);
        record->curSessionCount = 6;
        record->nextSessionCount = 7;
        g_tutk.clear();
        {
            std::lock_guard<std::mutex> guard(g_resultMutex);
            g_results.clear();
        }

        // Kept callbacks answer as function 1; one that must not be kept is function 2.
        QCOMPARE(invoke(engine(), "cmd-cam", response >= 0 ? &resultFunc<1> : &resultFunc<2>), 0);
        // The call returns as soon as the command is queued; the camera's own thread sends it.
        QVERIFY(g_tutk.waitFor("command", "cmd-cam"));
        const auto sent = g_tutk.calls("command", "cmd-cam");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(uint(sent[0].type), type);
        // Compared as hex text, so that a mismatch prints readable bytes.
        QCOMPARE(sent[0].payload.toHex(), payload.toHex());

        if (response >= 0) {
            // The reply is handed in directly, as a transport would do it. 17 is an arbitrary
            // result that has to reach the callback unchanged along with the two data bytes. The
            // test gives up its own reference with release() after the call.
            auto* reply = new P2PCommand(uint32_t(response), "ok", 2);
            impl()->onCommandResponse(record, reply, 17);
            reply->release();
            const auto results = resultsOf(1);
            QCOMPARE(int(results.size()), 1);
            QCOMPARE(results[0].cameraID, std::string("cmd-cam"));
            QCOMPARE(results[0].result, 17);
            QCOMPARE(results[0].data, QByteArray("ok"));
        } else {
            // Plays each listed reply type against the command just sent. Since g_results was
            // cleared for this row, a single entry for function 2 means that a callback was kept
            // that should not have been.
            for (int responseType : kAllResponseTypes) {
                auto* reply = new P2PCommand(uint32_t(responseType));
                impl()->onCommandResponse(record, reply, 0);
                reply->release();
            }
            QVERIFY(resultsOf(2).empty());
        }
    }

    // The same question takes two forms: TUTK cameras get 0x0318 with a time range in a 24-byte
    // body, RAZ cameras get 0x2347 without a body.
    void recordListRequest() {
        PBCamera* tutk = connected("list-tutk", PB_P2P_TYPE_TUTK);
        PBCamera* raz = connected("list-raz", PB_P2P_TYPE_RAZ);
        QVERIFY(tutk && raz);
        // The engine reads the clock itself during the call. The times taken before and after it
        // enclose that reading, and the body may match either, so a second ticking over in between
        // does not fail the test.
        const int64_t before = int64_t(std::time(nullptr));
        QCOMPARE(engine()->getVideoRecordList("list-tutk", &resultFunc<3>), 0);
        const int64_t after = int64_t(std::time(nullptr));
        QCOMPARE(engine()->getVideoRecordList("list-raz", &resultFunc<4>), 0);
        QVERIFY(g_tutk.waitFor("command", "list-tutk"));
        QVERIFY(g_raz.waitFor("command", "list-raz"));

        const auto tutkSent = g_tutk.calls("command", "list-tutk");
        QCOMPARE(tutkSent[0].type, 0x0318u);
        const QByteArray body = tutkSent[0].payload;
        QCOMPARE(body.size(), 24);
        // The expected layout is the word 111, eight bytes of start time, eight of end time and
        // four zero bytes, 24 in all. The range reaches back 86400 seconds, one day.
        auto expected = [](int64_t now) {
            const PBDeviceTime start = toDeviceTime(now - 86400);
            const PBDeviceTime end = toDeviceTime(now);
            return words({111}) + QByteArray(reinterpret_cast<const char*>(&start), 8) +
                   QByteArray(reinterpret_cast<const char*>(&end), 8) + zeros(4);
        };
        QVERIFY2(body == expected(before) || body == expected(after), body.toHex().constData());

        const auto razSent = g_raz.calls("command", "list-raz");
        QCOMPARE(razSent[0].type, 0x2347u);
        QVERIFY(razSent[0].payload.isEmpty());
        // The RAZ answer comes as 0x2348 and has to find the callback that was kept for the list
        // request.
        auto* reply = new P2PCommand(0x2348, "list", 4);
        impl()->onCommandResponse(raz, reply, 0);
        reply->release();
        QCOMPARE(int(resultsOf(4).size()), 1);
    }

    // Commands for two cameras are queued alternately. Each camera must see its own values in the
    // order given, 0 to 39 and 1000 to 1039, whatever the two threads do relative to each other.
    void requestsRunInOrderOnTheCamerasThread() {
        QVERIFY(connected("order-a", PB_P2P_TYPE_TUTK));
        QVERIFY(connected("order-b", PB_P2P_TYPE_TUTK));
        constexpr int kCount = 40;
        for (int i = 0; i < kCount; ++i) {
            QCOMPARE(engine()->deviceCommand1329("order-a", uint32_t(i), nullptr), 0);
            QCOMPARE(engine()->deviceCommand1329("order-b", uint32_t(1000 + i), nullptr), 0);
        }
        // Waits for the full count, since the loop below indexes 40 calls of each camera.
        QVERIFY(g_tutk.waitFor("command", "order-a", kCount));
        QVERIFY(g_tutk.waitFor("command", "order-b", kCount));
        const auto a = g_tutk.calls("command", "order-a");
        const auto b = g_tutk.calls("command", "order-b");
        for (int i = 0; i < kCount; ++i) {
            uint32_t valueA = 0;
            uint32_t valueB = 0;
            std::memcpy(&valueA, a[i].payload.constData(), 4);
            std::memcpy(&valueB, b[i].payload.constData(), 4);
            QCOMPARE(valueA, uint32_t(i));
            QCOMPARE(valueB, uint32_t(1000 + i));
            QCOMPARE(a[i].threadId, a[0].threadId);
            QCOMPARE(b[i].threadId, b[0].threadId);
        }
        // One thread for each camera, and neither is the caller's: a slow camera then holds up
        // neither the application nor the other cameras.
        QVERIFY(a[0].threadId != b[0].threadId);
        QVERIFY(a[0].threadId != platform::GetCurrentThreadId());
        QCOMPARE(a[0].threadName, QString("CAMERA_THREAD"));
        // The connect ran on the same thread as the camera's commands.
        QCOMPARE(g_tutk.calls("connect", "order-a")[0].threadId, a[0].threadId);
    }

    void aFailedPostIsReported() {
        engine()->registerCamera("post-fail", PB_P2P_TYPE_TUTK, "admin", "", false, "", "");
        PBCamera* record = camera("post-fail");
        // The thread already exists after registerCamera, before any connect.
        QVERIFY(record && record->thread);
        // A thread whose loop has ended has no queue any more.
        QVERIFY(record->thread.load()->stop(-1));
        QCOMPARE(engine()->connectCamera("post-fail", false), int(PB_POST_FAILED));
        QCOMPARE(engine()->getCameraVersion("post-fail", &resultFunc<5>), int(PB_POST_FAILED));
        // Fails at the post, and the next check shows that the video pipeline was not started for
        // a request that will never run.
        QCOMPARE(engine()->startVideo("post-fail", 0, 0, nullptr), int(PB_POST_FAILED));
        QVERIFY(!m_media.events().contains("video start post-fail"));
        // The callback given to the failed request stays in place.
        auto* reply = new P2PCommand(0x1301);
        impl()->onCommandResponse(record, reply, 0);
        reply->release();
        QCOMPARE(int(resultsOf(5).size()), 1);
    }

    // Callbacks are kept by the kind of request and not by camera. A newer one replaces the older,
    // a null one leaves the kept one in place, and a reply from another camera goes to the same
    // function with that camera's ID.
    void callbacksAreKeptUnderTheirKey() {
        PBCamera* record = connected("callbacks", PB_P2P_TYPE_TUTK);
        PBCamera* other = connected("callbacks-2", PB_P2P_TYPE_TUTK);
        QVERIFY(record && other);
        QCOMPARE(engine()->getCameraVersion("callbacks", &resultFunc<6>), 0);
        QCOMPARE(engine()->getCameraVersion("callbacks", &resultFunc<7>), 0);
        // Were the null stored, function 7 would be forgotten and both replies below would go
        // unheard.
        QCOMPARE(engine()->getCameraVersion("callbacks", nullptr), 0);
        QVERIFY(g_tutk.waitFor("command", "callbacks", 3));
        auto* reply = new P2PCommand(0x1301);
        impl()->onCommandResponse(record, reply, 0);
        impl()->onCommandResponse(other, reply, 0);
        reply->release();
        QVERIFY(resultsOf(6).empty());
        const auto results = resultsOf(7);
        QCOMPARE(int(results.size()), 2);
        QCOMPARE(results[1].cameraID, std::string("callbacks-2"));
    }

    // A reply ends the wait of every request of its type that its camera has open (the same question asked
    // twice); a request left unanswered ends with PB_ERROR_NO_REPLY at the reply limit, given to its own
    // callback. The answered ones' limits, started before, have passed by then without a result. The limit
    // leaves the reply time to come on a busy machine.
    void aReplyEndsEveryWaitOfItsType() {
        PBCamera* record = connected("waits", PB_P2P_TYPE_TUTK);
        QVERIFY(record && connected("waits-silent", PB_P2P_TYPE_TUTK));
        // Shortened so that the unanswered request reaches its limit within the five seconds that
        // QTRY_COMPARE waits by default.
        setCommandReplyLimitMs(2000);
        QCOMPARE(engine()->getCameraVersion("waits", &resultFunc<21>), 0);
        QCOMPARE(engine()->getCameraVersion("waits", &resultFunc<22>), 0);
        QVERIFY(g_tutk.waitFor("command", "waits", 2));
        auto* reply = new P2PCommand(0x1301, "v", 1);
        impl()->onCommandResponse(record, reply, 0);
        reply->release();
        QCOMPARE(engine()->getCameraVersion("waits-silent", &resultFunc<23>), 0);
        QTRY_COMPARE(int(resultsOf(23).size()), 1);
        setCommandReplyLimitMs(15000);
        QCOMPARE(resultsOf(23)[0].result, int(PB_ERROR_NO_REPLY));
        QCOMPARE(resultsOf(23)[0].cameraID, std::string("waits-silent"));
        // Function 22 took the place of 21 under the same key, so the one reply reaches 22 alone.
        // If a wait had stayed open, its limit would have added an entry with PB_ERROR_NO_REPLY to
        // one of the two.
        QVERIFY(resultsOf(21).empty());
        QCOMPARE(int(resultsOf(22).size()), 1);
        QCOMPARE(resultsOf(22)[0].result, 0);
    }

    // A disconnect ends every wait of its camera at once: each command hears PB_ERROR_NO_REPLY before
    // disconnectCamera returns and nothing at its limit, which would come after whatever the caller did
    // next (the next sign-in's own questions). The other camera's wait, started later, still ends at its
    // limit: by then the limits of the ended waits have passed.
    void aDisconnectEndsTheCamerasWaits() {
        QVERIFY(connected("ended-waits", PB_P2P_TYPE_TUTK) && connected("kept-waits", PB_P2P_TYPE_TUTK));
        setCommandReplyLimitMs(300);
        // A failed check returns from the test function at once. The guard puts the usual limit
        // back on that path too, so the short one does not reach later tests.
        const auto restore = qScopeGuard([] { setCommandReplyLimitMs(15000); });
        QCOMPARE(engine()->getCameraVersion("ended-waits", &resultFunc<41>), 0);
        // Another type of command with the same callback, so the disconnect has two separate waits
        // to end and function 41 has to hear from both.
        QCOMPARE(engine()->getCameraInfo("ended-waits", &resultFunc<41>), 0);
        QVERIFY(g_tutk.waitFor("command", "ended-waits", 2));
        QCOMPARE(engine()->disconnectCamera("ended-waits"), 0);
        // Read without waiting, because both results have to be in by the time disconnectCamera
        // returns.
        const auto ended = resultsOf(41);
        QCOMPARE(int(ended.size()), 2);
        for (const ResultEntry& entry : ended) {
            QCOMPARE(entry.cameraID, std::string("ended-waits"));
            QCOMPARE(entry.result, int(PB_ERROR_NO_REPLY));
        }
        QCOMPARE(engine()->getCameraVersion("kept-waits", &resultFunc<42>), 0);
        QTRY_COMPARE(int(resultsOf(42).size()), 1);
        QCOMPARE(resultsOf(42)[0].result, int(PB_ERROR_NO_REPLY));
        // Still two: the limits of the ended waits have run out by now and must not have added
        // anything.
        QCOMPARE(int(resultsOf(41).size()), 2);
    }

    void startsReportTheirResult() {
        QVERIFY(connected("starts", PB_P2P_TYPE_TUTK));
        m_media.clear();
        // Live video reaches the transport with start time 0, whereas the playback start further
        // down passes its own time. The start is also what stores the quality in the camera's
        // record.
        QCOMPARE(engine()->startLiveVideo("starts", PB_VIDEO_QUALITY_HD, &resultFunc<8>), 0);
        QVERIFY(waitForResult(8, "starts"));
        QCOMPARE(resultsOf(8)[0].result, 0);
        // The one byte of a start's answer is the video session it began.
        const char session = char(camera("starts")->curSessionCount.load());
        QCOMPARE(resultsOf(8)[0].data, QByteArray(1, session));
        const auto started = g_tutk.calls("startVideo", "starts");
        QCOMPARE(started.size(), 1);
        QCOMPARE(started[0].startTime, int64_t(0));
        QCOMPARE(camera("starts")->videoQuality.load(), int(PB_VIDEO_QUALITY_HD));
        QVERIFY(m_media.events().contains("video start starts"));

        QCOMPARE(engine()->startAudio("starts", &resultFunc<10>), 0);
        QVERIFY(waitForResult(10, "starts"));
        QCOMPARE(resultsOf(10)[0].result, 0);
        // A start of sound begins no video session, so its result comes without data.
        QVERIFY(resultsOf(10)[0].data.isNull());
        QVERIFY(m_media.events().contains("listen starts"));

        // Makes the transport refuse the next start with -33. The code has to arrive at the
        // callback as it is, together with the session byte.
        g_tutk.startVideoResults = {-33};
        QCOMPARE(engine()->startVideo("starts", 1700000000, PB_VIDEO_QUALITY_KEEP, &resultFunc<9>), 0);
        QVERIFY(waitForResult(9, "starts"));
        QCOMPARE(resultsOf(9)[0].result, -33);
        // Sent before a frame of the first, the second start began a session of its own.
        QCOMPARE(resultsOf(9)[0].data, QByteArray(1, char(session + 1)));
        QCOMPARE(g_tutk.calls("startVideo", "starts")[1].startTime, int64_t(1700000000));
    }

    // Without the media libraries no picture could be shown: a start of live video or of SD-card playback fails
    // with that reason, and the camera is not asked for its video.
    void startWithoutDecodingFails() {
        QVERIFY(connected("no-media", PB_P2P_TYPE_TUTK));
        m_media.decodes = false;
        QCOMPARE(engine()->startLiveVideo("no-media", PB_VIDEO_QUALITY_AUTO, &resultFunc<24>), 0);
        QCOMPARE(engine()->startVideo("no-media", 1700000000, PB_VIDEO_QUALITY_KEEP, &resultFunc<24>), 0);
        // Both results have to be in before decoding is switched back on. A request still in the
        // queue could otherwise find it available and ask the camera for video.
        QTRY_COMPARE(int(resultsOf(24).size()), 2);
        m_media.decodes = true;
        for (const ResultEntry& entry : resultsOf(24)) {
            QCOMPARE(entry.result, int(PB_ERROR_MEDIA_UNAVAILABLE));
        }
        QVERIFY(g_tutk.calls("startVideo", "no-media").isEmpty());
        // With the libraries the same camera's video is asked for.
        QCOMPARE(engine()->startLiveVideo("no-media", PB_VIDEO_QUALITY_AUTO, &resultFunc<24>), 0);
        QTRY_COMPARE(int(resultsOf(24).size()), 3);
        // The third entry is the first one made with decoding available; the list keeps the two
        // failures in front of it.
        QCOMPARE(resultsOf(24)[2].result, 0);
        QCOMPARE(g_tutk.calls("startVideo", "no-media").size(), 1);
    }

    void mediaPartsFollowTheRequests() {
        PBCamera* record = connected("media", PB_P2P_TYPE_TUTK);
        QVERIFY(record);
        m_media.clear();
        QCOMPARE(engine()->startVideo("media", 0, PB_VIDEO_QUALITY_AUTO, &resultFunc<11>), 0);
        QVERIFY(waitForResult(11, "media"));
        // A received frame of the running video reaches the video pipeline, a decoded one the application.
        PBFrameInfo info;
        info.flags = 1;
        // The frame carries the number of the running session, which marks it as belonging to the
        // video just started.
        info.sessionCount = record->curSessionCount;
        g_tutk.onRecvVideoData(record, "frame", 5, info);
        QVERIFY(m_media.events().contains("video frame media"));
        // Lives on the stack, so passing it on for rendering must not take ownership. This is the
        // opposite of a received frame, which the pipeline deletes.
        PBMediaFrame decoded("media", "pic", 3);
        impl()->onVideoFrameReadyForRender(&decoded);
        QCOMPARE(m_handler.rendered.back(), std::string("media"));

        QCOMPARE(engine()->stopVideo("media"), 0);
        QCOMPARE(engine()->startAudio("media", nullptr), 0);
        QCOMPARE(engine()->stopAudio("media"), 0);
        QCOMPARE(engine()->disconnectCamera("media"), 0);
        // Compared as one literal list and without a wait, so the queued work must be done when
        // disconnectCamera returns. The last two entries come from the disconnect, which stops
        // both parts again although they were already stopped.
        QCOMPARE(m_media.events(),
                 (QStringList{"video start media", "video frame media", "video stop media", "listen media",
                              "unlisten media", "video stop media", "unlisten media"}));
        QVERIFY(g_tutk.calls("disconnect", "media").size() >= 1);

        QVERIFY(engine()->startLocalRecord("media", "/tmp/x.mp4", nullptr));
        QVERIFY(engine()->stopLocalRecord("media"));
        // mid(7) skips the seven events checked above. Recording is switched on in the pipelines
        // before the recorder starts, and off before it stops.
        QCOMPARE(m_media.events().mid(7),
                 (QStringList{"record media on", "record media on", "recorder start media /tmp/x.mp4",
                              "record media off", "record media off", "recorder stop media"}));
    }

    // After a start of video the application hears nothing of the camera for a second, then its state of
    // that moment once (nothing when that state is 99); a second start within the second starts the second
    // anew. Afterwards states pass at once.
    void heldBackState_data() {
        // Each row has a camera of its own, because the handler's history of states is not cleared
        // between rows.
        QTest::addColumn<QString>("cameraID");
        QTest::addColumn<bool>("secondStart");
        QTest::addColumn<int>("stateInHold");   // stored in the record during the hold, -1: none
        QTest::addColumn<QList<int>>("heard");  // what the application hears at the end of the hold
        QTest::newRow("one start") << "hold" << false << -1 << QList<int>{PB_CAMERA_STATE_VIDEO_STARTED};
        QTest::newRow("second start within the second")
            << "hold-twice" << true << -1 << QList<int>{PB_CAMERA_STATE_VIDEO_STARTED};
        QTest::newRow("state 99 at the end") << "hold-99" << false << int(PB_CAMERA_STATE_FIRST_FRAME) << QList<int>{};
    }
    void heldBackState() {
        QFETCH(QString, cameraID);
        QFETCH(bool, secondStart);
        QFETCH(int, stateInHold);
        QFETCH(QList<int>, heard);
        const std::string id = cameraID.toStdString();
        // The end of the hold shows in the engine's log.
        setLogThreshold(0);
        setLogMaskBits(8);
        // Capturing begins before the video is started, so the line that marks the end of the hold
        // cannot slip by.
        CapturedOutput log(stderr);
        engine()->registerCamera(id, PB_P2P_TYPE_TUTK, "admin", "", false, "", "");
        // There is no connectCamera before this: the start connects the camera itself. The check
        // of the connect calls below shows that a second start uses the same connection.
        QCOMPARE(engine()->startVideo(id, 0, PB_VIDEO_QUALITY_AUTO, &resultFunc<17>), 0);
        QVERIFY(waitForResult(17, id));
        PBCamera* record = camera(id);
        if (secondStart) {
            QCOMPARE(engine()->startVideo(id, 0, PB_VIDEO_QUALITY_AUTO, &resultFunc<18>), 0);
            QVERIFY(waitForResult(18, id));
        }
        if (stateInHold >= 0) {
            // Arrives as the transport would report it. During the hold it is stored in the record
            // and not passed on, so it becomes the state found when the hold ends.
            g_tutk.onCameraState(record, stateInHold);
        }
        // The log line names the camera and the state found at the end of the hold. For the camera
        // hold-99 it ends in "state:99", which the application does not hear, so the log is the
        // only sign that the hold is over.
        const QByteArray endOfHold =
            QByteArray("onUpdateCameraState==>cameraID:") + id.c_str() +
            ",state:" + QByteArray::number(stateInHold >= 0 ? stateInHold : int(PB_CAMERA_STATE_VIDEO_STARTED));
        QTRY_VERIFY_WITH_TIMEOUT(log.written().contains(endOfHold), 5000);
        setLogThreshold(4);
        log.take();
        // 30, 50 and 80 of the connect and 90 of each start came within the hold.
        QCOMPARE(m_handler.statesOf(id), std::vector<int>(heard.begin(), heard.end()));
        QCOMPARE(g_tutk.calls("connect", id).size(), 1);

        // The hold is over: states pass at once, except 99.
        g_tutk.onCameraState(record, PB_CAMERA_STATE_FIRST_FRAME);
        g_tutk.onCameraState(record, PB_CAMERA_STATE_CONNECT_FAILED);
        // Only the second of the two states is added to the expectation, since 99 is held back
        // outside the hold as well.
        heard << PB_CAMERA_STATE_CONNECT_FAILED;
        QCOMPARE(m_handler.statesOf(id), std::vector<int>(heard.begin(), heard.end()));
    }

    // Three cameras share the private transport: tm-a streams, tm-b is idle and tm-c is the one
    // whose connect found the table full. Only an idle camera other than the reporting one may
    // lose its session.
    void sessionCleanUpClosesOnlyIdleSessions() {
        PBCamera* streaming = connected("tm-a", kCleanupType);
        PBCamera* idle = connected("tm-b", kCleanupType);
        PBCamera* reporting = connected("tm-c", kCleanupType);
        QVERIFY(streaming && idle && reporting);
        QCOMPARE(engine()->startVideo("tm-a", 0, PB_VIDEO_QUALITY_AUTO, &resultFunc<13>), 0);
        QVERIFY(waitForResult(13, "tm-a"));

        // A request to free zero sessions closes nothing, although tm-b would qualify.
        impl()->onSessionTooMany(reporting, 0, false);
        QVERIFY(g_cleanup.calls("disconnect").isEmpty());
        // With false as the last argument the session is closed during the call itself, so the
        // checks below need no wait.
        impl()->onSessionTooMany(reporting, 1, false);
        QCOMPARE(g_cleanup.calls("disconnect", "tm-b").size(), 1);
        QVERIFY(g_cleanup.calls("disconnect", "tm-a").isEmpty());
        QVERIFY(g_cleanup.calls("disconnect", "tm-c").isEmpty());
        QVERIFY(!idle->isConnected());

        // Posted: the disconnect runs on the idle camera's own thread.
        QCOMPARE(engine()->connectCamera("tm-b", false), 0);
        // Waits for the second result, because the first one was already recorded when the camera
        // was connected at the top.
        QVERIFY(m_handler.waitForConnectResult("tm-b", 2));
        // Asks for three sessions while tm-b is the only idle one: the clean-up takes what there
        // is and still leaves tm-a alone. With true the work is posted, hence the wait that
        // follows.
        impl()->onSessionTooMany(reporting, 3, true);
        QVERIFY(g_cleanup.waitFor("disconnect", "tm-b", 2));
        QCOMPARE(g_cleanup.calls("disconnect", "tm-b")[1].threadId, g_cleanup.calls("connect", "tm-b")[0].threadId);
        QVERIFY(g_cleanup.calls("disconnect", "tm-a").isEmpty());

        // A camera whose video was stopped while its sound ran is idle: the clean-up frees it.
        PBCamera* listened = connected("tm-d", kCleanupType);
        QVERIFY(listened);
        QCOMPARE(engine()->startVideo("tm-d", 0, PB_VIDEO_QUALITY_AUTO, &resultFunc<19>), 0);
        QVERIFY(waitForResult(19, "tm-d"));
        QCOMPARE(engine()->startAudio("tm-d", &resultFunc<20>), 0);
        QVERIFY(waitForResult(20, "tm-d"));
        QCOMPARE(engine()->stopVideo("tm-d"), 0);
        // stopVideo is queued as well. Once it has run, the flags are 0 although the sound was not
        // stopped separately, and that is what makes the camera count as idle.
        QTRY_COMPARE_WITH_TIMEOUT(int(listened->streamFlags), 0, 5000);
        impl()->onSessionTooMany(reporting, 1, false);
        // tm-b was closed in the step before, so tm-d is the idle camera left for this request.
        QCOMPARE(g_cleanup.calls("disconnect", "tm-d").size(), 1);
        QVERIFY(g_cleanup.calls("disconnect", "tm-a").isEmpty());
    }

    void talk() {
        PBCamera* record = connected("talk", PB_P2P_TYPE_TUTK);
        QVERIFY(record);
        m_media.clear();
        // No talk is running yet, so the sound is dropped and does not reach the voice pipeline.
        engine()->sendTalkAudio(0, "pcm", 3);
        QVERIFY(m_media.events().isEmpty());

        QCOMPARE(engine()->startTalk("talk", 2, 1, &resultFunc<14>), 0);
        QVERIFY(waitForResult(14, "talk"));
        // The start command carries the channel kept so far; the new one is kept for what follows.
        const auto started = g_tutk.calls("command", "talk");
        QCOMPARE(started.size(), 1);
        QCOMPARE(started[0].type, uint32_t(PB_CMD_START_TALK));
        QCOMPARE(started[0].payload, words({1}));
        QCOMPARE(record->talkChannel.load(), 2);
        QCOMPARE(m_media.events(), QStringList{"talk aac"});
        engine()->sendTalkAudio(0, "pcm", 3);
        QCOMPARE(m_media.events().last(), QString("talk pcm 3"));

        // Both frames are on the stack. The engine may read them during the call but must neither
        // keep nor delete them.
        PBAudioFrame aac("talk", "abcdef", 6);
        impl()->onEncodedTalkAudio(&aac, true);
        PBAudioFrame g726("talk", "xyz", 3);
        impl()->onEncodedTalkAudio(&g726, false);
        const auto frames = g_tutk.calls("audio", "talk");
        QCOMPARE(frames.size(), 2);
        // An AAC block goes out behind an eight-byte prefix, 09 followed by seven zero bytes: 8 +
        // 6 gives 14 bytes. The G.726 block below is sent bare. The flags differ too, 17 against
        // 2.
        QCOMPARE(frames[0].payload, QByteArray("\x09\0\0\0\0\0\0\0abcdef", 14));
        QCOMPARE(int(frames[0].info.codec_id), 138);
        QCOMPARE(int(frames[0].info.flags), 17);
        QCOMPARE(int(frames[0].info.seqNumber), 0);
        QCOMPARE(frames[0].info.timestamp, 0u);
        QCOMPARE(frames[1].payload, QByteArray("xyz"));
        QCOMPARE(int(frames[1].info.flags), 2);
        // Sequence number and timestamp run on across the two codecs: the number rises by 1 and
        // the timestamp by 20 from one block to the next.
        QCOMPARE(int(frames[1].info.seqNumber), 1);
        QCOMPARE(frames[1].info.timestamp, 20u);
        // An AAC block beyond the usual 1024-byte buffer goes out whole behind its prefix.
        const QByteArray large(1500, 'L');
        PBAudioFrame big("talk", large.constData(), int(large.size()));
        impl()->onEncodedTalkAudio(&big, true);
        const auto withLarge = g_tutk.calls("audio", "talk");
        QCOMPARE(withLarge.size(), 3);
        QCOMPARE(withLarge[2].payload, QByteArray("\x09\0\0\0\0\0\0\0", 8) + large);

        QCOMPARE(engine()->stopTalk("talk"), 0);
        // A later request with a result tells that the stop has been carried out.
        QCOMPARE(engine()->startAudio("talk", &resultFunc<15>), 0);
        QVERIFY(waitForResult(15, "talk"));
        QVERIFY(m_media.events().contains("talk stop"));
        // Looks at the second command alone, the one after the start of talk. Whatever the later
        // start of sound may send is left out.
        QCOMPARE(g_tutk.commandTypes("talk").mid(1, 1), QList<uint32_t>{PB_CMD_STOP_TALK});
        // Encoded sound that arrives after the stop is dropped, so the count stays at the three
        // blocks sent before.
        impl()->onEncodedTalkAudio(&g726, false);
        QCOMPARE(g_tutk.calls("audio", "talk").size(), 3);
    }

    void aNewP2PTypeReplacesTheRecord() {
        PBCamera* raz = connected("swap", PB_P2P_TYPE_RAZ, "pw");
        QVERIFY(raz);
        QVERIFY(dynamic_cast<RAZCamera*>(raz));
        // Remembered to show below that the new record takes over the camera's thread and gets no
        // second one.
        PBThreadWrapper* thread = raz->thread;
        // A value set by hand that registerCamera is not given. Finding it in the new record
        // proves that the settings were carried over.
        raz->videoQuality = PB_VIDEO_QUALITY_SD;

        engine()->registerCamera("swap", PB_P2P_TYPE_TUTK, "admin", "pw2", false, "", "");
        // The old transport's session was closed first.
        QCOMPARE(g_raz.calls("disconnect", "swap").size(), 1);
        PBCamera* tutk = camera("swap");
        // From here on the old pointer serves for its address only.
        QVERIFY(tutk != raz);
        QVERIFY(dynamic_cast<TUTKCamera*>(tutk));
        QCOMPARE(tutk->p2pType, int(PB_P2P_TYPE_TUTK));
        QCOMPARE(tutk->getPassword(), std::string("pw2"));
        QCOMPARE(tutk->thread.load(), thread);
        QCOMPARE(tutk->videoQuality.load(), int(PB_VIDEO_QUALITY_SD));

        // The camera's thread now carries requests of the new record to the new transport.
        QCOMPARE(engine()->connectCamera("swap", false), 0);
        QVERIFY(g_tutk.waitFor("connect", "swap"));
        // The call on the new transport must name the new record. The count on the old transport
        // stays at the one connect made at the top.
        QCOMPARE(g_tutk.calls("connect", "swap")[0].camera, tutk);
        QCOMPARE(g_raz.calls("connect", "swap").size(), 1);
    }

    // The normal rate applies outside the listed periods and the peak rate inside them. Here 100
    // lowers each time and 0 does not. The quality codes are 0 for auto, 1 for HD and 2 for SD,
    // and times are seconds since midnight, so 45000 is 12:30.
    void resolutionPolicy_data() {
        QTest::addColumn<int>("normalRate");
        QTest::addColumn<int>("peakRate");
        QTest::addColumn<QList<int>>("periods");
        QTest::addColumn<int>("p2pType");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("secondsOfDay");
        QTest::addColumn<int>("quality");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("announced");
        const int raz = PB_P2P_TYPE_RAZ;
        const int relay = PB_CONNECT_MODE_RELAY;
        const QList<int> none;
        const QList<int> evening{72000, 79200};  // 20:00 to 22:00
        const QList<int> night{79200, 7200};     // 22:00 to 02:00: start after end, never matches
        QTest::newRow("no policy") << 0 << 0 << none << raz << relay << 45000 << 1 << 1 << false;
        // Lowering HD to 2 is the case that gets announced. The next rows reach 2 from auto and SD
        // without an announcement, since nobody asked for HD there.
        QTest::newRow("always, HD") << 100 << 0 << none << raz << relay << 45000 << 1 << 2 << true;
        QTest::newRow("always, auto") << 100 << 0 << none << raz << relay << 45000 << 0 << 2 << false;
        QTest::newRow("always, SD") << 100 << 0 << none << raz << relay << 45000 << 2 << 2 << false;
        // Code 3 passes through untouched even at a rate of 100, while the unlisted code 5 in the
        // next row is turned into 2.
        QTest::newRow("always, 3") << 100 << 0 << none << raz << relay << 45000 << 3 << 3 << false;
        QTest::newRow("always, other code") << 100 << 0 << none << raz << relay << 45000 << 5 << 2 << false;
        // TCP is treated like relay. The rows after it show that direct and LAN connections are
        // exempt, and so are TUTK cameras even on a relay.
        QTest::newRow("always, TCP") << 100 << 0 << none << raz << int(PB_CONNECT_MODE_TCP) << 45000 << 1 << 2 << true;
        QTest::newRow("always, direct") << 100 << 0 << none << raz << int(PB_CONNECT_MODE_P2P) << 45000 << 1 << 1
                                        << false;
        QTest::newRow("always, LAN") << 100 << 0 << none << raz << int(PB_CONNECT_MODE_LAN) << 45000 << 1 << 1 << false;
        QTest::newRow("always, TUTK") << 100 << 0 << none << int(PB_P2P_TYPE_TUTK) << relay << 45000 << 1 << 1 << false;
        // 73800 is 20:30 and falls within 72000 to 79200, so the peak rate of 0 replaces the
        // normal rate of 100 and HD stays.
        QTest::newRow("peak 20:30, HD") << 100 << 0 << evening << raz << relay << 73800 << 1 << 1 << false;
        // Auto turns into 2 inside the period although the peak rate is 0, whereas HD in the row
        // above is kept. Outside a period, as in the next row, a rate of 0 leaves auto alone.
        QTest::newRow("peak 20:30, auto") << 100 << 0 << evening << raz << relay << 73800 << 0 << 2 << false;
        QTest::newRow("off-peak 19:00, auto") << 0 << 100 << evening << raz << relay << 68400 << 0 << 0 << false;
        // 79200 is exactly the end of the period and still belongs to it. The row "after 01:00"
        // shows the other side: 3601 is one second past an end of 3600 and falls outside.
        QTest::newRow("peak, end inclusive") << 0 << 100 << evening << raz << relay << 79200 << 1 << 2 << true;
        // The evening period stands behind the empty pair and is not reached, so 20:30 counts as
        // normal time with a rate of 0.
        QTest::newRow("(0,0) ends the list")
            << 0 << 100 << (QList<int>{0, 0} + evening) << raz << relay << 73800 << 1 << 1 << false;
        // A start of 0 does not make a pair empty: with a nonzero end it is a real period
        // beginning at midnight.
        QTest::newRow("from midnight to 01:00")
            << 0 << 100 << QList<int>{0, 3600} << raz << relay << 3600 << 1 << 2 << true;
        QTest::newRow("after 01:00") << 0 << 100 << QList<int>{0, 3600} << raz << relay << 3601 << 1 << 1 << false;
        QTest::newRow("second period") << 0 << 100 << (QList<int>{3600, 7200} + evening) << raz << relay << 73800 << 1
                                       << 2 << true;
        // 84600 is 23:30. A period running past midnight matches at no time, neither before
        // midnight nor after, so the normal rate applies. Covering such a night takes two periods,
        // one on each side of midnight.
        QTest::newRow("start after end, 23:30") << 0 << 100 << night << raz << relay << 84600 << 1 << 1 << false;
        QTest::newRow("start after end, 01:00") << 0 << 100 << night << raz << relay << 3600 << 0 << 0 << false;
        QTest::newRow("start after end, 12:00") << 0 << 100 << night << raz << relay << 43200 << 0 << 0 << false;
        // A pair that cannot match is passed over and does not end the list as (0,0) does, so the
        // evening period behind it still applies.
        QTest::newRow("start after end, later period")
            << 0 << 100 << (night + evening) << raz << relay << 73800 << 1 << 2 << true;
    }
    void resolutionPolicy() {
        QFETCH(int, normalRate);
        QFETCH(int, peakRate);
        QFETCH(QList<int>, periods);
        QFETCH(int, p2pType);
        QFETCH(int, mode);
        QFETCH(int, secondsOfDay);
        QFETCH(int, quality);
        QFETCH(int, expected);
        QFETCH(bool, announced);
        PBResolutionPolicy policy;
        policy.normal_rate = normalRate;
        policy.peak_rate = peakRate;
        // Takes the flat list in pairs: {3600, 7200, 72000, 79200} fills the first two periods. An
        // empty list leaves the policy's periods as they were constructed.
        for (int i = 0; i + 1 < periods.size(); i += 2) {
            policy.periods[i / 2][0] = periods[i];
            policy.periods[i / 2][1] = periods[i + 1];
        }
        // Starts as the opposite of the expected value, so the check passes only if the function
        // writes the flag in both cases.
        bool announce = !announced;
        QCOMPARE(applyResolutionPolicy(policy, p2pType, mode, quality, unsigned(secondsOfDay), 1234, &announce),
                 expected);
        QCOMPARE(announce, announced);
    }

    // At a rate of 50 the outcome depends on a draw. The draw has to follow from the second passed
    // in, so that two questions within one second agree. Forty consecutive seconds are tried, each
    // of them twice.
    void resolutionDrawIsTheSameWithinASecond() {
        PBResolutionPolicy policy;
        policy.normal_rate = 50;
        for (uint32_t second = 1700000000; second < 1700000040; ++second) {
            bool announce = false;
            const int first = applyResolutionPolicy(policy, 0, 1, 1, 100, second, &announce);
            QCOMPARE(applyResolutionPolicy(policy, 0, 1, 1, 100, second, &announce), first);
        }
    }

    void resolutionPolicyThroughTheEngine() {
        // The policy concerns relay connections, so the scripted transport reports that mode for
        // this one connect. It is set back right afterwards for other cameras.
        g_raz.connectModeOnSuccess = PB_CONNECT_MODE_RELAY;
        PBCamera* record = connected("policy", PB_P2P_TYPE_RAZ);
        g_raz.connectModeOnSuccess = PB_CONNECT_MODE_P2P;
        QVERIFY(record);
        // Both rates are 100 and the ten zeros are five empty periods, so the limit applies at any
        // time of day.
        engine()->setResolutionPolicy(100, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        QCOMPARE(engine()->setVideoResolution("policy", PB_VIDEO_QUALITY_HD, nullptr), 0);
        // The lowered quality is what the record keeps, not the HD that was asked for.
        QCOMPARE(record->videoQuality.load(), int(PB_VIDEO_QUALITY_SD));
        QCOMPARE(m_handler.limited, std::vector<std::string>{"policy"});
        QCOMPARE(engine()->setVideoResolution("policy", PB_VIDEO_QUALITY_AUTO, nullptr), 0);
        // Still one entry: auto was lowered as well, but only a refused HD is reported to the
        // application.
        QCOMPARE(m_handler.limited.size(), size_t(1));
        QVERIFY(g_raz.waitFor("command", "policy", 2));
        // Only the first word is compared, because a session number follows the quality in this
        // command.
        QCOMPARE(g_raz.calls("command", "policy")[0].payload.left(4), words({2}));
        // The transports' start of video asks the same policy.
        QCOMPARE(engine()->startVideo("policy", 0, PB_VIDEO_QUALITY_HD, &resultFunc<16>), 0);
        QVERIFY(waitForResult(16, "policy"));
        QCOMPARE(record->videoQuality.load(), int(PB_VIDEO_QUALITY_SD));
        // Asking for HD at a start of video is a new refusal, so the application is told a second
        // time.
        QCOMPARE(m_handler.limited.size(), size_t(2));
        // The policy lives in the one engine object and would go on lowering the quality of
        // relayed cameras, so it is switched off again.
        engine()->setResolutionPolicy(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    }
};

QTEST_GUILESS_MAIN(TestPBaseImpl)
#include "tst_pbaseimpl.moc"
