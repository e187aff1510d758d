// Camera sound cost: one minute of a 16 kHz mono voice-like signal, as the camera sends it (AAC-LC in
// ADTS frames of 1024 samples) and as the microphone gives it (2048-byte blocks for AAC talk, 320-byte
// blocks of 8 kHz for G.726 talk), through the voice engine and, in the same run, through bare loops of
// the libraries it wraps: faad2 for listening, FFmpeg's AAC and G.726 encoders for talk. Prints the CPU
// milliseconds each spends per second of audio and the ratio of the engine's path to the bare loop.
//
//   bench_voice

#include <neaacdec.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
}

#include "media/ADTS.h"
#include "media/VoiceEngine.h"

namespace {

constexpr int kSeconds = 60;
constexpr int kRuns = 3;  // the best of three, against interference from other work on the machine

// This clock adds up the CPU time of the whole process, so work on the engine's other threads
// counts too, while time spent blocked in a wait adds next to nothing.
double processCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

// A voice-like test signal: two partials with a slow tremolo, so the encoders have work to do.
std::vector<int16_t> signal(int sampleRate, int seconds) {
    std::vector<int16_t> samples(static_cast<size_t>(sampleRate) * static_cast<size_t>(seconds));
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = double(i) / sampleRate;
        const double envelope = 0.6 + 0.4 * std::sin(2 * M_PI * 3 * t);
        // The envelope swings between 0.2 and 1.0 and the partials sum to at most 1.5, so the peak
        // is at most 8000 * 1.0 * 1.5 = 12000 and the cast to int16_t can't overflow.
        samples[i] = static_cast<int16_t>(8000 * envelope *
                                          (std::sin(2 * M_PI * 220 * t) + 0.5 * std::sin(2 * M_PI * 1330 * t)));
    }
    return samples;
}

// ---- FFmpeg encoders, bare

struct Encoder {
    AVCodecContext* context = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    // The FFmpeg free functions accept null pointers, so this also cleans up after an open() that
    // failed halfway.
    ~Encoder() {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&context);
    }
    // Call it once per object: it overwrites the pointers without freeing them. On false, whatever
    // was allocated is left to the destructor, and encode() must not be called.
    bool open(AVCodecID id, int sampleRate, AVSampleFormat format, int bitRate, int frameSize) {
        const AVCodec* codec = avcodec_find_encoder(id);
        context = codec ? avcodec_alloc_context3(codec) : nullptr;
        frame = av_frame_alloc();
        packet = av_packet_alloc();
        if (!context || !frame || !packet) {
            return false;
        }
        context->sample_rate = sampleRate;
        context->sample_fmt = format;
        context->bit_rate = bitRate;
        av_channel_layout_default(&context->ch_layout, 1);
        if (avcodec_open2(context, codec, nullptr) < 0) {
            return false;
        }
        frame->format = format;
        frame->sample_rate = sampleRate;
        // The codec sets frame_size while it is being opened, so this has to come after
        // avcodec_open2. The codec's own size wins, and the frameSize argument counts only when
        // the codec reports 0. Callers must therefore step by nb_samples, not by the size they
        // asked for.
        frame->nb_samples = context->frame_size > 0 ? context->frame_size : frameSize;
        av_channel_layout_copy(&frame->ch_layout, &context->ch_layout);
        return av_frame_get_buffer(frame, 0) == 0;
    }
    // Encodes one frame of samples; calls out() with each packet.
    template <class Out>
    void encode(const int16_t* samples, Out out) {
        // The encoder may still hold a reference to the buffer from the previous call; this gives
        // the frame a buffer of its own before the samples are overwritten.
        av_frame_make_writable(frame);
        // Planar float in mono has a single plane, data[0]. Dividing by 32768 maps the samples to
        // -1.0 up to just under 1.0, for example 8192 to 0.25. Other formats are taken to be
        // 16-bit and are copied as they are.
        if (context->sample_fmt == AV_SAMPLE_FMT_FLTP) {
            auto* data = reinterpret_cast<float*>(frame->data[0]);
            for (int i = 0; i < frame->nb_samples; ++i) {
                data[i] = samples[i] / 32768.0f;
            }
        } else {
            std::memcpy(frame->data[0], samples, static_cast<size_t>(frame->nb_samples) * 2);
        }
        if (avcodec_send_frame(context, frame) == 0) {
            // One frame may yield no packet at first, as the encoder buffers input, so the loop
            // takes what is ready and stops at the first error or "need more input" code. The
            // packet is unreferenced after out(), which must copy any data it wants to keep.
            while (avcodec_receive_packet(context, packet) == 0) {
                out(packet);
                av_packet_unref(packet);
            }
        }
    }
};

// The camera's side: ADTS frames of the signal.
std::vector<std::vector<char>> aacFrames(const std::vector<int16_t>& pcm) {
    Encoder encoder;
    std::vector<std::vector<char>> frames;
    if (!encoder.open(AV_CODEC_ID_AAC, 16000, AV_SAMPLE_FMT_FLTP, 32000, 1024)) {
        return frames;
    }
    // Only whole frames are encoded: 960000 samples make 937 frames, and the last 512 samples are
    // dropped. The encoder isn't flushed, so what it still holds at the end is left out.
    for (size_t offset = 0; offset + 1024 <= pcm.size(); offset += 1024) {
        encoder.encode(pcm.data() + offset, [&](AVPacket* packet) {
            // The vector starts with just the header's room; the header is written there from the
            // payload size, and the payload is then appended behind it.
            std::vector<char> frame(pbase::kADTSHeaderSize);
            pbase::writeADTSHeader(reinterpret_cast<uint8_t*>(frame.data()), packet->size, 16000, 1);
            frame.insert(frame.end(), packet->data, packet->data + packet->size);
            frames.push_back(std::move(frame));
        });
    }
    return frames;
}

// ---- the measured loops; each returns CPU ms

double bareFaad2(const std::vector<std::vector<char>>& frames) {
    std::vector<char> out(pbase::VoiceEngine::kDecodeBufferSize);
    // Opening and closing the decoder fall inside the timed span, as startListen and stopListen do
    // in engineListen.
    const double start = processCpuMs();
    NeAACDecHandle handle = NeAACDecOpen();
    unsigned long rate = 0;
    unsigned char channels = 0;
    // Needs at least one frame, which main() makes sure of. Init only reads the stream parameters
    // from it, and the loop below decodes the same frame again from its start.
    auto* first = reinterpret_cast<unsigned char*>(const_cast<char*>(frames[0].data()));
    NeAACDecInit(handle, first, static_cast<unsigned long>(frames[0].size()), &rate, &channels);
    for (const std::vector<char>& frame : frames) {
        NeAACDecFrameInfo info;
        void* buffer = out.data();
        NeAACDecDecode2(handle, &info, reinterpret_cast<unsigned char*>(const_cast<char*>(frame.data())),
                        static_cast<unsigned long>(frame.size()), &buffer, static_cast<unsigned long>(out.size()));
    }
    NeAACDecClose(handle);
    return processCpuMs() - start;
}

double engineListen(const std::vector<std::vector<char>>& frames, size_t* decoded) {
    // Fetched before the clock starts, so creating the engine isn't charged to the first run.
    pbase::VoiceEngine* engine = pbase::VoiceEngine::getInstance(nullptr);
    const double start = processCpuMs();
    engine->startListen("BENCH");
    *decoded = 0;
    for (const std::vector<char>& data : frames) {
        engine->processAudioFrame(new pbase::PBAudioFrame("BENCH", data.data(), static_cast<int>(data.size())));
        // The play thread's part: fetch and free.
        while (pbase::PBAudioFrame* frame = engine->getAudioFrame("BENCH")) {
            // Frames are drained after each input until the engine returns null; those fetched
            // belong to this loop, which deletes them.
            ++*decoded;
            delete frame;
        }
    }
    engine->stopListen("BENCH");
    return processCpuMs() - start;
}

double bareEncoder(AVCodecID id, int sampleRate, AVSampleFormat format, int bitRate, int frameSize,
                   const std::vector<int16_t>& pcm) {
    const double start = processCpuMs();
    Encoder encoder;
    if (!encoder.open(id, sampleRate, format, bitRate, frameSize)) {
        // Zero marks a codec that couldn't be opened; report() then prints a ratio of 0.00 instead
        // of dividing by it.
        return 0;
    }
    const size_t step = static_cast<size_t>(encoder.frame->nb_samples);
    size_t bytes = 0;
    for (size_t offset = 0; offset + step <= pcm.size(); offset += step) {
        encoder.encode(pcm.data() + offset, [&](AVPacket* packet) { bytes += static_cast<size_t>(packet->size); });
    }
    return processCpuMs() - start;
}

// The engine's own G.726 coder in a bare loop, to tell the codec's cost from the talk path's.
double bareOwnG726(const std::vector<int16_t>& pcm) {
    const double start = processCpuMs();
    pbase::G726State state;
    pbase::g726Init(&state, 16000);
    // At 16000 bit/s and 8000 samples/s each sample takes 2 bits, so a block of 160 samples gives
    // 40 bytes, which fits.
    uint8_t out[64];
    for (size_t offset = 0; offset + 160 <= pcm.size(); offset += 160) {
        pbase::g726Encode(&state, out, pcm.data() + offset, 160);
    }
    return processCpuMs() - start;
}

// Counts encoded frames and wakes engineTalk, which waits on cv; the mutex guards the count
// because the callback may come from another thread.
class TalkCounter : public pbase::VoiceEngineHandler {
public:
    void onVoiceEngineEvent(int) override {}
    void onEncodedTalkAudio(pbase::PBAudioFrame*, bool) override {
        std::lock_guard<std::mutex> guard(mutex);
        ++frames;
        cv.notify_all();
    }
    std::mutex mutex;
    std::condition_variable cv;
    size_t frames = 0;
};

TalkCounter g_talk;

double engineTalk(bool aac, const std::vector<int16_t>& pcm, int blockBytes, size_t expected) {
    pbase::VoiceEngine* engine = pbase::VoiceEngine::getInstance(&g_talk);
    {
        std::lock_guard<std::mutex> guard(g_talk.mutex);
        // Reset before startTalk, so that frames counted in an earlier run can't satisfy this
        // run's wait.
        g_talk.frames = 0;
    }
    const double start = processCpuMs();
    engine->startTalk(aac);
    const char* bytes = reinterpret_cast<const char*>(pcm.data());
    const size_t total = pcm.size() * 2;
    for (size_t offset = 0; offset + static_cast<size_t>(blockBytes) <= total;
         offset += static_cast<size_t>(blockBytes)) {
        engine->pushTalkAudio(bytes + offset, blockBytes);
    }
    {
        // The inner scope releases the lock before stopTalk: onEncodedTalkAudio takes the same
        // mutex, and a stop that waited for a running callback would otherwise hang.
        std::unique_lock<std::mutex> lock(g_talk.mutex);
        // Waiting for the expected count keeps encoding that outlasts the pushes inside the
        // measurement. The predicate is checked first, so a count already reached returns at once;
        // after 60 s the run goes on with what has arrived.
        g_talk.cv.wait_for(lock, std::chrono::seconds(60), [&] { return g_talk.frames >= expected; });
    }
    engine->stopTalk();
    return processCpuMs() - start;
}

void report(const char* what, double engineMs, double bareMs, const char* bareName) {
    // Both times are divided by the length of the signal, but the ratio uses the totals, since the
    // length cancels out: 120 ms against 100 ms prints 2.000, 1.667 and 1.20.
    std::printf("%-34s engine %7.3f ms  %-22s %7.3f ms  ratio %.2f\n", what, engineMs / kSeconds, bareName,
                bareMs / kSeconds, bareMs > 0 ? engineMs / bareMs : 0.0);
}

}  // namespace

int main() {
    av_log_set_level(AV_LOG_ERROR);
    const std::vector<int16_t> wide = signal(16000, kSeconds);
    const std::vector<int16_t> narrow = signal(8000, kSeconds);
    const std::vector<std::vector<char>> frames = aacFrames(wide);
    if (frames.empty()) {
        std::fprintf(stderr, "bench_voice: no AAC encoder\n");
        return 1;
    }
    std::printf("bench_voice: %d s of 16 kHz mono audio (%zu AAC frames), CPU ms per second of audio, best of %d\n",
                kSeconds, frames.size(), kRuns);
    // The starting values lie far above any real result, so the first run replaces them.
    double listen = 1e9, faad = 1e9, talkAac = 1e9, ffAac = 1e9, talkG726 = 1e9, ffG726 = 1e9, ownG726 = 1e9;
    size_t decoded = 0;
    for (int run = 0; run < kRuns; ++run) {
        faad = std::min(faad, bareFaad2(frames));
        listen = std::min(listen, engineListen(frames, &decoded));
        ffAac = std::min(ffAac, bareEncoder(AV_CODEC_ID_AAC, 16000, AV_SAMPLE_FMT_FLTP, 32000, 1024, wide));
        // A 2048-byte block holds 1024 samples, one AAC frame. 960000 / 1024 gives 937 blocks, and
        // one packet fewer is expected, 936, because the encoder holds input back and isn't waited
        // on for the last one.
        talkAac = std::min(talkAac, engineTalk(true, wide, 2048, wide.size() / 1024 - 1));
        ffG726 = std::min(ffG726, bareEncoder(AV_CODEC_ID_ADPCM_G726, 8000, AV_SAMPLE_FMT_S16, 16000, 160, narrow));
        // A 320-byte block is 160 samples, and one encoded frame is expected for each: 480000 /
        // 160 = 3000.
        talkG726 = std::min(talkG726, engineTalk(false, narrow, 320, narrow.size() / 160));
        ownG726 = std::min(ownG726, bareOwnG726(narrow));
    }
    // The count is reset in each run, so this is the last run's figure, not a sum.
    std::printf("(listening decoded %zu of %zu frames)\n", decoded, frames.size());
    report("listen: AAC decode to PCM frames", listen, faad, "bare faad2");
    report("talk: AAC encode, 2048-byte blocks", talkAac, ffAac, "bare FFmpeg aac");
    report("talk: G.726 16k, 320-byte blocks", talkG726, ffG726, "bare FFmpeg g726");
    report("G.726 16k coder alone", ownG726, ffG726, "bare FFmpeg g726");
    return 0;
}
