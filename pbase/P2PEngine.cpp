/*
 * Carries a camera request from its checks to the transport's do... operation, then books the
 * outcome in the camera's record and tells the handler. The stream flags tie the two directions
 * together: the start and stop methods set and clear them, and the receive methods use them to
 * pass or delete each frame. Stream commands need a live session, so streams are stopped before
 * the session is closed. The session count is shared by the connect and release paths under the
 * engine lock. The manager at the end hands out the transport for a p2p type.
 */
#include "P2PEngine.h"

#include <cstring>

#include "PBAuth.h"
#include "PBCrypto.h"
#include "PBaseDefine.h"
#include "raz/RAZEngine.h"
#include "tutk/TUTKEngine.h"

namespace pbase {

namespace {

bool isFullSessionTable(int result) {
    return result == PB_PPPP_ERROR_MAX_SESSION || result == PB_IOTC_ERROR_MAX_SESSION;
}

}  // namespace

P2PEngine::~P2PEngine() = default;

// The exchange succeeds only while m_handler is still null, so a second handler changes nothing. A
// failed exchange writes the present handler into its first argument, which is why a throwaway
// local is passed.
void P2PEngine::installHandler(P2PEngineHandler* handler) {
    P2PEngineHandler* none = nullptr;
    if (handler) {
        m_handler.compare_exchange_strong(none, handler);
    }
}

unsigned P2PEngine::openSessionCount() {
    PBLockGuard guard(m_lock);
    return m_openSessionCount;
}

// The flag in the camera makes this repeatable: a camera already counted is not counted twice,
// however often a connect is tried.
void P2PEngine::acquireSession(PBCamera* camera) {
    PBLockGuard guard(m_lock);
    if (!camera->m_sessionCounted) {
        camera->m_sessionCounted = true;
        ++m_openSessionCount;
    }
}

// Also repeatable, so a transport that has closed a session itself and a later disconnectCamera
// lower the count once between them. The test for zero keeps the unsigned count from wrapping.
void P2PEngine::releaseSession(PBCamera* camera) {
    if (!camera) {
        return;
    }
    PBLockGuard guard(m_lock);
    if (camera->m_sessionCounted) {
        camera->m_sessionCounted = false;
        if (m_openSessionCount > 0) {
            --m_openSessionCount;
        }
    }
}

int P2PEngine::startEngine() {
    return 0;
}

int P2PEngine::restartEngine() {
    stopEngine();
    return startEngine();
}

void P2PEngine::stopEngine() {}

// Checks first, under the camera's lock, then connects without it. Each early exit unlocks before
// it calls onConnectResult, so the handler does not run with the lock held by this method. A
// session already alive is reported with doConnect false and gives 0.
int P2PEngine::connectCamera(PBCamera* camera, bool skipLimit) {
    if (!camera) {
        return PB_ERROR_EMPTY_CAMERA_ID;
    }
    camera->lock();
    if (isSessionAlive(camera)) {
        camera->unlock();
        onConnectResult(camera, camera->connectMode, false);
        return 0;
    }
    if (!m_inited && startEngine() < 0) {
        PB_LOG(1, 8, "P2P Module isn't init!");
        camera->unlock();
        onConnectResult(camera, PB_ERROR_ENGINE_NOT_INITIALIZED, true);
        return PB_ERROR_ENGINE_NOT_INITIALIZED;
    }
    // startVideo passes skipLimit to revive a camera's session even at the limit; the excess
    // worked out after the connect then asks for idle sessions to be closed. The count is copied
    // in its own scope so that the engine lock is free again before the handler is called.
    if (!skipLimit) {
        unsigned open = 0;
        {
            PBLockGuard guard(m_lock);
            open = m_openSessionCount;
        }
        if (open >= PB_MAX_OPEN_SESSIONS) {
            PB_LOG(1, 8, "cameraID:%s,openSessionCount:%u", camera->cameraID.c_str(), open);
            camera->unlock();
            onConnectResult(camera, PB_ERROR_TOO_MANY_CONNECTS, true);
            return PB_ERROR_TOO_MANY_CONNECTS;
        }
    }
    camera->unlock();

    bool firstTry = true;
    int result = 0;
    for (;;) {
        // Counted before the attempt, so that a session still being opened already weighs against
        // the limit of other cameras; a failure takes it back below.
        acquireSession(camera);
        // Clears what the last session or a failed first try left behind. It must come before the
        // connect, since it also wipes the stream flags and the session password.
        camera->reset();
        // Each try gets a new nonce, and the digest is made from that same nonce. Both must be in
        // the record before doConnectCamera, which is handed nothing but the camera.
        if (camera->hasPassword()) {
            const std::string nonce = makeNonce(15);
            camera->setAuthNonce(nonce);
            camera->setAuthDigest(makeAuthDigest(nonce, camera->getPassword()));
        }
        result = doConnectCamera(camera);
        if (result < 0) {
            releaseSession(camera);
        } else {
            // Keeps the password this session was opened with. Media keys are made from this copy,
            // so a password changed in the record later does not alter the key of the running
            // session.
            camera->setSessionPassword(camera->getPassword());
        }
        int excess = 0;
        {
            PBLockGuard guard(m_lock);
            // A full table asks for 3 sessions to go, whatever the count says. Otherwise it is the
            // surplus over the limit: two sessions above it give 2, one below gives -1. Without
            // the casts the unsigned subtraction would wrap to a huge number instead of going
            // negative.
            excess = isFullSessionTable(result)
                         ? 3
                         : static_cast<int>(m_openSessionCount) - static_cast<int>(PB_MAX_OPEN_SESSIONS);
        }
        // At most two tries are made. The first full table has sessions closed directly (post
        // false) and loops; a second one, or a mere surplus, posts the request to the cameras'
        // threads and leaves the loop with the result as it stands.
        if (excess >= 1) {
            if (isFullSessionTable(result) && firstTry) {
                // Close idle sessions at once and try once more.
                firstTry = false;
                onSessionTooMany(camera, 3, false);
                continue;
            }
            onSessionTooMany(camera, excess, true);
        }
        break;
    }
    // One number carries both outcomes: a negative error, or the connect mode on success. The
    // transport's hook runs after the handler has been told.
    onConnectResult(camera, result < 0 ? result : camera->connectMode.load(), true);
    if (result >= 0) {
        onSessionConnected(camera);
    }
    return result;
}

// The stops come first because sendP2PCommand refuses a session that is no longer alive. The flags
// are read afresh at each step: after the base stopVideo they are 0, so sound and talk get their
// own stop commands just when no video was running. The count is released even if the close fails.
int P2PEngine::disconnectCamera(PBCamera* camera) {
    if (!camera) {
        return PB_ERROR_EMPTY_CAMERA_ID;
    }
    if (camera->streamFlags & PB_STREAM_FLAG_VIDEO) {
        stopVideo(camera);
    }
    if (camera->streamFlags & PB_STREAM_FLAG_AUDIO) {
        stopAudio(camera);
    }
    if (camera->streamFlags & PB_STREAM_FLAG_TALK) {
        stopTalk(camera);
    }
    const int result = doDisconnectCamera(camera);
    releaseSession(camera);
    return result;
}

// Connects by itself when the session is gone, unlike the audio and talk starts, which fail in
// that case.
int P2PEngine::startVideo(PBCamera* camera, int64_t startTime, int quality) {
    if (!camera) {
        return PB_ERROR_EMPTY_CAMERA_ID;
    }
    if (!isSessionAlive(camera)) {
        const int result = connectCamera(camera, true);
        if (result < 0) {
            return result;
        }
    }
    // The handler may lower or change the wish. The outcome has to be in the record before
    // doStartVideo, which is not given a quality.
    if (quality != PB_VIDEO_QUALITY_KEEP) {
        if (P2PEngineHandler* handler = m_handler) {
            quality = handler->checkResolutionLimit(camera, quality);
        }
        camera->videoQuality = quality;
    }
    // Holds back sound until the first accepted video frame clears the flag. Going from playback
    // to live (startTime 0) ends the playback first; a new playback time during playback sends no
    // stop.
    camera->streamFlags |= PB_STREAM_FLAG_WAIT_FRAME;
    if (startTime == 0 && (camera->streamFlags & PB_STREAM_FLAG_PLAYBACK)) {
        stopPlayback(camera);
    }
    const int result = doStartVideo(camera, startTime);
    if (result < 0) {
        camera->streamFlags &= static_cast<uint8_t>(~PB_STREAM_FLAG_VIDEO);
        onCameraState(camera, PB_CAMERA_STATE_START_VIDEO_FAILED);
        return result;
    }
    camera->streamFlags |= PB_STREAM_FLAG_VIDEO;
    if (startTime > 0) {
        camera->streamFlags |= PB_STREAM_FLAG_PLAYBACK;
    }
    onCameraState(camera, PB_CAMERA_STATE_VIDEO_STARTED);
    return result;
}

int P2PEngine::startLiveVideo(PBCamera* camera, int quality) {
    return startVideo(camera, 0, quality);
}

// The result is that of the stop command, or 0 when no video was running; the record is put back
// to idle even if the command fails.
int P2PEngine::stopVideo(PBCamera* camera) {
    if (!camera) {
        return PB_ERROR_EMPTY_CAMERA_ID;
    }
    int result = 0;
    if (camera->streamFlags & PB_STREAM_FLAG_PLAYBACK) {
        stopPlayback(camera);
    }
    if (camera->streamFlags & PB_STREAM_FLAG_VIDEO) {
        result = sendStreamCommand(camera, PB_CMD_STOP_VIDEO, 8);
    }
    // Every stream ends with the video as far as the client is concerned: received sound is no longer
    // passed on, no stop of sound or talk is sent later, and the camera counts as idle.
    camera->streamFlags = 0;
    // Only lowers the state: one below READY stays, so a camera without a session is not made to
    // look ready. Written directly, so the handler gets no report.
    if (camera->state >= PB_CAMERA_STATE_READY) {
        camera->state = PB_CAMERA_STATE_READY;
    }
    return result;
}

int P2PEngine::stopPlayback(PBCamera* camera) {
    if (!camera) {
        return PB_ERROR_EMPTY_CAMERA_ID;
    }
    // Cleared before sending, so the camera no longer counts as playing back even if the command
    // fails.
    camera->streamFlags &= static_cast<uint8_t>(~PB_STREAM_FLAG_PLAYBACK);
    const uint32_t type = camera->hasPassword() ? PB_CMD_PLAYBACK_CONTROL_AUTH : PB_CMD_PLAYBACK_CONTROL;
    // The action goes into bytes 4 to 7 of the 24-byte payload; the other bytes stay zero.
    return sendStreamCommand(camera, type, 24, {{4, PB_PLAYBACK_ACTION_STOP}});
}

// The flag follows a successful send, and until it is set onRecvAudioFrame deletes incoming sound.
// stopAudio is more lenient: it clears the flag and returns 0 whatever became of its command.
int P2PEngine::startAudio(PBCamera* camera) {
    if (!camera) {
        return PB_ERROR_EMPTY_CAMERA_ID;
    }
    const int result = sendStreamCommand(camera, PB_CMD_START_AUDIO, 8);
    if (result >= 0) {
        camera->streamFlags |= PB_STREAM_FLAG_AUDIO;
    }
    return result;
}

int P2PEngine::stopAudio(PBCamera* camera) {
    if (!camera) {
        return PB_ERROR_EMPTY_CAMERA_ID;
    }
    if (camera->streamFlags & PB_STREAM_FLAG_AUDIO) {
        sendStreamCommand(camera, PB_CMD_STOP_AUDIO, 8);
    }
    camera->streamFlags &= static_cast<uint8_t>(~PB_STREAM_FLAG_AUDIO);
    return 0;
}

int P2PEngine::startTalk(PBCamera* camera) {
    if (!camera) {
        return PB_ERROR_EMPTY_CAMERA_ID;
    }
    // The talk channel is the payload's single word, at offset 0.
    const int result =
        sendStreamCommand(camera, PB_CMD_START_TALK, 4, {{0, static_cast<uint32_t>(camera->talkChannel.load())}});
    if (result >= 0) {
        camera->streamFlags |= PB_STREAM_FLAG_TALK;
    }
    return result;
}

int P2PEngine::stopTalk(PBCamera* camera) {
    if (!camera) {
        return PB_ERROR_EMPTY_CAMERA_ID;
    }
    if (camera->streamFlags & PB_STREAM_FLAG_TALK) {
        sendStreamCommand(camera, PB_CMD_STOP_TALK, 8);
    }
    camera->streamFlags &= static_cast<uint8_t>(~PB_STREAM_FLAG_TALK);
    return 0;
}

int P2PEngine::sendAudioFrame(PBCamera* camera, PBTalkFrame* talkFrame) {
    if (!camera || !talkFrame) {
        return PB_ERROR_EMPTY_CAMERA_ID;
    }
    if (!isSessionAlive(camera)) {
        return PB_ERROR_SESSION_NOT_ALIVE;
    }
    return doSendAudioFrame(camera, talkFrame);
}

// Does not reconnect: a dead session is an error here. Success of any non-negative value becomes
// 0, while a transport's error is logged and passed on unchanged.
int P2PEngine::sendP2PCommand(PBCamera* camera, P2PCommand* command) {
    if (!camera || !command) {
        return PB_ERROR_EMPTY_CAMERA_ID;
    }
    if (!isSessionAlive(camera)) {
        return PB_ERROR_SESSION_NOT_ALIVE;
    }
    const int result = doSendP2PCommand(camera, command);
    if (result >= 0) {
        return 0;
    }
    PB_LOG(1, 8, "doSendP2PCommand ==> return:%d,cameraID:%s,commandType:0X%04x", result, camera->cameraID.c_str(),
           command->type);
    return result;
}

bool P2PEngine::isSessionAlive(PBCamera* camera) {
    return camera && camera->isConnected();
}

// The do... defaults report success, so a transport overrides just the operations it needs.
int P2PEngine::doConnectCamera(PBCamera*) {
    return 0;
}

int P2PEngine::doDisconnectCamera(PBCamera*) {
    return 0;
}

int P2PEngine::doStartVideo(PBCamera*, int64_t) {
    return 0;
}

int P2PEngine::doSendP2PCommand(PBCamera*, P2PCommand*) {
    return 0;
}

int P2PEngine::doSendAudioFrame(PBCamera*, PBTalkFrame*) {
    return 0;
}

void P2PEngine::onCommandResponse(PBCamera* camera, P2PCommand* response, int result) {
    // The atomic is read once into a local, so the pointer tested is the pointer called. The other
    // reports do the same.
    if (P2PEngineHandler* handler = m_handler) {
        handler->onCommandResponse(camera, response, result);
    }
}

void P2PEngine::convertCommandByteOrder(P2PCommand*, bool) {}

void P2PEngine::onCameraState(PBCamera* camera, int state) {
    if (!camera) {
        return;
    }
    PB_LOG(1, 8, "cameraID:%s,state:%d", camera->cameraID.c_str(), state);
    // Stored before the report, so a handler that looks at the record finds the new state.
    camera->state = state;
    if (P2PEngineHandler* handler = m_handler) {
        handler->onCameraState(camera, state);
    }
}

void P2PEngine::onP2PError(PBCamera* camera, int errorCode) {
    if (P2PEngineHandler* handler = m_handler) {
        handler->onP2PError(camera, errorCode);
    }
}

void P2PEngine::onConnectResult(PBCamera* camera, int result, bool doConnect) {
    if (P2PEngineHandler* handler = m_handler) {
        handler->onConnectResult(camera, result, doConnect);
    }
}

// Every path either hands the frame to the handler or deletes it. The tests run from stream to
// session number, and decryption comes last so that dropped frames cost none.
void P2PEngine::onRecvVideoFrame(PBCamera* camera, PBMediaFrame* frame) {
    if (!frame) {
        return;
    }
    if (!camera) {
        delete frame;
        return;
    }
    PB_LOG(1, 24,
           "onRecvVideoFrame ==> cameraID:%s,isIFrame:%d,seqNumber:%d,timestamp:%u,timestamp_ms:%u,sessionCount:%d,"
           "camera->curSessionCount:%d,dataSize:%d",
           camera->cameraID.c_str(), frame->isIFrame, frame->seqNumber, frame->timestamp, frame->timestamp_ms,
           frame->sessionCount, camera->curSessionCount.load(), frame->dataSize);
    // Stands before the session numbering, so that late frames after a stop cannot move the
    // numbers on.
    if (!(camera->streamFlags & PB_STREAM_FLAG_VIDEO)) {
        delete frame;
        return;
    }
    // With current 4 and next 5, a frame numbered 5 makes them 5 and 6, and a straggler numbered 4
    // is then dropped below. The cast lets 255 be followed by 0.
    if (frame->sessionCount == camera->nextSessionCount) {
        // The camera has begun the next session, one a command asked for without beginning it (a start of
        // video begins its own at once).
        camera->curSessionCount = frame->sessionCount;
        camera->nextSessionCount = static_cast<uint8_t>(frame->sessionCount + 1);
    }
    if (frame->sessionCount != camera->curSessionCount) {
        // A frame of a superseded session: drop it, and the sound with it until the current session's video.
        camera->streamFlags |= PB_STREAM_FLAG_WAIT_FRAME;
        delete frame;
        return;
    }
    // The report raises the state to FIRST_FRAME, so the frames that follow do not repeat it.
    if (camera->state < PB_CAMERA_STATE_FIRST_FRAME) {
        onCameraState(camera, PB_CAMERA_STATE_FIRST_FRAME);
    }
    camera->streamFlags &= static_cast<uint8_t>(~PB_STREAM_FLAG_WAIT_FRAME);
    // Two 16-byte AES blocks, bytes 4 to 35, are decrypted in place, hence the minimum of 36
    // bytes; the first four and all after byte 35 are left as received. Other frames and shorter
    // I-frames pass unchanged.
    if (frame->isIFrame && frame->dataSize >= 36 && camera->hasPassword()) {
        const auto key = makeMediaKey(camera->getSessionPassword());
        aesDecryptBlocks(frame->data + 4, 32, frame->data + 4, key.data());
    }
    if (P2PEngineHandler* handler = m_handler) {
        handler->onRecvVideoFrame(camera, frame);
    } else {
        delete frame;
    }
}

void P2PEngine::onRecvAudioFrame(PBCamera* camera, PBAudioFrame* frame) {
    if (!frame) {
        return;
    }
    if (!camera) {
        delete frame;
        return;
    }
    PB_LOG(1, 32, "onRecvAudioFrame ==> cameraID:%s,seqNumber:%d,timestamp:%u,timestamp_ms:%u,dataSize:%d",
           camera->cameraID.c_str(), frame->seqNumber, frame->timestamp, frame->timestamp_ms, frame->dataSize);
    // One copy of the flags serves both tests, as another thread may change them in between.
    const uint8_t flags = camera->streamFlags;
    if ((flags & PB_STREAM_FLAG_WAIT_FRAME) || !(flags & PB_STREAM_FLAG_AUDIO)) {
        delete frame;
        return;
    }
    // Unlike video, the whole of the sound data is handed to the decryption.
    if (camera->hasEncryptedAudio()) {
        const auto key = makeMediaKey(camera->getSessionPassword());
        aesDecryptBlocks(frame->data, frame->dataSize, frame->data, key.data());
    }
    if (P2PEngineHandler* handler = m_handler) {
        handler->onRecvAudioFrame(camera, frame);
    } else {
        delete frame;
    }
}

// The camera is checked before the frame is built, because building it reads cameraID. The new
// frame belongs to onRecvVideoFrame at once.
void P2PEngine::onRecvVideoData(PBCamera* camera, const char* data, int size, PBFrameInfo info) {
    if (!camera) {
        return;
    }
    onRecvVideoFrame(camera, new PBMediaFrame(camera->cameraID, data, size, info));
}

void P2PEngine::onRecvAudioData(PBCamera* camera, const char* data, int size, PBFrameInfo info) {
    if (!camera) {
        return;
    }
    onRecvAudioFrame(camera, new PBAudioFrame(camera->cameraID, data, size, info));
}

void P2PEngine::onSessionTooMany(PBCamera* camera, int count, bool post) {
    PB_LOG(1, 8, "cameraID:%s", camera ? camera->cameraID.c_str() : "");
    if (P2PEngineHandler* handler = m_handler) {
        // A negative count is turned into 0, as the cast alone would make it enormous.
        handler->onSessionTooMany(camera, count > 0 ? static_cast<unsigned>(count) : 0, post);
    }
}

void P2PEngine::onSessionConnected(PBCamera*) {}

// Each word is a byte offset and a value, copied in host byte order. One that would not fit is
// skipped: with 24 bytes, offset 20 is the last that does. The release gives up this method's own
// reference, on failure too.
int P2PEngine::sendStreamCommand(PBCamera* camera, uint32_t type, int size,
                                 std::initializer_list<std::pair<int, uint32_t>> words) {
    auto* command = new P2PCommand(type, size);
    for (const auto& word : words) {
        if (command->data && word.first + 4 <= command->dataSize) {
            std::memcpy(command->data + word.first, &word.second, 4);
        }
    }
    const int result = sendP2PCommand(camera, command);
    command->release();
    return result;
}

P2PEngineManager* P2PEngineManager::getInstance(P2PEngineHandler* handler) {
    // Lives as long as the process, as do the transports it serves.
    static P2PEngineManager* manager = new P2PEngineManager(handler);
    return manager;
}

P2PEngineManager::P2PEngineManager(P2PEngineHandler* handler) : m_handler(handler) {
    registerEngine(PB_P2P_TYPE_RAZ, RAZEngine::get(handler));
    registerEngine(PB_P2P_TYPE_TUTK, TUTKEngine::get(handler));
}

// The handler is installed before the engine is entered in the map, so getEngine cannot return it
// too early. A null engine leaves the present entry alone.
void P2PEngineManager::registerEngine(int p2pType, P2PEngine* engine) {
    if (!engine) {
        return;
    }
    engine->installHandler(m_handler);
    PBLockGuard guard(m_lock);
    m_engines[p2pType] = engine;
}

int P2PEngineManager::startAll() {
    // Works on a copy so that the lock is not held while transports start; getEngine stays usable
    // meanwhile. A transport that fails to start does not stop the others or change the result.
    std::map<int, P2PEngine*> engines;
    {
        PBLockGuard guard(m_lock);
        engines = m_engines;
    }
    for (auto& entry : engines) {
        entry.second->startEngine();
    }
    return 0;
}

void P2PEngineManager::stopAll() {
    std::map<int, P2PEngine*> engines;
    {
        PBLockGuard guard(m_lock);
        engines = m_engines;
    }
    for (auto& entry : engines) {
        entry.second->stopEngine();
    }
}

P2PEngine* P2PEngineManager::getEngine(int p2pType) {
    PBLockGuard guard(m_lock);
    auto it = m_engines.find(p2pType);
    return it == m_engines.end() ? nullptr : it->second;
}

}  // namespace pbase
