// A whole visit's usage reports end to end: the real main window on the X display, started as the program
// starts it (the launch, the machine and the run time are reported before the window exists), signed in
// by typing into its sign-in page, its home page loading the device list, the cloud device page opened,
// signed out through the account popup and closed with its close button. Each step's entries arrive at
// the simulated service's analytics sink with their kind ("t"), their members and their values.

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include "../analytics/AnalyticsSink.h"
#include "AnalyticsStartup.h"
#include "E2EClient.h"
#include "LumadeskDA.h"
#include "ModalDialogs.h"
#include "QZClient.h"
#include "QZClientDAMgr.h"
#include "UIMainFrameCloudStorageList.h"
#include "session/QZUserInfoMgr.h"

namespace {

// Loading pages and lists against the simulated service on a busy machine.
const int kStepTimeoutMs = 20000;

// Every entry of the sink with that name, oldest first.
QJsonArray EntriesNamed(CSimService& sim, const QString& strName) {
    QJsonArray entries;
    for (const QJsonValue& record : SinkRecords(sim)) {
        for (const QJsonValue& entry : record.toObject().value("data").toObject().value("data").toArray()) {
            if (entry.toObject().value("c").toString() == strName) {
                entries.append(entry);
            }
        }
    }
    return entries;
}

}  // namespace

class TestAnalyticsE2E : public QObject {
    Q_OBJECT

    CSimService m_sim;
    QZClient* m_pClient = nullptr;
    // The cameras of the account once its device list had loaded.
    int m_iDevices = 0;

    static void AddEntryColumns() {
        QTest::addColumn<QString>("t");
        QTest::addColumn<QStringList>("members");  // besides "c", "t" and "ts"
        QTest::addColumn<QJsonObject>("values");   // of some members of the newest entry
        QTest::addColumn<int>("count");            // entries of the name; 0: one or more
    }
    static void AddEntryRow(const char* szName, const char* szT, const QStringList& listMembers,
                            const QJsonObject& values = QJsonObject(), int iCount = 0) {
        QTest::newRow(szName) << QString::fromLatin1(szT) << listMembers << values << iCount;
    }

    // Entries of the row's name (the data tag) arrive, as many as the row says, each with its kind and
    // members; the newest has the row's values.
    void CheckEntries() {
        QFETCH(QString, t);
        QFETCH(QStringList, members);
        QFETCH(QJsonObject, values);
        QFETCH(int, count);
        const QString strName = QString::fromLatin1(QTest::currentDataTag());
        QTRY_VERIFY2_WITH_TIMEOUT(EntriesNamed(m_sim, strName).size() >= qMax(count, 1), qPrintable(strName),
                                  kStepTimeoutMs);
        const QJsonArray entries = EntriesNamed(m_sim, strName);
        if (count > 0) {
            QCOMPARE(int(entries.size()), count);
        }
        for (const QJsonValue& value : entries) {
            const QJsonObject entry = value.toObject();
            QCOMPARE(entry.value("t").toString(), t);
            QStringList listKeys = entry.keys();
            listKeys.removeAll("c");
            listKeys.removeAll("t");
            listKeys.removeAll("ts");
            QCOMPARE(listKeys, members);
            if (t == QLatin1String("n")) {
                bool bNumber = false;
                entry.value("v").toString().toLongLong(&bNumber);
                QVERIFY2(bNumber, qPrintable(entry.value("v").toString()));
            }
        }
        const QJsonObject newest = entries.last().toObject();
        for (auto it = values.begin(); it != values.end(); ++it) {
            QCOMPARE(newest.value(it.key()).toString(), it.value().toString());
        }
    }

private slots:
    void initTestCase() {
        QVERIFY(m_sim.Start());
        QVERIFY(m_sim.DropSignInAdvert());
        QVERIFY(!m_sim.WriteClientConfig().isEmpty());
        globalPrepareE2EClient();
        // As the program's main function does before the window exists.
        globalStartAnalytics();
        QVERIFY(globalStartE2EClient(m_pClient));
        QVERIFY(globalActivateE2EWindow(m_pClient));
    }

    void cleanupTestCase() { globalStopE2EClient(m_pClient); }

    // Signs in through the sign-in page, lets the home page load the device list, and opens the cloud
    // device page from its tab (hidden in this client, but the tab's click is what opens the page).
    void visit() {
        QVERIFY(globalSignInE2E(m_pClient, kSimEmail, kSimPassword, kStepTimeoutMs));
        auto* pList = globalRequireLoginChild<CUISetDeviceList>(m_pClient, "page_set_devicelist");
        QTRY_VERIFY_WITH_TIMEOUT(pList->GetLoadState() == 0, kStepTimeoutMs);
        m_iDevices = int(CQZUserInfoMgr::GetInstance()->GetDeviceMap().size());
        QVERIFY(m_iDevices > 0);

        globalRequireLoginChild<QPushButton>(m_pClient, "pushButton_cloudstoragelist")->click();
        auto* pCloudList = globalRequireLoginChild<CUIMainFrameCloudStorageList>(m_pClient, "page_cloudstoragelist");
        QTRY_COMPARE_WITH_TIMEOUT(pCloudList->Stacked()->currentIndex(),
                                  int(CUIMainFrameCloudStorageList::kPageCloudStorage), kStepTimeoutMs);
        QVERIFY(!pCloudList->Tiles().isEmpty());
    }

    void visitEntries_data() {
        AddEntryColumns();
        const QStringList none;
        AddEntryRow("AppLaunch", "e", none, {}, 1);
        AddEntryRow("PCSystemInfo", "e", {"CPU", "Mem", "result"}, {{"result", "true"}}, 1);
        AddEntryRow("ShowLoginPage", "e", none, {}, 1);
        AddEntryRow("HideLoginPage", "n", {"v"}, {}, 1);
        AddEntryRow("LoginResult", "e", {"logintype", "result"}, {{"logintype", "qz"}, {"result", "true"}}, 1);
        AddEntryRow("GetDeviceListHttp", "e", {"devicetype", "result"}, {{"devicetype", "qz"}, {"result", "true"}});
        AddEntryRow("UserDeviceList", "e", {"result", "share", "type"}, {{"result", "true"}}, m_iDevices);
        AddEntryRow("CloudStorageDeviceList", "e", {"result", "state", "type"}, {{"result", "true"}});
        AddEntryRow("UserCameraGroupCount", "e", {"v"});
        AddEntryRow("ShowHomePage", "e", none, {}, 1);
        AddEntryRow("PageHome", "e", {"result"}, {{"result", "success"}}, 1);
        AddEntryRow("PageOpen_HideLoginPage", "n", {"result", "v"}, {{"result", "success"}}, 1);
    }
    void visitEntries() { CheckEntries(); }

    // Signs out through the account popup, then closes the window with its close button.
    void leave() {
        QVERIFY(EntriesNamed(m_sim, "HideHomePage").isEmpty());
        auto* pPhoto = globalRequireLoginChild<QLabel>(m_pClient, "label_photo");
        QVERIFY(globalWithModalDialogs([pPhoto] { QTest::mouseClick(pPhoto, Qt::LeftButton); }, {[](QWidget* pPopup) {
                                           QTest::mouseClick(pPopup->findChild<QPushButton*>("pushButton_logout"),
                                                             Qt::LeftButton);
                                       }}));
        QTRY_COMPARE_WITH_TIMEOUT(m_pClient->IsMainPage(), 0, kStepTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!EntriesNamed(m_sim, "HideHomePage").isEmpty(), kStepTimeoutMs);
        QVERIFY(EntriesNamed(m_sim, "AppExit").isEmpty());

        QTest::mouseClick(globalRequireLoginChild<QPushButton>(m_pClient, "pushButton_close"), Qt::LeftButton);
        QVERIFY(!m_pClient->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(CQZClientDAMgr::Instance()->GetPendingBits(), 0, kStepTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(CLumadeskDA::Instance()->PendingCount(), 0, kStepTimeoutMs);
    }

    void leaveEntries_data() {
        AddEntryColumns();
        AddEntryRow("HideHomePage", "n", {"v"}, {}, 1);
        AddEntryRow("PageOpen_HideHomePage", "n", {"result", "v"}, {{"result", "success"}}, 1);
        // The sign-in page shown again after the sign-out, and its times sent at the close (the page's
        // visit as cancelled).
        AddEntryRow("ShowLoginPage", "e", {}, {}, 2);
        AddEntryRow("HideLoginPage", "n", {"v"}, {}, 2);
        AddEntryRow("PageOpen_HideLoginPage", "n", {"result", "v"}, {{"result", "cancel"}}, 2);
        AddEntryRow("AppExit", "n", {"v"}, {}, 1);
        AddEntryRow("StayOnTopTime", "n", {"result", "v"}, {{"result", "cancel"}}, 1);
    }
    void leaveEntries() { CheckEntries(); }
};

QTEST_MAIN(TestAnalyticsE2E)
#include "tst_analytics_e2e.moc"
