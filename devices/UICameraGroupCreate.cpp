/*
 * Lets the user choose a 2x2 or 3x3 grid, and pick the cameras and the name of a group. The group
 * dialog shows two lists of the same tile class: selectable tiles for the available cameras, and
 * tiles with a remove button for the picked ones. The picked list is the only record of the picks,
 * in grid order; the marks on the available tiles merely follow it, because filtering destroys and
 * rebuilds those tiles. Items and tiles are matched by the device uid, which each item holds under
 * Qt::UserRole. After the dialog closes, the name and the picks are read back through its getters.
 */
#include "UICameraGroupCreate.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>
#include <QToolTip>

#include "GlobalClock.h"
#include "GlobalHelper.h"
#include "GlobalWidgetHelper.h"
#include "ListWidgetShowDeviceList.h"
#include "QZHitTest.h"
#include "interface/ILogicLoadCameraFrameImg.h"
#include "session/QZUserInfoMgr.h"
#include "ui_ListWidgetItemShowDeviceGroup.h"
#include "ui_UICameraGroupCreate.h"
#include "ui_UICameraGroupCreateSelectType.h"

namespace {

// The leading "1" is what the SLOT() macro puts before a signature. The text must match the slot's
// declaration, as it is only looked up at run time.
const char* const kBkImgSlot = "1slot_updateDeviceListItemBKImg(QString,QImage)";
const int kTileWidth = 178;
const int kTileHeight = 120;
const int kErrorShowMs = 5000;

// The result can be null, so each caller tests it before use.
ILogicLoadCameraFrameImg* FrameImages() {
    return globalGetInterface<ILogicLoadCameraFrameImg>(DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG);
}

bool IsOnVisible(const QWidget* pControl, const QWidget* pDialog, const QPoint& pt) {
    return pControl && pControl->isVisible() && globalIsPointOnWidget(pControl, pDialog, pt);
}

}  // namespace

// ---- The choice of the grid -------------------------------------------------------------------------

CUICameraGroupCreateSelectType::CUICameraGroupCreateSelectType(QWidget* pParent)
    : CUIDlgPopupParentOwner(pParent, Qt::FramelessWindowHint), m_pUi(new Ui::CUICameraGroupCreateSelectType) {
    m_pUi->setupUi(this);
    connect(m_pUi->pushButton_close, &QPushButton::clicked, this, &CUICameraGroupCreateSelectType::slot_btnClickClose);
    connect(m_pUi->pushButton_OK, &QPushButton::clicked, this, &CUICameraGroupCreateSelectType::slot_btnClickOK);
    setAttribute(Qt::WA_TranslucentBackground);
    // The previews are plain widgets without code of their own: their clicks, hovering and
    // painting are all handled in eventFilter.
    m_pUi->widget_2x2->installEventFilter(this);
    m_pUi->widget_3x3->installEventFilter(this);
    // The callback reads m_iSelectedType when it is called, so it reports the choice of that
    // moment.
    globalSetClickTaker(m_pUi->widget_2x2, [this] { return m_iSelectedType == DEF_CAMERA_GROUP_TYPE_CHOICE_4; });
    globalSetClickTaker(m_pUi->widget_3x3, [this] { return m_iSelectedType == DEF_CAMERA_GROUP_TYPE_CHOICE_9; });
}

CUICameraGroupCreateSelectType::~CUICameraGroupCreateSelectType() {
    delete m_pUi;
}

// m_bChosen stays false here, which alone makes ChooseType return 0.
void CUICameraGroupCreateSelectType::slot_btnClickClose() {
    m_iSelectedType = 0;
    CloseDialog();
}

void CUICameraGroupCreateSelectType::slot_btnClickOK() {
    m_bChosen = true;
    CloseDialog();
}

// Runs the dialog modally and returns the chosen grid type, or 0 when it was left without OK. A
// null popup rectangle leaves the dialog's own geometry in place. The result is read while the
// dialog still exists on the stack.
int CUICameraGroupCreateSelectType::ChooseType(QWidget* pParent) {
    CUICameraGroupCreateSelectType dialog(pParent);
    const QRect rect = globalCalcPopupRect(&dialog);
    if (!rect.isNull()) {
        dialog.setGeometry(rect);
    }
    dialog.exec();
    // Closed any other way (its close button, the end of the sign-in): nothing chosen.
    return dialog.m_bChosen ? dialog.GetSelectedType() : 0;
}

// A control added to the form has to be listed here as well, or points on it count as empty dialog
// area. Hidden controls do not count.
bool CUICameraGroupCreateSelectType::IsPointOnControl(const QPoint& pt) {
    const QWidget* controls[] = {m_pUi->pushButton_close, m_pUi->widget_2x2, m_pUi->widget_3x3, m_pUi->pushButton_OK};
    for (const QWidget* pControl : controls) {
        if (IsOnVisible(pControl, this, pt)) {
            return true;
        }
    }
    return false;
}

// Serves both previews with one set of rules: the watched widget decides which grid type it stands
// for, and events of other objects go straight on. The handled events are passed to the base class
// too, so the previews still get their normal processing unless the base filter stops it.
bool CUICameraGroupCreateSelectType::eventFilter(QObject* pWatched, QEvent* pEvent) {
    QWidget* pPreview = nullptr;
    int iGrid = 0;
    if (pWatched == m_pUi->widget_2x2) {
        pPreview = m_pUi->widget_2x2;
        iGrid = DEF_CAMERA_GROUP_TYPE_CHOICE_4;
    } else if (pWatched == m_pUi->widget_3x3) {
        pPreview = m_pUi->widget_3x3;
        iGrid = DEF_CAMERA_GROUP_TYPE_CHOICE_9;
    }
    if (pPreview) {
        switch (pEvent->type()) {
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(pEvent)->button() == Qt::LeftButton && m_iSelectedType != iGrid) {
                m_iSelectedType = iGrid;
                // Both previews are repainted, because the one chosen before has to lose its
                // frame.
                m_pUi->widget_2x2->update();
                m_pUi->widget_3x3->update();
            }
            break;
        case QEvent::Enter:
        case QEvent::Leave:
            m_iHoverType = pEvent->type() == QEvent::Enter ? iGrid : 0;
            // A chosen preview looks the same with and without the mouse over it, so it needs no
            // repaint.
            if (m_iSelectedType != iGrid) {
                pPreview->update();
            }
            break;
        case QEvent::Paint:
            // Qt allows a QPainter on a widget only while that widget handles a paint event, so
            // DrawPreview must not be called from elsewhere; use update() instead.
            DrawPreview(pPreview, iGrid);
            break;
        default:
            break;
        }
    }
    return CUIDlgPopupParentOwner::eventFilter(pWatched, pEvent);
}

void CUICameraGroupCreateSelectType::DrawPreview(QWidget* pPreview, int iGrid) {
    QPainter painter(pPreview);
    const int w = pPreview->width();
    const int h = pPreview->height();
    const QColor gridColour(191, 191, 191);
    painter.setPen(QPen(gridColour, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    if (iGrid == DEF_CAMERA_GROUP_TYPE_CHOICE_4) {
        painter.drawLine(w / 2, 0, w / 2, h);
        painter.drawLine(0, h / 2, w, h / 2);
    } else {
        // Dividing before doubling keeps the first two cells equal and leaves the remainder to the
        // last. At a width of 100 the lines fall at 33 and 66, giving cells of 33, 33 and 34.
        painter.drawLine(w / 3, 0, w / 3, h);
        painter.drawLine((w / 3) * 2, 0, (w / 3) * 2, h);
        painter.drawLine(0, h / 3, w, h / 3);
        painter.drawLine(0, (h / 3) * 2, w, (h / 3) * 2);
    }
    if (iGrid == m_iSelectedType || iGrid == m_iHoverType) {
        // The chosen colour wins when a preview is both chosen and under the mouse.
        const QColor frame = iGrid == m_iSelectedType ? QColor(58, 221, 199) : QColor(146, 235, 191);
        painter.setPen(QPen(frame, 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        // The pen is 3 pixels wide and centred on the outline, so the rectangle is drawn inwards
        // to stay visible. At a width of 100 the sides run at 1 and 98 and cover the pixels 0 to 2
        // and 97 to 99.
        painter.drawRect(1, 1, w - 3, h - 3);
    } else {
        painter.drawRect(0, 0, w - 2, h - 2);
    }
}

// ---- A camera tile of the group dialog ---------------------------------------------------------------

CListWidgetItemShowDeviceGroup::CListWidgetItemShowDeviceGroup(QWidget* pList, bool bSelectable)
    : QWidget(pList), m_pUi(new Ui::CListWidgetItemShowDeviceGroup), m_bSelectable(bSelectable) {
    m_pUi->setupUi(this);
    // Stays hidden until SetNeedPinCode turns it on.
    m_pUi->widget->hide();
    // Tiles of the available list show a selection mark and have no remove button; tiles of the
    // picked list are the opposite.
    if (m_bSelectable) {
        m_pUi->pushButton->hide();
        UpdateSelectMark();
    } else {
        connect(m_pUi->pushButton, &QPushButton::clicked, this, &CListWidgetItemShowDeviceGroup::slot_btnClickClose);
    }
}

CListWidgetItemShowDeviceGroup::~CListWidgetItemShowDeviceGroup() {
    if (m_bConnected) {
        if (ILogicLoadCameraFrameImg* pImages = FrameImages()) {
            pImages->DisconnectResult(DEF_FRAMEIMG_KIND_DEVICELISTITEM, this, QString::fromLatin1(kBkImgSlot));
        }
    }
    delete m_pUi;
}

// One picture holds both states side by side. The four numbers cut from the top, right, bottom and
// left: a selected tile drops the left 22 pixels, an unselected one the right 22.
void CListWidgetItemShowDeviceGroup::UpdateSelectMark() {
    m_pUi->widget_2->setStyleSheet(QStringLiteral("#widget_2{border-image:url(:/QZClient/Resources/MultiVideoShow/"
                                                  "MultiVideoShow_CreateGroup_SelectItem.png) %1;}")
                                       .arg(m_bSelected ? QStringLiteral("0 0 0 22") : QStringLiteral("0 22 0 0")));
}

// The full name is kept for the copy in the picked list and for the remove button's words; only
// the label gets the shortened text.
void CListWidgetItemShowDeviceGroup::SetName(const QString& strName) {
    m_strName = strName;
    globalSetControlWords(m_pUi->pushButton, tr("Remove %1").arg(strName));
    // The label's font comes from a style sheet: it must be applied before the text is measured.
    m_pUi->label_deviceName->ensurePolished();
    m_pUi->label_deviceName->setText(
        globalGetElidedText(m_pUi->label_deviceName->fontMetrics(), strName, DEF_DEVICELIST_NAME_WIDTH));
}

// Emits no signal, so the dialog can change the mark from its own slots without being called back.
void CListWidgetItemShowDeviceGroup::SetSelected(bool bSelected) {
    m_bSelected = bSelected;
    if (m_bSelectable) {
        UpdateSelectMark();
    }
    update();
}

// Only switches the state and the overlay. The background is chosen in LoadBkImage, which
// therefore has to be called after this.
void CListWidgetItemShowDeviceGroup::SetNeedPinCode(bool bNeedPinCode) {
    if (m_bNeedPinCode == bNeedPinCode) {
        return;
    }
    m_bNeedPinCode = bNeedPinCode;
    m_pUi->widget->setVisible(bNeedPinCode);
    update();
}

// Shows a built-in picture at once and asks for the camera's last frame, which replaces it when it
// arrives. The key and the PIN state must be set before. A camera that needs a PIN keeps the
// built-in picture, and its stored frame is not requested.
void CListWidgetItemShowDeviceGroup::LoadBkImage() {
    ILogicLoadCameraFrameImg* pImages = FrameImages();
    if (!pImages) {
        return;
    }
    if (m_bNeedPinCode) {
        m_bkImage = pImages->GetGroupBkImg(4);
    } else {
        m_bkImage = pImages->GetGroupBkImg(2);
        // A second connection would deliver each answer twice, hence the flag, which also tells
        // the destructor whether there is something to undo.
        if (!m_bConnected) {
            pImages->ConnectResult(DEF_FRAMEIMG_KIND_DEVICELISTITEM, this, QString::fromLatin1(kBkImgSlot));
            m_bConnected = true;
        }
        pImages->RequestBkImg(DEF_FRAMEIMG_KIND_DEVICELISTITEM, m_strUid);
    }
    update();
}

void CListWidgetItemShowDeviceGroup::slot_btnClickClose() {
    emit signal_itemClose(m_strUid);
}

// The signal reaches all connected tiles, whichever asked, so each one picks out its own camera. A
// frame saved while the dialog is open arrives the same way and refreshes the tile. The PIN test
// drops an answer to a request made before the camera needed a PIN.
void CListWidgetItemShowDeviceGroup::slot_updateDeviceListItemBKImg(QString astrDeviceID, QImage aoImg) {
    if (astrDeviceID == m_strUid && !m_bNeedPinCode) {
        m_bkImage = aoImg;
        update();
    }
}

void CListWidgetItemShowDeviceGroup::mouseReleaseEvent(QMouseEvent* pEvent) {
    if (pEvent->button() == Qt::LeftButton) {
        // The position is in the tile's own coordinates; slot_itemClick maps it to the screen for
        // its tooltip.
        emit signal_itemClick(pEvent->position().toPoint());
    }
    QWidget::mouseReleaseEvent(pEvent);
}

void CListWidgetItemShowDeviceGroup::enterEvent(QEnterEvent* pEvent) {
    m_bUnderMouse = true;
    update();
    QWidget::enterEvent(pEvent);
}

void CListWidgetItemShowDeviceGroup::leaveEvent(QEvent* pEvent) {
    m_bUnderMouse = false;
    update();
    QWidget::leaveEvent(pEvent);
}

// The highlight is drawn first, just outside the picture's area, and the picture then covers any
// part of the line that reaches into it. The name label and the other child widgets are painted
// after this method, so they lie on top.
void CListWidgetItemShowDeviceGroup::paintEvent(QPaintEvent* pEvent) {
    QPainter painter(this);
    const QRect bk = m_pUi->widget_bk->geometry();
    if (m_bSelected || m_bUnderMouse) {
        painter.setPen(QPen(QColor(255, 130, 1), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawRect(bk.adjusted(-1, -1, 1, 1));
    }
    if (!m_bkImage.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(bk, m_bkImage);
    }
    QWidget::paintEvent(pEvent);
}

// ---- The group dialog ----------------------------------------------------------------------------------

CUICameraGroupCreate::CUICameraGroupCreate(int iCapacity, QWidget* pParent, int iMode, const QString& strName,
                                           const typeCameraGroupMembers& mapMembers)
    : CUIDlgPopupParentOwner(pParent, Qt::FramelessWindowHint),
      m_pUi(new Ui::CUICameraGroupCreate),
      m_iCapacity(iCapacity),
      m_iMode(iMode),
      m_strInitName(strName),
      m_mapInitMembers(mapMembers) {
    setAttribute(Qt::WA_TranslucentBackground);
    m_pUi->setupUi(this);
    // The tiles are the lists' rows for screen readers, with the picked tiles' remove buttons.
    globalSetItemWidgetList(m_pUi->listWidget);
    globalSetItemWidgetList(m_pUi->listWidget_Group);
    globalSetScrollBarWords(m_pUi->listWidget);
    globalSetNoFocusRectangleStyle(m_pUi->listWidget);
    globalSetNoFocusRectangleStyle(m_pUi->listWidget_Group);
    connect(m_pUi->pushButton_close, &QPushButton::clicked, this, &CUICameraGroupCreate::slot_btnClickClose);
    connect(m_pUi->pushButton_OK, &QPushButton::clicked, this, &CUICameraGroupCreate::slot_btnClickOK);
    connect(m_pUi->lineEdit_filterdevicename, &QLineEdit::textChanged, this,
            &CUICameraGroupCreate::slot_lineedit_filterDeviceNameChanged);

    // The error strip, centred in the dialog, hidden until an error is shown.
    m_pErrorStrip = new QWidget(this);
    m_pErrorStrip->setObjectName(QStringLiteral("widgeterrorshow"));
    m_pErrorStrip->setAttribute(Qt::WA_StyledBackground);
    m_pErrorStrip->setStyleSheet(QStringLiteral(
        "#widgeterrorshow{background-color:rgb(242,239,223);border:1px solid rgb(224,214,191);border-radius:2px;}"
        "#widget_feedbackerrorflag{border-image:url(:/QZClient/Resources/mainlogin_errorshow_flag.png);}"
        "QLabel{color:rgb(233,112,27);font-size:14px;}"));
    auto* pLayout = new QHBoxLayout(m_pErrorStrip);
    pLayout->setContentsMargins(10, 0, 10, 0);
    pLayout->setSpacing(5);
    m_pErrorFlag = new QWidget(m_pErrorStrip);
    m_pErrorFlag->setObjectName(QStringLiteral("widget_feedbackerrorflag"));
    m_pErrorFlag->setFixedSize(18, 16);
    m_pErrorLabel = new QLabel(m_pErrorStrip);
    m_pErrorLabel->setObjectName(QStringLiteral("label"));
    m_pErrorLabel->setAlignment(Qt::AlignCenter);
    // Keeps a message with markup characters from being shown as rich text.
    m_pErrorLabel->setTextFormat(Qt::PlainText);
    pLayout->addStretch();
    pLayout->addWidget(m_pErrorFlag);
    pLayout->addWidget(m_pErrorLabel);
    pLayout->addStretch();
    // A QRect made from two corner points includes both, so the strip is 344 x 34. In a dialog 800
    // wide, iLeft is (800 - 1 - 343) / 2 = 228 and the right edge is 571, which leaves 228 pixels
    // on each side. The place is computed once and does not follow a later resize.
    const int iLeft = (width() - 1 - 343) / 2;
    const int iTop = (height() - 1 - 33) / 2;
    m_pErrorStrip->setGeometry(QRect(QPoint(iLeft, iTop), QPoint(iLeft + 343, iTop + 33)));
    m_pErrorStrip->hide();

    // Also sets the count and decides, through UpdateCount, whether OK starts enabled.
    FillCameraList();
    m_pUi->lineEdit_gourpname->setFocus();
}

CUICameraGroupCreate::~CUICameraGroupCreate() {
    delete m_pUi;
}

QListWidget* CUICameraGroupCreate::GetAvailableList() const {
    return m_pUi->listWidget;
}

QListWidget* CUICameraGroupCreate::GetPickedList() const {
    return m_pUi->listWidget_Group;
}

QLabel* CUICameraGroupCreate::GetCountLabel() const {
    return m_pUi->label_curcount;
}

// Still returns the last message after the strip has been hidden.
QString CUICameraGroupCreate::GetErrorText() const {
    return m_pErrorLabel->text();
}

QString CUICameraGroupCreate::GetGroupName() const {
    return m_pUi->lineEdit_gourpname->text();
}

// The keys are the positions in the picked list, from 0: picks A and B give 0 for A and 1 for B.
// The map is not emptied first, so entries beyond the last pick survive; pass an empty one.
void CUICameraGroupCreate::GetSelectedCameras(typeCameraGroupMembers& mapMembers) const {
    QListWidget* pList = m_pUi->listWidget_Group;
    for (int i = 0; i < pList->count(); ++i) {
        mapMembers[i] = pList->item(i)->data(Qt::UserRole).toString();
    }
}

bool CUICameraGroupCreate::IsPointOnControl(const QPoint& pt) {
    const QWidget* controls[] = {m_pUi->lineEdit_gourpname, m_pUi->pushButton_close, m_pUi->pushButton_OK,
                                 m_pUi->listWidget,         m_pUi->listWidget_Group, m_pUi->lineEdit_filterdevicename};
    for (const QWidget* pControl : controls) {
        if (IsOnVisible(pControl, this, pt)) {
            return true;
        }
    }
    return false;
}

void CUICameraGroupCreate::AddAvailableTile(const STRU_DEVICE_INFO& device, bool bSelected) {
    auto* pItem = new QListWidgetItem;
    pItem->setSizeHint(QSize(kTileWidth, kTileHeight));
    pItem->setData(Qt::UserRole, device.uid);
    // The tile draws the name: the item carries it for screen readers.
    pItem->setData(Qt::AccessibleTextRole, device.name);
    // An item must be in the list before it can get a widget. The list then owns both, so clear()
    // removes the tile along with its item.
    m_pUi->listWidget->addItem(pItem);
    auto* pTile = new CListWidgetItemShowDeviceGroup(m_pUi->listWidget, true);
    m_pUi->listWidget->setItemWidget(pItem, pTile);
    pTile->SetName(device.name);
    pTile->SetKey(device.uid);
    pTile->SetNeedPinCode(device.hasPincode);
    // Needs the key and the PIN state set above: they decide which picture is shown and which
    // camera is asked for.
    pTile->LoadBkImage();
    pTile->SetSelected(bSelected);
    connect(pTile, &CListWidgetItemShowDeviceGroup::signal_itemClick, this, &CUICameraGroupCreate::slot_itemClick);
}

// Creates a tile for each camera of the account, then, in edit mode, replays the group's members
// as picks. It runs once, from the constructor; later changes of the available list go through
// FilterCameraList.
void CUICameraGroupCreate::FillCameraList() {
    const typeDeviceInfoMap& mapDevices = CQZUserInfoMgr::GetInstance()->GetDeviceMap();
    for (const auto& entry : mapDevices) {
        AddAvailableTile(entry.second, false);
    }
    if (m_iMode == DEF_CAMERA_GROUP_DLG_EDIT) {
        // The picks start in the group's grid order; members that left the account are dropped.
        for (const auto& member : m_mapInitMembers) {
            const auto it = mapDevices.find(member.second);
            // IsPicked drops a camera that appears twice among the members, so a uid occurs only
            // once in the picked list.
            if (it == mapDevices.end() || IsPicked(member.second)) {
                continue;
            }
            for (int i = 0; i < m_pUi->listWidget->count(); ++i) {
                auto* pTile = qobject_cast<CListWidgetItemShowDeviceGroup*>(
                    m_pUi->listWidget->itemWidget(m_pUi->listWidget->item(i)));
                if (pTile && pTile->GetKey() == member.second) {
                    pTile->SetSelected(true);
                    AddPickedCamera(pTile);
                    break;
                }
            }
        }
        m_pUi->lineEdit_gourpname->setText(m_strInitName);
    }
    // Needed even without picks: a new group with a capacity of 4 starts at "0/4" with OK
    // disabled.
    UpdateCount();
}

// Rebuilds the available list from scratch and restores the marks by asking the picked list. Picks
// whose tiles the filter leaves out stay picked and show their mark again once they match.
void CUICameraGroupCreate::FilterCameraList() {
    m_pUi->listWidget->clear();
    typeDeviceInfoMap mapFound;
    CQZUserInfoMgr::GetInstance()->FindDevicesByName(m_strFilter, mapFound);
    for (const auto& entry : mapFound) {
        AddAvailableTile(entry.second, IsPicked(entry.first));
    }
}

bool CUICameraGroupCreate::IsPicked(const QString& strUid) const {
    for (int i = 0; i < m_pUi->listWidget_Group->count(); ++i) {
        if (m_pUi->listWidget_Group->item(i)->data(Qt::UserRole).toString() == strUid) {
            return true;
        }
    }
    return false;
}

void CUICameraGroupCreate::UpdateCount() {
    const int iPicked = m_pUi->listWidget_Group->count();
    m_pUi->label_curcount->setText(QStringLiteral("%1/%2").arg(iPicked).arg(m_iCapacity));
    // A group needs at least two cameras: at "1/4" OK is disabled, at "2/4" it is enabled.
    m_pUi->pushButton_OK->setEnabled(iPicked > 1);
}

// Toggles the clicked camera. The tile comes from sender(), so this works only as a slot of a
// tile's signal. With a capacity of 4 and four picks, a click on a fifth camera changes nothing
// and shows the tooltip, while a click on a picked one still removes it.
void CUICameraGroupCreate::slot_itemClick(QPoint pos) {
    auto* pTile = qobject_cast<CListWidgetItemShowDeviceGroup*>(sender());
    if (!pTile) {
        return;
    }
    if (pTile->IsSelected()) {
        pTile->SetSelected(false);
        RemovePickedCamera(pTile->GetKey());
    } else if (m_pUi->listWidget_Group->count() < m_iCapacity) {
        pTile->SetSelected(true);
        AddPickedCamera(pTile);
    } else {
        QToolTip::showText(pTile->mapToGlobal(pos), tr("View up to %1 cameras simultaneously").arg(m_iCapacity), pTile,
                           pTile->rect());
    }
}

// Builds a second tile from the given one, which stays in the available list. Neither duplicates
// nor the capacity are checked here; that is up to the callers.
void CUICameraGroupCreate::AddPickedCamera(const CListWidgetItemShowDeviceGroup* pTile) {
    auto* pItem = new QListWidgetItem;
    pItem->setSizeHint(QSize(kTileWidth, kTileHeight));
    pItem->setData(Qt::UserRole, pTile->GetKey());
    pItem->setData(Qt::AccessibleTextRole, pTile->GetName());
    m_pUi->listWidget_Group->addItem(pItem);
    auto* pPicked = new CListWidgetItemShowDeviceGroup(m_pUi->listWidget_Group, false);
    m_pUi->listWidget_Group->setItemWidget(pItem, pPicked);
    pPicked->SetName(pTile->GetName());
    pPicked->SetKey(pTile->GetKey());
    pPicked->SetNeedPinCode(pTile->IsNeedPinCode());
    pPicked->LoadBkImage();
    connect(pPicked, &CListWidgetItemShowDeviceGroup::signal_itemClose, this, &CUICameraGroupCreate::slot_itemDelete);
    UpdateCount();
}

void CUICameraGroupCreate::RemovePickedCamera(const QString& strUid) {
    QListWidget* pList = m_pUi->listWidget_Group;
    for (int i = 0; i < pList->count(); ++i) {
        if (pList->item(i)->data(Qt::UserRole).toString() == strUid) {
            // takeItem gives the item up to the caller, so it has to be deleted here. Leaving the
            // loop at once is enough, since a uid is listed only once.
            delete pList->takeItem(i);
            break;
        }
    }
    UpdateCount();
}

// Finding no tile is normal when the filter hides the camera: its next tile is created without a
// mark, because IsPicked no longer finds it.
void CUICameraGroupCreate::UnselectCamera(const QString& strUid) {
    for (int i = 0; i < m_pUi->listWidget->count(); ++i) {
        auto* pTile =
            qobject_cast<CListWidgetItemShowDeviceGroup*>(m_pUi->listWidget->itemWidget(m_pUi->listWidget->item(i)));
        if (pTile && pTile->GetKey() == strUid) {
            pTile->SetSelected(false);
            return;
        }
    }
}

// The uid is taken by value, so it stays valid for the second call although the tile that sent it
// loses its row in the first.
void CUICameraGroupCreate::slot_itemDelete(QString astrUid) {
    RemovePickedCamera(astrUid);
    UnselectCamera(astrUid);
}

void CUICameraGroupCreate::slot_btnClickClose() {
    m_iResult = 0;
    CloseDialog();
}

void CUICameraGroupCreate::slot_btnClickOK() {
    // Trimming serves only this test: a name of blanks is refused, while GetGroupName returns the
    // text as typed. The number of picks needs no test, as OK is disabled below two.
    if (m_pUi->lineEdit_gourpname->text().trimmed().isEmpty()) {
        ShowError(true, tr("Please enter group name"));
        m_pUi->lineEdit_gourpname->setFocus();
        return;
    }
    m_iResult = 1;
    CloseDialog();
}

void CUICameraGroupCreate::slot_lineedit_filterDeviceNameChanged(QString astrText) {
    m_strFilter = astrText;
    FilterCameraList();
}

// Restarts the timer for each message, so a second one shown shortly after the first gets its full
// time instead of vanishing with the first one's timer. bShowFlag affects only the icon.
void CUICameraGroupCreate::ShowError(bool bShowFlag, const QString& strText) {
    if (m_iErrorTimerId != 0) {
        killTimer(m_iErrorTimerId);
    }
    m_iErrorTimerId = startTimer(globalTimerInterval(kErrorShowMs));
    m_pErrorFlag->setVisible(bShowFlag);
    m_pErrorLabel->setText(strText);
    m_pErrorStrip->show();
    // The strip lies over the dialog's other widgets and must be on top of them to be seen.
    m_pErrorStrip->raise();
}

void CUICameraGroupCreate::timerEvent(QTimerEvent* pEvent) {
    // An id of 0 means that no timer runs. QObject timers repeat, so this one is killed at its
    // first event; other timers belong to the base class.
    if (pEvent->timerId() == m_iErrorTimerId && m_iErrorTimerId != 0) {
        m_pErrorStrip->hide();
        killTimer(m_iErrorTimerId);
        m_iErrorTimerId = 0;
        return;
    }
    CUIDlgPopupParentOwner::timerEvent(pEvent);
}
