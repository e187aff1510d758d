#pragma once
// The right-hand video area of the main frame: a stack of six pages (welcome, live view, alert clip
// viewer, cloud-storage watch, cloud-storage purchase, add-camera wizard) of which one shows. Every
// component switches the page through SetPage (registry id 14), which first stops what the page left was
// doing. The area also answers, in the registry chain, for the widgets it hosts, and it is the window
// that goes full screen.

#include <array>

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

    // 6, 14 and 22 from the area and its own pages, the ids of the hosted pages (16, 18) from them; every
    // other id from the live-view area (15).
    IQZInterface* GetInterface(int iId) override;
    // Pages 2 (alert clip viewer) and 3 (cloud watch) come from libraries above this one: the main frame
    // makes them and hands them over before Init. The area lays the page's widget out on the page's host,
    // asks it for its registry ids, binds it at Init and re-places its popups. A null page (or a second
    // one) takes the page's widget off the host; its owner deletes it. Any other page number is ignored.
    void SetHostedPage(int iPage, IVideoShowHostedPage* pPage);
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
    // The pages of other subsystems by page number (null where the area builds the page itself or
    // nothing was handed over), in the order they are bound and re-placed.
    std::array<IVideoShowHostedPage*, DEF_VIDEOSHOW_PAGE_BINDDEVICE + 1> m_arrHostedPages{};
    CUICloudStorageBuyMain* m_pCloudStorageBuy = nullptr;
    CUIBindDeviceMain* m_pBindDevice = nullptr;
    bool m_bFullScreen = false;
};
