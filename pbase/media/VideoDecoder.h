#pragma once
// The decoder a video processor runs its frames through: it turns one encoded frame into its I420 picture.

#include "PBFrame.h"
#include "PBObject.h"

namespace pbase {

class VideoDecoder : public PBObject {
public:
    ~VideoDecoder() override = default;
    // Gives the frame its decoded picture in place of the encoded payload (PBMediaFrame::picturePlanes):
    // 0 on success, -1 when no picture came out (the frame then keeps its payload). This base decodes
    // nothing and succeeds.
    virtual int processVideoFrame(PBMediaFrame*) { return 0; }
};

}  // namespace pbase
