// The add-camera wizard end to end: the real main window under X, signed in by typing the demo account
// against the simulated service, with a simulated new camera. The add-camera button opens the wizard; the
// Wi-Fi name and password give a QR code that zbarimg reads back as "b=<the issued key>&s=...&p=...";
// the camera reads that text and reports to the service; the wizard's polling follows "check_after",
// the naming page shows the service's name for the camera, and "Kitchen" is saved through devices/edit
// and shows in the device list. Failures: a wrong password in the code ends in "Fail to load" at the
// (scaled) 100 s limit; a code shown for 300 s is veiled and "Press to refresh" fetches a new key; an
// empty Wi-Fi name is refused; a key reply that comes after the wizard was reopened turns no page.
// Last, no log under the test's home holds the password, its scrambled form, the SSID's Base64, a bind
// key or the session token.
//
// LUMADESK_SHOTS_DIR=folder saves screenshots of the wizard there.

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "ClientConfig.h"
#include "E2EClient.h"
#include "GlobalClock.h"
#include "GlobalSetting.h"
#include "ListWidgetShowDeviceList.h"
#include "LogSecrets.h"
#include "LogicBindDevice.h"
#include "LoginPageChild.h"
#include "PBAuth.h"
#include "QRCodeDecode.h"
#include "QZClient.h"
#include "QZCommonShowDlg.h"
#include "RegionLanguageMgr.h"
#include "SimCameraProcess.h"
#include "SimService.h"
#include "UIBindDeviceMain.h"
#include "UISetDeviceList.h"
#include "interface/IUIQZVideoShowMain.h"
#include "log/QZLog.h"
#include "pppp/PPPP_API.h"

namespace {

const char* const kNewCamera = "RAZ-200001-BINDA";
const char* const kSsid = "Home Net";
const char* const kWifiPassword = "Wifi-pass 2026";
const char* const kGetPath = "/us/v2/qrcode/get_bindkey";
const char* const kCheckPath = "/us/v2/qrcode/check_bindkey";
const char* const kEditPath = "/us/v2/devices/edit";

void SaveShot(QWidget* pWidget, const QString& strName) {
    const QString dir = qEnvironmentVariable("LUMADESK_SHOTS_DIR");
    if (!dir.isEmpty() && pWidget) {
        QDir().mkpath(dir);
        pWidget->window()->grab().save(QDir(dir).filePath(strName + ".png"));
    }
}

}  // namespace

class TestBindingE2E : public QObject {
    Q_OBJECT

    CSimService m_sim;
    SimCameraProcess m_camera;
    QZClient* m_pClient = nullptr;
    // Every bind key the service issued during the run.
    QStringList m_listKeys;
    QString m_strScrambleKey;

    template <typename T>
    T* Child(const char* szName) {
        T* pChild = globalFindLoginChild<T>(m_pClient, szName);
        if (!pChild) {
            qFatal("no child %s", szName);
        }
        return pChild;
    }
    CUISetDeviceList* Page() { return Child<CUISetDeviceList>("page_set_devicelist"); }
    IUIQZVideoShowMain* VideoArea() {
        return globalGetInterface<IUIQZVideoShowMain>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN);
    }
    CUIBindDeviceMain* Wizard() {
        CUIBindDeviceMain* pWizard = m_pClient->findChild<CUIBindDeviceMain*>();
        if (!pWizard) {
            qFatal("no wizard");
        }
        return pWizard;
    }
    CLogicBindDevice* Logic() {
        return dynamic_cast<CLogicBindDevice*>(
            globalGetInterface<ILogicBindDevice>(DEF_QZ_INTERFACE_ID_LOGICBINDDEVICE));
    }
    template <typename T>
    T* W(const char* szName) {
        T* pChild = Wizard()->findChild<T*>(QLatin1String(szName));
        if (!pChild) {
            qFatal("no wizard child %s", szName);
        }
        return pChild;
    }
    void Click(const char* szButton) {
        QPushButton* pButton = W<QPushButton>(szButton);
        QVERIFY2(pButton->isVisible(), szButton);
        QTest::mouseClick(pButton, Qt::LeftButton);
    }
    static void Type(QLineEdit* pEdit, const QString& strText) {
        pEdit->selectAll();
        QTest::keyClick(pEdit, Qt::Key_Delete);
        QTest::keyClicks(pEdit, strText);
    }
    QStringList RowNames() {
        QStringList names;
        QListWidget* pList = Page()->GetListWidget();
        for (int i = 0; i < pList->count(); ++i) {
            names << Page()->RowOf(pList->item(i))->GetName();
        }
        return names;
    }
    // The keys of the service's live bind keys.
    QStringList ServiceKeys() { return m_sim.Section("bindkeys").toObject().keys(); }
    void NoteKeys() {
        for (const QString& strKey : ServiceKeys()) {
            if (!m_listKeys.contains(strKey)) {
                m_listKeys << strKey;
            }
        }
    }
    // The common message popup showing, or null.
    static CQZCommonShowDlg* Message() { return qobject_cast<CQZCommonShowDlg*>(QApplication::activeModalWidget()); }
    static QString MessageText(CQZCommonShowDlg* pDialog) { return pDialog->findChild<QLabel*>("label")->text(); }

    // Opens the wizard with the add-camera button and goes to the Wi-Fi page.
    void OpenWizard() {
        QTest::mouseClick(Child<QPushButton>("pushButton_bindDevice"), Qt::LeftButton);
        QTRY_COMPARE(VideoArea()->GetCurrentPage(), DEF_VIDEOSHOW_PAGE_BINDDEVICE);
        QTRY_VERIFY(Wizard()->isVisible());
        QCOMPARE(Wizard()->CurrentPage(), int(enum_binddevice_page_setupCamera));
        Click("pushButton_setupCameraNext");
        QCOMPARE(Wizard()->CurrentPage(), int(enum_binddevice_page_inputWifiInfo));
    }
    // Types the network and asks for the code; waits for the code page.
    void ShowCode(const QString& strSsid, const QString& strPassword) {
        const int iKeys = m_sim.Requests(kGetPath).size();
        Type(W<QLineEdit>("lineEdit_wifiName"), strSsid);
        Type(W<QLineEdit>("lineEdit_wifiPassword"), strPassword);
        Click("pushButton_inputWifiInfoNext");
        QTRY_COMPARE_WITH_TIMEOUT(Wizard()->CurrentPage(), int(enum_binddevice_page_scanQRCode), 10000);
        QCOMPARE(m_sim.Requests(kGetPath).size(), iKeys + 1);
        NoteKeys();
    }
    // The text of the code as the wizard shows it.
    QString ShownCodeText() {
        QWidget* pCode = W<QWidget>("widget_QRCode");
        if (!pCode->isVisible()) {
            return QString();
        }
        return QString::fromUtf8(globalTestDecodeQRCode(pCode->grab().toImage()));
    }
    // The key the shown code carries.
    QString ShownKey() { return ShownCodeText().section('&', 0, 0).section("b=", 1); }
    void CloseWizard() {
        VideoArea()->SetPage(DEF_VIDEOSHOW_PAGE_WELCOME);
        QTRY_COMPARE(VideoArea()->GetCurrentPage(), DEF_VIDEOSHOW_PAGE_WELCOME);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_sim.Start());
        QVERIFY(!m_sim.WriteClientConfig(5000).isEmpty());
        QVERIFY(m_sim.DropSignInAdvert());
        m_strScrambleKey = CClientConfig::GetInstance().GetValue("Keys/WifiScrambleKey");
        QVERIFY(CLogicBindDevice::IsValidScrambleKey(m_strScrambleKey));
        const QByteArray cameras =
            QJsonDocument(
                QJsonObject{
                    {"cameras",
                     QJsonArray{QJsonObject{{"did", kNewCamera},
                                            {"password", "New-2026"},
                                            {"unbound", true},
                                            {"wifi", QJsonObject{{"ssid", kSsid}, {"password", kWifiPassword}}}},
                                QJsonObject{{"did", "RAZ-200002-BINDB"},
                                            {"password", "New-2027"},
                                            {"unbound", true},
                                            {"wifi", QJsonObject{{"ssid", kSsid}, {"password", kWifiPassword}}}}}}})
                .toJson();
        const QString error = m_camera.start(CSimService::ProgramFolder() + "/lumadesk-sim-camera", cameras);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The client reaches no camera here: it keeps its own P2P settings.
        pbase::setEngineKeys(pbase::PBEngineKeys());
        pppp::setDirectoryFile(std::string());

        globalPrepareE2EClient();
        QVERIFY(globalStartE2EClient(m_pClient, QSize(1280, 860)));

        QVERIFY(globalSignInE2E(m_pClient));
        QTRY_COMPARE_WITH_TIMEOUT(Page()->GetLoadState(), 0, 10000);
        QVERIFY(Logic());
    }
    void cleanupTestCase() { globalStopE2EClient(m_pClient); }
    void init() {
        QVERIFY(m_sim.ClearInjections());
        QVERIFY(m_sim.ClearRequests());
    }
    void cleanup() {
        globalSetTimerScale(1);
        if (CQZCommonShowDlg* pDialog = Message()) {
            pDialog->slot_btnClickOK();
        }
        if (m_pClient && VideoArea()->GetCurrentPage() == DEF_VIDEOSHOW_PAGE_BINDDEVICE) {
            CloseWizard();
        }
        m_sim.ClearInjections();
    }

    // Signing out while the Wi-Fi page holds a network leaves nothing of it for the next account.
    void signOutEmptiesTheWifiFields() {
        OpenWizard();
        Type(W<QLineEdit>("lineEdit_wifiName"), kSsid);
        Type(W<QLineEdit>("lineEdit_wifiPassword"), kWifiPassword);
        m_pClient->Logout();
        QVERIFY(W<QLineEdit>("lineEdit_wifiName")->text().isEmpty());
        QVERIFY(W<QLineEdit>("lineEdit_wifiPassword")->text().isEmpty());
        QVERIFY(globalSignInE2E(m_pClient));
        QTRY_COMPARE_WITH_TIMEOUT(Page()->GetLoadState(), 0, 10000);
        OpenWizard();
        QVERIFY(W<QLineEdit>("lineEdit_wifiName")->text().isEmpty());
        QVERIFY(W<QLineEdit>("lineEdit_wifiPassword")->text().isEmpty());
    }

    // An empty Wi-Fi name is refused on the Wi-Fi page; no key is asked for.
    void emptyWifiName() {
        OpenWizard();
        Type(W<QLineEdit>("lineEdit_wifiName"), QString());
        Type(W<QLineEdit>("lineEdit_wifiPassword"), kWifiPassword);
        bool bSeen = false;
        QTimer::singleShot(0, this, [&] {
            QTRY_VERIFY(Message());
            bSeen = MessageText(Message()) == "Wifi name can not empty";
            Message()->slot_btnClickOK();
        });
        Click("pushButton_inputWifiInfoNext");
        QTRY_VERIFY(bSeen);
        QCOMPARE(Wizard()->CurrentPage(), int(enum_binddevice_page_inputWifiInfo));
        QVERIFY(m_sim.Requests(kGetPath).isEmpty());
    }

    // The whole way: the code, the camera joining, the polling, the name.
    void bindAndName() {
        QVERIFY(m_sim.SetSection("bind_settings", QJsonObject{{"check_after", 2}}));
        OpenWizard();
        ShowCode(kSsid, kWifiPassword);
        SaveShot(Wizard(), "binding_code");
        QVERIFY(Logic()->IsQRCodeExpiryRunning());
        const QString strKey = ServiceKeys().value(0);
        QCOMPARE(ServiceKeys().size(), 1);
        const QString strText = ShownCodeText();
        QCOMPARE(strText, CLogicBindDevice::MakeQRCodeText(strKey, kSsid, kWifiPassword, m_strScrambleKey));
        QVERIFY(strText.startsWith("b=" + strKey + "&s=" + QByteArray(kSsid).toBase64() + "&p="));

        QCOMPARE(m_camera.control("join " + strText), QString("ok ") + kNewCamera);
        // The first check hears "not yet": the next one waits the service's check_after.
        QVERIFY(
            m_sim.Inject(QJsonObject{{"path", kCheckPath},
                                     {"count", 1},
                                     {"json", QJsonObject{{"code", "20000"},
                                                          {"msg", "success"},
                                                          {"data", QJsonObject{{"ret", 0}, {"check_after", 2}}}}}}));
        Click("pushButton_scanQRCodeNext");
        QCOMPARE(Wizard()->CurrentPage(), int(enum_binddevice_page_pollBindResult));
        QTRY_COMPARE_WITH_TIMEOUT(m_sim.Requests(kCheckPath).size(), 1, 10000);
        QTRY_COMPARE(Logic()->PendingCheckDelayMs(), 2000);
        QVERIFY(Wizard()->IsBindWaitAnimationRunning());
        QTRY_COMPARE_WITH_TIMEOUT(Wizard()->CurrentPage(), int(enum_binddevice_page_bindSuccess), 15000);
        QCOMPARE(m_sim.Requests(kCheckPath).size(), 2);
        // (The service answers ret 1 only to a check signed with the key owner's secret.)
        QString strDefault;
        for (const QJsonValue& device : m_sim.Section("devices").toArray()) {
            if (device["uid"].toString() == kNewCamera) {
                strDefault = device["name"].toString();
            }
        }
        QVERIFY(!strDefault.isEmpty());
        QCOMPARE(W<QLineEdit>("lineEdit_deviceName")->text(), strDefault);
        QVERIFY(RowNames().contains(strDefault));
        SaveShot(Wizard(), "binding_name");

        Type(W<QLineEdit>("lineEdit_deviceName"), "Kitchen");
        Click("pushButton_bindSuccessSave");
        QTRY_COMPARE_WITH_TIMEOUT(VideoArea()->GetCurrentPage(), DEF_VIDEOSHOW_PAGE_WELCOME, 10000);
        const QJsonArray edits = m_sim.Requests(kEditPath);
        QCOMPARE(edits.size(), 1);
        QCOMPARE(edits[0]["signature"].toString(), QString("good"));
        const QString strToken = m_sim.Section("accounts").toArray().first()["token"].toString();
        QVERIFY(edits[0]["query"].toString().contains(
            QString("&token=%1&uid=%2&name=Kitchen&").arg(QString(QUrl::toPercentEncoding(strToken)), kNewCamera)));
        QTRY_VERIFY(RowNames().contains("Kitchen"));
        QVERIFY(!RowNames().contains(strDefault));
        QVERIFY(Wizard()->QRCodeImage().isNull());
    }

    // A code with a wrong password: the camera cannot join, and the check gives up at the 100 s limit.
    void wrongPasswordFailsAtTheLimit() {
        QVERIFY(m_sim.SetSection("bind_settings", QJsonObject{{"check_after", 3}}));
        OpenWizard();
        ShowCode(kSsid, "not the password");
        QCOMPARE(m_camera.control("join " + ShownCodeText()), QString("error wrong network"));
        // The limit in 5 s of real time, a check every 150 ms: several checks' round trips fit on a busy machine.
        globalSetTimerScale(0.05);
        Click("pushButton_scanQRCodeNext");
        QCOMPARE(Wizard()->CurrentPage(), int(enum_binddevice_page_pollBindResult));
        QTRY_COMPARE_WITH_TIMEOUT(Wizard()->CurrentPage(), int(enum_binddevice_page_bindFail), 60000);
        QVERIFY(W<QLabel>("label_11")->isVisible());
        QVERIFY(W<QLabel>("label_11")->text().startsWith("Fail to load"));
        // Checks ran every (scaled) 3 s until the limit: several, and none after it.
        const int iChecks = m_sim.Requests(kCheckPath).size();
        QVERIFY2(iChecks >= 3, qPrintable(QString::number(iChecks)));
        QCOMPARE(Logic()->PendingCheckDelayMs(), -1);
        SaveShot(Wizard(), "binding_fail");
    }

    // A code shown for 300 s is veiled; "Press to refresh" fetches a new key and a fresh code.
    void codeExpiresAndRefreshes() {
        globalSetTimerScale(0.001);
        OpenWizard();
        ShowCode(kSsid, kWifiPassword);
        const QString strOld = ShownKey();
        QVERIFY(!strOld.isEmpty());
        QVERIFY(!W<QLabel>("label_scanQRCodeInvalid")->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(Wizard()->IsQRCodeExpired(), 5000);
        QVERIFY(W<QLabel>("label_scanQRCodeInvalid")->isVisible());
        QCOMPARE(W<QLabel>("label_scanQRCodeInvalid")->text(), QString("Invalid QR Code"));
        SaveShot(Wizard(), "binding_expired");
        globalSetTimerScale(1);
        Click("pushButton_scanQRCodeRefresh");
        QTRY_COMPARE_WITH_TIMEOUT(m_sim.Requests(kGetPath).size(), 2, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!Wizard()->IsQRCodeExpired(), 10000);
        QCOMPARE(Wizard()->CurrentPage(), int(enum_binddevice_page_scanQRCode));
        QVERIFY(!W<QLabel>("label_scanQRCodeInvalid")->isVisible());
        QVERIFY(!W<QPushButton>("pushButton_scanQRCodeRefresh")->isVisible());
        NoteKeys();
        const QString strNew = ShownKey();
        QVERIFY(!strNew.isEmpty());
        QVERIFY(strNew != strOld);
        QVERIFY(m_listKeys.contains(strNew));
    }

    // The wizard reopened while a key request is on its way: the late reply turns no page and shows no
    // message.
    void reopenedDuringKeyRequest() {
        QVERIFY(m_sim.Inject(QJsonObject{{"path", kGetPath}, {"delay_ms", 1500}, {"count", 1}}));
        OpenWizard();
        Type(W<QLineEdit>("lineEdit_wifiName"), kSsid);
        Type(W<QLineEdit>("lineEdit_wifiPassword"), kWifiPassword);
        Click("pushButton_inputWifiInfoNext");
        QCOMPARE(Wizard()->CurrentPage(), int(enum_binddevice_page_loading));
        QVERIFY(Wizard()->IsLoadingAnimationRunning());
        QTest::mouseClick(Child<QPushButton>("pushButton_bindDevice"), Qt::LeftButton);
        QCOMPARE(VideoArea()->GetCurrentPage(), DEF_VIDEOSHOW_PAGE_BINDDEVICE);
        QCOMPARE(Wizard()->CurrentPage(), int(enum_binddevice_page_setupCamera));
        // The service answers the request late; the wizard stays where it is.
        QTRY_COMPARE_WITH_TIMEOUT(m_sim.Requests(kGetPath).size(), 1, 10000);
        QVERIFY(!QTest::qWaitFor(
            [this] { return Wizard()->CurrentPage() != enum_binddevice_page_setupCamera || Message(); }, 3000));
        QVERIFY(Wizard()->QRCodeImage().isNull());
        QVERIFY(!Logic()->IsQRCodeExpiryRunning());
        NoteKeys();
    }

    // Last: nothing secret of the binding reached a log.
    void noSecretInLogs() {
        NoteKeys();
        QVERIFY(!m_listKeys.isEmpty());
        const QString strToken = m_sim.Section("accounts").toArray().first()["token"].toString();
        QVERIFY(!strToken.isEmpty());
        QList<QByteArray> secrets{kWifiPassword, "not the password", QByteArray(kSsid).toBase64(), strToken.toUtf8()};
        const QByteArray scrambled = CLogicBindDevice::ScrambleWifiPassword(kWifiPassword, m_strScrambleKey);
        const QByteArray wrong = CLogicBindDevice::ScrambleWifiPassword("not the password", m_strScrambleKey);
        secrets << scrambled << scrambled.toBase64() << wrong << wrong.toBase64();
        for (const QString& strKey : m_listKeys) {
            secrets << strKey.toUtf8();
        }
        const QString error =
            globalFindSecretInFiles({QDir::homePath(), globalGetLogsDir()}, secrets, {"*.log", "*.txt"});
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
};

QTEST_MAIN(TestBindingE2E)
#include "tst_binding_e2e.moc"
