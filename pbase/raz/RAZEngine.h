#pragma once
// The transport of RAZ cameras (p2p type 0): sessions of the PPPP layer (platform/pppp) opened by device
// id, six receive threads per camera (one per channel), authenticated command requests with a pending map
// for their replies and resends, video frames put back into sequence across the four video channels, and
// talk audio. Message layouts: RAZWire.h.

#include <map>
#include <memory>

#include "P2PEngine.h"

namespace pbase {

class RAZEngine : public P2PEngine {
public:
    // Made on first use and never destroyed; the first non-null handler given is kept.
    static RAZEngine* get(P2PEngineHandler* handler);
    static RAZEngine* get();

    int startEngine() override;
    void stopEngine() override;
    int stopVideo(PBCamera* camera) override;
    bool isSessionAlive(PBCamera* camera) override;
    int doConnectCamera(PBCamera* camera) override;
    int doDisconnectCamera(PBCamera* camera) override;
    int doStartVideo(PBCamera* camera, int64_t startTime) override;
    int doSendP2PCommand(PBCamera* camera, P2PCommand* command) override;
    int doSendAudioFrame(PBCamera* camera, PBTalkFrame* talkFrame) override;
    void convertCommandByteOrder(P2PCommand* command, bool toHost) override;
    void onSessionConnected(PBCamera* camera) override;

    // The thread starts and stops hold the camera lock (as a disconnect does): a thread object is entered
    // and started, or stopped, removed and deleted, as one step, so one side alone deletes it and never
    // before its start. A start after the session was closed starts nothing.
    int startReceiveDataThread(RAZCamera* camera, int channel);
    int stopReceiveDataThread(RAZCamera* camera, int channel, bool force);
    int startReceiveDataThreads(RAZCamera* camera);
    int stopReceiveDataThreads(RAZCamera* camera, bool force);

    // One message of the session's channel; false when the thread is to end.
    bool receiveDataThreadProcessor(RAZCamera* camera, int session, int channel, std::vector<char>& buffer);
    void processCommandData(RAZCamera* camera, const char* body, size_t size);
    void processAudioData(RAZCamera* camera, const char* body, size_t size);
    void processVideoData(RAZCamera* camera, const char* body, size_t size);

    // Writes a request on channel 0 under the camera's current number, with fresh authentication when the
    // camera has a password; the write's result.
    int sendRAZCommand(RAZCamera* camera, uint16_t type, const char* payload, size_t size);
    // Sends the request (payload already in wire order) again under the next number.
    int resendCommand(RAZCamera* camera, P2PCommand* command);
    int checkSession(RAZCamera* camera, void* sessionInfo);

    void addPending(RAZCamera* camera, uint16_t number, P2PCommand* command);
    P2PCommand* findPending(RAZCamera* camera, uint16_t number);  // with a reference for the caller, or null
    // False when no request has the number: the map is left as it is.
    bool removePending(RAZCamera* camera, uint16_t number);
    void clearPending(RAZCamera* camera);
    void advanceCommandNumber(RAZCamera* camera);

private:
    RAZEngine() = default;

    struct ReceiveContext;
    static bool receiveThreadBody(void* userData, intptr_t param);
    // Writes and enters a request under the current number, then advances it; under the pending lock so
    // that requests of the camera thread and resends of the channel-0 thread never share a number.
    int sendAndTrack(RAZCamera* camera, P2PCommand* command);
    // Puts a frame into the delivery order; under the queue lock.
    void deliverInOrder(RAZCamera* camera, PBMediaFrame* frame);

    PBLock m_contextLock;
    std::map<PBThreadWrapper*, std::unique_ptr<ReceiveContext>> m_contexts;
};

}  // namespace pbase
