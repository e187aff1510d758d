#pragma once
// CCloudStorageWatchFailWidget: the layer over the cloud watch page's video while no picture plays: the
// loading animation (40 frames, running only while shown), a failure text with Retry, the PIN entry with
// its attempts and 30-minute lockout, the pause page and a rich-text page whose links the watch page
// follows, with the choices at a day's end (another day, the live video) as buttons under it. Behind every page it
// paints one background: the PIN picture, the camera's last frame or the default picture. GUI thread only.

#include <QImage>
#include <QWidget>

#include "VideoShowFailForm.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class CUIPinCodeInputWidget;
class IUIQZCloudStorageWatch;
class ILogicCameraShowCloudStorage;

class CCloudStorageWatchFailWidget : public QWidget {
    Q_OBJECT

public:
    // Pages of SetPage; the link page is chosen by SetLinkText only.
    enum {
        enum_page_connecting = 0,
        enum_page_connectfail = 1,
        enum_page_pincode = 3,
        enum_page_pause = 5,
    };
    explicit CCloudStorageWatchFailWidget(QWidget* pParent = nullptr);
    ~CCloudStorageWatchFailWidget() override;

    void BindView(IUIQZCloudStorageWatch* pView, ILogicCameraShowCloudStorage* pLogic);
    void SetPage(int iPage);
    void SetConnectingText(QString strText);
    void SetConnectingVisible(bool bVisible);
    void SetFailText(QString strText, bool bRetryVisible);
    void SetLinkText(QString strText);
    // The text of a day with no more videos, with its two choices (signal_reselectDate, signal_backToLive).
    void SetDayEndText(QString strText);
    void SetBackgroundImage(QImage image);
    void LoadDeviceBackground(bool bHasPinCode);
    void FocusPinCode();
    virtual void OnPinCodeCheckResult(bool bRequestOk, bool bPinOk, int iCode);

    // The two rich-text labels whose links the watch page connects: the failure text and the link text.
    QLabel* FailTextLabel() const { return m_pFailText; }
    QLabel* LinkTextLabel() const { return m_pLinkText; }
    // The page shown (its object name), for the watch page's tests.
    QString CurrentPageName() const;
    int AnimationFrame() const { return m_pAnimation->Frame(); }
    bool IsAnimationRunning() const { return m_pAnimation->IsRunning(); }
    bool IsLockRefreshRunning() const { return m_iLockRefreshTimer != 0; }
    const QImage& BackgroundImage() const { return m_imgBk; }

signals:
    void signal_videoshowDoubleClick();
    void signal_reselectDate();
    void signal_backToLive();

public slots:
    void slot_btnClickRetry();
    void slot_PinCodeInputComplete(QString astrPinCode);
    void slot_updateCameraShowFailBkImg(QString astrDeviceID, QImage aimgBk);

protected:
    void timerEvent(QTimerEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    void BuildForm();
    void RetranslateForm();
    void RefreshPinPage();
    void StopTimer(int& iTimerId);
    QString DeviceID() const;

    QStackedWidget* m_pStack = nullptr;
    QWidget* m_arrPages[6] = {};
    QWidget* m_pLinkPage = nullptr;
    QLabel* m_pConnectImg = nullptr;
    CConnectAnimation* m_pAnimation = nullptr;
    QLabel* m_pConnectText = nullptr;  // label_4
    QPushButton* m_pRetry = nullptr;
    QLabel* m_pFailText = nullptr;  // label_5
    QWidget* m_pPinFlag = nullptr;
    QLabel* m_pPinMessage = nullptr;
    CUIPinCodeInputWidget* m_pPinEntry = nullptr;
    QLabel* m_pLinkText = nullptr;  // label_LinkActivated
    QWidget* m_pDayChoices = nullptr;
    QPushButton* m_pReselectDate = nullptr;
    QLabel* m_pChoicesOr = nullptr;
    QPushButton* m_pBackToLive = nullptr;

    QImage m_imgBk;
    int m_iLockRefreshTimer = 0;
    QString m_strPinCode;
    IUIQZCloudStorageWatch* m_pView = nullptr;
    ILogicCameraShowCloudStorage* m_pLogic = nullptr;
};
