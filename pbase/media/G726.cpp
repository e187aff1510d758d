#include "media/G726.h"

#include <cstdlib>

namespace pbase {

namespace {

// One rate's tables, in the Recommendation's fixed-point units: decision levels and reconstruction
// levels of the normalised log quantizer (1/128), the scale-factor multipliers W(I) (1/512) and the
// transition factors F(I) (1/512). The code tables are indexed by the whole code, sign included.
struct RateTables {
    int bits;
    const int16_t* levels;  // decision levels of the magnitude, ascending
    int levelCount;
    const int16_t* dqln;
    const int* w;
    const int16_t* f;
};

const int16_t kLevels16[] = {261};
const int16_t kDqln16[] = {116, 365, 365, 116};
const int kW16[] = {-704, 14048, 14048, -704};
const int16_t kF16[] = {0, 0xE00, 0xE00, 0};

const int16_t kLevels24[] = {8, 218, 331};
const int16_t kDqln24[] = {-2048, 135, 273, 373, 373, 273, 135, -2048};
const int kW24[] = {-128, 960, 4384, 18624, 18624, 4384, 960, -128};
const int16_t kF24[] = {0, 0x200, 0x400, 0xE00, 0xE00, 0x400, 0x200, 0};

const int16_t kLevels32[] = {-124, 80, 178, 246, 300, 349, 400};
const int16_t kDqln32[] = {-2048, 4, 135, 213, 273, 323, 373, 425, 425, 373, 323, 273, 213, 135, 4, -2048};
const int kW32[] = {-384, 576, 1312, 2048, 3584, 6336, 11360, 35904, 35904, 11360, 6336, 3584, 2048, 1312, 576, -384};
const int16_t kF32[] = {0, 0, 0, 0x200, 0x200, 0x200, 0x600, 0xE00, 0xE00, 0x600, 0x200, 0x200, 0x200, 0, 0, 0};

const int16_t kLevels40[] = {-122, -16, 68, 139, 198, 250, 298, 339, 378, 413, 445, 475, 502, 528, 553};
const int16_t kDqln40[] = {-2048, -66, 28,  104, 169, 224, 274, 318, 358, 395, 429, 459, 488, 514, 539, 566,
                           566,   539, 514, 488, 459, 429, 395, 358, 318, 274, 224, 169, 104, 28,  -66, -2048};
const int kW40[] = {448,  448,   768,   1248,  1280,  1312,  1856,  3200,  4512,  5728, 7008,
                    8960, 11456, 14080, 16928, 22272, 22272, 16928, 14080, 11456, 8960, 7008,
                    5728, 4512,  3200,  1856,  1312,  1280,  1248,  768,   448,   448};
const int16_t kF40[] = {0,     0,     0,     0,     0,     0x200, 0x200, 0x200, 0x200, 0x200, 0x400,
                        0x600, 0x800, 0xA00, 0xC00, 0xC00, 0xC00, 0xC00, 0xA00, 0x800, 0x600, 0x400,
                        0x200, 0x200, 0x200, 0x200, 0x200, 0,     0,     0,     0,     0};

const RateTables kRate16 = {2, kLevels16, 1, kDqln16, kW16, kF16};
const RateTables kRate24 = {3, kLevels24, 3, kDqln24, kW24, kF24};
const RateTables kRate32 = {4, kLevels32, 7, kDqln32, kW32, kF32};
const RateTables kRate40 = {5, kLevels40, 15, kDqln40, kW40, kF40};

// The number of powers of two (1, 2, 4 ... 16384) that are not above `value`: the bit length of a
// positive value below 32768, 0 for 0.
int bitLength(int value) {
    if (value <= 0) {
        return 0;
    }
    const int length = 32 - __builtin_clz(static_cast<unsigned>(value));
    return length < 15 ? length : 15;
}

// Index of the first level above `value` (the count when none is).
int levelIndex(int value, const int16_t* levels, int count) {
    int index = 0;
    while (index < count && value >= levels[index]) {
        ++index;
    }
    return index;
}

// Multiplies a predictor coefficient by a signal held in the coder's floating-point form (4-bit
// exponent, 6-bit mantissa, sign in bit 10).
int floatMultiply(int an, int srn) {
    const int magnitude = an > 0 ? an : ((-an) & 0x1FFF);
    const int exponent = bitLength(magnitude) - 6;
    const int mantissa = magnitude == 0 ? 32 : (exponent >= 0 ? magnitude >> exponent : magnitude << -exponent);
    const int productExponent = exponent + ((srn >> 6) & 0xF) - 13;
    const int productMantissa = (mantissa * (srn & 0x3F) + 0x30) >> 4;
    const int product =
        productExponent >= 0 ? ((productMantissa << productExponent) & 0x7FFF) : (productMantissa >> -productExponent);
    return ((an ^ srn) < 0) ? -product : product;
}

int zeroPredictor(const G726State* s) {
    int sum = 0;
    for (int i = 0; i < 6; ++i) {
        sum += floatMultiply(s->b[i] >> 2, s->dq[i]);
    }
    return sum;
}

int polePredictor(const G726State* s) {
    return floatMultiply(s->a[1] >> 2, s->sr[1]) + floatMultiply(s->a[0] >> 2, s->sr[0]);
}

// The quantizer's scale factor, mixing the fast and the slow step size by the speed control.
int stepSize(const G726State* s) {
    if (s->ap >= 256) {
        return s->yu;
    }
    int y = s->yl >> 6;
    const int difference = s->yu - y;
    const int weight = s->ap >> 2;
    if (difference > 0) {
        y += (difference * weight) >> 6;
    } else if (difference < 0) {
        y += (difference * weight + 0x3F) >> 6;
    }
    return y;
}

// The code of difference `d` under scale factor `y`: the magnitude's index among the decision levels,
// ones'-complemented for a negative difference. Above 2 bits, a zero magnitude index of a positive
// difference is sent as all ones (the code 0 does not occur).
int quantize(int d, int y, const RateTables& rate) {
    const int magnitude = std::abs(d);
    const int exponent = bitLength(magnitude >> 1);
    const int mantissa = ((magnitude << 7) >> exponent) & 0x7F;
    const int logMagnitude = (exponent << 7) + mantissa;
    const int normalised = logMagnitude - (y >> 2);
    const int index = levelIndex(normalised, rate.levels, rate.levelCount);
    const int allOnes = (1 << rate.bits) - 1;
    if (d < 0) {
        return allOnes - index;
    }
    if (index == 0 && rate.bits > 2) {
        return allOnes;
    }
    return index;
}

// The quantized difference in sign-magnitude form (sign in bit 15) from its normalised log and `y`.
int reconstruct(bool negative, int dqln, int y) {
    const int logValue = dqln + (y >> 2);
    if (logValue < 0) {
        return negative ? -0x8000 : 0;
    }
    const int exponent = (logValue >> 7) & 15;
    const int mantissa = 128 + (logValue & 127);
    const int dq = (mantissa << 7) >> (14 - exponent);
    return negative ? dq - 0x8000 : dq;
}

// Converts a value to the coder's floating-point form (FLOAT A / FLOAT B).
int16_t toFloatForm(int magnitude, bool negative) {
    if (magnitude == 0) {
        return static_cast<int16_t>(negative ? 0xFC20 : 0x20);
    }
    const int exponent = bitLength(magnitude);
    const int value = (exponent << 6) + ((magnitude << 6) >> exponent);
    return static_cast<int16_t>(negative ? value - 0x400 : value);
}

// The state update after one sample: step size, predictor coefficients, tone and transition detection
// and adaptation speed.
void update(G726State* s, int y, int wi, int fi, int dq, int sr, int dqsez) {
    const int pk0 = dqsez < 0 ? 1 : 0;
    const int magnitude = dq & 0x7FFF;

    // Transition detection: a large difference while a tone was seen is taken for data.
    const int ylInteger = s->yl >> 15;
    const int ylFraction = (s->yl >> 10) & 0x1F;
    const int threshold1 = (32 + ylFraction) << ylInteger;
    const int threshold2 = ylInteger > 9 ? 31 << 10 : threshold1;
    const int dqThreshold = (threshold2 + (threshold2 >> 1)) >> 1;
    const bool transition = s->td != 0 && magnitude > dqThreshold;

    // Step sizes: the fast one follows W(I) within 544..5120, the slow one follows the fast one.
    int yu = y + ((wi - y) >> 5);
    if (yu < 544) {
        yu = 544;
    } else if (yu > 5120) {
        yu = 5120;
    }
    s->yu = static_cast<int16_t>(yu);
    s->yl += yu + ((-s->yl) >> 6);

    int a2p = 0;
    if (transition) {
        for (int i = 0; i < 2; ++i) {
            s->a[i] = 0;
        }
        for (int i = 0; i < 6; ++i) {
            s->b[i] = 0;
        }
    } else {
        const int pks1 = pk0 ^ s->pk[0];
        // Second pole coefficient, with leak and limits.
        a2p = s->a[1] - (s->a[1] >> 7);
        if (dqsez != 0) {
            const int fa1 = pks1 ? s->a[0] : -s->a[0];
            if (fa1 < -8191) {
                a2p -= 0x100;
            } else if (fa1 > 8191) {
                a2p += 0xFF;
            } else {
                a2p += fa1 >> 5;
            }
            if (pk0 ^ s->pk[1]) {
                if (a2p <= -12160) {
                    a2p = -12288;
                } else if (a2p >= 12416) {
                    a2p = 12288;
                } else {
                    a2p -= 0x80;
                }
            } else if (a2p <= -12416) {
                a2p = -12288;
            } else if (a2p >= 12160) {
                a2p = 12288;
            } else {
                a2p += 0x80;
            }
        }
        s->a[1] = static_cast<int16_t>(a2p);

        // First pole coefficient, limited by the second.
        int a1 = s->a[0] - (s->a[0] >> 8);
        if (dqsez != 0) {
            a1 += pks1 == 0 ? 192 : -192;
        }
        const int a1Limit = 15360 - a2p;
        if (a1 < -a1Limit) {
            a1 = -a1Limit;
        } else if (a1 > a1Limit) {
            a1 = a1Limit;
        }
        s->a[0] = static_cast<int16_t>(a1);

        // Zero coefficients: leak 2^-9 at 40 kbit/s, 2^-8 at the other rates, then a step by sign.
        const int leak = s->bitsPerSample == 5 ? 9 : 8;
        for (int i = 0; i < 6; ++i) {
            int b = s->b[i] - (s->b[i] >> leak);
            if (magnitude != 0) {
                b += ((dq ^ s->dq[i]) >= 0) ? 128 : -128;
            }
            s->b[i] = static_cast<int16_t>(b);
        }
    }

    for (int i = 5; i > 0; --i) {
        s->dq[i] = s->dq[i - 1];
    }
    s->dq[0] = toFloatForm(magnitude, dq < 0);

    s->sr[1] = s->sr[0];
    if (sr <= -32768) {
        s->sr[0] = static_cast<int16_t>(0xFC20);
    } else {
        s->sr[0] = toFloatForm(std::abs(sr), sr < 0);
    }

    s->pk[1] = s->pk[0];
    s->pk[0] = static_cast<int16_t>(pk0);

    // Tone detection: a strongly negative second pole coefficient means a narrow-band signal.
    if (transition) {
        s->td = 0;
    } else {
        s->td = a2p < -11776 ? 1 : 0;
    }

    // Adaptation speed: fast for changing signals, slow for stationary ones.
    s->dms = static_cast<int16_t>(s->dms + ((fi - s->dms) >> 5));
    s->dml = static_cast<int16_t>(s->dml + (((fi << 2) - s->dml) >> 7));
    if (transition) {
        s->ap = 256;
    } else if (y < 1536 || s->td == 1 || std::abs((s->dms << 2) - s->dml) >= (s->dml >> 3)) {
        s->ap = static_cast<int16_t>(s->ap + ((0x200 - s->ap) >> 4));
    } else {
        s->ap = static_cast<int16_t>(s->ap + ((-s->ap) >> 4));
    }
}

// The magnitude mask of the sign-magnitude difference when it is added to the estimate.
constexpr int kDqMagnitude = 0x7FFF;

template <const RateTables& rate>
int encodeSample(G726State* s, int linear) {
    const int sezi = zeroPredictor(s);
    const int sez = sezi >> 1;
    const int se = (sezi + polePredictor(s)) >> 1;
    const int d = linear - se;
    const int y = stepSize(s);
    const int code = quantize(d, y, rate);
    const int dq = reconstruct((code >> (rate.bits - 1)) & 1, rate.dqln[code], y);
    const int sr = dq < 0 ? se - (dq & kDqMagnitude) : se + dq;
    const int dqsez = sr + sez - se;
    update(s, y, rate.w[code], rate.f[code], dq, sr, dqsez);
    return code;
}

template <const RateTables& rate>
int decodeSample(G726State* s, int code) {
    code &= (1 << rate.bits) - 1;
    const int sezi = zeroPredictor(s);
    const int sez = sezi >> 1;
    const int se = (sezi + polePredictor(s)) >> 1;
    const int y = stepSize(s);
    const int dq = reconstruct((code >> (rate.bits - 1)) & 1, rate.dqln[code], y);
    const int sr = dq < 0 ? se - (dq & kDqMagnitude) : se + dq;
    const int dqsez = sr - se + sez;
    update(s, y, rate.w[code], rate.f[code], dq, sr, dqsez);
    return sr;
}

}  // namespace

G726State* g726Init(G726State* state, int rate) {
    if (!state) {
        return nullptr;
    }
    G726CodeFunc encode = nullptr;
    G726CodeFunc decode = nullptr;
    int bits = 0;
    switch (rate) {
    case 16000:
        encode = encodeSample<kRate16>;
        decode = decodeSample<kRate16>;
        bits = 2;
        break;
    case 24000:
        encode = encodeSample<kRate24>;
        decode = decodeSample<kRate24>;
        bits = 3;
        break;
    case 32000:
        encode = encodeSample<kRate32>;
        decode = decodeSample<kRate32>;
        bits = 4;
        break;
    case 40000:
        encode = encodeSample<kRate40>;
        decode = decodeSample<kRate40>;
        bits = 5;
        break;
    default:
        return nullptr;
    }
    *state = G726State();
    state->rate = rate;
    state->bitsPerSample = bits;
    state->yl = 34816;
    state->yu = 544;
    for (int i = 0; i < 6; ++i) {
        state->dq[i] = 32;
    }
    for (int i = 0; i < 2; ++i) {
        state->sr[i] = 32;
    }
    state->encode = encode;
    state->decode = decode;
    return state;
}

int g726Encode(G726State* state, uint8_t* out, const int16_t* samples, int count) {
    if (!state || !state->encode || !out || !samples || count <= 0) {
        return 0;
    }
    int written = 0;
    for (int i = 0; i < count; ++i) {
        // The coder works on 14-bit linear samples.
        const int code = state->encode(state, samples[i] >> 2);
        state->bitBuffer = (state->bitBuffer << state->bitsPerSample) | static_cast<uint32_t>(code);
        state->bitCount += state->bitsPerSample;
        if (state->bitCount >= 8) {
            out[written++] = static_cast<uint8_t>(state->bitBuffer >> (state->bitCount - 8));
            state->bitCount -= 8;
        }
        state->bitBuffer &= (1u << state->bitCount) - 1;
    }
    return written;
}

int g726Decode(G726State* state, int16_t* samples, const uint8_t* in, int length) {
    if (!state || !state->decode || !samples || !in || length <= 0) {
        return 0;
    }
    const int bits = state->bitsPerSample;
    int position = 0;
    int written = 0;
    for (;;) {
        while (state->bitCount < bits && position < length) {
            state->bitBuffer = (state->bitBuffer << 8) | in[position++];
            state->bitCount += 8;
        }
        if (state->bitCount < bits) {
            break;
        }
        const int code = static_cast<int>(state->bitBuffer >> (state->bitCount - bits)) & ((1 << bits) - 1);
        state->bitCount -= bits;
        state->bitBuffer &= (1u << state->bitCount) - 1;
        int value = state->decode(state, code) * 4;
        if (value > 32767) {
            value = 32767;
        } else if (value < -32768) {
            value = -32768;
        }
        samples[written++] = static_cast<int16_t>(value);
    }
    return written;
}

}  // namespace pbase
