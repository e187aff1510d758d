/*
 * Keeps one record per camera ID, holding the session state that the transports and the engine
 * work on. The base record judges a connection by its state, the TUTK and RAZ records by their
 * session numbers. Text fields are guarded by a lock of their own, apart from the lock that
 * callers take around a longer operation. The manager hands out plain pointers, so a record that
 * is replaced is kept and not destroyed.
 */
#include "PBCamera.h"

namespace pbase {

PBCamera::PBCamera(const std::string& cameraID, int p2pType) : cameraID(cameraID), p2pType(p2pType) {}

PBCamera::~PBCamera() = default;

bool PBCamera::isConnected() {
    // Read once, so that both comparisons judge the same value. A failed video start counts as not
    // connected, which makes the next startVideo connect again.
    const int current = state;
    return current >= PB_CAMERA_STATE_READY && current != PB_CAMERA_STATE_START_VIDEO_FAILED;
}

// Forgets the session but keeps what belongs to the camera: account, password, quality and talk
// channel. The video session numbers also run on, so that frames of the old session do not match
// the next one.
int PBCamera::reset() {
    state = PB_CAMERA_STATE_IDLE;
    connectMode = PB_CONNECT_MODE_P2P;
    streamFlags = 0;
    setSessionPassword(std::string());
    lastVideoSeqNumber = 0;
    return 0;
}

// Takes the next number as current at once: with next at 7 it returns 7 and leaves 8 as next.
// After 255 comes 0. onRecvVideoFrame compares each frame with these two numbers.
uint8_t PBCamera::beginVideoSession() {
    const uint8_t session = nextSessionCount;
    curSessionCount = session;
    nextSessionCount = static_cast<uint8_t>(session + 1);
    return session;
}

bool PBCamera::hasPassword() {
    return !getPassword().empty();
}

bool PBCamera::hasEncryptedAudio() {
    return hasPassword() && encryptedAudio;
}

void PBCamera::lock() {
    PB_LOG(0, 10, "lock CameraID:%s...", cameraID.c_str());
    m_lock.lock();
    PB_LOG(0, 10, "lock CameraID:%s end", cameraID.c_str());
}

bool PBCamera::tryLock() {
    return m_lock.tryLock();
}

void PBCamera::unlock() {
    PB_LOG(0, 10, "unlock CameraID:%s...", cameraID.c_str());
    m_lock.unlock();
    PB_LOG(0, 10, "unlock CameraID:%s...", cameraID.c_str());
}

// Getters return a copy made under m_fieldLock, so a caller's text stays valid while another
// thread sets a new value. Each field is guarded singly: a nonce and its digest read by two calls
// are not one snapshot.
#define PB_TEXT_FIELD(Getter, Setter, member)         \
    std::string PBCamera::Getter() const {            \
        PBLockGuard guard(m_fieldLock);               \
        return member;                                \
    }                                                 \
    void PBCamera::Setter(const std::string& value) { \
        PBLockGuard guard(m_fieldLock);               \
        member = value;                               \
    }

PB_TEXT_FIELD(getAccount, setAccount, m_account)
PB_TEXT_FIELD(getPassword, setPassword, m_password)
PB_TEXT_FIELD(getAuthNonce, setAuthNonce, m_authNonce)
PB_TEXT_FIELD(getAuthDigest, setAuthDigest, m_authDigest)
PB_TEXT_FIELD(getSessionPassword, setSessionPassword, m_sessionPassword)
PB_TEXT_FIELD(getSessionNoncePrefix, setSessionNoncePrefix, m_sessionNoncePrefix)

TUTKCamera::TUTKCamera(const std::string& cameraID) : PBCamera(cameraID, PB_P2P_TYPE_TUTK) {}

// Needs both the session and the channel. The state is not consulted, so a failed video start
// alone does not make this camera count as disconnected.
bool TUTKCamera::isConnected() {
    return sessionID >= 0 && avChannelID >= 0;
}

// Any negative number means none to isConnected. Only the numbers are forgotten here; closing the
// session is the transport's work.
int TUTKCamera::reset() {
    PBCamera::reset();
    sessionID = -100;
    pendingSessionID = -100;
    avChannelID = -100;
    avServerChannelID = -100;
    return 0;
}

RAZCamera::RAZCamera(const std::string& cameraID) : PBCamera(cameraID, PB_P2P_TYPE_RAZ) {}

// The queue owns its frames, and each pending command holds a reference that has to be given back.
RAZCamera::~RAZCamera() {
    clearFrameQueue();
    for (auto& entry : pendingCommands) {
        entry.second->release();
    }
}

bool RAZCamera::isConnected() {
    return sessionID >= 0;
}

// The frame queue and the pending commands are left as they are; clearFrameQueue empties the
// former.
int RAZCamera::reset() {
    PBCamera::reset();
    sessionID = -100;
    connectAttempt = 0;
    commandNumber = 0;
    return 0;
}

void RAZCamera::clearFrameQueue() {
    lockQueue();
    for (PBMediaFrame* frame : videoFrameQueue) {
        delete frame;
    }
    videoFrameQueue.clear();
    // Reset under the same lock as the queue, so that the flag and the queue's content change
    // together.
    videoKeyFrameSeen = false;
    unlockQueue();
}

void RAZCamera::lockQueue() {
    m_queueLock.lock();
}

bool RAZCamera::tryLockQueue() {
    return m_queueLock.tryLock();
}

void RAZCamera::unlockQueue() {
    m_queueLock.unlock();
}

PBThreadWrapper* RAZCamera::getReceiveThread(int channel) {
    PBLockGuard guard(receiveThreadsLock);
    auto it = receiveThreads.find(channel);
    return it == receiveThreads.end() ? nullptr : it->second;
}

std::string RAZCamera::getServerString() const {
    PBLockGuard guard(m_fieldLock);
    return m_serverString;
}

void RAZCamera::setServerString(const std::string& value) {
    PBLockGuard guard(m_fieldLock);
    m_serverString = value;
}

std::string RAZCamera::getP2PKey() const {
    PBLockGuard guard(m_fieldLock);
    return m_p2pKey;
}

void RAZCamera::setP2PKey(const std::string& value) {
    PBLockGuard guard(m_fieldLock);
    m_p2pKey = value;
}

PBCameraManager* PBCameraManager::getInstance() {
    // Lives as long as the process: camera threads, which are never stopped, use its records to the end.
    static PBCameraManager* manager = new PBCameraManager;
    return manager;
}

namespace {

// The kind of record must match the type, because createCamera casts by type alone. An unknown
// type gets the plain base record.
std::shared_ptr<PBCamera> makeCamera(const std::string& cameraID, int p2pType) {
    switch (p2pType) {
    case PB_P2P_TYPE_RAZ:
        return std::make_shared<RAZCamera>(cameraID);
    case PB_P2P_TYPE_TUTK:
        return std::make_shared<TUTKCamera>(cameraID);
    default:
        return std::make_shared<PBCamera>(cameraID, p2pType);
    }
}

}  // namespace

// Creates the record or updates the one already there, whose pointer stays the same as long as the
// type does. Empty IDs give null.
PBCamera* PBCameraManager::createCamera(const std::string& cameraID, int p2pType, const std::string& account,
                                        const std::string& password, const std::string& serverString,
                                        const std::string& p2pKey, bool wakeUp) {
    if (cameraID.empty()) {
        return nullptr;
    }
    PBCamera* camera = nullptr;
    {
        PBLockGuard guard(m_lock);
        // Looking up an unknown ID adds an empty slot, which is filled before the lock is
        // released, so other methods never meet a null record.
        std::shared_ptr<PBCamera>& slot = m_cameras[cameraID];
        if (!slot) {
            slot = makeCamera(cameraID, p2pType);
        } else if (slot->p2pType != p2pType) {
            // The transports rely on the record's kind: a new kind of camera gets a new record.
            std::shared_ptr<PBCamera> replacement = makeCamera(cameraID, p2pType);
            // The thread and the user's choices move to the new record; its session state starts
            // afresh.
            replacement->thread = slot->thread.load();
            replacement->videoQuality = slot->videoQuality.load();
            replacement->talkChannel = slot->talkChannel.load();
            // Pointers to the old record may still be in use. Without this reference the
            // assignment below could destroy it under them.
            m_replaced.push_back(slot);
            slot = replacement;
        }
        camera = slot.get();
    }
    camera->wakeUp = wakeUp;
    camera->setAccount(account);
    // Account and password are overwritten even with empty text. An open session goes on
    // decrypting with its session password; the new one counts from the next connect.
    camera->setPassword(password);
    if (p2pType == PB_P2P_TYPE_RAZ) {
        auto* raz = static_cast<RAZCamera*>(camera);
        // An empty server string or key means no news, and the earlier value stays.
        if (!serverString.empty()) {
            raz->setServerString(serverString);
        }
        if (!p2pKey.empty()) {
            raz->setP2PKey(p2pKey);
        }
    }
    return camera;
}

PBCamera* PBCameraManager::getCamera(const std::string& cameraID) {
    if (cameraID.empty()) {
        return nullptr;
    }
    PBLockGuard guard(m_lock);
    auto it = m_cameras.find(cameraID);
    return it == m_cameras.end() ? nullptr : it->second.get();
}

// A snapshot: cameras added after the lock is released are not in it.
std::vector<PBCamera*> PBCameraManager::getCamerasByType(int p2pType) {
    std::vector<PBCamera*> cameras;
    PBLockGuard guard(m_lock);
    for (const auto& entry : m_cameras) {
        if (entry.second->p2pType == p2pType) {
            cameras.push_back(entry.second.get());
        }
    }
    return cameras;
}

}  // namespace pbase
