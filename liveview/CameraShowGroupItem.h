#pragma once
// One camera of a camera group in the live-view grid: a title bar (name, time, state badge), the video
// surface, and over it, while not playing, the state overlay. A hover bar with the cell's controls floats
// over its bottom edge; short tips float over its video. The camera-show manager creates it with its cell
// logic, which drives it through IUIQZVideoShowGroupItem; the live-view area lays it into the grid and
// moves the selection (SetSelected).

#include <QDateTime>
#include <QWidget>

#include <atomic>

#include "CameraShowItem.h"

class QLabel;
class QStackedWidget;
class CCameraShowGroupItemBottomPanel;
class CLabelAutoClip;
class CUICameraShowWidget;
class CUICameraVideoShowCommonTip;
class CVideoShowFailWidgetGroupItem;

class CCameraShowGroupItem : public QWidget, public IUIQZVideoShowGroupItem {
    Q_OBJECT
public:
    explicit CCameraShowGroupItem(QWidget* pParent);
    ~CCameraShowGroupItem() override;

    static constexpr int kTextTipMs = 3000;
    static constexpr int kSeekTipMs = 1500;
    static constexpr int kBarHeight = 40;

    // IQZInterface
    IQZInterface* QueryChildInterface(int iKind) override;

    // IUIQZVideoShowGroupItem
    void Release() override;
    QWidget* GetWidget() override { return this; }
    void SetCameraShowItem(const STRU_CAMERASHOW_ITEM& item) override;
    void SetDeviceInfo(const STRU_DEVICE_INFO& device) override;
    void RefreshControls() override;
    void SetState(const STRU_CAMERASHOW_STATE_INFO& info) override;
    void SaveLastFrame() override;
    // The bar's play state: true shows Pause, false Play.
    void SetPlayButtonState(bool bPlaying) override;
    // The bar's listen state: true shows the stop-listening button.
    void SetListenButtonState(bool bListening) override;
    void SetConnectProgress(QString strDeviceID, int iPercent) override;
    void ShowTip(int iKind, QString strText) override;
    void EnableControls(bool bEnable) override;
    // The bar's pause and play buttons (kept until the bar exists).
    void EnableListenButtons(bool bEnable) override;
    // The bar's two listen buttons, when the bar exists.
    void EnableListenButton(bool bEnable) override;
    void SetStreamRate(int iKBPerSecond) override;
    // Kind 0 hides the time, any other shows it as "hh:mm:ss live".
    void SetTimeLabel(int iKind, QDateTime time) override;
    void OnVideoFrame(const I420Picture& picture) override;
    void SetCameraInfoTexts(QString strEngine, QString strConnectType, QString strEngineID) override;
    void ToggleCameraInfo() override;
    void ShowCommonTip(QString strText) override;
    // Arrow key indexes 0 up, 1 down, 2 left, 3 right go to the bar's pan and tilt as directions 1 to 4.
    void OnKeyEvent(int iKey, bool bPressed) override;
    void SetFullScreenMark(bool bFullScreen) override;
    bool IsPTZMoving() override;

    void ShowSDCardSeekTip(const QDateTime& time, bool bForward, bool bAtLimit);
    // Called by the live-view area when the selection moves.
    Q_INVOKABLE void SetSelected(bool bSelected, bool bTakeFocus);

    // Read by tests and by the grid.
    CVideoShowFailWidgetGroupItem* GetOverlay() const { return m_pOverlay; }
    CUICameraShowWidget* GetSurface() const { return m_pSurface; }
    CCameraShowGroupItemBottomPanel* GetBottomPanel() const { return m_pBottomPanel; }
    CUICameraVideoShowCommonTip* GetCommonTip() const { return m_pCommonTip; }
    QWidget* GetOverlayPage() const { return m_pPageOverlay; }
    bool IsFullScreenMark() const { return m_bFullScreen; }
    // Pictures handed to the surface so far (any thread).
    qint64 GetFrameCount() const { return m_iFrameCount.load(); }
    // The overlay's place inside a page of that size: the largest 16:9 box, centred.
    static QRect OverlayBox(int iWidth, int iHeight);

public slots:
    void slot_DestoryUICommonTip();
    void slot_mouseleaveBottomPanel();
    void slot_videoshowDoubleClick();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void enterEvent(QEnterEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void focusInEvent(QFocusEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void moveEvent(QMoveEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    QString DeviceID() const;
    void RetranslateUi();
    void PlaceCommonTip();
    void PlaceBottomPanel();
    void ShowMaskedLastFrame();
    CUICameraVideoShowCommonTip* CommonTip();

    // The form.
    QWidget* m_pVideoTop = nullptr;
    CLabelAutoClip* m_pLabelName = nullptr;
    QLabel* m_pLabelLineTop = nullptr;
    QLabel* m_pLabelTime = nullptr;
    QLabel* m_pLabelState = nullptr;
    QStackedWidget* m_pStackedVideo = nullptr;
    QWidget* m_pPageVideo = nullptr;
    CUICameraShowWidget* m_pSurface = nullptr;
    QWidget* m_pPageOverlay = nullptr;
    CVideoShowFailWidgetGroupItem* m_pOverlay = nullptr;

    CUICameraVideoShowCommonTip* m_pCommonTip = nullptr;
    CCameraShowGroupItemBottomPanel* m_pBottomPanel = nullptr;
    STRU_CAMERASHOW_ITEM m_stItem;
    bool m_bFullScreen = false;
    // Control states kept until the bar exists.
    bool m_bPlayState = true;
    bool m_bListenState = false;
    bool m_bControlsEnabled = false;
    bool m_bPlayPauseEnabled = false;
    std::atomic<qint64> m_iFrameCount{0};
};
