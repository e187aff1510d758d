/*
 * Runs the last-frame cache through its process-wide instance, with the cache calls made on one
 * worker thread while the test thread prepares files and checks results. A test posts a lambda
 * that fills local variables by reference, waits for it, and then compares those variables and the
 * exact bytes of the user's index file. The instance outlives each test, so every test takes a
 * user id of its own, and a job calls SetUser before it relies on that user's entries. The last
 * test drops the lock-step and lets both threads work at once.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "DatBytes.h"
#include "GlobalSetting.h"
#include "cache/LastFramesCache.h"
#include "cache/PinCodeErrorCountCache.h"

namespace {

// Stands in for the frame-image logic's worker thread: every cache call runs on it, one at a time.
// Jobs and their completion are handed over under a std::mutex, which a thread checker sees (the Qt
// library's own locks and event queues are not instrumented and would hide or fake hand-overs).
class CFrameWorker : public QThread {
public:
    // Queues a job; returns its number.
    int Post(const std::function<void()>& job) {
        // The job keeps references to the caller's locals, so these must live until it has run.
        // The number is the count of jobs posted so far, this one included: the first job gets 1.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(job);
        // The worker and a waiting test thread sleep on the same condition variable, so all are
        // woken and each checks its own predicate; waking just one could pick the wrong sleeper.
        m_changed.notify_all();
        return ++m_iPosted;
    }

    // Waits until the job of that number has run.
    bool WaitFor(int iNumber, int iTimeoutMs) {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Jobs run in the order posted on a single thread, so a finished count of at least iNumber
        // means that this very job is done. The result is false when the timeout passes first.
        return m_changed.wait_for(lock, std::chrono::milliseconds(iTimeoutMs), [&] { return m_iFinished >= iNumber; });
    }

    // Runs the job on the worker thread and waits for it.
    bool Run(const std::function<void()>& job) { return WaitFor(Post(job), 30000); }

    // Jobs still queued are not dropped: run() leaves its loop only once the queue is empty.
    void Stop() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = true;
        m_changed.notify_all();
    }

    bool AllJobsRanOnWorker() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_bOnWorker;
    }

protected:
    void run() override {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            // A stop request ends the wait too, but the return below depends on the queue alone,
            // so jobs posted before Stop() still run, one per round.
            m_changed.wait(lock, [&] { return m_bStop || !m_jobs.empty(); });
            if (m_jobs.empty()) {
                return;
            }
            // Copied out, because pop_front() destroys the element that front() refers to.
            const std::function<void()> job = m_jobs.front();
            m_jobs.pop_front();
            // Once false, the flag stays false, so a single check at the end of the test run
            // covers every job.
            m_bOnWorker = m_bOnWorker && QThread::currentThread() == this &&
                          QThread::currentThread() != QCoreApplication::instance()->thread();
            // The lock is released while the job runs; otherwise Post() would block until the job
            // had ended, and the two threads could never overlap.
            lock.unlock();
            job();
            // Taken again before the count changes: WaitFor() reads it under this mutex, which
            // also makes the job's writes to the captured locals visible to the waiting thread.
            lock.lock();
            ++m_iFinished;
            m_changed.notify_all();
        }
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_jobs;
    int m_iPosted = 0;
    int m_iFinished = 0;
    bool m_bStop = false;
    // Starts true because run() can only turn it off.
    bool m_bOnWorker = true;
};

// The content is no real image; the tests depend only on a file existing at that path.
QString touch(const QString& path) {
    writeWholeFile(path, "png bytes");
    return path;
}

}  // namespace

class TestLastFramesCache : public QObject {
    Q_OBJECT

    CFrameWorker m_worker;

    // Called only inside jobs, so even the first GetInstance() happens on the worker thread.
    CLastFramesCache* cache() { return CLastFramesCache::GetInstance(); }

    // QVERIFY needs a function returning void, so results travel through variables the job
    // captures, not through a return value.
    void run(const std::function<void()>& job) { QVERIFY(m_worker.Run(job)); }

private slots:
    void initTestCase() { m_worker.start(); }

    // The thread must have ended before m_worker is destroyed, since Qt aborts the program when a
    // running QThread is destroyed. Hence Stop() first, then wait().
    void cleanupTestCase() {
        QVERIFY(m_worker.AllJobsRanOnWorker());
        m_worker.Stop();
        QVERIFY(m_worker.wait(10000));
    }

    void savedFileExactBytesAndLoad() {
        const qint64 user = 41;
        const QString index = globalGetLastFramesIndexPath(user);
        // Removed first, so that the bytes compared below can only come from this test's save.
        QFile::remove(index);
        const QString image = touch(globalGetLastFrameImagePath(user, "cam"));
        qint64 userId = 0;
        bool found = false;
        QString path;
        run([&] {
            cache()->SetUser(user);
            userId = cache()->GetUserId();
            cache()->SetFrameImagePath("cam", image);
        });
        QCOMPARE(userId, user);
        // Little-endian 32-bit fields: version 0, one record, uid length 3, then "cam". The image
        // path follows as another length-prefixed UTF-8 text.
        QCOMPARE(readWholeFile(index).toHex(), (QByteArray::fromHex("00000000"
                                                                    "01000000"
                                                                    "03000000"
                                                                    "63616d") +
                                                datText(image.toUtf8()))
                                                   .toHex());

        // Going to user 42 and back checks that the path survives a change of user.
        run([&] {
            cache()->SetUser(42);
            cache()->SetUser(user);
            found = cache()->GetFrameImagePath("cam", path);
        });
        QVERIFY(found);
        QCOMPARE(path, image);

        // An unchanged path writes nothing.
        QFile::remove(index);
        run([&] { cache()->SetFrameImagePath("cam", image); });
        // The index was deleted just before, so any save would have brought it back.
        QVERIFY(!QFile::exists(index));
    }

    void thumbnailPath() {
        const qint64 user = 43;
        const QString image = touch(globalGetLastFrameImagePath(user, "cam"));
        const QString imgsDir = QFileInfo(image).absolutePath() + "/";
        // An image file without an extension, in a data folder whose path holds dots (".local").
        const QString bare = touch(imgsDir + "bare");
        // Makes sure the case tests something: cutting "bare" at the last dot of the whole path
        // would hit the dotted folder instead of an extension.
        QVERIFY(bare.contains("/."));
        // Starts as the opposite of the expected result, so a call that did nothing would fail the
        // check.
        bool withoutThumb = true;
        bool cam = false;
        bool bareFound = false;
        bool stillThere = false;
        QString camThumb;
        QString bareThumb;
        run([&] {
            cache()->SetUser(user);
            cache()->SetFrameImagePath("cam", image);
            cache()->SetFrameImagePath("bare", bare);
            withoutThumb = cache()->GetThumbnailPath("cam", camThumb);
            QString p;
            stillThere = cache()->GetFrameImagePath("cam", p);
        });
        QVERIFY(!withoutThumb);
        // A missing thumbnail is only a failed lookup; unlike a missing image, it does not make
        // the cache forget the camera.
        QVERIFY(stillThere);

        touch(imgsDir + "cam_tumb.png");
        touch(imgsDir + "bare_tumb.png");
        run([&] {
            cam = cache()->GetThumbnailPath("cam", camThumb);
            bareFound = cache()->GetThumbnailPath("bare", bareThumb);
        });
        QVERIFY(cam);
        // The thumbnail name replaces the image's extension with "_tumb.png"; "bare" has none, so
        // the suffix is simply appended to it.
        QCOMPARE(camThumb, imgsDir + "cam_tumb.png");
        QCOMPARE(camThumb, globalGetLastFrameThumbPath(user, "cam"));
        QVERIFY(bareFound);
        QCOMPARE(bareThumb, bare + "_tumb.png");
    }

    void lostImageIsForgotten() {
        const qint64 user = 44;
        const QString index = globalGetLastFramesIndexPath(user);
        const QString a = touch(globalGetLastFrameImagePath(user, "a"));
        const QString b = touch(globalGetLastFrameImagePath(user, "b"));
        bool found = true;
        QString path = "untouched";
        run([&] {
            cache()->SetUser(user);
            cache()->SetFrameImagePath("a", a);
            cache()->SetFrameImagePath("b", b);
        });
        // Deleted between two jobs, so the cache still holds an entry for "a" when the lookup
        // finds the file gone.
        QFile::remove(a);
        run([&] { found = cache()->GetFrameImagePath("a", path); });
        QVERIFY(!found);
        QCOMPARE(path, QString("untouched"));
        // The failed lookup has also saved the index: the count went from 2 to 1 and only the
        // record of "b" is left. The caller's path variable was not written.
        QCOMPARE(readWholeFile(index), datInt32(0) + datInt32(1) + datText(QByteArray("b")) + datText(b.toUtf8()));
        run([&] { found = cache()->GetFrameImagePath("unknown", path); });
        QVERIFY(!found);
    }

    void loadDropsLostImages() {
        const qint64 user = 45;
        const QString index = globalGetLastFramesIndexPath(user);
        const QString a = touch(globalGetLastFrameImagePath(user, "a"));
        const QString c = touch(globalGetLastFrameImagePath(user, "c"));
        const QString lost = globalGetLastFrameImagePath(user, "b");
        QFile::remove(lost);
        const QByteArray recA = datText(QByteArray("a")) + datText(a.toUtf8());
        const QByteArray recC = datText(QByteArray("c")) + datText(c.toUtf8());
        // Three records with the lost one in the middle, so the load has to go on past a dropped
        // record and still reach "c".
        QVERIFY(writeWholeFile(
            index, datInt32(0) + datInt32(3) + recA + datText(QByteArray("b")) + datText(lost.toUtf8()) + recC));
        bool foundA = false;
        bool foundC = false;
        QString path;
        run([&] {
            cache()->SetUser(user);
            foundA = cache()->GetFrameImagePath("a", path);
            foundC = cache()->GetFrameImagePath("c", path);
        });
        QVERIFY(foundA && foundC);
        // The file itself was corrected, not just the entries in memory: count 3 became 2, and the
        // remaining records kept their bytes and order.
        QCOMPARE(readWholeFile(index), datInt32(0) + datInt32(2) + recA + recC);
    }

    void removeCamerasNotIn() {
        const qint64 user = 46;
        const QString index = globalGetLastFramesIndexPath(user);
        QStringList files;
        for (const QString uid : {"a", "b", "../../../b2"}) {
            // Image and thumbnail alternate: "a" has indexes 0 and 1, "b" has 2 and 3, and the uid
            // with path characters has 4 and 5.
            files << touch(globalGetLastFrameImagePath(user, uid)) << touch(globalGetLastFrameThumbPath(user, uid));
        }
        run([&] {
            cache()->SetUser(user);
            cache()->SetFrameImagePath("a", files.at(0));
            cache()->SetFrameImagePath("b", files.at(2));
            cache()->SetFrameImagePath("../../../b2", files.at(4));
        });
        // Every file of a uid with path characters stays inside the user's images folder.
        const QString imgsDir = QFileInfo(files.at(0)).absolutePath();
        for (const QString& file : files)
            QCOMPARE(QFileInfo(file).absolutePath(), imgsDir);

        // The complete set changes and writes nothing.
        QFile::remove(index);
        // The set may name cameras the cache does not know; "extra" must neither create an entry
        // nor cause a save.
        run([&] { cache()->RemoveCamerasNotIn({"a", "b", "../../../b2", "extra"}); });
        QVERIFY(!QFile::exists(index));
        for (const QString& file : files)
            QVERIFY(QFile::exists(file));

        run([&] { cache()->RemoveCamerasNotIn({"a"}); });
        QVERIFY(QFile::exists(files.at(0)) && QFile::exists(files.at(1)));
        // Indexes 2 to 5 are the images and thumbnails of the two cameras left out of the set.
        // Only the images were given to the cache, so it has to find the thumbnails itself.
        for (int i = 2; i < files.size(); ++i)
            QVERIFY2(!QFile::exists(files.at(i)), qPrintable(files.at(i)));
        QCOMPARE(readWholeFile(index),
                 datInt32(0) + datInt32(1) + datText(QByteArray("a")) + datText(files.at(0).toUtf8()));

        run([&] { cache()->RemoveCamerasNotIn({}); });
        QVERIFY(!QFile::exists(files.at(0)) && !QFile::exists(files.at(1)));
        // An empty set removes every camera, yet the index stays as a valid file of 8 bytes:
        // version 0 and count 0.
        QCOMPARE(readWholeFile(index), datInt32(0) + datInt32(0));
    }

    void indexPathOutsideFolderIsNotDeleted() {
        const qint64 user = 47;
        // Deletes its folder, with the file in it, when the test ends.
        QTemporaryDir outside;
        const QString victim = touch(outside.filePath("precious.png"));
        QVERIFY(writeWholeFile(globalGetLastFramesIndexPath(user),
                               datInt32(0) + datInt32(1) + datText(QByteArray("x")) + datText(victim.toUtf8())));
        QString path;
        bool found = false;
        run([&] {
            cache()->SetUser(user);
            found = cache()->GetFrameImagePath("x", path);
            cache()->RemoveCamerasNotIn({});
        });
        // Proves that the record was loaded. Had it been dropped, the file would have survived for
        // the wrong reason.
        QVERIFY(found);
        QVERIFY(QFile::exists(victim));
    }

    void damagedIndex_data() {
        QTest::addColumn<QByteArray>("tail");  // after version and count, for camera "a" with an existing image
        QTest::addColumn<qint32>("version");
        QTest::addColumn<qint32>("count");
        QTest::addColumn<bool>("kept");

        QTest::newRow("good") << QByteArray() << 0 << 1 << true;
        QTest::newRow("bytes after the last record") << QByteArray("xyz") << 0 << 1 << true;
        // A negative count reads as no records: the camera is absent but the file stays, unlike in
        // the two rows below, where it is deleted.
        QTest::newRow("count -1") << QByteArray() << 0 << -1 << false;
        QTest::newRow("version 1") << QByteArray() << 1 << 1 << false;
        // The second uid claims 5 bytes and only 2 follow. The whole index is rejected, including
        // the intact first record.
        QTest::newRow("second record cut") << QByteArray::fromHex("05000000") + "ab" << 0 << 2 << false;
    }

    void damagedIndex() {
        QFETCH(QByteArray, tail);
        QFETCH(qint32, version);
        QFETCH(qint32, count);
        QFETCH(bool, kept);
        // All rows share this user, so they pass only if SetUser() reads the index again even when
        // the same user is already set.
        const qint64 user = 48;
        const QString index = globalGetLastFramesIndexPath(user);
        const QString image = touch(globalGetLastFrameImagePath(user, "a"));
        QVERIFY(writeWholeFile(
            index, datInt32(version) + datInt32(count) + datText(QByteArray("a")) + datText(image.toUtf8()) + tail));
        // Starts as the opposite of the expectation, so the result must come from the lookup.
        bool found = !kept;
        QString path;
        run([&] {
            cache()->SetUser(user);
            found = cache()->GetFrameImagePath("a", path);
        });
        QCOMPARE(found, kept);
        // True for the first three rows; a wrong version or a cut record makes the load delete the
        // file.
        QCOMPARE(QFile::exists(index), version == 0 && (count <= 1));
    }

    void longUidLoads() {
        const qint64 user = 49;
        const QString uid(30000, QChar('u'));
        // The image gets a short name because a uid this long would not fit in a file name; the
        // index alone ties the two together.
        const QString image = touch(QFileInfo(globalGetLastFrameImagePath(user, "x")).absolutePath() + "/long.png");
        QVERIFY(writeWholeFile(globalGetLastFramesIndexPath(user),
                               datInt32(0) + datInt32(1) + datText(uid.toUtf8()) + datText(image.toUtf8())));
        bool found = false;
        QString path;
        run([&] {
            cache()->SetUser(user);
            found = cache()->GetFrameImagePath(uid, path);
        });
        QVERIFY(found);
        QCOMPARE(path, image);
    }

    // The worker keeps using the cache while the GUI thread uses its own caches and the path getters.
    void workerAndGuiThreadTogether() {
        const qint64 user = 50;
        QStringList images;
        for (int i = 0; i < 20; ++i)
            images << touch(globalGetLastFrameImagePath(user, QString("cam%1").arg(i)));
        int found = 0;
        // Post() instead of Run(), so the loop below overlaps with the job. Until WaitFor()
        // returns, found belongs to the worker and images must not change.
        const int job = m_worker.Post([&] {
            cache()->SetUser(user);
            for (int round = 0; round < 5; ++round) {
                QSet<QString> uids;
                for (int i = 0; i < images.size(); ++i) {
                    const QString uid = QString("cam%1").arg(i);
                    cache()->SetFrameImagePath(uid, images.at(i));
                    QString path;
                    found += cache()->GetFrameImagePath(uid, path) ? 1 : 0;
                    uids.insert(uid);
                }
                // The set holds all 20 cameras, so nothing is deleted and the next round finds
                // every image again.
                cache()->RemoveCamerasNotIn(uids);
            }
        });
        for (int i = 0; i < 100; ++i) {
            // Only seven different uids, so entries are overwritten as well as added.
            CPinCodeErrorCountCache::GetInstance()->SetErrorCount(QString("gui%1").arg(i % 7), i, i);
            globalGetLastFrameThumbPath(user + 1, QString("gui%1").arg(i));
        }
        QVERIFY(m_worker.WaitFor(job, 30000));
        // 20 cameras in each of 5 rounds, every lookup successful.
        QCOMPARE(found, 100);
    }
};

QTEST_GUILESS_MAIN(TestLastFramesCache)
#include "tst_lastframescache.moc"
