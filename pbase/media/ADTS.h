#pragma once
// The 7-byte ADTS header (MPEG-4, AAC-LC, no CRC) in front of each raw AAC frame, as the cameras send
// and take AAC.

#include <cstdint>

namespace pbase {

constexpr int kADTSHeaderSize = 7;

// The ADTS sampling-frequency index of a rate (15, "escape", for a rate the table lacks).
inline int adtsSampleRateIndex(int sampleRate) {
    static const int kRates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                 22050, 16000, 12000, 11025, 8000,  7350};
    for (int i = 0; i < 13; ++i) {
        if (kRates[i] == sampleRate) {
            return i;
        }
    }
    return 15;
}

// Writes the header of a frame whose raw AAC payload has `payloadSize` bytes.
inline void writeADTSHeader(uint8_t* out, int payloadSize, int sampleRate, int channels) {
    const int length = payloadSize + kADTSHeaderSize;
    const int rateIndex = adtsSampleRateIndex(sampleRate);
    constexpr int kProfileLC = 1;  // object type 2 (AAC-LC) minus 1
    out[0] = 0xFF;
    out[1] = 0xF1;  // sync, MPEG-4, layer 0, no CRC
    out[2] = static_cast<uint8_t>((kProfileLC << 6) | (rateIndex << 2) | ((channels >> 2) & 0x1));
    out[3] = static_cast<uint8_t>(((channels & 0x3) << 6) | ((length >> 11) & 0x3));
    out[4] = static_cast<uint8_t>((length >> 3) & 0xFF);
    out[5] = static_cast<uint8_t>(((length & 0x7) << 5) | 0x1F);  // buffer fullness 0x7FF: variable rate
    out[6] = 0xFC;
}

}  // namespace pbase
