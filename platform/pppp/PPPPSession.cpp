/*
 * Carries framed channels over one TCP socket, and makes the opening exchange that comes before
 * them. openLink, sendHello, receiveHello and sendWelcome work on the bare socket, so they have to
 * be done before a Session takes it over and starts its threads. In a Session, read and write
 * touch only the buffers and the send queue under m_mutex, while readerLoop and writerLoop do the
 * socket's I/O outside it. A non-zero m_status ends both loops, and close wakes whatever waits.
 */
#include "PPPPSession.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "PPPP_API.h"
#include "thread/PlatformThread.h"

namespace pppp {

namespace {

// Lies outside the data channels 0 to 5, so that readerLoop can tell a keep-alive from data.
constexpr uint8_t kKeepAliveChannel = 0xFF;
constexpr char kHelloMagic[4] = {'L', 'P', 'P', 'P'};
constexpr uint8_t kHelloVersion = 1;
// Bound on every text field of a hello: ids, server strings and keys are short.
constexpr uint16_t kMaxHelloField = 1024;

// Most significant byte first, whatever the host's byte order: 0x00000102 goes out as 00 00 01 02.
void putU32(char* out, uint32_t value) {
    out[0] = static_cast<char>(value >> 24);
    out[1] = static_cast<char>(value >> 16);
    out[2] = static_cast<char>(value >> 8);
    out[3] = static_cast<char>(value);
}

// Reads through unsigned char because a plain char may be signed: the byte 0x80 would widen to
// 0xFFFFFF80 and spoil the bytes above it.
uint32_t getU32(const char* in) {
    const auto* b = reinterpret_cast<const unsigned char*>(in);
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
}

// Loops because send may take only a part. MSG_NOSIGNAL turns a write to a closed connection into
// an error; without it SIGPIPE would by default end the process. After false, some of the bytes
// may already have gone out.
bool sendBytes(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent <= 0) {
            return false;
        }
        data += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

// Receives exactly `size` bytes before the deadline.
bool receiveBytes(int fd, char* data, size_t size, std::chrono::steady_clock::time_point deadline) {
    while (size > 0) {
        // Worked out anew on each pass, so that bytes trickling in cannot stretch the total time.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // Less than a whole millisecond counts as expired, as the cast truncates. The test also
        // keeps a negative time from poll, which would take it as no limit.
        if (left.count() <= 0) {
            return false;
        }
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return false;
        }
        const ssize_t got = ::recv(fd, data, size, 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        data += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

// Writes a two-byte big-endian length, then the bytes: "abc" becomes 00 03 61 62 63. The cut at
// kMaxHelloField keeps the length in step with the bytes and within what receiveField accepts.
void appendField(std::string& out, const std::string& field) {
    const uint16_t length = static_cast<uint16_t>(field.size() > kMaxHelloField ? kMaxHelloField : field.size());
    out += static_cast<char>(length >> 8);
    out += static_cast<char>(length & 0xFF);
    out.append(field.data(), length);
}

bool receiveField(int fd, std::string* field, std::chrono::steady_clock::time_point deadline) {
    char lengthBytes[2];
    if (!receiveBytes(fd, lengthBytes, 2, deadline)) {
        return false;
    }
    const uint16_t length = static_cast<uint16_t>((uint8_t(lengthBytes[0]) << 8) | uint8_t(lengthBytes[1]));
    // Tested before the field is sized, since the two bytes could announce up to 65535.
    if (length > kMaxHelloField) {
        return false;
    }
    field->assign(length, '\0');
    return length == 0 || receiveBytes(fd, &(*field)[0], length, deadline);
}

}  // namespace

// The threads start in the body, when every other member exists, as the loops use the mutex, the
// conditions and the buffers at once.
Session::Session(int socketFd) : m_fd(socketFd) {
    m_reader = std::thread(&Session::readerLoop, this);
    m_writer = std::thread(&Session::writerLoop, this);
}

// The order matters: close brings both loops out of their waits, the joins wait until neither uses
// the socket, and only then is the descriptor closed, as its number may be reused from that
// moment.
Session::~Session() {
    close(PPPP_ERROR_SESSION_CLOSED_CALLED);
    m_reader.join();
    m_writer.join();
    ::close(m_fd);
}

// Gathers bytes over several passes until *size are there; what it copied is consumed even when it
// ends early. With 10 wanted, 4 buffered and nothing more arriving, it returns PPPP_ERROR_TIME_OUT
// with *size 4. A timeout of 0 takes what is buffered without waiting for more.
int Session::read(int channel, char* buffer, int* size, uint32_t timeoutMs) {
    if (channel < 0 || channel >= kChannelCount || !buffer || !size || *size < 0) {
        return PPPP_ERROR_INVALID_PARAMETER;
    }
    const size_t wanted = static_cast<size_t>(*size);
    size_t got = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock<std::mutex> lock(m_mutex);
    ChannelBuffer& in = m_channels[channel];
    for (;;) {
        // A local close ends the read before the copy, even with data waiting. The other end codes
        // are tested after it, so that what arrived before the peer went can still be read.
        if (m_status == PPPP_ERROR_SESSION_CLOSED_CALLED) {
            *size = static_cast<int>(got);
            return m_status;
        }
        const size_t take = std::min(in.available(), wanted - got);
        if (take > 0) {
            std::memcpy(buffer + got, in.bytes.data() + in.head, take);
            in.head += take;
            got += take;
            if (in.head == in.bytes.size()) {
                in.bytes.clear();
                in.head = 0;
            } else if (in.head > (1u << 20) && in.head > in.bytes.size() / 2) {
                // Moves the unread rest to the front only when over 1 MiB and more than half of
                // the buffer was read, so that each move costs less than it frees: at head 2 MiB
                // of 3 MiB, 1 MiB is moved.
                in.bytes.erase(in.bytes.begin(), in.bytes.begin() + static_cast<std::ptrdiff_t>(in.head));
                in.head = 0;
            }
            m_drained.notify_all();
        }
        if (got == wanted) {
            *size = static_cast<int>(got);
            return PPPP_ERROR_SUCCESSFUL;
        }
        if (m_status != 0) {
            *size = static_cast<int>(got);
            return m_status;
        }
        if (timeoutMs == PPPP_WAIT_FOREVER) {
            // All channels share m_readable, so a wake-up may be for another one; the next pass
            // looks at this channel's buffer again.
            m_readable.wait(lock);
        } else if (m_readable.wait_until(lock, deadline) == std::cv_status::timeout && in.available() == 0 &&
                   m_status == 0) {
            *size = static_cast<int>(got);
            // Reached only when the deadline passed with nothing new; data or an end that came at
            // the last moment gets another pass.
            return PPPP_ERROR_TIME_OUT;
        }
    }
}

// Copies the bytes and returns without waiting for the network: success means queued, not sent.
// Size has to stay within kMaxBufferedPerChannel, as the receiving readerLoop ends the session on
// a longer frame.
int Session::write(int channel, const char* data, int size) {
    if (channel < 0 || channel >= kChannelCount || (!data && size > 0) || size < 0) {
        return PPPP_ERROR_INVALID_PARAMETER;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_status != 0) {
        return m_status;
    }
    m_sendQueue.push_back(Packet{channel, std::vector<char>(data, data + size)});
    m_queued[channel] += static_cast<uint32_t>(size);
    m_writable.notify_all();
    return size;
}

// Counts the packet being sent too, since writerLoop subtracts it only after sendAll returns.
// Packets still queued when the session ends stay counted.
uint32_t Session::queuedWriteBytes(int channel) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return channel >= 0 && channel < kChannelCount ? m_queued[channel] : 0;
}

uint32_t Session::queuedReadBytes(int channel) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return channel >= 0 && channel < kChannelCount ? static_cast<uint32_t>(m_channels[channel].available()) : 0;
}

// Takes m_mutex, which is not recursive, so callers must not hold it; receiveExactly and sendAll
// call it unlocked.
void Session::close(int reason) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_status == 0) {
        // Set before the shutdown, so that the threads it wakes find the session ended; the
        // remote-close code that a failing send then passes in is ignored.
        m_status = reason;
        // Wakes the reader's poll and a writer blocked in send.
        ::shutdown(m_fd, SHUT_RDWR);
    } else if (reason == PPPP_ERROR_SESSION_CLOSED_CALLED) {
        // A local close ends waiting reads at once, also after the peer has gone.
        m_status = reason;
    }
    m_readable.notify_all();
    m_drained.notify_all();
    m_writable.notify_all();
}

int Session::status() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_status;
}

// Polls in steps of kKeepAliveMs to look at the status and the idle time. The limit is on silence,
// not on the whole read: each piece received restarts it, so a large payload may take longer than
// kIdleTimeoutMs. A silent peer is noticed at the first step past 10 s.
bool Session::receiveExactly(char* buffer, size_t size) {
    auto lastHeard = std::chrono::steady_clock::now();
    while (size > 0) {
        pollfd p{m_fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, kKeepAliveMs);
        if (ready < 0 && errno != EINTR) {
            close(PPPP_ERROR_SESSION_CLOSED_REMOTE);
            return false;
        }
        if (status() != 0) {
            return false;
        }
        // Zero is a step that ran out, a negative value an interrupted poll; both only test the
        // idle limit.
        if (ready <= 0) {
            if (std::chrono::steady_clock::now() - lastHeard > std::chrono::milliseconds(kIdleTimeoutMs)) {
                close(PPPP_ERROR_SESSION_CLOSED_TIMEOUT);
                return false;
            }
            continue;
        }
        const ssize_t got = ::recv(m_fd, buffer, size, 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Zero is the peer's orderly end of its stream, which counts as a remote close just as an
        // error does.
        if (got <= 0) {
            close(PPPP_ERROR_SESSION_CLOSED_REMOTE);
            return false;
        }
        lastHeard = std::chrono::steady_clock::now();
        buffer += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

// Three bytes on channel 2 arrive as 02 00 00 00 03 and then the bytes. The payload is received
// into a vector of this thread's own, without the lock, so that read and write can go on
// meanwhile.
void Session::readerLoop() {
    platform::CThreadSignalStack signalStack;
    std::vector<char> payload;
    for (;;) {
        char head[5];
        if (!receiveExactly(head, sizeof head)) {
            return;
        }
        const uint8_t channel = static_cast<uint8_t>(head[0]);
        const uint32_t length = getU32(head + 1);
        // Tested before the payload is sized, as the four length bytes could ask for nearly 4 GiB.
        // Exactly 16 MiB still passes.
        if ((channel >= kChannelCount && channel != kKeepAliveChannel) || length > kMaxBufferedPerChannel) {
            // Not our framing: nothing after it can be trusted.
            close(PPPP_ERROR_SESSION_CLOSED_REMOTE);
            return;
        }
        payload.resize(length);
        if (length > 0 && !receiveExactly(payload.data(), length)) {
            return;
        }
        // A keep-alive has served by arriving: the next receiveExactly starts its idle time
        // afresh.
        if (channel == kKeepAliveChannel) {
            continue;
        }
        std::unique_lock<std::mutex> lock(m_mutex);
        ChannelBuffer& in = m_channels[channel];
        // Waits for the channel to fall below the limit, not for room for the whole frame, so one
        // buffer can reach nearly 32 MiB: just under 16 MiB waiting plus a 16 MiB frame. No other
        // channel is served during the wait, so callers have to keep reading every channel that
        // receives data.
        m_drained.wait(lock, [&] { return m_status != 0 || in.available() < kMaxBufferedPerChannel; });
        if (m_status != 0) {
            return;
        }
        in.bytes.insert(in.bytes.end(), payload.begin(), payload.end());
        m_readable.notify_all();
    }
}

// A failed send ends the session because part of a frame may be out, and the peer would take the
// next frame for the rest of it.
bool Session::sendAll(const char* data, size_t size) {
    if (sendBytes(m_fd, data, size)) {
        return true;
    }
    close(PPPP_ERROR_SESSION_CLOSED_REMOTE);
    return false;
}

void Session::writerLoop() {
    platform::CThreadSignalStack signalStack;
    for (;;) {
        Packet packet;
        {
            // The lock covers only taking the packet. A send can block on a slow peer, and close
            // needs the mutex to end it.
            std::unique_lock<std::mutex> lock(m_mutex);
            const bool woken = m_writable.wait_for(lock, std::chrono::milliseconds(kKeepAliveMs),
                                                   [&] { return m_status != 0 || !m_sendQueue.empty(); });
            // Tested before the queue, so packets still queued at the end are dropped.
            if (m_status != 0) {
                return;
            }
            // The wait returns the predicate's value: false means a full second with an empty
            // queue, so a keep-alive goes out with no bytes.
            if (!woken) {
                packet.channel = kKeepAliveChannel;
            } else {
                packet = std::move(m_sendQueue.front());
                m_sendQueue.pop_front();
            }
        }
        char head[5];
        head[0] = static_cast<char>(packet.channel);
        putU32(head + 1, static_cast<uint32_t>(packet.bytes.size()));
        // Header and bytes go out together, so that with TCP_NODELAY the five header bytes do not
        // travel alone.
        std::vector<char> frame(head, head + 5);
        frame.insert(frame.end(), packet.bytes.begin(), packet.bytes.end());
        const bool sent = sendAll(frame.data(), frame.size());
        // Keep-alives are not counted, and their channel number would lie outside m_queued.
        if (packet.channel < kChannelCount) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_queued[packet.channel] -= static_cast<uint32_t>(packet.bytes.size());
        }
        if (!sent) {
            return;
        }
    }
}

// Layout: four magic bytes, version, flags, then three length-prefixed fields in the order
// receiveHello reads them. Both functions have to change together.
bool sendHello(int socketFd, const Hello& hello) {
    std::string out(kHelloMagic, sizeof kHelloMagic);
    out += static_cast<char>(kHelloVersion);
    // Bit 0 is wakeUp and bit 1 is iotc, so both together give 3.
    out += static_cast<char>((hello.wakeUp ? 1 : 0) | (hello.iotc ? 2 : 0));
    appendField(out, hello.deviceID);
    appendField(out, hello.serverString);
    appendField(out, hello.key);
    return sendBytes(socketFd, out.data(), out.size());
}

// One deadline covers the whole hello. After false, *hello may be partly filled.
bool receiveHello(int socketFd, Hello* hello, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    char head[6];
    if (!receiveBytes(socketFd, head, sizeof head, deadline) || std::memcmp(head, kHelloMagic, 4) != 0 ||
        static_cast<uint8_t>(head[4]) != kHelloVersion) {
        return false;
    }
    hello->wakeUp = (head[5] & 1) != 0;
    hello->iotc = (head[5] & 2) != 0;
    return receiveField(socketFd, &hello->deviceID, deadline) &&
           receiveField(socketFd, &hello->serverString, deadline) && receiveField(socketFd, &hello->key, deadline);
}

// The cast keeps a negative result's bits: -1 travels as FF FF FF FF, and openLink casts it back
// to -1.
bool sendWelcome(int socketFd, int32_t result, uint8_t mode) {
    char out[5];
    putU32(out, static_cast<uint32_t>(result));
    out[4] = static_cast<char>(mode);
    return sendBytes(socketFd, out, sizeof out);
}

namespace {

// Waits for the socket to become ready for `events`, in short steps so that an abort is seen.
bool waitReady(int fd, short events, std::chrono::steady_clock::time_point deadline,
               const std::function<bool()>& aborted) {
    // An abort, a timeout and a failed poll all give false, so openLink asks `aborted` again to
    // tell them apart.
    while (!aborted()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) {
            return false;
        }
        pollfd p{fd, events, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 100)));
        // Errors and hang-ups also count as ready, so the caller has to look at the socket's error
        // or at recv's result.
        if (ready > 0) {
            return true;
        }
        if (ready < 0 && errno != EINTR) {
            return false;
        }
    }
    return false;
}

}  // namespace

int openLink(int fd, const DirectoryEntry& entry, const Hello& hello, int timeoutMs,
             const std::function<bool()>& aborted, uint8_t* mode) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(entry.port));
    // The cast above would turn port 70000 into 4464, so the range is tested on the original
    // value. The host has to be a dotted IPv4 address, as names are not resolved here.
    if (entry.port <= 0 || entry.port > 65535 || ::inet_pton(AF_INET, entry.host.c_str(), &address.sin_addr) != 1) {
        return LINK_UNREACHABLE;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Non-blocking for the connect only, so that waitReady can apply the deadline and the abort.
    // The old flags come back before the hello, because sendBytes treats a full send buffer on a
    // non-blocking socket as a failure.
    const int flags = ::fcntl(fd, F_GETFL, 0);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 && errno != EINPROGRESS) {
        return LINK_UNREACHABLE;
    }
    if (!waitReady(fd, POLLOUT, deadline, aborted)) {
        return aborted() ? LINK_ABORTED : LINK_TIMEOUT;
    }
    // Writable only means that the connect has finished; SO_ERROR tells whether it succeeded.
    int socketError = 0;
    socklen_t length = sizeof socketError;
    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &socketError, &length);
    if (socketError != 0) {
        return LINK_UNREACHABLE;
    }
    ::fcntl(fd, F_SETFL, flags);
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (!sendHello(fd, hello)) {
        return LINK_UNREACHABLE;
    }
    char welcome[5];
    size_t got = 0;
    while (got < sizeof welcome) {
        if (!waitReady(fd, POLLIN, deadline, aborted)) {
            return aborted() ? LINK_ABORTED : LINK_TIMEOUT;
        }
        const ssize_t n = ::recv(fd, welcome + got, sizeof welcome - got, 0);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) {
                continue;
            }
            // An abort may have shut the socket down, as PPPP_Connect_Break does, so it is ruled
            // out before the device is held unreachable.
            return aborted() ? LINK_ABORTED : LINK_UNREACHABLE;
        }
        got += static_cast<size_t>(n);
    }
    const int32_t result = static_cast<int32_t>(getU32(welcome));
    *mode = static_cast<uint8_t>(welcome[4]);
    // A positive answer becomes 0, so that it cannot be mistaken for a LINK_ code.
    return result < 0 ? result : 0;
}

}  // namespace pppp
