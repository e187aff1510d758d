/*
 * Connects to cameras over PPPP sessions and carries commands, audio and video across them.
 * doConnectCamera opens the session and starts one receive thread per channel; each pass of a
 * thread reads a header and its body and hands the body to the command, audio or video handler.
 * Requests that expect a reply wait in the camera's pending map under their number, and video
 * frames pass through a queue that restores their order. startEngine has to come before any
 * command. doDisconnectCamera closes the session to wake the readers, ends their threads, then
 * empties the map and the queue.
 */
#include "RAZEngine.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "PBAuth.h"
#include "PBaseDefine.h"
#include "RAZWire.h"
#include "pppp/PPPP_API.h"

namespace pbase {

namespace {

constexpr unsigned char kConnectFlags = 0x49;
constexpr unsigned kMaxSessions = 32;
// Talk audio is dropped while more than this waits to be sent on the audio channel.
constexpr uint32_t kMaxQueuedTalkBytes = 150000;
// Stands for framing that cannot be followed: a header cut short, or a body that does not fit the
// channel's buffer.
constexpr int kErrorMalformed = -3040;
constexpr int kErrorNoSession = -3011;
constexpr int kErrorAuthRejected = -3030;
constexpr int kErrorRefused = -3031;
constexpr int kErrorCameraOffNotice = -3101;
constexpr int kErrorCameraNotice = -3100;

// How far `seq` is past `last`, modulo 65536: 1 is the next frame, 0 or less an old one.
int seqDistance(uint16_t seq, uint16_t last) {
    // The signed cast takes the shorter way round the 16-bit circle: 2 after 65534 gives 4, and
    // 65534 after 2 gives -4, so the numbers may wrap in mid-stream.
    return static_cast<int16_t>(static_cast<uint16_t>(seq - last));
}

// Requests a camera never answers (PTZ moves and stops, and three other notices to the camera): they wait
// for no reply, so they take no place in the pending map, where they would stay for the whole session.
bool expectsReply(uint32_t type) {
    switch (type) {
    case PB_CMD_DEVICE_1308:
    case PB_CMD_PTZ_MOVE:
    case PB_CMD_PTZ_STOP:
    case PB_CMD_DEVICE_4014:
    case PB_CMD_DEVICE_4015:
        return false;
    // An unlisted type counts as answered, so a new request without a reply has to be added above
    // or it stays pending.
    default:
        return true;
    }
}

// The cast is valid only because p2pType is checked first. A null camera and one of another
// transport both give null.
RAZCamera* asRAZ(PBCamera* camera) {
    return camera && camera->p2pType == PB_P2P_TYPE_RAZ ? static_cast<RAZCamera*>(camera) : nullptr;
}

}  // namespace

// What one receive thread works on. m_contexts owns it under the thread's pointer, the thread has
// a plain pointer to it, and a forced stop frees it. The buffer stays empty until the first pass.
struct RAZEngine::ReceiveContext {
    RAZEngine* engine;
    RAZCamera* camera;
    int channel;
    int session;  // the session the thread reads, never a later one of the camera
    std::vector<char> buffer;
};

RAZEngine* RAZEngine::get(P2PEngineHandler* handler) {
    static RAZEngine* engine = new RAZEngine;
    engine->installHandler(handler);
    return engine;
}

RAZEngine* RAZEngine::get() {
    return get(nullptr);
}

int RAZEngine::startEngine() {
    if (m_inited) {
        PB_LOG(1, 10, "RAZ already inited ,Don't need to init!");
        return 0;
    }
    PPPP_Config_Debug(nullptr, 0x2D9F);
    const int result = PPPP_Initialize(nullptr, kMaxSessions);
    PB_LOG(1, 10, "PPPP_Initialize return:%d", result);
    PB_LOG(1, 10, "PPPP API Version:0x%X", PPPP_GetAPIVersion());
    m_inited = true;
    return 0;
}

void RAZEngine::stopEngine() {
    if (m_inited) {
        PPPP_DeInitialize();
    }
    m_inited = false;
}

bool RAZEngine::isSessionAlive(PBCamera* camera) {
    RAZCamera* raz = asRAZ(camera);
    if (!raz || raz->sessionID < 0) {
        return false;
    }
    st_PPPP_SessionInfo info;
    const int result = PPPP_Check(raz->sessionID, &info);
    if (result < 0 && result != PPPP_ERROR_INVALID_SESSION_HANDLE) {
        // The session has ended (the camera went away or fell silent) and its readers have returned: free
        // its place in the session table now, as a reconnect resets the camera and loses the handle.
        PPPP_ForceClose(raz->sessionID);
    }
    return result >= 0;
}

int RAZEngine::checkSession(RAZCamera* camera, void* sessionInfo) {
    if (!camera) {
        return PB_ERROR_EMPTY_CAMERA_ID;
    }
    // A negative handle can be the error code of the connect call, as doConnectCamera stores its
    // result unchanged; passing it on tells the caller why the connect failed.
    if (camera->sessionID < 0) {
        return camera->sessionID;
    }
    auto* info = static_cast<st_PPPP_SessionInfo*>(sessionInfo);
    const int result = PPPP_Check(camera->sessionID, info);
    if (result < 0) {
        doDisconnectCamera(camera);
        return result;
    }
    switch (info->mode) {
    case PPPP_MODE_P2P:
        camera->connectMode = PB_CONNECT_MODE_P2P;
        break;
    case PPPP_MODE_RELAY:
        camera->connectMode = PB_CONNECT_MODE_RELAY;
        break;
    case PPPP_MODE_OTHER:
        camera->connectMode = PB_CONNECT_MODE_TCP;
        break;
    default:
        break;
    }
    return result;
}

int RAZEngine::doConnectCamera(PBCamera* base) {
    RAZCamera* camera = asRAZ(base);
    if (!camera) {
        return PB_ERROR_EMPTY_CAMERA_ID;
    }
    onCameraState(camera, PB_CAMERA_STATE_CONNECTING);
    PB_LOG(1, 10, "RAZ connectFlag:0x%x,%d", kConnectFlags, kConnectFlags);
    std::string key = camera->getP2PKey();
    if (key.empty()) {
        key = engineKeys().defaultP2PKey;
    }
    const std::string serverString = camera->getServerString();
    // One counter serves every camera, so no two attempts share a number. If attempt 7 returns and
    // the record no longer holds 7, because of a disconnect or a newer connect, its session is not
    // stored.
    static std::atomic<uint64_t> s_lastAttempt{0};
    const uint64_t attempt = ++s_lastAttempt;
    camera->lock();
    camera->connectAttempt = attempt;
    camera->unlock();
    // Runs without the camera lock because it can block: a disconnect can then take the lock and
    // break the attempt.
    const int session =
        camera->wakeUp
            ? PPPP_WakeUp_And_Connect(camera->cameraID.c_str(), kConnectFlags, 0, serverString.c_str(), key.c_str())
            : PPPP_Connect(camera->cameraID.c_str(), kConnectFlags, 0, serverString.c_str(), key.c_str());
    PB_LOG(1, 10, "PPPP_ConnectByServer(CameraID:%s, ServerString:%s) ==> Return:%d", camera->cameraID.c_str(),
           serverString.c_str(), session);
    // The handle is stored under the lock the disconnect holds. A disconnect that came while the connect ran
    // (too late to break it) has reset the record: the session the connect got is closed, not stored.
    camera->lock();
    const bool disconnected = camera->connectAttempt != attempt;
    if (!disconnected) {
        camera->sessionID = session;
    }
    camera->unlock();
    st_PPPP_SessionInfo info;
    std::memset(&info, 0, sizeof info);
    // Stands when a disconnect came first, so the caller gets an error even if the connect itself
    // succeeded.
    int result = PPPP_ERROR_CONNECT_BREAK;
    if (!disconnected) {
        result = checkSession(camera, &info);
    } else if (session >= 0) {
        PPPP_ForceClose(session);
    }
    if (result < 0) {
        PB_LOG(1, 10, "Get Session Info(CameraID:%s) ==> Error: %d", camera->cameraID.c_str(), result);
        onCameraState(camera, PB_CAMERA_STATE_CONNECT_FAILED);
        doDisconnectCamera(camera);
        return result;
    }
    PB_LOG(1, 10,
           "Get Session Info(CameraID:%s) ==> ConnectMode:%s,ConnectTime:%dMS,ConnectTimeP2P:%dMS,"
           "ConnectTimeRelay:%dMS",
           camera->cameraID.c_str(), info.mode != PPPP_MODE_P2P ? "Relay" : "P2P", static_cast<int>(info.connectTime),
           static_cast<int>(info.connectTimeP2P), static_cast<int>(info.connectTimeRelay));
    // The readers are started before the camera is announced as ready, so a reply to a command
    // sent on that news finds its channel being read.
    startReceiveDataThreads(camera);
    onCameraState(camera, PB_CAMERA_STATE_P2P_CONNECTED);
    onCameraState(camera, PB_CAMERA_STATE_READY);
    return result;
}

void RAZEngine::onSessionConnected(PBCamera* base) {
    RAZCamera* camera = asRAZ(base);
    if (!camera) {
        return;
    }
    // Set before the command goes out, as sendRAZCommand puts this prefix in front of the nonces
    // it makes.
    camera->setSessionNoncePrefix(makeNonce(7));
    auto* command = new P2PCommand(PB_CMD_SESSION_START);
    sendP2PCommand(camera, command);
    command->release();
}

int RAZEngine::startReceiveDataThread(RAZCamera* camera, int channel) {
    PB_LOG(0, 10, "startReceiveDataThread CameraID:%s,channel:%d...", camera->cameraID.c_str(), channel);
    // Under the camera lock, which a disconnect holds while it stops and deletes the threads: it finds a
    // channel without a thread or with a started one, never an object whose start is still to come.
    std::lock_guard<RAZCamera> guard(*camera);
    // A channel has at most one registered thread, so one left from earlier is ended and deleted
    // first. The stop takes the camera lock again, which must therefore allow nesting.
    if (camera->getReceiveThread(channel)) {
        stopReceiveDataThread(camera, channel, true);
    }
    if (camera->sessionID < 0) {
        // A disconnect came between the connect and here: the closed session gets no threads.
        return kErrorNoSession;
    }
    auto context = std::make_unique<ReceiveContext>(ReceiveContext{this, camera, channel, camera->sessionID, {}});
    PBThreadWrapper* thread = createThread(&RAZEngine::receiveThreadBody, context.get(), "RAZ_RECV_DATA");
    if (!thread) {
        return PB_ERROR_SEND_FAILED;
    }
    {
        PBLockGuard guard(m_contextLock);
        // Registered before the start, so the context has an owner by the time the thread uses it.
        // Moving the unique_ptr leaves the object where it is, and the plain pointer given to the
        // thread stays valid.
        m_contexts[thread] = std::move(context);
    }
    {
        PBLockGuard guard(camera->receiveThreadsLock);
        camera->receiveThreads[channel] = thread;
    }
    // A thread that does not start stays registered; the next forced stop of the channel deletes
    // it with its context.
    return thread->start(false) ? 0 : PB_ERROR_SEND_FAILED;
}

// Without force the thread is told to stop but stays registered, so a later forced call can find
// it. With force it is stopped, taken out of both maps and deleted.
int RAZEngine::stopReceiveDataThread(RAZCamera* camera, int channel, bool force) {
    PB_LOG(0, 10, "stopReceiveDataThread CameraID:%s,channel:%d,force:%d...", camera->cameraID.c_str(), channel, force);
    std::lock_guard<RAZCamera> guard(*camera);
    PBThreadWrapper* thread = camera->getReceiveThread(channel);
    if (thread) {
        if (!force) {
            thread->stop(0);
        } else {
            thread->stop(-1);
            {
                PBLockGuard guard(camera->receiveThreadsLock);
                camera->receiveThreads.erase(channel);
            }
            // Declared outside the locked block, so the context is freed after the lock is
            // released and after the thread object is deleted.
            std::unique_ptr<ReceiveContext> context;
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
    }
    PB_LOG(0, 10, "stopReceiveDataThread CameraID:%s,channel:%d,force:%d end", camera->cameraID.c_str(), channel,
           force);
    return 0;
}

int RAZEngine::startReceiveDataThreads(RAZCamera* camera) {
    for (int channel = 0; channel < RAZ_CHANNEL_COUNT; ++channel) {
        startReceiveDataThread(camera, channel);
    }
    return 0;
}

int RAZEngine::stopReceiveDataThreads(RAZCamera* camera, bool force) {
    PB_LOG(0, 10, "stopReceiveDataThread CameraID:%s,force:%d...", camera->cameraID.c_str(), force);
    for (int channel = 0; channel < RAZ_CHANNEL_COUNT; ++channel) {
        stopReceiveDataThread(camera, channel, force);
    }
    PB_LOG(0, 10, "stopReceiveDataThread CameraID:%s,force:%d end", camera->cameraID.c_str(), force);
    return 0;
}

bool RAZEngine::receiveThreadBody(void* userData, intptr_t) {
    auto* context = static_cast<ReceiveContext*>(userData);
    // An empty buffer marks the first pass. It is sized once per thread, according to the channel,
    // and reused for the messages after that.
    if (context->buffer.empty()) {
        PB_LOG(0, 10, "receiveDataThreadProcessor CameraID:%s,channel:%d...", context->camera->cameraID.c_str(),
               context->channel);
        PB_LOG(1, 10, "Thread(Camera:%s,Channel:%d) Start...", context->camera->cameraID.c_str(), context->channel);
        context->buffer.resize(static_cast<size_t>(razReceiveBufferSize(context->channel)));
    }
    const bool goOn = context->engine->receiveDataThreadProcessor(context->camera, context->session, context->channel,
                                                                  context->buffer);
    if (!goOn) {
        PB_LOG(1, 10, "Thread(Camera:%s,Channel:%d) End...", context->camera->cameraID.c_str(), context->channel);
    }
    return goOn;
}

// Handles one message per pass and returns whether the thread goes on. It reads the session it was
// given rather than camera->sessionID, which a disconnect or reconnect may change while the read
// blocks.
bool RAZEngine::receiveDataThreadProcessor(RAZCamera* camera, int session, int channel, std::vector<char>& buffer) {
    char headBytes[RAZ_HEADER_SIZE];
    int error = 0;
    int size = 0;
    for (;;) {
        size = static_cast<int>(RAZ_HEADER_SIZE);
        error = PPPP_Read(session, static_cast<unsigned char>(channel), headBytes, &size, PPPP_WAIT_FOREVER);
        if (error == 0 || error == PPPP_ERROR_TIME_OUT) {
            // A timeout without a byte means an idle channel, and the wait starts over. A header
            // that came in part ends the reader instead, since the next read would begin in the
            // middle of it.
            if (size == 0) {
                continue;
            }
            error = size == static_cast<int>(RAZ_HEADER_SIZE) ? 0 : kErrorMalformed;
        }
        break;
    }
    RAZHeader header;
    if (error == 0) {
        parseRAZHeader(headBytes, sizeof headBytes, &header);
        // Taken from every header, since commands and talk audio are built in the version last
        // seen from the camera.
        camera->razVersion = header.razVersion;
        camera->encryptedAudio = header.razVersion > 1;
        if (header.dataSize == 0) {
            return true;
        }
        // A body has to be smaller than the buffer: with 1000 bytes, 999 are accepted and 1000
        // refused. The refused body is left unread, so the position in the stream is lost and the
        // thread ends.
        if (header.dataSize >= buffer.size()) {
            PB_LOG(1, 10, "Channel:%d,dataSize:%u too large", channel, header.dataSize);
            error = kErrorMalformed;
        }
    }
    if (error == 0) {
        PB_LOG(1, 10, "Channel:%d,RAZHeader == > razVersion:%d,ioType:%d,dataSize:%d", channel, header.razVersion,
               header.ioType, static_cast<int>(header.dataSize));
        size = static_cast<int>(header.dataSize);
        error = PPPP_Read(session, static_cast<unsigned char>(channel), buffer.data(), &size, PPPP_WAIT_FOREVER);
        if ((error == 0 || error == PPPP_ERROR_TIME_OUT) && size == static_cast<int>(header.dataSize)) {
            error = 0;
        } else if (error == PPPP_ERROR_TIME_OUT) {
            return true;
        }
    }
    // An unknown handle means this side has closed the session already.
    if (error == PPPP_ERROR_SESSION_CLOSED_CALLED || error == PPPP_ERROR_INVALID_SESSION_HANDLE) {
        PB_LOG(1, 10, "Session Closed,receiveDataThread Break...");
        return false;
    }
    if (error != 0) {
        // Each channel's reader meets a lost session by itself; only the command reader reports
        // it, so that one loss does not give an error per channel.
        if (channel == RAZ_CHANNEL_COMMAND) {
            onP2PError(camera, error);
        }
        return false;
    }
    const size_t bodySize = header.dataSize;
    if (channel == RAZ_CHANNEL_COMMAND) {
        processCommandData(camera, buffer.data(), bodySize);
    } else if (channel == RAZ_CHANNEL_AUDIO) {
        processAudioData(camera, buffer.data(), bodySize);
    } else {
        processVideoData(camera, buffer.data(), bodySize);
    }
    return true;
}

// Writes one command under the camera's current number without advancing it. sendAndTrack does
// that and holds the pending lock around the call, so two senders cannot mix up their number,
// nonce and digest.
int RAZEngine::sendRAZCommand(RAZCamera* camera, uint16_t type, const char* payload, size_t size) {
    if (camera->sessionID < 0) {
        return kErrorNoSession;
    }
    // With a password, each command gets a fresh nonce and a digest made from it, so both must be
    // stored before makeAuthInfo reads them as a pair.
    if (camera->hasPassword()) {
        const std::string nonce = camera->getSessionNoncePrefix() + makeNonce(8);
        camera->setAuthNonce(nonce);
        camera->setAuthDigest(makeAuthDigest(nonce, camera->getSessionPassword()));
    }
    const uint16_t number = camera->commandNumber;
    const std::vector<char> message = buildRAZCommand(
        camera->razVersion, type, number, makeAuthInfo(camera->getAuthNonce(), camera->getAuthDigest()), payload, size);
    const int result =
        PPPP_Write(camera->sessionID, RAZ_CHANNEL_COMMAND, message.data(), static_cast<int>(message.size()));
    // The nonce, digest and password stay out of the log.
    PB_LOG(1, 10,
           "sendRAZCommand ==> cameraID:%s,channel:%d,razVersion:%d,commandType:0X%04x,commandNumber:%d,"
           "exHeaderSize:%d,dataSize:%d,ret:%d",
           camera->cameraID.c_str(), RAZ_CHANNEL_COMMAND, camera->razVersion.load(), type, number, 0,
           static_cast<int>(size), result);
    return result;
}

int RAZEngine::sendAndTrack(RAZCamera* camera, P2PCommand* command) {
    // Held from before the write until the command is in the map. The reply may reach the command
    // thread before PPPP_Write returns; findPending then waits for the lock instead of missing the
    // request. The nested calls take the same lock again.
    PBLockGuard guard(camera->pendingLock);
    const uint16_t number = camera->commandNumber;
    const int result = sendRAZCommand(camera, static_cast<uint16_t>(command->type), command->data,
                                      command->dataSize > 0 ? static_cast<size_t>(command->dataSize) : 0);
    // A command sent as 41 waits under 41 and the next one gets 42. After a failed write nothing
    // is kept and 41 is used again.
    if (result >= 0) {
        if (expectsReply(command->type)) {
            addPending(camera, number, command);
        }
        advanceCommandNumber(camera);
    }
    return result;
}

int RAZEngine::doSendP2PCommand(PBCamera* base, P2PCommand* command) {
    RAZCamera* camera = asRAZ(base);
    if (!m_inited || !camera || !command) {
        return PB_ERROR_SEND_FAILED;
    }
    if (camera->sessionID < 0) {
        return kErrorNoSession;
    }
    // Converts the payload in place, so the command holds the camera's byte order afterwards, also
    // while it waits in the pending map.
    convertCommandByteOrder(command, false);
    return sendAndTrack(camera, command);
}

int RAZEngine::resendCommand(RAZCamera* camera, P2PCommand* command) {
    if (!m_inited || !camera || !command) {
        return PB_ERROR_SEND_FAILED;
    }
    if (camera->sessionID < 0) {
        return kErrorNoSession;
    }
    // No conversion here: the first send already left the payload in the camera's byte order, and
    // a second one could swap it back.
    return sendAndTrack(camera, command);
}

void RAZEngine::addPending(RAZCamera* camera, uint16_t number, P2PCommand* command) {
    PBLockGuard guard(camera->pendingLock);
    // The map takes its own reference. A number already in use keeps its command, so no reference
    // is lost by overwriting.
    if (camera->pendingCommands.count(number) == 0) {
        command->addRef();
        camera->pendingCommands[number] = command;
    }
}

P2PCommand* RAZEngine::findPending(RAZCamera* camera, uint16_t number) {
    PBLockGuard guard(camera->pendingLock);
    auto it = camera->pendingCommands.find(number);
    if (it == camera->pendingCommands.end()) {
        return nullptr;
    }
    // The extra reference keeps the command alive if another thread removes it from the map; the
    // caller has to release it.
    it->second->addRef();
    return it->second;
}

bool RAZEngine::removePending(RAZCamera* camera, uint16_t number) {
    PBLockGuard guard(camera->pendingLock);
    auto it = camera->pendingCommands.find(number);
    if (it == camera->pendingCommands.end()) {
        return false;
    }
    it->second->release();
    camera->pendingCommands.erase(it);
    return true;
}

void RAZEngine::clearPending(RAZCamera* camera) {
    PBLockGuard guard(camera->pendingLock);
    for (auto& entry : camera->pendingCommands) {
        entry.second->release();
    }
    camera->pendingCommands.clear();
}

void RAZEngine::advanceCommandNumber(RAZCamera* camera) {
    PBLockGuard guard(camera->pendingLock);
    // Numbers start over after 65535. What is still waiting is dropped first, so that a new
    // command under a low number cannot meet an old entry.
    if (camera->commandNumber == 0xFFFF) {
        clearPending(camera);
        camera->commandNumber = 0;
    } else {
        camera->commandNumber = static_cast<uint16_t>(camera->commandNumber + 1);
    }
}

void RAZEngine::processCommandData(RAZCamera* camera, const char* body, size_t size) {
    RAZCommandHead head;
    const char* payload = nullptr;
    size_t payloadSize = 0;
    if (!parseRAZCommand(body, size, &head, &payload, &payloadSize)) {
        PB_LOG(1, 10, "cameraID:%s,malformed command message of %d bytes dropped", camera->cameraID.c_str(),
               static_cast<int>(size));
        return;
    }
    const uint16_t number = head.commandNumber;
    // Null when nothing waits under this number, as for a notice; otherwise a reference that has
    // to be released on each way out.
    P2PCommand* request = findPending(camera, number);
    PB_LOG(1, 10,
           "receiveCommandThread ==> cameraID:%s,reqCommandType:0X%04x,respCommandType:0X%04x,commandNumber:%d,"
           "exHeaderSize:%d,result:%d",
           camera->cameraID.c_str(), request ? request->type : 0u, head.commandType, number, head.exHeaderSize,
           head.result);
    int code = 0;
    // A rejected or refused command is reported as a state and an error at once, and its code also
    // goes along with a response passed on below. An unlisted result leaves the code at 0.
    switch (head.result) {
    case RAZ_RESULT_OK:
        break;
    case RAZ_RESULT_AUTH_REJECTED:
        onCameraState(camera, PB_CAMERA_STATE_START_VIDEO_FAILED);
        onP2PError(camera, kErrorAuthRejected);
        code = kErrorAuthRejected;
        break;
    case RAZ_RESULT_REFUSED:
    case RAZ_RESULT_REFUSED_OTHER:
        onCameraState(camera, PB_CAMERA_STATE_START_VIDEO_FAILED);
        onP2PError(camera, kErrorRefused);
        code = kErrorRefused;
        break;
    case RAZ_RESULT_RESEND: {
        // Sent again under the current number: a request made as 41 may go out as 57, so entry 41
        // is removed and the reply to 57 ends the wait. Without a request there is nothing to
        // resend, and the code becomes PB_ERROR_SEND_FAILED.
        const int result = request ? resendCommand(camera, request) : PB_ERROR_SEND_FAILED;
        if (result >= 0) {
            removePending(camera, number);
            request->release();
            return;
        }
        code = result;
        break;
    }
    default:
        break;
    }
    if (request) {
        request->release();
    }
    if (!removePending(camera, number)) {
        // A notice, or a stray or repeated reply: the requests still waiting keep their places.
        PB_LOG(1, 10, "cameraID:%s,commandNumber:%d not pending", camera->cameraID.c_str(), number);
    }
    // These replies are not passed on. The check comes after removePending, so that their requests
    // do not stay in the map.
    if (head.commandType == PB_CMD_NO_REPLY || head.commandType == PB_CMD_SESSION_START_REPLY) {
        return;
    }
    auto* response = new P2PCommand(head.commandType, payload, static_cast<int>(payloadSize));
    if ((head.commandType == PB_CMD_RECORD_LIST || head.commandType == PB_CMD_RECORD_LIST_REPLY ||
         head.commandType == RAZ_CMD_RECORD_LIST_REPLY) &&
        payloadSize == 0) {
        PB_LOG(1, 10, "Pull Video Record Failed");
        response->release();
        return;
    }
    if (head.commandType == RAZ_CMD_NOTICE) {
        // A first byte of 1 gives -3101; another value or an empty payload gives -3100. This
        // replaces a code set from the result above.
        code = payloadSize > 0 && payload[0] == 1 ? kErrorCameraOffNotice : kErrorCameraNotice;
        onP2PError(camera, code);
    }
    PB_LOG(1, 10, "Receive Command:0X%04x", head.commandType);
    convertCommandByteOrder(response, true);
    PB_LOG(1, 10, "receiveCommand,Camera ID:%s,commandType:0X%04x,resultCode:%d", camera->cameraID.c_str(),
           head.commandType, code);
    onCommandResponse(camera, response, code);
    response->release();
}

void RAZEngine::processAudioData(RAZCamera* camera, const char* body, size_t size) {
    PBFrameInfo info;
    const char* media = nullptr;
    size_t mediaSize = 0;
    if (!parseRAZStream(body, size, &info, &media, &mediaSize)) {
        PB_LOG(1, 42, "cameraID:%s,audio message of %d bytes dropped", camera->cameraID.c_str(),
               static_cast<int>(size));
        return;
    }
    PB_LOG(1, 42,
           "processAudioData ==> channel:%d,readDataSize:%d,audioDataSize:%d,audioFrameInfo.flags:%d,"
           "audioFrameInfo.codec_id:%d,audioFrameInfo.timestamp:%u,audioFrameInfo.timestamp_ms:%u,"
           "audioFrameInfo.seqNumber:%d",
           RAZ_CHANNEL_AUDIO, static_cast<int>(size), static_cast<int>(mediaSize), info.flags, info.codec_id,
           info.timestamp, info.timestamp_ms, info.seqNumber);
    // Audio is passed on as it arrives, without an ordering queue like the one for video; a
    // message without media is dropped.
    if (mediaSize > 0) {
        onRecvAudioData(camera, media, static_cast<int>(mediaSize), info);
    }
}

void RAZEngine::processVideoData(RAZCamera* camera, const char* body, size_t size) {
    if (!(camera->streamFlags & PB_STREAM_FLAG_VIDEO)) {
        return;
    }
    PBFrameInfo info;
    const char* media = nullptr;
    size_t mediaSize = 0;
    if (!parseRAZStream(body, size, &info, &media, &mediaSize)) {
        PB_LOG(1, 26, "cameraID:%s,video message of %d bytes dropped", camera->cameraID.c_str(),
               static_cast<int>(size));
        return;
    }
    PB_LOG(1, 26,
           "cameraID:%s,videoFrameInfo.flags:%d,videoFrameInfo.seqNumber:%d,videoFrameInfo.timestamp:%u,"
           "videoFrameInfo.timestamp_ms:%u,videoDataSize:%u,lastVideoSeqNumber:%d",
           camera->cameraID.c_str(), info.flags, info.seqNumber, info.timestamp, info.timestamp_ms,
           static_cast<unsigned>(mediaSize), camera->lastVideoSeqNumber.load());
    auto* frame = new PBMediaFrame(camera->cameraID, media, static_cast<int>(mediaSize), info);
    // Video may come in on several channels, each with its own thread. Holding the queue lock
    // through the delivery keeps one thread from passing on a frame ahead of another's older one.
    // deliverInOrder takes over the frame.
    camera->lockQueue();
    deliverInOrder(camera, frame);
    camera->unlockQueue();
}

void RAZEngine::deliverInOrder(RAZCamera* camera, PBMediaFrame* frame) {
    std::deque<PBMediaFrame*>& queue = camera->videoFrameQueue;
    if (!camera->videoKeyFrameSeen) {
        if (!frame->isIFrame) {
            // A stream begins at its key frame: frames that overtook it wait for it in the queue, where those
            // older than the key frame are dropped once it came.
            queue.push_back(frame);
            return;
        }
        camera->videoKeyFrameSeen = true;
        // Until now the queue was in order of arrival. For key frame 100, a queue of 101, 99, 102
        // becomes 99, 101, 102; the loop at the end then drops 99 and delivers the other two.
        std::stable_sort(queue.begin(), queue.end(), [frame](const PBMediaFrame* a, const PBMediaFrame* b) {
            return seqDistance(a->seqNumber, frame->seqNumber) < seqDistance(b->seqNumber, frame->seqNumber);
        });
    }
    const int distance = seqDistance(frame->seqNumber, camera->lastVideoSeqNumber);
    // A key frame is delivered at any distance, which gets the stream past a lost frame: with 10
    // delivered and 12 and 13 waiting for 11, key frame 20 goes out and the loop below drops both.
    if (frame->isIFrame || distance == 1) {
        camera->lastVideoSeqNumber = frame->seqNumber;
        onRecvVideoFrame(camera, frame);
    } else if (distance <= 0) {
        PB_LOG(1, 26, "cameraID:%s,stale frame seqNumber:%d,lastVideoSeqNumber:%d", camera->cameraID.c_str(),
               frame->seqNumber, camera->lastVideoSeqNumber.load());
        delete frame;
    } else {
        // Kept in number order, so frames that overtook each other across channels leave in order.
        auto it = queue.begin();
        // With 10 delivered and 12 and 14 queued, frame 13 has distance 3 and stops in front of
        // 14. A second 12 stops at the first and is deleted.
        while (it != queue.end() && seqDistance((*it)->seqNumber, camera->lastVideoSeqNumber) < distance) {
            ++it;
        }
        if (it != queue.end() && (*it)->seqNumber == frame->seqNumber) {
            delete frame;
        } else {
            queue.insert(it, frame);
        }
    }
    // Passes on what has become consecutive: after 11, a waiting 12 and 13 follow, while 15 stays
    // until 14 comes or a key frame moves the position.
    while (!queue.empty()) {
        PBMediaFrame* front = queue.front();
        const int ahead = seqDistance(front->seqNumber, camera->lastVideoSeqNumber);
        if (ahead <= 0) {
            PB_LOG(1, 26, "cameraID:%s,videoFrameQueue firstFrame seqNumber:%d,lastVideoSeqNumber:%d",
                   camera->cameraID.c_str(), front->seqNumber, camera->lastVideoSeqNumber.load());
            queue.pop_front();
            delete front;
        } else if (ahead == 1) {
            queue.pop_front();
            camera->lastVideoSeqNumber = front->seqNumber;
            onRecvVideoFrame(camera, front);
        } else {
            PB_LOG(1, 26, "cameraID:%s,videoFrameQueue firstFrame seqNumber:%d,lastVideoSeqNumber:%d",
                   camera->cameraID.c_str(), front->seqNumber, camera->lastVideoSeqNumber.load());
            break;
        }
    }
}

int RAZEngine::doStartVideo(PBCamera* base, int64_t startTime) {
    RAZCamera* camera = asRAZ(base);
    if (!camera) {
        return PB_ERROR_EMPTY_CAMERA_ID;
    }
    camera->clearFrameQueue();
    const uint8_t session = camera->beginVideoSession();
    const uint8_t quality = static_cast<uint8_t>(camera->videoQuality.load() & 0xFF);
    P2PCommand* command = nullptr;
    if (startTime == 0) {
        command = new P2PCommand(RAZ_CMD_START_LIVE, 4);
    } else {
        // Both requests share the first four bytes. Playback has eight more for the start time
        // copied to offset 4, so PBDeviceTime must not be larger than that; a startTime of 0 asks
        // for live video.
        command = new P2PCommand(RAZ_CMD_START_PLAYBACK, 12);
        const PBDeviceTime time = toDeviceTime(startTime);
        std::memcpy(command->data + 4, &time, sizeof time);
    }
    command->data[0] = static_cast<char>(session);
    command->data[1] = static_cast<char>(quality);
    command->data[2] = 1;
    command->data[3] = 0;
    // The camera answers with a key frame at once, possibly before this call returns: video counts as
    // started from the request on, so that key frame is not thrown away (a failed request clears it again).
    camera->streamFlags |= PB_STREAM_FLAG_VIDEO;
    const int result = sendP2PCommand(camera, command);
    command->release();
    return result;
}

int RAZEngine::stopVideo(PBCamera* camera) {
    const int result = P2PEngine::stopVideo(camera);
    if (RAZCamera* raz = asRAZ(camera)) {
        // Emptied after the base class call, whatever its result, so that frames queued during the
        // call go as well.
        raz->clearFrameQueue();
    }
    return result;
}

int RAZEngine::doSendAudioFrame(PBCamera* base, PBTalkFrame* talkFrame) {
    RAZCamera* camera = asRAZ(base);
    if (!camera || !talkFrame) {
        return PB_ERROR_SEND_FAILED;
    }
    uint32_t waiting = 0;
    // A failed check is treated like a full channel. Exactly 150000 waiting bytes still let the
    // block through and one more drops it, which bounds how far talk can lag on a slow link. The
    // frame is not deleted here.
    if (PPPP_Check_Buffer(camera->sessionID, RAZ_CHANNEL_AUDIO, &waiting, nullptr) < 0 ||
        waiting > kMaxQueuedTalkBytes) {
        return PB_ERROR_SEND_FAILED;
    }
    const std::vector<char> message =
        buildRAZStream(camera->razVersion, RAZ_IO_TYPE_STREAM, talkFrame->info, talkFrame->data,
                       talkFrame->dataSize > 0 ? static_cast<size_t>(talkFrame->dataSize) : 0);
    const int result =
        PPPP_Write(camera->sessionID, RAZ_CHANNEL_AUDIO, message.data(), static_cast<int>(message.size()));
    PB_LOG(1, 42, "sendAudioData==>ret:%d,packetSize:%d,dataSize:%d,seqNumber:%d", result,
           static_cast<int>(message.size()), talkFrame->dataSize, talkFrame->seqNumber);
    return result;
}

int RAZEngine::doDisconnectCamera(PBCamera* base) {
    RAZCamera* camera = asRAZ(base);
    if (!camera) {
        return PB_ERROR_EMPTY_CAMERA_ID;
    }
    PB_LOG(0, 10, "doDisconnectCamera CameraID:%s", camera->cameraID.c_str());
    // Held to the end, so that a connect that is just finishing stores its handle either before
    // the close or not at all, and no receive thread is started in between.
    camera->lock();
    stopReceiveDataThreads(camera, false);
    if (camera->sessionID >= 0) {
        // Every receive thread blocked in a read returns with "closed by this side".
        PPPP_ForceClose(camera->sessionID);
    } else if (camera->state == PB_CAMERA_STATE_CONNECTING) {
        PPPP_Connect_Break(camera->cameraID.c_str());
    }
    // Comes after the close, which needs the handle. A connect still running sees from the changed
    // connectAttempt that it was given up.
    camera->reset();
    PB_LOG(0, 10, "doDisconnectCamera CameraID:%s...1...", camera->cameraID.c_str());
    stopReceiveDataThreads(camera, true);
    // Requests of the closed session can no longer be answered.
    clearPending(camera);
    // Follows the forced stop, as a reader that was still running could have queued another frame.
    camera->clearFrameQueue();
    camera->unlock();
    PB_LOG(0, 10, "doDisconnectCamera CameraID:%s end", camera->cameraID.c_str());
    return 0;
}

void RAZEngine::convertCommandByteOrder(P2PCommand* command, bool toHost) {
    // A command without payload has nothing to convert. Otherwise the bytes are changed in place
    // by command type, so a payload should pass through here once: a request before its first
    // send, a reply before it is handed on.
    if (!command || !command->data || command->dataSize <= 0) {
        return;
    }
    const size_t size = static_cast<size_t>(command->dataSize);
    if (toHost) {
        convertReplyByteOrder(command->type, command->data, size, true);
    } else {
        convertRequestByteOrder(command->type, command->data, size);
    }
}

}  // namespace pbase
