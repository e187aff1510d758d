#pragma once
// The process-wide voice engine: sound in both directions for the one camera being listened to.
// Listening: the transports hand it the camera's AAC frames, which it decodes to PCM and queues until the
// application's play thread fetches them. Talking: the application pushes microphone PCM blocks, which
// its "VOICE_ENCODE" thread encodes as AAC or G.726 and hands to the engine object for sending.

#include <atomic>
#include <deque>
#include <string>

#include "PBMediaPipelines.h"
#include "PBRuntime.h"
#include "media/AudioCodec.h"

namespace pbase {

class VoiceEngine : public PBObject, public PBVoicePipeline {
public:
    // Bytes of PCM one received frame may decode to, and of encoded talk audio one block may give.
    static constexpr int kDecodeBufferSize = 10000;
    static constexpr int kEncodeBufferSize = 2048;

    // The one voice engine, made on the first call and never destroyed; the first non-null handler given
    // becomes its handler.
    static VoiceEngine* getInstance(VoiceEngineHandler* handler);

    // Listening. startListen switches to the camera (dropping what was queued for another) and answers 0.
    int startListen(const std::string& cameraID) override;
    void stopListen(const std::string& cameraID) override;
    // One received encoded frame, owned from here on: 0 when it was decoded and queued, -1 when dropped.
    int processAudioFrame(PBAudioFrame* frame) override;
    // The oldest decoded frame when it is the camera's (the caller deletes it), else null; a front frame
    // of another camera is dropped.
    PBAudioFrame* getAudioFrame(const std::string& cameraID) override;
    // Fills the buffer with the camera's decoded PCM, waiting for more while the camera is listened to;
    // *length and the result are the bytes copied.
    int readAudio(const std::string& cameraID, char* buffer, int* length) override;
    // While on, every received frame also goes (still encoded) to the local recorder.
    void setLocalRecord(const std::string& cameraID, bool on) override;
    void setLocalRecorder(PBLocalRecorder* recorder) override;

    // Talking. startTalk ends a talk that still runs, then encodes with AAC (talkCodec true) or G.726.
    void startTalk(bool talkCodec) override;
    void stopTalk() override;
    // Whether talk runs (between startTalk and stopTalk).
    bool isTalking();
    // Queues one block of microphone PCM while talk runs; dropped otherwise.
    void pushTalkAudio(const char* data, int length) override;

    // What the encode thread does on each pass: encodes and hands on every queued block.
    void encodeTalkAudio();

private:
    VoiceEngine() = default;
    ~VoiceEngine() override = default;
    static bool encodeThreadBody(void* userData, intptr_t param);
    void stopTalkLocked();

    std::atomic<VoiceEngineHandler*> m_handler{nullptr};
    std::atomic<PBLocalRecorder*> m_recorder{nullptr};
    std::atomic<bool> m_recordTap{false};

    // Listening. The camera lock guards the camera id, the decoder and the decode buffer and is held
    // across a whole decode; the queue lock, taken inside it, guards the listen queue.
    PBLock m_cameraLock;
    std::string m_listenCameraID;
    AACDecoder* m_decoder = nullptr;
    char m_decodeBuffer[kDecodeBufferSize];
    PBLock m_queueLock;
    std::deque<PBAudioFrame*> m_listenQueue;

    // Talking. The control lock orders starts and stops that come from different camera threads; the
    // encoder, its buffer and the codec choice change only while no encode thread runs. The talk lock
    // guards the talk queue and whether blocks are taken.
    PBLock m_talkControlLock;
    AudioCodec* m_encoder = nullptr;
    PBThreadWrapper* m_encodeThread = nullptr;
    bool m_talkCodec = true;
    char* m_encodeBuffer = nullptr;
    int m_encodeUsed = 0;
    PBLock m_talkLock;
    bool m_talking = false;
    std::deque<PBAudioFrame*> m_talkQueue;
};

}  // namespace pbase
