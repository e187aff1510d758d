#pragma once
// The video-quality policy for cameras reached through a relay or over TCP: at a rate (percent) that is
// higher inside the peak periods, a high-resolution request is lowered to standard resolution; an automatic
// request inside a peak period is always lowered.

#include <cstdint>

namespace pbase {

struct PBResolutionPolicy {
    int normal_rate = 0;
    int peak_rate = 0;
    // Up to five peak periods (start, end) in seconds since local midnight; a period (0, 0) ends the list.
    // A period whose start lies after its end matches no time of day.
    int periods[5][2] = {};
};

// The quality to use. secondsOfDay is the local time of day; drawSeed seeds the draw against the rate
// (the current time in seconds, so that requests within one second draw the same number). *announce is set
// when a high-resolution request was lowered and the application is to be told.
int applyResolutionPolicy(const PBResolutionPolicy& policy, int p2pType, int connectMode, int quality,
                          unsigned secondsOfDay, uint32_t drawSeed, bool* announce);

}  // namespace pbase
