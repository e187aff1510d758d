#pragma once
// Test helper: the frequency of a tone in 16-bit PCM, from its upward zero crossings (with a dead band,
// so quiet stretches and codec noise do not count), measured between the first and the last crossing.

#include <cstddef>
#include <cstdint>

// Samples of one channel, `stride` apart (the channel count of interleaved PCM); 0 when fewer than two
// crossings are found.
inline double toneFrequency(const int16_t* samples, size_t count, int sampleRate, int stride = 1,
                            int deadBand = 600) {
    bool low = false;
    size_t crossings = 0;
    size_t first = 0;
    size_t last = 0;
    for (size_t i = 0; i < count; i += static_cast<size_t>(stride)) {
        const int value = samples[i];
        if (value < -deadBand) {
            low = true;
        } else if (low && value > deadBand) {
            low = false;
            const size_t frame = i / static_cast<size_t>(stride);
            if (crossings == 0) {
                first = frame;
            }
            last = frame;
            ++crossings;
        }
    }
    if (crossings < 2 || last == first) {
        return 0;
    }
    return static_cast<double>(crossings - 1) * sampleRate / static_cast<double>(last - first);
}
