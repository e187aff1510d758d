// The grid cell, its state overlay and its control bar without a camera: the 16:9 overlay box, the tile
// states and their pages, badges and masked last frame (the surface's own frame never masked), the text
// rule of the overlay pages, control states set before the bar exists, the shared common tip, the title bar
// as drawn.

#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTranslator>

#include <cmath>
#include <vector>

#include "CameraShowGroupItem.h"
#include "CameraShowGroupItemBottomPanel.h"
#include "CameraShowMgr.h"
#include "ControlCheck.h"
#include "GlobalClock.h"
#include "LogicLoadCameraFrameImg.h"
#include "PBaseDefine.h"
#include "QZRecordingDoubles.h"
#include "ScreenShot.h"
#include "SurfacePicture.h"
#include "UICameraShowWidget.h"
#include "UICameraVideoShowCommonTip.h"
#include "UIPinCodeInputWidget.h"
#include "VideoShowFailWidgetGroupItem.h"
#include "cache/PinCodeErrorCountCache.h"

namespace {

// A grey I420 picture with a white left half.
std::vector<unsigned char> Picture(int iWidth, int iHeight) {
    std::vector<unsigned char> data(size_t(iWidth) * iHeight * 3 / 2, 0x80);
    for (int y = 0; y < iHeight; ++y) {
        for (int x = 0; x < iWidth / 2; ++x) {
            data[size_t(y) * iWidth + x] = 0xEB;
        }
    }
    return data;
}

}  // namespace

class TestCameraShowGroupItem : public QObject {
    Q_OBJECT

    QWidget* m_pGrid = nullptr;
    CCameraShowGroupItem* m_pCell = nullptr;
    STRU_PBASE_CAMERA_STATE m_state;
    CRecordingUIMain m_main;
    CRecordingRegistry m_registry;

    QStackedWidget* Stacked() { return m_pCell->findChild<QStackedWidget*>("stackedWidget_video"); }
    QLabel* Badge() { return m_pCell->findChild<QLabel*>("label_camerastate"); }
    int VisiblePage() {
        for (int i = 0; i < CVideoShowFailWidgetGroupItem::kPageCount; ++i) {
            QWidget* pPage = m_pCell->GetOverlay()->GetPageWidget(i);
            if (pPage && !pPage->isHidden()) {
                return i;
            }
        }
        return -1;
    }

private slots:
    void initTestCase() {
        m_registry.m_mapInterfaces.insert(DEF_QZ_INTERFACE_ID_UIMAIN, &m_main);
        globalSetInterfaceMgr(&m_registry);
        m_pGrid = new QWidget;
        m_pGrid->resize(700, 500);
        m_main.m_pWidget = m_pGrid;
        m_pCell = new CCameraShowGroupItem(m_pGrid);
        m_pCell->setGeometry(10, 10, 640, 440);
        m_state.m_strDeviceID = "RAZ-100001-DEMOA";
        STRU_CAMERASHOW_ITEM item;
        item.m_pUIGroupItem = m_pCell;
        item.m_pPBaseCameraStateCur = &m_state;
        m_pCell->SetCameraShowItem(item);
        m_pGrid->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pGrid));
        m_pGrid->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_pGrid));
    }
    void cleanupTestCase() {
        delete m_pGrid;
        globalSetInterfaceMgr(nullptr);
    }

    void overlayBox_data() {
        QTest::addColumn<QSize>("page");
        QTest::addColumn<QRect>("box");
        QTest::newRow("wide") << QSize(1280, 600) << QRect(107, 0, 1066, 600);
        QTest::newRow("4:3") << QSize(640, 480) << QRect(0, 60, 640, 360);
        QTest::newRow("16:9") << QSize(1280, 720) << QRect(0, 0, 1280, 720);
        QTest::newRow("odd") << QSize(301, 200) << QRect(0, 16, 301, 169);
    }
    void overlayBox() {
        QFETCH(QSize, page);
        QFETCH(QRect, box);
        QCOMPARE(CCameraShowGroupItem::OverlayBox(page.width(), page.height()), box);
        // The cell keeps its overlay in that box when the page is resized.
        m_pCell->GetOverlayPage()->resize(page);
        QCOMPARE(m_pCell->GetOverlay()->geometry(), box);
    }

    void states_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("offline");
        QTest::addColumn<bool>("video");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<bool>("masked");
        QTest::newRow("0 connecting") << 0 << false << false << -1 << "Connecting" << true;
        QTest::newRow("1 PIN") << 1 << false << false << 3 << "disconnected" << false;
        QTest::newRow("2 progress") << 2 << false << false << 0 << "Connecting" << true;
        QTest::newRow("3 failed") << 3 << false << false << 1 << "Unable to connect" << true;
        QTest::newRow("3 offline") << 3 << true << false << 1 << "Offline" << true;
        QTest::newRow("4 not supported") << 4 << false << false << 2 << "not support" << false;
        QTest::newRow("5 off") << 5 << false << false << 1 << "off" << true;
        QTest::newRow("6 playing") << 6 << false << true << -2 << "before" << false;
        QTest::newRow("7 paused") << 7 << false << false << 4 << "Pause" << true;
        QTest::newRow("8 countdown") << 8 << false << false << -2 << "before" << false;
        QTest::newRow("9 SD card") << 9 << false << false << -2 << "before" << false;
    }
    void states() {
        QFETCH(int, state);
        QFETCH(bool, offline);
        QFETCH(bool, video);
        QFETCH(int, page);
        QFETCH(QString, badge);
        QFETCH(bool, masked);
        // A picture in the surface, and a known overlay background.
        const std::vector<unsigned char> picture = Picture(64, 36);
        m_pCell->OnVideoFrame(I420Picture::Packed(picture.data(), 64, 36));
        const QByteArray frameBefore = globalSurfacePicture(m_pCell->GetSurface());
        QVERIFY(!frameBefore.isEmpty());
        m_pCell->GetOverlay()->SetBkImage(QImage());
        m_pCell->ShowTip(0, "before");
        STRU_CAMERASHOW_STATE_INFO start;
        start.iState = 7;
        start.bFlag = false;
        m_pCell->SetState(start);
        m_pCell->GetOverlay()->HideAllPages();
        m_pCell->ShowTip(0, "before");

        STRU_CAMERASHOW_STATE_INFO info;
        info.iState = state;
        info.bOffline = offline;
        info.iErrorCode = -3019;
        m_pCell->SetState(info);
        QCOMPARE(Stacked()->currentIndex(), video ? 0 : 1);
        if (page != -2) {
            QCOMPARE(VisiblePage(), page);
        } else {
            QCOMPARE(VisiblePage(), -1);
        }
        QCOMPARE(Badge()->text(), badge);
        const QImage background = m_pCell->GetOverlay()->GetBkImage();
        QCOMPARE(!background.isNull(), masked);
        if (masked) {
            // The mask darkens the picture: the white half is no longer white.
            QCOMPARE(background.size(), QSize(64, 36));
            QVERIFY(qGray(background.pixel(5, 18)) < 250);
        }
        // The surface's own frame never carries the mask (snapshots and thumbnails read it).
        QCOMPARE(globalSurfacePicture(m_pCell->GetSurface()), frameBefore);
    }

    void maskedFrameOnlyWhenAsked() {
        const std::vector<unsigned char> picture = Picture(64, 36);
        m_pCell->OnVideoFrame(I420Picture::Packed(picture.data(), 64, 36));
        m_pCell->GetOverlay()->SetBkImage(QImage());
        STRU_CAMERASHOW_STATE_INFO info;
        info.iState = 3;
        info.bFlag = false;
        m_pCell->SetState(info);
        QVERIFY(m_pCell->GetOverlay()->GetBkImage().isNull());
    }

    void failTexts_data() {
        QTest::addColumn<bool>("offline");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("offline") << true << -3019 << "The camera is offline, please reconnect it(-3019)";
        QTest::newRow("limit") << false << -3101
                               << "Connection to this camera exceeded allowable limit\nPlease try again later(-3101)";
        QTest::newRow("limit 48") << false << -48
                                  << "Connection to this camera exceeded allowable limit\nPlease try again later(-48)";
        QTest::newRow("other") << false << -5 << "The camera connection failed\nplease reconnect it(-5)";
        QTest::newRow("media libraries missing")
            << false << int(pbase::PB_ERROR_MEDIA_UNAVAILABLE)
            << "Video cannot be shown on this computer\nbecause the media libraries are missing";
    }
    void failTexts() {
        QFETCH(bool, offline);
        QFETCH(int, code);
        QFETCH(QString, text);
        STRU_CAMERASHOW_STATE_INFO info;
        info.iState = 3;
        info.bOffline = offline;
        info.iErrorCode = code;
        m_pCell->SetState(info);
        QCOMPARE(m_pCell->GetOverlay()->GetPageWidget(1)->findChild<QLabel*>("label_5")->text(), text);
        QCOMPARE(Badge()->text(), offline                                     ? QString("Offline")
                                  : code == pbase::PB_ERROR_MEDIA_UNAVAILABLE ? QString("Media libraries missing")
                                                                              : QString("Unable to connect"));
    }

    void connectingAnimationRestarts() {
        STRU_CAMERASHOW_STATE_INFO info;
        info.iState = 2;
        m_pCell->SetState(info);
        m_pCell->SetConnectProgress(QString(), 40);
        auto* pLabel = m_pCell->GetOverlay()->GetPageWidget(0)->findChild<QLabel*>("label_4");
        QCOMPARE(pLabel->text(), "Establishing a secure channel...40%");
        QVERIFY(m_pCell->GetOverlay()->IsAnimationRunning());
        QTRY_VERIFY(m_pCell->GetOverlay()->GetAnimationFrame() >= 2);
        m_pCell->SetState(info);
        QCOMPARE(m_pCell->GetOverlay()->GetAnimationFrame(), 0);
        QCOMPARE(m_pCell->GetOverlay()->GetPageWidget(0)->findChild<QLabel*>("label_connect_img")->styleSheet(),
                 "border-image: url(:/camera_connect_imgs/Resources/camera_connect_imgs/ob_jizai_00000.png);");
        info.iState = 7;
        m_pCell->SetState(info);
        QVERIFY(!m_pCell->GetOverlay()->IsAnimationRunning());
    }

    void textHidesInASmallCell() {
        STRU_CAMERASHOW_STATE_INFO info;
        info.iState = 5;
        m_pCell->SetState(info);
        QWidget* pPage = m_pCell->GetOverlay()->GetPageWidget(1);
        auto* pLabel = pPage->findChild<QLabel*>("label_5");
        QCOMPARE(pLabel->text(), "The camera is off,please enable it in the Nimbo Home App");
        m_pCell->GetOverlayPage()->resize(1280, 720);
        QTRY_VERIFY(pLabel->isVisible());
        // Too narrow for the text: only the retry button shows.
        m_pCell->GetOverlayPage()->resize(200, 113);
        QTRY_VERIFY(!pLabel->isVisible());
        QVERIFY(pPage->findChild<QPushButton*>("pushButton_retry")->isVisible());
        // Back to a large cell (full screen): the text shows again.
        m_pCell->GetOverlayPage()->resize(1280, 720);
        QTRY_VERIFY(pLabel->isVisible());
    }

    void timeLabel() {
        m_pCell->SetTimeLabel(1, QDateTime(QDate(2026, 12, 13), QTime(8, 5, 9)));
        QCOMPARE(m_pCell->findChild<QLabel*>("label_time")->text(), "08:05:09 live");
        QVERIFY(!m_pCell->findChild<QLabel*>("label_time")->isHidden());
        m_pCell->EnableControls(false);
        QVERIFY(m_pCell->findChild<QLabel*>("label_time")->isHidden());
        QVERIFY(m_pCell->findChild<QLabel*>("label_linetop")->isHidden());
    }

    void badgeStyles() {
        m_pCell->ShowTip(1, "Online");
        QVERIFY(Badge()->styleSheet().contains("rgb(29, 187, 173)"));
        m_pCell->ShowTip(0, "Pause");
        QVERIFY(Badge()->styleSheet().contains("background-color: rgb(255, 255, 255)"));
        m_pCell->ShowTip(5, "x");
        QCOMPARE(Badge()->styleSheet(), QString());
    }

    // The title bar as drawn: the playing badge is an 11-px pill centred in the 40-px bar, right after the
    // name and the time, not a block the bar's height out in the middle.
    void titleBarGrab() {
        STRU_DEVICE_INFO device;
        device.name = "Front door";
        m_pCell->SetDeviceInfo(device);
        m_pCell->SetTimeLabel(1, QDateTime(QDate(2026, 12, 13), QTime(8, 5, 9)));
        m_pCell->ShowTip(1, "Online");
        QWidget* pBar = m_pCell->findChild<QWidget*>("widget_videotop");
        QTRY_VERIFY(Badge()->isVisible());
        const QImage shot = pBar->grab().toImage();
        QRect badge;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                if (shot.pixelColor(x, y) == QColor(29, 187, 173)) {
                    badge |= QRect(x, y, 1, 1);
                }
            }
        }
        QVERIFY(!badge.isEmpty());
        QVERIFY2(badge.height() <= 20, qPrintable(QString::number(badge.height())));
        QVERIFY2(qAbs(badge.top() + badge.bottom() - (shot.height() - 1)) <= 2,
                 qPrintable(QString("%1..%2").arg(badge.top()).arg(badge.bottom())));
        QLabel* pName = m_pCell->findChild<QLabel*>("label_videocameraname");
        QLabel* pTime = m_pCell->findChild<QLabel*>("label_time");
        const int iTitleEnd = 10 + pName->sizeHint().width() + 1 + pTime->sizeHint().width();
        QVERIFY2(badge.left() <= iTitleEnd + 4, qPrintable(QString("%1 > %2").arg(badge.left()).arg(iTitleEnd)));
        QVERIFY(pTime->geometry().left() <= 10 + pName->sizeHint().width() + 1 + 4);
    }

    // Every badge text shows whole in the title bar of a cell of either grid, at the grid's cells when the
    // main window has its smallest size (1024 px, a live area of 738 px), in both languages, beside a long
    // camera name and the live time: the name and the time give way.
    void badgeWholeInEveryGrid_data() {
        QTest::addColumn<QString>("qmFile");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("state");  // -1: a badge of the playing camera, set by the cell logic
        QTest::addColumn<bool>("offline");
        QTest::addColumn<QString>("playingText");
        const QList<std::pair<const char*, QString>> languages{{"English", ""},
                                                                 {"Chinese", ":/QM/Resources/qm/zh-rCH.qm"}};
        for (const auto& language : languages) {
            for (int iColumns : {2, 3}) {
                const int iWidth = 738 / iColumns - 1;
                const QString strRow = QString("%1, %2x%2, ").arg(language.first).arg(iColumns);
                QTest::newRow(qPrintable(strRow + "connecting")) << language.second << iWidth << 0 << false << "";
                QTest::newRow(qPrintable(strRow + "PIN")) << language.second << iWidth << 1 << false << "";
                QTest::newRow(qPrintable(strRow + "unable to connect"))
                    << language.second << iWidth << 3 << false << "";
                QTest::newRow(qPrintable(strRow + "offline")) << language.second << iWidth << 3 << true << "";
                QTest::newRow(qPrintable(strRow + "not supported")) << language.second << iWidth << 4 << false << "";
                QTest::newRow(qPrintable(strRow + "off")) << language.second << iWidth << 5 << false << "";
                QTest::newRow(qPrintable(strRow + "paused")) << language.second << iWidth << 7 << false << "";
                for (const char* szText : {"Online", "Motion Tracking in progress", "Auto-Cruise in progress"}) {
                    QTest::newRow(qPrintable(strRow + szText)) << language.second << iWidth << -1 << false << szText;
                }
            }
        }
    }
    void badgeWholeInEveryGrid() {
        QFETCH(QString, qmFile);
        QFETCH(int, width);
        QFETCH(int, state);
        QFETCH(bool, offline);
        QFETCH(QString, playingText);
        QTranslator translator;
        if (!qmFile.isEmpty()) {
            QVERIFY(translator.load(qmFile));
            QCoreApplication::installTranslator(&translator);
        }
        const QRect geometry = m_pCell->geometry();
        m_pCell->resize(width, geometry.height());
        STRU_DEVICE_INFO device;
        device.name = "Front door of the garden house";
        m_pCell->SetDeviceInfo(device);
        m_pCell->SetTimeLabel(1, QDateTime(QDate(2026, 12, 13), QTime(8, 5, 9)));
        if (state < 0) {
            m_pCell->ShowTip(1, QCoreApplication::translate("CCameraShowLogicGroupItem", qPrintable(playingText)));
        } else {
            STRU_CAMERASHOW_STATE_INFO info;
            info.iState = state;
            info.bOffline = offline;
            info.iErrorCode = -3019;
            m_pCell->SetState(info);
        }
        QWidget* pBar = m_pCell->findChild<QWidget*>("widget_videotop");
        QTRY_VERIFY(Badge()->isVisible());
        // Once the bar is laid out: the badge as wide as its text needs, inside the bar, nothing cut.
        QTRY_COMPARE(Badge()->width(), Badge()->sizeHint().width());
        const QStringList listCut = globalBlankControls(pBar);
        const QRect badge(Badge()->mapTo(pBar, QPoint(0, 0)), Badge()->size());
        const int iBarWidth = pBar->width();
        m_pCell->setGeometry(geometry);
        QCoreApplication::removeTranslator(&translator);
        QVERIFY2(listCut.isEmpty(), qPrintable(listCut.join('\n')));
        QVERIFY2(badge.right() < iBarWidth - 10,
                 qPrintable(QString("%1 ends at %2 of %3").arg(Badge()->text()).arg(badge.right()).arg(iBarWidth)));
    }

    void commonTipIsShared() {
        m_pCell->ShowCommonTip("first");
        CUICameraVideoShowCommonTip* pTip = m_pCell->GetCommonTip();
        QVERIFY(pTip);
        m_pCell->ShowCommonTip("second");
        QCOMPARE(m_pCell->GetCommonTip(), pTip);
        QCOMPARE(pTip->findChild<QLabel*>("label")->text(), "second");
        QCOMPARE(pTip->width(), m_pCell->width());
        QCOMPARE(pTip->pos(), Stacked()->mapToGlobal(QPoint(0, 0)));
        QPointer<CUICameraVideoShowCommonTip> guard(pTip);
        QSignalSpy spy(pTip, &CUICameraVideoShowCommonTip::signal_DestoryMe);
        pTip->StartHideTimer(10);
        QTRY_VERIFY(guard.isNull());
        QVERIFY(!m_pCell->GetCommonTip());
    }

    // Control states given before the mouse ever entered the cell appear on the bar made at the first enter.
    void controlStatesReachTheFirstBar() {
        QVERIFY(!m_pCell->GetBottomPanel());
        m_pCell->SetPlayButtonState(false);
        m_pCell->SetListenButtonState(true);
        m_pCell->EnableControls(true);
        m_pCell->EnableListenButtons(true);
        m_pCell->EnableListenButton(false);  // no bar yet: not kept
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), m_pCell->mapToGlobal(QPointF(5, 5)));
        QCoreApplication::sendEvent(m_pCell, &enter);
        CCameraShowGroupItemBottomPanel* pBar = m_pCell->GetBottomPanel();
        QVERIFY(pBar);
        QVERIFY(pBar->isVisible());
        QCOMPARE(pBar->geometry(),
                 QRect(m_pCell->mapToGlobal(QPoint(0, m_pCell->height() - 40)), QSize(m_pCell->width(), 40)));
        auto button = [pBar](const char* szName) { return pBar->findChild<QPushButton*>(szName); };
        QVERIFY(!button("pushButton_videoPlay")->isHidden());
        QVERIFY(button("pushButton_videoPause")->isHidden());
        QVERIFY(!button("pushButton_stopListen")->isHidden());
        QVERIFY(button("pushButton_mute")->isHidden());
        QVERIFY(button("pushButton_stopListen")->isEnabled());
        QVERIFY(button("pushButton_videoPlay")->isEnabled());
        // An unknown device has no pan and tilt: the switch and its line are hidden, keys do nothing.
        QVERIFY(button("pushButton_PTZDirection")->isHidden());
        m_pCell->OnKeyEvent(0, true);
        QVERIFY(!m_pCell->IsPTZMoving());
        QCOMPARE(pBar->GetDirection(), 0);
        // Later states go straight to the bar.
        m_pCell->SetPlayButtonState(true);
        QVERIFY(!button("pushButton_videoPause")->isHidden());
        m_pCell->SetFullScreenMark(true);
        QVERIFY(!button("pushButton_ShowNormal")->isHidden());
        QVERIFY(button("pushButton_ShowFullScreen")->isHidden());
        m_pCell->SetFullScreenMark(false);
        // The bar shows at once, then fades in.
        pBar->hide();
        pBar->ShowBar();
        QCOMPARE(pBar->windowOpacity(), 0.0);
        QTRY_COMPARE(pBar->windowOpacity(), 1.0);
    }

    // The PIN page: a completed entry is sent for checking and kept for the camera-password request; a
    // transport failure shows its code and lets the digits be sent again; a press on the entry selects
    // the cell without taking the focus from the entry.
    void pinPage() {
        QStringList log;
        CRecordingLogicDeviceList deviceList(&log);
        m_registry.m_mapInterfaces.insert(DEF_QZ_INTERFACE_ID_LOGICDEVICELIST, &deviceList);
        m_pGrid->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_pGrid));
        m_pCell->GetOverlayPage()->resize(640, 400);
        STRU_CAMERASHOW_STATE_INFO info;
        info.iState = 1;
        m_pCell->SetState(info);
        QWidget* pPage = m_pCell->GetOverlay()->GetPageWidget(3);
        QVERIFY(pPage && pPage->isVisible());
        auto* pEntry = pPage->findChild<CUIPinCodeInputWidget*>("widget_pincode");
        QVERIFY(pEntry);
        QCOMPARE(pPage->findChild<QLabel*>("label_pincode_msg")->text(), "Require PIN to access camera,enter your PIN");
        QTRY_VERIFY(pEntry->hasFocus());
        QTest::mousePress(pEntry, Qt::LeftButton);
        QCOMPARE(CCameraShowMgr::GetInstance()->GetSelectedID(), m_state.m_strDeviceID);
        QVERIFY(pEntry->hasFocus());
        QTest::keyClicks(pEntry, "4711");
        QCOMPARE(log, QStringList{"SendCheckPinCode(RAZ-100001-DEMOA,4711)"});
        QCOMPARE(m_pCell->GetOverlay()->GetPinCode(), "4711");
        QVERIFY(!pEntry->isEnabled());

        m_pCell->GetOverlay()->OnPinCodeCheckResult(false, false, -7);
        QCOMPARE(pPage->findChild<QLabel*>("label_pincode_msg")->text(), "Send Http Fail(-7)");
        QVERIFY(!pPage->findChild<QWidget*>("widget_pincode_flag")->isHidden());
        QVERIFY(pEntry->isEnabled());
        QCOMPARE(pEntry->GetPinCode(), "4711");

        // A wrong PIN: the entry is emptied, the typed PIN stays until the page shows again.
        m_pCell->GetOverlay()->OnPinCodeCheckResult(true, false, 0);
        QCOMPARE(pEntry->GetPinCode(), QString());
        QCOMPARE(m_pCell->GetOverlay()->GetPinCode(), "4711");
        m_pCell->SetState(info);
        QCOMPARE(m_pCell->GetOverlay()->GetPinCode(), QString());
        m_registry.m_mapInterfaces.remove(DEF_QZ_INTERFACE_ID_LOGICDEVICELIST);
    }

    // The PIN page's message row and entry lie apart from the padlock of the PIN picture behind them, in the
    // cells of both grids from the smallest main window to a large one, in both languages, with the prompt
    // and with the lockout's two lines; the rows inside the cell and above the place of its control bar,
    // the message drawn whole, the lockout's warning mark beside it, the padlock whole and unstretched. In the cells of
    // the smallest window the wrapped message may leave no room for the padlock, which then yields: the rows show
    // alone; in the smallest 3x3 cell the English lockout's four lines leave no room for the entry either, which takes
    // no digits while locked.
    void pinRowsApartFromThePadlock_data() {
        QTest::addColumn<QString>("qmFile");
        QTest::addColumn<QSize>("page");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("padlockShown");
        QTest::addColumn<bool>("entryShown");
        const QList<std::pair<const char*, QString>> languages{{"English", ""},
                                                                 {"Chinese", ":/QM/Resources/qm/zh-rCH.qm"}};
        // The part of a cell under its title bar.
        const QList<std::pair<const char*, QSize>> cells{{"2x2, smallest window", QSize(366, 246)},
                                                         {"3x3, smallest window", QSize(243, 156)},
                                                         {"2x2, large window", QSize(815, 440)},
                                                         {"3x3, large window", QSize(542, 290)},
                                                         {"single cell, full screen", QSize(1920, 1050)}};
        for (const auto& language : languages) {
            for (const auto& cell : cells) {
                for (bool bLocked : {false, true}) {
                    const bool bSmallest = QString(cell.first) == "3x3, smallest window";
                    QTest::newRow(qPrintable(QString("%1, %2%3")
                                                 .arg(language.first, cell.first, bLocked ? ", locked" : "")))
                        << language.second << cell.second << bLocked
                        << !QString(cell.first).endsWith("smallest window")
                        << !(bLocked && bSmallest && language.second.isEmpty());
                }
            }
        }
    }
    void pinRowsApartFromThePadlock() {
        QFETCH(QString, qmFile);
        QFETCH(QSize, page);
        QFETCH(bool, locked);
        QFETCH(bool, padlockShown);
        QFETCH(bool, entryShown);
        QTranslator translator;
        if (!qmFile.isEmpty()) {
            QVERIFY(translator.load(qmFile));
            QCoreApplication::installTranslator(&translator);
        }
        CLogicLoadCameraFrameImg images;
        m_registry.m_mapInterfaces.insert(DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG, &images);
        if (locked) {
            CPinCodeErrorCountCache::GetInstance()->SetErrorCount(m_state.m_strDeviceID, 5,
                                                                  globalGetCurrentMSecsSinceEpoch());
        }
        STRU_DEVICE_INFO device;
        device.uid = m_state.m_strDeviceID;
        device.name = "Garden";
        device.hasPincode = 1;
        m_pCell->SetDeviceInfo(device);
        m_pCell->GetOverlayPage()->resize(page);
        STRU_CAMERASHOW_STATE_INFO info;
        info.iState = 1;
        m_pCell->SetState(info);
        CVideoShowFailWidgetGroupItem* pOverlay = m_pCell->GetOverlay();
        QWidget* pPage = pOverlay->GetPageWidget(3);
        QVERIFY(pPage && pPage->isVisible());
        QWidget* pMessageRow = pPage->findChild<QWidget*>("widget");
        QWidget* pEntry = pPage->findChild<QWidget*>("widget_pincode");
        // Once the page is laid out over the whole overlay: the entry at most 10 px under the message row.
        QTRY_COMPARE(pPage->geometry(), pOverlay->rect());
        const int iRowBottom = pMessageRow->mapTo(pPage, QPoint(0, pMessageRow->height())).y();
        QTRY_VERIFY(pEntry->isHidden() || (pEntry->y() >= iRowBottom && pEntry->y() <= iRowBottom + 10));
        globalSaveTestWidgetShot(pOverlay, QString("pin-page, %1").arg(QTest::currentDataTag()));
        QLabel* pMessage = pPage->findChild<QLabel*>("label_pincode_msg");
        const QString strMessage = pMessage->text();
        const STRU_DRAWN_TEXT drawn = globalDrawnText(pMessage);
        const QStringList listOver = globalWidgetsOverLightMark(pOverlay, {pMessageRow, pEntry});
        const QRect padlock = globalLightMarkRect(pOverlay);
        QRect rows = QRect(pMessageRow->mapTo(pOverlay, QPoint(0, 0)), pMessageRow->size());
        if (pEntry->isVisible()) {
            rows |= QRect(pEntry->mapTo(pOverlay, QPoint(0, 0)), pEntry->size());
        }
        const QRect overlay = pOverlay->rect();
        // The page ends at the cell's bottom, where the control bar shows over the last 40 px.
        const QRect bar(pOverlay->mapFrom(m_pCell->GetOverlayPage(), QPoint(0, page.height() - 40)),
                        QSize(page.width(), 40));
        const bool bEntryShown = pEntry->isVisible();
        // The lockout's warning mark stands beside the centred message, on its first line.
        const QString strMark =
            locked ? globalMarkBesideText(pPage->findChild<QWidget*>("widget_pincode_flag"), pMessage) : QString();

        CPinCodeErrorCountCache::GetInstance()->RemoveErrorCount(m_state.m_strDeviceID);
        m_registry.m_mapInterfaces.remove(DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG);
        m_pCell->SetDeviceInfo(STRU_DEVICE_INFO());
        QCoreApplication::removeTranslator(&translator);

        QCOMPARE(strMessage.count('\n'), locked ? 1 : 0);
        const QRegularExpression blanks("\\s");
        QCOMPARE(QString(drawn.strText).remove(blanks), QString(strMessage).remove(blanks));
        QCOMPARE(bEntryShown, entryShown);
        QVERIFY2(strMark.isEmpty(), qPrintable(strMark));
        QVERIFY2(!rows.intersects(bar), qPrintable(QString("rows %1,%2 %3x%4, the bar from %5")
                                                       .arg(rows.x())
                                                       .arg(rows.y())
                                                       .arg(rows.width())
                                                       .arg(rows.height())
                                                       .arg(bar.y())));
        QVERIFY2(listOver.isEmpty(), qPrintable(listOver.join('\n')));
        QVERIFY2(overlay.contains(rows), qPrintable(QString("rows %1,%2 %3x%4 in %5x%6")
                                                        .arg(rows.x())
                                                        .arg(rows.y())
                                                        .arg(rows.width())
                                                        .arg(rows.height())
                                                        .arg(overlay.width())
                                                        .arg(overlay.height())));
        // The padlock (92 x 111 in the picture) whole inside the cell, with its own shape; or not at all.
        const QString strPadlock = QString("padlock %1,%2 %3x%4")
                                       .arg(padlock.x())
                                       .arg(padlock.y())
                                       .arg(padlock.width())
                                       .arg(padlock.height());
        if (padlockShown || !padlock.isNull()) {
            QVERIFY2(padlock.top() > 0 && padlock.left() > 0 && padlock.height() >= 30, qPrintable(strPadlock));
            const double dShape = double(padlock.width()) / padlock.height();
            QVERIFY2(std::abs(dShape - 92.0 / 111) < 0.1, qPrintable(strPadlock));
        }
    }

    // In the smallest 3x3 cell the lockout's English lines leave no room for the entry above the bar; when
    // the lock runs out while the page shows, the next refresh brings the prompt and the entry back, above
    // the bar and taking digits.
    void pinEntryBackWhenTheLockRunsOut() {
        CLogicLoadCameraFrameImg images;
        m_registry.m_mapInterfaces.insert(DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG, &images);
        // Paused first, which stops a refresh an earlier lockout left running.
        STRU_CAMERASHOW_STATE_INFO info;
        info.iState = 7;
        m_pCell->SetState(info);
        // Two seconds of the lock left; the minute's refresh runs every 0.6 s.
        CPinCodeErrorCountCache::GetInstance()->SetErrorCount(
            m_state.m_strDeviceID, kPinCodeAttempts, globalGetCurrentMSecsSinceEpoch() - kPinCodeLockMs + 2000);
        globalSetTimerScale(0.01);
        STRU_DEVICE_INFO device;
        device.uid = m_state.m_strDeviceID;
        device.hasPincode = 1;
        m_pCell->SetDeviceInfo(device);
        const QSize page(243, 156);
        m_pCell->GetOverlayPage()->resize(page);
        info.iState = 1;
        m_pCell->SetState(info);
        QWidget* pPage = m_pCell->GetOverlay()->GetPageWidget(3);
        auto* pEntry = pPage->findChild<CUIPinCodeInputWidget*>("widget_pincode");
        auto* pMessage = pPage->findChild<QLabel*>("label_pincode_msg");
        const bool bLockedWithoutEntry = pMessage->text().startsWith("You have entered") && pEntry->isHidden();
        QTRY_VERIFY_WITH_TIMEOUT(pEntry->isVisible(), 20000);
        const QString strMessage = pMessage->text();
        const QRect entry(pEntry->mapTo(m_pCell->GetOverlayPage(), QPoint(0, 0)), pEntry->size());
        const bool bEnabled = pEntry->isEnabled();

        globalSetTimerScale(0);
        CPinCodeErrorCountCache::GetInstance()->RemoveErrorCount(m_state.m_strDeviceID);
        m_registry.m_mapInterfaces.remove(DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG);
        m_pCell->SetDeviceInfo(STRU_DEVICE_INFO());

        QVERIFY(bLockedWithoutEntry);
        QCOMPARE(strMessage, "Require PIN to access camera,enter your PIN");
        QVERIFY(bEnabled);
        QVERIFY2(entry.bottom() < page.height() - 40, qPrintable(QString("entry ends at %1").arg(entry.bottom())));
    }

    void childInterface() {
        QCOMPARE(m_pCell->QueryChildInterface(DEF_VIDEOSHOW_CHILD_FAILWIDGET_GROUPITEM),
                 static_cast<IQZInterface*>(static_cast<IVideoShowFailWidgetGroupItem*>(m_pCell->GetOverlay())));
        QVERIFY(!m_pCell->QueryChildInterface(0));
        QVERIFY(!m_pCell->QueryChildInterface(2));
    }

    void releaseDeletesTheCell() {
        auto* pCell = new CCameraShowGroupItem(m_pGrid);
        pCell->show();
        QPointer<CCameraShowGroupItem> guard(pCell);
        pCell->Release();
        QVERIFY(pCell->isHidden());
        QTRY_VERIFY(guard.isNull());
    }

    // The manager deletes the camera's state record right after it releases the cell, and a frame picture
    // asked for earlier (a sign-out while the pictures load) can still reach the cell before it is gone: the
    // cell reads nothing of the record from the release on. Here the record's memory serves another camera
    // afterwards, as freed memory does; read after the release, it crashed the client or took that camera's
    // picture.
    void releasedCellLeavesTheStateRecordAlone() {
        auto* pCell = new CCameraShowGroupItem(m_pGrid);
        STRU_PBASE_CAMERA_STATE record;
        record.m_strDeviceID = QStringLiteral("RAZ-100001-DEMOA");
        STRU_CAMERASHOW_ITEM item;
        item.m_pUIGroupItem = pCell;
        item.m_pPBaseCameraStateCur = &record;
        pCell->SetCameraShowItem(item);
        pCell->show();
        QPointer<CCameraShowGroupItem> guard(pCell);
        CVideoShowFailWidgetGroupItem* pOverlay = pCell->GetOverlay();
        QImage picture(64, 36, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(QMetaObject::invokeMethod(pOverlay, "slot_updateCameraShowFailBkImg", Qt::QueuedConnection,
                                          Q_ARG(QString, QStringLiteral("RAZ-100002-DEMOB")), Q_ARG(QImage, picture)));
        pCell->Release();
        record.m_strDeviceID = QStringLiteral("RAZ-100002-DEMOB");
        // The picture's answer, not yet the cell's deletion.
        QCoreApplication::sendPostedEvents(pOverlay, QEvent::MetaCall);
        QVERIFY(pOverlay->GetBkImage().isNull());
        QTRY_VERIFY(guard.isNull());
    }
};

QTEST_MAIN(TestCameraShowGroupItem)
#include "tst_camerashowgroupitem.moc"
