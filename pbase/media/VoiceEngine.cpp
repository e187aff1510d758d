/*
 * Decodes the listened camera's audio frames into a queue of PCM and encodes microphone blocks for
 * sending. A received frame passes through processAudioFrame and waits in the listen queue until
 * getAudioFrame or readAudio takes it. Microphone blocks wait in the talk queue until the encode
 * thread started by startTalk encodes them and passes them to the handler. Without a start, a
 * camera's frames are dropped and pushed blocks are ignored. Where both listening locks are held,
 * the camera lock is taken before the queue lock.
 */
#include "media/VoiceEngine.h"

#include <algorithm>
#include <cstring>

namespace pbase {

namespace {

constexpr int kLogAudio = 32;
// How long the encode thread sleeps between looks at its queue.
constexpr int kEncodePollMs = 10;
// readAudio's wait for more decoded sound.
constexpr int kReadPollMs = 10;

}  // namespace

VoiceEngine* VoiceEngine::getInstance(VoiceEngineHandler* handler) {
    static VoiceEngine* engine = new VoiceEngine;
    if (handler) {
        VoiceEngineHandler* none = nullptr;
        engine->m_handler.compare_exchange_strong(none, handler);
    }
    return engine;
}

int VoiceEngine::startListen(const std::string& cameraID) {
    PBLockGuard guard(m_cameraLock);
    if (cameraID != m_listenCameraID) {
        if (!m_listenCameraID.empty()) {
            // stopListen takes the camera lock again on this thread, so the lock has to allow
            // nesting. Starting the same camera twice skips this block and keeps its queue and
            // decoder.
            stopListen(m_listenCameraID);
        }
        delete m_decoder;
        m_decoder = new AACDecoder;
        m_decoder->init();
        m_listenCameraID = cameraID;
    }
    return 0;
}

void VoiceEngine::stopListen(const std::string& cameraID) {
    PBLockGuard guard(m_cameraLock);
    if (cameraID != m_listenCameraID) {
        return;
    }
    // When startListen calls, cameraID refers to this very member and is empty after the clear, so
    // it must not be read below. The clear also makes a waiting readAudio leave its loop.
    m_listenCameraID.clear();
    {
        PBLockGuard queueGuard(m_queueLock);
        for (PBAudioFrame* frame : m_listenQueue) {
            delete frame;
        }
        m_listenQueue.clear();
    }
    if (m_decoder) {
        m_decoder->release();
        delete m_decoder;
        m_decoder = nullptr;
    }
}

int VoiceEngine::processAudioFrame(PBAudioFrame* frame) {
    if (!frame) {
        return -1;
    }
    PBLockGuard guard(m_cameraLock);
    PB_LOG(0, kLogAudio, "processAudioFrame ==> seqNumber:%d,timestamp:%u,timestamp_ms:%u", frame->seqNumber,
           frame->timestamp, frame->timestamp_ms);
    if (frame->cameraID != m_listenCameraID) {
        delete frame;
        return -1;
    }
    // The recorder gets the frame here because setData below replaces its encoded bytes with PCM.
    if (m_recordTap) {
        if (PBLocalRecorder* recorder = m_recorder) {
            recorder->pushAudioFrame(frame->cameraID, frame);
        }
    }
    if (!m_decoder) {
        m_decoder = new AACDecoder;
        m_decoder->init();
    }
    // Goes in as the room in the decode buffer and comes back as the bytes of PCM; a frame that
    // yields none is deleted and answered with -1.
    int decoded = kDecodeBufferSize;
    m_decoder->process(frame->data, frame->dataSize, m_decodeBuffer, &decoded);
    int result = -1;
    if (decoded > 0) {
        frame->setData(m_decodeBuffer, decoded);
        // The PCM's format is what the decoder produced, which is what playback must be opened with.
        frame->sampleRate = m_decoder->sampleRate();
        frame->channels = m_decoder->channels();
        frame->bitsPerSample = m_decoder->bitsPerSample();
        result = frame->data ? 0 : -1;
    }
    PB_LOG(1, kLogAudio, "decodeAudioFrame ==> ret:%d,seqNumber:%d,timestamp:%u,timestamp_ms:%u,dataSize:%d", result,
           frame->seqNumber, frame->timestamp, frame->timestamp_ms, frame->dataSize);
    if (result != 0) {
        delete frame;
        return -1;
    }
    PBLockGuard queueGuard(m_queueLock);
    m_listenQueue.push_back(frame);
    return 0;
}

PBAudioFrame* VoiceEngine::getAudioFrame(const std::string& cameraID) {
    PBLockGuard guard(m_queueLock);
    if (m_listenQueue.empty()) {
        return nullptr;
    }
    PBAudioFrame* frame = m_listenQueue.front();
    m_listenQueue.pop_front();
    if (frame->cameraID == cameraID) {
        return frame;
    }
    delete frame;
    return nullptr;
}

int VoiceEngine::readAudio(const std::string& cameraID, char* buffer, int* length) {
    if (!buffer || !length) {
        return 0;
    }
    int copied = 0;
    while (copied < *length) {
        {
            // Checked on every round, so switching or stopping the camera ends the wait, and what
            // was copied until then is returned. The lock is let go before the sleep, or no frame
            // could be decoded meanwhile.
            PBLockGuard guard(m_cameraLock);
            if (cameraID != m_listenCameraID) {
                break;
            }
        }
        m_queueLock.lock();
        if (m_listenQueue.empty()) {
            m_queueLock.unlock();
            sleepMs(kReadPollMs);
            continue;
        }
        PBAudioFrame* frame = m_listenQueue.front();
        const int available = frame->dataSize - frame->readPos;
        // A frame may serve several calls. With 2048 bytes of PCM and a request for 1500, the
        // first call leaves readPos at 1500 and the frame queued; the next takes the remaining 548
        // and goes on with the following frame.
        const int count = std::min(available, *length - copied);
        if (count > 0) {
            std::memcpy(buffer + copied, frame->data + frame->readPos, static_cast<size_t>(count));
            frame->readPos += count;
            copied += count;
        }
        if (frame->readPos >= frame->dataSize) {
            m_listenQueue.pop_front();
            delete frame;
        }
        m_queueLock.unlock();
    }
    *length = copied;
    return copied;
}

void VoiceEngine::setLocalRecord(const std::string&, bool on) {
    // The camera id is ignored: there is one switch for the engine, and recording needs both it
    // and a recorder.
    m_recordTap = on;
}

void VoiceEngine::setLocalRecorder(PBLocalRecorder* recorder) {
    m_recorder = recorder;
}

bool VoiceEngine::encodeThreadBody(void* userData, intptr_t) {
    static_cast<VoiceEngine*>(userData)->encodeTalkAudio();
    sleepMs(kEncodePollMs);
    return true;
}

void VoiceEngine::startTalk(bool talkCodec) {
    PBLockGuard control(m_talkControlLock);
    // A start while talk runs ends that talk first: one encode thread, one codec at a time.
    if (m_encodeThread) {
        stopTalkLocked();
    }
    if (!m_encodeBuffer) {
        m_encodeBuffer = new char[kEncodeBufferSize];
        m_encodeUsed = 0;
    }
    if (m_encoder) {
        m_encoder->release();
        delete m_encoder;
    }
    if (talkCodec) {
        m_encoder = new AACEncoder;
    } else {
        m_encoder = new G726Encoder;
    }
    m_encoder->init();
    m_talkCodec = talkCodec;
    // Created after the encoder and buffer are ready, since encodeTalkAudio uses them without a
    // lock.
    m_encodeThread = createThread(&VoiceEngine::encodeThreadBody, this, "VOICE_ENCODE");
    {
        PBLockGuard guard(m_talkLock);
        m_talking = true;
    }
    if (m_encodeThread && !m_encodeThread->start(false)) {
        PB_LOG(1, kLogAudio, "the encode thread did not start");
    }
}

void VoiceEngine::stopTalk() {
    PBLockGuard control(m_talkControlLock);
    stopTalkLocked();
}

void VoiceEngine::stopTalkLocked() {
    {
        // Cleared first, so that the encode loop ends after the block in hand and no new block is
        // queued. The lock is released before the thread is stopped, because that thread needs it
        // to finish its pass.
        PBLockGuard guard(m_talkLock);
        m_talking = false;
    }
    if (m_encodeThread) {
        m_encodeThread->stop(-1);
        delete m_encodeThread;
        m_encodeThread = nullptr;
    }
    if (m_encoder) {
        m_encoder->release();
        delete m_encoder;
        m_encoder = nullptr;
    }
    delete[] m_encodeBuffer;
    m_encodeBuffer = nullptr;
    m_encodeUsed = 0;
    PBLockGuard guard(m_talkLock);
    for (PBAudioFrame* block : m_talkQueue) {
        delete block;
    }
    m_talkQueue.clear();
}

bool VoiceEngine::isTalking() {
    PBLockGuard guard(m_talkLock);
    return m_talking;
}

void VoiceEngine::pushTalkAudio(const char* data, int length) {
    if (!data || length <= 0) {
        return;
    }
    std::string cameraID;
    {
        // The id is copied and this lock released before the talk lock is taken, so the two are
        // not held together. Without a listened camera the block carries an empty id.
        PBLockGuard guard(m_cameraLock);
        cameraID = m_listenCameraID;
    }
    PBLockGuard guard(m_talkLock);
    if (m_talking) {
        m_talkQueue.push_back(new PBAudioFrame(cameraID, data, length));
    }
}

void VoiceEngine::encodeTalkAudio() {
    if (!m_encoder || !m_encodeBuffer) {
        return;
    }
    m_talkLock.lock();
    // A stop that came meanwhile leaves the rest of the queue to stopTalk, unencoded.
    while (m_talking && !m_talkQueue.empty()) {
        PBAudioFrame* block = m_talkQueue.front();
        m_talkQueue.pop_front();
        // Encoding and the handler run unlocked, so the microphone side can go on queueing. The
        // block is out of the queue and belongs to this loop, which deletes it after the handler
        // returns.
        m_talkLock.unlock();
        m_encodeUsed = kEncodeBufferSize;
        m_encoder->process(block->data, block->dataSize, m_encodeBuffer, &m_encodeUsed);
        if (m_encodeUsed > 0) {
            block->setData(m_encodeBuffer, m_encodeUsed);
            if (VoiceEngineHandler* handler = m_handler) {
                handler->onEncodedTalkAudio(block, m_talkCodec);
            }
        }
        delete block;
        m_talkLock.lock();
    }
    m_talkLock.unlock();
}

}  // namespace pbase
