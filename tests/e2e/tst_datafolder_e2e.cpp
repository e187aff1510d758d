// The real client program over a data folder whose files and folders were replaced while it was away: a link
// (to something elsewhere, or to nothing), a FIFO, a second hard link of a file elsewhere, or a folder in a
// file's place; a link or a file in a folder's place. The program starts, signs in and still answers (it quits
// in order on the session's end); what was in the place is kept beside it as "<name>.damaged-<time>" and the
// place holds a file or folder of the client's own; nothing outside the data folder changes. The data folder
// itself, when it is no folder of the user's, is left exactly as it is and the user is told. A data folder
// that the user moved elsewhere and left a link to is kept; when the disk it went to is not there at one start,
// the link is left as it is, the user is told, and the next start with the disk back finds everything. A logs
// folder linked to a folder of the user's keeps the user's files there.

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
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
#include "file/RunPlaces.h"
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
    static QString LogsFolder() { return qEnvironmentVariable("XDG_CACHE_HOME") + "/NimboLumadeskIntl/logs/"; }
    static QString Outside() { return qEnvironmentVariable("XDG_DATA_HOME") + "/outside/"; }

    // Starts the client in this program's environment as it is now (each start decides its run places anew),
    // its widgets on the accessibility bus, where the sign-in's driver finds them.
    void StartClient() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        m_client.setProcessEnvironment(env);
        m_client.start(CLIENT_PATH, {});
    }

    void EndClient() {
        if (m_client.state() != QProcess::NotRunning) {
            m_client.kill();
            m_client.waitForFinished(10000);
        }
    }

    // Starts the client and signs in as a user does, through the sign-in page's fields as the accessibility
    // interface gives them (each checked after typing, as keys typed at load can go astray): the account typed
    // unless the page shows it remembered, then the password. Waits until the device list and the alerts are
    // asked for.
    void StartAndSignIn(bool bTypeAccount) {
        StartClient();
        QVERIFY(m_client.waitForStarted());
        QVERIFY2(!globalTestWaitVisibleClientWindow(m_client, globalTestClientStartLimitMs()).isEmpty(), "no window");
        const QString strDriven =
            globalTestDriveWindow(QStringLiteral(DRIVER_PATH), bTypeAccount ? "sign-in" : "sign-in-remembered",
                                  m_client.processId(), globalTestClientStartLimitMs());
        QVERIFY2(strDriven.isEmpty(), qPrintable(strDriven));
        QVERIFY2(m_sim.WaitForRequest("/us/v4/devices/list", 60000), "no device list asked for");
        QVERIFY2(m_sim.WaitForRequest("/us/v2/alert/list", 60000), "no alerts asked for");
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

    // What the client's log holds.
    static QString ClientLog(const QString& strFolder) {
        QFile log(strFolder + "NimboLumadeskIntl.log");
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    // A start whose data folder cannot be used: the window comes with the message box over it, the log says
    // what was wrong in a line that begins with strSaid and names the private folder the run kept its files in
    // instead, and the session's end quits the client in order. That folder holds the run's settings and goes
    // with the test.
    void ToldOfUnusedDataFolder(const QString& strSaid) {
        StartClient();
        QVERIFY(m_client.waitForStarted());
        QVERIFY2(!globalTestWaitVisibleClientWindow(m_client, globalTestClientStartLimitMs()).isEmpty(), "no window");
        QVERIFY2(!globalTestWaitVisibleClientWindowNamed(m_client, "Message", globalTestClientStartLimitMs()).isEmpty(),
                 "no message box");
        QTRY_VERIFY_WITH_TIMEOUT(ClientLog(LogsFolder()).contains(strSaid), 30000);
        EndInOrder();
        QVERIFY(!QTest::currentTestFailed());
        const QString strStandIn = ClientLog(LogsFolder())
                                       .section(strSaid, -1)
                                       .section(QLatin1Char('\n'), 0, 0)
                                       .section("keeps its files in ", 1)
                                       .trimmed();
        QVERIFY2(strStandIn.startsWith(QDir::tempPath() + "/NimboLumadeskIntl-"), qPrintable(strStandIn));
        QVERIFY(QFileInfo::exists(strStandIn + "/Set.ini"));
        QVERIFY(QDir(strStandIn).removeRecursively());
    }

    // A start with the disk that holds the data folder not mounted (moved away here): the user is told, and
    // the link is as it was, nothing was set aside, and nothing came into being where the disk goes.
    void StartWithDiskAway(const QString& strDisk, const QString& strMoved) {
        const QString strAway = strDisk + "-away";
        QVERIFY(QDir().rename(strDisk, strAway));
        ToldOfUnusedDataFolder(
            QString("%1 is a link to %2, which cannot be reached").arg(QDir::cleanPath(DataFolder()), strMoved));
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(QFileInfo(QDir::cleanPath(DataFolder())).symLinkTarget(), strMoved);
        QCOMPARE(testSetAsideBeside(DataFolder()), QStringList());
        QVERIFY(!QFileInfo::exists(strDisk));
        QVERIFY(QDir().rename(strAway, strDisk));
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
        if (place.isDir() && !place.isSymLink()) {
            QVERIFY(QDir(DataFolder()).removeRecursively());
        } else if (place.exists() || place.isSymLink()) {
            QVERIFY(QFile::remove(place.filePath()));
        }
        const QFileInfo logs(QDir::cleanPath(LogsFolder()));
        QVERIFY(!logs.isSymLink() || QFile::remove(logs.filePath()));
        QVERIFY(QDir(Outside()).removeRecursively());
        QVERIFY(QDir().mkpath(Outside()));
        QVERIFY(m_sim.ClearRequests());
        // What the test itself reads and writes through the client's getters, as a start of its own.
        platform::decideRunPlacesAndEnvironment();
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
        QVERIFY2(m_sim.WaitForRequest("/media/ads_pause.png", 60000), "no advert picture asked for");
        // The place holds the client's own file or folder.
        QTRY_VERIFY_WITH_TIMEOUT(testIsOwnEntry(strPlace, bFolder), globalTestClientStartLimitMs());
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

    // The data folder itself is no folder of the user's: a link to a folder of another owner or to a shared place
    // that everyone may write (/tmp), a link to a file, a file. The client leaves it exactly as it is (nothing set
    // aside, made or written there or where it leads), says so in a box over its window and in the log, keeps
    // this run's files in a private folder of its own, and quits in order on the session's end.
    void unusableDataFolderIsLeftAsItIs_data() {
        QTest::addColumn<QString>("kind");
        for (const char* szKind : {"link to folder of another owner", "link to folder of mode 1777", "link", "file"}) {
            QTest::newRow(szKind) << QString(szKind);
        }
    }
    void unusableDataFolderIsLeftAsItIs() {
        QFETCH(QString, kind);
        if (kind.endsWith("another owner") && ::geteuid() != 0) {
            QSKIP("a folder of another owner is made by root");
        }
        const QString strPlace = QDir::cleanPath(DataFolder());
        // The place as the client finds it: without the folder the test's own decision made there.
        QVERIFY(QDir(strPlace).removeRecursively());
        QVERIFY(QDir().mkpath(QFileInfo(strPlace).path()));
        CPlantedEntry planted;
        QVERIFY(planted.Plant(kind, strPlace, Outside()));
        struct stat before {};
        QCOMPARE(::lstat(QFile::encodeName(strPlace).constData(), &before), 0);
        const QByteArray placeBefore = testFingerprint(strPlace);

        ToldOfUnusedDataFolder(QString("decideRunPlaces: %1 ").arg(strPlace));
        QVERIFY(!QTest::currentTestFailed());
        struct stat after {};
        QCOMPARE(::lstat(QFile::encodeName(strPlace).constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(testFingerprint(strPlace), placeBefore);
        QCOMPARE(testSetAsideBeside(strPlace), QStringList());
        QVERIFY(planted.OutsideUnchanged());
    }

    // A user who moved the data folder to a bigger disk and left a link in its place: the client follows the
    // link and keeps what the folder holds: the remembered account (the password alone signs in), the
    // settings and the alerts (the refresh asks only for those after the newest one kept). With the disk not
    // mounted at one start in between, that start leaves the link as it is, writes nothing through it and says
    // so on the screen and in the log; the start after it, the disk back, finds it all.
    void movedDataFolderLeftAsALinkIsKept_data() {
        QTest::addColumn<bool>("awayOnce");
        QTest::newRow("disk there") << false;
        QTest::newRow("disk not mounted at one start") << true;
    }
    void movedDataFolderLeftAsALinkIsKept() {
        QFETCH(bool, awayOnce);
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
        QTRY_COMPARE_WITH_TIMEOUT(StoredAlertTimes(), listAlerts, globalTestClientStartLimitMs());
        EndInOrder();
        QVERIFY(!QTest::currentTestFailed());

        // Moved (to another folder here: a rename keeps every entry as it was) and linked in its place.
        const QString strDisk = Outside() + "disk";
        const QString strMoved = strDisk + "/lumadesk";
        QVERIFY(QDir().mkpath(strDisk));
        QVERIFY(QDir().rename(QDir::cleanPath(DataFolder()), strMoved));
        QVERIFY(QFile::link(strMoved, QDir::cleanPath(DataFolder())));
        if (awayOnce) {
            StartWithDiskAway(strDisk, strMoved);
            QVERIFY(!QTest::currentTestFailed());
        }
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
        // Read as a start of the client reads them.
        platform::decideRunPlacesAndEnvironment();
        QString strAccount;
        QVERIFY(globalLoadLastLoginAccount(strAccount));
        QCOMPARE(strAccount, QString(kSimEmail));
        QString strStored;
        QVERIFY(globalReadSetting(DEF_SETTING_KEY_LIVELOCALRECORDSAVEPATH, strStored));
        QCOMPARE(strStored, strRecordings);
    }

    // The logs folder a link to a folder of the user's (followed) that holds 14 MB of their own files, older
    // than any log: a start writes its log there and leaves every one of the user's files as it was.
    void linkedLogsFolderKeepsTheUsersFiles() {
        const QString strUsers = Outside() + "camera-logs";
        QVERIFY(QDir().mkpath(strUsers));
        QVERIFY(QFile::setPermissions(strUsers, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                    QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                    QFile::ExeOther));
        QMap<QString, QByteArray> mapBefore;
        for (int i = 1; i <= 14; ++i) {
            const QString strName = QString("camera-export-%1.log").arg(i, 2, 10, QChar('0'));
            QFile file(strUsers + "/" + strName);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(QByteArray(1024 * 1024, char('a' + i))), qint64(1024 * 1024));
            QVERIFY(file.flush());
            QVERIFY(file.setFileTime(QDateTime(QDate(2025, 1, i), QTime(12, 0)), QFileDevice::FileModificationTime));
            file.close();
            mapBefore[strName] = testFingerprint(file.fileName());
        }
        const QFileInfo logs(QDir::cleanPath(LogsFolder()));
        QVERIFY(QDir().mkpath(logs.path()));
        QVERIFY(!logs.isDir() || logs.isSymLink() || QDir(logs.filePath()).removeRecursively());
        QVERIFY(QFile::link(strUsers, logs.filePath()));

        StartClient();
        QVERIFY(m_client.waitForStarted());
        QVERIFY2(!globalTestWaitVisibleClientWindow(m_client, globalTestClientStartLimitMs()).isEmpty(), "no window");
        QTRY_VERIFY_WITH_TIMEOUT(!ClientLog(strUsers + "/").isEmpty(), 30000);
        EndInOrder();
        QVERIFY(!QTest::currentTestFailed());

        QMap<QString, QByteArray> mapAfter;
        for (const QString& strName : QDir(strUsers).entryList({"camera-export-*"}, QDir::Files)) {
            mapAfter[strName] = testFingerprint(strUsers + "/" + strName);
        }
        QCOMPARE(mapAfter.keys(), mapBefore.keys());
        QCOMPARE(mapAfter, mapBefore);
        QVERIFY(QFileInfo(logs.filePath()).isSymLink());
    }
};

QTEST_GUILESS_MAIN(TestDataFolderE2E)
#include "tst_datafolder_e2e.moc"
