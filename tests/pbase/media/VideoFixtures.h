#pragma once
// The video fixtures of these tests: raw streams split into frames, their reference pictures, and frame
// records made from them as a transport makes them.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <string>
#include <vector>

#include "H26xStream.h"
#include "PBFrame.h"

namespace videofixtures {

struct Stream {
    std::vector<testsupport::EncodedFrame> frames;
    uint16_t codec = pbase::PB_CODEC_H264;
    int width = 0;
    int height = 0;
};

inline std::string path(const char* name) {
    return std::string(VIDEO_FIXTURES) + "/" + name;
}

inline Stream h264Small() {
    return {testsupport::readAccessUnits(path("h264_344x196.264"), false), 78, 344, 196};
}
inline Stream hevcSmall() {
    return {testsupport::readAccessUnits(path("hevc_344x196.265"), true), 81, 344, 196};
}
inline Stream h264Large() {
    return {testsupport::readAccessUnits(path("h264_640x360.264"), false), 78, 640, 360};
}

// The decoded pictures of a fixture, one I420 picture after the other.
inline QByteArray referencePictures(const char* name) {
    QFile file(QString::fromStdString(path(name)) + ".yuv");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A received frame of `stream` as a transport hands it over; timestampMs is the millisecond field.
inline pbase::PBMediaFrame* makeFrame(const std::string& cameraID, const Stream& stream, int index, uint16_t seqNumber,
                                      uint32_t timestampMs = 0) {
    const testsupport::EncodedFrame& encoded = stream.frames.at(static_cast<size_t>(index));
    pbase::PBFrameInfo info;
    info.codec_id = stream.codec;
    info.flags = encoded.isIFrame ? 1 : 0;
    info.seqNumber = seqNumber;
    info.width = static_cast<uint16_t>(stream.width);
    info.height = static_cast<uint16_t>(stream.height);
    info.timestamp_ms = timestampMs;
    return new pbase::PBMediaFrame(cameraID, encoded.bytes.data(), static_cast<int>(encoded.bytes.size()), info);
}

// A frame whose payload no decoder takes, for frames that a test expects to be dropped before decoding.
inline pbase::PBMediaFrame* makeJunkFrame(const std::string& cameraID, bool isIFrame, uint16_t seqNumber) {
    const char junk[16] = {};
    pbase::PBFrameInfo info;
    info.codec_id = pbase::PB_CODEC_H264;
    info.flags = isIFrame ? 1 : 0;
    info.seqNumber = seqNumber;
    info.width = 344;
    info.height = 196;
    return new pbase::PBMediaFrame(cameraID, junk, sizeof junk, info);
}

}  // namespace videofixtures
