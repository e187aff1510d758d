// Snapshots, local recordings and the pan-tilt pad end to end: the real main window under X (with a window
// manager) and the global key handling, signed in against the simulated service, the real camera engine
// with its recorder, and the simulated cameras. The folder chooser, the save dialog and the client's
// dialogs are answered as a user would; the desktop's file manager is a recording double.
//
// Snapshots: the first asks for the folder (kept in Set.ini) and writes "<name>_<yyyyMMddhhmmss>_Snapshot.jpg"
// of the picture's size; a second in the same second proposes the same name; "Don't remind me again"
// silences the dialog; a camera named "../x" saves inside the folder. Recording: the prompt counts, Save
// gives an MP4 that ffprobe reads (H.264, AAC 16 kHz mono); Cancel leaves no file; Close while recording
// asks. Pan-tilt: Up held on the pad or as a key sends 0x4012 (up) at once and again while held, and one 0x4013
// at the release; another application taking the activation stops the move; an end stop shows "This is as
// far as I can go!" for 3 s. The session's end (SIGTERM) while recording closes the window without a question
// and saves the recording whole under its final name.
//
// LUMADESK_SHOTS_DIR=folder saves screenshots of the main window there.

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>

#include "CameraShowMgr.h"
#include "CameraShowOne.h"
#include "E2EClient.h"
#include "FFprobe.h"
#include "GlobalApplication.h"
#include "GlobalClock.h"
#include "GlobalSetting.h"
#include "ListWidgetShowDeviceList.h"
#include "LoginPageChild.h"
#include "ModalDialogs.h"
#include "PBAuth.h"
#include "PBCommandTypes.h"
#include "PBaseCameraStateMgr.h"
#include "QZClient.h"
#include "QZCommonShowDlg.h"
#include "RecordingFileChooser.h"
#include "RecordingShell.h"
#include "RegionLanguageMgr.h"
#include "SessionEnd.h"
#include "SimCameraProcess.h"
#include "SimService.h"
#include "UICameraPTZDirection.h"
#include "UICameraShowLocalRecordTip.h"
#include "UICameraShowWidget.h"
#include "UISetDeviceList.h"
#include "interface/IUIQZVideoShowMain.h"
#include "log/QZLog.h"
#include "session/QZUserInfoMgr.h"

namespace {

const char* const kFront = "RAZ-100001-DEMOA";  // a pan-tilt model with sound
const char* const kPorch = "RAZ-100004-DEMOD";  // renamed "../x" for this test

void SaveShot(QWidget* pWidget, const QString& strName) {
    const QString dir = qEnvironmentVariable("LUMADESK_SHOTS_DIR");
    if (!dir.isEmpty() && pWidget) {
        QDir().mkpath(dir);
        // The screen area of the window: the video and the floating tips are windows of their own.
        const QRect rect = pWidget->frameGeometry();
        pWidget->screen()
            ->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height())
            .save(QDir(dir).filePath(strName + ".png"));
    }
}

qint64 s_llFrozen = 0;
qint64 FrozenClock() {
    return s_llFrozen;
}

// One pan-tilt command as the camera received it.
struct PtzEntry {
    int iType = 0;
    int iDirection = 0;
};

// When a view's common tip was shown, as the event loop delivered the show: a wait that sees the tip late
// (a busy machine) does not shorten what is measured from it.
class CTipShownAt : public QObject {
public:
    CTipShownAt() {
        m_clock.start();
        qApp->installEventFilter(this);
    }
    ~CTipShownAt() override { qApp->removeEventFilter(this); }
    qint64 m_llShownAt = -1;
    qint64 SinceShown() const { return m_clock.elapsed() - m_llShownAt; }

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::Show && m_llShownAt < 0 && pObject->inherits("CUICameraVideoShowCommonTip")) {
            m_llShownAt = m_clock.elapsed();
        }
        return false;
    }

private:
    QElapsedTimer m_clock;
};

}  // namespace

class TestSnapRecE2E : public QObject {
    Q_OBJECT

    CSimService m_sim;
    SimCameraProcess m_cameras;
    QTemporaryDir m_dir;
    QString m_strSaveDir;
    QZClient* m_pClient = nullptr;
    QPointer<CCameraShowOne> m_pView;
    bool m_bWindowClosed = false;
    CRecordingShell m_shell;
    CRecordingFileChooser m_chooser;

    template <typename T>
    T* Child(const char* szName) {
        return globalRequireLoginChild<T>(m_pClient, szName);
    }
    CUISetDeviceList* Page() { return Child<CUISetDeviceList>("page_set_devicelist"); }
    QListWidget* List() { return Page()->GetListWidget(); }
    IUIQZVideoShowMain* VideoArea() {
        return globalGetInterface<IUIQZVideoShowMain>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN);
    }

    template <typename T>
    T* ViewChild(const char* szName) {
        T* pChild = m_pView ? m_pView->findChild<T*>(QLatin1String(szName)) : nullptr;
        if (!pChild) {
            qFatal("no view child %s", szName);
        }
        return pChild;
    }

    void Open(const QString& strUid, const QString& strName) {
        QListWidgetItem* pItem = nullptr;
        for (int i = 0; i < List()->count(); ++i) {
            if (Page()->RowOf(List()->item(i))->GetKey() == strUid) {
                pItem = List()->item(i);
            }
        }
        QVERIFY(pItem);
        List()->scrollToItem(pItem);
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, List()->visualItemRect(pItem).center());
        QTRY_VERIFY(FindView(strName));
        QTRY_VERIFY_WITH_TIMEOUT(Playing(), 30000);
    }
    bool FindView(const QString& strName) {
        for (CCameraShowOne* pView : m_pClient->findChildren<CCameraShowOne*>()) {
            if (!pView->isHidden() && pView->findChild<QLabel*>("label_videocameraname")->text() == strName) {
                m_pView = pView;
                return true;
            }
        }
        return false;
    }
    // Pictures on the surface and the tile in its playing state (its controls enabled, the "live" time).
    bool Playing() {
        static const QRegularExpression kLive("^\\d\\d:\\d\\d:\\d\\d live$");
        return m_pView && m_pView->VideoSurface()->HasFrame() &&
               ViewChild<QStackedWidget>("stackedWidget_video")->currentIndex() == 0 &&
               ViewChild<QLabel>("label_camerastate")->text() == "Online" &&
               kLive.match(ViewChild<QLabel>("label_time")->text()).hasMatch() &&
               ViewChild<QPushButton>("pushButton_snapCamera")->isEnabled();
    }
    void Close() {
        QPointer<CCameraShowOne> pView = m_pView;
        QTest::mouseClick(ViewChild<QPushButton>("pushButton_videoclose"), Qt::LeftButton);
        QTRY_VERIFY(pView.isNull());
    }
    QSize FrameSize() {
        int iWidth = 0, iHeight = 0, iSize = 0;
        bool bI420 = false;
        m_pView->VideoSurface()->LockCurrentFrame(&iWidth, &iHeight, &iSize, &bI420);
        m_pView->VideoSurface()->UnlockCurrentFrame();
        return QSize(iWidth, iHeight);
    }
    QStringList SavedFiles(const QString& strPattern) {
        return QDir(m_strSaveDir).entryList({strPattern}, QDir::Files, QDir::Name);
    }
    QString TipText() {
        CUICameraShowLocalRecordTip* pTip = m_pView ? m_pView->LocalRecordTip() : nullptr;
        return pTip ? pTip->findChild<QLabel*>()->text() : QString();
    }
    // The seconds the recording tip shows ("The video has recorded hh:mm:ss"), -1 for any other text. Waits
    // ask for at least a count: a busy machine may read the tip once before a second and next after two.
    int RecordedSeconds() {
        static const QRegularExpression kRecorded(
            QStringLiteral("^The video has recorded (\\d\\d):(\\d\\d):(\\d\\d)$"));
        const QRegularExpressionMatch match = kRecorded.match(TipText());
        return match.hasMatch()
                   ? match.captured(1).toInt() * 3600 + match.captured(2).toInt() * 60 + match.captured(3).toInt()
                   : -1;
    }
    QString CommonTipText() {
        QWidget* pTip = m_pView ? m_pView->CommonTip() : nullptr;
        if (!pTip || !pTip->isVisible()) {
            return QString();
        }
        QStringList texts;
        for (QLabel* pLabel : pTip->findChildren<QLabel*>()) {
            if (pLabel->isVisibleTo(pTip) && !pLabel->text().isEmpty()) {
                texts << pLabel->text();
            }
        }
        return texts.join('|');
    }
    QList<PtzEntry> PtzLog() {
        QList<PtzEntry> entries;
        const QStringList words = m_cameras.control(QString("ptzlog %1").arg(kFront)).split(' ', Qt::SkipEmptyParts);
        for (int i = 1; i < words.size(); ++i) {
            const QStringList parts = words[i].split(':');
            if (parts.size() == 3) {
                entries.append({parts[1].toInt(nullptr, 16), parts[2].toInt()});
            }
        }
        return entries;
    }
    int CountOf(const QList<PtzEntry>& entries, int iType) {
        int iCount = 0;
        for (const PtzEntry& entry : entries) {
            iCount += entry.iType == iType;
        }
        return iCount;
    }
    // Up held until the camera had three moves (the first at once, the others repeated while held), then
    // released: only moves up, then one stop. How far apart the repeats come is the pad's own test's
    // (tst_ptzdirection); the camera's log here is taken by its order and its count, which a busy machine keeps.
    void CheckHeldUp(const std::function<void()>& press, const std::function<void()>& release) {
        QCOMPARE(m_cameras.control(QString("ptzclear %1").arg(kFront)), QString("ok"));
        press();
        QTRY_VERIFY_WITH_TIMEOUT(CountOf(PtzLog(), pbase::PB_CMD_PTZ_MOVE) >= 3, 5000);
        release();
        QTRY_COMPARE_WITH_TIMEOUT(CountOf(PtzLog(), pbase::PB_CMD_PTZ_STOP), 1, 5000);
        const QList<PtzEntry> log = PtzLog();
        QVERIFY2(log.size() >= 4, qPrintable(QString::number(log.size())));
        for (int i = 0; i + 1 < log.size(); ++i) {
            QCOMPARE(log[i].iType, int(pbase::PB_CMD_PTZ_MOVE));
            QCOMPARE(log[i].iDirection, int(enum_ptz_direction_up));
        }
        QCOMPARE(log.last().iType, int(pbase::PB_CMD_PTZ_STOP));
    }
    CUICameraPTZDirection* OpenPad() {
        QPushButton* pButton = ViewChild<QPushButton>("pushButton_PTZDirection");
        if (!pButton->isChecked()) {
            QTest::mouseClick(pButton, Qt::LeftButton);
        }
        if (!m_pView->PTZPad() || !QTest::qWaitForWindowExposed(m_pView->PTZPad())) {
            return nullptr;
        }
        return m_pView->PTZPad();
    }

private slots:
    void initTestCase() {
        // The service's demo fixture with one camera named "../x".
        QFile base(CSimService::DefaultFixture());
        QVERIFY(base.open(QIODevice::ReadOnly));
        QJsonObject root = QJsonDocument::fromJson(base.readAll()).object();
        QJsonArray devices = root.value("devices").toArray();
        for (int i = 0; i < devices.size(); ++i) {
            QJsonObject device = devices[i].toObject();
            if (device.value("uid").toString() == kPorch) {
                device.insert("name", "../x");
            }
            devices[i] = device;
        }
        root.insert("devices", devices);
        const QString strFixture = m_dir.filePath("fixture.json");
        QFile fixture(strFixture);
        QVERIFY(fixture.open(QIODevice::WriteOnly));
        fixture.write(QJsonDocument(root).toJson());
        fixture.close();
        m_strSaveDir = QDir::homePath() + "/Pictures and videos";
        QVERIFY(QDir().mkpath(m_strSaveDir));

        QVERIFY(m_sim.Start(strFixture));
        // No sign-in advert: its modal popup would come whenever its reply does, in the middle of a row's dialogs.
        QVERIFY(m_sim.DropSignInAdvert());
        QVERIFY(!m_sim.WriteClientConfig(5000).isEmpty());
        const QString error = globalStartSimCameras(m_cameras);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        globalPrepareE2EClient();
        CPBaseCameraStateMgr::GetInstance();
        CCameraShowMgr::GetInstance();
        QVERIFY(globalStartE2EClient(m_pClient, QSize(1280, 860)));
        QVERIFY(globalSignInE2E(m_pClient));
        QVERIFY(globalWaitCameraReady(m_pClient, kFront));
    }

    void cleanupTestCase() {
        globalSetClockFunc(nullptr);
        if (ICameraShowMgr* pShows = globalGetCameraShowMgr()) {
            pShows->CloseAll(false);
        }
        QTRY_VERIFY(m_pView.isNull());
        globalStopE2EClient(m_pClient);
        CPBaseCameraStateMgr::GetInstance()->UnInit();
    }

    void init() {
        m_shell.Clear();
        m_chooser.Clear();
    }

    // The first snapshot asks for the folder, starting at home, keeps it and saves a JPEG of the picture.
    void firstSnapshotAsksForTheFolder() {
        Open(kFront, "Front door");
        QVERIFY(ViewChild<QPushButton>("pushButton_snapCamera")->isVisible());
        QVERIFY(ViewChild<QPushButton>("pushButton_localRecord")->isVisible());
        QVERIFY(ViewChild<QPushButton>("pushButton_PTZDirection")->isVisible());
        QString strText;
        m_chooser.m_listFolders << m_strSaveDir;
        QVERIFY(globalWithModalDialogs(
            [&] { QTest::mouseClick(ViewChild<QPushButton>("pushButton_snapCamera"), Qt::LeftButton); },
            {globalClickCommonDlg("pushButton_OK", &strText)}));
        QCOMPARE(m_chooser.m_listAsked, QStringList{"folder:" + QDir::homePath()});
        QString strStored;
        QVERIFY(globalReadSetting(DEF_SETTING_KEY_LIVELOCALRECORDSAVEPATH, strStored));
        QCOMPARE(QDir::cleanPath(strStored), m_strSaveDir);
        const QStringList files = SavedFiles("*_Snapshot.jpg");
        QCOMPARE(files.size(), 1);
        QVERIFY2(QRegularExpression("^Front door_\\d{14}_Snapshot\\.jpg$").match(files[0]).hasMatch(),
                 qPrintable(files[0]));
        const QString strFile = m_strSaveDir + "/" + files[0];
        QImageReader reader(strFile);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        QCOMPARE(reader.size(), FrameSize());
        QCOMPARE(strText, "Your photo has been saved to\n" + m_strSaveDir);
        QCOMPARE(m_shell.m_listShownFiles, QStringList{strFile});
    }

    // Two snapshots in one second: the save dialog proposes the same name and accepting replaces the file;
    // "Don't remind me again" ticked there silences the dialog for the next snapshot.
    void twoInOneSecondAndDontRemind() {
        // A second of its own, after the first test's snapshot.
        s_llFrozen = (globalGetCurrentMSecsSinceEpoch() / 1000 + 2) * 1000;
        globalSetClockFunc(&FrozenClock);
        QPushButton* pSnap = ViewChild<QPushButton>("pushButton_snapCamera");
        QVERIFY(globalWithModalDialogs([&] { QTest::mouseClick(pSnap, Qt::LeftButton); },
                                       {globalClickCommonDlg("pushButton_Cancel")}));
        const QString strName = QString("Front door_%1_Snapshot.jpg")
                                    .arg(QDateTime::fromMSecsSinceEpoch(s_llFrozen).toString("yyyyMMddhhmmss"));
        const QString strFile = m_strSaveDir + "/" + strName;
        QVERIFY(QFile::resize(strFile, 100));
        m_chooser.m_listFiles << strFile;
        QVERIFY(globalWithModalDialogs([&] { QTest::mouseClick(pSnap, Qt::LeftButton); },
                                       {globalClickCommonDlg("pushButton_Cancel", nullptr, true)}));
        QCOMPARE(m_chooser.m_listSavePresets, QStringList{strFile});
        QCOMPARE(QImageReader(strFile).size(), FrameSize());
        QVERIFY(m_shell.m_listShownFiles.isEmpty());

        const int iFiles = SavedFiles("*_Snapshot.jpg").size();
        s_llFrozen += 1000;
        QTest::mouseClick(pSnap, Qt::LeftButton);  // no dialog any more
        QCOMPARE(SavedFiles("*_Snapshot.jpg").size(), iFiles + 1);
        QCOMPARE(m_chooser.m_listSavePresets.size(), 1);
        globalSetClockFunc(nullptr);
        Close();
    }

    // A camera named "../x" saves inside the folder, under a name without the path.
    void oddCameraNameStaysInTheFolder() {
        Open(kPorch, "../x");
        QTest::mouseClick(ViewChild<QPushButton>("pushButton_snapCamera"), Qt::LeftButton);
        const QStringList files = SavedFiles("_x_*_Snapshot.jpg");
        QCOMPARE(files.size(), 1);
        QVERIFY(QImageReader(m_strSaveDir + "/" + files[0]).canRead());
        QCOMPARE(QDir(QDir::homePath()).entryList({"x_*"}, QDir::Files), QStringList());
        Close();
    }

    // Five seconds recorded: the prompt counts, Save gives an MP4 with H.264 and AAC 16 kHz mono, and the
    // file manager is asked to show it.
    void recordAndSave() {
        Open(kFront, "Front door");
        QPushButton* pListen = ViewChild<QPushButton>("pushButton_mute");
        if (pListen->isVisible() && pListen->isEnabled()) {
            QTest::mouseClick(pListen, Qt::LeftButton);
            // The controls wait for the camera's answer to the sound request.
            QTRY_VERIFY_WITH_TIMEOUT(ViewChild<QPushButton>("pushButton_stopListen")->isVisible(), 10000);
        }
        QPushButton* pRecord = ViewChild<QPushButton>("pushButton_localRecord");
        QTest::mouseClick(pRecord, Qt::LeftButton);
        QVERIFY(pRecord->isChecked());
        QVERIFY(!ViewChild<QPushButton>("pushButton_videoResolution")->isEnabled());
        QTRY_VERIFY(m_pView->LocalRecordTip() && m_pView->LocalRecordTip()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(RecordedSeconds() >= 5, 20000);
        SaveShot(m_pClient, "snaprec-recording");
        QCOMPARE(SavedFiles("*_Record.mp4.part.mp4").size(), 1);
        QString strText;
        QVERIFY(globalWithModalDialogs(
            [&] { m_pView->LocalRecordTip()->findChild<QPushButton*>("pushButton_save")->click(); },
            {globalClickCommonDlg("pushButton_OK", &strText)}));
        QCOMPARE(strText, "Your video has been saved to\n" + m_strSaveDir);
        QVERIFY(!pRecord->isChecked());
        QVERIFY(!m_pView->LocalRecordTip());
        const QStringList files = SavedFiles("*_Record.mp4");
        QCOMPARE(files.size(), 1);
        QVERIFY(SavedFiles("*.part.mp4").isEmpty());
        const QString strFile = m_strSaveDir + "/" + files[0];
        QCOMPARE(m_shell.m_listShownFiles, QStringList{strFile});
        QMap<QString, QJsonObject> streams;
        for (const QJsonValue& stream : ffprobe::streams(strFile)) {
            streams.insert(stream.toObject().value("codec_type").toString(), stream.toObject());
        }
        QCOMPARE(streams.value("video").value("codec_name").toString(), QString("h264"));
        QCOMPARE(streams.value("audio").value("codec_name").toString(), QString("aac"));
        QCOMPARE(streams.value("audio").value("sample_rate").toString(), QString("16000"));
        QCOMPARE(streams.value("audio").value("channels").toInt(), 1);
        QVERIFY(streams.value("video").value("duration").toString().toDouble() >= 4.0);
    }

    // Cancel on the prompt: no file is left and "Recording cancelled" shows.
    void recordAndCancel() {
        const QStringList before = SavedFiles("*.mp4");
        QTest::mouseClick(ViewChild<QPushButton>("pushButton_localRecord"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(RecordedSeconds() >= 1, 20000);
        m_pView->LocalRecordTip()->findChild<QPushButton*>("pushButton_cancel")->click();
        QCOMPARE(CommonTipText(), QString("Recording cancelled"));
        QCOMPARE(SavedFiles("*.mp4"), before);
        QVERIFY(!ViewChild<QPushButton>("pushButton_localRecord")->isChecked());
        QTRY_VERIFY_WITH_TIMEOUT(CommonTipText().isEmpty(), 5000);
    }

    // Close while recording asks; Cancel keeps the view and the recording, Leave saves and closes.
    void closeWhileRecording() {
        QPushButton* pRecord = ViewChild<QPushButton>("pushButton_localRecord");
        QTest::mouseClick(pRecord, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(RecordedSeconds() >= 1, 20000);
        QString strText;
        QVERIFY(globalWithModalDialogs(
            [&] { QTest::mouseClick(ViewChild<QPushButton>("pushButton_videoclose"), Qt::LeftButton); },
            {globalClickCommonDlg("pushButton_Cancel", &strText)}));
        QCOMPARE(strText, QString("You are recording a video. If you navigate away from this page, you will stop "
                                  "recording and the video will be saved. Do you want to leave this page?"));
        QVERIFY(m_pView && m_pView->isVisible());
        QVERIFY(pRecord->isChecked());
        const int iAtCancel = RecordedSeconds();
        QTRY_VERIFY_WITH_TIMEOUT(RecordedSeconds() > iAtCancel, 20000);

        const int iFiles = SavedFiles("*_Record.mp4").size();
        QPointer<CCameraShowOne> pView = m_pView;
        QVERIFY(globalWithModalDialogs(
            [&] { QTest::mouseClick(ViewChild<QPushButton>("pushButton_videoclose"), Qt::LeftButton); },
            {globalClickCommonDlg("pushButton_OK"), globalClickCommonDlg("pushButton_Cancel", &strText)}));
        QCOMPARE(strText, "Your video has been saved to\n" + m_strSaveDir);
        QTRY_VERIFY(pView.isNull());
        QCOMPARE(VideoArea()->GetCurrentPage(), 0);
        QCOMPARE(SavedFiles("*_Record.mp4").size(), iFiles + 1);
    }

    // Up held on the pad, then as the Up key: the move at once and again while held, one stop at the release.
    void panTiltHeld() {
        Open(kFront, "Front door");
        CUICameraPTZDirection* pPad = OpenPad();
        QVERIFY(pPad);
        QPushButton* pUp = pPad->DirectionButton(enum_ptz_direction_up);
        SaveShot(m_pClient, "snaprec-ptzpad");
        CheckHeldUp([&] { QTest::mousePress(pUp, Qt::LeftButton); }, [&] { QTest::mouseRelease(pUp, Qt::LeftButton); });
        CheckHeldUp([&] { QTest::keyPress(m_pView->VideoSurface(), Qt::Key_Up); },
                    [&] { QTest::keyRelease(m_pView->VideoSurface(), Qt::Key_Up); });
    }

    // Another application takes the activation while Up is held: one stop, and no move after it.
    void deactivationStops() {
        CUICameraPTZDirection* pPad = OpenPad();
        QVERIFY(pPad);
        QVERIFY(globalActivateE2EWindow(m_pClient));
        QTRY_COMPARE(QGuiApplication::applicationState(), Qt::ApplicationActive);
        QCOMPARE(m_cameras.control(QString("ptzclear %1").arg(kFront)), QString("ok"));
        QTest::keyPress(m_pView->VideoSurface(), Qt::Key_Up);
        QTRY_COMPARE_WITH_TIMEOUT(CountOf(PtzLog(), pbase::PB_CMD_PTZ_MOVE), 1, 5000);
        QProcess other;
        other.start("xmessage", {"-center", "another application"});
        QVERIFY(other.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::applicationState() != Qt::ApplicationActive, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(CountOf(PtzLog(), pbase::PB_CMD_PTZ_STOP), 1, 5000);
        QVERIFY(!pPad->IsMoving());
        const int iMoves = CountOf(PtzLog(), pbase::PB_CMD_PTZ_MOVE);
        other.kill();
        other.waitForFinished();
        QVERIFY(globalActivateE2EWindow(m_pClient));
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::applicationState(), Qt::ApplicationActive, 10000);
        QTest::keyRelease(m_pView->VideoSurface(), Qt::Key_Up);
        const QList<PtzEntry> log = PtzLog();
        QCOMPARE(CountOf(log, pbase::PB_CMD_PTZ_MOVE), iMoves);
        QCOMPARE(CountOf(log, pbase::PB_CMD_PTZ_STOP), 1);
        QCOMPARE(log.last().iType, int(pbase::PB_CMD_PTZ_STOP));
    }

    // The camera reaches an end stop while the pad moves it: the tip shows for 3 s.
    void endStopTip() {
        CUICameraPTZDirection* pPad = OpenPad();
        QVERIFY(pPad);
        QPushButton* pUp = pPad->DirectionButton(enum_ptz_direction_up);
        QTest::mousePress(pUp, Qt::LeftButton);
        const CTipShownAt shown;
        QCOMPARE(m_cameras.control(QString("endstop %1 0 1").arg(kFront)), QString("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(CommonTipText(), QString("This is as far as I can go!"), 10000);
        QVERIFY(shown.m_llShownAt >= 0);
        // It stays its time (a tip dropped at once would be gone within milliseconds).
        QTRY_VERIFY_WITH_TIMEOUT(CommonTipText().isEmpty(), 20000);
        QVERIFY2(shown.SinceShown() >= 2500, qPrintable(QString::number(shown.SinceShown())));
        QTest::mouseRelease(pUp, Qt::LeftButton);
        QCOMPARE(m_cameras.control(QString("endstop %1 0 0").arg(kFront)), QString("ok"));
        Close();
    }

    // The session ends (SIGTERM) while a recording runs and the question of the view's close waits for an
    // answer: the question goes (the view stays), then the window closes without another question and the
    // recording is saved whole under its final name (the program's exit code and exit reports:
    // tst_e2e_analytics_exit). Last: the window is closed afterwards.
    void sessionEndWhileRecording() {
        Open(kFront, "Front door");
        QTest::mouseClick(ViewChild<QPushButton>("pushButton_localRecord"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(RecordedSeconds() >= 3, 20000);
        QCOMPARE(SavedFiles("*_Record.mp4.part.mp4").size(), 1);
        const QStringList listBefore = SavedFiles("*_Record.mp4");
        // What the program does at the signal: its window's close.
        globalQuitOnTerminationSignals([this] { m_bWindowClosed = m_pClient->close(); });
        QString strQuestion;
        QVERIFY(globalWithModalDialogs(
            [&] { QTest::mouseClick(ViewChild<QPushButton>("pushButton_videoclose"), Qt::LeftButton); },
            {[&strQuestion](QWidget* pDialog) {
                strQuestion = globalCommonDlgText(pDialog);
                QCOMPARE(::kill(::getpid(), SIGTERM), 0);
            }},
            20000));
        QVERIFY(strQuestion.startsWith("You are recording a video."));
        // Nobody is there to answer: every dialog after the signal is noted and rejected.
        QStringList listAsked;
        QTimer watcher;
        connect(&watcher, &QTimer::timeout, this, [&listAsked] {
            if (QWidget* pModal = QApplication::activeModalWidget()) {
                listAsked << globalCommonDlgText(pModal);
                QMetaObject::invokeMethod(pModal, "reject");
            }
        });
        watcher.start(20);
        QTRY_VERIFY_WITH_TIMEOUT(m_bWindowClosed, 20000);
        QVERIFY(globalIsSessionEnding());
        QCOMPARE(listAsked, QStringList());
        QVERIFY(!m_pClient->isVisible());

        QVERIFY(SavedFiles("*.part.mp4").isEmpty());
        QStringList listNew = SavedFiles("*_Record.mp4");
        for (const QString& strOld : listBefore) {
            listNew.removeAll(strOld);
        }
        QCOMPARE(listNew.size(), 1);
        QMap<QString, QJsonObject> streams;
        for (const QJsonValue& stream : ffprobe::streams(m_strSaveDir + "/" + listNew[0])) {
            streams.insert(stream.toObject().value("codec_type").toString(), stream.toObject());
        }
        QCOMPARE(streams.value("video").value("codec_name").toString(), QString("h264"));
        QVERIFY(streams.value("video").value("duration").toString().toDouble() >= 2.5);
    }
};

int main(int argc, char** argv) {
    CGlobalApplication app(argc, argv);
    TestSnapRecE2E test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_snaprec_e2e.moc"
