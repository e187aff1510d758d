#pragma once
// The common base of the peer-to-peer transports, and the registry that maps a p2p type to its transport.
//
// P2PEngine holds everything that does not depend on a transport library: the count of open sessions and
// its limit, the connect procedure with its one retry on a full session table, the stream flags and the
// commands that start and stop streams, the video session numbering, the decryption of received I-frames
// and audio, and the reporting of every event to the P2PEngineHandler (the engine object).
//
// A transport derives from it and overrides only the library-specific operations: startEngine/stopEngine,
// isSessionAlive, the do... operations, and the hooks convertCommandByteOrder and onSessionConnected (and
// stopVideo, calling the base first). Requests for a camera arrive on the camera's own thread; a transport
// reports received frames with onRecvVideoData/onRecvAudioData (or the frame forms) and command replies
// with onCommandResponse, from its receive threads, and states with onCameraState after nothing else.
//
// The base alone owns the open-session count: a transport never changes it, and calls releaseSession()
// whenever it closes a camera's session on its own (for example when its session check fails).

#include <atomic>
#include <cstdint>
#include <map>

#include "PBCamera.h"
#include "PBCommandTypes.h"
#include "PBFrame.h"
#include "PBRuntime.h"

namespace pbase {

// What the transports report to the engine object; called on engine threads.
class P2PEngineHandler {
public:
    virtual void onCameraState(PBCamera* camera, int state) = 0;
    virtual void onP2PError(PBCamera* camera, int errorCode) = 0;
    // The response stays the caller's.
    virtual void onCommandResponse(PBCamera* camera, P2PCommand* response, int result) = 0;
    virtual void onConnectResult(PBCamera* camera, int result, bool doConnect) = 0;
    // The frame is the callee's from here on.
    virtual void onRecvVideoFrame(PBCamera* camera, PBMediaFrame* frame) = 0;
    virtual int onRecvAudioFrame(PBCamera* camera, PBAudioFrame* frame) = 0;
    // Asks for `count` idle sessions of the camera's transport to be closed: at once (post false) or
    // through the cameras' threads (post true).
    virtual void onSessionTooMany(PBCamera* camera, unsigned count, bool post) = 0;
    // The quality to use for a video request.
    virtual int checkResolutionLimit(PBCamera* camera, int quality) = 0;
    virtual ~P2PEngineHandler() = default;
};

class P2PEngine : public PBObject {
public:
    ~P2PEngine() override;

    // Keeps the first non-null handler it is given (the transports' accessors use it).
    void installHandler(P2PEngineHandler* handler);
    // Sessions open or being opened by this transport.
    unsigned openSessionCount();

    virtual int startEngine();
    virtual int restartEngine();
    virtual void stopEngine();
    // Result: >= 0 success, else a transport error, -10013 or -10014.
    virtual int connectCamera(PBCamera* camera, bool skipLimit);
    // Stops the running streams, then closes the session.
    virtual int disconnectCamera(PBCamera* camera);
    // startTime 0: live video; else the UTC start of SD-card playback. Quality 8 keeps videoQuality.
    virtual int startVideo(PBCamera* camera, int64_t startTime, int quality);
    virtual int startLiveVideo(PBCamera* camera, int quality);
    virtual int stopVideo(PBCamera* camera);
    virtual int stopPlayback(PBCamera* camera);
    virtual int startAudio(PBCamera* camera);
    virtual int stopAudio(PBCamera* camera);
    virtual int startTalk(PBCamera* camera);
    virtual int stopTalk(PBCamera* camera);
    virtual int sendAudioFrame(PBCamera* camera, PBTalkFrame* talkFrame);
    // The caller keeps its reference to the command.
    virtual int sendP2PCommand(PBCamera* camera, P2PCommand* command);
    virtual bool isSessionAlive(PBCamera* camera);
    virtual int doConnectCamera(PBCamera* camera);
    virtual int doDisconnectCamera(PBCamera* camera);
    virtual int doStartVideo(PBCamera* camera, int64_t startTime);
    virtual int doSendP2PCommand(PBCamera* camera, P2PCommand* command);
    virtual int doSendAudioFrame(PBCamera* camera, PBTalkFrame* talkFrame);
    virtual void onCommandResponse(PBCamera* camera, P2PCommand* response, int result);
    virtual void convertCommandByteOrder(P2PCommand* command, bool toHost);
    // Stores the state in the record and reports it.
    virtual void onCameraState(PBCamera* camera, int state);
    virtual void onP2PError(PBCamera* camera, int errorCode);
    virtual void onConnectResult(PBCamera* camera, int result, bool doConnect);
    // The frame is owned from here on: filtered by the stream flags and the session number, decrypted, and
    // handed on.
    virtual void onRecvVideoFrame(PBCamera* camera, PBMediaFrame* frame);
    virtual void onRecvAudioFrame(PBCamera* camera, PBAudioFrame* frame);
    // Build a frame from received bytes and their frame information (host order).
    virtual void onRecvVideoData(PBCamera* camera, const char* data, int size, PBFrameInfo info);
    virtual void onRecvAudioData(PBCamera* camera, const char* data, int size, PBFrameInfo info);
    virtual void onSessionTooMany(PBCamera* camera, int count, bool post);
    // After every successful connect.
    virtual void onSessionConnected(PBCamera* camera);

protected:
    P2PEngine() = default;

    // Counts the camera's session (once per camera) / stops counting it; both under the engine lock.
    void acquireSession(PBCamera* camera);
    void releaseSession(PBCamera* camera);
    // Sends a command with a zero-filled payload of `size` bytes, the first 32-bit words set from `words`.
    int sendStreamCommand(PBCamera* camera, uint32_t type, int size,
                          std::initializer_list<std::pair<int, uint32_t>> words = {});

    std::atomic<P2PEngineHandler*> m_handler{nullptr};
    std::atomic<bool> m_inited{false};

private:
    PBLock m_lock;  // guards the session count
    unsigned m_openSessionCount = 0;
};

// The process-wide map from p2p type to the transport that serves it. Its constructor enters the
// process's transports (RAZ for type 0, TUTK for type 1); tests enter scripted ones with registerEngine.
class P2PEngineManager : public PBObject {
public:
    // Made on the first call, with that call's handler for its transports.
    static P2PEngineManager* getInstance(P2PEngineHandler* handler);

    // Serves the p2p type with the transport (replacing another) and gives it the manager's handler.
    void registerEngine(int p2pType, P2PEngine* engine);
    // startEngine of every transport in p2p-type order; 0.
    int startAll();
    void stopAll();
    // Null when no transport serves the type.
    P2PEngine* getEngine(int p2pType);

private:
    explicit P2PEngineManager(P2PEngineHandler* handler);

    P2PEngineHandler* m_handler;
    PBLock m_lock;
    std::map<int, P2PEngine*> m_engines;
};

}  // namespace pbase
