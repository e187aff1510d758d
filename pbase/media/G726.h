#pragma once
// G.726 ADPCM for 16-bit linear PCM at 16, 24, 32 and 40 kbit/s (2 to 5 bits a sample, 8000 samples a
// second): the adaptive quantizer and inverse quantizer, step-size adaptation with speed control, the
// sixth-order zero and second-order pole predictor, and tone and transition detection of ITU-T G.726,
// without the A-law and mu-law paths. Codes are packed most significant bit first, in sample order.
// Talk to G.726 cameras uses the 16 kbit/s encoder.

#include <cstdint>

namespace pbase {

struct G726State;
using G726CodeFunc = int (*)(G726State* state, int input);

struct G726State {
    int rate = 0;           // bits per second
    int bitsPerSample = 0;  // 2, 3, 4 or 5
    // The coder's state variables, named as in the Recommendation.
    int32_t yl = 0;      // steady-state step size
    int16_t yu = 0;      // unlocked step size
    int16_t dms = 0;     // short-term mean of F(I)
    int16_t dml = 0;     // long-term mean of F(I)
    int16_t ap = 0;      // speed-control parameter
    int16_t a[2] = {};   // pole predictor coefficients
    int16_t b[6] = {};   // zero predictor coefficients
    int16_t pk[2] = {};  // signs of the partial reconstructed signal
    int16_t dq[6] = {};  // quantized differences, floating-point form
    int16_t sr[2] = {};  // reconstructed signal, floating-point form
    int td = 0;          // tone detected
    // Pending bits of the packer (encoding) or the unpacker (decoding), lowest bits the newest.
    uint32_t bitBuffer = 0;
    int bitCount = 0;
    // The rate's coder: encode takes a 14-bit linear sample and gives the code; decode takes a code and
    // gives the reconstructed 14-bit sample.
    G726CodeFunc encode = nullptr;
    G726CodeFunc decode = nullptr;
};

// Resets the state for `rate` (16000, 24000, 32000 or 40000): the state, or null for any other rate.
G726State* g726Init(G726State* state, int rate);
// Encodes `count` samples; the bytes written to `out`. Fewer than 8 bits left at the end stay in the state
// and lead the next call's output, so `out` needs room for (count * bits + 7) / 8 + 1 bytes.
int g726Encode(G726State* state, uint8_t* out, const int16_t* samples, int count);
// Decodes `length` bytes; the samples written. Bits of an incomplete code wait for the next call, so
// `samples` needs room for (length * 8 + 7) / bits + 1 samples.
int g726Decode(G726State* state, int16_t* samples, const uint8_t* in, int length);

}  // namespace pbase
