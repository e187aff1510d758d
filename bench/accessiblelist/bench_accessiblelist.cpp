// A screen reader's walk over a list whose rows are item widgets (the device list's shape): for each row its
// interface and its place among the list's children. Prints the time per row of a list of 1 000 cameras
// against that of a list of 100, in one run: near 1 when the walk grows with the rows, near 10 when each
// row's place is searched for in the list.
//
//   bench_accessiblelist      (runs on any Qt platform, offscreen is fine)

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "GlobalWidgetHelper.h"

namespace {

std::unique_ptr<QListWidget> MakeList(int iRows) {
    auto pList = std::make_unique<QListWidget>();
    globalSetItemWidgetList(pList.get());
    for (int i = 0; i < iRows; ++i) {
        auto* pItem = new QListWidgetItem(pList.get());
        pItem->setData(Qt::AccessibleTextRole, QString("Camera %1").arg(i));
        pList->setItemWidget(pItem, new QLabel(QString("Camera %1").arg(i)));
    }
    return pList;
}

// Microseconds per row of one walk over the list, the median of rounds.
double WalkMicrosecondsPerRow(QListWidget& list) {
    QAccessibleInterface* pList = QAccessible::queryAccessibleInterface(&list);
    std::vector<double> rounds;
    qint64 iSum = 0;
    for (int round = 0; round < 7; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < list.count(); ++i) {
            QAccessibleInterface* pRow = pList->child(i);
            iSum += pList->indexOfChild(pRow);
        }
        rounds.push_back(timer.nsecsElapsed() / 1e3 / list.count());
    }
    if (iSum < 0) {
        std::printf("impossible\n");
    }
    std::sort(rounds.begin(), rounds.end());
    return rounds[rounds.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const auto pSmall = MakeList(100);
    const auto pLarge = MakeList(1000);
    const double dSmall = WalkMicrosecondsPerRow(*pSmall);
    const double dLarge = WalkMicrosecondsPerRow(*pLarge);
    std::printf("walk per row, 1 000 rows against 100 rows: %.2f\n", dLarge / dSmall);
    return 0;
}
