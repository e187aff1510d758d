// What the advert widgets and the main frame's cloud-storage tab report to the analytics sink: an advert
// shown in the title bar or after sign-in, the clicks on the adverts (the title's and the pause popup's
// with the next batch, the sign-in popup's at once), the pause popup's close, and the tab's click.

#include <QPushButton>
#include <QTest>

#include "../analytics/AnalyticsSink.h"
#include "GlobalClock.h"
#include "KeptAdvert.h"
#include "QZClientDAMgr.h"
#include "RecordingShell.h"
#include "RegionLanguageMgr.h"
#include "UIADWidgets.h"
#include "UIQZMainFrame.h"
#include "cache/ADSImageCache.h"

class TestAdWidgetsAnalytics : public QObject {
    Q_OBJECT

    CSimService m_sim;
    CRecordingShell m_shell;

    // Every record once each request of the manager has been answered.
    QJsonArray Settled() {
        QDeadlineTimer deadline(10000);
        while (CQZClientDAMgr::Instance()->GetUnansweredCount() > 0 && !deadline.hasExpired()) {
            QTest::qWait(20);
        }
        return SinkRecords(m_sim);
    }

    // "<c>" of the single-entry records, and "batch:<c>,<c>" of batches.
    QStringList Reports() {
        QStringList list;
        for (const QJsonValue& value : Settled()) {
            const QJsonObject record = value.toObject();
            const QJsonArray entries = record.value("data").toObject().value("data").toArray();
            const QJsonObject entry = entries.at(0).toObject();
            if (entries.size() == 1 && entry.value("t").toString() == QLatin1String("e") &&
                !entry.value("c").toString().startsWith(QLatin1String("btnClickAD"))) {
                const QString strPosition = entry.value("position").toString();
                list << entry.value("c").toString() + (strPosition.isEmpty() ? QString() : ':' + strPosition);
                continue;
            }
            if (entry.value("c").toString() == QLatin1String("btnClickADShowOnceAfterLogin")) {
                list << entry.value("c").toString();
                continue;
            }
            QStringList listNames;
            for (const QJsonValue& item : entries) {
                listNames << item.toObject().value("c").toString() + ':' + item.toObject().value("result").toString();
            }
            list << "batch:" + listNames.join(',');
        }
        return list;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_sim.Start());
        QVERIFY(!m_sim.WriteClientConfig(5000).isEmpty());
        g_strLogBaseUrl = m_sim.Origin() + QStringLiteral("/analytics/us");
        // Every batch here is sent by the test.
        globalSetTimerScale(1000);
    }

    void init() {
        Settled();
        CQZClientDAMgr::Instance()->ResetForTest();
        CADSImageCache::GetInstance()->Clear();
        QVERIFY(ClearSink(m_sim));
    }

    void titleAdvert() {
        CUIADMainTitle title;
        QVERIFY(!title.LoadAd());  // nothing to show: nothing reported
        globalKeepTestAdvert(DEF_ADS_SLOT_MAINTITLE);
        QVERIFY(title.LoadAd());
        title.show();
        QTest::mouseClick(&title, Qt::LeftButton);
        QCOMPARE(m_shell.m_listUrls.size(), 1);
        QCOMPARE(Reports(), QStringList{"ShowADUI:MainTitle"});
        CQZClientDAMgr::Instance()->SendOneMinuteRequest(false);
        QCOMPARE(Reports(), (QStringList{"ShowADUI:MainTitle", "batch:btnClickADTitle:true"}));
    }

    void loginPopup() {
        globalKeepTestAdvert(DEF_ADS_SLOT_LOGIN);
        CUIADAPPCenterShowOnceWhenLogin popup;
        QVERIFY(popup.LoadAd());
        popup.show();
        QTest::mouseClick(popup.GetImageArea(), Qt::LeftButton, {}, QPoint(10, 30));
        QStringList listReports = Reports();
        listReports.sort();
        QCOMPARE(listReports, (QStringList{"ShowADUI:ShowOnceAfterLogin", "btnClickADShowOnceAfterLogin"}));
    }

    void videoPausePopup() {
        globalKeepTestAdvert(DEF_ADS_SLOT_VIDEOPAUSE);
        auto* pPopup = new CUIADVideoPauseDlg;
        QVERIFY(pPopup->LoadAd());
        pPopup->show();
        QTest::mouseClick(pPopup->GetImageArea(), Qt::LeftButton, {}, QPoint(10, 30));
        QTest::mouseClick(pPopup->GetCloseButton(), Qt::LeftButton);
        pPopup->CloseDialog();
        // No advert of its own is shown: the pause popup reports its display nowhere.
        QVERIFY(Reports().isEmpty());
        CQZClientDAMgr::Instance()->SendOneMinuteRequest(false);
        QCOMPARE(Reports(), QStringList{"batch:btnClickADCloseVideoPause:true,btnClickADVideoPause:true"});
    }

    void cloudStorageTab() {
        CUIQZMainFrame frame;
        frame.slot_btnCLickedCloudStorageList(false);
        const QJsonArray records = Settled();
        QCOMPARE(records.size(), 1);
        const QJsonObject entry = SinkEntry(records.at(0).toObject());
        QCOMPARE(entry.value("c").toString(), QStringLiteral("btnClickMainFrameCloudStorageList"));
        QVERIFY(!entry.contains("result"));
    }
};

QTEST_MAIN(TestAdWidgetsAnalytics)
#include "tst_adwidgets_analytics.moc"
