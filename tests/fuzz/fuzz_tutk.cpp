// Fuzz entry of the IOTC/AV layer (platform/tutk) through its own calls: the input is a stream of AV
// messages as a camera would write them (video and audio frames, IO-control commands, login answers and
// logins). A device end on loopback takes each input's connect and login, writes the stream on the AV
// channel's control, video and audio channels of the session, and closes the session once all of it is
// sent; the client then receives everything with avRecvIOCtrl, avRecvFrameData2 and avRecvAudioData into
// buffers of the sizes the client gives, until the calls report the end. An input of odd length is also
// written again and again on the audio channel, past the backlog the layer keeps, so that the receive
// drops the oldest messages first.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "pppp/PPPPSession.h"
#include "pppp/PPPP_API.h"
#include "tutk/AVWire.h"
#include "tutk/TUTK_API.h"

namespace {

const char* const kDeviceID = "FUZZ-000001-TUTKA";
// The client's receive buffers and frame-information record.
constexpr int kCommandBuffer = 51200;
constexpr int kVideoBuffer = 2097152;
constexpr int kAudioBuffer = 4096;
constexpr int kFrameInfo = 24;
// More than the layer keeps waiting on an audio channel.
constexpr size_t kPastAudioBacklog = 300u << 10;

// The device end: accepts connects on loopback and hands their sessions over.
class CDevice {
public:
    CDevice() {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
            ::listen(m_listen, 8) != 0) {
            std::perror("fuzz_tutk: device end");
            std::abort();
        }
        m_port = ntohs(address.sin_port);
        std::thread([this] { AcceptLoop(); }).detach();
    }
    int Port() const { return m_port; }
    std::shared_ptr<pppp::Session> WaitSession() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_arrived.wait_for(lock, std::chrono::seconds(10), [this] { return !m_sessions.empty(); });
        if (m_sessions.empty()) {
            return nullptr;
        }
        auto session = m_sessions.front();
        m_sessions.pop_front();
        return session;
    }

private:
    void AcceptLoop() {
        for (;;) {
            const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) {
                continue;
            }
            const int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            pppp::Hello hello;
            if (!pppp::receiveHello(fd, &hello, 5000) || !pppp::sendWelcome(fd, 0, PPPP_MODE_P2P)) {
                ::close(fd);
                continue;
            }
            std::lock_guard<std::mutex> lock(m_mutex);
            m_sessions.push_back(std::make_shared<pppp::Session>(fd));
            m_arrived.notify_all();
        }
    }

    int m_listen = -1;
    int m_port = 0;
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::deque<std::shared_ptr<pppp::Session>> m_sessions;
};

CDevice& Device() {
    static CDevice* s_pDevice = [] {
        auto* pDevice = new CDevice();
        char path[] = "/tmp/fuzz-tutk-directory-XXXXXX";
        const int fd = ::mkstemp(path);
        const std::string line = std::string(kDeviceID) + " 127.0.0.1:" + std::to_string(pDevice->Port()) + "\n";
        if (fd < 0 || ::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
            std::perror("fuzz_tutk: directory");
            std::abort();
        }
        ::close(fd);
        pppp::setDirectoryFile(path);
        IOTC_Initialize2(0);
        avInitialize(32);
        return pDevice;
    }();
    return *s_pDevice;
}

// The device's part of the login: reads the client's login on the control channel and accepts it.
bool AnswerLogin(pppp::Session& device, const tutk::AVLinkChannels& channels) {
    char head[tutk::AV_HEADER_SIZE];
    int size = sizeof head;
    tutk::AVHeader header;
    if (device.read(channels.control, head, &size, 10000) != 0 || !tutk::parseAVHeader(head, sizeof head, &header)) {
        return false;
    }
    std::vector<char> body(header.dataSize);
    size = static_cast<int>(body.size());
    if (size > 0 && device.read(channels.control, body.data(), &size, 10000) != 0) {
        return false;
    }
    const std::vector<char> reply = tutk::buildAVMessage(tutk::AV_MSG_LOGIN_REPLY, 0, nullptr, 0, nullptr, 0);
    return device.write(channels.control, reply.data(), static_cast<int>(reply.size())) > 0;
}

// Waits until the device's session has handed every queued byte to the socket.
void WaitSent(pppp::Session& device) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        uint32_t queued = 0;
        for (int channel = 0; channel < pppp::kChannelCount; ++channel) {
            queued += device.queuedWriteBytes(channel);
        }
        if (queued == 0 || device.status() != 0 || std::chrono::steady_clock::now() > deadline) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Receives every kind of message until the calls report the session's end or nothing more.
void ReceiveAll(int avIndex) {
    std::vector<char> command(kCommandBuffer);
    static std::vector<char> video(kVideoBuffer);
    std::vector<char> audio(kAudioBuffer);
    char info[kFrameInfo];
    for (int i = 0; i < 100000; ++i) {
        unsigned type = 0;
        if (avRecvIOCtrl(avIndex, &type, command.data(), kCommandBuffer, 0) < 0) {
            break;
        }
    }
    for (int i = 0; i < 100000; ++i) {
        int actual = 0;
        int expected = 0;
        int infoSize = 0;
        unsigned index = 0;
        const int result = avRecvFrameData2(avIndex, video.data(), kVideoBuffer, &actual, &expected, info, kFrameInfo,
                                            &infoSize, &index);
        if (result < 0 && result != AV_ER_LOST_FRAME && result != AV_ER_BUFPARA_MAXSIZE_INSUFF) {
            break;
        }
    }
    for (int i = 0; i < 100000; ++i) {
        unsigned index = 0;
        const int result = avRecvAudioData(avIndex, audio.data(), kAudioBuffer, info, kFrameInfo, &index);
        if (result < 0 && result != AV_ER_LOST_FRAME && result != AV_ER_BUFPARA_MAXSIZE_INSUFF) {
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CDevice& device = Device();
    const int sessionID = IOTC_Get_SessionID();
    if (sessionID < 0) {
        return 0;
    }
    if (IOTC_Connect_ByUID_Parallel(kDeviceID, sessionID) < 0) {
        std::fprintf(stderr, "fuzz_tutk: the connect on loopback failed\n");
        std::abort();
    }
    std::shared_ptr<pppp::Session> link = device.WaitSession();
    tutk::AVLinkChannels channels;
    if (!link || !tutk::avLinkChannels(0, &channels)) {
        std::abort();
    }
    std::thread login([&] { (void)AnswerLogin(*link, channels); });
    unsigned serviceType = 0;
    const int avIndex = avClientStart2(sessionID, "admin", "password", 10, &serviceType, 0, nullptr);
    login.join();
    if (avIndex < 0) {
        std::fprintf(stderr, "fuzz_tutk: the login on loopback failed (%d)\n", avIndex);
        std::abort();
    }
    const char* bytes = reinterpret_cast<const char*>(data);
    const int length = static_cast<int>(size);
    if (size > 0) {
        for (const int channel : {channels.video, channels.audio, channels.control}) {
            link->write(channel, bytes, length);
        }
        if (size % 2 == 1) {
            // Copies of the stream in one write of 64 KiB or more: the channel is one stream of bytes.
            std::vector<char> copies;
            while (copies.size() < (64u << 10)) {
                copies.insert(copies.end(), bytes, bytes + size);
            }
            for (size_t sent = size; sent < kPastAudioBacklog; sent += copies.size()) {
                link->write(channels.audio, copies.data(), static_cast<int>(copies.size()));
            }
        }
    }
    WaitSent(*link);
    link.reset();  // the device closes the session
    // Once the client has seen the end, everything sent before it waits in the client's buffers.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (IOTC_Session_Check(sessionID, nullptr) == IOTC_ER_NoERROR && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ReceiveAll(avIndex);
    avClientStop(avIndex);
    IOTC_Session_Close(sessionID);
    return 0;
}
