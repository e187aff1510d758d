// The session bus connected ahead: after the call, the program's session bus connection comes onto the bus
// while nothing on the calling thread asks for it, and whoever asks later (Qt's accessibility, the shell)
// gets that same connection. The test runs a private bus of its own and watches it from a second,
// separate connection. Before connecting, the program asks the bus on a connection of its own, which leaves
// the bus once answered: the session bus connection is the one that comes after it and stays. Where no variable
// names the accessibility bus, org.a11y.Bus on the session bus is asked, on a connection of its own too, as Qt's
// accessibility would ask it: what it says and the bus it names, answering (however slowly, each call within its
// bound) or not (stand-ins that answer as far as a row says), without starting it where it does not run.

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTemporaryDir>
#include <QtTest>

#include <future>

#include "StandInBus.h"
#include "bus/SessionBusAhead.h"

namespace {

// How long a row's org.a11y.Bus and the bus it names may take to answer each call.
constexpr int kAskMs = 5000;

}  // namespace

class TestSessionBusAhead : public QObject {
    Q_OBJECT

    CPrivateBus m_bus;
    QString m_strAddress;
    QTemporaryDir m_dir;
    // Connections (unique names) that have come onto the bus, and those that have left it, in their order.
    QStringList m_listJoined;
    QStringList m_listLeft;

    // Written when the bus started org.a11y.Bus.
    QString StartedNote() const { return m_dir.filePath(QStringLiteral("org.a11y.Bus started")); }

public slots:
    void NameOwnerChanged(const QString& strName, const QString& strOldOwner, const QString& strNewOwner) {
        if (strName.startsWith(u':') && strOldOwner.isEmpty() && !strNewOwner.isEmpty()) {
            m_listJoined << strName;
        }
        if (strName.startsWith(u':') && !strOldOwner.isEmpty() && strNewOwner.isEmpty()) {
            m_listLeft << strName;
        }
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        if (CPrivateBus::Program().isEmpty()) {
            QSKIP("dbus-daemon is not installed");
        }
        // The bus starts this suite's own org.a11y.Bus where something asks for it while none runs, and that
        // notes it was started.
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("services")));
        QFile service(m_dir.filePath(QStringLiteral("services/org.a11y.Bus.service")));
        QVERIFY(service.open(QIODevice::WriteOnly));
        QVERIFY(service.write(QStringLiteral("[D-BUS Service]\nName=org.a11y.Bus\nExec=%1 '%2'\n")
                                  .arg(QStandardPaths::findExecutable(QStringLiteral("touch")), StartedNote())
                                  .toUtf8()) > 0);
        service.close();
        QVERIFY(m_bus.Start(m_dir.filePath(QStringLiteral("services"))));
        m_strAddress = m_bus.Address();
        // The X server a run's suites share may name another suite's accessibility bus on its root window
        // for a while; this suite's looks find theirs through the variable or this bus alone.
        qunsetenv("DISPLAY");
        // What org.a11y.Bus says decides, whatever the environment the suite was started in says: with the
        // variable, the look does not ask it whether accessibility is on.
        qunsetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
        // Read by the D-Bus library when the session bus is first connected, which nothing has done yet.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_strAddress.toUtf8());
    }
    void cleanupTestCase() {
        m_bus.End();
    }

    // Whatever the environment names as the accessibility bus: where it names none, the accessibility look's
    // connection comes onto this bus too, and is told apart by its call to org.a11y.Bus (here saying
    // accessibility is off). Both looks have been answered once the bus is settled.
    void connectsAheadAndIsTheSessionBus() {
        CStandInA11yService a11y(A11yStep::Off);
        QVERIFY(a11y.Start(m_strAddress, QString()));
        QDBusConnection observer = QDBusConnection::connectToBus(m_strAddress, QStringLiteral("observer"));
        QVERIFY(observer.isConnected());
        QVERIFY(observer.connect(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                 QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameOwnerChanged"), this,
                                 SLOT(NameOwnerChanged(QString, QString, QString))));
        const QStringList listBefore = observer.interface()->registeredServiceNames().value();
        const auto otherNames = [&] {
            QStringList names = observer.interface()->registeredServiceNames().value();
            for (const QString& strBefore : listBefore) {
                names.removeAll(strBefore);
            }
            return names;
        };
        QVERIFY(otherNames().isEmpty());

        globalConnectSessionBusAhead();
        globalSettleSessionBus();
        // The session bus's look comes first (the accessibility look waits for its answer) and leaves, as the
        // accessibility look does; the connection that stays is neither.
        const auto staying = [&] {
            QStringList names = m_listJoined;
            for (const QString& strLeft : m_listLeft) {
                names.removeAll(strLeft);
            }
            return names;
        };
        QTRY_VERIFY_WITH_TIMEOUT(staying().size() == 1 && staying().first() != m_listJoined.first() &&
                                     !a11y.Callers().contains(staying().first()) && otherNames() == staying(),
                                 10000);
        QVERIFY(m_listLeft.contains(m_listJoined.first()));
        QCOMPARE(a11y.Callers().size(), qEnvironmentVariableIsEmpty("AT_SPI_BUS_ADDRESS") ? 1 : 0);
        QCOMPARE(QDBusConnection::sessionBus().baseService(), staying().first());
    }

    // org.a11y.Bus on the session bus as a row has it ("owned": whether anything owns the name), naming a
    // stand-in bus that answers as far as its step; bAnswers and what the answer tells, and the address asked.
    // However it answers, the look never starts org.a11y.Bus.
    void asksOrgA11yBus_data() {
        QTest::addColumn<bool>("owned");
        QTest::addColumn<A11yStep>("a11yStep");
        QTest::addColumn<int>("answerMs");   // how long org.a11y.Bus takes to answer each call
        QTest::addColumn<QString>("named");  // what GetAddress answers; {bus}: the stand-in bus's address
        QTest::addColumn<BusStep>("busStep");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<QString>("told");     // the start of what the answer tells
        QTest::addColumn<int>("connections");  // taken by the stand-in bus
        const QString strBus = QStringLiteral("{bus}");
        QTest::newRow("no org.a11y.Bus") << false << A11yStep::Off << 0 << strBus << BusStep::Hello << true << QString()
                                         << 0;
        QTest::newRow("stopped")
            << true << A11yStep::Stopped << 0 << strBus << BusStep::Hello << false
            << QString("could not be found: org.a11y.Bus did not say whether accessibility is on within %1 ms")
                   .arg(kAskMs)
            << 0;
        QTest::newRow("accessibility off")
            << true << A11yStep::Off << 0 << strBus << BusStep::Hello << true << QString() << 0;
        QTest::newRow("screen reader on, a working bus")
            << true << A11yStep::ScreenReader << 0 << strBus << BusStep::Hello << true << QString() << 1;
        QTest::newRow("accessibility on, a working bus")
            << true << A11yStep::Enabled << 0 << strBus << BusStep::Hello << true << QString() << 1;
        QTest::newRow("a hung bus") << true << A11yStep::ScreenReader << 0 << strBus << BusStep::Authentication << false
                                    << "answered the authentication, then did not answer Hello within " << 1;
        QTest::newRow("a silent bus") << true << A11yStep::ScreenReader << 0 << strBus << BusStep::None << false
                                      << "took the connection and did not answer its authentication within " << 1;
        QTest::newRow("no bus named") << true << A11yStep::ScreenReader << 0 << QString() << BusStep::Hello << true
                                      << QString() << 0;
        QTest::newRow("silent about the address")
            << true << A11yStep::AddressSilent << 0 << strBus << BusStep::Hello << false
            << QString("could not be found: org.a11y.Bus did not give its address within %1 ms").arg(kAskMs) << 0;
        // A busy machine's launcher: each answer well within a call's bound, the whole look past it.
        QTest::newRow("answers every call after 3.5 s")
            << true << A11yStep::ScreenReader << 3500 << strBus << BusStep::Hello << true << QString() << 1;
        // Asked for the address once it has gone, it is not started again.
        QTest::newRow("ends as it says the screen reader is on")
            << true << A11yStep::LeavesAtStatus << 0 << strBus << BusStep::Hello << true << QString() << 0;
    }
    void asksOrgA11yBus() {
        QFETCH(bool, owned);
        QFETCH(A11yStep, a11yStep);
        QFETCH(int, answerMs);
        QFETCH(QString, named);
        QFETCH(BusStep, busStep);
        QFETCH(bool, expected);
        QFETCH(QString, told);
        QFETCH(int, connections);
        CStandInBus bus(busStep);
        QVERIFY(bus.listen(m_dir.filePath(QStringLiteral("a11y bus"))));
        const QString strBus =
            QStringLiteral("unix:path=") + QString::fromLatin1(QUrl::toPercentEncoding(bus.fullServerName(), "/"));
        named.replace(QStringLiteral("{bus}"), strBus);
        CStandInA11yService a11y(a11yStep, answerMs);
        if (owned) {
            QVERIFY(a11y.Start(m_strAddress, named));
        } else {
            // The last row's owner gone.
            QDBusConnection rows = QDBusConnection::connectToBus(m_strAddress, QStringLiteral("rows"));
            QTRY_VERIFY_WITH_TIMEOUT(!rows.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus")).value(),
                                     10000);
        }
        // Asked on a thread of its own while this one serves the stand-in bus.
        std::future<AskedBus> answer =
            std::async(std::launch::async, [this] { return globalAskAccessibilityBusOf(m_strAddress, kAskMs); });
        QTRY_VERIFY_WITH_TIMEOUT(answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready,
                                 (kA11yLookWaits + 1) * kAskMs);
        const AskedBus got = answer.get();
        QVERIFY2(!QFile::exists(StartedNote()), "the look started org.a11y.Bus");
        QVERIFY2(got.answer.bAnswers == expected, qPrintable(got.answer.strWhat));
        QVERIFY2(told.isEmpty() ? got.answer.strWhat.isEmpty() : got.answer.strWhat.startsWith(told),
                 qPrintable(got.answer.strWhat));
        if (connections > 0) {
            QCOMPARE(got.strAddress, strBus);
        }
        bool bNoneWaiting = false;
        while (!bNoneWaiting) {
            bus.waitForNewConnection(0, &bNoneWaiting);
        }
        QCOMPARE(bus.Connections(), connections);
    }
};

QTEST_GUILESS_MAIN(TestSessionBusAhead)
#include "tst_sessionbusahead.moc"
