// Signing in end to end: the real main window on the X display against the simulated service over
// HTTPS. A user types e-mail and password, or has the phone confirm the QR code, and reaches the main
// frame; wrong passwords, unknown accounts and server failures show their messages; the QR code decodes
// to the token the service issued and expires; the region and language dialog moves the client to
// another server and to Simplified Chinese and back; no log holds the password digest, the token or the
// whole account afterwards.

#include <QApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include "E2EClient.h"
#include "GlobalClock.h"
#include "GlobalCrypto.h"
#include "GlobalSetting.h"
#include "HttpIdle.h"
#include "LogSecrets.h"
#include "LogicLogin.h"
#include "LoginPageChild.h"
#include "QZClient.h"
#include "RegionLanguageMgr.h"
#include "SimService.h"
#include "SystemInfo.h"
#include "UILoginQRCode.h"
#include "UIQZLogin.h"
#include "UISelectLocation.h"
#include "interface/ILogicDeivceList.h"
#include "log/QZLog.h"
#include "session/QZUserInfoMgr.h"

namespace {

const char* const kEmail = "demo@lumadesk.test";
const char* const kPassword = "Demo-2026";
const char* const kToken = "tk-demo-7f41c2d98e5a4b36";
const char* const kTokenSecret = "ts-demo-0c9e2b7a51d84f63";
const qint64 kUserId = 1000001;
// The fixture's cameras: their passwords and the PIN of the locked one.
const char* const kDevicePasswords[] = {"Cam-2026",   "Garden-77", "Garage-31", "Porch-4040",
                                        "Porch-0000", "Attic-909", "Hall-5555"};
const char* const kPinCamera = "RAZ-100002-DEMOB";
const char* const kPin = "2468";

QString Encoded(const QString& strText) {
    return QString::fromLatin1(QUrl::toPercentEncoding(strText));
}

}  // namespace

class TestE2ESignIn : public QObject {
    Q_OBJECT

    CSimService m_sim;
    QZClient* m_pClient = nullptr;

    template <typename T>
    T* Child(const char* szName) {
        return globalRequireLoginChild<T>(m_pClient, szName);
    }
    CUIQZLogin* LoginPage() { return Child<CUIQZLogin>("page_login"); }
    CUILoginQRCode* QRCode() { return Child<CUILoginQRCode>("widget_QRCode"); }
    QString ErrorText() { return Child<QLabel>("label_loginerrorshow")->text(); }

    void TypeAndSignIn(const QString& strAccount, const QString& strPassword) {
        QLineEdit* pAccount = Child<QLineEdit>("lineEdit_username");
        QLineEdit* pPassword = Child<QLineEdit>("lineEdit_password");
        QTest::mouseClick(pAccount, Qt::LeftButton);
        pAccount->clear();
        QTest::keyClicks(pAccount, strAccount);
        QTest::keyClick(pAccount, Qt::Key_Return);
        pPassword->clear();
        QTest::keyClicks(pPassword, strPassword);
        QTest::mouseClick(Child<QPushButton>("pushButton_login"), Qt::LeftButton);
    }

    // Runs fn on the region or language dialog once it is open; the dialog runs modally meanwhile.
    void WithDialog(const char* szButton, const std::function<void(CUISelectLocation*)>& fn) {
        bool handled = false;
        std::function<void()> poll;
        poll = [&]() {
            if (auto* pDialog = qobject_cast<CUISelectLocation*>(QApplication::activeModalWidget())) {
                fn(pDialog);
                handled = true;
            } else {
                QTimer::singleShot(50, poll);
            }
        };
        QTimer::singleShot(50, poll);
        QTest::mouseClick(Child<QPushButton>(szButton), Qt::LeftButton);
        QVERIFY(handled);
    }
    static void ChooseRow(CUISelectLocation* pDialog, int iRow) {
        QListWidget* pList = pDialog->findChild<QListWidget*>("listWidget");
        auto* pRow = qobject_cast<CUISelectLocationListWidgetItemShow*>(pList->itemWidget(pList->item(iRow)));
        pRow->GetRadioButton()->click();
        QTest::mouseClick(pDialog->findChild<QPushButton*>("pushButton_Ok"), Qt::LeftButton);
    }

    QString NewestToken() {
        const QJsonArray codes = m_sim.Section("qrcodes").toArray();
        return codes.isEmpty() ? QString() : codes.last().toObject().value("token").toString();
    }

    QString DecodeQRCode() {
        QTemporaryDir dir;
        const QString path = dir.filePath("qr.png");
        // Twice the size on screen, so every module is a few clean pixels wide.
        const QImage shot = QRCode()->grab().toImage();
        shot.scaled(shot.size() * 2).save(path);
        QProcess zbar;
        zbar.start("zbarimg", {"--raw", "-q", path});
        if (!zbar.waitForFinished(10000)) {
            return QString();
        }
        return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
    }

    void ShowQRCodePage() {
        QTest::mouseClick(Child<QPushButton>("pushButton_switchToQRCode"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(QRCode()->GetState(), int(enum_qrcode_state_show), 10000);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_sim.Start());
        // No sign-in advert: its modal popup would come whenever its reply does, in the middle of a row's dialogs.
        QVERIFY(m_sim.DropSignInAdvert());
        QVERIFY(!m_sim.WriteClientConfig().isEmpty());
        // As main() brings the client up.
        globalPrepareE2EClient(false);
        QVERIFY(globalStartE2EClient(m_pClient));
        QCOMPARE(g_strApiBaseUrl, m_sim.ApiBase("us"));
    }

    void cleanupTestCase() { globalStopE2EClient(m_pClient); }

    void init() {
        m_sim.ClearInjections();
        m_sim.ClearRequests();
    }

    void cleanup() {
        globalSetTimerScale(1);
        m_sim.ClearInjections();
        if (m_pClient->IsMainPage()) {
            m_pClient->Logout();
        }
        LoginPage()->SetPage(DEF_LOGIN_PAGE_ACCOUNT);
    }

    void signInReachesMainFrame() {
        TypeAndSignIn(kEmail, kPassword);
        QCOMPARE(LoginPage()->GetPage(), DEF_LOGIN_PAGE_LOGGING_IN);
        QTRY_COMPARE_WITH_TIMEOUT(m_pClient->IsMainPage(), 1, 10000);
        QVERIFY(Child<QWidget>("page_mainframe")->isVisible());
        CQZUserInfoMgr* pSession = CQZUserInfoMgr::GetInstance();
        QCOMPARE(pSession->GetAccountType(), int(enum_account_type_quzen));
        QCOMPARE(pSession->GetUserInfo().userid, kUserId);
        QCOMPARE(QString::fromStdWString(pSession->GetUserInfo().token), QString(kToken));
        QCOMPARE(QString::fromStdWString(pSession->GetUserInfo().token_secret), QString(kTokenSecret));

        const QJsonArray requests = m_sim.Requests("/us/v4/users/login");
        QCOMPARE(requests.size(), 1);
        const QJsonObject request = requests[0].toObject();
        QCOMPARE(request.value("method").toString(), QString("GET"));
        const QString digest = globalHashPassword(kPassword);
        QCOMPARE(digest.size(), 44);
        QCOMPARE(request.value("query").toString(),
                 QString("seq=1&account=%1&password=%2&dev_id=&dev_name=windows&dev_type=%3&dev_os_version=Windows")
                     .arg(Encoded(kEmail), Encoded(digest), Encoded(globalGetOSVersion())));
        QCOMPARE(request.value("signature").toString(), QString("none"));

        // The configuration and the advert list follow the sign-in. The two leave back to back on connections
        // of their own, so the service may see either first.
        QTRY_VERIFY_WITH_TIMEOUT(
            !m_sim.Requests("/us/v5/app/config").isEmpty() && !m_sim.Requests("/us/v5/app/pc/ads").isEmpty(), 10000);
        QStringList paths;
        for (const QJsonValue& entry : m_sim.Requests()) {
            paths << entry.toObject().value("path").toString();
        }
        QVERIFY2(paths.indexOf("/us/v4/users/login") < paths.indexOf("/us/v5/app/config") &&
                     paths.indexOf("/us/v4/users/login") < paths.indexOf("/us/v5/app/pc/ads"),
                 qPrintable(paths.join(' ')));

        // The account's cameras reach the session store, passwords deciphered.
        QTRY_COMPARE_WITH_TIMEOUT(int(pSession->GetDeviceMap().size()), 6, 10000);
        STRU_DEVICE_INFO device;
        QVERIFY(pSession->GetCameraDeviceInfoByDeviceID("RAZ-100001-DEMOA", &device));
        QCOMPARE(device.name, QString("Front door"));
        QCOMPARE(device.credential, QString("Cam-2026"));
        QVERIFY(pSession->GetCameraDeviceInfoByDeviceID(kPinCamera, &device));
        QVERIFY(device.hasPincode);
        // A PIN typed for the locked camera is checked by the service (and must reach no log).
        auto* pDeviceList = globalGetInterface<ILogicDeivceList>(DEF_QZ_INTERFACE_ID_LOGICDEVICELIST);
        QVERIFY(pDeviceList);
        pDeviceList->SendCheckPinCode(kPinCamera, kPin);
        QTRY_COMPARE_WITH_TIMEOUT(m_sim.Requests("/us/v4/devices/pincode").size(), 1, 10000);
    }

    // The configuration and advert requests that follow a sign-in may fail; the sign-in stays done.
    void signInSurvivesFailingFollowUpRequests() {
        for (const char* szPath : {"/us/v5/app/config", "/us/v5/app/pc/ads"}) {
            QVERIFY(m_sim.Inject(QJsonObject{{"path", szPath}, {"drop", true}}));
        }
        TypeAndSignIn(kEmail, kPassword);
        QTRY_COMPARE_WITH_TIMEOUT(m_pClient->IsMainPage(), 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_sim.Requests("/us/v5/app/pc/ads").isEmpty(), 10000);
        QVERIFY(!m_sim.Requests("/us/v5/app/config").isEmpty());
        QVERIFY(globalWaitHttpIdle());
        QCOMPARE(m_pClient->IsMainPage(), 1);
        QCOMPARE(CQZUserInfoMgr::GetInstance()->GetAccountType(), int(enum_account_type_quzen));
        QVERIFY(!Child<QWidget>("widget_loginerror")->isVisibleTo(LoginPage()));
    }

    // Cancelling while the request is out: the late success opens nothing.
    void cancelWhileSigningIn() {
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/us/v4/users/login"}, {"delay_ms", 1500}, {"count", 1}}));
        TypeAndSignIn(kEmail, kPassword);
        QCOMPARE(LoginPage()->GetPage(), DEF_LOGIN_PAGE_LOGGING_IN);
        QTRY_COMPARE(m_sim.Requests("/us/v4/users/login").size(), 1);
        QTest::mouseClick(Child<QPushButton>("pushButton_login_cancel"), Qt::LeftButton);
        QCOMPARE(LoginPage()->GetPage(), DEF_LOGIN_PAGE_ACCOUNT);
        QVERIFY(globalWaitHttpIdle());  // the late reply, if it still comes, has been handled
        QCOMPARE(m_pClient->IsMainPage(), 0);
        QCOMPARE(LoginPage()->GetPage(), DEF_LOGIN_PAGE_ACCOUNT);
        QCOMPARE(CQZUserInfoMgr::GetInstance()->GetAccountType(), int(enum_account_type_none));
    }

    void signInFailures_data() {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QJsonObject>("injection");  // on the sign-in request; none when empty
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("requests");  // sign-in requests that reach the service
        QTest::newRow("wrong password") << kEmail << "Demo-2027" << QJsonObject() << "Invalid user id or password" << 1;
        QTest::newRow("unknown account") << "no+body@lumadesk.test" << kPassword << QJsonObject()
                                         << "Invalid user id or password" << 1;
        QTest::newRow("server failure") << kEmail << kPassword << QJsonObject{{"status", 500}} << "Send Http Fail(401)"
                                        << 1;
        // A redirect is not followed, and its body signs nobody in, however good it looks.
        const QJsonObject success{{"code", "20000"},
                                  {"data", QJsonObject{{"userid", double(kUserId)},
                                                       {"email", kEmail},
                                                       {"token", kToken},
                                                       {"token_secret", kTokenSecret}}}};
        QTest::newRow("redirect with a success body")
            << kEmail << kPassword
            << QJsonObject{{"status", 302},
                           {"headers", QJsonObject{{"Location", "http://127.0.0.1:9/us/v4/users/login"}}},
                           {"json", success}}
            << "Send Http Fail(399)" << 1;
        QTest::newRow("temporary redirect with a success body")
            << kEmail << kPassword
            << QJsonObject{
                   {"status", 307}, {"headers", QJsonObject{{"Location", "/us/v4/users/login"}}}, {"json", success}}
            << "Send Http Fail(399)" << 1;
        // A connection closed before any answer: the sign-in is asked once more, not again and again.
        QTest::newRow("connection reset") << kEmail << kPassword << QJsonObject{{"reset", true}}
                                          << "Send Http Fail(2)" << 2;
    }
    void signInFailures() {
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(QJsonObject, injection);
        QFETCH(QString, error);
        QFETCH(int, requests);
        if (!injection.isEmpty()) {
            injection.insert("path", "/us/v4/users/login");
            QVERIFY(m_sim.Inject(injection));
        }
        TypeAndSignIn(account, password);
        QCOMPARE(LoginPage()->GetPage(), DEF_LOGIN_PAGE_LOGGING_IN);
        QTRY_COMPARE_WITH_TIMEOUT(LoginPage()->GetPage(), DEF_LOGIN_PAGE_ACCOUNT, 10000);
        QCOMPARE(ErrorText(), error);
        QVERIFY(Child<QWidget>("widget_loginerror")->isVisible());
        QCOMPARE(m_pClient->IsMainPage(), 0);
        QCOMPARE(CQZUserInfoMgr::GetInstance()->GetAccountType(), int(enum_account_type_none));
        QVERIFY(globalWaitHttpIdle());
        QCOMPARE(m_pClient->IsMainPage(), 0);
        const QJsonArray listRequests = m_sim.Requests("/us/v4/users/login");
        QCOMPARE(listRequests.size(), requests);
        // "+" and "@" travel percent-encoded; the password never travels in clear.
        const QString query = listRequests[0].toObject().value("query").toString();
        QVERIFY(query.contains("&account=" + Encoded(account) + "&"));
        QVERIFY(!query.contains(password));
    }

    // A success reply without a usable identity signs nobody in: the attempt fails with the message of an
    // unusable reply, no folder is made for a user, and no request goes out under an id the service never
    // gave. The "data" member is given as text: a user id as the reply states it, digit for digit.
    void signInReplyWithoutIdentity_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("folders");  // user folders that must not be made
        const QJsonObject good{{"userid", double(kUserId)}, {"email", kEmail}, {"token", kToken},
                               {"token_secret", kTokenSecret}};
        const auto text = [](const QJsonObject& data) { return QJsonDocument(data).toJson(QJsonDocument::Compact); };
        const auto withUserId = [&](const char* szUserId) {
            QJsonObject data = good;
            data["userid"] = 0;
            return text(data).replace("\"userid\":0", QByteArray("\"userid\":") + szUserId);
        };
        QJsonObject textUserId = good;
        textUserId["userid"] = QString::number(kUserId);
        QJsonObject noToken = good;
        noToken.remove("token");
        QJsonObject noUser = good;
        noUser.remove("userid");
        QJsonObject noSecret = good;
        noSecret.remove("token_secret");
        QJsonObject emptySecret = good;
        emptySecret["token_secret"] = "";
        QTest::newRow("userid 1e300") << withUserId("1e300") << QStringList();
        QTest::newRow("userid a string") << text(textUserId) << QStringList();
        QTest::newRow("no token") << text(noToken) << QStringList();
        QTest::newRow("no userid") << text(noUser) << QStringList();
        QTest::newRow("userid with a fraction") << withUserId("4000001.9") << QStringList{"4000001", "4000002"};
        QTest::newRow("userid 2^53 + 1") << withUserId("9007199254740993")
                                         << QStringList{"9007199254740992", "9007199254740993"};
        QTest::newRow("no token_secret") << text(noSecret) << QStringList{QString::number(kUserId)};
        QTest::newRow("token_secret empty") << text(emptySecret) << QStringList{QString::number(kUserId)};
    }
    void signInReplyWithoutIdentity() {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, folders);
        const QString strUsers = globalGetAppDataDir() + "users/";
        for (const QString& strFolder : folders) {
            QDir(strUsers + strFolder).removeRecursively();
        }
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/us/v4/users/login"},
                                         {"body", QString::fromLatin1(R"({"code":"20000","data":)" + data + "}")},
                                         {"content_type", "application/json"},
                                         {"count", 1}}));
        TypeAndSignIn(kEmail, kPassword);
        QTRY_COMPARE_WITH_TIMEOUT(LoginPage()->GetPage(), DEF_LOGIN_PAGE_ACCOUNT, 10000);
        QCOMPARE(ErrorText(), QString("json invalid, data==NULL"));
        QVERIFY(Child<QWidget>("widget_loginerror")->isVisible());
        QCOMPARE(m_pClient->IsMainPage(), 0);
        QCOMPARE(CQZUserInfoMgr::GetInstance()->GetAccountType(), int(enum_account_type_none));
        QVERIFY(globalWaitHttpIdle());
        // Only the sign-in reached the service, the analytics aside, and no report names the broken id.
        QStringList listPaths;
        for (const QJsonValue& entry : m_sim.Requests()) {
            const QString strPath = entry.toObject().value("path").toString();
            QVERIFY2(!entry.toObject().value("query").toString().contains("9223372036854775808"), qPrintable(strPath));
            if (!strPath.startsWith("/analytics/")) {
                listPaths << strPath;
            }
        }
        QCOMPARE(listPaths, QStringList{"/us/v4/users/login"});
        for (const QString& strFolder : folders) {
            QVERIFY2(!QDir(strUsers + strFolder).exists(), qPrintable(strFolder));
        }
    }

    void qrCodeSignIn() {
        ShowQRCodePage();
        const QString token = NewestToken();
        QVERIFY(!token.isEmpty());
        QCOMPARE(QRCode()->GetToken(), token);
        QCOMPARE(DecodeQRCode(), "1&" + token);
        QCOMPARE(m_sim.Requests("/us/v4/users/auth_token")[0].toObject().value("query").toString(), QString());
        // The phone scans once the client has asked at least once: the check before the scan, then the one after.
        QVERIFY(m_sim.WaitForRequest("/us/v4/users/check_auth_token", 30000));
        int status = 0;
        m_sim.Call("POST", "/_control/qrcode/scan", QJsonDocument(QJsonObject{{"userid", kUserId}}).toJson(), &status);
        QCOMPARE(status, 200);
        QTRY_COMPARE_WITH_TIMEOUT(m_pClient->IsMainPage(), 1, 10000);
        QCOMPARE(CQZUserInfoMgr::GetInstance()->GetAccountType(), int(enum_account_type_quzen));
        QCOMPARE(CQZUserInfoMgr::GetInstance()->GetUserInfo().userid, kUserId);
        const QJsonArray checks = m_sim.Requests("/us/v4/users/check_auth_token");
        QVERIFY(checks.size() >= 2);
        QCOMPARE(checks.last().toObject().value("query").toString(),
                 QString("token=%1&dev_id=&dev_name=windows&dev_type=%2&dev_os_version=Windows")
                     .arg(token, Encoded(globalGetOSVersion())));
    }

    void qrCodeExpires() {
        globalSetTimerScale(0.1);  // the service's check pauses run ten times faster
        ShowQRCodePage();
        const QString token = NewestToken();
        int status = 0;
        m_sim.Call("POST", "/_control/qrcode/expire", QByteArray("{}"), &status);
        QCOMPARE(status, 200);
        QTRY_COMPARE_WITH_TIMEOUT(QRCode()->GetState(), int(enum_qrcode_state_expired), 10000);
        // Polling has ended: no check is armed or on its way.
        QVERIFY(!QRCode()->IsCheckTimerRunning());
        QVERIFY(globalWaitHttpIdle());
        const int checks = m_sim.Requests("/us/v4/users/check_auth_token").size();
        QVERIFY(!QRCode()->IsCheckTimerRunning());
        QCOMPARE(m_sim.Requests("/us/v4/users/check_auth_token").size(), checks);
        QTest::mouseClick(Child<QPushButton>("pushButton_QRCodeRefresh"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(QRCode()->GetState(), int(enum_qrcode_state_show), 10000);
        QVERIFY(NewestToken() != token);
        QCOMPARE(DecodeQRCode(), "1&" + NewestToken());
    }

    // A failing service is asked again after growing pauses, not at once.
    void qrCodeChecksBackOff() {
        globalSetTimerScale(0.1);
        ShowQRCodePage();
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/us/v4/users/check_auth_token"}, {"status", 500}}));
        m_sim.ClearRequests();
        QTest::qWait(globalTimerInterval(6000));
        const int checks = m_sim.Requests("/us/v4/users/check_auth_token").size();
        QVERIFY2(checks >= 1 && checks <= 3, qPrintable(QString::number(checks)));
        QCOMPARE(QRCode()->GetState(), int(enum_qrcode_state_show));
    }

    // A check whose connection closes as soon as it arrived is asked again after the sign-in's own pauses,
    // and only then: after its failed checks, one request each, the code shows as expired.
    void qrCodeCheckCutGoesOutOncePerTry() {
        globalSetTimerScale(0.1);
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/us/v4/users/check_auth_token"}, {"reset", true}}));
        ShowQRCodePage();
        QTRY_COMPARE_WITH_TIMEOUT(QRCode()->GetState(), int(enum_qrcode_state_expired), 20000);
        QVERIFY(globalWaitHttpIdle());
        QCOMPARE(m_sim.Requests("/us/v4/users/check_auth_token").size(), DEF_QRCODE_RECHECK_MAX_FAILURES);
    }

    void leavingQRPageEndsPolling() {
        globalSetTimerScale(0.1);
        ShowQRCodePage();
        QTest::mouseClick(Child<QPushButton>("pushButton_switchToAccount"), Qt::LeftButton);
        int status = 0;
        m_sim.Call("POST", "/_control/qrcode/scan", QJsonDocument(QJsonObject{{"userid", kUserId}}).toJson(), &status);
        // The armed check fires without asking, and an answer on its way finds the page left.
        QTRY_VERIFY(!QRCode()->IsCheckTimerRunning());
        QVERIFY(globalWaitHttpIdle());
        QCOMPARE(m_pClient->IsMainPage(), 0);
        QCOMPARE(CQZUserInfoMgr::GetInstance()->GetAccountType(), int(enum_account_type_none));
    }

    void regionChangeMovesToOtherServer() {
        WithDialog("pushButton_selectLocation", [](CUISelectLocation* pDialog) { ChooseRow(pDialog, 4); });
        QCOMPARE(Child<QLabel>("label_Area")->text(), QString("Europe"));
        QCOMPARE(g_strApiBaseUrl, m_sim.ApiBase("eu"));
        QCOMPARE(g_strLogBaseUrl, m_sim.Origin() + "/analytics/eu");
        QCOMPARE(QSettings(globalGetAppDataDir() + "Set.ini", QSettings::IniFormat).value("CurLocation").toString(),
                 QString("Europe"));
        TypeAndSignIn(kEmail, kPassword);
        QTRY_COMPARE_WITH_TIMEOUT(m_pClient->IsMainPage(), 1, 10000);
        QCOMPARE(m_sim.Requests("/eu/v4/users/login").size(), 1);
        QCOMPARE(m_sim.Requests("/us/v4/users/login").size(), 0);
        m_pClient->Logout();

        // On the QR page a new code comes from the newly chosen region's server.
        ShowQRCodePage();
        WithDialog("pushButton_selectLocation", [](CUISelectLocation* pDialog) { ChooseRow(pDialog, 3); });
        QCOMPARE(Child<QLabel>("label_Area")->text(), QString("台灣"));
        QTRY_COMPARE_WITH_TIMEOUT(m_sim.Requests("/asia/v4/users/auth_token").size(), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(QRCode()->GetState(), int(enum_qrcode_state_show), 10000);

        LoginPage()->SetPage(DEF_LOGIN_PAGE_ACCOUNT);
        WithDialog("pushButton_selectLocation", [](CUISelectLocation* pDialog) { ChooseRow(pDialog, 0); });
        QCOMPARE(g_strApiBaseUrl, m_sim.ApiBase("us"));
    }

    void languageChangeTranslatesWindow() {
        QLineEdit* pPassword = Child<QLineEdit>("lineEdit_password");
        pPassword->setText("typed");
        WithDialog("pushButton_changelanguage", [](CUISelectLocation* pDialog) { ChooseRow(pDialog, 0); });
        QTRY_COMPARE(Child<QPushButton>("pushButton_login")->text(), QString("登录"));
        QCOMPARE(Child<QPushButton>("pushButton_selectLocation")->text(), QString("切换地区"));
        QCOMPARE(Child<QLabel>("label_language")->text(), QString("简体中文"));
        QCOMPARE(Child<QLineEdit>("lineEdit_username")->placeholderText(), QString("邮箱"));
        QCOMPARE(pPassword->text(), QString("typed"));

        WithDialog("pushButton_changelanguage", [](CUISelectLocation* pDialog) { ChooseRow(pDialog, 1); });
        QTRY_COMPARE(Child<QPushButton>("pushButton_login")->text(), QString("Login"));
        QCOMPARE(Child<QPushButton>("pushButton_selectLocation")->text(), QString("Change Location"));
        QCOMPARE(Child<QLabel>("label_language")->text(), QString("English"));
        QCOMPARE(pPassword->text(), QString("typed"));
    }

    // A password typed through an input method, whose GBK bytes differ from its UTF-8 ones: the digest is
    // that of the GBK bytes, the one the service keeps for the account.
    void signInWithChinesePassword() {
        const QJsonArray original = m_sim.Section("accounts").toArray();
        QJsonObject account = original.first().toObject();
        account["userid"] = 1000077;
        account["email"] = "gbk@lumadesk.test";
        account["password"] = QString::fromUtf8("密码Nimbo-9");
        QVERIFY(m_sim.SetSection("accounts", QJsonArray(original) << account));

        QLineEdit* pAccount = Child<QLineEdit>("lineEdit_username");
        QLineEdit* pPassword = Child<QLineEdit>("lineEdit_password");
        QTest::mouseClick(pAccount, Qt::LeftButton);
        pAccount->clear();
        QTest::keyClicks(pAccount, "gbk@lumadesk.test");
        QTest::keyClick(pAccount, Qt::Key_Return);
        pPassword->clear();
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromUtf8("密码"));
        QApplication::sendEvent(pPassword, &commit);
        QTest::keyClicks(pPassword, "Nimbo-9");
        QCOMPARE(pPassword->text(), QString::fromUtf8("密码Nimbo-9"));
        QTest::mouseClick(Child<QPushButton>("pushButton_login"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_pClient->IsMainPage(), 1, 10000);
        QCOMPARE(CQZUserInfoMgr::GetInstance()->GetUserInfo().userid, qint64(1000077));

        // HMAC-SHA256 of the bytes c3dc c2eb "Nimbo-9" (openssl dgst of the iconv GBK output).
        const QJsonArray requests = m_sim.Requests("/us/v4/users/login");
        QCOMPARE(requests.size(), 1);
        QVERIFY(requests[0].toObject().value("query").toString().contains(
            "&password=" + Encoded("Y+02gO+KGZIyWEqFODHmIrDVyOVGFRuBddMNiFym/L0=") + "&"));
        QVERIFY(m_sim.SetSection("accounts", original));
    }

    // Last: after every sign-in above, no log file holds a credential or the whole account.
    void noSecretsInLogs() {
        const QString digest = globalHashPassword(kPassword);
        QList<QByteArray> secrets{digest.toUtf8(), Encoded(digest).toUtf8(), kToken, kTokenSecret,
                                  kEmail,          Encoded(kEmail).toUtf8()};
        for (const char* szPassword : kDevicePasswords) {
            secrets << szPassword;
        }
        const QString pinDigest = globalHmacSign(QByteArray(kPinCamera), QByteArray(kPin), true);
        secrets << kPin << pinDigest.toUtf8() << Encoded(pinDigest).toUtf8();
        const QString error = globalFindSecretInFiles({QDir::homePath()}, secrets);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
};

QTEST_MAIN(TestE2ESignIn)
#include "tst_e2e_signin.moc"
