#pragma once
// Test equipment: splits a raw H.264 or HEVC stream made by make-video-stream into its frames (access
// units), at the access-unit delimiter that starts each one, and tells which frames are I-frames. No
// decoder or parser is involved, so a test feeds the engine what a camera would send.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testsupport {

struct EncodedFrame {
    std::vector<char> bytes;
    bool isIFrame = false;
};

// The frames of the stream in the file, or none when it cannot be read.
inline std::vector<EncodedFrame> readAccessUnits(const std::string& path, bool hevc) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<EncodedFrame> frames;
    const size_t size = data.size();
    auto byte = [&](size_t i) { return static_cast<uint8_t>(data[i]); };
    size_t frameStart = 0;
    bool inFrame = false;
    bool key = false;
    for (size_t i = 0; i + 3 < size; ++i) {
        if (byte(i) != 0 || byte(i + 1) != 0 || byte(i + 2) != 1) {
            continue;
        }
        // A start code: 00 00 01, or 00 00 00 01 when a zero byte comes before it.
        const size_t codeStart = (i > 0 && byte(i - 1) == 0) ? i - 1 : i;
        const uint8_t header = byte(i + 3);
        const int type = hevc ? (header >> 1) & 0x3F : header & 0x1F;
        const bool delimiter = hevc ? type == 35 : type == 9;
        const bool irap = hevc ? (type >= 16 && type <= 21) : type == 5;
        if (delimiter) {
            if (inFrame) {
                frames.push_back({std::vector<char>(data.begin() + static_cast<std::ptrdiff_t>(frameStart),
                                                    data.begin() + static_cast<std::ptrdiff_t>(codeStart)),
                                  key});
            }
            frameStart = codeStart;
            inFrame = true;
            key = false;
        }
        key = key || irap;
        i += 3;
    }
    if (inFrame) {
        frames.push_back({std::vector<char>(data.begin() + static_cast<std::ptrdiff_t>(frameStart), data.end()), key});
    }
    return frames;
}

}  // namespace testsupport
