// The windows of a sign-in end with it: the real main window against the simulated service, one client for
// every row. Each row signs in, queues a cloud download (its address request held by the service), opens a
// window a user can have up (a popup, a dialog, a confirmation, running its own modal loop or not) and, while
// it is up, the service answers the next device list "session expired" (code 20202). The client says so once;
// after OK only the sign-in page is on the screen. What the user then does in a window that stayed (the
// account popup's "Log out", a confirmation's OK) is done, as the user did: nothing of it may reach the
// service, nor may a window the end closed answer as if it was confirmed (the cloud date popup, opened on the
// day shown, loads no day), and at the next sign-in the queued download is still listed and finishes.
// A page in full screen (the cloud recordings, an alert's clip, a camera's live view or MicroSD card, a group's
// grid) comes back into the main frame with the end of the sign-in, whether it expired or the user signed out,
// and lies in its place at the next sign-in; and that end asks the service nothing about the camera whose live
// view was open. After an end with an alert's clip shown (in full screen or not, its download or the alert list's
// synchronisation still out, or the session expired in the list's own answer), the first click on the alerts tab
// of the next sign-in lists the day's alerts in sight.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <list>
#include <tuple>
#include <utility>

#include "AlertMsgListView.h"
#include "CameraShowMgr.h"
#include "CameraShowOne.h"
#include "CloudStorageBuyPages.h"
#include "CloudStorageDownloadMgr.h"
#include "E2EClient.h"
#include "GlobalHelper.h"
#include "GlobalSetting.h"
#include "HttpIdle.h"
#include "ListWidgetShowDeviceList.h"
#include "ModalDialogs.h"
#include "SimCameraProcess.h"
#include "UICloudStorageBuy.h"
#include "UICloudStorageBuyProducts.h"
#include "UICloudStorageWatchMain.h"
#include "UIMainFrameAlertMsgList.h"
#include "UIMainFrameCloudStorageList.h"
#include "UIVideoShowAlertMsg.h"
#include "cache/CameraGroupCache.h"
#include "interface/ICameraShowMgr.h"
#include "interface/ILogicCameraShowCloudStorage.h"
#include "interface/ILogicDeivceList.h"
#include "interface/IUICloudStorageBuy.h"
#include "interface/IUIDeviceList.h"
#include "interface/IUIQZVideoShowMain.h"
#include "session/QZUserInfoMgr.h"

namespace {

const char* const kExpiredText = "Your login session has expired, please log in again";
// Asked for by the test to end every held reply (no route serves it).
const char* const kReleasePath = "/release";
// Longer than any row: a held reply comes only when the test releases it.
const int kHoldMs = 120000;
// The client's limit for one request: longer than a row holds a reply.
const int kTransferTimeoutMs = 90000;
// One step (a page, a window, a reply) on a busy machine.
const int kStepMs = 30000;
// The camera whose cloud recording is downloaded, and its PIN.
const char* const kCamera = "RAZ-100002-DEMOB";
const char* const kPin = "2468";
// A service code of the fixture, for any camera, not used yet.
const char* const kServiceCode = "100200300400500600";
// What the first account's user typed into the feedback.
const char* const kTypedFeedback = "The picture froze at noon";
const char* const kTypedContact = "first.user@example.com";
// The camera whose cloud page has the date popup up: an active plan, no recording today.
const char* const kCloudCamera = "RAZ-100001-DEMOA";

enum EWindow {
    kCloudCalendar,
    kAccountPopup,
    kSettings,
    kFeedback,
    kDownloadList,
    kGroupChooser,
    kGroupEditor,
    kAlertDeleteConfirmation,
    kServiceCodeQuestion,
    kServiceCodeRedeemed,
    kAlertFilter,
};

// The pages a full-screen row puts in full screen.
enum EFullScreenPage {
    kCloudPlayback,  // the download's camera's cloud recordings
    kAlertClip,      // the day's first alert in the clip viewer
    kLiveView,       // a camera's live view
    kSDCard,         // the same camera's MicroSD card in its view
    kGrid,           // a group of cameras in the grid of four
};

// The group a grid row opens.
const char* const kGroupName = "Full screen";

// Where the expiry is in a row's run.
enum EPhase {
    kOpening,    // the row's window is being opened
    kExpiring,   // the session expires; the client's message is awaited
    kAnswered,   // OK was pressed on the message
    kDone,       // what stayed on the screen is noted and used as the user did, then closed
};

uint YesterdayAt(const char* szTime) {
    return uint(QDateTime(QDate::currentDate().addDays(-1), QTime::fromString(szTime, "hh:mm:ss")).toSecsSinceEpoch());
}

// The common message box's button, pressed as a click does.
void PressCommon(QWidget* pDialog, const char* szButton) {
    if (auto* pButton = pDialog->findChild<QPushButton*>(szButton)) {
        pButton->click();
    }
}

}  // namespace

class TestSignInWindowsE2E : public QObject {
    Q_OBJECT

    CSimService m_sim;
    SimCameraProcess m_cameras;
    QTemporaryDir m_folder;
    QZClient* m_pClient = nullptr;
    qint64 m_llUserId = 0;

    // One row's run, driven from a timer that also fires inside the windows' own modal loops.
    EPhase m_ePhase = kOpening;
    QPointer<QWidget> m_pWindow;  // the row's window (gone once its owner returned from its loop)
    bool m_bWindowCame = false;
    QStringList m_listMessages;  // the texts of the client's messages about the expiry
    QStringList m_listLeftOpen;  // the windows still on the screen after OK
    QStringList m_listOthers;    // other messages the client showed after the expiry
    QElapsedTimer m_sinceStart;

    template <typename T>
    T* Child(const char* szName) {
        return globalRequireLoginChild<T>(m_pClient, szName);
    }
    IUIQZVideoShowMain* VideoArea() {
        return globalGetInterface<IUIQZVideoShowMain>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN);
    }
    CUICloudStorageBuy* Buy() {
        return dynamic_cast<CUICloudStorageBuy*>(
            globalGetInterface<IUICloudStorageBuy>(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEBUY));
    }
    static STRU_CLOUDSTORAGEDOWNLOAD_KEY Range() {
        STRU_CLOUDSTORAGEDOWNLOAD_KEY key;
        key.strDeviceID = kCamera;
        key.uiStartTime = YesterdayAt("10:00:00");
        key.uiEndTime = YesterdayAt("10:00:40");
        return key;
    }
    QString ListFile() const { return globalGetUserDir(m_llUserId) + "CloudStorageDownloadInfo.dat"; }

    // The windows on the screen besides the main window, by class.
    QStringList ShownWindows() const {
        QStringList list;
        for (QWidget* pWindow : QApplication::topLevelWidgets()) {
            if (pWindow != m_pClient && pWindow->isVisible()) {
                list << pWindow->metaObject()->className();
            }
        }
        return list;
    }

    // Ends whatever window is still up, so that every modal loop returns.
    static void CloseAllWindows() {
        for (QWidget* pWindow : QApplication::topLevelWidgets()) {
            if (pWindow == g_pMainWindow || !pWindow->isVisible()) {
                continue;
            }
            if (qobject_cast<QDialog*>(pWindow)) {
                QMetaObject::invokeMethod(pWindow, "reject");
            } else {
                pWindow->close();
            }
        }
    }

    // The alert page's first row lies in the list's visible area, as the user sees it.
    // Signs in again and clicks the Alerts tab once: its rows come, the first of them in the list's sight (a list
    // laid out at another size would show none). The last step of the functions that call it.
    void AlertsListedAtTheFirstClickOfTheNextSignIn() {
        QVERIFY(SignIn());
        QTest::mouseClick(Child<QPushButton>("pushButton_alertMsgList"), Qt::LeftButton);
        auto* pPage = Child<CUIMainFrameAlertMsgList>("page_alertmsglist");
        QTRY_VERIFY2_WITH_TIMEOUT(pPage->GetModel()->rowCount() > 0, "the first click listed no alerts", kStepMs);
        CAlertMsgListView* pView = pPage->GetListView();
        QTRY_VERIFY_WITH_TIMEOUT(pView->isVisible() && !pView->viewport()->rect().isEmpty(), kStepMs);
        QVERIFY2(pView->viewport()->rect().contains(pView->visualRect(pPage->GetModel()->index(0))),
                 "the first alert is not in sight");
    }

    bool SignIn() {
        return globalSignInE2E(m_pClient, kSimEmail, kSimPassword, kStepMs) &&
               QTest::qWaitFor([] { return CQZUserInfoMgr::GetInstance()->GetDeviceMap().size() >= 4; }, kStepMs) &&
               QTest::qWaitFor(
                   [this] { return Child<CUISetDeviceList>("page_set_devicelist")->GetLoadState() == 0; }, kStepMs);
    }

    // What the row's user does before opening the window (false when it did not come).
    bool Prepare(int iWindow) {
        if (iWindow == kCloudCalendar) {
            // The camera's cloud page, as a cloud list tile opens it, until its date button can be pressed. The
            // download's request stays held; the page's requests for the day are answered.
            STRU_DEVICE_INFO device;
            if (!m_sim.ClearInjections() ||
                !CQZUserInfoMgr::GetInstance()->GetCameraDeviceInfoByDeviceID(kCloudCamera, &device)) {
                return false;
            }
            globalGetInterface<ILogicCameraShowCloudStorage>(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGE)
                ->StartWatch(device, false);
            VideoArea()->SetPage(DEF_VIDEOSHOW_PAGE_CLOUDSTORAGE);
            if (!QTest::qWaitFor(
                    [this] {
                        auto* pDate = m_pClient->findChild<QPushButton*>("pushButton_CloudStorage_Calendar");
                        return pDate && pDate->isVisible() && pDate->isEnabled();
                    },
                    kStepMs)) {
                return false;
            }
            // What the page asked for to show the day is not the popup's doing.
            return m_sim.ClearRequests();
        }
        if (iWindow == kAlertFilter) {
            QTest::mouseClick(Child<QPushButton>("pushButton_alertMsgList"), Qt::LeftButton);
            // The filter takes a click once the day's alerts are listed.
            auto* pPage = Child<CUIMainFrameAlertMsgList>("page_alertmsglist");
            return QTest::qWaitFor(
                [this, pPage] {
                    auto* pFilter = Child<QPushButton>("pushButton_alertMsgListFilter");
                    return pPage->GetModel()->rowCount() > 0 && pFilter->isVisible() && pFilter->isEnabled();
                },
                kStepMs);
        }
        if (iWindow == kAlertDeleteConfirmation) {
            QTest::mouseClick(Child<QPushButton>("pushButton_alertMsgList"), Qt::LeftButton);
            auto* pPage = Child<CUIMainFrameAlertMsgList>("page_alertmsglist");
            if (!QTest::qWaitFor([pPage] { return pPage->GetModel()->rowCount() > 0; }, kStepMs)) {
                return false;
            }
            CAlertMsgListView* pView = pPage->GetListView();
            const QModelIndex first = pPage->GetModel()->index(0);
            pView->scrollTo(first);
            QTest::mouseClick(pView->viewport(), Qt::LeftButton, {}, pView->visualRect(first).center());
            return QTest::qWaitFor(
                [this] {
                    auto* pDelete = m_pClient->findChild<QPushButton*>("pushButton_removeAlertMsg");
                    return VideoArea()->GetCurrentPage() == DEF_VIDEOSHOW_PAGE_ALERTMSG && pDelete &&
                           pDelete->isVisible();
                },
                kStepMs);
        }
        if (iWindow == kServiceCodeQuestion || iWindow == kServiceCodeRedeemed) {
            VideoArea()->SetPage(DEF_VIDEOSHOW_PAGE_CLOUDSTORAGEBUY);
            if (!QTest::qWaitFor(
                    [this] { return Buy() && !Buy()->ProductsPage()->GetDeviceItems().isEmpty(); }, kStepMs)) {
                return false;
            }
            QTest::mouseClick(globalRequireChild<QPushButton>(Buy()->ProductsPage(), "pushButton_charge"),
                              Qt::LeftButton);
            QTest::keyClicks(globalRequireChild<QLineEdit>(Buy()->ChargeConvertPage(), "lineEdit"), kServiceCode);
        }
        return true;
    }

    // Opens the row's window as the user does; it may run its own modal loop (the caller's timer goes on).
    void Open(int iWindow) {
        switch (iWindow) {
        case kCloudCalendar:
            m_pClient->findChild<QPushButton*>("pushButton_CloudStorage_Calendar")->click();
            break;
        case kAccountPopup:
            QTest::mouseClick(Child<QWidget>("label_photo"), Qt::LeftButton);
            break;
        case kSettings:
            Child<QPushButton>("pushButton_set")->click();
            break;
        case kFeedback:
            Child<QPushButton>("pushButton_feedback")->click();
            break;
        case kDownloadList:
            Child<QPushButton>("pushButton_cloudstoragedownload")->click();
            break;
        case kGroupChooser:
        case kGroupEditor:
            Child<QPushButton>("pushButton_CreateCameraGroup")->click();
            break;
        case kAlertDeleteConfirmation:
            m_pClient->findChild<QPushButton*>("pushButton_removeAlertMsg")->click();
            break;
        case kAlertFilter:
            Child<QPushButton>("pushButton_alertMsgListFilter")->click();
            break;
        case kServiceCodeQuestion:
        case kServiceCodeRedeemed:
            globalRequireChild<QPushButton>(Buy()->ChargeConvertPage(), "pushButton_convert")->click();
            break;
        }
    }

    // The row's window once it is up (and the steps before it taken), else null.
    QWidget* Shown(int iWindow, const char* szClass) {
        for (QWidget* pWindow : QApplication::topLevelWidgets()) {
            if (!pWindow->isVisible()) {
                continue;
            }
            if (iWindow == kGroupEditor && pWindow->inherits("CUICameraGroupCreateSelectType")) {
                PressCommon(pWindow, "pushButton_OK");  // the grid of four, then the group editor
                return nullptr;
            }
            if (iWindow == kServiceCodeRedeemed && pWindow->inherits("CQZCommonShowDlg")) {
                PressCommon(pWindow, "pushButton_OK");  // the code is used, then its success popup
                return nullptr;
            }
            if (pWindow->inherits(szClass)) {
                return pWindow;
            }
        }
        return nullptr;
    }

    // What the user then does in the row's window when it is still up after OK.
    static void UseLeftOpen(int iWindow, QWidget* pWindow) {
        if (iWindow == kAccountPopup) {
            PressCommon(pWindow, "pushButton_logout");
        } else if (iWindow == kAlertDeleteConfirmation || iWindow == kServiceCodeQuestion) {
            PressCommon(pWindow, "pushButton_OK");
        }
    }

    // The next device list, asked for at once, hears that the session expired.
    bool ExpireAtNextDeviceList() {
        const QJsonObject expiry{{"code", "20202"}, {"msg", "session expired"}, {"data", QJsonValue()}};
        if (!m_sim.Inject(QJsonObject{{"path", "/us/v4/devices/list"}, {"json", expiry}, {"count", 1}})) {
            return false;
        }
        globalGetInterface<ILogicDeivceList>(DEF_QZ_INTERFACE_ID_LOGICDEVICELIST)->Refresh();
        return true;
    }

    // Ends the sign-in: the session expires, and OK is pressed on each message of the client (their texts in
    // m_listMessages); or the user signs out through the account popup. True once the sign-in page shows.
    bool EndSignIn(bool bExpired) {
        if (!bExpired) {
            return globalSignOutE2E(m_pClient, kStepMs);
        }
        return ExpireBy([this] { return ExpireAtNextDeviceList(); });
    }

    // Ends the sign-in by an expired session, which fnExpire brings about (false when it could not), pressing OK
    // on each message of the client. True once the sign-in page shows.
    bool ExpireBy(const std::function<bool()>& fnExpire) {
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [this] {
            QWidget* pModal = QApplication::activeModalWidget();
            if (pModal && pModal->isVisible() && pModal->inherits("CQZCommonShowDlg")) {
                m_listMessages << globalCommonDlgText(pModal);
                PressCommon(pModal, "pushButton_OK");
            }
        });
        answer.start(50);
        return fnExpire() && QTest::qWaitFor(
                                 [this] {
                                     return !m_listMessages.isEmpty() && !QApplication::activeModalWidget() &&
                                            m_pClient->IsMainPage() == 0;
                                 },
                                 kStepMs);
    }

    // Opens the full-screen row's page as the user does; the page once it shows, else null.
    QWidget* OpenFullScreenPage(int iPage) {
        if (iPage == kLiveView || iPage == kSDCard) {
            CCameraShowOne* pView = OpenLiveView(kCloudCamera);
            if (!pView || iPage == kLiveView) {
                return pView;
            }
            // The card's button takes a click once the camera plays.
            auto* pCard = globalRequireChild<QPushButton>(pView, "pushButton_SDCard");
            if (!QTest::qWaitFor([pCard] { return pCard->isVisible() && pCard->isEnabled(); }, kStepMs)) {
                return nullptr;
            }
            QTest::mouseClick(pCard, Qt::LeftButton);
            return QTest::qWaitFor([pView] { return pView->PlayMode() == 1; }, kStepMs) ? pView : nullptr;
        }
        if (iPage == kGrid) {
            return OpenGroup();
        }
        if (iPage == kAlertClip) {
            // The day's first alert, opened from the alert list as for its delete confirmation.
            return Prepare(kAlertDeleteConfirmation) ? Child<QWidget>("widget_alertMsgVideo") : nullptr;
        }
        Child<QPushButton>("pushButton_cloudstoragelist")->click();
        auto* pList = Child<CUIMainFrameCloudStorageList>("page_cloudstoragelist");
        CUIMainFrameCloudStorageListItemShow* pTile = nullptr;
        const auto tileShown = [&] {
            for (CUIMainFrameCloudStorageListItemShow* pShown : pList->Tiles()) {
                if (pShown->GetDevice().uid == QLatin1String(kCamera) && pShown->isVisible()) {
                    pTile = pShown;
                }
            }
            return pTile != nullptr;
        };
        if (!QTest::qWaitFor(tileShown, kStepMs)) {
            return nullptr;
        }
        QTest::mouseClick(pTile, Qt::LeftButton);
        auto* pWatch = m_pClient->findChild<CUICloudStorageWatchMain*>();
        const bool bShown = QTest::qWaitFor(
            [this, pWatch] {
                return VideoArea()->GetCurrentPage() == DEF_VIDEOSHOW_PAGE_CLOUDSTORAGE && pWatch->isVisible();
            },
            kStepMs);
        return bShown ? pWatch : nullptr;
    }

    // Opens the group of the two cameras from its row in the device list (made the first time); the live-view
    // area once it shows the grid, else null.
    QWidget* OpenGroup() {
        std::list<STRU_CAMERA_GROUP_INFO> listGroups;
        CCameraGroupCache::GetInstance()->FindCameraGroupsByName(kGroupName, listGroups);
        const int iGroup = listGroups.empty() ? CCameraGroupCache::GetInstance()->AddCameraGroup(
                                                    kGroupName, 0, {{0, kCloudCamera}, {1, kCamera}})
                                              : listGroups.front().iGroupId;
        auto* pDeviceList = globalGetInterface<IUIDeviceList>(DEF_QZ_INTERFACE_ID_UIDEVICELIST);
        Child<QPushButton>("pushButton_devicelist")->click();
        pDeviceList->BuildDeviceList();
        if (!pDeviceList->SelectItemAndOpenWithMode(true, QString::number(iGroup), false, false)) {
            return nullptr;
        }
        auto* pLive = m_pClient->findChild<QWidget*>("widget_videobk");
        const bool bShown = QTest::qWaitFor(
            [this, pLive] {
                ICameraShowMgr* pShows = globalGetCameraShowMgr();
                return pShows && pShows->GetShowMode() == DEF_CAMERASHOW_MODE_GROUP4 &&
                       VideoArea()->GetCurrentPage() == DEF_VIDEOSHOW_PAGE_LIVEVIEW && pLive->isVisible();
            },
            kStepMs);
        return bShown ? pLive : nullptr;
    }

    // The full-screen button of the row's page, and its restore button.
    static std::pair<QPushButton*, QPushButton*> FullScreenButtons(int iPage, QWidget* pPage) {
        if (iPage == kGrid) {
            return {globalRequireChild<QPushButton>(pPage, "pushButton_showfullscreen"),
                    globalRequireChild<QPushButton>(pPage, "pushButton_shownormal")};
        }
        return {globalRequireChild<QPushButton>(pPage, "pushButton_ShowFullScreen"),
                globalRequireChild<QPushButton>(pPage, "pushButton_ShowNormal")};
    }

    // Clicks the camera's row in the device list; its single view once it shows, else null.
    CCameraShowOne* OpenLiveView(const QString& strUid) {
        Child<QPushButton>("pushButton_devicelist")->click();
        auto* pPage = Child<CUISetDeviceList>("page_set_devicelist");
        QListWidget* pRows = pPage->GetListWidget();
        QListWidgetItem* pItem = nullptr;
        for (int i = 0; i < pRows->count(); ++i) {
            if (CListWidgetItemShowDevice* pRow = pPage->RowOf(pRows->item(i)); pRow && pRow->GetKey() == strUid) {
                pItem = pRows->item(i);
            }
        }
        if (!pItem || !QTest::qWaitFor([pRows] { return pRows->isVisible(); }, kStepMs)) {
            return nullptr;
        }
        pRows->scrollToItem(pItem);
        QTest::mouseClick(pRows->viewport(), Qt::LeftButton, {}, pRows->visualItemRect(pItem).center());
        CCameraShowOne* pView = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                ICameraShowMgr* pShows = globalGetCameraShowMgr();
                if (!pShows || pShows->GetShownID() != strUid) {
                    return false;
                }
                for (CCameraShowOne* pShown : m_pClient->findChildren<CCameraShowOne*>()) {
                    if (pShown->isVisible()) {
                        pView = pShown;
                    }
                }
                return pView != nullptr;
            },
            kStepMs);
        return pView;
    }

    // One step of the row's run; called every 50 ms, also inside modal loops.
    void Step(int iWindow, const char* szClass) {
        QWidget* pModal = QApplication::activeModalWidget();
        const bool bMessage = pModal && pModal->isVisible() && pModal != m_pWindow &&
                              pModal->findChild<QPushButton*>("pushButton_OK") &&
                              !globalCommonDlgText(pModal).isEmpty() && pModal->inherits("CQZCommonShowDlg");
        if (bMessage && globalCommonDlgText(pModal) == QLatin1String(kExpiredText)) {
            m_listMessages << globalCommonDlgText(pModal);
            PressCommon(pModal, "pushButton_OK");
            if (m_ePhase == kExpiring) {
                m_ePhase = kAnswered;
            }
            return;
        }
        if (m_sinceStart.elapsed() > 4 * kStepMs && m_ePhase != kDone) {
            qWarning("the row did not get on: phase %d, windows %s", int(m_ePhase),
                     qPrintable(ShownWindows().join(' ')));
            m_ePhase = kDone;
        }
        switch (m_ePhase) {
        case kOpening:
            if (QWidget* pWindow = Shown(iWindow, szClass)) {
                m_pWindow = pWindow;
                m_bWindowCame = true;
                m_ePhase = kExpiring;
                if (iWindow == kFeedback) {
                    // What this account's user typed, which the next account must not see.
                    globalRequireChild<QTextEdit>(pWindow, "textEdit")
                        ->setPlainText(QString::fromLatin1(kTypedFeedback));
                    globalRequireChild<QLineEdit>(pWindow, "lineEdit")->setText(QString::fromLatin1(kTypedContact));
                }
                if (!ExpireAtNextDeviceList()) {
                    qWarning("the expiry could not be set up");
                }
            }
            return;
        case kExpiring:
            return;
        case kAnswered:
            m_listLeftOpen = ShownWindows();
            if (m_pWindow && m_pWindow->isVisible()) {
                UseLeftOpen(iWindow, m_pWindow);
            }
            m_ePhase = kDone;
            return;
        case kDone:
            if (bMessage) {
                m_listOthers << globalCommonDlgText(pModal);
            }
            CloseAllWindows();
            return;
        }
    }

private slots:
    void initTestCase() {
        QVERIFY(m_folder.isValid());
        QVERIFY(m_sim.Start());
        // The download's camera has yesterday's recording at 10:00 for 40 seconds, besides what the fixture holds.
        QJsonObject cloud = m_sim.Section("cloud").toObject();
        cloud[kCamera] = QJsonObject{
            {"plan", QJsonObject{{"start_day", -40}, {"end_day", 300}, {"subType", 30}, {"order_type", 1}}},
            {"recordings", QJsonArray{QJsonObject{{"day", -1}, {"start", "10:00:00"}, {"end", "10:00:40"}}}}};
        QVERIFY(m_sim.SetSection("cloud", cloud));
        // A held request stays out until the test releases it, not until the client gives it up.
        QVERIFY(!m_sim.WriteClientConfig(kTransferTimeoutMs).isEmpty());
        // The cameras play, so that a view's MicroSD card can be opened.
        const QString error = globalStartSimCameras(m_cameras);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(m_sim.DropSignInAdvert());
        pbase::setMediaNetworkOptions(CSimService::CaPath().toStdString(), 15000);
        m_llUserId = m_sim.Section("accounts").toArray().first().toObject().value("userid").toInteger();
        globalPrepareE2EClient();
        globalWriteSetting("CloudStorageVideoSavePath", m_folder.path());
        QVERIFY(globalStartE2EClient(m_pClient, QSize(1280, 860)));
    }

    void cleanupTestCase() { globalStopE2EClient(m_pClient); }

    // Every row starts signed out, with no download listed, no injection and no held reply.
    void init() {
        CloseAllWindows();
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), kStepMs);
        if (m_pClient->IsMainPage() == 1) {
            m_pClient->Logout();
        }
        QVERIFY(m_sim.ClearInjections());
        m_sim.Call("GET", kReleasePath);
        QVERIFY(globalWaitHttpIdle(kStepMs));
        QFile::remove(ListFile());
        QDir folder(m_folder.path());
        for (const QString& strName : folder.entryList(QDir::Files)) {
            QVERIFY(folder.remove(strName));
        }
        QVERIFY(m_sim.ClearRequests());
        m_ePhase = kOpening;
        m_pWindow.clear();
        m_bWindowCame = false;
        m_listMessages.clear();
        m_listLeftOpen.clear();
        m_listOthers.clear();
    }

    void windowsEndWithTheSignIn_data() {
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<QString>("neverAsked");  // a request the window's use would send

        QTest::newRow("cloud calendar") << int(kCloudCalendar) << "CUICalendarSelectValidDateCloudStorage"
                                        << QString("/us/v5/cloud/stats");
        QTest::newRow("account popup") << int(kAccountPopup) << "CUIUserInfoShow" << QString();
        QTest::newRow("settings") << int(kSettings) << "CUIQZClientCommonSet" << QString();
        QTest::newRow("feedback") << int(kFeedback) << "CUIFeedBack" << QString();
        QTest::newRow("download list") << int(kDownloadList) << "CUICloudStorageDownload" << QString();
        QTest::newRow("alert filter") << int(kAlertFilter) << "CUIAlertMsgListFilterSet" << QString();
        QTest::newRow("group grid chooser") << int(kGroupChooser) << "CUICameraGroupCreateSelectType" << QString();
        QTest::newRow("group editor") << int(kGroupEditor) << "CUICameraGroupCreate" << QString();
        QTest::newRow("alert delete confirmation")
            << int(kAlertDeleteConfirmation) << "CQZCommonShowDlg" << QString("/us/v4/alert/events");
        QTest::newRow("service code question")
            << int(kServiceCodeQuestion) << "CQZCommonShowDlg" << QString("/us/v5/orderpayment/order/generate");
        QTest::newRow("service code's success popup")
            << int(kServiceCodeRedeemed) << "CUICloudStorageBuyChargeUseSuccess" << QString();
    }
    void windowsEndWithTheSignIn() {
        QFETCH(int, window);
        QFETCH(QString, windowClass);
        QFETCH(QString, neverAsked);
        const QByteArray className = windowClass.toLatin1();
        QVERIFY(SignIn());

        // A download queued: its address request is held, so it waits when the sign-in ends.
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/us/v5/cloud/videos"},
                                         {"delay_ms", kHoldMs},
                                         {"release_on", QJsonObject{{"path", kReleasePath}}}}));
        const STRU_CLOUDSTORAGEDOWNLOAD_KEY range = Range();
        CCloudStorageDownloadMgr* pDownloads = CCloudStorageDownloadMgr::Instance();
        QVERIFY(pDownloads->AddDownload(kCamera, range.uiStartTime, range.uiEndTime, kPin, 40));
        QTRY_VERIFY_WITH_TIMEOUT(!m_sim.Requests("/us/v5/cloud/videos").isEmpty(), kStepMs);
        QVERIFY(Prepare(window));

        QTimer driver;
        connect(&driver, &QTimer::timeout, this, [&] { Step(window, className.constData()); });
        m_sinceStart.start();
        driver.start(50);
        QTimer::singleShot(0, this, [&] { Open(window); });
        const bool bEnded = QTest::qWaitFor(
            [&] {
                return m_ePhase == kDone && !QApplication::activeModalWidget() &&
                       !QApplication::activePopupWidget() && ShownWindows().isEmpty();
            },
            5 * kStepMs);
        driver.stop();
        QVERIFY2(bEnded, qPrintable("the row never ended; on the screen: " + ShownWindows().join(' ')));
        QVERIFY2(m_bWindowCame, qPrintable("the window never came: " + windowClass));

        QCOMPARE(m_listMessages, QStringList{kExpiredText});
        QVERIFY2(m_listLeftOpen.isEmpty(),
                 qPrintable("left open over the sign-in page after OK: " + m_listLeftOpen.join(' ')));
        QVERIFY2(m_listOthers.isEmpty(), qPrintable("further messages: " + m_listOthers.join(" | ")));
        QCOMPARE(m_pClient->IsMainPage(), 0);
        // The held download's request too has come back (to be dropped, as the ended sign-in's).
        QVERIFY(m_sim.ClearInjections());
        m_sim.Call("GET", kReleasePath);
        QVERIFY(globalWaitHttpIdle(kStepMs));
        if (!neverAsked.isEmpty()) {
            QCOMPARE(m_sim.Requests(neverAsked).size(), 0);
        }

        // The next sign-in lists the download and finishes it.
        QVERIFY(SignIn());
        STRU_CLOUDSTORAGEDOWNLOAD_CACHE item;
        QVERIFY2(pDownloads->GetDownloadCache(range, item), "the queued download is no longer listed");
        QTRY_VERIFY_WITH_TIMEOUT(pDownloads->GetDownloadCache(range, item) &&
                                     item.iState == enum_cloudstoragedownload_state_complete,
                                 2 * kStepMs);
        QVERIFY(QFileInfo(item.strSavePath).size() > 0);
        if (window == kFeedback || window == kAlertFilter) {
            // The window the end closed comes anew at the next sign-in; the feedback starts empty.
            QVERIFY(Prepare(window));
            Open(window);
            QWidget* pWindow = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((pWindow = Shown(window, className.constData())), kStepMs);
            if (window == kFeedback) {
                QCOMPARE(globalRequireChild<QTextEdit>(pWindow, "textEdit")->toPlainText(), QString());
                QCOMPARE(globalRequireChild<QLineEdit>(pWindow, "lineEdit")->text(), QString());
            }
            CloseAllWindows();
        }
    }

    // A page in full screen when the sign-in ends: the video area comes back into the main frame, so that only
    // the sign-in page is on the screen; at the next sign-in the area lies in its place with the welcome page
    // whole in it, the page offers full screen again and a camera's live view shows in the main frame.
    void fullScreenEndsWithTheSignIn_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("expired");  // else the user signs out

        const std::pair<int, const char*> pages[] = {{kCloudPlayback, "cloud page"},
                                                     {kAlertClip, "alert clip"},
                                                     {kLiveView, "live view"},
                                                     {kSDCard, "MicroSD card"},
                                                     {kGrid, "grid"}};
        for (const auto& [iPage, szName] : pages) {
            QTest::addRow("%s in full screen", szName) << iPage << true;
            QTest::addRow("%s in full screen, signed out", szName) << iPage << false;
        }
    }
    void fullScreenEndsWithTheSignIn() {
        QFETCH(int, page);
        QFETCH(bool, expired);
        QVERIFY(SignIn());
        QWidget* pPage = OpenFullScreenPage(page);
        QVERIFY2(pPage, "the page did not come");
        auto [pFullScreen, pRestore] = FullScreenButtons(page, pPage);
        QTRY_VERIFY_WITH_TIMEOUT(pFullScreen->isVisible(), kStepMs);
        QTest::mouseClick(pFullScreen, Qt::LeftButton);
        QWidget* pArea = VideoArea()->GetWidget();
        QTRY_VERIFY_WITH_TIMEOUT(pArea->isWindow() && pArea->isVisible() && pRestore->isVisible(), kStepMs);

        QVERIFY(EndSignIn(expired));
        if (expired) {
            QCOMPARE(m_listMessages, QStringList{kExpiredText});
        }
        QVERIFY2(ShownWindows().isEmpty(),
                 qPrintable("left on the screen beside the sign-in page: " + ShownWindows().join(' ')));
        QVERIFY(!VideoArea()->IsFullScreen());

        QVERIFY(SignIn());
        QCOMPARE(VideoArea()->GetCurrentPage(), DEF_VIDEOSHOW_PAGE_WELCOME);
        QWidget* pPlace = pArea->parentWidget();
        QWidget* pWelcome = globalRequireChild<QWidget>(pArea, "widget_emptybk");
        const auto placed = [pArea, pPlace, pWelcome] {
            const QRect welcome(pWelcome->mapTo(pPlace, QPoint(0, 0)), pWelcome->size());
            return pWelcome->isVisible() && pPlace->contentsRect().contains(pArea->geometry()) &&
                   pPlace->contentsRect().contains(welcome);
        };
        const auto where = [pArea, pPlace] {
            const QRect rect = pArea->geometry();
            const QRect place = pPlace->contentsRect();
            return QString("the area is %1x%2 at (%3, %4) in its place of %5x%6")
                .arg(rect.width())
                .arg(rect.height())
                .arg(rect.x())
                .arg(rect.y())
                .arg(place.width())
                .arg(place.height());
        };
        QTRY_VERIFY2(placed(), qPrintable(where()));

        QWidget* pAgain = OpenFullScreenPage(page);
        QVERIFY2(pAgain, "the page did not come at the next sign-in");
        std::tie(pFullScreen, pRestore) = FullScreenButtons(page, pAgain);
        QTRY_VERIFY_WITH_TIMEOUT(pFullScreen->isVisible(), kStepMs);
        QVERIFY2(!pRestore->isVisible(), "the page's button still offers to restore");
        CCameraShowOne* pView = OpenLiveView(kCamera);
        QVERIFY2(pView, "the camera's live view did not come");
        QCOMPARE(pView->window(), static_cast<QWidget*>(m_pClient));
        QVERIFY2(ShownWindows().isEmpty(),
                 qPrintable("on the screen beside the main window: " + ShownWindows().join(' ')));
    }

    // An alert's clip open when the sign-in ends (in full screen or not): at the next sign-in the first click on
    // the Alerts tab lists the day's alerts.
    void alertsListedAtTheNextSignIn_data() {
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<bool>("expired");  // else the user signs out

        QTest::newRow("clip in full screen, expired") << true << true;
        QTest::newRow("clip in full screen, signed out") << true << false;
        QTest::newRow("clip, expired") << false << true;
        QTest::newRow("clip, signed out") << false << false;
    }
    void alertsListedAtTheNextSignIn() {
        QFETCH(bool, fullScreen);
        QFETCH(bool, expired);
        QVERIFY(SignIn());
        QWidget* pClip = OpenFullScreenPage(kAlertClip);
        QVERIFY2(pClip, "the clip did not come");
        if (fullScreen) {
            QPushButton* pFullScreen = FullScreenButtons(kAlertClip, pClip).first;
            QTRY_VERIFY_WITH_TIMEOUT(pFullScreen->isVisible(), kStepMs);
            QTest::mouseClick(pFullScreen, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(VideoArea()->IsFullScreen(), kStepMs);
        }
        QVERIFY(EndSignIn(expired));

        AlertsListedAtTheFirstClickOfTheNextSignIn();
    }

    // The same with a request of the alerts still out when the sign-in ends: the clip being downloaded, or the
    // list's synchronisation started again with the clip shown. The service holds that one request.
    void alertsListedAfterRequestsOut_data() {
        QTest::addColumn<QString>("heldPath");
        QTest::addColumn<bool>("refreshed");  // the list's refresh button pressed with the clip shown
        QTest::addColumn<bool>("expired");    // else the user signs out

        QTest::newRow("clip downloading, expired") << QString("/media/alerts/*") << false << true;
        QTest::newRow("clip downloading, signed out") << QString("/media/alerts/*") << false << false;
        QTest::newRow("list synchronising, expired") << QString("/us/v2/alert/list") << true << true;
        QTest::newRow("list synchronising, signed out") << QString("/us/v2/alert/list") << true << false;
        QTest::newRow("day reconciling, expired") << QString("/us/v5/alert/del_list") << true << true;
        QTest::newRow("day reconciling, signed out") << QString("/us/v5/alert/del_list") << true << false;
    }
    void alertsListedAfterRequestsOut() {
        QFETCH(QString, heldPath);
        QFETCH(bool, refreshed);
        QFETCH(bool, expired);
        QVERIFY(SignIn());
        const QJsonObject hold{{"path", heldPath},
                               {"delay_ms", kHoldMs},
                               {"count", 1},
                               {"release_on", QJsonObject{{"path", kReleasePath}}}};
        if (!refreshed) {
            QVERIFY(m_sim.ClearRequests());
            QVERIFY(m_sim.Inject(hold));
        }
        QVERIFY2(OpenFullScreenPage(kAlertClip), "the clip page did not come");
        if (refreshed) {
            QVERIFY(globalWaitHttpIdle(kStepMs));
            QVERIFY(m_sim.ClearRequests());
            QVERIFY(m_sim.Inject(hold));
            auto* pList = Child<CUIMainFrameAlertMsgList>("page_alertmsglist");
            globalRequireChild<QPushButton>(pList, "pushButton_refresh")->click();
        }
        const QString strAsked = QString(heldPath).remove('*');
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const QJsonValue& request : m_sim.Requests()) {
                    if (request.toObject().value("path").toString().startsWith(strAsked)) {
                        return true;
                    }
                }
                return false;
            }(),
            kStepMs);
        QVERIFY(EndSignIn(expired));

        AlertsListedAtTheFirstClickOfTheNextSignIn();
    }

    // The session expires in the answer to the alert list's refresh, pressed with the clip shown (played to its end
    // or not).
    void alertsListedAfterExpiryInAlertRefresh_data() {
        QTest::addColumn<bool>("played");

        QTest::newRow("clip shown") << false;
        QTest::newRow("clip played to its end") << true;
    }
    void alertsListedAfterExpiryInAlertRefresh() {
        QFETCH(bool, played);
        QVERIFY(SignIn());
        auto* pViewer = qobject_cast<CUIVideoShowAlertMsg*>(OpenFullScreenPage(kAlertClip));
        QVERIFY2(pViewer, "the clip page did not come");
        if (played) {
            QTRY_VERIFY_WITH_TIMEOUT(pViewer->IsPlayEnd(), kStepMs);
        }
        QVERIFY(globalWaitHttpIdle(kStepMs));
        auto* pPage = Child<CUIMainFrameAlertMsgList>("page_alertmsglist");
        QVERIFY(ExpireBy([this, pPage] {
            const QJsonObject expiry{{"code", "20202"}, {"msg", "session expired"}, {"data", QJsonValue()}};
            if (!m_sim.Inject(QJsonObject{{"path", "/us/v2/alert/list"}, {"json", expiry}, {"count", 1}})) {
                return false;
            }
            globalRequireChild<QPushButton>(pPage, "pushButton_refresh")->click();
            return true;
        }));

        AlertsListedAtTheFirstClickOfTheNextSignIn();
    }

    // The end of a sign-in with a camera's live view open asks the service nothing about that camera.
    void signInEndAsksNothingOfTheShownCamera_data() {
        QTest::addColumn<bool>("expired");  // else the user signs out

        QTest::newRow("signed out") << false;
        QTest::newRow("session expired") << true;
    }
    void signInEndAsksNothingOfTheShownCamera() {
        QFETCH(bool, expired);
        QVERIFY(SignIn());
        QVERIFY2(OpenLiveView(kCamera), "the camera's live view did not come");
        QVERIFY(globalWaitHttpIdle(kStepMs));
        QVERIFY(m_sim.ClearRequests());

        QVERIFY(EndSignIn(expired));
        QVERIFY(globalWaitHttpIdle(kStepMs));
        QCOMPARE(m_sim.Requests("/us/v4/devices/get_deviceinfo").size(), 0);
    }
};

QTEST_MAIN(TestSignInWindowsE2E)
#include "tst_signinwindows_e2e.moc"
