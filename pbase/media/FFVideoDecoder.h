#pragma once
// H.264 and HEVC decoding with libavcodec into I420 pictures (the Y plane, then U and V of
// ((width + 1) / 2) x ((height + 1) / 2)), given to the frame by their planes where the decoder put them (lines padded)
// and shared, never copied.
//
// Live frames arrive whole (one access unit each), so they go straight to the decoder without a parser.
// The decoder runs single-threaded with low delay: every frame sent yields its picture at once, and there
// is no frame-threading delay.

#include <cstdint>

#include "media/VideoDecoder.h"

struct AVCodec;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace pbase {

class FFVideoDecoder : public VideoDecoder {
public:
    FFVideoDecoder() = default;
    ~FFVideoDecoder() override;
    FFVideoDecoder(const FFVideoDecoder&) = delete;
    FFVideoDecoder& operator=(const FFVideoDecoder&) = delete;

    // Opens the decoder for the frame's codec when it has none, and again when the frame's width, height
    // or codec differs from the stream decoded so far. On success the frame's payload is freed and its planes
    // are the picture's, valid while its pictureOwner is held; its width and height are the picture's and its
    // received size is the encoded length.
    int processVideoFrame(PBMediaFrame* frame) override;

    // Opens a decoder for the current codec id (78 H.264, 81 HEVC, anything else H.264).
    bool initFFmpeg();
    // Closes the open decoder, then opens a new one.
    bool reinitFFmpeg();

private:
    void closeFFmpeg();

    const AVCodec* m_codec = nullptr;
    AVCodecContext* m_context = nullptr;
    AVFrame* m_picture = nullptr;
    AVFrame* m_newerPicture = nullptr;  // where a second picture of one frame would be received
    AVPacket* m_packet = nullptr;
    bool m_initialised = false;
    // The payload with the zero padding the decoder may read past its end; it only grows.
    uint8_t* m_inputBuffer = nullptr;
    int m_inputCapacity = 0;
    // The stream being decoded, as the frames' information gives it.
    int m_width = 0;
    int m_height = 0;
    uint16_t m_codecId = 0;
};

}  // namespace pbase
