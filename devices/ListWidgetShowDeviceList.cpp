#include "ListWidgetShowDeviceList.h"

#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleFactory>

#include "GlobalHelper.h"
#include "GlobalWidgetHelper.h"
#include "interface/ICameraShowMgr.h"
#include "interface/ILogicLoadCameraFrameImg.h"
#include "interface/IUIDeviceList.h"
#include "ui_ListWidgetItemShowDevice.h"

namespace {

const char* const kBkImgSlot = "1slot_updateDeviceListItemBKImg(QString,QImage)";
// Marks of the row button: the more mark of a group row, the in-group mark of a camera row.
const char* const kImageGroupMore = "group";
const char* const kImageCameraInGroup = "camera";

ILogicLoadCameraFrameImg* FrameImages() {
    return globalGetInterface<ILogicLoadCameraFrameImg>(DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG);
}

bool IsScrollBarVisible(const QAbstractScrollArea* pList) {
    return pList && pList->verticalScrollBar() && pList->verticalScrollBar()->isVisible();
}

// Menu texts are plain: an "&" typed in a name stays an "&".
QString MenuText(const QString& strName) {
    QString text = strName;
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

CListWidgetItemShowDevice::CListWidgetItemShowDevice(QAbstractScrollArea* pList)
    : QWidget(nullptr), m_pUi(new Ui::CListWidgetItemShowDevice), m_pList(pList) {
    m_pUi->setupUi(this);
    m_pUi->widget->hide();
    m_pUi->verticalLayout_2->setAlignment(m_pUi->pushButton, Qt::AlignRight | Qt::AlignBottom);
    connect(m_pUi->pushButton, &QPushButton::clicked, this, &CListWidgetItemShowDevice::slot_btnClickMore);
    m_pUi->pushButton->hide();
}

CListWidgetItemShowDevice::~CListWidgetItemShowDevice() {
    if (ILogicLoadCameraFrameImg* pImages = FrameImages()) {
        pImages->DisconnectResult(DEF_FRAMEIMG_KIND_DEVICELISTITEM, this, QString::fromLatin1(kBkImgSlot));
    }
    delete m_pUi;
}

void CListWidgetItemShowDevice::SetButtonImage(const char* szMark) {
    // The page's style sheet gives each mark its image; the rows carry no style sheet of their own, so a
    // rebuild of hundreds of rows parses none.
    if (m_pUi->pushButton->property("mark").toString() == QLatin1String(szMark)) {
        return;
    }
    m_pUi->pushButton->setProperty("mark", QString::fromLatin1(szMark));
    m_pUi->pushButton->style()->unpolish(m_pUi->pushButton);
    m_pUi->pushButton->style()->polish(m_pUi->pushButton);
}

void CListWidgetItemShowDevice::SetKind(int iKind) {
    m_iKind = iKind;
    if (iKind == enum_devicelist_item_group4 || iKind == enum_devicelist_item_group9) {
        SetButtonImage(kImageGroupMore);
        m_pUi->pushButton->show();
    } else {
        m_pUi->pushButton->hide();
    }
}

void CListWidgetItemShowDevice::SetName(const QString& strName) {
    m_strName = strName;
    globalSetControlWords(m_pUi->pushButton, tr("More for %1").arg(strName));
    if (!parentWidget()) {
        return;  // measured once the row has its place in the list
    }
    // The label's font comes from a style sheet: it must be applied before the text is measured.
    m_pUi->label_deviceName->ensurePolished();
    m_pUi->label_deviceName->setText(
        globalGetElidedText(m_pUi->label_deviceName->fontMetrics(), strName, DEF_DEVICELIST_NAME_WIDTH));
}

void CListWidgetItemShowDevice::SetNeedPinCode(bool bHasPin, bool bReload) {
    if (m_bNeedPinCode == bHasPin) {
        return;
    }
    m_bNeedPinCode = bHasPin;
    m_pUi->widget->setVisible(bHasPin);
    if (bReload) {
        LoadBkImage();
    }
}

void CListWidgetItemShowDevice::LoadBkImage() {
    ILogicLoadCameraFrameImg* pImages = FrameImages();
    if (!pImages) {
        return;
    }
    if (m_iKind == enum_devicelist_item_group4) {
        m_bkImage = pImages->GetGroupBkImg(0);
    } else if (m_iKind == enum_devicelist_item_group9) {
        m_bkImage = pImages->GetGroupBkImg(1);
    } else if (m_bNeedPinCode) {
        m_bkImage = pImages->GetGroupBkImg(4);
    } else {
        m_bkImage = pImages->GetGroupBkImg(2);
        // One connection per row, however often the background is reloaded.
        if (!m_bConnected) {
            pImages->ConnectResult(DEF_FRAMEIMG_KIND_DEVICELISTITEM, this, QString::fromLatin1(kBkImgSlot));
            m_bConnected = true;
        }
        pImages->RequestBkImg(DEF_FRAMEIMG_KIND_DEVICELISTITEM, m_strKey);
    }
    update();
}

void CListWidgetItemShowDevice::slot_updateDeviceListItemBKImg(QString astrDeviceID, QImage aoImg) {
    if (astrDeviceID != m_strKey || m_iKind != enum_devicelist_item_camera || m_bNeedPinCode) {
        return;
    }
    m_bkImage = aoImg;
    update();
}

void CListWidgetItemShowDevice::AddGroupMark(int iId, const QString& strName) {
    m_listGroupMarks.append(qMakePair(iId, strName));
    SetButtonImage(kImageCameraInGroup);
    m_pUi->pushButton->show();
}

void CListWidgetItemShowDevice::RemoveGroupMark(int iId) {
    for (int i = 0; i < m_listGroupMarks.size(); ++i) {
        if (m_listGroupMarks.at(i).first == iId) {
            m_listGroupMarks.removeAt(i);
            break;
        }
    }
    if (m_listGroupMarks.isEmpty()) {
        m_pUi->pushButton->hide();
    }
}

void CListWidgetItemShowDevice::SetGroupMarks(const typeGroupMarks& listMarks) {
    m_listGroupMarks = listMarks;
    if (!m_listGroupMarks.isEmpty()) {
        SetButtonImage(kImageCameraInGroup);
        m_pUi->pushButton->show();
    }
}

bool CListWidgetItemShowDevice::IsMoreButtonVisible() const {
    return !m_pUi->pushButton->isHidden();
}

void CListWidgetItemShowDevice::slot_btnClickMore() {
    ShowMoreMenu();
}

void CListWidgetItemShowDevice::ShowMoreMenu() {
    // The menu and the dialogs its actions open run event loops of their own, in which the page may
    // rebuild or clear the list: the row and its menu are then only let go (DiscardAfterMenu), and the
    // row goes once control is back here.
    m_bMenuRunning = true;
    RunMoreMenu();
    m_bMenuRunning = false;
    if (m_bDiscarded) {
        deleteLater();
    }
}

void CListWidgetItemShowDevice::DiscardAfterMenu() {
    m_bDiscarded = true;
    hide();
    if (m_pMenu) {
        m_pMenu->close();
    }
}

bool CListWidgetItemShowDevice::event(QEvent* pEvent) {
    // The list view posts the deletion of a row it lets go of; inside the menu's loop it would run at once.
    if (pEvent->type() == QEvent::DeferredDelete && m_bMenuRunning) {
        m_bDiscarded = true;
        return true;
    }
    return QWidget::event(pEvent);
}

void CListWidgetItemShowDevice::RunMoreMenu() {
    if (m_iKind == enum_devicelist_item_group4 || m_iKind == enum_devicelist_item_group9) {
        QMenu menu(this);
        m_pMenu = &menu;
        QAction* pEdit = menu.addAction(tr("Edit group"));
        QAction* pCancel = menu.addAction(tr("Cancel group"));
        QAction* pChosen = menu.exec(QCursor::pos());
        if (m_bDiscarded) {
            return;
        }
        if (pChosen == pCancel) {
            emit signal_RemoveMe();
        } else if (pChosen == pEdit) {
            emit signal_EditMeGroup();
        }
        return;
    }
    if (m_listGroupMarks.isEmpty()) {
        return;
    }
    QMenu menu(this);
    m_pMenu = &menu;
    for (const auto& mark : m_listGroupMarks) {
        menu.addAction(MenuText(mark.second))->setData(mark.first);
    }
    QAction* pChosen = menu.exec(QCursor::pos());
    if (!pChosen || m_bDiscarded) {
        return;
    }
    bool bOk = false;
    const int iGroupId = pChosen->data().toInt(&bOk);
    if (!bOk) {
        return;
    }
    IUIDeviceList* pPage = globalGetInterface<IUIDeviceList>(DEF_QZ_INTERFACE_ID_UIDEVICELIST);
    if (!pPage) {
        return;
    }
    const QString strKey = QString::number(iGroupId);
    if (!pPage->SelectItemAndOpenWithMode(true, strKey, false, false)) {
        // The group's row is not in the list (a filter hides it): the group is shown directly.
        if (ICameraShowMgr* pShows = globalGetCameraShowMgr()) {
            pShows->ShowCameraGroup(strKey, CCameraGroupCache::GetInstance()->GetCameraGroup(iGroupId));
        }
    }
}

void CListWidgetItemShowDevice::paintEvent(QPaintEvent* pEvent) {
    if (!m_bkImage.isNull()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const int iRight = IsScrollBarVisible(m_pList) ? 178 : 184;
        painter.drawImage(QRect(QPoint(2, 2), QPoint(iRight, 99)), m_bkImage);
    }
    QWidget::paintEvent(pEvent);
}

void CListWidgetItemShowDevice::contextMenuEvent(QContextMenuEvent* pEvent) {
    ShowMoreMenu();
    pEvent->accept();
}

CListWidgetShowDeviceList::CListWidgetShowDeviceList(QWidget* pParent) : QListWidget(pParent) {}

void CListWidgetShowDeviceList::mousePressEvent(QMouseEvent* pEvent) {
    if (pEvent->button() != Qt::LeftButton) {
        pEvent->ignore();
        return;
    }
    QListWidget::mousePressEvent(pEvent);
}

void CListWidgetShowDeviceList::mouseReleaseEvent(QMouseEvent* pEvent) {
    if (pEvent->button() != Qt::LeftButton) {
        pEvent->ignore();
        return;
    }
    QListWidget::mouseReleaseEvent(pEvent);
}

void CListWidgetShowDeviceList::resizeEvent(QResizeEvent* pEvent) {
    const bool bVisible = IsScrollBarVisible(this);
    if (bVisible != m_bScrollBarVisible) {
        m_bScrollBarVisible = bVisible;
        m_bNeedRelayout = true;
    }
    QListView::resizeEvent(pEvent);
    if (m_bNeedRelayout) {
        m_bNeedRelayout = false;
        doItemsLayout();
    }
}

CListWidgetDeviceListStyledItemDelegate::CListWidgetDeviceListStyledItemDelegate(QAbstractScrollArea* pList,
                                                                                 QObject* pParent)
    : QStyledItemDelegate(pParent), m_pList(pList) {}

QSize CListWidgetDeviceListStyledItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return QSize(IsScrollBarVisible(m_pList) ? 181 : 187, DEF_DEVICELIST_ITEM_HEIGHT);
}

CNoFocusRectangleStyle::CNoFocusRectangleStyle(QStyle* pBaseStyle) : QProxyStyle(pBaseStyle) {}

void CNoFocusRectangleStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* pOption, QPainter* pPainter,
                                           const QWidget* pWidget) const {
    if (element == PE_FrameFocusRect && pWidget && pWidget->inherits("QListView")) {
        return;
    }
    QProxyStyle::drawPrimitive(element, pOption, pPainter, pWidget);
}

void globalSetNoFocusRectangleStyle(QWidget* pWidget) {
    // QProxyStyle takes ownership of the style it wraps; the application's style must stay with the
    // application, so the proxy wraps a fresh style of the same kind instead.
    QStyle* pBase = QStyleFactory::create(pWidget->style()->name());
    auto* pStyle = new CNoFocusRectangleStyle(pBase);
    pStyle->setParent(pWidget);
    pWidget->setStyle(pStyle);
}
