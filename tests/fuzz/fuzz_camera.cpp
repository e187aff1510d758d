// Fuzz entry of what a camera sends after the transport: the first byte picks the transport and the
// camera's settings, the rest is what arrived.
//   RAZ (bit 1 of the first byte clear): a stream of messages, each a channel byte and a RAZ message; they
//     go through the RAZ transport's own handling of a received message (command replies, sound, and
//     video frames put back into sequence across the video channels).
//   TUTK (bit 1 set): what the AV layer's receive calls return (FuzzAVLayer.h stands in for the layer),
//     each record handed to the TUTK engine's receive wrapper of its call. A record: the call (byte % 3:
//     0 IO-control, 1 video frame, 2 audio frame), the 32-bit result (a size or an error), the 32-bit
//     command type or frame index, the frame information size a video receive reports (a byte), the
//     24-byte frame information, a 16-bit length and that many bytes the layer writes into the buffer.
// Bit 2: the camera has a password (key frames and sound are decrypted); bit 3: the camera's answers use
// model 1; bit 4: the camera's times are UTC. Whatever the transports hand on goes where the client sends
// it: command answers to the camera-information, version and SD-card list readers, video frames to the
// H.264/HEVC decoder, sound to the AAC decoder.
#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "CameraResultFunc.h"
#include "FuzzAVLayer.h"
#include "FuzzProcess.h"
#include "PBCamera.h"
#include "PBCommandTypes.h"
#include "PBaseCameraStateMgr.h"
#include "PBaseDefine.h"
#include "RecordingPBase.h"
#include "media/AudioCodec.h"
#include "media/FFVideoDecoder.h"
#include "media/MediaLibrary.h"
#include "raz/RAZEngine.h"
#include "raz/RAZWire.h"
#include "tutk/TUTKEngine.h"

namespace {

using namespace pbase;

const char* const kRAZCameraID = "fuzzraz0001";
const char* const kTUTKCameraID = "fuzztutk001";

// The engine object's part: answers to their readers, frames to the decoders, as the client's engine does.
class CFuzzEngineHandler : public P2PEngineHandler {
public:
    void onCameraState(PBCamera*, int) override {}
    void onP2PError(PBCamera*, int) override {}
    void onCommandResponse(PBCamera* camera, P2PCommand* response, int result) override {
        switch (response->type) {
        case PB_CMD_CAMERA_INFO_REPLY:
            CCameraResultFunc::OnGetCameraInfoResultFunc(camera->cameraID, result, response->data,
                                                         response->dataSize);
            break;
        case PB_CMD_CAMERA_VERSION_REPLY:
            CCameraResultFunc::OnGetCameraVersionResultFunc(camera->cameraID, result, response->data,
                                                            response->dataSize);
            break;
        case PB_CMD_RECORD_LIST_REPLY:
        case RAZ_CMD_RECORD_LIST_REPLY:
            CCameraResultFunc::OnGetVideoRecordInfoFunc(camera->cameraID, result, response->data, response->dataSize);
            break;
        default:
            break;
        }
    }
    void onConnectResult(PBCamera*, int, bool) override {}
    void onRecvVideoFrame(PBCamera*, PBMediaFrame* frame) override {
        m_video.processVideoFrame(frame);
        delete frame;
    }
    int onRecvAudioFrame(PBCamera*, PBAudioFrame* frame) override {
        int iDecoded = int(sizeof m_sound);
        m_audio.process(frame->data, frame->dataSize, m_sound, &iDecoded);
        delete frame;
        return 0;
    }
    void onSessionTooMany(PBCamera*, unsigned, bool) override {}
    int checkResolutionLimit(PBCamera*, int quality) override { return quality; }

    CFuzzEngineHandler() { m_audio.init(); }

private:
    FFVideoDecoder m_video;
    AACDecoder m_audio;
    char m_sound[10000];
};

struct STRU_CAMERAS {
    CRecordingPBase engine;
    CFuzzEngineHandler handler;
    RAZCamera raz{kRAZCameraID};
    TUTKCamera tutk{kTUTKCameraID};
    RAZEngine* pRAZ = nullptr;
    TUTKEngine* pTUTK = nullptr;
};

STRU_CAMERAS& Cameras() {
    static STRU_CAMERAS* s_pCameras = [] {
        loadMediaLibrary();
        auto* p = new STRU_CAMERAS();
        CPBaseCameraStateMgr::CreateInstance(&p->engine);
        p->pRAZ = RAZEngine::get(&p->handler);
        p->pTUTK = TUTKEngine::get(&p->handler);
        // An open AV channel for the receive wrappers (the stand-in layer answers on any).
        p->tutk.avChannelID = 0;
        return p;
    }();
    return *s_pCameras;
}

// A camera whose video and sound are running, at the start of a video session.
void Prepare(PBCamera* camera, bool bPassword) {
    camera->streamFlags = PB_STREAM_FLAG_VIDEO | PB_STREAM_FLAG_AUDIO;
    camera->curSessionCount = 0;
    camera->nextSessionCount = 0;
    const std::string password = bPassword ? "fuzz-camera-pass" : "";
    camera->setPassword(password);
    camera->setSessionPassword(password);
    camera->encryptedAudio = bPassword;
}

uint16_t ReadU16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}

void FeedRAZ(STRU_CAMERAS& cameras, const uint8_t* in, size_t left) {
    RAZCamera& camera = cameras.raz;
    camera.clearFrameQueue();
    camera.lastVideoSeqNumber = 0;
    while (left > RAZ_HEADER_SIZE) {
        const int channel = in[0] % RAZ_CHANNEL_COUNT;
        ++in;
        --left;
        RAZHeader header;
        if (!parseRAZHeader(reinterpret_cast<const char*>(in), left, &header)) {
            return;
        }
        in += RAZ_HEADER_SIZE;
        left -= RAZ_HEADER_SIZE;
        // The receive thread's limits: a message larger than the channel's buffer, or than what came, ends it.
        if (header.dataSize >= size_t(razReceiveBufferSize(channel)) || header.dataSize > left) {
            return;
        }
        // The receiver owns a copy of the body, as it does its receive buffer.
        const std::unique_ptr<char[]> body(new char[header.dataSize + 1]);
        std::memcpy(body.get(), in, header.dataSize);
        in += header.dataSize;
        left -= header.dataSize;
        if (channel == RAZ_CHANNEL_COMMAND) {
            cameras.pRAZ->processCommandData(&camera, body.get(), header.dataSize);
        } else if (channel == RAZ_CHANNEL_AUDIO) {
            cameras.pRAZ->processAudioData(&camera, body.get(), header.dataSize);
        } else {
            cameras.pRAZ->processVideoData(&camera, body.get(), header.dataSize);
        }
    }
}

uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// A TUTK record's fixed part: call, result, value, reported information size, information, length.
constexpr size_t kTUTKRecordHead = 1 + 4 + 4 + 1 + sizeof(PBFrameInfo) + 2;

void FeedTUTK(STRU_CAMERAS& cameras, const uint8_t* in, size_t left) {
    // The receive threads' buffers, kept from one receive to the next as the threads keep theirs.
    static std::vector<char> s_command(TUTKEngine::kCommandBufferSize);
    static std::vector<char> s_video(TUTKEngine::kVideoBufferSize);
    static std::vector<char> s_audio(TUTKEngine::kAudioBufferSize);
    TUTKCamera& camera = cameras.tutk;
    while (left >= kTUTKRecordHead) {
        const int call = in[0] % 3;
        fuzzav::STRU_AV_REPLY reply;
        reply.result = static_cast<int32_t>(ReadU32(in + 1));
        reply.value = ReadU32(in + 5);
        reply.infoSize = in[9];
        reply.info = reinterpret_cast<const char*>(in + 10);
        reply.infoBytes = sizeof(PBFrameInfo);
        const size_t length = ReadU16(in + 10 + sizeof(PBFrameInfo));
        in += kTUTKRecordHead;
        left -= kTUTKRecordHead;
        if (length > left) {
            return;
        }
        reply.payload = reinterpret_cast<const char*>(in);
        reply.payloadSize = length;
        fuzzav::setReply(reply);
        if (call == 0) {
            cameras.pTUTK->receiveCommandThreadProcessor(&camera, s_command);
        } else if (call == 1) {
            cameras.pTUTK->receiveVideoThreadProcessor(&camera, camera.avChannelID, s_video);
        } else {
            cameras.pTUTK->receiveAudioThreadProcessor(&camera, camera.avChannelID, s_audio);
        }
        in += length;
        left -= length;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    globalFuzzSetUpProcess(false);
    STRU_CAMERAS& cameras = Cameras();
    const bool bPassword = (data[0] & 4) != 0;
    Prepare(&cameras.raz, bPassword);
    Prepare(&cameras.tutk, bPassword);
    for (const char* szID : {kRAZCameraID, kTUTKCameraID}) {
        globalSetCameraAnswerModel(szID, (data[0] & 8) ? 1 : 0);
        globalSetCameraRecordTimeUTC(szID, (data[0] & 16) != 0);
    }
    globalSetCameraAnswerP2PType(kRAZCameraID, PB_P2P_TYPE_RAZ);
    globalSetCameraAnswerP2PType(kTUTKCameraID, PB_P2P_TYPE_TUTK);
    if (data[0] & 2) {
        FeedTUTK(cameras, data + 1, size - 1);
    } else {
        FeedRAZ(cameras, data + 1, size - 1);
    }
    // The readers' signals reach the camera-state manager through the event loop.
    QCoreApplication::processEvents();
    return 0;
}
