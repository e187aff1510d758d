/*
 * Keeps the table of integer handles and opens the links behind them. A connect looks the id up in
 * the directory file, registers a ConnectAttempt, runs pppp::openLink and puts a Session under a
 * new handle. Reads and writes fetch the session through find and use it outside g_mutex, so a
 * waiting read holds up no other call, and a session closed meanwhile lives until they return.
 * PPPP_Initialize has to come before the first connect.
 */
#include "PPPP_API.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>

#include "PPPPSession.h"

namespace {

// How long a connect waits for the device's answer.
constexpr int kConnectTimeoutMs = 10000;
constexpr uint32_t kApiVersion = 0x01000000;

// Mode and connect time are set before the connect lets g_mutex go and do not change afterwards,
// so PPPP_Check can report from a copy.
struct OpenSession {
    std::shared_ptr<pppp::Session> session;
    uint8_t mode = PPPP_MODE_P2P;
    uint32_t connectMs = 0;
};

// A connect in progress, so that PPPP_Connect_Break can reach it.
struct ConnectAttempt {
    std::string deviceID;
    int fd = -1;
    // Guarded by g_mutex: set by PPPP_Connect_Break on another thread and polled through isBroken.
    bool broken = false;
};

std::mutex g_mutex;
bool g_initialized = false;
unsigned g_maxSessions = 0;
// The first handle is 0, so callers have to test for negative values, not for zero.
int g_nextHandle = 0;
std::map<int, OpenSession> g_sessions;
// Bare pointers to objects on connectTo's stack: each has to be erased under g_mutex before that
// function returns.
std::set<ConnectAttempt*> g_attempts;
std::string g_directoryFile;
// Guarded by g_mutex.
std::function<void(int)> g_connectReturnHook;

using pppp::DirectoryEntry;

// Looks the id up in the directory file: 0 with the entry, or the connect's error.
int lookUp(const std::string& deviceID, DirectoryEntry* entry) {
    // No readable file, or an entry without a port, gives -1 and so a device that is not online; 0
    // means that no line has the id.
    const int found = pppp::findDevice(deviceID, entry);
    if (found < 0) {
        return PPPP_ERROR_DEVICE_NOT_ONLINE;
    }
    return found == 0 ? PPPP_ERROR_INVALID_ID : 0;
}

// Takes g_mutex, so openLink, which polls it, must not be called with that mutex held.
bool isBroken(ConnectAttempt* attempt) {
    std::lock_guard<std::mutex> guard(g_mutex);
    return attempt->broken;
}

// The TCP connection and the opening exchange: 0 with the socket, or an error.
int open(ConnectAttempt* attempt, const DirectoryEntry& entry, const pppp::Hello& hello, uint8_t* mode) {
    const int result = pppp::openLink(
        attempt->fd, entry, hello, kConnectTimeoutMs, [attempt] { return isBroken(attempt); }, mode);
    // Turns the positive LINK_ codes into PPPP errors; 0 and the device's own negative result pass
    // through.
    switch (result) {
    case pppp::LINK_UNREACHABLE:
        return PPPP_ERROR_DEVICE_NOT_ONLINE;
    case pppp::LINK_TIMEOUT:
        return PPPP_ERROR_TIME_OUT;
    case pppp::LINK_ABORTED:
        return PPPP_ERROR_CONNECT_BREAK;
    default:
        return result;
    }
}

// Blocks until the link is open or has failed, then returns the handle or a negative error.
// g_mutex is held only before and after openLink, so that PPPP_Connect_Break and calls on other
// sessions can run in between.
int connectTo(const char* deviceID, bool wakeUp, const char* serverString, const char* key) {
    const auto started = std::chrono::steady_clock::now();
    {
        std::lock_guard<std::mutex> guard(g_mutex);
        if (!g_initialized) {
            return PPPP_ERROR_NOT_INITIALIZED;
        }
    }
    if (!deviceID || !*deviceID) {
        return PPPP_ERROR_INVALID_ID;
    }
    DirectoryEntry entry;
    int result = lookUp(deviceID, &entry);
    if (result < 0) {
        return result;
    }
    // A directory line with error=-3 ends the connect here with -3, before any socket is opened.
    if (entry.error < 0) {
        return entry.error;
    }
    ConnectAttempt attempt;
    attempt.deviceID = deviceID;
    attempt.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (attempt.fd < 0) {
        return PPPP_ERROR_DEVICE_NOT_ONLINE;
    }
    {
        std::lock_guard<std::mutex> guard(g_mutex);
        // Counts open sessions, not connects in progress: with one place left, two connects can
        // both pass, and the test after the link decides.
        if (g_sessions.size() >= g_maxSessions) {
            ::close(attempt.fd);
            return PPPP_ERROR_MAX_SESSION;
        }
        g_attempts.insert(&attempt);
    }
    pppp::Hello hello;
    hello.wakeUp = wakeUp;
    hello.deviceID = deviceID;
    hello.serverString = serverString ? serverString : "";
    hello.key = key ? key : "";
    uint8_t mode = PPPP_MODE_P2P;
    result = open(&attempt, entry, hello, &mode);
    int handle = 0;
    std::function<void(int)> hook;
    {
        // Erasing the attempt, testing broken and adding the session share one lock. A break
        // therefore either comes earlier and wins, even over an opened link, or finds no attempt
        // and leaves the new session alone. It also cannot shut down a descriptor number reused
        // after the close below.
        std::lock_guard<std::mutex> guard(g_mutex);
        g_attempts.erase(&attempt);
        if (attempt.broken) {
            result = PPPP_ERROR_CONNECT_BREAK;
        } else if (result >= 0 && (!g_initialized || g_sessions.size() >= g_maxSessions)) {
            // PPPP_DeInitialize or other connects may have run while the link was opening, so the
            // first conditions are tested again.
            result = g_initialized ? PPPP_ERROR_MAX_SESSION : PPPP_ERROR_NOT_INITIALIZED;
        }
        if (result < 0) {
            ::close(attempt.fd);
            return result;
        }
        handle = g_nextHandle;
        // Handles are not reused soon, so that a stale handle never reaches a newer session.
        g_nextHandle = g_nextHandle == INT_MAX ? 0 : g_nextHandle + 1;
        OpenSession& open = g_sessions[handle];
        // The session owns the descriptor from here on and closes it in its destructor.
        open.session = std::make_shared<pppp::Session>(attempt.fd);
        open.mode = mode;
        open.connectMs = static_cast<uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count());
        hook = g_connectReturnHook;
    }
    // Called on a copy and outside the lock, so that the hook can itself use the PPPP calls on the
    // new handle.
    if (hook) {
        hook(handle);
    }
    return handle;
}

// The shared_ptr keeps the session alive after the lock is gone, even if the handle is closed
// meanwhile. nullptr means an unknown or closed handle.
std::shared_ptr<pppp::Session> find(int handle, OpenSession* copy = nullptr) {
    std::lock_guard<std::mutex> guard(g_mutex);
    auto it = g_sessions.find(handle);
    if (it == g_sessions.end()) {
        return nullptr;
    }
    if (copy) {
        *copy = it->second;
    }
    return it->second.session;
}

}  // namespace

int PPPP_Config_Debug(const char*, int) {
    return PPPP_ERROR_SUCCESSFUL;
}

// A repeated call only replaces the limit: sessions already open stay, even above it. With 0,
// connects end in PPPP_ERROR_MAX_SESSION.
int PPPP_Initialize(const char*, unsigned maxSessions) {
    std::lock_guard<std::mutex> guard(g_mutex);
    g_initialized = true;
    g_maxSessions = maxSessions;
    return PPPP_ERROR_SUCCESSFUL;
}

int PPPP_DeInitialize() {
    std::map<int, OpenSession> sessions;
    {
        std::lock_guard<std::mutex> guard(g_mutex);
        g_initialized = false;
        // Taken out under the lock but closed and freed outside it, as a session's destructor
        // joins two threads. A connect still in progress finds g_initialized false and gives up
        // its link.
        sessions.swap(g_sessions);
    }
    for (auto& entry : sessions) {
        entry.second.session->close(PPPP_ERROR_SESSION_CLOSED_CALLED);
    }
    return PPPP_ERROR_SUCCESSFUL;
}

uint32_t PPPP_GetAPIVersion() {
    return kApiVersion;
}

int PPPP_Connect(const char* deviceID, unsigned char, unsigned short, const char* serverString, const char* key) {
    return connectTo(deviceID, false, serverString, key);
}

int PPPP_WakeUp_And_Connect(const char* deviceID, unsigned char, unsigned short, const char* serverString,
                            const char* key) {
    return connectTo(deviceID, true, serverString, key);
}

// Reaches each attempt for this id, but no session already open; finding none is a success too.
int PPPP_Connect_Break(const char* deviceID) {
    if (!deviceID) {
        return PPPP_ERROR_INVALID_ID;
    }
    std::lock_guard<std::mutex> guard(g_mutex);
    for (ConnectAttempt* attempt : g_attempts) {
        if (attempt->deviceID == deviceID) {
            // The flag makes openLink report an abort; the shutdown can end its poll before the
            // 100 ms step is over.
            attempt->broken = true;
            ::shutdown(attempt->fd, SHUT_RDWR);
        }
    }
    return PPPP_ERROR_SUCCESSFUL;
}

int PPPP_Check(int handle, st_PPPP_SessionInfo* info) {
    OpenSession open;
    const auto session = find(handle, &open);
    if (!session) {
        return PPPP_ERROR_INVALID_SESSION_HANDLE;
    }
    // An ended session keeps its handle and returns its end code here, with info untouched, until
    // PPPP_ForceClose or PPPP_DeInitialize removes it.
    const int status = session->status();
    if (status != 0) {
        return status;
    }
    if (info) {
        std::memset(info, 0, sizeof *info);
        info->connectTime = open.connectMs;
        if (open.mode == PPPP_MODE_P2P) {
            info->connectTimeP2P = open.connectMs;
        } else {
            info->connectTimeRelay = open.connectMs;
        }
        info->mode = open.mode;
    }
    return PPPP_ERROR_SUCCESSFUL;
}

int PPPP_Check_Buffer(int handle, unsigned char channel, uint32_t* writeSize, uint32_t* readSize) {
    const auto session = find(handle);
    if (!session) {
        return PPPP_ERROR_INVALID_SESSION_HANDLE;
    }
    if (channel >= pppp::kChannelCount) {
        return PPPP_ERROR_INVALID_PARAMETER;
    }
    if (writeSize) {
        *writeSize = session->queuedWriteBytes(channel);
    }
    if (readSize) {
        *readSize = session->queuedReadBytes(channel);
    }
    // The sizes are filled in for an ended session too, so the caller learns what is left to read
    // along with the end code.
    return session->status();
}

int PPPP_Read(int handle, unsigned char channel, char* buffer, int* size, uint32_t timeoutMs) {
    const auto session = find(handle);
    if (!session) {
        if (size) {
            *size = 0;
        }
        return PPPP_ERROR_INVALID_SESSION_HANDLE;
    }
    return session->read(channel, buffer, size, timeoutMs);
}

int PPPP_Write(int handle, unsigned char channel, const char* buffer, int size) {
    const auto session = find(handle);
    if (!session) {
        return PPPP_ERROR_INVALID_SESSION_HANDLE;
    }
    return session->write(channel, buffer, size);
}

int PPPP_ForceClose(int handle) {
    std::shared_ptr<pppp::Session> session;
    {
        std::lock_guard<std::mutex> guard(g_mutex);
        auto it = g_sessions.find(handle);
        if (it == g_sessions.end()) {
            return PPPP_ERROR_INVALID_SESSION_HANDLE;
        }
        // This reference outlives the erase, so the destructor's joins cannot run under g_mutex. A
        // second close of the handle finds nothing and returns the error above.
        session = it->second.session;
        g_sessions.erase(it);
    }
    // Readers still holding the session see the close; the last of them frees it.
    session->close(PPPP_ERROR_SESSION_CLOSED_CALLED);
    return PPPP_ERROR_SUCCESSFUL;
}

namespace pppp {

// An empty function turns the hook off. A connect that has already copied the old one still calls
// it.
void setConnectReturnHook(std::function<void(int handle)> hook) {
    std::lock_guard<std::mutex> guard(g_mutex);
    g_connectReturnHook = std::move(hook);
}

void setDirectoryFile(const std::string& path) {
    std::lock_guard<std::mutex> guard(g_mutex);
    g_directoryFile = path;
}

std::string directoryFile() {
    std::lock_guard<std::mutex> guard(g_mutex);
    return g_directoryFile;
}

// Returns 1 with the entry filled, 0 when no line has the id, and -1 when the file is unset or
// unreadable or the address has no port. The file is read again for each lookup, so an edit counts
// from the next connect; the first matching line wins.
int findDevice(const std::string& deviceID, DirectoryEntry* entry) {
    const std::string path = directoryFile();
    std::ifstream file(path);
    if (path.empty() || !file) {
        return -1;
    }
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream words(line);
        std::string id;
        std::string address;
        if (!(words >> id >> address) || id[0] == '#' || id != deviceID) {
            continue;
        }
        // Splits at the last colon: "host:8000" gives host and 8000. A port that is not a number
        // becomes 0, which openLink refuses.
        const size_t colon = address.rfind(':');
        if (colon == std::string::npos) {
            return -1;
        }
        entry->host = address.substr(0, colon);
        entry->port = std::atoi(address.c_str() + colon + 1);
        std::string option;
        while (words >> option) {
            // True only for a word that starts with "error=", whose six characters are skipped;
            // other options are ignored.
            if (option.rfind("error=", 0) == 0) {
                entry->error = std::atoi(option.c_str() + 6);
            }
        }
        return 1;
    }
    return 0;
}

}  // namespace pppp
