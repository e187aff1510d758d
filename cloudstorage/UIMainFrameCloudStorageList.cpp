/*
 * Builds the scrolling list of cameras that have a cloud storage period and opens cloud playback
 * for the one that is clicked. A refresh runs as a chain: RefreshList requests the devices,
 * OnCloudDevicesResult keeps them and requests the periods, and OnCloudStatsResult joins the two
 * into tiles and picks the page to show. The stacked widget is the visible state of that chain,
 * and the loading page drives the dot animation and the refresh button through its own show and
 * hide events. m_pSelected points into the current set of tiles, so it is reset whenever they are
 * rebuilt. Tiles paint themselves and only report clicks; the page decides what a click does.
 */
#include "UIMainFrameCloudStorageList.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QStyleOption>
#include <QTimerEvent>
#include <QVBoxLayout>

#include "DAEventNames.h"
#include "GlobalClock.h"
#include "GlobalWidgetHelper.h"
#include "GlobalHelper.h"
#include "QZClientDAMgr.h"
#include "StartupGlobals.h"
#include "interface/ICameraShowMgr.h"
#include "interface/ILogicCameraShowCloudStorage.h"
#include "interface/ILogicLoadCameraFrameImg.h"
#include "interface/IUIDeviceList.h"
#include "interface/IUIQZVideoShowMain.h"
#include "session/QZUserInfoMgr.h"

namespace {

// Both names also serve as markers: ClearTiles deletes exactly the direct children of the contents
// widget that carry one of them. A widget added to the list under another name would survive a
// rebuild.
const char* const kTileName = "CUIMainFrameCloudStorageListItemShow";
const char* const kButtonName = "CUIMainFrameCloudStorageListItemShowBtn";
// The leading 1 is what Qt's SLOT() macro puts before a signature. The text has to match the
// slot's declaration, because a string-based connection is checked at run time and not by the
// compiler.
const char* const kBkImgSlot = "1slot_updateDeviceListItemBKImg(QString,QImage)";
const int kDotIntervalMs = 300;
// 864000 seconds. BuildTiles marks a period that ends sooner than this as about to expire.
const qint64 kWillExpireSeconds = 10 * 24 * 3600;
// Frame-image kinds: the PIN tile picture and the default tile picture.
const int kKindPinTile = 4;
// Width in pixels to which a tile's name is elided.
const int kNameWidth = 174;

const char* const kBuyStyle =
    "QPushButton{border:2px solid rgb(238,238,238);border-radius:4px;font-size:14px;color:#23CA7A;}"
    "QPushButton:hover{border:2px solid rgb(224,247,236);}"
    "QPushButton:pressed{border:2px solid rgb(152,228,189);}";
const char* const kReadMeStyle =
    "QPushButton{border:none;font-size:12px;color:rgb(171,171,171);background-color: rgb(248,247,247);}";

QString DotImage(int iImage) {
    return QString(":/loadingstate_dot_imgs/Resources/loadingstate_dot_imgs/%1.png").arg(iImage);
}

// The three lookups below are repeated at each use and not cached; callers test the result for
// null and skip the step that needs it.
ILogicLoadCameraFrameImg* FrameImages() {
    return globalGetInterface<ILogicLoadCameraFrameImg>(DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG);
}

ILogicCameraShowCloudStorage* CloudPlayback() {
    return globalGetInterface<ILogicCameraShowCloudStorage>(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGE);
}

// Without a camera manager there is no one to ask, so leaving is allowed. Callers ask before they
// change the selection or the page, so that a refusal leaves both as they were.
bool ConfirmLeaveLiveView() {
    ICameraShowMgr* pMgr = globalGetCameraShowMgr();
    return !pMgr || pMgr->ConfirmLeaveLiveView();
}

// Empties the PIN kept for this camera; another camera's PIN is not this camera's to forget.
void ForgetPinCode(const QString& strUid) {
    if (!globalGetLastAcceptedPinCode(strUid).isEmpty()) {
        globalClearLastAcceptedPinCode();
    }
}

}  // namespace

// ---- tile ----

CUIMainFrameCloudStorageListItemShow::CUIMainFrameCloudStorageListItemShow(QWidget* pParent) : QWidget(pParent) {
    setObjectName(QLatin1String(kTileName));
    setFixedSize(178, 102);
    setCursor(Qt::PointingHandCursor);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    auto* pBk = new QWidget(this);
    pBk->setObjectName("widget_bk");
    auto* pBkLayout = new QVBoxLayout(pBk);
    pBkLayout->setContentsMargins(8, 8, 8, 6);
    m_pPinIcon = new QWidget(pBk);
    m_pPinIcon->setObjectName("widget");
    m_pPinIcon->setFixedSize(14, 16);
    m_pPinIcon->setStyleSheet("border-image:url(:/QZClient/Resources/devicelist_item_needpincode.png);");
    m_pPinIcon->hide();
    m_pName = new QLabel(pBk);
    m_pName->setObjectName("label_deviceName");
    // Plain text keeps a camera name that contains markup from being rendered as rich text.
    m_pName->setTextFormat(Qt::PlainText);
    // The font is set on the label itself, so that the name is elided with the font it is drawn in.
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(16);
    m_pName->setFont(font);
    m_pName->setStyleSheet("color:white;");
    pBkLayout->addWidget(m_pPinIcon, 0, Qt::AlignLeft);
    pBkLayout->addStretch(1);
    pBkLayout->addWidget(m_pName);
    pLayout->addWidget(pBk);
}

// Undoes the connection that SetDevice made, with the same kind and slot text. A tile that only
// ever showed a PIN camera has none, and the image logic may be gone by now, hence both tests.
CUIMainFrameCloudStorageListItemShow::~CUIMainFrameCloudStorageListItemShow() {
    if (m_bConnected) {
        if (ILogicLoadCameraFrameImg* pImages = FrameImages()) {
            pImages->DisconnectResult(DEF_FRAMEIMG_KIND_DEVICELISTITEM, this, QString::fromLatin1(kBkImgSlot));
        }
    }
}

// Shows the camera at once with a stock picture. Only a camera without a PIN then requests its own
// picture, which arrives later in slot_updateDeviceListItemBKImg; a PIN camera keeps the stock PIN
// picture, so no frame of it is requested for the list.
void CUIMainFrameCloudStorageListItemShow::SetDevice(const STRU_DEVICE_INFO& device) {
    m_device = device;
    // The label holds the shortened name, so the tooltip carries the full one.
    m_pName->setText(globalGetElidedText(m_pName->fontMetrics(), device.name, kNameWidth));
    globalSetPlainToolTip(m_pName, device.name);
    m_pPinIcon->setVisible(device.hasPincode != 0);
    ILogicLoadCameraFrameImg* pImages = FrameImages();
    if (!pImages) {
        return;
    }
    if (device.hasPincode != 0) {
        m_background = pImages->GetGroupBkImg(kKindPinTile);
    } else {
        m_background = pImages->GetGroupBkImg(DEF_FRAMEIMG_KIND_DEVICELISTITEM);
        // The connection is made once per tile, since a second one would deliver each picture
        // twice. It comes before the request so that an answer cannot arrive with no receiver.
        if (!m_bConnected) {
            pImages->ConnectResult(DEF_FRAMEIMG_KIND_DEVICELISTITEM, this, QString::fromLatin1(kBkImgSlot));
            m_bConnected = true;
        }
        pImages->RequestBkImg(DEF_FRAMEIMG_KIND_DEVICELISTITEM, device.uid);
    }
    update();
}

void CUIMainFrameCloudStorageListItemShow::SetSelected(bool bSelected) {
    // Selection and hover are separate bits in one field, so changing one leaves the other: a
    // selected tile stays selected when the mouse leaves it.
    m_iFlags = bSelected ? (m_iFlags | kFlagSelected) : (m_iFlags & ~kFlagSelected);
    update();
}

void CUIMainFrameCloudStorageListItemShow::SetExpireMark(int iMark) {
    m_iExpireMark = iMark;
    update();
}

void CUIMainFrameCloudStorageListItemShow::slot_updateDeviceListItemBKImg(QString astrDeviceID, QImage aoImg) {
    // The connection is per picture kind and not per camera, so answers meant for other tiles
    // arrive here too and are dropped by uid.
    if (astrDeviceID != m_device.uid) {
        return;
    }
    m_background = aoImg;
    update();
}

// Paints from back to front: frame, picture, expiry mark, then the style sheet's part. The name
// and the PIN icon are child widgets, which Qt draws after their parent, so they stay on top of
// the picture.
void CUIMainFrameCloudStorageListItemShow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_iFlags & (kFlagSelected | kFlagHover)) {
        // Selected wins over hover when both bits are set.
        QPen pen((m_iFlags & kFlagSelected) ? QColor(255, 130, 1) : QColor(254, 211, 165), 2);
        pen.setCapStyle(Qt::SquareCap);
        painter.setPen(pen);
        // The 2 pixel pen is centred on the rectangle's edge. From 1 to 177 across a 178 wide tile
        // it covers 0 to 2 and 176 to 178, the outermost two pixels on either side.
        painter.drawRect(QRect(1, 1, width() - 2, height() - 2));
    }
    if (!m_background.isNull()) {
        // QRect built from two points includes both corners, so this is 174 by 98 pixels. In the
        // 178 by 102 tile that leaves the 2 pixel frame free all round. The picture is scaled to
        // fit, without keeping its proportions.
        painter.drawImage(QRect(QPoint(2, 2), QPoint(175, 99)), m_background);
    }
    if (m_iExpireMark != kMarkNone) {
        const QImage mark(m_iExpireMark == kMarkWillExpire
                              ? ":/QZClient/Resources/CloudStorageBuy/cloudstoragelist_item_willexpire.png"
                              : ":/QZClient/Resources/CloudStorageBuy/cloudstoragelist_item_expire.png");
        // Top right corner, inside the frame: a mark 40 pixels wide would start at 178 - 40 - 2 =
        // 136.
        painter.drawImage(width() - mark.width() - 2, 2, mark);
    }
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

// Reacts to the press, not to the release. Accepting the event keeps it from going on to the
// parent widget.
void CUIMainFrameCloudStorageListItemShow::mousePressEvent(QMouseEvent* pEvent) {
    pEvent->accept();
    emit signal_btnClick();
}

void CUIMainFrameCloudStorageListItemShow::enterEvent(QEnterEvent* pEvent) {
    QWidget::enterEvent(pEvent);
    m_iFlags |= kFlagHover;
    update();
}

void CUIMainFrameCloudStorageListItemShow::leaveEvent(QEvent* pEvent) {
    QWidget::leaveEvent(pEvent);
    m_iFlags &= ~kFlagHover;
    update();
}

// ---- page ----

CUIMainFrameCloudStorageList::CUIMainFrameCloudStorageList(QWidget* pParent) : QWidget(pParent) {
    BuildForm();
    RetranslateUi();
    connect(m_pBtnRefresh, &QPushButton::clicked, this, &CUIMainFrameCloudStorageList::slot_btnClickRefresh);
    // The page watches its own loading page: whatever makes that page appear or disappear also
    // starts or stops the dots, so callers only switch the stacked index.
    m_pPageLoading->installEventFilter(this);
}

CUIMainFrameCloudStorageList::~CUIMainFrameCloudStorageList() = default;

void CUIMainFrameCloudStorageList::BuildForm() {
    setObjectName("CUIMainFrameCloudStorageList");
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet("QWidget#CUIMainFrameCloudStorageList{background-color: white;}");
    auto* pMain = new QVBoxLayout(this);
    pMain->setContentsMargins(0, 0, 0, 0);
    pMain->setSpacing(0);

    m_pBar = new QWidget(this);
    m_pBar->setObjectName("widget_cloudstoragelist_bar");
    m_pBar->setAttribute(Qt::WA_StyledBackground);
    m_pBar->setFixedHeight(64);
    m_pBar->setStyleSheet(
        "QWidget#widget_cloudstoragelist_bar{background-color: white;"
        "border-bottom:1px solid rgb(222, 222, 222);}");
    auto* pBarLayout = new QHBoxLayout(m_pBar);
    pBarLayout->setContentsMargins(20, 0, 20, 0);
    m_pTitle = new QLabel(m_pBar);
    m_pTitle->setObjectName("label_name");
    m_pTitle->setStyleSheet("font-size:15px;font-family:\"微软雅黑\";font-weight:1000;color:rgb(80,80,80);");
    m_pBtnRefresh = new QPushButton(m_pBar);
    m_pBtnRefresh->setObjectName("pushButton_refresh");
    m_pBtnRefresh->setFixedSize(16, 18);
    m_pBtnRefresh->setCursor(Qt::PointingHandCursor);
    m_pBtnRefresh->setStyleSheet(
        "QPushButton{border:none;image:url(:/QZClient/Resources/devicelist_btn_refresh.png);}");
    pBarLayout->addWidget(m_pTitle);
    pBarLayout->addStretch(1);
    pBarLayout->addWidget(m_pBtnRefresh);
    pMain->addWidget(m_pBar);

    m_pStacked = new QStackedWidget(this);
    m_pStacked->setObjectName("stackedWidget");
    m_pStacked->setStyleSheet("QStackedWidget#stackedWidget{background-color: white;}");

    m_pPageLoading = new QWidget(m_pStacked);
    m_pPageLoading->setObjectName("page_loading");
    auto* pDots = new QHBoxLayout(m_pPageLoading);
    pDots->addStretch(1);
    const char* const szDots[3] = {"widget_load1", "widget_load2", "widget_load3"};
    for (int i = 0; i < 3; ++i) {
        m_pDots[i] = new QLabel(m_pPageLoading);
        m_pDots[i]->setObjectName(QLatin1String(szDots[i]));
        pDots->addWidget(m_pDots[i]);
    }
    pDots->addStretch(1);

    auto* pFail = new QWidget(m_pStacked);
    pFail->setObjectName("page_loadfail");
    auto* pFailLayout = new QVBoxLayout(pFail);
    m_pLabelFail = new QLabel(pFail);
    m_pLabelFail->setObjectName("label_cloudstoragelistfail");
    m_pLabelFail->setAlignment(Qt::AlignCenter);
    pFailLayout->addWidget(m_pLabelFail);

    auto* pList = new QWidget(m_pStacked);
    pList->setObjectName("page_cloudstorage");
    auto* pListLayout = new QVBoxLayout(pList);
    pListLayout->setContentsMargins(0, 0, 0, 0);
    m_pScrollArea = new QScrollArea(pList);
    m_pScrollArea->setObjectName("scrollArea");
    m_pScrollArea->setFrameShape(QFrame::NoFrame);
    m_pScrollArea->setWidgetResizable(true);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent because setWidget below hands it to the scroll area, which then
    // owns it. Tiles and buttons become its direct children, which ClearTiles relies on.
    m_pContents = new QWidget();
    m_pContents->setObjectName("scrollAreaWidgetContents");
    m_pContents->setStyleSheet("QWidget#scrollAreaWidgetContents{background-color: white;}");
    m_pTileLayout = new QVBoxLayout(m_pContents);
    m_pTileLayout->setObjectName("verticalLayout_5");
    m_pTileLayout->setContentsMargins(0, 20, 0, 20);
    m_pTileLayout->setSpacing(12);
    m_pTileLayout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_pScrollArea->setWidget(m_pContents);
    pListLayout->addWidget(m_pScrollArea);

    auto* pEmpty = new QWidget(m_pStacked);
    pEmpty->setObjectName("page_empty");
    auto* pEmptyLayout = new QVBoxLayout(pEmpty);
    m_pLabelEmpty = new QLabel(pEmpty);
    m_pLabelEmpty->setObjectName("label");
    m_pLabelEmpty->setAlignment(Qt::AlignCenter);
    pEmptyLayout->addWidget(m_pLabelEmpty);

    // The kPage constants are used as stack indexes. insertWidget appends when the index is past
    // the end, so pages have to go in by ascending constant or the indexes would no longer match.
    // The first page inserted becomes the current one, so the start page is set explicitly
    // afterwards.
    m_pStacked->insertWidget(kPageLoading, m_pPageLoading);
    m_pStacked->insertWidget(kPageLoadFail, pFail);
    m_pStacked->insertWidget(kPageCloudStorage, pList);
    m_pStacked->insertWidget(kPageEmpty, pEmpty);
    m_pStacked->setCurrentIndex(kPageEmpty);
    pMain->addWidget(m_pStacked, 1);
}

void CUIMainFrameCloudStorageList::RetranslateUi() {
    m_pTitle->setText(tr("我的云存储"));
    m_pBtnRefresh->setToolTip(tr("刷新"));
    m_pLabelFail->setText(tr("获取云存储列表失败"));
    m_pLabelEmpty->setText(tr("没有开通云存储的设备"));
    // The two buttons below the tiles exist only once BuildTiles has run, while this method is
    // already called from the constructor.
    if (m_pBtnBuy) {
        m_pBtnBuy->setText(tr("lang_keyword_cloudstoragebuycloudstoragelisttip"));
    }
    if (m_pBtnReadMe) {
        m_pBtnReadMe->setText(tr("lang_keyword_cloudstoragebuycloudstoragelistreadme"));
    }
}

void CUIMainFrameCloudStorageList::changeEvent(QEvent* pEvent) {
    QWidget::changeEvent(pEvent);
    if (pEvent->type() == QEvent::LanguageChange) {
        RetranslateUi();
    }
}

// A QWidget subclass with its own paintEvent has to draw PE_Widget itself for its style sheet
// background to appear.
void CUIMainFrameCloudStorageList::paintEvent(QPaintEvent*) {
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

// ---- loading dots ----

bool CUIMainFrameCloudStorageList::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pWatched == m_pPageLoading) {
        if (pEvent->type() == QEvent::Show) {
            // Show and hide events also reach this page when the whole list is shown or hidden, so
            // the timer does not run behind a hidden list and starts again when the list returns
            // with loading still current.
            StartDots();
        } else if (pEvent->type() == QEvent::Hide) {
            StopDots();
        }
    }
    // The event is only observed; the loading page still handles it.
    return QWidget::eventFilter(pWatched, pEvent);
}

void CUIMainFrameCloudStorageList::SetDots(int iLeft, int iMiddle, int iRight) {
    // Takes image numbers for the dots from left to right, and keeps them as well as drawing them.
    m_listDotImages = {iLeft, iMiddle, iRight};
    for (int i = 0; i < 3; ++i) {
        m_pDots[i]->setPixmap(QPixmap(DotImage(m_listDotImages[i])));
    }
}

// Also blocks the refresh button, so that a second request cannot be started by click while the
// loading page is showing. StopDots enables it again.
void CUIMainFrameCloudStorageList::StartDots() {
    SetDots(1, 2, 3);
    m_iDotStep = 0;
    // Zero means that no timer is running. The test keeps a repeated show from starting a second
    // timer whose id would be lost and could not be killed.
    if (m_iDotTimer == 0) {
        m_iDotTimer = startTimer(kDotIntervalMs);
    }
    m_pBtnRefresh->setEnabled(false);
}

void CUIMainFrameCloudStorageList::StopDots() {
    if (m_iDotTimer != 0) {
        killTimer(m_iDotTimer);
        m_iDotTimer = 0;
    }
    m_pBtnRefresh->setEnabled(true);
}

void CUIMainFrameCloudStorageList::timerEvent(QTimerEvent* pEvent) {
    // Timers other than the dot timer are left to the base class.
    if (pEvent->timerId() != m_iDotTimer) {
        QWidget::timerEvent(pEvent);
        return;
    }
    // Image 1 moves one dot to the right on every tick.
    m_iDotStep = (m_iDotStep + 1) % 3;
    // Starting from 1,2,3 the ticks give 2,1,3, then 3,2,1, then 1,3,2, and then 2,1,3 again. One
    // round takes three ticks, 900 ms.
    if (m_iDotStep == 1) {
        SetDots(2, 1, 3);
    } else if (m_iDotStep == 2) {
        SetDots(3, 2, 1);
    } else {
        SetDots(1, 3, 2);
    }
}

// ---- IUICloudStorageList ----

void CUIMainFrameCloudStorageList::RefreshList() {
    if (auto* pBuy = globalGetInterface<ILogicCloudStorageBuyHttp>(DEF_QZ_INTERFACE_ID_LOGICCLOUDSTORAGEBUYHTTP)) {
        pBuy->SendHttpV5CloudDevices();
    }
    m_pStacked->setCurrentIndex(kPageLoading);
}

// First answer of the chain. On success the loading page stays up, since the devices alone do not
// say which of them have a period. On failure the previous device list and tiles are kept behind
// the failure page.
void CUIMainFrameCloudStorageList::OnCloudDevicesResult(bool bOk, QList<STRU_DEVICE_INFO> listDevices) {
    if (!bOk) {
        m_pStacked->setCurrentIndex(kPageLoadFail);
        return;
    }
    m_listDevices = listDevices;
    if (auto* pBuy = globalGetInterface<ILogicCloudStorageBuyHttp>(DEF_QZ_INTERFACE_ID_LOGICCLOUDSTORAGEBUYHTTP)) {
        pBuy->SendHttpV5CloudStats(enum_cloudstoragebuy_requester_cloudlist, 0);
    }
}

// Second answer of the chain; it uses the devices stored by the first. The tiles are built before
// the page is switched, so the old ones are not seen in between.
void CUIMainFrameCloudStorageList::OnCloudStatsResult(bool bOk, typeCloudStorageServicePeriodMap mapPeriods) {
    if (!bOk) {
        m_pStacked->setCurrentIndex(kPageLoadFail);
        return;
    }
    BuildTiles(mapPeriods);
    // The empty page needs both lists to be empty. A user who has cameras but no cloud period gets
    // the list page with no tiles, where the buy button can still be reached.
    const bool bNoDevices = m_listDevices.isEmpty() && CQZUserInfoMgr::GetInstance()->GetDeviceMap().empty();
    m_pStacked->setCurrentIndex(bNoDevices ? kPageEmpty : kPageCloudStorage);
}

// Changes only the highlight and opens nothing. When no tile has this uid, the current selection
// stays as it is.
void CUIMainFrameCloudStorageList::SelectDeviceTile(QString strUid) {
    for (CUIMainFrameCloudStorageListItemShow* pTile : Tiles()) {
        if (pTile->GetDevice().uid != strUid) {
            continue;
        }
        if (m_pSelected && m_pSelected != pTile) {
            m_pSelected->SetSelected(false);
        }
        m_pSelected = pTile;
        pTile->SetSelected(true);
        return;
    }
}

void CUIMainFrameCloudStorageList::ClearSelectedTile() {
    if (m_pSelected) {
        m_pSelected->SetSelected(false);
    }
    m_pSelected = nullptr;
}

// The argument is ignored, as the whole list is requested again. A hidden list sends no request.
void CUIMainFrameCloudStorageList::RefreshIfShown(QString) {
    if (isVisible()) {
        RefreshList();
    }
}

QList<CUIMainFrameCloudStorageListItemShow*> CUIMainFrameCloudStorageList::Tiles() const {
    QList<CUIMainFrameCloudStorageListItemShow*> listTiles;
    for (int i = 0; i < m_pTileLayout->count(); ++i) {
        // The spacer has no widget and the buttons are of another class, so the cast gives null
        // for them. What remains is the tiles in the order they are displayed.
        if (auto* pTile = qobject_cast<CUIMainFrameCloudStorageListItemShow*>(m_pTileLayout->itemAt(i)->widget())) {
            listTiles << pTile;
        }
    }
    return listTiles;
}

void CUIMainFrameCloudStorageList::ClearTiles() {
    // Cleared first, because the tile it points to is deleted below.
    m_pSelected = nullptr;
    // findChildren returns a list of its own, so deleting inside the loop does not disturb it.
    // With direct children only, no entry is the child of another and none is deleted twice.
    for (QWidget* pChild : m_pContents->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QString strName = pChild->objectName();
        if (strName == QLatin1String(kTileName) || strName == QLatin1String(kButtonName)) {
            m_pTileLayout->removeWidget(pChild);
            delete pChild;
        }
    }
    // The spacer is a layout item and not a widget, so the loop above cannot find it. removeItem
    // gives ownership back to the caller, which therefore has to delete it.
    if (m_pSpacer) {
        m_pTileLayout->removeItem(m_pSpacer);
        delete m_pSpacer;
        m_pSpacer = nullptr;
    }
}

// Replaces the whole content: one tile per device that has a period, in the order of the device
// list, then the buy button, the spacer and the read-me button. The usage report goes out first,
// even when the playback logic is missing; in that case the existing tiles stay untouched.
void CUIMainFrameCloudStorageList::BuildTiles(const typeCloudStorageServicePeriodMap& mapPeriods) {
    QMap<QString, QDateTime> mapExpiry;
    for (const auto& period : mapPeriods) {
        mapExpiry.insert(period.first, period.second.end);
    }
    CQZClientDAMgr::Instance()->SendCloudStorageDeviceList(m_listDevices, mapExpiry);
    ILogicCameraShowCloudStorage* pPlayback = CloudPlayback();
    if (!pPlayback) {
        return;
    }
    ClearTiles();
    const QString strPlaying = pPlayback->GetDeviceInfo().uid;
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(globalGetCurrentMSecsSinceEpoch());
    for (const STRU_DEVICE_INFO& device : m_listDevices) {
        const auto it = mapPeriods.find(device.uid);
        // A device without a period gets no tile.
        if (it == mapPeriods.end()) {
            continue;
        }
        auto* pTile = new CUIMainFrameCloudStorageListItemShow(m_pContents);
        pTile->SetDevice(device);
        connect(pTile, &CUIMainFrameCloudStorageListItemShow::signal_btnClick, this,
                &CUIMainFrameCloudStorageList::slot_btnClickItem);
        m_pTileLayout->addWidget(pTile, 0, Qt::AlignHCenter);
        // Restores the highlight that ClearTiles dropped, taking it from the camera the playback
        // logic holds and not from the old selection. The empty test keeps a device with no uid
        // from matching when no camera is set.
        if (!strPlaying.isEmpty() && strPlaying == device.uid) {
            m_pSelected = pTile;
            pTile->SetSelected(true);
        }
        const QDateTime& end = it->second.end;
        // A period that ends exactly now counts as expired. One that ends in 9 days gets the
        // warning mark, and one that ends in exactly 10 days or later gets none.
        if (now >= end) {
            pTile->SetExpireMark(CUIMainFrameCloudStorageListItemShow::kMarkExpired);
        } else if (end < now.addSecs(kWillExpireSeconds)) {
            pTile->SetExpireMark(CUIMainFrameCloudStorageListItemShow::kMarkWillExpire);
        }
    }

    m_pBtnBuy = new QPushButton(m_pContents);
    m_pBtnBuy->setObjectName(QLatin1String(kButtonName));
    m_pBtnBuy->setFixedSize(178, 40);
    m_pBtnBuy->setCursor(Qt::PointingHandCursor);
    m_pBtnBuy->setStyleSheet(kBuyStyle);
    connect(m_pBtnBuy, &QPushButton::clicked, this, &CUIMainFrameCloudStorageList::slot_btnClickBuyMore);
    m_pTileLayout->addWidget(m_pBtnBuy, 0, Qt::AlignHCenter);

    // Takes up the spare height, which pushes the read-me button to the bottom when there are few
    // tiles. With many tiles it shrinks to its 60 pixel minimum.
    m_pSpacer = new QSpacerItem(20, 60, QSizePolicy::Minimum, QSizePolicy::Expanding);
    m_pTileLayout->addItem(m_pSpacer);

    m_pBtnReadMe = new QPushButton(m_pContents);
    m_pBtnReadMe->setObjectName(QLatin1String(kButtonName));
    m_pBtnReadMe->setStyleSheet(kReadMeStyle);
    m_pBtnReadMe->setFixedHeight(20);
    m_pBtnReadMe->setMaximumWidth(195);
    m_pBtnReadMe->setCursor(Qt::PointingHandCursor);
    connect(m_pBtnReadMe, &QPushButton::clicked, this, &CUIMainFrameCloudStorageList::slot_btnClickDetail);
    m_pTileLayout->addWidget(m_pBtnReadMe, 0, Qt::AlignHCenter);
    // The new buttons have no text until this call.
    RetranslateUi();
}

// ---- actions ----

void CUIMainFrameCloudStorageList::slot_btnClickRefresh() {
    RefreshList();
}

// Closes the open cameras first, then hands the device to the playback logic, and switches the
// video area last, when the playback has already been given its camera. Each step is skipped on
// its own if its interface is absent.
void CUIMainFrameCloudStorageList::OpenCloudWatch(CUIMainFrameCloudStorageListItemShow* pTile) {
    if (ICameraShowMgr* pMgr = globalGetCameraShowMgr()) {
        pMgr->CloseAll(true);
    }
    if (ILogicCameraShowCloudStorage* pPlayback = CloudPlayback()) {
        pPlayback->StartWatch(pTile->GetDevice(), false);
    }
    if (auto* pArea = globalGetInterface<IUIQZVideoShowMain>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN)) {
        pArea->SetPage(DEF_VIDEOSHOW_PAGE_CLOUDSTORAGE);
    }
}

void CUIMainFrameCloudStorageList::slot_btnClickItem() {
    // One slot serves all tiles, so the sender tells which was clicked. A call that does not come
    // from a tile's signal does nothing.
    auto* pTile = qobject_cast<CUIMainFrameCloudStorageListItemShow*>(sender());
    if (!pTile || !ConfirmLeaveLiveView()) {
        return;
    }
    const QString strUid = pTile->GetDevice().uid;
    // A click on the highlighted tile does not restart a playback that already holds this camera;
    // it only moves the focus to the PIN entry. If the playback has meanwhile moved to another
    // camera or none, the tile is opened again as if new.
    if (pTile == m_pSelected) {
        ILogicCameraShowCloudStorage* pPlayback = CloudPlayback();
        if (pPlayback && pPlayback->GetDeviceInfo().uid == strUid) {
            pPlayback->FocusPinCode();
            return;
        }
        ForgetPinCode(strUid);
        OpenCloudWatch(pTile);
        return;
    }
    if (m_pSelected) {
        m_pSelected->SetSelected(false);
    }
    // Forgotten before the playback starts, so that it does not begin with a PIN accepted earlier
    // for this camera.
    ForgetPinCode(strUid);
    m_pSelected = pTile;
    pTile->SetSelected(true);
    OpenCloudWatch(pTile);
    // Done last, so that the device list highlights the same camera as this list.
    if (auto* pDeviceList = globalGetInterface<IUIDeviceList>(DEF_QZ_INTERFACE_ID_UIDEVICELIST)) {
        pDeviceList->SelectItemAndOpen(false, strUid);
    }
}

void CUIMainFrameCloudStorageList::slot_btnClickBuyMore() {
    // Sent before the question below, so a click is reported even if the user then chooses to stay
    // in the live view.
    CQZClientDAMgr::Instance()->SendEventWithParam(DEF_DA_EVENT_ShowCloudStorageBuyPage, DEF_DA_PARAM_fromwhere,
                                                   DEF_DA_VALUE_CloudListBuyBtnClick, QString());
    if (!ConfirmLeaveLiveView()) {
        return;
    }
    if (ICameraShowMgr* pMgr = globalGetCameraShowMgr()) {
        pMgr->CloseAll(true);
    }
    // The video area is about to show the buy page, so no tile should look as if it were playing.
    // Clicking the same tile later then takes the path of a new selection.
    ClearSelectedTile();
    if (auto* pArea = globalGetInterface<IUIQZVideoShowMain>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN)) {
        pArea->SetPage(DEF_VIDEOSHOW_PAGE_CLOUDSTORAGEBUY);
    }
}

// Opens the website without touching the selection or the video area, so there is no need to ask
// about leaving the live view.
void CUIMainFrameCloudStorageList::slot_btnClickDetail() {
    CQZClientDAMgr::Instance()->SendEventWithParam(DEF_DA_EVENT_CloudStorageBuyShowDetail, DEF_DA_PARAM_fromwhere,
                                                   DEF_DA_VALUE_CloudStorageList, QString());
    globalOpenCloudWebsite();
}
