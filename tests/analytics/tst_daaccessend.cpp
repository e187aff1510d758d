// The analytics managers at the program's end: once their access has ended, a report is refused with a line in
// the log; no access manager is made again, nothing leaves and nothing waits for it. Each row ends one of the
// two process-wide managers, after one of its reports has reached the simulated service's sink.

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "AnalyticsSink.h"
#include "GlobalClock.h"
#include "LogLines.h"
#include "LumadeskDA.h"
#include "QZClientDAMgr.h"
#include "RegionLanguageMgr.h"
#include "log/QZLog.h"

namespace {
const char* const kRefused = "report refused: the access has ended";
}  // namespace

class TestDAAccessEnd : public QObject {
    Q_OBJECT

    CSimService m_sim;
    QTemporaryDir m_logDir;

    int RefusedLines() { return globalCountLoggedLines(m_logDir.filePath("Network.log"), kRefused); }

    // The manager's reports: the usage reports' manager (0) or the timed events' (1).
    static void Report(int iManager) {
        if (iManager == 0) {
            CQZClientDAMgr::Instance()->SendAppLaunch();
            CQZClientDAMgr::Instance()->SendAppExit(true);
        } else {
            CLumadeskDA::Instance()->StartLoginPageTime();
            CLumadeskDA::Instance()->FlushAllEvents();
        }
    }
    static void EndAccess(int iManager) {
        if (iManager == 0) {
            CQZClientDAMgr::Instance()->EndAccess();
        } else {
            CLumadeskDA::Instance()->EndAccess();
        }
    }
    // No report of the manager waits for its reply.
    static bool NothingWaits(int iManager) {
        if (iManager == 0) {
            return CQZClientDAMgr::Instance()->GetUnansweredCount() == 0 &&
                   CQZClientDAMgr::Instance()->GetPendingBits() == 0;
        }
        return CLumadeskDA::Instance()->PendingCount() == 0;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_sim.Start());
        QVERIFY(!m_sim.WriteClientConfig(5000).isEmpty());
        g_strLogBaseUrl = m_sim.Origin() + QStringLiteral("/analytics/us");
        LogInit(QDir::toNativeSeparators(m_logDir.path()).toStdWString());
        // The batch timer stays out of the way.
        globalSetTimerScale(1000);
    }

    void cleanupTestCase() { globalSetTimerScale(1); }

    void reportAfterTheEndIsRefused_data() {
        QTest::addColumn<int>("manager");
        QTest::newRow("usage reports") << 0;
        QTest::newRow("timed events") << 1;
    }
    void reportAfterTheEndIsRefused() {
        QFETCH(int, manager);
        QVERIFY(ClearSink(m_sim));
        // Before the end a report leaves and is answered.
        Report(manager);
        QTRY_VERIFY_WITH_TIMEOUT(!SinkRecords(m_sim).isEmpty(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(NothingWaits(manager), 30000);

        EndAccess(manager);
        QVERIFY(ClearSink(m_sim));
        const int iRefusedBefore = RefusedLines();
        Report(manager);
        QVERIFY2(NothingWaits(manager), "a report sent after the end waits for a reply");
        QVERIFY(RefusedLines() > iRefusedBefore);
        // A request of the test's own comes back from the sink: by then a report that had left would have too.
        QVERIFY(m_sim.Call("GET", "/analytics/us/info.gif?data=witness").size() > 0);
        const QJsonArray records = SinkRecords(m_sim);
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.at(0).toObject().value("query").toString(), QString("data=witness"));
        EndAccess(manager);
    }
};

QTEST_MAIN(TestDAAccessEnd)
#include "tst_daaccessend.moc"
