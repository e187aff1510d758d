// Fuzz entry of the cloud clips as the client reads them: the input after its first byte is a clip as the
// cloud service serves it (an MPEG-TS segment of a playlist, an MP4 file; FFmpeg guesses the format from
// the bytes, as it does with the service's). Bit 0 of the first byte picks the reader:
//   clear: the clip player plays it to its end (the read thread's demuxing, stream choice and timestamps,
//     the decoders, the pictures' I420 copies, the sound's resampling for the output), at the speed bits
//     1-2 pick (1, 2, 4 or 8, as the fast cloud lists play), on a clock kClockRate times as fast as real
//     time, the sound going to SDL's disk driver and from there to /dev/null;
//   set: the download of a cloud range copies it into an MP4 file (the stream copy, the timestamp rewrite).
// A clip the player has not ended after kMaxPlayMs is stopped, as the user would stop it.
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

#include "media/MediaLibrary.h"
#include "media/PBHLSDownloader.h"
#include "media/PBMediaPlayer.h"
#include "media/PBPlayerState.h"

namespace {

using namespace pbase;

constexpr double kClockRate = 16;
constexpr int kMaxPlayMs = 5000;

double FastNow() {
    static const auto s_start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - s_start).count() * kClockRate;
}

// The player's end: its end or an error.
class CPlayEnd : public QZPlayViewHandler {
public:
    void onPlayProgress(double, int64_t) override {}
    void onVideoFrame(const unsigned char*, int, int) override {}
    void onDuration(int) override {}
    void onPlayEnd() override { End(); }
    void onPlayError(int) override { End(); }

    void Wait() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_ended.wait_for(lock, std::chrono::milliseconds(kMaxPlayMs), [this] { return m_bEnded; });
    }

private:
    void End() {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_bEnded = true;
        m_ended.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_bEnded = false;
};

class CDownloadEnd : public PBHLSDownloaderHandler {
public:
    void onDownloadProgress(const char*, int) override {}
    void onDownLoadState(const char*, int) override {}
};

// Set up once: the media libraries, the sound to nowhere, the fast clock, and the files' names.
const std::string& ClipPath() {
    static const std::string s_path = [] {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);
        loadMediaLibrary();
        setPlayerNowSource(&FastNow);
        const char* szTemp = std::getenv("TMPDIR");
        return std::string(szTemp && *szTemp ? szTemp : "/tmp") + "/fuzz-clip-" + std::to_string(getpid()) + ".ts";
    }();
    return s_path;
}

void Play(const std::string& path, float speed) {
    CPlayEnd end;
    PBMediaPlayer player(path.c_str());
    player.setHandler(&end);
    if (player.open(speed)) {
        end.Wait();
        player.stop();
    }
}

void Download(const std::string& path) {
    const std::string output = path + ".mp4";
    CDownloadEnd handler;
    const std::unique_ptr<PBHLSDownloader> downloader(
        PBHLSDownloader::createInstance(path.c_str(), output.c_str(), &handler));
    if (downloader) {
        downloader->start();
        downloader->waitForEnd();
    }
    std::remove(output.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    const std::string& path = ClipPath();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::perror("fuzz_clip: the clip file");
        std::abort();
    }
    const bool bWritten = std::fwrite(data + 1, 1, size - 1, file) == size - 1;
    if (std::fclose(file) != 0 || !bWritten) {
        std::perror("fuzz_clip: the clip file");
        std::abort();
    }
    if (data[0] & 1) {
        Download(path);
    } else {
        Play(path, static_cast<float>(1 << ((data[0] >> 1) & 3)));
    }
    std::remove(path.c_str());
    return 0;
}
