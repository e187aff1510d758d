#pragma once
// The layer that stands in for a grid cell's video while its camera is not playing: one of five pages
// made on first use (connecting animation with progress, connection failure or camera off with a retry
// button, not supported, PIN entry, paused) over a background picture (the PIN picture of a camera with a
// PIN, else the camera's masked last frame or the default picture). Clicks select the cell in the grid.
// The cell logic reaches it as the cell's child interface 1.

#include <QImage>
#include <QLabel>
#include <QWidget>

#include "CameraShowItem.h"
#include "VideoShowFailForm.h"

class QPushButton;
class QSpacerItem;
class CUIPinCodeInputWidget;

// Pages 0 to 2 share one look: an icon over a text that hides itself when the page is too small for it.
class CCameraShowFailWidgetTextPage : public QWidget {
    Q_OBJECT
public:
    CCameraShowFailWidgetTextPage(QWidget* pParent, QWidget* pIcon, const char* szTextName, int iBottomSpace);
    void SetText(const QString& strText);
    QLabel* GetTextLabel() const { return m_pLabelText; }
    // The label shows when its preferred width fits the page and its preferred height plus 10 px fits half
    // of the page height less the icon's.
    void AdjustTextVisibility();

protected:
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    QWidget* m_pIcon;
    QLabel* m_pLabelText = nullptr;
};

class CCameraShowFailWidgetConnecting : public CCameraShowFailWidgetTextPage {
    Q_OBJECT
public:
    explicit CCameraShowFailWidgetConnecting(QWidget* pParent);
    QLabel* GetImageLabel() const { return m_pLabelImage; }
    CConnectAnimation* GetAnimation() const { return m_pAnimation; }

private:
    QLabel* m_pLabelImage;
    CConnectAnimation* m_pAnimation;
};

class CCameraShowFailWidgetConnectFail : public CCameraShowFailWidgetTextPage {
    Q_OBJECT
public:
    explicit CCameraShowFailWidgetConnectFail(QWidget* pParent);
    QPushButton* GetRetryButton() const { return m_pBtnRetry; }

private:
    QPushButton* m_pBtnRetry;
};

class CCameraShowFailWidgetNotSupport : public CCameraShowFailWidgetTextPage {
    Q_OBJECT
public:
    explicit CCameraShowFailWidgetNotSupport(QWidget* pParent);
};

// The PIN page: the message row, its lines wrapped to the page's width, over the entry; their top set by the
// overlay (below the padlock of the PIN picture, or so that the entry is centred).
class CCameraShowFailWidgetPinCodeInput : public QWidget {
    Q_OBJECT
public:
    explicit CCameraShowFailWidgetPinCodeInput(QWidget* pParent);
    QWidget* GetErrorFlag() const { return m_pErrorFlag; }
    QLabel* GetMessageLabel() const { return m_pLabelMessage; }
    CUIPinCodeInputWidget* GetEntry() const { return m_pEntry; }
    QWidget* GetEntryWidget() const { return m_pEntryWidget; }
    // Gives the message row the height of the message's lines at that page width and returns it.
    int FitMessage(int iWidth);
    // The rows' top, the space between the message and the entry, and whether the entry shows.
    void SetRows(int iTop, int iMessageGap, bool bEntryShown);

private:
    QWidget* m_pTop;
    QSpacerItem* m_pSpaceAbove;
    QWidget* m_pMessageRow;
    QWidget* m_pEntryWidget = nullptr;
    QWidget* m_pErrorFlag;
    QLabel* m_pLabelMessage;
    CUIPinCodeInputWidget* m_pEntry;
};

class CCameraShowFailWidgetPause : public QWidget {
    Q_OBJECT
public:
    explicit CCameraShowFailWidgetPause(QWidget* pParent);
};

class CVideoShowFailWidgetGroupItem : public QWidget, public IVideoShowFailWidgetGroupItem {
    Q_OBJECT
public:
    explicit CVideoShowFailWidgetGroupItem(QWidget* pParent = nullptr);
    ~CVideoShowFailWidgetGroupItem() override;

    static constexpr int kPageCount = 5;

    // IVideoShowFailWidgetGroupItem
    void FocusPinCode() override;
    void OnPinCodeCheckResult(bool bRequestOk, bool bPinOk, int iCode) override;
    QString GetPinCode() override { return m_strPinCode; }
    void SetFailText(QString strText) override;

    // For the grid cell.
    // The cell's camera; its Retry button is named after it (the grid shows several).
    void SetCameraShowItem(const STRU_CAMERASHOW_ITEM& item);
    void SetPage(int iPage);
    void HideAllPages();
    void SetConnectFailText(bool bOffline, int iCode);
    void SetCameraOffText();
    void SetConnectingText(const QString& strText);
    void LoadBkImage(bool bHasPinCode);
    void SetBkImage(const QImage& image);
    void FocusPinCodeOnSelect(bool bSelected, bool bTakeFocus);
    // The bottom rows of the overlay that the cell's control bar covers while it shows; the PIN page keeps
    // its message and entry above them.
    void SetBarCover(int iPixels);

    // Read by tests.
    QWidget* GetPageWidget(int iPage) const { return iPage >= 0 && iPage < kPageCount ? m_pPages[iPage] : nullptr; }
    const QImage& GetBkImage() const { return m_imageBk; }
    // Where the background picture is drawn: the whole overlay, but for the PIN picture behind a PIN page
    // too low for the rows under its padlock, a larger rect that lifts the padlock above the rows.
    QRect GetBkImageRect() const;
    int GetAnimationFrame() const;
    bool IsAnimationRunning() const;

signals:
    void signal_videoshowDoubleClick();

public slots:
    void slot_btnClickRetry();
    void slot_PinCodeInputComplete(QString astrPinCode);
    void slot_updateCameraShowFailBkImg(QString astrDeviceID, QImage aimgBk);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void timerEvent(QTimerEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    QString DeviceID() const;
    void ShowPageWidget(int iPage);
    void ShowPinCodePage();
    // Places the PIN page's rows (and the PIN picture) so that the rows lie apart from the padlock.
    void LayOutPinCodePage();
    void StopTimer(int& iTimerId);
    // A text for a page that is not made yet is kept and given to the page when it is made.
    void SetPageText(int iPage, const QString& strText);

    QImage m_imageBk;
    bool m_bPinPicture = false;
    QRect m_rectPinPicture;
    int m_iBarCover = 0;
    bool m_bPinLocked = false;
    int m_iLockTimerId = 0;
    QString m_strPinCode;
    STRU_CAMERASHOW_ITEM m_stItem;
    QWidget* m_pPages[kPageCount] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    QString m_strPendingTexts[3];
    bool m_bConnectedToFrameImages = false;
};
