#pragma once
// Test helper: the frequency of a tone in 16-bit PCM, from the spacing of its upward zero crossings (with
// a dead band, so quiet stretches and codec noise do not count). Spacings across a gap (a stretch of
// silence, as playback inserts when sound is late) are left out, so the tone's own period is measured.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// Samples of one channel, `stride` apart (the channel count of interleaved PCM); 0 when fewer than three
// crossings are found.
inline double toneFrequency(const int16_t* samples, size_t count, int sampleRate, int stride = 1, int deadBand = 600) {
    bool low = false;
    std::vector<size_t> crossings;
    for (size_t i = 0; i < count; i += static_cast<size_t>(stride)) {
        const int value = samples[i];
        if (value < -deadBand) {
            low = true;
        } else if (low && value > deadBand) {
            low = false;
            crossings.push_back(i / static_cast<size_t>(stride));
        }
    }
    if (crossings.size() < 3) {
        return 0;
    }
    std::vector<size_t> spacings;
    for (size_t i = 1; i < crossings.size(); ++i) {
        spacings.push_back(crossings[i] - crossings[i - 1]);
    }
    std::vector<size_t> sorted = spacings;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
    const double median = static_cast<double>(sorted[sorted.size() / 2]);
    double total = 0;
    size_t used = 0;
    for (size_t spacing : spacings) {
        if (spacing < median * 1.5) {
            total += static_cast<double>(spacing);
            ++used;
        }
    }
    return used == 0 ? 0 : sampleRate * static_cast<double>(used) / total;
}
