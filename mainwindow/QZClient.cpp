#include "QZClient.h"

#include <QCloseEvent>
#include <QStackedWidget>

#include <utility>

#include "CameraShowLogicCloudStorage.h"
#include "CloudStorageDownloadMgr.h"
#include "GlobalHelper.h"
#include "GlobalWidgetHelper.h"
#include "LogicAlertMsg.h"
#include "LogicAppConfig.h"
#include "LogicBindDevice.h"
#include "LogicCameraShowCloudStorage.h"
#include "LogicCloudStorageBuy.h"
#include "LogicDeviceList.h"
#include "LogicLoadCameraFrameImg.h"
#include "LogicLogin.h"
#include "LogicRegister.h"
#include "LogicWebImageCache.h"
#include "LumadeskDA.h"
#include "QZClientDAMgr.h"
#include "SessionEnd.h"
#include "SingleInstance.h"
#include "StartupGlobals.h"
#include "UIADWidgets.h"
#include "UIQZLogin.h"
#include "UIQZMainFrame.h"
#include "cache/CameraGroupCache.h"
#include "cache/CloudStorageTipBuyCache.h"
#include "instance/QZSingleInstance.h"
#include "interface/ICameraShowMgr.h"
#include "interface/ICloudStorageDownloadMgr.h"
#include "interface/ILogicAlertMsg.h"
#include "interface/ILogicCameraShowCloudStorage.h"
#include "interface/ILogicCameraShowCloudStorageHttp.h"
#include "interface/ILogicDeivceList.h"
#include "interface/ILogicLoadCameraFrameImg.h"
#include "interface/IUIAlertMsgList.h"
#include "interface/IUIDeviceList.h"
#include "interface/IUILogin.h"
#include "interface/IUIMainFrame.h"
#include "interface/IUIQZVideoShowAlertMsg.h"
#include "interface/IUIQZVideoShowMain.h"
#include "power/QZPowerMonitor.h"
#include "session/QZUserInfoMgr.h"
#include "ui_QZClient.h"

QZClient* g_pMainWindow = nullptr;

namespace {

QString TitleButtonStyle(const char* szImage) {
    const QString url = QStringLiteral(":/QZClient/Resources/%1").arg(szImage);
    return QStringLiteral(
               "QPushButton{border:none;border-image:url(%1) 0 18 0 0;}"
               "QPushButton:hover{border-image:url(%1) 0 0 0 18;}")
        .arg(url);
}

const char* const kWindowStyleSheet =
    "*{outline:0px;}"
    "QScrollBar:vertical{width:6px;background:#FFFFFF;margin:0px;border:none;}"
    "QScrollBar::handle:vertical{min-height:20px;border-width:8px 0px 8px 0px;"
    "border-image:url(:/QZClient/Resources/main_ScrollBarVer.png) 8 0 8 0 stretch stretch;}"
    "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;border:none;background:none;}"
    "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:none;}"
    "QMenu{background-color:#FFFFFF;border:1px solid rgb(229,229,229);font-family:\"微软雅黑\";font-size:14px;}"
    "QMenu::item:selected{background-color:rgb(144,200,246);}"
    "#centralWidget{border-image:url(:/QZClient/Resources/main_bk.png) 71 5 5 5;"
    "border-width:71px 5px 5px 5px;}"
    "#widgetTitle{background-color:rgb(0,186,173);}"
    "#label{color:#FFFFFF;font-family:\"微软雅黑\";font-size:17px;}"
    "#page_login{background-color:#FFFFFF;}"
    "#page_mainframe{background-color:#FFFFFF;}";

}  // namespace

QZClient::QZClient(QWidget* pParent, Qt::WindowFlags flags)
    : QMainWindow(pParent, flags),
      m_pUi(new Ui::QZClientClass),
      m_pFramelessFilter(new CQZFramelessWindowFilter(this, this)),
      m_pWakeUpServer(new CQZWakeUpServer(this)),
      m_pLogicDeviceList(new CLogicDeviceList),
      m_pLogicLogin(new CLogicLogin),
      m_pLogicAlertMsg(new CLogicAlertMsg) {
    m_pLogicLoadCameraFrameImg = new CLogicLoadCameraFrameImg;
    m_pLogicCameraShowCloudStorage = new CLogicCameraShowCloudStorage;
    m_pCameraShowLogicCloudStorage = new CCameraShowLogicCloudStorage(this);
    m_pLogicCloudStorageBuy = new CLogicCloudStorageBuy;
    m_pLogicWebImageCache = new CLogicWebImageCache;
    m_pLogicBindDevice = new CLogicBindDevice;
    m_pLogicRegister = new CLogicRegister;
    // The app configuration, kept apart from the sign-in logic, and the download manager, which registers
    // itself so that sign-in and sign-out reach it.
    m_pLogicAppConfig = new CLogicAppConfig;
    globalSetLogicAppConfig(m_pLogicAppConfig);
    CCloudStorageDownloadMgr::Instance();
    InitWindow();
    ConnectTitleButtons();
    // The sign-in and main pages' visits are reported as the stack switches between them; the window
    // starts on the sign-in page.
    connect(m_pUi->stackedWidget, &QStackedWidget::currentChanged, this, &QZClient::slot_stackedWidgetCurrentChanged);
    CQZClientDAMgr::Instance()->SendShowLoginPage();
    // A second start of the client finds this window through its wake-up socket. Where it cannot listen
    // (logged by Listen), a second start ends without bringing this window forward.
    connect(m_pWakeUpServer, &CQZWakeUpServer::signal_wakeUp, this, &QZClient::ActivateFromOtherInstance);
    m_pWakeUpServer->Listen(QStringLiteral(DEF_QZ_MAINWND_WAKEUP_NAME));
    connect(CQZPowerMonitor::GetInstance(), &CQZPowerMonitor::signal_systemSuspend, this,
            &QZClient::slot_systemSuspend);
    CQZPowerMonitor::ListenAhead();
    // The dialogs, popups and menus a sign-in opened go with it, also one whose modal loop its end runs in.
    connect(CQZUserInfoMgr::GetInstance(), &CQZUserInfoMgr::signal_SignInEnded, this,
            [] { globalCloseSignInWindows(); });
}

QZClient::~QZClient() {
    // The pages go first, while the window and the logic objects they may still use are whole. Taking
    // them out is no page switch of the user's: it reports no visit.
    // The cloud clip player draws into the watch page from threads of its own: it ends before the pages go,
    // also when the window goes without its close (a quit after the update's installer was started).
    m_pCameraShowLogicCloudStorage->ClearDevice();
    QStackedWidget* pStack = m_pUi->stackedWidget;
    disconnect(pStack, &QStackedWidget::currentChanged, this, &QZClient::slot_stackedWidgetCurrentChanged);
    while (QWidget* pPage = pStack->widget(0)) {
        pStack->removeWidget(pPage);
        delete pPage;
    }
    // Then the logic objects; each pointer is cleared at once, so the window answers null for it.
    delete m_pLogicDeviceList;
    m_pLogicDeviceList = nullptr;
    delete m_pLogicLogin;
    m_pLogicLogin = nullptr;
    delete m_pLogicAlertMsg;
    m_pLogicAlertMsg = nullptr;
    m_pLogicLoadCameraFrameImg->StopThread();
    delete m_pLogicLoadCameraFrameImg;
    m_pLogicLoadCameraFrameImg = nullptr;
    delete m_pLogicCameraShowCloudStorage;
    m_pLogicCameraShowCloudStorage = nullptr;
    delete m_pCameraShowLogicCloudStorage;  // stops its clip player first
    m_pCameraShowLogicCloudStorage = nullptr;
    delete m_pLogicCloudStorageBuy;
    m_pLogicCloudStorageBuy = nullptr;
    delete m_pLogicWebImageCache;
    m_pLogicWebImageCache = nullptr;
    delete m_pLogicBindDevice;
    m_pLogicBindDevice = nullptr;
    delete m_pLogicRegister;
    m_pLogicRegister = nullptr;
    globalSetLogicAppConfig(nullptr);
    delete m_pLogicAppConfig;
    m_pLogicAppConfig = nullptr;
    delete m_pUi;
    m_pUi = nullptr;
}

void globalDestroyMainWindow() {
    // Lookups answer null from here on: nothing reached through the registry outlives what it asks for.
    globalSetInterfaceMgr(nullptr);
    delete g_pMainWindow;
    g_pMainWindow = nullptr;
}

void QZClient::InitWindow() {
    // The window draws its own title bar and border.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // The style sheet goes on before the window's children exist, so that each of them is styled once.
    setStyleSheet(kWindowStyleSheet);
    m_pUi->setupUi(this);
    RetranslateTitle();
    m_pUi->widget->setFixedSize(66, 24);
    m_pUi->widget->setStyleSheet(QStringLiteral("border-image: url(:/QZClient/Resources/maintitle_logo_nimbo.png);"));
    m_pUi->pushButton_min->setStyleSheet(TitleButtonStyle("maintitle_min.png"));
    m_pUi->pushButton_max->setStyleSheet(TitleButtonStyle("maintitle_max.png"));
    m_pUi->pushButton_restore->setStyleSheet(TitleButtonStyle("maintitle_restore.png"));
    m_pUi->pushButton_close->setStyleSheet(TitleButtonStyle("maintitle_close.png"));
    m_pUi->pushButton_restore->hide();
    m_pUi->widget_AD->hide();
}

void QZClient::RetranslateTitle() {
    m_pUi->label->setText(tr("Nimbo Home"));
    setWindowTitle(tr("Nimbo Home Camera"));
}

void QZClient::ConnectTitleButtons() {
    connect(m_pUi->pushButton_min, &QPushButton::clicked, this, &QZClient::slot_btnClickMin);
    connect(m_pUi->pushButton_max, &QPushButton::clicked, this, &QZClient::slot_btnClickMax);
    connect(m_pUi->pushButton_restore, &QPushButton::clicked, this, &QZClient::slot_btnClickRestore);
    connect(m_pUi->pushButton_close, &QPushButton::clicked, this, &QZClient::slot_btnClickClose);
}

void QZClient::Init() {
    m_bInitDone = true;
    JoinSignalBus();
    if (auto* pMainFrame = qobject_cast<CUIQZMainFrame*>(MainFramePage())) {
        pMainFrame->Init();
    }
    if (CUIQZLogin* pLoginPage = GetLoginPage()) {
        pLoginPage->LoadRememberedAccount();
    }
    m_pCameraShowLogicCloudStorage->BindWatchPage();
    if (CQZUserInfoMgr::GetInstance()->GetAccountType() != enum_account_type_none) {
        CLumadeskDA::Instance()->StartHomePageTime();
    } else {
        CLumadeskDA::Instance()->StartLoginPageTime();
    }
}

void QZClient::JoinSignalBus() {
    typeQZSignalMap mapNew;
    QList<IQZInterface*> listNewcomers;
    for (int id = DEF_QZ_INTERFACE_ID_MIN; id <= DEF_QZ_INTERFACE_ID_MAX; ++id) {
        IQZInterface* pInterface = m_setBusIds.contains(id) ? nullptr : GetInterface(id);
        if (pInterface) {
            pInterface->RegisterSignals(&mapNew);
            listNewcomers.append(pInterface);
            m_setBusIds.insert(id);
        }
    }
    for (auto it = mapNew.cbegin(); it != mapNew.cend(); ++it) {
        const QByteArray signature = it.value().second.toLatin1();
        for (int id = DEF_QZ_INTERFACE_ID_MIN; id <= DEF_QZ_INTERFACE_ID_MAX; ++id) {
            if (IQZInterface* pInterface = GetInterface(id)) {
                pInterface->ConnectSignal(it.key(), it.value().first, signature.constData());
            }
        }
    }
    for (auto it = m_mapSignals.cbegin(); it != m_mapSignals.cend(); ++it) {
        const QByteArray signature = it.value().second.toLatin1();
        for (IQZInterface* pInterface : std::as_const(listNewcomers)) {
            pInterface->ConnectSignal(it.key(), it.value().first, signature.constData());
        }
    }
    m_mapSignals.insert(mapNew);
}

QWidget* QZClient::MainFramePage() const {
    return m_pUi ? m_pUi->stackedWidget->widget(DEF_QZCLIENT_PAGE_MAINFRAME) : nullptr;
}

CUIQZMainFrame* QZClient::EnsureMainFrame() {
    if (!m_pUi || m_bBuildingMainFrame) {
        return nullptr;
    }
    if (QWidget* pPage = MainFramePage()) {
        return qobject_cast<CUIQZMainFrame*>(pPage);
    }
    // The frame with the video area and all its pages is most of the window's build; the sign-in page
    // shows without it. Lookups made while it is being built find no page 1 and answer null.
    m_bBuildingMainFrame = true;
    auto* pMainFrame = new CUIQZMainFrame;
    pMainFrame->setObjectName(QStringLiteral("page_mainframe"));
    m_pUi->stackedWidget->insertWidget(DEF_QZCLIENT_PAGE_MAINFRAME, pMainFrame);
    m_bBuildingMainFrame = false;
    CQZUserInfoMgr::GetInstance()->RefreshTitlePhoto();
    if (m_bInitDone) {
        JoinSignalBus();
        pMainFrame->Init();
        m_pCameraShowLogicCloudStorage->BindWatchPage();
    }
    return pMainFrame;
}

void QZClient::SetActivateEnabled(bool bEnabled) {
    m_bActivateEnabled = bEnabled;
}

void QZClient::ActivateFromOtherInstance() {
    if (!m_bActivateEnabled) {
        emit signal_wakeUpHeld();
        return;
    }
    if (!isVisible()) {
        showNormal();
    }
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

void QZClient::SetPage(int iPage) {
    if (iPage == DEF_QZCLIENT_PAGE_LOGIN) {
        if (IUILogin* pLogin = Lookup<IUILogin>(DEF_QZ_INTERFACE_ID_UILOGIN)) {
            pLogin->SetPage(DEF_LOGIN_PAGE_ACCOUNT);
        }
        m_pUi->stackedWidget->setCurrentIndex(DEF_QZCLIENT_PAGE_LOGIN);
        if (CUIQZLogin* pLoginPage = GetLoginPage()) {
            pLoginPage->ResetLoginForm();
        }
    } else if (iPage == DEF_QZCLIENT_PAGE_MAINFRAME) {
        CUIQZMainFrame* pMainFrame = EnsureMainFrame();
        m_pUi->stackedWidget->setCurrentIndex(DEF_QZCLIENT_PAGE_MAINFRAME);
        if (pMainFrame) {
            pMainFrame->ResetToDeviceList();
        }
    }
}

int QZClient::IsMainPage() {
    return m_pUi->stackedWidget->currentIndex() == DEF_QZCLIENT_PAGE_MAINFRAME ? 1 : 0;
}

void QZClient::OnLoginSuccess() {
    // The signed-in user, read again for every step.
    auto userId = [] { return CQZUserInfoMgr::GetInstance()->GetUserInfo().userid; };
    if (ILogicDeivceList* pDeviceList = Lookup<ILogicDeivceList>(DEF_QZ_INTERFACE_ID_LOGICDEVICELIST)) {
        pDeviceList->Refresh();
    }
    CCameraGroupCache::GetInstance()->ReloadForCurrentUser();
    if (auto* pFrameImages = Lookup<ILogicLoadCameraFrameImg>(DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG)) {
        pFrameImages->Reload(userId());
    }
    if (ILogicAlertMsg* pAlerts = Lookup<ILogicAlertMsg>(DEF_QZ_INTERFACE_ID_LOGICALERTMSG)) {
        pAlerts->SetUserId(userId());
    }
    if (auto* pCloudHttp =
            Lookup<ILogicCameraShowCloudStorageHttp>(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGEHTTP)) {
        if (ILogicCloudStorageImage* pCloudImages = pCloudHttp->GetCloudStorageImage()) {
            pCloudImages->SetUserId(userId());
        }
    }
    if (ICloudStorageDownloadMgr* pDownloads = globalGetCloudStorageDownloadMgr()) {
        pDownloads->LoadUserDownloads(userId());
    }
    CCloudStorageTipBuyCache::GetInstance()->Load();
    CLumadeskDA::Instance()->StartHomePageTime();
    CLumadeskDA::Instance()->EndLoginPageTime();
}

void QZClient::Logout() {
    CQZUserInfoMgr* pSession = CQZUserInfoMgr::GetInstance();
    // Nobody is signed in (the sign-in ended already): nothing to end, and a download list saved by that end
    // stays as it was.
    if (pSession->GetAccountType() == enum_account_type_none) {
        return;
    }
    // Full screen ends first, whichever page holds it, while the main frame is still shown: the area goes back
    // into its place there and is laid out in it before the sign-in page hides the frame, and no window of its
    // own stays behind. The pages closed below then find it ended.
    if (IUIQZVideoShowMain* pVideo = Lookup<IUIQZVideoShowMain>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN)) {
        pVideo->ToggleFullScreen(false);
    }
    ICameraShowMgr* pCameraShow = globalGetCameraShowMgr();
    if (ICloudStorageDownloadMgr* pDownloads = globalGetCloudStorageDownloadMgr()) {
        pDownloads->SaveAndStopAll();
    }
    m_pUi->widget_AD->hide();
    m_pUi->widget_AD->Clear();
    if (pCameraShow) {
        pCameraShow->CloseAllAtSignInEnd();
    }
    if (auto* pCloudPlayback = Lookup<ILogicCameraShowCloudStorage>(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGE)) {
        pCloudPlayback->ClearDevice();
    }
    // The cameras' last pictures kept in memory belong to this account.
    if (auto* pFrameImages = Lookup<ILogicLoadCameraFrameImg>(DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG)) {
        pFrameImages->ClearPendingRequests();
    }
    pSession->ClearDeviceMaps();
    pSession->SetAccountType(enum_account_type_none);
    // The PIN a camera accepted never outlives the session.
    globalClearLastAcceptedPinCode();
    CLumadeskDA::Instance()->EndHomePageTime();
    CLumadeskDA::Instance()->StartLoginPageTime();
    if (IUIMain* pMain = Lookup<IUIMain>(DEF_QZ_INTERFACE_ID_UIMAIN)) {
        pMain->SetPage(DEF_QZCLIENT_PAGE_LOGIN);
    }
    if (IUILogin* pLogin = Lookup<IUILogin>(DEF_QZ_INTERFACE_ID_UILOGIN)) {
        pLogin->SetPage(DEF_LOGIN_PAGE_ACCOUNT);
        pLogin->ClearAutoLogin();
    }
    if (IUIDeviceList* pDeviceList = Lookup<IUIDeviceList>(DEF_QZ_INTERFACE_ID_UIDEVICELIST)) {
        pDeviceList->ClearList();
    }
    // The feedback popup outlives its hiding; what this account's user typed there goes with the sign-in.
    if (IUIMainFrame* pFrame = Lookup<IUIMainFrame>(DEF_QZ_INTERFACE_ID_UIMAINFRAME)) {
        pFrame->CloseFeedBackDlg();
    }
    if (auto* pAlertClip = Lookup<IUIQZVideoShowAlertMsg>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWALERTMSG)) {
        pAlertClip->Reset();
    }
    if (IUIAlertMsgList* pAlertList = Lookup<IUIAlertMsgList>(DEF_QZ_INTERFACE_ID_UIALERTMSGLIST)) {
        pAlertList->ClearModel();
    }
    if (IUIQZVideoShowMain* pVideo = Lookup<IUIQZVideoShowMain>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN)) {
        pVideo->SetPage(DEF_VIDEOSHOW_PAGE_WELCOME);
    }
    if (IPBaseCameraStateMgr* pCameraStates = globalGetCameraStateMgr()) {
        pCameraStates->UnInit();
    }
    // A signed-out client keeps no credentials; the user id stays for the per-user files.
    STRU_USER_INFO userInfo = pSession->GetUserInfo();
    userInfo.token.clear();
    userInfo.token_secret.clear();
    pSession->SetUserInfo(userInfo);
    pSession->SetMWOAuthToken(STRU_WQ_OAUTH_TOKEN());
    pSession->SetFacebookToken(STRU_FACEBOOK_TOKEN());
}

QWidget* QZClient::GetMainWidget() {
    return this;
}

void QZClient::ShowTitleAd() {
    if (IsMainPage() == 1 && m_pUi->widget_AD->LoadAd()) {
        m_pUi->widget_AD->show();
    }
}

void QZClient::ShowLoginAdDialog() {
    IUIQZVideoShowMain* pVideo = Lookup<IUIQZVideoShowMain>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN);
    if (!pVideo || pVideo->GetCurrentPage() != DEF_VIDEOSHOW_PAGE_WELCOME) {
        return;
    }
    CUIADAPPCenterShowOnceWhenLogin popup(this);
    if (!popup.LoadAd()) {
        return;
    }
    popup.resize(popup.GetAdImageSize());
    const QRect rect = globalCalcPopupRect(&popup, this);
    if (!rect.isNull()) {
        popup.setGeometry(rect);
    }
    popup.exec();
}

bool QZClient::IsWindowShown() {
    return m_bShown;
}

CUIQZLogin* QZClient::GetLoginPage() {
    return qobject_cast<CUIQZLogin*>(m_pUi->stackedWidget->widget(DEF_QZCLIENT_PAGE_LOGIN));
}

IQZInterface* QZClient::LookupPage(int iPage, int iId) {
    if (!m_pUi) {
        return nullptr;  // the window is being destroyed
    }
    IQZInterfaceMgr* pPage = dynamic_cast<IQZInterfaceMgr*>(m_pUi->stackedWidget->widget(iPage));
    return pPage ? pPage->GetInterface(iId) : nullptr;
}

IQZInterface* QZClient::GetInterface(int iId) {
    switch (iId) {
    case DEF_QZ_INTERFACE_ID_UIMAIN:
        return static_cast<IUIMain*>(this);
    case DEF_QZ_INTERFACE_ID_LOGICLOGIN:
        return m_pLogicLogin ? static_cast<ILogicLogin*>(m_pLogicLogin) : nullptr;
    case DEF_QZ_INTERFACE_ID_LOGICALERTMSG:
        return m_pLogicAlertMsg ? static_cast<ILogicAlertMsg*>(m_pLogicAlertMsg) : nullptr;
    case DEF_QZ_INTERFACE_ID_LOGICDEVICELIST:
        return m_pLogicDeviceList ? static_cast<ILogicDeivceList*>(m_pLogicDeviceList) : nullptr;
    case DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG:
        return m_pLogicLoadCameraFrameImg ? static_cast<ILogicLoadCameraFrameImg*>(m_pLogicLoadCameraFrameImg)
                                          : nullptr;
    case DEF_QZ_INTERFACE_ID_LOGICWEBIMAGECACHE:
        return m_pLogicWebImageCache ? static_cast<ILogicWebImageCache*>(m_pLogicWebImageCache) : nullptr;
    case DEF_QZ_INTERFACE_ID_LOGICREGISTER:
        return m_pLogicRegister ? static_cast<ILogicRegister*>(m_pLogicRegister) : nullptr;
    case DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGEHTTP:
        return m_pLogicCameraShowCloudStorage
                   ? static_cast<ILogicCameraShowCloudStorageHttp*>(m_pLogicCameraShowCloudStorage)
                   : nullptr;
    case DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGE:
        return m_pCameraShowLogicCloudStorage
                   ? static_cast<ILogicCameraShowCloudStorage*>(m_pCameraShowLogicCloudStorage)
                   : nullptr;
    case DEF_QZ_INTERFACE_ID_LOGICCLOUDSTORAGEBUYHTTP:
        return m_pLogicCloudStorageBuy ? static_cast<ILogicCloudStorageBuyHttp*>(m_pLogicCloudStorageBuy) : nullptr;
    case DEF_QZ_INTERFACE_ID_LOGICBINDDEVICE:
        return m_pLogicBindDevice ? static_cast<ILogicBindDevice*>(m_pLogicBindDevice) : nullptr;
    case DEF_QZ_INTERFACE_ID_UIREGISTER:
    case DEF_QZ_INTERFACE_ID_UIFORGOTPASSWORD:
    case DEF_QZ_INTERFACE_ID_UILOGIN:
        return LookupPage(DEF_QZCLIENT_PAGE_LOGIN, iId);
    case DEF_QZ_INTERFACE_ID_UIALERTMSGLIST:
    case DEF_QZ_INTERFACE_ID_UIBINDDEVICE:
    case DEF_QZ_INTERFACE_ID_UIDEVICELIST:
    case DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN:
    case DEF_QZ_INTERFACE_ID_UICAMERAVIDEOSHOWMAIN:
    case DEF_QZ_INTERFACE_ID_UIVIDEOSHOWALERTMSG:
    case DEF_QZ_INTERFACE_ID_UIMAINFRAME:
    case DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEWATCH:
    case DEF_QZ_INTERFACE_ID_UICLOUDSTORAGELIST:
    case DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEBUY:
        return LookupPage(DEF_QZCLIENT_PAGE_MAINFRAME, iId);
    default:
        // Ids outside 1 to 24, and the logic objects this build of the client does not have.
        return nullptr;
    }
}

int QZClient::HitTest(const QPoint& pt, int iWidth, int iHeight) {
    const bool maxOrMin = isMaximized() || isMinimized();
    return globalMainWindowHitTest(pt, QSize(iWidth, iHeight), maxOrMin, m_pUi->widgetTitle->y(),
                                   m_pUi->widgetTitle->height(), IsOnTitleControl(pt));
}

bool QZClient::IsOnTitleControl(const QPoint& pt) {
    const QWidget* controls[] = {m_pUi->pushButton_max, m_pUi->pushButton_restore, m_pUi->pushButton_min,
                                 m_pUi->pushButton_close, m_pUi->widget_AD};
    for (const QWidget* pControl : controls) {
        if (globalIsPointOnWidget(pControl, this, pt)) {
            return true;
        }
    }
    return false;
}

int QZClient::NcHitTest(const QPoint& ptGlobal) {
    return HitTest(mapFromGlobal(ptGlobal), width(), height());
}

void QZClient::OnNcLButtonDown() {
    if (ICameraShowMgr* pCameraShow = globalGetCameraShowMgr()) {
        pCameraShow->OnGlobalMousePress(1);
    }
}

void QZClient::OnNcLButtonDblClk(const QPoint& ptGlobal) {
    const QPoint pt = mapFromGlobal(ptGlobal);
    if (!globalIsTitleDoubleClick(pt, size(), m_pUi->widgetTitle->height(), IsOnTitleControl(pt))) {
        return;
    }
    if (isMaximized() || isMinimized()) {
        showNormal();
    } else {
        showMaximized();
    }
}

void QZClient::slot_btnClickMin() {
    showMinimized();
}

void QZClient::slot_btnClickMax() {
    showMaximized();
}

void QZClient::slot_btnClickRestore() {
    showNormal();
}

void QZClient::slot_btnClickClose() {
    close();
}

void QZClient::slot_systemSuspend() {
    if (ICameraShowMgr* pCameraShow = globalGetCameraShowMgr()) {
        pCameraShow->OnSystemSuspend();
    }
}

void QZClient::resizeEvent(QResizeEvent* pEvent) {
    const bool maximized = isMaximized();
    QPushButton* pShown = maximized ? m_pUi->pushButton_restore : m_pUi->pushButton_max;
    QPushButton* pHidden = maximized ? m_pUi->pushButton_max : m_pUi->pushButton_restore;
    const bool hadFocus = pHidden->hasFocus();
    pShown->show();
    pHidden->hide();
    if (hadFocus) {
        pShown->setFocus(Qt::OtherFocusReason);
    }
    QMainWindow::resizeEvent(pEvent);
    if (auto* pMainFrame = qobject_cast<CUIQZMainFrame*>(MainFramePage())) {
        pMainFrame->UpdatePopupGeometry();
    }
}

void QZClient::moveEvent(QMoveEvent* pEvent) {
    QMainWindow::moveEvent(pEvent);
    if (auto* pMainFrame = qobject_cast<CUIQZMainFrame*>(MainFramePage())) {
        pMainFrame->UpdatePopupGeometry();
    }
}

void QZClient::closeEvent(QCloseEvent* pEvent) {
    ICameraShowMgr* pCameraShow = globalGetCameraShowMgr();
    // At the session's end nobody answers: a running recording is saved as the tiles close.
    if (pCameraShow && !globalIsSessionEnding() && !pCameraShow->ConfirmLeaveLiveView()) {
        pEvent->ignore();
        return;
    }
    if (ICloudStorageDownloadMgr* pDownloads = globalGetCloudStorageDownloadMgr()) {
        pDownloads->SaveAndStopAll();
    }
    // The last usage reports, and the open analytics events as cancelled, leave before the tiles close
    // (they find nothing open then).
    CQZClientDAMgr::Instance()->ReportAllOnExit();
    CLumadeskDA::Instance()->FlushAllEvents();
    if (pCameraShow) {
        pCameraShow->CloseAllOnExit();
    }
    if (IPBaseCameraStateMgr* pCameraStates = globalGetCameraStateMgr()) {
        pCameraStates->UnInit();
    }
    if (auto* pCloudPlayback = Lookup<ILogicCameraShowCloudStorage>(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGE)) {
        pCloudPlayback->ClearDevice();
    }
    if (IUIDeviceList* pDeviceList = Lookup<IUIDeviceList>(DEF_QZ_INTERFACE_ID_UIDEVICELIST)) {
        pDeviceList->ClearList();
    }
    QMainWindow::closeEvent(pEvent);
}

void QZClient::slot_stackedWidgetCurrentChanged(int iIndex) {
    CQZClientDAMgr* pDA = CQZClientDAMgr::Instance();
    if (iIndex == DEF_QZCLIENT_PAGE_LOGIN) {
        pDA->SendShowLoginPage();
        pDA->SendHideHomePage(false);
    } else if (iIndex == DEF_QZCLIENT_PAGE_MAINFRAME) {
        pDA->SendHideLoginPage(false);
        pDA->SendShowHomePage();
    }
}

void QZClient::showEvent(QShowEvent* pEvent) {
    m_bShown = true;
    m_pFramelessFilter->Attach();
    // The group cells' control bars are shown again by their group view.
    for (const QPointer<QDialog>& pDialog : std::as_const(m_listHiddenDialogs)) {
        if (pDialog && !pDialog->inherits("CCameraShowGroupItemBottomPanel")) {
            pDialog->show();
        }
    }
    m_listHiddenDialogs.clear();
    if (ICameraShowMgr* pCameraShow = globalGetCameraShowMgr()) {
        pCameraShow->SetMainWindowVisible(0);
    }
    QMainWindow::showEvent(pEvent);
}

void QZClient::hideEvent(QHideEvent* pEvent) {
    // Floating popups would stay on the screen without their window. Only those shown now come back with
    // the window; a modal question is left to the window system, so that hiding does not answer it.
    for (QDialog* pDialog : findChildren<QDialog*>()) {
        if (pDialog->isVisible() && !pDialog->isModal()) {
            m_listHiddenDialogs.append(pDialog);
            pDialog->hide();
        }
    }
    if (ICameraShowMgr* pCameraShow = globalGetCameraShowMgr()) {
        pCameraShow->SetMainWindowVisible(1);
    }
    m_bShown = false;
    QMainWindow::hideEvent(pEvent);
}

void QZClient::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::LanguageChange) {
        m_pUi->retranslateUi(this);
        RetranslateTitle();
    }
    QMainWindow::changeEvent(pEvent);
}
