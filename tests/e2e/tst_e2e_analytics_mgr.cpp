// The analytics manager end to end: the real main window on the X display, started as the program starts
// it, fails one sign-in and then signs in with the demo account through its form, the user clicks the
// title advert, a batch leaves on the shortened time scale, and the window is closed. The sink receives the launch, the
// machine, the page visits, the sign-in result, the group count, the advert's display and click, and the exit report,
// with no account secret in any query.

#include <QApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "../analytics/AnalyticsSink.h"
#include "AnalyticsStartup.h"
#include "E2EClient.h"
#include "GlobalClock.h"
#include "GlobalCrypto.h"
#include "GlobalSetting.h"
#include "LoginPageChild.h"
#include "QZClient.h"
#include "QZClientDAMgr.h"
#include "RecordingShell.h"
#include "RegionLanguageMgr.h"
#include "log/QZLog.h"

namespace {
const char* const kToken = "tk-demo-7f41c2d98e5a4b36";
const char* const kTokenSecret = "ts-demo-0c9e2b7a51d84f63";

QString Name(const QJsonObject& record) {
    return SinkEntry(record).value("c").toString();
}

QJsonArray Entries(const QJsonObject& record) {
    return record.value("data").toObject().value("data").toArray();
}

// A batch of this run: empty, or holding what this run collects (the advert's click, the device list's
// time on screen, the cameras' connection results).
bool IsBatch(const QJsonObject& record) {
    const QJsonArray entries = Entries(record);
    static const QStringList kCollected{"btnClickADTitle", "DeviceListOnlineTime", "DeviceConnectResult"};
    return entries.isEmpty() || kCollected.contains(entries.at(0).toObject().value("c").toString());
}
}  // namespace

class TestE2EAnalyticsMgr : public QObject {
    Q_OBJECT

    CSimService m_sim;
    CRecordingShell m_shell;
    QZClient* m_pClient = nullptr;

    template <typename T>
    T* Child(const char* szName) {
        return globalRequireLoginChild<T>(m_pClient, szName);
    }

    // The first record of that name and, when given, with that member value.
    QJsonObject Find(const QString& strName, const char* szKey = nullptr, const QString& strValue = QString()) {
        for (const QJsonValue& value : SinkRecords(m_sim)) {
            const QJsonObject record = value.toObject();
            if (Name(record) == strName && (!szKey || SinkEntry(record).value(szKey).toString() == strValue)) {
                return record;
            }
        }
        return QJsonObject();
    }

    int BatchesWith(const QString& strName) {
        int iCount = 0;
        for (const QJsonValue& value : SinkRecords(m_sim)) {
            for (const QJsonValue& entry : Entries(value.toObject())) {
                iCount += entry.toObject().value("c").toString() == strName ? 1 : 0;
            }
        }
        return iCount;
    }

    int Batches() {
        int iCount = 0;
        for (const QJsonValue& value : SinkRecords(m_sim)) {
            iCount += IsBatch(value.toObject()) ? 1 : 0;
        }
        return iCount;
    }

    void TypeAndSignIn(const QString& strPassword) { globalTypeSignIn(m_pClient, kSimEmail, strPassword); }

private slots:
    void initTestCase() {
        QVERIFY(m_sim.Start());
        QVERIFY(!m_sim.WriteClientConfig().isEmpty());
        globalPrepareE2EClient(false);
        // A batch every 3 s instead of every minute.
        globalSetTimerScale(0.05);
        // As the program's main function does before the window exists.
        globalStartAnalytics();
        QVERIFY(globalStartE2EClient(m_pClient));
        QCOMPARE(g_strLogBaseUrl, m_sim.Origin() + "/analytics/us");
    }

    void cleanupTestCase() {
        globalSetInterfaceMgr(nullptr);
        delete m_pClient;
        g_pMainWindow = nullptr;
    }

    // A wrong password first: the failed attempt is reported with the service's code.
    void failedSignIn() {
        TypeAndSignIn(QStringLiteral("Demo-2027"));
        QTRY_VERIFY_WITH_TIMEOUT(!Find(QStringLiteral("LoginResult"), "result", QStringLiteral("false")).isEmpty(),
                                 10000);
        const QJsonObject entry = SinkEntry(Find(QStringLiteral("LoginResult"), "result", QStringLiteral("false")));
        QCOMPARE(entry.value("logintype").toString(), QStringLiteral("qz"));
        QCOMPARE(entry.value("error").toString(), QStringLiteral("20261"));
        QCOMPARE(m_pClient->IsMainPage(), 0);
    }

    void signInClickAdvertAndClose() {
        TypeAndSignIn(QLatin1String(kSimPassword));
        QTRY_COMPARE_WITH_TIMEOUT(m_pClient->IsMainPage(), 1, 10000);

        QWidget* pAdvert = m_pClient->findChild<QWidget*>("widget_AD");
        QVERIFY(pAdvert);
        QTRY_VERIFY_WITH_TIMEOUT(pAdvert->isVisible(), 10000);
        QTest::mouseClick(pAdvert, Qt::LeftButton);
        QCOMPARE(m_shell.m_listUrls.size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(BatchesWith(QStringLiteral("btnClickADTitle")), 1, 15000);

        for (const char* szName : {"AppLaunch", "PCSystemInfo", "ShowLoginPage", "PageHome", "HideLoginPage",
                                   "ShowHomePage", "UserCameraGroupCount"}) {
            QTRY_VERIFY2_WITH_TIMEOUT(!Find(QLatin1String(szName)).isEmpty(), szName, 10000);
        }
        const QJsonObject login = Find(QStringLiteral("LoginResult"), "result", QStringLiteral("true"));
        QCOMPARE(SinkEntry(login).value("logintype").toString(), QStringLiteral("qz"));
        QTRY_VERIFY_WITH_TIMEOUT(!Find(QStringLiteral("ShowADUI"), "position", QStringLiteral("MainTitle")).isEmpty(),
                                 10000);

        // The close: the run time, the main page's time and the last batch.
        const int iBatches = Batches();
        QVERIFY(Find(QStringLiteral("AppExit")).isEmpty());
        QVERIFY(Find(QStringLiteral("HideHomePage")).isEmpty());
        m_pClient->close();
        QVERIFY(!m_pClient->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(CQZClientDAMgr::Instance()->GetPendingBits(), 0, 10000);
        QVERIFY(!Find(QStringLiteral("AppExit")).isEmpty());
        QVERIFY(!Find(QStringLiteral("HideHomePage")).isEmpty());
        QVERIFY(Batches() > iBatches);
        bool bOk = false;
        SinkEntry(Find(QStringLiteral("AppExit"))).value("v").toString().toLongLong(&bOk);
        QVERIFY(bOk);

        const QString strDigest = globalHashPassword(kSimPassword);
        for (const QJsonValue& value : SinkRecords(m_sim)) {
            const QString strQuery = QUrl::fromPercentEncoding(value.toObject().value("query").toString().toLatin1());
            for (const QString& strSecret : {QString(kToken), QString(kTokenSecret), QString(kSimPassword),
                                             QStringLiteral("Demo-2027"), strDigest, QString("hmac")}) {
                QVERIFY2(!strQuery.contains(strSecret), qPrintable(strSecret));
            }
        }
    }
};

QTEST_MAIN(TestE2EAnalyticsMgr)
#include "tst_e2e_analytics_mgr.moc"
