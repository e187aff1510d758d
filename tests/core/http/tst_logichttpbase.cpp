// The logic base's reply dispatch against the simulated service: which reply operation each kind of
// answer reaches, the session end on "20202" / -13, the send log line, and signed requests checked by
// the service.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include "ClientConfig.h"
#include "FakeInterfaceMgr.h"
#include "GlobalJson.h"
#include "HttpIdle.h"
#include "LogLines.h"
#include "QZRecordingDoubles.h"
#include "SimService.h"
#include "http/LogicHttpBase.h"
#include "http/SignedRequest.h"
#include "interface/QZCommonDlg.h"
#include "log/QZLog.h"
#include "session/QZUserInfoMgr.h"

namespace {
// Sends real requests through CLogicHttpBase to a simulated service on this machine and compares,
// as short strings, which reply operation was reached. A test injects an answer for a path, sends
// from a CRecordingLogic, lets the event loop run until enough calls are recorded, then checks
// that list together with the message boxes shown and the Logout() calls. The service must be
// started and the client configuration written before the first request. The replaced message box
// is a plain function, so its behaviour and its record sit in globals that init() resets.
const int kTransferTimeoutMs = 1500;
const qint64 kDemoUserId = 1000001;  // the default fixture's account
const char* const kDemoToken = "tk-demo-7f41c2d98e5a4b36";
const char* const kDemoTokenSecret = "ts-demo-0c9e2b7a51d84f63";

// Records every reply operation as "json:<key>:<code>", "error:<key>:<error>" or "raw:<key>:<error>".
class CRecordingLogic : public CLogicHttpBase {
public:
    // One entry per reply operation, in order of arrival. Requests sent together may be answered
    // in any order, so tests with several different answers sort this list before comparing it.
    QStringList m_listCalls;
    // Runs at the end of a JSON reply only, not for an error or a raw reply. Empty means nothing
    // extra happens.
    std::function<void()> m_fnOnJson;

    // A raw reply is judged as every receiver of one judges it.
    void DealHttpReplayRaw(QString strKey, QNetworkReply* pReply, const STRU_HTTP_REQUEST_CONTEXT&) override {
        // The value comes from globalGetReplyError() because Qt itself reports a 302 as NoError.
        // The row "raw redirect with a body" expects the not-success value here, while a 204 has
        // to give 0.
        m_listCalls << QString("raw:%1:%2").arg(strKey).arg(globalGetReplyError(pReply));
    }
    void DealHttpReplayJson(QString, QString strKey, cJSON* pRoot, const STRU_HTTP_REQUEST_CONTEXT&) override {
        const cJSON* pCode = cJSON_GetObjectItemCaseSensitive(pRoot, "code");
        // Stays "-" when the reply has no code, since cJSON's type checks return false for a null
        // item. The record loses the type: the string "20202" and the number 20202 would look the
        // same, so the rows tell them apart by the operation reached.
        QString strCode = "-";
        if (cJSON_IsString(pCode)) {
            strCode = QString::fromUtf8(pCode->valuestring);
        } else if (cJSON_IsNumber(pCode)) {
            strCode = QString::number(pCode->valueint);
        }
        m_listCalls << QString("json:%1:%2").arg(strKey, strCode);
        const std::function<void()> fnOnJson = m_fnOnJson;  // the call may destroy this object
        if (fnOnJson) {
            // Has to stay the last statement: the callback may delete this object, after which no
            // member can be touched. The local copy keeps the running function and its captures
            // alive meanwhile.
            fnOnJson();
        }
    }
    void DealHttpReplayJsonError(QString, QString strKey, int iError, const STRU_HTTP_REQUEST_CONTEXT&) override {
        // iError holds either a QNetworkReply error or one of the DEF_QZHTTP_ERROR values: an HTML
        // page gives the invalid-reply value, a 500 gives Qt's InternalServerError.
        m_listCalls << QString("error:%1:%2").arg(strKey).arg(iError);
    }
};

// Replies are delivered by the event loop, so the wait has to run it; a sleep would receive
// nothing. Returns true as soon as iCount is reached, even if more follow, and false at the
// timeout. The list is read by reference, so the logic object owning it must outlive the wait;
// tests that delete theirs watch a pointer instead.
bool WaitForCalls(const QStringList& listCalls, int iCount, int iTimeoutMs = 10000) {
    QDeadlineTimer deadline(iTimeoutMs);
    while (listCalls.size() < iCount && !deadline.hasExpired()) {
        QTest::qWait(10);
    }
    // Judged by the list and not by the deadline, so a reply that came during the last 10 ms step
    // still counts.
    return listCalls.size() >= iCount;
}

// The message box: recorded, and modal like the real one (a nested event loop in which other replies
// are dispatched).
QStringList g_listDialogs;
// How long the message box keeps its event loop running. A value above the service's answer time
// lets other replies be dispatched inside the box.
int g_iDialogLoopMs = 0;
std::function<void()> g_fnInDialog;  // runs while the message box is open
// Notes the text and button mask as "text|mask", runs the test's callback, then runs the event
// loop and answers OK. The callback goes first, so an object it deletes is already gone when the
// loop dispatches further events.
int RecordingShowDlg(const QString& strText, int iButtonMask) {
    g_listDialogs << QString("%1|%2").arg(strText).arg(iButtonMask);
    if (g_fnInDialog) {
        g_fnInDialog();
    }
    QTest::qWait(g_iDialogLoopMs);
    return DEF_COMMONDLG_RESULT_OK;
}
}  // namespace

// Qt Test runs the private slots in the order they are declared. The service and the log folder
// are shared by the whole run, so Network.log keeps growing; a test that counts lines has to
// compare with the count it took before.
class TestLogicHttpBase : public QObject {
    Q_OBJECT

private:
    CSimService m_sim;
    QTemporaryDir m_logDir;

    // strPath comes without a leading slash. The base already ends in the "/us" part, so "v4/slow"
    // is requested as "/us/v4/slow", which is the path to use when injecting an answer.
    QUrl Url(const QString& strPath) const { return QUrl(m_sim.ApiBase() + '/' + strPath); }
    // Gives an empty string when the file cannot be opened. A check that something is absent would
    // then pass, so it needs a check for something present beside it.
    QString ReadLog(const QString& strName) const {
        QFile file(m_logDir.filePath(strName));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private slots:
    // Runs once, and Qt Test skips the tests if a check in here fails. The timeout written to the
    // configuration is the one the slow-reply test builds its delay on.
    void initTestCase() {
        QVERIFY(m_sim.Start());
        QVERIFY(!m_sim.WriteClientConfig(kTransferTimeoutMs).isEmpty());
        LogInit(QDir::toNativeSeparators(m_logDir.path()).toStdWString());
        globalSetShowCommonDlgFunc(&RecordingShowDlg);
    }

    // Qt Test calls this before each test function and also before each data row, so an answer
    // injected by one row cannot serve the next.
    void init() {
        QVERIFY(m_sim.ClearInjections());
        QVERIFY(m_sim.ClearRequests());
        g_listDialogs.clear();
        g_iDialogLoopMs = 0;
        // The callback captures local variables of the test that set it by reference, so it must
        // not stay set once that test has returned.
        g_fnInDialog = nullptr;
    }

    // Which reply operation each answer reaches; every JSON request ends in exactly one of them.
    void dispatch_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("expectJson");
        QTest::addColumn<QJsonObject>("injection");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("logouts");

        // Three kinds of key with different rules. The first needs a string code and ends the
        // session on "20202"; the second needs a numeric code and ends it on -13; the third takes
        // whatever JSON arrives, with or without a code, and does not end the session.
        const QString own = DEF_QZHTTP_REQUEST_URL_quzendevicelist;
        const QString partner = DEF_QZHTTP_REQUEST_URL_morrowdevicelist;
        const QString unchecked = DEF_QZHTTP_REQUEST_URL_qz_GetAlertListDel;
        const QString invalid = QString::number(DEF_QZHTTP_ERROR_INVALID_REPLY);
        // Builds the injection without a path; dispatch() adds the same path to each row.
        auto json = [](const QJsonObject& body) { return QJsonObject{{"json", body}}; };
        auto text = [](const QString& strBody, const QString& strType) {
            return QJsonObject{{"body", strBody}, {"content_type", strType}};
        };

        QTest::newRow("own success") << own << true << json({{"code", "20000"}, {"data", QJsonObject()}})
                                     << "json:" + own + ":20000" << 0;
        // An expired session is not an error reply: the parser still receives the code, in
        // addition to the one message box and the one Logout().
        QTest::newRow("own expired") << own << true << json({{"code", "20202"}}) << "json:" + own + ":20202" << 1;
        // The type of the code counts as much as its value. The number 20202 makes an own reply
        // invalid, so it goes to the error operation and must not sign the user out.
        QTest::newRow("own numeric 20202")
            << own << true << json({{"code", 20202}}) << "error:" + own + ":" + invalid << 0;
        QTest::newRow("own without code") << own << true << json({{"msg", "x"}}) << "error:" + own + ":" + invalid << 0;
        QTest::newRow("own html page") << own << true << text("<html><body>busy</body></html>", "text/html")
                                       << "error:" + own + ":" + invalid << 0;
        QTest::newRow("own empty body") << own << true << text("", "application/json") << "error:" + own + ":" + invalid
                                        << 0;
        // The transport error wins although the body is JSON with a string code. The expected
        // number is Qt's own error value, not the status 500.
        QTest::newRow("own http 500") << own << true
                                      << QJsonObject{{"status", 500}, {"json", QJsonObject{{"code", "1"}}}}
                                      << "error:" + own + ":" + QString::number(QNetworkReply::InternalServerError)
                                      << 0;
        // A status other than 2xx is a failure whatever the body says: a redirect is never followed, and its
        // body is not the service's answer.
        const QString notSuccess = QString::number(DEF_QZHTTP_ERROR_NOT_SUCCESS_STATUS);
        const QJsonObject success{{"code", "20000"}, {"data", QJsonObject()}};
        // Each row carries a body that would be a success under a 2xx status, so only the status
        // can send it to the error operation.
        for (const int iStatus : {301, 302, 303, 307, 308}) {
            QTest::newRow(qPrintable(QString("own %1 with a success body").arg(iStatus)))
                << own << true
                << QJsonObject{{"status", iStatus},
                               {"headers", QJsonObject{{"Location", "http://127.0.0.1:9/us/v4/dispatch"}}},
                               {"json", success}}
                << "error:" + own + ":" + notSuccess << 0;
        }
        // The body holds the partner's expiry code, yet no logout is expected: the status has to
        // be judged before the code is looked at.
        QTest::newRow("partner redirect") << partner << true
                                          << QJsonObject{{"status", 302},
                                                         {"headers", QJsonObject{{"Location", "/partner/x"}}},
                                                         {"json", QJsonObject{{"code", -13}}}}
                                          << "error:" + partner + ":" + notSuccess << 0;
        // Guards against accepting only 200: another 2xx status leads to the normal judgement of
        // the body.
        QTest::newRow("own 201") << own << true << QJsonObject{{"status", 201}, {"json", success}}
                                 << "json:" + own + ":20000" << 0;
        QTest::newRow("partner success") << partner << true << json({{"code", 0}}) << "json:" + partner + ":0" << 0;
        QTest::newRow("partner expired") << partner << true << json({{"code", -13}}) << "json:" + partner + ":-13" << 1;
        QTest::newRow("partner string code")
            << partner << true << json({{"code", "-13"}}) << "error:" + partner + ":" + invalid << 0;
        QTest::newRow("unchecked 20202") << unchecked << true << json({{"code", "20202"}})
                                         << "json:" + unchecked + ":20202" << 0;
        QTest::newRow("unchecked without code")
            << unchecked << true << json({{"data", 1}}) << "json:" + unchecked + ":-" << 0;
        // Unchecked refers to the code only. A body that is not JSON still ends in the error
        // operation.
        QTest::newRow("unchecked not json")
            << unchecked << true << text("plain", "text/plain") << "error:" + unchecked + ":" + invalid << 0;
        // With expectJson false even a connection closed without an answer reaches the raw
        // operation, and the receiver has to look at the error itself.
        QTest::newRow("raw dropped") << own << false << QJsonObject{{"drop", true}}
                                     << "raw:" + own + ":" + QString::number(QNetworkReply::RemoteHostClosedError) << 0;
        QTest::newRow("raw html") << own << false << text("<html/>", "text/html") << "raw:" + own + ":0" << 0;
        QTest::newRow("raw redirect with a body")
            << own << false
            << QJsonObject{{"status", 302}, {"headers", QJsonObject{{"Location", "/x"}}}, {"body", "picture"}}
            << "raw:" + own + ":" + notSuccess << 0;
        QTest::newRow("raw 204") << own << false << QJsonObject{{"status", 204}} << "raw:" + own + ":0" << 0;
    }

    void dispatch() {
        QFETCH(QString, key);
        QFETCH(bool, expectJson);
        QFETCH(QJsonObject, injection);
        QFETCH(QString, expected);
        QFETCH(int, logouts);

        // Locals are destroyed in reverse order, so the logic object goes first, then the main
        // frame double, and the registry that was given its address last.
        CFakeInterfaceMgr registry;
        CRecordingUIMain main;
        main.m_bWindowShown = true;
        registry.Register(DEF_QZ_INTERFACE_ID_UIMAIN, &main);
        // Must match the address requested below. QFETCH made a local copy, so the row's own data
        // stays unchanged.
        injection.insert("path", "/us/v4/dispatch");
        QVERIFY(m_sim.Inject(injection));

        CRecordingLogic logic;
        logic.SendRequest(Url("v4/dispatch"), key, expectJson, STRU_HTTP_REQUEST_CONTEXT());
        QVERIFY(WaitForCalls(logic.m_listCalls, 1));
        QTest::qWait(50);  // nothing else follows
        QCOMPARE(logic.m_listCalls, QStringList{expected});
        // The row's number serves for both counts: 1 means one sign-out and one message box, 0
        // means neither happened.
        QCOMPARE(main.Calls().count("Logout()"), logouts);
        QCOMPARE(g_listDialogs.size(), logouts);
        if (logouts) {
            QCOMPARE(g_listDialogs[0], QString("Your login session has expired, please log in again|1"));
        }
    }

    void timeoutAndCertificateFailureReachTheErrorOperation() {
        // The answer is held for 3 * 1500 = 4500 ms, so the 1500 ms transfer timeout ends the
        // request first. Qt reports that as OperationCanceledError.
        QVERIFY(m_sim.Inject(QJsonObject{
            {"path", "/us/v4/slow"}, {"delay_ms", 3 * kTransferTimeoutMs}, {"json", QJsonObject{{"code", "20000"}}}}));
        CSimService untrusted;
        // This second service has a certificate the client does not accept, so the request to it
        // fails in the TLS handshake, before any HTTP answer.
        QVERIFY(untrusted.Start(CSimService::DefaultFixture(), true));

        CRecordingLogic logic;
        const QString key = DEF_QZHTTP_REQUEST_URL_quzenlogin;
        logic.SendRequest(Url("v4/slow"), key, true, STRU_HTTP_REQUEST_CONTEXT());
        logic.PostRequest(QUrl(untrusted.ApiBase() + "/v4/users/login"), key, true, STRU_HTTP_REQUEST_CONTEXT());
        QVERIFY(WaitForCalls(logic.m_listCalls, 2, 3 * kTransferTimeoutMs));
        // The two failures may come in either order. The keys are equal, so sorting puts them by
        // error value: OperationCanceledError is 5 and SslHandshakeFailedError is 6.
        logic.m_listCalls.sort();
        QCOMPARE(logic.m_listCalls,
                 QStringList({QString("error:%1:%2").arg(key).arg(QNetworkReply::OperationCanceledError),
                              QString("error:%1:%2").arg(key).arg(QNetworkReply::SslHandshakeFailedError)}));
        QVERIFY(ReadLog("Network.log").contains("slot_sslErrors"));
    }

    void concurrentExpiredRepliesSignOutOnce() {
        CFakeInterfaceMgr registry;
        CRecordingUIMain main;
        main.m_bWindowShown = true;
        registry.Register(DEF_QZ_INTERFACE_ID_UIMAIN, &main);
        g_iDialogLoopMs = 1000;  // the other replies arrive while the message box is open
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/us/v4/devices/list"}, {"json", QJsonObject{{"code", "20202"}}}}));
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/us/v5/cloud/stats"}, {"json", QJsonObject{{"code", "20202"}}}}));
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/us/v4/alerts/list"}, {"json", QJsonObject{{"code", "20202"}}}}));

        CRecordingLogic logic;
        logic.SendRequest(Url("v4/devices/list"), DEF_QZHTTP_REQUEST_URL_quzendevicelist, true, {});
        logic.SendRequest(Url("v5/cloud/stats"), DEF_QZHTTP_REQUEST_URL_QuZenV5CloudStats, true, {});
        logic.SendRequest(Url("v4/alerts/list"), DEF_QZHTTP_REQUEST_URL_qz_GetAlertList, true, {});
        // Each of the three replies still reaches its parser, although only the first one handled
        // may open the message box and sign out.
        QVERIFY(WaitForCalls(logic.m_listCalls, 3));
        QCOMPARE(main.Calls().count("Logout()"), 1);
        QCOMPARE(g_listDialogs.size(), 1);
        // Sorting compares character codes, so a capital Q comes before a small q, and "qu" before
        // "qz". The expected list is written in that order.
        logic.m_listCalls.sort();
        QCOMPARE(logic.m_listCalls, QStringList({"json:DEF_QZHTTP_REQUEST_URL_QuZenV5CloudStats:20202",
                                                 "json:DEF_QZHTTP_REQUEST_URL_quzendevicelist:20202",
                                                 "json:DEF_QZHTTP_REQUEST_URL_qz_GetAlertList:20202"}));
    }

    void expiredReplyWithoutMainFrameOrRegistry() {
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/us/v4/devices/list"}, {"json", QJsonObject{{"code", "20202"}}}}));
        CRecordingLogic logic;
        {
            // The sign-in page is shown: nothing happens beyond the parser.
            CFakeInterfaceMgr registry;
            CRecordingUIMain main;
            main.m_bWindowShown = true;
            // Page 0 alone makes the difference: with the window shown and the page left at the
            // double's default, the other tests do get their Logout().
            main.m_iMainPage = 0;
            registry.Register(DEF_QZ_INTERFACE_ID_UIMAIN, &main);
            logic.SendRequest(Url("v4/devices/list"), DEF_QZHTTP_REQUEST_URL_quzendevicelist, true, {});
            QVERIFY(WaitForCalls(logic.m_listCalls, 1));
            QCOMPARE(main.Calls().count("Logout()"), 0);
        }
        // No registry at all (before the main window exists, after it is gone).
        QVERIFY(!globalGetInterfaceMgr());
        logic.SendRequest(Url("v4/devices/list"), DEF_QZHTTP_REQUEST_URL_quzendevicelist, true, {});
        QVERIFY(WaitForCalls(logic.m_listCalls, 2));
        QCOMPARE(logic.m_listCalls, QStringList({"json:DEF_QZHTTP_REQUEST_URL_quzendevicelist:20202",
                                                 "json:DEF_QZHTTP_REQUEST_URL_quzendevicelist:20202"}));
        // Covers both requests: neither the sign-in page nor the absent registry may lead to a
        // message box.
        QVERIFY(g_listDialogs.isEmpty());
    }

    void logicDestroyedInsideItsReplyOrTheSessionMessage() {
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/us/v4/devices/list"}, {"json", QJsonObject{{"code", "20000"}}}}));
        QVERIFY(m_sim.Inject(
            QJsonObject{{"path", "/us/v4/slow"}, {"delay_ms", 300}, {"json", QJsonObject{{"code", "20000"}}}}));
        QStringList listSurvivor;
        auto pLogic = new CRecordingLogic;
        // The recorded calls are copied out before the delete, because the list dies with the
        // object. pLogic is captured by reference, so setting it to null is what the wait below
        // sees.
        pLogic->m_fnOnJson = [&]() {
            listSurvivor = pLogic->m_listCalls;
            delete pLogic;
            pLogic = nullptr;
        };
        pLogic->SendRequest(Url("v4/devices/list"), DEF_QZHTTP_REQUEST_URL_quzendevicelist, true, {});
        // Still unanswered when the first reply deletes the object, as it is held for 300 ms. The
        // destruction has to withdraw it.
        pLogic->SendRequest(Url("v4/slow"), DEF_QZHTTP_REQUEST_URL_quzendevicelist, true, {});
        QTRY_VERIFY(!pLogic);
        QVERIFY(globalWaitHttpIdle());  // a slow request not withdrawn would have answered by now
        QCOMPARE(listSurvivor, QStringList({"json:DEF_QZHTTP_REQUEST_URL_quzendevicelist:20000"}));

        // Destroyed while the session-end message box runs its loop: its parser is not called any more.
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/us/v4/devices/list"}, {"json", QJsonObject{{"code", "20202"}}}}));
        CFakeInterfaceMgr registry;
        CRecordingUIMain main;
        main.m_bWindowShown = true;
        registry.Register(DEF_QZ_INTERFACE_ID_UIMAIN, &main);
        auto pDoomed = new CRecordingLogic;
        bool bParserRan = false;
        pDoomed->m_fnOnJson = [&]() { bParserRan = true; };
        // Deletes the object whose own reply opened the message box, while the handling of that
        // reply is still on the call stack. The sign-out is expected to go through all the same.
        g_fnInDialog = [&]() {
            delete pDoomed;
            pDoomed = nullptr;
        };
        pDoomed->SendRequest(Url("v4/devices/list"), DEF_QZHTTP_REQUEST_URL_quzendevicelist, true, {});
        QTRY_VERIFY(!pDoomed);
        QTest::qWait(100);
        QCOMPARE(main.Calls().count("Logout()"), 1);
        QCOMPARE(g_listDialogs.size(), 1);
        QVERIFY(!bParserRan);
    }

    // A reply of an ended sign-in is ordinary (the end aborts its requests, but one already finished may still
    // come): it is dropped unseen, and the log says so as information.
    void replyOfAnEndedSignInIsDroppedAsInformation() {
        CQZUserInfoMgr* pSession = CQZUserInfoMgr::GetInstance();
        pSession->SetAccountType(enum_account_type_quzen);
        STRU_HTTP_REQUEST_CONTEXT context;
        // The generation is taken while signed in. Going back to no account type ends the sign-in
        // and moves the generation on, so the context now belongs to an older one.
        context.uiSignIn = pSession->GetSignInGeneration();
        pSession->SetAccountType(enum_account_type_none);
        const QString strLog = m_logDir.filePath("Network.log");
        const QString strLine =
            "[INFO] Network.log CLogicHttpBase::HandleHttpReplay: reply of an ended sign-in dropped(late)";
        // The log is shared with the other tests, so only the increase by one line says anything
        // about this one.
        const int iBefore = globalCountLoggedLines(strLog, strLine);
        CRecordingLogic logic;
        // A null reply is enough, because an outdated context has to be noticed before the reply
        // is used. True means the reply counts as handled.
        QVERIFY(logic.HandleHttpReplay(nullptr, "late", true, context));
        QTRY_COMPARE(globalCountLoggedLines(strLog, strLine), iBefore + 1);
        QVERIFY(logic.m_listCalls.isEmpty());
    }

    void sendLogHoldsKeyAndPathNeverTheQuery() {
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/us/v4/devices/list"}, {"json", QJsonObject{{"code", "20000"}}}}));
        CRecordingLogic logic;
        // The address holds the values the log must not show: the uid parameter, the user id, the
        // token and the signature.
        const QUrl url = globalMakeSignedRequestUrl(m_sim.ApiBase(), "v4/devices/list", {{"uid", "CAM-0001"}},
                                                    kDemoUserId, kDemoToken, kDemoTokenSecret);
        logic.SendRequest(url, DEF_QZHTTP_REQUEST_URL_quzendevicelist, true, {});
        logic.PostRequest(url, DEF_QZHTTP_REQUEST_URL_quzendevicelist, true, {});
        QVERIFY(WaitForCalls(logic.m_listCalls, 2));

        const QString strLog = ReadLog("Network.log");
        QVERIFY(strLog.contains(
            "CLogicHttpBase::SendRequest: url=DEF_QZHTTP_REQUEST_URL_quzendevicelist(/us/v4/devices/list)"));
        QVERIFY(strLog.contains(
            "CLogicHttpBase::PostRequest: url=DEF_QZHTTP_REQUEST_URL_quzendevicelist(/us/v4/devices/list)"));
        // Searches the whole log so far, including lines written by earlier tests. The two checks
        // above have already shown that the log could be read, so an empty text cannot pass here
        // unnoticed.
        for (const char* szSecret : {"hmac", "userid", "seq=", "CAM-0001", kDemoToken, "?"}) {
            QVERIFY2(!strLog.contains(szSecret), szSecret);
        }
    }

    // The service checks every signed request, so a signing mistake shows up as a refusal.
    void signedRequests_data() {
        QTest::addColumn<QString>("tokenSecret");
        QTest::addColumn<qint64>("userId");
        QTest::addColumn<QString>("signature");
        QTest::addColumn<QString>("code");

        // The last two columns go together: a signature the service judges "good" gets the
        // injected answer, a "bad" one gets a refusal code.
        QTest::newRow("good") << kDemoTokenSecret << kDemoUserId << "good"
                              << "20000";
        QTest::newRow("wrong secret") << "ts-wrong" << kDemoUserId << "bad"
                                      << "40100";
        // The secret is the right one here and only the user id differs, so this row and the one
        // above each change a single input of the signing.
        QTest::newRow("unknown user") << kDemoTokenSecret << qint64(42) << "bad"
                                      << "40100";
    }

    void signedRequests() {
        QFETCH(QString, tokenSecret);
        QFETCH(qint64, userId);
        QFETCH(QString, signature);
        QFETCH(QString, code);
        // A success is injected for the refused rows as well. They expect 40100, so the service's
        // signature check has to come before the injected answer.
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/us/v5/cloud/stats"}, {"json", QJsonObject{{"code", "20000"}}}}));

        // Values with characters that are encoded in the address but signed as they are.
        const QUrl url = globalMakeSignedRequestUrl(m_sim.ApiBase(), "v5/cloud/stats",
                                                    {{"uid", "a b+c&d=e/f"}, {"start_time", "1700000000"}}, userId,
                                                    kDemoToken, tokenSecret);
        CRecordingLogic logic;
        logic.SendRequest(url, DEF_QZHTTP_REQUEST_URL_QuZenV5CloudStats, true, {});
        QVERIFY(WaitForCalls(logic.m_listCalls, 1));
        // A refusal is a well-formed reply with a string code, so it reaches the JSON operation
        // and not the error one.
        QCOMPARE(logic.m_listCalls, QStringList{"json:DEF_QZHTTP_REQUEST_URL_QuZenV5CloudStats:" + code});

        const QJsonArray listRequests = m_sim.Requests("/us/v5/cloud/stats");
        QCOMPARE(listRequests.size(), 1);
        const QString strQuery = listRequests[0].toObject()["query"].toString();
        // The parameters keep the order they were given, after seq and userid, with hmac last. In
        // the value "a b+c&d=e/f" a space becomes %20 and a plus %2B. A single arg() call replaces
        // only the lowest marker, %1, so these codes stay intact; a second call would damage %2B
        // and %2F.
        QVERIFY2(strQuery.startsWith(
                     QString("seq=1&userid=%1&uid=a%20b%2Bc%26d%3De%2Ff&start_time=1700000000&hmac=").arg(userId)),
                 qPrintable(strQuery));
        QCOMPARE(listRequests[0].toObject()["signature"].toString(), signature);
    }

    void keyTablesHoldTheCheckedKinds() {
        QVERIFY(globalIsQZServerRequestType(DEF_QZHTTP_REQUEST_URL_quzenlogin));
        QVERIFY(globalIsQZServerRequestType(DEF_QZHTTP_REQEST_URL_QuzenV5CloudDevices));
        QVERIFY(globalIsQZServerRequestType(DEF_QZHTTP_REQUEST_URL_qzget_v5cloudimages));
        QVERIFY(!globalIsQZServerRequestType(DEF_QZHTTP_REQUEST_URL_morrowdevicelist));
        QVERIFY(!globalIsQZServerRequestType(DEF_QZHTTP_REQUEST_UTL_qz_v4usersresend_activation_code));
        QVERIFY(globalIsWQServerRequestType(DEF_QZHTTP_REQUEST_URL_wq_GetUserDeviceData));
        // A key counts only when it is in the table itself: this one begins like the key above it
        // and still must not match.
        QVERIFY(!globalIsWQServerRequestType(DEF_QZHTTP_REQUEST_URL_wq_GetUserDeviceDataOneDay));
        QVERIFY(!globalIsWQServerRequestType(DEF_QZHTTP_REQUEST_URL_quzenlogin));
    }
};

// Supplies main() with an application object, whose event loop the waits above depend on. The
// include after it is needed because a class with Q_OBJECT is defined in a source file.
QTEST_MAIN(TestLogicHttpBase)
#include "tst_logichttpbase.moc"
