#pragma once
// The camera engine's boundary: the one engine object (pbase::PBase, from getInstance), the callbacks the
// application implements (PBaseHandler, PBaseLocalRecodeHandler) and the per-request result callback.
//
// Operations are called on the application's thread. A request that talks to a camera is queued to the
// camera's own thread and carried out there in order; its immediate result is that of queuing it (0, or
// PB_POST_FAILED). Callbacks arrive on engine threads; the application moves them to its own thread and
// never blocks in them.

#include <cstdint>
#include <string>

#include "PBFrame.h"
#include "PBaseDefine.h"

namespace pbase {

// A request's result. For device commands it is called with the response's result, payload and length;
// for the starts of video, audio and talk with the result of carrying the request out: no data, except
// for a start of video one byte, the video session it began (its frames carry that sessionCount).
// A callback is kept under its key (the response type, or the request's message type) until a later
// request gives another one under the same key; it then serves answers of that key for every camera.
typedef void (*typePBResultFunc)(const std::string& cameraID, int resultCode, const char* data, int dataSize);

class PBaseHandler {
public:
    // Never PB_CAMERA_STATE_FIRST_FRAME; held back for a second after each startVideo.
    virtual void onCameraState(const std::string& cameraID, int state) = 0;
    virtual void onPBError(const std::string& cameraID, int errorCode) = 0;
    // result: a connection mode on success, else a negative code; doConnect false when the session was
    // already up.
    virtual void onConnectResult(const std::string& cameraID, int result, bool doConnect) = 0;
    // A decoded picture, on the camera's decode thread; the frame stays the engine's.
    virtual void onVideoFrameReadyForRender(PBMediaFrame* frame) = 0;
    virtual void onVoiceEngineEvent(int event) = 0;
    // A high-resolution request was lowered to standard resolution by the peak-time policy.
    virtual void onResolutionLimited(const std::string& cameraID) = 0;
    virtual ~PBaseHandler() = default;
};

// Callbacks of a local recording, on the recorder's thread.
class PBaseLocalRecodeHandler {
public:
    virtual void onLocalRecordError(const std::string& cameraID) = 0;
    // 0 when the file has been opened, then each time the whole-second count changes.
    virtual void onLocalRecordDuration(const std::string& cameraID, int64_t seconds) = 0;
    virtual ~PBaseLocalRecodeHandler() = default;
};

class PBase {
public:
    // The one engine object, made on the first call; the first non-null handler given becomes its handler.
    static PBase* getInstance(PBaseHandler* handler);

    virtual int initialize() = 0;
    virtual int uninitialize() = 0;
    virtual void registerCamera(const std::string& cameraID, int p2pType, const std::string& account,
                                const std::string& password, bool wakeUp, const std::string& serverString,
                                const std::string& key) = 0;
    virtual void reserved(uint32_t value) = 0;
    virtual int connectCamera(const std::string& cameraID, bool skipLimit) = 0;
    // Not queued: stops decoding and listening, then disconnects on the caller's thread; every command of the
    // camera still awaiting its reply has its result callback called with PB_ERROR_NO_REPLY before it returns.
    virtual int disconnectCamera(const std::string& cameraID) = 0;
    virtual bool isCameraConnected(const std::string& cameraID) = 0;
    // startTime 0 for live video, else the UTC start (seconds since 1970) of SD-card playback. Its result is
    // PB_ERROR_MEDIA_UNAVAILABLE, and nothing is asked of the camera, when the media libraries cannot be loaded.
    virtual int startVideo(const std::string& cameraID, int64_t startTime, int quality, typePBResultFunc func) = 0;
    virtual int startLiveVideo(const std::string& cameraID, int quality, typePBResultFunc func) = 0;
    virtual int stopVideo(const std::string& cameraID) = 0;
    virtual int startAudio(const std::string& cameraID, typePBResultFunc func) = 0;
    virtual int stopAudio(const std::string& cameraID) = 0;
    virtual int reservedRequestA(const std::string& cameraID, uint32_t value) = 0;
    virtual int reservedRequestB(const std::string& cameraID) = 0;
    // talkMode not 0: AAC talk audio, else G.726.
    virtual int startTalk(const std::string& cameraID, int talkChannel, uint8_t talkMode, typePBResultFunc func) = 0;
    virtual int stopTalk(const std::string& cameraID) = 0;
    virtual void sendTalkAudio(double timestamp, const char* pcm, int length) = 0;

    // Device commands: each is queued to the camera's thread; the callback is kept under the response type.
    virtual int getCameraInfo(const std::string& cameraID, typePBResultFunc func) = 0;
    virtual int getCameraVersion(const std::string& cameraID, typePBResultFunc func) = 0;
    virtual int getVideoRecordList(const std::string& cameraID, typePBResultFunc func) = 0;
    virtual int setVideoResolution(const std::string& cameraID, int quality, typePBResultFunc func) = 0;
    virtual int deviceCommand1329(const std::string& cameraID, uint32_t value, typePBResultFunc func) = 0;
    virtual int deviceCommand1321(const std::string& cameraID, uint32_t value, uint32_t unused1, uint32_t unused2,
                                  typePBResultFunc func) = 0;
    virtual int deviceCommand1302(const std::string& cameraID, const std::string& text, typePBResultFunc func) = 0;
    virtual int deviceCommand1308(const std::string& cameraID, typePBResultFunc func) = 0;
    virtual int deviceCommand1309(const std::string& cameraID, typePBResultFunc func) = 0;
    virtual int deviceCommand1304(const std::string& cameraID, bool flag, typePBResultFunc func) = 0;
    virtual int deviceCommand1305(const std::string& cameraID, bool flag, typePBResultFunc func) = 0;
    virtual int deviceCommand131F(const std::string& cameraID, bool flag, typePBResultFunc func) = 0;
    virtual int deviceCommand130A(const std::string& cameraID, bool flag, typePBResultFunc func) = 0;
    virtual int deviceCommand1315(const std::string& cameraID, bool flag, typePBResultFunc func) = 0;
    virtual int deviceCommand132D(const std::string& cameraID, int value, typePBResultFunc func) = 0;
    virtual int deviceCommand132F(const std::string& cameraID, int value, typePBResultFunc func) = 0;
    virtual int deviceCommand1325(const std::string& cameraID, bool flag, uint32_t v1, uint32_t v2, uint32_t v3,
                                  uint32_t v4, uint32_t v5, typePBResultFunc func) = 0;
    virtual int deviceCommand1327(const std::string& cameraID, typePBResultFunc func) = 0;
    virtual int deviceCommand132B(const std::string& cameraID, uint32_t a, uint32_t b, uint32_t c, uint32_t d,
                                  uint32_t e, uint32_t f, typePBResultFunc func) = 0;
    virtual int deviceCommand1335(const std::string& cameraID, uint32_t value, typePBResultFunc func) = 0;
    virtual int deviceCommand1331(const std::string& cameraID, uint32_t value, typePBResultFunc func) = 0;
    virtual int deviceCommand1333(const std::string& cameraID, uint32_t value, typePBResultFunc func) = 0;
    virtual int setPlaybackSpeed(const std::string& cameraID, uint32_t speed, typePBResultFunc func) = 0;
    virtual int deviceCommand1339(const std::string& cameraID, typePBResultFunc func) = 0;
    virtual int deviceCommand1341(const std::string& cameraID, typePBResultFunc func) = 0;
    virtual int deviceCommand1343(const std::string& cameraID, typePBResultFunc func) = 0;
    virtual int deviceCommand133F(const std::string& cameraID, uint32_t value, typePBResultFunc func) = 0;
    virtual int deviceCommand1347(const std::string& cameraID, uint32_t value, typePBResultFunc func) = 0;
    virtual int deviceCommand1349(const std::string& cameraID, typePBResultFunc func) = 0;
    virtual int deviceCommand1345(const std::string& cameraID, uint32_t value, typePBResultFunc func) = 0;
    virtual int deviceCommand03C0(const std::string& cameraID, uint32_t value, typePBResultFunc func) = 0;
    virtual int deviceCommand133B(const std::string& cameraID, uint32_t value, typePBResultFunc func) = 0;
    virtual int deviceCommand133D(const std::string& cameraID, typePBResultFunc func) = 0;
    virtual int deviceCommand134F(const std::string& cameraID, uint32_t value, typePBResultFunc func) = 0;
    virtual int deviceCommand1351(const std::string& cameraID, uint32_t value, typePBResultFunc func) = 0;
    virtual int deviceCommand1355(const std::string& cameraID, typePBResultFunc func) = 0;
    virtual int deviceCommand4000(const std::string& cameraID, typePBResultFunc func) = 0;
    virtual int deviceCommand4002(const std::string& cameraID, uint32_t value, typePBResultFunc func) = 0;
    virtual int deviceCommand4006(const std::string& cameraID, uint32_t value, typePBResultFunc func) = 0;
    virtual int deviceCommand4007(const std::string& cameraID, uint32_t a, uint32_t b, typePBResultFunc func) = 0;
    virtual int deviceCommand4009(const std::string& cameraID, uint32_t a, uint32_t b, typePBResultFunc func) = 0;
    virtual int deviceCommand400B(const std::string& cameraID, uint32_t value, typePBResultFunc func) = 0;
    virtual int deviceCommand4010(const std::string& cameraID, uint32_t value, typePBResultFunc func) = 0;
    virtual int ctrlPTZDirection(const std::string& cameraID, uint32_t direction, uint32_t value,
                                 typePBResultFunc func) = 0;
    virtual int stopPTZ(const std::string& cameraID, typePBResultFunc func) = 0;
    virtual int deviceCommand4014(const std::string& cameraID, typePBResultFunc func) = 0;
    virtual int deviceCommand4015(const std::string& cameraID, uint32_t a, uint32_t b, typePBResultFunc func) = 0;

    // The next decoded audio frame of the camera, or null; the caller deletes it.
    virtual PBAudioFrame* getAudioFrame(const std::string& cameraID) = 0;
    virtual int readTalkAudio(const std::string& cameraID, char* buffer, int* length) = 0;
    virtual void setLogLevel(int level) = 0;
    virtual void setLogMask(int mask) = 0;
    // Rates in percent; periods in seconds since local midnight.
    virtual void setResolutionPolicy(int normal_rate, int peak_rate, int start1, int end1, int start2, int end2,
                                     int start3, int end3, int start4, int end4, int start5, int end5) = 0;
    virtual bool startLocalRecord(const std::string& cameraID, const char* utf8Path,
                                  PBaseLocalRecodeHandler* handler) = 0;
    virtual bool stopLocalRecord(const std::string& cameraID) = 0;

protected:
    PBase() = default;
    ~PBase() = default;  // the engine object lives as long as the process
};

// How long a command that awaits a reply waits for it: when none of its type comes from its camera in that
// time (also when the command found no session to go out on), its result callback is called once with
// PB_ERROR_NO_REPLY. That call comes on the engine's timer thread, not on the camera's thread that delivers
// replies (or at once on the caller's thread, when the camera is disconnected before); a reply that arrives after the
// limit is still passed to the same callback, so a caller may see PB_ERROR_NO_REPLY first and the late reply's result
// after it. The application sets the limit once at start-up; 15 s until then.
void setCommandReplyLimitMs(unsigned limitMs);

}  // namespace pbase
