/*
 * Drives TUTK cameras over the IOTC and AV calls: a connect opens a session, logs in on an AV
 * channel, then starts the receive threads and a thread that opens the talk channel. Each receive
 * thread does one receive per pass of threadBody, hands what arrives to the base-class callbacks
 * and ends when processRecvError gives back an error. The ids in the camera record are the shared
 * state: a negative session or channel id means that part is not open, and senders and threads
 * check it. doDisconnectCamera is also the way out for failed connects and dead sessions.
 * startEngine has to succeed before commands can be sent.
 */
#include "TUTKEngine.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "PBaseDefine.h"
#include "thread/PlatformThread.h"
#include "tutk/TUTK_API.h"

namespace pbase {

namespace {

constexpr unsigned kMaxSessions = 32;
constexpr int kMaxChannels = 32;
constexpr unsigned kLoginTimeoutSec = 30;
constexpr unsigned char kAVClientChannel = 0;
constexpr unsigned char kTalkChannel = 4;
// A command receive waits at most this long, so the command thread comes back to its loop, and to
// a stop request, about every 10 ms on a quiet channel.
constexpr int kIOCtrlTimeoutMs = 10;
constexpr int kIdleStepMs = 10;
// The pause follows every failed attempt, the last one included, so a talk channel that never
// opens costs 3 x 50 = 150 ms of sleep besides the attempts themselves.
constexpr int kAVServerAttempts = 3;
constexpr int kAVServerRetryMs = 50;
// The expected-size argument of a video receive starts here.
constexpr int kExpectedFrameSize = 500000;
// Talk frames carry the first 16 bytes of their frame information.
constexpr int kTalkInfoSize = 16;

// The type tag is checked before the static cast, which checks nothing itself. Null comes back for
// a null camera and for one of another transport; callers turn it into an error code or false.
TUTKCamera* asTUTK(PBCamera* camera) {
    return camera && camera->p2pType == PB_P2P_TYPE_TUTK ? static_cast<TUTKCamera*>(camera) : nullptr;
}

// Copies the value in the machine's own byte order: on a little-endian PC, 1 becomes the bytes 01
// 00 00 00. memcpy spares `out` any alignment; the caller must have 4 bytes of room there.
void putU32(char* out, uint32_t value) {
    std::memcpy(out, &value, 4);
}

}  // namespace

// What a thread gets as its user data. m_contexts owns it under the thread's pointer, and it must
// outlive the thread, which works in `buffer` on every pass.
struct TUTKEngine::ThreadContext {
    TUTKEngine* engine;
    TUTKCamera* camera;
    Stream stream;
    int avChannelID;  // the media threads read the channel they were started for
    std::vector<char> buffer;
};

// The function-local static makes concurrent first calls share one engine. The handler is passed
// on at every call, including the null from the overload without arguments.
TUTKEngine* TUTKEngine::get(P2PEngineHandler* handler) {
    static TUTKEngine* engine = new TUTKEngine;
    engine->installHandler(handler);
    return engine;
}

TUTKEngine* TUTKEngine::get() {
    return get(nullptr);
}

// Brings up IOTC first and AV on top of it. Returns 0 when running, also when it was running
// before, else the library's negative error. m_inited is set only once both layers are up, so a
// failed start can be tried again.
int TUTKEngine::startEngine() {
    if (m_inited) {
        PB_LOG(1, 12, "TUTK already inited ,Don't need to init!");
        return 0;
    }
    unsigned version = 0;
    IOTC_Get_Version(&version);
    // The version is packed one byte per part, highest first: 0x01020A03 is logged as 1.2.10.3.
    PB_LOG(1, 12, "TUTK SDK Version:%d.%d.%d.%d", (version >> 24) & 0xFF, (version >> 16) & 0xFF, (version >> 8) & 0xFF,
           version & 0xFF);
    // The session limit takes effect only if it is set before IOTC is initialized.
    IOTC_Set_Max_Session_Number(kMaxSessions);
    const int result = IOTC_Initialize2(0);
    // An IOTC layer that is already up counts as success, and only AV is still to be initialized.
    if (result != IOTC_ER_NoERROR && result != IOTC_ER_ALREADY_INITIALIZED) {
        PB_LOG(1, 12, "IOTC_Initialize2 return error:%d", result);
        return result;
    }
    const int av = avInitialize(kMaxChannels);
    // avInitialize returns the number of channels it granted, so only a negative value is a
    // failure. IOTC is then taken down again, so that no half-started engine stays behind.
    if (av < 0) {
        PB_LOG(1, 12, "IOTC_Initialize2 return OK, But avInitialize return error:%d", av);
        IOTC_DeInitialize();
        return av;
    }
    m_inited = true;
    return 0;
}

// Takes the layers down in the reverse order of startEngine, since AV runs on top of IOTC. On an
// engine that is not running it does nothing.
void TUTKEngine::stopEngine() {
    if (m_inited) {
        avDeInitialize();
        IOTC_DeInitialize();
    }
    m_inited = false;
}

// More than a query: a session found dead is disconnected on the spot, with all that
// doDisconnectCamera does to the record and threads. A camera that is not connected gives false
// without a library call.
bool TUTKEngine::isSessionAlive(PBCamera* base) {
    TUTKCamera* camera = asTUTK(base);
    if (!camera || !camera->isConnected()) {
        return false;
    }
    if (IOTC_Session_Check(camera->sessionID, nullptr) >= 0) {
        return true;
    }
    // The session has ended (the camera went away or fell silent): close it now, so that its place in the
    // session table and its threads are freed before a reconnect resets the record and loses its ids.
    doDisconnectCamera(camera);
    return false;
}

int TUTKEngine::checkSession(PBCamera* base, void* sessionInfo) {
    TUTKCamera* camera = asTUTK(base);
    if (!camera) {
        return PB_ERROR_EMPTY_CAMERA_ID;
    }
    // A negative sessionID is an error code here: doConnectCamera stores the connect's result as
    // it is, so a connect that returned -13 makes this return -13.
    if (camera->sessionID < 0) {
        return camera->sessionID;
    }
    auto* info = static_cast<st_SInfo*>(sessionInfo);
    const int result = IOTC_Session_Check(camera->sessionID, info);
    if (result < 0) {
        doDisconnectCamera(camera);
        return result;
    }
    // Only modes up to IOTC_MODE_LAN are taken over; with any other value connectMode stays as it
    // was.
    if (info && info->mode <= IOTC_MODE_LAN) {
        camera->connectMode = info->mode;
    }
    return result;
}

// Blocks through the connect and the login, so it belongs on a thread that may wait. Returns the
// AV channel id (0 or more) or a negative error, and every failure after the first state report
// ends in doDisconnectCamera.
int TUTKEngine::doConnectCamera(PBCamera* base) {
    TUTKCamera* camera = asTUTK(base);
    if (!camera) {
        return PB_ERROR_EMPTY_CAMERA_ID;
    }
    onCameraState(camera, PB_CAMERA_STATE_CONNECTING);
    int result = 0;
    camera->lock();
    // The id is reserved and published before the blocking connect, because it is the handle by
    // which a disconnect on another thread can stop that connect.
    const int pending = IOTC_Get_SessionID();
    camera->pendingSessionID = pending;
    camera->unlock();
    if (pending >= 0) {
        const int session = IOTC_Connect_ByUID_Parallel(camera->cameraID.c_str(), pending);
        PB_LOG(1, 12, "IOTC_Connect_ByUID_Parallel(CameraID:%s) ==> Return:%d.......", camera->cameraID.c_str(),
               session);
        // The id is stored under the lock the disconnect holds. A disconnect that came while the connect ran
        // (too late to stop it) has reset the record: the session the connect got is closed, not stored.
        camera->lock();
        const bool disconnected = camera->pendingSessionID != pending;
        if (!disconnected) {
            camera->sessionID = session;
        }
        camera->unlock();
        if (disconnected) {
            if (session >= 0) {
                IOTC_Session_Close(session);
            }
            result = IOTC_ER_CONNECT_IS_STOPPED;
        } else {
            st_SInfo info;
            std::memset(&info, 0, sizeof info);
            // Covers a failed connect as well: the negative id just stored comes straight back as
            // the result.
            result = checkSession(camera, &info);
        }
    } else {
        result = pending;
    }
    // checkSession may already have disconnected the camera. The second disconnect below then
    // works on a reset record and finds no session or channel to close.
    if (result < 0) {
        onCameraState(camera, PB_CAMERA_STATE_CONNECT_FAILED);
        doDisconnectCamera(camera);
        return result;
    }
    onCameraState(camera, PB_CAMERA_STATE_P2P_CONNECTED);
    onCameraState(camera, PB_CAMERA_STATE_AV_CONNECTING);
    unsigned serviceType = 0;
    int resend = 0;
    // The nonce and digest are the login's account and password; neither goes into the log.
    const std::string nonce = camera->getAuthNonce();
    const std::string digest = camera->getAuthDigest();
    // Waits up to 30 seconds for the camera's answer. The two strings are held in locals so that
    // the pointers given here stay valid for the whole call.
    const int channel = avClientStart2(camera->sessionID, nonce.c_str(), digest.c_str(), kLoginTimeoutSec, &serviceType,
                                       kAVClientChannel, &resend);
    camera->avChannelID = channel;
    PB_LOG(1, 12, "avClientStart2(cameraID:%s) ==> resend:%d, Channel ID:%d.......", camera->cameraID.c_str(), resend,
           channel);
    if (channel < 0) {
        onCameraState(camera, PB_CAMERA_STATE_AV_START_FAILED);
        doDisconnectCamera(camera);
    } else {
        onCameraState(camera, PB_CAMERA_STATE_AV_STARTED);
        onCameraState(camera, PB_CAMERA_STATE_READY);
        // The threads start after the ready state was reported, so the state comes ahead of the
        // first data they deliver. The results of both starts are not looked at: a talk channel
        // that fails to open does not fail the connect.
        startReceiveThreads(camera);
        startAVServer(camera);
    }
    return channel;
}

// Creates the thread without starting it, so the caller can publish it in its slot first. The
// channel id is copied at this moment, so the login must be done before a media thread is made. If
// no thread can be created, the context is freed on return and null comes back.
PBThreadWrapper* TUTKEngine::makeThread(TUTKCamera* camera, Stream stream, const char* name) {
    auto context = std::make_unique<ThreadContext>();
    context->engine = this;
    context->camera = camera;
    context->stream = stream;
    context->avChannelID = camera->avChannelID;
    PBThreadWrapper* thread = createThread(&TUTKEngine::threadBody, context.get(), name);
    if (!thread) {
        return nullptr;
    }
    // The map is shared by all cameras while the camera lock covers just one, so it has a lock of
    // its own.
    PBLockGuard guard(m_contextLock);
    m_contexts[thread] = std::move(context);
    return thread;
}

void TUTKEngine::stopThread(std::atomic<PBThreadWrapper*>& slot, bool join) {
    PBThreadWrapper* thread = slot;
    if (!thread) {
        return;
    }
    // A thread never waits for itself (a callback on it may end up disconnecting its camera): it only
    // learns that it is to stop, and its object goes at the next connect.
    if (!join || thread->getThreadId() == platform::GetCurrentThreadId()) {
        // The slot keeps the thread object in this case; a later call with `join` from another
        // thread waits for it and deletes it.
        thread->stop(0);
        return;
    }
    // The wait comes before the context is taken away, because until the thread has ended it may
    // still be writing into the context's buffer.
    thread->stop(-1);
    slot = nullptr;
    // Declared outside the block so that the context, with a buffer of up to 2 MB, is freed at the
    // return: after the map lock is released and after the thread object is gone.
    std::unique_ptr<ThreadContext> context;
    {
        PBLockGuard guard(m_contextLock);
        auto it = m_contexts.find(thread);
        if (it != m_contexts.end()) {
            context = std::move(it->second);
            m_contexts.erase(it);
        }
    }
    delete thread;
}

int TUTKEngine::startReceiveThreads(TUTKCamera* camera) {
    struct Entry {
        std::atomic<PBThreadWrapper*>* slot;
        Stream stream;
        const char* name;
    };
    const Entry entries[] = {{&camera->commandThread, Stream::Command, "TUTK_RECV_COMMAND"},
                             {&camera->videoThread, Stream::Video, "TUTK_RECV_VIDEO"},
                             {&camera->audioThread, Stream::Audio, "TUTK_RECV_AUDIO"}};
    // Under the camera lock, which a disconnect holds while it stops and deletes the threads: it finds each
    // slot empty or holding a started thread, never an object whose start is still to come.
    std::lock_guard<PBCamera> guard(*camera);
    // All three old threads are cleared before a new one is made, so no thread of an earlier
    // session runs beside the new ones.
    for (const Entry& entry : entries) {
        // A thread of an earlier session has ended already; its object goes now.
        stopThread(*entry.slot, true);
    }
    if (camera->avChannelID < 0) {
        // A disconnect came between the login and here: the closed channel gets no threads.
        return AV_ER_INVALID_SID;
    }
    for (const Entry& entry : entries) {
        PBThreadWrapper* thread = makeThread(camera, entry.stream, entry.name);
        if (!thread) {
            return PB_ERROR_SEND_FAILED;
        }
        *entry.slot = thread;
        // Started only after the slot is filled: the receive functions find their own thread
        // through the slot to see whether a stop was requested.
        thread->start(false);
    }
    return 0;
}

// With `force` false the threads are only asked to stop; with true they are also waited for and
// deleted. doDisconnectCamera calls this while it already holds the camera lock, so that lock has
// to be recursive.
int TUTKEngine::stopReceiveDataThread(TUTKCamera* camera, bool force) {
    PB_LOG(0, 12, "stopReceiveDataThread CameraID:%s,force:%d...", camera->cameraID.c_str(), force);
    std::lock_guard<PBCamera> guard(*camera);
    stopThread(camera->audioThread, force);
    stopThread(camera->videoThread, force);
    stopThread(camera->commandThread, force);
    PB_LOG(0, 12, "stopReceiveDataThread CameraID:%s,force:%d end", camera->cameraID.c_str(), force);
    return 0;
}

int TUTKEngine::startAVServer(TUTKCamera* camera) {
    std::lock_guard<PBCamera> guard(*camera);
    stopThread(camera->avServerThread, true);
    // Nothing to do without a session or with a talk channel already open; both count as success.
    if (camera->sessionID < 0 || camera->avServerChannelID >= 0) {
        return 0;
    }
    PBThreadWrapper* thread = makeThread(camera, Stream::AVServer, "TUTK_AV_SERVER");
    if (!thread) {
        return PB_ERROR_SEND_FAILED;
    }
    camera->avServerThread = thread;
    thread->start(false);
    return 0;
}

// One pass of a thread: true asks for another, false ends it. Each receive buffer is allocated on
// the first pass and reused, so the 2 MB for video are taken only once that thread really runs.
bool TUTKEngine::threadBody(void* userData, intptr_t) {
    auto* context = static_cast<ThreadContext*>(userData);
    TUTKEngine* engine = context->engine;
    switch (context->stream) {
    case Stream::Command:
        if (context->buffer.empty()) {
            context->buffer.resize(kCommandBufferSize);
        }
        return engine->receiveCommandThreadProcessor(context->camera, context->buffer);
    case Stream::Video:
        if (context->buffer.empty()) {
            context->buffer.resize(kVideoBufferSize);
        }
        return engine->receiveVideoThreadProcessor(context->camera, context->avChannelID, context->buffer);
    case Stream::Audio:
        if (context->buffer.empty()) {
            context->buffer.resize(kAudioBufferSize);
        }
        return engine->receiveAudioThreadProcessor(context->camera, context->avChannelID, context->buffer);
    case Stream::AVServer:
        // The talk channel needs a single run, whether it opened or not.
        engine->avServerThreadProcessor(context->camera);
        return false;
    }
    return false;
}

bool TUTKEngine::receiveCommandThreadProcessor(TUTKCamera* camera, std::vector<char>& buffer) {
    // Read anew on each pass, unlike the media threads' fixed copy, so a channel closed meanwhile
    // shows up as a negative id and the thread idles until it is stopped.
    const int channel = camera->avChannelID;
    if (channel < 0) {
        sleepMs(kIdleStepMs);
        return true;
    }
    // Clears what the previous command left, so the bytes behind a shorter one are zero.
    std::memset(buffer.data(), 0, buffer.size());
    unsigned type = 0;
    const int result = avRecvIOCtrl(channel, &type, buffer.data(), static_cast<int>(buffer.size()), kIOCtrlTimeoutMs);
    if (result < 0) {
        PBThreadWrapper* thread = camera->commandThread;
        if (thread && thread->isStopRequested()) {
            return false;  // the error comes from this side's own close
        }
        return processRecvError(camera, result) == 0;
    }
    // `result` is the command's length; one that exceeds the buffer would make P2PCommand read
    // past its end.
    if (result > static_cast<int>(buffer.size())) {
        PB_LOG(1, 12, "cameraID:%s,command of %d bytes dropped", camera->cameraID.c_str(), result);
        return true;
    }
    // These two types are consumed here and do not reach the callback.
    if (type == PB_CMD_NO_REPLY || type == PB_CMD_SESSION_START_REPLY) {
        return true;
    }
    auto* command = new P2PCommand(type, buffer.data(), result);
    // A record list without any payload is logged and dropped, so whoever waits for the list gets
    // no callback for it.
    if ((type == PB_CMD_RECORD_LIST || type == PB_CMD_RECORD_LIST_REPLY) && result == 0) {
        PB_LOG(1, 12, "Pull Video Record Failed");
    } else {
        PB_LOG(1, 12, "Receive Command ==> Camera ID:%s,0X%04x", camera->cameraID.c_str(), type);
        onCommandResponse(camera, command, result);
    }
    command->release();
    return true;
}

bool TUTKEngine::receiveVideoThreadProcessor(TUTKCamera* camera, int avChannelID, std::vector<char>& buffer) {
    // While no video is wanted the thread sleeps 10 ms per pass instead of spinning; doStartVideo
    // sets the flag.
    if (!(camera->streamFlags & PB_STREAM_FLAG_VIDEO)) {
        sleepMs(kIdleStepMs);
        return true;
    }
    PBFrameInfo info;
    int actualSize = 0;
    int expectedSize = kExpectedFrameSize;
    int infoSize = 0;
    unsigned frameIndex = 0;
    const int result =
        avRecvFrameData2(avChannelID, buffer.data(), static_cast<int>(buffer.size()), &actualSize, &expectedSize,
                         reinterpret_cast<char*>(&info), sizeof info, &infoSize, &frameIndex);
    if (result < 0) {
        PBThreadWrapper* thread = camera->videoThread;
        if (thread && thread->isStopRequested()) {
            return false;
        }
        return processRecvError(camera, result) == 0;
    }
    PB_LOG(1, 28, "avRecvFrameData2 ==> cameraID:%s,ret:%d,frameInfo.flags:%d,frameInfo.seqNumber:%u,frameIndex:%u",
           camera->cameraID.c_str(), result, info.flags, info.seqNumber, frameIndex);
    // Frame information of any other size would leave fields of `info` unfilled or misread, so the
    // whole frame is dropped and the thread goes on.
    if (result > static_cast<int>(buffer.size()) || infoSize != static_cast<int>(sizeof info)) {
        PB_LOG(1, 28, "cameraID:%s,video frame of %d bytes with %d bytes of frame information dropped",
               camera->cameraID.c_str(), result, infoSize);
        return true;
    }
    // Replaces the camera's own number with the low 16 bits of the library's frame index. It
    // wraps: index 65535 gives 65535, 65536 gives 0 and 65537 gives 1, so later code must compare
    // numbers with the wrap in mind.
    info.seqNumber = static_cast<uint16_t>(frameIndex & 0xFFFF);
    onRecvVideoData(camera, buffer.data(), result, info);
    return true;
}

// Built like the video receive, but the sequence number the camera sent is passed on unchanged.
bool TUTKEngine::receiveAudioThreadProcessor(TUTKCamera* camera, int avChannelID, std::vector<char>& buffer) {
    if (!(camera->streamFlags & PB_STREAM_FLAG_AUDIO)) {
        sleepMs(kIdleStepMs);
        return true;
    }
    PBFrameInfo info;
    unsigned frameIndex = 0;
    const int result = avRecvAudioData(avChannelID, buffer.data(), static_cast<int>(buffer.size()),
                                       reinterpret_cast<char*>(&info), sizeof info, &frameIndex);
    if (result < 0) {
        PBThreadWrapper* thread = camera->audioThread;
        if (thread && thread->isStopRequested()) {
            return false;
        }
        return processRecvError(camera, result) == 0;
    }
    PB_LOG(1, 44, "avRecvAudioData ==> cameraID:%s,ret:%d,frameInfo.seqNumber:%u,frameIndex:%u",
           camera->cameraID.c_str(), result, info.seqNumber, frameIndex);
    if (result > static_cast<int>(buffer.size())) {
        PB_LOG(1, 44, "cameraID:%s,audio frame of %d bytes dropped", camera->cameraID.c_str(), result);
        return true;
    }
    onRecvAudioData(camera, buffer.data(), result, info);
    return true;
}

// Takes no camera lock, and must not: startAVServer and doDisconnectCamera wait for this thread
// while they hold it.
void TUTKEngine::avServerThreadProcessor(TUTKCamera* camera) {
    PBThreadWrapper* thread = camera->avServerThread;
    for (int attempt = 0; attempt < kAVServerAttempts && camera->avServerChannelID < 0; ++attempt) {
        if (thread && thread->isStopRequested()) {
            return;
        }
        // The roles are swapped for talk: this side is the AV server and the camera joins as
        // client. Null account and password mean that no login is asked of it.
        const int channel = avServStart(camera->sessionID, nullptr, nullptr, 0, 0, kTalkChannel);
        PB_LOG(1, 12, "avServStart(cameraID:%s) ==> %d", camera->cameraID.c_str(), channel);
        if (channel >= 0) {
            camera->avServerChannelID = channel;
            return;
        }
        sleepMs(kAVServerRetryMs);
    }
}

// Sorts errors into three kinds: normal idling, which is not logged because it occurs all the
// time; errors that end the session, which are reported and returned; and the rest, which are
// logged and survived.
int TUTKEngine::processRecvError(PBCamera* camera, int error) {
    switch (error) {
    case AV_ER_TIMEOUT:
        return 0;
    // This error comes back at once, without waiting, so the pause keeps the thread from spinning.
    // A timeout needs none, as the receive has already waited.
    case AV_ER_DATA_NOREADY:
        sleepMs(kIdleStepMs);
        return 0;
    default:
        break;
    }
    PB_LOG(1, 12, "RecvError(cameraID:%s):%d", camera ? camera->cameraID.c_str() : "", error);
    switch (error) {
    case AV_ER_REMOTE_TIMEOUT_DISCONNECT:
    case AV_ER_SESSION_CLOSE_BY_REMOTE:
    case AV_ER_WRONG_ACCOUNT_OR_PASSWORD:
    case AV_ER_INVALID_ARG:
    case IOTC_ER_REMOTE_TIMEOUT_DISCONNECT:
    case IOTC_ER_INVALID_SID:
        onP2PError(camera, error);
        return error;
    // Only this frame is lost and the next may be waiting already, so there is no pause.
    case AV_ER_LOST_FRAME:
    case AV_ER_INCOMPLETE_FRAME:
        return 0;
    default:
        // An unknown error may repeat on every call; the pause holds the loop and its log lines to
        // about 100 a second.
        sleepMs(kIdleStepMs);
        return 0;
    }
}

// `startTime` 0 asks for the live picture, any other value for playback from that time. The return
// value is that of the start command; the result of the resolution command before it is not
// checked.
int TUTKEngine::doStartVideo(PBCamera* base, int64_t startTime) {
    TUTKCamera* camera = asTUTK(base);
    if (!camera) {
        return PB_ERROR_EMPTY_CAMERA_ID;
    }
    // Throws away what is still buffered from an earlier stream, so that old frames do not come
    // ahead of the new one.
    avClientCleanBuf(camera->avChannelID);
    auto* resolution = new P2PCommand(PB_CMD_SET_RESOLUTION, 8);
    putU32(resolution->data, static_cast<uint32_t>(camera->videoQuality.load()));
    putU32(resolution->data + 4, camera->curSessionCount.load());
    sendP2PCommand(camera, resolution);
    resolution->release();

    // The new session number goes out in the start command below, as the first 4 bytes for live
    // and as the single byte at offset 20 for playback.
    const uint8_t session = camera->beginVideoSession();
    P2PCommand* start = nullptr;
    if (startTime == 0) {
        start = new P2PCommand(camera->hasPassword() ? PB_CMD_START_LIVE_AUTH : PB_CMD_START_LIVE, 8);
        putU32(start->data, session);
    } else {
        start = new P2PCommand(camera->hasPassword() ? PB_CMD_PLAYBACK_CONTROL_AUTH : PB_CMD_PLAYBACK_CONTROL, 24);
        putU32(start->data, 0);
        putU32(start->data + 4, PB_PLAYBACK_ACTION_START);
        putU32(start->data + 8, 0);
        const PBDeviceTime time = toDeviceTime(startTime);
        // The time fills offsets 12 to 19, so PBDeviceTime may take no more than 8 bytes; a larger
        // one would run into the session byte.
        std::memcpy(start->data + 12, &time, sizeof time);
        start->data[20] = static_cast<char>(session);
    }
    const int result = sendP2PCommand(camera, start);
    start->release();
    // The video thread idles until this flag is set, so a start command that could not be sent
    // leaves it idle.
    if (result >= 0) {
        camera->streamFlags |= PB_STREAM_FLAG_VIDEO;
    }
    return result;
}

// The base class does the work; its result is not passed on, and callers get 0 in every case.
int TUTKEngine::stopVideo(PBCamera* camera) {
    P2PEngine::stopVideo(camera);
    return 0;
}

// Checks engine, session and channel in turn, each with its own error, so the caller can tell what
// is not open. The payload goes out as it stands, and the command stays the caller's to release,
// as doStartVideo does.
int TUTKEngine::doSendP2PCommand(PBCamera* base, P2PCommand* command) {
    TUTKCamera* camera = asTUTK(base);
    if (!camera || !command) {
        return PB_ERROR_EMPTY_CAMERA_ID;
    }
    if (!m_inited) {
        return PB_ERROR_SESSION_NOT_ALIVE;
    }
    if (camera->sessionID < 0) {
        return IOTC_ER_INVALID_SID;
    }
    if (camera->avChannelID < 0) {
        return AV_ER_INVALID_SID;
    }
    const int result =
        avSendIOCtrl(camera->avChannelID, command->type, command->data, command->dataSize > 0 ? command->dataSize : 0);
    PB_LOG(1, 12, "sendP2PCommand ==> cameraID:%s, command->type:0X%04x, ret:%d", camera->cameraID.c_str(),
           command->type, result);
    return result;
}

// Talk goes out on the AV server channel, not on the login channel. Until avServerThreadProcessor
// has opened it, frames are refused with AV_ER_INVALID_SID, which is normal shortly after a
// connect.
int TUTKEngine::doSendAudioFrame(PBCamera* base, PBTalkFrame* talkFrame) {
    TUTKCamera* camera = asTUTK(base);
    if (!camera || !talkFrame) {
        return PB_ERROR_EMPTY_CAMERA_ID;
    }
    if (camera->sessionID < 0) {
        return IOTC_ER_INVALID_SID;
    }
    if (camera->avServerChannelID < 0) {
        return AV_ER_INVALID_SID;
    }
    // Null data or a size of 0 or less becomes an empty frame, so the copy below never gets a
    // negative length.
    const int size = talkFrame->dataSize > 0 && talkFrame->data ? talkFrame->dataSize : 0;
    std::vector<char> copy(talkFrame->data, talkFrame->data + size);
    const int result = avSendAudioData(camera->avServerChannelID, copy.data(), size, &talkFrame->info, kTalkInfoSize);
    PB_LOG(1, 44, "avSendAudioData ==> cameraID:%s,ret:%d,dataSize:%d,seqNumber:%d", camera->cameraID.c_str(), result,
           size, talkFrame->seqNumber);
    return result;
}

// The order matters: ask the threads to stop, close the channels and the session, reset the
// record, and only then wait for the receive threads. Asked first, they take the errors caused by
// the closing for this side's own; closed first, no receive is left blocking when the wait begins.
int TUTKEngine::doDisconnectCamera(PBCamera* base) {
    TUTKCamera* camera = asTUTK(base);
    if (!camera) {
        return PB_ERROR_EMPTY_CAMERA_ID;
    }
    PB_LOG(0, 12, "doDisconnectCamera(CameraID:%s)", camera->cameraID.c_str());
    camera->lock();
    stopReceiveDataThread(camera, false);
    if (camera->avChannelID < 0) {
        if (camera->sessionID >= 0 && camera->state == PB_CAMERA_STATE_AV_CONNECTING) {
            // The login is still running in doConnectCamera on another thread; this makes
            // avClientStart2 return early instead of using up its 30 seconds.
            avClientExit(camera->sessionID, kAVClientChannel);
        }
    } else {
        avClientStop(camera->avChannelID);
    }
    if (camera->avServerChannelID >= 0) {
        avServStop(camera->avServerChannelID);
    }
    // The talk channel's thread has ended or gives up at its next step.
    stopThread(camera->avServerThread, true);
    if (camera->sessionID < 0) {
        if (camera->pendingSessionID >= 0 && camera->state == PB_CAMERA_STATE_CONNECTING) {
            // The connect is still under way, so there is no session to close yet; stopping it by
            // its reserved id makes the blocked call return.
            IOTC_Connect_Stop_BySID(camera->pendingSessionID);
        }
    } else {
        IOTC_Session_Close(camera->sessionID);
        releaseSession(camera);
    }
    // The reset also tells a connect in progress that it was overtaken, since its pending id no
    // longer matches. It must leave the thread slots alone: the call below still needs them to
    // wait for the threads and delete them.
    camera->reset();
    stopReceiveDataThread(camera, true);
    camera->unlock();
    PB_LOG(0, 12, "doDisconnectCamera CameraID:%s end", camera->cameraID.c_str());
    return 0;
}

}  // namespace pbase
