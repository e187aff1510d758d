/*
 * Queues one camera's encoded frames and decodes them on a separate thread at the pace of their
 * millisecond stamps. processVideoFrame checks each frame on the caller's thread and appends it to
 * the queue; decodeVideo, run once per thread pass, takes the front frame when the pacer finds it
 * due and hands the picture to the handler. m_stateLock covers starting, stopping and the
 * admission checks, m_queueLock the queue. Admission needs an I-frame first and unbroken sequence
 * numbers after it, since P-frames build on earlier frames. Frames are refused before start, and
 * stop discards those still queued.
 */
#include "media/VideoProcessor.h"

#include <algorithm>

#include "media/FFVideoDecoder.h"

namespace pbase {

namespace {

constexpr int kLogVideo = 16;
// The sleep after a pass while nothing paces the thread, and the longest one.
constexpr int kMaxSleepMs = 45;
// The sleep after a frame that was decoded late.
constexpr int kCatchUpSleepMs = 10;
// Stamp distances count up to this much.
constexpr int kMaxTimestampDiffMs = 70;
// A frame taken later than its stamp made it due keeps its due tick for the next frame's pacing, back to
// this much before the tick it was taken.
constexpr uint32_t kMaxCatchUpMs = 2000;
// A frame more than this early waits.
constexpr int kEarlyToleranceMs = 20;
// A queue this long is trimmed: at least kMinTrimmed frames go, then up to the next I-frame.
constexpr size_t kQueueTrimLength = 60;
constexpr int kMinTrimmed = 20;

}  // namespace

PBVideoPacing paceVideoFrame(uint32_t frameTimestampMs, uint32_t lastTimestampMs, uint32_t now, uint32_t lastDecodeTick,
                             int sleepTime) {
    PBVideoPacing pacing;
    pacing.sleepTime = sleepTime;
    // A last decode tick of 0 means nothing has been decoded since the reset, so there is nothing
    // to pace against and the sleep time stays as it was.
    if (lastDecodeTick == 0) {
        return pacing;
    }
    // The millisecond field wraps at each whole second.
    const int64_t stamp = frameTimestampMs < lastTimestampMs ? int64_t{frameTimestampMs} + 1000 : frameTimestampMs;
    // A stamp of 20 after 980 gives 1020 - 980 = 40. A stamp of 400 after 100 gives 300, which
    // counts as 70, so a jump in the stamps makes the frame due at most 70 ms after the previous
    // one.
    pacing.timestampDiff = static_cast<int>(std::min<int64_t>(stamp - lastTimestampMs, kMaxTimestampDiffMs));
    pacing.timeDiff = static_cast<int>(static_cast<uint32_t>(now - lastDecodeTick));
    // Positive when the frame is early, negative when it is late: stamps 40 ms apart with 55 ms
    // elapsed give -15, and the frame is decoded now with the short sleep after it.
    const int64_t ttDiff = int64_t{pacing.timestampDiff} - pacing.timeDiff;
    if (ttDiff < 0) {
        pacing.sleepTime = kCatchUpSleepMs;
        pacing.ttDiff = static_cast<int>(std::max<int64_t>(ttDiff, -2000));
    } else if (ttDiff > kEarlyToleranceMs) {
        pacing.decodeNow = false;
        pacing.ttDiff = static_cast<int>(ttDiff);
        // Sleeping half the lead lets the frame be judged again before it is due. With stamps 40
        // ms apart and 10 ms elapsed it is 30 early and sleeps 15; at 25 ms elapsed it is 15
        // early, within the tolerance, and is decoded.
        pacing.sleepTime = std::min(pacing.ttDiff / 2, kMaxSleepMs);
    } else {
        pacing.ttDiff = static_cast<int>(ttDiff);
        pacing.sleepTime = std::min(pacing.timestampDiff, kMaxSleepMs);
    }
    return pacing;
}

// Judges the frame against the last one decoded and keeps the sleep time and due tick for the
// calls that follow. A frame that has to wait goes through here again on a later pass; its due
// tick comes out the same, because only decoded() moves the reference.
PBVideoPacing PBVideoPacer::pace(uint32_t frameTimestampMs, uint32_t now) {
    const PBVideoPacing pacing =
        paceVideoFrame(frameTimestampMs, m_lastTimestampMs, now, m_lastDecodeTick, m_sleepTime);
    m_sleepTime = pacing.sleepTime;
    m_dueTick = m_lastDecodeTick == 0 ? 0 : m_lastDecodeTick + static_cast<uint32_t>(pacing.timestampDiff);
    return pacing;
}

void PBVideoPacer::decoded(uint32_t frameTimestampMs, uint32_t takenAt) {
    m_lastTimestampMs = frameTimestampMs;
    // The signed view of the unsigned difference keeps the sign right when the tick counter wraps
    // between the two ticks.
    const auto late = static_cast<int32_t>(takenAt - m_dueTick);
    if (m_dueTick == 0 || late <= 0) {
        m_lastDecodeTick = takenAt;
    } else {
        // Going back to the due tick keeps lateness from adding up. A frame due at 1040 but taken
        // at 1055 is recorded as 1040, so one stamped 40 ms later is due at 1080 rather than 1095.
        // If it was 3000 ms late, the reference is 2000 ms before the tick it was taken.
        m_lastDecodeTick = takenAt - std::min(static_cast<uint32_t>(late), kMaxCatchUpMs);
    }
}

int PBVideoPacer::remainingSleep(uint32_t passStart, uint32_t now) const {
    // The time the pass itself took counts towards the sleep: 40 ms with 12 already spent leaves
    // 28, and a pass longer than the sleep leaves 0.
    const auto elapsed = static_cast<int64_t>(static_cast<uint32_t>(now - passStart));
    return static_cast<int>(std::max<int64_t>(int64_t{m_sleepTime} - elapsed, 0));
}

int PBVideoPacer::waitAfterPass(uint32_t passStart, uint32_t now, bool queueEmpty) const {
    // Nothing can be decoded before the next frame comes, and its arrival into the empty queue wakes the
    // thread: a shorter sleep (10 ms after a late frame) would only add passes that find the queue empty.
    return queueEmpty ? kMaxSleepMs : remainingSleep(passStart, now);
}

void PBVideoPacer::reset() {
    m_lastTimestampMs = 0;
    m_lastDecodeTick = 0;
    m_dueTick = 0;
    m_sleepTime = kMaxSleepMs;
}

VideoProcessor::VideoProcessor(const std::string& cameraID, VideoProcessorHandler* handler)
    : m_handler(handler), m_curCameraID(cameraID), m_frameQueued(createEventTimer()) {}

VideoProcessor::~VideoProcessor() {
    stop();
}

int VideoProcessor::start() {
    PB_LOG(1, kLogVideo, "VideoProcessor::start(curCameraID:%s)...", m_curCameraID.c_str());
    PBLockGuard state(m_stateLock);
    if (m_curCameraID.empty()) {
        return -1;
    }
    // Set under the same lock that processVideoFrame takes for its check, so frames are admitted
    // from here on. The decoder is made before the thread starts, as decodeVideo uses it without a
    // lock; the thread object is kept across a stop and started again.
    m_running = true;
    if (!m_decoder) {
        m_decoder = std::make_unique<FFVideoDecoder>();
    }
    if (!m_decodeThread) {
        m_decodeThread.reset(createThread(&VideoProcessor::decodeThreadBody, this, "VIDEO_DECODE"));
    }
    if (m_decodeThread && !m_decodeThread->isRunning()) {
        PB_LOG(1, kLogVideo, "VideoProcessor::startDecodeThread...");
        m_decodeThread->start(false);
        PB_LOG(1, kLogVideo, "VideoProcessor::startDecodeThread end");
    }
    PB_LOG(1, kLogVideo, "VideoProcessor::start end");
    return 0;
}

void VideoProcessor::stop() {
    PB_LOG(1, kLogVideo, "VideoProcessor::stop(curCameraID:%s)...", m_curCameraID.c_str());
    PBLockGuard state(m_stateLock);
    m_running = false;
    if (m_decodeThread) {
        PB_LOG(1, kLogVideo, "VideoProcessor::stopDecodeThread...");
        // The thread is stopped before the rest is torn down, because decodeVideo uses the decoder
        // and the pacer without m_stateLock. That lock is held meanwhile, so a handler called from
        // the decode thread must not call into anything that takes it.
        m_decodeThread->stop(-1);
        PB_LOG(1, kLogVideo, "VideoProcessor::stopDecodeThread end");
    }
    m_decoder.reset();
    {
        PBLockGuard queue(m_queueLock);
        for (PBMediaFrame* frame : m_videoFrameQueue) {
            delete frame;
        }
        m_videoFrameQueue.clear();
    }
    m_lastFrameNumber = 0;
    m_pacer.reset();
    m_ready = false;
    PB_LOG(1, kLogVideo, "VideoProcessor::stop end...");
}

void VideoProcessor::setRecordTap(PBLocalRecorder* recorder) {
    m_recordTap = recorder;
}

int VideoProcessor::processVideoFrame(PBMediaFrame* frame) {
    if (!frame) {
        return -1;
    }
    PB_LOG(1, kLogVideo,
           "processVideoFrame ==> videoFrame->cameraID:%s,cameraID:%s,isIFrame:%d,seqNumber:%u,timestamp:%u,"
           "timestamp_ms:%u,sessionCount:%d",
           frame->cameraID.c_str(), m_curCameraID.c_str(), frame->isIFrame, frame->seqNumber, frame->timestamp,
           frame->timestamp_ms, frame->sessionCount);
    m_stateLock.lock();
    if (!m_running || frame->cameraID != m_curCameraID) {
        PB_LOG(2, kLogVideo, "processVideoFrame ==> seqNumber:%u,videoFrame->cameraID(%s) != curCameraID(%s)",
               frame->seqNumber, frame->cameraID.c_str(), m_curCameraID.c_str());
        m_stateLock.unlock();
        delete frame;
        return -1;
    }
    // The recorder sees the frame ahead of the I-frame and sequence checks, so it also gets frames
    // the decoder never will. The frame stays owned here and is queued or deleted below.
    if (PBLocalRecorder* recorder = m_recordTap) {
        recorder->pushVideoFrame(m_curCameraID, frame);
    }
    if (frame->isIFrame) {
        m_ready = true;
    }
    if (!m_ready) {
        PB_LOG(2, kLogVideo, "processVideoFrame ==> videoFrame->cameraID:%s,cameraID:%s,seqNumber:%u,isReady = false",
               frame->cameraID.c_str(), m_curCameraID.c_str(), frame->seqNumber);
        m_stateLock.unlock();
        delete frame;
        return -1;
    }
    // The difference is taken in 16 bits, so 0 after 65535 counts as 1. A repeat gives 0 and a
    // frame arriving behind its successor a negative number; an I-frame is accepted whatever the
    // difference, as it needs no earlier frame.
    const int diff = static_cast<int16_t>(static_cast<uint16_t>(frame->seqNumber - m_lastFrameNumber));
    PB_LOG(1, kLogVideo, "processVideoFrame ==> FrameNumber:%d,frameNumberDiff:%d", frame->seqNumber, diff);
    if (!frame->isIFrame && diff != 1) {
        // A gap or a repeat: the last number stays, so every P-frame is refused until the next I-frame.
        PB_LOG(2, kLogVideo,
               "processVideoFrame ==> videoFrame->cameraID:%s,cameraID:%s,seqNumber:%u,seqNumberDiff = %d",
               frame->cameraID.c_str(), m_curCameraID.c_str(), frame->seqNumber, diff);
        m_stateLock.unlock();
        delete frame;
        return -1;
    }
    m_lastFrameNumber = frame->seqNumber;
    m_stateLock.unlock();
    bool wasEmpty = false;
    {
        PBLockGuard queue(m_queueLock);
        wasEmpty = m_videoFrameQueue.empty();
        m_videoFrameQueue.push_back(frame);
    }
    // While frames are already waiting, the thread sleeps by the pacer's time and a new arrival
    // must not cut that short, so the event is set just for the first frame into an empty queue.
    if (wasEmpty && m_frameQueued) {
        m_frameQueued->set();
    }
    PB_LOG(1, kLogVideo, "processVideoFrame end==>");
    return 0;
}

bool VideoProcessor::decodeThreadBody(void* userData, intptr_t) {
    static_cast<VideoProcessor*>(userData)->decodeThreadProcessor();
    return true;
}

void VideoProcessor::decodeThreadProcessor() {
    PB_LOG(1, kLogVideo, "decodeThreadProcessor...");
    const uint32_t passStart = tickCountMs();
    const bool queueEmpty = decodeVideo();
    const uint32_t before = tickCountMs();
    // Without an event an arriving frame could not end the wait, so an empty queue then gets the
    // pacer's remaining sleep instead of the longest one.
    const int sleepTime = m_pacer.waitAfterPass(passStart, before, queueEmpty && m_frameQueued);
    if (sleepTime > 0) {
        if (m_frameQueued) {
            m_frameQueued->wait(sleepTime);
        } else {
            sleepMs(sleepTime);
        }
    }
    PB_LOG(2, kLogVideo, "decodeThreadProcessor sleepTime:%d,timeDiff:%d", sleepTime,
           static_cast<int>(tickCountMs() - before));
    PB_LOG(1, kLogVideo, "decodeThreadProcessor end");
}

// Returns whether the queue was left empty, which decides how long the pass waits afterwards;
// false also covers a front frame that is not due yet and stays queued.
bool VideoProcessor::decodeVideo() {
    m_queueLock.lock();
    PB_LOG(1, kLogVideo, "videoFrameQueue.size()=%d", static_cast<int>(m_videoFrameQueue.size()));
    if (m_videoFrameQueue.size() >= kQueueTrimLength) {
        // Too far behind: drop the oldest frames and go on from a later I-frame, or wait for the next one.
        PB_LOG(2, kLogVideo, "videoFrameQueue.size()=%d", static_cast<int>(m_videoFrameQueue.size()));
        m_ready = false;
        int dropped = 0;
        while (!m_videoFrameQueue.empty()) {
            PBMediaFrame* front = m_videoFrameQueue.front();
            // With 60 frames queued and I-frames at positions 0, 15 and 30, the first 30 go and
            // decoding resumes at position 30. Without an I-frame from position 20 on the whole
            // queue goes, and m_ready stays false so that P-frames are refused until an I-frame
            // arrives.
            if (dropped >= kMinTrimmed && front->isIFrame) {
                m_ready = true;
                break;
            }
            m_videoFrameQueue.pop_front();
            delete front;
            ++dropped;
        }
    }
    if (m_videoFrameQueue.empty()) {
        m_queueLock.unlock();
        return true;
    }
    PBMediaFrame* frame = m_videoFrameQueue.front();
    const uint32_t now = tickCountMs();
    const PBVideoPacing pacing = m_pacer.pace(frame->timestamp_ms, now);
    if (!pacing.decodeNow) {
        m_queueLock.unlock();
        return false;
    }
    m_videoFrameQueue.pop_front();
    // A frame queued from here on finds the queue empty and wakes the thread.
    const bool queueEmpty = m_videoFrameQueue.empty();
    m_queueLock.unlock();

    if (frame->cameraID == m_curCameraID && m_decoder && m_decoder->processVideoFrame(frame) == 0) {
        // The tick from before decoding is passed, so decoding time does not push back the next
        // frame. After a failed decode the pacer keeps its old reference and the handler hears
        // nothing.
        m_pacer.decoded(frame->timestamp_ms, now);
        PB_LOG(2, kLogVideo,
               "decodeVideo ==> seqNumber:%d,timestamp_ms:%u,timestampDiff:%d,timeDiff:%d,ttDiff:%d,sleepTime:%d",
               frame->seqNumber, frame->timestamp_ms, pacing.timestampDiff, pacing.timeDiff, pacing.ttDiff,
               pacing.sleepTime);
        if (m_handler) {
            m_handler->onVideoFrameDecoded(frame);
        }
    }
    // The frame ends here whether or not it was decoded, so a handler may use the pointer just
    // during its callback.
    delete frame;
    return queueEmpty;
}

}  // namespace pbase
