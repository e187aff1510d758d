#include "instance/QZSingleInstance.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "file/RunPlaces.h"
#include "log/QZLog.h"

namespace {

const wchar_t* const kLogName = L"SingleInstance.log";
// A peer that connects and says nothing is dropped after this long.
const int kPeerTimeoutMs = 2000;
// The longest path Qt's local server listens on: two bytes short of a socket address's 108.
const qsizetype kLongestSocketPath = qsizetype(sizeof(sockaddr_un::sun_path)) - 2;
// Asked for access options, Qt's local server binds the socket as "s" in a folder of six characters that it
// makes beside the path, then moves it into place.
const char* const kBindingSuffix = "/XXXXXX/s";

// Both the path and the one Qt binds on the way fit a socket's address.
bool FitsSocketAddress(const QString& strPath) {
    const QByteArray path = QFile::encodeName(strPath);
    const qsizetype iFolder = path.lastIndexOf('/');
    return path.size() <= kLongestSocketPath && iFolder + qsizetype(qstrlen(kBindingSuffix)) <= kLongestSocketPath;
}

// The data folder this run uses, with a trailing "/"; "" when the run keeps nothing.
std::string DataFolder() {
    const std::string folder = platform::rootFolderInUse(platform::runPlaces().data);
    return folder == platform::kNowhere ? std::string() : folder + "/";
}

// The file in the data folder where the running instance records the address of the wake-up socket of that name,
// for every start that shares its files, whatever runtime or temporary folder its own environment names.
std::string AddressRecord(const QString& strName) {
    const std::string folder = DataFolder();
    return folder.empty() ? std::string() : folder + QFile::encodeName(strName).toStdString() + ".address";
}

void RecordAddress(const QString& strName, const QString& strAddress) {
    const std::string record = AddressRecord(strName);
    const int fd =
        record.empty() ? -1 : platform::openOwnFile(platform::heldPath(record), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const QByteArray address = QFile::encodeName(strAddress);
    const bool bWritten = fd >= 0 && ::write(fd, address.constData(), size_t(address.size())) == address.size();
    if (fd >= 0) {
        ::close(fd);
    }
    if (!bWritten) {
        QZ_LOG(kLogName, enum_log_level_error, "RecordAddress", "the address of %s could not be recorded in %s",
               qPrintable(strAddress), record.c_str());
    }
}

// The address the running instance recorded, when it is a socket of the user's own in a private folder of the
// user's own (a record that names anything else is not knocked at); "" otherwise.
QString RecordedAddress(const QString& strName) {
    const std::string record = AddressRecord(strName);
    const int fd = record.empty() ? -1 : platform::openOwnFile(platform::heldPath(record), O_RDONLY, 0);
    if (fd < 0) {
        return QString();
    }
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    const std::string address = n > 0 ? std::string(buffer, size_t(n)) : std::string();
    struct stat info {};
    if (address.empty() || address[0] != '/' || ::lstat(address.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode) ||
        info.st_uid != ::geteuid() || !platform::isPrivateFolder(address.substr(0, address.rfind('/')))) {
        return QString();
    }
    return QFile::decodeName(address.c_str());
}

}  // namespace

QString qzGetInstanceDir() {
    const platform::RunPlaces places = platform::runPlaces();
    if (places.runtime.empty()) {
        return QString();
    }
    // The user's data folder serves only when no private folder could be had anywhere else: it keeps the mode
    // the user gave it. A private folder stays private, closed again when someone opened it.
    const bool bPlace = places.runtime == places.data.folder ? platform::rootFolderInUse(places.data) == places.runtime
                                                             : platform::makePrivateFolder(places.runtime);
    if (!bPlace) {
        QZ_LOG(kLogName, enum_log_level_error, "qzGetInstanceDir", "%s is no longer a private folder of the user's",
               places.runtime.c_str());
        return QString();
    }
    return QFile::decodeName(places.runtime.c_str()) + "/";
}

QString qzWakeUpAddress(const QString& strName) {
    const QString dir = qzGetInstanceDir();
    if (dir.isEmpty()) {
        return QString();
    }
    const QString path = dir + strName;
    if (FitsSocketAddress(path)) {
        return path;
    }
    // Named by the path it stands for: clients of another runtime folder keep sockets of their own.
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(QFile::encodeName(path), QCryptographicHash::Sha256).toHex().left(32));
    for (const std::string& root : {platform::runPlaces().temp, std::string("/tmp")}) {
        if (root.empty()) {
            continue;
        }
        const QString fallback =
            QFile::decodeName(root.c_str()) + "/" + platform::kProductFolder + "-" + QString::number(::geteuid());
        const QString address = fallback + "/" + digest;
        if (FitsSocketAddress(address) && platform::makePrivateFolder(QFile::encodeName(fallback).toStdString())) {
            return address;
        }
    }
    QZ_LOG(kLogName, enum_log_level_error, "qzWakeUpAddress", "no private folder for the socket of %s",
           qPrintable(path));
    return QString();
}

CQZSingleInstanceLock::CQZSingleInstanceLock(const QString& strName) : m_strName(strName) {}

CQZSingleInstanceLock::~CQZSingleInstanceLock() = default;

CQZSingleInstanceLock::enum_lock_result CQZSingleInstanceLock::TryLock() {
    if (m_pLockFile && m_pLockFile->isLocked()) {
        return enum_lock_acquired;
    }
    // The lock lies in the data folder: every start that would share those files meets it, whatever its
    // environment says of runtime and temporary folders. A file of the client's own, as every file there.
    const std::string folder = DataFolder();
    if (folder.empty()) {
        return enum_lock_unavailable;
    }
    const std::string path = platform::heldPath(folder + QFile::encodeName(m_strName).toStdString() + ".lock");
    if (!platform::keepOwnFile(path).ok) {
        return enum_lock_unavailable;
    }
    m_pLockFile = std::make_unique<QLockFile>(QFile::decodeName(path.c_str()));
    // Only a lock whose process is gone counts as stale, however old the file is.
    m_pLockFile->setStaleLockTime(0);
    if (m_pLockFile->tryLock(0)) {
        return enum_lock_acquired;
    }
    return m_pLockFile->error() == QLockFile::LockFailedError ? enum_lock_held_elsewhere : enum_lock_unavailable;
}

CQZWakeUpServer::CQZWakeUpServer(QObject* pParent) : QObject(pParent) {}

CQZWakeUpServer::~CQZWakeUpServer() = default;

bool CQZWakeUpServer::Listen(const QString& strName) {
    const QString path = qzWakeUpAddress(strName);
    if (path.isEmpty()) {
        QZ_LOG(kLogName, enum_log_level_error, "CQZWakeUpServer::Listen", "no address to listen on");
        return false;
    }
    delete m_pServer;
    m_pServer = new QLocalServer(this);
    m_pServer->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(path);
    if (!m_pServer->listen(path)) {
        QZ_LOG(kLogName, enum_log_level_error, "CQZWakeUpServer::Listen", "listen on %s failed: %s",
               qPrintable(path), qPrintable(m_pServer->errorString()));
        return false;
    }
    connect(m_pServer, &QLocalServer::newConnection, this, &CQZWakeUpServer::OnNewConnection);
    RecordAddress(strName, path);
    return true;
}

void CQZWakeUpServer::OnNewConnection() {
    while (QLocalSocket* socket = m_pServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(kPeerTimeoutMs, socket, [socket] { socket->abort(); });
    }
}

void CQZWakeUpServer::OnReadyRead(QLocalSocket* pSocket) {
    const qsizetype expected = qsizetype(qstrlen(kQZWakeUpText));
    if (pSocket->bytesAvailable() < expected) {
        return;
    }
    const QByteArray request = pSocket->read(expected + 1);
    pSocket->abort();
    if (request != kQZWakeUpText) {
        QZ_LOG(kLogName, enum_log_level_warning, "CQZWakeUpServer::OnReadyRead", "unknown request of %d bytes dropped",
               int(request.size()));
        return;
    }
    emit signal_wakeUp();
}

bool qzSendWakeUp(const QString& strName, int iTimeoutMs) {
    const QString path = RecordedAddress(strName);
    if (path.isEmpty()) {
        return false;
    }
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(iTimeoutMs)) {
        return false;
    }
    socket.write(kQZWakeUpText);
    const bool sent = socket.waitForBytesWritten(iTimeoutMs);
    socket.disconnectFromServer();
    return sent;
}
