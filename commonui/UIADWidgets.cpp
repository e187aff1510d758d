/*
 * Plays adverts from the image cache and opens their links on a click. Load tries the slot's
 * stored file, then the bytes in memory, and drops the advert from both caches when no frame comes
 * of it. The player starts its timer on the widget that owns it, so that widget's timerEvent must
 * hand the frame timer to OnTimer and repaint when it returns true. The title-bar widget paints
 * itself, while the popups paint and take clicks for their image area through an event filter.
 */
#include "UIADWidgets.h"

#include <QBuffer>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QPushButton>
#include <QTimerEvent>

#include "GlobalClock.h"
#include "GlobalHelper.h"
#include "GlobalWidgetHelper.h"
#include "OwnFile.h"
#include "QZClientDAMgr.h"
#include "cache/ADSImageCache.h"
#include "cache/ADSInfoCache.h"

namespace {

// The popup after sign-in closes itself after this long, also while the user looks at it.
const int kLoginAdAutoCloseMs = 5000;

}  // namespace

CADImagePlayer::CADImagePlayer(QObject* pTimerOwner) : m_pTimerOwner(pTimerOwner) {}

CADImagePlayer::~CADImagePlayer() {
    ReleaseMovie();
}

// The order matters: the movie reads from the buffer and the buffer from m_bytesImage, so the
// reader goes first. A movie made from a file has that file as its child and takes it along. The
// timer owner must still be alive here, which holds for a player that is a member of its widget,
// as members die before the QWidget base.
void CADImagePlayer::ReleaseMovie() {
    if (m_iFrameTimer != 0) {
        m_pTimerOwner->killTimer(m_iFrameTimer);
        m_iFrameTimer = 0;
    }
    delete m_pMovie;
    m_pMovie = nullptr;
    delete m_pBuffer;
    m_pBuffer = nullptr;
}

// Takes ownership of the movie only on success; after false the caller still has to delete it.
// jumpToFrame(0) decodes the first frame, from which the size is read.
bool CADImagePlayer::StartMovie(QMovie* pMovie) {
    // The movie's own playback never runs: the frames advance through the frame timer only.
    if (!pMovie->isValid() || !pMovie->jumpToFrame(0)) {
        return false;
    }
    m_pMovie = pMovie;
    // frameCount() is 0 for formats that cannot tell their count, so such images stay on the first
    // frame, as a single image does, and no timer runs.
    if (m_pMovie->frameCount() > 1) {
        m_iFrameTimer = m_pTimerOwner->startTimer(qMax(0, m_pMovie->nextFrameDelay()));
    }
    const QSize size = m_pMovie->currentImage().size();
    m_iWidth = size.width();
    m_iHeight = size.height();
    return true;
}

bool CADImagePlayer::Load(int iSlot) {
    // Released before anything else, since m_bytesImage may be overwritten below while an old
    // buffer would still point at it.
    ReleaseMovie();
    STRU_QZLOGIC_ADS_IMAGE_INFO info;
    bool loaded = false;
    if (CADSImageCache::GetInstance()->GetADSImageInfo(iSlot, info)) {
        m_strLink = info.adsUrl;
        if (!m_strLink.isEmpty()) {
            auto* pFile = new QFile;
            if (!info.localImagePath.isEmpty() && globalOpenOwnFileForReading(*pFile, info.localImagePath)) {
                auto* pMovie = new QMovie(pFile);
                pFile->setParent(pMovie);
                loaded = StartMovie(pMovie);
                if (!loaded) {
                    delete pMovie;
                }
            } else {
                delete pFile;
            }
            // Also reached when the stored file opened but gave no valid movie. The bytes go into
            // a member because QBuffer keeps only a pointer to them.
            if (!loaded && !info.imageData.isEmpty()) {
                m_bytesImage = info.imageData;
                m_pBuffer = new QBuffer(&m_bytesImage);
                m_pBuffer->open(QIODevice::ReadOnly);
                auto* pMovie = new QMovie(m_pBuffer);
                loaded = StartMovie(pMovie);
                if (!loaded) {
                    delete pMovie;
                    delete m_pBuffer;
                    m_pBuffer = nullptr;
                }
            }
        }
    }
    if (!loaded) {
        // An advert that cannot be shown goes from both caches, its stored file too.
        CADSImageCache::GetInstance()->RemoveADSImageInfo(iSlot);
        CADSInfoCache::GetInstance()->RemoveADSInfo(iSlot);
    }
    return loaded;
}

void CADImagePlayer::Clear() {
    ReleaseMovie();
    m_iWidth = 0;
    m_iHeight = 0;
}

bool CADImagePlayer::OnTimer(int iTimerId) {
    if (iTimerId == 0 || iTimerId != m_iFrameTimer) {
        return false;
    }
    // Qt timers repeat at a fixed interval but each frame has its own delay, so the timer is
    // replaced every time: after a jump to a frame with a 40 ms delay the next call comes about 40
    // ms later. The jump must come before nextFrameDelay is read.
    m_pTimerOwner->killTimer(m_iFrameTimer);
    m_iFrameTimer = 0;
    if (m_pMovie) {
        m_pMovie->jumpToNextFrame();
        m_iFrameTimer = m_pTimerOwner->startTimer(qMax(0, m_pMovie->nextFrameDelay()));
    }
    return true;
}

void CADImagePlayer::Paint(QPainter& painter) const {
    if (m_pMovie) {
        painter.drawImage(QPoint(0, 0), m_pMovie->currentImage());
    }
}

CUIADMainTitle::CUIADMainTitle(QWidget* pParent) : QWidget(pParent), m_player(this) {
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    globalSetClickTaker(this);
    setAccessibleName(tr("Advertisement"));
}

bool CUIADMainTitle::LoadAd() {
    const bool loaded = m_player.Load(DEF_ADS_SLOT_MAINTITLE);
    // The policy is Fixed and sizeHint follows the image, so the layout has to ask again after a
    // load.
    updateGeometry();
    update();
    if (loaded) {
        CQZClientDAMgr::Instance()->SendEventWithParam(QStringLiteral("ShowADUI"), QStringLiteral("position"),
                                                       QStringLiteral("MainTitle"), QString());
    }
    return loaded;
}

void CUIADMainTitle::Clear() {
    m_player.Clear();
    updateGeometry();
}

QSize CUIADMainTitle::sizeHint() const {
    return m_player.GetSize();
}

void CUIADMainTitle::timerEvent(QTimerEvent* pEvent) {
    if (m_player.OnTimer(pEvent->timerId())) {
        update();
        return;
    }
    QWidget::timerEvent(pEvent);
}

void CUIADMainTitle::mousePressEvent(QMouseEvent*) {
    // Any mouse button opens the link.
    CQZClientDAMgr::Instance()->AddEvent(QStringLiteral("btnClickADTitle"), true);
    globalOpenUrl(QUrl(m_player.GetLink()));
}

void CUIADMainTitle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    m_player.Paint(painter);
}

void CUIADMainTitle::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::LanguageChange) {
        setAccessibleName(tr("Advertisement"));
    }
    QWidget::changeEvent(pEvent);
}

// m_pBtnClose takes m_pWidgetMain as its parent, so the two members must stay declared in that
// order.
CUIADPopupBase::CUIADPopupBase(QWidget* pParent, int iSlot, Qt::WindowType type)
    : CUIDlgPopupParentOwner(pParent, type | Qt::FramelessWindowHint),
      m_player(this),
      m_iSlot(iSlot),
      m_pWidgetMain(new QWidget(this)),
      m_pBtnClose(new QPushButton(m_pWidgetMain)) {
    setAttribute(Qt::WA_TranslucentBackground);
    resize(400, 300);
    auto* pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    m_pWidgetMain->setObjectName(QStringLiteral("widget_main"));
    m_pWidgetMain->setCursor(Qt::PointingHandCursor);
    pLayout->addWidget(m_pWidgetMain);

    auto* pMainLayout = new QHBoxLayout(m_pWidgetMain);
    // At the initial width of 400 the 18-px button spans x 374 to 391 and y 8 to 25.
    pMainLayout->setContentsMargins(0, 8, 8, 0);
    m_pBtnClose->setObjectName(QStringLiteral("pushButton_close"));
    m_pBtnClose->setFixedSize(18, 18);
    m_pBtnClose->setCursor(Qt::PointingHandCursor);
    m_pBtnClose->setFocusPolicy(Qt::NoFocus);
    m_pBtnClose->setStyleSheet(
        QStringLiteral("QPushButton{border:none;border-image:url(:/QZClient/Resources/ad_videopause_close.png);}"));
    pMainLayout->addWidget(m_pBtnClose, 0, Qt::AlignRight | Qt::AlignTop);

    m_pWidgetMain->installEventFilter(this);
    globalSetClickTaker(m_pWidgetMain);
    RetranslateUi();
}

void CUIADPopupBase::RetranslateUi() {
    setWindowTitle(tr("Advertisement"));
    m_pWidgetMain->setAccessibleName(tr("Advertisement"));
    globalSetControlWords(m_pBtnClose, tr("Close"));
}

void CUIADPopupBase::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::LanguageChange) {
        RetranslateUi();
    }
    CUIDlgPopupParentOwner::changeEvent(pEvent);
}

bool CUIADPopupBase::LoadAd() {
    const bool loaded = m_player.Load(m_iSlot);
    if (loaded && m_iSlot == DEF_ADS_SLOT_LOGIN) {
        CQZClientDAMgr::Instance()->SendEventWithParam(QStringLiteral("ShowADUI"), QStringLiteral("position"),
                                                       QStringLiteral("ShowOnceAfterLogin"), QString());
    }
    return loaded;
}

// Painting on the image area from here works because its own paint event is just being delivered.
// A left press on the close button is taken by that button and does not arrive here.
bool CUIADPopupBase::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pWatched == m_pWidgetMain) {
        if (pEvent->type() == QEvent::Paint) {
            QPainter painter(m_pWidgetMain);
            m_player.Paint(painter);
        } else if (pEvent->type() == QEvent::MouseButtonPress) {
            // Any button opens the link; the popup stays open.
            if (m_iSlot == DEF_ADS_SLOT_LOGIN) {
                CQZClientDAMgr::Instance()->SendEvent(QStringLiteral("btnClickADShowOnceAfterLogin"), QString());
            } else if (m_iSlot == DEF_ADS_SLOT_VIDEOPAUSE) {
                CQZClientDAMgr::Instance()->AddEvent(QStringLiteral("btnClickADVideoPause"), true);
            }
            globalOpenUrl(QUrl(m_player.GetLink()));
        }
    }
    return CUIDlgPopupParentOwner::eventFilter(pWatched, pEvent);
}

void CUIADPopupBase::timerEvent(QTimerEvent* pEvent) {
    if (m_player.OnTimer(pEvent->timerId())) {
        m_pWidgetMain->update();
        return;
    }
    CUIDlgPopupParentOwner::timerEvent(pEvent);
}

CUIADVideoPauseDlg::CUIADVideoPauseDlg(QWidget* pParent)
    : CUIADPopupBase(pParent, DEF_ADS_SLOT_VIDEOPAUSE, Qt::Tool) {
    // An accepted close deletes the popup, so its owner must drop the pointer. The close slot only
    // emits signal_closeMe; the owner has to use CloseDialog, because the base refuses a bare
    // close() until then.
    setAttribute(Qt::WA_DeleteOnClose);
    connect(GetCloseButton(), &QPushButton::clicked, this, &CUIADVideoPauseDlg::slot_btnClickClose);
}

void CUIADVideoPauseDlg::slot_btnClickClose() {
    CQZClientDAMgr::Instance()->AddEvent(QStringLiteral("btnClickADCloseVideoPause"), true);
    emit signal_closeMe();
}

// The countdown starts at construction, not when the popup is shown, so time spent loading the
// advert counts too.
CUIADAPPCenterShowOnceWhenLogin::CUIADAPPCenterShowOnceWhenLogin(QWidget* pParent)
    : CUIADPopupBase(pParent, DEF_ADS_SLOT_LOGIN, Qt::Dialog),
      m_iAutoCloseTimer(startTimer(globalTimerInterval(kLoginAdAutoCloseMs))) {
    connect(GetCloseButton(), &QPushButton::clicked, this, &CUIADAPPCenterShowOnceWhenLogin::slot_btnClickClose);
}

void CUIADAPPCenterShowOnceWhenLogin::slot_btnClickClose() {
    CloseDialog();
}

void CUIADAPPCenterShowOnceWhenLogin::timerEvent(QTimerEvent* pEvent) {
    // Checked before the base, which knows only the frame timer, and killed first because a Qt
    // timer would fire again.
    if (pEvent->timerId() == m_iAutoCloseTimer) {
        killTimer(m_iAutoCloseTimer);
        CloseDialog();
        return;
    }
    CUIADPopupBase::timerEvent(pEvent);
}
