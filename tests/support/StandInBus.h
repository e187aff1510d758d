#pragma once
// A stand-in for a D-Bus bus daemon on a unix socket, for the client's look at a bus before it connects: it
// takes every connection, keeps it open and answers as far as its step says, as a bus that is silent, closes,
// refuses, or hangs after the authentication (as a hung bus daemon does) would. It counts the connections it
// took.

#include <QByteArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QVariant>

// How far a stand-in bus answers each connection.
enum class BusStep {
    None,            // takes the connection and says nothing
    Close,           // closes it at once
    Reject,          // refuses the authentication
    Authentication,  // answers the authentication (and the passing of descriptors), then reads without answering
    CloseAtHello,    // answers the authentication, then closes the connection when Hello comes
    Hello,           // answers Hello too
};

class CStandInBus : public QLocalServer {
public:
    explicit CStandInBus(BusStep eStep, bool bAbstract = false) {
        if (bAbstract) {
            setSocketOptions(QLocalServer::AbstractNamespaceOption);
        }
        connect(this, &QLocalServer::newConnection, this, [this, eStep] {
            while (QLocalSocket* pSocket = nextPendingConnection()) {
                ++m_iConnections;
                if (eStep == BusStep::Close) {
                    pSocket->abort();
                    continue;
                }
                connect(pSocket, &QLocalSocket::readyRead, pSocket, [pSocket, eStep] { Answer(*pSocket, eStep); });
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

    static void Answer(QLocalSocket& socket, BusStep eStep) {
        if (eStep == BusStep::None) {
            socket.readAll();
            return;
        }
        // The authentication is in lines (the first after a zero byte), up to "BEGIN"; messages follow.
        while (!socket.property("begun").toBool() && socket.canReadLine()) {
            const QByteArray line = socket.readLine();
            if (line.contains("AUTH ")) {
                socket.write(eStep == BusStep::Reject ? "REJECTED EXTERNAL\r\n"
                                                      : "OK 0123456789abcdef0123456789abcdef\r\n");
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
        } else if (eStep == BusStep::Hello && !socket.property("answered").toBool()) {
            socket.setProperty("answered", true);
            socket.write(HelloReply());
        }
    }

    int m_iConnections = 0;
};
