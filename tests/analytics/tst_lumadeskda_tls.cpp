// Analytics requests go only to a peer whose certificate the client trusts: a service on a certificate
// that the configured CA did not issue receives nothing.
#include <QApplication>
#include <QtTest>

#include "AnalyticsSink.h"
#include "LumadeskDA.h"
#include "QZClientDAMgr.h"
#include "RegionLanguageMgr.h"

class TestLumadeskDATls : public QObject {
    Q_OBJECT

private:
    CSimService m_sim;

private slots:
    void initTestCase() {
        QVERIFY(m_sim.Start(CSimService::DefaultFixture(), true));
        QVERIFY(!m_sim.WriteClientConfig(5000).isEmpty());
        g_strLogBaseUrl = m_sim.Origin() + QStringLiteral("/analytics/eu");
    }

    void untrustedPeerReceivesNothing() {
        CLumadeskDA* pDA = CLumadeskDA::Instance();
        pDA->StartStayOnTopTime();
        pDA->StartLoginPageTime();
        pDA->FlushAllEvents();
        QCOMPARE(pDA->PendingCount(), 2);
        // The failed requests are answered (with their TLS error) well before the wait's period ends.
        QTRY_COMPARE_WITH_TIMEOUT(pDA->PendingCount(), 0, 10000);
        QVERIFY(SinkRecords(m_sim).isEmpty());
        int iStatus = 0;
        m_sim.Call("GET", "/_control/ping", QByteArray(), &iStatus);
        QCOMPARE(iStatus, 200);  // the service itself was up all along
    }

    void managerReportsReachNoUntrustedPeer() {
        CQZClientDAMgr* pMgr = CQZClientDAMgr::Instance();
        pMgr->SendAppLaunch();
        pMgr->AddEvent(QStringLiteral("btnClickADTitle"), true);
        pMgr->ReportAllOnExit();
        QCOMPARE(pMgr->GetPendingBits(), DEF_QZDA_PENDING_AppExit | DEF_QZDA_PENDING_OneMinuteRequest);
        // Answered with their TLS errors: the bits clear, and the sink saw nothing.
        QTRY_COMPARE_WITH_TIMEOUT(pMgr->GetPendingBits(), 0, 10000);
        QVERIFY(SinkRecords(m_sim).isEmpty());
    }
};

QTEST_MAIN(TestLumadeskDATls)
#include "tst_lumadeskda_tls.moc"
