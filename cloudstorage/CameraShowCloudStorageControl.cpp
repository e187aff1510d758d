/*
 * Shows a camera's cloud recordings on a ruler that slides under a fixed centre line and turns
 * pointer, button and hold input into seeks. Input moves the centre time first; the playback logic
 * is asked to play from there on release, through CommitCurrentTime. While the user is dragging or
 * holding a button, positions reported by playback are ignored, so the two don't fight over the
 * ruler. An open range selector suspends such seeks until CloseSelectTime resumes playback, and
 * its pixel range is converted to times for a delete or download. BindLogic has to run before
 * these requests reach anything.
 */
#include "CameraShowCloudStorageControl.h"

#include <QDir>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimerEvent>

#include <algorithm>

#include "FileChooser.h"
#include "GlobalClock.h"
#include "GlobalHelper.h"
#include "GlobalSetting.h"
#include "GlobalWidgetHelper.h"
#include "PlaybackButtonWords.h"
#include "QZCommonShowDlg.h"
#include "StartupGlobals.h"
#include "interface/ICloudStorageDownloadMgr.h"
#include "interface/ILogicCameraShowCloudStorage.h"
#include "interface/IUIMainFrame.h"
#include "interface/IUIQZVideoShowMain.h"

namespace {

// Setting that keeps the download folder; OnDownloadConfirmed reads it, clears it when the folder
// is gone and asks again when it is empty.
const char* const kSavePathKey = "CloudStorageVideoSavePath";
// Time-line colours: background, segments, segments inside and outside an open selection.
const QColor kBackground(52, 52, 52);
const QColor kSegment(39, 149, 209);
const QColor kSegmentSelected(29, 148, 211);
const QColor kSegmentUnselected(14, 74, 105);
// Ticks are 12 px apart and every fifth is a major tick with its time below it.
constexpr int kTickSpacing = 12;
// Five ticks of 12 px make 60 px, and PaintTimeLine uses the same 60 in its period P. Changing
// either constant without P would put the major ticks on the wrong times.
constexpr int kTicksPerLabel = 5;
// The narrowest selection, in pixels.
constexpr int kMinSelectWidth = 6;

// The border-image numbers cut away the frames that must not show. For a button 12 px wide the
// image is 36 px wide: cutting 24 from the right leaves the first frame, 12 from each side the
// middle one, and 24 from the left the last. The parent widget owns the button.
QPushButton* MakeButton(const char* szName, int iWidth, int iHeight, const QString& strImage, QWidget* pParent) {
    auto* pButton = new QPushButton(pParent);
    pButton->setObjectName(szName);
    pButton->setFixedSize(iWidth, iHeight);
    pButton->setCursor(Qt::PointingHandCursor);
    pButton->setFocusPolicy(Qt::NoFocus);
    // Three frames side by side: normal, hovered and pressed, disabled.
    pButton->setStyleSheet(
        QString("QPushButton{border:none;border-image:url(:/QZClient/Resources/%1) 0 %2 0 0;}"
                "QPushButton:hover,QPushButton:pressed{border-image:url(:/QZClient/Resources/%1) 0 %3 0 %3;}"
                "QPushButton:disabled{border-image:url(:/QZClient/Resources/%1) 0 0 0 %2;}")
            .arg(strImage)
            .arg(iWidth * 2)
            .arg(iWidth));
    return pButton;
}

}  // namespace

// Both times start at today's midnight, so the ruler has a valid centre before any playback
// position arrives. BuildForm must come first because RetranslateToolTips uses the buttons and the
// time line it creates.
CCameraShowCloudStorageControl::CCameraShowCloudStorageControl(QWidget* pParent) : QWidget(pParent) {
    m_dtCurrentTime = QDateTime(QDate::currentDate(), QTime(0, 0));
    m_dtCentreTime = m_dtCurrentTime;
    BuildForm();
    RetranslateToolTips();
}

CCameraShowCloudStorageControl::~CCameraShowCloudStorageControl() = default;

void CCameraShowCloudStorageControl::BuildForm() {
    setObjectName("CCameraShowCloudStorageControl");
    // A QWidget subclass doesn't paint a style sheet background by itself; this attribute makes it
    // do so.
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(64);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setStyleSheet(
        "QWidget#CCameraShowCloudStorageControl{background-color:rgb(63,55,46);}"
        "QWidget#widget_CloudStorageControlMain{background-color:rgb(82,75,67);border-radius:22px;}"
        "QWidget#widget_controlbk{border:1px solid black;}");

    auto* pOuter = new QHBoxLayout(this);
    pOuter->setContentsMargins(0, 9, 0, 9);
    m_pInnerBar = new QWidget(this);
    m_pInnerBar->setObjectName("widget_CloudStorageControlMain");
    m_pInnerBar->setAttribute(Qt::WA_StyledBackground);
    m_pInnerBar->setFixedHeight(46);
    pOuter->addWidget(m_pInnerBar);

    auto* pLayout = new QHBoxLayout(m_pInnerBar);
    pLayout->setContentsMargins(15, 0, 15, 0);
    pLayout->setSpacing(0);
    m_pBtnPre = MakeButton("pushButton_CloudStorage_Pre", 12, 10, "Camera_btn_SDCard_Pre.png", m_pInnerBar);
    // Play and Pause share one cell of fixed size, so swapping them in SetPlayState doesn't shift
    // the rest of the bar.
    auto* pPlayCell = new QWidget(m_pInnerBar);
    pPlayCell->setFixedSize(26, 26);
    auto* pPlayLayout = new QHBoxLayout(pPlayCell);
    pPlayLayout->setContentsMargins(0, 0, 0, 0);
    m_pBtnPause = MakeButton("pushButton_CloudStoragePause", 26, 26, "video_pause.png", pPlayCell);
    m_pBtnPlay = MakeButton("pushButton_CloudStoragePlay", 26, 26, "video_play.png", pPlayCell);
    pPlayLayout->addWidget(m_pBtnPause);
    pPlayLayout->addWidget(m_pBtnPlay);
    // The bar starts in the stopped state, the same as after SetPlayState(false).
    m_pBtnPause->hide();
    m_pBtnNext = MakeButton("pushButton_CloudStorage_Next", 12, 10, "Camera_btn_SDCard_Next.png", m_pInnerBar);

    auto* pFrame = new QWidget(m_pInnerBar);
    pFrame->setObjectName("widget_controlbk");
    pFrame->setAttribute(Qt::WA_StyledBackground);
    pFrame->setFixedHeight(36);
    auto* pFrameLayout = new QHBoxLayout(pFrame);
    // The frame is 36 px high with a 1 px border, which leaves exactly the 34 px of the time line.
    pFrameLayout->setContentsMargins(1, 1, 1, 1);
    m_pTimeLine = new QWidget(pFrame);
    m_pTimeLine->setObjectName("widget_showRecord");
    m_pTimeLine->setFixedHeight(34);
    m_pTimeLine->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // PaintTimeLine covers the whole widget on each paint, so Qt needn't clear the background
    // first, which also avoids flicker.
    m_pTimeLine->setAttribute(Qt::WA_OpaquePaintEvent);
    m_pTimeLine->setCursor(Qt::PointingHandCursor);
    globalSetAccessibleRole(m_pTimeLine, QAccessible::Slider);
    // Without tracking, move events arrive just while a mouse button is held, which is all that
    // dragging needs.
    m_pTimeLine->setMouseTracking(false);
    pFrameLayout->addWidget(m_pTimeLine);

    m_pBtnLarge =
        MakeButton("pushButton_CloudStorage_Large", 14, 14, "Camera_btn_SDCard_TimeSolt_Large.png", m_pInnerBar);
    m_pBtnSmall =
        MakeButton("pushButton_CloudStorage_Small", 14, 14, "Camera_btn_SDCard_TimeSolt_Small.png", m_pInnerBar);

    pLayout->addWidget(m_pBtnPre);
    pLayout->addSpacing(5);
    pLayout->addWidget(pPlayCell);
    pLayout->addSpacing(5);
    pLayout->addWidget(m_pBtnNext);
    pLayout->addSpacing(15);
    // The stretch factor gives the time line all width left over by the fixed-size buttons.
    pLayout->addWidget(pFrame, 1);
    pLayout->addSpacing(15);
    pLayout->addWidget(m_pBtnLarge);
    pLayout->addSpacing(10);
    pLayout->addWidget(m_pBtnSmall);

    connect(m_pBtnLarge, &QPushButton::clicked, this, &CCameraShowCloudStorageControl::slot_btnClickLarge);
    connect(m_pBtnSmall, &QPushButton::clicked, this, &CCameraShowCloudStorageControl::slot_btnClickSmall);
    connect(m_pBtnPlay, &QPushButton::clicked, this, &CCameraShowCloudStorageControl::slot_btnClickPlay);
    connect(m_pBtnPause, &QPushButton::clicked, this, &CCameraShowCloudStorageControl::slot_btnClickPause);
    // Rewind and Fast Forward need the press and the release separately to support holding, so
    // they go through eventFilter instead of the clicked signal. The time line is a plain QWidget,
    // so its painting and mouse handling are done there too.
    m_pBtnPre->installEventFilter(this);
    m_pBtnNext->installEventFilter(this);
    m_pTimeLine->installEventFilter(this);
}

void CCameraShowCloudStorageControl::RetranslateToolTips() {
    CPlaybackButtonWords::Apply({m_pBtnPre, m_pBtnPause, m_pBtnPlay, m_pBtnNext, m_pBtnLarge, m_pBtnSmall});
    // The time line takes a click (a seek): a screen reader names it too.
    m_pTimeLine->setAccessibleName(tr("Time line"));
}

// Until this is called both pointers are null, and the bar skips the requests and tips that would
// go through them.
void CCameraShowCloudStorageControl::BindLogic(IUIQZCloudStorageWatch* pWatch, ILogicCameraShowCloudStorage* pLogic) {
    m_pWatch = pWatch;
    m_pLogic = pLogic;
}

void CCameraShowCloudStorageControl::EnableControls(int iMask, bool bEnable) {
    if (iMask & 0x10) {
        // Both buttons are set although just one is visible, because SetPlayState can swap them at
        // any time and must not bring up one in the wrong state.
        m_pBtnPlay->setEnabled(bEnable);
        m_pBtnPause->setEnabled(bEnable);
    }
}

// The upper limit for seeks, deletes and downloads comes from this shared clock, so all of them
// agree on what now is.
QDateTime CCameraShowCloudStorageControl::Now() {
    return QDateTime::fromMSecsSinceEpoch(globalGetCurrentMSecsSinceEpoch());
}

qint64 CCameraShowCloudStorageControl::RoundToScale(qint64 llSecs) const {
    // At 10 seconds per pixel, 1025 becomes 1020, because twice the remainder 5 isn't more than
    // 10, while 1026 becomes 1030. Painting and SelectedRange both round this way, so the chosen
    // times match the drawn columns.
    const qint64 s = SecondsPerPixel();
    const qint64 r = llSecs % s;
    return llSecs - r + (r * 2 > s ? s : 0);
}

// ---- IUIQZVideoShowOneCloudStorageControl

void CCameraShowCloudStorageControl::SetPlayState(bool bPlaying) {
    // Exactly one of the two buttons is shown after this call; it doesn't touch playback itself.
    m_pBtnPause->setVisible(bPlaying);
    m_pBtnPlay->setVisible(!bPlaying);
}

// Replaces one day's recordings and rebuilds the merged data from all days. The recordings are
// held twice: as date-times for jumps and the end check in SetPlayTime, and as sorted Unix seconds
// so that painting can search them without date conversions. Both forms must change together.
void CCameraShowCloudStorageControl::SetDaySegments(QDate day, const typeCloudStorageSpans& mapSpans) {
    m_mapDaySegments[day] = mapSpans;
    typeSegmentSecs& vecDay = m_mapDaySegmentSecs[day];
    vecDay.clear();
    vecDay.reserve(mapSpans.size());
    for (const auto& [start, length] : mapSpans) {
        vecDay.emplace_back(start.toSecsSinceEpoch(), length);
    }
    // The merged containers are rebuilt from nothing, so recordings that have disappeared from the
    // new list of this day don't linger.
    m_mapSegments.clear();
    m_vecSegmentSecs.clear();
    // Days in order; insert keeps the earlier day's entry when two days hold the same start.
    for (const auto& [dayKey, spans] : m_mapDaySegments) {
        m_mapSegments.insert(spans.begin(), spans.end());
        const typeSegmentSecs& vecSecs = m_mapDaySegmentSecs[dayKey];
        m_vecSegmentSecs.insert(m_vecSegmentSecs.end(), vecSecs.begin(), vecSecs.end());
    }
    // The days are appended in order, so the list is usually sorted already; it isn't when a day's
    // list holds a start later than the next day's first one. PaintTimeLine's binary search
    // depends on this order.
    auto byStart = [](const std::pair<qint64, uint>& a, const std::pair<qint64, uint>& b) { return a.first < b.first; };
    if (!std::is_sorted(m_vecSegmentSecs.begin(), m_vecSegmentSecs.end(), byStart)) {
        // A stable sort keeps the earlier day's entry in front when starts are equal. The erase
        // below keeps the first of them, which gives the same winner as the map's insert.
        std::stable_sort(m_vecSegmentSecs.begin(), m_vecSegmentSecs.end(), byStart);
    }
    m_vecSegmentSecs.erase(std::unique(m_vecSegmentSecs.begin(), m_vecSegmentSecs.end(),
                                       [](const auto& a, const auto& b) { return a.first == b.first; }),
                           m_vecSegmentSecs.end());
    // A hidden bar needs no repaint request, since Qt paints it again when it is shown.
    if (isVisible()) {
        m_pTimeLine->update();
    }
}

// The selector is closed without resuming, because there is nothing left to play. An invalid
// earliest time means that ClampCentreTime has no lower limit until SetEarliestTime is called
// again. The centre time and the scale stay as they are.
void CCameraShowCloudStorageControl::Reset() {
    CloseSelectTime(false);
    m_mapDaySegments.clear();
    m_mapSegments.clear();
    m_mapDaySegmentSecs.clear();
    m_vecSegmentSecs.clear();
    m_dtEarliestTime = QDateTime();
    m_pTimeLine->update();
}

// Null means the day was never set, while a day set without recordings gives an empty map;
// FindJumpTime treats the two differently. The pointer leads into this object's own map, so it
// must not be used after Reset.
const typeCloudStorageSpans* CCameraShowCloudStorageControl::FindDaySegments(QDate day) {
    auto it = m_mapDaySegments.find(day);
    return it == m_mapDaySegments.end() ? nullptr : &it->second;
}

void CCameraShowCloudStorageControl::SetPlayTime(QDateTime dtTime, bool bForce) {
    // Unless forced, a position after the end of the last recording is dropped, so the ruler
    // doesn't run on past the recorded footage. With no recordings known there is no end to
    // compare with, and the position is accepted.
    if (!bForce && !m_mapSegments.empty()) {
        const auto& last = *m_mapSegments.rbegin();
        if (dtTime > last.first.addSecs(last.second)) {
            return;
        }
    }
    // m_bDragging is set by a drag and also by a held Rewind or Fast Forward button. Taking over
    // the playback position then would pull the ruler away from the user. This applies to forced
    // positions too.
    if (m_bDragging || !isVisible()) {
        return;
    }
    m_dtCurrentTime = dtTime;
    if (m_dtCentreTime != dtTime) {
        m_dtCentreTime = dtTime;
        m_pTimeLine->update();
    }
}

QDateTime CCameraShowCloudStorageControl::GetCurrentTime() {
    return m_dtCurrentTime;
}

void CCameraShowCloudStorageControl::SetEarliestTime(QDateTime dtTime) {
    // The limit can move just towards the past, so days may be reported in any order and the
    // earliest of them remains. Reset is what clears it.
    if (m_dtEarliestTime.isValid() && m_dtEarliestTime < dtTime) {
        return;
    }
    m_dtEarliestTime = dtTime;
}

// ---- Painting

void CCameraShowCloudStorageControl::PaintTimeLine(QPainter& painter) {
    // Draws back to front: recordings, ticks with their times, then the centre line. Everything is
    // placed relative to the centre time rounded to the scale, so one pixel stands for exactly s
    // seconds and the columns don't jitter between neighbouring pixels.
    const qint64 s = SecondsPerPixel();
    const int W = m_pTimeLine->width();
    const int H = m_pTimeLine->height();
    const int half = W / 2;

    // The segments' columns are filled in one row of pixels, which is then stretched over the height.
    if (m_imageColumns.width() != W) {
        // The row is kept between paints and made anew when the width changes. At least one pixel
        // is allocated, because a QImage of zero width has no scan line to write to.
        m_imageColumns = QImage(qMax(W, 1), 1, QImage::Format_RGB32);
    }
    QRgb* pRow = reinterpret_cast<QRgb*>(m_imageColumns.scanLine(0));
    std::fill(pRow, pRow + m_imageColumns.width(), kBackground.rgb());
    const qint64 Tc = RoundToScale(m_dtCentreTime.toSecsSinceEpoch());
    const qint64 L = Tc - half * s;
    const qint64 R = Tc + (W - half) * s;
    // From the last segment starting before the left edge up to the last one starting at or before the
    // right edge.
    auto it = std::lower_bound(m_vecSegmentSecs.begin(), m_vecSegmentSecs.end(), L,
                               [](const std::pair<qint64, uint>& seg, qint64 llTime) { return seg.first < llTime; });
    // The search finds the first start at or after the left edge. The recording before it may
    // still reach into view, so drawing begins one earlier.
    if (it != m_vecSegmentSecs.begin()) {
        --it;
    }
    const bool bSelecting = !m_pSelectTime.isNull();
    const qint64 llSelLeft = bSelecting ? m_pSelectTime->iSelectLeft : 0;
    const qint64 llSelRight = bSelecting ? llSelLeft + m_pSelectTime->iSelectWidth : 0;
    for (; it != m_vecSegmentSecs.end() && it->first <= R; ++it) {
        const qint64 S = RoundToScale(it->first);
        // Both times are multiples of s, so the division is exact. With a width of 800 and 10
        // seconds per pixel, a recording that starts 300 seconds before the centre lands on column
        // 400 - 30 = 370.
        const qint64 x = S > Tc ? half + (S - Tc) / s : half - (Tc - S) / s;
        // The length is rounded up and is at least one pixel, so short recordings stay visible at
        // coarse scales. At 10 seconds per pixel, 25 seconds take 3 columns; at 600 they take 1.
        const qint64 n = qMax<qint64>(1, (qint64(it->second) + s - 1) / s);
        const qint64 x1 = qMin<qint64>(x + n, W);  // exclusive
        // Columns are clipped to the row on both sides, since a recording can begin left of the
        // widget or end right of it and pRow has no bounds check.
        for (qint64 c = qMax<qint64>(x, 0); c < x1; ++c) {
            pRow[c] = !bSelecting
                          ? kSegment.rgb()
                          : (c >= llSelLeft && c < llSelRight ? kSegmentSelected.rgb() : kSegmentUnselected.rgb());
        }
    }
    painter.drawImage(QRect(0, 0, W, H), m_imageColumns);

    // Ticks: the major tick at or left of the centre stands for a whole period of 60 px.
    const qint64 P = 60 * s;
    // At 10 seconds per pixel P is 600 seconds. For a centre of 1000000 the remainder is 400, so
    // the major tick for 999600 stands 40 px left of the centre line. Ticks are aligned to Unix
    // time, so they travel with the footage when the ruler is dragged.
    const qint64 x0 = half - (Tc % P) / s;
    const qint64 T0 = Tc - Tc % P;
    const QColor tickColour(255, 255, 255, 25);
    const QColor labelColour(255, 255, 255, 127);
    QFont font(QStringLiteral("arial"));
    font.setPointSize(9);
    painter.setFont(font);
    auto drawTick = [&](qint64 x, qint64 k, qint64 llTime) {
        const bool bMajor = k % kTicksPerLabel == 0;
        painter.setPen(tickColour);
        painter.drawLine(int(x), bMajor ? 4 : 7, int(x), bMajor ? 21 : 17);
        // A time under its major tick, when the ruler shows it whole (at the ends it would be cut).
        const QString strLabel = QDateTime::fromSecsSinceEpoch(llTime).toString("hh:mm");
        const int iHalfLabel = painter.fontMetrics().horizontalAdvance(strLabel) / 2 + 1;
        if (bMajor && x - iHalfLabel >= 0 && x + iHalfLabel <= W) {
            painter.setPen(labelColour);
            painter.drawText(QRect(int(x) - 24, H - 28, 50, 28), Qt::AlignHCenter | Qt::AlignBottom, strLabel);
        }
    };
    // The first loop draws leftwards from the reference tick and includes it as k = 0; the second
    // starts at 1 so that it isn't drawn twice. Twice-drawn lines would look brighter, because the
    // tick colour is translucent.
    for (qint64 k = 0; x0 - kTickSpacing * k >= -40; ++k) {
        drawTick(x0 - kTickSpacing * k, k, T0 - kTickSpacing * k * s);
    }
    for (qint64 k = 1; x0 + kTickSpacing * k <= W + 40; ++k) {
        drawTick(x0 + kTickSpacing * k, k, T0 + kTickSpacing * k * s);
    }

    painter.setPen(Qt::white);
    painter.drawLine(half, 0, half, H);
}

// ---- Events

bool CCameraShowCloudStorageControl::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pWatched == m_pTimeLine) {
        switch (pEvent->type()) {
        case QEvent::Paint: {
            // The painter has to be created inside the widget's own paint event, and returning
            // true keeps the default painting from following.
            QPainter painter(m_pTimeLine);
            PaintTimeLine(painter);
            return true;
        }
        case QEvent::Resize:
            // The selection is stored in pixels of the old width and would mean other times after
            // the resize, so it is closed.
            CloseSelectTime();
            break;
        case QEvent::MouseButtonPress: {
            auto* pMouse = static_cast<QMouseEvent*>(pEvent);
            if (pMouse->button() == Qt::LeftButton && isEnabled()) {
                // The press point is kept to tell a click from a drag on release, the last point
                // to measure each step of a drag.
                m_ptPress = m_ptLast = pMouse->position().toPoint();
                m_bDragging = true;
            }
            return true;
        }
        case QEvent::MouseMove: {
            auto* pMouse = static_cast<QMouseEvent*>(pEvent);
            if (!m_bDragging || !isEnabled()) {
                return true;
            }
            const QPoint pt = pMouse->position().toPoint();
            const int dx = pt.x() - m_ptLast.x();
            if (dx == 0) {
                return true;
            }
            // The footage follows the pointer: dragging 30 px to the right at 10 seconds per pixel
            // moves the centre time 300 seconds back. Nothing is played yet; that waits for the
            // release.
            m_dtCentreTime = m_dtCentreTime.addSecs(-qint64(dx) * SecondsPerPixel());
            ClampCentreTime(dx < 0);
            m_ptLast = pt;
            m_pTimeLine->update();
            UpdateSelectTimeText();
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* pMouse = static_cast<QMouseEvent*>(pEvent);
            if (pMouse->button() != Qt::LeftButton || !m_bDragging || !isEnabled()) {
                return true;
            }
            m_bDragging = false;
            const QPoint pt = pMouse->position().toPoint();
            if (pt.x() == m_ptPress.x()) {
                const int a = pt.x() - m_pTimeLine->width() / 2;
                m_dtCentreTime = m_dtCentreTime.addSecs(qint64(a) * SecondsPerPixel());
                ClampCentreTime(a < 0);
                m_pTimeLine->update();
            }
            CommitCurrentTime();
            UpdateSelectTimeText();
            return true;
        }
        default:
            break;
        }
        return QWidget::eventFilter(pWatched, pEvent);
    }
    if (pWatched == m_pBtnPre || pWatched == m_pBtnNext) {
        const bool bRewind = pWatched == m_pBtnPre;
        // The filter sees every kind of event of these buttons; the cast gives null for those that
        // aren't mouse events.
        auto* pMouse = dynamic_cast<QMouseEvent*>(pEvent);
        if (pMouse && pMouse->button() == Qt::LeftButton) {
            // Qt sends a double-click event in place of the second press of two quick ones.
            // Without it every other quick click would be lost. The event still goes on to the
            // button, so its pressed look keeps working.
            if (pEvent->type() == QEvent::MouseButtonPress || pEvent->type() == QEvent::MouseButtonDblClick) {
                bRewind ? OnRewindPressed() : OnForwardPressed();
            } else if (pEvent->type() == QEvent::MouseButtonRelease) {
                bRewind ? OnRewindReleased() : OnForwardReleased();
            }
        }
    }
    return QWidget::eventFilter(pWatched, pEvent);
}

void CCameraShowCloudStorageControl::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::LanguageChange) {
        // Qt sends this event after a translator is installed or removed, and texts set from code
        // have to be set again then.
        RetranslateToolTips();
    }
    QWidget::changeEvent(pEvent);
}

void CCameraShowCloudStorageControl::hideEvent(QHideEvent* pEvent) {
    // The bar is being left, so the selector closes without starting playback.
    CloseSelectTime(false);
    m_bDragging = false;
    // A hold whose release will never arrive here would keep jumping and block the buttons.
    if (m_iHoldButton != 0) {
        m_iHoldButton = 0;
        StopHold();
    }
    QWidget::hideEvent(pEvent);
}

void CCameraShowCloudStorageControl::timerEvent(QTimerEvent* pEvent) {
    if (pEvent->timerId() == m_iHoldDelayTimer) {
        // Qt timers repeat, so the delay timer is killed after its first shot and the faster
        // repeat timer takes over. A timer id of 0 means that none is running, which is why each
        // kill is followed by a reset or a new id.
        killTimer(m_iHoldDelayTimer);
        m_iHoldDelayTimer = 0;
        if (m_iHoldRepeatTimer) {
            killTimer(m_iHoldRepeatTimer);
        }
        m_iHoldRepeatTimer = startTimer(globalTimerInterval(kHoldRepeatMs));
    } else if (pEvent->timerId() == m_iHoldRepeatTimer) {
        OnHoldRepeat();
    } else {
        QWidget::timerEvent(pEvent);
    }
}

// ---- Seeking

void CCameraShowCloudStorageControl::ShowTimeTip(bool bToLeft, bool bAtLimit) {
    if (m_pWatch) {
        m_pWatch->ShowTimeTip(m_dtCentreTime, bToLeft, bAtLimit);
    }
}

void CCameraShowCloudStorageControl::ShowTip(const QString& strText) {
    if (m_pWatch) {
        m_pWatch->ShowTip(strText);
    }
}

void CCameraShowCloudStorageControl::ClampCentreTime(bool bToLeft) {
    // Reaching a limit exactly counts as being at the limit, so the tip says so as soon as no
    // further move is possible. The lower limit applies just once an earliest time is known.
    const QDateTime now = Now();
    if (m_dtCentreTime >= now) {
        m_dtCentreTime = now;
        ShowTimeTip(bToLeft, true);
    } else if (m_dtEarliestTime.isValid() && m_dtCentreTime <= m_dtEarliestTime) {
        m_dtCentreTime = m_dtEarliestTime;
        ShowTimeTip(bToLeft, true);
    } else {
        ShowTimeTip(bToLeft, false);
    }
}

void CCameraShowCloudStorageControl::CommitCurrentTime() {
    // Asks for playback just when the centre has really moved, so a press without effect doesn't
    // restart the stream. While a selector is open the current time stays unchanged, and
    // CloseSelectTime starts playback from the centre later.
    if (m_dtCentreTime != m_dtCurrentTime && m_pSelectTime.isNull()) {
        m_dtCurrentTime = m_dtCentreTime;
        if (m_pLogic) {
            m_pLogic->PlayFromTime(m_dtCurrentTime);
        }
    }
}

// Prefers the list of the day selected in the playback logic and falls back to the merged
// recordings of all days. With the fallback, the search stops at the first recording of another
// date in its direction and gives back the start time, so a jump doesn't cross into another day
// that way. All distances are in seconds.
QDateTime CCameraShowCloudStorageControl::FindJumpTime(QDateTime dtTime, bool bForward, int iStep) {
    const typeCloudStorageSpans* pSpans = nullptr;
    if (m_pLogic) {
        pSpans = FindDaySegments(m_pLogic->GetSelectedDate());
    }
    const bool bDayList = pSpans != nullptr;
    if (!bDayList) {
        pSpans = &m_mapSegments;
    }
    const qint64 T = dtTime.toSecsSinceEpoch();
    QDateTime result = dtTime;
    if (pSpans->empty()) {
        return result;
    }
    bool bDecided = false;
    if (bForward) {
        for (const auto& [start, length] : *pSpans) {
            const qint64 S = start.toSecsSinceEpoch();
            if (!bDayList && start.date() > dtTime.date()) {
                bDecided = true;
                break;
            }
            // This recording lies wholly beyond the step, so the gap is skipped. From T = 1000
            // with a step of 300, a next recording at 2000 gives 2000 and not 1300.
            if (S - T > iStep) {
                result = start;
                bDecided = true;
                break;
            }
            // A plain step is taken when more than 100 seconds of the recording remain after it.
            // From 1000 with a step of 300, a recording that ends at 1500 gives 1300; one that
            // ends at 1350 is passed over for the next.
            if (S + qint64(length) - T > iStep + 100) {
                result = dtTime.addSecs(iStep);
                bDecided = true;
                break;
            }
        }
        if (!bDecided) {
            // No recording lies far enough ahead, so the jump goes to the end of the last one.
            const auto& last = *pSpans->rbegin();
            result = last.first.addSecs(last.second);
        }
        // A target behind the start is no forward jump.
        return result < dtTime ? dtTime : result;
    }
    // The backward search runs from the latest recording to the earliest. Recordings that start
    // after T give negative distances, fail both checks and are passed over.
    for (auto it = pSpans->rbegin(); it != pSpans->rend(); ++it) {
        const qint64 S = it->first.toSecsSinceEpoch();
        const qint64 E = S + qint64(it->second);
        if (!bDayList && it->first.date() < dtTime.date()) {
            bDecided = true;
            break;
        }
        if (T - E > iStep) {
            // Across a gap the jump lands 100 seconds before the recording's end, so there is
            // something left to watch, or at its start when it isn't longer than that. From 5000
            // with a step of 300, a recording from 1000 to 1600 gives 1500.
            result = it->second > 100 ? QDateTime::fromSecsSinceEpoch(E - 100) : it->first;
            bDecided = true;
            break;
        }
        // The recording ends within the step but begins before the target, so a plain step back
        // stays at or after its start. From 5000, a recording that starts at 4600 gives 4700.
        if (T - S > iStep) {
            result = dtTime.addSecs(-iStep);
            bDecided = true;
            break;
        }
    }
    if (!bDecided) {
        // T is within one step of the first recording's start, so the jump goes to that start.
        result = pSpans->begin()->first;
    }
    // A target ahead of the start is no backward jump.
    return result > dtTime ? dtTime : result;
}

void CCameraShowCloudStorageControl::OnRewindPressed() {
    // A nonzero m_iHoldButton means a hold is already in progress. Refusing a second press keeps
    // repeated key events and the other button from starting a jump of their own.
    if (!m_pBtnPre->isEnabled() || m_iHoldButton != 0) {
        return;
    }
    // Set before the target is checked, so the matching release is accepted even when there was
    // nothing to jump to.
    m_iHoldButton = 1;
    const QDateTime target = FindJumpTime(m_dtCentreTime, false, 300);
    if (target == m_dtCentreTime) {
        ShowTimeTip(false, true);
        return;
    }
    m_dtCentreTime = target;
    ShowTimeTip(false, false);
    m_pTimeLine->update();
    // Marks the hold as a drag, so SetPlayTime leaves the centre alone until the release.
    m_bDragging = true;
    m_bHoldForward = false;
    StopHold();
    // The first jump of 300 seconds happens at once; after this delay timerEvent begins the
    // repeated jumps of 1800 seconds.
    m_iHoldDelayTimer = startTimer(globalTimerInterval(kHoldDelayMs));
    UpdateSelectTimeText();
}

void CCameraShowCloudStorageControl::OnForwardPressed() {
    if (!m_pBtnNext->isEnabled()) {
        return;
    }
    if (m_iHoldButton != 0) {
        ShowTimeTip(true, true);
        return;
    }
    m_iHoldButton = 2;
    QDateTime target = FindJumpTime(m_dtCentreTime, true, 300);
    if (target == m_dtCentreTime) {
        // With no recording to jump to, the centre still moves on by 300 seconds, so the user can
        // go past the last known recording up to now. Rewind stops in that case instead.
        target = m_dtCentreTime.addSecs(300);
    }
    m_dtCentreTime = target;
    const QDateTime now = Now();
    // At the limit no timer is started, since holding on could not move any further. The release
    // still commits the new centre time.
    if (m_dtCentreTime >= now) {
        m_dtCentreTime = now;
        m_pTimeLine->update();
        ShowTimeTip(true, true);
        return;
    }
    ShowTimeTip(true, false);
    m_pTimeLine->update();
    m_bDragging = true;
    m_bHoldForward = true;
    StopHold();
    m_iHoldDelayTimer = startTimer(globalTimerInterval(kHoldDelayMs));
}

void CCameraShowCloudStorageControl::OnHoldRepeat() {
    const QDateTime target = FindJumpTime(m_dtCentreTime, m_bHoldForward, 1800);
    // The repeat timer keeps running at the limit and is stopped by the release or by hiding the
    // bar.
    if (target == m_dtCentreTime) {
        ShowTimeTip(m_bHoldForward, true);
        return;
    }
    m_dtCentreTime = target;
    const QDateTime now = Now();
    if (m_dtCentreTime >= now) {
        m_dtCentreTime = now;
        ShowTimeTip(m_bHoldForward, true);
    } else {
        ShowTimeTip(m_bHoldForward, false);
    }
    m_pTimeLine->update();
    UpdateSelectTimeText();
}

// Can be called with no timer running. Resetting the ids matters because Qt may give a killed
// timer's id to a new one.
void CCameraShowCloudStorageControl::StopHold() {
    if (m_iHoldDelayTimer) {
        killTimer(m_iHoldDelayTimer);
        m_iHoldDelayTimer = 0;
    }
    if (m_iHoldRepeatTimer) {
        killTimer(m_iHoldRepeatTimer);
        m_iHoldRepeatTimer = 0;
    }
}

void CCameraShowCloudStorageControl::OnRewindReleased() {
    OnHoldReleased(1, m_pBtnPre);
}

void CCameraShowCloudStorageControl::OnForwardReleased() {
    OnHoldReleased(2, m_pBtnNext);
}

void CCameraShowCloudStorageControl::OnHoldReleased(int iButton, QPushButton* pButton) {
    // The number must match the button that began the hold, so releasing one button can't end a
    // hold of the other.
    if (!pButton->isEnabled() || m_iHoldButton != iButton) {
        return;
    }
    m_iHoldButton = 0;
    StopHold();
    // All jumps of the hold lead to a single playback request here, for the place where it ended.
    CommitCurrentTime();
    m_bDragging = false;
}

// ---- Zoom, play and pause

void CCameraShowCloudStorageControl::slot_btnClickLarge() {
    // Index 0 is the finest scale, so enlarging counts down. Leaving an end of the range enables
    // the opposite button again, and the centre time stays fixed while the scale changes around
    // it.
    if (m_iScaleIndex <= 0) {
        return;
    }
    m_pBtnSmall->setEnabled(true);
    --m_iScaleIndex;
    if (m_iScaleIndex == 0) {
        m_pBtnLarge->setEnabled(false);
    }
    m_pTimeLine->update();
    UpdateSelectTimeText();
}

void CCameraShowCloudStorageControl::slot_btnClickSmall() {
    // 3 is the last index of kScales. A fifth scale would need this limit changed here and in
    // CloseSelectTime.
    if (m_iScaleIndex >= 3) {
        return;
    }
    m_pBtnLarge->setEnabled(true);
    ++m_iScaleIndex;
    if (m_iScaleIndex == 3) {
        m_pBtnSmall->setEnabled(false);
    }
    m_pTimeLine->update();
    UpdateSelectTimeText();
}

void CCameraShowCloudStorageControl::slot_btnClickPlay() {
    // With a selector open, Play means leaving the selection; closing it already starts playback
    // from the centre time.
    if (!m_pSelectTime.isNull()) {
        CloseSelectTime();
    } else if (m_pLogic) {
        m_pLogic->SetPlay(true, true);
    }
}

void CCameraShowCloudStorageControl::slot_btnClickPause() {
    if (m_pLogic) {
        m_pLogic->SetPlay(false, true);
    }
}

// ---- Range selection

void CCameraShowCloudStorageControl::StartSelectTime(int iMode) {
    // A second request while a selector is open is ignored, including one for the other mode, so a
    // selection in progress isn't lost.
    if (!m_pSelectTime.isNull()) {
        return;
    }
    if (m_pLogic) {
        m_pLogic->PauseForSelect();
    }
    m_pSelectTime = new CUICloudStorageSelectTime(iMode, this, m_pInnerBar);
    // The selector is a child of the inner bar while its range is counted from the left edge of
    // the time line, so it needs the offset between the two.
    m_pSelectTime->SetOriginX(m_pTimeLine->mapTo(m_pInnerBar, QPoint(0, 0)).x());
    // The selection opens 60 px wide around the centre line. At 10 seconds per pixel that is 10
    // minutes, five on each side.
    m_pSelectTime->iSelectLeft = m_pTimeLine->width() / 2 - 30;
    m_pSelectTime->iSelectWidth = 60;
    // Zooming or jumping would change the times under the selected pixels, so these buttons stay
    // disabled until CloseSelectTime. Dragging the time line still works and updates the
    // selection's times.
    m_pBtnLarge->setEnabled(false);
    m_pBtnSmall->setEnabled(false);
    m_pBtnNext->setEnabled(false);
    m_pBtnPre->setEnabled(false);
    if (m_pWatch) {
        m_pWatch->EnableControls(0x20, false);
    }
    // Sets the labels and the position before the selector is shown, so it doesn't appear in the
    // wrong place first.
    UpdateSelectTimeText();
    m_pSelectTime->show();
}

void CCameraShowCloudStorageControl::UpdatePopupGeometry() {
    if (!m_pSelectTime.isNull()) {
        m_pSelectTime->SetOriginX(m_pTimeLine->mapTo(m_pInnerBar, QPoint(0, 0)).x());
        m_pSelectTime->UpdateGeometry();
    }
}

void CCameraShowCloudStorageControl::OnSelectTimeChange(int iEdge, int iDelta) {
    if (m_pSelectTime.isNull()) {
        return;
    }
    CUICloudStorageSelectTime& sel = *m_pSelectTime;
    // Edge 1 is the left one, and the right edge stays put. From left 100 and width 60, a delta of
    // 20 gives 120 and 40, while a delta of 55 would leave 5 px and is refused as a whole.
    if (iEdge == 1) {
        int iWidth = sel.iSelectWidth - iDelta;
        if (iWidth < kMinSelectWidth) {
            return;
        }
        int iLeft = sel.iSelectLeft + iDelta;
        if (iLeft < 0) {
            // The part beyond the left end is taken off the width again to keep the right edge in
            // place. From left 100 and width 60, a delta of -110 gives left 0 and width 160.
            iWidth += iLeft;
            iLeft = 0;
        }
        sel.iSelectLeft = iLeft;
        sel.iSelectWidth = iWidth;
    } else if (iEdge == 2) {
        // The right edge is limited instead of refused: the width ends up between the minimum and
        // what fits up to the time line's right end.
        sel.iSelectWidth = qBound(kMinSelectWidth, sel.iSelectWidth + iDelta, m_pTimeLine->width() - sel.iSelectLeft);
    }
    UpdateSelectTimeText();
}

// Converts pixels to times by the distance from the centre line. With a time line of 800 px, left
// 370, width 60 and 10 seconds per pixel, the range runs from 300 seconds before the rounded
// centre to 300 after it. A selector must be open, since it is used without a check.
void CCameraShowCloudStorageControl::SelectedRange(qint64& llStart, qint64& llEnd) const {
    const qint64 s = SecondsPerPixel();
    const qint64 Tc = RoundToScale(m_dtCentreTime.toSecsSinceEpoch());
    llStart = Tc - qint64(m_pTimeLine->width() / 2 - m_pSelectTime->iSelectLeft) * s;
    llEnd = llStart + qint64(m_pSelectTime->iSelectWidth) * s;
}

// Has to be called after each change of the centre, the scale or the selection's edges, because
// the selector's labels, the tip and the highlighted columns all depend on them. Without a
// selector it does nothing.
void CCameraShowCloudStorageControl::UpdateSelectTimeText() {
    if (m_pSelectTime.isNull()) {
        return;
    }
    qint64 llStart = 0;
    qint64 llEnd = 0;
    SelectedRange(llStart, llEnd);
    m_pSelectTime->SetRangeTimes(QDateTime::fromSecsSinceEpoch(llStart), QDateTime::fromSecsSinceEpoch(llEnd));
    const qint64 llSecs = llEnd - llStart;
    // 90 px at 60 seconds per pixel are 5400 seconds, shown as 1 hrs 30 mins 0 secs. This is the
    // length of the range, not of the footage in it.
    const QString strText = tr("%1 hrs %2 mins %3 secs video has been selected")
                                .arg(llSecs / 3600)
                                .arg((llSecs / 60) % 60)
                                .arg(llSecs % 60);
    if (m_pWatch) {
        m_pWatch->ShowSelectTimeTip(true, strText);
    }
    m_pSelectTime->UpdateGeometry();
    m_pTimeLine->update();
}

void CCameraShowCloudStorageControl::CloseSelectTime() {
    CloseSelectTime(true);
}

void CCameraShowCloudStorageControl::CloseSelectTime(bool bResume) {
    if (m_pSelectTime.isNull()) {
        return;
    }
    // The selector goes first, so what follows already sees the selection as closed. Nothing may
    // use a pointer to it after this.
    delete m_pSelectTime.data();
    m_pSelectTime = nullptr;
    if (m_pWatch) {
        m_pWatch->HideSelectTimeTip();
    }
    // Playback was paused when the selector opened, so it is requested here even if the centre
    // hasn't moved. CommitCurrentTime would skip that case.
    if (bResume) {
        SetPlayState(true);
        m_dtCurrentTime = m_dtCentreTime;
        if (m_pLogic) {
            m_pLogic->PlayFromTime(m_dtCurrentTime);
        }
    }
    // The zoom buttons get their state from the scale, so one that was at its limit before the
    // selection stays disabled.
    m_pBtnLarge->setEnabled(m_iScaleIndex > 0);
    m_pBtnSmall->setEnabled(m_iScaleIndex < 3);
    m_pBtnNext->setEnabled(true);
    m_pBtnPre->setEnabled(true);
    m_pTimeLine->update();
}

void CCameraShowCloudStorageControl::slot_selectTimeResultCancel() {
    CloseSelectTime();
}

void CCameraShowCloudStorageControl::slot_selectTimeResultOK() {
    if (m_pSelectTime.isNull()) {
        return;
    }
    qint64 llStart = 0;
    qint64 llEnd = 0;
    SelectedRange(llStart, llEnd);
    // Counts the footage inside the range, which can be shorter than the range itself. Without
    // playback logic it is 0, and the range is treated as having no videos.
    const int iSeconds = m_pLogic ? m_pLogic->GetRecordSecondsInRange(QDateTime::fromSecsSinceEpoch(llStart),
                                                                      QDateTime::fromSecsSinceEpoch(llEnd))
                                  : 0;
    switch (m_pSelectTime->iSelectMode) {
    case DEF_CLOUDSTORAGE_SELECTTIME_DELETE:
        // The checks run in order and one message is shown at most. A refused range leaves the
        // selector open for the user to adjust. A range of exactly 3600 seconds is still accepted.
        if (llEnd - llStart > kMaxRangeSecs) {
            ShowTip(tr("Please reset your delete window in 1 hour"));
        } else if (llEnd >= Now().toSecsSinceEpoch() - kMaxRangeSecs) {
            ShowTip(tr("The most recent 1 hour of footage cannot be deleted"));
        } else if (iSeconds < 1) {
            ShowTip(tr("The time period you selected contains no videos\nPlease reselect and try again"));
        } else {
            OnDeleteConfirmed(llStart, llEnd, iSeconds);
        }
        break;
    case DEF_CLOUDSTORAGE_SELECTTIME_DOWNLOAD:
        if (llEnd - llStart > kMaxRangeSecs) {
            ShowTip(tr("Please reset your download window in 1 hour"));
        } else if (iSeconds < 1) {
            ShowTip(tr("The time period you selected contains no videos\nPlease reselect and try again"));
        } else {
            OnDownloadConfirmed(llStart, llEnd, iSeconds);
        }
        break;
    default:
        CloseSelectTime();
        break;
    }
}

// The range arrives as fixed times, so what gets deleted is what was selected when the question
// appeared. Answering anything but OK leaves the selector open.
void CCameraShowCloudStorageControl::OnDeleteConfirmed(qint64 llStart, qint64 llEnd, int iSeconds) {
    CQZCommonShowDlg dlg(tr("Are you sure you wish to\ndelete the selected videos?"),
                         DEF_COMMONDLG_BUTTON_OK | DEF_COMMONDLG_BUTTON_CANCEL, this, QString(), QString(), QString(),
                         true, DEF_COMMONDLG_CHECK_HIDDEN, QString());
    auto* pVideoArea = globalGetInterface<IUIQZVideoShowMain>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN);
    // The question is centred on the video area when there is one, otherwise on this bar.
    QWidget* pOver = pVideoArea && pVideoArea->GetWidget() ? pVideoArea->GetWidget() : this;
    dlg.setGeometry(globalCalcPopupRect(&dlg, pOver));
    dlg.exec();
    // The selection may have been closed while the question was open (the page was left).
    if (dlg.GetResult() != DEF_COMMONDLG_RESULT_OK || m_pSelectTime.isNull()) {
        return;
    }
    if (m_pLogic) {
        m_pLogic->DeleteRange(QDateTime::fromSecsSinceEpoch(llStart), QDateTime::fromSecsSinceEpoch(llEnd),
                              uint(iSeconds));
    }
    if (m_pWatch) {
        m_pWatch->ShowSelectTimeTip(false, QString());
    }
    CloseSelectTime();
}

void CCameraShowCloudStorageControl::OnDownloadConfirmed(qint64 llStart, qint64 llEnd, int iSeconds) {
    QString strFolder;
    // A remembered folder that no longer exists is forgotten, also in the settings, so the user is
    // asked for a new one below.
    if (globalReadSetting(kSavePathKey, strFolder) && (strFolder.isEmpty() || !QDir(strFolder).exists())) {
        if (!strFolder.isEmpty()) {
            globalWriteSetting(kSavePathKey, QString());
        }
        strFolder.clear();
    }
    if (strFolder.isEmpty()) {
        strFolder = globalFileChooser()->ChooseFolder(this, QString(),
                                                      QStandardPaths::writableLocation(QStandardPaths::MoviesLocation));
        // An empty answer is stored as well, and the next download then asks again. The folder
        // isn't passed to AddDownload; this setting is where it is kept.
        globalWriteSetting(kSavePathKey, strFolder);
        // The selector may have been closed while the folder chooser was open, and then there is
        // no download to start.
        if (m_pSelectTime.isNull()) {
            return;
        }
    }
    // No folder was chosen, which ends the selection and resumes playback.
    if (strFolder.isEmpty()) {
        CloseSelectTime();
        return;
    }
    ICloudStorageDownloadMgr* pMgr = globalGetCloudStorageDownloadMgr();
    const QString strUid = m_pLogic ? m_pLogic->GetDeviceInfo().uid : QString();
    if (!pMgr || strUid.isEmpty()) {
        CloseSelectTime();
        return;
    }
    // Nothing is recorded after now: the list item and its file end there.
    llEnd = qMin(llEnd, Now().toSecsSinceEpoch());
    const bool bAdded =
        pMgr->AddDownload(strUid, uint(llStart), uint(llEnd), globalGetLastAcceptedPinCode(strUid), iSeconds);
    auto* pMainFrame = globalGetInterface<IUIMainFrame>(DEF_QZ_INTERFACE_ID_UIMAINFRAME);
    // The selector closes in both cases. An added download sets the badge; otherwise the download
    // list is opened, after the selector is gone.
    if (bAdded) {
        if (pMainFrame) {
            pMainFrame->SetDownloadBadge(true);
        }
        CloseSelectTime();
    } else {
        CloseSelectTime();
        if (pMainFrame) {
            pMainFrame->ShowCloudStorageDownloadDlg();
        }
    }
}
