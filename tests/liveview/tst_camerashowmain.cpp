// The video area and the live-view area: page switching and what leaving a page stops, full screen,
// the group grid (placement, empty cells, selection frame, one-cell mode, removal), the help strip and
// the inactivity notice of a group.

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QWindow>

#include "CameraShowGroupItemEmpty.h"
#include "CameraShowGroupTopHelp.h"
#include "CameraShowMgr.h"
#include "GlobalClock.h"
#include "QZRecordingDoubles.h"
#include "UICameraShowMainWidget.h"
#include "UICameraShowNotifyPauseVideo.h"
#include "UIVideoShowMainWidget.h"
#include "VideoShowHostedPage.h"

// A camera cell as the area sees it: a widget with SetSelected(selected, takeFocus).
class CTestCell : public QWidget {
    Q_OBJECT
public:
    // The parent is the group page, so a cell sits in the same widget tree as the grid it is
    // placed in and shows up when that page is grabbed.
    explicit CTestCell(QWidget* pParent) : QWidget(pParent) {
        // A plain QWidget subclass does not paint a style sheet background without this attribute.
        // The blue is neither of the two frame colours the tests look for, so a pixel read inside
        // the cell by mistake would not match.
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet("background-color: rgb(0, 0, 255);");
    }
    // Q_INVOKABLE lets the method be called by name through the meta-object, so a caller needs no
    // knowledge of this class. The two bools are written as digits: SetSelected(true, false) is
    // recorded as "SetSelected(1,0)".
    Q_INVOKABLE void SetSelected(bool bSelected, bool bTakeFocus) {
        m_listCalls << QString("SetSelected(%1,%2)").arg(bSelected).arg(bTakeFocus);
    }
    QStringList m_listCalls;
};

// A page of another subsystem as the main frame hands it over: its widget, the registry id it answers, and
// the two calls the area makes, recorded (binding as "ConnectAlertLogic", what it does for the clip viewer).
class CTestHostedPage : public IVideoShowHostedPage {
public:
    // All pointers are borrowed and none is deleted here. The widget, the interface and the log
    // must outlive the time the page is hosted, which is why the tests unhost a page before its
    // local objects go away.
    CTestHostedPage(QWidget* pWidget, int iId, IQZInterface* pInterface, QStringList* pLog)
        : m_pWidget(pWidget), m_iId(iId), m_pInterface(pInterface), m_pLog(pLog) {}
    QWidget* GetPageWidget() override { return m_pWidget; }
    // Answers a single id and gives null for any other, so a test can tell whether the area asked
    // this page or found the interface elsewhere.
    IQZInterface* GetInterface(int iId) override { return iId == m_iId ? m_pInterface : nullptr; }
    void BindLogic() override { *m_pLog << "ConnectAlertLogic"; }
    void UpdatePopupGeometry() override { *m_pLog << "UpdatePopupGeometry"; }

private:
    QWidget* m_pWidget;
    int m_iId;
    IQZInterface* m_pInterface;
    QStringList* m_pLog;
};

// The slots run in the order they are declared, on one window that initTestCase builds and
// cleanupTestCase deletes. The recording doubles write their calls into m_log, and the tests
// compare that list to see what a page switch or a click set off.
class TestCameraShowMain : public QObject {
    Q_OBJECT

    QStringList m_log;
    CRecordingRegistry m_registry;
    CRecordingUIMain m_main;
    CRecordingCloudPlayback m_cloud{&m_log};
    // Owns the widget tree: m_pVideo is its child and is deleted with it, so m_pVideo and m_pLive
    // must not be used after cleanupTestCase.
    QWidget* m_pWindow = nullptr;
    CUIVideoShowMainWidget* m_pVideo = nullptr;
    CUICameraShowMainWidget* m_pLive = nullptr;

    // Page 1 of the live area holds the group grid; page 0 holds the single view.
    QWidget* GroupMain() { return m_pLive->GetPageWidget(1); }
    QGridLayout* Grid() { return GroupMain()->findChild<QGridLayout*>("gridLayout"); }
    // Returns the place as QPoint(row, column), so x is the row and y the column. In the four-cell
    // grid position 2 gives QPoint(1, 0). A widget that is not in the layout gives (-1, -1),
    // because indexOf returns -1 and the position is then not asked for.
    QPoint GridPlace(QWidget* pCell) {
        int iRow = -1, iColumn = -1, iRowSpan = 0, iColumnSpan = 0;
        const int iIndex = Grid()->indexOf(pCell);
        if (iIndex >= 0) {
            Grid()->getItemPosition(iIndex, &iRow, &iColumn, &iRowSpan, &iColumnSpan);
        }
        return QPoint(iRow, iColumn);
    }
    // Builds a four-cell group with test cells at the given positions. The returned list follows
    // the order of the argument, not the grid position: after BuildFour({0, 3}) the cell at
    // position 3 is listCells[1]. The caller hands the list to DropCells at the end.
    QList<CTestCell*> BuildFour(const QList<int>& listPositions) {
        QMap<int, QWidget*> mapCells;
        QList<CTestCell*> listCells;
        for (int iPosition : listPositions) {
            auto* pCell = new CTestCell(GroupMain());
            pCell->setObjectName(QString("cell%1").arg(iPosition));
            mapCells.insert(iPosition, pCell);
            listCells << pCell;
        }
        STRU_CAMERA_GROUP_INFO group;
        group.strName = "Garden";
        // Type 0 is the two by two grid and type 1 the three by three grid, as the counts of empty
        // cells in gridPlacement show.
        group.iType = 0;
        m_pLive->BuildGroupGrid(group, mapCells);
        return listCells;
    }
    // The area holds raw pointers to the cells and hands them out through GetCells and
    // GetSelectedCell, so it has to let go of them before they are deleted. The test owns the
    // cells throughout; swapping the two steps would leave the area with dead pointers.
    void DropCells(const QList<CTestCell*>& listCells) {
        m_pLive->ClearCells();
        qDeleteAll(listCells);
    }
    // The colour of the frame line just above the cell, in a grab of the grid.
    QColor FrameColour(QWidget* pCell) {
        // Lets pending layout and style work finish first; otherwise the grab could still show the
        // frame from before the last selection change.
        QCoreApplication::processEvents();
        const QImage image = GroupMain()->grab().toImage();
        // The point is halfway along the cell's width and one pixel above its top edge (y = -1),
        // then mapped to the coordinates of the grabbed widget. That pixel belongs to the gap
        // around the cell, where the frame is drawn.
        const QPoint pt = pCell->mapTo(GroupMain(), QPoint(pCell->width() / 2, -1));
        return image.pixelColor(pt);
    }

private slots:
    void initTestCase() {
        globalSetTimerScale(0);
        m_pWindow = new QWidget;
        m_pWindow->resize(900, 700);
        auto* pLayout = new QHBoxLayout(m_pWindow);
        // Without margins the area fills the whole window, so no border of the window's own layout
        // takes part in the geometry.
        pLayout->setContentsMargins(0, 0, 0, 0);
        m_pVideo = new CUIVideoShowMainWidget(m_pWindow);
        pLayout->addWidget(m_pVideo);
        m_pLive = m_pVideo->GetCameraShowMain();
        m_main.m_pWidget = m_pWindow;
        m_registry.m_mapInterfaces.insert(DEF_QZ_INTERFACE_ID_UIMAIN, &m_main);
        m_registry.m_mapInterfaces.insert(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGE, &m_cloud);
        // Both ids are resolved through the video area itself, so the registry hands out the same
        // pointers that registryIds checks.
        for (int iId : {DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN, DEF_QZ_INTERFACE_ID_UICAMERAVIDEOSHOWMAIN}) {
            m_registry.m_mapInterfaces.insert(iId, m_pVideo->GetInterface(iId));
        }
        globalSetInterfaceMgr(&m_registry);
        m_pWindow->show();
        // isVisible() is true only when all ancestors are shown too, so the visibility checks in
        // the tests need this window on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(m_pWindow));
    }
    void cleanupTestCase() {
        // The window goes while the registry is still installed, so a lookup made during its
        // destruction does not meet a null registry.
        delete m_pWindow;
        globalSetInterfaceMgr(nullptr);
    }
    // Runs before each test function and each data row, but resets only the log. The current page,
    // the full-screen state and the timers carry over, so a test selects the page it needs and
    // puts back what it changed.
    void init() { m_log.clear(); }

    void registryIds() {
        // The two-step cast fixes the path to IQZInterface through the named interface. With
        // several interface bases the address depends on that path, and the test compares
        // addresses.
        QCOMPARE(m_pVideo->GetInterface(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN),
                 static_cast<IQZInterface*>(static_cast<IUIQZVideoShowMain*>(m_pVideo)));
        QCOMPARE(m_pVideo->GetInterface(DEF_QZ_INTERFACE_ID_UICAMERAVIDEOSHOWMAIN),
                 static_cast<IQZInterface*>(static_cast<IUIQZCameraVideoShowMain*>(m_pLive)));
        QVERIFY(m_pVideo->GetInterface(DEF_QZ_INTERFACE_ID_UIBINDDEVICE));  // the add-camera wizard's page
        // No page is hosted at this point, so the clip viewer's id has no answer. The main frame's
        // id is in the registry, yet the area does not pass it on: it answers only for its own
        // pages.
        QVERIFY(!m_pVideo->GetInterface(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWALERTMSG));
        QVERIFY(!m_pVideo->GetInterface(DEF_QZ_INTERFACE_ID_UIMAIN));
    }

    void setPage_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        // The page expected after the second switch. It differs from "to" when that number is not
        // a page: with pages 0 to 5, asking for 9 leaves page 2 showing.
        QTest::addColumn<int>("shown");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("welcome to live") << 0 << 1 << 1 << QStringList();
        QTest::newRow("live to live") << 1 << 1 << 1 << QStringList();
        QTest::newRow("live to welcome") << 1 << 0 << 0 << QStringList();
        // Leaving the cloud page clears its device once. The next row shows that choosing the page
        // already open does not count as leaving it.
        QTest::newRow("cloud to welcome") << 3 << 0 << 0 << QStringList{"ClearDevice()"};
        QTest::newRow("cloud to cloud") << 3 << 3 << 3 << QStringList();
        QTest::newRow("alert to nine") << 2 << 9 << 2 << QStringList();
        QTest::newRow("wizard to purchase") << 5 << 4 << 4 << QStringList();
        QTest::newRow("purchase to wizard") << 4 << 5 << 5 << QStringList();
    }
    void setPage() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, shown);
        QFETCH(QStringList, calls);
        m_pVideo->SetPage(from);
        QCOMPARE(m_pVideo->GetCurrentPage(), from);
        // The first switch may itself leave a page and log a call. After the "cloud to cloud" row
        // the area is on page 3, so SetPage(2) of the next row logs ClearDevice(), which is not
        // what that row tests.
        m_log.clear();
        m_pVideo->SetPage(to);
        QCOMPARE(m_pVideo->GetCurrentPage(), shown);
        QCOMPARE(m_log, calls);
        // Indexed by page number, so the order must match the stack: shown = 2 expects
        // "page_AlertMsg". This checks the widget really on top, not just the number
        // GetCurrentPage returns.
        const QString strExpected[] = {"page_empty",           "pagevideobk",
                                       "page_AlertMsg",        "page_CloudStorageWatch",
                                       "page_CloudStorageBuy", "page_bindDevice"};
        QCOMPARE(m_pVideo->findChild<QStackedWidget*>("stackedWidget")->currentWidget()->objectName(),
                 strExpected[shown]);
    }

    // Page 2 hosts the clip viewer handed over by the main frame: the area connects it at Init, answers
    // its id, re-places its popups with its own, and stops it when page 2 is left.
    void alertMsgPage() {
        CRecordingAlertClip viewer(&m_log);
        auto* pViewerWidget = new QWidget;
        pViewerWidget->setObjectName("viewer");
        // Viewer and page live on the stack here, so both the registry entry and the hosting have
        // to be undone before the function returns.
        CTestHostedPage page(pViewerWidget, DEF_QZ_INTERFACE_ID_UIVIDEOSHOWALERTMSG, &viewer, &m_log);
        m_pVideo->SetHostedPage(2, &page);
        QCOMPARE(pViewerWidget->parentWidget()->objectName(), QString("page_AlertMsg"));
        QCOMPARE(m_pVideo->GetInterface(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWALERTMSG), static_cast<IQZInterface*>(&viewer));
        // Hosted and registered, so a lookup through the global registry finds the same viewer as
        // the area's own GetInterface.
        m_registry.m_mapInterfaces.insert(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWALERTMSG, &viewer);
        m_log.clear();
        m_pVideo->Init();
        QCOMPARE(m_log, QStringList{"ConnectAlertLogic"});
        m_pVideo->SetPage(2);
        m_log.clear();
        m_pVideo->UpdatePopupGeometry();
        QVERIFY(m_log.contains("UpdatePopupGeometry"));
        // Opening the page and moving the popups have logged calls by now. From here an empty list
        // proves that choosing page 2 again does not stop the viewer, and the later switch to 0
        // must log the stop and nothing else.
        m_log.clear();
        m_pVideo->SetPage(2);
        QVERIFY(m_log.isEmpty());
        m_pVideo->SetPage(0);
        QCOMPARE(m_log, QStringList{"HideVideoWindow()"});
        m_registry.m_mapInterfaces.remove(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWALERTMSG);
        m_pVideo->SetHostedPage(2, nullptr);
        // Deleted last, once the area no longer hosts it.
        delete pViewerWidget;
    }

    // Only the pages of other subsystems take a hosted page; a second page, or none, takes the first one's
    // widget off the host, and its ids are no longer answered.
    void hostedPageSlots_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("id");
        // The object name of the stack page that should take the widget; an empty string means the
        // area refuses a hosted page there. Page 6 is refused because it lies beyond the last
        // page, 5.
        QTest::addColumn<QString>("host");
        QTest::newRow("clip viewer") << 2 << DEF_QZ_INTERFACE_ID_UIVIDEOSHOWALERTMSG << "page_AlertMsg";
        QTest::newRow("cloud watch") << 3 << DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEWATCH << "page_CloudStorageWatch";
        QTest::newRow("welcome") << 0 << DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEWATCH << "";
        QTest::newRow("purchase") << 4 << DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEWATCH << "";
        QTest::newRow("outside") << 6 << DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEWATCH << "";
    }
    void hostedPageSlots() {
        QFETCH(int, page);
        QFETCH(int, id);
        QFETCH(QString, host);
        CRecordingAlertClip first(&m_log);
        CRecordingAlertClip second(&m_log);
        QWidget firstWidget;
        QWidget secondWidget;
        CTestHostedPage firstPage(&firstWidget, id, &first, &m_log);
        CTestHostedPage secondPage(&secondWidget, id, &second, &m_log);

        m_pVideo->SetHostedPage(page, &firstPage);
        // A refused page leaves no trace: its widget stays without a parent and its id stays
        // unanswered. Nothing was hosted, so there is nothing to undo.
        if (host.isEmpty()) {
            QCOMPARE(firstWidget.parentWidget(), nullptr);
            QCOMPARE(m_pVideo->GetInterface(id), nullptr);
            return;
        }
        QCOMPARE(firstWidget.parentWidget()->objectName(), host);
        QCOMPARE(m_pVideo->GetInterface(id), static_cast<IQZInterface*>(&first));

        m_pVideo->SetHostedPage(page, &secondPage);
        QCOMPARE(m_pVideo->GetInterface(id), static_cast<IQZInterface*>(&second));
        m_pVideo->SetPage(page);
        QTRY_VERIFY(secondWidget.isVisible());
        QVERIFY(!firstWidget.isVisible());
        // Being hidden is not enough: the replaced widget must also be out of the host's layout,
        // where indexOf gives -1, or it would still have a place beside the new one.
        QCOMPARE(secondWidget.parentWidget()->layout()->indexOf(&firstWidget), -1);
        m_log.clear();
        m_pVideo->UpdatePopupGeometry();
        // Both pages write to the same log, so a count of 2 would mean the replaced page is still
        // being called.
        QCOMPARE(m_log.count("UpdatePopupGeometry"), 1);

        m_pVideo->SetHostedPage(page, nullptr);
        QVERIFY(!secondWidget.isVisible());
        QCOMPARE(m_pVideo->GetInterface(id), nullptr);
        m_log.clear();
        m_pVideo->UpdatePopupGeometry();
        QVERIFY(!m_log.contains("UpdatePopupGeometry"));
        m_pVideo->SetPage(0);
        // Takes both stack objects out of any parent before they go out of scope, so the area's
        // widget tree keeps no link to them.
        firstWidget.setParent(nullptr);
        secondWidget.setParent(nullptr);
    }

    void welcomeTextSurvivesLanguageChange() {
        auto* pLabel = m_pVideo->findChild<QLabel*>("label_welcome");
        const QString strWelcome("Welcome to Nimbo Home PC Version! More features are coming soon...");
        QCOMPARE(pLabel->text(), strWelcome);
        // sendEvent delivers the event before it returns, so the label can be compared on the next
        // line without waiting.
        QEvent event(QEvent::LanguageChange);
        QCoreApplication::sendEvent(m_pVideo, &event);
        QCOMPARE(pLabel->text(), strWelcome);
    }

    void fullScreenTogglesOnce() {
        m_pVideo->SetPage(1);
        m_pVideo->ToggleFullScreen(true);
        QVERIFY(m_pVideo->IsFullScreen());
        QVERIFY(m_pVideo->isWindow());
        // Kept to compare with the handle after the second call. Building the window again would
        // give a different QWindow, even if the area still looked full screen.
        QWindow* pWindow = m_pVideo->windowHandle();
        const Qt::WindowStates states = m_pVideo->windowState();
        QVERIFY(states & Qt::WindowFullScreen);
        // The second call changes nothing: the same native window stays.
        m_pVideo->ToggleFullScreen(true);
        QCOMPARE(m_pVideo->windowHandle(), pWindow);
        QVERIFY(m_pVideo->isWindow());
        QVERIFY(m_pLive->IsFullScreen());

        // A close request of the window system only brings the area back.
        QCloseEvent close;
        QCoreApplication::sendEvent(m_pVideo, &close);
        QVERIFY(!close.isAccepted());
        QVERIFY(!m_pVideo->IsFullScreen());
        QVERIFY(!m_pVideo->isWindow());
        QCOMPARE(m_pVideo->parentWidget(), m_pWindow);
        QVERIFY(m_pVideo->isVisible());
    }

    void groupButtonsFollowFullScreen() {
        auto* pFull = m_pLive->findChild<QPushButton*>("pushButton_showfullscreen");
        auto* pNormal = m_pLive->findChild<QPushButton*>("pushButton_shownormal");
        const QList<CTestCell*> listCells = BuildFour({0});
        QVERIFY(pFull->isVisible());
        QVERIFY(!pNormal->isVisible());
        // The button sits in the live area, but the state checked next is that of the video area
        // around it: the click has to reach the outer widget, and the button pair has to swap in
        // return.
        pFull->click();
        QVERIFY(m_pVideo->IsFullScreen());
        QVERIFY(pNormal->isVisible());
        QVERIFY(!pFull->isVisible());
        pNormal->click();
        QVERIFY(!m_pVideo->IsFullScreen());
        QVERIFY(pFull->isVisible());
        DropCells(listCells);
    }

    // Full screen ended while the area's place is hidden (the main window shows another page): the place lays
    // the area out again once it shows, instead of keeping the full-screen size.
    void fullScreenEndsIntoAHiddenPlace() {
        QStackedWidget window;
        window.resize(900, 700);
        auto* pOtherPage = new QWidget(&window);
        auto* pPlace = new QWidget(&window);
        window.addWidget(pOtherPage);
        window.addWidget(pPlace);
        auto* pLayout = new QHBoxLayout(pPlace);
        pLayout->setContentsMargins(0, 0, 0, 0);
        // A second area, separate from m_pVideo, with its own stack standing in for the main
        // window. It is a child of pPlace and goes with the local window.
        auto* pArea = new CUIVideoShowMainWidget(pPlace);
        pLayout->addWidget(pArea);
        window.setCurrentWidget(pPlace);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(pArea->geometry(), pPlace->contentsRect());

        pArea->ToggleFullScreen(true);
        // Waits until the full-screen size differs from the size of the place. If the two were
        // equal, the final comparison would pass even when the area was never laid out again.
        QTRY_VERIFY(pArea->isWindow() && pArea->isVisible() && pArea->size() != pPlace->size());
        // The order is the point of the test: the place is hidden first and full screen ends
        // second, so the area returns to a parent that is not showing.
        window.setCurrentWidget(pOtherPage);
        pArea->ToggleFullScreen(false);
        QVERIFY(!pArea->isWindow());
        window.setCurrentWidget(pPlace);
        QTRY_VERIFY(pArea->isVisible());
        QTRY_COMPARE(pArea->geometry(), pPlace->contentsRect());
    }

    void gridPlacement() {
        m_pVideo->SetPage(1);
        // Position p sits at row p / 2, column p % 2, so 0 and 3 land on (0, 0) and (1, 1). The
        // gaps 1 and 2 are filled with empty cells at (0, 1) and (1, 0), in that order.
        const QList<CTestCell*> listCells = BuildFour({0, 3});
        QCOMPARE(m_pLive->findChild<QLabel*>("label_groupname")->text(), "Garden");
        QCOMPARE(m_pLive->findChild<QStackedWidget*>("stackedWidget_video")->currentWidget()->objectName(),
                 "page_multiVideo");
        QCOMPARE(GridPlace(listCells[0]), QPoint(0, 0));
        QCOMPARE(GridPlace(listCells[1]), QPoint(1, 1));
        QCOMPARE(m_pLive->GetEmptyCells().size(), 2);
        QCOMPARE(GridPlace(m_pLive->GetEmptyCells()[0]), QPoint(0, 1));
        QCOMPARE(GridPlace(m_pLive->GetEmptyCells()[1]), QPoint(1, 0));
        QCOMPARE(m_pLive->GetCells().size(), 2);
        DropCells(listCells);

        STRU_CAMERA_GROUP_INFO nine;
        nine.iType = 1;
        // A group without cameras is filled with nine empty cells in reading order: index 5 sits
        // at row 5 / 3 = 1, column 5 % 3 = 2.
        m_pLive->BuildGroupGrid(nine, {});
        QCOMPARE(m_pLive->GetEmptyCells().size(), 9);
        for (int i = 0; i < 9; ++i) {
            QCOMPARE(GridPlace(m_pLive->GetEmptyCells()[i]), QPoint(i / 3, i % 3));
        }
        m_pLive->ClearCells();
        // Waits instead of comparing at once, which allows for empty cells that are deleted later
        // from the event loop.
        QTRY_COMPARE(GroupMain()->findChildren<CCameraShowGroupItemEmpty*>().size(), 0);
    }

    void cellOutsideTheGridIsNotPlaced() {
        // A four-cell group has positions 0 to 3, so 5 has no place: that cell is left out of
        // GetCells and of the layout and stays hidden. Only position 1 is taken, which leaves
        // three empty cells. The test still deletes both cells.
        const QList<CTestCell*> listCells = BuildFour({1, 5});
        QCOMPARE(m_pLive->GetCells(), QList<QWidget*>{listCells[0]});
        QCOMPARE(Grid()->indexOf(listCells[1]), -1);
        QVERIFY(listCells[1]->isHidden());
        QCOMPARE(m_pLive->GetEmptyCells().size(), 3);
        DropCells(listCells);
    }

    void selectionFrame() {
        m_pVideo->SetPage(1);
        const QList<CTestCell*> listCells = BuildFour({0, 3});
        const QColor orange(253, 128, 33);
        const QColor background(40, 35, 29);
        m_pLive->SetSelectedCell(listCells[0], true);
        // Selecting tells the cell too, and the second digit passes on whether it may take the
        // focus.
        QCOMPARE(listCells[0]->m_listCalls, QStringList{"SetSelected(1,1)"});
        QCOMPARE(FrameColour(listCells[0]), orange);
        QCOMPARE(FrameColour(listCells[1]), background);

        m_pLive->SetSelectedCell(listCells[1], false);
        // The cell that loses the selection is told so without focus; then the frame moves to the
        // new one.
        QCOMPARE(listCells[0]->m_listCalls.last(), "SetSelected(0,0)");
        QCOMPARE(listCells[1]->m_listCalls, QStringList{"SetSelected(1,0)"});
        QCOMPARE(FrameColour(listCells[1]), orange);
        QCOMPARE(FrameColour(listCells[0]), background);
        // The selected cell again: the cell hears nothing.
        m_pLive->SetSelectedCell(listCells[1], true);
        // Still one call, even though this time the focus was asked for: the repeat is dropped
        // before it reaches the cell.
        QCOMPARE(listCells[1]->m_listCalls.size(), 1);

        // One cell alone: selected with focus, the others and the empty cells hidden, no orange frame.
        m_pLive->SetCellHighlighted(listCells[0], true);
        QVERIFY(m_pLive->IsOneCellMode());
        QCOMPARE(m_pLive->GetSelectedCell(), listCells[0]);
        QCOMPARE(listCells[0]->m_listCalls.last(), "SetSelected(1,1)");
        QVERIFY(listCells[1]->isHidden());
        for (QWidget* pEmpty : m_pLive->GetEmptyCells()) {
            QVERIFY(pEmpty->isHidden());
        }
        QCOMPARE(FrameColour(listCells[0]), background);
        // Leaving one-cell mode brings the hidden cells back and keeps the selection, so the frame
        // returns around cell 0.
        m_pLive->SetCellHighlighted(listCells[0], false);
        QVERIFY(!listCells[1]->isHidden());
        for (QWidget* pEmpty : m_pLive->GetEmptyCells()) {
            QVERIFY(!pEmpty->isHidden());
        }
        QCOMPARE(FrameColour(listCells[0]), orange);
        DropCells(listCells);
    }

    void removeGroupCellMovesSelection() {
        const QList<CTestCell*> listCells = BuildFour({0, 2, 3});
        m_pLive->SetSelectedCell(listCells[1], true);
        // The position goes with the widget: 2 is where listCells[1] was built. The freed place
        // gets an empty cell, added at the end of the list, so there are two: (0, 1) from the
        // build and (1, 0) from the removal.
        m_pLive->RemoveGroupCell(DEF_CAMERASHOW_MODE_GROUP4, 2, listCells[1]);
        // Removal from the group does not delete the cell. It is hidden here so that it does not
        // cover the grid when the frame colour is read.
        listCells[1]->hide();
        QCOMPARE(m_pLive->GetSelectedCell(), listCells[0]);
        QCOMPARE(m_pLive->GetEmptyCells().size(), 2);
        QCOMPARE(GridPlace(m_pLive->GetEmptyCells().last()), QPoint(1, 0));
        QCOMPARE(FrameColour(listCells[0]), QColor(253, 128, 33));
        // Removing a cell that is not selected keeps the selection.
        m_pLive->RemoveGroupCell(DEF_CAMERASHOW_MODE_GROUP4, 3, listCells[2]);
        QCOMPARE(m_pLive->GetSelectedCell(), listCells[0]);
        m_pLive->RemoveGroupCell(DEF_CAMERASHOW_MODE_GROUP4, 0, listCells[0]);
        // With no cell left to take over, the selection becomes null instead of keeping a pointer
        // to the removed cell.
        QVERIFY(!m_pLive->GetSelectedCell());
        QVERIFY(m_pLive->GetCells().isEmpty());
        DropCells(listCells);
    }

    void topBarFoldsAndOpens() {
        const QList<CTestCell*> listCells = BuildFour({0});
        CCameraShowGroupTopHelp* pHelp = m_pLive->GetTopHelp();
        QVERIFY(!pHelp->IsCollapsed());
        QWidget* pTop = m_pLive->findChild<QWidget*>("widget_grouptop");
        // The signal's argument says whether the bar should open: the first press on an open bar
        // sends false, the press on a folded one sends true.
        QSignalSpy spy(pHelp, &CCameraShowGroupTopHelp::signal_mousePressMe);
        QTest::mousePress(pHelp, Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().first().toBool(), false);
        QTRY_COMPARE(pTop->maximumHeight(), 0);
        // The second press must wait for the folded state, since the strip's state decides which
        // way the press goes. The bar's maximum height moves between 64 open and 0 folded, and it
        // is waited for as well because it need not change at once.
        QTRY_VERIFY(pHelp->IsCollapsed());
        QTest::mousePress(pHelp, Qt::LeftButton);
        QCOMPARE(spy.last().first().toBool(), true);
        QTRY_COMPARE(pTop->maximumHeight(), 64);
        QTRY_VERIFY(!pHelp->IsCollapsed());
        DropCells(listCells);
    }

    void helpStripShowsOverTheGrid() {
        m_pVideo->SetPage(1);
        const QList<CTestCell*> listCells = BuildFour({0});
        CCameraShowGroupTopHelp* pHelp = m_pLive->GetTopHelp();
        // Hidden first, so that the strip can only become visible through the mouse move under
        // test.
        pHelp->hide();
        // A point far outside the grid must not bring the strip up.
        m_pLive->OnGlobalMouseMove(QPoint(-5000, -5000));
        QVERIFY(!pHelp->isVisible());
        QWidget* pMulti = m_pLive->findChild<QWidget*>("widget_multiVideoMain");
        m_pLive->OnGlobalMouseMove(pMulti->mapToGlobal(QPoint(10, 100)));
        QVERIFY(pHelp->isVisible());
        QCOMPARE(pHelp->size(), QSize(80, 10));
        const QPoint ptGrid = GroupMain()->mapToGlobal(QPoint(0, 0));
        // The strip is centred along the top edge of the grid in screen coordinates. For a grid
        // 900 wide it would start (900 - 80) / 2 = 410 pixels from the left edge.
        QCOMPARE(pHelp->pos(), QPoint(ptGrid.x() + (GroupMain()->width() - 80) / 2, ptGrid.y()));
        pHelp->hide();
        DropCells(listCells);
    }

    void noticeOpensUpdatesAndCloses() {
        m_pVideo->SetPage(1);
        const QList<CTestCell*> listCells = BuildFour({0});
        m_pLive->ShowAutoPauseNotice("60 Seconds");
        CUICameraShowNotifyPauseVideo* pNotice = m_pLive->GetNotice();
        QVERIFY(pNotice);
        QVERIFY(pNotice->isVisible());
        QCOMPARE(pNotice->size(), pNotice->GetTipSize());
        const QPoint ptGrid = GroupMain()->mapToGlobal(QPoint(0, 0));
        QCOMPARE(pNotice->pos(), QPoint(ptGrid.x() + (GroupMain()->width() - pNotice->width()) / 2, ptGrid.y()));
        m_pLive->ShowAutoPauseNotice("59 Seconds");
        // A second call changes the text of the open notice and does not open another, so a
        // countdown can update it step by step.
        QCOMPARE(m_pLive->GetNotice(), pNotice);
        QVERIFY(pNotice->findChild<QLabel*>("label")->text().endsWith("(59 Seconds)"));

        // "Remain on" closes it and restarts the 30 minutes.
        QPointer<CUICameraShowNotifyPauseVideo> guard(pNotice);
        pNotice->findChild<QPushButton*>("pushButton_continuewatch")->click();
        QVERIFY(!m_pLive->IsAutoPauseNoticeShown());
        QTRY_VERIFY(guard.isNull());
        QVERIFY(m_pLive->IsInactivityTimerRunning());

        // A key press elsewhere closes an open notice and restarts the wait.
        m_pLive->ShowAutoPauseNotice("30 Seconds");
        m_pLive->OnUserActivity(false);
        QVERIFY(!m_pLive->IsAutoPauseNoticeShown());
        QVERIFY(m_pLive->IsInactivityTimerRunning());
        // Ends the wait so that the inactivity timer does not run on into the following tests.
        m_pLive->SetRelayWatching(false);
        QVERIFY(!m_pLive->IsInactivityTimerRunning());
        DropCells(listCells);
    }

    void noticeCreatedWhileHiddenStaysUnshown() {
        // Page 0 hides the live area. The notice then exists and counts as shown, while its widget
        // stays invisible; the two checks below keep these states apart.
        m_pVideo->SetPage(0);
        m_pLive->ShowAutoPauseNotice("60 Seconds");
        QVERIFY(m_pLive->IsAutoPauseNoticeShown());
        QVERIFY(!m_pLive->GetNotice()->isVisible());
        m_pLive->CloseAutoPauseNotice();
        QVERIFY(!m_pLive->IsAutoPauseNoticeShown());
    }

    void relayTimers() {
        // Starts from a known state. The inactivity timer depends on relay watching alone, while
        // the hidden-window timer needs both a relayed cell and a hidden window, so ending either
        // condition stops it.
        m_pLive->SetMainWindowHidden(false);
        m_pLive->SetRelayWatching(true);
        QVERIFY(m_pLive->IsInactivityTimerRunning());
        QVERIFY(!m_pLive->IsHiddenWindowTimerRunning());
        m_pLive->SetMainWindowHidden(true);
        QVERIFY(m_pLive->IsHiddenWindowTimerRunning());
        m_pLive->SetMainWindowHidden(false);
        QVERIFY(!m_pLive->IsHiddenWindowTimerRunning());
        m_pLive->SetMainWindowHidden(true);
        m_pLive->SetRelayWatching(false);
        QVERIFY(!m_pLive->IsHiddenWindowTimerRunning());
        QVERIFY(!m_pLive->IsInactivityTimerRunning());
        // Hidden first, then a relayed cell plays: the minute runs from then.
        m_pLive->SetRelayWatching(true);
        QVERIFY(m_pLive->IsHiddenWindowTimerRunning());
        m_pLive->SetRelayWatching(false);
        m_pLive->SetMainWindowHidden(false);
    }

    void inactivityOutsideAGroupOpensNothing() {
        // No group is shown (the manager shows nothing): when the 30 minutes end, no notice opens and the
        // wait stays stopped; presses do not restart it, only the next relayed cell does.
        globalSetTimerScale(0.00001);
        m_pLive->SetRelayWatching(true);
        QTRY_VERIFY(!m_pLive->IsInactivityTimerRunning());
        QVERIFY(!m_pLive->IsAutoPauseNoticeShown());
        QVERIFY(!m_pLive->IsCountdownRunning());
        m_pLive->OnUserActivity(true);
        m_pLive->OnUserActivity(false);
        QVERIFY(!m_pLive->IsInactivityTimerRunning());
        m_pLive->SetRelayWatching(true);
        // The short scale still applies here, but no event loop runs between the two calls, so the
        // timer cannot end before it is checked.
        QVERIFY(m_pLive->IsInactivityTimerRunning());
        m_pLive->SetRelayWatching(false);
        globalSetTimerScale(0);
    }

    void singleViewStopsTheGroupTimers() {
        m_pLive->SetRelayWatching(true);
        // Timer and notice are both active before the switch, so the checks below prove that the
        // single view ends them.
        m_pLive->ShowAutoPauseNotice("60 Seconds");
        QWidget* pTile = new QWidget;
        m_pLive->ShowSingleView(pTile);
        QVERIFY(!m_pLive->IsInactivityTimerRunning());
        QVERIFY(!m_pLive->IsAutoPauseNoticeShown());
        QCOMPARE(m_pLive->findChild<QStackedWidget*>("stackedWidget_video")->currentWidget()->objectName(),
                 "page_oneVideo");
        QCOMPARE(pTile->parentWidget(), m_pLive->GetPageWidget(0));
        // The tile was moved under the single-view page but still belongs to the test, so the area
        // releases it before it is deleted.
        m_pLive->ClearCells();
        delete pTile;
    }

    // The group's close button ends the group and opens a visible alert page again.
    void groupCloseReloadsTheAlertPage_data() {
        QTest::addColumn<bool>("alertPageVisible");
        QTest::newRow("alert page hidden") << false;
        QTest::newRow("alert page visible") << true;
    }
    void groupCloseReloadsTheAlertPage() {
        QFETCH(bool, alertPageVisible);
        CRecordingAlertList alertList(&m_log);
        // Sets what the double answers when asked for a current alert message; that answer decides
        // whether the second call is expected.
        alertList.m_bHasCurrent = alertPageVisible;
        m_registry.m_mapInterfaces.insert(DEF_QZ_INTERFACE_ID_UIALERTMSGLIST, &alertList);
        m_pVideo->SetPage(1);
        const QList<CTestCell*> listCells = BuildFour({0, 1});
        // Selecting the page and building the group may log calls of their own; only what the
        // click sets off is compared.
        m_log.clear();
        QTest::mouseClick(m_pLive->findChild<QPushButton*>("pushButton_groupclose"), Qt::LeftButton);
        // The question is asked in both rows, but the alert page is opened again only when the
        // answer is yes.
        QStringList expected{"HasCurrentAlertMsg(0)"};
        if (alertPageVisible) {
            expected << "ShowAlertPage()";
        }
        QCOMPARE(m_log, expected);
        // The list double is local, so it must leave the registry before the function ends, or
        // later lookups would get a dead pointer.
        m_registry.m_mapInterfaces.remove(DEF_QZ_INTERFACE_ID_UIALERTMSGLIST);
        DropCells(listCells);
    }
};

// Supplies main() with a QApplication, which widgets need, and runs the slots. The moc file
// included after it is required because the Q_OBJECT classes are defined in a source file and not
// in a header.
QTEST_MAIN(TestCameraShowMain)
#include "tst_camerashowmain.moc"
