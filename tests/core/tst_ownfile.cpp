// The client's files and folders stay its own. In the place of a file that it loads, saves, keeps its settings
// in or keeps a store in, a link (to a file, to a folder, to nothing), a FIFO, a second name of a file
// elsewhere or a folder is set aside as it is and the file made anew, with nothing elsewhere read or changed
// and without waiting on the FIFO. In the place of one of its folders, a link, a file or a FIFO is set aside
// and a private folder made, and the log says so once it is open; a folder of its own that others may enter
// is closed to them. At a root of its folders (the data folder, the cache folder, the folder of the logs) a
// link to a folder of the user's outside the system's folders is the user's folder moved elsewhere: it is
// followed, and the folder keeps its mode. Any other root (a link to a shared place, to a system folder or to
// a folder that is missing, another user's folder) is left exactly as it is, whoever runs the test, and the
// run keeps its files in a private folder of its own: in the system's temporary folder, else in the user's
// runtime folder, else in the standard /tmp, never at "/"; where none can be made, the run keeps nothing and
// says so.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

#include <dirent.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "DatFile.h"
#include "GlobalSetting.h"
#include "OwnFile.h"
#include "PlantedEntry.h"
#include "RootOverlay.h"
#include "SaveFile.h"
#include "SqliteStore.h"
#include "TestFiles.h"
#include "UnusedFoldersNotice.h"
#include "interface/QZCommonDlg.h"
#include "log/QZLog.h"

namespace {

QString DataRoot() {
    return qEnvironmentVariable("XDG_DATA_HOME") + "/NimboLumadeskIntl/";
}
QString CacheRoot() {
    return qEnvironmentVariable("XDG_CACHE_HOME") + "/NimboLumadeskIntl/";
}
QString Outside() {
    return qEnvironmentVariable("XDG_DATA_HOME") + "/outside/";
}

QString RootPlace(const QString& strFolder) {
    return strFolder == "data folder" ? DataRoot() : strFolder == "cache folder" ? CacheRoot() : CacheRoot() + "logs/";
}

QString RootGetter(const QString& strFolder) {
    return strFolder == "data folder"    ? globalGetAppDataDir()
           : strFolder == "cache folder" ? globalGetTempDir()
                                         : globalGetLogsDir();
}

// What the client's log holds (it is opened, read and closed again).
QString ClientLog() {
    LogInit(globalGetLogsDir().toStdWString());
    qzlog::FlushRepeatedLines();
    QFile log(globalGetLogsDir() + qzlog::kClientLogName);
    const QString strLog = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    LogInit(std::wstring());
    return strLog;
}

// A file as the client leaves it, for each use.
bool WriteOwnFile(const QString& strUse, const QString& strPath) {
    QFile file(strPath);
    const QByteArray content = strUse == "settings" ? QByteArray("[General]\nCurLocation=Europe\n")
                               : strUse == "store"  ? QByteArray()
                                                    : QByteArray(8, '\0');  // version 0, no records
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Sets an environment variable (unsets it for a null value) while it lives, and gives the old one back.
class CEnvironmentSet {
public:
    CEnvironmentSet(const char* szName, const QByteArray& value)
        : m_szName(szName), m_bHad(qEnvironmentVariableIsSet(szName)), m_old(qgetenv(szName)) {
        if (value.isNull()) {
            qunsetenv(szName);
        } else {
            qputenv(szName, value);
        }
    }
    ~CEnvironmentSet() {
        if (m_bHad) {
            qputenv(m_szName, m_old);
        } else {
            qunsetenv(m_szName);
        }
    }

private:
    const char* m_szName;
    bool m_bHad;
    QByteArray m_old;
};

// The texts of the common message box while it lives (shown to no one).
class CRecordedBoxes {
public:
    CRecordedBoxes() {
        Texts().clear();
        globalSetShowCommonDlgFunc([](const QString& strText, int) {
            Texts() << strText;
            return DEF_COMMONDLG_RESULT_OK;
        });
    }
    ~CRecordedBoxes() { globalSetShowCommonDlgFunc(nullptr); }
    static QStringList& Texts() {
        static QStringList texts;
        return texts;
    }
};

// The entries named "NimboLumadeskIntl-*" at the root of the file system.
QStringList AtFileSystemRoot() {
    return QDir("/").entryList({"NimboLumadeskIntl-*"}, QDir::AllEntries | QDir::Hidden | QDir::System);
}

// Saves through the client's getters as the end of a run does (the settings, the per-user download list,
// the web-image index); whether every file took its bytes.
bool SaveAsAtExit() {
    globalWriteSetting(DEF_SETTING_KEY_CURLOCATION, "Asia");
    QString strRead;
    bool bSaved = globalReadSetting(DEF_SETTING_KEY_CURLOCATION, strRead) && strRead == "Asia";
    for (const QString& strPath : {globalGetUserDir(7) + "CloudStorageDownloadInfo.dat",
                                   globalGetWebImageDownloadDir() + "WebImageDownload.dat"}) {
        QFile file(strPath);
        bSaved = file.open(QIODevice::WriteOnly) && file.write(QByteArray(8, '\0')) == 8 && file.flush() && bSaved;
    }
    return bSaved;
}

// Runs the current row of the current test function again in a child of the test, started by the command given
// in front of the test's program, with the variable given set (the child runs the row's own part). A child that
// ends with 77 could not be set up: its output is answered, to skip the row with. Any other failure of the child
// fails the row; "" once it ran.
QString RunRowInChild(const QStringList& listFront, const QString& strVariable) {
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(strVariable, "1");
    child.setProcessEnvironment(environment);
    child.start(listFront.first(),
                listFront.mid(1) << QCoreApplication::applicationFilePath()
                                 << QString("%1:%2").arg(QTest::currentTestFunction(), QTest::currentDataTag()));
    const bool bEnded = child.waitForStarted(10000) && child.waitForFinished(120000);
    const QByteArray output = child.readAll();
    if (bEnded && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 77) {
        return QString::fromLocal8Bit(output).trimmed();
    }
    if (!bEnded || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        QTest::qFail(output.constData(), __FILE__, __LINE__);
    }
    return QString();
}

// Runs the current row again in a child in a user and mount namespace of its own, after the shell commands
// given (mounts that the child alone sees). Answers why the row cannot run so here, to skip it with, or "" once
// the child ran: the child's failures fail the row.
QString RunRowInNamespace(const QString& strMounts) {
    QProcess trial;
    trial.setProcessChannelMode(QProcess::MergedChannels);
    trial.start("unshare", {"-r", "-m", "true"});
    if (!trial.waitForStarted(10000)) {
        return "no unshare to make a namespace with";
    }
    if (!trial.waitForFinished(30000) || trial.exitStatus() != QProcess::NormalExit || trial.exitCode() != 0) {
        return "this system refuses a user and mount namespace: " + QString::fromLocal8Bit(trial.readAll()).trimmed();
    }
    const QString strRefused =
        RunRowInChild({"unshare", "-r", "-m", "sh", "-c", strMounts + " || exit 77; exec \"$0\" \"$1\""},
                      "OWNFILE_IN_NAMESPACE");
    return strRefused.isEmpty() ? strRefused : "the row's mounts cannot be made here: " + strRefused;
}

// Runs the current row again in a child with a "/" of its own, where the test's home, configuration, program
// and working folder are the machine's: what the child made, changed or removed anywhere else on the root file
// system fails the row, as do the child's own failures, and nothing another program does meanwhile counts.
// Answers why the row cannot run so here, to skip it with, or "" once the child ran.
QString RunRowInRootOverlay() {
    // Asked once for all rows.
    static const QString strRefused = CRootOverlay::Refused();
    if (!strRefused.isEmpty()) {
        return strRefused;
    }
    const CRootOverlay overlay({qEnvironmentVariable("HOME"),
                                QFileInfo(qEnvironmentVariable("LUMADESK_CONFIG")).path(),
                                QCoreApplication::applicationDirPath(), QDir::currentPath()});
    const QString strChild = RunRowInChild(overlay.Command({}, QDir::currentPath()), "OWNFILE_IN_ROOT_OVERLAY");
    if (!strChild.isEmpty()) {
        return "the child could not start with a \"/\" of its own: " + strChild;
    }
    const QStringList listChanges = overlay.Changes({"/"});
    if (!listChanges.isEmpty()) {
        QTest::qFail(qPrintable("changed outside the test's folders:\n" + listChanges.join('\n')), __FILE__, __LINE__);
    }
    return QString();
}

// Shell commands that make /tmp read-only for a child of the test while the test's own folders in it (a
// checkout below /tmp: the program, its home and its configuration; a home of its own below /tmp) stay as they
// are.
QString ReadOnlyTmpScript() {
    QStringList listTops;
    for (const QString& strOwn : {QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath(),
                                  QFileInfo(qEnvironmentVariable("HOME")).canonicalFilePath(),
                                  QFileInfo(qEnvironmentVariable("LUMADESK_CONFIG")).canonicalFilePath()}) {
        const QString strTop = "/tmp/" + strOwn.section('/', 2, 2);
        if (strOwn.startsWith("/tmp/") && !listTops.contains(strTop)) {
            listTops << strTop;
        }
    }
    QString strScript;
    for (const QString& strTop : listTops) {
        strScript += QString("mount --bind '%1' '%1' && ").arg(strTop);
    }
    return strScript + "mount --rbind /tmp /tmp && mount -o remount,bind,ro /tmp";
}

// A folder of the test's own, outside what init() removes (a row's mounts stay there while its child runs).
QString MountPlace(const QString& strName) {
    return qEnvironmentVariable("HOME") + "/mounted-" + strName;
}

}  // namespace

class TestOwnFile : public QObject {
    Q_OBJECT

    // The client's folders, and what earlier rows set aside beside them, are gone (a link itself, never what
    // it leads to). A row that puts something in a root's place first removes what the decision made there.
    static void RemoveRoots() {
        const auto remove = [](const QString& strPath) {
            const QFileInfo entry(QDir::cleanPath(strPath));
            if (entry.isDir() && !entry.isSymLink()) {
                return QDir(entry.filePath()).removeRecursively();
            }
            return (!entry.exists() && !entry.isSymLink()) || QFile::remove(entry.filePath());
        };
        for (const QString& strRoot : {DataRoot(), CacheRoot()}) {
            QVERIFY(remove(strRoot));
            const QDir above = QFileInfo(QDir::cleanPath(strRoot)).absoluteDir();
            for (const QString& strAside : testSetAsideBeside(strRoot)) {
                QVERIFY(remove(above.filePath(strAside)));
            }
        }
        QVERIFY(remove(Outside()));
    }

private slots:
    void initTestCase() {
        // The stand-ins that the rows' decisions make for roots they cannot use go to a temporary folder of the
        // test's own, below its home (made anew for each run), not the machine's /tmp. Rows that name their own
        // TMPDIR set it themselves.
        const QString strTemp = qEnvironmentVariable("HOME") + "/tmp";
        QVERIFY(QDir().mkpath(strTemp));
        QVERIFY(QFile::setPermissions(strTemp, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("TMPDIR", QFile::encodeName(strTemp));
    }
    void init() {
        RemoveRoots();
        // Each row is a start of its own.
        platform::decideRunPlacesAndEnvironment();
    }

    void filesOfTheClient_data() {
        QTest::addColumn<QString>("use");
        QTest::addColumn<QString>("kind");
        for (const char* szUse : {"record file loaded", "record file saved", "settings", "settings lock", "store"}) {
            for (const char* szKind :
                 {"own file", "link", "link to folder", "dangling link", "FIFO", "hard link", "folder"}) {
                // (A lock file of its own that QSettings finds is another writer's, waited for until stale.)
                if (QByteArray(szUse) != "settings lock" || QByteArray(szKind) != "own file") {
                    QTest::addRow("%s, %s", szUse, szKind) << QString(szUse) << QString(szKind);
                }
            }
        }
    }
    void filesOfTheClient() {
        QFETCH(QString, use);
        QFETCH(QString, kind);
        const QString strPlace = use == "settings"        ? globalGetAppDataDir() + "Set.ini"
                                 : use == "settings lock" ? globalGetAppDataDir() + "Set.ini.lock"
                                 : use == "store"         ? globalGetCloudImagesDbPath(7)
                                                          : globalGetCameraRazInfoPath();
        CPlantedEntry planted;
        if (kind == "own file") {
            QVERIFY(WriteOwnFile(use, strPlace));
        } else {
            QVERIFY(planted.Plant(kind, strPlace, Outside()));
        }

        bool bDone = false;
        const auto work = [&] {
            if (use == "record file loaded") {
                bDone = globalLoadDatFile(strPlace, 0, nullptr);
            } else if (use == "record file saved") {
                bDone = globalSaveDatFile(strPlace, 0, 0, nullptr);
            } else if (use.startsWith("settings")) {
                QString strRead;
                globalWriteSetting(DEF_SETTING_KEY_CURLANGUAGE, "English");
                bDone = globalReadSetting(DEF_SETTING_KEY_CURLANGUAGE, strRead) && strRead == "English";
            } else {
                {
                    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "ownfile");
                    bDone = globalOpenSqliteStore(db, strPlace, L"ownfile.log");
                    db.close();
                }
                QSqlDatabase::removeDatabase("ownfile");
            }
        };
        QVERIFY2(testReturnsInTime(work, {strPlace}), "waited on the FIFO");

        // A load only reads: it makes no file, and QSettings removes its lock file when it is done. Every other
        // use leaves a file of the client's own.
        const bool bLoadOfNoFile = use == "record file loaded" && kind != "own file";
        QCOMPARE(bDone, !bLoadOfNoFile);
        QCOMPARE(testIsOwnEntry(strPlace, false), !bLoadOfNoFile && use != "settings lock");
        if (kind == "own file") {
            QCOMPARE(testSetAsideBeside(strPlace), QStringList());
        } else {
            QVERIFY(planted.KeptAside());
            QVERIFY(planted.OutsideUnchanged());
        }
    }

    // The client's folders inside its roots: in the place of one, a link (to a folder, to a file, to nothing), a
    // file, a FIFO or another user's folder is set aside as it is and a private folder made; a folder of its own
    // that others may enter is closed to them. The log, opened after the folders it lives in were made, says so.
    void foldersOfTheClient_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("kind");
        for (const char* szFolder : {"update", "alert store's"}) {
            for (const char* szKind : {"missing", "own folder others may enter", "link to folder",
                                       "link to folder of another owner", "link", "dangling link", "file", "FIFO"}) {
                QTest::addRow("%s, %s", szFolder, szKind) << QString(szFolder) << QString(szKind);
            }
        }
    }
    void foldersOfTheClient() {
        QFETCH(QString, folder);
        QFETCH(QString, kind);
        if (kind.endsWith("another owner") && ::geteuid() != 0) {
            QSKIP("a folder of another owner is made by root");
        }
        const QString strPlace = folder == "update" ? DataRoot() + "update/" : DataRoot() + "users/7/alertmsg/";
        const auto getter = [&] {
            return folder == "update" ? globalGetUpdateDir() : QFileInfo(globalGetAlertMsgDbPath(7)).path() + "/";
        };
        QVERIFY(QDir().mkpath(QFileInfo(QDir::cleanPath(strPlace)).path()));
        CPlantedEntry planted;
        if (kind == "own folder others may enter") {
            QVERIFY(QDir().mkpath(strPlace));
            QVERIFY(QFile::setPermissions(strPlace, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                        QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                        QFile::ExeOther));
            QFile kept(strPlace + "kept");
            QVERIFY(kept.open(QIODevice::WriteOnly));
        } else if (kind != "missing") {
            QVERIFY(planted.Plant(kind, strPlace, Outside()));
        }

        QCOMPARE(getter(), strPlace);
        QVERIFY(testIsOwnEntry(strPlace, true));
        QCOMPARE(testFileMode(strPlace), 0700);
        const bool bSetAside = kind != "missing" && !kind.startsWith("own");
        if (bSetAside) {
            QVERIFY(planted.KeptAside());
            QVERIFY(planted.OutsideUnchanged());
        } else {
            QCOMPARE(testSetAsideBeside(strPlace), QStringList());
            QCOMPARE(QFileInfo::exists(strPlace + "kept"), kind.startsWith("own"));
        }
        const QString strLog = ClientLog();
        const bool bSaid = strLog.contains(QString("%1 was not the client's").arg(strPlace)) &&
                           strLog.contains(QString("set aside as %1.damaged-").arg(QDir::cleanPath(strPlace)));
        QVERIFY2(bSaid == bSetAside, qPrintable(strLog));
    }

    // A root of the client's folders (the data folder, the cache folder, the folder of the logs) is decided on
    // at the start: used where it is the user's own folder, or the user's link to a folder of their own
    // elsewhere that not everyone may write (followed, its mode kept); anything else is left exactly as it is,
    // whoever runs the test: a link to nothing (a disk not mounted), to a folder that cannot be entered (a
    // network home whose ticket ran out), to a shared folder or to another user's, a folder of another user
    // (root with a user's HOME, as sudo -E gives), a file, a FIFO. The run then keeps that root's files in a
    // private folder of its own, says why, and nothing lands in the place or where it leads, also once the
    // folder is back; the other roots are used as usual.
    void rootDecision_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("fault");
        const auto fault = [](platform::PlaceFault eFault) { return int(eFault); };
        for (const char* szFolder : {"data folder", "cache folder", "logs"}) {
            const auto row = [&](const char* szKind, platform::PlaceFault eFault) {
                QTest::addRow("%s, %s", szFolder, szKind) << QString(szFolder) << QString(szKind) << fault(eFault);
            };
            row("missing", platform::PlaceFault::none);
            row("own folder others may enter", platform::PlaceFault::none);
            row("link to folder", platform::PlaceFault::none);
            // A group's folder (copied with cp -r under umask 002) is the user's too; one that everyone may
            // write, or with the sticky bit, is a shared place (/tmp, a drop folder).
            for (const char* szMode : {"0775", "0755", "0700"}) {
                row(qPrintable(QString("link to folder of mode ") + szMode), platform::PlaceFault::none);
            }
            for (const char* szMode : {"1777", "0777", "1770"}) {
                row(qPrintable(QString("link to folder of mode ") + szMode), platform::PlaceFault::sharedPlace);
            }
            row("link to folder of another owner", platform::PlaceFault::othersFolder);
            row("folder of another owner", platform::PlaceFault::othersFolder);
            row("link to folder that cannot be entered", platform::PlaceFault::cannotEnter);
            row("dangling link", platform::PlaceFault::unreachable);
            row("link", platform::PlaceFault::notAFolder);
            row("file", platform::PlaceFault::notAFolder);
            row("FIFO", platform::PlaceFault::notAFolder);
        }
    }
    void rootDecision() {
        RemoveRoots();
        QFETCH(QString, folder);
        QFETCH(QString, kind);
        QFETCH(int, fault);
        if (kind.endsWith("another owner") && ::geteuid() != 0) {
            QSKIP("a folder of another owner is made by root");
        }
        if (kind.endsWith("cannot be entered") && ::geteuid() == 0) {
            QSKIP("root enters every folder: only an ordinary user is refused entry");
        }
        const QString strPlace = RootPlace(folder);
        const QString strEntry = QDir::cleanPath(strPlace);
        QVERIFY(QDir().mkpath(QFileInfo(strEntry).path()));
        CPlantedEntry planted;
        QString strLocked;
        if (kind == "own folder others may enter" || kind == "folder of another owner") {
            QVERIFY(QDir().mkpath(strPlace));
            QVERIFY(WriteOwnFile("list", strPlace + "kept"));
            QVERIFY(::chmod(QFile::encodeName(strEntry).constData(), 0755) == 0);
            if (kind == "folder of another owner") {
                QCOMPARE(::chown(QFile::encodeName(strPlace + "kept").constData(), CPlantedEntry::kOtherOwner,
                                 CPlantedEntry::kOtherOwner),
                         0);
                QCOMPARE(::chown(QFile::encodeName(strEntry).constData(), CPlantedEntry::kOtherOwner,
                                 CPlantedEntry::kOtherOwner),
                         0);
            }
        } else if (kind == "link to folder that cannot be entered") {
            // The user's folder inside a folder the user may not enter: what a network share answers once the
            // user's ticket ran out.
            strLocked = Outside() + "locked";
            QVERIFY(planted.Plant("link to folder", strPlace, strLocked));
            QVERIFY(::chmod(QFile::encodeName(strLocked).constData(), 0) == 0);
        } else if (kind != "missing") {
            QVERIFY(planted.Plant(kind, strPlace, Outside()));
        }
        const auto unlock = qScopeGuard([&strLocked] {
            if (!strLocked.isEmpty()) {
                ::chmod(QFile::encodeName(strLocked).constData(), 0700);
            }
        });
        struct stat before {};
        const bool bWasThere = ::lstat(QFile::encodeName(strEntry).constData(), &before) == 0;
        const QString strTargetBefore = QFileInfo(strEntry).symLinkTarget();
        const QByteArray placeBefore =
            bWasThere && !S_ISFIFO(before.st_mode) && strLocked.isEmpty() ? testFingerprint(strEntry) : QByteArray();

        platform::decideRunPlacesAndEnvironment();
        const QString strUsed = RootGetter(folder);
        const QList<STRU_UNUSED_ROOT> listUnused = globalUnusedRootFolders();
        if (fault == int(platform::PlaceFault::none)) {
            QCOMPARE(strUsed, strPlace);
            QCOMPARE(listUnused.size(), 0);
            QCOMPARE(QFileInfo(strEntry).isSymLink(), kind.startsWith("link"));
            if (kind.startsWith("link")) {
                // The user's folder elsewhere keeps the mode the user gave it.
                QCOMPARE(QFileInfo(strEntry).symLinkTarget(), planted.Target());
                QVERIFY(QFileInfo::exists(strPlace + "kept"));
                const QString strMode = kind.startsWith("link to folder of mode") ? kind.section(' ', -1) : "0750";
                QCOMPARE(testFileMode(planted.Target()), int(strMode.toUInt(nullptr, 8) & 0777));
            } else {
                QVERIFY(testIsOwnEntry(strPlace, true));
                QCOMPARE(testFileMode(strPlace), 0700);
                QCOMPARE(QFileInfo::exists(strPlace + "kept"), kind != "missing");
            }
            QVERIFY(SaveAsAtExit());
            QCOMPARE(testSetAsideBeside(strPlace), QStringList());
            return;
        }
        // Left exactly as it was: the same entry, mode and owner, what it holds or leads to unchanged, nothing
        // set aside beside it.
        QVERIFY2(strUsed != strPlace && strUsed.contains("/NimboLumadeskIntl-") && strUsed.endsWith('/'),
                 qPrintable(strUsed));
        QVERIFY(testIsOwnEntry(strUsed, true));
        QCOMPARE(testFileMode(strUsed), 0700);
        QCOMPARE(listUnused.size(), 1);
        QCOMPARE(listUnused.first().strPlace, strEntry);
        QCOMPARE(int(listUnused.first().eFault), fault);
        QCOMPARE(listUnused.first().strStandIn + "/", strUsed);
        QVERIFY(SaveAsAtExit());
        QVERIFY(ClientLog().contains(QString("decideRunPlaces: %1 ").arg(strEntry)));
        if (!strLocked.isEmpty()) {
            QVERIFY(::chmod(QFile::encodeName(strLocked).constData(), 0700) == 0);
        }
        struct stat after {};
        QCOMPARE(::lstat(QFile::encodeName(strEntry).constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(QFileInfo(strEntry).symLinkTarget(), strTargetBefore);
        if (!placeBefore.isEmpty()) {
            QCOMPARE(testFingerprint(strEntry), placeBefore);
        }
        QCOMPARE(testSetAsideBeside(strPlace), QStringList());
        if (!planted.Target().isEmpty()) {
            QVERIFY(planted.OutsideUnchanged());
        }
        // The other roots are used as usual.
        for (const QString& strOther : {QString("data folder"), QString("cache folder"), QString("logs")}) {
            if (strOther != folder && !(folder == "cache folder" && strOther == "logs")) {
                QCOMPARE(RootGetter(strOther), RootPlace(strOther));
            }
        }
        QVERIFY(QDir(strUsed).removeRecursively());
    }

    // A link at a root, by the place of the folder it leads to, whoever runs the test (as root, /etc is a folder
    // of the user's own, not writable by others): a system folder, or a folder of the user's inside one (under
    // /var/tmp), is not used and left as it is; a folder of the user's outside the home and outside the system's
    // folders (a disk mounted elsewhere; the system's temporary folder here) is followed.
    void rootLinkByPlace_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("followed");
        for (const char* szFolder : {"data folder", "cache folder", "logs"}) {
            QTest::addRow("%s, /etc", szFolder) << QString(szFolder) << QString("/etc") << false;
            QTest::addRow("%s, /usr/share", szFolder) << QString(szFolder) << QString("/usr/share") << false;
            QTest::addRow("%s, user's folder in /var/tmp", szFolder)
                << QString(szFolder) << QString("/var/tmp/") << false;
            QTest::addRow("%s, user's folder outside the home", szFolder)
                << QString(szFolder) << QString("/tmp/") << true;
            // The folders of homes, services, programs and disks themselves; a folder of the user's below them.
            for (const char* szTop : {"/home", "/media", "/mnt", "/opt", "/root", "/srv"}) {
                QTest::addRow("%s, %s", szFolder, szTop) << QString(szFolder) << QString(szTop) << false;
                QTest::addRow("%s, user's folder in %s", szFolder, szTop)
                    << QString(szFolder) << QString(szTop) + "/" << true;
            }
        }
    }
    void rootLinkByPlace() {
        RemoveRoots();
        QFETCH(QString, folder);
        QFETCH(QString, target);
        QFETCH(bool, followed);
        const QString strPlace = RootPlace(folder);
        if (!QFileInfo(QDir::cleanPath(target)).isDir()) {
            QSKIP(qPrintable(target + " is not on this system"));
        }
        // A folder of the system's, which other programs may change while the row runs. A test that may write
        // there runs the row again in a child with a "/" of its own, and what the child made there fails the
        // row; one that may not (an ordinary user) cannot make anything there, and the folder is not listed.
        const bool bSystems = !target.endsWith('/');
        if (bSystems && !followed && !qEnvironmentVariableIsSet("OWNFILE_IN_ROOT_OVERLAY") &&
            ::access(QFile::encodeName(target).constData(), W_OK) == 0) {
            const QString strSkip = RunRowInRootOverlay();
            if (!strSkip.isEmpty()) {
                QSKIP(qPrintable(strSkip));
            }
            return;
        }
        // A folder of the user's own (0750) made for the row where the row names a folder to make it in.
        std::unique_ptr<QTemporaryDir> pMade;
        QString strTarget = QDir::cleanPath(target);
        if (target.endsWith('/')) {
            pMade = std::make_unique<QTemporaryDir>(target + "ownfile-XXXXXX");
            if (!pMade->isValid()) {
                QSKIP(qPrintable("no folder can be made in " + target));
            }
            strTarget = pMade->path();
            QVERIFY(QFile::setPermissions(strTarget, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                         QFile::ReadGroup | QFile::ExeGroup));
        }
        QVERIFY(QDir().mkpath(QFileInfo(QDir::cleanPath(strPlace)).path()));
        QVERIFY(QFile::link(strTarget, QDir::cleanPath(strPlace)));
        struct stat link {};
        QCOMPARE(::lstat(QFile::encodeName(QDir::cleanPath(strPlace)).constData(), &link), 0);
        const int iTargetMode = testFileMode(strTarget);
        const QStringList listTargetHeld = QDir(strTarget).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        platform::decideRunPlacesAndEnvironment();
        const QString strUsed = RootGetter(folder);
        QCOMPARE(strUsed == strPlace, followed);
        QCOMPARE(testFileMode(strTarget), iTargetMode);
        QCOMPARE(testSetAsideBeside(strPlace), QStringList());
        struct stat after {};
        QCOMPARE(::lstat(QFile::encodeName(QDir::cleanPath(strPlace)).constData(), &after), 0);
        QCOMPARE(after.st_ino, link.st_ino);
        QCOMPARE(QFileInfo(QDir::cleanPath(strPlace)).symLinkTarget(), strTarget);
        if (followed) {
            return;
        }
        QVERIFY(SaveAsAtExit() || folder != "data folder");
        if (!bSystems) {
            QCOMPARE(QDir(strTarget).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), listTargetHeld);
        }
        const QList<STRU_UNUSED_ROOT> listUnused = globalUnusedRootFolders();
        QCOMPARE(listUnused.size(), 1);
        // A system folder; as an ordinary user also another user's (root's /etc) or one it cannot enter (/root).
        QVERIFY(listUnused.first().eFault != platform::PlaceFault::none);
        QVERIFY(QDir(strUsed).removeRecursively());
    }

    // A link at a root to a folder that is missing (the user's folder on a disk that is not mounted) stays as it
    // is: nothing is set aside, made or written through it, and the run keeps that root's files in a private
    // folder of its own, named in the log; it holds to that folder even once the folder is back (the disk mounted
    // while the client runs). So does a link on the way to the root (the user's whole ~/.local/share on that
    // disk).
    void rootLinkToMissingFolder_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("onTheWay");
        for (const char* szFolder : {"data folder", "cache folder", "logs"}) {
            QTest::addRow("%s", szFolder) << QString(szFolder) << false;
        }
        QTest::addRow("data folder's base") << QString("data folder") << true;
        QTest::addRow("cache folder's base") << QString("cache folder") << true;
    }
    void rootLinkToMissingFolder() {
        RemoveRoots();
        QFETCH(QString, folder);
        QFETCH(bool, onTheWay);
        const QString strDisk = Outside() + "disk";
        const QString strTarget = strDisk + "/" + QString(QTest::currentDataTag()).replace(' ', '-');
        QVERIFY(QDir().mkpath(Outside()));
        // On the way: the base folder of the root (XDG_DATA_HOME, XDG_CACHE_HOME) is the link, in a home of the
        // row's own.
        QTemporaryDir home(Outside() + "home-XXXXXX");
        QVERIFY(home.isValid());
        const char* szVariable = folder == "data folder" ? "XDG_DATA_HOME" : "XDG_CACHE_HOME";
        const CEnvironmentSet base(szVariable,
                                   onTheWay ? QFile::encodeName(home.filePath("base")) : qgetenv(szVariable));
        const auto decideAgain = qScopeGuard([] { platform::decideRunPlacesAndEnvironment(); });
        const QString strPlace = onTheWay ? home.filePath("base/NimboLumadeskIntl/") : RootPlace(folder);
        const QString strLink = onTheWay ? home.filePath("base") : QDir::cleanPath(strPlace);
        QVERIFY(QDir().mkpath(QFileInfo(strLink).path()));
        QVERIFY(QFile::link(strTarget, strLink));

        platform::decideRunPlacesAndEnvironment();
        const QString strUsed = RootGetter(folder);
        QVERIFY2(strUsed != strPlace && strUsed.endsWith('/'), qPrintable(strUsed));
        QVERIFY(testIsOwnEntry(strUsed, true));
        QCOMPARE(testFileMode(strUsed), 0700);
        QCOMPARE(QFileInfo(strLink).symLinkTarget(), strTarget);
        QCOMPARE(testSetAsideBeside(strLink), QStringList());
        QVERIFY(!QFileInfo::exists(strDisk));
        const QList<STRU_UNUSED_ROOT> listRoots = globalUnusedRootFolders();
        QCOMPARE(listRoots.size(), 1);
        QCOMPARE(listRoots.first().strPlace, QDir::cleanPath(strPlace));
        QCOMPARE(listRoots.first().strShown, strTarget);
        QCOMPARE(listRoots.first().eFault, platform::PlaceFault::unreachable);
        QCOMPARE(listRoots.first().strStandIn + "/", strUsed);
        // The run works there: settings are saved and read back, the log is written.
        QVERIFY(SaveAsAtExit());
        const QString strLog = ClientLog();
        QVERIFY2(
            strLog.contains(
                onTheWay
                    ? QString("%1 cannot be reached: %2 on its way leads to nothing")
                          .arg(QDir::cleanPath(strPlace), strTarget)
                    : QString("%1 is a link to %2, which cannot be reached").arg(QDir::cleanPath(strPlace), strTarget)),
            qPrintable(strLog));

        // The disk is back while the client runs: the run keeps to its own folder and leaves the user's alone.
        QVERIFY(QDir().mkpath(strTarget));
        QCOMPARE(RootGetter(folder), strUsed);
        QVERIFY(SaveAsAtExit());
        ClientLog();
        QCOMPARE(QDir(strTarget).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(QFileInfo(strLink).symLinkTarget(), strTarget);
        QVERIFY(QDir(strUsed).removeRecursively());

        // The next start with the disk there uses the user's folder.
        platform::decideRunPlacesAndEnvironment();
        QCOMPARE(RootGetter(folder), strPlace);
        QCOMPARE(globalUnusedRootFolders().size(), 0);
    }

    // The way to a root, and the variables that name it: a relative XDG variable is ignored (the default below
    // the home is used, nothing is made below the working folder); a home that does not exist is never made,
    // and a file on the way is left as it is; in both the run keeps its files in a folder of its own and says
    // why. A home where nothing can be made (read-only) makes the run keep its files elsewhere too and say so.
    void wayToRoot_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("fault");
        QTest::newRow("relative variable") << QString("relative variable") << int(platform::PlaceFault::none);
        QTest::newRow("home missing") << QString("home missing") << int(platform::PlaceFault::noHome);
        QTest::newRow("file on the way") << QString("file on the way") << int(platform::PlaceFault::notAFolder);
        QTest::newRow("home read-only") << QString("home read-only") << int(platform::PlaceFault::cannotMake);
    }
    void wayToRoot() {
        QFETCH(QString, way);
        QFETCH(int, fault);
        const bool bInChild = qEnvironmentVariableIsSet("OWNFILE_IN_NAMESPACE");
        QVERIFY(QDir().mkpath(Outside()));
        // The row's home; the read-only one is a read-only mount (root writes into any folder), in a namespace
        // of the row's own, outside what init() removes.
        const QString strHome = way == "home read-only" ? MountPlace("home") : Outside() + "home";
        if (way == "home read-only" && !bInChild) {
            QVERIFY(QDir(strHome).removeRecursively() && QDir().mkpath(strHome));
            const QString strSkip = RunRowInNamespace(QString("mount --bind -o ro '%1' '%1'").arg(strHome));
            QVERIFY(QDir(strHome).removeRecursively());
            if (!strSkip.isEmpty()) {
                QSKIP(qPrintable(strSkip));
            }
            return;
        }
        QTemporaryDir working(Outside() + "working-XXXXXX");
        QVERIFY(working.isValid());
        const QString strKept = QDir::currentPath();
        QVERIFY(QDir::setCurrent(working.path()));
        const auto back = qScopeGuard([&strKept] {
            QDir::setCurrent(strKept);
            platform::decideRunPlacesAndEnvironment();
        });
        if (way != "home missing") {
            QVERIFY(QDir().mkpath(strHome));
        }
        QString strPlace = strHome + "/.local/share/NimboLumadeskIntl";
        QByteArray variable = way == "relative variable" ? QByteArray("relative/share") : QByteArray();
        if (way == "file on the way") {
            QVERIFY(WriteOwnFile("list", strHome + "/file"));
            variable = QFile::encodeName(strHome + "/file/share");
            strPlace = strHome + "/file/share/NimboLumadeskIntl";
        }
        const CEnvironmentSet homeSet("HOME", QFile::encodeName(strHome));
        const CEnvironmentSet dataSet("XDG_DATA_HOME", variable);
        const QByteArray homeBefore = testFingerprint(strHome);

        platform::decideRunPlacesAndEnvironment();
        const QString strUsed = globalGetAppDataDir();
        QCOMPARE(QDir(working.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        if (fault == int(platform::PlaceFault::none)) {
            QCOMPARE(strUsed, strPlace + "/");
            QVERIFY(SaveAsAtExit());
            return;
        }
        QVERIFY2(strUsed.contains("/NimboLumadeskIntl-"), qPrintable(strUsed));
        const QList<STRU_UNUSED_ROOT> listRoots = globalUnusedRootFolders();
        QVERIFY(!listRoots.isEmpty());
        QCOMPARE(listRoots.first().strPlace, strPlace);
        QCOMPARE(int(listRoots.first().eFault), fault);
        QVERIFY(SaveAsAtExit());
        QCOMPARE(testFingerprint(strHome), homeBefore);
        QVERIFY(QDir(strUsed).removeRecursively());
        const CRecordedBoxes boxes;
        globalTellUnusedRootFolders();
        QCOMPARE(CRecordedBoxes::Texts().size(), 1);
        QVERIFY2(CRecordedBoxes::Texts().first().contains(way == "home missing" ? strHome : strPlace),
                 qPrintable(CRecordedBoxes::Texts().first()));
    }

    // Every folder from "/" to the data folder, and every link on the way or at it with the folder it lies in,
    // by owner and by who may write it: the user's or root's, and writable by no one else, is used; anything
    // else is left exactly as it is, whoever runs the test (root with a user's HOME meets the user's folders and
    // links), and the run keeps its files in a folder of its own and says why. The ordinary users that make such
    // ways stay usable: a home below /tmp (root's, with the sticky bit), folders of the user's private group
    // (umask 002), ~/.local/share a link to the user's folder on another disk. A name that is not UTF-8 text is
    // not used: the client's paths could not name it.
    void wayOwnersAndWriters_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("asRoot");  // the fault when the test runs as root
        QTest::addColumn<int>("asUser");  // and as an ordinary user
        const auto row = [](const char* szWay, platform::PlaceFault eRoot, platform::PlaceFault eUser) {
            QTest::newRow(szWay) << QString(szWay) << int(eRoot) << int(eUser);
        };
        using F = platform::PlaceFault;
        row("the user's own way", F::none, F::none);
        row("home below /tmp", F::none, F::none);
        row("every folder of the user's private group, 0775", F::none, F::none);
        row("share folder a link to the user's folder on another disk", F::none, F::none);
        row("share folder a link to a link to the user's folder", F::none, F::none);
        row("home of root's with the sticky bit, writable by everyone", F::none, F::none);
        row("home of another user", F::othersFolder, F::othersFolder);
        row("data folder of the user's own in another user's share folder", F::othersFolder, F::othersFolder);
        row("share folder a link of another user", F::othersFolder, F::othersFolder);
        row("share folder a link in another user's folder", F::othersFolder, F::othersFolder);
        row("share folder a link to another user's folder", F::othersFolder, F::othersFolder);
        row("data folder a link of another user to a folder of the user's", F::othersFolder, F::othersFolder);
        row("share folder writable by another group", F::sharedPlace, F::sharedPlace);
        row("share folder writable by everyone", F::sharedPlace, F::sharedPlace);
        row("home of the user's own with the sticky bit, writable by everyone", F::none, F::sharedPlace);
        row("share folder a link to a folder everyone may write", F::sharedPlace, F::sharedPlace);
        row("share folder a link to a system folder", F::systemPlace, F::othersFolder);
        row("home name not UTF-8", F::notText, F::notText);
    }
    void wayOwnersAndWriters() {
        QFETCH(QString, way);
        QFETCH(int, asRoot);
        QFETCH(int, asUser);
        const int fault = ::geteuid() == 0 ? asRoot : asUser;
        if ((way.contains("another user") || way.contains("another group") || way.contains("of root's")) &&
            ::geteuid() != 0) {
            QSKIP("only root makes a folder or link of another owner");
        }
        const struct passwd* pUser = ::getpwuid(::geteuid());
        QVERIFY(pUser);
        const gid_t userGroup = pUser->pw_gid;
        if (way.contains("private group")) {
            const struct group* pGroup = ::getgrgid(userGroup);
            if (!pGroup ||
                (pGroup->gr_mem[0] && (QByteArray(pGroup->gr_mem[0]) != pUser->pw_name || pGroup->gr_mem[1]))) {
                QSKIP("the test's user has no private group");
            }
        }
        const uid_t other = CPlantedEntry::kOtherOwner;
        const auto own = [](const QString& strPath, mode_t mode, uid_t uid = ::geteuid(), gid_t gid = ::getegid()) {
            return QDir().mkpath(strPath) && ::chown(QFile::encodeName(strPath).constData(), uid, gid) == 0 &&
                   ::chmod(QFile::encodeName(strPath).constData(), mode) == 0;
        };
        const auto link = [](const QString& strTarget, const QString& strPath, uid_t uid = ::geteuid()) {
            return QFile::link(strTarget, strPath) && ::lchown(QFile::encodeName(strPath).constData(), uid, uid) == 0;
        };
        QVERIFY(QDir().mkpath(Outside()));
        std::unique_ptr<QTemporaryDir> pBelowTmp;
        QString strBase = Outside() + "way";
        if (way == "home below /tmp") {
            pBelowTmp = std::make_unique<QTemporaryDir>("/tmp/ownfile-way-XXXXXX");
            QVERIFY(pBelowTmp->isValid());
            strBase = pBelowTmp->path();
        }
        QVERIFY(QDir(strBase).removeRecursively());
        QVERIFY(own(strBase, 0755));
        const QByteArray home = way == "home name not UTF-8" ? QFile::encodeName(strBase) + "/G\xfcnter"
                                                             : QFile::encodeName(strBase + "/home");
        const QString strHome = QFile::decodeName(home);
        const QString strShare = strHome + "/.local/share";
        const QByteArray place = home + "/.local/share/NimboLumadeskIntl";
        const QString strPlace = QFile::decodeName(place);
        const QString strElsewhere = strBase + "/disk/share";
        // (Qt's folder removal cannot name it.)
        const auto removeHome = qScopeGuard([&home] { ::rmdir(home.constData()); });
        if (way == "home name not UTF-8") {
            QCOMPARE(::mkdir(home.constData(), 0700), 0);
        } else if (way.startsWith("home of") || way.startsWith("every folder")) {
            const bool bGroup = way.contains("0775");
            const mode_t mode = bGroup ? 0775 : way.contains("sticky") ? 01777 : 0755;
            const uid_t owner = way.contains("another user") ? other : way.contains("root's") ? 0 : ::geteuid();
            QVERIFY(own(strHome, mode, owner, bGroup ? userGroup : owner));
            QVERIFY(own(strHome + "/.local", bGroup ? 0775 : 0700, ::geteuid(), bGroup ? userGroup : ::getegid()));
            QVERIFY(own(strShare, bGroup ? 0775 : 0700, ::geteuid(), bGroup ? userGroup : ::getegid()));
        } else {
            const bool bLocalOthers = way.contains("link in another user's folder");
            QVERIFY(own(strHome, 0700));
            QVERIFY(own(strHome + "/.local", bLocalOthers ? 0755 : 0700, bLocalOthers ? other : ::geteuid()));
            if (way.startsWith("share folder a link")) {
                QString strTarget = strElsewhere;
                if (way.endsWith("a system folder")) {
                    strTarget = "/usr/share";
                } else if (way.endsWith("another user's folder")) {
                    QVERIFY(own(strTarget, 0755, other, other));
                } else {
                    QVERIFY(own(strTarget, way.endsWith("everyone may write") ? 01777 : 0700));
                }
                if (way.contains("a link to a link")) {
                    QVERIFY(link(strTarget, strBase + "/disk/again"));
                    strTarget = strBase + "/disk/again";
                }
                QVERIFY(link(strTarget, strShare, way.contains("a link of another user") ? other : ::geteuid()));
            } else {
                const bool bShareOthers = way.startsWith("data folder of the user's own in another");
                const mode_t mode = way.endsWith("by everyone") ? 0777 : way.endsWith("another group") ? 0770 : 0700;
                QVERIFY(own(strShare, mode, bShareOthers ? other : ::geteuid(),
                            way.endsWith("another group") ? other : ::getegid()));
                if (bShareOthers) {
                    QVERIFY(own(strPlace, 0700));
                } else if (way.startsWith("data folder a link")) {
                    QVERIFY(own(strElsewhere, 0700));
                    QVERIFY(link(strElsewhere, strPlace, other));
                }
            }
        }
        const CEnvironmentSet homeSet("HOME", home);
        const CEnvironmentSet dataSet("XDG_DATA_HOME", QByteArray());
        const auto decideAgain = qScopeGuard([] { platform::decideRunPlacesAndEnvironment(); });
        const QByteArray before = testFingerprint(strBase);
        // What a run that took the system folder made there goes with the row.
        const bool bSystemHeld = QFileInfo::exists("/usr/share/NimboLumadeskIntl");
        const auto removeMade = qScopeGuard([bSystemHeld] {
            if (!bSystemHeld) {
                QDir("/usr/share/NimboLumadeskIntl").removeRecursively();
            }
        });

        platform::decideRunPlacesAndEnvironment();
        const QString strUsed = globalGetAppDataDir();
        if (fault == int(platform::PlaceFault::none)) {
            QCOMPARE(strUsed, strPlace + "/");
            QVERIFY2(globalUnusedRootFolders().isEmpty(), qPrintable(globalUnusedRootFolders().value(0).strShown));
            QVERIFY(SaveAsAtExit());
            return;
        }
        QVERIFY2(strUsed.contains("/NimboLumadeskIntl-"), qPrintable(strUsed));
        const QList<STRU_UNUSED_ROOT> listRoots = globalUnusedRootFolders();
        QVERIFY2(listRoots.size() == 1, qPrintable(listRoots.last().strPlace + " " + listRoots.last().strShown));
        QCOMPARE(listRoots.first().strPlace, strPlace);
        QVERIFY2(int(listRoots.first().eFault) == fault, qPrintable(listRoots.first().strShown));
        QVERIFY(SaveAsAtExit());
        QCOMPARE(testFingerprint(strBase), before);
        QCOMPARE(QFileInfo::exists("/usr/share/NimboLumadeskIntl"), bSystemHeld);
        if (way == "home name not UTF-8") {
            // Nothing is made in the home (whose name the listing above cannot follow).
            DIR* pHome = ::opendir(home.constData());
            QVERIFY(pHome);
            QStringList listMade;
            while (const struct dirent* pEntry = ::readdir(pHome)) {
                if (QByteArray(pEntry->d_name) != "." && QByteArray(pEntry->d_name) != "..") {
                    listMade << QFile::decodeName(pEntry->d_name);
                }
            }
            ::closedir(pHome);
            QCOMPARE(listMade, QStringList());
        }
        QVERIFY(QDir(strUsed).removeRecursively());
        const CRecordedBoxes boxes;
        globalTellUnusedRootFolders();
        QCOMPARE(CRecordedBoxes::Texts().size(), 1);
        QVERIFY2(CRecordedBoxes::Texts().first().contains(strPlace), qPrintable(CRecordedBoxes::Texts().first()));
    }

    // A link at the data folder to a folder that is missing, by where a folder for the run can be made: in the
    // system's temporary folder (TMPDIR) when it is the user's or a shared one with the sticky bit, else in the
    // user's runtime folder when it is the user's own and private, else in the standard /tmp; never at the root
    // of the file system (Qt names no temporary folder for a TMPDIR that does not exist), never in another
    // user's TMPDIR (root with a user's TMPDIR) and never through the link. Where none can be made the run keeps
    // nothing: every save fails and the box says so. Either way nothing reaches the folder once it is back. The
    // rows with read-only places run in a child of the test, in a user and mount namespace of its own: a
    // read-only mount of a folder of the test's, or of a tmpfs over /tmp with the test's own folders bound back.
    void standInPlace_data() {
        QTest::addColumn<QString>("tmpdir");
        QTest::addColumn<QString>("runtime");
        QTest::addColumn<bool>("tmpReadOnly");
        QTest::addColumn<QString>("kept");
        QTest::newRow("TMPDIR missing") << QString("missing") << QString("private") << false << QString("runtime");
        QTest::newRow("TMPDIR a file") << QString("a file") << QString("private") << false << QString("runtime");
        QTest::newRow("TMPDIR read-only") << QString("read-only") << QString("private") << false << QString("runtime");
        QTest::newRow("TMPDIR usable") << QString("usable") << QString("private") << false << QString("TMPDIR");
        QTest::newRow("TMPDIR of another user")
            << QString("another user's") << QString("private") << false << QString("runtime");
        QTest::newRow("TMPDIR missing, no runtime folder")
            << QString("missing") << QString("unset") << false << QString("/tmp");
        QTest::newRow("TMPDIR missing, runtime folder open to others")
            << QString("missing") << QString("0755") << false << QString("/tmp");
        QTest::newRow("TMPDIR missing, runtime folder a link")
            << QString("missing") << QString("link") << false << QString("/tmp");
        QTest::newRow("TMPDIR missing, runtime folder relative")
            << QString("missing") << QString("relative") << false << QString("/tmp");
        QTest::newRow("nowhere") << QString("missing") << QString("unset") << true << QString("nothing");
    }
    void standInPlace() {
        RemoveRoots();
        QFETCH(QString, tmpdir);
        QFETCH(QString, runtime);
        QFETCH(bool, tmpReadOnly);
        QFETCH(QString, kept);
        if (tmpdir == "another user's" && ::geteuid() != 0) {
            QSKIP("a folder of another owner is made by root");
        }
        QVERIFY(QDir().mkpath(Outside()));
        const QString strOwn = Outside() + "standin";
        // A read-only TMPDIR is a read-only mount of a folder of the test's; a read-only /tmp keeps the test's
        // own folders in it as they are. Either in a namespace of the row's own.
        const QString strReadOnly = MountPlace("tmpdir");
        if ((tmpReadOnly || tmpdir == "read-only") && !qEnvironmentVariableIsSet("OWNFILE_IN_NAMESPACE")) {
            QVERIFY(QDir().mkpath(strReadOnly));
            const QString strSkip = RunRowInNamespace(
                tmpReadOnly ? ReadOnlyTmpScript() : QString("mount --bind -o ro '%1' '%1'").arg(strReadOnly));
            if (!strSkip.isEmpty()) {
                QSKIP(qPrintable(strSkip));
            }
            return;
        }
        const QStringList listAtRoot = AtFileSystemRoot();
        QVERIFY(QDir().mkpath(strOwn));
        const QString strTmpdir =
            tmpdir == "read-only" ? strReadOnly : strOwn + "/" + QString(tmpdir).replace(' ', '-');
        if (tmpdir == "a file") {
            QVERIFY(WriteOwnFile("list", strTmpdir));
        } else if (tmpdir == "usable" || tmpdir == "another user's") {
            QVERIFY(QDir().mkpath(strTmpdir));
            QVERIFY(::chmod(QFile::encodeName(strTmpdir).constData(), 0700) == 0);
            if (tmpdir == "another user's") {
                QCOMPARE(::chown(QFile::encodeName(strTmpdir).constData(), CPlantedEntry::kOtherOwner,
                                 CPlantedEntry::kOtherOwner),
                         0);
            }
        }
        const QString strRuntime = strOwn + "/runtime";
        QVERIFY(QDir().mkpath(strRuntime + "-folder"));
        QVERIFY(QFile::setPermissions(strRuntime + "-folder", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        if (runtime == "link") {
            QVERIFY(QFile::link(strRuntime + "-folder", strRuntime));
        } else if (runtime != "unset") {
            QVERIFY(QDir().rename(strRuntime + "-folder", strRuntime));
            if (runtime == "0755") {
                QVERIFY(::chmod(QFile::encodeName(strRuntime).constData(), 0755) == 0);
            }
        }
        // A relative runtime folder names the right folder from the working folder, and is ignored all the same.
        const QString strKept = QDir::currentPath();
        QVERIFY(QDir::setCurrent(strOwn));
        const auto back = qScopeGuard([&strKept] { QDir::setCurrent(strKept); });
        const CEnvironmentSet tmpdirSet("TMPDIR", QFile::encodeName(strTmpdir));
        const CEnvironmentSet runtimeSet("XDG_RUNTIME_DIR", runtime == "unset"      ? QByteArray()
                                                            : runtime == "relative" ? QByteArray("runtime")
                                                                                    : QFile::encodeName(strRuntime));
        const auto decideAgain = qScopeGuard([] { platform::decideRunPlacesAndEnvironment(); });
        const QString strDisk = Outside() + "disk";
        const QString strTarget = strDisk + "/" + QString(QTest::currentDataTag()).replace(' ', '-');
        QVERIFY(QDir().mkpath(QFileInfo(QDir::cleanPath(DataRoot())).path()));
        QVERIFY(QFile::link(strTarget, QDir::cleanPath(DataRoot())));

        platform::decideRunPlacesAndEnvironment();
        const QString strUsed = globalGetAppDataDir();
        const QString strKeptIn = kept == "runtime" ? strRuntime : kept == "TMPDIR" ? strTmpdir : QString("/tmp");
        if (kept == "nothing") {
            QVERIFY2(!QFileInfo::exists(strUsed) && !strUsed.startsWith(QDir::cleanPath(DataRoot())),
                     qPrintable(strUsed));
            QVERIFY(!SaveAsAtExit());
        } else {
            QVERIFY2(strUsed.startsWith(strKeptIn + "/NimboLumadeskIntl-") && strUsed.endsWith('/'),
                     qPrintable(strUsed));
            QVERIFY(testIsOwnEntry(strUsed, true));
            QCOMPARE(testFileMode(strUsed), 0700);
            QVERIFY(SaveAsAtExit());
        }
        // Qt and the programs the client starts get a temporary folder that exists, never "".
        QVERIFY2(!QDir::tempPath().isEmpty() && QDir::tempPath() != "/", qPrintable(QDir::tempPath()));
        QCOMPARE(QDir(strOwn).entryList({"NimboLumadeskIntl*"}, QDir::AllEntries), QStringList());
        if (tmpdir == "another user's") {
            QCOMPARE(QDir(strTmpdir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        }
        QCOMPARE(AtFileSystemRoot(), listAtRoot);
        {
            const CRecordedBoxes boxes;
            globalTellUnusedRootFolders();
            QCOMPARE(CRecordedBoxes::Texts().size(), 1);
            QVERIFY2(CRecordedBoxes::Texts().first().contains(strTarget), qPrintable(CRecordedBoxes::Texts().first()));
            QCOMPARE(CRecordedBoxes::Texts().first().contains("this run keeps none of its settings and files"),
                     kept == "nothing");
        }

        // The disk is back while the client runs: what the run saves at its end stays off it.
        QVERIFY(QDir().mkpath(strTarget));
        QCOMPARE(globalGetAppDataDir(), strUsed);
        QCOMPARE(SaveAsAtExit(), kept != "nothing");
        QCOMPARE(QDir(strTarget).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(QFileInfo(QDir::cleanPath(DataRoot())).symLinkTarget(), strTarget);
        QCOMPARE(AtFileSystemRoot(), listAtRoot);
        if (kept != "nothing") {
            QVERIFY(QDir(strUsed).removeRecursively());
        }
    }

    // The user moves the base folder of a root to another disk while the client runs: the folder is renamed
    // and a link to the new place is put in its stead. Nothing the run writes from then on lands where the link
    // leads: a save that was under way ends in the folder the run started with, and so do Qt's own settings
    // and the log, which write through the run's hold on their folders; a getter asked after the swap leads
    // nowhere, and the log says so.
    void baseSwappedForLinkWhileWriting_data() {
        QTest::addColumn<QString>("folder");
        QTest::addRow("data folder's base") << QString("data folder");
        QTest::addRow("cache folder's base") << QString("cache folder");
    }
    void baseSwappedForLinkWhileWriting() {
        QFETCH(QString, folder);
        QVERIFY(QDir().mkpath(Outside()));
        QTemporaryDir home(Outside() + "home-XXXXXX");
        QVERIFY(home.isValid());
        const QString strBase = home.filePath("base");
        const QString strMoved = home.filePath("base-moved");
        const QString strElsewhere = home.filePath("elsewhere");
        QVERIFY(QDir().mkpath(strBase));
        QVERIFY(QDir().mkpath(strElsewhere));
        const auto decideAgain = qScopeGuard([] { platform::decideRunPlacesAndEnvironment(); });
        const auto restore = qScopeGuard([&] {
            LogInit(std::wstring());
            if (QFileInfo(strBase).isSymLink()) {
                QFile::remove(strBase);
            }
        });
        const CEnvironmentSet base(folder == "data folder" ? "XDG_DATA_HOME" : "XDG_CACHE_HOME",
                                   QFile::encodeName(strBase));
        platform::decideRunPlacesAndEnvironment();
        globalKeepQtSettingsInDataFolder();
        const QString strRoot = RootGetter(folder);
        QCOMPARE(strRoot, strBase + "/NimboLumadeskIntl/");
        const QString strLog = (folder == "data folder" ? CacheRoot() : strMoved + "/NimboLumadeskIntl/") + "logs/" +
                               qzlog::kClientLogName;
        LogInit(globalGetLogsDir().toStdWString());
        CSaveFile save(strRoot + "saved.dat");
        QVERIFY(save.open(QIODevice::WriteOnly));

        QVERIFY(QDir().rename(strBase, strMoved));
        QVERIFY(QFile::link(strElsewhere, strBase));
        QCOMPARE(save.write("saved"), 5);
        QVERIFY(save.Commit());
        QZ_LOG(L"NimboLumadeskIntl.log", enum_log_level_info, "baseSwappedForLinkWhileWriting", "%s",
               "written after the swap");
        {
            QSettings qtOwn(QSettings::IniFormat, QSettings::UserScope, "tst_ownfile", "swapped");
            qtOwn.setValue("key", "value");
            qtOwn.sync();
            QCOMPARE(qtOwn.status(), QSettings::NoError);
        }
        QCOMPARE(RootGetter(folder), QString(platform::kNowhere) + "/");
        SaveAsAtExit();
        qzlog::FlushRepeatedLines();

        QCOMPARE(QDir(strElsewhere).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        QFile saved(strMoved + "/NimboLumadeskIntl/saved.dat");
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray("saved"));
        if (folder == "data folder") {
            QCOMPARE(QSettings(strMoved + "/NimboLumadeskIntl/tst_ownfile/swapped.ini", QSettings::IniFormat)
                         .value("key")
                         .toString(),
                     QString("value"));
        }
        QFile log(strLog);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString strLogged = QString::fromUtf8(log.readAll());
        QVERIFY2(strLogged.contains("written after the swap"), qPrintable(strLogged));
        QCOMPARE(strLogged.count(strBase + "/NimboLumadeskIntl no longer leads to the folder this run started with"),
                 1);
    }

    // A folder of another user's where the client keeps one of its folders (in its data folder, or in the
    // folder the data folder's link leads to: a data folder moved to /srv by root) is set aside as it is,
    // neither made private nor written into, and a folder of the client's own is made in its place. Only root
    // can make a folder owned by another user.
    void othersFolderBelowRoot_data() {
        QTest::addColumn<bool>("linked");
        QTest::addColumn<QString>("sub");
        for (const char* szSub : {"users", "update"}) {
            QTest::addRow("data folder, %s", szSub) << false << QString(szSub);
            QTest::addRow("linked data folder, %s", szSub) << true << QString(szSub);
        }
    }
    void othersFolderBelowRoot() {
        RemoveRoots();
        QFETCH(bool, linked);
        QFETCH(QString, sub);
        if (::geteuid() != 0) {
            QSKIP("only root can make a folder owned by another user");
        }
        const uid_t other = 65534;
        QString strBase = DataRoot();
        if (linked) {
            QVERIFY(QDir().mkpath(Outside()));
            QVERIFY(QFile::setPermissions(Outside(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            QVERIFY(QDir().mkpath(QFileInfo(QDir::cleanPath(DataRoot())).path()));
            QVERIFY(QFile::link(QDir::cleanPath(Outside()), QDir::cleanPath(DataRoot())));
            strBase = Outside();
        }
        platform::decideRunPlacesAndEnvironment();
        QCOMPARE(globalGetAppDataDir(), DataRoot());
        const QString strTheirs = strBase + sub;
        QVERIFY(QDir().mkpath(strTheirs));
        QVERIFY(QFile::setPermissions(strTheirs, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                     QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                     QFile::ExeOther));
        QVERIFY(WriteOwnFile("list", strTheirs + "/theirs"));
        QCOMPARE(::chown(QFile::encodeName(strTheirs + "/theirs").constData(), other, other), 0);
        QCOMPARE(::chown(QFile::encodeName(strTheirs).constData(), other, other), 0);

        const QString strGot = sub == "users" ? globalGetUserDir(7) : globalGetUpdateDir();
        QVERIFY2(strGot.startsWith(DataRoot() + sub + "/"), qPrintable(strGot));
        const QStringList listAside = testSetAsideBeside(strTheirs);
        QCOMPARE(listAside.size(), 1);
        const QString strAside = QDir(strBase).filePath(listAside.first());
        struct stat aside {};
        QCOMPARE(::lstat(QFile::encodeName(strAside).constData(), &aside), 0);
        QCOMPARE(aside.st_uid, other);
        QCOMPARE(testFileMode(strAside), 0755);
        QCOMPARE(QDir(strAside).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"theirs"});
        struct stat made {};
        QCOMPARE(::lstat(QFile::encodeName(strTheirs).constData(), &made), 0);
        QVERIFY(S_ISDIR(made.st_mode));
        QCOMPARE(made.st_uid, ::geteuid());
        QCOMPARE(testFileMode(strTheirs), 0700);
        QVERIFY(ClientLog().contains(QString("%1/ was not the client's").arg(DataRoot() + sub)));
    }
};

QTEST_GUILESS_MAIN(TestOwnFile)
#include "tst_ownfile.moc"
