#pragma once
// Recording doubles of the cloud watch page (id 18) and its time-line control bar, for the tests of the
// cloud playback logic until the page exists. Calls go to the shared log as "Operation(arguments)",
// times as "yyyy-MM-dd hh:mm:ss". Pictures arrive on the clip player's thread: they are counted, not
// logged, under a lock of their own.

#include <QDateTime>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>

#include <map>

#include "QZRecordingDoubles.h"
#include "StartupGlobals.h"
#include "interface/IUIQZCloudStorageWatch.h"

inline QString globalTestTimeText(const QDateTime& dt) {
    return dt.isValid() ? dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QStringLiteral("invalid");
}

class CRecordingCloudControl : public IUIQZVideoShowOneCloudStorageControl, public CRecordingDouble {
public:
    using CRecordingDouble::CRecordingDouble;
    void SetPlayState(bool bPlaying) override { Record(QString("SetPlayState(%1)").arg(bPlaying)); }
    void SetDaySegments(QDate day, const typeCloudStorageSpans& mapSpans) override {
        Record(QString("SetDaySegments(%1,%2)").arg(day.toString(Qt::ISODate)).arg(int(mapSpans.size())));
        m_mapDays[day] = mapSpans;
    }
    void Reset() override {
        Record("Reset()");
        m_mapDays.clear();
    }
    const typeCloudStorageSpans* FindDaySegments(QDate day) override {
        auto it = m_mapDays.find(day);
        return it == m_mapDays.end() ? nullptr : &it->second;
    }
    void SetPlayTime(QDateTime dtTime, bool bForce) override {
        Record(QString("SetPlayTime(%1,%2)").arg(globalTestTimeText(dtTime)).arg(bForce));
        m_dtCurrent = dtTime;
    }
    QDateTime GetCurrentTime() override { return m_dtCurrent; }
    void SetEarliestTime(QDateTime dtTime) override {
        Record(QString("SetEarliestTime(%1)").arg(globalTestTimeText(dtTime)));
    }

    std::map<QDate, typeCloudStorageSpans> m_mapDays;
    QDateTime m_dtCurrent;
};

class CRecordingCloudWatch : public IUIQZCloudStorageWatch, public CRecordingDouble {
public:
    explicit CRecordingCloudWatch(QStringList* pLog) : CRecordingDouble(pLog), m_control(pLog) {}

    IUIQZCloudStorageImagesShow* GetImageBrowser() override { return nullptr; }
    void SetDevice(const STRU_DEVICE_INFO& device) override { Record(QString("SetDevice(%1)").arg(device.uid)); }
    void FocusPinCode() override { Record("FocusPinCode()"); }
    void ResetPage() override { Record("ResetPage()"); }
    IUIQZVideoShowOneCloudStorageControl* GetCloudStorageControl() override { return &m_control; }
    void EnableControls(int iMask, bool bEnabled) override {
        if (m_bLogControls) {
            Record(QString("EnableControls(%1,%2)").arg(iMask).arg(bEnabled));
        }
    }
    void SetDateText(QString strText) override { Record(QString("SetDateText(%1)").arg(strText)); }
    void ShowTip(QString strText) override { Record(QString("ShowTip(%1)").arg(strText)); }
    void ShowSelectTimeTip(bool bShow, QString strText) override {
        Record(QString("ShowSelectTimeTip(%1,%2)").arg(bShow).arg(strText));
    }
    void HideSelectTimeTip() override { Record("HideSelectTimeTip()"); }
    void ShowTimeTip(QDateTime dtTime, bool bToLeft, bool bAtLimit) override {
        Record(QString("ShowTimeTip(%1,%2,%3)").arg(globalTestTimeText(dtTime)).arg(bToLeft).arg(bAtLimit));
    }
    void SetWatchState(const STRU_CLOUDSTORAGEWATCH_STATE& state) override {
        Record(QString("SetWatchState(%1)").arg(state.iState));
        m_listStates << state.iState;
    }
    void SetStateBadge(int iKind, QString strText) override {
        Record(QString("SetStateBadge(%1,%2)").arg(iKind).arg(strText));
    }
    void SetTimeLabel(bool bVisible, QDateTime dtTime) override {
        if (m_bLogTimeLabel) {
            Record(QString("SetTimeLabel(%1,%2)").arg(bVisible).arg(globalTestTimeText(dtTime)));
        }
        m_dtTimeLabel = dtTime;
    }
    // Stores an accepted PIN as the page's PIN entry does: m_strPinToAccept for the camera set last.
    void OnPinCodeCheckResult(bool bRequestOk, bool bPinOk, int iCode) override {
        Record(QString("OnPinCodeCheckResult(%1,%2,%3)").arg(bRequestOk).arg(bPinOk).arg(iCode));
        if (bRequestOk && bPinOk && !m_strPinUid.isEmpty()) {
            globalSetLastAcceptedPinCode(m_strPinUid, m_strPinToAccept);
        }
    }
    void OnHoldButton(int iKey, bool bPressed) override {
        Record(QString("OnHoldButton(%1,%2)").arg(iKey).arg(bPressed));
    }
    void ShowRenewPrompt(QString strText, int iType, bool bShow) override {
        Record(QString("ShowRenewPrompt(%1,%2,%3)").arg(strText).arg(iType).arg(bShow));
    }
    void ShowVideoFrame(const unsigned char* pData, int iLength, int iWidth, int iHeight) override {
        QMutexLocker locker(&m_frameMutex);
        ++m_iFrames;
        m_iLastLength = pData ? iLength : -1;
        m_iLastWidth = iWidth;
        m_iLastHeight = iHeight;
    }
    int FrameCount() {
        QMutexLocker locker(&m_frameMutex);
        return m_iFrames;
    }
    int LastFrameLength() {
        QMutexLocker locker(&m_frameMutex);
        return m_iLastLength;
    }

    CRecordingCloudControl m_control;
    QList<int> m_listStates;
    QDateTime m_dtTimeLabel;
    bool m_bLogControls = false;
    bool m_bLogTimeLabel = false;
    QString m_strPinUid;
    QString m_strPinToAccept;

private:
    QMutex m_frameMutex;
    int m_iFrames = 0;
    int m_iLastLength = 0;
    int m_iLastWidth = 0;
    int m_iLastHeight = 0;
};
