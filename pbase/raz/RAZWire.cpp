/*
 * Turns RAZ messages into host values and back: a fixed header, then a body that is either a
 * command head with its payload or a frame info block with media. Multi-byte integers travel
 * big-endian, and the read and write helpers at the top do that conversion. The parsers check the
 * size first and return pointers into the caller's buffer, while the builders return a new vector
 * holding header and body together. Payload fields are converted separately and in place by the
 * two convert functions, which pick offsets by command type; parsing and building leave the
 * payload bytes as they are. Nothing is kept between calls.
 */
#include "RAZWire.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace pbase {

namespace {

// Going through unsigned char matters where char is signed: the bytes 01 FF must give 0x01FF =
// 511, but a sign-extended FF would set the upper bits and give 0xFFFF. The caller guarantees two
// readable bytes.
uint16_t readU16(const char* in) {
    const auto* b = reinterpret_cast<const unsigned char*>(in);
    return static_cast<uint16_t>((b[0] << 8) | b[1]);
}

uint32_t readU32(const char* in) {
    const auto* b = reinterpret_cast<const unsigned char*>(in);
    // The widening comes before the shift because b[0] would otherwise be promoted to int, and a
    // value of 0x80 or more shifted by 24 would reach the sign bit.
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
}

void writeU16(char* out, uint16_t value) {
    out[0] = static_cast<char>(value >> 8);
    out[1] = static_cast<char>(value);
}

void writeU32(char* out, uint32_t value) {
    out[0] = static_cast<char>(value >> 24);
    out[1] = static_cast<char>(value >> 16);
    out[2] = static_cast<char>(value >> 8);
    out[3] = static_cast<char>(value);
}

// Host-order values as the PC keeps them in a payload.
uint16_t hostU16(const char* in) {
    uint16_t value;
    std::memcpy(&value, in, 2);
    return value;
}

// Swaps one field between host and big-endian order, when it lies inside the payload.
void swap16(char* payload, size_t size, size_t offset) {
    // The test adds to the offset instead of subtracting from the size, so a payload shorter than
    // the field cannot wrap around. With size 5 and offset 4, 6 > 5 leaves the field alone.
    if (offset + 2 > size) {
        return;
    }
    uint16_t value;
    // The copy through memcpy allows odd offsets, since payload fields need not be aligned for the
    // host.
    std::memcpy(&value, payload + offset, 2);
    writeU16(payload + offset, value);
}

void swap32(char* payload, size_t size, size_t offset) {
    if (offset + 4 > size) {
        return;
    }
    uint32_t value;
    std::memcpy(&value, payload + offset, 4);
    writeU32(payload + offset, value);
}

// On a little-endian host writeU16 of the host value is the swap; on a big-endian host the host value is
// already the wire form and writeU16 writes it back unchanged. The same holds for writeU32.

bool isOneOf(uint32_t type, std::initializer_list<uint32_t> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

bool inRange(uint32_t type, uint32_t first, uint32_t last) {
    return type >= first && type <= last;
}

// Every offset is checked on its own, so a short payload has the words that fit converted and the
// rest skipped. With size 6 and offsets 0 and 4, only the word at 0 changes.
void swapWords32(char* payload, size_t size, std::initializer_list<size_t> offsets) {
    for (size_t offset : offsets) {
        swap32(payload, size, offset);
    }
}

// Matches request codes as well as reply codes, and the ranges also take in any number lying
// between their two ends.
bool isDeviceInfoReply(uint32_t type) {
    return isOneOf(type,
                   {PB_CMD_CAMERA_INFO, PB_CMD_CAMERA_INFO_REPLY, PB_CMD_DEVICE_03C0, PB_CMD_DEVICE_03C0_REPLY,
                    PB_CMD_DEVICE_1302, PB_CMD_DEVICE_1302_REPLY, PB_CMD_DEVICE_1304, PB_CMD_DEVICE_1304_REPLY,
                    PB_CMD_DEVICE_1305, PB_CMD_DEVICE_1305_REPLY, PB_CMD_DEVICE_130A, PB_CMD_DEVICE_130A_REPLY,
                    PB_CMD_DEVICE_131F, PB_CMD_DEVICE_131F_REPLY, PB_CMD_DEVICE_1321, PB_CMD_DEVICE_1321_REPLY}) ||
           inRange(type, PB_CMD_DEVICE_132D, PB_CMD_DEVICE_1335_REPLY) ||
           inRange(type, PB_CMD_DEVICE_133B, PB_CMD_DEVICE_133F_REPLY) ||
           inRange(type, PB_CMD_DEVICE_1345, PB_CMD_DEVICE_1349_REPLY) ||
           inRange(type, PB_CMD_DEVICE_134F, PB_CMD_DEVICE_1351_REPLY);
}

}  // namespace

// Channels 2 and 4 get the largest buffer. The default covers every number not listed, so an
// unexpected channel still yields a usable size.
int razReceiveBufferSize(int channel) {
    switch (channel) {
    case 0:
        return 102400;
    case 1:
        return 10240;
    case 2:
    case 4:
        return 1048576;
    default:
        return 307200;
    }
}

// Bytes 2 and 3 are not read. The announced dataSize is handed on without being compared with
// size, because the body need not be in this buffer yet; the caller has to bound it.
bool parseRAZHeader(const char* data, size_t size, RAZHeader* header) {
    if (!data || !header || size < RAZ_HEADER_SIZE) {
        return false;
    }
    header->razVersion = static_cast<uint8_t>(data[0]);
    header->ioType = static_cast<uint8_t>(data[1]);
    header->dataSize = readU32(data + 4);
    return true;
}

void writeRAZHeader(const RAZHeader& header, char* out) {
    out[0] = static_cast<char>(header.razVersion);
    out[1] = static_cast<char>(header.ioType);
    out[2] = 0;
    out[3] = 0;
    writeU32(out + 4, header.dataSize);
}

// The head is filled in before the extra header is checked, so its fields may have changed even
// when the result is false; payload and payloadSize are written only on success.
bool parseRAZCommand(const char* body, size_t size, RAZCommandHead* head, const char** payload, size_t* payloadSize) {
    if (!body || !head || size < RAZ_COMMAND_HEAD_SIZE) {
        return false;
    }
    head->commandType = readU16(body);
    head->commandNumber = readU16(body + 2);
    head->exHeaderSize = readU16(body + 4);
    head->dataSize = readU16(body + 6);
    // The result and the authentication text share the bytes from offset 8, and both are decoded
    // because the layout does not say which one applies. In a request whose text starts with
    // "1234" the result reads 0x31323334, so it has meaning only for a reply.
    head->result = static_cast<int32_t>(readU32(body + 8));
    const char* auth = body + 8;
    // The text may fill the whole field without a terminator, so its length is capped at the field
    // size.
    head->authInfo.assign(auth, strnlen(auth, RAZ_AUTH_INFO_SIZE));
    // The subtraction cannot wrap, as size was checked against the head size above. An extra
    // header that ends exactly at the end of the body is accepted and leaves an empty payload.
    if (head->exHeaderSize > size - RAZ_COMMAND_HEAD_SIZE) {
        return false;
    }
    const size_t start = RAZ_COMMAND_HEAD_SIZE + head->exHeaderSize;
    if (payload) {
        *payload = body + start;
    }
    if (payloadSize) {
        *payloadSize = size - start;
    }
    return true;
}

// A body of exactly the info size is valid and gives a media size of 0. The media pointer lies
// inside body and lasts only as long as that buffer.
bool parseRAZStream(const char* body, size_t size, PBFrameInfo* info, const char** media, size_t* mediaSize) {
    if (!body || !info || size < RAZ_FRAME_INFO_SIZE) {
        return false;
    }
    *info = frameInfoFromWire(body);
    if (media) {
        *media = body + RAZ_FRAME_INFO_SIZE;
    }
    if (mediaSize) {
        *mediaSize = size - RAZ_FRAME_INFO_SIZE;
    }
    return true;
}

// Fills 24 bytes, the last four being timestamp_ms at offset 20. The offsets must stay the same as
// in frameInfoFromWire, which reads them back.
void frameInfoToWire(const PBFrameInfo& info, char* out) {
    writeU16(out, info.codec_id);
    out[2] = static_cast<char>(info.flags);
    out[3] = static_cast<char>(info.liveMarker);
    out[4] = static_cast<char>(info.bitField);
    out[5] = static_cast<char>(info.sessionCount);
    writeU16(out + 6, info.seqNumber);
    writeU16(out + 8, info.width);
    writeU16(out + 10, info.height);
    writeU32(out + 12, info.timestamp);
    out[16] = static_cast<char>(info.flagByte);
    out[17] = static_cast<char>(info.valueByte);
    out[18] = static_cast<char>(info.reserved[0]);
    out[19] = static_cast<char>(info.reserved[1]);
    writeU32(out + 20, info.timestamp_ms);
}

PBFrameInfo frameInfoFromWire(const char* in) {
    PBFrameInfo info;
    info.codec_id = readU16(in);
    info.flags = static_cast<uint8_t>(in[2]);
    info.liveMarker = static_cast<uint8_t>(in[3]);
    info.bitField = static_cast<uint8_t>(in[4]);
    info.sessionCount = static_cast<uint8_t>(in[5]);
    info.seqNumber = readU16(in + 6);
    info.width = readU16(in + 8);
    info.height = readU16(in + 10);
    info.timestamp = readU32(in + 12);
    info.flagByte = static_cast<uint8_t>(in[16]);
    info.valueByte = static_cast<uint8_t>(in[17]);
    info.reserved[0] = static_cast<uint8_t>(in[18]);
    info.reserved[1] = static_cast<uint8_t>(in[19]);
    info.timestamp_ms = readU32(in + 20);
    return info;
}

std::string makeAuthInfo(const std::string& nonce, const std::string& digest) {
    std::string text = nonce + "," + digest;
    // Resizing gives the field its fixed length either way: shorter text is padded with zeros,
    // longer text is cut, and then no terminator remains.
    text.resize(RAZ_AUTH_INFO_SIZE, '\0');
    return text;
}

namespace {

// Shared by requests and replies, which differ only in what fills the auth field. auth must point
// to RAZ_AUTH_INFO_SIZE readable bytes, since that many are copied whatever the text length.
std::vector<char> buildCommand(uint8_t razVersion, uint16_t type, uint16_t number, const char* auth,
                               const char* payload, size_t payloadSize) {
    std::vector<char> message(RAZ_HEADER_SIZE + RAZ_COMMAND_HEAD_SIZE + payloadSize, 0);
    RAZHeader header;
    header.razVersion = razVersion;
    header.ioType = RAZ_IO_TYPE_COMMAND;
    // The size in the outer header counts the command head and payload but not the outer header
    // itself.
    header.dataSize = static_cast<uint32_t>(RAZ_COMMAND_HEAD_SIZE + payloadSize);
    writeRAZHeader(header, message.data());
    char* body = message.data() + RAZ_HEADER_SIZE;
    writeU16(body, type);
    writeU16(body + 2, number);
    writeU16(body + 4, 0);
    writeU16(body + 6, static_cast<uint16_t>(payloadSize));
    std::memcpy(body + 8, auth, RAZ_AUTH_INFO_SIZE);
    // A null payload with a non-zero size is allowed: the space stays zero from the vector's
    // construction.
    if (payloadSize > 0 && payload) {
        std::memcpy(body + RAZ_COMMAND_HEAD_SIZE, payload, payloadSize);
    }
    return message;
}

}  // namespace

std::vector<char> buildRAZCommand(uint8_t razVersion, uint16_t type, uint16_t number, const std::string& authInfo,
                                  const char* payload, size_t payloadSize) {
    std::string auth = authInfo;
    auth.resize(RAZ_AUTH_INFO_SIZE, '\0');
    return buildCommand(razVersion, type, number, auth.data(), payload, payloadSize);
}

std::vector<char> buildRAZReply(uint8_t razVersion, uint16_t type, uint16_t number, int32_t result, const char* payload,
                                size_t payloadSize) {
    char auth[RAZ_AUTH_INFO_SIZE] = {};
    // The result takes the first four bytes of the zeroed auth field. A result of -1 is sent as FF
    // FF FF FF, and parseRAZCommand casts it back to -1.
    writeU32(auth, static_cast<uint32_t>(result));
    return buildCommand(razVersion, type, number, auth, payload, payloadSize);
}

std::vector<char> buildRAZStream(uint8_t razVersion, uint8_t ioType, const PBFrameInfo& info, const char* media,
                                 size_t mediaSize) {
    std::vector<char> message(RAZ_HEADER_SIZE + RAZ_FRAME_INFO_SIZE + mediaSize, 0);
    RAZHeader header;
    header.razVersion = razVersion;
    header.ioType = ioType;
    header.dataSize = static_cast<uint32_t>(RAZ_FRAME_INFO_SIZE + mediaSize);
    writeRAZHeader(header, message.data());
    frameInfoToWire(info, message.data() + RAZ_HEADER_SIZE);
    if (mediaSize > 0 && media) {
        std::memcpy(message.data() + RAZ_HEADER_SIZE + RAZ_FRAME_INFO_SIZE, media, mediaSize);
    }
    return message;
}

// No direction is needed, because swapping a field twice restores it. Types not listed keep their
// payload unchanged, so a new command with multi-byte fields needs an entry here.
void convertRequestByteOrder(uint32_t type, char* p, size_t size) {
    if (!p) {
        return;
    }
    if (isOneOf(type,
                {PB_CMD_START_LIVE,  PB_CMD_START_LIVE_AUTH, PB_CMD_START_TALK,  PB_CMD_DEVICE_03C0, PB_CMD_DEVICE_1304,
                 PB_CMD_DEVICE_1305, PB_CMD_DEVICE_130A,     PB_CMD_DEVICE_1315, PB_CMD_DEVICE_131F, PB_CMD_DEVICE_1331,
                 PB_CMD_DEVICE_1333, PB_CMD_DEVICE_1335,     PB_CMD_DEVICE_1339, PB_CMD_DEVICE_133B, PB_CMD_DEVICE_133D,
                 PB_CMD_DEVICE_133F, PB_CMD_DEVICE_1341,     PB_CMD_DEVICE_1345, PB_CMD_DEVICE_1347, PB_CMD_DEVICE_1349,
                 PB_CMD_DEVICE_134F, PB_CMD_DEVICE_1351,     PB_CMD_DEVICE_4002, PB_CMD_DEVICE_4006, PB_CMD_DEVICE_400B,
                 PB_CMD_DEVICE_4010})) {
        swap32(p, size, 0);
    } else if (isOneOf(type, {PB_CMD_SET_RESOLUTION, PB_CMD_SET_PLAYBACK_SPEED, PB_CMD_DEVICE_4007, PB_CMD_DEVICE_4009,
                              PB_CMD_PTZ_MOVE, PB_CMD_DEVICE_4015})) {
        swapWords32(p, size, {0, 4});
    } else if (isOneOf(type, {PB_CMD_RECORD_LIST, PB_CMD_DEVICE_1321})) {
        swap32(p, size, 0);
        swap16(p, size, 4);
        swap16(p, size, 12);
    } else if (isOneOf(type, {PB_CMD_PLAYBACK_CONTROL, PB_CMD_PLAYBACK_CONTROL_AUTH})) {
        swapWords32(p, size, {0, 4, 8});
        swap16(p, size, 12);
    } else if (type == PB_CMD_DEVICE_1325) {
        swapWords32(p, size, {0, 4, 8, 12, 16, 20});
    } else if (type == PB_CMD_DEVICE_132B) {
        // Offset 8 is left out on purpose of the layout: the four bytes there are not converted,
        // unlike in the branch above.
        swapWords32(p, size, {0, 4, 12, 16, 20, 24});
    } else if (type == RAZ_CMD_START_PLAYBACK) {
        swap16(p, size, 4);
    }
}

void convertReplyByteOrder(uint32_t type, char* p, size_t size, bool toHost) {
    if (!p) {
        return;
    }
    if (isOneOf(type, {PB_CMD_RECORD_LIST, PB_CMD_RECORD_LIST_REPLY})) {
        swapWords32(p, size, {0, 4});
        // The count is a single byte and so reads the same in either order. Entries are 12 bytes
        // long from offset 12, with 16-bit fields at their start and at +10; entry 1 thus has them
        // at 24 and 34. Entries beyond the payload are skipped by swap16.
        const size_t count = size > 10 ? static_cast<uint8_t>(p[10]) : 0;
        for (size_t i = 0; i < count; ++i) {
            swap16(p, size, 12 + 12 * i);
            swap16(p, size, 12 + 12 * i + 10);
        }
    } else if (isDeviceInfoReply(type)) {
        swapWords32(p, size, {32, 36, 40, 44});
        // The byte at offset 8 selects a longer layout with four more words from offset 72.
        if (size > 8 && isOneOf(static_cast<uint8_t>(p[8]), {2, 3, 14, 16, 20, 21})) {
            swapWords32(p, size, {72, 76, 80, 84});
        }
    } else if (inRange(type, PB_CMD_DEVICE_1325, PB_CMD_DEVICE_1327_REPLY)) {
        swapWords32(p, size, {0, 4, 8, 12, 16, 20});
    } else if (isOneOf(type, {PB_CMD_SET_PLAYBACK_SPEED, PB_CMD_SET_PLAYBACK_SPEED_REPLY, PB_CMD_DEVICE_1339,
                              PB_CMD_DEVICE_1339_REPLY, PB_CMD_DEVICE_1341, PB_CMD_DEVICE_1341_REPLY})) {
        swap32(p, size, 0);
    } else if (isOneOf(type, {PB_CMD_DEVICE_1355, PB_CMD_DEVICE_1355_REPLY})) {
        swapWords32(p, size, {8, 12, 16, 20, 24, 28});
    } else if (isOneOf(type, {RAZ_CMD_RECORD_LIST, RAZ_CMD_RECORD_LIST_REPLY})) {
        if (size < 2) {
            return;
        }
        // The count is read in host order: after the swap when receiving, before it when sending.
        const uint16_t wireCount = readU16(p);
        // For three entries the wire holds 00 03. A little-endian host about to send holds 03 00,
        // which readU16 would take as 768, so the direction decides which reading is used. Both
        // reads must come before the swap below.
        const size_t count = toHost ? wireCount : hostU16(p);
        swap16(p, size, 0);
        // The second condition stops at the first entry starting outside the payload, whatever the
        // count says. With size 30, entry 1 starts at 24 and has its first field swapped, but its
        // word at 32 does not fit and is skipped.
        for (size_t i = 0; i < count && 12 + 12 * i < size; ++i) {
            swap16(p, size, 12 + 12 * i);
            swap32(p, size, 12 + 12 * i + 8);
        }
    } else if (inRange(type, PB_CMD_DEVICE_4000, PB_CMD_DEVICE_4002_REPLY)) {
        swap16(p, size, 0);
        swap16(p, size, 2);
    }
}

}  // namespace pbase
