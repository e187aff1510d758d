// The transport against the simulated service over HTTPS on loopback: headers, request numbering, the
// sign-in stamp, certificate checking, redirects, the transfer timeout, withdrawn requests and requests
// failed unsent, and connections closed before an answer (sent once more only when that is harmless);
// refused addresses (not web, or plain http, which no request takes) and
// oversized replies, one of them endless, also in this program started again with its memory bounded.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <functional>

#include "ClientConfig.h"
#include "LogLines.h"
#include "MemoryLimit.h"
#include "PlainHttpServer.h"
#include "SimService.h"
#include "StartupGlobals.h"
#include "SystemInfo.h"
#include "http/HttpRequestKeys.h"
#include "http/QZHttpManager.h"
#include "log/QZLog.h"
#include "session/QZUserInfoMgr.h"

namespace {
// Well above the 1000 ms that the slow replies below keep a connection busy, also when the programs run
// slower (a loaded machine, a sanitizer build).
const int kTransferTimeoutMs = 3000;
// Set for this program started by the test of a reply's memory: the endless reply is then taken with the
// address space bounded to this many MiB more than the program has mapped when it begins.
const char* const kHeadroomVariable = "LUMADESK_TEST_ADDRESS_SPACE_HEADROOM_MIB";
// The error line of a reply that no pending request waits for.
const char* const kNotFoundLine = "QNetworkReply::objectName is number but cannot find hander from the map";

// What a handler saw of one reply.
struct STRU_SEEN_REPLY {
    QString strName;  // the reply's object name: the request's number
    QString strKey;
    int iError = 0;
    int iStatus = 0;
    QByteArray location;
    QByteArray body;
    QVariant firstContextValue;
    quint64 uiSignIn = 0;
};

class CRecordingHandler : public IHttpReplay {
public:
    CRecordingHandler() = default;
    // A test that ends early (a failed check returns) leaves requests of its handler in flight: they are
    // withdrawn as the handler goes, so that their replies never reach it in a later test. A private manager
    // drops its own as it goes.
    ~CRecordingHandler() override { CQZHttpManager::GetInstance()->RemoveHandler(this); }
    CRecordingHandler(const CRecordingHandler&) = delete;
    CRecordingHandler& operator=(const CRecordingHandler&) = delete;

    QList<STRU_SEEN_REPLY> m_listSeen;
    // The kinds this handler would send again itself.
    QStringList m_listRetriedKeys;
    // Runs inside the reply call, after the reply has been recorded.
    std::function<void()> m_fnOnReply;

    bool HandleHttpReplay(QNetworkReply* pReply, QString strKey, bool,
                          const STRU_HTTP_REQUEST_CONTEXT& context) override {
        STRU_SEEN_REPLY seen;
        seen.strName = pReply->objectName();
        seen.strKey = strKey;
        seen.iError = pReply->error();
        seen.iStatus = pReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        seen.location = pReply->rawHeader("Location");
        seen.body = pReply->readAll();
        seen.firstContextValue = context.var1;
        seen.uiSignIn = context.uiSignIn;
        m_listSeen.append(seen);
        // A copy: the call may destroy this handler, and its members with it.
        const std::function<void()> fnOnReply = m_fnOnReply;
        if (fnOnReply) {
            fnOnReply();
        }
        return true;
    }

    bool RetriesItself(const QString& strKey) const override { return m_listRetriedKeys.contains(strKey); }
    bool RepliesEndWithSignIn() const override { return m_bRepliesEndWithSignIn; }
    // As a logic object whose replies belong to the sign-in they were asked under.
    bool m_bRepliesEndWithSignIn = false;

    bool WaitFor(int iCount, int iTimeoutMs = 10000) {
        QDeadlineTimer deadline(iTimeoutMs);
        while (m_listSeen.size() < iCount && !deadline.hasExpired()) {
            QTest::qWait(10);
        }
        return m_listSeen.size() >= iCount;
    }
};
}  // namespace

class TestQZHttpManager : public QObject {
    Q_OBJECT

private:
    CSimService m_sim;
    QTemporaryDir m_logDir;

    QString ReadNetworkLog() const {
        QFile file(m_logDir.filePath("Network.log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QUrl Url(const QString& strPath, const QString& strQuery = QString()) const {
        return QUrl(m_sim.ApiBase() + strPath + (strQuery.isEmpty() ? QString() : '?' + strQuery));
    }
    void InjectJson(const QString& strPath, int iDelayMs = 0) {
        QJsonObject injection{{"path", "/us" + strPath}, {"json", QJsonObject{{"code", "20000"}}}};
        if (iDelayMs > 0) {
            injection.insert("delay_ms", iDelayMs);
        }
        QVERIFY(m_sim.Inject(injection));
    }

private slots:
    void initTestCase() {
        QVERIFY(m_sim.Start());
        QVERIFY(!m_sim.WriteClientConfig(kTransferTimeoutMs).isEmpty());
        QCOMPARE(CClientConfig::GetInstance().GetValue("Http/TransferTimeoutMs"), QString::number(kTransferTimeoutMs));
        LogInit(QDir::toNativeSeparators(m_logDir.path()).toStdWString());
    }

    void init() {
        QVERIFY(m_sim.ClearInjections());
        QVERIFY(m_sim.ClearRequests());
    }

    void commonHeadersAreExact() {
        InjectJson("/v4/headers");
        CRecordingHandler handler;
        CQZHttpManager::GetInstance()->Get(Url("/v4/headers"), &handler, "key", true, STRU_HTTP_REQUEST_CONTEXT());
        QVERIFY(handler.WaitFor(1));

        const QJsonArray listRequests = m_sim.Requests("/us/v4/headers");
        QCOMPARE(listRequests.size(), 1);
        const QJsonObject headers = listRequests[0].toObject()["headers"].toObject();
        const QStringList listVersion = globalGetOSVersion().split('.');
        QCOMPARE(headers["x-quzen-appVersion"].toString(),
                 QString("windows;%1;%2").arg(listVersion.value(0), listVersion.value(1)));
        QVERIFY(QRegularExpression("^windows;\\d+;\\d+$").match(headers["x-quzen-appVersion"].toString()).hasMatch());
        QCOMPARE(headers["User-Agent"].toString(),
                 QString("NimboLumadesk/%1 (Windows %2)").arg(globalGetClientVersion(), globalGetOSVersion()));
        QCOMPARE(globalGetOSVersionHeaderValue(), headers["x-quzen-appVersion"].toString());
    }

    void numbersStartAtZeroAndContinueInsideReplyCalls() {
        InjectJson("/v4/numbers");
        CRecordingHandler handler;
        CQZHttpManager* pManager = CQZHttpManager::GetInstance();
        pManager->Get(Url("/v4/numbers"), &handler, "first", true, STRU_HTTP_REQUEST_CONTEXT());
        pManager->Get(Url("/v4/numbers"), &handler, "second", true, STRU_HTTP_REQUEST_CONTEXT());
        QVERIFY(handler.WaitFor(2));
        QStringList listNames{handler.m_listSeen[0].strName, handler.m_listSeen[1].strName};
        listNames.sort();
        QCOMPARE(listNames, QStringList({"0", "1"}));

        // Nothing is pending now: the counter restarts. A request sent from inside the reply call of the only
        // pending request continues the numbering.
        handler.m_listSeen.clear();
        handler.m_fnOnReply = [&]() {
            handler.m_fnOnReply = nullptr;
            pManager->Get(Url("/v4/numbers"), &handler, "nested", true, STRU_HTTP_REQUEST_CONTEXT());
        };
        pManager->Get(Url("/v4/numbers"), &handler, "outer", true, STRU_HTTP_REQUEST_CONTEXT());
        QVERIFY(handler.WaitFor(2));
        QCOMPARE(handler.m_listSeen[0].strKey, QString("outer"));
        QCOMPARE(handler.m_listSeen[0].strName, QString("0"));
        QCOMPARE(handler.m_listSeen[1].strKey, QString("nested"));
        QCOMPARE(handler.m_listSeen[1].strName, QString("1"));
    }

    void contextComesBackUnchanged() {
        InjectJson("/v4/context");
        CRecordingHandler handler;
        const STRU_HTTP_REQUEST_CONTEXT context(QString("uid-7"), 2, 3, 4, 5, 6, QByteArray("seventh"));
        CQZHttpManager::GetInstance()->Get(Url("/v4/context"), &handler, "key", true, context);
        QVERIFY(handler.WaitFor(1));
        QCOMPARE(handler.m_listSeen[0].firstContextValue, QVariant(QString("uid-7")));
    }

    // Every request leaves stamped with the sign-in it was asked under, through the shared manager or a
    // private one, whatever the caller's context said: the reply can be told from one of an ended sign-in.
    void everyRequestCarriesTheCurrentSignIn_data() {
        QTest::addColumn<bool>("privateManager");
        QTest::newRow("shared manager") << false;
        QTest::newRow("private manager") << true;
    }
    void everyRequestCarriesTheCurrentSignIn() {
        QFETCH(bool, privateManager);
        InjectJson("/v4/signin");
        CQZUserInfoMgr* pSession = CQZUserInfoMgr::GetInstance();
        // Two sign-outs: the generation is neither 0 nor what the caller writes below.
        for (int i = 0; i < 2; ++i) {
            pSession->SetAccountType(enum_account_type_quzen);
            pSession->SetAccountType(enum_account_type_none);
        }
        const quint64 uiNow = pSession->GetSignInGeneration();
        QVERIFY(uiNow >= 2);
        STRU_HTTP_REQUEST_CONTEXT context;
        context.uiSignIn = uiNow - 1;
        CQZHttpManager ownManager;
        CQZHttpManager* pManager = privateManager ? &ownManager : CQZHttpManager::GetInstance();
        CRecordingHandler handler;
        pManager->Get(Url("/v4/signin"), &handler, "get", true, context);
        pManager->Post(Url("/v4/signin"), &handler, "post", true, context);
        pManager->Put(Url("/v4/signin"), "body", &handler, "put", true, context);
        pManager->DeleteResource(Url("/v4/signin"), &handler, "delete", true, context);
        QVERIFY(handler.WaitFor(4));
        for (const STRU_SEEN_REPLY& seen : handler.m_listSeen) {
            QVERIFY2(seen.uiSignIn == uiNow, qPrintable(seen.strKey));
        }
    }

    void postHasEmptyBodyAndItsParametersInTheQuery() {
        InjectJson("/v4/post");
        CRecordingHandler handler;
        CQZHttpManager::GetInstance()->Post(Url("/v4/post", "seq=1&userid=7&name=a%20b"), &handler, "key", true,
                                            STRU_HTTP_REQUEST_CONTEXT());
        QVERIFY(handler.WaitFor(1));
        const QJsonArray listRequests = m_sim.Requests("/us/v4/post");
        QCOMPARE(listRequests.size(), 1);
        const QJsonObject request = listRequests[0].toObject();
        QCOMPARE(request["method"].toString(), QString("POST"));
        QCOMPARE(request["query"].toString(), QString("seq=1&userid=7&name=a%20b"));
        QCOMPARE(request["body"].toString(), QString());
        QCOMPARE(request["headers"].toObject()["Content-Length"].toString(), QString("0"));
    }

    void putAndDeleteUseTheirMethods() {
        InjectJson("/v4/resource");
        CRecordingHandler handler;
        CQZHttpManager::GetInstance()->Put(Url("/v4/resource"), "text body", &handler, "put", false,
                                           STRU_HTTP_REQUEST_CONTEXT());
        CQZHttpManager::GetInstance()->DeleteResource(Url("/v4/resource"), &handler, "delete", false,
                                                      STRU_HTTP_REQUEST_CONTEXT());
        QVERIFY(handler.WaitFor(2));
        QStringList listMethods;
        for (const QJsonValue& request : m_sim.Requests("/us/v4/resource")) {
            listMethods << request.toObject()["method"].toString() + ":" + request.toObject()["body"].toString();
        }
        listMethods.sort();
        QCOMPARE(listMethods, QStringList({"DELETE:", "PUT:text body"}));
    }

    void certificateOutsideTheConfiguredCaFails() {
        CSimService untrusted;
        QVERIFY(untrusted.Start(CSimService::DefaultFixture(), true));
        QVERIFY(untrusted.Inject(QJsonObject{{"path", "/us/v4/tls"}, {"json", QJsonObject{{"code", "20000"}}}}));
        InjectJson("/v4/tls");

        CRecordingHandler handler;
        CQZHttpManager::GetInstance()->Get(QUrl(untrusted.ApiBase() + "/v4/tls"), &handler, "untrusted", true,
                                           STRU_HTTP_REQUEST_CONTEXT());
        QVERIFY(handler.WaitFor(1));
        QCOMPARE(handler.m_listSeen[0].iError, int(QNetworkReply::SslHandshakeFailedError));
        QVERIFY(untrusted.Requests().isEmpty());

        // The same request to the server whose certificate the configured CA issued.
        CQZHttpManager::GetInstance()->Get(Url("/v4/tls"), &handler, "trusted", true, STRU_HTTP_REQUEST_CONTEXT());
        QVERIFY(handler.WaitFor(2));
        QCOMPARE(handler.m_listSeen[1].iError, int(QNetworkReply::NoError));
        QCOMPARE(handler.m_listSeen[1].body, QByteArray(R"({"code":"20000"})"));
    }

    void delayedReplyTimesOutIntoTheErrorPath() {
        QVERIFY(m_sim.Inject(QJsonObject{
            {"path", "/us/v4/slow"}, {"delay_ms", 3 * kTransferTimeoutMs}, {"json", QJsonObject{{"code", "20000"}}}}));
        CRecordingHandler handler;
        CQZHttpManager::GetInstance()->Get(Url("/v4/slow"), &handler, "slow", true, STRU_HTTP_REQUEST_CONTEXT());
        QVERIFY(handler.WaitFor(1, 3 * kTransferTimeoutMs));
        QCOMPARE(handler.m_listSeen[0].iError, int(QNetworkReply::OperationCanceledError));
    }

    // A second simulated service started on the port of the running one refuses to start, so that a
    // leftover service can never answer part of a client's requests.
    void secondServiceCannotTakeThePort() {
        QProcess second;
        second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        globalEndWithTest(second);
        second.start(
            CSimService::ProgramFolder() + "/lumadesk-sim-service",
            {"--port", QString::number(m_sim.Port()), "--config", QString::fromLocal8Bit(qgetenv("LUMADESK_CONFIG"))});
        QVERIFY(second.waitForStarted(10000));
        const bool bEnded = second.waitForFinished(30000);
        if (!bEnded) {
            second.kill();
            second.waitForFinished(5000);
        }
        QVERIFY2(bEnded, "the second service bound the port in use");
        QVERIFY(second.exitCode() != 0);
        QVERIFY(m_sim.ClearRequests());
    }

    void droppedConnectionIsAnError() {
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/us/v4/drop"}, {"drop", true}}));
        CRecordingHandler handler;
        CQZHttpManager::GetInstance()->Get(Url("/v4/drop"), &handler, "drop", true, STRU_HTTP_REQUEST_CONTEXT());
        QVERIFY(handler.WaitFor(1));
        QVERIFY(handler.m_listSeen[0].iError != QNetworkReply::NoError);
    }

    // A connection closed once the request arrived, before any answer: the request goes once more only when
    // repeating it is harmless (a read, a deletion); a PUT or a POST may have been carried out and reaches its
    // handler with the failure, also when it went over a connection kept alive from an earlier request (which
    // announces no new connection). Never more than one repeat, and none of a request whose handler tries it
    // again itself. Each row has a manager of its own, so that "fresh" finds no connection kept alive and
    // "warmed" finds exactly the one its first request left.
    void resetConnectionIsResentOnlyWhenHarmless_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("handlerRetries");
        QTest::addColumn<bool>("warmed");  // an earlier answered request left its connection open
        QTest::addColumn<int>("resets");   // requests that find their connection closed; 0 every one
        QTest::addColumn<int>("requests");
        QTest::addColumn<bool>("succeeds");
        for (const bool bWarmed : {false, true}) {
            const char* szConnection = bWarmed ? "warmed" : "fresh";
            QTest::addRow("GET, %s, every try reset", szConnection) << "GET" << false << bWarmed << 0 << 2 << false;
            QTest::addRow("GET, %s, first try reset", szConnection) << "GET" << false << bWarmed << 1 << 2 << true;
            QTest::addRow("DELETE, %s, every try reset", szConnection)
                << "DELETE" << false << bWarmed << 0 << 2 << false;
            QTest::addRow("DELETE, %s, first try reset", szConnection)
                << "DELETE" << false << bWarmed << 1 << 2 << true;
            QTest::addRow("PUT with a body, %s", szConnection) << "PUT" << false << bWarmed << 1 << 1 << false;
            QTest::addRow("POST without a body, %s", szConnection) << "POST" << false << bWarmed << 1 << 1 << false;
            QTest::addRow("GET its handler tries again, %s", szConnection)
                << "GET" << true << bWarmed << 1 << 1 << false;
            QTest::addRow("DELETE its handler tries again, %s", szConnection)
                << "DELETE" << true << bWarmed << 1 << 1 << false;
        }
    }
    void resetConnectionIsResentOnlyWhenHarmless() {
        QFETCH(QString, method);
        QFETCH(bool, handlerRetries);
        QFETCH(bool, warmed);
        QFETCH(int, resets);
        QFETCH(int, requests);
        QFETCH(bool, succeeds);
        InjectJson("/v4/warm");
        InjectJson("/v4/reset");
        QJsonObject reset{{"path", "/us/v4/reset"}, {"reset", true}};
        if (resets > 0) {
            reset.insert("count", resets);
        }
        QVERIFY(m_sim.Inject(reset));
        CRecordingHandler handler;
        CQZHttpManager manager;
        if (warmed) {
            manager.Get(Url("/v4/warm"), &handler, "warm", true, STRU_HTTP_REQUEST_CONTEXT());
            QVERIFY(handler.WaitFor(1));
            QCOMPARE(handler.m_listSeen[0].iError, int(QNetworkReply::NoError));
            handler.m_listSeen.clear();
        }
        const QString key = DEF_QZHTTP_REQUEST_URL_QuZENV5OrderpaymentOrderGenerate;
        if (handlerRetries) {
            handler.m_listRetriedKeys << key;
        }
        if (method == "GET") {
            manager.Get(Url("/v4/reset"), &handler, key, true, STRU_HTTP_REQUEST_CONTEXT());
        } else if (method == "DELETE") {
            manager.DeleteResource(Url("/v4/reset"), &handler, key, true, STRU_HTTP_REQUEST_CONTEXT());
        } else if (method == "PUT") {
            manager.Put(Url("/v4/reset"), "upload", &handler, key, false, STRU_HTTP_REQUEST_CONTEXT());
        } else {
            manager.Post(Url("/v4/reset"), &handler, key, true, STRU_HTTP_REQUEST_CONTEXT());
        }
        QVERIFY(handler.WaitFor(1));
        QVERIFY(!manager.HasPendingRequests());
        const QJsonArray listRequests = m_sim.Requests("/us/v4/reset");
        QCOMPARE(listRequests.size(), requests);
        QCOMPARE(handler.m_listSeen.size(), 1);
        QCOMPARE(handler.m_listSeen[0].iError == QNetworkReply::NoError, succeeds);
        for (const QJsonValue& request : listRequests) {
            QCOMPARE(request.toObject().value("method").toString(), method);
        }
        // The first try went over the connection the warming request left open, or over a new one.
        const QJsonArray listWarm = m_sim.Requests("/us/v4/warm");
        QCOMPARE(listWarm.size(), warmed ? 1 : 0);
        if (warmed) {
            QCOMPARE(listRequests[0].toObject().value("client_port"), listWarm[0].toObject().value("client_port"));
        }
    }

    // With every connection to the host busy, later requests wait for one. When a connection loses its
    // reply, the access manager fails the waiting requests as well; they still go out and succeed, and the
    // request that was written is not repeated.
    void waitingRequestsOutliveAnotherRequestsDroppedConnection() {
        const int iBusy = 5;  // with the dropped request, as many as the connections to one host
        const int iWaiting = 3;
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/us/v4/lost"}, {"drop", true}}));
        InjectJson("/v4/busy", 1000);
        InjectJson("/v4/waiting");
        CRecordingHandler handler;
        CQZHttpManager* pManager = CQZHttpManager::GetInstance();
        for (int i = 0; i < iBusy; ++i) {
            pManager->Get(Url("/v4/busy"), &handler, "busy", true, STRU_HTTP_REQUEST_CONTEXT());
        }
        QTRY_COMPARE(m_sim.Requests("/us/v4/busy").size(), iBusy);
        pManager->Get(Url("/v4/lost"), &handler, "lost", true, STRU_HTTP_REQUEST_CONTEXT());
        for (int i = 0; i < iWaiting; ++i) {
            pManager->Get(Url("/v4/waiting"), &handler, "waiting", true, STRU_HTTP_REQUEST_CONTEXT());
        }
        QVERIFY(handler.WaitFor(iBusy + 1 + iWaiting));
        for (const STRU_SEEN_REPLY& seen : handler.m_listSeen) {
            QVERIFY2((seen.strKey == "lost") == (seen.iError != QNetworkReply::NoError),
                     qPrintable(seen.strKey + ' ' + QString::number(seen.iError)));
        }
        QCOMPARE(m_sim.Requests("/us/v4/waiting").size(), iWaiting);
        QCOMPARE(m_sim.Requests("/us/v4/lost").size(), 1);
        QVERIFY(ReadNetworkLog().contains("resending request"));
    }

    void redirectReachesTheHandlerAsAReply() {
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/us/v4/moved"},
                                         {"status", 302},
                                         {"headers", QJsonObject{{"Location", m_sim.ApiBase() + "/v4/target"}}}}));
        InjectJson("/v4/target");
        CRecordingHandler handler;
        CQZHttpManager::GetInstance()->Get(Url("/v4/moved"), &handler, "moved", false, STRU_HTTP_REQUEST_CONTEXT());
        QVERIFY(handler.WaitFor(1));
        QCOMPARE(handler.m_listSeen[0].iStatus, 302);
        QCOMPARE(handler.m_listSeen[0].iError, int(QNetworkReply::NoError));
        QCOMPARE(handler.m_listSeen[0].location, (m_sim.ApiBase() + "/v4/target").toUtf8());
        QVERIFY(m_sim.Requests("/us/v4/target").isEmpty());
    }

    // Withdrawn requests reach nobody, not even a newer request that took the same number. A withdrawal is no
    // error: it is logged once, as information, and its replies leave no line of their own.
    void withdrawnRequestsNeverReachAHandler() {
        InjectJson("/v4/withdrawn", 500);
        InjectJson("/v4/fresh");
        const QString strLog = m_logDir.filePath("Network.log");
        const int iNotFoundBefore = globalCountLoggedLines(strLog, kNotFoundLine);
        const QString strWithdrawn = "[INFO] Network.log CQZHttpManager: requests withdrawn by their handler: 2";
        const int iWithdrawnBefore = globalCountLoggedLines(strLog, strWithdrawn);
        CQZHttpManager* pManager = CQZHttpManager::GetInstance();
        CRecordingHandler withdrawn;
        pManager->Get(Url("/v4/withdrawn"), &withdrawn, "a", true, STRU_HTTP_REQUEST_CONTEXT());
        pManager->Get(Url("/v4/withdrawn"), &withdrawn, "b", true, STRU_HTTP_REQUEST_CONTEXT());
        pManager->RemoveHandler(&withdrawn);
        pManager->RemoveHandler(nullptr);

        // Nothing is pending: the counter restarts and the newer request takes number 0 again.
        CRecordingHandler newer;
        pManager->Get(Url("/v4/fresh"), &newer, "fresh", true, STRU_HTTP_REQUEST_CONTEXT());
        QVERIFY(newer.WaitFor(1));
        QCOMPARE(newer.m_listSeen[0].strName, QString("0"));
        // One as slow as the withdrawn ones, sent after them, comes back after they would have.
        pManager->Get(Url("/v4/withdrawn"), &newer, "slow", true, STRU_HTTP_REQUEST_CONTEXT());
        QVERIFY(newer.WaitFor(2));
        QCOMPARE(newer.m_listSeen[1].strKey, QString("slow"));
        QCOMPARE(newer.m_listSeen.size(), 2);
        QVERIFY(withdrawn.m_listSeen.isEmpty());
        QCOMPARE(globalCountLoggedLines(strLog, kNotFoundLine) - iNotFoundBefore, 0);
        QCOMPARE(globalCountLoggedLines(strLog, strWithdrawn) - iWithdrawnBefore, 1);
    }

    void handlerWithdrawnInsideItsOwnReplyCall() {
        InjectJson("/v4/self");
        InjectJson("/v4/other", 300);
        CQZHttpManager* pManager = CQZHttpManager::GetInstance();
        CRecordingHandler other;
        auto pDying = new CRecordingHandler;
        // Its reply call ends its life (as a destructor would: it withdraws its requests) and, with nothing
        // pending any more, another handler's request takes the number of the reply being dispatched.
        pDying->m_fnOnReply = [&]() {
            pManager->RemoveHandler(pDying);
            delete pDying;
            pDying = nullptr;
            pManager->Get(Url("/v4/other"), &other, "after", true, STRU_HTTP_REQUEST_CONTEXT());
        };
        pManager->Get(Url("/v4/self"), pDying, "self", true, STRU_HTTP_REQUEST_CONTEXT());
        QVERIFY(other.WaitFor(1));
        QCOMPARE(other.m_listSeen[0].strName, QString("0"));
        QCOMPARE(other.m_listSeen[0].strKey, QString("after"));
        QVERIFY(!pDying);
    }

    void privateInstanceDiscardsPendingOnDestruction() {
        InjectJson("/v4/private", 500);
        CRecordingHandler handler;
        {
            CQZHttpManager privateManager;
            privateManager.Get(Url("/v4/private"), &handler, "private", true, STRU_HTTP_REQUEST_CONTEXT());
        }
        // The same delayed request sent after it is answered after the discarded one would have been.
        CRecordingHandler later;
        CQZHttpManager::GetInstance()->Get(Url("/v4/private"), &later, "later", true, STRU_HTTP_REQUEST_CONTEXT());
        QVERIFY(later.WaitFor(1));
        QVERIFY(handler.m_listSeen.isEmpty());
    }

    // The end of a sign-in ends its requests still in flight whose replies would be dropped unseen, through the
    // shared manager and a private one: nothing stays pending for them (their connections are free at once) and
    // no handler hears of them, and none goes again; the end logs that once, as information, and no error for
    // each. A request whose handler keeps its replies across sign-ins, and one sent after the end, are answered.
    void signInEndEndsItsRequests_data() {
        QTest::addColumn<bool>("privateManager");
        QTest::newRow("shared manager") << false;
        QTest::newRow("private manager") << true;
    }
    void signInEndEndsItsRequests() {
        QFETCH(bool, privateManager);
        // Held far longer than the test: only the test's release ends the holds.
        for (const char* szPath : {"/us/v4/ended", "/us/v4/kept"}) {
            QVERIFY(m_sim.Inject(QJsonObject{{"path", szPath},
                                             {"delay_ms", 600000},
                                             {"release_on", QJsonObject{{"path", QString(szPath) + "-release"}}},
                                             {"json", QJsonObject{{"code", "20000"}}}}));
        }
        InjectJson("/v4/after");
        const QString strLog = m_logDir.filePath("Network.log");
        const QString strEnded = "[INFO] Network.log CQZHttpManager: the sign-in ended: 3 of its requests ended";
        const int iEndedBefore = globalCountLoggedLines(strLog, strEnded);
        const int iNotFoundBefore = globalCountLoggedLines(strLog, kNotFoundLine);
        CQZUserInfoMgr* pSession = CQZUserInfoMgr::GetInstance();
        pSession->SetAccountType(enum_account_type_quzen);
        CQZHttpManager ownManager;
        CQZHttpManager* pManager = privateManager ? &ownManager : CQZHttpManager::GetInstance();
        CRecordingHandler ofTheSignIn;
        ofTheSignIn.m_bRepliesEndWithSignIn = true;
        CRecordingHandler acrossSignIns;
        pManager->Get(Url("/v4/ended"), &ofTheSignIn, "get", true, STRU_HTTP_REQUEST_CONTEXT());
        pManager->DeleteResource(Url("/v4/ended"), &ofTheSignIn, "delete", true, STRU_HTTP_REQUEST_CONTEXT());
        pManager->Post(Url("/v4/ended"), &ofTheSignIn, "post", true, STRU_HTTP_REQUEST_CONTEXT());
        pManager->Get(Url("/v4/kept"), &acrossSignIns, "kept", true, STRU_HTTP_REQUEST_CONTEXT());
        QTRY_COMPARE_WITH_TIMEOUT(m_sim.Requests("/us/v4/ended").size(), 3, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(m_sim.Requests("/us/v4/kept").size(), 1, 30000);

        pSession->SetAccountType(enum_account_type_none);
        pManager->Get(Url("/v4/after"), &ofTheSignIn, "after", true, STRU_HTTP_REQUEST_CONTEXT());
        QVERIFY(ofTheSignIn.WaitFor(1, 30000));
        QCOMPARE(ofTheSignIn.m_listSeen[0].strKey, QString("after"));
        QCOMPARE(ofTheSignIn.m_listSeen[0].iError, int(QNetworkReply::NoError));
        m_sim.Call("GET", "/us/v4/kept-release");
        QVERIFY(acrossSignIns.WaitFor(1, 30000));
        QCOMPARE(acrossSignIns.m_listSeen[0].iError, int(QNetworkReply::NoError));
        // The ended requests are still held at the service, and nothing waits for them any more.
        QVERIFY2(!pManager->HasPendingRequests(), "the ended sign-in's requests are still pending");
        m_sim.Call("GET", "/us/v4/ended-release");
        // A request through the same manager comes back after the release: by then a reply of an ended
        // request, or a request sent again, would have come too.
        pManager->Get(Url("/v4/after"), &ofTheSignIn, "last", true, STRU_HTTP_REQUEST_CONTEXT());
        QVERIFY(ofTheSignIn.WaitFor(2, 30000));
        QCOMPARE(ofTheSignIn.m_listSeen.size(), 2);
        QCOMPARE(ofTheSignIn.m_listSeen[1].strKey, QString("last"));
        QCOMPARE(m_sim.Requests("/us/v4/ended").size(), 3);
        QCOMPARE(acrossSignIns.m_listSeen.size(), 1);
        // Ended on purpose: one line of information, and none at error for each of them.
        QCOMPARE(globalCountLoggedLines(strLog, strEnded) - iEndedBefore, 1);
        QCOMPARE(globalCountLoggedLines(strLog, kNotFoundLine) - iNotFoundBefore, 0);
    }

    // At the program's end the access ends: a request sent after it is refused with a line in the log, leaves
    // nothing pending, never reaches the service or its handler; one in flight then reaches nobody.
    void sendAfterTheAccessEndedIsRefused() {
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/us/v4/atexit"},
                                         {"delay_ms", 600000},
                                         {"release_on", QJsonObject{{"path", "/us/v4/atexit-release"}}},
                                         {"json", QJsonObject{{"code", "20000"}}}}));
        InjectJson("/v4/witness");
        const QString strLog = m_logDir.filePath("Network.log");
        const int iRefusedBefore = globalCountLoggedLines(strLog, "the access has ended");
        CRecordingHandler handler;
        CQZHttpManager manager;
        manager.Get(Url("/v4/atexit"), &handler, "in flight", true, STRU_HTTP_REQUEST_CONTEXT());
        QTRY_COMPARE_WITH_TIMEOUT(m_sim.Requests("/us/v4/atexit").size(), 1, 30000);
        manager.EndAccess();
        QVERIFY(!manager.HasPendingRequests());

        manager.Get(Url("/v4/afterend"), &handler, "get", true, STRU_HTTP_REQUEST_CONTEXT());
        manager.Post(Url("/v4/afterend"), &handler, "post", true, STRU_HTTP_REQUEST_CONTEXT());
        manager.Put(Url("/v4/afterend"), "body", &handler, "put", true, STRU_HTTP_REQUEST_CONTEXT());
        manager.DeleteResource(Url("/v4/afterend"), &handler, "delete", true, STRU_HTTP_REQUEST_CONTEXT());
        QVERIFY2(!manager.HasPendingRequests(), "a request sent after the end is pending");
        QCOMPARE(globalCountLoggedLines(strLog, "the access has ended") - iRefusedBefore, 4);
        m_sim.Call("GET", "/us/v4/atexit-release");
        // Another manager's request goes and comes back: by then a request that had left would have arrived
        // and its handler been called.
        CRecordingHandler witness;
        CQZHttpManager::GetInstance()->Get(Url("/v4/witness"), &witness, "witness", true, STRU_HTTP_REQUEST_CONTEXT());
        QVERIFY(witness.WaitFor(1, 30000));
        QVERIFY(m_sim.Requests("/us/v4/afterend").isEmpty());
        QVERIFY(handler.m_listSeen.isEmpty());
        manager.EndAccess();
    }

    // Only https addresses reach the access manager, pictures and clips included: a refused request fails
    // later, through its handler, and nothing is sent.
    void refusedAddresses_data() {
        QTest::addColumn<QString>("address");  // "PLAIN" the plain-http listener
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("sent");
        const QString api = DEF_QZHTTP_REQUEST_URL_quzendevicelist;
        QTest::newRow("local file") << "FILE" << api << false;
        QTest::newRow("local file, picture") << "FILE" << DEF_QZHTTP_REQUEST_URL_WebImageLoad << false;
        QTest::newRow("data") << "data:text/plain,abc" << api << false;
        QTest::newRow("qrc") << "qrc:/QZClient/Resources/qzlogo_nimbo.ico" << api << false;
        QTest::newRow("ftp") << "ftp://127.0.0.1:9/x" << api << false;
        QTest::newRow("https without host") << "https:///x" << api << false;
        QTest::newRow("plain http, service request") << "PLAIN" << api << false;
        QTest::newRow("plain http, upload") << "PLAIN" << DEF_QZHTTP_REQUEST_URL_QuzenUpLoadLog << false;
        QTest::newRow("plain http, advert picture") << "PLAIN" << DEF_QZHTTP_REQUEST_URL_quzengetADImage << false;
        QTest::newRow("plain http, user photo") << "PLAIN" << DEF_QZHTTP_REQUEST_URL_getuserphoto << false;
        QTest::newRow("plain http, web image") << "PLAIN" << DEF_QZHTTP_REQUEST_URL_WebImageLoad << false;
        QTest::newRow("plain http, alert picture") << "PLAIN" << DEF_QZHTTP_REQUEST_URL_getAlertMsgImg << false;
        QTest::newRow("plain http, cloud picture") << "PLAIN" << DEF_QZHTTP_REQUEST_URL_downloadCloudImage << false;
        QTest::newRow("plain http, alert clip") << "PLAIN" << DEF_QZHTTP_REQUEST_URL_getAlertMsgVideo << false;
        QTest::newRow("https, picture") << "HTTPS" << DEF_QZHTTP_REQUEST_URL_getAlertMsgImg << true;
    }
    void refusedAddresses() {
        QFETCH(QString, address);
        QFETCH(QString, key);
        QFETCH(bool, sent);
        CPlainHttpServer plain;
        QVERIFY(plain.Start());
        QTemporaryDir dir;
        const QString file = dir.filePath("local.txt");
        {
            QFile local(file);
            QVERIFY(local.open(QIODevice::WriteOnly));
            local.write("untouched");
        }
        const QUrl url = address == "FILE"    ? QUrl::fromLocalFile(file)
                         : address == "PLAIN" ? QUrl(plain.Url("/x"))
                         : address == "HTTPS" ? Url("/v4/x")
                                              : QUrl(address);
        InjectJson("/v4/x");
        CRecordingHandler handler;
        CQZHttpManager::GetInstance()->Put(url, "overwritten", &handler, key, false, STRU_HTTP_REQUEST_CONTEXT());
        QVERIFY(handler.m_listSeen.isEmpty());  // never inside the request call
        QVERIFY(handler.WaitFor(1));
        QFile local(file);
        QVERIFY(local.open(QIODevice::ReadOnly));
        QCOMPARE(local.readAll(), QByteArray("untouched"));
        if (sent) {
            QCOMPARE(handler.m_listSeen[0].iError, int(QNetworkReply::NoError));
            QCOMPARE(m_sim.Requests("/us/v4/x").size(), 1);
            QCOMPARE(plain.Connections(), 0);
        } else {
            QCOMPARE(handler.m_listSeen[0].iError, int(QNetworkReply::ProtocolUnknownError));
            QCOMPARE(plain.Connections(), 0);
            QVERIFY(ReadNetworkLog().contains("refused " + key));
        }
    }

    // A body beyond its kind's cap, announced or not, fails the request; one within it arrives whole, also
    // when it comes in chunks (of 64 KiB, the last one short or full), which the service compresses.
    void oversizedReplies_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<bool>("chunked");
        QTest::addColumn<bool>("delivered");
        const QString api = DEF_QZHTTP_REQUEST_URL_quzendevicelist;
        const QString picture = DEF_QZHTTP_REQUEST_URL_getAlertMsgImg;
        const QString clip = DEF_QZHTTP_REQUEST_URL_getAlertMsgVideo;
        const qint64 block = 64 * 1024;
        QTest::newRow("reply at its cap") << api << DEF_QZHTTP_MAX_REPLY_BYTES << false << true;
        QTest::newRow("reply announced beyond") << api << DEF_QZHTTP_MAX_REPLY_BYTES + 1 << false << false;
        QTest::newRow("picture above the reply cap") << picture << DEF_QZHTTP_MAX_REPLY_BYTES + block << false << true;
        QTest::newRow("picture chunked beyond")
            << picture << DEF_QZHTTP_MAX_PICTURE_REPLY_BYTES + block << true << false;
        QTest::newRow("reply chunked, last chunk short") << api << 5 * block + 17 << true << true;
        QTest::newRow("reply chunked, last chunk full") << api << 6 * block << true << true;
        QTest::newRow("reply chunked, at its cap") << api << DEF_QZHTTP_MAX_REPLY_BYTES << true << true;
        QTest::newRow("picture chunked, at its cap") << picture << DEF_QZHTTP_MAX_PICTURE_REPLY_BYTES << true << true;
        QTest::newRow("clip chunked") << clip << 3 * DEF_QZHTTP_MAX_REPLY_BYTES + 17 << true << true;
    }
    void oversizedReplies() {
        QFETCH(QString, key);
        QFETCH(qint64, bytes);
        QFETCH(bool, chunked);
        QFETCH(bool, delivered);
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/us/v4/big"}, {"fill_bytes", double(bytes)}, {"chunked", chunked}}));
        CRecordingHandler handler;
        CQZHttpManager::GetInstance()->Get(Url("/v4/big"), &handler, key, false, STRU_HTTP_REQUEST_CONTEXT());
        QVERIFY(handler.WaitFor(1, 30000));
        if (delivered) {
            QCOMPARE(handler.m_listSeen[0].iError, int(QNetworkReply::NoError));
            QCOMPARE(handler.m_listSeen[0].body, QByteArray(bytes, 'x'));
        } else {
            QCOMPARE(handler.m_listSeen[0].iError, int(QNetworkReply::OperationCanceledError));
            QVERIFY(handler.m_listSeen[0].body.size() <= DEF_QZHTTP_MAX_PICTURE_REPLY_BYTES);
        }
    }

    // An endless reply is cut off at its cap: the transfer ends instead of holding gigabytes.
    void endlessReplyIsCutOff() {
        const int iHeadroomMiB = qEnvironmentVariableIntValue(kHeadroomVariable);
        if (iHeadroomMiB > 0) {
            QVERIFY(limitOwnAddressSpace(iHeadroomMiB));
        }
        QVERIFY(m_sim.Inject(QJsonObject{
            {"path", "/us/v4/endless"}, {"fill_bytes", double(64LL * 1024 * 1024 * 1024)}, {"chunked", true}}));
        CRecordingHandler handler;
        CQZHttpManager::GetInstance()->Get(Url("/v4/endless"), &handler, DEF_QZHTTP_REQUEST_URL_quzendevicelist, true,
                                           STRU_HTTP_REQUEST_CONTEXT());
        QVERIFY(handler.WaitFor(1, 60000));
        QCOMPARE(handler.m_listSeen[0].iError, int(QNetworkReply::OperationCanceledError));
        QVERIFY(ReadNetworkLog().contains(QString("at most %1").arg(DEF_QZHTTP_MAX_REPLY_BYTES)));
    }

    // The same in this program started again, whose address space may grow by 256 MiB only: memory stays
    // bounded while the reply runs, and a reply held beyond its cap would end that program.
    void endlessReplyIsCutOffInBoundedMemory() {
        if (!addressSpaceLimitAvailable()) {
            QSKIP("no address-space limit under a sanitizer");
        }
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kHeadroomVariable, "256");
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {"endlessReplyIsCutOff"});
        QVERIFY(child.waitForFinished(120000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    }
};

QTEST_MAIN(TestQZHttpManager)
#include "tst_qzhttpmanager.moc"
