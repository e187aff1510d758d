// The pause advert over a paused single view on a real X display with a window manager: a click on the
// main window, which the window manager answers by raising that window, leaves the advert on top of it,
// where the screen still shows it.

#include <QGuiApplication>
#include <QPalette>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include "CameraShowMgr.h"
#include "CameraShowOne.h"
#include "KeptAdvert.h"
#include "LiveViewTileFactory.h"
#include "LogicCameraShowOneDouble.h"
#include "QZRecordingDoubles.h"
#include "UIADWidgets.h"

namespace {

const QColor kAdvertColour(250, 220, 0);
const QColor kMainColour(20, 120, 60);
const QColor kOtherColour(200, 30, 30);

// Runs xdotool while the event loop keeps serving the windows.
bool Xdotool(const QStringList& args) {
    QProcess xdotool;
    QSignalSpy finished(&xdotool, &QProcess::finished);
    xdotool.start("xdotool", args);
    return finished.wait(10000) && xdotool.exitCode() == 0;
}

// What the screen shows at a point.
QColor ScreenAt(const QPoint& ptGlobal) {
    return QGuiApplication::primaryScreen()->grabWindow(0, ptGlobal.x(), ptGlobal.y(), 1, 1).toImage().pixelColor(0, 0);
}

}  // namespace

class TestPauseAdvertX11 : public QObject {
    Q_OBJECT

    QStringList m_log;
    CRecordingRegistry m_registry;
    CRecordingLiveView m_liveView{&m_log};
    CRecordingCameraShowMgr m_shows{&m_log};
    CRecordingUIDeviceList m_deviceListUI{&m_log};
    CRecordingLogicDeviceList m_deviceList{&m_log};
    CRecordingFrameImages m_frames{&m_log};
    CRecordingAlertList m_alertList{&m_log};
    CRecordingUIMain m_main;

private slots:
    void initTestCase() {
        m_registry.m_mapInterfaces.insert(DEF_QZ_INTERFACE_ID_UIALERTMSGLIST, &m_alertList);
        m_registry.m_mapInterfaces.insert(DEF_QZ_INTERFACE_ID_UICAMERAVIDEOSHOWMAIN, &m_liveView);
        m_registry.m_mapInterfaces.insert(DEF_QZ_INTERFACE_ID_UIDEVICELIST, &m_deviceListUI);
        m_registry.m_mapInterfaces.insert(DEF_QZ_INTERFACE_ID_LOGICDEVICELIST, &m_deviceList);
        m_registry.m_mapInterfaces.insert(DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG, &m_frames);
        m_registry.m_mapInterfaces.insert(DEF_QZ_INTERFACE_ID_UIMAIN, &m_main);
        globalSetInterfaceMgr(&m_registry);
        globalSetCameraShowMgr(&m_shows);
    }

    void cleanupTestCase() {
        globalSetCameraShowMgr(nullptr);
        globalSetInterfaceMgr(nullptr);
        CADSImageCache::GetInstance()->Clear();
    }

    void advertStaysAboveAfterAClickOnTheMainWindow() {
        // The main window holds the single view, as the client's does.
        QWidget mainWindow;
        mainWindow.setAutoFillBackground(true);
        mainWindow.setPalette(QPalette(kMainColour));
        mainWindow.setGeometry(100, 100, 900, 640);
        auto* pLayout = new QVBoxLayout(&mainWindow);
        pLayout->setContentsMargins(0, 40, 0, 0);
        m_main.m_pWidget = &mainWindow;

        CRecordingLogicOne logic(&m_log);
        STRU_PBASE_CAMERA_STATE state;
        state.m_strDeviceID = "RAZ-100001-AAAAA";
        CLiveViewTileFactory factory;
        IUIQZVideoShowOne* pUI = factory.CreateSingleView(&mainWindow);
        QPointer<CCameraShowOne> pView = dynamic_cast<CCameraShowOne*>(pUI);
        QVERIFY(pView);
        STRU_CAMERASHOW_ITEM item;
        item.m_pUIOne = pUI;
        item.m_pLogicOne = &logic;
        item.m_pPBaseCameraStateCur = &state;
        item.m_bSingle = true;
        item.m_stDeviceInfo.uid = state.m_strDeviceID;
        item.m_stDeviceInfo.name = "Front door";
        pUI->SetCameraShowItem(item);
        pUI->SetDeviceInfo(item.m_stDeviceInfo);
        pLayout->addWidget(pView);
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));

        globalKeepTestAdvert(DEF_ADS_SLOT_VIDEOPAUSE, QSize(200, 100), kAdvertColour);
        STRU_CAMERASHOW_STATE_INFO paused;
        paused.iState = 7;
        pView->SetState(paused);
        QPointer<QWidget> advert = pView->PauseAdvert();
        QVERIFY(advert);
        QVERIFY(QTest::qWaitForWindowExposed(advert));
        const QPoint centre = advert->mapToGlobal(advert->rect().center());
        QTRY_COMPARE(ScreenAt(centre), kAdvertColour);

        // Another window lies over the main window's top strip; a click on the strip beside it makes the
        // window manager raise the main window over it (seen on the screen), and so over any window that is
        // not the main window's own. The advert, the view's tool window, stays above.
        QWidget other;
        other.setWindowFlag(Qt::FramelessWindowHint);
        other.setAutoFillBackground(true);
        other.setPalette(QPalette(kOtherColour));
        const QPoint otherAt = mainWindow.mapToGlobal(QPoint(300, 5));
        other.setGeometry(otherAt.x(), otherAt.y(), 100, 30);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        const QPoint overlap = otherAt + QPoint(50, 15);
        QTRY_COMPARE(ScreenAt(overlap), kOtherColour);
        const QPoint onMainWindow = mainWindow.mapToGlobal(QPoint(20, 20));
        QVERIFY(Xdotool({"mousemove", QString::number(onMainWindow.x()), QString::number(onMainWindow.y()), "click",
                         "1"}));
        QTRY_COMPARE(ScreenAt(overlap), kMainColour);
        QCOMPARE(ScreenAt(centre), kAdvertColour);
        QVERIFY(advert->isVisible());

        delete pView;
        QTRY_VERIFY(advert.isNull());
        m_main.m_pWidget = nullptr;
    }
};

QTEST_MAIN(TestPauseAdvertX11)
#include "tst_pauseadvert_x11.moc"
