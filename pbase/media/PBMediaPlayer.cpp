#include "media/PBMediaPlayer.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>

#include "audio/SdlAudio.h"
#include "audio/SdlLibrary.h"
#include "media/FFLog.h"
#include "media/FFMediaInput.h"
#include "media/MediaLibrary.h"
#include "media/PBPlayerState.h"

namespace pbase {

using platform::sdlLibrary;

namespace {

constexpr int kEventTogglePause = 0x8001;
constexpr int kEventSeek = 0x8002;
// From the read thread after a seek while paused: show one picture (the display is the event loop's).
constexpr int kEventStep = 0x8003;
// The read thread stops reading while the queues hold this much, or enough packets each.
constexpr int kMaxQueueSize = 15 * 1024 * 1024;
constexpr int kMinFrames = 5;
// A stream whose data stops this much before its declared duration ended early.
constexpr int64_t kEarlyEndUs = 5000000;
// The display pass runs at least this often.
constexpr double kRefreshRate = 0.01;

std::atomic<QZPlayViewHandler*> g_handler{nullptr};
constexpr int64_t kNoStartTime = INT64_MIN;
std::atomic<int64_t> g_startTime{kNoStartTime};

// Serialises opening, closing, seeking, pausing and setting the handler; made once, never destroyed.
SDL_mutex* globalMutex() {
    static SDL_mutex* mutex = sdlLibrary().SDL_CreateMutex();
    return mutex;
}

struct GlobalLock {
    GlobalLock() { sdlLibrary().SDL_LockMutex(globalMutex()); }
    ~GlobalLock() { sdlLibrary().SDL_UnlockMutex(globalMutex()); }
    GlobalLock(const GlobalLock&) = delete;
    GlobalLock& operator=(const GlobalLock&) = delete;
};

int interruptCallback(void* opaque) {
    return static_cast<PBPlayerState*>(opaque)->abortRequest ? 1 : 0;
}

// The address as it may be logged: without its query (which may carry a signature or token).
std::string loggableAddress(const std::string& address) {
    return address.substr(0, address.find('?'));
}

bool streamHasEnoughPackets(const AVStream* stream, int index, const PBPacketQueue& queue) {
    return index < 0 || queue.aborted() || (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) ||
           queue.count() > kMinFrames;
}

void waitForReadCondition(PBPlayerState* state, SDL_mutex* waitMutex) {
    sdlLibrary().SDL_LockMutex(waitMutex);
    sdlLibrary().SDL_CondWaitTimeout(state->continueReadThread, waitMutex, 10);
    sdlLibrary().SDL_UnlockMutex(waitMutex);
}

// Pictures from here on are shown only from `fromUs` (µs from the start) on.
void showFrom(PBPlayerState* state, int64_t fromUs) {
    std::lock_guard<std::mutex> guard(state->showFromMutex);
    state->showFromUs = fromUs;
    state->showFromSerial = state->videoq.serial();
}

// Opens the address and reads its stream information; false when either fails.
bool openInput(PBPlayerState* state, FFMediaInput& input, const AVIOInterruptCB* interrupt) {
    if (input.open(state->address.c_str(), interrupt, nullptr) < 0) {
        mediaLibrary().av_log(nullptr, AV_LOG_ERROR, "Failed to open file '%s'\n",
                              loggableAddress(state->address).c_str());
        return false;
    }
    return input.findStreamInfo() >= 0;
}

// What the container tells of itself: its length and start, how long a frame may last, whether it is live.
void takeFormat(PBPlayerState* state, AVFormatContext* format) {
    state->format = format;
    state->durationUs = format->duration;
    state->startTimeUs = format->start_time;
    if (format->pb) {
        format->pb->eof_reached = 0;
    }
    state->maxFrameDuration = (format->iformat->flags & AVFMT_TS_DISCONT) ? 10.0 : 3600.0;
    const char* name = format->iformat->name;
    state->realtime = !std::strcmp(name, "rtp") || !std::strcmp(name, "rtsp") || !std::strcmp(name, "sdp") ||
                      state->address.rfind("rtp:", 0) == 0 || state->address.rfind("udp:", 0) == 0;
}

// Opens the best stream of each kind (pictures, sound, subtitles), the sound first.
void openStreams(PBPlayerState* state, AVFormatContext* format) {
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        format->streams[i]->discard = AVDISCARD_NONKEY;
    }
    const int video = mediaLibrary().av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const int audio = mediaLibrary().av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, video, nullptr, 0);
    const int subtitle =
        mediaLibrary().av_find_best_stream(format, AVMEDIA_TYPE_SUBTITLE, -1, audio >= 0 ? audio : video, nullptr, 0);
    // Sound plays at its own rate: at another speed of the master clock it would fall behind, and every
    // 10 s behind it would pull the clock (and so the reported position) back. A faster clip is silent.
    if (audio >= 0 && (video < 0 || state->externalClock.speed == 1.0)) {
        openStreamComponent(state, audio);
    }
    if (video >= 0) {
        openStreamComponent(state, video);
    }
    if (subtitle >= 0) {
        openStreamComponent(state, subtitle);
    }
    state->showMode = state->videoIndex >= 0 ? PBShowMode::Video : PBShowMode::None;
}

void reportDuration(const AVFormatContext* format) {
    if (QZPlayViewHandler* handler = g_handler.load()) {
        // An unknown duration (a live playlist) is reported as 0, never as a negative number.
        const int64_t seconds = format->duration > 0 ? format->duration / 1000000 : 0;
        handler->onDuration(static_cast<int>(std::min<int64_t>(seconds, std::numeric_limits<int>::max())));
    }
}

// The container's description, its streams and the duration report; false when neither pictures nor sound
// can be played.
bool setUpStreams(PBPlayerState* state, AVFormatContext* format) {
    takeFormat(state, format);
    openStreams(state, format);
    reportDuration(format);
    if (state->videoIndex < 0 && state->audioIndex < 0) {
        mediaLibrary().av_log(nullptr, AV_LOG_FATAL, "Failed to open file '%s' or configure filtergraph\n",
                              loggableAddress(state->address).c_str());
        return false;
    }
    return true;
}

// Goes to the start position the open was given, if any. Returns the time (µs from the start) before which
// sound is dropped, AV_NOPTS_VALUE for none; pictures before it are held back by the video thread.
int64_t seekToStartPosition(PBPlayerState* state, AVFormatContext* format) {
    const int64_t start = g_startTime.exchange(kNoStartTime);
    if (start == kNoStartTime) {
        return AV_NOPTS_VALUE;
    }
    const int64_t target = start + (format->start_time != AV_NOPTS_VALUE ? format->start_time : 0);
    if (mediaLibrary().avformat_seek_file(format, -1, INT64_MIN, target, INT64_MAX, 0) < 0) {
        return AV_NOPTS_VALUE;
    }
    showFrom(state, start);
    return start;
}

// Records a seek to `targetUs` (from the clip's start) for the read thread; from here on the player reports no
// position until the read thread has served it.
void askSeek(PBPlayerState* state, int64_t targetUs) {
    std::lock_guard<std::mutex> guard(state->progressMutex);
    state->seekTarget = targetUs;
    ++state->seeksAsked;
}

// Pauses or resumes the demuxer when the pause state changed.
void followPause(PBPlayerState* state, AVFormatContext* format) {
    if (state->paused != state->lastPaused) {
        state->lastPaused = state->paused;
        state->readPauseReturn =
            state->paused ? mediaLibrary().av_read_pause(format) : mediaLibrary().av_read_play(format);
    }
}

// Serves the newest seek asked: the queues start again from its target, and so does the time before which sound
// is dropped (`soundFromUs`) and pictures are held back. Positions are reported again once it has been served.
void serveSeek(PBPlayerState* state, AVFormatContext* format, int64_t* soundFromUs) {
    // Cleared before the target is read: a seek asked from here on is served next.
    state->seekRequest = false;
    int64_t target = 0;
    uint64_t seek = 0;
    {
        std::lock_guard<std::mutex> guard(state->progressMutex);
        target = state->seekTarget;
        seek = state->seeksAsked;
    }
    const int64_t start = state->startTimeUs;
    if (start != AV_NOPTS_VALUE) {
        target += start;
    }
    if (mediaLibrary().avformat_seek_file(format, -1, INT64_MIN, target, INT64_MAX, 0) >= 0) {
        for (PBPacketQueue* queue : {&state->audioq, &state->subtitleq, &state->videoq}) {
            queue->flush();
        }
        if (state->audioIndex >= 0) {
            state->audioq.put(PBPacketQueue::flushPacket());
        }
        if (state->subtitleIndex >= 0) {
            state->subtitleq.put(PBPacketQueue::flushPacket());
        }
        if (state->videoIndex >= 0) {
            state->videoq.put(PBPacketQueue::flushPacket());
        }
        setClock(&state->externalClock, target / static_cast<double>(AV_TIME_BASE), 0);
        *soundFromUs = target - (start != AV_NOPTS_VALUE ? start : 0);
        showFrom(state, *soundFromUs);
    }
    state->eof = false;
    state->endedEarly = false;
    {
        std::lock_guard<std::mutex> guard(state->progressMutex);
        state->seeksServed = seek;
    }
    if (state->paused && state->address.compare(0, 4, "http") != 0) {
        std::lock_guard<std::mutex> guard(state->eventMutex);
        state->events.push_back(kEventStep);
        state->eventCondition.notify_all();
    }
}

// Whether the queues hold enough for now (a live source is never held back).
bool queuesAreFull(const PBPlayerState* state) {
    return !state->realtime &&
           (state->audioq.size() + state->videoq.size() + state->subtitleq.size() > kMaxQueueSize ||
            (streamHasEnoughPackets(state->audioStream, state->audioIndex, state->audioq) &&
             streamHasEnoughPackets(state->videoStream, state->videoIndex, state->videoq) &&
             streamHasEnoughPackets(state->subtitleStream, state->subtitleIndex, state->subtitleq)));
}

// Once everything read has been played (and not paused): the end, or the early end, reported once.
void reportPlayedOut(PBPlayerState* state) {
    if (!state->paused &&
        (!state->audioStream || (state->auddec.finished == state->audioq.serial() && state->sampq.remaining() == 0)) &&
        (!state->videoStream || (state->viddec.finished == state->videoq.serial() && state->pictq.remaining() == 0))) {
        if (!state->endReported.exchange(true)) {
            if (QZPlayViewHandler* handler = g_handler.load()) {
                if (state->endedEarly) {
                    handler->onPlayError(PB_PLAY_ERROR_EARLY_END);
                } else {
                    handler->onPlayEnd();
                }
            }
        }
    }
}

// The end of the data: an empty packet in every open queue, and whether the data stopped before the duration.
void markEndOfFile(PBPlayerState* state, const AVFormatContext* format) {
    for (int index : {state->videoIndex.load(), state->audioIndex.load(), state->subtitleIndex.load()}) {
        if (index >= 0) {
            (index == state->videoIndex   ? state->videoq
             : index == state->audioIndex ? state->audioq
                                          : state->subtitleq)
                .putNull(index);
        }
    }
    state->eof = true;
    if (format->duration > 0 && state->lastQueuedUs < format->duration - kEarlyEndUs) {
        state->endedEarly = true;
    }
}

enum class ReadEnd { Aborted, Failed };

// After a read that gave no packet: the end of the data is marked once; a read error of the input or of a
// segment ends the reading, anything else is tried again.
std::optional<ReadEnd> afterFailedRead(PBPlayerState* state, FFMediaInput& input, int result) {
    AVFormatContext* format = input.context();
    if ((result == AVERROR_EOF || mediaLibrary().avio_feof(format->pb)) && !state->eof) {
        markEndOfFile(state, format);
    }
    if (format->pb && format->pb->error) {
        // A read error of the input: the clip could not be read, unless it was being closed.
        return state->abortRequest ? ReadEnd::Aborted : ReadEnd::Failed;
    }
    if (input.nestedError() != 0 && !state->abortRequest) {
        return ReadEnd::Failed;  // a segment of the playlist could not be read
    }
    return std::nullopt;
}

// Puts a packet into its stream's queue, its time counted from the stream's start; sound before
// `soundFromUs` is dropped, and the first sound from there on ends the dropping.
void queuePacket(PBPlayerState* state, AVFormatContext* format, AVPacket* packet, int64_t* soundFromUs) {
    const int index = packet->stream_index;
    AVStream* stream = format->streams[index];
    const bool picture = index == state->videoIndex && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC);
    if ((index == state->audioIndex || picture) && packet->pts != AV_NOPTS_VALUE) {
        if (stream->start_time != AV_NOPTS_VALUE) {
            packet->pts -= stream->start_time;  // every stream's times count from 0
        }
        state->lastQueuedUs = mediaLibrary().av_rescale_q(packet->pts, stream->time_base, AVRational{1, 1000000});
        if (index == state->audioIndex && *soundFromUs != AV_NOPTS_VALUE) {
            if (state->lastQueuedUs < *soundFromUs) {
                mediaLibrary().av_packet_unref(packet);
                return;
            }
            *soundFromUs = AV_NOPTS_VALUE;
        }
    }
    if (index == state->audioIndex) {
        state->audioq.put(packet);
    } else if (picture) {
        state->videoq.put(packet);
    } else if (index == state->subtitleIndex) {
        state->subtitleq.put(packet);
    } else {
        mediaLibrary().av_packet_unref(packet);
    }
}

// Reads the opened input into the queues until it is closed or fails, serving pauses and seeks.
ReadEnd readPackets(PBPlayerState* state, FFMediaInput& input, SDL_mutex* waitMutex) {
    AVFormatContext* format = input.context();
    int64_t soundFromUs = seekToStartPosition(state, format);
    AVPacket* packet = mediaLibrary().av_packet_alloc();
    if (!packet) {
        return ReadEnd::Failed;
    }
    ReadEnd end = ReadEnd::Aborted;
    for (;;) {
        if (state->abortRequest) {
            break;
        }
        followPause(state, format);
        if (state->seekRequest) {
            serveSeek(state, format, &soundFromUs);
        }
        if (queuesAreFull(state)) {
            waitForReadCondition(state, waitMutex);
            continue;
        }
        reportPlayedOut(state);
        const int result = mediaLibrary().av_read_frame(format, packet);
        if (result < 0) {
            if (const std::optional<ReadEnd> stop = afterFailedRead(state, input, result)) {
                end = *stop;
                break;
            }
            waitForReadCondition(state, waitMutex);
            continue;
        }
        state->eof = false;
        queuePacket(state, format, packet, &soundFromUs);
    }
    mediaLibrary().av_packet_free(&packet);
    return end;
}

// The read thread: opens the address, reads it until it is closed or fails, then closes it and reports a
// failure, or an early end not yet reported.
int readThread(void* opaque) {
    auto* state = static_cast<PBPlayerState*>(opaque);
    SDL_mutex* waitMutex = sdlLibrary().SDL_CreateMutex();
    FFMediaInput input;
    state->videoIndex = state->audioIndex = state->subtitleIndex = -1;
    const AVIOInterruptCB interrupt{&interruptCallback, state};
    ReadEnd end = ReadEnd::Failed;
    if (openInput(state, input, &interrupt) && setUpStreams(state, input.context())) {
        end = readPackets(state, input, waitMutex);
    }
    for (int index : {state->audioIndex.load(), state->videoIndex.load(), state->subtitleIndex.load()}) {
        closeStreamComponent(state, index);
    }
    state->format = nullptr;
    input.close();
    sdlLibrary().SDL_DestroyMutex(waitMutex);
    if (QZPlayViewHandler* handler = g_handler.load()) {
        if (end == ReadEnd::Failed) {
            handler->onPlayError(PB_PLAY_ERROR_OPEN);
        } else if (state->endedEarly && !state->endReported) {
            handler->onPlayError(PB_PLAY_ERROR_EARLY_END);  // reported once, not again on closing
        }
    }
    state->readFailed = end == ReadEnd::Failed;
    return 0;
}

int eventLoop(void* opaque) {
    auto* state = static_cast<PBPlayerState*>(opaque);
    double remaining = 0.0;
    for (;;) {
        int event = 0;
        {
            std::unique_lock<std::mutex> lock(state->eventMutex);
            while (state->eventLoopRunning && state->events.empty()) {
                if (remaining > 0) {
                    state->eventCondition.wait_for(lock, std::chrono::duration<double>(remaining));
                    if (!state->eventLoopRunning || !state->events.empty()) {
                        break;
                    }
                }
                remaining = kRefreshRate;
                if (state->showMode != PBShowMode::None && (!state->paused || state->forceRefresh)) {
                    lock.unlock();
                    displayPass(state, &remaining);
                    lock.lock();
                }
            }
            if (!state->eventLoopRunning) {
                break;
            }
            event = state->events.front();
            state->events.pop_front();
        }
        if (event == kEventTogglePause) {
            togglePause(state);
        } else if (event == kEventStep) {
            if (state->paused) {
                togglePause(state);
                state->step = true;
            }
        } else if (event == kEventSeek) {
            state->endReported = false;
            state->seekRequest = true;
            sdlLibrary().SDL_CondSignal(state->continueReadThread);
        }
    }
    return 0;
}

}  // namespace

PBMediaPlayer::PBMediaPlayer(const char* address) : m_address(address ? address : "") {}

PBMediaPlayer::~PBMediaPlayer() {
    if (m_opened) {
        stop();
    }
    delete m_state;
    m_state = nullptr;
    // SDL is shared with the live view's sound: only this player's reference ends.
    m_audio.reset();
}

void PBMediaPlayer::setHandler(QZPlayViewHandler* handler) {
    GlobalLock lock;
    g_handler = handler;
}

void PBMediaPlayer::setStartTime(double seconds) {
    if (seconds > 0) {
        g_startTime = std::llround(seconds * 1000000);
    }
}

bool PBMediaPlayer::open(float speed) {
    // Without the media libraries nothing can be set up (a stream already open has them loaded). A start
    // position given for an open that failed is not left for the next one.
    if (!loadMediaLibrary()) {
        g_startTime = kNoStartTime;
        m_openFailure = PB_OPEN_FAILURE_NO_MEDIA;
        return false;
    }
    GlobalLock lock;
    if (m_opened) {
        // Opened twice: the running stream ends first (its threads use the state about to be replaced).
        closeStream();
        mediaLibrary().avformat_network_deinit();
        m_opened = false;
    }
    routeFFmpegLog();
    mediaLibrary().avformat_network_init();
    if (!m_audio) {
        m_audio = std::make_unique<platform::SdlAudioRef>();
    }
    delete m_state;
    m_state = new PBPlayerState(m_address.c_str(), speed);
    m_state->handler = &g_handler;
    // Frame queues whose slots could not all be allocated: nothing is started.
    if (m_state->pictq.allocated() && m_state->sampq.allocated() && m_state->subpq.allocated()) {
        m_state->readThread = sdlLibrary().SDL_CreateThread(&readThread, "read thread", m_state);
    }
    if (!m_state->readThread) {
        delete m_state;
        m_state = nullptr;
        mediaLibrary().avformat_network_deinit();  // balances the init above
        g_startTime = kNoStartTime;
        m_openFailure = PB_OPEN_FAILURE_SETUP;
        return false;
    }
    {
        std::lock_guard<std::mutex> guard(m_state->eventMutex);
        m_state->eventLoopRunning = true;
    }
    m_state->eventThread = sdlLibrary().SDL_CreateThread(&eventLoop, "event_loop", m_state);
    m_opened = true;
    m_openFailure = PB_OPEN_FAILURE_NONE;
    return true;
}

void PBMediaPlayer::postEvent(int event) {
    std::lock_guard<std::mutex> guard(m_state->eventMutex);
    m_state->events.push_back(event);
    m_state->eventCondition.notify_all();
}

void PBMediaPlayer::play() {
    if (m_opened) {
        togglePause();
    } else {
        open(1.0f);
    }
}

void PBMediaPlayer::togglePause() {
    if (!m_opened) {
        return;
    }
    GlobalLock lock;
    postEvent(kEventTogglePause);
}

void PBMediaPlayer::seekToFraction(double fraction) {
    if (!m_opened) {
        return;
    }
    GlobalLock lock;
    // The duration is the container's once the read thread has opened it; before that there is no length.
    const int64_t duration = std::max<int64_t>(0, m_state->durationUs);
    askSeek(m_state, static_cast<int64_t>(duration * fraction));
    postEvent(kEventSeek);
}

void PBMediaPlayer::seekToSeconds(double seconds) {
    if (!m_opened) {
        return;
    }
    GlobalLock lock;
    askSeek(m_state, std::llround(seconds * 1000000));
    postEvent(kEventSeek);
}

void PBMediaPlayer::setMute(int volume) {
    if (m_opened) {
        m_state->volume = std::max(0, std::min(SDL_MIX_MAXVOLUME, volume));
    }
}

void PBMediaPlayer::closeStream() {
    PBPlayerState* state = m_state;
    state->abortRequest = true;
    {
        std::lock_guard<std::mutex> guard(state->eventMutex);
        state->eventLoopRunning = false;
        state->eventCondition.notify_all();
    }
    sdlLibrary().SDL_WaitThread(state->eventThread, nullptr);
    state->eventThread = nullptr;
    sdlLibrary().SDL_CondSignal(state->continueReadThread);
    sdlLibrary().SDL_WaitThread(state->readThread, nullptr);  // it may still report while it ends
    state->readThread = nullptr;
    g_handler = nullptr;
}

void PBMediaPlayer::stop() {
    if (!m_opened) {
        return;
    }
    GlobalLock lock;
    closeStream();
    mediaLibrary().avformat_network_deinit();  // balances the open's init
    m_opened = false;
    g_startTime = kNoStartTime;
}

}  // namespace pbase
