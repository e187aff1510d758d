#pragma once
// CCameraShowCloudStorageControl: the control bar under the cloud watch page's video, with Rewind,
// Play/Pause, Fast Forward, the time line of the camera's cloud recordings and the zoom buttons. It never
// plays anything itself: it asks the cloud playback logic (registry id 19) to play from a time, to pause or
// resume, to count and delete the recordings of a range, hands downloads to the download manager and
// shows its messages through the watch page. The playback logic drives it through
// IUIQZVideoShowOneCloudStorageControl. Main thread only.

#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <map>

#include "UICloudStorageSelectTime.h"
#include "interface/IUIQZCloudStorageWatch.h"

class ILogicCameraShowCloudStorage;
class QPainter;
class QPushButton;

class CCameraShowCloudStorageControl : public QWidget,
                                       public IUIQZVideoShowOneCloudStorageControl,
                                       public IUICloudStorageSelectTimeCallBack {
    Q_OBJECT
public:
    // Seconds per pixel of the four scales, finest first.
    static constexpr int kScales[4] = {1, 10, 60, 600};
    // The hold delay of Rewind and Fast Forward and the repeat after it, in milliseconds.
    static constexpr int kHoldDelayMs = 1000;
    static constexpr int kHoldRepeatMs = 300;
    // The longest range that can be deleted or downloaded, and the latest hour that cannot be deleted.
    static constexpr qint64 kMaxRangeSecs = 3600;

    explicit CCameraShowCloudStorageControl(QWidget* pParent = nullptr);
    ~CCameraShowCloudStorageControl() override;

    // The watch page and the playback logic, kept (not owned) for the life of the bar.
    void BindLogic(IUIQZCloudStorageWatch* pWatch, ILogicCameraShowCloudStorage* pLogic);
    // Bit 0x10 enables or disables the Play and Pause buttons; other bits are ignored.
    void EnableControls(int iMask, bool bEnable);
    // Opens the range selector (DEF_CLOUDSTORAGE_SELECTTIME_DELETE or _DOWNLOAD) when none is open.
    void StartSelectTime(int iMode);
    // Closes an open range selector and plays from the time under the centre line.
    void CloseSelectTime();
    // Places an open range selector and its labels again (the window moved or was resized).
    void UpdatePopupGeometry();
    // The actions of the Rewind and Fast Forward buttons, also used for held keys.
    void OnRewindPressed();
    void OnRewindReleased();
    void OnForwardPressed();
    void OnForwardReleased();

    // The time a jump of `step` seconds from T lands on, walking the recorded segments; T itself when there is
    // nothing to jump to in that direction.
    QDateTime FindJumpTime(QDateTime dtTime, bool bForward, int iStep);

    // IUIQZVideoShowOneCloudStorageControl
    void SetPlayState(bool bPlaying) override;
    void SetDaySegments(QDate day, const typeCloudStorageSpans& mapSpans) override;
    void Reset() override;
    const typeCloudStorageSpans* FindDaySegments(QDate day) override;
    void SetPlayTime(QDateTime dtTime, bool bForce) override;
    QDateTime GetCurrentTime() override;
    void SetEarliestTime(QDateTime dtTime) override;

    // IUICloudStorageSelectTimeCallBack
    void OnSelectTimeChange(int iEdge, int iDelta) override;

    // State, for the watch page and tests.
    QDateTime GetCentreTime() const { return m_dtCentreTime; }
    QDateTime GetEarliestTime() const { return m_dtEarliestTime; }
    int GetScaleIndex() const { return m_iScaleIndex; }
    bool IsDragging() const { return m_bDragging; }
    CUICloudStorageSelectTime* GetSelectTime() const { return m_pSelectTime; }
    QWidget* GetTimeLine() const { return m_pTimeLine; }
    const typeCloudStorageSpans& GetSegments() const { return m_mapSegments; }

public slots:
    void slot_btnClickLarge();
    void slot_btnClickSmall();
    void slot_btnClickPlay();
    void slot_btnClickPause();
    void slot_selectTimeResultOK();
    void slot_selectTimeResultCancel();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;
    void timerEvent(QTimerEvent* pEvent) override;

private:
    void BuildForm();
    void RetranslateToolTips();
    int SecondsPerPixel() const { return kScales[m_iScaleIndex]; }
    // Unix seconds rounded to the scale (half a step rounds down).
    qint64 RoundToScale(qint64 llSecs) const;
    static QDateTime Now();
    void PaintTimeLine(QPainter& painter);
    // After a move of the centre time by the pointer: keeps it between the earliest time and now and shows
    // the seek tip.
    void ClampCentreTime(bool bToLeft);
    void CommitCurrentTime();
    void UpdateSelectTimeText();
    // The selection's times in Unix seconds.
    void SelectedRange(qint64& llStart, qint64& llEnd) const;
    // bResume: play from the centre time afterwards (the user ended the selection); false when the page is
    // left or emptied, where nothing must be played.
    void CloseSelectTime(bool bResume);
    void StopHold();
    void OnHoldRepeat();
    void OnDeleteConfirmed(qint64 llStart, qint64 llEnd, int iSeconds);
    void OnDownloadConfirmed(qint64 llStart, qint64 llEnd, int iSeconds);
    void ShowTimeTip(bool bToLeft, bool bAtLimit);
    void ShowTip(const QString& strText);

    QWidget* m_pInnerBar = nullptr;
    QPushButton* m_pBtnPre = nullptr;
    QPushButton* m_pBtnPause = nullptr;
    QPushButton* m_pBtnPlay = nullptr;
    QPushButton* m_pBtnNext = nullptr;
    QWidget* m_pTimeLine = nullptr;
    QPushButton* m_pBtnLarge = nullptr;
    QPushButton* m_pBtnSmall = nullptr;

    std::map<QDate, typeCloudStorageSpans> m_mapDaySegments;
    typeCloudStorageSpans m_mapSegments;
    QDateTime m_dtCurrentTime;
    QDateTime m_dtCentreTime;
    QDateTime m_dtEarliestTime;
    int m_iScaleIndex = 1;
    bool m_bDragging = false;
    int m_iHoldButton = 0;
    bool m_bHoldForward = false;
    QPoint m_ptPress;
    QPoint m_ptLast;
    int m_iHoldDelayTimer = 0;
    int m_iHoldRepeatTimer = 0;
    QPointer<CUICloudStorageSelectTime> m_pSelectTime;

    IUIQZCloudStorageWatch* m_pWatch = nullptr;
    ILogicCameraShowCloudStorage* m_pLogic = nullptr;
};
