#pragma once
// The two popups that make a camera group: the choice of the grid (four or nine cameras), and the group
// dialog that takes the group's name and its cameras, picked from the account's cameras into the grid
// positions in the order they are picked. The same group dialog edits an existing group. The dialogs store
// nothing; the device-list page hands their result to the camera-group store.

#include <QImage>
#include <QString>
#include <QWidget>

#include "UIDlgPopupParentOwner.h"
#include "cache/CameraGroupCache.h"
#include "session/DeviceInfo.h"

class QLabel;
class QListWidget;
class QListWidgetItem;

namespace Ui {
class CUICameraGroupCreateSelectType;
class CUICameraGroupCreate;
class CListWidgetItemShowDeviceGroup;
}  // namespace Ui

#define DEF_CAMERA_GROUP_DLG_CREATE 0
#define DEF_CAMERA_GROUP_DLG_EDIT 1
#define DEF_CAMERA_GROUP_TYPE_CHOICE_4 2
#define DEF_CAMERA_GROUP_TYPE_CHOICE_9 3

class CUICameraGroupCreateSelectType : public CUIDlgPopupParentOwner {
    Q_OBJECT
public:
    explicit CUICameraGroupCreateSelectType(QWidget* pParent);
    ~CUICameraGroupCreateSelectType() override;

    int GetSelectedType() const { return m_iSelectedType; }
    // Runs the dialog modally over the parent: 2 a grid of four, 3 a grid of nine, chosen with OK; 0 when it
    // was closed otherwise.
    static int ChooseType(QWidget* pParent);

    bool IsPointOnControl(const QPoint& pt) override;

public slots:
    void slot_btnClickClose();
    void slot_btnClickOK();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void DrawPreview(QWidget* pPreview, int iGrid);

    Ui::CUICameraGroupCreateSelectType* m_pUi;
    int m_iSelectedType = DEF_CAMERA_GROUP_TYPE_CHOICE_4;
    int m_iHoverType = 0;
    // Set by OK: the selected type is the user's choice.
    bool m_bChosen = false;
};

// A camera tile of the group dialog: the camera's picture and name; in the available list a select mark,
// in the picked list a delete button.
class CListWidgetItemShowDeviceGroup : public QWidget {
    Q_OBJECT
public:
    CListWidgetItemShowDeviceGroup(QWidget* pList, bool bSelectable);
    ~CListWidgetItemShowDeviceGroup() override;

    void SetName(const QString& strName);
    QString GetName() const { return m_strName; }
    void SetKey(const QString& strUid) { m_strUid = strUid; }
    QString GetKey() const { return m_strUid; }
    void SetSelected(bool bSelected);
    bool IsSelected() const { return m_bSelected; }
    void SetNeedPinCode(bool bNeedPinCode);
    bool IsNeedPinCode() const { return m_bNeedPinCode; }
    void LoadBkImage();

signals:
    void signal_itemClick(QPoint);
    void signal_itemClose(QString);

public slots:
    void slot_btnClickClose();
    void slot_updateDeviceListItemBKImg(QString astrDeviceID, QImage aoImg);

protected:
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void enterEvent(QEnterEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;

private:
    void UpdateSelectMark();

    Ui::CListWidgetItemShowDeviceGroup* m_pUi;
    QString m_strUid;
    QString m_strName;
    QImage m_bkImage;
    bool m_bSelected = false;
    bool m_bNeedPinCode = false;
    bool m_bUnderMouse = false;
    bool m_bSelectable;
    bool m_bConnected = false;
};

class CUICameraGroupCreate : public CUIDlgPopupParentOwner {
    Q_OBJECT
public:
    CUICameraGroupCreate(int iCapacity, QWidget* pParent, int iMode, const QString& strName,
                         const typeCameraGroupMembers& mapMembers);
    ~CUICameraGroupCreate() override;

    int GetResult() const { return m_iResult; }
    // The group-name line as typed, spaces included.
    QString GetGroupName() const;
    // Grid positions 0, 1, 2 ... in the order of the picked list.
    void GetSelectedCameras(typeCameraGroupMembers& mapMembers) const;

    bool IsPointOnControl(const QPoint& pt) override;

    // For tests: the two lists, the count label, the error strip.
    QListWidget* GetAvailableList() const;
    QListWidget* GetPickedList() const;
    QLabel* GetCountLabel() const;
    QWidget* GetErrorStrip() const { return m_pErrorStrip; }
    QString GetErrorText() const;

public slots:
    void slot_itemClick(QPoint pos);
    void slot_itemDelete(QString astrUid);
    void slot_btnClickClose();
    void slot_btnClickOK();
    void slot_lineedit_filterDeviceNameChanged(QString astrText);

protected:
    void timerEvent(QTimerEvent* pEvent) override;

private:
    void FillCameraList();
    void FilterCameraList();
    void AddAvailableTile(const STRU_DEVICE_INFO& device, bool bSelected);
    void AddPickedCamera(const CListWidgetItemShowDeviceGroup* pTile);
    void RemovePickedCamera(const QString& strUid);
    void UnselectCamera(const QString& strUid);
    bool IsPicked(const QString& strUid) const;
    void UpdateCount();
    void ShowError(bool bShowFlag, const QString& strText);

    Ui::CUICameraGroupCreate* m_pUi;
    int m_iResult = 0;
    int m_iCapacity;
    int m_iMode;
    QString m_strInitName;
    typeCameraGroupMembers m_mapInitMembers;
    QString m_strFilter;
    int m_iErrorTimerId = 0;
    QWidget* m_pErrorStrip = nullptr;
    QWidget* m_pErrorFlag = nullptr;
    QLabel* m_pErrorLabel = nullptr;
    QWidget* m_pTipTile = nullptr;
};
