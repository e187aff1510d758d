#pragma once
// The alert clip viewer, page 2 of the video area (registry id 16): the header with the camera's name, the
// alert's time and its type badge; the alert's picture with a message, or its clip, which the alert logic
// downloads and decrypts to the user's clip file and the clip player plays onto the painted surface; the
// thumbnail strip of an alert with several pictures; the bottom bar (previous, play/pause, position, next,
// delete, save, full screen, sound) and the arrow and space keys.
//
// The clip player calls the QZPlayViewHandler operations on its own threads: pictures go straight to the
// surface (which copies them under its lock); everything else only emits a signal, queued to the GUI
// thread, where all state changes happen.

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "UIVideoShowAlertMsgImgTumb.h"
#include "VideoShowHostedPage.h"
#include "interface/AlertMsgDefine.h"
#include "interface/IUIQZVideoShowAlertMsg.h"
#include "media/PBMediaPlayer.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class CLabelAutoClip;
class CSliderVideoShowAlertMsg;
class CUICameraShowWidgetDDraw;
class CUICameraVideoShowCommonTip;
class CUIVideoShowAlertMsgState;

// The operations of the clip player the viewer uses; the client plays through pbase::PBMediaPlayer, tests
// install a double through CUIVideoShowAlertMsg::SetPlayerFactory.
class IAlertClipPlayer {
public:
    virtual ~IAlertClipPlayer() = default;
    virtual void setHandler(pbase::QZPlayViewHandler* pHandler) = 0;
    virtual bool open(float fSpeed) = 0;
    virtual void play() = 0;
    virtual void togglePause() = 0;
    virtual void seekToFraction(double dFraction) = 0;
    virtual void seekToSeconds(int64_t i64Seconds) = 0;
    virtual void setMute(int iVolume) = 0;
    virtual void stop() = 0;
};
typedef std::function<std::unique_ptr<IAlertClipPlayer>(const std::string& strAddress)> typeAlertClipPlayerFactory;

class CUIVideoShowAlertMsg : public QWidget,
                             public IUIQZVideoShowAlertMsg,
                             public IVideoShowHostedPage,
                             public pbase::QZPlayViewHandler {
    Q_OBJECT
public:
    explicit CUIVideoShowAlertMsg(QWidget* pParent = nullptr);
    ~CUIVideoShowAlertMsg() override;

    // IUIQZVideoShowAlertMsg
    void ShowAlertMsg(STRU_DEVICE_INFO device, QPixmap picture, const STRU_QZLOGIC_ALERTMSG_INFO& alert) override;
    STRU_QZLOGIC_ALERTMSG_INFO GetCurrentAlertMsg() override { return m_alert; }
    void SetThumbnail(QPixmap picture) override;
    void Reset() override;
    void HideVideoWindow() override;
    void OnDeleteAlertMsgResult(bool bSuccess, QString strDeviceId, uint uiTime, int iType) override;
    void OnDownloadAlertVideoResult() override;
    void OnKeyPress(int iKey, int iAction) override;
    void EnablePreviousNext(bool bEnable) override;
    void SetFullScreen(bool bFullScreen) override;

    // pbase::QZPlayViewHandler (the player's threads)
    void onPlayProgress(double dPositionMs, int64_t i64DurationMs) override;
    void onVideoFrame(const unsigned char* pI420, int iWidth, int iHeight) override;
    void onDuration(int iSeconds) override;
    void onPlayEnd() override;
    void onPlayError(int iCode) override;

    // IVideoShowHostedPage
    QWidget* GetPageWidget() override { return this; }
    IQZInterface* GetInterface(int iId) override;
    // Once, at the video area's start-up: ConnectAlertLogic.
    void BindLogic() override { ConnectAlertLogic(); }
    // The clip and picture results of the alert logic come here.
    void ConnectAlertLogic();
    // Re-places the tip and the strip (screen coordinates of the video stack).
    void UpdatePopupGeometry() override;

    // "<camera name>_<yyyyMMddhhmmss>", the name made safe for a file name.
    QString GetDefaultBaseName() const;
    QString GetDefaultClipFileName() const;

    // Tests: the player the next OpenClip makes; null restores pbase::PBMediaPlayer.
    static void SetPlayerFactory(typeAlertClipPlayerFactory factory);
    int GetState() const { return m_iState; }
    bool IsPlaying() const { return m_bPlaying; }
    bool IsPlayEnd() const { return m_bPlayEnd; }
    bool HasPlayer() const { return m_pPlayer != nullptr; }
    CUIVideoShowAlertMsgImgTumb* GetThumbnailStrip() const { return m_pImgTumb.data(); }
    CUICameraVideoShowCommonTip* GetCommonTip() const;

signals:
    void signal_onPlayPositionChanged(int aiPos);
    void signal_onVideoOpend(int duration);
    void signal_onVideoPlayEnd();
    void signal_onVideoPlayError(int code);

public slots:
    void slot_onPlayPositionChanged(int aiPos);
    void slot_OnVideoOpend(int duration);
    void slot_onVideoPlayEnd();
    void slot_onVideoPlayError(int code);
    void slot_downloadAlertMsgVideoResult(QString astrVideoUrl, int aiResult, QString astrLocalPath);
    void slot_loadAlertVideoImgResult(QString astrImgUrl, int aiResult, QImage aoImg);
    void slot_btnClickAlertMsgVideoPre();
    void slot_btnClickAlertMsgVideoNext();
    void slot_btnClickAlertMsgVideoPlay();
    void slot_btnClickAlertMsgVideoPause();
    void slot_btnClickAlertMsgVideoDelete();
    void slot_btnClickAlertMsgVideoSaveAs();
    void slot_btnClickAlertMsgVideoMute();
    void slot_btnClickAlertMsgVideoUnMute();
    void slot_btnClickAlertMsgVideoShowFullScreen();
    void slot_btnClickAlertMsgVideoShowNormal();
    void slot_btnClickAlertMsgVideoGoBack();
    void slot_sliderValueChanged(int value);
    void slot_videoshowDoubleClick();
    void slot_videoshowStateBtnClickRetry();
    void slot_DestoryUICommonTip();

protected:
    void resizeEvent(QResizeEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;

private:
    void SetupUi();
    // "Full screen" while the area is in the main frame, "Restore" while it is in full screen.
    void SetFullScreenButtons(bool bFullScreen);
    void RetranslateUi();
    void OpenClip();
    void DeletePlayer();
    void ShowTip(const QString& strText);
    void PlaceTip();
    void PlaceThumbnailStrip();
    // The stack's page and the overlay for a state; a null cover keeps the overlay's cover.
    void RenderItemState(int iState, bool bClip, const QPixmap* pCover);
    void SetPlaybackControlsEnabled(bool bEnabled);
    QString ClipPath() const;
    // The save folder from the settings, asked for when unset; empty when the user chose none.
    QString SaveFolder();
    // strFolder + strName, or empty when the result would not lie directly inside strFolder.
    static QString TargetInside(const QString& strFolder, const QString& strName);
    QString DurationText(int iPosition, int iDuration) const;

    // The form.
    QWidget* m_pTop = nullptr;
    CLabelAutoClip* m_pLabelCameraName = nullptr;
    QLabel* m_pLabelAlertTime = nullptr;
    QLabel* m_pLabelAlertType = nullptr;
    QLabel* m_pLabelCameraState = nullptr;
    QPushButton* m_pBtnBackOff = nullptr;
    QStackedWidget* m_pStackedVideo = nullptr;
    CUICameraShowWidgetDDraw* m_pVideo = nullptr;
    CUIVideoShowAlertMsgState* m_pState = nullptr;
    QPushButton* m_pBtnPre = nullptr;
    QPushButton* m_pBtnPause = nullptr;
    QPushButton* m_pBtnPlay = nullptr;
    QPushButton* m_pBtnNext = nullptr;
    CSliderVideoShowAlertMsg* m_pSlider = nullptr;
    QLabel* m_pLabelDuration = nullptr;
    QPushButton* m_pBtnDelete = nullptr;
    QPushButton* m_pBtnSave = nullptr;
    QPushButton* m_pBtnShowNormal = nullptr;
    QPushButton* m_pBtnShowFullScreen = nullptr;
    QWidget* m_pListen = nullptr;
    QPushButton* m_pBtnUnMute = nullptr;
    QPushButton* m_pBtnMute = nullptr;

    STRU_QZLOGIC_ALERTMSG_INFO m_alert;
    std::unique_ptr<IAlertClipPlayer> m_pPlayer;
    bool m_bPlaying = false;
    int m_iState = enum_alertvideo_state_loading;
    bool m_bPlayEnd = false;
    // Written by onPlayProgress on the player's thread and by the GUI thread (play after the end, seeks,
    // OpenClip).
    std::atomic<int> m_iLastPos{0};
    int m_iDuration = 0;
    QPointer<CUICameraVideoShowCommonTip> m_pCommonTip;
    QPointer<CUIVideoShowAlertMsgImgTumb> m_pImgTumb;
    bool m_bStarted = false;
};
