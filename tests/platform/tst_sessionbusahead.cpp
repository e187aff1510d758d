// The session bus connected ahead: after the call, the program's session bus connection comes onto the bus
// while nothing on the calling thread asks for it, and whoever asks later (Qt's accessibility, the shell)
// gets that same connection. The test runs a private bus of its own and watches it from a second,
// separate connection.

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include "bus/SessionBusAhead.h"

class TestSessionBusAhead : public QObject {
    Q_OBJECT

    QProcess m_daemon;
    QString m_strAddress;

private slots:
    void initTestCase() {
        const QString strDaemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (strDaemon.isEmpty()) {
            QSKIP("dbus-daemon is not installed");
        }
        m_daemon.start(strDaemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                   QStringLiteral("--print-address=1")});
        QVERIFY(m_daemon.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(m_daemon.canReadLine(), 10000);
        m_strAddress = QString::fromUtf8(m_daemon.readLine().trimmed());
        QVERIFY(!m_strAddress.isEmpty());
        // Read by the D-Bus library when the session bus is first connected, which nothing has done yet.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_strAddress.toUtf8());
    }
    void cleanupTestCase() {
        m_daemon.kill();
        m_daemon.waitForFinished();
    }

    void connectsAheadAndIsTheSessionBus() {
        QDBusConnection observer = QDBusConnection::connectToBus(m_strAddress, QStringLiteral("observer"));
        QVERIFY(observer.isConnected());
        auto otherNames = [&] {
            QStringList names = observer.interface()->registeredServiceNames().value();
            names.removeAll(QStringLiteral("org.freedesktop.DBus"));
            names.removeAll(observer.baseService());
            return names;
        };
        QVERIFY(otherNames().isEmpty());

        globalConnectSessionBusAhead();
        QTRY_COMPARE_WITH_TIMEOUT(otherNames().size(), 1, 10000);
        QCOMPARE(QDBusConnection::sessionBus().baseService(), otherNames().first());
    }
};

QTEST_GUILESS_MAIN(TestSessionBusAhead)
#include "tst_sessionbusahead.moc"
