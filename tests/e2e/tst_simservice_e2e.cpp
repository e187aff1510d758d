// The simulated service as the tests meet it on a busy machine: connections that arrive while the service
// does not get to run (here: stopped) all wait to be accepted, none has its first packets dropped and retried
// seconds later; and a test's wait for a request ends within its time when the service does not answer.

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTest>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <vector>

#include "SimService.h"

namespace {

// Holds the service's process stopped (SIGSTOP) while it lives: the service then accepts nothing, as when the
// machine is too busy to run its accepting thread.
class CStoppedService {
public:
    explicit CStoppedService(qint64 iPid) : m_iPid(pid_t(iPid)) { m_bStopped = ::kill(m_iPid, SIGSTOP) == 0; }
    ~CStoppedService() { Continue(); }
    CStoppedService(const CStoppedService&) = delete;
    CStoppedService& operator=(const CStoppedService&) = delete;

    bool IsStopped() const { return m_bStopped; }
    void Continue() {
        if (m_bStopped) {
            ::kill(m_iPid, SIGCONT);
            m_bStopped = false;
        }
    }

private:
    pid_t m_iPid;
    bool m_bStopped = false;
};

// A loopback connection opened without waiting for it to be established; -1 when no socket could be made.
int OpenConnection(int iPort) {
    const int iFd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (iFd < 0) {
        return -1;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(iPort));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(iFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 && errno != EINPROGRESS) {
        ::close(iFd);
        return -1;
    }
    return iFd;
}

}  // namespace

class TestSimServiceE2E : public QObject {
    Q_OBJECT

    CSimService m_sim;

private slots:
    void initTestCase() { QVERIFY(m_sim.Start()); }

    // A client opens its connections at once (the client program opens several, and a test's calls one each)
    // while the service does not run: once it runs again, each connection completes its handshake without any
    // of its packets sent a second time (a dropped first packet is sent again only 1, 3, 7, ... s later).
    void burstWhileNotAcceptingLosesNoPacket() {
        const int iConnections = 24;
        std::vector<int> listFds;
        {
            CStoppedService stopped(m_sim.ProcessId());
            QVERIFY(stopped.IsStopped());
            for (int i = 0; i < iConnections; ++i) {
                const int iFd = OpenConnection(m_sim.Port());
                QVERIFY(iFd >= 0);
                listFds.push_back(iFd);
            }
        }
        const QDeadlineTimer deadline(60000);
        std::vector<int> listRetransmissions;
        for (int iFd : listFds) {
            pollfd descriptor{iFd, POLLOUT, 0};
            QVERIFY2(::poll(&descriptor, 1, int(deadline.remainingTime())) == 1, "a connection was not established");
            int iError = 0;
            socklen_t iLength = sizeof iError;
            QCOMPARE(::getsockopt(iFd, SOL_SOCKET, SO_ERROR, &iError, &iLength), 0);
            QCOMPARE(iError, 0);
            QSslSocket socket;
            QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
            configuration.setCaCertificates(QSslCertificate::fromPath(CSimService::CaPath()));
            socket.setSslConfiguration(configuration);
            socket.setPeerVerifyName(QStringLiteral("127.0.0.1"));
            QVERIFY(socket.setSocketDescriptor(iFd));
            socket.startClientEncryption();
            QVERIFY2(socket.waitForEncrypted(int(deadline.remainingTime())), qPrintable(socket.errorString()));
            tcp_info info{};
            socklen_t iInfoLength = sizeof info;
            QCOMPARE(::getsockopt(iFd, IPPROTO_TCP, TCP_INFO, &info, &iInfoLength), 0);
            listRetransmissions.push_back(int(info.tcpi_total_retrans));
        }
        QCOMPARE(listRetransmissions, std::vector<int>(size_t(iConnections), 0));
    }

    // A test's wait for a request, around calls to a service that takes each connection and then answers
    // nothing, ends after its time and at most one call's time more.
    void waitForRequestEndsWhenServiceAnswersNothing() {
        int iStatus = 0;
        m_sim.Call("GET", "/_control/ping", QByteArray(), &iStatus);
        QCOMPARE(iStatus, 200);
        CStoppedService stopped(m_sim.ProcessId());
        QVERIFY(stopped.IsStopped());
        QElapsedTimer waited;
        waited.start();
        QVERIFY(!m_sim.WaitForRequest(QStringLiteral("/us/v4/devices/list"), 1000));
        const qint64 iWaitedMs = waited.elapsed();
        // The bound of a hang, not of speed: QTRY_VERIFY_WITH_TIMEOUT(..., 1000) makes 60 calls here (30 min).
        QVERIFY2(iWaitedMs < 1000 + 2 * CSimService::kCallTimeoutMs, qPrintable(QString::number(iWaitedMs)));
        stopped.Continue();
        m_sim.Call("GET", "/_control/ping", QByteArray(), &iStatus);
        QCOMPARE(iStatus, 200);
    }
};

QTEST_GUILESS_MAIN(TestSimServiceE2E)
#include "tst_simservice_e2e.moc"
