// The clip player's cost, as ratios against a baseline measured in the same run: process CPU per shown
// 1080p picture against a bare libavcodec decode plus I420 conversion of the same file, and the pictures
// shown of those in the clip at speeds 1 and 2 (the rest were dropped to keep time), and the 95th percentile
// of |picture time - master clock| when a picture is handed over, against one frame interval (40 ms).
//
//   bench_clipplayer CLIP      (SDL_AUDIODRIVER=dummy: no sound device needed)

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "media/PBMediaPlayer.h"
#include "media/PBPlayerState.h"

namespace {

// Decodes the clip bare to get the baseline and the picture count, then plays it through the
// player once per speed. While a run plays, the player hands picture and clock times to probe,
// which appends to g_offsets. After the run p95Ms sorts, reads and empties that list, so it has to
// be called once between runs or the samples of two speeds mix. The mutex lets probe be called
// from a different thread than the one reading the list.
std::mutex g_offsetsMutex;
std::vector<double> g_offsets;

// Takes both times in seconds. A NaN on either side leaves nothing to compare, and a NaN in the
// list would also break the ordering that std::sort relies on.
void probe(double pictureTime, double masterTime) {
    if (!std::isnan(pictureTime) && !std::isnan(masterTime)) {
        std::lock_guard<std::mutex> guard(g_offsetsMutex);
        g_offsets.push_back(std::fabs(pictureTime - masterTime));
    }
}

double p95Ms() {
    std::lock_guard<std::mutex> guard(g_offsetsMutex);
    if (g_offsets.empty()) {
        return 0;
    }
    std::sort(g_offsets.begin(), g_offsets.end());
    // The index is rounded down: 200 samples give 200 * 95 / 100 = 190, the 191st smallest, and a
    // single sample gives index 0. The factor 1000 turns seconds into milliseconds.
    const double value = g_offsets[std::min(g_offsets.size() - 1, g_offsets.size() * 95 / 100)] * 1000;
    g_offsets.clear();
    return value;
}

// The process clock adds up the CPU time of all threads, so work on decoder and player threads is
// counted while sleeping is not. Only differences between two readings are used.
double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Counts pictures without touching their pixels, which keeps the handler's own cost out of the
// figure. The members are atomic so that callbacks may arrive on another thread while play polls
// them.
class Counter : public pbase::QZPlayViewHandler {
public:
    std::atomic<int> frames{0};
    std::atomic<bool> ended{false};
    void onPlayProgress(double, int64_t) override {}
    void onVideoFrame(const unsigned char*, int, int) override { ++frames; }
    void onDuration(int) override {}
    void onPlayEnd() override { ended = true; }
    // An error ends the wait just like the end of the clip, so a failed run doesn't sit until the
    // deadline.
    void onPlayError(int) override { ended = true; }
};

// Decodes every picture and converts it to I420: the least a player must do. The number of pictures.
int bareDecode(const char* path, double* cpu) {
    const double before = cpuSeconds();
    AVFormatContext* in = nullptr;
    if (avformat_open_input(&in, path, nullptr, nullptr) < 0) {
        // Zero pictures means failure to main, which stops before dividing by the count; cpu is
        // left unwritten here.
        return 0;
    }
    avformat_find_stream_info(in, nullptr);
    const int index = av_find_best_stream(in, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const AVCodec* codec = avcodec_find_decoder(in->streams[index]->codecpar->codec_id);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(context, in->streams[index]->codecpar);
    avcodec_open2(context, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* scaler = nullptr;
    uint8_t* planes[4] = {};
    int lines[4] = {};
    int pictures = 0;
    // One packet can yield no picture or several, so this receives until the decoder has nothing
    // ready, both after each packet and at the end.
    auto drain = [&] {
        while (avcodec_receive_frame(context, frame) == 0) {
            // The cached context is reused as long as size and format stay the same, so the setup
            // cost isn't paid for each picture.
            scaler =
                sws_getCachedContext(scaler, frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
                                     frame->height, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
            if (!planes[0]) {
                av_image_alloc(planes, lines, frame->width, frame->height, AV_PIX_FMT_YUV420P, 32);
            }
            sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, lines);
            ++pictures;
        }
    };
    while (av_read_frame(in, packet) >= 0) {
        if (packet->stream_index == index) {
            avcodec_send_packet(context, packet);
            drain();
        }
        // Runs for packets of other streams too, since av_read_frame hands over a reference that
        // must be dropped each time.
        av_packet_unref(packet);
    }
    // A null packet switches the decoder to draining. Without it the pictures held back for
    // reordering would be missing from the count, and the dropped figures in main would be too
    // low.
    avcodec_send_packet(context, nullptr);
    drain();
    // av_image_alloc puts all planes into one buffer that starts at planes[0], so this one call
    // frees them all.
    av_freep(&planes[0]);
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    avformat_close_input(&in);
    *cpu = cpuSeconds() - before;
    return pictures;
}

int play(const char* path, float speed, double* cpu) {
    // Declared before the player so that it is destroyed after it: the player holds a pointer to
    // this handler.
    Counter counter;
    pbase::PBMediaPlayer player(path);
    player.setHandler(&counter);
    const double before = cpuSeconds();
    player.open(speed);
    // The clip has to end within 60 seconds at the given speed; pictures not reached by then are
    // counted as dropped.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!counter.ended && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Stopping comes before the second CPU reading, so the shutdown is part of the player's cost.
    player.stop();
    *cpu = cpuSeconds() - before;
    return counter.frames;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_clipplayer CLIP\n");
        return 2;
    }
    double bareCpu = 0;
    const int pictures = bareDecode(argv[1], &bareCpu);
    if (pictures == 0) {
        std::fprintf(stderr, "cannot decode %s\n", argv[1]);
        return 1;
    }
    std::printf("bare decode + I420: %.2f ms CPU per picture (%d pictures)\n", bareCpu * 1000 / pictures, pictures);
    pbase::setPlayerDisplayProbe(&probe);
    for (float speed : {1.0f, 2.0f}) {
        double cpu = 0;
        const int shown = play(argv[1], speed, &cpu);
        // With no picture shown the figures are 0.0 instead of a division by zero. Example: 2 s of
        // CPU for 500 bare pictures is 4 ms each, 3 s for 300 shown pictures is 10 ms each, so the
        // ratio is 2.50.
        std::printf("speed %.0f: %d of %d pictures shown (%d dropped), %.2f ms CPU per shown picture: ratio %.2f\n",
                    speed, shown, pictures, pictures - shown, shown ? cpu * 1000 / shown : 0.0,
                    shown ? (cpu / shown) / (bareCpu / pictures) : 0.0);
        const double p95 = p95Ms();
        std::printf("speed %.0f: p95 |picture time - master clock| at display %.1f ms, %.2f frame intervals\n", speed,
                    p95, p95 / 40);
    }
    return 0;
}
