// Hit testing of the frameless windows: the main window's table, the pass-through widgets, popups, the
// title double click, and the dispatch over native child windows.

#include <QLayout>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "QZClient.h"
#include "QZHitTest.h"
#include "TransparentWidgets.h"
#include "UIDlgPopupParentOwner.h"

namespace {

// With this size the last pixel is column 1023, row 699. The points in the tables below are worked
// out from it, so another size means new points in the rows.
const QSize kWindow(1024, 700);
const int kTitleY = 1;
// The rows expect row 68 inside the title and row 69 below it: the band ends at the height itself,
// and kTitleY does not push that end down to 70.
const int kTitleHeight = 69;

// A frameless top-level whose own answer is caption everywhere.
class CCaptionWindow : public QWidget, public IQZFramelessWindow {
public:
    // The answer ignores the point, so a caption coming back from the dispatch shows that the
    // window itself was asked and not a child above it.
    int NcHitTest(const QPoint&) override { return enum_hit_test_caption; }
};

// Hands the title whatever list the test has put in, hidden buttons included, so leaving out the
// hidden ones is up to the title control.
class CTitleCallBack : public IComonTitleContrlCallBack {
public:
    QList<QWidget*> m_listControls;
    void GetTitleControls(QList<QWidget*>& listControls) override { listControls = m_listControls; }
};

}  // namespace

// The first half checks the bare hit-test functions with tables of points, with no window needed;
// the second half checks that real widgets feed those functions the right state. Qt runs a slot
// once for each row of the function of the same name ending in _data, so the columns and the
// QFETCH names and types must agree.
class TestHitTest : public QObject {
    Q_OBJECT

private slots:
    void mainWindowNormal_data() {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("onControl");
        QTest::addColumn<int>("expected");
        // Corners win over the two borders that meet there. The answers are cast to int because
        // QCOMPARE wants both sides of one type, and the functions return int.
        QTest::newRow("top-left corner") << QPoint(0, 0) << false << int(enum_hit_test_topleft);
        QTest::newRow("left border inner pixel") << QPoint(2, 350) << false << int(enum_hit_test_left);
        // The left border is columns 0 to 2, so column 3 is the first that belongs to the client
        // area.
        QTest::newRow("past the left border") << QPoint(3, 350) << false << int(enum_hit_test_client);
        QTest::newRow("bottom-left corner") << QPoint(1, 698) << false << int(enum_hit_test_bottomleft);
        QTest::newRow("grip corner") << QPoint(1023, 699) << false << int(enum_hit_test_bottomright);
        // The grip is the last 10 pixels each way: 1024 - 10 = 1014 and 700 - 10 = 690 are still
        // outside, 1015 and 691 are the first inside.
        QTest::newRow("grip inner corner") << QPoint(1015, 691) << false << int(enum_hit_test_bottomright);
        QTest::newRow("just outside the grip") << QPoint(1014, 690) << false << int(enum_hit_test_client);
        // Column 1018 lies within the grip's columns but far above its rows and left of the right
        // border. The expected answer there is default, not client as elsewhere in the inner area.
        QTest::newRow("grip column above the grip") << QPoint(1018, 350) << false << int(enum_hit_test_default);
        QTest::newRow("right border") << QPoint(1022, 350) << false << int(enum_hit_test_right);
        QTest::newRow("top-right corner") << QPoint(1023, 1) << false << int(enum_hit_test_topright);
        // Row 2 is past kTitleY, yet the border is decided before the title. Maximised, the same
        // row is caption.
        QTest::newRow("top border") << QPoint(500, 2) << false << int(enum_hit_test_top);
        QTest::newRow("bottom border") << QPoint(500, 698) << false << int(enum_hit_test_bottom);
        QTest::newRow("above the bottom border") << QPoint(500, 697) << false << int(enum_hit_test_client);
        QTest::newRow("title, last row") << QPoint(500, 68) << false << int(enum_hit_test_caption);
        QTest::newRow("below the title") << QPoint(500, 69) << false << int(enum_hit_test_client);
        QTest::newRow("title control") << QPoint(900, 40) << true << int(enum_hit_test_client);
        QTest::newRow("outside, right") << QPoint(1025, 350) << false << int(enum_hit_test_default);
        QTest::newRow("outside, above") << QPoint(500, -1) << false << int(enum_hit_test_default);
        // The bound takes in the width itself: 1024 still counts as the right border although the
        // last pixel is 1023, and 1025 is outside.
        QTest::newRow("right bound inclusive") << QPoint(1024, 350) << false << int(enum_hit_test_right);
    }
    void mainWindowNormal() {
        QFETCH(QPoint, point);
        QFETCH(bool, onControl);
        QFETCH(int, expected);
        QCOMPARE(globalMainWindowHitTest(point, kWindow, false, kTitleY, kTitleHeight, onControl), expected);
    }

    void mainWindowMaximized_data() {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("onControl");
        QTest::addColumn<int>("expected");
        // Maximised, the window has no resize borders: column 0, which would resize it in the
        // normal state, drags it here.
        QTest::newRow("left edge of the title") << QPoint(0, 30) << false << int(enum_hit_test_caption);
        // The band starts after kTitleY, not on it: row 1 is client and row 2 is the first caption
        // row.
        QTest::newRow("title band top row") << QPoint(500, 1) << false << int(enum_hit_test_client);
        QTest::newRow("title band") << QPoint(500, 2) << false << int(enum_hit_test_caption);
        QTest::newRow("title control") << QPoint(900, 40) << true << int(enum_hit_test_client);
        QTest::newRow("below the title") << QPoint(500, 69) << false << int(enum_hit_test_client);
        // The same point is the grip in the normal state; a maximised window offers no resizing,
        // so it falls back to client.
        QTest::newRow("grip place") << QPoint(1023, 699) << false << int(enum_hit_test_client);
    }
    void mainWindowMaximized() {
        QFETCH(QPoint, point);
        QFETCH(bool, onControl);
        QFETCH(int, expected);
        QCOMPARE(globalMainWindowHitTest(point, kWindow, true, kTitleY, kTitleHeight, onControl), expected);
    }

    void titleDoubleClick_data() {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("onControl");
        QTest::addColumn<bool>("toggles");
        QTest::newRow("left border") << QPoint(2, 30) << false << false;
        // Columns 3 to 1021 toggle. The three on the left and those from 1022 on belong to the
        // resize borders, where a double click must not maximise.
        QTest::newRow("first inner column") << QPoint(3, 30) << false << true;
        QTest::newRow("right border") << QPoint(1022, 30) << false << false;
        QTest::newRow("last inner column") << QPoint(1021, 30) << false << true;
        QTest::newRow("middle") << QPoint(500, 30) << false << true;
        QTest::newRow("below the title") << QPoint(500, 69) << false << false;
        QTest::newRow("on a control") << QPoint(900, 40) << true << false;
    }
    void titleDoubleClick() {
        QFETCH(QPoint, point);
        QFETCH(bool, onControl);
        QFETCH(bool, toggles);
        QCOMPARE(globalIsTitleDoubleClick(point, kWindow, kTitleHeight, onControl), toggles);
    }

    void passThroughWidgets() {
        QCOMPARE(globalMainTitleHitTest(true), int(enum_hit_test_client));
        QCOMPARE(globalMainTitleHitTest(false), int(enum_hit_test_transparent));
        // The two flags match the cases in commonTitleControls: with no callback the title answers
        // default, with one it keeps the points on its controls, and it passes on the rest.
        QCOMPARE(globalCommonTitleHitTest(false, false), int(enum_hit_test_default));
        QCOMPARE(globalCommonTitleHitTest(true, true), int(enum_hit_test_default));
        QCOMPARE(globalCommonTitleHitTest(true, false), int(enum_hit_test_transparent));
        QCOMPARE(globalPopupHitTest(true), int(enum_hit_test_client));
        QCOMPARE(globalPopupHitTest(false), int(enum_hit_test_caption));
    }

    void bottomRightGrip_data() {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("expected");
        QTest::newRow("corner") << QPoint(199, 99) << int(enum_hit_test_transparent);
        // The same 10 pixels as the main window's grip, measured from the widget's own size: 200 -
        // 10 = 190 and 100 - 10 = 90 are outside. If the two areas differed, part of the window's
        // grip would be covered.
        QTest::newRow("grip inner corner") << QPoint(191, 91) << int(enum_hit_test_transparent);
        QTest::newRow("one pixel left") << QPoint(190, 95) << int(enum_hit_test_default);
        QTest::newRow("one pixel up") << QPoint(195, 90) << int(enum_hit_test_default);
    }
    void bottomRightGrip() {
        QFETCH(QPoint, point);
        QFETCH(int, expected);
        QCOMPARE(globalBottomRightTransparentHitTest(point, QSize(200, 100)), expected);
    }

    // A native child that passes its grip on lets the window answer there, and answers its own area
    // (the client area) elsewhere; a child that is no native window is never asked.
    void dispatchOverNativeChildren() {
        CCaptionWindow window;
        window.resize(300, 200);
        auto* pLayout = new QVBoxLayout(&window);
        // Without margins the stack fills the window, so both test points lie over it and its
        // bottom right corner is the window's.
        pLayout->setContentsMargins(0, 0, 0, 0);
        auto* pStack = new CStackedWidgetBottomRightTransparent;
        pLayout->addWidget(pStack);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint corner = window.mapToGlobal(QPoint(298, 198));
        const QPoint middle = window.mapToGlobal(QPoint(150, 100));

        QCOMPARE(globalDispatchHitTest(&window, corner), int(enum_hit_test_caption));
        QCOMPARE(globalDispatchHitTest(&window, middle), int(enum_hit_test_caption));

        // From here the stack has a window handle of its own and is asked first. The corner (298,
        // 198) is past 290 and 190, so it is passed on to the window; the middle gets the stack's
        // own default.
        pStack->setAttribute(Qt::WA_NativeWindow);
        QVERIFY(pStack->internalWinId());
        QCOMPARE(globalDispatchHitTest(&window, corner), int(enum_hit_test_caption));
        QCOMPARE(globalDispatchHitTest(&window, middle), int(enum_hit_test_default));
    }

    void commonTitleControls() {
        CCaptionWindow window;
        window.resize(300, 200);
        auto* pTitle = new CCommonTitleContrl(&window);
        pTitle->setGeometry(0, 0, 300, 40);
        auto* pButton = new QPushButton(pTitle);
        pButton->setGeometry(250, 10, 20, 20);
        auto* pHiddenButton = new QPushButton(pTitle);
        pHiddenButton->setGeometry(200, 10, 20, 20);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        pHiddenButton->hide();
        const QPoint onButton = window.mapToGlobal(QPoint(260, 20));
        const QPoint onHidden = window.mapToGlobal(QPoint(210, 20));
        const QPoint empty = window.mapToGlobal(QPoint(100, 20));

        // Before a callback is set the title does not know its controls, so even an empty point is
        // not passed on.
        QCOMPARE(pTitle->NcHitTest(empty), int(enum_hit_test_default));
        CTitleCallBack callBack;
        callBack.m_listControls = {pButton, pHiddenButton};
        pTitle->SetTitleCallBack(&callBack);
        QCOMPARE(pTitle->NcHitTest(onButton), int(enum_hit_test_default));
        // A hidden control does not hold its place: the point goes through as if the button were
        // not in the list.
        QCOMPARE(pTitle->NcHitTest(onHidden), int(enum_hit_test_transparent));
        QCOMPARE(pTitle->NcHitTest(empty), int(enum_hit_test_transparent));
    }

    // The real main window: its title band and controls.
    void mainWindowTitle() {
        QZClient client;
        client.show();
        QVERIFY(QTest::qWaitForWindowExposed(&client));
        // Set while the real window is under test and cleared at the end, before the client goes
        // out of scope, so that the pointer does not outlive the window.
        g_pMainWindow = &client;
        QWidget* pTitle = client.findChild<QWidget*>("widgetTitle");
        QPushButton* pClose = client.findChild<QPushButton*>("pushButton_close");
        QPushButton* pMax = client.findChild<QPushButton*>("pushButton_max");
        QWidget* pAdvert = client.findChild<QWidget*>("widget_AD");
        const QPoint closeCentre = pClose->mapTo(&client, pClose->rect().center());
        const QPoint maxCentre = pMax->mapTo(&client, pMax->rect().center());
        const QPoint advertPlace = pAdvert->mapTo(&client, QPoint(2, 2));

        // HitTest takes a point in the window's own coordinates and the size to assume, while
        // NcHitTest below takes a global point; hence mapTo here and mapToGlobal there.
        QCOMPARE(client.HitTest(QPoint(600, 68), 1024, 700), int(enum_hit_test_caption));
        QCOMPARE(client.HitTest(QPoint(600, 69), 1024, 700), int(enum_hit_test_client));
        QCOMPARE(client.HitTest(closeCentre, 1024, 700), int(enum_hit_test_client));
        // The restore button is hidden in the same place: the maximise button decides.
        QCOMPARE(client.HitTest(maxCentre, 1024, 700), int(enum_hit_test_client));
        // While the advert is hidden its place is ordinary title and drags the window; once shown,
        // it counts as a control.
        QCOMPARE(client.HitTest(advertPlace, 1024, 700), int(enum_hit_test_caption));
        pAdvert->setFixedSize(120, 40);
        pAdvert->show();
        // Runs the layout at once instead of waiting for the event loop, so that mapTo below sees
        // the place the advert has just been given.
        pTitle->layout()->activate();
        QCOMPARE(client.HitTest(pAdvert->mapTo(&client, QPoint(2, 2)), 1024, 700), int(enum_hit_test_client));
        pAdvert->hide();

        // The title bar passes empty points to the window and keeps its buttons.
        auto* pTitleReceiver = dynamic_cast<IQZHitTestReceiver*>(pTitle);
        // The cast goes from the widget to an interface beside it and gives null if the title's
        // class does not implement that interface, so it is checked before use.
        QVERIFY(pTitleReceiver);
        QCOMPARE(pTitleReceiver->NcHitTest(client.mapToGlobal(QPoint(600, 30))), int(enum_hit_test_transparent));
        QCOMPARE(pTitleReceiver->NcHitTest(client.mapToGlobal(closeCentre)), int(enum_hit_test_client));
        g_pMainWindow = nullptr;
    }

    void popupDefaultIsNotDraggable() {
        CUIDlgPopupParentOwner popup(nullptr, Qt::FramelessWindowHint);
        popup.resize(200, 100);
        // A popup class has to offer its background for dragging itself: the base answers client,
        // where caption would let the pointer move it.
        QCOMPARE(popup.NcHitTest(popup.mapToGlobal(QPoint(100, 50))), int(enum_hit_test_client));
    }
};

QTEST_MAIN(TestHitTest)
#include "tst_hittest.moc"
