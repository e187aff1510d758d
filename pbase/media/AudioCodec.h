#pragma once
// The audio codecs of the voice engine behind one small interface: the AAC decoder of listening (faad2),
// and the talk encoders, AAC-LC in ADTS frames (FFmpeg's native encoder) and G.726 at 16 kbit/s.

#include <cstdint>
#include <vector>

#include "PBObject.h"
#include "media/G726.h"

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace pbase {

class AudioCodec : public PBObject {
public:
    ~AudioCodec() override = default;
    virtual void init() {}
    virtual void release() {}
    // Turns `srcLen` bytes into at most *dstLen bytes at `dst` and sets *dstLen to the bytes written (0 for
    // nothing). This base copies the bytes when both pointers are given.
    virtual void process(const char* src, int srcLen, char* dst, int* dstLen);
};

// One ADTS AAC frame in, 16-bit interleaved PCM out, in the format faad2 reports for the frame.
class AACDecoder : public AudioCodec {
public:
    ~AACDecoder() override;
    void init() override;
    void release() override;
    void process(const char* src, int srcLen, char* dst, int* dstLen) override;

    // The output format of the last decoded frame (0 before the first).
    int sampleRate() const { return m_sampleRate; }
    int channels() const { return m_channels; }
    int bitsPerSample() const { return m_bitsPerSample; }

private:
    void* m_handle = nullptr;  // NeAACDecHandle
    bool m_initialised = false;
    int m_sampleRate = 0;
    int m_channels = 0;
    int m_bitsPerSample = 0;
};

// 16-bit mono PCM at 16000 Hz in, AAC-LC in ADTS frames out: one frame for each 1024 samples taken in.
class AACEncoder : public AudioCodec {
public:
    static constexpr int kChannels = 1;
    static constexpr int kBitsPerSample = 16;
    static constexpr int kSampleRate = 16000;

    ~AACEncoder() override;
    void init() override;
    void release() override;
    void process(const char* src, int srcLen, char* dst, int* dstLen) override;

    int inputSamples() const { return m_inputSamples; }
    int maxOutputBytes() const { return m_maxOutputBytes; }

private:
    // Collects the packets the encoder has ready as ADTS frames at dst; false when they do not fit.
    bool drain(char* dst, int capacity, int* used);

    int m_inputSamples = 0;    // samples of one encoder frame
    int m_maxOutputBytes = 0;  // the largest ADTS frame one encoder frame can give
    AVCodecContext* m_context = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
    int m_pending = 0;  // samples already in m_frame
    int64_t m_pts = 0;
};

// 16-bit PCM in, G.726 codes at 16 kbit/s out (2 bits a sample: a 320-byte block gives 40 bytes).
class G726Encoder : public AudioCodec {
public:
    static constexpr int kWorkBufferSize = 640;

    ~G726Encoder() override;
    void init() override;
    void release() override;
    void process(const char* src, int srcLen, char* dst, int* dstLen) override;

private:
    G726State* m_state = nullptr;
    int16_t m_work[kWorkBufferSize / 2] = {};
};

}  // namespace pbase
