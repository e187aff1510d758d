/*
 * Turns the wizard's calls into signed HTTP requests and the replies into wizard callbacks, with
 * timers between them. RequestBindKey fetches a key; its reply becomes a QR image and starts the
 * expiry countdown. StartCheckBindResult then polls with that key, and an undecided reply or a
 * transport error leads through StartPollTimer to the next request. Requests get their own context
 * back with the reply, so late replies are recognised: key requests by m_iKeyGeneration, checks by
 * the key text and by m_llCheckStartMs, which is 0 while no check runs. A check sends nothing
 * until a key has been received.
 */
#include "LogicBindDevice.h"

#include "ClientConfig.h"
#include "GlobalClock.h"
#include "GlobalHelper.h"
#include "GlobalJson.h"
#include "http/SignedRequest.h"
#include "interface/IUIBindDevice.h"
#include "log/QZLog.h"
#include "session/QZUserInfoMgr.h"

namespace {

const wchar_t* const kLogName = L"logicbinddevice.log";
const char* const kPathGetBindkey = "v2/qrcode/get_bindkey";
const char* const kPathCheckBindkey = "v2/qrcode/check_bindkey";
const char* const kPathDevicesEdit = "v2/devices/edit";
const char* const kCodeOk = "20000";
const char* const kCodeBindkeyInvalid = "20270";

// Nominal times: they go through globalTimerInterval before a timer or a comparison uses them, so
// the limit test and the timers stay on the same scale.
const qint64 kQRCodeExpireMs = 300000;
const qint64 kPollRetryMs = 5000;
const qint64 kCheckLimitMs = 100000;
// The shortest wait between two checks, whatever the service asks for.
const qint64 kMinCheckGapMs = 1000;
const int kDefaultCheckAfterSeconds = 5;
const int kScrambleKeyLength = 70;

// Whole seconds since the epoch as text: 1700000000123 ms gives "1700000000".
QString TimestampText() {
    return QString::number(quint32(globalGetCurrentMSecsSinceEpoch() / 1000));
}

// Looked up anew for each report, and callers test for null: with no wizard registered the result
// is simply dropped.
IUIBindDevice* Wizard() {
    return globalGetInterface<IUIBindDevice>(DEF_QZ_INTERFACE_ID_UIBINDDEVICE);
}

}  // namespace

CLogicBindDevice::CLogicBindDevice() {
    m_timerQRCodeExpire.setInterval(globalTimerInterval(kQRCodeExpireMs));
    m_timerPollBindResult.setInterval(globalTimerInterval(kPollRetryMs));
    // A coarse timer may fire early: two checks would come closer than the shortest gap.
    m_timerPollBindResult.setTimerType(Qt::PreciseTimer);
    connect(&m_timerQRCodeExpire, &QTimer::timeout, this, &CLogicBindDevice::slot_timerQRCodeExpire);
    connect(&m_timerPollBindResult, &QTimer::timeout, this, &CLogicBindDevice::slot_timerPollBindResult);
    // The limit fires once per check; StartCheckBindResult arms it again for the next one.
    m_timerCheckLimit.setSingleShot(true);
    m_timerCheckLimit.setTimerType(Qt::PreciseTimer);
    connect(&m_timerCheckLimit, &QTimer::timeout, this, &CLogicBindDevice::EndCheckOverLimit);
}

CLogicBindDevice::~CLogicBindDevice() = default;

// The scrambling indexes the key modulo 70 and turns it into one byte per character, so both the
// exact length and the ASCII range matter there.
bool CLogicBindDevice::IsValidScrambleKey(const QString& strKey) {
    if (strKey.size() != kScrambleKeyLength) {
        return false;
    }
    for (const QChar c : strKey) {
        // isLetterOrNumber alone also accepts letters such as é or digits of other scripts, hence
        // the separate ASCII test.
        if (c.unicode() > 127 || !c.isLetterOrNumber()) {
            return false;
        }
    }
    return true;
}

QByteArray CLogicBindDevice::ScrambleWifiPassword(const QString& strPassword, const QString& strKey) {
    if (!IsValidScrambleKey(strKey)) {
        return QByteArray();
    }
    const QByteArray password = strPassword.toUtf8();
    if (password.size() > kMaxWifiPasswordBytes) {
        return QByteArray();
    }
    const QByteArray key = strKey.toLatin1();
    QByteArray result(password.size(), '\0');
    for (int i = 0; i < password.size(); ++i) {
        // With key byte 'b' (0x62) the password byte 'A' (0x41) becomes 0x23, '#'. With key byte
        // 'a' the password byte 'a' would become 0 and is kept as 'a'. Key bytes are never 0, so
        // the result holds no zero byte, and running the same step again with the same key gives
        // back a password that has none.
        const char x = char(password[i] ^ key[i % kScrambleKeyLength]);
        result[i] = x == 0 ? password[i] : x;
    }
    return result;
}

QString CLogicBindDevice::MakeQRCodeText(const QString& strBindKey, const QString& strSsid, const QString& strPassword,
                                         const QString& strKey) {
    // The two refusals are tested here again because an empty scramble result is ambiguous: an
    // open network's empty password also gives one, and that must still produce a text, ending in
    // "p=".
    if (!IsValidScrambleKey(strKey) || strPassword.toUtf8().size() > kMaxWifiPasswordBytes) {
        return QString();
    }
    const QByteArray scrambled = ScrambleWifiPassword(strPassword, strKey);
    // Base64 keeps '&' out of the name and password, so the separators stay unique: the SSID
    // "Home" becomes "SG9tZQ==". The single arg call with three values fills all places at once,
    // so a "%2" inside the key is not taken for a place marker.
    return QStringLiteral("b=%1&s=%2&p=%3")
        .arg(strBindKey, QString::fromLatin1(strSsid.toUtf8().toBase64()), QString::fromLatin1(scrambled.toBase64()));
}

// Drops everything tied to the current key. The new generation makes a key reply still on its way
// stale; a check reply fails on the cleared start time.
void CLogicBindDevice::Cancel() {
    m_timerQRCodeExpire.stop();
    StopCheckBindResult();
    m_strBindKey.clear();
    ++m_iKeyGeneration;
}

void CLogicBindDevice::OnSignInEnded() {
    Cancel();
}

// Stops the countdown of the code shown so far, but m_strBindKey keeps the old key until a good
// reply replaces it. The name and password travel in the request context, as var1 and var2, and
// come back with the reply; they are not stored in a member.
void CLogicBindDevice::RequestBindKey(QString strSsid, QString strPassword) {
    m_timerQRCodeExpire.stop();
    // Returned as var3; both the reply and the error handler compare it with the member, so only
    // the newest request can report to the wizard.
    const int iGeneration = ++m_iKeyGeneration;
    const typeQueryItemList items{
        {QStringLiteral("seq"), QStringLiteral("1")},
        {QStringLiteral("userid"), QString::number(CQZUserInfoMgr::GetInstance()->GetUserInfo().userid)},
        {QStringLiteral("timestamp"), TimestampText()}};
    SendRequest(
        globalMakeSignedRequestUrlFromItems(QLatin1String(kPathGetBindkey), items, ESignedTextBytes::Latin1),
        QStringLiteral(DEF_QZHTTP_REQUEST_URL_qz_binddevice_GetBindkey), true,
        STRU_HTTP_REQUEST_CONTEXT(strSsid, strPassword, iGeneration, QVariant(), QVariant(), QVariant(), QVariant()));
}

// Begins a fresh check with the current key and sends the first request at once, without waiting
// for a poll interval. The expiry countdown stops, so the code is not declared invalid while the
// camera is already binding.
void CLogicBindDevice::StartCheckBindResult() {
    m_timerQRCodeExpire.stop();
    m_timerPollBindResult.stop();
    m_bPollEndsCheck = false;
    m_llCheckStartMs = globalGetCurrentMSecsSinceEpoch();
    // 0 is the mark for "no check running", so a clock reading of exactly 0 is moved to 1.
    if (m_llCheckStartMs == 0) {
        m_llCheckStartMs = 1;
    }
    m_timerCheckLimit.start(int(globalTimerInterval(kCheckLimitMs)));
    SendHttpCheckBindkey(m_strBindKey);
}

// Besides stopping the timers this clears the start time, which makes
// DealSendCheckBindkeyWithBindkey and the error handler ignore a check request still in flight.
void CLogicBindDevice::StopCheckBindResult() {
    m_timerPollBindResult.stop();
    m_timerCheckLimit.stop();
    m_bPollEndsCheck = false;
    m_llCheckStartMs = 0;
}

// Reached from the limit timer, from a cut poll wait and from the clock tests. The state is
// cleared before the report, so the wizard's handler runs with no check active.
void CLogicBindDevice::EndCheckOverLimit() {
    StopCheckBindResult();
    ReportCheck(DEF_BINDRESULT_FAIL, QString());
}

void CLogicBindDevice::RenameDevice(QString strUid, QString strName) {
    const STRU_USER_INFO user = CQZUserInfoMgr::GetInstance()->GetUserInfo();
    // The token travels as the service requires it; the address is never logged with its query.
    const typeQueryItemList items{{QStringLiteral("seq"), QStringLiteral("1")},
                                  {QStringLiteral("userid"), QString::number(user.userid)},
                                  {QStringLiteral("token"), QString::fromStdWString(user.token)},
                                  {QStringLiteral("uid"), strUid},
                                  {QStringLiteral("name"), strName},
                                  {QStringLiteral("message"), QString()}};
    // Signed as Utf8 where the two bind-key requests use Latin1: the name is free text and may
    // hold characters that Latin-1 has no code for.
    SendRequest(globalMakeSignedRequestUrlFromItems(QLatin1String(kPathDevicesEdit), items, ESignedTextBytes::Utf8),
                QStringLiteral(DEF_QZHTTP_REQUEST_URL_qz_V2DevicesEdit), true, STRU_HTTP_REQUEST_CONTEXT());
}

void CLogicBindDevice::SendHttpCheckBindkey(QString strBindKey) {
    if (strBindKey.isEmpty() || m_llCheckStartMs == 0) {
        return;
    }
    // A clock set back counts as late, as a clock moved forward does.
    const qint64 llNow = globalGetCurrentMSecsSinceEpoch();
    // The clock is tested here as well as by the limit timer, so no request goes out once the
    // limit has passed.
    if (llNow < m_llCheckStartMs || llNow - m_llCheckStartMs >= globalTimerInterval(kCheckLimitMs)) {
        EndCheckOverLimit();
        return;
    }
    const typeQueryItemList items{{QStringLiteral("seq"), QStringLiteral("1")},
                                  {QStringLiteral("bindkey"), strBindKey},
                                  {QStringLiteral("timestamp"), TimestampText()}};
    SendRequest(
        globalMakeSignedRequestUrlFromItems(QLatin1String(kPathCheckBindkey), items, ESignedTextBytes::Latin1),
        QStringLiteral(DEF_QZHTTP_REQUEST_URL_qz_binddevice_CheckBindkey), true,
        STRU_HTTP_REQUEST_CONTEXT(strBindKey, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()));
}

void CLogicBindDevice::slot_timerQRCodeExpire() {
    if (IUIBindDevice* pWizard = Wizard()) {
        pWizard->OnBindQRCodeExpired();
    }
}

void CLogicBindDevice::slot_timerPollBindResult() {
    // The timer would repeat, so it is stopped before the request; the reply or error handler arms
    // it again through StartPollTimer.
    m_timerPollBindResult.stop();
    if (m_bPollEndsCheck) {
        EndCheckOverLimit();
        return;
    }
    SendHttpCheckBindkey(m_strBindKey);
}

void CLogicBindDevice::StartPollTimer(qint64 llMs) {
    if (m_llCheckStartMs == 0) {
        return;
    }
    // At least the shortest gap, and never past the limit: a wait that reaches it ends the check there.
    const qint64 llLeft = globalTimerInterval(kCheckLimitMs) - (globalGetCurrentMSecsSinceEpoch() - m_llCheckStartMs);
    if (llLeft <= 0) {
        EndCheckOverLimit();
        return;
    }
    const qint64 llWait = globalTimerInterval(qMax(llMs, kMinCheckGapMs));
    // With unscaled times, a 5000 ms wait asked for 97 s into the check has 3000 ms left: the
    // timer runs 3000 ms and its end closes the check instead of sending a request. With 10 s gone
    // the full 5000 ms is used and polling goes on.
    m_bPollEndsCheck = llWait >= llLeft;
    m_timerPollBindResult.start(int(qMin(llWait, llLeft)));
}

void CLogicBindDevice::ReportQRCode(bool bOk, const QImage& image) {
    if (IUIBindDevice* pWizard = Wizard()) {
        pWizard->OnBindQRCodeResult(bOk, image);
    }
}

void CLogicBindDevice::ReportCheck(int iResult, const QString& strUid) {
    if (IUIBindDevice* pWizard = Wizard()) {
        pWizard->OnCheckBindResult(iResult, strUid);
    }
}

// Routes by the request's key string, the same constant SendRequest was given; a key not listed is
// ignored. The first parameter, the address, is unused.
void CLogicBindDevice::DealHttpReplayJson(QString, QString strKey, cJSON* pRoot,
                                          const STRU_HTTP_REQUEST_CONTEXT& context) {
    if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_qz_binddevice_GetBindkey)) {
        DealSendGetBindkeyWithTimestamp(pRoot, context);
    } else if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_qz_binddevice_CheckBindkey)) {
        DealSendCheckBindkeyWithBindkey(pRoot, context.var1.toString());
    } else if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_qz_V2DevicesEdit)) {
        DealSendV2DevicesEditWithUid(pRoot);
    }
}

bool CLogicBindDevice::RetriesItself(const QString& strKey) const {
    return strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_qz_binddevice_CheckBindkey);
}

void CLogicBindDevice::DealHttpReplayJsonError(QString, QString strKey, int iError,
                                               const STRU_HTTP_REQUEST_CONTEXT& context) {
    if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_qz_binddevice_GetBindkey)) {
        if (context.var3.toInt() != m_iKeyGeneration) {
            return;  // cancelled or replaced
        }
        QZ_LOG(kLogName, enum_log_level_error, "CLogicBindDevice::DealSendGetBindkeyWithTimestamp", "%s(%d)",
               "get bindkey fail", iError);
        ReportQRCode(false, QImage());
    } else if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_qz_binddevice_CheckBindkey)) {
        // A transport error is not a bind failure: the check polls again in 5 s, unless the
        // request belonged to another key or the check has ended.
        if (context.var1.toString() == m_strBindKey && m_llCheckStartMs != 0) {
            StartPollTimer(kPollRetryMs);
        }
    } else if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_qz_V2DevicesEdit)) {
        if (IUIBindDevice* pWizard = Wizard()) {
            pWizard->OnRenameDeviceResult(false);
        }
    }
}

// Turns the key reply into the QR image. Whichever step fails, the wizard gets exactly one
// ReportQRCode for a reply that is not stale, so it can leave its loading page.
void CLogicBindDevice::DealSendGetBindkeyWithTimestamp(cJSON* pRoot, const STRU_HTTP_REQUEST_CONTEXT& context) {
    const char* const szSource = "CLogicBindDevice::DealSendGetBindkeyWithTimestamp";
    if (context.var3.toInt() != m_iKeyGeneration) {
        return;  // a reply to a request that was cancelled or replaced: the wizard has moved on
    }
    bool bOk = false;
    QString strCode;
    // A reply without a "code" leaves no match for 20000 and ends as a failure.
    globalcJSON_GetString(pRoot, "code", strCode);
    if (strCode == QLatin1String(kCodeOk)) {
        const cJSON* pData = globalcJSON_GetDataObject(pRoot);
        if (!pData) {
            QZ_LOG(kLogName, enum_log_level_error, szSource, "%s",
                   "lpItemData == NULL || lpItemData->type != cJSON_Object");
        } else {
            QString strBindKey;
            if (globalcJSON_GetString(pData, "bindkey", strBindKey)) {
                // Stored before the image is built; StartCheckBindResult polls with this value.
                m_strBindKey = strBindKey;
                bOk = true;
            }
        }
    }
    QImage image;
    if (bOk) {
        const QString strScrambleKey = CClientConfig::GetInstance().GetValue(QStringLiteral("Keys/WifiScrambleKey"));
        if (!IsValidScrambleKey(strScrambleKey)) {
            QZ_LOG(kLogName, enum_log_level_error, szSource, "%s", "WifiScrambleKey is not 70 letters and digits");
            bOk = false;
        } else {
            const QString strText =
                MakeQRCodeText(m_strBindKey, context.var1.toString(), context.var2.toString(), strScrambleKey);
            if (strText.isEmpty()) {
                QZ_LOG(kLogName, enum_log_level_error, szSource, "%s", "wifi password too long");
                bOk = false;
            } else {
                image = globalCreateQRCodeImage(strText);
                // The countdown starts only when a code was really made.
                m_timerQRCodeExpire.start(globalTimerInterval(kQRCodeExpireMs));
            }
        }
    }
    ReportQRCode(bOk, bOk ? image : QImage());
}

// Sorts a reply into a result for the wizard or another poll. Code 20270 and ret -2 report
// failure, ret 1 reports success with the camera's uid, and ret 0 means not bound yet; replies
// with another code or without readable data are asked again after 5 s.
void CLogicBindDevice::DealSendCheckBindkeyWithBindkey(cJSON* pRoot, const QString& strBindKey) {
    const char* const szSource = "CLogicBindDevice::DealSendCheckBindkeyWithBindkey";
    if (strBindKey != m_strBindKey || m_llCheckStartMs == 0) {
        return;  // a reply for an earlier key, or one that comes after the check ended (its limit, a stop)
    }
    QString strCode;
    globalcJSON_GetString(pRoot, "code", strCode);
    if (strCode == QLatin1String(kCodeBindkeyInvalid)) {
        ReportCheck(DEF_BINDRESULT_FAIL, QString());
        return;
    }
    if (strCode != QLatin1String(kCodeOk)) {
        StartPollTimer(kPollRetryMs);
        return;
    }
    const cJSON* pData = globalcJSON_GetDataObject(pRoot);
    if (!pData) {
        QZ_LOG(kLogName, enum_log_level_error, szSource, "%s",
               "lpItemData == NULL || lpItemData->type != cJSON_Object");
        StartPollTimer(kPollRetryMs);
        return;
    }
    int iRet = 0;
    if (!globalcJSON_GetInt(pData, "ret", iRet)) {
        QZ_LOG(kLogName, enum_log_level_error, szSource, "%s", "get ret fail");
        StartPollTimer(kPollRetryMs);
        return;
    }
    switch (iRet) {
    case -2:
        ReportCheck(DEF_BINDRESULT_FAIL, QString());
        break;
    case 0: {
        int iCheckAfter = kDefaultCheckAfterSeconds;
        globalcJSON_GetInt(pData, "check_after", iCheckAfter);
        // Multiplied in 64 bits: a check_after of 3000000 gives 3000000000 ms, more than an int
        // holds. StartPollTimer then bounds the wait, raising 0 to one second and cutting a long
        // one at the limit.
        StartPollTimer(qint64(iCheckAfter) * 1000);
        break;
    }
    case 1: {
        QString strUid;
        globalcJSON_GetString(pData, "uid", strUid);
        ReportCheck(DEF_BINDRESULT_SUCCESS, strUid);
        break;
    }
    default:
        ReportCheck(DEF_BINDRESULT_UNKNOWN, QString());
        break;
    }
}

void CLogicBindDevice::DealSendV2DevicesEditWithUid(cJSON* pRoot) {
    QString strCode;
    globalcJSON_GetString(pRoot, "code", strCode);
    // Whatever is not code 20000, a missing code included, counts as a failed rename.
    if (IUIBindDevice* pWizard = Wizard()) {
        pWizard->OnRenameDeviceResult(strCode == QLatin1String(kCodeOk));
    }
}
