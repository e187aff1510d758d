// The main frame's client dialogs and the automatic update end to end: the real main window on the X
// display against the simulated service. Feedback with and without the log reaches the service with its
// fields and without any secret of the signed-in user, and a question that came into its box without the
// box's focus (keys, a paste, a screen reader) without the box's hint; a refused upload says so. The update question,
// optional and forced, the download with its progress bar, an installer whose digest differs (deleted,
// never started), one announced in upper case, a stalled or redirected download ending in a message and "Try
// Again", and a verified installer handed to the launcher with "/UPDATE=true"; an installer address that is
// not https is never offered; a download dialog closed by the user lets the download run on; an installer of
// several GB costs no memory and fails past the largest size; one that the disk cannot hold ends at once.
// The desktop's launcher is driven through
// stand-in openers on the path: an installer no program takes (no opener, one answering 3 or 4) is kept and
// the dialog says where, then the main window comes back (a forced update ends the client); one the opener
// takes (0), or whose opener still runs at its time limit, ends the client in order, and nothing the opener
// started is ended, at the session's end neither. While the opener runs the dialog stays; a second start
// brings the update's dialog forward. Each test starts from the signed-in window with its cameras, whatever
// the one before left. An update check answered far
// beyond the size of a JSON reply costs no memory; one answered with a redirect, or whose connection
// closes before the answer, fails and asks nothing, and goes no more often than its own tries. An offer that
// comes while the notice of a folder out of reach is up waits until the user closed the notice.
// Screenshots of the dialogs go to LUMADESK_SHOT_DIR when it is set.

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

#include <signal.h>
#include <sys/resource.h>

#include "ControlCheck.h"
#include "E2EClient.h"
#include "GlobalClock.h"
#include "GlobalCrypto.h"
#include "GlobalSetting.h"
#include "LogLines.h"
#include "LogicUpdate.h"
#include "LoginPageChild.h"
#include "PlainHttpServer.h"
#include "QZClient.h"
#include "QZCommonShowDlg.h"
#include "RegionLanguageMgr.h"
#include "ResidentMemory.h"
#include "UnusedFoldersNotice.h"
#include "SimService.h"
#include "SingleInstance.h"
#include "StartupGlobals.h"
#include "UIFeedBack.h"
#include "UIQZLogin.h"
#include "UIQZMainFrame.h"
#include "UIUpdateDialogs.h"
#include "instance/QZSingleInstance.h"
#include "interface/IUIDeviceList.h"
#include "log/QZLog.h"
#include "session/QZUserInfoMgr.h"
#include "shell/QZInstallerLauncher.h"

namespace {

const char* const kToken = "tk-demo-7f41c2d98e5a4b36";
const char* const kTokenSecret = "ts-demo-0c9e2b7a51d84f63";
const char* const kFrontDoor = "RAZ-100001-DEMOA";

class CRecordingLauncher : public IQZInstallerLauncher {
public:
    CRecordingLauncher() { QZSetInstallerLauncher(this); }
    ~CRecordingLauncher() override { QZSetInstallerLauncher(nullptr); }
    void Launch(const QString& strPath, const QStringList& listArgs, QObject* pOwner,
                const std::function<void(bool)>& fnDone) override {
        m_listCalls.append({strPath, listArgs});
        QFile file(strPath);
        m_listContents.append(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        QTimer::singleShot(0, pOwner, [fnDone, bSucceed = m_bSucceed] { fnDone(bSucceed); });
    }
    QList<QPair<QString, QStringList>> m_listCalls;
    QList<QByteArray> m_listContents;
    bool m_bSucceed = true;  // false: no handler takes the installer
};

bool ProcessRuns(qint64 i64Pid) {
    return i64Pid > 0 && ::kill(pid_t(i64Pid), 0) == 0;
}

// A desktop opener of the test's own, first on the path while it lives: it notes each call (its process id and
// its arguments) and then runs its shell lines, which may wait with kHeld until Release().
class CStandInOpener {
public:
    explicit CStandInOpener(const QString& strLines) : m_oldPath(qgetenv("PATH")) {
        QFile hold(m_dir.filePath("hold"));
        QFile script(m_dir.filePath("xdg-open"));
        m_bReady = m_dir.isValid() && hold.open(QIODevice::WriteOnly) && script.open(QIODevice::WriteOnly) &&
                   script.write(QStringLiteral("#!/bin/sh\nhere='%1'\necho \"$$ $*\" >> \"$here/calls\"\n%2\n")
                                    .arg(m_dir.path(), strLines)
                                    .toLocal8Bit()) > 0 &&
                   script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("PATH", QFile::encodeName(m_dir.path()) + ':' + m_oldPath);
    }
    // What the opener left running, itself or the program it ran, is the test's own to end, whatever the
    // outcome.
    ~CStandInOpener() {
        qputenv("PATH", m_oldPath);
        for (qint64 i64Pid : {Program(), Calls().value(0).first}) {
            if (ProcessRuns(i64Pid)) {
                ::kill(pid_t(i64Pid), SIGKILL);
            }
        }
    }
    bool IsReady() const { return m_bReady; }
    // Each call: the opener's process id and the file it was given (as a path or a file address).
    QList<QPair<qint64, QString>> Calls() const {
        QList<QPair<qint64, QString>> listCalls;
        QFile file(m_dir.filePath("calls"));
        if (file.open(QIODevice::ReadOnly)) {
            for (const QString& strLine : QString::fromLocal8Bit(file.readAll()).split('\n', Qt::SkipEmptyParts)) {
                listCalls.append({strLine.section(' ', 0, 0).toLongLong(),
                                  QUrl::fromUserInput(strLine.section(' ', 1)).toLocalFile()});
            }
        }
        return listCalls;
    }
    void Release() { QFile::remove(m_dir.filePath("hold")); }
    // The process id of the program the opener ran of its own (kRunsProgram), 0 until it has started.
    qint64 Program() const {
        QFile file(m_dir.filePath("program"));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
    bool m_bReady = false;
};

// Lines of a stand-in opener: wait until the test releases it.
const QString kHeld = QStringLiteral("while [ -e \"$here/hold\" ]; do sleep 0.05; done\n");
// Lines of a stand-in opener that runs a program of its own in the foreground, as the generic desktop opener
// runs the file's program: it notes the program's process id and waits for the program to end.
const QString kRunsProgram = QStringLiteral("sleep 600 &\necho $! > \"$here/program\"\nwait\n");
// Not a stand-in: the test's recording launcher, or the desktop's launcher with no opener on the path.
const QString kRecording = QStringLiteral("recording");
const QString kNoOpener = QStringLiteral("none");

QString Encoded(const QString& strText) {
    return QString::fromLatin1(QUrl::toPercentEncoding(strText));
}

}  // namespace

class TestE2EDialogs : public QObject {
    Q_OBJECT

    CSimService m_sim;
    QZClient* m_pClient = nullptr;
    CRecordingLauncher m_launcher;

    template <typename T>
    T* Child(const char* szName, QObject* pParent = nullptr) {
        return globalRequireLoginChild<T>(pParent ? pParent : m_pClient, szName);
    }
    CUIQZMainFrame* MainFrame() { return Child<CUIQZMainFrame>("page_mainframe"); }

    void Shoot(QWidget* pWidget, const QString& strName) {
        const QString folder = QString::fromLocal8Bit(qgetenv("LUMADESK_SHOT_DIR"));
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            pWidget->grab().save(folder + '/' + strName + ".png");
        }
    }

    void SignIn() {
        if (m_pClient->IsMainPage()) {
            return;
        }
        QVERIFY(globalSignInE2E(m_pClient));
    }

    // The signed-in main window with the account's cameras, whatever an earlier test left: a window closed for a
    // download took the cameras down with the camera list, which is asked for again then.
    void SignInWithCameras() {
        SignIn();
        if (!CPBaseCameraStateMgr::GetInstance()->GetCameraStateByDeviceID(kFrontDoor)) {
            auto* pDeviceList = globalGetInterface<IUIDeviceList>(DEF_QZ_INTERFACE_ID_UIDEVICELIST);
            QVERIFY(pDeviceList);
            pDeviceList->StartRefresh();
        }
        QTRY_VERIFY_WITH_TIMEOUT(CPBaseCameraStateMgr::GetInstance()->GetCameraStateByDeviceID(kFrontDoor), 10000);
    }

    CUIFeedBack* OpenFeedBack() {
        QTest::mouseClick(Child<QPushButton>("pushButton_feedback", MainFrame()), Qt::LeftButton);
        CUIFeedBack* pDialog = MainFrame()->GetFeedBackDlg();
        if (pDialog) {
            (void)QTest::qWaitForWindowExposed(pDialog);
        }
        return pDialog;
    }

    static QString Tip(CUIFeedBack* pDialog) {
        return pDialog->findChild<QWidget*>("widget_feedback_msg")->isVisible()
                   ? pDialog->findChild<QLabel*>("label")->text()
                   : QString();
    }

    QJsonArray Uploads() { return m_sim.Section("feedback_uploads").toArray(); }

    // The body of the upload that follows the first iBefore, once the service has it; empty when none came
    // within 10 s.
    QString UploadBody(int iBefore) {
        QString strBody;
        (void)QTest::qWaitFor(
            [&] {
                const QJsonArray uploads = Uploads();
                strBody = uploads.size() > iBefore ? uploads[iBefore].toObject().value("body").toString() : QString();
                return !strBody.isEmpty();
            },
            10000);
        return strBody;
    }

    // Types into the box once it has the keyboard, as a user does after clicking into it.
    static bool TypeWithFocus(QWidget* pBox, QWidget* pClickTarget, const QString& strText) {
        if (!globalActivateE2EWindow(pBox->window())) {
            return false;
        }
        QTest::mouseClick(pClickTarget, Qt::LeftButton);
        if (!QTest::qWaitFor([pBox] { return pBox->hasFocus(); }, 5000)) {
            return false;
        }
        QTest::keyClicks(pBox, strText);
        return true;
    }

    // Runs fn on the update question once it is open.
    void AnswerAffirm(const std::function<void(CUIUpdateAffirm*)>& fn) {
        auto* pPoll = new std::function<void()>;
        *pPoll = [this, fn, pPoll]() {
            if (auto* pDialog = qobject_cast<CUIUpdateAffirm*>(QApplication::activeModalWidget())) {
                fn(pDialog);
                delete pPoll;
            } else {
                QTimer::singleShot(50, *pPoll);
            }
        };
        QTimer::singleShot(50, *pPoll);
    }

    void SetUpdate(const QJsonObject& update) { QVERIFY(m_sim.SetSection("update", update)); }

    // While the timer runs, an update question that opens is noted in *pAsked and answered "later", so that
    // a check which should have asked nothing fails its test instead of waiting on the question.
    void NoteAndPutOffQuestion(QTimer* pTimer, bool* pAsked) {
        connect(pTimer, &QTimer::timeout, this, [pAsked] {
            if (auto* pDialog = qobject_cast<CUIUpdateAffirm*>(QApplication::activeModalWidget())) {
                *pAsked = true;
                pDialog->findChild<QPushButton*>("pushButton_RemindLater")->click();
            }
        });
        pTimer->start(50);
    }

    // Runs the client's event loop as main() does, until the client quits; 1 when it has not quit in a minute.
    int RunClientLoop() {
        QTimer failSafe;
        failSafe.setSingleShot(true);
        connect(&failSafe, &QTimer::timeout, this, [] { QCoreApplication::exit(1); });
        failSafe.start(60000);
        return QCoreApplication::exec();
    }

private slots:
    void initTestCase() {
        QVERIFY(m_sim.Start());
        QVERIFY(!m_sim.WriteClientConfig(3000).isEmpty());
        QVERIFY(m_sim.DropSignInAdvert());
        globalPrepareE2EClient();
        // As main() does: the engine bridge exists before the first device list.
        CPBaseCameraStateMgr::GetInstance();
        QVERIFY(globalStartE2EClient(m_pClient));
    }

    void cleanupTestCase() { globalStopE2EClient(m_pClient); }

    void init() {
        // A started installer ends the client with a posted quit; it is handled here, before the next case
        // opens its dialogs.
        QTest::qWait(100);
        m_sim.ClearInjections();
        m_sim.ClearRequests();
        if (!m_pClient->isVisible()) {
            m_pClient->show();
            QVERIFY(QTest::qWaitForWindowExposed(m_pClient));
        }
        QApplication::setQuitOnLastWindowClosed(true);
        m_launcher.m_bSucceed = true;
    }

    void cleanup() {
        globalSetTimerScale(1);
        // A feedback popup a failed case left open (it may be closing itself after a success) is gone before
        // the next case opens its own.
        if (m_pClient->IsMainPage()) {
            CUIQZMainFrame* pMainFrame = MainFrame();
            QPointer<CUIFeedBack> pDialog = pMainFrame->GetFeedBackDlg();
            pMainFrame->CloseFeedBackDlg();
            QTRY_VERIFY(!pDialog);
        }
    }

    void feedbackWithLog() {
        SignIn();
        const int iUploadsBefore = Uploads().size();
        CUIFeedBack* pDialog = OpenFeedBack();
        QVERIFY(pDialog);
        QCOMPARE(OpenFeedBack(), pDialog);  // a second press shows the same popup
        Shoot(pDialog, "feedback_en");
        QTest::mouseClick(pDialog->findChild<QPushButton*>("pushButton_feedback"), Qt::LeftButton);
        QCOMPARE(Tip(pDialog), QString("Please enter your questions or suggestions"));
        Shoot(pDialog, "feedback_tip_en");

        QTextEdit* pText = pDialog->findChild<QTextEdit*>("textEdit");
        QVERIFY(TypeWithFocus(pText, pText->viewport(), "  Door   camera"));
        QTest::keyClick(pText, Qt::Key_Return);
        QTest::keyClicks(pText, " offline  ");
        QLineEdit* pContact = pDialog->findChild<QLineEdit*>("lineEdit");
        QTest::mouseClick(pContact, Qt::LeftButton);
        QTest::keyClicks(pContact, "me/:<@x.test");
        QCOMPARE(pContact->text(), QString("me@x.test"));  // "/", ":" and "<" are refused
        QVERIFY(pDialog->findChild<QCheckBox*>("checkBox")->isChecked());
        QTest::mouseClick(pDialog->findChild<QPushButton*>("pushButton_feedback"), Qt::LeftButton);

        QTRY_COMPARE_WITH_TIMEOUT(Tip(pDialog), QString("Submit successful, thank you!"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!MainFrame()->GetFeedBackDlg(), 5000);

        const QJsonObject request = m_sim.Requests("/us/v3/devices/upload_log")[0].toObject();
        QCOMPARE(request.value("signature").toString(), QString("good"));
        QVERIFY(request.value("query").toString().startsWith("seq=1&userid=1000001&file_ext=pc_me%40x.test&hmac="));
        const QJsonArray uploads = Uploads();
        QCOMPARE(uploads.size(), iUploadsBefore + 1);
        const QString body = uploads[iUploadsBefore].toObject().value("body").toString();
        const QStringList lines = body.split('\n');
        QCOMPARE(lines[0], "ClientVer=" + globalGetClientVersion());
        // The machine: twelve entries in key order per group (values may hold line breaks of their own).
        const int user = lines.indexOf("userid=1000001");
        const QString machine = lines.mid(1, user - 1).join('\n');
        int at = -1;
        for (const char* szKey : {"ActiveProcessorMask=", "NumberOfProcessors=", "PageSize=", "ProcessorArchitecture=",
                                  "OperatingSystem=", "AvailPageFile=", "AvailPhys=", "AvailVirtual=", "MemoryLoad=",
                                  "TotalPageFile=", "TotalPhys=", "TotalVirtual="}) {
            const int next = machine.indexOf(szKey);
            QVERIFY2(next > at, szKey);
            at = next;
        }
        QVERIFY(machine.startsWith("ActiveProcessorMask="));
        QVERIFY(user > 1);
        QCOMPARE(lines[user + 1], QString("Advice=Door camera offline"));
        QCOMPARE(lines[user + 2], QString("Contact=me@x.test"));
        QCOMPARE(lines[user + 3], QString("ClientLog="));
        QVERIFY(body.size() > body.indexOf("ClientLog=\n") + 20);  // the log came along
        // The log went with it, but no secret of the signed-in user did.
        const QString digest = globalHashPassword(kSimPassword);
        for (const QString& secret :
             {QString(kToken), QString(kTokenSecret), QString(kSimPassword), digest, Encoded(digest)}) {
            QVERIFY2(!body.contains(secret), qPrintable(secret));
        }
    }

    // The question as the user types it after a click into the box, and text that reaches the box while the box
    // never had the keyboard (keys sent to it, a paste, a screen reader's insertion): each is sent as it stands,
    // never with the box's grey hint.
    void feedbackWithoutLog_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("typed after a click") << "typed";
        QTest::newRow("keys without the focus") << "keys";
        QTest::newRow("paste") << "paste";
        QTest::newRow("screen reader") << "screen reader";
    }
    void feedbackWithoutLog() {
        QFETCH(QString, way);
        SignIn();
        const int iUploadsBefore = Uploads().size();
        QPointer<CUIFeedBack> pDialog = OpenFeedBack();
        QVERIFY(pDialog);
        QTextEdit* pText = pDialog->findChild<QTextEdit*>("textEdit");
        if (way == "typed") {
            QVERIFY(TypeWithFocus(pText, pText->viewport(), "Hello"));
        } else {
            QVERIFY(!pText->hasFocus());
            if (way == "keys") {
                QTest::keyClicks(pText, "Hello");
            } else if (way == "paste") {
                QGuiApplication::clipboard()->setText("Hello");
                pText->paste();
            } else {
                QAccessibleInterface* pAccessible = QAccessible::queryAccessibleInterface(pText);
                QVERIFY(pAccessible && pAccessible->editableTextInterface());
                pAccessible->editableTextInterface()->insertText(0, "Hello");
            }
            QVERIFY(!pText->hasFocus());
        }
        QTest::keyClicks(pDialog->findChild<QLineEdit*>("lineEdit"), "a.b-c_d@e.test");
        QTest::mouseClick(pDialog->findChild<QCheckBox*>("checkBox"), Qt::LeftButton);
        QTest::mouseClick(pDialog->findChild<QPushButton*>("pushButton_feedback"), Qt::LeftButton);
        const QString body = UploadBody(iUploadsBefore);
        QVERIFY2(body.endsWith("\nAdvice=Hello\nContact=a.b-c_d@e.test\n"), qPrintable(body.right(200)));
        QTRY_VERIFY_WITH_TIMEOUT(!pDialog, 10000);
    }

    void feedbackRefused() {
        SignIn();
        QVERIFY(m_sim.Inject(QJsonObject{
            {"path", "/us/v3/devices/upload_log"}, {"json", QJsonObject{{"code", "20300"}}}, {"count", 1}}));
        QPointer<CUIFeedBack> pDialog = OpenFeedBack();
        QVERIFY(pDialog);
        QTextEdit* pText = pDialog->findChild<QTextEdit*>("textEdit");
        QVERIFY(TypeWithFocus(pText, pText->viewport(), "Again"));
        QTest::keyClicks(pDialog->findChild<QLineEdit*>("lineEdit"), "me@x.test");
        QTest::mouseClick(pDialog->findChild<QPushButton*>("pushButton_feedback"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(Tip(pDialog), QString("Unable to submit"), 10000);
        QVERIFY(pDialog->findChild<QWidget*>("widget_feedbackerrorflag")->isVisible());
        Shoot(pDialog, "feedback_error_en");
        QTest::qWait(700);
        // Still open for another try, past the pause after which a success closes it.
        QVERIFY(pDialog);
        QVERIFY(MainFrame()->GetFeedBackDlg() == pDialog);
        QTest::mouseClick(pDialog->findChild<QPushButton*>("pushButton_close"), Qt::LeftButton);
        QVERIFY(!MainFrame()->GetFeedBackDlg());
    }

    void settingsDialogShot() {
        SignIn();
        QTimer::singleShot(300, this, [this] {
            if (QWidget* pDialog = QApplication::activeModalWidget()) {
                Shoot(pDialog, "settings_en");
                pDialog->findChild<QPushButton*>("pushButton_close")->click();
            }
        });
        QTest::mouseClick(Child<QPushButton>("pushButton_set", MainFrame()), Qt::LeftButton);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Checks that find no update end quietly, without a question: a failing check is made three times, a
    // plain answer once. A redirect is not followed and fails the check even when its body reads as an
    // offer; a connection closed before any answer fails the check without the request being sent again.
    void updateChecksEndQuietly_data() {
        QTest::addColumn<QJsonObject>("injection");
        QTest::addColumn<int>("checks");
        const QJsonObject offer{{"code", 20000},
                                {"needUpdate", "true"},
                                {"forceUpdate", "false"},
                                {"message", "Redirected offer"},
                                {"md5Code", "0123456789abcdef0123456789abcdef"},
                                {"downloadPath", "https://update.invalid/files/"}};
        const QJsonObject elsewhere{{"Location", "https://update.invalid/upgrade/pc"}};
        QTest::newRow("server error") << QJsonObject{{"status", 500}} << 3;
        for (const int iStatus : {302, 307}) {
            QTest::newRow(qPrintable(QString("%1 with an offer").arg(iStatus)))
                << QJsonObject{{"status", iStatus}, {"headers", elsewhere}, {"json", offer}} << 3;
        }
        QTest::newRow("300 with an offer") << QJsonObject{{"status", 300}, {"json", offer}} << 3;
        QTest::newRow("connection reset") << QJsonObject{{"reset", true}} << 3;
        QTest::newRow("code 20300") << QJsonObject{{"json", QJsonObject{{"code", 20300}}}} << 3;
        QTest::newRow("code as text") << QJsonObject{{"json", QJsonObject{{"code", "20000"}}}} << 3;
        QTest::newRow("not JSON") << QJsonObject{{"body", "<html>"}} << 3;
        QTest::newRow("cut off") << QJsonObject{{"drop", true}} << 3;
        QTest::newRow("slow, then answered") << QJsonObject{{"delay_ms", 4500}, {"count", 1}} << 2;
        QTest::newRow("no update") << QJsonObject{{"json", QJsonObject{{"code", 20000}, {"needUpdate", "false"}}}} << 1;
        QTest::newRow("needUpdate not a text")
            << QJsonObject{{"json", QJsonObject{{"code", 20000}, {"needUpdate", true}, {"downloadPath", "https://x/"}}}}
            << 1;
    }
    void updateChecksEndQuietly() {
        QFETCH(QJsonObject, injection);
        QFETCH(int, checks);
        injection.insert("path", "/us/vmanager/upgrade/pc");
        QVERIFY(m_sim.Inject(injection));
        CLogicUpdate update(qApp, m_pClient);
        QSignalSpy finished(&update, &CLogicUpdate::signal_checkFinished);
        bool asked = false;
        QTimer answer;
        NoteAndPutOffQuestion(&answer, &asked);
        update.CheckUpdate();
        QVERIFY(finished.wait(10000));
        QTest::qWait(300);
        QVERIFY(!asked);
        QCOMPARE(m_sim.Requests("/us/vmanager/upgrade/pc").size(), checks);
        QCOMPARE(finished.size(), 1);
        QVERIFY(!QApplication::activeModalWidget());
        const QJsonObject request = m_sim.Requests("/us/vmanager/upgrade/pc")[0].toObject();
        QCOMPARE(request.value("query").toString(),
                 QString("sname=pc-client-nimbo&protocol=rwus&version=%1").arg(globalGetClientVersion()));
        QVERIFY(!request.value("headers").toObject().contains("x-quzen-appVersion"));
    }

    void optionalUpdateLater() {
        SetUpdate(QJsonObject{{"needUpdate", "true"},
                              {"forceUpdate", "false"},
                              {"message", "\r\nFaster video"},
                              {"installer", "INSTALLER"}});
        CLogicUpdate update(qApp, m_pClient);
        QSignalSpy finished(&update, &CLogicUpdate::signal_checkFinished);
        QString notes;
        bool laterShown = false;
        AnswerAffirm([&](CUIUpdateAffirm* pDialog) {
            notes = pDialog->findChild<QTextEdit*>("textEdit")->toPlainText();
            laterShown = pDialog->findChild<QPushButton*>("pushButton_RemindLater")->isVisible();
            Shoot(pDialog, "update_optional_en");
            QTest::mouseClick(pDialog->findChild<QPushButton*>("pushButton_RemindLater"), Qt::LeftButton);
        });
        update.CheckUpdate();
        QVERIFY(finished.wait(10000));
        QCOMPARE(notes, QString("Faster video"));
        QVERIFY(laterShown);
        QVERIFY(m_pClient->isVisible());
        QCOMPARE(m_launcher.m_listCalls.size(), 0);
        QCOMPARE(m_sim.Requests("/update/files/NimboLumadeskIntl_UpdateSetup").size(), 0);
    }

    void forcedUpdateClosed() {
        SetUpdate(QJsonObject{
            {"needUpdate", "true"}, {"forceUpdate", "true"}, {"message", "Must have"}, {"installer", "INSTALLER"}});
        CLogicUpdate update(qApp, m_pClient);
        QSignalSpy finished(&update, &CLogicUpdate::signal_checkFinished);
        QRect download;
        bool laterShown = true;
        AnswerAffirm([&](CUIUpdateAffirm* pDialog) {
            laterShown = pDialog->findChild<QPushButton*>("pushButton_RemindLater")->isVisible();
            download = pDialog->findChild<QPushButton*>("pushButton_download")->geometry();
            Shoot(pDialog, "update_forced_en");
            QTest::mouseClick(pDialog->findChild<QPushButton*>("pushButton_close"), Qt::LeftButton);
        });
        update.CheckUpdate();
        QVERIFY(finished.wait(10000));
        QVERIFY(!laterShown);
        QCOMPARE(download, QRect(47, 392, 290, 38));
        QVERIFY(!m_pClient->isVisible());  // declining a forced update ends the client
        QCOMPARE(m_launcher.m_listCalls.size(), 0);
    }

    // At a start with a folder of the client's out of reach, the notice saying so comes first; the update's
    // offer that arrives while it is up waits for it to be closed and then comes, never over it.
    void updateOfferAfterUnusedFolderNotice() {
        // The cache folder found to be a link to a folder on a disk that is away, in a home of the test's own
        // for that look: the client's own folders stay as they are.
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        const QString strAway = elsewhere.filePath("away");
        const QString strLog = globalGetLogsDir() + "checkupdate.log";
        const QString strOffered = "CLogicUpdate::DealResultUpgrade: update offered";
        // A start's decision with the cache folder there: the rest of the test runs with it, and the original
        // decision is made again at its end.
        const auto decideWithCache = [](const QByteArray& cache) {
            const QByteArray kept = qgetenv("XDG_CACHE_HOME");
            qputenv("XDG_CACHE_HOME", cache);
            platform::decideRunPlacesAndEnvironment();
            qputenv("XDG_CACHE_HOME", kept);
        };
        QVERIFY(QFile::link(strAway, elsewhere.filePath("NimboLumadeskIntl")));
        decideWithCache(QFile::encodeName(elsewhere.path()));
        const auto forget = qScopeGuard([&] {
            for (const STRU_UNUSED_ROOT& root : globalUnusedRootFolders()) {
                if (!root.strStandIn.isEmpty()) {
                    QDir(root.strStandIn).removeRecursively();
                }
            }
            QFile::remove(elsewhere.filePath("NimboLumadeskIntl"));
            decideWithCache(qgetenv("XDG_CACHE_HOME"));
        });

        SetUpdate(QJsonObject{
            {"needUpdate", "true"}, {"forceUpdate", "false"}, {"message", "Faster video"}, {"installer", "INSTALLER"}});
        CLogicUpdate update(qApp, m_pClient);
        QSignalSpy finished(&update, &CLogicUpdate::signal_checkFinished);
        const int iOfferedBefore = globalCountLoggedLines(strLog, strOffered);
        // The offer, whenever it is up: whether the notice was on the screen then, and put off.
        bool bAsked = false;
        bool bOverNotice = false;
        QTimer offerWatch;
        connect(&offerWatch, &QTimer::timeout, this, [&] {
            if (auto* pDialog = qobject_cast<CUIUpdateAffirm*>(QApplication::activeModalWidget())) {
                bAsked = true;
                for (QWidget* pWidget : QApplication::topLevelWidgets()) {
                    bOverNotice = bOverNotice || (qobject_cast<CQZCommonShowDlg*>(pWidget) && pWidget->isVisible());
                }
                pDialog->findChild<QPushButton*>("pushButton_RemindLater")->click();
            }
        });
        offerWatch.start(50);
        // The notice, once it is up: the check is asked for and answered while it stays, then it is closed.
        QString strNotice;
        bool bOfferWhileNotice = false;
        auto* pPoll = new std::function<void()>;
        *pPoll = [&, pPoll] {
            auto* pNotice = qobject_cast<CQZCommonShowDlg*>(QApplication::activeModalWidget());
            if (!pNotice) {
                QTimer::singleShot(50, *pPoll);
                return;
            }
            const QList<QLabel*> listLabels = pNotice->findChildren<QLabel*>();
            for (QLabel* pLabel : listLabels) {
                strNotice += pLabel->text();
            }
            update.CheckUpdate();
            const auto offered = [&] { return globalCountLoggedLines(strLog, strOffered) > iOfferedBefore; };
            bOfferWhileNotice = QTest::qWaitFor([&] { return bAsked || offered(); }, 20000) && offered();
            pNotice->findChild<QPushButton*>("pushButton_OK")->click();
            delete pPoll;
        };
        QTimer::singleShot(0, *pPoll);
        QTimer::singleShot(0, [] { globalTellUnusedRootFolders(); });
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
        QVERIFY2(strNotice.contains(strAway), qPrintable(strNotice));
        QVERIFY(bAsked);
        QVERIFY(!bOverNotice);
        QVERIFY(bOfferWhileNotice);
        QVERIFY(m_pClient->isVisible());
    }

    void downloads_data() {
        QTest::addColumn<QString>("md5");  // "" the right one, "UPPER" the right one in upper case
        QTest::addColumn<QJsonObject>("first");  // how the first download is answered, {} as the service does
        QTest::addColumn<bool>("launched");
        QTest::addColumn<QString>("failure");
        const QString installer = QString(400000, 'i') + "END";
        const QJsonObject elsewhere{{"Location", "https://update.invalid/files/NimboLumadeskIntl_UpdateSetup"}};
        QTest::newRow("verified") << "" << QJsonObject() << true << "";
        QTest::newRow("announced in upper case") << "UPPER" << QJsonObject() << true << "";
        QTest::newRow("digest differs") << "0123456789abcdef0123456789abcdef" << QJsonObject() << false
                                        << "The file was damaged and deleted";
        QTest::newRow("stalled, then again")
            << "" << QJsonObject{{"delay_ms", 6000}} << true << "Download failed, please try again";
        // A redirect is not followed, and its body is not the installer, even one that reads as it.
        QTest::newRow("redirected with the installer, then again")
            << "" << QJsonObject{{"status", 302}, {"headers", elsewhere}, {"body", installer}} << true
            << "Download failed, please try again";
        QTest::newRow("redirected with a page, then again")
            << "" << QJsonObject{{"status", 302}, {"headers", elsewhere}, {"body", "<html>Moved</html>"}} << true
            << "Download failed, please try again";
    }
    void downloads() {
        QFETCH(QString, md5);
        QFETCH(QJsonObject, first);
        QFETCH(bool, launched);
        QFETCH(QString, failure);
        const QByteArray installer = QByteArray(400000, 'i') + "END";
        const QString realMd5 =
            QString::fromLatin1(QCryptographicHash::hash(installer, QCryptographicHash::Md5).toHex());
        QJsonObject section{{"needUpdate", "true"},
                            {"forceUpdate", "false"},
                            {"message", "New"},
                            {"installer", QString::fromLatin1(installer)}};
        if (md5 == "UPPER") {
            section.insert("md5Code", realMd5.toUpper());
        } else if (!md5.isEmpty()) {
            section.insert("md5Code", md5);
        }
        SetUpdate(section);
        if (!first.isEmpty()) {
            first.insert("path", "/update/files/NimboLumadeskIntl_UpdateSetup");
            first.insert("count", 1);
            QVERIFY(m_sim.Inject(first));
        }
        m_launcher.m_listCalls.clear();
        m_launcher.m_listContents.clear();
        CLogicUpdate update(qApp, m_pClient);
        AnswerAffirm([](CUIUpdateAffirm* pDialog) {
            QTest::mouseClick(pDialog->findChild<QPushButton*>("pushButton_download"), Qt::LeftButton);
        });
        update.CheckUpdate();
        // A quick download may already be over and its dialog gone.
        QTRY_VERIFY_WITH_TIMEOUT((update.GetDownloadDialog() && update.GetDownloadDialog()->isVisible()) ||
                                     !m_launcher.m_listCalls.isEmpty(),
                                 10000);
        QVERIFY(!m_pClient->isVisible());  // the main window closed, the client still runs
        CUIUpdateDownload* pDownload = update.GetDownloadDialog();
        QPushButton* pAgain = pDownload->findChild<QPushButton*>("pushButton_redownload");
        if (!failure.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(pAgain->isVisible(), 15000);
            QCOMPARE(pDownload->findChild<QLabel*>("label")->text(), failure);
            QVERIFY(!pDownload->findChild<QLabel*>("label_2")->isVisible());
            Shoot(pDownload, "update_failed_en");
            QVERIFY(!QFile::exists(update.GetLocalPath()));
            QCOMPARE(m_launcher.m_listCalls.size(), 0);
            if (!launched) {
                return;
            }
            QTest::mouseClick(pAgain, Qt::LeftButton);
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_launcher.m_listCalls.size(), 1, 15000);
        QCOMPARE(pDownload->findChild<QProgressBar*>("progressBar")->value(), 100);
        Shoot(pDownload, "update_download_en");
        QCOMPARE(m_launcher.m_listCalls[0].first, update.GetLocalPath());
        QCOMPARE(m_launcher.m_listCalls[0].second, QStringList{"/UPDATE=true"});
        QCOMPARE(m_launcher.m_listContents[0], installer);
        QVERIFY(update.GetLocalPath().startsWith(globalGetUpdateDir()));
        QCOMPARE(QFile::permissions(update.GetLocalPath()) & QFileDevice::Permissions(0x0077),
                 QFileDevice::Permissions());
        QCOMPARE(QFileInfo(globalGetUpdateDir()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
        QCOMPARE(m_sim.Requests("/update/files/NimboLumadeskIntl_UpdateSetup").size(), first.isEmpty() ? 1 : 2);
    }

    // An installer address that is not https is not offered: no question, nothing fetched.
    void updateAddressOnlyHttps_data() {
        QTest::addColumn<QString>("address");  // PLAIN: a listening plain-http server
        QTest::newRow("plain http") << "PLAIN";
        QTest::newRow("local file") << "file:///tmp/";
    }
    void updateAddressOnlyHttps() {
        QFETCH(QString, address);
        CPlainHttpServer plain;
        QVERIFY(plain.Start());
        SetUpdate(QJsonObject{{"needUpdate", "true"},
                              {"forceUpdate", "false"},
                              {"message", "New"},
                              {"installer", "INSTALLER"},
                              {"downloadPath", address == "PLAIN" ? plain.Url("/update/files/") : address}});
        m_launcher.m_listCalls.clear();
        CLogicUpdate update(qApp, m_pClient);
        QSignalSpy finished(&update, &CLogicUpdate::signal_checkFinished);
        // A question asked all the same is answered "Download".
        bool asked = false;
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&asked] {
            if (auto* pDialog = qobject_cast<CUIUpdateAffirm*>(QApplication::activeModalWidget())) {
                asked = true;
                QTest::mouseClick(pDialog->findChild<QPushButton*>("pushButton_download"), Qt::LeftButton);
            }
        });
        answer.start(50);
        update.CheckUpdate();
        QVERIFY(finished.wait(10000) || asked);
        QVERIFY(!asked);
        QVERIFY(!update.GetDownloadDialog());
        QCOMPARE(plain.Connections(), 0);
        QCOMPARE(m_launcher.m_listCalls.size(), 0);
    }

    // Closing the download dialog lets the download run on: a verified installer is started, a failed
    // one leaves nothing behind and closing the last window ends the client again.
    void closeWhileDownloading_data() {
        QTest::addColumn<QString>("md5");  // "" the right one
        QTest::addColumn<bool>("launched");
        QTest::newRow("verified") << "" << true;
        QTest::newRow("digest differs") << "0123456789abcdef0123456789abcdef" << false;
    }
    void closeWhileDownloading() {
        QFETCH(QString, md5);
        QFETCH(bool, launched);
        const QByteArray installer = QByteArray(400000, 'i') + "END";
        QJsonObject section{{"needUpdate", "true"},
                            {"forceUpdate", "false"},
                            {"message", "New"},
                            {"installer", QString::fromLatin1(installer)}};
        if (!md5.isEmpty()) {
            section.insert("md5Code", md5);
        }
        SetUpdate(section);
        QVERIFY(m_sim.Inject(
            QJsonObject{{"path", "/update/files/NimboLumadeskIntl_UpdateSetup"}, {"delay_ms", 2000}, {"count", 1}}));
        m_launcher.m_listCalls.clear();
        m_launcher.m_listContents.clear();
        CLogicUpdate update(qApp, m_pClient);
        AnswerAffirm([](CUIUpdateAffirm* pDialog) {
            QTest::mouseClick(pDialog->findChild<QPushButton*>("pushButton_download"), Qt::LeftButton);
        });
        update.CheckUpdate();
        QTRY_VERIFY_WITH_TIMEOUT(update.GetDownloadDialog() && update.GetDownloadDialog()->isVisible(), 10000);
        QVERIFY(!QApplication::quitOnLastWindowClosed());
        QPointer<CUIUpdateDownload> pDownload = update.GetDownloadDialog();
        QTest::mouseClick(pDownload->findChild<QPushButton*>("pushButton_close"), Qt::LeftButton);
        QTRY_VERIFY(!pDownload);  // closed and deleted
        QVERIFY(m_sim.Requests("/update/files/NimboLumadeskIntl_UpdateSetup").size() <= 1);
        if (launched) {
            QTRY_COMPARE_WITH_TIMEOUT(m_launcher.m_listCalls.size(), 1, 15000);
            QCOMPARE(m_launcher.m_listContents[0], installer);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(QApplication::quitOnLastWindowClosed(), 15000);
            QTRY_VERIFY(m_pClient->isVisible());  // the optional update's end gives the window back
            QVERIFY(!QFile::exists(update.GetLocalPath()));
            QCOMPARE(m_launcher.m_listCalls.size(), 0);
        }
        QVERIFY(!update.GetDownloadDialog());
        QCOMPARE(m_sim.Requests("/update/files/NimboLumadeskIntl_UpdateSetup").size(), 1);
    }

    // A verified installer that the desktop does not open stays where it was saved, and the dialog says so and
    // where, also when the user had closed it during the download. The opener's own answer decides: none on the
    // path, one that finds no program for the file (3) or fails otherwise (4), also after a while, leaves the
    // client running; while the opener runs the dialog stays on screen and offers no close. Once the dialog is
    // closed, an optional update gives the main window back; a forced one ends the client.
    void installerNotOpened_data() {
        QTest::addColumn<bool>("forced");
        QTest::addColumn<QString>("opener");        // a stand-in opener's shell lines, kRecording or kNoOpener
        QTest::addColumn<QString>("closedDuring");  // "download" or ""
        QTest::newRow("optional") << false << kRecording << "";
        QTest::newRow("optional, dialog closed during the download") << false << kRecording << "download";
        QTest::newRow("optional, no opener on the desktop") << false << kNoOpener << "";
        QTest::newRow("optional, no program for the installer") << false << "exit 3" << "";
        QTest::newRow("optional, the opener fails") << false << "exit 4" << "";
        QTest::newRow("optional, the opener answers late") << false << kHeld + "exit 3" << "";
        QTest::newRow("forced") << true << kRecording << "";
        QTest::newRow("forced, no program for the installer") << true << "exit 3" << "";
    }
    void installerNotOpened() {
        QFETCH(bool, forced);
        QFETCH(QString, opener);
        QFETCH(QString, closedDuring);
        // Without an opener on the path no desktop session names one either: the desktop's launcher finds
        // nothing to hand the installer to. A stand-in opener comes first on the path.
        const QTemporaryDir emptyPath;
        QMap<QByteArray, QByteArray> mapEnvironment;
        for (const char* szName :
             {"PATH", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"}) {
            mapEnvironment.insert(szName, qgetenv(szName));
        }
        const auto restore = qScopeGuard([&] {
            for (auto it = mapEnvironment.cbegin(); it != mapEnvironment.cend(); ++it) {
                if (it.value().isEmpty()) {
                    qunsetenv(it.key().constData());
                } else {
                    qputenv(it.key().constData(), it.value());
                }
            }
            QZSetInstallerLauncher(&m_launcher);
        });
        const bool bStandIn = opener != kRecording && opener != kNoOpener;
        if (opener == kNoOpener) {
            for (auto it = mapEnvironment.cbegin(); it != mapEnvironment.cend(); ++it) {
                qunsetenv(it.key().constData());
            }
            qputenv("PATH", emptyPath.path().toLocal8Bit());
        }
        std::unique_ptr<CStandInOpener> pOpener(bStandIn ? new CStandInOpener(opener) : nullptr);
        QVERIFY(!pOpener || pOpener->IsReady());
        if (opener != kRecording) {
            QZSetInstallerLauncher(nullptr);
        }
        SignInWithCameras();
        const QByteArray installer = QByteArray(400000, 'i') + "END";
        SetUpdate(QJsonObject{{"needUpdate", "true"},
                              {"forceUpdate", forced ? "true" : "false"},
                              {"message", "New"},
                              {"installer", QString::fromLatin1(installer)}});
        if (closedDuring == "download") {
            QVERIFY(m_sim.Inject(QJsonObject{
                {"path", "/update/files/NimboLumadeskIntl_UpdateSetup"}, {"delay_ms", 2000}, {"count", 1}}));
        }
        m_launcher.m_listCalls.clear();
        m_launcher.m_listContents.clear();
        m_launcher.m_bSucceed = false;
        CLogicUpdate update(qApp, m_pClient);
        AnswerAffirm([](CUIUpdateAffirm* pDialog) {
            QTest::mouseClick(pDialog->findChild<QPushButton*>("pushButton_download"), Qt::LeftButton);
        });
        update.CheckUpdate();
        if (closedDuring == "download") {
            QTRY_VERIFY_WITH_TIMEOUT(update.GetDownloadDialog() && update.GetDownloadDialog()->isVisible(), 10000);
            QPointer<CUIUpdateDownload> pClosed = update.GetDownloadDialog();
            QTest::mouseClick(pClosed->findChild<QPushButton*>("pushButton_close"), Qt::LeftButton);
            QTRY_VERIFY(!pClosed);
        }
        const int iLaunches = opener == kRecording ? 1 : 0;
        if (opener == kRecording) {
            QTRY_COMPARE_WITH_TIMEOUT(m_launcher.m_listCalls.size(), 1, 15000);
            QCOMPARE(m_launcher.m_listContents[0], installer);
        }
        if (pOpener) {
            QTRY_COMPARE_WITH_TIMEOUT(pOpener->Calls().size(), 1, 15000);
            QCOMPARE(pOpener->Calls()[0].second, update.GetLocalPath());
        }
        if (opener.startsWith(kHeld)) {
            // While the opener runs, the dialog stays on screen without a close, and the client waits.
            QVERIFY(update.GetDownloadDialog() && update.GetDownloadDialog()->isVisible());
            QVERIFY(!update.GetDownloadDialog()->findChild<QPushButton*>("pushButton_close")->isVisible());
            QVERIFY(ProcessRuns(pOpener->Calls()[0].first));
            QVERIFY(!m_pClient->isVisible());
            QVERIFY(!QApplication::quitOnLastWindowClosed());
            QVERIFY(QFile::exists(update.GetLocalPath()));
            pOpener->Release();
        }

        // The client is still here, with the dialog naming the failure and the file.
        const QString strNotOpened("The installer could not be opened");
        QTRY_VERIFY_WITH_TIMEOUT(update.GetDownloadDialog() && update.GetDownloadDialog()->isVisible() &&
                                     update.GetDownloadDialog()->findChild<QLabel*>("label")->text() == strNotOpened,
                                 15000);
        if (pOpener) {
            // Asked once, and gone.
            QCOMPARE(pOpener->Calls().size(), 1);
            QTRY_VERIFY(!ProcessRuns(pOpener->Calls()[0].first));
        }
        QPointer<CUIUpdateDownload> pDownload = update.GetDownloadDialog();
        QLabel* pWhere = pDownload->findChild<QLabel*>("label_2");
        QVERIFY(pWhere->isVisible());
        QCOMPARE(pWhere->text().remove('\n'), "It was saved as:" + QDir::toNativeSeparators(update.GetLocalPath()));
        QVERIFY(pDownload->rect().contains(pWhere->geometry()));
        for (const QString& strLine : pWhere->text().split('\n')) {
            QVERIFY2(pWhere->fontMetrics().horizontalAdvance(strLine) <= pWhere->width(), qPrintable(strLine));
        }
        QVERIFY(!pDownload->findChild<QPushButton*>("pushButton_redownload")->isVisible());
        QVERIFY(!pDownload->findChild<QProgressBar*>("progressBar")->isVisible());
        QVERIFY(pDownload->findChild<QPushButton*>("pushButton_close")->isVisible());
        QVERIFY2(globalBlankControls(pDownload).isEmpty(), qPrintable(globalBlankControls(pDownload).join('\n')));
        Shoot(pDownload, "update_not_opened_en");
        // In Chinese the dialog says the same, whole, and still names the file.
        int iLanguage = 1;
        CRegionLanguageMgr::GetInstance()->GetCurLanguageIndex(iLanguage);
        auto restoreLanguage =
            qScopeGuard([iLanguage] { CRegionLanguageMgr::GetInstance()->SetCurLanguage(iLanguage); });
        CRegionLanguageMgr::GetInstance()->SetCurLanguage(0);
        QTRY_COMPARE(pDownload->findChild<QLabel*>("label")->text(), QString::fromUtf8("无法打开安装程序"));
        QCOMPARE(pWhere->text().remove('\n'),
                 QString::fromUtf8("已保存为：") + QDir::toNativeSeparators(update.GetLocalPath()));
        QVERIFY2(globalBlankControls(pDownload).isEmpty(), qPrintable(globalBlankControls(pDownload).join('\n')));
        Shoot(pDownload, "update_not_opened_zh");
        CRegionLanguageMgr::GetInstance()->SetCurLanguage(iLanguage);
        restoreLanguage.dismiss();
        QTRY_COMPARE(pDownload->findChild<QLabel*>("label")->text(), strNotOpened);
        QVERIFY(!m_pClient->isVisible());
        QFile saved(update.GetLocalPath());
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), installer);
        QCOMPARE(m_launcher.m_listCalls.size(), iLaunches);

        QPushButton* pClose = pDownload->findChild<QPushButton*>("pushButton_close");
        if (forced) {
            // The client ends once the dialog is closed: the event loop it runs returns with 0.
            QTimer::singleShot(0, pClose, [pClose] { QTest::mouseClick(pClose, Qt::LeftButton); });
            QCOMPARE(RunClientLoop(), 0);
            QVERIFY(!m_pClient->isVisible());
        } else {
            QTest::mouseClick(pClose, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(m_pClient->isVisible(), 10000);
            QVERIFY(QTest::qWaitForWindowExposed(m_pClient));
            // The window lists the account's cameras again, which its close for the download had taken down.
            auto* pList = globalFindLoginChild<CUISetDeviceList>(m_pClient, "page_set_devicelist");
            QVERIFY(pList);
            QTRY_VERIFY_WITH_TIMEOUT(
                pList->GetLoadState() == 0 && CPBaseCameraStateMgr::GetInstance()->GetCameraStateByDeviceID(kFrontDoor),
                10000);
        }
        QTRY_VERIFY(!pDownload);
        QVERIFY(QApplication::quitOnLastWindowClosed());
        QVERIFY(QFile::exists(update.GetLocalPath()));  // kept for the user
        QCOMPARE(m_launcher.m_listCalls.size(), iLaunches);
        if (pOpener) {
            QCOMPARE(pOpener->Calls().size(), 1);
        }
    }

    // An opener that takes the installer ends the client in order, optional or forced: one that answers 0, and
    // one still running when its time to answer has passed, which means a program holds the installer (the
    // generic desktop opener runs the file's program in the foreground, as its child) or that it never
    // answers. Nothing the opener started is ended: it runs on after the client's event loop has returned.
    // While the opener runs the dialog stays on screen and offers no close. The event loop returns 0 with the
    // installer saved and handed over once.
    void installerTakenByOpener_data() {
        QTest::addColumn<bool>("forced");
        QTest::addColumn<QString>("opener");  // the stand-in opener's lines
        QTest::newRow("optional") << false << "exit 0";
        QTest::newRow("forced") << true << "exit 0";
        QTest::newRow("answered while the dialog waits") << false << kHeld + "exit 0";
        QTest::newRow("its program runs past the opener's time") << false << kRunsProgram;
        QTest::newRow("forced, its program runs past the opener's time") << true << kRunsProgram;
        QTest::newRow("the opener never answers") << false << "exec sleep 600";
    }
    void installerTakenByOpener() {
        QFETCH(bool, forced);
        QFETCH(QString, opener);
        CStandInOpener standIn(opener);
        QVERIFY(standIn.IsReady());
        QZSetInstallerLauncher(nullptr);
        const auto restore = qScopeGuard([this] { QZSetInstallerLauncher(&m_launcher); });
        const bool bPastTime = opener == kRunsProgram || opener.startsWith("exec sleep");
        if (bPastTime) {
            // The desktop's time to answer passes in a fifth.
            globalSetTimerScale(0.2);
        }
        const QByteArray installer = QByteArray(400000, 'i') + "END";
        SetUpdate(QJsonObject{{"needUpdate", "true"},
                              {"forceUpdate", forced ? "true" : "false"},
                              {"message", "New"},
                              {"installer", QString::fromLatin1(installer)}});
        CLogicUpdate update(qApp, m_pClient);
        AnswerAffirm([](CUIUpdateAffirm* pDialog) {
            QTest::mouseClick(pDialog->findChild<QPushButton*>("pushButton_download"), Qt::LeftButton);
        });
        // While an opener that does not answer at once runs: the dialog is on screen, and whether it offers a
        // close; then a held opener may answer.
        bool bSeenWaiting = false;
        bool bCloseOffered = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            CUIUpdateDownload* pDialog = update.GetDownloadDialog();
            if (standIn.Calls().size() == 1 && (opener != kRunsProgram || standIn.Program() != 0)) {
                watch.stop();
                bSeenWaiting = pDialog && pDialog->isVisible();
                bCloseOffered = pDialog && pDialog->findChild<QPushButton*>("pushButton_close")->isVisible();
                standIn.Release();
            }
        });
        if (opener != "exit 0") {
            watch.start(50);
        }
        update.CheckUpdate();
        QCOMPARE(RunClientLoop(), 0);
        QCOMPARE(bSeenWaiting, opener != "exit 0");
        QVERIFY(!bCloseOffered);
        QCOMPARE(standIn.Calls().size(), 1);
        QCOMPARE(standIn.Calls()[0].second, update.GetLocalPath());
        QFile saved(update.GetLocalPath());
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), installer);
        QVERIFY(!m_pClient->isVisible());
        QVERIFY(!update.GetDownloadDialog() || !update.GetDownloadDialog()->isVisible());
        if (bPastTime) {
            // The opener and the program it runs go on; once the program ends, the opener ends too.
            const qint64 i64Opener = standIn.Calls()[0].first;
            const qint64 i64Program = opener == kRunsProgram ? standIn.Program() : i64Opener;
            QVERIFY(ProcessRuns(i64Program));
            QVERIFY(ProcessRuns(i64Opener));
            QCOMPARE(::kill(pid_t(i64Program), SIGTERM), 0);
            QTRY_VERIFY(!ProcessRuns(i64Opener));
        }
    }

    // A second start of the client while the update has put the main window away brings the update's dialog
    // to the front, during the download and while the desktop's opener runs: minimised, or closed by the user
    // during the download (it comes back, and the download or the hand-over goes on). The main window stays
    // away.
    void secondStartShowsTheUpdate_data() {
        QTest::addColumn<bool>("duringOpener");  // woken while the opener runs, else during the download
        QTest::addColumn<bool>("closed");        // closed by the user during the download, else minimised
        QTest::newRow("download, minimised") << false << false;
        QTest::newRow("download, closed") << false << true;
        QTest::newRow("opener, minimised") << true << false;
        QTest::newRow("opener, closed during the download") << true << true;
    }
    void secondStartShowsTheUpdate() {
        QFETCH(bool, duringOpener);
        QFETCH(bool, closed);
        CStandInOpener opener(kHeld + "exit 3");
        QVERIFY(opener.IsReady());
        QZSetInstallerLauncher(nullptr);
        const auto restore = qScopeGuard([this] { QZSetInstallerLauncher(&m_launcher); });
        SetUpdate(QJsonObject{{"needUpdate", "true"},
                              {"forceUpdate", "false"},
                              {"message", "New"},
                              {"installer", QString(400000, 'i') + "END"}});
        // The download waits at the service: long enough to be woken in, or to be closed in before the opener.
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/update/files/NimboLumadeskIntl_UpdateSetup"},
                                         {"delay_ms", duringOpener ? 2000 : 60000},
                                         {"count", 1}}));
        CLogicUpdate update(qApp, m_pClient);
        AnswerAffirm([](CUIUpdateAffirm* pDialog) {
            QTest::mouseClick(pDialog->findChild<QPushButton*>("pushButton_download"), Qt::LeftButton);
        });
        update.CheckUpdate();
        QTRY_VERIFY_WITH_TIMEOUT(update.GetDownloadDialog() && update.GetDownloadDialog()->isVisible(), 10000);
        if (closed) {
            QPointer<CUIUpdateDownload> pClosed = update.GetDownloadDialog();
            QTest::mouseClick(pClosed->findChild<QPushButton*>("pushButton_close"), Qt::LeftButton);
            QTRY_VERIFY(!pClosed);
        }
        if (duringOpener) {
            QTRY_COMPARE_WITH_TIMEOUT(opener.Calls().size(), 1, 15000);
        }
        if (!closed) {
            // Minimised once the window system has it on screen, and off the screen then.
            CUIUpdateDownload* pShown = update.GetDownloadDialog();
            QVERIFY(QTest::qWaitForWindowExposed(pShown));
            pShown->showMinimized();
            QTRY_VERIFY_WITH_TIMEOUT(pShown->isMinimized() && !pShown->windowHandle()->isExposed(), 10000);
        }
        QVERIFY(qzSendWakeUp(DEF_QZ_MAINWND_WAKEUP_NAME, 1000));
        QTRY_VERIFY_WITH_TIMEOUT(update.GetDownloadDialog() && !update.GetDownloadDialog()->isMinimized() &&
                                     update.GetDownloadDialog()->windowHandle() &&
                                     update.GetDownloadDialog()->windowHandle()->isExposed(),
                                 10000);
        CUIUpdateDownload* pDialog = update.GetDownloadDialog();
        QVERIFY(!m_pClient->isVisible());
        // As it was: the progress, and a close only during the download.
        QCOMPARE(pDialog->findChild<QPushButton*>("pushButton_close")->isVisible(), !duringOpener);
        QCOMPARE(pDialog->findChild<QLabel*>("label")->text(), QString("Downloading to the latest version"));
        if (duringOpener) {
            QCOMPARE(pDialog->findChild<QProgressBar*>("progressBar")->value(), 100);
            QVERIFY(ProcessRuns(opener.Calls()[0].first));
            // The opener answers: the installer could not be opened, and the dialog can be closed again.
            opener.Release();
            QTRY_COMPARE_WITH_TIMEOUT(pDialog->findChild<QLabel*>("label")->text(),
                                      QString("The installer could not be opened"), 15000);
            QTest::mouseClick(pDialog->findChild<QPushButton*>("pushButton_close"), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(m_pClient->isVisible(), 10000);
        }
    }

    // The session ends while the desktop's opener runs the file's program: main() stops the update once the
    // event loop has returned, and nothing the opener started is ended (the program may hold the installer);
    // when the opener ends later on, its answer reaches no one.
    void sessionEndsWhileOpenerRuns() {
        CStandInOpener opener(kRunsProgram);
        QVERIFY(opener.IsReady());
        QZSetInstallerLauncher(nullptr);
        const auto restore = qScopeGuard([this] { QZSetInstallerLauncher(&m_launcher); });
        SetUpdate(QJsonObject{
            {"needUpdate", "true"}, {"forceUpdate", "false"}, {"message", "New"}, {"installer", "INSTALLER"}});
        CLogicUpdate update(qApp, m_pClient);
        AnswerAffirm([](CUIUpdateAffirm* pDialog) {
            QTest::mouseClick(pDialog->findChild<QPushButton*>("pushButton_download"), Qt::LeftButton);
        });
        update.CheckUpdate();
        QTRY_VERIFY_WITH_TIMEOUT(opener.Calls().size() == 1 && opener.Program() != 0, 15000);
        update.Stop();
        const qint64 i64Opener = opener.Calls()[0].first;
        QVERIFY(ProcessRuns(opener.Program()));
        QVERIFY(ProcessRuns(i64Opener));
        // The program ends; the opener with it, answering 143 to no one.
        QCOMPARE(::kill(pid_t(opener.Program()), SIGTERM), 0);
        QTRY_VERIFY(!ProcessRuns(i64Opener));
        QVERIFY(!update.GetDownloadDialog() ||
                update.GetDownloadDialog()->findChild<QLabel*>("label")->text() != "The installer could not be opened");
    }

    // An update check answered with a body far beyond the size of any JSON reply, announced or chunked, is
    // cut off as it arrives: the client's memory grows by little more than what the kernel holds for the
    // connection, and nothing is offered.
    void oversizedUpdateReply_data() {
        QTest::addColumn<bool>("chunked");
        QTest::newRow("announced length") << false;
        QTest::newRow("chunked") << true;
    }
    void oversizedUpdateReply() {
        QFETCH(bool, chunked);
        const qint64 i64Bytes = 256LL * 1024 * 1024;
        SetUpdate(QJsonObject{
            {"needUpdate", "true"}, {"forceUpdate", "false"}, {"message", "New"}, {"installer", "INSTALLER"}});
        QVERIFY(m_sim.Inject(
            QJsonObject{{"path", "/us/vmanager/upgrade/pc"}, {"fill_bytes", double(i64Bytes)}, {"chunked", chunked}}));
        m_launcher.m_listCalls.clear();
        CLogicUpdate update(qApp, m_pClient);
        QSignalSpy finished(&update, &CLogicUpdate::signal_checkFinished);
        bool asked = false;
        QTimer answer;
        NoteAndPutOffQuestion(&answer, &asked);
        QVERIFY(globalResetPeakResident());
        const qint64 i64BeforeKiB = globalResidentKiB();
        update.CheckUpdate();
        QVERIFY(finished.wait(60000));
        const qint64 i64GrowthKiB = globalPeakResidentKiB() - i64BeforeKiB;
        QVERIFY2(i64GrowthKiB < 32 * 1024 + globalSocketReadAheadKiB(),
                 qPrintable(QString("grew by %1 KiB").arg(i64GrowthKiB)));
        QVERIFY(!asked);
        QVERIFY(!update.GetDownloadDialog());
        QCOMPARE(m_sim.Requests("/us/vmanager/upgrade/pc").size(), DEF_UPDATE_CHECK_MAX_ATTEMPTS);
        QCOMPARE(m_launcher.m_listCalls.size(), 0);
    }

    // An installer of several GB, announced or chunked, is written as it comes and given up past the largest
    // size an installer may have (one announced beyond it before any of its body is taken: its progress never
    // moves): the client's memory stays near where it was, the download fails as a failed download does, and
    // nothing of it stays in the update folder.
    void oversizedInstaller_data() {
        QTest::addColumn<bool>("chunked");
        QTest::newRow("announced length") << false;
        QTest::newRow("chunked") << true;
    }
    void oversizedInstaller() {
        QFETCH(bool, chunked);
        const qint64 i64Bytes = 3LL * 1024 * 1024 * 1024;
        SetUpdate(QJsonObject{
            {"needUpdate", "true"}, {"forceUpdate", "false"}, {"message", "New"}, {"installer", "INSTALLER"}});
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/update/files/NimboLumadeskIntl_UpdateSetup"},
                                         {"fill_bytes", double(i64Bytes)},
                                         {"chunked", chunked},
                                         {"count", 1}}));
        m_launcher.m_listCalls.clear();
        CLogicUpdate update(qApp, m_pClient);
        AnswerAffirm([](CUIUpdateAffirm* pDialog) {
            QTest::mouseClick(pDialog->findChild<QPushButton*>("pushButton_download"), Qt::LeftButton);
        });
        QVERIFY(globalResetPeakResident());
        const qint64 i64BeforeKiB = globalResidentKiB();
        update.CheckUpdate();
        QTRY_VERIFY_WITH_TIMEOUT(update.GetDownloadDialog() &&
                                     update.GetDownloadDialog()->findChild<QPushButton*>("pushButton_redownload")
                                         ->isVisible(),
                                 150000);
        const qint64 i64GrowthKiB = globalPeakResidentKiB() - i64BeforeKiB;
        QVERIFY2(i64GrowthKiB < 64 * 1024, qPrintable(QString("grew by %1 KiB").arg(i64GrowthKiB)));
        QCOMPARE(update.GetDownloadDialog()->findChild<QLabel*>("label")->text(),
                 QString("Download failed, please try again"));
        if (!chunked) {
            QCOMPARE(update.GetDownloadDialog()->findChild<QProgressBar*>("progressBar")->value(), 0);
        }
        QCOMPARE(QDir(globalGetUpdateDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
        QCOMPARE(m_launcher.m_listCalls.size(), 0);
    }

    // An installer that its file cannot hold (a full disk; here a limit on the size of the process's files,
    // its signal ignored): the download ends with the text that the update cannot be saved, not as a damaged
    // file, and nothing of it stays in the update folder. Rows: a write on the way fails (a large installer),
    // or only the flush at the end does (a small one, which the file kept in its buffer until then).
    void installerThatCannotBeSaved_data() {
        QTest::addColumn<int>("installerBytes");
        QTest::addColumn<int>("limitBytes");
        QTest::newRow("a write fails") << 8 * 1024 * 1024 << 1024 * 1024;
        QTest::newRow("the flush fails") << 12 * 1024 << 8 * 1024;
    }
    void installerThatCannotBeSaved() {
        QFETCH(int, installerBytes);
        QFETCH(int, limitBytes);
        SetUpdate(QJsonObject{
            {"needUpdate", "true"}, {"forceUpdate", "false"}, {"message", "New"}, {"installer", "INSTALLER"}});
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/update/files/NimboLumadeskIntl_UpdateSetup"},
                                         {"fill_bytes", double(installerBytes)},
                                         {"count", 1}}));
        m_launcher.m_listCalls.clear();
        CLogicUpdate update(qApp, m_pClient);
        AnswerAffirm([](CUIUpdateAffirm* pDialog) {
            QTest::mouseClick(pDialog->findChild<QPushButton*>("pushButton_download"), Qt::LeftButton);
        });
        struct rlimit unlimited {};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &unlimited), 0);
        struct sigaction ignore {};
        struct sigaction previous {};
        ignore.sa_handler = SIG_IGN;
        QCOMPARE(::sigaction(SIGXFSZ, &ignore, &previous), 0);
        const auto restore = qScopeGuard([&] {
            ::setrlimit(RLIMIT_FSIZE, &unlimited);
            ::sigaction(SIGXFSZ, &previous, nullptr);
        });
        struct rlimit limit = unlimited;
        limit.rlim_cur = rlim_t(limitBytes);
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        update.CheckUpdate();
        QTRY_VERIFY_WITH_TIMEOUT(
            update.GetDownloadDialog() &&
                update.GetDownloadDialog()->findChild<QPushButton*>("pushButton_redownload")->isVisible(),
            30000);
        QCOMPARE(update.GetDownloadDialog()->findChild<QLabel*>("label")->text(),
                 QString("The update cannot be saved on this computer."));
        QCOMPARE(QDir(globalGetUpdateDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
        QCOMPARE(m_launcher.m_listCalls.size(), 0);
    }
};

QTEST_MAIN(TestE2EDialogs)
#include "tst_e2e_dialogs.moc"
