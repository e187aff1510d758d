// Usage reports end to end: the real main window on the X display signs in through its form and signs
// out against the simulated service; the analytics sink receives the sign-in page's time, the main-page
// visit and the main page's time, with no account secret in any query.

#include <QApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "../analytics/AnalyticsSink.h"
#include "E2EClient.h"
#include "GlobalCrypto.h"
#include "GlobalSetting.h"
#include "LoginPageChild.h"
#include "LumadeskDA.h"
#include "QZClient.h"
#include "RegionLanguageMgr.h"
#include "log/QZLog.h"

namespace {
const char* const kToken = "tk-demo-7f41c2d98e5a4b36";
const char* const kTokenSecret = "ts-demo-0c9e2b7a51d84f63";

// The page events of the tracker; the analytics manager's own reports arrive alongside.
bool IsPageEvent(const QJsonObject& record) {
    return SinkEntry(record).value("c").toString().startsWith(QLatin1String("Page"));
}
}  // namespace

class TestE2EAnalytics : public QObject {
    Q_OBJECT

    CSimService m_sim;
    QZClient* m_pClient = nullptr;

    template <typename T>
    T* Child(const char* szName) {
        return globalRequireLoginChild<T>(m_pClient, szName);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_sim.Start());
        QVERIFY(!m_sim.WriteClientConfig().isEmpty());
        globalPrepareE2EClient(false);
        CLumadeskDA::Instance()->StartStayOnTopTime();
        QVERIFY(globalStartE2EClient(m_pClient));
        QCOMPARE(g_strLogBaseUrl, m_sim.Origin() + "/analytics/us");
    }

    QJsonArray PageRecords() {
        QJsonArray records;
        for (const QJsonValue& value : SinkRecords(m_sim)) {
            if (IsPageEvent(value.toObject())) {
                records.append(value);
            }
        }
        return records;
    }

    void cleanupTestCase() { globalStopE2EClient(m_pClient); }

    void signInAndOut() {
        QVERIFY(globalSignInE2E(m_pClient));
        QTRY_COMPARE_WITH_TIMEOUT(int(PageRecords().size()), 2, 10000);
        m_pClient->Logout();
        QTRY_COMPARE_WITH_TIMEOUT(int(PageRecords().size()), 3, 10000);

        QStringList listEvents = SinkEvents(PageRecords());
        listEvents.sort();
        const QStringList listExpected{"PageHome:success", "PageOpen_HideHomePage:success",
                                       "PageOpen_HideLoginPage:success"};
        QCOMPARE(listEvents, listExpected);
        const QString strDigest = globalHashPassword(kSimPassword);
        for (const QJsonValue& value : SinkRecords(m_sim)) {
            const QJsonObject record = value.toObject();
            const QJsonObject entry = SinkEntry(record);
            if (IsPageEvent(record) && entry.value("t").toString() == QLatin1String("n")) {
                bool bOk = false;
                entry.value("v").toString().toLongLong(&bOk);
                QVERIFY(bOk);  // milliseconds, as an integer text
            }
            QVERIFY(!IsPageEvent(record) || !record.value("items").toObject().value("uid").toString().isEmpty() ||
                    entry.value("c").toString() == QLatin1String("PageOpen_HideHomePage"));
            // No secret in any form it could take in a query.
            const QString strQuery = QUrl::fromPercentEncoding(record.value("query").toString().toLatin1());
            for (const QString& strSecret : {QString(kToken), QString(kTokenSecret), strDigest, QString("hmac")}) {
                QVERIFY2(!strQuery.contains(strSecret), qPrintable(strSecret));
            }
        }
    }
};

QTEST_MAIN(TestE2EAnalytics)
#include "tst_e2e_analytics.moc"
