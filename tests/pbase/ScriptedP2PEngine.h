#pragma once
// Test equipment: an in-process transport that stands in for the P2P libraries. It answers the base's
// library operations from a script (results queued per operation, a default otherwise), records every
// call with the thread it ran on, and lets a test wait for calls.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QString>

#include <pthread.h>

#include <condition_variable>
#include <deque>
#include <mutex>

#include "P2PEngine.h"
#include "thread/PlatformThread.h"

class ScriptedP2PEngine : public pbase::P2PEngine {
public:
    struct Call {
        QString op;  // "connect", "disconnect", "startVideo", "command", "audio"
        std::string cameraID;
        pbase::PBCamera* camera = nullptr;
        unsigned threadId = 0;
        QString threadName;
        uint32_t type = 0;   // command type
        QByteArray payload;  // command payload or talk-frame payload
        int64_t startTime = 0;
        pbase::PBFrameInfo info;  // talk frames
    };

    ScriptedP2PEngine() = default;

    // Results of the next operations, first in first out; when empty, the defaults below.
    std::deque<int> connectResults;
    std::deque<int> startVideoResults;
    int startEngineResult = 0;
    int connectModeOnSuccess = pbase::PB_CONNECT_MODE_P2P;
    int commandResult = 0;
    int audioResult = 0;

    QList<Call> calls() {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_calls;
    }
    QList<Call> calls(const QString& op, const std::string& cameraID = std::string()) {
        QList<Call> result;
        for (const Call& call : calls()) {
            if (call.op == op && (cameraID.empty() || call.cameraID == cameraID)) {
                result.append(call);
            }
        }
        return result;
    }
    QList<uint32_t> commandTypes(const std::string& cameraID) {
        QList<uint32_t> types;
        for (const Call& call : calls("command", cameraID)) {
            types.append(call.type);
        }
        return types;
    }
    // Waits (at most 5 s) until `count` calls of the operation for the camera have been made.
    bool waitFor(const QString& op, const std::string& cameraID, int count = 1) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, std::chrono::seconds(5), [&] {
            int seen = 0;
            for (const Call& call : m_calls) {
                if (call.op == op && call.cameraID == cameraID) {
                    ++seen;
                }
            }
            return seen >= count;
        });
    }
    void clear() {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_calls.clear();
    }

    int startEngine() override {
        if (startEngineResult >= 0) {
            m_inited = true;
        }
        return startEngineResult;
    }
    void stopEngine() override { m_inited = false; }
    // Whatever the record's kind: the common rule of a session that is up.
    bool isSessionAlive(pbase::PBCamera* camera) override { return camera && camera->PBCamera::isConnected(); }

    int doConnectCamera(pbase::PBCamera* camera) override {
        record(makeCall("connect", camera));
        int result = 0;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            if (!connectResults.empty()) {
                result = connectResults.front();
                connectResults.pop_front();
            }
        }
        onCameraState(camera, pbase::PB_CAMERA_STATE_CONNECTING);
        if (result < 0) {
            onCameraState(camera, pbase::PB_CAMERA_STATE_CONNECT_FAILED);
            // As a transport does: what was opened is closed, and the session no longer counts.
            doDisconnectCamera(camera);
            return result;
        }
        camera->connectMode = connectModeOnSuccess;
        onCameraState(camera, pbase::PB_CAMERA_STATE_P2P_CONNECTED);
        onCameraState(camera, pbase::PB_CAMERA_STATE_READY);
        return result;
    }
    int doDisconnectCamera(pbase::PBCamera* camera) override {
        record(makeCall("disconnect", camera));
        camera->reset();
        releaseSession(camera);
        return 0;
    }
    int doStartVideo(pbase::PBCamera* camera, int64_t startTime) override {
        Call call = makeCall("startVideo", camera);
        call.startTime = startTime;
        record(call);
        camera->beginVideoSession();
        std::lock_guard<std::mutex> guard(m_mutex);
        if (startVideoResults.empty()) {
            return 0;
        }
        const int result = startVideoResults.front();
        startVideoResults.pop_front();
        return result;
    }
    int doSendP2PCommand(pbase::PBCamera* camera, pbase::P2PCommand* command) override {
        Call call = makeCall("command", camera);
        call.type = command->type;
        call.payload = QByteArray(command->data, command->dataSize);
        record(call);
        return commandResult;
    }
    int doSendAudioFrame(pbase::PBCamera* camera, pbase::PBTalkFrame* frame) override {
        Call call = makeCall("audio", camera);
        call.payload = QByteArray(frame->data, frame->dataSize);
        call.info = frame->info;
        record(call);
        return audioResult;
    }

private:
    static Call makeCall(const QString& op, pbase::PBCamera* camera) {
        Call call;
        call.op = op;
        call.camera = camera;
        call.cameraID = camera ? camera->cameraID : std::string();
        call.threadId = platform::GetCurrentThreadId();
        char name[32] = {};
        pthread_getname_np(pthread_self(), name, sizeof name);
        call.threadName = QString::fromLatin1(name);
        return call;
    }
    void record(const Call& call) {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_calls.append(call);
        m_cv.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_cv;
    QList<Call> m_calls;
};
