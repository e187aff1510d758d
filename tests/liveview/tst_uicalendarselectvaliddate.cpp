// The month calendar and its two date popups: the 6 x 7 cell mapping, the valid days of each mode, the
// month buttons, the choice of a day, the SD-card popup's result and the cloud popup's subscription texts,
// and that a popup answers a day only when OK ends it.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

#include "GlobalWidgetHelper.h"
#include "UICalendarSelectValidDate.h"

namespace {

// Returns null for an unknown name and the callers use the result unchecked, so the names must
// match the object names in the widgets.
QPushButton* Button(QWidget* pParent, const char* szName) {
    return pParent->findChild<QPushButton*>(QLatin1String(szName));
}

// The cell of the shown grid that holds the date, or null.
CUIButtonSelectValidDate* CellOf(CUICalendarSelectValidDate* pCalendar, QDate date) {
    // The cells hold consecutive dates, so a date occurs at most once and the first match is the
    // only one. A date outside the six weeks shown gives null; the caller has to page to its month
    // first.
    for (int i = 0; i < 42; ++i) {
        if (pCalendar->DayCell(i)->GetDate() == date) {
            return pCalendar->DayCell(i);
        }
    }
    return nullptr;
}

// Cells count row by row from the top left, seven to a row with Sunday first: index 34 is row 34 /
// 7 = 4, column 34 % 7 = 6, the Saturday of the fifth row. A date that is not shown gives -1.
int IndexOf(CUICalendarSelectValidDate* pCalendar, QDate date) {
    for (int i = 0; i < 42; ++i) {
        if (pCalendar->DayCell(i)->GetDate() == date) {
            return i;
        }
    }
    return -1;
}

// The in-month days of the shown grid that can be pressed, as day numbers.
QList<int> EnabledDaysOfMonth(CUICalendarSelectValidDate* pCalendar) {
    QList<int> listDays;
    for (int i = 0; i < 42; ++i) {
        CUIButtonSelectValidDate* pCell = pCalendar->DayCell(i);
        // The grid also shows days of the neighbouring months. Leaving them out keeps the day
        // numbers unambiguous, and since the cells run by date the list comes out ascending.
        if (pCell->IsInMonth() && pCell->isEnabled()) {
            listDays << pCell->GetDate().day();
        }
    }
    return listDays;
}

// Lets a table row or a constructor call spell out its marked days in place.
typeCalendarDays Days(std::initializer_list<QDate> listDays) {
    return typeCalendarDays(listDays);
}

// Noon in local time stays on the intended date when it is turned back into a local date, clear of
// the clock changes that some zones make around midnight.
uint Secs(QDate date) {
    return uint(QDateTime(date, QTime(12, 0)).toSecsSinceEpoch());
}

}  // namespace

// Needed to carry the day set as a test table column through addColumn and QFETCH. It has to stand
// outside the unnamed namespace and before the first use.
Q_DECLARE_METATYPE(typeCalendarDays)

class TestUICalendarSelectValidDate : public QObject {
    Q_OBJECT

private slots:
    // The first cell is the weekday of the 1st counted from Sunday as 0, and the last is that plus
    // the month's length less one. February 2020 starts on a Saturday and has 29 days: 6 and 6 +
    // 29 - 1 = 34. August 2020, with 31 days, reaches 36, in the sixth row.
    void monthFill_data() {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<int>("firstCell");
        QTest::addColumn<int>("lastCell");
        QTest::newRow("first day Sunday") << QDate(2020, 3, 1) << 0 << 30;
        QTest::newRow("first day Saturday") << QDate(2020, 2, 1) << 6 << 34;
        QTest::newRow("31 days from Saturday") << QDate(2020, 8, 1) << 6 << 36;
        QTest::newRow("year change") << QDate(2021, 1, 1) << 5 << 35;
    }
    void monthFill() {
        QFETCH(QDate, first);
        QFETCH(int, firstCell);
        QFETCH(int, lastCell);
        CUICalendarSelectValidDate calendar;
        calendar.SetCalendarMode(enum_calendar_mode_sdcard);
        // One mark, on the 10th, and no selected day: the calendar has to find the month to show
        // from the mark alone.
        calendar.SetValidDates(Days({first.addDays(9)}), QDate());

        // The shown month is given as the date of its first day.
        QCOMPARE(calendar.GetShownMonth(), first);
        QCOMPARE(calendar.findChild<QLabel*>("label_CurMonth")->text(),
                 QString("%1/%2").arg(first.year()).arg(first.month()));
        QCOMPARE(IndexOf(&calendar, first), firstCell);
        QCOMPARE(IndexOf(&calendar, first.addDays(first.daysInMonth() - 1)), lastCell);
        // Qt numbers the weekdays from Monday as 1, so 7 is Sunday: every row starts with a
        // Sunday.
        QCOMPARE(calendar.DayCell(0)->GetDate().dayOfWeek(), 7);
        for (int i = 0; i < 42; ++i) {
            CUIButtonSelectValidDate* pCell = calendar.DayCell(i);
            // Consecutive dates over the whole grid, also across the ends of the month and of the
            // year.
            QCOMPARE(pCell->GetDate(), calendar.DayCell(0)->GetDate().addDays(i));
            QCOMPARE(pCell->IsInMonth(), i >= firstCell && i <= lastCell);
            QCOMPARE(pCell->HasRecord(), pCell->GetDate() == first.addDays(9));
        }
        // In SD card mode a day can be pressed only if it is marked, so the 10th is the only one
        // left.
        QCOMPARE(EnabledDaysOfMonth(&calendar), QList<int>{10});
    }

    void selectableByMode_data() {
        // The alert rows are relative to today because that mode's window moves with the clock:
        // today and the six days before it, seven in all. So today - 6 can be chosen, while today
        // - 7 and tomorrow cannot.
        const QDate today = QDate::currentDate();
        QTest::addColumn<int>("mode");
        QTest::addColumn<typeCalendarDays>("marks");
        QTest::addColumn<QDate>("rangeStart");
        QTest::addColumn<QDate>("rangeEnd");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("tooltip");
        // SD card and alert mode each explain a refused day with their own tooltip; cloud mode
        // refuses without one.
        const QString strNotInRange = "The date you selected is not in the storage time range";
        const QString strSevenDays = "Activity alerts will only be saved for 7 days";
        const typeCalendarDays marks = Days({QDate(2020, 3, 3), QDate(2020, 3, 20)});
        QTest::newRow("sd marked") << 0 << marks << QDate() << QDate() << QDate(2020, 3, 3) << true << QString();
        QTest::newRow("sd unmarked") << 0 << marks << QDate() << QDate() << QDate(2020, 3, 4) << false << strNotInRange;
        QTest::newRow("alert today") << 1 << typeCalendarDays() << QDate() << QDate() << today << true << QString();
        QTest::newRow("alert today-6") << 1 << typeCalendarDays() << QDate() << QDate() << today.addDays(-6) << true
                                       << QString();
        QTest::newRow("alert today-7") << 1 << typeCalendarDays() << QDate() << QDate() << today.addDays(-7) << false
                                       << strSevenDays;
        QTest::newRow("alert tomorrow") << 1 << typeCalendarDays() << QDate() << QDate() << today.addDays(1) << false
                                        << strSevenDays;
        // In cloud mode a mark or the range is enough. The 3rd counts by its mark although the
        // range starts on the 10th, the 15th counts as the inclusive end of the range, and the
        // 16th has neither.
        QTest::newRow("cloud marked outside range")
            << 2 << marks << QDate(2020, 3, 10) << QDate(2020, 3, 15) << QDate(2020, 3, 3) << true << QString();
        QTest::newRow("cloud range without mark")
            << 2 << marks << QDate(2020, 3, 10) << QDate(2020, 3, 15) << QDate(2020, 3, 15) << true << QString();
        QTest::newRow("cloud outside both")
            << 2 << marks << QDate(2020, 3, 10) << QDate(2020, 3, 15) << QDate(2020, 3, 16) << false << QString();
    }
    void selectableByMode() {
        QFETCH(int, mode);
        QFETCH(typeCalendarDays, marks);
        QFETCH(QDate, rangeStart);
        QFETCH(QDate, rangeEnd);
        QFETCH(QDate, day);
        QFETCH(bool, enabled);
        QFETCH(QString, tooltip);
        CUICalendarSelectValidDate calendar;
        calendar.SetCalendarMode(mode);
        calendar.SetValidRange(rangeStart, rangeEnd);
        // The day is also passed as the selection. The grid shown afterwards has to contain it,
        // otherwise CellOf gives null and the row fails at the QVERIFY.
        calendar.SetValidDates(marks, day);
        CUIButtonSelectValidDate* pCell = CellOf(&calendar, day);
        QVERIFY(pCell);
        QCOMPARE(pCell->isEnabled(), enabled);
        QCOMPARE(pCell->toolTip(), tooltip);

        // Only an enabled cell answers a press.
        calendar.ClearSelection();
        QSignalSpy spy(&calendar, &CUICalendarSelectValidDate::signal_clickOneDay);
        QTest::mouseClick(pCell, Qt::LeftButton);
        QCOMPARE(spy.count(), enabled ? 1 : 0);
        QCOMPARE(calendar.GetSelectedDate(), enabled ? day : QDate());
    }

    // The month buttons follow the marked days (SD card) or the navigation range (cloud storage), while
    // paging back and forth.
    void monthButtons_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<typeCalendarDays>("marks");
        QTest::addColumn<QDate>("rangeStart");
        QTest::addColumn<QDate>("rangeEnd");
        QTest::addColumn<QString>("steps");     // p = previous month, n = next month
        QTest::addColumn<QString>("expected");  // "month pre next" after each state, starting with the first
        QTest::newRow("sd one month") << 0 << Days({QDate(2020, 3, 3), QDate(2020, 3, 20)}) << QDate() << QDate() << ""
                                      << "2020/3 0 0";
        // The calendar opens on the month of the latest mark. Paging goes through February
        // although nothing is marked there, and stops in January, the month of the earliest mark.
        QTest::newRow("sd two months apart")
            << 0 << Days({QDate(2020, 1, 10), QDate(2020, 3, 3)}) << QDate() << QDate() << "ppn"
            << "2020/3 1 0;2020/2 1 1;2020/1 0 1;2020/2 1 1";
        // Without marks there is only the current month and nowhere to page to.
        QTest::newRow("sd no marks")
            << 0 << typeCalendarDays() << QDate() << QDate() << ""
            << QString("%1/%2 0 0").arg(QDate::currentDate().year()).arg(QDate::currentDate().month());
        // The range from 20 February to 5 April lets both ends be reached by whole months, yet the
        // calendar still opens on March, where the mark is.
        QTest::newRow("cloud range over marks")
            << 2 << Days({QDate(2020, 3, 3)}) << QDate(2020, 2, 20) << QDate(2020, 4, 5) << "pnn"
            << "2020/3 1 1;2020/2 0 1;2020/3 1 1;2020/4 1 0";
        // The marks in January and May reach beyond the range in March. The calendar opens on May
        // with the next button disabled, so the "n" changes nothing and the same state appears
        // twice; the "p" then leads to April, with room on both sides.
        QTest::newRow("cloud marks widen range")
            << 2 << Days({QDate(2020, 1, 3), QDate(2020, 5, 1)}) << QDate(2020, 3, 1) << QDate(2020, 3, 31) << "np"
            << "2020/5 1 0;2020/5 1 0;2020/4 1 1";
        // Without a range the marks set no limit in cloud mode: previous stays enabled before the
        // only marked month, and next stays disabled even when February is shown.
        QTest::newRow("cloud no range") << 2 << Days({QDate(2020, 3, 3)}) << QDate() << QDate() << "p"
                                        << "2020/3 1 0;2020/2 1 0";
    }
    void monthButtons() {
        QFETCH(int, mode);
        QFETCH(typeCalendarDays, marks);
        QFETCH(QDate, rangeStart);
        QFETCH(QDate, rangeEnd);
        QFETCH(QString, steps);
        QFETCH(QString, expected);
        CUICalendarSelectValidDate calendar;
        calendar.SetCalendarMode(mode);
        // Left out for rows without a range, so that they test a calendar on which no range was
        // ever set.
        if (rangeStart.isValid()) {
            calendar.SetValidRange(rangeStart, rangeEnd);
        }
        calendar.SetValidDates(marks, QDate());
        // Writes a state as in the table. The enabled flags become 1 or 0, so "2020/3 1 0" is
        // March with only the previous button enabled.
        auto state = [&calendar]() {
            return QString("%1 %2 %3")
                .arg(calendar.findChild<QLabel*>("label_CurMonth")->text())
                .arg(Button(&calendar, "pushButton_preMonth")->isEnabled())
                .arg(Button(&calendar, "pushButton_nextMonth")->isEnabled());
        };
        // The state before the first step is recorded too, so a row with three steps has four
        // states.
        QStringList listStates{state()};
        for (QChar step : steps) {
            // Clicks the real button and does not call the slot, so that a disabled button has to
            // hold the month where it is.
            QTest::mouseClick(Button(&calendar, step == 'p' ? "pushButton_preMonth" : "pushButton_nextMonth"),
                              Qt::LeftButton);
            listStates << state();
        }
        QCOMPARE(listStates.join(';'), expected);
    }

    // The selection survives paging; a cell of a neighbouring month that shows the selected date is shown
    // selected; pressing the selected day again reports it again.
    void choosingADay() {
        CUICalendarSelectValidDate calendar;
        calendar.SetCalendarMode(enum_calendar_mode_sdcard);
        // The latest mark is in March, so March is shown and both days pressed next are in the
        // grid.
        calendar.SetValidDates(Days({QDate(2020, 2, 29), QDate(2020, 3, 1), QDate(2020, 3, 31)}), QDate());
        QSignalSpy spy(&calendar, &CUICalendarSelectValidDate::signal_clickOneDay);
        QTest::mouseClick(CellOf(&calendar, QDate(2020, 3, 31)), Qt::LeftButton);
        QTest::mouseClick(CellOf(&calendar, QDate(2020, 3, 1)), Qt::LeftButton);
        QTest::mouseClick(CellOf(&calendar, QDate(2020, 3, 1)), Qt::LeftButton);
        // The third press hits the day that is already selected and still has to be reported.
        QCOMPARE(spy.count(), 3);
        QCOMPARE(spy.at(2).at(0).toDate(), QDate(2020, 3, 1));
        QVERIFY(!CellOf(&calendar, QDate(2020, 3, 31))->IsSelected());
        QVERIFY(CellOf(&calendar, QDate(2020, 3, 1))->IsSelected());

        // February's last row shows 1 March.
        calendar.slot_btnClickPreMonth();
        // Paging refills the cells, so the selected date has to be kept by the calendar and not by
        // the cell that was pressed. In February's grid the 29th is cell 34 and 1 March is cell
        // 35, the first of the last row.
        QCOMPARE(calendar.GetSelectedDate(), QDate(2020, 3, 1));
        QVERIFY(CellOf(&calendar, QDate(2020, 3, 1))->IsSelected());
        QVERIFY(!CellOf(&calendar, QDate(2020, 3, 1))->IsInMonth());
        QTest::mouseClick(CellOf(&calendar, QDate(2020, 2, 29)), Qt::LeftButton);
        // The new choice also has to take the selection off a cell that belongs to the
        // neighbouring month.
        QVERIFY(!CellOf(&calendar, QDate(2020, 3, 1))->IsSelected());
        QCOMPARE(calendar.GetSelectedDate(), QDate(2020, 2, 29));
    }

    // Recordings on 3, 5 and 20 March: the popup shows March, only those days can be pressed; OK gives the
    // pressed day or null when none was pressed; Close gives null even after a press.
    void sdCardPopup_data() {
        QTest::addColumn<QDate>("press");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QDate>("result");
        // A null press date means that no day is pressed before the button.
        QTest::newRow("OK without a day") << QDate() << "pushButton_Ok" << QDate();
        QTest::newRow("OK after a day") << QDate(2020, 3, 5) << "pushButton_Ok" << QDate(2020, 3, 5);
        QTest::newRow("Close after a day") << QDate(2020, 3, 5) << "pushButton_close" << QDate();
        // The 6th has no recording, so its cell is disabled, the press does nothing and OK has no
        // day to give.
        QTest::newRow("unmarked day") << QDate(2020, 3, 6) << "pushButton_Ok" << QDate();
    }
    void sdCardPopup() {
        QFETCH(QDate, press);
        QFETCH(QString, button);
        QFETCH(QDate, result);
        CUICalendarSelectValidDateSDCard popup(Days({QDate(2020, 3, 3), QDate(2020, 3, 5), QDate(2020, 3, 20)}));
        QCOMPARE(popup.findChild<QLabel*>("label")->text(), QString("Select microSD card playback date"));
        auto* pCalendar = popup.findChild<CUICalendarSelectValidDate*>("widget_Calendar");
        QCOMPARE(pCalendar->GetShownMonth(), QDate(2020, 3, 1));
        QCOMPARE(EnabledDaysOfMonth(pCalendar), (QList<int>{3, 5, 20}));
        // The marked days all lie in March, so there is no other month to page to.
        QVERIFY(!Button(pCalendar, "pushButton_preMonth")->isEnabled());
        QVERIFY(!Button(pCalendar, "pushButton_nextMonth")->isEnabled());
        popup.show();
        QVERIFY(QTest::qWaitForWindowExposed(&popup));
        if (press.isValid()) {
            QTest::mouseClick(CellOf(pCalendar, press), Qt::LeftButton);
        }
        // The text made by qPrintable lives until the end of this statement, long enough for the
        // lookup by name.
        QTest::mouseClick(Button(&popup, qPrintable(button)), Qt::LeftButton);
        QTRY_VERIFY(!popup.isVisible());
        // Read after the popup has closed: the answer has to outlive the closing, because that is
        // when an opener asks for it.
        QCOMPARE(popup.GetSelectedDate(), result);
    }

    // Only the close button, the calendar and OK keep the mouse; the rest of the popup drags it.
    void popupControls() {
        CUICalendarSelectValidDateSDCard popup(Days({QDate(2020, 3, 3)}));
        popup.show();
        QVERIFY(QTest::qWaitForWindowExposed(&popup));
        // Fixed positions that depend on the popup's layout; when a control moves, these points
        // have to move with it.
        QVERIFY(popup.IsPointOnControl(QPoint(150, 200)));
        QVERIFY(popup.IsPointOnControl(QPoint(425, 15)));
        QVERIFY(popup.IsPointOnControl(QPoint(100, 410)));
        // Points beside the controls, where a press has to start a drag.
        QVERIFY(!popup.IsPointOnControl(QPoint(20, 60)));
        QVERIFY(!popup.IsPointOnControl(QPoint(20, 450)));
    }

    void cloudPopupTexts_data() {
        const QDate today = QDate::currentDate();
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<uint>("end");
        QTest::addColumn<uint>("payment");
        QTest::addColumn<QString>("expired");
        QTest::addColumn<QString>("validity");  // empty: hidden
        // The service state decides the text and not the dates: with state 0 the end lies ten days
        // ahead and is still not mentioned.
        QTest::newRow("no subscription") << 0 << true << Secs(today.addDays(10)) << 0u << "Currently no subscriptions"
                                         << QString();
        // Here the second line shows the next billing date instead of the service period.
        QTest::newRow("payment date") << 1 << false << Secs(today.addDays(10)) << Secs(QDate(2021, 5, 6))
                                      << "Subscriptions"
                                      << "Payment date:2021/05/06";
        // In the afternoon, noon ten days ahead is less than ten full days away, yet the text has
        // to say 10: the days are counted by date and not by elapsed hours.
        QTest::newRow("days left") << 2 << true << Secs(today.addDays(10)) << 0u
                                   << "10 days left on your service subscription"
                                   << "Service valid: 2020/01/02 - " + today.addDays(10).toString("yyyy/MM/dd");
        // A service that ends late today is on its last day, with 0 days left, and not yet
        // expired.
        QTest::newRow("last day") << 2 << true << uint(QDateTime(today, QTime(23, 59, 59)).toSecsSinceEpoch()) << 0u
                                  << "0 days left on your service subscription"
                                  << "Service valid: 2020/01/02 - " + today.toString("yyyy/MM/dd");
        QTest::newRow("expired") << 3 << true << Secs(today.addDays(-1)) << 0u
                                 << "Nimbo Cloud Service subscription has expired" << QString();
    }
    void cloudPopupTexts() {
        QFETCH(int, state);
        QFETCH(bool, flag);
        QFETCH(uint, end);
        QFETCH(uint, payment);
        QFETCH(QString, expired);
        QFETCH(QString, validity);
        STRU_CLOUDSTORAGE_STATS stats;
        stats.iServiceState = state;
        // The same start for all rows, because the expected validity texts in the table spell out
        // 2020/01/02.
        stats.uiServiceStart = Secs(QDate(2020, 1, 2));
        stats.uiServiceEnd = end;
        stats.iRollingDays = 7;
        stats.uiNextBillingDate = payment;
        stats.bCanceled = flag;
        CUICalendarSelectValidDateCloudStorage popup(typeCalendarDays(), stats, QDate());
        // A child widget counts as visible only once its window is shown, so without this the
        // check of the validity line below would fail for the rows that expect it.
        popup.show();
        QCOMPARE(popup.findChild<QLabel*>("label_expired")->text(), expired);
        auto* pValidity = popup.findChild<QLabel*>("label_Start2EndTime");
        QCOMPARE(pValidity->isVisible(), !validity.isEmpty());
        // A hidden line may hold any text, so its text is compared only when it has to be visible.
        if (!validity.isEmpty()) {
            QCOMPARE(pValidity->text(), validity);
        }
    }

    // A subscription keeps 7 days: today - 7 ... today can be chosen without recordings, older days only
    // with them; OK gives the day passed as select when nothing else was pressed.
    void cloudPopupWindow_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("offset");  // days from today
        QTest::addColumn<bool>("enabled");
        // The cloud window reaches one day further back than the alert window: with 7 rolling days
        // today - 7 can still be chosen and today - 8 cannot.
        QTest::newRow("today") << 2 << 0 << true;
        QTest::newRow("window start") << 2 << -7 << true;
        QTest::newRow("before the window") << 2 << -8 << false;
        QTest::newRow("recorded, before the window") << 2 << -20 << true;
        QTest::newRow("tomorrow") << 2 << 1 << false;
        // Without a subscription there is no window, so even today is refused and only recorded
        // days remain.
        QTest::newRow("no subscription, today") << 0 << 0 << false;
        QTest::newRow("no subscription, recorded") << 0 << -20 << true;
    }
    void cloudPopupWindow() {
        QFETCH(int, state);
        QFETCH(int, offset);
        QFETCH(bool, enabled);
        const QDate today = QDate::currentDate();
        STRU_CLOUDSTORAGE_STATS stats;
        stats.iServiceState = state;
        // The service runs ten days into the future, but the days to choose from still end today,
        // as the row for tomorrow shows.
        stats.uiServiceEnd = Secs(today.addDays(10));
        stats.iRollingDays = 7;
        stats.bCanceled = true;
        // The only recorded day, well before the window, so it can be chosen because of its
        // recording alone.
        const QDate select = today.addDays(-20);
        CUICalendarSelectValidDateCloudStorage popup(Days({select}), stats, select);
        auto* pCalendar = popup.findChild<CUICalendarSelectValidDate*>("widget_Calendar");
        const QDate day = today.addDays(offset);
        // The popup opens on the month of the recorded day, and no row asks for an earlier day, so
        // paging forward is enough. If today is 10 May, the popup opens on April because of 20
        // April, and one step leads to May. The loop ends only if each call moves the shown month
        // on.
        while (pCalendar->GetShownMonth() < QDate(day.year(), day.month(), 1)) {
            pCalendar->slot_btnClickNextMonth();
        }
        CUIButtonSelectValidDate* pCell = CellOf(pCalendar, day);
        QVERIFY(pCell);
        QCOMPARE(pCell->isEnabled(), enabled);

        popup.show();
        QVERIFY(QTest::qWaitForWindowExposed(&popup));
        QTest::mouseClick(Button(&popup, "pushButton_Ok"), Qt::LeftButton);
        QTRY_VERIFY(!popup.isVisible());
        // Looking at other months must not have changed the day handed in, so OK returns it in
        // every row, also where the examined cell is disabled.
        QCOMPARE(popup.GetSelectedDate(), select);
    }

    void cloudPopupClose() {
        STRU_CLOUDSTORAGE_STATS stats;
        // Opened with 3 March already selected, so a null result at the end shows that the close
        // button discards that day too.
        CUICalendarSelectValidDateCloudStorage popup(Days({QDate(2020, 3, 3)}), stats, QDate(2020, 3, 3));
        popup.show();
        QVERIFY(QTest::qWaitForWindowExposed(&popup));
        QTest::mouseClick(Button(&popup, "pushButton_close"), Qt::LeftButton);
        QTRY_VERIFY(!popup.isVisible());
        QCOMPARE(popup.GetSelectedDate(), QDate());
    }

    // Run modally as their openers run them, the popups answer a day only when OK ends them: ended by the
    // close button or by the end of the sign-in, neither the day the cloud popup opens on nor a day pressed
    // is an answer.
    void dayAnsweredOnlyWithOk_data() {
        QTest::addColumn<bool>("cloud");
        QTest::addColumn<bool>("press");
        QTest::addColumn<QString>("how");  // the button that ends the popup; empty: the sign-in ends
        QTest::addColumn<bool>("answered");
        // The cloud popup opens with the day already selected, so OK answers it without a press.
        // The SD card popup is given no such day, so its rows press one first.
        QTest::newRow("cloud, OK") << true << false << "pushButton_Ok" << true;
        QTest::newRow("cloud, close button") << true << false << "pushButton_close" << false;
        QTest::newRow("cloud, sign-in ended") << true << false << "" << false;
        QTest::newRow("cloud, day pressed, sign-in ended") << true << true << "" << false;
        QTest::newRow("SD card, day pressed, OK") << false << true << "pushButton_Ok" << true;
        QTest::newRow("SD card, day pressed, sign-in ended") << false << true << "" << false;
    }
    void dayAnsweredOnlyWithOk() {
        QFETCH(bool, cloud);
        QFETCH(bool, press);
        QFETCH(QString, how);
        QFETCH(bool, answered);
        const QDate day(2020, 3, 5);
        // Held through the common base class so that one run serves both kinds, and kept until the
        // end because the answer is read after exec() has returned.
        std::unique_ptr<CUICalendarSelectValidDatePopup> pPopup;
        if (cloud) {
            pPopup =
                std::make_unique<CUICalendarSelectValidDateCloudStorage>(Days({day}), STRU_CLOUDSTORAGE_STATS(), day);
        } else {
            pPopup = std::make_unique<CUICalendarSelectValidDateSDCard>(Days({day}));
        }
        auto* pCalendar = pPopup->findChild<CUICalendarSelectValidDate*>("widget_Calendar");
        // exec() does not return until the popup ends, so the presses have to come from a timer
        // that fires inside its event loop.
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&] {
            // The first timeouts may come before the popup is up. They do nothing and the timer
            // tries again, since ending the sign-in or clicking too early would not test a running
            // popup.
            if (QApplication::activeModalWidget() != pPopup.get() || !pPopup->isVisible()) {
                return;
            }
            // Stopped before acting, because the clicks below can run events and another timeout
            // would then press a second time.
            answer.stop();
            if (press) {
                QTest::mouseClick(CellOf(pCalendar, day), Qt::LeftButton);
            }
            if (how.isEmpty()) {
                // Ends the popup from outside, with neither of its buttons pressed.
                globalCloseSignInWindows();
            } else {
                QTest::mouseClick(Button(pPopup.get(), qPrintable(how)), Qt::LeftButton);
            }
        });
        answer.start(20);
        // The timer acts only once, so a popup that did not end at that action would keep the test
        // waiting here.
        pPopup->exec();
        // A null date stands for no answer, also in the rows where a day was selected when the
        // popup ended.
        QCOMPARE(pPopup->GetSelectedDate(), answered ? day : QDate());
    }
};

// Supplies main() with the application object that the widgets need. The moc output is included
// after it because the test class is defined in a source file and not in a header.
QTEST_MAIN(TestUICalendarSelectValidDate)
#include "tst_uicalendarselectvaliddate.moc"
