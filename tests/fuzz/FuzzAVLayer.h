#pragma once
// The IOTC/AV calls of platform/tutk/TUTK_API.h for the camera fuzz target, in place of the layer over
// loopback sessions (tests/fuzz/CMakeLists.txt links this instead): a receive call answers with the reply
// the fuzz entry set last, as a faulty or hostile layer might give it (any result, any reported frame
// information size), so that the TUTK engine's receive wrappers run their checks and copies on it. Every
// other call fails as on a layer that was never initialised.

#include <cstddef>

namespace fuzzav {

struct STRU_AV_REPLY {
    int result = 0;              // what the call returns: a size, or an error
    unsigned value = 0;          // the command's type, or the frame's index
    int infoSize = 0;            // the frame information's size a video receive reports
    const char* info = nullptr;  // the frame information, copied up to the caller's room
    size_t infoBytes = 0;
    const char* payload = nullptr;  // written into the caller's buffer, cut at its size
    size_t payloadSize = 0;
};

// The reply of the next receive calls; the bytes stay the caller's and must outlive the calls.
void setReply(const STRU_AV_REPLY& reply);

}  // namespace fuzzav
