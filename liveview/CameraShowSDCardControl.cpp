/*
 * Draws a time line of recordings on a strip and turns clicks, drags and held rewind or
 * fast-forward buttons into seeks. Two times carry the state: m_timeCenter is what the strip shows
 * under its centre line, and m_timePlay is the last position reported by the player or committed
 * by a seek. Input moves only m_timeCenter; releasing the mouse or button runs CommitSeek, which
 * compares the two and passes the new position to m_pLogicOne. While m_bSeekPending is set,
 * SetCurrentTime leaves both times alone, so playback cannot pull the strip away from the user.
 * Recording packets collect in m_mapRecordMerge and replace m_mapRecordShow, the list used for
 * drawing, stepping and day queries, when a complete one arrives.
 */
#include "CameraShowSDCardControl.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimerEvent>

#include "GlobalClock.h"
#include "GlobalWidgetHelper.h"
#include "PBaseCameraStateMgr.h"
#include "PlaybackButtonWords.h"
#include "QZClientDAMgr.h"

// A const array at namespace scope is local to its file by default; the extern declaration in the
// header is what makes this one linkable from elsewhere. With a strip 400 px wide the levels show
// 400 s, 4000 s, 24000 s and 240000 s.
const int DEF_SDCARD_TIMELINE_SCALE[4] = {1, 10, 60, 600};

namespace {

// Going by these constants, a press steps 300 s at once, and after 1000 ms each further 300 ms
// steps 1800 s. A button held for about 1.7 s therefore moves 300 + 2 * 1800 = 3900 s, if the
// recordings reach that far without gaps.
const int kHoldDelayMs = 1000;
const int kHoldRepeatMs = 300;
const int kPressStepSeconds = 300;
const int kRepeatStepSeconds = 1800;
const int kTickSpacing = 12;
// The events the bar sends to its tile logic.
const int kEventNoRecording = 1;
const int kEventPlayedToEnd = 3;

// The selectors match the object names set in BuildForm, so both must change together. The
// border-image cuts (top, right, bottom, left) pick one of three frames lying side by side in a
// picture: the left and right cuts add up to twice the button's width, such as 24 for a 12 px
// button and 52 for a 26 px one. Resizing a button means changing its cuts too.
const char* const kStyleSheet =
    "CCameraShowSDCardControl{background-color:rgb(63,55,46);}"
    "#widget_SDCardControlMain{background-color:rgb(82,75,67);border:1px solid rgb(82,75,67);border-radius:22px;}"
    "#widget_controlbk{border:1px solid black;}"
    "#pushButton_SDCard_Pre{border:none;border-image:url(:/QZClient/Resources/Camera_btn_SDCard_Pre.png) 0 24 0 0;}"
    "#pushButton_SDCard_Pre:hover,#pushButton_SDCard_Pre:pressed{"
    "border-image:url(:/QZClient/Resources/Camera_btn_SDCard_Pre.png) 0 12 0 12;}"
    "#pushButton_SDCard_Pre:disabled{border-image:url(:/QZClient/Resources/Camera_btn_SDCard_Pre.png) 0 0 0 24;}"
    "#pushButton_SDCard_Next{border:none;border-image:url(:/QZClient/Resources/Camera_btn_SDCard_Next.png) 0 24 0 0;}"
    "#pushButton_SDCard_Next:hover,#pushButton_SDCard_Next:pressed{"
    "border-image:url(:/QZClient/Resources/Camera_btn_SDCard_Next.png) 0 12 0 12;}"
    "#pushButton_SDCard_Next:disabled{border-image:url(:/QZClient/Resources/Camera_btn_SDCard_Next.png) 0 0 0 24;}"
    "#pushButton_SDCardPause{border:none;border-image:url(:/QZClient/Resources/video_pause.png) 0 52 0 0;}"
    "#pushButton_SDCardPause:hover,#pushButton_SDCardPause:pressed{"
    "border-image:url(:/QZClient/Resources/video_pause.png) 0 26 0 26;}"
    "#pushButton_SDCardPause:disabled{border-image:url(:/QZClient/Resources/video_pause.png) 0 0 0 52;}"
    "#pushButton_SDCardPlay{border:none;border-image:url(:/QZClient/Resources/video_play.png) 0 52 0 0;}"
    "#pushButton_SDCardPlay:hover,#pushButton_SDCardPlay:pressed{"
    "border-image:url(:/QZClient/Resources/video_play.png) 0 26 0 26;}"
    "#pushButton_SDCardPlay:disabled{border-image:url(:/QZClient/Resources/video_play.png) 0 0 0 52;}"
    "#pushButton_SDCard_Large{border:none;"
    "border-image:url(:/QZClient/Resources/Camera_btn_SDCard_TimeSolt_Large.png) 0 28 0 0;}"
    "#pushButton_SDCard_Large:hover,#pushButton_SDCard_Large:pressed{"
    "border-image:url(:/QZClient/Resources/Camera_btn_SDCard_TimeSolt_Large.png) 0 14 0 14;}"
    "#pushButton_SDCard_Large:disabled{"
    "border-image:url(:/QZClient/Resources/Camera_btn_SDCard_TimeSolt_Large.png) 0 0 0 28;}"
    "#pushButton_SDCard_Small{border:none;"
    "border-image:url(:/QZClient/Resources/Camera_btn_SDCard_TimeSolt_Small.png) 0 28 0 0;}"
    "#pushButton_SDCard_Small:hover,#pushButton_SDCard_Small:pressed{"
    "border-image:url(:/QZClient/Resources/Camera_btn_SDCard_TimeSolt_Small.png) 0 14 0 14;}"
    "#pushButton_SDCard_Small:disabled{"
    "border-image:url(:/QZClient/Resources/Camera_btn_SDCard_TimeSolt_Small.png) 0 0 0 28;}";

qint64 Secs(const QDateTime& time) {
    return time.toSecsSinceEpoch();
}

QDateTime FromSecs(qint64 llSecs) {
    return QDateTime::fromSecsSinceEpoch(llSecs);
}

QDateTime SpanEnd(const typeSDCardRecordMap::value_type& span) {
    return span.first.addSecs(span.second);
}

// t rounded to a multiple of s; an exact half rounds down.
qint64 RoundToScale(qint64 t, int s) {
    // With s = 60, t = 1234 leaves r = 34, which is more than 30, and gives 1260; t = 1230 leaves
    // 30 and gives 1200. With s = 1 the remainder is 0 and t stays as it is.
    const qint64 r = t % s;
    return t - r + (r > s / 2 ? s : 0);
}

QPushButton* MakeButton(QWidget* pParent, const char* szName, int iWidth, int iHeight) {
    auto* pButton = new QPushButton(pParent);
    pButton->setObjectName(QLatin1String(szName));
    pButton->setFixedSize(iWidth, iHeight);
    pButton->setCursor(Qt::PointingHandCursor);
    // Without focus the buttons take no keyboard input of their own, and a click on one does not
    // move the focus away from the widget that has it.
    pButton->setFocusPolicy(Qt::NoFocus);
    return pButton;
}

}  // namespace

CCameraShowSDCardControl::CCameraShowSDCardControl(QWidget* pParent) : QWidget(pParent) {
    BuildForm();
    connect(m_pBtnPlay, &QPushButton::clicked, this, &CCameraShowSDCardControl::slot_btnClickPlay);
    connect(m_pBtnPause, &QPushButton::clicked, this, &CCameraShowSDCardControl::slot_btnClickPause);
    connect(m_pBtnLarge, &QPushButton::clicked, this, &CCameraShowSDCardControl::slot_btnClickLarge);
    connect(m_pBtnSmall, &QPushButton::clicked, this, &CCameraShowSDCardControl::slot_btnClickSmall);
    // The two step buttons need their press and release as separate events for the hold logic, and
    // the strip is a plain QWidget without handlers of its own, so all three go through
    // eventFilter rather than a clicked signal.
    m_pBtnPre->installEventFilter(this);
    m_pBtnNext->installEventFilter(this);
    m_pShowRecord->installEventFilter(this);
    // Both times start valid and equal, so CommitSeek sees nothing to do until the user moves the
    // centre.
    m_timePlay = QDateTime(QDate::currentDate(), QTime(0, 0));
    m_timeCenter = m_timePlay;
}

void CCameraShowSDCardControl::BuildForm() {
    setObjectName(QStringLiteral("CCameraShowSDCardControl"));
    // A QWidget subclass paints a style sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(64);
    resize(443, 64);
    setStyleSheet(QLatin1String(kStyleSheet));
    auto* pRootLayout = new QHBoxLayout(this);
    pRootLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    pRootLayout->setSpacing(0);
    pRootLayout->setContentsMargins(10, 0, 30, 0);

    m_pMain = new QWidget(this);
    m_pMain->setObjectName(QStringLiteral("widget_SDCardControlMain"));
    m_pMain->setAttribute(Qt::WA_StyledBackground);
    m_pMain->setFixedHeight(46);
    pRootLayout->addWidget(m_pMain);
    auto* pLayout = new QHBoxLayout(m_pMain);
    pLayout->setObjectName(QStringLiteral("horizontalLayout"));
    pLayout->setSpacing(0);
    pLayout->setContentsMargins(15, 0, 15, 0);

    m_pBtnPre = MakeButton(m_pMain, "pushButton_SDCard_Pre", 12, 10);
    pLayout->addWidget(m_pBtnPre);
    pLayout->addSpacing(5);
    // Play and Pause lie on top of each other in this holder, outside any layout, so switching
    // between them in SetPlaying does not shift the neighbouring buttons.
    auto* pPlayPause = new QWidget(m_pMain);
    pPlayPause->setObjectName(QStringLiteral("widget_playpause"));
    pPlayPause->setFixedSize(26, 26);
    m_pBtnPause = MakeButton(pPlayPause, "pushButton_SDCardPause", 26, 26);
    m_pBtnPlay = MakeButton(pPlayPause, "pushButton_SDCardPlay", 26, 26);
    m_pBtnPause->move(0, 0);
    m_pBtnPlay->move(0, 0);
    pLayout->addWidget(pPlayPause);
    pLayout->addSpacing(5);
    m_pBtnNext = MakeButton(m_pMain, "pushButton_SDCard_Next", 12, 10);
    pLayout->addWidget(m_pBtnNext);
    pLayout->addSpacing(15);

    m_pControlBk = new QWidget(m_pMain);
    m_pControlBk->setObjectName(QStringLiteral("widget_controlbk"));
    m_pControlBk->setAttribute(Qt::WA_StyledBackground);
    m_pControlBk->setFixedHeight(36);
    auto* pStripLayout = new QHBoxLayout(m_pControlBk);
    pStripLayout->setObjectName(QStringLiteral("horizontalLayout_3"));
    pStripLayout->setSpacing(0);
    // The 1 px margins keep the strip off the border drawn by the style sheet: 34 px of strip plus
    // 1 px above and below make the 36 px of the frame.
    pStripLayout->setContentsMargins(1, 1, 1, 1);
    m_pShowRecord = new QWidget(m_pControlBk);
    m_pShowRecord->setObjectName(QStringLiteral("widget_showRecord"));
    m_pShowRecord->setFixedHeight(34);
    // Without tracking, move events arrive only while a mouse button is down, so OnStripMove can
    // treat each move as part of a drag.
    m_pShowRecord->setMouseTracking(false);
    m_pShowRecord->setCursor(Qt::PointingHandCursor);
    globalSetAccessibleRole(m_pShowRecord, QAccessible::Slider);
    pStripLayout->addWidget(m_pShowRecord);
    // The stretch factor gives the strip all the width the fixed-size buttons leave over;
    // PaintStrip and the click handling read the current width each time instead of storing it.
    pLayout->addWidget(m_pControlBk, 1);
    pLayout->addSpacing(15);

    m_pBtnLarge = MakeButton(m_pMain, "pushButton_SDCard_Large", 14, 14);
    pLayout->addWidget(m_pBtnLarge);
    pLayout->addSpacing(10);
    m_pBtnSmall = MakeButton(m_pMain, "pushButton_SDCard_Small", 14, 14);
    pLayout->addWidget(m_pBtnSmall);
    RetranslateUi();
}

void CCameraShowSDCardControl::RetranslateUi() {
    CPlaybackButtonWords::Apply({m_pBtnPre, m_pBtnPause, m_pBtnPlay, m_pBtnNext, m_pBtnLarge, m_pBtnSmall});
    // The strip of recordings takes a click (a seek): a screen reader names it too.
    m_pShowRecord->setAccessibleName(tr("Time line"));
}

void CCameraShowSDCardControl::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::LanguageChange) {
        RetranslateUi();
    } else if (pEvent->type() == QEvent::EnabledChange && !isEnabled() && m_iHoldState != 0) {
        // A disabled bar ignores the release: end the hold here, or its repeat would run on for good and
        // keep every later press out. Nothing is committed: playback just failed or is being set up.
        m_iHoldState = 0;
        StopHoldTimers();
        m_bSeekPending = false;
    }
    QWidget::changeEvent(pEvent);
}

void CCameraShowSDCardControl::SetCameraShowItem(const STRU_CAMERASHOW_ITEM& item) {
    m_stItem = item;
}

int CCameraShowSDCardControl::Scale() const {
    // m_iZoomLevel must stay within 0..3, as it indexes the table unchecked; the two zoom slots
    // keep it there.
    return DEF_SDCARD_TIMELINE_SCALE[m_iZoomLevel];
}

QDateTime CCameraShowSDCardControl::FirstStart() const {
    // Needs a non-empty list, since begin() of an empty map must not be dereferenced. Callers test
    // HasSpans or empty() first; the same holds for LastEnd.
    return m_mapRecordShow.begin()->first;
}

QDateTime CCameraShowSDCardControl::LastEnd() const {
    return SpanEnd(*m_mapRecordShow.rbegin());
}

// ---- Recording list ----

void CCameraShowSDCardControl::SetRecordInfo(QMap<QDateTime, uint> mapSpans, bool bComplete) {
    // The flag still describes the previous packet here. If that one completed a list, this packet
    // starts a new one and the old spans must go; otherwise it adds to the spans collected so far.
    if (m_bRecordComplete) {
        m_mapRecordMerge.clear();
    }
    for (auto it = mapSpans.cbegin(); it != mapSpans.cend(); ++it) {
        // A span with a start that is already in the list replaces the earlier length, so a
        // repeated packet does no harm.
        m_mapRecordMerge[it.key()] = it.value();
    }
    m_bRecordComplete = bComplete;
    // Until the last packet arrives, the strip and the day queries go on using the previously
    // published list.
    if (!bComplete) {
        return;
    }
    m_mapRecordShow = m_mapRecordMerge;
    if (m_mapRecordShow.empty()) {
        SendPlayEvent(kEventNoRecording);
    }
    update();
    m_pShowRecord->update();
}

void CCameraShowSDCardControl::ClearRecordInfo() {
    // Only the published list is emptied; packets already collected for the next list stay in
    // m_mapRecordMerge.
    m_mapRecordShow.clear();
    update();
    m_pShowRecord->update();
}

void CCameraShowSDCardControl::SendPlayEvent(int iCode) {
    if (m_stItem.m_pLogicOne) {
        m_stItem.m_pLogicOne->OnSDCardFail(iCode);
    }
}

void CCameraShowSDCardControl::RequestRecordList() {
    if (m_stItem.m_pPBaseCameraStateCur) {
        CPBaseCameraStateMgr::GetInstance()->UpdateCurVideoRecordInfo(m_stItem.m_pPBaseCameraStateCur);
    }
}

// ---- Player ----

void CCameraShowSDCardControl::SetCurrentTime(QDateTime time) {
    // The end test comes before the guards below, so reaching the end is reported even while the
    // bar is hidden, disabled or being dragged.
    if (HasSpans() && time >= LastEnd()) {
        SendPlayEvent(kEventPlayedToEnd);
        return;
    }
    if (!isEnabled() || m_bSeekPending || !isVisible()) {
        return;
    }
    // Both times move together here. That keeps them equal during plain playback, which is how
    // CommitSeek later tells a real seek from a press that changed nothing.
    m_timePlay = time;
    if (m_timeCenter != time) {
        m_timeCenter = time;
        m_pShowRecord->update();
    }
}

void CCameraShowSDCardControl::SetPlaying(bool bPlaying) {
    m_pBtnPause->setVisible(bPlaying);
    m_pBtnPlay->setVisible(!bPlaying);
}

void CCameraShowSDCardControl::EnableByMask(int iMask, bool bEnable) {
    if (iMask & enum_showone_control_play_pause) {
        m_pBtnPlay->setEnabled(bEnable);
        m_pBtnPause->setEnabled(bEnable);
    }
    if (iMask & enum_showone_control_timeline) {
        // Disabling the whole bar while a button is held reaches changeEvent, which ends the hold
        // without a seek.
        setEnabled(bEnable);
    }
    if (iMask & enum_showone_control_timeline_strip) {
        m_pControlBk->setEnabled(bEnable);
    }
}

void CCameraShowSDCardControl::slot_btnClickPlay() {
    if (m_stItem.m_pLogicOne) {
        m_stItem.m_pLogicOne->ContinuePlay();
    }
}

void CCameraShowSDCardControl::slot_btnClickPause() {
    if (m_stItem.m_pLogicOne) {
        m_stItem.m_pLogicOne->Pause();
    }
}

// ---- Zoom ----

void CCameraShowSDCardControl::slot_btnClickLarge() {
    // Level 0 is the finest scale, 1 second per pixel. The button is disabled on reaching it, and
    // this test also covers direct calls to the slot.
    if (m_iZoomLevel <= 0) {
        return;
    }
    m_pBtnSmall->setEnabled(true);
    --m_iZoomLevel;
    if (m_iZoomLevel == 0) {
        m_pBtnLarge->setEnabled(false);
    }
    m_pShowRecord->update();
}

void CCameraShowSDCardControl::slot_btnClickSmall() {
    if (m_iZoomLevel >= 3) {
        return;
    }
    m_pBtnLarge->setEnabled(true);
    ++m_iZoomLevel;
    if (m_iZoomLevel == 3) {
        m_pBtnSmall->setEnabled(false);
    }
    m_pShowRecord->update();
}

// ---- Painting ----

void CCameraShowSDCardControl::PaintStrip() {
    const int s = Scale();
    const int w = m_pShowRecord->width();
    const int h = m_pShowRecord->height();
    const int half = w / 2;
    // The centre is rounded to whole pixels of time, and span starts are rounded the same way
    // below, so spans and ticks move in step while the strip scrolls.
    const qint64 e = RoundToScale(Secs(m_timeCenter), s);
    const qint64 left = e - qint64(s) * half;
    const qint64 right = e + qint64(s) * (w - half);

    QPainter painter(m_pShowRecord);
    painter.fillRect(QRect(0, 0, w, h), QColor(52, 52, 52));

    if (HasSpans()) {
        // From the last span starting before the left edge (or the first span) to the right edge.
        auto it = m_mapRecordShow.lower_bound(FromSecs(left));
        if (it != m_mapRecordShow.begin()) {
            --it;
        }
        for (; it != m_mapRecordShow.end() && Secs(it->first) <= right; ++it) {
            const qint64 m = RoundToScale(Secs(it->first), s);
            // m and e are both multiples of s, so the division is exact. With s = 10, half = 200
            // and a span starting 500 s before the centre, x = 200 - 50 = 150.
            const qint64 x = half + (m - e) / s;
            // The length is rounded up to whole pixels and is at least 1, so short recordings stay
            // visible: 25 s at 10 s per pixel gives (25 + 9) / 10 = 3 px.
            const qint64 n = std::max<qint64>(1, (qint64(it->second) + s - 1) / s);
            // Only the visible part is filled; a span may reach far beyond the strip.
            const qint64 x0 = std::max<qint64>(x, -1);
            const qint64 x1 = std::min<qint64>(x + n - 1, w);
            if (x1 >= x0) {
                painter.fillRect(QRect(int(x0), 0, int(x1 - x0 + 1), h), QColor(159, 106, 23));
            }
        }
    }

    // A tick every 12 px (12 S seconds), a labelled major tick every 60 S seconds.
    const qint64 p = 60LL * s;
    // t0 is the last major tick time at or before the centre, and x0 is its pixel. With s = 10 a
    // major tick comes every 600 s; if e is 250 s past one, x0 = half - 25. The loops below count
    // ticks outwards from there, with k = 0 drawn once by the first loop.
    const qint64 t0 = e - e % p;
    const int x0 = half - int((e % p) / s);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    painter.setFont(font);
    auto drawTick = [&](int x, int k) {
        // Five ticks of 12 px make the 60 px between major ticks. The test also works for the
        // negative k left of x0, as the remainder of -5 by 5 is 0.
        const bool bMajor = k % 5 == 0;
        painter.setPen(QColor(255, 255, 255, 25));
        painter.drawLine(x, bMajor ? 4 : 7, x, bMajor ? 21 : 17);
        // A time under its major tick, when the ruler shows it whole (at the ends it would be cut).
        const QString strLabel = FromSecs(t0 + qint64(kTickSpacing) * s * k).toString(QStringLiteral("hh:mm"));
        const int iHalfLabel = painter.fontMetrics().horizontalAdvance(strLabel) / 2 + 1;
        if (bMajor && x - iHalfLabel >= 0 && x + iHalfLabel <= w) {
            painter.setPen(QColor(255, 255, 255, 127));
            painter.drawText(QRect(QPoint(x - 24, h - 28), QPoint(x + 25, h - 1)), Qt::AlignHCenter | Qt::AlignBottom,
                             strLabel);
        }
    };
    for (int k = 0; x0 - kTickSpacing * k >= -40; ++k) {
        drawTick(x0 - kTickSpacing * k, -k);
    }
    for (int k = 1; x0 + kTickSpacing * k <= w + 40; ++k) {
        drawTick(x0 + kTickSpacing * k, k);
    }

    painter.setPen(QColor(255, 255, 255));
    painter.drawLine(half, 0, half, h);
}

// ---- Events ----

bool CCameraShowSDCardControl::eventFilter(QObject* pWatched, QEvent* pEvent) {
    const QEvent::Type type = pEvent->type();
    if (pWatched == m_pShowRecord) {
        // Painting from the filter is allowed because the strip is inside its own paint event at
        // this moment. The event then goes on to the strip, whose plain QWidget handler draws
        // nothing over the result.
        if (type == QEvent::Paint) {
            // PaintStrip must be called only from here, since a QPainter on a widget works only
            // during that widget's paint event.
            PaintStrip();
        } else if (isEnabled() && (type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
                                   type == QEvent::MouseButtonRelease)) {
            const QPoint pt = static_cast<QMouseEvent*>(pEvent)->position().toPoint();
            if (type == QEvent::MouseButtonPress) {
                OnStripPress(pt);
            } else if (type == QEvent::MouseMove) {
                OnStripMove(pt);
            } else {
                OnStripRelease(pt);
            }
        }
    } else if (pWatched == m_pBtnPre || pWatched == m_pBtnNext) {
        const bool bForward = pWatched == m_pBtnNext;
        // Qt sends the second press of a quick double press as MouseButtonDblClick. Without it
        // here that press would make no step, and its release would be ignored because no hold is
        // running.
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
            type == QEvent::MouseButtonRelease) {
            if (static_cast<QMouseEvent*>(pEvent)->button() == Qt::LeftButton) {
                if (type == QEvent::MouseButtonRelease) {
                    CQZClientDAMgr::Instance()->AddCount(QStringLiteral("SDCardControlMouseSpeed"));
                    bForward ? OnFastForwardReleased() : OnRewindReleased();
                } else {
                    bForward ? OnFastForwardPressed() : OnRewindPressed();
                }
            }
        }
    }
    // The base filter returns false, so the event still reaches the button, which needs it for its
    // pressed look.
    return QWidget::eventFilter(pWatched, pEvent);
}

void CCameraShowSDCardControl::OnStripPress(const QPoint& pt) {
    m_iPressX = m_iLastX = pt.x();
    m_iPressY = m_iLastY = pt.y();
    // From here until the release, positions from the player are ignored.
    m_bSeekPending = true;
}

void CCameraShowSDCardControl::OnStripMove(const QPoint& pt) {
    const int dx = pt.x() - m_iLastX;
    if (dx == 0) {
        return;
    }
    // Dragging left moves the recordings left and the time forward: dx = -5 at 10 s per pixel adds
    // 50 s. Steps are taken from the last pointer position, so after a clamp at either end the
    // strip follows at once when the drag turns back.
    m_timeCenter = m_timeCenter.addSecs(-qint64(dx) * Scale());
    if (HasSpans()) {
        ClampCenterAndTip(dx < 0);
    }
    m_iLastX = pt.x();
    m_iLastY = pt.y();
    m_pShowRecord->update();
}

void CCameraShowSDCardControl::OnStripRelease(const QPoint& pt) {
    m_bSeekPending = false;
    // A release at the x of the press counts as a click and brings the clicked time to the centre:
    // 30 px right of the middle at 10 s per pixel adds 300 s. After a drag OnStripMove has already
    // placed the centre.
    if (pt.x() == m_iPressX) {
        const int d = pt.x() - m_pShowRecord->width() / 2;
        m_timeCenter = m_timeCenter.addSecs(qint64(d) * Scale());
        if (HasSpans()) {
            ClampCenterAndTip(d > 0);
        }
        m_pShowRecord->update();
        CQZClientDAMgr::Instance()->AddCount(QStringLiteral("SDCardControlMouseClick"));
    } else {
        CQZClientDAMgr::Instance()->AddCount(QStringLiteral("SDCardControlMouseMove"));
    }
    CommitSeek();
}

void CCameraShowSDCardControl::ClampCenterAndTip(bool bForward) {
    if (m_timeCenter <= FirstStart()) {
        m_timeCenter = FirstStart();
        ShowTip(m_timeCenter, bForward, true);
    } else if (m_timeCenter >= LastEnd()) {
        m_timeCenter = LastEnd();
        ShowTip(m_timeCenter, bForward, true);
    } else {
        ShowTip(m_timeCenter, bForward, false);
    }
}

void CCameraShowSDCardControl::ShowTip(const QDateTime& time, bool bForward, bool bAtLimit) {
    if (m_stItem.m_pUIOne) {
        m_stItem.m_pUIOne->ShowSDCardSeekTip(time, bForward, bAtLimit);
    }
}

// ---- Seeking ----

QDateTime CCameraShowSDCardControl::StepTime(const QDateTime& t, bool bForward, int iSeconds) const {
    // Without recordings the time comes back unchanged, which HoldPressed and timerEvent read as
    // being at the limit.
    if (m_mapRecordShow.empty()) {
        return t;
    }
    const qint64 llT = Secs(t);
    if (bForward) {
        for (const auto& span : m_mapRecordShow) {
            // Finds the first span that reaches more than iSeconds past t. Take spans 1000..1600
            // and 5000..6000 with a step of 300: from 1500 the first has only 100 left and the
            // second starts 3500 away, so the result is 5000; from 5100 it is 5400; from 5800 no
            // span qualifies and the result is the last end, 6000.
            if (Secs(SpanEnd(span)) - llT > iSeconds) {
                return Secs(span.first) - llT > iSeconds ? span.first : t.addSecs(iSeconds);
            }
        }
        return LastEnd();
    }
    for (auto it = m_mapRecordShow.rbegin(); it != m_mapRecordShow.rend(); ++it) {
        // The mirror image of the forward search, over the same spans: from 5200 the second span
        // has only 200 behind t, and the first ends 3600 back, so the step lands on its end, 1600.
        if (llT - Secs(it->first) > iSeconds) {
            return llT - Secs(SpanEnd(*it)) > iSeconds ? SpanEnd(*it) : t.addSecs(-iSeconds);
        }
    }
    return FirstStart();
}

void CCameraShowSDCardControl::CommitSeek() {
    // Nothing moved, so playback is not restarted. This covers a click on the centre line and a
    // hold that began at a limit.
    if (m_timePlay == m_timeCenter) {
        return;
    }
    m_timePlay = m_timeCenter;
    // At the end there is nothing to play: the list is requested again and the end is reported
    // instead of a seek.
    if (HasSpans() && m_timePlay >= LastEnd()) {
        RequestRecordList();
        SendPlayEvent(kEventPlayedToEnd);
        return;
    }
    bool bInSpan = false;
    if (HasSpans()) {
        // upper_bound gives the first span starting after the position, so the walk goes back from
        // there. With spans 100..150 and 120..125 and position 130, the nearer span has already
        // ended but the earlier one still covers it.
        auto it = m_mapRecordShow.upper_bound(m_timePlay);
        // Any span starting at or before the position may still cover it (spans may overlap).
        while (!bInSpan && it != m_mapRecordShow.begin()) {
            --it;
            bInSpan = m_timePlay < SpanEnd(*it);
        }
    }
    if (!bInSpan) {
        // A position outside the known spans asks for a fresh list, but the seek below is still
        // sent.
        RequestRecordList();
    }
    if (m_stItem.m_pLogicOne) {
        m_stItem.m_pLogicOne->PlaySDCardAt(m_timePlay);
    }
}

// ---- Holding rewind and fast-forward ----

void CCameraShowSDCardControl::OnRewindPressed() {
    HoldPressed(false);
}

void CCameraShowSDCardControl::OnFastForwardPressed() {
    HoldPressed(true);
}

void CCameraShowSDCardControl::OnRewindReleased() {
    HoldReleased(false);
}

void CCameraShowSDCardControl::OnFastForwardReleased() {
    HoldReleased(true);
}

void CCameraShowSDCardControl::HoldPressed(bool bForward) {
    if (!isEnabled()) {
        return;
    }
    if (m_iHoldState != 0) {
        // Fast-forward while another hold runs tells the user nothing more can happen; rewind stays silent.
        if (bForward) {
            ShowTip(m_timeCenter, true, true);
        }
        return;
    }
    // 0 means no hold, 1 rewind, 2 fast-forward. It is set before the limit test, so a press that
    // cannot move still owns the hold until its own release.
    m_iHoldState = bForward ? 2 : 1;
    const QDateTime target = StepTime(m_timeCenter, bForward, kPressStepSeconds);
    if (target == m_timeCenter) {
        // At the limit: rewind says so, fast-forward stays silent.
        if (!bForward) {
            ShowTip(m_timeCenter, false, true);
        }
        // No timer runs and m_bSeekPending stays clear, so the player goes on moving the strip
        // while the button is down.
        return;
    }
    m_timeCenter = target;
    ShowTip(m_timeCenter, bForward, false);
    m_pShowRecord->update();
    m_bSeekPending = true;
    m_bHoldForward = bForward;
    StartHoldDelay();
}

void CCameraShowSDCardControl::HoldReleased(bool bForward) {
    // Only the release that matches the running hold ends it; letting go of the other direction
    // changes nothing.
    if (!isEnabled() || m_iHoldState != (bForward ? 2 : 1)) {
        return;
    }
    m_iHoldState = 0;
    StopHoldTimers();
    CommitSeek();
    // Cleared only after the commit, so a player position arriving during CommitSeek is still
    // ignored.
    m_bSeekPending = false;
}

void CCameraShowSDCardControl::StartHoldDelay() {
    // A timer id of 0 means that none is running. An old timer is killed before its id is
    // overwritten, as it could not be stopped afterwards.
    if (m_iHoldDelayTimer) {
        killTimer(m_iHoldDelayTimer);
    }
    m_iHoldDelayTimer = startTimer(globalTimerInterval(kHoldDelayMs));
}

void CCameraShowSDCardControl::StopHoldTimers() {
    if (m_iHoldDelayTimer) {
        killTimer(m_iHoldDelayTimer);
        m_iHoldDelayTimer = 0;
    }
    if (m_iHoldRepeatTimer) {
        killTimer(m_iHoldRepeatTimer);
        m_iHoldRepeatTimer = 0;
    }
}

void CCameraShowSDCardControl::timerEvent(QTimerEvent* pEvent) {
    if (pEvent->timerId() == m_iHoldDelayTimer) {
        // Qt timers repeat, so the delay is made to fire once by killing it here before the repeat
        // timer takes over.
        killTimer(m_iHoldDelayTimer);
        m_iHoldDelayTimer = 0;
        if (m_iHoldRepeatTimer) {
            killTimer(m_iHoldRepeatTimer);
        }
        m_iHoldRepeatTimer = startTimer(globalTimerInterval(kHoldRepeatMs));
    } else if (pEvent->timerId() == m_iHoldRepeatTimer) {
        // Each tick only moves the picture; the one seek is sent on release. At a limit the timer
        // keeps running and the tip is shown again on each tick.
        const QDateTime target = StepTime(m_timeCenter, m_bHoldForward, kRepeatStepSeconds);
        if (target != m_timeCenter) {
            m_timeCenter = target;
            m_pShowRecord->update();
            ShowTip(m_timeCenter, m_bHoldForward, false);
        } else {
            ShowTip(m_timeCenter, m_bHoldForward, true);
        }
    } else {
        QWidget::timerEvent(pEvent);
    }
}

// ---- Day queries ----
// A span covers [start, end); its last recorded second is end - 1 s, so a span that ends exactly at
// midnight does not reach the next day.

void CCameraShowSDCardControl::GetRecordDays(std::set<QDate>& setDays) const {
    for (const auto& span : m_mapRecordShow) {
        // A span from 23:50 lasting 20 minutes ends at 00:10, its last second lies in the next
        // day, and both days are added. The set absorbs days shared by several spans.
        const QDate last = SpanEnd(span).addSecs(-1).date();
        for (QDate day = span.first.date(); day <= last; day = day.addDays(1)) {
            setDays.insert(day);
        }
    }
}

QDateTime CCameraShowSDCardControl::GetFirstRecordTimeOfDay(QDate day) const {
    const QDateTime dayStart(day, QTime(0, 0));
    const QDateTime nextDayStart(day.addDays(1), QTime(0, 0));
    for (const auto& span : m_mapRecordShow) {
        // Spans are ordered by start, so once one begins after the day no later one can match.
        if (span.first >= nextDayStart) {
            return QDateTime();
        }
        if (span.first >= dayStart) {
            return span.first;
        }
        // Starts before the day: it gives the day's midnight when its last second lies in the day.
        if (SpanEnd(span).addSecs(-1) >= dayStart) {
            return dayStart;
        }
    }
    return QDateTime();
}

int CCameraShowSDCardControl::GetRecordSecondsOfDay(QDate day) const {
    // The limits are two local midnights converted to Unix seconds, so a day with a clock change
    // has its real length of 23 or 25 hours.
    const qint64 llDayStart = Secs(QDateTime(day, QTime(0, 0)));
    const qint64 llDayEnd = Secs(QDateTime(day.addDays(1), QTime(0, 0)));
    // Spans come ordered by start: merge overlapping ones while summing, so no second counts twice.
    qint64 llTotal = 0;
    qint64 llCovered = llDayStart;
    for (const auto& span : m_mapRecordShow) {
        // llCovered is the end of what has been counted so far. Spans 00:00 to 00:10 and 00:05 to
        // 00:15 give 600 s, then only 00:10 to 00:15, 300 s more, for a total of 900. A span lying
        // wholly inside an earlier one, or ending before the day, has llEnd at or below llStart
        // and adds nothing.
        const qint64 llStart = std::max(Secs(span.first), llCovered);
        if (Secs(span.first) >= llDayEnd) {
            break;
        }
        const qint64 llEnd = std::min(Secs(span.first) + qint64(span.second), llDayEnd);
        if (llEnd > llStart) {
            llTotal += llEnd - llStart;
            llCovered = llEnd;
        }
    }
    return int(llTotal);
}
