// The OAuth dialog over a recording browser engine: the provider records and authorize addresses with a
// fresh state, the sizes, the fragment reading (first "=", decoded once), which redirect addresses are
// taken and which refused, the status page against the loads, the completion that hands over once, and
// closing before it.

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStackedWidget>
#include <QTest>

#include "CefApp.h"
#include "ClientConfig.h"
#include "FakeBrowserEngine.h"
#include "FakeInterfaceMgr.h"
#include "QZLoginOAuth.h"
#include "QZRecordingDoubles.h"
#include "RecordingLogicLogin.h"
#include "session/QZUserInfoMgr.h"

namespace {

// Reads one value of the client configuration, so the expected addresses below follow the
// configured hosts and client ids instead of repeating them as literals.
QString Config(const char* szKey) {
    return CClientConfig::GetInstance().GetValue(QLatin1String(szKey));
}

// The partner's redirect address is the configured host plus a fixed path. It serves both as part
// of the expected authorize address and as the base of the addresses reported to the dialog, so
// the two sides cannot drift apart.
QString RedirectAddress() {
    return Config("Hosts/PartnerRedirect") + "/authLogin/redirect";
}

}  // namespace

// Each test builds its own dialog on the stack and plays the browser's part by calling the
// dialog's slots with addresses and load results. What the dialog does is then read from the
// recorders: the engine for browsers, loads and cookie deletions, the logic object for profile
// requests, the sign-in page for SetPage. Received tokens land in the CQZUserInfoMgr singleton,
// which the tests share, so init() has to empty it.
class TestQZLoginOAuth : public QObject {
    Q_OBJECT

    CFakeBrowserEngine* m_pEngine = nullptr;
    // Made anew for each test. It holds plain addresses of the two recorders below, which are
    // members and so outlive it.
    CFakeInterfaceMgr* m_pRegistry = nullptr;
    // Lives as long as the test object, so its call list would run on from test to test if init()
    // did not clear it.
    CRecordingLogicLogin m_logic;
    CRecordingUILogin m_uiLogin;

    // Page 0 of the stack is the status page and page 1 the browser. The helpers find widgets by
    // object name, so a rename in the dialog's form must be repeated here.
    static QStackedWidget* Pages(CQZLoginOAuth& dialog) { return dialog.findChild<QStackedWidget*>("stackedWidget"); }
    static QString StatusText(CQZLoginOAuth& dialog) { return dialog.findChild<QLabel*>("label_2")->text(); }
    // Asks isHidden() and not isVisible(): the latter is false whenever a parent is not shown, and
    // several tests never show the dialog or look at the button while the browser page is in
    // front.
    static bool RetryShown(CQZLoginOAuth& dialog) {
        return !dialog.findChild<QPushButton*>("pushButton_retry")->isHidden();
    }

private slots:
    // The engine and both interfaces must be in place before a test constructs its dialog, because
    // the dialog's browser is created through the engine.
    void init() {
        m_pEngine = new CFakeBrowserEngine;
        globalCefSetEngine(m_pEngine);
        m_pRegistry = new CFakeInterfaceMgr;
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_LOGICLOGIN, &m_logic);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UILOGIN, &m_uiLogin);
        m_logic.m_listCalls.clear();
        m_uiLogin.ClearCalls();
        m_uiLogin.m_iPage = 0;
        // Empty records replace what an earlier test stored. Without this the check in
        // redirectRefused() that no token was stored could fail on a leftover one.
        CQZUserInfoMgr::GetInstance()->SetMWOAuthToken(STRU_WQ_OAUTH_TOKEN());
        CQZUserInfoMgr::GetInstance()->SetFacebookToken(STRU_FACEBOOK_TOKEN());
    }
    // The dialogs are locals of the tests and are gone by now. The engine is taken out of the
    // global before it is deleted, so the global never points at freed memory.
    void cleanup() {
        delete m_pRegistry;
        globalCefSetEngine(nullptr);
        delete m_pEngine;
    }

    // Each expected item joins key and value with "|", which keeps an empty key or an empty value
    // visible in the comparison.
    void splitFragment_data() {
        QTest::addColumn<QString>("fragment");
        QTest::addColumn<QStringList>("items");  // "key|value"
        QTest::newRow("plain") << "a=1&b=2" << QStringList{"a|1", "b|2"};
        // Only the first "=" separates. The two at the end belong to the value, as base64 padding
        // does, so "access_token=YWJj==" gives "YWJj==".
        QTest::newRow("value ends in =") << "access_token=YWJj==&x=1" << QStringList{"access_token|YWJj==", "x|1"};
        // An item without "=" is dropped and not kept as a key with an empty value.
        QTest::newRow("no =") << "flag&k=v" << QStringList{"k|v"};
        // Splitting has to come before decoding. Decoded first, "k=a%3Db%26c" would become
        // "k=a=b&c" and fall apart into "k=a=b" and a "c" that is then dropped.
        QTest::newRow("encoded & and =") << "k=a%3Db%26c&n=%2B%2F" << QStringList{"k|a=b&c", "n|+/"};
        // Nothing between two "&" gives no item, but an item that has its "=" stays even when the
        // key or the value is empty.
        QTest::newRow("empty items") << "&&k=&=v" << QStringList{"k|", "|v"};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void splitFragment() {
        QFETCH(QString, fragment);
        QFETCH(QStringList, items);
        QStringList actual;
        for (const auto& item : CQZLoginOAuth::SplitFragment(fragment)) {
            actual << item.first + "|" + item.second;
        }
        // The lists are compared with their order, so the items must come out as they stand in the
        // fragment. ParseMorrowToken() can rely on that when a key occurs twice.
        QCOMPARE(actual, items);
    }

    // The fragment gives the known keys out of order, access_token twice, one key in another
    // letter case and one unknown key. The last access_token wins over "first", and "Access_token"
    // and "unknown" change nothing.
    void parseMorrowToken() {
        CQZLoginOAuth::ParseMorrowToken(
            "scope=user%20devices&access_token=first&token_type=mac&mac_key=mk%2Fa%2B1%3D"
            "&mac_algorithm=hmac-sha-1&expires_in=60&Access_token=x&unknown=1"
            "&access_token=rw%2BDemo%2F7c%3D%3D");
        const STRU_WQ_OAUTH_TOKEN token = CQZUserInfoMgr::GetInstance()->GetMWOAuthToken();
        // Decoded exactly once: "%2B" becomes "+", "%2F" becomes "/" and "%3D" becomes "=". A
        // further pass that reads "+" as a space would spoil the token.
        QCOMPARE(QString::fromStdWString(token.access_token), QString("rw+Demo/7c=="));
        QCOMPARE(QString::fromStdWString(token.token_type), QString("mac"));
        QCOMPARE(QString::fromStdWString(token.mac_key), QString("mk/a+1="));
        QCOMPARE(QString::fromStdWString(token.mac_algorithm), QString("hmac-sha-1"));
        QCOMPARE(QString::fromStdWString(token.expires_in), QString("60"));
        QCOMPARE(QString::fromStdWString(token.scope), QString("user devices"));
        // A fragment without the keys stores an empty record.
        CQZLoginOAuth::ParseMorrowToken("error=access_denied");
        // The record is replaced as a whole, so the token stored a few lines above does not
        // survive a later answer that carries none.
        QVERIFY(CQZUserInfoMgr::GetInstance()->GetMWOAuthToken().access_token.empty());
    }

    // Here expires_in comes before access_token, so the result may not depend on the order of the
    // keys. The extra mac_key must not disturb the two fields that are compared.
    void parseFacebookToken() {
        CQZLoginOAuth::ParseFacebookToken("expires_in=5183999&access_token=EAAB%2Bfb%3D&mac_key=ignored");
        const STRU_FACEBOOK_TOKEN token = CQZUserInfoMgr::GetInstance()->GetFacebookToken();
        QCOMPARE(QString::fromStdWString(token.access_token), QString("EAAB+fb="));
        QCOMPARE(QString::fromStdWString(token.expires_in), QString("5183999"));
    }

    // QTest calls a data function before init(), so the rows may use the configuration but not the
    // fake engine or a dialog. Each expected address stops after "state=", since the state is
    // known only once a dialog exists.
    void authorizeAddress_data() {
        QTest::addColumn<int>("provider");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("title");
        QTest::newRow("partner") << DEF_OAUTH_PROVIDER_WQ
                                 << Config("Hosts/PartnerAccount") +
                                        "/oauth2/authorize?client_id=" + Config("Hosts/PartnerClientId") +
                                        "&redirect_uri=" + RedirectAddress() + "&response_type=token&state="
                                 << "Login with RW account";
        // For this provider the configured redirect value is followed by "/facebook/redirect",
        // where the partner uses "/authLogin/redirect".
        QTest::newRow("facebook") << DEF_OAUTH_PROVIDER_FACEBOOK
                                  << Config("Hosts/FacebookOAuth") +
                                         "/oauth/authorize?client_id=" + Config("Hosts/FacebookClientId") +
                                         "&redirect_uri=" + Config("Hosts/FacebookRedirect") +
                                         "/facebook/redirect&response_type=token&state="
                                  << "Login with Facebook account";
    }
    void authorizeAddress() {
        QFETCH(int, provider);
        QFETCH(QString, expected);
        QFETCH(QString, title);
        CQZLoginOAuth dialog(provider, nullptr);
        QVERIFY(dialog.GetAuthorizeUrl().startsWith(expected));
        // The state is 32 lowercase hexadecimal digits, which is 128 bits. It needs no percent
        // encoding and can be appended to the address as it is.
        QVERIFY(QRegularExpression("^[0-9a-f]{32}$").match(dialog.GetState()).hasMatch());
        // The address must end right after the state, which the prefix check above would not show.
        QCOMPARE(dialog.GetAuthorizeUrl(), expected + dialog.GetState());
        QCOMPARE(dialog.findChild<QLabel*>("label")->text(), title);
        QCOMPARE(StatusText(dialog), QString("Loading..."));
        QCOMPARE(Pages(dialog)->currentIndex(), 0);
        QVERIFY(!RetryShown(dialog));
        // The browser starts on the authorize address; "Try again" asks anew with another state.
        QTRY_COMPARE(m_pEngine->m_listCreations.size(), 1);
        // The browser may appear only after the constructor has returned, hence the waiting
        // comparison before this line. It starts directly on the authorize address, without a
        // separate load.
        QCOMPARE(m_pEngine->m_listCreations[0].strStart, dialog.GetAuthorizeUrl());
        const QString first = dialog.GetState();
        dialog.slot_btnClickRetry();
        QVERIFY(dialog.GetState() != first);
        // The retry loads the new address in the browser that already exists. The list holds this
        // one entry because the start address counts as a creation and not as a load.
        QCOMPARE(m_pEngine->m_pLast->m_listLoads, QStringList{dialog.GetAuthorizeUrl()});
    }

    void sizes() {
        CQZLoginOAuth partner(DEF_OAUTH_PROVIDER_WQ, nullptr);
        QCOMPARE(partner.size(), QSize(700, 700));
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        CQZLoginOAuth facebook(DEF_OAUTH_PROVIDER_FACEBOOK, nullptr);
        // The wanted size is 1000 by 800, cut to the free area of the screen in each direction by
        // itself. An area of 1366 by 728 gives 1000 by 728.
        QCOMPARE(facebook.size(), QSize(qMin(1000, available.width()), qMin(800, available.height())));
    }

    // The status page stays until the provider's login page has loaded; failed loads show the retry.
    void loadsAndStatusPage() {
        CQZLoginOAuth dialog(DEF_OAUTH_PROVIDER_WQ, nullptr);
        const QString login = Config("Hosts/PartnerAccount") + "/pass/serviceLogin";
        // A good load of the authorize address is not enough to bring the browser forward. Only
        // the provider's login page does that, so page 0 stays.
        dialog.slot_cefLoadFinished(dialog.GetAuthorizeUrl(), 200);
        QCOMPARE(Pages(dialog)->currentIndex(), 0);
        // A load can finish with an HTTP error, so the status code decides and not the mere fact
        // that the load has ended.
        dialog.slot_cefLoadFinished(dialog.GetAuthorizeUrl(), 404);
        QCOMPARE(StatusText(dialog), QString("Unable to load, please try again"));
        QVERIFY(RetryShown(dialog));
        QCOMPARE(Pages(dialog)->currentIndex(), 0);
        dialog.slot_btnClickRetry();
        QCOMPARE(StatusText(dialog), QString("Loading..."));
        QVERIFY(!RetryShown(dialog));
        // The login page is recognised even with a query behind its path.
        dialog.slot_cefLoadFinished(login + "?client_id=x&state=y", 200);
        QCOMPARE(Pages(dialog)->currentIndex(), 1);
        // A failed load later changes only the hidden status page.
        dialog.slot_cefLoadFinished(login, 0);
        QCOMPARE(Pages(dialog)->currentIndex(), 1);
        // The button is switched on although its page is behind the browser. It is there if the
        // status page comes forward again.
        QVERIFY(RetryShown(dialog));
    }

    // The configured redirect address with this dialog's state, in any form the browser reports it
    // (another query, twice), hands over once.
    void redirectTakenOnce() {
        CQZLoginOAuth dialog(DEF_OAUTH_PROVIDER_WQ, nullptr);
        dialog.show();
        // The query stands before the "#" and must not hinder recognition. The token and the state
        // are both read from the fragment behind it.
        const QString address =
            RedirectAddress() + "?from=provider#access_token=rw%2BDemo%3D&mac_key=k&state=" + dialog.GetState();
        dialog.slot_cefAddressChanged(address);
        // The same address reported again must change nothing; a second hand-over would add a
        // second SetPage(1) and a second profile request to the lists checked below.
        dialog.slot_cefAddressChanged(address);
        QCOMPARE(m_uiLogin.Calls(), QStringList{"IUILogin::SetPage(1)"});
        QCOMPARE(QString::fromStdWString(CQZUserInfoMgr::GetInstance()->GetMWOAuthToken().access_token),
                 QString("rw+Demo="));
        // The hand-over has two steps. The token is stored and the page switched inside the slot,
        // while the profile request waits for the event loop, which has not run yet.
        QVERIFY(m_logic.m_listCalls.isEmpty());
        QTRY_VERIFY(!dialog.isVisible());
        // The single entry shows that the second report queued no further request. It is already
        // there when the dialog is found hidden.
        QCOMPARE(m_logic.m_listCalls, QStringList{"MorrowUserProfile()"});
        QCOMPARE(dialog.GetResult(), DEF_OAUTH_RESULT_DONE);
        // The cookies are deleted while the dialog object still exists. The test asks for at least
        // one deletion and leaves the exact number to endDeletesBrowserAndCookies().
        QVERIFY(m_pEngine->m_iCookieDeletions >= 1);
    }

    void facebookHandsToItsProfile() {
        CQZLoginOAuth dialog(DEF_OAUTH_PROVIDER_FACEBOOK, nullptr);
        dialog.show();
        dialog.slot_cefAddressChanged(Config("Hosts/FacebookRedirect") +
                                      "/facebook/redirect#access_token=fb&state=" + dialog.GetState());
        // The steps are those of the partner dialog, but the provider decides which profile
        // request follows and which token record is filled.
        QTRY_COMPARE(m_logic.m_listCalls, QStringList{"FaceBookGetUserInfo()"});
        QCOMPARE(QString::fromStdWString(CQZUserInfoMgr::GetInstance()->GetFacebookToken().access_token),
                 QString("fb"));
    }

    // Each row spoils one thing in an otherwise acceptable address. The copy "other" is set back
    // to the configured address before each change, so that the changes do not add up.
    void redirectRefused_data() {
        QTest::addColumn<QString>("address");  // "%1" is the dialog's state
        const QUrl redirect(RedirectAddress());
        QUrl other = redirect;
        QTest::newRow("wrong state") << redirect.toString() + "#access_token=t&state=forged";
        QTest::newRow("no state") << redirect.toString() + "#access_token=t";
        // The right state in the wrong place: only the fragment counts, so a state in the query is
        // the same as none.
        QTest::newRow("state in the query") << redirect.toString() + "?state=%1#access_token=t";
        other.setScheme("http");
        QTest::newRow("http") << other.toString() + "#access_token=t&state=%1";
        other = redirect;
        other.setHost("evil.example");
        QTest::newRow("other host") << other.toString() + "#access_token=t&state=%1";
        other = redirect;
        // port(443) answers 443 when the address names no port, so the row uses 444 then. A
        // configured port 8443 would give 8444. Either way the port differs from the configured
        // one.
        other.setPort(redirect.port(443) + 1);
        QTest::newRow("other port") << other.toString() + "#access_token=t&state=%1";
    }
    void redirectRefused() {
        QFETCH(QString, address);
        CQZLoginOAuth dialog(DEF_OAUTH_PROVIDER_WQ, nullptr);
        dialog.show();
        // Brings the browser page forward first. Otherwise page 0 would be current from the start
        // and would not prove that a refusal returns to the status page.
        dialog.slot_cefLoadFinished(Config("Hosts/PartnerAccount") + "/pass/serviceLogin", 200);
        // arg() is called only where there is a "%1" to fill, because Qt prints a warning when the
        // marker is missing.
        dialog.slot_cefAddressChanged(address.contains("%1") ? address.arg(dialog.GetState()) : address);
        QCOMPARE(Pages(dialog)->currentIndex(), 0);
        QCOMPARE(StatusText(dialog), QString("Unable to load, please try again"));
        QVERIFY(RetryShown(dialog));
        QVERIFY(m_uiLogin.Calls().isEmpty());
        QVERIFY(CQZUserInfoMgr::GetInstance()->GetMWOAuthToken().access_token.empty());
        // Runs the event loop once. An accepted redirect sends its profile request only from
        // there, so without this wait the empty list would prove nothing.
        QTest::qWait(0);
        QVERIFY(m_logic.m_listCalls.isEmpty());
        // The result reads "closed" from the start and changes only on completion, so a refusal
        // leaves it alone and the dialog stays open for a retry.
        QCOMPARE(dialog.GetResult(), DEF_OAUTH_RESULT_CLOSED);
        QVERIFY(dialog.isVisible());
    }

    // Addresses elsewhere (another path, other letter case) are none of the dialog's business.
    void otherAddressesIgnored() {
        CQZLoginOAuth dialog(DEF_OAUTH_PROVIDER_WQ, nullptr);
        // The path decides between ignoring and refusing. In redirectRefused() the path is right
        // and a wrong host or port raises the error; here the capital "R" makes it another path,
        // so not even the missing state matters.
        dialog.slot_cefAddressChanged(Config("Hosts/PartnerRedirect") + "/authLogin/Redirect#access_token=t");
        dialog.slot_cefAddressChanged(Config("Hosts/PartnerAccount") + "/pass/serviceLogin#state=x");
        QCOMPARE(StatusText(dialog), QString("Loading..."));
        QVERIFY(!RetryShown(dialog));
        QVERIFY(m_uiLogin.Calls().isEmpty());
    }

    void closedBeforeCompletion() {
        CQZLoginOAuth dialog(DEF_OAUTH_PROVIDER_WQ, nullptr);
        dialog.show();
        QTest::mouseClick(dialog.findChild<QPushButton*>("pushButton_close"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.GetResult(), DEF_OAUTH_RESULT_CLOSED);
        // Gives a request queued by mistake the chance to go out before the list is checked.
        QTest::qWait(0);
        QVERIFY(m_logic.m_listCalls.isEmpty());
    }

    // However the dialog ends, its browser ends with it and the cookies of the profile are deleted.
    void endDeletesBrowserAndCookies() {
        {
            CQZLoginOAuth dialog(DEF_OAUTH_PROVIDER_FACEBOOK, nullptr);
            // The browser must exist before the dialog goes away, or the zero below would hold
            // without anything having been ended. The closing brace then destroys a dialog that
            // was neither shown nor closed.
            QTRY_COMPARE(m_pEngine->m_iAlive, 1);
        }
        QCOMPARE(m_pEngine->m_iAlive, 0);
        QCOMPARE(m_pEngine->m_iCookieDeletions, 1);
    }

    // The title bar drags the dialog, except on the close button.
    void hitTest() {
        CQZLoginOAuth dialog(DEF_OAUTH_PROVIDER_WQ, nullptr);
        dialog.show();
        // The test converts between dialog and screen coordinates, so the window has to have its
        // place on the screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* pClose = dialog.findChild<QPushButton*>("pushButton_close");
        QCOMPARE(dialog.NcHitTest(dialog.mapToGlobal(QPoint(10, 10))), int(enum_hit_test_caption));
        // The close button lies inside the title bar but must answer as client area. As caption it
        // would start a drag instead of receiving the click.
        QCOMPARE(dialog.NcHitTest(pClose->mapToGlobal(QPoint(5, 5))), int(enum_hit_test_client));
        QCOMPARE(dialog.NcHitTest(dialog.mapToGlobal(QPoint(10, 100))), int(enum_hit_test_client));
        QList<QWidget*> controls;
        dialog.GetTitleControls(controls);
        QCOMPARE(controls, QList<QWidget*>{pClose});
    }
};

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestQZLoginOAuth)
#include "tst_qzloginoauth.moc"
