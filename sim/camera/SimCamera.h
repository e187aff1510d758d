#pragma once
// The simulated cameras: fixture records, the device end that accepts sessions by id, and one client
// session per connection. A RAZ camera speaks RAZ over a PPPP session (commands with nonce/digest checks
// on channel 0, audio and talk on channel 1, video spread over channels 2 to 5); a TUTK camera speaks the
// AV messages of platform/tutk (AV login with nonce and digest, IO-control commands in host order, video
// and audio as the AV server of IOTC channel 0, talk as the AV client of IOTC channel 4).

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
    int64_t start = 0;    // UTC seconds
    uint32_t length = 0;  // seconds
};

// A camera as the fixture describes it.
struct CameraConfig {
    std::string did;
    bool tutk = false;       // reached through the IOTC layer (p2p type 1) instead of PPPP
    std::string password;    // empty: the camera has none
    std::string p2pKey;      // the key a client must present; empty: the default P2P key
    std::string initString;  // the server string a client must present; empty: any
    bool hevc = false;
    int width = 320;
    int height = 180;
    int fps = 25;
    int gop = 25;
    bool audio = true;
    bool talkG726 = false;  // takes talk as G.726 at 16 kbit/s; otherwise as AAC
    uint8_t mode = 0;       // connect mode reported to the client (0 P2P, 1 relay, 2 other or LAN)
    bool sleeping = false;  // RAZ: only a wake-up connect reaches it; TUTK: a connect wakes it, slowly
    std::string firmware = "1.0.0-sim";
    uint8_t deviceType = 4;
    uint16_t firstSeq = 0;  // first video sequence number of a session
    std::vector<Recording> recordings;
    // Faults.
    bool reorder = false;     // send pairs of P-frames swapped
    bool resendOnce = false;  // answer the first command after the session start with "send again"
    bool lateKey = false;     // RAZ: send each key frame after the frame that follows it, on that one's channel
    int connectError = 0;     // answer connects with this error (PPPP or IOTC code)
};

class Camera;

// One client connection of a camera.
class ClientSession {
public:
    virtual ~ClientSession() = default;
    // Ends the session as a device that goes away.
    virtual void close() = 0;
    virtual bool closed() = 0;
    // Closed, and its threads have finished.
    virtual bool ended() = 0;
    // A notice of the camera; false when its protocol has none.
    virtual bool sendNotice(uint8_t status) = 0;
    // Carries out the oldest start command held (Camera::holdStarts), or every one with `all`; a result
    // other than 0 refuses them instead (RAZ: answered with it); how many.
    virtual int releaseStarts(bool all, int32_t result) = 0;
    // Start commands held.
    virtual int heldStarts() = 0;
};

std::shared_ptr<ClientSession> makeRazSession(std::shared_ptr<Camera> camera, int fd);
std::shared_ptr<ClientSession> makeTutkSession(std::shared_ptr<Camera> camera, int fd);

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
    std::atomic<int> refuseCount{0};     // connects still to refuse with connectError; 0: all of them
    std::atomic<bool> holdLogin{false};  // TUTK: AV logins are not answered
    // Start commands (live or playback) wait, unanswered and in order, until released.
    std::atomic<bool> holdStarts{false};
    std::atomic<int> replyResult{0};     // forced result of command replies; 0 normal
    std::atomic<uint64_t> videoFrames{0};
    std::atomic<uint64_t> audioFrames{0};
    std::atomic<uint64_t> talkFrames{0};
    std::atomic<uint64_t> talkBytes{0};
    std::atomic<uint64_t> talkSamples{0};   // decoded from the talk frames taken
    std::atomic<uint64_t> talkRejected{0};  // talk frames of the other codec, or malformed
    std::atomic<uint64_t> commands{0};
    std::atomic<uint64_t> authFailures{0};
    std::atomic<uint32_t> lastCommand{0};
    std::atomic<uint32_t> lastPtz{0};
    // End-stop bits of every video frame's information from now on: bit 5 pan, bit 4 tilt.
    std::atomic<uint8_t> endStopBits{0};
    std::atomic<uint32_t> lastQuality{0};  // the value of the last PB_CMD_SET_RESOLUTION, 0 before one
    std::atomic<uint32_t> playbackSpeed{1};  // the playback speed set last, 1 before one
    std::atomic<int64_t> playbackSecond{0};  // the recorded time (UTC seconds) of the last playback picture sent
    std::atomic<bool> resendPending{false};
    std::atomic<uint64_t> connects{0};  // connects that reached the camera
    // Where received talk audio is appended as it came (talkFile) and decoded to 16-bit mono PCM at the
    // codec's rate, 16000 Hz for AAC and 8000 Hz for G.726 (talkPcmFile); empty: kept nowhere.
    std::string talkFile;
    std::string talkPcmFile;
    std::mutex talkFileMutex;  // sessions of one camera append in turn

    // The types of the last commands received, oldest first.
    void noteCommand(uint32_t type);
    std::vector<uint32_t> commandHistory();
    // A pan-tilt command received: when (milliseconds since the epoch), its type and its direction word
    // (0 for a stop). The last kMaxPtzCommands are kept, oldest first.
    struct PtzCommand {
        int64_t timeMs = 0;
        uint32_t type = 0;
        uint32_t direction = 0;
    };
    static constexpr size_t kMaxPtzCommands = 256;
    void notePtz(uint32_t type, uint32_t direction);
    std::vector<PtzCommand> ptzCommands();
    void clearPtzCommands();
    // A connect answered while the camera is stalled waits here until it resumes (then it is refused).
    void park(int fd);
    void releaseParked();

    void addSession(const std::shared_ptr<ClientSession>& session);
    // Ends every session as a device that goes away; the number ended.
    int dropSessions();
    // Sends a camera notice with the status byte on every session.
    int sendNotice(uint8_t status);
    // Carries out (or refuses with a result other than 0) the oldest start command held on a session, or
    // every one held with `all`; how many.
    int releaseStarts(bool all, int32_t result);
    // Start commands held on all sessions.
    int heldStarts();
    std::vector<std::shared_ptr<ClientSession>> sessions();
    // The sessions that have not ended: once it is 0, no more media leaves the camera.
    int openSessions();
    // Joins and forgets the sessions that have ended.
    void reap();
    // Ends every session and forgets it (its threads are joined).
    void endSessions();

private:
    std::mutex m_mutex;
    std::vector<std::shared_ptr<ClientSession>> m_sessions;
    std::vector<uint32_t> m_history;
    std::vector<PtzCommand> m_ptz;
    std::vector<int> m_parked;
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
