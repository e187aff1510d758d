#pragma once
// The RAZ framing on the channels of a PPPP session: the 8-byte header of every message, command packets
// (channel 0) with their authentication field and result code, stream packets (channels 1 to 5) with the
// 24-byte frame information, and the byte order of every command payload. Multi-byte fields on the wire
// are big-endian.
//
// The parsers take bytes from the peer and check every length before they use it: a message too short for
// what it claims is refused, and a payload conversion touches only fields that lie inside the payload.
// Both ends use these functions: the engine's RAZ transport and the simulated cameras.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "PBCommandTypes.h"
#include "PBFrame.h"

namespace pbase {

// Channels of a RAZ session.
enum {
    RAZ_CHANNEL_COMMAND = 0,
    RAZ_CHANNEL_AUDIO = 1,  // camera sound, and talk sound to the camera
    RAZ_CHANNEL_VIDEO_FIRST = 2,
    RAZ_CHANNEL_VIDEO_LAST = 5,
    RAZ_CHANNEL_COUNT = 6,
};

// ioType of the header.
enum {
    RAZ_IO_TYPE_STREAM = 2,
    RAZ_IO_TYPE_COMMAND = 3,
};

// Result codes of command replies.
enum {
    RAZ_RESULT_OK = 0,
    RAZ_RESULT_AUTH_REJECTED = 1,
    RAZ_RESULT_REFUSED = 2,
    RAZ_RESULT_RESEND = 3,
    RAZ_RESULT_REFUSED_OTHER = 4,
};

constexpr size_t RAZ_HEADER_SIZE = 8;
constexpr size_t RAZ_COMMAND_HEAD_SIZE = 40;  // after the header: type, number, sizes, authInfo
constexpr size_t RAZ_AUTH_INFO_SIZE = 32;
constexpr size_t RAZ_FRAME_INFO_SIZE = 24;

struct RAZHeader {
    uint8_t razVersion = 0;
    uint8_t ioType = 0;
    uint32_t dataSize = 0;  // bytes after the header
};

// The head of a command packet, after the header.
struct RAZCommandHead {
    uint16_t commandType = 0;
    uint16_t commandNumber = 0;
    uint16_t exHeaderSize = 0;
    uint16_t dataSize = 0;  // as sent; a receiver takes the payload length from the message length
    int32_t result = 0;     // replies: the first 4 bytes of authInfo
    std::string authInfo;   // requests: the text of authInfo up to its first zero byte
};

// Receive buffer of each channel: a message body must be smaller than it.
int razReceiveBufferSize(int channel);

// False when fewer than 8 bytes are given.
bool parseRAZHeader(const char* data, size_t size, RAZHeader* header);
void writeRAZHeader(const RAZHeader& header, char* out);

// The body of a command message (after the header). False when it is shorter than the command head or
// than its extension header; otherwise the payload is what follows the extension header.
bool parseRAZCommand(const char* body, size_t size, RAZCommandHead* head, const char** payload, size_t* payloadSize);

// The body of a stream message (after the header): the frame information in host order and the media
// after it. False when the body is shorter than the frame information.
bool parseRAZStream(const char* body, size_t size, PBFrameInfo* info, const char** media, size_t* mediaSize);

// The frame information between host order and its big-endian wire form.
void frameInfoToWire(const PBFrameInfo& info, char* out);
PBFrameInfo frameInfoFromWire(const char* in);

// "<nonce>,<digest>" cut to 32 bytes and filled up with zero bytes.
std::string makeAuthInfo(const std::string& nonce, const std::string& digest);

// A whole command message (header and body). A request carries authInfo; a reply carries `result` in its
// first 4 bytes instead (authInfo then ignored). The payload goes as given (already in wire order).
std::vector<char> buildRAZCommand(uint8_t razVersion, uint16_t type, uint16_t number, const std::string& authInfo,
                                  const char* payload, size_t payloadSize);
std::vector<char> buildRAZReply(uint8_t razVersion, uint16_t type, uint16_t number, int32_t result, const char* payload,
                                size_t payloadSize);
// A whole stream message: header, the frame information in wire order, the media.
std::vector<char> buildRAZStream(uint8_t razVersion, uint8_t ioType, const PBFrameInfo& info, const char* media,
                                 size_t mediaSize);

// Turns the listed fields of a request payload between host and wire order (the same swap both ways).
void convertRequestByteOrder(uint32_t type, char* payload, size_t size);
// Turns the listed fields of a reply payload: toHost true after receiving it, false before sending it
// (counts inside the payload are read in host order either way).
void convertReplyByteOrder(uint32_t type, char* payload, size_t size, bool toHost);

}  // namespace pbase
