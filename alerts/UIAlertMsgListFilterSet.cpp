/*
 * Builds a modal popup in which the user narrows the alert list by camera, alert type and day, and
 * hands the choice back in one signal. The constructor copies the given filter, builds the
 * widgets, connects them and then fills the two lists with rows ticked to match the copy. The tabs
 * switch pages, but the date page comes up through SetAlertDates, after RequestAlertDates has
 * asked the alert logic for the days. The ticks stay in the rows and select-all boxes until OK
 * reads them; the chosen day goes into the filter copy when the date tab is left.
 */
#include "UIAlertMsgListFilterSet.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "GlobalHelper.h"
#include "GlobalWidgetHelper.h"
#include "LogicAlertMsgFun.h"
#include "UICalendarSelectValidDate.h"
#include "interface/ILogicAlertMsg.h"
#include "session/QZUserInfoMgr.h"

namespace {

// Both states share one image; the four numbers are the cuts from top, right, bottom and left.
// Unchecked cuts 48 off the right, checked cuts 24 off each side, so each state shows its own
// part.
const char* const kCheckBoxIndicator =
    "QCheckBox::indicator{width:12px;height:12px;}"
    "QCheckBox::indicator:unchecked{border-image:url(:/QZClient/Resources/checkbox_common.png) 0 48 0 0;}"
    "QCheckBox::indicator:checked{border-image:url(:/QZClient/Resources/checkbox_common.png) 0 24 0 24;}";

// The selectors match the object names given in SetupUi and NewListPage. A widget renamed there
// loses its look without any error, so change both together.
const char* const kPopupStyle =
    "#widget_main{background-color:white;border:1px solid rgb(181,181,181);border-radius:3px;}"
    "#pushButton_close{border-image:url(:/QZClient/Resources/popwnd_btn_close.png) 0 18 0 0;}"
    "#pushButton_close:hover{border-image:url(:/QZClient/Resources/popwnd_btn_close.png) 0 0 0 18;}"
    "#pushButton,#pushButton_type,#pushButton_filterDate{font-family:\"微软雅黑\";font-size:15px;border:none;"
    "color:rgb(137,137,137);background:transparent;}"
    "#pushButton:checked,#pushButton_type:checked,#pushButton_filterDate:checked{color:rgb(0,0,0);}"
    "#label_4,#label_2,#label{background-color:rgb(229,229,229);}"
    "#page_filterDevice,#page_filterType,#page_filterDate,#page_curNoSeleted,#page_calendar{background:white;}"
    "#widget_selectall,#widget_selectallType{border:1px solid rgb(229,229,229);border-bottom:none;"
    "border-top-left-radius:2px;border-top-right-radius:2px;background-color:#f5f5f5;}"
    "#label_3,#label_5{font-size:14px;color:rgb(137,137,137);}"
    "#listWidget_allDevice,#listWidget_allType{border:1px solid rgb(229,229,229);border-bottom-left-radius:2px;"
    "border-bottom-right-radius:2px;}"
    "#listWidget_allDevice::item:hover,#listWidget_allDevice::item:selected,"
    "#listWidget_allType::item:hover,#listWidget_allType::item:selected{border:none;background:transparent;}"
    "#pushButton_Ok{background-color:#30C67E;border:none;border-radius:19px;font-size:15px;color:white;}"
    "#pushButton_Ok:hover{background-color:#38DA8C;}"
    "#pushButton_Ok:pressed{background-color:#29AA6C;}"
    "#pushButton_Ok:disabled{background-color:rgba(0,202,119,50%);}";

const char* const kItemStyle =
    "#widget_mainitem{border:none;border-bottom:1px solid rgb(229,229,229);}"
    "#label_deviceName{font-family:\"微软雅黑\";font-size:14px;color:rgb(137,137,137);}"
    "#checkBox{font-size:15px;color:rgb(137,137,137);}";

// The alert types offered besides 10, 8 and 9 (those only with a camera that filters alert types).
const int kBasicTypes[] = {enum_alertmsg_type_move, enum_alertmsg_type_people, enum_alertmsg_type_movetracking,
                           enum_alertmsg_type_soundabnormal};
// InitFilterLists takes entries 0, 1 and 2 by index, so an entry added here gets a row only when
// it is added there too; kBasicTypes is looped over and needs no such step.
const int kFilterTypes[] = {enum_alertmsg_type_memomotion, enum_alertmsg_type_qzphoto, enum_alertmsg_type_pirqzrecord};

// Month and day without leading zeros or year: 5 March gives "3-5".
QString DayText(QDate date) {
    return QStringLiteral("%1-%2").arg(date.month()).arg(date.day());
}

// The select-all bar and its list, one page of the camera or type tab.
QWidget* NewListPage(QWidget* pParent, const char* szLayout, const char* szBar, const char* szLabel,
                     const char* szCheck, const char* szList, QWidget** ppBar, QCheckBox** ppCheck,
                     QListWidget** ppList) {
    // The object names are the caller's, because the style sheet and the findChild calls in
    // SetupUi look the widgets up by them. The page and its children belong to pParent; the three
    // out pointers only lend access.
    auto* pPage = new QWidget(pParent);
    auto* pLayout = new QVBoxLayout(pPage);
    pLayout->setObjectName(QLatin1String(szLayout));
    pLayout->setContentsMargins(30, 20, 30, 20);
    pLayout->setSpacing(0);
    auto* pBar = new QWidget(pPage);
    pBar->setObjectName(QLatin1String(szBar));
    pBar->setAttribute(Qt::WA_StyledBackground);
    pBar->setFixedHeight(38);
    auto* pBarLayout = new QHBoxLayout(pBar);
    pBarLayout->setObjectName(QStringLiteral("horizontalLayout_8"));
    pBarLayout->setContentsMargins(10, 0, 0, 0);
    auto* pLabel = new QLabel(pBar);
    pLabel->setObjectName(QLatin1String(szLabel));
    auto* pCheck = new QCheckBox(pBar);
    pCheck->setObjectName(QLatin1String(szCheck));
    pCheck->setFixedSize(30, 38);
    // Set on the box itself, since the popup's style sheet has no rule for check box indicators;
    // the rows add the same text to their own style.
    pCheck->setStyleSheet(QLatin1String(kCheckBoxIndicator));
    pBarLayout->addWidget(pLabel);
    pBarLayout->addStretch(1);
    pBarLayout->addWidget(pCheck);
    auto* pList = new QListWidget(pPage);
    pList->setObjectName(QLatin1String(szList));
    pList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    pList->setFocusPolicy(Qt::NoFocus);
    pLayout->addWidget(pBar);
    pLayout->addWidget(pList, 1);
    *ppBar = pBar;
    *ppCheck = pCheck;
    *ppList = pList;
    return pPage;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------

CUIAlertMsgListFilterSetAllDeviceListItem::CUIAlertMsgListFilterSetAllDeviceListItem(QListWidget* pParent)
    : QWidget(pParent) {
    setObjectName(QStringLiteral("CUIAlertMsgListFilterSetAllDeviceListItem"));
    resize(308, 48);
    // Must agree with the height of the size hint that AppendRow gives the list item, or rows
    // would overlap or leave gaps.
    setFixedHeight(48);
    setStyleSheet(QLatin1String(kItemStyle) + QLatin1String(kCheckBoxIndicator));
    auto* pOuter = new QHBoxLayout(this);
    pOuter->setObjectName(QStringLiteral("horizontalLayout_2"));
    // The right margin of 27 holds only until InitFilterLists calls SetScrollMargin on the row.
    pOuter->setContentsMargins(10, 0, 27, 0);
    auto* pMain = new QWidget(this);
    pMain->setObjectName(QStringLiteral("widget_mainitem"));
    pMain->setAttribute(Qt::WA_StyledBackground);
    auto* pInner = new QHBoxLayout(pMain);
    pInner->setObjectName(QStringLiteral("horizontalLayout"));
    pInner->setContentsMargins(0, 0, 0, 1);
    m_pLabelName = new QLabel(pMain);
    m_pLabelName->setObjectName(QStringLiteral("label_deviceName"));
    // The camera's name is its owner's text: shown as typed, never as markup.
    m_pLabelName->setTextFormat(Qt::PlainText);
    m_pCheckBox = new QCheckBox(pMain);
    m_pCheckBox->setObjectName(QStringLiteral("checkBox"));
    m_pCheckBox->setFixedSize(12, 48);
    pInner->addWidget(m_pLabelName, 1);
    pInner->addWidget(m_pCheckBox);
    pOuter->addWidget(pMain);
    // toggled fires for clicks and for SetChecked alike, but only when the state really changes.
    // The select-all logic of the popup relies on both: setting a box to the state it already has
    // sends nothing.
    connect(m_pCheckBox, &QCheckBox::toggled, this, &CUIAlertMsgListFilterSetAllDeviceListItem::slot_btnToggledChanged);
}

// For a camera row the id is its did; for a type row it is the type number as text, and the flag
// has no meaning there.
void CUIAlertMsgListFilterSetAllDeviceListItem::SetId(QString strId, bool bIsOwnServer) {
    m_strId = strId;
    m_bIsOwnServer = bIsOwnServer;
}

// Both pointers are written without a test, so neither may be null.
void CUIAlertMsgListFilterSetAllDeviceListItem::GetId(QString* pId, bool* pIsOwnServer) const {
    *pId = m_strId;
    *pIsOwnServer = m_bIsOwnServer;
}

void CUIAlertMsgListFilterSetAllDeviceListItem::SetName(QString strName) {
    m_pLabelName->setText(globalGetElidedText(m_pLabelName->fontMetrics(), strName, 260));
    // The check box carries the whole name, because the label's text is cut for a width of 260 and
    // may no longer tell two long names apart.
    m_pCheckBox->setAccessibleName(strName);
}

bool CUIAlertMsgListFilterSetAllDeviceListItem::IsChecked() const {
    return m_pCheckBox->isChecked();
}

void CUIAlertMsgListFilterSetAllDeviceListItem::SetChecked(bool bChecked) {
    m_pCheckBox->setChecked(bChecked);
}

// Replaces all four margins of the outer layout, so the left 10 is repeated here. The smaller
// right margin makes up for the room a scroll bar takes.
void CUIAlertMsgListFilterSetAllDeviceListItem::SetScrollMargin(bool bScrolled) {
    layout()->setContentsMargins(10, 0, bScrolled ? 12 : 18, 0);
}

void CUIAlertMsgListFilterSetAllDeviceListItem::slot_btnToggledChanged(bool abSelected) {
    emit signal_itemSelectedChanged(abSelected);
}

void CUIAlertMsgListFilterSetAllDeviceListItem::mousePressEvent(QMouseEvent* pEvent) {
    if (pEvent->button() == Qt::LeftButton) {
        // Makes the whole row a click target. A press that the check box accepts itself does not
        // travel up to the row, so one click does not toggle twice.
        m_pCheckBox->toggle();
    }
    QWidget::mousePressEvent(pEvent);
}

// ---------------------------------------------------------------------------------------------------------

CUIAlertMsgListFilterSet::CUIAlertMsgListFilterSet(const STRU_ALERTMSG_FILTER* pFilter, QWidget* pParent)
    : CUIDlgPopupParentOwner(pParent, Qt::FramelessWindowHint), m_filter(*pFilter) {
    // Has to come first: everything after it uses the widgets made there.
    SetupUi();
    m_pCalendar->SetCalendarMode(enum_calendar_mode_alertmsg);
    // The arrow must exist before the camera tab is checked below, because that check already runs
    // slot_btnToggledDevice, which calls MoveArrow.
    m_pArrow = new QWidget(this);
    m_pArrow->setObjectName(QStringLiteral("alertmsgfiltersetarrow"));
    m_pArrow->setStyleSheet(QStringLiteral(
        "QWidget#alertmsgfiltersetarrow{image: url(:/QZClient/Resources/AlertMsg/alertmsg_filterset_arrowflag.png);}"));
    m_pArrow->setAttribute(Qt::WA_StyledBackground);
    // Leaves the area outside the rounded corners of widget_main see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    // Closing the popup deletes it, so it has to be created with new, and no pointer to it may be
    // used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);

    connect(m_pBtnDevice, &QPushButton::toggled, this, &CUIAlertMsgListFilterSet::slot_btnToggledDevice);
    connect(m_pBtnType, &QPushButton::toggled, this, &CUIAlertMsgListFilterSet::slot_btnToggledType);
    connect(m_pBtnDate, &QPushButton::toggled, this, &CUIAlertMsgListFilterSet::slot_btnToggledDate);
    connect(m_pCheckSelectAll, &QCheckBox::toggled, this, &CUIAlertMsgListFilterSet::slot_btnToggledSlectedAll);
    connect(m_pCheckSelectAllType, &QCheckBox::toggled, this,
            &CUIAlertMsgListFilterSet::slot_btnToggledSelectedAllType);
    connect(m_pBtnClose, &QPushButton::clicked, this, &CUIAlertMsgListFilterSet::slot_btnClickClose);
    connect(m_pBtnOk, &QPushButton::clicked, this, &CUIAlertMsgListFilterSet::slot_btnClickOK);

    m_pStacked->setCurrentWidget(m_pPageDevice);
    m_pBtnDevice->setChecked(true);
    MoveArrow(0);
    // The bars are plain widgets without a click signal; eventFilter turns a press on them into a
    // toggle of their check box.
    m_pWidgetSelectAll->installEventFilter(this);
    m_pWidgetSelectAllType->installEventFilter(this);
    InitFilterLists();
}

CUIAlertMsgListFilterSet::~CUIAlertMsgListFilterSet() = default;

void CUIAlertMsgListFilterSet::SetupUi() {
    setObjectName(QStringLiteral("CUIAlertMsgListFilterSet"));
    setFixedSize(450, 480);
    setStyleSheet(QLatin1String(kPopupStyle));
    auto* pOuter = new QVBoxLayout(this);
    pOuter->setContentsMargins(0, 0, 0, 0);
    auto* pMain = new QWidget(this);
    pMain->setObjectName(QStringLiteral("widget_main"));
    pMain->setAttribute(Qt::WA_StyledBackground);
    pOuter->addWidget(pMain);
    auto* pLayout = new QVBoxLayout(pMain);
    pLayout->setObjectName(QStringLiteral("verticalLayout"));
    pLayout->setContentsMargins(10, 10, 10, 20);
    pLayout->setSpacing(0);

    auto* pCloseRow = new QHBoxLayout;
    pCloseRow->setObjectName(QStringLiteral("horizontalLayout_4"));
    pCloseRow->addStretch(1);
    m_pBtnClose = new QPushButton(pMain);
    m_pBtnClose->setObjectName(QStringLiteral("pushButton_close"));
    m_pBtnClose->setFixedSize(18, 18);
    m_pBtnClose->setCursor(Qt::PointingHandCursor);
    m_pBtnClose->setFocusPolicy(Qt::NoFocus);
    pCloseRow->addWidget(m_pBtnClose);
    pLayout->addLayout(pCloseRow);

    auto* pTabs = new QHBoxLayout;
    pTabs->setObjectName(QStringLiteral("horizontalLayout_3"));
    pTabs->setContentsMargins(17, 0, 17, 0);
    pTabs->setSpacing(0);
    // The three tabs share one parent and are auto-exclusive, so checking one unchecks the tab
    // before it. The toggled(false) that results is how slot_btnToggledDate learns that the date
    // tab is being left.
    auto newTab = [pMain](const char* szName) {
        auto* pButton = new QPushButton(pMain);
        pButton->setObjectName(QLatin1String(szName));
        pButton->setFixedHeight(40);
        pButton->setCheckable(true);
        pButton->setAutoExclusive(true);
        pButton->setCursor(Qt::PointingHandCursor);
        pButton->setFocusPolicy(Qt::NoFocus);
        return pButton;
    };
    auto newLine = [pMain](const char* szName) {
        auto* pLine = new QLabel(pMain);
        pLine->setObjectName(QLatin1String(szName));
        pLine->setFixedSize(1, 16);
        return pLine;
    };
    m_pBtnDevice = newTab("pushButton");
    m_pBtnType = newTab("pushButton_type");
    m_pBtnDate = newTab("pushButton_filterDate");
    pTabs->addWidget(m_pBtnDevice, 1);
    pTabs->addWidget(newLine("label_4"));
    pTabs->addWidget(m_pBtnType, 1);
    pTabs->addWidget(newLine("label_2"));
    pTabs->addWidget(m_pBtnDate, 1);
    pLayout->addLayout(pTabs);

    m_pLabelUnderline = new QLabel(pMain);
    m_pLabelUnderline->setObjectName(QStringLiteral("label"));
    // MoveArrow measures this width to place the arrow, so a new value here moves the arrow's
    // three positions as well.
    m_pLabelUnderline->setFixedSize(380, 1);
    pLayout->addWidget(m_pLabelUnderline, 0, Qt::AlignHCenter);

    m_pStacked = new QStackedWidget(pMain);
    m_pStacked->setObjectName(QStringLiteral("stackedWidget"));
    m_pPageDevice = new QWidget(m_pStacked);
    m_pPageDevice->setObjectName(QStringLiteral("page_filterDevice"));
    auto* pDeviceLayout = new QVBoxLayout(m_pPageDevice);
    pDeviceLayout->setContentsMargins(0, 0, 0, 0);
    // This stack holds a single page, so the camera list shows whenever the outer page does.
    auto* pStacked2 = new QStackedWidget(m_pPageDevice);
    pStacked2->setObjectName(QStringLiteral("stackedWidget_2"));
    QWidget* pNoSelected =
        NewListPage(pStacked2, "verticalLayout_3", "widget_selectall", "label_3", "checkBox_selectAll",
                    "listWidget_allDevice", &m_pWidgetSelectAll, &m_pCheckSelectAll, &m_pListDevice);
    pNoSelected->setObjectName(QStringLiteral("page_curNoSeleted"));
    pStacked2->addWidget(pNoSelected);
    pDeviceLayout->addWidget(pStacked2);
    m_pStacked->addWidget(m_pPageDevice);

    m_pPageType =
        NewListPage(m_pStacked, "verticalLayout_4", "widget_selectallType", "label_5", "checkBox_selectAllType",
                    "listWidget_allType", &m_pWidgetSelectAllType, &m_pCheckSelectAllType, &m_pListType);
    m_pPageType->setObjectName(QStringLiteral("page_filterType"));
    m_pStacked->addWidget(m_pPageType);

    m_pPageDate = new QWidget(m_pStacked);
    m_pPageDate->setObjectName(QStringLiteral("page_filterDate"));
    auto* pDateLayout = new QVBoxLayout(m_pPageDate);
    pDateLayout->setContentsMargins(0, 0, 0, 0);
    auto* pStacked3 = new QStackedWidget(m_pPageDate);
    pStacked3->setObjectName(QStringLiteral("stackedWidget_3"));
    auto* pCalendarPage = new QWidget(pStacked3);
    pCalendarPage->setObjectName(QStringLiteral("page_calendar"));
    auto* pCalendarLayout = new QHBoxLayout(pCalendarPage);
    pCalendarLayout->setObjectName(QStringLiteral("horizontalLayout_7"));
    m_pCalendar = new CUICalendarSelectValidDate(pCalendarPage);
    m_pCalendar->setObjectName(QStringLiteral("widget_Calendar"));
    // Centred rather than stretched, so the calendar keeps its own size and IsPointOnControl
    // counts only its own rectangle, not the white space around it.
    pCalendarLayout->addWidget(m_pCalendar, 0, Qt::AlignCenter);
    pStacked3->addWidget(pCalendarPage);
    pDateLayout->addWidget(pStacked3);
    m_pStacked->addWidget(m_pPageDate);
    pLayout->addWidget(m_pStacked, 1);

    m_pBtnOk = new QPushButton(pMain);
    m_pBtnOk->setObjectName(QStringLiteral("pushButton_Ok"));
    m_pBtnOk->setFixedSize(290, 38);
    m_pBtnOk->setCursor(Qt::PointingHandCursor);
    m_pBtnOk->setFocusPolicy(Qt::NoFocus);
    pLayout->addWidget(m_pBtnOk, 0, Qt::AlignHCenter);

    // The type tab keeps this text whatever is ticked; the other two tabs get theirs in
    // InitFilterLists.
    m_pBtnType->setText(tr("All Activities"));
    m_pBtnOk->setText(tr("OK"));
    // The names must be the ones passed to NewListPage above: findChild returns null for an
    // unknown name, and the result is used at once.
    findChild<QLabel*>(QStringLiteral("label_3"))->setText(tr("Select All"));
    findChild<QLabel*>(QStringLiteral("label_5"))->setText(tr("Select All"));
    // What screen readers call the popup and the controls that show no words of their own.
    setWindowTitle(tr("Search Activities"));
    m_pBtnClose->setAccessibleName(tr("Close"));
    m_pCheckSelectAll->setAccessibleName(tr("Select All"));
    m_pCheckSelectAllType->setAccessibleName(tr("Select All"));
    m_pListDevice->setAccessibleName(tr("Cameras"));
    m_pListType->setAccessibleName(tr("Activities"));
    globalSetScrollBarWords(m_pListDevice);
    globalSetScrollBarWords(m_pListType);
}

// Each item of the two lists gets its row widget in AppendRow, which is why the callers use the
// result without a null test. An item added in another way would break them.
CUIAlertMsgListFilterSetAllDeviceListItem* CUIAlertMsgListFilterSet::Row(QListWidget* pList, int i) {
    return qobject_cast<CUIAlertMsgListFilterSetAllDeviceListItem*>(pList->itemWidget(pList->item(i)));
}

void CUIAlertMsgListFilterSet::AppendRow(QListWidget* pList, const QString& strName,
                                         CUIAlertMsgListFilterSetAllDeviceListItem** ppRow) {
    // Each row's check box is reached through its row.
    globalSetItemWidgetList(pList);
    // Creating the item with the list as parent appends it at once, which setItemWidget needs. The
    // list then owns both the item and the row.
    auto* pItem = new QListWidgetItem(pList);
    pItem->setSizeHint(QSize(100, 48));
    // The item has no text of its own, as the name is drawn by the row's label, so screen readers
    // get it through this role.
    pItem->setData(Qt::AccessibleTextRole, strName);
    auto* pRow = new CUIAlertMsgListFilterSetAllDeviceListItem(pList);
    pList->setItemWidget(pItem, pRow);
    pRow->SetName(strName);
    *ppRow = pRow;
}

void CUIAlertMsgListFilterSet::InitFilterLists() {
    // Cameras: the operable ones, in the device map's order.
    m_pBtnDevice->setText(tr("All Cameras"));
    if (m_filter.isAll) {
        // No row exists yet, so the slot behind this box has nothing to change; the rows are
        // ticked one by one as they are added.
        m_pCheckSelectAll->setChecked(true);
    }
    for (const auto& entry : CQZUserInfoMgr::GetInstance()->GetDeviceMap()) {
        const STRU_DEVICE_INFO& device = entry.second;
        if (!device.CanOperate()) {
            continue;
        }
        CUIAlertMsgListFilterSetAllDeviceListItem* pRow = nullptr;
        AppendRow(m_pListDevice, device.name, &pRow);
        connect(pRow, &CUIAlertMsgListFilterSetAllDeviceListItem::signal_itemSelectedChanged, this,
                &CUIAlertMsgListFilterSet::slot_itemSelectedChanged);
        // The source decides which half of the filter a camera belongs to: listDIDQZ for
        // enum_device_type_Quzen, listDIDWQ for all others. The row keeps the flag so that
        // RequestAlertDates and OK can split the ids the same way again.
        const bool bOwn = device.source == enum_device_type_Quzen;
        pRow->SetId(device.did, bOwn);
        if (m_filter.isAll) {
            pRow->SetChecked(true);
        } else {
            // The row is already connected, yet this cannot clear select-all: a new box is
            // unticked, so setting false sends no signal, and the slot ignores a tick.
            pRow->SetChecked(bOwn ? m_filter.listDIDQZ.contains(device.did) : m_filter.listDIDWQ.contains(device.did));
        }
    }

    // Types: 10, 8 and 9 only with a camera that filters alert types, then the basic ones.
    const bool bAllTypes = m_filter.listType.contains(0);
    // A 0 in listType means all types; CheckedTypes returns the same form when its select-all box
    // is ticked.
    if (bAllTypes) {
        m_pCheckSelectAllType->setChecked(true);
    }
    QList<int> listTypes;
    if (CQZUserInfoMgr::GetInstance()->HasDeviceWithAlertTypeFilter()) {
        listTypes << kFilterTypes[0] << kFilterTypes[1] << kFilterTypes[2];
    }
    for (int iType : kBasicTypes) {
        listTypes << iType;
    }
    // A type of the filter that is not offered has no row, so it is missing from the result of
    // CheckedTypes unless select-all is ticked.
    for (int iType : listTypes) {
        CUIAlertMsgListFilterSetAllDeviceListItem* pRow = nullptr;
        AppendRow(m_pListType, CLogicAlertMsgFun::GetAlertMsgTypeName(iType), &pRow);
        pRow->SetId(QString::number(iType), false);
        pRow->SetChecked(bAllTypes || m_filter.listType.contains(iType));
        connect(pRow, &CUIAlertMsgListFilterSetAllDeviceListItem::signal_itemSelectedChanged, this,
                &CUIAlertMsgListFilterSet::slot_itemSelectedChangedType);
    }

    for (QListWidget* pList : {m_pListDevice, m_pListType}) {
        // The list is about 275 high: 480 less the margins, close row, tabs, underline, bar and OK
        // button. Five rows of 48 take 240 and fit; six take 288 and need a scroll bar.
        const bool bScrolled = pList->count() > 5;
        for (int i = 0; i < pList->count(); ++i) {
            Row(pList, i)->SetScrollMargin(bScrolled);
        }
    }
    m_pBtnDate->setText(DayText(m_filter.date));
}

// iTab is 0, 1 or 2, from left to right. The left edge of the arrow goes to the first, third or
// fifth sixth of the underline. With a width of 450 and an underline of 380 the start is 35 and a
// sixth is 63, giving 98, 224 and 350.
void CUIAlertMsgListFilterSet::MoveArrow(int iTab) {
    const int underline = m_pLabelUnderline->width();
    const int left = (width() - underline) / 2 + (2 * iTab + 1) * (underline / 6);
    m_pArrow->setGeometry(left, 65, 12, 6);
    // Keeps the arrow above widget_main, which covers the whole popup and would otherwise be able
    // to hide it.
    m_pArrow->raise();
}

void CUIAlertMsgListFilterSet::slot_btnToggledDevice(bool abChecked) {
    // toggled also reports the tab that is being left; only the newly checked one may switch the
    // page.
    if (!abChecked) {
        return;
    }
    m_pStacked->setCurrentWidget(m_pPageDevice);
    MoveArrow(0);
}

void CUIAlertMsgListFilterSet::slot_btnToggledType(bool abChecked) {
    if (!abChecked) {
        return;
    }
    m_pStacked->setCurrentWidget(m_pPageType);
    MoveArrow(1);
}

void CUIAlertMsgListFilterSet::slot_btnToggledDate(bool abChecked) {
    if (abChecked) {
        // The page is not switched here: SetAlertDates does that once it is given the days. The
        // request runs on each visit, so the days follow the cameras and types ticked by then.
        RequestAlertDates();
        m_pBtnDevice->setText(tr("All Cameras"));
        return;
    }
    // The date tab is being left. The day is stored now so that the tab shows it and the next
    // visit starts from it; without a selection the former day stays.
    const QDate selected = m_pCalendar->GetSelectedDate();
    if (!selected.isNull()) {
        m_filter.date = selected;
        m_pBtnDate->setText(DayText(selected));
    }
}

// Gives {0} for all types, otherwise the numbers of the ticked rows in list order. With nothing
// ticked the list is empty, which is not the same as all.
QList<int> CUIAlertMsgListFilterSet::CheckedTypes() const {
    if (m_pCheckSelectAllType->isChecked()) {
        return {0};
    }
    QList<int> listTypes;
    for (int i = 0; i < m_pListType->count(); ++i) {
        CUIAlertMsgListFilterSetAllDeviceListItem* pRow = Row(m_pListType, i);
        if (pRow->IsChecked()) {
            QString strId;
            bool bOwn = false;
            pRow->GetId(&strId, &bOwn);
            listTypes << strId.toInt();
        }
    }
    return listTypes;
}

void CUIAlertMsgListFilterSet::RequestAlertDates() {
    auto* pLogic = globalGetInterface<ILogicAlertMsg>(DEF_QZ_INTERFACE_ID_LOGICALERTMSG);
    if (!pLogic) {
        return;
    }
    QStringList listOwn;
    QStringList listPartner;
    // The ids are gathered row by row even when select-all is ticked, since its rows are then
    // ticked too. This differs from OK, which sends empty lists in that case.
    for (int i = 0; i < m_pListDevice->count(); ++i) {
        CUIAlertMsgListFilterSetAllDeviceListItem* pRow = Row(m_pListDevice, i);
        if (!pRow->IsChecked()) {
            continue;
        }
        QString strId;
        bool bOwn = false;
        pRow->GetId(&strId, &bOwn);
        (bOwn ? listOwn : listPartner) << strId;
    }
    pLogic->GetAllAlertMsgDate(listOwn, listPartner, CheckedTypes());
}

void CUIAlertMsgListFilterSet::SetAlertDates(QList<QDate> dates) {
    const typeCalendarDays setDays(dates.cbegin(), dates.cend());
    // m_filter.date is the day last stored by slot_btnToggledDate, or the one the popup was opened
    // with when none has been chosen.
    m_pCalendar->SetValidDates(setDays, m_filter.date);
    m_pStacked->setCurrentWidget(m_pPageDate);
    MoveArrow(2);
}

void CUIAlertMsgListFilterSet::slot_btnToggledSlectedAll(bool abChecked) {
    // Set while a row clears this box. Without the test, unticking one of five rows would untick
    // the other four as well.
    if (m_bSelectAllGuard) {
        return;
    }
    for (int i = 0; i < m_pListDevice->count(); ++i) {
        // Each row that changes calls slot_itemSelectedChanged. On a tick that returns at once; on
        // an untick it clears a select-all box that is already clear, which sends no further
        // signal.
        Row(m_pListDevice, i)->SetChecked(abChecked);
    }
}

void CUIAlertMsgListFilterSet::slot_btnToggledSelectedAllType(bool abChecked) {
    if (m_bSelectAllGuard) {
        return;
    }
    for (int i = 0; i < m_pListType->count(); ++i) {
        Row(m_pListType, i)->SetChecked(abChecked);
    }
}

// Unticking a row ends "all", so the select-all box is cleared. The reverse is not done: ticking
// the last open row by hand leaves select-all off, and OK then sends the full id lists with the
// all flag false.
void CUIAlertMsgListFilterSet::slot_itemSelectedChanged(bool abSelected) {
    if (abSelected) {
        return;
    }
    // setChecked calls the select-all slot before it returns, so the guard covers exactly this one
    // call. That is also why the two lists can share one guard.
    m_bSelectAllGuard = true;
    m_pCheckSelectAll->setChecked(false);
    m_bSelectAllGuard = false;
}

void CUIAlertMsgListFilterSet::slot_itemSelectedChangedType(bool abSelected) {
    if (abSelected) {
        return;
    }
    m_bSelectAllGuard = true;
    m_pCheckSelectAllType->setChecked(false);
    m_bSelectAllGuard = false;
}

void CUIAlertMsgListFilterSet::slot_btnClickOK() {
    const bool bIsAll = m_pCheckSelectAll->isChecked();
    QStringList listOwn;
    QStringList listPartner;
    // With all cameras chosen both lists stay empty and the flag alone says so. Empty lists with
    // the flag false mean that no camera is ticked, so a receiver has to look at the flag first.
    if (!bIsAll) {
        for (int i = 0; i < m_pListDevice->count(); ++i) {
            CUIAlertMsgListFilterSetAllDeviceListItem* pRow = Row(m_pListDevice, i);
            if (!pRow->IsChecked()) {
                continue;
            }
            QString strId;
            bool bOwn = false;
            pRow->GetId(&strId, &bOwn);
            (bOwn ? listOwn : listPartner) << strId;
        }
    }
    // Read from the calendar directly, because OK can be pressed while the date tab is still open
    // and its day has not been stored in m_filter yet. A null selection falls back to the stored
    // day.
    const QDate selected = m_pCalendar->GetSelectedDate();
    const QDate day = selected.isNull() ? m_filter.date : selected;
    emit signal_closeMe(true, bIsAll, listOwn, listPartner, CheckedTypes(), day);
}

void CUIAlertMsgListFilterSet::slot_btnClickClose() {
    // The first argument false marks a cancel; the other values are empty and carry no choice.
    emit signal_closeMe(false, false, QStringList(), QStringList(), QList<int>(), QDate());
}

// pt is in the popup's coordinates, so each control's corner is mapped to the popup before the
// comparison.
bool CUIAlertMsgListFilterSet::IsPointOnControl(const QPoint& pt) {
    const QList<QWidget*> listControls{m_pBtnClose,
                                       m_pBtnDevice,
                                       m_pBtnType,
                                       m_pBtnDate,
                                       m_pBtnOk,
                                       m_pCheckSelectAll,
                                       m_pCheckSelectAllType,
                                       m_pWidgetSelectAll,
                                       m_pWidgetSelectAllType,
                                       m_pListDevice,
                                       m_pListType,
                                       m_pCalendar};
    for (QWidget* pControl : listControls) {
        // Controls on a stack page that is not shown keep their geometry, so without the
        // visibility test the camera list would also claim points while another tab is open.
        if (pControl->isVisible() && QRect(pControl->mapTo(this, QPoint(0, 0)), pControl->size()).contains(pt)) {
            return true;
        }
    }
    return false;
}

bool CUIAlertMsgListFilterSet::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pEvent->type() == QEvent::MouseButtonPress) {
        if (pWatched == m_pWidgetSelectAll) {
            // A press on the bar or its label arrives here, while one that the check box accepts
            // does not. toggle() sends toggled, so the rows follow just as they do after a click
            // on the box.
            m_pCheckSelectAll->toggle();
        } else if (pWatched == m_pWidgetSelectAllType) {
            m_pCheckSelectAllType->toggle();
        }
    }
    // The press is passed on rather than swallowed, so the base class still sees each watched
    // event.
    return CUIDlgPopupParentOwner::eventFilter(pWatched, pEvent);
}
