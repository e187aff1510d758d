// The main frame: the tabs and the sliding side panel, the download mark kept in the settings file, the
// account popup opened from the photo with the sign-out it may lead to, the store link, and the registry
// ids it answers.

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include "FakeInterfaceMgr.h"
#include "GlobalSetting.h"
#include "QZRecordingDoubles.h"
#include "RecordingShell.h"
#include "UICloudStorageDownload.h"
#include "UIMainFrameAlertMsgList.h"
#include "UIQZMainFrame.h"
#include "UIUserInfoShow.h"
#include "interface/IUICloudStorageList.h"
#include "interface/IUIQZCameraVideoShowMain.h"
#include "interface/IUIQZCloudStorageWatch.h"
#include "interface/IUIQZVideoShowAlertMsg.h"
#include "interface/IUIQZVideoShowMain.h"
#include "session/QZUserInfoMgr.h"

namespace {

// Finds a button by its object name. The name has to exist in the frame, as the callers use the
// pointer without checking it for null.
QPushButton* button(CUIQZMainFrame& frame, const char* szName) {
    return frame.findChild<QPushButton*>(szName);
}

// The sliding side panel: its current index is the open page, and its width tells whether it is
// open (195) or closed (0).
QStackedWidget* panel(CUIQZMainFrame& frame) {
    return frame.findChild<QStackedWidget*>("stackedWidget_set");
}

// The mark is recognised by the picture named in the button's style sheet, so renaming that
// picture means changing this check too.
bool hasMark(CUIQZMainFrame& frame) {
    return button(frame, "pushButton_cloudstoragedownload")->styleSheet().contains("cloudstoragedownload_new.png");
}

// Goes to the settings and not to the frame, so that a test can compare what is stored with what
// is shown.
QString storedMark() {
    QString value;
    globalReadSetting(DEF_SETTING_CLOUDSTORAGE_VIDEO_SAVE_FLAG, value);
    return value;
}

// Answers the account popup that the next modal run opens: Log out or the close button.
// Answers the account popup; with bEndFirst the sign-in ends first (an expired session) while it is up.
void answerAccountPopup(bool bLogout, bool* pSeen, bool bEndFirst = false) {
    // Has to be called before the click that opens the popup: that click returns only when the
    // popup has closed, so the answer must already be queued and run inside the popup's own event
    // loop. pSeen is written from there and has to outlive it.
    QTimer::singleShot(0, [bLogout, pSeen, bEndFirst] {
        auto* pPopup = qobject_cast<CUIUserInfoShow*>(QApplication::activeModalWidget());
        *pSeen = pPopup != nullptr;
        if (bEndFirst) {
            // Setting a signed-in type first makes the step to "none" a real change, whatever the
            // account type was before.
            CQZUserInfoMgr::GetInstance()->SetAccountType(enum_account_type_quzen);
            CQZUserInfoMgr::GetInstance()->SetAccountType(enum_account_type_none);
        }
        // Without a popup nothing is clicked, and *pSeen stays false for the caller to check.
        if (pPopup) {
            QTest::mouseClick(pPopup->findChild<QPushButton*>(bLogout ? "pushButton_logout" : "pushButton_close"),
                              Qt::LeftButton);
        }
    });
}

}  // namespace

// Each test builds its own frame and drives it as a user would, by clicks on buttons found by
// name. The recording doubles write their calls into the shared m_log, so a test that compares it
// clears it around its own steps. The user info manager, the camera show manager pointer and the
// installed translators outlive a single test; whoever changes them has to put them back.
class TestMainFrame : public QObject {
    Q_OBJECT

    QStringList m_log;

private slots:
    void downloadMark_data() {
        QTest::addColumn<QString>("stored");  // "-" no value
        QTest::addColumn<bool>("marked");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("other") << "yes" << false;
        QTest::newRow("none") << "-" << false;
    }
    void downloadMark() {
        QFETCH(QString, stored);
        QFETCH(bool, marked);
        CUIQZMainFrame frame;
        // Written after the frame was built, so it is ResetToDeviceList that has to read the
        // setting again. The second comparison builds a new frame and covers the reading in the
        // constructor. For "-" a null string is written.
        globalWriteSetting(DEF_SETTING_CLOUDSTORAGE_VIDEO_SAVE_FLAG, stored == "-" ? QString() : stored);
        frame.ResetToDeviceList();
        QCOMPARE(hasMark(frame), marked);
        QCOMPARE(CUIQZMainFrame()
                     .findChild<QPushButton*>("pushButton_cloudstoragedownload")
                     ->styleSheet()
                     .contains("_new.png"),
                 marked);
    }

    void setAndOpenDownloads() {
        CUIQZMainFrame frame;
        frame.SetDownloadBadge(true);
        QCOMPARE(storedMark(), QString("1"));
        QVERIFY(hasMark(frame));
        // Opening the downloads clears the mark and stores "0"; the list runs modally, and a failure
        // while it is open sets no mark.
        bool bSeen = false;
        QTimer poll;
        // The click further down blocks until the downloads dialog is closed, so everything about
        // the open dialog has to happen in this timer, which fires in the dialog's event loop. It
        // asks again every 20 ms because the dialog may not be up at the first tick.
        connect(&poll, &QTimer::timeout, &frame, [&] {
            auto* pDialog = qobject_cast<CUICloudStorageDownload*>(QApplication::activeModalWidget());
            if (pDialog) {
                // Stopped before the dialog is touched, so that no further tick works on it while
                // it closes.
                poll.stop();
                bSeen = frame.IsDownloadDialogOpen() && pDialog->parentWidget() == &frame;
                // This must change neither the stored value nor the button while the list is open;
                // the checks after the click expect "0" and no mark.
                frame.SetDownloadBadge(true);
                pDialog->m_pBtnClose->click();
            }
        });
        poll.start(20);
        QTest::mouseClick(button(frame, "pushButton_cloudstoragedownload"), Qt::LeftButton);
        poll.stop();
        QVERIFY(bSeen);
        // The dialog has to be destroyed, not just hidden, or every opening would leave one more
        // child in the frame.
        QVERIFY(frame.findChildren<CUICloudStorageDownload*>().isEmpty());
        QCOMPARE(storedMark(), QString("0"));
        QVERIFY(!hasMark(frame));
        QVERIFY(!frame.IsDownloadDialogOpen());
    }

    void tabsSwitchPagesAndSlidePanel() {
        CUIQZMainFrame frame;
        frame.resize(905, 587);
        frame.show();
        CRecordingAlertList alerts(&m_log);
        QTest::mouseClick(button(frame, "pushButton_alertMsgList"), Qt::LeftButton);
        QCOMPARE(panel(frame)->currentIndex(), DEF_MAINFRAME_PAGE_ALERTMSGLIST);
        QVERIFY(!button(frame, "pushButton_devicelist")->isChecked());
        QTest::mouseClick(button(frame, "pushButton_deviceset"), Qt::LeftButton);
        QCOMPARE(panel(frame)->currentIndex(), DEF_MAINFRAME_PAGE_DEVICEINFO);
        QVERIFY(!button(frame, "pushButton_alertMsgList")->isChecked());

        // An unchecked tab closes the panel; checking one slides it open to 195 px.
        frame.slot_btnClickedDeviceSet(false);
        // The panel slides, so its width is polled until it arrives; the page index changes at
        // once and is compared directly.
        QTRY_COMPARE(panel(frame)->width(), 0);
        QTest::mouseClick(button(frame, "pushButton_devicelist"), Qt::LeftButton);
        QCOMPARE(panel(frame)->currentIndex(), DEF_MAINFRAME_PAGE_DEVICELIST);
        QTRY_COMPARE(panel(frame)->width(), DEF_MAINFRAME_SIDEPANEL_WIDTH);

        // Every entry into the main frame starts on the open device list.
        QTest::mouseClick(button(frame, "pushButton_alertMsgList"), Qt::LeftButton);
        // Leaves the frame on the alert page with the panel closing, so that the reset has to
        // correct the page, the tabs and the width together.
        frame.slot_btnClickedAlertMsgList(false);
        frame.ResetToDeviceList();
        // Equal minimum and maximum fix the width at 195 immediately. The values are compared
        // without polling, so the reset may not slide the panel open.
        QCOMPARE(panel(frame)->minimumWidth(), DEF_MAINFRAME_SIDEPANEL_WIDTH);
        QCOMPARE(panel(frame)->maximumWidth(), DEF_MAINFRAME_SIDEPANEL_WIDTH);
        QCOMPARE(panel(frame)->currentIndex(), DEF_MAINFRAME_PAGE_DEVICELIST);
        QVERIFY(button(frame, "pushButton_devicelist")->isChecked());
        QVERIFY(!button(frame, "pushButton_alertMsgList")->isChecked());
        QVERIFY(button(frame, "pushButton_cloudstoragelist")->isHidden());
    }

    // The Alerts tab opens the alert page, which synchronises today; another tab empties its list.
    void alertsTabOpensTheAlertPage() {
        CFakeInterfaceMgr registry;
        CRecordingLogicAlertMsg logic(&m_log);
        // Registered before the frame exists, so the alert page can find the recording logic by
        // its id.
        registry.Register(DEF_QZ_INTERFACE_ID_LOGICALERTMSG, &logic);
        STRU_DEVICE_INFO device;
        device.uid = device.did = "CAM1";
        // Devices are added as pending and then committed, all before the frame is built and
        // initialised.
        CQZUserInfoMgr::GetInstance()->AddPendingDevices({{device.uid, device}});
        CQZUserInfoMgr::GetInstance()->CommitPendingDevices();
        CUIQZMainFrame frame;
        frame.Init();
        frame.resize(905, 587);
        frame.show();
        // Drops what building and showing the frame logged, so that the comparison below sees only
        // the calls caused by the click.
        m_log.clear();
        QTest::mouseClick(button(frame, "pushButton_alertMsgList"), Qt::LeftButton);
        QCOMPARE(m_log, QStringList{QString("StartRefresh(1,0,%1)").arg(QDate::currentDate().toString(Qt::ISODate))});
        auto* pPage = dynamic_cast<CUIMainFrameAlertMsgList*>(frame.GetInterface(DEF_QZ_INTERFACE_ID_UIALERTMSGLIST));
        QVERIFY(pPage && pPage->isVisible());
        QVERIFY(pPage->IsLoading());
        // The manager is a singleton; without this the test device would still be there for later
        // tests.
        CQZUserInfoMgr::GetInstance()->ClearDeviceMaps();
    }

    void registryIds() {
        CUIQZMainFrame frame;
        // The cast picks the frame's IUIMainFrame part, as an object with several base classes can
        // have a different address for each.
        QCOMPARE(frame.GetInterface(DEF_QZ_INTERFACE_ID_UIMAINFRAME), static_cast<IUIMainFrame*>(&frame));
        // A pointer that is merely not null would not prove enough: the dynamic_cast succeeds only
        // if the object answering the id really implements that interface.
        QVERIFY(dynamic_cast<IUIDeviceList*>(frame.GetInterface(DEF_QZ_INTERFACE_ID_UIDEVICELIST)));
        // The video area answers for itself (14) and its live-view area (15).
        QVERIFY(dynamic_cast<IUIQZVideoShowMain*>(frame.GetInterface(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN)));
        QVERIFY(dynamic_cast<IUIQZCameraVideoShowMain*>(frame.GetInterface(DEF_QZ_INTERFACE_ID_UICAMERAVIDEOSHOWMAIN)));
        QVERIFY(frame.GetInterface(DEF_QZ_INTERFACE_ID_UIBINDDEVICE));
        QVERIFY(dynamic_cast<IUIAlertMsgList*>(frame.GetInterface(DEF_QZ_INTERFACE_ID_UIALERTMSGLIST)));
        // The clip viewer on the video area's page 2, the cloud watch page on page 3.
        QVERIFY(dynamic_cast<IUIQZVideoShowAlertMsg*>(frame.GetInterface(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWALERTMSG)));
        QVERIFY(dynamic_cast<IUIQZCloudStorageWatch*>(frame.GetInterface(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEWATCH)));
        // The cloud device page of the side panel.
        QVERIFY(dynamic_cast<IUICloudStorageList*>(frame.GetInterface(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGELIST)));
        // Ids the main frame does not answer.
        for (int id : {22, 1, 13}) {
            QCOMPARE(frame.GetInterface(id), nullptr);
        }
    }

    void photoIsShown() {
        CUIQZMainFrame frame;
        QPixmap photo(52, 52);
        photo.fill(Qt::red);
        frame.SetUserPhoto(photo);
        QCOMPARE(frame.findChild<QLabel*>("label_photo")->pixmap().toImage().pixelColor(26, 26), QColor(Qt::red));
    }

    // Logout() is expected once in a single case: log out chosen, leaving the live view confirmed,
    // and the sign-in still valid. Each of the other rows takes away one of these conditions.
    void accountPopup_data() {
        QTest::addColumn<bool>("logout");
        QTest::addColumn<bool>("confirmLeave");
        QTest::addColumn<int>("logouts");
        QTest::addColumn<bool>("endedMeanwhile");  // the sign-in ends while the popup is up
        QTest::newRow("close") << false << true << 0 << false;
        QTest::newRow("log out") << true << true << 1 << false;
        QTest::newRow("log out, recording kept") << true << false << 0 << false;
        QTest::newRow("log out after the sign-in ended") << true << true << 0 << true;
    }
    void accountPopup() {
        QFETCH(bool, logout);
        QFETCH(bool, confirmLeave);
        QFETCH(int, logouts);
        QFETCH(bool, endedMeanwhile);
        CFakeInterfaceMgr registry;
        CRecordingUIMain main;
        CUIQZMainFrame frame;
        main.m_pWidget = &frame;
        registry.Register(DEF_QZ_INTERFACE_ID_UIMAIN, &main);
        CRecordingCameraShowMgr cameraShow(&m_log);
        cameraShow.m_bConfirmLeave = confirmLeave;
        // A global pointer to a local object. It is set back to null right after the click, before
        // the first check that could return and leave it dangling.
        globalSetCameraShowMgr(&cameraShow);
        frame.show();
        QLabel* pPhoto = frame.findChild<QLabel*>("label_photo");

        // A right press does nothing.
        QTest::mousePress(pPhoto, Qt::RightButton);
        QCOMPARE(main.Calls().count("Logout()"), 0);

        bool seen = false;
        // Queued before the press, since the press does not return while the popup is open.
        answerAccountPopup(logout, &seen, endedMeanwhile);
        QTest::mousePress(pPhoto, Qt::LeftButton);
        globalSetCameraShowMgr(nullptr);
        QVERIFY(seen);
        QCOMPARE(main.Calls().count("Logout()"), logouts);
        // With "recording kept" the question is asked and answered with no, so it is logged
        // although no logout follows. Once the sign-in has ended it must not be asked at all.
        QCOMPARE(m_log.contains("ConfirmLeaveLiveView()"), logout && !endedMeanwhile);
        // m_log belongs to the class and would carry this row's question into the next one.
        m_log.clear();
    }

    void bottomRightGripBelongsToTheWindow() {
        CUIQZMainFrame frame;
        frame.resize(905, 587);
        frame.show();
        // The frame is 905 x 587, so this point lies 5 pixels from the right and bottom edges and
        // is passed on to the window; the next lies 10 pixels away and stays with the frame.
        // NcHitTest expects global coordinates, hence mapToGlobal.
        QCOMPARE(frame.NcHitTest(frame.mapToGlobal(QPoint(900, 582))), int(enum_hit_test_transparent));
        QCOMPARE(frame.NcHitTest(frame.mapToGlobal(QPoint(895, 577))), int(enum_hit_test_default));
    }

    void languageChangeRetranslatesTooltips() {
        CUIQZMainFrame frame;
        QTranslator translator;
        QVERIFY(translator.load(":/QM/Resources/qm/zh-rCH.qm"));
        QCoreApplication::installTranslator(&translator);
        // The change reaches the widgets through events, so the tooltip is polled. Removing the
        // translator has to bring back the English text, which shows that the frame translates
        // again on each change and not just once.
        QTRY_COMPARE(button(frame, "pushButton_devicelist")->toolTip(), QString("摄像机"));
        QCoreApplication::removeTranslator(&translator);
        QTRY_COMPARE(button(frame, "pushButton_devicelist")->toolTip(), QString("Cameras"));
    }

    void storeOpensConfiguredShop() {
        // Has to exist before the click, as it records the address the shop button opens.
        // Comparing the whole list also proves that it was opened only once.
        CRecordingShell shell;
        CUIQZMainFrame frame;
        QTest::mouseClick(button(frame, "pushButton_shop"), Qt::LeftButton);
        QCOMPARE(shell.m_listUrls, QList<QUrl>{QUrl("https://127.0.0.1:18443/shop")});
    }
};

QTEST_MAIN(TestMainFrame)
#include "tst_mainframe.moc"
