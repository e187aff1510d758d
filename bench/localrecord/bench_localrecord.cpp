// Local recording and HLS download costs, each as a ratio against a baseline measured in the same run:
// - copy mode: process CPU per 1080p frame of PBMediaLocalRecord against a bare libavformat MP4 remux of
//   the same packets;
// - re-encoding: 1080p frames into a 360p recording (decode, scale, encode) fed at 25 frames a second:
//   CPU ms per frame against the 40 ms a frame may take, and the frames still queued when the feed ends;
// - HLS: PBHLSDownloader's CPU per MB of a local playlist against a bare read of its packets.
//
//   bench_localrecord STREAM_FOLDER PLAYLIST

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <unistd.h>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

#include "H26xStream.h"
#include "PBase.h"
#include "media/PBHLSDownloader.h"
#include "media/PBMediaLocalRecord.h"

namespace {

double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

class NoHandler : public pbase::PBaseLocalRecodeHandler, public pbase::PBHLSDownloaderHandler {
public:
    void onLocalRecordError(const std::string&) override { std::printf("recording failed\n"); }
    void onLocalRecordDuration(const std::string&, int64_t) override {}
    void onDownloadProgress(const char*, int) override {}
    void onDownLoadState(const char*, int code) override {
        if (code != 0) {
            std::printf("download failed: %d\n", code);
        }
    }
};

pbase::PBMediaFrame frameOf(const testsupport::EncodedFrame& encoded, int width, int height, int64_t ms) {
    pbase::PBFrameInfo info;
    info.codec_id = pbase::PB_CODEC_H264;
    info.flags = encoded.isIFrame ? 1 : 0;
    info.width = uint16_t(width);
    info.height = uint16_t(height);
    info.timestamp = uint32_t(ms / 1000);
    info.timestamp_ms = uint32_t(ms % 1000);
    return pbase::PBMediaFrame("BENCH", encoded.bytes.data(), int(encoded.bytes.size()), info);
}

void waitDrained(pbase::PBMediaLocalRecord& record) {
    while (record.queuedFrames() > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The same packets written by libavformat alone.
double bareRemuxCpu(const std::vector<testsupport::EncodedFrame>& frames, const std::string& path) {
    const double before = cpuSeconds();
    AVFormatContext* out = nullptr;
    avformat_alloc_output_context2(&out, nullptr, nullptr, path.c_str());
    AVStream* stream = avformat_new_stream(out, nullptr);
    stream->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    stream->codecpar->codec_id = AV_CODEC_ID_H264;
    stream->codecpar->width = 1920;
    stream->codecpar->height = 1080;
    stream->time_base = AVRational{1, 1000};
    avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE);
    if (avformat_write_header(out, nullptr) < 0) {
        return 0;
    }
    AVPacket* packet = av_packet_alloc();
    int64_t ms = 0;
    for (const auto& frame : frames) {
        av_new_packet(packet, int(frame.bytes.size()));
        std::memcpy(packet->data, frame.bytes.data(), frame.bytes.size());
        packet->flags = frame.isIFrame ? AV_PKT_FLAG_KEY : 0;
        packet->pts = packet->dts = av_rescale_q(ms, AVRational{1, 1000}, stream->time_base);
        packet->duration = av_rescale_q(40, AVRational{1, 1000}, stream->time_base);
        av_interleaved_write_frame(out, packet);
        ms += 40;
    }
    av_packet_free(&packet);
    av_write_trailer(out);
    avio_closep(&out->pb);
    avformat_free_context(out);
    return cpuSeconds() - before;
}

double bareReadCpu(const std::string& playlist, int64_t* bytes) {
    const double before = cpuSeconds();
    AVFormatContext* in = nullptr;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    if (avformat_open_input(&in, ("file:" + playlist).c_str(), nullptr, &options) < 0) {
        av_dict_free(&options);
        return 0;
    }
    av_dict_free(&options);
    avformat_find_stream_info(in, nullptr);
    AVPacket* packet = av_packet_alloc();
    *bytes = 0;
    while (av_read_frame(in, packet) >= 0) {
        *bytes += packet->size;
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&in);
    return cpuSeconds() - before;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_localrecord STREAM_FOLDER PLAYLIST\n");
        return 2;
    }
    const std::string folder = argv[1];
    const auto large = testsupport::readAccessUnits(folder + "/h264_1080p.264", false);
    const auto small = testsupport::readAccessUnits(folder + "/h264_360p.264", false);
    if (large.empty() || small.empty()) {
        std::fprintf(stderr, "streams missing in %s\n", folder.c_str());
        return 1;
    }
    NoHandler handler;
    const std::string tmp = "/tmp/bench_localrecord_" + std::to_string(::getpid());

    // Copy mode.
    const double bare = bareRemuxCpu(large, tmp + "-bare.mp4");
    double copyCpu = 0;
    {
        pbase::PBMediaLocalRecord record("BENCH", (tmp + "-copy.mp4").c_str(), &handler);
        record.startRecord();
        const double before = cpuSeconds();
        int64_t ms = 1700000000000LL;
        for (const auto& frame : large) {
            const pbase::PBMediaFrame pushed = frameOf(frame, 1920, 1080, ms += 40);
            record.pushVideoFrame(&pushed);
        }
        waitDrained(record);
        record.stopRecord();
        copyCpu = cpuSeconds() - before;
    }
    std::printf("copy mode: %.3f ms CPU per 1080p frame, bare remux %.3f ms: ratio %.2f\n",
                copyCpu * 1000 / large.size(), bare * 1000 / large.size(), bare > 0 ? copyCpu / bare : 0.0);

    // Re-encoding: a 360p recording receiving 1080p frames at 25 frames a second.
    {
        pbase::PBMediaLocalRecord record("BENCH", (tmp + "-reencode.mp4").c_str(), &handler);
        record.startRecord();
        int64_t ms = 1700000000000LL;
        const pbase::PBMediaFrame first = frameOf(small.front(), 640, 360, ms);
        record.pushVideoFrame(&first);
        waitDrained(record);
        const double before = cpuSeconds();
        auto next = std::chrono::steady_clock::now();
        for (const auto& frame : large) {
            const pbase::PBMediaFrame pushed = frameOf(frame, 1920, 1080, ms += 40);
            record.pushVideoFrame(&pushed);
            next += std::chrono::milliseconds(40);
            std::this_thread::sleep_until(next);
        }
        const size_t left = record.queuedFrames();
        waitDrained(record);
        const double cpu = cpuSeconds() - before;
        record.stopRecord();
        std::printf("re-encode: %.1f ms CPU per 1080p frame against 40 ms (ratio %.2f); %zu of %zu frames still "
                    "queued when the feed ended\n",
                    cpu * 1000 / large.size(), cpu * 1000 / large.size() / 40, left, large.size());
    }

    // HLS download of a local playlist.
    int64_t bytes = 0;
    const double read = bareReadCpu(argv[2], &bytes);
    pbase::PBHLSDownloader* downloader =
        pbase::PBHLSDownloader::createInstance(argv[2], (tmp + "-hls.mp4").c_str(), &handler);
    const double before = cpuSeconds();
    downloader->start();
    downloader->waitForEnd();
    const double hls = cpuSeconds() - before;
    delete downloader;
    const double megabytes = double(bytes) / (1024 * 1024);
    std::printf("HLS remux: %.2f ms CPU per MB, bare read %.2f ms per MB: ratio %.2f\n", hls * 1000 / megabytes,
                read * 1000 / megabytes, read > 0 ? hls / read : 0.0);
    for (const char* suffix : {"-bare.mp4", "-copy.mp4", "-reencode.mp4", "-hls.mp4"}) {
        std::remove((tmp + suffix).c_str());
    }
    return 0;
}
