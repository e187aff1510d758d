/*
 * Takes the application's requests for a camera, runs them on that camera's own thread, and passes
 * states, results, replies and media from the transports back to the application and the media
 * pipelines. A request finds the camera record, keeps its callback by message or reply type and
 * posts a message; processMessage then calls the transport that serves the record's p2p type.
 * Disconnecting works on the caller's thread instead. A camera must be registered first, since
 * registration gives it the thread that posting needs. Callbacks, awaited replies, state timers,
 * talk state and the resolution policy have separate locks, and timers are killed outside the
 * locks their callbacks take.
 */
#include "PBaseImpl.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "media/PBMediaLocalRecord.h"
#include "media/VideoEngine.h"
#include "media/VoiceEngine.h"
#include "thread/MMTimer.h"

namespace pbase {

namespace {

// The time one encoded talk block stands for in the frame information.
constexpr uint32_t kTalkFrameMs = 20;
// AAC talk blocks travel behind their prefix, in a buffer of at least this size.
constexpr int kTalkBufferSize = 1024;

// No response is expected (the callback is not kept).
constexpr int kNoResponse = -1;

// 15 seconds unless changed. It is atomic because one thread may set it while another starts a
// wait in awaitReply.
std::atomic<unsigned> g_commandReplyLimitMs{15000};

// Ends a message after processing, after a failed post or when it is dropped. A command message
// also holds a P2PCommand, which has to be given up through release(); the other types need no
// more than the delete. Null is accepted.
void destroyMessage(PBMessage* message) {
    if (message && message->type == PB_MSG_COMMAND) {
        if (P2PCommand* command = static_cast<PBCommandMessage*>(message)->command) {
            command->release();
        }
    }
    delete message;
}

// Builds a command from pairs of byte offset and 32-bit value, copied in the host's byte order. A
// word that would end past the payload is silently left out: with a dataSize of 8, offset 4 is
// written (4 + 4 = 8) and offset 8 is not. The new command belongs to the caller until
// sendDeviceCommandBody takes it.
P2PCommand* makeCommand(uint32_t type, int size, std::initializer_list<std::pair<int, uint32_t>> words) {
    auto* command = new P2PCommand(type, size);
    for (const auto& word : words) {
        if (command->data && word.first + 4 <= command->dataSize) {
            std::memcpy(command->data + word.first, &word.second, 4);
        }
    }
    return command;
}

uint32_t flagValue(bool flag) {
    return flag ? 1 : 0;
}
// For commands whose word means the opposite of the caller's flag: true goes out as 0 and false as
// 1. Commands 1304, 1305 and 130A use it, while 131F, 1315 and 1325 send the flag as it is, so the
// two helpers must not be swapped.
uint32_t invertedFlagValue(bool flag) {
    return flag ? 0 : 1;
}

}  // namespace

PBase* PBase::getInstance(PBaseHandler* handler) {
    return PBaseImpl::instance(handler);
}

// The engine is made on the first call and never deleted, so camera threads and timer callbacks
// can fetch it at any time with a null handler.
PBaseImpl* PBaseImpl::instance(PBaseHandler* handler) {
    static PBaseImpl* engine = new PBaseImpl;
    if (handler) {
        PBaseHandler* none = nullptr;
        // The handler is stored only while none is set: the first one given stays, and a different
        // one passed later is ignored.
        engine->m_handler.compare_exchange_strong(none, handler);
    }
    return engine;
}

PBaseImpl::PBaseImpl() {
    setLogThreshold(4);
    m_cameraManager = PBCameraManager::getInstance();
    m_engineManager = P2PEngineManager::getInstance(this);
    // One camera thread is made ahead. registerCamera hands it to the next new camera and prepares
    // another.
    m_spareThread = makeCameraThread();
    setMediaPipelines(VideoEngine::getInstance(this), VoiceEngine::getInstance(this),
                      PBMediaLocalRecordManager::getInstance());
}

// Each of the three may be null; the methods that use them test the pointer first. Both pipelines
// get the same recorder, so that a camera's picture and sound end up in one recording.
void PBaseImpl::setMediaPipelines(PBVideoPipeline* video, PBVoicePipeline* voice, PBLocalRecorder* recorder) {
    m_videoEngine = video;
    m_voiceEngine = voice;
    m_localRecorder = recorder;
    if (video) {
        video->setLocalRecorder(recorder);
    }
    if (voice) {
        voice->setLocalRecorder(recorder);
    }
}

// Starts a thread that has no camera yet: its user data stays null until registerCamera sets it,
// and processMessage destroys a message that arrives without a camera. Returns null when no thread
// could be created.
PBThreadWrapper* PBaseImpl::makeCameraThread() {
    PBThreadWrapper* thread = createThread(&PBaseImpl::cameraThreadBody, nullptr, "CAMERA_THREAD");
    if (thread) {
        thread->start(true);
    }
    return thread;
}

// The body for one posted message. The parameter is the PBMessage pointer that postToCamera sent
// as an integer, and the user data is the record set by registerCamera. processMessage takes over
// the message and destroys it.
bool PBaseImpl::cameraThreadBody(void* userData, intptr_t param) {
    instance(nullptr)->processMessage(static_cast<PBCamera*>(userData), reinterpret_cast<PBMessage*>(param));
    return true;
}

// Returns the record or null, and writes the code to return into result on each path, so result
// must not be null. An empty ID gets a code of its own, apart from an unknown camera.
PBCamera* PBaseImpl::findCamera(const std::string& cameraID, int* result) {
    if (cameraID.empty()) {
        *result = PB_ERROR_EMPTY_CAMERA_ID;
        return nullptr;
    }
    PBCamera* camera = m_cameraManager->getCamera(cameraID);
    *result = camera ? 0 : PB_ERROR_CAMERA_NOT_FOUND;
    return camera;
}

// Takes over the message whatever the outcome: the camera thread destroys it after processing, and
// a failed post destroys it here, together with the command it may hold. The caller must not touch
// it afterwards. A camera without a thread gives PB_POST_FAILED.
int PBaseImpl::postToCamera(PBCamera* camera, PBMessage* message) {
    PBThreadWrapper* thread = camera->thread;
    const int result = thread ? thread->postMessage(reinterpret_cast<intptr_t>(message)) : PB_POST_FAILED;
    if (result != 0) {
        destroyMessage(message);
    }
    return result;
}

// There is one callback for a response type, shared by all cameras; the camera ID passed to it
// tells them apart. A later request with a function replaces the earlier one, and a request
// without a function leaves it in place.
void PBaseImpl::keepResponseCallback(int responseType, typePBResultFunc func) {
    if (func) {
        PBLockGuard guard(m_callbackLock);
        m_responseCallbacks[responseType] = func;
    }
}

// The same rule for the results of posted messages, which processMessage reports under the
// message's type.
void PBaseImpl::keepMessageCallback(int messageType, typePBResultFunc func) {
    if (func) {
        PBLockGuard guard(m_callbackLock);
        m_messageCallbacks[messageType] = func;
    }
}

// Returns the function instead of calling it here, so the lock is free again when it runs and the
// callback may itself send requests that keep a callback.
typePBResultFunc PBaseImpl::responseCallback(int responseType) {
    PBLockGuard guard(m_callbackLock);
    auto it = m_responseCallbacks.find(responseType);
    return it == m_responseCallbacks.end() ? nullptr : it->second;
}

typePBResultFunc PBaseImpl::messageCallback(int messageType) {
    PBLockGuard guard(m_callbackLock);
    auto it = m_messageCallbacks.find(messageType);
    return it == m_messageCallbacks.end() ? nullptr : it->second;
}

int PBaseImpl::initialize() {
    m_engineManager->startAll();
    return 0;
}

int PBaseImpl::uninitialize() {
    {
        // Cleared before the transports stop: a talk block encoded from now on finds no camera and
        // is dropped instead of being sent into a stopping transport.
        PBLockGuard guard(m_talkLock);
        m_talkingCamera = nullptr;
    }
    m_engineManager->stopAll();
    return 0;
}

// Creates or updates a camera's record and makes sure it has a thread. There is no result: if no
// record or no thread could be made, the camera's later requests fail with
// PB_ERROR_CAMERA_NOT_FOUND or PB_POST_FAILED.
void PBaseImpl::registerCamera(const std::string& cameraID, int p2pType, const std::string& account,
                               const std::string& password, bool wakeUp, const std::string& serverString,
                               const std::string& key) {
    PB_LOG(0, 1, "registerCamera cameraID:%s,p2pType:%d,wakeUp:%d...", cameraID.c_str(), p2pType, wakeUp);
    PBCamera* existing = m_cameraManager->getCamera(cameraID);
    if (existing && existing->p2pType != p2pType) {
        // The record is replaced by one of the new kind: end the old transport's session first.
        disconnectCamera(cameraID);
    }
    PBCamera* camera = m_cameraManager->createCamera(cameraID, p2pType, account, password, serverString, key, wakeUp);
    if (!camera) {
        return;
    }
    // The record already has its thread, which it keeps. If the record is a new one that replaced
    // the old, the thread must be pointed at it, or messages would still be run against the
    // replaced record.
    if (PBThreadWrapper* thread = camera->thread) {
        if (camera != existing) {
            thread->setUserData(camera);
        }
        return;
    }
    // Held until the next spare is stored, so that two registrations at the same time cannot take
    // the same thread.
    PBLockGuard guard(m_spareThreadLock);
    // The spare is missing if making it failed the last time; then one more try is made for this
    // camera.
    PBThreadWrapper* thread = m_spareThread ? m_spareThread : makeCameraThread();
    if (!thread) {
        return;
    }
    // The thread learns its camera before the record shows the thread. In the other order a
    // message could be posted to a thread that has no camera, and would be destroyed unprocessed.
    thread->setUserData(camera);
    camera->thread = thread;
    m_spareThread = makeCameraThread();
}

void PBaseImpl::reserved(uint32_t) {}

// A return of 0 says only that the connect was queued. Its outcome reaches the application later
// through onConnectResult. skipLimit travels with the message to the transport.
int PBaseImpl::connectCamera(const std::string& cameraID, bool skipLimit) {
    PB_LOG(0, 8, "connectCamera cameraID:%s...", cameraID.c_str());
    int result = 0;
    PBCamera* camera = findCamera(cameraID, &result);
    if (!camera) {
        return result;
    }
    // A camera whose p2p type no transport serves could never connect: the camera thread would drop the
    // message and no result would ever come.
    if (!m_engineManager->getEngine(camera->p2pType)) {
        return PB_ERROR_NOT_SUPPORTED;
    }
    // A failed post is reported: the caller then retries or gives up instead of waiting for a result.
    result = postToCamera(camera, new PBConnectMessage(skipLimit));
    PB_LOG(0, 8, "connectCamera cameraID:%s return:%d", cameraID.c_str(), result);
    return result;
}

// Works on the caller's thread, so the session has been closed by the transport when this returns,
// and is not waiting behind messages queued for the camera.
int PBaseImpl::disconnectCamera(const std::string& cameraID) {
    // The pipelines stop first and by ID alone, so this happens even when no record is found
    // below.
    if (PBVideoPipeline* video = m_videoEngine) {
        video->stop(cameraID);
    }
    if (PBVoicePipeline* voice = m_voiceEngine) {
        voice->stopListen(cameraID);
    }
    PB_LOG(0, 8, "disconnectCamera cameraID:%s...", cameraID.c_str());
    int result = 0;
    PBCamera* camera = findCamera(cameraID, &result);
    if (!camera) {
        return result;
    }
    P2PEngine* engine = m_engineManager->getEngine(camera->p2pType);
    result = engine ? engine->disconnectCamera(camera) : PB_ERROR_NOT_CONNECTED;
    // No question asked before can be answered on a session that is closed now: its wait ends here, so that
    // its result reaches the caller before this returns and never after (a sign-in's end, say).
    endAwaitedReplies(cameraID);
    if (engine) {
        PB_LOG(0, 8, "disconnectCamera cameraID:%s return:%d", cameraID.c_str(), result);
    }
    return result;
}

// Asks the transport whether the session lives, rather than trusting the state kept in the record.
// An unknown camera and one that no transport serves both count as not connected.
bool PBaseImpl::isCameraConnected(const std::string& cameraID) {
    int result = 0;
    PBCamera* camera = findCamera(cameraID, &result);
    if (!camera) {
        return false;
    }
    P2PEngine* engine = m_engineManager->getEngine(camera->p2pType);
    return engine && engine->isSessionAlive(camera);
}

// A startTime of 0 asks for live video, as startLiveVideo does. The return value covers the
// posting only; what the transport answered goes to func from the camera thread.
int PBaseImpl::startVideo(const std::string& cameraID, int64_t startTime, int quality, typePBResultFunc func) {
    int result = 0;
    PBCamera* camera = findCamera(cameraID, &result);
    if (!camera) {
        return result;
    }
    // Holds back state reports for one second. The states passed through while video starts are
    // not reported one by one; the state reached at the end of that second is. It is started
    // before the post, so that the first change already falls inside.
    startCameraStateTimer(camera, 1);
    // Kept before the post, because the camera thread may finish the message before this thread
    // gets any further.
    keepMessageCallback(PB_MSG_START_VIDEO, func);
    result = postToCamera(camera, new PBStartVideoMessage(startTime, quality));
    if (result == 0) {
        if (PBVideoPipeline* video = m_videoEngine) {
            video->start(cameraID);
        }
    }
    return result;
}

int PBaseImpl::startLiveVideo(const std::string& cameraID, int quality, typePBResultFunc func) {
    return startVideo(cameraID, 0, quality, func);
}

// The picture pipeline stops only once the message is queued; after a failed post the video goes
// on as before and the caller has the error.
int PBaseImpl::stopVideo(const std::string& cameraID) {
    int result = 0;
    PBCamera* camera = findCamera(cameraID, &result);
    if (!camera) {
        return result;
    }
    result = postToCamera(camera, new PBMessage(PB_MSG_STOP_VIDEO));
    if (result == 0) {
        if (PBVideoPipeline* video = m_videoEngine) {
            video->stop(cameraID);
        }
    }
    return result;
}

// Listening starts as soon as the message is queued, without waiting for the transport's answer,
// which goes to func later.
int PBaseImpl::startAudio(const std::string& cameraID, typePBResultFunc func) {
    int result = 0;
    PBCamera* camera = findCamera(cameraID, &result);
    if (!camera) {
        return result;
    }
    keepMessageCallback(PB_MSG_START_AUDIO, func);
    result = postToCamera(camera, new PBMessage(PB_MSG_START_AUDIO));
    if (result == 0) {
        if (PBVoicePipeline* voice = m_voiceEngine) {
            voice->startListen(cameraID);
        }
    }
    return result;
}

int PBaseImpl::stopAudio(const std::string& cameraID) {
    int result = 0;
    PBCamera* camera = findCamera(cameraID, &result);
    if (!camera) {
        return result;
    }
    result = postToCamera(camera, new PBMessage(PB_MSG_STOP_AUDIO));
    if (result == 0) {
        if (PBVoicePipeline* voice = m_voiceEngine) {
            voice->stopListen(cameraID);
        }
    }
    return result;
}

int PBaseImpl::reservedRequestA(const std::string&, uint32_t) {
    return PB_ERROR_NOT_SUPPORTED;
}

int PBaseImpl::reservedRequestB(const std::string&) {
    return PB_ERROR_NOT_SUPPORTED;
}

// Posts the encoder kind of start message, for which the camera thread starts both the talk on the
// transport and the voice encoder. Unlike startAudio, nothing is started on the caller's thread.
int PBaseImpl::startTalk(const std::string& cameraID, int talkChannel, uint8_t talkMode, typePBResultFunc func) {
    int result = 0;
    PBCamera* camera = findCamera(cameraID, &result);
    if (!camera) {
        return result;
    }
    keepMessageCallback(PB_MSG_START_TALK_ENCODER, func);
    return postToCamera(camera, new PBStartTalkMessage(talkChannel, talkMode));
}

int PBaseImpl::stopTalk(const std::string& cameraID) {
    int result = 0;
    PBCamera* camera = findCamera(cameraID, &result);
    if (!camera) {
        return result;
    }
    return postToCamera(camera, new PBMessage(PB_MSG_STOP_TALK_ENCODER));
}

// Feeds microphone sound to the encoder, whose blocks come back through onEncodedTalkAudio. Sound
// that arrives while no camera is being talked to is dropped.
void PBaseImpl::sendTalkAudio(double, const char* pcm, int length) {
    bool talking = false;
    {
        // Held for the check alone: onEncodedTalkAudio takes the same lock, so the sound must be
        // pushed without it.
        PBLockGuard guard(m_talkLock);
        talking = m_talkingCamera != nullptr;
    }
    PBVoicePipeline* voice = m_voiceEngine;
    if (talking && voice) {
        voice->pushTalkAudio(pcm, length);
    }
}

// The common way for commands made of 32-bit words. The camera is looked up before the command is
// built, so an unknown camera leaves nothing to release.
int PBaseImpl::sendDeviceCommand(const std::string& cameraID, uint32_t type, int size,
                                 std::initializer_list<std::pair<int, uint32_t>> words, int responseType,
                                 typePBResultFunc func) {
    int result = 0;
    PBCamera* camera = findCamera(cameraID, &result);
    if (!camera) {
        return result;
    }
    return sendDeviceCommandBody(camera, makeCommand(type, size, words), responseType, func);
}

// Takes over the command. The callback and the wait are set up before the post, since the reply
// may come in on another thread before the post returns. With kNoResponse func is neither kept nor
// called, and without a func no wait is started, as there would be nobody to tell.
int PBaseImpl::sendDeviceCommandBody(PBCamera* camera, P2PCommand* command, int responseType, typePBResultFunc func) {
    unsigned replyTimer = 0;
    if (responseType != kNoResponse) {
        keepResponseCallback(responseType, func);
        if (func) {
            replyTimer = awaitReply(camera->cameraID, responseType, func);
        }
    }
    const int result = postToCamera(camera, new PBCommandMessage(command));
    if (result != 0 && replyTimer != 0) {
        // The caller has the error as the return value: the callback is not called as well.
        {
            PBLockGuard guard(m_replyLock);
            // Removed before the timer is killed: should the limit run out in between, its
            // callback finds no entry and reports nothing.
            m_awaitedReplies.erase(replyTimer);
        }
        platform::KillMMTimer(replyTimer);
    }
    return result;
}

// Starts the limit for one request and returns its timer ID, which is the key of the wait. func
// must not be null, as reportNoReply calls it untested. On 0 no timer could be started: the
// command still goes out, and its reply is still delivered, but its absence is not reported.
unsigned PBaseImpl::awaitReply(const std::string& cameraID, int responseType, typePBResultFunc func) {
    // Stored under the lock it is started in, so that its callback (which takes the lock) finds it.
    PBLockGuard guard(m_replyLock);
    const unsigned timerId =
        platform::StartMMTimer(g_commandReplyLimitMs.load(), false, &PBaseImpl::onReplyTimer, this);
    if (timerId != 0) {
        m_awaitedReplies[timerId] = AwaitedReply{cameraID, responseType, func};
    }
    return timerId;
}

void PBaseImpl::replyArrived(const std::string& cameraID, int responseType) {
    // The reply answers every request of its type that waits for it (the same question, asked again after
    // a send that found no session, say). One whose limit is being reported is left to that report.
    std::vector<unsigned> timers;
    {
        PBLockGuard guard(m_replyLock);
        for (auto it = m_awaitedReplies.begin(); it != m_awaitedReplies.end();) {
            // If one camera is asked the same question twice under timers 7 and 9, a single reply
            // ends both waits, and onCommandResponse then calls the kept callback once.
            if (it->second.cameraID == cameraID && it->second.responseType == responseType && !it->second.ending) {
                timers.push_back(it->first);
                it = m_awaitedReplies.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Never under the lock: killing waits for a running callback, which takes it.
    for (unsigned timerId : timers) {
        platform::KillMMTimer(timerId);
    }
}

// Runs when a request's limit is over. The reply and the limit compete for the lock: if the reply
// was first, the entry is gone and nothing is reported; if the limit was first, the ending mark
// makes replyArrived leave the entry alone.
void PBaseImpl::endAwaitedReply(unsigned timerId) {
    AwaitedReply reply;
    {
        PBLockGuard guard(m_replyLock);
        auto it = m_awaitedReplies.find(timerId);
        if (it == m_awaitedReplies.end() || it->second.ending) {
            return;  // answered or ended meanwhile
        }
        // Kept while its callback runs: a disconnect of the camera waits for it (endAwaitedReplies).
        it->second.ending = true;
        // Copied, because the callback runs without the lock, while other threads may change the
        // map.
        reply = it->second;
    }
    reportNoReply(reply);
    // The entry goes only after the callback has returned, since until then endAwaitedReplies must
    // be able to find its timer and wait for it.
    PBLockGuard guard(m_replyLock);
    m_awaitedReplies.erase(timerId);
}

// Ends the open waits of one camera with PB_ERROR_NO_REPLY, calling the callbacks on the thread
// that disconnects. Waits of other cameras stay.
void PBaseImpl::endAwaitedReplies(const std::string& cameraID) {
    std::vector<AwaitedReply> ended;
    std::vector<unsigned> timers;
    {
        PBLockGuard guard(m_replyLock);
        for (auto it = m_awaitedReplies.begin(); it != m_awaitedReplies.end();) {
            if (it->second.cameraID != cameraID) {
                ++it;
                continue;
            }
            // Collected for entries that are ending as well. With timer 7 just reporting and timer
            // 9 still waiting, both are killed, which waits for the report of 7 to finish, and
            // only 9 is reported below.
            timers.push_back(it->first);
            if (it->second.ending) {
                ++it;  // its limit's callback reports it now
            } else {
                ended.push_back(it->second);
                it = m_awaitedReplies.erase(it);
            }
        }
    }
    // Never under the lock: killing waits for a running callback (a limit reported just now), which takes it.
    for (unsigned timerId : timers) {
        platform::KillMMTimer(timerId);
    }
    // Reported after the kills and without the lock, so a callback may send a new command, which
    // takes this lock to start its wait.
    for (const AwaitedReply& reply : ended) {
        reportNoReply(reply);
    }
}

// Calls the function given with this very request, not the one kept last for the response type.
// The data is null with size 0, so a callback must look at the result code before it reads any
// data.
void PBaseImpl::reportNoReply(const AwaitedReply& reply) {
    PB_LOG(1, 8, "no reply==>cameraID:%s,responseType:0X%04x", reply.cameraID.c_str(), reply.responseType);
    reply.func(reply.cameraID, PB_ERROR_NO_REPLY, nullptr, 0);
}

void PBaseImpl::onReplyTimer(unsigned timerId, void* user) {
    static_cast<PBaseImpl*>(user)->endAwaitedReply(timerId);
}

// Applies to waits started from now on; those already running keep the limit they began with.
void setCommandReplyLimitMs(unsigned limitMs) {
    g_commandReplyLimitMs = limitMs;
}

// The pattern of the commands below: a payload size, the words to write into it (none here), and
// the reply type under which func is kept and the reply awaited.
int PBaseImpl::getCameraInfo(const std::string& cameraID, typePBResultFunc func) {
    return sendDeviceCommand(cameraID, PB_CMD_CAMERA_INFO, 4, {}, PB_CMD_CAMERA_INFO_REPLY, func);
}

int PBaseImpl::getCameraVersion(const std::string& cameraID, typePBResultFunc func) {
    return sendDeviceCommand(cameraID, PB_CMD_CAMERA_VERSION, 4, {}, PB_CMD_CAMERA_VERSION_REPLY, func);
}

int PBaseImpl::getVideoRecordList(const std::string& cameraID, typePBResultFunc func) {
    int result = 0;
    PBCamera* camera = findCamera(cameraID, &result);
    if (!camera) {
        return result;
    }
    // The RAZ transport has its own list command, sent without a time range and answered under its
    // own reply type, so the date records below are for the other type.
    if (camera->p2pType == PB_P2P_TYPE_RAZ) {
        return sendDeviceCommandBody(camera, new P2PCommand(RAZ_CMD_RECORD_LIST), RAZ_CMD_RECORD_LIST_REPLY, func);
    }
    // The last day: 111, the start and end as date records, then four zero bytes.
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    // 86400 is the number of seconds in a day. Both ends come from the same reading of the clock,
    // so the range is exactly one day long.
    const PBDeviceTime start = toDeviceTime(now - 86400);
    const PBDeviceTime end = toDeviceTime(now);
    P2PCommand* command = makeCommand(PB_CMD_RECORD_LIST, 24, {{0, 111}});
    // The offsets rest on a PBDeviceTime of 8 bytes: the start takes bytes 4 to 11 and the end 12
    // to 19, which leaves the last 4 of the 24. Another size of that type would make the records
    // overlap or leave a gap.
    std::memcpy(command->data + 4, &start, sizeof start);
    std::memcpy(command->data + 12, &end, sizeof end);
    return sendDeviceCommandBody(camera, command, PB_CMD_RECORD_LIST_REPLY, func);
}

int PBaseImpl::setVideoResolution(const std::string& cameraID, int quality, typePBResultFunc func) {
    int result = 0;
    PBCamera* camera = findCamera(cameraID, &result);
    if (!camera) {
        return result;
    }
    // The policy may put another quality in place of the one asked for, and may tell the
    // application so. The record and the command both get the limited value, never the caller's
    // own.
    const int limited = checkResolutionLimit(camera, quality);
    camera->videoQuality = limited;
    return sendDeviceCommandBody(
        camera,
        makeCommand(PB_CMD_SET_RESOLUTION, 8,
                    {{0, static_cast<uint32_t>(limited)}, {4, camera->curSessionCount.load()}}),
        PB_CMD_SET_RESOLUTION_REPLY, func);
}

int PBaseImpl::deviceCommand1329(const std::string& cameraID, uint32_t value, typePBResultFunc func) {
    return sendDeviceCommand(cameraID, PB_CMD_DEVICE_1329, 4, {{0, value}}, PB_CMD_DEVICE_1329_REPLY, func);
}

int PBaseImpl::deviceCommand1321(const std::string& cameraID, uint32_t value, uint32_t, uint32_t,
                                 typePBResultFunc func) {
    return sendDeviceCommand(cameraID, PB_CMD_DEVICE_1321, 32, {{0, value}}, PB_CMD_DEVICE_1321_REPLY, func);
}

// The text travels with its closing zero, hence the size plus one: "abc" makes a payload of 4
// bytes, and an empty text one of 1 byte.
int PBaseImpl::deviceCommand1302(const std::string& cameraID, const std::string& text, typePBResultFunc func) {
    int result = 0;
    PBCamera* camera = findCamera(cameraID, &result);
    if (!camera) {
        return result;
    }
    return sendDeviceCommandBody(camera,
                                 new P2PCommand(PB_CMD_DEVICE_1302, text.c_str(), static_cast<int>(text.size()) + 1),
                                 PB_CMD_DEVICE_1302_REPLY, func);
}

// No reply is awaited, so func is not called; the return value, which tells whether the command
// was queued, is the only feedback.
int PBaseImpl::deviceCommand1308(const std::string& cameraID, typePBResultFunc func) {
    return sendDeviceCommand(cameraID, PB_CMD_DEVICE_1308, 4, {}, kNoResponse, func);
}

int PBaseImpl::deviceCommand1309(const std::string& cameraID, typePBResultFunc func) {
    return sendDeviceCommand(cameraID, PB_CMD_DEVICE_1309, 4, {}, PB_CMD_DEVICE_1309_REPLY, func);
}

int PBaseImpl::deviceCommand1304(const std::string& cameraID, bool flag, typePBResultFunc func) {
    return sendDeviceCommand(cameraID, PB_CMD_DEVICE_1304, 4, {{0, invertedFlagValue(flag)}}, PB_CMD_DEVICE_1304_REPLY,
                             func);
}

int PBaseImpl::deviceCommand1305(const std::string& cameraID, bool flag, typePBResultFunc func) {
    return sendDeviceCommand(cameraID, PB_CMD_DEVICE_1305, 4, {{0, invertedFlagValue(flag)}}, PB_CMD_DEVICE_1305_REPLY,
                             func);
}

int PBaseImpl::deviceCommand131F(const std::string& cameraID, bool flag, typePBResultFunc func) {
    return sendDeviceCommand(cameraID, PB_CMD_DEVICE_131F, 4, {{0, flagValue(flag)}}, PB_CMD_DEVICE_131F_REPLY, func);
}

int PBaseImpl::deviceCommand130A(const std::string& cameraID, bool flag, typePBResultFunc func) {
    return sendDeviceCommand(cameraID, PB_CMD_DEVICE_130A, 4, {{0, invertedFlagValue(flag)}}, PB_CMD_DEVICE_130A_REPLY,
                             func);
}

int PBaseImpl::deviceCommand1315(const std::string& cameraID, bool flag, typePBResultFunc func) {
    return sendDeviceCommand(cameraID, PB_CMD_DEVICE_1315, 4, {{0, flagValue(flag)}}, PB_CMD_DEVICE_1315_REPLY, func);
}

// Any value other than 0 counts as on: 5 and -1 both go out as 1. Only the first byte of the
// payload is written here, not a whole word.
int PBaseImpl::deviceCommand132D(const std::string& cameraID, int value, typePBResultFunc func) {
    int result = 0;
    PBCamera* camera = findCamera(cameraID, &result);
    if (!camera) {
        return result;
    }
    auto* command = new P2PCommand(PB_CMD_DEVICE_132D, 4);
    command->data[0] = value != 0 ? 1 : 0;
    return sendDeviceCommandBody(camera, command, PB_CMD_DEVICE_132D_REPLY, func);
}

// Reduces its value to 0 or 1 in the first byte, as 132D does.
int PBaseImpl::deviceCommand132F(const std::string& cameraID, int value, typePBResultFunc func) {
    int result = 0;
    PBCamera* camera = findCamera(cameraID, &result);
    if (!camera) {
        return result;
    }
    auto* command = new P2PCommand(PB_CMD_DEVICE_132F, 4);
    command->data[0] = value != 0 ? 1 : 0;
    return sendDeviceCommandBody(camera, command, PB_CMD_DEVICE_132F_REPLY, func);
}

// The flag and the five values fill the 24 bytes without a gap: the last word starts at 20 and
// ends at 24. One more value would need a larger size, or makeCommand would leave it out.
int PBaseImpl::deviceCommand1325(const std::string& cameraID, bool flag, uint32_t v1, uint32_t v2, uint32_t v3,
                                 uint32_t v4, uint32_t v5, typePBResultFunc func) {
    return sendDeviceCommand(cameraID, PB_CMD_DEVICE_1325, 24,
                             {{0, flagValue(flag)}, {4, v1}, {8, v2}, {12, v3}, {16, v4}, {20, v5}},
                             PB_CMD_DEVICE_1325_REPLY, func);
}

int PBaseImpl::deviceCommand1327(const std::string& cameraID, typePBResultFunc func) {
    return sendDeviceCommand(cameraID, PB_CMD_DEVICE_1327, 24, {}, PB_CMD_DEVICE_1327_REPLY, func);
}

// The third word is not an argument but the camera's nextSessionCount, so c to f sit one word
// later than their place in the argument list suggests: c at 12, f at 24. Seven words make the 28
// bytes.
int PBaseImpl::deviceCommand132B(const std::string& cameraID, uint32_t a, uint32_t b, uint32_t c, uint32_t d,
                                 uint32_t e, uint32_t f, typePBResultFunc func) {
    int result = 0;
    PBCamera* camera = findCamera(cameraID, &result);
    if (!camera) {
        return result;
    }
    return sendDeviceCommandBody(
        camera,
        makeCommand(PB_CMD_DEVICE_132B, 28,
                    {{0, a}, {4, b}, {8, camera->nextSessionCount.load()}, {12, c}, {16, d}, {20, e}, {24, f}}),
        PB_CMD_DEVICE_132B_REPLY, func);
}

int PBaseImpl::deviceCommand1335(const std::string& cameraID, uint32_t value, typePBResultFunc func) {
    return sendDeviceCommand(cameraID, PB_CMD_DEVICE_1335, 4, {{0, value}}, PB_CMD_DEVICE_1335_REPLY, func);
}

int PBaseImpl::deviceCommand1331(const std::string& cameraID, uint32_t value, typePBResultFunc func) {
    return sendDeviceCommand(cameraID, PB_CMD_DEVICE_1331, 4, {{0, value}}, PB_CMD_DEVICE_1331_REPLY, func);
}

int PBaseImpl::deviceCommand1333(const std::string& cameraID, uint32_t value, typePBResultFunc func) {
    return sendDeviceCommand(cameraID, PB_CMD_DEVICE_1333, 4, {{0, value}}, PB_CMD_DEVICE_1333_REPLY, func);
}

// Sends nextSessionCount along with the speed, whereas setVideoResolution sends curSessionCount;
// the two counts are separate fields and not interchangeable.
int PBaseImpl::setPlaybackSpeed(const std::string& cameraID, uint32_t speed, typePBResultFunc func) {
    int result = 0;
    PBCamera* camera = findCamera(cameraID, &result);
    if (!camera) {
        return result;
    }
    return sendDeviceCommandBody(
        camera, makeCommand(PB_CMD_SET_PLAYBACK_SPEED, 8, {{0, speed}, {4, camera->nextSessionCount.load()}}),
        PB_CMD_SET_PLAYBACK_SPEED_REPLY, func);
}

int PBaseImpl::deviceCommand1339(const std::string& cameraID, typePBResultFunc func) {
    return sendDeviceCommand(cameraID, PB_CMD_DEVICE_1339, 8, {}, PB_CMD_DEVICE_1339_REPLY, func);
}

int PBaseImpl::deviceCommand1341(const std::string& cameraID, typePBResultFunc func) {
    return sendDeviceCommand(cameraID, PB_CMD_DEVICE_1341, 4, {}, PB_CMD_DEVICE_1341_REPLY, func);
}

int PBaseImpl::deviceCommand1343(const std::string& cameraID, typePBResultFunc func) {
    return sendDeviceCommand(cameraID, PB_CMD_DEVICE_1343, 4, {}, PB_CMD_DEVICE_1343_REPLY, func);
}

int PBaseImpl::deviceCommand133F(const std::string& cameraID, uint32_t value, typePBResultFunc func) {
    return sendDeviceCommand(cameraID, PB_CMD_DEVICE_133F, 4, {{0, value}}, PB_CMD_DEVICE_133F_REPLY, func);
}

int PBaseImpl::deviceCommand1347(const std::string& cameraID, uint32_t value, typePBResultFunc func) {
    return sendDeviceCommand(cameraID, PB_CMD_DEVICE_1347, 4, {{0, value}}, PB_CMD_DEVICE_1347_REPLY, func);
}

int PBaseImpl::deviceCommand1349(const std::string& cameraID, typePBResultFunc func) {
    return sendDeviceCommand(cameraID, PB_CMD_DEVICE_1349, 4, {}, PB_CMD_DEVICE_1349_REPLY, func);
}

int PBaseImpl::deviceCommand1345(const std::string& cameraID, uint32_t value, typePBResultFunc func) {
    return sendDeviceCommand(cameraID, PB_CMD_DEVICE_1345, 4, {{0, value}}, PB_CMD_DEVICE_1345_REPLY, func);
}

int PBaseImpl::deviceCommand03C0(const std::string& cameraID, uint32_t value, typePBResultFunc func) {
    return sendDeviceCommand(cameraID, PB_CMD_DEVICE_03C0, 4, {{0, value}}, PB_CMD_DEVICE_03C0_REPLY, func);
}

int PBaseImpl::deviceCommand133B(const std::string& cameraID, uint32_t value, typePBResultFunc func) {
    return sendDeviceCommand(cameraID, PB_CMD_DEVICE_133B, 4, {{0, value}}, PB_CMD_DEVICE_133B_REPLY, func);
}

int PBaseImpl::deviceCommand133D(const std::string& cameraID, typePBResultFunc func) {
    return sendDeviceCommand(cameraID, PB_CMD_DEVICE_133D, 4, {}, PB_CMD_DEVICE_133D_REPLY, func);
}

int PBaseImpl::deviceCommand134F(const std::string& cameraID, uint32_t value, typePBResultFunc func) {
    return sendDeviceCommand(cameraID, PB_CMD_DEVICE_134F, 4, {{0, value}}, PB_CMD_DEVICE_134F_REPLY, func);
}

int PBaseImpl::deviceCommand1351(const std::string& cameraID, uint32_t value, typePBResultFunc func) {
    return sendDeviceCommand(cameraID, PB_CMD_DEVICE_1351, 4, {{0, value}}, PB_CMD_DEVICE_1351_REPLY, func);
}

// Sent without a payload. A word added here needs the size raised as well, because makeCommand
// writes only what fits.
int PBaseImpl::deviceCommand1355(const std::string& cameraID, typePBResultFunc func) {
    return sendDeviceCommand(cameraID, PB_CMD_DEVICE_1355, 0, {}, PB_CMD_DEVICE_1355_REPLY, func);
}

int PBaseImpl::deviceCommand4000(const std::string& cameraID, typePBResultFunc func) {
    return sendDeviceCommand(cameraID, PB_CMD_DEVICE_4000, 0, {}, PB_CMD_DEVICE_4000_REPLY, func);
}

int PBaseImpl::deviceCommand4002(const std::string& cameraID, uint32_t value, typePBResultFunc func) {
    return sendDeviceCommand(cameraID, PB_CMD_DEVICE_4002, 4, {{0, value}}, PB_CMD_DEVICE_4002_REPLY, func);
}

int PBaseImpl::deviceCommand4006(const std::string& cameraID, uint32_t value, typePBResultFunc func) {
    return sendDeviceCommand(cameraID, PB_CMD_DEVICE_4006, 4, {{0, value}}, PB_CMD_DEVICE_4006_REPLY, func);
}

int PBaseImpl::deviceCommand4007(const std::string& cameraID, uint32_t a, uint32_t b, typePBResultFunc func) {
    return sendDeviceCommand(cameraID, PB_CMD_DEVICE_4007, 8, {{0, a}, {4, b}}, PB_CMD_DEVICE_4007_REPLY, func);
}

int PBaseImpl::deviceCommand4009(const std::string& cameraID, uint32_t a, uint32_t b, typePBResultFunc func) {
    return sendDeviceCommand(cameraID, PB_CMD_DEVICE_4009, 8, {{0, a}, {4, b}}, PB_CMD_DEVICE_4009_REPLY, func);
}

int PBaseImpl::deviceCommand400B(const std::string& cameraID, uint32_t value, typePBResultFunc func) {
    return sendDeviceCommand(cameraID, PB_CMD_DEVICE_400B, 4, {{0, value}}, PB_CMD_DEVICE_400B_REPLY, func);
}

int PBaseImpl::deviceCommand4010(const std::string& cameraID, uint32_t value, typePBResultFunc func) {
    return sendDeviceCommand(cameraID, PB_CMD_DEVICE_4010, 4, {{0, value}}, PB_CMD_DEVICE_4010_REPLY, func);
}

// Camera movement is sent without waiting for a reply: 0 means that the command was queued, not
// that the camera moved, and func is not called. stopPTZ works the same way.
int PBaseImpl::ctrlPTZDirection(const std::string& cameraID, uint32_t direction, uint32_t value,
                                typePBResultFunc func) {
    return sendDeviceCommand(cameraID, PB_CMD_PTZ_MOVE, 8, {{0, direction}, {4, value}}, kNoResponse, func);
}

int PBaseImpl::stopPTZ(const std::string& cameraID, typePBResultFunc func) {
    return sendDeviceCommand(cameraID, PB_CMD_PTZ_STOP, 0, {}, kNoResponse, func);
}

int PBaseImpl::deviceCommand4014(const std::string& cameraID, typePBResultFunc func) {
    return sendDeviceCommand(cameraID, PB_CMD_DEVICE_4014, 0, {}, kNoResponse, func);
}

int PBaseImpl::deviceCommand4015(const std::string& cameraID, uint32_t a, uint32_t b, typePBResultFunc func) {
    return sendDeviceCommand(cameraID, PB_CMD_DEVICE_4015, 8, {{0, a}, {4, b}}, kNoResponse, func);
}

// Returns null when there is no voice pipeline or when it gives no frame, so the caller has to
// test the result.
PBAudioFrame* PBaseImpl::getAudioFrame(const std::string& cameraID) {
    PB_LOG(0, 32, "getAudioFrame,cameraID:%s...", cameraID.c_str());
    PBVoicePipeline* voice = m_voiceEngine;
    PBAudioFrame* frame = voice ? voice->getAudioFrame(cameraID) : nullptr;
    if (frame) {
        PB_LOG(0, 32, "getAudioFrame,cameraID:%s,seqNumber:%u...", cameraID.c_str(), frame->seqNumber);
    }
    return frame;
}

// Without a voice pipeline the length is set to 0, so that the caller does not take an old value
// for the amount of sound in its buffer. A null length is accepted in that case.
int PBaseImpl::readTalkAudio(const std::string& cameraID, char* buffer, int* length) {
    if (PBVoicePipeline* voice = m_voiceEngine) {
        return voice->readAudio(cameraID, buffer, length);
    }
    if (length) {
        *length = 0;
    }
    return 0;
}

void PBaseImpl::setLogLevel(int level) {
    setLogThreshold(level);
}

void PBaseImpl::setLogMask(int mask) {
    setLogMaskBits(mask);
}

// Replaces rates and time ranges together under the lock, so checkResolutionLimit cannot copy a
// mixture of two policies.
void PBaseImpl::setResolutionPolicy(int normal_rate, int peak_rate, int start1, int end1, int start2, int end2,
                                    int start3, int end3, int start4, int end4, int start5, int end5) {
    PBLockGuard guard(m_policyLock);
    m_policy.normal_rate = normal_rate;
    m_policy.peak_rate = peak_rate;
    const int periods[5][2] = {{start1, end1}, {start2, end2}, {start3, end3}, {start4, end4}, {start5, end5}};
    // Copies the five start and end pairs as one block, so this table and m_policy.periods must
    // keep the same shape and element type.
    std::memcpy(m_policy.periods, periods, sizeof periods);
}

bool PBaseImpl::startLocalRecord(const std::string& cameraID, const char* utf8Path, PBaseLocalRecodeHandler* handler) {
    PBLocalRecorder* recorder = m_localRecorder;
    // Tested before anything is switched: without a recorder the pipelines are not told to record,
    // and there is nothing to undo.
    if (!recorder) {
        return false;
    }
    if (PBVideoPipeline* video = m_videoEngine) {
        video->setLocalRecord(cameraID, true);
    }
    if (PBVoicePipeline* voice = m_voiceEngine) {
        voice->setLocalRecord(cameraID, true);
    }
    return recorder->startRecord(cameraID, utf8Path, handler);
}

// The pipelines are told to stop recording before the recorder ends the recording. Returns false
// when there is no recorder, even though the pipelines have been switched off by then.
bool PBaseImpl::stopLocalRecord(const std::string& cameraID) {
    if (PBVideoPipeline* video = m_videoEngine) {
        video->setLocalRecord(cameraID, false);
    }
    if (PBVoicePipeline* voice = m_voiceEngine) {
        voice->setLocalRecord(cameraID, false);
    }
    PBLocalRecorder* recorder = m_localRecorder;
    return recorder && recorder->stopRecord(cameraID);
}

// Runs on the camera's thread and owns the message, which it destroys on each way out. The
// transport is looked up by p2p type for each message, and the result goes to the callback kept
// for the message's type, if there is one.
void PBaseImpl::processMessage(PBCamera* camera, PBMessage* message) {
    if (!message) {
        return;
    }
    if (!camera) {
        destroyMessage(message);
        return;
    }
    P2PEngine* engine = m_engineManager->getEngine(camera->p2pType);
    if (!engine) {
        // No transport serves this kind of camera (connectCamera refuses such a camera at once).
        PB_LOG(2, 1 | 8, "no transport for p2pType:%d, message(Type:%d,CameraID:%s) dropped", camera->p2pType,
               message->type, camera->cameraID.c_str());
        destroyMessage(message);
        return;
    }
    int result = 0;
    switch (message->type) {
    case PB_MSG_CONNECT:
        // Only the low byte of skipLimit counts: 1 is read as true, while 0x100 would be read as
        // false.
        result = engine->connectCamera(camera, (static_cast<PBConnectMessage*>(message)->skipLimit & 0xFF) != 0);
        break;
    // Posted by onSessionTooMany for cameras whose streamFlags are 0. It closes the transport
    // session only; the pipelines and awaited replies are dealt with in
    // PBaseImpl::disconnectCamera.
    case PB_MSG_DISCONNECT:
        result = engine->disconnectCamera(camera);
        break;
    case PB_MSG_START_VIDEO: {
        auto* start = static_cast<PBStartVideoMessage*>(message);
        // Without the media libraries no picture of the camera could be shown: its video is not asked for,
        // and the start fails with the reason (the libraries load here, off the application's thread).
        PBVideoPipeline* video = m_videoEngine;
        // Only a pipeline that cannot decode stops the start. With no video pipeline set at all,
        // the camera is still asked for its video.
        result = video && !video->canDecode() ? PB_ERROR_MEDIA_UNAVAILABLE
                                              : engine->startVideo(camera, start->startTime, start->quality);
        break;
    }
    case PB_MSG_STOP_VIDEO:
        result = engine->stopVideo(camera);
        break;
    case PB_MSG_START_AUDIO:
        result = engine->startAudio(camera);
        break;
    case PB_MSG_STOP_AUDIO:
        result = engine->stopAudio(camera);
        break;
    case PB_MSG_START_TALK:
        result = engine->startTalk(camera);
        break;
    case PB_MSG_STOP_TALK:
        result = engine->stopTalk(camera);
        break;
    case PB_MSG_START_TALK_ENCODER: {
        auto* start = static_cast<PBStartTalkMessage*>(message);
        // The start command carries the channel kept so far; the talk frames that follow use the new one.
        result = engine->startTalk(camera);
        if (PBVoicePipeline* voice = m_voiceEngine) {
            voice->startTalk(start->talkMode != 0);
        }
        camera->talkChannel = start->talkChannel;
        // Held to the end of this case, so camera and counter change together. Setting the camera
        // opens the way for encoded blocks, which is why the channel is stored first; the counter
        // restarts, so the first frame of a talk has number 0 and time 0.
        PBLockGuard guard(m_talkLock);
        m_talkingCamera = camera;
        m_talkFrameCounter = 0;
        break;
    }
    case PB_MSG_STOP_TALK_ENCODER: {
        result = engine->stopTalk(camera);
        if (PBVoicePipeline* voice = m_voiceEngine) {
            voice->stopTalk();
        }
        // From here on, blocks that the encoder still delivers find no camera and are dropped.
        PBLockGuard guard(m_talkLock);
        m_talkingCamera = nullptr;
        break;
    }
    case PB_MSG_COMMAND:
        // A command that does not go out (no session) gets no reply: its wait ends at the limit, unless the
        // same question asked again meanwhile is answered.
        result = engine->sendP2PCommand(camera, static_cast<PBCommandMessage*>(message)->command);
        break;
    default:
        break;
    }
    PB_LOG(1, 8, "Process Message(Type:%d,CameraID:%s) Return:%d...", message->type, camera->cameraID.c_str(), result);
    // Functions are kept for the starts of video, audio and talk; a message of another type ends
    // without a report. The callback runs on the camera thread, so a slow one delays the camera's
    // next messages.
    if (typePBResultFunc func = messageCallback(message->type)) {
        PB_LOG(1, 8, "onResult(Type:%d,CameraID:%s,resultCode:%d)...", message->type, camera->cameraID.c_str(), result);
        if (message->type == PB_MSG_START_VIDEO) {
            // The callback for a video start also gets the session count, cut down to one byte:
            // 257 arrives as 1. The byte lives on this stack, so the callback must copy it if it
            // is needed later.
            const char session = static_cast<char>(camera->curSessionCount.load());
            func(camera->cameraID, result, &session, 1);
        } else {
            func(camera->cameraID, result, nullptr, 0);
        }
    }
    // Destroyed last, since the message's type is still read for the log and the callback above.
    destroyMessage(message);
}

// Passes a new state to the application unless a state timer runs for the camera. While one runs
// the state is not passed on here; onUpdateCameraState reads the record's state when the timer
// ends, so short-lived states in between are never seen by the application.
void PBaseImpl::onCameraState(PBCamera* camera, int state) {
    if (!camera) {
        return;
    }
    PB_LOG(1, 8, "onCameraState==>cameraID:%s,state:%d", camera->cameraID.c_str(), state);
    unsigned timerId = 0;
    {
        PBLockGuard guard(m_stateTimerLock);
        // Looking up a camera that has had no timer adds an entry of 0, which means that nothing
        // is held back.
        timerId = m_stateTimers[camera->cameraID];
    }
    PB_LOG(0, 1, "onCameraState(cameraID:%s,cameraStateTimerID:%u)", camera->cameraID.c_str(), timerId);
    if (timerId != 0) {
        return;
    }
    PB_LOG(1, 8, "onUpdateCameraState==>cameraID:%s,state:%d", camera->cameraID.c_str(), state);
    PBaseHandler* handler = m_handler;
    if (state != PB_CAMERA_STATE_FIRST_FRAME && handler) {
        handler->onCameraState(camera->cameraID, state);
    }
}

// Begins to hold back a camera's states, or begins anew if that is already happening: there is one
// timer for a camera ID, and the old one is stopped first. The timer fires once, after 1000 ms for
// a value of 1. If it cannot be started, the stored ID is 0 and states pass at once.
bool PBaseImpl::startCameraStateTimer(PBCamera* camera, int seconds) {
    stopCameraStateTimer(camera);
    // Stored under the lock it is started in, so that its callback (which takes the lock) finds its id.
    PBLockGuard guard(m_stateTimerLock);
    const unsigned timerId =
        platform::StartMMTimer(static_cast<unsigned>(seconds) * 1000, false, &PBaseImpl::onStateTimer, camera);
    m_stateTimers[camera->cameraID] = timerId;
    PB_LOG(0, 1, "startCameraStateTimer(cameraID:%s,cameraStateTimerID:%u)", camera->cameraID.c_str(), timerId);
    return timerId != 0;
}

void PBaseImpl::stopCameraStateTimer(PBCamera* camera) {
    unsigned timerId = 0;
    {
        PBLockGuard guard(m_stateTimerLock);
        unsigned& entry = m_stateTimers[camera->cameraID];
        timerId = entry;
        // Set to 0 before the kill: a timer callback running at this moment then sees that the
        // entry no longer holds its ID, and leaves without a report.
        entry = 0;
    }
    PB_LOG(0, 1, "stopCameraStateTimer(cameraID:%s,cameraStateTimerID:%u)", camera->cameraID.c_str(), timerId);
    // Never under the timer lock: killing waits for a running callback, which takes that lock.
    if (timerId != 0) {
        platform::KillMMTimer(timerId);
    }
}

void PBaseImpl::onStateTimer(unsigned timerId, void* user) {
    instance(nullptr)->onUpdateCameraState(static_cast<PBCamera*>(user), timerId);
}

// Ends the hold-back and reports the state the camera has reached by now. The record given to the
// timer serves to find the camera ID; the state itself is read from the record in force, which may
// be another one.
void PBaseImpl::onUpdateCameraState(PBCamera* camera, unsigned timerId) {
    // The record in force now (a registration with another p2p type replaces it).
    PBCamera* current = m_cameraManager->getCamera(camera->cameraID);
    if (!current) {
        current = camera;
    }
    int state = 0;
    {
        // Reading the state and ending the hold-back in one step: a state stored after this passes at once.
        PBLockGuard guard(m_stateTimerLock);
        auto it = m_stateTimers.find(camera->cameraID);
        // If timer 5 runs out just after a restart stored timer 6, the IDs differ and the report
        // is left to timer 6.
        if (it == m_stateTimers.end() || it->second != timerId) {
            return;  // a newer start replaced this timer
        }
        state = current->state;
        it->second = 0;
    }
    PB_LOG(1, 8, "onUpdateCameraState==>cameraID:%s,state:%d", camera->cameraID.c_str(), state);
    PB_LOG(0, 1, "stopCameraStateTimer(cameraID:%s,cameraStateTimerID:%u)", camera->cameraID.c_str(), timerId);
    platform::KillMMTimer(timerId);
    PBaseHandler* handler = m_handler;
    if (state != PB_CAMERA_STATE_FIRST_FRAME && handler) {
        handler->onCameraState(camera->cameraID, state);
    }
}

// An error need not belong to a camera: with a null camera it is reported under an empty ID.
void PBaseImpl::onP2PError(PBCamera* camera, int errorCode) {
    const std::string cameraID = camera ? camera->cameraID : std::string();
    PB_LOG(1, 1, "PB Error==>cameraID:%s,errorCode:%d", cameraID.c_str(), errorCode);
    if (PBaseHandler* handler = m_handler) {
        handler->onPBError(cameraID, errorCode);
    }
}

// Delivers a camera's reply to the function kept for its type. The response is not released here,
// so the callback should copy what it needs from the data before it returns.
void PBaseImpl::onCommandResponse(PBCamera* camera, P2PCommand* response, int result) {
    if (!camera || !response) {
        return;
    }
    // The wait ends before the callback is called, so the limit cannot run out while the callback
    // is working. A reply that comes after the limit finds no wait but still reaches the kept
    // function, which may therefore be called after a PB_ERROR_NO_REPLY.
    replyArrived(camera->cameraID, static_cast<int>(response->type));
    if (typePBResultFunc func = responseCallback(static_cast<int>(response->type))) {
        func(camera->cameraID, result, response->data, response->dataSize);
    }
}

// Results of 0 and above are PB_CONNECT_MODE values and tell how the session was made; negative
// ones are errors.
void PBaseImpl::onConnectResult(PBCamera* camera, int result, bool doConnect) {
    PBaseHandler* handler = m_handler;
    if (camera && handler) {
        handler->onConnectResult(camera->cameraID, result, doConnect);
    }
}

// Takes over the frame: it goes to the video pipeline, or is deleted here when there is none.
void PBaseImpl::onRecvVideoFrame(PBCamera*, PBMediaFrame* frame) {
    if (!frame) {
        return;
    }
    // Copied for the log below, because the frame may no longer exist once the pipeline has had
    // it.
    const std::string cameraID = frame->cameraID;
    const unsigned seqNumber = frame->seqNumber;
    int result = -1;
    if (PBVideoPipeline* video = m_videoEngine) {
        result = video->processVideoFrame(frame);
    } else {
        delete frame;
    }
    PB_LOG(1, 16, "onRecvVideoFrame==>return:%d,cameraID:%s,seqNumber:%u", result, cameraID.c_str(), seqNumber);
}

// Takes over the frame in the same way as for video. Returns the pipeline's result, or -1 when
// there was no frame or no pipeline to take it.
int PBaseImpl::onRecvAudioFrame(PBCamera*, PBAudioFrame* frame) {
    if (!frame) {
        return -1;
    }
    if (PBVoicePipeline* voice = m_voiceEngine) {
        return voice->processAudioFrame(frame);
    }
    delete frame;
    return -1;
}

// Makes room for a camera when its transport has too many sessions, by closing up to count
// sessions of other cameras on the same transport.
void PBaseImpl::onSessionTooMany(PBCamera* camera, unsigned count, bool post) {
    if (count == 0 || !camera) {
        return;
    }
    unsigned freed = 0;
    for (PBCamera* other : m_cameraManager->getCamerasByType(camera->p2pType)) {
        if (freed >= count) {
            break;
        }
        // Passes over the camera that needs the room, cameras without a session, and those with
        // any stream flag set, so a camera with live video, sound, talk or playback is not cut
        // off.
        if (other->cameraID == camera->cameraID || !other->isConnected() || other->streamFlags != 0) {
            continue;
        }
        // With post, the other camera's thread does the work later, so a counted session may still
        // be open when this returns. Without post, the full disconnect runs right here, including
        // the end of the camera's awaited replies.
        const int result =
            post ? postToCamera(other, new PBMessage(PB_MSG_DISCONNECT)) : disconnectCamera(other->cameraID);
        // A failure does not count: with a count of 2 and three idle cameras of which the first
        // fails, the other two are closed.
        if (result >= 0) {
            ++freed;
        }
    }
}

// Returns the quality to use in place of the one asked for, as the policy decides from the
// transport, the connect mode and the time of day. Without a camera the quality comes back
// unchanged.
int PBaseImpl::checkResolutionLimit(PBCamera* camera, int quality) {
    if (!camera) {
        return quality;
    }
    PBResolutionPolicy policy;
    {
        // Works on a copy, so the lock is not held while the policy is applied and the
        // application's handler is called.
        PBLockGuard guard(m_policyLock);
        policy = m_policy;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own structure; plain localtime shares one between threads,
    // and this method can run on several.
    localtime_r(&now, &local);
    // Seconds since local midnight: 08:30:15 gives 28800 + 1800 + 15 = 30615.
    const unsigned secondsOfDay = static_cast<unsigned>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
    bool announce = false;
    const int result = applyResolutionPolicy(policy, camera->p2pType, camera->connectMode, quality, secondsOfDay,
                                             static_cast<uint32_t>(now), &announce);
    PBaseHandler* handler = m_handler;
    if (announce && handler) {
        handler->onResolutionLimited(camera->cameraID);
    }
    return result;
}

void PBaseImpl::onVideoFrameReadyForRender(PBMediaFrame* frame) {
    if (!frame) {
        return;
    }
    PB_LOG(0, 16, "onVideoFrameReadyForRender(cameraID:%s,seqNumber:%u,isIFrame:%d,isLive:%d,sessionCount:%d)",
           frame->cameraID.c_str(), frame->seqNumber, frame->isIFrame, frame->isLive, frame->sessionCount);
    if (PBaseHandler* handler = m_handler) {
        handler->onVideoFrameReadyForRender(frame);
    }
}

void PBaseImpl::onVoiceEngineEvent(int event) {
    if (PBaseHandler* handler = m_handler) {
        handler->onVoiceEngineEvent(event);
    }
}

// Wraps one encoded block as a numbered talk frame and sends it to the camera being talked to. It
// calls the transport directly on the caller's thread, not through a message to the camera's
// thread. Empty blocks are dropped before they use up a number.
void PBaseImpl::onEncodedTalkAudio(PBAudioFrame* encoded, bool talkCodec) {
    if (!encoded || !encoded->data || encoded->dataSize <= 0) {
        return;
    }
    PBCamera* camera = nullptr;
    int counter = 0;
    {
        PBLockGuard guard(m_talkLock);
        camera = m_talkingCamera;
        if (!camera) {
            return;
        }
        // Taken under the same lock as the camera, so no two blocks get the same number within one
        // talk; the first gets 0.
        counter = m_talkFrameCounter++;
    }
    int length = encoded->dataSize;
    char* payload = nullptr;
    if (talkCodec) {
        // The prefix marks the block (bit 0) and names the talk channel (bits 2 to 7). A block larger than
        // the usual buffer gets a buffer of its own size rather than being cut.
        length += PB_TALK_AAC_PREFIX_SIZE;
        // calloc leaves the rest of the prefix and the unused end of the buffer zero. The buffer
        // may be larger than what is sent: length stays prefix plus block.
        payload = static_cast<char*>(std::calloc(static_cast<size_t>(std::max(length, kTalkBufferSize)), 1));
        if (payload) {
            // Only the two lowest bits of the channel are used: channel 2 gives 0x01 | 0x08 =
            // 0x09, and channel 5 is sent as channel 1, giving 0x05.
            payload[0] = static_cast<char>(0x01 | ((camera->talkChannel & 0x03) << 2));
            std::memcpy(payload + PB_TALK_AAC_PREFIX_SIZE, encoded->data, static_cast<size_t>(encoded->dataSize));
        }
    } else {
        // The other codec's block travels without a prefix, in a buffer of exactly its size.
        payload = static_cast<char*>(std::malloc(static_cast<size_t>(length)));
        if (payload) {
            std::memcpy(payload, encoded->data, static_cast<size_t>(length));
        }
    }
    // Without memory the block is lost, but its number is already used, so the next frame leaves a
    // gap in the sequence.
    if (!payload) {
        return;
    }
    PBFrameInfo info;
    info.codec_id = PB_CODEC_TALK;
    info.flags = talkCodec ? PB_TALK_FLAGS_AAC : PB_TALK_FLAGS_G726;
    // The number has 16 bits and starts again at 0 after 65535, while the time goes on: block
    // 65536 has number 0 and time 65536 * 20 = 1310720 ms.
    info.seqNumber = static_cast<uint16_t>(counter);
    info.timestamp = static_cast<uint32_t>(counter) * kTalkFrameMs;
    // The payload is handed to the frame and not freed here. The frame lives on this stack, so the
    // transport must be done with it, or have copied it, when sendAudioFrame returns.
    PBTalkFrame frame(payload, length, static_cast<uint16_t>(counter), info);
    if (P2PEngine* engine = m_engineManager->getEngine(camera->p2pType)) {
        engine->sendAudioFrame(camera, &frame);
    }
}

}  // namespace pbase
