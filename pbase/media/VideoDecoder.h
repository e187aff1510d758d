#pragma once
// The decoder a video processor runs its frames through: it turns one encoded frame into a packed I420
// picture in place.

#include "PBFrame.h"
#include "PBObject.h"

namespace pbase {

class VideoDecoder : public PBObject {
public:
    ~VideoDecoder() override = default;
    // Replaces the frame's encoded payload by the decoded picture: 0 on success, -1 when no picture came
    // out (the frame then keeps its payload). This base decodes nothing and succeeds.
    virtual int processVideoFrame(PBMediaFrame*) { return 0; }
};

}  // namespace pbase
