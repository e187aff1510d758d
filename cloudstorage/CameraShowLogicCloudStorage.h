#pragma once
// The cloud playback logic (registry id 19): for the one camera on the cloud watch page it reads the plan
// state, checks the firmware, finds the days with recordings, loads a day's playlists and plays them part
// by part with the process's clip player at x1 (the normal list) or x4 to x32 (the fast list at player
// speed 1, 2, 4 or 8), follows the position on the time line, seeks, pauses and deletes ranges, and tells
// the page (id 18) which of its fourteen states it is in. Lives on the main thread; the clip player's
// callbacks arrive on the player's threads and only emit queued signals, except pictures, which go to the
// page on the player's video thread.
//
// Every player the logic makes, and every seek, starts a new generation; the queued position, first
// picture and end signals carry the generation they came from, and older ones are dropped, so a late end
// of a replaced player never skips a part. Every play request (view address of a part) carries its own
// number from a counter that is never reset, and only the reply to the request awaited opens a part.

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <memory>

#include "interface/ILogicCameraShowCloudStorage.h"
#include "media/PBMediaPlayer.h"

class IUIQZCloudStorageWatch;
class IUIQZVideoShowOneCloudStorageControl;

class CCameraShowLogicCloudStorage : public QObject,
                                     public ILogicCameraShowCloudStorage,
                                     public pbase::QZPlayViewHandler {
    Q_OBJECT
public:
    explicit CCameraShowLogicCloudStorage(QObject* pParent = nullptr);
    ~CCameraShowLogicCloudStorage() override;

    // Keeps the registry's watch page (id 18); called once at start-up.
    void BindWatchPage();

    // ILogicCameraShowCloudStorage
    void StartWatch(const STRU_DEVICE_INFO& device, bool bFromLive) override;
    void FocusPinCode() override;
    void ClearDevice() override;
    STRU_DEVICE_INFO GetDeviceInfo() override;
    void SetCurrentTime(const STRU_CLOUDSTORAGE_PLAY_TARGET& target) override;
    void Reload() override;
    void LoadDay() override;
    void SetSelectedDate(QDate date) override;
    QDate GetSelectedDate() override;
    void SetPlaySpeed(int iSpeed) override;
    int GetPlaySpeed() override;
    const STRU_CLOUDSTORAGE_WATCH_DATA* GetCloudStats() override;
    void DeleteRange(QDateTime dtStart, QDateTime dtEnd, uint uiSeconds) override;
    int GetRecordSecondsInRange(QDateTime dtFrom, QDateTime dtTo) override;
    void PlayFromTime(QDateTime dtTime) override;
    void SetPlay(bool bPlay, bool bByUser) override;
    void SetMute(bool bOn) override;
    void OnCloudStatsResult(QString strUid, bool bOk, const STRU_CLOUDSTORAGE_STATS& stats) override;
    void OnQuickviewResult(QString strUid, bool bOk, const typeCloudStorageDays& mapDays) override;
    void OnPlayUrlResult(QString strUid, bool bOk, const STRU_CLOUDSTORAGE_PLAYLIST* pUrls, int iKind, int iIndex,
                         int iOffset, uint uiNumber) override;
    void OnPlaylistsResult(QString strUid, bool bOk,
                           const std::vector<STRU_CLOUDSTORAGE_PLAYLIST>& vecPlaylists) override;
    void OnDeleteResult(QString strUid, bool bOk, QDateTime dtStart, QDateTime dtEnd, uint uiSeconds) override;
    void SetState(int iState) override;
    int GetState() override;
    void PauseForSelect() override;
    void OnPinCodeCheckResult(QString strUid, bool bRequestOk, bool bPinOk, int iCode) override;
    void OnKeyEvent(int iKey, bool bPressed) override;
    void OnCameraVersionResult(QString strUid, int iResult, QString strVersion) override;
    void GetValidDateRange(QDate* pFrom, QDate* pTo) override;
    void ShowRenewTip(QString strDeviceID, int iCode, QString strVersion) override;

    // pbase::QZPlayViewHandler, on the player's threads.
    void onPlayProgress(double positionMs, int64_t durationMs) override;
    void onVideoFrame(const unsigned char* i420, int width, int height) override;
    void onDuration(int seconds) override;
    void onPlayEnd() override;
    void onPlayError(int code) override;

    // Where playing a time starts: the part, the wall-clock start shown and the offset in the part, in
    // milliseconds of the playlist (a quarter of a wall-clock second is one of them on the fast list). The
    // part opens at that offset exactly and shows no picture before it, so the time shown never steps back.
    struct STRU_PLAY_POINT {
        int iPart = -1;
        QDateTime dtStart;
        int iOffsetMs = 0;
    };
    // The part and offset that hold t in a part list (divisor: wall-clock seconds per playlist second);
    // after the last recording, its last 3 seconds. iPart -1 for an empty list.
    static STRU_PLAY_POINT FindPlayPoint(const std::vector<typeCloudStoragePart>& vecParts, const QDateTime& t,
                                         int iDivisor);
    // The wall-clock time of a player position (seconds from the part's first segment); invalid when no
    // segment holds it.
    static QDateTime PositionToTime(const typeCloudStoragePart& part, float fPosition, int iDivisor);
    // A part's length in playlist seconds.
    static float PartLength(const typeCloudStoragePart& part);

    // The generation of the current player output (tests).
    quint64 Generation() const { return m_uiGeneration.load(); }

signals:
    void signal_onPlayPositionChanged(float auiPos, quint64 uiGeneration);
    // iError 0: the part ended; else the player's error code.
    void signal_onVideoPlayEnd(quint64 uiGeneration, int iError);
    void signal_NotifySuccess(quint64 uiGeneration);

private slots:
    void slot_onPlayPositionChanged(float auiPos, quint64 uiGeneration);
    void slot_onVideoPlayEnd(quint64 uiGeneration, int iError);
    void slot_NotifySuccess(quint64 uiGeneration);

private:
    IUIQZVideoShowOneCloudStorageControl* Control();
    QString Uid() const { return m_device.uid; }
    QString PinCode() const;
    QDateTime Now() const;
    QDate Today() const;
    const std::vector<typeCloudStoragePart>& CurrentParts() const;
    // Steps 4 and 5 of the plan state: the renew prompt, the earliest time and the quick view (with the
    // selected day asked for early).
    void ContinueAfterFirmware();
    void AskDayEarly();
    // The day's view addresses: the slots take them and, when bAskPlaylists, their playlists are asked for.
    void TakeDayAddresses(bool bOk, const STRU_CLOUDSTORAGE_PLAYLIST* pUrls, bool bAskPlaylists);
    void OnEarlyDayAddresses(bool bOk, const STRU_CLOUDSTORAGE_PLAYLIST* pUrls, uint uiNumber);
    // The day's playlists: the time line, the summary and where playing starts.
    void TakePlaylists(bool bOk, const std::vector<STRU_CLOUDSTORAGE_PLAYLIST>& vecPlaylists);
    void StartForToday();
    void DaySummary();
    void SetBadgeForPlan();
    // Where t lies in one part: on a segment that starts after it, that start; inside a segment, t itself
    // (iPart 0, the offset from the part's first segment). iPart -1 when t lies after the part.
    static STRU_PLAY_POINT FindInPart(const typeCloudStoragePart& part, const QDateTime& t, int iDivisor);
    // Stops and deletes the player; no play request is awaited any more.
    void StopPlayer();
    void PlayAt(QDateTime t);
    // Asks for the view address of a part (numbered, so that only its answer opens it).
    void SendPlayRequest();
    // Opens a part at an offset in milliseconds (the play request's, handed back with its answer).
    void OpenPart(const STRU_CLOUDSTORAGE_PLAYLIST* pUrls, int iIndex, int iOffsetMs);
    void PausePlayer();
    void ResumePlayer();
    void EndOfPart(bool bFailed);

    // The selected day's view addresses and playlists, asked for together with the quick view of a camera
    // with a plan: the quick view's answer loads that same day, and LoadDay then takes these over instead
    // of asking again, so the day's requests need not wait behind the quick view. Their answers are held
    // until then; a failure is dropped (LoadDay asks in the ordinary way) and so is an answer held too long.
    struct STRU_EARLY_DAY {
        QDate day;
        uint uiNumber = 0;  // carried by its address request (an ordinary day request carries 0)
        qint64 i64AskedMs = 0;
        bool bTaken = false;      // LoadDay took it over: its answers are the day's
        bool bAddresses = false;  // its addresses arrived and its playlists were asked for
        STRU_CLOUDSTORAGE_PLAYLIST arrUrls[3];
        bool bPlaylists = false;  // its playlists arrived
        std::vector<STRU_CLOUDSTORAGE_PLAYLIST> vecPlaylists;
    };
    std::unique_ptr<STRU_EARLY_DAY> m_pEarlyDay;
    uint m_uiDayRequest = 0;
    // The current day load asked for its playlists and waits for them (answers of replaced loads are
    // dropped).
    bool m_bPlaylistsAwaited = false;

    STRU_CLOUDSTORAGE_WATCH_DATA m_watchData;
    std::atomic<int> m_iState{0};
    STRU_CLOUDSTORAGE_PLAY_TARGET m_target;
    STRU_DEVICE_INFO m_device;
    IUIQZCloudStorageWatch* m_pPage = nullptr;
    std::unique_ptr<pbase::PBMediaPlayer> m_pPlayer;
    bool m_bPausedByUser = false;
    // Whether the open player was paused (a toggle reaches only a player in the other state).
    bool m_bPlayerPaused = false;
    std::atomic<float> m_fLastPosition{0.0f};
    int m_iPartIndex = -1;
    bool m_bSoundOn = false;
    // The counter of play requests, and the number of the one awaited (0: none).
    uint m_uiPlayRequest = 0;
    uint m_uiAwaitedPlay = 0;
    std::atomic<quint64> m_uiGeneration{0};
    // The wall-clock time playback last reached (a failure of the last part resumes there).
    QDateTime m_dtReached;
    // The part range a play request asks for next (sent at once, or after a delay when it failed before).
    struct STRU_PLAY_REQUEST {
        QDateTime dtStart;
        QDateTime dtEnd;
        int iPart = -1;
        int iOffsetMs = 0;
    };
    STRU_PLAY_REQUEST m_nextPlay;
    QTimer* m_pPlayRetry = nullptr;
    // The part that failed last (its first start and the divisor it was played at) and how often it was
    // asked for again since; a picture clears it.
    QDateTime m_dtFailedPart;
    int m_iFailedDivisor = 0;
    int m_iPartRetries = 0;
    QDate m_datePrevious;
    bool m_bFirmwareChecked = false;
    int m_iSpeed = 4;
    int m_iDivisor = 4;
};
