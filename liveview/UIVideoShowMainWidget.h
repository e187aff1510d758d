#pragma once
// The right-hand video area of the main frame: a stack of six pages (welcome, live view, alert clip
// viewer, cloud-storage watch, cloud-storage purchase, add-camera wizard) of which one shows. Every
// component switches the page through SetPage (registry id 14), which first stops what the page left was
// doing. The area also answers, in the registry chain, for the widgets it hosts, and it is the window
// that goes full screen.

#include "TransparentWidgets.h"
#include "interface/IUIQZVideoShowMain.h"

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
    // Hosts of the pages of other subsystems; the alert clip viewer page stays empty until its widget
    // exists, the cloud-storage watch page until the main frame hands it over.
    QWidget* m_pPageAlertMsg = nullptr;
    QWidget* m_pPageCloudStorageWatch = nullptr;
    IVideoShowHostedPage* m_pCloudStorageWatch = nullptr;
    CUICloudStorageBuyMain* m_pCloudStorageBuy = nullptr;
    CUIBindDeviceMain* m_pBindDevice = nullptr;
    bool m_bFullScreen = false;
};
