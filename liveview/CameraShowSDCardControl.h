#pragma once
// CCameraShowSDCardControl: the SD-card time line under the single view's picture. It draws the camera's
// recordings as spans on a strip that scrolls under a fixed centre line (the playback position), and seeks
// by click, drag, and holding rewind or fast-forward (mouse or arrow keys); every seek is clamped to the
// recordings and handed to the tile logic of its tile entry. It keeps the recording list itself: packets
// accumulate until a complete one publishes the list that is drawn and queried.
//
// Times are local QDateTime values; arithmetic is done on Unix seconds (qint64). Span ends are exclusive.
// GUI thread only.

#include <QDateTime>
#include <QMap>
#include <QWidget>

#include <map>
#include <set>

#include "CameraShowItem.h"

class QPushButton;

// Seconds per pixel of the strip at the zoom levels 0..3.
extern const int DEF_SDCARD_TIMELINE_SCALE[4];

// Recording spans: local start -> length in seconds, ordered by start.
typedef std::map<QDateTime, uint> typeSDCardRecordMap;

class CCameraShowSDCardControl : public QWidget {
    Q_OBJECT

public:
    explicit CCameraShowSDCardControl(QWidget* pParent = nullptr);

    void SetCameraShowItem(const STRU_CAMERASHOW_ITEM& item);
    // One packet of the recording list; a complete packet publishes the accumulated list.
    void SetRecordInfo(QMap<QDateTime, uint> mapSpans, bool bComplete);
    void ClearRecordInfo();
    // The player's position; ignored while the user seeks.
    void SetCurrentTime(QDateTime time);
    void SetPlaying(bool bPlaying);
    // 0x2 Play and Pause, 0x4 the whole bar, 0x100 the strip.
    void EnableByMask(int iMask, bool bEnable);
    int GetZoomLevel() const { return m_iZoomLevel; }
    bool IsRecordEmpty() const { return m_mapRecordShow.empty(); }
    // Adds every day that holds recorded video.
    void GetRecordDays(std::set<QDate>& setDays) const;
    // The first recorded moment of the day; invalid when the day has none.
    QDateTime GetFirstRecordTimeOfDay(QDate day) const;
    // Recorded seconds of the day (overlapping spans counted once).
    int GetRecordSecondsOfDay(QDate day) const;

    // The time under the centre line.
    QDateTime GetCenterTime() const { return m_timeCenter; }
    // The step rule of rewind and fast-forward over the drawn spans: D seconds along the recordings from
    // t, jumping over gaps longer than D; held at the first start and the last end.
    QDateTime StepTime(const QDateTime& t, bool bForward, int iSeconds) const;

    void OnRewindPressed();
    void OnRewindReleased();
    void OnFastForwardPressed();
    void OnFastForwardReleased();

public slots:
    void slot_btnClickLarge();
    void slot_btnClickSmall();
    void slot_btnClickPlay();
    void slot_btnClickPause();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void timerEvent(QTimerEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;
    // Asks the camera for its recording list again; the answer comes back as SetRecordInfo packets.
    virtual void RequestRecordList();

private:
    void BuildForm();
    void RetranslateUi();
    void PaintStrip();
    void OnStripPress(const QPoint& pt);
    void OnStripMove(const QPoint& pt);
    void OnStripRelease(const QPoint& pt);
    // Clamps the centre to the recordings after a click or drag and shows the tip.
    void ClampCenterAndTip(bool bForward);
    void ShowTip(const QDateTime& time, bool bForward, bool bAtLimit);
    void CommitSeek();
    void SendPlayEvent(int iCode);
    void StartHoldDelay();
    void StopHoldTimers();
    void HoldPressed(bool bForward);
    void HoldReleased(bool bForward);
    bool HasSpans() const { return !m_mapRecordShow.empty(); }
    QDateTime FirstStart() const;
    QDateTime LastEnd() const;
    int Scale() const;

    QWidget* m_pMain = nullptr;
    QPushButton* m_pBtnPre = nullptr;
    QPushButton* m_pBtnPause = nullptr;
    QPushButton* m_pBtnPlay = nullptr;
    QPushButton* m_pBtnNext = nullptr;
    QWidget* m_pControlBk = nullptr;
    QWidget* m_pShowRecord = nullptr;
    QPushButton* m_pBtnLarge = nullptr;
    QPushButton* m_pBtnSmall = nullptr;

    typeSDCardRecordMap m_mapRecordMerge;
    typeSDCardRecordMap m_mapRecordShow;
    QDateTime m_timePlay;
    QDateTime m_timeCenter;
    bool m_bSeekPending = false;
    int m_iZoomLevel = 1;
    int m_iPressX = 0;
    int m_iPressY = 0;
    int m_iLastX = 0;
    int m_iLastY = 0;
    bool m_bHoldForward = false;
    int m_iHoldDelayTimer = 0;
    int m_iHoldRepeatTimer = 0;
    int m_iHoldState = 0;
    STRU_CAMERASHOW_ITEM m_stItem;
    bool m_bRecordComplete = false;
};
