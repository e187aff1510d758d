#pragma once
// The video pipeline of one camera: it takes the camera's received frames, keeps only complete groups of
// pictures (from an I-frame on, without gaps), queues them, and runs the camera's "VIDEO_DECODE" thread,
// which decodes one frame per pass and sleeps between passes so that pictures come out at the pace of the
// frames' millisecond stamps. The sleep is counted from the start of the pass (the decoding is part of
// it), and a frame queued while the queue is empty ends it at once: a frame that arrives in time is
// decoded on arrival rather than at the next pass, and the pacing rule alone decides whether it waits.

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "PBFrame.h"
#include "PBMediaPipelines.h"
#include "PBRuntime.h"

namespace pbase {

class VideoDecoder;

class VideoProcessorHandler {
public:
    // A decoded picture, on the decode thread; the callee does not keep the frame.
    virtual void onVideoFrameDecoded(PBMediaFrame* frame) = 0;

protected:
    ~VideoProcessorHandler() = default;
};

// What one pass of the decode thread does with the frame at the front of the queue.
struct PBVideoPacing {
    bool decodeNow = true;
    int sleepTime = 0;      // the sleep after this pass, in milliseconds
    int timestampDiff = 0;  // the frame's stamp distance to the last decoded frame, at most 70 ms
    int timeDiff = 0;       // the real time since the last decode
    int ttDiff = 0;         // how early the frame is (negative: behind), held at -2000 at the lowest
};

// Paces a frame stamped frameTimestampMs (the millisecond field, 0-999) after a frame stamped
// lastTimestampMs whose decoding began at tick lastDecodeTick (0: nothing decoded yet), at tick `now`, while
// the thread sleeps sleepTime after each pass:
// - nothing decoded yet: decode at once, sleep unchanged;
// - behind (the time passed exceeds the stamp distance): decode at once and come back in 10 ms;
// - more than 20 ms early: keep the frame and come back after half the distance, at most 45 ms;
// - early by 0 to 20 ms: decode at once and sleep the stamp distance, at most 45 ms.
PBVideoPacing paceVideoFrame(uint32_t frameTimestampMs, uint32_t lastTimestampMs, uint32_t now, uint32_t lastDecodeTick,
                             int sleepTime);

// The pacing state of a decode thread: the stamp of the last decoded frame, the tick at which it was due
// (when its decoding began, or the earlier tick its stamp gave it when it was taken late), and the sleep
// after each pass. Keeping a late frame's due tick keeps the frames after it behind as well, so the thread
// catches up (10 ms passes) with the stream after a slow decode instead of pacing the backlog at the stamps'
// rate, which would keep its delay for the rest of the stream (as after a decoder's slow first pictures).
class PBVideoPacer {
public:
    // A pass finds a frame stamped frameTimestampMs at the front of the queue at tick `now`.
    PBVideoPacing pace(uint32_t frameTimestampMs, uint32_t now);
    // The frame that a pass took at tick takenAt was decoded: the next frame is paced from there, so the
    // time spent decoding is part of the distance to the next frame rather than added to it; from the tick
    // at which the frame was due when it was taken late (at most 2 s before takenAt).
    void decoded(uint32_t frameTimestampMs, uint32_t takenAt);
    int sleepTime() const { return m_sleepTime; }
    // What is left of the sleep after a pass that began at tick passStart, at tick `now`: the sleep is
    // counted from the pass's start, so the time spent decoding is not added to the distance between passes.
    int remainingSleep(uint32_t passStart, uint32_t now) const;
    // The wait after a pass that began at tick passStart, at tick `now`, which a frame queued into the empty
    // queue ends: the rest of the sleep while frames are queued; the longest sleep when the pass left the
    // queue empty, since nothing can be decoded before that frame comes (one wake-up a frame).
    int waitAfterPass(uint32_t passStart, uint32_t now, bool queueEmpty) const;
    // Nothing decoded yet; sleep 45 ms after each pass.
    void reset();

private:
    uint32_t m_lastTimestampMs = 0;
    uint32_t m_lastDecodeTick = 0;
    // The tick at which the frame the last pace() saw was due; 0 when nothing was decoded before it.
    uint32_t m_dueTick = 0;
    int m_sleepTime = 45;
};

class VideoProcessor : public PBObject {
public:
    VideoProcessor(const std::string& cameraID, VideoProcessorHandler* handler);
    // Stops the decode thread and frees what is queued.
    ~VideoProcessor() override;
    VideoProcessor(const VideoProcessor&) = delete;
    VideoProcessor& operator=(const VideoProcessor&) = delete;

    // Makes the decoder and starts the decode thread: 0, or -1 without a camera id.
    int start();
    // Stops the decode thread (waiting for it, also while it delivers a picture), deletes the decoder and
    // every queued frame, and starts over: frames are refused until the next I-frame.
    void stop();
    // Takes a received frame (owned from here on): 0 when it was queued, -1 when it was refused and
    // deleted (stopped, another camera, before the first I-frame, a gap or a repeat in the numbers).
    int processVideoFrame(PBMediaFrame* frame);
    // While a recorder is set, every frame for this camera is handed to it before it is filtered.
    void setRecordTap(PBLocalRecorder* recorder);

    const std::string& cameraID() const { return m_curCameraID; }

private:
    static bool decodeThreadBody(void* userData, intptr_t param);
    // One pass of the decode thread: decodeVideo, then the rest of the sleep it chose, which a frame
    // queued into the empty queue ends; with the queue left empty, the wait for that frame.
    void decodeThreadProcessor();
    // Decodes and delivers at most one frame; true when it left the queue empty.
    bool decodeVideo();

    VideoProcessorHandler* const m_handler;
    const std::string m_curCameraID;
    std::unique_ptr<VideoDecoder> m_decoder;
    uint16_t m_lastFrameNumber = 0;
    bool m_running = false;
    // Set by an accepted I-frame; cleared by a trim of the queue on the decode thread.
    std::atomic<bool> m_ready{false};
    std::deque<PBMediaFrame*> m_videoFrameQueue;
    std::unique_ptr<PBThreadWrapper> m_decodeThread;
    // Set when a frame is queued into the empty queue: wakes the decode thread from its sleep.
    std::unique_ptr<PBEventTimerWrapper> m_frameQueued;
    // On the decode thread (reset by stop once the thread has ended).
    PBVideoPacer m_pacer;
    PBLock m_queueLock;
    PBLock m_stateLock;  // taken before the queue lock, never by the decode thread
    std::atomic<PBLocalRecorder*> m_recordTap{nullptr};
};

}  // namespace pbase
