#pragma once
// The records that carry media and device commands between the engine's parts and to the application:
// the 24-byte frame information, video frames, audio blocks, talk frames and reference-counted commands.
// Every payload is a heap copy (malloc) owned by its record.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "PBObject.h"

namespace pbase {

// Frame information that comes with every received media frame, in host byte order (big-endian on a RAZ
// channel, host order from the TUTK library).
struct PBFrameInfo {
    uint16_t codec_id = 0;     // video: 78 H.264, 81 HEVC
    uint8_t flags = 0;         // video: 1 marks an I-frame; audio: >> 2 the sample-rate index, bit 1 16-bit samples
    uint8_t liveMarker = 0;    // 0 for a live frame, anything else for a recorded one
    uint8_t bitField = 0;      // bit 7, bits 0-3, bit 5 and bit 4 are carried into the frame record
    uint8_t sessionCount = 0;  // the video session the frame belongs to
    uint16_t seqNumber = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint32_t timestamp = 0;  // seconds
    uint8_t flagByte = 0;    // carried as a bool
    uint8_t valueByte = 0;   // carried as an integer
    uint8_t reserved[2] = {0, 0};
    uint32_t timestamp_ms = 0;
};
static_assert(sizeof(PBFrameInfo) == 24, "the frame information is a 24-byte wire record");
static_assert(offsetof(PBFrameInfo, seqNumber) == 6 && offsetof(PBFrameInfo, timestamp) == 12 &&
                  offsetof(PBFrameInfo, flagByte) == 16 && offsetof(PBFrameInfo, timestamp_ms) == 20,
              "field offsets of the wire record");

// Codec ids of the frame information.
enum {
    PB_CODEC_H264 = 78,
    PB_CODEC_HEVC = 81,
    PB_CODEC_TALK = 138,  // talk audio to a camera, AAC or G.726 by the flags
};

// Flags of a talk frame's information: its codec.
enum {
    PB_TALK_FLAGS_AAC = 17,
    PB_TALK_FLAGS_G726 = 2,
};

// AAC talk frames carry this many bytes before the ADTS frame; the first has bit 0 set and the talk
// channel in bits 2 to 7.
constexpr int PB_TALK_AAC_PREFIX_SIZE = 8;

// The chroma planes' width (or rows) of an I420 picture of this width (or height), as the decoder and
// libswscale make them: an odd last column or row has chroma samples of its own.
inline int pbChromaSide(int side) {
    return (side + 1) / 2;
}

// A video frame: the encoded payload as received. After decoding, the picture is the decoder's, given by its
// planes and shared through pictureOwner, never copied (the payload is freed); a frame made with a packed
// I420 picture as its payload (Y, then U and V of pbChromaSide(width) x pbChromaSide(height)) carries that
// instead.
class PBMediaFrame : public PBObject {
public:
    PBMediaFrame();
    PBMediaFrame(const std::string& cameraID, const char* data, int length);
    PBMediaFrame(const std::string& cameraID, const char* data, int length, const PBFrameInfo& info);
    PBMediaFrame(const PBMediaFrame& other);
    PBMediaFrame& operator=(const PBMediaFrame&) = delete;
    ~PBMediaFrame() override;

    // Frees the old payload and copies the new bytes.
    void setData(const char* data, int length);

    // The decoded picture's planes (Y, U, V) and line lengths: the decoder's planes, or those of a packed
    // picture in the payload. False when the frame holds no whole picture of width x height.
    bool picturePlanes(const uint8_t* outPlanes[3], int outLineSizes[3]) const;

    std::string cameraID;
    char* data = nullptr;
    int dataSize = 0;
    int receivedSize = 0;  // the encoded length, set by the decoder before it replaces the payload
    uint16_t seqNumber = 0;
    uint32_t timestamp = 0;
    uint32_t timestamp_ms = 0;
    int width = 0;
    int height = 0;
    int frameBit7 = 0;      // bit 7 of the information's bit field
    int frameBits0to3 = 0;  // bits 0 to 3
    int frameBit5 = 0;
    int frameBit4 = 0;
    int frameByte17 = 0;
    uint8_t sessionCount = 0;
    bool isLive = true;
    bool isIFrame = false;
    bool frameFlag16 = false;
    uint16_t codec = PB_CODEC_H264;
    // The decoder's picture: its planes stay valid, unchanged, while pictureOwner is held, by this frame or
    // by whoever keeps the picture beyond the frame's delivery. Never carried into a copy.
    const uint8_t* planes[3] = {nullptr, nullptr, nullptr};
    int lineSizes[3] = {0, 0, 0};
    std::shared_ptr<const void> pictureOwner;
};

// A block of audio: encoded as received, or decoded PCM for the application.
class PBAudioFrame : public PBObject {
public:
    PBAudioFrame(const std::string& cameraID, const char* data, int length);
    PBAudioFrame(const std::string& cameraID, const char* data, int length, const PBFrameInfo& info);
    PBAudioFrame(const PBAudioFrame& other);
    PBAudioFrame& operator=(const PBAudioFrame&) = delete;
    ~PBAudioFrame() override;

    // Frees the old payload, copies the new bytes and starts reading from the beginning.
    void setData(const char* data, int length);

    std::string cameraID;
    char* data = nullptr;
    int readPos = 0;  // advanced only by the reader of decoded listening audio
    int dataSize = 0;
    uint16_t seqNumber = 0;
    uint32_t timestamp = 0;
    uint32_t timestamp_ms = 0;
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
};

// One encoded block of talk audio on its way to a camera.
class PBTalkFrame : public PBObject {
public:
    PBTalkFrame(char* ownedData, int length, uint16_t seqNumber, const PBFrameInfo& info);
    PBTalkFrame(const PBTalkFrame&) = delete;
    PBTalkFrame& operator=(const PBTalkFrame&) = delete;
    ~PBTalkFrame() override;

    char* data = nullptr;
    int dataSize = 0;
    uint16_t seqNumber = 0;
    PBFrameInfo info;
};

// One device command or command response, reference counted: 1 at construction, destroyed by the release
// that takes the count to 0.
class P2PCommand : public PBObject {
public:
    explicit P2PCommand(uint32_t type);
    // A zero-filled payload of `size` bytes when size is positive, none otherwise.
    P2PCommand(uint32_t type, int size);
    // A copy of `length` bytes when data is given and the length positive.
    P2PCommand(uint32_t type, const char* data, int length);
    P2PCommand(const P2PCommand&) = delete;
    P2PCommand& operator=(const P2PCommand&) = delete;

    void addRef();
    void release();

    uint32_t type = 0;
    char* data = nullptr;
    int dataSize = 0;

protected:
    ~P2PCommand() override;

private:
    std::atomic<int> m_refCount{1};
};

}  // namespace pbase
