// Live video cost: feeds recorded H.264 and HEVC streams through the engine's video pipeline (VideoEngine,
// one VideoProcessor and "VIDEO_DECODE" thread per camera, FFVideoDecoder) as a transport would, frame by
// frame at 25 frames a second, and in the same run through a bare libavcodec decode loop with the same
// decoder settings. Prints the CPU cost per frame of both and their ratio for 1 and 9 cameras (one camera:
// the median of three rounds), the cores used, the receive-to-delivery delay against the frame interval,
// and the I420 to RGB32 converter's cost per 1080p picture against libswscale's.
//
//   bench_video STREAM_FOLDER              (the streams that the run-bench-video target makes)
//   bench_video STREAM_FOLDER --profile    one H.264 1080p camera through the bare loop, then through the
//                                          engine with each frame handed over once the previous picture came
//                                          back: every frame is decoded however slowly the program runs, so
//                                          the run suits an instruction profiler (valgrind --tool=callgrind);
//                                          the bare loop's share is BareDecoder::decode, the engine's
//                                          pbase::VideoProcessor::decodeVideo.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

#include "H26xStream.h"
#include "I420ToRGB32.h"
#include "media/FFVideoDecoder.h"
#include "media/MediaLibrary.h"
#include "media/VideoEngine.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFrameIntervalMs = 40;

struct Frame {
    std::vector<uint8_t> padded;  // the access unit followed by the zero padding libavcodec may read
    int size = 0;
    bool key = false;
};

struct Stream {
    std::string label;
    bool hevc = false;
    int width = 0;
    int height = 0;
    std::vector<Frame> frames;
};

bool loadStream(const std::string& folder, const char* file, const char* label, bool hevc, int width, int height,
                Stream* stream) {
    const auto units = testsupport::readAccessUnits(folder + "/" + file, hevc);
    if (units.empty() || !units.front().isIFrame) {
        std::fprintf(stderr, "bench_video: no stream in %s/%s\n", folder.c_str(), file);
        return false;
    }
    *stream = {label, hevc, width, height, {}};
    for (const auto& unit : units) {
        Frame frame;
        frame.size = static_cast<int>(unit.bytes.size());
        frame.padded.assign(unit.bytes.begin(), unit.bytes.end());
        frame.padded.resize(unit.bytes.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
        frame.key = unit.isIFrame;
        stream->frames.push_back(std::move(frame));
    }
    return true;
}

double cpuSeconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double msSince(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return NAN;
    }
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, static_cast<size_t>(fraction * double(values.size())));
    return values[index];
}

// A decoder with the engine's settings: one thread, low delay, whole frames without a parser.
class BareDecoder {
public:
    explicit BareDecoder(bool hevc) {
        const AVCodec* codec = avcodec_find_decoder(hevc ? AV_CODEC_ID_HEVC : AV_CODEC_ID_H264);
        m_context = avcodec_alloc_context3(codec);
        m_context->flags |= AV_CODEC_FLAG_LOW_DELAY;
        m_context->thread_count = 1;
        m_context->thread_type = FF_THREAD_SLICE;
        avcodec_open2(m_context, codec, nullptr);
        m_packet = av_packet_alloc();
        m_picture = av_frame_alloc();
    }
    ~BareDecoder() {
        av_frame_free(&m_picture);
        av_packet_free(&m_packet);
        avcodec_free_context(&m_context);
    }
    bool decode(const Frame& frame) {
        m_packet->data = const_cast<uint8_t*>(frame.padded.data());
        m_packet->size = frame.size;
        bool got = false;
        if (avcodec_send_packet(m_context, m_packet) >= 0) {
            while (avcodec_receive_frame(m_context, m_picture) >= 0) {
                got = true;
            }
        }
        return got;
    }

private:
    AVCodecContext* m_context = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_picture = nullptr;
};

struct RunResult {
    double cpuMsPerFrame = 0;
    double cores = 0;
    double wallMsPerFrame = 0;
    size_t frames = 0;
    size_t lost = 0;
    std::vector<double> delaysMs;
    std::vector<double> settledDelaysMs;  // of the frames after the first second
    double keyFrameDecodeMs = 0;          // the mean decoding time of an I-frame (bare loop of one camera)
};

// Camera k of n starts k/n of a frame interval after the first: cameras are not in step with each other.
Clock::duration cameraOffset(int camera, int cameras) {
    return std::chrono::microseconds(kFrameIntervalMs * 1000 * camera / cameras);
}

Clock::time_point arrival(Clock::time_point start, int camera, int cameras, size_t index) {
    return start + cameraOffset(camera, cameras) + std::chrono::milliseconds(kFrameIntervalMs * int64_t(index));
}

// The bare loop: one thread per camera decoding every frame, back to back or at its arrival time.
RunResult runBare(const Stream& stream, int cameras, bool paced) {
    RunResult result;
    std::vector<std::vector<double>> delays(static_cast<size_t>(cameras));
    std::vector<size_t> decoded(static_cast<size_t>(cameras), 0);
    double keyFrameMs = 0;
    int keyFrames = 0;
    const Clock::time_point start = Clock::now() + std::chrono::milliseconds(50);
    const double cpuBefore = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const Clock::time_point wallBefore = Clock::now();
    std::vector<std::thread> threads;
    for (int camera = 0; camera < cameras; ++camera) {
        threads.emplace_back([&, camera] {
            BareDecoder decoder(stream.hevc);
            for (size_t i = 0; i < stream.frames.size(); ++i) {
                const Clock::time_point due = arrival(start, camera, cameras, i);
                if (paced) {
                    std::this_thread::sleep_until(due);
                }
                const Clock::time_point begin = Clock::now();
                if (decoder.decode(stream.frames[i])) {
                    ++decoded[size_t(camera)];
                    if (cameras == 1 && stream.frames[i].key) {
                        keyFrameMs += msSince(begin, Clock::now());
                        ++keyFrames;
                    }
                    if (paced) {
                        delays[size_t(camera)].push_back(msSince(due, Clock::now()));
                    }
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    const double cpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore;
    const double wallMs = msSince(wallBefore, Clock::now());
    for (int camera = 0; camera < cameras; ++camera) {
        result.frames += decoded[size_t(camera)];
        result.delaysMs.insert(result.delaysMs.end(), delays[size_t(camera)].begin(), delays[size_t(camera)].end());
    }
    result.lost = stream.frames.size() * size_t(cameras) - result.frames;
    result.cpuMsPerFrame = cpu * 1000 / double(std::max<size_t>(result.frames, 1));
    result.cores = cpu * 1000 / wallMs;
    result.wallMsPerFrame = wallMs / double(stream.frames.size());
    result.keyFrameDecodeMs = keyFrames ? keyFrameMs / keyFrames : 0;
    return result;
}

// Receives the engine's pictures and notes when each arrived.
class DeliveryRecorder : public pbase::VideoEngineHandler {
public:
    void prepare(const std::vector<std::string>& cameraIDs, size_t frames) {
        m_index.clear();
        for (size_t i = 0; i < cameraIDs.size(); ++i) {
            m_index[cameraIDs[i]] = i;
        }
        m_deliveredAt.assign(cameraIDs.size(), std::vector<Clock::time_point>(frames));
        m_delivered = std::make_unique<std::atomic<size_t>[]>(cameraIDs.size());
        m_total = 0;
        m_frames = frames;
    }
    void onVideoFrameReadyForRender(pbase::PBMediaFrame* frame) override {
        const auto it = m_index.find(frame->cameraID);
        if (it == m_index.end() || frame->seqNumber >= m_frames) {
            return;
        }
        m_deliveredAt[it->second][frame->seqNumber] = Clock::now();
        ++m_delivered[it->second];
        ++m_total;
    }
    size_t total() const { return m_total; }
    const std::vector<std::vector<Clock::time_point>>& deliveredAt() const { return m_deliveredAt; }

private:
    std::unordered_map<std::string, size_t> m_index;  // read-only while pictures arrive
    std::vector<std::vector<Clock::time_point>> m_deliveredAt;
    std::unique_ptr<std::atomic<size_t>[]> m_delivered;
    std::atomic<size_t> m_total{0};
    size_t m_frames = 0;
};

DeliveryRecorder g_recorder;

// The frame information a transport gives frame `index` of the stream: 25 frames a second from 0.
pbase::PBFrameInfo frameInfo(const Stream& stream, size_t index) {
    pbase::PBFrameInfo info;
    info.codec_id = stream.hevc ? pbase::PB_CODEC_HEVC : pbase::PB_CODEC_H264;
    info.flags = stream.frames[index].key ? 1 : 0;
    info.seqNumber = static_cast<uint16_t>(index);
    info.width = static_cast<uint16_t>(stream.width);
    info.height = static_cast<uint16_t>(stream.height);
    info.timestamp = static_cast<uint32_t>(index * kFrameIntervalMs / 1000);
    info.timestamp_ms = static_cast<uint32_t>(index * kFrameIntervalMs % 1000);
    return info;
}

// The engine: a receive thread hands each camera's frames to the video engine at their arrival time,
// as a transport does, and the pictures come back through the engine's handler.
RunResult runEngine(const Stream& stream, int cameras, int runNumber) {
    pbase::VideoEngine* engine = pbase::VideoEngine::getInstance(&g_recorder);
    std::vector<std::string> ids;
    for (int camera = 0; camera < cameras; ++camera) {
        ids.push_back("run" + std::to_string(runNumber) + "-cam" + std::to_string(camera));
    }
    const size_t frames = stream.frames.size();
    g_recorder.prepare(ids, frames);
    std::vector<std::vector<Clock::time_point>> receivedAt(ids.size(), std::vector<Clock::time_point>(frames));

    const double cpuBefore = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const Clock::time_point wallBefore = Clock::now();
    for (const auto& id : ids) {
        engine->start(id);
    }
    const Clock::time_point start = Clock::now() + std::chrono::milliseconds(50);
    std::thread receiver([&] {
        for (size_t i = 0; i < frames; ++i) {
            const Frame& encoded = stream.frames[i];
            const pbase::PBFrameInfo info = frameInfo(stream, i);
            for (int camera = 0; camera < cameras; ++camera) {
                std::this_thread::sleep_until(arrival(start, camera, cameras, i));
                auto* frame = new pbase::PBMediaFrame(
                    ids[size_t(camera)], reinterpret_cast<const char*>(encoded.padded.data()), encoded.size, info);
                receivedAt[size_t(camera)][i] = Clock::now();
                engine->processVideoFrame(frame);
            }
        }
    });
    receiver.join();
    const size_t expected = frames * size_t(cameras);
    const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(3);
    while (g_recorder.total() < expected && Clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const double cpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore;
    const double wallMs = msSince(wallBefore, Clock::now());
    for (const auto& id : ids) {
        engine->stop(id);
    }

    RunResult result;
    result.frames = g_recorder.total();
    result.lost = expected - result.frames;
    const auto& deliveredAt = g_recorder.deliveredAt();
    for (size_t camera = 0; camera < ids.size(); ++camera) {
        for (size_t i = 0; i < frames; ++i) {
            if (deliveredAt[camera][i] != Clock::time_point()) {
                const double delay = msSince(receivedAt[camera][i], deliveredAt[camera][i]);
                result.delaysMs.push_back(delay);
                if (i >= size_t(1000 / kFrameIntervalMs)) {
                    result.settledDelaysMs.push_back(delay);
                }
            }
        }
    }
    result.cpuMsPerFrame = cpu * 1000 / double(std::max<size_t>(result.frames, 1));
    result.cores = cpu * 1000 / wallMs;
    result.wallMsPerFrame = wallMs / double(frames);
    return result;
}

struct Row {
    std::string stream;
    int cameras;
    RunResult bare, barePaced, engine;
};

void printRow(const Row& row) {
    std::printf("%-12s %4d | %7.3f %7.3f | %7.3f %5.3f %5.3f | %5.2f %5.2f | %6.1f %6.1f %6.1f %6.1f %6.1f | %4zu\n",
                row.stream.c_str(), row.cameras, row.bare.cpuMsPerFrame, row.barePaced.cpuMsPerFrame,
                row.engine.cpuMsPerFrame, row.engine.cpuMsPerFrame / row.bare.cpuMsPerFrame,
                row.engine.cpuMsPerFrame / row.barePaced.cpuMsPerFrame, row.barePaced.cores, row.engine.cores,
                percentile(row.barePaced.delaysMs, 0.5), percentile(row.barePaced.delaysMs, 0.95),
                percentile(row.engine.delaysMs, 0.5),
                percentile(row.engine.delaysMs, 0.95), percentile(row.engine.settledDelaysMs, 0.95), row.engine.lost);
}

// For a profiler: the bare loop over the stream once, then the engine with one frame in flight at a time.
void runProfile(const Stream& stream) {
    BareDecoder bare(stream.hevc);
    size_t bareDecoded = 0;
    for (const Frame& frame : stream.frames) {
        bareDecoded += bare.decode(frame) ? 1 : 0;
    }
    pbase::VideoEngine* engine = pbase::VideoEngine::getInstance(&g_recorder);
    const std::string id = "profile";
    const size_t frames = stream.frames.size();
    g_recorder.prepare({id}, frames);
    engine->start(id);
    for (size_t i = 0; i < frames; ++i) {
        const Frame& encoded = stream.frames[i];
        engine->processVideoFrame(new pbase::PBMediaFrame(id, reinterpret_cast<const char*>(encoded.padded.data()),
                                                          encoded.size, frameInfo(stream, i)));
        const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(60);
        while (g_recorder.total() < i + 1 && Clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    engine->stop(id);
    std::printf("profile, %s: bare loop %zu pictures, engine %zu of %zu frames\n", stream.label.c_str(), bareDecoded,
                g_recorder.total(), frames);
}

// The I420 to RGB32 conversion of 1080p pictures: ours against libswscale's, on one thread.
void benchConversion(const Stream& stream) {
    pbase::FFVideoDecoder decoder;
    std::vector<I420Picture> pictures;  // the decoder's shared pictures
    for (size_t i = 0; i < 25 && i < stream.frames.size(); ++i) {
        pbase::PBFrameInfo info;
        info.codec_id = stream.hevc ? pbase::PB_CODEC_HEVC : pbase::PB_CODEC_H264;
        info.width = static_cast<uint16_t>(stream.width);
        info.height = static_cast<uint16_t>(stream.height);
        pbase::PBMediaFrame frame("rgb", reinterpret_cast<const char*>(stream.frames[i].padded.data()),
                                  stream.frames[i].size, info);
        I420Picture picture;
        if (decoder.processVideoFrame(&frame) == 0 && frame.picturePlanes(picture.planes, picture.lineSizes)) {
            picture.width = frame.width;
            picture.height = frame.height;
            picture.owner = frame.pictureOwner;
            pictures.push_back(picture);
        }
    }
    if (pictures.empty()) {
        std::printf("I420 to RGB32: no picture decoded\n");
        return;
    }
    const int w = stream.width;
    const int h = stream.height;
    std::vector<uint8_t> ours(size_t(w) * size_t(h) * 4, 0);
    std::vector<uint8_t> theirs(ours.size(), 0);
    SwsContext* sws =
        sws_getContext(w, h, AV_PIX_FMT_YUV420P, w, h, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    auto convertOurs = [&](const I420Picture& picture) { globalI420ToRGB32(picture, ours.data()); };
    auto convertTheirs = [&](const I420Picture& picture) {
        uint8_t* out[1] = {theirs.data()};
        const int outStride[1] = {w * 4};
        sws_scale(sws, picture.planes, picture.lineSizes, 0, h, out, outStride);
    };
    // Warm both up once, and compare their pixels on the last picture.
    convertOurs(pictures.back());
    convertTheirs(pictures.back());
    double difference = 0;
    for (size_t i = 0; i < ours.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c) {
            difference += std::abs(int(ours[i + c]) - int(theirs[i + c]));
        }
    }
    const int rounds = 8;
    double oursCpu = 0;
    double theirsCpu = 0;
    for (int round = 0; round < rounds; ++round) {
        double before = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        for (const auto& picture : pictures) {
            convertOurs(picture);
        }
        oursCpu += cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - before;
        before = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        for (const auto& picture : pictures) {
            convertTheirs(picture);
        }
        theirsCpu += cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - before;
    }
    sws_freeContext(sws);
    const double conversions = double(rounds) * double(pictures.size());
    const double oursMs = oursCpu * 1000 / conversions;
    const double theirsMs = theirsCpu * 1000 / conversions;
    std::printf("\nI420 to RGB32, %dx%d, %zu pictures x %d rounds, one thread:\n", w, h, pictures.size(), rounds);
    std::printf("  globalI420ToRGB32  %7.3f ms per picture\n", oursMs);
    std::printf("  libswscale         %7.3f ms per picture\n", theirsMs);
    std::printf("  ratio (ours / libswscale) %.2f; mean difference %.2f levels per channel\n", oursMs / theirsMs,
                difference / (double(w) * h * 3));
}

// The system's load averages: other work on the machine disturbs the figures, so they go with them.
std::string loadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

}  // namespace

int main(int argc, char** argv) {
    const bool profile = argc == 3 && std::strcmp(argv[2], "--profile") == 0;
    if (argc < 2 || (argc > 2 && !profile)) {
        std::fprintf(stderr, "usage: %s STREAM_FOLDER [--profile]\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    struct StreamFile {
        const char* file;
        const char* label;
        bool hevc;
        int width;
        int height;
    };
    const StreamFile streamFiles[] = {{"h264_1080p.264", "H.264 1080p", false, 1920, 1080},
                                      {"hevc_1080p.265", "HEVC 1080p", true, 1920, 1080},
                                      {"h264_360p.264", "H.264 360p", false, 640, 360},
                                      {"hevc_360p.265", "HEVC 360p", true, 640, 360}};
    std::vector<Stream> streams;
    for (const StreamFile& file : streamFiles) {
        Stream stream;
        if (!loadStream(folder, file.file, file.label, file.hevc, file.width, file.height, &stream)) {
            return 1;
        }
        streams.push_back(std::move(stream));
    }
    // The engine reaches libavcodec through the media module, loaded on the first decoder's first frame:
    // once a process, so it is loaded here rather than counted as the first engine run's per-frame cost.
    if (!pbase::loadMediaLibrary()) {
        std::fprintf(stderr, "bench_video: the media module did not load\n");
        return 1;
    }
    if (profile) {
        runProfile(streams.front());
        return 0;
    }

    std::printf("bench_video: %u processors, load average %s; every stream %zu frames at %d ms intervals\n",
                std::thread::hardware_concurrency(), loadAverage().c_str(), streams.front().frames.size(),
                kFrameIntervalMs);
    std::printf(
        "CPU ms per frame: bare = libavcodec loop back to back, paced = the same loop decoding each frame\n"
        "at its arrival, engine = VideoEngine fed at arrival; cores = CPU time / wall time of the run;\n"
        "delay = receive to delivery (bare: arrival to decoded), bp = paced loop, ep = engine, ep95s without\n"
        "the first second (start-up);\n"
        "lost = frames without a picture.\n\n");
    std::printf("%-12s %4s | %7s %7s | %7s %5s %5s | %5s %5s | %6s %6s %6s %6s %6s | %4s\n", "stream", "cams",
                "bare", "paced", "engine", "/bare", "/pacd", "pcore", "ecore", "bp50", "bp95", "ep50", "ep95", "ep95s",
                "lost");
    std::vector<Row> rows;
    int runNumber = 0;
    for (const Stream& stream : streams) {
        for (int cameras : {1, 9}) {
            // One camera costs a few hundredths of a core, so a moment of the machine's own work moves its
            // ratio: its paced loop and engine run three times in turn, and the row shows the round whose
            // engine / paced ratio is the median.
            const int rounds = cameras == 1 ? 3 : 1;
            std::vector<std::pair<RunResult, RunResult>> tries;
            for (int round = 0; round < rounds; ++round) {
                RunResult paced = runBare(stream, cameras, true);
                tries.emplace_back(std::move(paced), runEngine(stream, cameras, ++runNumber));
            }
            std::sort(tries.begin(), tries.end(), [](const auto& a, const auto& b) {
                return a.second.cpuMsPerFrame / a.first.cpuMsPerFrame < b.second.cpuMsPerFrame / b.first.cpuMsPerFrame;
            });
            auto& [paced, engine] = tries[tries.size() / 2];
            Row row{stream.label, cameras, runBare(stream, cameras, false), std::move(paced), std::move(engine)};
            printRow(row);
            std::fflush(stdout);
            rows.push_back(std::move(row));
        }
    }

    // The targets: engine cost at most 1.15 times the bare decode and 1.15 times the same loop paced at
    // arrival (1.10 for nine 1080p H.264 cameras); nine 1080p H.264 cameras within 1.1 cores; p95 delay at
    // most one frame interval plus the decode time (a machine too busy to decode in time shows it in the paced
    // loop's own p95 delay, printed beside).
    std::printf("\nTargets:\n");
    for (const Row& row : rows) {
        const double ratio = row.engine.cpuMsPerFrame / row.bare.cpuMsPerFrame;
        const double pacedRatio = row.engine.cpuMsPerFrame / row.barePaced.cpuMsPerFrame;
        const double pacedGoal = row.stream == "H.264 1080p" && row.cameras == 9 ? 1.10 : 1.15;
        // One camera's bare loop runs alone, so its wall time per frame is the decode time.
        const Row* single = nullptr;
        for (const Row& other : rows) {
            if (other.stream == row.stream && other.cameras == 1) {
                single = &other;
            }
        }
        const double decodeMs = single->bare.wallMsPerFrame;
        const double p95 = percentile(row.engine.delaysMs, 0.95);
        std::printf(
            "  %-12s x%d: cost ratio %.3f (<= 1.15 %s), to paced %.3f (<= %.2f %s); p95 delay %.1f ms (<= %d + %.1f "
            "decode = %.1f %s; after the first second %.1f; the paced loop's own %.1f); I-frame decode %.1f ms\n",
            row.stream.c_str(), row.cameras, ratio, ratio <= 1.15 ? "met" : "MISSED", pacedRatio, pacedGoal,
            pacedRatio <= pacedGoal ? "met" : "MISSED", p95, kFrameIntervalMs, decodeMs,
            kFrameIntervalMs + decodeMs, p95 <= kFrameIntervalMs + decodeMs ? "met" : "MISSED",
            percentile(row.engine.settledDelaysMs, 0.95), percentile(row.barePaced.delaysMs, 0.95),
            single->bare.keyFrameDecodeMs);
        if (row.stream == "H.264 1080p" && row.cameras == 9) {
            std::printf("  %-12s x9: engine %.2f cores (<= 1.1 %s); bare decode at the same rate %.2f cores\n",
                        row.stream.c_str(), row.engine.cores, row.engine.cores <= 1.1 ? "met" : "MISSED",
                        row.barePaced.cores);
        }
    }

    benchConversion(streams.front());
    std::printf("load average at the end %s\n", loadAverage().c_str());
    return 0;
}
