#pragma once
// The messages of the AV layer (platform/tutk) on the six channels of a loopback session: both the
// client's calls and the simulated cameras build and check them here.
//
// An IOTC channel that carries AV uses three session channels: control (AV login and IO-control
// commands, both directions), video and audio. IOTC channel 0 (the camera's AV server, the client's AV
// client) uses session channels 0 to 2; IOTC channel 4 (talk: the client is the AV server) uses 3 to 5.
//
// Every message is one write on its session channel: a 16-byte header, little-endian,
//   "AV"  kind u8  infoSize u8  value u32  dataSize u32  reserved u32 (0)
// followed by dataSize bytes: for media the infoSize bytes of frame information, then the payload. The
// header's value is the IO-control type, the frame index of a media frame, or the result of a login.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tutk {

constexpr size_t AV_HEADER_SIZE = 16;
// Nothing larger is ever sent: a header claiming more means the stream is not ours.
constexpr uint32_t AV_MAX_BODY = 4u << 20;
constexpr uint32_t AV_MAX_IOCTRL_SIZE = 51200;
constexpr uint32_t AV_MAX_FRAME_INFO = 64;
// Account and password of a login are short texts.
constexpr size_t AV_MAX_LOGIN_FIELD = 64;

enum AVMessageKind : uint8_t {
    AV_MSG_LOGIN = 1,        // body: account NUL password NUL
    AV_MSG_LOGIN_REPLY = 2,  // value: 0 accepted, else the AV error of the refusal
    AV_MSG_IOCTRL = 3,       // value: type; body: the command's bytes
    AV_MSG_VIDEO = 4,        // value: frame index; body: frame information, then the frame
    AV_MSG_AUDIO = 5,        // value: frame index; body: frame information, then the audio
    AV_MSG_STOP = 6,         // the sender has ended its AV channel
};

// Session channels of an IOTC channel's AV traffic; false for an IOTC channel the layer does not carry.
struct AVLinkChannels {
    int control;
    int video;
    int audio;
};
bool avLinkChannels(int iotcChannel, AVLinkChannels* channels);

struct AVHeader {
    uint8_t kind = 0;
    uint8_t infoSize = 0;
    uint32_t value = 0;
    uint32_t dataSize = 0;
};

// Checks the 16 header bytes: false when they are not an AV header (wrong mark, unknown kind, a body
// above AV_MAX_BODY); the stream cannot be followed after that.
bool parseAVHeader(const char* bytes, size_t size, AVHeader* header);

// A checked message: info and payload point into the body given to parseAVMessage.
struct AVMessage {
    AVHeader header;
    const char* info = nullptr;
    size_t infoSize = 0;
    const char* payload = nullptr;
    size_t payloadSize = 0;
    std::string account;   // login only
    std::string password;  // login only
};

// Checks a whole message: the body is exactly dataSize bytes, the frame information fits in it and has a
// usable size for its kind, IO-control commands and logins stay within their bounds. False: drop it.
bool parseAVMessage(const AVHeader& header, const char* body, size_t size, AVMessage* message);

// One message ready to write.
std::vector<char> buildAVMessage(uint8_t kind, uint32_t value, const void* info, size_t infoSize, const void* payload,
                                 size_t payloadSize);
std::vector<char> buildAVLogin(const std::string& account, const std::string& password);

}  // namespace tutk
