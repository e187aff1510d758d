/*
 * Loads a camera's cloud recordings for a chosen day and plays them part after part on the watch
 * page. Loading is a chain of answers: service stats, days with recordings, the day's addresses,
 * then its playlists. After that PlayAt() asks for a part's address and OpenPart() starts a player
 * on it. The player's callbacks return through signals stamped with m_uiGeneration, so those of a
 * replaced player are dropped. SetState() passes state changes on to the page's controls, badge
 * and watch time. Answers are matched by camera uid, some by request number too, because a reload
 * can overtake them.
 */
#include "CameraShowLogicCloudStorage.h"

#include "CameraShowMgr.h"
#include "GlobalClock.h"
#include "GlobalHelper.h"
#include "I420Picture.h"
#include "QZClientDAMgr.h"
#include "StartupGlobals.h"
#include "cache/CloudStorageTipBuyCache.h"
#include "interface/ICameraShowMgr.h"
#include "interface/ILogicCameraShowCloudStorageHttp.h"
#include "interface/IUIQZCloudStorageWatch.h"
#include "log/QZLog.h"

namespace {

const wchar_t* const kLogName = L"logicVideoShowCloudStorage.log";
// Control groups of the watch page (the page gives the bits their meaning).
const int kControlsAll = 0x7F;
// A play request starting after the last recording plays its last seconds.
const int kTailSeconds = 3;
// The renew prompt warns this many days before the plan ends.
const int kRenewWarningDays = 10;
// A day's answers asked for early are taken over only this soon after they were asked for.
const qint64 kEarlyDayMaxAgeMs = 10000;
// A part that failed is asked for again only after this pause, and at most this many times before playback
// gives up with "play failed".
const qint64 kPartRetryDelayMs = 2000;
const int kPartRetries = 3;

ILogicCameraShowCloudStorageHttp* CloudHttp() {
    return globalGetInterface<ILogicCameraShowCloudStorageHttp>(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGEHTTP);
}

// Truncation toward zero, as the playlist's seconds are counted.
int Whole(float f) {
    return int(f);
}

QDateTime DayStart(const QDate& day) {
    return QDateTime(day, QTime(0, 0));
}

// The last whole second of the day, so a request from DayStart() to DayEnd() stays within one
// date.
QDateTime DayEnd(const QDate& day) {
    return QDateTime(day, QTime(23, 59, 59));
}

}  // namespace

CCameraShowLogicCloudStorage::CCameraShowLogicCloudStorage(QObject* pParent) : QObject(pParent) {
    // The player's callbacks emit these signals from its own threads. Qt's default connection
    // queues them to this object's thread, so the slots may change state and members without a
    // lock. Queued delivery also means that a slot can run after its player is gone, hence the
    // generation number the signals carry.
    connect(this, &CCameraShowLogicCloudStorage::signal_onPlayPositionChanged, this,
            &CCameraShowLogicCloudStorage::slot_onPlayPositionChanged);
    connect(this, &CCameraShowLogicCloudStorage::signal_onVideoPlayEnd, this,
            &CCameraShowLogicCloudStorage::slot_onVideoPlayEnd);
    connect(this, &CCameraShowLogicCloudStorage::signal_NotifySuccess, this,
            &CCameraShowLogicCloudStorage::slot_NotifySuccess);
    // Single shot, since PlayAt() starts it again for a further retry. It fires into
    // SendPlayRequest(), which takes no arguments and reads the request PlayAt() left in
    // m_nextPlay.
    m_pPlayRetry = new QTimer(this);
    m_pPlayRetry->setSingleShot(true);
    connect(m_pPlayRetry, &QTimer::timeout, this, &CCameraShowLogicCloudStorage::SendPlayRequest);
}

CCameraShowLogicCloudStorage::~CCameraShowLogicCloudStorage() {
    // The player's threads end here, before anything they use goes.
    StopPlayer();
}

// Until this has found a page m_pPage stays null. The other methods test for that and then go on
// with loading and state without showing anything.
void CCameraShowLogicCloudStorage::BindWatchPage() {
    m_pPage = globalGetInterface<IUIQZCloudStorageWatch>(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEWATCH);
}

IUIQZVideoShowOneCloudStorageControl* CCameraShowLogicCloudStorage::Control() {
    return m_pPage ? m_pPage->GetCloudStorageControl() : nullptr;
}

// The PIN goes with the requests for video addresses. An empty one makes StartWatch() stop in the
// pincode state when the camera has a PIN.
QString CCameraShowLogicCloudStorage::PinCode() const {
    return globalGetLastAcceptedPinCode(m_device.uid);
}

// Uses the program's global clock rather than asking the system directly. The QDateTime is in
// local time, so Today() and the day borders follow the computer's time zone.
QDateTime CCameraShowLogicCloudStorage::Now() const {
    return QDateTime::fromMSecsSinceEpoch(globalGetCurrentMSecsSinceEpoch());
}

QDate CCameraShowLogicCloudStorage::Today() const {
    return Now().date();
}

// List 0 is for speed 1, list 1 for the faster speeds. One second of media in list 1 stands for 4
// seconds of the clock, which is what m_iDivisor says. Part indexes therefore hold for one list
// and mean nothing after m_iDivisor changes.
const std::vector<typeCloudStoragePart>& CCameraShowLogicCloudStorage::CurrentParts() const {
    return m_watchData.stDay.arrPlaylists[m_iDivisor == 1 ? 0 : 1].vecParts;
}

// ---- camera start and the service side ----

void CCameraShowLogicCloudStorage::StartWatch(const STRU_DEVICE_INFO& device, bool bFromLive) {
    g_bCloudWatchHandOver = bFromLive;
    m_iSpeed = 1;
    m_iDivisor = 1;
    // Has to run while m_device still holds the old camera: it returns at once on an empty uid,
    // and it closes the old watch time and stops the old player. It also resets the page, so
    // SetDevice() must follow it.
    ClearDevice();
    m_device = device;
    m_uiAwaitedPlay = 0;
    if (m_pPage) {
        m_pPage->SetDevice(m_device);
    }
    m_bSoundOn = false;
    m_bFirmwareChecked = false;
    if (m_pPage) {
        m_pPage->EnableControls(kControlsAll, false);
    }
    if (m_device.hasPincode && PinCode().isEmpty()) {
        SetState(enum_cloudstoragewatch_state_pincode);
        return;
    }
    StartForToday();
}

// Starts the loading chain for today, either from StartWatch() or once the PIN has been accepted.
void CCameraShowLogicCloudStorage::StartForToday() {
    // A camera waiting for its PIN is not watched yet.
    CQZClientDAMgr::Instance()->StartCloudStorageWatch();
    const QDate today = Today();
    SetSelectedDate(today);
    Reload();
    // Replaces a target left from earlier viewing, which TakePlaylists() would otherwise use to
    // choose where to start.
    SetCurrentTime(STRU_CLOUDSTORAGE_PLAY_TARGET());
    if (m_device.SupportCloudSpeedControl()) {
        if (ILogicCameraShowCloudStorageHttp* pHttp = CloudHttp()) {
            if (ILogicCloudStorageImage* pImages = pHttp->GetCloudStorageImage()) {
                pImages->StartUpdate(m_device.uid, PinCode(), today.addDays(-m_watchData.stStats.iRollingDays),
                                     QDate());
            }
        }
    }
}

void CCameraShowLogicCloudStorage::FocusPinCode() {
    if (m_pPage) {
        m_pPage->FocusPinCode();
    }
}

// Ends watching the current camera; with no camera set it does nothing. The state is set directly
// instead of through SetState(), so the watch time is paused here by hand and the page is put back
// by ResetPage().
void CCameraShowLogicCloudStorage::ClearDevice() {
    if (m_device.uid.isEmpty()) {
        return;
    }
    CQZClientDAMgr::Instance()->PauseCloudStorageWatchTime();
    CQZClientDAMgr::Instance()->SendCloudStorageWatchOnlineTime();
    m_iState = enum_cloudstoragewatch_state_none;
    // Answers still on their way for this camera are ignored from here on, as the result handlers
    // refuse an empty uid.
    m_device.uid.clear();
    m_pEarlyDay.reset();
    m_bPlaylistsAwaited = false;
    // Joins the player's threads: no picture reaches the page after this.
    StopPlayer();
    if (m_pPage) {
        m_pPage->ResetPage();
    }
}

STRU_DEVICE_INFO CCameraShowLogicCloudStorage::GetDeviceInfo() {
    return m_device;
}

void CCameraShowLogicCloudStorage::SetCurrentTime(const STRU_CLOUDSTORAGE_PLAY_TARGET& target) {
    m_target = target;
}

// Begins the whole chain again with the service stats, keeping the selected date and m_target.
// That is how playback can resume at a chosen time after a delete or a failed part: the caller
// sets the target and TakePlaylists() reads it at the end.
void CCameraShowLogicCloudStorage::Reload() {
    if (auto* pControl = Control()) {
        pControl->SetPlayState(true);
    }
    StopPlayer();
    m_pEarlyDay.reset();
    m_bPlaylistsAwaited = false;
    m_watchData.mapDays.clear();
    SetState(enum_cloudstoragewatch_state_loading);
    if (ILogicCameraShowCloudStorageHttp* pHttp = CloudHttp()) {
        pHttp->SendHttpV5CloudStatsWithUID(m_device.uid);
    }
}

// Loads the selected day, from the early request if that one fits and otherwise with a new one.
// The early request can be in three stages here: no addresses yet, addresses without playlists, or
// both. In the first two this returns, and OnEarlyDayAddresses() or OnPlaylistsResult() goes on
// when the rest arrives.
void CCameraShowLogicCloudStorage::LoadDay() {
    StopPlayer();
    if (auto* pControl = Control()) {
        pControl->SetPlayState(true);
    }
    SetState(enum_cloudstoragewatch_state_loading);
    // A batch of playlists still on its way belongs to the load this one replaces.
    m_bPlaylistsAwaited = false;
    const QDate day = m_watchData.stDay.dateSelected;
    // The early answer must be unused, for the same date and at most 10 seconds old. One asked for
    // 12 seconds ago is dropped and the day is requested again.
    if (m_pEarlyDay && !m_pEarlyDay->bTaken && m_pEarlyDay->day == day &&
        globalGetCurrentMSecsSinceEpoch() - m_pEarlyDay->i64AskedMs <= kEarlyDayMaxAgeMs) {
        // The day was asked for with the quick view: what has arrived is taken now, the rest on arrival.
        m_pEarlyDay->bTaken = true;
        if (!m_pEarlyDay->bAddresses) {
            return;
        }
        // The last argument is false because OnEarlyDayAddresses() has already asked for these
        // playlists.
        TakeDayAddresses(true, m_pEarlyDay->arrUrls, false);
        if (m_pEarlyDay->bPlaylists) {
            // Moved into a local first: the reset on the next line destroys the structure that
            // held the lists, and with m_pEarlyDay gone TakePlaylists() runs as in an ordinary
            // load.
            const std::vector<STRU_CLOUDSTORAGE_PLAYLIST> vecPlaylists = std::move(m_pEarlyDay->vecPlaylists);
            m_pEarlyDay.reset();
            TakePlaylists(true, vecPlaylists);
        }
        return;
    }
    m_pEarlyDay.reset();
    if (ILogicCameraShowCloudStorageHttp* pHttp = CloudHttp()) {
        pHttp->SendHttpV5CloudVideosWithUid(m_device.uid, DayStart(day), DayEnd(day), PinCode(),
                                            enum_cloudvideos_request_day, 0, 0, 0);
    }
}

// Sends the day request side by side with the quick view instead of after it, which saves one
// round trip. The answers are kept in m_pEarlyDay until LoadDay() takes them over. Without a valid
// selected date nothing is asked, and LoadDay() then makes an ordinary request.
void CCameraShowLogicCloudStorage::AskDayEarly() {
    ILogicCameraShowCloudStorageHttp* pHttp = CloudHttp();
    const QDate day = m_watchData.stDay.dateSelected;
    if (!pHttp || !day.isValid()) {
        return;
    }
    m_pEarlyDay = std::make_unique<STRU_EARLY_DAY>();
    m_pEarlyDay->day = day;
    // The number tells this answer from that of an earlier early request. When the counter wraps
    // round to 0, the day gets 1 instead.
    m_pEarlyDay->uiNumber = ++m_uiDayRequest;
    if (m_pEarlyDay->uiNumber == 0) {
        m_pEarlyDay->uiNumber = ++m_uiDayRequest;  // 0 marks an ordinary day request
    }
    m_pEarlyDay->i64AskedMs = globalGetCurrentMSecsSinceEpoch();
    pHttp->SendHttpV5CloudVideosWithUid(m_device.uid, DayStart(day), DayEnd(day), PinCode(),
                                        enum_cloudvideos_request_day, 0, 0, m_pEarlyDay->uiNumber);
}

// Takes the addresses of a day asked for early. If LoadDay() is already waiting they are used at
// once; otherwise they are stored and the playlists are requested ahead of time. A second answer
// with the same number is ignored, because bAddresses is set by then.
void CCameraShowLogicCloudStorage::OnEarlyDayAddresses(bool bOk, const STRU_CLOUDSTORAGE_PLAYLIST* pUrls,
                                                       uint uiNumber) {
    if (!m_pEarlyDay || m_pEarlyDay->uiNumber != uiNumber || m_pEarlyDay->bAddresses) {
        return;  // asked for before a reload, another day or another camera
    }
    if (m_pEarlyDay->bTaken) {
        // The loading day waits for these: from here on it goes on as an ordinary day load.
        m_pEarlyDay.reset();
        TakeDayAddresses(bOk, pUrls, true);
        return;
    }
    if (!bOk) {
        m_pEarlyDay.reset();  // LoadDay asks again
        return;
    }
    std::vector<QString> vecUrls;
    for (int i = 0; i < 3; ++i) {
        // Copied, since LoadDay() may need the addresses long after this call and its pUrls have
        // ended.
        m_pEarlyDay->arrUrls[i].strUrl = pUrls[i].strUrl;
        if (!pUrls[i].strUrl.isEmpty()) {
            vecUrls.push_back(pUrls[i].strUrl);
        }
    }
    m_pEarlyDay->bAddresses = true;
    if (ILogicCameraShowCloudStorageHttp* pHttp = CloudHttp()) {
        pHttp->RequestPlaylists(m_device.uid, vecUrls);
    }
}

// Remembers the date being left in m_datePrevious, so that SetState() can go back to it if the new
// day fails to load. An invalid date is stored too but not passed on to the statistics.
void CCameraShowLogicCloudStorage::SetSelectedDate(QDate date) {
    m_datePrevious = m_watchData.stDay.dateSelected;
    m_watchData.stDay.dateSelected = date;
    if (date.isValid()) {
        CQZClientDAMgr::Instance()->SetCloudStorageWatchMinDate(date);
    }
}

QDate CCameraShowLogicCloudStorage::GetSelectedDate() {
    return m_watchData.stDay.dateSelected;
}

int CCameraShowLogicCloudStorage::GetPlaySpeed() {
    return m_iSpeed;
}

// Points at this object's own member: the contents change with the next load, and the pointer must
// not outlive the object.
const STRU_CLOUDSTORAGE_WATCH_DATA* CCameraShowLogicCloudStorage::GetCloudStats() {
    return &m_watchData;
}

// The page hears of the result in either case, so it can tell a failed request from a wrong PIN.
// Loading starts when both flags are true.
void CCameraShowLogicCloudStorage::OnPinCodeCheckResult(QString strUid, bool bRequestOk, bool bPinOk, int iCode) {
    if (strUid != m_device.uid || m_device.uid.isEmpty()) {
        return;
    }
    if (m_pPage) {
        m_pPage->OnPinCodeCheckResult(bRequestOk, bPinOk, iCode);
    }
    if (bRequestOk && bPinOk) {
        StartForToday();
    }
}

// First link of the chain. Depending on the service state it goes on to the quick view, waits for
// the camera's firmware version, or ends in an expired or failed state.
void CCameraShowLogicCloudStorage::OnCloudStatsResult(QString strUid, bool bOk, const STRU_CLOUDSTORAGE_STATS& stats) {
    if (strUid != m_device.uid || m_device.uid.isEmpty()) {
        return;
    }
    if (!bOk) {
        SetState(enum_cloudstoragewatch_state_loadfailed);
        return;
    }
    m_watchData.stStats = stats;
    switch (stats.iServiceState) {
    case enum_cloudstorage_service_none:
        // Recordings can still exist without a plan, so the days are asked for all the same. The
        // selected day is not requested early here, because OnQuickviewResult() may move the date
        // back or stop at "not purchased".
        if (ILogicCameraShowCloudStorageHttp* pHttp = CloudHttp()) {
            pHttp->SendHttpV5CloudVideosQuickviewWithUid(m_device.uid, stats.iRollingDays);
        }
        break;
    case enum_cloudstorage_service_renewing:
    case enum_cloudstorage_service_active:
    case enum_cloudstorage_service_ended:
        // Checked once per StartWatch(), so a reload does not ask again. If there is no state
        // manager, or UpdateCameraVersion() returns false, loading goes on without a check.
        if (!m_bFirmwareChecked) {
            QString strVersion;
            IPBaseCameraStateMgr* pStates = globalGetCameraStateMgr();
            if (pStates && pStates->UpdateCameraVersion(m_device.uid, strVersion)) {
                if (strVersion.isEmpty()) {
                    SetState(enum_cloudstoragewatch_state_checkfirmware);  // the version comes later
                    return;
                }
                m_bFirmwareChecked = true;
                if (m_device.IsFirmwareBelowMinimum(strVersion)) {
                    SetState(enum_cloudstoragewatch_state_firmwaretooold);
                    return;
                }
            }
        }
        ContinueAfterFirmware();
        break;
    case enum_cloudstorage_service_gone:
        SetState(enum_cloudstoragewatch_state_expired);
        if (m_pPage) {
            m_pPage->SetStateBadge(3, tr("Expired"));
        }
        DaySummary();
        break;
    default:
        break;
    }
}

// Continues a load that stopped in the checkfirmware state; in other states the answer is ignored,
// or it would start a second chain. A failed result or an empty version does not block watching:
// what stops it is a known version below the minimum.
void CCameraShowLogicCloudStorage::OnCameraVersionResult(QString strUid, int iResult, QString strVersion) {
    if (strUid != m_device.uid || m_device.uid.isEmpty() || m_iState != enum_cloudstoragewatch_state_checkfirmware) {
        return;
    }
    m_bFirmwareChecked = true;
    if (iResult >= 0 && !strVersion.isEmpty() && m_device.IsFirmwareBelowMinimum(strVersion)) {
        SetState(enum_cloudstoragewatch_state_firmwaretooold);
        return;
    }
    ContinueAfterFirmware();
}

// Only hands its arguments on as a version result. The renew prompt itself is decided in
// ContinueAfterFirmware().
void CCameraShowLogicCloudStorage::ShowRenewTip(QString strDeviceID, int iCode, QString strVersion) {
    OnCameraVersionResult(strDeviceID, iCode, strVersion);
}

// Shows the renew prompt if one is due, then asks for the days with recordings and, in parallel,
// for the selected day.
void CCameraShowLogicCloudStorage::ContinueAfterFirmware() {
    const STRU_CLOUDSTORAGE_STATS& stats = m_watchData.stStats;
    // A plan that renews by itself needs no prompt; once canceled it is treated like a plan that
    // runs out.
    const bool bRenewing = stats.iOrderType == 2 && !stats.bCanceled;
    if (!bRenewing && globalIsNeedShowCloudStorageTipBuy(m_device.uid)) {
        const QDateTime end = QDateTime::fromSecsSinceEpoch(stats.uiServiceEnd);
        const QDateTime now = Now();
        // The prompt has three outcomes. An end in the past says the service has expired, an end
        // less than 10 days away gives the days left, and a later end shows nothing. Days are
        // counted between dates, so a plan ending later today reads 0 days left.
        if (end <= now) {
            if (m_pPage) {
                m_pPage->ShowRenewPrompt(tr("Current service has expired.Renew immediately"), 0, true);
            }
        } else if (end < now.addDays(kRenewWarningDays)) {
            if (m_pPage) {
                m_pPage->ShowRenewPrompt(tr("%1 days left on Nimbo Cloud").arg(Today().daysTo(end.date())), 1, true);
            }
        }
        CCloudStorageTipBuyCache::GetInstance()->SetLastTipDate(m_device.uid, Today());
    }
    if (auto* pControl = Control()) {
        // A first limit from the plan's start. OnQuickviewResult() replaces it with the first
        // recorded day once the days are known.
        pControl->SetEarliestTime(QDateTime::fromSecsSinceEpoch(stats.uiServiceStart));
    }
    if (ILogicCameraShowCloudStorageHttp* pHttp = CloudHttp()) {
        pHttp->SendHttpV5CloudVideosQuickviewWithUid(m_device.uid, stats.iRollingDays);
    }
    // With a plan the quick view's answer loads the selected day whatever it holds.
    AskDayEarly();
}

void CCameraShowLogicCloudStorage::OnQuickviewResult(QString strUid, bool bOk, const typeCloudStorageDays& mapDays) {
    // A late answer for the camera shown before is not this camera's days.
    if (strUid != m_device.uid || m_device.uid.isEmpty()) {
        return;
    }
    if (!bOk) {
        SetState(enum_cloudstoragewatch_state_loadfailed);
        return;
    }
    m_watchData.mapDays = mapDays;
    // Without a plan, an empty answer ends here as "not purchased". With a plan the day is loaded
    // even if no day is listed.
    const bool bNoPlan = m_watchData.stStats.iServiceState == enum_cloudstorage_service_none;
    if (mapDays.empty()) {
        if (bNoPlan) {
            SetState(enum_cloudstoragewatch_state_notpurchased);
            DaySummary();
            return;
        }
    } else {
        const QDateTime first = DayStart(mapDays.begin()->first);
        auto* pControl = Control();
        if (pControl) {
            pControl->SetEarliestTime(first);
        }
        const QDate lastDay = mapDays.rbegin()->first;
        // Without a plan nothing new is recorded, so a date after the last recording moves back to
        // it: with today the 20th and the last recording on the 17th, the 17th is loaded. The map
        // is sorted by date, which makes rbegin() the latest day.
        if (bNoPlan && m_watchData.stDay.dateSelected > lastDay) {
            m_watchData.stDay.dateSelected = lastDay;
            if (pControl) {
                pControl->SetEarliestTime(first);
            }
        }
    }
    LoadDay();
    // Must come after LoadDay(), because entering the loading state switches group 2 off.
    if (m_pPage) {
        m_pPage->EnableControls(2, true);
    }
}

// Receives the answers to both kinds of address request. Day requests lead on to the playlists,
// with a number other than 0 marking an early one. Play requests lead to OpenPart().
void CCameraShowLogicCloudStorage::OnPlayUrlResult(QString strUid, bool bOk, const STRU_CLOUDSTORAGE_PLAYLIST* pUrls,
                                                   int iKind, int iIndex, int iOffset, uint uiNumber) {
    if (strUid != m_device.uid || m_device.uid.isEmpty()) {
        return;
    }
    if (iKind == enum_cloudvideos_request_day) {
        if (uiNumber != 0) {
            OnEarlyDayAddresses(bOk, pUrls, uiNumber);
        } else if (!m_pEarlyDay || m_pEarlyDay->bTaken) {
            // (While a day asked for early waits to be taken over, an ordinary answer is one of a load
            // that the reload replaced.)
            m_pEarlyDay.reset();
            TakeDayAddresses(bOk, pUrls, true);
        }
        return;
    }
    if (iKind != enum_cloudvideos_request_play) {
        return;
    }
    // Only the reply to the request awaited counts, and none while paused for a range selection: an older
    // failure must not spoil the newer request.
    if (m_uiAwaitedPlay == 0 || uiNumber != m_uiAwaitedPlay || m_iState == enum_cloudstoragewatch_state_paused) {
        return;
    }
    if (!bOk) {
        // Clears the awaited number so that a repeated answer is ignored. On success StopPlayer(),
        // called by OpenPart(), does the same.
        m_uiAwaitedPlay = 0;
        SetState(enum_cloudstoragewatch_state_playfailed);
        return;
    }
    OpenPart(pUrls, iIndex, iOffset);
}

// Stores the day's three addresses and empties the lists belonging to them, so that parts of the
// day shown before cannot be played under the new date. bAskPlaylists is false when the playlists
// were already requested with the early day.
void CCameraShowLogicCloudStorage::TakeDayAddresses(bool bOk, const STRU_CLOUDSTORAGE_PLAYLIST* pUrls,
                                                    bool bAskPlaylists) {
    if (!bOk) {
        SetState(enum_cloudstoragewatch_state_loadfailed);
        return;
    }
    std::vector<QString> vecUrls;
    for (int i = 0; i < 3; ++i) {
        STRU_CLOUDSTORAGE_PLAYLIST& slot = m_watchData.stDay.arrPlaylists[i];
        slot.strUrl = pUrls[i].strUrl;
        slot.mapSpans.clear();
        slot.vecParts.clear();
        if (!slot.strUrl.isEmpty()) {
            vecUrls.push_back(slot.strUrl);
        }
    }
    if (!bAskPlaylists) {
        return;
    }
    // Set before the request goes out, since OnPlaylistsResult() drops a batch that nobody awaits.
    // On the early path the flag stays false and m_pEarlyDay decides instead.
    m_bPlaylistsAwaited = true;
    if (ILogicCameraShowCloudStorageHttp* pHttp = CloudHttp()) {
        pHttp->RequestPlaylists(m_device.uid, vecUrls);
    }
}

// Decides whether a batch belongs to the current load. A batch for an early day not yet taken over
// is stored for LoadDay(); one that LoadDay() is waiting for, or that an ordinary load awaits,
// goes on to TakePlaylists().
void CCameraShowLogicCloudStorage::OnPlaylistsResult(QString strUid, bool bOk,
                                                     const std::vector<STRU_CLOUDSTORAGE_PLAYLIST>& vecPlaylists) {
    if (strUid != m_device.uid || m_device.uid.isEmpty()) {
        return;
    }
    if (m_pEarlyDay) {
        if (!m_pEarlyDay->bAddresses) {
            return;  // a batch of a load that the reload replaced
        }
        if (!m_pEarlyDay->bTaken) {
            if (bOk) {
                m_pEarlyDay->vecPlaylists = vecPlaylists;
                m_pEarlyDay->bPlaylists = true;
            } else {
                m_pEarlyDay.reset();  // LoadDay asks again
            }
            return;
        }
        m_pEarlyDay.reset();
    } else if (!m_bPlaylistsAwaited) {
        return;  // a batch of a load that was replaced before it answered
    }
    m_bPlaylistsAwaited = false;
    TakePlaylists(bOk, vecPlaylists);
}

// Last link of the loading chain: merges the lists, works out the day's total and picks the time
// to start from. Target kind 1 starts at the day's last span and kind 2 at the target time, or at
// the last span if that time is invalid. Otherwise the first segment of the current list is
// played.
void CCameraShowLogicCloudStorage::TakePlaylists(bool bOk,
                                                 const std::vector<STRU_CLOUDSTORAGE_PLAYLIST>& vecPlaylists) {
    if (!bOk) {
        SetState(enum_cloudstoragewatch_state_loadfailed);
        return;
    }
    STRU_CLOUDSTORAGE_DAY_DATA& day = m_watchData.stDay;
    day.MergePlaylists(vecPlaylists);
    // Fresh lists: no part of them has failed yet.
    m_dtFailedPart = QDateTime();
    m_iPartRetries = 0;
    auto* pControl = Control();
    if (pControl) {
        // Has to come before the start is chosen, because lastSpanStart reads the spans back from
        // the control.
        pControl->SetDaySegments(day.dateSelected, day.arrPlaylists[0].mapSpans);
    }
    float fSeconds = 0.0f;
    for (const typeCloudStoragePart& part : day.arrPlaylists[0].vecParts) {
        for (const auto& segment : part) {
            fSeconds += segment.second.fDuration;
        }
    }
    // The fraction is cut off, so a day with less than one second of recording counts as having no
    // videos. DaySummary() reads this value and therefore follows it.
    day.uiDaySeconds = uint(fSeconds);
    DaySummary();
    if (day.uiDaySeconds == 0) {
        SetState(enum_cloudstoragewatch_state_novideos);
        return;
    }
    const auto lastSpanStart = [&]() {
        const typeCloudStorageSpans* pSpans = pControl ? pControl->FindDaySegments(day.dateSelected) : nullptr;
        return pSpans && !pSpans->empty() ? pSpans->rbegin()->first : QDateTime();
    };
    QDateTime t;
    if (m_target.iTargetKind == 1) {
        t = lastSpanStart();
    } else if (m_target.iTargetKind == 2) {
        t = m_target.dtTarget.isValid() ? m_target.dtTarget : lastSpanStart();
        if (!t.isValid()) {
            SetState(enum_cloudstoragewatch_state_finished);
            return;
        }
    }
    if (!t.isValid() && !CurrentParts().empty()) {
        t = CurrentParts().front().begin()->first;
    }
    if (t.isValid()) {
        if (pControl) {
            pControl->SetPlayTime(t, false);
        }
        PlayAt(t);
    } else {
        if (pControl) {
            pControl->SetPlayTime(DayStart(day.dateSelected), true);
        }
        SetState(enum_cloudstoragewatch_state_finished);
    }
}

// Narrows the range to what is recorded before asking for the delete. With recordings from
// 08:00:00 to 20:00:30, a range of 07:00 to 21:00 becomes 08:00:00 to 20:00:30. With no lists
// loaded the range goes out as given, and uiSeconds is passed on unchanged either way.
void CCameraShowLogicCloudStorage::DeleteRange(QDateTime dtStart, QDateTime dtEnd, uint uiSeconds) {
    const std::vector<typeCloudStoragePart>& vecParts = m_watchData.stDay.arrPlaylists[0].vecParts;
    if (!vecParts.empty() && !vecParts.front().empty() && !vecParts.back().empty()) {
        const QDateTime first = vecParts.front().begin()->first;
        const STRU_CLOUDSTORAGE_SEGMENT& last = vecParts.back().rbegin()->second;
        // The range ends at the end of the last segment, so that segment can be deleted too.
        const QDateTime lastEnd = last.dtStart.addSecs(Whole(last.fDuration));
        if (dtStart < first) {
            dtStart = first;
        }
        if (dtEnd > lastEnd) {
            dtEnd = lastEnd;
        }
    }
    if (ILogicCameraShowCloudStorageHttp* pHttp = CloudHttp()) {
        pHttp->SendHttpV5CloudVideosDeleteWithUid(m_device.uid, dtStart, dtEnd, uiSeconds);
    }
}

void CCameraShowLogicCloudStorage::OnDeleteResult(QString strUid, bool bOk, QDateTime dtStart, QDateTime,
                                                  uint uiSeconds) {
    if (strUid != m_device.uid || m_device.uid.isEmpty()) {
        return;
    }
    if (!bOk) {
        if (m_pPage) {
            m_pPage->ShowTip(tr("Delete Fail"));
        }
        return;
    }
    CQZClientDAMgr::Instance()->SendCloudStorageDeleteDuration(uiSeconds);
    // The start of the deleted range becomes the target. That time is no longer recorded, so
    // FindInPart() answers with the next segment after it, or the day's tail is played if none
    // follows.
    SetCurrentTime(STRU_CLOUDSTORAGE_PLAY_TARGET{2, dtStart});
    Reload();
    StopPlayer();
    SetState(enum_cloudstoragewatch_state_loading);
}

// Adds up the recorded seconds that lie between two times. It relies on segments coming in order
// of time: the first one that reaches past dtTo ends the count. The sum is kept as a float and cut
// to whole seconds at the end.
int CCameraShowLogicCloudStorage::GetRecordSecondsInRange(QDateTime dtFrom, QDateTime dtTo) {
    float fSum = 0.0f;
    for (const typeCloudStoragePart& part : m_watchData.stDay.arrPlaylists[0].vecParts) {
        for (const auto& item : part) {
            const STRU_CLOUDSTORAGE_SEGMENT& segment = item.second;
            const QDateTime start = segment.dtStart;
            const QDateTime end = start.addSecs(Whole(segment.fDuration));
            if (start < dtFrom) {
                if (end < dtFrom) {
                    continue;
                }
                if (end < dtTo) {
                    fSum += segment.fDuration - float(start.secsTo(dtFrom));
                    continue;
                }
                // The segment covers the whole range: recorded from 10:00:00 to 10:01:00 and asked
                // for 10:00:20 to 10:00:50, it adds 30 seconds.
                fSum += float(dtFrom.secsTo(dtTo));
                return int(fSum);
            }
            if (start < dtTo) {
                if (end < dtTo) {
                    fSum += segment.fDuration;
                    continue;
                }
                // The part after dtTo is taken off: a segment of 60 seconds from 10:00:30, with
                // dtTo at 10:01:00, ends 30 seconds too late and adds 30.
                fSum += segment.fDuration - float(dtTo.secsTo(end));
                return int(fSum);
            }
            return int(fSum);
        }
    }
    return int(fSum);
}

// With a plan the range covers the rolling days up to today. Without one it is the former service
// period if both its ends are known, and the last 30 days if not. Either pointer may be null.
void CCameraShowLogicCloudStorage::GetValidDateRange(QDate* pFrom, QDate* pTo) {
    const STRU_CLOUDSTORAGE_STATS& stats = m_watchData.stStats;
    const QDate today = Today();
    QDate from = today.addDays(-30);
    QDate to = today;
    if (stats.iServiceState != enum_cloudstorage_service_none) {
        from = today.addDays(-stats.iRollingDays);
    } else if (stats.uiServiceStart != 0 && stats.uiServiceEnd != 0) {
        from = QDateTime::fromSecsSinceEpoch(stats.uiServiceStart).date();
        to = QDateTime::fromSecsSinceEpoch(stats.uiServiceEnd).date();
    }
    if (pFrom) {
        *pFrom = from;
    }
    if (pTo) {
        *pTo = to;
    }
}

// Writes the line about the selected day. It depends on mapDays and uiDaySeconds, so it has to be
// called after those have been set.
void CCameraShowLogicCloudStorage::DaySummary() {
    const QDate day = m_watchData.stDay.dateSelected;
    QString strText;
    switch (m_watchData.stStats.iServiceState) {
    case enum_cloudstorage_service_none:
    case enum_cloudstorage_service_renewing:
    case enum_cloudstorage_service_active:
    case enum_cloudstorage_service_ended:
        if (m_watchData.mapDays.find(day) == m_watchData.mapDays.end()) {
            strText = tr("%1/%2 No videos uploaded").arg(day.month()).arg(day.day());
        } else {
            // Capped at 1440 minutes so that the text does not pass 24 hrs 0 mins. For example,
            // 5430 seconds are 90 minutes and read 1 hrs 30 mins.
            const uint uiMinutes = qMin<uint>(m_watchData.stDay.uiDaySeconds / 60, 1440);
            strText = tr("%1/%2 saved %3 hrs %4 mins of video")
                          .arg(day.month())
                          .arg(day.day())
                          .arg(uiMinutes / 60)
                          .arg(uiMinutes % 60);
        }
        break;
    case enum_cloudstorage_service_gone:
        strText = tr("%1/%2 No videos uploaded").arg(day.month()).arg(day.day());
        break;
    default:
        break;
    }
    if (m_pPage) {
        m_pPage->SetDateText(strText);
    }
}

void CCameraShowLogicCloudStorage::SetBadgeForPlan() {
    if (!m_pPage) {
        return;
    }
    switch (m_watchData.stStats.iServiceState) {
    case enum_cloudstorage_service_none:
        m_pPage->SetStateBadge(3, tr("Not purchased"));
        break;
    case enum_cloudstorage_service_renewing:
    case enum_cloudstorage_service_active:
        m_pPage->SetStateBadge(0, tr("In use"));
        break;
    case enum_cloudstorage_service_ended:
        m_pPage->SetStateBadge(0, tr("Expired"));
        break;
    default:
        break;
    }
}

// The single way from one state to another, apart from ClearDevice(). It keeps the watch time, the
// page's control groups, the badge and the remembered date in step. Setting the current state
// again does nothing, so a caller cannot use that to refresh the page. m_iState changes on the
// last line: calls made from here to the page still find the old value in GetState().
void CCameraShowLogicCloudStorage::SetState(int iState) {
    const int iOld = m_iState;
    if (iState == iOld) {
        return;
    }
    // The watch time runs while a picture plays.
    if (iState == enum_cloudstoragewatch_state_playing) {
        CQZClientDAMgr::Instance()->ResumeCloudStorageWatchTime();
    } else if (iOld == enum_cloudstoragewatch_state_playing) {
        CQZClientDAMgr::Instance()->PauseCloudStorageWatchTime();
    }
    auto* pControl = Control();
    if (m_pPage) {
        m_pPage->SetWatchState(STRU_CLOUDSTORAGEWATCH_STATE{iState, true});
        switch (iState) {
        case enum_cloudstoragewatch_state_loading:
        case enum_cloudstoragewatch_state_loadfailed:
            // With no earlier day to go back to, group 4 is switched off as well; otherwise it
            // keeps its setting while a day loads.
            if (!m_datePrevious.isValid()) {
                m_pPage->EnableControls(4, false);
            }
            m_pPage->EnableControls(1, false);
            m_pPage->EnableControls(2, false);
            m_pPage->EnableControls(0x40, false);
            break;
        case enum_cloudstoragewatch_state_opening:
        case enum_cloudstoragewatch_state_playfailed:
            m_pPage->EnableControls(1, false);
            m_pPage->EnableControls(4, true);
            m_pPage->EnableControls(2, true);
            m_pPage->EnableControls(0x40, true);
            break;
        case enum_cloudstoragewatch_state_playing:
            m_pPage->EnableControls(4, true);
            m_pPage->EnableControls(1, true);
            m_pPage->EnableControls(0x40, true);
            break;
        case enum_cloudstoragewatch_state_pincode:
            m_pPage->EnableControls(4, false);
            break;
        case enum_cloudstoragewatch_state_checkfirmware:
        case enum_cloudstoragewatch_state_firmwaretooold:
        case enum_cloudstoragewatch_state_expired:
            m_pPage->EnableControls(4, false);
            m_pPage->EnableControls(2, false);
            m_pPage->EnableControls(0x40, false);
            break;
        case enum_cloudstoragewatch_state_novideos:
            m_pPage->SetTimeLabel(false, QDateTime());
            if (pControl) {
                pControl->SetPlayTime(DayStart(m_watchData.stDay.dateSelected), true);
            }
            m_pPage->EnableControls(4, false);
            break;
        default:
            break;
        }
        const bool bShowing =
            iState == enum_cloudstoragewatch_state_playing || iState == enum_cloudstoragewatch_state_userpaused;
        m_pPage->EnableControls(0x08, bShowing);
        // At the day's end Play plays the last span again.
        m_pPage->EnableControls(0x10, bShowing || iState == enum_cloudstoragewatch_state_finished);
        // Faster speeds play list 1, so this group also needs that list to have an address.
        m_pPage->EnableControls(0x20, bShowing && !m_watchData.stDay.arrPlaylists[1].strUrl.isEmpty());
    }
    if ((iState == enum_cloudstoragewatch_state_loadfailed || iState == enum_cloudstoragewatch_state_playfailed) &&
        pControl) {
        pControl->SetPlayState(false);
    }
    if (iState == enum_cloudstoragewatch_state_playing) {
        SetBadgeForPlan();
        m_datePrevious = m_watchData.stDay.dateSelected;
    } else {
        if (iState == enum_cloudstoragewatch_state_novideos || iState == enum_cloudstoragewatch_state_finished) {
            SetBadgeForPlan();
        }
        if (iState == enum_cloudstoragewatch_state_loadfailed) {
            // A day that fails to load gives way to the day before it. After watching the 5th and
            // choosing the 6th, a failure selects the 5th again. The loading state leaves
            // m_datePrevious alone for this reason, while later states make the new day the one to
            // return to.
            if (m_datePrevious.isValid()) {
                m_watchData.stDay.dateSelected = m_datePrevious;
            }
        } else if (iState != enum_cloudstoragewatch_state_loading) {
            m_datePrevious = m_watchData.stDay.dateSelected;
        }
    }
    m_iState = iState;
}

int CCameraShowLogicCloudStorage::GetState() {
    return m_iState;
}

// ---- playing ----

CCameraShowLogicCloudStorage::STRU_PLAY_POINT CCameraShowLogicCloudStorage::FindInPart(const typeCloudStoragePart& part,
                                                                                       const QDateTime& t,
                                                                                       int iDivisor) {
    if (part.empty()) {
        return STRU_PLAY_POINT();
    }
    const STRU_CLOUDSTORAGE_SEGMENT& first = part.begin()->second;
    for (const auto& item : part) {
        const STRU_CLOUDSTORAGE_SEGMENT& segment = item.second;
        const int iSegmentMs = (Whole(segment.fOffset) - Whole(first.fOffset)) * 1000;
        if (t < segment.dtStart) {
            // The 0 merely marks the point as found, since this method does not know the part's
            // index; FindPlayPoint() fills it in.
            return STRU_PLAY_POINT{0, segment.dtStart, iSegmentMs};
        }
        if (t < segment.dtStart.addSecs(Whole(segment.fDuration * float(iDivisor)))) {
            return STRU_PLAY_POINT{0, t, iSegmentMs + int(segment.dtStart.msecsTo(t) / iDivisor)};
        }
    }
    return STRU_PLAY_POINT();
}

// Finds the part and position for a time by trying the parts in order. A time after the last
// recording falls back to the last seconds of the last part. With no parts the result keeps a
// negative iPart, which PlayAt() takes as nothing to play.
CCameraShowLogicCloudStorage::STRU_PLAY_POINT CCameraShowLogicCloudStorage::FindPlayPoint(
    const std::vector<typeCloudStoragePart>& vecParts, const QDateTime& t, int iDivisor) {
    if (iDivisor < 1) {
        iDivisor = 1;
    }
    for (size_t i = 0; i < vecParts.size(); ++i) {
        STRU_PLAY_POINT point = FindInPart(vecParts[i], t, iDivisor);
        if (point.iPart < 0) {
            continue;
        }
        // Parts may overlap. PlayAt() ends the range it requests one second before the next part
        // starts, so a point at or after that start is moved to the next part's beginning.
        if (i + 1 < vecParts.size() && !vecParts[i + 1].empty() && point.dtStart >= vecParts[i + 1].begin()->first) {
            return STRU_PLAY_POINT{int(i) + 1, vecParts[i + 1].begin()->first, 0};
        }
        point.iPart = int(i);
        return point;
    }
    STRU_PLAY_POINT point;
    if (!vecParts.empty() && !vecParts.back().empty()) {
        const typeCloudStoragePart& part = vecParts.back();
        const STRU_CLOUDSTORAGE_SEGMENT& first = part.begin()->second;
        const STRU_CLOUDSTORAGE_SEGMENT& last = part.rbegin()->second;
        point.iPart = int(vecParts.size()) - 1;
        // Example with divisor 4, first offset 40, last segment at offset 100 with 30 seconds: the
        // position is (100 + 30 - 3 - 40) * 1000 = 87000 ms. The time shown is 27 * 4 = 108
        // seconds after that segment's start.
        point.iOffsetMs = (Whole(last.fOffset) + Whole(last.fDuration) - kTailSeconds - Whole(first.fOffset)) * 1000;
        point.dtStart = last.dtStart.addSecs(qint64(Whole(last.fDuration) - kTailSeconds) * iDivisor);
    }
    return point;
}

// The reverse of FindInPart(): turns the player's seconds since the part's start into a clock
// time. With the same part, divisor 4 and position 75, p is 115, which is 15 seconds into the
// segment at offset 100, giving 10:01:00.
QDateTime CCameraShowLogicCloudStorage::PositionToTime(const typeCloudStoragePart& part, float fPosition,
                                                       int iDivisor) {
    if (part.empty()) {
        return QDateTime();
    }
    const float p = float(Whole(part.begin()->second.fOffset)) + fPosition;
    for (const auto& item : part) {
        const STRU_CLOUDSTORAGE_SEGMENT& segment = item.second;
        const int iOffset = Whole(segment.fOffset);
        if (float(iOffset) <= p && p < float(iOffset + Whole(segment.fDuration))) {
            return segment.dtStart.addSecs(Whole((p - float(iOffset)) * float(iDivisor)));
        }
        // Cutting offsets and durations to whole seconds can leave small gaps. A segment at 10.5
        // with 5.6 seconds counts as 10 to 15 and the next, at 16.1, begins at 16; position 15.4
        // then takes the next segment's start.
        if (p <= float(iOffset)) {
            return segment.dtStart;
        }
    }
    return QDateTime();
}

// Length in media seconds, taken from the offsets and not from the clock: a first offset of 40 and
// a last segment at 100 with 30 seconds give 90. Fractions are kept here.
float CCameraShowLogicCloudStorage::PartLength(const typeCloudStoragePart& part) {
    if (part.empty()) {
        return 0.0f;
    }
    const STRU_CLOUDSTORAGE_SEGMENT& first = part.begin()->second;
    const STRU_CLOUDSTORAGE_SEGMENT& last = part.rbegin()->second;
    return last.fOffset - first.fOffset + last.fDuration;
}

// Ends the player together with whatever is pending for it: the retry timer, the awaited address
// and the queued signals. The state and m_dtReached are left as they were, so the caller sets the
// state that follows and can still resume from the time reached.
void CCameraShowLogicCloudStorage::StopPlayer() {
    if (m_pPlayer) {
        m_pPlayer->stop();  // joins the player's threads
        m_pPlayer.reset();
    }
    // A delayed request for a part that failed is replaced by whatever comes next.
    m_pPlayRetry->stop();
    // Signals still queued from the player that ended belong to an older generation from now on.
    ++m_uiGeneration;
    m_bPlayerPaused = false;
    m_iPartIndex = -1;
    m_uiAwaitedPlay = 0;
}

// Starts playing at a clock time: finds the part, shows the time at once and requests an address
// for the part. Playing itself begins later, in OpenPart(). A part that failed before is requested
// after a pause instead of immediately.
void CCameraShowLogicCloudStorage::PlayAt(QDateTime t) {
    m_bPausedByUser = false;
    auto* pControl = Control();
    if (pControl) {
        pControl->SetPlayState(true);
    }
    const std::vector<typeCloudStoragePart>& vecParts = CurrentParts();
    const STRU_PLAY_POINT point = FindPlayPoint(vecParts, t, m_iDivisor);
    StopPlayer();
    SetState(enum_cloudstoragewatch_state_opening);
    if (point.dtStart.isValid()) {
        m_dtReached = point.dtStart;
        if (pControl) {
            pControl->SetPlayTime(point.dtStart, false);
        }
        if (m_pPage) {
            m_pPage->SetTimeLabel(true, point.dtStart);
        }
    }
    if (point.iPart < 0) {
        return;
    }
    const typeCloudStoragePart& part = vecParts[size_t(point.iPart)];
    const QDateTime partStart = part.begin()->first;
    const STRU_CLOUDSTORAGE_SEGMENT& last = part.rbegin()->second;
    QDateTime partEnd = last.dtStart.addSecs(qint64(Whole(last.fDuration)) * m_iDivisor);
    // The parts are ordered by their first start: only a later part cuts this one short, so the range asked
    // for never ends before it starts.
    if (size_t(point.iPart) + 1 < vecParts.size() && !vecParts[size_t(point.iPart) + 1].empty()) {
        const QDateTime nextStart = vecParts[size_t(point.iPart) + 1].begin()->first;
        if (nextStart > partStart && partEnd >= nextStart) {
            // If a part runs until 10:30:00 and the next starts at 10:29:58, the range asked for
            // ends at 10:29:57.
            partEnd = nextStart.addSecs(-1);
        }
    }
    // Kept in a member because the request may be sent later by the retry timer.
    m_nextPlay = STRU_PLAY_REQUEST{partStart, partEnd, point.iPart, point.iOffsetMs};
    // The divisor belongs to the comparison because the same start time in the other list is a
    // different recording, which has not failed.
    if (partStart != m_dtFailedPart || m_iDivisor != m_iFailedDivisor) {
        SendPlayRequest();
        return;
    }
    // The part failed before and no picture came since: asked for again only after a pause, a few times.
    if (m_iPartRetries >= kPartRetries) {
        QZ_LOG(kLogName, enum_log_level_error, "CCameraShowLogicCloudStorage::PlayAt", "part %d failed %d times",
               point.iPart, m_iPartRetries + 1);
        if (pControl) {
            pControl->SetPlayState(false);
        }
        // Not asked for again until the day's lists are loaded anew (Retry).
        SetCurrentTime(STRU_CLOUDSTORAGE_PLAY_TARGET{2, m_dtReached.isValid() ? m_dtReached : partStart});
        SetState(enum_cloudstoragewatch_state_playfailed);
        return;
    }
    ++m_iPartRetries;
    m_pPlayRetry->start(globalTimerInterval(kPartRetryDelayMs));
}

// Gives the request a number of its own, so OnPlayUrlResult() accepts the newest answer and drops
// those of requests it replaced.
void CCameraShowLogicCloudStorage::SendPlayRequest() {
    m_uiAwaitedPlay = ++m_uiPlayRequest;
    if (m_uiAwaitedPlay == 0) {
        m_uiAwaitedPlay = ++m_uiPlayRequest;  // 0 means "none awaited"
    }
    if (ILogicCameraShowCloudStorageHttp* pHttp = CloudHttp()) {
        pHttp->SendHttpV5CloudVideosWithUid(m_device.uid, m_nextPlay.dtStart, m_nextPlay.dtEnd, PinCode(),
                                            enum_cloudvideos_request_play, m_nextPlay.iPart, m_nextPlay.iOffsetMs,
                                            m_uiAwaitedPlay);
    }
}

// Creates the player for an address that has arrived. The state stays "opening" until the first
// picture, when slot_NotifySuccess() turns it into "playing".
void CCameraShowLogicCloudStorage::OpenPart(const STRU_CLOUDSTORAGE_PLAYLIST* pUrls, int iIndex, int iOffsetMs) {
    const std::vector<typeCloudStoragePart>& vecParts = CurrentParts();
    if (iIndex >= 0 && size_t(iIndex) < vecParts.size()) {
        const float fLength = PartLength(vecParts[size_t(iIndex)]);
        // Keeps at least the last 3 seconds to play. In a part of 100 seconds, an offset of 99500
        // ms becomes 97000. In a part of 2 seconds the result is -1000, which the next check
        // raises to 0.
        if (float(iOffsetMs) / 1000.0f > fLength - kTailSeconds) {
            iOffsetMs = Whole(fLength - kTailSeconds) * 1000;
        }
        if (iOffsetMs < 0) {
            iOffsetMs = 0;
        }
    }
    StopPlayer();
    const QString strUrl = pUrls[m_iSpeed == 1 ? 0 : 1].strUrl;
    // The service's view addresses are played over verified https only.
    if (!globalIsHttpsAddress(QUrl(strUrl))) {
        QZ_LOG(kLogName, enum_log_level_error, "CCameraShowLogicCloudStorage::OpenPart", "%s",
               "view address is not https");
        SetState(enum_cloudstoragewatch_state_playfailed);
        return;
    }
    // Set before the player exists, as onPlayProgress() lets through only positions above this
    // value.
    m_fLastPosition = float(iOffsetMs) / 1000.0f;
    m_pPlayer = std::make_unique<pbase::PBMediaPlayer>(strUrl.toUtf8().constData());
    // The handler, the part index and the start time are set before open(), because callbacks may
    // come as soon as it runs and the slots refuse a part index below 0.
    m_pPlayer->setHandler(this);
    m_iPartIndex = iIndex;
    pbase::PBMediaPlayer::setStartTime(iOffsetMs / 1000.0);
    // One media second of the second address stands for 4 clock seconds, so the player's rate is a
    // quarter of the speed: speed 8 runs at 2.0.
    if (!m_pPlayer->open(m_iSpeed == 1 ? 1.0f : float(m_iSpeed / 4))) {
        // Nothing plays on this computer: no other part would either. Without the media libraries the badge
        // names that cause instead of a connection failure.
        const bool bNoMedia = m_pPlayer->openFailure() == pbase::PB_OPEN_FAILURE_NO_MEDIA;
        QZ_LOG(kLogName, enum_log_level_error, "CCameraShowLogicCloudStorage::OpenPart", "%s",
               bNoMedia ? "the media libraries are missing" : "the clip player could not be set up");
        // Destroys the player, which is why the cause of the failure was read from it beforehand.
        StopPlayer();
        SetState(enum_cloudstoragewatch_state_playfailed);
        if (bNoMedia && m_pPage) {
            m_pPage->SetStateBadge(0, tr("Media libraries missing"));
        }
        return;
    }
    m_pPlayer->setMute(m_bSoundOn ? 128 : 0);
}

// The player can merely toggle its pause. m_bPlayerPaused remembers which way it stands, so a
// second call does not set it running again.
void CCameraShowLogicCloudStorage::PausePlayer() {
    if (m_pPlayer && !m_bPlayerPaused) {
        m_pPlayer->togglePause();
        m_bPlayerPaused = true;
    }
}

void CCameraShowLogicCloudStorage::ResumePlayer() {
    if (m_pPlayer && m_bPlayerPaused) {
        m_pPlayer->togglePause();
        m_bPlayerPaused = false;
    }
}

// Runs on the player's side and passes on positions that move forward. After 12.0 seconds a report
// of 11.8 is dropped, so the time shown does not jump back. When compare_exchange_weak fails it
// reloads fLast, and the loop then tests again whether the position is still ahead.
void CCameraShowLogicCloudStorage::onPlayProgress(double positionMs, int64_t) {
    if (positionMs < 0) {
        return;
    }
    const float s = float(positionMs / 1000.0);
    float fLast = m_fLastPosition.load();
    while (s > fLast) {
        if (m_fLastPosition.compare_exchange_weak(fLast, s)) {
            emit signal_onPlayPositionChanged(s, m_uiGeneration.load());
            return;
        }
    }
}

void CCameraShowLogicCloudStorage::onVideoFrame(const unsigned char* i420, int width, int height) {
    // The signal is repeated with the pictures until the queued slot has changed the state.
    // Repeats do no harm, since the slot acts in the opening state alone.
    if (m_iState != enum_cloudstoragewatch_state_playing) {
        emit signal_NotifySuccess(m_uiGeneration.load());
    }
    if (m_pPage) {
        m_pPage->ShowVideoFrame(i420, int(I420Picture::PackedSize(width, height)), width, height);
    }
}

void CCameraShowLogicCloudStorage::onDuration(int) {}

void CCameraShowLogicCloudStorage::onPlayEnd() {
    emit signal_onVideoPlayEnd(m_uiGeneration.load(), 0);
}

void CCameraShowLogicCloudStorage::onPlayError(int code) {
    // A code of 0 is replaced, because slot_onVideoPlayEnd() reads 0 as a normal end.
    emit signal_onVideoPlayEnd(m_uiGeneration.load(), code != 0 ? code : pbase::PB_PLAY_ERROR_OPEN);
}

// Turns a position into a clock time and moves the time bar. The generation is compared first,
// since a position queued by an earlier player would be read against the wrong part.
void CCameraShowLogicCloudStorage::slot_onPlayPositionChanged(float auiPos, quint64 uiGeneration) {
    if (uiGeneration != m_uiGeneration.load() || m_iPartIndex < 0 || size_t(m_iPartIndex) >= CurrentParts().size()) {
        return;
    }
    const QDateTime t = PositionToTime(CurrentParts()[size_t(m_iPartIndex)], auiPos, m_iDivisor);
    if (!t.isValid()) {
        return;
    }
    m_dtReached = t;
    if (auto* pControl = Control()) {
        pControl->SetPlayTime(t, false);
    }
    // The label is read beside the picture: until the first picture of a new place shows, it keeps the time
    // it was given there, and the player's clock (its sound may run ahead of a busy decoder) does not move it.
    if (m_pPage && m_iState != enum_cloudstoragewatch_state_opening) {
        m_pPage->SetTimeLabel(true, t);
    }
}

// The first picture proves that the part can be played, so its record of failures is cleared here.
void CCameraShowLogicCloudStorage::slot_NotifySuccess(quint64 uiGeneration) {
    // Only an opening part becomes "playing": a picture queued before a pause does not undo the pause.
    if (uiGeneration == m_uiGeneration.load() && m_iState == enum_cloudstoragewatch_state_opening && m_pPlayer) {
        m_dtFailedPart = QDateTime();
        m_iPartRetries = 0;
        SetState(enum_cloudstoragewatch_state_playing);
    }
}

void CCameraShowLogicCloudStorage::slot_onVideoPlayEnd(quint64 uiGeneration, int iError) {
    if (uiGeneration != m_uiGeneration.load()) {
        return;  // from a player, or a position, that has been replaced since
    }
    // An end counts while playing or opening. In a paused state it must not start the next part
    // behind the user's back. The index check protects EndOfPart(), which uses the index without
    // testing it.
    if ((m_iState != enum_cloudstoragewatch_state_playing && m_iState != enum_cloudstoragewatch_state_opening) ||
        m_iPartIndex < 0 || size_t(m_iPartIndex) >= CurrentParts().size()) {
        return;
    }
    EndOfPart(iError != 0);
}

// Goes on after a part has ended or failed: to the next part if there is one, otherwise to the
// "finished" or "play failed" state.
void CCameraShowLogicCloudStorage::EndOfPart(bool bFailed) {
    const std::vector<typeCloudStoragePart>& vecParts = CurrentParts();
    const size_t index = size_t(m_iPartIndex);
    const typeCloudStoragePart& part = vecParts[index];
    const STRU_CLOUDSTORAGE_SEGMENT& last = part.rbegin()->second;
    const QDateTime end = last.dtStart.addSecs(qint64(Whole(last.fDuration)) * m_iDivisor);
    auto* pControl = Control();
    if (index + 1 < vecParts.size() && !vecParts[index + 1].empty()) {
        // A broken part is skipped like one that ended. A part that broke, or ended without a picture,
        // is asked for again (should playing lead back to it) only after a pause.
        if (bFailed) {
            QZ_LOG(kLogName, enum_log_level_warning, "CCameraShowLogicCloudStorage::EndOfPart",
                   "part %d failed, next part", int(index));
        }
        if (bFailed || m_iState == enum_cloudstoragewatch_state_opening) {
            // The retry count belongs to one part in one list, so a different part starts again
            // from 0.
            if (part.begin()->first != m_dtFailedPart || m_iDivisor != m_iFailedDivisor) {
                m_iPartRetries = 0;
            }
            m_dtFailedPart = part.begin()->first;
            m_iFailedDivisor = m_iDivisor;
        }
        if (pControl) {
            pControl->SetPlayTime(end, false);
        }
        if (m_pPage) {
            m_pPage->SetTimeLabel(true, end);
        }
        PlayAt(vecParts[index + 1].begin()->first);
        return;
    }
    if (pControl) {
        pControl->SetPlayState(false);
    }
    // With no part left to skip to, a failure stops playback. The time reached becomes the target
    // that TakePlaylists() reads after a reload.
    if (bFailed) {
        // A failure is never shown as the day's end: Retry reloads and resumes where playback got to.
        const QDateTime reached = m_dtReached.isValid() ? m_dtReached : part.begin()->first;
        QZ_LOG(kLogName, enum_log_level_error, "CCameraShowLogicCloudStorage::EndOfPart", "%s", "last part failed");
        StopPlayer();
        SetCurrentTime(STRU_CLOUDSTORAGE_PLAY_TARGET{2, reached});
        SetState(enum_cloudstoragewatch_state_playfailed);
        return;
    }
    if (pControl) {
        pControl->SetPlayTime(end, false);
    }
    if (m_pPage) {
        m_pPage->SetTimeLabel(true, end);
    }
    StopPlayer();
    SetState(enum_cloudstoragewatch_state_finished);
}

// Goes to a time chosen by the user by the cheapest way available: a seek if the current player's
// part covers it, a new address for another part of the same day, or a load of the other day.
void CCameraShowLogicCloudStorage::PlayFromTime(QDateTime dtTime) {
    // Set first, since a change of day ends in TakePlaylists(), which takes its start from the
    // target.
    SetCurrentTime(STRU_CLOUDSTORAGE_PLAY_TARGET{2, dtTime});
    if (dtTime.date() != m_watchData.stDay.dateSelected) {
        SetSelectedDate(dtTime.date());
        LoadDay();
        return;
    }
    const std::vector<typeCloudStoragePart>& vecParts = CurrentParts();
    if (m_pPlayer && m_iPartIndex >= 0 && size_t(m_iPartIndex) < vecParts.size()) {
        const typeCloudStoragePart& part = vecParts[size_t(m_iPartIndex)];
        const STRU_CLOUDSTORAGE_SEGMENT& first = part.begin()->second;
        const STRU_CLOUDSTORAGE_SEGMENT& last = part.rbegin()->second;
        const QDateTime partEnd = last.dtStart.addSecs(qint64(Whole(last.fDuration)) * m_iDivisor);
        // The range is tested here because FindInPart() answers a time before the part with its
        // first segment, although an earlier part may hold that time.
        const STRU_PLAY_POINT point =
            dtTime >= first.dtStart && dtTime < partEnd ? FindInPart(part, dtTime, m_iDivisor) : STRU_PLAY_POINT();
        if (point.iPart >= 0) {
            QDateTime shown = point.dtStart;
            int iPosMs = point.iOffsetMs;
            const float fLength = PartLength(part);
            if (float(iPosMs) / 1000.0f > fLength - kTailSeconds) {
                // Example with divisor 4 and a part of 100 seconds: position 98.5 is 1.5 past the
                // limit of 97, so the time shown goes back 6 seconds and the position becomes
                // 97000 ms.
                shown = shown.addSecs(-Whole((float(iPosMs) / 1000.0f - (fLength - kTailSeconds)) * float(m_iDivisor)));
                iPosMs = Whole(fLength - kTailSeconds) * 1000;
            }
            // What is shown first is the time of the position the player goes to.
            const QDateTime sought = PositionToTime(part, float(iPosMs) / 1000.0f, m_iDivisor);
            if (sought.isValid()) {
                shown = sought;
            }
            if (auto* pControl = Control()) {
                pControl->SetPlayTime(shown, false);
            }
            if (m_pPage) {
                m_pPage->SetTimeLabel(true, shown);
            }
            m_dtReached = shown;
            // Once the seek is asked the player hands on no position of the old place; those on their way, and an
            // end, belong to the generation before it. Positions count again from the place asked for.
            m_pPlayer->seekToSeconds(iPosMs / 1000.0);
            ++m_uiGeneration;
            m_fLastPosition = float(iPosMs) / 1000.0f;
            // Back to "opening", so the first picture from the new place makes the state "playing"
            // again.
            SetState(enum_cloudstoragewatch_state_opening);
            // A seek leaves a pause, the user's or the selection's.
            ResumePlayer();
            m_bPausedByUser = false;
            if (auto* pControl = Control()) {
                pControl->SetPlayState(true);
            }
            return;
        }
    }
    PlayAt(dtTime);
}

// Plays or pauses the present player; without one it does nothing, except at the day's end.
// bByUser chooses between two pause states: Space ends a user's pause but not one made for a
// selection, and address replies are ignored during the latter.
void CCameraShowLogicCloudStorage::SetPlay(bool bPlay, bool bByUser) {
    auto* pControl = Control();
    // At the day's end the player is gone: Play plays the last span again.
    if (bPlay && m_iState == enum_cloudstoragewatch_state_finished) {
        const typeCloudStorageSpans* pSpans =
            pControl ? pControl->FindDaySegments(m_watchData.stDay.dateSelected) : nullptr;
        if (pSpans && !pSpans->empty()) {
            const QDateTime t = pSpans->rbegin()->first;
            pControl->SetPlayState(true);
            pControl->SetPlayTime(t, false);
            PlayAt(t);
        }
        return;
    }
    if (!m_pPlayer) {
        return;
    }
    if (bPlay) {
        // Not "playing" yet: slot_NotifySuccess() makes that change from the opening state when a
        // picture comes.
        SetState(enum_cloudstoragewatch_state_opening);
        if (pControl) {
            pControl->SetPlayState(true);
        }
        ResumePlayer();
        m_bPausedByUser = false;
        return;
    }
    m_bPausedByUser = true;
    PausePlayer();
    SetState(bByUser ? enum_cloudstoragewatch_state_userpaused : enum_cloudstoragewatch_state_paused);
    if (pControl) {
        pControl->SetPlayState(false);
    }
}

// A part that is playing is paused and keeps its player. One still opening is given up, which also
// cancels the address it waits for, so nothing starts during the selection. Other states are left
// alone.
void CCameraShowLogicCloudStorage::PauseForSelect() {
    if (m_iState == enum_cloudstoragewatch_state_playing) {
        SetPlay(false, false);
    } else if (m_iState == enum_cloudstoragewatch_state_opening) {
        SetState(enum_cloudstoragewatch_state_paused);
        if (auto* pControl = Control()) {
            pControl->SetPlayState(false);
        }
        StopPlayer();
    }
}

// Space switches between playing and the user's pause and has no effect in other states. Other
// keys go to the page with both press and release, as it has to know how long they are held.
void CCameraShowLogicCloudStorage::OnKeyEvent(int iKey, bool bPressed) {
    if (iKey == DEF_GLOBAL_KEY_SPACE) {
        // Space acts once, when pressed; its release changes nothing.
        if (!bPressed) {
            return;
        }
        if (m_iState == enum_cloudstoragewatch_state_playing) {
            SetPlay(false, true);
        } else if (m_iState == enum_cloudstoragewatch_state_userpaused) {
            SetPlay(true, true);
        }
        return;
    }
    if (m_pPage) {
        m_pPage->OnHoldButton(iKey, bPressed);
    }
}

// Changes the speed and goes on at the same clock time. The player is replaced in each case, as
// address and rate depend on the speed. Between two fast speeds the list stays the same, so the
// control keeps its segments.
void CCameraShowLogicCloudStorage::SetPlaySpeed(int iSpeed) {
    if (iSpeed == m_iSpeed) {
        return;
    }
    const int iOld = m_iSpeed;
    auto* pControl = Control();
    if ((iOld == 1 || iSpeed == 1) && pControl) {
        pControl->SetDaySegments(m_watchData.stDay.dateSelected,
                                 m_watchData.stDay.arrPlaylists[iOld == 1 ? 1 : 0].mapSpans);
    }
    m_iSpeed = iSpeed;
    // Set before PlayAt(), which looks up the time in the list this value selects.
    m_iDivisor = iSpeed == 1 ? 1 : 4;
    PlayAt(pControl ? pControl->GetCurrentTime() : m_dtReached);
}

// True means sound on, despite the name. The choice is remembered because OpenPart() creates a new
// player for each part and applies it there. The player takes a level, 128 or 0, not a flag.
void CCameraShowLogicCloudStorage::SetMute(bool bOn) {
    m_bSoundOn = bOn;
    if (m_pPlayer) {
        m_pPlayer->setMute(bOn ? 128 : 0);
    }
}
