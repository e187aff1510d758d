// Fuzz entry of the RAZ message parser: the input is a channel byte followed by a stream of RAZ messages
// as a camera would send them on that channel. Each message goes through the checks and conversions the
// receive threads apply.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "raz/RAZWire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace pbase;
    if (size < 1) {
        return 0;
    }
    const int channel = data[0] % RAZ_CHANNEL_COUNT;
    const char* in = reinterpret_cast<const char*>(data + 1);
    size_t left = size - 1;
    const size_t bufferSize = static_cast<size_t>(razReceiveBufferSize(channel));
    while (left >= RAZ_HEADER_SIZE) {
        RAZHeader header;
        if (!parseRAZHeader(in, left, &header)) {
            break;
        }
        in += RAZ_HEADER_SIZE;
        left -= RAZ_HEADER_SIZE;
        if (header.dataSize >= bufferSize || header.dataSize > left) {
            break;
        }
        // The receiver owns a copy of the body, as it does its receive buffer.
        std::vector<char> body(in, in + header.dataSize);
        in += header.dataSize;
        left -= header.dataSize;
        if (channel == RAZ_CHANNEL_COMMAND) {
            RAZCommandHead head;
            const char* payload = nullptr;
            size_t payloadSize = 0;
            if (parseRAZCommand(body.data(), body.size(), &head, &payload, &payloadSize)) {
                std::vector<char> reply(payload, payload + payloadSize);
                convertReplyByteOrder(head.commandType, reply.data(), reply.size(), true);
                std::vector<char> request(payload, payload + payloadSize);
                convertRequestByteOrder(head.commandType, request.data(), request.size());
                convertReplyByteOrder(head.commandType, request.data(), request.size(), false);
            }
        } else {
            PBFrameInfo info;
            const char* media = nullptr;
            size_t mediaSize = 0;
            if (parseRAZStream(body.data(), body.size(), &info, &media, &mediaSize)) {
                volatile char sink = mediaSize > 0 ? media[mediaSize - 1] : 0;
                (void)sink;
            }
        }
    }
    return 0;
}
