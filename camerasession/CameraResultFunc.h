#pragma once
// The result callbacks handed to the engine with the camera-state manager's requests. They run on engine
// threads, decode the camera-information and recording-list answers and pass everything on to the main
// thread through the manager's signals. What an answer's decoding depends on is kept per camera (engine
// id): the transport (the recording-list layout), the model of the tile that started video and whether the
// camera's times are UTC, so one camera's answer never changes how another camera's answers are read.

#include <QDateTime>
#include <QMap>
#include <QString>

#include <string>

namespace CCameraResultFunc {
void OnResultFuncStartVideo(const std::string& strCameraID, int iResultCode, const char* pData, int iDataSize);
void OnResultFuncStartListen(const std::string& strCameraID, int iResultCode, const char* pData, int iDataSize);
void OnGetCameraInfoResultFunc(const std::string& strCameraID, int iResultCode, const char* pData, int iDataSize);
void OnGetVideoRecordInfoFunc(const std::string& strCameraID, int iResultCode, const char* pData, int iDataSize);
void OnGetCameraVersionResultFunc(const std::string& strCameraID, int iResultCode, const char* pData, int iDataSize);
void OnSetVideoResulotionResultFunc(const std::string& strCameraID, int iResultCode, const char* pData, int iDataSize);
void OnSetPlaybackSpeedResultFunc(const std::string& strCameraID, int iResultCode, const char* pData, int iDataSize);
}  // namespace CCameraResultFunc

// Per camera, any thread.
void globalSetCameraAnswerP2PType(const std::string& strPBaseID, int iP2PType);
void globalSetCameraAnswerModel(const std::string& strPBaseID, int iModel);
// False until the camera's information said otherwise.
bool globalIsCameraRecordTimeUTC(const std::string& strPBaseID);
void globalSetCameraRecordTimeUTC(const std::string& strPBaseID, bool bUTC);

// Camera information: the SD-card state (byte 2), whether the camera's times are UTC (bytes 8, 9, 14 with
// the model and the region) and whether the camera is off (byte 48). False for an answer too short to
// hold the bytes read (49).
struct STRU_CAMERA_INFO_ANSWER {
    unsigned char cTFState = 0;
    bool bRecordTimeUTC = true;
    bool bCameraOff = false;
};
bool globalDecodeCameraInfo(const char* pData, int iDataSize, int iModel, bool bRegionTW,
                            STRU_CAMERA_INFO_ANSWER* pOut);

// Recording list: the RAZ layout (always complete) or the TUTK layout (end flag in byte 9). Entries that do
// not fit in the payload are not read; invalid dates are left out. Times are UTC converted to local time
// when bUTC, else local wall-clock times. False when not even the header fits.
bool globalDecodeVideoRecordList(const char* pData, int iDataSize, bool bRazLayout, bool bUTC,
                                 QMap<QDateTime, uint>* pMap, bool* pEnd);
