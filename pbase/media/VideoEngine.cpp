/*
 * Routes encoded video frames to one processor per camera and passes the decoded pictures on to a
 * single handler. Frames come in through processVideoFrame, which finds the processor by camera
 * id; pictures come back through onVideoFrameDecoded. The map lock covers just the lookup and the
 * creation of a processor, so starting, stopping and feeding one run without it. A camera has to
 * be started before its frames are accepted.
 */
#include "media/VideoEngine.h"

#include "media/MediaLibrary.h"

namespace pbase {

namespace {
constexpr int kLogVideo = 16;
}

VideoEngine* VideoEngine::getInstance(VideoEngineHandler* handler) {
    static VideoEngine* engine = new VideoEngine;
    if (handler) {
        VideoEngineHandler* none = nullptr;
        // The exchange succeeds only while the handler is still null, so of two callers racing
        // here one wins and later handlers are ignored.
        engine->m_handler.compare_exchange_strong(none, handler);
    }
    return engine;
}

VideoProcessor* VideoEngine::findProcessor(const std::string& cameraID) {
    // The lock ends with this call, yet the pointer stays usable because no entry is ever erased.
    PBLockGuard guard(m_lock);
    const auto it = m_processors.find(cameraID);
    return it == m_processors.end() ? nullptr : it->second;
}

bool VideoEngine::canDecode() {
    return loadMediaLibrary();
}

int VideoEngine::start(const std::string& cameraID) {
    PB_LOG(1, kLogVideo, "VideoEngine::start(cameraID:%s)...", cameraID.c_str());
    if (cameraID.empty()) {
        return -1;
    }
    VideoProcessor* processor = nullptr;
    {
        PBLockGuard guard(m_lock);
        // The reference makes lookup and insertion one step under the lock, so two simultaneous
        // starts of a camera cannot make two processors.
        VideoProcessor*& entry = m_processors[cameraID];
        if (!entry) {
            entry = new VideoProcessor(cameraID, this);
        }
        processor = entry;
    }
    processor->start();
    PB_LOG(1, kLogVideo, "VideoEngine::start end");
    return 0;
}

void VideoEngine::stop(const std::string& cameraID) {
    PB_LOG(1, kLogVideo, "VideoEngine::stop(cameraID:%s)...", cameraID.c_str());
    if (cameraID.empty()) {
        return;
    }
    if (VideoProcessor* processor = findProcessor(cameraID)) {
        processor->stop();
    }
    PB_LOG(1, kLogVideo, "VideoEngine::stop end...");
}

int VideoEngine::processVideoFrame(PBMediaFrame* frame) {
    if (!frame) {
        return -1;
    }
    PB_LOG(1, kLogVideo,
           "processVideoFrame ==> videoFrame->cameraID:%s,isIFrame:%d,seqNumber:%u,timestamp:%u,timestamp_ms:%u,"
           "sessionCount:%d",
           frame->cameraID.c_str(), frame->isIFrame, frame->seqNumber, frame->timestamp, frame->timestamp_ms,
           frame->sessionCount);
    // The frame may already be deleted when the processor returns, so nothing below reads it. The
    // processor's result is not passed on: 0 means the frame was consumed, not that it will be
    // decoded.
    if (VideoProcessor* processor = findProcessor(frame->cameraID)) {
        processor->processVideoFrame(frame);
    } else {
        delete frame;
    }
    PB_LOG(1, kLogVideo, "processVideoFrame end==>");
    return 0;
}

void VideoEngine::setLocalRecord(const std::string& cameraID, bool on) {
    if (VideoProcessor* processor = findProcessor(cameraID)) {
        // The recorder is read at this moment: one set later reaches the processor with the next
        // call that turns recording on.
        processor->setRecordTap(on ? m_recorder.load() : nullptr);
    }
}

void VideoEngine::setLocalRecorder(PBLocalRecorder* recorder) {
    m_recorder = recorder;
}

void VideoEngine::onVideoFrameDecoded(PBMediaFrame* frame) {
    if (VideoEngineHandler* handler = m_handler) {
        handler->onVideoFrameReadyForRender(frame);
    }
}

}  // namespace pbase
