/*
 * Shows one device's cloud pictures of one day as a scrollable grid of thumbnails, grouped under
 * headers for four periods of the day, and reports a clicked picture's time through
 * signal_closeMe. Opening the dialog starts an update in the store; its success leads to a list
 * request, and the list answer rebuilds the grid. Each thumbnail asks for its picture when it is
 * first painted, and the answer finds its way back by URL. m_dateCurrent is the shared key:
 * requests are made for it and answers for other days are not shown. The stacked widget's page
 * decides which date buttons are enabled. Small adapter classes present the painted thumbnails to
 * screen readers as buttons in a list.
 */
#include "UICloudStorageImageShow.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QDateTime>
#include <QEvent>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyleOption>
#include <QVBoxLayout>

#include <algorithm>

#include "GlobalHelper.h"
#include "GlobalWidgetHelper.h"
#include "QZCommonShowLoadingWidget.h"
#include "UICalendarSelectValidDate.h"
#include "interface/ILogicCameraShowCloudStorageHttp.h"
#include "interface/ILogicLoadCameraFrameImg.h"

namespace {

const int kItemWidth = 92;
const int kItemHeight = 52;
// Distance between the left edges of neighbours: 92 wide plus a gap of 5. kItemStepY does the same
// for lines, 52 plus 5.
const int kItemStepX = 97;
const int kItemStepY = 57;
// Used instead of kItemStepY when a period ends on a partly filled line: the line's 57 plus 5 more
// before the next header.
const int kOpenLineStepY = 62;
const int kHeaderHeight = 30;
const int kHeaderGap = 5;
const int kPerLine = 5;
// Sizes kPeriodStartHours. PeriodName() numbers its cases in the same order, so a change to one
// needs the other.
const int kPeriodCount = 4;
// The default device picture of the frame-image logic.
const int kPlaceholderKind = 3;

// Start hours of the periods, evening first (the rows come newest first).
const int kPeriodStartHours[kPeriodCount] = {18, 12, 6, 0};

const char* const kTitleStyle = "font-family:\"微软雅黑\";font-size:16px;color:rgb(109,109,109);";
const char* const kDateButtonStyle =
    "QPushButton{border:none;font-family:\"微软雅黑\";font-size:16px;color:rgb(109,109,109);}"
    "QPushButton:hover{color:rgb(58,200,188);}"
    "QPushButton:disabled{color:rgb(190,190,190);}";
const char* const kPageTextStyle = "font-family:\"微软雅黑\";font-size:14px;color:rgb(150,150,150);";

// A disabled arrow drops its image and so disappears, while its fixed size keeps the date button
// in place.
QString ArrowButtonStyle(const QString& strImage) {
    return QString(
               "QPushButton{border:none;border-image:url(:/QZClient/Resources/CloudStorage/%1);}"
               "QPushButton:disabled{border-image:none;}")
        .arg(strImage);
}

// Local time, like the tooltips and the period bounds, so a picture's group and its displayed time
// agree.
qint64 Seconds(QDate day, int iHour) {
    return QDateTime(day, QTime(iHour, 0)).toSecsSinceEpoch();
}

// Takes the index returned by globalCloudImagePeriodOf(): 0 is the evening, 3 the early morning,
// which the default case covers.
QString PeriodName(int iPeriod) {
    switch (iPeriod) {
    case 0:
        return CUICloudStorageImageShow::tr("Evening");
    case 1:
        return CUICloudStorageImageShow::tr("Afternoon");
    case 2:
        return CUICloudStorageImageShow::tr("Morning");
    default:
        return CUICloudStorageImageShow::tr("Early morning");
    }
}

// A period ends where the one before it in the table starts: index 1 gives "12:00-18:00". The
// evening has no such neighbour, and QTime cannot hold 24:00, so its end is a literal.
QString PeriodRange(int iPeriod) {
    const int iStart = kPeriodStartHours[iPeriod];
    const QString strEnd =
        iPeriod == 0 ? QStringLiteral("24:00") : QTime(kPeriodStartHours[iPeriod - 1], 0).toString("hh:mm");
    return QString("%1-%2").arg(QTime(iStart, 0).toString("hh:mm"), strEnd);
}

// Null when the frame-image logic is not available; paint() then draws nothing for a thumbnail
// that has no picture.
QImage Placeholder() {
    auto* pFrames = globalGetInterface<ILogicLoadCameraFrameImg>(DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG);
    return pFrames ? pFrames->GetGroupBkImg(kPlaceholderKind) : QImage();
}

// The thumbnails a view shows, in reading order: row by row, left to right.
QList<CUICloudStorageImageShowItemImage*> Thumbnails(const QGraphicsView* pView) {
    // The scene also holds the period headers, which the cast filters out, and lists its items in
    // stacking order, hence the sort. Comparing y exactly is enough because BuildGrid() gives the
    // thumbnails of one line the same whole-number y.
    QList<CUICloudStorageImageShowItemImage*> listThumbnails;
    if (!pView->scene()) {
        return listThumbnails;
    }
    for (QGraphicsItem* pItem : pView->scene()->items()) {
        if (auto* pThumbnail = dynamic_cast<CUICloudStorageImageShowItemImage*>(pItem)) {
            listThumbnails << pThumbnail;
        }
    }
    std::sort(listThumbnails.begin(), listThumbnails.end(),
              [](const QGraphicsItem* pLeft, const QGraphicsItem* pRight) {
                  return pLeft->pos().y() < pRight->pos().y() ||
                         (pLeft->pos().y() == pRight->pos().y() && pLeft->pos().x() < pRight->pos().x());
              });
    return listThumbnails;
}

// A thumbnail as screen readers have it: a button named by its time, where the grid shows it, pressed as a
// click presses it.
class CThumbnailAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit CThumbnailAccessible(CUICloudStorageImageShowItemImage* pItem) : QAccessibleObject(pItem) {}

    // A graphics item has no window of its own, so the one of the dialog that holds the view is
    // reported. It is null while the item is in no scene or the scene has no view.
    QWindow* window() const override {
        const QGraphicsView* pView = View();
        return pView ? pView->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        QGraphicsView* pView = View();
        return pView ? QAccessible::queryAccessibleInterface(pView) : nullptr;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    // The tooltip set in the thumbnail's constructor doubles as its name, so changing the tooltip
    // changes what is read out.
    QString text(QAccessible::Text eText) const override {
        return eText == QAccessible::Name ? Item()->toolTip() : QString();
    }
    QRect rect() const override {
        const QGraphicsView* pView = View();
        if (!pView) {
            return QRect();
        }
        // Mapping goes from scene to viewport to screen, which takes the scroll position into
        // account. mapFromScene() returns a polygon, hence the bounding rectangle.
        const QRect shown = pView->mapFromScene(Item()->sceneBoundingRect()).boundingRect();
        return QRect(pView->viewport()->mapToGlobal(shown.topLeft()), shown.size());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    // Follows the view, which is hidden while another page of the stack is shown. A thumbnail
    // merely scrolled out of sight is not marked invisible.
    QAccessible::State state() const override {
        QAccessible::State state;
        const QGraphicsView* pView = View();
        state.invisible = !pView || !pView->isVisible();
        return state;
    }
    // Without this answer Qt would not find the press action, although the class implements it.
    void* interface_cast(QAccessible::InterfaceType eType) override {
        return eType == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& strAction) override {
        if (strAction == pressAction()) {
            CUICloudStorageImageShowItemImage* pItem = Item();
            // Takes the same path as a mouse press: Press() ends in the dialog's signal_closeMe.
            globalRunAccessibleAction(pItem, [pItem] { pItem->Press(); });
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // The cast relies on ThumbnailAccessibleFactory(), which creates this interface for the
    // thumbnail class.
    CUICloudStorageImageShowItemImage* Item() const {
        return static_cast<CUICloudStorageImageShowItemImage*>(object());
    }
    // Takes the first view, as the dialog shows its scene in one. Callers check for null, which
    // means no scene or no view.
    QGraphicsView* View() const {
        const QGraphicsScene* pScene = Item()->scene();
        return pScene && !pScene->views().isEmpty() ? pScene->views().first() : nullptr;
    }
};

// The grid's view as screen readers have it: a list whose children are its thumbnails.
class CThumbnailViewAccessible : public QAccessibleWidget {
public:
    explicit CThumbnailViewAccessible(QWidget* pView) : QAccessibleWidget(pView, QAccessible::List) {}

    // The thumbnails are collected afresh on every call instead of being kept, so counts and
    // indexes follow the grid when another day replaces its items.
    int childCount() const override { return int(Thumbnails(View()).size()); }
    QAccessibleInterface* child(int iIndex) const override {
        const QList<CUICloudStorageImageShowItemImage*> listThumbnails = Thumbnails(View());
        return iIndex >= 0 && iIndex < listThumbnails.size()
                   ? QAccessible::queryAccessibleInterface(listThumbnails.at(iIndex))
                   : nullptr;
    }
    // A child that is no thumbnail casts to null, which the list never contains, so the result is
    // -1 for it too.
    int indexOfChild(const QAccessibleInterface* pChild) const override {
        return pChild
                   ? int(Thumbnails(View()).indexOf(qobject_cast<CUICloudStorageImageShowItemImage*>(pChild->object())))
                   : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override { return globalAccessibleChildAt(this, x, y); }

private:
    QGraphicsView* View() const { return static_cast<QGraphicsView*>(widget()); }
};

// Qt calls this with class names as text, so renaming either class means changing its string here;
// nothing fails to compile otherwise. Returning null for other classes leaves them to Qt's
// remaining factories.
QAccessibleInterface* ThumbnailAccessibleFactory(const QString& strClass, QObject* pObject) {
    if (strClass == QLatin1String("CUICloudStorageImageShowItemImage")) {
        return new CThumbnailAccessible(static_cast<CUICloudStorageImageShowItemImage*>(pObject));
    }
    if (strClass == QLatin1String("CUICloudStorageImageShowView")) {
        return new CThumbnailViewAccessible(static_cast<QWidget*>(pObject));
    }
    return nullptr;
}

}  // namespace

// Gives the index of the period of the given local day that holds the time, or -1 if the time is
// outside that day. Each period includes its start and excludes its end: 18:00:00 gives 0,
// 17:59:59 gives 1, 00:00:00 gives 3, and midnight of the next day gives -1.
int globalCloudImagePeriodOf(QDate day, uint uiTime) {
    const qint64 time = uiTime;
    // The evening runs to the next midnight, so 23:59:59 belongs to it.
    qint64 end = QDateTime(day.addDays(1), QTime(0, 0)).toSecsSinceEpoch();
    for (int i = 0; i < kPeriodCount; ++i) {
        const qint64 start = Seconds(day, kPeriodStartHours[i]);
        if (time >= start && time < end) {
            return i;
        }
        // The next period examined is the earlier one, and it ends where this one starts, so the
        // four leave no gap and do not overlap.
        end = start;
    }
    return -1;
}

// ---- thumbnail item ----

CUICloudStorageImageShowItemImage::CUICloudStorageImageShowItemImage(const STRU_CLOUDIMAGE_INFO& row,
                                                                     CUICloudStorageImageShow* pOwner)
    : m_row(row), m_pOwner(pOwner) {
    setCursor(Qt::PointingHandCursor);
    setToolTip(QDateTime::fromSecsSinceEpoch(row.time).toString("hh:mm:ss"));
}

// Constant whether or not a picture has arrived, so an update() is enough when one does; a
// changing size would need prepareGeometryChange() first.
QRectF CUICloudStorageImageShowItemImage::boundingRect() const {
    return QRectF(0, 0, kItemWidth, kItemHeight);
}

// Loading is driven by painting: a thumbnail further down the grid asks for its picture once it is
// scrolled into view. Until an answer brings a picture, the placeholder is drawn; a row without a
// URL keeps it and asks for nothing.
void CUICloudStorageImageShowItemImage::paint(QPainter* pPainter, const QStyleOptionGraphicsItem*, QWidget*) {
    if (!m_picture.isNull()) {
        pPainter->drawImage(boundingRect(), m_picture);
        return;
    }
    if (m_iLoadState == kNotAsked && !m_row.imageUrl.isEmpty() && m_pOwner) {
        // Set before the request, so that repaints do not ask again, and so that an answer
        // arriving during the call is not overwritten from kAnswered back to kAsked.
        m_iLoadState = kAsked;
        m_pOwner->RequestPicture(this);
    }
    const QImage placeholder = Placeholder();
    if (!placeholder.isNull()) {
        pPainter->drawImage(boundingRect(), placeholder);
    }
}

void CUICloudStorageImageShowItemImage::slot_loadCloudImageResult(QString astrImgUrl, int, QImage aoImg) {
    if (astrImgUrl != m_row.imageUrl) {
        return;
    }
    // A failed answer (null picture) keeps the placeholder; the picture is not asked again.
    m_picture = aoImg;
    m_iLoadState = kAnswered;
    update();
}

// Common end of mouse clicks and screen reader presses; the dialog is connected to the signal in
// BuildGrid().
void CUICloudStorageImageShowItemImage::Press() {
    emit signal_btnClickItem(m_row.time);
}

void CUICloudStorageImageShowItemImage::mousePressEvent(QGraphicsSceneMouseEvent* pEvent) {
    // An accepted press stays with the thumbnail; otherwise the view would start its rubber band
    // selection. The action runs on the press, not on the release.
    pEvent->accept();
    Press();
}

// ---- period header ----

CUICloudStorageImageShowItemTime::CUICloudStorageImageShowItemTime(const QString& strName, const QString& strRange)
    : m_strName(strName), m_strRange(strRange) {}

// The width has to hold the name, a gap of 10 and the 100 of the range text, so it suffices for
// names up to 190 wide. It also counts towards the scene rectangle.
QRectF CUICloudStorageImageShowItemTime::boundingRect() const {
    return QRectF(0, 0, 300, kHeaderHeight);
}

void CUICloudStorageImageShowItemTime::paint(QPainter* pPainter, const QStyleOptionGraphicsItem*, QWidget*) {
    pPainter->save();
    QFont font(QStringLiteral("微软雅黑"));
    font.setPointSize(13);
    font.setWeight(QFont::Normal);
    pPainter->setFont(font);
    pPainter->setPen(QColor(89, 89, 89));
    // Measured while the font still has the size of the name; the smaller size set below would
    // place the range text too far left.
    const int iNameWidth = QFontMetrics(font).horizontalAdvance(m_strName);
    pPainter->drawText(QRectF(0, 0, iNameWidth, kHeaderHeight), Qt::AlignLeft | Qt::AlignBottom, m_strName);
    font.setPointSize(10);
    pPainter->setFont(font);
    pPainter->drawText(QRectF(iNameWidth + 10, 0, 100, kHeaderHeight), Qt::AlignLeft | Qt::AlignBottom, m_strRange);
    pPainter->restore();
}

// ---- day picker ----

CUICloudStorageImageShowSelectValidDate::CUICloudStorageImageShowSelectValidDate(QWidget* pParent) : QWidget(pParent) {
    // The style sheet selects by object name, so this name and widget_calendarpanel have to match
    // the selectors below.
    setObjectName("CUICloudStorageImageShowSelectValidDate");
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        "QWidget#CUICloudStorageImageShowSelectValidDate{background-color: rgba(0, 0, 0, 100);}"
        "QWidget#widget_calendarpanel{background-color: white;}");
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    auto* pPanel = new QWidget(this);
    pPanel->setObjectName("widget_calendarpanel");
    pPanel->setAttribute(Qt::WA_StyledBackground);
    pPanel->setFixedSize(270, 280);
    auto* pPanelLayout = new QVBoxLayout(pPanel);
    pPanelLayout->setContentsMargins(0, 0, 0, 0);
    m_pCalendar = new CUICalendarSelectValidDate(pPanel);
    m_pCalendar->setFixedSize(270, 280);
    pPanelLayout->addWidget(m_pCalendar);
    pLayout->addWidget(pPanel, 0, Qt::AlignCenter);
}

// Reached by a press that no child widget took, in practice on the dimmed area around the
// calendar. The null date tells slot_clickOneDay() to close the picker and keep the current day.
void CUICloudStorageImageShowSelectValidDate::mousePressEvent(QMouseEvent* pEvent) {
    pEvent->accept();
    emit signal_closeMe(QDate());
}

// A plain QWidget subclass has to draw its style sheet background itself; without this the dimming
// would not appear.
void CUICloudStorageImageShowSelectValidDate::paintEvent(QPaintEvent*) {
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

// ---- the dialog ----

CUICloudStorageImageShow::CUICloudStorageImageShow(QString strDeviceId, QString strPinCode, QDate firstDay,
                                                   QDate lastDay, QDate day, QWidget* pParent)
    : CUIDlgPopupParentOwner(pParent, Qt::FramelessWindowHint),
      m_strDeviceId(std::move(strDeviceId)),
      m_strPinCode(std::move(strPinCode)),
      m_dateFirst(firstDay),
      m_dateLast(lastDay),
      m_dateCurrent(day) {
    // Lets what is behind the window show at the rounded corners of widget_main.
    setAttribute(Qt::WA_TranslucentBackground);
    // Closing deletes the dialog, so it has to be created with new and not used after close().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setFixedSize(530, 450);
    // The static makes this run once per process, however many dialogs are opened. It comes before
    // BuildForm() so that the factory is in place when the view is created.
    static const bool bAccessible = (QAccessible::installFactory(ThumbnailAccessibleFactory), true);
    (void)bAccessible;
    // Has to come first: RetranslateUi(), the connections and Refresh() all use the widgets it
    // creates.
    BuildForm();
    RetranslateUi();
    connect(m_pBtnClose, &QPushButton::clicked, this, &CUICloudStorageImageShow::slot_btnClickClose);
    connect(m_pBtnPreDate, &QPushButton::clicked, this, &CUICloudStorageImageShow::slot_btnClickPreDate);
    connect(m_pBtnSelectDate, &QPushButton::clicked, this, &CUICloudStorageImageShow::slot_btnClickSelectDate);
    connect(m_pBtnNextDate, &QPushButton::clicked, this, &CUICloudStorageImageShow::slot_btnClickNextDate);
    connect(m_pStacked, &QStackedWidget::currentChanged, this, &CUICloudStorageImageShow::slot_stackedCurrentChanged);
    // Remembered so that the destructor undoes the connection on the same store it was made on.
    m_pConnectedStore = Store();
    if (m_pConnectedStore) {
        m_pConnectedStore->ConnectLoadCloudImgResult(this, SLOT(slot_loadCloudImageResult(QString, int, QImage)), true);
    }
    Refresh(true);
    // The stack is already on the loading page, so Refresh() causes no currentChanged, and without
    // this call the date buttons would stay enabled. Reading the index here also covers an answer
    // that has already switched the page.
    slot_stackedCurrentChanged(m_pStacked->currentIndex());
}

CUICloudStorageImageShow::~CUICloudStorageImageShow() {
    // The store lives as long as the main window; the dialog goes first.
    if (m_pConnectedStore && m_pConnectedStore == Store()) {
        // The comparison above keeps the remembered pointer from being used once the interface no
        // longer returns that store. The slot text has to be the same as in the constructor.
        m_pConnectedStore->ConnectLoadCloudImgResult(this, SLOT(slot_loadCloudImageResult(QString, int, QImage)),
                                                     false);
    }
}

// Looked up at each use instead of being kept; null when the interface or its store is not
// available, which callers check.
ILogicCloudStorageImage* CUICloudStorageImageShow::Store() {
    auto* pHttp =
        globalGetInterface<ILogicCameraShowCloudStorageHttp>(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGEHTTP);
    return pHttp ? pHttp->GetCloudStorageImage() : nullptr;
}

// Creates widgets without their texts: RetranslateUi() sets those that depend on the language, and
// Refresh() sets the date button's.
void CUICloudStorageImageShow::BuildForm() {
    setObjectName("CUICloudStorageImageShow");
    auto* pOuter = new QVBoxLayout(this);
    pOuter->setContentsMargins(0, 0, 0, 0);
    m_pMain = new QWidget(this);
    m_pMain->setObjectName("widget_main");
    m_pMain->setAttribute(Qt::WA_StyledBackground);
    m_pMain->setStyleSheet(
        "QWidget#widget_main{background-color: white;border:1px solid rgb(181,181,181);border-radius:3px;}");
    pOuter->addWidget(m_pMain);
    auto* pMainLayout = new QVBoxLayout(m_pMain);
    // The one pixel on each side keeps the children from covering the border of widget_main.
    pMainLayout->setContentsMargins(1, 1, 1, 1);
    pMainLayout->setSpacing(0);

    auto* pTop = new QWidget(m_pMain);
    pTop->setObjectName("widget_top");
    pTop->setFixedHeight(60);
    auto* pTopLayout = new QHBoxLayout(pTop);
    pTopLayout->setContentsMargins(25, 0, 15, 0);
    m_pTitle = new QLabel(pTop);
    m_pTitle->setObjectName("label");
    m_pTitle->setStyleSheet(kTitleStyle);
    m_pBtnPreDate = new QPushButton(pTop);
    m_pBtnPreDate->setObjectName("pushButton_preData");
    m_pBtnPreDate->setFixedSize(24, 24);
    m_pBtnPreDate->setCursor(Qt::PointingHandCursor);
    m_pBtnPreDate->setStyleSheet(ArrowButtonStyle("cloudstorage_imageshow_btnpre_normal.png"));
    m_pBtnSelectDate = new QPushButton(pTop);
    m_pBtnSelectDate->setObjectName("pushButton_selectDate");
    m_pBtnSelectDate->setFixedSize(70, 30);
    m_pBtnSelectDate->setCursor(Qt::PointingHandCursor);
    m_pBtnSelectDate->setStyleSheet(kDateButtonStyle);
    m_pBtnNextDate = new QPushButton(pTop);
    m_pBtnNextDate->setObjectName("pushButton_nextDate");
    m_pBtnNextDate->setFixedSize(24, 24);
    m_pBtnNextDate->setCursor(Qt::PointingHandCursor);
    m_pBtnNextDate->setStyleSheet(ArrowButtonStyle("cloudstorage_imageshow_btnnext_normal.png"));
    m_pBtnClose = new QPushButton(pTop);
    m_pBtnClose->setObjectName("pushButton_close");
    m_pBtnClose->setFixedSize(18, 18);
    m_pBtnClose->setCursor(Qt::PointingHandCursor);
    // One picture file serves both states: normally its right 18 pixels are cut off, under the
    // mouse its left 18.
    m_pBtnClose->setStyleSheet(
        "QPushButton{border:none;border-image:url(:/QZClient/Resources/popwnd_btn_close.png) 0 18 0 0;}"
        "QPushButton:hover{border-image:url(:/QZClient/Resources/popwnd_btn_close.png) 0 0 0 18;}");
    pTopLayout->addWidget(m_pTitle);
    pTopLayout->addStretch(1);
    pTopLayout->addWidget(m_pBtnPreDate);
    pTopLayout->addWidget(m_pBtnSelectDate);
    pTopLayout->addWidget(m_pBtnNextDate);
    pTopLayout->addStretch(1);
    pTopLayout->addWidget(m_pBtnClose);
    pMainLayout->addWidget(pTop);

    auto* pLine = new QWidget(m_pMain);
    pLine->setObjectName("widget_line");
    pLine->setFixedHeight(2);
    pLine->setAttribute(Qt::WA_StyledBackground);
    pLine->setStyleSheet("background-color: rgb(238,238,238);");
    pMainLayout->addWidget(pLine);

    m_pStacked = new QStackedWidget(m_pMain);
    m_pStacked->setObjectName("stackedWidget");
    auto* pLoading = new QWidget(m_pStacked);
    pLoading->setObjectName("page_loading");
    // While a day's list loads: the common three dots, centred; they move only while shown.
    auto* pLoadingLayout = new QHBoxLayout(pLoading);
    auto* pLoadingDots = new CQZCommonShowLoadingWidget(pLoading);
    pLoadingDots->setObjectName("widget_loadbk");
    pLoadingDots->setFixedSize(100, 100);
    pLoadingLayout->addWidget(pLoadingDots, 0, Qt::AlignCenter);
    auto* pContent = new QWidget(m_pStacked);
    pContent->setObjectName("page_content");
    auto* pContentLayout = new QVBoxLayout(pContent);
    pContentLayout->setContentsMargins(25, 0, 5, 10);
    // Owned by the dialog, while the view is owned by its page. The scene in turn owns the headers
    // and thumbnails added to it.
    m_pScene = new QGraphicsScene(this);
    m_pView = new CUICloudStorageImageShowView(m_pScene, pContent);
    m_pView->setObjectName("graphicsView");
    // A day with few pictures would otherwise be centred in the view.
    m_pView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pView->setRenderHint(QPainter::Antialiasing, false);
    m_pView->setDragMode(QGraphicsView::RubberBandDrag);
    m_pView->setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    m_pView->setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    m_pView->setStyleSheet("QGraphicsView{padding:0px;border:0px;}");
    pContentLayout->addWidget(m_pView);
    auto* pEmpty = new QWidget(m_pStacked);
    pEmpty->setObjectName("page_empty");
    auto* pEmptyLayout = new QVBoxLayout(pEmpty);
    m_pLabelEmpty = new QLabel(pEmpty);
    m_pLabelEmpty->setAlignment(Qt::AlignCenter);
    m_pLabelEmpty->setStyleSheet(kPageTextStyle);
    pEmptyLayout->addWidget(m_pLabelEmpty);
    auto* pFail = new QWidget(m_pStacked);
    pFail->setObjectName("page_loadfail");
    auto* pFailLayout = new QVBoxLayout(pFail);
    m_pLabelLoadFail = new QLabel(pFail);
    m_pLabelLoadFail->setAlignment(Qt::AlignCenter);
    m_pLabelLoadFail->setStyleSheet(kPageTextStyle);
    pFailLayout->addWidget(m_pLabelLoadFail);
    // insertWidget() appends when the index is past the end, so the pages have to be inserted in
    // ascending order of their constants. Otherwise setCurrentIndex() with a constant would show
    // the wrong page.
    m_pStacked->insertWidget(kPageLoading, pLoading);
    m_pStacked->insertWidget(kPageContent, pContent);
    m_pStacked->insertWidget(kPageEmpty, pEmpty);
    m_pStacked->insertWidget(kPageLoadFail, pFail);
    m_pStacked->setCurrentIndex(kPageLoading);
    pMainLayout->addWidget(m_pStacked, 1);
}

// Runs at construction and again on each language change, so it may only set texts on widgets that
// already exist.
void CUICloudStorageImageShow::RetranslateUi() {
    m_pTitle->setText(tr("Cloud Image"));
    m_pLabelEmpty->setText(tr("empty"));
    m_pLabelLoadFail->setText(tr("load fail"));
    // What screen readers call the dialog, its grid and the buttons that show pictures only.
    setWindowTitle(m_pTitle->text());
    m_pView->setAccessibleName(m_pTitle->text());
    m_pBtnPreDate->setAccessibleName(tr("Previous day"));
    m_pBtnNextDate->setAccessibleName(tr("Next day"));
    m_pBtnClose->setAccessibleName(tr("Close"));
}

void CUICloudStorageImageShow::changeEvent(QEvent* pEvent) {
    CUIDlgPopupParentOwner::changeEvent(pEvent);
    if (pEvent->type() == QEvent::LanguageChange) {
        RetranslateUi();
    }
}

// The point is in dialog coordinates. The whole stacked area counts as a control, as do disabled
// buttons; the title and the empty parts of the top bar do not.
bool CUICloudStorageImageShow::IsPointOnControl(const QPoint& pt) {
    for (QWidget* pControl :
         {static_cast<QWidget*>(m_pBtnClose), static_cast<QWidget*>(m_pStacked), static_cast<QWidget*>(m_pBtnPreDate),
          static_cast<QWidget*>(m_pBtnSelectDate), static_cast<QWidget*>(m_pBtnNextDate)}) {
        // The buttons sit in a nested widget, so their own positions are not relative to the
        // dialog; mapTo() converts them.
        if (pControl->isVisible() && QRect(pControl->mapTo(this, QPoint(0, 0)), pControl->size()).contains(pt)) {
            return true;
        }
    }
    return false;
}

// With bUpdate the store first updates the days from m_dateFirst to the current one, and
// OnCloudImageUpdateResult() then asks for the list. Without it the list of the current day is
// requested directly.
void CUICloudStorageImageShow::Refresh(bool bUpdate) {
    // Comes before the request, so that an answer given during the call can switch to its own page
    // without being covered by the loading page.
    m_pStacked->setCurrentIndex(kPageLoading);
    if (ILogicCloudStorageImage* pStore = Store()) {
        if (bUpdate) {
            pStore->StartUpdate(m_strDeviceId, m_strPinCode, m_dateFirst, m_dateCurrent);
        } else {
            pStore->GetAllCloudImageList(m_strDeviceId, m_dateCurrent);
        }
    }
    m_pBtnSelectDate->setText(m_dateCurrent.toString("MM-dd"));
}

// Both ends of the range can be shown. With a range from the 1st to the 7th, the 7th disables next
// and the 1st disables previous. The arrow slots do no check of their own and depend on this.
void CUICloudStorageImageShow::UpdateDateButtons() {
    const bool bLoading = m_pStacked->currentIndex() == kPageLoading;
    m_pBtnPreDate->setEnabled(!bLoading && m_dateCurrent > m_dateFirst);
    m_pBtnNextDate->setEnabled(!bLoading && m_dateCurrent < m_dateLast);
}

// Carries no pictures: success means that the day's list can now be requested. The day is compared
// before bFailed is looked at, so a failure for another day starts a new update instead of showing
// the failure page.
void CUICloudStorageImageShow::OnCloudImageUpdateResult(QString strDeviceId, QString, bool bFailed, QDate day) {
    if (strDeviceId != m_strDeviceId || day != m_dateCurrent) {
        // The answer belonged to an older request, or the busy store ignored this dialog's start.
        Refresh(true);
        return;
    }
    if (bFailed) {
        m_pStacked->setCurrentIndex(kPageLoadFail);
        return;
    }
    if (ILogicCloudStorageImage* pStore = Store()) {
        pStore->GetAllCloudImageList(m_strDeviceId, m_dateCurrent);
    }
}

void CUICloudStorageImageShow::OnCloudImageListResult(QString strDeviceId, QDate day,
                                                      typeCloudImageInfoDatabase listRows) {
    // Only the rows of the day shown under the date button: a late answer for a day the user has left
    // would show its pictures under the new date.
    if (strDeviceId != m_strDeviceId || day != m_dateCurrent) {
        return;
    }
    BuildGrid(day, listRows);
}

// The hash holds plain pointers to items that the scene deletes in clear(). Both have to be
// emptied together, or a late picture answer would reach a deleted thumbnail.
void CUICloudStorageImageShow::ClearGrid() {
    m_hashItems.clear();
    m_pScene->clear();
}

// Lays out the rows in the order given, with a new header whenever the period differs from the
// previous row's, so rows of one period have to be adjacent. Seven evening pictures followed by an
// afternoon one: header at y 0, five thumbnails at 35, two at 92, the next header at 92 + 62 = 154
// and its thumbnails from 189.
void CUICloudStorageImageShow::BuildGrid(QDate day, const typeCloudImageInfoDatabase& listRows) {
    ClearGrid();
    m_pStacked->setCurrentIndex(listRows.isEmpty() ? kPageEmpty : kPageContent);
    int iX = 0;
    int iY = 0;
    int iCount = 0;
    // No row has this period, so the first row placed always gets a header.
    int iPeriod = -1;
    for (const STRU_CLOUDIMAGE_INFO& row : listRows) {
        const int iRowPeriod = globalCloudImagePeriodOf(day, row.time);
        // The time lies outside the day, so there is no header it could go under.
        if (iRowPeriod < 0) {
            continue;
        }
        if (iRowPeriod != iPeriod) {
            // After a full line iY has already moved on and iX is 0, so just a partly filled line
            // has to be closed here.
            if (iCount % kPerLine != 0) {
                iY += kOpenLineStepY;
                iX = 0;
            }
            auto* pHeader = new CUICloudStorageImageShowItemTime(PeriodName(iRowPeriod), PeriodRange(iRowPeriod));
            pHeader->setPos(iX, iY);
            m_pScene->addItem(pHeader);
            iX = 0;
            iY += kHeaderHeight + kHeaderGap;
            // Each period fills its lines from the left again, so the count restarts with it.
            iCount = 0;
            iPeriod = iRowPeriod;
        }
        auto* pItem = new CUICloudStorageImageShowItemImage(row, this);
        pItem->setPos(iX, iY);
        connect(pItem, &CUICloudStorageImageShowItemImage::signal_btnClickItem, this,
                &CUICloudStorageImageShow::slot_itembtnClick);
        m_pScene->addItem(pItem);
        // Filed by URL because that is what a picture answer carries to identify its thumbnail.
        m_hashItems.insert(row.imageUrl, pItem);
        ++iCount;
        if (iCount % kPerLine == 0) {
            iY += kItemStepY;
            iX = 0;
        } else {
            iX += kItemStepX;
        }
    }
    // Set again for each day, because a scene rectangle once set does not follow the items: a
    // short day would keep the scroll range of a longer one.
    m_pScene->setSceneRect(m_pScene->itemsBoundingRect());
}

// Called from a thumbnail's first paint. The answer does not come back through this call but
// through slot_loadCloudImageResult().
void CUICloudStorageImageShow::RequestPicture(CUICloudStorageImageShowItemImage* pItem) {
    if (ILogicCloudStorageImage* pStore = Store()) {
        pStore->LoadCloudImg(pItem->Row().imageUrl, pItem->Row().image_pwd, pItem->Row().imageExpire);
    }
}

// One connection to the store serves the whole grid. An answer for a picture of a day no longer
// shown finds no thumbnail in the hash and is dropped.
void CUICloudStorageImageShow::slot_loadCloudImageResult(QString astrImgUrl, int aiResult, QImage aoImg) {
    const QList<CUICloudStorageImageShowItemImage*> listItems = m_hashItems.values(astrImgUrl);
    for (CUICloudStorageImageShowItemImage* pItem : listItems) {
        pItem->slot_loadCloudImageResult(astrImgUrl, aiResult, aoImg);
    }
}

// Opens the day picker over the whole dialog once the store has said which days have pictures.
// Choosing a day and dismissing the picker both end in slot_clickOneDay(), the latter with a null
// date.
void CUICloudStorageImageShow::OnCloudImageDateResult(QString strDeviceId, QList<QDate> listDays) {
    if (strDeviceId != m_strDeviceId) {
        return;
    }
    if (m_pDatePicker) {
        // A second answer replaces the picker still open, so there is one at a time. The pointer
        // becomes null by itself on deletion.
        delete m_pDatePicker.data();
    }
    globalMoveWidgetIntoScreen(this);
    m_pDatePicker = new CUICloudStorageImageShowSelectValidDate(m_pMain);
    m_pDatePicker->setGeometry(m_pMain->rect());
    CUICalendarSelectValidDate* pCalendar = m_pDatePicker->Calendar();
    pCalendar->SetCalendarMode(enum_calendar_mode_cloudstorage);
    pCalendar->SetValidRange(m_dateFirst, m_dateLast);
    pCalendar->SetValidDates(typeCalendarDays(listDays.cbegin(), listDays.cend()), m_dateCurrent);
    connect(pCalendar, &CUICalendarSelectValidDate::signal_clickOneDay, this,
            &CUICloudStorageImageShow::slot_clickOneDay);
    connect(m_pDatePicker, &CUICloudStorageImageShowSelectValidDate::signal_closeMe, this,
            &CUICloudStorageImageShow::slot_clickOneDay);
    m_pDatePicker->show();
    m_pDatePicker->raise();
}

// 0 stands for no picture chosen; slot_itembtnClick() sends the time of the clicked one through
// the same signal.
void CUICloudStorageImageShow::slot_btnClickClose() {
    emit signal_closeMe(0);
}

void CUICloudStorageImageShow::slot_btnClickPreDate() {
    // The day has to change before Refresh(), which uses it for both the request and the button
    // text.
    m_dateCurrent = m_dateCurrent.addDays(-1);
    Refresh(false);
    UpdateDateButtons();
}

void CUICloudStorageImageShow::slot_btnClickNextDate() {
    m_dateCurrent = m_dateCurrent.addDays(1);
    Refresh(false);
    UpdateDateButtons();
}

// Only asks for the days; the picker opens when the answer reaches OnCloudImageDateResult().
void CUICloudStorageImageShow::slot_btnClickSelectDate() {
    if (ILogicCloudStorageImage* pStore = Store()) {
        pStore->GetAllCloudImageDate(m_strDeviceId);
    }
}

// Runs on every page change, so code that switches pages need not touch the date buttons. While a
// day loads, no other can be chosen.
void CUICloudStorageImageShow::slot_stackedCurrentChanged(int aiIndex) {
    m_pBtnSelectDate->setEnabled(aiIndex != kPageLoading);
    UpdateDateButtons();
}

void CUICloudStorageImageShow::slot_itembtnClick(uint auiTime) {
    emit signal_closeMe(auiTime);
}

void CUICloudStorageImageShow::slot_clickOneDay(QDate adate) {
    // The picker's own signal may be what is running: it goes once control is back in the event loop.
    if (m_pDatePicker) {
        m_pDatePicker->hide();
        m_pDatePicker->deleteLater();
        // Cleared at once, as the hidden picker lives on until the event loop deletes it and must
        // not be taken for an open one.
        m_pDatePicker = nullptr;
    }
    // The picker was dismissed without a choice; the grid stays as it is and nothing is requested.
    if (adate.isNull()) {
        return;
    }
    m_dateCurrent = adate;
    Refresh(false);
    UpdateDateButtons();
}
