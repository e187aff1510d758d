#pragma once
// Page 1 of the main window, shown after sign-in: a column of buttons on the left (the user's photo, the
// page tabs and the tool buttons), a side panel 195 px wide that slides open and shut and shows one of
// four pages (device list, device information, alerts, cloud storage), and the video area on the right.
// It opens the account popup, keeps the mark of the download button in the settings file, and answers
// the registry ids of its pages (IQZInterfaceMgr) besides its own (IUIMainFrame, id 17).

#include <QPointer>
#include <QWidget>

#include "QZHitTest.h"
#include "interface/IUIMainFrame.h"
#include "interface/QZInterface.h"

class CUIDeviceInfo;
class CUIMainFrameAlertMsgList;
class CUIFeedBack;
class QLabel;
class QParallelAnimationGroup;
class QPropertyAnimation;
class QPushButton;
class QStackedWidget;

// Pages of the side panel.
#define DEF_MAINFRAME_PAGE_DEVICELIST 0
#define DEF_MAINFRAME_PAGE_DEVICEINFO 1
#define DEF_MAINFRAME_PAGE_ALERTMSGLIST 2
#define DEF_MAINFRAME_PAGE_CLOUDSTORAGELIST 3

// Open width of the side panel.
#define DEF_MAINFRAME_SIDEPANEL_WIDTH 195

// Settings key of the download button's mark: "1" while downloads have not been looked at.
#define DEF_SETTING_CLOUDSTORAGE_VIDEO_SAVE_FLAG "CloudStorageVideoSaveFlag"

class CUIVideoShowMainWidget;

class CUIQZMainFrame : public QWidget, public IUIMainFrame, public IQZInterfaceMgr, public IQZHitTestReceiver {
    Q_OBJECT
public:
    explicit CUIQZMainFrame(QWidget* pParent = nullptr);
    ~CUIQZMainFrame() override;

    // IUIMainFrame
    void SetUserPhoto(const QPixmap& photo) override;
    void CloseFeedBackDlg() override;
    void RefreshDeviceInfo() override;
    void OnFeedBackResult(int iResult) override;
    void OnDeviceRenamed(QString strDeviceId, QString strNewName) override;
    void SetDownloadBadge(bool bNewDownloads) override;
    void ShowCloudStorageDownloadDlg() override;

    // Once the main window and its logic objects exist: the alert list's model and the video area's start
    // page.
    void Init();
    // Every entry into the main frame: the device list in the open panel, the badge read again.
    void ResetToDeviceList();
    // The ids of the pages and of the video area; 17 is the main frame itself.
    IQZInterface* GetInterface(int iId) override;

    // The video area's floating windows follow the window.
    void UpdatePopupGeometry();
    CUIVideoShowMainWidget* GetVideoShowMain() const { return m_pVideoShowMain; }

    void OpenSidePanel();
    void CloseSidePanel();

    // The bottom-right resize grip belongs to the main window.
    int NcHitTest(const QPoint& ptGlobal) override;

    // The feedback popup while it is open, else null.
    CUIFeedBack* GetFeedBackDlg() const;
    // Whether the cloud download dialog runs.
    bool IsDownloadDialogOpen() const { return m_bDownloadDlgOpen; }

public slots:
    void slot_btnClickedDeviceList(bool abChecked);
    void slot_btnClickedDeviceSet(bool abChecked);
    void slot_btnClickedAlertMsgList(bool abChecked);
    void slot_btnCLickedCloudStorageList(bool abChecked);
    void slot_btnClickShop();
    void slot_btnClickFeedBack();
    void slot_btnClickSet();
    void slot_btnClickCloudStorageDownload();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    void SetupUi();
    void RetranslateUi();
    void ClearAlerts();
    void ShowAccountPopup();
    bool IsDownloadBadgeStored() const;

    // The form.
    QWidget* m_pWidgetTab = nullptr;
    QLabel* m_pLabelPhoto = nullptr;
    QPushButton* m_pBtnDeviceList = nullptr;
    QPushButton* m_pBtnCloudStorageList = nullptr;
    QPushButton* m_pBtnAlertMsgList = nullptr;
    QPushButton* m_pBtnDeviceSet = nullptr;
    QPushButton* m_pBtnCloudStorageDownload = nullptr;
    QPushButton* m_pBtnFeedback = nullptr;
    QPushButton* m_pBtnShop = nullptr;
    QPushButton* m_pBtnSet = nullptr;
    QStackedWidget* m_pStackedSet = nullptr;
    CUIVideoShowMainWidget* m_pVideoShowMain = nullptr;
    CUIDeviceInfo* m_pDeviceInfo = nullptr;
    CUIMainFrameAlertMsgList* m_pAlertMsgList = nullptr;

    QParallelAnimationGroup* m_pPanelAnimation;
    QPropertyAnimation* m_pAnimMaxWidth = nullptr;
    QPropertyAnimation* m_pAnimMinWidth = nullptr;
    bool m_bDownloadDlgOpen = false;
    // The feedback popup from the first press of its button until CloseFeedBackDlg; it deletes itself
    // when it closes, also when the end of a sign-in closes it.
    QPointer<CUIFeedBack> m_pFeedBackDlg;
};
