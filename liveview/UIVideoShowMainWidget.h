#pragma once
// The right-hand video area of the main frame: a stack of six pages (welcome, live view, alert clip
// viewer, cloud-storage watch, cloud-storage purchase, add-camera wizard) of which one shows. Every
// component switches the page through SetPage (registry id 14), which first stops what the page left was
// doing. The area also answers, in the registry chain, for the widgets it hosts, and it is the window
// that goes full screen.

#include <functional>

#include "TransparentWidgets.h"
#include "interface/IUIQZVideoShowMain.h"

class IUIQZVideoShowAlertMsg;

// Page 2, the alert clip viewer, lives in alerts/ (a library above this one): the main frame makes it and
// hands it over with the two operations the area calls besides the registry interface.
struct STRU_VIDEOSHOW_ALERTMSG_PAGE {
    QWidget* pWidget = nullptr;
    IUIQZVideoShowAlertMsg* pViewer = nullptr;
    std::function<void()> fnConnectAlertLogic;    // at Init
    std::function<void()> fnUpdatePopupGeometry;  // after the main window moved
};

class QLabel;
class CStackedWidgetBottomRightTransparent;
class CUICameraShowMainWidget;
class CUICloudStorageBuyMain;
class CUIBindDeviceMain;
class IVideoShowHostedPage;

class CUIVideoShowMainWidget : public CWidgetBottomRightTransparent, public IUIQZVideoShowMain, public IQZInterfaceMgr {
    Q_OBJECT
public:
    explicit CUIVideoShowMainWidget(QWidget* pParent = nullptr);
    ~CUIVideoShowMainWidget() override;

    // IUIQZVideoShowMain
    QWidget* GetWidget() override { return this; }
    void SetPage(int iPage) override;
    int GetCurrentPage() override;
    void ToggleFullScreen(bool bOn) override;
    bool IsFullScreen() override { return m_bFullScreen; }

    // 6, 14, 16, 18 and 22 from the area and its pages; every other id from the live-view area (15).
    IQZInterface* GetInterface(int iId) override;
    // The cloud watch page (page 3), made by the main frame before Init; the area lays it out and asks it
    // for id 18.
    void SetCloudStorageWatchPage(IVideoShowHostedPage* pPage);
    // Once, after the main window and its logic objects exist.
    void Init();
    // After the main window moved or was resized: the floating windows of the pages follow.
    void UpdatePopupGeometry();
    void OnMainPageShown() {}

    CUICameraShowMainWidget* GetCameraShowMain() const { return m_pCameraShowMain; }
    // Puts the clip viewer on page 2; before Init.
    void SetAlertMsgPage(const STRU_VIDEOSHOW_ALERTMSG_PAGE& page);

protected:
    void changeEvent(QEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;

private:
    void RetranslateUi();
    QWidget* StackedPage(int iPage) const;

    CStackedWidgetBottomRightTransparent* m_pStacked = nullptr;
    CUICameraShowMainWidget* m_pCameraShowMain = nullptr;
    QWidget* m_pWelcome = nullptr;
    QLabel* m_pLabelWelcome = nullptr;
    // Hosts of the pages of other subsystems, filled when the main frame hands their widgets over.
    QWidget* m_pPageAlertMsg = nullptr;
    STRU_VIDEOSHOW_ALERTMSG_PAGE m_alertMsgPage;
    QWidget* m_pPageCloudStorageWatch = nullptr;
    IVideoShowHostedPage* m_pCloudStorageWatch = nullptr;
    CUICloudStorageBuyMain* m_pCloudStorageBuy = nullptr;
    CUIBindDeviceMain* m_pBindDevice = nullptr;
    bool m_bFullScreen = false;
};
