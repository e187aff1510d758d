// The live view end to end: the real main window under X (with the application's key and mouse hook),
// signed in against the simulated service, showing camera groups of the simulated cameras in the real
// live-view area with real grid cells.
// - A group of four with three relayed cameras: three cells in place and an empty one, the orange frame on
//   the selected cell, group full screen left by Esc, the restore button and a close request; after 30
//   minutes (scaled) without input the notice counts "60 Seconds" down while the main window stays
//   active, "Remain on" restarts the wait, and at 60 every camera gets its pause; a minimised window
//   pauses the group after a minute (scaled); the close button brings the welcome page.
// - A group of four with a PIN camera: three cells play with their names and "hh:mm:ss live", the fourth
//   shows its PIN page; a click into the entry selects the cell and keeps the entry's focus, also through
//   full screen and back, and the right PIN starts its video; hovering shows the control bar; Pause on an
//   unselected cell selects and pauses it; a double click shows one cell alone with the others paused, and
//   back; with the pan-tilt switch on the arrow keys turn the selected camera; the PIN camera never gets a
//   thumbnail.
// - The PIN page in grids of 4 and 9, the smallest and the maximised window, both languages, prompt and
//   lockout: its whole message drawn, the lockout's warning mark beside it, message and boxes clear of the
//   hover bar, each box taking clicks.

#include <QCursor>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTest>
#include <QWindow>

#include "CameraShowGroupItem.h"
#include "CameraShowGroupItemBottomPanel.h"
#include "CameraShowMgr.h"
#include "ClientWindow.h"
#include "ControlCheck.h"
#include "E2EClient.h"
#include "GlobalApplication.h"
#include "GlobalClock.h"
#include "GlobalSetting.h"
#include "PBAuth.h"
#include "PBaseCameraStateMgr.h"
#include "QZClient.h"
#include "RegionLanguageMgr.h"
#include "ScreenShot.h"
#include "SimCameraProcess.h"
#include "SimService.h"
#include "SurfacePicture.h"
#include "UICameraShowMainWidget.h"
#include "UICameraShowNotifyPauseVideo.h"
#include "UICameraShowWidget.h"
#include "UIPinCodeInputWidget.h"
#include "UIVideoShowMainWidget.h"
#include "VideoShowFailWidgetGroupItem.h"
#include "cache/CameraGroupCache.h"
#include "cache/LastFramesCache.h"
#include "cache/PinCodeErrorCountCache.h"
#include "interface/ILogicLogin.h"
#include "interface/IUIDeviceList.h"
#include "log/QZLog.h"
#include "session/QZUserInfoMgr.h"

namespace {

const char* const kFrontDoor = "RAZ-100001-DEMOA";  // pan-tilt model
const char* const kGarden = "RAZ-100002-DEMOB";     // PIN camera
const char* const kPorch = "RAZ-100004-DEMOD";
const char* const kHallway = "TKDM5A7Q3XWZ9C2B0005";
const char* const kPin = "2468";
// How long a cell may take from the start of connecting to its first picture on a busy machine.
const int kFirstPictureLimitMs = 20000;

}  // namespace

class TestLiveViewE2E : public QObject {
    Q_OBJECT

    CSimService m_sim;
    SimCameraProcess m_cameras;
    QZClient* m_pClient = nullptr;

    CUIVideoShowMainWidget* VideoArea() {
        return m_pClient->findChild<CUIVideoShowMainWidget*>("widget_videoshowmain");
    }
    CUICameraShowMainWidget* LiveArea() { return VideoArea()->GetCameraShowMain(); }
    QWidget* Grid() { return LiveArea()->GetPageWidget(1); }
    CCameraShowGroupItem* Cell(const QString& strUid) {
        STRU_CAMERASHOW_ITEM item;
        if (!CCameraShowMgr::GetInstance()->GetCameraShowItem(strUid, item) || !item.m_pUIGroupItem) {
            return nullptr;
        }
        return dynamic_cast<CCameraShowGroupItem*>(item.m_pUIGroupItem);
    }
    static bool Playing(CCameraShowGroupItem* pCell) {
        return pCell && pCell->findChild<QStackedWidget*>("stackedWidget_video")->currentIndex() == 0;
    }
    static int OverlayPage(CCameraShowGroupItem* pCell) {
        if (!pCell || Playing(pCell)) {
            return -1;
        }
        for (int i = 0; i < CVideoShowFailWidgetGroupItem::kPageCount; ++i) {
            QWidget* pPage = pCell->GetOverlay()->GetPageWidget(i);
            if (pPage && !pPage->isHidden()) {
                return i;
            }
        }
        return -1;
    }
    QColor FrameColour(QWidget* pCell) {
        const QImage image = Grid()->grab().toImage();
        return image.pixelColor(pCell->mapTo(Grid(), QPoint(pCell->width() / 2, -1)));
    }
    // The camera's recent command types ("0x2ff" the pause, "0x4012" a pan-tilt move, "0x4013" its stop),
    // oldest first, and the pan-tilt direction it is moving in (0 none).
    QStringList History(const QString& strUid) {
        return m_cameras.control("stats " + strUid)
            .section("history=", 1)
            .section(' ', 0, 0)
            .split(',', Qt::SkipEmptyParts);
    }
    QString LastCommand(const QString& strUid) {
        const QStringList history = History(strUid);
        return history.isEmpty() ? QString() : history.last();
    }
    int PTZDirection(const QString& strUid) {
        return m_cameras.control("stats " + strUid).section("ptz=", 1).section(' ', 0, 0).toInt();
    }
    // Opens a new group of the members from its row: a grid of 4 places, or of 9 with bNine.
    void OpenGroup(const QString& strName, const typeCameraGroupMembers& members, bool bNine = false) {
        const int iId = CCameraGroupCache::GetInstance()->AddCameraGroup(strName, bNine ? 1 : 0, members);
        auto* pDeviceList = globalGetInterface<IUIDeviceList>(DEF_QZ_INTERFACE_ID_UIDEVICELIST);
        QVERIFY(pDeviceList);
        pDeviceList->BuildDeviceList();
        QVERIFY(pDeviceList->SelectItemAndOpenWithMode(true, QString::number(iId), false, false));
        QTRY_COMPARE(VideoArea()->GetCurrentPage(), 1);
        QTRY_COMPARE(CCameraShowMgr::GetInstance()->GetShowMode(),
                     bNine ? DEF_CAMERASHOW_MODE_GROUP9 : DEF_CAMERASHOW_MODE_GROUP4);
    }
    void ChooseLanguage(const QString& strKey) {
        const auto& table = CRegionLanguageMgr::GetLanguageTable();
        for (int i = 0; i < table.size(); ++i) {
            if (table[i].strKey == strKey) {
                CRegionLanguageMgr::GetInstance()->SetCurLanguage(i);
            }
        }
    }
    // Brings the main window to the screen's whole work area (bMaximised) or restores it at that size, and
    // waits until the window manager has done so (the frame as the window system has it now). A window manager
    // still busy with the last change may drop a request that came too early, while the window already holds
    // the state asked for, so that asking for that state again changes nothing: a request not followed in time
    // goes again from the other state (restored before maximised, maximised before restored), at growing
    // intervals, so that a window manager slowed by a loaded machine gets the time it needs.
    bool PlaceWindow(bool bMaximised, QSize size = QSize()) {
        QElapsedTimer sinceRequest;
        int iWaitMs = 0;
        int iRequests = 0;  // of the state asked for
        bool bFromOtherState = false;
        return QTest::qWaitFor(
            [&] {
                const QWindow* pWindow = m_pClient->windowHandle();
                const bool bDone = bMaximised ? m_pClient->isMaximized() && pWindow &&
                                                    pWindow->frameGeometry() == m_pClient->screen()->availableGeometry()
                                              : !m_pClient->isMaximized() && m_pClient->size() == size;
                if (bDone || (sinceRequest.isValid() && sinceRequest.elapsed() < iWaitMs)) {
                    return bDone;
                }
                const bool bHeld = sinceRequest.isValid() && m_pClient->isMaximized() == bMaximised;
                bFromOtherState = bHeld && !bFromOtherState;
                if (bFromOtherState == bMaximised) {
                    m_pClient->showNormal();
                    if (!bFromOtherState) {
                        m_pClient->resize(size);
                    }
                } else {
                    m_pClient->showMaximized();
                }
                // The state asked for gets longer each time (1, 2, then 4 s); the other state a moment.
                iWaitMs = bFromOtherState ? 500 : 1000 << qMin(iRequests++, 2);
                sinceRequest.start();
                return false;
            },
            60000);
    }
    // Moves the pointer of the X server into the middle of the widget (an enter event follows).
    void HoverOver(QWidget* pWidget) {
        const QPoint ptCentre(pWidget->width() / 2, pWidget->height() / 2);
        QCursor::setPos(pWidget->mapToGlobal(ptCentre));
        QTRY_VERIFY(pWidget->underMouse());
    }

private slots:
    void initTestCase() {
        QVERIFY(m_sim.Start());
        // The PIN camera's PIN fits the four-digit entry.
        QJsonArray devices = m_sim.Section("devices").toArray();
        for (int i = 0; i < devices.size(); ++i) {
            QJsonObject device = devices[i].toObject();
            if (device["uid"].toString() == kGarden) {
                device["pincode"] = kPin;
                devices[i] = device;
            }
        }
        QVERIFY(m_sim.SetSection("devices", devices));
        QVERIFY(!m_sim.WriteClientConfig(5000).isEmpty());
        // Three cameras reached over a relay, so the group's inactivity pause applies.
        const QString error = globalStartSimCameras(m_cameras, [](QJsonObject& root) {
            QJsonArray cameras = root["cameras"].toArray();
            for (int i = 0; i < cameras.size(); ++i) {
                QJsonObject camera = cameras[i].toObject();
                const QString strDid = camera["did"].toString();
                if (strDid == kFrontDoor || strDid == kPorch || strDid == kHallway) {
                    camera["mode"] = "relay";
                    camera["width"] = 640;
                    camera["height"] = 360;
                    camera["fps"] = 15;
                }
                cameras[i] = camera;
            }
            root["cameras"] = cameras;
        });
        QVERIFY2(error.isEmpty(), qPrintable(error));

        globalPrepareE2EClient(false);
        CPBaseCameraStateMgr::GetInstance();
        QVERIFY(globalStartE2EClient(m_pClient, QSize(1300, 860)));
        QVERIFY(globalActivateE2EWindow(m_pClient));

        auto* pLogin = globalGetInterface<ILogicLogin>(DEF_QZ_INTERFACE_ID_LOGICLOGIN);
        pLogin->SendHttpQZLoginRequest("demo@lumadesk.test", "Demo-2026");
        QTRY_COMPARE_WITH_TIMEOUT(m_pClient->IsMainPage(), 1, 15000);
        for (const char* szUid : {kFrontDoor, kGarden, kPorch, kHallway}) {
            QTRY_VERIFY_WITH_TIMEOUT(
                CPBaseCameraStateMgr::GetInstance()->GetCameraStateByDeviceID(szUid) &&
                    CPBaseCameraStateMgr::GetInstance()->GetCameraStateByDeviceID(szUid)->HasConnectInfo(),
                15000);
        }
    }

    void cleanupTestCase() {
        globalSetTimerScale(0);
        CCameraShowMgr::GetInstance()->CloseAll(false);
        CPBaseCameraStateMgr::GetInstance()->UnInit();
        globalStopE2EClient(m_pClient);
    }

    void groupOfThreeRelayedCameras() {
        OpenGroup("Relayed", {{0, kFrontDoor}, {1, kPorch}, {3, kHallway}});
        QCOMPARE(LiveArea()->GetCells().size(), 3);
        QCOMPARE(LiveArea()->GetEmptyCells().size(), 1);
        auto* pGrid = Grid()->findChild<QGridLayout*>("gridLayout");
        int iRow = 0, iColumn = 0, iSpan = 0;
        pGrid->getItemPosition(pGrid->indexOf(LiveArea()->GetEmptyCells().first()), &iRow, &iColumn, &iSpan, &iSpan);
        QCOMPARE(QPoint(iRow, iColumn), QPoint(1, 0));
        for (const char* szUid : {kFrontDoor, kPorch, kHallway}) {
            QTRY_VERIFY_WITH_TIMEOUT(Playing(Cell(szUid)), 30000);
        }
        QCOMPARE(CPBaseCameraStateMgr::GetInstance()->GetCameraStateByDeviceID(kFrontDoor)->m_strConnectType.isEmpty(),
                 false);
        QCOMPARE(LiveArea()->GetSelectedCell(), Cell(kFrontDoor));
        QTRY_COMPARE(FrameColour(Cell(kFrontDoor)), QColor(253, 128, 33));
        QCOMPARE(FrameColour(Cell(kPorch)), QColor(40, 35, 29));

        // Full screen, left by Esc, by the restore button and by a close request.
        auto* pFull = LiveArea()->findChild<QPushButton*>("pushButton_showfullscreen");
        auto* pNormal = LiveArea()->findChild<QPushButton*>("pushButton_shownormal");
        QTest::mouseClick(pFull, Qt::LeftButton);
        QVERIFY(VideoArea()->IsFullScreen());
        QTRY_VERIFY(VideoArea()->isWindow() && VideoArea()->windowState().testFlag(Qt::WindowFullScreen));
        QVERIFY(QTest::qWaitForWindowExposed(VideoArea()));
        QTest::keyClick(Cell(kFrontDoor), Qt::Key_Escape);
        QTRY_VERIFY(!VideoArea()->IsFullScreen());
        QTRY_VERIFY(!VideoArea()->isWindow());
        QVERIFY(pFull->isVisible());
        QTest::mouseClick(pFull, Qt::LeftButton);
        QTRY_VERIFY(pNormal->isVisible());
        QTest::mouseClick(pNormal, Qt::LeftButton);
        QTRY_VERIFY(!VideoArea()->isWindow());
        QTest::mouseClick(pFull, Qt::LeftButton);
        QTRY_VERIFY(VideoArea()->isWindow());
        QVERIFY(!VideoArea()->close());
        QTRY_VERIFY(!VideoArea()->isWindow());
        QVERIFY(VideoArea()->isVisible());
        QVERIFY(Playing(Cell(kFrontDoor)));

        // 30 minutes without input (scaled down), then a countdown of one tick each 200 ms.
        QVERIFY(globalActivateE2EWindow(m_pClient));
        globalSetTimerScale(0.0005);
        QTest::keyClick(m_pClient, Qt::Key_Shift);  // a key press restarts the wait with the scale
        globalSetTimerScale(0.2);
        QTRY_VERIFY_WITH_TIMEOUT(LiveArea()->GetNotice(), 5000);
        CUICameraShowNotifyPauseVideo* pNotice = LiveArea()->GetNotice();
        QLabel* pText = pNotice->findChild<QLabel*>("label");
        QVERIFY(pText->text().endsWith("(60 Seconds)"));
        QTRY_VERIFY(pNotice->isVisible());
        // The seconds count down (on a busy machine the test may look only every few ticks).
        auto secondsLeft = [pText] { return pText->text().section('(', -1).section(' ', 0, 0).toInt(); };
        QTRY_VERIFY(secondsLeft() < 60);
        const int iLeft = secondsLeft();
        QVERIFY(iLeft > 0);
        QVERIFY(pText->text().endsWith(QStringLiteral("(%1 Seconds)").arg(iLeft)));
        QTRY_VERIFY(secondsLeft() < iLeft);
        QCOMPARE(QApplication::activeWindow(), static_cast<QWidget*>(m_pClient));
        const QRect gridRect(Grid()->mapToGlobal(QPoint(0, 0)), Grid()->size());
        QTRY_COMPARE(pNotice->y(), gridRect.top());
        QTRY_COMPARE(pNotice->x(), gridRect.left() + (gridRect.width() - pNotice->width()) / 2);
        // "Remain on" restarts the 30 minutes.
        QTest::mouseClick(pNotice->findChild<QPushButton*>("pushButton_continuewatch"), Qt::LeftButton);
        QTRY_VERIFY(!LiveArea()->GetNotice());
        QVERIFY(LiveArea()->IsInactivityTimerRunning());
        for (const char* szUid : {kFrontDoor, kPorch, kHallway}) {
            QVERIFY(Playing(Cell(szUid)));
        }
        // Again, and this time the countdown runs out: every camera gets its pause.
        globalSetTimerScale(0.0005);
        QTest::keyClick(m_pClient, Qt::Key_Shift);
        globalSetTimerScale(0.01);
        QTRY_VERIFY_WITH_TIMEOUT(LiveArea()->GetNotice(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!LiveArea()->GetNotice(), 5000);
        for (const char* szUid : {kFrontDoor, kPorch, kHallway}) {
            QTRY_COMPARE(OverlayPage(Cell(szUid)), 4);
        }
        for (const char* szUid : {kFrontDoor, kPorch, kHallway}) {
            QTRY_COMPARE(LastCommand(szUid), "0x2ff");
        }
        globalSetTimerScale(0);

        // Shown again, then minimised: after a minute (scaled) the group pauses.
        OpenGroup("Relayed again", {{0, kFrontDoor}, {1, kPorch}, {3, kHallway}});
        for (const char* szUid : {kFrontDoor, kPorch, kHallway}) {
            QTRY_VERIFY_WITH_TIMEOUT(Playing(Cell(szUid)), 30000);
        }
        globalSetTimerScale(0.02);
        m_pClient->showMinimized();
        QTRY_VERIFY_WITH_TIMEOUT(LiveArea()->IsHiddenWindowTimerRunning() || OverlayPage(Cell(kFrontDoor)) == 4, 5000);
        for (const char* szUid : {kFrontDoor, kPorch, kHallway}) {
            QTRY_COMPARE_WITH_TIMEOUT(OverlayPage(Cell(szUid)), 4, 10000);
        }
        globalSetTimerScale(0);
        m_pClient->showNormal();
        QVERIFY(globalActivateE2EWindow(m_pClient));

        // The close button closes the group and shows the welcome page.
        QTest::mouseClick(LiveArea()->findChild<QPushButton*>("pushButton_groupclose"), Qt::LeftButton);
        QTRY_COMPARE(VideoArea()->GetCurrentPage(), 0);
        QCOMPARE(CCameraShowMgr::GetInstance()->GetShowMode(), DEF_CAMERASHOW_MODE_NONE);
        QLabel* pWelcome = VideoArea()->findChild<QLabel*>("label_welcome");
        QVERIFY(pWelcome->isVisible());
        QCOMPARE(pWelcome->text(), "Welcome to Nimbo Home PC Version! More features are coming soon...");
    }

    void groupWithAPinCamera() {
        OpenGroup("With PIN", {{0, kFrontDoor}, {1, kPorch}, {2, kGarden}, {3, kHallway}});
        QCOMPARE(LiveArea()->GetCells().size(), 4);
        const QRegularExpression live("^\\d\\d:\\d\\d:\\d\\d live$");
        const QMap<QString, QString> names{{kFrontDoor, "Front door"}, {kPorch, "Porch"}, {kHallway, "Hallway"}};
        for (auto it = names.cbegin(); it != names.cend(); ++it) {
            QTRY_VERIFY_WITH_TIMEOUT(Playing(Cell(it.key())), 30000);
            QCOMPARE(Cell(it.key())->findChild<QLabel*>("label_videocameraname")->text(), it.value());
            QTRY_VERIFY(live.match(Cell(it.key())->findChild<QLabel*>("label_time")->text()).hasMatch());
        }
        CCameraShowGroupItem* pGarden = Cell(kGarden);
        QTRY_COMPARE(OverlayPage(pGarden), 3);
        auto* pEntry = pGarden->findChild<CUIPinCodeInputWidget*>("widget_pincode");
        QVERIFY(pEntry);

        // A click into the entry selects the cell and leaves the focus in the entry. The window manager
        // may still be settling the window's activation from the minimise and restore before (the request
        // is repeated until it takes); the focus widget exists only in the active window.
        QVERIFY(globalActivateE2EWindow(m_pClient));
        QCOMPARE(LiveArea()->GetSelectedCell(), Cell(kFrontDoor));
        QTest::mouseClick(pEntry, Qt::LeftButton, {}, QPoint(20, 25));
        QCOMPARE(LiveArea()->GetSelectedCell(), static_cast<QWidget*>(pGarden));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pEntry));
        // Full screen and back keep the PIN entry's focus.
        QTest::mouseClick(LiveArea()->findChild<QPushButton*>("pushButton_showfullscreen"), Qt::LeftButton);
        QTRY_VERIFY(VideoArea()->isWindow());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pEntry));
        QTest::keyClick(pEntry, Qt::Key_Escape);
        QTRY_VERIFY(!VideoArea()->isWindow());
        QVERIFY(globalActivateE2EWindow(m_pClient));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pEntry));
        QTest::keyClicks(pEntry, kPin);
        // The right PIN: the cell leaves its PIN page and its camera is asked for live video.
        QTRY_VERIFY_WITH_TIMEOUT(OverlayPage(pGarden) != 3, 30000);
        QCOMPARE(m_sim.Requests("/us/v4/devices/pincode").isEmpty(), false);
        QTRY_VERIFY_WITH_TIMEOUT(History(kGarden).contains("0x2345"), 30000);
        // ...and plays: decoded pictures that change.
        QTRY_VERIFY_WITH_TIMEOUT(Playing(pGarden) && pGarden->GetSurface()->HasFrame(), kFirstPictureLimitMs);
        const QByteArray first = globalSurfacePicture(pGarden->GetSurface());
        QTRY_VERIFY_WITH_TIMEOUT(globalSurfacePicture(pGarden->GetSurface()) != first, 5000);

        // Hovering shows the bar; Pause on an unselected cell selects it and pauses its camera.
        CCameraShowGroupItem* pPorch = Cell(kPorch);
        HoverOver(pPorch);
        QTRY_VERIFY(pPorch->GetBottomPanel() && pPorch->GetBottomPanel()->isVisible());
        CCameraShowGroupItemBottomPanel* pBar = pPorch->GetBottomPanel();
        QPushButton* pPause = pBar->findChild<QPushButton*>("pushButton_videoPause");
        QTRY_VERIFY(pPause->isEnabled());
        QTest::mouseClick(pPause, Qt::LeftButton);
        QCOMPARE(LiveArea()->GetSelectedCell(), static_cast<QWidget*>(pPorch));
        QTRY_COMPARE(FrameColour(pPorch), QColor(253, 128, 33));
        QTRY_COMPARE(OverlayPage(pPorch), 4);
        QTRY_COMPARE(LastCommand(kPorch), "0x2ff");
        QTRY_VERIFY(!pBar->findChild<QPushButton*>("pushButton_videoPlay")->isHidden());
        QTest::mouseClick(pBar->findChild<QPushButton*>("pushButton_videoPlay"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(Playing(pPorch), 30000);

        // A double click shows the front door alone, the others pause; a second one brings the grid back.
        CCameraShowGroupItem* pFront = Cell(kFrontDoor);
        QTest::mouseDClick(pFront->GetSurface(), Qt::LeftButton);
        QTRY_VERIFY(LiveArea()->IsOneCellMode());
        QVERIFY(pPorch->isHidden() && pGarden->isHidden());
        for (const char* szUid : {kPorch, kHallway}) {
            QTRY_COMPARE(OverlayPage(Cell(szUid)), 4);
            QTRY_COMPARE(LastCommand(szUid), "0x2ff");
        }
        QVERIFY(Playing(pFront));
        QTest::mouseDClick(pFront->GetSurface(), Qt::LeftButton);
        QTRY_VERIFY(!LiveArea()->IsOneCellMode());
        QVERIFY(!pPorch->isHidden());
        for (const char* szUid : {kPorch, kHallway}) {
            QTRY_VERIFY_WITH_TIMEOUT(Playing(Cell(szUid)), 30000);
        }

        // The pan-tilt switch on the front door's bar: the arrow keys turn the camera.
        HoverOver(pPorch);
        HoverOver(pFront);
        QTRY_VERIFY(pFront->GetBottomPanel() && pFront->GetBottomPanel()->isVisible());
        QPushButton* pPTZ = pFront->GetBottomPanel()->findChild<QPushButton*>("pushButton_PTZDirection");
        QVERIFY(!pPTZ->isHidden());
        QTRY_VERIFY(pPTZ->isEnabled());
        QTest::mouseClick(pPTZ, Qt::LeftButton);
        QVERIFY(pPTZ->isChecked());
        QCOMPARE(LiveArea()->GetSelectedCell(), static_cast<QWidget*>(pFront));
        QVERIFY(globalActivateE2EWindow(m_pClient));
        QTest::keyPress(pFront, Qt::Key_Up);
        QTRY_VERIFY(pFront->IsPTZMoving());
        QTRY_VERIFY(PTZDirection(kFrontDoor) != 0);
        // The move and its 500 ms repeats.
        QTRY_VERIFY(History(kFrontDoor).filter("0x4012").size() >= 2);
        const int iUp = PTZDirection(kFrontDoor);
        // Left while Up is held is ignored, and so is its release.
        QTest::keyPress(pFront, Qt::Key_Left);
        QTest::keyRelease(pFront, Qt::Key_Left);
        QVERIFY(pFront->IsPTZMoving());
        QCOMPARE(pFront->GetBottomPanel()->GetDirection(), 1);
        QCOMPARE(PTZDirection(kFrontDoor), iUp);
        QTest::keyRelease(pFront, Qt::Key_Up);
        QTRY_VERIFY(!pFront->IsPTZMoving());
        QTRY_COMPARE(PTZDirection(kFrontDoor), 0);
        QTRY_COMPARE(LastCommand(kFrontDoor), "0x4013");
        // Switching pan and tilt off while Up is held sends one stop; the later release changes nothing.
        QTest::keyPress(pFront, Qt::Key_Up);
        QTRY_VERIFY(PTZDirection(kFrontDoor) != 0);
        HoverOver(pFront);
        QTRY_VERIFY(pFront->GetBottomPanel()->isVisible());
        QTest::mouseClick(pPTZ, Qt::LeftButton);
        QVERIFY(!pPTZ->isChecked());
        QVERIFY(!pFront->IsPTZMoving());
        QTRY_COMPARE(LastCommand(kFrontDoor), "0x4013");
        QTRY_COMPARE(PTZDirection(kFrontDoor), 0);
        QTest::keyRelease(pFront, Qt::Key_Up);
        QCOMPARE(pFront->GetBottomPanel()->GetDirection(), 0);

        // Closing saves the cells' last frames; the PIN camera's is never kept.
        QTest::mouseClick(LiveArea()->findChild<QPushButton*>("pushButton_groupclose"), Qt::LeftButton);
        QTRY_COMPARE(VideoArea()->GetCurrentPage(), 0);
        QString strPath;
        QTRY_VERIFY(CLastFramesCache::GetInstance()->GetThumbnailPath(kFrontDoor, strPath));
        QVERIFY(!CLastFramesCache::GetInstance()->GetThumbnailPath(kGarden, strPath));
    }

    // A cell's control bar lies on the cell's bottom, on the screen and as the client has it (a window manager
    // that answers late can report a new window's place from before it placed the window); moved away by the
    // window system, it goes back. The client learns of such a move only from the window manager's notice (a
    // ConfigureNotify, which ICCCM 4.1.5 asks of it); a move whose notice does not come in time is asked again,
    // elsewhere, at growing intervals. A window manager that moves the bar and never says so leaves nothing of
    // the client's to check.
    void controlBarGoesBackWhenMovedAway() {
        OpenGroup("Bar moved away", {{0, kFrontDoor}, {1, kPorch}});
        CCameraShowGroupItem* pPorch = Cell(kPorch);
        HoverOver(pPorch);
        QTRY_VERIFY(pPorch->GetBottomPanel() && pPorch->GetBottomPanel()->isVisible());
        CCameraShowGroupItemBottomPanel* pBar = pPorch->GetBottomPanel();
        const QRect barRect(pPorch->mapToGlobal(QPoint(0, pPorch->height() - CCameraShowGroupItem::kBarHeight)),
                            QSize(pPorch->width(), CCameraShowGroupItem::kBarHeight));
        QTRY_COMPARE_WITH_TIMEOUT(globalTestScreenRect(pBar->winId()), barRect, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(pBar->geometry(), barRect, 30000);

        CMoveLog moves(pBar);
        const QList<QPoint> listAway{QPoint(0, 0), QPoint(10, 10)};
        int iMoves = 0;
        QElapsedTimer sinceMove;
        const bool bTold = QTest::qWaitFor(
            [&] {
                for (const QPoint& ptAway : listAway) {
                    if (moves.m_listPlaces.contains(ptAway)) {
                        return true;
                    }
                }
                if (!sinceMove.isValid() || sinceMove.elapsed() >= 5000 * iMoves) {
                    const QPoint ptAway = listAway[iMoves % listAway.size()];
                    globalTestXdotool({"windowmove", QString::number(pBar->winId()), QString::number(ptAway.x()),
                                       QString::number(ptAway.y())});
                    ++iMoves;
                    sinceMove.start();
                }
                return false;
            },
            60000);
        if (!bTold) {
            QSKIP(qPrintable(QString("the window manager did not tell the client of any of %1 moves of the bar")
                                 .arg(iMoves)));
        }
        QTRY_COMPARE_WITH_TIMEOUT(pBar->geometry(), barRect, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(globalTestScreenRect(pBar->winId()), barRect, 30000);
    }

    // A grid cell's PIN page in the grids of 4 and 9, in the main window at its smallest and maximised, in
    // both languages, asking for the PIN, after a wrong one and locked. With the pointer on the cell, its
    // control bar shown: the label draws the whole message, none of it under the bar; the four boxes lie
    // clear of the bar, and a click into the lower part of each reaches it (on the screen the box lies
    // there; while the entry takes input, the click gives it the focus and the digit typed next goes in, and
    // the right PIN typed so starts the camera). The English lockout's four lines and the boxes do not both
    // fit above the bar in the smallest 3x3 cell: there the boxes, which take no digits while locked, yield.
    void pinPageWholeAndClearOfTheBar_data() {
        QTest::addColumn<bool>("nine");
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("wrongPins");
        QTest::addColumn<bool>("boxesShown");
        for (bool bNine : {false, true}) {
            for (bool bMaximised : {false, true}) {
                for (const char* szLanguage : {"English", "SimpChinese"}) {
                    for (int iWrong : {0, 1, kPinCodeAttempts}) {
                        const char* szKind = iWrong == 0 ? "asks" : iWrong == 1 ? "one wrong" : "locked";
                        QTest::newRow(qPrintable(QString("%1, %2, %3, %4")
                                                     .arg(bNine ? "3x3" : "2x2", bMaximised ? "maximised" : "1024x700",
                                                          szLanguage, szKind)))
                            << bNine << bMaximised << QString(szLanguage) << iWrong
                            << !(bNine && !bMaximised && iWrong == kPinCodeAttempts &&
                                 QString(szLanguage) == "English");
                    }
                }
            }
        }
    }
    void pinPageWholeAndClearOfTheBar() {
        QFETCH(bool, nine);
        QFETCH(bool, maximised);
        QFETCH(QString, language);
        QFETCH(int, wrongPins);
        QFETCH(bool, boxesShown);
        ChooseLanguage(language);
        QVERIFY(PlaceWindow(maximised, QSize(1024, 700)));
        QVERIFY(globalActivateE2EWindow(m_pClient));
        // A lock that began 15 s ago reads 29 minutes for 45 s more.
        const qint64 llWrongAt = globalGetCurrentMSecsSinceEpoch() - 15000;
        CPinCodeErrorCountCache::GetInstance()->RemoveErrorCount(kGarden);
        if (wrongPins > 0) {
            CPinCodeErrorCountCache::GetInstance()->SetErrorCount(kGarden, wrongPins, llWrongAt);
        }
        const bool bLocked = wrongPins >= kPinCodeAttempts;
        QString strMessage = CUIPinCodeInputWidget::tr("Require PIN to access camera,enter your PIN");
        if (bLocked) {
            strMessage = CUIPinCodeInputWidget::tr("You have entered an incorrect PIN code 5 times\nPlease try again "
                                                   "in %1 minutes or reset the camera")
                             .arg(globalPinLockMinutesText(llWrongAt + kPinCodeLockMs -
                                                           globalGetCurrentMSecsSinceEpoch()));
        } else if (wrongPins > 0) {
            strMessage = CUIPinCodeInputWidget::tr("Incorrect PIN. %1 attempted, %2 remaining.")
                             .arg(wrongPins)
                             .arg(kPinCodeAttempts - wrongPins);
        }
        const int iLast = nine ? 8 : 3;
        OpenGroup(QString("PIN page, ") + QTest::currentDataTag(),
                  {{0, kFrontDoor}, {1, kPorch}, {2, kHallway}, {iLast, kGarden}}, nine);
        CCameraShowGroupItem* pGarden = Cell(kGarden);
        QTRY_COMPARE_WITH_TIMEOUT(OverlayPage(pGarden), 3, 30000);
        QWidget* pPage = pGarden->GetOverlay()->GetPageWidget(3);
        auto* pMessage = pPage->findChild<QLabel*>("label_pincode_msg");
        auto* pEntry = pPage->findChild<CUIPinCodeInputWidget*>("widget_pincode");
        QCOMPARE(pMessage->text(), strMessage);
        QCOMPARE(pEntry->isEnabled(), !bLocked);

        // The pointer on the cell (coming from the grid's title): its bar shows over the cell's bottom, on the
        // screen too.
        HoverOver(LiveArea()->findChild<QWidget*>("label_groupname"));
        HoverOver(pGarden);
        QTRY_VERIFY(pGarden->GetBottomPanel() && pGarden->GetBottomPanel()->isVisible());
        const QRect bar(pGarden->mapToGlobal(QPoint(0, pGarden->height() - CCameraShowGroupItem::kBarHeight)),
                        QSize(pGarden->width(), CCameraShowGroupItem::kBarHeight));
        QTRY_COMPARE_WITH_TIMEOUT(globalTestScreenRect(pGarden->GetBottomPanel()->winId()), bar, 30000);
        QTRY_COMPARE(pGarden->GetBottomPanel()->windowOpacity(), 1.0);
        globalSaveTestShot(m_pClient, QString("pin-page, ") + QTest::currentDataTag());

        // What the label draws: all of the message (its lines without the blanks where they wrap), inside
        // the label and the part of the window that shows it, and none of it under the bar.
        const STRU_DRAWN_TEXT drawn = globalDrawnText(pMessage);
        const QRegularExpression blanks("\\s");
        QCOMPARE(QString(drawn.strText).remove(blanks), QString(strMessage).remove(blanks));
        const QStringList listCut = globalPaintedTextsCut(pMessage);
        QVERIFY2(listCut.isEmpty(), qPrintable(listCut.join('\n')));
        const QRect inkOnScreen = drawn.ink.translated(pMessage->mapToGlobal(QPoint(0, 0)));
        const QRect boxes(pEntry->mapToGlobal(QPoint(0, 0)), pEntry->size());
        auto describe = [&bar](const char* szWhat, const QRect& rect) {
            return QString("%1 %2,%3 to %4,%5, the bar %6,%7 to %8,%9")
                .arg(szWhat)
                .arg(rect.left())
                .arg(rect.top())
                .arg(rect.right())
                .arg(rect.bottom())
                .arg(bar.left())
                .arg(bar.top())
                .arg(bar.right())
                .arg(bar.bottom());
        };
        QVERIFY2(!inkOnScreen.intersects(bar), qPrintable(describe("message", inkOnScreen)));
        // The lockout's warning mark stands beside the centred message, on its first line.
        if (bLocked) {
            const QString strMark = globalMarkBesideText(pPage->findChild<QWidget*>("widget_pincode_flag"), pMessage);
            QVERIFY2(strMark.isEmpty(), qPrintable(strMark));
        }
        QCOMPARE(pEntry->isVisible(), boxesShown);
        if (boxesShown) {
            QVERIFY2(!boxes.intersects(bar), qPrintable(describe("boxes", boxes)));
            QCOMPARE(globalShownRect(pEntry), pEntry->rect());
        }

        // The cell is the selected one, as after an earlier click into it, and the focus is elsewhere: only
        // a click that reaches a box gives the entry the focus.
        CCameraShowMgr::GetInstance()->SetSelectedGroupItem(kGarden, 0);
        for (int i = 0; boxesShown && i < CUIPinCodeInputWidget::kCellCount; ++i) {
            const QPoint ptLow = pEntry->mapToGlobal(QPoint(49 * i + 24, pEntry->height() - 4));
            QCOMPARE(QApplication::widgetAt(ptLow), static_cast<QWidget*>(pEntry));
            if (bLocked) {
                continue;
            }
            if (QWidget* pFocus = QApplication::focusWidget()) {
                pFocus->clearFocus();
            }
            globalTestXdotool({"mousemove", QString::number(ptLow.x()), QString::number(ptLow.y()), "click", "1"});
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pEntry));
            QTest::keyClick(m_pClient->windowHandle(), Qt::Key(Qt::Key_0 + (kPin[i] - '0')));
            QTRY_COMPARE(pEntry->GetPinCode(), QString(kPin).left(i + 1));
        }
        if (!bLocked) {
            QTRY_VERIFY_WITH_TIMEOUT(OverlayPage(pGarden) != 3, 30000);
        }

        QTest::mouseClick(LiveArea()->findChild<QPushButton*>("pushButton_groupclose"), Qt::LeftButton);
        QTRY_COMPARE(VideoArea()->GetCurrentPage(), 0);
        CPinCodeErrorCountCache::GetInstance()->RemoveErrorCount(kGarden);
        ChooseLanguage("English");
        QVERIFY(PlaceWindow(false, QSize(1300, 860)));
    }
};

int main(int argc, char** argv) {
    CGlobalApplication app(argc, argv);
    TestLiveViewE2E test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_liveview_e2e.moc"
