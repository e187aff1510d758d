#pragma once
// The process-wide video pipeline: one VideoProcessor per camera, made by the camera's first start and
// kept for the rest of the process. The engine object hands it every received video frame and hears of
// each decoded picture through its VideoEngineHandler, on the camera's "VIDEO_DECODE" thread.

#include <atomic>
#include <map>
#include <string>

#include "PBMediaPipelines.h"
#include "PBRuntime.h"
#include "media/VideoProcessor.h"

namespace pbase {

class VideoEngine : public PBObject, public VideoProcessorHandler, public PBVideoPipeline {
public:
    // The one video engine, made on the first call and never destroyed; the first non-null handler given
    // becomes its handler.
    static VideoEngine* getInstance(VideoEngineHandler* handler);

    // Whether the media libraries load (the decoders' own).
    bool canDecode() override;
    // Starts the camera's processor, making it on the first start: 0, or -1 for an empty id.
    int start(const std::string& cameraID) override;
    void stop(const std::string& cameraID) override;
    // Hands the frame (ownership included) to its camera's processor: 0, or -1 for no frame. A frame of a
    // camera that was never started is deleted.
    int processVideoFrame(PBMediaFrame* frame) override;
    void setLocalRecord(const std::string& cameraID, bool on) override;
    void setLocalRecorder(PBLocalRecorder* recorder) override;

    void onVideoFrameDecoded(PBMediaFrame* frame) override;

private:
    VideoEngine() = default;
    ~VideoEngine() override = default;
    VideoProcessor* findProcessor(const std::string& cameraID);

    std::atomic<VideoEngineHandler*> m_handler{nullptr};
    std::atomic<PBLocalRecorder*> m_recorder{nullptr};
    PBLock m_lock;  // guards the map; processors are never removed
    std::map<std::string, VideoProcessor*> m_processors;
};

}  // namespace pbase
