#include "SystemBusAhead.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QLocalSocket>

#include <unistd.h>

#include "log/QZLog.h"
#include "thread/JoinedAtExit.h"

namespace {

// Where the D-Bus library looks for the system bus when the environment names none.
const char* const kDefaultSystemBus = "unix:path=/var/run/dbus/system_bus_socket";

}  // namespace

bool globalBusAnswers(const QString& strAddresses, int iTimeoutMs) {
    const QDeadlineTimer deadline(iTimeoutMs);
    bool bUnixSocket = false;
    for (const QString& strAddress : strAddresses.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (!strAddress.startsWith(QLatin1String("unix:"))) {
            continue;
        }
        for (const QString& strPair : strAddress.mid(5).split(QLatin1Char(','))) {
            const QString strKey = strPair.section(QLatin1Char('='), 0, 0);
            if (strKey != QLatin1String("path") && strKey != QLatin1String("abstract")) {
                continue;
            }
            bUnixSocket = true;
            QLocalSocket socket;
            if (strKey == QLatin1String("abstract")) {
                socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
            }
            socket.connectToServer(QString::fromLocal8Bit(
                QByteArray::fromPercentEncoding(strPair.section(QLatin1Char('='), 1).toLocal8Bit())));
            // As the D-Bus library does, an address that cannot be reached gives way to the next.
            if (!socket.waitForConnected(int(deadline.remainingTime()))) {
                continue;
            }
            // The first step of every client: a zero byte, then its authentication by its user id; any line
            // back is the bus's answer.
            socket.write(QByteArray(1, '\0') + "AUTH EXTERNAL " + QByteArray::number(::getuid()).toHex() + "\r\n");
            while (!socket.canReadLine()) {
                if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime()))) {
                    return false;
                }
            }
            return true;
        }
    }
    return !bUnixSocket;
}

void globalJoinSystemBusAhead(std::function<void(QDBusConnection&)> fnJoined) {
    globalRunJoinedAtExit("SystemBusAhead", [fnJoined = std::move(fnJoined)] {
        const QString strAddresses =
            qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS", QString::fromLatin1(kDefaultSystemBus));
        if (!globalBusAnswers(strAddresses, kBusAnswerMs)) {
            QZ_LOG(L"NimboLumadeskIntl.log", enum_log_level_warning, "globalJoinSystemBusAhead",
                   "the system bus (%s) is missing or did not answer within %d ms: left alone",
                   qPrintable(strAddresses), kBusAnswerMs);
            return;
        }
        QDBusConnection bus = QDBusConnection::systemBus();
        if (bus.isConnected()) {
            fnJoined(bus);
        }
    });
}
