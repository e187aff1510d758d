#pragma once
// The transport of TUTK cameras (p2p type 1) over the IOTC/AV layer of platform/tutk: an IOTC session
// by UID, an AV client channel (logged in with the camera's nonce and digest) that carries the IO-control
// commands and the camera's video and audio, and an AV server channel on IOTC channel 4 for talk audio.
// Per connected camera three receive threads (commands, video, audio) and one short-lived thread that
// opens the talk channel. Payloads and frame information travel in the PC's byte order.

#include <map>
#include <memory>
#include <vector>

#include "P2PEngine.h"

namespace pbase {

class TUTKEngine : public P2PEngine {
public:
    // Made on first use and never destroyed; the first non-null handler given is kept.
    static TUTKEngine* get(P2PEngineHandler* handler);
    static TUTKEngine* get();

    int startEngine() override;
    void stopEngine() override;
    int stopVideo(PBCamera* camera) override;
    bool isSessionAlive(PBCamera* camera) override;
    int doConnectCamera(PBCamera* camera) override;
    int doDisconnectCamera(PBCamera* camera) override;
    int doStartVideo(PBCamera* camera, int64_t startTime) override;
    int doSendP2PCommand(PBCamera* camera, P2PCommand* command) override;
    int doSendAudioFrame(PBCamera* camera, PBTalkFrame* talkFrame) override;

    // The session check of a connect: the mode goes to connectMode; a dead session is disconnected.
    int checkSession(PBCamera* camera, void* sessionInfo);
    // The thread starts and stops hold the camera lock (as a disconnect does): a thread object is published
    // and started, or stopped and deleted, as one step, so one side alone deletes it and never before its
    // start. A start after the camera's channel was closed starts nothing.
    int startReceiveThreads(TUTKCamera* camera);
    int stopReceiveDataThread(TUTKCamera* camera, bool force);
    int startAVServer(TUTKCamera* camera);

    // One receive each; false when the thread is to end.
    bool receiveCommandThreadProcessor(TUTKCamera* camera, std::vector<char>& buffer);
    bool receiveVideoThreadProcessor(TUTKCamera* camera, int avChannelID, std::vector<char>& buffer);
    bool receiveAudioThreadProcessor(TUTKCamera* camera, int avChannelID, std::vector<char>& buffer);
    // Opens the talk channel: up to three attempts 50 ms apart, given up when the thread is asked to stop.
    void avServerThreadProcessor(TUTKCamera* camera);
    // What a receive thread does with an error: 0 goes on, the (negative) error ends the thread after it
    // was reported.
    int processRecvError(PBCamera* camera, int error);

    // Receive buffers.
    static constexpr int kCommandBufferSize = 51200;
    static constexpr int kVideoBufferSize = 2097152;
    static constexpr int kAudioBufferSize = 4096;

private:
    TUTKEngine() = default;

    enum class Stream { Command, Video, Audio, AVServer };
    struct ThreadContext;
    static bool threadBody(void* userData, intptr_t param);
    PBThreadWrapper* makeThread(TUTKCamera* camera, Stream stream, const char* name);
    // Asks the thread to stop; with `join` also waits for it, deletes it and clears the slot. Under the
    // camera lock.
    void stopThread(std::atomic<PBThreadWrapper*>& slot, bool join);

    PBLock m_contextLock;
    std::map<PBThreadWrapper*, std::unique_ptr<ThreadContext>> m_contexts;
};

}  // namespace pbase
