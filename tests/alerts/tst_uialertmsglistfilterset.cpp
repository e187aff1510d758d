// The alert filter popup: its rows taken from the filter and the account (10, 8 and 9 only with a camera
// that filters alert types), the select-all semantics, the date tab waiting for the day list, the OK and
// close results, the tab arrow and the rows' scroll margin.

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include "AlertListFixture.h"
#include "UIAlertMsgListFilterSet.h"
#include "UICalendarSelectValidDate.h"

// Builds the real popup on top of an account set up by CAlertListFixture, works its child widgets
// by object name, and reads the outcome from the row widgets and from the closing signal. Row
// states and signal arguments are flattened to short strings, so one comparison covers content,
// order and checks together. In each test the fixture comes first, since the popup builds its rows
// from the account when it is constructed. The declaration below lets a QVariant carry the list of
// type ids, which the closing signal delivers as its fifth argument.
Q_DECLARE_METATYPE(QList<int>)

class TestUIAlertMsgListFilterSet : public QObject {
    Q_OBJECT

    static STRU_ALERTMSG_FILTER AllFilter() {
        STRU_ALERTMSG_FILTER filter;
        filter.isAll = true;
        // The single entry 0 stands for every type: a popup built from it has all its type rows
        // checked, and OK hands {0} back as long as the type box stays checked.
        filter.listType = {0};
        filter.date = QDate::currentDate();
        return filter;
    }
    // The lookup is by object name, so renaming a widget in the form makes this return null, which
    // the callers dereference directly.
    static QListWidget* List(CUIAlertMsgListFilterSet& popup, const char* szName) {
        return popup.findChild<QListWidget*>(szName);
    }
    // The cast yields null for an item whose widget is not of the row class; device and type rows
    // share that class, so this serves both lists.
    static CUIAlertMsgListFilterSetAllDeviceListItem* Row(QListWidget* pList, int i) {
        return qobject_cast<CUIAlertMsgListFilterSetAllDeviceListItem*>(pList->itemWidget(pList->item(i)));
    }
    // The rows as "id:checked".
    static QStringList Rows(QListWidget* pList) {
        QStringList listRows;
        for (int i = 0; i < pList->count(); ++i) {
            QString strId;
            bool bOwn = false;
            // GetId also reports a second flag, which the comparison leaves out. For type rows the
            // id is the type number as text.
            Row(pList, i)->GetId(&strId, &bOwn);
            // The bool is formatted as an int, giving "CAM1:1" for a checked row and "CAM1:0" for
            // an unchecked one.
            listRows << QString("%1:%2").arg(strId).arg(Row(pList, i)->IsChecked());
        }
        return listRows;
    }
    static QCheckBox* Check(CUIAlertMsgListFilterSet& popup, const char* szName) {
        return popup.findChild<QCheckBox*>(szName);
    }
    // The closing signal's arguments as text.
    static QString Result(const QList<QVariant>& args) {
        // The text reads: accepted, all cameras, own ids, partner ids, types, date. Accepting with
        // CAM2 and type 1 unchecked gives "1 0 [CAM1,CAM3] [P1] [10,8,9,2,5,7]" followed by the
        // day.
        QStringList listTypes;
        for (int iType : args.at(4).value<QList<int>>()) {
            listTypes << QString::number(iType);
        }
        // The last four values go in through one arg() call, which replaces their places in a
        // single pass, so text inside an id is not taken for a place marker. A null date is
        // spelled out because it would otherwise format as an empty string.
        return QString("%1 %2 [%3] [%4] [%5] %6")
            .arg(args.at(0).toBool())
            .arg(args.at(1).toBool())
            .arg(args.at(2).toStringList().join(','), args.at(3).toStringList().join(','), listTypes.join(','),
                 args.at(5).toDate().isNull() ? QString("null") : args.at(5).toDate().toString(Qt::ISODate));
    }

private slots:
    // QSignalSpy looks argument types up by their name at run time, so the name must be registered
    // before the first spy on signal_closeMe is created.
    void initTestCase() { qRegisterMetaType<QList<int>>("QList<int>"); }

    void rowsFromAnAllFilter() {
        CAlertListFixture fixture;
        // The popup receives the address of this filter. Declared earlier, the filter and the
        // fixture are destroyed after the popup.
        const STRU_ALERTMSG_FILTER filter = AllFilter();
        CUIAlertMsgListFilterSet popup(&filter, nullptr);
        // Operable cameras in the map's order; the shared camera without the right is not offered.
        QCOMPARE(Rows(List(popup, "listWidget_allDevice")), (QStringList{"CAM1:1", "CAM2:1", "CAM3:1", "P1:1"}));
        QVERIFY(Check(popup, "checkBox_selectAll")->isChecked());
        // The three types that depend on a camera's capability come first, in the order 10, 8, 9,
        // and the four that are offered regardless follow.
        QCOMPARE(Rows(List(popup, "listWidget_allType")),
                 (QStringList{"10:1", "8:1", "9:1", "1:1", "2:1", "5:1", "7:1"}));
        QVERIFY(Check(popup, "checkBox_selectAllType")->isChecked());
        QCOMPARE(popup.findChild<QPushButton*>("pushButton")->text(), QString("All Cameras"));
        const QDate today = QDate::currentDate();
        // Month and day carry no leading zeros: the fifth of March reads "3-5".
        QCOMPARE(popup.findChild<QPushButton*>("pushButton_filterDate")->text(),
                 QString("%1-%2").arg(today.month()).arg(today.day()));
    }

    // A camera's name comes from its owner (a shared camera's from another account): markup in it is shown
    // as typed, never rendered.
    void cameraNamesArePlainText() {
        CAlertListFixture fixture;
        typeDeviceInfoMap devices = CAlertListFixture::StandardDevices();
        // A label left on automatic format detection would treat this name as rich text.
        devices["CAM2"].name = "<b>Big</b> <img src=x>";
        CAlertListFixture::CommitDevices(devices);
        const STRU_ALERTMSG_FILTER filter = AllFilter();
        CUIAlertMsgListFilterSet popup(&filter, nullptr);
        QStringList names;
        for (QLabel* pLabel : popup.findChildren<QLabel*>("label_deviceName")) {
            // text() returns the string as it was set, rendered or not, so the format is what
            // proves that the tags are not interpreted.
            QCOMPARE(pLabel->textFormat(), Qt::PlainText);
            names << pLabel->text();
        }
        // This also fails when no label was found at all, a case in which the loop above would
        // check nothing.
        QVERIFY2(names.contains("<b>Big</b> <img src=x>"), qPrintable(names.join('|')));
    }

    void rowsFromAChosenFilterAndTheTypeCapability() {
        CAlertListFixture fixture;
        // Without CAM1 no camera filters alert types: 10, 8 and 9 are not offered.
        typeDeviceInfoMap devices = CAlertListFixture::StandardDevices();
        devices.erase("CAM1");
        CAlertListFixture::CommitDevices(devices);
        STRU_ALERTMSG_FILTER filter = AllFilter();
        // With isAll off the check of each row comes from the id lists, and "Select All" starts
        // unchecked.
        filter.isAll = false;
        filter.listDIDQZ = {"CAM2", "P1"};  // P1 is a partner camera: only the partner list counts for it
        // CAM3 is the mirror case of P1: it is not a partner camera, so its entry in the partner
        // list does not check its row. Only CAM2 stands in the list that counts for it.
        filter.listDIDWQ = {"CAM3"};
        filter.listType = {2, 7};
        CUIAlertMsgListFilterSet popup(&filter, nullptr);
        QCOMPARE(Rows(List(popup, "listWidget_allDevice")), (QStringList{"CAM2:1", "CAM3:0", "P1:0"}));
        QVERIFY(!Check(popup, "checkBox_selectAll")->isChecked());
        QCOMPARE(Rows(List(popup, "listWidget_allType")), (QStringList{"1:0", "2:1", "5:0", "7:1"}));
        QVERIFY(!Check(popup, "checkBox_selectAllType")->isChecked());
    }

    void selectAllSemantics() {
        CAlertListFixture fixture;
        const STRU_ALERTMSG_FILTER filter = AllFilter();
        CUIAlertMsgListFilterSet popup(&filter, nullptr);
        popup.show();
        QVERIFY(QTest::qWaitForWindowExposed(&popup));
        QListWidget* pDevices = List(popup, "listWidget_allDevice");
        QCheckBox* pAll = Check(popup, "checkBox_selectAll");

        // Unchecking one row clears "Select All" and leaves the others checked.
        Row(pDevices, 1)->SetChecked(false);
        QVERIFY(!pAll->isChecked());
        QCOMPARE(Rows(pDevices), (QStringList{"CAM1:1", "CAM2:0", "CAM3:1", "P1:1"}));
        // Checking every row by hand does not check "Select All".
        QTest::mouseClick(Row(pDevices, 1), Qt::LeftButton, {}, QPoint(40, 20));
        // The click at (40, 20) lands on the row itself and toggles it, so the row reacts as a
        // whole and not just on its check box.
        QCOMPARE(Rows(pDevices), (QStringList{"CAM1:1", "CAM2:1", "CAM3:1", "P1:1"}));
        QVERIFY(!pAll->isChecked());
        // A press on the bar checks the box and every row; the box itself unchecks them all.
        QTest::mouseClick(popup.findChild<QWidget*>("widget_selectall"), Qt::LeftButton, {}, QPoint(20, 10));
        QVERIFY(pAll->isChecked());
        // The box loses its check in two ways that must be kept apart. Above, a row cleared it and
        // the other rows had to stay checked; here the box itself changes and has to take every
        // row with it.
        pAll->setChecked(false);
        QCOMPARE(Rows(pDevices), (QStringList{"CAM1:0", "CAM2:0", "CAM3:0", "P1:0"}));

        // The same for the types.
        QListWidget* pTypes = List(popup, "listWidget_allType");
        Row(pTypes, 0)->SetChecked(false);
        QVERIFY(!Check(popup, "checkBox_selectAllType")->isChecked());
        QCOMPARE(Rows(pTypes).mid(0, 2), (QStringList{"10:0", "8:1"}));
        // The row unchecked above has cleared this box, so setting it is a real change;
        // setChecked() on a box already checked would emit no toggle and leave row 0 as it was.
        Check(popup, "checkBox_selectAllType")->setChecked(true);
        // The ids stand before the colon, so ":0" can only come from an unchecked row.
        QVERIFY(!Rows(pTypes).join(' ').contains(":0"));
    }

    void okAndCloseResults() {
        CAlertListFixture fixture;
        const STRU_ALERTMSG_FILTER filter = AllFilter();
        const QString strToday = QDate::currentDate().toString(Qt::ISODate);
        {
            // Everything chosen: isAll and empty lists, whatever the rows show.
            CUIAlertMsgListFilterSet popup(&filter, nullptr);
            // The spy has to exist before the click, as it records only what is emitted after its
            // construction.
            QSignalSpy closed(&popup, &CUIAlertMsgListFilterSet::signal_closeMe);
            popup.findChild<QPushButton*>("pushButton_Ok")->click();
            QCOMPARE(closed.size(), 1);
            QCOMPARE(Result(closed.at(0)), QString("1 1 [] [] [0] %1").arg(strToday));
        }
        {
            // Chosen rows: explicit lists split by server; the types checked.
            CUIAlertMsgListFilterSet popup(&filter, nullptr);
            QSignalSpy closed(&popup, &CUIAlertMsgListFilterSet::signal_closeMe);
            // Row 1 of the cameras is CAM2 and row 3 of the types (10, 8, 9, 1) is type 1; these
            // are the two missing from the result below.
            Row(List(popup, "listWidget_allDevice"), 1)->SetChecked(false);
            Row(List(popup, "listWidget_allType"), 3)->SetChecked(false);
            popup.findChild<QPushButton*>("pushButton_Ok")->click();
            QCOMPARE(Result(closed.at(0)), QString("1 0 [CAM1,CAM3] [P1] [10,8,9,2,5,7] %1").arg(strToday));
        }
        {
            // Nothing chosen: empty lists, not all.
            CUIAlertMsgListFilterSet popup(&filter, nullptr);
            QSignalSpy closed(&popup, &CUIAlertMsgListFilterSet::signal_closeMe);
            Check(popup, "checkBox_selectAll")->setChecked(false);
            Check(popup, "checkBox_selectAllType")->setChecked(false);
            popup.findChild<QPushButton*>("pushButton_Ok")->click();
            // An empty type list means no type, unlike {0}, which means all of them. The result is
            // still an accepted one.
            QCOMPARE(Result(closed.at(0)), QString("1 0 [] [] [] %1").arg(strToday));
        }
        {
            CUIAlertMsgListFilterSet popup(&filter, nullptr);
            QSignalSpy closed(&popup, &CUIAlertMsgListFilterSet::signal_closeMe);
            popup.findChild<QPushButton*>("pushButton_close")->click();
            // Closing passes on nothing of the choice: the popup opened with everything checked,
            // yet the lists are empty and the date is null.
            QCOMPARE(Result(closed.at(0)), QString("0 0 [] [] [] null"));
        }
    }

    void dateTabWaitsForTheDays() {
        CAlertListFixture fixture;
        const STRU_ALERTMSG_FILTER filter = AllFilter();
        CUIAlertMsgListFilterSet popup(&filter, nullptr);
        popup.show();
        auto* pStack = popup.findChild<QStackedWidget*>("stackedWidget");
        QWidget* pArrow = popup.findChild<QWidget*>("alertmsgfiltersetarrow");
        // The arrow moves 126 pixels per tab: 98 under the cameras, 224 under the types, 350 under
        // the date.
        QCOMPARE(pArrow->geometry(), QRect(98, 65, 12, 6));
        popup.findChild<QPushButton*>("pushButton_type")->click();
        QCOMPARE(pStack->currentWidget()->objectName(), QString("page_filterType"));
        QCOMPARE(pArrow->geometry(), QRect(224, 65, 12, 6));
        // Row 3 is P1 and row 0 is type 10. Both must be missing from the request for the days,
        // which shows that it is built from the rows as they stand and not from the filter the
        // popup was opened with.
        Row(List(popup, "listWidget_allDevice"), 3)->SetChecked(false);
        Row(List(popup, "listWidget_allType"), 0)->SetChecked(false);

        fixture.log.clear();
        popup.findChild<QPushButton*>("pushButton_filterDate")->click();
        // P1 was the only partner camera, so the second id list is empty and two commas meet.
        QCOMPARE(fixture.log, QStringList{"GetAllAlertMsgDate(CAM1;CAM2;CAM3,,8;9;1;2;5;7)"});
        // The request alone does not switch the page; that happens when SetAlertDates delivers the
        // days.
        QCOMPARE(pStack->currentWidget()->objectName(), QString("page_filterType"));

        const QDate today = QDate::currentDate();
        popup.SetAlertDates({today.addDays(-1), today.addDays(-3)});
        QCOMPARE(pStack->currentWidget()->objectName(), QString("page_filterDate"));
        QCOMPARE(pArrow->geometry(), QRect(350, 65, 12, 6));
        auto* pCalendar = popup.findChild<CUICalendarSelectValidDate*>("widget_Calendar");
        // The selection starts at the filter's date, although today is not among the days
        // delivered.
        QCOMPARE(pCalendar->GetSelectedDate(), today);
        // The marked days carry the mark; the seven days up to today can be pressed, others not.
        int iMarked = 0;
        // The grid has six weeks of seven cells, so it also holds days of the neighbouring months.
        for (int i = 0; i < 42; ++i) {
            CUIButtonSelectValidDate* pCell = pCalendar->DayCell(i);
            const QDate date = pCell->GetDate();
            iMarked += pCell->HasRecord() ? 1 : 0;
            QCOMPARE(pCell->HasRecord(), date == today.addDays(-1) || date == today.addDays(-3));
            // The window includes both ends: today and the six days before it make seven.
            QCOMPARE(pCell->isEnabled(), date >= today.addDays(-6) && date <= today);
        }
        // The comparison per cell would also hold on a grid showing neither marked day, so at
        // least one mark is required.
        QVERIFY(iMarked >= 1);

        // A day pressed in the calendar is the result and the tab's caption once the tab is left.
        const QDate day = today.addDays(-3);
        // Returns false without pressing anything when the grid in view does not contain the day,
        // which lets the caller change the month and try again.
        auto pressDay = [pCalendar, day]() {
            for (int i = 0; i < 42; ++i) {
                if (pCalendar->DayCell(i)->GetDate() == day) {
                    QTest::mouseClick(pCalendar->DayCell(i), Qt::LeftButton);
                    return true;
                }
            }
            return false;
        };
        if (!pressDay()) {
            // Early in a month the day lies in the month before, beyond the grid's first row.
            pCalendar->slot_btnClickPreMonth();
            QVERIFY(pressDay());
        }
        QCOMPARE(pCalendar->GetSelectedDate(), day);
        // Going to the camera tab is what carries the calendar's day over into the caption of the
        // date tab.
        popup.findChild<QPushButton*>("pushButton")->click();
        QCOMPARE(popup.findChild<QPushButton*>("pushButton_filterDate")->text(),
                 QString("%1-%2").arg(day.month()).arg(day.day()));
        QSignalSpy closed(&popup, &CUIAlertMsgListFilterSet::signal_closeMe);
        popup.findChild<QPushButton*>("pushButton_Ok")->click();
        // The rows unchecked before the visit to the date tab are still left out: changing tabs
        // keeps the choice.
        QCOMPARE(Result(closed.at(0)),
                 QString("1 0 [CAM1,CAM2,CAM3] [] [8,9,1,2,5,7] %1").arg(day.toString(Qt::ISODate)));
    }

    void dateTabWithoutControllerStays() {
        CAlertListFixture fixture;
        // Registering null takes the place of the fixture's controller, so the popup finds nobody
        // to ask for the days.
        fixture.registry.Register(DEF_QZ_INTERFACE_ID_LOGICALERTMSG, nullptr);
        const STRU_ALERTMSG_FILTER filter = AllFilter();
        CUIAlertMsgListFilterSet popup(&filter, nullptr);
        popup.findChild<QPushButton*>("pushButton_filterDate")->click();
        // No answer could ever arrive, so the popup stays on the page it opened with.
        QCOMPARE(popup.findChild<QStackedWidget*>("stackedWidget")->currentWidget()->objectName(),
                 QString("page_filterDevice"));
    }

    void moreThanFiveRowsNarrowTheMargin_data() {
        QTest::addColumn<int>("cameras");
        QTest::addColumn<int>("margin");
        // The limit lies between five and six rows: the right margin drops from 18 to 12 as soon
        // as the sixth row exists.
        QTest::newRow("5 rows") << 5 << 18;
        QTest::newRow("6 rows") << 6 << 12;
    }
    void moreThanFiveRowsNarrowTheMargin() {
        QFETCH(int, cameras);
        QFETCH(int, margin);
        CAlertListFixture fixture;
        typeDeviceInfoMap devices;
        for (int i = 0; i < cameras; ++i) {
            STRU_DEVICE_INFO device;
            // The ids run from C0 upwards and serve as map key, uid and did alike, so each camera
            // is a distinct entry.
            device.uid = device.did = QString("C%1").arg(i);
            device.name = device.uid;
            devices[device.uid] = device;
        }
        CAlertListFixture::CommitDevices(devices);
        const STRU_ALERTMSG_FILTER filter = AllFilter();
        CUIAlertMsgListFilterSet popup(&filter, nullptr);
        QListWidget* pList = List(popup, "listWidget_allDevice");
        QCOMPARE(pList->count(), cameras);
        for (int i = 0; i < cameras; ++i) {
            // Every row is checked, since the first five must get the narrow margin too when a
            // sixth is present.
            QCOMPARE(Row(pList, i)->layout()->contentsMargins(), QMargins(10, 0, margin, 0));
        }
        // Without a type-filtering camera there are 4 type rows.
        QCOMPARE(Row(List(popup, "listWidget_allType"), 0)->layout()->contentsMargins(), QMargins(10, 0, 18, 0));
    }
};

// Supplies main() with an application object, which widgets need. The class has Q_OBJECT in a
// source file, so its generated moc code is included right after.
QTEST_MAIN(TestUIAlertMsgListFilterSet)
#include "tst_uialertmsglistfilterset.moc"
