// The analytics manager's batches a quiet period apart, on a time scale where the period (3 s) outlasts how
// long the simulated service used to keep an idle connection: each batch goes over the connection the one
// before left open, as a web front end keeps it. A batch is sent once: had the service closed the connection
// as a batch left on it, the batch would have failed and been lost.
#include <QApplication>
#include <QtTest>

#include "AnalyticsSink.h"
#include "GlobalClock.h"
#include "QZClientDAMgr.h"
#include "RegionLanguageMgr.h"

class TestQZClientDAMgrQuiet : public QObject {
    Q_OBJECT

    CSimService m_sim;

    QJsonArray Batches() { return m_sim.Requests(QStringLiteral("/analytics/us/info.gif")); }

private slots:
    void initTestCase() {
        QVERIFY(m_sim.Start());
        QVERIFY(!m_sim.WriteClientConfig().isEmpty());
        g_strLogBaseUrl = m_sim.Origin() + QStringLiteral("/analytics/us");
        // 60000 ms become 3000 ms.
        globalSetTimerScale(0.05);
    }

    void batchesAQuietPeriodApartShareTheirConnection() {
        CQZClientDAMgr::Instance();
        QTRY_VERIFY_WITH_TIMEOUT(Batches().size() >= 3, 30000);
        const QJsonArray batches = Batches();
        QCOMPARE(SinkRecords(m_sim).size(), batches.size());
        for (const QJsonValue& batch : batches) {
            QCOMPARE(batch["client_port"], batches[0]["client_port"]);
        }
    }
};

QTEST_MAIN(TestQZClientDAMgrQuiet)
#include "tst_qzclientdamgr_quiet.moc"
