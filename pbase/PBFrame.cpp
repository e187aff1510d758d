/*
 * Builds, copies and frees the records that carry media and commands. Payloads that arrive as
 * borrowed bytes go through copyBytes, so a record never depends on the caller's buffer; a talk
 * frame instead takes over the buffer it is given. Frame information is unpacked once, in the
 * constructors, into plain fields. Each destructor frees its payload with free(), so whatever is
 * stored in `data` must come from malloc or calloc. Commands differ in lifetime: they are shared
 * by count and delete themselves.
 */
#include "PBFrame.h"

#include <cstdlib>
#include <cstring>

#include "PBRuntime.h"

namespace pbase {

namespace {

// A malloc copy of the bytes, or null for none.
char* copyBytes(const char* data, int length) {
    // Null stands for "no payload" as well as for a failed allocation; callers set dataSize from
    // the result, so a size above 0 always comes with a pointer.
    if (!data || length <= 0) {
        return nullptr;
    }
    char* copy = static_cast<char*>(std::malloc(static_cast<size_t>(length)));
    if (copy) {
        std::memcpy(copy, data, static_cast<size_t>(length));
    }
    return copy;
}

// Sample rates indexed by the audio flags >> 2.
const int kSampleRates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};

}  // namespace

PBMediaFrame::PBMediaFrame() = default;

PBMediaFrame::PBMediaFrame(const std::string& cameraID, const char* data, int length) : cameraID(cameraID) {
    setData(data, length);
}

PBMediaFrame::PBMediaFrame(const std::string& cameraID, const char* data, int length, const PBFrameInfo& info)
    : cameraID(cameraID) {
    setData(data, length);
    seqNumber = info.seqNumber;
    timestamp = info.timestamp;
    timestamp_ms = info.timestamp_ms;
    width = info.width;
    height = info.height;
    // The packed byte is split into separate numbers: 0xA3 gives frameBit7 1, frameBits0to3 3,
    // frameBit5 1 and frameBit4 0.
    frameBit7 = (info.bitField >> 7) & 0x01;
    frameBits0to3 = info.bitField & 0x0F;
    frameBit5 = (info.bitField >> 5) & 0x01;
    frameBit4 = (info.bitField >> 4) & 0x01;
    frameByte17 = info.valueByte;
    sessionCount = info.sessionCount;
    isLive = info.liveMarker == 0;
    isIFrame = info.flags == 1;
    frameFlag16 = info.flagByte != 0;
    codec = info.codec_id;
}

// Copies the payload but leaves planes, lineSizes and pictureOwner at their defaults. A copy of a
// decoded frame whose payload was freed therefore has no picture, and picturePlanes returns false
// for it.
PBMediaFrame::PBMediaFrame(const PBMediaFrame& other)
    : PBObject(other),
      cameraID(other.cameraID),
      receivedSize(other.receivedSize),
      seqNumber(other.seqNumber),
      timestamp(other.timestamp),
      timestamp_ms(other.timestamp_ms),
      width(other.width),
      height(other.height),
      frameBit7(other.frameBit7),
      frameBits0to3(other.frameBits0to3),
      frameBit5(other.frameBit5),
      frameBit4(other.frameBit4),
      frameByte17(other.frameByte17),
      sessionCount(other.sessionCount),
      isLive(other.isLive),
      isIFrame(other.isIFrame),
      frameFlag16(other.frameFlag16),
      codec(other.codec) {
    setData(other.data, other.dataSize);
}

PBMediaFrame::~PBMediaFrame() {
    std::free(data);
}

bool PBMediaFrame::picturePlanes(const uint8_t* outPlanes[3], int outLineSizes[3]) const {
    if (width <= 0 || height <= 0) {
        return false;
    }
    // The decoder's planes take precedence over the payload. The pointers handed out are borrowed:
    // a caller that outlives this frame must hold pictureOwner as well.
    if (planes[0]) {
        for (int plane = 0; plane < 3; ++plane) {
            outPlanes[plane] = planes[plane];
            outLineSizes[plane] = lineSizes[plane];
        }
        return true;
    }
    // Computed in size_t so that large sides don't overflow int. A 5 x 3 picture needs 15 luma
    // bytes and two chroma planes of 3 x 2, 27 bytes in all.
    const size_t luma = size_t(width) * size_t(height);
    const int chromaWidth = pbChromaSide(width);
    const size_t chroma = size_t(chromaWidth) * size_t(pbChromaSide(height));
    // The negative check comes before the cast, which would otherwise turn a negative size into a
    // huge one and pass the comparison.
    if (!data || dataSize < 0 || size_t(dataSize) < luma + 2 * chroma) {
        return false;
    }
    const auto* packed = reinterpret_cast<const uint8_t*>(data);
    outPlanes[0] = packed;
    outPlanes[1] = packed + luma;
    outPlanes[2] = packed + luma + chroma;
    outLineSizes[0] = width;
    outLineSizes[1] = chromaWidth;
    outLineSizes[2] = chromaWidth;
    return true;
}

// The copy is made before the old payload is freed, so newData may point into the current payload.
// If the allocation fails, the old bytes are gone too and the frame is left empty.
void PBMediaFrame::setData(const char* newData, int length) {
    char* copy = copyBytes(newData, length);
    std::free(data);
    data = copy;
    dataSize = copy ? length : 0;
}

PBAudioFrame::PBAudioFrame(const std::string& cameraID, const char* data, int length) : cameraID(cameraID) {
    setData(data, length);
}

PBAudioFrame::PBAudioFrame(const std::string& cameraID, const char* data, int length, const PBFrameInfo& info)
    : cameraID(cameraID) {
    setData(data, length);
    seqNumber = info.seqNumber;
    timestamp = info.timestamp;
    timestamp_ms = info.timestamp_ms;
    // The flags hold the rate index above bit 1: 0x0E gives index 3, 16000 Hz, and its set bit 1
    // means 16-bit samples.
    const unsigned rateIndex = info.flags >> 2;
    // An index past the table is reported as 16000 Hz, the rate the decoder gives for the common streams.
    sampleRate = rateIndex < sizeof kSampleRates / sizeof kSampleRates[0] ? kSampleRates[rateIndex] : 16000;
    // Index 0 is reported as 16000 as well, so this constructor never yields 8000. The channel
    // count is 2 whatever the flags say.
    if (sampleRate == 8000) {
        sampleRate = 16000;
    }
    channels = 2;
    bitsPerSample = (info.flags & 0x02) ? 16 : 8;
    PB_LOG(0, 32, "create audioFrame(cameraID:%s,seqNumber:%u)", cameraID.c_str(), seqNumber);
}

PBAudioFrame::PBAudioFrame(const PBAudioFrame& other)
    : PBObject(other),
      cameraID(other.cameraID),
      seqNumber(other.seqNumber),
      timestamp(other.timestamp),
      timestamp_ms(other.timestamp_ms),
      sampleRate(other.sampleRate),
      channels(other.channels),
      bitsPerSample(other.bitsPerSample) {
    setData(other.data, other.dataSize);
    // Must follow setData, which resets the position to 0; the copy then continues reading where
    // the original stood.
    readPos = other.readPos;
}

PBAudioFrame::~PBAudioFrame() {
    PB_LOG(0, 32, "delete audioFrame(cameraID:%s,seqNumber:%u)", cameraID.c_str(), seqNumber);
    std::free(data);
}

void PBAudioFrame::setData(const char* newData, int length) {
    char* copy = copyBytes(newData, length);
    std::free(data);
    data = copy;
    dataSize = copy ? length : 0;
    readPos = 0;
}

// Takes ownership of ownedData without copying, so the caller must not free it afterwards. A null
// buffer gets size 0 whatever length is passed.
PBTalkFrame::PBTalkFrame(char* ownedData, int length, uint16_t seqNumber, const PBFrameInfo& info)
    : data(ownedData), dataSize(ownedData ? length : 0), seqNumber(seqNumber), info(info) {}

PBTalkFrame::~PBTalkFrame() {
    std::free(data);
}

P2PCommand::P2PCommand(uint32_t type) : type(type) {}

P2PCommand::P2PCommand(uint32_t type, int size) : type(type) {
    // If the allocation fails, the command still exists with null data and size 0, so check `data`
    // before filling in the payload.
    if (size > 0) {
        data = static_cast<char*>(std::calloc(static_cast<size_t>(size), 1));
        dataSize = data ? size : 0;
    }
}

P2PCommand::P2PCommand(uint32_t type, const char* bytes, int length) : type(type) {
    data = copyBytes(bytes, length);
    dataSize = data ? length : 0;
}

P2PCommand::~P2PCommand() {
    std::free(data);
}

// Call it only while holding a reference; otherwise another thread's release may already have
// destroyed the command.
void P2PCommand::addRef() {
    m_refCount.fetch_add(1);
}

void P2PCommand::release() {
    // fetch_sub returns the count before the subtraction, so 1 means this was the last reference.
    // With two holders releasing at once, one sees 2 and the other 1, and just the latter deletes.
    // The caller must not touch the command after this.
    if (m_refCount.fetch_sub(1) <= 1) {
        delete this;
    }
}

}  // namespace pbase
