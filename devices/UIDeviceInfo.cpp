/*
 * Fills the side-panel page from the row that is current in the device list. RefreshDeviceInfo
 * asks IUIDeviceList for that row, picks one of three stack pages and hands the key to
 * ShowCameraInfo or ShowCameraGroupInfo, which read names and ids from CQZUserInfoMgr and
 * CCameraGroupCache. An id that is still empty is requested through ILogicDeivceList and shown
 * blank; OnDeviceNameChanged writes it in when it arrives. Names and ids are shown elided, so the
 * event filters elide them again on each resize.
 */
#include "UIDeviceInfo.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOption>

#include "GlobalHelper.h"
#include "GlobalWidgetHelper.h"
#include "cache/CameraGroupCache.h"
#include "interface/ILogicDeivceList.h"
#include "interface/IUIDeviceList.h"
#include "session/QZUserInfoMgr.h"
#include "ui_UIDeviceInfo.h"
#include "ui_UIDeviceInfoCameraGroupItem.h"

namespace {

// Indexes into stackedWidget, so they must follow the order of the pages in the form.
const int kPageCamera = 0;
const int kPageGroup = 1;
const int kPageEmpty = 2;

}  // namespace

CUIDeviceInfoCameraGroupItem::CUIDeviceInfoCameraGroupItem(QWidget* pParent)
    : QWidget(pParent), m_pUi(new Ui::CUIDeviceInfoCameraGroupItem) {
    m_pUi->setupUi(this);
    // The layout can change the width of these two after SetName and SetId have run; eventFilter
    // uses their resize events to elide the text again.
    m_pUi->label_CameraName->installEventFilter(this);
    m_pUi->lineEdit_CameraNum->installEventFilter(this);
}

CUIDeviceInfoCameraGroupItem::~CUIDeviceInfoCameraGroupItem() {
    delete m_pUi;
}

void CUIDeviceInfoCameraGroupItem::SetName(const QString& strName) {
    globalSetLabelElidedText(m_pUi->label_CameraName, strName, 0);
}

void CUIDeviceInfoCameraGroupItem::SetId(const QString& strId) {
    globalSetLineEditElidedText(m_pUi->lineEdit_CameraNum, strId, 0);
}

QString CUIDeviceInfoCameraGroupItem::GetName() const {
    return m_pUi->label_CameraName->text();
}

QString CUIDeviceInfoCameraGroupItem::GetId() const {
    return m_pUi->lineEdit_CameraNum->text();
}

bool CUIDeviceInfoCameraGroupItem::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pEvent->type() == QEvent::Resize) {
        if (pWatched == m_pUi->label_CameraName) {
            globalResetLabelElidedText(m_pUi->label_CameraName, 0);
        } else if (pWatched == m_pUi->lineEdit_CameraNum) {
            globalResetLineEditElidedText(m_pUi->lineEdit_CameraNum, 0);
        }
    }
    // The resize is only observed here: the base class does not consume it, so the watched widget
    // still handles it.
    return QWidget::eventFilter(pWatched, pEvent);
}

void CUIDeviceInfoCameraGroupItem::paintEvent(QPaintEvent*) {
    // Draws the style sheet's background, which a plain QWidget subclass does not do by itself.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

CUIDeviceInfo::CUIDeviceInfo(QWidget* pParent) : QWidget(pParent), m_pUi(new Ui::CUIDeviceInfo) {
    m_pUi->setupUi(this);
    m_pUi->verticalLayout_4->setAlignment(Qt::AlignTop | Qt::AlignVCenter);
    m_pUi->stackedWidget->setCurrentIndex(kPageGroup);
    m_pUi->label_devicename->installEventFilter(this);
    m_pUi->lineEdit_deviceid->installEventFilter(this);
    m_pUi->label_groupname->installEventFilter(this);
}

CUIDeviceInfo::~CUIDeviceInfo() {
    ClearGroupItems();
    delete m_pUi;
}

int CUIDeviceInfo::GetCurrentPage() const {
    return m_pUi->stackedWidget->currentIndex();
}

QList<CUIDeviceInfoCameraGroupItem*> CUIDeviceInfo::GetGroupItems() const {
    return m_listGroupItems;
}

// Qt takes a deleted widget out of its layout and its parent, so verticalLayout_4 needs no step of
// its own. Both containers are emptied right after, because their pointers are dead from then on.
void CUIDeviceInfo::ClearGroupItems() {
    // Every row goes, also one whose map entry a later row of the same camera replaced.
    qDeleteAll(m_listGroupItems);
    m_listGroupItems.clear();
    m_mapGroupItems.clear();
}

void CUIDeviceInfo::RefreshDeviceInfo() {
    // The old rows go before anything is decided, so none of the three outcomes (hint, camera,
    // group) keeps rows of an earlier group.
    ClearGroupItems();
    bool bIsGroup = false;
    QString strKey;
    IUIDeviceList* pDeviceList = globalGetInterface<IUIDeviceList>(DEF_QZ_INTERFACE_ID_UIDEVICELIST);
    // A missing device list, no current row and an empty key all lead to the hint page.
    if (!pDeviceList || !pDeviceList->GetCurrentItem(&bIsGroup, &strKey) || strKey.isEmpty()) {
        m_pUi->stackedWidget->setCurrentIndex(kPageEmpty);
        return;
    }
    if (bIsGroup) {
        m_pUi->stackedWidget->setCurrentIndex(kPageGroup);
        ShowCameraGroupInfo(strKey);
    } else {
        m_pUi->stackedWidget->setCurrentIndex(kPageCamera);
        ShowCameraInfo(strKey);
    }
}

// Gives the id to show right now and never waits. With an empty strP2PId it asks the logic for the
// camera's details and returns an empty text; SetGroupItemId or OnDeviceNameChanged fills the
// field later.
QString CUIDeviceInfo::IdTextOf(const QString& strUid, const QString& strP2PId) const {
    if (!strP2PId.isEmpty()) {
        return strP2PId;
    }
    if (ILogicDeivceList* pLogic = globalGetInterface<ILogicDeivceList>(DEF_QZ_INTERFACE_ID_LOGICDEVICELIST)) {
        pLogic->GetDeviceInfo(strUid);
    }
    return QString();
}

void CUIDeviceInfo::ShowCameraInfo(QString strUid) {
    STRU_DEVICE_INFO device;
    if (!CQZUserInfoMgr::GetInstance()->GetCameraDeviceInfoByDeviceID(strUid, &device)) {
        return;
    }
    globalSetLabelElidedText(m_pUi->label_devicename, device.name, 10);
    globalSetLineEditElidedText(m_pUi->lineEdit_deviceid, IdTextOf(strUid, device.p2pId), 10);
}

void CUIDeviceInfo::ShowCameraGroupInfo(QString strGroupKey) {
    bool bOk = false;
    // A group key is a decimal number as text: "12" gives id 12, while "12a" or an empty key fails
    // the conversion and ends the method.
    const int iId = strGroupKey.toInt(&bOk, 10);
    if (!bOk) {
        return;
    }
    // The stored group: its name and its members in grid order.
    const STRU_CAMERA_GROUP_INFO group = CCameraGroupCache::GetInstance()->GetCameraGroup(iId);
    globalSetLabelElidedText(m_pUi->label_groupname, group.strName, 0);
    m_pUi->label_GroupItemCount->setText(tr("Live Feeds:%1").arg(group.mapMembers.size()));
    for (const auto& member : group.mapMembers) {
        STRU_DEVICE_INFO device;
        // A member that the account data does not know gets no row; the other rows keep their grid
        // order.
        if (!CQZUserInfoMgr::GetInstance()->GetCameraDeviceInfoByDeviceID(member.second, &device)) {
            continue;
        }
        const QString strId = IdTextOf(member.second, device.p2pId);
        auto* pItem = new CUIDeviceInfoCameraGroupItem(this);
        m_mapGroupItems.insert(member.second, pItem);
        m_listGroupItems.append(pItem);
        m_pUi->verticalLayout_4->addWidget(pItem);
        // SetGroupItemId looks rows up by this uid, so an id that arrives later can find its row.
        pItem->SetUid(member.second);
        pItem->SetName(device.name);
        pItem->SetId(strId);
    }
}

void CUIDeviceInfo::SetGroupItemId(QString strUid, QString strP2PId) {
    for (CUIDeviceInfoCameraGroupItem* pItem : std::as_const(m_listGroupItems)) {
        if (pItem->GetUid() == strUid) {
            pItem->SetId(strP2PId);
            return;
        }
    }
}

// Writes the id only where it is on show: into the camera's row when a group is current, or into
// the camera page when the current key is this camera. For other cameras nothing happens here;
// RefreshDeviceInfo reads the stored data again when one of them is selected.
void CUIDeviceInfo::OnDeviceNameChanged(QString strUid, QString strP2PId) {
    bool bIsGroup = false;
    QString strKey;
    IUIDeviceList* pDeviceList = globalGetInterface<IUIDeviceList>(DEF_QZ_INTERFACE_ID_UIDEVICELIST);
    if (!pDeviceList || !pDeviceList->GetCurrentItem(&bIsGroup, &strKey) || strKey.isEmpty()) {
        return;
    }
    if (bIsGroup) {
        SetGroupItemId(strUid, strP2PId);
    } else if (strKey == strUid) {
        globalSetLineEditElidedText(m_pUi->lineEdit_deviceid, strP2PId, 0);
    }
}

// The last argument repeats the one used by ShowCameraInfo (10) and ShowCameraGroupInfo (0), so a
// resize elides the text by the same measure.
bool CUIDeviceInfo::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pEvent->type() == QEvent::Resize) {
        if (pWatched == m_pUi->label_devicename) {
            globalResetLabelElidedText(m_pUi->label_devicename, 10);
        } else if (pWatched == m_pUi->lineEdit_deviceid) {
            globalResetLineEditElidedText(m_pUi->lineEdit_deviceid, 10);
        } else if (pWatched == m_pUi->label_groupname) {
            globalResetLabelElidedText(m_pUi->label_groupname, 0);
        }
    }
    return QWidget::eventFilter(pWatched, pEvent);
}

void CUIDeviceInfo::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::LanguageChange) {
        m_pUi->retranslateUi(this);
    }
    QWidget::changeEvent(pEvent);
}
