// The single view and its state overlay against recording doubles: tile states, quality, play modes,
// the control mask, full screen, menus, the 16:9 overlay, failure texts, the PIN page round trip with its
// lockout, backgrounds, the back-to-live button as drawn in both languages and the view's release.

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include "CameraShowMgr.h"
#include "CameraShowOne.h"
#include "ControlCheck.h"
#include "GlobalClock.h"
#include "KeptAdvert.h"
#include "LiveViewTileFactory.h"
#include "LogicCameraShowOneDouble.h"
#include "LogicLoadCameraFrameImg.h"
#include "PBaseDefine.h"
#include "QZClientDAMgr.h"
#include "QZRecordingDoubles.h"
#include "RegionLanguageMgr.h"
#include "ScreenShot.h"
#include "StartupGlobals.h"
#include "UIADWidgets.h"
#include "UICalendarSelectValidDate.h"
#include "UICameraShowNotifyPauseVideo.h"
#include "UICameraShowWidget.h"
#include "UICameraVideoShowCommonTip.h"
#include "UIPinCodeInputWidget.h"
#include "VideoShowFailWidgetOne.h"
#include "cache/ADSImageCache.h"
#include "cache/PinCodeErrorCountCache.h"
#include "session/QZUserInfoMgr.h"

namespace {

// The test clock in milliseconds. It moves only when a test assigns to it, and init() sets it back
// to kBaseTime, so the 30-minute lockout can be played through without waiting for it.
qint64 s_llNow = 0;
qint64 TestClock() {
    return s_llNow;
}
// The moment at which every test starts. pinLockoutRunsOut() records the fifth wrong PIN while the
// clock still stands here, so kBaseTime + kPinCodeLockMs is the exact end of that lock.
const qint64 kBaseTime = 1765000000000LL;

// The frame-image logic with a cached last frame per device and the two built-in backgrounds.
class CFrameImages : public CRecordingFrameImages {
public:
    using CRecordingFrameImages::CRecordingFrameImages;
    // Last frames by device uid. init() empties the map, because a picture left from an earlier
    // test would be shown at once where a test expects a request.
    QMap<QString, QImage> m_mapCached;
    // The number of result connections open at present, not the number of ConnectResult() calls.
    // backgrounds() uses it to see that repeated device records do not pile up connections.
    int m_iConnects = 0;
    // Kind 7 gives red and every other kind blue, so one pixel of the overlay's background tells
    // which built-in picture was asked for.
    QImage GetGroupBkImg(int iKind) override {
        QImage image(16, 9, QImage::Format_RGB32);
        image.fill(iKind == 7 ? Qt::red : Qt::blue);
        return image;
    }
    // In this double true means that *pImage now holds the cached frame; with false *pImage is
    // left untouched and the caller has to fall back to the default picture and a request.
    bool IsRequestPending(int, QString strUid, QImage* pImage) override {
        if (!m_mapCached.contains(strUid)) {
            return false;
        }
        *pImage = m_mapCached.value(strUid);
        return true;
    }
    void ConnectResult(int, QObject*, QString) override { ++m_iConnects; }
    // The floor at 0 matters because backgrounds() zeroes the counter while the view is already
    // built: a caller that disconnects before it connects then goes 0, 0, 1 and on the next round
    // 1, 0, 1, not through -1.
    void DisconnectResult(int, QObject*, QString) override { m_iConnects = qMax(0, m_iConnects - 1); }
};

const QString kCam = "RAZ-100001-AAAAA";

}  // namespace

// The doubles and their registry live for the whole run, while the view and its logic are made
// anew for each test and each data row. The doubles write into one log, so comparing that list
// checks both which calls were made and their order across objects.
class TestCameraShowOne : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase() once before the first test and cleanupTestCase() once after the
    // last; init() and cleanup() run around each test function and again around each of its data
    // rows.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // Qt Test runs these slots in the order of declaration. A slot whose name ends in _data is not
    // a test: it supplies the rows for the slot of the same name without the ending.
    void factoryMakesTheView();
    void buttonsNamedForScreenReaders();
    void states_data();
    void states();
    void stillFrameOnlyWithTheFlag();
    void playingAfterFailureKeepsTheLabel();
    void connectingAnimation();
    void videoQuality_data();
    void videoQuality();
    void playModes();
    void backToLiveButtonGrab_data();
    void backToLiveButtonGrab();
    void maskBits_data();
    void maskBits();
    void speedMenuGatesListening();
    void qualityMenu();
    void fullScreen();
    void overlayFit_data();
    void overlayFit();
    void failureTexts_data();
    void failureTexts();
    void sdCardReasons();
    void retryAndGoBack();
    void pinRoundTrip();
    void pinLockoutRunsOut();
    void pinCheckTransportFailure();
    void pinRowsUnderThePadlock_data();
    void pinRowsUnderThePadlock();
    void backgrounds();
    void lastFrameNeverForPinCamera();
    void timeAndTips();
    void inactivityNotice();
    void pauseAdvert();
    void pauseAdvertClosedByOtherStates_data();
    void pauseAdvertClosedByOtherStates();
    void pauseAdvertWaitsForTheWindow();
    void playPauseLockedOnThePinPage();
    void noticeWaitsWhileMainWindowHidden();
    void commonTipBelowTheNotice();
    void cloudButtonKeepsTheConnectionHint_data();
    void cloudButtonKeepsTheConnectionHint();
    void closeReleasesLater_data();
    void closeReleasesLater();
    void releasedViewForgetsItsLogic();
    void sdCardDatePopup_data();
    void sdCardDatePopup();
    void sdCardKeys();
    void sdCardDatePopupOutlivedByNoView();

private:
    void Make();
    void Feed(int iWidth, int iHeight, unsigned char luma);
    // The lookups go by object name through all levels of children, the failure overlay included.
    // A name that matches nothing gives a null pointer, so renaming a widget in the view means
    // changing it here too.
    QLabel* Label(const QString& strName) { return m_pView->findChild<QLabel*>(strName); }
    QPushButton* Button(const QString& strName) { return m_pView->findChild<QPushButton*>(strName); }
    QStackedWidget* VideoStack() { return m_pView->findChild<QStackedWidget*>("stackedWidget_video"); }
    // Fills in the state number only; the other fields keep their defaults. states() relies on
    // that: it expects the still frame without setting bFlag, and stillFrameOnlyWithTheFlag() has
    // to switch the flag off.
    STRU_CAMERASHOW_STATE_INFO State(int iState) {
        STRU_CAMERASHOW_STATE_INFO info;
        info.iState = iState;
        return info;
    }

    // Shared by the doubles, which get its address in initTestCase() and Make(). Tests clear it
    // before a step to look at the calls of that step alone.
    QStringList m_log;
    // Maps interface ids to the doubles. It outlives the single test, so a test that swaps or adds
    // an entry for a local object has to put the old state back before that object goes.
    CRecordingRegistry m_registry;
    CRecordingLiveView* m_pLiveView = nullptr;
    CRecordingCameraShowMgr* m_pShows = nullptr;
    CRecordingUIDeviceList* m_pDeviceListUI = nullptr;
    CRecordingLogicDeviceList* m_pDeviceList = nullptr;
    CFrameImages* m_pFrames = nullptr;
    CRecordingAlertList* m_pAlertList = nullptr;
    CRecordingUIMain m_main;
    // The main window as the view sees it through m_main. Its visibility decides whether notices,
    // tips and adverts may appear, so a test that hides it shows it again at its end.
    QWidget m_mainWidget;
    // Owned by the fixture and not by the view: cleanup() deletes it after the view, which keeps a
    // pointer to it.
    CRecordingLogicOne* m_pLogic = nullptr;
    // Handed to the view by address in Make(), so a test can change it afterwards, as the cloud
    // button test does with m_bFrameSeen, and the view sees the new value.
    STRU_PBASE_CAMERA_STATE m_state;
    // A guarded pointer, because Release() lets the view delete itself later and some tests delete
    // it by hand. It turns null by itself then, which is what the tests wait for.
    QPointer<CCameraShowOne> m_pView;
};

// The doubles are made and registered first and the registry is published last, so a view built by
// Make() finds each of them. The main widget is shown here because a hidden one holds back the
// view's notices.
void TestCameraShowOne::initTestCase() {
    globalSetClockFunc(&TestClock);
    m_pLiveView = new CRecordingLiveView(&m_log);
    m_pShows = new CRecordingCameraShowMgr(&m_log);
    m_pDeviceListUI = new CRecordingUIDeviceList(&m_log);
    m_pDeviceList = new CRecordingLogicDeviceList(&m_log);
    m_pFrames = new CFrameImages(&m_log);
    m_pAlertList = new CRecordingAlertList(&m_log);
    m_registry.m_mapInterfaces.insert(DEF_QZ_INTERFACE_ID_UIALERTMSGLIST, m_pAlertList);
    m_registry.m_mapInterfaces.insert(DEF_QZ_INTERFACE_ID_UICAMERAVIDEOSHOWMAIN, m_pLiveView);
    m_registry.m_mapInterfaces.insert(DEF_QZ_INTERFACE_ID_UIDEVICELIST, m_pDeviceListUI);
    m_registry.m_mapInterfaces.insert(DEF_QZ_INTERFACE_ID_LOGICDEVICELIST, m_pDeviceList);
    m_registry.m_mapInterfaces.insert(DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG, m_pFrames);
    m_registry.m_mapInterfaces.insert(DEF_QZ_INTERFACE_ID_UIMAIN, &m_main);
    m_main.m_pWidget = &m_mainWidget;
    m_mainWidget.show();
    globalSetInterfaceMgr(&m_registry);
    globalSetCameraShowMgr(m_pShows);
}

// The registry is a member of this object and goes away with it, so the global pointers are taken
// back before that.
void TestCameraShowOne::cleanupTestCase() {
    globalSetCameraShowMgr(nullptr);
    globalSetInterfaceMgr(nullptr);
    globalSetClockFunc(nullptr);
    // A failed check in pinLockoutRunsOut() returns before that test's own reset, so the normal
    // timer speed is set once more here.
    globalSetTimerScale(1);
}

// Puts back the state that outlives a view: the clock, the log, the cached frames and the PIN
// memory. Make() comes last, since the view is built from that state.
void TestCameraShowOne::init() {
    s_llNow = kBaseTime;
    m_log.clear();
    // The live view double keeps this flag between tests. If fullScreen() stopped at a failed
    // check with the flag set, the next view would start from the wrong mode.
    m_pLiveView->m_bFullScreen = false;
    m_pFrames->m_mapCached.clear();
    m_state.m_strDeviceID = kCam;
    // The accepted PIN and the count of wrong ones are kept outside the view. Without these two
    // calls a PIN accepted in pinRoundTrip() would still be known later, and a lock left by one
    // test would open the next PIN page locked.
    globalClearLastAcceptedPinCode();
    CPinCodeErrorCountCache::GetInstance()->RemoveErrorCount(kCam);
    Make();
}

// The view goes first because it still holds a pointer to the logic. Where a test has already let
// the view go, m_pView is null and deleting it does nothing.
void TestCameraShowOne::cleanup() {
    delete m_pView;
    delete m_pLogic;
    m_pLogic = nullptr;
}

// Builds the view through the factory, as a single tile, and hands it the logic, the state and the
// device record. Tests that need other conditions at construction call cleanup() and then Make()
// again.
void TestCameraShowOne::Make() {
    m_pLogic = new CRecordingLogicOne(&m_log);
    CLiveViewTileFactory factory;
    IUIQZVideoShowOne* pUI = factory.CreateSingleView(nullptr);
    // The factory returns an interface pointer; the cast back to the concrete class gives the
    // tests access to the slots and the query methods that they call directly.
    m_pView = dynamic_cast<CCameraShowOne*>(pUI);
    QVERIFY(m_pView);
    STRU_CAMERASHOW_ITEM item;
    item.m_pUIOne = pUI;
    item.m_pLogicOne = m_pLogic;
    item.m_pPBaseCameraStateCur = &m_state;
    item.m_bSingle = true;
    item.m_stDeviceInfo.uid = kCam;
    item.m_stDeviceInfo.name = "Front door";
    item.m_stDeviceInfo.model = "12";  // pan-tilt with speed control
    pUI->SetCameraShowItem(item);
    pUI->SetDeviceInfo(item.m_stDeviceInfo);
    m_pView->resize(907, 600);
    m_pView->show();
    // Checks on visibility, geometry, focus and grabbed pixels need a window that is really on
    // screen, so the wait comes before any test code runs.
    QVERIFY(QTest::qWaitForWindowExposed(m_pView));
    // Building the view may already have called the doubles. Clearing the log here lets a test
    // compare the whole list with the calls it caused itself.
    m_log.clear();
}

// Sends one evenly grey picture to the view. Callers that need it wait with QTRY_VERIFY on
// HasFrame(), since the frame need not be there when this returns.
void TestCameraShowOne::Feed(int iWidth, int iHeight, unsigned char luma) {
    // I420 holds one brightness byte per pixel and then two colour planes of a quarter of that
    // size each: 64x36 gives 2304 + 576 + 576 = 3456 bytes. The value 128 in the colour planes
    // means no colour.
    QByteArray frame(iWidth * iHeight * 3 / 2, char(128));
    // Only the first iWidth * iHeight bytes are brightness; writing further would tint the
    // picture.
    memset(frame.data(), luma, iWidth * iHeight);
    m_pView->OnVideoFrame(
        I420Picture::Packed(reinterpret_cast<const unsigned char*>(frame.constData()), iWidth, iHeight));
}

void TestCameraShowOne::factoryMakesTheView() {
    QCOMPARE(m_pView->objectName(), QString("CCameraShowOne"));
    QCOMPARE(m_pView->GetWidget(), static_cast<QWidget*>(m_pView));
    QCOMPARE(m_pView->QueryChildInterface(DEF_VIDEOSHOW_CHILD_FAILWIDGET_ONE),
             static_cast<IQZInterface*>(m_pView->FailOverlay()));
    // A child the view does not have at this point is answered with null, so callers have to test
    // the result before using it.
    QVERIFY(!m_pView->QueryChildInterface(DEF_VIDEOSHOW_CHILD_PTZ));
    QCOMPARE(Label("label_videocameraname")->text(), QString("Front door"));
    // Controls of later features stay out of sight; pause shows, play waits; the MicroSD Card and cloud
    // buttons, and the snapshot, recording and (for this pan-tilt model) pan-tilt buttons show in live mode.
    for (const char* szName :
         {"pushButton_duijiang", "pushButton_stopListen", "pushButton_ShowNormal", "pushButton_videoPlay",
          "pushButton_changeSpeed", "pushButton_SDCard_Calendar", "pushButton_SDCardBackOff"}) {
        QVERIFY2(!Button(szName)->isVisible(), szName);
    }
    for (const char* szName : {"pushButton_videoPause", "pushButton_mute", "pushButton_ShowFullScreen",
                               "pushButton_videoclose", "pushButton_SDCard", "pushButton_CloudStorage",
                               "pushButton_localRecord", "pushButton_snapCamera", "pushButton_PTZDirection"}) {
        QVERIFY2(Button(szName)->isVisible(), szName);
    }
}

// The buttons show pictures only: a screen reader (and a UI tester) finds each by the name its tooltip gives.
void TestCameraShowOne::buttonsNamedForScreenReaders() {
    // Each pair holds an object name and the expected accessible name. The texts are the English
    // source texts, so the loop depends on no translator being installed.
    for (const auto& [szName, strText] :
         {std::pair{"pushButton_localRecord", "Recording"}, std::pair{"pushButton_snapCamera", "Taking photo"},
          std::pair{"pushButton_videoPause", "Pause"}, std::pair{"pushButton_videoclose", "Close Live Window"},
          std::pair{"pushButton_CloudStorage", "Cloud Videos"}}) {
        QAccessibleInterface* pButton = QAccessible::queryAccessibleInterface(Button(szName));
        QVERIFY2(pButton, szName);
        QCOMPARE(pButton->text(QAccessible::Name), QString(strText));
    }
}

// In the rows a page of -1 is a filler for states that show the video instead of the overlay, and
// an empty label means that the state must leave the label's present text alone. "6 playing", for
// example, expects no overlay, no new text and no new background.
void TestCameraShowOne::states_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("overlay");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("stillFrame");

    QTest::newRow("0 connecting") << 0 << true << 0 << "Connecting" << true;
    QTest::newRow("1 PIN") << 1 << true << 3 << "disconnected" << false;
    QTest::newRow("2 connecting again") << 2 << true << 0 << "Connecting" << true;
    QTest::newRow("3 failed") << 3 << true << 1 << "Unable to connect" << true;
    QTest::newRow("4 not supported") << 4 << true << 2 << "not support" << true;
    QTest::newRow("5 off") << 5 << true << 4 << "off" << true;
    QTest::newRow("6 playing") << 6 << false << -1 << "" << false;
    QTest::newRow("7 paused") << 7 << true << 5 << "Pause" << true;
    QTest::newRow("8 inactivity") << 8 << false << -1 << "" << false;
    QTest::newRow("9 SD card") << 9 << true << 6 << "" << true;
}

void TestCameraShowOne::states() {
    QFETCH(int, state);
    QFETCH(bool, overlay);
    QFETCH(int, page);
    QFETCH(QString, label);
    QFETCH(bool, stillFrame);

    // A bright frame has to be on the surface before the state changes, because the overlay's
    // still picture is made from it; with no frame the background could not change in the rows
    // that expect it to.
    Feed(64, 36, 200);
    QTRY_VERIFY(m_pView->VideoSurface()->HasFrame());
    // Gives the label a known text first, so the rows with an empty label can tell "left alone"
    // from "cleared": they must still read "Online" afterwards.
    m_pView->ShowTip(1, "Online");
    // Kept for comparison: a state either replaces this picture or has to leave it exactly as it
    // is.
    const QImage before = m_pView->FailOverlay()->BkImage();
    m_pView->SetState(State(state));
    QCOMPARE(VideoStack()->currentIndex(), overlay ? 1 : 0);
    // While the video is showing, the overlay's page has no meaning, so it is compared only where
    // the overlay is on top.
    if (overlay) {
        QCOMPARE(m_pView->FailOverlay()->CurrentPage(), page);
    }
    QCOMPARE(Label("label_camerastate")->text(), label.isEmpty() ? QString("Online") : label);
    if (!label.isEmpty()) {
        // Kind 0: dark text on white.
        QVERIFY(Label("label_camerastate")->styleSheet().contains("background-color:rgb(255, 255, 255)"));
    }
    const QImage after = m_pView->FailOverlay()->BkImage();
    QCOMPARE(after != before, stillFrame);
    if (stillFrame) {
        // The masked frame: the bright picture darkened by the mask, sized like the frame.
        QCOMPARE(after.size(), QSize(64, 36));
        // The middle pixel of the 64x36 picture. The limits are wide on purpose: they accept any
        // moderate shade and reject a black or an almost white result, without tying the test to
        // the exact strength of the mask.
        const QColor centre = after.pixelColor(32, 18);
        QVERIFY2(centre.red() > 100 && centre.red() < 235, qPrintable(centre.name()));
    }
}

void TestCameraShowOne::stillFrameOnlyWithTheFlag() {
    Feed(64, 36, 200);
    QTRY_VERIFY(m_pView->VideoSurface()->HasFrame());
    const QImage before = m_pView->FailOverlay()->BkImage();
    // State 3 takes a still frame in states(); here the same state with bFlag off must keep the
    // background, although a frame is ready on the surface.
    STRU_CAMERASHOW_STATE_INFO info = State(3);
    info.bFlag = false;
    m_pView->SetState(info);
    QCOMPARE(m_pView->FailOverlay()->BkImage(), before);
}

void TestCameraShowOne::playingAfterFailureKeepsTheLabel() {
    STRU_CAMERASHOW_STATE_INFO info = State(3);
    info.bOffline = true;
    info.iErrorCode = -90;
    m_pView->SetState(info);
    QCOMPARE(Label("label_camerastate")->text(), QString("Offline"));
    // Playing brings the video page back but does not touch the state label, so whoever starts
    // playing has to set a new text; the "Offline" of the failure stays until then.
    m_pView->SetState(State(6));
    QCOMPARE(VideoStack()->currentIndex(), 0);
    QCOMPARE(Label("label_camerastate")->text(), QString("Offline"));
}

void TestCameraShowOne::connectingAnimation() {
    CVideoShowFailWidgetOne* pOverlay = m_pView->FailOverlay();
    QLabel* pImage = pOverlay->findChild<QLabel*>("label_connect_img");
    // State 0 shows the plain connecting page: no picture, no percentage and no running animation.
    // Those belong to state 2, although both states share overlay page 0.
    m_pView->SetState(State(0));
    QVERIFY(!pImage->isVisible());
    QVERIFY(!pOverlay->findChild<QLabel*>("label_4")->isVisible());
    QVERIFY(!pOverlay->IsAnimationRunning());

    m_pView->SetState(State(2));
    m_pView->SetConnectProgress(kCam, 45);
    QVERIFY(pImage->isVisible());
    QCOMPARE(pOverlay->findChild<QLabel*>("label_4")->text(), QString("Establishing a secure channel...45%"));
    QVERIFY(pOverlay->IsAnimationRunning());
    // No events are processed between SetState() and this line, so no timer tick can have moved
    // the animation and frame 0 is certain.
    QCOMPARE(pOverlay->AnimationFrame(), 0);
    QVERIFY(pImage->styleSheet().contains("ob_jizai_00000.png"));
    QTRY_VERIFY(pOverlay->AnimationFrame() >= 2);
    // The file number is the frame padded with zeros to five digits: frame 2 is
    // ob_jizai_00002.png. The frame cannot advance between reading the style and building the
    // name, as no event runs in between.
    QVERIFY(
        pImage->styleSheet().contains(QString("ob_jizai_%1.png").arg(pOverlay->AnimationFrame(), 5, 10, QChar('0'))));
    // Every picture of the loop exists.
    for (int i = 0; i < CVideoShowFailWidgetOne::kAnimationFrames; ++i) {
        const QString strPath =
            QString(":/camera_connect_imgs/Resources/camera_connect_imgs/ob_jizai_%1.png").arg(i, 5, 10, QChar('0'));
        // A missing resource loads as a null image of size 0x0, so this one comparison catches
        // both an absent and a wrongly sized picture.
        QVERIFY2(QImage(strPath).size() == QSize(39, 62), qPrintable(strPath));
    }

    // Playing hides the overlay: the animation stops; a new connect starts it again at frame 0.
    m_pView->SetState(State(6));
    QVERIFY(!pOverlay->IsAnimationRunning());
    m_pView->SetState(State(2));
    QVERIFY(pOverlay->IsAnimationRunning());
    QCOMPARE(pOverlay->AnimationFrame(), 0);
}

// Each row plays a series of quality values and looks at the end result. For {2, 4, 7}: 2 writes
// "SD", 4 hides the button but leaves its text, and 7 shows the button again, still with "SD".
void TestCameraShowOne::videoQuality_data() {
    QTest::addColumn<QList<int>>("qualities");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("text");
    QTest::newRow("4 hides") << QList<int>{3, 4} << false << "HD";
    QTest::newRow("2 SD") << QList<int>{4, 2} << true << "SD";
    QTest::newRow("1 Auto") << QList<int>{1} << true << "Auto";
    QTest::newRow("3 HD") << QList<int>{3} << true << "HD";
    QTest::newRow("7 keeps the text and shows") << QList<int>{2, 4, 7} << true << "SD";
}

void TestCameraShowOne::videoQuality() {
    QFETCH(QList<int>, qualities);
    QFETCH(bool, visible);
    QFETCH(QString, text);
    for (int iQuality : qualities) {
        m_pView->SetVideoQuality(iQuality);
    }
    QCOMPARE(Button("pushButton_videoResolution")->isVisible(), visible);
    QCOMPARE(Button("pushButton_videoResolution")->text(), text);
    // The view reports the last value it was given, even 4 or 7, which have no text of their own.
    QCOMPARE(m_pView->ShownVideoQuality(), qualities.last());
}

// The SD-card back-to-live button as drawn: the whole image of the language over the dark top bar.
void TestCameraShowOne::backToLiveButtonGrab_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("image");
    QTest::newRow("English") << "English"
                             << "cloudstoragebuy_cloudstoragetolive_normal_en.png";
    QTest::newRow("Simplified Chinese") << "SimpChinese"
                                        << "cloudstoragebuy_cloudstoragetolive_normal.png";
}

void TestCameraShowOne::backToLiveButtonGrab() {
    QFETCH(QString, language);
    QFETCH(QString, image);
    const auto& table = CRegionLanguageMgr::GetLanguageTable();
    // SetCurLanguage() takes a position in the table, so the key is looked up first. A key that is
    // not in the table leaves the language as it was.
    auto setLanguage = [&table](const QString& strKey) {
        for (int i = 0; i < table.size(); ++i) {
            if (table[i].strKey == strKey) {
                CRegionLanguageMgr::GetInstance()->SetCurLanguage(i);
            }
        }
    };
    setLanguage(language);
    // The view made by init() was built in English. It has to be built again, after the language
    // change, to get the picture of the language under test.
    cleanup();
    Make();
    // Switched back straight after the view is built: the view keeps the picture it has, and a
    // check that fails further down cannot leave Chinese switched on for the tests that follow.
    setLanguage("English");
    m_pView->SetPlayMode(1);
    QPushButton* pBack = Button("pushButton_SDCardBackOff");
    QTRY_VERIFY(pBack->isVisible());
    QCOMPARE(pBack->size(), QSize(80, 26));
    const QImage picture(":/QZClient/Resources/CloudStorageBuy/" + image);
    QCOMPARE(picture.size(), QSize(80, 26));
    QImage expected(picture.size(), QImage::Format_RGB32);
    // The colour of the top bar behind the button. The picture is drawn over it, so its
    // transparent parts are compared with what the bar should show through them.
    expected.fill(QColor(63, 55, 46));
    // The temporary painter is destroyed at the end of the statement, which completes the drawing
    // before the picture is compared.
    QPainter(&expected).drawImage(0, 0, picture);
    auto* pBar = m_pView->findChild<QWidget*>("widget_videotop");
    // Grabs the part of the bar that the button covers and not the button itself, so that the bar
    // behind the transparent parts is in the shot.
    const QImage shot = pBar->grab(QRect(pBack->mapTo(pBar, QPoint(0, 0)), pBack->size()))
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shot.size(), expected.size());
    int iDifferent = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor a = shot.pixelColor(x, y);
            const QColor b = expected.pixelColor(x, y);
            // The three channel differences are added up and up to 12 is accepted, which leaves
            // room for rounding when half-transparent pixels are blended: 4 + 4 + 4 passes, 5 + 4
            // + 4 counts as different.
            if (qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) > 12) {
                ++iDifferent;
            }
        }
    }
    QVERIFY2(iDifferent == 0, qPrintable(QString::number(iDifferent)));
}

void TestCameraShowOne::playModes() {
    auto* pBottom = m_pView->findChild<QStackedWidget*>("stackedWidget_videobottom_left");
    m_pView->SetVideoQuality(3);
    m_pView->SetPlayMode(1);
    QCOMPARE(pBottom->currentWidget()->objectName(), QString("page_SDCard"));
    QVERIFY(Button("pushButton_SDCardBackOff")->isVisible());
    QVERIFY(Button("pushButton_SDCard_Calendar")->isVisible());
    QVERIFY(!Button("pushButton_videoclose")->isVisible());
    QVERIFY(!Button("pushButton_SDCard")->isVisible());
    QVERIFY(Button("pushButton_changeSpeed")->isVisible());  // model 12 controls its speed
    QCOMPARE(Button("pushButton_changeSpeed")->text(), QString("speed"));
    // Play state in SD mode goes to the time line, not to the live page's buttons.
    m_pView->SetPlayButtonState(false);
    // isHidden() is asked here, not isVisible(): the live page lies behind the SD card page, so
    // none of its buttons is visible whatever its own setting. Only the button's own flag shows
    // that SetPlayButtonState() left it alone.
    QVERIFY(!Button("pushButton_videoPause")->isHidden());
    QVERIFY(Button("pushButton_videoPlay")->isHidden());

    m_pView->SetPlayMode(0);
    QCOMPARE(pBottom->currentWidget()->objectName(), QString("page_live"));
    QVERIFY(!Button("pushButton_SDCardBackOff")->isVisible());
    QVERIFY(!Button("pushButton_SDCard_Calendar")->isVisible());
    QVERIFY(Button("pushButton_videoclose")->isVisible());
    QVERIFY(Button("pushButton_SDCard")->isVisible());
    QVERIFY(!Button("pushButton_changeSpeed")->isVisible());
    // The quality button comes back with the live page because quality 3 was set before the mode
    // changed; with quality 4 it would be hidden.
    QVERIFY(Button("pushButton_videoResolution")->isVisible());
    m_pView->SetPlayButtonState(false);
    QVERIFY(!Button("pushButton_videoPause")->isVisible());
    QVERIFY(Button("pushButton_videoPlay")->isVisible());
    m_pView->SetPlayButtonState(true);
    QVERIFY(Button("pushButton_videoPause")->isVisible());
    QVERIFY(!Button("pushButton_videoPlay")->isVisible());

    // Other modes only store the mode.
    m_pView->SetPlayMode(5);
    QCOMPARE(m_pView->PlayMode(), 5);
    QCOMPARE(pBottom->currentWidget()->objectName(), QString("page_live"));
}

// One row for each control bit with the buttons that must go grey when that bit alone is switched
// off. The media bit is the one that covers several buttons.
void TestCameraShowOne::maskBits_data() {
    QTest::addColumn<int>("mask");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("date") << int(enum_showone_control_calendar) << QStringList{"pushButton_SDCard_Calendar"};
    QTest::newRow("quality") << int(enum_showone_control_quality) << QStringList{"pushButton_videoResolution"};
    QTest::newRow("listening, snapshot, record")
        << int(enum_showone_control_media)
        << QStringList{"pushButton_mute", "pushButton_stopListen", "pushButton_snapCamera", "pushButton_localRecord"};
    QTest::newRow("back to live") << int(enum_showone_control_back_to_live) << QStringList{"pushButton_SDCardBackOff"};
    QTest::newRow("cloud") << int(enum_showone_control_cloud) << QStringList{"pushButton_CloudStorage"};
    QTest::newRow("speed") << int(enum_showone_control_speed) << QStringList{"pushButton_changeSpeed"};
    QTest::newRow("MicroSD card") << int(enum_showone_control_sdcard) << QStringList{"pushButton_SDCard"};
}

void TestCameraShowOne::maskBits() {
    QFETCH(int, mask);
    QFETCH(QStringList, buttons);
    // Takes in the buttons of the overlay as well, so the comparison at the end also proves that a
    // bit disables nothing outside its own row.
    const QList<QPushButton*> listAll = m_pView->findChildren<QPushButton*>();
    // Shifting the highest bit up by one and taking 1 away sets that bit and all bits below it: a
    // highest bit of 64 would give 127. A new control bit above the speed bit has to be put in
    // here.
    m_pView->EnableControlsByMask(static_cast<short>((enum_showone_control_speed << 1) - 1), true);  // every bit
    // Every button must start enabled; one that was grey for another reason would turn up in the
    // list of each row.
    for (QPushButton* pButton : listAll) {
        QVERIFY2(pButton->isEnabled(), qPrintable(pButton->objectName()));
    }
    m_pView->EnableControlsByMask(static_cast<short>(mask), false);
    QStringList listDisabled;
    for (QPushButton* pButton : listAll) {
        if (!pButton->isEnabled()) {
            listDisabled << pButton->objectName();
        }
    }
    // The buttons come in the order of the widget tree and the rows in the order they were
    // written, so both lists are sorted before they are compared.
    listDisabled.sort();
    buttons.sort();
    QCOMPARE(listDisabled, buttons);
}

void TestCameraShowOne::speedMenuGatesListening() {
    // The logic double does not follow the view, so a test of SD mode has to set the mode on both
    // sides.
    m_pLogic->m_iPlayMode = 1;
    m_pView->SetPlayMode(1);
    // Allows listening through the mask first, so that a grey button further down can only come
    // from the speed.
    m_pView->EnableControlsByMask(enum_showone_control_media, true);
    QVERIFY(Button("pushButton_mute")->isEnabled());

    QTest::mouseClick(Button("pushButton_changeSpeed"), Qt::LeftButton);
    // Guarded, because the menu deletes itself some time after a choice; the test waits for the
    // pointer to turn null and never touches the menu after that.
    QPointer<CMenuSelectSDCardPlaySpeed> menu = m_pView->SpeedMenu();
    QVERIFY(menu);
    QVERIFY(menu->findChild<QPushButton*>("pushButton_X1")->isChecked());
    QTest::mouseClick(menu->findChild<QPushButton*>("pushButton_X4"), Qt::LeftButton);
    QTRY_VERIFY(menu.isNull());
    QVERIFY(m_log.contains("SetSDCardPlaySpeed(4)"));
    QCOMPARE(Button("pushButton_changeSpeed")->text(), QString("4X"));
    // At 4X the listening buttons are off although the mask still allows them. Both conditions
    // have to hold, and going back to 1X below enables them without another call for the mask.
    QVERIFY(!Button("pushButton_mute")->isEnabled());
    QVERIFY(!Button("pushButton_stopListen")->isEnabled());

    QTest::mouseClick(Button("pushButton_changeSpeed"), Qt::LeftButton);
    menu = m_pView->SpeedMenu();
    QVERIFY(menu->findChild<QPushButton*>("pushButton_X4")->isChecked());
    QTest::mouseClick(menu->findChild<QPushButton*>("pushButton_X1"), Qt::LeftButton);
    QTRY_VERIFY(menu.isNull());
    QCOMPARE(Button("pushButton_changeSpeed")->text(), QString("1X"));
    QVERIFY(Button("pushButton_mute")->isEnabled());
}

void TestCameraShowOne::qualityMenu() {
    m_pView->SetVideoQuality(3);
    QPushButton* pQuality = Button("pushButton_videoResolution");
    QTest::mouseClick(pQuality, Qt::LeftButton);
    QPointer<CMenuSelectVideoResolution> menu = m_pView->QualityMenu();
    QVERIFY(menu);
    QCOMPARE(menu->parentWidget(), static_cast<QWidget*>(m_pView));
    QVERIFY(menu->findChild<QPushButton*>("pushButton_HD")->isChecked());
    QVERIFY(!menu->findChild<QPushButton*>("pushButton_SD")->isChecked());
    // The menu is a child of the view but is placed in screen coordinates: 5 pixels left of the
    // button's top left corner and 80 above it, which makes it open upwards.
    QCOMPARE(menu->pos(), pQuality->mapToGlobal(QPoint(0, 0)) + QPoint(-5, -80));

    // A click on its button while it is open closes it without a choice, as a click anywhere outside it does.
    QTest::mouseClick(pQuality, Qt::LeftButton);
    QTRY_VERIFY(menu.isNull());
    // The view must also drop its own reference to the closed menu; otherwise the next click would
    // find a menu that is no longer there.
    QTRY_VERIFY(!m_pView->QualityMenu());
    QVERIFY(!m_log.join(' ').contains("SetVideoQuality"));

    QTest::mouseClick(pQuality, Qt::LeftButton);
    menu = m_pView->QualityMenu();
    QTest::mouseClick(menu->findChild<QPushButton*>("pushButton_SD"), Qt::LeftButton);
    QTRY_VERIFY(menu.isNull());
    // The whole log is compared: opening and closing the menu earlier asked nothing of the logic,
    // and the choice of SD arrives once, as quality 2.
    QCOMPARE(m_log, QStringList{"SetVideoQuality(2)"});
}

void TestCameraShowOne::fullScreen() {
    QTest::mouseClick(Button("pushButton_ShowFullScreen"), Qt::LeftButton);
    QCOMPARE(m_log, QStringList{"SetFullScreen(1)"});
    QVERIFY(!Button("pushButton_ShowFullScreen")->isVisible());
    QVERIFY(Button("pushButton_ShowNormal")->isVisible());
    // Already in full screen: the button asks nothing more.
    m_pView->slot_btnClickShowFullScreen();
    QCOMPARE(m_log.size(), 1);

    QTest::mouseDClick(m_pView->VideoSurface(), Qt::LeftButton);
    QCOMPARE(m_log.last(), QString("SetFullScreen(0)"));
    QVERIFY(Button("pushButton_ShowFullScreen")->isVisible());
    QVERIFY(!Button("pushButton_ShowNormal")->isVisible());

    // In state 3 the overlay covers the video surface and receives the mouse, so the double click
    // has to work there as well.
    m_pView->SetState(State(3));
    QTest::mouseDClick(m_pView->FailOverlay(), Qt::LeftButton);
    QCOMPARE(m_log.last(), QString("SetFullScreen(1)"));
    QTest::mouseClick(Button("pushButton_ShowNormal"), Qt::LeftButton);
    QCOMPARE(m_log.last(), QString("SetFullScreen(0)"));
    QVERIFY(!Button("pushButton_ShowNormal")->isVisible());
}

// The expected places are the largest 16:9 area, centred. For 1000x400 the height decides: 400 *
// 16 / 9 = 711, and (1000 - 711) / 2 = 144 after rounding down. For 800x600 the width decides: 800
// * 9 / 16 = 450, which leaves 75 above.
void TestCameraShowOne::overlayFit_data() {
    QTest::addColumn<QSize>("page");
    QTest::addColumn<QRect>("overlay");
    QTest::newRow("wide") << QSize(1000, 400) << QRect(144, 0, 711, 400);
    QTest::newRow("tall") << QSize(800, 600) << QRect(0, 75, 800, 450);
    QTest::newRow("exactly 16:9") << QSize(1600, 900) << QRect(0, 0, 1600, 900);
}

void TestCameraShowOne::overlayFit() {
    QFETCH(QSize, page);
    QFETCH(QRect, overlay);
    m_pView->SetState(State(3));
    QWidget* pPage = m_pView->findChild<QWidget*>("page_2");
    // The page follows the view: size the view so that the page gets the wanted size.
    m_pView->resize(m_pView->size() + page - pPage->size());
    QTRY_COMPARE(pPage->size(), page);
    QCOMPARE(m_pView->FailOverlay()->geometry(), overlay);
}

// The rows fix the order of the decision: offline comes first, whatever the code; then the three
// codes for the connection limit; the missing media libraries have a text of their own without a
// number; any other code gets the general text with the code in brackets.
void TestCameraShowOne::failureTexts_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("offline -90") << true << -90 << "The camera is offline, please reconnect it(-90)";
    QTest::newRow("limit -3029") << false << -3029
                                 << "Connection to this camera exceeded allowable limit\nPlease try again later(-3029)";
    QTest::newRow("limit -3101") << false << -3101
                                 << "Connection to this camera exceeded allowable limit\nPlease try again later(-3101)";
    QTest::newRow("limit -48") << false << -48
                               << "Connection to this camera exceeded allowable limit\nPlease try again later(-48)";
    QTest::newRow("failed -1") << false << -1 << "The camera connection failed\nplease reconnect it(-1)";
    QTest::newRow("offline wins over limit") << true << -3029 << "The camera is offline, please reconnect it(-3029)";
    QTest::newRow("media libraries missing")
        << false << int(pbase::PB_ERROR_MEDIA_UNAVAILABLE)
        << "Video cannot be shown on this computer\nbecause the media libraries are missing";
}

void TestCameraShowOne::failureTexts() {
    QFETCH(bool, offline);
    QFETCH(int, code);
    QFETCH(QString, text);
    STRU_CAMERASHOW_STATE_INFO info = State(3);
    info.bOffline = offline;
    info.iErrorCode = code;
    m_pView->SetState(info);
    QCOMPARE(m_pView->FailOverlay()->findChild<QLabel*>("label_5")->text(), text);
    QVERIFY(m_pView->FailOverlay()->findChild<QPushButton*>("pushButton_retry")->isVisible());
    // The label in the top bar distinguishes three cases only, so the codes for the connection
    // limit read "Unable to connect" there, while the overlay gives the exact reason.
    const QString strBadge = offline                                     ? QString("Offline")
                             : code == pbase::PB_ERROR_MEDIA_UNAVAILABLE ? QString("Media libraries missing")
                                                                         : QString("Unable to connect");
    QCOMPARE(Label("label_camerastate")->text(), strBadge);
    // The state label shows its whole text, centred in the bar's height.
    QLabel* pState = Label("label_camerastate");
    QTRY_VERIFY2(pState->width() >= pState->sizeHint().width(),
                 qPrintable(QString("%1 < %2").arg(pState->width()).arg(pState->sizeHint().width())));
    QCOMPARE(pState->height(), pState->sizeHint().height());
}

void TestCameraShowOne::sdCardReasons() {
    CVideoShowFailWidgetOne* pOverlay = m_pView->FailOverlay();
    STRU_CAMERASHOW_STATE_INFO info = State(9);
    info.iSDCardReason = 2;
    m_pView->SetState(info);
    QCOMPARE(pOverlay->CurrentPage(), 6);
    QCOMPARE(pOverlay->CurrentSDCardReason(), 2);
    QCOMPARE(pOverlay->findChild<QLabel*>("label_8")->text(), QString("No stored videos today"));
    QVERIFY(pOverlay->findChild<QLabel*>("label_8")->isVisible());
    QCOMPARE(pOverlay->findChild<QPushButton*>("pushButton_ReselectDate")->text(), QString("Re-select the date"));
    QCOMPARE(pOverlay->findChild<QLabel*>("label_10")->text(), QString("or"));
    QCOMPARE(pOverlay->findChild<QPushButton*>("pushButton_gobacktolive_3")->text(), QString("Back to the live video"));
    // A reason without a page of its own must leave the current page in place, here that of reason
    // 2.
    info.iSDCardReason = 7;
    m_pView->SetState(info);
    QCOMPARE(pOverlay->CurrentSDCardReason(), 2);
    info.iSDCardReason = 0;
    m_pView->SetState(info);
    QCOMPARE(pOverlay->findChild<QLabel*>("label_3")->text(), QString("Please insert a micro SD card for storage"));
    QVERIFY(pOverlay->findChild<QLabel*>("label_3")->isVisible());
}

void TestCameraShowOne::retryAndGoBack() {
    CVideoShowFailWidgetOne* pOverlay = m_pView->FailOverlay();
    m_pView->SetState(State(3));
    QPushButton* pRetry = pOverlay->findChild<QPushButton*>("pushButton_retry");
    QTest::mouseClick(pRetry, Qt::LeftButton);
    // The same button is clicked under three play modes of the logic: its initial one, 1 and 2.
    // The log must hold exactly two Reconnect() calls, so in one of these modes Retry has no
    // effect.
    m_pLogic->m_iPlayMode = 1;
    QTest::mouseClick(pRetry, Qt::LeftButton);
    m_pLogic->m_iPlayMode = 2;
    QTest::mouseClick(pRetry, Qt::LeftButton);
    QCOMPARE(m_log, (QStringList{"Reconnect()", "Reconnect()"}));

    m_log.clear();
    m_pView->SetState(State(5));
    QCOMPARE(pOverlay->findChild<QLabel*>("label_offline")->text(),
             QString("The camera is off,please enable it in the Nimbo Home App"));
    QTest::mouseClick(pOverlay->findChild<QPushButton*>("pushButton_retry_cameraOff"), Qt::LeftButton);
    QCOMPARE(m_log, QStringList{"Reconnect()"});

    m_log.clear();
    STRU_CAMERASHOW_STATE_INFO info = State(9);
    // The page for each reason has its own button back to live with its own object name, here
    // number 4; its click leaves SD card mode.
    info.iSDCardReason = 3;
    m_pView->SetState(info);
    QTest::mouseClick(pOverlay->findChild<QPushButton*>("pushButton_gobacktolive_4"), Qt::LeftButton);
    QCOMPARE(m_log, QStringList{"SetSDCardMode(0)"});

    m_log.clear();
    m_pView->SetPlayMode(0);
    QTest::mouseClick(Button("pushButton_videoPause"), Qt::LeftButton);
    m_pView->SetPlayButtonState(false);
    QTest::mouseClick(Button("pushButton_videoPlay"), Qt::LeftButton);
    // Live mode again in the logic after the value 2 from above, before the listening buttons are
    // tried.
    m_pLogic->m_iPlayMode = 0;
    QTest::mouseClick(Button("pushButton_mute"), Qt::LeftButton);
    m_pView->SetListenButtonState(true);
    QVERIFY(!Button("pushButton_mute")->isVisible());
    QTest::mouseClick(Button("pushButton_stopListen"), Qt::LeftButton);
    QCOMPARE(m_log, (QStringList{"Pause()", "ContinuePlay()", "SetListening(1)", "SetListening(0)"}));
}

void TestCameraShowOne::pinRoundTrip() {
    CVideoShowFailWidgetOne* pOverlay = m_pView->FailOverlay();
    auto* pEntry = pOverlay->findChild<CUIPinCodeInputWidget*>("widget_pincode");
    auto* pMessage = pOverlay->findChild<QLabel*>("label_pincode_msg");
    QWidget* pFlag = pOverlay->findChild<QWidget*>("widget_pincode_flag");
    m_pView->SetState(State(1));
    QCOMPARE(pMessage->text(), QString("Require PIN to access camera,enter your PIN"));
    QVERIFY(!pFlag->isVisible());
    // The entry gets the focus with the page, so a user can type the PIN without clicking first.
    QCOMPARE(m_pView->focusWidget(), static_cast<QWidget*>(pEntry));

    // Four wrong PINs: the device-list logic counts each before the tile hears of it.
    for (int i = 1; i <= 4; ++i) {
        m_log.clear();
        // The fourth digit sends the check by itself; there is no button to confirm it.
        QTest::keyClicks(pEntry, "1234");
        QCOMPARE(m_log, QStringList{QString("SendCheckPinCode(%1,1234)").arg(kCam)});
        // The entry stays locked until the answer arrives, so a second PIN cannot be sent while
        // the first is being checked.
        QVERIFY(!pEntry->isEnabled());
        // The test takes the part of the device list logic here. The overlay reads the count from
        // the cache when the result comes in, so it must be stored before that: with i = 1 the
        // message says 1 attempted, 4 remaining.
        CPinCodeErrorCountCache::GetInstance()->SetErrorCount(kCam, i, s_llNow);
        pOverlay->OnPinCodeCheckResult(true, false, 0);
        QCOMPARE(pMessage->text(), QString("Incorrect PIN. %1 attempted, %2 remaining.").arg(i).arg(5 - i));
        QVERIFY(pEntry->isEnabled());
        QCOMPARE(pEntry->GetPinCode(), QString());
        QVERIFY(!pFlag->isVisible());
    }
    // With one attempt left the right PIN is kept for this camera only.
    m_log.clear();
    QTest::keyClicks(pEntry, "4321");
    // A right PIN ends the series, so its record is removed before the result is reported, in the
    // same order as for a wrong one.
    CPinCodeErrorCountCache::GetInstance()->RemoveErrorCount(kCam);
    pOverlay->OnPinCodeCheckResult(true, true, 0);
    QCOMPARE(globalGetLastAcceptedPinCode(kCam), QString("4321"));
    QCOMPARE(globalGetLastAcceptedPinCode("RAZ-100002-BBBBB"), QString());
    QCOMPARE(pOverlay->CurrentPage(), 3);  // the tile logic's next state replaces the page

    // The PIN page again: a fresh entry and a fresh typed PIN.
    m_pView->SetState(State(1));
    QCOMPARE(pMessage->text(), QString("Require PIN to access camera,enter your PIN"));
    QCOMPARE(pEntry->GetPinCode(), QString());
    QCOMPARE(pOverlay->TypedPinCode(), QString());
}

void TestCameraShowOne::pinLockoutRunsOut() {
    globalSetTimerScale(0.001);  // the minute tick comes in 60 ms
    CVideoShowFailWidgetOne* pOverlay = m_pView->FailOverlay();
    auto* pEntry = pOverlay->findChild<CUIPinCodeInputWidget*>("widget_pincode");
    auto* pMessage = pOverlay->findChild<QLabel*>("label_pincode_msg");
    QWidget* pFlag = pOverlay->findChild<QWidget*>("widget_pincode_flag");
    m_pView->SetState(State(1));
    QTest::keyClicks(pEntry, "9999");
    // The fifth wrong PIN, stored with the present time, from which the 30 minutes are counted.
    CPinCodeErrorCountCache::GetInstance()->SetErrorCount(kCam, 5, s_llNow);
    pOverlay->OnPinCodeCheckResult(true, false, 0);
    QCOMPARE(
        pMessage->text(),
        QString("You have entered an incorrect PIN code 5 times\nPlease try again in 30 minutes or reset the camera"));
    QVERIFY(pFlag->isVisible());
    // The warning mark stands beside the centred message, on its first line.
    globalSaveTestWidgetShot(pOverlay, "single view, pin lockout");
    // The helper returns an empty text when the mark is in place and a description of the fault
    // otherwise, which becomes the message of the failed check.
    const QString strMark = globalMarkBesideText(pFlag, pMessage);
    QVERIFY2(strMark.isEmpty(), qPrintable(strMark));
    QVERIFY(!pEntry->isEnabled());
    QVERIFY(pOverlay->IsLockRefreshRunning());

    // A second view of the same camera (another tile, or after a restart) starts locked too.
    m_log.clear();
    // Only the clock is moved; the text changes at the next refresh tick: 30 - 10 = 20 minutes
    // left.
    s_llNow += 10 * 60 * 1000;
    QTRY_VERIFY(pMessage->text().contains("try again in 20 minutes"));
    // A locked entry takes no digits, so four of them send no check.
    QTest::keyClicks(pEntry, "1111");
    QVERIFY(m_log.isEmpty());

    // Thirty minutes after the fifth wrong PIN the next tick unlocks the page and forgets the record.
    s_llNow = kBaseTime + kPinCodeLockMs;
    QTRY_COMPARE(pMessage->text(), QString("Require PIN to access camera,enter your PIN"));
    QVERIFY(pEntry->isEnabled());
    QVERIFY(!pFlag->isVisible());
    QVERIFY(!pOverlay->IsLockRefreshRunning());
    int iCount = 0;
    qint64 llTime = 0;
    // False means that no record exists. Removing it gives the user five new attempts, not another
    // lock after a single mistake.
    QVERIFY(!CPinCodeErrorCountCache::GetInstance()->GetErrorCount(kCam, iCount, llTime));
    globalSetTimerScale(1);
}

// The PIN page's message and entry lie under the padlock of the PIN picture behind them, never across it: in
// the view as the main window first shows it and in a larger one, in both languages, asking for the PIN and
// locked (two lines); the message drawn whole, the padlock painted, the rows inside the layer.
void TestCameraShowOne::pinRowsUnderThePadlock_data() {
    QTest::addColumn<QString>("qmFile");
    QTest::addColumn<QSize>("view");
    QTest::addColumn<bool>("locked");
    const QList<std::pair<const char*, QString>> languages{{"English", ""}, {"Chinese", ":/QM/Resources/qm/zh-rCH.qm"}};
    const QList<std::pair<const char*, QSize>> views{{"907x600", QSize(907, 600)}, {"1240x860", QSize(1240, 860)}};
    for (const auto& language : languages) {
        for (const auto& view : views) {
            for (bool bLocked : {false, true}) {
                QTest::addRow("%s, %s%s", language.first, view.first, bLocked ? ", locked" : "")
                    << language.second << view.second << bLocked;
            }
        }
    }
}

void TestCameraShowOne::pinRowsUnderThePadlock() {
    QFETCH(QString, qmFile);
    QFETCH(QSize, view);
    QFETCH(bool, locked);
    QTranslator translator;
    if (!qmFile.isEmpty()) {
        QVERIFY(translator.load(qmFile));
        // Installed before the PIN page is shown, as its message is put together at that moment in
        // the language then in force.
        QCoreApplication::installTranslator(&translator);
    }
    CLogicLoadCameraFrameImg images;  // the PIN picture itself
    m_registry.m_mapInterfaces.insert(DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG, &images);
    // Runs on every way out, a failed check included. As it is declared after the translator and
    // the picture logic it runs before they are destroyed, so neither the registry nor the
    // application is left with a pointer to a local object.
    const auto restore = qScopeGuard([&] {
        m_registry.m_mapInterfaces.insert(DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG, m_pFrames);
        CPinCodeErrorCountCache::GetInstance()->RemoveErrorCount(kCam);
        QCoreApplication::removeTranslator(&translator);
    });
    // The record has to exist before state 1, so that the page opens locked; no PIN is typed in
    // this test.
    if (locked) {
        CPinCodeErrorCountCache::GetInstance()->SetErrorCount(kCam, kPinCodeAttempts, s_llNow);
    }
    STRU_DEVICE_INFO device;
    device.uid = kCam;
    device.name = "Front door";
    // Makes the overlay choose the PIN picture with the padlock as its background instead of a
    // last frame.
    device.hasPincode = 1;
    m_pView->SetDeviceInfo(device);
    m_pView->resize(view);
    m_pView->SetState(State(1));
    CVideoShowFailWidgetOne* pOverlay = m_pView->FailOverlay();
    QWidget* pPage = pOverlay->findChild<QWidget*>("page_pincodeinput");
    QWidget* pRow = pPage->findChild<QWidget*>("widget");
    QWidget* pEntry = pPage->findChild<QWidget*>("widget_pincode");
    auto* pMessage = pPage->findChild<QLabel*>("label_pincode_msg");
    QTRY_VERIFY(pRow->isVisible() && pEntry->isVisible());
    // Layout changes are posted as events. Handling them now makes the positions read below final.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    globalSaveTestWidgetShot(pOverlay, QString("single view, pin page, %1").arg(QTest::currentDataTag()));
    // All measurements are taken before the first check, so they describe one and the same state
    // of the page.
    const QString strMessage = pMessage->text();
    const STRU_DRAWN_TEXT drawn = globalDrawnText(pMessage);
    const QRect padlock = globalLightMarkRect(pOverlay);
    const QStringList listOver = globalWidgetsOverLightMark(pOverlay, {pRow, pEntry});
    // The smallest rectangle around both rows, in the overlay's coordinates, for the check that
    // nothing sticks out of the layer.
    const QRect rows = QRect(pRow->mapTo(pOverlay, QPoint(0, 0)), pRow->size()) |
                       QRect(pEntry->mapTo(pOverlay, QPoint(0, 0)), pEntry->size());
    const QRect layer = pOverlay->rect();

    QCOMPARE(strMessage.count('\n'), locked ? 1 : 0);
    const QRegularExpression blanks("\\s");
    // Wrapping may turn a space into a line break, so all blanks are taken out of both texts. What
    // remains equal proves that no letter was cut off.
    QCOMPARE(QString(drawn.strText).remove(blanks), QString(strMessage).remove(blanks));
    // Proves first that a padlock was found at all; without one the list of widgets lying over it
    // would be empty for the wrong reason.
    QVERIFY2(padlock.height() >= 30, qPrintable(QString("padlock %1,%2 %3x%4")
                                                    .arg(padlock.x())
                                                    .arg(padlock.y())
                                                    .arg(padlock.width())
                                                    .arg(padlock.height())));
    QVERIFY2(listOver.isEmpty(), qPrintable(listOver.join('\n')));
    QVERIFY2(layer.contains(rows), qPrintable(QString("rows %1,%2 %3x%4 in %5x%6")
                                                  .arg(rows.x())
                                                  .arg(rows.y())
                                                  .arg(rows.width())
                                                  .arg(rows.height())
                                                  .arg(layer.width())
                                                  .arg(layer.height())));
}

void TestCameraShowOne::pinCheckTransportFailure() {
    CVideoShowFailWidgetOne* pOverlay = m_pView->FailOverlay();
    auto* pEntry = pOverlay->findChild<CUIPinCodeInputWidget*>("widget_pincode");
    m_pView->SetState(State(1));
    QTest::keyClicks(pEntry, "2580");
    // The request itself failed here, so the PIN was not judged. The message shows the error code,
    // and the entry keeps its digits, unlike after a wrong PIN, which clears them.
    pOverlay->OnPinCodeCheckResult(false, false, -5);
    QCOMPARE(pOverlay->findChild<QLabel*>("label_pincode_msg")->text(), QString("Send Http Fail(-5)"));
    QVERIFY(pOverlay->findChild<QWidget*>("widget_pincode_flag")->isVisible());
    QVERIFY(pEntry->isEnabled());
    QCOMPARE(pEntry->GetPinCode(), QString("2580"));
    // FocusPinCode gives the entry the focus while it is shown.
    Button("pushButton_videoclose")->setFocus();
    pOverlay->FocusPinCode();
    QCOMPARE(m_pView->focusWidget(), static_cast<QWidget*>(pEntry));
    // Any digit sends the same four again.
    m_log.clear();
    // The entry is already full: the 7 is not taken in, but the key press sends the stored 2580
    // once more, which serves as the retry.
    QTest::keyClick(pEntry, Qt::Key_7);
    QCOMPARE(m_log, QStringList{QString("SendCheckPinCode(%1,2580)").arg(kCam)});
    QVERIFY(globalGetLastAcceptedPinCode(kCam).isEmpty());
    // Not on the PIN page: the focus stays where it is.
    m_pView->SetState(State(3));
    Button("pushButton_videoclose")->setFocus();
    pOverlay->FocusPinCode();
    QCOMPARE(m_pView->focusWidget(), static_cast<QWidget*>(Button("pushButton_videoclose")));
}

void TestCameraShowOne::backgrounds() {
    CVideoShowFailWidgetOne* pOverlay = m_pView->FailOverlay();
    STRU_DEVICE_INFO device;
    device.uid = kCam;
    device.name = "Front door";
    // A PIN camera: the PIN picture, no last frame asked for.
    m_log.clear();
    device.hasPincode = true;
    m_pView->SetDeviceInfo(device);
    // Red is the picture of kind 7 in the frame double, so this also shows which kind the overlay
    // asked for.
    QCOMPARE(pOverlay->BkImage().pixelColor(0, 0), QColor(Qt::red));
    QVERIFY(m_log.isEmpty());
    // A cached last frame shows at once, without a request.
    device.hasPincode = false;
    QImage cached(32, 18, QImage::Format_RGB32);
    cached.fill(Qt::green);
    m_pFrames->m_mapCached.insert(kCam, cached);
    m_pView->SetDeviceInfo(device);
    QCOMPARE(pOverlay->BkImage(), cached);
    QVERIFY(m_log.isEmpty());
    // Otherwise the default picture, then the answer; one connection however often the record comes.
    m_pFrames->m_mapCached.clear();
    m_pFrames->m_iConnects = 0;
    m_pView->SetDeviceInfo(device);
    m_pView->SetDeviceInfo(device);
    QCOMPARE(m_pFrames->m_iConnects, 1);
    QCOMPARE(m_log, (QStringList{QString("RequestBkImg(5,%1)").arg(kCam), QString("RequestBkImg(5,%1)").arg(kCam)}));
    QCOMPARE(pOverlay->BkImage().pixelColor(0, 0), QColor(Qt::blue));
    QImage other(8, 8, QImage::Format_RGB32);
    other.fill(Qt::yellow);
    // Answers for other cameras arrive at the same slot, so the uid has to be compared before the
    // picture is taken over.
    pOverlay->slot_updateCameraShowFailBkImg("RAZ-100002-BBBBB", other);
    QCOMPARE(pOverlay->BkImage().pixelColor(0, 0), QColor(Qt::blue));
    pOverlay->slot_updateCameraShowFailBkImg(kCam, other);
    QCOMPARE(pOverlay->BkImage(), other);
}

// Whether a camera has a PIN is read from the session's device map here: the record that Make()
// gave the view does not mention one, yet nothing is saved until the session's entry changes.
void TestCameraShowOne::lastFrameNeverForPinCamera() {
    typeDeviceInfoMap devices;
    STRU_DEVICE_INFO device;
    device.uid = kCam;
    device.hasPincode = true;
    devices[kCam] = device;
    CQZUserInfoMgr* pSession = CQZUserInfoMgr::GetInstance();
    pSession->ClearPendingDeviceMap();
    // Devices become visible to readers in two steps: they are collected as pending and then
    // committed together.
    pSession->AddPendingDevices(devices);
    pSession->CommitPendingDevices();
    Feed(64, 36, 90);
    QTRY_VERIFY(m_pView->VideoSurface()->HasFrame());
    m_pView->SaveLastFrame();
    QVERIFY(m_log.isEmpty());
    pSession->SetDeviceHasPinCode(kCam, false);
    m_pView->SaveLastFrame();
    QCOMPARE(m_log, QStringList{QString("SaveCameraOneFrame(%1)").arg(kCam)});
    // The session is a singleton, so the camera is taken out again before the next test.
    pSession->ClearDeviceMaps();
}

void TestCameraShowOne::timeAndTips() {
    // Hour, minute and second each have one digit, which checks the padding: 9:05:07 must read
    // 09:05:07.
    const QDateTime time(QDate(2026, 12, 13), QTime(9, 5, 7));
    m_pView->SetTimeLabel(1, time);
    QVERIFY(Label("label_time")->isVisible());
    QVERIFY(m_pView->findChild<QWidget*>("widget_TopLine")->isVisible());
    QCOMPARE(Label("label_time")->text(), QString("09:05:07 live"));
    m_pView->SetPlayMode(1);
    m_pView->SetTimeLabel(1, time);
    QCOMPARE(Label("label_time")->text(), QString("09:05:07 Playback"));
    m_pView->EnableControls(false);
    QVERIFY(!Label("label_time")->isVisible());
    QVERIFY(!m_pView->findChild<QWidget*>("widget_TopLine")->isVisible());

    // The background colours by tip kind, 0 to 3, in the order of this list.
    const QStringList listColours = {"rgb(255, 255, 255)", "rgb(29, 187, 173)", "rgb(255, 144, 29)",
                                     "rgb(39, 149, 209)"};
    for (int iKind = 0; iKind < 4; ++iKind) {
        m_pView->ShowTip(iKind, "x");
        QVERIFY(Label("label_camerastate")->styleSheet().contains("background-color:" + listColours[iKind]));
    }
    // A kind outside 0 to 3 removes the style, but the text still has to be shown.
    m_pView->ShowTip(9, "y");
    QCOMPARE(Label("label_camerastate")->styleSheet(), QString());
    QCOMPARE(Label("label_camerastate")->text(), QString("y"));

    // The name gives way to the time and the state label.
    auto* pName = Label("label_videocameraname");
    QWidget* pLeft = m_pView->findChild<QWidget*>("widget_videotop_left");
    m_pView->SetTimeLabel(1, time);
    // The name gets what is left of the bar after the time, the state label and 12 pixels for the
    // gaps. The call below with 0 as first argument takes the time out of the sum, so the name
    // gets that width back.
    QCOMPARE(pName->maximumWidth(), pLeft->width() - Label("label_time")->sizeHint().width() -
                                        Label("label_camerastate")->sizeHint().width() - 12);
    m_pView->SetTimeLabel(0, QDateTime());
    QCOMPARE(pName->maximumWidth(), pLeft->width() - Label("label_camerastate")->sizeHint().width() - 12);

    m_pView->SetSDCardSummaryText("Dec 13: 2 h recorded");
    QCOMPARE(Button("pushButton_SDCard_Calendar")->text(), QString("Dec 13: 2 h recorded"));
}

void TestCameraShowOne::inactivityNotice() {
    m_pView->SetState(State(6));
    STRU_CAMERASHOW_STATE_INFO info = State(8);
    // The countdown is handed over as finished text; the notice only puts it in brackets.
    info.strText = "59 Seconds";
    m_pView->SetState(info);
    // The video stays visible under the notice.
    QCOMPARE(VideoStack()->currentIndex(), 0);
    // The notice is a separate window that the view deletes later, so a guarded pointer is needed
    // to see it go.
    QPointer<QWidget> notice = m_pView->InactivityNotice();
    QVERIFY(notice);
    QVERIFY(notice->isVisible());
    auto* pLabel = notice->findChild<QLabel*>("label");
    QVERIFY(pLabel->text().contains("(59 Seconds)"));
    // Centred over the video with its top edge on the video's top edge.
    const QRect area(VideoStack()->mapToGlobal(QPoint(0, 0)), VideoStack()->size());
    const QSize size = static_cast<CUICameraShowNotifyPauseVideo*>(notice.data())->GetTipSize();
    QCOMPARE(notice->geometry(),
             QRect(area.left() + (area.width() - size.width()) / 2, area.top(), size.width(), size.height()));

    // The next tick re-uses the notice and only updates its countdown.
    info.strText = "58 Seconds";
    m_pView->SetState(info);
    // The same object has to be kept: a new window each second would flicker and could swallow a
    // click on its buttons.
    QCOMPARE(m_pView->InactivityNotice(), notice.data());
    QVERIFY(pLabel->text().contains("(58 Seconds)"));

    QTest::mouseClick(notice->findChild<QPushButton*>("pushButton_continuewatch"), Qt::LeftButton);
    QTest::mouseClick(notice->findChild<QPushButton*>("pushButton_pause"), Qt::LeftButton);
    // The choice reaches the logic as a number: 0 for watching on and 1 for pausing. Neither click
    // closes the notice itself; that follows from the next state.
    QCOMPARE(m_log, (QStringList{"OnInactivityChoice(0)", "OnInactivityChoice(1)"}));

    // Hiding the view hides the notice, showing it shows the notice again.
    m_pView->hide();
    QVERIFY(!notice->isVisible());
    m_pView->show();
    QVERIFY(notice->isVisible());

    // Any other state closes it.
    m_pView->SetState(State(6));
    QVERIFY(!m_pView->InactivityNotice());
    QTRY_VERIFY(notice.isNull());
}

void TestCameraShowOne::pauseAdvert() {
    // No advert ready: pausing opens nothing.
    CADSImageCache::GetInstance()->Clear();
    m_pView->SetState(State(7));
    QVERIFY(!m_pView->PauseAdvert());

    globalKeepTestAdvert(DEF_ADS_SLOT_VIDEOPAUSE, QSize(200, 100), Qt::yellow);
    // Leaves the paused state and enters it again, now that a picture is ready.
    m_pView->SetState(State(6));
    m_pView->SetState(State(7));
    QPointer<QWidget> advert = m_pView->PauseAdvert();
    QVERIFY(advert);
    QVERIFY(advert->isVisible());
    // Centred both ways over the video in the image's size.
    const QRect area(VideoStack()->mapToGlobal(QPoint(0, 0)), VideoStack()->size());
    QCOMPARE(advert->geometry(),
             QRect(area.left() + (area.width() - 200) / 2, area.top() + (area.height() - 100) / 2, 200, 100));
    // It goes and comes with the view, as the tips do.
    m_pView->hide();
    QVERIFY(!advert->isVisible());
    m_pView->show();
    QVERIFY(advert->isVisible());
    // A tool window of the view's window, as the tips are, so that the window manager keeps it above.
    QCOMPARE(advert->windowType(), Qt::Tool);
    QCOMPARE(advert->parentWidget(), m_pView.data());
    // A second pause replaces it.
    m_pView->SetState(State(7));
    QTRY_VERIFY(advert.isNull());
    advert = m_pView->PauseAdvert();
    QVERIFY(advert);
    // Its close button closes it.
    QTest::mouseClick(static_cast<CUIADVideoPauseDlg*>(advert.data())->GetCloseButton(), Qt::LeftButton);
    QVERIFY(!m_pView->PauseAdvert());
    QTRY_VERIFY(advert.isNull());
    // The view's end closes an open one.
    m_pView->SetState(State(7));
    advert = m_pView->PauseAdvert();
    QVERIFY(advert);
    // Sets m_pView to null as well, so cleanup() has no view left to delete.
    delete m_pView;
    QTRY_VERIFY(advert.isNull());
    CADSImageCache::GetInstance()->Clear();
}

void TestCameraShowOne::pauseAdvertClosedByOtherStates_data() {
    QTest::addColumn<int>("state");
    // Every state from 0 to 9 except 7, the pause itself. A new state has to be added by hand.
    for (int iState : {0, 1, 2, 3, 4, 5, 6, 8, 9}) {
        QTest::addRow("state %d", iState) << iState;
    }
}

void TestCameraShowOne::pauseAdvertClosedByOtherStates() {
    QFETCH(int, state);
    globalKeepTestAdvert(DEF_ADS_SLOT_VIDEOPAUSE, QSize(200, 100), Qt::yellow);
    m_pView->SetState(State(7));
    QPointer<QWidget> advert = m_pView->PauseAdvert();
    QVERIFY(advert);
    STRU_CAMERASHOW_STATE_INFO info = State(state);
    // Only the notice of state 8 uses this text; the other states are given it too, which saves a
    // special case.
    info.strText = "59 Seconds";
    m_pView->SetState(info);
    QVERIFY(!m_pView->PauseAdvert());
    QTRY_VERIFY(advert.isNull());
    CADSImageCache::GetInstance()->Clear();
}

void TestCameraShowOne::pauseAdvertWaitsForTheWindow() {
    globalKeepTestAdvert(DEF_ADS_SLOT_VIDEOPAUSE, QSize(200, 100), Qt::yellow);
    m_mainWidget.hide();
    m_pView->SetState(State(7));
    // With the main window hidden no advert is opened at all, whereas the inactivity notice is
    // created and merely kept out of sight, as noticeWaitsWhileMainWindowHidden() shows.
    QVERIFY(!m_pView->PauseAdvert());
    m_mainWidget.show();
    CADSImageCache::GetInstance()->Clear();
}

void TestCameraShowOne::playPauseLockedOnThePinPage() {
    // The PIN page takes Play and Pause away, so no click can connect the camera past its PIN.
    m_pView->SetState(State(1));
    QVERIFY(!Button("pushButton_videoPause")->isEnabled());
    QVERIFY(!Button("pushButton_videoPlay")->isEnabled());
    QTest::mouseClick(Button("pushButton_videoPause"), Qt::LeftButton);
    QVERIFY(m_log.isEmpty());
    // Any other state gives them back.
    m_pView->SetState(State(0));
    QVERIFY(Button("pushButton_videoPause")->isEnabled());
    QVERIFY(Button("pushButton_videoPlay")->isEnabled());
    QTest::mouseClick(Button("pushButton_videoPause"), Qt::LeftButton);
    QCOMPARE(m_log, QStringList{"Pause()"});
}

void TestCameraShowOne::noticeWaitsWhileMainWindowHidden() {
    m_mainWidget.hide();
    STRU_CAMERASHOW_STATE_INFO info = State(8);
    info.strText = "30 Seconds";
    m_pView->SetState(info);
    QWidget* pNotice = m_pView->InactivityNotice();
    // The notice and the tip exist but are not shown, so their text and countdown are kept while
    // the main window is away.
    QVERIFY(pNotice);
    QVERIFY(!pNotice->isVisible());
    m_pView->ShowCommonTip("hello", 3000);
    QVERIFY(m_pView->CommonTip());
    QVERIFY(!m_pView->CommonTip()->isVisible());
    m_mainWidget.show();
}

void TestCameraShowOne::commonTipBelowTheNotice() {
    // Three seconds are far longer than the checks below take, so the tip does not run out in the
    // middle of them.
    m_pView->ShowCommonTip("This is as far as I can go!", 3000);
    QPointer<QWidget> tip = m_pView->CommonTip();
    QVERIFY(tip);
    QVERIFY(tip->isVisible());
    QCOMPARE(tip->findChild<QLabel*>("label")->text(), QString("This is as far as I can go!"));
    const QRect area(VideoStack()->mapToGlobal(QPoint(0, 0)), VideoStack()->size());
    const QSize tipSize = static_cast<CUICameraVideoShowCommonTip*>(tip.data())->GetTipSize();
    QCOMPARE(tip->geometry(),
             QRect(area.left() + (area.width() - tipSize.width()) / 2, area.top(), tipSize.width(), tipSize.height()));

    // With the notice open the tip moves below it; a new text re-uses the tip.
    STRU_CAMERASHOW_STATE_INFO info = State(8);
    info.strText = "59 Seconds";
    m_pView->SetState(info);
    const int iNoticeHeight = m_pView->InactivityNotice()->height();
    m_pView->ShowCommonTip("second", 3000);
    QCOMPARE(m_pView->CommonTip(), tip.data());
    // The tip starts 5 pixels below the lower edge of the notice, which itself begins at the top
    // edge of the video.
    QCOMPARE(tip->y(), area.top() + iNoticeHeight + 5);

    // The tip asks to be closed when its time is up.
    m_pView->ShowCommonTip("short", 50);
    QTRY_VERIFY(tip.isNull());
    QVERIFY(!m_pView->CommonTip());

    // The seek page of SD-card playback.
    m_pView->ShowSDCardSeekTip(QDateTime(QDate(2026, 12, 1), QTime(8, 0, 0)), true, false);
    QVERIFY(m_pView->CommonTip());
    QCOMPARE(m_pView->CommonTip()->findChild<QLabel*>("label_time")->text(), QString("12/01 08:00:00"));
}

void TestCameraShowOne::cloudButtonKeepsTheConnectionHint_data() {
    QTest::addColumn<bool>("frameSeen");
    QTest::newRow("frame seen") << true;
    QTest::newRow("no frame yet") << false;
}

// The cloud button saves the tile's connection hint for the return to live, then opens cloud playback.
void TestCameraShowOne::cloudButtonKeepsTheConnectionHint() {
    QFETCH(bool, frameSeen);
    // Local doubles for this test only. Their entries are taken out of the registry again at the
    // end, as the objects do not outlive the function.
    CRecordingCloudPlayback cloud(&m_log);
    CRecordingVideoShowMain video(&m_log);
    m_registry.m_mapInterfaces.insert(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGE, &cloud);
    m_registry.m_mapInterfaces.insert(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN, &video);
    m_state.m_bFrameSeen = frameSeen;
    // Starts from the opposite value, so the check below can pass only if the slot has really
    // written the hint.
    g_bSavedFrameSeen = !frameSeen;
    m_pView->slot_btnClickCloudStorage();
    QCOMPARE(g_bSavedFrameSeen, frameSeen);
    // Cloud playback is started before the page changes, so the start has to come first in the
    // log.
    QCOMPARE(m_log.first(), QString("StartWatch(%1,1)").arg(kCam));
    QVERIFY(m_log.contains(QString("IUIQZVideoShowMain::SetPage(%1)").arg(DEF_VIDEOSHOW_PAGE_CLOUDSTORAGE)));
    m_registry.m_mapInterfaces.remove(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGE);
    m_registry.m_mapInterfaces.remove(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN);
    m_state.m_bFrameSeen = false;
    g_bSavedFrameSeen = false;
}

void TestCameraShowOne::closeReleasesLater_data() {
    QTest::addColumn<bool>("alertPageVisible");
    QTest::newRow("alert page hidden") << false;
    QTest::newRow("alert page visible") << true;
}

void TestCameraShowOne::closeReleasesLater() {
    QFETCH(bool, alertPageVisible);
    m_pAlertList->m_bHasCurrent = alertPageVisible;
    // The close button's slot releases the view through the manager; the view outlives its own slot. A
    // visible alert page opens again.
    QObject::connect(Button("pushButton_videoclose"), &QPushButton::clicked, m_pView, [this]() { m_pView->Release(); });
    QTest::mouseClick(Button("pushButton_videoclose"), Qt::LeftButton);
    // The shows are closed and the selection cleared before the alert list is asked whether a
    // message is current; only a yes adds the fourth call.
    QStringList expected{"CloseAll(0)", "ClearSelection()", "HasCurrentAlertMsg(0)"};
    if (alertPageVisible) {
        expected << "ShowAlertPage()";
    }
    QCOMPARE(m_log, expected);
    // Deleting the view inside the click would destroy the button while it is still sending its
    // signal. The view therefore hides at once and is deleted when the event loop runs again.
    QVERIFY(!m_pView.isNull());
    QVERIFY(!m_pView->isVisible());
    QTRY_VERIFY(m_pView.isNull());
}

void TestCameraShowOne::releasedViewForgetsItsLogic() {
    // A menu still open when the manager releases the view: its answer must not reach the deleted logic.
    QTest::mouseClick(Button("pushButton_videoResolution"), Qt::LeftButton);
    QPointer<CMenuSelectVideoResolution> menu = m_pView->QualityMenu();
    QVERIFY(menu);
    m_log.clear();
    m_pView->Release();
    // These three calls fall between the release and the deletion, when the view still exists but
    // its logic may be gone. Each has to return without reaching the logic, so the log stays
    // empty.
    m_pView->slot_videoResulotionSelectResult(3);
    m_pView->slot_btnClickVideoPause();
    m_pView->FailOverlay()->slot_btnClickRetry();
    QTRY_VERIFY(m_pView.isNull());
    QTRY_VERIFY(menu.isNull());
    QVERIFY(m_log.isEmpty());
}

// The date button in SD mode: the popup offers the days of the time line (a recording from 23:50 for 20
// minutes marks two days); a chosen day plays from its first recorded moment, Close plays nothing.
void TestCameraShowOne::sdCardDatePopup_data() {
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("the day after the midnight span")
        << 4 << "pushButton_Ok" << QStringList{"PlaySDCardAt(2026-03-04 00:00:00)"};
    QTest::newRow("a day with one recording")
        << 5 << "pushButton_Ok" << QStringList{"PlaySDCardAt(2026-03-05 08:00:00)"};
    QTest::newRow("closed") << 5 << "pushButton_close" << QStringList();
}

void TestCameraShowOne::sdCardDatePopup() {
    QFETCH(int, day);
    QFETCH(QString, button);
    QFETCH(QStringList, calls);
    QMap<QDateTime, uint> spans;
    // 1200 seconds from 23:50 end at 00:10 on 4 March. For that day the first recorded moment is
    // therefore midnight, which is what the first row expects to be played.
    spans.insert(QDateTime(QDate(2026, 3, 3), QTime(23, 50)), 1200);
    spans.insert(QDateTime(QDate(2026, 3, 5), QTime(8, 0)), 60);
    m_pView->SetSDCardRecordInfo(spans, true);
    // Only in SD mode.
    m_pView->ShowSDCardCalendar();
    QVERIFY(!QApplication::activeModalWidget());
    // Set on the logic and on the view, as the double does not follow the view's mode.
    m_pLogic->m_iPlayMode = 1;
    m_pView->SetPlayMode(1);

    QList<int> listOffered;
    bool bHandled = false;
    // The popup is modal and runs its own event loop, so the click that opens it does not return
    // before it closes. A timer still fires inside that loop and operates the popup from there.
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&]() {
        auto* pPopup = qobject_cast<CUICalendarSelectValidDateSDCard*>(QApplication::activeModalWidget());
        if (!pPopup || bHandled) {
            return;
        }
        // Set before the clicks, so a later tick that still finds the popup open does not operate
        // it a second time.
        bHandled = true;
        auto* pCalendar = pPopup->findChild<CUICalendarSelectValidDate*>("widget_Calendar");
        // The calendar has 42 cells, six weeks of seven days. Cells of the neighbouring months are
        // passed over, since their day numbers could be mistaken for days of this month.
        for (int i = 0; i < 42; ++i) {
            CUIButtonSelectValidDate* pCell = pCalendar->DayCell(i);
            if (pCell->IsInMonth() && pCell->isEnabled()) {
                listOffered << pCell->GetDate().day();
                if (pCell->GetDate().day() == day) {
                    QTest::mouseClick(pCell, Qt::LeftButton);
                }
            }
        }
        QTest::mouseClick(pPopup->findChild<QPushButton*>(button), Qt::LeftButton);
    });
    poll.start(10);
    m_log.clear();
    QTest::mouseClick(Button("pushButton_SDCard_Calendar"), Qt::LeftButton);
    // Without this check a popup that did not open would go unnoticed in the "closed" row, which
    // expects an empty log.
    QVERIFY(bHandled);
    QCOMPARE(listOffered, (QList<int>{3, 4, 5}));
    QCOMPARE(m_log, calls);
}

// SD-mode keys: Up and Down zoom the time line within its levels; Left without recordings shows the limit
// tip; in live mode the keys do nothing here.
void TestCameraShowOne::sdCardKeys() {
    CQZClientDAMgr* pAnalytics = CQZClientDAMgr::Instance();
    // The counter belongs to a singleton and may already hold a value, so the test compares
    // differences only.
    const int iCountBefore = pAnalytics->GetCount("SDCardControlKeyboard");
    m_pView->OnSDCardKey(DEF_GLOBAL_KEY_DOWN, true);
    // The time line starts at level 1; Down in live mode must leave it there, while in SD mode it
    // would go to 2.
    QCOMPARE(m_pView->GetSDCardZoomLevel(), 1);
    m_pView->OnSDCardKey(DEF_GLOBAL_KEY_LEFT, true);
    m_pView->OnSDCardKey(DEF_GLOBAL_KEY_LEFT, false);
    // Live mode: no key counts.
    QCOMPARE(pAnalytics->GetCount("SDCardControlKeyboard"), iCountBefore);
    m_pView->SetPlayMode(1);
    m_pView->OnSDCardKey(DEF_GLOBAL_KEY_UP, true);
    m_pView->OnSDCardKey(DEF_GLOBAL_KEY_UP, false);
    m_pView->OnSDCardKey(DEF_GLOBAL_KEY_UP, true);
    // Two presses of Up lead from 1 to 0 and stay there, and the four presses of Down that follow
    // stop at 3, so the levels run from 0 to 3.
    QCOMPARE(m_pView->GetSDCardZoomLevel(), 0);
    for (int i = 0; i < 4; ++i) {
        m_pView->OnSDCardKey(DEF_GLOBAL_KEY_DOWN, true);
    }
    QCOMPARE(m_pView->GetSDCardZoomLevel(), 3);
    QVERIFY(!m_pView->CommonTip());
    m_pView->OnSDCardKey(DEF_GLOBAL_KEY_LEFT, true);
    QVERIFY(m_pView->CommonTip());
    // With no recordings there is nowhere to go, so the press shows the limit at once instead of a
    // time.
    QCOMPARE(m_pView->CommonTip()->findChild<QLabel*>("label_time")->text(), QString("Can't move any more"));
    m_pView->OnSDCardKey(DEF_GLOBAL_KEY_LEFT, false);
    QVERIFY(m_log.isEmpty());
    // Up and down never count; left and right count once each, at their release.
    QCOMPARE(pAnalytics->GetCount("SDCardControlKeyboard"), iCountBefore + 1);
    m_pView->OnSDCardKey(DEF_GLOBAL_KEY_RIGHT, true);
    QCOMPARE(pAnalytics->GetCount("SDCardControlKeyboard"), iCountBefore + 1);
    m_pView->OnSDCardKey(DEF_GLOBAL_KEY_RIGHT, false);
    QCOMPARE(pAnalytics->GetCount("SDCardControlKeyboard"), iCountBefore + 2);
}

// The manager releases the view while its date popup runs: the popup goes with it, nothing is played.
void TestCameraShowOne::sdCardDatePopupOutlivedByNoView() {
    QMap<QDateTime, uint> spans;
    spans.insert(QDateTime(QDate(2026, 3, 5), QTime(8, 0)), 60);
    m_pView->SetSDCardRecordInfo(spans, true);
    m_pLogic->m_iPlayMode = 1;
    m_pView->SetPlayMode(1);
    QPointer<QWidget> popup;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&]() {
        // Acts on the first tick that finds the popup and remembers it, so the view is released
        // once, from inside the popup's own event loop.
        if (!popup && QApplication::activeModalWidget()) {
            popup = QApplication::activeModalWidget();
            m_pView->Release();
        }
    });
    poll.start(10);
    m_log.clear();
    // Returns only after the popup's loop has ended. By then the view has been released, so the
    // code after the loop must not use the chosen day.
    m_pView->ShowSDCardCalendar();
    // The popup has to be gone as soon as the call returns, whereas the view may follow a little
    // later, hence the wait in the next line.
    QVERIFY(popup.isNull());
    QTRY_VERIFY(m_pView.isNull());
    QVERIFY(m_log.filter("PlaySDCardAt").isEmpty());
}

// Creates the QApplication before the test object, which is necessary because that object has a
// QWidget as a member.
QTEST_MAIN(TestCameraShowOne)
#include "tst_camerashowone.moc"
