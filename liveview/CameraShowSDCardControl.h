#pragma once
// CCameraShowSDCardControl: the SD-card time line of the single view's bottom bar. This build has no SD-card
// playback controls yet: the widget is an empty bar that holds no recording spans, so its queries answer
// "no recording" and its commands change nothing.

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QWidget>

#include "CameraShowItem.h"

class CCameraShowSDCardControl : public QWidget {
    Q_OBJECT

public:
    explicit CCameraShowSDCardControl(QWidget* parent = nullptr);

    void SetCameraShowItem(const STRU_CAMERASHOW_ITEM& item);
    void SetPlaying(bool bPlaying);
    void SetCurrentTime(QDateTime time);
    void SetRecordInfo(QMap<QDateTime, uint> mapSpans, bool bComplete);
    void ClearRecordInfo();
    void EnableByMask(int iMask, bool bEnable);
    bool IsRecordEmpty() const { return true; }
    // Invalid: no day has a recording.
    QDateTime GetFirstRecordTimeOfDay(QDate day) const;
    unsigned GetRecordSecondsOfDay(QDate day) const;
    QList<QDate> GetRecordDays() const { return {}; }
    int GetZoomLevel() const { return m_iZoomLevel; }
    void SetZoomLevel(int iLevel);
    void OnRewindPressed() {}
    void OnRewindReleased() {}
    void OnFastForwardPressed() {}
    void OnFastForwardReleased() {}

private:
    int m_iZoomLevel = 0;
};
