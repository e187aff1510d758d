#pragma once
// A plain-HTTP listener on loopback, on a thread of its own, that counts the connections made to it and
// keeps what they sent. It stands where a client must not go (an address in clear text): a test points a
// redirect or a reply's address at it and checks that nothing arrived, or serves real content at it to
// show that nothing read in clear is used. It answers each request with 200 and the reply set (empty by
// default) and closes the connection.
//
//   CPlainHttpServer plain;
//   QVERIFY(plain.Start());
//   ... plain.Url("/x.m3u8") ...
//   QCOMPARE(plain.Connections(), 0);

#include <QByteArray>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <atomic>

class CPlainHttpServer {
public:
    CPlainHttpServer() = default;
    CPlainHttpServer(const CPlainHttpServer&) = delete;
    CPlainHttpServer& operator=(const CPlainHttpServer&) = delete;
    ~CPlainHttpServer() {
        m_thread.quit();
        m_thread.wait();
        // The wait orders the thread's last writes before this object's memory is reused, but inside Qt,
        // where ThreadSanitizer does not see it: the flag the thread sets as it finishes says so in the open.
        while (m_bStarted && !m_bFinished.load(std::memory_order_acquire)) {
        }
    }

    // The server lives on m_thread (deleted when it ends) and only that thread touches it. What crosses
    // between the threads is atomic or under m_mutex: the blocking hand-over orders it too, but through
    // Qt's own primitives, which ThreadSanitizer does not see.
    bool Start() {
        QTcpServer* pServer = new QTcpServer;
        pServer->moveToThread(&m_thread);
        QObject::connect(&m_thread, &QThread::finished, pServer, &QObject::deleteLater);
        QObject::connect(&m_thread, &QThread::finished, pServer,
                         [this] { m_bFinished.store(true, std::memory_order_release); }, Qt::DirectConnection);
        m_bStarted = true;
        m_thread.start();
        std::atomic<bool> bListening{false};
        QMetaObject::invokeMethod(
            pServer,
            [this, pServer, &bListening] {
                QObject::connect(pServer, &QTcpServer::newConnection, pServer, [this, pServer] { Accept(pServer); });
                bListening = pServer->listen(QHostAddress::LocalHost);
                m_iPort = pServer->serverPort();
            },
            Qt::BlockingQueuedConnection);
        return bListening;
    }

    // What every request gets from now on.
    void SetReply(const QByteArray& body, const QByteArray& contentType) {
        QMutexLocker lock(&m_mutex);
        m_reply = "HTTP/1.1 200 OK\r\nContent-Type: " + contentType + "\r\nContent-Length: " +
                  QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }

    // "http://127.0.0.1:<port><path>"
    QString Url(const QString& strPath) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_iPort.load()).arg(strPath);
    }
    int Connections() const {
        QMutexLocker lock(&m_mutex);
        return m_iConnections;
    }
    QByteArray Received() const {
        QMutexLocker lock(&m_mutex);
        return m_received;
    }

private:
    void Accept(QTcpServer* pServer) {
        while (QTcpSocket* pSocket = pServer->nextPendingConnection()) {
            {
                QMutexLocker lock(&m_mutex);
                ++m_iConnections;
            }
            QObject::connect(pSocket, &QTcpSocket::readyRead, pSocket, [this, pSocket] {
                const QByteArray data = pSocket->readAll();
                QByteArray reply;
                {
                    QMutexLocker lock(&m_mutex);
                    m_received += data;
                    reply = m_reply;
                }
                if (data.contains("\r\n\r\n")) {
                    pSocket->write(reply);
                    pSocket->disconnectFromHost();
                }
            });
            QObject::connect(pSocket, &QTcpSocket::disconnected, pSocket, &QObject::deleteLater);
        }
    }

    QThread m_thread;
    std::atomic<quint16> m_iPort{0};  // set on the server's thread
    bool m_bStarted = false;
    std::atomic<bool> m_bFinished{false};  // set on the server's thread as it ends
    mutable QMutex m_mutex;
    int m_iConnections = 0;
    QByteArray m_received;
    QByteArray m_reply = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
};
