// Cloud playback end to end: the real main window under X, signed in by typing the demo account against
// the simulated service, the real camera engine against the simulated cameras, the real clip player on
// the service's recordings (sound to SDL's dummy driver). The single view's cloud button opens the cloud
// watch page: "Connecting", then changing pictures, "In use" and a running time; 4X asks for the part's
// address and plays the fast playlist with the sound buttons off, 1X turns them on again; a snapshot is
// written at the video's size and "Don't remind me again" sticks; today's last recording runs out into
// "No more videos from today", where Play plays it again; the date popup offers the recorded days and
// yesterday plays its latest recording, and at 8X again when chosen again at its end; back to live shows
// the camera live. A PIN camera counts wrong PINs and plays with the right one, every request for its
// recordings carrying its token, and shows the renew prompt once a day; old firmware stops at its notice
// without asking for days; an expired plan
// shows its notice for an own and a shared camera, and its subscribe link opens the purchase for that
// camera. Another camera's page after one played, and a second account's after the first signed out,
// show no picture of what played. Closing the window while a clip plays ends cleanly, and no log holds a
// secret.
//
// LUMADESK_SHOTS_DIR=folder saves screenshots of the main window there.

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QUrlQuery>

#include "CameraShowMgr.h"
#include "CameraShowOne.h"
#include "CloudStorageBuyProductItems.h"
#include "CloudStorageWatchFailWidget.h"
#include "DlgCloudStorageWatchLeadBuy.h"
#include "E2EClient.h"
#include "GlobalApplication.h"
#include "GlobalSetting.h"
#include "ListWidgetShowDeviceList.h"
#include "LogSecrets.h"
#include "LoginPageChild.h"
#include "MenuSelect.h"
#include "PBAuth.h"
#include "PBaseCameraStateMgr.h"
#include "QZClient.h"
#include "QZCommonShowDlg.h"
#include "RecordingFileChooser.h"
#include "RecordingShell.h"
#include "RegionLanguageMgr.h"
#include "SimCameraProcess.h"
#include "SimService.h"
#include "SurfaceFrameImage.h"
#include "UICalendarSelectValidDate.h"
#include "UICameraShowWidget.h"
#include "UICloudStorageBuy.h"
#include "UICloudStorageBuyProducts.h"
#include "UICloudStorageWatchMain.h"
#include "UIPinCodeInputWidget.h"
#include "UISetDeviceList.h"
#include "interface/ILogicCameraShowCloudStorage.h"
#include "interface/IUIQZVideoShowMain.h"
#include "log/QZLog.h"
#include "media/FFMediaInput.h"
#include "session/QZUserInfoMgr.h"

namespace {

const char* const kFront = "RAZ-100001-DEMOA";   // own, model 12, active plan
const char* const kGarden = "RAZ-100002-DEMOB";  // own, PIN, plan ends in 5 days
const char* const kGarage = "RAZ-100003-DEMOC";  // shared, plan long gone
const char* const kPorch = "RAZ-100004-DEMOD";   // own, model 2: the simulated firmware is too old
const char* const kAttic = "RAZ-100009-DEMOX";   // own, plan long gone
const char* const kGardenPin = "2468";
// A second account with one camera of its own, which has no plan.
const char* const kSecondEmail = "second@lumadesk.test";
const char* const kSecondPassword = "Second-2026";
const qint64 kSecondUserId = 1000002;
const char* const kShed = "RAZ-100077-SHEDX";

void SaveShot(QWidget* pWidget, const QString& strName) {
    const QString dir = qEnvironmentVariable("LUMADESK_SHOTS_DIR");
    if (!dir.isEmpty() && pWidget) {
        QDir().mkpath(dir);
        // The whole screen area of the window: the video surface draws in its own native child window.
        pWidget->repaint();
        QScreen* pScreen = pWidget->screen();
        const QRect rect = pWidget->frameGeometry();
        pScreen->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height())
            .save(QDir(dir).filePath(strName + ".png"));
    }
}

QString PlainText(const QString& strRich) {
    QTextDocument doc;
    doc.setHtml(strRich);
    return doc.toPlainText();
}

QJsonObject Recording(int iDay, const QTime& start, int iSeconds) {
    return QJsonObject{
        {"day", iDay}, {"start", start.toString("hh:mm:ss")}, {"end", start.addSecs(iSeconds).toString("hh:mm:ss")}};
}

QJsonObject Plan(int iStartDay, int iEndDay) {
    return QJsonObject{{"start_day", iStartDay}, {"end_day", iEndDay}, {"subType", 30}, {"order_type", 1}};
}

}  // namespace

class TestCloudWatchE2E : public QObject {
    Q_OBJECT

    CSimService m_sim;
    SimCameraProcess m_cameras;
    QTemporaryDir m_dir;
    QTemporaryDir m_snapshots;
    QZClient* m_pClient = nullptr;
    QPointer<CCameraShowOne> m_pView;
    QTime m_todayStart;
    // Every badge and loading text the watch page showed since the last clear.
    QStringList m_listSeen;
    QTimer m_tracker;

    template <typename T>
    T* Child(const char* szName) {
        return globalRequireLoginChild<T>(m_pClient, szName);
    }
    CUISetDeviceList* Page() { return Child<CUISetDeviceList>("page_set_devicelist"); }
    QListWidget* List() { return Page()->GetListWidget(); }
    IUIQZVideoShowMain* VideoArea() {
        return globalGetInterface<IUIQZVideoShowMain>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN);
    }
    ILogicCameraShowCloudStorage* Logic() {
        return globalGetInterface<ILogicCameraShowCloudStorage>(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGE);
    }
    CUICloudStorageWatchMain* Watch() { return m_pClient->findChild<CUICloudStorageWatchMain*>(); }
    template <typename T>
    T* WatchChild(const char* szName) {
        T* pChild = Watch()->findChild<T*>(QLatin1String(szName));
        if (!pChild) {
            qFatal("no watch child %s", szName);
        }
        return pChild;
    }
    QString Badge() { return WatchChild<QLabel>("label_camerastate")->text(); }
    bool VideoShown() {
        return WatchChild<QStackedWidget>("stackedWidget_video")->currentWidget()->objectName() == "widget_video";
    }
    QString FailPage() { return Watch()->FailWidget()->CurrentPageName(); }
    QString LinkText() { return PlainText(Watch()->FailWidget()->LinkTextLabel()->text()); }
    QString FailText() { return PlainText(Watch()->FailWidget()->FailTextLabel()->text()); }
    QString PinMessage() { return Watch()->FailWidget()->findChild<QLabel*>("label_pincode_msg")->text(); }
    CUIPinCodeInputWidget* PinEntry() {
        return Watch()->FailWidget()->findChild<CUIPinCodeInputWidget*>("widget_pincode");
    }
    bool Playing() {
        return Logic()->GetState() == enum_cloudstoragewatch_state_playing && VideoShown() &&
               Watch()->VideoWidget()->HasFrame();
    }

    void StartClient() { QVERIFY(globalStartE2EClient(m_pClient, QSize(1280, 860))); }
    void SignIn() {
        QVERIFY(globalSignInE2E(m_pClient));
        QVERIFY(globalWaitCameraReady(m_pClient, kFront));
    }
    // Clicks the camera's row and waits for its single view.
    void OpenLive(const QString& strUid) {
        QListWidgetItem* pItem = nullptr;
        for (int i = 0; i < List()->count(); ++i) {
            if (Page()->RowOf(List()->item(i))->GetKey() == strUid) {
                pItem = List()->item(i);
            }
        }
        QVERIFY(pItem);
        List()->scrollToItem(pItem);
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, List()->visualItemRect(pItem).center());
        QTRY_VERIFY(FindView(strUid));
    }
    bool FindView(const QString& strUid) {
        STRU_DEVICE_INFO device;
        if (!CQZUserInfoMgr::GetInstance()->GetCameraDeviceInfoByDeviceID(strUid, &device)) {
            return false;
        }
        for (CCameraShowOne* pView : m_pClient->findChildren<CCameraShowOne*>()) {
            QLabel* pName = pView->findChild<QLabel*>("label_videocameraname");
            if (!pView->isHidden() && pName && pName->text() == device.name) {
                m_pView = pView;
                return true;
            }
        }
        return false;
    }
    // The single view's cloud button: the way into cloud playback from the live view.
    void PressCloudButton() {
        QPushButton* pCloud = m_pView->findChild<QPushButton*>("pushButton_CloudStorage");
        QVERIFY(pCloud);
        QTRY_VERIFY(pCloud->isVisible() && pCloud->isEnabled());
        m_listSeen.clear();
        QTest::mouseClick(pCloud, Qt::LeftButton);
        QTRY_COMPARE(VideoArea()->GetCurrentPage(), DEF_VIDEOSHOW_PAGE_CLOUDSTORAGE);
    }
    // Cloud playback of a camera as the cloud list's tiles start it.
    void StartWatch(const QString& strUid) {
        STRU_DEVICE_INFO device;
        QVERIFY(CQZUserInfoMgr::GetInstance()->GetCameraDeviceInfoByDeviceID(strUid, &device));
        m_listSeen.clear();
        Logic()->StartWatch(device, false);
        VideoArea()->SetPage(DEF_VIDEOSHOW_PAGE_CLOUDSTORAGE);
    }
    void Track() {
        if (!m_pClient || !Watch()) {
            return;
        }
        for (const QString& text : {Badge(), Watch()->FailWidget()->findChild<QLabel*>("label_4")->text()}) {
            if (!text.isEmpty() && (m_listSeen.isEmpty() || m_listSeen.last() != text)) {
                m_listSeen << text;
            }
        }
    }
    QJsonArray CloudRequests(const QString& strUid) {
        QJsonArray list;
        for (const QJsonValue& value : m_sim.Requests()) {
            const QString path = value["path"].toString();
            if (path.startsWith("/us/v5/cloud/") &&
                QUrlQuery(value["query"].toString()).queryItemValue("uid") == strUid) {
                list.append(value);
            }
        }
        return list;
    }

    // The "No more videos" page's "Re-select the date" opens the date popup as the date button does; the day
    // is pressed and OK confirms it. The days offered with recordings go into pOffered when given.
    void ChooseDayAtTheEnd(QDate day, QList<QDate>* pOffered) {
        ChooseDay(WatchChild<QPushButton>("pushButton_ReselectDate"), day, pOffered);
    }
    // The date popup that pOpener opens: the day is pressed and OK confirms it.
    void ChooseDay(QPushButton* pOpener, QDate day, QList<QDate>* pOffered) {
        bool bSeen = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* pPopup = qobject_cast<CUICalendarSelectValidDateCloudStorage*>(QApplication::activeModalWidget());
            if (!pPopup) {
                return;
            }
            poll.stop();
            bSeen = true;
            CUICalendarSelectValidDate* pCalendar = pPopup->findChild<CUICalendarSelectValidDate*>();
            if (pCalendar->GetShownMonth().month() != day.month()) {
                pCalendar->slot_btnClickPreMonth();
            }
            CUIButtonSelectValidDate* pDay = nullptr;
            for (int i = 0; i < 42; ++i) {
                CUIButtonSelectValidDate* pCell = pCalendar->DayCell(i);
                if (pOffered && pCell->IsInMonth() && pCell->HasRecord()) {
                    *pOffered << pCell->GetDate();
                }
                if (pCell->GetDate() == day && pCell->IsInMonth()) {
                    pDay = pCell;
                }
            }
            if (pDay) {
                QTest::mouseClick(pDay, Qt::LeftButton);
            }
            pPopup->findChild<QPushButton*>("pushButton_Ok")->click();
        });
        poll.start(20);
        pOpener->click();
        poll.stop();
        QVERIFY(bSeen);
    }

    // Plays the camera's latest cloud recording and pauses it: the pause page's background is then the
    // recording's picture (masked), which no later camera or account may show.
    QImage PausedCloudPicture(const QString& strUid) {
        StartWatch(strUid);
        if (!QTest::qWaitFor([this] { return Playing(); }, 30000)) {
            return QImage();
        }
        Logic()->SetPlay(false, true);
        if (!QTest::qWaitFor([this] { return FailPage() == "page_Pause"; }, 10000)) {
            return QImage();
        }
        return Watch()->FailWidget()->BackgroundImage();
    }
    // Nothing of that picture on the page now: the surface holds no picture, and the notice's background
    // differs from it in its pixels.
    void ShowsNothingOf(const QImage& played) {
        QVERIFY(!Watch()->VideoWidget()->HasFrame());
        QVERIFY(globalCopySurfaceFrame(Watch()->VideoWidget()).isNull());
        const QImage background = Watch()->FailWidget()->BackgroundImage();
        QVERIFY(background.isNull() || background.convertToFormat(played.format()) != played);
    }

private slots:
    void initTestCase() {
        // The service's demo fixture with a four-digit PIN on the garden camera, the porch camera listed
        // with its right password, and cloud plans and recordings of our own.
        QFile base(CSimService::DefaultFixture());
        QVERIFY(base.open(QIODevice::ReadOnly));
        QJsonObject root = QJsonDocument::fromJson(base.readAll()).object();
        QJsonArray devices = root.value("devices").toArray();
        for (int i = 0; i < devices.size(); ++i) {
            QJsonObject device = devices[i].toObject();
            if (device.value("uid").toString() == kGarden) {
                device.insert("pincode", kGardenPin);
            } else if (device.value("uid").toString() == kPorch) {
                device.remove("list_password");
            }
            devices[i] = device;
        }
        for (const QJsonValue& value : root.value("devices").toArray()) {
            if (value["uid"].toString() == kPorch) {
                QJsonObject shed = value.toObject();
                shed["uid"] = kShed;
                shed["name"] = "Shed";
                shed["userid"] = kSecondUserId;
                shed.remove("pincode");
                devices.append(shed);
            }
        }
        root.insert("devices", devices);
        QJsonArray accounts = root.value("accounts").toArray();
        accounts.append(globalSecondSimAccount(accounts, kSecondUserId, kSecondEmail, kSecondPassword));
        root.insert("accounts", accounts);
        // Today's last recording: 30 s, ten minutes ago (the test needs a day older than ten minutes).
        const QTime now = QTime::currentTime();
        if (now < QTime(0, 12) || now > QTime(23, 58)) {
            QSKIP("too close to midnight for a recording of today");
        }
        m_todayStart = now.addSecs(-600);
        QJsonObject cloud{
            {kFront,
             QJsonObject{{"plan", Plan(-40, 300)},
                         {"recordings",
                          QJsonArray{Recording(-1, QTime(10, 0), 40), Recording(-1, QTime(10, 2), 30),
                                     Recording(0, m_todayStart.addSecs(-300), 20), Recording(0, m_todayStart, 30)}}}},
            {kGarden,
             QJsonObject{{"plan", Plan(-40, 5)},
                         {"recordings", QJsonArray{Recording(-1, QTime(11, 0), 30), Recording(0, m_todayStart, 30)}}}},
            {kPorch, QJsonObject{{"plan", Plan(-40, 300)}, {"recordings", QJsonArray{Recording(-1, QTime(9, 0), 30)}}}},
            {kAttic, QJsonObject{{"plan", Plan(-400, -100)}, {"recordings", QJsonArray()}}},
            {kGarage, QJsonObject{{"plan", Plan(-400, -100)}, {"recordings", QJsonArray()}}},
        };
        root.insert("cloud", cloud);
        const QString strFixture = m_dir.filePath("fixture.json");
        QFile fixture(strFixture);
        QVERIFY(fixture.open(QIODevice::WriteOnly));
        fixture.write(QJsonDocument(root).toJson());
        fixture.close();

        QVERIFY(m_sim.Start(strFixture));
        QVERIFY(m_sim.DropSignInAdvert());
        QVERIFY(!m_sim.WriteClientConfig(5000).isEmpty());
        const QString error = globalStartSimCameras(m_cameras);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        pbase::setMediaNetworkOptions(CSimService::CaPath().toStdString(), 15000);

        globalPrepareE2EClient();
        globalWriteSetting(DEF_SETTING_KEY_CLOUDSTORAGEVIDEOSAVEPATH, m_snapshots.path());
        CPBaseCameraStateMgr::GetInstance();
        CCameraShowMgr::GetInstance();
        connect(&m_tracker, &QTimer::timeout, this, &TestCloudWatchE2E::Track);
        m_tracker.start(1);
        StartClient();
        SignIn();
    }

    void cleanupTestCase() {
        m_tracker.stop();
        if (m_pClient) {
            globalStopE2EClient(m_pClient);
        }
        CPBaseCameraStateMgr::GetInstance()->UnInit();
    }

    void cloudButtonPlaysToday() {
        OpenLive(kFront);
        PressCloudButton();
        QCOMPARE(WatchChild<QLabel>("label_videocameraname")->text(), QString("Front door"));
        QTRY_VERIFY_WITH_TIMEOUT(Playing(), 30000);
        QVERIFY2(m_listSeen.contains("Connecting"), qPrintable(m_listSeen.join('|')));
        QTRY_COMPARE(Badge(), QString("In use"));
        // Pictures change on the surface, and the time label runs with them.
        const QImage first = globalCopySurfaceFrame(Watch()->VideoWidget());
        QLabel* pTime = WatchChild<QLabel>("label_time");
        QTRY_VERIFY(pTime->isVisible() && !pTime->text().isEmpty());
        const QString strFirstTime = pTime->text();
        QTRY_VERIFY_WITH_TIMEOUT(globalCopySurfaceFrame(Watch()->VideoWidget()) != first, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(pTime->text() != strFirstTime, 10000);
        const QTime shown = QTime::fromString(pTime->text().trimmed(), "hh:mm:ss");
        QVERIFY2(shown >= m_todayStart && shown <= m_todayStart.addSecs(30), qPrintable(pTime->text()));
        SaveShot(m_pClient, "cloud-playing");
    }

    void speedSwitchesListAndSound() {
        QVERIFY(Playing());
        QVERIFY(m_sim.ClearRequests());
        QPushButton* pSpeed = WatchChild<QPushButton>("pushButton_CloudStoragePlaySelectSpeed");
        QPushButton* pMute = WatchChild<QPushButton>("pushButton_mute");
        QVERIFY(pMute->isEnabled());
        QTest::mouseClick(pSpeed, Qt::LeftButton);
        QTRY_VERIFY(Watch()->SpeedMenu() && Watch()->SpeedMenu()->isVisible());
        QTest::mouseClick(Watch()->SpeedMenu()->findChild<QPushButton*>("pushButton_X4"), Qt::LeftButton);
        QTRY_COMPARE(pSpeed->text(), QString("4X"));
        QVERIFY(!pMute->isEnabled());
        QVERIFY(!WatchChild<QPushButton>("pushButton_stopListen")->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(Playing(), 20000);
        // The part's address first, then its fast playlist.
        int iVideos = -1, iFast = -1;
        const QJsonArray requests = m_sim.Requests();
        for (int i = 0; i < requests.size(); ++i) {
            const QString path = requests[i]["path"].toString();
            if (path == "/us/v5/cloud/videos" && iVideos < 0) {
                iVideos = i;
            } else if (path.endsWith("_x4.m3u8") && iFast < 0) {
                iFast = i;
            }
        }
        QVERIFY2(iVideos >= 0 && iFast > iVideos, qPrintable(QString("%1 %2").arg(iVideos).arg(iFast)));
        QTest::mouseClick(pSpeed, Qt::LeftButton);
        QTRY_VERIFY(Watch()->SpeedMenu() && Watch()->SpeedMenu()->isVisible());
        QTest::mouseClick(Watch()->SpeedMenu()->findChild<QPushButton*>("pushButton_X1"), Qt::LeftButton);
        QTRY_COMPARE(pSpeed->text(), QString("1X"));
        QVERIFY(pMute->isEnabled());
    }

    void snapshotAtVideoSizeAndDontRemind() {
        CRecordingShell shell;
        QTRY_VERIFY_WITH_TIMEOUT(Playing(), 20000);
        int iWidth = 0, iHeight = 0, iSize = 0;
        bool bI420 = false;
        Watch()->VideoWidget()->LockCurrentFrame(&iWidth, &iHeight, &iSize, &bI420);
        Watch()->VideoWidget()->UnlockCurrentFrame();
        QVERIFY(iWidth > 0);
        // A second snapshot in the same second is written under a name of its own.
        CRecordingFileChooser chooser;
        chooser.m_listFiles << m_snapshots.filePath("second.jpg");
        bool bSeen = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            if (auto* pDialog = qobject_cast<CQZCommonShowDlg*>(QApplication::activeModalWidget())) {
                poll.stop();
                bSeen = true;
                pDialog->findChild<QCheckBox*>()->setChecked(true);
                pDialog->findChild<QPushButton*>("pushButton_Cancel")->click();
            }
        });
        poll.start(20);
        QTest::mouseClick(WatchChild<QPushButton>("pushButton_snapCamera"), Qt::LeftButton);
        poll.stop();
        QVERIFY(bSeen);
        QStringList files = QDir(m_snapshots.path()).entryList({"*.jpg"}, QDir::Files);
        QCOMPARE(files.size(), 1);
        QVERIFY2(files[0].startsWith("Front door_CloudStorage_"), qPrintable(files[0]));
        QCOMPARE(QImage(m_snapshots.filePath(files[0])).size(), QSize(iWidth, iHeight));
        QVERIFY(shell.m_listShownFiles.isEmpty());
        // Not asked again.
        bSeen = false;
        poll.start(20);
        QTest::mouseClick(WatchChild<QPushButton>("pushButton_snapCamera"), Qt::LeftButton);
        poll.stop();
        QVERIFY(!bSeen);
        files = QDir(m_snapshots.path()).entryList({"*.jpg"}, QDir::Files);
        QCOMPARE(files.size(), 2);
    }

    void todaysLastRecordingEndsInNoMoreVideos() {
        QTRY_COMPARE_WITH_TIMEOUT(FailPage(), QString("page_labelLinkActivated"), 60000);
        QCOMPARE(Logic()->GetState(), int(enum_cloudstoragewatch_state_finished));
        QVERIFY2(LinkText().startsWith("No more videos from today"), qPrintable(LinkText()));
        QVERIFY(!WatchChild<QPushButton>("pushButton_CloudStoragePlaySelectSpeed")->isEnabled());
        SaveShot(m_pClient, "cloud-finished");
        // Play plays the day's last recording again.
        auto* pPlay = WatchChild<QPushButton>("pushButton_CloudStoragePlay");
        QTRY_VERIFY(pPlay->isVisible() && pPlay->isEnabled());
        QTest::mouseClick(pPlay, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(Playing(), 30000);
    }

    void dateChoicePlaysYesterdaysLatestSpan() {
        const QDate today = QDate::currentDate();
        const QDate yesterday = today.addDays(-1);
        QVERIFY(m_sim.ClearRequests());
        QList<QDate> offered;
        ChooseDayAtTheEnd(yesterday, &offered);
        QVERIFY2(offered.contains(yesterday), qPrintable(QString::number(offered.size())));
        if (yesterday.month() == today.month()) {
            QVERIFY(offered.contains(today));
        }
        QCOMPARE(Logic()->GetSelectedDate(), yesterday);
        QTRY_VERIFY_WITH_TIMEOUT(Playing(), 30000);
        QLabel* pTime = WatchChild<QLabel>("label_time");
        const auto inLatestSpan = [pTime] {
            const QTime shown = QTime::fromString(pTime->text().trimmed(), "hh:mm:ss");
            return pTime->isVisible() && shown >= QTime(10, 2) && shown <= QTime(10, 2, 30);
        };
        QTRY_VERIFY2_WITH_TIMEOUT(inLatestSpan(), qPrintable(pTime->text()), 10000);
        QVERIFY(WatchChild<QPushButton>("pushButton_CloudStorage_Calendar")
                    ->text()
                    .startsWith(QString("%1/%2 ").arg(yesterday.month()).arg(yesterday.day())));
    }

    // At 8X the day shown runs out into "No more videos from today"; "Re-select the date" and that day chosen
    // again: the day loads anew and plays again.
    void sameDayChosenAgainPlaysAgain() {
        const QDate yesterday = QDate::currentDate().addDays(-1);
        // Yesterday playing, chosen through the date button.
        StartWatch(kFront);
        QTRY_VERIFY_WITH_TIMEOUT(Playing(), 30000);
        QPushButton* pDate = WatchChild<QPushButton>("pushButton_CloudStorage_Calendar");
        QTRY_VERIFY(pDate->isVisible() && pDate->isEnabled());
        ChooseDay(pDate, yesterday, nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(Playing() && Logic()->GetSelectedDate() == yesterday, 30000);
        QPushButton* pSpeed = WatchChild<QPushButton>("pushButton_CloudStoragePlaySelectSpeed");
        QTest::mouseClick(pSpeed, Qt::LeftButton);
        QTRY_VERIFY(Watch()->SpeedMenu() && Watch()->SpeedMenu()->isVisible());
        QTest::mouseClick(Watch()->SpeedMenu()->findChild<QPushButton*>("pushButton_X8"), Qt::LeftButton);
        QTRY_COMPARE(pSpeed->text(), QString("8X"));
        QTRY_COMPARE_WITH_TIMEOUT(Logic()->GetState(), int(enum_cloudstoragewatch_state_finished), 30000);
        QTRY_COMPARE(FailPage(), QString("page_labelLinkActivated"));
        QVERIFY(m_sim.ClearRequests());
        ChooseDayAtTheEnd(yesterday, nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(Playing(), 30000);
        QCOMPARE(Logic()->GetSelectedDate(), yesterday);
        QVERIFY(!CloudRequests(kFront).isEmpty());
    }

    void backToLiveShowsTheCamera() {
        QTest::mouseClick(WatchChild<QPushButton>("pushButton_CloudStorageOff"), Qt::LeftButton);
        QTRY_COMPARE(VideoArea()->GetCurrentPage(), DEF_VIDEOSHOW_PAGE_LIVEVIEW);
        QTRY_VERIFY(FindView(kFront));
        QTRY_VERIFY_WITH_TIMEOUT(m_pView->VideoSurface()->HasFrame(), 20000);
    }

    // Another camera's cloud page, reached through the live view, shows nothing of the camera played before.
    void otherCameraShowsNoPictureOfTheLast() {
        const QImage played = PausedCloudPicture(kFront);
        QVERIFY(!played.isNull());
        QTest::mouseClick(WatchChild<QPushButton>("pushButton_CloudStorageOff"), Qt::LeftButton);
        QTRY_COMPARE(VideoArea()->GetCurrentPage(), DEF_VIDEOSHOW_PAGE_LIVEVIEW);
        OpenLive(kPorch);
        PressCloudButton();
        QTRY_COMPARE_WITH_TIMEOUT(Badge(), QString("Not Support"), 30000);
        ShowsNothingOf(played);
        VideoArea()->SetPage(DEF_VIDEOSHOW_PAGE_WELCOME);
    }

    void pinCameraCountsAndPlaysWithToken() {
        QVERIFY(m_sim.ClearRequests());
        StartWatch(kGarden);
        QTRY_COMPARE_WITH_TIMEOUT(FailPage(), QString("page_pincodeinput"), 10000);
        QCOMPARE(Badge(), QString("disconnected"));
        QCOMPARE(PinMessage(), QString("Require PIN to access camera,enter your PIN"));
        SaveShot(m_pClient, "cloud-pin");
        int iAttempt = 0;
        for (const char* szWrong : {"1111", "2222"}) {
            ++iAttempt;
            QTRY_VERIFY(PinEntry()->isEnabled());
            PinEntry()->setFocus();
            QTest::keyClicks(PinEntry(), szWrong);
            QTRY_COMPARE_WITH_TIMEOUT(
                PinMessage(), QString("Incorrect PIN. %1 attempted, %2 remaining.").arg(iAttempt).arg(5 - iAttempt),
                10000);
        }
        QTRY_VERIFY(PinEntry()->isEnabled());
        PinEntry()->setFocus();
        QTest::keyClicks(PinEntry(), kGardenPin);
        QTRY_VERIFY_WITH_TIMEOUT(Playing(), 30000);
        // Every request for the camera's recordings carries the token of its PIN (the service refuses them
        // without it).
        QJsonArray requests;
        for (const QJsonValue& value : CloudRequests(kGarden)) {
            if (value["path"].toString() == "/us/v5/cloud/videos" && value["method"].toString() == "GET") {
                requests.append(value);
            }
        }
        QVERIFY(requests.size() >= 2);
        QString strToken;
        for (const QJsonValue& value : requests) {
            const QString token = QUrlQuery(value["query"].toString()).queryItemValue("pincode", QUrl::FullyDecoded);
            QVERIFY2(!token.isEmpty(), qPrintable(value["path"].toString()));
            QVERIFY(strToken.isEmpty() || token == strToken);
            strToken = token;
        }
        // The plan ends in five days: the renew prompt, once a day.
        QTRY_VERIFY(Watch()->RenewPrompt() && Watch()->RenewPrompt()->isVisible());
        QCOMPARE(Watch()->RenewPrompt()->Text(), QString("5 days left on Nimbo Cloud"));
        SaveShot(m_pClient, "cloud-renew");
        StartWatch(kGarden);
        QVERIFY(!Watch()->RenewPrompt());
        QTRY_VERIFY_WITH_TIMEOUT(Playing(), 30000);
        QVERIFY(!Watch()->RenewPrompt());
    }

    void oldFirmwareStopsBeforeTheDays() {
        VideoArea()->SetPage(DEF_VIDEOSHOW_PAGE_WELCOME);
        QVERIFY(m_sim.ClearRequests());
        OpenLive(kPorch);
        PressCloudButton();
        // The version is asked of the camera, which is still connecting for the live view: as long as a
        // connection may take.
        QTRY_COMPARE_WITH_TIMEOUT(Badge(), QString("Not Support"), 30000);
        QCOMPARE(FailPage(), QString("page_labelLinkActivated"));
        QVERIFY2(LinkText().startsWith("Your firmware does not support cloud storage"), qPrintable(LinkText()));
        for (const QJsonValue& value : CloudRequests(kPorch)) {
            QVERIFY(!value["path"].toString().contains("quickview"));
        }
    }

    void expiredPlanOwnAndShared() {
        StartWatch(kAttic);
        QTRY_COMPARE_WITH_TIMEOUT(Badge(), QString("Expired"), 10000);
        QCOMPARE(FailPage(), QString("page_connectfail"));
        QCOMPARE(FailText(), QString("Current service has expired.Renew immediately"));
        QVERIFY(Watch()->FailWidget()->FailTextLabel()->text().contains("cloudstoragewatchexpiredleadtobuy"));
        StartWatch(kGarage);
        QTRY_COMPARE_WITH_TIMEOUT(FailText(), QString("Current service has expired"), 10000);
        QCOMPARE(Badge(), QString("Expired"));
        for (const char* szName :
             {"pushButton_snapCamera", "pushButton_CloudStorageSave", "pushButton_CloudStorageDel"}) {
            QVERIFY2(!WatchChild<QPushButton>(szName)->isEnabled(), szName);
        }
    }

    // The subscribe link of a camera that is not the first own one opens the purchase for that camera.
    void subscribeLinkPreselectsItsCamera() {
        StartWatch(kAttic);
        QTRY_COMPARE_WITH_TIMEOUT(Badge(), QString("Expired"), 10000);
        Watch()->slot_connectingLinkActived("cloudstoragewatchexpiredleadtobuy");
        QTRY_COMPARE(VideoArea()->GetCurrentPage(), DEF_VIDEOSHOW_PAGE_CLOUDSTORAGEBUY);
        auto* pBuy = dynamic_cast<CUICloudStorageBuy*>(
            globalGetInterface<IUICloudStorageBuy>(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEBUY));
        QVERIFY(pBuy);
        CUICloudStorageBuyProducts* pProducts = pBuy->ProductsPage();
        QTRY_VERIFY_WITH_TIMEOUT(pProducts->GetSelectedDevice(), 10000);
        QCOMPARE(pProducts->GetSelectedDevice()->GetDeviceID(), QString(kAttic));
        QVERIFY(pProducts->GetDeviceItems().size() > 1);
        VideoArea()->SetPage(DEF_VIDEOSHOW_PAGE_WELCOME);
    }

    // After a sign-out, a second account's cloud page shows nothing of what the first one played; then the
    // first account signs in again.
    void secondAccountShowsNoPictureOfTheFirst() {
        const QImage played = PausedCloudPicture(kFront);
        QVERIFY(!played.isNull());
        m_pClient->Logout();
        QVERIFY(globalSignInE2E(m_pClient, kSecondEmail, kSecondPassword));
        STRU_DEVICE_INFO device;
        QTRY_VERIFY_WITH_TIMEOUT(CQZUserInfoMgr::GetInstance()->GetCameraDeviceInfoByDeviceID(kShed, &device), 10000);
        StartWatch(kShed);
        QTRY_COMPARE_WITH_TIMEOUT(Logic()->GetState(), int(enum_cloudstoragewatch_state_notpurchased), 10000);
        QVERIFY2(FailText().startsWith("You are currently not subscribed"), qPrintable(FailText()));
        ShowsNothingOf(played);
        m_pClient->Logout();
        SignIn();
    }

    void closingWhilePlayingEndsCleanly() {
        StartWatch(kFront);
        QTRY_VERIFY_WITH_TIMEOUT(Playing(), 30000);
        m_tracker.stop();
        QPointer<CUICloudStorageWatchMain> pWatch = Watch();
        m_pClient->close();
        globalStopE2EClient(m_pClient);
        QVERIFY(pWatch.isNull());
        // Events still queued from the player find nothing to reach.
        QCoreApplication::processEvents();
    }

    // A quit that skips the window's close (the update's installer started) deletes the window while the
    // day plays: the player's threads end before the page they draw into.
    void windowGoneWithoutCloseWhilePlaying() {
        StartClient();
        SignIn();
        StartWatch(kFront);
        QTRY_VERIFY_WITH_TIMEOUT(Playing(), 30000);
        // The playback logic outlives the pages: what it is doing as the watch page goes is read there.
        ILogicCameraShowCloudStorage* pLogic = Logic();
        int iStateAsThePageGoes = -1;
        QPointer<CUICloudStorageWatchMain> pWatch = Watch();
        connect(pWatch, &QObject::destroyed, this, [&] { iStateAsThePageGoes = pLogic->GetState(); });
        globalStopE2EClient(m_pClient);
        QVERIFY(pWatch.isNull());
        QCOMPARE(iStateAsThePageGoes, int(enum_cloudstoragewatch_state_none));
        QCoreApplication::processEvents();
    }

    void logsHoldNoSecrets() {
        QStringList secrets{"Signature="};
        for (const QJsonValue& value : m_sim.Requests()) {
            const QUrlQuery query(value["query"].toString());
            for (const char* szItem : {"hmac", "pincode"}) {
                const QString item = query.queryItemValue(szItem, QUrl::FullyDecoded);
                if (item.size() > 8) {
                    secrets << item << query.queryItemValue(szItem);
                }
            }
        }
        QVERIFY(secrets.size() > 3);
        const QRegularExpression pin(QString("\\b%1\\b").arg(kGardenPin));
        const QString error = globalFindSecretInFiles({globalGetLogsDir()}, secrets, {"*.log"}, pin);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
};

QTEST_MAIN(TestCloudWatchE2E)
#include "tst_cloudwatch_e2e.moc"
