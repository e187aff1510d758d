#pragma once
// CCameraShowOne: the single view, one camera at full size in the live-view area. It hosts the video
// surface, the state overlay (CVideoShowFailWidgetOne) and the SD-card time line, and carries the top bar
// (name, time, state label, SD-card date, close) and the bottom bar (play and pause, speed, quality,
// listening, full screen). It decides nothing about the camera: it shows what its tile logic tells it
// through IUIQZVideoShowOne and hands every user action to the tile logic or to the registry's pages.
//
// Snapshots and local recordings (CameraShowOneLocalRecord.cpp) save into the folder of CLiveLocalSave; a
// pan-tilt camera gets the pan-tilt pad (CUICameraPTZDirection); the MicroSD Card button leads into SD-card
// playback and the cloud button into cloud playback. The talk button is not offered in this build and
// stays hidden. Main thread only, except OnVideoFrame (a camera's decode thread), which only hands the
// picture to the surface.

#include <QImage>
#include <QPointer>
#include <QWidget>

#include "CameraShowItem.h"
#include "MenuSelect.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class CCameraShowSDCardControl;
class CLabelAutoClip;
class CUICameraShowLocalRecordTip;
class CUICameraShowNotifyPauseVideo;
class CUICameraPTZDirection;
class CUIADVideoPauseDlg;
class CUICameraShowWidget;
class CUICameraVideoShowCommonTip;
class CVideoShowFailWidgetOne;

class CCameraShowOne : public QWidget, public IUIQZVideoShowOne {
    Q_OBJECT

public:
    static constexpr int kSeekTipMs = 1500;
    // A local recording stops by itself after 30 minutes.
    static constexpr qint64 kMaxLocalRecordSeconds = 1800;
    static constexpr int kRecordCancelledTipMs = 1000;

    explicit CCameraShowOne(QWidget* parent = nullptr);
    ~CCameraShowOne() override;

    // IQZInterface: 0 the state overlay, 2 the open pan-tilt pad (null while it is closed).
    IQZInterface* QueryChildInterface(int iKind) override;

    // IUIQZVideoShowOne
    void Release() override;
    QWidget* GetWidget() override { return this; }
    void SetCameraShowItem(const STRU_CAMERASHOW_ITEM& item) override;
    void SetDeviceInfo(const STRU_DEVICE_INFO& device) override;
    void RefreshControls() override;
    void SetState(const STRU_CAMERASHOW_STATE_INFO& info) override;
    void SaveLastFrame() override;
    void SetPlayButtonState(bool bPlaying) override;
    void SetListenButtonState(bool bListening) override;
    // The engine's connect state is the percentage shown ("...30%" while connecting, "...90%" at video).
    void SetConnectProgress(QString strDeviceID, int iEngineState) override;
    void ShowTip(int iKind, QString strText) override;
    void EnableControls(bool bEnable) override;
    void EnableListenButtons(bool bEnable) override;
    void SetVideoQuality(int iQuality) override;
    void ShowCommonTip(QString strText, int iMilliseconds) override;
    void SetStreamRate(int iKBPerSecond) override;
    // iKind 0 hides the time, any other shows it ("hh:mm:ss live", or "Playback" in SD-card mode).
    void SetTimeLabel(int iKind, QDateTime time) override;
    void SetSDCardCurrentTime(QDateTime time) override;
    // The SD-card date button's text.
    void SetSDCardSummaryText(QString strText) override;
    void SetSDCardRecordInfo(QMap<QDateTime, uint> mapSpans, bool bEnd) override;
    void ClearSDCardRecordInfo() override;
    // The seek tip of SD-card playback, hidden after kSeekTipMs.
    void ShowSDCardSeekTip(QDateTime target, bool bForward, bool bAtLimit) override;
    void SetPlayMode(int iMode) override;
    void EnableControlsByMask(short sMask, bool bEnable) override;
    bool IsSDCardRecordInfoEmpty() override;
    QDateTime GetSDCardPlayStartTime(QDate day) override;
    unsigned GetSDCardRecordedSeconds(QDate day) override;
    int GetSDCardTimeLineScale() override;
    void OnSDCardKey(int iKey, bool bPressed) override;
    bool IsCursorOverControls() override;
    void OnLocalRecordTimeLimit(qint64 i64Seconds) override;
    void OnLocalRecordFailed() override;
    int ConfirmLeaveWhileRecording() override;
    void OnVideoFrame(const I420Picture& picture) override;
    void SetCameraInfoTexts(QString strEngine, QString strConnectType, QString strEngineID) override;
    void ToggleCameraInfo() override;

    // Play and Pause of the live page; the PIN page (state 1) takes them away, every other state gives
    // them back.
    void EnablePlayPauseButtons(bool bEnable);
    // The SD-card date popup (only in SD-card playback); a chosen day plays from its first recording.
    void ShowSDCardCalendar();
    CCameraShowSDCardControl* SDCardControl() const { return m_pSDCardControl; }
    int GetSDCardZoomLevel();

    // For the overlay and tests.
    CVideoShowFailWidgetOne* FailOverlay() const { return m_pOverlay; }
    CUICameraShowWidget* VideoSurface() const { return m_pVideo; }
    int PlayMode() const { return m_iPlayMode; }
    int ShownVideoQuality() const { return m_iVideoQuality; }
    CMenuSelectVideoResolution* QualityMenu() const { return m_pQualityMenu; }
    CMenuSelectSDCardPlaySpeed* SpeedMenu() const { return m_pSpeedMenu; }
    QWidget* InactivityNotice() const;
    QWidget* PauseAdvert() const;
    QWidget* CommonTip() const;
    CUICameraPTZDirection* PTZPad() const;
    CUICameraShowLocalRecordTip* LocalRecordTip() const;

public slots:
    void slot_btnClickMute();
    void slot_btnClickStopListen();
    void slot_btnClickShowFullScreen();
    void slot_btnClickShowNormal();
    void slot_btnClickVideoClose();
    void slot_btnClickVideoPlay();
    void slot_btnClickVideoPause();
    void slot_btnClickVideoResolution();
    void slot_videoResulotionSelectResult(int aiResult);
    void slot_btnClickSDCardPlaySelectSpeed();
    void slot_SDCardPlaySelectSpeedResult(int aiResult);
    void slot_btnClickSDCard();
    void slot_btnClickCloudStorage();
    void slot_btnClickSDCardBackOff();
    void slot_btnClickSDCardCalendar();
    void slot_videoshowDoubleClick();
    void slot_connectingLinkActived(QString astrLink);
    void slot_notifypausebtnClickPause();
    void slot_notifypausebtnClickContinueWatch();
    void slot_UIADClose();
    void slot_DestoryUICommonTip();
    void slot_btnTogglePTZDirection(bool abChecked);
    void slot_btnClickSnapCamera();
    void slot_btnClickLocalRecord(bool checked);
    void slot_notifyLocalRecordSave();
    void slot_notifyLocalRecordCancel();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void moveEvent(QMoveEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;

private:
    void BuildForm();
    QPushButton* MakeButton(const QString& strName, const QString& strToolTip, QWidget* pParent);
    // The SD-card speed button's text, and its description for screen readers.
    void SetSpeedText(const QString& strSpeed);
    ILogicCameraShowOne* Logic() const { return m_stItem.m_pLogicOne; }
    QString DeviceID() const;
    // Close the pause advert, the inactivity notice and the pan-tilt pad (and uncheck its button).
    void ClosePopups();
    void CloseInactivityNotice();
    // Opens the advert over a paused video when one is ready; it shows only while the view is on screen.
    void ShowPauseAdvert();
    void ClosePauseAdvert();
    void CloseCommonTip();
    void ShowOverlayPage(int iPage);
    // The masked still frame as the overlay's background, when the state asks for it.
    void ShowStillFrame(const STRU_CAMERASHOW_STATE_INFO& info);
    void UpdateNameWidth();
    void PlacePopups();
    void FitOverlay();
    // Popups appear only while the main window and this view are on screen.
    bool MayShowPopups() const;
    void SetFullScreenButtons(bool bFullScreen);
    void ClosePTZPad();
    // Unchecks the record button, closes the prompt, stops the recording and reports how it ended.
    void StopAndSaveLocalRecord();
    // The end of a recording: the prompt closed, the quality button back to the Play button's state.
    void EndLocalRecordControls();
    // CQZCommonShowDlg run modally; its result, and the check box's state through pCheckState.
    int RunDialog(QWidget* pParent, const QString& strText, int iButtonMask, const QString& strOK,
                  const QString& strCancel, bool bPlainText, int iCheckState = 0, const QString& strCheck = QString(),
                  int* pCheckState = nullptr);
    // The dialog of a saved file: the HTML message over the file's folder, "Opening folder" and "Cancel";
    // OK shows the file in the file manager.
    void ShowSavedFileDialog(const QString& strHtmlMessage, const QString& strPath, bool bDontRemind);

    // Form.
    QWidget* m_pTopLeft = nullptr;
    CLabelAutoClip* m_pName = nullptr;
    QWidget* m_pTopLine = nullptr;
    QLabel* m_pTime = nullptr;
    QLabel* m_pState = nullptr;
    QPushButton* m_pCalendar = nullptr;
    QPushButton* m_pCloudStorage = nullptr;
    QPushButton* m_pSDCard = nullptr;
    QPushButton* m_pSDCardBackOff = nullptr;
    QPushButton* m_pVideoClose = nullptr;
    QStackedWidget* m_pVideoStack = nullptr;
    QWidget* m_pOverlayPage = nullptr;  // page_2
    CUICameraShowWidget* m_pVideo = nullptr;
    CVideoShowFailWidgetOne* m_pOverlay = nullptr;
    QStackedWidget* m_pBottomLeft = nullptr;
    QWidget* m_pLivePage = nullptr;
    CCameraShowSDCardControl* m_pSDCardControl = nullptr;
    QPushButton* m_pPause = nullptr;
    QPushButton* m_pPlay = nullptr;
    QPushButton* m_pLocalRecord = nullptr;
    QPushButton* m_pSnapCamera = nullptr;
    QPushButton* m_pTalk = nullptr;
    QPushButton* m_pPTZ = nullptr;
    QWidget* m_pLine = nullptr;
    QPushButton* m_pChangeSpeed = nullptr;
    QPushButton* m_pResolution = nullptr;
    QPushButton* m_pStopListen = nullptr;
    QPushButton* m_pMute = nullptr;
    QPushButton* m_pShowNormal = nullptr;
    QPushButton* m_pShowFullScreen = nullptr;

    // Open popups (null while closed).
    QPointer<CUICameraShowNotifyPauseVideo> m_pNotice;
    QPointer<CMenuSelectVideoResolution> m_pQualityMenu;
    QPointer<CUIADVideoPauseDlg> m_pPauseAdvert;
    QPointer<CUICameraVideoShowCommonTip> m_pCommonTip;
    QPointer<CMenuSelectSDCardPlaySpeed> m_pSpeedMenu;
    QPointer<CUICameraShowLocalRecordTip> m_pLocalRecordTip;
    QPointer<CUICameraPTZDirection> m_pPTZPad;

    bool m_bPTZCapable = false;
    int m_iPlayMode = 0;
    STRU_CAMERASHOW_ITEM m_stItem;
    int m_iVideoQuality = 4;
};
