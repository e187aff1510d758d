/*
 * Shows one day's camera alerts as a list with a loading, an empty and a no-camera page, and opens
 * the alert that becomes current in the clip viewer. Refresh asks the alert logic to synchronise
 * the filter's day, OnRefreshFinished then asks for the alerts of the filter's cameras and types,
 * and OnGetAllAlertMsgResult fills the model. The running loading timer doubles as the mark that
 * an answer is awaited: with the timer stopped, both result methods drop what arrives. Rows chosen
 * by click or by code take the same way, through the list view's current index to
 * slot_listViewItemSlected and OpenAlertMsg. InitListView must have run before alerts can be
 * listed; until then the other methods put up with a null model.
 */
#include "UIMainFrameAlertMsgList.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyleOption>
#include <QTimerEvent>
#include <QVBoxLayout>

#include "AlertMsgListView.h"
#include "GlobalHelper.h"
#include "GlobalWidgetHelper.h"
#include "QZClientDAMgr.h"
#include "cache/CameraGroupCache.h"
#include "interface/ICameraShowMgr.h"
#include "interface/ILogicAlertMsg.h"
#include "interface/IUIDeviceList.h"
#include "interface/IUIQZVideoShowAlertMsg.h"
#include "interface/IUIQZVideoShowMain.h"
#include "log/QZLog.h"
#include "session/QZUserInfoMgr.h"

namespace {

const wchar_t* const kLogName = L"alertmsglogic.log";
// Time per animation step; the three steps make a full round in 900 ms.
const int kLoadingIntervalMs = 300;

// The selectors are the object names given in SetupUi, so a renamed widget silently loses its
// look. The refresh button's states share one image: cutting 32 from the right, 16 from both sides
// or 32 from the left leaves its left, middle or right part, and hover and pressed both use the
// middle one.
const char* const kPageStyle =
    "#widget_alertmsglist_bar{background-color:white;border:none;border-bottom:1px solid rgb(222,222,222);}"
    "#label_name{font-family:\"微软雅黑\";font-size:15px;font-weight:1000;color:rgb(80,80,80);}"
    "#pushButton_refresh{border-image:url(:/QZClient/Resources/devicelist_btn_refresh.png) 0 32 0 0;}"
    "#pushButton_refresh:hover{border-image:url(:/QZClient/Resources/devicelist_btn_refresh.png) 0 16 0 16;}"
    "#pushButton_refresh:pressed{border-image:url(:/QZClient/Resources/devicelist_btn_refresh.png) 0 16 0 16;}"
    "#pushButton_refresh:disabled{border-image:url(:/QZClient/Resources/devicelist_btn_refresh.png) 0 0 0 32;}"
    "#pushButton_alertMsgListFilter{image:url(:/QZClient/Resources/AlertMsg/alertmsg_mainframe_listfilter_flag.png);"
    "image-position:left center;border:1px solid rgb(227,227,227);background-color:rgb(227,227,227);"
    "border-radius:2px;font-size:13px;color:rgb(153,153,153);}"
    "#label_2,#label{background-color:rgb(127,127,127);}"
    "#label_alertMsgDay{font-size:13px;color:rgb(153,153,153);}"
    "#listView_alertmsg{border:none;padding-left:-4px;}"
    "#label_loadResult{font-size:16px;font-weight:1000;color:rgb(80,80,80);}"
    "#label_5,#label_noDevice{font-size:12px;color:rgb(118,118,118);}"
    "#page_empty_2{image:url(:/QZClient/Resources/common_empty_flag.png);image-position:top center;margin-top:14px;}";

// The three dots' images for each step of the animation: left, middle, right.
const int kDotImages[3][3] = {{1, 3, 2}, {2, 1, 3}, {3, 2, 1}};

QString DotStyle(int iImage) {
    return QStringLiteral("border-image: url(:/loadingstate_dot_imgs/Resources/loadingstate_dot_imgs/%1.png);")
        .arg(iImage);
}

// The three lookups below are made anew at each use, and the callers test the result for null
// before using it.
ILogicAlertMsg* AlertLogic() {
    return globalGetInterface<ILogicAlertMsg>(DEF_QZ_INTERFACE_ID_LOGICALERTMSG);
}
IUIQZVideoShowMain* VideoArea() {
    return globalGetInterface<IUIQZVideoShowMain>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN);
}
IUIQZVideoShowAlertMsg* AlertViewer() {
    return globalGetInterface<IUIQZVideoShowAlertMsg>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWALERTMSG);
}

// Both result methods ask this first, so an answer that arrives after sign-out does not touch the
// page.
bool IsSignedIn() {
    return CQZUserInfoMgr::GetInstance()->GetAccountType() != enum_account_type_none;
}

}  // namespace

// QList<int> is registered by name so that a signal carrying it, such as signal_closeMe, can also
// be delivered through a queued connection. SetupUi has to come first, because RetranslateUi and
// the connections use the widgets it creates.
CUIMainFrameAlertMsgList::CUIMainFrameAlertMsgList(QWidget* pParent) : QWidget(pParent) {
    qRegisterMetaType<QList<int>>("QList<int>");
    SetupUi();
    RetranslateUi();
    connect(m_pListView, &CAlertMsgListView::signal_currentRowChanged, this,
            &CUIMainFrameAlertMsgList::slot_listViewItemSlected);
    connect(m_pBtnRefresh, &QPushButton::clicked, this, &CUIMainFrameAlertMsgList::slot_btnClickRefresh);
    connect(m_pBtnFilter, &QPushButton::clicked, this, &CUIMainFrameAlertMsgList::slot_btnClickAlertMsgFilter);
    connect(m_pStacked, &QStackedWidget::currentChanged, this,
            &CUIMainFrameAlertMsgList::slot_stackedWidgetCurrentChanged);
}

// The child widgets, the model and the delegate have this widget or one of its children as parent,
// so Qt deletes them.
CUIMainFrameAlertMsgList::~CUIMainFrameAlertMsgList() = default;

void CUIMainFrameAlertMsgList::SetupUi() {
    setObjectName(QStringLiteral("CUIMainFrameAlertMsgList"));
    resize(195, 579);
    setStyleSheet(QLatin1String(kPageStyle));
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setObjectName(QStringLiteral("verticalLayout"));
    pLayout->setSpacing(6);
    pLayout->setContentsMargins(0, 0, 0, 0);

    auto* pBar = new QWidget(this);
    pBar->setObjectName(QStringLiteral("widget_alertmsglist_bar"));
    pBar->setAttribute(Qt::WA_StyledBackground);
    pBar->setFixedHeight(64);
    auto* pBarLayout = new QHBoxLayout(pBar);
    pBarLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    pBarLayout->setContentsMargins(10, 0, 10, 0);
    m_pLabelName = new QLabel(pBar);
    m_pLabelName->setObjectName(QStringLiteral("label_name"));
    m_pBtnRefresh = new QPushButton(pBar);
    m_pBtnRefresh->setObjectName(QStringLiteral("pushButton_refresh"));
    m_pBtnRefresh->setFixedSize(16, 18);
    m_pBtnRefresh->setCursor(Qt::PointingHandCursor);
    pBarLayout->addWidget(m_pLabelName, 1);
    pBarLayout->addWidget(m_pBtnRefresh);
    pLayout->addWidget(pBar);

    m_pBtnFilter = new QPushButton(this);
    m_pBtnFilter->setObjectName(QStringLiteral("pushButton_alertMsgListFilter"));
    m_pBtnFilter->setFixedSize(174, 24);
    m_pBtnFilter->setCursor(Qt::PointingHandCursor);
    pLayout->addWidget(m_pBtnFilter, 0, Qt::AlignCenter);

    m_pWidgetDay = new QWidget(this);
    m_pWidgetDay->setObjectName(QStringLiteral("widget_day"));
    auto* pDayLayout = new QHBoxLayout(m_pWidgetDay);
    pDayLayout->setObjectName(QStringLiteral("horizontalLayout_3"));
    pDayLayout->setSpacing(0);
    pDayLayout->setContentsMargins(0, 0, 0, 0);
    // The names passed in are the ones the style sheet colours grey; a line is just an empty label
    // one pixel high.
    auto newLine = [this](const char* szName) {
        auto* pLine = new QLabel(m_pWidgetDay);
        pLine->setObjectName(QLatin1String(szName));
        pLine->setFixedSize(30, 1);
        return pLine;
    };
    m_pLabelDay = new QLabel(m_pWidgetDay);
    m_pLabelDay->setObjectName(QStringLiteral("label_alertMsgDay"));
    // Equal stretches at both ends keep the day text centred between its two lines.
    pDayLayout->addStretch(1);
    pDayLayout->addWidget(newLine("label_2"));
    pDayLayout->addWidget(m_pLabelDay);
    pDayLayout->addWidget(newLine("label"));
    pDayLayout->addStretch(1);
    pLayout->addWidget(m_pWidgetDay);

    // Pages are chosen by position, so the order in which they are added here (list, loading,
    // empty, no camera) must agree with the DEF_ALERTMSGLIST_PAGE_ constants.
    m_pStacked = new QStackedWidget(this);
    m_pStacked->setObjectName(QStringLiteral("stackedWidget"));

    auto* pPageList = new QWidget(m_pStacked);
    pPageList->setObjectName(QStringLiteral("page_alertmsglist"));
    auto* pListLayout = new QVBoxLayout(pPageList);
    pListLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    pListLayout->setContentsMargins(0, 6, 0, 0);
    m_pListView = new CAlertMsgListView(pPageList);
    m_pListView->setObjectName(QStringLiteral("listView_alertmsg"));
    m_pListView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With auto scroll off, the view does not follow its current row; SetCurrentRow scrolls itself
    // when its caller wants that.
    m_pListView->setAutoScroll(false);
    m_pListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pListView->setDropIndicatorShown(false);
    m_pListView->setDragDropMode(QAbstractItemView::DragDrop);
    m_pListView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_pListView->setFlow(QListView::LeftToRight);
    m_pListView->setResizeMode(QListView::Fixed);
    m_pListView->setSpacing(10);
    m_pListView->setViewMode(QListView::IconMode);
    // Lets the view measure one item and use that size for all, so the delegate must give every
    // row the same size.
    m_pListView->setUniformItemSizes(true);
    m_pListView->setSelectionRectVisible(false);
    m_pListView->setWrapping(true);
    m_pListView->setMouseTracking(true);
    pListLayout->addWidget(m_pListView);
    m_pStacked->addWidget(pPageList);

    auto* pPageLoading = new QWidget(m_pStacked);
    pPageLoading->setObjectName(QStringLiteral("page_alertmsglist_loading"));
    const char* const szDots[3] = {"widget_load1", "widget_load2", "widget_load3"};
    for (int i = 0; i < 3; ++i) {
        m_pDots[i] = new QWidget(pPageLoading);
        m_pDots[i]->setObjectName(QLatin1String(szDots[i]));
        // This page has no layout: the dots stand at x = 70, 90 and 110, near the middle of a page
        // 195 wide. A change of the panel's width has to be followed here and in the result
        // label's geometry.
        m_pDots[i]->setGeometry(70 + 20 * i, 40, 8, 8);
        m_pDots[i]->setAttribute(Qt::WA_StyledBackground);
    }
    m_pLabelLoadResult = new QLabel(pPageLoading);
    m_pLabelLoadResult->setObjectName(QStringLiteral("label_loadResult"));
    m_pLabelLoadResult->setGeometry(0, 79, 195, 161);
    m_pLabelLoadResult->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_pStacked->addWidget(pPageLoading);
    // Needs all three dots to exist; it gives them images before the first timer step.
    SetDots();

    auto* pPageEmpty = new QWidget(m_pStacked);
    pPageEmpty->setObjectName(QStringLiteral("page_empty"));
    auto* pEmptyLayout = new QVBoxLayout(pPageEmpty);
    pEmptyLayout->setObjectName(QStringLiteral("verticalLayout_6"));
    pEmptyLayout->setContentsMargins(0, 120, 0, 0);
    m_pLabelEmpty = new QLabel(pPageEmpty);
    m_pLabelEmpty->setObjectName(QStringLiteral("label_5"));
    m_pLabelEmpty->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    pEmptyLayout->addWidget(m_pLabelEmpty);
    m_pStacked->addWidget(pPageEmpty);

    auto* pPageNoDevice = new QWidget(m_pStacked);
    pPageNoDevice->setObjectName(QStringLiteral("page_empty_2"));
    pPageNoDevice->setAttribute(Qt::WA_StyledBackground);
    auto* pNoDeviceLayout = new QVBoxLayout(pPageNoDevice);
    pNoDeviceLayout->setObjectName(QStringLiteral("verticalLayout_5"));
    // The top margin keeps the text below the picture that the style sheet draws at the top centre
    // of this page.
    pNoDeviceLayout->setContentsMargins(0, 114, 0, 0);
    m_pLabelNoDevice = new QLabel(pPageNoDevice);
    m_pLabelNoDevice->setObjectName(QStringLiteral("label_noDevice"));
    m_pLabelNoDevice->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    pNoDeviceLayout->addWidget(m_pLabelNoDevice);
    m_pStacked->addWidget(pPageNoDevice);
    pLayout->addWidget(m_pStacked, 1);
}

// Holds the fixed texts only, so that it can run again when the language changes; the day label is
// set by SetDayLabel.
void CUIMainFrameAlertMsgList::RetranslateUi() {
    m_pLabelName->setText(tr("All Activities"));
    globalSetControlWords(m_pBtnRefresh, tr("Refresh"));
    m_pListView->setAccessibleName(tr("Alerts"));
    m_pBtnFilter->setText(tr("Search Activities"));
    m_pLabelLoadResult->setText(tr("Unable to download"));
    m_pLabelEmpty->setText(tr("No Alerts Today"));
    m_pLabelNoDevice->setText(
        tr("You do not have any camera \npaired to this account\npair a Nimbo Home camera \non your mobile app first"));
}

void CUIMainFrameAlertMsgList::InitListView() {
    // A second call changes nothing, so the model and its rows survive repeated initialisation.
    if (m_pModel) {
        return;
    }
    m_pModel = new CAlertMsgListViewModel(this);
    m_pListView->setModel(m_pModel);
    m_pListView->setItemDelegate(new CAlertMsgListViewDelegate(this));
}

QString CUIMainFrameAlertMsgList::GetAlertTypeKey(int iType) {
    return globalGetAlertTypeKey(iType);
}

// ---------------------------------------------------------------------------------------------------------
// Opening, filter and refresh.

void CUIMainFrameAlertMsgList::ShowAlertPage() {
    // Without cameras there is nothing to ask for. Stopping the timer also makes answers to an
    // earlier refresh be ignored, and the page change hides the filter button and the day through
    // slot_stackedWidgetCurrentChanged.
    if (CQZUserInfoMgr::GetInstance()->GetDeviceMap().empty()) {
        StopLoading();
        m_pStacked->setCurrentIndex(DEF_ALERTMSGLIST_PAGE_NODEVICE);
        return;
    }
    m_pStacked->setCurrentIndex(DEF_ALERTMSGLIST_PAGE_LIST);
    // The filter must be reset before the refresh, which synchronises the day found in m_filter.
    ResetFilter();
    Refresh();
}

void CUIMainFrameAlertMsgList::ResetFilter() {
    // The context is a pair: whether a group is selected in the device list, and the key of the
    // selected item. An empty key means that nothing is selected, and the filter then covers all
    // operable cameras.
    m_deviceContext = {false, QString()};
    if (auto* pDeviceList = globalGetInterface<IUIDeviceList>(DEF_QZ_INTERFACE_ID_UIDEVICELIST)) {
        bool bIsGroup = false;
        QString strKey;
        if (pDeviceList->GetCurrentItem(&bIsGroup, &strKey)) {
            m_deviceContext = {bIsGroup, strKey};
        }
    }
    // The lists are emptied because the loop below appends to them; otherwise cameras of an
    // earlier selection would stay in the filter.
    m_filter.listDIDQZ.clear();
    m_filter.listDIDWQ.clear();
    m_filter.listType = {0};
    m_filter.date = QDate::currentDate();

    CQZUserInfoMgr* pSession = CQZUserInfoMgr::GetInstance();
    if (!m_deviceContext.second.isEmpty()) {
        m_filter.isAll = false;
        QStringList listUids;
        // A group's key is its number as text, so "12" looks up group 12, and its members' ids are
        // collected. For a single camera the key itself is the device id.
        if (m_deviceContext.first) {
            const STRU_CAMERA_GROUP_INFO group =
                CCameraGroupCache::GetInstance()->GetCameraGroup(m_deviceContext.second.toInt());
            for (const auto& member : group.mapMembers) {
                listUids << member.second;
            }
        } else {
            listUids << m_deviceContext.second;
        }
        // Turns device ids into the lookup ids the alert query needs, sorted into own-server and
        // partner-server lists by the camera's source. Cameras that are unknown or may not be
        // operated are skipped, so both lists can end up empty while isAll stays false.
        for (const QString& strUid : listUids) {
            STRU_DEVICE_INFO device;
            if (!pSession->GetCameraDeviceInfoByDeviceID(strUid, &device) || !device.CanOperate()) {
                continue;
            }
            (device.source != enum_device_type_Quzen ? m_filter.listDIDWQ : m_filter.listDIDQZ) << device.did;
        }
    } else {
        m_filter.isAll = true;
        pSession->GetOperableDeviceIDs(&m_filter.listDIDQZ, &m_filter.listDIDWQ);
    }
    m_pBtnFilter->setText(tr("Search Activities"));
    SetDayLabel();
}

void CUIMainFrameAlertMsgList::SetDayLabel() {
    // Month and day without leading zeros: 5 March gives "3-5".
    m_pLabelDay->setText(QStringLiteral("%1-%2").arg(m_filter.date.month()).arg(m_filter.date.day()));
}

void CUIMainFrameAlertMsgList::Refresh() {
    ClearModel();
    // Must be running for the answers to count, since OnRefreshFinished and OnGetAllAlertMsgResult
    // return at once when it is not active.
    m_loadingTimer.start(kLoadingIntervalMs, this);
    m_pStacked->setCurrentIndex(DEF_ALERTMSGLIST_PAGE_LOADING);
    // Undoes the state a failed refresh leaves on this same page, where the text is shown and the
    // dots are hidden.
    m_pLabelLoadResult->hide();
    for (QWidget* pDot : m_pDots) {
        pDot->show();
    }
    ILogicAlertMsg* pLogic = AlertLogic();
    // A synchronisation that is already running is not disturbed. When it reports,
    // OnRefreshFinished compares its day with the filter's and starts another if they differ.
    if (pLogic && !pLogic->IsBusy()) {
        int iOwn = 0;
        int iPartner = 0;
        CQZUserInfoMgr::GetInstance()->GetDeviceCount(&iOwn, &iPartner);
        pLogic->StartRefresh(iOwn, iPartner, m_filter.date);
    }
    // Keeps the user from starting a second refresh or changing the filter during the wait; a
    // failure or the arrival of the list enables both buttons again.
    SetButtonsEnabled(false);
}

void CUIMainFrameAlertMsgList::SetButtonsEnabled(bool bEnabled) {
    m_pBtnFilter->setEnabled(bEnabled);
    m_pBtnRefresh->setEnabled(bEnabled);
}

void CUIMainFrameAlertMsgList::StopLoading() {
    // Page and buttons stay as they are; the callers set those themselves.
    m_loadingTimer.stop();
}

void CUIMainFrameAlertMsgList::SetDots() {
    for (int i = 0; i < 3; ++i) {
        // The row is the step, the column the dot. Step 0 gives images 1, 3, 2 and step 1 gives 2,
        // 1, 3, so each image moves one dot to the right per step and wraps round at the end.
        m_pDots[i]->setStyleSheet(DotStyle(kDotImages[m_iAnimationStep][i]));
    }
}

void CUIMainFrameAlertMsgList::timerEvent(QTimerEvent* pEvent) {
    // Timers other than the loading one belong to the base class.
    if (pEvent->timerId() != m_loadingTimer.timerId()) {
        QWidget::timerEvent(pEvent);
        return;
    }
    m_iAnimationStep = (m_iAnimationStep + 1) % 3;
    SetDots();
}

void CUIMainFrameAlertMsgList::slot_btnClickRefresh() {
    // Unlike ShowAlertPage this keeps the filter, so the same cameras, types and day are loaded
    // again.
    Refresh();
}

// ---------------------------------------------------------------------------------------------------------
// The controller's results.

void CUIMainFrameAlertMsgList::OnRefreshFinished(bool bFailed, QDate date) {
    ILogicAlertMsg* pLogic = AlertLogic();
    // An answer counts only while the user is signed in, the page is visible and a refresh is
    // still awaited; a late one is dropped without changing anything.
    if (!IsSignedIn() || !isVisible() || !m_loadingTimer.isActive() || !pLogic) {
        return;
    }
    // Checked before bFailed, so a failure that concerns another day is not shown to the user but
    // leads to a synchronisation of the right one. The timer goes on running, which lets the next
    // report pass the test above.
    if (date != m_filter.date) {
        // Another day was synchronised; now the filter's day.
        int iOwn = 0;
        int iPartner = 0;
        CQZUserInfoMgr::GetInstance()->GetDeviceCount(&iOwn, &iPartner);
        pLogic->StartRefresh(iOwn, iPartner, m_filter.date);
        return;
    }
    // The loading page stays, with the failure text in place of the dots, and the enabled refresh
    // button allows another try.
    if (bFailed) {
        SetButtonsEnabled(true);
        m_pLabelLoadResult->show();
        for (QWidget* pDot : m_pDots) {
            pDot->hide();
        }
        StopLoading();
        return;
    }
    // For "all cameras" the ids are asked for again instead of taken from m_filter, so a camera
    // added since the filter was set is included. The timer is left running here because
    // OnGetAllAlertMsgResult still needs it active.
    if (m_filter.isAll) {
        QStringList listOwn;
        QStringList listPartner;
        CQZUserInfoMgr::GetInstance()->GetOperableDeviceIDs(&listOwn, &listPartner);
        pLogic->GetAllAlertMsgList(listOwn, listPartner, m_filter.listType, m_filter.date);
    } else {
        pLogic->GetAllAlertMsgList(m_filter.listDIDQZ, m_filter.listDIDWQ, m_filter.listType, m_filter.date);
    }
}

void CUIMainFrameAlertMsgList::OnGetAllAlertMsgResult(const typeAlertMsgInfo& list) {
    if (!IsSignedIn() || !isVisible() || !m_loadingTimer.isActive()) {
        return;
    }
    QZ_LOG(kLogName, enum_log_level_info, "CUIMainFrameAlertMsgList::OnGetAllAlertMsgResult", "%d alerts",
           int(list.size()));
    SetButtonsEnabled(true);
    StopLoading();
    // Without a model the alerts cannot be shown, so the empty page appears whatever the list
    // holds.
    if (!m_pModel) {
        m_pStacked->setCurrentIndex(DEF_ALERTMSGLIST_PAGE_EMPTY);
        return;
    }
    // Emptiness is decided on the rows the model keeps: alerts of unknown cameras and of type 6 are left
    // out, and a list of only those has nothing to show either.
    m_pModel->SetAlertMsgList(list);
    if (m_pModel->rowCount() == 0) {
        m_pStacked->setCurrentIndex(DEF_ALERTMSGLIST_PAGE_EMPTY);
        return;
    }
    m_pStacked->setCurrentIndex(DEF_ALERTMSGLIST_PAGE_LIST);
    // Row 0 exists here because the empty case has returned above.
    m_pListView->scrollTo(m_pModel->index(0), QAbstractItemView::EnsureVisible);

    // The alert the clip viewer shows becomes current again, which opens it again.
    IUIQZVideoShowAlertMsg* pViewer = AlertViewer();
    if (!pViewer) {
        return;
    }
    // An alert is recognised by device, time and type together, since row numbers mean nothing
    // after the model was refilled.
    const STRU_QZLOGIC_ALERTMSG_INFO shown = pViewer->GetCurrentAlertMsg();
    for (int i = 0; i < m_pModel->rowCount(); ++i) {
        QString strName;
        QImage thumbnail;
        STRU_QZLOGIC_ALERTMSG_INFO alert;
        m_pModel->GetAlertMsg(i, &strName, &thumbnail, &alert);
        if (alert.deviceId == shown.deviceId && alert.time == shown.time && alert.type == shown.type) {
            // Does not scroll, so the list stays at its top even if the matching row is further
            // down.
            SetCurrentRow(i, false);
            return;
        }
    }
}

void CUIMainFrameAlertMsgList::OnGetAllAlertMsgDateResult(QList<QDate> listDates) {
    // The days may arrive after the popup was closed; they are then dropped.
    if (m_pFilterSet) {
        m_pFilterSet->SetAlertDates(listDates);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Selection.

void CUIMainFrameAlertMsgList::SetCurrentRow(int iRow, bool bScroll) {
    // A negative row clears the selection. Making a row current is also what opens its alert,
    // because the view reports the change to slot_listViewItemSlected.
    if (iRow < 0 || !m_pModel) {
        m_pListView->setCurrentIndex(QModelIndex());
        return;
    }
    const QModelIndex index = m_pModel->index(iRow);
    m_pListView->setCurrentIndex(index);
    if (bScroll) {
        m_pListView->scrollTo(index);
    }
}

void CUIMainFrameAlertMsgList::slot_listViewItemSlected(QModelIndex aIndexCur) {
    if (aIndexCur.isValid()) {
        ICameraShowMgr* pShows = globalGetCameraShowMgr();
        // Live view may only be left with consent. On refusal the selection is cleared and no
        // alert is opened; should that clearing call this slot again, the invalid index skips the
        // question, so it cannot go round in circles.
        if (pShows && !pShows->ConfirmLeaveLiveView()) {
            m_pListView->setCurrentIndex(QModelIndex());
            return;
        }
    }
    // A cleared selection is passed on as row -1; OpenAlertMsg stops when the model finds no alert
    // for the row it is given.
    OpenAlertMsg(aIndexCur.isValid() ? aIndexCur.row() : -1);
}

void CUIMainFrameAlertMsgList::OpenAlertMsg(int iRow) {
    if (!m_pModel) {
        return;
    }
    QString strName;
    QImage thumbnail;
    STRU_QZLOGIC_ALERTMSG_INFO alert;
    if (!m_pModel->GetAlertMsg(iRow, &strName, &thumbnail, &alert)) {
        return;
    }
    // Recorded at each opening, including repeated ones. The second argument is the device id with
    // the time directly behind it: "D7" and 1000 give "D71000".
    CQZClientDAMgr::Instance()->AddAlertMsgWatch(GetAlertTypeKey(alert.type),
                                                 alert.deviceId + QString::number(alert.time));
    // The logic is told only when the model reports true for the mark, so the row and the logic's
    // record change together.
    if (m_pModel->MarkWatched(iRow)) {
        if (ILogicAlertMsg* pLogic = AlertLogic()) {
            pLogic->SetAlertMsgWatched(alert.deviceId, alert.time, alert.type);
        }
    }
    STRU_DEVICE_INFO device;
    // By now the alert is already marked as watched, even if its camera is no longer known and no
    // clip can be shown.
    if (!CQZUserInfoMgr::GetInstance()->GetDeviceInfoByDID(alert.deviceId, &device)) {
        return;
    }
    ICameraShowMgr* pShows = globalGetCameraShowMgr();
    // The camera shows are closed before the video area turns to the alert page.
    if (pShows && pShows->GetShowMode() != 0) {
        pShows->CloseAll(false);
    }
    if (IUIQZVideoShowAlertMsg* pViewer = AlertViewer()) {
        // An alert without a thumbnail is passed with an empty pixmap, which the viewer has to
        // accept.
        pViewer->ShowAlertMsg(device, thumbnail.isNull() ? QPixmap() : QPixmap::fromImage(thumbnail), alert);
    }
    // Comes last, so the viewer already has its alert when its page appears.
    if (IUIQZVideoShowMain* pVideo = VideoArea()) {
        pVideo->SetPage(DEF_VIDEOSHOW_PAGE_ALERTMSG);
    }
}

bool CUIMainFrameAlertMsgList::SelectPrevious() {
    // Returns true only if a row was made current. From row 3 it goes to row 2 and from row 0
    // nowhere, as there is no wrapping round. With no current row it starts at the top of the
    // list.
    if (!m_pModel) {
        return false;
    }
    const QModelIndex current = m_pListView->currentIndex();
    if (!current.isValid()) {
        if (m_pModel->rowCount() == 0) {
            return false;
        }
        SetCurrentRow(0, false);
        return true;
    }
    if (current.row() == 0) {
        return false;
    }
    SetCurrentRow(current.row() - 1, true);
    return true;
}

bool CUIMainFrameAlertMsgList::SelectNext() {
    if (!m_pModel) {
        return false;
    }
    const QModelIndex current = m_pListView->currentIndex();
    // With no current row, next also begins at row 0, the same start as SelectPrevious.
    if (!current.isValid()) {
        if (m_pModel->rowCount() == 0) {
            return false;
        }
        SetCurrentRow(0, false);
        return true;
    }
    // Stops at the last row: with 5 rows and row 4 current, 4 + 1 reaches the count and the result
    // is false.
    if (current.row() + 1 >= m_pModel->rowCount()) {
        return false;
    }
    SetCurrentRow(current.row() + 1, true);
    return true;
}

void CUIMainFrameAlertMsgList::UpdateAlertMsg(const STRU_QZLOGIC_ALERTMSG_INFO& alert) {
    if (!m_pModel) {
        return;
    }
    // Despite the method's name, the alert is taken out of the list, not changed in it.
    m_pModel->RemoveAlertMsg(alert);
    if (m_pModel->rowCount() > 0) {
        // While rows remain, something should stay open: if the removal left no current row, the
        // first one is opened, otherwise the selection is not touched.
        if (!m_pListView->currentIndex().isValid()) {
            SetCurrentRow(0, false);
        }
        return;
    }
    // The last alert is gone, so the viewer has nothing left to show: the video area leaves its
    // page first, then the viewer is reset and taken out of full screen.
    if (IUIQZVideoShowMain* pVideo = VideoArea()) {
        pVideo->SetPage(DEF_VIDEOSHOW_PAGE_WELCOME);
    }
    if (IUIQZVideoShowAlertMsg* pViewer = AlertViewer()) {
        pViewer->Reset();
        pViewer->SetFullScreen(false);
    }
    m_pStacked->setCurrentIndex(DEF_ALERTMSGLIST_PAGE_EMPTY);
    StopLoading();
    // Last step, as it can hand the video area back to the camera or group selected in the device
    // list.
    ClearSelection();
}

void CUIMainFrameAlertMsgList::ClearSelection() {
    m_pListView->setCurrentIndex(QModelIndex());
    IUIQZVideoShowMain* pVideo = VideoArea();
    // If the page was opened for a camera or group, that item is reopened in the device list and
    // the rest is skipped. Only without such a context is full screen left and the viewer's video
    // window hidden. The context is the one ResetFilter stored, not the device list's selection of
    // this moment.
    if (!m_deviceContext.second.isEmpty()) {
        if (pVideo) {
            pVideo->SetPage(DEF_VIDEOSHOW_PAGE_WELCOME);
        }
        if (auto* pDeviceList = globalGetInterface<IUIDeviceList>(DEF_QZ_INTERFACE_ID_UIDEVICELIST)) {
            pDeviceList->ReopenCurrentItem(false, false);
        }
        return;
    }
    if (pVideo) {
        pVideo->SetPage(DEF_VIDEOSHOW_PAGE_WELCOME);
        pVideo->ToggleFullScreen(false);
    }
    if (IUIQZVideoShowAlertMsg* pViewer = AlertViewer()) {
        pViewer->HideVideoWindow();
    }
}

bool CUIMainFrameAlertMsgList::HasCurrentAlertMsg(bool bRequireRow) {
    if (!isVisible()) {
        return false;
    }
    // Without bRequireRow, a visible page is enough for true, even if no row is current.
    return !bRequireRow || m_pListView->currentIndex().isValid();
}

void CUIMainFrameAlertMsgList::ClearModel() {
    // Refresh may call this before InitListView has created the model.
    if (m_pModel) {
        m_pModel->ClearAlertMsgList();
    }
}

std::pair<bool, QString> CUIMainFrameAlertMsgList::GetCurrentFilter() {
    // Gives the camera or group selected when the filter was last reset, not the choice made in
    // the popup. An empty key stands for no selection.
    return m_deviceContext;
}

// ---------------------------------------------------------------------------------------------------------
// The filter popup.

void CUIMainFrameAlertMsgList::slot_btnClickAlertMsgFilter() {
    // One popup at a time: a click while it is open places and shows the same one again, with the
    // user's ticks kept. It starts from the current filter.
    if (!m_pFilterSet) {
        m_pFilterSet = new CUIAlertMsgListFilterSet(&m_filter, this);
        connect(m_pFilterSet, &CUIAlertMsgListFilterSet::signal_closeMe, this,
                &CUIMainFrameAlertMsgList::slot_alertMsgFilterSetClose);
    }
    const QRect rect = globalCalcPopupRect(m_pFilterSet);
    // A null rectangle means no place was found, and the popup keeps the geometry it has.
    if (!rect.isNull()) {
        m_pFilterSet->setGeometry(rect);
    }
    m_pFilterSet->show();
}

void CUIMainFrameAlertMsgList::slot_alertMsgFilterSetClose(bool abIsOK, bool abIsAll, QStringList alistDIDQZ,
                                                           QStringList alistDIDWQ, QList<int> alistType, QDate aoDate) {
    if (m_pFilterSet) {
        CUIAlertMsgListFilterSet* pPopup = m_pFilterSet;
        // The pointer is cleared before the popup closes, so anything that CloseDialog sets off
        // here, or dates that arrive later, find no popup. The next click on the filter button
        // builds a new one.
        m_pFilterSet = nullptr;
        pPopup->CloseDialog();
    }
    // A cancelled popup leaves the filter and the list as they were.
    if (!abIsOK) {
        return;
    }
    m_filter.date = aoDate;
    m_filter.listType = alistType;
    m_pBtnFilter->setText(tr("Search Activities"));
    // The id lists are not updated for "all cameras", since OnRefreshFinished asks for fresh ids
    // in that case and does not read them.
    if (abIsAll) {
        m_filter.isAll = true;
    } else {
        m_filter.isAll = false;
        m_filter.listDIDQZ = alistDIDQZ;
        m_filter.listDIDWQ = alistDIDWQ;
    }
    SetDayLabel();
    // Runs after the new date is stored, because the refresh synchronises m_filter.date.
    Refresh();
}

void CUIMainFrameAlertMsgList::slot_stackedWidgetCurrentChanged(int aiIndex) {
    // With no cameras there is nothing to filter and no day to name; the refresh button stays
    // visible on every page.
    const bool bVisible = aiIndex != DEF_ALERTMSGLIST_PAGE_NODEVICE;
    m_pBtnFilter->setVisible(bVisible);
    m_pWidgetDay->setVisible(bVisible);
}

// ---------------------------------------------------------------------------------------------------------
// Widget events.

void CUIMainFrameAlertMsgList::showEvent(QShowEvent* pEvent) {
    QWidget::showEvent(pEvent);
    // The viewer's previous and next controls work on this list, so they are enabled only while
    // the page is shown; hideEvent turns them off.
    if (IUIQZVideoShowAlertMsg* pViewer = AlertViewer()) {
        pViewer->EnablePreviousNext(true);
    }
}

void CUIMainFrameAlertMsgList::hideEvent(QHideEvent* pEvent) {
    QWidget::hideEvent(pEvent);
    if (IUIQZVideoShowAlertMsg* pViewer = AlertViewer()) {
        pViewer->EnablePreviousNext(false);
    }
}

void CUIMainFrameAlertMsgList::paintEvent(QPaintEvent*) {
    // A QWidget subclass that paints itself must draw PE_Widget for style sheet backgrounds and
    // borders to appear on it.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void CUIMainFrameAlertMsgList::changeEvent(QEvent* pEvent) {
    // Sent by Qt when a translator is installed or removed; rows already in the model are not
    // touched.
    if (pEvent->type() == QEvent::LanguageChange) {
        RetranslateUi();
    }
    QWidget::changeEvent(pEvent);
}
