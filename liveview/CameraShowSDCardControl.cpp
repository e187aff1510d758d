#include "CameraShowSDCardControl.h"

CCameraShowSDCardControl::CCameraShowSDCardControl(QWidget* parent) : QWidget(parent) {
    setObjectName("page_SDCard");
}

void CCameraShowSDCardControl::SetCameraShowItem(const STRU_CAMERASHOW_ITEM& item) {
    (void)item;
}

void CCameraShowSDCardControl::SetPlaying(bool bPlaying) {
    (void)bPlaying;
}

void CCameraShowSDCardControl::SetCurrentTime(QDateTime time) {
    (void)time;
}

void CCameraShowSDCardControl::SetRecordInfo(QMap<QDateTime, uint> mapSpans, bool bComplete) {
    (void)mapSpans;
    (void)bComplete;
}

void CCameraShowSDCardControl::ClearRecordInfo() {}

void CCameraShowSDCardControl::EnableByMask(int iMask, bool bEnable) {
    (void)iMask;
    (void)bEnable;
}

QDateTime CCameraShowSDCardControl::GetFirstRecordTimeOfDay(QDate day) const {
    (void)day;
    return QDateTime();
}

unsigned CCameraShowSDCardControl::GetRecordSecondsOfDay(QDate day) const {
    (void)day;
    return 0;
}

void CCameraShowSDCardControl::SetZoomLevel(int iLevel) {
    m_iZoomLevel = qBound(0, iLevel, 3);
}
