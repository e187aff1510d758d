// A session bus that is silent when the client starts (a busy desktop's, only slow, or a hung one) is left out
// of the client's run, as main() does it: the bus is asked once, on the client's own connection, and nothing of
// Qt's connects to it afterwards; the programs the client starts, the link opener (the desktop's shell) and the
// installer's opener (the update's hand-over), still get the user's address of the bus, which serves them once
// the bus answers. One run of the program is one start: the D-Bus library reads a bus's address once.

#include <QApplication>
#include <QDBusConnection>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "StandInBus.h"
#include "bus/SessionBusAhead.h"
#include "shell/QZInstallerLauncher.h"
#include "shell/QZShell.h"

namespace {

// The user's session bus: named before the application object exists, as in the client's start.
QTemporaryDir& BusDir() {
    static QTemporaryDir s_dir;
    return s_dir;
}
QByteArray UsersAddress() {
    return "unix:path=" + QFile::encodeName(BusDir().filePath(QStringLiteral("bus")));
}

}  // namespace

class TestSessionBusLeftOut : public QObject {
    Q_OBJECT

    CStandInBus m_bus{BusStep::None};
    QTemporaryDir m_openerDir;
    QByteArray m_oldPath = qgetenv("PATH");

    // The session bus's address each run of the opener found.
    QList<QByteArray> OpenersFound() const {
        QFile found(m_openerDir.filePath(QStringLiteral("found")));
        QList<QByteArray> listFound;
        if (found.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : found.readAll().split('\n')) {
                if (!line.isEmpty()) {
                    listFound << line;
                }
            }
        }
        return listFound;
    }

private slots:
    void initTestCase() {
        QVERIFY(BusDir().isValid());
        QVERIFY(m_bus.listen(BusDir().filePath(QStringLiteral("bus"))));
        QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), UsersAddress());
        // The desktop's opener, found on the path: notes the session bus it was given.
        QVERIFY(m_openerDir.isValid());
        QFile opener(m_openerDir.filePath(QStringLiteral("xdg-open")));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        QVERIFY(
            opener.write(
                "#!/bin/sh\nprintf '%s\\n' \"${DBUS_SESSION_BUS_ADDRESS-unset}\" >> \"$(dirname \"$0\")/found\"\n") >
            0);
        QVERIFY(opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        opener.close();
        qputenv("PATH", QFile::encodeName(m_openerDir.path()) + ':' + m_oldPath);
    }
    void cleanupTestCase() { qputenv("PATH", m_oldPath); }

    void silentBusIsLeftOutButNotForThePrograms() {
        globalConnectSessionBusAhead();
        // The client's own look: taken, never answered.
        QTRY_COMPARE_WITH_TIMEOUT(m_bus.Connections(), 1, 30000);
        globalSettleSessionBus();

        // Qt's session bus fails at once, without a connection of its own to the bus.
        QVERIFY(!QDBusConnection::sessionBus().isConnected());
        bool bNoneWaiting = false;
        while (!bNoneWaiting) {
            m_bus.waitForNewConnection(0, &bNoneWaiting);
        }
        QCOMPARE(m_bus.Connections(), 1);

        // The programs the client starts get the user's address.
        QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), UsersAddress());
        QVERIFY(QZGetShell()->OpenUrl(QUrl::fromLocalFile(m_openerDir.filePath(QStringLiteral("page.html")))));
        QTRY_COMPARE_WITH_TIMEOUT(OpenersFound().size(), 1, 30000);
        bool bHandedOver = false;
        QObject owner;
        QZGetInstallerLauncher()->Launch(m_openerDir.filePath(QStringLiteral("setup")), {}, &owner,
                                         [&bHandedOver](bool bTaken) { bHandedOver = bTaken; });
        QTRY_VERIFY_WITH_TIMEOUT(bHandedOver, 30000);
        QCOMPARE(OpenersFound(), (QList<QByteArray>{UsersAddress(), UsersAddress()}));
    }
};

int main(int argc, char* argv[]) {
    // Before the application object, as the desktop gives it to the client.
    if (!BusDir().isValid()) {
        return 1;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", UsersAddress());
    QApplication app(argc, argv);
    TestSessionBusLeftOut test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sessionbusleftout.moc"
