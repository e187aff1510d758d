// The system bus joined ahead: asked first over a socket of its own as far as the bus's Hello, a bus that
// answers is handed to Qt and joined on the thread (a private dbus-daemon in the system bus's place); one that
// takes the connection and never answers, answers the authentication and then hangs, closes the connection, or
// is not there, is not, and what it did is told (stand-in sockets that answer as far as a row says).

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <future>
#include <memory>

#include "StandInBus.h"
#include "bus/SystemBusAhead.h"

namespace {

// How long a row's bus may take to answer: long enough for a stand-in served on a busy machine.
constexpr int kAskMs = 10000;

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

    // Addresses as the bus variable gives them; {path} stands for a stand-in's socket. What the answer tells
    // when the bus did not answer.
    void asks_data() {
        QTest::addColumn<QString>("addresses");
        QTest::addColumn<BusStep>("step");  // how far the stand-in answers
        QTest::addColumn<bool>("abstract");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<QString>("told");
        QTest::newRow("answers") << "unix:path={path}" << BusStep::Hello << false << true << QString();
        QTest::newRow("refuses the authentication")
            << "unix:path={path}" << BusStep::Reject << false << true << QString();
        QTest::newRow("silent")
            << "unix:path={path}" << BusStep::None << false << false
            << QString("took the connection and did not answer its authentication within %1 ms").arg(kAskMs);
        QTest::newRow("hangs after the authentication")
            << "unix:path={path}" << BusStep::Authentication << false << false
            << QString("answered the authentication, then did not answer Hello within %1 ms").arg(kAskMs);
        QTest::newRow("closes at once") << "unix:path={path}" << BusStep::Close << false << false
                                        << "closed the connection without answering";
        QTest::newRow("closes at Hello")
            << "unix:path={path}" << BusStep::CloseAtHello << false << false
            << "answered the authentication, then closed the connection without answering Hello";
        QTest::newRow("not there") << "unix:path={path}-gone" << BusStep::Hello << false << false
                                   << "could not be reached (";
        QTest::newRow("abstract, answers") << "unix:abstract={path}" << BusStep::Hello << true << true << QString();
        QTest::newRow("with a guid") << "unix:path={path},guid=0123456789abcdef0123456789abcdef" << BusStep::Hello
                                     << false << true << QString();
        QTest::newRow("the first not there")
            << "unix:path={path}-gone;unix:path={path}" << BusStep::Hello << false << true << QString();
        QTest::newRow("not on a unix socket")
            << "tcp:host=127.0.0.1,port=1" << BusStep::None << false << true << QString();
    }
    void asks() {
        QFETCH(QString, addresses);
        QFETCH(BusStep, step);
        QFETCH(bool, abstract);
        QFETCH(bool, expected);
        QFETCH(QString, told);
        // A space in the path, written escaped as a bus address writes it.
        const QString strPath = m_dir.filePath(QStringLiteral("system bus"));
        CStandInBus bus(step, abstract);
        QVERIFY(bus.listen(strPath));
        addresses.replace(QStringLiteral("{path}"), QString::fromLatin1(QUrl::toPercentEncoding(strPath, "/")));
        // Asked on a thread of its own while this one serves the stand-in.
        std::future<BusAnswer> answer =
            std::async(std::launch::async, [addresses] { return globalAskBus(addresses, kAskMs); });
        QTRY_VERIFY_WITH_TIMEOUT(Ready(answer), 3 * kAskMs);
        const BusAnswer got = answer.get();
        QCOMPARE(got.bAnswers, expected);
        QVERIFY2(told.isEmpty() ? got.strWhat.isEmpty() : got.strWhat.startsWith(told), qPrintable(got.strWhat));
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
