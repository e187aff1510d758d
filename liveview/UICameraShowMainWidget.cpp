/*
 * Lays out the live video: page 0 holds a single tile, page 1 a grid of 4 or 9 cells under a top
 * bar that folds away. ShowSingleView and BuildGroupGrid both end the timers and the notice and
 * forget the old cells before they place the new ones. The event filter on the grid and its
 * container draws the cell frames and keeps the floating windows in place. For a group watched by
 * relay, inactivity leads to a notice with a countdown and then to a pause, while a hidden main
 * window leads to the pause directly. A timer id of 0 means that the timer is not running.
 */
#include "UICameraShowMainWidget.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimerEvent>
#include <QVBoxLayout>
#include <QWindow>

#include "CameraShowGroupItemEmpty.h"
#include "CameraShowGroupTopHelp.h"
#include "CameraShowMgr.h"
#include "GlobalClock.h"
#include "GlobalWidgetHelper.h"
#include "LiveViewTileFactory.h"
#include "UICameraShowNotifyPauseVideo.h"
#include "UICameraShowPromptForm.h"
#include "interface/IUIAlertMsgList.h"
#include "interface/IUIDeviceList.h"
#include "interface/IUIMain.h"
#include "interface/IUIQZVideoShowMain.h"
#include "log/QZLog.h"

namespace {

const wchar_t* const kLogName = L"LogicCameraShow.log";
const int kTopBarHeight = 64;

// The slices read the picture as three 26-pixel looks side by side: cutting 52 from the right
// leaves the normal one, 26 from both sides the hover and pressed one, 52 from the left the
// disabled one.
QPushButton* NewBarButton(QWidget* pParent, const char* szName, const char* szImage) {
    auto* pButton = new QPushButton(pParent);
    pButton->setObjectName(QLatin1String(szName));
    pButton->setFixedSize(26, 26);
    pButton->setCursor(Qt::PointingHandCursor);
    const QString strImage = QString::fromLatin1(szImage);
    pButton->setStyleSheet(QStringLiteral("QPushButton{border-image: url(%1) 0 52 0 0;}"
                                          "QPushButton:hover{border-image: url(%1) 0 26 0 26;}"
                                          "QPushButton:pressed{border-image: url(%1) 0 26 0 26;}"
                                          "QPushButton:disabled{border-image: url(%1) 0 0 0 52;}")
                               .arg(strImage));
    return pButton;
}

// Looked up on each call and not kept, so callers must handle null.
IUIQZVideoShowMain* VideoArea() {
    return globalGetInterface<IUIQZVideoShowMain>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN);
}

// Floating windows show only while the main window is shown and the host is on screen.
bool MayShowPopupOver(const QWidget* pHost) {
    IUIMain* pMain = globalGetInterface<IUIMain>(DEF_QZ_INTERFACE_ID_UIMAIN);
    if (!pMain || !pMain->IsWindowShown() || !pHost->isVisible()) {
        return false;
    }
    // On screen: the host's window is mapped and exposed (not minimised, not withdrawn).
    QWindow* pWindow = pHost->window()->windowHandle();
    // windowHandle() is null until the native window exists, which counts as not on screen.
    return pWindow && pWindow->isExposed();
}

}  // namespace

CUICameraShowMainWidget::CUICameraShowMainWidget(QWidget* pParent) : CWidgetBottomRightTransparent(pParent) {
    setObjectName(QStringLiteral("CUICameraShowMainWidget"));
    resize(806, 588);
    auto* pLayout = new QHBoxLayout(this);
    pLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    m_pStackedVideo = new QStackedWidget(this);
    m_pStackedVideo->setObjectName(QStringLiteral("stackedWidget_video"));
    pLayout->addWidget(m_pStackedVideo);

    m_pPageOneVideo = new QWidget(m_pStackedVideo);
    m_pPageOneVideo->setObjectName(QStringLiteral("page_oneVideo"));
    m_pPageOneVideo->setAttribute(Qt::WA_StyledBackground);
    m_pPageOneVideo->setStyleSheet(QStringLiteral("QWidget#page_oneVideo{background-color: rgb(63, 55, 46);}"));
    m_pOneVideoLayout = new QVBoxLayout(m_pPageOneVideo);
    m_pOneVideoLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    m_pOneVideoLayout->setContentsMargins(0, 0, 0, 0);
    m_pOneVideoLayout->setSpacing(0);
    m_pStackedVideo->addWidget(m_pPageOneVideo);

    m_pPageMultiVideo = new QWidget(m_pStackedVideo);
    m_pPageMultiVideo->setObjectName(QStringLiteral("page_multiVideo"));
    auto* pMultiLayout = new QHBoxLayout(m_pPageMultiVideo);
    pMultiLayout->setObjectName(QStringLiteral("horizontalLayout_12"));
    pMultiLayout->setContentsMargins(0, 0, 0, 0);
    pMultiLayout->setSpacing(0);
    m_pMultiVideoMain = new QWidget(m_pPageMultiVideo);
    m_pMultiVideoMain->setObjectName(QStringLiteral("widget_multiVideoMain"));
    pMultiLayout->addWidget(m_pMultiVideoMain);
    auto* pMainLayout = new QVBoxLayout(m_pMultiVideoMain);
    pMainLayout->setObjectName(QStringLiteral("verticalLayout_4"));
    pMainLayout->setContentsMargins(0, 0, 0, 0);
    pMainLayout->setSpacing(0);

    m_pGroupTop = new QWidget(m_pMultiVideoMain);
    m_pGroupTop->setObjectName(QStringLiteral("widget_grouptop"));
    m_pGroupTop->setAttribute(Qt::WA_StyledBackground);
    m_pGroupTop->setStyleSheet(QStringLiteral("QWidget#widget_grouptop{background-color: rgb(63, 55, 46);}"));
    // The maximum height is what folds the bar: m_pTopAnimation moves it between this value and 0.
    m_pGroupTop->setMaximumHeight(kTopBarHeight);
    m_pGroupTop->setMinimumHeight(0);
    m_pGroupTop->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto* pTopLayout = new QHBoxLayout(m_pGroupTop);
    pTopLayout->setObjectName(QStringLiteral("horizontalLayout"));
    pTopLayout->setSpacing(20);
    pTopLayout->setContentsMargins(20, 0, 20, 0);
    m_pLabelGroupName = new QLabel(m_pGroupTop);
    m_pLabelGroupName->setObjectName(QStringLiteral("label_groupname"));
    m_pLabelGroupName->setTextFormat(Qt::PlainText);  // a group's name, as it was typed
    m_pLabelGroupName->setStyleSheet(QStringLiteral(
        "QLabel{color: rgb(210, 210, 210); font-family:\"微软雅黑\"; font-size:13px; padding-right:5px;}"));
    pTopLayout->addWidget(m_pLabelGroupName);
    pTopLayout->addStretch(1);
    // Both buttons lie at (0, 0) in this fixed holder and one of them shows at a time, so swapping
    // them does not shift the rest of the bar.
    auto* pFullScreenHolder = new QWidget(m_pGroupTop);
    pFullScreenHolder->setObjectName(QStringLiteral("widget_showfullscreen"));
    pFullScreenHolder->setFixedSize(26, 26);
    m_pBtnShowFullScreen = NewBarButton(pFullScreenHolder, "pushButton_showfullscreen",
                                        ":/QZClient/Resources/MultiVideoShow/MultiVideoShow_Group_ShowFullScreen.png");
    m_pBtnShowNormal = NewBarButton(pFullScreenHolder, "pushButton_shownormal",
                                    ":/QZClient/Resources/MultiVideoShow/MultiVideoShow_GroupShoNormal.png");
    for (QPushButton* pButton : {m_pBtnShowFullScreen, m_pBtnShowNormal}) {
        pButton->move(0, 0);
        pButton->setFocusPolicy(Qt::NoFocus);
    }
    pTopLayout->addWidget(pFullScreenHolder);
    m_pBtnGroupClose =
        NewBarButton(m_pGroupTop, "pushButton_groupclose", ":/QZClient/Resources/camerashow_closevideo.png");
    m_pBtnGroupClose->setFocusPolicy(Qt::ClickFocus);
    pTopLayout->addWidget(m_pBtnGroupClose);
    pMainLayout->addWidget(m_pGroupTop);

    m_pGroupMain = new QWidget(m_pMultiVideoMain);
    m_pGroupMain->setObjectName(QStringLiteral("widget_groupmain"));
    m_pGroupMain->setAttribute(Qt::WA_StyledBackground);
    m_pGroupMain->setStyleSheet(QStringLiteral("QWidget#widget_groupmain{background-color: rgb(40, 35, 29);}"));
    m_pGridLayout = new QGridLayout(m_pGroupMain);
    m_pGridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_pGridLayout->setSpacing(2);
    m_pGridLayout->setContentsMargins(2, 2, 2, 2);
    pMainLayout->addWidget(m_pGroupMain, 1);
    m_pStackedVideo->addWidget(m_pPageMultiVideo);

    RetranslateUi();

    // eventFilter uses m_pTopHelp, so nothing that sends these widgets a resize or hide event may
    // come between here and its creation below.
    m_pGroupMain->installEventFilter(this);
    m_pMultiVideoMain->installEventFilter(this);
    connect(m_pBtnGroupClose, &QPushButton::clicked, this, &CUICameraShowMainWidget::slot_btnClickGroupClose);
    connect(m_pBtnShowFullScreen, &QPushButton::clicked, this,
            &CUICameraShowMainWidget::slot_btnClickGroupShowFullScreen);
    connect(m_pBtnShowNormal, &QPushButton::clicked, this, &CUICameraShowMainWidget::slot_btnClickGroupShowNormal);
    m_pBtnShowNormal->hide();

    m_pTopHelp = new CCameraShowGroupTopHelp(this);
    connect(m_pTopHelp, &CCameraShowGroupTopHelp::signal_mousePressMe, this,
            &CUICameraShowMainWidget::slot_cameraShowGroupTopHelpPressed);
    m_pTopHelp->hide();

    // The animation drives the property by its name, so the string must stay the exact name of the
    // QWidget property.
    m_pTopAnimation = new QPropertyAnimation(m_pGroupTop, "maximumHeight", this);
    connect(m_pTopAnimation, &QPropertyAnimation::finished, this,
            &CUICameraShowMainWidget::slot_cameraShowGroupTopAniFinished);

    // The camera-show manager makes this area's tiles through the live view's factory.
    m_pTileFactory = new CLiveViewTileFactory;
    CCameraShowMgr::GetInstance()->SetTileFactory(m_pTileFactory);
}

CUICameraShowMainWidget::~CUICameraShowMainWidget() {
    // Unregister before deleting, or the manager would be left with a pointer to a deleted
    // factory.
    CCameraShowMgr::GetInstance()->SetTileFactory(nullptr);
    delete m_pTileFactory;
}

void CUICameraShowMainWidget::RetranslateUi() {
    globalSetControlWords(m_pBtnShowFullScreen, tr("Full screen"));
    globalSetControlWords(m_pBtnShowNormal, tr("Restore"));
    globalSetControlWords(m_pBtnGroupClose, tr("Close Live Window"));
}

// Answers to one id; every other id gives null. The cast names the interface base through which
// the pointer becomes an IQZInterface.
IQZInterface* CUICameraShowMainWidget::GetInterface(int iId) {
    return iId == DEF_QZ_INTERFACE_ID_UICAMERAVIDEOSHOWMAIN ? static_cast<IUIQZCameraVideoShowMain*>(this) : nullptr;
}

// ---- Full screen and pages ----

void CUICameraShowMainWidget::SetFullScreenButtons(bool bFullScreen) {
    m_pBtnShowFullScreen->setVisible(!bFullScreen);
    m_pBtnShowNormal->setVisible(bFullScreen);
}

void CUICameraShowMainWidget::SetFullScreen(bool bFullScreen) {
    if (IUIQZVideoShowMain* pVideoArea = VideoArea()) {
        pVideoArea->ToggleFullScreen(bFullScreen);
    }
    SetFullScreenButtons(bFullScreen);
}

bool CUICameraShowMainWidget::IsFullScreen() {
    IUIQZVideoShowMain* pVideoArea = VideoArea();
    return pVideoArea && pVideoArea->IsFullScreen();
}

// Values other than 0 and 1 leave the current page as it is.
void CUICameraShowMainWidget::SetPage(int iPage) {
    if (iPage == 0) {
        m_pStackedVideo->setCurrentWidget(m_pPageOneVideo);
    } else if (iPage == 1) {
        m_pStackedVideo->setCurrentWidget(m_pPageMultiVideo);
    }
}

// For page 1 this is the grid widget below the top bar, not the whole page.
QWidget* CUICameraShowMainWidget::GetPageWidget(int iPage) {
    if (iPage == 0) {
        return m_pPageOneVideo;
    }
    return iPage == 1 ? m_pGroupMain : nullptr;
}

void CUICameraShowMainWidget::slot_btnClickGroupShowFullScreen() {
    SetFullScreen(true);
}

void CUICameraShowMainWidget::slot_btnClickGroupShowNormal() {
    SetFullScreen(false);
}

// The timers and the notice end here too, so that no countdown outlives the closed live window.
void CUICameraShowMainWidget::slot_btnClickGroupClose() {
    CCameraShowMgr::GetInstance()->CloseAll(false);
    if (auto* pDeviceList = globalGetInterface<IUIDeviceList>(DEF_QZ_INTERFACE_ID_UIDEVICELIST)) {
        pDeviceList->ClearSelection();
    }
    StopAllTimers();
    CloseAutoPauseNotice();
    globalReloadVisibleAlertPage();
}

// In full screen a close request only leaves full screen and is then ignored; a request outside
// full screen is accepted.
void CUICameraShowMainWidget::closeEvent(QCloseEvent* pEvent) {
    if (IsFullScreen()) {
        SetFullScreen(false);
        pEvent->ignore();
        return;
    }
    pEvent->accept();
}

void CUICameraShowMainWidget::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::LanguageChange) {
        RetranslateUi();
    }
    CWidgetBottomRightTransparent::changeEvent(pEvent);
}

// ---- Cells ----

void CUICameraShowMainWidget::ShowSingleView(QWidget* pTile) {
    StopAllTimers();
    CloseAutoPauseNotice();
    ClearCells();
    if (pTile) {
        m_pOneVideoLayout->addWidget(pTile);
        m_listCells.append(pTile);
    }
    SetPage(0);
}

// The keys of mapCells are grid positions, counted row by row from 0. In a 3-column grid, position
// 5 goes to row 5 / 3 = 1, column 5 % 3 = 2. A position with no cell, or with a null one, gets an
// empty cell. For a type other than 0 and 1 the count stays 0: the loop does not run, so there is
// no division by zero columns, and each cell passed in is hidden and logged.
void CUICameraShowMainWidget::BuildGroupGrid(const STRU_CAMERA_GROUP_INFO& group, QMap<int, QWidget*> mapCells) {
    StopAllTimers();
    CloseAutoPauseNotice();
    ClearCells();
    m_bOneCell = false;
    // A new group starts with no pause timers; they run only after SetRelayWatching(true).
    m_bRelayWatching = false;
    m_stGroup = group;
    m_pLabelGroupName->setText(group.strName);

    int iCount = 0;
    int iColumns = 0;
    if (group.iType == 0) {
        iCount = 4;
        iColumns = 2;
    } else if (group.iType == 1) {
        iCount = 9;
        iColumns = 3;
    }
    for (int iPosition = 0; iPosition < iCount; ++iPosition) {
        QWidget* pCell = mapCells.value(iPosition);
        if (pCell) {
            m_pGridLayout->addWidget(pCell, iPosition / iColumns, iPosition % iColumns, 1, 1);
            pCell->show();
            m_listCells.append(pCell);
        } else {
            auto* pEmpty = new CCameraShowGroupItemEmpty(m_pGroupMain);
            m_pGridLayout->addWidget(pEmpty, iPosition / iColumns, iPosition % iColumns, 1, 1);
            m_listEmptyCells.append(pEmpty);
        }
    }
    // A cell at a position outside the grid is never placed; it stays out of sight.
    for (auto it = mapCells.cbegin(); it != mapCells.cend(); ++it) {
        if (it.value() && (it.key() < 0 || it.key() >= iCount)) {
            it.value()->hide();
            QZ_LOG(kLogName, enum_log_level_error, "CUICameraShowMainWidget::BuildGroupGrid",
                   "group %s: no grid position %d", qPrintable(group.strName), it.key());
        }
    }

    SetPage(1);
    SetFullScreenButtons(false);
    // Stop first, or a running animation would overwrite the height set next. A stopped animation
    // does not emit finished(), so the help's state is set here by hand.
    m_pTopAnimation->stop();
    m_pGroupTop->setMaximumHeight(kTopBarHeight);
    m_pTopHelp->SetCollapsed(false);
}

// Puts an empty cell where pCell was; hiding or deleting pCell itself is left to the caller. If
// pCell was selected, the selection passes to the first cell left, or to none. Show mode 3 has
// three columns and every other mode two: position 7 in mode 3 is row 2, column 1.
void CUICameraShowMainWidget::RemoveGroupCell(int iShowMode, int iGridPosition, QWidget* pCell) {
    m_listCells.removeOne(pCell);
    if (m_pSelectedCell == pCell) {
        m_pSelectedCell = m_listCells.isEmpty() ? nullptr : m_listCells.first();
        m_pGroupMain->update();
    }
    const int iColumns = iShowMode == 3 ? 3 : 2;
    auto* pEmpty = new CCameraShowGroupItemEmpty(m_pGroupMain);
    m_pGridLayout->addWidget(pEmpty, iGridPosition / iColumns, iGridPosition % iColumns, 1, 1);
    // The layout would otherwise show the new cell beside the one that fills the grid. It is in
    // the list, so SetCellHighlighted shows it later with the others.
    if (m_bOneCell) {
        pEmpty->hide();
    }
    m_listEmptyCells.append(pEmpty);
}

// Empty cells belong to this widget and are deleted; camera cells are only forgotten, not hidden
// or deleted. The deletion waits for the event loop, so the empty cells leave the layout and the
// screen at once.
void CUICameraShowMainWidget::ClearCells() {
    for (QWidget* pEmpty : m_listEmptyCells) {
        m_pGridLayout->removeWidget(pEmpty);
        pEmpty->hide();
        pEmpty->deleteLater();
    }
    m_listEmptyCells.clear();
    m_listCells.clear();
    m_pSelectedCell = nullptr;
}

// The cells are plain QWidget pointers here, so SetSelected is called by name: it must be a slot
// or invokable and take exactly two bools. The result is not checked; a cell without such a method
// is skipped, yet still becomes the selected one. The old cell is told before the new one, and
// only if it is still in the list.
void CUICameraShowMainWidget::SetSelectedCell(QWidget* pCell, bool bTakeFocus) {
    if (pCell == m_pSelectedCell) {
        return;
    }
    // Camera cells take part through their SetSelected(bool selected, bool takeFocus).
    if (m_pSelectedCell && m_listCells.contains(m_pSelectedCell)) {
        QMetaObject::invokeMethod(m_pSelectedCell, "SetSelected", Q_ARG(bool, false), Q_ARG(bool, bTakeFocus));
    }
    if (pCell) {
        QMetaObject::invokeMethod(pCell, "SetSelected", Q_ARG(bool, true), Q_ARG(bool, bTakeFocus));
    }
    m_pSelectedCell = pCell;
    m_pGroupMain->update();
}

// With bAlone the other cells are hidden, and as a grid layout gives hidden widgets no room, pCell
// fills the grid. A null pCell then hides every cell. Without bAlone, pCell is not used: all cells
// come back and the selection stays as it was.
void CUICameraShowMainWidget::SetCellHighlighted(QWidget* pCell, bool bAlone) {
    if (bAlone) {
        for (QWidget* pOther : m_listCells) {
            if (pOther != pCell) {
                pOther->hide();
            }
        }
        for (QWidget* pEmpty : m_listEmptyCells) {
            pEmpty->hide();
        }
        if (pCell) {
            pCell->show();
            SetSelectedCell(pCell, true);
        }
        m_bOneCell = true;
    } else {
        for (QWidget* pOther : m_listCells) {
            pOther->show();
        }
        for (QWidget* pEmpty : m_listEmptyCells) {
            pEmpty->show();
        }
        m_bOneCell = false;
    }
    m_pGroupMain->update();
}

// Must run while m_pGroupMain handles its paint event, since a painter may not open on a widget at
// other times; eventFilter sees to that.
void CUICameraShowMainWidget::PaintCellFrames() {
    QPainter painter(m_pGroupMain);
    const QColor background(40, 35, 29);
    painter.setPen(QPen(background, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    // The frame lies one pixel outside the cell, in the 2-pixel grid spacing. A cell at (2, 2) of
    // 100 x 80 gives the corners (1, 1) and (102, 82).
    auto frameOf = [this](QWidget* pCell) {
        const QRect geometry(pCell->mapTo(m_pGroupMain, QPoint(0, 0)), pCell->size());
        return QRect(QPoint(geometry.x() - 1, geometry.y() - 1),
                     QPoint(geometry.x() + geometry.width(), geometry.y() + geometry.height()));
    };
    for (QWidget* pEmpty : m_listEmptyCells) {
        painter.drawRect(frameOf(pEmpty));
    }
    for (QWidget* pCell : m_listCells) {
        if (pCell != m_pSelectedCell) {
            painter.drawRect(frameOf(pCell));
        }
    }
    // Drawn last, because neighbours share the gap between them and a later background frame would
    // cover part of the coloured one. A cell shown alone gets the background colour, so it has no
    // visible frame.
    if (m_pSelectedCell && m_listCells.contains(m_pSelectedCell)) {
        const QColor colour = m_bOneCell ? background : QColor(253, 128, 33);
        painter.setPen(QPen(colour, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.drawRect(frameOf(m_pSelectedCell));
    }
}

// ---- Floating windows ----

QRect CUICameraShowMainWidget::PopupRectOverGrid(const QSize& size) const {
    const QPoint ptTopLeft = m_pGroupMain->mapToGlobal(QPoint(0, 0));
    return QRect(QPoint(ptTopLeft.x() + (m_pGroupMain->width() - size.width()) / 2, ptTopLeft.y()), size);
}

void CUICameraShowMainWidget::PlaceNotice() {
    if (m_pNotice) {
        m_pNotice->setGeometry(PopupRectOverGrid(m_pNotice->GetTipSize()));
    }
}

void CUICameraShowMainWidget::PlaceTopHelp() {
    m_pTopHelp->setGeometry(PopupRectOverGrid(m_pTopHelp->GetSize()));
}

// The notice is moved even while hidden. The help is skipped then, because OnGlobalMouseMove
// places it right before showing it.
void CUICameraShowMainWidget::UpdatePopupGeometry() {
    PlaceNotice();
    if (m_pTopHelp->isVisible()) {
        PlaceTopHelp();
    }
    CCameraShowMgr::GetInstance()->UpdateTipPositions();
}

// A leave event also comes when the pointer moves onto a floating window above the area. Testing
// the position keeps the help open then, so that it can be pressed.
void CUICameraShowMainWidget::HideTopHelpIfCursorOutside() {
    const QRect rect(m_pMultiVideoMain->mapToGlobal(QPoint(0, 0)), m_pMultiVideoMain->size());
    if (!rect.contains(QCursor::pos())) {
        m_pTopHelp->hide();
    }
}

// Shows the help when the pointer is over the group page. Hiding it is left to the leave and hide
// events of that page.
void CUICameraShowMainWidget::OnGlobalMouseMove(QPoint ptScreen) {
    if (m_pTopHelp->isVisible()) {
        return;
    }
    const QRect rect(m_pMultiVideoMain->mapToGlobal(QPoint(0, 0)), m_pMultiVideoMain->size());
    if (m_pMultiVideoMain->isVisible() && rect.contains(ptScreen) && MayShowPopupOver(m_pMultiVideoMain)) {
        PlaceTopHelp();
        m_pTopHelp->show();
    }
}

void CUICameraShowMainWidget::slot_cameraShowGroupTopHelpPressed(bool abShowOrHide) {
    m_pTopAnimation->stop();
    // Starts from the height the bar has now, so a press halfway turns the movement round without
    // a jump: pressed at 40 on the way to 0, the bar runs from 40 back to 64.
    m_pTopAnimation->setStartValue(m_pGroupTop->height());
    m_pTopAnimation->setEndValue(abShowOrHide ? kTopBarHeight : 0);
    m_pTopAnimation->start();
}

// The help changes its look only when the bar has reached one of its two end heights.
void CUICameraShowMainWidget::slot_cameraShowGroupTopAniFinished() {
    if (m_pGroupTop->maximumHeight() == kTopBarHeight) {
        m_pTopHelp->SetCollapsed(false);
    } else if (m_pGroupTop->maximumHeight() == 0) {
        m_pTopHelp->SetCollapsed(true);
    }
}

// Each event goes on to the base class, so nothing is consumed here.
bool CUICameraShowMainWidget::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pWatched == m_pGroupMain) {
        if (pEvent->type() == QEvent::Paint) {
            const QRect rect = static_cast<QPaintEvent*>(pEvent)->rect();
            // Frames are drawn only when the paint covers the whole grid. Code that changes the
            // selection or the cells must therefore call update() on the whole of m_pGroupMain, as
            // the methods above do.
            if (rect.width() == m_pGroupMain->width() && rect.height() == m_pGroupMain->height()) {
                PaintCellFrames();
            }
        } else if (pEvent->type() == QEvent::Resize) {
            if (m_pTopHelp->isVisible()) {
                PlaceTopHelp();
            }
            PlaceNotice();
        }
    } else if (pWatched == m_pMultiVideoMain) {
        if (pEvent->type() == QEvent::Leave) {
            HideTopHelpIfCursorOutside();
        } else if (pEvent->type() == QEvent::Hide) {
            // The help is a child of this widget and not of the group page, so it does not
            // disappear with the page.
            m_pTopHelp->hide();
        }
    }
    return CWidgetBottomRightTransparent::eventFilter(pWatched, pEvent);
}

// ---- The inactivity pause of a group ----

void CUICameraShowMainWidget::StopTimer(int& iTimerId) {
    if (iTimerId != 0) {
        killTimer(iTimerId);
        iTimerId = 0;
    }
}

// Ending the old timer first keeps at most one timer per member; the wait starts again in full.
void CUICameraShowMainWidget::RestartTimer(int& iTimerId, int iMilliseconds) {
    StopTimer(iTimerId);
    iTimerId = startTimer(globalTimerInterval(iMilliseconds));
}

// The tick count goes back to 0 with the countdown timer, so the next countdown starts in full.
// m_bRelayWatching is kept.
void CUICameraShowMainWidget::StopAllTimers() {
    StopTimer(m_iCountdownTimerId);
    m_iCountdownTicks = 0;
    StopTimer(m_iInactivityTimerId);
    StopTimer(m_iHiddenWindowTimerId);
}

bool CUICameraShowMainWidget::IsGroupShown() const {
    const int iMode = CCameraShowMgr::GetInstance()->GetShowMode();
    return iMode == DEF_CAMERASHOW_MODE_GROUP4 || iMode == DEF_CAMERASHOW_MODE_GROUP9;
}

void CUICameraShowMainWidget::PauseGroup() {
    if (IsGroupShown()) {
        CCameraShowMgr::GetInstance()->PauseAllTiles();
    }
}

// Counts down from kCountdownTicks. The space between the number and the word is part of the
// translated text, so translations have to keep it.
QString CUICameraShowMainWidget::CountdownText() const {
    return QStringLiteral("%1%2").arg(kCountdownTicks - m_iCountdownTicks).arg(tr(" Seconds"));
}

// Each call with true starts the inactivity wait again. The window may have been hidden before
// watching began, so the remembered state decides whether the hidden-window timer starts as well.
// A call with false ends all three timers and the notice.
void CUICameraShowMainWidget::SetRelayWatching(bool bWatching) {
    m_bRelayWatching = bWatching;
    StopTimer(m_iCountdownTimerId);
    m_iCountdownTicks = 0;
    if (bWatching) {
        RestartTimer(m_iInactivityTimerId, m_iInactivityMs);
        if (m_bMainWindowHidden) {
            RestartTimer(m_iHiddenWindowTimerId, kHiddenWindowMs);
        } else {
            StopTimer(m_iHiddenWindowTimerId);
        }
    } else {
        StopTimer(m_iInactivityTimerId);
        CloseAutoPauseNotice();
        StopTimer(m_iHiddenWindowTimerId);
    }
}

void CUICameraShowMainWidget::SetMainWindowHidden(bool bHidden) {
    // Remembered even while nothing is watched, because SetRelayWatching reads it later.
    m_bMainWindowHidden = bHidden;
    if (bHidden) {
        if (m_bRelayWatching) {
            RestartTimer(m_iHiddenWindowTimerId, kHiddenWindowMs);
        }
    } else {
        StopTimer(m_iHiddenWindowTimerId);
    }
}

// Has two cases. While the inactivity timer runs, activity just restarts it. Once the notice is up
// that timer has already stopped, so the notice is closed, the countdown dropped and the wait
// started anew. With neither of them, as after a pause, activity starts nothing.
void CUICameraShowMainWidget::OnUserActivity(bool bMousePress) {
    if (m_iInactivityTimerId != 0) {
        StopTimer(m_iCountdownTimerId);
        m_iCountdownTicks = 0;
        RestartTimer(m_iInactivityTimerId, m_iInactivityMs);
    }
    if (!m_pNotice) {
        return;
    }
    // Only presses are spared: closing the notice on a press would take its button away before the
    // click is complete. Other activity over the notice closes it.
    if (bMousePress && m_pNotice->isVisible() && m_pNotice->frameGeometry().contains(QCursor::pos())) {
        return;  // the press belongs to the notice's buttons
    }
    CloseAutoPauseNotice();
    StopTimer(m_iCountdownTimerId);
    m_iCountdownTicks = 0;
    RestartTimer(m_iInactivityTimerId, m_iInactivityMs);
}

void CUICameraShowMainWidget::timerEvent(QTimerEvent* pEvent) {
    const int iId = pEvent->timerId();
    if (iId == m_iInactivityTimerId && iId != 0) {
        // Qt timers repeat, so this one is stopped on its first event to act as a single shot.
        StopTimer(m_iInactivityTimerId);
        IUIMain* pMain = globalGetInterface<IUIMain>(DEF_QZ_INTERFACE_ID_UIMAIN);
        if (pMain && pMain->IsMainPage() == 1 && IsGroupShown() && !m_pNotice) {
            m_iCountdownTicks = 0;
            RestartTimer(m_iCountdownTimerId, kCountdownTickMs);
            ShowAutoPauseNotice(CountdownText());
        }
    } else if (iId == m_iCountdownTimerId && iId != 0) {
        ++m_iCountdownTicks;
        // The notice opens with the full count and loses one per tick; the last tick pauses the
        // group instead of showing 0. If kCountdownTicks were 3, the texts would be 3, 2, 1, and
        // the third tick would pause.
        if (m_iCountdownTicks * kCountdownTickMs < kCountdownTicks * kCountdownTickMs) {
            ShowAutoPauseNotice(CountdownText());
        } else {
            StopAllTimers();
            CloseAutoPauseNotice();
            PauseGroup();
        }
    } else if (iId == m_iHiddenWindowTimerId && iId != 0) {
        // No notice and no countdown here: with the main window hidden, the group pauses at once.
        StopAllTimers();
        CloseAutoPauseNotice();
        PauseGroup();
    } else {
        CWidgetBottomRightTransparent::timerEvent(pEvent);
    }
}

// The first call builds the notice; later calls, one per tick, only change its text.
void CUICameraShowMainWidget::ShowAutoPauseNotice(QString strCountdown) {
    if (m_pNotice) {
        m_pNotice->SetCountdownText(strCountdown);
        return;
    }
    m_pNotice = new CUICameraShowNotifyPauseVideo(this);
    connect(m_pNotice, &CUICameraShowNotifyPauseVideo::signal_btnClickPause, this,
            &CUICameraShowMainWidget::slot_notifypausegroupbtnClickPause);
    connect(m_pNotice, &CUICameraShowNotifyPauseVideo::signal_btnClickContinueWatch, this,
            &CUICameraShowMainWidget::slot_notifypausegroupbtnClickContinueWatch);
    globalKeepCameraShowTipPlaced(m_pNotice, [this] { PlaceNotice(); });
    m_pNotice->SetCountdownText(strCountdown);
    PlaceNotice();
    // When no popup may be shown now, the notice still exists unshown and the countdown runs on to
    // the pause.
    if (MayShowPopupOver(this)) {
        m_pNotice->show();
    }
}

void CUICameraShowMainWidget::CloseAutoPauseNotice() {
    if (!m_pNotice) {
        return;
    }
    // The member is cleared before CloseDialog, so anything the closing sets off already finds no
    // notice and cannot close it twice.
    CUICameraShowNotifyPauseVideo* pNotice = m_pNotice;
    m_pNotice = nullptr;
    pNotice->CloseDialog();
}

// The countdown must end before the pause, or its last tick would pause the group a second time.
void CUICameraShowMainWidget::slot_notifypausegroupbtnClickPause() {
    StopAllTimers();
    CloseAutoPauseNotice();
    CCameraShowMgr::GetInstance()->PauseAllTiles();
}

void CUICameraShowMainWidget::slot_notifypausegroupbtnClickContinueWatch() {
    StopAllTimers();
    CloseAutoPauseNotice();
    // The user gets the full inactivity time again before the next notice.
    RestartTimer(m_iInactivityTimerId, m_iInactivityMs);
}
