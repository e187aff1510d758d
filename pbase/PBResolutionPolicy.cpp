#include "PBResolutionPolicy.h"

#include <random>

#include "PBaseDefine.h"

namespace pbase {

int applyResolutionPolicy(const PBResolutionPolicy& policy, int p2pType, int connectMode, int quality,
                          unsigned secondsOfDay, uint32_t drawSeed, bool* announce) {
    if (announce) {
        *announce = false;
    }
    if (p2pType != PB_P2P_TYPE_RAZ) {
        return quality;
    }
    if (connectMode != PB_CONNECT_MODE_RELAY && connectMode != PB_CONNECT_MODE_TCP) {
        return quality;
    }
    if (quality == PB_VIDEO_QUALITY_SD || quality == 3) {
        return quality;
    }
    int rate = policy.normal_rate;
    for (const auto& period : policy.periods) {
        const unsigned start = static_cast<unsigned>(period[0]);
        const unsigned end = static_cast<unsigned>(period[1]);
        if (start == 0 && end == 0) {
            break;
        }
        // A start of 0 means from midnight. A period whose start lies after its end matches no time of day:
        // the service's rates were set against clients that read periods this way.
        const bool inside = (start == 0 || secondsOfDay >= start) && secondsOfDay <= end;
        if (!inside) {
            continue;
        }
        if (quality == PB_VIDEO_QUALITY_AUTO) {
            return PB_VIDEO_QUALITY_SD;
        }
        rate = policy.peak_rate;
        break;
    }
    // A generator of its own, seeded with the second: the same second draws the same number, and nobody
    // else's random numbers are disturbed.
    std::mt19937 generator(drawSeed);
    const int draw = static_cast<int>(generator() % 100);
    if (draw >= rate) {
        return quality;
    }
    if (quality == PB_VIDEO_QUALITY_HD && announce) {
        *announce = true;
    }
    return PB_VIDEO_QUALITY_SD;
}

}  // namespace pbase
