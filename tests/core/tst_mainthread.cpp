// The main-thread check behind the debug-build thread contracts: true on the application's thread, false on
// any other.

#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

#include "MainThread.h"

class TestMainThread : public QObject {
    Q_OBJECT

private slots:
    void mainAndWorker() {
        QVERIFY(globalIsMainThread());
        std::atomic<int> seen{-1};
        std::unique_ptr<QThread> worker(QThread::create([&seen] { seen = globalIsMainThread() ? 1 : 0; }));
        worker->start();
        QVERIFY(worker->wait(10000));
        QCOMPARE(seen.load(), 0);
    }
};

QTEST_GUILESS_MAIN(TestMainThread)
#include "tst_mainthread.moc"
