#pragma once
// The one engine object behind pbase::PBase. It owns the camera registry, the transports and the media
// parts, gives every registered camera a "CAMERA_THREAD", and turns each request that talks to a camera
// into a message carried out in order on that thread. It implements the callbacks of the transports and of
// the media parts and forwards what they report to the application's PBaseHandler, keeps the application's
// result callbacks, holds camera states back for a second after each start of video, applies the
// peak-time quality policy, wraps encoded talk audio for the transports, and frees idle sessions when a
// transport has too many.

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

#include "P2PEngine.h"
#include "PBMediaPipelines.h"
#include "PBResolutionPolicy.h"
#include "PBase.h"

namespace pbase {

// Messages to a camera's thread; the thread that processes a message destroys it.
enum {
    PB_MSG_CONNECT = 0,
    PB_MSG_DISCONNECT = 1,
    PB_MSG_START_VIDEO = 2,
    PB_MSG_STOP_VIDEO = 3,
    PB_MSG_START_AUDIO = 4,
    PB_MSG_STOP_AUDIO = 5,
    PB_MSG_START_TALK = 6,
    PB_MSG_STOP_TALK = 7,
    PB_MSG_START_TALK_ENCODER = 8,
    PB_MSG_STOP_TALK_ENCODER = 9,
    PB_MSG_COMMAND = 10,
};

class PBMessage : public PBObject {
public:
    explicit PBMessage(int type) : type(type) {}
    int type;
};

class PBConnectMessage : public PBMessage {
public:
    explicit PBConnectMessage(bool skipLimit) : PBMessage(PB_MSG_CONNECT), skipLimit(skipLimit) {}
    int skipLimit;
};

class PBStartVideoMessage : public PBMessage {
public:
    PBStartVideoMessage(int64_t startTime, int quality)
        : PBMessage(PB_MSG_START_VIDEO), startTime(startTime), quality(quality) {}
    int64_t startTime;
    int quality;
};

class PBStartTalkMessage : public PBMessage {
public:
    PBStartTalkMessage(int talkChannel, uint8_t talkMode)
        : PBMessage(PB_MSG_START_TALK_ENCODER), talkChannel(talkChannel), talkMode(talkMode) {}
    int talkChannel;
    uint8_t talkMode;
};

// Destroying the message does not release the command.
class PBCommandMessage : public PBMessage {
public:
    explicit PBCommandMessage(P2PCommand* command) : PBMessage(PB_MSG_COMMAND), command(command) {}
    P2PCommand* command;
};

class PBaseImpl : public PBase, public P2PEngineHandler, public VideoEngineHandler, public VoiceEngineHandler {
public:
    static PBaseImpl* instance(PBaseHandler* handler);

    // Installs the media parts (null: none). Called once at start-up, before any camera streams.
    void setMediaPipelines(PBVideoPipeline* video, PBVoicePipeline* voice, PBLocalRecorder* recorder);

    // PBase
    int initialize() override;
    int uninitialize() override;
    void registerCamera(const std::string& cameraID, int p2pType, const std::string& account,
                        const std::string& password, bool wakeUp, const std::string& serverString,
                        const std::string& key) override;
    void reserved(uint32_t value) override;
    int connectCamera(const std::string& cameraID, bool skipLimit) override;
    int disconnectCamera(const std::string& cameraID) override;
    bool isCameraConnected(const std::string& cameraID) override;
    int startVideo(const std::string& cameraID, int64_t startTime, int quality, typePBResultFunc func) override;
    int startLiveVideo(const std::string& cameraID, int quality, typePBResultFunc func) override;
    int stopVideo(const std::string& cameraID) override;
    int startAudio(const std::string& cameraID, typePBResultFunc func) override;
    int stopAudio(const std::string& cameraID) override;
    int reservedRequestA(const std::string& cameraID, uint32_t value) override;
    int reservedRequestB(const std::string& cameraID) override;
    int startTalk(const std::string& cameraID, int talkChannel, uint8_t talkMode, typePBResultFunc func) override;
    int stopTalk(const std::string& cameraID) override;
    void sendTalkAudio(double timestamp, const char* pcm, int length) override;
    int getCameraInfo(const std::string& cameraID, typePBResultFunc func) override;
    int getCameraVersion(const std::string& cameraID, typePBResultFunc func) override;
    int getVideoRecordList(const std::string& cameraID, typePBResultFunc func) override;
    int setVideoResolution(const std::string& cameraID, int quality, typePBResultFunc func) override;
    int deviceCommand1329(const std::string& cameraID, uint32_t value, typePBResultFunc func) override;
    int deviceCommand1321(const std::string& cameraID, uint32_t value, uint32_t unused1, uint32_t unused2,
                          typePBResultFunc func) override;
    int deviceCommand1302(const std::string& cameraID, const std::string& text, typePBResultFunc func) override;
    int deviceCommand1308(const std::string& cameraID, typePBResultFunc func) override;
    int deviceCommand1309(const std::string& cameraID, typePBResultFunc func) override;
    int deviceCommand1304(const std::string& cameraID, bool flag, typePBResultFunc func) override;
    int deviceCommand1305(const std::string& cameraID, bool flag, typePBResultFunc func) override;
    int deviceCommand131F(const std::string& cameraID, bool flag, typePBResultFunc func) override;
    int deviceCommand130A(const std::string& cameraID, bool flag, typePBResultFunc func) override;
    int deviceCommand1315(const std::string& cameraID, bool flag, typePBResultFunc func) override;
    int deviceCommand132D(const std::string& cameraID, int value, typePBResultFunc func) override;
    int deviceCommand132F(const std::string& cameraID, int value, typePBResultFunc func) override;
    int deviceCommand1325(const std::string& cameraID, bool flag, uint32_t v1, uint32_t v2, uint32_t v3, uint32_t v4,
                          uint32_t v5, typePBResultFunc func) override;
    int deviceCommand1327(const std::string& cameraID, typePBResultFunc func) override;
    int deviceCommand132B(const std::string& cameraID, uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e,
                          uint32_t f, typePBResultFunc func) override;
    int deviceCommand1335(const std::string& cameraID, uint32_t value, typePBResultFunc func) override;
    int deviceCommand1331(const std::string& cameraID, uint32_t value, typePBResultFunc func) override;
    int deviceCommand1333(const std::string& cameraID, uint32_t value, typePBResultFunc func) override;
    int setPlaybackSpeed(const std::string& cameraID, uint32_t speed, typePBResultFunc func) override;
    int deviceCommand1339(const std::string& cameraID, typePBResultFunc func) override;
    int deviceCommand1341(const std::string& cameraID, typePBResultFunc func) override;
    int deviceCommand1343(const std::string& cameraID, typePBResultFunc func) override;
    int deviceCommand133F(const std::string& cameraID, uint32_t value, typePBResultFunc func) override;
    int deviceCommand1347(const std::string& cameraID, uint32_t value, typePBResultFunc func) override;
    int deviceCommand1349(const std::string& cameraID, typePBResultFunc func) override;
    int deviceCommand1345(const std::string& cameraID, uint32_t value, typePBResultFunc func) override;
    int deviceCommand03C0(const std::string& cameraID, uint32_t value, typePBResultFunc func) override;
    int deviceCommand133B(const std::string& cameraID, uint32_t value, typePBResultFunc func) override;
    int deviceCommand133D(const std::string& cameraID, typePBResultFunc func) override;
    int deviceCommand134F(const std::string& cameraID, uint32_t value, typePBResultFunc func) override;
    int deviceCommand1351(const std::string& cameraID, uint32_t value, typePBResultFunc func) override;
    int deviceCommand1355(const std::string& cameraID, typePBResultFunc func) override;
    int deviceCommand4000(const std::string& cameraID, typePBResultFunc func) override;
    int deviceCommand4002(const std::string& cameraID, uint32_t value, typePBResultFunc func) override;
    int deviceCommand4006(const std::string& cameraID, uint32_t value, typePBResultFunc func) override;
    int deviceCommand4007(const std::string& cameraID, uint32_t a, uint32_t b, typePBResultFunc func) override;
    int deviceCommand4009(const std::string& cameraID, uint32_t a, uint32_t b, typePBResultFunc func) override;
    int deviceCommand400B(const std::string& cameraID, uint32_t value, typePBResultFunc func) override;
    int deviceCommand4010(const std::string& cameraID, uint32_t value, typePBResultFunc func) override;
    int ctrlPTZDirection(const std::string& cameraID, uint32_t direction, uint32_t value,
                         typePBResultFunc func) override;
    int stopPTZ(const std::string& cameraID, typePBResultFunc func) override;
    int deviceCommand4014(const std::string& cameraID, typePBResultFunc func) override;
    int deviceCommand4015(const std::string& cameraID, uint32_t a, uint32_t b, typePBResultFunc func) override;
    PBAudioFrame* getAudioFrame(const std::string& cameraID) override;
    int readTalkAudio(const std::string& cameraID, char* buffer, int* length) override;
    void setLogLevel(int level) override;
    void setLogMask(int mask) override;
    void setResolutionPolicy(int normal_rate, int peak_rate, int start1, int end1, int start2, int end2, int start3,
                             int end3, int start4, int end4, int start5, int end5) override;
    bool startLocalRecord(const std::string& cameraID, const char* utf8Path, PBaseLocalRecodeHandler* handler) override;
    bool stopLocalRecord(const std::string& cameraID) override;

    // P2PEngineHandler
    void onCameraState(PBCamera* camera, int state) override;
    void onP2PError(PBCamera* camera, int errorCode) override;
    void onCommandResponse(PBCamera* camera, P2PCommand* response, int result) override;
    void onConnectResult(PBCamera* camera, int result, bool doConnect) override;
    void onRecvVideoFrame(PBCamera* camera, PBMediaFrame* frame) override;
    int onRecvAudioFrame(PBCamera* camera, PBAudioFrame* frame) override;
    void onSessionTooMany(PBCamera* camera, unsigned count, bool post) override;
    int checkResolutionLimit(PBCamera* camera, int quality) override;

    // VideoEngineHandler
    void onVideoFrameReadyForRender(PBMediaFrame* frame) override;

    // VoiceEngineHandler
    void onVoiceEngineEvent(int event) override;
    void onEncodedTalkAudio(PBAudioFrame* encoded, bool talkCodec) override;

    // Carries a message out on the camera's thread and destroys it.
    void processMessage(PBCamera* camera, PBMessage* message);

private:
    PBaseImpl();
    ~PBaseImpl() = default;

    static bool cameraThreadBody(void* userData, intptr_t param);
    static void onStateTimer(unsigned timerId, void* user);
    static void onReplyTimer(unsigned timerId, void* user);

    // The registered camera of a request, or null with *result set (-10007 empty id, -10004 unknown id).
    PBCamera* findCamera(const std::string& cameraID, int* result);
    PBThreadWrapper* makeCameraThread();
    // Queues a message; on failure the message is destroyed (with its command) and -1 returned.
    int postToCamera(PBCamera* camera, PBMessage* message);
    // Keeps a non-null callback under the key.
    void keepResponseCallback(int responseType, typePBResultFunc func);
    void keepMessageCallback(int messageType, typePBResultFunc func);
    typePBResultFunc responseCallback(int responseType);
    typePBResultFunc messageCallback(int messageType);
    // Builds the command, keeps the callback under responseType (none: -1) and queues it.
    int sendDeviceCommand(const std::string& cameraID, uint32_t type, int size,
                          std::initializer_list<std::pair<int, uint32_t>> words, int responseType,
                          typePBResultFunc func);
    int sendDeviceCommandBody(PBCamera* camera, P2PCommand* command, int responseType, typePBResultFunc func);

    // A command's awaited reply: its limit starts (the timer's id, 0 when none could start). A reply of the
    // type from the camera ends every wait for it; the limit ends one with PB_ERROR_NO_REPLY, given to the
    // callback of that command, and so does a disconnect of the camera, for all of its waits at once.
    unsigned awaitReply(const std::string& cameraID, int responseType, typePBResultFunc func);
    void replyArrived(const std::string& cameraID, int responseType);
    void endAwaitedReply(unsigned timerId);
    // Reports every wait of the camera ended, on the calling thread, after the report of a limit that is
    // running on the timer thread: none of the camera's waits reaches a callback after this returns.
    void endAwaitedReplies(const std::string& cameraID);

    bool startCameraStateTimer(PBCamera* camera, int seconds);
    void stopCameraStateTimer(PBCamera* camera);
    void onUpdateCameraState(PBCamera* camera, unsigned timerId);

    std::atomic<PBaseHandler*> m_handler{nullptr};
    PBCameraManager* m_cameraManager = nullptr;
    P2PEngineManager* m_engineManager = nullptr;
    std::atomic<PBVideoPipeline*> m_videoEngine{nullptr};
    std::atomic<PBVoicePipeline*> m_voiceEngine{nullptr};
    std::atomic<PBLocalRecorder*> m_localRecorder{nullptr};

    PBLock m_callbackLock;  // guards both callback maps
    std::map<int, typePBResultFunc> m_responseCallbacks;
    std::map<int, typePBResultFunc> m_messageCallbacks;

    PBLock m_spareThreadLock;
    PBThreadWrapper* m_spareThread = nullptr;

    struct AwaitedReply {
        std::string cameraID;
        int responseType = 0;
        typePBResultFunc func = nullptr;
        bool ending = false;  // its limit's callback is reporting it
    };
    void reportNoReply(const AwaitedReply& reply);
    PBLock m_replyLock;  // guards the awaited replies, by the id of their limit's timer (oldest first)
    std::map<unsigned, AwaitedReply> m_awaitedReplies;

    PBLock m_stateTimerLock;  // guards the timer map
    std::map<std::string, unsigned> m_stateTimers;

    PBLock m_policyLock;
    PBResolutionPolicy m_policy;

    PBLock m_talkLock;  // guards the talking camera and the talk frame counter
    int m_talkFrameCounter = 0;
    PBCamera* m_talkingCamera = nullptr;
};

}  // namespace pbase
