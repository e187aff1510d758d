/*
 * Keeps the list of camera groups and cameras and turns clicks, menu signals and calls from
 * elsewhere into views to open. BuildDeviceList makes an item and a row widget per entry, groups
 * first. The widgets wait in m_mapWaitingRows until PlaceRowsNearView puts those near the viewport
 * into the list, so code must reach a row through RowOf. ApplyFilter then hides rows and works out
 * the current one. m_pCurrentItem points at a list item and must be reset before that item is
 * deleted. On a click, LeaveItem runs for the old row before OpenItem shows the new one.
 */
#include "UISetDeviceList.h"

#include <QEvent>
#include <QScrollBar>
#include <QSet>
#include <QTimerEvent>

#include <algorithm>
#include <list>

#include "GlobalHelper.h"
#include "GlobalWidgetHelper.h"
#include "ListWidgetShowDeviceList.h"
#include "QZClientDAMgr.h"
#include "StartupGlobals.h"
#include "UICameraGroupCreate.h"
#include "interface/ICameraShowMgr.h"
#include "interface/ILogicDeivceList.h"
#include "interface/IUIAlertMsgList.h"
#include "interface/IUIQZVideoShowMain.h"
#include "interface/QZCommonDlg.h"
#include "session/QZUserInfoMgr.h"
#include "cache/CameraGroupCache.h"
#include "ui_UISetDeviceList.h"

namespace {

// One step of the loading dots; timerEvent goes through three steps, so a full round takes 900 ms.
const int kLoadAnimationMs = 300;

// Reads a group id from a row key or a shown id. The target is written only on success, so a
// caller's preset survives a failure: "12" gives true and 12, "cam1" gives false and leaves the
// value alone. pId may be null when the caller just wants to know whether the text is a number.
bool ToGroupId(const QString& strKey, int* pId) {
    bool bOk = false;
    const int iId = strKey.toInt(&bOk, 10);
    if (bOk && pId) {
        *pId = iId;
    }
    return bOk;
}

bool IsGroupKind(int iKind) {
    return iKind == enum_devicelist_item_group4 || iKind == enum_devicelist_item_group9;
}

// The result can be null, so the callers test it before use.
ILogicDeivceList* DeviceListLogic() {
    return globalGetInterface<ILogicDeivceList>(DEF_QZ_INTERFACE_ID_LOGICDEVICELIST);
}

QString DotStyle(int iImage) {
    return QStringLiteral("border-image:url(:/loadingstate_dot_imgs/Resources/loadingstate_dot_imgs/%1.png);")
        .arg(iImage);
}

}  // namespace

CUISetDeviceList::CUISetDeviceList(QWidget* pParent) : QWidget(pParent), m_pUi(new Ui::CUISetDeviceList) {
    m_pUi->setupUi(this);
    // Each row's "More" button is reached through its row.
    globalSetItemWidgetList(m_pUi->listWidget);
    globalSetScrollBarWords(m_pUi->listWidget);
    connect(m_pUi->listWidget, &QListWidget::itemClicked, this, &CUISetDeviceList::slot_itemClicked);
    connect(m_pUi->pushButton_bindDevice, &QPushButton::clicked, this, &CUISetDeviceList::slot_btnClickBindDevice);
    connect(m_pUi->pushButton_refresh, &QPushButton::clicked, this, &CUISetDeviceList::slot_btnClickRefresh);
    connect(m_pUi->pushButton_CreateCameraGroup, &QPushButton::clicked, this,
            &CUISetDeviceList::slot_btnClickCreateCameraGroup);
    connect(m_pUi->lineEdit_filterDeviceName, &QLineEdit::textChanged, this,
            &CUISetDeviceList::slot_lineedit_filterDeviceNameChanged);
    connect(m_pUi->pushButton_filter, &QPushButton::clicked, this, &CUISetDeviceList::slot_btnclick_Filter);
    connect(m_pUi->pushButton_filterCancel, &QPushButton::clicked, this, &CUISetDeviceList::slot_btnclick_cancelFilter);
    m_pUi->stackedWidget->setCurrentWidget(m_pUi->page_empty);
    m_pUi->listWidget->setItemDelegate(
        new CListWidgetDeviceListStyledItemDelegate(m_pUi->listWidget, m_pUi->listWidget));
    globalSetNoFocusRectangleStyle(m_pUi->listWidget);
    // The viewport's resize and show events, like the scroll bar's changes below, bring new rows
    // near the view and so call PlaceRowsNearView. The filter on the list itself, installed at the
    // end, serves UpdateOnlineTime instead.
    m_pUi->listWidget->viewport()->installEventFilter(this);
    connect(m_pUi->listWidget->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &CUISetDeviceList::PlaceRowsNearView);
    // Stays off until ApplyFilter finds at least one row to show.
    m_pUi->pushButton_CreateCameraGroup->setEnabled(false);
    RetranslateTexts();
    m_pUi->stackedWidget_title->setCurrentWidget(m_pUi->page_3);
    m_pUi->listWidget->installEventFilter(this);
}

CUISetDeviceList::~CUISetDeviceList() {
    StopLoadingAnimation();
    delete m_pCreateDlg;
    // Emptying the list can move the scroll bar and send events to the viewport. Both would lead
    // back into PlaceRowsNearView in the middle of the teardown, so they are cut off first.
    m_pUi->listWidget->viewport()->removeEventFilter(this);
    disconnect(m_pUi->listWidget->verticalScrollBar(), nullptr, this, nullptr);
    m_pCurrentItem = nullptr;
    // A waiting row is not yet the widget of its item, so clearing the list would not reach it
    // through the item. The rows go while the items that serve as the map's keys still exist.
    qDeleteAll(m_mapWaitingRows);
    m_mapWaitingRows.clear();
    m_pUi->listWidget->clear();
    delete m_pUi;
}

QListWidget* CUISetDeviceList::GetListWidget() const {
    return m_pUi->listWidget;
}

// A row widget is in one of two places: in the waiting map before it is placed, or set on its item
// in the list afterwards. Asking the list alone would give null for rows far from the view, and
// filtering, marking and searching would miss them.
CListWidgetItemShowDevice* CUISetDeviceList::RowOf(QListWidgetItem* pItem) const {
    if (!pItem) {
        return nullptr;
    }
    if (CListWidgetItemShowDevice* pWaiting = m_mapWaitingRows.value(pItem)) {
        return pWaiting;
    }
    return qobject_cast<CListWidgetItemShowDevice*>(m_pUi->listWidget->itemWidget(pItem));
}

// Moves a row from the waiting map into the list. take() also removes the entry and gives null for
// an item already placed, so the repeated calls from scrolling, resizing and filtering do no harm.
// From setItemWidget on, the list owns the widget.
void CUISetDeviceList::PlaceRow(QListWidgetItem* pItem) {
    CListWidgetItemShowDevice* pRow = m_mapWaitingRows.take(pItem);
    if (!pRow) {
        return;
    }
    m_pUi->listWidget->setItemWidget(pItem, pRow);
    pRow->SetName(pRow->GetName());
}

void CUISetDeviceList::PlaceRowsNearView() {
    if (m_mapWaitingRows.isEmpty()) {
        return;
    }
    QListWidget* pList = m_pUi->listWidget;
    const QRect view = pList->viewport()->rect();
    // One viewport height is added above and below. With a viewport 400 pixels high the band runs
    // from -400 to 799, so rows are already in place when a short scroll brings them into view.
    const QRect near = view.adjusted(0, -view.height(), 0, view.height());
    // From the row at the top of that band (the first row when none is there) down to its bottom.
    for (int i = std::max(0, pList->row(pList->itemAt(QPoint(0, near.top())))); i < pList->count(); ++i) {
        if (pList->isRowHidden(i)) {
            continue;
        }
        QListWidgetItem* pItem = pList->item(i);
        const QRect rect = pList->visualItemRect(pItem);
        // Rows lie from top to bottom, so no later row can reach into the band either. This keeps
        // the cost of a scroll step independent of the number of rows below.
        if (rect.top() > near.bottom()) {
            break;
        }
        if (rect.intersects(near)) {
            PlaceRow(pItem);
        }
    }
}

void CUISetDeviceList::RetranslateTexts() {
    m_pUi->label_nodevice->setText(
        tr("You do not have any camera \npaired to this account\npair a Nimbo Home camera \non your mobile app first"));
}

void CUISetDeviceList::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::LanguageChange) {
        m_pUi->retranslateUi(this);
        globalSetScrollBarWords(m_pUi->listWidget);
        // Runs after retranslateUi, which sets the form's own texts again and could otherwise
        // overwrite this label.
        RetranslateTexts();
    }
    QWidget::changeEvent(pEvent);
}

bool CUISetDeviceList::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pWatched == m_pUi->listWidget) {
        UpdateOnlineTime(pEvent->type());
    } else if (pWatched == m_pUi->listWidget->viewport() &&
               (pEvent->type() == QEvent::Resize || pEvent->type() == QEvent::Show)) {
        PlaceRowsNearView();
    }
    return QWidget::eventFilter(pWatched, pEvent);
}

// Pairs each StartDeviceListOnlineTime with one EndDeviceListOnlineTime by means of
// m_bOnlineTimeRunning. Sliding open over the widths 60, 120 and 195 starts the time once, at 195.
// Sliding shut ends it at width 0; the widths between change nothing. A hide ends it at whatever
// width the list has.
void CUISetDeviceList::UpdateOnlineTime(QEvent::Type eType) {
    // The list is at least this wide when the panel is fully open (the panel is 195 pixels wide here);
    // while it slides open or shut it is narrower.
    const int kFullWidth = 194;
    const QListWidget* pList = m_pUi->listWidget;
    bool bStart = false;
    bool bEnd = false;
    if (eType == QEvent::Show) {
        bStart = pList->width() >= kFullWidth;
    } else if (eType == QEvent::Hide) {
        bEnd = true;
    } else if (eType == QEvent::Resize) {
        bEnd = pList->width() == 0;
        bStart = pList->width() >= kFullWidth && pList->isVisible();
    }
    if (bStart && !m_bOnlineTimeRunning) {
        m_bOnlineTimeRunning = true;
        CQZClientDAMgr::Instance()->StartDeviceListOnlineTime();
    } else if (bEnd && m_bOnlineTimeRunning) {
        m_bOnlineTimeRunning = false;
        CQZClientDAMgr::Instance()->EndDeviceListOnlineTime();
    }
}

void CUISetDeviceList::ClearList() {
    // Reset before the items are deleted, since RowOf would otherwise be given a pointer to a dead
    // item.
    m_pCurrentItem = nullptr;
    QListWidget* pList = m_pUi->listWidget;
    // The row widgets go at once: hundreds of rows left for later deletion would make every row of the
    // rebuild that follows cost more. A row whose menu is still running (this runs inside the menu's or
    // its dialog's loop, or its action led here) deletes itself once the menu has returned.
    for (int i = 0; i < pList->count(); ++i) {
        QListWidgetItem* pItem = pList->item(i);
        CListWidgetItemShowDevice* pRow = RowOf(pItem);
        if (!pRow) {
            continue;
        }
        // remove() both tests whether the row is still waiting and drops the entry, so no key in
        // the map outlives its item.
        if (m_mapWaitingRows.remove(pItem)) {
            delete pRow;  // never shown: no menu can run on it
            continue;
        }
        pList->removeItemWidget(pItem);
        if (pRow->IsMenuRunning()) {
            pRow->DiscardAfterMenu();
        } else {
            delete pRow;
        }
    }
    pList->clear();
}

// Makes the item and its row widget. A negative iRow appends, any other value inserts at that
// position. The widget only goes into the waiting map, so a caller that adds to a list on show has
// to call PlaceRowsNearView afterwards. An iType of 0 gives the kind for four cameras, any other
// value the kind for nine.
QListWidgetItem* CUISetDeviceList::AddGroupRow(const STRU_CAMERA_GROUP_INFO& group, int iRow) {
    auto* pItem = new QListWidgetItem;
    pItem->setSizeHint(QSize(DEF_DEVICELIST_ITEM_WIDTH, DEF_DEVICELIST_ITEM_HEIGHT));
    // The row's widget draws the name: the item carries it for screen readers.
    pItem->setData(Qt::AccessibleTextRole, group.strName);
    if (iRow < 0) {
        m_pUi->listWidget->addItem(pItem);
    } else {
        m_pUi->listWidget->insertItem(iRow, pItem);
    }
    auto* pRow = new CListWidgetItemShowDevice(m_pUi->listWidget);
    m_mapWaitingRows.insert(pItem, pRow);
    pRow->SetKind(group.iType == 0 ? enum_devicelist_item_group4 : enum_devicelist_item_group9);
    pRow->SetName(group.strName);
    pRow->SetKey(QString::number(group.iGroupId));
    pRow->LoadBkImage();
    // Both slots find their group through sender(), so they work only when called by a row's
    // signal and do nothing when called directly.
    connect(pRow, &CListWidgetItemShowDevice::signal_RemoveMe, this, &CUISetDeviceList::slot_removeCameraGroup);
    connect(pRow, &CListWidgetItemShowDevice::signal_EditMeGroup, this, &CUISetDeviceList::slot_editCameraGroup);
    return pItem;
}

// Finds out what the main area shows, so that its row can be marked. Show mode 1 gives a camera's
// key and leaves the group id at -1; modes 2 and 3 give a group's key and its number. In other
// modes the filter of the alert page counts, if that page is open: a filter on group 7 gives "7"
// and 7, a filter on a camera gives its uid and -1. With nothing to mark, the key is empty and the
// id -1.
void CUISetDeviceList::CurrentKey(QString* pKey, int* pGroupId) const {
    pKey->clear();
    *pGroupId = -1;
    ICameraShowMgr* pShows = globalGetCameraShowMgr();
    const int iShowMode = pShows ? pShows->GetShowMode() : 0;
    if (iShowMode == 1) {
        *pKey = pShows->GetShownID();
    } else if (iShowMode == 2 || iShowMode == 3) {
        *pKey = pShows->GetShownID();
        ToGroupId(*pKey, pGroupId);
    } else {
        auto* pVideo = globalGetInterface<IUIQZVideoShowMain>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN);
        auto* pAlerts = globalGetInterface<IUIAlertMsgList>(DEF_QZ_INTERFACE_ID_UIALERTMSGLIST);
        if (pVideo && pAlerts && pVideo->GetCurrentPage() == DEF_VIDEOSHOW_PAGE_ALERTMSG) {
            const auto [bIsGroup, strKey] = pAlerts->GetCurrentFilter();
            if (!strKey.isEmpty()) {
                *pKey = strKey;
                if (bIsGroup) {
                    ToGroupId(strKey, pGroupId);
                }
            }
        }
    }
}

void CUISetDeviceList::BuildDeviceList() {
    ClearList();
    QListWidget* pList = m_pUi->listWidget;
    // The list is hidden while its rows go in: the rows are then laid out and shown once, together,
    // rather than one by one into a visible list.
    const bool bListShown = !pList->isHidden();
    pList->hide();
    // A row for every group and camera: the filter only hides rows, so a keystroke makes none.
    std::list<STRU_CAMERA_GROUP_INFO> listGroups;
    CCameraGroupCache::GetInstance()->FindCameraGroupsByName(QString(), listGroups);
    for (const STRU_CAMERA_GROUP_INFO& group : listGroups) {
        AddGroupRow(group, -1);
    }

    // The memberships of all cameras are fetched once, before the loop, instead of asking the
    // store for each row. A camera that is in no group has no entry and gets no marks.
    typeCameraGroupsOfCameras mapGroupsOfCameras;
    CCameraGroupCache::GetInstance()->GetGroupsOfCameras(mapGroupsOfCameras);
    typeDeviceInfoMap mapDevices;
    CQZUserInfoMgr::GetInstance()->FindDevicesByName(QString(), mapDevices);
    for (const auto& entry : mapDevices) {
        const STRU_DEVICE_INFO& device = entry.second;
        auto* pItem = new QListWidgetItem;
        pItem->setSizeHint(QSize(DEF_DEVICELIST_ITEM_WIDTH, DEF_DEVICELIST_ITEM_HEIGHT));
        pItem->setData(Qt::AccessibleTextRole, device.name);
        pList->addItem(pItem);
        auto* pRow = new CListWidgetItemShowDevice(pList);
        m_mapWaitingRows.insert(pItem, pRow);
        pRow->SetKind(enum_devicelist_item_camera);
        pRow->SetName(device.name);
        pRow->SetKey(device.uid);
        pRow->SetNeedPinCode(device.hasPincode, false);
        pRow->LoadBkImage();
        const auto it = mapGroupsOfCameras.find(device.uid);
        if (it != mapGroupsOfCameras.end()) {
            typeGroupMarks listMarks;
            for (const auto& mark : it->second) {
                listMarks.append(qMakePair(mark.first, mark.second));
            }
            pRow->SetGroupMarks(listMarks);
        }
    }
    // Needs all rows in the list: it hides those that do not match, picks the current row and sets
    // the load state from the number left.
    ApplyFilter();
    pList->setVisible(bListShown);
    // The call inside ApplyFilter ran while the list was still hidden; this one goes by the layout
    // after the list has its old visibility back.
    PlaceRowsNearView();
    if (ICameraShowMgr* pShows = globalGetCameraShowMgr()) {
        pShows->RefreshAfterDeviceListChanged();
    }
}

// Hides the rows whose name does not contain the filter text, ignoring case; an empty filter shows
// all. The current row is worked out anew from CurrentKey instead of being carried over, because
// after a rebuild the old items are gone. If the filter hides the matching row, no row is current.
void CUISetDeviceList::ApplyFilter() {
    QString strCurrentKey;
    int iCurrentGroupId = -1;
    CurrentKey(&strCurrentKey, &iCurrentGroupId);
    QListWidget* pList = m_pUi->listWidget;
    m_pCurrentItem = nullptr;
    pList->setCurrentItem(nullptr);
    pList->clearSelection();
    int iShown = 0;
    for (int i = 0; i < pList->count(); ++i) {
        QListWidgetItem* pItem = pList->item(i);
        CListWidgetItemShowDevice* pRow = RowOf(pItem);
        const bool bShown =
            pRow && (m_strFilter.isEmpty() || pRow->GetName().contains(m_strFilter, Qt::CaseInsensitive));
        pList->setRowHidden(i, !bShown);
        if (!bShown) {
            continue;
        }
        ++iShown;
        // A group row and a camera row could carry the same key text, so the group id decides
        // which kind may match. With group 7 on show, iCurrentGroupId is 7 and only the group row
        // with key "7" is marked; with a camera on show it is -1 and group rows are passed over.
        const bool bCurrent = IsGroupKind(pRow->GetKind())
                                  ? iCurrentGroupId >= 0 && pRow->GetKey() == QString::number(iCurrentGroupId)
                                  : iCurrentGroupId < 0 && !strCurrentKey.isEmpty() && pRow->GetKey() == strCurrentKey;
        if (bCurrent && !m_pCurrentItem) {
            // Setting the current item in code does not emit itemClicked, so this marks the row
            // without opening it again.
            pList->setCurrentItem(pItem);
            m_pCurrentItem = pItem;
        }
    }
    pList->scrollToTop();
    PlaceRowsNearView();
    if (iShown > 0) {
        SetLoadState(0);
        m_pUi->pushButton_CreateCameraGroup->setEnabled(true);
    } else {
        SetLoadState(2);
        m_pUi->pushButton_CreateCameraGroup->setEnabled(false);
    }
}

void CUISetDeviceList::StartRefresh() {
    ClearList();
    m_pUi->pushButton_CreateCameraGroup->setEnabled(false);
    if (ILogicDeivceList* pLogic = DeviceListLogic()) {
        pLogic->Refresh();
    }
}

void CUISetDeviceList::SetLoadingDots(int iLeft, int iMiddle, int iRight) {
    m_pUi->widget_load1->setStyleSheet(DotStyle(iLeft));
    m_pUi->widget_load2->setStyleSheet(DotStyle(iMiddle));
    m_pUi->widget_load3->setStyleSheet(DotStyle(iRight));
}

// State 0 shows the list, 1 the moving dots, 2 the empty page and 3 the failure text. States 1 and
// 3 share page_2, so each has to show its own widgets and hide those of the other. An unknown
// value returns before m_iLoadState is written and changes nothing.
void CUISetDeviceList::SetLoadState(int iState) {
    switch (iState) {
    case 0:
        StopLoadingAnimation();
        m_pUi->stackedWidget->setCurrentWidget(m_pUi->page);
        break;
    case 1:
        m_pUi->stackedWidget->setCurrentWidget(m_pUi->page_2);
        m_pUi->label_devicelistfail->hide();
        m_pUi->widget_load1->show();
        m_pUi->widget_load2->show();
        m_pUi->widget_load3->show();
        SetLoadingDots(1, 2, 3);
        StartLoadingAnimation();
        break;
    case 2:
        StopLoadingAnimation();
        m_pUi->stackedWidget->setCurrentWidget(m_pUi->page_empty);
        break;
    case 3:
        StopLoadingAnimation();
        m_pUi->stackedWidget->setCurrentWidget(m_pUi->page_2);
        m_pUi->widget_load1->hide();
        m_pUi->widget_load2->hide();
        m_pUi->widget_load3->hide();
        m_pUi->label_devicelistfail->show();
        break;
    default:
        return;
    }
    m_iLoadState = iState;
}

void CUISetDeviceList::StartLoadingAnimation() {
    // Stopping first keeps at most one timer running; entering state 1 twice would otherwise lose
    // the id of the first timer, which could then not be stopped.
    StopLoadingAnimation();
    m_iLoadTimerId = startTimer(kLoadAnimationMs);
    m_iLoadStep = 0;
}

void CUISetDeviceList::StopLoadingAnimation() {
    if (m_iLoadTimerId != 0) {
        killTimer(m_iLoadTimerId);
        m_iLoadTimerId = 0;
    }
}

void CUISetDeviceList::timerEvent(QTimerEvent* pEvent) {
    if (pEvent->timerId() != m_iLoadTimerId || m_iLoadTimerId == 0) {
        QWidget::timerEvent(pEvent);
        return;
    }
    // The step runs 1, 2, 0, 1 and so on. After the opening picture 1-2-3 the dots show 2-1-3,
    // 3-2-1 and 1-3-2 in turn, so the opening picture appears only when loading starts.
    m_iLoadStep = (m_iLoadStep + 1) % 3;
    if (m_iLoadStep == 1) {
        SetLoadingDots(2, 1, 3);
    } else if (m_iLoadStep == 2) {
        SetLoadingDots(3, 2, 1);
    } else {
        SetLoadingDots(1, 3, 2);
    }
}

// Looks only at rows the filter leaves visible, so a camera that is filtered out counts as not
// found. The kind is compared along with the key because a group's number and a camera's uid are
// both plain text.
QListWidgetItem* CUISetDeviceList::FindRow(bool bIsGroup, const QString& strKey) const {
    for (int i = 0; i < m_pUi->listWidget->count(); ++i) {
        if (m_pUi->listWidget->isRowHidden(i)) {
            continue;
        }
        QListWidgetItem* pItem = m_pUi->listWidget->item(i);
        CListWidgetItemShowDevice* pRow = RowOf(pItem);
        if (pRow && IsGroupKind(pRow->GetKind()) == bIsGroup && pRow->GetKey() == strKey) {
            return pItem;
        }
    }
    return nullptr;
}

// Finds the item of a row widget, whether the widget is already set on its item or still waiting.
// Hidden rows are searched too. The pointer is only compared, never followed.
QListWidgetItem* CUISetDeviceList::ItemOfRow(QObject* pRow) const {
    for (int i = 0; i < m_pUi->listWidget->count(); ++i) {
        QListWidgetItem* pItem = m_pUi->listWidget->item(i);
        if (m_pUi->listWidget->itemWidget(pItem) == pRow || m_mapWaitingRows.value(pItem) == pRow) {
            return pItem;
        }
    }
    return nullptr;
}

// Shows what a row stands for. For a camera, the last accepted PIN code is dropped first if asked,
// then the row's PIN state is brought up to date, and only then is the camera shown. The two flags
// have no effect on a group row, whose current members are read from the store by id.
void CUISetDeviceList::OpenItem(QListWidgetItem* pItem, bool bClearPinCode, bool bBackFromCloud) {
    CListWidgetItemShowDevice* pRow = RowOf(pItem);
    if (!pRow) {
        return;
    }
    ICameraShowMgr* pShows = globalGetCameraShowMgr();
    if (pRow->GetKind() == enum_devicelist_item_camera) {
        if (bClearPinCode) {
            globalClearLastAcceptedPinCode();
        }
        pRow->SetNeedPinCode(CQZUserInfoMgr::GetInstance()->GetDeviceHasPinCode(pRow->GetKey()), true);
        if (pShows) {
            pShows->ShowOneCamera(pRow->GetKey(), bBackFromCloud);
        }
        return;
    }
    int iId = 0;
    if (ToGroupId(pRow->GetKey(), &iId) && pShows) {
        pShows->ShowCameraGroup(pRow->GetKey(), CCameraGroupCache::GetInstance()->GetCameraGroup(iId));
    }
}

// Asks the logic about the PIN code state of the camera being left or, for a group, of each member
// the account still knows. It leaves m_pCurrentItem as it is, so resetting or replacing that
// pointer is up to the caller.
void CUISetDeviceList::LeaveItem(QListWidgetItem* pItem) {
    CListWidgetItemShowDevice* pRow = RowOf(pItem);
    ILogicDeivceList* pLogic = DeviceListLogic();
    if (!pRow || !pLogic) {
        return;
    }
    if (pRow->GetKind() == enum_devicelist_item_camera) {
        pLogic->SendIsHavePinCode(pRow->GetKey());
        return;
    }
    int iId = 0;
    if (!ToGroupId(pRow->GetKey(), &iId)) {
        return;
    }
    const STRU_CAMERA_GROUP_INFO group = CCameraGroupCache::GetInstance()->GetCameraGroup(iId);
    for (const auto& member : group.mapMembers) {
        STRU_DEVICE_INFO device;
        if (CQZUserInfoMgr::GetInstance()->GetCameraDeviceInfoByDeviceID(member.second, &device)) {
            pLogic->SendIsHavePinCode(member.second);
        }
    }
}

void CUISetDeviceList::slot_itemClicked(QListWidgetItem* item) {
    if (!item) {
        return;
    }
    ICameraShowMgr* pShows = globalGetCameraShowMgr();
    if (item == m_pCurrentItem) {
        CListWidgetItemShowDevice* pRow = RowOf(item);
        // A second click on the open row does not load the view again; it only puts the focus on a
        // PIN entry that is waiting. The mode is compared directly with the row's kind, so the
        // enum values must stay equal to the show modes 1, 2 and 3. If something else is on show,
        // the row is opened again.
        if (pRow && pShows && pShows->GetShowMode() == pRow->GetKind() && pShows->GetShownID() == pRow->GetKey()) {
            pShows->FocusPinCodeIfWaiting();
            return;
        }
        OpenItem(m_pCurrentItem, true, false);
        return;
    }
    // The list has already moved its highlight to the clicked row by the time this slot runs, so a
    // refusal has to move it back.
    if (pShows && !pShows->ConfirmLeaveLiveView()) {
        // The user keeps a running local recording: the highlight goes back to the open row.
        if (m_pCurrentItem) {
            m_pUi->listWidget->setCurrentItem(m_pCurrentItem);
        } else {
            m_pUi->listWidget->clearSelection();
        }
        return;
    }
    if (m_pCurrentItem) {
        // Uses the old item, so it must come before m_pCurrentItem changes.
        LeaveItem(m_pCurrentItem);
        m_pCurrentItem = nullptr;
    }
    m_pCurrentItem = item;
    OpenItem(item, true, false);
}

// Moves only the highlight and m_pCurrentItem; OpenItem is not called, so the main area stays as
// it is. A group key that is not a number is turned away before anything changes.
void CUISetDeviceList::SelectItemAndOpen(bool bIsGroup, QString strKey) {
    if (bIsGroup && !ToGroupId(strKey, nullptr)) {
        return;
    }
    if (CListWidgetItemShowDevice* pCurrent = RowOf(m_pCurrentItem)) {
        if (IsGroupKind(pCurrent->GetKind()) == bIsGroup) {
            if (pCurrent->GetKey() == strKey) {
                return;
            }
            LeaveItem(m_pCurrentItem);
            m_pUi->listWidget->clearSelection();
            m_pCurrentItem = nullptr;
        }
    }
    if (QListWidgetItem* pMatch = FindRow(bIsGroup, strKey)) {
        m_pCurrentItem = pMatch;
        m_pUi->listWidget->setCurrentItem(pMatch);
    }
}

// Selects a row and opens it. The result is true when the row is current afterwards. If it already
// was, nothing is opened again; ReopenCurrentItem serves that case. The result is false for a
// group key that is not a number and for a row that is absent or hidden by the filter.
bool CUISetDeviceList::SelectItemAndOpenWithMode(bool bIsGroup, QString strKey, bool bClearPinCode,
                                                 bool bBackFromCloud) {
    if (bIsGroup && !ToGroupId(strKey, nullptr)) {
        return false;
    }
    if (CListWidgetItemShowDevice* pCurrent = RowOf(m_pCurrentItem)) {
        if (IsGroupKind(pCurrent->GetKind()) == bIsGroup) {
            if (pCurrent->GetKey() == strKey) {
                return true;
            }
            LeaveItem(m_pCurrentItem);
            m_pCurrentItem = nullptr;
        }
    }
    QListWidgetItem* pMatch = FindRow(bIsGroup, strKey);
    if (!pMatch) {
        return false;
    }
    m_pCurrentItem = pMatch;
    m_pUi->listWidget->setCurrentItem(pMatch);
    OpenItem(pMatch, bClearPinCode, bIsGroup ? false : bBackFromCloud);
    return true;
}

// Clears the highlight and the list's current item, then leaves the open row. LeaveItem still
// needs the item, so the pointer is reset last.
void CUISetDeviceList::ClearSelection() {
    m_pUi->listWidget->clearSelection();
    m_pUi->listWidget->setCurrentItem(nullptr);
    if (m_pCurrentItem) {
        LeaveItem(m_pCurrentItem);
        m_pCurrentItem = nullptr;
    }
}

// Returns false and writes nothing when no row is current. Either pointer may be null if the
// caller does not need that value.
bool CUISetDeviceList::GetCurrentItem(bool* pIsGroup, QString* pKey) {
    CListWidgetItemShowDevice* pRow = RowOf(m_pCurrentItem);
    if (!pRow) {
        return false;
    }
    if (pIsGroup) {
        *pIsGroup = pRow->GetKind() != enum_devicelist_item_camera;
    }
    if (pKey) {
        *pKey = pRow->GetKey();
    }
    return true;
}

void CUISetDeviceList::ReopenCurrentItem(bool bClearPinCode, bool bBackFromCloud) {
    if (m_pCurrentItem) {
        OpenItem(m_pCurrentItem, bClearPinCode, bBackFromCloud);
    }
}

// While the group dialog is open the filter stays as it is. Otherwise an open filter line is
// closed, which also brings back the rows it had hidden.
void CUISetDeviceList::CloseMenuOrFilter() {
    if (m_pCreateDlg && m_pCreateDlg->isVisible()) {
        return;
    }
    if (m_pUi->stackedWidget_title->currentWidget() == m_pUi->page_4) {
        slot_btnclick_cancelFilter();
    }
}

void CUISetDeviceList::slot_btnClickBindDevice() {
    ICameraShowMgr* pShows = globalGetCameraShowMgr();
    // Asked before the selection is cleared, so a refusal leaves both the list and the open view
    // untouched.
    if (pShows && !pShows->ConfirmLeaveLiveView()) {
        return;
    }
    ClearSelection();
    if (auto* pVideo = globalGetInterface<IUIQZVideoShowMain>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN)) {
        pVideo->SetPage(DEF_VIDEOSHOW_PAGE_BINDDEVICE);
    }
}

void CUISetDeviceList::slot_btnClickRefresh() {
    ClearList();
    m_pUi->pushButton_CreateCameraGroup->setEnabled(false);
    if (ICameraShowMgr* pShows = globalGetCameraShowMgr()) {
        pShows->SaveLastFramesOfAllTiles();
    }
    if (ILogicDeivceList* pLogic = DeviceListLogic()) {
        pLogic->Refresh();
    }
}

void CUISetDeviceList::slot_btnClickCreateCameraGroup() {
    CCameraGroupCache* pGroups = CCameraGroupCache::GetInstance();
    if (pGroups->GetCameraGroupCount() >= DEF_CAMERA_GROUP_MAX) {
        globalShowCommonDlg(
            tr("You can create up to %1 camera groups ,\n you have created the maximum number of groups allowed")
                .arg(DEF_CAMERA_GROUP_MAX),
            1);
        return;
    }
    const int iChosen = CUICameraGroupCreateSelectType::ChooseType(this);
    int iMaxCount = 0;
    int iType = 0;
    // Links the dialog's choice to the stored type: 2 means four cameras and type 0, 3 means nine
    // cameras and type 1. A dialog closed without a choice gives 0 and ends here.
    if (iChosen == 2) {
        iMaxCount = 4;
        iType = 0;
    } else if (iChosen == 3) {
        iMaxCount = 9;
        iType = 1;
    } else {
        return;
    }
    delete m_pCreateDlg;
    m_pCreateDlg =
        new CUICameraGroupCreate(iMaxCount, this, DEF_CAMERA_GROUP_DLG_CREATE, QString(), typeCameraGroupMembers());
    const QRect rect = globalCalcPopupRect(m_pCreateDlg);
    if (!rect.isNull()) {
        m_pCreateDlg->setGeometry(rect);
    }
    m_pCreateDlg->exec();
    // Only result 1 stores a group. The store gives out the id, so AddCameraGroup has to run
    // before the marks and the new row, which both use it. The list is not rebuilt; the camera
    // rows get the new mark one by one.
    if (m_pCreateDlg && m_pCreateDlg->GetResult() == 1) {
        const QString strName = m_pCreateDlg->GetGroupName();
        typeCameraGroupMembers mapMembers;
        m_pCreateDlg->GetSelectedCameras(mapMembers);
        STRU_CAMERA_GROUP_INFO group;
        group.iGroupId = pGroups->AddCameraGroup(strName, iType, mapMembers);
        group.strName = strName;
        group.iType = iType;
        group.mapMembers = mapMembers;
        AddGroupMarkToCameraRows(group.iGroupId, strName, mapMembers);
        // The newest group comes after the groups made before it, in the order every rebuild (a sign-in's
        // too) lists them: the group rows lead the list.
        QListWidget* pList = m_pUi->listWidget;
        // Counts past the leading group rows. With two groups followed by five cameras the loop
        // stops at 2, so the new row lands between the last group and the first camera.
        int iRow = 0;
        while (iRow < pList->count() && RowOf(pList->item(iRow)) && IsGroupKind(RowOf(pList->item(iRow))->GetKind())) {
            ++iRow;
        }
        AddGroupRow(group, iRow);
        PlaceRowsNearView();
    }
    delete m_pCreateDlg;
    m_pCreateDlg = nullptr;
}

void CUISetDeviceList::slot_editCameraGroup() {
    auto* pRow = qobject_cast<CListWidgetItemShowDevice*>(sender());
    int iId = 0;
    if (!pRow || !ToGroupId(pRow->GetKey(), &iId)) {
        return;
    }
    CCameraGroupCache* pGroups = CCameraGroupCache::GetInstance();
    // A copy of the group as it was before the dialog, needed below to see whether anything
    // changed.
    const STRU_CAMERA_GROUP_INFO group = pGroups->GetCameraGroup(iId);
    const int iCapacity = group.iType == 1 ? 9 : 4;
    CUICameraGroupCreate dialog(iCapacity, this, DEF_CAMERA_GROUP_DLG_EDIT, group.strName, group.mapMembers);
    const QRect rect = globalCalcPopupRect(&dialog);
    if (!rect.isNull()) {
        dialog.setGeometry(rect);
    }
    dialog.exec();
    // From here on only iId is used, not pRow: the list can be rebuilt inside the dialog's own
    // loop, and the row that sent the signal may then be gone.
    if (dialog.GetResult() != 1) {
        return;
    }
    typeCameraGroupMembers mapMembers;
    dialog.GetSelectedCameras(mapMembers);
    const QString strName = dialog.GetGroupName();
    // Grid positions count: a new order of the same cameras is a change the user wants kept.
    if (strName == group.strName && mapMembers == group.mapMembers) {
        return;
    }
    // The store is updated first, because the view and the list below both read the group from it
    // again.
    pGroups->UpdateCameraGroup(iId, strName, group.iType, mapMembers);
    ICameraShowMgr* pShows = globalGetCameraShowMgr();
    if (pShows) {
        const int iMode = pShows->GetShowMode();
        int iShownId = 0;
        if ((iMode == 2 || iMode == 3) && ToGroupId(pShows->GetShownID(), &iShownId) && iShownId == iId) {
            // The group is on show with its old cameras, so it is closed and opened again with the
            // stored members. A group that is not on show needs no such step.
            pShows->CloseAll(false);
            pShows->ShowCameraGroup(QString::number(iId), pGroups->GetCameraGroup(iId));
        }
    }
    BuildDeviceList();
}

void CUISetDeviceList::slot_removeCameraGroup() {
    auto* pRow = qobject_cast<CListWidgetItemShowDevice*>(sender());
    int iId = 0;
    if (!pRow || !ToGroupId(pRow->GetKey(), &iId)) {
        return;
    }
    CCameraGroupCache* pGroups = CCameraGroupCache::GetInstance();
    // Copied before the group is removed, as the member list is still needed to find the camera
    // rows that carry its mark.
    const STRU_CAMERA_GROUP_INFO group = pGroups->GetCameraGroup(iId);
    RemoveGroupMarkFromCameraRows(iId, group.mapMembers);
    pGroups->RemoveCameraGroup(iId);
    if (ICameraShowMgr* pShows = globalGetCameraShowMgr()) {
        const int iMode = pShows->GetShowMode();
        int iShownId = 0;
        if ((iMode == 2 || iMode == 3) && ToGroupId(pShows->GetShownID(), &iShownId) && iShownId == iId) {
            pShows->CloseAll(false);
            ClearSelection();
        }
    }
    if (QListWidgetItem* pItem = ItemOfRow(pRow)) {
        // Covers a group that is selected but not on show, where ClearSelection above did not run.
        // Without it m_pCurrentItem would point at the item deleted below.
        if (pItem == m_pCurrentItem) {
            m_pCurrentItem = nullptr;
        }
        // The row widget sent the signal that runs here: it deletes itself once its menu has returned.
        m_mapWaitingRows.remove(pItem);
        m_pUi->listWidget->removeItemWidget(pItem);
        pRow->DiscardAfterMenu();
        // Deleting a QListWidgetItem also takes it out of its list, so no takeItem is needed.
        delete pItem;
    }
}

// The uids go into a set first, so each row costs one lookup. Hidden rows are marked as well,
// which keeps them right for when the filter is cleared.
void CUISetDeviceList::AddGroupMarkToCameraRows(int iId, const QString& strName,
                                                const typeCameraGroupMembers& mapMembers) {
    QSet<QString> setUids;
    for (const auto& member : mapMembers) {
        setUids.insert(member.second);
    }
    for (int i = 0; i < m_pUi->listWidget->count(); ++i) {
        CListWidgetItemShowDevice* pRow = RowOf(m_pUi->listWidget->item(i));
        if (pRow && pRow->GetKind() == enum_devicelist_item_camera && setUids.contains(pRow->GetKey())) {
            pRow->AddGroupMark(iId, strName);
        }
    }
}

// The counterpart for a removed group: it takes the mark with this id off the member cameras'
// rows, hidden ones included, and leaves the marks of other groups in place.
void CUISetDeviceList::RemoveGroupMarkFromCameraRows(int iId, const typeCameraGroupMembers& mapMembers) {
    QSet<QString> setUids;
    for (const auto& member : mapMembers) {
        setUids.insert(member.second);
    }
    for (int i = 0; i < m_pUi->listWidget->count(); ++i) {
        CListWidgetItemShowDevice* pRow = RowOf(m_pUi->listWidget->item(i));
        if (pRow && pRow->GetKind() == enum_devicelist_item_camera && setUids.contains(pRow->GetKey())) {
            pRow->RemoveGroupMark(iId);
        }
    }
}

// Runs on each keystroke. The rows already exist, so only their visibility and the current row are
// worked out again before the camera view is told.
void CUISetDeviceList::slot_lineedit_filterDeviceNameChanged(QString astrText) {
    m_strFilter = astrText;
    ApplyFilter();
    if (ICameraShowMgr* pShows = globalGetCameraShowMgr()) {
        pShows->RefreshAfterDeviceListChanged();
    }
}

void CUISetDeviceList::slot_btnclick_Filter() {
    m_pUi->lineEdit_filterDeviceName->setFocus(Qt::OtherFocusReason);
    m_pUi->stackedWidget_title->setCurrentWidget(m_pUi->page_4);
}

void CUISetDeviceList::slot_btnclick_cancelFilter() {
    // Emptying the line emits textChanged, and slot_lineedit_filterDeviceNameChanged then shows
    // all rows again. If the line was already empty, Qt emits nothing and the rows need no change.
    m_pUi->lineEdit_filterDeviceName->setText(QString());
    m_pUi->stackedWidget_title->setCurrentWidget(m_pUi->page_3);
}
