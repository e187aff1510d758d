/*
 * Gathers usage reports and sends them as requests whose "data" item is a JSON array of entries.
 * Some reports leave at once; clicks, durations, counters, link results and connect results wait
 * in memory until the batch timer or the exit sends them in one request. All requests go through
 * Send, which counts the unanswered ones and, for a report whose reply is awaited, names the reply
 * and sets a pending bit. The finished slot undoes both, and on exit it also sends the next video
 * record.
 */
#include "QZClientDAMgr.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimerEvent>

#include <cJSON.h>

#include "DARequest.h"
#include "GlobalClock.h"
#include "SystemInfo.h"
#include "http/ClientTls.h"
#include "interface/ICameraShowMgr.h"
#include "interface/IUIQZCameraVideoShowMain.h"
#include "interface/QZInterface.h"
#include "log/QZLog.h"
#include "session/QZUserInfoMgr.h"

namespace {
const wchar_t* const kLogName = L"Network.log";
const char* const kSource = "CQZClientDAMgr";

// One entry of a "data" array, members in the order they are added.
class CDAEntry {
public:
    // "t" and "c" go in first, so they open each entry ahead of whatever the caller chains on.
    CDAEntry(const char* szType, const QString& strName) : m_pObject(cJSON_CreateObject()) {
        Text("t", QString::fromLatin1(szType));
        Text("c", strName);
    }
    ~CDAEntry() { cJSON_Delete(m_pObject); }
    // The destructor frees the cJSON tree, so a copy would free the same tree a second time.
    CDAEntry(const CDAEntry&) = delete;
    CDAEntry& operator=(const CDAEntry&) = delete;

    CDAEntry& Text(const char* szKey, const QString& strValue) {
        // cJSON keeps its own copy of the key and the text, so the temporary UTF-8 buffer may die
        // at the end of this statement.
        cJSON_AddStringToObject(m_pObject, szKey, strValue.toUtf8().constData());
        return *this;
    }
    // An integer written as a JSON number in plain digits (a double could print in exponent form).
    CDAEntry& Number(const char* szKey, qint64 i64Value) {
        // Raw text enters the output unquoted and unescaped, which works here because it holds
        // only digits and perhaps a minus sign.
        cJSON_AddRawToObject(m_pObject, szKey, QByteArray::number(i64Value).constData());
        return *this;
    }
    QByteArray Print() const {
        // cJSON hands over an allocated buffer that the caller must free; the byte array copies it
        // first, so the result outlives both the buffer and a temporary entry.
        char* szText = cJSON_PrintUnformatted(m_pObject);
        const QByteArray text(szText);
        cJSON_free(szText);
        return text;
    }

private:
    cJSON* m_pObject;
};

// {"data":[entries]} as text: the printed UTF-8 bytes read as UTF-8.
QString DataText(const QList<QByteArray>& listEntries) {
    // The entries are already printed JSON and are only joined with commas: entries A and B give
    // {"data":[A,B]}, and an empty list gives {"data":[]}.
    QByteArray text("{\"data\":[");
    for (int i = 0; i < listEntries.size(); ++i) {
        if (i > 0) {
            text += ',';
        }
        text += listEntries[i];
    }
    text += "]}";
    return QString::fromUtf8(text);
}

QString DataText(const CDAEntry& entry) {
    return DataText(QList<QByteArray>{entry.Print()});
}

QString Decimal(qint64 i64Value) {
    return QString::number(i64Value);
}

QDate DateOf(qint64 i64MSecs) {
    // The result is the local calendar day, because fromMSecsSinceEpoch without a zone yields
    // local time.
    return QDateTime::fromMSecsSinceEpoch(i64MSecs).date();
}

// The model code by the own server's rows of the model table only; any other text goes as it is.
QString OwnModelCode(const QString& strModel) {
    static const char* const kOwnCodes[] = {"K45", "J73", "Q86", "Z57", "G94", "U38"};
    bool bOk = false;
    const int iModel = strModel.toInt(&bOk);
    // Comparing with the number printed back lets only the plain form through: "2" becomes "J73",
    // while "02" parses to 2 but stays "02", and "7" is out of range and stays "7".
    if (bOk && iModel >= 1 && iModel <= 6 && strModel == QString::number(iModel)) {
        return QLatin1String(kOwnCodes[iModel - 1]);
    }
    return strModel;
}

// The index ties a name to its slot in abRead, aiValues and m_aiLastPreferences, so all four have
// to change together. The spelling is part of the event name that is sent.
const char* const kPreferenceNames[5] = {"PreferenceFullScreen", "PreferenceAudioMute", "PreferenceSDCardScale",
                                         "PreferenceVideoResulotion", "PreferenceVideoResulotionReal"};
}  // namespace

CQZClientDAMgr* CQZClientDAMgr::Instance() {
    // The static is only a pointer, so no destructor runs for the object at program end; the
    // access manager is ended explicitly by EndAccess.
    static CQZClientDAMgr* s_pInstance = new CQZClientDAMgr;
    return s_pInstance;
}

CQZClientDAMgr::CQZClientDAMgr()
    : m_iTransferTimeoutMs(globalGetConfiguredTransferTimeoutMs()) {
    // The id is kept so that timerEvent can tell the batch timer from others. The first batch is
    // due one period after construction.
    m_iBatchTimerId = startTimer(globalTimerInterval(kBatchPeriodMs));
}

void CQZClientDAMgr::EndAccess() {
    // Set before the manager goes, so a report still waiting for the client's trust finds the
    // access ended and is refused instead of creating a new manager.
    m_bAccessEnded = true;
    if (m_pAccessManager) {
        // Deleting the manager also ends its replies. With the connections cut first, no finished
        // slot runs for them, so m_iUnanswered and m_iPendingBits keep their values.
        disconnect(m_pAccessManager, nullptr, this, nullptr);
        delete m_pAccessManager;
        m_pAccessManager = nullptr;
    }
}

// Creates the manager on first use and returns the same one afterwards. Callers must cope with
// null, which is the answer from EndAccess onwards.
QNetworkAccessManager* CQZClientDAMgr::AccessManager() {
    if (m_bAccessEnded) {
        QZ_LOG(kLogName, enum_log_level_error, kSource, "%s", "report refused: the access has ended");
        return nullptr;
    }
    if (!m_pAccessManager) {
        m_pAccessManager = new QNetworkAccessManager(this);
        m_pAccessManager->setCache(nullptr);
        connect(m_pAccessManager, &QNetworkAccessManager::finished, this, &CQZClientDAMgr::slot_HttpReqReplyFinished);
        connect(m_pAccessManager, &QNetworkAccessManager::sslErrors, this, &CQZClientDAMgr::slot_sslErrors);
    }
    return m_pAccessManager;
}

// Returns the gathered data, running clocks and once-only flags to their starting state.
// m_iUnanswered is left out, so replies still under way count down from the right number; the
// timer, the manager and the ended flag stay as they are too.
void CQZClientDAMgr::ResetForTest() {
    m_mapClicks.clear();
    m_mapDurations.clear();
    m_listLinkResults.clear();
    m_listConnectResults.clear();
    m_mapCounters.clear();
    m_mapVideoShow.clear();
    m_i64LaunchTime = m_i64LoginPageTime = m_i64HomePageTime = m_i64DeviceListTime = m_i64PTZTime = 0;
    m_mapLinkStarts.clear();
    m_mapLiveStarts.clear();
    m_mapSDCardStarts.clear();
    m_strWatchKey.clear();
    m_i64WatchStart = 0;
    for (int& iValue : m_aiLastPreferences) {
        // -1 differs from both 0 and 1, so the next batch that can read the full-screen and
        // listening states reports them even if they have not changed.
        iValue = -1;
    }
    m_mapAlertWatch.clear();
    m_bCloudWatchActive = false;
    m_cloudWatchMinDate = QDate();
    m_uiCloudWatchRunningStart = m_uiCloudWatchAccumulated = 0;
    m_bUserDeviceListSent = m_bCloudStorageDeviceListSent = false;
    m_iPendingBits = 0;
}

// Path of every report. The address is built at once, but the request may leave later, when the
// client's trust is ready. With a null szReplyName nobody waits for the answer and iPendingBit is
// ignored, so callers may pass the bit in either case.
void CQZClientDAMgr::Send(const QString& strData, const char* szReplyName, int iPendingBit) {
    QUrl url;
    globalDABuildRequestUrl(&url);
    globalDAAddQueryItem(&url, QStringLiteral("data"), strData);
    // Counted before the request leaves, so a report still held back for the trust already shows
    // as unanswered. The finished slot or the refusal below takes the count back.
    ++m_iUnanswered;
    QString strReplyName;
    if (szReplyName) {
        strReplyName = QLatin1String(szReplyName);
        m_iPendingBits |= iPendingBit;
    }
    // The reports of the start-up leave once the client's trust is read, without the GUI thread waiting.
    globalWhenClientTlsReady(this, [this, url, strReplyName, iPendingBit] {
        QNetworkAccessManager* pManager = AccessManager();
        if (!pManager) {
            // Refused: no reply will come for it.
            --m_iUnanswered;
            // Only a named report set a bit, so only a named one clears it; otherwise the bit
            // would stay set with no reply to clear it.
            if (!strReplyName.isEmpty()) {
                m_iPendingBits &= ~iPendingBit;
            }
            return;
        }
        QNetworkReply* pReply =
            globalDASendRequest(pManager, url, globalMakeClientSslConfiguration(), m_iTransferTimeoutMs);
        // The name travels on the reply and is how slot_HttpReqReplyFinished finds the bit to
        // clear; it is empty for a report nobody waits for.
        pReply->setObjectName(strReplyName);
    });
}

// Start-up, pages and sign-in.

void CQZClientDAMgr::SendAppLaunch() {
    // Also the start of the running time that SendAppExit reports.
    m_i64LaunchTime = globalGetCurrentMSecsSinceEpoch();
    Send(globalDABuildEventJson(QStringLiteral("e"), QStringLiteral("AppLaunch"), QString()));
}

// Shared by the exit and the two page reports. A start of 0 means nothing is being timed, so
// nothing is sent; the start is set back to 0 after use, so a second call without a new start
// stays silent.
void CQZClientDAMgr::SendPageTime(qint64* pStart, const char* szName, bool bWaitReply, const char* szReplyName,
                                  int iBit) {
    if (*pStart == 0) {
        return;
    }
    const qint64 i64Now = globalGetCurrentMSecsSinceEpoch();
    // "ts" goes out as a JSON number but "v" as a string, unlike the batch entries, whose "v" is a
    // number.
    const QString strData = DataText(
        CDAEntry("n", QLatin1String(szName)).Number("ts", i64Now).Text("v", Decimal(SecondsSince(*pStart, i64Now))));
    *pStart = 0;
    Send(strData, bWaitReply ? szReplyName : nullptr, iBit);
}

void CQZClientDAMgr::SendAppExit(bool bWaitReply) {
    SendPageTime(&m_i64LaunchTime, "AppExit", bWaitReply, DEF_QZDA_HTTP_TYPE_AppExit, DEF_QZDA_PENDING_AppExit);
}

void CQZClientDAMgr::SendShowLoginPage() {
    m_i64LoginPageTime = globalGetCurrentMSecsSinceEpoch();
    Send(globalDABuildEventJson(QStringLiteral("e"), QStringLiteral("ShowLoginPage"), QString()));
}

void CQZClientDAMgr::SendHideLoginPage(bool bWaitReply) {
    SendPageTime(&m_i64LoginPageTime, "HideLoginPage", bWaitReply, DEF_QZDA_HTTP_TYPE_HideLoginPage,
                 DEF_QZDA_PENDING_HideLoginPage);
}

void CQZClientDAMgr::SendShowHomePage() {
    m_i64HomePageTime = globalGetCurrentMSecsSinceEpoch();
    Send(globalDABuildEventJson(QStringLiteral("e"), QStringLiteral("ShowHomePage"), QString()));
}

void CQZClientDAMgr::SendHideHomePage(bool bWaitReply) {
    SendPageTime(&m_i64HomePageTime, "HideHomePage", bWaitReply, DEF_QZDA_HTTP_TYPE_HideHomePage,
                 DEF_QZDA_PENDING_HideHomePage);
}

// Result 0 is reported as "true", 1 as "false" with the error text, and any other value as "false"
// alone. A sign-in type outside 1 to 3 leaves no report at all.
void CQZClientDAMgr::SendLoginResult(int iLoginType, int iResult, const QString& strError) {
    QString strType;
    switch (iLoginType) {
    case 1:
        strType = QStringLiteral("qz");
        break;
    case 2:
        strType = QStringLiteral("wq");
        break;
    case 3:
        strType = QStringLiteral("facebook");
        break;
    default:
        return;
    }
    CDAEntry entry("e", QStringLiteral("LoginResult"));
    entry.Number("ts", globalGetCurrentMSecsSinceEpoch()).Text("logintype", strType);
    if (iResult == 0) {
        entry.Text("result", QStringLiteral("true"));
    } else if (iResult == 1) {
        entry.Text("error", strError).Text("result", QStringLiteral("false"));
    } else {
        // A cancelled attempt: reported as a failure without an error.
        entry.Text("result", QStringLiteral("false"));
    }
    Send(DataText(entry));
}

void CQZClientDAMgr::SendPCSystemInfo() {
    CDAEntry entry("e", QStringLiteral("PCSystemInfo"));
    entry.Number("ts", globalGetCurrentMSecsSinceEpoch())
        .Text("CPU", globalGetCpuText())
        .Text("Mem", globalGetMemorySizeText())
        .Text("result", QStringLiteral("true"));
    Send(DataText(entry));
}

// Device list, groups and the cloud device page.

void CQZClientDAMgr::SendGetDeviceListHttp(const QString& strDeviceType, bool bSuccess, const QString& strError) {
    CDAEntry entry("e", QStringLiteral("GetDeviceListHttp"));
    entry.Number("ts", globalGetCurrentMSecsSinceEpoch()).Text("devicetype", strDeviceType);
    if (bSuccess) {
        entry.Text("result", QStringLiteral("true"));
    } else {
        entry.Text("error", strError).Text("result", QStringLiteral("false"));
    }
    Send(DataText(entry));
}

// Sends one entry per device, all with the same time. The flag is set before the map is read, so
// the single report is used up even when the map is empty; call this only once the device list is
// there.
void CQZClientDAMgr::SendUserDeviceList() {
    if (m_bUserDeviceListSent) {
        return;
    }
    m_bUserDeviceListSent = true;
    const qint64 i64Now = globalGetCurrentMSecsSinceEpoch();
    QList<QByteArray> listEntries;
    for (const auto& device : CQZUserInfoMgr::GetInstance()->GetDeviceMap()) {
        CDAEntry entry("e", QStringLiteral("UserDeviceList"));
        entry.Number("ts", i64Now)
            .Text("result", QStringLiteral("true"))
            .Text("share", Decimal(device.second.category))
            .Text("type", globalDAGetModelCode(device.first));
        listEntries << entry.Print();
    }
    Send(DataText(listEntries));
}

void CQZClientDAMgr::SendCloudStorageDeviceList(const QList<STRU_DEVICE_INFO>& listDevices,
                                                const QMap<QString, QDateTime>& mapExpiry) {
    if (m_bCloudStorageDeviceListSent) {
        return;
    }
    // One report only, whatever the list holds; further calls return above until ResetForTest
    // clears the flag.
    m_bCloudStorageDeviceListSent = true;
    const qint64 i64Now = globalGetCurrentMSecsSinceEpoch();
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(i64Now);
    QList<QByteArray> listEntries;
    for (const STRU_DEVICE_INFO& device : listDevices) {
        QString strState;
        // The state follows from the expiry against now. With now at 1 March 12:00, no expiry
        // gives "nocloud", 1 March 12:00 gives "expire", 11 March 11:59 gives "willexpire", and 11
        // March 12:00 gives "normal".
        const auto it = mapExpiry.constFind(device.uid);
        if (it == mapExpiry.cend()) {
            strState = QStringLiteral("nocloud");
        } else if (!(now < it.value())) {
            strState = QStringLiteral("expire");
        } else if (it.value() < now.addDays(10)) {
            strState = QStringLiteral("willexpire");
        } else {
            strState = QStringLiteral("normal");
        }
        CDAEntry entry("e", QStringLiteral("CloudStorageDeviceList"));
        entry.Number("ts", i64Now)
            .Text("result", QStringLiteral("true"))
            .Text("type", OwnModelCode(device.model))
            .Text("state", strState);
        listEntries << entry.Print();
    }
    Send(DataText(listEntries));
}

void CQZClientDAMgr::SendUserCameraGroupCount(int iCount) {
    Send(globalDABuildEntryJson(QStringLiteral("e"), QStringLiteral("UserCameraGroupCount"),
                                QStringList{QStringLiteral("v"), Decimal(iCount)}, false, QString()));
}

void CQZClientDAMgr::StartDeviceListOnlineTime() {
    m_i64DeviceListTime = globalGetCurrentMSecsSinceEpoch();
}

// The time is not sent here but added to the batch durations, so it leaves with the next
// SendOneMinuteRequest. A start of 0 means the list is not being timed.
void CQZClientDAMgr::EndDeviceListOnlineTime() {
    if (m_i64DeviceListTime == 0) {
        return;
    }
    AddDuration(QStringLiteral("DeviceListOnlineTime"),
                SecondsSince(m_i64DeviceListTime, globalGetCurrentMSecsSinceEpoch()));
    m_i64DeviceListTime = 0;
}

// Live view and tiles.

void CQZClientDAMgr::SendVideoPauseReason(int iReason) {
    Send(globalDABuildEntryJson(QStringLiteral("e"), QStringLiteral("VideoPauseReason"),
                                QStringList{QStringLiteral("Reason"), Decimal(iReason)}, false, QString()));
}

// Only one watch is timed at once; a new start replaces the running one, whose time is then not
// reported.
void CQZClientDAMgr::StartWatchCameraCount(const QString& strWatchKey) {
    m_strWatchKey = strWatchKey;
    m_i64WatchStart = globalGetCurrentMSecsSinceEpoch();
}

void CQZClientDAMgr::SendWatchCameraCountDuration(const QString& strWatchKey, int iCameraCount, bool bWaitReply) {
    const qint64 i64Now = globalGetCurrentMSecsSinceEpoch();
    // The key guards against a late end: after starts for "A" and then "B", an end for "A" sends
    // nothing and leaves the timing of "B" running.
    if (strWatchKey != m_strWatchKey || !IsValidStart(m_i64WatchStart, i64Now)) {
        return;
    }
    const QString strData = DataText(CDAEntry("n", QStringLiteral("WatchCameraCountDuration"))
                                         .Number("ts", i64Now)
                                         .Text("CameraCount", Decimal(iCameraCount))
                                         .Text("v", Decimal(SecondsSince(m_i64WatchStart, i64Now))));
    m_strWatchKey.clear();
    m_i64WatchStart = 0;
    Send(strData, bWaitReply ? DEF_QZDA_APPEVENT_CATEGORY_EVENT_WatchCameraCountDuration : nullptr,
         DEF_QZDA_PENDING_WatchCameraCountDuration);
}

void CQZClientDAMgr::StartVideoLink(const QString& strDeviceId) {
    // A second start for the same device replaces the first, so the time counts from the latest
    // attempt.
    m_mapLinkStarts.insert(strDeviceId, globalGetCurrentMSecsSinceEpoch());
}

// Closes the device's link attempt and queues its result for the batch. Without a start there is
// nothing to close and the result is dropped.
void CQZClientDAMgr::EndVideoLink(const QString& strDeviceId, int iResult, const QString& strError) {
    const auto it = m_mapLinkStarts.find(strDeviceId);
    if (it == m_mapLinkStarts.end()) {
        return;
    }
    const qint64 i64Start = it.value();
    // Removed before the start is checked, so one start gives at most one result. The value was
    // copied above because erasing invalidates the iterator.
    m_mapLinkStarts.erase(it);
    const qint64 i64Now = globalGetCurrentMSecsSinceEpoch();
    if (IsValidStart(i64Start, i64Now)) {
        AddVideoLinkResult(globalDAGetCameraEngineType(strDeviceId), iResult, SecondsSince(i64Start, i64Now), strError);
    }
}

void CQZClientDAMgr::AddVideoLinkResult(const QString& strCameraType, int iResult, qint64 i64Seconds,
                                        const QString& strError) {
    STRU_LINK_RESULT result;
    result.iResult = iResult;
    result.i64Seconds = i64Seconds;
    result.strError = strError;
    // Stamped now, so the batch entry carries the time of the result and not that of the later
    // request.
    result.i64Time = globalGetCurrentMSecsSinceEpoch();
    result.strCameraType = strCameraType;
    m_listLinkResults.append(result);
}

// Queues one connection result for the next batch, with the camera type looked up now. The connect
// type is stored in both cases, but SendOneMinuteRequest writes it only for a success and the
// error only for a failure.
void CQZClientDAMgr::AddDeviceConnectResult(const QString& strDeviceId, bool bSuccess, const QString& strConnectType,
                                            const QString& strError) {
    STRU_CONNECT_RESULT result;
    result.strCameraType = globalDAGetCameraEngineType(strDeviceId);
    result.strConnectType = strConnectType;
    result.bSuccess = bSuccess;
    result.strError = strError;
    result.i64Time = globalGetCurrentMSecsSinceEpoch();
    m_listConnectResults.append(result);
}

// Common end of the live and SD card clocks. The start is removed in any case, and a valid one
// adds its time to the sum under strName, where the devices are no longer told apart.
void CQZClientDAMgr::EndStartDuration(QMap<QString, qint64>* pStarts, const QString& strDeviceId,
                                      const QString& strName) {
    const auto it = pStarts->find(strDeviceId);
    if (it == pStarts->end()) {
        return;
    }
    const qint64 i64Start = it.value();
    pStarts->erase(it);
    const qint64 i64Now = globalGetCurrentMSecsSinceEpoch();
    if (IsValidStart(i64Start, i64Now)) {
        AddDuration(strName, SecondsSince(i64Start, i64Now));
    }
}

void CQZClientDAMgr::StartVideoShowOnlineTime(const QString& strDeviceId) {
    m_mapLiveStarts.insert(strDeviceId, globalGetCurrentMSecsSinceEpoch());
}

void CQZClientDAMgr::EndVideoShowOnlineTime(const QString& strDeviceId) {
    EndStartDuration(&m_mapLiveStarts, strDeviceId, QStringLiteral("VideoShowOnlineTime"));
}

void CQZClientDAMgr::StartVideoShowSDCardOnlineTime(const QString& strDeviceId) {
    m_mapSDCardStarts.insert(strDeviceId, globalGetCurrentMSecsSinceEpoch());
}

void CQZClientDAMgr::EndVideoShowSDCardOnlineTime(const QString& strDeviceId) {
    EndStartDuration(&m_mapSDCardStarts, strDeviceId, QStringLiteral("VideoShowSDCardOnlineTime"));
}

void CQZClientDAMgr::StartPTZDirectionTime() {
    m_i64PTZTime = globalGetCurrentMSecsSinceEpoch();
}

void CQZClientDAMgr::EndPTZDirectionTime() {
    // 0 marks that no movement is being timed, so an end without a start, or a second end, adds
    // nothing.
    if (m_i64PTZTime == 0) {
        return;
    }
    AddDuration(QStringLiteral("PTZDirectionDuration"), SecondsSince(m_i64PTZTime, globalGetCurrentMSecsSinceEpoch()));
    m_i64PTZTime = 0;
}

void CQZClientDAMgr::StartVideoShowDetail(const QString& strDeviceId, const QString& strResolution,
                                          const QString& strConnectType, bool bAlone) {
    // Creates the device's record or overwrites the one there, whose time is then not reported. To
    // report it first, call EndVideoShowDetail or RestartVideoShowDetail before this.
    STRU_VIDEO_SHOW& record = m_mapVideoShow[strDeviceId];
    record.i64Start = globalGetCurrentMSecsSinceEpoch();
    record.strResolution = strResolution;
    record.strCameraType = globalDAGetCameraEngineType(strDeviceId);
    record.strConnectType = strConnectType;
    record.bAlone = bAlone;
}

// Cuts a running record in two: the stretch so far is sent with the values it had, and the record
// goes on from now with the same values.
void CQZClientDAMgr::RestartVideoShowDetail(const QString& strDeviceId) {
    const auto it = m_mapVideoShow.find(strDeviceId);
    if (it == m_mapVideoShow.end()) {
        return;
    }
    const qint64 i64Now = globalGetCurrentMSecsSinceEpoch();
    // A copy, because the next line moves the stored start while the duration still needs the old
    // one.
    const STRU_VIDEO_SHOW record = it.value();
    it->i64Start = i64Now;
    if (IsValidStart(record.i64Start, i64Now)) {
        SendVideoShowDurationDetail(SecondsSince(record.i64Start, i64Now), record.strResolution, record.strCameraType,
                                    record.strConnectType, record.bAlone, false);
    }
}

void CQZClientDAMgr::EndVideoShowDetail(const QString& strDeviceId) {
    const auto it = m_mapVideoShow.find(strDeviceId);
    if (it == m_mapVideoShow.end()) {
        return;
    }
    // Copied before the erase, which leaves the iterator unusable.
    const STRU_VIDEO_SHOW record = it.value();
    m_mapVideoShow.erase(it);
    const qint64 i64Now = globalGetCurrentMSecsSinceEpoch();
    if (IsValidStart(record.i64Start, i64Now)) {
        SendVideoShowDurationDetail(SecondsSince(record.i64Start, i64Now), record.strResolution, record.strCameraType,
                                    record.strConnectType, record.bAlone, false);
    }
}

// Changes the running record without cutting it, so the whole stretch is later reported under the
// new type. Call RestartVideoShowDetail first to have the time so far sent under the old one. A
// device without a record is ignored.
void CQZClientDAMgr::SetVideoShowConnectType(const QString& strDeviceId, const QString& strConnectType) {
    const auto it = m_mapVideoShow.find(strDeviceId);
    if (it != m_mapVideoShow.end()) {
        it->strConnectType = strConnectType;
    }
}

void CQZClientDAMgr::SendVideoShowDurationDetail(qint64 i64Seconds, const QString& strResolution,
                                                 const QString& strCameraType, const QString& strConnectType,
                                                 bool bAlone, bool bWaitReply) {
    const QString strData = DataText(CDAEntry("n", QStringLiteral("VideoShowDurationDetail"))
                                         .Number("ts", globalGetCurrentMSecsSinceEpoch())
                                         .Text("v", Decimal(i64Seconds))
                                         .Text("Resolution", strResolution)
                                         .Text("type", strCameraType)
                                         .Text("ConnectType", strConnectType)
                                         .Text("Alone", bAlone ? QStringLiteral("1") : QStringLiteral("0")));
    // Waiting gives the reply a name, and the finished slot answers that name by sending the next
    // stored record; bWaitReply is therefore meant for the exit chain alone.
    Send(strData, bWaitReply ? DEF_QZDA_HTTP_TYPE_VideoShowDurationDetail : nullptr,
         DEF_QZDA_PENDING_VideoShowDurationDetail);
}

void CQZClientDAMgr::AddEvent(const QString& strName, bool bResult) {
    // Each click is kept with its own time and result, so three clicks become three entries,
    // whereas AddCount would merge them into one.
    m_mapClicks[strName].append(STRU_CLICK{globalGetCurrentMSecsSinceEpoch(), bResult});
}

void CQZClientDAMgr::AddCount(const QString& strName) {
    ++m_mapCounters[strName];
}

void CQZClientDAMgr::AddDuration(const QString& strName, qint64 i64Seconds) {
    // A new name starts from 0, and times under one name add up: 30 and then 45 leave the batch as
    // a single 75.
    m_mapDurations[strName] += i64Seconds;
}

// Cloud recordings, alerts and generic events.

void CQZClientDAMgr::StartCloudStorageWatch() {
    // Opens a watch with the clock standing still; time counts only between
    // ResumeCloudStorageWatchTime and PauseCloudStorageWatchTime. The earliest date starts as
    // today.
    m_bCloudWatchActive = true;
    m_cloudWatchMinDate = DateOf(globalGetCurrentMSecsSinceEpoch());
    m_uiCloudWatchRunningStart = 0;
    m_uiCloudWatchAccumulated = 0;
}

void CQZClientDAMgr::ResumeCloudStorageWatchTime() {
    // Overwrites a running start, so pause before resuming again or the stretch so far is not
    // counted.
    m_uiCloudWatchRunningStart = static_cast<uint>(globalGetCurrentMSecsSinceEpoch() / 1000);
}

void CQZClientDAMgr::PauseCloudStorageWatchTime() {
    const uint uiNow = static_cast<uint>(globalGetCurrentMSecsSinceEpoch() / 1000);
    // 0 means paused. The strict comparison also keeps the unsigned subtraction from wrapping when
    // the clock was set back. A resume at second 100 and a pause at second 160 add 60.
    if (m_uiCloudWatchRunningStart != 0 && m_uiCloudWatchRunningStart < uiNow) {
        m_uiCloudWatchAccumulated += uiNow - m_uiCloudWatchRunningStart;
    }
    m_uiCloudWatchRunningStart = 0;
}

void CQZClientDAMgr::SetCloudStorageWatchMinDate(const QDate& date) {
    // The date only moves back while it is valid: with 10 May stored, 7 May replaces it, and a
    // later 9 May changes nothing.
    if (!m_cloudWatchMinDate.isValid() || !(m_cloudWatchMinDate < date)) {
        m_cloudWatchMinDate = date;
    }
}

void CQZClientDAMgr::SendCloudStorageWatchOnlineTime() {
    if (!m_bCloudWatchActive) {
        return;
    }
    // Adds a stretch that is still running to the total before the total is read below.
    PauseCloudStorageWatchTime();
    const qint64 i64Now = globalGetCurrentMSecsSinceEpoch();
    const QDate today = DateOf(i64Now);
    // An unset or future date falls back to today, so the "MinDate" sent, a number of days, is
    // never negative: 7 May seen on 10 May gives "3", today gives "0".
    const QDate minDate = m_cloudWatchMinDate.isValid() && m_cloudWatchMinDate < today ? m_cloudWatchMinDate : today;
    const QString strData = DataText(CDAEntry("n", QStringLiteral("CloudStorageWatchOnlineTime"))
                                         .Number("ts", i64Now)
                                         .Text("v", Decimal(m_uiCloudWatchAccumulated))
                                         .Text("MinDate", Decimal(minDate.daysTo(today))));
    m_uiCloudWatchRunningStart = 0;
    m_uiCloudWatchAccumulated = 0;
    m_bCloudWatchActive = false;
    Send(strData);
}

void CQZClientDAMgr::SendCloudStorageDownloadDuration(uint uiValue) {
    Send(globalDABuildEntryJson(QStringLiteral("n"), QStringLiteral("CloudStorageDownloadDuration"),
                                QStringList{QStringLiteral("v"), Decimal(uiValue)}, false, QString()));
}

void CQZClientDAMgr::SendCloudStorageDeleteDuration(uint uiValue) {
    Send(globalDABuildEntryJson(QStringLiteral("n"), QStringLiteral("CloudStorageDeleteDuration"),
                                QStringList{QStringLiteral("v"), Decimal(uiValue)}, false, QString()));
}

void CQZClientDAMgr::AddAlertMsgWatch(const QString& strAlertType, const QString& strMessageKey) {
    // The keys form a set per alert type, so watching the same message twice counts once.
    m_mapAlertWatch[strAlertType].insert(strMessageKey);
}

// Sends the "AlertMsgWatchOnce" event even when nothing was gathered, then one request per alert
// type: three types make four requests. The sets are emptied afterwards, so the next call counts
// afresh.
void CQZClientDAMgr::SendAlertMsgWatch() {
    Send(globalDABuildEventJson(QStringLiteral("e"), QStringLiteral("AlertMsgWatchOnce"), QString()));
    for (auto it = m_mapAlertWatch.cbegin(); it != m_mapAlertWatch.cend(); ++it) {
        Send(globalDABuildEntryJson(
            QStringLiteral("n"), QStringLiteral("AlertMsgWatchCount"),
            QStringList{QStringLiteral("v"), Decimal(it.value().size()), QStringLiteral("AlertType"), it.key()}, false,
            QString()));
    }
    m_mapAlertWatch.clear();
}

void CQZClientDAMgr::SendEvent(const QString& strName, const QString& strResult) {
    Send(globalDABuildEventJson(QStringLiteral("e"), strName, strResult));
}

void CQZClientDAMgr::SendEventWithParam(const QString& strName, const QString& strKey, const QString& strValue,
                                        const QString& strResult) {
    Send(globalDABuildEventJsonWithParam(QStringLiteral("e"), strName, strKey, strValue, strResult));
}

// Batch and exit.

void CQZClientDAMgr::SendOneMinuteRequest(bool bWaitReply) {
    const qint64 i64Now = globalGetCurrentMSecsSinceEpoch();
    const QString strTrue = QStringLiteral("true");
    const QString strFalse = QStringLiteral("false");
    QList<QByteArray> listEntries;
    for (auto it = m_mapClicks.cbegin(); it != m_mapClicks.cend(); ++it) {
        for (const STRU_CLICK& click : it.value()) {
            // Clicks keep the time they happened; the summed durations and counters below have no
            // single moment and take the time of the batch.
            listEntries << CDAEntry("e", it.key())
                               .Number("ts", click.i64Time)
                               .Text("result", click.bResult ? strTrue : strFalse)
                               .Print();
        }
    }
    m_mapClicks.clear();
    for (auto it = m_mapDurations.cbegin(); it != m_mapDurations.cend(); ++it) {
        listEntries
            << CDAEntry("n", it.key()).Number("v", it.value()).Number("ts", i64Now).Text("result", strTrue).Print();
    }
    m_mapDurations.clear();
    for (auto it = m_mapCounters.cbegin(); it != m_mapCounters.cend(); ++it) {
        if (it.value() > 0) {
            listEntries
                << CDAEntry("n", it.key()).Number("v", it.value()).Number("ts", i64Now).Text("result", strTrue).Print();
        }
    }
    m_mapCounters.clear();
    for (const STRU_LINK_RESULT& result : m_listLinkResults) {
        CDAEntry entry("n", QStringLiteral("VideoLinkResult"));
        entry.Number("v", result.i64Seconds).Number("ts", result.i64Time);
        // 0 is a success, 1 a failure with its error text, and any other value counts as
        // cancelled.
        if (result.iResult == 0) {
            entry.Text("result", strTrue);
        } else if (result.iResult == 1) {
            entry.Text("error", result.strError).Text("result", strFalse);
        } else {
            entry.Text("result", QStringLiteral("cancel"));
        }
        entry.Text("CameraType", result.strCameraType);
        listEntries << entry.Print();
    }
    m_listLinkResults.clear();
    for (const STRU_CONNECT_RESULT& result : m_listConnectResults) {
        CDAEntry entry("e", QStringLiteral("DeviceConnectResult"));
        entry.Number("ts", result.i64Time);
        if (result.bSuccess) {
            entry.Text("result", strTrue)
                .Text("CameraType", result.strCameraType)
                .Text("ConnectType", result.strConnectType);
        } else {
            entry.Text("error", result.strError).Text("result", strFalse).Text("CameraType", result.strCameraType);
        }
        listEntries << entry.Print();
    }
    m_listConnectResults.clear();
    // Added last, and only the preferences that changed, so most of the state is not repeated in
    // every batch.
    AppendPreferences(&listEntries, i64Now);
    Send(DataText(listEntries), bWaitReply ? DEF_QZDA_HTTP_TYPE_OneMinuteRequest : nullptr,
         DEF_QZDA_PENDING_OneMinuteRequest);
}

// Adds an entry for each preference whose value differs from its last report. When the live view
// or the show manager is absent, or the show mode is not 1, nothing is read and the last values
// stand.
void CQZClientDAMgr::AppendPreferences(QList<QByteArray>* pEntries, qint64 i64Now) {
    auto* pLiveView = globalGetInterface<IUIQZCameraVideoShowMain>(DEF_QZ_INTERFACE_ID_UICAMERAVIDEOSHOWMAIN);
    ICameraShowMgr* pShows = globalGetCameraShowMgr();
    if (!pLiveView || !pShows || pShows->GetShowMode() != 1) {
        return;
    }
    // A value that cannot be read now keeps its last report.
    bool abRead[5] = {true, true, false, false, false};
    // The first two values can be read whenever this point is reached: 1 for full screen, and 1
    // while some device is being listened to. The other three stay unread until the single view
    // supplies them.
    int aiValues[5] = {pLiveView->IsFullScreen() ? 1 : 0, pShows->GetListeningDeviceID().isEmpty() ? 0 : 1, 0, 0, 0};
    STRU_CAMERASHOW_SINGLE_VIEW_INFO info;
    if (pShows->GetShownSingleViewInfo(&info)) {
        // The SD card scale counts only in play mode 1; in other modes its last report stands.
        if (info.iPlayMode == 1) {
            abRead[2] = true;
            aiValues[2] = info.iSDCardScale;
        }
        abRead[3] = abRead[4] = true;
        aiValues[3] = info.iVideoQuality;
        aiValues[4] = info.iEffectiveVideoQuality;
    }
    for (int i = 0; i < 5; ++i) {
        // With 2 as the last report, reading 2 again adds nothing, while reading 3 adds an entry
        // and becomes the new last value.
        if (!abRead[i] || aiValues[i] == m_aiLastPreferences[i]) {
            continue;
        }
        m_aiLastPreferences[i] = aiValues[i];
        *pEntries << CDAEntry("e", QLatin1String(kPreferenceNames[i]))
                         .Number("ts", i64Now)
                         .Number("v", aiValues[i])
                         .Text("result", QStringLiteral("true"))
                         .Print();
    }
}

// Sends the first stored record with a valid start and returns true; records with an invalid start
// are dropped on the way. False means the map is empty and nothing was sent, which ends the exit
// chain.
bool CQZClientDAMgr::SendNextVideoShowOnExit() {
    const qint64 i64Now = globalGetCurrentMSecsSinceEpoch();
    while (!m_mapVideoShow.isEmpty()) {
        const auto it = m_mapVideoShow.begin();
        const STRU_VIDEO_SHOW record = it.value();
        // Removed before it is sent, so the call made on its reply moves on to the next record.
        m_mapVideoShow.erase(it);
        if (IsValidStart(record.i64Start, i64Now)) {
            SendVideoShowDurationDetail(SecondsSince(record.i64Start, i64Now), record.strResolution,
                                        record.strCameraType, record.strConnectType, record.bAlone, true);
            return true;
        }
    }
    return false;
}

// Sends what is still open, with named replies so that the pending bits show what is unanswered.
// Live and SD card clocks are not closed here, so they have to be ended beforehand for their time
// to be in the batch.
void CQZClientDAMgr::ReportAllOnExit() {
    SendAppExit(true);
    SendHideLoginPage(true);
    SendHideHomePage(true);
    // These two only add to the batch durations, so they must come before the batch request, or
    // their time would miss it.
    EndDeviceListOnlineTime();
    EndPTZDirectionTime();
    SendOneMinuteRequest(true);
    // The first record leaves now; each next one when the previous one is answered.
    SendNextVideoShowOnExit();
}

void CQZClientDAMgr::timerEvent(QTimerEvent* pEvent) {
    if (pEvent->timerId() != m_iBatchTimerId) {
        QObject::timerEvent(pEvent);
        return;
    }
    SendOneMinuteRequest(false);
}

void CQZClientDAMgr::slot_HttpReqReplyFinished(QNetworkReply* pReply) {
    // Replies that do no more than clear their bit. A new awaited report needs a row here, or its
    // bit stays set after the answer. The video record is left out because its reply may first
    // have to send another one.
    static const struct {
        const char* szName;
        int iBit;
    } kSimpleReplies[] = {
        {DEF_QZDA_HTTP_TYPE_AppExit, DEF_QZDA_PENDING_AppExit},
        {DEF_QZDA_HTTP_TYPE_HideLoginPage, DEF_QZDA_PENDING_HideLoginPage},
        {DEF_QZDA_HTTP_TYPE_HideHomePage, DEF_QZDA_PENDING_HideHomePage},
        {DEF_QZDA_HTTP_TYPE_OneMinuteRequest, DEF_QZDA_PENDING_OneMinuteRequest},
        {DEF_QZDA_APPEVENT_CATEGORY_EVENT_WatchCameraCountDuration, DEF_QZDA_PENDING_WatchCameraCountDuration},
    };
    const QString strName = pReply->objectName();
    // The reply is still emitting its signal, so it must not be deleted directly; deletion waits
    // for the event loop.
    pReply->deleteLater();
    // finished also comes for a request that failed or timed out, so the count and the bits go
    // back whatever the outcome.
    --m_iUnanswered;
    if (strName.isEmpty()) {
        return;
    }
    for (const auto& reply : kSimpleReplies) {
        if (strName == QLatin1String(reply.szName)) {
            m_iPendingBits &= ~reply.iBit;
            return;
        }
    }
    // The next record is sent only when the name matches, and Send sets the bit again. With three
    // records, the first two replies each send another and the third finds the map empty and
    // clears the bit.
    if (strName == QLatin1String(DEF_QZDA_HTTP_TYPE_VideoShowDurationDetail) && !SendNextVideoShowOnExit()) {
        m_iPendingBits &= ~DEF_QZDA_PENDING_VideoShowDurationDetail;
    }
}

// The errors are logged and not ignored. The failed reply still ends with finished, so
// slot_HttpReqReplyFinished counts it down and clears its bit like any other.
void CQZClientDAMgr::slot_sslErrors(QNetworkReply* pReply, const QList<QSslError>& listErrors) {
    // The request fails: analytics is never sent over a connection whose peer could not be verified.
    globalDALogTlsErrors(kSource, pReply, listErrors);
}
