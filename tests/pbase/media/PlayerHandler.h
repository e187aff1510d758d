/*
 * Turns each playback callback into stored values a test can check later. A callback takes the one
 * mutex, updates its own records and raises the shared call total under the same lock, so a getter
 * never sees half an event. List getters return copies, which stay valid while callbacks go on.
 */
#pragma once
// A clip-player handler that records every call, for the clip player's tests; thread-safe.

#include <algorithm>
#include <mutex>
#include <vector>

#include <QByteArray>

#include "media/PBMediaPlayer.h"

class PlayerHandler : public pbase::QZPlayViewHandler {
public:
    void onPlayProgress(double positionMs, int64_t durationMs) override {
        std::lock_guard<std::mutex> guard(mutex);
        progress.push_back(positionMs);
        lastDurationMs = durationMs;
        ++calls;
    }
    void onVideoFrame(const unsigned char* i420, int width, int height) override {
        std::lock_guard<std::mutex> guard(mutex);
        ++frames;
        lastWidth = width;
        lastHeight = height;
        if (keepPictures) {
            // The constructor copies the bytes, so the picture outlives the callback's buffer. The
            // size assumes unpadded planes: 344x196 gives 67424 * 3 / 2 = 101136 bytes.
            pictures.push_back(QByteArray(reinterpret_cast<const char*>(i420), width * height * 3 / 2));
        }
        ++calls;
    }
    void onDuration(int seconds) override {
        std::lock_guard<std::mutex> guard(mutex);
        durations.push_back(seconds);
        ++calls;
    }
    void onPlayEnd() override {
        std::lock_guard<std::mutex> guard(mutex);
        ++ends;
        ++calls;
    }
    void onPlayError(int code) override {
        std::lock_guard<std::mutex> guard(mutex);
        errors.push_back(code);
        ++calls;
    }

    int endCount() {
        std::lock_guard<std::mutex> guard(mutex);
        return ends;
    }
    int frameCount() {
        std::lock_guard<std::mutex> guard(mutex);
        return frames;
    }
    int callCount() {
        std::lock_guard<std::mutex> guard(mutex);
        return calls;
    }
    std::vector<int> errorList() {
        std::lock_guard<std::mutex> guard(mutex);
        return errors;
    }
    std::vector<int> durationList() {
        std::lock_guard<std::mutex> guard(mutex);
        return durations;
    }
    double lastProgress() {
        std::lock_guard<std::mutex> guard(mutex);
        // -1 means no progress has been reported yet.
        return progress.empty() ? -1 : progress.back();
    }
    size_t progressCount() {
        std::lock_guard<std::mutex> guard(mutex);
        return progress.size();
    }
    std::vector<double> progressFrom(size_t index) {
        std::lock_guard<std::mutex> guard(mutex);
        // Clamping makes an index past the end give an empty list: with 5 entries, index 8 becomes
        // 5.
        return std::vector<double>(progress.begin() + static_cast<std::ptrdiff_t>(std::min(index, progress.size())),
                                   progress.end());
    }

    // Not recursive: code that locks it to read a field without a getter, such as pictures, must
    // not call a getter meanwhile.
    std::mutex mutex;
    // While false, frames are still counted but pictures stays empty.
    bool keepPictures = false;
    std::vector<QByteArray> pictures;
    std::vector<double> progress;
    int64_t lastDurationMs = 0;
    int frames = 0;
    int lastWidth = 0;
    int lastHeight = 0;
    std::vector<int> durations;
    int ends = 0;
    std::vector<int> errors;
    int calls = 0;
};
