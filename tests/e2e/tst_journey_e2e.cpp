// A new user's whole journey through the client, in order, in one run of the real main window under X
// against the simulated service and the simulated cameras: sign in by typing; the list shows the account's
// cameras; one camera live with its sound; pan and tilt; the HD quality; a snapshot and a 10 s recording
// that ffprobe reads; a group of 4 and one of 9 made through the group dialogs and shown; SD-card playback
// of a day picked in the calendar; the alerts listed, narrowed to one camera and a clip played; a cloud day
// played and a range downloaded; a plan bought with a coupon; a new camera added through the wizard;
// feedback sent; the save folder changed in the settings; signed out; the other language chosen on the
// sign-in page; signed in again with the QR code the phone confirms, and an alert's picture and clip, a
// camera live and its cloud day shown again. Each step builds on the one before.
// (Talking to a camera is not offered by this client.)
//
// The run starts in the language named by JOURNEY_LANGUAGE ("English" or "SimpChinese", default English)
// and checks states and files, not texts, so that it walks the same in both. A screenshot of every page
// is saved under LUMADESK_SHOTS_DIR, named "<step>-<page>-<language>"; every page shot is also checked for
// pictures missing from the resources, blank buttons, cut or unreadable texts and the cards a page must
// show (reported by the last two steps).

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>

#include "AlertMsgListView.h"
#include "CameraShowCloudStorageControl.h"
#include "CameraShowGroupItem.h"
#include "CameraShowOne.h"
#include "CameraShowSDCardControl.h"
#include "CloudStorageBuyPages.h"
#include "CloudStorageBuyProductItems.h"
#include "CloudStorageDownloadMgr.h"
#include "ControlCheck.h"
#include "E2EClient.h"
#include "FFprobe.h"
#include "GlobalApplication.h"
#include "ListWidgetShowDeviceList.h"
#include "LoginPageChild.h"
#include "MenuSelect.h"
#include "ModalDialogs.h"
#include "PBCommandTypes.h"
#include "PBaseDefine.h"
#include "QRCodeDecode.h"
#include "RecordingShell.h"
#include "ScreenShot.h"
#include "UIAlertMsgListFilterSet.h"
#include "UIBindDeviceMain.h"
#include "UICalendarSelectValidDate.h"
#include "UICameraGroupCreate.h"
#include "UICameraPTZDirection.h"
#include "UICameraShowCloudStorageSelectTimeTip.h"
#include "UICameraShowLocalRecordTip.h"
#include "UICameraShowMainWidget.h"
#include "UICameraShowWidget.h"
#include "UICameraShowWidgetDDraw.h"
#include "UICloudStorageBuy.h"
#include "UICloudStorageBuyProducts.h"
#include "UICloudStorageBuyScanQRCode.h"
#include "UICloudStorageDownload.h"
#include "UICloudStorageWatchMain.h"
#include "UIFeedBack.h"
#include "UILoginQRCode.h"
#include "UIMainFrameAlertMsgList.h"
#include "UIQZClientCommonSet.h"
#include "UIQZMainFrame.h"
#include "UISelectLocation.h"
#include "UISetDeviceList.h"
#include "UIUserInfoShow.h"
#include "UIVideoShowAlertMsg.h"
#include "UIVideoShowMainWidget.h"
#include "VideoShowFailWidgetGroupItem.h"
#include "interface/ILogicCameraShowCloudStorage.h"
#include "interface/IUICloudStorageBuy.h"
#include "interface/IUIQZVideoShowMain.h"
#include "session/QZUserInfoMgr.h"

namespace {

const char* const kEmail = "demo@lumadesk.test";
const char* const kPassword = "Demo-2026";
const qint64 kUserId = 1000001;
const char* const kFront = "RAZ-100001-DEMOA";  // pan-tilt, sound, SD card, cloud plan
const char* const kGarden = "RAZ-100002-DEMOB";  // asks for a PIN
const char* const kPorch = "RAZ-100004-DEMOD";
const char* const kHallway = "TKDM5A7Q3XWZ9C2B0005";
const char* const kNewCamera = "RAZ-200001-BINDA";
const char* const kSsid = "Home Net";
const char* const kWifiPassword = "Wifi-pass 2026";
const char* const kCoupon = "CPN-JOURNEY-0300";
const QStringList kCameraNames{"Front door", "Garden", "Garage", "Porch", "Attic", "Hallway"};

QJsonObject Recording(const QDateTime& start, int iSeconds) {
    return QJsonObject{{"start", start.toUTC().toString(Qt::ISODate)}, {"length", iSeconds}};
}

QDateTime LocalDay(int iDays, int iHour, int iMinute) {
    return QDateTime(QDate::currentDate().addDays(iDays), QTime(iHour, iMinute));
}

// Cloud recordings of today as clips of at most five minutes, as the service serves them.
void AddCloudRecording(QJsonArray& list, qint64 llStart, qint64 llEnd) {
    for (qint64 t = llStart; t < llEnd; t += 300) {
        const QDateTime start = QDateTime::fromSecsSinceEpoch(t);
        list.append(
            QJsonObject{{"day", int(QDate::currentDate().daysTo(start.date()))},
                        {"start", start.time().toString("hh:mm:ss")},
                        {"end", QDateTime::fromSecsSinceEpoch(qMin(t + 300, llEnd)).time().toString("hh:mm:ss")}});
    }
}

}  // namespace

class TestJourneyE2E : public QObject {
    Q_OBJECT

    CE2EClient m_client;
    QTemporaryDir m_dir;
    QString m_strLanguage;
    QString m_strSaveDir;
    QString m_strDownloadDir;
    CRecordingShell m_shell;
    QPointer<CCameraShowOne> m_pView;
    bool m_bCloudToday = false;
    // Found on the pages shot so far, each with the page's shot name.
    QStringList m_listMissingPictures;
    QStringList m_listBlankControls;

    QZClient* Client() { return m_client.m_pClient; }
    CSimService& Sim() { return m_client.m_sim; }
    template <typename T>
    T* Child(const char* szName) {
        return globalRequireLoginChild<T>(Client(), szName);
    }
    template <typename T>
    T* ViewChild(const char* szName) {
        return globalRequireChild<T>(m_pView.data(), szName);
    }
    CUISetDeviceList* DeviceList() { return Child<CUISetDeviceList>("page_set_devicelist"); }
    QListWidget* Rows() { return DeviceList()->GetListWidget(); }
    IUIQZVideoShowMain* VideoArea() {
        return globalGetInterface<IUIQZVideoShowMain>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN);
    }
    CUICameraShowMainWidget* LiveArea() {
        return Client()->findChild<CUIVideoShowMainWidget*>("widget_videoshowmain")->GetCameraShowMain();
    }
    CUIQZMainFrame* MainFrame() { return Child<CUIQZMainFrame>("page_mainframe"); }

    // Every page shot is checked as the user sees it: no picture its widgets name is missing from the
    // resources, no visible button or text of the page (or of a window open over it) is blank or cut, and
    // the controls the page must show (class or object names) are there.
    void CheckControls(QWidget* pPage, const QString& strName, const QStringList& listMustShow = {}) {
        // A label shown or given a new text while the shot was taken gets its new width first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QString strPage = strName + "-" + m_strLanguage + ": ";
        for (const QString& strMissing : globalMissingStylePictures(QApplication::allWidgets())) {
            if (m_listMissingPictures.filter(strMissing).isEmpty()) {
                m_listMissingPictures << strPage + strMissing;
            }
        }
        QList<QWidget*> listRoots{pPage};
        for (QWidget* pWindow : QApplication::topLevelWidgets()) {
            if (pWindow->isVisible() && !listRoots.contains(pWindow)) {
                listRoots << pWindow;
            }
        }
        for (QWidget* pRoot : listRoots) {
            for (const QString& strBlank : globalBlankControls(pRoot)) {
                m_listBlankControls << strPage + strBlank;
            }
            // A grid cell's PIN page: its rows apart from the padlock of the picture behind them.
            for (auto* pOverlay : pRoot->findChildren<CVideoShowFailWidgetGroupItem*>()) {
                QWidget* pPin = pOverlay->GetPageWidget(3);
                if (!pOverlay->isVisible() || !pPin || !pPin->isVisible()) {
                    continue;
                }
                const QList<QWidget*> listRows{pPin->findChild<QWidget*>("widget"),
                                               pPin->findChild<QWidget*>("widget_pincode")};
                for (const QString& strOver : globalWidgetsOverLightMark(pOverlay, listRows)) {
                    m_listBlankControls << strPage + "PIN page: " + strOver;
                }
            }
        }
        for (const QString& strMissing : globalControlsNotShown(pPage, listMustShow)) {
            m_listBlankControls << strPage + strMissing + " not shown";
        }
        m_listBlankControls.removeDuplicates();
    }
    // A page or dialog as it draws itself, laid out for what it shows now (a text set just before has its
    // label's new width, as the user sees it a moment later).
    void Shot(QWidget* pWidget, const QString& strName, const QStringList& listMustShow = {}) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        globalSaveTestWidgetShot(pWidget, strName + "-" + m_strLanguage);
        CheckControls(pWidget, strName, listMustShow);
    }
    // The main window's area of the screen, for pages with video: the surfaces and the tips and menus over
    // them are windows of their own. The window is painted first, so that the screen holds its last state.
    void ScreenShot(const QString& strName, const QStringList& listMustShow = {}) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        Client()->repaint();
        QCoreApplication::processEvents();
        globalSaveTestShot(Client(), strName + "-" + m_strLanguage);
        CheckControls(Client(), strName, listMustShow);
    }

    QStringList RowNames() {
        QStringList names;
        for (int i = 0; i < Rows()->count(); ++i) {
            names << DeviceList()->RowOf(Rows()->item(i))->GetName();
        }
        return names;
    }
    // Clicks the device list's row of that name (a camera or a group).
    void ClickRow(const QString& strName) {
        QListWidgetItem* pItem = nullptr;
        for (int i = 0; i < Rows()->count(); ++i) {
            if (DeviceList()->RowOf(Rows()->item(i))->GetName() == strName) {
                pItem = Rows()->item(i);
            }
        }
        QVERIFY2(pItem, qPrintable(strName));
        Rows()->scrollToItem(pItem);
        QTest::mouseClick(Rows()->viewport(), Qt::LeftButton, {}, Rows()->visualItemRect(pItem).center());
    }
    bool FindView(const QString& strName) {
        for (CCameraShowOne* pView : Client()->findChildren<CCameraShowOne*>()) {
            if (!pView->isHidden() && pView->findChild<QLabel*>("label_videocameraname")->text() == strName) {
                m_pView = pView;
                return true;
            }
        }
        return false;
    }
    // Pictures on the surface, the video page shown and the "hh:mm:ss live" time.
    bool PlayingLive() {
        static const QRegularExpression kLive("^\\d\\d:\\d\\d:\\d\\d ");
        return m_pView && m_pView->VideoSurface()->HasFrame() &&
               ViewChild<QStackedWidget>("stackedWidget_video")->currentIndex() == 0 &&
               kLive.match(ViewChild<QLabel>("label_time")->text()).hasMatch() &&
               ViewChild<QPushButton>("pushButton_snapCamera")->isEnabled();
    }
    void OpenCamera(const QString& strName) {
        ClickRow(strName);
        QTRY_VERIFY(FindView(strName));
        QTRY_VERIFY_WITH_TIMEOUT(PlayingLive(), 30000);
    }
    void CloseCamera() {
        QPointer<CCameraShowOne> pView = m_pView;
        QTest::mouseClick(ViewChild<QPushButton>("pushButton_videoclose"), Qt::LeftButton);
        QTRY_VERIFY(pView.isNull());
        QTRY_COMPARE(VideoArea()->GetCurrentPage(), DEF_VIDEOSHOW_PAGE_WELCOME);
    }
    // Opens the alert row's clip in the viewer, sees it play, and goes back to the device list.
    void PlayAlertClip(CUIMainFrameAlertMsgList* pPage, int iRow, const QString& strShot) {
        CAlertMsgListView* pView = pPage->GetListView();
        pView->scrollTo(pPage->GetModel()->index(iRow));
        QTest::mouseClick(pView->viewport(), Qt::LeftButton, {},
                          pView->visualRect(pPage->GetModel()->index(iRow)).center());
        QTRY_COMPARE(VideoArea()->GetCurrentPage(), DEF_VIDEOSHOW_PAGE_ALERTMSG);
        auto* pViewer = Child<CUIVideoShowAlertMsg>("widget_alertMsgVideo");
        QTRY_VERIFY_WITH_TIMEOUT(pViewer->HasPlayer(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(globalRequireChild<CUICameraShowWidgetDDraw>(pViewer, "widget_video")->HasFrame(),
                                 10000);
        ScreenShot(strShot);
        QTest::mouseClick(Child<QPushButton>("pushButton_devicelist"), Qt::LeftButton);
        QTRY_VERIFY(DeviceList()->isVisible());
    }
    // The shown camera's cloud button plays today's recording.
    void PlayCloudDay(const QString& strShot) {
        QPushButton* pCloud = ViewChild<QPushButton>("pushButton_CloudStorage");
        QTRY_VERIFY(pCloud->isVisible() && pCloud->isEnabled());
        QTest::mouseClick(pCloud, Qt::LeftButton);
        QTRY_COMPARE(VideoArea()->GetCurrentPage(), DEF_VIDEOSHOW_PAGE_CLOUDSTORAGE);
        auto* pLogic =
            globalGetInterface<ILogicCameraShowCloudStorage>(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGE);
        CUICloudStorageWatchMain* pWatch = Client()->findChild<CUICloudStorageWatchMain*>();
        QVERIFY(pLogic && pWatch);
        QTRY_VERIFY_WITH_TIMEOUT(
            pLogic->GetState() == enum_cloudstoragewatch_state_playing &&
                globalRequireChild<QStackedWidget>(pWatch, "stackedWidget_video")->currentWidget()->objectName() ==
                    "widget_video" &&
                pWatch->VideoWidget()->HasFrame(),
            30000);
        ScreenShot(strShot);
    }
    QStringList CameraHistory(const QString& strUid) {
        return m_client.m_cameras.control("stats " + strUid)
            .section("history=", 1)
            .section(' ', 0, 0)
            .split(',', Qt::SkipEmptyParts);
    }
    QStringList SavedFiles(const QString& strPattern) {
        return QDir(m_strSaveDir).entryList({strPattern}, QDir::Files, QDir::Name);
    }
    // The codec names of a media file's streams, sorted, and its length in seconds.
    static QStringList Codecs(const QString& strFile) {
        QStringList codecs;
        for (const QJsonValue& stream : ffprobe::streams(strFile)) {
            codecs << stream.toObject().value("codec_name").toString();
        }
        codecs.sort();
        return codecs;
    }
    // The time from a media file's first picture to its last, in milliseconds; -1 without two pictures.
    static qint64 VideoSpanMs(const QString& strFile) {
        const QJsonArray streams = ffprobe::streams(strFile);
        for (int i = 0; i < streams.size(); ++i) {
            if (streams[i].toObject().value("codec_type").toString() == "video") {
                const QList<qint64> times = ffprobe::packetTimesMs(strFile, i);
                if (times.size() < 2) {
                    return -1;
                }
                const auto [first, last] = std::minmax_element(times.begin(), times.end());
                return *last - *first;
            }
        }
        return -1;
    }
    static double Seconds(const QString& strFile) {
        const ffprobe::Result format = ffprobe::run(
            "ffprobe", {"-v", "error", "-show_entries", "format=duration", "-of", "default=nw=1:nk=1", strFile});
        return format.ok ? format.out.trimmed().toDouble() : -1.0;
    }
    // A cell of the live-view grid playing its camera's pictures.
    static bool CellPlaying(const QString& strUid) {
        STRU_CAMERASHOW_ITEM item;
        if (!CCameraShowMgr::GetInstance()->GetCameraShowItem(strUid, item) || !item.m_pUIGroupItem) {
            return false;
        }
        auto* pCell = dynamic_cast<CCameraShowGroupItem*>(item.m_pUIGroupItem);
        return pCell && pCell->findChild<QStackedWidget*>("stackedWidget_video")->currentIndex() == 0;
    }
    // Makes a group through the type dialog and the group dialog, as the add-group button opens them.
    void CreateGroup(bool bNine, const QString& strName, const QStringList& listCameras, const QString& strShot) {
        QVERIFY(globalWithModalDialogs(
            [this] { QTest::mouseClick(Child<QPushButton>("pushButton_CreateCameraGroup"), Qt::LeftButton); },
            {[&](QWidget* pType) {
                 QVERIFY(qobject_cast<CUICameraGroupCreateSelectType*>(pType));
                 QTest::mouseClick(globalRequireChild<QWidget>(pType, bNine ? "widget_3x3" : "widget_2x2"),
                                   Qt::LeftButton);
                 Shot(pType, strShot + "-type");
                 QTest::mouseClick(globalRequireChild<QPushButton>(pType, "pushButton_OK"), Qt::LeftButton);
             },
             [&](QWidget* pDialog) {
                 QVERIFY(qobject_cast<CUICameraGroupCreate*>(pDialog));
                 QLineEdit* pName = globalRequireChild<QLineEdit>(pDialog, "lineEdit_gourpname");
                 pName->selectAll();
                 QTest::keyClick(pName, Qt::Key_Delete);
                 QTest::keyClicks(pName, strName);
                 QListWidget* pList = globalRequireChild<QListWidget>(pDialog, "listWidget");
                 for (const QString& strCamera : listCameras) {
                     for (int i = 0; i < pList->count(); ++i) {
                         auto* pTile = qobject_cast<CListWidgetItemShowDeviceGroup*>(pList->itemWidget(pList->item(i)));
                         if (pTile && pTile->GetName() == strCamera) {
                             pList->scrollToItem(pList->item(i));
                             QTest::mouseClick(pTile, Qt::LeftButton, {}, QPoint(40, 40));
                         }
                     }
                 }
                 QCOMPARE(globalRequireChild<QListWidget>(pDialog, "listWidget_Group")->count(),
                          int(listCameras.size()));
                 Shot(pDialog, strShot + "-members");
                 QTest::mouseClick(globalRequireChild<QPushButton>(pDialog, "pushButton_OK"), Qt::LeftButton);
             }}));
        QTRY_VERIFY(RowNames().contains(strName));
    }
    // A cell of the live-view grid showing its PIN page.
    static bool CellAsksForPin(const QString& strUid) {
        STRU_CAMERASHOW_ITEM item;
        if (!CCameraShowMgr::GetInstance()->GetCameraShowItem(strUid, item) || !item.m_pUIGroupItem) {
            return false;
        }
        auto* pCell = dynamic_cast<CCameraShowGroupItem*>(item.m_pUIGroupItem);
        QWidget* pPin = pCell ? pCell->GetOverlay()->GetPageWidget(3) : nullptr;
        return pPin && pPin->isVisible();
    }
    // Opens the group from its row: a grid of iPlaces places in which the given cameras play and the PIN
    // camera asks for its PIN; then closes it.
    void ShowGroup(const QString& strName, int iMode, int iPlaces, const QStringList& listPlaying,
                   const QString& strShot) {
        ClickRow(strName);
        QTRY_COMPARE(VideoArea()->GetCurrentPage(), DEF_VIDEOSHOW_PAGE_LIVEVIEW);
        QTRY_COMPARE(CCameraShowMgr::GetInstance()->GetShowMode(), iMode);
        QCOMPARE(LiveArea()->GetCells().size() + LiveArea()->GetEmptyCells().size(), iPlaces);
        for (const QString& strUid : listPlaying) {
            QTRY_VERIFY2_WITH_TIMEOUT(CellPlaying(strUid), qPrintable(strUid), 30000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(CellAsksForPin(kGarden), 30000);
        ScreenShot(strShot);
        QTest::mouseClick(globalRequireChild<QPushButton>(LiveArea(), "pushButton_groupclose"), Qt::LeftButton);
        QTRY_COMPARE(VideoArea()->GetCurrentPage(), DEF_VIDEOSHOW_PAGE_WELCOME);
    }
    // Opens the account popup with a click on the photo and hands it to the answer.
    void WithAccountPopup(const std::function<void(CUIUserInfoShow*)>& answer) {
        QVERIFY(globalWithModalDialogs([this] { QTest::mouseClick(Child<QWidget>("label_photo"), Qt::LeftButton); },
                                       {[&](QWidget* pModal) {
                                           auto* pPopup = qobject_cast<CUIUserInfoShow*>(pModal);
                                           QVERIFY(pPopup);
                                           answer(pPopup);
                                       }}));
    }
    QString ShownBuyPage() {
        auto* pBuy = dynamic_cast<CUICloudStorageBuy*>(
            globalGetInterface<IUICloudStorageBuy>(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEBUY));
        if (!pBuy) {
            return QStringLiteral("none");
        }
        return globalRequireChild<QStackedWidget>(pBuy, "stackedWidget")->currentWidget()->objectName() + "/" +
               globalRequireChild<QStackedWidget>(pBuy, "stackedWidget_content")->currentWidget()->objectName();
    }
    CUICloudStorageBuy* Buy() {
        return dynamic_cast<CUICloudStorageBuy*>(
            globalGetInterface<IUICloudStorageBuy>(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEBUY));
    }
    CUIBindDeviceMain* Wizard() { return Client()->findChild<CUIBindDeviceMain*>(); }

private slots:
    void initTestCase() {
        m_strLanguage = qEnvironmentVariable("JOURNEY_LANGUAGE", "English");
        QVERIFY(m_strLanguage == "English" || m_strLanguage == "SimpChinese");
        m_strSaveDir = QDir::homePath() + "/Pictures and videos";
        m_strDownloadDir = QDir::homePath() + "/Cloud clips";
        QVERIFY(QDir().mkpath(m_strSaveDir));
        QVERIFY(QDir().mkpath(m_strDownloadDir));

        // The front door's card holds recordings on three days; a new camera waits to be added.
        QJsonObject cameras = globalSimCameraFixture();
        QJsonArray list = cameras.value("cameras").toArray();
        for (QJsonValueRef value : list) {
            QJsonObject camera = value.toObject();
            if (camera.value("did").toString() == kFront) {
                camera.insert("recordings",
                              QJsonArray{Recording(LocalDay(-2, 9, 0), 600), Recording(LocalDay(-1, 23, 40), 1800),
                                         Recording(LocalDay(0, 1, 0), 600)});
            }
            value = camera;
        }
        list.append(QJsonObject{{"did", kNewCamera},
                                {"password", "New-2026"},
                                {"unbound", true},
                                {"wifi", QJsonObject{{"ssid", kSsid}, {"password", kWifiPassword}}}});
        cameras.insert("cameras", list);

        // The front door's cloud plan with half an hour of today, when today has that much before now.
        QJsonObject sections;
        const qint64 llNow = QDateTime::currentSecsSinceEpoch() / 10 * 10;
        m_bCloudToday = QTime::currentTime() > QTime(0, 50) && QTime::currentTime() < QTime(23, 58);
        if (m_bCloudToday) {
            QJsonArray recordings;
            AddCloudRecording(recordings, llNow - 2400, llNow - 600);
            sections.insert("cloud", QJsonObject{{kFront, QJsonObject{{"plan", QJsonObject{{"start_day", -40},
                                                                                           {"end_day", 300},
                                                                                           {"subType", 30},
                                                                                           {"order_type", 1}}},
                                                                      {"recordings", recordings}}}});
        }
        sections.insert("bind_settings", QJsonObject{{"check_after", 1}});
        QFile fixture(CSimService::DefaultFixture());
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        QJsonArray coupons = QJsonDocument::fromJson(fixture.readAll()).object().value("coupons").toArray();
        // Two coupons of a fixed price, a short amount and a long one, as the first cards of the list.
        for (int iPrice : {12990, 990}) {
            coupons.prepend(QJsonObject{{"userid", kUserId},
                                        {"coupon_code", QString("CPN-JOURNEY-FIXED-%1").arg(iPrice)},
                                        {"created_days", -1},
                                        {"expired_days", 30},
                                        {"service_time", 3},
                                        {"subtype", 30},
                                        {"coupon_discount", iPrice},
                                        {"coupon_type", 7},
                                        {"coupon_status", 0},
                                        {"sku_id", 0}});
        }
        coupons.append(QJsonObject{{"userid", kUserId},
                                   {"coupon_code", kCoupon},
                                   {"created_days", -1},
                                   {"expired_days", 30},
                                   {"service_time", 3},
                                   {"subtype", 30},
                                   {"coupon_discount", 300},
                                   {"coupon_type", 1},
                                   {"coupon_status", 0},
                                   {"sku_id", 0}});
        sections.insert("coupons", coupons);

        QString error = m_client.StartSimulators(cameras, sections);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(Sim().DropSignInAdvert());
        // The language the user starts in.
        CRegionLanguageMgr::GetInstance()->ApplyStartupSettings(qApp);
        const auto& table = CRegionLanguageMgr::GetLanguageTable();
        for (int i = 0; i < table.size(); ++i) {
            if (table[i].strKey == m_strLanguage) {
                CRegionLanguageMgr::GetInstance()->SetCurLanguage(i);
            }
        }
        // Cloud downloads go to a folder chosen before; the save folder of snapshots is asked for.
        globalWriteSetting(DEF_SETTING_KEY_CLOUDSTORAGEVIDEOSAVEPATH, m_strDownloadDir);
        error = m_client.ShowClient(QSize(1280, 900));
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void cleanupTestCase() { m_client.Stop(); }

    void signIn() {
        Shot(Client(), "01-signin");
        globalTypeSignIn(Client(), kEmail, kPassword);
        QTRY_COMPARE_WITH_TIMEOUT(Client()->IsMainPage(), 1, 15000);
        QCOMPARE(CQZUserInfoMgr::GetInstance()->GetUserInfo().userid, kUserId);
    }

    void listShowsTheCameras() {
        QTRY_COMPARE_WITH_TIMEOUT(DeviceList()->GetLoadState(), 0, 15000);
        QStringList names = RowNames();
        names.sort();
        QStringList expected = kCameraNames;
        expected.sort();
        QCOMPARE(names, expected);
        QTRY_VERIFY_WITH_TIMEOUT(
            CPBaseCameraStateMgr::GetInstance()->GetCameraStateByDeviceID(kFront) &&
                CPBaseCameraStateMgr::GetInstance()->GetCameraStateByDeviceID(kFront)->HasConnectInfo(),
            15000);
        Shot(Client(), "02-devicelist");
    }

    void oneCameraLiveWithSound() {
        OpenCamera("Front door");
        QPushButton* pListen = ViewChild<QPushButton>("pushButton_mute");
        QTRY_VERIFY(pListen->isVisible() && pListen->isEnabled());
        QTest::mouseClick(pListen, Qt::LeftButton);
        // The controls wait for the camera's answer to the sound request.
        QTRY_VERIFY_WITH_TIMEOUT(ViewChild<QPushButton>("pushButton_stopListen")->isVisible(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(m_client.m_cameras.counter(kFront, "audio") > 0, 10000);
        ScreenShot("03-live-sound");
    }

    void panAndTilt() {
        QPushButton* pPadButton = ViewChild<QPushButton>("pushButton_PTZDirection");
        QTest::mouseClick(pPadButton, Qt::LeftButton);
        QTRY_VERIFY(m_pView->PTZPad());
        QVERIFY(QTest::qWaitForWindowExposed(m_pView->PTZPad()));
        ScreenShot("04-ptz-pad");
        QCOMPARE(m_client.m_cameras.control(QString("ptzclear %1").arg(kFront)), QString("ok"));
        QPushButton* pUp = m_pView->PTZPad()->DirectionButton(enum_ptz_direction_up);
        QTest::mousePress(pUp, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(CameraHistory(kFront).contains("0x4012"), 5000);
        QTest::mouseRelease(pUp, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(CameraHistory(kFront).value(CameraHistory(kFront).size() - 1), QString("0x4013"),
                                  5000);
        QTest::mouseClick(pPadButton, Qt::LeftButton);
        QTRY_VERIFY(!m_pView->PTZPad() || !m_pView->PTZPad()->isVisible());
    }

    void qualityHD() {
        QPushButton* pQuality = ViewChild<QPushButton>("pushButton_videoResolution");
        QTRY_VERIFY(pQuality->isVisible() && pQuality->isEnabled());
        QTest::mouseClick(pQuality, Qt::LeftButton);
        QPointer<CMenuSelectVideoResolution> menu = m_pView->QualityMenu();
        QVERIFY(menu);
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        ScreenShot("05-quality-menu");
        QTest::mouseClick(globalRequireChild<QPushButton>(menu.data(), "pushButton_HD"), Qt::LeftButton);
        QTRY_VERIFY(menu.isNull());
        QTRY_COMPARE_WITH_TIMEOUT(m_client.m_cameras.counter(kFront, "quality"), int(pbase::PB_VIDEO_QUALITY_HD),
                                  10000);
        QTRY_VERIFY_WITH_TIMEOUT(PlayingLive(), 20000);
    }

    // The first snapshot asks for the folder; ten seconds recorded give an MP4 with H.264 and AAC.
    void snapshotAndTenSecondRecording() {
        QVERIFY(globalWithModalDialogs(
            [&] { QTest::mouseClick(ViewChild<QPushButton>("pushButton_snapCamera"), Qt::LeftButton); },
            {[this](QWidget* pChooser) {
                 Shot(pChooser, "06-snapshot-folder");
                 globalAnswerFolderChooser(m_strSaveDir)(pChooser);
             },
             [this](QWidget* pDialog) {
                 Shot(pDialog, "06-snapshot-saved");
                 globalClickCommonDlg("pushButton_OK")(pDialog);
             }}));
        const QStringList snapshots = SavedFiles("*_Snapshot.jpg");
        QCOMPARE(snapshots.size(), 1);
        QCOMPARE(QImageReader(m_strSaveDir + "/" + snapshots[0]).format(), QByteArray("jpeg"));

        QPushButton* pRecord = ViewChild<QPushButton>("pushButton_localRecord");
        QElapsedTimer sinceRecord;
        sinceRecord.start();
        QTest::mouseClick(pRecord, Qt::LeftButton);
        QVERIFY(pRecord->isChecked());
        QTRY_VERIFY(m_pView->LocalRecordTip() && m_pView->LocalRecordTip()->isVisible());
        QLabel* pCount = m_pView->LocalRecordTip()->findChild<QLabel*>();
        // The recorded time the tip shows, in seconds (its text ends in hh:mm:ss).
        const auto shownSeconds = [pCount] {
            return QTime(0, 0).secsTo(QTime::fromString(pCount->text().right(8), "hh:mm:ss"));
        };
        QTRY_VERIFY_WITH_TIMEOUT(shownSeconds() >= 10, 30000);
        ScreenShot("06-recording");
        QCOMPARE(SavedFiles("*.part.mp4").size(), 1);
        int iShownAtSave = 0;
        qint64 iRecordToSavedMs = 0;
        QVERIFY(globalWithModalDialogs(
            [&] {
                iShownAtSave = shownSeconds();
                globalRequireChild<QPushButton>(m_pView->LocalRecordTip(), "pushButton_save")->click();
            },
            {[&](QWidget* pDialog) {
                iRecordToSavedMs = sinceRecord.elapsed();
                globalClickCommonDlg("pushButton_OK")(pDialog);
            }}));
        QVERIFY(SavedFiles("*.part.mp4").isEmpty());
        const QStringList recordings = SavedFiles("*_Record.mp4");
        QCOMPARE(recordings.size(), 1);
        const QString strFile = m_strSaveDir + "/" + recordings[0];
        QCOMPARE(Codecs(strFile), (QStringList{"aac", "h264"}));
        // The pictures' times are the camera's, and so are the tip's seconds: the file holds at least the time
        // the tip showed at Save, and about the time from Record to the saved file. The tip's seconds reach it
        // through the window's event queue, which a busy machine runs late, so at Save the file can be more than
        // a second ahead of the tip. The recording begins with the first key frame that reaches the client after
        // Record, which a busy machine can hand on a second after the camera made it, with the pictures behind
        // it: the bound allows 2 s of pictures made before Record.
        const qint64 iHeldMs = VideoSpanMs(strFile);
        QVERIFY2(iHeldMs >= iShownAtSave * 1000 && iHeldMs <= iRecordToSavedMs + 2000,
                 qPrintable(QString("%1 ms held, %2 s shown at Save, %3 ms from Record to the saved file")
                                .arg(iHeldMs)
                                .arg(iShownAtSave)
                                .arg(iRecordToSavedMs)));
        CloseCamera();
    }

    // A group of 4 and one of 9 made through the dialogs; every reachable camera plays in its cell, the PIN
    // camera's cell asks for its PIN.
    void groupsOfFourAndNine() {
        CreateGroup(false, "Outside", {"Front door", "Garden", "Porch", "Hallway"}, "07-group4");
        CreateGroup(true, "Everything", kCameraNames, "07-group9");
        ShowGroup("Outside", DEF_CAMERASHOW_MODE_GROUP4, 4, {kFront, kPorch, kHallway}, "07-group4-live");
        ShowGroup("Everything", DEF_CAMERASHOW_MODE_GROUP9, 9, {kFront, kPorch, kHallway}, "07-group9-live");
    }

    // The card's days in the calendar; the day two days ago plays back from its 09:00 recording.
    void sdCardPlaybackFromTheCalendar() {
        OpenCamera("Front door");
        CCameraShowSDCardControl* pBar = m_pView->SDCardControl();
        QTRY_VERIFY_WITH_TIMEOUT(!pBar->IsRecordEmpty(), 15000);
        QPushButton* pSDCard = ViewChild<QPushButton>("pushButton_SDCard");
        QTRY_VERIFY(pSDCard->isVisible() && pSDCard->isEnabled());
        QTest::mouseClick(pSDCard, Qt::LeftButton);
        QTRY_COMPARE(m_pView->PlayMode(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(CameraHistory(kFront).contains("0x2346"), 20000);
        const QDate target = QDate::currentDate().addDays(-2);
        QList<QDate> listOffered;
        QVERIFY(globalWithModalDialogs(
            [&] { QTest::mouseClick(ViewChild<QPushButton>("pushButton_SDCard_Calendar"), Qt::LeftButton); },
            {[&](QWidget* pModal) {
                auto* pPopup = qobject_cast<CUICalendarSelectValidDateSDCard*>(pModal);
                QVERIFY(pPopup);
                Shot(pPopup, "08-sdcard-calendar");
                auto* pCalendar = globalRequireChild<CUICalendarSelectValidDate>(pPopup, "widget_Calendar");
                while (pCalendar->GetShownMonth() > QDate(target.year(), target.month(), 1)) {
                    pCalendar->slot_btnClickPreMonth();
                }
                for (int i = 0; i < 42; ++i) {
                    CUIButtonSelectValidDate* pCell = pCalendar->DayCell(i);
                    if (pCell->IsInMonth() && pCell->isEnabled()) {
                        listOffered << pCell->GetDate();
                    }
                    if (pCell->IsInMonth() && pCell->GetDate() == target) {
                        QTest::mouseClick(pCell, Qt::LeftButton);
                    }
                }
                QTest::mouseClick(globalRequireChild<QPushButton>(pPopup, "pushButton_Ok"), Qt::LeftButton);
            }}));
        QVERIFY2(listOffered.contains(target), qPrintable(target.toString(Qt::ISODate)));
        static const QRegularExpression kPlayback("^(\\d\\d:\\d\\d:\\d\\d) ");
        QTRY_VERIFY2_WITH_TIMEOUT(
            m_pView->VideoSurface()->HasFrame() &&
                kPlayback.match(ViewChild<QLabel>("label_time")->text()).hasMatch() &&
                QTime::fromString(kPlayback.match(ViewChild<QLabel>("label_time")->text()).captured(1), "hh:mm:ss") >=
                    QTime(9, 0) &&
                QTime::fromString(kPlayback.match(ViewChild<QLabel>("label_time")->text()).captured(1), "hh:mm:ss") <=
                    QTime(9, 1),
            qPrintable(QString("label \"%1\", picture %2, overlay %3, history %4")
                           .arg(ViewChild<QLabel>("label_time")->text())
                           .arg(m_pView->VideoSurface()->HasFrame())
                           .arg(ViewChild<QStackedWidget>("stackedWidget_video")->currentIndex())
                           .arg(CameraHistory(kFront).join(','))),
            20000);
        ScreenShot("08-sdcard-playback");
        CloseCamera();
    }

    // Today's alerts listed; the filter narrows them to the front door; its clip plays in the viewer.
    void alertsListedFilteredAndAClipOpened() {
        QTest::mouseClick(Child<QPushButton>("pushButton_alertMsgList"), Qt::LeftButton);
        auto* pPage = Child<CUIMainFrameAlertMsgList>("page_alertmsglist");
        QStackedWidget* pStack = globalRequireChild<QStackedWidget>(pPage, "stackedWidget");
        QTRY_COMPARE_WITH_TIMEOUT(pStack->currentIndex(), DEF_ALERTMSGLIST_PAGE_LIST, 20000);
        CAlertMsgListViewModel* pModel = pPage->GetModel();
        QVERIFY(pModel->rowCount() >= 2);
        QSet<QString> setCameras;
        for (int i = 0; i < pModel->rowCount(); ++i) {
            QString strName;
            QImage thumbnail;
            STRU_QZLOGIC_ALERTMSG_INFO alert;
            pModel->GetAlertMsg(i, &strName, &thumbnail, &alert);
            setCameras.insert(alert.deviceId);
        }
        QVERIFY(setCameras.size() >= 2);
        Shot(Client(), "09-alerts");

        QTest::mouseClick(globalRequireChild<QPushButton>(pPage, "pushButton_alertMsgListFilter"), Qt::LeftButton);
        CUIAlertMsgListFilterSet* pPopup = pPage->GetFilterPopup();
        QVERIFY(pPopup);
        QTRY_VERIFY(pPopup->isVisible());
        QTest::mouseClick(globalRequireChild<QCheckBox>(pPopup, "checkBox_selectAll"), Qt::LeftButton);
        QListWidget* pDevices = globalRequireChild<QListWidget>(pPopup, "listWidget_allDevice");
        for (int i = 0; i < pDevices->count(); ++i) {
            auto* pRow =
                qobject_cast<CUIAlertMsgListFilterSetAllDeviceListItem*>(pDevices->itemWidget(pDevices->item(i)));
            QString strId;
            bool bOwn = false;
            pRow->GetId(&strId, &bOwn);
            if (strId == kFront) {
                QTest::mouseClick(pRow, Qt::LeftButton, {}, QPoint(30, 20));
            }
        }
        Shot(pPopup, "09-alerts-filter");
        QTest::mouseClick(globalRequireChild<QPushButton>(pPopup, "pushButton_Ok"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(pStack->currentIndex(), DEF_ALERTMSGLIST_PAGE_LIST, 20000);
        QTRY_VERIFY(pModel->rowCount() >= 1);
        int iClipRow = -1;
        for (int i = 0; i < pModel->rowCount(); ++i) {
            QString strName;
            QImage thumbnail;
            STRU_QZLOGIC_ALERTMSG_INFO alert;
            pModel->GetAlertMsg(i, &strName, &thumbnail, &alert);
            QCOMPARE(alert.deviceId, QString(kFront));
            if (iClipRow < 0 && !alert.videoUrl.isEmpty()) {
                iClipRow = i;
            }
        }
        QVERIFY(iClipRow >= 0);
        Shot(Client(), "09-alerts-filtered");

        PlayAlertClip(pPage, iClipRow, "09-alert-clip");
    }

    // Today's cloud recording plays from the single view's cloud button; a range of it is downloaded
    // into the chosen folder and ffprobe reads the clip.
    void cloudDayPlayedAndARangeDownloaded() {
        if (!m_bCloudToday) {
            QSKIP("too close to midnight for today's cloud recording");
        }
        OpenCamera("Front door");
        PlayCloudDay("10-cloud-playing");
        if (QTest::currentTestFailed()) {
            return;
        }
        CUICloudStorageWatchMain* pWatch = Client()->findChild<CUICloudStorageWatchMain*>();

        QTest::mouseClick(globalRequireChild<QPushButton>(pWatch, "pushButton_CloudStorageSave"), Qt::LeftButton);
        QTRY_VERIFY(pWatch->SelectTimeTip() && pWatch->SelectTimeTip()->isVisible());
        ScreenShot("10-cloud-range");
        QTest::mouseClick(pWatch->SelectTimeTip()->GetOKButton(), Qt::LeftButton);
        QTRY_VERIFY(!CCloudStorageDownloadMgr::Instance()->GetDownloadList().empty());
        QPushButton* pBadge = Child<QPushButton>("pushButton_cloudstoragedownload");
        QVERIFY(globalWithModalDialogs(
            [pBadge] { QTest::mouseClick(pBadge, Qt::LeftButton); }, {[this](QWidget* pWidget) {
                QVERIFY(qobject_cast<CUICloudStorageDownload*>(pWidget));
                (void)QTest::qWaitFor(
                    [] {
                        return CCloudStorageDownloadMgr::Instance()->GetDownloadList().front().iState ==
                               enum_cloudstoragedownload_state_complete;
                    },
                    90000);
                Shot(pWidget, "10-cloud-downloads");
                QTest::mouseClick(qobject_cast<CUICloudStorageDownload*>(pWidget)->m_pBtnClose, Qt::LeftButton);
            }},
            100000));
        const STRU_CLOUDSTORAGEDOWNLOAD_CACHE item = CCloudStorageDownloadMgr::Instance()->GetDownloadList().front();
        QCOMPARE(item.iState, int(enum_cloudstoragedownload_state_complete));
        QCOMPARE(QFileInfo(item.strSavePath).absolutePath(), QDir(m_strDownloadDir).absolutePath());
        QCOMPARE(Codecs(item.strSavePath), (QStringList{"aac", "h264"}));
        const double dSeconds = Seconds(item.strSavePath);
        // The range may reach past the recording's end: the clip holds what was recorded of it.
        QVERIFY2(dSeconds >= 10.0 && dSeconds <= double(item.uiEndTime - item.uiStartTime) + 2.0,
                 qPrintable(QString::number(dSeconds)));
        VideoArea()->SetPage(DEF_VIDEOSHOW_PAGE_WELCOME);
        QTRY_COMPARE(VideoArea()->GetCurrentPage(), DEF_VIDEOSHOW_PAGE_WELCOME);
    }

    // 30 days for 3 months with the coupon, paid on the phone: the success page, the coupon used.
    void planBoughtWithACoupon() {
        VideoArea()->SetPage(DEF_VIDEOSHOW_PAGE_CLOUDSTORAGEBUY);
        QTRY_COMPARE_WITH_TIMEOUT(ShownBuyPage(), QString("page_content/page_products"), 15000);
        CUICloudStorageBuyProducts* pProducts = Buy()->ProductsPage();
        for (CUICloudStorageBuyProductsDayItem* pDay : pProducts->GetDayItems()) {
            if (pDay->GetDays() == 30) {
                QTest::mousePress(pDay, Qt::LeftButton);
            }
        }
        for (CUICloudStorageBuyProductsPriceItem* pPrice : pProducts->GetPriceItems()) {
            if (pPrice->GetMonths() == 3) {
                QTest::mousePress(pPrice, Qt::LeftButton);
            }
        }
        QVERIFY(pProducts->GetSelectedPrice() && pProducts->GetSelectedPrice()->GetMonths() == 3);
        globalRequireChild<QCheckBox>(pProducts, "checkBox")->click();
        // The rows' cards are shown once the event loop has run after they were built.
        QTRY_VERIFY(!pProducts->GetPriceItems().isEmpty() && pProducts->GetPriceItems().first()->isVisible());
        Shot(Client(), "11-buy-products",
             {"CUICloudStorageBuyProductsDeviceItem", "CUICloudStorageBuyProductsDayItem",
              "CUICloudStorageBuyProductsPriceItem"});
        QTest::mouseClick(globalRequireChild<QPushButton>(pProducts, "pushButton_pay"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(ShownBuyPage(), QString("page_content/page_orderconfirm"), 15000);

        CUICloudStorageBuyProductConfirm* pConfirm = Buy()->OrderConfirmPage();
        QLabel* pTotal = globalRequireChild<QLabel>(pConfirm, "label_pricetotal");
        const QString strBefore = pTotal->text();
        QTest::mouseClick(globalRequireChild<QPushButton>(pConfirm, "pushButton_showcoupon"), Qt::LeftButton);
        CUICloudStorageBuyCouponItem* pCoupon = nullptr;
        for (CUICloudStorageBuyCouponItem* pCard : pConfirm->GetCouponItems()) {
            if (pCard->GetCoupon().coupon_code == QLatin1String(kCoupon)) {
                pCoupon = pCard;
            }
        }
        QVERIFY(pCoupon);
        QTest::mousePress(pCoupon, Qt::LeftButton);
        QTRY_VERIFY(pTotal->text() != strBefore);
        Shot(Client(), "11-buy-confirm", {"CUICloudStorageBuyCouponItem"});
        const QString strOrderCode = pConfirm->GetOrderInfo().order_code;
        QVERIFY(!strOrderCode.isEmpty());

        // The phone opens the code's address and the provider confirms the payment; then "paid".
        QByteArray address;
        QVERIFY(globalWithModalDialogs(
            [&] { QTest::mouseClick(globalRequireChild<QPushButton>(pConfirm, "pushButton_pay"), Qt::LeftButton); },
            {[&](QWidget* pModal) {
                auto* pQR = qobject_cast<CUICloudStorageBuyScanQRCode*>(pModal);
                QVERIFY(pQR);
                Shot(pQR, "11-buy-qrcode");
                address = globalTestDecodeQRCode(pQR->GetQRCodeArea()->grab().toImage());
                const QUrl url(QString::fromLatin1(address));
                int iStatus = 0;
                Sim().Call("GET", url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority), QByteArray(), &iStatus);
                QCOMPARE(iStatus, 200);
                Sim().Call("POST", "/_control/payment/confirm",
                           QJsonDocument(QJsonObject{{"order_code", strOrderCode}}).toJson(), &iStatus);
                QCOMPARE(iStatus, 200);
                QTest::mouseClick(globalRequireChild<QPushButton>(pQR, "pushButton_haspayed"), Qt::LeftButton);
            }},
            15000));
        QVERIFY(address.contains(QByteArray("couponcode=") + kCoupon));
        QTRY_COMPARE_WITH_TIMEOUT(ShownBuyPage(), QString("page_content/page_buysuccess"), 15000);
        Shot(Client(), "11-buy-success");
        for (const QJsonValue& value : Sim().Section("coupons").toArray()) {
            if (value.toObject().value("coupon_code").toString() == QLatin1String(kCoupon)) {
                QCOMPARE(value.toObject().value("coupon_status").toInt(), 1);
            }
        }
        VideoArea()->SetPage(DEF_VIDEOSHOW_PAGE_WELCOME);
        QTRY_COMPARE(VideoArea()->GetCurrentPage(), DEF_VIDEOSHOW_PAGE_WELCOME);
    }

    // The wizard's code joins the new camera to the home network; named "Kitchen", it shows in the list.
    void cameraAddedThroughTheWizard() {
        QTest::mouseClick(Child<QPushButton>("pushButton_bindDevice"), Qt::LeftButton);
        QTRY_COMPARE(VideoArea()->GetCurrentPage(), DEF_VIDEOSHOW_PAGE_BINDDEVICE);
        QTRY_VERIFY(Wizard() && Wizard()->isVisible());
        Shot(Client(), "12-wizard-setup");
        QTest::mouseClick(globalRequireChild<QPushButton>(Wizard(), "pushButton_setupCameraNext"), Qt::LeftButton);
        QCOMPARE(Wizard()->CurrentPage(), int(enum_binddevice_page_inputWifiInfo));
        for (const auto& field :
             {std::make_pair("lineEdit_wifiName", kSsid), std::make_pair("lineEdit_wifiPassword", kWifiPassword)}) {
            QLineEdit* pEdit = globalRequireChild<QLineEdit>(Wizard(), field.first);
            pEdit->selectAll();
            QTest::keyClick(pEdit, Qt::Key_Delete);
            QTest::keyClicks(pEdit, field.second);
        }
        Shot(Client(), "12-wizard-wifi");
        QTest::mouseClick(globalRequireChild<QPushButton>(Wizard(), "pushButton_inputWifiInfoNext"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(Wizard()->CurrentPage(), int(enum_binddevice_page_scanQRCode), 10000);
        QWidget* pCode = globalRequireChild<QWidget>(Wizard(), "widget_QRCode");
        QTRY_VERIFY(pCode->isVisible());
        const QString strText = QString::fromUtf8(globalTestDecodeQRCode(pCode->grab().toImage()));
        QVERIFY2(strText.startsWith("b="), qPrintable(strText));
        Shot(Client(), "12-wizard-code");
        QCOMPARE(m_client.m_cameras.control("join " + strText), QString("ok ") + kNewCamera);
        QTest::mouseClick(globalRequireChild<QPushButton>(Wizard(), "pushButton_scanQRCodeNext"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(Wizard()->CurrentPage(), int(enum_binddevice_page_bindSuccess), 20000);
        Shot(Client(), "12-wizard-name");
        QLineEdit* pName = globalRequireChild<QLineEdit>(Wizard(), "lineEdit_deviceName");
        pName->selectAll();
        QTest::keyClick(pName, Qt::Key_Delete);
        QTest::keyClicks(pName, "Kitchen");
        QTest::mouseClick(globalRequireChild<QPushButton>(Wizard(), "pushButton_bindSuccessSave"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(VideoArea()->GetCurrentPage(), DEF_VIDEOSHOW_PAGE_WELCOME, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(RowNames().contains("Kitchen"), 10000);
    }

    void feedbackSent() {
        QTest::mouseClick(globalRequireChild<QPushButton>(MainFrame(), "pushButton_feedback"), Qt::LeftButton);
        CUIFeedBack* pDialog = MainFrame()->GetFeedBackDlg();
        QVERIFY(pDialog);
        QVERIFY(QTest::qWaitForWindowExposed(pDialog));
        QTextEdit* pText = globalRequireChild<QTextEdit>(pDialog, "textEdit");
        QTest::mouseClick(pText->viewport(), Qt::LeftButton);
        QTest::keyClicks(pText, "The porch camera is slow at night");
        QTest::keyClicks(globalRequireChild<QLineEdit>(pDialog, "lineEdit"), "user@x.test");
        Shot(pDialog, "13-feedback");
        QTest::mouseClick(globalRequireChild<QPushButton>(pDialog, "pushButton_feedback"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(Sim().Section("feedback_uploads").toArray().size() == 1 &&
                                     Sim().Section("feedback_uploads").toArray()[0].toObject().contains("body"),
                                 15000);
        const QString strBody = Sim().Section("feedback_uploads").toArray()[0].toObject().value("body").toString();
        QVERIFY(strBody.contains("Advice=The porch camera is slow at night\nContact=user@x.test\n"));
        QTRY_VERIFY_WITH_TIMEOUT(!MainFrame()->GetFeedBackDlg(), 15000);
    }

    // The live recordings' folder moved in the settings: kept in the settings once OK is pressed.
    void settingsChanged() {
        const QString strNewDir = QDir::homePath() + "/Camera files";
        QVERIFY(QDir().mkpath(strNewDir));
        QPointer<CUIQZClientCommonSet> pSettings;
        QString strShown;
        QVERIFY(globalWithModalDialogs(
            [this] {
                QTest::mouseClick(globalRequireChild<QPushButton>(MainFrame(), "pushButton_set"), Qt::LeftButton);
            },
            {[this, &pSettings](QWidget* pDialog) {
                 pSettings = qobject_cast<CUIQZClientCommonSet*>(pDialog);
                 QVERIFY(pSettings);
                 Shot(pSettings, "14-settings");
                 // The folder chooser runs modally from the click: the click goes out after this answer.
                 QTimer::singleShot(0, pSettings, [pSettings] {
                     QTest::mouseClick(
                         globalRequireChild<QPushButton>(pSettings, "pushButton_changeLiveLocalRecordVideoSavePath"),
                         Qt::LeftButton);
                 });
             },
             [&](QWidget* pChooser) {
                 globalAnswerFolderChooser(strNewDir)(pChooser);
                 // OK once the chooser's answer is in the row.
                 QTimer::singleShot(0, pSettings, [pSettings, &strShown] {
                     strShown =
                         globalRequireChild<QLineEdit>(pSettings, "lineEdit_LiveLocalRecordVideoSavePath")->text();
                     QTest::mouseClick(globalRequireChild<QPushButton>(pSettings, "pushButton_OK"), Qt::LeftButton);
                 });
             }}));
        QTRY_VERIFY(pSettings.isNull() || !pSettings->isVisible());
        QCOMPARE(QDir::cleanPath(strShown), strNewDir);
        QString strStored;
        QVERIFY(globalReadSetting(DEF_SETTING_KEY_LIVELOCALRECORDSAVEPATH, strStored));
        QCOMPARE(QDir::cleanPath(strStored), strNewDir);
    }

    void signOut() {
        WithAccountPopup([this](CUIUserInfoShow* pPopup) {
            Shot(pPopup, "15-account");
            QTest::mouseClick(globalRequireChild<QPushButton>(pPopup, "pushButton_logout"), Qt::LeftButton);
        });
        QTRY_COMPARE(Client()->IsMainPage(), 0);
        QCOMPARE(CQZUserInfoMgr::GetInstance()->GetAccountType(), int(enum_account_type_none));
    }

    // The other language, chosen on the sign-in page, translates the page at once.
    void languageSwitched() {
        QPushButton* pLogin = Child<QPushButton>("pushButton_login");
        const QString strBefore = pLogin->text();
        const QString strOther = m_strLanguage == "English" ? "SimpChinese" : "English";
        QVERIFY(globalWithModalDialogs(
            [this] { QTest::mouseClick(Child<QPushButton>("pushButton_changelanguage"), Qt::LeftButton); },
            {[&](QWidget* pModal) {
                auto* pDialog = qobject_cast<CUISelectLocation*>(pModal);
                QVERIFY(pDialog);
                Shot(pDialog, "16-language");
                const auto& table = CRegionLanguageMgr::GetLanguageTable();
                QListWidget* pList = globalRequireChild<QListWidget>(pDialog, "listWidget");
                for (int i = 0; i < table.size() && i < pList->count(); ++i) {
                    if (table[i].strKey == strOther) {
                        qobject_cast<CUISelectLocationListWidgetItemShow*>(pList->itemWidget(pList->item(i)))
                            ->GetRadioButton()
                            ->click();
                    }
                }
                QTest::mouseClick(globalRequireChild<QPushButton>(pDialog, "pushButton_Ok"), Qt::LeftButton);
            }}));
        QTRY_VERIFY(pLogin->text() != strBefore);
        QCOMPARE(pLogin->text(), QString(strOther == "English" ? "Login" : "登录"));
        m_strLanguage = strOther;
        Shot(Client(), "16-signin");
    }

    // The QR code the page shows carries the service's token; the phone confirms it and the main frame
    // comes, now in the other language.
    void signInWithTheQRCode() {
        QTest::mouseClick(Child<QPushButton>("pushButton_switchToQRCode"), Qt::LeftButton);
        auto* pQRCode = Child<CUILoginQRCode>("widget_QRCode");
        QTRY_COMPARE_WITH_TIMEOUT(pQRCode->GetState(), int(enum_qrcode_state_show), 10000);
        const QImage shot = pQRCode->grab().toImage();
        const QByteArray text = globalTestDecodeQRCode(shot.scaled(shot.size() * 2));
        QCOMPARE(QString::fromUtf8(text), "1&" + pQRCode->GetToken());
        Shot(Client(), "17-qrcode");
        int iStatus = 0;
        Sim().Call("POST", "/_control/qrcode/scan", QJsonDocument(QJsonObject{{"userid", kUserId}}).toJson(), &iStatus);
        QCOMPARE(iStatus, 200);
        QTRY_COMPARE_WITH_TIMEOUT(Client()->IsMainPage(), 1, 15000);
        QCOMPARE(CQZUserInfoMgr::GetInstance()->GetUserInfo().userid, kUserId);
        QTRY_COMPARE_WITH_TIMEOUT(DeviceList()->GetLoadState(), 0, 15000);
        QTRY_VERIFY(RowNames().contains("Kitchen"));
        Shot(Client(), "17-devicelist");
    }

    // What an ended sign-in was sent for never reaches the next one, but the new sign-in's own replies do:
    // an alert's picture and clip, a camera live and its cloud day all show again.
    void alertLiveAndCloudAfterSigningInAgain() {
        QTest::mouseClick(Child<QPushButton>("pushButton_alertMsgList"), Qt::LeftButton);
        auto* pPage = Child<CUIMainFrameAlertMsgList>("page_alertmsglist");
        QTRY_COMPARE_WITH_TIMEOUT(globalRequireChild<QStackedWidget>(pPage, "stackedWidget")->currentIndex(),
                                  DEF_ALERTMSGLIST_PAGE_LIST, 20000);
        CAlertMsgListViewModel* pModel = pPage->GetModel();
        // The last row with a clip: one not played before the sign-out, so its clip is fetched anew.
        int iClipRow = -1;
        for (int i = 0; i < pModel->rowCount(); ++i) {
            QString strName;
            QImage thumbnail;
            STRU_QZLOGIC_ALERTMSG_INFO alert;
            pModel->GetAlertMsg(i, &strName, &thumbnail, &alert);
            if (!alert.videoUrl.isEmpty()) {
                iClipRow = i;
            }
        }
        QVERIFY(iClipRow >= 0);
        pPage->GetListView()->scrollTo(pModel->index(iClipRow));
        const auto thumbnailShown = [pModel, iClipRow] {
            QString strName;
            QImage thumbnail;
            STRU_QZLOGIC_ALERTMSG_INFO alert;
            return pModel->GetAlertMsg(iClipRow, &strName, &thumbnail, &alert) && !thumbnail.isNull();
        };
        QTRY_VERIFY_WITH_TIMEOUT(thumbnailShown(), 15000);
        PlayAlertClip(pPage, iClipRow, "18-alert-clip");

        OpenCamera("Front door");
        ScreenShot("18-live");
        if (m_bCloudToday) {
            PlayCloudDay("18-cloud-playing");
            VideoArea()->SetPage(DEF_VIDEOSHOW_PAGE_WELCOME);
            QTRY_COMPARE(VideoArea()->GetCurrentPage(), DEF_VIDEOSHOW_PAGE_WELCOME);
        }
    }

    // On every page shot above: each picture a style sheet names (composed names included) is in the
    // resources; no visible button is blank and no visible label's text is cut.
    void everyPictureInTheResources() {
        QVERIFY2(m_listMissingPictures.isEmpty(), qPrintable(m_listMissingPictures.join('\n')));
    }
    void everyControlDrawn() {
        // Each on a line of its own: the failure message holds only the first ones.
        for (const QString& strBlank : m_listBlankControls) {
            qWarning().noquote() << strBlank;
        }
        QVERIFY2(m_listBlankControls.isEmpty(), qPrintable(m_listBlankControls.join('\n')));
    }
};

int main(int argc, char** argv) {
    CGlobalApplication app(argc, argv);
    TestJourneyE2E test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_journey_e2e.moc"
