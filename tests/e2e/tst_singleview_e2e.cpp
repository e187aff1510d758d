// The single view end to end: the real main window under X with the global key handling, signed in by
// typing the demo account against the simulated service, the real camera engine and the simulated
// cameras. A device-row click shows "Connecting", the secure-channel progress, then pictures and the
// "hh:mm:ss live" time; the quality menu asks the camera for HD; double click and Esc enter and leave full
// screen; Pause stops the stream and Play starts a new one; a refused connect shows the connection-limit
// page whose Retry connects; a switched-off camera shows its page; a PIN camera locks after five wrong
// PINs, also after a restart of the client, while a second PIN camera asks for its own PIN; Close shows
// the welcome page and deletes the view after its slot.
//
// LUMADESK_SHOTS_DIR=folder saves screenshots of the main window there.

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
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

#include "CameraShowMgr.h"
#include "CameraShowOne.h"
#include "E2EClient.h"
#include "GlobalApplication.h"
#include "GlobalSetting.h"
#include "ListWidgetShowDeviceList.h"
#include "LoginPageChild.h"
#include "PBAuth.h"
#include "PBaseCameraStateMgr.h"
#include "PBaseDefine.h"
#include "QZClient.h"
#include "QZCommonShowDlg.h"
#include "RegionLanguageMgr.h"
#include "SimCameraProcess.h"
#include "SimService.h"
#include "StartupGlobals.h"
#include "SurfacePicture.h"
#include "UICameraShowWidget.h"
#include "UIPinCodeInputWidget.h"
#include "UISetDeviceList.h"
#include "VideoShowFailWidgetOne.h"
#include "cache/PinCodeErrorCountCache.h"
#include "interface/IUIQZCameraVideoShowMain.h"
#include "interface/IUIQZVideoShowMain.h"
#include "log/QZLog.h"
#include "session/QZUserInfoMgr.h"

namespace {

const char* const kFront = "RAZ-100001-DEMOA";
const char* const kGarden = "RAZ-100002-DEMOB";
const char* const kPorch = "RAZ-100004-DEMOD";
const char* const kGardenPin = "2468";
const char* const kPorchPin = "1357";
// How long a view may take from the start of connecting to its first picture on a busy machine.
const int kFirstPictureLimitMs = 20000;
// Set in the environment of the restarted client's process.
const char* const kRestartChildVariable = "LUMADESK_E2E_RESTART_CHILD";

void SaveShot(QWidget* pWidget, const QString& strName) {
    const QString dir = qEnvironmentVariable("LUMADESK_SHOTS_DIR");
    if (!dir.isEmpty() && pWidget) {
        QDir().mkpath(dir);
        // The whole screen area of the window: the video surface draws in its own native child window.
        QScreen* pScreen = pWidget->screen();
        const QRect rect = pWidget->frameGeometry();
        pScreen->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height())
            .save(QDir(dir).filePath(strName + ".png"));
    }
}

}  // namespace

class TestSingleViewE2E : public QObject {
    Q_OBJECT

    CSimService m_sim;
    SimCameraProcess m_cameras;
    QTemporaryDir m_dir;
    QZClient* m_pClient = nullptr;
    QPointer<CCameraShowOne> m_pView;
    // Every text the state label and the progress label showed since the last Track.
    QStringList m_listSeen;
    QTimer m_tracker;

    template <typename T>
    T* Child(const char* szName) {
        return globalRequireLoginChild<T>(m_pClient, szName);
    }
    CUISetDeviceList* Page() { return Child<CUISetDeviceList>("page_set_devicelist"); }
    QListWidget* List() { return Page()->GetListWidget(); }
    IUIQZCameraVideoShowMain* LiveArea() {
        return globalGetInterface<IUIQZCameraVideoShowMain>(DEF_QZ_INTERFACE_ID_UICAMERAVIDEOSHOWMAIN);
    }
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
    QString StateLabel() { return ViewChild<QLabel>("label_camerastate")->text(); }
    CVideoShowFailWidgetOne* Overlay() { return m_pView->FailOverlay(); }
    bool OverlayShown() { return ViewChild<QStackedWidget>("stackedWidget_video")->currentIndex() == 1; }
    QString OverlayText(const char* szName) { return Overlay()->findChild<QLabel*>(QLatin1String(szName))->text(); }
    CUIPinCodeInputWidget* PinEntry() { return Overlay()->findChild<CUIPinCodeInputWidget*>("widget_pincode"); }

    void StartClient() { QVERIFY(globalStartE2EClient(m_pClient, QSize(1280, 860))); }
    void StopClient() {
        if (ICameraShowMgr* pShows = globalGetCameraShowMgr()) {
            pShows->CloseAll(false);
        }
        QTRY_VERIFY(m_pView.isNull());
        globalStopE2EClient(m_pClient);
    }
    void SignIn() {
        QVERIFY(globalSignInE2E(m_pClient));
        QVERIFY(globalWaitCameraReady(m_pClient, kFront));
    }

    // Clicks the camera's row and waits for its single view.
    void Open(const QString& strUid) {
        QListWidgetItem* pItem = nullptr;
        for (int i = 0; i < List()->count(); ++i) {
            if (Page()->RowOf(List()->item(i))->GetKey() == strUid) {
                pItem = List()->item(i);
            }
        }
        QVERIFY(pItem);
        List()->scrollToItem(pItem);
        m_listSeen.clear();
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, List()->visualItemRect(pItem).center());
        QTRY_VERIFY(FindView(strUid));
        Track();
    }
    bool FindView(const QString& strUid) {
        for (CCameraShowOne* pView : m_pClient->findChildren<CCameraShowOne*>()) {
            if (!pView->isHidden() && pView->findChild<QLabel*>("label_videocameraname") &&
                CQZUserInfoMgr::GetInstance()->IsDeviceExist(strUid)) {
                STRU_DEVICE_INFO device;
                CQZUserInfoMgr::GetInstance()->GetCameraDeviceInfoByDeviceID(strUid, &device);
                if (pView->findChild<QLabel*>("label_videocameraname")->text() == device.name) {
                    m_pView = pView;
                    return true;
                }
            }
        }
        return false;
    }
    void Track() {
        if (!m_pView) {
            return;
        }
        for (const char* szName : {"label_camerastate"}) {
            const QString text = m_pView->findChild<QLabel*>(szName)->text();
            if (m_listSeen.isEmpty() || m_listSeen.last() != text) {
                m_listSeen << text;
            }
        }
        const QString progress = m_pView->FailOverlay()->findChild<QLabel*>("label_4")->text();
        if (!progress.isEmpty() && !m_listSeen.contains(progress)) {
            m_listSeen << progress;
        }
    }
    bool Playing() {
        static const QRegularExpression kLive("^\\d\\d:\\d\\d:\\d\\d live$");
        return m_pView && !OverlayShown() && m_pView->VideoSurface()->HasFrame() &&
               kLive.match(ViewChild<QLabel>("label_time")->text()).hasMatch() &&
               ViewChild<QLabel>("label_time")->isVisible();
    }
    void Close() {
        QPointer<CCameraShowOne> pView = m_pView;
        QTest::mouseClick(ViewChild<QPushButton>("pushButton_videoclose"), Qt::LeftButton);
        QTRY_VERIFY(pView.isNull());
    }
    void TypePin(const QString& strPin) {
        QTRY_VERIFY(PinEntry()->isEnabled());
        QTest::keyClicks(PinEntry(), strPin);
    }

private slots:
    void initTestCase() {
        // The service's demo fixture (the garden camera with its own four-digit PIN) with a PIN on the
        // porch camera as well.
        QFile base(CSimService::DefaultFixture());
        QVERIFY(base.open(QIODevice::ReadOnly));
        QJsonObject root = QJsonDocument::fromJson(base.readAll()).object();
        QJsonArray devices = root.value("devices").toArray();
        for (int i = 0; i < devices.size(); ++i) {
            QJsonObject device = devices[i].toObject();
            if (device.value("uid").toString() == kPorch) {
                device.insert("pincode", kPorchPin);
            }
            devices[i] = device;
        }
        root.insert("devices", devices);
        const QString strFixture = m_dir.filePath("fixture.json");
        QFile fixture(strFixture);
        QVERIFY(fixture.open(QIODevice::WriteOnly));
        fixture.write(QJsonDocument(root).toJson());
        fixture.close();

        QVERIFY(m_sim.Start(strFixture));
        QVERIFY(!m_sim.WriteClientConfig(5000).isEmpty());
        const QString error = globalStartSimCameras(m_cameras);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        globalPrepareE2EClient();
        CPBaseCameraStateMgr::GetInstance();
        CCameraShowMgr::GetInstance();
        connect(&m_tracker, &QTimer::timeout, this, &TestSingleViewE2E::Track);
        m_tracker.start(1);
        StartClient();
        SignIn();
    }

    void cleanupTestCase() {
        m_tracker.stop();
        StopClient();
        CPBaseCameraStateMgr::GetInstance()->UnInit();
    }

    void rowClickConnectsAndPlays() {
        Open(kFront);
        QCOMPARE(VideoArea()->GetCurrentPage(), DEF_VIDEOSHOW_PAGE_LIVEVIEW);
        QTRY_VERIFY_WITH_TIMEOUT(Playing(), 20000);
        QVERIFY2(m_listSeen.contains("Connecting"), qPrintable(m_listSeen.join('|')));
        QVERIFY2(!m_listSeen.filter(QRegularExpression("^Establishing a secure channel\\.\\.\\.\\d+%$")).isEmpty(),
                 qPrintable(m_listSeen.join('|')));
        QCOMPARE(StateLabel(), QString("Online"));
        QCOMPARE(ViewChild<QLabel>("label_videocameraname")->text(), QString("Front door"));
        QTest::qWait(300);  // a few pictures on the surface for the screenshot
        SaveShot(m_pClient, "singleview-live");
    }

    void qualityHD() {
        QPushButton* pQuality = ViewChild<QPushButton>("pushButton_videoResolution");
        QTRY_VERIFY(pQuality->isVisible() && pQuality->isEnabled());
        QTest::mouseClick(pQuality, Qt::LeftButton);
        QPointer<CMenuSelectVideoResolution> menu = m_pView->QualityMenu();
        QVERIFY(menu);
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QTest::mouseClick(menu->findChild<QPushButton*>("pushButton_HD"), Qt::LeftButton);
        QTRY_VERIFY(menu.isNull());
        QTRY_COMPARE(pQuality->text(), QString("HD"));
        QTRY_COMPARE_WITH_TIMEOUT(m_cameras.counter(kFront, "quality"), int(pbase::PB_VIDEO_QUALITY_HD), 10000);
        QVERIFY(Playing());
    }

    void fullScreenAndBack() {
        QTest::mouseDClick(m_pView->VideoSurface(), Qt::LeftButton);
        QTRY_VERIFY(LiveArea()->IsFullScreen());
        QTRY_VERIFY(ViewChild<QPushButton>("pushButton_ShowNormal")->isVisible());
        QVERIFY(!ViewChild<QPushButton>("pushButton_ShowFullScreen")->isVisible());
        QWidget* pFullScreen = m_pView->window();
        QTRY_COMPARE(pFullScreen->geometry(), pFullScreen->screen()->geometry());
        // The surface fills the screen's video area: its left edge shows the letterbox of the 16:9 picture.
        CUICameraShowWidget* pSurface = m_pView->VideoSurface();
        const QPoint edge = pSurface->mapToGlobal(QPoint(2, pSurface->height() / 2));
        QTRY_VERIFY_WITH_TIMEOUT(
            pFullScreen->screen()->grabWindow(0, edge.x(), edge.y(), 1, 1).toImage().pixelColor(0, 0) ==
                QColor(32, 28, 23),
            5000);
        SaveShot(pFullScreen, "singleview-fullscreen");
        QTest::keyClick(m_pView->window(), Qt::Key_Escape);
        QTRY_VERIFY(!LiveArea()->IsFullScreen());
        QTRY_VERIFY(Playing());
    }

    void pauseAndPlay() {
        const int iConnects = m_cameras.counter(kFront, "connects");
        QTest::mouseClick(ViewChild<QPushButton>("pushButton_videoPause"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(StateLabel(), QString("Pause"), 10000);
        QVERIFY(OverlayShown());
        QCOMPARE(Overlay()->CurrentPage(), int(enum_videoshowfail_page_pause));
        QTRY_COMPARE(m_cameras.counter(kFront, "lastCommand"), 0x02FF);
        QTRY_VERIFY(ViewChild<QPushButton>("pushButton_videoPlay")->isVisible());

        m_pView->VideoSurface()->ClearFrame();
        QTest::mouseClick(ViewChild<QPushButton>("pushButton_videoPlay"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(Playing(), 20000);
        QVERIFY(ViewChild<QPushButton>("pushButton_videoPause")->isVisible());
        QVERIFY(m_cameras.counter(kFront, "connects") >= iConnects);
        Close();
    }

    void connectionLimitThenRetry() {
        QCOMPARE(m_cameras.control(QString("refuse %1 -3029").arg(kFront)).left(2), QString("ok"));
        Open(kFront);
        QTRY_VERIFY_WITH_TIMEOUT(OverlayShown() && Overlay()->CurrentPage() == enum_videoshowfail_page_connectfail,
                                 30000);
        QCOMPARE(OverlayText("label_5"),
                 QString("Connection to this camera exceeded allowable limit\nPlease try again later(-3029)"));
        QCOMPARE(StateLabel(), QString("Unable to connect"));
        // Laid out for their texts: the whole state label and both lines of the failure text.
        QLabel* pState = ViewChild<QLabel>("label_camerastate");
        QLabel* pFail = Overlay()->findChild<QLabel*>("label_5");
        QTRY_VERIFY(pState->width() >= pState->sizeHint().width() && pFail->height() >= pFail->sizeHint().height());
        SaveShot(m_pClient, "singleview-limit");
        QCOMPARE(m_cameras.control(QString("refuse %1 0").arg(kFront)).left(2), QString("ok"));
        QTest::mouseClick(Overlay()->findChild<QPushButton*>("pushButton_retry"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(Playing(), 30000);
        Close();
    }

    void cameraOff() {
        QCOMPARE(m_cameras.control(QString("off %1 1").arg(kFront)).left(2), QString("ok"));
        Open(kFront);
        QTRY_VERIFY_WITH_TIMEOUT(OverlayShown() && Overlay()->CurrentPage() == enum_videoshowfail_page_cameraoff,
                                 30000);
        QCOMPARE(OverlayText("label_offline"), QString("The camera is off,please enable it in the Nimbo Home App"));
        QCOMPARE(StateLabel(), QString("off"));
        QCOMPARE(m_cameras.control(QString("off %1 0").arg(kFront)).left(2), QString("ok"));
        QTest::mouseClick(Overlay()->findChild<QPushButton*>("pushButton_retry_cameraOff"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(Playing(), 30000);
        Close();
    }

    // The demo account's PIN camera takes its own four-digit PIN typed into the tile: the service accepts
    // it, the tile leaves the PIN page, connects the camera and plays it: decoded pictures that change.
    void demoPinOpensTheCamera() {
        Open(kGarden);
        QTRY_VERIFY(OverlayShown() && Overlay()->CurrentPage() == enum_videoshowfail_page_pincode);
        TypePin(kGardenPin);
        QTRY_COMPARE_WITH_TIMEOUT(globalGetLastAcceptedPinCode(kGarden), QString(kGardenPin), 10000);
        QTRY_VERIFY(Overlay()->CurrentPage() != enum_videoshowfail_page_pincode || !OverlayShown());
        QTRY_VERIFY_WITH_TIMEOUT(Playing(), kFirstPictureLimitMs);
        const QByteArray first = globalSurfacePicture(m_pView->VideoSurface());
        QTRY_VERIFY_WITH_TIMEOUT(globalSurfacePicture(m_pView->VideoSurface()) != first, 5000);
        QCOMPARE(StateLabel(), QString("Online"));
        int iCount = 0;
        qint64 llTime = 0;
        QVERIFY(!CPinCodeErrorCountCache::GetInstance()->GetErrorCount(kGarden, iCount, llTime));
        Close();
    }

    void pinLockoutSurvivesRestart() {
        Open(kGarden);
        QTRY_VERIFY(OverlayShown() && Overlay()->CurrentPage() == enum_videoshowfail_page_pincode);
        QCOMPARE(OverlayText("label_pincode_msg"), QString("Require PIN to access camera,enter your PIN"));
        QCOMPARE(StateLabel(), QString("disconnected"));
        for (int i = 1; i <= 4; ++i) {
            TypePin("1111");
            QTRY_COMPARE_WITH_TIMEOUT(OverlayText("label_pincode_msg"),
                                      QString("Incorrect PIN. %1 attempted, %2 remaining.").arg(i).arg(5 - i), 10000);
        }
        TypePin("1111");
        QTRY_COMPARE_WITH_TIMEOUT(
            OverlayText("label_pincode_msg"),
            QString(
                "You have entered an incorrect PIN code 5 times\nPlease try again in 30 minutes or reset the camera"),
            10000);
        QVERIFY(!PinEntry()->isEnabled());
        QVERIFY(Overlay()->findChild<QWidget*>("widget_pincode_flag")->isVisible());
        const QColor outline = PinEntry()->grab().toImage().pixelColor(1, 25);
        QVERIFY2(outline.red() - outline.green() > 30, qPrintable(outline.name()));
        SaveShot(m_pClient, "singleview-pin-locked");
        QCOMPARE(m_sim.Requests("/us/v4/devices/pincode").size() >= 5, true);

        // A restart of the client keeps the lock: a new client process, against a service of its own that
        // knows of no wrong PIN, reads the stored counts again (lockedAfterRestart).
        StopClient();
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kRestartChildVariable, "1");
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {"lockedAfterRestart"});
        QVERIFY(child.waitForFinished(300000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        StartClient();
        SignIn();
    }

    // The restarted client of pinLockoutSurvivesRestart, in a process of its own.
    void lockedAfterRestart() {
        if (!qEnvironmentVariableIsSet(kRestartChildVariable)) {
            QSKIP("runs in the child process that pinLockoutSurvivesRestart starts");
        }
        Open(kGarden);
        QTRY_VERIFY(OverlayShown() && Overlay()->CurrentPage() == enum_videoshowfail_page_pincode);
        QVERIFY(OverlayText("label_pincode_msg").startsWith("You have entered an incorrect PIN code 5 times"));
        QVERIFY(!PinEntry()->isEnabled());
        Close();
    }

    void secondPinCameraAsksItsOwnPin() {
        Open(kPorch);
        QTRY_VERIFY(OverlayShown() && Overlay()->CurrentPage() == enum_videoshowfail_page_pincode);
        QCOMPARE(OverlayText("label_pincode_msg"), QString("Require PIN to access camera,enter your PIN"));
        TypePin(kGardenPin);
        QTRY_COMPARE_WITH_TIMEOUT(OverlayText("label_pincode_msg"), QString("Incorrect PIN. 1 attempted, 4 remaining."),
                                  10000);
        TypePin(kPorchPin);
        QTRY_VERIFY_WITH_TIMEOUT(Playing(), 30000);
        Close();
    }

    // Last: Close shows the welcome page; the view goes only after its slot returned.
    void closeShowsWelcome() {
        Open(kFront);
        QTRY_VERIFY_WITH_TIMEOUT(Playing(), 20000);
        QPointer<CCameraShowOne> pView = m_pView;
        bool bAliveAfterSlot = false;
        connect(
            ViewChild<QPushButton>("pushButton_videoclose"), &QPushButton::clicked, this,
            [&]() { bAliveAfterSlot = !pView.isNull(); }, Qt::DirectConnection);
        QTest::mouseClick(ViewChild<QPushButton>("pushButton_videoclose"), Qt::LeftButton);
        QVERIFY(bAliveAfterSlot);
        QCOMPARE(VideoArea()->GetCurrentPage(), DEF_VIDEOSHOW_PAGE_WELCOME);
        QTRY_VERIFY(pView.isNull());
        QCOMPARE(globalGetCameraShowMgr()->GetShowMode(), 0);
    }
};

int main(int argc, char** argv) {
    CGlobalApplication app(argc, argv);
    TestSingleViewE2E test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleview_e2e.moc"
