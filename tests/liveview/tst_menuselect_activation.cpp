// A pick-one menu on a real X display with a window manager: a click outside it without a choice reports 0
// once and closes it, as does activating another window; the opener's pattern (close, forget, reopen) leaves no
// menu behind. As a popup it stays where its opener put it.

#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "MenuSelect.h"

class TestMenuSelectActivation : public QObject {
    Q_OBJECT

private slots:
    void leavingWithoutChoiceGivesZero_data();
    void leavingWithoutChoiceGivesZero();
};

void TestMenuSelectActivation::leavingWithoutChoiceGivesZero_data() {
    QTest::addColumn<bool>("bClickOutside");
    QTest::newRow("a click outside") << true;
    QTest::newRow("another window activated") << false;
}

void TestMenuSelectActivation::leavingWithoutChoiceGivesZero() {
    QFETCH(bool, bClickOutside);
    QWidget opener;
    opener.resize(300, 200);
    opener.show();
    QVERIFY(QTest::qWaitForWindowActive(&opener));
    QWidget other;
    other.resize(100, 100);

    QPointer<CMenuSelectSDCardPlaySpeed> menu = new CMenuSelectSDCardPlaySpeed(&opener);
    menu->SetCurrentSpeed(1);
    const QPoint place = opener.mapToGlobal(QPoint(40, 100)) + QPoint(-5, -80);
    menu->setGeometry(QRect(place, QSize(50, 40)));
    QSignalSpy spy(menu.data(), &CMenuSelectBase::signal_SelectResult);
    connect(menu.data(), &CMenuSelectBase::signal_SelectResult, menu.data(), &CMenuSelectBase::CloseDialog);
    menu->show();
    menu->activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(menu.data()));
    // The layout's minimum size wins over the requested 50 x 40; the place is the opener's.
    QVERIFY(menu->height() >= 3 * 20);
    QCOMPARE(menu->pos(), place);

    if (bClickOutside) {
        QTest::mouseClick(opener.windowHandle(), Qt::LeftButton, {}, QPoint(280, 180));
    } else {
        other.show();
        other.activateWindow();
    }
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 0);
    QTRY_VERIFY(menu.isNull());
    QCOMPARE(spy.count(), 1);
}

QTEST_MAIN(TestMenuSelectActivation)
#include "tst_menuselect_activation.moc"
