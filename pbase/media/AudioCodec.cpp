#include "media/AudioCodec.h"

#include <algorithm>
#include <cstring>

#include "PBRuntime.h"
#include "media/ADTS.h"
#include "media/MediaLibrary.h"

namespace pbase {

namespace {

constexpr int kLogAudio = 32;

// faad2's bytes per sample of its output formats (0 for one not listed).
int bytesPerSample(unsigned char outputFormat) {
    switch (outputFormat) {
    case FAAD_FMT_16BIT:
        return 2;
    case FAAD_FMT_24BIT:
        return 3;
    case FAAD_FMT_32BIT:
        return 4;
    case FAAD_FMT_DOUBLE:
        return 8;
    default:
        return 0;
    }
}

}  // namespace

void AudioCodec::process(const char* src, int srcLen, char* dst, int* dstLen) {
    if (src && dst && dstLen) {
        std::memcpy(dst, src, static_cast<size_t>(srcLen));
        *dstLen = srcLen;
    }
}

// ---- AACDecoder

AACDecoder::~AACDecoder() {
    release();
}

void AACDecoder::init() {
    if (!m_handle && loadMediaLibrary()) {
        m_handle = mediaLibrary().NeAACDecOpen();
    }
}

void AACDecoder::release() {
    if (m_handle) {
        mediaLibrary().NeAACDecClose(static_cast<NeAACDecHandle>(m_handle));
        m_handle = nullptr;
    }
    m_initialised = false;
}

void AACDecoder::process(const char* src, int srcLen, char* dst, int* dstLen) {
    if (!dstLen) {
        return;
    }
    const int capacity = *dstLen;
    *dstLen = 0;
    if (!src || srcLen <= 0 || !dst || capacity <= 0) {
        return;
    }
    init();
    auto handle = static_cast<NeAACDecHandle>(m_handle);
    if (!handle) {
        return;
    }
    auto* input = reinterpret_cast<unsigned char*>(const_cast<char*>(src));
    if (!m_initialised) {
        unsigned long sampleRate = 0;
        unsigned char channels = 0;
        // A first frame faad2 cannot start from is dropped, and the next one tried: decoding without a
        // configured decoder would read an unknown stream layout.
        if (mediaLibrary().NeAACDecInit(handle, input, static_cast<unsigned long>(srcLen), &sampleRate, &channels) <
            0) {
            PB_LOG(1, kLogAudio, "faad2 cannot start from a frame of %d bytes", srcLen);
            return;
        }
        m_initialised = true;
    }
    NeAACDecFrameInfo info;
    std::memset(&info, 0, sizeof info);
    void* output = dst;
    mediaLibrary().NeAACDecDecode2(handle, &info, input, static_cast<unsigned long>(srcLen), &output,
                                   static_cast<unsigned long>(capacity));
    if (info.error != 0) {
        PB_LOG(1, kLogAudio, "faad2 error %d: %s", info.error, mediaLibrary().NeAACDecGetErrorMessage(info.error));
        return;
    }
    const NeAACDecConfigurationPtr config = mediaLibrary().NeAACDecGetCurrentConfiguration(handle);
    const int width = config ? bytesPerSample(config->outputFormat) : 0;
    *dstLen = static_cast<int>(info.samples) * width;
    if (*dstLen > 0) {
        // The decoder's own account of what it wrote, not what the stream header claims: faad2 may
        // double the rate (implicit SBR) or the channels (parametric stereo).
        m_sampleRate = static_cast<int>(info.samplerate);
        m_channels = info.channels;
        m_bitsPerSample = width * 8;
    }
}

// ---- AACEncoder

AACEncoder::~AACEncoder() {
    release();
}

void AACEncoder::init() {
    if (m_context || !loadMediaLibrary()) {
        return;
    }
    const AVCodec* codec = mediaLibrary().avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec) {
        PB_LOG(1, kLogAudio, "no AAC encoder");
        return;
    }
    m_context = mediaLibrary().avcodec_alloc_context3(codec);
    m_frame = mediaLibrary().av_frame_alloc();
    m_packet = mediaLibrary().av_packet_alloc();
    if (!m_context || !m_frame || !m_packet) {
        release();
        return;
    }
    m_context->sample_rate = kSampleRate;
    m_context->sample_fmt = AV_SAMPLE_FMT_FLTP;
    m_context->profile = FF_PROFILE_AAC_LOW;
    // Speech at 16 kHz: 32 kbit/s keeps a voice clear and one frame near 256 bytes.
    m_context->bit_rate = 32000;
    mediaLibrary().av_channel_layout_default(&m_context->ch_layout, kChannels);
    if (mediaLibrary().avcodec_open2(m_context, codec, nullptr) < 0) {
        PB_LOG(1, kLogAudio, "cannot open the AAC encoder");
        release();
        return;
    }
    m_frame->format = AV_SAMPLE_FMT_FLTP;
    m_frame->sample_rate = kSampleRate;
    m_frame->nb_samples = m_context->frame_size;
    mediaLibrary().av_channel_layout_copy(&m_frame->ch_layout, &m_context->ch_layout);
    if (mediaLibrary().av_frame_get_buffer(m_frame, 0) < 0) {
        release();
        return;
    }
    m_inputSamples = m_context->frame_size;
    // An AAC frame holds at most 6144 bits a channel, behind its ADTS header.
    m_maxOutputBytes = 6144 / 8 * kChannels + kADTSHeaderSize;
    m_pending = 0;
    m_pts = 0;
}

void AACEncoder::release() {
    mediaLibrary().av_packet_free(&m_packet);
    mediaLibrary().av_frame_free(&m_frame);
    mediaLibrary().avcodec_free_context(&m_context);
    m_inputSamples = 0;
    m_maxOutputBytes = 0;
    m_pending = 0;
}

bool AACEncoder::drain(char* dst, int capacity, int* used) {
    bool fits = true;
    while (mediaLibrary().avcodec_receive_packet(m_context, m_packet) == 0) {
        const int frameSize = m_packet->size + kADTSHeaderSize;
        if (*used + frameSize <= capacity) {
            writeADTSHeader(reinterpret_cast<uint8_t*>(dst + *used), m_packet->size, kSampleRate, kChannels);
            std::memcpy(dst + *used + kADTSHeaderSize, m_packet->data, static_cast<size_t>(m_packet->size));
            *used += frameSize;
        } else {
            fits = false;
        }
        mediaLibrary().av_packet_unref(m_packet);
    }
    return fits;
}

void AACEncoder::process(const char* src, int srcLen, char* dst, int* dstLen) {
    if (!dstLen) {
        return;
    }
    const int capacity = *dstLen;
    *dstLen = 0;
    if (!src || !dst || srcLen <= 0) {
        return;
    }
    init();
    if (!m_context) {
        return;
    }
    // Samples are gathered into whole encoder frames (1024 samples), so a 2048-byte block gives one
    // frame; other block sizes are carried over to the next call.
    const int count = srcLen / 2;
    int used = 0;
    for (int i = 0; i < count; ++i) {
        if (m_pending == 0 && mediaLibrary().av_frame_make_writable(m_frame) < 0) {
            return;
        }
        int16_t sample;
        std::memcpy(&sample, src + 2 * i, sizeof sample);
        reinterpret_cast<float*>(m_frame->data[0])[m_pending++] = static_cast<float>(sample) / 32768.0f;
        if (m_pending == m_inputSamples) {
            m_frame->pts = m_pts;
            m_pts += m_pending;
            m_pending = 0;
            if (mediaLibrary().avcodec_send_frame(m_context, m_frame) < 0) {
                PB_LOG(1, kLogAudio, "the AAC encoder refused a frame");
                continue;
            }
            if (!drain(dst, capacity, &used)) {
                PB_LOG(1, kLogAudio, "AAC output beyond %d bytes dropped", capacity);
            }
        }
    }
    *dstLen = used;
}

// ---- G726Encoder

G726Encoder::~G726Encoder() {
    release();
}

void G726Encoder::init() {
    if (!m_state) {
        m_state = new G726State;
    }
    g726Init(m_state, 16000);
}

void G726Encoder::release() {
    delete m_state;
    m_state = nullptr;
}

void G726Encoder::process(const char* src, int srcLen, char* dst, int* dstLen) {
    if (!dstLen) {
        return;
    }
    const int capacity = *dstLen;
    *dstLen = 0;
    if (!src || !dst || srcLen <= 0) {
        return;
    }
    if (!m_state) {
        init();
    }
    // Through the work buffer a piece at a time, so a block of any size is encoded whole.
    int used = 0;
    for (int offset = 0; offset + 1 < srcLen; offset += kWorkBufferSize) {
        const int bytes = std::min(kWorkBufferSize, srcLen - offset) & ~1;
        const int samples = bytes / 2;
        // Two bits a sample, plus one byte of bits carried from the call before.
        if (used + samples / 4 + 1 > capacity) {
            PB_LOG(1, kLogAudio, "G.726 output beyond %d bytes dropped", capacity);
            break;
        }
        std::memcpy(m_work, src + offset, static_cast<size_t>(bytes));
        used += g726Encode(m_state, reinterpret_cast<uint8_t*>(dst + used), m_work, samples);
    }
    *dstLen = used;
}

}  // namespace pbase
