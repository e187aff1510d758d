#pragma once
// One multiplexed session over a connected TCP socket: six reliable, ordered byte-stream channels, each
// message a frame of {channel u8, length u32 big-endian, bytes}. Both ends use it: the PPPP calls of the
// client and the simulated cameras.
//
// A reader thread sorts arriving frames into per-channel buffers; a writer thread sends queued packets
// in the order they were queued, one whole packet at a time. When nothing was sent for a second the
// writer sends a keep-alive frame; when nothing arrives for kIdleTimeoutMs the session ends with
// PPPP_ERROR_SESSION_CLOSED_TIMEOUT.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pppp {

constexpr int kChannelCount = 6;

class Session {
public:
    // Takes the socket over and starts the reader and writer.
    explicit Session(int socketFd);
    // Closes the session (as closed by this side) and waits for its threads.
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // PPPP_Read semantics: 0 when *size bytes were read; otherwise the error, with *size the bytes read.
    int read(int channel, char* buffer, int* size, uint32_t timeoutMs);
    // Queues one packet; its size, or the session's end code.
    int write(int channel, const char* data, int size);
    uint32_t queuedWriteBytes(int channel);
    uint32_t queuedReadBytes(int channel);
    // Ends the session with the code (the first code is kept): waiting reads return what they have with it.
    void close(int reason);
    // 0 while open, else the code the session ended with.
    int status();

    static constexpr int kIdleTimeoutMs = 10000;
    static constexpr int kKeepAliveMs = 1000;
    // A channel stops taking frames while this much waits unread on it.
    static constexpr size_t kMaxBufferedPerChannel = 16u << 20;

private:
    struct Packet {
        int channel;
        std::vector<char> bytes;
    };
    struct ChannelBuffer {
        std::vector<char> bytes;
        size_t head = 0;  // bytes before it were read already
        size_t available() const { return bytes.size() - head; }
    };

    void readerLoop();
    void writerLoop();
    bool receiveExactly(char* buffer, size_t size);
    bool sendAll(const char* data, size_t size);

    int m_fd;
    std::mutex m_mutex;
    std::condition_variable m_readable;  // data arrived, or the session ended
    std::condition_variable m_drained;   // a reader took data (the reader thread may go on)
    std::condition_variable m_writable;  // a packet was queued, or the session ended
    int m_status = 0;
    ChannelBuffer m_channels[kChannelCount];
    std::deque<Packet> m_sendQueue;
    uint32_t m_queued[kChannelCount] = {};
    std::thread m_reader;
    std::thread m_writer;
};

// The opening exchange of a session. The client sends the hello; the device answers with a result
// (0, or the PPPP error the connect returns) and its connect mode.
struct Hello {
    bool wakeUp = false;
    bool iotc = false;  // a connect of the IOTC layer (platform/tutk), which uses the same session

    std::string deviceID;
    std::string serverString;
    std::string key;
};

bool sendHello(int socketFd, const Hello& hello);
// False when the bytes are not a hello or do not arrive within timeoutMs.
bool receiveHello(int socketFd, Hello* hello, int timeoutMs);
bool sendWelcome(int socketFd, int32_t result, uint8_t mode);

struct DirectoryEntry;

// Failures of openLink besides a device's refusal.
enum {
    LINK_UNREACHABLE = 1,  // no connection, or the device closed it before its answer
    LINK_TIMEOUT = 2,
    LINK_ABORTED = 3,  // `aborted` said so
};

// Connects the socket to the entry's address and exchanges the hello and the device's answer within
// timeoutMs, polling `aborted` every 100 ms (and once more after a failure): 0 with *mode set, the
// device's negative result, or a LINK_ code. The socket stays the caller's either way.
int openLink(int socketFd, const DirectoryEntry& entry, const Hello& hello, int timeoutMs,
             const std::function<bool()>& aborted, uint8_t* mode);

}  // namespace pppp
