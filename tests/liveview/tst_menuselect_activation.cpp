// A pick-one menu on a real X display with a window manager: activating another window without a choice
// reports 0 once; the opener's pattern (close, forget, reopen) leaves no menu behind.

#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "MenuSelect.h"

class TestMenuSelectActivation : public QObject {
    Q_OBJECT

private slots:
    void otherWindowActivatedGivesZero();
};

void TestMenuSelectActivation::otherWindowActivatedGivesZero() {
    QWidget opener;
    opener.resize(300, 200);
    opener.show();
    QVERIFY(QTest::qWaitForWindowExposed(&opener));

    QPointer<CMenuSelectSDCardPlaySpeed> menu = new CMenuSelectSDCardPlaySpeed(&opener);
    menu->SetCurrentSpeed(1);
    menu->setGeometry(QRect(opener.mapToGlobal(QPoint(40, 100)) + QPoint(-5, -80), QSize(50, 40)));
    QSignalSpy spy(menu.data(), &CMenuSelectBase::signal_SelectResult);
    menu->show();
    menu->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(menu.data()));
    // The layout's minimum size wins over the requested 50 x 40.
    QVERIFY(menu->height() >= 3 * 20);

    opener.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&opener));
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 0);
    menu->CloseDialog();
    QTRY_VERIFY(menu.isNull());
    QCOMPARE(spy.count(), 1);
}

QTEST_MAIN(TestMenuSelectActivation)
#include "tst_menuselect_activation.moc"
