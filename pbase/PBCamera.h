#pragma once
// The per-camera records and their process-wide registry.
//
// A record lives until the process ends; engine threads use it through raw pointers. PBCamera holds what
// every transport shares; TUTKCamera and RAZCamera add their transport's handles. Numbers and flags that
// several threads read and write are atomics; text fields are read and written through accessors under the
// record's field lock. The camera lock (lock/unlock) is the transports' lock around connects and
// disconnects.

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PBFrame.h"
#include "PBRuntime.h"
#include "PBaseDefine.h"

namespace pbase {

class P2PEngine;

class PBCamera : public PBObject {
public:
    PBCamera(const std::string& cameraID, int p2pType);
    ~PBCamera() override;
    PBCamera(const PBCamera&) = delete;
    PBCamera& operator=(const PBCamera&) = delete;

    // state >= 80 and not 85.
    virtual bool isConnected();
    // Back to a camera without a session: state 10, connectMode 0, no streams, no session password.
    // Credentials, videoQuality, talkChannel, the thread and the video session numbers stay: the first
    // start after a new connect does not take the number of the stream before it, which a tile still
    // waiting for a new stream has seen.
    virtual int reset();
    virtual bool hasPassword();
    virtual bool hasEncryptedAudio();
    virtual void lock();
    virtual bool tryLock();
    virtual void unlock();

    // Fixed for the record's life: a registration with another p2p type gets a new record.
    const std::string cameraID;
    const int p2pType;

    std::string getAccount() const;
    void setAccount(const std::string& value);
    std::string getPassword() const;  // the device password; may be empty
    void setPassword(const std::string& value);
    std::string getAuthNonce() const;  // nonce and digest of the current authentication
    void setAuthNonce(const std::string& value);
    std::string getAuthDigest() const;
    void setAuthDigest(const std::string& value);
    std::string getSessionPassword() const;  // the password in force for the open session
    void setSessionPassword(const std::string& value);
    std::string getSessionNoncePrefix() const;  // RAZ: made after each successful connect
    void setSessionNoncePrefix(const std::string& value);

    std::atomic<uint8_t> curSessionCount{0};   // video session the frames are taken from
    std::atomic<uint8_t> nextSessionCount{0};  // video session the next start-video command asks for
    // The session a start-video command asks for: the next one, made current at once, the one after it
    // becoming the next. So a start sent before the first frame of the one before it still has a number of
    // its own, and the frames of every earlier start are told apart and dropped.
    uint8_t beginVideoSession();
    std::atomic<int> state{PB_CAMERA_STATE_IDLE};
    std::atomic<int> connectMode{PB_CONNECT_MODE_P2P};
    std::atomic<int> videoQuality{PB_VIDEO_QUALITY_AUTO};  // the quality last sent
    std::atomic<uint8_t> streamFlags{0};                   // PB_STREAM_FLAG_...
    std::atomic<bool> wakeUp{false};                       // RAZ: connect through the wake-up call
    std::atomic<uint16_t> lastVideoSeqNumber{0};           // RAZ video reassembly
    std::atomic<PBThreadWrapper*> thread{nullptr};         // the camera's "CAMERA_THREAD", never released
    std::atomic<bool> encryptedAudio{false};               // RAZ: the camera's messages carry a version above 1
    std::atomic<int> talkChannel{1};                       // sent with the talk-start command

protected:
    mutable PBLock m_fieldLock;  // guards the text fields

private:
    friend class P2PEngine;

    PBLock m_lock;
    std::string m_account;
    std::string m_password;
    std::string m_authNonce;
    std::string m_authDigest;
    std::string m_sessionPassword;
    std::string m_sessionNoncePrefix;
    bool m_sessionCounted = false;  // counted in its transport's open sessions; guarded by that engine's lock
};

// A camera of the TUTK transport. Ids are -100 when there is none.
class TUTKCamera : public PBCamera {
public:
    explicit TUTKCamera(const std::string& cameraID);
    // The IOTC session and the AV client channel are open.
    bool isConnected() override;
    int reset() override;

    std::atomic<int> sessionID{-100};          // the IOTC session
    std::atomic<int> pendingSessionID{-100};   // the session id reserved for the connect in progress
    std::atomic<int> avChannelID{-100};        // the AV client channel
    std::atomic<int> avServerChannelID{-100};  // the AV server channel for talk
    std::atomic<PBThreadWrapper*> commandThread{nullptr};
    std::atomic<PBThreadWrapper*> videoThread{nullptr};
    std::atomic<PBThreadWrapper*> audioThread{nullptr};
    std::atomic<PBThreadWrapper*> avServerThread{nullptr};
};

// A camera of the RAZ transport over PPPP.
class RAZCamera : public PBCamera {
public:
    explicit RAZCamera(const std::string& cameraID);
    ~RAZCamera() override;
    // The PPPP session is open.
    bool isConnected() override;
    int reset() override;  // razVersion stays

    virtual void clearFrameQueue();
    virtual void lockQueue();
    virtual bool tryLockQueue();
    virtual void unlockQueue();
    // The thread object reading the channel, or null.
    virtual PBThreadWrapper* getReceiveThread(int channel);

    std::string getServerString() const;
    void setServerString(const std::string& value);
    std::string getP2PKey() const;
    void setP2PKey(const std::string& value);

    std::atomic<int> sessionID{-100};  // the PPPP session handle
    std::atomic<uint64_t> connectAttempt{0};  // the number of the connect in progress (0: none)
    std::atomic<uint8_t> razVersion{2};
    std::atomic<uint16_t> commandNumber{0};

    // Receive threads by channel, guarded by receiveThreadsLock.
    std::map<int, PBThreadWrapper*> receiveThreads;
    PBLock receiveThreadsLock;
    // Frames waiting for their turn, owned; guarded by the queue lock (lockQueue/unlockQueue).
    std::deque<PBMediaFrame*> videoFrameQueue;
    // A key frame was passed on since the queue was last cleared (a start, a stop, a disconnect): until
    // then lastVideoSeqNumber belongs to an earlier stream and frames wait for the key frame. Queue lock.
    bool videoKeyFrameSeen = false;
    // Requests waiting for their reply by request number, one reference each; guarded by pendingLock.
    std::map<int, P2PCommand*> pendingCommands;
    PBLock pendingLock;

private:
    PBLock m_queueLock;
    std::string m_serverString;
    std::string m_p2pKey;
};

// The process-wide registry of camera records, keyed by camera id.
class PBCameraManager : public PBObject {
public:
    static PBCameraManager* getInstance();

    // Null for an empty id. Makes the record when the id has none, by p2p type (0 RAZCamera, 1 TUTKCamera,
    // any other a plain PBCamera); a registration with another p2p type than the record's replaces the
    // record by one of the right kind, which takes over the thread, videoQuality and talkChannel (the old
    // record stays allocated, as engine threads may still hold it). Then the account, password and wakeUp
    // take the given values, and for a RAZ camera the server string and P2P key when they are not empty.
    PBCamera* createCamera(const std::string& cameraID, int p2pType, const std::string& account,
                           const std::string& password, const std::string& serverString, const std::string& p2pKey,
                           bool wakeUp);
    // Null for an empty or unknown id.
    PBCamera* getCamera(const std::string& cameraID);
    // The records of the type, in camera-id order.
    std::vector<PBCamera*> getCamerasByType(int p2pType);

private:
    PBCameraManager() = default;

    PBLock m_lock;
    std::map<std::string, std::shared_ptr<PBCamera>> m_cameras;
    std::vector<std::shared_ptr<PBCamera>> m_replaced;
};

}  // namespace pbase
