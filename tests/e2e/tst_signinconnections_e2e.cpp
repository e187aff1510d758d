// The next sign-in never waits behind the requests of the one that ended: the real main window against the
// simulated service and cameras. The service holds the cameras' connection data, which a sign-in asks for as soon
// as the device list is in, far longer than the test runs; the user signs out while they are out and signs in
// again at once. The client opens at most six connections to the service, and these requests fill them: the
// sign-in request reaches the service only because the end of the sign-in ended them.

#include <QApplication>
#include <QJsonObject>
#include <QTest>

#include "E2EClient.h"
#include "UIQZLogin.h"

namespace {

// The connection data of every kind of camera: a RAZ camera's P2P server, the device password.
const char* const kConnectionPaths[] = {"/us/v5/raz/device_info", "/us/v2/devices/password",
                                        "/us/v5/devices/password", "/us/v4/devices/sharepassword"};
const char* const kSignInPath = "/us/v4/users/login";
// Asked for by the test to end every held reply (no route serves it).
const char* const kReleasePath = "/release";
// Far longer than the test: a held reply comes only when the test releases it.
const int kHoldMs = 600000;
// The client's limit for one request, longer than the holds: a held request stays out until it is ended.
const int kTransferTimeoutMs = 900000;
// One step of the user's on a busy machine.
const int kStepMs = 30000;
// The connections the client opens to one service at most.
const int kConnectionsPerHost = 6;

}  // namespace

class TestSignInConnectionsE2E : public QObject {
    Q_OBJECT

    CE2EClient m_client;

    QZClient* Client() { return m_client.m_pClient; }
    CSimService& Sim() { return m_client.m_sim; }

    // How many of the cameras' connection-data requests the service has had since its log was last cleared.
    int ConnectionRequests() {
        int iCount = 0;
        for (const char* szPath : kConnectionPaths) {
            iCount += Sim().Requests(szPath).size();
        }
        return iCount;
    }

    void TypeSignIn() {
        globalRequireLoginChild<CUIQZLogin>(Client(), "page_login")->SetPage(DEF_LOGIN_PAGE_ACCOUNT);
        globalTypeSignIn(Client(), kSimEmail, kSimPassword);
    }

    // No injection left and every held reply sent.
    bool ReleaseHeld() {
        const bool bCleared = Sim().ClearInjections();
        int iStatus = 0;
        Sim().Call("GET", kReleasePath, QByteArray(), &iStatus);
        return bCleared && iStatus == 404;
    }

private slots:
    void initTestCase() {
        // As CE2EClient::Start, with a request limit longer than the holds.
        QVERIFY(Sim().Start());
        QVERIFY(!Sim().WriteClientConfig(kTransferTimeoutMs).isEmpty());
        QString error = globalStartSimCameras(m_client.m_cameras, globalSimCameraFixture());
        QVERIFY2(error.isEmpty(), qPrintable(error));
        pbase::setMediaNetworkOptions(CSimService::CaPath().toStdString(), 15000);
        error = m_client.ShowClient();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(Sim().DropSignInAdvert());
    }

    void cleanupTestCase() {
        if (Client() && Client()->IsMainPage() == 1) {
            Client()->Logout();
        }
        QVERIFY(ReleaseHeld());
        m_client.Stop();
    }

    void nextSignInGoesAtOnce() {
        QVERIFY(Sim().ClearRequests());
        for (const char* szPath : kConnectionPaths) {
            QVERIFY(Sim().Inject(QJsonObject{
                {"path", szPath}, {"delay_ms", kHoldMs}, {"release_on", QJsonObject{{"path", kReleasePath}}}}));
        }
        TypeSignIn();
        QTRY_COMPARE_WITH_TIMEOUT(Client()->IsMainPage(), 1, kStepMs);
        // Every connection the client may open to the service carries one of them.
        QTRY_VERIFY2_WITH_TIMEOUT(ConnectionRequests() >= kConnectionsPerHost,
                                  qPrintable(QString("only %1 connection-data requests").arg(ConnectionRequests())),
                                  kStepMs);
        QVERIFY(globalSignOutE2E(Client(), kStepMs));

        QVERIFY(Sim().ClearRequests());
        TypeSignIn();
        const bool bAsked = QTest::qWaitFor([this] { return !Sim().Requests(kSignInPath).isEmpty(); }, kStepMs);
        QVERIFY2(bAsked, "the sign-in request never reached the service while the ended sign-in's requests were held");
        QTRY_COMPARE_WITH_TIMEOUT(Client()->IsMainPage(), 1, kStepMs);
        // The ended requests told the user nothing.
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(TestSignInConnectionsE2E)
#include "tst_signinconnections_e2e.moc"
