/*
 * Shows cloud playback of one camera: a top bar, a stack that switches between the picture and a
 * failure layer, and a bottom bar with the time line. The logic drives the page through calls such
 * as SetDevice, SetWatchState and ShowVideoFrame, and the slots turn clicks into calls on
 * m_pLogic. That pointer is null when BindLogic found no logic, so its users test it or go through
 * Device(). Tips, prompt, speed menu and image browser are separate windows held in pointers; they
 * are placed in screen coordinates, and ResetPage closes them when a camera is left.
 */
#include "UICloudStorageWatchMain.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QSaveFile>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "CameraShowCloudStorageControl.h"
#include "CloudStorageWatchFailWidget.h"
#include "DlgCloudStorageWatchLeadBuy.h"
#include "FileChooser.h"
#include "GlobalHelper.h"
#include "GlobalSetting.h"
#include "GlobalWidgetHelper.h"
#include "LabelAutoClip.h"
#include "MenuSelect.h"
#include "QZClientDAMgr.h"
#include "QZCommonShowDlg.h"
#include "SafeFileName.h"
#include "SpriteButtonStyle.h"
#include "StartupGlobals.h"
#include "SurfaceFrameImage.h"
#include "UICalendarSelectValidDate.h"
#include "UICameraShowCloudStorageSelectTimeTip.h"
#include "UICameraShowWidget.h"
#include "UICameraVideoShowCommonTip.h"
#include "interface/ICameraShowMgr.h"
#include "interface/ILogicCameraShowCloudStorage.h"
#include "interface/IUICloudStorageBuy.h"
#include "interface/IUICloudStorageList.h"
#include "interface/IUIDeviceList.h"
#include "interface/IUIMain.h"
#include "interface/IUIQZVideoShowMain.h"
#include "session/QZUserInfoMgr.h"
#include "shell/QZShell.h"

namespace {

const int kTipMs = 3000;
const int kTimeTipMs = 1500;
// PlacePopups uses this height to lay the renewal prompt along the lower edge of the video area.
const int kRenewPromptHeight = 24;
// The speed menu's own size: its five buttons need it.
const QSize kSpeedMenuSize(96, 124);

const char* const kBarStyle = "background-color: rgb(63, 55, 46);";
const QString kRes = QStringLiteral(":/QZClient/Resources/");
const QString kCloudRes = QStringLiteral(":/QZClient/Resources/CloudStorage/");

const char* const kBadgeBase =
    "font-family:\"微软雅黑\";font-size:11px;border-radius:5px;padding-left:5px;padding-right:5px;";
// Indexed by the iKind of SetStateBadge, whose range check holds the count of these entries as a
// plain 4; change both together.
const char* const kBadgeColours[] = {
    "color:rgb(80,80,80);background-color:rgb(255,255,255);",
    "color:rgb(255,255,255);background-color:rgb(29,187,173);",
    "color:rgb(255,255,255);background-color:rgb(255,144,29);",
    "color:rgb(255,255,255);background-color:rgb(39,149,209);",
};

// BuildForm passes an empty tip, because RetranslateUi gives the buttons their words at
// construction and again on a language change. Click focus keeps the buttons out of the Tab order.
// With an empty sprite path the button keeps the default look.
QPushButton* MakeButton(const char* szName, const QString& strTip, QWidget* pParent, const QString& strSprite,
                        int iSize) {
    auto* pButton = new QPushButton(pParent);
    pButton->setObjectName(QLatin1String(szName));
    pButton->setToolTip(strTip);
    pButton->setCursor(Qt::PointingHandCursor);
    pButton->setFocusPolicy(Qt::ClickFocus);
    pButton->setFixedSize(iSize, iSize);
    if (!strSprite.isEmpty()) {
        pButton->setStyleSheet(globalSpriteButtonStyle(strSprite, iSize));
    }
    return pButton;
}

// A link of the failure texts: an anchor named by the link around underlined gold words.
QString Link(const QString& strName, const QString& strWords) {
    return QString("<a href=\"%1\"><span style=\" text-decoration: underline; color:#C09D3A;\">%2</span></a>")
        .arg(strName, strWords);
}

}  // namespace

// BuildForm has to run first, since the calls after it use the widgets it creates. RetranslateUi
// and SetBackToLiveImages are separate from it because changeEvent runs them again for a new
// language.
CUICloudStorageWatchMain::CUICloudStorageWatchMain(QWidget* pParent) : QWidget(pParent) {
    BuildForm();
    RetranslateUi();
    SetBackToLiveImages();
    connect(m_pBackToLive, &QPushButton::clicked, this, &CUICloudStorageWatchMain::slot_btnClickCloudStorageBackOff);
    connect(m_pCalendar, &QPushButton::clicked, this, &CUICloudStorageWatchMain::slot_btnClickCloudStorageCalendar);
    connect(m_pMute, &QPushButton::clicked, this, &CUICloudStorageWatchMain::slot_btnClickMute);
    connect(m_pStopListen, &QPushButton::clicked, this, &CUICloudStorageWatchMain::slot_btnClickStopListen);
    connect(m_pShowFullScreen, &QPushButton::clicked, this, &CUICloudStorageWatchMain::slot_btnClickShowFullScreen);
    connect(m_pShowNormal, &QPushButton::clicked, this, &CUICloudStorageWatchMain::slot_btnClickShowNormal);
    connect(m_pDelete, &QPushButton::clicked, this, &CUICloudStorageWatchMain::slot_btnClickCloudStorageDel);
    connect(m_pSave, &QPushButton::clicked, this, &CUICloudStorageWatchMain::slot_btnCLickCloudStorageDownload);
    connect(m_pSnapshot, &QPushButton::clicked, this, &CUICloudStorageWatchMain::slot_btnClickCloudStorageSnapshot);
    connect(m_pSpeed, &QPushButton::clicked, this, &CUICloudStorageWatchMain::slot_btnClickCloudStoragePlaySelectSpeed);
    connect(m_pShowCloudImage, &QPushButton::clicked, this, &CUICloudStorageWatchMain::slot_btnClickShowCloudImage);
    // Both text labels of the failure layer end in the same slot, which tells the links apart by
    // their anchor names, so it does not matter which label carries a link.
    for (QLabel* pLabel : {m_pFailWidget->FailTextLabel(), m_pFailWidget->LinkTextLabel()}) {
        connect(pLabel, &QLabel::linkActivated, this, &CUICloudStorageWatchMain::slot_connectingLinkActived);
    }
    connect(m_pVideo, &CUICameraShowWidget::signal_videoshowDoubleClick, this,
            &CUICloudStorageWatchMain::slot_videoshowDoubleClick);
    connect(m_pFailWidget, &CCloudStorageWatchFailWidget::signal_videoshowDoubleClick, this,
            &CUICloudStorageWatchMain::slot_videoshowDoubleClick);
    // The failure layer offers the same two actions as the top bar; joining them to the same slots
    // keeps their behaviour equal.
    connect(m_pFailWidget, &CCloudStorageWatchFailWidget::signal_reselectDate, this,
            &CUICloudStorageWatchMain::slot_btnClickCloudStorageCalendar);
    connect(m_pFailWidget, &CCloudStorageWatchFailWidget::signal_backToLive, this,
            &CUICloudStorageWatchMain::slot_btnClickCloudStorageBackOff);
    // The filter follows the size of two inner widgets whose resizing does not always come with a
    // resize of the page: the failure page, to fit its layer, and the left part of the top bar, to
    // limit the camera name.
    m_pFailPage->installEventFilter(this);
    m_pVideoTopLeft->installEventFilter(this);
}

CUICloudStorageWatchMain::~CUICloudStorageWatchMain() = default;

// Creates the widgets only; signals are connected by the constructor and texts come later. The
// widgets that depend on a camera or a date start hidden and are shown by SetDevice, SetDateText
// or SetTimeLabel.
void CUICloudStorageWatchMain::BuildForm() {
    setObjectName("CUICloudStorageWatchMain");
    auto* pMain = new QVBoxLayout(this);
    pMain->setContentsMargins(0, 0, 0, 0);
    pMain->setSpacing(0);

    // Top bar.
    m_pVideoTop = new QWidget(this);
    m_pVideoTop->setObjectName("widget_videotop");
    m_pVideoTop->setAttribute(Qt::WA_StyledBackground);
    m_pVideoTop->setFixedHeight(64);
    m_pVideoTop->setStyleSheet(QString("QWidget#widget_videotop{%1}").arg(kBarStyle));
    auto* pTop = new QHBoxLayout(m_pVideoTop);
    pTop->setContentsMargins(10, 0, 20, 0);
    m_pVideoTopLeft = new QWidget(m_pVideoTop);
    m_pVideoTopLeft->setObjectName("widget_videotop_left");
    auto* pTopLeft = new QHBoxLayout(m_pVideoTopLeft);
    pTopLeft->setContentsMargins(0, 0, 0, 0);
    pTopLeft->setSpacing(0);
    m_pCameraName = new CLabelAutoClip(m_pVideoTopLeft);
    m_pCameraName->setObjectName("label_videocameraname");
    m_pCameraName->setStyleSheet("color:rgb(210,210,210);font-family:\"微软雅黑\";font-size:13px;padding-right:5px;");
    m_pTopLine = new QWidget(m_pVideoTopLeft);
    m_pTopLine->setObjectName("widget_TopLine");
    m_pTopLine->setAttribute(Qt::WA_StyledBackground);
    m_pTopLine->setFixedSize(1, 15);
    m_pTopLine->setStyleSheet("background-color: rgb(197, 197, 197);");
    m_pTime = new QLabel(m_pVideoTopLeft);
    m_pTime->setObjectName("label_time");
    m_pTime->setStyleSheet(
        "color:rgb(197,197,197);font-family:\"微软雅黑\";font-size:13px;padding-left:5px;padding-right:5px;");
    m_pBadge = new QLabel(m_pVideoTopLeft);
    m_pBadge->setObjectName("label_camerastate");
    m_pBadge->setFixedHeight(20);
    m_pCalendar = new QPushButton(m_pVideoTopLeft);
    m_pCalendar->setObjectName("pushButton_CloudStorage_Calendar");
    m_pCalendar->setCursor(Qt::PointingHandCursor);
    m_pCalendar->setFocusPolicy(Qt::ClickFocus);
    m_pCalendar->setMinimumSize(220, 30);
    m_pCalendar->setStyleSheet(
        "QPushButton{background-color:rgb(91,84,77);color:rgb(210,210,210);font-size:12px;border-radius:5px;border:"
        "none;"
        "image:url(:/QZClient/Resources/CloudStorage/videoplay_cloudstorage_calendar_arrow.png);image-position:right "
        "center;"
        "padding-right:10px;}"
        "QPushButton:hover,QPushButton:pressed{background-color:rgba(255,255,255,70%);color:rgba(0,0,0,90%);}"
        "QPushButton:disabled{color:rgb(130,130,130);}");
    pTopLeft->addWidget(m_pCameraName);
    pTopLeft->addWidget(m_pTopLine);
    pTopLeft->addWidget(m_pTime);
    pTopLeft->addWidget(m_pBadge);
    pTopLeft->addSpacing(10);
    pTopLeft->addWidget(m_pCalendar);
    pTopLeft->addStretch(1);
    // The stretch gives this part the width the two buttons on the right leave over;
    // UpdateNameWidth divides that width among name, time and badge.
    pTop->addWidget(m_pVideoTopLeft, 1);
    m_pShowCloudImage = MakeButton("pushButton_showCloudImage", QString(), m_pVideoTop,
                                   kCloudRes + "videoplay_cloudstorage_thumbnail.png", 26);
    m_pBackToLive = new QPushButton(m_pVideoTop);
    m_pBackToLive->setObjectName("pushButton_CloudStorageOff");
    m_pBackToLive->setCursor(Qt::PointingHandCursor);
    m_pBackToLive->setFocusPolicy(Qt::ClickFocus);
    m_pBackToLive->setFixedSize(80, 26);
    pTop->addWidget(m_pShowCloudImage);
    pTop->addSpacing(10);
    pTop->addWidget(m_pBackToLive);
    pMain->addWidget(m_pVideoTop);

    // Video stack: the picture, and the failure layer kept at 16:9 inside its page.
    m_pVideoStack = new QStackedWidget(this);
    m_pVideoStack->setObjectName("stackedWidget_video");
    m_pVideo = new CUICameraShowWidget(m_pVideoStack);
    m_pVideo->setObjectName("widget_video");
    m_pVideoStack->addWidget(m_pVideo);
    m_pFailPage = new QWidget(m_pVideoStack);
    m_pFailPage->setObjectName("page_2");
    m_pFailPage->setAttribute(Qt::WA_StyledBackground);
    m_pFailPage->setStyleSheet("QWidget#page_2{background-color: rgb(32, 28, 23);}");
    // Placed in the page without a layout, so it has a size only through FitFailWidget, which
    // eventFilter calls when the page is resized.
    m_pFailWidget = new CCloudStorageWatchFailWidget(m_pFailPage);
    m_pFailWidget->setObjectName("widget_connecting");
    m_pVideoStack->addWidget(m_pFailPage);
    // The failure layer is the first page seen; the picture takes over when SetWatchState gets the
    // playing state.
    m_pVideoStack->setCurrentWidget(m_pFailPage);
    pMain->addWidget(m_pVideoStack, 1);

    // Bottom bar.
    auto* pBottom = new QWidget(this);
    pBottom->setObjectName("widget_videobottom");
    pBottom->setAttribute(Qt::WA_StyledBackground);
    pBottom->setFixedHeight(64);
    pBottom->setStyleSheet(QString("QWidget#widget_videobottom{%1}").arg(kBarStyle));
    auto* pBottomLayout = new QHBoxLayout(pBottom);
    pBottomLayout->setContentsMargins(10, 0, 20, 0);
    // A container for the three buttons, so that EnableControls can block them together. Each
    // button keeps its own enabled flag under it: one that is disabled itself stays disabled when
    // the container is enabled again.
    m_pBottomLeft = new QWidget(pBottom);
    m_pBottomLeft->setObjectName("widget_videobottom_left");
    auto* pLeft = new QHBoxLayout(m_pBottomLeft);
    pLeft->setContentsMargins(0, 0, 0, 0);
    pLeft->setSpacing(10);
    m_pSnapshot = MakeButton("pushButton_snapCamera", QString(), m_pBottomLeft,
                             kCloudRes + "videoplay_cloudstorage_snapshot.png", 26);
    m_pSave = MakeButton("pushButton_CloudStorageSave", QString(), m_pBottomLeft,
                         kCloudRes + "videoplay_cloudstorage_download.png", 26);
    m_pDelete = MakeButton("pushButton_CloudStorageDel", QString(), m_pBottomLeft,
                           kCloudRes + "videoplay_cloudstorage_delete.png", 26);
    pLeft->addWidget(m_pSnapshot);
    pLeft->addWidget(m_pSave);
    pLeft->addWidget(m_pDelete);
    pBottomLayout->addWidget(m_pBottomLeft);
    m_pControl = new CCameraShowCloudStorageControl(pBottom);
    m_pControl->setObjectName("widget_CloudStorage");
    pBottomLayout->addWidget(m_pControl, 1);
    auto* pRight = new QWidget(pBottom);
    pRight->setObjectName("widget_videobottom_right");
    auto* pRightLayout = new QHBoxLayout(pRight);
    pRightLayout->setContentsMargins(0, 0, 0, 0);
    pRightLayout->setSpacing(10);
    m_pSpeed = new QPushButton(pRight);
    m_pSpeed->setObjectName("pushButton_CloudStoragePlaySelectSpeed");
    m_pSpeed->setCursor(Qt::PointingHandCursor);
    m_pSpeed->setFocusPolicy(Qt::ClickFocus);
    m_pSpeed->setFixedSize(50, 24);
    m_pSpeed->setStyleSheet(
        "QPushButton{border:1px solid rgb(196,196,196);color:rgb(196,196,196);font-size:12px;}"
        "QPushButton:disabled{border-color:rgb(110,110,110);color:rgb(110,110,110);}");
    m_pStopListen = MakeButton("pushButton_stopListen", QString(), pRight, kRes + "video_unmute.png", 20);
    m_pMute = MakeButton("pushButton_mute", QString(), pRight, kRes + "video_mute.png", 20);
    m_pShowNormal = MakeButton("pushButton_ShowNormal", QString(), pRight, kRes + "video_restore.png", 20);
    m_pShowFullScreen = MakeButton("pushButton_ShowFullScreen", QString(), pRight, kRes + "video_fullscree.png", 20);
    for (QWidget* pWidget :
         {static_cast<QWidget*>(m_pSpeed), static_cast<QWidget*>(m_pStopListen), static_cast<QWidget*>(m_pMute),
          static_cast<QWidget*>(m_pShowNormal), static_cast<QWidget*>(m_pShowFullScreen)}) {
        pRightLayout->addWidget(pWidget);
    }
    pBottomLayout->addWidget(pRight);
    pMain->addWidget(pBottom);

    // Of each button pair that shares a place in the bar, one starts hidden. The separator line is
    // hidden along with the time, and SetTimeLabel also switches the two together.
    m_pStopListen->hide();
    m_pShowNormal->hide();
    m_pTopLine->hide();
    m_pTime->hide();
    m_pCalendar->hide();
    m_pShowCloudImage->hide();
    m_pVideo->ShowVideoWindow();
}

void CUICloudStorageWatchMain::RetranslateUi() {
    globalSetControlWords(m_pShowCloudImage, tr("Thumbnail"));
    globalSetControlWords(m_pBackToLive, tr("Go back to live"));
    globalSetControlWords(m_pSnapshot, tr("Taking photo"));
    globalSetControlWords(m_pSave, tr("Download"));
    globalSetControlWords(m_pDelete, tr("Delete"));
    globalSetControlWords(m_pStopListen, tr("Mute"));
    globalSetControlWords(m_pMute, tr("Unmute"));
    globalSetControlWords(m_pShowNormal, tr("Restore"));
    globalSetControlWords(m_pShowFullScreen, tr("Full screen"));
    m_pSpeed->setAccessibleName(tr("Playback speed"));
}

// The speed text goes through here so that the shown text and the description stay equal;
// SetDevice, the speed menu's result and a language change use it.
void CUICloudStorageWatchMain::SetSpeedText(const QString& strSpeed) {
    // The button shows the speed; screen readers keep its name and read the speed as its description.
    m_pSpeed->setText(strSpeed);
    m_pSpeed->setAccessibleDescription(strSpeed);
}

void CUICloudStorageWatchMain::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::LanguageChange) {
        RetranslateUi();
        SetBackToLiveImages();
        // Texts the logic sets stay empty until it sets them again.
        m_pCameraName->clear();
        m_pTime->clear();
        m_pBadge->clear();
        m_pCalendar->setText(QString());
        SetSpeedText(QString());
    }
    QWidget::changeEvent(pEvent);
}

void CUICloudStorageWatchMain::SetBackToLiveImages() {
    m_pBackToLive->setStyleSheet(globalBackToLiveButtonStyle());
}

// ---- the video area's hooks ----

IQZInterface* CUICloudStorageWatchMain::GetInterface(int iId) {
    return iId == DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEWATCH ? static_cast<IUIQZCloudStorageWatch*>(this) : nullptr;
}

// Page, control bar and failure layer are given the same logic pointer here, so a change of logic
// has to pass through this method to reach all three. The lookup can give null, and then m_pLogic
// stays null.
void CUICloudStorageWatchMain::BindLogic() {
    m_pLogic = globalGetInterface<ILogicCameraShowCloudStorage>(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGE);
    m_pControl->BindLogic(this, m_pLogic);
    m_pFailWidget->BindView(this, m_pLogic);
}

IUIQZVideoShowOneCloudStorageControl* CUICloudStorageWatchMain::GetCloudStorageControl() {
    return m_pControl;
}

// Has to be called when the window moves: a move without a change of size sends no resizeEvent to
// this page, and the popups, being placed in screen coordinates, would stay behind.
void CUICloudStorageWatchMain::UpdatePopupGeometry() {
    m_pControl->UpdatePopupGeometry();
    PlacePopups();
}

// Without a logic this is a default device. EnableControls and HideSelectTimeTip therefore test
// m_pLogic besides the category, so that the buttons for own cameras stay off in that case
// whatever the default category is.
STRU_DEVICE_INFO CUICloudStorageWatchMain::Device() const {
    return m_pLogic ? m_pLogic->GetDeviceInfo() : STRU_DEVICE_INFO();
}

// Asked before a tip or prompt is shown. A range tip or renewal prompt created while this is false
// stays hidden until showEvent brings it up.
bool CUICloudStorageWatchMain::MayShowPopups() const {
    IUIMain* pMain = globalGetInterface<IUIMain>(DEF_QZ_INTERFACE_ID_UIMAIN);
    // The page's own window is mapped with it (the page holds a native video window, whose ancestors are
    // mapped only on exposure, which some platforms never report for children).
    return pMain && pMain->IsWindowShown() && isVisible() && window()->testAttribute(Qt::WA_Mapped);
}

// Stacks the tips from the top of the video area and puts the renewal prompt at its bottom. With
// the area's top at 100 and a range tip 30 high, the common tip stands at 135; without a range tip
// it stands at 100. Absent popups are skipped, so this can be called at any time.
void CUICloudStorageWatchMain::PlacePopups() {
    const QRect area(m_pVideoStack->mapToGlobal(QPoint(0, 0)), m_pVideoStack->size());
    int iTipTop = area.top();
    if (m_pSelectTimeTip) {
        const QSize size = m_pSelectTimeTip->GetTipSize();
        m_pSelectTimeTip->setGeometry(area.left() + (area.width() - size.width()) / 2, area.top(), size.width(),
                                      size.height());
        iTipTop += size.height() + 5;
    }
    if (m_pCommonTip) {
        const QSize size = m_pCommonTip->GetTipSize();
        m_pCommonTip->setGeometry(area.left() + (area.width() - size.width()) / 2, iTipTop, size.width(),
                                  size.height());
    }
    if (m_pRenewPrompt) {
        // QRect::bottom() is the last row inside the rectangle, hence the + 1. An area from 100
        // with height 400 has bottom() 499, so the prompt starts at 476 and ends on row 499.
        m_pRenewPrompt->setGeometry(area.left(), area.bottom() + 1 - kRenewPromptHeight, area.width(),
                                    kRenewPromptHeight);
    }
}

// Fits the largest 16:9 area into the failure page and centres it. A page of 1000 x 500 is wider
// than 16:9, so the layer is 888 x 500 at x 56; a page of 800 x 600 gives 800 x 450 at y 75. An
// empty page is left alone, which also keeps the division below from a zero height.
void CUICloudStorageWatchMain::FitFailWidget() {
    const int iW = m_pFailPage->width();
    const int iH = m_pFailPage->height();
    if (iW <= 0 || iH <= 0) {
        return;
    }
    if (static_cast<double>(iW) / iH > 1.7777778) {
        const int iWidth = iH * 16 / 9;
        m_pFailWidget->setGeometry((iW - iWidth) / 2, 0, iWidth, iH);
    } else {
        const int iHeight = iW * 9 / 16;
        m_pFailWidget->setGeometry(0, (iH - iHeight) / 2, iW, iHeight);
    }
}

// Gives the camera name what is left of the top bar's left part after the time and the badge. With
// 600 pixels, a time of 70 and a badge of 90 the name may take 428. When the argument is false the
// badge counts even while hidden. The calendar button is not part of the sum.
void CUICloudStorageWatchMain::UpdateNameWidth(bool bCountBadgeOnlyWhenVisible) {
    int iWidth = m_pVideoTopLeft->width() - 1 - 11;
    // isVisibleTo tells whether the label would show once the page does, so the sum is also right
    // while the page itself is hidden.
    if (m_pTime->isVisibleTo(this)) {
        iWidth -= m_pTime->sizeHint().width();
    }
    if (!bCountBadgeOnlyWhenVisible || m_pBadge->isVisibleTo(this)) {
        iWidth -= m_pBadge->sizeHint().width();
    }
    // A bar narrower than its labels would give a negative width, which is held at zero.
    m_pCameraName->setMaximumWidth(qMax(0, iWidth));
}

bool CUICloudStorageWatchMain::eventFilter(QObject* pWatched, QEvent* pEvent) {
    // Qt sets the new size before it sends the resize event, so the methods called here already
    // read the new width and height. The event is only observed and goes on to its widget.
    if (pEvent->type() == QEvent::Resize) {
        if (pWatched == m_pFailPage) {
            FitFailWidget();
        } else if (pWatched == m_pVideoTopLeft) {
            UpdateNameWidth(true);
        }
    }
    return QWidget::eventFilter(pWatched, pEvent);
}

void CUICloudStorageWatchMain::resizeEvent(QResizeEvent* pEvent) {
    QWidget::resizeEvent(pEvent);
    m_pControl->UpdatePopupGeometry();
    PlacePopups();
}

void CUICloudStorageWatchMain::showEvent(QShowEvent* pEvent) {
    QWidget::showEvent(pEvent);
    auto* pArea = globalGetInterface<IUIQZVideoShowMain>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN);
    // Full screen can change while this page is hidden, so the button pair is set anew from the
    // video area each time the page is shown. With no area the page counts as not full screen.
    SetFullScreenButtons(pArea && pArea->IsFullScreen());
    PlacePopups();
    // Popups hidden with the page come back with it.
    if (MayShowPopups()) {
        // The common tip is left out on purpose of its timer: it is a short message, and hideEvent
        // hides it for good unless ShowTip or ShowTimeTip shows it again.
        for (QWidget* pPopup :
             {static_cast<QWidget*>(m_pSelectTimeTip.data()), static_cast<QWidget*>(m_pRenewPrompt.data())}) {
            if (pPopup) {
                pPopup->show();
            }
        }
    }
}

void CUICloudStorageWatchMain::hideEvent(QHideEvent* pEvent) {
    QWidget::hideEvent(pEvent);
    // The popups are windows of their own and would stay on screen over whatever replaces the
    // page. They are hidden and not closed, so their texts and connections are still there for
    // showEvent.
    for (QWidget* pPopup : {static_cast<QWidget*>(m_pSelectTimeTip.data()),
                            static_cast<QWidget*>(m_pRenewPrompt.data()), static_cast<QWidget*>(m_pCommonTip.data())}) {
        if (pPopup) {
            pPopup->hide();
        }
    }
}

// ---- IUIQZCloudStorageWatch ----

void CUICloudStorageWatchMain::SetDevice(const STRU_DEVICE_INFO& device) {
    // Puts the page into its starting state for a new camera: sound buttons, play state, name and
    // background no longer show those of the camera before. Calendar and thumbnail buttons stay
    // hidden until SetDateText, and the speed button shows the word "speed" until a speed is
    // picked.
    m_pMute->show();
    m_pStopListen->hide();
    m_pControl->SetPlayState(false);
    m_pVideo->ShowVideoWindow();
    m_pCameraName->setText(device.name);
    // The time shown belonged to the camera before.
    SetTimeLabel(false, QDateTime());
    m_pFailWidget->LoadDeviceBackground(device.hasPincode);
    m_pCalendar->hide();
    m_pShowCloudImage->hide();
    SetSpeedText(tr("speed"));
    m_pSpeed->setVisible(device.SupportCloudSpeedControl());
}

void CUICloudStorageWatchMain::FocusPinCode() {
    m_pFailWidget->FocusPinCode();
}

// Closes what belongs to the camera being left: range selection, image browser, tips, prompt,
// speed menu and pictures. It can run with none of them open, as absent popups are skipped.
void CUICloudStorageWatchMain::ResetPage() {
    m_pControl->Reset();
    HideSelectTimeTip();
    CloseImageBrowser();
    for (CUIDlgPopupParentOwner* pPopup : {static_cast<CUIDlgPopupParentOwner*>(m_pCommonTip.data()),
                                           static_cast<CUIDlgPopupParentOwner*>(m_pRenewPrompt.data()),
                                           static_cast<CUIDlgPopupParentOwner*>(m_pSpeedMenu.data())}) {
        if (pPopup) {
            pPopup->CloseDialog();
        }
    }
    // Clearing the pointers makes the next call of ShowTip, ShowRenewPrompt or the speed menu
    // build a new window instead of using the closed one.
    m_pCommonTip = nullptr;
    m_pRenewPrompt = nullptr;
    m_pSpeedMenu = nullptr;
    m_pVideo->HideVideoWindow();
    // The camera's pictures go with it: the next camera's or account's pages never show them, and a
    // background is only ever taken from a picture of the camera shown.
    m_pVideo->ClearFrame();
    m_pFailWidget->SetBackgroundImage(QImage());
}

// Each bit of the mask names a group and groups not in the mask keep their state. Enabling is only
// a permission: a group's own conditions still apply, while disabling needs nothing more.
void CUICloudStorageWatchMain::EnableControls(int iMask, bool bEnabled) {
    const STRU_DEVICE_INFO device = Device();
    if (iMask & enum_cloudwatch_controls_sound) {
        // Sound can be switched only at normal speed. A call that enables sound while the logic
        // plays at speed 2 leaves both buttons disabled.
        const bool bOn = bEnabled && (!m_pLogic || m_pLogic->GetPlaySpeed() == 1);
        m_pMute->setEnabled(bOn);
        m_pStopListen->setEnabled(bOn);
    }
    if (iMask & enum_cloudwatch_controls_calendar) {
        m_pCalendar->setEnabled(bEnabled);
    }
    if (iMask & enum_cloudwatch_controls_bottomleft) {
        m_pBottomLeft->setEnabled(bEnabled);
    }
    if (iMask & enum_cloudwatch_controls_ownonly) {
        // Snapshot, download and delete need a logic and a camera of category 0; other cameras
        // never get them enabled through this mask.
        const bool bOn = bEnabled && m_pLogic && device.category == 0;
        m_pSnapshot->setEnabled(bOn);
        m_pSave->setEnabled(bOn);
        m_pDelete->setEnabled(bOn);
    }
    if (iMask & enum_cloudwatch_controls_playpause) {
        m_pControl->EnableControls(enum_cloudwatch_controls_playpause, bEnabled);
    }
    if (iMask & enum_cloudwatch_controls_speed) {
        m_pSpeed->setEnabled(bEnabled);
    }
    if (iMask & enum_cloudwatch_controls_thumbnail) {
        m_pShowCloudImage->setEnabled(bEnabled && m_pLogic && device.SupportCloudSpeedControl());
    }
}

void CUICloudStorageWatchMain::SetDateText(QString strText) {
    m_pCalendar->show();
    // The thumbnail button follows the first date of a camera, and only if the device supports
    // cloud speed control; EnableControls uses the same condition for it.
    if (m_pShowCloudImage->isHidden() && Device().SupportCloudSpeedControl()) {
        m_pShowCloudImage->show();
    }
    m_pCalendar->setText(strText);
}

// Uses the open tip again when there is one, so a second message replaces the first instead of
// covering it. The tip is placed after its text is set, as PlacePopups asks it for its size.
void CUICloudStorageWatchMain::ShowTip(QString strText) {
    if (!m_pCommonTip) {
        m_pCommonTip = new CUICameraVideoShowCommonTip(this);
        connect(m_pCommonTip, &CUICameraVideoShowCommonTip::signal_DestoryMe, this,
                &CUICloudStorageWatchMain::slot_DestoryUICommonTip);
    }
    m_pCommonTip->SetTipText(strText);
    m_pCommonTip->StartHideTimer(kTipMs);
    PlacePopups();
    if (MayShowPopups()) {
        m_pCommonTip->show();
    }
}

// Shares its window with ShowTip, so the later of the two calls wins, but with a shorter time on
// screen, 1500 ms against 3000.
void CUICloudStorageWatchMain::ShowTimeTip(QDateTime dtTime, bool bToLeft, bool bAtLimit) {
    if (!m_pCommonTip) {
        m_pCommonTip = new CUICameraVideoShowCommonTip(this);
        connect(m_pCommonTip, &CUICameraVideoShowCommonTip::signal_DestoryMe, this,
                &CUICloudStorageWatchMain::slot_DestoryUICommonTip);
    }
    m_pCommonTip->SetSDCardSeekTip(dtTime, bToLeft, bAtLimit);
    m_pCommonTip->StartHideTimer(kTimeTipMs);
    PlacePopups();
    if (MayShowPopups()) {
        m_pCommonTip->show();
    }
}

void CUICloudStorageWatchMain::slot_DestoryUICommonTip() {
    if (m_pCommonTip) {
        m_pCommonTip->CloseDialog();
    }
    m_pCommonTip = nullptr;
}

// Creates the tip on the first call and afterwards only changes its text and place, so it can be
// called at each step of a drag. The tip's two buttons are joined straight to the control bar,
// which decides what OK and Cancel do with the range.
void CUICloudStorageWatchMain::ShowSelectTimeTip(bool bShow, QString strText) {
    if (!bShow) {
        HideSelectTimeTip();
        return;
    }
    const bool bNew = !m_pSelectTimeTip;
    if (bNew) {
        m_pSelectTimeTip = new CUICameraShowCloudStorageSelectTimeTip(this);
        connect(m_pSelectTimeTip->GetCancelButton(), &QPushButton::clicked, m_pControl,
                &CCameraShowCloudStorageControl::slot_selectTimeResultCancel);
        connect(m_pSelectTimeTip->GetOKButton(), &QPushButton::clicked, m_pControl,
                &CCameraShowCloudStorageControl::slot_selectTimeResultOK);
    }
    m_pSelectTimeTip->SetTipText(strText);
    PlacePopups();
    // Shown once placed: its window opens at its size, never first at a default one with its texts cut.
    if (bNew && MayShowPopups()) {
        m_pSelectTimeTip->show();
    }
}

// The common end of a range selection, also reached from ResetPage. It can be called when no tip
// is open; the buttons are touched only if a selection had disabled them.
void CUICloudStorageWatchMain::HideSelectTimeTip() {
    if (m_pSelectTimeTip) {
        m_pSelectTimeTip->CloseDialog();
    }
    m_pSelectTimeTip = nullptr;
    // The buttons a range selection disabled; their other conditions still hold.
    if (m_bSelecting) {
        m_bSelecting = false;
        const bool bOwn = m_pLogic && Device().category == 0;
        m_pSave->setEnabled(bOwn);
        m_pDelete->setEnabled(bOwn);
    }
}

void CUICloudStorageWatchMain::GrabLastFrameAsBackground() {
    // A copy: the surface's own frame (snapshots) never carries the mask.
    QImage image = globalCopySurfaceFrame(m_pVideo);
    // No frame yet: the failure layer keeps the background it has.
    if (image.isNull()) {
        return;
    }
    {
        // The inner block ends the painter before the image is handed on, so the drawing is
        // finished and the image is no longer being painted on. The mask is stretched to the size
        // of the frame.
        QPainter painter(&image);
        painter.drawImage(image.rect(), QImage(kRes + "videodefault_mask.png"));
    }
    m_pFailWidget->SetBackgroundImage(image);
}

void CUICloudStorageWatchMain::ShowFailurePage() {
    m_pVideoStack->setCurrentWidget(m_pFailPage);
}

// Maps the logic's state to a badge, a page of the stack and the contents of the failure layer.
// The frame is taken as background before the failure page is shown, so the layer comes up with
// the last picture behind it. An unknown state changes nothing.
void CUICloudStorageWatchMain::SetWatchState(const STRU_CLOUDSTORAGEWATCH_STATE& state) {
    // Decides between a text with a purchase link and the same message in plain words: only
    // owners, category 0, are offered the link.
    const bool bOwn = Device().category == 0;
    switch (state.iState) {
    case enum_cloudstoragewatch_state_pincode:
        SetStateBadge(0, tr("disconnected"));
        ShowFailurePage();
        m_pFailWidget->SetPage(CCloudStorageWatchFailWidget::enum_page_pincode);
        break;
    case enum_cloudstoragewatch_state_checkfirmware:
    case enum_cloudstoragewatch_state_loading:
    case enum_cloudstoragewatch_state_opening:
        // The logic chooses whether the last frame becomes the background here; without the flag
        // the layer keeps its present one.
        if (state.bGrabFrame) {
            GrabLastFrameAsBackground();
        }
        SetStateBadge(0, tr("Connecting"));
        ShowFailurePage();
        m_pFailWidget->SetPage(CCloudStorageWatchFailWidget::enum_page_connecting);
        m_pFailWidget->SetConnectingVisible(true);
        m_pFailWidget->SetConnectingText(state.iState == enum_cloudstoragewatch_state_opening
                                             ? tr("Secured download in progress...")
                                             : tr("Videos download in progress..."));
        break;
    case enum_cloudstoragewatch_state_firmwaretooold:
        GrabLastFrameAsBackground();
        SetStateBadge(0, tr("Not Support"));
        ShowFailurePage();
        // The anchor names used in this switch are the keys that slot_connectingLinkActived
        // compares, so a renamed link has to be changed in both places.
        m_pFailWidget->SetLinkText(tr("Your firmware does not support cloud storage, ") + "<br/>" +
                                   tr("Please update your firmware.") +
                                   Link("HowToUpdateFirmware", tr("How to update？")));
        break;
    case enum_cloudstoragewatch_state_notpurchased:
        SetStateBadge(0, tr("Not purchased"));
        ShowFailurePage();
        m_pFailWidget->SetPage(CCloudStorageWatchFailWidget::enum_page_connectfail);
        m_pFailWidget->SetFailText(
            bOwn ? tr("You are currently not subscribed.") + "<br/>" +
                       Link("cloudstoragewatchnoneleadtobuy", tr("Click here to subscribe."))
                 : tr("Nimbo Cloud is not currently activated on this camera\nSubscribe for  Orbo Cloud now!"),
            true);
        break;
    case enum_cloudstoragewatch_state_expired:
        SetStateBadge(0, tr("Expired"));
        ShowFailurePage();
        m_pFailWidget->SetPage(CCloudStorageWatchFailWidget::enum_page_connectfail);
        m_pFailWidget->SetFailText(bOwn ? tr("Current service has expired.") +
                                              Link("cloudstoragewatchexpiredleadtobuy", tr("Renew immediately"))
                                        : tr("Current service has expired"),
                                   true);
        break;
    case enum_cloudstoragewatch_state_loadfailed:
    case enum_cloudstoragewatch_state_playfailed:
        GrabLastFrameAsBackground();
        SetStateBadge(0, tr("Unable to connect"));
        ShowFailurePage();
        m_pFailWidget->SetPage(CCloudStorageWatchFailWidget::enum_page_connectfail);
        m_pFailWidget->SetFailText(tr("Fail to play"), true);
        break;
    case enum_cloudstoragewatch_state_novideos:
        GrabLastFrameAsBackground();
        // The badge is not touched for a day without videos nor for a finished day; it keeps what
        // was last set.
        ShowFailurePage();
        m_pFailWidget->SetDayEndText(tr("No videos uploaded to Nimbo Cloud today"));
        break;
    case enum_cloudstoragewatch_state_playing:
        // Only this state brings the picture to the front. It sets no badge, so the caller gives
        // the badge for playing through SetStateBadge.
        m_pVideoStack->setCurrentWidget(m_pVideo);
        m_pVideo->SetSpeedTextVisible(false);
        break;
    case enum_cloudstoragewatch_state_userpaused:
    case enum_cloudstoragewatch_state_paused:
        GrabLastFrameAsBackground();
        SetStateBadge(0, tr("Pause"));
        ShowFailurePage();
        m_pFailWidget->SetPage(CCloudStorageWatchFailWidget::enum_page_pause);
        break;
    case enum_cloudstoragewatch_state_finished:
        GrabLastFrameAsBackground();
        ShowFailurePage();
        m_pFailWidget->SetDayEndText(tr("No more videos from today"));
        // Nothing in this switch enables the speed button again; that takes another EnableControls
        // call with the speed bit.
        EnableControls(enum_cloudwatch_controls_speed, false);
        break;
    default:
        break;
    }
}

// A kind outside 0 to 3 removes the badge's colours but still shows the text. The text changes the
// badge's width, so the room for the camera name is worked out again afterwards.
void CUICloudStorageWatchMain::SetStateBadge(int iKind, QString strText) {
    if (iKind >= 0 && iKind < 4) {
        m_pBadge->setStyleSheet(QString(kBadgeBase) + kBadgeColours[iKind]);
    } else {
        m_pBadge->setStyleSheet(QString());
    }
    m_pBadge->setText(strText);
    UpdateNameWidth(false);
}

// When hiding, the time argument is not read, so callers may pass an invalid one. UpdateNameWidth
// comes last because it counts the time only if the label is set visible.
void CUICloudStorageWatchMain::SetTimeLabel(bool bVisible, QDateTime dtTime) {
    m_pTopLine->setVisible(bVisible);
    m_pTime->setVisible(bVisible);
    if (bVisible) {
        m_pTime->setText(dtTime.toString("hh:mm:ss") + " ");
    }
    UpdateNameWidth(false);
}

void CUICloudStorageWatchMain::OnPinCodeCheckResult(bool bRequestOk, bool bPinOk, int iCode) {
    m_pFailWidget->OnPinCodeCheckResult(bRequestOk, bPinOk, iCode);
}

// Press and release arrive as separate calls and are passed to the control bar as such, so whoever
// sends a press must also send the release. Keys other than left and right are ignored.
void CUICloudStorageWatchMain::OnHoldButton(int iKey, bool bPressed) {
    if (iKey == DEF_GLOBAL_KEY_LEFT) {
        bPressed ? m_pControl->OnRewindPressed() : m_pControl->OnRewindReleased();
    } else if (iKey == DEF_GLOBAL_KEY_RIGHT) {
        bPressed ? m_pControl->OnForwardPressed() : m_pControl->OnForwardReleased();
    }
}

// The type and the Renew button are fixed when the prompt is created; while it is open, further
// calls change only its text. To show another type the prompt has to be closed first.
void CUICloudStorageWatchMain::ShowRenewPrompt(QString strText, int iType, bool bShowRenew) {
    if (!m_pRenewPrompt) {
        m_pRenewPrompt = new CDlgCloudStorageWatchLeadBuy(iType, this);
        // Shared cameras get no Renew button, but their prompt closes like any other.
        m_pRenewPrompt->SetRenewVisible(bShowRenew && Device().category == 0);
        connect(m_pRenewPrompt, &CDlgCloudStorageWatchLeadBuy::signal_closeme, this,
                &CUICloudStorageWatchMain::slot_leadBuyClose);
        if (MayShowPopups()) {
            m_pRenewPrompt->show();
        }
    }
    m_pRenewPrompt->SetText(strText);
    PlacePopups();
}

void CUICloudStorageWatchMain::ShowVideoFrame(const unsigned char* pData, int iLength, int iWidth, int iHeight) {
    m_pVideo->SetFrame(pData, iLength, iWidth, iHeight);
}

// ---- actions ----

void CUICloudStorageWatchMain::slot_leadBuyClose(bool abToBuy, int aiType) {
    // The prompt is closed whatever the answer, and before the purchase page opens, so it does not
    // stay over the page that follows.
    if (m_pRenewPrompt) {
        m_pRenewPrompt->CloseDialog();
    }
    m_pRenewPrompt = nullptr;
    if (!abToBuy) {
        return;
    }
    // Types 0 and 1 each report their own source name for the statistics; another type opens the
    // purchase page without a report.
    if (aiType == 0 || aiType == 1) {
        CQZClientDAMgr::Instance()->SendEventWithParam("ShowCloudStorageBuyPage", "fromwhere",
                                                       aiType == 0 ? "CloudExpiredTipBuy" : "CloudWillExpiredTipBuy",
                                                       QString());
    }
    OpenPurchasePage();
}

// Leaves the watch page for the purchase page. If the user refuses to leave the live view, nothing
// has changed yet and the method ends there; after that the views are closed, the page is switched
// and the camera is preselected.
void CUICloudStorageWatchMain::OpenPurchasePage() {
    ICameraShowMgr* pMgr = globalGetCameraShowMgr();
    if (pMgr) {
        if (!pMgr->ConfirmLeaveLiveView()) {
            return;
        }
        pMgr->CloseAll(true);
    }
    // Leaving this page ends its camera: the purchase is for the camera shown until now.
    const QString strUid = Device().uid;
    if (auto* pArea = globalGetInterface<IUIQZVideoShowMain>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN)) {
        pArea->SetPage(DEF_VIDEOSHOW_PAGE_CLOUDSTORAGEBUY);
    }
    if (auto* pBuy = globalGetInterface<IUICloudStorageBuy>(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEBUY)) {
        pBuy->SetPreselectedDevice(strUid);
    }
}

void CUICloudStorageWatchMain::slot_connectingLinkActived(const QString& astrLink) {
    // Two link names lead to the purchase page and differ only in the source that is reported. The
    // report goes out before OpenPurchasePage, so it is also sent when the user then decides to
    // stay. Unknown links do nothing.
    if (astrLink == QLatin1String("cloudstoragewatchnoneleadtobuy") ||
               astrLink == QLatin1String("cloudstoragewatchexpiredleadtobuy")) {
        CQZClientDAMgr::Instance()->SendEventWithParam(
            "ShowCloudStorageBuyPage", "fromwhere",
            astrLink == QLatin1String("cloudstoragewatchnoneleadtobuy") ? "CloudNoneWatchBuy" : "CloudExpiredWatchpBuy",
            QString());
        OpenPurchasePage();
    } else if (astrLink == QLatin1String("HowToUpdateFirmware")) {
        ShowHowToUpdate();
    }
}

void CUICloudStorageWatchMain::ShowHowToUpdate() {
    const QString strText = tr("Please choose this camera from the Nimbo Home App in your phone, ") + "<br/>" +
                            tr("and click") + "<span style=\"color:#C09D3A;\">" +
                            tr("settings-Camera Settings-Firmware Version") + "</span>" + "<br/>" +
                            tr("to update the firmware.");
    CQZCommonShowDlg dialog(strText, DEF_COMMONDLG_BUTTON_OK, this, tr("How to update?"), QString(), QString(), false,
                            DEF_COMMONDLG_CHECK_HIDDEN, QString());
    dialog.setGeometry(globalCalcPopupRect(&dialog, this));
    dialog.exec();
}

// Returns to the live picture of this camera. The camera is looked up in the user's devices first,
// because it may have been removed while its cloud videos were open; then only a message appears
// and the page stays.
void CUICloudStorageWatchMain::slot_btnClickCloudStorageBackOff() {
    const QString strUid = Device().uid;
    STRU_DEVICE_INFO device;
    if (strUid.isEmpty() || !CQZUserInfoMgr::GetInstance()->GetCameraDeviceInfoByDeviceID(strUid, &device)) {
        ShowDeviceUnbound();
        return;
    }
    if (auto* pList = globalGetInterface<IUICloudStorageList>(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGELIST)) {
        pList->ClearSelectedTile();
    }
    auto* pDeviceList = globalGetInterface<IUIDeviceList>(DEF_QZ_INTERFACE_ID_UIDEVICELIST);
    bool bIsGroup = false;
    QString strKey;
    if (pDeviceList && pDeviceList->GetCurrentItem(&bIsGroup, &strKey)) {
        // Three cases: the list already stands on this camera, so the item is opened again; it
        // stands on a group or another camera, so this camera is selected; or it has no current
        // item, and the show manager opens the camera directly. A group that contains the camera
        // falls under the second case.
        if (!bIsGroup && strKey == strUid) {
            pDeviceList->ReopenCurrentItem(false, true);
        } else {
            pDeviceList->SelectItemAndOpenWithMode(false, strUid, false, true);
        }
    } else if (ICameraShowMgr* pMgr = globalGetCameraShowMgr()) {
        pMgr->ShowOneCamera(strUid, true);
    }
}

// Null while no browser is open, so a caller with results for it has to test the answer.
IUIQZCloudStorageImagesShow* CUICloudStorageWatchMain::GetImageBrowser() {
    return m_pImageBrowser.data();
}

void CUICloudStorageWatchMain::CloseImageBrowser() {
    // The member is cleared before the dialog closes: code that runs during CloseDialog gets null
    // from GetImageBrowser and does not hand results to a closing dialog.
    if (CUICloudStorageImageShow* pBrowser = m_pImageBrowser.data()) {
        m_pImageBrowser = nullptr;
        pBrowser->CloseDialog();
    }
}

// Builds a new browser on each click, after closing one still open, so it starts with the day
// selected now and the present range of valid days.
void CUICloudStorageWatchMain::slot_btnClickShowCloudImage() {
    CloseImageBrowser();
    if (!m_pLogic) {
        return;
    }
    const QString strUid = Device().uid;
    QDate firstDay;
    QDate lastDay;
    m_pLogic->GetValidDateRange(&firstDay, &lastDay);
    // The PIN accepted for this camera only: a PIN never reaches another camera's requests.
    m_pImageBrowser = new CUICloudStorageImageShow(strUid, globalGetLastAcceptedPinCode(strUid), firstDay, lastDay,
                                                   m_pLogic->GetSelectedDate(), this);
    connect(m_pImageBrowser, &CUICloudStorageImageShow::signal_closeMe, this,
            &CUICloudStorageWatchMain::slot_cloudimageshowCloseMe);
    m_pImageBrowser->setGeometry(globalCalcPopupRect(m_pImageBrowser, this));
    m_pImageBrowser->show();
}

// Runs for a plain close, with time 0, and for a clicked thumbnail. The time is a copy, so the
// browser can be closed first. A thumbnail time counts seconds since the epoch and becomes the new
// play position.
void CUICloudStorageWatchMain::slot_cloudimageshowCloseMe(uint auiTime) {
    CloseImageBrowser();
    if (auiTime == 0 || !m_pLogic) {
        return;
    }
    m_pLogic->PlayFromTime(QDateTime::fromSecsSinceEpoch(auiTime));
    ShowTip(tr("Play the video at the select time"));
}

void CUICloudStorageWatchMain::ShowDeviceUnbound() {
    CQZCommonShowDlg dialog(tr("lang_keyword_cloudstoragewatchmainnotfindthedevice"), DEF_COMMONDLG_BUTTON_OK, this,
                            QString(), QString(), QString(), true, DEF_COMMONDLG_CHECK_HIDDEN, QString());
    auto* pArea = globalGetInterface<IUIQZVideoShowMain>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN);
    // In full screen, or without a video area, the message is placed over this page; otherwise
    // over the whole window.
    QWidget* pOver = (!pArea || pArea->IsFullScreen()) ? static_cast<QWidget*>(this) : window();
    dialog.setGeometry(globalCalcPopupRect(&dialog, pOver));
    dialog.exec();
}

void CUICloudStorageWatchMain::slot_btnClickCloudStorageCalendar() {
    // A range selection still open belongs to the day shown now, so it is ended before another day
    // can be picked.
    m_pControl->CloseSelectTime();
    if (!m_pLogic) {
        return;
    }
    const STRU_CLOUDSTORAGE_WATCH_DATA* pData = m_pLogic->GetCloudStats();
    typeCalendarDays setDays;
    // The calendar needs only the days, which are the keys of the map; they become the set of days
    // that have data.
    for (const auto& day : pData->mapDays) {
        setDays.insert(day.first);
    }
    CUICalendarSelectValidDateCloudStorage calendar(setDays, pData->stStats, pData->stDay.dateSelected, this);
    calendar.setGeometry(globalCalcPopupRect(&calendar, this));
    calendar.exec();
    // The calendar is a local object, so its answer is read after exec() returns. An invalid date
    // means that no day was chosen, and playback stays as it is.
    const QDate day = calendar.GetSelectedDate();
    // The logic may have moved on to another camera while the popup was open.
    if (!day.isValid() || !m_pLogic) {
        return;
    }
    m_pLogic->SetSelectedDate(day);
    m_pLogic->Reload();
    m_pLogic->SetCurrentTime(STRU_CLOUDSTORAGE_PLAY_TARGET{1, QDateTime()});
}

void CUICloudStorageWatchMain::slot_btnClickMute() {
    m_pMute->hide();
    m_pStopListen->show();
    if (m_pLogic) {
        m_pLogic->SetMute(true);
    }
}

void CUICloudStorageWatchMain::slot_btnClickStopListen() {
    m_pStopListen->hide();
    m_pMute->show();
    if (m_pLogic) {
        m_pLogic->SetMute(false);
    }
}

// Exactly one button of the pair is visible after this call.
void CUICloudStorageWatchMain::SetFullScreenButtons(bool bFull) {
    m_pShowFullScreen->setVisible(!bFull);
    m_pShowNormal->setVisible(bFull);
}

// The area is asked to change only if it is not full screen yet, so a click never flips it the
// wrong way. The buttons are set in either case, which also corrects a pair that no longer matched
// the area.
void CUICloudStorageWatchMain::slot_btnClickShowFullScreen() {
    auto* pArea = globalGetInterface<IUIQZVideoShowMain>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN);
    if (pArea && !pArea->IsFullScreen()) {
        pArea->ToggleFullScreen(true);
    }
    SetFullScreenButtons(true);
}

void CUICloudStorageWatchMain::slot_btnClickShowNormal() {
    auto* pArea = globalGetInterface<IUIQZVideoShowMain>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN);
    if (pArea && pArea->IsFullScreen()) {
        pArea->ToggleFullScreen(false);
    }
    SetFullScreenButtons(false);
}

// Double clicks on the picture and on the failure layer both come here. The area's present state
// picks the direction, not the visible button, as that could be out of step.
void CUICloudStorageWatchMain::slot_videoshowDoubleClick() {
    auto* pArea = globalGetInterface<IUIQZVideoShowMain>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN);
    if (pArea && pArea->IsFullScreen()) {
        slot_btnClickShowNormal();
    } else {
        slot_btnClickShowFullScreen();
    }
}

void CUICloudStorageWatchMain::slot_btnClickCloudStorageDel() {
    // The flag and the disabled buttons are set after this call, so a HideSelectTimeTip that runs
    // inside it cannot undo them. While the flag is set, neither range mode can be started from
    // the page; HideSelectTimeTip gives both buttons back.
    m_pControl->StartSelectTime(DEF_CLOUDSTORAGE_SELECTTIME_DELETE);
    m_bSelecting = true;
    m_pDelete->setEnabled(false);
    m_pSave->setEnabled(false);
}

void CUICloudStorageWatchMain::slot_btnCLickCloudStorageDownload() {
    m_pControl->StartSelectTime(DEF_CLOUDSTORAGE_SELECTTIME_DOWNLOAD);
    m_bSelecting = true;
    m_pDelete->setEnabled(false);
    m_pSave->setEnabled(false);
}

void CUICloudStorageWatchMain::slot_btnClickCloudStoragePlaySelectSpeed() {
    // A menu left from an earlier click is closed first, so there is one at most and the new one
    // marks the speed in use now.
    if (m_pSpeedMenu) {
        m_pSpeedMenu->CloseDialog();
        m_pSpeedMenu = nullptr;
    }
    m_pSpeedMenu = new CMenuSelectCloudStoragePlaySpeed(this);
    m_pSpeedMenu->SetCurrentSpeed(m_pLogic ? m_pLogic->GetPlaySpeed() : 1);
    // Above the button, at the menu's own size.
    const QPoint ptButton = m_pSpeed->mapToGlobal(QPoint(0, 0));
    // With the button at (800, 700) the menu stands at (795, 572) with size 96 x 124, which leaves
    // 4 pixels between its lower edge and the button.
    m_pSpeedMenu->setGeometry(QRect(ptButton + QPoint(-5, -kSpeedMenuSize.height() - 4), kSpeedMenuSize));
    connect(m_pSpeedMenu, &CMenuSelectBase::signal_SelectResult, this,
            &CUICloudStorageWatchMain::slot_cloudStoragePlaySelectSpeedResult);
    m_pSpeedMenu->show();
    m_pSpeedMenu->activateWindow();
}

void CUICloudStorageWatchMain::slot_cloudStoragePlaySelectSpeedResult(int aiResult) {
    if (m_pSpeedMenu) {
        m_pSpeedMenu->CloseDialog();
    }
    m_pSpeedMenu = nullptr;
    // Results below 1 mean that no speed was chosen; the menu is closed by then, and nothing else
    // changes.
    if (aiResult < 1 || !m_pLogic) {
        return;
    }
    m_pLogic->SetPlaySpeed(aiResult);
    // Must follow SetPlaySpeed: EnableControls reads the speed back from the logic, and with the
    // old one the sound buttons could stay disabled after a return to speed 1.
    EnableControls(enum_cloudwatch_controls_sound, aiResult == 1);
    // Shows the speed the logic reports and not the one asked for, so the button agrees with the
    // playback; speed 2 reads "2X".
    SetSpeedText(QString("%1X").arg(m_pLogic->GetPlaySpeed()));
}

// ---- snapshot ----

QString CUICloudStorageWatchMain::SnapshotFolder() {
    // A stored folder that no longer exists is erased from the settings and the user is asked for
    // another. The answer is stored even when empty: the caller then gives up, and the next
    // snapshot asks again.
    QString strFolder;
    if (globalReadSetting(DEF_SETTING_KEY_CLOUDSTORAGEVIDEOSAVEPATH, strFolder) && !strFolder.isEmpty() &&
        !QFileInfo(strFolder).isDir()) {
        globalWriteSetting(DEF_SETTING_KEY_CLOUDSTORAGEVIDEOSAVEPATH, QString());
        strFolder.clear();
    }
    if (strFolder.isEmpty()) {
        strFolder = globalFileChooser()->ChooseFolder(this, QString(),
                                                      QStandardPaths::writableLocation(QStandardPaths::MoviesLocation));
        globalWriteSetting(DEF_SETTING_KEY_CLOUDSTORAGEVIDEOSAVEPATH, strFolder);
    }
    return strFolder;
}

// Builds the file's full path from the camera's name and the present time, or returns an empty
// string, which the caller reports as a failed photo. The time has whole seconds, so two snapshots
// within one second get the same path; the caller's test for an existing file catches that.
QString CUICloudStorageWatchMain::SnapshotPath(const QString& strFolder) {
    const QDir folder(QDir::cleanPath(QDir::fromNativeSeparators(strFolder)));
    const QString strName =
        QString("%1_CloudStorage_%2_Snapshot.jpg")
            .arg(globalSafeFileName(Device().name), QDateTime::currentDateTime().toString("yyyyMMddhhmmss"));
    const QString strPath = folder.absoluteFilePath(strName);
    // The camera's name comes from outside: the file must stay directly in the chosen folder.
    if (QFileInfo(strPath).absolutePath() != folder.absolutePath()) {
        return QString();
    }
    return strPath;
}

// Writes through QSaveFile, which fills a temporary file and puts it in place only on commit(). If
// encoding or writing fails, a file already at that path keeps its contents.
bool CUICloudStorageWatchMain::WriteSnapshot(const QString& strPath, const QImage& image) {
    QSaveFile file(strPath);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // The save dialog may return a name with another ending, so the format follows it: "photo.PNG"
    // is written as png. An unknown or missing ending gives jpg data under the chosen name.
    QByteArray format = QFileInfo(strPath).suffix().toLower().toLatin1();
    if (!QImageWriter::supportedImageFormats().contains(format)) {
        format = "jpg";
    }
    QImageWriter writer(&file, format);
    if (!writer.write(image)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// Finds the folder, then the path, then the frame, and only then writes. The picture is what the
// surface holds once the choosers are closed, not at the moment of the click. Cancelling a chooser
// or having no frame ends quietly; a path that was refused or a failed write shows the failure
// message.
void CUICloudStorageWatchMain::slot_btnClickCloudStorageSnapshot() {
    const QString strFolder = SnapshotFolder();
    if (strFolder.isEmpty()) {
        return;
    }
    QString strPath = SnapshotPath(strFolder);
    // The folder chooser and the generated name normally give a new file; only when that file
    // exists is the user asked where to save, with the existing path as the proposal.
    if (!strPath.isEmpty() && QFileInfo::exists(strPath)) {
        strPath = globalFileChooser()->ChooseSaveFile(this, QString(), strPath, QStringLiteral("*.jpg"), true);
        if (strPath.isEmpty()) {
            return;
        }
        // The chooser may answer with the platform's separators, while the code below works with
        // Qt's forward slashes.
        strPath = QDir::fromNativeSeparators(strPath);
    }
    // The frame is taken before anything on disk changes: without one, an existing file stays as it was.
    const QImage image = globalCopySurfaceFrame(m_pVideo);
    if (image.isNull()) {
        return;
    }
    if (strPath.isEmpty() || !WriteSnapshot(strPath, image)) {
        CQZCommonShowDlg dialog(tr("Taking photo failed"), DEF_COMMONDLG_BUTTON_OK, this, tr("OK"), QString(),
                                QString(), true, DEF_COMMONDLG_CHECK_HIDDEN, QString());
        dialog.setGeometry(globalCalcPopupRect(&dialog, this));
        dialog.exec();
        return;
    }
    // Recorded as soon as the file is written, so it is also set when the success message is
    // switched off.
    m_strLastSnapshot = strPath;
    QString strNoTip;
    if (globalReadSetting(DEF_SETTING_KEY_SNAPSHOTSUCCESSNOTSHOWTIP, strNoTip) && strNoTip == QLatin1String("1")) {
        return;
    }
    // The folder is put into HTML, so it is escaped: a folder named "A&B" must appear as it is and
    // not be read as markup.
    const QString strText =
        QString(
            "<p align=\"center\" style=\"font-size:12pt;font-family:'微软雅黑';color:#303030;\">%1</p>"
            "<p align=\"center\" style=\"margin-top:10px;font-size:12pt;font-family:'微软雅黑';color:#303030;\">%2</p>")
            .arg(tr("Your photo has been saved to"),
                 QDir::toNativeSeparators(QFileInfo(strPath).absolutePath()).toHtmlEscaped());
    CQZCommonShowDlg dialog(strText, DEF_COMMONDLG_BUTTON_OK | DEF_COMMONDLG_BUTTON_CANCEL, this, tr("Opening folder"),
                            tr("Cancel"), QString(), false, DEF_COMMONDLG_CHECK_UNCHECKED, tr("Don't remind me again"));
    dialog.setGeometry(globalCalcPopupRect(&dialog, this));
    dialog.exec();
    // The check box counts with either button, so a user who cancels the opening of the folder can
    // still switch the message off.
    if (dialog.GetCheckState() == DEF_COMMONDLG_CHECK_CHECKED) {
        globalWriteSetting(DEF_SETTING_KEY_SNAPSHOTSUCCESSNOTSHOWTIP, "1");
    }
    if (dialog.GetResult() == DEF_COMMONDLG_RESULT_OK) {
        QZGetShell()->ShowFileInFolder(strPath);
    }
}
