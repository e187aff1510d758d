// The client's files and folders stay its own. In the place of a file that it loads, saves, keeps its settings
// in or keeps a store in, a link (to a file, to a folder, to nothing), a FIFO, a second name of a file
// elsewhere or a folder is set aside as it is and the file made anew, with nothing elsewhere read or changed
// and without waiting on the FIFO. In the place of one of its folders, a link, a file or a FIFO is set aside
// and a private folder made, and the log says so once it is open; a folder of its own that others may enter
// is closed to them. At a root of its folders (the data folder, the cache folder, the folder of the logs) a
// link to a folder of the user's outside the system's folders is the user's folder moved elsewhere: it is
// followed, and the folder keeps its mode; a link to a shared place (a folder everyone may write, or with the
// sticky bit) or to a system folder (whoever runs the test: root owns /etc) is set aside. A link there to a
// folder that is missing (a disk not mounted) stays as it is, and the run keeps its files in a private folder
// of its own until its end, the folder back or not: in the system's temporary folder, else in the user's
// runtime folder, else in the standard /tmp, never at "/"; where none can be made, the run keeps nothing and
// says so. A folder of another user's where the client keeps a folder is set aside, whoever runs the test.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include <algorithm>
#include <memory>

#include "DatFile.h"
#include "GlobalSetting.h"
#include "OwnFile.h"
#include "PlantedEntry.h"
#include "SqliteStore.h"
#include "TestFiles.h"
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

}  // namespace

class TestOwnFile : public QObject {
    Q_OBJECT

private slots:
    // The client's folders, and what earlier rows set aside beside them, are gone (a link itself, never what
    // it leads to).
    void init() {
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

    void foldersOfTheClient_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("followed");  // the link stays and the folder it leads to is used
        for (const char* szFolder : {"data folder", "cache folder", "logs", "update", "alert store's"}) {
            const bool bRoot = QByteArray(szFolder) != "update" && QByteArray(szFolder) != "alert store's";
            for (const char* szKind : {"missing", "own folder others may enter", "link to folder",
                                       "link to folder of another owner", "link", "dangling link", "file", "FIFO"}) {
                // (A link to nothing at a root is the user's folder out of reach: rootLinkToMissingFolder.)
                if (bRoot && QByteArray(szKind) == "dangling link") {
                    continue;
                }
                QTest::addRow("%s, %s", szFolder, szKind)
                    << QString(szFolder) << QString(szKind) << (bRoot && QByteArray(szKind) == "link to folder");
            }
        }
    }
    void foldersOfTheClient() {
        QFETCH(QString, folder);
        QFETCH(QString, kind);
        QFETCH(bool, followed);
        if (kind.endsWith("another owner") && ::geteuid() != 0) {
            QSKIP("a folder of another owner is made by root");
        }
        const QString strPlace = folder == "data folder"     ? DataRoot()
                                 : folder == "cache folder"  ? CacheRoot()
                                 : folder == "update"        ? DataRoot() + "update/"
                                 : folder == "alert store's" ? DataRoot() + "users/7/alertmsg/"
                                                             : CacheRoot() + "logs/";
        const auto getter = [&] {
            return folder == "data folder"     ? globalGetAppDataDir()
                   : folder == "cache folder"  ? globalGetTempDir()
                   : folder == "update"        ? globalGetUpdateDir()
                   : folder == "alert store's" ? QFileInfo(globalGetAlertMsgDbPath(7)).path() + "/"
                                               : globalGetLogsDir();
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
        // A folder of the client's own is private; the folder a link leads to keeps the mode the user gave it.
        QCOMPARE(testFileMode(strPlace), followed ? 0750 : 0700);
        const bool bSetAside = kind != "missing" && !kind.startsWith("own") && !followed;
        if (followed) {
            QVERIFY(QFileInfo(QDir::cleanPath(strPlace)).isSymLink());
            QCOMPARE(QFileInfo(QDir::cleanPath(strPlace)).symLinkTarget(), planted.Target());
            QVERIFY(QFileInfo::exists(strPlace + "kept"));
            QCOMPARE(testSetAsideBeside(strPlace), QStringList());
        } else if (bSetAside) {
            QVERIFY(testIsOwnEntry(strPlace, true));
            QVERIFY(planted.KeptAside());
            QVERIFY(planted.OutsideUnchanged());
        } else {
            QVERIFY(testIsOwnEntry(strPlace, true));
            QCOMPARE(testSetAsideBeside(strPlace), QStringList());
            QCOMPARE(QFileInfo::exists(strPlace + "kept"), kind.startsWith("own"));
        }

        // The log, opened after the folders it lives in were made, tells what was set aside.
        LogInit(globalGetLogsDir().toStdWString());
        qzlog::FlushRepeatedLines();
        QFile log(globalGetLogsDir() + qzlog::kClientLogName);
        const QString strLog = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
        LogInit(std::wstring());
        const bool bSaid = strLog.contains(QString("%1 was not the client's").arg(strPlace)) &&
                           strLog.contains(QString("set aside as %1.damaged-").arg(QDir::cleanPath(strPlace)));
        QVERIFY2(bSaid == bSetAside, qPrintable(strLog));
    }

    // A link at a root to a folder of the user's, by the folder's mode: one that everyone may write or that has
    // the sticky bit is a shared place (/tmp, a drop folder), not the user's folder moved elsewhere, and is set
    // aside; a folder of the user's own is followed, a group's (copied with cp -r under umask 002) too. The
    // folder a link leads to keeps its mode either way.
    void rootLinkByFolderMode_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("followed");
        for (const char* szFolder : {"data folder", "cache folder", "logs"}) {
            for (const char* szMode : {"1777", "0777", "1770"}) {
                QTest::addRow("%s, %s", szFolder, szMode) << QString(szFolder) << QString(szMode) << false;
            }
            for (const char* szMode : {"0775", "0755", "0700"}) {
                QTest::addRow("%s, %s", szFolder, szMode) << QString(szFolder) << QString(szMode) << true;
            }
        }
    }
    void rootLinkByFolderMode() {
        QFETCH(QString, folder);
        QFETCH(QString, mode);
        QFETCH(bool, followed);
        const QString strPlace = folder == "data folder"    ? DataRoot()
                                 : folder == "cache folder" ? CacheRoot()
                                                            : CacheRoot() + "logs/";
        QVERIFY(QDir().mkpath(QFileInfo(QDir::cleanPath(strPlace)).path()));
        CPlantedEntry planted;
        QVERIFY(planted.Plant("link to folder of mode " + mode, strPlace, Outside()));
        const auto folderMode = [&planted] {
            struct stat info {};
            return ::lstat(QFile::encodeName(planted.Target()).constData(), &info) == 0
                       ? QString::number(info.st_mode & 07777, 8).rightJustified(4, QLatin1Char('0'))
                       : QString();
        };

        const QString strGot = folder == "data folder"    ? globalGetAppDataDir()
                               : folder == "cache folder" ? globalGetTempDir()
                                                          : globalGetLogsDir();
        QCOMPARE(strGot, strPlace);
        QCOMPARE(folderMode(), mode);
        QCOMPARE(QFileInfo(QDir::cleanPath(strPlace)).isSymLink(), followed);
        if (followed) {
            QCOMPARE(QFileInfo(QDir::cleanPath(strPlace)).symLinkTarget(), planted.Target());
            QCOMPARE(testSetAsideBeside(strPlace), QStringList());
        } else {
            QVERIFY(testIsOwnEntry(strPlace, true));
            QCOMPARE(testFileMode(strPlace), 0700);
            QVERIFY(planted.KeptAside());
            QVERIFY(planted.OutsideUnchanged());
        }
    }

    // A link at a root, by the place of the folder it leads to, whoever runs the test (as root, /etc is a folder
    // of the user's own, not writable by others): a system folder, or a folder of the user's inside one (under
    // /var/tmp), is set aside, what it leads to untouched; a folder of the user's outside the home and outside
    // the system's folders (a disk mounted elsewhere; the system's temporary folder here) is followed.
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
                << QString(szFolder) << QDir::tempPath() + "/" << true;
            // The folders of homes, services, programs and disks themselves; a folder of the user's below them.
            for (const char* szTop : {"/home", "/media", "/mnt", "/opt", "/root", "/srv"}) {
                QTest::addRow("%s, %s", szFolder, szTop) << QString(szFolder) << QString(szTop) << false;
                QTest::addRow("%s, user's folder in %s", szFolder, szTop)
                    << QString(szFolder) << QString(szTop) + "/" << true;
            }
        }
    }
    void rootLinkByPlace() {
        QFETCH(QString, folder);
        QFETCH(QString, target);
        QFETCH(bool, followed);
        const QString strPlace = RootPlace(folder);
        if (!QFileInfo(QDir::cleanPath(target)).isDir()) {
            QSKIP(qPrintable(target + " is not on this system"));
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

        QCOMPARE(RootGetter(folder), strPlace);
        QCOMPARE(QFileInfo(QDir::cleanPath(strPlace)).isSymLink(), followed);
        QCOMPARE(testFileMode(strTarget), iTargetMode);
        if (followed) {
            QCOMPARE(testSetAsideBeside(strPlace), QStringList());
            return;
        }
        QVERIFY(testIsOwnEntry(strPlace, true));
        QCOMPARE(testFileMode(strPlace), 0700);
        const QStringList listAside = testSetAsideBeside(strPlace);
        QCOMPARE(listAside.size(), 1);
        const QString strAside = QFileInfo(QDir::cleanPath(strPlace)).absoluteDir().filePath(listAside.first());
        struct stat aside {};
        QCOMPARE(::lstat(QFile::encodeName(strAside).constData(), &aside), 0);
        QCOMPARE(aside.st_ino, link.st_ino);
        QCOMPARE(QFileInfo(strAside).symLinkTarget(), strTarget);
        QCOMPARE(QDir(strTarget).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), listTargetHeld);
        QVERIFY(ClientLog().contains(QString("%1 was not the client's").arg(strPlace)));
    }

    // A link at a root to a folder that is missing (the user's folder on a disk that is not mounted) stays as it
    // is: nothing is set aside, made or written through it, and the run keeps that root's files in a private
    // folder of its own, named in the log; it holds to that folder while the link stays, even once the folder is
    // back (the disk mounted while the client runs).
    void rootLinkToMissingFolder_data() {
        QTest::addColumn<QString>("folder");
        for (const char* szFolder : {"data folder", "cache folder", "logs"}) {
            QTest::addRow("%s", szFolder) << QString(szFolder);
        }
    }
    void rootLinkToMissingFolder() {
        QFETCH(QString, folder);
        const QString strPlace = RootPlace(folder);
        const QString strDisk = Outside() + "disk";
        const QString strTarget = strDisk + "/" + QTest::currentDataTag();
        QVERIFY(QDir().mkpath(Outside()));
        QVERIFY(QDir().mkpath(QFileInfo(QDir::cleanPath(strPlace)).path()));
        QVERIFY(QFile::link(strTarget, QDir::cleanPath(strPlace)));

        const QString strUsed = RootGetter(folder);
        QVERIFY2(strUsed != strPlace && strUsed.endsWith('/'), qPrintable(strUsed));
        QVERIFY(testIsOwnEntry(strUsed, true));
        QCOMPARE(testFileMode(strUsed), 0700);
        QCOMPARE(QFileInfo(QDir::cleanPath(strPlace)).symLinkTarget(), strTarget);
        QCOMPARE(testSetAsideBeside(strPlace), QStringList());
        QVERIFY(!QFileInfo::exists(strDisk));
        const QList<STRU_UNREACHABLE_ROOT> listRoots = globalUnreachableRootFolders();
        QVERIFY(std::any_of(listRoots.begin(), listRoots.end(), [&](const STRU_UNREACHABLE_ROOT& root) {
            return root.strPlace == QDir::cleanPath(strPlace) && root.strTarget == strTarget &&
                   root.strStandIn + "/" == strUsed;
        }));
        // The run works there: settings are saved and read back, the log is written.
        globalWriteSetting(DEF_SETTING_KEY_CURLOCATION, "Europe");
        QString strRead;
        QVERIFY(globalReadSetting(DEF_SETTING_KEY_CURLOCATION, strRead));
        QCOMPARE(strRead, QString("Europe"));
        const QString strLog = ClientLog();
        QVERIFY2(strLog.contains(
                     QString("%1 is a link to %2, which cannot be reached").arg(QDir::cleanPath(strPlace), strTarget)),
                 qPrintable(strLog));

        // The disk is back while the client runs: the run keeps to its own folder and leaves the user's alone.
        QVERIFY(QDir().mkpath(strTarget));
        QCOMPARE(RootGetter(folder), strUsed);
        globalWriteSetting(DEF_SETTING_KEY_CURLOCATION, "Asia");
        ClientLog();
        QCOMPARE(QDir(strTarget).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(QFileInfo(QDir::cleanPath(strPlace)).symLinkTarget(), strTarget);
        QVERIFY(QDir(strUsed).removeRecursively());
    }

    // A link at the data folder to a folder that is missing, by where a folder for the run can be made: in the
    // system's temporary folder (TMPDIR), else in the user's runtime folder when it is the user's own and
    // private, else in the standard /tmp; never at the root of the file system (Qt names no temporary folder
    // for a TMPDIR that does not exist) and never through the link. Where none can be made the run keeps
    // nothing: every save fails and the box says so. Either way nothing reaches the folder once it is back.
    // Rows with a read-only /tmp run in a child of the test, in a mount namespace of its own where a read-only
    // file system covers /tmp (root writes anywhere else).
    void standInPlace_data() {
        QTest::addColumn<QString>("tmpdir");
        QTest::addColumn<QString>("runtime");
        QTest::addColumn<bool>("tmpReadOnly");
        QTest::addColumn<QString>("kept");
        QTest::newRow("TMPDIR missing") << QString("missing") << QString("private") << false << QString("runtime");
        QTest::newRow("TMPDIR a file") << QString("a file") << QString("private") << false << QString("runtime");
        QTest::newRow("TMPDIR read-only") << QString("/tmp") << QString("private") << true << QString("runtime");
        QTest::newRow("TMPDIR usable") << QString("usable") << QString("private") << false << QString("TMPDIR");
        QTest::newRow("TMPDIR missing, no runtime folder")
            << QString("missing") << QString("unset") << false << QString("/tmp");
        QTest::newRow("TMPDIR missing, runtime folder open to others")
            << QString("missing") << QString("0755") << false << QString("/tmp");
        QTest::newRow("TMPDIR missing, runtime folder a link")
            << QString("missing") << QString("link") << false << QString("/tmp");
        QTest::newRow("nowhere") << QString("missing") << QString("unset") << true << QString("nothing");
    }
    void standInPlace() {
        QFETCH(QString, tmpdir);
        QFETCH(QString, runtime);
        QFETCH(bool, tmpReadOnly);
        QFETCH(QString, kept);
        if (tmpReadOnly && !qEnvironmentVariableIsSet("OWNFILE_TMP_READ_ONLY")) {
            QProcess child;
            child.setProcessChannelMode(QProcess::MergedChannels);
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("OWNFILE_TMP_READ_ONLY", "1");
            child.setProcessEnvironment(environment);
            child.start("unshare",
                        {"-r", "-m", "sh", "-c", "mount -t tmpfs -o ro tmpfs /tmp || exit 77; exec \"$0\" \"$1\"",
                         QCoreApplication::applicationFilePath(), QString("standInPlace:") + QTest::currentDataTag()});
            if (!child.waitForStarted(10000)) {
                QSKIP("no unshare to run the row in");
            }
            QVERIFY(child.waitForFinished(60000));
            const QByteArray output = child.readAll();
            if (child.exitCode() == 77) {
                QSKIP(qPrintable("no read-only /tmp can be mounted here: " + output));
            }
            QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
            return;
        }
        const QStringList listAtRoot = AtFileSystemRoot();
        QVERIFY(QDir().mkpath(qEnvironmentVariable("XDG_DATA_HOME")));
        QTemporaryDir own(qEnvironmentVariable("XDG_DATA_HOME") + "/standin-XXXXXX");
        QVERIFY(own.isValid());
        const QString strTmpdir = tmpdir == "missing"  ? own.filePath("no-such-folder")
                                  : tmpdir == "a file" ? own.filePath("a-file")
                                  : tmpdir == "usable" ? own.filePath("tmp")
                                                       : tmpdir;
        if (tmpdir == "a file") {
            QFile file(strTmpdir);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (tmpdir == "usable") {
            QVERIFY(QDir().mkpath(strTmpdir));
        }
        const QString strRuntime = own.filePath("runtime");
        QVERIFY(QDir().mkpath(strRuntime + "-folder"));
        QVERIFY(QFile::setPermissions(strRuntime + "-folder", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        if (runtime == "link") {
            QVERIFY(QFile::link(strRuntime + "-folder", strRuntime));
        } else if (runtime != "unset") {
            QVERIFY(QDir().rename(strRuntime + "-folder", strRuntime));
            if (runtime == "0755") {
                QVERIFY(QFile::setPermissions(strRuntime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                              QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                              QFile::ExeOther));
            }
        }
        const CEnvironmentSet tmpdirSet("TMPDIR", QFile::encodeName(strTmpdir));
        const CEnvironmentSet runtimeSet("XDG_RUNTIME_DIR",
                                         runtime == "unset" ? QByteArray() : QFile::encodeName(strRuntime));
        const QString strDisk = Outside() + "disk";
        const QString strTarget = strDisk + "/" + QString(QTest::currentDataTag()).replace(' ', '-');
        QVERIFY(QDir().mkpath(Outside()));
        QVERIFY(QDir().mkpath(QFileInfo(QDir::cleanPath(DataRoot())).path()));
        QVERIFY(QFile::link(strTarget, QDir::cleanPath(DataRoot())));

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
        QCOMPARE(AtFileSystemRoot(), listAtRoot);
        {
            const CRecordedBoxes boxes;
            globalTellUnreachableRootFolders();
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
