#pragma once
// What the simulated cameras stream: a moving test pattern encoded live with libavcodec (libx264 for
// H.264, libx265 for HEVC, one access unit per picture, no B-frames, parameter sets before every key
// frame) and a tone encoded as AAC-LC in ADTS frames.

#include <cstdint>
#include <string>
#include <vector>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace simcam {

struct EncodedUnit {
    std::vector<char> data;
    bool key = false;
};

class VideoEncoder {
public:
    VideoEncoder() = default;
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    // False with the reason in `error` when the encoder cannot be opened.
    bool open(bool hevc, int width, int height, int fps, int gop, std::string* error);
    // Draws and encodes picture `index`; a forced key frame starts a new group of pictures. The units the
    // encoder gave back (none while it still fills its pipeline).
    std::vector<EncodedUnit> encode(int64_t index, bool forceKey);

private:
    AVCodecContext* m_context = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
};

class AudioEncoder {
public:
    static constexpr int kSampleRate = 16000;
    static constexpr int kSamplesPerFrame = 1024;

    AudioEncoder() = default;
    ~AudioEncoder();
    AudioEncoder(const AudioEncoder&) = delete;
    AudioEncoder& operator=(const AudioEncoder&) = delete;

    bool open(std::string* error);
    // The next 1024 samples of the tone as ADTS frames (none while the encoder fills its pipeline).
    std::vector<std::vector<char>> encode();

private:
    AVCodecContext* m_context = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
    int64_t m_samples = 0;
};

// What a camera does with the talk audio it receives: AAC-LC in ADTS frames (16000 Hz) or G.726 at
// 16 kbit/s (8000 Hz, codes most significant bit first), decoded by FFmpeg into 16-bit mono PCM.
class TalkDecoder {
public:
    TalkDecoder() = default;
    ~TalkDecoder();
    TalkDecoder(const TalkDecoder&) = delete;
    TalkDecoder& operator=(const TalkDecoder&) = delete;

    bool open(bool g726, std::string* error);
    int sampleRate() const;
    // The samples of one received frame (none when it does not decode).
    std::vector<int16_t> decode(const char* data, size_t size);

private:
    bool m_g726 = false;
    AVCodecContext* m_context = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
};

}  // namespace simcam
