// Threads of the program's start are joined when the application object goes: work still under way as it
// goes has ended once it is gone. Work that never ends holds the end no longer than the limit: the program
// then ends with the code it was given.

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <atomic>
#include <condition_variable>
#include <future>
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

// The test started as a program of its own ("stuck <code>"): a thread whose work never ends, the exit code set,
// and the application object going.
int RunStuck(int argc, char* argv[]) {
    {
        QCoreApplication app(argc, argv);
        globalRunJoinedAtExit("Stuck", [] {
            std::promise<void> never;
            never.get_future().wait();
        });
        globalSetJoinedAtExitCode(QByteArray(argv[2]).toInt());
    }
    return 99;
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

    void endsDespiteWorkThatNeverEnds() {
        int argc = 1;
        char arg0[] = "tst_joinedatexit";
        char* argv[] = {arg0, nullptr};
        QCoreApplication app(argc, argv);
        QProcess stuck;
        stuck.setProcessChannelMode(QProcess::ForwardedChannels);
        stuck.start(QCoreApplication::applicationFilePath(), {QStringLiteral("stuck"), QStringLiteral("3")});
        QVERIFY(stuck.waitForFinished(kJoinedAtExitLimitMs + 60000));
        QCOMPARE(stuck.exitStatus(), QProcess::NormalExit);
        QCOMPARE(stuck.exitCode(), 3);
    }
};

// No application object of QtTest's: the test makes its own and lets it go.
int main(int argc, char* argv[]) {
    if (argc == 3 && qstrcmp(argv[1], "stuck") == 0) {
        return RunStuck(argc, argv);
    }
    TestJoinedAtExit test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_joinedatexit.moc"
