#pragma once
// Local recording of a camera's live stream into an MP4 file (the container follows the file name).
//
// One PBMediaLocalRecord per recording camera queues copies of the camera's received, still encoded video
// and audio frames and writes them on its own thread, "thread_MediaLocalRecord". Video is copied into the
// file as the camera sent it; only while the camera's picture size or codec differs from the recording's
// are frames decoded, scaled to the recording's size and encoded again. Audio (AAC from the camera) is
// decoded, resampled to 16000 Hz mono and encoded again as AAC.
//
// PBMediaLocalRecordManager is the process-wide registry from camera id to recorder; the engine object
// installs it as its PBLocalRecorder, the video pipeline and the voice engine push frames to it.

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "PBMediaPipelines.h"
#include "PBRuntime.h"

struct AVBufferRef;

namespace pbase {

class PBaseLocalRecodeHandler;

class PBMediaLocalRecord : public PBObject {
public:
    // A received frame waiting to be written: its payload (padded as FFmpeg reads it) and what the
    // recording needs of its frame information. Times are the camera's, in milliseconds.
    struct QueuedFrame {
        QueuedFrame() = default;
        QueuedFrame(const QueuedFrame&) = delete;
        QueuedFrame& operator=(const QueuedFrame&) = delete;
        ~QueuedFrame();
        AVBufferRef* payload = nullptr;
        int size = 0;
        int64_t timeMs = 0;
        int width = 0;
        int height = 0;
        uint16_t codec = 0;
        bool key = false;
    };

    PBMediaLocalRecord(const std::string& cameraID, const char* path, PBaseLocalRecodeHandler* handler);
    ~PBMediaLocalRecord() override;
    PBMediaLocalRecord(const PBMediaLocalRecord&) = delete;
    PBMediaLocalRecord& operator=(const PBMediaLocalRecord&) = delete;

    // Starts the recording thread; true.
    bool startRecord();
    // Ends the recording and waits for the thread; whether the file is complete: opened, every write and
    // the trailer succeeded and the file was closed without an error.
    bool stopRecord();
    // Queue a copy of the frame (the caller keeps its frame); nothing after an error.
    void pushVideoFrame(const PBMediaFrame* frame);
    void pushAudioFrame(const PBAudioFrame* frame);

    // Frames queued and not yet taken by the recording thread.
    size_t queuedFrames();

    void addRef();
    // Deletes the object when the count falls below 1.
    void release();

private:
    friend class PBLocalRecordSession;
    static bool threadBody(void* userData, intptr_t param);
    void recordLoop();

    std::atomic<int> m_refCount{1};
    const std::string m_cameraID;
    PBThreadWrapper* m_thread = nullptr;
    const std::string m_path;
    std::atomic<bool> m_stop{true};
    PBLock m_videoLock;
    std::deque<QueuedFrame*> m_videoQueue;
    PBLock m_audioLock;
    std::deque<QueuedFrame*> m_audioQueue;
    std::atomic<bool> m_opened{false};
    std::atomic<bool> m_error{false};
    std::atomic<bool> m_completed{false};
    PBaseLocalRecodeHandler* const m_handler;
};

class PBMediaLocalRecordManager : public PBLocalRecorder {
public:
    // The one registry, made on first use and never destroyed.
    static PBMediaLocalRecordManager* getInstance();

    // Ends a recording the camera already has, then starts a new one: true.
    bool startRecord(const std::string& cameraID, const char* path, PBaseLocalRecodeHandler* handler) override;
    // Ends the camera's recording: whether its file is complete; false when the camera does not record.
    bool stopRecord(const std::string& cameraID) override;
    void pushVideoFrame(const std::string& cameraID, const PBMediaFrame* frame) override;
    void pushAudioFrame(const std::string& cameraID, const PBAudioFrame* frame) override;

private:
    PBMediaLocalRecordManager() = default;
    ~PBMediaLocalRecordManager() = default;
    // The camera's recorder with a reference taken, or null.
    PBMediaLocalRecord* acquire(const std::string& cameraID);

    PBLock m_lock;
    std::map<std::string, PBMediaLocalRecord*> m_records;
};

}  // namespace pbase
