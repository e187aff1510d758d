#pragma once
// The machinery behind the clip player: packet queues between the read thread and the decoders, frame
// queues between the decoders and the outputs, one decoding thread per stream kind, three clocks with the
// external clock as master, SDL audio out with resampling and drift correction, and the display clock that
// hands each due picture to the application as packed I420.
//
// Times are seconds as doubles unless a name says otherwise; "now" comes from playerNow(), which tests may
// replace. The clip player (PBMediaPlayer.h) creates a state per open stream.

#include <SDL.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

struct SwrContext;
struct SwsContext;

namespace pbase {

class QZPlayViewHandler;

// The clock all timing reads, in seconds (a steady clock by default).
using PBNowFunc = double (*)();
double playerNow();
void setPlayerNowSource(PBNowFunc now);  // null: the default

// Opens the audio device: SDL_OpenAudioDevice's contract (0 on failure); tests may replace it.
using PBAudioOpenFunc = SDL_AudioDeviceID (*)(const SDL_AudioSpec* wanted, SDL_AudioSpec* obtained);
void setPlayerAudioOpen(PBAudioOpenFunc open);  // null: SDL's default device

// Called on the event-loop thread for every picture handed to the application, with its time and the
// master clock's (seconds); for measurements (bench/clipplayer). Null: none.
using PBDisplayProbe = void (*)(double pictureTime, double masterTime);
void setPlayerDisplayProbe(PBDisplayProbe probe);

// Called on the thread that reports the position (the sound's or the event loop's) with each position
// (seconds) before it is handed to the application; a test holds a report back with it. Null: none.
using PBProgressProbe = void (*)(double masterTime);
void setPlayerProgressProbe(PBProgressProbe probe);

// Called on the event-loop thread with the time (seconds) of each picture due, before it is handed to the
// application or dropped as one of the place before a seek; a test holds a picture back with it. Null: none.
using PBPictureProbe = void (*)(double pictureTime);
void setPlayerPictureProbe(PBPictureProbe probe);

// No synchronisation is attempted for differences this large.
constexpr double kNoSyncThreshold = 10.0;
// A picture is shown at most this much late before the frame timer starts again from now.
constexpr double kSyncThresholdMax = 0.1;
constexpr double kSyncThresholdMin = 0.04;
// A delay longer than this is kept as is, a shorter one is doubled to let the master catch up.
constexpr double kFrameDuplicationThreshold = 0.1;
// Drift correction: the mean of about this many differences decides, and a frame changes its number of
// samples by at most this share.
constexpr int kAudioDiffAverageCount = 20;
constexpr double kSampleCorrectionPercentMax = 10;

struct PBPacketNode {
    AVPacket* packet = nullptr;
    int serial = 0;
    PBPacketNode* next = nullptr;
};

class PBPacketQueue {
public:
    PBPacketQueue();
    ~PBPacketQueue();
    PBPacketQueue(const PBPacketQueue&) = delete;
    PBPacketQueue& operator=(const PBPacketQueue&) = delete;

    // The process-wide packet that tells decoders to reset.
    static AVPacket* flushPacket();
    static bool isFlush(const AVPacket* packet);

    // Takes the packet's data over (the packet is left empty): 0, or -1 when aborted and AVERROR(ENOMEM)
    // when no node could be allocated (the packet's data is then dropped).
    int put(AVPacket* packet);
    // An empty packet for `stream`: the end of its data; AVERROR(ENOMEM) when none could be allocated.
    int putNull(int stream);
    // 1 with a packet (moved into `packet`) and its serial, 0 when empty and not blocking, -1 when aborted.
    int get(AVPacket* packet, bool block, int* serial);
    void start();
    void abort();
    void flush();

    int count() const { return m_count; }
    int size() const { return m_size; }
    bool aborted() const { return m_abort; }
    int serial() const { return m_serial; }
    SDL_mutex* mutex() const { return m_mutex; }
    SDL_cond* condition() const { return m_cond; }

private:
    int putLocked(AVPacket* packet);

    PBPacketNode* m_first = nullptr;
    PBPacketNode* m_last = nullptr;
    std::atomic<int> m_count{0};
    std::atomic<int> m_size{0};
    std::atomic<bool> m_abort{true};
    std::atomic<int> m_serial{0};
    SDL_mutex* m_mutex = nullptr;
    SDL_cond* m_cond = nullptr;
};

struct PBFrame {
    AVFrame* frame = nullptr;
    AVSubtitle sub{};
    bool hasSub = false;
    int serial = 0;
    double pts = NAN;
    double duration = 0;
    int64_t pos = -1;
    int width = 0;
    int height = 0;
    int format = -1;
    AVRational sar{0, 1};
    bool allocated = false;
    // Pictures: the packed I420 copy handed to the application.
    uint8_t* i420 = nullptr;
    int i420Width = 0;
    int i420Height = 0;
};

class PBFrameQueue {
public:
    static constexpr int kMaxSize = 16;

    PBFrameQueue(PBPacketQueue* packets, int maxSize, bool keepLast);
    ~PBFrameQueue();
    PBFrameQueue(const PBFrameQueue&) = delete;
    PBFrameQueue& operator=(const PBFrameQueue&) = delete;

    // Whether every slot got its frame (false when an allocation failed).
    bool allocated() const;
    void signal();
    // The slot to fill, waiting while the queue is full; null when the packet queue is aborted.
    PBFrame* peekWritable();
    void push();
    // The next frame to show, waiting while there is none; null when aborted.
    PBFrame* peekReadable();
    PBFrame* peek();      // the next frame to show
    PBFrame* peekNext();  // the one after it
    PBFrame* peekLast();  // the one shown last
    void next();
    int remaining() const { return m_size.load() - m_shown.load(); }
    // For a forced redisplay: whether the shown frame was kept, clearing that.
    int previous();
    int64_t lastPosition();
    SDL_mutex* mutex() const { return m_mutex; }

private:
    void unref(PBFrame* frame);

    PBFrame m_queue[kMaxSize];
    int m_rindex = 0;
    int m_windex = 0;
    std::atomic<int> m_size{0};  // read without the lock by the reader
    const int m_maxSize;
    const bool m_keepLast;
    std::atomic<int> m_shown{0};
    SDL_mutex* m_mutex = nullptr;
    SDL_cond* m_cond = nullptr;
    PBPacketQueue* const m_packets;
};

class PBDecoder {
public:
    // Takes the context over; false when the packet or the frame could not be allocated (destroy frees
    // what was).
    bool init(AVCodecContext* context, PBPacketQueue* queue, SDL_cond* emptyQueueCondition);
    // 1 with a frame (or subtitle), 0 at the end of the data, -1 when aborted.
    int decodeFrame(AVFrame* frame, AVSubtitle* sub);
    void destroy();
    void abort(PBFrameQueue* frames);

    AVPacket* packet = nullptr;
    AVFrame* decodedFrame = nullptr;  // the video and audio threads decode into it
    AVCodecContext* context = nullptr;
    PBPacketQueue* queue = nullptr;
    SDL_cond* emptyQueueCondition = nullptr;
    bool packetPending = false;
    int packetSerial = -1;
    std::atomic<int> finished{0};
    int64_t startPts = AV_NOPTS_VALUE;
    AVRational startPtsTb{0, 1};
    int64_t nextPts = AV_NOPTS_VALUE;
    AVRational nextPtsTb{0, 1};
    SDL_Thread* thread = nullptr;
};

// A clock: valid only while its serial equals the serial of the queue that feeds it. Written by one thread
// at a time (the display or the audio callback), read by others: every field is atomic.
struct PBClock {
    std::atomic<double> pts{NAN};
    std::atomic<double> ptsDrift{0};
    std::atomic<double> lastUpdated{0};
    std::atomic<double> speed{1.0};
    std::atomic<int> serial{-1};
    std::atomic<bool> paused{false};
    const PBPacketQueue* queue = nullptr;  // null: the clock's own serial counts
};

void initClock(PBClock* clock, const PBPacketQueue* queue, double speed = 1.0);
double getClock(const PBClock* clock);
void setClockAt(PBClock* clock, double pts, int serial, double time);
void setClock(PBClock* clock, double pts, int serial);
void setClockSpeed(PBClock* clock, double speed);
void syncClockToSlave(PBClock* clock, const PBClock* slave);

// The display delay of a picture whose nominal delay is `delay`, with `diff` = video clock - master clock
// (NAN when unknown).
double playerTargetDelay(double delay, double diff, double maxFrameDuration);

// Drift correction of the sound against the master clock.
struct PBAudioDrift {
    double cumulative = 0;
    double coefficient = std::exp(std::log(0.01) / kAudioDiffAverageCount);
    double threshold = 0;
    int count = 0;
};
// The number of samples a frame of `samples` should play as, given diff = audio clock - master clock.
int playerWantedSamples(PBAudioDrift* drift, int samples, double diff, int sampleRate);

// The (channels, sample rate) combinations the audio output tries, in order, for a wanted pair.
std::vector<std::pair<int, int>> playerAudioOpenTries(int channels, int sampleRate);

struct PBAudioParams {
    int freq = 0;
    AVChannelLayout layout{};
    AVSampleFormat format = AV_SAMPLE_FMT_NONE;
    int frameSize = 0;
    int bytesPerSec = 0;
};

enum class PBShowMode { None, Video };

struct PBPlayerState {
    PBPlayerState(const char* address, double externalSpeed);
    ~PBPlayerState();
    PBPlayerState(const PBPlayerState&) = delete;
    PBPlayerState& operator=(const PBPlayerState&) = delete;

    // Threads and control.
    SDL_Thread* readThread = nullptr;
    SDL_Thread* eventThread = nullptr;
    std::atomic<bool> abortRequest{false};
    std::atomic<bool> paused{false};
    bool lastPaused = false;  // the read thread's own
    std::atomic<int> readPauseReturn{0};  // set by the read thread, read by the event loop's pause toggle
    std::atomic<bool> forceRefresh{false};
    std::atomic<bool> endReported{false};
    std::atomic<bool> step{false};
    std::atomic<bool> seekRequest{false};  // a seek was asked since the read thread last took one
    // The seeks asked (seekToSeconds, seekToFraction) and those the read thread has served, and the target of
    // the newest (µs from the clip's start). While a seek waits to be served no position is reported and no
    // picture shown: the clock and the pictures queued still tell the place before it. They change under
    // progressMutex, which a report or a picture holds while it is handed on, so that nothing of the old place
    // reaches the handler once a seek has been asked.
    std::mutex progressMutex;
    uint64_t seeksAsked = 0;
    uint64_t seeksServed = 0;
    int64_t seekTarget = 0;
    SDL_cond* continueReadThread = nullptr;
    bool eof = false;
    bool endedEarly = false;
    int64_t lastQueuedUs = 0;

    // Input.
    std::string address;
    AVFormatContext* format = nullptr;  // the read thread's alone
    // The container's duration and start time (µs; AV_NOPTS_VALUE unknown) for the other threads.
    std::atomic<int64_t> durationUs{AV_NOPTS_VALUE};
    std::atomic<int64_t> startTimeUs{AV_NOPTS_VALUE};
    std::atomic<bool> realtime{false};
    double maxFrameDuration = 3600;

    // Clocks.
    PBClock audioClock;
    PBClock videoClock;
    PBClock externalClock;

    // Streams.
    // Set by the read thread, read by the display and the audio callback too.
    std::atomic<int> videoIndex{-1};
    std::atomic<int> audioIndex{-1};
    std::atomic<int> subtitleIndex{-1};
    std::atomic<AVStream*> videoStream{nullptr};
    std::atomic<AVStream*> audioStream{nullptr};
    std::atomic<AVStream*> subtitleStream{nullptr};
    PBPacketQueue videoq;
    PBPacketQueue audioq;
    PBPacketQueue subtitleq;
    PBFrameQueue pictq;
    PBFrameQueue sampq;
    PBFrameQueue subpq;
    PBDecoder viddec;
    PBDecoder auddec;
    PBDecoder subdec;

    // Audio output.
    SDL_AudioDeviceID audioDevice = 0;
    int audioHwBufSize = 0;
    PBAudioParams audioSrc;
    PBAudioParams audioTgt;
    SwrContext* swr = nullptr;
    uint8_t* audioBuf = nullptr;
    uint8_t* audioBuf1 = nullptr;
    unsigned audioBuf1Size = 0;
    unsigned audioBufSize = 0;
    int audioBufIndex = 0;
    int audioWriteBufSize = 0;
    std::atomic<double> audioClockValue{NAN};
    std::atomic<int> audioClockSerial{-1};
    PBAudioDrift drift;
    std::atomic<int> volume{0};  // 0 to SDL_MIX_MAXVOLUME
    std::atomic<bool> lastAudioDecodeFailed{false};
    double audioCallbackTime = 0;

    // Video output.
    double frameTimer = 0;
    // After a seek (the start position's too) the pictures of the packet queue's serial `showFromSerial` are
    // shown only from the time sought (µs from the start; AV_NOPTS_VALUE: all of them): a container may go
    // back to the start of what holds the target (an HLS segment) and deliver everything from there, which
    // is decoded, as the pictures after it need, but not shown. Set by the read thread, ended by the video
    // thread at the first picture it reaches.
    std::mutex showFromMutex;
    int64_t showFromUs = AV_NOPTS_VALUE;
    int showFromSerial = -1;
    std::atomic<PBShowMode> showMode{PBShowMode::None};
    SwsContext* scaler = nullptr;

    // Events for the event-loop thread (pause toggles and seeks), and whether it runs.
    std::mutex eventMutex;
    std::condition_variable eventCondition;
    std::deque<int> events;
    bool eventLoopRunning = false;
    // Why the read thread ended: an address that could not be opened or read.
    bool readFailed = false;

    // The handler of the process (read by the player's threads).
    std::atomic<QZPlayViewHandler*>* handler = nullptr;
};

double masterClock(PBPlayerState* state);
int openStreamComponent(PBPlayerState* state, int streamIndex);
void closeStreamComponent(PBPlayerState* state, int streamIndex);
void togglePause(PBPlayerState* state);
// One display pass of the event-loop thread; lowers `remaining` to the time until the next picture is due.
void displayPass(PBPlayerState* state, double* remaining);

}  // namespace pbase
