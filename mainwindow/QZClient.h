#pragma once
// The client's only top-level window. It is frameless and draws its own title bar, shows the sign-in page
// or the main frame, is the root of the interface registry (IQZInterfaceMgr) and the main window seen by
// every component (IUIMain, id 13): it carries out the fan-out after a sign-in, the sign-out and, when
// it is closed, the client's shutdown. A second start of the client brings it to the front.

#include <QDialog>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QSet>

#include "QZHitTest.h"
#include "interface/IUIMain.h"
#include "interface/QZInterface.h"

namespace Ui {
class QZClientClass;
}

class CLogicBindDevice;
class CLogicDeviceList;
class CLogicLogin;
class CLogicAlertMsg;
class CLogicRegister;
class CLogicAppConfig;
class CLogicWebImageCache;
class CLogicLoadCameraFrameImg;
class CLogicCameraShowCloudStorage;
class CCameraShowLogicCloudStorage;
class CLogicCloudStorageBuy;
class CUIQZLogin;
class CUIQZMainFrame;
class CQZWakeUpServer;

class QZClient : public QMainWindow, public IUIMain, public IQZInterfaceMgr, public IQZFramelessWindow {
    Q_OBJECT
public:
    explicit QZClient(QWidget* pParent = nullptr, Qt::WindowFlags flags = {});
    ~QZClient() override;

    // Start-up wiring once the window is registered (g_pMainWindow), before it is first shown.
    void Init();
    // The main frame (page 1), built the first time it is needed: on the way to the main page, or when asked
    // for here. Until then the registry answers null for the ids of its pages and video area; once built it
    // is wired as Init wires the pages that exist at start-up. Null when another widget stands in its place.
    CUIQZMainFrame* EnsureMainFrame();
    // Whether a second start may bring the window to the front (cleared while the update holds it).
    void SetActivateEnabled(bool bEnabled);
    // A second start of the client asked for the window: shown, restored, raised and activated; while that is
    // not enabled, signal_wakeUpHeld goes to the update instead.
    void ActivateFromOtherInstance();

    // IUIMain
    void SetPage(int iPage) override;
    int IsMainPage() override;
    void OnLoginSuccess() override;
    void Logout() override;
    QWidget* GetMainWidget() override;
    void ShowTitleAd() override;
    void ShowLoginAdDialog() override;
    bool IsWindowShown() override;

    // The registry root. The pages of the stacked widget answer their own ids as sub-registries
    // (IQZInterfaceMgr): the sign-in page 8, 9 and 11, the main frame, once built, the ids of its pages and
    // video area.
    IQZInterface* GetInterface(int iId) override;

    // Hit test of a point in window coordinates for a window of that size.
    int HitTest(const QPoint& pt, int iWidth, int iHeight);
    // The point (window coordinates) lies on a visible title button or on the visible title advert.
    bool IsOnTitleControl(const QPoint& pt);

    int NcHitTest(const QPoint& ptGlobal) override;
    void OnNcLButtonDown() override;
    void OnNcLButtonDblClk(const QPoint& ptGlobal) override;

signals:
    // A second start of the client asked for the window while the update holds it.
    void signal_wakeUpHeld();

public slots:
    void slot_btnClickMin();
    void slot_btnClickMax();
    void slot_btnClickRestore();
    void slot_btnClickClose();

protected:
    void resizeEvent(QResizeEvent* pEvent) override;
    void moveEvent(QMoveEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private slots:
    void slot_systemSuspend();
    void slot_stackedWidgetCurrentChanged(int iIndex);

private:
    void InitWindow();
    void RetranslateTitle();
    void ConnectTitleButtons();
    IQZInterface* LookupPage(int iPage, int iId);
    // The widget on page 1 if there is one yet (the main frame, or what stands in its place), else null.
    QWidget* MainFramePage() const;
    // The components' name-based signal bus: the components that exist and have not joined yet enter their
    // signals, every component is connected to those, and the newcomers also to the signals entered before.
    void JoinSignalBus();
    // The sign-in page, null when another widget stands in its place.
    CUIQZLogin* GetLoginPage();
    template <typename T>
    T* Lookup(int iId) {
        return dynamic_cast<T*>(GetInterface(iId));
    }

    Ui::QZClientClass* m_pUi;
    bool m_bInitDone = false;
    bool m_bBuildingMainFrame = false;
    // The signals entered on the bus so far, and the ids whose components have joined it.
    typeQZSignalMap m_mapSignals;
    QSet<int> m_setBusIds;
    bool m_bActivateEnabled = true;
    bool m_bShown = false;
    CQZFramelessWindowFilter* m_pFramelessFilter;
    CQZWakeUpServer* m_pWakeUpServer;
    // The logic objects, created with the window (the device list first) and deleted with it in the same
    // order.
    CLogicDeviceList* m_pLogicDeviceList;
    CLogicLogin* m_pLogicLogin;
    // The alert controller with its database worker thread.
    CLogicAlertMsg* m_pLogicAlertMsg;
    CLogicLoadCameraFrameImg* m_pLogicLoadCameraFrameImg = nullptr;
    // The cloud-recordings requests and the cloud thumbnails (id 20).
    CLogicCameraShowCloudStorage* m_pLogicCameraShowCloudStorage = nullptr;
    // The cloud playback logic (id 19), bound to the cloud watch page at start-up.
    CCameraShowLogicCloudStorage* m_pCameraShowLogicCloudStorage = nullptr;
    CLogicCloudStorageBuy* m_pLogicCloudStorageBuy = nullptr;
    CLogicWebImageCache* m_pLogicWebImageCache = nullptr;
    // The add-camera wizard's binding logic.
    CLogicBindDevice* m_pLogicBindDevice = nullptr;
    // The sign-up and password-reset logic.
    CLogicRegister* m_pLogicRegister = nullptr;
    // The requests that follow a sign-in, registered as the process's ILogicAppConfig; made last.
    CLogicAppConfig* m_pLogicAppConfig = nullptr;
    // Popups hidden with the window, shown again with it.
    QList<QPointer<QDialog>> m_listHiddenDialogs;
};

// The main window: set by main() once it is built, null again once main() has deleted it.
extern QZClient* g_pMainWindow;

// Takes the client's window down after the event loop, in this order: the registry answers null, the
// window's pages go while the window is whole, then its logic objects, then g_pMainWindow is cleared.
void globalDestroyMainWindow();
