// Video surface cost, as ratios against baselines measured in the same run:
// 1. the I420 -> RGB32 converter against libswscale on 1080p pictures (one thread, CPU time), with the
//    number of channel values in which the two differ; and the conversion at a 640x360 tile's size against
//    libswscale's nearest-pixel scaling to that size;
// 2. one 640x360 tile fed 1080p pictures at 25 a second, for the OpenGL path and the painted path (each
//    asked for in the run's own Set.ini, the painted one in a child run, see runPaintedChild), each picture
//    decoded on the feeding thread just before it is handed over, as in the client: the process's CPU time
//    per picture (every thread: the hand-over on the feeding thread, render thread, GUI thread, Mesa's
//    rasteriser threads), less what the same window costs without pictures and less the feeding thread's
//    decoding and waiting, against the CPU time of decoding the picture; medians of several rounds (the
//    ratio: of each round's own);
// 3. nine such tiles, each fed by its own thread that decodes the 1080p stream at 25 pictures a second:
//    the cores the whole process uses against the 1.5-core goal, and the surfaces' share (the cores beyond
//    decoding alone, measured in a round just before), medians of several rounds.
// Each row says which path its surfaces took; the head line says which one the client would choose here.
//
//   bench_surfaces STREAM.264      (run it on an X display; the run-bench-surfaces target passes the stream)

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QGridLayout>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

#include "GlobalSetting.h"
#include "H26xStream.h"
#include "I420ToRGB32.h"
#include "UICameraShowWidget.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFrameIntervalMs = 40;  // 25 pictures a second, what the cameras send
constexpr double kCoreGoal = 1.5;
constexpr double kPaintedTileGoal = 0.3;    // one 640x360 tile, painted, against the decode of its picture
constexpr double kPaintedShareGoal = 0.15;  // nine painted 520x300 tiles: the surfaces' cores beyond decoding
// Each figure is a median of rounds (see surfaceCostPerPicture and nineAgainstDecoding).
constexpr int kTileRounds = 5;
constexpr int kTileSeconds = 3;
constexpr int kNineRounds = 3;
constexpr int kNineSeconds = 4;

double cpuSeconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

std::string loadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// A single-threaded H.264 decoder (live video decodes without frame threads) that shares its picture by its
// planes and owner, as the client's decoder does.
class Decoder {
public:
    Decoder() {
        const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
        m_context = avcodec_alloc_context3(codec);
        m_context->thread_count = 1;
        avcodec_open2(m_context, codec, nullptr);
        m_frame = av_frame_alloc();
        m_packet = av_packet_alloc();
    }
    ~Decoder() {
        av_packet_free(&m_packet);
        av_frame_free(&m_frame);
        avcodec_free_context(&m_context);
    }
    // Decodes one access unit (padded); true with the picture in `out` when one came out.
    bool decode(const std::vector<uint8_t>& padded, int size, I420Picture* out) {
        m_packet->data = const_cast<uint8_t*>(padded.data());
        m_packet->size = size;
        if (avcodec_send_packet(m_context, m_packet) < 0 || avcodec_receive_frame(m_context, m_frame) < 0) {
            return false;
        }
        AVFrame* shared = av_frame_clone(m_frame);
        av_frame_unref(m_frame);
        *out = I420Picture{{shared->data[0], shared->data[1], shared->data[2]},
                           {shared->linesize[0], shared->linesize[1], shared->linesize[2]},
                           shared->width,
                           shared->height,
                           std::shared_ptr<const void>(shared, [](AVFrame* picture) { av_frame_free(&picture); })};
        return true;
    }

private:
    AVCodecContext* m_context = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
};

struct Stream {
    std::vector<std::vector<uint8_t>> units;  // padded access units
    std::vector<int> sizes;
};

Stream loadStream(const std::string& path) {
    Stream stream;
    for (const auto& unit : testsupport::readAccessUnits(path, false)) {
        std::vector<uint8_t> padded(unit.bytes.begin(), unit.bytes.end());
        padded.resize(unit.bytes.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
        stream.sizes.push_back(int(unit.bytes.size()));
        stream.units.push_back(std::move(padded));
    }
    return stream;
}

struct Pictures {
    std::vector<I420Picture> frames;  // the decoder's shared pictures
    int width = 0;
    int height = 0;
};

Pictures decodeAll(const Stream& stream, size_t count) {
    Pictures pictures;
    Decoder decoder;
    I420Picture picture;
    for (size_t i = 0; i < stream.units.size() && pictures.frames.size() < count; ++i) {
        if (decoder.decode(stream.units[i], stream.sizes[i], &picture)) {
            pictures.width = picture.width;
            pictures.height = picture.height;
            pictures.frames.push_back(picture);
        }
    }
    return pictures;
}

// Converts every picture with `ours`, then with `theirs`, `rounds` times over on this thread: the CPU
// milliseconds per picture of each.
template <typename Ours, typename Theirs>
std::pair<double, double> msPerPicture(const Pictures& pictures, int rounds, const Ours& ours, const Theirs& theirs) {
    double oursCpu = 0;
    double theirsCpu = 0;
    for (int round = 0; round < rounds; ++round) {
        double before = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        for (const auto& p : pictures.frames) {
            ours(p);
        }
        oursCpu += cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - before;
        before = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        for (const auto& p : pictures.frames) {
            theirs(p);
        }
        theirsCpu += cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - before;
    }
    const double n = double(rounds) * double(pictures.frames.size());
    return {oursCpu * 1000 / n, theirsCpu * 1000 / n};
}

void benchConverter(const Pictures& pictures) {
    const int w = pictures.width;
    const int h = pictures.height;
    std::vector<uint8_t> ours(size_t(w) * h * 4, 0);
    std::vector<uint8_t> theirs(ours.size(), 0);
    SwsContext* sws =
        sws_getContext(w, h, AV_PIX_FMT_YUV420P, w, h, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    auto convertOurs = [&](const I420Picture& p) { globalI420ToRGB32(p, ours.data()); };
    auto convertTheirs = [&](const I420Picture& p) {
        uint8_t* out[1] = {theirs.data()};
        const int outStride[1] = {w * 4};
        sws_scale(sws, p.planes, p.lineSizes, 0, h, out, outStride);
    };
    convertOurs(pictures.frames.back());
    convertTheirs(pictures.frames.back());
    size_t differing = 0;
    for (size_t i = 0; i < ours.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c) {
            differing += ours[i + c] != theirs[i + c];
        }
    }
    const int rounds = 6;
    const auto [oursMs, theirsMs] = msPerPicture(pictures, rounds, convertOurs, convertTheirs);
    sws_freeContext(sws);
    std::printf("\n1. I420 -> RGB32, %dx%d, %zu pictures x %d rounds, one thread\n", w, h, pictures.frames.size(),
                rounds);
    std::printf("   globalI420ToRGB32 %.3f ms, libswscale %.3f ms per picture: ratio %.2f (goal <= 1.50: %s)\n", oursMs,
                theirsMs, oursMs / theirsMs, oursMs / theirsMs <= 1.5 ? "met" : "MISSED");
    std::printf("   channel values that differ from libswscale's (its own rounding): %.2f%%\n",
                100.0 * double(differing) / (double(w) * h * 3));

    // At a tile's size: only the shown pixels are converted.
    const int tileWidth = 640;
    const int tileHeight = 360;
    SwsContext* point = sws_getContext(w, h, AV_PIX_FMT_YUV420P, tileWidth, tileHeight, AV_PIX_FMT_BGRA, SWS_POINT,
                                       nullptr, nullptr, nullptr);
    auto scaledOurs = [&](const I420Picture& p) { globalI420ToRGB32Scaled(p, ours.data(), tileWidth, tileHeight); };
    auto scaledTheirs = [&](const I420Picture& p) {
        uint8_t* out[1] = {theirs.data()};
        const int outStride[1] = {tileWidth * 4};
        sws_scale(point, p.planes, p.lineSizes, 0, h, out, outStride);
    };
    const auto [scaledOursMs, scaledTheirsMs] = msPerPicture(pictures, rounds, scaledOurs, scaledTheirs);
    sws_freeContext(point);
    std::printf("   at %dx%d: globalI420ToRGB32Scaled %.3f ms, libswscale's nearest pixel %.3f ms per picture: "
                "ratio %.2f\n",
                tileWidth, tileHeight, scaledOursMs, scaledTheirsMs, scaledOursMs / scaledTheirsMs);
}

// Runs the event loop for `ms`, as the client runs it (asleep until something comes), while the feeding
// threads run; returns process CPU seconds used.
double runFor(int ms) {
    const double before = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - before;
}

struct Tiles {
    QWidget window;
    std::vector<CUICameraShowWidget*> surfaces;
};

// A window of `count` tiles (three to a row), shown and with their renderers started; they take the path
// this run's Set.ini asks for.
std::unique_ptr<Tiles> makeTiles(int count, int tileWidth, int tileHeight) {
    auto tiles = std::make_unique<Tiles>();
    auto* grid = new QGridLayout(&tiles->window);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < count; ++i) {
        auto* surface = new CUICameraShowWidget;
        surface->setFixedSize(tileWidth, tileHeight);
        grid->addWidget(surface, i / 3, i % 3);
        tiles->surfaces.push_back(surface);
    }
    tiles->window.show();
    for (auto* surface : tiles->surfaces) {
        surface->ShowVideoWindow();
    }
    runFor(500);  // the windows appear and the renderers start (or give way to painting)
    return tiles;
}

// How many of the tiles draw with OpenGL.
int openGLSurfaces(const Tiles& tiles) {
    return int(std::count_if(tiles.surfaces.begin(), tiles.surfaces.end(),
                             [](const CUICameraShowWidget* surface) { return surface->IsUsingD3D(); }));
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

// One tile fed at 25 pictures a second by a thread that decodes each picture just before it hands it over,
// as the client's decode thread does: the process's CPU time per picture beyond the idle window and the
// feeding thread's own work (its decoding and its waiting for the next picture's time, which in the client
// are the decode thread's: everything on that thread but the hand-over), and the decoding per picture.
struct TileCost {
    double surfaceMs = -1;
    double decodeMs = -1;
    double ratio = -1;  // surface / decoding, the median of the rounds' own ratios
};

// The median of `rounds` rounds of `seconds` each (a busy moment of the machine spoils one round, not the
// figure).
TileCost surfaceCostPerPicture(const Stream& stream, bool painted, int rounds, int seconds) {
    auto tiles = makeTiles(1, 640, 360);
    if (tiles->surfaces.front()->IsUsingD3D() == painted) {
        return {};  // the asked-for path is not available here
    }
    // The same window without pictures first: what the event loop and the renderer cost by themselves
    // is not the pictures' cost.
    const auto idleStart = Clock::now();
    const double idleCores = runFor(3000) / std::chrono::duration<double>(Clock::now() - idleStart).count();
    std::vector<double> surfaceMs;
    std::vector<double> decodeMs;
    std::vector<double> ratios;
    Decoder decoder;
    size_t unit = 0;
    for (int round = 0; round < rounds; ++round) {
        std::atomic<bool> stop{false};
        int fed = 0;
        double decodeCpu = 0;
        const auto start = Clock::now();
        const double before = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        double feedingCpu = 0;  // the feeding thread's CPU time outside the hand-over
        std::thread feeder([&] {
            const double feederStart = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
            double handOverCpu = 0;
            auto due = Clock::now();
            I420Picture picture;
            while (!stop.load()) {
                const double decodeStart = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
                const size_t at = unit++ % stream.units.size();
                const bool decoded = decoder.decode(stream.units[at], stream.sizes[at], &picture);
                const double handOverStart = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
                decodeCpu += handOverStart - decodeStart;
                if (decoded) {
                    tiles->surfaces.front()->SetFrame(picture);
                    ++fed;
                }
                handOverCpu += cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - handOverStart;
                due += std::chrono::milliseconds(kFrameIntervalMs);
                std::this_thread::sleep_until(due);
            }
            feedingCpu = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - feederStart - handOverCpu;
        });
        runFor(seconds * 1000);
        stop.store(true);
        feeder.join();
        const double cpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - before -
                           idleCores * std::chrono::duration<double>(Clock::now() - start).count() - feedingCpu;
        surfaceMs.push_back(cpu * 1000 / std::max(1, fed));
        decodeMs.push_back(decodeCpu * 1000 / std::max(1, fed));
        ratios.push_back(surfaceMs.back() / decodeMs.back());
    }
    for (auto* surface : tiles->surfaces) {
        surface->HideVideoWindow();
    }
    return {median(surfaceMs), median(decodeMs), median(ratios)};
}

// Nine tiles, each with a thread decoding the stream at 25 pictures a second and handing every picture
// to its tile (tiles null: decoding alone). Returns the cores the process used.
struct Load {
    double cores = 0;
    double cpuMsPerPicture = 0;  // process CPU per decoded picture
};

Load nineTiles(const Stream& stream, Tiles* tiles, int seconds) {
    std::atomic<bool> stop{false};
    std::atomic<int> decoded{0};
    std::vector<std::thread> cameras;
    const auto wallStart = Clock::now();
    const double before = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    for (int camera = 0; camera < 9; ++camera) {
        cameras.emplace_back([&, camera] {
            Decoder decoder;
            I420Picture picture;
            auto next = Clock::now() + std::chrono::milliseconds(camera * kFrameIntervalMs / 9);
            for (size_t i = 0; !stop.load(); ++i) {
                std::this_thread::sleep_until(next);
                next += std::chrono::milliseconds(kFrameIntervalMs);
                const size_t unit = i % stream.units.size();
                if (!decoder.decode(stream.units[unit], stream.sizes[unit], &picture)) {
                    continue;
                }
                ++decoded;
                if (tiles) {
                    tiles->surfaces[size_t(camera)]->SetFrame(picture);
                }
            }
        });
    }
    runFor(seconds * 1000);
    stop.store(true);
    for (auto& camera : cameras) {
        camera.join();
    }
    const double cpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - before;
    return {cpu / std::chrono::duration<double>(Clock::now() - wallStart).count(),
            cpu * 1000 / std::max(1, decoded.load())};
}

// Nine tiles fed as above against decoding alone, in `rounds` pairs of rounds of `seconds` each, the two
// of a pair one after the other: the medians of the cores with the tiles and of each pair's difference (the
// surfaces' share).
struct Nine {
    double cores = -1;
    double share = -1;
};

Nine nineAgainstDecoding(const Stream& stream, Tiles* tiles, int rounds, int seconds) {
    std::vector<double> cores;
    std::vector<double> shares;
    for (int round = 0; round < rounds; ++round) {
        const double alone = nineTiles(stream, nullptr, seconds).cores;
        cores.push_back(nineTiles(stream, tiles, seconds).cores);
        shares.push_back(cores.back() - alone);
    }
    return {median(cores), median(shares)};
}

// The painted rows, measured in a child run of this program whose Set.ini asks for painting: there no
// window ever held an OpenGL child, as where the client paints (a window that once held one keeps
// composing through OpenGL, which would be charged to the painted path).
struct PaintedFigures {
    TileCost tile;
    Nine nine;
    int nineOpenGL = -1;  // how many of the nine tiles drew with OpenGL
};

// The run's own Set.ini (in a folder of its own), asking for `path`.
void askForPath(QTemporaryDir& folder, const char* path) {
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder.path()));
    globalWriteSetting(QStringLiteral(DEF_SETTING_KEY_LIVEVIDEOPATH), QString::fromLatin1(path));
}

PaintedFigures runPaintedChild(const char* program, const char* streamPath) {
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QString::fromLocal8Bit(program), {QString::fromLocal8Bit(streamPath), "--painted-child"});
    PaintedFigures figures;
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished(5000);
        return figures;
    }
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() == 3 && words[0] == "RESULT") {
            if (words[1] == "tile") {
                figures.tile.surfaceMs = words[2].toDouble();
            } else if (words[1] == "tileDecode") {
                figures.tile.decodeMs = words[2].toDouble();
            } else if (words[1] == "tileRatio") {
                figures.tile.ratio = words[2].toDouble();
            } else if (words[1] == "nine") {
                figures.nine.cores = words[2].toDouble();
            } else if (words[1] == "nineShare") {
                figures.nine.share = words[2].toDouble();
            } else if (words[1] == "nineOpenGL") {
                figures.nineOpenGL = words[2].toInt();
            }
        }
    }
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s STREAM.264 (on an X display)\n", argv[0]);
        return 2;
    }
    const bool paintedChild = argc > 2 && std::string(argv[2]) == "--painted-child";
    QTemporaryDir settingsFolder;
    // Software OpenGL (Xvfb) would choose painting by itself: each run asks for the path it measures.
    askForPath(settingsFolder, paintedChild ? "painted" : "opengl");
    QApplication app(argc, argv);
    const Stream stream = loadStream(argv[1]);
    if (stream.units.empty()) {
        std::fprintf(stderr, "bench_surfaces: no stream in %s\n", argv[1]);
        return 1;
    }
    const Pictures pictures = decodeAll(stream, 50);
    if (pictures.frames.empty()) {
        std::fprintf(stderr, "bench_surfaces: nothing decoded\n");
        return 1;
    }
    if (paintedChild) {
        const TileCost tile = surfaceCostPerPicture(stream, true, kTileRounds, kTileSeconds);
        std::printf("RESULT tile %f\nRESULT tileDecode %f\nRESULT tileRatio %f\n", tile.surfaceMs, tile.decodeMs,
                    tile.ratio);
        auto tiles = makeTiles(9, 520, 300);
        std::printf("RESULT nineOpenGL %d\n", openGLSurfaces(*tiles));
        const Nine nine = nineAgainstDecoding(stream, tiles.get(), kNineRounds, kNineSeconds);
        std::printf("RESULT nine %f\nRESULT nineShare %f\n", nine.cores, nine.share);
        for (auto* surface : tiles->surfaces) {
            surface->HideVideoWindow();
        }
        return 0;
    }
    std::printf("bench_surfaces: %u hardware threads, load average %s, platform %s, OpenGL %s\n",
                std::thread::hardware_concurrency(), loadAverage().c_str(), qPrintable(QApplication::platformName()),
                videoshow::openGLAvailable() ? "available" : "NOT available (the OpenGL rows fall back to painting)");
    if (QOpenGLContext context; context.create()) {
        QOffscreenSurface surface;
        surface.setFormat(context.format());
        surface.create();
        if (context.makeCurrent(&surface)) {
            const QString renderer =
                QString::fromLatin1(reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER)));
            std::printf("OpenGL renderer: %s: the client chooses the %s path here\n", qPrintable(renderer),
                        videoshow::isSoftwareRenderer(renderer) ? "painted" : "OpenGL");
            context.doneCurrent();
        }
    }

    benchConverter(pictures);

    // Nine cameras decoding alone: what the nine tiles add to it is the surfaces' cost.
    const Load decodeOnly = nineTiles(stream, nullptr, 8);
    std::printf(
        "\nbaseline: nine cameras decoding %dx%d H.264 at 25/s without surfaces: %.2f cores, %.3f ms CPU per "
        "picture\n",
        pictures.width, pictures.height, decodeOnly.cores, decodeOnly.cpuMsPerPicture);

    const TileCost openGLTile = surfaceCostPerPicture(stream, false, kTileRounds, kTileSeconds);
    Nine openGLNine;
    int nineOpenGL = 0;
    {
        auto tiles = makeTiles(9, 520, 300);
        nineOpenGL = openGLSurfaces(*tiles);
        if (nineOpenGL > 0) {
            openGLNine = nineAgainstDecoding(stream, tiles.get(), kNineRounds, kNineSeconds);
        }
        for (auto* surface : tiles->surfaces) {
            surface->HideVideoWindow();
        }
    }
    const PaintedFigures painted = runPaintedChild(argv[0], argv[1]);

    std::printf("\n2. one 640x360 tile fed %dx%d pictures at 25/s, each decoded just before: process CPU per "
                "picture beyond the idle window and the feeding thread's decoding and waiting\n",
                pictures.width, pictures.height);
    auto tileRow = [&](const char* path, const TileCost& cost, double goal) {
        if (cost.surfaceMs < 0) {
            std::printf("   %-8s not measured (not available here)\n", path);
            return;
        }
        const double ratio = cost.ratio;
        std::printf("   %-8s %.3f ms, its decoding %.3f ms: %.2f x the decode of the picture", path, cost.surfaceMs,
                    cost.decodeMs, ratio);
        if (goal > 0) {
            std::printf(" (goal <= %.2f: %s)", goal, ratio <= goal ? "met" : "MISSED");
        }
        std::printf("\n");
    };
    tileRow("OpenGL", openGLTile, 0);
    tileRow("painted", painted.tile, kPaintedTileGoal);

    std::printf("\n3. nine 1080p cameras decoded at 25/s, each into a 520x300 tile: cores used by the process\n");
    std::printf("   decoding alone %.2f cores: %.2f x the %.1f-core goal\n", decodeOnly.cores,
                decodeOnly.cores / kCoreGoal, kCoreGoal);
    auto nineRow = [&](const char* path, const Nine& nine, int openGLTiles, double shareGoal) {
        if (nine.cores < 0) {
            std::printf("   %-8s not measured (not available here)\n", path);
            return;
        }
        const double cores = nine.cores;
        const double share = nine.share;
        std::printf("   %-8s %.2f cores: %.2f x the %.1f-core goal (%s); the surfaces' share %.2f cores", path, cores,
                    cores / kCoreGoal, kCoreGoal, cores <= kCoreGoal ? "met" : "MISSED", share);
        if (shareGoal > 0) {
            std::printf(" (goal <= %.2f: %s)", shareGoal, share <= shareGoal ? "met" : "MISSED");
        }
        std::printf("; tiles drawing with OpenGL %d of 9, painting %d\n", openGLTiles, 9 - openGLTiles);
    };
    nineRow("OpenGL", openGLNine, nineOpenGL, 0);
    nineRow("painted", painted.nine, painted.nineOpenGL, kPaintedShareGoal);
    return 0;
}
