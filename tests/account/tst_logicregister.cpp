// The sign-up and password-reset logic against the simulated service: the exact PUT addresses (item
// order, empty items, percent-encoded digests), the captcha image and its routing by page, the result
// codes handed to the pages (string, number, missing, transport failure, body that is not JSON), the
// silent resend, and the error-text table.

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "FakeInterfaceMgr.h"
#include "GlobalCrypto.h"
#include "HttpIdle.h"
#include "LogLines.h"
#include "LogicRegister.h"
#include "RegionLanguageMgr.h"
#include "SimService.h"
#include "interface/ILogicRegister.h"
#include "log/QZLog.h"

namespace {

QString Encoded(const QString& strText) {
    return QString::fromLatin1(QUrl::toPercentEncoding(strText));
}

// One call of a page's result method. The default code -1 differs from the 0 that the tests expect
// when no usable code came, so an entry never filled in cannot pass for a recorded one.
struct STRU_RESULT {
    bool bGotCode = false;
    int iCode = -1;
};

// Stands in for the sign-up page. Calls are appended rather than overwritten, so a test can check
// how often the page was told something as well as what it was told.
class CRecordingRegisterPage : public IUIRegister {
public:
    QList<QImage> m_listCaptchas;
    QList<STRU_RESULT> m_listResults;
    void OnCaptchaResult(QImage image) override { m_listCaptchas.append(image); }
    void OnRegisterResult(bool bGotCode, int iCode) override { m_listResults.append({bGotCode, iCode}); }
};

// The two steps of a password reset are kept in separate lists, so an answer delivered to the
// wrong method shows up as a missing entry in one list and an extra one in the other.
class CRecordingForgotPage : public IUIForgotPassword {
public:
    QList<QImage> m_listCaptchas;
    QList<STRU_RESULT> m_listSendCode;
    QList<STRU_RESULT> m_listReset;
    void OnCaptchaResult(QImage image) override { m_listCaptchas.append(image); }
    void OnSendCodeResult(bool bGotCode, int iCode) override { m_listSendCode.append({bGotCode, iCode}); }
    void OnResetPasswordResult(bool bGotCode, int iCode) override { m_listReset.append({bGotCode, iCode}); }
};

}  // namespace

// Runs a real CLogicRegister over HTTP against m_sim and reads the outcome from two sides: the
// requests the service recorded and the calls the recording pages received. QtTest runs
// initTestCase() once, then init() before each test and each data row. The log files in m_logDir
// are shared by the whole run, so tests compare line counts before and after instead of absolute
// counts.
class TestLogicRegister : public QObject {
    Q_OBJECT

    CSimService m_sim;
    CFakeInterfaceMgr* m_pRegistry = nullptr;
    CRecordingRegisterPage m_register;
    CRecordingForgotPage m_forgot;
    CLogicRegister* m_pLogic = nullptr;
    QTemporaryDir m_logDir;

    // Asks the service itself for the text of its latest captcha, since the client only gets a
    // picture. A reply that does not parse gives an empty string.
    QString NewestCaptcha() {
        return QJsonDocument::fromJson(m_sim.Call("GET", "/_control/captcha")).object().value("text").toString();
    }

private slots:
    void initTestCase() {
        // Logging starts first, so that what follows is written into the temporary directory,
        // where the tests later look for logicregister.log and Network.log.
        LogInit(QDir::toNativeSeparators(m_logDir.path()).toStdWString());
        QVERIFY(m_sim.Start());
        // The 2000 ms timeout set here bounds the delays used below: a reply held for 500 ms still
        // arrives, one held for 4000 ms does not.
        QVERIFY(!m_sim.WriteClientConfig(2000).isEmpty());
        // The address is taken after Start() and set before the logic object exists, so no request
        // can go out to another base address.
        g_strApiBaseUrl = m_sim.ApiBase();
        m_pRegistry = new CFakeInterfaceMgr;
        // The registry is given the addresses of the two page members, so these objects must stay
        // in place for the whole run; init() empties them without replacing them.
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIREGISTER, &m_register);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIFORGOTPASSWORD, &m_forgot);
        m_pLogic = new CLogicRegister;
        // A pointer to a base class can differ in address from the pointer to the whole object, so
        // the cast settles that the ILogicRegister part is registered.
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_LOGICREGISTER, static_cast<ILogicRegister*>(m_pLogic));
    }

    // Tears down in the reverse order of creation, the logic object before the registry. Both
    // pointers start as nullptr and deleting that does nothing, so this also holds when
    // initTestCase() stopped early.
    void cleanupTestCase() {
        delete m_pLogic;
        delete m_pRegistry;
    }

    // Without this reset, a reply injected for one row would answer the next, and checks such as
    // "exactly one request for this path" would count earlier rows too.
    void init() {
        QVERIFY(m_sim.ClearInjections());
        QVERIFY(m_sim.ClearRequests());
        // Assigning a fresh object clears the lists but keeps the address that was registered.
        m_register = CRecordingRegisterPage();
        m_forgot = CRecordingForgotPage();
    }

    void errorText_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("defaultText");
        QTest::addColumn<QString>("text");
        // Success has no text of its own: 20000 returns the default unchanged, even an empty one,
        // just as an unknown code does.
        QTest::newRow("success keeps the default") << 20000 << "Sign up Fail"
                                                   << "Sign up Fail";
        QTest::newRow("success with an empty default") << 20000 << ""
                                                       << "";
        QTest::newRow("unknown code") << 12345 << "Sign up Fail"
                                      << "Sign up Fail";
        // The default "x" matches none of the expected texts, so a code missing from the table
        // fails its row instead of passing through the fallback.
        QTest::newRow("20251") << 20251 << "x"
                               << "account format incorrect";
        QTest::newRow("20252") << 20252 << "x"
                               << "account invalid";
        QTest::newRow("20253") << 20253 << "x"
                               << "Account not exist";
        QTest::newRow("20254") << 20254 << "x"
                               << "The email has been registered";
        QTest::newRow("20260") << 20260 << "x"
                               << "Incorrect password";
        QTest::newRow("20261") << 20261 << "x"
                               << "Incorrect password";
        QTest::newRow("20262") << 20262 << "x"
                               << "Incorrect password";
        QTest::newRow("40110") << 40110 << "x"
                               << "Account not activated";
        QTest::newRow("40111") << 40111 << "x"
                               << "Invalid validation code";
        QTest::newRow("40112") << 40112 << "x"
                               << "Invalid validation code";
        QTest::newRow("40120 whatever the default") << 40120 << "Reset Password Fail"
                                                    << "Invalid validation code";
        QTest::newRow("40113") << 40113 << "x"
                               << "Verification code send fail";
        QTest::newRow("41501") << 41501 << "x"
                               << "SMS Send too frequently";
        QTest::newRow("41502") << 41502 << "x"
                               << "SMS Send Fail";
        QTest::newRow("50107") << 50107 << "x"
                               << "Email already binded";
        // 20255 follows directly on the known 20254, so a lookup by range instead of by exact code
        // would fail here.
        QTest::newRow("a neighbour of a known code") << 20255 << "Reset Password Fail"
                                                     << "Reset Password Fail";
    }
    void errorText() {
        QFETCH(int, code);
        QFETCH(QString, defaultText);
        QFETCH(QString, text);
        QCOMPARE(m_pLogic->GetErrorText(code, defaultText), text);
    }

    // The exact address of each PUT: items in their order, empty values kept, every value percent-encoded.
    void putAddresses_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        // "+", "/", "=" and the space all change meaning or form inside a query, so a value sent
        // raw would be noticed.
        const QString password = "a+B/c=1 d";
        // The expected digest comes from globalHashPassword itself. The rows therefore check that
        // the digest is sent, in its place and encoded, not how it is computed.
        const QString digest = globalHashPassword(password);
        // All three values go in with one arg() call. Encoded text contains sequences such as
        // "%2B", and chained calls would take its "%2" for a place marker. The literal "%20" in
        // client_code counts as marker 20; with only three values for markers 1, 2, 3 and 20, it
        // is left as it stands.
        QTest::newRow("register") << "/us/v4/users/register"
                                  << QString(
                                         "seq=1&name=%1&account=%2&password=%3&mobile=&img=&language=en-US"
                                         "&client_code=12%2034")
                                         .arg(Encoded("Jo Ann+"), Encoded("jo+ann@x.test"), Encoded(digest));
        QTest::newRow("resend") << "/us/v4/users/resend_activation_code"
                                << QString("seq=1&email=%1&password=%2").arg(Encoded("jo+ann@x.test"), Encoded(digest));
        QTest::newRow("request reset") << "/us/v4/users/request_reset_pwd"
                                       << QString("seq=1&account=%1&client_code=12%2034").arg(Encoded("jo+ann@x.test"));
        // The code "007" must keep its leading zeros, so it has to travel as text and not as a
        // number.
        QTest::newRow("reset")
            << "/us/v4/users/reset_pwd"
            << QString("seq=1&account=%1&password=%2&email_code=007").arg(Encoded("jo+ann@x.test"), Encoded(digest));
    }
    void putAddresses() {
        QFETCH(QString, path);
        QFETCH(QString, query);
        // Password and account repeat the literals of putAddresses_data(); change them in both
        // places, or the expected query no longer fits the request.
        const QString password = "a+B/c=1 d";
        const QString account = "jo+ann@x.test";
        if (path.endsWith("register")) {
            m_pLogic->SendHttpRegister("Jo Ann+", account, password, QString(), QString(), "en-US", "12 34");
        } else if (path.endsWith("resend_activation_code")) {
            m_pLogic->SendHttpResendActivationCode(account, password);
        } else if (path.endsWith("request_reset_pwd")) {
            // "request_reset_pwd" also ends with "reset_pwd", so it is tested by its longer name
            // first and the plain reset is left to the final branch.
            m_pLogic->SendHttpRequestResetPwd(account, "12 34");
        } else {
            m_pLogic->SendHttpResetPwd(account, password, "007");
        }
        // Sending is asynchronous, so the check is repeated while the event loop runs. If it never
        // holds, the test function ends here, which keeps the index 0 below valid.
        QTRY_COMPARE(m_sim.Requests(path).size(), 1);
        const QJsonObject request = m_sim.Requests(path)[0].toObject();
        QCOMPARE(request.value("method").toString(), QString("PUT"));
        QCOMPARE(request.value("query").toString(), query);
        QCOMPARE(request.value("body").toString(), QString());
        QCOMPARE(request.value("signature").toString(), QString("none"));
        // The digest reaches the service with "+", "/" and "=" encoded, never the password itself.
        QVERIFY(!query.contains("a+B"));
    }

    // The captcha goes to the page that asked for it; a failed or unreadable one arrives as a null image.
    void captchaRouting_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QJsonObject>("injection");
        QTest::addColumn<bool>("image");
        // An empty injection means the service answers normally.
        QTest::newRow("sign-up page") << 0 << QJsonObject() << true;
        QTest::newRow("reset page") << 1 << QJsonObject() << true;
        QTest::newRow("server error") << 0 << QJsonObject{{"status", 500}, {"body", "oops"}} << false;
        QTest::newRow("html body") << 1 << QJsonObject{{"body", "<html>busy</html>"}, {"content_type", "text/html"}}
                                   << false;
        QTest::newRow("dropped") << 0 << QJsonObject{{"drop", true}} << false;
    }
    void captchaRouting() {
        QFETCH(int, page);
        QFETCH(QJsonObject, injection);
        QFETCH(bool, image);
        if (!injection.isEmpty()) {
            // The rows hold only what goes wrong; the path is the same for them all and is added
            // here.
            injection.insert("path", "/us/v4/users/validation_code");
            QVERIFY(m_sim.Inject(injection));
        }
        m_pLogic->SendHttpGetValidationCode(page);
        // Page 0 is the sign-up page and page 1 the reset page. Both lists are bound, so that the
        // test also sees an image delivered to the wrong one.
        QList<QImage>& asked = page == 0 ? m_register.m_listCaptchas : m_forgot.m_listCaptchas;
        QList<QImage>& other = page == 0 ? m_forgot.m_listCaptchas : m_register.m_listCaptchas;
        QTRY_COMPARE(asked.size(), 1);
        QCOMPARE(other.size(), 0);
        QCOMPARE(!asked[0].isNull(), image);
        if (image) {
            QCOMPARE(asked[0].size(), QSize(96, 36));
        }
        // The query is empty for either page, so the page number is not sent to the service and
        // the client alone must remember who asked.
        QCOMPARE(m_sim.Requests("/us/v4/users/validation_code")[0].toObject().value("query").toString(), QString());
    }

    // Page 2 belongs to neither recording page. That nothing arrives can only be judged once the
    // exchange is over, hence the wait for idle before counting.
    void captchaForNobody() {
        m_pLogic->SendHttpGetValidationCode(2);
        QTRY_COMPARE(m_sim.Requests("/us/v4/users/validation_code").size(), 1);
        QVERIFY(globalWaitHttpIdle());
        QCOMPARE(m_register.m_listCaptchas.size() + m_forgot.m_listCaptchas.size(), 0);
    }

    // A new captcha withdraws one still on its way, whose reply would replace the new one's session: the page
    // that asked for the older hears at once that none came, and only the newer arrives; a request of another
    // kind stays out meanwhile.
    void newCaptchaWithdrawsTheOlder() {
        // With a count of 1 the delay is spent on the older request, and the newer one is answered
        // at once.
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/us/v4/users/validation_code"}, {"delay_ms", 2000}, {"count", 1}}));
        m_pLogic->SendHttpGetValidationCode(1);
        // The older request must have reached the service before the newer is sent, or the newer
        // might use up the delay.
        QTRY_COMPARE(m_sim.Requests("/us/v4/users/validation_code").size(), 1);
        m_pLogic->SendHttpRequestResetPwd("a@lumadesk.test", "0000");
        m_pLogic->SendHttpGetValidationCode(0);
        // A plain QCOMPARE without waiting: no event loop has run since the call above, so the
        // null image must have been delivered inside it.
        QCOMPARE(m_forgot.m_listCaptchas.size(), 1);
        QVERIFY(m_forgot.m_listCaptchas[0].isNull());
        QTRY_COMPARE(m_register.m_listCaptchas.size(), 1);
        QVERIFY(!m_register.m_listCaptchas[0].isNull());
        // The reset request was sent between the two captchas, and its result shows that only the
        // captcha request was withdrawn.
        QTRY_COMPARE(m_forgot.m_listSendCode.size(), 1);
        QVERIFY(globalWaitHttpIdle(10000));
        // Still one entry after everything has finished, so the older request was reported once
        // and not again later.
        QCOMPARE(m_forgot.m_listCaptchas.size(), 1);
    }

    // The result codes as the pages receive them.
    void resultCodes_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("injection");
        QTest::addColumn<bool>("gotCode");
        QTest::addColumn<int>("code");
        // Three paths with seven cases each give 21 rows, named by the last part of the path, for
        // example "reset_pwd 40120".
        for (const char* path : {"/us/v4/users/register", "/us/v4/users/request_reset_pwd", "/us/v4/users/reset_pwd"}) {
            const QString name = QString(path).section('/', -1);
            QTest::newRow(qPrintable(name + " 20000"))
                << path << QJsonObject{{"json", QJsonObject{{"code", "20000"}}}} << true << 20000;
            QTest::newRow(qPrintable(name + " 40120"))
                << path << QJsonObject{{"json", QJsonObject{{"code", "40120"}}}} << true << 40120;
            // A code sent as a JSON number counts as no code, even when it is 20000; the page gets
            // false and 0.
            QTest::newRow(qPrintable(name + " numeric code"))
                << path << QJsonObject{{"json", QJsonObject{{"code", 20000}}}} << false << 0;
            // Text that is no number still counts as a received code, so the page gets true with
            // the value 0.
            QTest::newRow(qPrintable(name + " code not a number"))
                << path << QJsonObject{{"json", QJsonObject{{"code", "ok"}}}} << true << 0;
            QTest::newRow(qPrintable(name + " transport failure")) << path << QJsonObject{{"drop", true}} << false << 0;
            QTest::newRow(qPrintable(name + " not JSON")) << path << QJsonObject{{"body", "<html>"}} << false << 0;
            QTest::newRow(qPrintable(name + " stalled")) << path << QJsonObject{{"delay_ms", 4000}} << false << 0;
        }
    }
    void resultCodes() {
        QFETCH(QString, path);
        QFETCH(QJsonObject, injection);
        QFETCH(bool, gotCode);
        QFETCH(int, code);
        injection.insert("path", path);
        QVERIFY(m_sim.Inject(injection));
        const QString strLog = m_logDir.filePath("logicregister.log");
        // The log line names the method that handled the reply. The longer "request_reset_pwd" is
        // again tested before the plain reset.
        const QString strSource = path.endsWith("register")            ? "DealRegister"
                                  : path.endsWith("request_reset_pwd") ? "DealRequestResetPwd"
                                                                       : "DealResetPwd";
        const QString strNoCode = QString("[ERROR] logicregister.log CLogicRegister::%1: get code fail").arg(strSource);
        // Earlier rows may have logged the same line, so the count before sending is the base for
        // the comparison at the end.
        const int iNoCode = globalCountLoggedLines(strLog, strNoCode);
        QList<STRU_RESULT>* pResults = nullptr;
        if (path.endsWith("register")) {
            m_pLogic->SendHttpRegister("n", "a@b.test", "Abcdef12", QString(), QString(), "en-US", "1");
            pResults = &m_register.m_listResults;
        } else if (path.endsWith("request_reset_pwd")) {
            m_pLogic->SendHttpRequestResetPwd("a@b.test", "1");
            pResults = &m_forgot.m_listSendCode;
        } else {
            m_pLogic->SendHttpResetPwd("a@b.test", "Abcdef12", "1");
            pResults = &m_forgot.m_listReset;
        }
        // The stalled reply ends through the transfer timeout (2000 ms in this test's configuration).
        QTRY_COMPARE_WITH_TIMEOUT(pResults->size(), 1, 10000);
        QCOMPARE(pResults->at(0).bGotCode, gotCode);
        // True only for the "numeric code" rows, where one more line is expected. Dropped, stalled
        // and non-JSON replies have no "json" key in their injection and must add no such line.
        QCOMPARE(pResults->at(0).iCode, code);
        // A JSON reply without a code in text is logged, in English as the whole log is.
        const bool bJsonWithoutCode = injection.contains("json") && !gotCode;
        QCOMPARE(globalCountLoggedLines(strLog, strNoCode), iNoCode + int(bJsonWithoutCode));
    }

    // Nothing is reported for the resend, whatever its answer.
    void resendIsSilent_data() {
        QTest::addColumn<QJsonObject>("injection");
        QTest::newRow("success") << QJsonObject{{"json", QJsonObject{{"code", "20000"}}}};
        QTest::newRow("error code") << QJsonObject{{"json", QJsonObject{{"code", "20253"}}}};
        QTest::newRow("transport failure") << QJsonObject{{"drop", true}};
    }
    void resendIsSilent() {
        QFETCH(QJsonObject, injection);
        injection.insert("path", "/us/v4/users/resend_activation_code");
        QVERIFY(m_sim.Inject(injection));
        m_pLogic->SendHttpResendActivationCode("a@b.test", "Abcdef12");
        // The network layer may send a dropped request once more on a new connection.
        QTRY_VERIFY(!m_sim.Requests("/us/v4/users/resend_activation_code").isEmpty());
        // An unwanted report could come as late as the reply itself, so the lists are checked only
        // after the exchange has ended.
        QVERIFY(globalWaitHttpIdle());
        QCOMPARE(m_register.m_listResults.size(), 0);
        QCOMPARE(m_forgot.m_listSendCode.size() + m_forgot.m_listReset.size(), 0);
    }

    // The captcha's session cookie travels with the request that quotes its code.
    void captchaSessionReachesSignUp() {
        m_pLogic->SendHttpGetValidationCode(0);
        // The captcha must have arrived before its text is quoted; by then the reply that set the
        // session has been processed.
        QTRY_COMPARE(m_register.m_listCaptchas.size(), 1);
        m_pLogic->SendHttpRegister("New", "new.user@lumadesk.test", "Abcdef12", QString(), QString(), "en-US",
                                   NewestCaptcha());
        QTRY_COMPARE(m_register.m_listResults.size(), 1);
        QCOMPARE(m_register.m_listResults[0].iCode, 20000);
        // The same captcha answers only once.
        m_pLogic->SendHttpRegister("New", "other.user@lumadesk.test", "Abcdef12", QString(), QString(), "en-US",
                                   NewestCaptcha());
        // The list grows within one test, so the second answer is entry 1. The account differs
        // from the first, so the refusal with 40112 comes from the used captcha and not from a
        // repeated address.
        QTRY_COMPARE(m_register.m_listResults.size(), 2);
        QCOMPARE(m_register.m_listResults[1].iCode, 40112);
    }

    // The request of a destroyed logic object is withdrawn as it goes: its reply reaches nobody, and the
    // withdrawal, no error, is logged once as information.
    void lateReplyAfterDestruction() {
        // No count is given, and the later request relies on being delayed by 500 ms too.
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/us/v4/users/register"}, {"delay_ms", 500}}));
        // A second logic object, so that m_pLogic survives and can send the request that follows.
        auto* pLogic = new CLogicRegister;
        pLogic->SendHttpRegister("n", "a@b.test", "Abcdef12", QString(), QString(), "en-US", "1");
        // Waits until the request is at the service, so that a reply is really pending when the
        // object is destroyed.
        QTRY_COMPARE(m_sim.Requests("/us/v4/users/register").size(), 1);
        const QString strLog = m_logDir.filePath("Network.log");
        const QString strWithdrawn = "[INFO] Network.log CQZHttpManager: requests withdrawn by their handler: 1";
        const int iWithdrawn = globalCountLoggedLines(strLog, strWithdrawn);
        const int iNotFound = globalCountLoggedLines(strLog, "cannot find hander");
        delete pLogic;
        // Checked straight after the delete, with no event loop in between, so the withdrawal must
        // be logged during destruction itself.
        QCOMPARE(globalCountLoggedLines(strLog, strWithdrawn) - iWithdrawn, 1);
        // A request as slow, sent after it, is answered after its reply would have come.
        m_pLogic->SendHttpRegister("w", "w@b.test", "Abcdef12", QString(), QString(), "en-US", "2");
        QTRY_COMPARE_WITH_TIMEOUT(m_register.m_listResults.size(), 1, 10000);
        QVERIFY(globalWaitHttpIdle());
        // Had the withdrawn request's reply still been delivered, the sign-up page would hold two
        // results here.
        QCOMPARE(m_register.m_listResults.size(), 1);
        QCOMPARE(globalCountLoggedLines(strLog, "cannot find hander"), iNotFound);
    }
};

// Generates main(), which runs the test object. The class with Q_OBJECT is defined in a source
// file, so its moc output has to be included after it.
QTEST_MAIN(TestLogicRegister)
#include "tst_logicregister.moc"
