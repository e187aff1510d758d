#pragma once
// A stand-in for a D-Bus bus daemon on a unix socket (CStandInBus) or a TCP port on the loopback
// (CStandInTcpBus), for the client's look at a bus before it connects: it takes every connection, keeps it open
// and answers as far as its step says, as a bus that is silent, closes, refuses, or hangs after the
// authentication (as a hung bus daemon does) would. It counts the connections it took.

#include <QByteArray>
#include <QHostAddress>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QVariant>

#include <type_traits>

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
