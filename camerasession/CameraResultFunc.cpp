/*
 * Turns the engine's answers for one camera into calls and signals of the camera-state manager. A
 * callback logs the answer, takes a copy of what is known about that camera, decodes the bytes
 * with one of the two globalDecode functions and hands the result on. The per-camera contexts sit
 * in one map behind one lock. Order matters between two answers: the camera information stores the
 * UTC flag with which later recording lists of the same camera are read.
 */
#include "CameraResultFunc.h"

#include <cstring>
#include <map>
#include <mutex>

#include "PBaseCameraStateMgr.h"
#include "PBaseDefine.h"
#include "RegionLanguageMgr.h"
#include "log/QZLog.h"

namespace {

const wchar_t* const kLogName = L"CameraPBaseAdapter.log";

// Sizes of the answers' parts.
const int kRecordEntrySize = 12;
// Both layouts spend 12 bytes before the first entry: RAZ has its count in bytes 0 and 1, the
// other has its end flag in byte 9 and its count in byte 10.
const int kRecordHeaderSize = 12;
const int kCameraInfoMinSize = 15;  // up to the second UTC flag
const int kCameraInfoOffByte = 48;

// The display name of the region whose cameras report their own time zone flags.
const char* const kRegionNameTW = "台灣";

// The defaults apply to a camera until something is set for it: RAZ layout, model 0, recording
// times taken as local.
struct STRU_CAMERA_ANSWER_CONTEXT {
    int iP2PType = pbase::PB_P2P_TYPE_RAZ;
    int iModel = 0;
    bool bRecordTimeUTC = false;
};

// Guards every access to g_mapContexts. It is held only inside the small accessors, never while
// decoding or emitting.
std::mutex g_contextLock;
std::map<std::string, STRU_CAMERA_ANSWER_CONTEXT> g_mapContexts;

// Returns a copy, so the caller reads it without the lock. An unknown id yields the defaults and,
// because find is used, adds no entry.
STRU_CAMERA_ANSWER_CONTEXT Context(const std::string& strPBaseID) {
    std::lock_guard<std::mutex> guard(g_contextLock);
    const auto it = g_mapContexts.find(strPBaseID);
    return it == g_mapContexts.end() ? STRU_CAMERA_ANSWER_CONTEXT() : it->second;
}

void LogEnter(const char* szSource, int iDataSize, int iResultCode) {
    QZ_LOG(kLogName, enum_log_level_info, szSource, "enter(dataSize=%d,resultCode=%d)", iDataSize, iResultCode);
}

// Copying the bytes avoids a misaligned read, as the payload has no guaranteed alignment. The
// value is taken in the host's byte order; the caller must have checked that the bytes exist.
quint16 ReadU16(const unsigned char* p) {
    quint16 value = 0;
    std::memcpy(&value, p, sizeof value);
    return value;
}

quint32 ReadU32(const unsigned char* p) {
    quint32 value = 0;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// Answers arrive on engine threads: the region is the one the main thread set, not read from the file.
bool RegionIsTW() {
    CRegionLanguageMgr* pRegions = CRegionLanguageMgr::GetInstance();
    return pRegions->GetRegionName(pRegions->GetAppliedRegionIndex()) == QString::fromUtf8(kRegionNameTW);
}

}  // namespace

// The setters create the entry when it is missing, leaving its other fields at their defaults, so
// they may be called in whatever order.
void globalSetCameraAnswerP2PType(const std::string& strPBaseID, int iP2PType) {
    std::lock_guard<std::mutex> guard(g_contextLock);
    g_mapContexts[strPBaseID].iP2PType = iP2PType;
}

void globalSetCameraAnswerModel(const std::string& strPBaseID, int iModel) {
    std::lock_guard<std::mutex> guard(g_contextLock);
    g_mapContexts[strPBaseID].iModel = iModel;
}

bool globalIsCameraRecordTimeUTC(const std::string& strPBaseID) {
    return Context(strPBaseID).bRecordTimeUTC;
}

void globalSetCameraRecordTimeUTC(const std::string& strPBaseID, bool bUTC) {
    std::lock_guard<std::mutex> guard(g_contextLock);
    g_mapContexts[strPBaseID].bRecordTimeUTC = bUTC;
}

bool globalDecodeCameraInfo(const char* pData, int iDataSize, int iModel, bool bRegionTW,
                            STRU_CAMERA_INFO_ANSWER* pOut) {
    // A refused answer leaves pOut untouched. The minimum of 15 covers byte 14, the highest index
    // read without a further length check.
    if (!pData || iDataSize < kCameraInfoMinSize) {
        return false;
    }
    // Read as unsigned, so that byte values above 127 do not turn negative.
    const auto* p = reinterpret_cast<const unsigned char*>(pData);
    pOut->cTFState = p[2];
    const int iDeviceType = p[8];
    switch (iDeviceType) {
    case 2:
    case 3:
    case 14:
    case 16:
    case 20:
    case 21:
    case 40:
        // These device types carry their flag in byte 9, and it counts only in the TW region;
        // elsewhere the times are UTC whatever the byte says.
        pOut->bRecordTimeUTC = bRegionTW ? p[9] == 1 : true;
        break;
    default:
        if (!bRegionTW) {
            pOut->bRecordTimeUTC = true;
        } else if (iModel == 1 || iDeviceType == 0) {
            pOut->bRecordTimeUTC = p[9] == 1;
        } else {
            // For example, device type 5 with model 2 in the TW region is judged by byte 14, while
            // the same type with model 1 is judged by byte 9.
            pOut->bRecordTimeUTC = p[14] == 1;
        }
        break;
    }
    // The length test comes first: an answer of 15 to 48 bytes is still decoded and counts as not
    // off.
    pOut->bCameraOff = iDataSize > kCameraInfoOffByte && p[kCameraInfoOffByte] == 1;
    return true;
}

bool globalDecodeVideoRecordList(const char* pData, int iDataSize, bool bRazLayout, bool bUTC,
                                 QMap<QDateTime, uint>* pMap, bool* pEnd) {
    if (!pData || iDataSize < kRecordHeaderSize) {
        return false;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(pData);
    // The count is two bytes wide for RAZ and one byte otherwise. It is only a claim, limited by
    // the payload: with a count of 5 in 40 bytes, (40 - 12) / 12 gives 2 entries to read.
    const int iCount = bRazLayout ? ReadU16(p) : p[10];
    *pEnd = bRazLayout || p[9] == 1;
    // Entries beyond the payload are not read.
    const int iFit = qMin(iCount, (iDataSize - kRecordHeaderSize) / kRecordEntrySize);
    for (int i = 0; i < iFit; ++i) {
        const unsigned char* e = p + kRecordHeaderSize + i * kRecordEntrySize;
        const int iYear = ReadU16(e);
        // RAZ uses bytes 8 to 11 for the length, the other layout only bytes 10 and 11, which
        // limits it to 65535 seconds.
        const uint uLength = bRazLayout ? ReadU32(e + 8) : ReadU16(e + 10);
        const QDate date(iYear, e[2], e[3]);
        const QTime time(e[5], e[6], e[7]);
        // A recording without a valid start or without any second of video is dropped.
        if (!date.isValid() || !time.isValid() || uLength == 0) {
            QZ_LOG(kLogName, enum_log_level_warning, "CCameraResultFunc::OnGetVideoRecordInfoFunc",
                   bRazLayout ? "raz datetime invalid (%s)" : "not raz datetime invalid (%s)",
                   qPrintable(QStringLiteral("%1-%2-%3  %4:%5:%6(%7)")
                                  .arg(iYear)
                                  .arg(e[2])
                                  .arg(e[3])
                                  .arg(e[5])
                                  .arg(e[6])
                                  .arg(e[7])
                                  .arg(uLength)));
            continue;
        }
        // Keys are local times in both cases, so the receiver need not know which kind the camera
        // sent.
        const QDateTime start =
            bUTC ? QDateTime(date, time, Qt::UTC).toLocalTime() : QDateTime(date, time, Qt::LocalTime);
        // Two entries with the same start leave one, with the later entry's length.
        pMap->insert(start, uLength);
    }
    return true;
}

namespace CCameraResultFunc {

void OnResultFuncStartVideo(const std::string& strCameraID, int iResultCode, const char* pData, int iDataSize) {
    LogEnter("CCameraResultFunc::OnResultFuncStartVideo", iDataSize, iResultCode);
    // The one byte given is the video session the start began.
    const int iSession = pData && iDataSize >= 1 ? static_cast<unsigned char>(pData[0]) : -1;
    // The session byte was widened as unsigned, giving 0 to 255, so -1 can only mean that no
    // session was given.
    CPBaseCameraStateMgr::GetInstance()->OnResultCallAPI(QString::fromStdString(strCameraID), DEF_PBASE_API_START_VIDEO,
                                                         iResultCode, iSession);
}

void OnResultFuncStartListen(const std::string& strCameraID, int iResultCode, const char*, int iDataSize) {
    LogEnter("CCameraResultFunc::OnResultFuncStartListen", iDataSize, iResultCode);
    CPBaseCameraStateMgr::GetInstance()->OnResultCallAPI(QString::fromStdString(strCameraID),
                                                         DEF_PBASE_API_START_LISTEN, iResultCode);
}

void OnGetCameraInfoResultFunc(const std::string& strCameraID, int iResultCode, const char* pData, int iDataSize) {
    LogEnter("CCameraResultFunc::OnGetCameraInfoResultFunc", iDataSize, iResultCode);
    if (iResultCode < 0 || iDataSize <= 0 || !pData) {
        return;
    }
    STRU_CAMERA_INFO_ANSWER answer;
    if (!globalDecodeCameraInfo(pData, iDataSize, Context(strCameraID).iModel, RegionIsTW(), &answer)) {
        QZ_LOG(kLogName, enum_log_level_error, "CCameraResultFunc::OnGetCameraInfoResultFunc", "short answer(%d)",
               iDataSize);
        return;
    }
    const QString strID = QString::fromStdString(strCameraID);
    CPBaseCameraStateMgr* pMgr = CPBaseCameraStateMgr::GetInstance();
    emit pMgr->signal_OnSetTFStatCur(strID, char(answer.cTFState));
    // Stored for OnGetVideoRecordInfoFunc; a list decoded before this point is read as local time.
    globalSetCameraRecordTimeUTC(strCameraID, answer.bRecordTimeUTC);
    // Only the off state is passed on; an answer without it does not reset the manager's flag
    // here.
    if (answer.bCameraOff) {
        pMgr->SetIsCameraOff(strID, true);
    }
}

void OnGetVideoRecordInfoFunc(const std::string& strCameraID, int iResultCode, const char* pData, int iDataSize) {
    LogEnter("CCameraResultFunc::OnGetVideoRecordInfoFunc", iDataSize, iResultCode);
    if (!pData || iDataSize <= 0) {
        return;
    }
    // One copy serves the whole decode, so a setter running on another thread cannot change the
    // layout or UTC choice midway.
    const STRU_CAMERA_ANSWER_CONTEXT context = Context(strCameraID);
    QMap<QDateTime, uint> mapSpans;
    bool bEnd = true;
    // The layout follows the transport that carried the answer.
    if (!globalDecodeVideoRecordList(pData, iDataSize, context.iP2PType == pbase::PB_P2P_TYPE_RAZ,
                                     context.bRecordTimeUTC, &mapSpans, &bEnd)) {
        QZ_LOG(kLogName, enum_log_level_error, "CCameraResultFunc::OnGetVideoRecordInfoFunc", "short answer(%d)",
               iDataSize);
        return;
    }
    // An empty list is sent too, which lets the receiver learn that there are no recordings.
    emit CPBaseCameraStateMgr::GetInstance()->signal_OnGetVideoRecordInfo(QString::fromStdString(strCameraID), mapSpans,
                                                                          bEnd);
}

void OnGetCameraVersionResultFunc(const std::string& strCameraID, int iResultCode, const char* pData, int iDataSize) {
    LogEnter("CCameraResultFunc::OnGetCameraVersionResultFunc", iDataSize, iResultCode);
    // Stays empty when the request failed or brought no data; the signal is emitted even then,
    // with the result code.
    QString strVersion;
    if (iResultCode >= 0 && pData && iDataSize > 0) {
        // The text may be padded with zero bytes.
        strVersion = QString::fromUtf8(pData, int(qstrnlen(pData, uint(iDataSize))));
    }
    emit CPBaseCameraStateMgr::GetInstance()->signal_onGetCameraVersion(
        iResultCode, QString::fromStdString(strCameraID), strVersion);
}

void OnSetVideoResulotionResultFunc(const std::string&, int iResultCode, const char*, int iDataSize) {
    LogEnter("CCameraResultFunc::OnSetVideoResulotionResultFunc", iDataSize, iResultCode);
}

void OnSetPlaybackSpeedResultFunc(const std::string&, int, const char*, int) {}

}  // namespace CCameraResultFunc
