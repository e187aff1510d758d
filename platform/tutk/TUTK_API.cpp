/*
 * Provides IOTC sessions and the AV channels on them over pppp links. A caller reserves a session
 * id, connects it, logs in or waits for a login on an IOTC channel, and then sends and receives by
 * the channel index it got. Sessions, channels and pending logins sit in tables guarded by
 * g_mutex, which is not held while a link is read or written; shared_ptr copies keep an entry
 * alive for calls still using it. Incoming bytes go through readMessage, are checked by the AVWire
 * parsers and are then copied into the caller's buffers.
 */
#include "TUTK_API.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "AVWire.h"
#include "log/QZLog.h"
#include "pppp/PPPPSession.h"
#include "pppp/PPPP_API.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned kVersion = 0x01020304;
// What waits unread on a media channel before the oldest frames are dropped: a client that does not read
// (its stream is stopped) must never hold up the session's other channels.
constexpr uint32_t kMaxVideoBacklog = 8u << 20;
constexpr uint32_t kMaxAudioBacklog = 256u << 10;
// Steps of the waits that an abort or a close must be able to end.
constexpr uint32_t kWaitStepMs = 20;

void logLine(const char* format, const std::string& id, long long value) {
    QZ_LOG(L"P2P", enum_log_level_warning, "tutk", format, id.c_str(), value);
}

// An entry is a bare reservation while connecting is false and link null, then connecting, then
// connected once link is set. The fields change under g_mutex. The link is set once and not
// cleared, which is why the closing calls may still use it after they release the lock.
struct Session {
    std::string uid;
    std::shared_ptr<pppp::Session> link;  // null while reserved or connecting
    int fd = -1;                          // the socket of a connect in progress
    bool connecting = false;
    bool stopped = false;  // IOTC_Connect_Stop_BySID ended the connect or the reservation
    uint8_t mode = IOTC_MODE_P2P;
    uint32_t connectMs = 0;
};

// Apart from the mutexes and lostFrames, the fields are filled by addChannel before the channel
// enters the table and do not change afterwards, so they are read without a lock. The session
// pointer keeps the link object alive even when the session has left g_sessions.
struct Channel {
    int sessionID = -1;
    int iotcChannel = 0;
    bool server = false;
    tutk::AVLinkChannels link{};
    std::shared_ptr<pppp::Session> session;
    // Serialises the readers of one kind of message, so that a header and its body are read together.
    std::mutex controlRead;
    std::mutex videoRead;
    std::mutex audioRead;
    std::atomic<bool> lostFrames{false};
};

// A login waiting on a session's IOTC channel, so that avClientExit can end it.
struct Login {
    int sessionID;
    int iotcChannel;
    bool exited = false;
};

// Guards the tables, counters, limits and flags below as well as the fields of Session and Login.
// It is not recursive: findChannel, sessionLink and addChannel lock it themselves and must be
// called without it.
std::mutex g_mutex;
bool g_iotcInitialized = false;
bool g_avInitialized = false;
unsigned g_maxSessions = 32;
int g_maxChannels = 32;
int g_nextSessionID = 0;
int g_nextChannel = 0;
std::map<int, std::shared_ptr<Session>> g_sessions;
// Guarded by g_mutex.
std::function<void(int)> g_connectReturnHook;
std::map<int, std::shared_ptr<Channel>> g_channels;
// Points to Login objects on the stack of avClientStart2, which has to take its entry out before
// it returns; otherwise the next walk over the list would read a dead frame.
std::vector<Login*> g_logins;

// Ids are not handed out again soon, so that a stale id never reaches a newer session or channel.
int nextId(int& counter) {
    const int id = counter;
    counter = counter == INT_MAX ? 0 : counter + 1;
    return id;
}

int iotcError(int linkStatus) {
    switch (linkStatus) {
    case PPPP_ERROR_SESSION_CLOSED_TIMEOUT:
        return IOTC_ER_REMOTE_TIMEOUT_DISCONNECT;
    // The reason IOTC_Session_Close and IOTC_DeInitialize give when they close a link, so it
    // stands for an end made on this side.
    case PPPP_ERROR_SESSION_CLOSED_CALLED:
        return IOTC_ER_INVALID_SID;
    default:
        return IOTC_ER_SESSION_CLOSE_BY_REMOTE;
    }
}

int avError(int linkStatus) {
    switch (linkStatus) {
    case PPPP_ERROR_SESSION_CLOSED_TIMEOUT:
        return AV_ER_REMOTE_TIMEOUT_DISCONNECT;
    case PPPP_ERROR_SESSION_CLOSED_CALLED:
        return IOTC_ER_INVALID_SID;
    // Any status not named above counts as a close by the peer, so a new link status needs its own
    // case to be told apart.
    default:
        return AV_ER_SESSION_CLOSE_BY_REMOTE;
    }
}

// Hands out a shared copy, so a call can go on using the channel while another thread closes it.
std::shared_ptr<Channel> findChannel(int avIndex) {
    std::lock_guard<std::mutex> guard(g_mutex);
    auto it = g_channels.find(avIndex);
    return it == g_channels.end() ? nullptr : it->second;
}

std::shared_ptr<pppp::Session> sessionLink(int sessionID) {
    std::lock_guard<std::mutex> guard(g_mutex);
    auto it = g_sessions.find(sessionID);
    return it == g_sessions.end() ? nullptr : it->second->link;
}

// Results of readMessage besides an AV or IOTC error.
enum { kRead = 1, kNothing = 0 };

// Reads one whole message from the link channel, waiting at most timeoutMs for its header. A message is
// one write of its sender, so its body is there with its header; a stream that breaks that rule is not
// ours, and the session ends (nothing after it could be trusted).
int readMessage(pppp::Session& link, int channel, uint32_t timeoutMs, std::vector<char>& body, tutk::AVHeader* header,
                const std::string& who) {
    char head[tutk::AV_HEADER_SIZE];
    int size = sizeof head;
    const int result = link.read(channel, head, &size, timeoutMs);
    // link.read leaves the number of bytes it read in size. With none read, 0 or a time-out only
    // means that nothing came; another result is the reason the link ended.
    if (size == 0) {
        return result == 0 || result == PPPP_ERROR_TIME_OUT ? kNothing : avError(result);
    }
    // Part of a header counts as a broken stream too: its bytes are already consumed, so the start
    // of the next message could not be found again.
    if (size != static_cast<int>(sizeof head) || !tutk::parseAVHeader(head, sizeof head, header)) {
        logLine("%s: stream on channel %lld is not AV messages, session closed", who, channel);
        link.close(PPPP_ERROR_SESSION_CLOSED_REMOTE);
        return AV_ER_SESSION_CLOSE_BY_REMOTE;
    }
    body.resize(header->dataSize);
    size = static_cast<int>(header->dataSize);
    // An empty body, as in a stop or a login reply, needs no read and passes the size test below
    // as 0 against 0.
    const int bodyResult = size == 0 ? 0 : link.read(channel, body.data(), &size, 0);
    if (size != static_cast<int>(header->dataSize)) {
        // A result other than a time-out means the link ended between header and body; a time-out
        // means the sender broke the one-write rule.
        if (bodyResult != PPPP_ERROR_TIME_OUT) {
            return avError(bodyResult);
        }
        logLine("%s: message shorter than its header says on channel %lld, session closed", who, channel);
        link.close(PPPP_ERROR_SESSION_CLOSED_REMOTE);
        return AV_ER_SESSION_CLOSE_BY_REMOTE;
    }
    return kRead;
}

// Drops the oldest whole messages while more than `limit` waits on a media channel.
void trimBacklog(Channel& channel, int linkChannel, uint32_t limit, std::mutex& readMutex) {
    if (channel.session->queuedReadBytes(linkChannel) <= limit) {
        return;
    }
    // The caller must not hold this mutex already, as it is not recursive. That is why the receive
    // calls trim first and lock afterwards.
    std::lock_guard<std::mutex> guard(readMutex);
    std::vector<char> body;
    tutk::AVHeader header;
    // Goes down to half the limit, so that the next frame does not start the trimming again: video
    // above 8 MiB is cut to 4 MiB or less, audio above 256 KiB to 128 KiB or less. An empty
    // channel or a link error ends the loop earlier.
    while (channel.session->queuedReadBytes(linkChannel) > limit / 2 &&
           readMessage(*channel.session, linkChannel, 0, body, &header, "backlog") == kRead) {
        channel.lostFrames = true;
    }
}

// avRecvIOCtrl calls this for both media, so a client that only asks for commands still gets rid
// of frames it does not read.
void trimBacklogs(Channel& channel) {
    trimBacklog(channel, channel.link.video, kMaxVideoBacklog, channel.videoRead);
    trimBacklog(channel, channel.link.audio, kMaxAudioBacklog, channel.audioRead);
}

int addChannel(int sessionID, int iotcChannel, bool server, const tutk::AVLinkChannels& link,
               const std::shared_ptr<pppp::Session>& session) {
    std::lock_guard<std::mutex> guard(g_mutex);
    // Looked up again under the lock, because the session may have been closed since the caller
    // fetched its link. A channel added after that would miss the clean-up in IOTC_Session_Close.
    if (g_sessions.count(sessionID) == 0) {
        return IOTC_ER_INVALID_SID;
    }
    if (static_cast<int>(g_channels.size()) >= g_maxChannels) {
        return AV_ER_EXCEED_MAX_CHANNEL;
    }
    auto channel = std::make_shared<Channel>();
    channel->sessionID = sessionID;
    channel->iotcChannel = iotcChannel;
    channel->server = server;
    channel->link = link;
    channel->session = session;
    const int index = nextId(g_nextChannel);
    g_channels[index] = channel;
    return index;
}

// Closes the channel: its index is gone, the peer hears of it.
int closeChannel(int avIndex, bool server) {
    std::shared_ptr<Channel> channel;
    {
        std::lock_guard<std::mutex> guard(g_mutex);
        auto it = g_channels.find(avIndex);
        // The server flag keeps avClientStop from closing a channel that avServStart made, and the
        // other way round.
        if (it == g_channels.end() || it->second->server != server) {
            return AV_ER_INVALID_ARG;
        }
        channel = it->second;
        g_channels.erase(it);
    }
    // Sent after the lock is released, so that a slow write does not hold up other calls, and
    // after the erase, so that of two concurrent closes only one sends it. The result of the write
    // is not used: the index is gone either way, and the session stays open.
    const std::vector<char> stop = tutk::buildAVMessage(tutk::AV_MSG_STOP, 0, nullptr, 0, nullptr, 0);
    channel->session->write(channel->link.control, stop.data(), static_cast<int>(stop.size()));
    return 0;
}

// Copies a media message into the caller's buffers: its size, or an error when it does not fit.
int deliverFrame(const tutk::AVMessage& message, char* buffer, int bufferSize, char* frameInfo, int frameInfoMax,
                 int* frameInfoSize, unsigned* frameIndex) {
    // Index and frame information are handed over before the size test, so a caller with too small
    // a buffer still learns which frame it was. The message has left the link by then: the next
    // call gets the following frame, not this one again.
    if (frameIndex) {
        *frameIndex = message.header.value;
    }
    // Copies what fits and reports that count: 24 bytes of information with a frameInfoMax of 16
    // give 16, and a null frameInfo gives 0.
    const size_t infoCopy = frameInfo && frameInfoMax > 0 ? std::min(message.infoSize, size_t(frameInfoMax)) : 0;
    if (infoCopy > 0) {
        std::memcpy(frameInfo, message.info, infoCopy);
    }
    if (frameInfoSize) {
        *frameInfoSize = static_cast<int>(infoCopy);
    }
    if (!buffer || bufferSize < 0 || message.payloadSize > static_cast<size_t>(bufferSize)) {
        return AV_ER_BUFPARA_MAXSIZE_INSUFF;
    }
    if (message.payloadSize > 0) {
        std::memcpy(buffer, message.payload, message.payloadSize);
    }
    return static_cast<int>(message.payloadSize);
}

// The next media message of the kind, without waiting: its checked parts in `message`, kNothing, or an error.
int nextMedia(Channel& channel, int linkChannel, uint8_t kind, std::vector<char>& body, tutk::AVMessage* message) {
    // Goes on past messages of the wrong kind or shape, so a bad one does not hide the good frame
    // behind it. The pointers in message lead into body, so the caller has to keep body unchanged
    // while it uses them.
    for (;;) {
        tutk::AVHeader header;
        const int result = readMessage(*channel.session, linkChannel, 0, body, &header, "media");
        if (result != kRead) {
            return result;
        }
        if (header.kind == kind && tutk::parseAVMessage(header, body.data(), body.size(), message)) {
            return kRead;
        }
        logLine("%s: malformed media message of %lld bytes dropped", "media", static_cast<long long>(body.size()));
    }
}

}  // namespace

int IOTC_Get_Version(unsigned* version) {
    if (version) {
        *version = kVersion;
    }
    return 0;
}

// The limit is only compared when a new id is reserved; lowering it below the present number of
// sessions closes none of them.
void IOTC_Set_Max_Session_Number(unsigned maxSessions) {
    std::lock_guard<std::mutex> guard(g_mutex);
    g_maxSessions = maxSessions;
}

int IOTC_Initialize2(unsigned short) {
    std::lock_guard<std::mutex> guard(g_mutex);
    if (g_iotcInitialized) {
        return IOTC_ER_ALREADY_INITIALIZED;
    }
    g_iotcInitialized = true;
    return IOTC_ER_NoERROR;
}

int IOTC_DeInitialize() {
    std::map<int, std::shared_ptr<Session>> sessions;
    {
        std::lock_guard<std::mutex> guard(g_mutex);
        g_iotcInitialized = false;
        // The table is emptied under the lock and the links are closed after it, so that no link
        // call runs with g_mutex held.
        sessions.swap(g_sessions);
        g_channels.clear();
        for (auto& entry : sessions) {
            // The flag is what the abort check of openLink reads, and the shutdown wakes a socket
            // call that is blocking. The descriptor is not closed here: the connecting thread does
            // that, so its number cannot be reused while that thread still works with it.
            entry.second->stopped = true;
            if (entry.second->fd >= 0) {
                ::shutdown(entry.second->fd, SHUT_RDWR);
            }
        }
    }
    for (auto& entry : sessions) {
        if (entry.second->link) {
            entry.second->link->close(PPPP_ERROR_SESSION_CLOSED_CALLED);
        }
    }
    return IOTC_ER_NoERROR;
}

int IOTC_Get_SessionID() {
    std::lock_guard<std::mutex> guard(g_mutex);
    if (!g_iotcInitialized) {
        return IOTC_ER_NOT_INITIALIZED;
    }
    if (g_sessions.size() >= g_maxSessions) {
        return IOTC_ER_EXCEED_MAX_SESSION;
    }
    const int sessionID = nextId(g_nextSessionID);
    g_sessions[sessionID] = std::make_shared<Session>();
    return sessionID;
}

int IOTC_Connect_ByUID_Parallel(const char* uid, int sessionID) {
    const auto started = Clock::now();
    std::shared_ptr<Session> session;
    {
        std::lock_guard<std::mutex> guard(g_mutex);
        auto it = g_sessions.find(sessionID);
        if (it == g_sessions.end()) {
            return IOTC_ER_INVALID_SID;
        }
        session = it->second;
        // One connect for each reservation: a second caller with the same id is turned away
        // instead of sharing the entry.
        if (session->connecting || session->link) {
            return IOTC_ER_INVALID_SID;
        }
        session->connecting = true;
    }
    // Gives the reservation up with the connect's failure.
    auto fail = [&](int error) {
        std::lock_guard<std::mutex> guard(g_mutex);
        auto it = g_sessions.find(sessionID);
        // IOTC_DeInitialize may have emptied the table meanwhile. Comparing the pointer makes sure
        // that this connect erases its own reservation and no other.
        if (it != g_sessions.end() && it->second == session) {
            g_sessions.erase(it);
        }
        if (session->fd >= 0) {
            ::close(session->fd);
            // Reset under the same lock as the close, so that a stop cannot shut down a number the
            // system has since given to another file.
            session->fd = -1;
        }
        // A stop can surface as some other connect error, so the flag decides which reason the
        // caller gets.
        return session->stopped ? IOTC_ER_CONNECT_IS_STOPPED : error;
    };
    if (!uid || !*uid) {
        return fail(IOTC_ER_INVALID_ARG);
    }
    pppp::DirectoryEntry entry;
    const int found = pppp::findDevice(uid, &entry);
    // Zero is reported as an unknown device and a negative result as an offline one. A listed
    // entry can still carry an error of its own, which is passed on unchanged below.
    if (found <= 0) {
        return fail(found == 0 ? IOTC_ER_CAN_NOT_FIND_DEVICE : IOTC_ER_DEVICE_OFFLINE);
    }
    if (entry.error < 0) {
        return fail(entry.error);
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    bool stopped = false;
    {
        // Storing the descriptor and reading the flag under one lock leaves no gap: a stop that
        // came earlier is seen here, and one that comes later finds the descriptor to shut down.
        std::lock_guard<std::mutex> guard(g_mutex);
        session->fd = fd;
        session->uid = uid;
        stopped = session->stopped;
    }
    if (fd < 0 || stopped) {
        return fail(IOTC_ER_DEVICE_OFFLINE);
    }
    pppp::Hello hello;
    hello.iotc = true;
    hello.deviceID = uid;
    uint8_t mode = IOTC_MODE_P2P;
    // Runs without g_mutex, because the abort check locks it by itself.
    const int result = pppp::openLink(
        fd, entry, hello, tutk::kConnectTimeoutMs,
        [&] {
            std::lock_guard<std::mutex> guard(g_mutex);
            return session->stopped;
        },
        &mode);
    if (result != 0) {
        switch (result) {
        case pppp::LINK_UNREACHABLE:
            return fail(IOTC_ER_DEVICE_OFFLINE);
        case pppp::LINK_TIMEOUT:
            return fail(IOTC_ER_TIMEOUT);
        case pppp::LINK_ABORTED:
            return fail(IOTC_ER_CONNECT_IS_STOPPED);
        default:
            return fail(result);
        }
    }
    std::function<void(int)> hook;
    {
        std::lock_guard<std::mutex> guard(g_mutex);
        auto it = g_sessions.find(sessionID);
        if (session->stopped || it == g_sessions.end() || it->second != session) {
            ::close(fd);
            session->fd = -1;
            return IOTC_ER_CONNECT_IS_STOPPED;
        }
        // The descriptor goes to the pppp session created below, so it is forgotten here; from now
        // on the connection is ended through the link. Setting link is what makes the id count as
        // connected for the other calls.
        session->fd = -1;
        session->connecting = false;
        session->mode = mode;
        session->connectMs = static_cast<uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count());
        session->link = std::make_shared<pppp::Session>(fd);
        hook = g_connectReturnHook;
    }
    // Calls a copy outside the lock, so that the hook may use this API itself or be replaced in
    // the meantime.
    if (hook) {
        hook(sessionID);
    }
    return sessionID;
}

void tutk::setConnectReturnHook(std::function<void(int sessionID)> hook) {
    std::lock_guard<std::mutex> guard(g_mutex);
    g_connectReturnHook = std::move(hook);
}

int IOTC_Connect_Stop_BySID(int sessionID) {
    std::lock_guard<std::mutex> guard(g_mutex);
    auto it = g_sessions.find(sessionID);
    if (it == g_sessions.end() || it->second->link) {
        return IOTC_ER_INVALID_SID;
    }
    it->second->stopped = true;
    if (it->second->fd >= 0) {
        ::shutdown(it->second->fd, SHUT_RDWR);
    }
    // A connect in progress gives the reservation up when it returns; a bare reservation goes now.
    if (!it->second->connecting) {
        g_sessions.erase(it);
    }
    return IOTC_ER_NoERROR;
}

int IOTC_Session_Check(int sessionID, st_SInfo* info) {
    std::shared_ptr<pppp::Session> link;
    uint8_t mode = 0;
    uint32_t connectMs = 0;
    {
        std::lock_guard<std::mutex> guard(g_mutex);
        auto it = g_sessions.find(sessionID);
        if (it == g_sessions.end() || !it->second->link) {
            return IOTC_ER_INVALID_SID;
        }
        link = it->second->link;
        mode = it->second->mode;
        connectMs = it->second->connectMs;
    }
    const int status = link->status();
    // A session whose link has ended keeps its id and its place in the table until
    // IOTC_Session_Close or IOTC_DeInitialize; this call only reports the reason.
    if (status != 0) {
        return iotcError(status);
    }
    if (info) {
        std::memset(info, 0, sizeof *info);
        info->mode = mode;
        info->connectTimeMs = connectMs;
    }
    return IOTC_ER_NoERROR;
}

int IOTC_Session_Close(int sessionID) {
    std::shared_ptr<Session> session;
    {
        std::lock_guard<std::mutex> guard(g_mutex);
        auto it = g_sessions.find(sessionID);
        if (it == g_sessions.end()) {
            return IOTC_ER_INVALID_SID;
        }
        session = it->second;
        if (!session->link) {
            return IOTC_ER_INVALID_SID;  // a reservation: IOTC_Connect_Stop_BySID gives it up
        }
        // The session and its channels leave the tables under one lock, so no other thread can
        // look up a channel of a session that is already gone.
        g_sessions.erase(it);
        for (auto channel = g_channels.begin(); channel != g_channels.end();) {
            channel = channel->second->sessionID == sessionID ? g_channels.erase(channel) : std::next(channel);
        }
        for (Login* login : g_logins) {
            if (login->sessionID == sessionID) {
                login->exited = true;
            }
        }
    }
    // Readers still holding the link see the close at once; the last of them frees it.
    session->link->close(PPPP_ERROR_SESSION_CLOSED_CALLED);
    return IOTC_ER_NoERROR;
}

int avInitialize(int maxChannels) {
    std::lock_guard<std::mutex> guard(g_mutex);
    g_avInitialized = true;
    // At least one channel is allowed whatever is asked for: 0 or -5 gives 1. The result tells the
    // caller the limit in force, and a repeated call replaces it without closing channels.
    g_maxChannels = maxChannels > 0 ? maxChannels : 1;
    return g_maxChannels;
}

int avDeInitialize() {
    std::lock_guard<std::mutex> guard(g_mutex);
    g_avInitialized = false;
    // The peers get no stop message here, unlike in avClientStop and avServStop, and the sessions
    // themselves stay open.
    g_channels.clear();
    for (Login* login : g_logins) {
        login->exited = true;
    }
    return 0;
}

int avClientStart2(int sessionID, const char* account, const char* password, unsigned timeoutSec, unsigned* serviceType,
                   unsigned char iotcChannel, int* resend) {
    if (resend) {
        *resend = 0;
    }
    tutk::AVLinkChannels channels;
    if (!tutk::avLinkChannels(iotcChannel, &channels)) {
        return AV_ER_INVALID_ARG;
    }
    {
        std::lock_guard<std::mutex> guard(g_mutex);
        if (!g_avInitialized) {
            return AV_ER_NOT_INITIALIZED;
        }
    }
    const std::shared_ptr<pppp::Session> link = sessionLink(sessionID);
    if (!link) {
        return IOTC_ER_INVALID_SID;
    }
    Login login{sessionID, iotcChannel};
    {
        std::lock_guard<std::mutex> guard(g_mutex);
        g_logins.push_back(&login);
    }
    auto finish = [&](int result) {
        std::lock_guard<std::mutex> guard(g_mutex);
        g_logins.erase(std::find(g_logins.begin(), g_logins.end(), &login));
        return result;
    };
    const std::vector<char> request = tutk::buildAVLogin(account ? account : "", password ? password : "");
    const int written = link->write(channels.control, request.data(), static_cast<int>(request.size()));
    if (written < 0) {
        return finish(avError(written));
    }
    const auto deadline = Clock::now() + std::chrono::seconds(timeoutSec);
    std::vector<char> body;
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(g_mutex);
            if (login.exited) {
                return finish(AV_ER_CLIENT_EXIT);
            }
        }
        if (Clock::now() >= deadline) {
            return finish(AV_ER_TIMEOUT);
        }
        tutk::AVHeader header;
        const int result = readMessage(*link, channels.control, kWaitStepMs, body, &header, "login");
        if (result == kNothing) {
            continue;
        }
        if (result < 0) {
            // An exit closes the session too: the exit is the reason.
            std::lock_guard<std::mutex> guard(g_mutex);
            g_logins.erase(std::find(g_logins.begin(), g_logins.end(), &login));
            return login.exited ? AV_ER_CLIENT_EXIT : result;
        }
        tutk::AVMessage reply;
        if (header.kind != tutk::AV_MSG_LOGIN_REPLY ||
            !tutk::parseAVMessage(header, body.data(), body.size(), &reply)) {
            logLine("%s: message of kind %lld before the login answer dropped", "login", header.kind);
            continue;
        }
        // Back to signed, so 0xFFFFFFFF reads as -1. A negative answer is passed on as the peer's
        // error. A positive one is turned into AV_ER_WRONG_ACCOUNT_OR_PASSWORD, since the caller
        // could otherwise take it for a channel index.
        const int answer = static_cast<int32_t>(header.value);
        if (answer != 0) {
            return finish(answer < 0 ? answer : AV_ER_WRONG_ACCOUNT_OR_PASSWORD);
        }
        if (serviceType) {
            *serviceType = 0;
        }
        // addChannel has released g_mutex by the time finish takes it, as arguments are evaluated
        // before the call.
        return finish(addChannel(sessionID, iotcChannel, false, channels, link));
    }
}

int avClientStop(int avIndex) {
    return closeChannel(avIndex, false);
}

int avClientExit(int sessionID, unsigned char iotcChannel) {
    {
        std::lock_guard<std::mutex> guard(g_mutex);
        for (Login* login : g_logins) {
            if (login->sessionID == sessionID && login->iotcChannel == iotcChannel) {
                login->exited = true;
            }
        }
    }
    return 0;
}

int avClientCleanBuf(int avIndex) {
    const std::shared_ptr<Channel> channel = findChannel(avIndex);
    if (!channel) {
        return AV_ER_INVALID_ARG;
    }
    std::vector<char> body;
    tutk::AVHeader header;
    // Empties video and audio but leaves control messages where they are. Each kind is read under
    // its own mutex, so that a receive call in another thread does not get a header without its
    // body.
    for (int linkChannel : {channel->link.video, channel->link.audio}) {
        std::mutex& readMutex = linkChannel == channel->link.video ? channel->videoRead : channel->audioRead;
        std::lock_guard<std::mutex> guard(readMutex);
        while (readMessage(*channel->session, linkChannel, 0, body, &header, "clean") == kRead) {
        }
    }
    // These frames were thrown away on request, so the next avRecvFrameData2 is not to report a
    // loss.
    channel->lostFrames = false;
    return 0;
}

int avServStart(int sessionID, const char* account, const char* password, unsigned timeoutSec, unsigned,
                unsigned char iotcChannel) {
    tutk::AVLinkChannels channels;
    if (!tutk::avLinkChannels(iotcChannel, &channels)) {
        return AV_ER_INVALID_ARG;
    }
    const std::shared_ptr<pppp::Session> link = sessionLink(sessionID);
    if (!link) {
        return IOTC_ER_INVALID_SID;
    }
    // Zero seconds selects kServStartWaitMs. The ull makes the product 64 bits wide: 5000000
    // seconds are 5000000000 ms, more than a 32-bit unsigned holds.
    const auto deadline = Clock::now() + (timeoutSec > 0 ? std::chrono::milliseconds(timeoutSec * 1000ull)
                                                         : std::chrono::milliseconds(tutk::kServStartWaitMs));
    std::vector<char> body;
    while (Clock::now() < deadline) {
        tutk::AVHeader header;
        const int result = readMessage(*link, channels.control, kWaitStepMs, body, &header, "server");
        if (result == kNothing) {
            continue;
        }
        if (result < 0) {
            return result;
        }
        tutk::AVMessage login;
        if (header.kind != tutk::AV_MSG_LOGIN || !tutk::parseAVMessage(header, body.data(), body.size(), &login)) {
            logLine("%s: message of kind %lld before a login dropped", "server", header.kind);
            continue;
        }
        const bool accepted = !account || (login.account == account && login.password == (password ? password : ""));
        const std::vector<char> reply = tutk::buildAVMessage(
            tutk::AV_MSG_LOGIN_REPLY, static_cast<uint32_t>(accepted ? 0 : AV_ER_WRONG_ACCOUNT_OR_PASSWORD), nullptr, 0,
            nullptr, 0);
        link->write(channels.control, reply.data(), static_cast<int>(reply.size()));
        // After a refusal the wait goes on, so that the peer can try another login until the
        // deadline.
        if (!accepted) {
            continue;
        }
        return addChannel(sessionID, iotcChannel, true, channels, link);
    }
    return AV_ER_TIMEOUT;
}

int avServStop(int avIndex) {
    return closeChannel(avIndex, true);
}

int avSendIOCtrl(int avIndex, unsigned type, const char* data, int size) {
    const std::shared_ptr<Channel> channel = findChannel(avIndex);
    if (!channel) {
        return AV_ER_INVALID_ARG;
    }
    // Refused here because parseAVMessage on the receiving side would drop a longer command, and
    // the sender would not hear of it.
    if (size < 0 || static_cast<uint32_t>(size) > tutk::AV_MAX_IOCTRL_SIZE || (size > 0 && !data)) {
        return AV_ER_INVALID_ARG;
    }
    const std::vector<char> message =
        tutk::buildAVMessage(tutk::AV_MSG_IOCTRL, type, nullptr, 0, data, static_cast<size_t>(size));
    const int result = channel->session->write(channel->link.control, message.data(), static_cast<int>(message.size()));
    return result < 0 ? avError(result) : 0;
}

int avRecvIOCtrl(int avIndex, unsigned* type, char* buffer, int bufferSize, unsigned timeoutMs) {
    const std::shared_ptr<Channel> channel = findChannel(avIndex);
    if (!channel) {
        return AV_ER_INVALID_ARG;
    }
    trimBacklogs(*channel);
    std::lock_guard<std::mutex> guard(channel->controlRead);
    std::vector<char> body;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Taken before the read, so that even a timeoutMs of 0 makes one attempt before
        // AV_ER_TIMEOUT. With 50 on a quiet channel the waits are roughly 20, 20 and 10 ms.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // Short steps, so that a close of the channel by this side ends the wait at once.
        const uint32_t step = static_cast<uint32_t>(std::min<long long>(std::max<long long>(left, 0), kWaitStepMs));
        tutk::AVHeader header;
        const int result = readMessage(*channel->session, channel->link.control, step, body, &header, "ioctrl");
        if (result == kNothing) {
            // The local pointer keeps the channel object alive after a close, so only a new lookup
            // shows that the index is gone.
            if (!findChannel(avIndex)) {
                return AV_ER_INVALID_ARG;
            }
            if (left <= 0) {
                return AV_ER_TIMEOUT;
            }
            continue;
        }
        if (result < 0) {
            return result;
        }
        tutk::AVMessage message;
        if (!tutk::parseAVMessage(header, body.data(), body.size(), &message)) {
            logLine("%s: malformed control message of %lld bytes dropped", "ioctrl",
                    static_cast<long long>(body.size()));
            continue;
        }
        // The peer has ended its AV channel only. The session and this index remain until they are
        // closed on this side.
        if (header.kind == tutk::AV_MSG_STOP) {
            return AV_ER_SESSION_CLOSE_BY_REMOTE;
        }
        if (header.kind != tutk::AV_MSG_IOCTRL) {
            continue;
        }
        if (type) {
            *type = header.value;
        }
        // The command is already off the link, so too small a buffer loses it, though type has
        // been set. A buffer of AV_MAX_IOCTRL_SIZE bytes is large enough for whatever
        // parseAVMessage lets through.
        if (!buffer || bufferSize < 0 || message.payloadSize > static_cast<size_t>(bufferSize)) {
            return AV_ER_BUFPARA_MAXSIZE_INSUFF;
        }
        if (message.payloadSize > 0) {
            std::memcpy(buffer, message.payload, message.payloadSize);
        }
        return static_cast<int>(message.payloadSize);
    }
}

int avRecvFrameData2(int avIndex, char* buffer, int bufferSize, int* actualSize, int* expectedSize, char* frameInfo,
                     int frameInfoMax, int* frameInfoSize, unsigned* frameIndex) {
    const std::shared_ptr<Channel> channel = findChannel(avIndex);
    if (!channel) {
        return AV_ER_INVALID_ARG;
    }
    trimBacklog(*channel, channel->link.video, kMaxVideoBacklog, channel->videoRead);
    std::lock_guard<std::mutex> guard(channel->videoRead);
    // Reports a loss once and takes no frame: exchange clears the flag, and the next call goes on
    // with the oldest frame left.
    if (channel->lostFrames.exchange(false)) {
        return AV_ER_LOST_FRAME;
    }
    std::vector<char> body;
    tutk::AVMessage message;
    const int result = nextMedia(*channel, channel->link.video, tutk::AV_MSG_VIDEO, body, &message);
    if (result == kNothing) {
        return AV_ER_DATA_NOREADY;
    }
    if (result < 0) {
        return result;
    }
    // Set before the copy, so that after AV_ER_BUFPARA_MAXSIZE_INSUFF the caller knows how large
    // the buffer had to be, while actualSize is 0.
    if (expectedSize) {
        *expectedSize = static_cast<int>(message.payloadSize);
    }
    const int size = deliverFrame(message, buffer, bufferSize, frameInfo, frameInfoMax, frameInfoSize, frameIndex);
    if (actualSize) {
        *actualSize = size < 0 ? 0 : size;
    }
    return size;
}

int avRecvAudioData(int avIndex, char* buffer, int bufferSize, char* frameInfo, int frameInfoMax,
                    unsigned* frameIndex) {
    const std::shared_ptr<Channel> channel = findChannel(avIndex);
    if (!channel) {
        return AV_ER_INVALID_ARG;
    }
    trimBacklog(*channel, channel->link.audio, kMaxAudioBacklog, channel->audioRead);
    std::lock_guard<std::mutex> guard(channel->audioRead);
    std::vector<char> body;
    tutk::AVMessage message;
    const int result = nextMedia(*channel, channel->link.audio, tutk::AV_MSG_AUDIO, body, &message);
    // There is no wait for audio: on an empty channel the caller has to ask again later.
    if (result == kNothing) {
        return AV_ER_DATA_NOREADY;
    }
    if (result < 0) {
        return result;
    }
    return deliverFrame(message, buffer, bufferSize, frameInfo, frameInfoMax, nullptr, frameIndex);
}

int avSendAudioData(int avIndex, const char* data, int size, const void* frameInfo, int infoSize) {
    const std::shared_ptr<Channel> channel = findChannel(avIndex);
    if (!channel) {
        return AV_ER_INVALID_ARG;
    }
    // The limits match those of parseAVMessage, with 16 as the smallest frame information it
    // accepts. Keeping room for the largest information holds the whole body within AV_MAX_BODY:
    // at most 4194304 - 64 = 4194240 bytes of audio.
    if (size < 0 || (size > 0 && !data) || infoSize < 16 || infoSize > static_cast<int>(tutk::AV_MAX_FRAME_INFO) ||
        !frameInfo || static_cast<uint32_t>(size) > tutk::AV_MAX_BODY - tutk::AV_MAX_FRAME_INFO) {
        return AV_ER_INVALID_ARG;
    }
    const std::vector<char> message = tutk::buildAVMessage(
        tutk::AV_MSG_AUDIO, 0, frameInfo, static_cast<size_t>(infoSize), data, static_cast<size_t>(size));
    const int result = channel->session->write(channel->link.audio, message.data(), static_cast<int>(message.size()));
    return result < 0 ? avError(result) : 0;
}
