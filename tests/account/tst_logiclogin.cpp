// The sign-in logic without a network: the reply parsers, the user record, the error texts, the end of an
// attempt with what it calls in which order, cancelling, the QR-code check with its retries, and the levels
// of its log lines.

#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cJSON.h>

#include "ClientConfig.h"
#include "FakeInterfaceMgr.h"
#include "GlobalClock.h"
#include "GlobalHelper.h"
#include "HttpIdle.h"
#include "LogLines.h"
#include "LogicLogin.h"
#include "QZRecordingDoubles.h"
#include "RegionLanguageMgr.h"
#include "interface/ILogicAppConfig.h"

namespace {

// Every call of the sign-in window, the main window and the after-sign-in requests, in one log.
QStringList g_log;

// Takes the place of the requests that follow a sign-in: nothing is sent, the call becomes a line
// in g_log, so the tests can see where it falls between the calls of the two windows.
class CLogAppConfig : public ILogicAppConfig {
public:
    void SendHttpGetV5AppConfig() override {
        // The account kind is read at the moment of the call. "AppConfig kind 0" therefore proves
        // that the request went out before the session got its new kind, while a later "kind 1"
        // shows the kind already set.
        g_log << QString("AppConfig kind %1").arg(CQZUserInfoMgr::GetInstance()->GetAccountType());
    }
    void SendHttpGetADSInfo() override { g_log << "ADSInfo"; }
    void SendHttpGetUserPhoto(QString strUrl, int iForm) override {
        g_log << QString("UserPhoto(%1,%2)").arg(strUrl).arg(iForm);
    }
};

// Owns a parsed JSON tree for the length of a scope. The reply parsers get p as a borrowed
// pointer, so the object has to live until they return, and it must not be copied, as both copies
// would delete the same tree. Text that does not parse gives a null p, which cJSON_Delete accepts.
struct CJson {
    explicit CJson(const char* szText) : p(cJSON_Parse(szText)) {}
    ~CJson() { cJSON_Delete(p); }
    cJSON* p;
};

// Puts the process-wide session back to no account kind and an empty user record. The session
// outlives a single CLogicLogin, so without this a user signed in by one test would still be there
// when the next one checks for userid 0.
void SignOut() {
    CQZUserInfoMgr::GetInstance()->SetAccountType(enum_account_type_none);
    CQZUserInfoMgr::GetInstance()->SetUserInfo(STRU_USER_INFO());
}

}  // namespace

// Qt Test runs the private slots in the order of their declaration, and a slot with a matching
// _data function once per row. Around each row init() and cleanup() build up and take down the
// registry, while the doubles stay the same objects and have their state reset. Most tests hand a
// JSON reply straight to CLogicLogin and then compare g_log and the session.
class TestLogicLogin : public QObject {
    Q_OBJECT

    CFakeInterfaceMgr* m_pRegistry = nullptr;
    // Both window doubles write into the same g_log, so a comparison with a list checks the order
    // across the windows and also that no further call was made.
    CRecordingUILogin m_uiLogin{&g_log};
    // Its calls show the account kind they found.
    CRecordingUIMain m_uiMain{&g_log};
    // Handed out as a plain pointer in init() and withdrawn in cleanup(). As a member it outlives
    // each test that uses it.
    CLogAppConfig m_appConfig;
    // The directory goes away together with the test object. logLevels() reads logiclogin.log from
    // it.
    QTemporaryDir m_logDir;

private slots:
    // Runs once before the tests. The log has to be directed to the temporary directory before the
    // first CLogicLogin writes a line, or logLevels() would look for its lines in the wrong place.
    // If the directory could not be made, QVERIFY leaves here and Qt Test runs none of the tests.
    void initTestCase() {
        QVERIFY(m_logDir.isValid());
        LogInit(m_logDir.path().toStdWString());
    }
    // Runs before each test and each data row. The call log, the session and the doubles are
    // shared by all tests, so whatever a test expects to be empty or zero has to be reset here.
    void init() {
        g_log.clear();
        SignOut();
        // With page 2 the replies to a QR-code check are acted on. The two tests about having left
        // the QR-code page set 0 themselves before they deliver a reply.
        m_uiLogin.m_iPage = 2;
        m_uiMain.m_iMainPage = 0;
        m_uiMain.m_bWindowShown = false;
        // The function is run at the time of a main window call and not here, so the recorded kind
        // is the one the window would find: "IUIMain::SetPage(1) kind 1" means the kind was set
        // before the page was switched.
        m_uiMain.m_fnCallState = [] { return QString("kind %1").arg(CQZUserInfoMgr::GetInstance()->GetAccountType()); };
        m_pRegistry = new CFakeInterfaceMgr;
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UILOGIN, &m_uiLogin);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIMAIN, &m_uiMain);
        globalSetLogicAppConfig(&m_appConfig);
    }
    // Runs after a failed test too. A failing QCOMPARE returns from the test at once, so anything
    // that must be undone belongs here and not at the end of the test. The doubles are members and
    // stay valid while the registry that points to them is deleted.
    void cleanup() {
        globalSetLogicAppConfig(nullptr);
        delete m_pRegistry;
        // Two tests shrink the timers to a fraction. A scale left behind would also shorten the
        // pauses of the tests that run after them.
        globalSetTimerScale(1);
    }

    // Five codes have a text of their own, and 20253 and 20261 share one, so the user is not told
    // which of the two replies came. Any other code in the table ends in the general text with the
    // code in brackets: 20255 gives "Login Fail(20255)" although its neighbours are listed, and an
    // empty code leaves the brackets empty.
    void errorTexts_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("20250") << "20250"
                               << "Must fill in the username";
        QTest::newRow("20253") << "20253"
                               << "Invalid user id or password";
        QTest::newRow("20260") << "20260"
                               << "Must fill in the password";
        QTest::newRow("20261") << "20261"
                               << "Invalid user id or password";
        QTest::newRow("40110") << "40110"
                               << "Account not activated";
        QTest::newRow("20255") << "20255"
                               << "Login Fail(20255)";
        QTest::newRow("empty") << ""
                               << "Login Fail()";
    }
    void errorTexts() {
        QFETCH(QString, code);
        QFETCH(QString, text);
        QCOMPARE(CLogicLogin::GetLoginErrorText(code), text);
    }

    // The presence of last_name decides the name, not its content. If the key is there, first and
    // last name are joined, and an empty last name leaves "Ann" without a trailing space. If it is
    // missing, first_name is ignored and "name" is used, so "Ann" alone gives an empty name.
    void userRecord_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("userid");
        QTest::addColumn<bool>("flag");
        QTest::newRow("first and last") << QByteArray(R"({"first_name":"Ann","last_name":"Lee","name":"X"})")
                                        << "Ann Lee" << qint64(0) << false;
        QTest::newRow("empty last name") << QByteArray(R"({"first_name":"Ann","last_name":""})") << "Ann" << qint64(0)
                                         << false;
        QTest::newRow("first only uses name")
            << QByteArray(R"({"first_name":"Ann","name":"Nick"})") << "Nick" << qint64(0) << false;
        QTest::newRow("first only, no name") << QByteArray(R"({"first_name":"Ann"})") << "" << qint64(0) << false;
        // 8589934597 is 2^33 + 5. If the id passed through a 32-bit integer anywhere, 5 would be
        // left of it, which could be the id of another user.
        QTest::newRow("big userid") << QByteArray(R"({"userid":8589934597,"flag":true})") << "" << qint64(8589934597LL)
                                    << true;
        // A fraction is refused and not cut: 42.9 gives 0 and not 42.
        QTest::newRow("fraction refused") << QByteArray(R"({"userid":42.9})") << "" << qint64(0) << false;
        // This is 2^53 - 1, the upper end of the accepted range. The next row, one higher, is
        // already refused.
        QTest::newRow("largest exact userid") << QByteArray(R"({"userid":9007199254740991})") << ""
                                              << qint64(9007199254740991LL) << false;
        // From 2^53 on a double no longer holds every whole number: the text may name another user.
        QTest::newRow("userid 2^53") << QByteArray(R"({"userid":9007199254740992})") << "" << qint64(0) << false;
        // A double cannot hold this value, so it is rounded to 2^53 while the JSON is parsed. The
        // reader then sees the same number as in the row above, and the limit has to exclude 2^53
        // itself to catch both.
        QTest::newRow("userid 2^53 + 1") << QByteArray(R"({"userid":9007199254740993})") << "" << qint64(0) << false;
        QTest::newRow("userid zero") << QByteArray(R"({"userid":0})") << "" << qint64(0) << false;
        QTest::newRow("userid beyond 64 bits") << QByteArray(R"({"userid":1e300})") << "" << qint64(0) << false;
        // A text is not turned into a flag: "1" in quotes leaves it false.
        QTest::newRow("flag as text") << QByteArray(R"({"flag":"1"})") << "" << qint64(0) << false;
    }
    // The reader gets the user object itself, not the whole reply with its code. It does not
    // report a failure: what is missing or of the wrong type comes back as an empty text, 0 or
    // false, and the callers have to judge whether such a record is good enough for a sign-in.
    void userRecord() {
        QFETCH(QByteArray, data);
        QFETCH(QString, name);
        QFETCH(qint64, userid);
        QFETCH(bool, flag);
        CJson json(data.constData());
        const STRU_USER_INFO info = globalReadLoginUserInfo(json.p);
        QCOMPARE(QString::fromStdWString(info.name), name);
        QCOMPARE(info.userid, userid);
        QCOMPARE(info.flag, flag);
    }

    // The order matters to both sides. The two requests go out while the session still shows kind
    // 0, then the kind is set, and after that the main window is switched and told of the success,
    // so it finds a session that is complete.
    void loginSuccessOrder() {
        CLogicLogin logic;
        CJson json(R"({"code":"20000","data":{"userid":7,"email":"a@b.c","token":"t","token_secret":"s"}})");
        logic.DealLoginResult(json.p);
        QCOMPARE(g_log,
                 QStringList({"AppConfig kind 0", "ADSInfo", "IUIMain::SetPage(1) kind 1", "OnLoginSuccess() kind 1"}));
        // Read after the whole run, this shows that the user record was stored along with the
        // kind: id 7 and token "t" come from the reply's data object.
        const STRU_USER_INFO info = CQZUserInfoMgr::GetInstance()->GetUserInfo();
        QCOMPARE(info.userid, qint64(7));
        QCOMPARE(QString::fromStdWString(info.token), QString("t"));
    }

    // The code is judged before the data. Any code other than "20000" gives the text for that
    // code, even with a data object beside it, as in the row with 20255. With "20000" the user
    // must have a positive whole userid, a token and a token_secret, and whatever is lacking, the
    // same text is shown.
    void loginFailures_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("error");
        QTest::newRow("wrong password") << QByteArray(R"({"code":"20261"})") << "Invalid user id or password";
        QTest::newRow("unlisted code") << QByteArray(R"({"code":"20255","data":{}})") << "Login Fail(20255)";
        QTest::newRow("no data") << QByteArray(R"({"code":"20000"})") << "json invalid, data==NULL";
        QTest::newRow("data not an object")
            << QByteArray(R"({"code":"20000","data":[]})") << "json invalid, data==NULL";
        QTest::newRow("data empty") << QByteArray(R"({"code":"20000","data":{}})") << "json invalid, data==NULL";
        QTest::newRow("userid 1e300")
            << QByteArray(R"({"code":"20000","data":{"userid":1e300,"token":"t","token_secret":"s"}})")
            << "json invalid, data==NULL";
        // A number in quotes is not converted, so "7" is as unusable as a missing userid.
        QTest::newRow("userid a string")
            << QByteArray(R"({"code":"20000","data":{"userid":"7","token":"t","token_secret":"s"}})")
            << "json invalid, data==NULL";
        QTest::newRow("userid negative")
            << QByteArray(R"({"code":"20000","data":{"userid":-7,"token":"t","token_secret":"s"}})")
            << "json invalid, data==NULL";
        QTest::newRow("no token") << QByteArray(R"({"code":"20000","data":{"userid":7,"token_secret":"s"}})")
                                  << "json invalid, data==NULL";
        QTest::newRow("token empty") << QByteArray(R"({"code":"20000","data":{"userid":7,"token":""}})")
                                     << "json invalid, data==NULL";
        QTest::newRow("token a number") << QByteArray(R"({"code":"20000","data":{"userid":7,"token":5}})")
                                        << "json invalid, data==NULL";
        // Cutting the fraction would give 1000001, a valid id that may belong to another user. The
        // reply is therefore refused as a whole.
        QTest::newRow("userid with a fraction")
            << QByteArray(R"({"code":"20000","data":{"userid":1000001.9,"token":"t","token_secret":"s"}})")
            << "json invalid, data==NULL";
        QTest::newRow("userid 2^53 + 1")
            << QByteArray(R"({"code":"20000","data":{"userid":9007199254740993,"token":"t","token_secret":"s"}})")
            << "json invalid, data==NULL";
        // A token without its secret does not make a usable session, so the sign-in fails here and
        // not at some later request.
        QTest::newRow("no token_secret") << QByteArray(R"({"code":"20000","data":{"userid":7,"token":"t"}})")
                                         << "json invalid, data==NULL";
        QTest::newRow("token_secret empty")
            << QByteArray(R"({"code":"20000","data":{"userid":7,"token":"t","token_secret":""}})")
            << "json invalid, data==NULL";
    }
    // The list is compared as a whole, so it also proves that no app config request was sent and
    // the main window was not touched. The error is shown first and then the login window goes to
    // page 0. The session must be as empty as init() left it, with no half-stored user.
    void loginFailures() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, error);
        CLogicLogin logic;
        CJson json(reply.constData());
        logic.DealLoginResult(json.p);
        QCOMPARE(g_log, QStringList({"ShowLoginError(" + error + ")", "IUILogin::SetPage(0)"}));
        QCOMPARE(CQZUserInfoMgr::GetInstance()->GetAccountType(), int(enum_account_type_none));
        QCOMPARE(CQZUserInfoMgr::GetInstance()->GetUserInfo().userid, qint64(0));
    }

    // If no JSON came back at all, the key tells which request failed, and the error number goes
    // into the text: 99 gives "Send Http Fail(99)". The attempt ends with the same two calls as
    // after a refused password.
    void transportFailure() {
        CLogicLogin logic;
        logic.DealHttpReplayJsonError(QString(), DEF_QZHTTP_REQUEST_URL_quzenlogin, 99, STRU_HTTP_REQUEST_CONTEXT());
        QCOMPARE(g_log, QStringList({"ShowLoginError(Send Http Fail(99))", "IUILogin::SetPage(0)"}));
    }

    // The requests sent after a sign-in share the error handler with the sign-in itself. Their
    // failure must not be taken for a failed attempt, which would put the error and the login page
    // in front of a user who is already signed in.
    void afterSignInRequestFailuresLeaveSessionAlone() {
        CLogicLogin logic;
        CJson json(R"({"code":"20000","data":{"userid":7,"token":"t","token_secret":"s"}})");
        logic.DealLoginResult(json.p);
        // Drops the four calls of the successful sign-in, so that the check for an empty log below
        // speaks of the two failures alone.
        g_log.clear();
        for (const char* szKey :
             {DEF_QZHTTP_REQUEST_URL_quzengetconfigIsDogFood, DEF_QZHTTP_REQUEST_URL_quzenGetADSInfo}) {
            logic.DealHttpReplayJsonError(QString(), szKey, 99, STRU_HTTP_REQUEST_CONTEXT());
        }
        QVERIFY(g_log.isEmpty());
        QCOMPARE(CQZUserInfoMgr::GetInstance()->GetAccountType(), int(enum_account_type_quzen));
    }

    // A cancelled attempt's request is withdrawn, and a reply of it that still came stores nothing, sends
    // nothing further and opens nothing: for every kind of attempt and each of its replies.
    void cancelledAttemptChangesNothing_data() {
        QTest::addColumn<int>("attempt");  // the account kind the attempt starts, 0 for the QR code
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("reply");
        // A complete reply that would sign the user in if the attempt were still running. An empty
        // log in the test is therefore due to the cancelling and not to a fault in the reply.
        const QByteArray user(R"({"code":"20000","data":{"userid":9,"token":"t","token_secret":"s"}})");
        QTest::newRow("account") << int(enum_account_type_quzen) << DEF_QZHTTP_REQUEST_URL_quzenlogin << user;
        QTest::newRow("QR-code confirmation")
            << 0 << DEF_QZHTTP_REQUEST_URL_QuZenCheckQRCodeToken
            << QByteArray(R"({"code":"20000","data":{"check_after":0,"userid":9,"token":"t","token_secret":"s"}})");
        QTest::newRow("QR-code token") << 0 << DEF_QZHTTP_REQUEST_URL_QuZenGetQRCodeToken
                                       << QByteArray(R"({"code":"20000","data":{"token":"abc"}})");
        // The partner's code is the number 0 and not the text "20000". The profile is usable too,
        // so without the cancelling it would be stored and the exchange request would follow.
        QTest::newRow("partner profile") << int(enum_account_type_morrow) << DEF_QZHTTP_REQUEST_URL_morrowuserprofile
                                         << QByteArray(R"({"code":0,"data":{"userId":8800000000123}})");
        QTest::newRow("partner exchange") << int(enum_account_type_morrow) << DEF_QZHTTP_REQUEST_URL_quzenoauthlogin
                                          << user;
        QTest::newRow("Facebook profile") << int(enum_account_type_facebook)
                                          << DEF_QZHTTP_REQUEST_URL_FaceBookGetUserInfo
                                          << QByteArray(R"({"id":"10158","name":"Demo"})");
        QTest::newRow("Facebook exchange") << int(enum_account_type_facebook)
                                           << DEF_QZHTTP_REQUEST_URL_quzenoauthlogin << user;
    }
    // Starts the attempt so that a real request is pending, cancels it, and then delivers the
    // reply by hand, as if it had already been on its way. Both the usable reply and a transport
    // failure are tried on the same object, and neither may leave a trace.
    void cancelledAttemptChangesNothing() {
        QFETCH(int, attempt);
        QFETCH(QString, key);
        QFETCH(QByteArray, reply);
        // The HTTP manager is shared by the whole process. Requests left by earlier tests have to
        // end first, or the check after CancelLogin() would see theirs and fail.
        QVERIFY(globalWaitHttpIdle());
        CLogicLogin logic;
        if (attempt == enum_account_type_quzen) {
            logic.SendHttpQZLoginRequest("a@b.c", "secret-1");
        } else if (attempt == enum_account_type_morrow) {
            logic.SendHttpMorrowUserProfile();
        } else if (attempt == enum_account_type_facebook) {
            logic.SendHttpFaceBookGetUserInfo();
        } else {
            // Two requests belong to a QR-code attempt, one for the token and one for the check.
            // Both are sent here, so the check for pending requests below fails if the cancelling
            // withdraws just one of them.
            logic.SendHttpGetQRCodeToken();
            logic.SendHttpCheckQRCodeToken("tok");
        }
        QVERIFY(CQZHttpManager::GetInstance()->HasPendingRequests());
        logic.CancelLogin();
        QVERIFY(!CQZHttpManager::GetInstance()->HasPendingRequests());
        STRU_HTTP_REQUEST_CONTEXT context;
        // var1 carries the QR-code token the check was sent for. It is the same "tok" as above, so
        // the late reply belongs to the code that was being checked.
        context.var1 = QStringLiteral("tok");
        CJson json(reply.constData());
        logic.DealHttpReplayJson(QString(), key, json.p, context);
        logic.DealHttpReplayJsonError(QString(), key, 99, context);
        // Nothing further went out (no exchange after a profile), nothing was shown or stored.
        QVERIFY(!CQZHttpManager::GetInstance()->HasPendingRequests());
        QVERIFY(g_log.isEmpty());
        // The partner id and the Facebook id are looked at separately, because a profile reply
        // stores them before any user record or account kind exists. Checking the user record
        // alone would miss a profile that was kept.
        CQZUserInfoMgr* pSession = CQZUserInfoMgr::GetInstance();
        QCOMPARE(pSession->GetUserInfo().userid, qint64(0));
        QVERIFY(pSession->GetUserInfo().token.empty());
        QCOMPARE(pSession->GetThirdPartyAuthInfo().userId, qint64(0));
        QVERIFY(pSession->GetFacebookUserInfo().id.empty());
        QCOMPARE(pSession->GetAccountType(), int(enum_account_type_none));
    }

    // The steps of an ordinary sign-in are information in the log, a reply that cannot be used an error.
    void logLevels_data() {
        // Picks what logLevels() does: 0 sends a sign-in, 1 delivers a reply after cancelling, 2
        // delivers a transport failure after cancelling, and 3 handles a reply with no data
        // object.
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("line");
        QTest::newRow("sign-in sent") << 0
                                      << "[INFO] logiclogin.log CLogicLogin::SendHttpQZLoginRequest: v4/users/login";
        QTest::newRow("reply of a cancelled sign-in")
            << 1 << "[INFO] logiclogin.log CLogicLogin::DealHttpReplayJson: reply of a cancelled sign-in dropped";
        QTest::newRow("failed reply of a cancelled sign-in")
            << 2 << "[INFO] logiclogin.log CLogicLogin::DealHttpReplayJsonError: reply of a cancelled sign-in dropped";
        QTest::newRow("reply without its data")
            << 3
            << "[ERROR] logiclogin.log CLogicLogin::DealLoginResult: lpItemData == NULL || lpItemData->type != "
               "cJSON_Object";
    }
    // The level is part of the line that is searched for, so a message written with another level
    // is not counted and the test fails.
    void logLevels() {
        QFETCH(int, step);
        QFETCH(QString, line);
        const QString strLog = m_logDir.filePath("logiclogin.log");
        // The log file is kept from row to row and other tests write the same lines into it. The
        // difference before and after is what counts, and it must be exactly one.
        const int iBefore = globalCountLoggedLines(strLog, line);
        CLogicLogin logic;
        // Shared by steps 1 and 3. After a cancelled sign-in it is dropped before its data is
        // looked at. Without a cancel the same reply leads to the error line about the missing
        // data object.
        CJson json(R"({"code":"20000"})");
        if (step == 0) {
            logic.SendHttpQZLoginRequest("a@b.c", "secret-1");
        } else if (step == 1 || step == 2) {
            logic.SendHttpQZLoginRequest("a@b.c", "secret-1");
            logic.CancelLogin();
            if (step == 1) {
                logic.DealHttpReplayJson(QString(), DEF_QZHTTP_REQUEST_URL_quzenlogin, json.p, {});
            } else {
                logic.DealHttpReplayJsonError(QString(), DEF_QZHTTP_REQUEST_URL_quzenlogin, 99, {});
            }
        } else {
            logic.DealLoginResult(json.p);
        }
        // In step 0 this withdraws the request that was just sent, so it does not stay pending for
        // later tests. In steps 1 and 2 the attempt is cancelled already, and a second cancel must
        // not add another of the counted lines.
        logic.CancelLogin();
        QCOMPARE(globalCountLoggedLines(strLog, line), iBefore + 1);
    }

    // The app config logic is optional. With a null pointer the two requests are left out, and the
    // rest of the sign-in runs in the same order as in loginSuccessOrder().
    void withoutAppConfigSignInStillSucceeds() {
        // Takes back what init() has set. cleanup() sets null once more, which does no harm.
        globalSetLogicAppConfig(nullptr);
        CLogicLogin logic;
        CJson json(R"({"code":"20000","data":{"userid":7,"token":"t","token_secret":"s"}})");
        logic.DealLoginResult(json.p);
        QCOMPARE(g_log, QStringList({"IUIMain::SetPage(1) kind 1", "OnLoginSuccess() kind 1"}));
    }

    // The photo request is passed on with both arguments unchanged. It needs no sign-in attempt,
    // and no call to a window is recorded.
    void userPhotoGoesToAppConfig() {
        CLogicLogin logic;
        logic.SendHttpGetUserPhoto("https://x/p.png", 0);
        QCOMPARE(g_log, QStringList({"UserPhoto(https://x/p.png,0)"}));
    }

    // The window gets either 1 with the token and a picture, or 0 with an empty token and no
    // picture. A token next to a code other than "20000" is not handed on, and an empty token
    // counts as none.
    void tokenReplies_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("call");
        QTest::newRow("ok") << QByteArray(R"({"code":"20000","data":{"token":"abc"}})")
                            << "OnQRCodeResult(1,abc,image)";
        QTest::newRow("code") << QByteArray(R"({"code":"20001","data":{"token":"abc"}})") << "OnQRCodeResult(0,,null)";
        QTest::newRow("no data") << QByteArray(R"({"code":"20000"})") << "OnQRCodeResult(0,,null)";
        QTest::newRow("no token") << QByteArray(R"({"code":"20000","data":{}})") << "OnQRCodeResult(0,,null)";
        QTest::newRow("empty token") << QByteArray(R"({"code":"20000","data":{"token":""}})")
                                     << "OnQRCodeResult(0,,null)";
    }
    // Each reply must lead to exactly one call, a failure included, because that call is how the
    // window learns that there is no code to show.
    void tokenReplies() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, call);
        CLogicLogin logic;
        CJson json(reply.constData());
        logic.DealGetQRCodeTokenRequest(json.p);
        QCOMPARE(g_log, QStringList({call}));
        if (!m_uiLogin.m_qrCode.isNull()) {
            // The picture encodes the token with "1&" in front, so the token abc becomes the text
            // 1&abc. The picture is drawn again from that text and compared with the one the
            // window received.
            QCOMPARE(m_uiLogin.m_qrCode, globalCreateQRCodeImage("1&abc"));
        }
    }

    // The reply either sets the delay until the next check or signs the user in. The column "kind"
    // is 0 if nobody is signed in. A check_after other than 0 goes to the window as it is, even
    // -1. The value 0 means confirmed, and if the user with it is unusable, the window gets delay
    // 0, just as for the expired code 20219.
    void checkReplies_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("kind");
        QTest::newRow("pending") << QByteArray(R"({"code":"20000","data":{"check_after":5}})")
                                 << QStringList({"SetQRCodeCheckDelay(5)"}) << 0;
        QTest::newRow("expired") << QByteArray(R"({"code":"20219"})") << QStringList({"SetQRCodeCheckDelay(0)"}) << 0;
        QTest::newRow("negative") << QByteArray(R"({"code":"20000","data":{"check_after":-1}})")
                                  << QStringList({"SetQRCodeCheckDelay(-1)"}) << 0;
        QTest::newRow("confirmed without user") << QByteArray(R"({"code":"20000","data":{"check_after":0}})")
                                                << QStringList({"SetQRCodeCheckDelay(0)"}) << 0;
        QTest::newRow("confirmed, userid 1e300")
            << QByteArray(R"({"code":"20000","data":{"check_after":0,"userid":1e300,"token":"t","token_secret":"s"}})")
            << QStringList({"SetQRCodeCheckDelay(0)"}) << 0;
        QTest::newRow("confirmed without token") << QByteArray(R"({"code":"20000","data":{"check_after":0,)"
                                                               R"("userid":5}})")
                                                 << QStringList({"SetQRCodeCheckDelay(0)"}) << 0;
        QTest::newRow("confirmed without token_secret")
            << QByteArray(R"({"code":"20000","data":{"check_after":0,"userid":5,"token":"t2"}})")
            << QStringList({"SetQRCodeCheckDelay(0)"}) << 0;
        QTest::newRow("confirmed, userid 2^53 + 1")
            << QByteArray(R"({"code":"20000","data":{"check_after":0,"userid":9007199254740993,"token":"t",)"
                          R"("token_secret":"s"}})")
            << QStringList({"SetQRCodeCheckDelay(0)"}) << 0;
        // The last two entries keep a %1, which checkReplies() fills with the row's account kind.
        // The first one is fixed at kind 0, since the app config request goes out before the kind
        // is set for any provider.
        const QStringList signedIn{"AppConfig kind 0", "ADSInfo", "IUIMain::SetPage(1) kind %1",
                                   "OnLoginSuccess() kind %1"};
        QTest::newRow("own account") << QByteArray(R"({"code":"20000","data":{"check_after":0,"userid":5,"token":"t",)"
                                                   R"("token_secret":"s"}})")
                                     << signedIn << 1;
        // The authType picks the account kind: 1 becomes kind 2 and 9 becomes kind 3. An unlisted
        // value such as 7 does not fail the sign-in but is treated as the user's own account, kind
        // 1.
        QTest::newRow("authType 7")
            << QByteArray(R"({"code":"20000","data":{"check_after":0,"userid":5,"token":"t","token_secret":"s",)"
                          R"("auth":{"authType":7}}})") << signedIn
            << 1;
        QTest::newRow("partner")
            << QByteArray(
                   R"({"code":"20000","data":{"check_after":0,"userid":5,"token":"t","token_secret":"s",)"
                   R"("auth":{"authType":1,"authCode":"123","accessToken":"at","otherKey":"mk","authName":"Nick",)"
                   R"("authImg":"https:\/\/i/p.png"}}})")
            << signedIn << 2;
        QTest::newRow("facebook")
            << QByteArray(
                   R"({"code":"20000","data":{"check_after":0,"userid":5,"token":"t","token_secret":"s",)"
                   R"("auth":{"authType":9,"authCode":"123","accessToken":"fb","expiresIn":"3600","authName":"Nick",)"
                   R"("authImg":"https:\/\/i/p.png"}}})")
            << signedIn << 3;
        // An auth that is not an object is ignored, and the sign-in goes on as with no auth at
        // all.
        QTest::newRow("auth not an object")
            << QByteArray(R"({"code":"20000","data":{"check_after":0,"userid":5,"token":"t","token_secret":"s",)"
                          R"("auth":[1]}})") << signedIn << 1;
    }
    // Runs the whole way from reply to session: the calls, the account kind, and for a provider
    // also where the fields of the auth object end up.
    void checkReplies() {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, calls);
        QFETCH(int, kind);
        CLogicLogin logic;
        CJson json(reply.constData());
        logic.DealCheckQRCodeTokenRequest(json.p, QVariant("tok"));
        // Kind 0 rows have a list with a single entry, so the entries 2 and 3 may be touched for a
        // sign-in only.
        if (kind != 0) {
            calls[2] = calls[2].arg(kind);
            calls[3] = calls[3].arg(kind);
        }
        QCOMPARE(g_log, calls);
        QCOMPARE(CQZUserInfoMgr::GetInstance()->GetAccountType(), kind);
        // For the partner, otherKey is stored as mac_key, the text "123" in authCode becomes the
        // number 123 as the partner's user id, and authImg becomes the picture of the user record.
        if (kind == enum_account_type_morrow) {
            QCOMPARE(QString::fromStdWString(CQZUserInfoMgr::GetInstance()->GetMWOAuthToken().access_token),
                     QString("at"));
            QCOMPARE(QString::fromStdWString(CQZUserInfoMgr::GetInstance()->GetMWOAuthToken().mac_key), QString("mk"));
            QCOMPARE(CQZUserInfoMgr::GetInstance()->GetThirdPartyAuthInfo().userId, qint64(123));
            QCOMPARE(QString::fromStdWString(CQZUserInfoMgr::GetInstance()->GetUserInfo().img),
                     QString("https://i/p.png"));
        } else if (kind == enum_account_type_facebook) {
            // For Facebook the same authCode stays a text, as the profile id is one. The picture
            // goes into the Facebook profile, and expiresIn is kept as the text "3600".
            const STRU_QZLOGIC_FACEBOOK_USER_PROFILE profile = CQZUserInfoMgr::GetInstance()->GetFacebookUserInfo();
            QCOMPARE(QString::fromStdWString(profile.id), QString("123"));
            QCOMPARE(QString::fromStdWString(profile.name), QString("Nick"));
            QCOMPARE(QString::fromStdWString(profile.picture), QString("https://i/p.png"));
            QCOMPARE(QString::fromStdWString(CQZUserInfoMgr::GetInstance()->GetFacebookToken().access_token),
                     QString("fb"));
            QCOMPARE(QString::fromStdWString(CQZUserInfoMgr::GetInstance()->GetFacebookToken().expires_in),
                     QString("3600"));
        }
        if (kind != 0) {
            QCOMPARE(CQZUserInfoMgr::GetInstance()->GetUserInfo().userid, qint64(5));
        }
    }

    // The check reply read alone: whether it is an answer, the account kind, the pause, and what the
    // confirmed sign-in carries (user id, the provider's token and name, the picture).
    void parseCheckReply_data() {
        // "answered" is false if the reply says nothing usable about the code, which makes the
        // check a candidate for a retry. It is true for a waiting, an expired and a confirmed
        // code, and also for a confirmation whose user cannot be used.
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("delay");
        QTest::addColumn<qint64>("userId");
        QTest::addColumn<QString>("accessToken");
        QTest::addColumn<QString>("nick");
        QTest::addColumn<QString>("img");

        // The data would be enough for a sign-in, but with another code it is not read at all, and
        // the fields keep their empty values.
        QTest::newRow("other code") << QByteArray(R"({"code":"50000","data":{"check_after":0,"userid":5,"token":"t",)"
                                                  R"("token_secret":"s"}})") << false
                                    << 0 << 0 << qint64(0) << ""
                                    << ""
                                    << "";
        QTest::newRow("code missing") << QByteArray(R"({"data":{"check_after":3}})") << false << 0 << 0 << qint64(0)
                                      << ""
                                      << ""
                                      << "";
        QTest::newRow("data missing") << QByteArray(R"({"code":"20000"})") << false << 0 << 0 << qint64(0) << ""
                                      << ""
                                      << "";
        QTest::newRow("data an array") << QByteArray(R"({"code":"20000","data":[{"check_after":3}]})") << false << 0
                                       << 0 << qint64(0) << ""
                                       << ""
                                       << "";
        // A delay in quotes is not converted. The reply then counts as unanswered and not as one
        // with delay 0, which would mean the code is finished.
        QTest::newRow("check_after a string")
            << QByteArray(R"({"code":"20000","data":{"check_after":"3"}})") << false << 0 << 0 << qint64(0) << ""
            << ""
            << "";
        // The code 20219 settles the answer alone: the delay is 0 although check_after says 9, and
        // the userid beside it is not taken over.
        QTest::newRow("expired, data ignored") << QByteArray(R"({"code":"20219","data":{"check_after":9,"userid":5}})")
                                               << true << 0 << 0 << qint64(0) << ""
                                               << ""
                                               << "";
        // While check_after is not 0 the user has not confirmed yet, so the userid 5 in the same
        // reply must not be taken over.
        QTest::newRow("waiting") << QByteArray(R"({"code":"20000","data":{"check_after":4,"userid":5}})") << true << 0
                                 << 4 << qint64(0) << ""
                                 << ""
                                 << "";
        // Confirmed, but with nobody to sign in: the result is kind 0 with delay 0, the same as
        // for an expired code. It is still an answer, so the check is not repeated.
        QTest::newRow("userid a string") << QByteArray(R"({"code":"20000","data":{"check_after":0,"userid":"5"}})")
                                         << true << 0 << 0 << qint64(0) << ""
                                         << ""
                                         << "";
        QTest::newRow("confirmed without token")
            << QByteArray(R"({"code":"20000","data":{"check_after":0,"userid":5}})") << true << 0 << 0 << qint64(0)
            << ""
            << ""
            << "";
        QTest::newRow("confirmed, userid 1e300")
            << QByteArray(R"({"code":"20000","data":{"check_after":0,"userid":1e300,"token":"t","token_secret":"s"}})")
            << true << 0 << 0
            << qint64(0) << ""
            << ""
            << "";
        QTest::newRow("own account")
            << QByteArray(R"({"code":"20000","data":{"check_after":0,"userid":5,"token":"t","token_secret":"s",)"
                          R"("img":"https:\/\/i\/own.png"}})")
            << true << 1 << 0 << qint64(5) << ""
            << ""
            << "https://i/own.png";
        // The access token is read from auth even if the type is missing. The kind stays 1, so the
        // token's presence must not be used to tell whether a provider was involved.
        QTest::newRow("auth without type")
            << QByteArray(R"({"code":"20000","data":{"check_after":0,"userid":5,"token":"t","token_secret":"s",)"
                          R"("auth":{"accessToken":"at"}}})") << true
            << 1 << 0 << qint64(5) << "at"
            << ""
            << "";
        // Both pictures are given here. The one in auth replaces the user's own, while the row
        // "own account" shows that the own one is kept if there is no auth.
        QTest::newRow("partner picture wins")
            << QByteArray(
                   R"({"code":"20000","data":{"check_after":0,"userid":7,"token":"t","token_secret":"s",)"
                   R"("img":"https:\/\/i\/own.png","auth":{"authType":1,"authCode":"123","accessToken":"at",)"
                   R"("authName":"Nick","authImg":"https:\/\/i\/p.png"}}})")
            << true << 2 << 0 << qint64(7) << "at"
            << "Nick"
            << "https://i/p.png";
        QTest::newRow("facebook")
            << QByteArray(
                   R"({"code":"20000","data":{"check_after":0,"userid":8,"token":"t","token_secret":"s",)"
                   R"("auth":{"authType":9,"authCode":"42","accessToken":"fb","authName":"Fay"}}})")
            << true << 3 << 0 << qint64(8) << "fb"
            << "Fay"
            << "";
    }
    // Tests the parser alone, without a CLogicLogin, so a wrong value can be told apart from wrong
    // handling of a right one.
    void parseCheckReply() {
        QFETCH(QByteArray, reply);
        QFETCH(bool, answered);
        QFETCH(int, kind);
        QFETCH(int, delay);
        QFETCH(qint64, userId);
        QFETCH(QString, accessToken);
        QFETCH(QString, nick);
        QFETCH(QString, img);
        CJson json(reply.constData());
        const STRU_QRCODE_CHECK_ANSWER answer = globalParseQRCodeCheckReply(json.p);
        QCOMPARE(answer.bAnswered, answered);
        // An error text is set exactly when the reply is not an answer, so a caller may go by
        // either of the two.
        QCOMPARE(answer.szError == nullptr, answered);
        QCOMPARE(answer.iKind, kind);
        QCOMPARE(answer.iDelay, delay);
        QCOMPARE(answer.userInfo.userid, userId);
        QCOMPARE(QString::fromStdWString(answer.oauthToken.access_token), accessToken);
        QCOMPARE(QString::fromStdWString(answer.partnerProfile.nick), nick);
        QCOMPARE(QString::fromStdWString(answer.userInfo.img), img);
        // For Facebook the values are also copied into a profile and a token of its own. The id
        // "42" is the authCode of the single Facebook row in the table, and a further row with
        // another code would have to bring its own expected id.
        if (kind == enum_account_type_facebook) {
            QCOMPARE(QString::fromStdWString(answer.facebookProfile.id), QString("42"));
            QCOMPARE(QString::fromStdWString(answer.facebookProfile.name), nick);
            QCOMPARE(QString::fromStdWString(answer.facebookToken.access_token), accessToken);
        }
        // Reading has no effect: nothing is shown or stored.
        QVERIFY(g_log.isEmpty());
        QCOMPARE(CQZUserInfoMgr::GetInstance()->GetUserInfo().userid, qint64(0));
    }

    // The reply is complete and signs the user in when the login window is on page 2. On page 0
    // the user has turned to another way of signing in, so a confirmation that comes late must
    // neither store the user nor open the main window.
    void confirmationAfterLeavingQRPageIsDropped() {
        m_uiLogin.m_iPage = 0;
        CLogicLogin logic;
        CJson json(R"({"code":"20000","data":{"check_after":0,"userid":5,"token":"t","token_secret":"s"}})");
        logic.DealCheckQRCodeTokenRequest(json.p, QVariant("tok"));
        QVERIFY(g_log.isEmpty());
        QCOMPARE(CQZUserInfoMgr::GetInstance()->GetUserInfo().userid, qint64(0));
        QCOMPARE(CQZUserInfoMgr::GetInstance()->GetAccountType(), int(enum_account_type_none));
    }

    // Unusable check answers are retried after a pause, not at once; the code expires after a few in a row.
    void unusableChecksBackOffThenExpire() {
        g_strApiBaseUrl.clear();  // every retried check fails at once in transport
        CLogicLogin logic;
        globalSetTimerScale(0.05);  // the first pause of 2 s takes 100 ms
        CJson json(R"({"code":"50000"})");
        // The pauses (100 + 200 + 400 ms, coarse timers that may end up to 5 % early) come before the fourth
        // failure: a precise marker at half of them ends first; checks retried at once would all be over before
        // it.
        bool bHalfway = false;
        // 7 * 2000 / 2 is 7000 ms, which the scale of 0.05 turns into 350 ms. The three pauses
        // take 700 ms together, or 665 ms if each ends 5 % early, so the marker comes first with a
        // wide margin.
        QTimer::singleShot(globalTimerInterval(7 * DEF_QRCODE_RECHECK_FIRST_DELAY_MS / 2), Qt::PreciseTimer,
                           [&bHalfway] { bHalfway = true; });
        // The first failure is handed in directly. It must not show anything yet, only start the
        // first pause.
        logic.DealCheckQRCodeTokenRequest(json.p, QVariant("tok"));
        QVERIFY(g_log.isEmpty());
        // The three retries fail in transport, which counts like an unusable answer. The fourth
        // failure in a row gives the code up, and delay 0 tells the window that it has expired.
        // The long limit is there for slow machines and is not a measure of the pauses.
        QTRY_COMPARE_WITH_TIMEOUT(g_log, QStringList({"SetQRCodeCheckDelay(0)"}), 10000);
        QVERIFY(bHalfway);
        // Expired, nothing more is retried: nothing comes before a marker that ends after four times the
        // longest pause (the timers run in order of their ends).
        bool bMarker = false;
        // 4 * 2000 ms is the longest pause, and four times that is 32000 ms, or 1600 ms after
        // scaling. A retry that was still planned would end well before this marker.
        QTimer::singleShot(globalTimerInterval(4 * 4 * DEF_QRCODE_RECHECK_FIRST_DELAY_MS), Qt::PreciseTimer,
                           [&bMarker] { bMarker = true; });
        QTRY_VERIFY_WITH_TIMEOUT(bMarker, 30000);
        QCOMPARE(g_log.size(), 1);
    }

    // A failed check is normally repeated after a pause. Once the login window has left the
    // QR-code page this has to stop, or the checks would go on in the background for a code that
    // nobody sees.
    void transportFailureOfCheckOffQRPageStops() {
        m_uiLogin.m_iPage = 0;
        CLogicLogin logic;
        globalSetTimerScale(0.005);  // the first pause of 2 s takes 10 ms
        STRU_HTTP_REQUEST_CONTEXT context;
        context.var1 = "tok";
        logic.DealHttpReplayJsonError(QString(), DEF_QZHTTP_REQUEST_URL_QuZenCheckQRCodeToken, 99, context);
        // The pauses would take 10, 20 and 40 ms at this scale, 70 ms in all, so 200 ms leave room
        // for a whole round of retries and the expiry at its end, which would show up in the log.
        QTest::qWait(200);
        QVERIFY(g_log.isEmpty());
    }

    // A failed token request is reported in the place of the QR code and not as a login error, so
    // the window stays on its page. This differs from the account sign-in, where the same number
    // 99 leads to an error text and page 0.
    void tokenTransportFailureShowsLoadFail() {
        CLogicLogin logic;
        logic.DealHttpReplayJsonError(QString(), DEF_QZHTTP_REQUEST_URL_QuZenGetQRCodeToken, 99,
                                      STRU_HTTP_REQUEST_CONTEXT());
        QCOMPARE(g_log, QStringList({"OnQRCodeResult(0,,null)"}));
    }

    // Profile replies of the partner brand and Facebook: failures show their own texts on the account page
    // and end the attempt there; a usable profile is stored and the exchange follows.
    void profileFailures_data() {
        // The key decides which profile handler gets the reply. The partner reports success with
        // the number 0 and shows any other number in the text, negative ones included. A Facebook
        // reply has no code and is judged by whether id and name are there.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("error");
        QTest::newRow("partner code") << DEF_QZHTTP_REQUEST_URL_morrowuserprofile << QByteArray(R"({"code":5})")
                                      << "Get RwProfile Fail,(code=5)";
        QTest::newRow("partner expired") << DEF_QZHTTP_REQUEST_URL_morrowuserprofile
                                         << QByteArray(R"({"code":-13,"data":{}})") << "Get RwProfile Fail,(code=-13)";
        QTest::newRow("partner no data") << DEF_QZHTTP_REQUEST_URL_morrowuserprofile << QByteArray(R"({"code":0})")
                                         << "Get RwProfile Fail,data==NULL";
        // A reply with an error object has no id at the top level, and that is what is reported.
        // The provider's own message is not shown to the user.
        QTest::newRow("facebook error object")
            << DEF_QZHTTP_REQUEST_URL_FaceBookGetUserInfo
            << QByteArray(R"({"error":{"message":"Invalid OAuth access token.","code":190}})")
            << "Get Info Fail, no id";
        QTest::newRow("facebook no name")
            << DEF_QZHTTP_REQUEST_URL_FaceBookGetUserInfo << QByteArray(R"({"id":"42"})") << "Get Info Fail, no name";
    }
    void profileFailures() {
        QFETCH(QString, key);
        QFETCH(QByteArray, reply);
        QFETCH(QString, error);
        CLogicLogin logic;
        CJson json(reply.constData());
        // No attempt was started on this object, yet the reply is handled. Replies are dropped
        // after CancelLogin(), not because a request was never sent.
        logic.DealHttpReplayJson(QString(), key, json.p, STRU_HTTP_REQUEST_CONTEXT());
        QCOMPARE(g_log, QStringList({"ShowLoginError(" + error + ")", "IUILogin::SetPage(0)"}));
        QCOMPARE(CQZUserInfoMgr::GetInstance()->GetAccountType(), int(enum_account_type_none));
    }

    // The profile is one step on the way and not the end of the attempt, so the windows hear
    // nothing yet. A missing nick is no failure and is stored as an empty text. The user id is
    // beyond 32 bits on purpose.
    void partnerProfileStored() {
        CLogicLogin logic;
        // Starting the request is what sets the login type, so it has to come before the profile
        // is handled.
        logic.SendHttpMorrowUserProfile();
        QCOMPARE(logic.GetLoginType(), int(enum_account_type_morrow));
        // ("\/" in the JSON: moc reads two slashes in a raw string as a comment.)
        CJson json(R"({"code":0,"data":{"userId":8800000000123,"taveloIcon":"https:\/\/p/i.png",)"
                   R"("taveloIcon_320":"https:\/\/p/320.png"}})");
        logic.DealMorrowUserProfile(json.p);
        const STRU_QZLOGIC_WQ_USER_PROFILE profile = CQZUserInfoMgr::GetInstance()->GetThirdPartyAuthInfo();
        QCOMPARE(profile.userId, qint64(8800000000123));
        QVERIFY(profile.nick.empty());
        QCOMPARE(QString::fromStdWString(profile.taveloIcon), QString("https://p/i.png"));
        QCOMPARE(QString::fromStdWString(profile.taveloIcon_320), QString("https://p/320.png"));
        QVERIFY(g_log.isEmpty());
    }

    // An id that is not a whole number a double holds exactly is not converted (the conversion of a value
    // outside 64 bits is undefined): the profile keeps no id.
    void partnerProfileHostileUserId_data() {
        // The values are bare JSON numbers that are put into the reply as they stand, without
        // quotes.
        QTest::addColumn<QByteArray>("userId");
        QTest::newRow("beyond 64 bits") << QByteArray("1e300");
        // The largest signed 64-bit value is about 9.22e18, so 9.3e18 is just too large although
        // it looks like an ordinary id.
        QTest::newRow("just beyond 64 bits") << QByteArray("9.3e18");
        QTest::newRow("negative") << QByteArray("-5");
        QTest::newRow("fraction") << QByteArray("1.5");
    }
    void partnerProfileHostileUserId() {
        QFETCH(QByteArray, userId);
        CLogicLogin logic;
        logic.SendHttpMorrowUserProfile();
        // The joined text is a temporary that lives until the end of this line. That is enough,
        // because the tree is parsed in the constructor and cJSON keeps its own copies.
        CJson json(QByteArray(R"({"code":0,"data":{"userId":)" + userId + "}}").constData());
        logic.DealMorrowUserProfile(json.p);
        QCOMPARE(CQZUserInfoMgr::GetInstance()->GetThirdPartyAuthInfo().userId, qint64(0));
    }

    // A Facebook id is kept as text, so the limits for whole numbers do not apply to it. An email
    // that is missing from the reply stays empty and does not stop the sign-in.
    void facebookProfileStored() {
        CLogicLogin logic;
        CJson json(R"({"id":"10158","name":"Demo"})");
        logic.DealFaceBookGetUserInfo(json.p);
        const STRU_QZLOGIC_FACEBOOK_USER_PROFILE profile = CQZUserInfoMgr::GetInstance()->GetFacebookUserInfo();
        QCOMPARE(QString::fromStdWString(profile.id), QString("10158"));
        QCOMPARE(QString::fromStdWString(profile.name), QString("Demo"));
        QVERIFY(profile.email.empty());
        // The reply has no picture. Its address is put together from the configured base, the id
        // and a fixed ending, here the base followed by 10158/picture?type=large.
        QCOMPARE(QString::fromStdWString(profile.picture),
                 CClientConfig::GetInstance().GetValue("Hosts/FacebookPictureBase") + "10158/picture?type=large");
        QVERIFY(g_log.isEmpty());
    }

    // The exchange ends the attempt as the account sign-in does, with the provider's account kind.
    void exchangeReplies_data() {
        // The rules for a usable user are those of the account sign-in. The text for an unusable
        // one differs slightly: here it has no comma after "invalid", and the comparison is exact,
        // so the two must not be mixed up.
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("signed in") << QByteArray(R"({"code":"20000","data":{"userid":9,"token":"t",)"
                                                 R"("token_secret":"s"}})")
                                   << QStringList{"AppConfig kind 0", "ADSInfo", "IUIMain::SetPage(1) kind 3",
                                                  "OnLoginSuccess() kind 3"};
        QTest::newRow("unknown identity")
            << QByteArray(R"({"code":"20253"})")
            << QStringList{"ShowLoginError(Invalid user id or password)", "IUILogin::SetPage(0)"};
        QTest::newRow("no data") << QByteArray(R"({"code":"20000"})")
                                 << QStringList{"ShowLoginError(json invalid data==NULL)", "IUILogin::SetPage(0)"};
        QTest::newRow("userid 1e300") << QByteArray(R"({"code":"20000","data":{"userid":1e300,"token":"t",)"
                                                    R"("token_secret":"s"}})")
                                      << QStringList{"ShowLoginError(json invalid data==NULL)", "IUILogin::SetPage(0)"};
        QTest::newRow("no token") << QByteArray(R"({"code":"20000","data":{"userid":9}})")
                                  << QStringList{"ShowLoginError(json invalid data==NULL)", "IUILogin::SetPage(0)"};
        QTest::newRow("no token_secret")
            << QByteArray(R"({"code":"20000","data":{"userid":9,"token":"t2"}})")
            << QStringList{"ShowLoginError(json invalid data==NULL)", "IUILogin::SetPage(0)"};
        QTest::newRow("userid with a fraction")
            << QByteArray(R"({"code":"20000","data":{"userid":9.5,"token":"t","token_secret":"s"}})")
            << QStringList{"ShowLoginError(json invalid data==NULL)", "IUILogin::SetPage(0)"};
    }
    void exchangeReplies() {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, log);
        CLogicLogin logic;
        // The exchange reply does not say which provider it is for. The kind 3 in the expected
        // calls comes from the login type that this request sets, so without it the reply could
        // not be matched to Facebook.
        logic.SendHttpFaceBookGetUserInfo();
        CJson json(reply.constData());
        logic.DealHttpReplayJson(QString(), DEF_QZHTTP_REQUEST_URL_quzenoauthlogin, json.p,
                                 STRU_HTTP_REQUEST_CONTEXT());
        QCOMPARE(g_log, log);
        // The login type stays as it was after the attempt has ended, whether it succeeded or
        // failed.
        QCOMPARE(logic.GetLoginType(), int(enum_account_type_facebook));
    }

    // Each step of a provider sign-in can fail in transport, and all three end like the account
    // sign-in: the text with the error number, then page 0.
    void providerTransportFailures_data() {
        QTest::addColumn<QString>("key");
        QTest::newRow("partner profile") << DEF_QZHTTP_REQUEST_URL_morrowuserprofile;
        QTest::newRow("facebook profile") << DEF_QZHTTP_REQUEST_URL_FaceBookGetUserInfo;
        QTest::newRow("exchange") << DEF_QZHTTP_REQUEST_URL_quzenoauthlogin;
    }
    void providerTransportFailures() {
        QFETCH(QString, key);
        CLogicLogin logic;
        logic.DealHttpReplayJsonError(QString(), key, 5, STRU_HTTP_REQUEST_CONTEXT());
        QCOMPARE(g_log, QStringList({"ShowLoginError(Send Http Fail(5))", "IUILogin::SetPage(0)"}));
    }
};

// Supplies main() with an application object, which the timers and the HTTP requests need for
// their event loop. The test class is declared in this source file and not in a header, so the moc
// output has to be included below it.
QTEST_MAIN(TestLogicLogin)
#include "tst_logiclogin.moc"
