// The SD-card time line against recording doubles of its single view and tile logic: the step rule, the
// strip's rounding and span widths, click and drag seeking with their clamps and tips, the hold repeat,
// packet merging, the player's position while the user seeks, zoom limits and the day queries.

#include <QAbstractEventDispatcher>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include "CameraShowDoubles.h"
#include "CameraShowSDCardControl.h"
#include "GlobalClock.h"
#include "LogicCameraShowOneDouble.h"

namespace {

const QDate kDay(2026, 3, 10);
const QColor kSpanColour(159, 106, 23);

QDateTime At(const char* szTime, int iDayOffset = 0) {
    return QDateTime(kDay.addDays(iDayOffset), QTime::fromString(QLatin1String(szTime), "hh:mm:ss"));
}

QString Text(const QDateTime& time) {
    return time.isValid() ? time.toString("yyyy-MM-dd hh:mm:ss") : QString("null");
}

typedef QList<QPair<QDateTime, uint>> typeSpans;

QMap<QDateTime, uint> Map(const typeSpans& listSpans) {
    QMap<QDateTime, uint> map;
    for (const auto& span : listSpans) {
        map.insert(span.first, span.second);
    }
    return map;
}

// The two spans most cases use: 08:00-09:00 and 10:00-11:00.
typeSpans TwoSpans() {
    return {{At("08:00:00"), 3600}, {At("10:00:00"), 3600}};
}

// The time line with its fresh-list requests written to the logic's log.
class CTestSDCardControl : public CCameraShowSDCardControl {
public:
    explicit CTestSDCardControl(QStringList* pLog) : m_pLog(pLog) {}

protected:
    void RequestRecordList() override { m_pLog->append("RequestRecordList()"); }

private:
    QStringList* m_pLog;
};

}  // namespace

Q_DECLARE_METATYPE(typeSpans)

class TestCameraShowSDCardControl : public QObject {
    Q_OBJECT

    QStringList m_listLog;    // the logic's calls and the fresh-list requests
    QStringList m_listUiLog;  // every call on the view double, with its uid
    CRecordingLogicOne* m_pLogic = nullptr;
    CRecordingVideoShowOne* m_pView = nullptr;
    CTestSDCardControl* m_pBar = nullptr;

    // The periods of the timers the bar runs now.
    QList<int> TimerPeriods() {
        QList<int> periods;
        for (const QAbstractEventDispatcher::TimerInfo& timer :
             QAbstractEventDispatcher::instance()->registeredTimers(m_pBar)) {
            periods << timer.interval;
        }
        return periods;
    }
    QWidget* Strip() { return m_pBar->findChild<QWidget*>("widget_showRecord"); }
    QPushButton* Button(const char* szName) { return m_pBar->findChild<QPushButton*>(szName); }
    QStringList Tips() { return m_pView->m_listCalls.filter("ShowSDCardSeekTip"); }
    // Sets the spans as one complete list and puts the centre on the time (as the player would).
    void Load(const typeSpans& listSpans, const QDateTime& center) {
        m_pBar->SetRecordInfo(Map(listSpans), true);
        m_pBar->SetCurrentTime(center);
        QCOMPARE(m_pBar->GetCenterTime(), center);
        m_listLog.clear();
        m_pView->m_listCalls.clear();
    }
    // The x of the first span pixel on the strip's second row, or -1.
    int FirstSpanColumn(int* pWidth = nullptr) {
        const QImage image = Strip()->grab().toImage();
        int iFirst = -1;
        int iWidth = 0;
        for (int x = 0; x < image.width(); ++x) {
            if (QColor(image.pixel(x, 1)) == kSpanColour) {
                if (iFirst < 0) {
                    iFirst = x;
                }
                ++iWidth;
            }
        }
        if (pWidth) {
            *pWidth = iWidth;
        }
        return iFirst;
    }

private slots:
    void init() {
        m_listLog.clear();
        m_listUiLog.clear();
        m_pLogic = new CRecordingLogicOne(&m_listLog);
        m_pView = new CRecordingVideoShowOne(nullptr, &m_listUiLog);
        m_pBar = new CTestSDCardControl(&m_listLog);
        STRU_CAMERASHOW_ITEM item;
        item.m_pUIOne = m_pView;
        item.m_pLogicOne = m_pLogic;
        m_pBar->SetCameraShowItem(item);
        m_pBar->resize(600, 64);
        m_pBar->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pBar));
    }
    void cleanup() {
        globalSetTimerScale(1);
        delete m_pBar;
        delete m_pView;
        delete m_pLogic;
    }

    void initialState() {
        QCOMPARE(m_pBar->GetZoomLevel(), 1);
        QCOMPARE(m_pBar->GetCenterTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
        QVERIFY(m_pBar->IsRecordEmpty());
        QVERIFY(Button("pushButton_SDCard_Large")->isEnabled());
        QVERIFY(Button("pushButton_SDCard_Small")->isEnabled());
        QCOMPARE(Strip()->height(), 34);
        QCOMPARE(m_pBar->height(), 64);
    }

    void stepTime_data() {
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("forward inside a span") << false << At("08:10:00") << true << 300 << At("08:15:00");
        QTest::newRow("forward over a gap to the next start")
            << false << At("08:58:00") << true << 300 << At("10:00:00");
        QTest::newRow("forward from a gap far from the next start")
            << false << At("09:30:00") << true << 300 << At("10:00:00");
        QTest::newRow("forward from a gap close to the next start")
            << false << At("09:58:00") << true << 300 << At("10:03:00");
        QTest::newRow("forward past the last span") << false << At("10:58:00") << true << 300 << At("11:00:00");
        QTest::newRow("forward 1800 jumps to the next start")
            << false << At("08:45:00") << true << 1800 << At("10:00:00");
        QTest::newRow("forward end exactly D away") << false << At("10:30:00") << true << 1800 << At("11:00:00");
        QTest::newRow("backward 100 s into a span jumps to the previous end")
            << false << At("10:01:40") << false << 300 << At("09:00:00");
        QTest::newRow("backward 1000 s into a span") << false << At("10:16:40") << false << 300 << At("10:11:40");
        QTest::newRow("backward from a gap close to the previous end")
            << false << At("09:02:00") << false << 300 << At("08:57:00");
        QTest::newRow("backward before the first start") << false << At("08:02:00") << false << 300 << At("08:00:00");
        QTest::newRow("no spans forward") << true << At("08:02:00") << true << 300 << At("08:02:00");
        QTest::newRow("no spans backward") << true << At("08:02:00") << false << 300 << At("08:02:00");
    }
    void stepTime() {
        QFETCH(bool, empty);
        QFETCH(QDateTime, from);
        QFETCH(bool, forward);
        QFETCH(int, seconds);
        QFETCH(QDateTime, expected);
        if (!empty) {
            m_pBar->SetRecordInfo(Map(TwoSpans()), true);
        }
        QCOMPARE(Text(m_pBar->StepTime(from, forward, seconds)), Text(expected));
    }

    // R(t): an exact half of S rounds down, anything above rounds up; the centre and the span start both
    // round. At level 1 (S = 10) a span start 100 s after a centre on a multiple of 10 lies 10 px right.
    void stripRounding_data() {
        QTest::addColumn<int>("centerOffset");
        QTest::addColumn<int>("startOffset");
        QTest::addColumn<int>("expectedDx");
        QTest::newRow("exact") << 0 << 100 << 10;
        QTest::newRow("centre below half") << 4 << 100 << 10;
        QTest::newRow("centre at half rounds down") << 5 << 100 << 10;
        QTest::newRow("centre above half rounds up") << 6 << 100 << 9;
        QTest::newRow("start at half rounds down") << 0 << 105 << 10;
        QTest::newRow("start above half rounds up") << 0 << 106 << 11;
    }
    void stripRounding() {
        QFETCH(int, centerOffset);
        QFETCH(int, startOffset);
        QFETCH(int, expectedDx);
        const QDateTime base = At("08:00:00");
        Load({{base.addSecs(startOffset), 600}}, base.addSecs(centerOffset));
        QCOMPARE(FirstSpanColumn() - Strip()->width() / 2, expectedDx);
    }

    void spanWidths_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("pixels");
        QTest::newRow("S-1 at level 1") << 1 << 9 << 1;
        QTest::newRow("S at level 1") << 1 << 10 << 1;
        QTest::newRow("S+1 at level 1") << 1 << 11 << 2;
        QTest::newRow("S-1 at level 2") << 2 << 59 << 1;
        QTest::newRow("S at level 2") << 2 << 60 << 1;
        QTest::newRow("S+1 at level 2") << 2 << 61 << 2;
        QTest::newRow("shorter than S at level 3") << 3 << 1 << 1;
        QTest::newRow("level 0") << 0 << 7 << 7;
    }
    void spanWidths() {
        QFETCH(int, level);
        QFETCH(int, seconds);
        QFETCH(int, pixels);
        while (m_pBar->GetZoomLevel() < level) {
            m_pBar->slot_btnClickSmall();
        }
        while (m_pBar->GetZoomLevel() > level) {
            m_pBar->slot_btnClickLarge();
        }
        const int s = DEF_SDCARD_TIMELINE_SCALE[level];
        const QDateTime base = QDateTime::fromSecsSinceEpoch(At("08:00:00").toSecsSinceEpoch() / 600 * 600);
        Load({{base.addSecs(20 * s), uint(seconds)}}, base);
        int iWidth = 0;
        QCOMPARE(FirstSpanColumn(&iWidth) - Strip()->width() / 2, 20);
        QCOMPARE(iWidth, pixels);
    }

    // A click moves the centre by its distance from the middle times S; the result is clamped to the
    // recordings with the limit tip, and the position is handed to the player.
    void click_data() {
        QTest::addColumn<QDateTime>("center");
        QTest::addColumn<int>("dx");
        QTest::addColumn<QDateTime>("expected");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("30 px left") << At("08:30:00") << -30 << At("08:25:00") << "0,0"
                                    << QStringList{"PlaySDCardAt(2026-03-10 08:25:00)"};
        QTest::newRow("30 px right into a gap")
            << At("08:58:00") << 30 << At("09:03:00") << "1,0"
            << QStringList{"RequestRecordList()", "PlaySDCardAt(2026-03-10 09:03:00)"};
        QTest::newRow("before the first start")
            << At("08:01:00") << -30 << At("08:00:00") << "0,1" << QStringList{"PlaySDCardAt(2026-03-10 08:00:00)"};
        QTest::newRow("past the last end")
            << At("10:58:00") << 30 << At("11:00:00") << "1,1" << QStringList{"RequestRecordList()", "OnSDCardFail(3)"};
    }
    void click() {
        QFETCH(QDateTime, center);
        QFETCH(int, dx);
        QFETCH(QDateTime, expected);
        QFETCH(QString, tip);
        QFETCH(QStringList, calls);
        Load(TwoSpans(), center);
        QTest::mouseClick(Strip(), Qt::LeftButton, {}, QPoint(Strip()->width() / 2 + dx, 17));
        QCOMPARE(Text(m_pBar->GetCenterTime()), Text(expected));
        QCOMPARE(Tips(), QStringList{QString("ShowSDCardSeekTip(%1,%2)").arg(Text(expected), tip)});
        QCOMPARE(m_listLog, calls);
    }

    // Dragging left moves later in time; past the last span it holds at its end with the limit tip, and
    // the release reports the end of the recordings instead of seeking.
    void dragPastTheEnd() {
        Load(TwoSpans(), At("10:50:00"));
        const int x = Strip()->width() / 2;
        QTest::mousePress(Strip(), Qt::LeftButton, {}, QPoint(x, 17));
        QTest::mouseMove(Strip(), QPoint(x - 30, 17));
        QCOMPARE(Text(m_pBar->GetCenterTime()), Text(At("10:55:00")));
        QCOMPARE(Tips().last(), QString("ShowSDCardSeekTip(%1,1,0)").arg(Text(At("10:55:00"))));
        QTest::mouseMove(Strip(), QPoint(x - 100, 17));
        QCOMPARE(Text(m_pBar->GetCenterTime()), Text(At("11:00:00")));
        QCOMPARE(Tips().last(), QString("ShowSDCardSeekTip(%1,1,1)").arg(Text(At("11:00:00"))));
        QVERIFY(m_listLog.isEmpty());
        QTest::mouseRelease(Strip(), Qt::LeftButton, {}, QPoint(x - 100, 17));
        QCOMPARE(m_listLog, (QStringList{"RequestRecordList()", "OnSDCardFail(3)"}));
    }

    // Without spans a click and a drag move freely and show no tip; rewind shows the limit tip, fast
    // forward nothing; a commit asks for a fresh list and seeks.
    void withoutSpans() {
        m_pBar->SetCurrentTime(At("08:00:00"));
        const int x = Strip()->width() / 2;
        QTest::mouseClick(Strip(), Qt::LeftButton, {}, QPoint(x + 6, 17));
        QCOMPARE(Text(m_pBar->GetCenterTime()), Text(At("08:01:00")));
        QTest::mousePress(Strip(), Qt::LeftButton, {}, QPoint(x, 17));
        QTest::mouseMove(Strip(), QPoint(x - 6, 17));
        QTest::mouseRelease(Strip(), Qt::LeftButton, {}, QPoint(x - 6, 17));
        QCOMPARE(Text(m_pBar->GetCenterTime()), Text(At("08:02:00")));
        QVERIFY(Tips().isEmpty());
        QCOMPARE(m_listLog, (QStringList{"RequestRecordList()", "PlaySDCardAt(2026-03-10 08:01:00)",
                                         "RequestRecordList()", "PlaySDCardAt(2026-03-10 08:02:00)"}));
        m_listLog.clear();
        m_pBar->OnFastForwardPressed();
        m_pBar->OnFastForwardReleased();
        QVERIFY(Tips().isEmpty());
        m_pBar->OnRewindPressed();
        m_pBar->OnRewindReleased();
        QCOMPARE(Tips(), QStringList{QString("ShowSDCardSeekTip(%1,0,1)").arg(Text(At("08:02:00")))});
        QCOMPARE(Text(m_pBar->GetCenterTime()), Text(At("08:02:00")));
        QVERIFY(m_listLog.isEmpty());
    }

    // Holding fast-forward: 300 s at once, then after 1000 ms 1800 s every 300 ms, jumping to the next
    // start over a long gap; at the end the repeat keeps showing the limit tip; the release commits.
    void holdFastForward() {
        Load(TwoSpans(), At("08:10:00"));
        m_pBar->OnFastForwardPressed();
        // The hold waits one period of 1000 ms, then repeats every 300 ms: the periods the bar asks for.
        QCOMPARE(TimerPeriods(), QList<int>{1000});
        QCOMPARE(Text(m_pBar->GetCenterTime()), Text(At("08:15:00")));
        QCOMPARE(Tips(), QStringList{QString("ShowSDCardSeekTip(%1,1,0)").arg(Text(At("08:15:00")))});
        // A second press while the hold runs only shows the limit tip.
        m_pBar->OnFastForwardPressed();
        QCOMPARE(Tips().size(), 2);
        QCOMPARE(Tips().last(), QString("ShowSDCardSeekTip(%1,1,1)").arg(Text(At("08:15:00"))));

        QTRY_COMPARE_WITH_TIMEOUT(Tips().size(), 3, 3000);
        QCOMPARE(TimerPeriods(), QList<int>{300});
        QCOMPARE(Text(m_pBar->GetCenterTime()), Text(At("08:45:00")));
        QTRY_COMPARE_WITH_TIMEOUT(Tips().size(), 4, 3000);
        QCOMPARE(Text(m_pBar->GetCenterTime()), Text(At("10:00:00")));
        QTRY_COMPARE_WITH_TIMEOUT(Tips().size(), 7, 5000);
        QCOMPARE(Tips().mid(4), (QStringList{QString("ShowSDCardSeekTip(%1,1,0)").arg(Text(At("10:30:00"))),
                                             QString("ShowSDCardSeekTip(%1,1,0)").arg(Text(At("11:00:00"))),
                                             QString("ShowSDCardSeekTip(%1,1,1)").arg(Text(At("11:00:00")))}));
        // The player's positions do not move the strip during the hold.
        m_pBar->SetCurrentTime(At("10:40:00"));
        QCOMPARE(Text(m_pBar->GetCenterTime()), Text(At("11:00:00")));
        QVERIFY(m_listLog.isEmpty());
        m_pBar->OnFastForwardReleased();
        QCOMPARE(m_listLog, (QStringList{"RequestRecordList()", "OnSDCardFail(3)"}));
        // The repeat stopped with the release: no timer of the hold is left to show another tip.
        QCOMPARE(TimerPeriods(), QList<int>{});
    }

    // Rewind held from 1000 s into a span: 300 s back at once; the release seeks there.
    void holdRewindRelease() {
        Load(TwoSpans(), At("10:16:40"));
        m_pBar->OnRewindPressed();
        QCOMPARE(Text(m_pBar->GetCenterTime()), Text(At("10:11:40")));
        // Fast-forward while rewind is held: the limit tip, nothing else.
        m_pBar->OnFastForwardPressed();
        m_pBar->OnFastForwardReleased();
        QCOMPARE(Text(m_pBar->GetCenterTime()), Text(At("10:11:40")));
        QCOMPARE(Tips(), (QStringList{QString("ShowSDCardSeekTip(%1,0,0)").arg(Text(At("10:11:40"))),
                                      QString("ShowSDCardSeekTip(%1,1,1)").arg(Text(At("10:11:40")))}));
        QVERIFY(m_listLog.isEmpty());
        m_pBar->OnRewindReleased();
        QCOMPARE(m_listLog, QStringList{"PlaySDCardAt(2026-03-10 10:11:40)"});
    }

    // Disabling the bar (playback failed) ends a running hold: the repeat stops, the release is not
    // needed, and a later press works again.
    void holdEndsWhenDisabled() {
        globalSetTimerScale(0.1);
        Load(TwoSpans(), At("08:10:00"));
        m_pBar->OnFastForwardPressed();
        QTRY_VERIFY(Tips().size() >= 2);  // the first repeat after 100 ms
        m_pBar->EnableByMask(enum_showone_control_timeline, false);
        m_pBar->OnFastForwardReleased();
        const int iTips = Tips().size();
        QTest::qWait(200);
        QCOMPARE(Tips().size(), iTips);
        QVERIFY(m_listLog.isEmpty());
        m_pBar->EnableByMask(enum_showone_control_timeline, true);
        m_pBar->SetCurrentTime(At("08:20:00"));  // the player moves the strip again
        QCOMPARE(Text(m_pBar->GetCenterTime()), Text(At("08:20:00")));
        m_pBar->OnRewindPressed();
        QCOMPARE(Text(m_pBar->GetCenterTime()), Text(At("08:15:00")));
        m_pBar->OnRewindReleased();
        QCOMPARE(m_listLog, QStringList{"PlaySDCardAt(2026-03-10 08:15:00)"});
    }

    // Packets accumulate until a complete one publishes them; the next packet starts a new list and
    // leaves the drawn one until it completes.
    void packets() {
        m_pBar->SetRecordInfo(Map({{At("08:00:00"), 60}}), false);
        QVERIFY(m_pBar->IsRecordEmpty());
        m_pBar->SetRecordInfo(Map({{At("08:00:00"), 120}, {At("10:00:00"), 60}}), true);
        std::set<QDate> setDays;
        QCOMPARE(m_pBar->GetRecordSecondsOfDay(kDay), 180);
        m_pBar->SetRecordInfo(Map({{At("09:00:00", 1), 60}}), false);
        QCOMPARE(m_pBar->GetRecordSecondsOfDay(kDay), 180);  // the drawn list is kept
        m_pBar->GetRecordDays(setDays);
        QCOMPARE(setDays, (std::set<QDate>{kDay}));
        m_pBar->SetRecordInfo(Map({{At("10:00:00", 1), 30}}), true);
        QCOMPARE(m_pBar->GetRecordSecondsOfDay(kDay), 0);
        QCOMPARE(m_pBar->GetRecordSecondsOfDay(kDay.addDays(1)), 90);
        QVERIFY(!m_listLog.contains("OnSDCardFail(1)"));
        // A complete empty list: no recording.
        m_pBar->SetRecordInfo({}, true);
        QVERIFY(m_pBar->IsRecordEmpty());
        QCOMPARE(m_listLog, QStringList{"OnSDCardFail(1)"});
        // ClearRecordInfo empties the drawn list only.
        m_pBar->SetRecordInfo(Map({{At("08:00:00"), 60}}), true);
        m_pBar->ClearRecordInfo();
        QVERIFY(m_pBar->IsRecordEmpty());
    }

    // The player's position moves the strip unless the user holds the strip, the bar is disabled or the
    // position lies past the recordings.
    void currentTime() {
        Load(TwoSpans(), At("08:30:00"));
        const int x = Strip()->width() / 2;
        QTest::mousePress(Strip(), Qt::LeftButton, {}, QPoint(x, 17));
        m_pBar->SetCurrentTime(At("08:40:00"));
        QCOMPARE(Text(m_pBar->GetCenterTime()), Text(At("08:30:00")));
        QTest::mouseRelease(Strip(), Qt::LeftButton, {}, QPoint(x, 17));
        QVERIFY(m_listLog.isEmpty());  // a click on the centre seeks nowhere
        m_pBar->SetCurrentTime(At("08:40:00"));
        QCOMPARE(Text(m_pBar->GetCenterTime()), Text(At("08:40:00")));
        m_pBar->EnableByMask(enum_showone_control_timeline, false);
        m_pBar->SetCurrentTime(At("08:50:00"));
        QCOMPARE(Text(m_pBar->GetCenterTime()), Text(At("08:40:00")));
        // A disabled bar takes no clicks either.
        QTest::mouseClick(Strip(), Qt::LeftButton, {}, QPoint(x - 30, 17));
        QCOMPARE(Text(m_pBar->GetCenterTime()), Text(At("08:40:00")));
        m_pBar->EnableByMask(enum_showone_control_timeline, true);
        m_pBar->SetCurrentTime(At("11:00:00"));
        QCOMPARE(Text(m_pBar->GetCenterTime()), Text(At("08:40:00")));
        QCOMPARE(m_listLog, QStringList{"OnSDCardFail(3)"});
    }

    void zoomLimits() {
        QPushButton* pLarge = Button("pushButton_SDCard_Large");
        QPushButton* pSmall = Button("pushButton_SDCard_Small");
        QTest::mouseClick(pLarge, Qt::LeftButton);
        QCOMPARE(m_pBar->GetZoomLevel(), 0);
        QVERIFY(!pLarge->isEnabled());
        m_pBar->slot_btnClickLarge();
        QCOMPARE(m_pBar->GetZoomLevel(), 0);
        for (int i = 0; i < 4; ++i) {
            m_pBar->slot_btnClickSmall();
        }
        QCOMPARE(m_pBar->GetZoomLevel(), 3);
        QVERIFY(!pSmall->isEnabled());
        QVERIFY(pLarge->isEnabled());
        QTest::mouseClick(pLarge, Qt::LeftButton);
        QCOMPARE(m_pBar->GetZoomLevel(), 2);
        QVERIFY(pSmall->isEnabled());
    }

    // Span ends are exclusive: a span ending exactly at midnight does not reach the next day.
    void dayQueries_data() {
        QTest::addColumn<typeSpans>("spans");
        QTest::addColumn<QString>("days");
        QTest::addColumn<QDateTime>("firstOfDay");      // of kDay
        QTest::addColumn<QDateTime>("firstOfNextDay");  // of kDay + 1
        QTest::addColumn<int>("seconds");               // of kDay
        QTest::addColumn<int>("secondsNextDay");
        QTest::newRow("two spans") << TwoSpans() << "10" << At("08:00:00") << QDateTime() << 7200 << 0;
        QTest::newRow("ends exactly at midnight")
            << typeSpans{{At("23:30:00"), 1800}} << "10" << At("23:30:00") << QDateTime() << 1800 << 0;
        QTest::newRow("one second past midnight")
            << typeSpans{{At("23:30:00"), 1801}} << "10,11" << At("23:30:00") << At("00:00:00", 1) << 1800 << 1;
        QTest::newRow("across midnight with a later span")
            << typeSpans{{At("23:00:00"), 7200}, {At("05:00:00", 1), 60}} << "10,11" << At("23:00:00")
            << At("00:00:00", 1) << 3600 << 3660;
        QTest::newRow("overlapping spans count once")
            << typeSpans{{At("08:00:00"), 3600}, {At("08:30:00"), 3600}, {At("08:40:00"), 60}} << "10" << At("08:00:00")
            << QDateTime() << 5400 << 0;
        QTest::newRow("over three days") << typeSpans{{At("22:00:00", -1), 2 * 86400}} << "9,10,11" << At("00:00:00")
                                         << At("00:00:00", 1) << 86400 << 79200;
        QTest::newRow("next day only") << typeSpans{{At("06:00:00", 1), 60}} << "11" << QDateTime() << At("06:00:00", 1)
                                       << 0 << 60;
    }
    void dayQueries() {
        QFETCH(typeSpans, spans);
        QFETCH(QString, days);
        QFETCH(QDateTime, firstOfDay);
        QFETCH(QDateTime, firstOfNextDay);
        QFETCH(int, seconds);
        QFETCH(int, secondsNextDay);
        m_pBar->SetRecordInfo(Map(spans), true);
        std::set<QDate> setDays{QDate(2020, 1, 1)};  // the set is added to, not emptied
        m_pBar->GetRecordDays(setDays);
        QStringList listDays;
        for (const QDate& day : setDays) {
            if (day != QDate(2020, 1, 1)) {
                listDays << QString::number(day.day());
            }
        }
        QCOMPARE(setDays.size(), size_t(listDays.size() + 1));
        QCOMPARE(listDays.join(','), days);
        QCOMPARE(Text(m_pBar->GetFirstRecordTimeOfDay(kDay)), Text(firstOfDay));
        QCOMPARE(Text(m_pBar->GetFirstRecordTimeOfDay(kDay.addDays(1))), Text(firstOfNextDay));
        QCOMPARE(m_pBar->GetRecordSecondsOfDay(kDay), seconds);
        QCOMPARE(m_pBar->GetRecordSecondsOfDay(kDay.addDays(1)), secondsNextDay);
    }

    void playPause() {
        m_pBar->SetPlaying(true);
        QVERIFY(Button("pushButton_SDCardPause")->isVisible());
        QVERIFY(!Button("pushButton_SDCardPlay")->isVisible());
        QTest::mouseClick(Button("pushButton_SDCardPause"), Qt::LeftButton);
        m_pBar->SetPlaying(false);
        QVERIFY(Button("pushButton_SDCardPlay")->isVisible());
        QTest::mouseClick(Button("pushButton_SDCardPlay"), Qt::LeftButton);
        QCOMPARE(m_listLog, (QStringList{"Pause()", "ContinuePlay()"}));
        m_pBar->EnableByMask(enum_showone_control_play_pause, false);
        QVERIFY(!Button("pushButton_SDCardPlay")->isEnabled());
        m_pBar->EnableByMask(enum_showone_control_timeline_strip, false);
        QVERIFY(!Strip()->isEnabled());
    }

    // The mouse on the rewind button holds like the Left key.
    void rewindButton() {
        Load(TwoSpans(), At("10:16:40"));
        QTest::mousePress(Button("pushButton_SDCard_Pre"), Qt::LeftButton);
        QCOMPARE(Text(m_pBar->GetCenterTime()), Text(At("10:11:40")));
        QTest::mouseRelease(Button("pushButton_SDCard_Pre"), Qt::LeftButton);
        QCOMPARE(m_listLog, QStringList{"PlaySDCardAt(2026-03-10 10:11:40)"});
    }
};

QTEST_MAIN(TestCameraShowSDCardControl)
#include "tst_camerashowsdcardcontrol.moc"
