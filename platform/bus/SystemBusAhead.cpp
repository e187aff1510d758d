#include "SystemBusAhead.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QHash>
#include <QLocalSocket>
#include <QTcpSocket>
#include <QtEndian>

#include <cerrno>
#include <optional>

#include <dbus/dbus.h>
#include <poll.h>
#include <pwd.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "JoinBus.h"
#include "log/QZLog.h"
#include "thread/JoinedAtExit.h"

namespace {

// Where the D-Bus library looks for the system bus when the environment names none.
const char* const kDefaultSystemBus = "unix:path=/var/run/dbus/system_bus_socket";
const char* const kSessionBusVariable = "DBUS_SESSION_BUS_ADDRESS";
// The key a nonce-tcp bus reads first on a connection: the first bytes of its nonce file.
constexpr qint64 kNonceLength = 16;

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
template <typename TSocket>
bool WaitForBytes(TSocket& socket, const QDeadlineTimer& deadline) {
    return !deadline.hasExpired() && socket.waitForReadyRead(int(deadline.remainingTime()));
}

// The bus's next line of the authentication, without its line end; none when it did not come by the deadline.
template <typename TSocket>
std::optional<QByteArray> ReadLine(TSocket& socket, const QDeadlineTimer& deadline) {
    if (deadline.hasExpired()) {
        return std::nullopt;
    }
    while (!socket.canReadLine()) {
        if (!WaitForBytes(socket, deadline)) {
            return std::nullopt;
        }
    }
    return socket.readLine().trimmed();
}

// The ways of authenticating the D-Bus library knows, each with the first data it sends.
QByteArray FirstData(const QByteArray& mechanism) {
    if (mechanism == "EXTERNAL") {
        return QByteArray::number(::getuid()).toHex();
    }
    if (mechanism == "DBUS_COOKIE_SHA1") {
        // The re-entrant form: the buses are asked on several threads at once.
        struct passwd entry {};
        struct passwd* pUser = nullptr;
        char buffer[4096];
        return ::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &pUser) == 0 && pUser && pUser->pw_name
                   ? QByteArray(pUser->pw_name).toHex()
                   : QByteArray::number(::getuid()).toHex();
    }
    return QByteArray("NimboLumadeskIntl").toHex();  // ANONYMOUS: a trace of who connects
}

// The next way of authenticating the bus offers in its refusal ("REJECTED EXTERNAL ANONYMOUS"), in its order,
// that the D-Bus library knows and has not tried; empty when none is left.
QByteArray NextMechanism(const QByteArray& rejected, const QList<QByteArray>& listTried) {
    static const QList<QByteArray> s_listKnown{"EXTERNAL", "DBUS_COOKIE_SHA1", "ANONYMOUS"};
    const QList<QByteArray> listOffered = rejected.mid(int(qstrlen("REJECTED"))).simplified().split(' ');
    for (const QByteArray& mechanism : listOffered) {
        if (s_listKnown.contains(mechanism) && !listTried.contains(mechanism)) {
            return mechanism;
        }
    }
    return {};
}

// Asks the bus on a socket connected to it, as the D-Bus library does: its authentication, then Hello.
template <typename TSocket>
BusAnswer AskOnSocket(TSocket& socket, const QDeadlineTimer& deadline, int iTimeoutMs) {
    const auto closed = [&socket] { return socket.state() != TSocket::ConnectedState; };
    // A zero byte, then the authentication by the user's id. A refusal names the ways the bus takes: the library
    // goes on with the next it knows, and waits for the answer to that without end, so a bus that refuses and
    // then stays silent has not answered. A challenge back (a cookie's) shows a bus at work on the connection;
    // the library answers it from the user's keyring.
    QList<QByteArray> listTried{"EXTERNAL"};
    socket.write(QByteArray(1, '\0') + "AUTH EXTERNAL " + FirstData("EXTERNAL") + "\r\n");
    QByteArray rejected;
    for (;;) {
        const std::optional<QByteArray> line = ReadLine(socket, deadline);
        if (!line && rejected.isEmpty()) {
            return {false, closed() ? QStringLiteral("closed the connection without answering")
                                    : QStringLiteral("took the connection and did not answer its authentication "
                                                     "within %1 ms")
                                          .arg(iTimeoutMs)};
        }
        if (!line) {
            return {
                false,
                QStringLiteral("refused the authentication (%1), then %2")
                    .arg(QString::fromLatin1(rejected),
                         closed()
                             ? QStringLiteral("closed the connection")
                             : QStringLiteral("did not answer the next authentication within %1 ms").arg(iTimeoutMs))};
        }
        if (line->startsWith("OK ")) {
            break;
        }
        if (line->startsWith("DATA ")) {
            return {true, QString()};
        }
        if (line->startsWith("REJECTED")) {
            rejected = *line;
            const QByteArray next = NextMechanism(rejected, listTried);
            if (next.isEmpty()) {
                return {false, QStringLiteral("refused the authentication (%1)").arg(QString::fromLatin1(rejected))};
            }
            listTried << next;
            socket.write("AUTH " + next + ' ' + FirstData(next) + "\r\n");
        } else {
            // An error, or a line out of turn: the library cancels, and the bus answers with its offer.
            socket.write("CANCEL\r\n");
        }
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

// One address of a bus: its kind ("unix", "tcp"...) and its keys' values, unescaped.
struct BusAddress {
    QString strKind;
    QHash<QString, QString> mapValues;
};

QList<BusAddress> ParseAddresses(const QString& strAddresses) {
    QList<BusAddress> listAddresses;
    for (const QString& strAddress : strAddresses.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        BusAddress address{strAddress.section(QLatin1Char(':'), 0, 0), {}};
        for (const QString& strPair :
             strAddress.section(QLatin1Char(':'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            address.mapValues.insert(strPair.section(QLatin1Char('='), 0, 0),
                                     QString::fromLocal8Bit(QByteArray::fromPercentEncoding(
                                         strPair.section(QLatin1Char('='), 1).toLocal8Bit())));
        }
        listAddresses << address;
    }
    return listAddresses;
}

// Why a unix socket could not be reached.
QString UnreachedSocket(const QLocalSocket& socket, const QString& strName, bool bAbstract) {
    if (socket.error() == QLocalSocket::ServerNotFoundError) {
        return bAbstract ? QStringLiteral("no bus listens at the abstract name %1").arg(strName)
                         : QStringLiteral("its socket %1 is missing").arg(strName);
    }
    return socket.errorString();
}

// Whether the program's end has begun: its descriptor written to (globalListenOnSystemBusAhead).
bool EndAsked(int iEndFd) {
    pollfd endAsked{iEndFd, POLLIN, 0};
    return ::poll(&endAsked, 1, 0) != 0;
}

// The system bus joined by the D-Bus library on the calling thread, over a connection of its own, each call
// bounded by kBusAnswerMs, and a signal listened to there.
class CSystemBusListener {
public:
    CSystemBusListener(const SystemBusSignal& signal, std::function<void(bool)> fnReceived)
        : m_signal(signal), m_fnReceived(std::move(fnReceived)) {}
    ~CSystemBusListener() {
        if (m_pConnection) {
            dbus_connection_close(m_pConnection);
            dbus_connection_unref(m_pConnection);
        }
    }
    CSystemBusListener(const CSystemBusListener&) = delete;
    CSystemBusListener& operator=(const CSystemBusListener&) = delete;

    // Connects, says Hello and asks for the signal's broadcasts from its sender; false (logged) when the bus
    // refused or did not answer in time, or the program's end began (iEndFd readable) meanwhile.
    bool Join(const QString& strAddresses, int iEndFd) {
        QString strWhy;
        m_pConnection = globalJoinBus(
            strAddresses, kBusAnswerMs, [iEndFd] { return EndAsked(iEndFd); }, &strWhy);
        if (!m_pConnection) {
            if (!strWhy.isEmpty()) {
                QZ_LOG(L"NimboLumadeskIntl.log", enum_log_level_warning, "globalListenOnSystemBusAhead",
                       "the system bus (%s) answered, then could not be joined (%s): left alone",
                       qPrintable(strAddresses), qPrintable(strWhy));
            }
            return false;
        }
        const QByteArray rule = QByteArray("type='signal',sender='") + m_signal.szSender + "',path='" +
                                m_signal.szPath + "',interface='" + m_signal.szInterface + "',member='" +
                                m_signal.szMember + "'";
        // Without an error to fill, the rule leaves without waiting for the bus's answer.
        dbus_connection_add_filter(m_pConnection, &CSystemBusListener::Filter, this, nullptr);
        dbus_bus_add_match(m_pConnection, rule.constData(), nullptr);
        dbus_connection_flush(m_pConnection);
        return true;
    }

    // Delivers the signal until the program ends (iEndFd becomes readable) or the bus closes the connection.
    void Listen(int iEndFd) {
        int iBusFd = -1;
        dbus_connection_get_socket(m_pConnection, &iBusFd);
        for (;;) {
            // What the library has read already is delivered before the thread waits for more.
            while (dbus_connection_dispatch(m_pConnection) == DBUS_DISPATCH_DATA_REMAINS) {
            }
            pollfd waits[2] = {{iEndFd, POLLIN, 0}, {iBusFd, POLLIN, 0}};
            if (::poll(waits, 2, -1) < 0 && errno != EINTR) {
                return;
            }
            if (waits[0].revents != 0) {
                return;
            }
            if (waits[1].revents != 0 && !dbus_connection_read_write_dispatch(m_pConnection, 0)) {
                QZ_LOG(L"NimboLumadeskIntl.log", enum_log_level_warning, "globalListenOnSystemBusAhead",
                       "the system bus closed the connection: no more notices from it in this run");
                return;
            }
        }
    }

private:
    // Only the broadcasts the bus passes on from the sender by the rule; a signal sent to this connection alone
    // (by anyone) is not one.
    static DBusHandlerResult Filter(DBusConnection*, DBusMessage* pMessage, void* pListener) {
        const auto* pThis = static_cast<CSystemBusListener*>(pListener);
        dbus_bool_t bValue = FALSE;
        if (dbus_message_is_signal(pMessage, pThis->m_signal.szInterface, pThis->m_signal.szMember) &&
            dbus_message_has_path(pMessage, pThis->m_signal.szPath) && !dbus_message_get_destination(pMessage) &&
            dbus_message_get_args(pMessage, nullptr, DBUS_TYPE_BOOLEAN, &bValue, DBUS_TYPE_INVALID)) {
            pThis->m_fnReceived(bValue != FALSE);
        }
        return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    }

    const SystemBusSignal m_signal;
    const std::function<void(bool)> m_fnReceived;
    DBusConnection* m_pConnection = nullptr;
};

}  // namespace

QString globalSessionBusAddress() {
    if (qEnvironmentVariableIsSet(kSessionBusVariable)) {
        return qEnvironmentVariable(kSessionBusVariable);
    }
    // As the D-Bus library looks for a systemd user session's bus.
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        const QByteArray path = qgetenv("XDG_RUNTIME_DIR") + "/bus";
        struct stat status {};
        if (::lstat(path.constData(), &status) == 0 && status.st_uid == ::getuid() && S_ISSOCK(status.st_mode)) {
            return QStringLiteral("unix:path=") + QString::fromLatin1(path.toPercentEncoding("/"));
        }
    }
    return QStringLiteral("autolaunch:");
}

BusAnswer globalAskBus(const QString& strAddresses, int iTimeoutMs) {
    const QDeadlineTimer deadline(iTimeoutMs);
    QString strUnreached = QStringLiteral("no address it can be reached at");
    // As the D-Bus library does, the addresses in their order: one that cannot be reached gives way to the next,
    // and the first that takes the connection is the bus.
    for (const BusAddress& address : ParseAddresses(strAddresses)) {
        const auto value = [&address](const char* szKey) { return address.mapValues.value(QLatin1String(szKey)); };
        if (address.strKind == QLatin1String("unix")) {
            const bool bAbstract = !address.mapValues.contains(QStringLiteral("path"));
            const QString strName = bAbstract ? value("abstract") : value("path");
            if (strName.isEmpty()) {
                continue;
            }
            QLocalSocket socket;
            if (bAbstract) {
                socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
            }
            socket.connectToServer(strName);
            if (!socket.waitForConnected(int(deadline.remainingTime()))) {
                strUnreached = UnreachedSocket(socket, strName, bAbstract);
                continue;
            }
            return AskOnSocket(socket, deadline, iTimeoutMs);
        }
        if (address.strKind == QLatin1String("tcp") || address.strKind == QLatin1String("nonce-tcp")) {
            bool bPort = false;
            const quint16 uPort = value("port").toUShort(&bPort);
            if (!bPort) {
                continue;
            }
            // A nonce-tcp bus takes the connection's first bytes from a file of its own as the key to it.
            QByteArray nonce;
            if (address.strKind == QLatin1String("nonce-tcp")) {
                QFile nonceFile(value("noncefile"));
                if (!nonceFile.open(QIODevice::ReadOnly)) {
                    strUnreached = QStringLiteral("its nonce file %1 cannot be read").arg(nonceFile.fileName());
                    continue;
                }
                nonce = nonceFile.read(kNonceLength);
            }
            const QString strHost = value("host").isEmpty() ? QStringLiteral("localhost") : value("host");
            const QString strFamily = value("family");
            QTcpSocket socket;
            socket.connectToHost(strHost, uPort, QIODevice::ReadWrite,
                                 strFamily == QLatin1String("ipv4")   ? QAbstractSocket::IPv4Protocol
                                 : strFamily == QLatin1String("ipv6") ? QAbstractSocket::IPv6Protocol
                                                                      : QAbstractSocket::AnyIPProtocol);
            if (!socket.waitForConnected(int(deadline.remainingTime()))) {
                strUnreached = socket.errorString();
                continue;
            }
            socket.write(nonce);
            return AskOnSocket(socket, deadline, iTimeoutMs);
        }
        // A bus the library reaches through a helper it starts (one that finds or starts a bus, or a program
        // whose input and output are the bus): it cannot be asked without that helper.
        if (address.strKind == QLatin1String("autolaunch") || address.strKind == QLatin1String("unixexec")) {
            return {true, QString()};
        }
    }
    if (strAddresses.trimmed().isEmpty()) {
        return {true, QString()};
    }
    return {false, QStringLiteral("could not be reached (%1)").arg(strUnreached)};
}

void globalListenOnSystemBusAhead(const SystemBusSignal& signal, std::function<void(bool)> fnReceived) {
    // Written to as the program ends: the listening thread wakes and returns. Open to the process's end (the
    // end's writing to it may come after the thread has returned), once per process.
    const int iEndFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    globalRunJoinedAtExit(
        "SystemBusAhead",
        [signal, iEndFd, fnReceived = std::move(fnReceived)] {
            const QString strAddresses =
                qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS", QString::fromLatin1(kDefaultSystemBus));
            const BusAnswer answer = globalAskBus(strAddresses, kBusAnswerMs);
            if (!answer.bAnswers) {
                QZ_LOG(L"NimboLumadeskIntl.log", enum_log_level_warning, "globalListenOnSystemBusAhead",
                       "the system bus (%s) %s: left alone", qPrintable(strAddresses), qPrintable(answer.strWhat));
            } else {
                CSystemBusListener listener(signal, fnReceived);
                if (listener.Join(strAddresses, iEndFd)) {
                    listener.Listen(iEndFd);
                }
            }
        },
        [iEndFd] {
            const eventfd_t uEnd = 1;
            ::eventfd_write(iEndFd, uEnd);
        });
}
