// Threads of the program's start are joined when the application object goes: work still under way as it
// goes has ended once it is gone.

#include <QCoreApplication>
#include <QTest>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "thread/JoinedAtExit.h"

namespace {

// The work waits for its release, which comes only as the application object goes.
struct STRU_WORK {
    std::mutex lock;
    std::condition_variable changed;
    bool bStarted = false;
    bool bReleased = false;
    std::atomic<int> iEnded{0};
};
STRU_WORK g_work;

void Work() {
    std::unique_lock<std::mutex> guard(g_work.lock);
    g_work.bStarted = true;
    g_work.changed.notify_all();
    g_work.changed.wait(guard, [] { return g_work.bReleased; });
    guard.unlock();
    ++g_work.iEnded;
}

void ReleaseWork() {
    const std::lock_guard<std::mutex> guard(g_work.lock);
    g_work.bReleased = true;
    g_work.changed.notify_all();
}

}  // namespace

class TestJoinedAtExit : public QObject {
    Q_OBJECT

private slots:
    // Two threads, one begun before the application object exists (as the font configuration's is).
    void joinedWhenApplicationGoes() {
        int argc = 1;
        char arg0[] = "tst_joinedatexit";
        char* argv[] = {arg0, nullptr};
        globalRunJoinedAtExit("JoinedBefore", &Work);
        {
            QCoreApplication app(argc, argv);
            globalRunJoinedAtExit("JoinedAfter", &Work);
            // The application object's end runs its routines latest first: the release, then the joins.
            qAddPostRoutine(&ReleaseWork);
            std::unique_lock<std::mutex> guard(g_work.lock);
            QVERIFY(g_work.changed.wait_for(guard, std::chrono::seconds(30), [] { return g_work.bStarted; }));
        }
        QCOMPARE(g_work.iEnded.load(), 2);
    }
};

// No application object of QtTest's: the test makes its own and lets it go.
int main(int argc, char* argv[]) {
    TestJoinedAtExit test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_joinedatexit.moc"
