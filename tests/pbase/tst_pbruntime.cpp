// The engine's runtime: lock, events and their timers, the multimedia timers, worker threads with message
// queues, the log gate and the date record.

#include <QRegularExpression>
#include <QTest>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "CapturedOutput.h"
#include "PBRuntime.h"
#include "PBaseDefine.h"
#include "thread/Event.h"
#include "thread/MMTimer.h"
#include "thread/PlatformThread.h"

using namespace pbase;

namespace {

// Exercises the threads, timers, events and log with real waiting, so the checks depend on order
// and time limits. The free functions below are the bodies and callbacks; each gets a record
// through its void pointer, writes its results there and signals an event, and the test reads the
// results after waiting for it. Values shared between threads are atomic or guarded by a mutex.
// Records are declared before the thread objects that use them, so the threads are destroyed, and
// joined, first.
struct QueueRecord {
    std::mutex mutex;
    std::vector<intptr_t> params;
    std::vector<unsigned> threads;
    platform::CEvent last;
};

// Notes each message and the thread that handled it. A negative value also signals last, after the
// note is stored, so a waiter finds the record complete. The lock has been released by then, and
// the waiter can take it at once.
bool recordParam(void* userData, intptr_t param) {
    auto* record = static_cast<QueueRecord*>(userData);
    {
        std::lock_guard<std::mutex> guard(record->mutex);
        record->params.push_back(param);
        record->threads.push_back(platform::GetCurrentThreadId());
    }
    if (param < 0) {
        record->last.Set();
    }
    return param != 7;  // 7 ends the thread
}

struct SlowBody {
    platform::CEvent started;
    std::atomic<bool> done{false};
};

// Signals started on entry and sets done only about 100 ms later, which leaves the test a window
// in which the body is known to be running.
bool slowBody(void* userData, intptr_t) {
    auto* body = static_cast<SlowBody*>(userData);
    body->started.Set();
    sleepMs(100);
    body->done = true;
    return true;
}

// The short sleep keeps the repeated calls from using a whole core; returning true asks for the
// next call, so only a stop ends this thread.
bool spinBody(void*, intptr_t) {
    sleepMs(1);
    return true;
}

struct TimerProbe {
    std::atomic<unsigned> id{0};
    std::atomic<int> runs{0};
    // -1 means that no kill was tried yet; the callback stores 1 for a timer that was killed and 0
    // for one that was not found.
    std::atomic<int> killResult{-1};
    int killAtRun = 1;
    platform::CEvent fired;
};

// Kills the timer from inside its own callback at the chosen run. It uses the ID passed in, not
// probe->id, because the callback may run before StartMMTimer's result has been stored there. The
// result is written before fired is set, so the waiting test can read it.
void killingCallback(unsigned timerId, void* user) {
    auto* probe = static_cast<TimerProbe*>(user);
    if (++probe->runs == probe->killAtRun) {
        probe->killResult = platform::KillMMTimer(timerId) ? 1 : 0;
        probe->fired.Set();
    }
}

struct RunningProbe {
    platform::CEvent started;
    std::atomic<bool> finished{false};
};

void slowCallback(unsigned, void* user) {
    auto* probe = static_cast<RunningProbe*>(user);
    probe->started.Set();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    probe->finished = true;
}

}  // namespace

class TestPBRuntime : public QObject {
    Q_OBJECT

private slots:
    void lockIsRecursive() {
        PBLock lock;
        lock.lock();
        QVERIFY(lock.tryLock());
        bool other = true;
        // The attempt needs a second thread, because the owner can take a recursive lock again.
        // other starts as true, so the check fails unless tryLock really returned false.
        std::thread([&] { other = lock.tryLock(); }).join();
        QVERIFY(!other);
        // One unlock for lock and one for tryLock; after only one the other thread would still be
        // refused.
        lock.unlock();
        lock.unlock();
        std::thread([&] {
            other = lock.tryLock();
            if (other) {
                lock.unlock();
            }
        }).join();
        QVERIFY(other);
    }

    void eventWaitResults() {
        std::unique_ptr<PBEventTimerWrapper> event(createEventTimer());
        QCOMPARE(event->wait(0), int(PB_EVENT_TIMEOUT));
        QVERIFY(event->set());
        QCOMPARE(event->wait(0), int(PB_EVENT_SIGNALED));
        QCOMPARE(event->wait(0), int(PB_EVENT_TIMEOUT));  // auto-reset
        // -1 waits without a limit, while -2 is refused as an error.
        QCOMPARE(event->wait(-2), int(PB_EVENT_ERROR));
        // A waiter on another thread is released by set().
        std::thread setter([&] { event->set(); });
        // The order of set and wait does not matter: the event stays signalled until one wait
        // consumes it.
        QCOMPARE(event->wait(-1), int(PB_EVENT_SIGNALED));
        setter.join();
    }

    void eventTimers() {
        std::unique_ptr<PBEventTimerWrapper> event(createEventTimer());
        QVERIFY(event->startTimer(false, 100));
        // 5000 is only an upper limit for slow machines; the wait returns as soon as the timer
        // fires.
        QCOMPARE(event->wait(5000), int(PB_EVENT_SIGNALED));
        QCOMPARE(event->wait(150), int(PB_EVENT_TIMEOUT));  // a one-shot fires once

        // A second start replaces the first timer.
        QVERIFY(event->startTimer(false, 200));
        QVERIFY(event->startTimer(false, 60000));
        // The first timer would have fired after 200 ms, inside this wait, and the second is due
        // after 60000 ms. A timeout therefore shows that the first is gone.
        QCOMPARE(event->wait(600), int(PB_EVENT_TIMEOUT));

        QVERIFY(event->startTimer(true, 20));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(event->wait(5000), int(PB_EVENT_SIGNALED));
        }
        QVERIFY(event->stopTimer());
        // 100 ms would cover five periods of 20 ms, so a timer still running would be noticed.
        QCOMPARE(event->wait(100), int(PB_EVENT_TIMEOUT));
        QVERIFY(!event->startTimer(false, 0));
    }

    void timerKilledFromItsOwnCallback_data() {
        QTest::addColumn<bool>("periodic");
        QTest::addColumn<int>("killAtRun");
        QTest::addColumn<int>("killResult");
        QTest::newRow("one-shot") << false << 1 << 0;  // already fired: nothing left to kill
        QTest::newRow("periodic, third run") << true << 3 << 1;
    }
    void timerKilledFromItsOwnCallback() {
        QFETCH(bool, periodic);
        QFETCH(int, killAtRun);
        QFETCH(int, killResult);
        TimerProbe probe;
        probe.killAtRun = killAtRun;
        probe.id = platform::StartMMTimer(10, periodic, &killingCallback, &probe);
        QVERIFY(probe.id != 0);
        QCOMPARE(probe.fired.Wait(5000), platform::WaitResult::Signalled);
        QCOMPARE(probe.killResult.load(), killResult);
        // Nothing is left of the timer, and the timer thread goes on serving others.
        QVERIFY(!platform::KillMMTimer(probe.id));
        QCOMPARE(probe.runs.load(), killAtRun);
        // A fresh timer shows that the timer thread survived the kill made from its own callback.
        std::unique_ptr<PBEventTimerWrapper> event(createEventTimer());
        QVERIFY(event->startTimer(false, 10));
        QCOMPARE(event->wait(5000), int(PB_EVENT_SIGNALED));
    }

    void killWaitsForARunningCallback() {
        RunningProbe probe;
        const unsigned id = platform::StartMMTimer(5, false, &slowCallback, &probe);
        // The callback must have started before the kill. Otherwise the timer could be removed
        // before its first run, and finished would stay false.
        QCOMPARE(probe.started.Wait(5000), platform::WaitResult::Signalled);
        // Returns only once the running callback has ended. Without that wait the callback could
        // write to probe after this function has left and its stack is gone.
        platform::KillMMTimer(id);
        QVERIFY(probe.finished);
    }

    void messageQueueKeepsOrder() {
        QueueRecord record;
        std::unique_ptr<PBThreadWrapper> thread(createThread(&recordParam, &record, "QUEUE_TEST"));
        QVERIFY(!thread->isRunning());
        QVERIFY(!thread->stop(100));  // never started
        QVERIFY(thread->start(true));
        QVERIFY(thread->isRunning());
        for (intptr_t i = 1; i <= 200; ++i) {
            // 7 would make the body end the thread, so 8 is sent in its place; the check below
            // expects 8 at index 6.
            QCOMPARE(thread->postMessage(i == 7 ? 8 : i), 0);
        }
        // Posted last, so once it has been handled, the 200 messages before it have been too. It
        // brings the count to 201.
        QCOMPARE(thread->postMessage(-1), 0);
        QCOMPARE(record.last.Wait(5000), platform::WaitResult::Signalled);
        // Declared after the thread object, so the mutex is released before the thread is joined
        // at the end.
        std::lock_guard<std::mutex> guard(record.mutex);
        QCOMPARE(int(record.params.size()), 201);
        for (int i = 0; i < 200; ++i) {
            QCOMPARE(record.params[size_t(i)], intptr_t(i + 1 == 7 ? 8 : i + 1));
            QCOMPARE(record.threads[size_t(i)], thread->getThreadId());
        }
        QVERIFY(thread->getThreadId() != platform::GetCurrentThreadId());
    }

    void stopEndsAWaitingMessageLoop() {
        QueueRecord record;
        std::unique_ptr<PBThreadWrapper> thread(createThread(&recordParam, &record, nullptr));
        QVERIFY(thread->start(true));
        // The loop has no message to handle and is blocked, so stop has to wake it; a plain flag
        // would not be seen before the limit.
        QVERIFY(thread->stop(5000));
        QVERIFY(!thread->isRunning());
        QVERIFY(thread->isStopRequested());
        QCOMPARE(thread->postMessage(1), int(PB_POST_FAILED));
        // It can be started again.
        QVERIFY(thread->start(true));
        QCOMPARE(thread->postMessage(-1), 0);
        QCOMPARE(record.last.Wait(5000), platform::WaitResult::Signalled);
    }

    void bodyReturningFalseEndsTheThread() {
        QueueRecord record;
        std::unique_ptr<PBThreadWrapper> thread(createThread(&recordParam, &record, "ENDS"));
        QVERIFY(thread->start(true));
        QCOMPARE(thread->postMessage(7), 0);
        // The thread ends on its own some time after postMessage returns, so the state is polled.
        // The stop flag ends up set although nobody called stop.
        QTRY_VERIFY_WITH_TIMEOUT(!thread->isRunning(), 5000);
        QVERIFY(thread->isStopRequested());
    }

    void postWithoutAQueueFailsAfterThreeTries() {
        std::unique_ptr<PBThreadWrapper> plain(createThread(&spinBody, nullptr, "PLAIN"));
        // start(false) runs the body without a message queue, so there is nothing to post to.
        QVERIFY(plain->start(false));
        // The failure is an error: it goes to standard error, never to the terminal's output.
        CapturedOutput stderrCapture(stderr);
        QCOMPARE(plain->postMessage(1), int(PB_POST_FAILED));
        const QByteArray printed = stderrCapture.take();
        // One error line for each of the three tries.
        QCOMPARE(printed.count("post message failed,errno:"), 3);
        QVERIFY(plain->stop(5000));

        std::unique_ptr<PBThreadWrapper> neverStarted(createThread(&spinBody, nullptr, "NEVER"));
        QCOMPARE(neverStarted->postMessage(1), int(PB_POST_FAILED));
    }

    void stopWithoutWaiting() {
        std::unique_ptr<PBThreadWrapper> plain(createThread(&spinBody, nullptr, "NOWAIT"));
        QVERIFY(plain->start(false));
        // A limit of 0 asks the thread to stop and returns true without waiting for it to end.
        QVERIFY(plain->stop(0));
        QVERIFY(plain->isStopRequested());
    }

    // Destroying a thread object waits for a body that is still running, so it never runs on freed data.
    void destructorStopsAndJoins() {
        SlowBody body;
        auto* thread = createThread(&slowBody, &body, "SLOW");
        QVERIFY(thread->start(true));
        QCOMPARE(thread->postMessage(1), 0);
        // Makes sure that the delete happens while the body is still in its sleep; done can then
        // be true only if the destructor waited.
        QCOMPARE(body.started.Wait(5000), platform::WaitResult::Signalled);
        delete thread;
        QVERIFY(body.done);
    }

    void logGate() {
        CapturedOutput capture(stderr);
        writeLog(1, 16, "silent %d", 1);
        PB_LOG(2, 8, "silent too");
        // A message passes when its level reaches the threshold and its mask shares a bit with the
        // one set here. With 16 set, mask 8 is dropped, while 24 = 16 + 8 passes.
        setLogThreshold(0);
        setLogMaskBits(16);
        writeLog(1, 16, "hello %d", 5);
        writeLog(1, 8, "other mask");
        PB_LOG(0, 24, "line %s", "x");
        writeLog(0, 16, "%s", std::string(2000, 'a').c_str());
        // Restored before the checks, so that a failed check does not leave the log open for later
        // slots.
        setLogThreshold(4);
        setLogMaskBits(8);
        const QList<QByteArray> lines = capture.take().split('\n');
        QCOMPARE(lines.size(), 4);  // three lines and what follows the last line feed
        const QRegularExpression format(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} hello 5$)");
        QVERIFY2(format.match(QString::fromLatin1(lines[0])).hasMatch(), lines[0].constData());
        // PB_LOG puts the function name and line number in front of the text; writeLog adds only
        // the time.
        const QRegularExpression site(R"( TestPBRuntime::logGate \[Line \d+\] line x$)");
        QVERIFY2(site.match(QString::fromLatin1(lines[1])).hasMatch(), lines[1].constData());
        // The time stamp and its space take 24 characters, and 511 of the 2000 letters are kept.
        QCOMPARE(lines[2].size(), 24 + 511);  // a long message is cut
        QVERIFY(lines[3].isEmpty());
    }

    void qualifiedFunctionName_data() {
        QTest::addColumn<QString>("pretty");
        QTest::addColumn<QString>("name");
        // The parameter list contains spaces of its own, so the last space in the text does not
        // mark where the name begins.
        QTest::newRow("member") << "int pbase::PBaseImpl::connectCamera(const string&, bool)"
                                << "pbase::PBaseImpl::connectCamera";
        // A constructor has no return type, so the name starts at the first character.
        QTest::newRow("constructor") << "pbase::PBAudioFrame::PBAudioFrame(const string&, const char*, int)"
                                     << "pbase::PBAudioFrame::PBAudioFrame";
        QTest::newRow("static") << "static bool pbase::PBaseImpl::cameraThreadBody(void*, intptr_t)"
                                << "pbase::PBaseImpl::cameraThreadBody";
    }
    void qualifiedFunctionName() {
        QFETCH(QString, pretty);
        QFETCH(QString, name);
        QCOMPARE(QString::fromStdString(pbase::qualifiedFunctionName(pretty.toLatin1().constData())), name);
    }

    void deviceTime_data() {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QByteArray>("record");
        // Builds the expected 8 bytes: the year as two bytes in the machine's own order, then
        // month, day, a zero byte, hour, minute and second.
        auto bytes = [](uint16_t year, int month, int day, int hour, int minute, int second) {
            QByteArray data(reinterpret_cast<const char*>(&year), 2);
            data += char(month);
            data += char(day);
            data += char(0);
            data += char(hour);
            data += char(minute);
            data += char(second);
            return data;
        };
        QTest::newRow("epoch") << qint64(0) << bytes(1970, 1, 1, 0, 0, 0);
        QTest::newRow("2023-11-14 22:13:20") << qint64(1700000000) << bytes(2023, 11, 14, 22, 13, 20);
        // 1709210096 is 45296 seconds after midnight of 29 February 2024 in UTC: 12 * 3600 + 34 *
        // 60 + 56.
        QTest::newRow("leap day") << qint64(1709210096) << bytes(2024, 2, 29, 12, 34, 56);
    }
    void deviceTime() {
        QFETCH(qint64, seconds);
        QFETCH(QByteArray, record);
        const PBDeviceTime time = toDeviceTime(seconds);
        // Comparing raw bytes checks the layout of the record as well as its values; hex makes a
        // mismatch readable.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(&time), 8).toHex(), record.toHex());
    }
};

QTEST_GUILESS_MAIN(TestPBRuntime)
#include "tst_pbruntime.moc"
