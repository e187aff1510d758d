/*
 * Carries packets to sound and pictures: a decoder thread per stream takes packets from its packet
 * queue and fills a frame queue, which the SDL audio callback empties for sound and displayPass
 * for pictures. A flush packet raises the packet queue's serial; packets and frames with an older
 * serial are then dropped, and clocks with one read as unset. The external clock is the master:
 * sound is stretched or shrunk and pictures are delayed or dropped to follow it. A packet queue
 * has to be started before its decoder thread, and aborted and the thread joined before the codec
 * context is freed.
 */
#include "media/PBPlayerState.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "PBFrame.h"
#include "audio/SdlAudio.h"
#include "audio/SdlLibrary.h"
#include "media/MediaLibrary.h"
#include "media/PBMediaPlayer.h"

namespace pbase {

using platform::sdlLibrary;

namespace {

// Each queued packet counts its size plus this much (the node's own bookkeeping).
constexpr int kPacketOverhead = 80;
// Real-time sources: the external clock's speed follows the queue levels within these bounds.
constexpr int kExternalClockMinFrames = 2;
// Between the two levels, 3 to 10 packets, the clock is led back to normal speed. The gap keeps
// the speed from flipping at every pass when a queue hovers around one level.
constexpr int kExternalClockMaxFrames = 10;
constexpr double kExternalClockSpeedMin = 0.900;
constexpr double kExternalClockSpeedMax = 1.010;
constexpr double kExternalClockSpeedStep = 0.001;
// The smallest audio buffer asked of SDL, and the callbacks per second that size the buffer.
constexpr int kAudioMinBufferSize = 512;
constexpr int kAudioMaxCallbacksPerSec = 30;

// Replaceable hooks, atomic because they are set on one thread and read on the display, audio and
// decoding threads. Null means the default function for the first two and no probe for the others.
std::atomic<PBNowFunc> g_now{nullptr};
std::atomic<PBAudioOpenFunc> g_audioOpen{nullptr};
std::atomic<PBDisplayProbe> g_displayProbe{nullptr};
std::atomic<PBProgressProbe> g_progressProbe{nullptr};
std::atomic<PBPictureProbe> g_pictureProbe{nullptr};

// A monotonic time in seconds, converted from microseconds. It has no relation to the time of day,
// so only differences between two readings mean anything.
double defaultNow() {
    return static_cast<double>(mediaLibrary().av_gettime_relative()) / 1000000.0;
}

// SDL may answer with another rate or channel count, and audioOpen takes over what it obtained.
// The sample format is not left open, since the callback mixes signed 16-bit samples only.
SDL_AudioDeviceID defaultAudioOpen(const SDL_AudioSpec* wanted, SDL_AudioSpec* obtained) {
    return sdlLibrary().SDL_OpenAudioDevice(nullptr, 0, wanted, obtained,
                                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
}

// The state holds a pointer to an atomic handler pointer, so the handler is loaded anew at each
// use and a change made elsewhere is seen at the next call. Either level may be null, and callers
// have to test the result.
QZPlayViewHandler* handlerOf(PBPlayerState* state) {
    return state->handler ? state->handler->load() : nullptr;
}

}  // namespace

double playerNow() {
    PBNowFunc now = g_now.load();
    return now ? now() : defaultNow();
}

void setPlayerNowSource(PBNowFunc now) {
    g_now = now;
}

void setPlayerAudioOpen(PBAudioOpenFunc open) {
    g_audioOpen = open;
}

void setPlayerDisplayProbe(PBDisplayProbe probe) {
    g_displayProbe = probe;
}

void setPlayerProgressProbe(PBProgressProbe probe) {
    g_progressProbe = probe;
}

void setPlayerPictureProbe(PBPictureProbe probe) {
    g_pictureProbe = probe;
}

// ---- packet queue ----

PBPacketQueue::PBPacketQueue() : m_mutex(sdlLibrary().SDL_CreateMutex()), m_cond(sdlLibrary().SDL_CreateCond()) {}

// The queued packets go first, because flush still locks the mutex destroyed after it.
PBPacketQueue::~PBPacketQueue() {
    flush();
    sdlLibrary().SDL_DestroyMutex(m_mutex);
    sdlLibrary().SDL_DestroyCond(m_cond);
}

// The one shared marker that tells a decoder to drop its state. Callers may not unref or free it;
// the queue allocates a packet of its own and copies the data pointer alone.
AVPacket* PBPacketQueue::flushPacket() {
    // Never decoded nor handed to FFmpeg: only its data pointer, which marks it, is compared and copied. So
    // it is no allocation that could fail (or answer null without the media libraries).
    static uint8_t marker;
    static AVPacket packet = [] {
        AVPacket made{};
        made.data = &marker;
        return made;
    }();
    return &packet;
}

// Compares the data pointer and not the packet's address, so the copies made by putLocked and get
// are recognised too. A null packet is no flush packet.
bool PBPacketQueue::isFlush(const AVPacket* packet) {
    return packet && packet->data == flushPacket()->data;
}

// Appends a packet; the caller holds m_mutex. Its contents are moved, so the caller's packet is
// blank afterwards, while on failure (-1 when aborted, or out of memory) it is left untouched for
// put to release.
int PBPacketQueue::putLocked(AVPacket* packet) {
    if (m_abort) {
        return -1;
    }
    AVPacket* own = mediaLibrary().av_packet_alloc();
    if (!own) {
        return AVERROR(ENOMEM);
    }
    auto* node = new PBPacketNode;
    node->packet = own;
    if (isFlush(packet)) {
        // The serial goes up before the node is stamped, so the flush packet already bears the new
        // number. With serial 3 in force, the flush packet and what follows it get 4, and packets
        // still queued with 3 count as outdated.
        ++m_serial;
        node->packet->data = flushPacket()->data;
    } else {
        mediaLibrary().av_packet_move_ref(node->packet, packet);
    }
    node->serial = m_serial;
    if (!m_last) {
        m_first = node;
    } else {
        m_last->next = node;
    }
    m_last = node;
    ++m_count;
    // get subtracts the same sum, so the overhead has to be the same in both places or the size
    // drifts. A packet of 1000 bytes counts as 1080, and a flush packet as 80.
    m_size += node->packet->size + kPacketOverhead;
    sdlLibrary().SDL_CondSignal(m_cond);
    return 0;
}

// Takes the packet's contents whatever happens: they are moved into the queue or, on failure,
// released here, so the caller need not clean up. The flush packet is exempt because it is shared
// and owns no data.
int PBPacketQueue::put(AVPacket* packet) {
    sdlLibrary().SDL_LockMutex(m_mutex);
    const int result = putLocked(packet);
    sdlLibrary().SDL_UnlockMutex(m_mutex);
    if (result < 0 && !isFlush(packet)) {
        mediaLibrary().av_packet_unref(packet);
    }
    return result;
}

// Queues a packet without data, which marks the end of the stream: sent to the codec, it makes it
// hand out the frames it still holds and then report the end, which decodeFrame turns into 0.
int PBPacketQueue::putNull(int stream) {
    AVPacket* packet = mediaLibrary().av_packet_alloc();
    if (!packet) {
        return AVERROR(ENOMEM);
    }
    packet->stream_index = stream;
    const int result = put(packet);
    mediaLibrary().av_packet_free(&packet);
    return result;
}

// Returns 1 with a packet, 0 when the queue is empty and block is false, and -1 once aborted, even
// if packets remain. The contents move into the caller's packet, and serial, if given, receives
// the number the packet was queued under.
int PBPacketQueue::get(AVPacket* packet, bool block, int* serial) {
    int result = 0;
    sdlLibrary().SDL_LockMutex(m_mutex);
    for (;;) {
        if (m_abort) {
            result = -1;
            break;
        }
        if (PBPacketNode* node = m_first) {
            m_first = node->next;
            if (!m_first) {
                m_last = nullptr;
            }
            --m_count;
            m_size -= node->packet->size + kPacketOverhead;
            // The marker is static memory with no buffer reference, so its pointer is copied by
            // hand instead of moved, and cleared in the node before the node's packet is freed.
            if (isFlush(node->packet)) {
                mediaLibrary().av_packet_unref(packet);
                packet->data = flushPacket()->data;
                node->packet->data = nullptr;
            } else {
                mediaLibrary().av_packet_move_ref(packet, node->packet);
            }
            if (serial) {
                *serial = node->serial;
            }
            mediaLibrary().av_packet_free(&node->packet);
            delete node;
            result = 1;
            break;
        }
        if (!block) {
            break;
        }
        // The wait releases the mutex and takes it again before returning. The loop then tests
        // abort and the list afresh, so a wake-up with nothing to fetch does no harm.
        sdlLibrary().SDL_CondWait(m_cond, m_mutex);
    }
    sdlLibrary().SDL_UnlockMutex(m_mutex);
    return result;
}

// Makes an aborted queue usable again. The flush packet put first opens a new serial, so that the
// decoder starts from a clean state and frames of an earlier run are seen as outdated.
void PBPacketQueue::start() {
    sdlLibrary().SDL_LockMutex(m_mutex);
    m_abort = false;
    putLocked(flushPacket());
    sdlLibrary().SDL_UnlockMutex(m_mutex);
}

// Wakes a reader blocked in get, which then returns -1. The flag stays set until start, and until
// then each put fails as well.
void PBPacketQueue::abort() {
    sdlLibrary().SDL_LockMutex(m_mutex);
    m_abort = true;
    sdlLibrary().SDL_CondSignal(m_cond);
    sdlLibrary().SDL_UnlockMutex(m_mutex);
}

// Empties the queue but leaves the serial alone, so packets already taken out remain current. Only
// a flush packet put afterwards makes them outdated.
void PBPacketQueue::flush() {
    sdlLibrary().SDL_LockMutex(m_mutex);
    for (PBPacketNode* node = m_first; node;) {
        PBPacketNode* next = node->next;
        if (isFlush(node->packet)) {
            node->packet->data = nullptr;
        }
        mediaLibrary().av_packet_free(&node->packet);
        delete node;
        node = next;
    }
    m_first = m_last = nullptr;
    m_count = 0;
    m_size = 0;
    sdlLibrary().SDL_UnlockMutex(m_mutex);
}

// ---- frame queue ----

PBFrameQueue::PBFrameQueue(PBPacketQueue* packets, int maxSize, bool keepLast)
    : m_maxSize(std::min(maxSize, kMaxSize)),
      m_keepLast(keepLast),
      m_mutex(sdlLibrary().SDL_CreateMutex()),
      m_cond(sdlLibrary().SDL_CreateCond()),
      m_packets(packets) {
    // Fills every slot of the array, also those beyond m_maxSize that are never used. A failed
    // allocation leaves a null frame that only allocated() reveals, so it has to be asked before
    // the queue is used.
    for (PBFrame& frame : m_queue) {
        frame.frame = mediaLibrary().av_frame_alloc();
    }
}

bool PBFrameQueue::allocated() const {
    return std::all_of(std::begin(m_queue), std::end(m_queue), [](const PBFrame& frame) { return frame.frame; });
}

PBFrameQueue::~PBFrameQueue() {
    for (PBFrame& frame : m_queue) {
        unref(&frame);
        mediaLibrary().av_frame_free(&frame.frame);
        mediaLibrary().av_free(frame.i420);
        frame.i420 = nullptr;
    }
    sdlLibrary().SDL_DestroyMutex(m_mutex);
    sdlLibrary().SDL_DestroyCond(m_cond);
}

// Releases what the slot refers to but keeps the AVFrame itself and the i420 buffer, which the
// next picture in this slot can use again.
void PBFrameQueue::unref(PBFrame* frame) {
    mediaLibrary().av_frame_unref(frame->frame);
    if (frame->hasSub) {
        mediaLibrary().avsubtitle_free(&frame->sub);
        frame->hasSub = false;
    }
}

// Wakes a thread waiting in peekWritable or peekReadable so that it notices an abort. Taking the
// mutex matters: without it the signal could fall between that thread's test and its wait, and be
// lost.
void PBFrameQueue::signal() {
    sdlLibrary().SDL_LockMutex(m_mutex);
    sdlLibrary().SDL_CondSignal(m_cond);
    sdlLibrary().SDL_UnlockMutex(m_mutex);
}

// Waits for a free slot and returns null once the packet queue is aborted. The slot is handed out
// without being counted, so asking again without push gives the same one; this relies on a single
// writing thread.
PBFrame* PBFrameQueue::peekWritable() {
    sdlLibrary().SDL_LockMutex(m_mutex);
    while (m_size >= m_maxSize && !m_packets->aborted()) {
        sdlLibrary().SDL_CondWait(m_cond, m_mutex);
    }
    sdlLibrary().SDL_UnlockMutex(m_mutex);
    return m_packets->aborted() ? nullptr : &m_queue[m_windex];
}

// Publishes the slot got from peekWritable. The slot has to be complete by now, since the reader
// may take it as soon as m_size goes up. With m_maxSize 5 the index runs 0 to 4 and then back to
// 0.
void PBFrameQueue::push() {
    if (++m_windex == m_maxSize) {
        m_windex = 0;
    }
    sdlLibrary().SDL_LockMutex(m_mutex);
    ++m_size;
    sdlLibrary().SDL_CondSignal(m_cond);
    sdlLibrary().SDL_UnlockMutex(m_mutex);
}

// Waits until there is a frame not yet shown. With keepLast the slot at m_rindex may be the one
// already shown, and adding m_shown steps over it.
PBFrame* PBFrameQueue::peekReadable() {
    sdlLibrary().SDL_LockMutex(m_mutex);
    while (m_size - m_shown <= 0 && !m_packets->aborted()) {
        sdlLibrary().SDL_CondWait(m_cond, m_mutex);
    }
    sdlLibrary().SDL_UnlockMutex(m_mutex);
    return m_packets->aborted() ? nullptr : &m_queue[(m_rindex + m_shown) % m_maxSize];
}

// Neither waits nor checks: the caller must have seen a remaining frame, and at least two for
// peekNext, or it gets a slot with outdated contents.
PBFrame* PBFrameQueue::peek() {
    return &m_queue[(m_rindex + m_shown) % m_maxSize];
}
PBFrame* PBFrameQueue::peekNext() {
    return &m_queue[(m_rindex + m_shown + 1) % m_maxSize];
}
// The frame shown last while m_shown is 1. Before anything has been shown it is the same slot that
// peek returns.
PBFrame* PBFrameQueue::peekLast() {
    return &m_queue[m_rindex];
}

// Moves on by one frame. With keepLast the first call only marks the frame as shown, so it stays
// readable; later calls release the one shown before it. With frames A and B queued, the first
// call keeps A, and the second frees A and leaves B as the last one shown.
void PBFrameQueue::next() {
    if (m_keepLast && !m_shown) {
        m_shown = 1;
        return;
    }
    unref(&m_queue[m_rindex]);
    if (++m_rindex == m_maxSize) {
        m_rindex = 0;
    }
    sdlLibrary().SDL_LockMutex(m_mutex);
    --m_size;
    sdlLibrary().SDL_CondSignal(m_cond);
    sdlLibrary().SDL_UnlockMutex(m_mutex);
}

// Steps back to the frame shown last, so that peek returns it once more. The result is 1 if there
// was such a frame and 0 if nothing had been shown.
int PBFrameQueue::previous() {
    const int shown = m_shown;
    m_shown = 0;
    return shown;
}

// The byte position in the file of the last frame shown, or -1 if there is none or it dates from
// before the latest flush.
int64_t PBFrameQueue::lastPosition() {
    PBFrame* frame = &m_queue[m_rindex];
    return m_shown && frame->serial == m_packets->serial() ? frame->pos : -1;
}

// ---- decoder ----

bool PBDecoder::init(AVCodecContext* codecContext, PBPacketQueue* packetQueue, SDL_cond* emptyCondition) {
    // On failure one of the two allocations may have succeeded. The caller calls destroy, which
    // frees that one together with the codec context.
    packet = mediaLibrary().av_packet_alloc();
    decodedFrame = mediaLibrary().av_frame_alloc();
    context = codecContext;
    queue = packetQueue;
    emptyQueueCondition = emptyCondition;
    startPts = AV_NOPTS_VALUE;
    // No queue serial matches -1, so the first call of decodeFrame fetches a packet before it asks
    // the codec for a frame.
    packetSerial = -1;
    packetPending = false;
    finished = 0;
    return packet && decodedFrame;
}

// Returns 1 with a frame or subtitle, 0 when the stream has been drained to its end, and -1 when
// the queue is aborted. It first takes frames the codec has ready and feeds it another packet only
// when it answers EAGAIN.
int PBDecoder::decodeFrame(AVFrame* frame, AVSubtitle* sub) {
    int result = AVERROR(EAGAIN);
    for (;;) {
        // After a flush the codec still holds frames of the old place. They are not collected; the
        // loop below goes straight on to the packets of the new serial.
        if (queue->serial() == packetSerial) {
            do {
                if (queue->aborted()) {
                    return -1;
                }
                switch (context->codec_type) {
                case AVMEDIA_TYPE_VIDEO:
                    result = mediaLibrary().avcodec_receive_frame(context, frame);
                    if (result >= 0) {
                        frame->pts = frame->best_effort_timestamp;
                    }
                    break;
                case AVMEDIA_TYPE_AUDIO:
                    result = mediaLibrary().avcodec_receive_frame(context, frame);
                    if (result >= 0) {
                        // Audio times leave here in units of one sample, which audioThread relies
                        // on when it divides by the sample rate. At 48000 Hz, a time of 96000 is 2
                        // s.
                        const AVRational tb{1, frame->sample_rate};
                        if (frame->pts != AV_NOPTS_VALUE) {
                            frame->pts = mediaLibrary().av_rescale_q(frame->pts, context->pkt_timebase, tb);
                        } else if (nextPts != AV_NOPTS_VALUE) {
                            frame->pts = mediaLibrary().av_rescale_q(nextPts, nextPtsTb, tb);
                        }
                        if (frame->pts != AV_NOPTS_VALUE) {
                            // Keeps the time expected for the next frame, for frames that come
                            // without one. After a frame at 96000 with 1024 samples, an unstamped
                            // one gets 97024.
                            nextPts = frame->pts + frame->nb_samples;
                            nextPtsTb = tb;
                        }
                    }
                    break;
                default:
                    break;
                }
                // Records the serial that was played to its end, so the end of an earlier place is
                // not taken for the end of the current one. The flush makes the codec accept
                // packets again after draining.
                if (result == AVERROR_EOF) {
                    finished = packetSerial;
                    mediaLibrary().avcodec_flush_buffers(context);
                    return 0;
                }
                if (result >= 0) {
                    return 1;
                }
            } while (result != AVERROR(EAGAIN));
        }

        do {
            // Wakes whoever fills the queue before this thread blocks in get; openStreamComponent
            // passes the state's continueReadThread as this condition.
            if (queue->count() == 0) {
                sdlLibrary().SDL_CondSignal(emptyQueueCondition);
            }
            // The packet the codec could not take last time is still held, with its serial, and
            // goes before anything new from the queue.
            if (packetPending) {
                packetPending = false;
            } else {
                const int oldSerial = packetSerial;
                if (queue->get(packet, true, &packetSerial) < 0) {
                    return -1;
                }
                if (oldSerial != packetSerial) {
                    mediaLibrary().avcodec_flush_buffers(context);
                    finished = 0;
                    nextPts = startPts;
                    nextPtsTb = startPtsTb;
                }
            }
            // Packets queued before the latest flush are thrown away one by one until one of the
            // current serial turns up.
            if (queue->serial() == packetSerial) {
                break;
            }
            mediaLibrary().av_packet_unref(packet);
        } while (true);

        // The marker must not reach the codec, which would read it as data. The expected time goes
        // back to the stream's start time, or to none if startPts was not set.
        if (PBPacketQueue::isFlush(packet)) {
            mediaLibrary().avcodec_flush_buffers(context);
            finished = 0;
            nextPts = startPts;
            nextPtsTb = startPtsTb;
            packet->data = nullptr;
            mediaLibrary().av_packet_unref(packet);
            continue;
        }
        if (context->codec_type == AVMEDIA_TYPE_SUBTITLE) {
            int gotFrame = 0;
            result = mediaLibrary().avcodec_decode_subtitle2(context, sub, &gotFrame, packet);
            if (result < 0) {
                // A damaged subtitle packet is treated like one that gave no output, so decoding
                // goes on with the next packet.
                result = AVERROR(EAGAIN);
            } else {
                // While draining, one empty packet may yield several subtitles. It is kept pending
                // and sent again until nothing comes out, which then counts as the end.
                if (gotFrame && !packet->data) {
                    packetPending = true;
                }
                result = gotFrame ? 0 : (packet->data ? AVERROR(EAGAIN) : AVERROR_EOF);
            }
            mediaLibrary().av_packet_unref(packet);
            if (result == 0) {
                return 1;
            }
            if (result == AVERROR_EOF) {
                finished = packetSerial;
                return 0;
            }
        } else {
            if (mediaLibrary().avcodec_send_packet(context, packet) == AVERROR(EAGAIN)) {
                packetPending = true;  // sent again after the frames that are waiting
            } else {
                mediaLibrary().av_packet_unref(packet);
            }
        }
    }
}

// Ends the decoder thread in a fixed order: the abort frees it from a wait for packets, the signal
// from a wait for a free frame slot, and only then can the join return. The queue is emptied last,
// when nobody reads it.
void PBDecoder::abort(PBFrameQueue* frames) {
    queue->abort();
    frames->signal();
    if (thread) {
        sdlLibrary().SDL_WaitThread(thread, nullptr);
        thread = nullptr;
    }
    queue->flush();
}

// Call after abort, since the thread uses all three objects. The FFmpeg functions set the pointers
// to null and accept null, so a decoder whose init failed halfway can be passed too.
void PBDecoder::destroy() {
    mediaLibrary().av_packet_free(&packet);
    mediaLibrary().av_frame_free(&decodedFrame);
    mediaLibrary().avcodec_free_context(&context);
}

// ---- clocks ----

void initClock(PBClock* clock, const PBPacketQueue* queue, double speed) {
    clock->speed = speed;
    clock->paused = false;
    clock->queue = queue;
    // The clock starts without a time: getClock gives NaN until someone sets it, and callers treat
    // NaN as unknown.
    setClock(clock, NAN, -1);
}

// A clock without a packet queue is compared with its own serial, so it never becomes outdated.
// That is how the external clock keeps its value across a flush.
static int queueSerial(const PBClock* clock) {
    return clock->queue ? clock->queue->serial() : clock->serial.load();
}

// Works out the value from the last setting instead of counting. Set to 10 s at time 100 with
// speed 1.5, ptsDrift is -90; at time 102 the result is -90 + 102 - 2 x (1 - 1.5) = 13, which is
// 10 plus 2 s at 1.5 times the speed.
double getClock(const PBClock* clock) {
    if (queueSerial(clock) != clock->serial) {
        return NAN;
    }
    if (clock->paused) {
        return clock->pts;
    }
    const double time = playerNow();
    return clock->ptsDrift + time - (time - clock->lastUpdated) * (1.0 - clock->speed);
}

void setClockAt(PBClock* clock, double pts, int serial, double time) {
    clock->pts = pts;
    clock->lastUpdated = time;
    clock->ptsDrift = pts - time;
    clock->serial = serial;
}

void setClock(PBClock* clock, double pts, int serial) {
    setClockAt(clock, pts, serial, playerNow());
}

// The clock is first set to its present value. Without that, the new speed would also apply to the
// time since the last update, and the clock would jump.
void setClockSpeed(PBClock* clock, double speed) {
    setClock(clock, getClock(clock), clock->serial);
    clock->speed = speed;
}

// Takes over the slave's time only when this clock has none or is more than kNoSyncThreshold away.
// Smaller gaps are left to the sound and picture corrections, so the master does not jitter with
// every frame.
void syncClockToSlave(PBClock* clock, const PBClock* slave) {
    const double value = getClock(clock);
    const double slaveValue = getClock(slave);
    if (!std::isnan(slaveValue) && (std::isnan(value) || std::fabs(value - slaveValue) > kNoSyncThreshold)) {
        setClock(clock, slaveValue, slave->serial);
    }
}

// The external clock is the master for clips with and without sound alike. The audio and video
// clocks only set it through syncClockToSlave, at the start or after a large gap.
double masterClock(PBPlayerState* state) {
    return getClock(&state->externalClock);
}

// Hands the master clock's position to the application, when the clock has one and no seek waits to be served
// (the clock still tells the place before it). The seeks are looked at again as the position is handed on,
// under the lock a seek is asked under: once a seek has been asked, no position read before reaches the handler.
static void reportProgress(PBPlayerState* state) {
    QZPlayViewHandler* handler = handlerOf(state);
    if (!handler) {
        return;
    }
    uint64_t seeks = 0;
    {
        std::lock_guard<std::mutex> guard(state->progressMutex);
        if (state->seeksServed != state->seeksAsked) {
            return;
        }
        seeks = state->seeksAsked;
    }
    const double master = masterClock(state);
    if (std::isnan(master)) {
        return;
    }
    if (PBProgressProbe probe = g_progressProbe.load()) {
        probe(master);
    }
    // Comparing both counters with the number noted earlier also catches a seek that was asked and
    // served in between: 3 and 3 became 4 and 4, equal again, but the position read belongs to the
    // old place.
    std::lock_guard<std::mutex> guard(state->progressMutex);
    if (state->seeksAsked == seeks && state->seeksServed == seeks) {
        handler->onPlayProgress(master * 1000, state->durationUs / 1000);
    }
}

// Lets a live source play slightly slower when packets run short and slightly faster when they
// pile up. One short queue is enough to slow down, while speeding up needs every open stream to be
// well filled. Each call moves the speed by one step.
static void checkExternalClockSpeed(PBPlayerState* state) {
    PBClock* clock = &state->externalClock;
    if ((state->videoIndex >= 0 && state->videoq.count() <= kExternalClockMinFrames) ||
        (state->audioIndex >= 0 && state->audioq.count() <= kExternalClockMinFrames)) {
        setClockSpeed(clock, std::max(kExternalClockSpeedMin, clock->speed - kExternalClockSpeedStep));
    } else if ((state->videoIndex < 0 || state->videoq.count() > kExternalClockMaxFrames) &&
               (state->audioIndex < 0 || state->audioq.count() > kExternalClockMaxFrames)) {
        setClockSpeed(clock, std::min(kExternalClockSpeedMax, clock->speed + kExternalClockSpeedStep));
    } else {
        const double speed = clock->speed;
        // The division yields only the sign, so the speed moves one step towards 1: 0.950 becomes
        // 0.951 and 1.005 becomes 1.004. At exactly 1 it would be 0 / 0, hence the test.
        if (speed != 1.0) {
            setClockSpeed(clock, speed + kExternalClockSpeedStep * (1.0 - speed) / std::fabs(1.0 - speed));
        }
    }
}

// ---- pure decisions ----

double playerTargetDelay(double delay, double diff, double maxFrameDuration) {
    // How long the last picture stays, given diff, the video clock minus the master. With delay
    // and threshold both 0.04 s, a diff of -0.05 gives 0 to catch up; +0.05 gives 0.08 by
    // doubling, or 0.09 if the delay exceeds kFrameDuplicationThreshold. An unknown diff, or one
    // of maxFrameDuration or more, changes nothing.
    const double threshold = std::max(kSyncThresholdMin, std::min(kSyncThresholdMax, delay));
    if (!std::isnan(diff) && std::fabs(diff) < maxFrameDuration) {
        if (diff <= -threshold) {
            delay = std::max(0.0, delay + diff);
        } else if (diff >= threshold && delay > kFrameDuplicationThreshold) {
            delay = delay + diff;
        } else if (diff >= threshold) {
            delay = 2 * delay;
        }
    }
    return delay;
}

int playerWantedSamples(PBAudioDrift* drift, int samples, double diff, int sampleRate) {
    int wanted = samples;
    if (!std::isnan(diff) && std::fabs(diff) < kNoSyncThreshold) {
        // A weighted sum in which older differences fade. For a steady diff d it approaches d / (1
        // - coefficient), so multiplying by (1 - coefficient) below turns it back into an average.
        drift->cumulative = diff + drift->coefficient * drift->cumulative;
        if (drift->count < kAudioDiffAverageCount) {
            ++drift->count;  // not enough measures for a correct estimate yet
        } else {
            const double average = drift->cumulative * (1.0 - drift->coefficient);
            if (std::fabs(average) >= drift->threshold) {
                // Sound ahead of the master (diff above 0) gets more samples and so lasts longer.
                // With 1024 samples at 48000 Hz and a diff of 0.01 s this asks for 1504 before the
                // limits apply. The average only decides whether to correct; the latest diff sets
                // the amount.
                wanted = samples + static_cast<int>(diff * sampleRate);
                const int minimum = static_cast<int>(samples * ((100 - kSampleCorrectionPercentMax) / 100));
                const int maximum = static_cast<int>(samples * ((100 + kSampleCorrectionPercentMax) / 100));
                wanted = std::clamp(wanted, minimum, maximum);
            }
        }
    } else {
        // Too far apart: the sound is probably out of step for another reason (a seek, a gap).
        drift->count = 0;
        drift->cumulative = 0;
    }
    return wanted;
}

// Lists the channel and rate pairs to offer the device, best first. For 2 channels at 48000 Hz: 2
// and 1 at 48000, then 2 and 1 at 44100. A rate or channel count of 0 or less gives an empty list.
std::vector<std::pair<int, int>> playerAudioOpenTries(int channels, int sampleRate) {
    static const int nextChannels[] = {0, 0, 1, 6, 2, 6, 4, 6};
    static const int nextRates[] = {0, 44100, 48000, 96000, 192000};
    std::vector<std::pair<int, int>> tries;
    if (sampleRate <= 0 || channels <= 0) {
        return tries;
    }
    int rateIndex = static_cast<int>(sizeof nextRates / sizeof nextRates[0]) - 1;
    // Skips rates not below the clip's own, which is tried first anyway. For 48000 the index stops
    // at 44100; for 44100 or less it reaches the 0 that ends the list.
    while (rateIndex > 0 && nextRates[rateIndex] >= sampleRate) {
        --rateIndex;
    }
    const int wantedChannels = channels;
    int rate = sampleRate;
    for (;;) {
        tries.emplace_back(channels, rate);
        // The table gives the next count to try: 6 leads to 4, 2, 1 and then 0, which means that
        // this rate is exhausted. Counts above 7 use the last entry and go on with 6.
        channels = nextChannels[std::min(7, channels)];
        if (!channels) {
            rate = nextRates[rateIndex--];
            channels = wantedChannels;
            if (!rate) {
                break;
            }
        }
    }
    return tries;
}

// ---- audio output ----

static int audioDecodeFrame(PBPlayerState* state) {
    // Fetches the next audio frame in the device's format, leaves it in audioBuf and returns its
    // size in bytes. A negative result, given while paused as well, makes the callback play
    // silence.
    if (state->paused) {
        return -1;
    }
    PBFrame* frame = nullptr;
    do {
        while (state->sampq.remaining() == 0) {
            // The callback may not hold SDL up until the device runs dry, so it waits for half a
            // buffer's time at most. With 8192 bytes at 192000 bytes per second that is about 21
            // ms.
            if ((playerNow() - state->audioCallbackTime) * 1000000.0 >
                1000000.0 * state->audioHwBufSize / state->audioTgt.bytesPerSec / 2) {
                return -1;
            }
            mediaLibrary().av_usleep(1000);
        }
        frame = state->sampq.peekReadable();
        if (!frame) {
            return -1;
        }
        // The queue keeps the last frame, so this releases the one before and the frame just taken
        // stays valid until the next call. The loop skips frames decoded before a flush.
        state->sampq.next();
    } while (frame->serial != state->audioq.serial());

    AVFrame* af = frame->frame;
    const int dataSize = mediaLibrary().av_samples_get_buffer_size(nullptr, af->ch_layout.nb_channels, af->nb_samples,
                                                                   static_cast<AVSampleFormat>(af->format), 1);
    // Either clock may be NaN, for instance right after a flush. The sample count then stays as it
    // is and the drift measurement starts again.
    const double diff = getClock(&state->audioClock) - masterClock(state);
    const int wanted = playerWantedSamples(&state->drift, af->nb_samples, diff, af->sample_rate);

    // Builds the converter again when the incoming format changes, and builds one for sound
    // already in the device's format as soon as its length has to be corrected. Without either
    // need the samples go out unconverted.
    if (af->format != state->audioSrc.format ||
        mediaLibrary().av_channel_layout_compare(&af->ch_layout, &state->audioSrc.layout) ||
        af->sample_rate != state->audioSrc.freq || (wanted != af->nb_samples && !state->swr)) {
        mediaLibrary().swr_free(&state->swr);
        mediaLibrary().swr_alloc_set_opts2(&state->swr, &state->audioTgt.layout, state->audioTgt.format,
                                           state->audioTgt.freq, &af->ch_layout,
                                           static_cast<AVSampleFormat>(af->format), af->sample_rate, 0, nullptr);
        if (!state->swr || mediaLibrary().swr_init(state->swr) < 0) {
            mediaLibrary().av_log(
                nullptr, AV_LOG_ERROR,
                "Cannot create sample rate converter for conversion of %d Hz %s %d channels to %d Hz %s %d "
                "channels!\n",
                af->sample_rate, mediaLibrary().av_get_sample_fmt_name(static_cast<AVSampleFormat>(af->format)),
                af->ch_layout.nb_channels, state->audioTgt.freq,
                mediaLibrary().av_get_sample_fmt_name(state->audioTgt.format), state->audioTgt.layout.nb_channels);
            mediaLibrary().swr_free(&state->swr);
            return -1;
        }
        if (mediaLibrary().av_channel_layout_copy(&state->audioSrc.layout, &af->ch_layout) < 0) {
            return -1;
        }
        state->audioSrc.freq = af->sample_rate;
        state->audioSrc.format = static_cast<AVSampleFormat>(af->format);
    }

    int resampledSize = 0;
    if (state->swr) {
        const uint8_t** in = const_cast<const uint8_t**>(af->extended_data);
        uint8_t** out = &state->audioBuf1;
        // Room for the converted samples plus 256 spare: 1024 samples from 44100 to 48000 Hz give
        // 1114 + 256 = 1370. The 64-bit product keeps the multiplication from overflowing.
        const int outCount = static_cast<int>(int64_t(wanted) * state->audioTgt.freq / af->sample_rate + 256);
        const int outSize = mediaLibrary().av_samples_get_buffer_size(nullptr, state->audioTgt.layout.nb_channels,
                                                                      outCount, state->audioTgt.format, 0);
        if (outSize < 0) {
            mediaLibrary().av_log(nullptr, AV_LOG_ERROR, "av_samples_get_buffer_size() failed\n");
            return -1;
        }
        if (wanted != af->nb_samples) {
            // Both numbers count output samples: the first says how many to add or remove, the
            // second over what stretch. At equal rates, 1034 wanted of 1024 means 10 more spread
            // over 1034.
            if (mediaLibrary().swr_set_compensation(state->swr,
                                                    (wanted - af->nb_samples) * state->audioTgt.freq / af->sample_rate,
                                                    wanted * state->audioTgt.freq / af->sample_rate) < 0) {
                mediaLibrary().av_log(nullptr, AV_LOG_ERROR, "swr_set_compensation() failed\n");
                return -1;
            }
        }
        mediaLibrary().av_fast_malloc(&state->audioBuf1, &state->audioBuf1Size, static_cast<size_t>(outSize));
        if (!state->audioBuf1) {
            return AVERROR(ENOMEM);
        }
        const int converted = mediaLibrary().swr_convert(state->swr, out, outCount, in, af->nb_samples);
        if (converted < 0) {
            mediaLibrary().av_log(nullptr, AV_LOG_ERROR, "swr_convert() failed\n");
            return -1;
        }
        // A completely filled buffer suggests that samples were left inside the converter.
        // Initialising it again discards them, so they do not add up as delay.
        if (converted == outCount) {
            mediaLibrary().av_log(nullptr, AV_LOG_WARNING, "audio buffer is probably too small\n");
            if (mediaLibrary().swr_init(state->swr) < 0) {
                mediaLibrary().swr_free(&state->swr);
            }
        }
        state->audioBuf = state->audioBuf1;
        resampledSize = converted * state->audioTgt.layout.nb_channels *
                        mediaLibrary().av_get_bytes_per_sample(state->audioTgt.format);
    } else {
        // Points straight into the frame, without a copy. That holds because sampq keeps this
        // frame until the next one is taken.
        state->audioBuf = af->data[0];
        resampledSize = dataSize;
    }

    if (!std::isnan(frame->pts)) {
        // The time at which this frame ends, not begins: 1024 samples at 48000 Hz starting at 10 s
        // give 10.0213. The callback subtracts from it what has yet to be heard.
        state->audioClockValue = frame->pts + static_cast<double>(af->nb_samples) / af->sample_rate;
    } else {
        state->audioClockValue = NAN;
    }
    state->audioClockSerial = frame->serial;
    return resampledSize;
}

// Runs on SDL's audio thread and has to fill all of stream. A decoded frame seldom fits the
// requested length, so audioBufIndex remembers how far the current one is used, and the rest is
// played by the next call.
static void audioCallback(void* opaque, Uint8* stream, int length) {
    auto* state = static_cast<PBPlayerState*>(opaque);
    state->audioCallbackTime = playerNow();
    bool lastFailed = false;
    while (length > 0) {
        if (state->audioBufIndex >= static_cast<int>(state->audioBufSize)) {
            const int size = audioDecodeFrame(state);
            lastFailed = size < 0;
            if (size < 0) {
                state->audioBuf = nullptr;
                // Without sound, a short stretch of silence is counted in, rounded down to whole
                // sample frames: 512 bytes for 4-byte frames, 504 for 12-byte ones. The loop then
                // asks for real data again after it.
                state->audioBufSize =
                    static_cast<unsigned>(kAudioMinBufferSize / state->audioTgt.frameSize * state->audioTgt.frameSize);
            } else {
                state->audioBufSize = static_cast<unsigned>(size);
            }
            state->audioBufIndex = 0;
        }
        const int available = std::min(static_cast<int>(state->audioBufSize) - state->audioBufIndex, length);
        const int volume = state->volume;
        if (state->audioBuf && volume == SDL_MIX_MAXVOLUME) {
            std::memcpy(stream, state->audioBuf + state->audioBufIndex, static_cast<size_t>(available));
        } else {
            // SDL's mixer adds to what the buffer holds, so it has to be zero first. The zeros are
            // also what is heard at volume 0 or without data.
            std::memset(stream, 0, static_cast<size_t>(available));
            if (state->audioBuf && volume > 0) {
                sdlLibrary().SDL_MixAudioFormat(stream, state->audioBuf + state->audioBufIndex, AUDIO_S16SYS,
                                                static_cast<Uint32>(available), volume);
            }
        }
        length -= available;
        stream += available;
        state->audioBufIndex += available;
    }
    state->audioWriteBufSize = static_cast<int>(state->audioBufSize) - state->audioBufIndex;
    const double clock = state->audioClockValue;
    if (!std::isnan(clock)) {
        // Sound handed over is heard later: two device buffers and the unused rest of the current
        // frame are still ahead. With 8192-byte buffers, 192000 bytes per second and no rest that
        // is 16384 / 192000 = 0.085 s, so a frame ending at 10 s sets the clock to 9.915.
        setClockAt(&state->audioClock,
                   clock - static_cast<double>(2 * state->audioHwBufSize + state->audioWriteBufSize) /
                               state->audioTgt.bytesPerSec,
                   state->audioClockSerial, state->audioCallbackTime);
        syncClockToSlave(&state->externalClock, &state->audioClock);
    }
    // For clips with sound the position is reported from here. It is held back when the last fetch
    // gave nothing, as during a pause or while frames are missing.
    if (!lastFailed) {
        reportProgress(state);
    }
}

static int audioOpen(PBPlayerState* state, AVChannelLayout* wantedLayout, int wantedRate, PBAudioParams* target) {
    int channels = wantedLayout->nb_channels;
    if (const char* env = std::getenv("SDL_AUDIO_CHANNELS")) {
        channels = std::atoi(env);
        mediaLibrary().av_channel_layout_uninit(wantedLayout);
    }
    // The converter and the default layouts need a native channel order. A layout without one, or
    // one that does not match the count from the environment, is replaced by the default for that
    // count.
    if (wantedLayout->order != AV_CHANNEL_ORDER_NATIVE || wantedLayout->nb_channels != channels) {
        mediaLibrary().av_channel_layout_uninit(wantedLayout);
        mediaLibrary().av_channel_layout_default(wantedLayout, channels);
    }
    if (wantedRate <= 0 || channels <= 0) {
        mediaLibrary().av_log(nullptr, AV_LOG_ERROR, "Invalid sample rate or channel count!\n");
        return -1;
    }
    SDL_AudioSpec wanted{};
    SDL_AudioSpec obtained{};
    wanted.format = AUDIO_S16SYS;
    wanted.silence = 0;
    // A power of two sized for at most about 30 callbacks per second, but no less than 512
    // samples. For 48000 Hz: 48000 / 30 = 1600, its log2 is 10, and 2 << 10 gives 2048 samples,
    // about 23 callbacks per second.
    wanted.samples = static_cast<Uint16>(
        std::max(kAudioMinBufferSize,
                 2 << mediaLibrary().av_log2(static_cast<unsigned>(wantedRate / kAudioMaxCallbacksPerSec))));
    wanted.callback = &audioCallback;
    wanted.userdata = state;
    PBAudioOpenFunc open = g_audioOpen.load();
    if (!open) {
        open = &defaultAudioOpen;
    }
    SDL_AudioDeviceID device = 0;
    for (const auto& attempt : playerAudioOpenTries(channels, wantedRate)) {
        wanted.channels = static_cast<Uint8>(attempt.first);
        wanted.freq = attempt.second;
        device = open(&wanted, &obtained);
        if (device) {
            break;
        }
        mediaLibrary().av_log(nullptr, AV_LOG_WARNING, "SDL_OpenAudio (%d channels, %d Hz): %s\n", wanted.channels,
                              wanted.freq, sdlLibrary().SDL_GetError());
    }
    if (!device) {
        mediaLibrary().av_log(nullptr, AV_LOG_ERROR, "No more combinations to try, audio open failed\n");
        return -1;
    }
    if (obtained.format != AUDIO_S16SYS) {
        mediaLibrary().av_log(nullptr, AV_LOG_ERROR, "SDL advised audio format %d is not supported!\n",
                              obtained.format);
        sdlLibrary().SDL_CloseAudioDevice(device);
        return -1;
    }
    // The device decides the channel count, so the layout is made anew to match it. The converter
    // then mixes the clip's channels to this layout.
    if (obtained.channels != wanted.channels) {
        mediaLibrary().av_channel_layout_uninit(wantedLayout);
        mediaLibrary().av_channel_layout_default(wantedLayout, obtained.channels);
        if (wantedLayout->order != AV_CHANNEL_ORDER_NATIVE) {
            mediaLibrary().av_log(nullptr, AV_LOG_ERROR, "SDL advised channel count %d is not supported!\n",
                                  obtained.channels);
            sdlLibrary().SDL_CloseAudioDevice(device);
            return -1;
        }
    }
    target->format = AV_SAMPLE_FMT_S16;
    target->freq = obtained.freq;
    if (mediaLibrary().av_channel_layout_copy(&target->layout, wantedLayout) < 0) {
        sdlLibrary().SDL_CloseAudioDevice(device);
        return -1;
    }
    // The size of one sample for all channels, and of one second of sound. For 16-bit stereo at
    // 48000 Hz these are 4 and 192000. Both are divided by later, hence the refusal of 0 or less.
    target->frameSize =
        mediaLibrary().av_samples_get_buffer_size(nullptr, target->layout.nb_channels, 1, target->format, 1);
    target->bytesPerSec =
        mediaLibrary().av_samples_get_buffer_size(nullptr, target->layout.nb_channels, target->freq, target->format, 1);
    if (target->bytesPerSec <= 0 || target->frameSize <= 0) {
        mediaLibrary().av_log(nullptr, AV_LOG_ERROR, "av_samples_get_buffer_size failed\n");
        sdlLibrary().SDL_CloseAudioDevice(device);
        return -1;
    }
    state->audioDevice = device;
    return static_cast<int>(obtained.size);
}

// ---- decoding threads ----

static int queuePicture(PBPlayerState* state, AVFrame* source, double pts, double duration, int64_t pos, int serial) {
    // Converts a decoded picture to packed I420 in the next free slot and moves the frame itself
    // in as well. It blocks while the queue is full and returns -1 only on abort, leaving source
    // with the caller.
    PBFrame* slot = state->pictq.peekWritable();
    if (!slot) {
        return -1;
    }
    slot->sar = source->sample_aspect_ratio;
    const int width = source->width;
    const int height = source->height;
    // Chroma planes of an odd size keep their last row and column.
    const size_t bytes = static_cast<size_t>(width) * height +
                         2 * static_cast<size_t>(pbChromaSide(width)) * static_cast<size_t>(pbChromaSide(height));
    // The buffer stays with its slot and is replaced only when the picture size changes. If the
    // allocation fails the size is noted as 0, so the next picture tries again, and displayPass
    // shows nothing for a slot without a buffer.
    if (!slot->i420 || slot->i420Width != width || slot->i420Height != height) {
        mediaLibrary().av_free(slot->i420);
        slot->i420 = static_cast<uint8_t*>(mediaLibrary().av_malloc(bytes));
        slot->i420Width = slot->i420 ? width : 0;
        slot->i420Height = slot->i420 ? height : 0;
    }
    state->scaler =
        mediaLibrary().sws_getCachedContext(state->scaler, width, height, static_cast<AVPixelFormat>(source->format),
                                            width, height, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!state->scaler) {
        mediaLibrary().av_log(nullptr, AV_LOG_FATAL, "Cannot initialize the conversion context\n");
    } else if (slot->i420) {
        uint8_t* planes[4] = {};
        int lines[4] = {};
        if (mediaLibrary().av_image_alloc(planes, lines, width, height, AV_PIX_FMT_YUV420P, 32) >= 0) {
            mediaLibrary().sws_scale(state->scaler, source->data, source->linesize, 0, height, planes, lines);
            // Packed: each plane's rows one after the other, without the alignment padding.
            uint8_t* out = slot->i420;
            const int widths[3] = {width, pbChromaSide(width), pbChromaSide(width)};
            const int rows[3] = {height, pbChromaSide(height), pbChromaSide(height)};
            for (int plane = 0; plane < 3; ++plane) {
                for (int row = 0; row < rows[plane] && out + widths[plane] <= slot->i420 + bytes; ++row) {
                    std::memcpy(out, planes[plane] + static_cast<ptrdiff_t>(row) * lines[plane],
                                static_cast<size_t>(widths[plane]));
                    out += widths[plane];
                }
            }
            mediaLibrary().av_freep(&planes[0]);
        }
    }
    slot->pts = pts;
    slot->duration = duration;
    slot->pos = pos;
    slot->serial = serial;
    slot->width = width;
    slot->height = height;
    slot->format = source->format;
    mediaLibrary().av_frame_move_ref(slot->frame, source);
    state->pictq.push();
    return 0;
}

// Whether a decoded picture of `serial` at `pts` (seconds) lies before the time sought; the first one that
// does not ends the wait.
static bool beforeShowFrom(PBPlayerState* state, double pts, int serial) {
    // With 2.5 s sought, showFromUs is 2500000: a picture at 2.48 is held back, and one at 2.52
    // clears the mark, so later ones pass unchecked. A picture without a time also ends the wait,
    // while one of another serial passes and leaves the mark for the serial it belongs to.
    std::lock_guard<std::mutex> guard(state->showFromMutex);
    if (state->showFromUs == AV_NOPTS_VALUE || serial != state->showFromSerial) {
        return false;
    }
    if (!std::isnan(pts) && pts * 1000000.0 < static_cast<double>(state->showFromUs)) {
        return true;
    }
    state->showFromUs = AV_NOPTS_VALUE;
    return false;
}

static int videoThread(void* opaque) {
    auto* state = static_cast<PBPlayerState*>(opaque);
    AVFrame* frame = state->viddec.decodedFrame;
    const AVRational tb = state->videoStream.load()->time_base;
    const AVRational frameRate = mediaLibrary().av_guess_frame_rate(state->format, state->videoStream.load(), nullptr);
    for (;;) {
        const int got = state->viddec.decodeFrame(frame, nullptr);
        if (got < 0) {
            break;
        }
        // At the end of the stream the thread does not leave. The next call waits for packets, so
        // a seek back can make it work again.
        if (!got) {
            continue;
        }
        const double pts = frame->pts == AV_NOPTS_VALUE ? NAN : frame->pts * av_q2d(tb);
        if (beforeShowFrom(state, pts, state->viddec.packetSerial)) {
            mediaLibrary().av_frame_unref(frame);
            continue;
        }
        // Drop a picture that is already late while others wait.
        if (!std::isnan(pts)) {
            const double diff = pts - masterClock(state);
            // A picture is dropped before the costly conversion only if the lateness can be
            // trusted: the gap is moderate, the video clock belongs to the same serial, and more
            // packets are waiting, so the last picture of a clip is not lost.
            if (!std::isnan(diff) && std::fabs(diff) < kNoSyncThreshold && diff < 0 &&
                state->viddec.packetSerial == state->videoClock.serial && state->videoq.count() > 0) {
                mediaLibrary().av_frame_unref(frame);
                continue;
            }
        }
        const double duration = frameRate.num && frameRate.den ? av_q2d(AVRational{frameRate.den, frameRate.num}) : 0;
        // The duration comes from the guessed frame rate, 1001 / 30000 s for 29.97 pictures per
        // second, and serves when the next picture's time gives no usable one.
        if (queuePicture(state, frame, pts, duration, frame->pkt_pos, state->viddec.packetSerial) < 0) {
            break;
        }
        mediaLibrary().av_frame_unref(frame);
    }
    mediaLibrary().av_frame_unref(frame);
    return 0;
}

static int audioThread(void* opaque) {
    auto* state = static_cast<PBPlayerState*>(opaque);
    AVFrame* frame = state->auddec.decodedFrame;
    for (;;) {
        const int got = state->auddec.decodeFrame(frame, nullptr);
        if (got < 0) {
            break;
        }
        if (!got) {
            continue;
        }
        PBFrame* slot = state->sampq.peekWritable();
        if (!slot) {
            break;
        }
        // decodeFrame has already put the time into units of one sample, so dividing by the rate
        // gives seconds. This has to be read before the move below, which leaves the frame blank.
        slot->pts = frame->pts == AV_NOPTS_VALUE ? NAN : static_cast<double>(frame->pts) / frame->sample_rate;
        slot->pos = frame->pkt_pos;
        slot->serial = state->auddec.packetSerial;
        slot->duration = static_cast<double>(frame->nb_samples) / frame->sample_rate;
        mediaLibrary().av_frame_move_ref(slot->frame, frame);
        state->sampq.push();
    }
    mediaLibrary().av_frame_unref(frame);
    return 0;
}

static int subtitleThread(void* opaque) {
    auto* state = static_cast<PBPlayerState*>(opaque);
    for (;;) {
        PBFrame* slot = state->subpq.peekWritable();
        if (!slot) {
            break;
        }
        // Decodes straight into the free slot. Without a push the slot is not counted, so the next
        // round gets the same one back.
        const int got = state->subdec.decodeFrame(nullptr, &slot->sub);
        if (got < 0) {
            break;
        }
        // Only bitmap subtitles (format 0) are queued; text ones are freed at once. hasSub tells
        // the queue that the slot owns a subtitle to release.
        if (got && slot->sub.format == 0) {
            slot->hasSub = true;
            slot->pts = slot->sub.pts != AV_NOPTS_VALUE ? slot->sub.pts / static_cast<double>(AV_TIME_BASE) : 0;
            slot->serial = state->subdec.packetSerial;
            state->subpq.push();
        } else if (got) {
            mediaLibrary().avsubtitle_free(&slot->sub);
        }
    }
    return 0;
}

// ---- stream components ----

int openStreamComponent(PBPlayerState* state, int streamIndex) {
    AVFormatContext* format = state->format;
    if (streamIndex < 0 || streamIndex >= static_cast<int>(format->nb_streams)) {
        return -1;
    }
    AVStream* stream = format->streams[streamIndex];
    const AVCodec* codec = mediaLibrary().avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) {
        mediaLibrary().av_log(nullptr, AV_LOG_WARNING, "No codec could be found with id %d\n",
                              stream->codecpar->codec_id);
        return -1;
    }
    AVCodecContext* context = mediaLibrary().avcodec_alloc_context3(codec);
    if (!context) {
        return AVERROR(ENOMEM);
    }
    int result = mediaLibrary().avcodec_parameters_to_context(context, stream->codecpar);
    // decodeFrame converts audio times from this unit, so it has to be set from the stream in
    // addition to the copied parameters.
    context->pkt_timebase = stream->time_base;
    if (result < 0 || (result = mediaLibrary().avcodec_open2(context, codec, nullptr)) < 0) {
        mediaLibrary().avcodec_free_context(&context);
        return result;
    }
    PBDecoder* decoder = nullptr;
    PBPacketQueue* queue = nullptr;
    switch (context->codec_type) {
    case AVMEDIA_TYPE_AUDIO:
        decoder = &state->auddec;
        queue = &state->audioq;
        break;
    case AVMEDIA_TYPE_VIDEO:
        decoder = &state->viddec;
        queue = &state->videoq;
        break;
    case AVMEDIA_TYPE_SUBTITLE:
        decoder = &state->subdec;
        queue = &state->subtitleq;
        break;
    default:
        // Streams of other kinds are not played. That is no error, so the context is freed here
        // and 0 is returned.
        mediaLibrary().avcodec_free_context(&context);
        return 0;
    }
    // The decoder takes the context over (its destroy frees it) with the packet and the frame its thread
    // decodes with.
    if (!decoder->init(context, queue, state->continueReadThread)) {
        decoder->destroy();
        return AVERROR(ENOMEM);
    }
    state->eof = false;
    stream->discard = AVDISCARD_DEFAULT;
    switch (context->codec_type) {
    case AVMEDIA_TYPE_AUDIO: {
        AVChannelLayout layout{};
        if (mediaLibrary().av_channel_layout_copy(&layout, &context->ch_layout) < 0) {
            decoder->destroy();
            return -1;
        }
        const int size = audioOpen(state, &layout, context->sample_rate, &state->audioTgt);
        mediaLibrary().av_channel_layout_uninit(&layout);
        if (size < 0) {
            decoder->destroy();
            return size;
        }
        state->audioHwBufSize = size;
        // The source format starts equal to the device's, so audioDecodeFrame makes no converter
        // unless a frame differs from it.
        state->audioSrc = PBAudioParams();
        mediaLibrary().av_channel_layout_copy(&state->audioSrc.layout, &state->audioTgt.layout);
        state->audioSrc.freq = state->audioTgt.freq;
        state->audioSrc.format = state->audioTgt.format;
        state->audioSrc.frameSize = state->audioTgt.frameSize;
        state->audioSrc.bytesPerSec = state->audioTgt.bytesPerSec;
        state->audioBufSize = 0;
        state->audioBufIndex = 0;
        state->drift = PBAudioDrift();
        // Averages smaller than one device buffer are within the clock's own precision and are not
        // corrected. For 8192 bytes at 192000 per second the threshold is about 0.043 s.
        state->drift.threshold = static_cast<double>(state->audioHwBufSize) / state->audioTgt.bytesPerSec;
        state->audioIndex = streamIndex;
        state->audioStream = stream;
        // For such containers without a seek function of their own, the decoder counts from the
        // stream's start time after each flush, so that frames without a time still get one.
        if ((format->iformat->flags & (AVFMT_NOBINSEARCH | AVFMT_NOGENSEARCH | AVFMT_NO_BYTE_SEEK)) &&
            !format->iformat->read_seek) {
            state->auddec.startPts = stream->start_time;
            state->auddec.startPtsTb = stream->time_base;
        }
        // The queue has to be started before the thread: one aborted by an earlier close would
        // make the thread end at once. The device is opened paused and released last, when
        // everything its callback reads has been set.
        state->audioq.start();
        state->auddec.thread = sdlLibrary().SDL_CreateThread(&audioThread, "audio thread", state);
        sdlLibrary().SDL_PauseAudioDevice(state->audioDevice, 0);
        break;
    }
    case AVMEDIA_TYPE_VIDEO:
        state->videoIndex = streamIndex;
        state->videoStream = stream;
        state->videoq.start();
        state->viddec.thread = sdlLibrary().SDL_CreateThread(&videoThread, "video thread", state);
        break;
    case AVMEDIA_TYPE_SUBTITLE:
        state->subtitleIndex = streamIndex;
        state->subtitleStream = stream;
        state->subtitleq.start();
        state->subdec.thread = sdlLibrary().SDL_CreateThread(&subtitleThread, "subtitle thread", state);
        break;
    default:
        break;
    }
    return 0;
}

// Undoes openStreamComponent. An index out of range or a missing format is ignored, so a stream
// that was never opened can be passed as -1.
void closeStreamComponent(PBPlayerState* state, int streamIndex) {
    AVFormatContext* format = state->format;
    if (!format || streamIndex < 0 || streamIndex >= static_cast<int>(format->nb_streams)) {
        return;
    }
    AVCodecParameters* parameters = format->streams[streamIndex]->codecpar;
    switch (parameters->codec_type) {
    case AVMEDIA_TYPE_AUDIO:
        state->auddec.abort(&state->sampq);
        if (state->audioDevice) {
            platform::SdlCloseAudioDeviceLater(state->audioDevice);
            state->audioDevice = 0;
        }
        state->auddec.destroy();
        mediaLibrary().swr_free(&state->swr);
        mediaLibrary().av_freep(&state->audioBuf1);
        state->audioBuf1Size = 0;
        state->audioBuf = nullptr;
        break;
    case AVMEDIA_TYPE_VIDEO:
        // The thread has to be joined before the context it decodes with is freed. The other two
        // kinds follow the same order.
        state->viddec.abort(&state->pictq);
        state->viddec.destroy();
        break;
    case AVMEDIA_TYPE_SUBTITLE:
        state->subdec.abort(&state->subpq);
        state->subdec.destroy();
        break;
    default:
        break;
    }
    // Tells the demuxer to stop delivering packets of this stream; opening it again sets the
    // default back.
    format->streams[streamIndex]->discard = AVDISCARD_ALL;
    switch (parameters->codec_type) {
    case AVMEDIA_TYPE_AUDIO:
        state->audioStream = nullptr;
        state->audioIndex = -1;
        break;
    case AVMEDIA_TYPE_VIDEO:
        state->videoStream = nullptr;
        state->videoIndex = -1;
        break;
    case AVMEDIA_TYPE_SUBTITLE:
        state->subtitleStream = nullptr;
        state->subtitleIndex = -1;
        break;
    default:
        break;
    }
}

// ---- state, pause, display ----

PBPlayerState::PBPlayerState(const char* url, double externalSpeed)
    : address(url ? std::string(url).substr(0, 1023) : std::string()),
      pictq(&videoq, 5, true),
      sampq(&audioq, 9, true),
      subpq(&subtitleq, PBFrameQueue::kMaxSize, false) {
    // The audio and video clocks are tied to their packet queues and lose their value with each
    // flush. The external one has no queue and keeps its value, and it alone gets the chosen
    // speed.
    continueReadThread = sdlLibrary().SDL_CreateCond();
    initClock(&videoClock, &videoq);
    initClock(&audioClock, &audioq);
    initClock(&externalClock, nullptr, externalSpeed);
    audioClockSerial = -1;
}

PBPlayerState::~PBPlayerState() {
    mediaLibrary().sws_freeContext(scaler);
    sdlLibrary().SDL_DestroyCond(continueReadThread);
    mediaLibrary().av_channel_layout_uninit(&audioSrc.layout);
    mediaLibrary().av_channel_layout_uninit(&audioTgt.layout);
}

static void streamTogglePause(PBPlayerState* state) {
    if (state->paused) {
        // Moves the frame timer on by the time since the video clock was last set, which includes
        // the pause. Otherwise the waiting pictures would all look late and be skipped.
        state->frameTimer += playerNow() - state->videoClock.lastUpdated;
        if (state->readPauseReturn != AVERROR(ENOSYS)) {
            state->videoClock.paused = false;
        }
        setClock(&state->videoClock, getClock(&state->videoClock), state->videoClock.serial);
    }
    // Has to come before the flags change. When pausing, it stores the running value that getClock
    // returns from then on; when resuming, it ties the stored value to the present time. Paused at
    // 12 s for 30 s, the clock goes on from 12 and not from 42.
    setClock(&state->externalClock, getClock(&state->externalClock), state->externalClock.serial);
    const bool paused = !state->paused;
    state->paused = paused;
    state->audioClock.paused = paused;
    state->videoClock.paused = paused;
    state->externalClock.paused = paused;
}

void togglePause(PBPlayerState* state) {
    streamTogglePause(state);
    // Cancels a pending single step, which would otherwise pause playback again after one picture.
    state->step = false;
}

static double frameDuration(PBPlayerState* state, const PBFrame* current, const PBFrame* next) {
    // The distance between two pictures of the same serial. If it is unknown, not positive or
    // implausibly long, the first one's nominal duration is used. Across a flush it is 0, so the
    // first picture of the new place is due at once.
    if (current->serial == next->serial) {
        const double duration = next->pts - current->pts;
        if (std::isnan(duration) || duration <= 0 || duration > state->maxFrameDuration) {
            return current->duration;
        }
        return duration;
    }
    return 0.0;
}

static void updateVideoPts(PBPlayerState* state, double pts, int serial) {
    setClock(&state->videoClock, pts, serial);
    syncClockToSlave(&state->externalClock, &state->videoClock);
}

// One round of the display loop: shows at most one picture and lowers remaining, in seconds, to
// the time until the next is due. The caller has to set remaining beforehand, as it is only ever
// made smaller.
void displayPass(PBPlayerState* state, double* remaining) {
    if (!state->paused && state->realtime) {
        checkExternalClockSpeed(state);
    }
    if (state->videoStream) {
        bool redisplay = false;
        if (state->forceRefresh) {
            // Brings the picture shown last back to the front, so that it goes out again without
            // waiting and without touching the video clock. This works during a pause too.
            redisplay = state->pictq.previous() != 0;
        }
        for (;;) {
            if (state->pictq.remaining() == 0) {
                break;  // nothing to show
            }
            PBFrame* last = state->pictq.peekLast();
            PBFrame* picture = state->pictq.peek();
            if (picture->serial != state->videoq.serial()) {
                state->pictq.next();
                redisplay = false;
                continue;
            }
            if (last->serial != picture->serial && !redisplay) {
                // The first picture after a flush starts the timing afresh, since the old timer
                // belongs to the previous place.
                state->frameTimer = playerNow();
            }
            if (state->paused && !redisplay) {
                break;
            }
            if (!state->paused) {
                const double lastDuration = frameDuration(state, last, picture);
                const double delay =
                    redisplay ? 0.0
                              : playerTargetDelay(lastDuration, getClock(&state->videoClock) - masterClock(state),
                                                  state->maxFrameDuration);
                const double time = playerNow();
                // Not due yet. With the timer at 100.00 and a delay of 0.04, a pass at 100.01
                // leaves the picture in the queue and sets remaining to 0.03 at most.
                if (time < state->frameTimer + delay && !redisplay) {
                    *remaining = std::min(state->frameTimer + delay - time, *remaining);
                    break;
                }
                state->frameTimer += delay;
                // When the timer lags further than the sync limit, after a stall for example, it
                // is set to now. Otherwise the backlog would be made up by rushing through the
                // pictures.
                if (delay > 0 && time - state->frameTimer > kSyncThresholdMax) {
                    state->frameTimer = time;
                }
                sdlLibrary().SDL_LockMutex(state->pictq.mutex());
                if (!redisplay && !std::isnan(picture->pts)) {
                    updateVideoPts(state, picture->pts, picture->serial);
                }
                sdlLibrary().SDL_UnlockMutex(state->pictq.mutex());
                if (state->pictq.remaining() > 1) {
                    PBFrame* next = state->pictq.peekNext();
                    const double duration = frameDuration(state, picture, next);
                    // Compares with the end of this picture's own time on screen. While stepping
                    // nothing is skipped, so that each step shows the very next picture.
                    if (!state->step && time > state->frameTimer + duration) {
                        state->pictq.next();
                        redisplay = false;
                        continue;  // late: the next one is due already
                    }
                }
                // Subtitles are never drawn; those whose end has passed are dropped.
                while (state->subtitleStream && state->subpq.remaining() > 0) {
                    PBFrame* sub = state->subpq.peek();
                    const double end = sub->pts + sub->sub.end_display_time / 1000.0;
                    // A subtitle also goes when its serial is outdated. While the video clock has
                    // no value the comparison with NaN is false, and the subtitle stays.
                    if (sub->serial != state->subtitleq.serial() || getClock(&state->videoClock) > end) {
                        state->subpq.next();
                    } else {
                        break;
                    }
                }
            }
            // Show it, if it lies at the place asked for last: a picture of the place before a seek, waiting
            // here or decoded before the seek was served, is dropped. The seeks are looked at under the lock a
            // seek is asked under, held while the picture is handed on: once a seek has been asked, no picture
            // of the old place reaches the handler (the queue's serial changes as the seek is served).
            PBFrame* shown = state->pictq.peek();
            if (PBPictureProbe probe = g_pictureProbe.load()) {
                probe(shown->pts);
            }
            QZPlayViewHandler* handler = handlerOf(state);
            if (state->showMode == PBShowMode::Video && handler && shown->i420) {
                std::lock_guard<std::mutex> guard(state->progressMutex);
                if (state->seeksAsked == state->seeksServed && shown->serial == state->videoq.serial()) {
                    handler->onVideoFrame(shown->i420, shown->i420Width, shown->i420Height);
                    if (PBDisplayProbe probe = g_displayProbe.load()) {
                        probe(shown->pts, masterClock(state));
                    }
                }
            }
            // Runs whether or not the handler got the picture, so the queue keeps moving. The
            // picture stays in its slot as the last one, for its duration and for showing it
            // again.
            state->pictq.next();
            // A step lets playback run until one picture has gone out and then pauses it again.
            if (state->step && !state->paused) {
                streamTogglePause(state);
            }
            break;
        }
    }
    state->forceRefresh = false;
    // Without sound there is no callback to report the position, so it is done here. With sound
    // this is skipped, so the position comes from one thread only.
    if (!state->audioStream) {
        reportProgress(state);
    }
}

}  // namespace pbase
