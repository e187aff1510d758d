/*
 * Stands in for the camera transport library by answering its receive calls from one stored reply.
 * setReply stores that reply, and the three receive calls read it, copying bytes through Deliver
 * and handing back the stored result unchanged. The reply is not consumed, so repeated receives
 * give the same answer until the next setReply. No lock guards it, so setting and receiving must
 * not overlap.
 */
#include "FuzzAVLayer.h"

#include <algorithm>
#include <cstring>

#include "tutk/TUTK_API.h"

namespace {

fuzzav::STRU_AV_REPLY g_reply;

// The reply's payload into the caller's buffer (at most its size) and frame information into its room.
void Deliver(char* buffer, int bufferSize, char* frameInfo, int frameInfoMax) {
    // The sign check comes before the cast: a negative size turned into size_t would be huge and
    // lift the limit on the copy.
    if (buffer && bufferSize > 0 && g_reply.payloadSize > 0) {
        std::memcpy(buffer, g_reply.payload, std::min(g_reply.payloadSize, static_cast<size_t>(bufferSize)));
    }
    if (frameInfo && frameInfoMax > 0 && g_reply.infoBytes > 0) {
        std::memcpy(frameInfo, g_reply.info, std::min(g_reply.infoBytes, static_cast<size_t>(frameInfoMax)));
    }
}

}  // namespace

// Copies the pointers and sizes, not the bytes behind them.
void fuzzav::setReply(const STRU_AV_REPLY& reply) {
    g_reply = reply;
}

int avRecvIOCtrl(int, unsigned* type, char* buffer, int bufferSize, unsigned) {
    if (type) {
        *type = g_reply.value;
    }
    Deliver(buffer, bufferSize, nullptr, 0);
    // The result is independent of the bytes copied: it may claim 500 when 10 were delivered.
    return g_reply.result;
}

int avRecvFrameData2(int, char* buffer, int bufferSize, int* actualSize, int* expectedSize, char* frameInfo,
                     int frameInfoMax, int* frameInfoSize, unsigned* frameIndex) {
    Deliver(buffer, bufferSize, frameInfo, frameInfoMax);
    // With a 300-byte payload and a 200-byte buffer, the actual size is 200 and the expected size
    // 300.
    if (actualSize) {
        *actualSize = static_cast<int>(std::min(g_reply.payloadSize, static_cast<size_t>(std::max(bufferSize, 0))));
    }
    if (expectedSize) {
        *expectedSize = static_cast<int>(g_reply.payloadSize);
    }
    // Taken from infoSize, not infoBytes, so the reported size can differ from what was copied.
    if (frameInfoSize) {
        *frameInfoSize = g_reply.infoSize;
    }
    if (frameIndex) {
        *frameIndex = g_reply.value;
    }
    return g_reply.result;
}

// Has no size outputs, so the caller learns a length only from the result.
int avRecvAudioData(int, char* buffer, int bufferSize, char* frameInfo, int frameInfoMax, unsigned* frameIndex) {
    Deliver(buffer, bufferSize, frameInfo, frameInfoMax);
    if (frameIndex) {
        *frameIndex = g_reply.value;
    }
    return g_reply.result;
}

// The engine's other calls: nothing is connected.
int IOTC_Get_Version(unsigned* version) {
    if (version) {
        *version = 0;
    }
    return IOTC_ER_NoERROR;
}
void IOTC_Set_Max_Session_Number(unsigned) {}
int IOTC_Initialize2(unsigned short) {
    return IOTC_ER_NOT_INITIALIZED;
}
int IOTC_DeInitialize() {
    return IOTC_ER_NOT_INITIALIZED;
}
int IOTC_Get_SessionID() {
    return IOTC_ER_NOT_INITIALIZED;
}
int IOTC_Connect_ByUID_Parallel(const char*, int) {
    return IOTC_ER_NOT_INITIALIZED;
}
int IOTC_Connect_Stop_BySID(int) {
    return IOTC_ER_NOT_INITIALIZED;
}
// The session information is left unwritten.
int IOTC_Session_Check(int, st_SInfo*) {
    return IOTC_ER_NOT_INITIALIZED;
}
int IOTC_Session_Close(int) {
    return IOTC_ER_NOT_INITIALIZED;
}
int avInitialize(int) {
    return AV_ER_NOT_INITIALIZED;
}
int avDeInitialize() {
    return AV_ER_NOT_INITIALIZED;
}
// Fails without writing through either output pointer.
int avClientStart2(int, const char*, const char*, unsigned, unsigned*, unsigned char, int*) {
    return AV_ER_NOT_INITIALIZED;
}
int avClientStop(int) {
    return AV_ER_NOT_INITIALIZED;
}
int avClientExit(int, unsigned char) {
    return AV_ER_NOT_INITIALIZED;
}
int avClientCleanBuf(int) {
    return AV_ER_NOT_INITIALIZED;
}
int avServStart(int, const char*, const char*, unsigned, unsigned, unsigned char) {
    return AV_ER_NOT_INITIALIZED;
}
int avServStop(int) {
    return AV_ER_NOT_INITIALIZED;
}
int avSendIOCtrl(int, unsigned, const char*, int) {
    return AV_ER_NOT_INITIALIZED;
}
int avSendAudioData(int, const char*, int, const void*, int) {
    return AV_ER_NOT_INITIALIZED;
}
