// Fuzz entry of the inputs the client takes from its own machine: the first byte picks the reader, the rest
// is what it reads.
//   0: the wake-up request another local process sends to the running client's socket. Only the exact
//      request wakes the client.
//   1: the journal of recording part files, as read back from the settings file at start-up ("$HOME" in the
//      text stands for the home folder). A file that is no part file stays, whatever the journal names.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "CameraShowLogicOne.h"
#include "FuzzProcess.h"
#include "GlobalSetting.h"
#include "instance/QZSingleInstance.h"

namespace {

struct STRU_WAKE_UP {
    CQZWakeUpServer server;
    QString strName = QStringLiteral("fuzz-wake-%1").arg(QCoreApplication::applicationPid());
    int iWakeUps = 0;
};

STRU_WAKE_UP& WakeUp() {
    static STRU_WAKE_UP* s_pWakeUp = [] {
        auto* p = new STRU_WAKE_UP();
        if (!p->server.Listen(p->strName)) {
            abort();
        }
        QObject::connect(&p->server, &CQZWakeUpServer::signal_wakeUp, [p] { ++p->iWakeUps; });
        return p;
    }();
    return *s_pWakeUp;
}

void SendWakeUp(const QByteArray& request) {
    STRU_WAKE_UP& wakeUp = WakeUp();
    const int iBefore = wakeUp.iWakeUps;
    QLocalSocket socket;
    socket.connectToServer(qzWakeUpAddress(wakeUp.strName));
    if (!socket.waitForConnected(5000)) {
        abort();
    }
    socket.write(request);
    // The server ends the connection once it has read a request of full length; a shorter one stays
    // unread until the peer goes.
    const QDeadlineTimer deadline(5000);
    while (socket.bytesToWrite() > 0 && !deadline.hasExpired()) {
        socket.waitForBytesWritten(100);
    }
    if (request.size() < qsizetype(qstrlen(kQZWakeUpText))) {
        socket.disconnectFromServer();
    }
    while (socket.state() != QLocalSocket::UnconnectedState && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    QCoreApplication::processEvents();
    if (wakeUp.iWakeUps != iBefore && request != kQZWakeUpText) {
        abort();
    }
}

void RemoveJournalled(const QByteArray& journal) {
    const QString strHome = QDir::homePath();
    const QString strKept = strHome + QStringLiteral("/kept.mp4");
    QFile kept(strKept);
    if (!kept.exists() && (!kept.open(QIODevice::WriteOnly) || kept.write("kept") != 4)) {
        abort();
    }
    kept.close();
    QString strJournal = QString::fromUtf8(journal);
    strJournal.replace(QStringLiteral("$HOME"), strHome);
    globalWriteSetting(QStringLiteral("LiveLocalRecordParts"), strJournal);
    CCameraShowLogicOne::RemoveLeftoverLocalRecordParts();
    if (!QFile::exists(strKept)) {
        abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    globalFuzzSetUpProcess(false);
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (data[0] % 2 == 0) {
        SendWakeUp(bytes);
    } else {
        RemoveJournalled(bytes);
    }
    return 0;
}
