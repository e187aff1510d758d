#include "instance/QZSingleInstance.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>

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
    const QString dir = qzGetInstanceDir();
    if (dir.isEmpty()) {
        return enum_lock_unavailable;
    }
    m_pLockFile = std::make_unique<QLockFile>(dir + m_strName + ".lock");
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
    const QString path = qzWakeUpAddress(strName);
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
