#pragma once
// Recording doubles of the live-view widgets that the camera-show manager and the tile logics drive: the
// single view, a grid cell, their failure overlays and the pan-tilt pad, and the factory that makes the
// tile widgets. Every main-thread call is appended to the factory's log as "<uid> Operation(arguments)";
// pictures (decode thread) are copied into a real video surface and counted.

#include <QDateTime>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <atomic>

#include "CameraShowItem.h"
#include "UICameraShowWidget.h"

class CRecordingPTZPad : public IUICameraPTZDirection {
public:
    explicit CRecordingPTZPad(QStringList* pLog = nullptr) : m_pLog(pLog) {}
    bool m_bMoving = false;
    bool IsMoving() override { return m_bMoving; }
    void OnDirectionKey(bool bPressed, int iDirection) override {
        if (m_pLog) {
            m_pLog->append(QString("OnDirectionKey(%1,%2)").arg(bPressed).arg(iDirection));
        }
    }

private:
    QStringList* m_pLog;
};

class CRecordingFailWidgetOne : public IVideoShowFailWidgetOne {
public:
    explicit CRecordingFailWidgetOne(QStringList* pLog) : m_pLog(pLog) {}
    void FocusPinCode() override { m_pLog->append("FocusPinCode()"); }
    void OnPinCodeCheckResult(bool bRequestOk, bool bPinOk, int iCode) override {
        m_pLog->append(QString("Overlay::OnPinCodeCheckResult(%1,%2,%3)").arg(bRequestOk).arg(bPinOk).arg(iCode));
    }
    void SetPauseText(QString strText) override { m_pLog->append("SetPauseText(" + strText + ")"); }
    void SetFailText(QString strText) override { m_pLog->append("SetFailText(" + strText + ")"); }

private:
    QStringList* m_pLog;
};

class CRecordingFailWidgetGroupItem : public IVideoShowFailWidgetGroupItem {
public:
    explicit CRecordingFailWidgetGroupItem(QStringList* pLog) : m_pLog(pLog) {}
    QString m_strPinCode;
    QString GetPinCode() override { return m_strPinCode; }
    void FocusPinCode() override { m_pLog->append("FocusPinCode()"); }
    void OnPinCodeCheckResult(bool bRequestOk, bool bPinOk, int iCode) override {
        m_pLog->append(QString("Overlay::OnPinCodeCheckResult(%1,%2,%3)").arg(bRequestOk).arg(bPinOk).arg(iCode));
    }
    void SetFailText(QString strText) override { m_pLog->append("SetFailText(" + strText + ")"); }

private:
    QStringList* m_pLog;
};

// The part both tile doubles share: the log with the tile's uid, the last state and the video surface.
class CRecordingTileBase : public QWidget {
public:
    CRecordingTileBase(QWidget* pParent, QStringList* pLog)
        : QWidget(pParent), m_pSharedLog(pLog), m_pSurface(new CUICameraShowWidget(this)) {}
    QString m_strUid;
    QStringList m_listCalls;  // this tile's own calls, without the uid
    STRU_CAMERASHOW_STATE_INFO m_stState;
    std::atomic<int> m_iFrames{0};
    CUICameraShowWidget* Surface() { return m_pSurface; }

protected:
    void Record(const QString& strCall) {
        m_listCalls << strCall;
        m_pSharedLog->append(m_strUid + " " + strCall);
    }
    void Frame(const I420Picture& picture) {
        m_pSurface->SetFrame(picture);
        ++m_iFrames;
    }
    QStringList* m_pSharedLog;

private:
    CUICameraShowWidget* m_pSurface;
};

class CRecordingVideoShowOne : public CRecordingTileBase, public IUIQZVideoShowOne {
public:
    CRecordingVideoShowOne(QWidget* pParent, QStringList* pLog)
        : CRecordingTileBase(pParent, pLog), m_overlay(&m_listCalls), m_pad(&m_listCalls) {}
    CRecordingFailWidgetOne m_overlay;
    CRecordingPTZPad m_pad;
    int m_iConfirmLeave = 1;
    bool m_bSDEmpty = true;
    QDateTime m_startTime;
    unsigned m_uiRecordedSeconds = 0;
    bool m_bCursorOverControls = false;
    QString m_strSummary;

    IQZInterface* QueryChildInterface(int iKind) override {
        if (iKind == DEF_VIDEOSHOW_CHILD_FAILWIDGET_ONE) {
            return &m_overlay;
        }
        return iKind == DEF_VIDEOSHOW_CHILD_PTZ ? &m_pad : nullptr;
    }
    void Release() override {
        m_pSharedLog->append(m_strUid + " Release()");
        delete this;
    }
    QWidget* GetWidget() override { return this; }
    void SetCameraShowItem(const STRU_CAMERASHOW_ITEM& item) override {
        m_strUid = item.m_stDeviceInfo.uid;
        setObjectName(m_strUid);
    }
    void SetDeviceInfo(const STRU_DEVICE_INFO&) override { Record("SetDeviceInfo()"); }
    void RefreshControls() override { Record("RefreshControls()"); }
    void SetState(const STRU_CAMERASHOW_STATE_INFO& info) override {
        m_stState = info;
        Record(QString("SetState(%1,%2,%3,%4,%5)")
                   .arg(info.iState)
                   .arg(info.bOffline)
                   .arg(info.iErrorCode)
                   .arg(info.strText)
                   .arg(info.iSDCardReason));
    }
    void SaveLastFrame() override { Record("SaveLastFrame()"); }
    void SetPlayButtonState(bool b) override { Record(QString("SetPlayButtonState(%1)").arg(b)); }
    void SetListenButtonState(bool b) override { Record(QString("SetListenButtonState(%1)").arg(b)); }
    void SetConnectProgress(QString, int iState) override { Record(QString("SetConnectProgress(%1)").arg(iState)); }
    void ShowTip(int iKind, QString strText) override { Record(QString("ShowTip(%1,%2)").arg(iKind).arg(strText)); }
    void EnableControls(bool b) override { Record(QString("EnableControls(%1)").arg(b)); }
    void EnableListenButtons(bool b) override { Record(QString("EnableListenButtons(%1)").arg(b)); }
    void SetVideoQuality(int iQuality) override { Record(QString("SetVideoQuality(%1)").arg(iQuality)); }
    void ShowCommonTip(QString strText, int iMs) override {
        Record(QString("ShowCommonTip(%1,%2)").arg(strText).arg(iMs));
    }
    void SetStreamRate(int iRate) override { Record(QString("SetStreamRate(%1)").arg(iRate)); }
    void SetTimeLabel(int iKind, QDateTime time) override {
        Record(QString("SetTimeLabel(%1,%2)").arg(iKind).arg(time.isValid()));
    }
    void SetSDCardCurrentTime(QDateTime time) override {
        Record(QString("SetSDCardCurrentTime(%1)").arg(time.toSecsSinceEpoch()));
    }
    void SetSDCardSummaryText(QString strText) override {
        m_strSummary = strText;
        Record("SetSDCardSummaryText(" + strText + ")");
    }
    void SetSDCardRecordInfo(QMap<QDateTime, uint> map, bool bEnd) override {
        Record(QString("SetSDCardRecordInfo(%1,%2)").arg(map.size()).arg(bEnd));
    }
    void ClearSDCardRecordInfo() override { Record("ClearSDCardRecordInfo()"); }
    void ShowSDCardSeekTip(QDateTime target, bool bForward, bool bAtLimit) override {
        Record(QString("ShowSDCardSeekTip(%1,%2,%3)")
                   .arg(target.toString("yyyy-MM-dd hh:mm:ss"))
                   .arg(bForward)
                   .arg(bAtLimit));
    }
    void SetPlayMode(int iMode) override { Record(QString("SetPlayMode(%1)").arg(iMode)); }
    void EnableControlsByMask(short sMask, bool b) override {
        Record(QString("EnableControlsByMask(%1,%2)").arg(sMask).arg(b));
    }
    bool IsSDCardRecordInfoEmpty() override { return m_bSDEmpty; }
    QDateTime GetSDCardPlayStartTime(QDate) override { return m_startTime; }
    unsigned GetSDCardRecordedSeconds(QDate) override { return m_uiRecordedSeconds; }
    void OnSDCardKey(int iKey, bool b) override { Record(QString("OnSDCardKey(%1,%2)").arg(iKey).arg(b)); }
    int m_iSDCardScale = 0;
    int GetSDCardTimeLineScale() override { return m_iSDCardScale; }
    bool IsCursorOverControls() override { return m_bCursorOverControls; }
    void OnLocalRecordTimeLimit(qint64 i64) override { Record(QString("OnLocalRecordTimeLimit(%1)").arg(i64)); }
    void OnLocalRecordFailed() override { Record("OnLocalRecordFailed()"); }
    int ConfirmLeaveWhileRecording() override {
        Record("ConfirmLeaveWhileRecording()");
        return m_iConfirmLeave;
    }
    void OnVideoFrame(const I420Picture& picture) override { Frame(picture); }
    void SetCameraInfoTexts(QString a, QString b, QString c) override {
        Record(QString("SetCameraInfoTexts(%1,%2,%3)").arg(a, b, c));
    }
    void ToggleCameraInfo() override { Record("ToggleCameraInfo()"); }
};

class CRecordingVideoShowGroupItem : public CRecordingTileBase, public IUIQZVideoShowGroupItem {
public:
    CRecordingVideoShowGroupItem(QWidget* pParent, QStringList* pLog)
        : CRecordingTileBase(pParent, pLog), m_overlay(&m_listCalls) {}
    CRecordingFailWidgetGroupItem m_overlay;
    bool m_bPTZMoving = false;

    IQZInterface* QueryChildInterface(int iKind) override {
        return iKind == DEF_VIDEOSHOW_CHILD_FAILWIDGET_GROUPITEM ? &m_overlay : nullptr;
    }
    void Release() override {
        m_pSharedLog->append(m_strUid + " Release()");
        delete this;
    }
    QWidget* GetWidget() override { return this; }
    void SetCameraShowItem(const STRU_CAMERASHOW_ITEM& item) override {
        m_strUid = item.m_stDeviceInfo.uid;
        setObjectName(m_strUid);
    }
    void SetDeviceInfo(const STRU_DEVICE_INFO&) override { Record("SetDeviceInfo()"); }
    void RefreshControls() override { Record("RefreshControls()"); }
    void SetState(const STRU_CAMERASHOW_STATE_INFO& info) override {
        m_stState = info;
        Record(QString("SetState(%1,%2,%3)").arg(info.iState).arg(info.bOffline).arg(info.iErrorCode));
    }
    void SaveLastFrame() override { Record("SaveLastFrame()"); }
    void SetPlayButtonState(bool b) override { Record(QString("SetPlayButtonState(%1)").arg(b)); }
    void SetListenButtonState(bool b) override { Record(QString("SetListenButtonState(%1)").arg(b)); }
    void SetConnectProgress(QString, int iState) override { Record(QString("SetConnectProgress(%1)").arg(iState)); }
    void ShowTip(int iKind, QString strText) override { Record(QString("ShowTip(%1,%2)").arg(iKind).arg(strText)); }
    void EnableControls(bool b) override { Record(QString("EnableControls(%1)").arg(b)); }
    void EnableListenButtons(bool b) override { Record(QString("EnableListenButtons(%1)").arg(b)); }
    void EnableListenButton(bool b) override { Record(QString("EnableListenButton(%1)").arg(b)); }
    void SetStreamRate(int iRate) override { Record(QString("SetStreamRate(%1)").arg(iRate)); }
    void SetTimeLabel(int iKind, QDateTime time) override {
        Record(QString("SetTimeLabel(%1,%2)").arg(iKind).arg(time.isValid()));
    }
    void OnVideoFrame(const I420Picture& picture) override { Frame(picture); }
    void SetCameraInfoTexts(QString a, QString b, QString c) override {
        Record(QString("SetCameraInfoTexts(%1,%2,%3)").arg(a, b, c));
    }
    void ToggleCameraInfo() override { Record("ToggleCameraInfo()"); }
    void ShowCommonTip(QString strText) override { Record("ShowCommonTip(" + strText + ")"); }
    void OnKeyEvent(int iKey, bool b) override { Record(QString("OnKeyEvent(%1,%2)").arg(iKey).arg(b)); }
    void SetFullScreenMark(bool b) override { Record(QString("SetFullScreenMark(%1)").arg(b)); }
    bool IsPTZMoving() override { return m_bPTZMoving; }
};

// Makes the doubles and keeps track of the living ones.
class CRecordingTileFactory : public ICameraShowTileFactory {
public:
    QStringList m_log;
    QList<QPointer<CRecordingVideoShowOne>> m_listOne;
    QList<QPointer<CRecordingVideoShowGroupItem>> m_listCells;

    IUIQZVideoShowOne* CreateSingleView(QWidget* pParent) override {
        auto* pView = new CRecordingVideoShowOne(pParent, &m_log);
        m_listOne << pView;
        return pView;
    }
    IUIQZVideoShowGroupItem* CreateGroupItem(QWidget* pParent) override {
        auto* pCell = new CRecordingVideoShowGroupItem(pParent, &m_log);
        m_listCells << pCell;
        return pCell;
    }
    // The living single view, or null.
    CRecordingVideoShowOne* One() const {
        for (const auto& p : m_listOne) {
            if (p) {
                return p;
            }
        }
        return nullptr;
    }
    CRecordingVideoShowGroupItem* Cell(const QString& strUid) const {
        for (const auto& p : m_listCells) {
            if (p && p->m_strUid == strUid) {
                return p;
            }
        }
        return nullptr;
    }
};
