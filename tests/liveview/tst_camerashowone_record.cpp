// Snapshots and local recordings of the single view: the save folder's steps, file names from odd camera
// names, the snapshot's file and dialogs, and a recording driven through the real tile logic (start,
// the 1799 / 1800 s limit, cancel, a recorder failure, leaving while recording) with an engine double
// whose recorder writes the file it is given.

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "../camerasession/RecordingPBase.h"
#include "CameraShowLogicOne.h"
#include "CameraShowOne.h"
#include "GlobalClock.h"
#include "GlobalSetting.h"
#include "LiveLocalSave.h"
#include "ModalDialogs.h"
#include "PBaseCameraStateMgr.h"
#include "QZRecordingDoubles.h"
#include "RecordingFileChooser.h"
#include "RecordingShell.h"
#include "UICameraPTZDirection.h"
#include "UICameraShowLocalRecordTip.h"
#include "UICameraShowWidget.h"
#include "UICameraVideoShowCommonTip.h"
#include "interface/ICameraShowMgr.h"

namespace {

// The engine's recorder: writes a small file at the path it is given and answers the stop as scripted.
class CRecorderEngine : public CRecordingPBase {
public:
    bool m_bStopResult = true;
    bool startLocalRecord(const std::string& id, const char* path, pbase::PBaseLocalRecodeHandler*) override {
        Record(QString("startLocalRecord(%1,%2)").arg(QString::fromStdString(id), QString::fromUtf8(path)));
        QFile file(QString::fromUtf8(path));
        if (file.open(QIODevice::WriteOnly)) {
            file.write("new recording");
        }
        return true;
    }
    bool stopLocalRecord(const std::string& id) override {
        Record(QString("stopLocalRecord(%1)").arg(QString::fromStdString(id)));
        return m_bStopResult;
    }
};

const QString kCam = "RAZ-100001-AAAAA";
qint64 s_llNow = 0;
qint64 TestClock() {
    return s_llNow;
}

QString ReadAll(const QString& strPath) {
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

class TestCameraShowOneRecord : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        m_pMgr = CPBaseCameraStateMgr::CreateInstance(&m_engine);
        globalSetClockFunc(&TestClock);
        m_registry.m_mapInterfaces.insert(DEF_QZ_INTERFACE_ID_UIMAIN, &m_main);
        m_main.m_pWidget = &m_mainWidget;
        m_mainWidget.show();
        globalSetInterfaceMgr(&m_registry);
    }
    void cleanupTestCase() {
        globalSetInterfaceMgr(nullptr);
        globalSetClockFunc(nullptr);
    }

    void init() {
        QVERIFY(m_folder.isValid());
        QDir(m_folder.path()).removeRecursively();
        QDir().mkpath(m_folder.path());
        QFile::remove(globalGetAppDataDir() + "Set.ini");
        m_engine.Clear();
        m_engine.m_bStopResult = true;
        m_shell.Clear();
        m_chooser.Clear();
        s_llNow = QDateTime(QDate(2026, 12, 13), QTime(9, 5, 7)).toMSecsSinceEpoch();
        m_state.m_strDeviceID = kCam;
        m_state.m_strPBaseCameraID = "PB-1";
        m_pView = new CCameraShowOne;
        m_pLogic = new CCameraShowLogicOne;
        STRU_CAMERASHOW_ITEM item;
        item.m_pUIOne = m_pView;
        item.m_pLogicOne = m_pLogic;
        item.m_pPBaseCameraStateCur = &m_state;
        item.m_bSingle = true;
        item.m_stDeviceInfo.uid = kCam;
        item.m_stDeviceInfo.name = "Front door";
        item.m_stDeviceInfo.model = "12";
        m_pLogic->SetCameraShowItem(item);
        m_pView->SetCameraShowItem(item);
        m_pView->SetDeviceInfo(item.m_stDeviceInfo);
        m_pView->resize(907, 417);
        m_pView->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pView));
    }
    void cleanup() {
        delete m_pView.data();
        delete m_pLogic;
        m_pLogic = nullptr;
    }

    // Steps 1 to 3 of the save folder: a stored folder is used as it is; an absent or vanished one is
    // asked for, starting in the home folder, and the answer (also an empty one) is stored.
    void saveFolder_data() {
        QTest::addColumn<QString>("stored");  // "-" no key; "FOLDER" the test's folder
        QTest::addColumn<QString>("answer");  // chooser's answer; "-" the chooser must not open
        QTest::addColumn<QString>("result");
        QTest::newRow("stored") << "FOLDER"
                                << "-"
                                << "FOLDER";
        QTest::newRow("absent") << "-"
                                << "FOLDER"
                                << "FOLDER";
        QTest::newRow("empty") << ""
                               << "FOLDER"
                               << "FOLDER";
        QTest::newRow("vanished") << "FOLDER/gone"
                                  << "FOLDER"
                                  << "FOLDER";
        QTest::newRow("chooser cancelled") << "-"
                                           << ""
                                           << "";
        QTest::newRow("vanished, chooser cancelled") << "FOLDER/gone"
                                                     << ""
                                                     << "";
    }
    void saveFolder() {
        QFETCH(QString, stored);
        QFETCH(QString, answer);
        QFETCH(QString, result);
        stored.replace("FOLDER", m_folder.path());
        answer.replace("FOLDER", m_folder.path());
        result.replace("FOLDER", m_folder.path());
        if (stored != "-") {
            globalWriteSetting(DEF_SETTING_KEY_LIVELOCALRECORDSAVEPATH, stored);
        }
        m_chooser.m_listFolders << answer;
        const QString strFolder = CLiveLocalSave::SaveFolder(m_pView);
        QCOMPARE(m_chooser.m_listFolderStarts, answer == "-" ? QStringList() : QStringList{QDir::homePath()});
        QCOMPARE(QDir::cleanPath(strFolder), QDir::cleanPath(result));
        QString strSetting = "unread";
        QVERIFY(globalReadSetting(DEF_SETTING_KEY_LIVELOCALRECORDSAVEPATH, strSetting));
        QCOMPARE(QDir::cleanPath(strSetting), QDir::cleanPath(result));
    }

    // Camera names from the account make one file inside the folder, whatever they hold.
    void fileNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stem");
        QTest::newRow("plain") << "Front door"
                               << "Front door";
        QTest::newRow("parent folder") << "../x"
                                       << "_x";
        QTest::newRow("separators") << "a/b\\c"
                                    << "a_b_c";
        QTest::newRow("NUL and controls") << QString("a") + QChar(0) + "b\t\nc"
                                          << "a_b__c";
        QTest::newRow("leading dots") << "...hidden"
                                      << "hidden";
        QTest::newRow("only dots") << ".."
                                   << "_";
        QTest::newRow("Chinese") << QString::fromUtf8("前门") << QString::fromUtf8("前门");
        QTest::newRow("long") << QString(300, 'x') << QString(CLiveLocalSave::kMaxNameLength, 'x');
        QTest::newRow("long, pair at the cap")
            << QString(CLiveLocalSave::kMaxNameLength - 1, 'x') + QString::fromUtf8("😀")
            << QString(CLiveLocalSave::kMaxNameLength - 1, 'x');
    }
    void fileNames() {
        QFETCH(QString, name);
        QFETCH(QString, stem);
        const QDateTime time(QDate(2026, 12, 13), QTime(9, 5, 7));
        const QString strName = CLiveLocalSave::FileName(name, time, "Snapshot.jpg");
        QCOMPARE(strName, stem + "_20261213090507_Snapshot.jpg");
        const QString strPath = CLiveLocalSave::PathInFolder(m_folder.path(), strName);
        QCOMPARE(strPath, QDir::cleanPath(m_folder.path()) + "/" + strName);
        QFile file(strPath);
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
        file.close();
        QCOMPARE(QDir(m_folder.path()).entryList(QDir::Files), QStringList{strName});
        // A name that is not a plain file name is refused, never joined.
        QCOMPARE(CLiveLocalSave::PathInFolder(m_folder.path(), "../" + strName), QString());
        QCOMPARE(CLiveLocalSave::PathInFolder(m_folder.path(), ".."), QString());
    }

    // The snapshot: no picture, no question; then the chooser, a JPEG of the picture's size and the
    // dialog with its folder; a second one in the same second proposes the same name, accepting replaces
    // the file, and "Don't remind me again" silences the dialog from then on.
    void snapshot() {
        QPushButton* pSnap = m_pView->findChild<QPushButton*>("pushButton_snapCamera");
        pSnap->click();  // no picture: returns at once, without asking for a folder
        QString strUnset;
        QVERIFY(!globalReadSetting(DEF_SETTING_KEY_LIVELOCALRECORDSAVEPATH, strUnset));

        Feed(320, 180);
        QString strText;
        m_chooser.m_listFolders << m_folder.path();
        QVERIFY(globalWithModalDialogs([&] { pSnap->click(); }, {globalClickCommonDlg("pushButton_OK", &strText)}));
        QCOMPARE(m_chooser.m_listAsked, QStringList{"folder:" + QDir::homePath()});
        const QString strFile = QDir(m_folder.path()).filePath("Front door_20261213090507_Snapshot.jpg");
        QCOMPARE(QDir(m_folder.path()).entryList(QDir::Files), QStringList{QFileInfo(strFile).fileName()});
        QImageReader reader(strFile);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        QCOMPARE(reader.size(), QSize(320, 180));
        QCOMPARE(strText, QString("Your photo has been saved to\n%1").arg(QDir::cleanPath(m_folder.path())));
        QCOMPARE(m_shell.m_listShownFiles, QStringList{strFile});

        QVERIFY(QFile::resize(strFile, 10));
        m_chooser.m_listFiles << strFile;
        QVERIFY(globalWithModalDialogs([&] { pSnap->click(); },
                                       {globalClickCommonDlg("pushButton_Cancel", nullptr, true)}));
        QCOMPARE(m_chooser.m_listSavePresets, QStringList{strFile});
        QCOMPARE(m_chooser.m_listAskOverwrite, QList<bool>{false});
        QCOMPARE(QImageReader(strFile).size(), QSize(320, 180));
        QString strNoTip;
        QVERIFY(globalReadSetting(DEF_SETTING_KEY_SNAPSHOTSUCCESSNOTSHOWTIP, strNoTip));
        QCOMPARE(strNoTip, QString("1"));

        // Silenced: the next one (a second later) saves without any dialog.
        s_llNow += 1000;
        pSnap->click();
        QCOMPARE(QDir(m_folder.path()).entryList(QDir::Files).size(), 2);
        QCOMPARE(m_chooser.m_listSavePresets.size(), 1);
        // The save dialog cancelled: nothing is written and the file stays as it was.
        QVERIFY(QFile::resize(strFile, 10));
        s_llNow -= 1000;
        pSnap->click();
        QCOMPARE(m_chooser.m_listSavePresets, QStringList({strFile, strFile}));
        QCOMPARE(QFileInfo(strFile).size(), 10);
        QCOMPARE(QDir(m_folder.path()).entryList(QDir::Files).size(), 2);
    }

    // 1799 s only updates the prompt; 1800 s stops, and a good stop renames the recording over the target
    // and says so, while a stop that did not complete the file says that recording failed and keeps the
    // file that was there.
    void timeLimit_data() {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<bool>("stopOk");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("content");
        QTest::newRow("1799") << qint64(1799) << true << ""
                              << "old file";
        QTest::newRow("1800 saved") << qint64(1800) << true
                                    << "The video reaches 30 minute maximum record time and has been saved to\nFOLDER"
                                    << "new recording";
        QTest::newRow("1800 failed") << qint64(1800) << false << "Video recording failed"
                                     << "old file";
        QTest::newRow("2000 saved") << qint64(2000) << true
                                    << "The video reaches 30 minute maximum record time and has been saved to\nFOLDER"
                                    << "new recording";
    }
    void timeLimit() {
        QFETCH(qint64, seconds);
        QFETCH(bool, stopOk);
        QFETCH(QString, dialog);
        QFETCH(QString, content);
        dialog.replace("FOLDER", QDir::cleanPath(m_folder.path()));
        const QString strTarget = StartRecording(true);
        QVERIFY(m_pView->findChild<QPushButton*>("pushButton_localRecord")->isChecked());
        QVERIFY(!m_pView->findChild<QPushButton*>("pushButton_videoResolution")->isEnabled());
        QVERIFY(m_pView->LocalRecordTip());
        m_engine.m_bStopResult = stopOk;

        QString strText;
        auto drive = [&] { m_pLogic->OnLocalRecordDurationChanged(seconds); };
        if (dialog.isEmpty()) {
            drive();
            QVERIFY(m_pView->LocalRecordTip());
            QStringList texts;
            for (QLabel* pLabel : m_pView->LocalRecordTip()->findChildren<QLabel*>()) {
                texts << pLabel->text();
            }
            QVERIFY2(texts.contains("The video has recorded 00:29:59"), qPrintable(texts.join('|')));
            QCOMPARE(m_pLogic->GetLocalRecordPath(), strTarget);
            QVERIFY(m_engine.CallsOf("stopLocalRecord").isEmpty());
        } else {
            QVERIFY(globalWithModalDialogs(drive, {globalClickCommonDlg("pushButton_OK", &strText)}));
            QCOMPARE(strText, dialog);
            QVERIFY(!m_pView->findChild<QPushButton*>("pushButton_localRecord")->isChecked());
            QVERIFY(!m_pView->LocalRecordTip());
            QVERIFY(m_pLogic->GetLocalRecordPath().isEmpty());
            QCOMPARE(m_engine.CallsOf("stopLocalRecord").size(), 1);
            QVERIFY(!QFile::exists(CCameraShowLogicOne::LocalRecordPartPath(strTarget)));
            QCOMPARE(m_shell.m_listShownFiles, stopOk ? QStringList{strTarget} : QStringList());
        }
        QCOMPARE(ReadAll(strTarget), content);
    }

    // Cancel stops, deletes what was recorded, keeps the old file and says "Recording cancelled".
    void cancel() {
        const QString strTarget = StartRecording(true);
        m_pView->LocalRecordTip()->findChild<QPushButton*>("pushButton_cancel")->click();
        QCOMPARE(m_engine.CallsOf("stopLocalRecord").size(), 1);
        QVERIFY(!QFile::exists(CCameraShowLogicOne::LocalRecordPartPath(strTarget)));
        QCOMPARE(ReadAll(strTarget), QString("old file"));
        QVERIFY(!m_pView->findChild<QPushButton*>("pushButton_localRecord")->isChecked());
        QVERIFY(!m_pView->LocalRecordTip());
        QVERIFY(m_pView->CommonTip());
        bool bShown = false;
        for (QLabel* pLabel : m_pView->CommonTip()->findChildren<QLabel*>()) {
            bShown = bShown || pLabel->text() == "Recording cancelled";
        }
        QVERIFY(bShown);
        QTRY_VERIFY_WITH_TIMEOUT(!m_pView->CommonTip(), 3000);
    }

    // A recorder failure (a full disk) leaves an incomplete file: it goes, the chosen file keeps what it
    // held, and the user is told only that recording failed, whatever the stop answers.
    void recorderFailure() {
        const QString strTarget = StartRecording(true);
        QString strText;
        QVERIFY(globalWithModalDialogs([&] { m_pLogic->OnLocalRecordError(); },
                                       {globalClickCommonDlg("pushButton_OK", &strText)}));
        QCOMPARE(strText, QString("Video recording failed"));
        QCOMPARE(ReadAll(strTarget), QString("old file"));
        QVERIFY(!QFile::exists(CCameraShowLogicOne::LocalRecordPartPath(strTarget)));
        QVERIFY(m_shell.m_listShownFiles.isEmpty());
        QVERIFY(!m_pView->findChild<QPushButton*>("pushButton_localRecord")->isChecked());
        QVERIFY(m_pLogic->GetLocalRecordPath().isEmpty());
    }

    // The part file of a recording that an earlier run never stopped (the client was killed) goes when the
    // client next makes a view; a running recording's part file and files the client did not start stay,
    // a file that the journal names but that is no part file (an edited or damaged settings file) too.
    void leftoverPartsOfAnEarlierRun() {
        const QString strTarget = StartRecording(false);
        const QString strRunning = CCameraShowLogicOne::LocalRecordPartPath(strTarget);
        QVERIFY(QFile::exists(strRunning));
        const QString strLeft = QDir(m_folder.path()).filePath("Back_20261212080000_Record.mp4.part.mp4");
        const QString strUsers = QDir(m_folder.path()).filePath("Mine_Record.mp4.part.mp4");
        const QString strNamedWhole = QDir(m_folder.path()).filePath("Named_Record.mp4");
        for (const QString& strFile : {strLeft, strUsers, strNamedWhole}) {
            QFile file(strFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("bytes");
        }
        // What the earlier run listed when it started its recording, beside this run's own entry.
        QString strJournal;
        QVERIFY(globalReadSetting("LiveLocalRecordParts", strJournal));
        QCOMPARE(strJournal, QString(QJsonDocument(QJsonArray{strRunning}).toJson(QJsonDocument::Compact)));
        globalWriteSetting(
            "LiveLocalRecordParts",
            QJsonDocument(QJsonArray{strLeft, strNamedWhole, strRunning}).toJson(QJsonDocument::Compact));
        CCameraShowLogicOne::RemoveLeftoverLocalRecordParts();
        QVERIFY(!QFile::exists(strLeft));
        QVERIFY(QFile::exists(strUsers));
        QVERIFY(QFile::exists(strNamedWhole));
        QVERIFY(QFile::exists(strRunning));
        // Saved: the entry goes with the part file.
        QString strText;
        QVERIFY(globalWithModalDialogs(
            [&] { m_pView->LocalRecordTip()->findChild<QPushButton*>("pushButton_save")->click(); },
            {globalClickCommonDlg("pushButton_OK", &strText)}));
        QCOMPARE(ReadAll(strTarget), QString("new recording"));
        QVERIFY(globalReadSetting("LiveLocalRecordParts", strJournal));
        QCOMPARE(strJournal, QString("[]"));
    }

    // Leaving while recording asks: Cancel keeps the view and the recording, Leave saves the file.
    void leaveWhileRecording() {
        QCOMPARE(m_pView->ConfirmLeaveWhileRecording(), 1);  // nothing recorded: no question
        const QString strTarget = StartRecording(false);
        QString strText;
        int iAnswer = -1;
        QVERIFY(globalWithModalDialogs([&] { iAnswer = m_pView->ConfirmLeaveWhileRecording(); },
                                       {globalClickCommonDlg("pushButton_Cancel", &strText)}));
        QCOMPARE(iAnswer, 0);
        QVERIFY(strText.endsWith("Do you want to leave this page?"));
        QCOMPARE(m_pLogic->GetLocalRecordPath(), strTarget);
        QVERIFY(m_engine.CallsOf("stopLocalRecord").isEmpty());

        QVERIFY(globalWithModalDialogs(
            [&] { iAnswer = m_pView->ConfirmLeaveWhileRecording(); },
            {globalClickCommonDlg("pushButton_OK"), globalClickCommonDlg("pushButton_Cancel", &strText)}));
        QCOMPARE(iAnswer, 1);
        QCOMPARE(strText, QString("Your video has been saved to\n%1").arg(QDir::cleanPath(m_folder.path())));
        QCOMPARE(ReadAll(strTarget), QString("new recording"));
        QVERIFY(m_shell.m_listShownFiles.isEmpty());
    }

    // The pan-tilt button opens the pad 36 px inside the video's bottom-left corner and hands it out as
    // child kind 2; the tile logic routes the arrow keys to it; unchecking closes it.
    void panTiltPad() {
        QPushButton* pButton = m_pView->findChild<QPushButton*>("pushButton_PTZDirection");
        QVERIFY(pButton->isVisible());
        QVERIFY(!m_pView->QueryChildInterface(DEF_VIDEOSHOW_CHILD_PTZ));
        pButton->click();
        QPointer<CUICameraPTZDirection> pPad = m_pView->PTZPad();
        QVERIFY(pPad);
        QCOMPARE(m_pView->QueryChildInterface(DEF_VIDEOSHOW_CHILD_PTZ), static_cast<IQZInterface*>(pPad.data()));
        QWidget* pVideo = m_pView->findChild<QWidget*>("stackedWidget_video");
        const QRect area(pVideo->mapToGlobal(QPoint(0, 0)), pVideo->size());
        QCOMPARE(pPad->geometry(), QRect(area.left() + 36, area.bottom() + 1 - 36 - 150, 150, 150));
        m_pLogic->OnKeyEvent(DEF_GLOBAL_KEY_LEFT, true);
        QCOMPARE(pPad->CurrentDirection(), int(enum_ptz_direction_left));
        QVERIFY(pPad->DirectionButton(enum_ptz_direction_left)->isDown());
        m_pLogic->OnKeyEvent(DEF_GLOBAL_KEY_LEFT, false);
        QCOMPARE(pPad->CurrentDirection(), int(enum_ptz_direction_none));
        pButton->click();
        QVERIFY(!m_pView->QueryChildInterface(DEF_VIDEOSHOW_CHILD_PTZ));
        QTRY_VERIFY(pPad.isNull());
    }

private:
    void Feed(int iWidth, int iHeight) {
        QByteArray frame(iWidth * iHeight * 3 / 2, char(128));
        m_pView->OnVideoFrame(
            I420Picture::Packed(reinterpret_cast<const unsigned char*>(frame.constData()), iWidth, iHeight));
        QTRY_VERIFY(m_pView->VideoSurface()->HasFrame());
    }
    // Starts a recording with the folder stored; bExisting puts an old file at the target first, which the
    // save dialog then confirms. The target's path.
    QString StartRecording(bool bExisting) {
        globalWriteSetting(DEF_SETTING_KEY_LIVELOCALRECORDSAVEPATH, m_folder.path());
        QPushButton* pRecord = m_pView->findChild<QPushButton*>("pushButton_localRecord");
        QString strTarget;
        if (bExisting) {
            QFile file(QDir(m_folder.path()).filePath("Front door_20261213090507_Record.mp4"));
            if (file.open(QIODevice::WriteOnly)) {
                file.write("old file");
            }
            file.close();
            // The save dialog is answered with the file it proposes.
            m_chooser.m_listFiles << file.fileName();
            QTest::mouseClick(pRecord, Qt::LeftButton);
            if (m_chooser.m_listSavePresets != QStringList{file.fileName()}) {
                qWarning("the save dialog did not open");
            }
            strTarget = m_chooser.m_listSavePresets.value(0);
        } else {
            QTest::mouseClick(pRecord, Qt::LeftButton);
            strTarget = m_pLogic->GetLocalRecordPath();
        }
        if (m_pLogic->GetLocalRecordPath() != strTarget || strTarget.isEmpty()) {
            qWarning("recording did not start: %s", qPrintable(m_pLogic->GetLocalRecordPath()));
        }
        const QStringList starts = m_engine.CallsOf("startLocalRecord");
        if (starts.size() != 1 || starts[0] != QString("startLocalRecord(PB-1,%1.part.mp4)").arg(strTarget)) {
            qWarning("unexpected start: %s", qPrintable(starts.join('|')));
        }
        return strTarget;
    }

    CRecorderEngine m_engine;
    CPBaseCameraStateMgr* m_pMgr = nullptr;
    CRecordingRegistry m_registry;
    CRecordingUIMain m_main;
    QWidget m_mainWidget;
    CRecordingShell m_shell;
    CRecordingFileChooser m_chooser;
    QTemporaryDir m_folder;
    STRU_PBASE_CAMERA_STATE m_state;
    QPointer<CCameraShowOne> m_pView;
    CCameraShowLogicOne* m_pLogic = nullptr;
};

QTEST_MAIN(TestCameraShowOneRecord)
#include "tst_camerashowone_record.moc"
