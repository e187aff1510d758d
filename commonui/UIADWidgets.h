#pragma once
// The three advert widgets, one per slot of the advert image cache: the title-bar image of the main
// window (slot 0), the popup over a paused live video (slot 1) and the popup shown once after sign-in
// (slot 2). Each plays its image frame by frame with its own timer, opens the advert's link in the
// desktop's browser when clicked, and removes an advert that cannot be shown from both advert caches.

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QWidget>

#include "UIDlgPopupParentOwner.h"

class QBuffer;
class QMovie;
class QPainter;
class QPushButton;

// Slots of the advert caches.
#define DEF_ADS_SLOT_MAINTITLE 0
#define DEF_ADS_SLOT_VIDEOPAUSE 1
#define DEF_ADS_SLOT_LOGIN 2

// What the three widgets share: the movie that decodes the advert image (from the stored file or from
// the bytes kept in memory), the link, the frame timer and the first frame's size.
class CADImagePlayer {
public:
    explicit CADImagePlayer(QObject* pTimerOwner);
    ~CADImagePlayer();

    // Loads the slot's ready advert; false (and the advert removed from both caches) when there is none,
    // its link is empty or its image yields no frame.
    bool Load(int iSlot);
    // Stops the frame timer and releases the movie; the size becomes 0 x 0.
    void Clear();
    // The frame timer fired: next frame, timer restarted with that frame's delay. False for another timer.
    bool OnTimer(int iTimerId);
    void Paint(QPainter& painter) const;

    QString GetLink() const { return m_strLink; }
    QSize GetSize() const { return QSize(m_iWidth, m_iHeight); }
    bool IsLoaded() const { return m_pMovie != nullptr; }

private:
    void ReleaseMovie();
    bool StartMovie(QMovie* pMovie);

    QObject* m_pTimerOwner;
    QMovie* m_pMovie = nullptr;
    QBuffer* m_pBuffer = nullptr;  // what the movie reads when the image came as bytes
    QString m_strLink;
    int m_iFrameTimer = 0;
    int m_iWidth = -1;
    int m_iHeight = -1;
    QByteArray m_bytesImage;
};

// The advert in the main window's title bar; a click opens its link. Screen readers call it "Advertisement".
class CUIADMainTitle : public QWidget {
    Q_OBJECT
public:
    explicit CUIADMainTitle(QWidget* pParent = nullptr);

    bool LoadAd();
    void Clear();
    QSize sizeHint() const override;
    QString GetLink() const { return m_player.GetLink(); }

protected:
    void timerEvent(QTimerEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    CADImagePlayer m_player;
};

// The frame shared by the two advert popups: a frameless translucent window whose area "widget_main"
// shows the image, with "pushButton_close" in its top-right corner. The window type (a tool window or a
// dialog) makes it its parent's transient window, which the window manager keeps above its owner, also
// after a click on the owner.
class CUIADPopupBase : public CUIDlgPopupParentOwner {
    Q_OBJECT
public:
    CUIADPopupBase(QWidget* pParent, int iSlot, Qt::WindowType type);

    bool LoadAd();
    QSize GetAdImageSize() const { return m_player.GetSize(); }
    QString GetLink() const { return m_player.GetLink(); }
    QWidget* GetImageArea() const { return m_pWidgetMain; }
    QPushButton* GetCloseButton() const { return m_pBtnClose; }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void timerEvent(QTimerEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

    CADImagePlayer m_player;

private:
    void RetranslateUi();

    int m_iSlot;
    QWidget* m_pWidgetMain;
    QPushButton* m_pBtnClose;
};

// The popup over a paused live video, a tool window of its owner (the live view) as the view's tips are:
// the owner places, hides and shows it with the view and closes it on signal_closeMe.
class CUIADVideoPauseDlg : public CUIADPopupBase {
    Q_OBJECT
public:
    explicit CUIADVideoPauseDlg(QWidget* pParent = nullptr);

signals:
    void signal_closeMe();

public slots:
    void slot_btnClickClose();
};

// The popup shown once after a sign-in delivered its advert; it closes itself after 5000 ms.
class CUIADAPPCenterShowOnceWhenLogin : public CUIADPopupBase {
    Q_OBJECT
public:
    explicit CUIADAPPCenterShowOnceWhenLogin(QWidget* pParent = nullptr);

public slots:
    void slot_btnClickClose();

protected:
    void timerEvent(QTimerEvent* pEvent) override;

private:
    int m_iAutoCloseTimer;
};
