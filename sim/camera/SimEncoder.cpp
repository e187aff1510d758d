/*
 * Generates the simulated cameras' video and tone and turns received talk back into PCM, all
 * through FFmpeg. Each class follows one pattern: open() allocates a context, a frame and a packet
 * and configures the codec, then every encode() or decode() call sends one input and drains
 * whatever output is ready. The frame and packet are reused between calls and nothing is locked,
 * so an object serves one thread at a time. open() explains a failure in its error text, whereas
 * later failures only show as an empty result.
 */
#include "SimEncoder.h"

#include "media/ADTS.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>

namespace simcam {

namespace {

std::string describe(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// FFmpeg's free functions accept null pointers and reset them to null, so this also suits an
// object that was never opened or whose open() stopped halfway.
void release(AVCodecContext*& context, AVFrame*& frame, AVPacket*& packet) {
    avcodec_free_context(&context);
    av_frame_free(&frame);
    av_packet_free(&packet);
}

// The results go straight into the caller's members, so after a partial failure the destructor
// still frees whatever was obtained.
bool allocate(const AVCodec* codec, AVCodecContext*& context, AVFrame*& frame, AVPacket*& packet) {
    context = avcodec_alloc_context3(codec);
    frame = av_frame_alloc();
    packet = av_packet_alloc();
    return context && frame && packet;
}

}  // namespace

VideoEncoder::~VideoEncoder() {
    release(m_context, m_frame, m_packet);
}

bool VideoEncoder::open(bool hevc, int width, int height, int fps, int gop, std::string* error) {
    // The encoders' statistics would drown the simulator's own lines.
    av_log_set_level(AV_LOG_ERROR);
    const char* name = hevc ? "libx265" : "libx264";
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    if (!codec) {
        *error = std::string("no encoder ") + name;
        return false;
    }
    if (!allocate(codec, m_context, m_frame, m_packet)) {
        *error = "out of memory";
        return false;
    }
    m_context->width = width;
    m_context->height = height;
    m_context->pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick lasts one picture, which lets encode() use the picture index directly as the
    // timestamp.
    m_context->time_base = AVRational{1, fps};
    m_context->framerate = AVRational{fps, 1};
    m_context->gop_size = gop;
    // Without B-frames, units come out in the order the pictures went in.
    m_context->max_b_frames = 0;
    m_context->thread_count = 1;
    av_opt_set(m_context->priv_data, "preset", "ultrafast", 0);
    av_opt_set(m_context->priv_data, "tune", "zerolatency", 0);
    // Makes a forced I-frame an IDR frame, at which a client can start decoding; a plain I-frame
    // would not guarantee that.
    av_opt_set_int(m_context->priv_data, "forced-idr", 1, 0);
    if (hevc) {
        // x265 prints through its own logger, which the av_log level does not reach.
        av_opt_set(m_context->priv_data, "x265-params", "log-level=error", 0);
    }
    // The global header flag stays unset, so the encoders put the parameter sets into the stream
    // itself instead of only into the context's extradata.
    const int opened = avcodec_open2(m_context, codec, nullptr);
    if (opened < 0) {
        *error = std::string(name) + ": " + describe(opened);
        return false;
    }
    m_frame->format = AV_PIX_FMT_YUV420P;
    m_frame->width = width;
    m_frame->height = height;
    if (av_frame_get_buffer(m_frame, 0) < 0) {
        *error = "no picture buffer";
        return false;
    }
    return true;
}

std::vector<EncodedUnit> VideoEncoder::encode(int64_t index, bool forceKey) {
    std::vector<EncodedUnit> units;
    // The encoder may still hold a reference to the previous picture's buffer; drawing into it
    // without this call could alter a picture in use.
    if (!m_context || av_frame_make_writable(m_frame) < 0) {
        return units;
    }
    // A diagonal gradient with a bright bar moving across, and slowly turning colours.
    const int width = m_frame->width;
    const int height = m_frame->height;
    // The bar moves 4 pixels per picture and wraps at the right edge: at width 320, picture 100
    // puts it at 400 % 320 = 80, covering columns 73 to 87.
    const int bar = static_cast<int>((index * 4) % width);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = m_frame->data[0] + y * m_frame->linesize[0];
        for (int x = 0; x < width; ++x) {
            // The gradient stays between 16 and 143, so the bar at 235 always stands out. Adding
            // the index shifts the gradient by one pixel per picture.
            row[x] = static_cast<uint8_t>(std::abs(x - bar) < 8 ? 235 : 16 + ((x + y + index) & 0x7F));
        }
    }
    // The colour planes of YUV420P have half the width and height. Each is one flat value from 68
    // to 188 that returns after about 157 pictures (25 times 2 pi).
    for (int y = 0; y < height / 2; ++y) {
        for (int x = 0; x < width / 2; ++x) {
            m_frame->data[1][y * m_frame->linesize[1] + x] = static_cast<uint8_t>(128 + 60 * std::sin(index / 25.0));
            m_frame->data[2][y * m_frame->linesize[2] + x] = static_cast<uint8_t>(128 + 60 * std::cos(index / 25.0));
        }
    }
    m_frame->pts = index;
    // The frame is reused, so the type must be set back to NONE after a forced key frame, or every
    // later picture would be forced too.
    m_frame->pict_type = forceKey ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
    if (avcodec_send_frame(m_context, m_frame) < 0) {
        return units;
    }
    while (avcodec_receive_packet(m_context, m_packet) == 0) {
        EncodedUnit unit;
        unit.data.assign(reinterpret_cast<char*>(m_packet->data),
                         reinterpret_cast<char*>(m_packet->data) + m_packet->size);
        unit.key = (m_packet->flags & AV_PKT_FLAG_KEY) != 0;
        units.push_back(std::move(unit));
        av_packet_unref(m_packet);
    }
    return units;
}

AudioEncoder::~AudioEncoder() {
    release(m_context, m_frame, m_packet);
}

bool AudioEncoder::open(std::string* error) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec) {
        *error = "no AAC encoder";
        return false;
    }
    if (!allocate(codec, m_context, m_frame, m_packet)) {
        *error = "out of memory";
        return false;
    }
    m_context->sample_rate = kSampleRate;
    m_context->sample_fmt = AV_SAMPLE_FMT_FLTP;
    m_context->bit_rate = 32000;
    av_channel_layout_default(&m_context->ch_layout, 1);
    const int opened = avcodec_open2(m_context, codec, nullptr);
    if (opened < 0) {
        *error = "aac: " + describe(opened);
        return false;
    }
    m_frame->format = AV_SAMPLE_FMT_FLTP;
    m_frame->sample_rate = kSampleRate;
    // The encoder sets frame_size while opening, so the sample buffer can only be sized after
    // avcodec_open2.
    m_frame->nb_samples = m_context->frame_size;
    av_channel_layout_copy(&m_frame->ch_layout, &m_context->ch_layout);
    if (av_frame_get_buffer(m_frame, 0) < 0) {
        *error = "no sample buffer";
        return false;
    }
    return true;
}

std::vector<std::vector<char>> AudioEncoder::encode() {
    std::vector<std::vector<char>> frames;
    if (!m_context || av_frame_make_writable(m_frame) < 0) {
        return frames;
    }
    auto* samples = reinterpret_cast<float*>(m_frame->data[0]);
    for (int i = 0; i < m_frame->nb_samples; ++i) {
        // The phase comes from the running sample count, so the tone continues without a click
        // from one frame to the next.
        samples[i] = 0.3f * static_cast<float>(std::sin(2 * M_PI * 440.0 * double(m_samples + i) / kSampleRate));
    }
    m_frame->pts = m_samples;
    m_samples += m_frame->nb_samples;
    if (avcodec_send_frame(m_context, m_frame) < 0) {
        return frames;
    }
    while (avcodec_receive_packet(m_context, m_packet) == 0) {
        // The encoder returns bare AAC data, so each packet gets its own ADTS header; the size
        // passed is that of the payload alone.
        std::vector<char> frame(pbase::kADTSHeaderSize);
        pbase::writeADTSHeader(reinterpret_cast<uint8_t*>(frame.data()), m_packet->size, kSampleRate, 1);
        frame.insert(frame.end(), m_packet->data, m_packet->data + m_packet->size);
        frames.push_back(std::move(frame));
        av_packet_unref(m_packet);
    }
    return frames;
}

TalkDecoder::~TalkDecoder() {
    release(m_context, m_frame, m_packet);
}

bool TalkDecoder::open(bool g726, std::string* error) {
    m_g726 = g726;
    const AVCodec* codec = avcodec_find_decoder(g726 ? AV_CODEC_ID_ADPCM_G726 : AV_CODEC_ID_AAC);
    if (!codec) {
        *error = g726 ? "no G.726 decoder" : "no AAC decoder";
        return false;
    }
    if (!allocate(codec, m_context, m_frame, m_packet)) {
        *error = "out of memory";
        return false;
    }
    if (g726) {
        m_context->sample_rate = 8000;
        // G.726 data has no header to tell the code size: 2 bits per sample at 8000 Hz make 16
        // kbit/s. AAC needs no such setup, as its ADTS headers carry the format.
        m_context->bits_per_coded_sample = 2;
        av_channel_layout_default(&m_context->ch_layout, 1);
    }
    const int opened = avcodec_open2(m_context, codec, nullptr);
    if (opened < 0) {
        *error = "talk decoder: " + describe(opened);
        return false;
    }
    return true;
}

// Derived from the codec chosen in open(), not measured from the decoded stream.
int TalkDecoder::sampleRate() const {
    return m_g726 ? 8000 : AudioEncoder::kSampleRate;
}

std::vector<int16_t> TalkDecoder::decode(const char* data, size_t size) {
    std::vector<int16_t> samples;
    if (!m_context || size == 0 || av_new_packet(m_packet, static_cast<int>(size)) < 0) {
        return samples;
    }
    // The data is copied because decoders may read past the end of their input, and av_new_packet
    // adds the padding for that.
    std::memcpy(m_packet->data, data, size);
    const int sent = avcodec_send_packet(m_context, m_packet);
    av_packet_unref(m_packet);
    if (sent < 0) {
        return samples;
    }
    while (avcodec_receive_frame(m_context, m_frame) == 0) {
        // The first channel only: talk audio is mono.
        for (int i = 0; i < m_frame->nb_samples; ++i) {
            double value = 0;
            switch (m_frame->format) {
            case AV_SAMPLE_FMT_S16:
            case AV_SAMPLE_FMT_S16P:
                value = reinterpret_cast<const int16_t*>(m_frame->data[0])[i] / 32768.0;
                break;
            case AV_SAMPLE_FMT_FLTP:
            case AV_SAMPLE_FMT_FLT:
                value = reinterpret_cast<const float*>(m_frame->data[0])[i];
                break;
            // A sample format not handled above yields silence of the right length.
            default:
                break;
            }
            // The upper limit maps full scale to 32767; 1.0 would otherwise become 32768 and not
            // fit in 16 bits. Input that was already 16-bit comes back unchanged.
            samples.push_back(static_cast<int16_t>(std::lround(std::clamp(value, -1.0, 32767.0 / 32768.0) * 32768.0)));
        }
        av_frame_unref(m_frame);
    }
    return samples;
}

}  // namespace simcam
