// The binding logic against the simulated service: the Wi-Fi password scramble, the QR text read back
// from the image with zbarimg, the bind check's replies and timing rules (check_after, retries, the
// 100-second limit checked before each send, waits bounded by a second and the time left, stale
// replies), a sign-in that ends during a check, the rename with its signed UTF-8 name, and the signatures
// the service sees.

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "ClientConfig.h"
#include "FakeInterfaceMgr.h"
#include "GlobalClock.h"
#include "GlobalSetting.h"
#include "HttpIdle.h"
#include "LogicBindDevice.h"
#include "QZRecordingDoubles.h"
#include "RegionLanguageMgr.h"
#include "SimCameraProcess.h"
#include "SimService.h"
#include "SimSession.h"
#include "log/QZLog.h"
#include "session/QZUserInfoMgr.h"

namespace {

const qint64 kUserId = 1000001;
const char* const kGetPath = "/us/v2/qrcode/get_bindkey";
const char* const kCheckPath = "/us/v2/qrcode/check_bindkey";
const char* const kEditPath = "/us/v2/devices/edit";
const QString kKey = QStringLiteral("klGGRln6VKMhgo2BFat3jVHQ0Xufe6CPSY15KwOAoSuBJIAR2h4cP5zjLTlrXF6EygbQn5");

// The time scale of the checks that must see the camera bound before the limit: the 100-second limit in 20 s
// of real time, far above a check's round trips and the camera's control calls on a busy machine, and the
// service's 3-second wait in 0.6 s.
const double kRoomyScale = 0.2;

qint64 g_llNow = 0;
qint64 steppedClock() {
    return g_llNow;
}

// The camera's side of the scramble: the same operation undoes it.
QByteArray descramble(const QByteArray& scrambled, const QString& strKey) {
    const QByteArray key = strKey.toLatin1();
    QByteArray out(scrambled.size(), '\0');
    for (int i = 0; i < scrambled.size(); ++i) {
        const char x = char(scrambled[i] ^ key[i % key.size()]);
        out[i] = x == 0 ? scrambled[i] : x;
    }
    return out;
}

}  // namespace

class TestLogicBindDevice : public QObject {
    Q_OBJECT

    CSimService m_sim;
    QStringList m_log;
    CFakeInterfaceMgr* m_pRegistry = nullptr;
    CRecordingBindDevice* m_pWizard = nullptr;
    CLogicBindDevice* m_pLogic = nullptr;
    QStringList m_listIssuedKeys;

    bool waitFor(const QString& strPrefix, int iTimeout = 10000) {
        return QTest::qWaitFor(
            [&] {
                for (const QString& call : m_log) {
                    if (call.startsWith(strPrefix)) {
                        return true;
                    }
                }
                return false;
            },
            iTimeout);
    }
    QString issuedKey() {
        const QJsonObject keys = m_sim.Section("bindkeys").toObject();
        return keys.keys().value(0);
    }
    // A bind key from the service, the QR result reported.
    QString requestKey(const QString& strSsid = "Home Net", const QString& strPassword = "secret-pass") {
        m_log.clear();
        m_pLogic->RequestBindKey(strSsid, strPassword);
        if (!waitFor("OnBindQRCodeResult")) {
            return QString();
        }
        m_listIssuedKeys << issuedKey();
        return m_listIssuedKeys.last();
    }
    bool injectCheck(const QJsonObject& reply, int iCount = -1) {
        return m_sim.Inject(QJsonObject{{"path", kCheckPath}, {"json", reply}, {"count", iCount}});
    }

private slots:
    void initTestCase() {
        QVERIFY(m_sim.Start());
        QVERIFY(!m_sim.WriteClientConfig(20000).isEmpty());  // longer than the slowest reply below
        QCOMPARE(CClientConfig::GetInstance().GetValue("Keys/WifiScrambleKey"), kKey);
        LogInit(globalGetLogsDir().toStdWString());
        QCOMPARE(globalUseSimAccount(m_sim).userid, kUserId);
        m_pRegistry = new CFakeInterfaceMgr;
        m_pWizard = new CRecordingBindDevice(&m_log);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIBINDDEVICE, m_pWizard);
    }
    void cleanupTestCase() {
        delete m_pRegistry;
        delete m_pWizard;
    }
    void init() {
        globalSetClockFunc(nullptr);
        QVERIFY(m_sim.ClearInjections());
        QVERIFY(m_sim.ClearRequests());
        QVERIFY(m_sim.SetSection("bindkeys", QJsonObject()));
        m_pLogic = new CLogicBindDevice;
        m_log.clear();
    }
    void cleanup() {
        delete m_pLogic;
        m_pLogic = nullptr;
        globalSetClockFunc(nullptr);
        globalSetTimerScale(1);
    }

    void scramble_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("valid");
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("ascii") << QString("secret-pass") << true;
        QTest::newRow("byte equal to the key byte") << QString("kxG") << true;
        QTest::newRow("multi-byte utf-8") << QString::fromUtf8("密码pässwörd") << true;
        QTest::newRow("64 bytes") << QString(64, QChar('a')) << true;
        QTest::newRow("65 bytes") << QString(65, QChar('a')) << false;
        QTest::newRow("22 three-byte letters") << QString(22, QChar(0x5BC6)) << false;
    }
    void scramble() {
        QFETCH(QString, password);
        QFETCH(bool, valid);
        const QByteArray plain = password.toUtf8();
        const QByteArray scrambled = CLogicBindDevice::ScrambleWifiPassword(password, kKey);
        const QString strText = CLogicBindDevice::MakeQRCodeText("k1", "Net", password, kKey);
        if (!valid) {
            QVERIFY(scrambled.isEmpty());
            QVERIFY(strText.isEmpty());
            return;
        }
        QCOMPARE(scrambled.size(), plain.size());
        for (int i = 0; i < plain.size(); ++i) {
            if (plain[i] == kKey.toLatin1()[i % 70]) {
                QCOMPARE(scrambled[i], plain[i]);  // x would be 0: the byte stays
            } else {
                QCOMPARE(char(scrambled[i] ^ kKey.toLatin1()[i % 70]), plain[i]);
            }
        }
        QCOMPARE(descramble(scrambled, kKey), plain);
        QCOMPARE(strText,
                 QString("b=k1&s=%1&p=%2").arg(QString(QByteArray("Net").toBase64()), QString(scrambled.toBase64())));
        if (password.isEmpty()) {
            QVERIFY(strText.endsWith("&p="));
        }
    }

    void scrambleRefusesABadKey_data() {
        QTest::addColumn<QString>("key");
        QTest::newRow("16 characters") << QString("7f3b9d21c4e8a650");
        QTest::newRow("71 characters") << kKey + "a";
        QTest::newRow("not alphanumeric") << QString(kKey).replace(5, 1, "-");
    }
    void scrambleRefusesABadKey() {
        QFETCH(QString, key);
        QVERIFY(CLogicBindDevice::ScrambleWifiPassword("pass", key).isEmpty());
        QVERIFY(CLogicBindDevice::MakeQRCodeText("k", "Net", "pass", key).isEmpty());
    }

    // The issued key, the SSID's Base64 and the scrambled password, read back from the image.
    void qrCodeCarriesTheIssuedKey() {
        const QString strKey = requestKey("Home Net", QString::fromUtf8("pässword"));
        QVERIFY(!strKey.isEmpty());
        QCOMPARE(m_log.last(), QString("OnBindQRCodeResult(1,image)"));
        QVERIFY(m_pLogic->IsQRCodeExpiryRunning());
        const QJsonArray requests = m_sim.Requests(kGetPath);
        QCOMPARE(requests.size(), 1);
        const QJsonObject request = requests.first().toObject();
        QCOMPARE(request["signature"].toString(), QString("good"));
        QVERIFY(request["query"].toString().startsWith(QString("seq=1&userid=%1&timestamp=").arg(kUserId)));
    }

    void qrImageDecodes() {
        QStringList log;
        CRecordingBindDevice wizard(&log);
        class CImageWizard : public CRecordingBindDevice {
        public:
            using CRecordingBindDevice::CRecordingBindDevice;
            QImage m_image;
            void OnBindQRCodeResult(bool bOk, QImage image) override {
                m_image = image;
                CRecordingBindDevice::OnBindQRCodeResult(bOk, image);
            }
        } imageWizard(&m_log);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIBINDDEVICE, &imageWizard);
        const QString strKey = requestKey("Home Net", "secret-pass");
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIBINDDEVICE, m_pWizard);
        QVERIFY(!imageWizard.m_image.isNull());
        QTemporaryDir dir;
        const QString strFile = dir.filePath("qr.png");
        QVERIFY(imageWizard.m_image.scaled(imageWizard.m_image.size() * 4).save(strFile));
        QProcess zbar;
        zbar.start("zbarimg", {"--quiet", "--raw", strFile});
        QVERIFY(zbar.waitForFinished(10000));
        const QString strText = QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
        QCOMPARE(strText, CLogicBindDevice::MakeQRCodeText(strKey, "Home Net", "secret-pass", kKey));
        QVERIFY(strText.startsWith("b=" + strKey + "&s=" + QByteArray("Home Net").toBase64() + "&p="));
    }

    void bindKeyFailures_data() {
        QTest::addColumn<QJsonObject>("injection");
        QTest::newRow("other code") << QJsonObject{{"json", QJsonObject{{"code", "20001"}}}};
        QTest::newRow("no data") << QJsonObject{{"json", QJsonObject{{"code", "20000"}}}};
        QTest::newRow("no bindkey") << QJsonObject{{"json", QJsonObject{{"code", "20000"}, {"data", QJsonObject{}}}}};
        QTest::newRow("transport") << QJsonObject{{"status", 500}};
    }
    void bindKeyFailures() {
        QFETCH(QJsonObject, injection);
        injection.insert("path", kGetPath);
        QVERIFY(m_sim.Inject(injection));
        m_pLogic->RequestBindKey("Net", "pass");
        QVERIFY(waitFor("OnBindQRCodeResult"));
        QCOMPARE(m_log, QStringList{"OnBindQRCodeResult(0,null)"});
        QVERIFY(!m_pLogic->IsQRCodeExpiryRunning());
    }

    // A reply after Cancel or after a newer request never reaches the wizard.
    void staleBindKeyReplyDropped() {
        QVERIFY(m_sim.Inject(QJsonObject{{"path", kGetPath}, {"delay_ms", 300}, {"count", 1}}));
        m_pLogic->RequestBindKey("Net", "pass");
        m_pLogic->Cancel();
        QTest::qWait(0);
        QVERIFY(QTest::qWaitFor([this] { return m_sim.Section("bindkeys").toObject().size() == 1; }, 5000));
        // A later request is answered; the earlier one, answered too, is not reported.
        QVERIFY(m_sim.Inject(QJsonObject{{"path", kGetPath}, {"delay_ms", 300}, {"count", 1}}));
        m_pLogic->RequestBindKey("Net", "pass");
        m_pLogic->RequestBindKey("Net", "pass");
        QVERIFY(waitFor("OnBindQRCodeResult"));
        QVERIFY(globalWaitHttpIdle());  // the delayed replies have arrived
        QCOMPARE(m_log, QStringList{"OnBindQRCodeResult(1,image)"});
    }

    void checkReplies_data() {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("report");  // empty: no report, a retry
        QTest::addColumn<int>("delay");       // the next check's wait (ms) when there is no report
        QTest::newRow("waiting, check_after 3")
            << QJsonObject{{"code", "20000"}, {"data", QJsonObject{{"ret", 0}, {"check_after", 3}}}} << QString()
            << 3000;
        QTest::newRow("waiting, no check_after")
            << QJsonObject{{"code", "20000"}, {"data", QJsonObject{{"ret", 0}}}} << QString() << 5000;
        QTest::newRow("bound") << QJsonObject{{"code", "20000"}, {"data", QJsonObject{{"ret", 1}, {"uid", "CAM-1"}}}}
                               << QString("OnCheckBindResult(0,CAM-1)") << -1;
        QTest::newRow("bound, no uid") << QJsonObject{{"code", "20000"}, {"data", QJsonObject{{"ret", 1}}}}
                                       << QString("OnCheckBindResult(0,)") << -1;
        QTest::newRow("other account") << QJsonObject{{"code", "20000"}, {"data", QJsonObject{{"ret", -2}}}}
                                       << QString("OnCheckBindResult(1,)") << -1;
        QTest::newRow("unknown key") << QJsonObject{{"code", "20270"}} << QString("OnCheckBindResult(1,)") << -1;
        QTest::newRow("unknown ret") << QJsonObject{{"code", "20000"}, {"data", QJsonObject{{"ret", 7}}}}
                                     << QString("OnCheckBindResult(2,)") << -1;
        QTest::newRow("other code") << QJsonObject{{"code", "20001"}} << QString() << 5000;
        QTest::newRow("no data") << QJsonObject{{"code", "20000"}} << QString() << 5000;
        QTest::newRow("no ret") << QJsonObject{{"code", "20000"}, {"data", QJsonObject{{"x", 1}}}} << QString() << 5000;
    }
    void checkReplies() {
        QFETCH(QJsonObject, reply);
        QFETCH(QString, report);
        QFETCH(int, delay);
        QVERIFY(!requestKey().isEmpty());
        QVERIFY(injectCheck(reply, 1));
        m_log.clear();
        m_pLogic->StartCheckBindResult();
        QVERIFY(!m_pLogic->IsQRCodeExpiryRunning());
        if (report.isEmpty()) {
            QVERIFY(QTest::qWaitFor([this] { return m_pLogic->PendingCheckDelayMs() >= 0; }, 10000));
            QCOMPARE(m_pLogic->PendingCheckDelayMs(), delay);
            QVERIFY(m_log.isEmpty());
        } else {
            QVERIFY(waitFor("OnCheckBindResult"));
            QCOMPARE(m_log, QStringList{report});
            QCOMPARE(m_pLogic->PendingCheckDelayMs(), -1);
        }
    }

    // The service's own answers: waiting, then the camera's report, then the bound uid.
    void checkAgainstService() {
        const QString strKey = requestKey();
        QVERIFY(!strKey.isEmpty());
        globalSetTimerScale(kRoomyScale);
        m_pLogic->StartCheckBindResult();
        QVERIFY(
            QTest::qWaitFor([this] { return m_pLogic->PendingCheckDelayMs() == globalTimerInterval(3000); }, 10000));
        int iStatus = 0;
        m_sim.Call("POST", "/_control/bind/report",
                   QJsonDocument(QJsonObject{{"bindkey", strKey}, {"did", "RAZ-200001-BINDA"}}).toJson(), &iStatus);
        QCOMPARE(iStatus, 200);
        QVERIFY(waitFor("OnCheckBindResult"));
        QCOMPARE(m_log.last(), QString("OnCheckBindResult(0,RAZ-200001-BINDA)"));
        const QJsonArray checks = m_sim.Requests(kCheckPath);
        QVERIFY(checks.size() >= 2);
        // Signed without "userid", under the session's key pair.
        const QJsonObject account = m_sim.Section("accounts").toArray().first().toObject();
        const QByteArray key = (account["token"].toString() + "&" + account["token_secret"].toString()).toLatin1();
        for (const QJsonValue& check : checks) {
            const QString strQuery = check["query"].toString();
            QVERIFY(strQuery.startsWith("seq=1&bindkey=" + strKey + "&timestamp="));
            const QString strSigned = strQuery.section("&hmac=", 0, 0);
            const QByteArray hmac = QByteArray::fromPercentEncoding(strQuery.section("&hmac=", 1).toLatin1());
            QCOMPARE(hmac,
                     QMessageAuthenticationCode::hash(strSigned.toLatin1(), key, QCryptographicHash::Sha1).toBase64());
        }
    }

    // The simulated camera reads the QR text: on the wrong network it reports nothing; on its own network
    // it reports to the service, and the check finds it bound.
    void cameraJoinsThroughTheCode() {
        SimCameraProcess camera;
        const QByteArray fixture = R"({"cameras": [{"did": "RAZ-200001-BINDA", "password": "New-2026", "unbound": true,
            "wifi": {"ssid": "Home Net", "password": "pässword 1"}}]})";
        const QString strError = camera.start(SIM_CAMERA, fixture);
        QVERIFY2(strError.isEmpty(), qPrintable(strError));
        const QString strKey = requestKey();
        QVERIFY(!strKey.isEmpty());
        QCOMPARE(camera.control("join " + CLogicBindDevice::MakeQRCodeText(strKey, "Home Net", "password 1", kKey)),
                 QString("error wrong network"));
        QCOMPARE(camera.control("join " + CLogicBindDevice::MakeQRCodeText(strKey, "Other Net",
                                                                           QString::fromUtf8("pässword 1"), kKey)),
                 QString("error wrong network"));
        globalSetTimerScale(kRoomyScale);
        m_pLogic->StartCheckBindResult();
        QVERIFY(QTest::qWaitFor([this] { return m_sim.Requests(kCheckPath).size() >= 2; }, 10000));
        QVERIFY(m_log.filter("OnCheckBindResult").isEmpty());
        QCOMPARE(camera.control("join " + CLogicBindDevice::MakeQRCodeText(strKey, "Home Net",
                                                                           QString::fromUtf8("pässword 1"), kKey)),
                 QString("ok RAZ-200001-BINDA"));
        QVERIFY(waitFor("OnCheckBindResult"));
        QCOMPARE(m_log.last(), QString("OnCheckBindResult(0,RAZ-200001-BINDA)"));
        bool bListed = false;
        for (const QJsonValue& device : m_sim.Section("devices").toArray()) {
            bListed =
                bListed || (device["uid"].toString() == "RAZ-200001-BINDA" && device["userid"].toDouble() == kUserId);
        }
        QVERIFY(bListed);
    }

    // A check whose connection closes as soon as it arrived is tried again by the next check, and only by
    // it: one request, then the wait for the next.
    void cutCheckWaitsForTheNextOne() {
        QVERIFY(!requestKey().isEmpty());
        QVERIFY(m_sim.Inject(QJsonObject{{"path", kCheckPath}, {"reset", true}}));
        m_pLogic->StartCheckBindResult();
        QVERIFY(QTest::qWaitFor([this] { return m_pLogic->PendingCheckDelayMs() >= 0; }, 10000));
        QCOMPARE(m_sim.Requests(kCheckPath).size(), 1);
    }

    // A reply for a key that is no longer the present one causes nothing.
    void oldKeyReplyIgnored() {
        QVERIFY(!requestKey().isEmpty());
        QVERIFY(m_sim.Inject(QJsonObject{
            {"path", kCheckPath}, {"delay_ms", 300}, {"count", 1}, {"json", QJsonObject{{"code", "20270"}}}}));
        m_pLogic->StartCheckBindResult();
        m_log.clear();
        QVERIFY(!requestKey().isEmpty());  // a new key replaces the one being checked
        QVERIFY(globalWaitHttpIdle());
        QCOMPARE(m_log, QStringList{"OnBindQRCodeResult(1,image)"});
        QCOMPARE(m_pLogic->PendingCheckDelayMs(), -1);
    }

    // A sign-in that ends while the code is shown, or while a check waits for its next poll: the key, the
    // code's expiry and the check end with it, and the next sign-in binds as a first one does.
    void signInEndEndsTheBinding_data() {
        QTest::addColumn<bool>("checking");
        QTest::newRow("code shown") << false;
        QTest::newRow("check waiting") << true;
    }
    void signInEndEndsTheBinding() {
        QFETCH(bool, checking);
        CQZUserInfoMgr* pSession = CQZUserInfoMgr::GetInstance();
        pSession->SetAccountType(enum_account_type_quzen);
        const auto signOut = qScopeGuard([pSession] { pSession->SetAccountType(enum_account_type_none); });
        QVERIFY(!requestKey().isEmpty());
        if (checking) {
            const QJsonObject waiting{{"code", "20000"}, {"data", QJsonObject{{"ret", 0}, {"check_after", 3}}}};
            QVERIFY(injectCheck(waiting, 1));
            m_pLogic->StartCheckBindResult();
            QTRY_VERIFY(m_pLogic->PendingCheckDelayMs() > 0);
        } else {
            QVERIFY(m_pLogic->IsQRCodeExpiryRunning());
        }
        pSession->SetAccountType(enum_account_type_none);
        QVERIFY(!m_pLogic->IsQRCodeExpiryRunning());
        QCOMPARE(m_pLogic->PendingCheckDelayMs(), -1);

        pSession->SetAccountType(enum_account_type_quzen);
        QVERIFY(m_sim.SetSection("bindkeys", QJsonObject()));
        const QString strKey = requestKey();
        QVERIFY(!strKey.isEmpty());
        globalSetTimerScale(kRoomyScale);
        m_pLogic->StartCheckBindResult();
        int iStatus = 0;
        m_sim.Call("POST", "/_control/bind/report",
                   QJsonDocument(QJsonObject{{"bindkey", strKey}, {"did", "RAZ-200001-BINDA"}}).toJson(), &iStatus);
        QCOMPARE(iStatus, 200);
        QVERIFY(waitFor("OnCheckBindResult"));
        QVERIFY(globalWaitHttpIdle());
        QCOMPARE(m_log, (QStringList{"OnBindQRCodeResult(1,image)", "OnCheckBindResult(0,RAZ-200001-BINDA)"}));
    }

    // The limit is tested before a send; a second start restarts the window. The clock is stepped; the
    // limit's own timer, which runs in real time, stays far off.
    void limitBeforeSend() {
        g_llNow = 1'800'000'000'000;
        globalSetClockFunc(&steppedClock);
        QVERIFY(!requestKey().isEmpty());
        QVERIFY(injectCheck(QJsonObject{{"code", "20000"}, {"data", QJsonObject{{"ret", 0}, {"check_after", 1}}}}));
        globalSetTimerScale(kRoomyScale);
        const qint64 llWindow = globalTimerInterval(100000);  // the 100-second window in the clock's milliseconds
        m_pLogic->StartCheckBindResult();
        QVERIFY(QTest::qWaitFor([this] { return m_sim.Requests(kCheckPath).size() >= 2; }, 10000));
        g_llNow += llWindow * 6 / 10;
        m_pLogic->StartCheckBindResult();  // the window starts again here
        g_llNow += llWindow * 6 / 10;      // 120 "s" after the first start, 60 after the second
        QVERIFY(QTest::qWaitFor([this] { return m_sim.Requests(kCheckPath).size() >= 5; }, 10000));
        QVERIFY(m_log.filter("OnCheckBindResult").isEmpty());
        g_llNow += llWindow * 4 / 10;  // 100 "s" after the second start
        QVERIFY(waitFor("OnCheckBindResult"));
        const int iSent = m_sim.Requests(kCheckPath).size();
        QCOMPARE(m_log.filter("OnCheckBindResult"), QStringList{"OnCheckBindResult(1,)"});
        // Nothing is on its way and no check waits to be sent: nothing goes out after the failure.
        QVERIFY(globalWaitHttpIdle());
        QCOMPARE(m_pLogic->PendingCheckDelayMs(), -1);
        QCOMPARE(m_sim.Requests(kCheckPath).size(), iSent);
    }

    // However odd the service's "check_after", each wait lies between a second and the time left: the
    // check ends with its failure at 100 s and sends at most one check a second.
    void checkAfterIsBounded_data() {
        QTest::addColumn<int>("checkAfter");
        QTest::newRow("a day") << 86400;
        QTest::newRow("0") << 0;
        QTest::newRow("negative") << -5;
    }
    void checkAfterIsBounded() {
        QFETCH(int, checkAfter);
        QVERIFY(!requestKey().isEmpty());
        QVERIFY(injectCheck(
            QJsonObject{{"code", "20000"}, {"data", QJsonObject{{"ret", 0}, {"check_after", checkAfter}}}}));
        // A second in 50 ms, the 100-second limit in five: the first reply comes well within it.
        globalSetTimerScale(0.05);
        m_log.clear();
        m_pLogic->StartCheckBindResult();
        QVERIFY(QTest::qWaitFor([this] { return m_pLogic->PendingCheckDelayMs() >= 0; }, 10000));
        QVERIFY(m_pLogic->PendingCheckDelayMs() >= globalTimerInterval(1000));
        QVERIFY(m_pLogic->PendingCheckDelayMs() <= globalTimerInterval(100000));
        QVERIFY(waitFor("OnCheckBindResult", 60000));
        QCOMPARE(m_log, QStringList{"OnCheckBindResult(1,)"});
        QVERIFY(m_sim.Requests(kCheckPath).size() <= 101);
        QCOMPARE(m_pLogic->PendingCheckDelayMs(), -1);
    }

    // The limit holds however slowly the service answers: the failure comes at 100 s even while a check
    // is on its way, and a reply that arrives after it changes nothing (here it would report the camera
    // bound). At the time scale 0.05 a reply delayed 3000 ms is one answered after 60 s: the second check
    // goes out at 61 s, with 39 s (two of the clock) to spare on a busy machine, and is answered after 100.
    void slowRepliesKeepTheLimit_data() {
        QTest::addColumn<int>("waitingReplies");  // checks answered "waiting, check_after 1" first
        QTest::addColumn<int>("delayMs");         // the delay of every reply
        QTest::newRow("each check answered after 60 s") << 1 << 3000;
        QTest::newRow("the first check answered after 150 s") << 0 << 7500;
    }
    void slowRepliesKeepTheLimit() {
        QFETCH(int, waitingReplies);
        QFETCH(int, delayMs);
        QVERIFY(!requestKey().isEmpty());
        // The newest injection applies first: the waiting replies, then the bound one.
        QVERIFY(m_sim.Inject(QJsonObject{
            {"path", kCheckPath},
            {"delay_ms", delayMs},
            {"json", QJsonObject{{"code", "20000"}, {"data", QJsonObject{{"ret", 1}, {"uid", "CAM-LATE"}}}}}}));
        if (waitingReplies > 0) {
            QVERIFY(m_sim.Inject(QJsonObject{
                {"path", kCheckPath},
                {"delay_ms", delayMs},
                {"count", waitingReplies},
                {"json", QJsonObject{{"code", "20000"}, {"data", QJsonObject{{"ret", 0}, {"check_after", 1}}}}}}));
        }
        globalSetTimerScale(0.05);  // the 100-second limit in five
        m_log.clear();
        m_pLogic->StartCheckBindResult();
        QVERIFY(waitFor("OnCheckBindResult", 60000));
        QCOMPARE(m_log, QStringList{"OnCheckBindResult(1,)"});
        QCOMPARE(m_pLogic->PendingCheckDelayMs(), -1);
        // The check that was on its way is answered: nothing follows the failure.
        QVERIFY(QTest::qWaitFor([this, waitingReplies] { return m_sim.Requests(kCheckPath).size() > waitingReplies; },
                                60000));
        QVERIFY(globalWaitHttpIdle());
        QCOMPARE(m_log, QStringList{"OnCheckBindResult(1,)"});
    }

    void stopAndCancelEndChecking() {
        QVERIFY(!requestKey().isEmpty());
        QVERIFY(injectCheck(QJsonObject{{"code", "20000"}, {"data", QJsonObject{{"ret", 0}}}}));
        m_pLogic->StartCheckBindResult();
        QVERIFY(QTest::qWaitFor([this] { return m_pLogic->PendingCheckDelayMs() == 5000; }, 10000));
        m_pLogic->StopCheckBindResult();
        QCOMPARE(m_pLogic->PendingCheckDelayMs(), -1);
        m_pLogic->Cancel();
        m_log.clear();
        m_pLogic->StartCheckBindResult();  // no key after Cancel: nothing is sent
        QTest::qWait(100);
        QCOMPARE(m_sim.Requests(kCheckPath).size(), 1);
        QVERIFY(m_log.isEmpty());
    }

    void expiryRepeats() {
        globalSetTimerScale(0.0001);  // 30 ms
        QVERIFY(!requestKey().isEmpty());
        QVERIFY(QTest::qWaitFor([this] { return m_log.count("OnBindQRCodeExpired()") >= 2; }, 5000));
        m_pLogic->StartCheckBindResult();
        QVERIFY(!m_pLogic->IsQRCodeExpiryRunning());
    }

    void rename_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("spaces") << QString("Living room 2") << QString("Living%20room%202");
        QTest::newRow("chinese") << QString::fromUtf8("客厅") << QString("%E5%AE%A2%E5%8E%85");
        QTest::newRow("reserved") << QString("A&B=C+") << QString("A%26B%3DC%2B");
    }
    void rename() {
        QFETCH(QString, name);
        QFETCH(QString, encoded);
        const QJsonObject account = m_sim.Section("accounts").toArray().first().toObject();
        const QString strUid = "RAZ-100001-DEMOA";
        m_pLogic->RenameDevice(strUid, name);
        QVERIFY(waitFor("OnRenameDeviceResult"));
        QCOMPARE(m_log, QStringList{"OnRenameDeviceResult(1)"});
        const QJsonObject request = m_sim.Requests(kEditPath).last().toObject();
        QCOMPARE(request["signature"].toString(), QString("good"));
        QCOMPARE(request["query"].toString().section("&hmac=", 0, 0),
                 QString("seq=1&userid=%1&token=%2&uid=%3&name=%4&message=")
                     .arg(kUserId)
                     .arg(QString(QUrl::toPercentEncoding(account["token"].toString())), strUid, encoded));
        bool bRenamed = false;
        for (const QJsonValue& device : m_sim.Section("devices").toArray()) {
            if (device["uid"].toString() == strUid && device["userid"].toDouble() == kUserId) {
                bRenamed = device["name"].toString() == name;
            }
        }
        QVERIFY(bRenamed);
    }

    void renameFailures_data() {
        QTest::addColumn<QJsonObject>("injection");
        QTest::newRow("unknown camera") << QJsonObject();
        QTest::newRow("transport") << QJsonObject{{"path", kEditPath}, {"status", 500}};
    }
    void renameFailures() {
        QFETCH(QJsonObject, injection);
        if (!injection.isEmpty()) {
            QVERIFY(m_sim.Inject(injection));
        }
        m_pLogic->RenameDevice("NO-SUCH-CAMERA", "Kitchen");
        QVERIFY(waitFor("OnRenameDeviceResult"));
        QCOMPARE(m_log, QStringList{"OnRenameDeviceResult(0)"});
    }

    // Last: no file under the test's home holds a Wi-Fi password, its scrambled form, an SSID's Base64, a
    // bind key or the session token.
    void logsHoldNoSecrets() {
        const QJsonObject account = m_sim.Section("accounts").toArray().first().toObject();
        QList<QByteArray> secrets{"secret-pass", QString::fromUtf8("pässword").toUtf8(),
                                  CLogicBindDevice::ScrambleWifiPassword("secret-pass", kKey).toBase64(),
                                  QByteArray("Home Net").toBase64(), account["token"].toString().toUtf8()};
        for (const QString& strKey : m_listIssuedKeys) {
            secrets << strKey.toLatin1();
        }
        QVERIFY(m_listIssuedKeys.size() > 5);
        int iFiles = 0;
        QDirIterator it(QDir::homePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray content = file.readAll();
            ++iFiles;
            for (const QByteArray& secret : secrets) {
                QVERIFY2(!content.contains(secret), qPrintable(file.fileName() + ": " + secret));
            }
        }
        QVERIFY(iFiles > 0);
    }
};

QTEST_MAIN(TestLogicBindDevice)
#include "tst_logicbinddevice.moc"
