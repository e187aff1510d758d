#pragma once
// Where the engine object meets its media parts: the callbacks through which the video and voice engines
// report to it, and what the engine object asks of the video pipeline, the voice engine and the local
// recorder registry.
//
// The media parts implement PBVideoPipeline (pbase::VideoEngine), PBVoicePipeline (pbase::VoiceEngine) and
// PBLocalRecorder (pbase::PBMediaLocalRecordManager) and are installed into the engine object with
// PBaseImpl::setMediaPipelines, which hands the recorder to both engines. Until a part is installed, what
// would go to it is dropped (frames are deleted, listening yields no sound, a recording does not start).

#include <string>

#include "PBFrame.h"

namespace pbase {

class PBaseLocalRecodeHandler;
class PBLocalRecorder;

class VideoEngineHandler {
public:
    // A decoded picture, on the camera's decode thread; the callee does not keep the frame.
    virtual void onVideoFrameReadyForRender(PBMediaFrame* frame) = 0;
    virtual ~VideoEngineHandler() = default;
};

class VoiceEngineHandler {
public:
    virtual void onVoiceEngineEvent(int event) = 0;
    // One encoded block of talk audio (talkCodec true for AAC, false for G.726); not kept by the callee.
    virtual void onEncodedTalkAudio(PBAudioFrame* encoded, bool talkCodec) = 0;
    virtual ~VoiceEngineHandler() = default;
};

class PBVideoPipeline {
public:
    // Whether pictures can be decoded on this computer: false when the media libraries cannot be loaded (the
    // first call loads them, on the caller's thread).
    virtual bool canDecode() = 0;
    virtual int start(const std::string& cameraID) = 0;
    virtual void stop(const std::string& cameraID) = 0;
    // The frame is the pipeline's from here on.
    virtual int processVideoFrame(PBMediaFrame* frame) = 0;
    // While on, every frame the camera's pipeline takes in is also handed to the local recorder.
    virtual void setLocalRecord(const std::string& cameraID, bool on) = 0;
    // The recorder that receives those frames (null: none).
    virtual void setLocalRecorder(PBLocalRecorder* recorder) = 0;

protected:
    ~PBVideoPipeline() = default;
};

class PBVoicePipeline {
public:
    virtual int startListen(const std::string& cameraID) = 0;
    // Ends listening when the camera is the one listened to.
    virtual void stopListen(const std::string& cameraID) = 0;
    // The frame is the voice engine's from here on.
    virtual int processAudioFrame(PBAudioFrame* frame) = 0;
    // The caller deletes the frame.
    virtual PBAudioFrame* getAudioFrame(const std::string& cameraID) = 0;
    virtual int readAudio(const std::string& cameraID, char* buffer, int* length) = 0;
    // While on, every received (still encoded) audio frame is also handed to the local recorder.
    virtual void setLocalRecord(const std::string& cameraID, bool on) = 0;
    // The recorder that receives those frames (null: none).
    virtual void setLocalRecorder(PBLocalRecorder* recorder) = 0;
    // Ends a talk that still runs, then encodes with AAC (talkCodec true) or G.726.
    virtual void startTalk(bool talkCodec) = 0;
    virtual void stopTalk() = 0;
    virtual void pushTalkAudio(const char* data, int length) = 0;

protected:
    ~PBVoicePipeline() = default;
};

class PBLocalRecorder {
public:
    virtual bool startRecord(const std::string& cameraID, const char* path, PBaseLocalRecodeHandler* handler) = 0;
    // Whether the file is complete (opened, every write, the trailer and the close succeeded).
    virtual bool stopRecord(const std::string& cameraID) = 0;
    // A received (still encoded) video frame of a recorded camera; the recorder copies what it keeps and
    // ignores a camera it does not record. The caller keeps the frame.
    virtual void pushVideoFrame(const std::string& cameraID, const PBMediaFrame* frame) = 0;
    // A received (still encoded, AAC) audio block of a recorded camera, from the voice engine while its
    // camera records; the same rules as for video.
    virtual void pushAudioFrame(const std::string& cameraID, const PBAudioFrame* frame) = 0;

protected:
    ~PBLocalRecorder() = default;
};

}  // namespace pbase
