#pragma once
// Page 1 of the clip viewer's video stack: a cover picture (scaled to fit, centred, optionally under the
// dark mask) and on top of it a message, a message with a retry button, or the loading animation.

#include <QPixmap>
#include <QRect>
#include <QWidget>

class QLabel;
class QPushButton;
class QStackedWidget;

// Modes of SetMode.
#define DEF_ALERTMSGSTATE_MODE_TEXT 0
#define DEF_ALERTMSGSTATE_MODE_TEXTRETRY 1
#define DEF_ALERTMSGSTATE_MODE_LOADING 2
#define DEF_ALERTMSGSTATE_MODE_HIDDEN 3

class CUIVideoShowAlertMsgState : public QWidget {
    Q_OBJECT
public:
    explicit CUIVideoShowAlertMsgState(QWidget* pParent = nullptr);

    void SetMode(int iMode, const QString& strText);
    // A null cover takes the built-in 16:9 picture (kept as it is when the frame-image logic is missing).
    void SetCover(const QPixmap& cover, bool bShowMask);
    // "<base>.jpg"; false for a null cover or a failed write.
    bool SaveCover(const QString& strBasePath) const;

    QPixmap GetCover() const { return m_pixCover; }
    QRect GetCoverRect() const { return m_rcCover; }
    bool IsMaskShown() const { return m_bShowMask; }
    int GetLoadingFrame() const { return m_iLoadingFrame; }
    bool IsLoadingTimerRunning() const { return m_iTimerId != 0; }

signals:
    void signal_videoshowStateDoubleClick();
    void signal_videoshowStateBtnClickRetry();

public slots:
    void slot_btnClickRetry();

protected:
    void timerEvent(QTimerEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void UpdateCoverRect();

    QStackedWidget* m_pStacked = nullptr;
    QLabel* m_pLabel = nullptr;
    QPushButton* m_pRetry = nullptr;
    QLabel* m_pLabelRetry = nullptr;
    QWidget* m_pLoading = nullptr;

    QPixmap m_pixCover;
    QRect m_rcCover;
    int m_iTimerId = 0;
    int m_iLoadingFrame = 0;
    bool m_bShowMask = true;
};
