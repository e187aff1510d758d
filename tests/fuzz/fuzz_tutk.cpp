// Fuzz entry of the AV message parser of the IOTC/AV layer: the input is a stream of AV messages as a
// camera would write them on one session channel (video and audio frames, IO-control commands, login
// answers and logins). Each message goes through the checks the layer applies, then into receive buffers
// of the sizes the TUTK transport gives, as the receive calls copy it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tutk/AVWire.h"

namespace {

// The transport's receive buffers and frame-information record.
constexpr size_t kCommandBuffer = 51200;
constexpr size_t kVideoBuffer = 2097152;
constexpr size_t kAudioBuffer = 4096;
constexpr size_t kFrameInfo = 24;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tutk;
    const char* in = reinterpret_cast<const char*>(data);
    size_t left = size;
    static std::vector<char> video(kVideoBuffer);
    std::vector<char> command(kCommandBuffer);
    std::vector<char> audio(kAudioBuffer);
    while (left >= AV_HEADER_SIZE) {
        AVHeader header;
        if (!parseAVHeader(in, left, &header)) {
            break;  // not our stream: the layer ends the session
        }
        in += AV_HEADER_SIZE;
        left -= AV_HEADER_SIZE;
        if (header.dataSize > left) {
            break;  // shorter than its header says: the layer ends the session
        }
        // The layer reads the body into a buffer of its own.
        std::vector<char> body(in, in + header.dataSize);
        in += header.dataSize;
        left -= header.dataSize;
        AVMessage message;
        if (!parseAVMessage(header, body.data(), body.size(), &message)) {
            continue;  // dropped
        }
        char info[kFrameInfo] = {};
        switch (header.kind) {
        case AV_MSG_VIDEO:
        case AV_MSG_AUDIO: {
            std::vector<char>& buffer = header.kind == AV_MSG_VIDEO ? video : audio;
            std::memcpy(info, message.info, std::min(message.infoSize, sizeof info));
            if (message.payloadSize <= buffer.size() && message.payloadSize > 0) {
                std::memcpy(buffer.data(), message.payload, message.payloadSize);
            }
            break;
        }
        case AV_MSG_IOCTRL:
            if (message.payloadSize <= command.size() && message.payloadSize > 0) {
                std::memcpy(command.data(), message.payload, message.payloadSize);
            }
            break;
        case AV_MSG_LOGIN: {
            volatile size_t sink = message.account.size() + message.password.size();
            (void)sink;
            break;
        }
        default:
            break;
        }
    }
    return 0;
}
