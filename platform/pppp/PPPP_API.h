#pragma once
// The peer-to-peer session calls the camera engine's RAZ transport makes, carried over TCP on loopback.
//
// A session is opened by device id (DID): the id is looked up in the P2P directory file (setDirectoryFile),
// which the simulated cameras write, and the session is one TCP connection to the address found there.
// It carries six reliable, ordered byte-stream channels (0 to 5), multiplexed as frames of
// {channel u8, length u32 big-endian, bytes}.
//
// Results: 0 or more is success; the negative codes below are failures. Every call on an unknown or
// closed handle fails with an error and never touches freed memory.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// Result codes.
enum {
    PPPP_ERROR_SUCCESSFUL = 0,
    PPPP_ERROR_NOT_INITIALIZED = -3001,
    PPPP_ERROR_TIME_OUT = -3003,           // a read got fewer bytes than asked (possibly none) in time
    PPPP_ERROR_INVALID_ID = -3004,         // the DID is not in the directory
    PPPP_ERROR_INVALID_PARAMETER = -3005,  // also: the device refused the server string or the key
    PPPP_ERROR_DEVICE_NOT_ONLINE = -3006,  // the device cannot be reached
    PPPP_ERROR_INVALID_SESSION_HANDLE = -3011,
    PPPP_ERROR_SESSION_CLOSED_REMOTE = -3012,
    PPPP_ERROR_SESSION_CLOSED_TIMEOUT = -3013,  // nothing heard from the device for too long
    PPPP_ERROR_SESSION_CLOSED_CALLED = -3014,   // closed by this side (PPPP_ForceClose)
    PPPP_ERROR_CONNECT_BREAK = -3016,           // a connect aborted by PPPP_Connect_Break
    PPPP_ERROR_MAX_SESSION = -3017,             // the session table is full
};

// Connect mode in the session information.
enum {
    PPPP_MODE_P2P = 0,
    PPPP_MODE_RELAY = 1,
    PPPP_MODE_OTHER = 2,
};

// What PPPP_Check reports about a session: a 92-byte record.
struct st_PPPP_SessionInfo {
    unsigned char reserved0[52];  // addresses of the two ends (not filled over loopback)
    uint32_t connectTime;         // milliseconds from the connect call to the open session
    uint32_t connectTimeP2P;
    uint32_t connectTimeRelay;
    unsigned char reserved1[25];
    unsigned char mode;  // PPPP_MODE_...
    unsigned char reserved2[2];
};
static_assert(sizeof(st_PPPP_SessionInfo) == 92, "the session information is a 92-byte record");
static_assert(offsetof(st_PPPP_SessionInfo, connectTime) == 52 && offsetof(st_PPPP_SessionInfo, mode) == 89,
              "field offsets of the session information");

// Read time-out meaning "wait until the bytes are there or the session ends".
constexpr uint32_t PPPP_WAIT_FOREVER = 0xFFFFFFFFu;

int PPPP_Config_Debug(const char* directory, int flags);
// At most maxSessions sessions open at once. Calling it again keeps the library started.
int PPPP_Initialize(const char* initString, unsigned maxSessions);
// Closes every session.
int PPPP_DeInitialize();
uint32_t PPPP_GetAPIVersion();

// Opens a session to the device: a handle >= 0, or an error. Blocks until the device answers, the connect
// time-out passes or PPPP_Connect_Break aborts it. The device checks the server string and the key.
int PPPP_Connect(const char* deviceID, unsigned char flags, unsigned short port, const char* serverString,
                 const char* key);
// The same, first waking the device when it sleeps.
int PPPP_WakeUp_And_Connect(const char* deviceID, unsigned char flags, unsigned short port, const char* serverString,
                            const char* key);
// Aborts every connect to the device running on other threads; they return PPPP_ERROR_CONNECT_BREAK.
int PPPP_Connect_Break(const char* deviceID);

// 0 with the information filled while the session is open; an error once it has ended.
int PPPP_Check(int handle, st_PPPP_SessionInfo* info);
// Bytes written on the channel and not yet handed to the network (writeSize), bytes received and not yet
// read (readSize); either pointer may be null.
int PPPP_Check_Buffer(int handle, unsigned char channel, uint32_t* writeSize, uint32_t* readSize);
// Reads *size bytes from the channel. 0 when all arrived; otherwise an error with *size set to the bytes
// that were read (and consumed) before it: PPPP_ERROR_TIME_OUT when the time ran out,
// PPPP_ERROR_SESSION_CLOSED_CALLED at once after PPPP_ForceClose, or the session's end.
int PPPP_Read(int handle, unsigned char channel, char* buffer, int* size, uint32_t timeoutMs);
// Queues one whole packet on the channel: a packet is never interleaved with another. The bytes queued,
// or an error.
int PPPP_Write(int handle, unsigned char channel, const char* buffer, int size);
// Ends the session at once: every read waiting on any channel returns PPPP_ERROR_SESSION_CLOSED_CALLED,
// and the handle becomes invalid.
int PPPP_ForceClose(int handle);

namespace pppp {

// For tests: called on the connecting thread by every connect that opened its session, just before
// PPPP_Connect or PPPP_WakeUp_And_Connect returns the handle (nullptr: none). The hook may block to hold
// the return.
void setConnectReturnHook(std::function<void(int handle)> hook);

// The directory file the connects look device ids up in. Lines: "<DID> <host>:<port> [name=value ...]";
// the option "error=<code>" makes a connect to that id fail with the code; "#" starts a comment.
void setDirectoryFile(const std::string& path);
std::string directoryFile();

struct DirectoryEntry {
    std::string host;
    int port = 0;
    int error = 0;  // the "error=" option: connects to the id fail with it
};
// The id's line of the directory file: 1 found, 0 not listed, -1 no readable file or an unusable line.
// Both P2P layers (PPPP and IOTC) look their ids up here.
int findDevice(const std::string& deviceID, DirectoryEntry* entry);

}  // namespace pppp
