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

    // 14 this area; 6, 16, 18 and 22 from the pages it hosts (none yet); every other id from the
    // live-view area (15).
    IQZInterface* GetInterface(int iId) override;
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
    // Hosts of the pages of other subsystems, empty until their widgets are placed there.
    QWidget* m_pPageAlertMsg = nullptr;
    QWidget* m_pPageCloudStorageWatch = nullptr;
    QWidget* m_pPageCloudStorageBuy = nullptr;
    QWidget* m_pPageBindDevice = nullptr;
    bool m_bFullScreen = false;
};
