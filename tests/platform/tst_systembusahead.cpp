// The system bus joined ahead: asked first over a socket of its own, a bus that answers is handed to Qt and
// joined on the thread (a private dbus-daemon in the system bus's place); one that takes the connection and
// never answers, or is not there, is not (stand-in sockets that answer, or say nothing).

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <future>
#include <memory>

#include "bus/SystemBusAhead.h"

namespace {

// A socket that takes every connection and answers the first line of each (bAnswers) or says nothing.
class CStandInBus : public QLocalServer {
public:
    CStandInBus(bool bAnswers, bool bAbstract) : m_bAnswers(bAnswers) {
        if (bAbstract) {
            setSocketOptions(QLocalServer::AbstractNamespaceOption);
        }
        connect(this, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* pSocket = nextPendingConnection()) {
                connect(pSocket, &QLocalSocket::readyRead, pSocket, [this, pSocket] {
                    if (m_bAnswers && pSocket->canReadLine()) {
                        pSocket->write("OK 0123456789abcdef0123456789abcdef\r\n");
                    }
                });
            }
        });
    }

private:
    bool m_bAnswers;
};

}  // namespace

class TestSystemBusAhead : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    template <typename T>
    static bool Ready(const std::future<T>& future) {
        return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Addresses as the bus variable gives them; {path} stands for a stand-in's socket.
    void answers_data() {
        QTest::addColumn<QString>("addresses");
        QTest::addColumn<bool>("answering");  // what the stand-in does
        QTest::addColumn<bool>("abstract");
        QTest::addColumn<bool>("expected");
        QTest::newRow("answers") << "unix:path={path}" << true << false << true;
        QTest::newRow("silent") << "unix:path={path}" << false << false << false;
        QTest::newRow("not there") << "unix:path={path}-gone" << true << false << false;
        QTest::newRow("abstract, answers") << "unix:abstract={path}" << true << true << true;
        QTest::newRow("with a guid") << "unix:path={path},guid=0123456789abcdef0123456789abcdef" << true << false
                                     << true;
        QTest::newRow("the first not there") << "unix:path={path}-gone;unix:path={path}" << true << false << true;
        QTest::newRow("not on a unix socket") << "tcp:host=127.0.0.1,port=1" << false << false << true;
    }
    void answers() {
        QFETCH(QString, addresses);
        QFETCH(bool, answering);
        QFETCH(bool, abstract);
        QFETCH(bool, expected);
        // A space in the path, written escaped as a bus address writes it.
        const QString strPath = m_dir.filePath(QStringLiteral("system bus"));
        CStandInBus bus(answering, abstract);
        QVERIFY(bus.listen(strPath));
        addresses.replace(QStringLiteral("{path}"), QString::fromLatin1(QUrl::toPercentEncoding(strPath, "/")));
        // Asked on a thread of its own while this one serves the stand-in.
        std::future<bool> answer = std::async(std::launch::async, [addresses] { return globalBusAnswers(addresses, 2000); });
        QTRY_VERIFY_WITH_TIMEOUT(Ready(answer), 30000);
        QCOMPARE(answer.get(), expected);
    }

    // A private dbus-daemon in the system bus's place: joined on the thread, the connection handed over is on it.
    void joinsAnAnsweringBus() {
        const QString strDaemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (strDaemon.isEmpty()) {
            QSKIP("dbus-daemon is not installed");
        }
        QProcess daemon;
        daemon.start(strDaemon,
                     {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        QVERIFY(daemon.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(daemon.canReadLine(), 10000);
        const QString strAddress = QString::fromUtf8(daemon.readLine().trimmed());
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", strAddress.toUtf8());
        auto pJoined = std::make_shared<std::promise<QString>>();
        std::future<QString> name = pJoined->get_future();
        globalJoinSystemBusAhead([pJoined](QDBusConnection& bus) { pJoined->set_value(bus.baseService()); });
        QTRY_VERIFY_WITH_TIMEOUT(Ready(name), 10000);
        QDBusConnection observer = QDBusConnection::connectToBus(strAddress, QStringLiteral("observer"));
        QVERIFY(observer.isConnected());
        QVERIFY(observer.interface()->registeredServiceNames().value().contains(name.get()));
        QDBusConnection::disconnectFromBus(QStringLiteral("observer"));
        daemon.kill();
        daemon.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(TestSystemBusAhead)
#include "tst_systembusahead.moc"
