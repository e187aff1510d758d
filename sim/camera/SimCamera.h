#pragma once
// The simulated cameras: fixture records, the PPPP device end that accepts sessions by DID, and one
// client session per connection speaking RAZ (commands with nonce/digest checks on channel 0, audio and
// talk on channel 1, video spread over channels 2 to 5).

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace simcam {

struct Recording {
    int64_t start = 0;  // UTC seconds
    uint32_t length = 0;  // seconds
};

// A camera as the fixture describes it.
struct CameraConfig {
    std::string did;
    std::string password;    // empty: the camera has none
    std::string p2pKey;      // the key a client must present; empty: the default P2P key
    std::string initString;  // the server string a client must present; empty: any
    bool hevc = false;
    int width = 320;
    int height = 180;
    int fps = 25;
    int gop = 25;
    bool audio = true;
    uint8_t mode = 0;  // PPPP connect mode reported to the client
    bool sleeping = false;  // only a wake-up connect reaches it
    std::string firmware = "1.0.0-sim";
    uint8_t deviceType = 4;
    uint16_t firstSeq = 0;  // first video sequence number of a session
    std::vector<Recording> recordings;
    // Faults.
    bool reorder = false;    // send pairs of P-frames swapped
    bool resendOnce = false;  // answer the first command after the session start with "send again"
    int connectError = 0;    // answer connects with this PPPP error
};

class ClientSession;

// One camera's live state, shared by its sessions and the control interface.
class Camera {
public:
    explicit Camera(CameraConfig config);
    const CameraConfig config;

    // Picture size streamed now (the fixture's until changed); a change starts a new encoder, whose
    // first picture is a key frame.
    std::atomic<int> width{0};
    std::atomic<int> height{0};
    std::atomic<bool> stalled{false};
    std::atomic<bool> reorder{false};
    std::atomic<bool> switchedOff{false};
    std::atomic<int> connectError{0};
    std::atomic<int> replyResult{0};  // forced result of command replies; 0 normal
    std::atomic<uint64_t> videoFrames{0};
    std::atomic<uint64_t> audioFrames{0};
    std::atomic<uint64_t> talkFrames{0};
    std::atomic<uint64_t> talkBytes{0};
    std::atomic<uint64_t> commands{0};
    std::atomic<uint64_t> authFailures{0};
    std::atomic<uint32_t> lastCommand{0};
    std::atomic<uint32_t> lastPtz{0};
    std::atomic<bool> resendPending{false};
    std::string talkFile;  // where received talk audio is appended; empty: kept nowhere

    void addSession(const std::shared_ptr<ClientSession>& session);
    // Ends every session as a device that goes away; the number ended.
    int dropSessions();
    // Sends a camera notice with the status byte on every session.
    int sendNotice(uint8_t status);
    std::vector<std::shared_ptr<ClientSession>> sessions();
    // Joins and forgets the sessions that have ended.
    void reap();

private:
    std::mutex m_mutex;
    std::vector<std::shared_ptr<ClientSession>> m_sessions;
};

// The device end: a loopback listener that takes PPPP connects for every camera.
class Server {
public:
    Server(std::vector<std::shared_ptr<Camera>> cameras, std::string defaultKey);
    ~Server();
    // Listens on 127.0.0.1 (port 0: any free port); false when it cannot.
    bool start(int port);
    int port() const { return m_port; }
    std::shared_ptr<Camera> camera(const std::string& did);
    const std::vector<std::shared_ptr<Camera>>& cameras() const { return m_cameras; }
    void stop();

private:
    void acceptLoop();
    void handshake(int fd);

    std::vector<std::shared_ptr<Camera>> m_cameras;
    std::string m_defaultKey;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_acceptThread;
};

}  // namespace simcam
