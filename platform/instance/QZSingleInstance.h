#pragma once
// One running client per data folder. The first process holds a lock file in the data folder this run uses
// (platform/file/RunPlaces.h) for its whole life, so that every start that would share those files meets the same
// lock whatever its environment says of runtime and temporary folders; a run that keeps nothing shares nothing and
// holds none. Its main window listens on a local socket in the private runtime folder this run decided on (the
// user's runtime folder, else a private folder of the user's in /tmp or $TMPDIR) and records the socket's address
// in the data folder; a second start reads it there, checks that it names a socket of the user's own in a private
// folder of the user's own, connects, sends "wake" and ends. A socket's address is limited in length (106 bytes);
// where the runtime folder is too long for it, the socket lives in a short private folder of the user under the
// temporary folder instead.

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// The decided runtime folder of the wake-up socket with a trailing "/" (kept private, 0700); "" when this run has
// none, or when what is there now is no longer a private folder of the user's.
QString qzGetInstanceDir();

// The address of the wake-up socket of that name: "<instance folder><name>" when it fits a socket's address,
// else "<temporary folder>/NimboLumadeskIntl-<user id>/" (created 0700, owned by the user) followed by a
// digest of that path, so that each runtime folder keeps a socket of its own. "" when neither can be had.
QString qzWakeUpAddress(const QString& strName);

class CQZSingleInstanceLock {
public:
    explicit CQZSingleInstanceLock(const QString& strName);
    ~CQZSingleInstanceLock();

    enum enum_lock_result {
        enum_lock_acquired = 0,        // this process is the first instance; the lock is held until it ends
        enum_lock_held_elsewhere = 1,  // another live process of this user holds it
        enum_lock_unavailable = 2,     // the run keeps nothing, or the lock file cannot be written
    };
    enum_lock_result TryLock();

private:
    QString m_strName;
    std::unique_ptr<QLockFile> m_pLockFile;
};

// The running instance's side: emits signal_wakeUp for every peer that sends exactly "wake".
class CQZWakeUpServer : public QObject {
    Q_OBJECT
public:
    explicit CQZWakeUpServer(QObject* pParent = nullptr);
    ~CQZWakeUpServer() override;

    // Listens on the socket of that name (qzWakeUpAddress) and records its address in the data folder; a stale
    // socket left by a crashed instance is replaced. A failure is logged.
    bool Listen(const QString& strName);

signals:
    void signal_wakeUp();

private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* pSocket);

    QLocalServer* m_pServer = nullptr;
};

// The second instance's side: connects to the socket whose address the running instance recorded and sends
// "wake". Blocking, with a time limit of iTimeoutMs per step; false when no socket of the user's own in a
// private folder is recorded, or nothing listens there.
bool qzSendWakeUp(const QString& strName, int iTimeoutMs);

// Wire text of the wake-up request.
inline constexpr const char* kQZWakeUpText = "wake";
