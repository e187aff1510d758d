// The real client program over a data folder whose files and folders were replaced while it was away: a link
// (to something elsewhere, or to nothing), a FIFO, a second hard link of a file elsewhere, or a folder in a
// file's place; a link or a file in a folder's place. The program starts, signs in and still answers (it
// quits in order on the session's end); what was in the place is kept beside it as "<name>.damaged-<time>"
// and the place holds a file or folder of the client's own; nothing outside the data folder changes.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <csignal>

#include "ClientWindow.h"
#include "E2EClient.h"
#include "PlantedEntry.h"
#include "SimService.h"

namespace {

// The demo account's user id in the default fixture.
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

private slots:
    void initTestCase() {
        QVERIFY(m_sim.Start());
        // No advert over the main window after the sign-in: the others still pass through the advert file.
        QVERIFY(m_sim.DropSignInAdvert());
        QVERIFY(!m_sim.WriteClientConfig(30000).isEmpty());
        m_client.setProcessChannelMode(QProcess::ForwardedChannels);
    }

    void init() {
        QVERIFY(QDir(DataFolder()).removeRecursively());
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
    }
    void replacedEntryIsSetAside() {
        QFETCH(QString, place);
        QFETCH(QString, kind);
        const bool bFolder = place.endsWith('/');
        const QString strPlace = DataFolder() + place;
        QVERIFY(QDir().mkpath(QFileInfo(QDir::cleanPath(strPlace)).path()));
        CPlantedEntry planted;
        // In a store's place, a database elsewhere that the client could take for its own.
        QVERIFY(planted.Plant(kind, strPlace, Outside(), place.endsWith(".db") ? WriteDatabase : nullptr));

        // Started, signed in as a user does it.
        m_client.start(CLIENT_PATH, {});
        QVERIFY(m_client.waitForStarted());
        const QString window = globalTestWaitVisibleClientWindow(m_client, 60000);
        QVERIFY2(!window.isEmpty(), "no window");
        globalTestXdotool({"windowactivate", "--sync", window});
        globalTestXdotool({"type", "--window", window, "--delay", "20", kSimEmail});
        globalTestXdotool({"key", "--window", window, "Return"});
        globalTestXdotool({"type", "--window", window, "--delay", "20", kSimPassword});
        globalTestXdotool({"key", "--window", window, "Return"});
        // The device list, the alerts and the advert pictures are asked for: the sign-in went through, and
        // the pictures come after the advert file was read.
        QTRY_VERIFY_WITH_TIMEOUT(!m_sim.Requests("/us/v4/devices/list").isEmpty(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_sim.Requests("/us/v2/alert/list").isEmpty(), 60000);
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
};

QTEST_GUILESS_MAIN(TestDataFolderE2E)
#include "tst_datafolder_e2e.moc"
