// The main frame after a sign-in, end to end: the real main window against the simulated service. The
// session of the fixture's account is committed as the sign-in logic commits it, then the requests that
// follow a sign-in go out. The user sees the navigation column, the name and the photo (served behind a
// redirect chain) and the title advert; the account popup opens and closes; a click on the advert asks
// the desktop to open its web link, while "file:" and "javascript:" links are refused.
//
// LUMADESK_E2E_HOLD_SECONDS=n keeps the signed-in window on the screen for n seconds (screenshots).

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "E2EClient.h"
#include "QZClient.h"
#include "RecordingShell.h"
#include "RegionLanguageMgr.h"
#include "SimService.h"
#include "UIADWidgets.h"
#include "UIQZMainFrame.h"
#include "UIUserInfoShow.h"
#include "cache/ADSImageCache.h"
#include "interface/ILogicAppConfig.h"
#include "interface/ILogicLogin.h"
#include "session/QZUserInfoMgr.h"

namespace {

// Per channel, for pictures that went through scaling.
bool isNear(const QColor& a, const QColor& b) {
    return qAbs(a.red() - b.red()) < 24 && qAbs(a.green() - b.green()) < 24 && qAbs(a.blue() - b.blue()) < 24;
}

}  // namespace

class TestMainFrameE2E : public QObject {
    Q_OBJECT

    CSimService m_sim;
    QZClient* m_pClient = nullptr;
    CRecordingShell* m_pShell = nullptr;

    QWidget* child(const char* szName) { return m_pClient->findChild<QWidget*>(szName); }

    // What the sign-in logic does once the service accepted the fixture's account.
    void signIn() {
        const QJsonObject account = m_sim.Section("accounts").toArray().first().toObject();
        STRU_USER_INFO user;
        user.flag = true;
        user.userid = account["userid"].toInteger();
        user.email = account["email"].toString().toStdWString();
        user.name = account["name"].toString().toStdWString();
        user.token = account["token"].toString().toStdWString();
        user.token_secret = account["token_secret"].toString().toStdWString();
        user.img = (m_sim.Origin() + "/media/redirect/3/user_photo.png").toStdWString();
        CQZUserInfoMgr::GetInstance()->SetUserInfo(user);
        ILogicAppConfig* pRequests = globalGetLogicAppConfig();
        QVERIFY(pRequests);
        pRequests->SendHttpGetV5AppConfig();
        pRequests->SendHttpGetADSInfo();
        CQZUserInfoMgr::GetInstance()->SetAccountType(enum_account_type_quzen);
        // The sign-in logic asks for the photo when it is part of the build; otherwise it is asked here.
        if (!globalGetInterface<ILogicLogin>(DEF_QZ_INTERFACE_ID_LOGICLOGIN)) {
            pRequests->SendHttpGetUserPhoto(QString::fromStdWString(user.img), 0);
        }
        m_pClient->SetPage(DEF_QZCLIENT_PAGE_MAINFRAME);
        m_pClient->OnLoginSuccess();
    }

    // Opens the account popup with a left press on the photo; pAnswer runs while it is shown.
    void runAccountPopup(const std::function<void(CUIUserInfoShow*)>& answer, bool* pSeen) {
        *pSeen = false;
        QTimer::singleShot(300, [answer, pSeen] {
            auto* pPopup = qobject_cast<CUIUserInfoShow*>(QApplication::activeModalWidget());
            *pSeen = pPopup && pPopup->isVisible();
            if (pPopup) {
                answer(pPopup);
            }
        });
        QTest::mouseClick(child("label_photo"), Qt::LeftButton);
    }

    void setTitleAdvertLink(const QString& strLink) {
        const QJsonObject ad{{"id", 9100},
                             {"position", 2},
                             {"imgUrl", "{base}/media/ads_title.gif"},
                             {"adsUrl", strLink},
                             {"startDate", "2020-01-01 00:00:00"},
                             {"expireDate", "2099-12-31 23:59:59"}};
        QVERIFY(m_sim.SetSection("ads", QJsonArray{ad}));
        globalGetLogicAppConfig()->SendHttpGetADSInfo();
        STRU_QZLOGIC_ADS_IMAGE_INFO ready;
        QTRY_VERIFY(CADSImageCache::GetInstance()->GetADSImageInfo(DEF_ADS_SLOT_MAINTITLE, ready) &&
                    ready.adsUrl == strLink);
        QVERIFY(!child("widget_AD")->isHidden());
        QTRY_COMPARE(static_cast<CUIADMainTitle*>(child("widget_AD"))->GetLink(), strLink);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_sim.Start());
        QVERIFY(!m_sim.WriteClientConfig(5000).isEmpty());
        g_strApiBaseUrl = m_sim.ApiBase();
        m_pShell = new CRecordingShell;
        QVERIFY(globalStartE2EClient(m_pClient));
    }

    void cleanupTestCase() {
        globalStopE2EClient(m_pClient);
        delete m_pShell;
    }

    void signedInMainFrame() {
        signIn();
        QCOMPARE(m_pClient->IsMainPage(), 1);
        for (const char* szButton :
             {"pushButton_devicelist", "pushButton_alertMsgList", "pushButton_deviceset",
              "pushButton_cloudstoragedownload", "pushButton_feedback", "pushButton_shop", "pushButton_set"}) {
            QVERIFY2(child(szButton)->isVisible(), szButton);
        }
        QVERIFY(static_cast<QPushButton*>(child("pushButton_devicelist"))->isChecked());
        QCOMPARE(child("stackedWidget_set")->width(), DEF_MAINFRAME_SIDEPANEL_WIDTH);

        // The photo came through three redirects and is shown round in the navigation column.
        const QImage served(QFINDTESTDATA("../../sim/service/fixtures/media/user_photo.png"));
        auto* pPhoto = static_cast<QLabel*>(child("label_photo"));
        QTRY_VERIFY(isNear(pPhoto->pixmap().toImage().pixelColor(26, 26), served.pixelColor(100, 100)));
        QCOMPARE(m_sim.Requests("/media/user_photo.png").size(), 1);

        // The fixture's adverts: the title-bar advert is shown; the other two are ready in the cache.
        QWidget* pAdvert = child("widget_AD");
        QTRY_VERIFY(!pAdvert->isHidden());
        QCOMPARE(pAdvert->size(), QSize(232, 44));
        STRU_QZLOGIC_ADS_IMAGE_INFO ready;
        QTRY_VERIFY(CADSImageCache::GetInstance()->GetADSImageInfo(DEF_ADS_SLOT_VIDEOPAUSE, ready));
        QTRY_VERIFY(CADSImageCache::GetInstance()->GetADSImageInfo(DEF_ADS_SLOT_LOGIN, ready));

        const int holdSeconds = qEnvironmentVariableIntValue("LUMADESK_E2E_HOLD_SECONDS");
        if (holdSeconds > 0) {
            QTest::qWait(holdSeconds * 1000);
        }
    }

    void accountPopupOpensAndCloses() {
        bool seen = false;
        QString shownName;
        runAccountPopup(
            [&shownName](CUIUserInfoShow* pPopup) {
                shownName = pPopup->findChild<QLabel*>("label_nickname")->text();
                QTest::mouseClick(pPopup->findChild<QPushButton*>("pushButton_close"), Qt::LeftButton);
            },
            &seen);
        QVERIFY(seen);
        QCOMPARE(shownName, m_sim.Section("accounts").toArray().first()["name"].toString());
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(m_pClient->IsMainPage(), 1);
    }

    void advertClickOpensWebLink() {
        m_pShell->Clear();
        QTest::mouseClick(child("widget_AD"), Qt::LeftButton);
        QCOMPARE(m_pShell->m_listUrls, QList<QUrl>{QUrl("https://store.lumadesk.test/cloud?from=title")});
    }

    void unsafeAdvertLinksAreRefused_data() {
        QTest::addColumn<QString>("link");
        QTest::newRow("file") << "file:///etc/passwd";
        QTest::newRow("javascript") << "javascript:alert(document.cookie)";
    }
    void unsafeAdvertLinksAreRefused() {
        QFETCH(QString, link);
        setTitleAdvertLink(link);
        m_pShell->Clear();
        QTest::mouseClick(child("widget_AD"), Qt::LeftButton);
        QVERIFY(m_pShell->m_listUrls.isEmpty());
    }

    void logOutFromAccountPopup() {
        bool seen = false;
        runAccountPopup(
            [](CUIUserInfoShow* pPopup) {
                QTest::mouseClick(pPopup->findChild<QPushButton*>("pushButton_logout"), Qt::LeftButton);
            },
            &seen);
        QVERIFY(seen);
        QCOMPARE(m_pClient->IsMainPage(), 0);
        QVERIFY(child("widget_AD")->isHidden());
        QCOMPARE(CQZUserInfoMgr::GetInstance()->GetAccountType(), int(enum_account_type_none));
    }
};

QTEST_MAIN(TestMainFrameE2E)
#include "tst_mainframe_e2e.moc"
