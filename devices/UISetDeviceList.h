#pragma once
// Page 0 of the main frame's side panel: the account's camera groups and cameras as rows with their last
// pictures, a name filter, refresh, add camera, and the creation, editing and removal of camera groups of
// 4 or 9 cameras. A click on a row opens the camera (single view) or the group (grid) through the
// camera-show manager. The page keeps no device data: every rebuild reads the session store's current
// device map and the user's camera groups. Registry id 12.

#include <QEvent>
#include <QHash>
#include <QString>
#include <QWidget>

#include "cache/CameraGroupCache.h"
#include "interface/IUIDeviceList.h"

class QListWidgetItem;
class CListWidgetItemShowDevice;
class CUICameraGroupCreate;

namespace Ui {
class CUISetDeviceList;
}

class CUISetDeviceList : public QWidget, public IUIDeviceList {
    Q_OBJECT
public:
    explicit CUISetDeviceList(QWidget* pParent = nullptr);
    ~CUISetDeviceList() override;

    void ClearList() override;
    void BuildDeviceList() override;
    void StartRefresh() override;
    void SetLoadState(int iState) override;
    void SelectItemAndOpen(bool bIsGroup, QString strKey) override;
    bool SelectItemAndOpenWithMode(bool bIsGroup, QString strKey, bool bClearPinCode, bool bBackFromCloud) override;
    void ClearSelection() override;
    bool GetCurrentItem(bool* pIsGroup, QString* pKey) override;
    void ReopenCurrentItem(bool bClearPinCode, bool bBackFromCloud) override;
    void CloseMenuOrFilter() override;

    // For tests and the benchmark: the list, the row widget of a list item, the shown content page.
    class QListWidget* GetListWidget() const;
    CListWidgetItemShowDevice* RowOf(QListWidgetItem* pItem) const;
    int GetLoadState() const { return m_iLoadState; }

public slots:
    void slot_itemClicked(QListWidgetItem* item);
    void slot_btnClickBindDevice();
    void slot_btnClickRefresh();
    void slot_btnClickCreateCameraGroup();
    void slot_removeCameraGroup();
    void slot_editCameraGroup();
    void slot_lineedit_filterDeviceNameChanged(QString astrText);
    void slot_btnclick_Filter();
    void slot_btnclick_cancelFilter();

protected:
    void timerEvent(QTimerEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;
    // The list's show, hide and resize events drive the panel's usage time; its view's place the rows.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    // The usage time of the panel runs while its list is shown at the panel's full width.
    void UpdateOnlineTime(QEvent::Type eType);
    bool m_bOnlineTimeRunning = false;
    void OpenItem(QListWidgetItem* pItem, bool bClearPinCode, bool bBackFromCloud);
    void LeaveItem(QListWidgetItem* pItem);
    void AddGroupMarkToCameraRows(int iId, const QString& strName, const typeCameraGroupMembers& mapMembers);
    void RemoveGroupMarkFromCameraRows(int iId, const typeCameraGroupMembers& mapMembers);
    void StartLoadingAnimation();
    void StopLoadingAnimation();
    void SetLoadingDots(int iLeft, int iMiddle, int iRight);
    QListWidgetItem* AddGroupRow(const STRU_CAMERA_GROUP_INFO& group, int iRow);
    // The row of a group or camera that the filter shows; null when there is none.
    QListWidgetItem* FindRow(bool bIsGroup, const QString& strKey) const;
    // The key of the camera or group the live view (or the alert page's filter) shows, with its group id
    // (-1 for a camera or none).
    void CurrentKey(QString* pKey, int* pGroupId) const;
    // Hides the rows whose name does not hold the filter text and shows the others, makes the shown
    // camera's or group's row current when the filter shows it (none otherwise), scrolls to the top and
    // sets the load state: what a rebuild with that filter would show, without making the rows again.
    void ApplyFilter();
    // Rows are made for every group and camera, but a row gets its place in the list (the item's widget,
    // shown and styled by the page's style sheet: the costly part) only once it comes within a viewport's
    // height of the viewport, so that a long list paints at once; until then it waits in m_mapWaitingRows.
    void PlaceRowsNearView();
    void PlaceRow(QListWidgetItem* pItem);
    QListWidgetItem* ItemOfRow(QObject* pRow) const;
    void RetranslateTexts();

    Ui::CUISetDeviceList* m_pUi;
    QListWidgetItem* m_pCurrentItem = nullptr;
    QHash<QListWidgetItem*, CListWidgetItemShowDevice*> m_mapWaitingRows;
    QString m_strFilter;
    CUICameraGroupCreate* m_pCreateDlg = nullptr;
    int m_iLoadTimerId = 0;
    int m_iLoadStep = 0;
    int m_iLoadState = 2;
};
