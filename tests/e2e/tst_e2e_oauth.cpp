// Partner-brand and Facebook sign-in end to end: the real main window on the X display, the OAuth dialog
// with its embedded browser against the simulated providers' pages and service over HTTPS. The account
// typed into the provider's login page goes out as that page's form posts it; the token of the redirect
// reaches the session store, the profile and the exchange follow and the main frame shows. Redirects to
// another scheme or host, or without the state the dialog sent, are refused; a certificate that does not
// verify fails the load; a dialog closed midway leaves no browser and no renderer process behind.

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <unistd.h>

#include <functional>
#include <memory>

#include "CefApp.h"
#include "CefWebViewBase.h"
#include "E2EClient.h"
#include "GlobalSetting.h"
#include "HttpIdle.h"
#include "LoginPageChild.h"
#include "QZClient.h"
#include "QZLoginOAuth.h"
#include "RegionLanguageMgr.h"
#include "SimService.h"
#include "SystemInfo.h"
#include "UIQZLogin.h"
#include "log/QZLog.h"
#include "session/QZUserInfoMgr.h"

namespace {

const qint64 kUserId = 1000001;
const char* const kPartnerLogin = "rw.demo@partner.test";
const char* const kPartnerPassword = "Rw-Demo-2026";
const char* const kPartnerToken = "rw+Demo/7c1e9f4b==";
const char* const kFacebookLogin = "fb.demo@facebook.test";
const char* const kFacebookPassword = "Fb-Demo-2026";
const char* const kFacebookToken = "EAAB+fbDemo/0k9z=";
// Loading pages in the browser takes a few seconds under a software-rendered X display.
const int kPageTimeoutMs = 30000;

QString Encoded(const QString& strText) {
    return QString::fromLatin1(QUrl::toPercentEncoding(strText));
}

// A header of a logged request, whatever the letter case of its name.
QString Header(const QJsonValue& request, const char* szName) {
    const QJsonObject headers = request.toObject().value("headers").toObject();
    for (auto it = headers.begin(); it != headers.end(); ++it) {
        if (it.key().compare(QLatin1String(szName), Qt::CaseInsensitive) == 0) {
            return it.value().toString();
        }
    }
    return QString();
}

// The name and value pairs of a form body (application/x-www-form-urlencoded: "+" is a space), in order.
QList<QPair<QString, QString>> FormItems(const QString& strBody) {
    QList<QPair<QString, QString>> list;
    for (const QString& strItem : strBody.split('&', Qt::SkipEmptyParts)) {
        const auto decoded = [](QString strText) {
            return QUrl::fromPercentEncoding(strText.replace('+', ' ').toLatin1());
        };
        list.append({decoded(strItem.section('=', 0, 0)), decoded(strItem.section('=', 1))});
    }
    return list;
}

QWidget* EngineView(QWidget* pDialog) {
    for (QWidget* pChild : pDialog->findChildren<QWidget*>()) {
        if (QLatin1String(pChild->metaObject()->className()) == QLatin1String("QWebEngineView")) {
            return pChild;
        }
    }
    return nullptr;
}

// The parent of a process and its command line (arguments joined by NUL); 0 and empty when it is gone.
qint64 ParentOf(qint64 pid, QByteArray* pCommandLine) {
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!cmdline.open(QIODevice::ReadOnly) || !status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    *pCommandLine = cmdline.readAll();
    const QByteArray text = status.readAll();
    const int at = text.indexOf("PPid:");
    return at < 0 ? 0 : text.mid(at + 5, text.indexOf('\n', at) - at - 5).trimmed().toLongLong();
}

// The browser's page (renderer) processes of this process: the engine's helper program started from one
// of its zygotes, which this process started.
int RendererCount() {
    int iCount = 0;
    const qint64 self = getpid();
    for (const QString& strPid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool bNumber = false;
        const qint64 pid = strPid.toLongLong(&bNumber);
        QByteArray commandLine;
        QByteArray parentCommandLine;
        if (!bNumber) {
            continue;
        }
        const qint64 parent = ParentOf(pid, &commandLine);
        if (!commandLine.contains("QtWebEngineProcess") || parent <= 1) {
            continue;
        }
        qint64 ancestor = ParentOf(parent, &parentCommandLine);
        if (!parentCommandLine.contains("QtWebEngineProcess")) {
            continue;
        }
        for (int i = 0; i < 3 && ancestor > 1; ++i) {
            if (ancestor == self) {
                ++iCount;
                break;
            }
            QByteArray ignored;
            ancestor = ParentOf(ancestor, &ignored);
        }
    }
    return iCount;
}

}  // namespace

class TestE2EOAuth : public QObject {
    Q_OBJECT

    CSimService m_sim;
    QZClient* m_pClient = nullptr;
    // The state of the dialog whose provider page was last signed in on.
    QString m_strFormState;

    CUIQZLogin* LoginPage() { return globalFindLoginChild<CUIQZLogin>(m_pClient, "page_login"); }

    static QStackedWidget* Pages(CQZLoginOAuth* pDialog) {
        return pDialog->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    }
    static QString StatusText(CQZLoginOAuth* pDialog) {
        return pDialog->findChild<QLabel*>(QStringLiteral("label_2"))->text();
    }

    // The provider's page title: the page's script marks in it where the keyboard is.
    static QString PageTitle(QWidget* pView) { return pView->property("title").toString(); }

    // Once the provider's login page shows, signs in on it as a user does: clicks into the page, moves to
    // its login field with Tab, types the account, Tab, the password and Return, so the browser submits
    // the page's own form (beforeSubmit runs just before Return). The engine's page takes the keyboard
    // from the first click into it, not from the focus of the view's widget.
    bool SignInOnProviderPage(CQZLoginOAuth* pDialog, const QString& strLogin, const QString& strPassword,
                              const std::function<void()>& beforeSubmit = {}) {
        if (!QTest::qWaitFor([&]() { return Pages(pDialog)->currentIndex() == 1; }, kPageTimeoutMs)) {
            return false;
        }
        QWidget* pView = EngineView(pDialog);
        QWidget* pPage = pView ? pView->focusProxy() : nullptr;
        if (!pPage || !globalActivateE2EWindow(pDialog)) {
            return false;
        }
        // The page's empty foot, below its form.
        QTest::mouseClick(pPage, Qt::LeftButton, Qt::NoModifier, QPoint(10, pPage->height() - 10));
        QTest::keyClick(pPage, Qt::Key_Tab);
        if (!QTest::qWaitFor([&]() { return PageTitle(pView) == QLatin1String("Sign in (ready)"); }, kPageTimeoutMs)) {
            qWarning("the keyboard is not in the login field: page title \"%s\"", qPrintable(PageTitle(pView)));
            return false;
        }
        m_strFormState = pDialog->GetState();
        QTest::keyClicks(pPage, strLogin);
        QTest::keyClick(pPage, Qt::Key_Tab);
        QTest::keyClicks(pPage, strPassword);
        if (beforeSubmit) {
            beforeSubmit();
        }
        QTest::keyClick(pPage, Qt::Key_Return);
        return true;
    }

    // The provider's login form reached the service as the page posts it: its fields in its order, the
    // typed account among them, with the provider's cookie of the page; and no request of the run carried
    // the password in its address.
    void CheckFormPosted(const QString& strPath, const QString& strClientId, const QString& strRedirectPath,
                         const QString& strLogin, const QString& strPassword) {
        const QJsonArray login = m_sim.Requests(strPath);
        QCOMPARE(login.size(), 2);
        QCOMPARE(login[0].toObject().value("method").toString(), QString("GET"));
        const QJsonObject form = login[1].toObject();
        QCOMPARE(form.value("method").toString(), QString("POST"));
        QCOMPARE(form.value("query").toString(), QString());
        QCOMPARE(Header(form, "Content-Type"), QString("application/x-www-form-urlencoded"));
        QVERIFY(Header(form, "Cookie").contains("oauth_session="));
        const QList<QPair<QString, QString>> expected{{"client_id", strClientId},
                                                      {"redirect_uri", m_sim.Origin() + strRedirectPath},
                                                      {"state", m_strFormState},
                                                      {"login", strLogin},
                                                      {"password", strPassword}};
        QCOMPARE(FormItems(form.value("body").toString()), expected);
        for (const QJsonValue& request : m_sim.Requests()) {
            const QString strQuery = QUrl::fromPercentEncoding(request.toObject().value("query").toString().toLatin1());
            QVERIFY2(!strQuery.contains(strPassword), qPrintable(request.toObject().value("path").toString()));
        }
    }

    // Runs the sign-in window's OAuth button slot; fn drives the dialog while it runs modally.
    bool RunFromLoginPage(int iProvider, const std::function<bool(CQZLoginOAuth*)>& fn) {
        bool bDriven = false;
        std::function<void()> poll;
        poll = [&]() {
            auto* pDialog = LoginPage()->findChild<CQZLoginOAuth*>();
            if (pDialog && pDialog->isVisible()) {
                bDriven = fn(pDialog);
                if (!bDriven) {
                    pDialog->close();
                }
            } else {
                QTimer::singleShot(50, poll);
            }
        };
        QTimer::singleShot(50, poll);
        if (iProvider == DEF_OAUTH_PROVIDER_WQ) {
            LoginPage()->slot_btnClickLoginMorRow();
        } else {
            LoginPage()->slot_btnClickLoginFaceBook();
        }
        return bDriven;
    }

    // The next submission of the provider's login form answers with a redirect to this address.
    bool RedirectLoginTo(const QString& strPath, const QString& strLocation) {
        return m_sim.Inject(QJsonObject{
            {"path", strPath}, {"status", 302}, {"headers", QJsonObject{{"Location", strLocation}}}, {"count", 1}});
    }

private slots:
    void initTestCase() {
        // Tests run as root, where the engine's sandbox cannot start; the client never sets this itself.
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        QVERIFY(m_sim.Start());
        QVERIFY(!m_sim.WriteClientConfig().isEmpty());
        globalPrepareE2EClient(false);
        QVERIFY(globalStartE2EClient(m_pClient));
    }

    void cleanupTestCase() {
        globalStopE2EClient(m_pClient);
        globalCefShutdown();
    }

    void init() {
        m_sim.ClearInjections();
        // What an earlier test's session still had on its way reaches the service before the log is emptied.
        QVERIFY(globalWaitHttpIdle(30000));
        m_sim.ClearRequests();
        CQZUserInfoMgr::GetInstance()->SetMWOAuthToken(STRU_WQ_OAUTH_TOKEN());
        CQZUserInfoMgr::GetInstance()->SetFacebookToken(STRU_FACEBOOK_TOKEN());
    }

    void cleanup() {
        m_sim.ClearInjections();
        if (m_pClient->IsMainPage()) {
            m_pClient->Logout();
        }
        LoginPage()->SetPage(DEF_LOGIN_PAGE_ACCOUNT);
    }

    void partnerSignInReachesMainFrame() {
        QVERIFY(RunFromLoginPage(DEF_OAUTH_PROVIDER_WQ, [this](CQZLoginOAuth* pDialog) {
            return SignInOnProviderPage(pDialog, kPartnerLogin, kPartnerPassword);
        }));
        QTRY_COMPARE_WITH_TIMEOUT(m_pClient->IsMainPage(), 1, kPageTimeoutMs);
        CQZUserInfoMgr* pSession = CQZUserInfoMgr::GetInstance();
        QCOMPARE(pSession->GetAccountType(), int(enum_account_type_morrow));
        QCOMPARE(pSession->GetUserInfo().userid, kUserId);
        // The token ends in "=": split at the first "=" of its item and decoded once.
        const STRU_WQ_OAUTH_TOKEN token = pSession->GetMWOAuthToken();
        QCOMPARE(QString::fromStdWString(token.access_token), QString(kPartnerToken));
        QCOMPARE(QString::fromStdWString(token.mac_key), QString("mk/Demo+2026="));
        QCOMPARE(QString::fromStdWString(token.mac_algorithm), QString("hmac-sha-1"));
        QCOMPARE(QString::fromStdWString(token.scope), QString("user devices"));
        QCOMPARE(pSession->GetThirdPartyAuthInfo().userId, qint64(8800000000123));

        // The authorize request carried a fresh state; the token went out encoded once.
        const QJsonArray authorize = m_sim.Requests("/partner/oauth2/authorize");
        QCOMPARE(authorize.size(), 1);
        QVERIFY2(QRegularExpression(QString("^client_id=lumadesk-desktop&redirect_uri=%1/oauth/authLogin/redirect"
                                            "&response_type=token&state=[0-9a-f]{32}$")
                                        .arg(QRegularExpression::escape(m_sim.Origin())))
                     .match(authorize[0].toObject().value("query").toString())
                     .hasMatch(),
                 qPrintable(authorize[0].toObject().value("query").toString()));
        // The browser asks for English pages whatever the client's language, and keeps the provider's
        // cookie while the dialog runs.
        QCOMPARE(Header(authorize[0], "Accept-Language"), QString("en"));
        CheckFormPosted("/partner/pass/serviceLogin", "lumadesk-desktop", "/oauth/authLogin/redirect", kPartnerLogin,
                        kPartnerPassword);
        if (QTest::currentTestFailed()) {
            return;
        }
        const QJsonArray profile = m_sim.Requests("/partner/user/profile");
        QCOMPARE(profile.size(), 1);
        QCOMPARE(profile[0].toObject().value("query").toString(),
                 QString("clientId=lumadesk-desktop&token=%1").arg(Encoded(kPartnerToken)));
        const QJsonArray exchange = m_sim.Requests("/us/v2/auth/login");
        QCOMPARE(exchange.size(), 1);
        QCOMPARE(exchange[0].toObject().value("query").toString(),
                 QString("seq=1&code=8800000000123&img=%1&name=RW%20Demo&type=1&token=%2&key=%3&value=hmac-sha-1"
                         "&expires=315360000&scope=user%20devices&reftoken=&dev_id=&dev_name=windows&dev_type=%4"
                         "&dev_os_version=Windows")
                     .arg(Encoded(m_sim.Origin() + "/media/user_photo.png"), Encoded(kPartnerToken),
                          Encoded("mk/Demo+2026="), Encoded(globalGetOSVersion())));
        QCOMPARE(exchange[0].toObject().value("signature").toString(), QString("none"));
        // The dialog is gone, and its browser and page process with it.
        QVERIFY(!LoginPage()->findChild<CQZLoginOAuth*>());
        QTRY_COMPARE_WITH_TIMEOUT(RendererCount(), 0, 20000);
    }

    void facebookSignInReachesMainFrame() {
        QVERIFY(RunFromLoginPage(DEF_OAUTH_PROVIDER_FACEBOOK, [this](CQZLoginOAuth* pDialog) {
            return SignInOnProviderPage(pDialog, kFacebookLogin, kFacebookPassword);
        }));
        QTRY_COMPARE_WITH_TIMEOUT(m_pClient->IsMainPage(), 1, kPageTimeoutMs);
        CQZUserInfoMgr* pSession = CQZUserInfoMgr::GetInstance();
        QCOMPARE(pSession->GetAccountType(), int(enum_account_type_facebook));
        QCOMPARE(QString::fromStdWString(pSession->GetFacebookToken().access_token), QString(kFacebookToken));
        QCOMPARE(QString::fromStdWString(pSession->GetFacebookToken().expires_in), QString("5183999"));
        const STRU_QZLOGIC_FACEBOOK_USER_PROFILE profile = pSession->GetFacebookUserInfo();
        QCOMPARE(QString::fromStdWString(profile.id), QString("10158000000000001"));
        QCOMPARE(QString::fromStdWString(profile.picture),
                 m_sim.Origin() + "/facebook/10158000000000001/picture?type=large");

        // Nothing of the earlier dialog's cookies is left.
        const QJsonArray authorize = m_sim.Requests("/facebook/oauth/authorize");
        QCOMPARE(authorize.size(), 1);
        QCOMPARE(Header(authorize[0], "Cookie"), QString());
        const QJsonArray me = m_sim.Requests("/facebook/me");
        QCOMPARE(me.size(), 1);
        QCOMPARE(me[0].toObject().value("query").toString(),
                 QString("fields=id,name,email,first_name,last_name,link,birthday,picture&access_token=%1")
                     .arg(Encoded(kFacebookToken)));
        const QJsonArray exchange = m_sim.Requests("/us/v2/auth/login");
        QCOMPARE(exchange.size(), 1);
        QCOMPARE(
            exchange[0].toObject().value("query").toString(),
            QString("seq=1&code=10158000000000001&img=%1&name=Demo%20Facebook&email=%2&type=9&token=%3&key=&value="
                    "&expires=5183999&scope=&reftoken=&dev_id=&dev_name=windows&dev_type=%4&dev_os_version=Windows")
                .arg(Encoded(QString::fromStdWString(profile.picture)), Encoded("fb.demo@facebook.test"),
                     Encoded(kFacebookToken), Encoded(globalGetOSVersion())));
        CheckFormPosted("/facebook/www/login.php", "lumadesk-desktop-fb", "/oauth/facebook/redirect", kFacebookLogin,
                        kFacebookPassword);
    }

    // The provider's token has come, and the profile or the exchange is held by the server when the user
    // cancels: the late reply stores nothing, sends nothing further and signs nobody in.
    void cancelledSignInChangesNothing_data() {
        QTest::addColumn<int>("provider");
        QTest::addColumn<QString>("held");
        QTest::newRow("partner, profile held") << int(DEF_OAUTH_PROVIDER_WQ) << "/partner/user/profile";
        QTest::newRow("partner, exchange held") << int(DEF_OAUTH_PROVIDER_WQ) << "/us/v2/auth/login";
        QTest::newRow("Facebook, profile held") << int(DEF_OAUTH_PROVIDER_FACEBOOK) << "/facebook/me";
        QTest::newRow("Facebook, exchange held") << int(DEF_OAUTH_PROVIDER_FACEBOOK) << "/us/v2/auth/login";
    }
    void cancelledSignInChangesNothing() {
        QFETCH(int, provider);
        QFETCH(QString, held);
        const int iHoldMs = 3000;
        CQZUserInfoMgr* pSession = CQZUserInfoMgr::GetInstance();
        pSession->SetUserInfo(STRU_USER_INFO());
        QVERIFY(m_sim.Inject(QJsonObject{{"path", held}, {"delay_ms", iHoldMs}, {"count", 1}}));
        QVERIFY(RunFromLoginPage(provider, [this, provider](CQZLoginOAuth* pDialog) {
            return provider == DEF_OAUTH_PROVIDER_WQ
                       ? SignInOnProviderPage(pDialog, kPartnerLogin, kPartnerPassword)
                       : SignInOnProviderPage(pDialog, kFacebookLogin, kFacebookPassword);
        }));
        QCOMPARE(LoginPage()->GetPage(), DEF_LOGIN_PAGE_LOGGING_IN);
        QTRY_COMPARE_WITH_TIMEOUT(m_sim.Requests(held).size(), 1, kPageTimeoutMs);
        QTest::mouseClick(globalRequireLoginChild<QPushButton>(m_pClient, "pushButton_login_cancel"), Qt::LeftButton);
        QCOMPARE(LoginPage()->GetPage(), DEF_LOGIN_PAGE_ACCOUNT);
        // The held reply has come (if the client still waited for it), and whatever it led to has run.
        QVERIFY(globalWaitHttpIdle(iHoldMs + 10000));
        QCOMPARE(m_pClient->IsMainPage(), 0);
        QCOMPARE(LoginPage()->GetPage(), DEF_LOGIN_PAGE_ACCOUNT);
        QCOMPARE(pSession->GetAccountType(), int(enum_account_type_none));
        QCOMPARE(pSession->GetUserInfo().userid, qint64(0));
        QVERIFY(pSession->GetUserInfo().token.empty());
        if (!held.endsWith("/v2/auth/login")) {
            QCOMPARE(m_sim.Requests("/us/v2/auth/login").size(), 0);
        }
        QCOMPARE(m_sim.Requests("/us/v4/devices/list").size(), 0);
    }

    // A redirect that reaches the service's redirect path elsewhere, or without this dialog's state, is
    // refused: the failure state shows and no token is stored.
    void foreignRedirectRefused_data() {
        QTest::addColumn<QString>("location");  // "%1" stands for the dialog's state
        const QString port = QString::number(m_sim.Port());
        QTest::newRow("state") << m_sim.Origin() + "/oauth/authLogin/redirect#access_token=stolen&state=forged";
        QTest::newRow("no state") << m_sim.Origin() + "/oauth/authLogin/redirect#access_token=stolen";
        QTest::newRow("scheme") << "http://127.0.0.1:" + port +
                                       "/oauth/authLogin/redirect#access_token=stolen&state=%1";
        QTest::newRow("host") << "https://localhost:" + port + "/oauth/authLogin/redirect#access_token=stolen&state=%1";
    }
    void foreignRedirectRefused() {
        QFETCH(QString, location);
        CQZLoginOAuth dialog(DEF_OAUTH_PROVIDER_WQ, m_pClient);
        dialog.show();
        QVERIFY(SignInOnProviderPage(&dialog, kPartnerLogin, kPartnerPassword, [&]() {
            QVERIFY(RedirectLoginTo("/partner/pass/serviceLogin",
                                    location.contains("%1") ? location.arg(dialog.GetState()) : location));
        }));
        QTRY_COMPARE_WITH_TIMEOUT(StatusText(&dialog), QString("Unable to load, please try again"), kPageTimeoutMs);
        QCOMPARE(Pages(&dialog)->currentIndex(), 0);
        QVERIFY(dialog.findChild<QPushButton*>("pushButton_retry")->isVisible());
        QVERIFY(CQZUserInfoMgr::GetInstance()->GetMWOAuthToken().access_token.empty());
        QCOMPARE(LoginPage()->GetPage(), DEF_LOGIN_PAGE_ACCOUNT);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.GetResult(), DEF_OAUTH_RESULT_CLOSED);
        QVERIFY(m_sim.Requests("/partner/user/profile").isEmpty());

        // "Try again" asks again with a new state.
        const QString state = dialog.GetState();
        QTest::mouseClick(dialog.findChild<QPushButton*>("pushButton_retry"), Qt::LeftButton);
        QVERIFY(dialog.GetState() != state);
        QCOMPARE(StatusText(&dialog), QString("Loading..."));
        QTRY_COMPARE_WITH_TIMEOUT(Pages(&dialog)->currentIndex(), 1, kPageTimeoutMs);
    }

    // Until the provider's login page has loaded, the status page stays in front of other pages.
    void statusPageStaysUntilLoginPage() {
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/partner/oauth2/authorize"},
                                         {"body", "<html><body>consent</body></html>"},
                                         {"content_type", "text/html"}}));
        CQZLoginOAuth dialog(DEF_OAUTH_PROVIDER_WQ, m_pClient);
        QSignalSpy loads(dialog.GetWebView(), &CCefWebViewBase::signal_OnLoadFinished);
        dialog.show();
        QTRY_VERIFY_WITH_TIMEOUT(!loads.isEmpty(), kPageTimeoutMs);
        QCOMPARE(loads[0][1].toInt(), 200);
        QVERIFY(loads[0][0].toString().contains("/partner/oauth2/authorize"));
        QCOMPARE(Pages(&dialog)->currentIndex(), 0);
        QCOMPARE(StatusText(&dialog), QString("Loading..."));
        QVERIFY(!dialog.findChild<QPushButton*>("pushButton_retry")->isVisible());
    }

    // A page whose certificate does not verify fails to load; nothing overrides it.
    void certificateErrorShowsFailure() {
        CSimService untrusted;
        QVERIFY(untrusted.Start(CSimService::DefaultFixture(), true));
        QVERIFY(m_sim.Inject(
            QJsonObject{{"path", "/partner/oauth2/authorize"},
                        {"status", 302},
                        {"headers", QJsonObject{{"Location", untrusted.Origin() + "/partner/pass/serviceLogin"}}}}));
        CQZLoginOAuth dialog(DEF_OAUTH_PROVIDER_WQ, m_pClient);
        QSignalSpy loads(dialog.GetWebView(), &CCefWebViewBase::signal_OnLoadFinished);
        dialog.show();
        QTRY_COMPARE_WITH_TIMEOUT(StatusText(&dialog), QString("Unable to load, please try again"), kPageTimeoutMs);
        QCOMPARE(Pages(&dialog)->currentIndex(), 0);
        QVERIFY(!loads.isEmpty());
        QCOMPARE(loads.last()[1].toInt(), 0);
        QVERIFY(untrusted.Requests("/partner/pass/serviceLogin").isEmpty());
    }

    // Closed while the provider's page shows: result 2, the sign-in window unchanged, the browser and its
    // renderer gone.
    void closeMidwayLeavesNothing() {
        auto pDialog = std::make_unique<CQZLoginOAuth>(DEF_OAUTH_PROVIDER_FACEBOOK, m_pClient);
        pDialog->show();
        QTRY_COMPARE_WITH_TIMEOUT(Pages(pDialog.get())->currentIndex(), 1, kPageTimeoutMs);
        QVERIFY(EngineView(pDialog.get()));
        QTRY_VERIFY_WITH_TIMEOUT(RendererCount() > 0, kPageTimeoutMs);
        QTest::mouseClick(pDialog->findChild<QPushButton*>("pushButton_close"), Qt::LeftButton);
        QVERIFY(!pDialog->isVisible());
        QCOMPARE(pDialog->GetResult(), DEF_OAUTH_RESULT_CLOSED);
        pDialog.reset();
        QCOMPARE(LoginPage()->GetPage(), DEF_LOGIN_PAGE_ACCOUNT);
        QVERIFY(CQZUserInfoMgr::GetInstance()->GetFacebookToken().access_token.empty());
        QTRY_COMPARE_WITH_TIMEOUT(RendererCount(), 0, 20000);
        QVERIFY(m_sim.Requests("/facebook/me").isEmpty());
    }
};

QTEST_MAIN(TestE2EOAuth)
#include "tst_e2e_oauth.moc"
