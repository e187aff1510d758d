// The cloud watch page offscreen, with recording doubles of the playback logic, the video area, the
// device list and the camera-show manager: the fourteen playback states (stack page, failure page, badge
// and its colour, the texts and their links by camera category), the control masks with their
// conditions, the 16:9 failure layer, the name label's width, tip and renew prompt placement and their
// lifetime, the PIN page with its lockout countdown, the last frame as background, snapshots, the speed
// menu, back to live (which clears the cloud device page's tile) and the thumbnail browser's hand-off.

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QTranslator>

#include <functional>

#include "CloudBuyDoubles.h"
#include "CloudStorageWatchFailWidget.h"
#include "ControlCheck.h"
#include "DlgCloudStorageWatchLeadBuy.h"
#include "FakeInterfaceMgr.h"
#include "GlobalClock.h"
#include "GlobalSetting.h"
#include "MenuSelect.h"
#include "QZCommonShowDlg.h"
#include "QZRecordingDoubles.h"
#include "RecordingFileChooser.h"
#include "RecordingShell.h"
#include "StartupGlobals.h"
#include "SurfaceFrameImage.h"
#include "UICameraShowCloudStorageSelectTimeTip.h"
#include "UICameraShowWidget.h"
#include "UICameraVideoShowCommonTip.h"
#include "UICloudStorageWatchMain.h"
#include "UIPinCodeInputWidget.h"
#include "cache/PinCodeErrorCountCache.h"
#include "session/QZUserInfoMgr.h"

namespace {

// Both uid and did of the test camera, and the key of its PIN error count, so cleanup() can remove
// that count by this one name. Tests that need a second camera use RAZ-100002-DEMOB instead.
const char* const kUid = "RAZ-100001-DEMOA";
// The controls EnableControls switches, in form order.
const char* const kControls[] = {"pushButton_CloudStorage_Calendar",
                                 "pushButton_showCloudImage",
                                 "widget_videobottom_left",
                                 "pushButton_snapCamera",
                                 "pushButton_CloudStorageSave",
                                 "pushButton_CloudStorageDel",
                                 "pushButton_CloudStoragePlaySelectSpeed",
                                 "pushButton_stopListen",
                                 "pushButton_mute"};
// Milliseconds since the epoch. The PIN tests store their last error at this moment and move
// s_llNow forward from it, so the lockout's 30 minutes end at kBaseTime + 1800000.
const qint64 kBaseTime = 1780000000000LL;
qint64 s_llNow = kBaseTime;
// Stands still unless a test assigns s_llNow, which makes the remaining lockout minutes exact
// instead of dependent on how fast the test runs.
qint64 TestClock() {
    return s_llNow;
}

// The playback logic with a camera record and a speed that tests set.
class CTestCloudLogic : public CRecordingCloudPlayback {
public:
    using CRecordingCloudPlayback::CRecordingCloudPlayback;
    STRU_DEVICE_INFO GetDeviceInfo() override { return m_device; }
    int GetPlaySpeed() override { return m_iSpeed; }
    // The base call comes first because it makes the "SetPlaySpeed(n)" entry in the log; storing
    // the value as well lets GetPlaySpeed() return the new speed, so choosing 4 in the menu is
    // followed by the sound controls being judged at speed 4.
    void SetPlaySpeed(int iSpeed) override {
        CRecordingCloudPlayback::SetPlaySpeed(iSpeed);
        m_iSpeed = iSpeed;
    }
    void GetValidDateRange(QDate* pFrom, QDate* pTo) override {
        *pFrom = m_dateFirst;
        *pTo = m_dateLast;
    }
    QDate GetSelectedDate() override { return m_dateSelected; }
    STRU_DEVICE_INFO m_device;
    int m_iSpeed = 1;
    QDate m_dateFirst;
    QDate m_dateLast;
    QDate m_dateSelected;
};

// Keeps the order of kControls, since enableControls() builds its list in that order and QCOMPARE
// on string lists is sensitive to order.
QStringList AllControls() {
    QStringList list;
    for (const char* szName : kControls) {
        list << szName;
    }
    return list;
}

// Category 0 is an own camera and 1 a shared one, as the rows of setWatchState_data() use them.
// Model "12" has the speed button and the thumbnail button, while tests pass "5" for a camera
// without them.
STRU_DEVICE_INFO Camera(int iCategory, const QString& strModel = "12") {
    STRU_DEVICE_INFO device;
    device.uid = kUid;
    device.did = kUid;
    device.name = "Front door";
    device.category = iCategory;
    device.model = strModel;
    return device;
}

// An I420 picture of one flat colour.
QByteArray FlatI420(int iWidth, int iHeight, unsigned char y) {
    // I420 holds a full-size luma plane and then two chroma planes of a quarter of its size, so
    // 64x36 needs 2304 + 1152 = 3456 bytes. Chroma 128 is neutral, which makes the picture pure
    // grey; width and height must be even for the planes to fit.
    QByteArray data(iWidth * iHeight * 3 / 2, char(128));
    std::fill(data.begin(), data.begin() + iWidth * iHeight, char(y));
    return data;
}

// Runs pAction, answering the modal dialog it opens with pAnswer (called with the dialog), and returns
// whether a modal dialog was seen.
bool WithModal(const std::function<void()>& action, const std::function<void(CQZCommonShowDlg*)>& answer) {
    bool bSeen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // activeModalWidget() is null while nothing modal is open, and the cast also gives null
        // for a modal window of another type; in both cases the timer just polls again 10 ms
        // later.
        if (auto* pDialog = qobject_cast<CQZCommonShowDlg*>(QApplication::activeModalWidget())) {
            // Stopped before answering, so that a timeout during the answer cannot answer the same
            // dialog a second time.
            poll.stop();
            bSeen = true;
            answer(pDialog);
        }
    });
    poll.start(10);
    action();
    poll.stop();
    return bSeen;
}

void PressButton(CQZCommonShowDlg* pDialog, const char* szName) {
    // The name must be that of a button in the dialog, because the result of the lookup is used
    // unchecked.
    pDialog->findChild<QPushButton*>(szName)->click();
}

}  // namespace

// Each test function, and each data row, gets a new window, page and set of doubles from init(),
// and cleanup() destroys them. The doubles write their calls into the shared m_log, so a test can
// check the order of calls across several objects by filtering that one list. What outlives a row,
// such as settings, the PIN error cache, the user manager and the clock function, has to be reset
// by hand.
class TestUICloudStorageWatchMain : public QObject {
    Q_OBJECT

    QStringList m_log;
    CFakeInterfaceMgr* m_pRegistry = nullptr;
    CTestCloudLogic* m_pLogic = nullptr;
    CRecordingVideoShowMain* m_pArea = nullptr;
    CRecordingUIDeviceList* m_pDeviceList = nullptr;
    CRecordingCameraShowMgr* m_pShowMgr = nullptr;
    CRecordingLogicDeviceList* m_pLogicDeviceList = nullptr;
    CRecordingUICloudStorageList* m_pCloudList = nullptr;
    CRecordingCloudImages* m_pImages = nullptr;
    CRecordingCloudHttp* m_pCloudHttp = nullptr;
    // A plain member, so it lives through the whole run; init() and cleanup() only exchange the
    // window it points to.
    CRecordingUIMain m_main;
    QWidget* m_pWindow = nullptr;
    CUICloudStorageWatchMain* m_pPage = nullptr;
    // Created once for the whole run, unlike the folders that the snapshot tests make for
    // themselves.
    QTemporaryDir m_dir;

    template <typename T>
    T* Child(const char* szName) {
        // Looks by object name through the whole page, nested widgets included. A name missing
        // from the form aborts the run with that name in the message, so callers can use the
        // result without a null check.
        T* pChild = m_pPage->findChild<T*>(szName);
        if (!pChild) {
            qFatal("no child %s", szName);
        }
        return pChild;
    }
    // The object name of the stack's current page: "page_2" is the page that holds the failure
    // layer and "widget_video" the one with the picture.
    QString CurrentStackName() { return Child<QStackedWidget>("stackedWidget_video")->currentWidget()->objectName(); }
    QLabel* Badge() { return Child<QLabel>("label_camerastate"); }
    void SetFrame(int iWidth, int iHeight, unsigned char y) {
        // The buffer is gone when this helper returns, while tests look at the frame only
        // afterwards, through the surface, the background image or a snapshot.
        const QByteArray data = FlatI420(iWidth, iHeight, y);
        m_pPage->ShowVideoFrame(reinterpret_cast<const unsigned char*>(data.constData()), data.size(), iWidth, iHeight);
    }
    void StartCamera(const STRU_DEVICE_INFO& device) {
        // The logic gets the camera before the page does, so a question the page puts to the logic
        // during SetDevice() is answered with the same camera.
        m_pLogic->m_device = device;
        m_pPage->SetDevice(device);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // Installed once for all tests; init() sets the time back to kBaseTime before each row,
        // because the PIN tests move it.
        globalSetClockFunc(&TestClock);
    }
    void cleanupTestCase() { globalSetClockFunc(nullptr); }

    // The order matters: the doubles exist and are registered before the page is built and bound,
    // so its lookups can find them. The window is really shown because many checks use
    // isVisible(), which is false as long as any ancestor is hidden. Each test thus begins with an
    // own camera of model "12".
    void init() {
        s_llNow = kBaseTime;
        m_log.clear();
        m_pRegistry = new CFakeInterfaceMgr;
        m_pLogic = new CTestCloudLogic(&m_log);
        m_pArea = new CRecordingVideoShowMain(&m_log);
        m_pDeviceList = new CRecordingUIDeviceList(&m_log);
        m_pShowMgr = new CRecordingCameraShowMgr(&m_log);
        m_pLogicDeviceList = new CRecordingLogicDeviceList(&m_log);
        m_pCloudList = new CRecordingUICloudStorageList(&m_log);
        m_pImages = new CRecordingCloudImages(&m_log);
        // Needs m_pImages, which therefore has to be created first.
        m_pCloudHttp = new CRecordingCloudHttp(&m_log, m_pImages);
        globalSetCameraShowMgr(m_pShowMgr);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGELIST, m_pCloudList);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGEHTTP, m_pCloudHttp);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGE, m_pLogic);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN, m_pArea);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIDEVICELIST, m_pDeviceList);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_LOGICDEVICELIST, m_pLogicDeviceList);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIMAIN, &m_main);
        m_pWindow = new QWidget;
        m_pWindow->resize(1000, 700);
        m_main.m_pWidget = m_pWindow;
        // The window is the parent and owns the page, so cleanup() deletes only the window.
        m_pPage = new CUICloudStorageWatchMain(m_pWindow);
        m_pPage->setGeometry(0, 0, 1000, 700);
        m_pPage->BindLogic();
        m_pWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pWindow));
        StartCamera(Camera(0));
    }
    void cleanup() {
        // Goes first, taking the page with it, so that the doubles are still alive while the page
        // is being destroyed. After this the registry can be deleted, and then the doubles it
        // pointed to.
        delete m_pWindow;
        m_pWindow = nullptr;
        m_main.m_pWidget = nullptr;
        globalSetCameraShowMgr(nullptr);
        delete m_pRegistry;
        delete m_pLogic;
        delete m_pArea;
        delete m_pDeviceList;
        delete m_pShowMgr;
        delete m_pLogicDeviceList;
        delete m_pCloudList;
        // Deleted before m_pImages, which was handed to it in init().
        delete m_pCloudHttp;
        delete m_pImages;
        // The settings and the error cache are shared by the whole process. Left as they were, a
        // remembered folder, a switched-off success dialog or a running lockout would change the
        // result of the next test.
        globalWriteSetting(DEF_SETTING_KEY_CLOUDSTORAGEVIDEOSAVEPATH, QString());
        globalWriteSetting(DEF_SETTING_KEY_SNAPSHOTSUCCESSNOTSHOWTIP, QString());
        CPinCodeErrorCountCache::GetInstance()->RemoveErrorCount(kUid);
    }

    // States 6 and 7 have two rows, since an own camera gets a link to buy and a shared one only
    // text. The badge value "before" is the marker setWatchState() puts there in advance: a row
    // that expects it says the state leaves the badge alone. An empty failPage skips the check of
    // the failure layer.
    void setWatchState_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("stack");
        QTest::addColumn<QString>("failPage");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("text");  // the shown text (without markup), empty: none checked
        QTest::addColumn<QStringList>("links");

        const QString strFail = "page_2";
        const QString strVideo = "widget_video";
        // A day's end shows its two choices as buttons under its text.
        const QString strT6 = "No videos uploaded to Nimbo Cloud today";
        const QString strT7 = "No more videos from today";
        QTest::newRow("1 PIN") << 1 << 0 << strFail << "page_pincodeinput"
                               << "disconnected"
                               << "" << QStringList();
        QTest::newRow("2 firmware check") << 2 << 0 << strFail << "page_connecting"
                                          << "Connecting"
                                          << "Videos download in progress..." << QStringList();
        // Uses the same failure page as states 10 and 14, but with a link in its text and without
        // the two day-end buttons.
        QTest::newRow("3 firmware too old")
            << 3 << 0 << strFail << "page_labelLinkActivated"
            << "Not Support"
            << "Your firmware does not support cloud storage,  Please update your firmware.How to update？"
            << QStringList{"HowToUpdateFirmware"};
        QTest::newRow("4 loading") << 4 << 0 << strFail << "page_connecting"
                                   << "Connecting"
                                   << "Videos download in progress..." << QStringList();
        QTest::newRow("5 opening") << 5 << 0 << strFail << "page_connecting"
                                   << "Connecting"
                                   << "Secured download in progress..." << QStringList();
        QTest::newRow("6 own, not purchased") << 6 << 0 << strFail << "page_connectfail"
                                              << "Not purchased"
                                              << "You are currently not subscribed. Click here to subscribe."
                                              << QStringList{"cloudstoragewatchnoneleadtobuy"};
        // The same state and page as the row before; category 1 alone changes the text and removes
        // the link.
        QTest::newRow("6 shared, not purchased")
            << 6 << 1 << strFail << "page_connectfail"
            << "Not purchased"
            << "Nimbo Cloud is not currently activated on this camera Subscribe for  Orbo Cloud now!" << QStringList();
        QTest::newRow("7 own, expired") << 7 << 0 << strFail << "page_connectfail"
                                        << "Expired"
                                        << "Current service has expired.Renew immediately"
                                        << QStringList{"cloudstoragewatchexpiredleadtobuy"};
        QTest::newRow("7 shared, expired") << 7 << 1 << strFail << "page_connectfail"
                                           << "Expired"
                                           << "Current service has expired" << QStringList();
        QTest::newRow("8 load failed") << 8 << 0 << strFail << "page_connectfail"
                                       << "Unable to connect"
                                       << "Fail to play" << QStringList();
        QTest::newRow("9 play failed") << 9 << 0 << strFail << "page_connectfail"
                                       << "Unable to connect"
                                       << "Fail to play" << QStringList();
        QTest::newRow("10 no videos") << 10 << 0 << strFail << "page_labelLinkActivated"
                                      << "before" << strT6 << QStringList();
        QTest::newRow("11 playing") << 11 << 0 << strVideo << ""
                                    << "before"
                                    << "" << QStringList();
        QTest::newRow("12 user paused") << 12 << 0 << strFail << "page_Pause"
                                        << "Pause"
                                        << "" << QStringList();
        QTest::newRow("13 paused") << 13 << 0 << strFail << "page_Pause"
                                   << "Pause"
                                   << "" << QStringList();
        QTest::newRow("14 finished") << 14 << 0 << strFail << "page_labelLinkActivated"
                                     << "before" << strT7 << QStringList();
        // A number outside the known states changes nothing visible: the stack is still on the
        // video that the preceding playing state put there, and the badge keeps its marker.
        QTest::newRow("15 unknown") << 15 << 0 << strVideo << ""
                                    << "before"
                                    << "" << QStringList();
    }
    void setWatchState() {
        QFETCH(int, state);
        QFETCH(int, category);
        QFETCH(QString, stack);
        QFETCH(QString, failPage);
        QFETCH(QString, badge);
        QFETCH(QString, text);
        QFETCH(QStringList, links);
        StartCamera(Camera(category));
        // Kind 1 with a text of its own makes an untouched badge recognisable afterwards. The
        // playing state set next leaves the marker in place too, as row 11 shows.
        m_pPage->SetStateBadge(1, "before");
        // Gives every row the same start, with the stack on the video page, so the failure page
        // seen later was brought up by the state under test.
        m_pPage->SetWatchState({enum_cloudstoragewatch_state_playing, true});
        m_pPage->SetWatchState({state, true});

        QCOMPARE(CurrentStackName(), stack);
        if (!failPage.isEmpty()) {
            QCOMPARE(m_pPage->FailWidget()->CurrentPageName(), failPage);
        }
        QCOMPARE(Badge()->text(), badge);
        // Every state that sets the badge uses kind 0: grey text on white.
        if (badge != "before") {
            // The badge may become visible only after events have been handled, hence the retry.
            // The pixel is taken from the middle of row 1, near the upper edge and above the text,
            // so that it shows the background colour.
            QTRY_VERIFY(Badge()->isVisible());
            const QImage grab = Badge()->grab().toImage();
            QCOMPARE(QColor(grab.pixel(grab.width() / 2, 1)), QColor(255, 255, 255));
        }
        if (!text.isEmpty()) {
            // Each failure page has its own text label: the link page, the connecting page with
            // label_4, and the connect-fail page as the remaining case. The PIN and pause rows
            // have no expected text and do not get here.
            QLabel* pLabel = failPage == "page_labelLinkActivated" ? m_pPage->FailWidget()->LinkTextLabel()
                             : failPage == "page_connecting" ? m_pPage->FailWidget()->findChild<QLabel*>("label_4")
                                                             : m_pPage->FailWidget()->FailTextLabel();
            QString shown = pLabel->text();
            // Texts with links are HTML. Running them through QTextDocument leaves the words a
            // user reads, so the expected texts need no markup and a change of colour or font does
            // not break the rows.
            if (Qt::mightBeRichText(shown)) {
                QTextDocument doc;
                doc.setHtml(shown);
                shown = doc.toPlainText();
            }
            // Paragraph separators and line breaks both become spaces, so a text that spans two
            // lines can be written as one line in the table.
            QCOMPARE(shown.replace(QChar(0x2029), ' ').replace('\n', ' '), text);
            QStringList found;
            // Only these three targets are searched for, so a new link in the page has to be added
            // here before a row can expect it.
            for (const QString& strLink : {QString("HowToUpdateFirmware"), QString("cloudstoragewatchnoneleadtobuy"),
                                           QString("cloudstoragewatchexpiredleadtobuy")}) {
                if (pLabel->text().contains(QString("href=\"%1\"").arg(strLink))) {
                    found << strLink;
                }
            }
            QCOMPARE(found, links);
        }
        // Reselect date and back to live belong to the two states that end a day, 10 and 14. State
        // 3 shows the same failure page, so this also checks that the buttons are hidden again
        // there.
        const bool bDayEnd =
            state == enum_cloudstoragewatch_state_novideos || state == enum_cloudstoragewatch_state_finished;
        for (const char* szChoice : {"pushButton_ReselectDate", "pushButton_gobacktolive"}) {
            auto* pChoice = m_pPage->FailWidget()->findChild<QPushButton*>(szChoice);
            QVERIFY(pChoice);
            // isVisibleTo() takes hidden parents up to the page into account, so a button on a
            // failure page that is not current counts as hidden, whatever its own flag says.
            QCOMPARE(pChoice->isVisibleTo(m_pPage), bDayEnd);
        }
        // With the day played to its end there is nothing left to speed up, so the speed button
        // has to be off; the other states make no demand here.
        if (state == enum_cloudstoragewatch_state_finished) {
            QVERIFY(!Child<QPushButton>("pushButton_CloudStoragePlaySelectSpeed")->isEnabled());
        }
    }

    // Bits seen in the rows: 0x01 sound, 0x02 calendar, 0x04 bottom left area, 0x08 snapshot,
    // download and delete, 0x20 speed, 0x40 thumbnails; 0x7f sets them all. A control is enabled
    // only if the call asks for it and its own condition holds, while a call with enable false
    // switches it off regardless.
    void enableControls_data() {
        QTest::addColumn<int>("mask");
        QTest::addColumn<bool>("enable");
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("disabled");  // of the page's controls, the disabled ones
        // The names in both lists stand in the order of kControls, as the comparison needs.
        const QStringList sound{"pushButton_stopListen", "pushButton_mute"};
        const QStringList ownOnly{"pushButton_snapCamera", "pushButton_CloudStorageSave", "pushButton_CloudStorageDel"};
        QTest::newRow("all on at x1, own, speed model") << 0x7f << true << 1 << 0 << "12" << QStringList();
        QTest::newRow("all off") << 0x7f << false << 1 << 0 << "12" << AllControls();
        // The call asks for enabling, yet the expected result is disabled: at speed 4 there is no
        // sound, so the sound controls must be switched off. The next row makes the same call at
        // speed 1 and leaves them on.
        QTest::newRow("sound at x4") << 0x01 << true << 4 << 0 << "12" << sound;
        QTest::newRow("sound at x1") << 0x01 << true << 1 << 0 << "12" << QStringList();
        // Category 1 is a shared camera, so snapshot, download and delete go off although enable
        // is true.
        QTest::newRow("own-only, shared camera") << 0x08 << true << 1 << 1 << "12" << ownOnly;
        QTest::newRow("own-only off") << 0x08 << false << 1 << 0 << "12" << ownOnly;
        // Bit 0x40 depends on the model: with "5" the thumbnail button is disabled even by an
        // enabling call.
        QTest::newRow("thumbnail, other model")
            << 0x40 << true << 1 << 0 << "5" << QStringList{"pushButton_showCloudImage"};
        QTest::newRow("calendar off") << 0x02 << false << 1 << 0 << "12"
                                      << QStringList{"pushButton_CloudStorage_Calendar"};
        QTest::newRow("bottom left off") << 0x04 << false << 1 << 0 << "12" << QStringList{"widget_videobottom_left"};
        QTest::newRow("speed off") << 0x20 << false << 1 << 0 << "12"
                                   << QStringList{"pushButton_CloudStoragePlaySelectSpeed"};
    }
    void enableControls() {
        QFETCH(int, mask);
        QFETCH(bool, enable);
        QFETCH(int, speed);
        QFETCH(int, category);
        QFETCH(QString, model);
        QFETCH(QStringList, disabled);
        StartCamera(Camera(category, model));
        m_pLogic->m_iSpeed = 1;
        // An own camera of model "12" at speed 1 meets every condition, so the following call with
        // 0x7f switches all the controls on. Starting from there, what is off at the end was
        // switched off by the one call under test. With mask 0x02 and enable false, for example,
        // only the calendar may be in the list.
        m_pLogic->m_device = Camera(0, "12");
        m_pPage->EnableControls(0x7f, true);
        // Only the logic's record changes here; the page is not given the camera again, so nothing
        // but EnableControls() acts on the controls between the starting point and the check.
        m_pLogic->m_device = Camera(category, model);
        m_pLogic->m_iSpeed = speed;
        m_pPage->EnableControls(mask, enable);
        QStringList actual;
        for (const char* szName : kControls) {
            QWidget* pControl = Child<QWidget>(szName);
            // Asks for the control's own state relative to its parent. With isEnabled(), switching
            // off widget_videobottom_left would also report any listed control inside it.
            if (!pControl->isEnabledTo(pControl->parentWidget())) {
                actual << szName;
            }
        }
        QCOMPARE(actual, disabled);
    }

    // While a time range is being chosen, neither a second download nor a delete may start. Hiding
    // the select-time tip ends the choice and must give both buttons back.
    void rangeSelectionDisablesDownloadAndDelete() {
        m_pPage->EnableControls(0x7f, true);
        QPushButton* pSave = Child<QPushButton>("pushButton_CloudStorageSave");
        QPushButton* pDelete = Child<QPushButton>("pushButton_CloudStorageDel");
        m_pPage->slot_btnCLickCloudStorageDownload();
        QVERIFY(!pSave->isEnabled() && !pDelete->isEnabled());
        m_pPage->HideSelectTimeTip();
        QVERIFY(pSave->isEnabled() && pDelete->isEnabled());
    }

    // The speed button follows the model as soon as the camera starts, and the thumbnail button is
    // checked once the date text is set. Going from model "5" to "12" on the same page shows that
    // the hiding is undone. The new camera also starts with the neutral text "speed" instead of a
    // rate.
    void speedButtonAndThumbnailFollowModel() {
        StartCamera(Camera(0, "5"));
        QVERIFY(Child<QPushButton>("pushButton_CloudStoragePlaySelectSpeed")->isHidden());
        m_pPage->SetDateText("12/01 saved");
        QVERIFY(!Child<QPushButton>("pushButton_CloudStorage_Calendar")->isHidden());
        QVERIFY(Child<QPushButton>("pushButton_showCloudImage")->isHidden());
        StartCamera(Camera(0, "12"));
        QVERIFY(!Child<QPushButton>("pushButton_CloudStoragePlaySelectSpeed")->isHidden());
        QCOMPARE(Child<QPushButton>("pushButton_CloudStoragePlaySelectSpeed")->text(), QString("speed"));
        m_pPage->SetDateText("12/01 saved");
        QVERIFY(!Child<QPushButton>("pushButton_showCloudImage")->isHidden());
    }

    void failWidgetFits16x9_data() {
        QTest::addColumn<QSize>("page");
        QTest::addColumn<QRect>("expected");
        // Height is the limit: 300 * 16 / 9 gives 533, and (1000 - 533) / 2 leaves 233 on the left
        // after integer division.
        QTest::newRow("wide") << QSize(1000, 300) << QRect(233, 0, 533, 300);
        // Width is the limit: 640 * 9 / 16 gives 360, and (600 - 360) / 2 puts the layer 120 below
        // the top.
        QTest::newRow("tall") << QSize(640, 600) << QRect(0, 120, 640, 360);
        QTest::newRow("exact") << QSize(640, 360) << QRect(0, 0, 640, 360);
    }
    void failWidgetFits16x9() {
        QFETCH(QSize, page);
        QFETCH(QRect, expected);
        QWidget* pFailPage = Child<QWidget>("page_2");
        pFailPage->resize(page);
        QCOMPARE(m_pPage->FailWidget()->geometry(), expected);
    }

    void nameLabelWidth() {
        QWidget* pTopLeft = Child<QWidget>("widget_videotop_left");
        QLabel* pName = Child<QLabel>("label_videocameraname");
        QLabel* pTime = Child<QLabel>("label_time");
        m_pPage->SetStateBadge(1, "In use");
        // The name may use what the badge and the fixed 1 and 11 pixels leave of the bar. With a
        // bar of 600 and a badge of 60 that is 528; a time label of 70 then lowers it to 458, and
        // hiding the time gives the 70 back.
        const int iWithoutTime = pTopLeft->width() - 1 - Badge()->sizeHint().width() - 11;
        QCOMPARE(pName->maximumWidth(), iWithoutTime);
        m_pPage->SetTimeLabel(true, QDateTime(QDate(2026, 12, 1), QTime(10, 0, 5)));
        // Only the time of day is shown, and the trailing blank is part of the text, so it counts
        // in the label's size hint.
        QCOMPARE(pTime->text(), QString("10:00:05 "));
        QCOMPARE(pName->maximumWidth(), iWithoutTime - pTime->sizeHint().width());
        m_pPage->SetTimeLabel(false, QDateTime());
        QVERIFY(pTime->isHidden());
        QCOMPARE(pName->maximumWidth(), iWithoutTime);
        // Another camera starts without the time of the one before.
        m_pPage->SetTimeLabel(true, QDateTime(QDate(2026, 12, 1), QTime(10, 0, 5)));
        StartCamera(Camera(1));
        QVERIFY(pTime->isHidden());
    }

    void tipPlacement() {
        QWidget* pStack = Child<QWidget>("stackedWidget_video");
        // The tips are placed in screen coordinates, so the stack's corner is converted to those
        // before comparing.
        const QPoint ptStack = pStack->mapToGlobal(QPoint(0, 0));
        m_pPage->ShowTip("Play the video at the select time");
        CUICameraVideoShowCommonTip* pTip = m_pPage->CommonTip();
        QVERIFY(pTip && pTip->isVisible());
        QCOMPARE(pTip->geometry().top(), ptStack.y());
        // Centred over the stack: with a stack of 1000 and a tip of 200, the tip starts 400 to the
        // right of the stack's left edge.
        QCOMPARE(pTip->geometry().left(), ptStack.x() + (pStack->width() - pTip->GetTipSize().width()) / 2);
        m_pPage->ShowSelectTimeTip(true, "first");
        // A second call while the tip is open has to reuse it; the count of one below would show a
        // leftover.
        m_pPage->ShowSelectTimeTip(true, "second");
        CUICameraShowCloudStorageSelectTimeTip* pSelect = m_pPage->SelectTimeTip();
        QVERIFY(pSelect && pSelect->isVisible());
        QCOMPARE(m_pPage->findChildren<CUICameraShowCloudStorageSelectTimeTip*>().size(), 1);
        QCOMPARE(pSelect->geometry().top(), ptStack.y());
        m_pPage->ShowTip("again");
        // With the select-time tip open, the common tip moves below it with a gap of 5, so a
        // select tip 30 high puts it 35 under the stack's top. The pointer from the first
        // ShowTip() is used again, so the page has to keep that tip object for the second text.
        QCOMPARE(pTip->geometry().top(), ptStack.y() + pSelect->GetTipSize().height() + 5);
        m_pPage->HideSelectTimeTip();
        // Retried because the tip may go away only when the event loop runs.
        QTRY_VERIFY(m_pPage->SelectTimeTip() == nullptr);
    }

    void renewPromptOwnCamera() {
        CRecordingShell shell;
        // The second argument follows the camera category: 0 shows the renew button, and the
        // shared-camera test passes 1 and must not see it.
        m_pPage->ShowRenewPrompt("Current service has expired.Renew immediately", 0, true);
        QPointer<CDlgCloudStorageWatchLeadBuy> pPrompt = m_pPage->RenewPrompt();
        QVERIFY(pPrompt && pPrompt->isVisible());
        QVERIFY(pPrompt->findChild<QPushButton*>("pushButton_tobuy")->isVisibleTo(pPrompt));
        QWidget* pStack = Child<QWidget>("stackedWidget_video");
        // The prompt covers the lowest 24 pixels of the stack over its full width, given in screen
        // coordinates.
        const QRect expected(pStack->mapToGlobal(QPoint(0, pStack->height() - 24)), QSize(pStack->width(), 24));
        QCOMPARE(pPrompt->geometry(), expected);
        // Renew opens the purchase page once the live view agreed to close.
        pPrompt->findChild<QPushButton*>("pushButton_tobuy")->click();
        // The QPointer turns null when the prompt is really destroyed, which can happen after the
        // click has returned.
        QTRY_VERIFY(pPrompt.isNull());
        QVERIFY(!m_pPage->RenewPrompt());
        // Checks the order too: the question about leaving comes first, then closing, and the page
        // changes last. Changing the page before the answer would leave nothing to refuse.
        QCOMPARE(m_log.filter(QRegularExpression("ConfirmLeave|CloseAll|SetPage")),
                 (QStringList{"ConfirmLeaveLiveView()", "CloseAll(1)", "IUIQZVideoShowMain::SetPage(4)"}));
    }

    // A shared camera's prompt can only be closed. The missing SetPage entry shows that closing
    // does not lead to the purchase page.
    void renewPromptSharedCameraCloses() {
        StartCamera(Camera(1));
        m_pPage->ShowRenewPrompt("3 days left on Nimbo Cloud", 1, true);
        QPointer<CDlgCloudStorageWatchLeadBuy> pPrompt = m_pPage->RenewPrompt();
        QVERIFY(pPrompt);
        QVERIFY(!pPrompt->findChild<QPushButton*>("pushButton_tobuy")->isVisibleTo(pPrompt));
        pPrompt->findChild<QPushButton*>("pushButton_close")->click();
        QTRY_VERIFY(pPrompt.isNull());
        QVERIFY(m_log.filter("SetPage").isEmpty());
    }

    void subscribeLinksOpenPurchasePage_data() {
        QTest::addColumn<QString>("link");
        QTest::newRow("none") << "cloudstoragewatchnoneleadtobuy";
        QTest::newRow("expired") << "cloudstoragewatchexpiredleadtobuy";
    }
    void subscribeLinksOpenPurchasePage() {
        QFETCH(QString, link);
        m_pPage->slot_connectingLinkActived(link);
        QCOMPARE(m_pArea->m_iPage, DEF_VIDEOSHOW_PAGE_CLOUDSTORAGEBUY);
        // The area is set back to the cloud page by hand, so the second click can be seen to do
        // nothing once leaving is refused. The refusal needs no resetting, because the next row
        // gets a new show manager.
        m_pArea->m_iPage = DEF_VIDEOSHOW_PAGE_CLOUDSTORAGE;
        m_pShowMgr->m_bConfirmLeave = false;
        m_pPage->slot_connectingLinkActived(link);
        QCOMPARE(m_pArea->m_iPage, DEF_VIDEOSHOW_PAGE_CLOUDSTORAGE);
    }

    void resetPageClosesPopupsAndHiddenPopupsStayHidden() {
        m_pPage->ShowTip("tip");
        m_pPage->ShowSelectTimeTip(true, "select");
        m_pPage->ShowRenewPrompt("renew", 0, true);
        QPointer<QWidget> pTip = m_pPage->CommonTip();
        QPointer<QWidget> pSelect = m_pPage->SelectTimeTip();
        QPointer<QWidget> pPrompt = m_pPage->RenewPrompt();
        m_pPage->ResetPage();
        // The page must let go of its pointers at once, while the windows themselves may be
        // destroyed later in the event loop. That is why the getters are checked directly and the
        // QPointers with a retry.
        QVERIFY(!m_pPage->CommonTip() && !m_pPage->SelectTimeTip() && !m_pPage->RenewPrompt());
        QTRY_VERIFY(pTip.isNull() && pSelect.isNull() && pPrompt.isNull());

        // With the window hidden the popups are still created and kept, but must not appear on the
        // screen by themselves.
        m_pWindow->hide();
        m_pPage->ShowRenewPrompt("renew", 0, true);
        m_pPage->ShowTip("tip");
        QVERIFY(m_pPage->RenewPrompt() && !m_pPage->RenewPrompt()->isVisible());
        QVERIFY(m_pPage->CommonTip() && !m_pPage->CommonTip()->isVisible());
    }

    void pinPage_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<qint64>("sinceLastError");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("entryEnabled");
        QTest::addColumn<bool>("refreshRunning");
        // The minutes are for reading, not exact: 29:50 left still says 30, one second less says
        // 29, and 45 seconds say 1 and not 0. During the lockout the entry is disabled and a
        // refresh runs to keep the number current.
        const QString strLocked =
            "You have entered an incorrect PIN code 5 times\nPlease try again in %1 minutes or reset the camera";
        QTest::newRow("0") << 0 << qint64(0) << "Require PIN to access camera,enter your PIN" << true << false;
        // The two numbers add up to 5, the count at which the lockout begins.
        QTest::newRow("1") << 1 << qint64(0) << "Incorrect PIN. 1 attempted, 4 remaining." << true << false;
        QTest::newRow("4") << 4 << qint64(0) << "Incorrect PIN. 4 attempted, 1 remaining." << true << false;
        QTest::newRow("5 at once") << 5 << qint64(0) << strLocked.arg(30) << false << true;
        QTest::newRow("5, 29:50 left") << 5 << qint64(10000) << strLocked.arg(30) << false << true;
        QTest::newRow("5, 29:49 left") << 5 << qint64(11000) << strLocked.arg(29) << false << true;
        QTest::newRow("5, 0:45 left") << 5 << qint64(1800000 - 45000) << strLocked.arg(1) << false << true;
        // Exactly 30 minutes after the last error the lock is over. The count of 5 is still
        // stored, yet the page asks for the PIN as if there had been no error.
        QTest::newRow("5, over") << 5 << qint64(1800000) << "Require PIN to access camera,enter your PIN" << true
                                 << false;
    }
    void pinPage() {
        QFETCH(int, count);
        QFETCH(qint64, sinceLastError);
        QFETCH(QString, message);
        QFETCH(bool, entryEnabled);
        QFETCH(bool, refreshRunning);
        // For a count of 0 nothing is stored, so this row covers a camera that has no entry in the
        // cache.
        if (count > 0) {
            CPinCodeErrorCountCache::GetInstance()->SetErrorCount(kUid, count, kBaseTime);
        }
        // The clock is moved before the state is set, because the page works out the message and
        // the lock when it is shown.
        s_llNow = kBaseTime + sinceLastError;
        m_pPage->SetWatchState({enum_cloudstoragewatch_state_pincode, true});
        CCloudStorageWatchFailWidget* pFail = m_pPage->FailWidget();
        QCOMPARE(pFail->findChild<QLabel*>("label_pincode_msg")->text(), message);
        QCOMPARE(pFail->findChild<CUIPinCodeInputWidget*>("widget_pincode")->isEnabled(), entryEnabled);
        QCOMPARE(pFail->IsLockRefreshRunning(), refreshRunning);
        // In the lockout the warning mark stands beside the centred message, on its first line, once the page
        // is laid out for the message.
        if (refreshRunning) {
            QString strMark;
            // The helper returns an empty text when the mark is placed properly and otherwise a
            // description, which is kept in strMark for the failure message. The retry gives the
            // layout time to settle.
            QTRY_VERIFY2((strMark = globalMarkBesideText(pFail->findChild<QWidget*>("widget_pincode_flag"),
                                                         pFail->findChild<QLabel*>("label_pincode_msg")))
                             .isEmpty(),
                         qPrintable(strMark));
        }
    }

    void pinEntrySendsAndStoresAcceptedPin() {
        // The last accepted PIN is global to the process, so one left by another test could make
        // the later check pass without anything being stored.
        globalClearLastAcceptedPinCode();
        m_pPage->SetWatchState({enum_cloudstoragewatch_state_pincode, true});
        auto* pEntry = m_pPage->FailWidget()->findChild<CUIPinCodeInputWidget*>("widget_pincode");
        pEntry->setFocus();
        QTest::keyClicks(pEntry, "1234");
        // The fourth digit sends the PIN by itself, with no button pressed, and exactly one
        // request goes out.
        QCOMPARE(m_log.filter("SendCheckPinCode"), QStringList{QString("SendCheckPinCode(%1,1234)").arg(kUid)});
        // Closed until the result arrives, so a second PIN cannot be typed while the first is
        // being checked.
        QVERIFY(!pEntry->isEnabled());
        // A request that failed on the way says nothing about the PIN: the message carries the
        // error number and the entry opens again for another attempt.
        m_pPage->OnPinCodeCheckResult(false, false, -3);
        QCOMPARE(m_pPage->FailWidget()->findChild<QLabel*>("label_pincode_msg")->text(), QString("Send Http Fail(-3)"));
        QVERIFY(pEntry->isEnabled());
        QTest::keyClicks(pEntry, "1234");
        // The result brings no PIN with it, so the page has to store the one that was typed.
        m_pPage->OnPinCodeCheckResult(true, true, 0);
        QCOMPARE(globalGetLastAcceptedPinCode(kUid), QString("1234"));
        // The PIN is tied to its camera; asking for another uid must give nothing.
        QCOMPARE(globalGetLastAcceptedPinCode("RAZ-100002-DEMOB"), QString());
    }

    void lockoutCountsDownAndOpens() {
        // Shortens the wait for the refresh timer and leaves the lockout time alone, which moves
        // only through s_llNow. The text changes when the refresh next fires after such a move,
        // hence the retries. The scale holds for the whole process and goes back to 1 at the end.
        globalSetTimerScale(0.001);
        CPinCodeErrorCountCache::GetInstance()->SetErrorCount(kUid, 5, kBaseTime);
        m_pPage->SetWatchState({enum_cloudstoragewatch_state_pincode, true});
        QLabel* pMessage = m_pPage->FailWidget()->findChild<QLabel*>("label_pincode_msg");
        QVERIFY(pMessage->text().contains("30 minutes"));
        // 45 seconds before the end, where the message has to say 1 minute. The next step goes to
        // exactly 30 minutes, which must open the page without any further call from outside.
        s_llNow = kBaseTime + 1800000 - 45000;
        QTRY_VERIFY(pMessage->text().contains("try again in 1 minutes"));
        s_llNow = kBaseTime + 1800000;
        QTRY_COMPARE(pMessage->text(), QString("Require PIN to access camera,enter your PIN"));
        QVERIFY(!m_pPage->FailWidget()->IsLockRefreshRunning());
        globalSetTimerScale(1);
    }

    void animationRunsOnlyWhileVisible() {
        CCloudStorageWatchFailWidget* pFail = m_pPage->FailWidget();
        m_pPage->SetWatchState({enum_cloudstoragewatch_state_loading, true});
        QTRY_VERIFY(pFail->IsAnimationRunning());
        // A growing frame number shows that the pictures really change and that the timer is not
        // merely marked as running.
        QTRY_VERIFY(pFail->AnimationFrame() > 2);
        m_pPage->SetWatchState({enum_cloudstoragewatch_state_expired, true});
        QTRY_VERIFY(!pFail->IsAnimationRunning());
        m_pPage->SetWatchState({enum_cloudstoragewatch_state_opening, true});
        QTRY_VERIFY(pFail->IsAnimationRunning());
        // The state is still opening here, so it is the hidden window alone that has to stop the
        // animation.
        m_pWindow->hide();
        QTRY_VERIFY(!pFail->IsAnimationRunning());
    }

    void lastFrameBecomesMaskedBackgroundOnACopy() {
        SetFrame(64, 36, 235);
        // Taken before the state changes, to serve twice: as the brightness the masked picture
        // must fall below, and as proof that the surface itself was not drawn on.
        const QImage before = globalCopySurfaceFrame(m_pPage->VideoWidget());
        m_pPage->SetWatchState({enum_cloudstoragewatch_state_paused, true});
        const QImage background = m_pPage->FailWidget()->BackgroundImage();
        // The background has the size of the frame, not that of the widget showing it.
        QCOMPARE(background.size(), QSize(64, 36));
        // The mask darkens the copy; the surface keeps the picture as it came.
        QVERIFY(qGray(background.pixel(32, 18)) < qGray(before.pixel(32, 18)) - 20);
        QCOMPARE(globalCopySurfaceFrame(m_pPage->VideoWidget()), before);
    }

    void snapshotWritesFrameAndAsksBeforeReplacing() {
        CRecordingShell shell;
        QTemporaryDir folder;
        CRecordingFileChooser chooser;
        // One answer for the folder dialog. The test checks that the dialog was opened once in
        // total, so the folder has to be remembered for the later snapshots.
        chooser.m_listFolders << folder.path();
        STRU_DEVICE_INFO device = Camera(0);
        // The name holds what must not reach a file name: leading dots, slashes and a colon. The
        // file starts with "_up_Front_door", so it stays inside the chosen folder.
        device.name = "../up/Front:door";
        StartCamera(device);

        // Without a frame nothing is written.
        m_pPage->slot_btnClickCloudStorageSnapshot();
        // The folder is asked for even when there is no frame to save. Hidden files are listed as
        // well in the next check, so a file whose name starts with a dot would also be found.
        QCOMPARE(chooser.m_listFolderStarts.size(), 1);
        QVERIFY(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

        SetFrame(320, 180, 200);
        const bool bSeen = WithModal([&] { m_pPage->slot_btnClickCloudStorageSnapshot(); },
                                     [](CQZCommonShowDlg* pDialog) {
                                         // The ticked box is stored as "1" in the setting read
                                         // below, and the last snapshot of this test relies on it.
                                         pDialog->findChild<QCheckBox*>()->setChecked(true);
                                         PressButton(pDialog, "pushButton_OK");
                                     });
        QVERIFY(bSeen);
        const QStringList files = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(files.size(), 1);
        // The fourteen digits are the moment of the snapshot as yyyyMMddhhmmss.
        QVERIFY2(QRegularExpression("^_up_Front_door_CloudStorage_\\d{14}_Snapshot\\.jpg$").match(files[0]).hasMatch(),
                 qPrintable(files[0]));
        const QString strPath = folder.filePath(files[0]);
        // The saved picture has the frame's own size, independent of how large the page shows it.
        QCOMPARE(QImageReader(strPath).size(), QSize(320, 180));
        QCOMPARE(shell.m_listShownFiles, QStringList{strPath});
        QString strNoTip;
        QVERIFY(globalReadSetting(DEF_SETTING_KEY_SNAPSHOTSUCCESSNOTSHOWTIP, strNoTip));
        QCOMPARE(strNoTip, QString("1"));
        QCOMPARE(chooser.m_listFolderStarts.size(), 1);

        // The name taken: the save dialog is asked (the names of the next seconds are taken too, so the
        // clock cannot step past them); a cancel keeps the file as it was.
        const QDateTime now = QDateTime::currentDateTime();
        QStringList taken;
        for (int i = 0; i < 3; ++i) {
            taken << folder.filePath(
                QString("_up_Front_door_CloudStorage_%1_Snapshot.jpg").arg(now.addSecs(i).toString("yyyyMMddhhmmss")));
            QFile file(taken.last());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("old");
        }
        // A size different from the first frame's, so the file written last can be recognised as
        // this picture.
        SetFrame(160, 90, 60);
        // The chooser has no file answer queued, which counts as a cancel. The name offered to it
        // must be one of the taken ones, and that file must still say "old".
        m_pPage->slot_btnClickCloudStorageSnapshot();
        QCOMPARE(chooser.m_listSavePresets.size(), 1);
        QVERIFY(taken.contains(chooser.m_listSavePresets[0]));
        QFile kept(chooser.m_listSavePresets[0]);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("old"));
        // A chosen name is written, and the success dialog is not shown any more.
        const QString strSaveAnswer = folder.filePath("chosen.jpg");
        chooser.m_listFiles << strSaveAnswer;
        // Called without WithModal(), since the success dialog was switched off earlier; a dialog
        // here would block the test.
        m_pPage->slot_btnClickCloudStorageSnapshot();
        QCOMPARE(chooser.m_listSavePresets.size(), 2);
        QCOMPARE(QImageReader(strSaveAnswer).size(), QSize(160, 90));
        QCOMPARE(m_pPage->LastSnapshotPath(), strSaveAnswer);
    }

    void snapshotForgetsMissingFolderAndReportsFailure() {
        // A folder inside m_dir that is not created. The page must notice that it is missing, ask
        // for another and, after the cancel, drop the stored path instead of keeping it.
        globalWriteSetting(DEF_SETTING_KEY_CLOUDSTORAGEVIDEOSAVEPATH, m_dir.filePath("gone"));
        CRecordingFileChooser chooser;  // the folder chooser cancelled
        SetFrame(64, 36, 100);
        m_pPage->slot_btnClickCloudStorageSnapshot();
        QString strKept;
        QVERIFY(globalReadSetting(DEF_SETTING_KEY_CLOUDSTORAGEVIDEOSAVEPATH, strKept));
        QCOMPARE(strKept, QString());
        // A name that cannot be written (its folder is missing): "Taking photo failed".
        QTemporaryDir folder;
        globalWriteSetting(DEF_SETTING_KEY_CLOUDSTORAGEVIDEOSAVEPATH, folder.path());
        chooser.m_listFolders << folder.path();
        // The folder "missing" does not exist, so writing has to fail. This answer is only used if
        // the save dialog appears, which is why the default names of the current and the next
        // second are occupied below.
        chooser.m_listFiles << folder.filePath("missing/x.jpg");
        const QString strTaken = folder.filePath(QString("Front door_CloudStorage_%1_Snapshot.jpg")
                                                     .arg(QDateTime::currentDateTime().toString("yyyyMMddhhmmss")));
        const QString strNext =
            folder.filePath(QString("Front door_CloudStorage_%1_Snapshot.jpg")
                                .arg(QDateTime::currentDateTime().addSecs(1).toString("yyyyMMddhhmmss")));
        for (const QString& strPath : {strTaken, strNext}) {
            QFile file(strPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QString strText;
        const bool bSeen = WithModal([&] { m_pPage->slot_btnClickCloudStorageSnapshot(); },
                                     [&](CQZCommonShowDlg* pDialog) {
                                         // Read before the button is pressed, while the dialog is
                                         // sure to exist.
                                         strText = pDialog->findChild<QLabel*>("label")->text();
                                         PressButton(pDialog, "pushButton_OK");
                                     });
        QVERIFY(bSeen);
        QCOMPARE(strText, QString("Taking photo failed"));
    }

    void speedMenuSetsSpeedAndSound() {
        QPushButton* pSpeed = Child<QPushButton>("pushButton_CloudStoragePlaySelectSpeed");
        // click() does nothing on a disabled button, so the speed button has to be enabled for the
        // menu to open.
        m_pPage->EnableControls(0x7f, true);
        pSpeed->click();
        CMenuSelectCloudStoragePlaySpeed* pMenu = m_pPage->SpeedMenu();
        QVERIFY(pMenu);
        QCOMPARE(pMenu->size(), QSize(96, 124));
        // The menu opens above the button. bottom() is its last pixel row, so with the button
        // starting at 650 the menu ends at 645 and four rows stay free.
        QCOMPARE(pMenu->geometry().bottom(), pSpeed->mapToGlobal(QPoint(0, 0)).y() - 5);
        m_pPage->slot_cloudStoragePlaySelectSpeedResult(4);
        QVERIFY(!m_pPage->SpeedMenu());
        QCOMPARE(pSpeed->text(), QString("4X"));
        QVERIFY(!Child<QPushButton>("pushButton_mute")->isEnabled());
        QVERIFY(!Child<QPushButton>("pushButton_stopListen")->isEnabled());
        pSpeed->click();
        // 0 means that the menu was closed without a choice: the text stays 4X and no speed is
        // sent, as the log at the end confirms with its two entries.
        m_pPage->slot_cloudStoragePlaySelectSpeedResult(0);
        QCOMPARE(pSpeed->text(), QString("4X"));
        pSpeed->click();
        // Back at speed 1 the sound controls must come on again without a separate call to
        // EnableControls().
        m_pPage->slot_cloudStoragePlaySelectSpeedResult(1);
        QCOMPARE(pSpeed->text(), QString("1X"));
        QVERIFY(Child<QPushButton>("pushButton_mute")->isEnabled());
        QCOMPARE(m_log.filter("SetPlaySpeed"), (QStringList{"SetPlaySpeed(4)", "SetPlaySpeed(1)"}));
    }

    void soundAndFullScreenButtons() {
        QPushButton* pMute = Child<QPushButton>("pushButton_mute");
        QPushButton* pStop = Child<QPushButton>("pushButton_stopListen");
        // The two buttons take turns in being shown, each click hiding the one that was pressed
        // and sending the new mute value to the logic.
        pMute->click();
        QVERIFY(pMute->isHidden() && !pStop->isHidden());
        pStop->click();
        QVERIFY(!pMute->isHidden() && pStop->isHidden());
        QCOMPARE(m_log.filter("SetMute"), (QStringList{"SetMute(1)", "SetMute(0)"}));
        Child<QPushButton>("pushButton_ShowFullScreen")->click();
        QVERIFY(m_pArea->m_bFullScreen);
        QVERIFY(Child<QPushButton>("pushButton_ShowFullScreen")->isHidden());
        // A double click on the picture leaves full screen, and the button hidden on entering must
        // come back.
        m_pPage->slot_videoshowDoubleClick();
        QVERIFY(!m_pArea->m_bFullScreen);
        QVERIFY(!Child<QPushButton>("pushButton_ShowFullScreen")->isHidden());
    }

    // The list's current row decides the way back. If it is this camera, the row is reopened; if
    // it is another camera or a group, this camera is selected first. An empty call stands for a
    // list without a current row, where the camera is opened directly through ShowOneCamera.
    void backToLive_data() {
        QTest::addColumn<bool>("isGroup");
        QTest::addColumn<QString>("currentKey");
        QTest::addColumn<QString>("call");
        QTest::newRow("this camera's row") << false << QString(kUid) << "ReopenCurrentItem()";
        QTest::newRow("another camera") << false << "RAZ-100002-DEMOB"
                                        << QString("SelectItemAndOpenWithMode(0,%1)").arg(kUid);
        // The key matches the camera, but the row is a group, so the key alone must not be enough
        // to reopen it.
        QTest::newRow("a group") << true << QString(kUid) << QString("SelectItemAndOpenWithMode(0,%1)").arg(kUid);
        QTest::newRow("no row") << false << QString() << "";
    }
    void backToLive() {
        QFETCH(bool, isGroup);
        QFETCH(QString, currentKey);
        QFETCH(QString, call);
        CQZUserInfoMgr* pUsers = CQZUserInfoMgr::GetInstance();
        // The user manager is shared by the whole process. The camera has to be among the
        // committed devices, because back to live refuses a camera that is no longer bound.
        pUsers->ClearPendingDeviceMap();
        pUsers->AddPendingDevices({{kUid, Camera(0)}});
        pUsers->CommitPendingDevices();
        m_pDeviceList->m_bCurrentIsGroup = isGroup;
        m_pDeviceList->m_strCurrentKey = currentKey;
        Child<QPushButton>("pushButton_CloudStorageOff")->click();
        // Leaves only the calls that matter for the way back. Clearing the cloud device page's
        // tile has to come first in each row.
        const QStringList calls =
            m_log.filter(QRegularExpression("ClearSelectedTile|Reopen|SelectItemAndOpen|ShowOneCamera"));
        QCOMPARE(calls, (QStringList{"ClearSelectedTile()",
                                     call.isEmpty() ? QString("ShowOneCamera(%1,1)").arg(kUid) : call}));
    }

    void backToLiveForUnboundCameraSaysSoInEnglish() {
        // Without any device the camera counts as unbound, so the click must end in a message and
        // must not even clear the selected tile.
        CQZUserInfoMgr::GetInstance()->ClearDeviceMaps();
        QTranslator english;
        QVERIFY(english.load(":/QM/Resources/qm/EN.qm"));
        QCoreApplication::installTranslator(&english);
        QString strText;
        auto* pBackToLive = m_pPage->FailWidget()->findChild<QPushButton*>("pushButton_gobacktolive");
        QVERIFY(pBackToLive);
        const bool bSeen = WithModal([&] { pBackToLive->click(); },
                                     [&](CQZCommonShowDlg* pDialog) {
                                         strText = pDialog->findChild<QLabel*>("label")->text();
                                         PressButton(pDialog, "pushButton_OK");
                                     });
        // Taken out before the checks, so that a failing one does not leave the English texts
        // installed for the tests after it.
        QCoreApplication::removeTranslator(&english);
        QVERIFY(bSeen);
        QCOMPARE(strText, QString("Your camera has been unbound"));
        QVERIFY(m_log.filter(QRegularExpression("ClearSelectedTile|Reopen|SelectItemAndOpen|ShowOneCamera")).isEmpty());
    }

    // The thumbnail button opens the browser for the camera's valid days and selected day (an open one is
    // closed first) and hands it out while it is open; closing with 0 changes nothing, with a time plays
    // from there with the tip.
    void thumbnailBrowserHandOff() {
        // The last valid day, May 20, lies after the selected day, May 18. The update must start
        // with the first valid day and end with the selected one, as the log entry below shows.
        m_pLogic->m_dateFirst = QDate(2026, 5, 1);
        m_pLogic->m_dateLast = QDate(2026, 5, 20);
        m_pLogic->m_dateSelected = QDate(2026, 5, 18);
        m_pPage->slot_btnClickShowCloudImage();
        QPointer<CUICloudStorageImageShow> pFirst = m_pPage->ImageBrowser();
        QVERIFY(pFirst && pFirst->isVisible());
        QCOMPARE(pFirst->windowModality(), Qt::WindowModal);
        // The cast turns the widget pointer into the interface pointer before comparing, since the
        // two can have different addresses within the same object.
        QCOMPARE(m_pPage->GetImageBrowser(), static_cast<IUIQZCloudStorageImagesShow*>(pFirst.data()));
        QVERIFY(m_log.contains(QString("StartUpdate(%1,2026-05-01,2026-05-18)").arg(kUid)));
        m_pPage->slot_btnClickShowCloudImage();
        // Opening a second time must destroy the first browser, not leave it behind the new one.
        QTRY_VERIFY(pFirst.isNull());
        QPointer<CUICloudStorageImageShow> pBrowser = m_pPage->ImageBrowser();
        QVERIFY(pBrowser);

        // Empties the log so that the next checks see only what closing the browser causes.
        m_log.clear();
        emit pBrowser->signal_closeMe(0);
        // The page stops handing out the browser at once, although the object itself may be
        // destroyed only later.
        QVERIFY(!m_pPage->GetImageBrowser());
        QTRY_VERIFY(pBrowser.isNull());
        QVERIFY(m_log.filter("PlayFromTime").isEmpty());
        QVERIFY(!m_pPage->CommonTip());

        m_pPage->slot_btnClickShowCloudImage();
        pBrowser = m_pPage->ImageBrowser();
        // Seconds since the epoch, built from local time; the log must show that very number
        // handed to PlayFromTime.
        const uint uiTime = uint(QDateTime(QDate(2026, 5, 18), QTime(20, 15, 30)).toSecsSinceEpoch());
        emit pBrowser->signal_closeMe(uiTime);
        QVERIFY(!m_pPage->GetImageBrowser());
        QTRY_VERIFY(pBrowser.isNull());
        QCOMPARE(m_log.filter("PlayFromTime"), QStringList{QString("PlayFromTime(%1)").arg(uiTime)});
        QVERIFY(m_pPage->CommonTip());
        QStringList texts;
        // The label's name is not assumed: the text only has to be in one of the labels in the
        // tip.
        for (QLabel* pLabel : m_pPage->CommonTip()->findChildren<QLabel*>()) {
            texts << pLabel->text();
        }
        QVERIFY2(texts.contains("Play the video at the select time"), qPrintable(texts.join('|')));
    }

    // Resetting the page closes an open browser.
    void resetPageClosesTheBrowser() {
        m_pPage->slot_btnClickShowCloudImage();
        QPointer<CUICloudStorageImageShow> pBrowser = m_pPage->ImageBrowser();
        QVERIFY(pBrowser);
        m_pPage->ResetPage();
        QVERIFY(!m_pPage->GetImageBrowser());
        QTRY_VERIFY(pBrowser.isNull());
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc include after it is
// required because the class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestUICloudStorageWatchMain)
#include "tst_uicloudstoragewatchmain.moc"
