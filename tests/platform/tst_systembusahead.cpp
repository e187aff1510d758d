// A bus asked ahead, as the D-Bus library would join it: over a socket of its own as far as the bus's Hello, on a
// unix socket or over TCP, following the ways of authenticating the bus offers; one that takes the connection and
// never answers, refuses, answers the authentication and then hangs, closes the connection, or is not there, does
// not answer, and what it did is told (stand-ins that answer as far as a row says). The session bus asked is the
// one the library would join. The system bus that answers is listened to on the thread (a private dbus-daemon in
// its place).

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTemporaryDir>
#include <QtTest>

#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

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

    // Addresses as the bus variable gives them; {path} stands for a unix stand-in's socket, {port} for a TCP
    // stand-in's port. What the answer tells when the bus did not answer.
    void asks_data() {
        QTest::addColumn<QString>("addresses");
        QTest::addColumn<BusStep>("step");  // how far the stand-in answers
        QTest::addColumn<bool>("abstract");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<QString>("told");
        QTest::newRow("answers") << "unix:path={path}" << BusStep::Hello << false << true << QString();
        QTest::newRow("refuses the authentication") << "unix:path={path}" << BusStep::Reject << false << false
                                                    << "refused the authentication (REJECTED EXTERNAL)";
        QTest::newRow("refuses the authentication, then silent")
            << "unix:path={path}" << BusStep::RejectThenSilent << false << false
            << QString(
                   "refused the authentication (REJECTED EXTERNAL DBUS_COOKIE_SHA1 ANONYMOUS), then did not "
                   "answer the next authentication within %1 ms")
                   .arg(kAskMs);
        QTest::newRow("takes another way of authenticating")
            << "unix:path={path}" << BusStep::AnonymousHello << false << true << QString();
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
                                   << "could not be reached (its socket {path}-gone is missing)";
        QTest::newRow("abstract, answers") << "unix:abstract={path}" << BusStep::Hello << true << true << QString();
        QTest::newRow("with a guid") << "unix:path={path},guid=0123456789abcdef0123456789abcdef" << BusStep::Hello
                                     << false << true << QString();
        QTest::newRow("the first not there")
            << "unix:path={path}-gone;unix:path={path}" << BusStep::Hello << false << true << QString();
        QTest::newRow("the first of no kind the library knows")
            << "nothing:;unix:path={path}" << BusStep::None << false << false
            << QString("took the connection and did not answer its authentication within %1 ms").arg(kAskMs);
        QTest::newRow("tcp, answers") << "tcp:host=127.0.0.1,port={port}" << BusStep::Hello << false << true
                                      << QString();
        QTest::newRow("tcp without a host, on the local host")
            << "tcp:port={port},family=ipv4" << BusStep::Hello << false << true << QString();
        QTest::newRow("tcp, hangs after the authentication")
            << "tcp:host=127.0.0.1,port={port}" << BusStep::Authentication << false << false
            << QString("answered the authentication, then did not answer Hello within %1 ms").arg(kAskMs);
        QTest::newRow("tcp, takes another way of authenticating")
            << "tcp:host=127.0.0.1,port={port}" << BusStep::AnonymousHello << false << true << QString();
        QTest::newRow("tcp, nothing listens")
            << "tcp:host=127.0.0.1,port=1" << BusStep::None << false << false << "could not be reached (";
        QTest::newRow("reached through a helper") << "autolaunch:" << BusStep::None << false << true << QString();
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
        CStandInTcpBus tcpBus(step);
        QVERIFY(tcpBus.Listen());
        addresses.replace(QStringLiteral("{path}"), QString::fromLatin1(QUrl::toPercentEncoding(strPath, "/")));
        addresses.replace(QStringLiteral("{port}"), QString::number(tcpBus.serverPort()));
        told.replace(QStringLiteral("{path}"), strPath);
        // Asked on a thread of its own while this one serves the stand-ins.
        std::future<BusAnswer> answer =
            std::async(std::launch::async, [addresses] { return globalAskBus(addresses, kAskMs); });
        QTRY_VERIFY_WITH_TIMEOUT(Ready(answer), 3 * kAskMs);
        const BusAnswer got = answer.get();
        QCOMPARE(got.bAnswers, expected);
        QVERIFY2(told.isEmpty() ? got.strWhat.isEmpty() : got.strWhat.startsWith(told), qPrintable(got.strWhat));
    }

    // The session bus the D-Bus library would join: the variable's, else a systemd user session's bus in the
    // runtime folder when that is a socket, else one its helper finds or starts.
    void sessionBusAddress_data() {
        QTest::addColumn<QByteArray>("variable");  // "-": unset
        QTest::addColumn<QString>("atBus");        // what is at <runtime folder>/bus: "socket", "file" or nothing
        QTest::addColumn<bool>("runtimeFolder");   // XDG_RUNTIME_DIR set
        QTest::addColumn<QString>("expected");     // {runtime}: the runtime folder
        QTest::newRow("the variable") << QByteArray("unix:path=/elsewhere") << "socket" << true
                                      << "unix:path=/elsewhere";
        QTest::newRow("the user session's bus") << QByteArray("-") << "socket" << true << "unix:path={runtime}/bus";
        QTest::newRow("not a socket") << QByteArray("-") << "file" << true << "autolaunch:";
        QTest::newRow("nothing there") << QByteArray("-") << QString() << true << "autolaunch:";
        QTest::newRow("no runtime folder") << QByteArray("-") << "socket" << false << "autolaunch:";
    }
    void sessionBusAddress() {
        QFETCH(QByteArray, variable);
        QFETCH(QString, atBus);
        QFETCH(bool, runtimeFolder);
        QFETCH(QString, expected);
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        const QString strBus = runtime.filePath(QStringLiteral("bus"));
        CStandInBus bus(BusStep::Hello);
        if (atBus == QLatin1String("socket")) {
            QVERIFY(bus.listen(strBus));
        } else if (atBus == QLatin1String("file")) {
            QFile file(strBus);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // Each variable as the row has it, then back as it was.
        const auto setTo = [](const char* szName, const std::optional<QByteArray>& value) {
            if (value) {
                qputenv(szName, *value);
            } else {
                qunsetenv(szName);
            }
        };
        const auto current = [](const char* szName) {
            return qEnvironmentVariableIsSet(szName) ? std::optional<QByteArray>(qgetenv(szName)) : std::nullopt;
        };
        const std::optional<QByteArray> oldVariable = current("DBUS_SESSION_BUS_ADDRESS");
        const std::optional<QByteArray> oldRuntime = current("XDG_RUNTIME_DIR");
        setTo("DBUS_SESSION_BUS_ADDRESS", variable == "-" ? std::nullopt : std::optional<QByteArray>(variable));
        setTo("XDG_RUNTIME_DIR",
              runtimeFolder ? std::optional<QByteArray>(QFile::encodeName(runtime.path())) : std::nullopt);
        const QString strAddress = globalSessionBusAddress();
        setTo("DBUS_SESSION_BUS_ADDRESS", oldVariable);
        setTo("XDG_RUNTIME_DIR", oldRuntime);
        QCOMPARE(strAddress, expected.replace(QStringLiteral("{runtime}"), runtime.path()));
    }

    // A private dbus-daemon in the system bus's place: the listener joins it on its thread, and hears the signal
    // its sender broadcasts; the same signal from a stranger is not passed on.
    void listensOnAnAnsweringBus() {
        if (CPrivateBus::Program().isEmpty()) {
            QSKIP("dbus-daemon is not installed");
        }
        CPrivateBus daemon;
        QVERIFY(daemon.Start());
        const QString strAddress = daemon.Address();
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", strAddress.toUtf8());
        QDBusConnection sender = QDBusConnection::connectToBus(strAddress, QStringLiteral("sender"));
        QDBusConnection stranger = QDBusConnection::connectToBus(strAddress, QStringLiteral("stranger"));
        QVERIFY(sender.isConnected() && stranger.isConnected());
        QVERIFY(sender.registerService(QStringLiteral("org.example.Power")));

        auto pHeard = std::make_shared<std::pair<std::mutex, QList<bool>>>();
        globalListenOnSystemBusAhead({"org.example.Power", "/org/example/Power", "org.example.Power", "Sleeping"},
                                     [pHeard](bool bValue) {
                                         const std::lock_guard<std::mutex> guard(pHeard->first);
                                         pHeard->second << bValue;
                                     });
        const auto heard = [pHeard] {
            const std::lock_guard<std::mutex> guard(pHeard->first);
            return pHeard->second;
        };
        const auto broadcast = [](QDBusConnection& from, bool bValue) {
            QDBusMessage signal = QDBusMessage::createSignal(
                QStringLiteral("/org/example/Power"), QStringLiteral("org.example.Power"), QStringLiteral("Sleeping"));
            signal << bValue;
            QVERIFY(from.send(signal));
        };
        // Sent until the listener has joined and asked for it; then a broadcast of the other value, heard after
        // every one of the loop's (the bus passes on one sender's broadcasts in their order).
        QTRY_VERIFY_WITH_TIMEOUT((broadcast(sender, true), !heard().isEmpty()), 10000);
        broadcast(sender, false);
        QTRY_VERIFY_WITH_TIMEOUT(heard().contains(false), 10000);
        const int iHeard = heard().size();
        // Each call's answer comes after the bus has passed on what its caller sent before: the stranger's
        // broadcast goes to the listener before the sender's next, the final one, heard by its value.
        broadcast(stranger, true);
        QVERIFY(stranger.interface()->isServiceRegistered(QStringLiteral("org.example.Power")).value());
        broadcast(sender, false);
        QTRY_COMPARE_WITH_TIMEOUT(heard().count(false), 2, 10000);
        QCOMPARE(heard().mid(iHeard), QList<bool>{false});
        QDBusConnection::disconnectFromBus(QStringLiteral("sender"));
        QDBusConnection::disconnectFromBus(QStringLiteral("stranger"));
        daemon.End();
    }
};

QTEST_GUILESS_MAIN(TestSystemBusAhead)
#include "tst_systembusahead.moc"
