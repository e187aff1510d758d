#include "SystemBusAhead.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QtEndian>

#include <unistd.h>

#include "log/QZLog.h"
#include "thread/JoinedAtExit.h"

namespace {

// Where the D-Bus library looks for the system bus when the environment names none.
const char* const kDefaultSystemBus = "unix:path=/var/run/dbus/system_bus_socket";

// A D-Bus message begins with a fixed part: its byte order ('l' little-endian, 'B' big-endian), its type, its
// flags, the protocol's version, then three numbers: the body's length, the serial and the length of the
// header fields that follow (padded to 8 bytes before the body).
constexpr int kFixedHeader = 16;
constexpr char kMethodCall = 1;
constexpr char kMethodReturn = 2;
constexpr char kError = 3;

// The first call of every connection to a bus, org.freedesktop.DBus.Hello: little-endian, serial 1, no body;
// each header field (its code, the signature of its one value, the value) starts on 8 bytes.
QByteArray HelloCall() {
    QByteArray message;
    const auto appendNumber = [&message](quint32 uValue) {
        char bytes[4];
        qToLittleEndian(uValue, bytes);
        message.append(bytes, 4);
    };
    const auto alignTo8 = [&message] { message.append((8 - message.size() % 8) % 8, '\0'); };
    const auto appendField = [&](char cCode, char cType, const char* szValue) {
        alignTo8();
        message.append(cCode).append('\1').append(cType).append('\0');
        appendNumber(quint32(qstrlen(szValue)));
        message.append(szValue, qsizetype(qstrlen(szValue)) + 1);
    };
    message.append('l').append(kMethodCall).append('\0').append('\1');
    appendNumber(0);                               // the body's length
    appendNumber(1);                               // the serial
    appendNumber(0);                               // the header fields' length, set below
    appendField(1, 'o', "/org/freedesktop/DBus");  // the object
    appendField(2, 's', "org.freedesktop.DBus");   // the interface
    appendField(3, 's', "Hello");                  // the method
    appendField(6, 's', "org.freedesktop.DBus");   // the destination
    qToLittleEndian(quint32(message.size() - kFixedHeader), message.data() + 12);
    alignTo8();
    return message;
}

// The whole length of the message at the front of the bytes; 0 while its fixed part is not all there.
qint64 MessageLength(const QByteArray& bytes) {
    if (bytes.size() < kFixedHeader) {
        return 0;
    }
    const bool bLittleEndian = bytes.at(0) == 'l';
    const auto number = [&](int iAt) -> qint64 {
        const auto* pAt = reinterpret_cast<const uchar*>(bytes.constData() + iAt);
        return bLittleEndian ? qFromLittleEndian<quint32>(pAt) : qFromBigEndian<quint32>(pAt);
    };
    return kFixedHeader + (number(12) + 7) / 8 * 8 + number(4);
}

// Waits for the bus's next bytes until the deadline; false when none came, or the bus closed the connection.
bool WaitForBytes(QLocalSocket& socket, const QDeadlineTimer& deadline) {
    return !deadline.hasExpired() && socket.waitForReadyRead(int(deadline.remainingTime()));
}

// Asks the bus on a socket connected to it, as the D-Bus library does: its authentication, then Hello.
BusAnswer AskOnSocket(QLocalSocket& socket, const QDeadlineTimer& deadline, int iTimeoutMs) {
    const auto closed = [&socket] { return socket.state() != QLocalSocket::ConnectedState; };
    // A zero byte, then the authentication by the user's id; any line back is the bus's answer.
    socket.write(QByteArray(1, '\0') + "AUTH EXTERNAL " + QByteArray::number(::getuid()).toHex() + "\r\n");
    while (!socket.canReadLine()) {
        if (!WaitForBytes(socket, deadline)) {
            return {false, closed() ? QStringLiteral("closed the connection without answering")
                                    : QStringLiteral("took the connection and did not answer its authentication "
                                                     "within %1 ms")
                                          .arg(iTimeoutMs)};
        }
    }
    // Any other answer refuses this way of authenticating: the bus answers, and the D-Bus library's own try ends
    // on its refusals rather than waiting.
    if (!socket.readLine().startsWith("OK ")) {
        return {true, QString()};
    }
    // Past the authentication the bus answers Hello first (a method's return, or an error), before anything
    // else it sends.
    socket.write(QByteArray("BEGIN\r\n") + HelloCall());
    QByteArray received;
    for (;;) {
        received += socket.readAll();
        const qint64 i64Length = MessageLength(received);
        if (i64Length > 0 && received.size() >= i64Length) {
            if (received.at(1) == kMethodReturn || received.at(1) == kError) {
                return {true, QString()};
            }
            received.remove(0, i64Length);
        } else if (!WaitForBytes(socket, deadline)) {
            return {false, closed() ? QStringLiteral("answered the authentication, then closed the connection "
                                                     "without answering Hello")
                                    : QStringLiteral("answered the authentication, then did not answer Hello "
                                                     "within %1 ms")
                                          .arg(iTimeoutMs)};
        }
    }
}

}  // namespace

BusAnswer globalAskBus(const QString& strAddresses, int iTimeoutMs) {
    const QDeadlineTimer deadline(iTimeoutMs);
    bool bUnixSocket = false;
    QString strUnreached;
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
                strUnreached = socket.errorString();
                continue;
            }
            return AskOnSocket(socket, deadline, iTimeoutMs);
        }
    }
    if (!bUnixSocket) {
        return {true, QString()};
    }
    return {false, QStringLiteral("could not be reached (%1)").arg(strUnreached)};
}

void globalJoinSystemBusAhead(std::function<void(QDBusConnection&)> fnJoined) {
    globalRunJoinedAtExit("SystemBusAhead", [fnJoined = std::move(fnJoined)] {
        const QString strAddresses =
            qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS", QString::fromLatin1(kDefaultSystemBus));
        const BusAnswer answer = globalAskBus(strAddresses, kBusAnswerMs);
        if (!answer.bAnswers) {
            QZ_LOG(L"NimboLumadeskIntl.log", enum_log_level_warning, "globalJoinSystemBusAhead",
                   "the system bus (%s) %s: left alone", qPrintable(strAddresses), qPrintable(answer.strWhat));
            return;
        }
        QDBusConnection bus = QDBusConnection::systemBus();
        if (bus.isConnected()) {
            fnJoined(bus);
        }
    });
}
