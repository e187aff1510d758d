// The purchase pages' card row: paging through seven cards three at a time, the arrows, rows that need
// no arrows, clicks during a move, and a rebuild during a move.

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "CloudStorageBuyScrollLeftRight.h"

namespace {

const int kCardWidth = 178;
const int kSpacing = 15;

QList<QWidget*> makeCards(CCloudStorageBuyScrollLeftRight* pRow, int iCount) {
    QList<QWidget*> list;
    for (int i = 0; i < iCount; ++i) {
        auto* pCard = new QWidget(pRow->GetContentWidget());
        pCard->setFixedSize(kCardWidth, 100);
        list << pCard;
    }
    return list;
}

// "pre next" visibility as "01" etc.
QString arrows(CCloudStorageBuyScrollLeftRight* pRow) {
    return QString("%1%2")
        .arg(pRow->findChild<QPushButton*>("pushButton_pre")->isVisible())
        .arg(pRow->findChild<QPushButton*>("pushButton_next")->isVisible());
}

void click(CCloudStorageBuyScrollLeftRight* pRow, const char* szButton) {
    QTest::mouseClick(pRow->findChild<QPushButton*>(szButton), Qt::LeftButton);
}

}  // namespace

class TestCloudStorageBuyScroll : public QObject {
    Q_OBJECT

private slots:
    // Seven cards, three visible: 0 -> 3 -> 4 -> 1 -> 0 with the arrows each page allows.
    void pagesThroughSevenCards() {
        CCloudStorageBuyScrollLeftRight row;
        row.SetItems(kCardWidth, 3, kSpacing, makeCards(&row, 7));
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QCOMPARE(row.findChild<QScrollArea*>("scrollArea")->width(), 3 * kCardWidth + 2 * kSpacing);
        QCOMPARE(arrows(&row), QString("01"));
        const QList<std::tuple<const char*, int, QString>> steps = {{"pushButton_next", 3, "11"},
                                                                    {"pushButton_next", 4, "10"},
                                                                    {"pushButton_pre", 1, "11"},
                                                                    {"pushButton_pre", 0, "01"}};
        QScrollBar* pBar = row.findChild<QScrollArea*>("scrollArea")->horizontalScrollBar();
        for (const auto& step : steps) {
            click(&row, std::get<0>(step));
            QVERIFY(row.IsAnimating());
            QTRY_VERIFY(!row.IsAnimating());
            QCOMPARE(row.CurrentIndex(), std::get<1>(step));
            QCOMPARE(arrows(&row), std::get<2>(step));
            // The first visible card's left edge is at the row's left edge.
            QCOMPARE(pBar->value(), std::get<1>(step) * (kCardWidth + kSpacing));
        }
    }

    // As many cards as places, or fewer: no arrows; the cards stay at the left.
    void noArrows_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("2") << 2;
        QTest::newRow("3") << 3;
    }
    void noArrows() {
        QFETCH(int, count);
        CCloudStorageBuyScrollLeftRight row;
        const QList<QWidget*> cards = makeCards(&row, count);
        row.SetItems(kCardWidth, 3, kSpacing, cards);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QCOMPARE(arrows(&row), QString("00"));
        QCOMPARE(cards.first()->x(), 0);
        QCOMPARE(cards.last()->x(), (count - 1) * (kCardWidth + kSpacing));
    }

    // A click during a move does nothing; a rebuild during a move stops it and starts at the first card.
    void duringMove() {
        CCloudStorageBuyScrollLeftRight row;
        QList<QWidget*> cards = makeCards(&row, 7);
        row.SetItems(kCardWidth, 3, kSpacing, cards);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        click(&row, "pushButton_next");
        QVERIFY(row.IsAnimating());
        row.slot_btnClickNext();
        QTRY_VERIFY(!row.IsAnimating());
        QCOMPARE(row.CurrentIndex(), 3);

        click(&row, "pushButton_next");
        QVERIFY(row.IsAnimating());
        qDeleteAll(cards);
        row.SetItems(kCardWidth, 3, kSpacing, makeCards(&row, 4));
        QVERIFY(!row.IsAnimating());
        QCOMPARE(row.CurrentIndex(), 0);
        QCOMPARE(arrows(&row), QString("01"));
        click(&row, "pushButton_next");
        QTRY_VERIFY(!row.IsAnimating());
        QCOMPARE(row.CurrentIndex(), 1);
        QCOMPARE(arrows(&row), QString("10"));
    }
};

QTEST_MAIN(TestCloudStorageBuyScroll)
#include "tst_cloudstoragebuyscroll.moc"
