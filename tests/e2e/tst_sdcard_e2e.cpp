// SD-card playback end to end: the real main window under X, signed in against the simulated service, the
// real camera engine and a simulated camera whose card holds recordings on three days, one across
// midnight. The MicroSD Card button enters SD mode and the time line shows the camera's spans; a click
// on the strip seeks and the camera plays back from there ("hh:mm:ss Playback"), from the later of two
// clicks made before the camera answered the first, whose spot is never shown; the date popup offers
// exactly the recorded days and plays the chosen day from its first recording; 4X disables listening;
// 4X and 8X move the time line and the time label faster than 1X over the same pictures; dragging past the
// last span shows "Can't move any more" and ends on "All video in the MicroSD card have been played"; "Go
// back to live" returns to live video; a card start the camera refuses on leaving live is made again at
// midnight once connected anew. A camera whose card has nothing today opens on the failure
// page and gets its speed button back once a recorded day plays. Each function also runs alone.
//
// LUMADESK_SHOTS_DIR=folder saves screenshots of the main window there.

#include <QApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <utility>

#include "CameraShowMgr.h"
#include "CameraShowOne.h"
#include "CameraShowSDCardControl.h"
#include "E2EClient.h"
#include "GlobalApplication.h"
#include "GlobalSetting.h"
#include "ListWidgetShowDeviceList.h"
#include "LoginPageChild.h"
#include "PBAuth.h"
#include "PBCommandTypes.h"
#include "PBaseCameraStateMgr.h"
#include "PBaseDefine.h"
#include "QZClient.h"
#include "QZCommonShowDlg.h"
#include "RegionLanguageMgr.h"
#include "ScreenShot.h"
#include "SimCameraProcess.h"
#include "SimService.h"
#include "UICalendarSelectValidDate.h"
#include "UICameraShowWidget.h"
#include "UICameraVideoShowCommonTip.h"
#include "UISetDeviceList.h"
#include "VideoShowFailWidgetOne.h"
#include "log/QZLog.h"
#include "session/QZUserInfoMgr.h"

namespace {

const char* const kFront = "RAZ-100001-DEMOA";
// A camera with speed control whose card holds one recording, two days ago at 10:00, and nothing today.
const char* const kGarden = "RAZ-100002-DEMOB";

// The recordings, in local time: two days ago 09:00 for 10 minutes, yesterday 23:40 for 30 minutes
// (into today), today 01:00 for 10 minutes.
QDateTime Local(int iDayOffset, int iHour, int iMinute) {
    return QDateTime(QDate::currentDate().addDays(iDayOffset), QTime(iHour, iMinute));
}
QJsonObject Recording(const QDateTime& start, int iSeconds) {
    return QJsonObject{{"start", start.toUTC().toString(Qt::ISODate)}, {"length", iSeconds}};
}

}  // namespace

class TestSDCardE2E : public QObject {
    Q_OBJECT

    CSimService m_sim;
    SimCameraProcess m_cameras;
    QTemporaryDir m_dir;
    QZClient* m_pClient = nullptr;
    QPointer<CCameraShowOne> m_pView;

    template <typename T>
    T* Child(const char* szName) {
        return globalRequireLoginChild<T>(m_pClient, szName);
    }
    CUISetDeviceList* Page() { return Child<CUISetDeviceList>("page_set_devicelist"); }
    QListWidget* List() { return Page()->GetListWidget(); }

    template <typename T>
    T* ViewChild(const char* szName) {
        T* pChild = m_pView ? m_pView->findChild<T*>(QLatin1String(szName)) : nullptr;
        if (!pChild) {
            qFatal("no view child %s", szName);
        }
        return pChild;
    }
    CCameraShowSDCardControl* Bar() { return m_pView->SDCardControl(); }
    QWidget* Strip() { return Bar()->findChild<QWidget*>("widget_showRecord"); }
    QString TimeLabel() { return ViewChild<QLabel>("label_time")->text(); }
    bool OverlayShown() { return ViewChild<QStackedWidget>("stackedWidget_video")->currentIndex() == 1; }
    // Pictures on the surface and the time label reading "hh:mm:ss live".
    bool PlayingLive() {
        static const QRegularExpression kLive("^\\d\\d:\\d\\d:\\d\\d live$");
        return m_pView && !OverlayShown() && m_pView->VideoSurface()->HasFrame() &&
               ViewChild<QLabel>("label_time")->isVisible() && kLive.match(TimeLabel()).hasMatch();
    }
    // Pictures and "hh:mm:ss Playback" with a time from the target to 30 s after it.
    bool PlayingBackFrom(QTime target) {
        static const QRegularExpression kPlayback("^(\\d\\d:\\d\\d:\\d\\d) Playback$");
        const QRegularExpressionMatch match = kPlayback.match(TimeLabel());
        if (!m_pView || OverlayShown() || !m_pView->VideoSurface()->HasFrame() ||
            !ViewChild<QLabel>("label_time")->isVisible() || !match.hasMatch()) {
            return false;
        }
        const int iSecs = target.secsTo(QTime::fromString(match.captured(1), "hh:mm:ss"));
        return iSecs >= 0 && iSecs <= 30;
    }
    // What the view shows, for failure messages.
    QString State() {
        std::set<QDate> setDays;
        Bar()->GetRecordDays(setDays);
        QStringList listDays;
        for (const QDate& day : setDays) {
            listDays << day.toString(Qt::ISODate);
        }
        return QString("label \"%1\", centre %2, overlay %3, days %4, history %5")
            .arg(TimeLabel(), Bar()->GetCenterTime().toString(Qt::ISODate))
            .arg(OverlayShown())
            .arg(listDays.join(','), History().join(','));
    }
    // The command types the camera received, oldest first.
    QStringList History() { return m_cameras.stats(kFront).value("history").split(',', Qt::SkipEmptyParts); }
    // The strip's columns drawn in the span colour.
    int SpanColumns() {
        const QImage image = Strip()->grab().toImage();
        int iColumns = 0;
        for (int x = 0; x < image.width(); ++x) {
            iColumns += QColor(image.pixel(x, 1)) == QColor(159, 106, 23) ? 1 : 0;
        }
        return iColumns;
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
        // The view of the camera clicked, by the name it shows (one of another camera may still be on its way
        // out).
        const auto fnView = [&]() -> CCameraShowOne* {
            for (CCameraShowOne* pView : m_pClient->findChildren<CCameraShowOne*>()) {
                if (pView->findChild<QLabel*>("label_videocameraname")->text() == strName) {
                    return pView;
                }
            }
            return nullptr;
        };
        QTRY_VERIFY(fnView());
        m_pView = fnView();
    }

    // Opens the date popup with the button given (the date button unless another is named), collects every
    // day it lets the user press (into pOffered when given), and plays the target day.
    void ChooseDay(QDate target, QList<QDate>* pOffered, QPushButton* pOpener = nullptr) {
        bool bHandled = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&]() {
            auto* pPopup = qobject_cast<CUICalendarSelectValidDateSDCard*>(QApplication::activeModalWidget());
            if (!pPopup || bHandled || !pPopup->isVisible()) {
                return;
            }
            bHandled = true;
            globalSaveTestWidgetShot(pPopup, "sdcard-date-popup");
            auto* pCalendar = pPopup->findChild<CUICalendarSelectValidDate*>("widget_Calendar");
            // Walk back to the earliest month with recordings, collecting every pressable day.
            while (pCalendar->findChild<QPushButton*>("pushButton_preMonth")->isEnabled()) {
                pCalendar->slot_btnClickPreMonth();
            }
            for (;;) {
                for (int i = 0; i < 42; ++i) {
                    CUIButtonSelectValidDate* pCell = pCalendar->DayCell(i);
                    if (pOffered && pCell->IsInMonth() && pCell->isEnabled()) {
                        *pOffered << pCell->GetDate();
                    }
                }
                if (!pCalendar->findChild<QPushButton*>("pushButton_nextMonth")->isEnabled()) {
                    break;
                }
                pCalendar->slot_btnClickNextMonth();
            }
            while (pCalendar->GetShownMonth() > QDate(target.year(), target.month(), 1)) {
                pCalendar->slot_btnClickPreMonth();
            }
            for (int i = 0; i < 42; ++i) {
                if (pCalendar->DayCell(i)->GetDate() == target && pCalendar->DayCell(i)->IsInMonth()) {
                    QTest::mouseClick(pCalendar->DayCell(i), Qt::LeftButton);
                }
            }
            QTest::mouseClick(pPopup->findChild<QPushButton*>("pushButton_Ok"), Qt::LeftButton);
        });
        poll.start(20);
        QTest::mouseClick(pOpener ? pOpener : ViewChild<QPushButton>("pushButton_SDCard_Calendar"), Qt::LeftButton);
        QTRY_VERIFY(bHandled);
    }

    // Opens the speed menu with the speed button, once it can be pressed, and picks the speed.
    void ChooseSpeed(const char* szSpeedButton) {
        QPushButton* pSpeed = ViewChild<QPushButton>("pushButton_changeSpeed");
        QTRY_VERIFY(pSpeed->isVisible() && pSpeed->isEnabled());
        QTest::mouseClick(pSpeed, Qt::LeftButton);
        QPointer<CMenuSelectSDCardPlaySpeed> menu = m_pView->SpeedMenu();
        QVERIFY(menu);
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QTest::mouseClick(menu->findChild<QPushButton*>(QLatin1String(szSpeedButton)), Qt::LeftButton);
        QTRY_VERIFY(menu.isNull());
    }

    // The view open shows the camera of that name.
    bool Showing(const QString& strName) {
        return m_pView && ViewChild<QLabel>("label_videocameraname")->text() == strName;
    }
    // Opens the camera live (unless its view is open) until its card's list arrived and the MicroSD Card button can be
    // pressed (with a screenshot of the live view under the name given).
    void OpenLiveWithCard(const char* szUid, const QString& strName, const char* szLiveShot = nullptr) {
        if (!Showing(strName)) {
            Open(szUid, strName);
        }
        QTRY_VERIFY_WITH_TIMEOUT(PlayingLive(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!Bar()->IsRecordEmpty(), 10000);
        QPushButton* pSDCard = ViewChild<QPushButton>("pushButton_SDCard");
        QTRY_VERIFY(pSDCard->isVisible() && pSDCard->isEnabled());
        if (szLiveShot) {
            globalSaveTestShot(m_pClient, szLiveShot);
        }
    }
    // Opens the camera live and presses the MicroSD Card button.
    void EnterCard(const char* szUid, const QString& strName, const char* szLiveShot = nullptr) {
        OpenLiveWithCard(szUid, strName, szLiveShot);
        if (QTest::currentTestFailed()) {
            return;
        }
        QTest::mouseClick(ViewChild<QPushButton>("pushButton_SDCard"), Qt::LeftButton);
        QTRY_COMPARE(m_pView->PlayMode(), 1);
    }
    // Front door's card: playback of today from its first recorded moment, midnight (the recording that
    // started yesterday at 23:40).
    void EnterFrontDoorCard() {
        EnterCard(kFront, "Front door", "sdcard-live");
        if (!QTest::currentTestFailed()) {
            QTRY_VERIFY2_WITH_TIMEOUT(PlayingBackFrom(QTime(0, 0)), qPrintable(State()), 20000);
        }
    }
    // The tests after the first go on from Front door's card where the one before left it; one run alone
    // enters the card first.
    void OnFrontDoorCard() {
        if (!Showing("Front door") || m_pView->PlayMode() != 1) {
            EnterFrontDoorCard();
        }
    }

    // Drags the strip far to the left, into the end of the last recording: the tip says so, and the release
    // shows that everything was played.
    void DragPastTheEnd() {
        QTRY_VERIFY(Bar()->isEnabled());
        QPushButton* pZoomOut = Bar()->findChild<QPushButton*>("pushButton_SDCard_Small");
        while (pZoomOut->isEnabled()) {
            QTest::mouseClick(pZoomOut, Qt::LeftButton);
        }
        QCOMPARE(Bar()->GetZoomLevel(), 3);
        const int y = Strip()->height() / 2;
        const int x = Strip()->width() - 5;
        QTest::mousePress(Strip(), Qt::LeftButton, {}, QPoint(x, y));
        // 600 s per pixel: 600 px are 100 hours, past every recording.
        for (int i = 1; i <= 30; ++i) {
            QTest::mouseMove(Strip(), QPoint(x - 20 * i, y));
        }
        QVERIFY2(Bar()->GetCenterTime() == Local(0, 1, 10), qPrintable(State()));
        auto* pTip = qobject_cast<CUICameraVideoShowCommonTip*>(m_pView->CommonTip());
        QVERIFY(pTip);
        QTRY_VERIFY(pTip->isVisible());
        QVERIFY(!pTip->findChildren<QLabel*>().isEmpty());
        bool bLimitText = false;
        for (QLabel* pLabel : pTip->findChildren<QLabel*>()) {
            bLimitText = bLimitText || (pLabel->isVisible() && pLabel->text() == "Can't move any more");
        }
        QVERIFY(bLimitText);
        QTest::mouseRelease(Strip(), Qt::LeftButton, {}, QPoint(x - 600, y));
        QTRY_VERIFY_WITH_TIMEOUT(OverlayShown(), 10000);
        QLabel* pPlayed = m_pView->FailOverlay()->findChild<QLabel*>("label_12");
        QVERIFY(pPlayed);
        QTRY_VERIFY(pPlayed->isVisible());
        QCOMPARE(pPlayed->text(), QString("All video in the MicroSD card have been played"));
        globalSaveTestShot(m_pClient, "sdcard-played");
    }

private slots:
    void initTestCase() {
        QVERIFY(m_sim.Start(CSimService::DefaultFixture()));
        // No sign-in advert: its modal popup would come whenever its reply does, in the middle of a row's dialogs.
        QVERIFY(m_sim.DropSignInAdvert());
        QVERIFY(!m_sim.WriteClientConfig(5000).isEmpty());
        // Garden plays without asking for its PIN here.
        QJsonArray devices = m_sim.Section("devices").toArray();
        for (int i = 0; i < devices.size(); ++i) {
            QJsonObject device = devices[i].toObject();
            if (device.value("uid").toString() == kGarden) {
                device.remove("pincode");
            }
            devices[i] = device;
        }
        QVERIFY(m_sim.SetSection("devices", devices));
        const QString error = globalStartSimCameras(m_cameras, [](QJsonObject& root) {
            QJsonArray list = root.value("cameras").toArray();
            for (int i = 0; i < list.size(); ++i) {
                QJsonObject camera = list[i].toObject();
                if (camera.value("did").toString() == kFront) {
                    camera.insert("recordings",
                                  QJsonArray{Recording(Local(-2, 9, 0), 600), Recording(Local(-1, 23, 40), 1800),
                                             Recording(Local(0, 1, 0), 600)});
                } else if (camera.value("did").toString() == kGarden) {
                    camera.insert("recordings", QJsonArray{Recording(Local(-2, 10, 0), 600)});
                }
                list[i] = camera;
            }
            root.insert("cameras", list);
        });
        QVERIFY2(error.isEmpty(), qPrintable(error));

        globalPrepareE2EClient();
        CPBaseCameraStateMgr::GetInstance();
        CCameraShowMgr::GetInstance();
        QVERIFY(globalStartE2EClient(m_pClient, QSize(1280, 860)));
        QVERIFY(globalSignInE2E(m_pClient));
        QVERIFY(globalWaitCameraReady(m_pClient, kFront));
        QVERIFY(globalWaitCameraReady(m_pClient, kGarden));
    }

    // A failed function leaves the camera answering its starts.
    void cleanup() { QCOMPARE(m_cameras.control(QStringLiteral("holdstarts %1 0").arg(kFront)), QStringLiteral("ok")); }

    void cleanupTestCase() {
        if (ICameraShowMgr* pShows = globalGetCameraShowMgr()) {
            pShows->CloseAll(false);
        }
        QTRY_VERIFY(m_pView.isNull());
        globalStopE2EClient(m_pClient);
        CPBaseCameraStateMgr::GetInstance()->UnInit();
    }

    // Live first; the card's list arrives; the MicroSD Card button plays today from its first recorded
    // moment, midnight (the recording that started yesterday at 23:40).
    void sdModeShowsTheSpans() {
        EnterFrontDoorCard();
        if (QTest::currentTestFailed()) {
            return;
        }
        QCOMPARE(ViewChild<QStackedWidget>("stackedWidget_videobottom_left")->currentWidget(), Bar());
        QVERIFY(History().contains("0x2346"));
        // At 10 s per pixel the strip shows the span from 23:40 to 00:10 around the centre.
        QTRY_VERIFY(SpanColumns() >= 150);
        QTRY_VERIFY(ViewChild<QPushButton>("pushButton_SDCard_Calendar")->text().contains("saved 0 hrs 20 mins"));
        globalSaveTestShot(m_pClient, "sdcard-playback");
    }

    // A click 30 px right of the centre moves 5 minutes later; the camera is asked to play from there.
    void clickSeeks() {
        OnFrontDoorCard();
        if (QTest::currentTestFailed()) {
            return;
        }
        QTRY_VERIFY(Bar()->isEnabled());
        const QDateTime before = Bar()->GetCenterTime();
        const int iStarts = int(History().count("0x2346"));
        QTest::mouseClick(Strip(), Qt::LeftButton, {}, QPoint(Strip()->width() / 2 + 30, Strip()->height() / 2));
        QTRY_VERIFY_WITH_TIMEOUT(History().count("0x2346") > iStarts || History().size() == 16, 10000);
        QTRY_VERIFY2_WITH_TIMEOUT(PlayingBackFrom(before.addSecs(300).time()), qPrintable(State()), 10000);
    }

    // Two clicks 30 px left of the centre, the second before the camera answered the first: the camera plays
    // the first spot (5 minutes earlier) for a while, then the second (10 minutes earlier). The view never
    // shows the first spot and plays from the second.
    void secondSeekBeforeTheFirstPlays() {
        OnFrontDoorCard();
        if (QTest::currentTestFailed()) {
            return;
        }
        QTRY_VERIFY(Bar()->isEnabled());
        const QDateTime before = Bar()->GetCenterTime();
        const QPoint left(Strip()->width() / 2 - 30, Strip()->height() / 2);
        QCOMPARE(m_cameras.control(QStringLiteral("holdstarts %1 1").arg(kFront)), QStringLiteral("ok"));
        QTest::mouseClick(Strip(), Qt::LeftButton, {}, left);
        QTest::mouseClick(Strip(), Qt::LeftButton, {}, left);
        QTRY_COMPARE(m_cameras.counter(kFront, "held"), 2);
        bool bFirstShown = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this,
                [&] { bFirstShown = bFirstShown || PlayingBackFrom(before.addSecs(-300).time()); });
        watch.start(10);
        const int iSent = m_cameras.counter(kFront, "video");
        QCOMPARE(m_cameras.control(QStringLiteral("releasestart %1").arg(kFront)), QStringLiteral("ok 1"));
        QTRY_VERIFY_WITH_TIMEOUT(m_cameras.counter(kFront, "video") >= iSent + 10, 10000);
        QCOMPARE(m_cameras.control(QStringLiteral("holdstarts %1 0").arg(kFront)), QStringLiteral("ok"));
        QTRY_VERIFY2_WITH_TIMEOUT(PlayingBackFrom(before.addSecs(-600).time()), qPrintable(State()), 20000);
        QVERIFY(!bFirstShown);
    }

    // The date popup offers the three recorded days only; the day two days ago plays from 09:00.
    void datePopupPlaysTheDay() {
        OnFrontDoorCard();
        if (QTest::currentTestFailed()) {
            return;
        }
        const QDate target = QDate::currentDate().addDays(-2);
        QList<QDate> listOffered;
        ChooseDay(target, &listOffered);
        QCOMPARE(listOffered, (QList<QDate>{target, target.addDays(1), target.addDays(2)}));
        QTRY_VERIFY2_WITH_TIMEOUT(PlayingBackFrom(QTime(9, 0)), qPrintable(State()), 10000);
        QTRY_VERIFY(ViewChild<QPushButton>("pushButton_SDCard_Calendar")
                        ->text()
                        .startsWith(QString("%1/%2 saved 0 hrs 10 mins").arg(target.month()).arg(target.day())));
    }

    // 4X: the listening buttons are disabled; 1X enables them again.
    void speed4XDisablesListening() {
        OnFrontDoorCard();
        if (QTest::currentTestFailed()) {
            return;
        }
        ChooseSpeed("pushButton_X4");
        QCOMPARE(ViewChild<QPushButton>("pushButton_changeSpeed")->text(), QString("4X"));
        QVERIFY(!ViewChild<QPushButton>("pushButton_mute")->isEnabled());
        QVERIFY(!ViewChild<QPushButton>("pushButton_stopListen")->isEnabled());
        ChooseSpeed("pushButton_X1");
        QVERIFY(ViewChild<QPushButton>("pushButton_mute")->isEnabled());
    }

    // The time line and the time label run as fast as the speed chosen: the camera is asked for that speed,
    // its pictures then hold four or eight times the recorded time of 1X's, and the time line follows them.
    void fasterSpeedsMoveTheTimeFaster() {
        OnFrontDoorCard();
        if (QTest::currentTestFailed()) {
            return;
        }
        QTRY_VERIFY(Bar()->isEnabled());
        static const QRegularExpression kPlayback("^(\\d\\d:\\d\\d:\\d\\d) Playback$");
        // The camera's count of pictures sent and the recorded time of the last one, read together.
        const auto sent = [this] {
            const QMap<QString, QString> stats = m_cameras.stats(kFront);
            return std::make_pair(stats.value("video").toLongLong(), stats.value("playbackSecond").toLongLong());
        };
        // Front door sends 25 pictures a second: 125 are five seconds of pictures, which hold five seconds of
        // recording at 1X, twenty at 4X and forty at 8X.
        const int iPictures = 125;
        QMap<int, double> mapProgress;
        const std::pair<const char*, int> speeds[] = {{"pushButton_X1", 1}, {"pushButton_X4", 4}, {"pushButton_X8", 8}};
        for (const auto& [szButton, iSpeed] : speeds) {
            const int iCommands = m_cameras.counter(kFront, "commands");
            ChooseSpeed(szButton);
            QTRY_VERIFY_WITH_TIMEOUT(m_cameras.counter(kFront, "commands") > iCommands &&
                                         m_cameras.counter(kFront, "lastCommand") == pbase::PB_CMD_SET_PLAYBACK_SPEED,
                                     10000);
            QTRY_COMPARE_WITH_TIMEOUT(m_cameras.counter(kFront, "speed"), iSpeed, 10000);
            // A second of pictures at the new speed first, then the recorded time that 125 pictures hold: the
            // time line reaches it, however far behind the camera a busy machine keeps the client.
            const int iSpeedSet = m_cameras.counter(kFront, "video");
            QTRY_VERIFY_WITH_TIMEOUT(m_cameras.counter(kFront, "video") >= iSpeedSet + 25, 10000);
            const auto from = sent();
            QTRY_VERIFY_WITH_TIMEOUT(m_cameras.counter(kFront, "video") >= from.first + iPictures, 20000);
            const auto to = sent();
            mapProgress[iSpeed] = double(to.second - from.second) * iPictures / double(to.first - from.first);
            QTRY_VERIFY2_WITH_TIMEOUT(Bar()->GetCenterTime().toSecsSinceEpoch() >= to.second,
                                      qPrintable(Bar()->GetCenterTime().toString(Qt::ISODate)), 20000);
            // The label shows the time line's time.
            QTRY_COMPARE(kPlayback.match(TimeLabel()).captured(1), Bar()->GetCenterTime().toString("hh:mm:ss"));
        }
        const QString strProgress = QString("recorded seconds in 125 pictures at 1X, 4X, 8X: %1, %2, %3")
                                        .arg(mapProgress[1])
                                        .arg(mapProgress[4])
                                        .arg(mapProgress[8]);
        QVERIFY2(mapProgress[1] >= 1, qPrintable(strProgress));
        QVERIFY2(2 * mapProgress[4] >= 5 * mapProgress[1], qPrintable(strProgress));
        QVERIFY2(2 * mapProgress[8] >= 3 * mapProgress[4], qPrintable(strProgress));
        ChooseSpeed("pushButton_X1");
    }

    // Dragging far to the left runs into the end of the last recording: the tip says so, and the release
    // shows that everything was played.
    void dragPastTheEnd() {
        OnFrontDoorCard();
        if (QTest::currentTestFailed()) {
            return;
        }
        DragPastTheEnd();
    }

    // At the end, "Re-select the date" and today, the day just played, chosen again: it plays again from its
    // first recorded moment.
    void sameDayChosenAgainAtTheEndPlaysAgain() {
        OnFrontDoorCard();
        if (QTest::currentTestFailed()) {
            return;
        }
        if (!OverlayShown()) {
            DragPastTheEnd();
            if (QTest::currentTestFailed()) {
                return;
            }
        }
        QPushButton* pReselect = m_pView->FailOverlay()->findChild<QPushButton*>("pushButton_ReselectDate2");
        QVERIFY(pReselect);
        QTRY_VERIFY(pReselect->isVisible());
        ChooseDay(QDate::currentDate(), nullptr, pReselect);
        QTRY_VERIFY2_WITH_TIMEOUT(PlayingBackFrom(QTime(0, 0)), qPrintable(State()), 20000);
    }

    void backToLive() {
        OnFrontDoorCard();
        if (QTest::currentTestFailed()) {
            return;
        }
        QPushButton* pBack = ViewChild<QPushButton>("pushButton_SDCardBackOff");
        QTRY_VERIFY(pBack->isVisible() && pBack->isEnabled());
        QTest::mouseClick(pBack, Qt::LeftButton);
        QTRY_COMPARE(m_pView->PlayMode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(PlayingLive(), 20000);
        QVERIFY(ViewChild<QPushButton>("pushButton_SDCard")->isVisible());
        QVERIFY(!ViewChild<QPushButton>("pushButton_SDCard_Calendar")->isVisible());
    }

    // Leaving live, the camera refuses the card's start while live pictures still come: the client connects
    // anew and starts again at the moment asked for, midnight, and the view plays it (not the live time,
    // past every recording).
    void refusedStartLeavingLive() {
        OpenLiveWithCard(kFront, "Front door");
        if (QTest::currentTestFailed()) {
            return;
        }
        const int iConnects = m_cameras.counter(kFront, "connects");
        QCOMPARE(m_cameras.control(QStringLiteral("holdstarts %1 1").arg(kFront)), QStringLiteral("ok"));
        QTest::mouseClick(ViewChild<QPushButton>("pushButton_SDCard"), Qt::LeftButton);
        QTRY_COMPARE(m_cameras.counter(kFront, "held"), 1);
        QCOMPARE(m_cameras.control(QStringLiteral("releasestart %1 2").arg(kFront)), QStringLiteral("ok 1"));
        QTRY_VERIFY_WITH_TIMEOUT(
            m_cameras.counter(kFront, "connects") > iConnects && m_cameras.counter(kFront, "held") == 1, 10000);
        QCOMPARE(m_cameras.control(QStringLiteral("holdstarts %1 0").arg(kFront)), QStringLiteral("ok"));
        QTRY_VERIFY2_WITH_TIMEOUT(PlayingBackFrom(QTime(0, 0)), qPrintable(State()), 20000);
    }

    // The card has nothing today: the MicroSD Card button shows the failure page with the speed button
    // disabled; a day with recordings chosen in the date popup plays, and the speed button is usable again.
    void recordedDayAfterAnEmptyTodayGivesTheSpeedBack() {
        EnterCard(kGarden, "Garden");
        if (QTest::currentTestFailed()) {
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(OverlayShown(), 10000);
        QPushButton* pSpeed = ViewChild<QPushButton>("pushButton_changeSpeed");
        QVERIFY(pSpeed->isVisible());
        QVERIFY(!pSpeed->isEnabled());
        const QDate day = QDate::currentDate().addDays(-2);
        ChooseDay(day, nullptr);
        QTRY_VERIFY2_WITH_TIMEOUT(PlayingBackFrom(QTime(10, 0)), qPrintable(State()), 20000);
        QTRY_VERIFY(pSpeed->isVisible() && pSpeed->isEnabled());
        ChooseSpeed("pushButton_X4");
        QCOMPARE(pSpeed->text(), QString("4X"));
    }
};

QTEST_MAIN(TestSDCardE2E)
#include "tst_sdcard_e2e.moc"
