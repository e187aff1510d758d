// Local recording and HLS download costs, each as a ratio against a baseline measured in the same run:
// - copy mode: process CPU per 1080p frame of PBMediaLocalRecord against a bare libavformat MP4 remux of
//   the same packets;
// - re-encoding: 1080p frames into a 360p recording (decode, scale, encode) fed at 25 frames a second:
//   CPU ms per frame against the 40 ms a frame may take, and the frames still queued when the feed ends;
// - HLS: PBHLSDownloader's CPU per MB of a local playlist against a bare read of its packets.
//
//   bench_localrecord STREAM_FOLDER PLAYLIST

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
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

// Counts all threads of the process, so work done away from the calling thread is included, while
// time spent sleeping adds next to nothing.
double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Serves both the recorder and the downloader. A reported failure is only printed: the run goes on
// and the exit code stays the same.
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
    // The time is split into whole seconds and the remaining milliseconds: 1700000000040 becomes
    // 1700000000 and 40. The full value would not fit in 32 bits.
    info.timestamp = uint32_t(ms / 1000);
    info.timestamp_ms = uint32_t(ms % 1000);
    return pbase::PBMediaFrame("BENCH", encoded.bytes.data(), int(encoded.bytes.size()), info);
}

// Has no time limit; it returns once the recorder's queue is empty. Callers use it before reading
// the clock, so that the cost of queued frames falls inside the interval.
void waitDrained(pbase::PBMediaLocalRecord& record) {
    while (record.queuedFrames() > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The SPS and PPS of an Annex B access unit, behind start codes, as the recorder makes its extradata.
std::vector<uint8_t> parameterSets(const std::vector<char>& unit) {
    std::vector<uint8_t> sets;
    const auto* data = reinterpret_cast<const uint8_t*>(unit.data());
    const size_t size = unit.size();
    // The bound keeps the byte after the start code, which holds the unit's type, inside the
    // buffer.
    for (size_t i = 0; i + 3 < size; ++i) {
        if (data[i] != 0 || data[i + 1] != 0 || data[i + 2] != 1) {
            continue;
        }
        size_t end = i + 3;
        // A unit ends at 00 00 01 or 00 00 00, neither of which can occur inside an H.264 unit.
        // Stopping at three zeros also leaves out the extra zero of a four-byte start code.
        while (end + 2 < size &&
               !(data[end] == 0 && data[end + 1] == 0 && (data[end + 2] == 1 || data[end + 2] == 0))) {
            ++end;
        }
        // No further start code was found, so the unit runs to the end of the buffer, including
        // the last two bytes the search could not test.
        if (end + 2 >= size) {
            end = size;
        }
        // The low five bits are the unit type: 0x67 gives 7, an SPS, and 0x68 gives 8, a PPS.
        const int type = data[i + 3] & 0x1f;
        if (type == 7 || type == 8) {
            sets.insert(sets.end(), {0, 0, 0, 1});
            sets.insert(sets.end(), data + i + 3, data + end);
        }
        // The loop's increment then lands on end. In 00 00 00 01 67 AA 00 00 00 01 68 BB the first
        // unit is found at 1 and ends at 6, the search goes on from 6, and the second is found at
        // 7.
        i = end - 1;
    }
    return sets;
}

// The same packets written by libavformat alone, described by the same parameter sets.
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
    // Taken from the first access unit, so the stream has to begin with one that carries its SPS
    // and PPS.
    const std::vector<uint8_t> sets = parameterSets(frames.front().bytes);
    // libavformat frees this buffer with the stream, so it must come from av_malloc's family. The
    // zeroed padding lets parsers read past the end and is not counted in extradata_size.
    stream->codecpar->extradata = static_cast<uint8_t*>(av_mallocz(sets.size() + AV_INPUT_BUFFER_PADDING_SIZE));
    std::memcpy(stream->codecpar->extradata, sets.data(), sets.size());
    stream->codecpar->extradata_size = int(sets.size());
    avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE);
    if (avformat_write_header(out, nullptr) < 0) {
        // A result of 0 stands for no baseline; the caller then prints a ratio of 0.00 instead of
        // dividing by it.
        return 0;
    }
    AVPacket* packet = av_packet_alloc();
    int64_t ms = 0;
    for (const auto& frame : frames) {
        av_new_packet(packet, int(frame.bytes.size()));
        std::memcpy(packet->data, frame.bytes.data(), frame.bytes.size());
        packet->flags = frame.isIFrame ? AV_PKT_FLAG_KEY : 0;
        // Writing the header may replace the requested 1/1000 time base, so times are rescaled to
        // the one now in the stream: at 1/16000, 40 ms becomes 640. Equal pts and dts suit only
        // streams without reordered pictures.
        packet->pts = packet->dts = av_rescale_q(ms, AVRational{1, 1000}, stream->time_base);
        packet->duration = av_rescale_q(40, AVRational{1, 1000}, stream->time_base);
        // This call takes over the packet's data and leaves the packet blank, so the same packet
        // can be filled again without an unref.
        av_interleaved_write_frame(out, packet);
        ms += 40;
    }
    av_packet_free(&packet);
    // The MP4 index is written here, so the trailer has to come before the output is closed.
    av_write_trailer(out);
    avio_closep(&out->pb);
    avformat_free_context(out);
    return cpuSeconds() - before;
}

// Returns the CPU seconds and puts the summed packet sizes of all streams in bytes. If the
// playlist does not open, it returns 0 and leaves bytes untouched.
double bareReadCpu(const std::string& playlist, int64_t* bytes) {
    const double before = cpuSeconds();
    AVFormatContext* in = nullptr;
    AVDictionary* options = nullptr;
    // Limits the playlist to local files, so no network time enters the baseline.
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    if (avformat_open_input(&in, ("file:" + playlist).c_str(), nullptr, &options) < 0) {
        av_dict_free(&options);
        return 0;
    }
    // Opening leaves the options it did not use in the dictionary, which the caller must free on
    // success as well as on failure.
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
    // The process id keeps the files of runs going on at the same time apart.
    const std::string tmp = "/tmp/bench_localrecord_" + std::to_string(::getpid());

    // Copy mode.
    const double bare = bareRemuxCpu(large, tmp + "-bare.mp4");
    double copyCpu = 0;
    {
        // The file's opening (the sound encoder's tables above all) is paid once: measured apart.
        pbase::PBMediaLocalRecord record("BENCH", (tmp + "-copy.mp4").c_str(), &handler);
        const double opening = cpuSeconds();
        record.startRecord();
        int64_t ms = 1700000000000LL;
        const pbase::PBMediaFrame first = frameOf(large.front(), 1920, 1080, ms);
        record.pushVideoFrame(&first);
        waitDrained(record);
        const double before = cpuSeconds();
        // Starts at 1 because the first frame has already been spent on opening the file. The
        // frames are pushed without pacing, since only CPU time is measured here.
        for (size_t i = 1; i < large.size(); ++i) {
            const pbase::PBMediaFrame pushed = frameOf(large[i], 1920, 1080, ms += 40);
            record.pushVideoFrame(&pushed);
        }
        waitDrained(record);
        copyCpu = cpuSeconds() - before;
        record.stopRecord();
        std::printf("opening the file: %.1f ms CPU once\n", (before - opening) * 1000);
    }
    // Leaves out the first frame, so the stream needs at least two. For example, 0.0299 s over 299
    // frames is 0.100 ms each.
    const double perFrame = copyCpu / double(large.size() - 1);
    std::printf("copy mode: %.3f ms CPU per 1080p frame, bare remux %.3f ms: ratio %.2f\n", perFrame * 1000,
                bare * 1000 / large.size(), bare > 0 ? perFrame / (bare / large.size()) : 0.0);

    // Re-encoding: a 360p recording receiving 1080p frames at 25 frames a second.
    {
        pbase::PBMediaLocalRecord record("BENCH", (tmp + "-reencode.mp4").c_str(), &handler);
        record.startRecord();
        int64_t ms = 1700000000000LL;
        // The small frame comes first because it makes this a 360p recording; the 1080p frames
        // that follow then have to be scaled and encoded.
        const pbase::PBMediaFrame first = frameOf(small.front(), 640, 360, ms);
        record.pushVideoFrame(&first);
        waitDrained(record);
        const double before = cpuSeconds();
        auto next = std::chrono::steady_clock::now();
        for (const auto& frame : large) {
            const pbase::PBMediaFrame pushed = frameOf(frame, 1920, 1080, ms += 40);
            record.pushVideoFrame(&pushed);
            // The deadline moves by a fixed 40 ms instead of sleeping 40 ms after each push, so
            // the time a push takes does not slow the feed. After a late push the next sleep is
            // shorter.
            next += std::chrono::milliseconds(40);
            std::this_thread::sleep_until(next);
        }
        // Read before the queue is drained, as it would be 0 afterwards. It shows whether the
        // recorder kept up, which the CPU ratio alone does not, since that adds up all threads.
        const size_t left = record.queuedFrames();
        waitDrained(record);
        const double cpu = cpuSeconds() - before;
        record.stopRecord();
        std::printf(
            "re-encode: %.1f ms CPU per 1080p frame against 40 ms (ratio %.2f); %zu of %zu frames still "
            "queued when the feed ended\n",
            cpu * 1000 / large.size(), cpu * 1000 / large.size() / 40, left, large.size());
    }

    // HLS download of a local playlist.
    int64_t bytes = 0;
    // Reads the same playlist first; its byte count is the divisor for both the downloader's and
    // the bare figure.
    const double read = bareReadCpu(argv[2], &bytes);
    pbase::PBHLSDownloader* downloader =
        pbase::PBHLSDownloader::createInstance(argv[2], (tmp + "-hls.mp4").c_str(), &handler);
    const double before = cpuSeconds();
    downloader->start();
    // start() is followed by a wait for the end, so the whole download is inside the interval and
    // the downloader is deleted only once it is done.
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
