// The analytics manager's batch timer on a shortened time scale: the batch leaves every period, also
// when nothing was collected, and carries what was collected since the one before.
#include <QApplication>
#include <QtTest>

#include "AnalyticsSink.h"
#include "GlobalClock.h"
#include "QZClientDAMgr.h"
#include "RegionLanguageMgr.h"

class TestQZClientDAMgrTimer : public QObject {
    Q_OBJECT

private:
    CSimService m_sim;

    QString DataItem(const QJsonValue& record) {
        return record.toObject().value("items").toObject().value("data").toString();
    }

    int ClickBatches() {
        int iCount = 0;
        for (const QJsonValue& record : SinkRecords(m_sim)) {
            iCount += DataItem(record).contains(QStringLiteral("btnClickADTitle")) ? 1 : 0;
        }
        return iCount;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_sim.Start());
        QVERIFY(!m_sim.WriteClientConfig(5000).isEmpty());
        g_strLogBaseUrl = m_sim.Origin() + QStringLiteral("/analytics/us");
        // 60000 ms become 300 ms.
        globalSetTimerScale(0.005);
    }

    void batchEveryPeriod() {
        CQZClientDAMgr::Instance();
        QTRY_VERIFY_WITH_TIMEOUT(SinkRecords(m_sim).size() >= 2, 10000);
        for (const QJsonValue& record : SinkRecords(m_sim)) {
            QCOMPARE(DataItem(record), QStringLiteral("{\"data\":[]}"));
        }
        CQZClientDAMgr::Instance()->AddEvent(QStringLiteral("btnClickADTitle"), true);
        QTRY_VERIFY_WITH_TIMEOUT(ClickBatches() == 1, 10000);
        // The click left with one batch only; the next ones are empty again.
        const int iCount = SinkRecords(m_sim).size();
        QTRY_VERIFY_WITH_TIMEOUT(SinkRecords(m_sim).size() >= iCount + 2, 10000);
        QCOMPARE(ClickBatches(), 1);
    }
};

QTEST_MAIN(TestQZClientDAMgrTimer)
#include "tst_qzclientdamgr_timer.moc"
