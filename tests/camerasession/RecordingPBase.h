/*
 * Acts as a scripted pbase::PBase for tests, doing no camera work of its own. A test sets the
 * answers in public fields beforehand, and the overrides that matter to the manager turn their
 * arguments into one line of text, pass it to Record and then return the scripted answer or a
 * fixed one. Starts of video also keep their callback, which the test itself invokes to play a
 * result arriving later. The recorded calls form one list in the order they were made, so tests
 * can check order across operations as well as arguments.
 */
#pragma once
// A camera engine that records the calls the camera-state manager makes ("name(arguments)"), answers them
// with scripted results and keeps the result callbacks, so tests can play the engine's side.

#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>

#include "PBase.h"

// The scripted state changes only where a test changes it, apart from the queued results, which
// calls use up. Connecting or disconnecting does not touch m_setConnected, so a test that wants a
// camera to count as connected after connectCamera has to insert its id itself.
class CRecordingPBase : public pbase::PBase {
public:
    // Written under m_mutex by Record. While calls may still arrive from another thread, read it
    // through Calls or CallsOf and empty it through Clear, since direct access takes no lock.
    QStringList m_listCalls;
    QSet<QString> m_setConnected;  // engine ids isCameraConnected answers true for
    int m_iConnectResult = 0;
    int m_iStartResult = 0;
    // Results of the next connect and start calls, first to last; once used up, the two results above.
    QList<int> m_listConnectResults;
    // One queue serves both startVideo and startLiveVideo, so the entries must follow the order of
    // all starts, whichever kind each one is.
    QList<int> m_listStartResults;
    // Run when the manager asks whether a camera is connected, in the middle of a start: what the frame path
    // could do on its thread at that moment.
    std::function<void()> m_fnWhileAsked;

    // The text must begin with the operation name directly followed by "(", because CallsOf
    // matches on exactly that. Its anchor at the start keeps a search for connectCamera from also
    // returning disconnectCamera(...), which contains the same letters.
    void Record(const QString& strCall) {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_listCalls << strCall;
    }
    // Returns the list by value, so the caller can go through it without the lock while further
    // calls are recorded.
    QStringList Calls() {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_listCalls;
    }
    // Forgets the recorded calls only. Queued results, connected ids, the hook and the kept start
    // callback all stay, so a test can clear the setup calls and go on with the same script.
    void Clear() {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_listCalls.clear();
    }
    // The calls of one operation, e.g. "connectCamera".
    QStringList CallsOf(const QString& strName) { return Calls().filter(QRegularExpression("^" + strName + "\\(")); }

    int initialize() override { return 0; }
    void registerCamera(const std::string& id, int p2pType, const std::string& account, const std::string& password,
                        bool wakeUp, const std::string& serverString, const std::string& key) override {
        // Each arg() fills the lowest-numbered marker still in the string, including text already
        // inserted, so test ids, accounts and passwords must not contain sequences such as %2. The
        // bool is recorded as a number: wakeUp true appears as 1.
        Record(QString("registerCamera(%1,%2,%3,%4,%5,%6,%7)")
                   .arg(QString::fromStdString(id))
                   .arg(p2pType)
                   .arg(QString::fromStdString(account))
                   .arg(QString::fromStdString(password))
                   .arg(wakeUp)
                   .arg(QString::fromStdString(serverString))
                   .arg(QString::fromStdString(key)));
    }
    int connectCamera(const std::string& id, bool skipLimit) override {
        Record(QString("connectCamera(%1,%2)").arg(QString::fromStdString(id)).arg(skipLimit));
        // takeFirst needs a non-empty list, hence the check. With m_listConnectResults {-1, -2}
        // and m_iConnectResult 0, successive calls return -1, -2, 0, 0 and so on. The call is
        // recorded whatever it returns.
        return m_listConnectResults.isEmpty() ? m_iConnectResult : m_listConnectResults.takeFirst();
    }
    int disconnectCamera(const std::string& id) override {
        Record(QString("disconnectCamera(%1)").arg(QString::fromStdString(id)));
        return 0;
    }
    bool isCameraConnected(const std::string& id) override {
        // The hook runs on every query while it is set, and before the lookup, so an id it inserts
        // into or removes from m_setConnected already counts for this answer. m_mutex is not held
        // here, so the hook may lead to further recorded calls without deadlock. The query itself
        // is not recorded.
        if (m_fnWhileAsked) {
            m_fnWhileAsked();
        }
        return m_setConnected.contains(QString::fromStdString(id));
    }
    int startVideo(const std::string& id, int64_t startTime, int quality, pbase::typePBResultFunc func) override {
        Record(QString("startVideo(%1,%2,%3)").arg(QString::fromStdString(id)).arg(startTime).arg(quality));
        // Kept even when the scripted result reports a failure, and overwritten by the next start
        // of either kind. A test that needs the callbacks of two starts must copy the first one
        // before the second start.
        m_pStartFunc = func;
        return NextStartResult();
    }
    int startLiveVideo(const std::string& id, int quality, pbase::typePBResultFunc func) override {
        Record(QString("startLiveVideo(%1,%2)").arg(QString::fromStdString(id)).arg(quality));
        // Shares the slot with startVideo; only the recorded name tells which kind of start the
        // callback came from.
        m_pStartFunc = func;
        return NextStartResult();
    }
    int stopVideo(const std::string& id) override {
        // Leaves m_pStartFunc in place, so a test can still deliver a start result after the stop.
        Record(QString("stopVideo(%1)").arg(QString::fromStdString(id)));
        return 0;
    }
    // The callback is dropped here and in the other recorded requests below, so their results
    // never arrive; the manager sees just the immediate 0.
    int startAudio(const std::string& id, pbase::typePBResultFunc) override {
        Record(QString("startAudio(%1)").arg(QString::fromStdString(id)));
        return 0;
    }
    int stopAudio(const std::string& id) override {
        Record(QString("stopAudio(%1)").arg(QString::fromStdString(id)));
        return 0;
    }
    int startTalk(const std::string& id, int channel, uint8_t mode, pbase::typePBResultFunc) override {
        // mode is an 8-bit unsigned value that arg() takes as an integer, so it is recorded as
        // digits and not as a character: channel 0 with mode 2 ends in ",0,2)".
        Record(QString("startTalk(%1,%2,%3)").arg(QString::fromStdString(id)).arg(channel).arg(mode));
        return 0;
    }
    int stopTalk(const std::string& id) override {
        Record(QString("stopTalk(%1)").arg(QString::fromStdString(id)));
        return 0;
    }
    // Not recorded, so talk audio sent in the middle of a test does not show up between the calls
    // it checks.
    void sendTalkAudio(double, const char*, int) override {}
    int getCameraInfo(const std::string& id, pbase::typePBResultFunc) override {
        Record(QString("getCameraInfo(%1)").arg(QString::fromStdString(id)));
        return 0;
    }
    int getCameraVersion(const std::string& id, pbase::typePBResultFunc) override {
        Record(QString("getCameraVersion(%1)").arg(QString::fromStdString(id)));
        return 0;
    }
    int getVideoRecordList(const std::string& id, pbase::typePBResultFunc) override {
        Record(QString("getVideoRecordList(%1)").arg(QString::fromStdString(id)));
        return 0;
    }
    int setVideoResolution(const std::string& id, int quality, pbase::typePBResultFunc) override {
        Record(QString("setVideoResolution(%1,%2)").arg(QString::fromStdString(id)).arg(quality));
        return 0;
    }
    int setPlaybackSpeed(const std::string& id, uint32_t speed, pbase::typePBResultFunc) override {
        Record(QString("setPlaybackSpeed(%1,%2)").arg(QString::fromStdString(id)).arg(speed));
        return 0;
    }
    // The third argument is left out of the record, so a test comparing the text sees the
    // direction alone.
    int ctrlPTZDirection(const std::string& id, uint32_t direction, uint32_t, pbase::typePBResultFunc) override {
        Record(QString("ctrlPTZDirection(%1,%2)").arg(QString::fromStdString(id)).arg(direction));
        return 0;
    }
    int stopPTZ(const std::string& id, pbase::typePBResultFunc) override {
        Record(QString("stopPTZ(%1)").arg(QString::fromStdString(id)));
        return 0;
    }
    void setResolutionPolicy(int a, int b, int c, int d, int e, int f, int g, int h, int i, int j, int k,
                             int l) override {
        // QString reads up to two digits after the percent sign, so %10 to %12 are markers of
        // their own and not %1 followed by a digit.
        Record(QString("setResolutionPolicy(%1,%2,%3,%4,%5,%6,%7,%8,%9,%10,%11,%12)")
                   .arg(a)
                   .arg(b)
                   .arg(c)
                   .arg(d)
                   .arg(e)
                   .arg(f)
                   .arg(g)
                   .arg(h)
                   .arg(i)
                   .arg(j)
                   .arg(k)
                   .arg(l));
    }
    // The manager gets no audio from this engine, and both local recording calls below report
    // false.
    pbase::PBAudioFrame* getAudioFrame(const std::string&) override { return nullptr; }
    bool startLocalRecord(const std::string&, const char*, pbase::PBaseLocalRecodeHandler*) override { return false; }
    bool stopLocalRecord(const std::string&) override { return false; }

    // The result callback of the last start of video.
    pbase::typePBResultFunc m_pStartFunc = nullptr;
    // Takes a queued result if there is one, otherwise the standing one. With m_listStartResults
    // {-1} and m_iStartResult 0, a startVideo returns -1 and a startLiveVideo after it returns 0.
    int NextStartResult() { return m_listStartResults.isEmpty() ? m_iStartResult : m_listStartResults.takeFirst(); }

    // Everything else answers 0.
    int uninitialize() override { return 0; }
    // From here on calls are neither recorded nor are their callbacks kept, so Calls() cannot show
    // whether one was made. To check one of them in a test, give it a Record line like the
    // operations above.
    void reserved(uint32_t) override {}
    int reservedRequestA(const std::string&, uint32_t) override { return 0; }
    int reservedRequestB(const std::string&) override { return 0; }
    int deviceCommand1329(const std::string&, uint32_t, pbase::typePBResultFunc) override { return 0; }
    int deviceCommand1321(const std::string&, uint32_t, uint32_t, uint32_t, pbase::typePBResultFunc) override {
        return 0;
    }
    int deviceCommand1302(const std::string&, const std::string&, pbase::typePBResultFunc) override { return 0; }
    int deviceCommand1308(const std::string&, pbase::typePBResultFunc) override { return 0; }
    int deviceCommand1309(const std::string&, pbase::typePBResultFunc) override { return 0; }
    int deviceCommand1304(const std::string&, bool, pbase::typePBResultFunc) override { return 0; }
    int deviceCommand1305(const std::string&, bool, pbase::typePBResultFunc) override { return 0; }
    int deviceCommand131F(const std::string&, bool, pbase::typePBResultFunc) override { return 0; }
    int deviceCommand130A(const std::string&, bool, pbase::typePBResultFunc) override { return 0; }
    int deviceCommand1315(const std::string&, bool, pbase::typePBResultFunc) override { return 0; }
    int deviceCommand132D(const std::string&, int, pbase::typePBResultFunc) override { return 0; }
    int deviceCommand132F(const std::string&, int, pbase::typePBResultFunc) override { return 0; }
    int deviceCommand1325(const std::string&, bool, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                          pbase::typePBResultFunc) override {
        return 0;
    }
    int deviceCommand1327(const std::string&, pbase::typePBResultFunc) override { return 0; }
    int deviceCommand132B(const std::string&, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                          pbase::typePBResultFunc) override {
        return 0;
    }
    int deviceCommand1335(const std::string&, uint32_t, pbase::typePBResultFunc) override { return 0; }
    int deviceCommand1331(const std::string&, uint32_t, pbase::typePBResultFunc) override { return 0; }
    int deviceCommand1333(const std::string&, uint32_t, pbase::typePBResultFunc) override { return 0; }
    int deviceCommand1339(const std::string&, pbase::typePBResultFunc) override { return 0; }
    int deviceCommand1341(const std::string&, pbase::typePBResultFunc) override { return 0; }
    int deviceCommand1343(const std::string&, pbase::typePBResultFunc) override { return 0; }
    int deviceCommand133F(const std::string&, uint32_t, pbase::typePBResultFunc) override { return 0; }
    int deviceCommand1347(const std::string&, uint32_t, pbase::typePBResultFunc) override { return 0; }
    int deviceCommand1349(const std::string&, pbase::typePBResultFunc) override { return 0; }
    int deviceCommand1345(const std::string&, uint32_t, pbase::typePBResultFunc) override { return 0; }
    int deviceCommand03C0(const std::string&, uint32_t, pbase::typePBResultFunc) override { return 0; }
    int deviceCommand133B(const std::string&, uint32_t, pbase::typePBResultFunc) override { return 0; }
    int deviceCommand133D(const std::string&, pbase::typePBResultFunc) override { return 0; }
    int deviceCommand134F(const std::string&, uint32_t, pbase::typePBResultFunc) override { return 0; }
    int deviceCommand1351(const std::string&, uint32_t, pbase::typePBResultFunc) override { return 0; }
    int deviceCommand1355(const std::string&, pbase::typePBResultFunc) override { return 0; }
    int deviceCommand4000(const std::string&, pbase::typePBResultFunc) override { return 0; }
    int deviceCommand4002(const std::string&, uint32_t, pbase::typePBResultFunc) override { return 0; }
    int deviceCommand4006(const std::string&, uint32_t, pbase::typePBResultFunc) override { return 0; }
    int deviceCommand4007(const std::string&, uint32_t, uint32_t, pbase::typePBResultFunc) override { return 0; }
    int deviceCommand4009(const std::string&, uint32_t, uint32_t, pbase::typePBResultFunc) override { return 0; }
    int deviceCommand400B(const std::string&, uint32_t, pbase::typePBResultFunc) override { return 0; }
    int deviceCommand4010(const std::string&, uint32_t, pbase::typePBResultFunc) override { return 0; }
    int deviceCommand4014(const std::string&, pbase::typePBResultFunc) override { return 0; }
    int deviceCommand4015(const std::string&, uint32_t, uint32_t, pbase::typePBResultFunc) override { return 0; }
    // Leaves the buffer and the length as the caller set them, so the caller must not expect
    // either to be filled in.
    int readTalkAudio(const std::string&, char*, int*) override { return 0; }
    void setLogLevel(int) override {}
    void setLogMask(int) override {}

private:
    // Guards m_listCalls alone, for one list operation at a time. It is not recursive, so code
    // holding it must not call Record, Calls or Clear.
    std::mutex m_mutex;
};
