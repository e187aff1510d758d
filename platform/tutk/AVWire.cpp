/*
 * Builds AV messages as bytes and checks received ones before their parts are used. A reader gives
 * the fixed-size header to parseAVHeader, learns from it how many body bytes follow, and passes
 * both to parseAVMessage, which splits the body by kind. The build functions put header and body
 * into one buffer, ready for a single write. No state is kept between calls, but parseAVHeader and
 * buildAVMessage share the same byte offsets and must change together.
 */
#include "AVWire.h"

#include <cstring>

namespace tutk {

namespace {

constexpr char kMark[2] = {'A', 'V'};
// Media frames carry at least the 16 bytes a talk frame sends of its frame information.
constexpr size_t kMinFrameInfo = 16;

// Goes through unsigned char because a plain char above 0x7F could be sign-extended and spoil the
// higher bytes. The hex bytes 10 27 00 00 give 0x2710, which is 10000.
uint32_t getU32(const char* in) {
    const auto* b = reinterpret_cast<const unsigned char*>(in);
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

void putU32(char* out, uint32_t value) {
    out[0] = static_cast<char>(value);
    out[1] = static_cast<char>(value >> 8);
    out[2] = static_cast<char>(value >> 16);
    out[3] = static_cast<char>(value >> 24);
}

// The text up to its NUL inside [begin, end): false when there is none or it is too long.
bool takeField(const char*& begin, const char* end, std::string* field) {
    const void* nul = std::memchr(begin, 0, static_cast<size_t>(end - begin));
    if (!nul) {
        return false;
    }
    const size_t length = static_cast<size_t>(static_cast<const char*>(nul) - begin);
    if (length > AV_MAX_LOGIN_FIELD) {
        return false;
    }
    field->assign(begin, length);
    // Steps over the NUL as well, so the next field starts here: for "ab" NUL "cd" NUL the first
    // call moves begin by 3, the second up to end.
    begin += length + 1;
    return true;
}

}  // namespace

bool avLinkChannels(int iotcChannel, AVLinkChannels* channels) {
    int group = -1;
    if (iotcChannel == 0) {
        group = 0;
    } else if (iotcChannel == 4) {
        group = 1;
    }
    if (group < 0 || !channels) {
        return false;
    }
    channels->control = group * 3;
    channels->video = group * 3 + 1;
    channels->audio = group * 3 + 2;
    return true;
}

bool parseAVHeader(const char* bytes, size_t size, AVHeader* header) {
    if (!bytes || !header || size < AV_HEADER_SIZE || std::memcmp(bytes, kMark, 2) != 0) {
        return false;
    }
    const uint8_t kind = static_cast<uint8_t>(bytes[2]);
    if (kind < AV_MSG_LOGIN || kind > AV_MSG_STOP) {
        return false;
    }
    header->kind = kind;
    header->infoSize = static_cast<uint8_t>(bytes[3]);
    header->value = getU32(bytes + 4);
    header->dataSize = getU32(bytes + 8);
    return header->dataSize <= AV_MAX_BODY;
}

bool parseAVMessage(const AVHeader& header, const char* body, size_t size, AVMessage* message) {
    if (!message || size != header.dataSize || (size > 0 && !body)) {
        return false;
    }
    *message = AVMessage();
    message->header = header;
    const bool media = header.kind == AV_MSG_VIDEO || header.kind == AV_MSG_AUDIO;
    if (media) {
        // The last test keeps the subtraction below from wrapping round: a 20-byte body with an
        // infoSize of 24 ends here.
        if (header.infoSize < kMinFrameInfo || header.infoSize > AV_MAX_FRAME_INFO || header.infoSize > size) {
            return false;
        }
        message->info = body;
        message->infoSize = header.infoSize;
        message->payload = body + header.infoSize;
        message->payloadSize = size - header.infoSize;
        return true;
    }
    if (header.infoSize != 0) {
        return false;
    }
    switch (header.kind) {
    case AV_MSG_LOGIN: {
        const char* at = body;
        const char* end = body + size;
        // The comparison with end refuses bytes after the second NUL. When only the password
        // fails, the account is already stored in message.
        return size > 0 && takeField(at, end, &message->account) && takeField(at, end, &message->password) && at == end;
    }
    case AV_MSG_IOCTRL:
        if (size > AV_MAX_IOCTRL_SIZE) {
            return false;
        }
        message->payload = body;
        message->payloadSize = size;
        return true;
    case AV_MSG_LOGIN_REPLY:
    case AV_MSG_STOP:
        return size == 0;
    default:
        return false;
    }
}

std::vector<char> buildAVMessage(uint8_t kind, uint32_t value, const void* info, size_t infoSize, const void* payload,
                                 size_t payloadSize) {
    // Zero-filled, so the four reserved header bytes stay 0. With 16 bytes of information and a
    // payload of 100, the buffer holds 132 bytes, dataSize says 116 and the payload starts at
    // offset 32.
    std::vector<char> out(AV_HEADER_SIZE + infoSize + payloadSize, 0);
    out[0] = kMark[0];
    out[1] = kMark[1];
    out[2] = static_cast<char>(kind);
    out[3] = static_cast<char>(infoSize);
    putU32(out.data() + 4, value);
    putU32(out.data() + 8, static_cast<uint32_t>(infoSize + payloadSize));
    if (infoSize > 0 && info) {
        std::memcpy(out.data() + AV_HEADER_SIZE, info, infoSize);
    }
    if (payloadSize > 0 && payload) {
        std::memcpy(out.data() + AV_HEADER_SIZE + infoSize, payload, payloadSize);
    }
    return out;
}

std::vector<char> buildAVLogin(const std::string& account, const std::string& password) {
    // Cut to the longest field takeField accepts, or the receiver would drop the whole login.
    std::string body = account.substr(0, AV_MAX_LOGIN_FIELD);
    body += '\0';
    body += password.substr(0, AV_MAX_LOGIN_FIELD);
    body += '\0';
    return buildAVMessage(AV_MSG_LOGIN, 0, nullptr, 0, body.data(), body.size());
}

}  // namespace tutk
