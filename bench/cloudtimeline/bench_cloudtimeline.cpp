// bench_cloudtimeline: the cloud watch page's time line (CCameraShowCloudStorageControl) offscreen, its time
// line 800 px wide.
//
// 1. Painting: p50 and p95 of one paint of the time line over a day of 1000 recorded segments, at each of
//    the four scales, without and with an open range selection, against the same bar without segments
//    (ticks, labels and centre line only): the ratio. Targets: ratio at most 2, p95 at most 4 ms.
// 2. SetDaySegments replacing one day while 30 such days are held (the merged list is rebuilt each time).
// 3. Dragging: time-line repaints per second while the pointer moves one pixel per event, each move
//    followed by the event processing that paints it.
//
// Figures come with the load average, since the machine is shared.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "CameraShowCloudStorageControl.h"
#include "GlobalClock.h"

namespace {

constexpr int kTimeLineWidth = 800;
// The bar around the time line: margins, buttons, gaps and the frame.
constexpr int kBarExtra = 160;
constexpr int kSegmentsPerDay = 1000;
constexpr int kPaints = 400;
const QDate kDay(2026, 3, 2);

struct STRU_TIMES {
    double p50 = 0;
    double p95 = 0;
};

STRU_TIMES Summarise(std::vector<double> vecMs) {
    std::sort(vecMs.begin(), vecMs.end());
    STRU_TIMES times;
    if (!vecMs.empty()) {
        times.p50 = vecMs[vecMs.size() / 2];
        times.p95 = vecMs[std::min(vecMs.size() - 1, vecMs.size() * 95 / 100)];
    }
    return times;
}

typeCloudStorageSpans DaySegments(QDate day) {
    typeCloudStorageSpans spans;
    const QDateTime start(day, QTime(0, 0));
    for (int i = 0; i < kSegmentsPerDay; ++i) {
        spans[start.addSecs(qint64(i) * 86400 / kSegmentsPerDay)] = 60;
    }
    return spans;
}

// Paint times (ms) of the time line into an image, the centre moving across the day between paints.
std::vector<double> PaintTimes(CCameraShowCloudStorageControl& bar) {
    QWidget* pTimeLine = bar.GetTimeLine();
    QImage image(pTimeLine->size(), QImage::Format_RGB32);
    std::vector<double> vecMs;
    QElapsedTimer timer;
    for (int i = 0; i < kPaints; ++i) {
        bar.SetPlayTime(QDateTime(kDay, QTime(0, 0)).addSecs(qint64(i) * 86400 / kPaints), true);
        timer.start();
        pTimeLine->render(&image);
        vecMs.push_back(timer.nsecsElapsed() / 1e6);
    }
    return vecMs;
}

void SetScale(CCameraShowCloudStorageControl& bar, int iIndex) {
    while (bar.GetScaleIndex() > iIndex) {
        bar.slot_btnClickLarge();
    }
    while (bar.GetScaleIndex() < iIndex) {
        bar.slot_btnClickSmall();
    }
}

QString LoadAverage() {
    QFile file("/proc/loadavg");
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(' ', 0, 2) : QString("?");
}

qint64 BenchClock() {
    return QDateTime(kDay.addDays(40), QTime(12, 0)).toMSecsSinceEpoch();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    globalSetClockFunc(&BenchClock);
    std::printf("bench_cloudtimeline  (load average %s)\n", qPrintable(LoadAverage()));

    CCameraShowCloudStorageControl empty;
    CCameraShowCloudStorageControl bar;
    for (CCameraShowCloudStorageControl* pBar : {&empty, &bar}) {
        pBar->resize(kTimeLineWidth + kBarExtra, 64);
        pBar->show();
    }
    QApplication::processEvents();
    bar.SetDaySegments(kDay, DaySegments(kDay));

    // 1. Painting.
    std::printf("paint of the %d-px time line, %d segments in the day (p50 / p95 ms):\n", bar.GetTimeLine()->width(),
                kSegmentsPerDay);
    for (bool bSelecting : {false, true}) {
        for (int iScale = 0; iScale < 4; ++iScale) {
            for (CCameraShowCloudStorageControl* pBar : {&empty, &bar}) {
                SetScale(*pBar, iScale);
                if (bSelecting) {
                    pBar->StartSelectTime(DEF_CLOUDSTORAGE_SELECTTIME_DOWNLOAD);
                }
            }
            const STRU_TIMES base = Summarise(PaintTimes(empty));
            const STRU_TIMES full = Summarise(PaintTimes(bar));
            std::printf("  %4d s/px%s  segments %.3f / %.3f   without %.3f / %.3f   ratio p50 %.2f  p95 %.2f\n",
                        CCameraShowCloudStorageControl::kScales[iScale], bSelecting ? ", selecting" : "           ",
                        full.p50, full.p95, base.p50, base.p95, base.p50 > 0 ? full.p50 / base.p50 : 0,
                        base.p95 > 0 ? full.p95 / base.p95 : 0);
            for (CCameraShowCloudStorageControl* pBar : {&empty, &bar}) {
                // The selection closes without playing (no logic is bound).
                pBar->CloseSelectTime();
            }
        }
    }

    // 2. Replacing a day while 30 are held.
    for (int i = 1; i < 30; ++i) {
        bar.SetDaySegments(kDay.addDays(i), DaySegments(kDay.addDays(i)));
    }
    std::vector<double> vecSetMs;
    QElapsedTimer timer;
    const typeCloudStorageSpans replacement = DaySegments(kDay.addDays(15));
    for (int i = 0; i < 50; ++i) {
        timer.start();
        bar.SetDaySegments(kDay.addDays(15), replacement);
        vecSetMs.push_back(timer.nsecsElapsed() / 1e6);
    }
    const STRU_TIMES set = Summarise(vecSetMs);
    std::printf("SetDaySegments with 30 days of %d segments held: p50 %.3f ms  p95 %.3f ms  (%zu segments merged)\n",
                kSegmentsPerDay, set.p50, set.p95, bar.GetSegments().size());

    // 3. Dragging at 10 s/px over the 30 days.
    SetScale(bar, 1);
    bar.SetPlayTime(QDateTime(kDay.addDays(10), QTime(12, 0)), true);
    QWidget* pTimeLine = bar.GetTimeLine();
    int iPaints = 0;
    struct CCounter : QObject {
        int* pCount;
        explicit CCounter(int* p) : pCount(p) {}
        bool eventFilter(QObject*, QEvent* pEvent) override {
            *pCount += pEvent->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } counter(&iPaints);
    pTimeLine->installEventFilter(&counter);
    auto send = [&](QEvent::Type type, int x) {
        const QPoint pt(x, 10);
        QMouseEvent event(type, pt, pTimeLine->mapToGlobal(pt), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pTimeLine, &event);
    };
    send(QEvent::MouseButtonPress, kTimeLineWidth / 2);
    int iMoves = 0;
    timer.start();
    while (timer.elapsed() < 2000) {
        // Back and forth over 200 px.
        const int iStep = iMoves % 400;
        send(QEvent::MouseMove, kTimeLineWidth / 2 - (iStep < 200 ? iStep : 400 - iStep));
        QApplication::processEvents();
        ++iMoves;
    }
    const double dSecs = timer.nsecsElapsed() / 1e9;
    send(QEvent::MouseButtonRelease, kTimeLineWidth / 2);
    std::printf("dragging: %.0f repaints per second (%.0f moves per second)\n", iPaints / dSecs, iMoves / dSecs);
    globalSetClockFunc(nullptr);
    return 0;
}
