#pragma once
// CUICloudStorageWatchMain (registry id 18): the cloud playback page, page 3 of the video area. A top bar
// (camera name, playback time, state badge, date button, thumbnail and back-to-live buttons), the video
// with the failure layer over it, and a bottom bar (snapshot, download, delete, the time-line control bar,
// speed, sound and full screen). The cloud playback logic (id 19) drives it through IUIQZCloudStorageWatch;
// the page turns clicks into calls on that logic and owns its floating popups (common tip, range tip,
// renew prompt, speed menu), which are frameless tool windows placed in screen coordinates and shown only
// while the main window and the page are visible. GUI thread only, except ShowVideoFrame.

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>

#include "DlgCloudStorageWatchLeadBuy.h"
#include "MenuSelect.h"
#include "UICameraShowCloudStorageSelectTimeTip.h"
#include "UICameraVideoShowCommonTip.h"
#include "UICloudStorageImageShow.h"
#include "VideoShowHostedPage.h"
#include "interface/IUIQZCloudStorageWatch.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class CLabelAutoClip;
class CUICameraShowWidget;
class CCameraShowCloudStorageControl;
class CCloudStorageWatchFailWidget;
class ILogicCameraShowCloudStorage;

// Bits of EnableControls.
enum {
    enum_cloudwatch_controls_sound = 0x01,
    enum_cloudwatch_controls_calendar = 0x02,
    enum_cloudwatch_controls_bottomleft = 0x04,
    enum_cloudwatch_controls_ownonly = 0x08,
    enum_cloudwatch_controls_playpause = 0x10,
    enum_cloudwatch_controls_speed = 0x20,
    enum_cloudwatch_controls_thumbnail = 0x40,
};

class CUICloudStorageWatchMain : public QWidget, public IUIQZCloudStorageWatch, public IVideoShowHostedPage {
    Q_OBJECT

public:
    explicit CUICloudStorageWatchMain(QWidget* pParent = nullptr);
    ~CUICloudStorageWatchMain() override;

    // IVideoShowHostedPage
    QWidget* GetPageWidget() override { return this; }
    IQZInterface* GetInterface(int iId) override;
    void BindLogic() override;
    void UpdatePopupGeometry() override;

    // IUIQZCloudStorageWatch
    IUIQZCloudStorageImagesShow* GetImageBrowser() override;
    void SetDevice(const STRU_DEVICE_INFO& device) override;
    void FocusPinCode() override;
    void ResetPage() override;
    IUIQZVideoShowOneCloudStorageControl* GetCloudStorageControl() override;
    void EnableControls(int iMask, bool bEnabled) override;
    void SetDateText(QString strText) override;
    void ShowTip(QString strText) override;
    void ShowSelectTimeTip(bool bShow, QString strText) override;
    void HideSelectTimeTip() override;
    void ShowTimeTip(QDateTime dtTime, bool bToLeft, bool bAtLimit) override;
    void SetWatchState(const STRU_CLOUDSTORAGEWATCH_STATE& state) override;
    void SetStateBadge(int iKind, QString strText) override;
    void SetTimeLabel(bool bVisible, QDateTime dtTime) override;
    void OnPinCodeCheckResult(bool bRequestOk, bool bPinOk, int iCode) override;
    void OnHoldButton(int iKey, bool bPressed) override;
    void ShowRenewPrompt(QString strText, int iType, bool bShowRenew) override;
    void ShowVideoFrame(const unsigned char* pData, int iLength, int iWidth, int iHeight) override;

    // For tests.
    CCloudStorageWatchFailWidget* FailWidget() const { return m_pFailWidget; }
    CUICameraShowWidget* VideoWidget() const { return m_pVideo; }
    CDlgCloudStorageWatchLeadBuy* RenewPrompt() const { return m_pRenewPrompt; }
    CUICameraVideoShowCommonTip* CommonTip() const { return m_pCommonTip; }
    CUICameraShowCloudStorageSelectTimeTip* SelectTimeTip() const { return m_pSelectTimeTip; }
    CMenuSelectCloudStoragePlaySpeed* SpeedMenu() const { return m_pSpeedMenu; }
    CUICloudStorageImageShow* ImageBrowser() const { return m_pImageBrowser; }
    QPushButton* ThumbnailButton() const { return m_pShowCloudImage; }
    // The path of the last snapshot written, empty before.
    QString LastSnapshotPath() const { return m_strLastSnapshot; }

public slots:
    void slot_DestoryUICommonTip();
    void slot_connectingLinkActived(const QString& astrLink);
    void slot_btnClickCloudStorageBackOff();
    void slot_btnClickCloudStorageCalendar();
    void slot_btnClickMute();
    void slot_btnClickStopListen();
    void slot_btnClickShowFullScreen();
    void slot_btnClickShowNormal();
    void slot_videoshowDoubleClick();
    void slot_btnClickCloudStorageDel();
    void slot_btnCLickCloudStorageDownload();
    void slot_btnClickCloudStorageSnapshot();
    void slot_leadBuyClose(bool abToBuy, int aiType);
    void slot_btnClickCloudStoragePlaySelectSpeed();
    void slot_cloudStoragePlaySelectSpeedResult(int aiResult);
    void slot_btnClickShowCloudImage();
    void slot_cloudimageshowCloseMe(uint auiTime);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    void BuildForm();
    void RetranslateUi();
    void SetSpeedText(const QString& strSpeed);
    void SetBackToLiveImages();
    STRU_DEVICE_INFO Device() const;
    bool MayShowPopups() const;
    void PlacePopups();
    void FitFailWidget();
    void UpdateNameWidth(bool bCountBadgeOnlyWhenVisible);
    void GrabLastFrameAsBackground();
    void ShowFailurePage();
    void SetFullScreenButtons(bool bFull);
    void OpenPurchasePage();
    void ShowHowToUpdate();
    void ShowDeviceUnbound();
    void CloseImageBrowser();
    // Snapshot steps: the folder (asked when none is kept), then the file name inside it.
    QString SnapshotFolder();
    QString SnapshotPath(const QString& strFolder);
    bool WriteSnapshot(const QString& strPath, const QImage& image);

    ILogicCameraShowCloudStorage* m_pLogic = nullptr;
    CCameraShowCloudStorageControl* m_pControl = nullptr;  // widget_CloudStorage
    QPointer<CUICameraVideoShowCommonTip> m_pCommonTip;
    QPointer<CUICameraShowCloudStorageSelectTimeTip> m_pSelectTimeTip;
    QPointer<CDlgCloudStorageWatchLeadBuy> m_pRenewPrompt;
    QPointer<CMenuSelectCloudStoragePlaySpeed> m_pSpeedMenu;
    // The open thumbnail browser; null once it was closed, so late answers of the store find none.
    QPointer<CUICloudStorageImageShow> m_pImageBrowser;

    QWidget* m_pVideoTop = nullptr;
    QWidget* m_pVideoTopLeft = nullptr;
    CLabelAutoClip* m_pCameraName = nullptr;
    QWidget* m_pTopLine = nullptr;
    QLabel* m_pTime = nullptr;
    QLabel* m_pBadge = nullptr;
    QPushButton* m_pCalendar = nullptr;
    QPushButton* m_pShowCloudImage = nullptr;
    QPushButton* m_pBackToLive = nullptr;
    QStackedWidget* m_pVideoStack = nullptr;
    CUICameraShowWidget* m_pVideo = nullptr;
    QWidget* m_pFailPage = nullptr;  // page_2
    CCloudStorageWatchFailWidget* m_pFailWidget = nullptr;
    QWidget* m_pBottomLeft = nullptr;
    QPushButton* m_pSnapshot = nullptr;
    QPushButton* m_pSave = nullptr;
    QPushButton* m_pDelete = nullptr;
    QPushButton* m_pSpeed = nullptr;
    QPushButton* m_pStopListen = nullptr;
    QPushButton* m_pMute = nullptr;
    QPushButton* m_pShowNormal = nullptr;
    QPushButton* m_pShowFullScreen = nullptr;
    QString m_strLastSnapshot;
    // A range selection started by the download or delete button is open.
    bool m_bSelecting = false;
};
