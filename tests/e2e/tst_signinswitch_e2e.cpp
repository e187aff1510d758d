// One account signs out while a reply it asked for is still on its way, a second account signs in, and the
// late reply arrives: the real main window against the simulated service, the reply held back by the
// service. For each kind of reply, nothing of the second account changes (its cameras and their list, the
// app configuration, its photo). The same for a sign-in of the first account that the user cancelled, or a
// QR code the phone confirmed for it that the user replaced by a new one: its late reply stores nothing and
// signs nobody in, whether the second account signed in meanwhile or nobody did. And the other way round:
// after a sign-out and a sign-in again (the same account, or the first account again after a second one),
// every kind of request the client makes gets its reply: the device list, the configuration, the photo, the
// alert list with an alert's picture and clip, a camera's cloud days and thumbnails, the purchase's products.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QUrlQuery>

#include "E2EClient.h"
#include "GlobalClock.h"
#include "GlobalSetting.h"
#include "HttpIdle.h"
#include "StartupGlobals.h"
#include "LogicAlertMsgHttp.h"
#include "LogicCloudStorageImageHttp.h"
#include "UICloudStorageBuy.h"
#include "UILoginQRCode.h"
#include "UIQZLogin.h"
#include "interface/ILogicAppConfig.h"
#include "interface/ILogicCameraShowCloudStorage.h"
#include "interface/ILogicDeivceList.h"
#include "interface/ILogicLogin.h"
#include "interface/IUICloudStorageBuy.h"
#include "interface/IUIQZVideoShowMain.h"
#include "session/QZUserInfoMgr.h"

namespace {

const char* const kSecondEmail = "second@lumadesk.test";
const char* const kSecondPassword = "Second-2026";
const qint64 kSecondUserId = 1000002;
// Long enough for the sign-out and the second sign-in to finish before the held reply arrives.
const int kHoldMs = 6000;
// How long the service holds the first account's sign-in reply: long enough for a cancel and the second
// sign-in to finish before it arrives.
const int kCancelHoldMs = 3000;
// What the held app configuration says, which the second account's own never does.
const char* const kFirstAccountsMark = "first-account-config";

QString PhotoPath(qint64 i64UserId) {
    return QStringLiteral("%1%2.png").arg(globalGetUserPhotoDir(QStringLiteral("qz"))).arg(i64UserId);
}

QString SecondPhotoPath() {
    return PhotoPath(kSecondUserId);
}

// The camera with alerts, cloud days and thumbnails in the default fixture.
const char* const kFront = "RAZ-100001-DEMOA";

// The first alert of the camera with a clip and a picture, in an alert list reply.
QJsonObject AlertWithClip(const QString& strJson) {
    for (const QJsonValue& value : QJsonDocument::fromJson(strJson.toUtf8()).object().value("data").toArray()) {
        const QJsonObject alert = value.toObject();
        if (alert.value("uid").toString() == kFront && alert.contains("video_urls") && alert.contains("pic_urls")) {
            return alert;
        }
    }
    return QJsonObject();
}

// The user ids that the logged requests (analytics aside) were asked under.
QStringList RequestUserIds(const QJsonArray& requests) {
    QStringList listIds;
    for (const QJsonValue& entry : requests) {
        const QJsonObject request = entry.toObject();
        const QUrlQuery query(request.value("query").toString());
        if (!request.value("path").toString().startsWith("/analytics/") && query.hasQueryItem("userid") &&
            !listIds.contains(query.queryItemValue("userid"))) {
            listIds << query.queryItemValue("userid");
        }
    }
    return listIds;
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
    QJsonObject m_first;

    // The text of an alert list reply of the past week, empty when none came.
    static QString AlertListJson(CLogicAlertMsgHttp& alerts) {
        QSignalSpy spy(&alerts, &CLogicAlertMsgHttp::signal_updatetotalSendHttpGetNewAlertMsgResult);
        const qint64 llNow = QDateTime::currentSecsSinceEpoch();
        alerts.slot_updatetotalSendHttpGetNewAlertMsg(0, QString::number(llNow - 7 * 86400), QString::number(llNow),
                                                      QStringLiteral("200"));
        return spy.wait(15000) ? spy.first().at(1).toString() : QString();
    }

    // The phone app confirms a QR code for an account.
    bool ScanQRCode(const QString& strToken, qint64 i64UserId) {
        int iStatus = 0;
        m_sim.Call("POST", "/_control/qrcode/scan",
                   QJsonDocument(QJsonObject{{"token", strToken}, {"userid", i64UserId}}).toJson(), &iStatus);
        return iStatus == 200;
    }

    // After the first account's attempt was given up and its late reply has come: the second account's session
    // when it signed in, else nobody's and the stored user record as it was before; either way nothing of the
    // first account, in the session, in the requests made, or as a folder of its own.
    void CheckFirstAccountLeftOut(bool bSecondSignedIn, const STRU_USER_INFO& before) {
        const QString strFirstFolder =
            globalGetAppDataDir() + QStringLiteral("users/%1").arg(m_first.value("userid").toInteger());
        CQZUserInfoMgr* pSession = CQZUserInfoMgr::GetInstance();
        const STRU_USER_INFO user = pSession->GetUserInfo();
        if (bSecondSignedIn) {
            QCOMPARE(m_pClient->IsMainPage(), 1);
            QCOMPARE(user.userid, kSecondUserId);
            QCOMPARE(QString::fromStdWString(user.token), QStringLiteral("tk-second-%1").arg(kSecondUserId));
            QCOMPARE(RequestUserIds(m_sim.Requests()), QStringList{QString::number(kSecondUserId)});
            QCOMPARE(SecondAccountState(m_pClient), QString("rows=0 config=0 photo=0"));
        } else {
            QCOMPARE(m_pClient->IsMainPage(), 0);
            QCOMPARE(pSession->GetAccountType(), int(enum_account_type_none));
            QCOMPARE(user.userid, before.userid);
            QVERIFY(user.token == before.token);
            QCOMPARE(RequestUserIds(m_sim.Requests()), QStringList());
        }
        QVERIFY2(!QDir(strFirstFolder).exists(), qPrintable(strFirstFolder));
    }

private slots:
    void initTestCase() {
        QVERIFY(m_sim.Start());
        QJsonArray accounts = m_sim.Section("accounts").toArray();
        accounts.append(globalSecondSimAccount(accounts, kSecondUserId, kSecondEmail, kSecondPassword));
        QVERIFY(m_sim.SetSection("accounts", accounts));
        QVERIFY(m_sim.DropSignInAdvert());
        m_first = m_sim.Section("accounts").toArray().first().toObject();
        QVERIFY(!m_sim.WriteClientConfig(15000).isEmpty());
        globalPrepareE2EClient();
        QVERIFY(globalStartE2EClient(m_pClient, QSize(1280, 860)));
    }

    void cleanupTestCase() { globalStopE2EClient(m_pClient); }

    // Each row starts signed out, on the account page, without held replies.
    void cleanup() {
        globalSetTimerScale(1);
        QVERIFY(m_sim.ClearInjections());
        QVERIFY(globalWaitHttpIdle(kHoldMs + 10000));
        if (m_pClient->IsMainPage() == 1) {
            m_pClient->Logout();
        }
        globalRequireLoginChild<CUIQZLogin>(m_pClient, "page_login")->SetPage(DEF_LOGIN_PAGE_ACCOUNT);
    }

    // The first account's sign-in is held by the service and cancelled; then the second account signs in, or
    // nobody does. The first account's reply, when it comes, changes nothing.
    void cancelledSignInChangesNothing_data() {
        QTest::addColumn<bool>("secondSignsIn");
        QTest::newRow("nobody signs in after") << false;
        QTest::newRow("the second account signs in") << true;
    }
    void cancelledSignInChangesNothing() {
        QFETCH(bool, secondSignsIn);
        const STRU_USER_INFO before = CQZUserInfoMgr::GetInstance()->GetUserInfo();
        QVERIFY(m_sim.ClearRequests());
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/us/v4/users/login"}, {"delay_ms", kCancelHoldMs}, {"count", 1}}));
        globalTypeSignIn(m_pClient, kSimEmail, kSimPassword);
        QTRY_COMPARE_WITH_TIMEOUT(m_sim.Requests("/us/v4/users/login").size(), 1, 10000);
        QTest::mouseClick(globalRequireLoginChild<QPushButton>(m_pClient, "pushButton_login_cancel"), Qt::LeftButton);
        QCOMPARE(globalRequireLoginChild<CUIQZLogin>(m_pClient, "page_login")->GetPage(), DEF_LOGIN_PAGE_ACCOUNT);
        if (secondSignsIn) {
            QVERIFY(globalSignInE2E(m_pClient, kSecondEmail, kSecondPassword));
            auto* pList = globalFindLoginChild<CUISetDeviceList>(m_pClient, "page_set_devicelist");
            QVERIFY(pList);
            QTRY_COMPARE_WITH_TIMEOUT(pList->GetLoadState(), 2, 10000);
        }
        // The held reply has come (if the client still waited for it), and whatever it led to has run.
        QVERIFY(globalWaitHttpIdle(kCancelHoldMs + 10000));
        CheckFirstAccountLeftOut(secondSignsIn, before);
    }

    // The QR code is confirmed for the first account while its check is held by the service, and the user
    // asks for a new code; the second account confirms the new one, or nobody does. The late confirmation of
    // the old code changes nothing.
    void replacedQRCodeChangesNothing_data() {
        QTest::addColumn<bool>("secondSignsIn");
        QTest::newRow("nobody confirms the new code") << false;
        QTest::newRow("the second account confirms the new code") << true;
    }
    void replacedQRCodeChangesNothing() {
        QFETCH(bool, secondSignsIn);
        const char* const szCheck = "/us/v4/users/check_auth_token";
        globalSetTimerScale(0.1);  // the pauses between checks run ten times faster
        const STRU_USER_INFO before = CQZUserInfoMgr::GetInstance()->GetUserInfo();
        QVERIFY(m_sim.ClearRequests());
        auto* pQRCode = globalRequireLoginChild<CUILoginQRCode>(m_pClient, "widget_QRCode");
        QTest::mouseClick(globalRequireLoginChild<QPushButton>(m_pClient, "pushButton_switchToQRCode"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(pQRCode->GetState(), int(enum_qrcode_state_show), 10000);
        const QString strFirstToken = pQRCode->GetToken();
        // The next check is held; once it is at the service, the phone confirms the code for the first account.
        QVERIFY(m_sim.Inject(QJsonObject{{"path", szCheck}, {"delay_ms", kCancelHoldMs}, {"count", 1}}));
        const int iChecks = m_sim.Requests(szCheck).size();
        QTRY_VERIFY_WITH_TIMEOUT(m_sim.Requests(szCheck).size() > iChecks, 10000);
        QVERIFY(ScanQRCode(strFirstToken, m_first.value("userid").toInteger()));
        QTest::mouseClick(globalRequireLoginChild<QPushButton>(m_pClient, "pushButton_QRCodeRefresh"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(pQRCode->GetState() == enum_qrcode_state_show && pQRCode->GetToken() != strFirstToken,
                                 10000);
        if (secondSignsIn) {
            QVERIFY(ScanQRCode(pQRCode->GetToken(), kSecondUserId));
            QTRY_COMPARE_WITH_TIMEOUT(m_pClient->IsMainPage(), 1, 10000);
            auto* pList = globalFindLoginChild<CUISetDeviceList>(m_pClient, "page_set_devicelist");
            QVERIFY(pList);
            QTRY_COMPARE_WITH_TIMEOUT(pList->GetLoadState(), 2, 10000);
        }
        QVERIFY(globalWaitHttpIdle(kCancelHoldMs + 10000));
        CheckFirstAccountLeftOut(secondSignsIn, before);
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
        const QString strPath = path.isEmpty() ? QUrl(strPhoto).path() : path;
        QJsonObject injection{{"path", strPath}, {"delay_ms", kHoldMs}, {"count", 1}};
        if (!reply.isEmpty()) {
            injection["json"] = reply;
        }
        const qsizetype iAsked = m_sim.Requests(strPath).size();
        QVERIFY(m_sim.Inject(injection));
        if (kind == 0) {
            globalGetInterface<ILogicDeivceList>(DEF_QZ_INTERFACE_ID_LOGICDEVICELIST)->Refresh();
        } else if (kind == 1) {
            globalGetLogicAppConfig()->SendHttpGetV5AppConfig();
        } else {
            QVERIFY(!strPhoto.isEmpty());
            globalGetInterface<ILogicLogin>(DEF_QZ_INTERFACE_ID_LOGICLOGIN)->SendHttpGetUserPhoto(strPhoto, 0);
        }
        // The first account's request has reached the service, which holds its reply, before the sign-out: on a
        // busy machine it could otherwise still be on its way then, be withdrawn, and leave the held reply to
        // the second account's request of the same path.
        QTRY_VERIFY_WITH_TIMEOUT(m_sim.Requests(strPath).size() > iAsked, 30000);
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

    // Each request kind, sent after the account signed out and signed in again, reaches its handler.
    void repliesOfTheNextSignIn_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("viaSecond");  // the second account signed in and out between
        for (const char* szKind : {"device list", "configuration", "photo", "alert list", "alert picture",
                                   "alert clip", "cloud days", "cloud thumbnails", "purchase products"}) {
            QTest::addRow("%s, same account", szKind) << QString(szKind) << false;
            QTest::addRow("%s, after a second account", szKind) << QString(szKind) << true;
        }
    }
    void repliesOfTheNextSignIn() {
        QFETCH(QString, kind);
        QFETCH(bool, viaSecond);
        QVERIFY(globalSignInE2E(m_pClient));
        m_pClient->Logout();
        if (viaSecond) {
            QVERIFY(globalSignInE2E(m_pClient, kSecondEmail, kSecondPassword));
            m_pClient->Logout();
        }
        QVERIFY(globalSignInE2E(m_pClient));
        auto* pList = globalFindLoginChild<CUISetDeviceList>(m_pClient, "page_set_devicelist");
        QVERIFY(pList);
        QTRY_COMPARE_WITH_TIMEOUT(pList->GetLoadState(), 0, 10000);
        QVERIFY(globalWaitHttpIdle());

        if (kind == "device list") {
            globalGetInterface<ILogicDeivceList>(DEF_QZ_INTERFACE_ID_LOGICDEVICELIST)->Refresh();
            QVERIFY(pList->GetLoadState() != 0);
            QTRY_COMPARE_WITH_TIMEOUT(pList->GetLoadState(), 0, 10000);
            QVERIFY(pList->GetListWidget()->count() > 0);
        } else if (kind == "configuration") {
            g_strAppConfigJson.clear();
            globalGetLogicAppConfig()->SendHttpGetV5AppConfig();
            QTRY_VERIFY_WITH_TIMEOUT(!g_strAppConfigJson.isEmpty(), 10000);
        } else if (kind == "photo") {
            const QString strPhoto = PhotoPath(m_first.value("userid").toInteger());
            QFile::remove(strPhoto);
            globalGetInterface<ILogicLogin>(DEF_QZ_INTERFACE_ID_LOGICLOGIN)
                ->SendHttpGetUserPhoto(QString::fromStdWString(CQZUserInfoMgr::GetInstance()->GetUserInfo().img), 0);
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(strPhoto), 10000);
        } else if (kind.startsWith("alert")) {
            CLogicAlertMsgHttp alerts;
            const QJsonObject alert = AlertWithClip(AlertListJson(alerts));
            QVERIFY(!alert.isEmpty());
            const uint uiExpire = uint(QDateTime::currentSecsSinceEpoch() + 3600);
            if (kind == "alert picture") {
                QSignalSpy spy(&alerts, &CLogicAlertMsgHttp::signal_httpGetAlertImgResult);
                alerts.getAlertMsgImg(alert.value("pic_urls").toString().section(',', 0, 0),
                                      alert.value("pic_pwd").toString(), uiExpire, true);
                QVERIFY(spy.wait(15000));
                QCOMPARE(spy.first().at(3).toInt(), int(enum_alertmsg_media_ok));
                QVERIFY(!spy.first().at(4).toByteArray().isEmpty());
            } else if (kind == "alert clip") {
                QSignalSpy spy(&alerts, &CLogicAlertMsgHttp::signal_httpGetAlertVideoResult);
                alerts.getAlertMsgVideo(alert.value("video_urls").toString(), alert.value("video_pwd").toString(),
                                        uiExpire, QStringLiteral("unused.mp4"));
                QVERIFY(spy.wait(15000));
                QCOMPARE(spy.first().at(4).toInt(), int(enum_alertmsg_media_ok));
                QVERIFY(!spy.first().at(5).toByteArray().isEmpty());
            }
        } else if (kind == "cloud days") {
            auto* pCloud =
                globalGetInterface<ILogicCameraShowCloudStorage>(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGE);
            STRU_DEVICE_INFO device;
            QVERIFY(pCloud && CQZUserInfoMgr::GetInstance()->GetCameraDeviceInfoByDeviceID(kFront, &device));
            pCloud->StartWatch(device, false);
            auto* pArea = globalGetInterface<IUIQZVideoShowMain>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN);
            pArea->SetPage(DEF_VIDEOSHOW_PAGE_CLOUDSTORAGE);
            // No camera runs here: once the plan is read, its firmware question is answered as unanswered.
            QTRY_VERIFY2_WITH_TIMEOUT(pCloud->GetState() == enum_cloudstoragewatch_state_checkfirmware ||
                                          !pCloud->GetCloudStats()->mapDays.empty(),
                                      qPrintable(QString::number(pCloud->GetState())), 15000);
            pCloud->OnCameraVersionResult(kFront, -1, QString());
            QTRY_VERIFY_WITH_TIMEOUT(!pCloud->GetCloudStats()->mapDays.empty(), 15000);
            pArea->SetPage(DEF_VIDEOSHOW_PAGE_WELCOME);
            pCloud->ClearDevice();
        } else if (kind == "cloud thumbnails") {
            CLogicCloudStorageImageHttp images;
            QSignalSpy listSpy(&images, &CLogicCloudStorageImageHttp::signal_updatetotalSendHttpGetNewResult);
            images.RequestCloudImages(kFront, QString(), QDate::currentDate().addDays(-1),
                                      enum_cloudimages_request_total);
            QVERIFY(listSpy.wait(15000));
            const QJsonArray list =
                QJsonDocument::fromJson(listSpy.first().at(2).toString().toUtf8()).object().value("images").toArray();
            QVERIFY(!list.isEmpty());
            QSignalSpy pictureSpy(&images, &CLogicCloudStorageImageHttp::signal_httpGetCloudImagegResult);
            images.DownloadCloudImage(list.first().toObject().value("url").toString(),
                                      list.first().toObject().value("password").toString(),
                                      uint(QDateTime::currentSecsSinceEpoch() + 3600));
            QVERIFY(pictureSpy.wait(15000));
            QVERIFY(!pictureSpy.first().at(3).toByteArray().isEmpty());
        } else if (kind == "purchase products") {
            auto* pArea = globalGetInterface<IUIQZVideoShowMain>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN);
            pArea->SetPage(DEF_VIDEOSHOW_PAGE_CLOUDSTORAGEBUY);
            auto* pBuy = dynamic_cast<CUICloudStorageBuy*>(
                globalGetInterface<IUICloudStorageBuy>(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEBUY));
            QVERIFY(pBuy);
            auto* pContent = pBuy->findChild<QStackedWidget*>("stackedWidget_content");
            QTRY_COMPARE_WITH_TIMEOUT(pContent->currentWidget()->objectName(), QString("page_products"), 10000);
            pArea->SetPage(DEF_VIDEOSHOW_PAGE_WELCOME);
        } else {
            QFAIL(qPrintable(kind));
        }
    }
};

QTEST_MAIN(TestSignInSwitchE2E)
#include "tst_signinswitch_e2e.moc"
