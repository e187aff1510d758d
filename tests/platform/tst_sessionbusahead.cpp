// The session bus connected ahead: after the call, the program's session bus connection comes onto the bus
// while nothing on the calling thread asks for it, and whoever asks later (Qt's accessibility, the shell)
// gets that same connection. The test runs a private bus of its own and watches it from a second,
// separate connection. Before connecting, the program asks the bus on a connection of its own, which leaves
// the bus once answered: the session bus connection is the one that comes after it and stays.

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
    // Connections (unique names) that have left the bus.
    QStringList m_listLeft;

public slots:
    void NameOwnerChanged(const QString& strName, const QString& strOldOwner, const QString& strNewOwner) {
        if (strName.startsWith(u':') && !strOldOwner.isEmpty() && strNewOwner.isEmpty()) {
            m_listLeft << strName;
        }
    }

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
        QVERIFY(observer.connect(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                 QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameOwnerChanged"), this,
                                 SLOT(NameOwnerChanged(QString, QString, QString))));
        auto otherNames = [&] {
            QStringList names = observer.interface()->registeredServiceNames().value();
            names.removeAll(QStringLiteral("org.freedesktop.DBus"));
            names.removeAll(observer.baseService());
            return names;
        };
        QVERIFY(otherNames().isEmpty());

        globalConnectSessionBusAhead();
        QTRY_VERIFY_WITH_TIMEOUT(m_listLeft.size() == 1 && otherNames().size() == 1, 10000);
        QVERIFY(!m_listLeft.contains(otherNames().first()));
        QCOMPARE(QDBusConnection::sessionBus().baseService(), otherNames().first());
    }
};

QTEST_GUILESS_MAIN(TestSessionBusAhead)
#include "tst_sessionbusahead.moc"
