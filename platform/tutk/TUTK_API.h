#pragma once
// The IOTC session and AV calls the camera engine's TUTK transport makes, carried over TCP on loopback.
//
// A session is opened by UID: the id is looked up in the P2P directory file (pppp::setDirectoryFile, the
// same file the PPPP layer reads), and the session is one TCP connection to the address found there,
// with six reliable channels (platform/pppp's session). The AV messages on them: AVWire.h.
//
// Results: 0 or more is success (a session id, a channel index, a byte count); the negative codes below
// are failures. Every call on an unknown or closed id or index fails with an error and never touches freed
// memory; ids and indexes are not handed out again soon after they were closed.
//
// Threads: every call may come from any thread. IOTC_Connect_ByUID_Parallel and avClientStart2 block;
// IOTC_Connect_Stop_BySID and avClientExit from another thread end them at once. avRecvIOCtrl waits at
// most its time-out; avRecvFrameData2 and avRecvAudioData never wait. Once avClientStop, avServStop or
// IOTC_Session_Close has run, receives on the channel (or the session's channels) return an ending error.

#include <cstdint>
#include <functional>

// Results of the IOTC calls.
enum {
    IOTC_ER_NoERROR = 0,
    IOTC_ER_ALREADY_INITIALIZED = -3,
    IOTC_ER_NOT_INITIALIZED = -12,
    IOTC_ER_TIMEOUT = -13,
    IOTC_ER_INVALID_SID = -14,  // unknown or closed session id
    IOTC_ER_EXCEED_MAX_SESSION = -18,
    IOTC_ER_CAN_NOT_FIND_DEVICE = -19,  // the UID is not in the directory
    IOTC_ER_SESSION_CLOSE_BY_REMOTE = -22,
    IOTC_ER_REMOTE_TIMEOUT_DISCONNECT = -23,
    IOTC_ER_CONNECT_IS_STOPPED = -27,  // ended by IOTC_Connect_Stop_BySID
    IOTC_ER_INVALID_ARG = -46,
    IOTC_ER_DEVICE_OFFLINE = -90,
};

// Results of the AV calls.
enum {
    AV_ER_INVALID_ARG = -20000,             // also: an unknown or closed channel index
    AV_ER_BUFPARA_MAXSIZE_INSUFF = -20001,  // the message does not fit the caller's buffer (it is dropped)
    AV_ER_EXCEED_MAX_CHANNEL = -20002,
    AV_ER_WRONG_ACCOUNT_OR_PASSWORD = -20009,
    AV_ER_INVALID_SID = -20010,
    AV_ER_TIMEOUT = -20011,
    AV_ER_DATA_NOREADY = -20012,
    AV_ER_INCOMPLETE_FRAME = -20013,
    AV_ER_LOST_FRAME = -20014,  // frames were dropped before this one (the client did not keep up)
    AV_ER_SESSION_CLOSE_BY_REMOTE = -20015,
    AV_ER_REMOTE_TIMEOUT_DISCONNECT = -20016,
    AV_ER_CLIENT_EXIT = -20018,  // a login ended by avClientExit
    AV_ER_NOT_INITIALIZED = -20019,
};

// Connect modes in the session information.
enum {
    IOTC_MODE_P2P = 0,
    IOTC_MODE_RELAY = 1,
    IOTC_MODE_LAN = 2,
};

// What IOTC_Session_Check reports: a 64-byte record, the mode first.
struct st_SInfo {
    unsigned char mode;  // IOTC_MODE_...
    unsigned char reserved0[3];
    uint32_t connectTimeMs;  // from the connect call to the open session
    unsigned char reserved1[56];
};
static_assert(sizeof(st_SInfo) == 64, "the session information is a 64-byte record");

int IOTC_Get_Version(unsigned* version);
// At most this many sessions (reserved, connecting or open) at once; applies to later reservations.
void IOTC_Set_Max_Session_Number(unsigned maxSessions);
// 0, or IOTC_ER_ALREADY_INITIALIZED when it already ran.
int IOTC_Initialize2(unsigned short udpPort);
// Closes every session.
int IOTC_DeInitialize();

// Reserves a session id for a connect: the id, or IOTC_ER_EXCEED_MAX_SESSION when the table is full.
int IOTC_Get_SessionID();
// Opens the reserved session to the device: the id, or an error (the reservation is then given up).
// Blocks until the device answers, its time-out passes or IOTC_Connect_Stop_BySID ends it.
int IOTC_Connect_ByUID_Parallel(const char* uid, int sessionID);
// Ends a connect running on the reserved id (it returns IOTC_ER_CONNECT_IS_STOPPED) or gives up the
// reservation.
int IOTC_Connect_Stop_BySID(int sessionID);
// 0 with the information filled while the session is open; an error once it has ended.
int IOTC_Session_Check(int sessionID, st_SInfo* info);
// Closes the session and every AV channel on it.
int IOTC_Session_Close(int sessionID);

int avInitialize(int maxChannels);
int avDeInitialize();

// AV client on the session's IOTC channel: logs in with the account and password and waits at most
// timeoutSec for the device's answer. The channel index, or an error (AV_ER_WRONG_ACCOUNT_OR_PASSWORD
// when the device refused the login).
int avClientStart2(int sessionID, const char* account, const char* password, unsigned timeoutSec, unsigned* serviceType,
                   unsigned char channel, int* resend);
int avClientStop(int avIndex);
// Ends a login running on the session's IOTC channel (avClientStart2 returns AV_ER_CLIENT_EXIT).
int avClientExit(int sessionID, unsigned char channel);
// Drops what was received and not read on the channel.
int avClientCleanBuf(int avIndex);
// AV server on the session's IOTC channel: waits for the device's login (timeoutSec 0: a short wait of
// kServStartWaitMs) and accepts it (a null account accepts any). The channel index, or an error.
int avServStart(int sessionID, const char* account, const char* password, unsigned timeoutSec, unsigned serviceType,
                unsigned char channel);
int avServStop(int avIndex);

// Sends an IO-control command: 0, or an error.
int avSendIOCtrl(int avIndex, unsigned type, const char* data, int size);
// The next IO-control command, waiting at most timeoutMs: its size, or AV_ER_TIMEOUT.
int avRecvIOCtrl(int avIndex, unsigned* type, char* buffer, int bufferSize, unsigned timeoutMs);
// The next video frame, without waiting: its size, or AV_ER_DATA_NOREADY.
int avRecvFrameData2(int avIndex, char* buffer, int bufferSize, int* actualSize, int* expectedSize, char* frameInfo,
                     int frameInfoMax, int* frameInfoSize, unsigned* frameIndex);
// The next audio frame, without waiting: its size, or AV_ER_DATA_NOREADY.
int avRecvAudioData(int avIndex, char* buffer, int bufferSize, char* frameInfo, int frameInfoMax, unsigned* frameIndex);
// Sends an audio frame with infoSize bytes of its frame information: 0, or an error.
int avSendAudioData(int avIndex, const char* data, int size, const void* frameInfo, int infoSize);

namespace tutk {

// For tests: called on the connecting thread by every connect that opened its session, just before
// IOTC_Connect_ByUID_Parallel returns the id (nullptr: none). The hook may block to hold the return.
void setConnectReturnHook(std::function<void(int sessionID)> hook);

constexpr unsigned kServStartWaitMs = 1000;
// How long a connect waits for the device's answer.
constexpr int kConnectTimeoutMs = 10000;

}  // namespace tutk
