// The main window: the registry chain, the pages, the sign-out and shutdown sequences (with recording
// doubles for the subsystems that are not built), the wake-up by a second start, the window's popups
// across a hide and show, and the title buttons.

#include <QDialog>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QSignalSpy>
#include <QTest>

#include "CameraShowGroupItemBottomPanel.h"
#include "CloudStorageDownloadMgr.h"
#include "GlobalSetting.h"
#include "LogicAlertMsg.h"
#include "LogicBindDevice.h"
#include "LogicDeviceList.h"
#include "LogicLogin.h"
#include "LogicRegister.h"
#include "LogicWebImageCache.h"
#include "QZClient.h"
#include "QZRecordingDoubles.h"
#include "SingleInstance.h"
#include "UIQZLogin.h"
#include "UIQZMainFrame.h"
#include "cache/CameraGroupCache.h"
#include "cache/CloudStorageTipBuyCache.h"
#include "instance/QZSingleInstance.h"
#include "interface/ILogicAppConfig.h"
#include "interface/ILogicLoadCameraFrameImg.h"
#include "power/QZPowerMonitor.h"
#include "session/QZUserInfoMgr.h"

namespace {

// The main window with the logic objects of the subsystems that are not built yet as doubles.
class CTestClient : public QZClient {
public:
    // Not owned: the tests put the addresses of their local doubles here. Those doubles are
    // declared after the window and so are gone before it. That does no harm, because while
    // ~QZClient runs the override below is no longer in force and this map is already destroyed.
    QMap<int, IQZInterface*> m_mapLogic;
    // The map is asked first, so a double hides whatever QZClient would answer for the same id.
    // The test is contains() and not a null check: an id mapped to null answers null and does not
    // fall through to the window.
    IQZInterface* GetInterface(int iId) override {
        return m_mapLogic.contains(iId) ? m_mapLogic.value(iId) : QZClient::GetInterface(iId);
    }
};

// Records the session's account kind at the moment of the call, to show where the sign-out changes it.
class CSessionAwareCloudPlayback : public CRecordingCloudPlayback {
public:
    using CRecordingCloudPlayback::CRecordingCloudPlayback;
    QList<int> m_listAccountTypes;
    // The account kind is read before the recording base class is called, so it is the session's
    // state on entry to the call.
    void ClearDevice() override {
        m_listAccountTypes.append(CQZUserInfoMgr::GetInstance()->GetAccountType());
        CRecordingCloudPlayback::ClearDevice();
    }
};

// Does the same for the sign-in page: one entry per SetPage() call. Compared with the list of the
// cloud playback double, it shows between which two steps the session's account kind changes.
class CSessionAwareLogin : public CRecordingUILogin {
public:
    using CRecordingUILogin::CRecordingUILogin;
    QList<int> m_listAccountTypes;
    void SetPage(int iPage) override {
        m_listAccountTypes.append(CQZUserInfoMgr::GetInstance()->GetAccountType());
        CRecordingUILogin::SetPage(iPage);
    }
};

// Makes the user the session's current one without any server. The session is a process-wide
// singleton that cleanup() does not reset, so a test that depends on who is signed in has to call
// this itself. It can also be called again to switch users, as loginSuccessFanOut() does.
void SignIn(qint64 i64UserId) {
    STRU_USER_INFO info;
    info.userid = i64UserId;
    info.token = L"token-of-the-session";
    info.token_secret = L"secret-of-the-session";
    CQZUserInfoMgr::GetInstance()->SetUserInfo(info);
    CQZUserInfoMgr::GetInstance()->SetAccountType(enum_account_type_quzen);
}

// Puts a recording page in place of the stacked widget's page.
void ReplacePage(QZClient* pClient, int iIndex, QWidget* pPage) {
    QStackedWidget* pStack = pClient->findChild<QStackedWidget*>("stackedWidget");
    QWidget* pOld = pStack->widget(iIndex);
    // removeWidget() takes the page out of the stack but does not delete it, hence the delete that
    // follows. The order keeps the indexes right: with page 0 removed, page 1 moves down to 0, and
    // inserting the new page at 0 pushes it back to 1.
    pStack->removeWidget(pOld);
    delete pOld;
    // The stack becomes the parent of the new page and deletes it with the window. The page must
    // therefore come from new and must not be deleted by the test.
    pStack->insertWidget(iIndex, pPage);
}

// A page that, as it goes, asks the registry and the window itself for the sign-in logic and uses what the
// window answers, as a page that lets go of its logic objects would.
class CPageAskingOnExit : public QWidget {
public:
    // The results are static because the page is gone when the test reads them. Each starts as the
    // opposite of what shutdownInOrder() expects, so a destructor that never ran cannot pass for a
    // good result.
    static inline bool s_bAsked = false;
    static inline bool s_bRegistryAnswered = true;
    static inline bool s_bWindowAnswered = false;
    ~CPageAskingOnExit() override {
        // A registry that is null and one that answers null for the id count alike as no answer.
        IQZInterfaceMgr* pRegistry = globalGetInterfaceMgr();
        s_bRegistryAnswered = pRegistry && pRegistry->GetInterface(DEF_QZ_INTERFACE_ID_LOGICLOGIN);
        IQZInterface* pFromWindow =
            g_pMainWindow ? g_pMainWindow->GetInterface(DEF_QZ_INTERFACE_ID_LOGICLOGIN) : nullptr;
        // The cast gives null for a null answer too. Calling CancelLogin() uses the logic object
        // and does not just compare a pointer, so it has to be still alive at this point.
        if (auto* pLogin = dynamic_cast<ILogicLogin*>(pFromWindow)) {
            pLogin->CancelLogin();
            s_bWindowAnswered = true;
        }
        s_bAsked = true;
    }
};

}  // namespace

// Each test slot runs between init() and cleanup(). The doubles write into the one m_log, so a
// single list comparison checks both which subsystems were called and in what order across them.
// Windows are local to the tests, apart from the one in shutdownInOrder(), and so are destroyed
// before cleanup() deletes the doubles they may call.
class TestQZClient : public QObject {
    Q_OBJECT

    QStringList m_log;
    // The three managers are owned by the test object: init() makes them anew for each test and
    // cleanup() deletes them. A test may unregister them, as logoutWithoutComponents() does, and
    // these pointers still find them for deletion.
    CRecordingCameraShowMgr* m_pCameraShow = nullptr;
    CRecordingCameraStateMgr* m_pCameraStates = nullptr;
    CRecordingDownloadMgr* m_pDownloads = nullptr;

private slots:
    // The download manager registers itself as it is made, which the first window does; made here first, it
    // leaves the double each test registers in place, whichever test makes the first window.
    void initTestCase() { QVERIFY(CCloudStorageDownloadMgr::Instance()); }

    // Runs before each test and each data row. The doubles keep writing to m_log, so a test that
    // wants just the calls of one step clears the log right before that step.
    void init() {
        m_log.clear();
        m_pCameraShow = new CRecordingCameraShowMgr(&m_log);
        m_pCameraStates = new CRecordingCameraStateMgr(&m_log);
        m_pDownloads = new CRecordingDownloadMgr(&m_log);
        globalSetCameraShowMgr(m_pCameraShow);
        globalSetCameraStateMgr(m_pCameraStates);
        globalSetCloudStorageDownloadMgr(m_pDownloads);
    }

    // Unregisters first and deletes afterwards, so the global accessors never hand out a deleted
    // double. Qt Test calls this after a failed test as well.
    void cleanup() {
        globalSetCameraShowMgr(nullptr);
        globalSetCameraStateMgr(nullptr);
        globalSetCloudStorageDownloadMgr(nullptr);
        delete m_pCameraShow;
        delete m_pCameraStates;
        delete m_pDownloads;
    }

    // Each row is an id and the stack page expected to be asked for it: 0 the sign-in page, 1 the
    // main frame, -1 none. Ids 13 and 24 have no row, as mainWindowIsId13() and
    // webImageCacheIsId24() cover them.
    void registryChain_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("page");  // -1 no page is asked
        // The rows 0, 25 and -1 are ids that nobody answers: neither the window nor a page, before
        // or after the main frame is built.
        QTest::newRow("0") << 0 << -1;
        QTest::newRow("25") << 25 << -1;
        QTest::newRow("-1") << -1 << -1;
        QTest::newRow("logic login") << 1 << -1;
        QTest::newRow("logic device list") << 2 << -1;
        QTest::newRow("logic alerts") << 3 << -1;
        QTest::newRow("logic register") << 7 << -1;
        QTest::newRow("logic frame images") << 10 << -1;
        QTest::newRow("logic cloud requests") << 20 << -1;
        QTest::newRow("logic purchase requests") << 23 << -1;
        QTest::newRow("logic bind device") << 5 << -1;
        for (int id : {8, 9, 11}) {
            QTest::newRow(qPrintable(QString("sign-in page %1").arg(id))) << id << 0;
        }
        for (int id : {4, 6, 12, 14, 15, 16, 17, 18, 21, 22}) {
            QTest::newRow(qPrintable(QString("main frame %1").arg(id))) << id << 1;
        }
    }
    // Checks one id in three states of the same window: before the main frame exists, after it has
    // been built, and with both pages replaced by recorders that show who was asked. The real
    // pages have to be checked first, since ReplacePage() deletes them.
    void registryChain() {
        QFETCH(int, id);
        QFETCH(int, page);
        QZClient client;
        // The logic objects built so far, the sign-in page with its sign-up and reset pages, the main frame and
        // its device-list page answer; what is not built yet answers nothing.
        IQZInterface* pLogic = client.GetInterface(DEF_QZ_INTERFACE_ID_LOGICLOGIN);
        // The casts check the concrete class behind the id, not merely that something answers; a
        // null answer fails them as well.
        QVERIFY(dynamic_cast<CLogicLogin*>(pLogic));
        QVERIFY(dynamic_cast<CLogicRegister*>(client.GetInterface(DEF_QZ_INTERFACE_ID_LOGICREGISTER)));
        QVERIFY(dynamic_cast<CLogicDeviceList*>(client.GetInterface(DEF_QZ_INTERFACE_ID_LOGICDEVICELIST)));
        QVERIFY(dynamic_cast<CLogicAlertMsg*>(client.GetInterface(DEF_QZ_INTERFACE_ID_LOGICALERTMSG)));
        // The window's own logic objects answer for themselves, whatever the pages do.
        const QList<int> listOwn{DEF_QZ_INTERFACE_ID_LOGICLOGIN,
                                 DEF_QZ_INTERFACE_ID_LOGICREGISTER,
                                 DEF_QZ_INTERFACE_ID_LOGICALERTMSG,
                                 DEF_QZ_INTERFACE_ID_LOGICDEVICELIST,
                                 DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG,
                                 DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGEHTTP,
                                 DEF_QZ_INTERFACE_ID_LOGICCLOUDSTORAGEBUYHTTP,
                                 DEF_QZ_INTERFACE_ID_LOGICBINDDEVICE};
        // Ids that a page answers once that page exists. An id in neither this list nor listOwn
        // has to give null in both comparisons below.
        const QList<int> listPages{DEF_QZ_INTERFACE_ID_UIMAINFRAME,
                                   DEF_QZ_INTERFACE_ID_UIDEVICELIST,
                                   DEF_QZ_INTERFACE_ID_UIBINDDEVICE,
                                   DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN,
                                   DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEWATCH,
                                   DEF_QZ_INTERFACE_ID_UICLOUDSTORAGELIST,
                                   DEF_QZ_INTERFACE_ID_UICAMERAVIDEOSHOWMAIN,
                                   DEF_QZ_INTERFACE_ID_UIALERTMSGLIST,
                                   DEF_QZ_INTERFACE_ID_UIVIDEOSHOWALERTMSG,
                                   DEF_QZ_INTERFACE_ID_UILOGIN,
                                   DEF_QZ_INTERFACE_ID_UIREGISTER,
                                   DEF_QZ_INTERFACE_ID_UIFORGOTPASSWORD};
        // Kept from before the pages are replaced, so the last comparison proves that the window
        // still gives the very same object. It stays null for an id that the window does not
        // answer itself.
        IQZInterface* pOwnLogic = listOwn.contains(id) ? client.GetInterface(id) : nullptr;
        // The main frame's pages answer once the frame is built, on its first need; the sign-up and reset
        // pages once they have been shown.
        const bool bShownFirst = id == DEF_QZ_INTERFACE_ID_UIREGISTER || id == DEF_QZ_INTERFACE_ID_UIFORGOTPASSWORD;
        // Before the main frame is built, an id of a page 1 row is expected to give null even
        // though listPages has it. The sign-up and reset ids are held back by bShownFirst in the
        // same way; of the page ids, that leaves the sign-in page's own.
        QCOMPARE(client.GetInterface(id) != nullptr,
                 listOwn.contains(id) || (listPages.contains(id) && page != 1 && !bShownFirst));
        if (bShownFirst) {
            // The sign-in page exists from the start, so its id answers here without the main
            // frame. Its SetPage() switches between its own inner pages and is not the window's
            // SetPage().
            auto* pLogin = static_cast<IUILogin*>(client.GetInterface(DEF_QZ_INTERFACE_ID_UILOGIN));
            pLogin->SetPage(id == DEF_QZ_INTERFACE_ID_UIREGISTER ? DEF_LOGIN_PAGE_REGISTER
                                                                 : DEF_LOGIN_PAGE_FORGOTPASSWORD);
        }
        QVERIFY(client.EnsureMainFrame());
        // The same question as above, now without the two exceptions: the frame is built, and the
        // sign-up or reset page has been shown if this row is about it.
        QCOMPARE(client.GetInterface(id) != nullptr, listOwn.contains(id) || listPages.contains(id));

        // Both recorders pass to the window's stack in ReplacePage(), while the answer below stays
        // on the test's own stack and is only pointed to. Just the recorder that the row names
        // knows the id, so an answer from the wrong page would be null.
        CRecordingRegistry* pLoginPage = new CRecordingRegistry;
        CRecordingRegistry* pMainFrame = new CRecordingRegistry;
        CRecordingAlertList answer(&m_log);
        (page == 0 ? pLoginPage : pMainFrame)->m_mapInterfaces.insert(id, &answer);
        ReplacePage(&client, DEF_QZCLIENT_PAGE_LOGIN, pLoginPage);
        ReplacePage(&client, DEF_QZCLIENT_PAGE_MAINFRAME, pMainFrame);

        IQZInterface* pFound = client.GetInterface(id);
        // For a page row the page's answer has to come back unchanged. For the other rows it is
        // the window's own object, or null for ids such as 25. The cast gives both branches the
        // same pointer type.
        QCOMPARE(pFound, page >= 0 ? static_cast<IQZInterface*>(&answer) : pOwnLogic);
        // The lists are compared whole, so asking a page twice or asking the wrong one fails too.
        // For the row "sign-in page 9" the sign-in recorder holds {9} and the main frame's holds
        // nothing; for a row with -1 both stay empty.
        QCOMPARE(pLoginPage->m_listAsked, page == 0 ? QList<int>{id} : QList<int>{});
        QCOMPARE(pMainFrame->m_listAsked, page == 1 ? QList<int>{id} : QList<int>{});
    }

    // The alert controller's worker opens the user's database again after the window was rebuilt, with
    // no complaint of Qt SQL about a connection left behind.
    void alertControllerRebuilt() {
        // Both are static because a message handler is a plain function pointer: the lambda can
        // capture nothing and reaches only statics. They outlive the call, hence the clear before
        // use.
        static QStringList s_listSqlWarnings;
        static QtMessageHandler s_pPrevious = nullptr;
        s_listSqlWarnings.clear();
        // The earlier handler is kept for two reasons: the lambda passes each message on to it, so
        // Qt Test still sees them, and it is put back after the loop.
        s_pPrevious =
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
                if (text.contains("QSqlDatabase") || text.contains("QSqlQuery")) {
                    s_listSqlWarnings << text;
                }
                s_pPrevious(type, context, text);
            });
        CRecordingAlertList page(&m_log);
        // The window lives for one round, so its alert controller is destroyed at the closing
        // brace. The second round then opens the same user's database again under the same id,
        // 4242, which is where a connection left behind would make Qt SQL complain.
        for (int round = 0; round < 2; ++round) {
            QZClient client;
            CRecordingRegistry* pMainFrame = new CRecordingRegistry;
            // The page double is known only to this map, so a reply can reach it only by way of
            // the window and its main frame. It is declared outside the loop and outlives both
            // windows.
            pMainFrame->m_mapInterfaces.insert(DEF_QZ_INTERFACE_ID_UIALERTMSGLIST, &page);
            ReplacePage(&client, DEF_QZCLIENT_PAGE_MAINFRAME, pMainFrame);
            globalSetInterfaceMgr(&client);
            auto* pAlerts = dynamic_cast<ILogicAlertMsg*>(client.GetInterface(DEF_QZ_INTERFACE_ID_LOGICALERTMSG));
            QVERIFY(pAlerts);
            pAlerts->SetUserId(4242);
            // Cleared in each round, so the count of 1 below stands for this round's reply and not
            // for the one before.
            m_log.clear();
            pAlerts->GetAllAlertMsgDate({"CAM-1"}, {}, {1});
            // The reply comes from a worker, so the check is repeated while the event loop runs,
            // until the log holds exactly one such entry.
            QTRY_COMPARE(m_log.filter("OnGetAllAlertMsgDateResult(").size(), 1);
            // Has to come before the end of the block, or the global registry would point to a
            // destroyed window.
            globalSetInterfaceMgr(nullptr);
        }
        // Put back before the check, because a failing QVERIFY2 returns from the test at once. The
        // second window is already gone by now, so warnings from its teardown are counted too.
        qInstallMessageHandler(s_pPrevious);
        QVERIFY2(s_listSqlWarnings.isEmpty(), qPrintable(s_listSqlWarnings.join('\n')));
    }

    void webImageCacheIsId24() {
        QZClient client;
        QVERIFY(dynamic_cast<CLogicWebImageCache*>(client.GetInterface(DEF_QZ_INTERFACE_ID_LOGICWEBIMAGECACHE)));
        QVERIFY(globalGetLogicAppConfig());
    }

    void mainWindowIsId13() {
        QZClient client;
        IUIMain* pMain = dynamic_cast<IUIMain*>(client.GetInterface(DEF_QZ_INTERFACE_ID_UIMAIN));
        QVERIFY(pMain);
        QCOMPARE(pMain->GetMainWidget(), &client);
    }

    // The window starts without its main frame; the way to the main page builds it once, wired as at start-up
    // (its alert list has its model, the video area shows its welcome page), and the window keeps its size.
    void mainFrameBuiltOnFirstNeed() {
        QZClient client;
        globalSetInterfaceMgr(&client);
        client.Init();
        client.show();
        // Waits until the window is really on screen, so the size taken next is the settled one
        // that the later comparison needs.
        QVERIFY(QTest::qWaitForWindowExposed(&client));
        const QSize size = client.size();
        QVERIFY(!client.findChild<CUIQZMainFrame*>());
        // Asking for an interface must not build the frame: these ids give null until the page is
        // really needed.
        for (int id : {DEF_QZ_INTERFACE_ID_UIMAINFRAME, DEF_QZ_INTERFACE_ID_UIDEVICELIST,
                       DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN, DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEWATCH}) {
            QCOMPARE(client.GetInterface(id), nullptr);
        }

        client.SetPage(DEF_QZCLIENT_PAGE_MAINFRAME);

        auto* pMainFrame = client.findChild<CUIQZMainFrame*>("page_mainframe");
        QVERIFY(pMainFrame);
        // isVisible() is true only if the parents show as well, so this also proves that the frame
        // is the stack's current page and not just built.
        QVERIFY(pMainFrame->isVisible());
        QCOMPARE(dynamic_cast<CUIQZMainFrame*>(client.GetInterface(DEF_QZ_INTERFACE_ID_UIMAINFRAME)), pMainFrame);
        auto* pVideo = dynamic_cast<IUIQZVideoShowMain*>(client.GetInterface(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN));
        QVERIFY(pVideo);
        QCOMPARE(pVideo->GetCurrentPage(), DEF_VIDEOSHOW_PAGE_WELCOME);
        auto* pAlertPage = pMainFrame->findChild<QWidget*>("page_alertmsglist");
        QVERIFY(pAlertPage);
        QVERIFY(pAlertPage->findChild<QListView*>()->model());
        // Adding the frame's layout to a window already on screen could make it grow; the size has
        // to be as it was before.
        QCOMPARE(client.size(), size);
        // Back and forth again: the same frame.
        client.SetPage(DEF_QZCLIENT_PAGE_LOGIN);
        client.SetPage(DEF_QZCLIENT_PAGE_MAINFRAME);
        // Once the frame exists, EnsureMainFrame() hands back the same pointer. The count below
        // would also reveal a second frame made and left beside it.
        QCOMPARE(client.EnsureMainFrame(), pMainFrame);
        QCOMPARE(client.findChildren<CUIQZMainFrame*>().size(), 1);
        globalSetInterfaceMgr(nullptr);
    }

    void pages() {
        QZClient client;
        QCOMPARE(client.IsMainPage(), 0);
        client.SetPage(DEF_QZCLIENT_PAGE_MAINFRAME);
        QCOMPARE(client.IsMainPage(), 1);
        // A number that is neither of the two pages changes nothing: the window stays on the main
        // page.
        client.SetPage(2);
        QCOMPARE(client.IsMainPage(), 1);
        client.SetPage(DEF_QZCLIENT_PAGE_LOGIN);
        QCOMPARE(client.IsMainPage(), 0);
    }

    // Runs the whole sign-out against doubles and compares the complete log, so a missing, extra
    // or moved step fails. What the log cannot show is checked afterwards: the page, the advert
    // and what is left in the session.
    void logoutSequence() {
        CTestClient client;
        CSessionAwareCloudPlayback cloudPlayback(&m_log);
        client.m_mapLogic.insert(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGE, &cloudPlayback);
        CSessionAwareLogin login(&m_log);
        CRecordingUIDeviceList deviceList(&m_log);
        CRecordingAlertClip alertClip(&m_log);
        CRecordingAlertList alertList(&m_log);
        CRecordingVideoShowMain video(&m_log);
        video.m_iPage = DEF_VIDEOSHOW_PAGE_LIVEVIEW;
        CRecordingRegistry* pLoginPage = new CRecordingRegistry;
        pLoginPage->m_mapInterfaces.insert(DEF_QZ_INTERFACE_ID_UILOGIN, &login);
        CRecordingRegistry* pMainFrame = new CRecordingRegistry;
        pMainFrame->m_mapInterfaces.insert(DEF_QZ_INTERFACE_ID_UIDEVICELIST, &deviceList);
        pMainFrame->m_mapInterfaces.insert(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWALERTMSG, &alertClip);
        pMainFrame->m_mapInterfaces.insert(DEF_QZ_INTERFACE_ID_UIALERTMSGLIST, &alertList);
        pMainFrame->m_mapInterfaces.insert(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN, &video);
        ReplacePage(&client, DEF_QZCLIENT_PAGE_LOGIN, pLoginPage);
        ReplacePage(&client, DEF_QZCLIENT_PAGE_MAINFRAME, pMainFrame);
        // Starts from the main page, so that IsMainPage() giving 0 afterwards is a change made by
        // the sign-out.
        client.SetPage(DEF_QZCLIENT_PAGE_MAINFRAME);
        QWidget* pAdvert = client.findChild<QWidget*>("widget_AD");
        // Shown explicitly, so the sign-out has something to hide. The window itself is never
        // shown in this test, which is why isHidden() is asked later: isVisible() would be false
        // in any case.
        pAdvert->show();
        SignIn(4242);
        // The partner token, the user's two tokens and the camera below fill the session
        // beforehand; otherwise the checks for empty values at the end would prove nothing.
        STRU_WQ_OAUTH_TOKEN partnerToken;
        partnerToken.access_token = L"partner-token";
        CQZUserInfoMgr::GetInstance()->SetMWOAuthToken(partnerToken);
        STRU_DEVICE_INFO camera;
        camera.uid = "CAM-1";
        CQZUserInfoMgr::GetInstance()->AddPendingDevices({{camera.uid, camera}});
        CQZUserInfoMgr::GetInstance()->CommitPendingDevices();
        // Drops what the preparation logged, such as the switch to the main page, so the list
        // below starts with the sign-out's first call.
        m_log.clear();

        client.Logout();

        // Full screen ends first, while the main frame still shows.
        const QStringList expected{"IUIQZVideoShowMain::ToggleFullScreen(0)",
                                   "SaveAndStopAll()",
                                   "CloseAllAtSignInEnd()",
                                   "ClearDevice()",
                                   "IUILogin::SetPage(0)",  // the window's own SetPage(0)
                                   "IUILogin::SetPage(0)",
                                   "ClearAutoLogin()",
                                   "ClearList()",
                                   "Reset()",
                                   "ClearModel()",
                                   "IUIQZVideoShowMain::SetPage(0)",
                                   "UnInit()"};
        QCOMPARE(m_log, expected);
        QCOMPARE(client.IsMainPage(), 0);
        QVERIFY(pAdvert->isHidden());
        // The session is signed out between the cloud playback and the sign-in page.
        QCOMPARE(cloudPlayback.m_listAccountTypes, QList<int>{enum_account_type_quzen});
        // Two entries for the two IUILogin::SetPage(0) calls in the log, both after the account
        // kind became none. ClearDevice() earlier still saw the signed-in kind, so the change lies
        // between them.
        QCOMPARE(login.m_listAccountTypes, (QList<int>{enum_account_type_none, enum_account_type_none}));
        CQZUserInfoMgr* pSession = CQZUserInfoMgr::GetInstance();
        QCOMPARE(pSession->GetAccountType(), int(enum_account_type_none));
        QVERIFY(pSession->GetDeviceMap().empty());
        QVERIFY(pSession->GetUserInfo().token.empty());
        QVERIFY(pSession->GetUserInfo().token_secret.empty());
        QVERIFY(pSession->GetMWOAuthToken().access_token.empty());
        // The user id outlives the sign-out; the tokens and the account kind do not. Whoever wants
        // to know if somebody is signed in therefore cannot go by the id.
        QCOMPARE(pSession->GetUserInfo().userid, 4242);
    }

    // The cameras' last pictures that the window's picture logic keeps in memory go with the account at its
    // sign-out: between it and the next sign-in, nothing of them is handed out (as the next account's
    // failure overlay would ask for them).
    void logoutDropsKeptCameraPictures() {
        SignIn(4242);
        QZClient client;
        auto* pFrames =
            dynamic_cast<ILogicLoadCameraFrameImg*>(client.GetInterface(DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG));
        QVERIFY(pFrames);
        pFrames->Reload(4242);
        QImage frame(64, 36, QImage::Format_RGB32);
        frame.fill(Qt::red);
        // A deep copy of the raw pixels: 64 x 36 pixels at 4 bytes each make 9216 bytes. A line
        // has 256 bytes, a multiple of four, so there is no padding between lines.
        const QByteArray pixels(reinterpret_cast<const char*>(frame.constBits()), qsizetype(frame.sizeInBytes()));
        for (const QString& strUid : {QStringLiteral("CAM-A1"), QStringLiteral("CAM-A2")}) {
            pFrames->SaveCameraOneFrame(strUid, pixels, frame.width(), frame.height(), false);
            // The picture is stored by a worker, so the test waits for each one. Here true means
            // that the picture is held in memory; the null pointer says that the image itself is
            // not wanted.
            QTRY_VERIFY_WITH_TIMEOUT(pFrames->IsRequestPending(DEF_FRAMEIMG_KIND_CAMERASHOWFAIL, strUid, nullptr),
                                     10000);
        }

        // A tile closed by the sign-out hands its last frame over just before; the worker stores it after.
        const QString strThumb = globalGetLastFrameThumbPath(4242, QStringLiteral("CAM-A3"));
        // A file left by an earlier run would satisfy the exists check below before this run's
        // frame was written.
        QFile::remove(strThumb);
        // Unlike the first two frames, this one is not waited for, so the worker may still have it
        // in hand when the sign-out begins.
        pFrames->SaveCameraOneFrame(QStringLiteral("CAM-A3"), pixels, frame.width(), frame.height(), false);

        client.Logout();

        for (const QString& strUid : {QStringLiteral("CAM-A1"), QStringLiteral("CAM-A2")}) {
            // Passed in to receive a picture. It has to stay null, so the refusal must not come
            // with an image filled in.
            QImage kept;
            QVERIFY2(!pFrames->IsRequestPending(DEF_FRAMEIMG_KIND_CAMERASHOWFAIL, strUid, &kept), qPrintable(strUid));
            QVERIFY(kept.isNull());
        }
        // Its thumbnail is written after its picture is kept, and the sign-out's clear follows on the worker.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(strThumb), 10000);
        // Checked only after the thumbnail exists. Before that, a "no" could simply mean that the
        // worker had not reached the frame yet, and not that the sign-out's clear had removed it.
        QTRY_VERIFY_WITH_TIMEOUT(!pFrames->IsRequestPending(DEF_FRAMEIMG_KIND_CAMERASHOWFAIL, "CAM-A3", nullptr),
                                 10000);
    }

    // The sign-out has to get through with the three managers unregistered. The doubles from
    // init() still exist, and the log is not cleared here, so an empty log shows that nothing in
    // the test reached them.
    void logoutWithoutComponents() {
        QZClient client;
        client.SetPage(DEF_QZCLIENT_PAGE_MAINFRAME);
        SignIn(4242);
        globalSetCameraShowMgr(nullptr);
        globalSetCameraStateMgr(nullptr);
        globalSetCloudStorageDownloadMgr(nullptr);
        client.Logout();
        QCOMPARE(client.IsMainPage(), 0);
        QVERIFY(m_log.isEmpty());
    }

    // A second sign-out (an expired session's, then the stale account popup's "Log out") finds nobody signed
    // in and does nothing: above all, the download list saved by the first is not saved again, emptied.
    void logoutWithNobodySignedInDoesNothing() {
        QZClient client;
        client.SetPage(DEF_QZCLIENT_PAGE_MAINFRAME);
        SignIn(4242);
        client.Logout();
        QVERIFY(m_log.contains("SaveAndStopAll()"));
        // Generation and spy are both taken after the first sign-out, so they measure the second
        // one alone: no signal, and the same generation.
        const quint64 uiGeneration = CQZUserInfoMgr::GetInstance()->GetSignInGeneration();
        QSignalSpy ended(CQZUserInfoMgr::GetInstance(), &CQZUserInfoMgr::signal_SignInEnded);
        m_log.clear();
        client.Logout();
        QVERIFY2(m_log.isEmpty(), qPrintable(m_log.join(' ')));
        QCOMPARE(ended.count(), 0);
        QCOMPARE(CQZUserInfoMgr::GetInstance()->GetSignInGeneration(), uiGeneration);
        QCOMPARE(client.IsMainPage(), 0);
    }

    void closeSequence() {
        CTestClient client;
        CRecordingCloudPlayback cloudPlayback(&m_log);
        client.m_mapLogic.insert(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGE, &cloudPlayback);
        CRecordingUIDeviceList deviceList(&m_log);
        CRecordingRegistry* pMainFrame = new CRecordingRegistry;
        pMainFrame->m_mapInterfaces.insert(DEF_QZ_INTERFACE_ID_UIDEVICELIST, &deviceList);
        ReplacePage(&client, DEF_QZCLIENT_PAGE_MAINFRAME, pMainFrame);
        client.show();
        // Drops the entry that show() made, so that the log holds the closing alone.
        m_log.clear();

        QVERIFY(client.close());

        const QStringList expected{"ConfirmLeaveLiveView()", "SaveAndStopAll()", "CloseAllOnExit()",       "UnInit()",
                                   "ClearDevice()",          "ClearList()",      "SetMainWindowVisible(1)"};
        // The question about leaving the live view comes first, as it can still stop the closing;
        // the saving follows it, and the window goes out of sight last. The final 1 marks the
        // hiding, as popupsFollowTheWindow() shows with its 1 for hide and 0 for show.
        QCOMPARE(m_log, expected);
        QVERIFY(!client.isVisible());
    }

    // The shutdown main() runs after the event loop: the registry answers null before anything goes, the
    // pages go while the window and its logic objects are whole, then the logic objects.
    void shutdownInOrder() {
        // Made with new and put into both globals, because globalDestroyMainWindow() deletes the
        // window and resets them. The test must not delete it again.
        g_pMainWindow = new QZClient;
        globalSetInterfaceMgr(g_pMainWindow);
        ReplacePage(g_pMainWindow, DEF_QZCLIENT_PAGE_MAINFRAME, new CPageAskingOnExit);
        globalDestroyMainWindow();
        QVERIFY(CPageAskingOnExit::s_bAsked);
        QVERIFY(!CPageAskingOnExit::s_bRegistryAnswered);
        // While the page goes, the registry already answers nothing but g_pMainWindow still leads
        // to a working sign-in logic. That fixes the order: registry first, then the pages, then
        // the logic objects.
        QVERIFY(CPageAskingOnExit::s_bWindowAnswered);
        QCOMPARE(g_pMainWindow, nullptr);
        QCOMPARE(globalGetInterfaceMgr(), nullptr);
    }

    void closeVetoedByLiveView() {
        QZClient client;
        client.show();
        // Makes the double answer no to the question about leaving. The closing has to end there:
        // the log holds that single entry, so nothing was saved or closed, and the window stays
        // visible.
        m_pCameraShow->m_bConfirmLeave = false;
        m_log.clear();
        QVERIFY(!client.close());
        QCOMPARE(m_log, QStringList{"ConfirmLeaveLiveView()"});
        QVERIFY(client.isVisible());
    }

    void loginSuccessFanOut() {
        // The user's camera groups and purchase-tip dates are on disk from an earlier session.
        SignIn(4242);
        // The caches load for the user signed in at the time, so each SignIn() in this test is
        // followed by a reload. What is added next belongs to user 4242.
        CCameraGroupCache::GetInstance()->ReloadForCurrentUser();
        CCameraGroupCache::GetInstance()->AddCameraGroup("Garden", 0, {{0, "CAM-1"}});
        CCloudStorageTipBuyCache::GetInstance()->Load();
        CCloudStorageTipBuyCache::GetInstance()->SetLastTipDate("CAM-1", QDate(2024, 5, 1));
        // Switching to user 77 empties the caches in memory, and the count of 0 confirms it. The
        // group and the date found at the end can therefore only have come from OnLoginSuccess()
        // loading user 4242 again.
        SignIn(77);
        CCameraGroupCache::GetInstance()->ReloadForCurrentUser();
        CCloudStorageTipBuyCache::GetInstance()->Load();
        QCOMPARE(CCameraGroupCache::GetInstance()->GetCameraGroupCount(), 0);

        CTestClient client;
        CRecordingLogicDeviceList logicDeviceList(&m_log);
        CRecordingFrameImages frameImages(&m_log);
        CRecordingLogicAlertMsg alerts(&m_log);
        CRecordingCloudImages cloudImages(&m_log);
        // The image double is reached through the HTTP double, which gets its address here; it has
        // no id of its own in the map.
        CRecordingCloudHttp cloudHttp(&m_log, &cloudImages);
        client.m_mapLogic.insert(DEF_QZ_INTERFACE_ID_LOGICDEVICELIST, &logicDeviceList);
        client.m_mapLogic.insert(DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG, &frameImages);
        client.m_mapLogic.insert(DEF_QZ_INTERFACE_ID_LOGICALERTMSG, &alerts);
        client.m_mapLogic.insert(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGEHTTP, &cloudHttp);
        SignIn(4242);
        m_log.clear();

        client.OnLoginSuccess();

        const QStringList expected{"Refresh()", "Reload(4242)", "ILogicAlertMsg::SetUserId(4242)",
                                   "ILogicCloudStorageImage::SetUserId(4242)", "LoadUserDownloads(4242)"};
        QCOMPARE(m_log, expected);
        // The two caches have no doubles and leave nothing in the log, so their reload is proved
        // by their contents: the group and the date stored for user 4242 are back.
        QCOMPARE(CCameraGroupCache::GetInstance()->GetCameraGroupCount(), 1);
        QDate tipDate;
        QVERIFY(CCloudStorageTipBuyCache::GetInstance()->GetLastTipDate("CAM-1", tipDate));
        QCOMPARE(tipDate, QDate(2024, 5, 1));
    }

    // Uses the window's real logic objects and no registered download manager. The log stays empty
    // because the double from init() can no longer be found through its global accessor.
    void loginSuccessWithoutComponents() {
        SignIn(4242);
        QZClient client;
        globalSetCloudStorageDownloadMgr(nullptr);
        client.OnLoginSuccess();
        QVERIFY(m_log.isEmpty());
    }

    void wakeUpBySecondStart() {
        QZClient client;
        client.showMinimized();
        QVERIFY(client.isMinimized());
        // The window has only been constructed and shown, without Init(), so it listens under this
        // name from its constructor on. The send has to succeed within the time limit.
        QVERIFY(qzSendWakeUp(DEF_QZ_MAINWND_WAKEUP_NAME, 1000));
        // The request is handled in the window's event loop, which QTRY_VERIFY keeps running while
        // it waits.
        QTRY_VERIFY(!client.isMinimized());
        QVERIFY(client.isVisible());
    }

    void wakeUpIgnoredWhileActivationDisabled() {
        QZClient client;
        client.showMinimized();
        client.SetActivateEnabled(false);
        // Called directly and not through a second start's message, so the effect can be checked
        // at once and it is certain that the request arrived and was turned down.
        client.ActivateFromOtherInstance();
        QVERIFY(client.isMinimized());
        client.SetActivateEnabled(true);
        client.ActivateFromOtherInstance();
        QVERIFY(!client.isMinimized());
    }

    void wakeUpShowsHiddenWindow() {
        QZClient client;
        QVERIFY(!client.isVisible());
        client.ActivateFromOtherInstance();
        QVERIFY(client.isVisible());
    }

    void popupsFollowTheWindow() {
        // Declared before the window: the panel is given its address and is destroyed with the
        // window, so the item has to outlive it.
        STRU_CAMERASHOW_ITEM item;
        QZClient client;
        client.show();
        QDialog* pShown = new QDialog(&client);
        QDialog* pHiddenByOwner = new QDialog(&client);
        // A grid cell's control bar, which the window leaves to its cell.
        auto* pBottomPanel = new CCameraShowGroupItemBottomPanel(&item, new QWidget(&client));
        pShown->show();
        pBottomPanel->show();
        QVERIFY(client.IsWindowShown());
        m_log.clear();

        client.hide();
        QVERIFY(!client.IsWindowShown());
        QVERIFY(!pShown->isVisible());
        QVERIFY(!pBottomPanel->isVisible());

        client.show();
        QVERIFY(client.IsWindowShown());
        QVERIFY(pShown->isVisible());
        // Only what was showing when the window went away may come back. A dialog that its owner
        // had not shown stays hidden, and the control bar, though it was visible, is left for its
        // cell to show.
        QVERIFY(!pHiddenByOwner->isVisible());
        QVERIFY(!pBottomPanel->isVisible());
        QCOMPARE(m_log, (QStringList{"SetMainWindowVisible(1)", "SetMainWindowVisible(0)"}));
    }

    void systemSuspendDisconnectsCameras() {
        QZClient client;
        // The signal is emitted by hand in place of a real suspend. The log has not been cleared
        // since init(), so the single entry also shows that making a window calls none of the
        // three managers.
        emit CQZPowerMonitor::GetInstance()->signal_systemSuspend();
        QCOMPARE(m_log, QStringList{"OnSystemSuspend()"});
    }

    // The maximise and restore buttons take turns: one of them shows, depending on the window's
    // state. The state changes go through the window system and may arrive later, hence the
    // repeated checks after each click.
    void titleButtons() {
        QZClient client;
        client.show();
        QPushButton* pMax = client.findChild<QPushButton*>("pushButton_max");
        QPushButton* pRestore = client.findChild<QPushButton*>("pushButton_restore");
        QVERIFY(pMax->isVisible());
        QVERIFY(!pRestore->isVisible());
        pMax->click();
        QTRY_VERIFY(client.isMaximized());
        QTRY_VERIFY(pRestore->isVisible());
        QVERIFY(!pMax->isVisible());
        pRestore->click();
        QTRY_VERIFY(!client.isMaximized());
        QTRY_VERIFY(pMax->isVisible());
        client.findChild<QPushButton*>("pushButton_min")->click();
        QTRY_VERIFY(client.isMinimized());
    }

    void titleTexts() {
        QZClient client;
        QCOMPARE(client.windowTitle(), QString("Nimbo Home Camera"));
        QCOMPARE(client.findChild<QLabel*>("label")->text(), QString("Nimbo Home"));
        // The window starts at its minimum size, so the user can enlarge it but not make it
        // smaller.
        QCOMPARE(client.size(), QSize(1024, 700));
        QCOMPARE(client.minimumSize(), QSize(1024, 700));
    }
};

// Creates the QApplication that the widgets need and runs the slots. The .moc include below is
// required because the class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(TestQZClient)
#include "tst_qzclient.moc"
