/*
 * Stands in for the application's windows and managers behind their interfaces, so the code under
 * test runs without real ones. A call that is logged goes through Record() before the double
 * changes any of its own state, and some setters then update a public field that the matching
 * getter answers from. Tests steer the other answers by setting such fields beforehand; the
 * remaining getters give fixed values. Method names that several interfaces share often carry a
 * prefix in the text, such as "IUIMain::SetPage(1)", so that a shared log tells them apart. Flags
 * appear as 1 or 0.
 */
#pragma once
// Recording doubles of the components that the application object and the main window call, for the
// subsystems that are not part of the build yet. Every call is appended to a shared log as
// "Operation(arguments)", so tests can check which calls were made and in which order.

#include <QDateTime>
#include <QMap>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

#include "interface/ICameraShowMgr.h"
#include "interface/ICloudStorageDownloadMgr.h"
#include "interface/ILogicAlertMsg.h"
#include "interface/ILogicCameraShowCloudStorage.h"
#include "interface/ILogicCameraShowCloudStorageHttp.h"
#include "interface/ILogicDeivceList.h"
#include "interface/ILogicLoadCameraFrameImg.h"
#include "interface/IUIAlertMsgList.h"
#include "interface/IUIBindDevice.h"
#include "interface/IUIDeviceList.h"
#include "interface/IUILogin.h"
#include "interface/IUIMain.h"
#include "interface/IUIMainFrame.h"
#include "interface/IUIQZCameraVideoShowMain.h"
#include "interface/IUIQZVideoShowAlertMsg.h"
#include "interface/IUIQZVideoShowMain.h"
#include "interface/QZInterface.h"

// The base of every recording double: calls go to the log given, which several doubles may share so a
// test sees the order across them, or without one to the double's own log.
class CRecordingDouble {
public:
    // A log passed in is not owned and must outlive the double. With none, the pointer is aimed at
    // the object's own list, so the rest of the class works through m_pLog without asking which
    // case it is.
    explicit CRecordingDouble(QStringList* pLog = nullptr) : m_pLog(pLog ? pLog : &m_listOwnLog) {}
    // A copy would take over m_pLog as it stands, and for a double with its own log that pointer
    // leads into the object copied from: the copy would write into a foreign list, or a dead one
    // once the first object is gone.
    CRecordingDouble(const CRecordingDouble&) = delete;
    CRecordingDouble& operator=(const CRecordingDouble&) = delete;

    // The calls logged so far, oldest first.
    const QStringList& Calls() const { return *m_pLog; }
    // On a shared log this drops the calls of the other doubles too, since they write to the same
    // list.
    void ClearCalls() { m_pLog->clear(); }
    // Text appended to each logged call after a space, for a test that needs the state a call found.
    std::function<QString()> m_fnCallState;

protected:
    // The state text is taken at the moment of the call, before the line is appended. With
    // m_fnCallState answering "page=0", a Reset() is logged as "Reset() page=0". Since the doubles
    // record first and change their fields after, the text shows what the call found, not what it
    // left behind.
    void Record(const QString& strCall) { m_pLog->append(m_fnCallState ? strCall + ' ' + m_fnCallState() : strCall); }

private:
    // Stays empty when the constructor was given a log.
    QStringList m_listOwnLog;
    // Not null after construction: either the log given or the address of m_listOwnLog.
    QStringList* m_pLog;
};

// The live view's manager. Its show calls move the mode and the shown id as described by the
// fields below, but the close calls are merely logged: after CloseAll() the mode and id still name
// the last view, and a test that needs them cleared does it itself.
class CRecordingCameraShowMgr : public ICameraShowMgr, public CRecordingDouble {
public:
    using CRecordingDouble::CRecordingDouble;
    // The answer ConfirmLeaveLiveView() gives, turned into 1 or 0; false plays a user who chooses
    // to stay.
    bool m_bConfirmLeave = true;
    void OnGlobalMousePress(int iMouse) override { Record(QString("OnGlobalMousePress(%1)").arg(iMouse)); }
    void OnGlobalMouseMove(int iX, int iY) override { Record(QString("OnGlobalMouseMove(%1,%2)").arg(iX).arg(iY)); }
    void OnGlobalKeyEvent(int iKey, int iPressed) override {
        Record(QString("OnGlobalKeyEvent(%1,%2)").arg(iKey).arg(iPressed));
    }
    void ToggleCameraInfoOnAllTiles() override { Record("ToggleCameraInfoOnAllTiles()"); }
    int ConfirmLeaveLiveView() override {
        Record("ConfirmLeaveLiveView()");
        return m_bConfirmLeave ? 1 : 0;
    }
    void CloseAll(bool bAtExit) override { Record(QString("CloseAll(%1)").arg(bAtExit)); }
    void CloseAllAtSignInEnd() override { Record("CloseAllAtSignInEnd()"); }
    void CloseAllOnExit() override { Record("CloseAllOnExit()"); }
    void OnSystemSuspend() override { Record("OnSystemSuspend()"); }
    // The number is logged as it comes, without being inverted to fit the method's name.
    void SetMainWindowVisible(int iHidden) override { Record(QString("SetMainWindowVisible(%1)").arg(iHidden)); }
    void DispatchPinCodeCheckResult(QString strUid, bool bRequestOk, bool bPinOk, int iCode) override {
        Record(QString("DispatchPinCodeCheckResult(%1,%2,%3,%4)").arg(strUid).arg(bRequestOk).arg(bPinOk).arg(iCode));
    }
    // 0 until a show call: ShowOneCamera() makes it 1, ShowCameraGroup() 2 or 3. A test may also
    // set it directly.
    int m_iShowMode = 0;
    // The device id after ShowOneCamera(), the group's key after ShowCameraGroup(); the mode tells
    // which of the two it is.
    QString m_strShownID;
    // No call on this double changes it, so GetListeningDeviceID() answers what the test put here.
    QString m_strListeningID;
    // The shown single view's settings; none while m_bHasSingleView is false.
    bool m_bHasSingleView = false;
    STRU_CAMERASHOW_SINGLE_VIEW_INFO m_stSingleView;
    int GetShowMode() override { return m_iShowMode; }
    QString GetShownID() override { return m_strShownID; }
    QString GetListeningDeviceID() override { return m_strListeningID; }
    // Not logged. On false *pInfo is left as the caller had it, so the caller has to look at the
    // result before using it.
    bool GetShownSingleViewInfo(STRU_CAMERASHOW_SINGLE_VIEW_INFO* pInfo) override {
        if (m_bHasSingleView) {
            *pInfo = m_stSingleView;
        }
        return m_bHasSingleView;
    }
    // ShowOneCamera("A", true) logs "ShowOneCamera(A,1)" and leaves mode 1 with id "A". The id is
    // not checked against any device list.
    void ShowOneCamera(QString strUid, bool bBackFromCloud) override {
        Record(QString("ShowOneCamera(%1,%2)").arg(strUid).arg(bBackFromCloud));
        m_iShowMode = 1;
        m_strShownID = strUid;
    }
    // Members are logged by their value in the map's order, without their keys: a group "G"
    // holding "A" and "B" gives "ShowCameraGroup(G,A,B)", an empty one "ShowCameraGroup(G,)".
    void ShowCameraGroup(QString strKey, const STRU_CAMERA_GROUP_INFO& group) override {
        QStringList listMembers;
        for (const auto& member : group.mapMembers) {
            listMembers << member.second;
        }
        // Both texts go into one arg() call, which fills the places in a single pass: a key that
        // itself contains "%2" is not taken for the second place.
        Record(QString("ShowCameraGroup(%1,%2)").arg(strKey, listMembers.join(',')));
        // Type 0 gives mode 2; any other type gives mode 3.
        m_iShowMode = group.iType == 0 ? 2 : 3;
        m_strShownID = strKey;
    }
    void FocusPinCodeIfWaiting() override { Record("FocusPinCodeIfWaiting()"); }
    void SaveLastFramesOfAllTiles() override { Record("SaveLastFramesOfAllTiles()"); }
    void RefreshAfterDeviceListChanged() override { Record("RefreshAfterDeviceListChanged()"); }
};

// Two lookups answer from tables the test fills. The engine name lookup leaves no trace in the
// log, while the version lookup is logged, also when it finds nothing.
class CRecordingCameraStateMgr : public IPBaseCameraStateMgr, public CRecordingDouble {
public:
    using CRecordingDouble::CRecordingDouble;
    void UnInit() override { Record("UnInit()"); }
    void UpdateDeviceList() override { Record("UpdateDeviceList()"); }
    // Engine names by device id; an id not in the map has no record.
    bool GetCameraP2PTypeName(const QString& strDeviceID, QString* pName) override {
        // Asking contains() first keeps a stored empty name apart from a missing id: the first
        // answers true with "", the second false with *pName untouched.
        if (!m_mapP2PTypeNames.contains(strDeviceID)) {
            return false;
        }
        *pName = m_mapP2PTypeNames.value(strDeviceID);
        return true;
    }
    // Empty at the start, so by default no camera has an engine name.
    QMap<QString, QString> m_mapP2PTypeNames;
    // Firmware versions by device id; an id not in the map is not registered (false).
    bool UpdateCameraVersion(QString strDeviceID, QString& strVersion) override {
        // Logged ahead of the lookup, so a test also sees requests for ids that are not
        // registered.
        Record(QString("UpdateCameraVersion(%1)").arg(strDeviceID));
        if (!m_mapVersions.contains(strDeviceID)) {
            // strVersion keeps the caller's value on this path.
            return false;
        }
        strVersion = m_mapVersions.value(strDeviceID);
        return true;
    }
    QMap<QString, QString> m_mapVersions;
};

// No download is started or stored: AddDownload() logs its arguments and gives the prepared
// answer, whatever they are.
class CRecordingDownloadMgr : public ICloudStorageDownloadMgr, public CRecordingDouble {
public:
    using CRecordingDouble::CRecordingDouble;
    void LoadUserDownloads(qint64 i64UserId) override { Record(QString("LoadUserDownloads(%1)").arg(i64UserId)); }
    void SaveAndStopAll() override { Record("SaveAndStopAll()"); }
    // Answers m_bAddResult.
    bool AddDownload(QString strDeviceId, uint uiStart, uint uiEnd, QString strPincode, int iVideoSeconds) override {
        // AddDownload("A", 100, 160, "", 60) is logged as "AddDownload(A,100,160,,60)": an empty
        // pin code leaves an empty place between its commas.
        Record(QString("AddDownload(%1,%2,%3,%4,%5)")
                   .arg(strDeviceId)
                   .arg(uiStart)
                   .arg(uiEnd)
                   .arg(strPincode)
                   .arg(iVideoSeconds));
        return m_bAddResult;
    }
    // Set to false, it makes AddDownload() report a refusal; the call is logged all the same.
    bool m_bAddResult = true;
};

// The main frame. The photos it was given are kept; m_fnCloseFeedBack, when set, runs as the frame closes its
// feedback window.
class CRecordingUIMainFrame : public IUIMainFrame, public CRecordingDouble {
public:
    using CRecordingDouble::CRecordingDouble;
    // One entry per SetUserPhoto() call, oldest first, kept as QImage because images can be
    // compared with == and pixmaps cannot.
    QList<QImage> m_listPhotos;
    std::function<void()> m_fnCloseFeedBack;
    void SetUserPhoto(const QPixmap& photo) override {
        // The log tells photos apart by size alone. A null pixmap gives "SetUserPhoto(0x0)" and
        // still adds a null image to the list, so the list and the logged calls stay in step.
        Record(QString("SetUserPhoto(%1x%2)").arg(photo.width()).arg(photo.height()));
        m_listPhotos.append(photo.toImage());
    }
    void CloseFeedBackDlg() override {
        Record("CloseFeedBackDlg()");
        // Calling an empty std::function throws, hence the test. The hook runs after the record,
        // so calls it causes on a shared log stand behind "CloseFeedBackDlg()".
        if (m_fnCloseFeedBack) {
            m_fnCloseFeedBack();
        }
    }
    void RefreshDeviceInfo() override { Record("RefreshDeviceInfo()"); }
    void OnFeedBackResult(int iResult) override { Record(QString("OnFeedBackResult(%1)").arg(iResult)); }
    void OnDeviceRenamed(QString strUid, QString strText) override {
        // A name typed by a user may hold a percent sign and a digit; passing both texts to one
        // arg() call keeps such a name from being read as a place to fill.
        Record(QString("OnDeviceRenamed(%1,%2)").arg(strUid, strText));
    }
    void SetDownloadBadge(bool bNewDownloads) override { Record(QString("SetDownloadBadge(%1)").arg(bNewDownloads)); }
    void ShowCloudStorageDownloadDlg() override { Record("ShowCloudStorageDownloadDlg()"); }
};

// The sign-in window: its page is m_iPage, which SetPage moves; the last QR code image is kept.
class CRecordingUILogin : public IUILogin, public CRecordingDouble {
public:
    using CRecordingDouble::CRecordingDouble;
    // The number last given to SetPage(), without a check of its range; a test may set it to start
    // from another page.
    int m_iPage = 0;
    QImage m_qrCode;
    void SetPage(int iPage) override {
        Record(QString("IUILogin::SetPage(%1)").arg(iPage));
        m_iPage = iPage;
    }
    int GetPage() override { return m_iPage; }
    void ShowLoginError(QString strText) override { Record(QString("ShowLoginError(%1)").arg(strText)); }
    void OnQRCodeResult(bool bOk, QString strToken, QImage image) override {
        // The picture shows up as "null" or "image", so a failed request reads like
        // "OnQRCodeResult(0,,null)".
        Record(QString("OnQRCodeResult(%1,%2,%3)").arg(bOk).arg(strToken).arg(image.isNull() ? "null" : "image"));
        // A failed result overwrites the earlier code too: with a null image passed, m_qrCode is
        // null again.
        m_qrCode = image;
    }
    void SetQRCodeCheckDelay(int iSeconds) override { Record(QString("SetQRCodeCheckDelay(%1)").arg(iSeconds)); }
    // Fixed and not logged, as is the empty account below: the double plays a sign-in window in
    // which nothing was ticked or typed.
    bool IsAutoLoginChecked() override { return false; }
    void ClearAutoLogin() override { Record("ClearAutoLogin()"); }
    QString GetAccount() override { return QString(); }
};

// Selecting or clearing through the calls does not move the current row; that row is what the test
// sets in the two fields below.
class CRecordingUIDeviceList : public IUIDeviceList, public CRecordingDouble {
public:
    using CRecordingDouble::CRecordingDouble;
    void ClearList() override { Record("ClearList()"); }
    void CloseMenuOrFilter() override { Record("CloseMenuOrFilter()"); }
    void SetLoadState(int iState) override { Record(QString("SetLoadState(%1)").arg(iState)); }
    void BuildDeviceList() override { Record("BuildDeviceList()"); }
    void StartRefresh() override { Record("StartRefresh()"); }
    void SelectItemAndOpen(bool bIsGroup, QString strKey) override {
        Record(QString("SelectItemAndOpen(%1,%2)").arg(bIsGroup).arg(strKey));
    }
    // The two unnamed flags are left out of the log, and the answer is false for every row, as if
    // nothing could be opened.
    bool SelectItemAndOpenWithMode(bool bIsGroup, QString strKey, bool, bool) override {
        Record(QString("SelectItemAndOpenWithMode(%1,%2)").arg(bIsGroup).arg(strKey));
        return false;
    }
    void ClearSelection() override { Record("ClearSelection()"); }
    // The current row: none while the key is empty.
    bool m_bCurrentIsGroup = false;
    QString m_strCurrentKey;
    // Not logged. Without a current key both outputs keep the caller's values. With the key "A"
    // and the group flag unset it answers true, false in *pIsGroup and "A" in *pKey.
    bool GetCurrentItem(bool* pIsGroup, QString* pKey) override {
        if (m_strCurrentKey.isEmpty()) {
            return false;
        }
        *pIsGroup = m_bCurrentIsGroup;
        *pKey = m_strCurrentKey;
        return true;
    }
    // Neither flag is logged, so a test can check that the row was reopened but not how.
    void ReopenCurrentItem(bool, bool) override { Record("ReopenCurrentItem()"); }
};

// Page and full screen state follow the calls, so code that sets one and reads it back finds what
// it set.
class CRecordingVideoShowMain : public IUIQZVideoShowMain, public CRecordingDouble {
public:
    using CRecordingDouble::CRecordingDouble;
    int m_iPage = DEF_VIDEOSHOW_PAGE_WELCOME;
    void SetPage(int iPage) override {
        Record(QString("IUIQZVideoShowMain::SetPage(%1)").arg(iPage));
        m_iPage = iPage;
    }
    int GetCurrentPage() override { return m_iPage; }
    bool m_bFullScreen = false;
    // Takes the state to reach rather than flipping the present one: two calls with true leave
    // full screen on and log two lines.
    void ToggleFullScreen(bool bOn) override {
        Record(QString("IUIQZVideoShowMain::ToggleFullScreen(%1)").arg(bOn));
        m_bFullScreen = bOn;
    }
    bool IsFullScreen() override { return m_bFullScreen; }
};

// The container is a real widget, so a QApplication must exist before this double is made. Full
// screen follows SetFullScreen(); pages and the pause notice are logged without being remembered.
class CRecordingLiveView : public IUIQZCameraVideoShowMain, public CRecordingDouble {
public:
    using CRecordingDouble::CRecordingDouble;
    bool m_bFullScreen = false;
    bool IsFullScreen() override { return m_bFullScreen; }
    void SetFullScreen(bool bFullScreen) override {
        Record(QString("SetFullScreen(%1)").arg(bFullScreen));
        m_bFullScreen = bFullScreen;
    }
    // The grid page's container: the parent of the tile widgets the show manager makes.
    QWidget m_container;
    // Every page number gets the same container. It is a member, so the caller must not delete it,
    // and tile widgets still parented to it are destroyed along with the double.
    QWidget* GetPageWidget(int) override { return &m_container; }
    void ShowSingleView(QWidget*) override { Record("ShowSingleView()"); }
    // Logs the group type and the grid positions filled, not the widgets. QMap walks its keys in
    // ascending order, so cells added at 3, 0 and 1 for type 0 give "BuildGroupGrid(0,0 1 3)"
    // whatever the order of insertion.
    void BuildGroupGrid(const STRU_CAMERA_GROUP_INFO& group, QMap<int, QWidget*> mapCells) override {
        QStringList listPositions;
        for (auto it = mapCells.cbegin(); it != mapCells.cend(); ++it) {
            listPositions << QString::number(it.key());
        }
        Record(QString("BuildGroupGrid(%1,%2)").arg(group.iType).arg(listPositions.join(' ')));
    }
    void RemoveGroupCell(int iShowMode, int iGridPosition, QWidget*) override {
        Record(QString("RemoveGroupCell(%1,%2)").arg(iShowMode).arg(iGridPosition));
    }
    void ClearCells() override { Record("ClearCells()"); }
    void SetSelectedCell(QWidget* pCell, bool bTakeFocus) override {
        // A cell is known by its object name. No cell gives "SetSelectedCell(,1)", and so does a
        // cell without a name, so a test that must tell the two apart has to name its tiles.
        Record(QString("SetSelectedCell(%1,%2)").arg(pCell ? pCell->objectName() : QString()).arg(bTakeFocus));
    }
    void SetCellHighlighted(QWidget* pCell, bool bOn) override {
        Record(QString("SetCellHighlighted(%1,%2)").arg(pCell ? pCell->objectName() : QString()).arg(bOn));
    }
    void CloseAutoPauseNotice() override { Record("CloseAutoPauseNotice()"); }
    void OnGlobalMouseMove(QPoint pt) override {
        Record(QString("LiveView::OnGlobalMouseMove(%1,%2)").arg(pt.x()).arg(pt.y()));
    }
    void OnUserActivity(bool bMouse) override { Record(QString("LiveView::OnUserActivity(%1)").arg(bMouse)); }
    void SetMainWindowHidden(bool bHidden) override {
        Record(QString("LiveView::SetMainWindowHidden(%1)").arg(bHidden));
    }
    void SetRelayWatching(bool bWatching) override { Record(QString("SetRelayWatching(%1)").arg(bWatching)); }
    void SetPage(int iPage) override { Record(QString("LiveView::SetPage(%1)").arg(iPage)); }
    void ShowAutoPauseNotice(QString strCountdown) override { Record("ShowAutoPauseNotice(" + strCountdown + ")"); }
    // Stays false even after ShowAutoPauseNotice(), because the notice is not tracked.
    bool IsAutoPauseNoticeShown() override { return false; }
    void HideTopHelpIfCursorOutside() override { Record("HideTopHelpIfCursorOutside()"); }
};

class CRecordingAlertClip : public IUIQZVideoShowAlertMsg, public CRecordingDouble {
public:
    using CRecordingDouble::CRecordingDouble;
    // The shown alert: set by ShowAlertMsg, cleared by Reset.
    STRU_QZLOGIC_ALERTMSG_INFO m_alert;
    // The picture last passed in, by ShowAlertMsg() or by SetThumbnail(); either replaces it, also
    // with a null one.
    QPixmap m_picture;
    void ShowAlertMsg(STRU_DEVICE_INFO device, QPixmap picture, const STRU_QZLOGIC_ALERTMSG_INFO& alert) override {
        // The device's uid and the alert's own device id are both logged, so a test sees when the
        // two do not belong together.
        Record(QString("ShowAlertMsg(%1,%2,%3,%4,%5)")
                   .arg(device.uid)
                   .arg(alert.deviceId)
                   .arg(alert.time)
                   .arg(alert.type)
                   .arg(picture.isNull() ? "null" : "picture"));
        m_alert = alert;
        m_picture = picture;
    }
    STRU_QZLOGIC_ALERTMSG_INFO GetCurrentAlertMsg() override { return m_alert; }
    void SetThumbnail(QPixmap picture) override {
        Record(QString("SetThumbnail(%1x%2)").arg(picture.width()).arg(picture.height()));
        m_picture = picture;
    }
    void HideVideoWindow() override { Record("HideVideoWindow()"); }
    void EnablePreviousNext(bool bEnable) override { Record(QString("EnablePreviousNext(%1)").arg(bEnable)); }
    // Carries a prefix because the live view's double logs its own full screen call as plain
    // "SetFullScreen(...)".
    void SetFullScreen(bool bFullScreen) override { Record(QString("AlertClip::SetFullScreen(%1)").arg(bFullScreen)); }
    void OnDeleteAlertMsgResult(bool bSuccess, QString strDeviceId, uint uiTime, int iType) override {
        Record(QString("OnDeleteAlertMsgResult(%1,%2,%3,%4)").arg(bSuccess).arg(strDeviceId).arg(uiTime).arg(iType));
    }
    void OnDownloadAlertVideoResult() override { Record("OnDownloadAlertVideoResult()"); }
    void Reset() override {
        Record("Reset()");
        // The alert goes back to its default values, while m_picture keeps the last picture.
        m_alert = STRU_QZLOGIC_ALERTMSG_INFO();
    }
    void OnKeyPress(int iKey, int iAction) override { Record(QString("OnKeyPress(%1,%2)").arg(iKey).arg(iAction)); }
};

// There is no model behind it: results are logged by their outcome or size, and moving the
// selection reports that there is no further row.
class CRecordingAlertList : public IUIAlertMsgList, public CRecordingDouble {
public:
    using CRecordingDouble::CRecordingDouble;
    void OnRefreshFinished(bool bFailed, QDate date) override {
        // A null date is written out as "null", because its text would be empty and look like a
        // missing argument.
        Record(
            QString("OnRefreshFinished(%1,%2)").arg(bFailed).arg(date.isNull() ? "null" : date.toString(Qt::ISODate)));
    }
    // The list's records are not recorded field by field: its size is.
    void OnGetAllAlertMsgResult(const typeAlertMsgInfo& list) override {
        Record(QString("OnGetAllAlertMsgResult(%1)").arg(list.size()));
    }
    void OnGetAllAlertMsgDateResult(QList<QDate> listDates) override {
        Record(QString("OnGetAllAlertMsgDateResult(%1)").arg(listDates.size()));
    }
    void ClearModel() override { Record("ClearModel()"); }
    // The false answer here and in SelectNext() plays a list that is already at its end.
    bool SelectPrevious() override {
        Record("SelectPrevious()");
        return false;
    }
    bool SelectNext() override {
        Record("SelectNext()");
        return false;
    }
    void UpdateAlertMsg(const STRU_QZLOGIC_ALERTMSG_INFO& alert) override {
        Record(QString("UpdateAlertMsg(%1,%2,%3)").arg(alert.deviceId).arg(alert.time).arg(alert.type));
    }
    void ClearSelection() override { Record("IUIAlertMsgList::ClearSelection()"); }
    bool m_bHasCurrent = false;
    // The flag is logged but does not affect the answer, which is m_bHasCurrent in both cases.
    bool HasCurrentAlertMsg(bool bRequireRow) override {
        Record(QString("HasCurrentAlertMsg(%1)").arg(bRequireRow));
        return m_bHasCurrent;
    }
    void ShowAlertPage() override { Record("ShowAlertPage()"); }
    // Not logged: no filter is set, with an empty text beside the flag.
    std::pair<bool, QString> GetCurrentFilter() override { return {false, QString()}; }
};

// The cloud playback logic. Commands such as SetState() or SetPlaySpeed() are logged without
// taking effect: the getters go on answering state 0, speed 1 and empty dates. Results passed in
// are kept in the fields at the end of the class, each replacing the one before.
class CRecordingCloudPlayback : public ILogicCameraShowCloudStorage, public CRecordingDouble {
public:
    using CRecordingDouble::CRecordingDouble;
    void StartWatch(const STRU_DEVICE_INFO& device, bool bFromLive) override {
        Record(QString("StartWatch(%1,%2)").arg(device.uid).arg(bFromLive));
    }
    void FocusPinCode() override { Record("ILogicCameraShowCloudStorage::FocusPinCode()"); }
    STRU_DEVICE_INFO GetDeviceInfo() override { return STRU_DEVICE_INFO(); }
    // The target's kind stands for the whole target in the log; its other values are not visible
    // to a test.
    void SetCurrentTime(const STRU_CLOUDSTORAGE_PLAY_TARGET& target) override {
        Record(QString("SetCurrentTime(%1)").arg(target.iTargetKind));
    }
    void Reload() override { Record("Reload()"); }
    void LoadDay() override { Record("LoadDay()"); }
    void SetSelectedDate(QDate date) override {
        Record(QString("SetSelectedDate(%1)").arg(date.toString(Qt::ISODate)));
    }
    QDate GetSelectedDate() override { return QDate(); }
    void SetPlaySpeed(int iSpeed) override { Record(QString("SetPlaySpeed(%1)").arg(iSpeed)); }
    int GetPlaySpeed() override { return 1; }
    // Points at the member itself, so a change a test makes to m_watchData shows at once to a
    // caller that kept the pointer. It is valid as long as the double lives.
    const STRU_CLOUDSTORAGE_WATCH_DATA* GetCloudStats() override { return &m_watchData; }
    // The two times are unnamed and missing from the log; the length in seconds is what a test can
    // check.
    void DeleteRange(QDateTime, QDateTime, uint uiSeconds) override {
        Record(QString("DeleteRange(%1)").arg(uiSeconds));
    }
    int GetRecordSecondsInRange(QDateTime, QDateTime) override { return 0; }
    // Written as seconds since the epoch, so the expected text does not depend on the time zone of
    // the machine.
    void PlayFromTime(QDateTime dtTime) override { Record(QString("PlayFromTime(%1)").arg(dtTime.toSecsSinceEpoch())); }
    void SetPlay(bool bPlay, bool bByUser) override { Record(QString("SetPlay(%1,%2)").arg(bPlay).arg(bByUser)); }
    void SetMute(bool bOn) override { Record(QString("SetMute(%1)").arg(bOn)); }
    void SetState(int iState) override { Record(QString("SetState(%1)").arg(iState)); }
    int GetState() override { return 0; }
    void PauseForSelect() override { Record("PauseForSelect()"); }
    void OnCameraVersionResult(QString strUid, int iResult, QString strVersion) override {
        Record(QString("OnCameraVersionResult(%1,%2,%3)").arg(strUid).arg(iResult).arg(strVersion));
    }
    // Writes to neither pointer: a caller must have given its dates a value beforehand.
    void GetValidDateRange(QDate*, QDate*) override {}
    void ClearDevice() override { Record("ClearDevice()"); }
    void OnKeyEvent(int iKey, bool bPressed) override {
        Record(QString("ILogicCameraShowCloudStorage::OnKeyEvent(%1,%2)").arg(iKey).arg(bPressed));
    }
    void OnPinCodeCheckResult(QString strUid, bool bRequestOk, bool bPinOk, int iCode) override {
        Record(QString("ILogicCameraShowCloudStorage::OnPinCodeCheckResult(%1,%2,%3,%4)")
                   .arg(strUid)
                   .arg(bRequestOk)
                   .arg(bPinOk)
                   .arg(iCode));
    }
    void ShowRenewTip(QString strDeviceID, int iCode, QString strVersion) override {
        Record(QString("ShowRenewTip(%1,%2,%3)").arg(strDeviceID).arg(iCode).arg(strVersion));
    }
    void OnCloudStatsResult(QString strUid, bool bOk, const STRU_CLOUDSTORAGE_STATS& stats) override {
        Record(QString("OnCloudStatsResult(%1,%2,%3)").arg(strUid).arg(bOk).arg(stats.iServiceState));
        // Kept whether bOk is true or not, so a test can also look at what came with a failed
        // result.
        m_lastStats = stats;
    }
    void OnQuickviewResult(QString strUid, bool bOk, const typeCloudStorageDays& mapDays) override {
        Record(QString("OnQuickviewResult(%1,%2,%3)").arg(strUid).arg(bOk).arg(int(mapDays.size())));
        m_lastDays = mapDays;
    }
    void OnPlayUrlResult(QString strUid, bool bOk, const STRU_CLOUDSTORAGE_PLAYLIST* pUrls, int iKind, int iIndex,
                         int iOffset, uint uiNumber) override {
        Record(QString("OnPlayUrlResult(%1,%2,%3,%4,%5,%6)")
                   .arg(strUid)
                   .arg(bOk)
                   .arg(iKind)
                   .arg(iIndex)
                   .arg(iOffset)
                   .arg(uiNumber));
        // Reads three entries without looking at bOk, so pUrls must point to at least three even
        // when the request failed; null is not allowed.
        m_listLastUrls = QStringList{pUrls[0].strUrl, pUrls[1].strUrl, pUrls[2].strUrl};
    }
    void OnPlaylistsResult(QString strUid, bool bOk,
                           const std::vector<STRU_CLOUDSTORAGE_PLAYLIST>& vecPlaylists) override {
        Record(QString("OnPlaylistsResult(%1,%2,%3)").arg(strUid).arg(bOk).arg(int(vecPlaylists.size())));
        m_vecLastPlaylists = vecPlaylists;
    }
    // Unlike DeleteRange(), this logs both ends of the range, as seconds since the epoch.
    void OnDeleteResult(QString strUid, bool bOk, QDateTime dtStart, QDateTime dtEnd, uint uiSeconds) override {
        Record(QString("OnDeleteResult(%1,%2,%3,%4,%5)")
                   .arg(strUid)
                   .arg(bOk)
                   .arg(dtStart.toSecsSinceEpoch())
                   .arg(dtEnd.toSecsSinceEpoch())
                   .arg(uiSeconds));
    }

    STRU_CLOUDSTORAGE_STATS m_lastStats;
    typeCloudStorageDays m_lastDays;
    // Three addresses in the order of the array after the first OnPlayUrlResult(), empty before
    // it.
    QStringList m_listLastUrls;
    std::vector<STRU_CLOUDSTORAGE_PLAYLIST> m_vecLastPlaylists;
    STRU_CLOUDSTORAGE_WATCH_DATA m_watchData;
};

// Requests stop here: no reply follows, so a test that needs one passes the result to the code
// under test itself.
class CRecordingLogicDeviceList : public ILogicDeivceList, public CRecordingDouble {
public:
    using CRecordingDouble::CRecordingDouble;
    void Refresh() override { Record("Refresh()"); }
    void SendCheckPinCode(QString strUid, QString strPin) override {
        Record(QString("SendCheckPinCode(%1,%2)").arg(strUid, strPin));
    }
    void GetDeviceInfo(QString strUid) override { Record(QString("GetDeviceInfo(%1)").arg(strUid)); }
    void SendIsHavePinCode(QString strUid) override { Record(QString("SendIsHavePinCode(%1)").arg(strUid)); }
};

class CRecordingFrameImages : public ILogicLoadCameraFrameImg, public CRecordingDouble {
public:
    using CRecordingDouble::CRecordingDouble;
    void Reload(qint64 i64UserId) override { Record(QString("Reload(%1)").arg(i64UserId)); }
    void UpdateLastFrames(QSet<QString> setUids) override {
        QStringList listUids(setUids.cbegin(), setUids.cend());
        // The order within a QSet is unspecified and can differ from run to run. Sorting makes the
        // text stable: the ids "b" and "a" are logged as "UpdateLastFrames(a,b)".
        listUids.sort();
        Record(QString("UpdateLastFrames(%1)").arg(listUids.join(',')));
    }
    QImage GetGroupBkImg(int) override { return QImage(); }
    // Makes no connection and leaves no trace in the log, so the receiver gets nothing from this
    // double; the same goes for the disconnect below.
    void ConnectResult(int, QObject*, QString) override {}
    void DisconnectResult(int, QObject*, QString) override {}
    void RequestBkImg(int iKind, QString strUid) override {
        Record(QString("RequestBkImg(%1,%2)").arg(iKind).arg(strUid));
    }
    // The frame's bytes and the numbers with them are dropped; the log shows whose frame was to be
    // saved.
    void SaveCameraOneFrame(QString strUid, QByteArray, int, int, bool) override {
        Record(QString("SaveCameraOneFrame(%1)").arg(strUid));
    }
    // Answers that nothing is pending, without touching the image pointer, even right after
    // RequestBkImg().
    bool IsRequestPending(int, QString, QImage*) override { return false; }
    void ClearPendingRequests() override {}
};

class CRecordingLogicAlertMsg : public ILogicAlertMsg, public CRecordingDouble {
public:
    using CRecordingDouble::CRecordingDouble;
    // StartRefresh() does not set it: a test that wants a refresh under way sets it and clears it
    // again.
    bool m_bBusy = false;
    void SetUserId(qint64 i64UserId) override { Record(QString("ILogicAlertMsg::SetUserId(%1)").arg(i64UserId)); }
    void StartRefresh(int iOwnCount, int iPartnerCount, QDate date) override {
        Record(QString("StartRefresh(%1,%2,%3)")
                   .arg(iOwnCount)
                   .arg(iPartnerCount)
                   .arg(date.isNull() ? "null" : date.toString(Qt::ISODate)));
    }
    bool IsBusy() override { return m_bBusy; }
    // Lists are recorded as "a;b" and dates in ISO form.
    void GetAllAlertMsgList(QStringList listOwn, QStringList listPartner, QList<int> listTypes, QDate date) override {
        // Semicolons inside the lists leave the commas to part the arguments: own "a" and "b", no
        // partner and types 1 and 2 begin the line as "GetAllAlertMsgList(a;b,,1;2,".
        Record(QString("GetAllAlertMsgList(%1,%2,%3,%4)")
                   .arg(listOwn.join(';'), listPartner.join(';'), TypesText(listTypes), date.toString(Qt::ISODate)));
    }
    void GetAllAlertMsgDate(QStringList listOwn, QStringList listPartner, QList<int> listTypes) override {
        Record(QString("GetAllAlertMsgDate(%1,%2,%3)")
                   .arg(listOwn.join(';'), listPartner.join(';'), TypesText(listTypes)));
    }
    // The alert itself is not in the log, just the source number.
    void DeleteAlertMsg(int iDeviceSource, const STRU_QZLOGIC_ALERTMSG_INFO&) override {
        Record(QString("DeleteAlertMsg(%1)").arg(iDeviceSource));
    }
    // Logs the slot's name and the direction but connects nothing, so a loaded picture has to be
    // delivered by the test.
    void ConnectLoadAlertVideoImgResult(QObject*, QString strSlot, bool bConnect) override {
        Record(QString("ConnectLoadAlertVideoImgResult(%1,%2)").arg(strSlot).arg(bConnect));
    }
    // Left out of the log, in contrast to the picture's connection above.
    void ConnectDownloadAlertVideoResult(QObject*, QString, bool) override {}
    void LoadAlertVideoImg(QString strUrl, QString strPassword, uint uiExpire, bool bClip) override {
        Record(QString("LoadAlertVideoImg(%1,%2,%3,%4)").arg(strUrl, strPassword).arg(uiExpire).arg(bClip));
    }
    void DownloadAlertVideo(QString strUrl, int iType, QString, uint, QString) override {
        Record(QString("DownloadAlertVideo(%1,%2)").arg(strUrl).arg(iType));
    }
    void SetAlertMsgWatched(QString strDeviceId, uint uiTime, int iType) override {
        Record(QString("SetAlertMsgWatched(%1,%2,%3)").arg(strDeviceId).arg(uiTime).arg(iType));
    }

private:
    // Keeps the order of the list and its duplicates: 4, 1, 4 becomes "4;1;4", an empty list an
    // empty text.
    static QString TypesText(const QList<int>& listTypes) {
        QStringList listText;
        for (int iType : listTypes) {
            listText << QString::number(iType);
        }
        return listText.join(';');
    }
};

class CRecordingCloudImages : public ILogicCloudStorageImage, public CRecordingDouble {
public:
    using CRecordingDouble::CRecordingDouble;
    void SetUserId(qint64 i64UserId) override {
        Record(QString("ILogicCloudStorageImage::SetUserId(%1)").arg(i64UserId));
    }
    // The unnamed text argument is not logged, so the line holds the device and the two days.
    void StartUpdate(QString strDeviceId, QString, QDate firstDay, QDate day) override {
        Record(QString("StartUpdate(%1,%2,%3)")
                   .arg(strDeviceId, firstDay.toString(Qt::ISODate), day.toString(Qt::ISODate)));
    }
    // Stays false after StartUpdate(): an update appears to be over as soon as it was asked for.
    bool IsBusy() override { return false; }
    void GetAllCloudImageList(QString strDeviceId, QDate day) override {
        Record(QString("GetAllCloudImageList(%1,%2)").arg(strDeviceId, day.toString(Qt::ISODate)));
    }
    void GetAllCloudImageDate(QString strDeviceId) override {
        Record(QString("GetAllCloudImageDate(%1)").arg(strDeviceId));
    }
    void ConnectLoadCloudImgResult(QObject*, QString, bool bConnect) override {
        Record(QString("ConnectLoadCloudImgResult(%1)").arg(bConnect));
    }
    void LoadCloudImg(QString strUrl, QString, uint) override { Record(QString("LoadCloudImg(%1)").arg(strUrl)); }
};

class CRecordingCloudHttp : public ILogicCameraShowCloudStorageHttp, public CRecordingDouble {
public:
    // Hands out the image double given here instead of making one. The pointer is not owned and
    // has to outlive this object; null is passed on to callers as it is. A null log means the
    // double's own, as in the base.
    CRecordingCloudHttp(QStringList* pLog, ILogicCloudStorageImage* pImages)
        : CRecordingDouble(pLog), m_pImages(pImages) {}
    ILogicCloudStorageImage* GetCloudStorageImage() override { return m_pImages; }
    void SendHttpV5CloudStatsWithUID(QString strUid) override {
        Record(QString("SendHttpV5CloudStatsWithUID(%1)").arg(strUid));
    }
    void SendHttpV5CloudVideosQuickviewWithUid(QString strUid, int iDays) override {
        Record(QString("SendHttpV5CloudVideosQuickviewWithUid(%1,%2)").arg(strUid).arg(iDays));
    }
    // The times, the text and the three last numbers are dropped: a test sees the device and the
    // kind of request.
    void SendHttpV5CloudVideosWithUid(QString strUid, QDateTime, QDateTime, QString, int iKind, int, int,
                                      uint) override {
        Record(QString("SendHttpV5CloudVideosWithUid(%1,%2)").arg(strUid).arg(iKind));
    }
    void RequestPlaylists(QString strUid, std::vector<QString> vecUrls) override {
        // The number of addresses is logged, not the addresses.
        Record(QString("RequestPlaylists(%1,%2)").arg(strUid).arg(int(vecUrls.size())));
    }
    void SendHttpV5CloudVideosDeleteWithUid(QString strUid, QDateTime, QDateTime, uint) override {
        Record(QString("SendHttpV5CloudVideosDeleteWithUid(%1)").arg(strUid));
    }

private:
    ILogicCloudStorageImage* m_pImages;
};

class CRecordingBindDevice : public IUIBindDevice, public CRecordingDouble {
public:
    using CRecordingDouble::CRecordingDouble;
    // The image is noted as present or null and then dropped, unlike in the sign-in double, which
    // keeps its code.
    void OnBindQRCodeResult(bool bOk, QImage image) override {
        Record(QString("OnBindQRCodeResult(%1,%2)").arg(bOk).arg(image.isNull() ? "null" : "image"));
    }
    void OnBindQRCodeExpired() override { Record("OnBindQRCodeExpired()"); }
    void OnCheckBindResult(int iResult, QString strUid) override {
        Record(QString("OnCheckBindResult(%1,%2)").arg(iResult).arg(strUid));
    }
    void OnDeviceListRefreshed() override { Record("OnDeviceListRefreshed()"); }
    void OnRenameDeviceResult(bool bOk) override { Record(QString("OnRenameDeviceResult(%1)").arg(bOk)); }
};

// A sub-registry answering ids from a table and remembering the ids it was asked for: a page of the
// main window's stacked widget, or, without a widget parent, a registry on its own.
class CRecordingRegistry : public QWidget, public IQZInterfaceMgr {
public:
    // Filled by the test. The registry does not own the interfaces, so they have to live as long
    // as it may be asked for them.
    QMap<int, IQZInterface*> m_mapInterfaces;
    // In the order of asking, with repeats, and including ids that are not in the table.
    QList<int> m_listAsked;
    IQZInterface* GetInterface(int iId) override {
        m_listAsked.append(iId);
        // An id without an entry gives a null pointer, since value() answers a default-made one
        // and adds nothing to the table.
        return m_mapInterfaces.value(iId);
    }
};

// The main window. SetPage and Logout move its page as the real window does; the window counts as shown
// while m_pWidget is visible unless m_bWindowShown says otherwise. Logout also runs m_fnLogout, when set (the
// steps of the real sign-out a test needs).
class CRecordingUIMain : public IUIMain, public CRecordingDouble {
public:
    using CRecordingDouble::CRecordingDouble;
    // 1 for the main frame, 0 for the sign-in page; it starts as if the user were signed in.
    int m_iMainPage = 1;
    QWidget* m_pWidget = nullptr;
    // Three states: empty follows the widget, true or false overrides it, so a test can play a
    // hidden window without hiding a real one.
    std::optional<bool> m_bWindowShown;
    std::function<void()> m_fnLogout;
    void SetPage(int iPage) override {
        Record(QString("IUIMain::SetPage(%1)").arg(iPage));
        // These two pages decide what IsMainPage() answers. Any other page number is logged and
        // leaves the answer as it was.
        if (iPage == DEF_QZCLIENT_PAGE_LOGIN || iPage == DEF_QZCLIENT_PAGE_MAINFRAME) {
            m_iMainPage = iPage == DEF_QZCLIENT_PAGE_MAINFRAME ? 1 : 0;
        }
    }
    int IsMainPage() override { return m_iMainPage; }
    void OnLoginSuccess() override { Record("OnLoginSuccess()"); }
    void Logout() override {
        Record("Logout()");
        // Set before the hook runs, so the steps in m_fnLogout already find the sign-in page, and
        // what they call on a shared log follows "Logout()".
        m_iMainPage = 0;
        if (m_fnLogout) {
            m_fnLogout();
        }
    }
    QWidget* GetMainWidget() override { return m_pWidget; }
    void ShowTitleAd() override { Record("ShowTitleAd()"); }
    void ShowLoginAdDialog() override { Record("ShowLoginAdDialog()"); }
    // The argument is worked out even when the override is set, so the null test is needed in both
    // cases. With neither an override nor a widget the window counts as not shown.
    bool IsWindowShown() override { return m_bWindowShown.value_or(m_pWidget && m_pWidget->isVisible()); }
};
