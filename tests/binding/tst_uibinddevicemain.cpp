// The add-camera wizard with recording doubles of the binding logic (id 5), the device-list page (id 12)
// and the video area (id 14): the page transitions, what reaches the logic, the messages, the QR code
// with its expiry veil, the animations of the visible page only, the naming page, the fall-back when the
// device list never commits, the reset and the language change.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTranslator>

#include "ClientConfig.h"
#include "FakeInterfaceMgr.h"
#include "GlobalClock.h"
#include "GlobalHelper.h"
#include "LogicBindDevice.h"
#include "QZRecordingDoubles.h"
#include "RecordingShell.h"
#include "ScreenShot.h"
#include "UIBindDeviceMain.h"
#include "interface/ILogicBindDevice.h"
#include "interface/QZCommonDlg.h"
#include "session/QZUserInfoMgr.h"

namespace {

QStringList* g_pLog = nullptr;
// Takes the place of the message box, so a test run doesn't stop at a modal dialog. Text and
// button value go into the same log as the calls to the doubles: "Generate QRCode Fail" with 1
// becomes "Dlg(Generate QRCode Fail,1)". The answer is 1 whatever is asked.
int recordingShowDlg(const QString& strText, int iButtons) {
    g_pLog->append(QString("Dlg(%1,%2)").arg(strText).arg(iButtons));
    return 1;
}

// Writes down what the wizard asks of the logic and answers nothing. A request therefore stays
// open until the test plays the answer itself by calling OnBindQRCodeResult(), OnCheckBindResult()
// or OnRenameDeviceResult() on the wizard.
class CRecordingLogicBind : public ILogicBindDevice, public CRecordingDouble {
public:
    using CRecordingDouble::CRecordingDouble;
    void Cancel() override { Record("Cancel()"); }
    void RequestBindKey(QString strSsid, QString strPassword) override {
        // The two-argument arg() fills both places in one pass, so a network name that itself
        // contains "%2" would still be logged as it was typed.
        Record(QString("RequestBindKey(%1,%2)").arg(strSsid, strPassword));
    }
    void StartCheckBindResult() override { Record("StartCheckBindResult()"); }
    void StopCheckBindResult() override { Record("StopCheckBindResult()"); }
    void RenameDevice(QString strUid, QString strName) override {
        Record(QString("RenameDevice(%1,%2)").arg(strUid, strName));
    }
};

// The same uid goes into the committed device list and into the successful bind results. That
// match is what lets the naming page find the camera's name.
const char* const kBoundUid = "RAZ-200001-BINDA";

}  // namespace

// The registry, the doubles and the shell live for the whole run, while Qt Test calls init() and
// cleanup() around each test and each data row, so the wizard is new every time. The doubles and
// the dialog function write to one log, so comparing it checks the order of calls across them as
// well as their arguments.
class TestUIBindDeviceMain : public QObject {
    Q_OBJECT

    QStringList m_log;
    // Shared by all tests: a test that changes a registration has to put it back, as
    // withoutDeviceListPage() does.
    CFakeInterfaceMgr* m_pRegistry = nullptr;
    CRecordingLogicBind* m_pLogic = nullptr;
    CRecordingUIDeviceList* m_pList = nullptr;
    CRecordingVideoShowMain* m_pVideo = nullptr;
    CRecordingShell* m_pShell = nullptr;
    // Valid between init() and cleanup() and null after that.
    CUIBindDeviceMain* m_pWizard = nullptr;

    // Finds a widget of the form by its object name. The default type is enough for checks of
    // size, visibility, focus and style sheet; text and clicks need the real class.
    template <typename T = QWidget>
    T* child(const char* szName) {
        T* p = m_pWizard->findChild<T*>(QLatin1String(szName));
        if (!p) {
            // Names the missing widget in the test output before the caller goes on to use the
            // null result.
            qWarning("no child %s", szName);
        }
        return p;
    }
    // Jumps to a page through the stack itself, without the buttons that normally lead there. The
    // log is emptied after the jump, so whatever the page change records doesn't count towards the
    // step under test.
    void setPage(int iPage) {
        child<QStackedWidget>("stackedWidget")->setCurrentIndex(iPage);
        m_log.clear();
    }
    // Runs one control or event of the transition table.
    void act(const QString& strAction) {
        // Takes everything after the first colon: "click:pushButton_scanQRCodeNext" gives the
        // button's name, "check:2" gives "2", and "return" gives an empty string.
        const QString strName = strAction.section(':', 1);
        if (strAction.startsWith("click:")) {
            QPushButton* pButton = child<QPushButton>(qPrintable(strName));
            // A failed check here leaves act() alone; transitions() carries on with its
            // comparisons, though the test is already marked as failed.
            QVERIFY(pButton);
            pButton->click();
        } else if (strAction == "return") {
            // The key goes to the password field and not to the Next button, so this covers the
            // field's own way of submitting the page.
            QTest::keyClick(child("lineEdit_wifiPassword"), Qt::Key_Return);
        } else if (strAction.startsWith("qr:")) {
            // "qr:1" reports success with a picture, "qr:0" reports failure with a null one.
            m_pWizard->OnBindQRCodeResult(strName == "1", strName == "1" ? qrImage() : QImage());
        } else if (strAction.startsWith("check:")) {
            // Result 0 is the one that comes with a uid; the other codes pass an empty one.
            m_pWizard->OnCheckBindResult(strName.toInt(), strName == "0" ? kBoundUid : "");
        } else if (strAction.startsWith("rename:")) {
            m_pWizard->OnRenameDeviceResult(strName == "1");
        } else if (strAction == "refreshed") {
            m_pWizard->OnDeviceListRefreshed();
        }
    }
    // A plain white square of known size: the code widget's size can be compared with 120 x 120,
    // and any darkening by the expiry veil shows in a single pixel.
    static QImage qrImage() {
        QImage image(120, 120, QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    }
    // Fills the user info singleton in the order clear, add, commit. Clearing first keeps devices
    // left pending by an earlier fill out of this one. The singleton outlives the wizard, which is
    // why init() sets the list afresh.
    static void commitDevices(const typeDeviceInfoMap& map) {
        CQZUserInfoMgr::GetInstance()->ClearPendingDeviceMap();
        CQZUserInfoMgr::GetInstance()->AddPendingDevices(map);
        CQZUserInfoMgr::GetInstance()->CommitPendingDevices();
    }
    // A null name commits an empty list, so the camera is unknown. An empty but non-null name
    // would still commit a camera, one without a name.
    void setDevices(const QString& strName) {
        typeDeviceInfoMap map;
        STRU_DEVICE_INFO info;
        info.uid = kBoundUid;
        info.name = strName;
        map[info.uid] = info;
        commitDevices(strName.isNull() ? typeDeviceInfoMap() : map);
    }

private slots:
    // Everything is registered here, before init() builds the first wizard, so the wizard finds
    // the doubles under the interface ids.
    void initTestCase() {
        g_pLog = &m_log;
        globalSetShowCommonDlgFunc(&recordingShowDlg);
        m_pRegistry = new CFakeInterfaceMgr;
        m_pLogic = new CRecordingLogicBind(&m_log);
        m_pList = new CRecordingUIDeviceList(&m_log);
        m_pVideo = new CRecordingVideoShowMain(&m_log);
        m_pShell = new CRecordingShell;
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_LOGICBINDDEVICE, m_pLogic);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIDEVICELIST, m_pList);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN, m_pVideo);
    }
    // The registry goes before the doubles it points to, so it doesn't outlive them. The last
    // wizard has already been deleted by cleanup().
    void cleanupTestCase() {
        globalSetShowCommonDlgFunc(nullptr);
        delete m_pShell;
        delete m_pRegistry;
        delete m_pLogic;
        delete m_pList;
        delete m_pVideo;
    }
    // The window has to be really on screen, because the tests check visibility, focus and
    // animations that run on the visible page.
    void init() {
        m_pWizard = new CUIBindDeviceMain;
        m_pWizard->resize(900, 760);
        m_pWizard->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pWizard));
        setDevices("Lumadesk Camera");
        // Cleared last, so that nothing recorded while the wizard was built and shown gets into a
        // test's expectations.
        m_pShell->Clear();
        m_log.clear();
    }
    void cleanup() {
        delete m_pWizard;
        m_pWizard = nullptr;
        // Reset here and not at the end of the test that changes it: a failed comparison returns
        // from the test early, but cleanup() still runs, so a shortened timer scale can't reach
        // the next test.
        globalSetTimerScale(1);
    }

    // The last suggestion names the firmware page of the configured help site.
    void firmwareAddressShown() {
        const QString address = CClientConfig::GetInstance().GetValue("Hosts/Help") + "/firmware";
        // Catches a missing setting: with no configured host the address would be just
        // "/firmware", and the comparison below could still match.
        QVERIFY(address.startsWith("https://"));
        QVERIFY(m_pWizard->findChild<QLabel*>("label_18")->text().endsWith("\n" + address));
    }

    void startsOnSetup() {
        QCOMPARE(m_pWizard->CurrentPage(), int(enum_binddevice_page_setupCamera));
        // The cast comes first because QCOMPARE needs both sides of one type, and because the
        // interface part of an object with several bases can have another address than the object
        // itself.
        QCOMPARE(static_cast<IUIBindDevice*>(m_pWizard), m_pWizard->GetInterface(DEF_QZ_INTERFACE_ID_UIBINDDEVICE));
        // An id the wizard doesn't implement gives null, even one that is registered elsewhere,
        // like the binding logic.
        QVERIFY(!m_pWizard->GetInterface(DEF_QZ_INTERFACE_ID_LOGICBINDDEVICE));
        // The constructor's texts, not the form's longer ones.
        QCOMPARE(child<QLabel>("label_15")->text(), QString("Make sure providing valid WiFi password"));
        QCOMPARE(child<QLabel>("label_4")->text(),
                 QString("Use a pin to push the reset button <br/>down for a few second."));
    }

    // Each row gives a start page, one action for act(), the page expected afterwards and the
    // exact log. The rows start from pages set directly, so they don't depend on one another and
    // can be reordered or run singly.
    void transitions_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("calls");
        using P = enum_binddevice_page;
        // A row with this list also asserts silence: an unexpected call or message makes it fail.
        const QStringList none;
        QTest::newRow("setup next") << int(P::enum_binddevice_page_setupCamera) << "click:pushButton_setupCameraNext"
                                    << int(P::enum_binddevice_page_inputWifiInfo) << none;
        QTest::newRow("setup faq") << int(P::enum_binddevice_page_setupCamera) << "click:pushButton_setupCameraFAQ"
                                   << int(P::enum_binddevice_page_resetCamera) << none;
        QTest::newRow("wifi back") << int(P::enum_binddevice_page_inputWifiInfo) << "click:pushButton_inputWifiInfoBack"
                                   << int(P::enum_binddevice_page_setupCamera) << none;
        // The name and password in the expected call are the ones transitions() types into the
        // fields before each row.
        QTest::newRow("wifi next") << int(P::enum_binddevice_page_inputWifiInfo) << "click:pushButton_inputWifiInfoNext"
                                   << int(P::enum_binddevice_page_loading)
                                   << QStringList{"RequestBindKey(Home Net,pass word)"};
        QTest::newRow("wifi return") << int(P::enum_binddevice_page_inputWifiInfo) << "return"
                                     << int(P::enum_binddevice_page_loading)
                                     << QStringList{"RequestBindKey(Home Net,pass word)"};
        QTest::newRow("reset back") << int(P::enum_binddevice_page_resetCamera) << "click:pushButton_resetCameraBack"
                                    << int(P::enum_binddevice_page_setupCamera) << none;
        QTest::newRow("reset next") << int(P::enum_binddevice_page_resetCamera) << "click:pushButton_resetCameraNext"
                                    << int(P::enum_binddevice_page_setupCamera) << none;
        QTest::newRow("qr ok") << int(P::enum_binddevice_page_loading) << "qr:1"
                               << int(P::enum_binddevice_page_scanQRCode) << none;
        // A failed request shows its message and goes back to the network page, so the user isn't
        // left on the loading page.
        QTest::newRow("qr fail") << int(P::enum_binddevice_page_loading) << "qr:0"
                                 << int(P::enum_binddevice_page_inputWifiInfo)
                                 << QStringList{"Dlg(Generate QRCode Fail,1)"};
        // An answer that arrives while another page is shown still brings up the code page.
        QTest::newRow("qr on a hidden page")
            << int(P::enum_binddevice_page_bindFail) << "qr:1" << int(P::enum_binddevice_page_scanQRCode) << none;
        QTest::newRow("scan back") << int(P::enum_binddevice_page_scanQRCode) << "click:pushButton_scanQRCodeBack"
                                   << int(P::enum_binddevice_page_inputWifiInfo) << none;
        // Refresh asks for a new key with the name and password still in the fields, so those
        // fields must keep their texts while the code page is shown.
        QTest::newRow("scan refresh") << int(P::enum_binddevice_page_scanQRCode) << "click:pushButton_scanQRCodeRefresh"
                                      << int(P::enum_binddevice_page_loading)
                                      << QStringList{"RequestBindKey(Home Net,pass word)"};
        QTest::newRow("scan next") << int(P::enum_binddevice_page_scanQRCode) << "click:pushButton_scanQRCodeNext"
                                   << int(P::enum_binddevice_page_pollBindResult)
                                   << QStringList{"StartCheckBindResult()"};
        // Polling is tied to the poll page: Next on the code page starts it, and leaving by Back
        // or by either help button stops it.
        QTest::newRow("poll back") << int(P::enum_binddevice_page_pollBindResult)
                                   << "click:pushButton_pollBindResultBack" << int(P::enum_binddevice_page_scanQRCode)
                                   << QStringList{"StopCheckBindResult()"};
        QTest::newRow("poll faq1") << int(P::enum_binddevice_page_pollBindResult)
                                   << "click:pushButton_pollBindResultFAQ1"
                                   << int(P::enum_binddevice_page_pollBindResultFAQ1)
                                   << QStringList{"StopCheckBindResult()"};
        QTest::newRow("poll faq2") << int(P::enum_binddevice_page_pollBindResult)
                                   << "click:pushButton_pollBindResultFAQ2" << int(P::enum_binddevice_page_resetCamera)
                                   << QStringList{"StopCheckBindResult()"};
        // Success doesn't change the page yet. The wizard asks for a fresh device list and stays
        // here until OnDeviceListRefreshed(), because the naming page takes the camera's name from
        // that list; bindThenName() follows the rest.
        QTest::newRow("bound") << int(P::enum_binddevice_page_pollBindResult) << "check:0"
                               << int(P::enum_binddevice_page_pollBindResult) << QStringList{"StartRefresh()"};
        QTest::newRow("failed") << int(P::enum_binddevice_page_pollBindResult) << "check:1"
                                << int(P::enum_binddevice_page_bindFail) << none;
        QTest::newRow("unknown") << int(P::enum_binddevice_page_pollBindResult) << "check:2"
                                 << int(P::enum_binddevice_page_bindFail) << none;
        // A failure counts on the poll page only; someone reading the help page isn't pulled away.
        // Success is treated differently, see boundWhileOnHelpPage().
        QTest::newRow("failed elsewhere") << int(P::enum_binddevice_page_pollBindResultFAQ1) << "check:1"
                                          << int(P::enum_binddevice_page_pollBindResultFAQ1) << none;
        // With no bind or rename pending, a refreshed device list must not move the wizard.
        QTest::newRow("refreshed without step") << int(P::enum_binddevice_page_pollBindResult) << "refreshed"
                                                << int(P::enum_binddevice_page_pollBindResult) << none;
        QTest::newRow("success back") << int(P::enum_binddevice_page_bindSuccess) << "click:pushButton_bindSuccessBack"
                                      << int(P::enum_binddevice_page_setupCamera) << none;
        // As after binding, the wizard waits for the refreshed list: the page stays on loading and
        // a refresh is started.
        QTest::newRow("renamed") << int(P::enum_binddevice_page_loading) << "rename:1"
                                 << int(P::enum_binddevice_page_loading) << QStringList{"StartRefresh()"};
        // Goes back to the naming page, where another name can be tried.
        QTest::newRow("rename failed") << int(P::enum_binddevice_page_loading) << "rename:0"
                                       << int(P::enum_binddevice_page_bindSuccess)
                                       << QStringList{"Dlg(Change Camera name fail,1)"};
        QTest::newRow("fail back") << int(P::enum_binddevice_page_bindFail) << "click:pushButton_bindFailBack"
                                   << int(P::enum_binddevice_page_inputWifiInfo) << none;
        QTest::newRow("fail next") << int(P::enum_binddevice_page_bindFail) << "click:pushButton_bindFailNext"
                                   << int(P::enum_binddevice_page_resetCamera) << none;
        // Coming back from the help page starts the polling that opening it had stopped.
        QTest::newRow("faq1 back") << int(P::enum_binddevice_page_pollBindResultFAQ1)
                                   << "click:pushButton_pollBindResultFAQ1Back"
                                   << int(P::enum_binddevice_page_pollBindResult)
                                   << QStringList{"StartCheckBindResult()"};
        // No StopCheckBindResult() is expected here, since opening this help page has already
        // stopped the polling.
        QTest::newRow("faq1 wifi again") << int(P::enum_binddevice_page_pollBindResultFAQ1)
                                         << "click:pushButton_pollBindResultFAQ1InputWifiAgain"
                                         << int(P::enum_binddevice_page_inputWifiInfo) << none;
        QTest::newRow("faq1 next") << int(P::enum_binddevice_page_pollBindResultFAQ1)
                                   << "click:pushButton_pollBindResultFAQ1Next"
                                   << int(P::enum_binddevice_page_bindResultSuggest1) << none;
        QTest::newRow("suggest1 back") << int(P::enum_binddevice_page_bindResultSuggest1)
                                       << "click:pushButton_pollBindResultSuggest1Back"
                                       << int(P::enum_binddevice_page_pollBindResultFAQ1) << none;
        QTest::newRow("suggest1 next") << int(P::enum_binddevice_page_bindResultSuggest1)
                                       << "click:pushButton_pollBindResultSuggest1Next"
                                       << int(P::enum_binddevice_page_bindResultSuggest2) << none;
        QTest::newRow("suggest2 back") << int(P::enum_binddevice_page_bindResultSuggest2)
                                       << "click:pushButton_pollBindResultSuggest2Back"
                                       << int(P::enum_binddevice_page_bindResultSuggest1) << none;
        QTest::newRow("suggest2 next") << int(P::enum_binddevice_page_bindResultSuggest2)
                                       << "click:pushButton_pollBindResultSuggest2Next"
                                       << int(P::enum_binddevice_page_bindResultSuggest3) << none;
        QTest::newRow("suggest3 back") << int(P::enum_binddevice_page_bindResultSuggest3)
                                       << "click:pushButton_pollBindResultSuggest3Back"
                                       << int(P::enum_binddevice_page_bindResultSuggest2) << none;
        // The last suggestion ends at the reset page, whose two buttons lead to the setup page, so
        // the help chain comes back to the start of the wizard.
        QTest::newRow("suggest3 next") << int(P::enum_binddevice_page_bindResultSuggest3)
                                       << "click:pushButton_pollBindResultSuggest3Next"
                                       << int(P::enum_binddevice_page_resetCamera) << none;
    }
    // The fields are filled before setPage(), which empties the log, so only what the action
    // itself causes is compared.
    void transitions() {
        QFETCH(int, from);
        QFETCH(QString, action);
        QFETCH(int, to);
        QFETCH(QStringList, calls);
        child<QLineEdit>("lineEdit_wifiName")->setText("Home Net");
        child<QLineEdit>("lineEdit_wifiPassword")->setText("pass word");
        setPage(from);
        act(action);
        QCOMPARE(m_pWizard->CurrentPage(), to);
        // Compares the whole list, so a call made twice or in another order fails as well.
        QCOMPARE(m_log, calls);
    }

    void helpPages_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("path");
        QTest::newRow("wifi") << "pushButton_inputWifiInfoFAQ"
                              << "/result/buildwifi?lang=en";
        QTest::newRow("scan") << "pushButton_scanQRCodeFAQ"
                              << "/result/cantresearch?lang=en";
    }
    void helpPages() {
        QFETCH(QString, button);
        QFETCH(QString, path);
        // The page follows from the button's name: "pushButton_inputWifiInfoFAQ" contains "wifi"
        // when case is ignored and selects the network page, "pushButton_scanQRCodeFAQ" doesn't
        // and selects the code page. A row for a third page would need a change here.
        setPage(button.contains("wifi", Qt::CaseInsensitive) ? enum_binddevice_page_inputWifiInfo
                                                             : enum_binddevice_page_scanQRCode);
        const int iPage = m_pWizard->CurrentPage();
        child<QPushButton>(qPrintable(button))->click();
        // The shell double keeps the address that would have been opened. Comparing the whole list
        // also shows that one click opens one page.
        QCOMPARE(m_pShell->m_listUrls, QList<QUrl>{QUrl(CClientConfig::GetInstance().GetValue("Hosts/Help") + path)});
        QCOMPARE(m_pWizard->CurrentPage(), iPage);
    }

    void wifiStepRefusals_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty name") << ""
                                    << "pass"
                                    << "Dlg(Wifi name can not empty,1)";
        // One byte over the limit: wifiStepTakesTextsAsTyped() sends 64 letters and they are
        // accepted.
        QTest::newRow("65-byte password") << "Net" << QString(65, 'p') << "Dlg(Wifi password is too long,1)";
        // The limit counts UTF-8 bytes, not characters: this character takes 3 bytes, so 22 of
        // them make 66, although 22 characters look far from 64.
        QTest::newRow("too long in utf-8") << "Net" << QString(22, QChar(0x5BC6)) << "Dlg(Wifi password is too long,1)";
    }
    void wifiStepRefusals() {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, message);
        child<QLineEdit>("lineEdit_wifiName")->setText(name);
        child<QLineEdit>("lineEdit_wifiPassword")->setText(password);
        setPage(enum_binddevice_page_inputWifiInfo);
        child<QPushButton>("pushButton_inputWifiInfoNext")->click();
        // The message is the only entry, so no key was requested with the refused texts.
        QCOMPARE(m_log, QStringList{message});
        QCOMPARE(m_pWizard->CurrentPage(), int(enum_binddevice_page_inputWifiInfo));
    }

    // Untrimmed texts go to the logic as typed; an empty password is allowed; a name of spaces is a name.
    void wifiStepTakesTextsAsTyped() {
        child<QLineEdit>("lineEdit_wifiName")->setText(" Net ");
        child<QLineEdit>("lineEdit_wifiPassword")->setText(QString(64, 'p'));
        setPage(enum_binddevice_page_inputWifiInfo);
        child<QPushButton>("pushButton_inputWifiInfoNext")->click();
        // The spaces around the name survive, and 64 bytes is the longest password that passes.
        QCOMPARE(m_log, QStringList{QString("RequestBindKey( Net ,%1)").arg(QString(64, 'p'))});
        child<QLineEdit>("lineEdit_wifiPassword")->clear();
        setPage(enum_binddevice_page_inputWifiInfo);
        // Showing the network page puts the cursor into the name field. The first click had moved
        // the wizard on, so the setPage() above is a real page change. Focus may arrive a little
        // later, hence the wait.
        QTRY_VERIFY(child("lineEdit_wifiName")->hasFocus());
        child<QPushButton>("pushButton_inputWifiInfoNext")->click();
        QCOMPARE(m_log, QStringList{"RequestBindKey( Net ,)"});
    }

    void qrCodeAndVeil() {
        setPage(enum_binddevice_page_loading);
        m_pWizard->OnBindQRCodeResult(true, qrImage());
        QWidget* pCode = child("widget_QRCode");
        // The widget takes on the size of the picture it is given.
        QCOMPARE(pCode->size(), QSize(120, 120));
        QVERIFY(!child("label_scanQRCodeInvalid")->isVisible());
        QCOMPARE(pCode->grab().toImage().pixelColor(60, 10), QColor(Qt::white));
        m_pWizard->OnBindQRCodeExpired();
        // Expiry leaves the user on the code page and offers Refresh there.
        QCOMPARE(m_pWizard->CurrentPage(), int(enum_binddevice_page_scanQRCode));
        QVERIFY(child("label_scanQRCodeInvalid")->isVisible());
        QVERIFY(child("pushButton_scanQRCodeRefresh")->isVisible());
        // The bare picture is white here, lightness 255; below 80 means that the veil was really
        // painted and not just flagged.
        const QColor veiled = pCode->grab().toImage().pixelColor(5, 5);
        QVERIFY2(veiled.lightness() < 80, qPrintable(veiled.name()));
        // A fresh code replaces the darkened one without the veil.
        child<QPushButton>("pushButton_scanQRCodeRefresh")->click();
        // Plays the logic's answer to the request that the Refresh click has just made.
        m_pWizard->OnBindQRCodeResult(true, qrImage());
        QVERIFY(!m_pWizard->IsQRCodeExpired());
        QVERIFY(!child("label_scanQRCodeInvalid")->isVisible());
        QCOMPARE(pCode->grab().toImage().pixelColor(5, 5), QColor(Qt::white));
    }

    // The code page shows its rows apart, each whole inside the page, with a code of the size a real bind key,
    // network and password make, in both languages, in the wizard of the main window's first size and of a
    // 1600 x 1000 screen: no shown widget lies over another (where the room is short the picture under the code
    // yields).
    void codePageRowsApart_data() {
        QTest::addColumn<QString>("qmFile");
        QTest::addColumn<QSize>("size");
        // Two languages by two sizes make four rows, named like "Chinese, 907x640". A row with an
        // empty file name runs without a translator.
        for (const auto& language : {std::pair<const char*, QString>{"English", ""},
                                     std::pair<const char*, QString>{"Chinese", ":/QM/Resources/qm/zh-rCH.qm"}}) {
            for (const auto& size : {std::pair<const char*, QSize>{"907x640", QSize(907, 640)},
                                     std::pair<const char*, QSize>{"1240x860", QSize(1240, 860)}}) {
                QTest::addRow("%s, %s", language.first, size.first) << language.second << size.second;
            }
        }
    }
    void codePageRowsApart() {
        QFETCH(QString, qmFile);
        QFETCH(QSize, size);
        // As in the main window, the wizard lies in the video area, which gives it its size.
        auto* pHost = new QWidget;
        pHost->resize(size);
        m_pWizard->setParent(pHost);
        // The host has no layout, so the wizard's place and size are set by hand.
        m_pWizard->setGeometry(QRect(QPoint(), size));
        pHost->show();
        QTranslator translator;
        if (!qmFile.isEmpty()) {
            QVERIFY(translator.load(qmFile));
            QCoreApplication::installTranslator(&translator);
        }
        // Runs on early returns too. The translator is taken out of the application before the
        // local object goes away. The wizard is detached before the host is deleted, because a
        // parent widget deletes its children and cleanup() would then delete the wizard a second
        // time.
        const auto restore = qScopeGuard([&] {
            QCoreApplication::removeTranslator(&translator);
            m_pWizard->setParent(nullptr);
            delete pHost;
        });
        // Retranslation comes through the event loop, so this waits until the label has lost its
        // English text; measuring earlier would check the wrong language.
        QTRY_VERIFY(qmFile.isEmpty() || child<QLabel>("label_7")->text() != "QR code faces camera directly");
        setPage(enum_binddevice_page_loading);
        // The real text builder and picture maker are used here, since the 120 x 120 square of
        // qrImage() says nothing about the room a real code needs.
        const QString strKey(70, QChar('k'));
        const QString strText = CLogicBindDevice::MakeQRCodeText(strKey, "Home Net", "secret-pass", strKey);
        QVERIFY(!strText.isEmpty());
        m_pWizard->OnBindQRCodeResult(true, globalCreateQRCodeImage(strText));
        QCOMPARE(m_pWizard->CurrentPage(), int(enum_binddevice_page_scanQRCode));
        QWidget* pPage = child("page_scanQRCode");
        // The page must have taken the full size of the wizard before anything is measured.
        QTRY_VERIFY(pPage->isVisible() && pPage->size() == size);
        // Delivers the layout requests still in the queue after the code was set, so the positions
        // read below are the final ones.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        globalSaveTestWidgetShot(m_pWizard, QString("wizard, code page, %1").arg(QTest::currentDataTag()));
        QList<QWidget*> listShown;
        for (const char* szName : {"label_7", "widget_QRCode", "widget_10", "label_5", "pushButton_scanQRCodeFAQ",
                                   "pushButton_scanQRCodeNext"}) {
            // Hidden widgets are left out: they take no room, and their geometry may be out of
            // date.
            if (child(szName)->isVisible()) {
                listShown << child(szName);
            }
        }
        // Without this the test could pass with the code itself hidden.
        QVERIFY(listShown.contains(child("widget_QRCode")));
        // Describes a widget in page coordinates for the failure text. The right and bottom edges
        // are inclusive: a widget 120 wide at left 10 reads as 10 to 129.
        auto text = [pPage](QWidget* pWidget) {
            const QRect rect(pWidget->mapTo(pPage, QPoint(0, 0)), pWidget->size());
            return QString("%1 %2,%3 to %4,%5")
                .arg(pWidget->objectName())
                .arg(rect.left())
                .arg(rect.top())
                .arg(rect.right())
                .arg(rect.bottom());
        };
        QStringList listFaults;
        for (int i = 0; i < listShown.size(); ++i) {
            // Mapped to the page because the widgets may sit in different parents, where their own
            // positions couldn't be compared.
            const QRect rect(listShown[i]->mapTo(pPage, QPoint(0, 0)), listShown[i]->size());
            if (!pPage->rect().contains(rect)) {
                listFaults << text(listShown[i]) + " outside the page";
            }
            // Starting at i + 1 checks each pair once, at most 15 pairs for six widgets. Widgets
            // that merely touch don't count: columns 0 to 9 and 10 to 19 share no pixel.
            for (int j = i + 1; j < listShown.size(); ++j) {
                if (rect.intersects(QRect(listShown[j]->mapTo(pPage, QPoint(0, 0)), listShown[j]->size()))) {
                    listFaults << text(listShown[i]) + " over " + text(listShown[j]);
                }
            }
        }
        // All faults are collected first, so one failed run shows the whole layout problem and not
        // just the first overlap.
        QVERIFY2(listFaults.isEmpty(), qPrintable(listFaults.join('\n')));
    }

    // The animations step on timers of 300 and 33 ms; the waits only end an animation that stopped (on a busy
    // machine the 26 pictures of the bind wait, 0.86 s by their timer, took 6.4 s once).
    void animationsOnlyWhileVisible() {
        constexpr int kStoppedMs = 60000;
        QVERIFY(!m_pWizard->IsLoadingAnimationRunning());
        setPage(enum_binddevice_page_loading);
        QVERIFY(m_pWizard->IsLoadingAnimationRunning());
        QWidget* pDot = child("widget_load1");
        // At index 0 the first dot shows picture 1. Waiting for picture 2 below therefore proves
        // that the timer has made a step.
        QVERIFY(pDot->styleSheet().endsWith("/1.png);"));
        QTRY_VERIFY_WITH_TIMEOUT(pDot->styleSheet().endsWith("/2.png);"), kStoppedMs);  // index 1: pictures 2, 1, 3
        // Read right after the first dot has changed, before the next 300 ms step moves the
        // pictures on.
        QVERIFY(child("widget_load2")->styleSheet().endsWith("/1.png);"));
        QVERIFY(child("widget_load3")->styleSheet().endsWith("/3.png);"));
        // Leaving the loading page stops its animation, and the same page change starts the other
        // one.
        setPage(enum_binddevice_page_pollBindResult);
        QVERIFY(!m_pWizard->IsLoadingAnimationRunning());
        QVERIFY(m_pWizard->IsBindWaitAnimationRunning());
        QWidget* pGif = child("widget_pollBindResult_loading");
        // Picture 25 is the last of the 26, numbered from 0. Seeing it first means that picture 0
        // afterwards comes from a second round, so the animation wraps. The slash before the
        // number keeps 10.png and 20.png from matching 0.png.
        QTRY_VERIFY_WITH_TIMEOUT(pGif->styleSheet().contains("binddevice_pollBindResult_bkgif/25.png"), kStoppedMs);
        QTRY_VERIFY_WITH_TIMEOUT(pGif->styleSheet().contains("binddevice_pollBindResult_bkgif/0.png"), kStoppedMs);
        // Hiding the whole wizard must stop the timer too, although the current page stays the
        // same.
        m_pWizard->hide();
        QVERIFY(!m_pWizard->IsBindWaitAnimationRunning());
    }

    void bindThenName() {
        setPage(enum_binddevice_page_pollBindResult);
        m_pWizard->OnCheckBindResult(DEF_BINDRESULT_SUCCESS, kBoundUid);
        // Between the result and the refreshed list the wizard remembers that a bind is pending;
        // this step is what makes the next OnDeviceListRefreshed() lead to the naming page.
        QCOMPARE(m_pWizard->BindStep(), DEF_BINDDEVICE_STEP_BOUND);
        // Called by hand because the device-list double records StartRefresh() but doesn't report
        // back.
        m_pWizard->OnDeviceListRefreshed();
        QCOMPARE(m_pWizard->CurrentPage(), int(enum_binddevice_page_bindSuccess));
        QLineEdit* pName = child<QLineEdit>("lineEdit_deviceName");
        QCOMPARE(pName->text(), QString("Lumadesk Camera"));
        // The name is preselected, so typing replaces it at once.
        QCOMPARE(pName->selectedText(), QString("Lumadesk Camera"));
        QTRY_VERIFY(pName->hasFocus());
        // The step is used up, so a further refresh of the list wouldn't bring the naming page
        // again.
        QCOMPARE(m_pWizard->BindStep(), DEF_BINDDEVICE_STEP_NONE);

        // Unchanged (after trimming): the wizard closes without a request.
        pName->setText("  Lumadesk Camera ");
        m_log.clear();
        child<QPushButton>("pushButton_bindSuccessSave")->click();
        // Closing the wizard means asking the video area for its page 0. The wizard object stays
        // alive, which is why the test can go on using its fields.
        QCOMPARE(m_log, QStringList{"IUIQZVideoShowMain::SetPage(0)"});

        // A room button replaces the whole text; a typed name is sent trimmed.
        child<QPushButton>("pushButton_bindSuccessKitchen")->click();
        QCOMPARE(pName->text(), QString("Kitchen"));
        pName->setText("  Front porch  ");
        m_log.clear();
        child<QPushButton>("pushButton_bindSuccessSave")->click();
        // The uid comes from the bind result, not from anything on the page.
        QCOMPARE(m_log, QStringList{QString("RenameDevice(%1,Front porch)").arg(kBoundUid)});
        QCOMPARE(m_pWizard->CurrentPage(), int(enum_binddevice_page_loading));
        m_log.clear();
        m_pWizard->OnRenameDeviceResult(true);
        QCOMPARE(m_log, QStringList{"StartRefresh()"});
        // The rename closes the wizard only after the list has been refreshed, so the refresh
        // request comes before SetPage(0) in the log.
        m_pWizard->OnDeviceListRefreshed();
        QCOMPARE(m_log, (QStringList{"StartRefresh()", "IUIQZVideoShowMain::SetPage(0)"}));
    }

    void emptyNameRefused() {
        setPage(enum_binddevice_page_bindSuccess);
        // Spaces alone are trimmed to nothing and refused before any rename request, and the page
        // stays open for another try.
        child<QLineEdit>("lineEdit_deviceName")->setText("   ");
        child<QPushButton>("pushButton_bindSuccessSave")->click();
        QCOMPARE(m_log, QStringList{"Dlg(Camera name can not be empty,1)"});
        QCOMPARE(m_pWizard->CurrentPage(), int(enum_binddevice_page_bindSuccess));
    }

    // A device list that never commits: the naming page comes anyway (empty name for an unknown camera),
    // and a rename closes the wizard.
    void refreshThatNeverCommits() {
        // Shrinks the wizard's waiting time to a thousandth, so the fall-back timer fires almost
        // at once.
        globalSetTimerScale(0.001);
        // A null name commits an empty list, so the uid of the bind result isn't found and the
        // name field stays empty.
        setDevices(QString());
        setPage(enum_binddevice_page_pollBindResult);
        m_pWizard->OnCheckBindResult(DEF_BINDRESULT_SUCCESS, kBoundUid);
        // Nothing here calls OnDeviceListRefreshed(); the page can change only through the
        // wizard's own timer.
        QTRY_COMPARE(m_pWizard->CurrentPage(), int(enum_binddevice_page_bindSuccess));
        QCOMPARE(child<QLineEdit>("lineEdit_deviceName")->text(), QString());
        child<QLineEdit>("lineEdit_deviceName")->setText("Kitchen");
        child<QPushButton>("pushButton_bindSuccessSave")->click();
        m_pWizard->OnRenameDeviceResult(true);
        QTRY_VERIFY(m_log.contains("IUIQZVideoShowMain::SetPage(0)"));
        // The fall-back replaces the answer, not the request: both refreshes are still asked for,
        // one after the bind and one after the rename.
        QCOMPARE(m_log, (QStringList{"StartRefresh()", QString("RenameDevice(%1,Kitchen)").arg(kBoundUid),
                                     "StartRefresh()", "IUIQZVideoShowMain::SetPage(0)"}));
    }

    // Without a device-list page a bind result and a rename change nothing.
    void withoutDeviceListPage() {
        // From here a lookup of the device-list page gives null.
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIDEVICELIST, nullptr);
        setPage(enum_binddevice_page_pollBindResult);
        m_pWizard->OnCheckBindResult(DEF_BINDRESULT_SUCCESS, kBoundUid);
        m_pWizard->OnDeviceListRefreshed();
        QCOMPARE(m_pWizard->CurrentPage(), int(enum_binddevice_page_pollBindResult));
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIDEVICELIST, m_pList);
        // Empty means that there was neither a refresh nor a message, and that the video area
        // wasn't asked to close the wizard.
        QVERIFY(m_log.isEmpty());
    }

    // A result 0 while a help page is shown still leads to the naming page.
    void boundWhileOnHelpPage() {
        setPage(enum_binddevice_page_pollBindResultFAQ1);
        m_pWizard->OnCheckBindResult(DEF_BINDRESULT_SUCCESS, kBoundUid);
        m_pWizard->OnDeviceListRefreshed();
        QCOMPARE(m_pWizard->CurrentPage(), int(enum_binddevice_page_bindSuccess));
    }

    // First gives every part that the reset must clear a value of its own: the code picture, the
    // bind step, both fields and the page. Otherwise a reset that forgot one of them would still
    // pass.
    void reset() {
        setPage(enum_binddevice_page_loading);
        m_pWizard->OnBindQRCodeResult(true, qrImage());
        m_pWizard->OnCheckBindResult(DEF_BINDRESULT_SUCCESS, kBoundUid);
        child<QLineEdit>("lineEdit_wifiName")->setText("Home net");
        child<QLineEdit>("lineEdit_wifiPassword")->setText("pass word");
        // Drops the StartRefresh() that the bind result has recorded, so Cancel() stands alone in
        // the final comparison.
        m_log.clear();
        m_pWizard->ResetWizard();
        QVERIFY(child<QLineEdit>("lineEdit_wifiName")->text().isEmpty());
        QVERIFY(child<QLineEdit>("lineEdit_wifiPassword")->text().isEmpty());
        QCOMPARE(m_pWizard->CurrentPage(), int(enum_binddevice_page_setupCamera));
        QVERIFY(m_pWizard->QRCodeImage().isNull());
        QCOMPARE(m_pWizard->BindStep(), DEF_BINDDEVICE_STEP_NONE);
        QCOMPARE(m_log, QStringList{"Cancel()"});
    }

    void languageChange() {
        // The "x" marks texts that only a retranslation can bring back, one set by the constructor
        // and one from the form.
        child<QLabel>("label_15")->setText("x");
        child<QPushButton>("pushButton_setupCameraNext")->setText("x");
        QEvent event(QEvent::LanguageChange);
        // sendEvent() delivers the event before it returns, so the texts can be compared without
        // waiting.
        QCoreApplication::sendEvent(m_pWizard, &event);
        QCOMPARE(child<QLabel>("label_15")->text(), QString("Make sure providing valid WiFi password"));
        QCOMPARE(child<QLabel>("label_4")->text(),
                 QString("Use a pin to push the reset button <br/>down for a few second."));
        QCOMPARE(child<QPushButton>("pushButton_setupCameraNext")->text(), QString("I heard \"Waiting to connect\""));

        // The Simplified Chinese translation: the pages, the constructor's texts and the messages.
        QTranslator translator;
        QVERIFY(translator.load(":/QM/Resources/qm/zh-rCH.qm"));
        QCoreApplication::installTranslator(&translator);
        // Installing a translator reaches the widgets through the event loop, hence the wait. Once
        // this label has changed, the other texts are compared directly.
        QTRY_COMPARE(child<QLabel>("label_15")->text(), QString::fromUtf8("请确认 Wi-Fi 密码正确"));
        QCOMPARE(child<QPushButton>("pushButton_bindSuccessKitchen")->text(), QString::fromUtf8("厨房"));
        QCOMPARE(child<QLabel>("label_4")->text(), QString::fromUtf8("用针按住复位键<br/>几秒钟。"));
        // The message is translated when it is shown, so a failure reported now must come out in
        // Chinese.
        m_pWizard->OnBindQRCodeResult(false, QImage());
        QCOMPARE(m_log.last(), QString::fromUtf8("Dlg(生成二维码失败,1)"));
        // Taken out before the local translator is destroyed. The wait below confirms that the
        // wizard has gone back to its English texts.
        QCoreApplication::removeTranslator(&translator);
        QTRY_COMPARE(child<QPushButton>("pushButton_bindSuccessKitchen")->text(), QString("Kitchen"));
    }

    // Every page lays out inside the wizard; pictures of the pages are saved when asked for.
    void pagesRender() {
        const QByteArray dir = qgetenv("LUMADESK_SCREENSHOT_DIR");
        // Puts a picture on the code page before the pages are measured and saved.
        m_pWizard->OnBindQRCodeResult(true, qrImage());
        // Twelve is the number of pages in the stack, the same ones that the transition table
        // names. A new page has to be counted here or it goes unchecked.
        for (int i = 0; i < 12; ++i) {
            setPage(i);
            QWidget* pPage = child<QStackedWidget>("stackedWidget")->widget(i);
            for (QPushButton* pButton : pPage->findChildren<QPushButton*>()) {
                // Asks whether the button would show if its page did, so buttons hidden on purpose
                // are skipped.
                if (pButton->isVisibleTo(pPage)) {
                    const QRect rect(pButton->mapTo(pPage, QPoint(0, 0)), pButton->size());
                    QVERIFY2(pPage->rect().contains(rect), qPrintable(pButton->objectName()));
                }
            }
            if (!dir.isEmpty()) {
                // One file for each page index, such as binddevice-4.png; with the variable unset
                // nothing is written.
                m_pWizard->grab().save(QString("%1/binddevice-%2.png").arg(QString::fromLocal8Bit(dir)).arg(i));
            }
        }
    }
};

// Supplies main() with a QApplication and runs the private slots. The .moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestUIBindDeviceMain)
#include "tst_uibinddevicemain.moc"
