// One account signs out while a reply it asked for is still on its way, a second account signs in, and the
// late reply arrives: the real main window against the simulated service, the reply held back by the
// service. For each kind of reply, nothing of the second account changes (its cameras and their list, the
// app configuration, its photo).

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QListWidget>
#include <QTest>

#include "E2EClient.h"
#include "GlobalSetting.h"
#include "HttpIdle.h"
#include "StartupGlobals.h"
#include "interface/ILogicAppConfig.h"
#include "interface/ILogicDeivceList.h"
#include "interface/ILogicLogin.h"
#include "session/QZUserInfoMgr.h"

namespace {

const char* const kSecondEmail = "second@lumadesk.test";
const char* const kSecondPassword = "Second-2026";
const qint64 kSecondUserId = 1000002;
// Long enough for the sign-out and the second sign-in to finish before the held reply arrives.
const int kHoldMs = 6000;
// What the held app configuration says, which the second account's own never does.
const char* const kFirstAccountsMark = "first-account-config";

QString SecondPhotoPath() {
    return QStringLiteral("%1%2.png").arg(globalGetUserPhotoDir(QStringLiteral("qz"))).arg(kSecondUserId);
}

// What the second account has: its cameras (it has none), its list page, its configuration, its photo.
QString SecondAccountState(QZClient* pClient) {
    QStringList listState;
    for (const auto& item : CQZUserInfoMgr::GetInstance()->GetDeviceMap()) {
        listState << item.first;
    }
    auto* pList = globalFindLoginChild<CUISetDeviceList>(pClient, "page_set_devicelist");
    listState << QStringLiteral("rows=%1").arg(pList ? pList->GetListWidget()->count() : -1);
    listState << QStringLiteral("config=%1").arg(g_strAppConfigJson.contains(kFirstAccountsMark));
    listState << QStringLiteral("photo=%1").arg(QFile::exists(SecondPhotoPath()));
    return listState.join(' ');
}

}  // namespace

class TestSignInSwitchE2E : public QObject {
    Q_OBJECT

    CSimService m_sim;
    QZClient* m_pClient = nullptr;

private slots:
    void initTestCase() {
        QVERIFY(m_sim.Start());
        QJsonArray accounts = m_sim.Section("accounts").toArray();
        QJsonObject second = accounts.first().toObject();
        second["userid"] = kSecondUserId;
        second["email"] = kSecondEmail;
        second["password"] = kSecondPassword;
        second["name"] = "Second";
        second["img"] = "";
        second["token"] = "tk-second-5b20c7e1a9d34f08";
        second["token_secret"] = "ts-second-9d61f3a2c7b84e15";
        accounts.append(second);
        QVERIFY(m_sim.SetSection("accounts", accounts));
        QVERIFY(m_sim.DropSignInAdvert());
        QVERIFY(!m_sim.WriteClientConfig(15000).isEmpty());
        globalPrepareE2EClient();
        QVERIFY(globalStartE2EClient(m_pClient, QSize(1280, 860)));
    }

    void cleanupTestCase() { globalStopE2EClient(m_pClient); }

    // Each row starts signed out, without held replies.
    void cleanup() {
        QVERIFY(m_sim.ClearInjections());
        QVERIFY(globalWaitHttpIdle(kHoldMs + 10000));
        if (m_pClient->IsMainPage() == 1) {
            m_pClient->Logout();
        }
    }

    void lateReplyOfTheFirstAccount_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("path");  // empty: the first account's photo address
        QTest::addColumn<QJsonObject>("reply");
        QTest::newRow("device list") << 0 << "/us/v4/devices/list" << QJsonObject();
        QTest::newRow("app configuration")
            << 1 << "/us/v5/app/config"
            << QJsonObject{{"code", "20000"}, {"data", QJsonObject{{"mark", kFirstAccountsMark}}}};
        QTest::newRow("user photo") << 2 << QString() << QJsonObject();
    }
    void lateReplyOfTheFirstAccount() {
        QFETCH(int, kind);
        QFETCH(QString, path);
        QFETCH(QJsonObject, reply);
        QVERIFY(globalSignInE2E(m_pClient));
        auto* pList = globalFindLoginChild<CUISetDeviceList>(m_pClient, "page_set_devicelist");
        QVERIFY(pList);
        QTRY_COMPARE_WITH_TIMEOUT(pList->GetLoadState(), 0, 10000);
        QVERIFY(globalWaitHttpIdle());

        const QString strPhoto = QString::fromStdWString(CQZUserInfoMgr::GetInstance()->GetUserInfo().img);
        QJsonObject injection{{"path", path.isEmpty() ? QUrl(strPhoto).path() : path},
                              {"delay_ms", kHoldMs},
                              {"count", 1}};
        if (!reply.isEmpty()) {
            injection["json"] = reply;
        }
        QVERIFY(m_sim.Inject(injection));
        if (kind == 0) {
            globalGetInterface<ILogicDeivceList>(DEF_QZ_INTERFACE_ID_LOGICDEVICELIST)->Refresh();
        } else if (kind == 1) {
            globalGetLogicAppConfig()->SendHttpGetV5AppConfig();
        } else {
            QVERIFY(!strPhoto.isEmpty());
            globalGetInterface<ILogicLogin>(DEF_QZ_INTERFACE_ID_LOGICLOGIN)->SendHttpGetUserPhoto(strPhoto, 0);
        }
        QCoreApplication::processEvents();
        m_pClient->Logout();
        QVERIFY(globalSignInE2E(m_pClient, kSecondEmail, kSecondPassword));
        // The second account has no camera: its list ends empty.
        QTRY_COMPARE_WITH_TIMEOUT(pList->GetLoadState(), 2, 10000);
        const QString strExpected = "rows=0 config=0 photo=0";
        QCOMPARE(SecondAccountState(m_pClient), strExpected);
        // The held reply arrives, and whatever it led to has run.
        QVERIFY(globalWaitHttpIdle(kHoldMs + 10000));
        QCOMPARE(SecondAccountState(m_pClient), strExpected);
    }
};

QTEST_MAIN(TestSignInSwitchE2E)
#include "tst_signinswitch_e2e.moc"
