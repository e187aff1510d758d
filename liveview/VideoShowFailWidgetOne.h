#pragma once
// CVideoShowFailWidgetOne: the layer that stands in for the single view's video while the camera does not
// play: connecting (40-frame animation and progress text), connection failure with retry, not supported,
// the PIN page with its attempts and lockout, camera off, paused, and the four SD-card notices. Behind
// every page it paints one background: the PIN picture for a camera with a PIN, else the camera's last
// frame or the default picture. The tile logic reaches it as the single view's child interface 0.
// GUI thread only.

#include <QImage>
#include <QWidget>

#include "CameraShowItem.h"
#include "VideoShowFailForm.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class CUIPinCodeInputWidget;

// Pages of SetPage.
enum enum_videoshowfail_page {
    enum_videoshowfail_page_connecting = 0,
    enum_videoshowfail_page_connectfail = 1,
    enum_videoshowfail_page_notsupport = 2,
    enum_videoshowfail_page_pincode = 3,
    enum_videoshowfail_page_cameraoff = 4,
    enum_videoshowfail_page_pause = 5,
    enum_videoshowfail_page_sdcard = 6,
};

class CVideoShowFailWidgetOne : public QWidget, public IVideoShowFailWidgetOne {
    Q_OBJECT

public:
    static constexpr int kAnimationFrames = CConnectAnimation::kFrames;

    explicit CVideoShowFailWidgetOne(QWidget* parent = nullptr);
    ~CVideoShowFailWidgetOne() override;

    // IVideoShowFailWidgetOne
    void FocusPinCode() override;
    void OnPinCodeCheckResult(bool bRequestOk, bool bPinOk, int iCode) override;
    void SetPauseText(QString strText) override;
    void SetFailText(QString strText) override;

    void SetCameraShowItem(const STRU_CAMERASHOW_ITEM& item);
    void SetPage(int iPage);
    void SetConnectFailText(bool bOffline, int iCode);
    void SetConnectingVisible(bool bVisible);
    void SetConnectingText(QString strText);
    // Reasons 0 to 3 choose the SD-card notice; others change nothing.
    void SetSDCardReason(int iReason);
    void LoadBkImage(bool bHasPinCode);
    void SetBkImage(QImage image);

    // The PIN page rule on the PIN page (the refresh timer runs while the camera is locked).
    void ShowPinCodePage();

    // For the view and tests.
    int CurrentPage() const;
    int CurrentSDCardReason() const;
    int AnimationFrame() const { return m_pAnimation->Frame(); }
    bool IsAnimationRunning() const { return m_pAnimation->IsRunning(); }
    bool IsLockRefreshRunning() const { return m_iLockRefreshTimer != 0; }
    const QImage& BkImage() const { return m_imgBk; }
    QString TypedPinCode() const { return m_strTypedPinCode; }

signals:
    void signal_videoshowDoubleClick();

public slots:
    void slot_btnClickRetry();
    void slot_btnClickRetryCameraOff();
    void slot_PinCodeInputComplete(QString astrPinCode);
    void slot_btnClickReSelectDate();
    void slot_btnClickGoBackToLive();
    void slot_updateCameraShowFailBkImg(QString astrDeviceID, QImage aimgBk);

protected:
    void timerEvent(QTimerEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    void BuildForm();
    void RetranslateForm();
    void StopTimer(int& iTimerId);
    QString DeviceID() const;

    QStackedWidget* m_pStack = nullptr;
    QLabel* m_pConnectImg = nullptr;
    CConnectAnimation* m_pAnimation = nullptr;
    QLabel* m_pConnectText = nullptr;  // label_4
    QPushButton* m_pRetry = nullptr;
    QLabel* m_pFailText = nullptr;        // label_5
    QLabel* m_pNotSupportText = nullptr;  // label_7
    QWidget* m_pPinFlag = nullptr;
    QLabel* m_pPinMessage = nullptr;
    CUIPinCodeInputWidget* m_pPinEntry = nullptr;
    QVBoxLayout* m_pPinColumn = nullptr;
    QPushButton* m_pRetryCameraOff = nullptr;
    QLabel* m_pOfflineText = nullptr;
    QStackedWidget* m_pSDCardStack = nullptr;
    // Texts of the SD-card notices, by object name.
    QList<QWidget*> m_listSDCardTexts;

    QImage m_imgBk;
    int m_iLockRefreshTimer = 0;
    QString m_strTypedPinCode;
    STRU_CAMERASHOW_ITEM m_stItem;
};
