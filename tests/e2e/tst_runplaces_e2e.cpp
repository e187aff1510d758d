// The real client program started in each environment where a place it keeps its files in may not be usable:
// as root and as an ordinary user, in a user namespace for read-only places. Each row lists the row's own places
// (the home, the disks, the temporary folders) before the start and after the end, and the only changes allowed
// lie in the folders the run decided on: the roots it uses, its runtime folder, and the private stand-ins its log
// names. Nothing of the client's is ever made elsewhere, at "/" or in the system's folders: a client that may
// write "/" runs with a "/" of its own, an overlay of the root file system, and what its processes made, changed
// or removed there fails the row, whatever other programs do at "/" meanwhile. A root it cannot use is left
// exactly as it is, the message box ("Message") comes over the window and the log says why and where the run
// keeps its files instead; a run whose roots are all usable shows no box. Where a row opens the settings and their
// folder chooser (through the accessibility interface, tests/support/drive_window.py), neither makes anything
// outside those folders: no save folder in a home that is not the user's own, nor at "/", and no history of Qt's
// dialogs in the user's config folder. Rows that need root, a second user or a user namespace skip with the
// reason where the system refuses them.
//
// The program tested is the build's; LUMADESK_TEST_CLIENT names another build's program to run the table
// against it.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <memory>
#include <vector>

#include "BusSocket.h"
#include "ClientWindow.h"
#include "E2EClient.h"
#include "MarkedProcesses.h"
#include "RootOverlay.h"
#include "SimService.h"

namespace {

// Who runs the client: the test's own user as root, an ordinary user (uid 65534 by setpriv when the test runs
// as root, else the test's own user), or the test's user as root of a user namespace of its own whose mount
// namespace makes the row's read-only folders so.
enum class ERunner { Root, User, Namespace };

// The uid an ordinary user's rows run as when the test runs as root.
constexpr uid_t kOrdinaryUid = 65534;
// The owner of the folders of "another user".
constexpr uid_t kOtherUid = 4242;

QByteArray Encoded(const QString& strPath) {
    return QFile::encodeName(strPath);
}

bool IsAtOrBelow(const QString& strPath, const QString& strFolder) {
    return strPath == strFolder || strPath.startsWith(strFolder + '/');
}

// Path to description, of every entry below a folder (links not followed).
using Listing = QMap<QString, QString>;

void ListInto(Listing& listing, const QString& strFolder) {
    const QDir folder(strFolder);
    for (const QString& strName :
         folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString strPath = strFolder + "/" + strName;
        struct stat info {};
        if (::lstat(Encoded(strPath).constData(), &info) != 0) {
            continue;
        }
        listing.insert(strPath, testDescribeEntry(strPath, info));
        if (S_ISDIR(info.st_mode)) {
            ListInto(listing, strPath);
        }
    }
}

// The listing of a row: everything below each of the row's folders.
Listing ListPlaces(const QStringList& listFolders) {
    Listing listing;
    for (const QString& strFolder : listFolders) {
        ListInto(listing, strFolder);
    }
    return listing;
}

// The changes between two listings that lie outside the allowed folders: a change at or below one of them is
// allowed, and so is a folder made on the way to one.
QStringList ChangesOutside(const Listing& before, const Listing& after, const QStringList& listAllowed) {
    auto allowed = [&listAllowed](const QString& strPath, bool bNewFolder) {
        for (const QString& strFolder : listAllowed) {
            if (IsAtOrBelow(strPath, strFolder) || (bNewFolder && IsAtOrBelow(strFolder, strPath))) {
                return true;
            }
        }
        return false;
    };
    QStringList listChanges;
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (!after.contains(it.key())) {
            if (!allowed(it.key(), false)) {
                listChanges << "gone: " + it.key() + " (" + it.value() + ")";
            }
        } else if (after.value(it.key()) != it.value() && !allowed(it.key(), false)) {
            listChanges << "changed: " + it.key() + " (" + it.value() + " -> " + after.value(it.key()) + ")";
        }
    }
    for (auto it = after.begin(); it != after.end(); ++it) {
        if (!before.contains(it.key()) && !allowed(it.key(), it.value().startsWith('d'))) {
            listChanges << "made: " + it.key() + " (" + it.value() + ")";
        }
    }
    return listChanges;
}

bool MakeFolder(const QString& strPath, uid_t uid, mode_t mode) {
    return QDir().mkpath(strPath) && ::chown(Encoded(strPath).constData(), uid, uid) == 0 &&
           ::chmod(Encoded(strPath).constData(), mode) == 0;
}

bool WriteFile(const QString& strPath, const QByteArray& content, uid_t uid) {
    QFile file(strPath);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size() &&
           file.flush() && ::fchown(file.handle(), uid, uid) == 0 && ::fchmod(file.handle(), 0600) == 0;
}

bool MakeLink(const QString& strTarget, const QString& strPath, uid_t uid) {
    return ::symlink(Encoded(strTarget).constData(), Encoded(strPath).constData()) == 0 &&
           ::lchown(Encoded(strPath).constData(), uid, uid) == 0;
}

// A user's folder of the client as earlier runs left it: settings of the user's own and a per-user folder.
bool MakeClientFolder(const QString& strPath, uid_t uid) {
    return MakeFolder(strPath, uid, 0700) && MakeFolder(strPath + "/users/1000001", uid, 0700) &&
           ::chown(Encoded(strPath + "/users").constData(), uid, uid) == 0 &&
           WriteFile(strPath + "/Set.ini", "[General]\nSnapshotSuccessNotShowTip=1\n", uid) &&
           WriteFile(strPath + "/users/1000001/CloudStorageDownloadInfo.dat", QByteArray(64, 'k'), uid);
}

QString RunnerName(ERunner eRunner) {
    switch (eRunner) {
    case ERunner::Root:
        return QStringLiteral("root");
    case ERunner::User:
        return QStringLiteral("ordinary user");
    case ERunner::Namespace:
        return QStringLiteral("root of a user namespace");
    }
    return QString();
}

// One start of the client as a row has it, and what the row expects of it.
struct SStart {
    QProcessEnvironment env;
    QString strWorkFolder;           // the client's working folder
    QStringList listReadOnly;        // Namespace: folders read-only for the client
    QStringList listAllowed;         // the folders the run decides on: changes there are allowed
    QStringList listSystem;          // system folders to leave alone, looked at in a "/" of the client's own
    QString strData;                 // the data folder the run uses, when it is the user's (its Set.ini is written)
    QString strLogs;                 // the logs folder, when it is the user's
    QString strTemp;                 // where the run's stand-ins are made
    QByteArray strHomeBytes;         // HOME as bytes that are not text, when the row has one
    QStringList listSaid;            // what the log says, one line for each root the run does not use
    bool bKeepsNothing = false;      // no stand-in can be made: the box says the run keeps nothing (and no log)
    bool bSignIn = false;            // signs in (the box closed first)
    bool bSecondStart = false;       // a second start wakes the first and ends with 0
    QProcessEnvironment secondEnv;   // the second start's environment, when it is not the first's
    bool bSecondRaises = false;      // the first window, minimised, comes back at the second start
    std::function<bool()> onWindow;      // done once the window is up, before the sign-in and the second start
    bool bMachineRoot = false;       // runs with the machine's "/" even where it may write there: the row takes a
                                     // disk away from the machine while the client runs, or drives its window
                                     // through the machine's accessibility bus, neither of which reaches a "/" of
                                     // the client's own (the row looks at "/" itself)
    bool bFolderChooser = false;     // signs in, opens the settings and their folder chooser and closes both (the
                                     // box closed first)
    std::function<bool()> whileRunning;  // done once the window is up (and signed in), before the end
    std::function<bool()> afterEnd;      // done once the client has ended, before the listing
    bool Box() const { return !listSaid.isEmpty() || bKeepsNothing; }
};

}  // namespace

class TestRunPlacesE2E : public QObject {
    Q_OBJECT

    CSimService m_sim;
    QString m_strProgram;
    QTemporaryDir m_area{QDir::tempPath() + "/tst_runplaces_e2e-XXXXXX"};
    QString m_strArea;      // the row's places, made anew for each row (its real path)
    QString m_strConfig;    // the client configuration, where every user can read it
    QString m_strSrv;       // a folder of the test's own below /srv, for the row that links there
    QProcess m_client;
    QProcess m_second;
    QStringList m_listMounts;  // the file systems the row mounted, unmounted at its end
    uid_t m_uid = 0;        // the uid the row's client runs as, as seen from outside
    QByteArray m_mark;      // in the environment of every process of the row's start
    std::vector<std::unique_ptr<CRootOverlay>> m_overlays;  // the "/" of each start of the row, when it has one
    ERunner m_eRunner = ERunner::Root;
    QString m_strUsersBus;  // the session bus of the row's ordinary user, when the row started one
    qint64 m_i64UsersBusPid = 0;

    static bool IsRoot() { return ::geteuid() == 0; }

    static bool Succeeds(const QString& strProgram, const QStringList& listArguments) {
        QProcess process;
        process.start(strProgram, listArguments);
        return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }

    // A small file system of the uid's own (a tmpfs of 256 KiB) mounted at the folder, which it hides.
    bool Mount(const QString& strFolder, uid_t uid) {
        const QString strOptions = QStringLiteral("size=256k,mode=0700,uid=%1,gid=%1").arg(uid);
        if (!Succeeds("mount", {"-t", "tmpfs", "-o", strOptions, "tst_runplaces_e2e", strFolder})) {
            return false;
        }
        m_listMounts << strFolder;
        return true;
    }

    bool Unmount(const QString& strFolder) {
        if (!Succeeds("umount", {"--lazy", strFolder})) {
            return false;
        }
        m_listMounts.removeAll(strFolder);
        return true;
    }

    // Fills the file system the folder lies on with a file until no byte more fits.
    static bool Fill(const QString& strFolder) {
        QFile fill(strFolder + "/fill");
        if (!fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            return false;
        }
        const QByteArray block(4096, 'f');
        while (fill.write(block) > 0) {
        }
        return fill.size() > 0;
    }

    // The value of a variable in a running process's environment as the process has it now, asked of its own
    // getenv through the debugger (/proc/<pid>/environ keeps what the process was started with); "(none)" when
    // it has none, a null string when the debugger did not answer.
    static QString EnvironmentOf(qint64 iPid, const QByteArray& name) {
        QProcess debugger;
        debugger.start("gdb", {"-batch", "-nx", "-p", QString::number(iPid), "-ex",
                               "print ((char* (*)(const char*))getenv)(\"" + name + "\")"});
        if (!debugger.waitForFinished(60000)) {
            return QString();
        }
        const QRegularExpression value(QStringLiteral("^\\$1 = 0x([0-9a-f]+)(?: \"(.*)\")?$"),
                                       QRegularExpression::MultilineOption);
        const QRegularExpressionMatch match = value.match(QString::fromLocal8Bit(debugger.readAllStandardOutput()));
        if (!match.hasMatch()) {
            return QString();
        }
        return match.captured(1) == "0" ? QStringLiteral("(none)") : match.captured(2);
    }

    // The log's lines that say a root of the run no longer leads to the folder the start used.
    static QStringList LostRootLines(const SStart& start) {
        QStringList listLines;
        for (const QString& strLine : ClientLog(start).split('\n')) {
            if (strLine.contains("no longer leads to the folder this run started with")) {
                listLines << strLine;
            }
        }
        return listLines;
    }

    // Whether the row's client may write "/": root, or root of a user namespace whose root is the test's root.
    // An ordinary user, or the root of a namespace of one, cannot make, change or remove anything at "/" nor in
    // the system's folders: such a row runs with the machine's "/" and looks at nothing there.
    bool WritesRoot() const { return IsRoot() && m_eRunner != ERunner::User; }

    // The program and what it reads (the modules beside it, the configuration and the certificate authority),
    // each readable by the uid; "" when so, else the first that is not.
    QString UnreachableBy(uid_t uid) const {
        QStringList listFiles{m_strProgram, m_strConfig, m_strArea};
        const QDir programFolder = QFileInfo(m_strProgram).absoluteDir();
        for (const QString& strName : programFolder.entryList({"*.so"}, QDir::Files)) {
            listFiles << programFolder.filePath(strName);
        }
        QProcess check;
        check.start("setpriv", QStringList{"--reuid=" + QString::number(uid), "--regid=" + QString::number(uid),
                                           "--clear-groups", "sh", "-c",
                                           "for f; do test -r \"$f\" || { echo \"$f\"; exit 1; }; done", "sh"} +
                                   listFiles);
        if (!check.waitForFinished(30000) || check.exitStatus() != QProcess::NormalExit) {
            return QStringLiteral("setpriv did not run");
        }
        return check.exitCode() == 0 ? QString() : QString::fromLocal8Bit(check.readAllStandardOutput()).trimmed();
    }

    // Why the row cannot run here; "" when it can.
    QString SkipReason(ERunner eRunner, bool bNeedsOtherOwner, bool bMounts) {
        if (eRunner == ERunner::Root && !IsRoot()) {
            return QStringLiteral("the row runs the client as root, and the test does not run as root");
        }
        if (bNeedsOtherOwner && !IsRoot()) {
            return QStringLiteral("the row needs a folder of another user, which only root can make");
        }
        if (bMounts && !IsRoot()) {
            return QStringLiteral("the row mounts a file system, which only root can");
        }
        if (eRunner == ERunner::User && IsRoot()) {
            const QString strUnreachable = UnreachableBy(kOrdinaryUid);
            if (!strUnreachable.isEmpty()) {
                return QStringLiteral("uid %1 cannot read %2 (a checkout in a folder closed to other users?)")
                    .arg(kOrdinaryUid)
                    .arg(strUnreachable);
            }
            QProcess display;
            display.start("setpriv", {"--reuid=" + QString::number(kOrdinaryUid),
                                      "--regid=" + QString::number(kOrdinaryUid), "--clear-groups", "xdotool",
                                      "getdisplaygeometry"});
            if (!display.waitForFinished(30000) || display.exitCode() != 0) {
                return QStringLiteral("the X display refuses uid %1: %2")
                    .arg(kOrdinaryUid)
                    .arg(QString::fromLocal8Bit(display.readAllStandardError()).trimmed());
            }
        }
        if (eRunner == ERunner::Namespace) {
            QProcess trial;
            trial.start("unshare", {"-r", "-m", "sh", "-c",
                                    "mount --rbind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\"", m_strArea});
            if (!trial.waitForFinished(30000) || trial.exitStatus() != QProcess::NormalExit || trial.exitCode() != 0) {
                return "no user namespace with a read-only mount here: " +
                       QString::fromLocal8Bit(trial.readAllStandardError()).trimmed();
            }
        }
        return WritesRoot() ? CRootOverlay::Refused() : QString();
    }

    // The environment of a row's start: the test's display, bus and time zone, the configuration, and none of
    // the test's own folders.
    QProcessEnvironment BaseEnvironment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* szName :
             {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "TMPDIR"}) {
            env.remove(szName);
        }
        env.insert("LUMADESK_CONFIG", m_strConfig);
        env.insert("QT_QPA_PLATFORM", "xcb");
        if (m_eRunner == ERunner::User && IsRoot()) {
            // The session bus is the test's user's: it would refuse another user.
            env.remove("DBUS_SESSION_BUS_ADDRESS");
        }
        return env;
    }

    // The program and its arguments that start the client as the row's runner.
    QStringList Command(const SStart& start) const {
        switch (m_eRunner) {
        case ERunner::Root:
            return {m_strProgram};
        case ERunner::User:
            if (IsRoot()) {
                return {"setpriv", "--reuid=" + QString::number(m_uid), "--regid=" + QString::number(m_uid),
                        "--clear-groups", m_strProgram};
            }
            return {m_strProgram};
        case ERunner::Namespace:
            // Each folder bound on itself, read-only: nothing is hidden, what lies below it stays mounted.
            return QStringList{"unshare", "-r", "-m", "sh", "-c",
                               "set -e; client=$0; for f; do mount --rbind \"$f\" \"$f\"; "
                               "mount -o remount,bind,ro \"$f\"; done; exec \"$client\"",
                               m_strProgram} +
                   start.listReadOnly;
        }
        return {};
    }

    // Starts the client as the row has it; a client that may write "/" in a "/" of its own, where the row's
    // places (listLooked, the configuration) and the program's folder are the machine's.
    void Launch(QProcess& process, const SStart& start, const QStringList& listLooked) {
        const QString strWorkFolder = start.strWorkFolder.isEmpty() ? m_strArea : start.strWorkFolder;
        QStringList listCommand = Command(start);
        if (WritesRoot() && !start.bMachineRoot) {
            m_overlays.push_back(std::make_unique<CRootOverlay>(
                listLooked + QStringList{QFileInfo(m_strConfig).path(), QFileInfo(m_strProgram).path()}));
            listCommand = m_overlays.back()->Command(listCommand, strWorkFolder);
        }
        QProcessEnvironment env = start.env;
        if (!start.strHomeBytes.isEmpty()) {
            // Given as octal escapes, which the shell turns into the bytes.
            QString strEscaped;
            for (const char c : start.strHomeBytes) {
                strEscaped += QStringLiteral("\\%1").arg(uint(uchar(c)), 3, 8, QChar('0'));
            }
            listCommand = QStringList{"sh", "-c", "HOME=$(printf \"$0\") && export HOME && exec \"$@\"", strEscaped} +
                          listCommand;
        }
        env.insert("TST_RUNPLACES_START", m_mark);
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(strWorkFolder);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(listCommand.first(), listCommand.mid(1));
    }

    QString MessageBox() const { return globalTestVisibleClientWindowNamed(m_client, QStringLiteral("Message")); }

    // The client's log: in the user's logs folder, else in a stand-in in the row's temporary folder.
    static QString ClientLog(const SStart& start) {
        QStringList listCandidates;
        if (!start.strLogs.isEmpty()) {
            listCandidates << start.strLogs + "/NimboLumadeskIntl.log";
        }
        for (const QString& strName :
             QDir(start.strTemp).entryList({"NimboLumadeskIntl-*"}, QDir::Dirs | QDir::NoDotAndDotDot)) {
            listCandidates << start.strTemp + "/" + strName + "/logs/NimboLumadeskIntl.log";
        }
        for (const QString& strPath : listCandidates) {
            QFile log(strPath);
            if (log.open(QIODevice::ReadOnly)) {
                return QString::fromUtf8(log.readAll());
            }
        }
        return QString();
    }

    // The log's lines on the roots the run did not use: each says that nothing is written there.
    static QStringList DecisionLines(const QString& strLog) {
        QStringList listLines;
        for (const QString& strLine : strLog.split('\n')) {
            if (strLine.contains("nothing is written there")) {
                listLines << strLine;
            }
        }
        return listLines;
    }

    static QString SettingsLanguage(const QString& strData) {
        return QSettings(strData + "/Set.ini", QSettings::IniFormat).value("CurLanguage").toString();
    }

    // Closes the message box, when there is one, as a user does, with its one button, OK, in the middle of its
    // foot, once the window manager has taken it over (a window it takes over may be hidden for a moment), and
    // signs in. A sign-in that asks for no device list says what the screen and the client's log show.
    void CloseBoxAndSignIn(const SStart& start, bool bBox) {
        const QString strWindow = globalTestWaitVisibleClientWindow(m_client, 30000);
        QVERIFY2(!strWindow.isEmpty(), "no window");
        if (bBox) {
            CloseBox(strWindow);
            QVERIFY(!QTest::currentTestFailed());
        }
        globalTestXdotool({"windowactivate", "--sync", strWindow});
        globalTestXdotool({"type", "--window", strWindow, "--delay", "20", kSimEmail});
        globalTestXdotool({"key", "--window", strWindow, "Return"});
        globalTestXdotool({"type", "--window", strWindow, "--delay", "20", kSimPassword});
        globalTestXdotool({"key", "--window", strWindow, "Return"});
        if (!m_sim.WaitForRequest("/us/v4/devices/list", 60000)) {
            const QStringList listWarnings =
                ClientLog(start).split('\n').filter(QRegularExpression(QStringLiteral("\\[(WARN|ERROR)\\]")));
            QStringList listAsked;
            for (const QJsonValue& request : m_sim.Requests()) {
                listAsked << request.toObject().value("path").toString();
            }
            QFAIL(qPrintable(
                QStringLiteral(
                    "no device list asked for; %1; the service was asked: %2; the client's last warnings:\n%3")
                    .arg(MessageBox().isEmpty() ? "no message box" : "a message box is shown", listAsked.join(' '),
                         listWarnings.mid(qMax(0, listWarnings.size() - 16)).join('\n'))));
        }
    }

    // A window of the client made the active one as a pager asks for it, which the window manager grants as it
    // grants a user's click (a window that comes while the window manager is busy may not get the focus by
    // itself); the request is repeated only while the window is not active, since a request moves the focus.
    static bool Activate(const std::function<QString()>& window) {
        return QTest::qWaitFor(
            [&] {
                const QString strWindow = window();
                if (strWindow.isEmpty()) {
                    return false;
                }
                if (globalTestXdotool({"getactivewindow"}) == strWindow) {
                    return true;
                }
                globalTestXdotool({"windowactivate", strWindow});
                return false;
            },
            30000);
    }

    void CloseBox(const QString& strWindow) {
        QString strBox;
        QVERIFY2(Activate([&] { return strBox = MessageBox(); }), "the message box did not become the active window");
        const QRect box = globalTestScreenRect(strBox.toULongLong());
        globalTestXdotool({"mousemove", "--window", strBox, QString::number(box.width() / 2),
                           QString::number(box.height() - 38), "click", "1"});
        // The main window takes the focus only once no modal box is over it.
        QVERIFY2(Activate([&] { return MessageBox().isEmpty() ? strWindow : QString(); }),
                 "the message box did not close");
    }

    // Starts the client as the row has it, does what the row does while it runs, ends it by the session's end,
    // and checks the listing, the box and the log. pStandIns receives the stand-ins the log named.
    void Run(const SStart& start, const QStringList& listLooked, QStringList* pStandIns = nullptr) {
        QVERIFY(m_sim.ClearRequests());
        m_overlays.clear();
        m_mark = QByteArray::number(QRandomGenerator::global()->generate64());
        const Listing before = ListPlaces(listLooked);
        // The log of this start follows what earlier starts of the row wrote.
        const qsizetype iLogBefore = ClientLog(start).size();
        Launch(m_client, start, listLooked);
        QVERIFY2(m_client.waitForStarted(), qPrintable(m_client.errorString()));
        QVERIFY2(!globalTestWaitVisibleClientWindow(m_client, 60000).isEmpty(), "no window");
        // The box comes once the window is painted, after the settings are written; a run of the user's own
        // folders writes them there and shows none.
        bool bBox = false;
        bool bSettings = true;
        if (start.Box()) {
            bBox = QTest::qWaitFor([&] { return !MessageBox().isEmpty(); }, 30000);
        } else {
            QVERIFY(!start.strData.isEmpty());
            bSettings = QTest::qWaitFor([&] { return SettingsLanguage(start.strData) == "English"; }, 30000);
            if (!bSettings) {
                qWarning("the settings were not written in %s within 30 s; the row goes on", qPrintable(start.strData));
            }
        }
        if (start.onWindow) {
            QVERIFY(start.onWindow());
        }
        if (start.bSignIn) {
            CloseBoxAndSignIn(start, bBox);
            QVERIFY(!QTest::currentTestFailed());
        }
        if (start.bFolderChooser) {
            if (bBox) {
                CloseBox(globalTestWaitVisibleClientWindow(m_client, 30000));
                QVERIFY(!QTest::currentTestFailed());
            }
            const QString strSaid = Drive(QStringLiteral("show-folder-chooser-closed"));
            QVERIFY2(strSaid.isEmpty(), qPrintable(strSaid));
        }
        if (start.bSecondStart) {
            const QString strWindow = globalTestVisibleClientWindow(m_client);
            if (start.bSecondRaises) {
                globalTestXdotool({"windowminimize", strWindow});
                QVERIFY(QTest::qWaitFor([&] { return globalTestVisibleClientWindow(m_client).isEmpty(); }, 30000));
            }
            SStart second = start;
            if (!start.secondEnv.isEmpty()) {
                second.env = start.secondEnv;
            }
            Launch(m_second, second, listLooked);
            QVERIFY2(m_second.waitForStarted(), qPrintable(m_second.errorString()));
            QVERIFY2(m_second.waitForFinished(30000), "a second start runs a second client beside the first");
            QCOMPARE(m_second.exitStatus(), QProcess::NormalExit);
            QCOMPARE(m_second.exitCode(), 0);
            if (start.bSecondRaises) {
                QVERIFY2(QTest::qWaitFor([&] { return globalTestVisibleClientWindow(m_client) == strWindow; }, 30000),
                         "the second start did not bring the first client's window back");
            }
            // The first client comes forward: its window may be away for a moment while it is raised, so the wait
            // answers with the look that saw it.
            QCOMPARE(m_client.state(), QProcess::Running);
            QVERIFY2(!globalTestWaitVisibleClientWindow(m_client, globalTestClientStartLimitMs()).isEmpty(),
                     "the first client is gone");
        }
        if (start.whileRunning) {
            QVERIFY(start.whileRunning());
        }
        const bool bBoxAtEnd = !MessageBox().isEmpty();
        QCOMPARE(::kill(pid_t(m_client.processId()), SIGTERM), 0);
        QVERIFY2(m_client.waitForFinished(30000), "the client did not end on SIGTERM");
        QCOMPARE(m_client.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_client.exitCode(), 0);
        // What the client started (the renderer's probe) may still be at work: the listing waits for its end.
        const QByteArray mark = "TST_RUNPLACES_START=" + m_mark;
        QTRY_VERIFY2_WITH_TIMEOUT(globalMarkedProcesses(mark).isEmpty(),
                                  qPrintable("still running:\n" + globalMarkedProcesses(mark).join('\n')), 30000);
        if (start.afterEnd) {
            QVERIFY(start.afterEnd());
        }

        // Where the log says the run kept the files of each root it did not use.
        const QStringList listLines = DecisionLines(ClientLog(start).mid(iLogBefore));
        QStringList listStandIns;
        const QRegularExpression standIn(QStringLiteral("keeps its files in (\\S+)$"));
        for (const QString& strLine : listLines) {
            const QRegularExpressionMatch match = standIn.match(strLine.trimmed());
            if (match.hasMatch()) {
                listStandIns << match.captured(1);
            }
        }
        const Listing after = ListPlaces(listLooked);
        QStringList listChanges = ChangesOutside(before, after, start.listAllowed + listStandIns);
        for (const auto& pOverlay : m_overlays) {
            listChanges << pOverlay->Changes(start.listSystem);
        }
        QVERIFY2(listChanges.isEmpty(), qPrintable("changed outside the run's places:\n" + listChanges.join('\n')));
        QVERIFY2(bSettings, qPrintable("the settings were not written in " + start.strData));
        if (!start.Box()) {
            QVERIFY2(!bBoxAtEnd, "a message box although every folder was usable");
        }
        QVERIFY2(bBox == start.Box(), bBox ? "a message box although every folder was usable" : "no message box");
        QVERIFY2(listLines.size() == start.listSaid.size(),
                 qPrintable(QStringLiteral("the log says of the folders not used:\n%1\nexpected %2 lines saying:\n%3")
                                .arg(listLines.join('\n'))
                                .arg(start.listSaid.size())
                                .arg(start.listSaid.join('\n'))));
        for (const QString& strSaid : start.listSaid) {
            QVERIFY2(listLines.filter(strSaid).size() == 1,
                     qPrintable("the log does not say \"" + strSaid + "\":\n" + listLines.join('\n')));
        }
        QCOMPARE(listStandIns.size(), start.listSaid.size());
        for (const QString& strStandIn : listStandIns) {
            QVERIFY2(strStandIn.startsWith(start.strTemp + "/NimboLumadeskIntl-"), qPrintable(strStandIn));
            struct stat info {};
            QCOMPARE(::lstat(Encoded(strStandIn).constData(), &info), 0);
            QVERIFY(S_ISDIR(info.st_mode));
            QCOMPARE(info.st_uid, m_uid);
            QCOMPARE(info.st_mode & 0777, mode_t(0700));
        }
        if (pStandIns) {
            *pStandIns = listStandIns;
        }
    }

    // Drives the client's window (drive_window.py <action> <pid>); "" when the driver got through, else what it
    // said.
    // An ordinary user's client is driven by that user, on the user's own bus.
    QString Drive(const QString& strAction) {
        QProcess driver;
        driver.setProcessChannelMode(QProcess::MergedChannels);
        QStringList listCommand{QStringLiteral("/usr/bin/python3"), QStringLiteral(DRIVER_PATH), strAction,
                                QString::number(m_client.processId())};
        if (!m_strUsersBus.isEmpty()) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("DBUS_SESSION_BUS_ADDRESS", m_strUsersBus);
            driver.setProcessEnvironment(env);
            listCommand = QStringList{"setpriv", "--reuid=" + QString::number(m_uid),
                                      "--regid=" + QString::number(m_uid), "--clear-groups"} +
                          listCommand;
        }
        driver.start(listCommand.first(), listCommand.mid(1));
        if (!QTest::qWaitFor([&driver] { return driver.state() == QProcess::NotRunning; }, 240000)) {
            driver.kill();
            driver.waitForFinished(5000);
        }
        const QString strOutput = QString::fromLocal8Bit(driver.readAll());
        return strOutput.split('\n', Qt::SkipEmptyParts).contains(QStringLiteral("READY")) ? QString() : strOutput;
    }

    // The display names no accessibility bus any more (the X root window's AT_SPI_BUS, which the first
    // accessibility bus started on it sets, and which Qt and the driver take before asking their session bus):
    // another user's would refuse them.
    static void ForgetAccessibilityBus() {
        QProcess xprop;
        xprop.start("xprop", {"-root", "-remove", "AT_SPI_BUS"});
        xprop.waitForFinished(10000);
    }

    // Starts a session bus of the row's ordinary user (in a session of its own, with the services it starts and
    // a runtime folder of their own, strRuntime), which the client and the driver join; false when none came up.
    bool StartUsersBus(const SStart& start, const QString& strRuntime) {
        QProcess bus;
        QProcessEnvironment env = start.env;
        env.insert("XDG_RUNTIME_DIR", strRuntime);
        bus.setProcessEnvironment(env);
        bus.start("setpriv",
                  {"--reuid=" + QString::number(m_uid), "--regid=" + QString::number(m_uid), "--clear-groups",
                   "dbus-daemon", "--session", "--fork", "--nopidfile", "--print-address=1", "--print-pid=1"});
        if (!bus.waitForFinished(30000) || bus.exitCode() != 0) {
            return false;
        }
        const QStringList listLines = QString::fromLocal8Bit(bus.readAllStandardOutput()).split('\n');
        m_strUsersBus = listLines.value(0).trimmed();
        m_i64UsersBusPid = listLines.value(1).trimmed().toLongLong();
        return !m_strUsersBus.isEmpty() && m_i64UsersBusPid > 0;
    }

    // A start of the row's user with a home of their own (made, as the row may want it, by the caller) and
    // private folders for runtime and temporary files.
    SStart UsersStart(const QString& strHome) const {
        SStart start;
        start.env = BaseEnvironment();
        start.env.insert("HOME", strHome);
        start.env.insert("TMPDIR", m_strArea + "/tmp");
        start.env.insert("XDG_RUNTIME_DIR", m_strArea + "/runtime");
        start.strTemp = m_strArea + "/tmp";
        // The temporary folder of the run: Qt keeps its own files there.
        start.listAllowed << start.strTemp << m_strArea + "/runtime/NimboLumadeskIntl";
        return start;
    }

    static void UsesHomeFolders(SStart& start, const QString& strHome, bool bData = true) {
        if (bData) {
            start.strData = strHome + "/.local/share/NimboLumadeskIntl";
            start.listAllowed << start.strData;
        }
        start.strLogs = strHome + "/.cache/NimboLumadeskIntl/logs";
        start.listAllowed << strHome + "/.cache/NimboLumadeskIntl";
    }

    // A start with $TMPDIR naming a folder that is missing, and the runtime folder of the variable's value.
    SStart MissingTemporaryStart(const QString& strHome, const QString& strRuntime) const {
        SStart start = UsersStart(strHome);
        start.env.insert("TMPDIR", m_strArea + "/tmp-missing");
        start.env.remove("XDG_RUNTIME_DIR");
        start.listAllowed.clear();
        if (!strRuntime.isNull()) {
            start.env.insert("XDG_RUNTIME_DIR", strRuntime);
        }
        start.bSecondStart = true;
        UsesHomeFolders(start, strHome);
        return start;
    }

private slots:
    void initTestCase() {
        m_strProgram = qEnvironmentVariable("LUMADESK_TEST_CLIENT", QStringLiteral(CLIENT_PATH));
        QVERIFY(m_area.isValid());
        QVERIFY(m_sim.Start());
        QVERIFY(m_sim.DropSignInAdvert());
        const QString strConfig = m_sim.WriteClientConfig(30000);
        QVERIFY(!strConfig.isEmpty());
        // The row's places, the configuration and the certificate authority where every user may reach them.
        const QString strArea = QFileInfo(m_area.path()).canonicalFilePath();
        QVERIFY(::chmod(Encoded(strArea).constData(), 0711) == 0);
        const QString strShared = strArea + "/conf";
        QVERIFY(MakeFolder(strShared, ::geteuid(), 0755));
        QFile config(strConfig);
        QVERIFY(config.open(QIODevice::ReadOnly));
        QString strText = QString::fromUtf8(config.readAll());
        QVERIFY(QFile::copy(CSimService::CaPath(), strShared + "/ca.crt"));
        strText.replace(CSimService::CaPath(), strShared + "/ca.crt");
        m_strConfig = strShared + "/client.conf";
        QFile shared(m_strConfig);
        QVERIFY(shared.open(QIODevice::WriteOnly) && shared.write(strText.toUtf8()) > 0);
        shared.close();
        QVERIFY(QFile::setPermissions(m_strConfig, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                       QFile::ReadOther));
        QVERIFY(QFile::setPermissions(strShared + "/ca.crt", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        m_strArea = strArea + "/row";
    }

    void init() {
        QTRY_VERIFY_WITH_TIMEOUT(QDir(m_strArea).removeRecursively(), 30000);
        QVERIFY(MakeFolder(m_strArea, ::geteuid(), 0755));
    }

    void cleanup() {
        // A folder a row closed to everyone, open again to go with the row.
        ::chmod(Encoded(m_strArea + "/closed").constData(), 0700);
        // A home whose name is not text, which QDir cannot name to remove.
        QProcess::execute("sh", {"-c", "rm -rf \"$0\"/G?nter", m_strArea});
        for (QProcess* pProcess : {&m_second, &m_client}) {
            if (pProcess->state() != QProcess::NotRunning) {
                pProcess->kill();
                pProcess->waitForFinished(10000);
            }
        }
        if (m_i64UsersBusPid > 0) {
            // As a session's end: the daemon removes its socket file. A group still there after 10 s is killed.
            const pid_t busGroup = pid_t(m_i64UsersBusPid);
            ::kill(-busGroup, SIGTERM);
            if (!QTest::qWaitFor([&] { return ::kill(-busGroup, 0) != 0; }, 10000)) {
                ::kill(-busGroup, SIGKILL);
                globalTestRemoveBusSocketFile(m_strUsersBus);
            }
            m_i64UsersBusPid = 0;
            ForgetAccessibilityBus();
        }
        m_strUsersBus.clear();
        m_overlays.clear();
        while (!m_listMounts.isEmpty()) {
            QVERIFY(Unmount(m_listMounts.last()));
        }
        if (!m_strSrv.isEmpty()) {
            QVERIFY(QDir(m_strSrv).removeRecursively());
            m_strSrv.clear();
        }
    }

    void cleanupTestCase() { QDir(m_strArea).removeRecursively(); }

    void roots_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("runner");
        const QList<QPair<const char*, QList<ERunner>>> rows{
            // What held before: the data folder a link to a disk that is away, kept, and used at the next start
            // with the disk back; a link to the user's folder below /srv followed; another user's folder inside
            // the data folder set aside.
            {"data folder a link to a disk that is away", {ERunner::Root, ERunner::User}},
            {"data folder a link to the user's folder below /srv", {ERunner::Root, ERunner::User}},
            {"another user's folder inside the data folder", {ERunner::Root}},
            // A folder of another user at a root: root with a user's HOME (sudo -E), an ordinary user whose home
            // shows another owner.
            {"root with a user's HOME", {ERunner::Root}},
            {"root with a user's HOME without the client's folders", {ERunner::Root}},
            {"a home whose files show another owner", {ERunner::User}},
            // A link at the data folder whose target answers "permission denied" (root is never denied).
            {"data folder a link into another user's closed folder", {ERunner::User}},
            // A folder or a link on the way to a root, or at it, that someone else could change: root with a
            // user's HOME meets the user's link to a folder of root's, and a folder of root's in the user's
            // share folder; ~/.local/share a link to a system folder, or to a folder everyone may write.
            {"root with a user's HOME, the user's link to a folder of root's at the data folder", {ERunner::Root}},
            {"root with a user's HOME, a data folder of root's in the user's share folder", {ERunner::Root}},
            {"share folder a link to a system folder", {ERunner::Root}},
            {"share folder a link to a folder everyone may write", {ERunner::Root, ERunner::User}},
            // A home whose name is not UTF-8 text (a Latin-1 name).
            {"home name not UTF-8", {ERunner::Root, ERunner::User}},
            // ~/.local/share a link to a disk that is away; it comes back while the client runs.
            {"share folder a link to a disk that is away", {ERunner::Root, ERunner::User}},
            // The runtime folder of the lock when $TMPDIR names a missing folder.
            {"TMPDIR missing, XDG_RUNTIME_DIR unset", {ERunner::Root, ERunner::User}},
            {"TMPDIR missing, XDG_RUNTIME_DIR missing", {ERunner::Root}},
            {"TMPDIR missing, XDG_RUNTIME_DIR open to others", {ERunner::Root}},
            {"TMPDIR missing, XDG_RUNTIME_DIR a link", {ERunner::Root}},
            {"TMPDIR missing, XDG_RUNTIME_DIR too long for a socket", {ERunner::Root, ERunner::User}},
            {"relative XDG folders, started in /", {ERunner::Root}},
            {"root with a user's TMPDIR", {ERunner::Root}},
            // A full home: nothing can be kept there, which the box and the log say.
            {"home full", {ERunner::Root, ERunner::User}},
            // The way to the data folder changes while the client runs, before a sign-in: nothing is made or
            // written where it leads now.
            {"share folder a disk unmounted while the client runs", {ERunner::Root, ERunner::User}},
            {"share folder replaced by a link while the client runs", {ERunner::Root, ERunner::User}},
            // A second start that shares the first's files meets its lock whatever its own environment says, and
            // brings the first forward where it can reach its socket.
            {"runtime folder's client folder removed, then a second start", {ERunner::Root, ERunner::User}},
            {"a second start without XDG_RUNTIME_DIR", {ERunner::Root, ERunner::User}},
            {"XDG_RUNTIME_DIR too long for a socket, a second start with another TMPDIR",
             {ERunner::Root, ERunner::User}},
            // A runtime folder that Qt would not take stays in the client's environment, and Qt makes none of its
            // own in the temporary folder.
            {"XDG_RUNTIME_DIR a link to the user's runtime folder", {ERunner::Root, ERunner::User}},
            {"XDG_RUNTIME_DIR of mode 0755", {ERunner::Root, ERunner::User}},
            {"home not writable", {ERunner::User, ERunner::Namespace}},
            {"home and every temporary folder read-only", {ERunner::Namespace}},
            // The settings opened with no folder chosen, and their folder chooser: the default save folders are
            // made only in the user's own home, and Qt's dialogs keep their history in the run's data folder.
            {"root with a user's HOME, the settings' folder chooser opened", {ERunner::Root}},
            {"HOME is /, the settings' folder chooser opened", {ERunner::Root}},
            {"the settings' folder chooser opened", {ERunner::User}},
        };
        for (const auto& row : rows) {
            for (ERunner eRunner : row.second) {
                QTest::addRow("%s (%s)", row.first, qPrintable(RunnerName(eRunner))) << QString(row.first)
                                                                                     << int(eRunner);
            }
        }
    }
    void roots() {
        QFETCH(QString, setup);
        QFETCH(int, runner);
        m_eRunner = ERunner(runner);
        const bool bOtherOwner = setup.contains("another owner") || setup.contains("another user's folder") ||
                                 setup.contains("a user's");
        const bool bMounts = setup.contains("full") || setup.contains("unmounted");
        const QString strSkip = SkipReason(m_eRunner, bOtherOwner, bMounts);
        if (!strSkip.isEmpty()) {
            QSKIP(qPrintable(strSkip));
        }
        m_uid = m_eRunner == ERunner::User && IsRoot() ? kOrdinaryUid : ::geteuid();
        // The row's user's own places: a home, a runtime folder and a temporary folder, private.
        const QString strHome = m_strArea + "/home";
        const QString strData = strHome + "/.local/share/NimboLumadeskIntl";
        const QString strTemp = m_strArea + "/tmp";
        QVERIFY(MakeFolder(strHome, m_uid, 0700));
        QVERIFY(MakeFolder(strTemp, m_uid, 0700));
        QVERIFY(MakeFolder(m_strArea + "/runtime", m_uid, 0700));
        QStringList listLooked{m_strArea};
        SStart start = UsersStart(strHome);

        if (setup == "data folder a link to a disk that is away") {
            const QString strDisk = m_strArea + "/disk";
            QVERIFY(MakeFolder(strDisk, m_uid, 0755));
            QVERIFY(MakeClientFolder(strDisk + "/lumadesk", m_uid));
            QVERIFY(MakeFolder(strHome + "/.local/share", m_uid, 0700));
            QVERIFY(::chown(Encoded(strHome + "/.local").constData(), m_uid, m_uid) == 0);
            QVERIFY(MakeLink(strDisk + "/lumadesk", strData, m_uid));
            QVERIFY(QDir().rename(strDisk, strDisk + "-away"));
            UsesHomeFolders(start, strHome, false);
            start.listSaid << strData + " is a link to " + strDisk + "/lumadesk, which cannot be reached";
            Run(start, listLooked);
            QVERIFY(!QTest::currentTestFailed());
            QVERIFY(!QFileInfo::exists(strDisk));
            // The disk back: the next start uses the user's folder through the link.
            QVERIFY(QDir().rename(strDisk + "-away", strDisk));
            SStart again = UsersStart(strHome);
            UsesHomeFolders(again, strHome, false);
            again.strData = strData;
            again.listAllowed << strDisk + "/lumadesk";
            Run(again, listLooked);
            QCOMPARE(QFileInfo(strData).symLinkTarget(), strDisk + "/lumadesk");
            return;
        }
        if (setup == "data folder a link to the user's folder below /srv") {
            QTemporaryDir srv(QStringLiteral("/srv/tst_runplaces_e2e-XXXXXX"));
            if (!srv.isValid()) {
                QSKIP("no folder of the test's own can be made below /srv");
            }
            srv.setAutoRemove(false);
            m_strSrv = srv.path();
            QVERIFY(::chmod(Encoded(m_strSrv).constData(), 0755) == 0);
            QVERIFY(MakeClientFolder(m_strSrv + "/lumadesk", m_uid));
            QVERIFY(MakeFolder(strHome + "/.local/share", m_uid, 0700));
            QVERIFY(::chown(Encoded(strHome + "/.local").constData(), m_uid, m_uid) == 0);
            QVERIFY(MakeLink(m_strSrv + "/lumadesk", strData, m_uid));
            UsesHomeFolders(start, strHome, false);
            start.strData = strData;
            start.listAllowed << m_strSrv + "/lumadesk";
            Run(start, listLooked << m_strSrv);
            QCOMPARE(QFileInfo(strData).symLinkTarget(), m_strSrv + "/lumadesk");
            return;
        }
        if (setup == "another user's folder inside the data folder") {
            QVERIFY(MakeClientFolder(strData, m_uid));
            QVERIFY(MakeFolder(strData + "/login", kOtherUid, 0755));
            QVERIFY(WriteFile(strData + "/login/Login.dat", QByteArray(32, 'o'), kOtherUid));
            UsesHomeFolders(start, strHome);
            Run(start, listLooked);
            QVERIFY(!QTest::currentTestFailed());
            const QStringList listAside = QDir(strData).entryList({"login.damaged-*"}, QDir::Dirs);
            QCOMPARE(listAside.size(), 1);
            QCOMPARE(QFileInfo(strData + "/" + listAside.first()).ownerId(), kOtherUid);
            QCOMPARE(QFileInfo(strData + "/login").ownerId(), m_uid);
            return;
        }
        if (setup == "root with a user's HOME" || setup == "root with a user's HOME without the client's folders") {
            // The user's home as their runs left it, and their runtime folder, which sudo -E keeps too; root's
            // own temporary folder.
            const QString strUsers = m_strArea + "/user";
            QVERIFY(MakeFolder(strUsers, kOrdinaryUid, 0700));
            QVERIFY(MakeFolder(strUsers + "/.local/share", kOrdinaryUid, 0700));
            QVERIFY(::chown(Encoded(strUsers + "/.local").constData(), kOrdinaryUid, kOrdinaryUid) == 0);
            QVERIFY(MakeFolder(strUsers + "/.cache", kOrdinaryUid, 0700));
            QVERIFY(MakeFolder(m_strArea + "/user-runtime", kOrdinaryUid, 0700));
            start = UsersStart(strUsers);
            start.env.insert("XDG_RUNTIME_DIR", m_strArea + "/user-runtime");
            start.listAllowed = QStringList{start.strTemp};
            const QString strUsersData = strUsers + "/.local/share/NimboLumadeskIntl";
            const QString strUsersCache = strUsers + "/.cache/NimboLumadeskIntl";
            if (setup.endsWith("without the client's folders")) {
                start.listSaid << strUsersData + " cannot be used: " + strUsers + "/.local/share is not a folder of "
                                                                                  "the user's own (user id 0)"
                               << strUsersCache + " cannot be used: " + strUsers + "/.cache is not a folder of the "
                                                                                   "user's own (user id 0)";
            } else {
                QVERIFY(MakeClientFolder(strUsersData, kOrdinaryUid));
                QVERIFY(MakeFolder(strUsersCache + "/logs", kOrdinaryUid, 0700));
                QVERIFY(::chown(Encoded(strUsersCache).constData(), kOrdinaryUid, kOrdinaryUid) == 0);
                QVERIFY(WriteFile(strUsersCache + "/logs/NimboLumadeskIntl.log", "the user's own log\n", kOrdinaryUid));
                start.listSaid << strUsersData + " cannot be used: it is not a folder of the user's own (user id 0)"
                               << strUsersCache + " cannot be used: it is not a folder of the user's own (user id 0)";
            }
            Run(start, listLooked);
            return;
        }
        if (setup == "a home whose files show another owner") {
            // The whole home, the client's folders in it too, shows another owner (a network home whose ids
            // are mapped); the client's user may read it.
            QVERIFY(MakeClientFolder(strData, kOtherUid));
            QVERIFY(MakeFolder(strHome + "/.cache/NimboLumadeskIntl/logs", kOtherUid, 0755));
            for (const QString& strFolder : {strHome, strHome + "/.local", strHome + "/.local/share", strData,
                                             strHome + "/.cache", strHome + "/.cache/NimboLumadeskIntl"}) {
                QVERIFY(::chown(Encoded(strFolder).constData(), kOtherUid, kOtherUid) == 0);
                QVERIFY(::chmod(Encoded(strFolder).constData(), 0755) == 0);
            }
            start.listSaid << strData + " cannot be used: it is not a folder of the user's own"
                           << strHome + "/.cache/NimboLumadeskIntl cannot be used: it is not a folder of the user's own";
            Run(start, listLooked);
            return;
        }
        if (setup == "data folder a link into another user's closed folder") {
            // The folder the link leads to lies in a folder the user may not enter: another user's when the
            // test runs as root, else one of the test's own closed to everyone.
            const QString strClosed = m_strArea + "/closed";
            QVERIFY(MakeFolder(strClosed + "/lumadesk", ::geteuid(), 0700));
            QVERIFY(::chmod(Encoded(strClosed).constData(), IsRoot() ? 0700 : 0000) == 0);
            QVERIFY(MakeFolder(strHome + "/.local/share", m_uid, 0700));
            QVERIFY(::chown(Encoded(strHome + "/.local").constData(), m_uid, m_uid) == 0);
            QVERIFY(MakeLink(strClosed + "/lumadesk", strData, m_uid));
            UsesHomeFolders(start, strHome, false);
            start.listSaid << strData + " cannot be entered (" + strClosed + "/lumadesk: Permission denied)";
            Run(start, listLooked);
            return;
        }
        if (setup.startsWith("root with a user's HOME, ")) {
            const QString strUsers = m_strArea + "/user";
            const QString strUsersData = strUsers + "/.local/share/NimboLumadeskIntl";
            QVERIFY(MakeFolder(strUsers + "/.local/share", kOrdinaryUid, 0700));
            QVERIFY(::chown(Encoded(strUsers).constData(), kOrdinaryUid, kOrdinaryUid) == 0);
            QVERIFY(::chown(Encoded(strUsers + "/.local").constData(), kOrdinaryUid, kOrdinaryUid) == 0);
            QVERIFY(MakeFolder(strUsers + "/.cache", kOrdinaryUid, 0700));
            start = UsersStart(strUsers);
            if (setup.endsWith("at the data folder")) {
                // Root's folder (below /opt, /srv, /mnt in the wild) with a file of root's.
                QVERIFY(MakeFolder(m_strArea + "/roots", 0, 0755));
                QVERIFY(WriteFile(m_strArea + "/roots/login", "root's own\n", 0));
                QVERIFY(MakeLink(m_strArea + "/roots", strUsersData, kOrdinaryUid));
                start.listSaid << strUsersData + " cannot be used: it is not a folder of the user's own (user id 0)";
            } else {
                // What a start of the client as root once left in the user's home.
                QVERIFY(MakeClientFolder(strUsersData, 0));
                start.listSaid << strUsersData + " cannot be used: " + strUsers +
                                      "/.local/share is not a folder of the user's own (user id 0)";
            }
            start.listSaid << strUsers + "/.cache/NimboLumadeskIntl cannot be used: " + strUsers +
                                  "/.cache is not a folder of the user's own (user id 0)";
            Run(start, listLooked);
            return;
        }
        if (setup == "share folder a link to a system folder") {
            const QString strSystem = QStringLiteral("/usr/local/share");
            if (!QFileInfo(strSystem).isDir()) {
                QSKIP("there is no /usr/local/share here");
            }
            // The client is to leave the system folder alone: in a "/" of its own that folder is looked at; on a
            // mount of its own, which the client's "/" shares, what a run made there goes with the row.
            const bool bHeld = QFileInfo::exists(strSystem + "/NimboLumadeskIntl");
            const auto removeMade = qScopeGuard([&] {
                if (!bHeld) {
                    QDir(strSystem + "/NimboLumadeskIntl").removeRecursively();
                }
            });
            QVERIFY(MakeFolder(strHome + "/.local", m_uid, 0700));
            QVERIFY(MakeLink(strSystem, strHome + "/.local/share", m_uid));
            UsesHomeFolders(start, strHome, false);
            start.listSaid << strData + " cannot be used: it leads to " + strSystem + ", a system folder";
            start.listSystem << strSystem;
            start.afterEnd = [&] { return QFileInfo::exists(strSystem + "/NimboLumadeskIntl") == bHeld; };
            Run(start, listLooked);
            return;
        }
        if (setup == "share folder a link to a folder everyone may write") {
            const QString strDrop = m_strArea + "/drop";
            QVERIFY(MakeFolder(strDrop, m_uid, 01777));
            QVERIFY(MakeFolder(strHome + "/.local", m_uid, 0700));
            QVERIFY(MakeLink(strDrop, strHome + "/.local/share", m_uid));
            UsesHomeFolders(start, strHome, false);
            start.listSaid << strData + " cannot be used: it leads to " + strDrop + ", a folder shared with others";
            Run(start, listLooked);
            return;
        }
        if (setup == "home name not UTF-8") {
            // Made and handed over as bytes: Qt's strings cannot hold the name.
            const QByteArray home = Encoded(m_strArea) + "/G\xfcnter";
            QVERIFY(::mkdir(home.constData(), 0700) == 0 && ::chown(home.constData(), m_uid, m_uid) == 0);
            start.strHomeBytes = home;
            start.listSaid << "/.local/share/NimboLumadeskIntl cannot be used: its name is not UTF-8 text"
                           << "/.cache/NimboLumadeskIntl cannot be used: its name is not UTF-8 text";
            start.bSignIn = true;
            start.afterEnd = [home] {
                DIR* pHome = ::opendir(home.constData());
                bool bEmpty = pHome != nullptr;
                while (const struct dirent* pEntry = pHome ? ::readdir(pHome) : nullptr) {
                    bEmpty = bEmpty && (QByteArray(pEntry->d_name) == "." || QByteArray(pEntry->d_name) == "..");
                }
                if (pHome) {
                    ::closedir(pHome);
                }
                return bEmpty;
            };
            Run(start, listLooked);
            return;
        }
        if (setup == "share folder a link to a disk that is away") {
            // ~/.local/share on a disk of its own, with the client's folder on it from earlier runs; the disk
            // comes back while the client runs signed in, and its end writes nothing there.
            const QString strDisk = m_strArea + "/disk";
            QVERIFY(MakeFolder(strDisk + "/share", m_uid, 0700));
            QVERIFY(::chown(Encoded(strDisk).constData(), m_uid, m_uid) == 0);
            QVERIFY(MakeClientFolder(strDisk + "/share/NimboLumadeskIntl", m_uid));
            QVERIFY(MakeFolder(strHome + "/.local", m_uid, 0700));
            QVERIFY(MakeLink(strDisk + "/share", strHome + "/.local/share", m_uid));
            QVERIFY(QDir().rename(strDisk, strDisk + "-away"));
            UsesHomeFolders(start, strHome, false);
            start.listSaid << strData + " cannot be reached: " + strDisk + "/share on its way leads to nothing";
            start.bSignIn = true;
            start.whileRunning = [strDisk] { return QDir().rename(strDisk + "-away", strDisk); };
            // Listed where it was before.
            start.afterEnd = [strDisk] { return QDir().rename(strDisk, strDisk + "-away"); };
            QStringList listStandIns;
            Run(start, listLooked, &listStandIns);
            QVERIFY(!QTest::currentTestFailed());
            QCOMPARE(listStandIns.size(), 1);
            QVERIFY2(QFileInfo::exists(listStandIns.first() + "/users/1000001/CloudStorageDownloadInfo.dat"),
                     "the end did not save the download list in the folder the run used");
            return;
        }
        if (setup.startsWith("TMPDIR missing")) {
            QString strRuntime;
            if (setup.endsWith("XDG_RUNTIME_DIR missing")) {
                strRuntime = m_strArea + "/runtime-missing";
            } else if (setup.endsWith("open to others")) {
                strRuntime = m_strArea + "/runtime-open";
                QVERIFY(MakeFolder(strRuntime, m_uid, 0755));
            } else if (setup.endsWith("a link")) {
                strRuntime = m_strArea + "/runtime-link";
                QVERIFY(MakeLink(m_strArea + "/runtime", strRuntime, m_uid));
            } else if (setup.endsWith("too long for a socket")) {
                strRuntime = m_strArea + "/run/" + QString(110, 'r');
                QVERIFY(MakeFolder(strRuntime, m_uid, 0700));
            }
            start = MissingTemporaryStart(strHome, strRuntime);
            if (setup.endsWith("too long for a socket")) {
                start.listAllowed << strRuntime + "/NimboLumadeskIntl";
            }
            Run(start, listLooked);
            return;
        }
        if (setup == "relative XDG folders, started in /") {
            start.env.insert("XDG_DATA_HOME", "tst_runplaces_e2e-data");
            start.env.insert("XDG_CACHE_HOME", "tst_runplaces_e2e-cache");
            start.env.insert("XDG_RUNTIME_DIR", "tst_runplaces_e2e-runtime");
            start.strWorkFolder = "/";
            start.listAllowed = QStringList{start.strTemp};
            UsesHomeFolders(start, strHome);
            Run(start, listLooked);
            return;
        }
        if (setup == "root with a user's TMPDIR") {
            const QString strUsersTemp = m_strArea + "/user-tmp";
            QVERIFY(MakeFolder(strUsersTemp, kOrdinaryUid, 0700));
            start.env.insert("TMPDIR", strUsersTemp);
            start.env.remove("XDG_RUNTIME_DIR");
            start.listAllowed.clear();
            UsesHomeFolders(start, strHome);
            Run(start, listLooked);
            return;
        }
        if (setup == "home full") {
            QVERIFY(Mount(strHome, m_uid));
            QVERIFY(Fill(strHome));
            start.listSaid << strData + " cannot be made or written (No space left on device)"
                           << strHome + "/.cache/NimboLumadeskIntl cannot be made or written (No space left on device)";
            Run(start, listLooked);
            return;
        }
        if (setup == "share folder a disk unmounted while the client runs") {
            // The settings are written on the disk while it is there; once it is gone, the sign-in's files go
            // nowhere, and nothing is made in the folder it was mounted on.
            const QString strShare = strHome + "/.local/share";
            QVERIFY(MakeFolder(strShare, m_uid, 0700));
            QVERIFY(::chown(Encoded(strHome + "/.local").constData(), m_uid, m_uid) == 0);
            QVERIFY(Mount(strShare, m_uid));
            UsesHomeFolders(start, strHome, false);
            start.strData = strData;
            start.onWindow = [this, strShare] { return Unmount(strShare); };
            start.bMachineRoot = true;
            start.bSignIn = true;
            Run(start, listLooked);
            QVERIFY(!QTest::currentTestFailed());
            QCOMPARE(LostRootLines(start).size(), 1);
            return;
        }
        if (setup == "share folder replaced by a link while the client runs") {
            const QString strShare = strHome + "/.local/share";
            const QString strElsewhere = m_strArea + "/elsewhere";
            QVERIFY(MakeFolder(strElsewhere, m_uid, 0700));
            UsesHomeFolders(start, strHome);
            start.onWindow = [=] {
                return QDir().rename(strShare, strShare + "-before") && MakeLink(strElsewhere, strShare, m_uid);
            };
            start.afterEnd = [=] { return QFile::remove(strShare) && QDir().rename(strShare + "-before", strShare); };
            start.bSignIn = true;
            Run(start, listLooked);
            QVERIFY(!QTest::currentTestFailed());
            QCOMPARE(LostRootLines(start).size(), 1);
            return;
        }
        if (setup == "runtime folder's client folder removed, then a second start") {
            UsesHomeFolders(start, strHome);
            const QString strFolder = m_strArea + "/runtime/NimboLumadeskIntl";
            start.onWindow = [strFolder] { return QDir(strFolder).removeRecursively(); };
            start.bSecondStart = true;
            Run(start, listLooked);
            return;
        }
        if (setup == "a second start without XDG_RUNTIME_DIR") {
            UsesHomeFolders(start, strHome);
            start.bSecondStart = true;
            start.bSecondRaises = true;
            start.secondEnv = start.env;
            start.secondEnv.remove("XDG_RUNTIME_DIR");
            Run(start, listLooked);
            return;
        }
        if (setup == "XDG_RUNTIME_DIR too long for a socket, a second start with another TMPDIR") {
            const QString strRuntime = m_strArea + "/run/" + QString(110, 'r');
            QVERIFY(MakeFolder(strRuntime, m_uid, 0700));
            const QString strOtherTemp = m_strArea + "/tmp-other";
            QVERIFY(MakeFolder(strOtherTemp, m_uid, 0700));
            start.env.insert("XDG_RUNTIME_DIR", strRuntime);
            UsesHomeFolders(start, strHome);
            start.listAllowed << strRuntime + "/NimboLumadeskIntl" << strOtherTemp;
            start.bSecondStart = true;
            start.bSecondRaises = true;
            start.secondEnv = start.env;
            start.secondEnv.insert("TMPDIR", strOtherTemp);
            Run(start, listLooked);
            return;
        }
        if (setup == "XDG_RUNTIME_DIR a link to the user's runtime folder" || setup == "XDG_RUNTIME_DIR of mode 0755") {
            QString strRuntime = m_strArea + "/runtime-open";
            if (setup.endsWith("0755")) {
                QVERIFY(MakeFolder(strRuntime, m_uid, 0755));
            } else {
                strRuntime = m_strArea + "/runtime-link";
                QVERIFY(MakeLink(m_strArea + "/runtime", strRuntime, m_uid));
            }
            if (QStandardPaths::findExecutable("gdb").isEmpty()) {
                QSKIP("the row asks the running client for its environment through gdb, which is not installed");
            }
            start.env.insert("XDG_RUNTIME_DIR", strRuntime);
            UsesHomeFolders(start, strHome);
            QString strSeen;
            start.onWindow = [&] {
                strSeen = EnvironmentOf(m_client.processId(), "XDG_RUNTIME_DIR");
                return true;
            };
            Run(start, listLooked);
            QVERIFY(!QTest::currentTestFailed());
            QCOMPARE(strSeen, strRuntime);
            QCOMPARE(QDir(start.strTemp).entryList({"runtime-*"}, QDir::AllEntries | QDir::System), QStringList());
            return;
        }
        if (setup == "home not writable") {
            if (m_eRunner == ERunner::Namespace) {
                start.listReadOnly << strHome;
            } else {
                QVERIFY(::chmod(Encoded(strHome).constData(), 0500) == 0);
            }
            const QString strError = m_eRunner == ERunner::Namespace ? "Read-only file system" : "Permission denied";
            start.listSaid << strData + " cannot be made or written (" + strError + ")"
                           << strHome + "/.cache/NimboLumadeskIntl cannot be made or written (" + strError + ")";
            Run(start, listLooked);
            return;
        }
        if (setup == "home and every temporary folder read-only") {
            start.env.remove("XDG_RUNTIME_DIR");
            start.listReadOnly << m_strArea << "/tmp";
            start.listAllowed.clear();
            start.bKeepsNothing = true;
            Run(start, listLooked);
            return;
        }
        if (setup.endsWith("the settings' folder chooser opened")) {
            QStringList listMachineRoot;  // what the client would make at the machine's "/"
            start.bFolderChooser = true;
            start.env.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
            if (m_eRunner == ERunner::User && IsRoot()) {
                // The test's session bus refuses another user.
                const QString strBusRuntime = m_strArea + "/bus-runtime";
                QVERIFY(MakeFolder(strBusRuntime, m_uid, 0700));
                start.listAllowed << strBusRuntime;
                QVERIFY2(StartUsersBus(start, strBusRuntime), "no session bus of the ordinary user");
                ForgetAccessibilityBus();
                start.env.insert("DBUS_SESSION_BUS_ADDRESS", m_strUsersBus);
            }
            if (setup.startsWith("root with a user's HOME")) {
                // The user's home with nothing of the client's in it yet.
                const QString strUsers = m_strArea + "/user";
                QVERIFY(MakeFolder(strUsers, kOrdinaryUid, 0700));
                start.env.insert("HOME", strUsers);
                start.listAllowed = QStringList{start.strTemp, m_strArea + "/runtime/NimboLumadeskIntl"};
                start.listSaid << strUsers + "/.local/share/NimboLumadeskIntl cannot be used: " + strUsers +
                                      " is not a folder of the user's own (user id 0)"
                               << strUsers + "/.cache/NimboLumadeskIntl cannot be used: " + strUsers +
                                      " is not a folder of the user's own (user id 0)";
            } else if (setup.startsWith("HOME is /")) {
                start.env.insert("HOME", "/");
                start.bMachineRoot = true;
                for (const char* szMade : {"/Live", "/Documents", "/Videos", "/.config"}) {
                    QVERIFY2(!QFileInfo::exists(szMade), qPrintable(QString("%1 is there before the row").arg(szMade)));
                    listMachineRoot << szMade;
                }
                start.listAllowed = QStringList{start.strTemp, m_strArea + "/runtime/NimboLumadeskIntl"};
                start.listSaid << "the client's data folder cannot be used: there is no home folder"
                               << "the client's cache folder cannot be used: there is no home folder";
            } else {
                // The user's own home: the live folder is made there, and the data folder holds Qt's history.
                UsesHomeFolders(start, strHome);
                start.listAllowed << strHome + "/Live";
            }
            Run(start, listLooked);
            QVERIFY(!QTest::currentTestFailed());
            for (const QString& strMade : listMachineRoot) {
                QVERIFY2(!QFileInfo::exists(strMade), qPrintable("made: " + strMade));
            }
            if (setup.startsWith("the settings")) {
                QVERIFY2(QFileInfo(strHome + "/Live").isDir(), "the live folder was not made in the user's own home");
                QVERIFY(QFileInfo::exists(strData + "/QtProject.conf"));
            }
            return;
        }
        QFAIL(qPrintable("no such row: " + setup));
    }

};

QTEST_GUILESS_MAIN(TestRunPlacesE2E)
#include "tst_runplaces_e2e.moc"
