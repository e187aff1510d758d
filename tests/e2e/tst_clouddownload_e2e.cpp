// Cloud clip downloads end to end: the real main window under X, signed in against the simulated service.
// A range added in-process downloads while the main frame's download button shows the list: its row goes
// through "Download in progress" with a rate to "Download complete", and Open folder reaches the desktop
// shell. The window is closed while a second range stalls; a new window in the same process, signed in
// with the same account, lists the complete row and downloads the stored waiting item again.

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

#include "CloudStorageDownloadMgr.h"
#include "E2EClient.h"
#include "GlobalSetting.h"
#include "LoginPageChild.h"
#include "QZClient.h"
#include "QZCommonShowDlg.h"
#include "RecordingShell.h"
#include "RegionLanguageMgr.h"
#include "SimService.h"
#include "UICloudStorageDownload.h"
#include "log/QZLog.h"
#include "media/FFMediaInput.h"
#include "session/QZUserInfoMgr.h"

namespace {

const char* const kCamera = "RAZ-100002-DEMOB";  // "Garden", PIN "2468"
const char* const kPin = "2468";

uint at(const char* szTime) {
    return uint(QDateTime(QDate::currentDate().addDays(-1), QTime::fromString(szTime, "hh:mm:ss")).toSecsSinceEpoch());
}

QString segmentPath(uint uiStart, int k) {
    const QString stamp = QDateTime::fromSecsSinceEpoch(uiStart + 10 * k)
                              .toTimeZone(QTimeZone::utc())
                              .toString("yyyy'Y'MM'M'dd'D'hh'H'mm'M'ss");
    return QString("/cloudhls/seg/%1/n/%2/%3S00_10.ts").arg(kCamera).arg(k).arg(stamp);
}

STRU_CLOUDSTORAGEDOWNLOAD_KEY key(uint uiStart, uint uiEnd) {
    STRU_CLOUDSTORAGEDOWNLOAD_KEY k;
    k.strDeviceID = kCamera;
    k.uiStartTime = uiStart;
    k.uiEndTime = uiEnd;
    return k;
}

}  // namespace

class TestCloudDownloadE2E : public QObject {
    Q_OBJECT

    CSimService m_sim;
    QTemporaryDir m_folder;
    QZClient* m_pClient = nullptr;

    template <typename T>
    T* Child(const char* szName) {
        T* pChild = globalFindLoginChild<T>(m_pClient, szName);
        if (!pChild) {
            qFatal("no child %s", szName);
        }
        return pChild;
    }
    void StartClient() { QVERIFY(globalStartE2EClient(m_pClient, QSize(1200, 800))); }
    void StopClient() {
        m_pClient->close();
        globalStopE2EClient(m_pClient);
    }
    void SignIn() {
        QVERIFY(globalSignInE2E(m_pClient));
        QTRY_VERIFY_WITH_TIMEOUT(CQZUserInfoMgr::GetInstance()->GetDeviceMap().size() >= 4, 10000);
    }
    // Runs the checks inside the modal download list opened by the main frame's button, then closes it.
    void WithDownloadList(const std::function<void(CUICloudStorageDownload*)>& checks) {
        // Polled until the dialog's own loop runs.
        bool bRan = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, m_pClient, [&] {
            auto* pDialog = qobject_cast<CUICloudStorageDownload*>(QApplication::activeModalWidget());
            if (pDialog && !bRan) {
                bRan = true;
                poll.stop();
                checks(pDialog);
                pDialog->m_pBtnClose->click();
            }
        });
        poll.start(20);
        Child<QPushButton>("pushButton_cloudstoragedownload")->click();
        poll.stop();
        QVERIFY(bRan);
    }
    static CListWidgetItemShowCloudStorageDownload* Row(CUICloudStorageDownload* pDialog, int i) {
        return qobject_cast<CListWidgetItemShowCloudStorageDownload*>(
            pDialog->m_pList->itemWidget(pDialog->m_pList->item(i)));
    }

private slots:
    void initTestCase() {
        QVERIFY(m_folder.isValid());
        QVERIFY(m_sim.Start());
        // No sign-in advert: its modal popup would come whenever its reply does, in the middle of a row's dialogs.
        QVERIFY(m_sim.DropSignInAdvert());
        QVERIFY(!m_sim.WriteClientConfig().isEmpty());
        pbase::setMediaNetworkOptions(CSimService::CaPath().toStdString(), 15000);
        QJsonObject entry{
            {"plan", QJsonObject{{"start_day", -40}, {"end_day", 300}, {"subType", 30}, {"order_type", 1}}},
            {"recordings", QJsonArray{QJsonObject{{"day", -1}, {"start", "10:00:00"}, {"end", "10:00:40"}},
                                      QJsonObject{{"day", -1}, {"start", "10:02:00"}, {"end", "10:02:30"}}}}};
        QVERIFY(m_sim.SetSection("cloud", QJsonObject{{kCamera, entry}}));
        globalPrepareE2EClient();
        globalWriteSetting("CloudStorageVideoSavePath", m_folder.path());
        StartClient();
        SignIn();
    }
    void cleanupTestCase() {
        if (m_pClient) {
            StopClient();
        }
    }

    void downloadShowsProgressThenCompleteAndRestartResumes() {
        CRecordingShell shell;
        const auto first = key(at("10:00:00"), at("10:00:40"));
        const auto second = key(at("10:02:00"), at("10:02:30"));
        // The third segment waits, so the row is seen downloading for a while.
        QVERIFY(
            m_sim.Inject(QJsonObject{{"path", segmentPath(first.uiStartTime, 2)}, {"delay_ms", 6000}, {"count", 1}}));
        CCloudStorageDownloadMgr* pMgr = CCloudStorageDownloadMgr::Instance();
        QVERIFY(pMgr->AddDownload(kCamera, first.uiStartTime, first.uiEndTime, kPin, 40));
        QString strRate, strStateWhileRunning, strStateAtEnd;
        WithDownloadList([&](CUICloudStorageDownload* pDialog) {
            CListWidgetItemShowCloudStorageDownload* pRow = Row(pDialog, 0);
            strStateWhileRunning = pRow->m_pLabelState->text();
            (void)QTest::qWaitFor([&] { return !pRow->m_pLabelSpeed->text().isEmpty(); }, 10000);
            strRate = pRow->m_pLabelSpeed->text();
            (void)QTest::qWaitFor([&] { return pRow->m_pLabelState->text() == "Download complete"; }, 30000);
            strStateAtEnd = pRow->m_pLabelState->text();
            pRow->m_pBtnOpenDir->click();
        });
        QCOMPARE(strStateWhileRunning, QString("Download in progress"));
        QVERIFY2(QRegularExpression("^[0-9]+(B|KB|MB)/s$").match(strRate).hasMatch(), qPrintable(strRate));
        QCOMPARE(strStateAtEnd, QString("Download complete"));
        STRU_CLOUDSTORAGEDOWNLOAD_CACHE item;
        QVERIFY(pMgr->GetDownloadCache(first, item));
        QCOMPARE(shell.m_listShownFiles, QStringList{item.strSavePath});
        QVERIFY(QFileInfo(item.strSavePath).size() > 0);

        // A second range stalls; the window closes while it runs.
        QVERIFY(m_sim.Inject(QJsonObject{{"path", segmentPath(second.uiStartTime, 0)}, {"delay_ms", 20000}}));
        QVERIFY(pMgr->AddDownload(kCamera, second.uiStartTime, second.uiEndTime, kPin, 30));
        QTRY_VERIFY_WITH_TIMEOUT(!m_sim.Requests(segmentPath(second.uiStartTime, 0)).isEmpty(), 15000);
        StopClient();
        QVERIFY(pMgr->GetDownloadList().empty());
        QVERIFY(m_sim.ClearInjections());
        StartClient();
        SignIn();
        QCOMPARE(pMgr->GetDownloadList().size(), size_t(2));
        QTRY_VERIFY_WITH_TIMEOUT(pMgr->GetDownloadCache(second, item) && item.iState == 2, 30000);
        QStringList states;
        WithDownloadList([&](CUICloudStorageDownload* pDialog) {
            for (int i = 0; i < pDialog->m_pList->count(); ++i) {
                states << Row(pDialog, i)->m_pLabelState->text();
            }
        });
        QCOMPARE(states, (QStringList{"Download complete", "Download complete"}));
    }
};

QTEST_MAIN(TestCloudDownloadE2E)
#include "tst_clouddownload_e2e.moc"
