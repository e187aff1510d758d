// The alert list page against recording doubles of the alert controller, the video area, the clip viewer,
// the device list and the camera-show manager: its four states with the loading animation, the filter taken
// from the device list's current row, the refresh through a busy controller, dropped results, the
// reselection of the viewer's alert, selection (watched mark, refusal, opening), deletion of the last row,
// previous/next, going back, and the filter popup's result.

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include "AlertListFixture.h"
#include "AlertMsgListView.h"
#include "UIMainFrameAlertMsgList.h"
#include "cache/CameraGroupCache.h"

// Plays the alert controller's part by calling the page's handlers directly, then reads the effect
// from the widgets, the model and a log that the fixture's doubles write. A load has a fixed
// order: ShowAlertPage requests the synchronisation of a day, OnRefreshFinished for that same day
// triggers the query, and OnGetAllAlertMsgResult fills the model and ends the loading state.
// Fixture and page are built anew for each test function and each data row, so filter, selection
// and log start fresh. Most tests clear the log just before the step they examine.
class TestUIMainFrameAlertMsgList : public QObject {
    Q_OBJECT

    CAlertListFixture* m_pFixture = nullptr;
    CUIMainFrameAlertMsgList* m_pPage = nullptr;

    QStackedWidget* Stack() { return m_pPage->findChild<QStackedWidget*>("stackedWidget"); }
    // The base type is enough for visibility and enabled state; a caller that wants a button's
    // text casts the result.
    QWidget* Child(const char* szName) { return m_pPage->findChild<QWidget*>(szName); }
    QLabel* Label(const char* szName) { return m_pPage->findChild<QLabel*>(szName); }
    // The log writes days in ISO form, so this can be put straight into an expected entry.
    QString Today() { return QDate::currentDate().toString(Qt::ISODate); }
    // Returned by reference, so that Log().clear() empties the fixture's own log and not a copy.
    QStringList& Log() { return m_pFixture->log; }
    // Picks out one kind of call and ignores the rest. Comparing Log() as a whole is stricter: it
    // also proves the order and that nothing else was called.
    QStringList Calls(const QString& strPrefix) { return m_pFixture->Calls(strPrefix); }
    // An invalid index has row -1, which is how the tests recognise that no row is current.
    int CurrentRow() { return m_pPage->GetListView()->currentIndex().row(); }

    // Opens the page and answers its synchronisation of today; the log is emptied before the answer.
    void OpenAndSync() {
        m_pPage->ShowAlertPage();
        Log().clear();
        // The day must match the filter's day, which is today when a page has just been opened;
        // for another day the page would start a new synchronisation instead of sending the query.
        m_pPage->OnRefreshFinished(false, QDate::currentDate());
    }
    void ShowList(const typeAlertMsgInfo& list) {
        OpenAndSync();
        m_pPage->OnGetAllAlertMsgResult(list);
        // Drops the query from the log, so that a test starting from a filled list sees just the
        // calls of its own actions.
        Log().clear();
    }
    static typeAlertMsgInfo ThreeAlerts() {
        // Rows 0, 1 and 2 are CAM1, CAM2 and P1 with falling times. The middle one arrives already
        // watched, and the last belongs to a partner camera.
        return {CAlertListFixture::Alert("CAM1", 300, 1), CAlertListFixture::Alert("CAM2", 200, 2, {}, {}, true),
                CAlertListFixture::Alert("P1", 100, 1)};
    }

private slots:
    void init() {
        m_pFixture = new CAlertListFixture;
        m_pPage = new CUIMainFrameAlertMsgList;
        m_pPage->InitListView();
        m_pPage->resize(195, 579);
        // Results are dropped while the page is hidden, so it has to be on screen before any test
        // delivers one.
        m_pPage->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pPage));
        // Showing the page already makes calls, such as EnablePreviousNext, which must not count
        // in a test.
        Log().clear();
    }
    void cleanup() {
        // The page goes first because it works with the doubles that the fixture holds, and hiding
        // or closing it can still call them.
        delete m_pPage;
        m_pPage = nullptr;
        delete m_pFixture;
        m_pFixture = nullptr;
    }

    void noCamerasHidesFilterAndDay() {
        // An empty account is a state of its own: the page must not start a synchronisation,
        // because there would be nothing to load, and so must not count as loading either.
        CAlertListFixture::CommitDevices({});
        m_pPage->ShowAlertPage();
        QCOMPARE(Stack()->currentIndex(), DEF_ALERTMSGLIST_PAGE_NODEVICE);
        QVERIFY(!Child("pushButton_alertMsgListFilter")->isVisible());
        QVERIFY(!Child("widget_day")->isVisible());
        QVERIFY(Label("label_noDevice")->text().contains("pair a Nimbo Home camera"));
        QVERIFY(Calls("StartRefresh").isEmpty());
        QVERIFY(!m_pPage->IsLoading());
    }

    void loadingStartsTheDaysSyncAndCyclesTheDots() {
        m_pPage->ShowAlertPage();
        QCOMPARE(Stack()->currentIndex(), DEF_ALERTMSGLIST_PAGE_LOADING);
        QVERIFY(Child("pushButton_alertMsgListFilter")->isVisible());
        QVERIFY(Child("widget_day")->isVisible());
        QCOMPARE(Label("label_alertMsgDay")->text(),
                 QString("%1-%2").arg(QDate::currentDate().month()).arg(QDate::currentDate().day()));
        // Filter and refresh stay locked during a load, so that no second one can be started by
        // hand until the result or the failure is in.
        QVERIFY(!Child("pushButton_alertMsgListFilter")->isEnabled());
        QVERIFY(!Child("pushButton_refresh")->isEnabled());
        QVERIFY(!Label("label_loadResult")->isVisible());
        // The whole log is compared, so no alerts are queried before the synchronisation has been
        // answered.
        QCOMPARE(Log(), QStringList{QString("StartRefresh(4,1,%1)").arg(Today())});
        QVERIFY(m_pPage->IsLoading());

        // The dots move one place on every tick: left, middle, right images.
        auto dots = [this]() {
            QString strDots;
            for (const char* szDot : {"widget_load1", "widget_load2", "widget_load3"}) {
                QWidget* pDot = Child(szDot);
                if (!pDot->isVisible()) {
                    // One hidden dot is enough to report "hidden", which matches no entry of the
                    // cycle, so a partly visible animation fails the test.
                    return QString("hidden");
                }
                const QString strStyle = pDot->styleSheet();
                // Takes the first character of the image's file name from the style sheet, the one
                // after the last slash. "132" means image 1 on the left, 3 in the middle and 2 on
                // the right.
                strDots += strStyle.mid(strStyle.lastIndexOf('/') + 1, 1);
            }
            return strDots;
        };
        // Each entry is the one before it turned by one place to the right, the last digit coming
        // to the front: 132, 213, 321, then 132 again.
        const QStringList listCycle{"132", "213", "321"};
        // The timer may have ticked since the page was opened, so the test takes up the cycle
        // wherever it stands. An unknown pattern gives -1 and fails on the next line.
        const int iFirst = listCycle.indexOf(dots());
        QVERIFY(iFirst >= 0);
        for (int i = 1; i <= 3; ++i) {
            // Waiting processes events, which lets the timer fire. Starting at index 2, the
            // expected indexes are 0, 1 and 2, so three steps cover the full circle.
            QTRY_COMPARE(dots(), listCycle.at((iFirst + i) % 3));
        }
    }

    void failedSyncShowsUnableToDownload() {
        m_pPage->ShowAlertPage();
        // The first argument reports failure. The page then stays in its loading state's view,
        // with the message in place of the dots, but no longer counts as loading.
        m_pPage->OnRefreshFinished(true, QDate::currentDate());
        QCOMPARE(Stack()->currentIndex(), DEF_ALERTMSGLIST_PAGE_LOADING);
        QVERIFY(Label("label_loadResult")->isVisible());
        QCOMPARE(Label("label_loadResult")->text(), QString("Unable to download"));
        for (const char* szDot : {"widget_load1", "widget_load2", "widget_load3"}) {
            QVERIFY(!Child(szDot)->isVisible());
        }
        QVERIFY(Child("pushButton_alertMsgListFilter")->isEnabled());
        QVERIFY(Child("pushButton_refresh")->isEnabled());
        QVERIFY(!m_pPage->IsLoading());
        // Without a successful synchronisation the alerts are not queried.
        QVERIFY(Calls("GetAllAlertMsgList").isEmpty());

        // Refresh starts again.
        Log().clear();
        // The button works only because the failure has unlocked it; the new load asks for the
        // same day and takes the message away.
        QTest::mouseClick(qobject_cast<QPushButton*>(Child("pushButton_refresh")), Qt::LeftButton);
        QCOMPARE(Calls("StartRefresh"), QStringList{QString("StartRefresh(4,1,%1)").arg(Today())});
        QVERIFY(!Label("label_loadResult")->isVisible());
        QVERIFY(m_pPage->IsLoading());
    }

    void resultShowsNoAlertsOrTheList_data() {
        QTest::addColumn<typeAlertMsgInfo>("list");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("rows");
        QTest::newRow("empty") << typeAlertMsgInfo() << DEF_ALERTMSGLIST_PAGE_EMPTY << 0;
        // The result is not empty, yet no row remains: the first alert has a camera the account
        // does not know, the second a known camera but type 6. The page is chosen by the rows left
        // over, not by the size of the result.
        QTest::newRow("only unknown cameras and type 6")
            << typeAlertMsgInfo{CAlertListFixture::Alert("GONE", 300, 1), CAlertListFixture::Alert("CAM1", 200, 6)}
            << DEF_ALERTMSGLIST_PAGE_EMPTY << 0;
        QTest::newRow("alerts") << ThreeAlerts() << DEF_ALERTMSGLIST_PAGE_LIST << 3;
    }
    void resultShowsNoAlertsOrTheList() {
        QFETCH(typeAlertMsgInfo, list);
        QFETCH(int, page);
        QFETCH(int, rows);
        OpenAndSync();
        // The entry lists own ids, partner ids, types and day. The shared camera without the right
        // to operate is absent, and 0 asks for all types.
        QCOMPARE(Calls("GetAllAlertMsgList"),
                 QStringList{QString("GetAllAlertMsgList(CAM1;CAM2;CAM3,P1,0,%1)").arg(Today())});
        // A finished synchronisation is only half of the load; the page keeps loading until the
        // alerts arrive.
        QVERIFY(m_pPage->IsLoading());
        m_pPage->OnGetAllAlertMsgResult(list);
        QCOMPARE(Stack()->currentIndex(), page);
        QCOMPARE(m_pPage->GetModel()->rowCount(), rows);
        QVERIFY(!m_pPage->IsLoading());
        QVERIFY(Child("pushButton_alertMsgListFilter")->isEnabled());
        QVERIFY(Child("pushButton_refresh")->isEnabled());
        if (page == DEF_ALERTMSGLIST_PAGE_EMPTY) {
            QCOMPARE(Label("label_5")->text(), QString("No Alerts Today"));
        }
        // No row is current when the viewer shows nothing of the list.
        QCOMPARE(CurrentRow(), -1);
        QVERIFY(Calls("ShowAlertMsg").isEmpty());
    }

    void filterFollowsTheDeviceListRow_data() {
        QTest::addColumn<bool>("group");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("query");
        // The place marker in each query is filled with today's date by the test itself.
        QTest::newRow("camera") << false << "CAM2"
                                << "GetAllAlertMsgList(CAM2,,0,%1)";
        QTest::newRow("partner camera") << false << "P1"
                                        << "GetAllAlertMsgList(,P1,0,%1)";
        // Both id lists are empty, and the query is sent that way. It must not widen to all
        // cameras, as it does when no row is current.
        QTest::newRow("camera without the right to operate") << false << "SHR"
                                                             << "GetAllAlertMsgList(,,0,%1)";
        QTest::newRow("group: operable members in grid order") << true << "GROUP"
                                                               << "GetAllAlertMsgList(CAM3;CAM1,P1,0,%1)";
        QTest::newRow("no row: every operable camera") << false << ""
                                                       << "GetAllAlertMsgList(CAM1;CAM2;CAM3,P1,0,%1)";
    }
    void filterFollowsTheDeviceListRow() {
        QFETCH(bool, group);
        QFETCH(QString, key);
        QFETCH(QString, query);
        if (key == "GROUP") {
            const int iGroup = CCameraGroupCache::GetInstance()->AddCameraGroup(
                "Mixed", 1, {{0, "CAM3"}, {1, "SHR"}, {2, "P1"}, {4, "GONE"}, {5, "CAM1"}});
            key = QString::number(iGroup);
        }
        // The row has to be set before the load begins, as the query is built for it.
        m_pFixture->deviceList.m_bCurrentIsGroup = group;
        m_pFixture->deviceList.m_strCurrentKey = key;
        OpenAndSync();
        QCOMPARE(Calls("GetAllAlertMsgList"), QStringList{query.arg(Today())});
        QCOMPARE(m_pPage->GetCurrentFilter(), std::make_pair(group, key));
        // Only the missing row means all cameras. The camera without the right also ends with
        // empty lists, but there isAll has to be false.
        QCOMPARE(m_pPage->GetFilter().isAll, key.isEmpty());
        QCOMPARE(qobject_cast<QPushButton*>(Child("pushButton_alertMsgListFilter"))->text(),
                 QString("Search Activities"));
    }

    void refreshWhileBusyWaitsThenSyncsTheFiltersDay() {
        m_pFixture->logic.m_bBusy = true;
        m_pPage->ShowAlertPage();
        // A busy controller gets no second request, but the page shows itself as loading and waits
        // for the running one to end.
        QVERIFY(Calls("StartRefresh").isEmpty());
        QVERIFY(m_pPage->IsLoading());
        // The running synchronisation was for another day: the filter's day is synchronised next.
        m_pFixture->logic.m_bBusy = false;
        m_pPage->OnRefreshFinished(false, QDate::currentDate().addDays(-2));
        // The end of the other day's synchronisation leads to a request for today and to no query,
        // since the alerts of the filter's day are not there yet.
        QCOMPARE(Log(), QStringList{QString("StartRefresh(4,1,%1)").arg(Today())});
        QVERIFY(m_pPage->IsLoading());
        m_pPage->OnRefreshFinished(false, QDate::currentDate());
        QCOMPARE(Calls("GetAllAlertMsgList").size(), 1);
    }

    void resultsDroppedWhenHiddenSignedOutOrNotLoading() {
        // Hidden.
        m_pPage->ShowAlertPage();
        // Hidden in the middle of a load, the page ignores both the end of the synchronisation and
        // a list of alerts.
        m_pPage->hide();
        Log().clear();
        m_pPage->OnRefreshFinished(false, QDate::currentDate());
        m_pPage->OnGetAllAlertMsgResult(ThreeAlerts());
        QVERIFY(Calls("GetAllAlertMsgList").isEmpty());
        QCOMPARE(m_pPage->GetModel()->rowCount(), 0);
        m_pPage->show();

        // Signed out.
        CQZUserInfoMgr::GetInstance()->SetAccountType(enum_account_type_none);
        // The page is visible again, so being hidden no longer explains the drop; now it is the
        // account type.
        m_pPage->OnRefreshFinished(false, QDate::currentDate());
        m_pPage->OnGetAllAlertMsgResult(ThreeAlerts());
        QVERIFY(Calls("GetAllAlertMsgList").isEmpty());
        QCOMPARE(m_pPage->GetModel()->rowCount(), 0);
        // The account must be signed in again, or the list needed for the last case would be
        // dropped as well.
        CQZUserInfoMgr::GetInstance()->SetAccountType(enum_account_type_quzen);

        // Not loading any more: a second result changes nothing.
        ShowList(ThreeAlerts());
        // If this were accepted, the model would hold one row instead of three.
        m_pPage->OnGetAllAlertMsgResult({CAlertListFixture::Alert("CAM1", 50, 1)});
        m_pPage->OnRefreshFinished(false, QDate::currentDate());
        QCOMPARE(m_pPage->GetModel()->rowCount(), 3);
        QVERIFY(Calls("GetAllAlertMsgList").isEmpty());
    }

    void viewersAlertSelectedAgainByDeviceTimeAndType() {
        // The viewer already shows an alert before the list is loaded, as after a refresh with an
        // alert open.
        m_pFixture->viewer.m_alert = CAlertListFixture::Alert("CAM1", 300, 2);
        OpenAndSync();
        // The alert of the unknown camera gets no row, so the other two become rows 0 and 1. They
        // agree in camera and time, and only the type tells that row 1 is the viewer's.
        m_pPage->OnGetAllAlertMsgResult({CAlertListFixture::Alert("GONE", 400, 2),
                                         CAlertListFixture::Alert("CAM1", 300, 1),
                                         CAlertListFixture::Alert("CAM1", 300, 2)});
        QCOMPARE(CurrentRow(), 1);
        // Selecting the row again also opens the alert again, just as a selection by the user
        // does.
        QCOMPARE(Calls("ShowAlertMsg"), QStringList{"ShowAlertMsg(CAM1,CAM1,300,2,null)"});
    }

    void selectingMarksWatchedOnceAndOpens() {
        m_pFixture->shows.m_iShowMode = 1;
        ShowList(ThreeAlerts());
        CAlertMsgListView* pView = m_pPage->GetListView();
        const QRect rect = pView->visualRect(m_pPage->GetModel()->index(0));
        // Item views receive the mouse on their viewport, and visualRect() gives its coordinates
        // for that widget.
        QTest::mouseClick(pView->viewport(), Qt::LeftButton, {}, rect.center());
        // The order matters: the live view is asked first, so a refusal leaves the alert unmarked,
        // and the running shows are closed before the alert is opened.
        QCOMPARE(Log(), (QStringList{"ConfirmLeaveLiveView()", "SetAlertMsgWatched(CAM1,300,1)", "CloseAll(0)",
                                     "ShowAlertMsg(CAM1,CAM1,300,1,null)", "IUIQZVideoShowMain::SetPage(2)"}));

        // Already watched (row 1 came so from the query; row 0 was just marked): no mark is sent again.
        m_pFixture->shows.m_iShowMode = 0;
        // Row 1 comes first because row 0 is still current from the click; making it current again
        // would be no change and would open nothing.
        for (int iRow : {1, 0}) {
            Log().clear();
            m_pPage->GetListView()->setCurrentIndex(m_pPage->GetModel()->index(iRow));
            QVERIFY(Calls("SetAlertMsgWatched").isEmpty());
            QCOMPARE(Calls("ShowAlertMsg").size(), 1);
            QCOMPARE(Calls("IUIQZVideoShowMain::SetPage"), QStringList{"IUIQZVideoShowMain::SetPage(2)"});
        }
    }

    void selectionRefusedByTheLiveViewClearsTheRow() {
        ShowList(ThreeAlerts());
        // The double now answers that the live view must not be left.
        m_pFixture->shows.m_bConfirmLeave = false;
        m_pPage->GetListView()->setCurrentIndex(m_pPage->GetModel()->index(2));
        QCOMPARE(CurrentRow(), -1);
        // Taking the selection back leaves no trace but the question itself: nothing is marked or
        // opened, and the device list's row is not reopened.
        QCOMPARE(Log(), QStringList{"ConfirmLeaveLiveView()"});
    }

    void alertOfACameraGoneIsMarkedButNotOpened() {
        ShowList(ThreeAlerts());
        typeDeviceInfoMap devices = CAlertListFixture::StandardDevices();
        devices.erase("P1");
        // The camera disappears after the list was loaded, so its row is still in the model and
        // can be selected.
        CAlertListFixture::CommitDevices(devices);
        m_pPage->GetListView()->setCurrentIndex(m_pPage->GetModel()->index(2));
        // The mark needs just the alert's own data and is sent, but without the camera nothing is
        // opened and the shown page does not change.
        QCOMPARE(Log(), (QStringList{"ConfirmLeaveLiveView()", "SetAlertMsgWatched(P1,100,1)"}));
    }

    void deletingTheLastRowReturnsToWelcome() {
        // Same camera and time, different type: the right row is removed only if the type is
        // compared too.
        ShowList({CAlertListFixture::Alert("CAM1", 300, 1), CAlertListFixture::Alert("CAM1", 300, 2)});
        m_pPage->GetListView()->setCurrentIndex(m_pPage->GetModel()->index(1));
        // Another row is left: it stays current or row 0 becomes current.
        m_pPage->UpdateAlertMsg(CAlertListFixture::Alert("CAM1", 300, 2));
        QCOMPARE(m_pPage->GetModel()->rowCount(), 1);
        // The removed row was the current one, so the selection moves on to the row that is left.
        QCOMPARE(CurrentRow(), 0);
        Log().clear();
        m_pPage->UpdateAlertMsg(CAlertListFixture::Alert("CAM1", 300, 1));
        QCOMPARE(m_pPage->GetModel()->rowCount(), 0);
        QCOMPARE(Stack()->currentIndex(), DEF_ALERTMSGLIST_PAGE_EMPTY);
        // With the last row gone the viewer is reset, full screen is ended and the video window
        // hidden. The complete log is compared, so a call added, dropped or moved in this sequence
        // shows up here.
        QCOMPARE(Log(), (QStringList{"IUIQZVideoShowMain::SetPage(0)", "Reset()", "AlertClip::SetFullScreen(0)",
                                     "IUIQZVideoShowMain::SetPage(0)", "IUIQZVideoShowMain::ToggleFullScreen(0)",
                                     "HideVideoWindow()"}));
    }

    void goingBackReopensTheDeviceListsRow() {
        m_pFixture->deviceList.m_strCurrentKey = "CAM1";
        ShowList(ThreeAlerts());
        m_pPage->GetListView()->setCurrentIndex(m_pPage->GetModel()->index(0));
        // Selecting the row has logged its own calls; from here on only the way back counts.
        Log().clear();
        m_pPage->ClearSelection();
        QCOMPARE(CurrentRow(), -1);
        // The welcome page is set before the device list reopens its row, so whatever that row
        // shows comes last and is not covered again.
        QCOMPARE(Log(), (QStringList{"IUIQZVideoShowMain::SetPage(0)", "ReopenCurrentItem()"}));
    }

    void previousAndNext_data() {
        // The columns are the number of alerts, the row current before (-1 for none), the
        // direction, the value returned and the row current after.
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("next");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("after");
        QTest::newRow("empty, previous") << 0 << -1 << false << false << -1;
        QTest::newRow("empty, next") << 0 << -1 << true << false << -1;
        // Without a current row both directions go to row 0, so even "previous" succeeds.
        QTest::newRow("none, previous") << 3 << -1 << false << true << 0;
        QTest::newRow("none, next") << 3 << -1 << true << true << 0;
        QTest::newRow("first, previous") << 3 << 0 << false << false << 0;
        QTest::newRow("first, next") << 3 << 0 << true << true << 1;
        QTest::newRow("middle, previous") << 3 << 1 << false << true << 0;
        // The ends do not wrap round: the call returns false and the row stays.
        QTest::newRow("last, next") << 3 << 2 << true << false << 2;
        QTest::newRow("last, previous") << 3 << 2 << false << true << 1;
    }
    void previousAndNext() {
        QFETCH(int, rows);
        QFETCH(int, current);
        QFETCH(bool, next);
        QFETCH(bool, result);
        QFETCH(int, after);
        // With 0 rows this is an empty list, so the page shows its empty state while the buttons
        // are tried.
        ShowList(ThreeAlerts().mid(0, rows));
        if (current >= 0) {
            m_pPage->GetListView()->setCurrentIndex(m_pPage->GetModel()->index(current));
        }
        // Making the starting row current has opened an alert, which must not be counted as part
        // of the move.
        Log().clear();
        QCOMPARE(next ? m_pPage->SelectNext() : m_pPage->SelectPrevious(), result);
        QCOMPARE(CurrentRow(), after);
        // A move opens the new row as a click does.
        QCOMPARE(Calls("ShowAlertMsg").size(), after != current ? 1 : 0);
    }

    void currentAlertAndPrevNextButtons() {
        // With false it is enough that the page is shown; with true a row must be current as well.
        QVERIFY(m_pPage->HasCurrentAlertMsg(false));
        QVERIFY(!m_pPage->HasCurrentAlertMsg(true));
        ShowList(ThreeAlerts());
        m_pPage->GetListView()->setCurrentIndex(m_pPage->GetModel()->index(0));
        QVERIFY(m_pPage->HasCurrentAlertMsg(true));
        Log().clear();
        m_pPage->hide();
        // The row is still selected, but a hidden page has no current alert for the viewer.
        QVERIFY(!m_pPage->HasCurrentAlertMsg(false));
        QCOMPARE(Log(), QStringList{"EnablePreviousNext(0)"});
        m_pPage->show();
        // Only the last entry is compared, as showing the page may log other calls before it.
        QCOMPARE(Log().last(), QString("EnablePreviousNext(1)"));
    }

    void filterPopupResultStartsARefresh() {
        OpenAndSync();
        m_pPage->OnGetAllAlertMsgResult(ThreeAlerts());
        QTest::mouseClick(qobject_cast<QPushButton*>(Child("pushButton_alertMsgListFilter")), Qt::LeftButton);
        CUIAlertMsgListFilterSet* pPopup = m_pPage->GetFilterPopup();
        QVERIFY(pPopup);
        QVERIFY(pPopup->isVisible());

        // Cancelled: the filter stays.
        QPointer<CUIAlertMsgListFilterSet> pGone(pPopup);
        // The slot is called directly with the arguments of the popup's closing signal. The first
        // one false means cancelled, so the empty lists and the null date must not reach the
        // filter.
        m_pPage->slot_alertMsgFilterSetClose(false, false, {}, {}, {}, QDate());
        QVERIFY(!m_pPage->GetFilterPopup());
        QTRY_VERIFY(pGone.isNull());
        QVERIFY(m_pPage->GetFilter().isAll);

        // OK with one camera, one type and a day three days ago.
        QTest::mouseClick(qobject_cast<QPushButton*>(Child("pushButton_alertMsgListFilter")), Qt::LeftButton);
        QVERIFY(m_pPage->GetFilterPopup());
        Log().clear();
        const QDate day = QDate::currentDate().addDays(-3);
        m_pPage->slot_alertMsgFilterSetClose(true, false, {"CAM2"}, {}, {1}, day);
        QVERIFY(!m_pPage->GetFilterPopup());
        QCOMPARE(Label("label_alertMsgDay")->text(), QString("%1-%2").arg(day.month()).arg(day.day()));
        // The accepted day goes into the caption and into a new synchronisation; the rows of the
        // old filter are removed straight away, before any answer.
        QCOMPARE(Log(), QStringList{QString("StartRefresh(4,1,%1)").arg(day.toString(Qt::ISODate))});
        QCOMPARE(m_pPage->GetModel()->rowCount(), 0);
        m_pPage->OnRefreshFinished(false, day);
        // The explicit choice reaches the query unchanged: CAM2 alone, no partner camera, type 1.
        QCOMPARE(Calls("GetAllAlertMsgList"),
                 QStringList{QString("GetAllAlertMsgList(CAM2,,1,%1)").arg(day.toString(Qt::ISODate))});

        // All cameras: the ids are taken again at query time.
        Log().clear();
        // The id lists are empty here because isAll replaces them, yet the query below names every
        // operable camera. The previous load has not received its alerts yet, so this also shows a
        // filter changed during a load.
        m_pPage->slot_alertMsgFilterSetClose(true, true, {}, {}, {0}, day);
        m_pPage->OnRefreshFinished(false, day);
        QCOMPARE(Calls("GetAllAlertMsgList"),
                 QStringList{QString("GetAllAlertMsgList(CAM1;CAM2;CAM3,P1,0,%1)").arg(day.toString(Qt::ISODate))});
    }

    void dayListGoesToTheOpenPopupOnly() {
        m_pPage->OnGetAllAlertMsgDateResult({QDate::currentDate()});  // no popup: nothing
        OpenAndSync();
        m_pPage->OnGetAllAlertMsgResult(ThreeAlerts());
        // The load had to be completed first, as the filter button is locked until then.
        QTest::mouseClick(qobject_cast<QPushButton*>(Child("pushButton_alertMsgListFilter")), Qt::LeftButton);
        CUIAlertMsgListFilterSet* pPopup = m_pPage->GetFilterPopup();
        auto* pStack = pPopup->findChild<QStackedWidget*>("stackedWidget");
        pPopup->findChild<QPushButton*>("pushButton_filterDate")->click();
        // The popup has asked for the days but keeps its first page; the page passing on the
        // answer is what opens the calendar.
        QCOMPARE(pStack->currentWidget()->objectName(), QString("page_filterDevice"));
        m_pPage->OnGetAllAlertMsgDateResult({QDate::currentDate()});
        QCOMPARE(pStack->currentWidget()->objectName(), QString("page_filterDate"));
    }
};

// Each test class has its own main(), so the two test sources have to be built as separate
// programs.
QTEST_MAIN(TestUIMainFrameAlertMsgList)
#include "tst_uimainframealertmsglist.moc"
