// The multimedia timers, built together with the timer's own sources under AddressSanitizer and
// UndefinedBehaviorSanitizer: a timer killed from another thread while the timer thread waits for it.
#include <QTest>

#include <atomic>

#include "thread/Event.h"
#include "thread/MMTimer.h"

using namespace platform;

namespace {

std::atomic<int> g_farFired{0};

void countFar(unsigned, void*) {
    ++g_farFired;
}

}  // namespace

class TestMMTimer : public QObject {
    Q_OBJECT
private slots:
    // Each round leaves the timer thread waiting for a far timer (it goes back to waiting on the earliest
    // due time after every expiry), kills that timer from this thread, and wakes the timer thread with a
    // new timer. The killed timer never fires and the next one still comes on time.
    void killWhileTheTimerThreadWaits() {
        CEvent nearEvent;
        for (int round = 0; round < 20; ++round) {
            const unsigned far = StartMMTimer(60000, false, &countFar, nullptr);
            QVERIFY(far != 0);
            QVERIFY(StartMMEventTimer(1, false, &nearEvent) != 0);
            QCOMPARE(nearEvent.Wait(5000), WaitResult::Signalled);
            QVERIFY(KillMMTimer(far));
        }
        QVERIFY(StartMMEventTimer(1, false, &nearEvent) != 0);
        QCOMPARE(nearEvent.Wait(5000), WaitResult::Signalled);
        QCOMPARE(g_farFired.load(), 0);
    }
};

QTEST_GUILESS_MAIN(TestMMTimer)
#include "tst_mmtimer.moc"
