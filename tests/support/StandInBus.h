#pragma once
// A stand-in for a D-Bus bus daemon on a unix socket (CStandInBus) or a TCP port on the loopback
// (CStandInTcpBus), for the client's look at a bus before it connects: it takes every connection, keeps it open
// and answers as far as its step says, as a bus that is silent, closes, refuses, or hangs after the
// authentication (as a hung bus daemon does) would. It counts the connections it took. A stand-in for the
// accessibility bus's launcher (CStandInA11yService) owns org.a11y.Bus on a real bus and answers as its step says.
// A real bus of the test's own is a private dbus-daemon (CPrivateBus).

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QVariant>

#include <type_traits>

#include "BusSocket.h"

// How far a stand-in bus answers each connection.
enum class BusStep {
    None,              // takes the connection and says nothing
    Close,             // closes it at once
    Reject,            // refuses the authentication, offering no other way
    RejectThenSilent,  // refuses the authentication by the user's id, offers others, then says nothing
    Authentication,    // answers the authentication (and the passing of descriptors), then reads without answering
    CloseAtHello,      // answers the authentication, then closes the connection when Hello comes
    Hello,             // answers Hello too
    HelloOnce,         // answers the first connection up to Hello, then says nothing on later ones (hung since)
    AnonymousHello,    // refuses the authentication by the user's id, takes the anonymous one, answers Hello
};

template <typename TServer>
class CStandInBusOn : public TServer {
public:
    explicit CStandInBusOn(BusStep eStep, bool bAbstract = false) {
        if constexpr (std::is_same_v<TServer, QLocalServer>) {
            if (bAbstract) {
                this->setSocketOptions(QLocalServer::AbstractNamespaceOption);
            }
        }
        QObject::connect(this, &TServer::newConnection, this, [this, eStep] {
            while (auto* pSocket = this->nextPendingConnection()) {
                ++m_iConnections;
                if (eStep == BusStep::Close) {
                    pSocket->abort();
                    continue;
                }
                const BusStep eThis = eStep != BusStep::HelloOnce ? eStep
                                      : m_iConnections == 1       ? BusStep::Hello
                                                                  : BusStep::None;
                QObject::connect(pSocket, &QIODevice::readyRead, pSocket,
                                 [pSocket, eThis] { Answer(*pSocket, eThis); });
            }
        });
    }

    // The connections taken so far (those the event loop has seen).
    int Connections() const { return m_iConnections; }

private:
    // The reply to the call of serial 1: a method's return, little-endian, serial 1, its one header field
    // (the reply's serial, 'u') starting at byte 16.
    static QByteArray HelloReply() {
        return QByteArray(
            "l\x02\x00\x01"
            "\x00\x00\x00\x00"
            "\x01\x00\x00\x00"
            "\x08\x00\x00\x00"
            "\x05\x01u\x00"
            "\x01\x00\x00\x00",
            24);
    }

    // The answer to an authentication's line "AUTH <way> <data>"; nothing for none.
    static QByteArray AnswerAuthentication(QObject& socket, const QByteArray& line, BusStep eStep) {
        const bool bExternal = line.contains("AUTH EXTERNAL");
        switch (eStep) {
        case BusStep::Reject:
            return "REJECTED EXTERNAL\r\n";
        case BusStep::RejectThenSilent:
            if (socket.property("refused").toBool()) {
                return QByteArray();
            }
            socket.setProperty("refused", true);
            return "REJECTED EXTERNAL DBUS_COOKIE_SHA1 ANONYMOUS\r\n";
        case BusStep::AnonymousHello:
            return bExternal ? "REJECTED ANONYMOUS\r\n" : "OK 0123456789abcdef0123456789abcdef\r\n";
        default:
            return "OK 0123456789abcdef0123456789abcdef\r\n";
        }
    }

    template <typename TSocket>
    static void Answer(TSocket& socket, BusStep eStep) {
        if (eStep == BusStep::None) {
            socket.readAll();
            return;
        }
        // The authentication is in lines (the first after a zero byte), up to "BEGIN"; messages follow.
        while (!socket.property("begun").toBool() && socket.canReadLine()) {
            const QByteArray line = socket.readLine();
            if (line.contains("AUTH ")) {
                socket.write(AnswerAuthentication(socket, line, eStep));
            } else if (line.startsWith("NEGOTIATE_UNIX_FD")) {
                socket.write("AGREE_UNIX_FD\r\n");
            } else if (line.startsWith("BEGIN")) {
                socket.setProperty("begun", true);
            }
        }
        if (!socket.property("begun").toBool() || socket.bytesAvailable() == 0) {
            return;
        }
        socket.readAll();
        if (eStep == BusStep::CloseAtHello) {
            socket.abort();
        } else if ((eStep == BusStep::Hello || eStep == BusStep::AnonymousHello) &&
                   !socket.property("answered").toBool()) {
            socket.setProperty("answered", true);
            socket.write(HelloReply());
        }
    }

    int m_iConnections = 0;
};

// On a unix socket: listen(path) (or an abstract name, bAbstract); fullServerName() is its address's path.
using CStandInBus = CStandInBusOn<QLocalServer>;

// On a TCP port of the loopback: Listen(); Address() is its bus address.
class CStandInTcpBus : public CStandInBusOn<QTcpServer> {
public:
    using CStandInBusOn::CStandInBusOn;
    bool Listen() { return listen(QHostAddress::LocalHost, 0); }
    QString Address() const { return QStringLiteral("tcp:host=127.0.0.1,port=%1").arg(serverPort()); }
};

// How a stand-in org.a11y.Bus answers.
enum class A11yStep {
    Stopped,         // owns the name and answers nothing (as a launcher stopped by SIGSTOP)
    Off,             // says accessibility is off (no screen reader)
    ScreenReader,    // says the screen reader is on, and names its bus
    Enabled,         // says accessibility is on (the screen reader off), and names its bus
    AddressSilent,   // says the screen reader is on, and never answers for the bus's address
    LeavesAtStatus,  // says the screen reader is on, and leaves the name as it says so (a launcher that ends)
};

// org.a11y.Bus on a bus, over a connection of its own (served on the thread that made it, while that thread's
// event loop runs): org.a11y.Status's ScreenReaderEnabled and IsEnabled, and GetAddress, each answer iAnswerMs
// after the call came (as a launcher on a busy machine answers). It records who called it.
class CStandInA11yService : public QDBusVirtualObject {
public:
    explicit CStandInA11yService(A11yStep eStep, int iAnswerMs = 0) : m_eStep(eStep), m_iAnswerMs(iAnswerMs) {}
    ~CStandInA11yService() override {
        if (!m_strConnection.isEmpty()) {
            QDBusConnection(m_strConnection).unregisterObject(QStringLiteral("/org/a11y/bus"));
            QDBusConnection::disconnectFromBus(m_strConnection);
        }
    }
    CStandInA11yService(const CStandInA11yService&) = delete;
    CStandInA11yService& operator=(const CStandInA11yService&) = delete;

    // Owns org.a11y.Bus on the bus at strBus, GetAddress answering strAddress, once the bus has seen an earlier
    // stand-in leave; false when it could not (another owns the name).
    bool Start(const QString& strBus, const QString& strAddress) {
        static int s_iStarted = 0;
        m_strAddress = strAddress;
        m_strConnection = QStringLiteral("stand-in org.a11y.Bus %1").arg(++s_iStarted);
        QDBusConnection connection = QDBusConnection::connectToBus(strBus, m_strConnection);
        return connection.isConnected() &&
               QTest::qWaitFor(
                   [&connection] {
                       return !connection.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus")).value();
                   },
                   10000) &&
               connection.registerVirtualObject(QStringLiteral("/org/a11y/bus"), this) &&
               connection.interface()
                       ->registerService(QStringLiteral("org.a11y.Bus"), QDBusConnectionInterface::DontQueueService,
                                         QDBusConnectionInterface::DontAllowReplacement)
                       .value() == QDBusConnectionInterface::ServiceRegistered;
    }

    // The connections (unique names) that called it so far.
    QStringList Callers() const {
        const QMutexLocker locker(&m_mutex);
        return m_listCallers;
    }

    QString introspect(const QString&) const override { return QString(); }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        {
            const QMutexLocker locker(&m_mutex);
            if (!m_listCallers.contains(message.service())) {
                m_listCallers << message.service();
            }
        }
        if (m_eStep == A11yStep::Stopped) {
            return true;
        }
        if (message.member() == QLatin1String("Get") && message.arguments().size() == 2) {
            const QString strProperty = message.arguments().at(1).toString();
            const bool bOn = m_eStep == A11yStep::Enabled
                                 ? strProperty == QLatin1String("IsEnabled")
                                 : m_eStep != A11yStep::Off && strProperty == QLatin1String("ScreenReaderEnabled");
            if (m_eStep == A11yStep::LeavesAtStatus) {
                // The bus handles what this connection sends in its order: the name is free before the answer
                // goes out.
                connection.send(QDBusMessage::createMethodCall(
                                    QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                    QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ReleaseName"))
                                << QStringLiteral("org.a11y.Bus"));
            }
            return Answer(connection, message.createReply(QVariant::fromValue(QDBusVariant(bOn))));
        }
        if (message.member() == QLatin1String("GetAddress")) {
            return m_eStep == A11yStep::AddressSilent || Answer(connection, message.createReply(m_strAddress));
        }
        return false;
    }

private:
    // Sends the reply, m_iAnswerMs from now.
    bool Answer(const QDBusConnection& connection, const QDBusMessage& reply) {
        if (m_iAnswerMs <= 0) {
            return connection.send(reply);
        }
        QTimer::singleShot(m_iAnswerMs, this, [connection, reply] { connection.send(reply); });
        return true;
    }

    const A11yStep m_eStep;
    const int m_iAnswerMs;
    QString m_strAddress;
    QString m_strConnection;
    mutable QMutex m_mutex;
    QStringList m_listCallers;
};

// A private dbus-daemon, a real bus of the test's own, ended with the object.
class CPrivateBus {
public:
    CPrivateBus() = default;
    CPrivateBus(const CPrivateBus&) = delete;
    CPrivateBus& operator=(const CPrivateBus&) = delete;
    ~CPrivateBus() { End(); }

    // The daemon's program; empty where it is not installed (the test then skips).
    static QString Program() { return QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")); }

    // Starts the daemon; true once it has said its address, within 10 s. With strServiceDir, a session bus whose
    // services to start on demand are those of that folder's ".service" files alone, not the system's (a test's
    // own service there notes that something started it); its configuration is written there too.
    bool Start(const QString& strServiceDir = QString()) {
        QStringList listArguments{QStringLiteral("--nofork"), QStringLiteral("--print-address=1")};
        if (strServiceDir.isEmpty()) {
            listArguments << QStringLiteral("--session");
        } else {
            QFile config(QDir(strServiceDir).filePath(QStringLiteral("bus.conf")));
            if (!config.open(QIODevice::WriteOnly) ||
                config.write(QStringLiteral("<busconfig><type>session</type><listen>unix:tmpdir=%1</listen>"
                                            "<servicedir>%2</servicedir><policy context=\"default\">"
                                            "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                            "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>")
                                 .arg(QDir::tempPath().toHtmlEscaped(), strServiceDir.toHtmlEscaped())
                                 .toUtf8()) < 0) {
                return false;
            }
            listArguments << QStringLiteral("--config-file=") + config.fileName();
        }
        m_daemon.start(Program(), listArguments);
        if (!m_daemon.waitForStarted()) {
            return false;
        }
        const QDeadlineTimer deadline(10000);
        while (!m_daemon.canReadLine() && !deadline.hasExpired()) {
            m_daemon.waitForReadyRead(int(deadline.remainingTime()));
        }
        m_strAddress = m_daemon.canReadLine() ? QString::fromUtf8(m_daemon.readLine().trimmed()) : QString();
        return !m_strAddress.isEmpty();
    }
    // Ends the daemon as a session's end does (SIGTERM), which removes its socket file; one that has not ended
    // within 10 s is killed, and its socket file removed here.
    void End() {
        if (m_daemon.state() == QProcess::NotRunning) {
            return;
        }
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(10000)) {
            m_daemon.kill();
            m_daemon.waitForFinished();
            globalTestRemoveBusSocketFile(m_strAddress);
        }
    }
    const QString& Address() const { return m_strAddress; }

private:
    QProcess m_daemon;
    QString m_strAddress;
};
