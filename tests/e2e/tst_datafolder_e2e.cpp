// The real client program over a data folder whose files and folders were replaced while it was away: a link
// (to something elsewhere, or to nothing), a FIFO, a second hard link of a file elsewhere, or a folder in a
// file's place; a link or a file in a folder's place, the data folder's own place included. The program
// starts, signs in and still answers (it quits in order on the session's end); what was in the place is kept
// beside it as "<name>.damaged-<time>" and the place holds a file or folder of the client's own; nothing
// outside the data folder changes. A data folder that the user moved elsewhere and left a link to is kept.

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QUrlQuery>

#include <unistd.h>

#include <csignal>

#include "ClientWindow.h"
#include "E2EClient.h"
#include "GlobalSetting.h"
#include "PlantedEntry.h"
#include "SimService.h"
#include "cache/LoginAccountFile.h"

namespace {

// The demo account's user id in the default fixture.
const char* const kUserId = "1000001";
const char* const kUserFolder = "users/1000001/";

// A SQLite database of someone else's, with a table of its own: a store the client could take for its own.
bool WriteDatabase(const QString& strPath) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outside"));
        db.setDatabaseName(strPath);
        if (!db.open() || !QSqlQuery(db).exec(QStringLiteral("CREATE TABLE outside (kept TEXT)")) ||
            !QSqlQuery(db).exec(QStringLiteral("INSERT INTO outside VALUES ('kept')"))) {
            return false;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("outside"));
    return true;
}

}  // namespace

class TestDataFolderE2E : public QObject {
    Q_OBJECT

    CSimService m_sim;
    QProcess m_client;

    static QString DataFolder() { return qEnvironmentVariable("XDG_DATA_HOME") + "/NimboLumadeskIntl/"; }
    static QString Outside() { return qEnvironmentVariable("XDG_DATA_HOME") + "/outside/"; }

    void EndClient() {
        if (m_client.state() != QProcess::NotRunning) {
            m_client.kill();
            m_client.waitForFinished(10000);
        }
    }

    // Starts the client and signs in as a user does: the account typed unless the page shows it remembered,
    // then the password. Waits until the device list and the alerts are asked for.
    void StartAndSignIn(bool bTypeAccount) {
        m_client.start(CLIENT_PATH, {});
        QVERIFY(m_client.waitForStarted());
        const QString window = globalTestWaitVisibleClientWindow(m_client, 60000);
        QVERIFY2(!window.isEmpty(), "no window");
        globalTestXdotool({"windowactivate", "--sync", window});
        if (bTypeAccount) {
            globalTestXdotool({"type", "--window", window, "--delay", "20", kSimEmail});
            globalTestXdotool({"key", "--window", window, "Return"});
        }
        globalTestXdotool({"type", "--window", window, "--delay", "20", kSimPassword});
        globalTestXdotool({"key", "--window", window, "Return"});
        QTRY_VERIFY_WITH_TIMEOUT(!m_sim.Requests("/us/v4/devices/list").isEmpty(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_sim.Requests("/us/v2/alert/list").isEmpty(), 60000);
    }

    // The session's end quits the client in order.
    void EndInOrder() {
        QCOMPARE(::kill(pid_t(m_client.processId()), SIGTERM), 0);
        QVERIFY2(m_client.waitForFinished(30000), "the client did not end on SIGTERM");
        QCOMPARE(m_client.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_client.exitCode(), 0);
    }

    // The times of the own alerts that the store of the data folder holds, newest first.
    static QList<qint64> StoredAlertTimes() {
        QList<qint64> listTimes;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("stored"));
            db.setDatabaseName(DataFolder() + kUserFolder + "alertmsg/alertmsg.db");
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            QSqlQuery query(db);
            if (db.open() && query.exec(QStringLiteral("select time from alarm_orbo order by time desc"))) {
                while (query.next()) {
                    listTimes << query.value(0).toLongLong();
                }
            }
            query.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("stored"));
        return listTimes;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_sim.Start());
        // No advert over the main window after the sign-in: the others still pass through the advert file.
        QVERIFY(m_sim.DropSignInAdvert());
        QVERIFY(!m_sim.WriteClientConfig(30000).isEmpty());
        m_client.setProcessChannelMode(QProcess::ForwardedChannels);
    }

    void init() {
        // The data folder, or the link a row left in its place, and what rows set aside beside it.
        const QFileInfo place(QDir::cleanPath(DataFolder()));
        for (const QString& strAside : testSetAsideBeside(DataFolder())) {
            const QFileInfo aside(place.absoluteDir().filePath(strAside));
            QVERIFY(aside.isDir() && !aside.isSymLink() ? QDir(aside.filePath()).removeRecursively()
                                                        : QFile::remove(aside.filePath()));
        }
        QVERIFY(place.isSymLink() ? QFile::remove(place.filePath()) : QDir(DataFolder()).removeRecursively());
        QVERIFY(QDir(Outside()).removeRecursively());
        QVERIFY(QDir().mkpath(Outside()));
        QVERIFY(m_sim.ClearRequests());
    }

    void cleanup() { EndClient(); }

    void replacedEntryIsSetAside_data() {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("kind");
        const QString strUser = QLatin1String(kUserFolder);
        for (const QString& strPlace : {QStringLiteral("Set.ini"), QStringLiteral("login/Login.dat"),
                                        QStringLiteral("ADS/ADS.dat"), strUser + "alertmsg/alertmsg.db"}) {
            for (const char* szKind : {"link", "dangling link", "FIFO", "hard link", "folder"}) {
                QTest::addRow("%s at %s", szKind, qPrintable(strPlace)) << strPlace << QString(szKind);
            }
        }
        for (const QString& strPlace : {strUser + "alertmsg/", QStringLiteral("update/")}) {
            for (const char* szKind : {"link to folder", "dangling link", "file"}) {
                QTest::addRow("%s at %s", szKind, qPrintable(strPlace)) << strPlace << QString(szKind);
            }
        }
        // The data folder itself: a link there is followed only to a folder of the user's, never to a shared
        // place that everyone may write (/tmp).
        for (const char* szKind :
             {"link to folder of another owner", "link to folder of mode 1777", "link", "dangling link", "file"}) {
            QTest::addRow("%s at the data folder", szKind) << QString() << QString(szKind);
        }
    }
    void replacedEntryIsSetAside() {
        QFETCH(QString, place);
        QFETCH(QString, kind);
        if (kind.endsWith("another owner") && ::geteuid() != 0) {
            QSKIP("a folder of another owner is made by root");
        }
        const QString strPlace = DataFolder() + place;
        const bool bFolder = strPlace.endsWith('/');
        QVERIFY(QDir().mkpath(QFileInfo(QDir::cleanPath(strPlace)).path()));
        CPlantedEntry planted;
        // In a store's place, a database elsewhere that the client could take for its own.
        QVERIFY(planted.Plant(kind, strPlace, Outside(), place.endsWith(".db") ? WriteDatabase : nullptr));

        // Started, signed in as a user does it; the advert pictures come after the advert file was read.
        StartAndSignIn(true);
        if (QTest::currentTestFailed()) {
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(!m_sim.Requests("/media/ads_pause.png").isEmpty(), 60000);
        // The place holds the client's own file or folder.
        QTRY_VERIFY_WITH_TIMEOUT(testIsOwnEntry(strPlace, bFolder), 60000);
        // It answers: the session's end quits it in order.
        QCOMPARE(::kill(pid_t(m_client.processId()), SIGTERM), 0);
        QVERIFY2(m_client.waitForFinished(30000), "the client did not end on SIGTERM");
        QCOMPARE(m_client.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_client.exitCode(), 0);

        // Nothing elsewhere changed, nor came into being; what was planted is kept beside the place.
        QVERIFY(planted.OutsideUnchanged());
        QCOMPARE(
            QDir(Outside()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(),
            kind == "dangling link" ? 0 : 1);
        QVERIFY(planted.KeptAside());
    }

    // A user who moved the data folder to a bigger disk and left a link in its place: the client follows the
    // link and keeps what the folder holds: the remembered account (the password alone signs in), the
    // settings and the alerts (the refresh asks only for those after the newest one kept).
    void movedDataFolderLeftAsALinkIsKept() {
        const qint64 i64Now = QDateTime::currentSecsSinceEpoch();
        const QList<qint64> listAlerts{i64Now - 100, i64Now - 200, i64Now - 300};
        QJsonArray alerts;
        for (qint64 i64Time : listAlerts) {
            alerts.append(QJsonObject{{"type", 0}, {"sub_type", 1}, {"time", i64Time}});
        }
        QVERIFY(m_sim.SetSection("alerts", QJsonObject{{kUserId, QJsonObject{{"RAZ-100001-DEMOA", alerts}}}}));
        // What the user's earlier sessions left: the account remembered, a folder of their own for recordings.
        const QString strRecordings = Outside() + "recordings";
        QVERIFY(QDir().mkpath(strRecordings));
        globalSaveLastLoginAccount(kSimEmail);
        globalWriteSetting(DEF_SETTING_KEY_LIVELOCALRECORDSAVEPATH, strRecordings);

        StartAndSignIn(false);
        QVERIFY(!QTest::currentTestFailed());
        QTRY_COMPARE_WITH_TIMEOUT(StoredAlertTimes(), listAlerts, 60000);
        EndInOrder();
        QVERIFY(!QTest::currentTestFailed());

        // Moved (to another folder here: a rename keeps every entry as it was) and linked in its place.
        const QString strMoved = Outside() + "moved";
        QVERIFY(QDir().rename(QDir::cleanPath(DataFolder()), strMoved));
        QVERIFY(QFile::link(strMoved, QDir::cleanPath(DataFolder())));
        QVERIFY(m_sim.ClearRequests());

        StartAndSignIn(false);
        QVERIFY2(!QTest::currentTestFailed(), "the remembered account did not sign in with the password alone");
        const QJsonArray requests = m_sim.Requests("/us/v2/alert/list");
        const QUrlQuery query(requests.first().toObject()["query"].toString());
        QCOMPARE(query.queryItemValue("from").toLongLong(), listAlerts.first() + 1);
        EndInOrder();
        QVERIFY(!QTest::currentTestFailed());

        QVERIFY(QFileInfo(QDir::cleanPath(DataFolder())).isSymLink());
        QCOMPARE(testSetAsideBeside(DataFolder()), QStringList());
        QCOMPARE(StoredAlertTimes(), listAlerts);
        QString strAccount;
        QVERIFY(globalLoadLastLoginAccount(strAccount));
        QCOMPARE(strAccount, QString(kSimEmail));
        QString strStored;
        QVERIFY(globalReadSetting(DEF_SETTING_KEY_LIVELOCALRECORDSAVEPATH, strStored));
        QCOMPARE(strStored, strRecordings);
    }
};

QTEST_GUILESS_MAIN(TestDataFolderE2E)
#include "tst_datafolder_e2e.moc"
