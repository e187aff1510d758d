/*
 * Builds the main page in code: a column of tabs and tools, a side panel whose width is animated,
 * and the video area that takes the remaining width. A tab click picks a page of the side panel
 * and opens it; a tool click opens a popup or the shop. GetInterface finds the list pages by their
 * index in the panel and passes the video ids on to m_pVideoShowMain, so the page order made in
 * SetupUi has to match the DEF_MAINFRAME_PAGE_ numbers. The download mark lives in the settings
 * and in the button's image, which SetDownloadBadge changes together.
 */
#include "UIQZMainFrame.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "ClientConfig.h"
#include "GlobalHelper.h"
#include "GlobalSetting.h"
#include "GlobalWidgetHelper.h"
#include "QZClientDAMgr.h"
#include "UICloudStorageDownload.h"
#include "UICloudStorageWatchMain.h"
#include "UIDeviceInfo.h"
#include "UIFeedBack.h"
#include "UIMainFrameAlertMsgList.h"
#include "UIMainFrameCloudStorageList.h"
#include "UIQZClientCommonSet.h"
#include "UISetDeviceList.h"
#include "UIUserInfoShow.h"
#include "UIVideoShowAlertMsg.h"
#include "UIVideoShowMainWidget.h"
#include "interface/ICameraShowMgr.h"
#include "interface/IUIAlertMsgList.h"
#include "interface/IUICloudStorageList.h"
#include "interface/IUIMain.h"
#include "session/QZUserInfoMgr.h"

namespace {

// A page tab: a strip of three 28-px frames, normal, hovered and checked.
QString TabButtonStyle(const char* szImage) {
    // The cuts run top, right, bottom, left. On the 84-pixel strip, "0 56 0 0" leaves pixels 0 to
    // 27, "0 28 0 28" leaves 28 to 55 and "0 0 0 56" leaves 56 to 83. The checked rule stands last
    // because, of rules that weigh the same, the later one wins: a checked tab under the mouse
    // keeps its checked frame.
    const QString url = QStringLiteral(":/QZClient/Resources/%1").arg(szImage);
    return QStringLiteral(
               "QPushButton{border:none;border-image:url(%1) 0 56 0 0;}"
               "QPushButton:hover{border-image:url(%1) 0 28 0 28;}"
               "QPushButton:checked{border-image:url(%1) 0 0 0 56;}")
        .arg(url);
}

// A tool button: a strip of three 28-px frames, normal, hovered or pressed, and disabled.
QString ToolButtonStyle(const QString& strImage) {
    // The same cuts as for a tab, but the third frame means disabled here, since tool buttons are
    // not checkable. SetDownloadBadge calls this again with another image to change the download
    // button's look.
    const QString url = QStringLiteral(":/QZClient/Resources/%1").arg(strImage);
    return QStringLiteral(
               "QPushButton{border-image: url(%1) 0 56 0 0;}"
               "QPushButton::hover{border-image: url(%1) 0 28 0 28;}"
               "QPushButton::pressed{border-image: url(%1) 0 28 0 28;}"
               "QPushButton::disabled{border-image: url(%1) 0 0 0 56;}")
        .arg(url);
}

// This tab has one image per state instead of a strip, so the urls carry no cuts and
// TabButtonStyle does not fit.
const char* const kCloudTabStyle =
    "QPushButton{border:none;border-image:url(:/QZClient/Resources/CloudStorageBuy/"
    "cloudstoragebuy_mainframbtn_normal.png);}"
    "QPushButton:hover{border-image:url(:/QZClient/Resources/CloudStorageBuy/cloudstoragebuy_mainframbtn_hover.png);}"
    "QPushButton:checked{border-image:url(:/QZClient/Resources/CloudStorageBuy/"
    "cloudstoragebuy_mainframbtn_checked.png);}";

// These rules find their widgets by the object names given in SetupUi; a name changed there
// without this text loses its style silently.
const char* const kMainFrameStyle =
    "#widget_tab{border-top:none;border-right:1px solid rgb(232,232,232);background-color:rgb(248,247,247);}"
    "#label_photo{background-color:#FFFFFF;border-radius:30px;}"
    "#stackedWidget_set{border-top:none;border-right:1px solid rgb(232,232,232);background-color:#FFFFFF;}"
    "#page_set_devicelist{background-color:#FFFFFF;}"
    "#widget_videoshowbk{background-color:#FFFFFF;}";

// The object name is also what a style sheet or a name search finds the button by. Without a focus
// policy the buttons do not take the keyboard focus from the page in use.
QPushButton* NewButton(QWidget* pParent, const char* szName, bool bTab) {
    auto* pButton = new QPushButton(pParent);
    pButton->setObjectName(QLatin1String(szName));
    pButton->setFixedSize(28, 28);
    pButton->setCursor(Qt::PointingHandCursor);
    pButton->setFocusPolicy(Qt::NoFocus);
    // Auto-exclusive buttons with the same parent form one group: checking one unchecks the
    // others, and a click on the checked one leaves it checked. Tools stay out of the group
    // because they are not checkable, although they share the parent.
    if (bTab) {
        pButton->setCheckable(true);
        pButton->setAutoExclusive(true);
    }
    return pButton;
}

}  // namespace

// SetupUi has to come first, as the filter, the connections and the animations need the widgets it
// makes. The pages get their own start-up later, in Init.
CUIQZMainFrame::CUIQZMainFrame(QWidget* pParent)
    : QWidget(pParent), m_pPanelAnimation(new QParallelAnimationGroup(this)) {
    SetupUi();
    // A QLabel has no clicked signal; the press on the photo is caught in eventFilter.
    m_pLabelPhoto->installEventFilter(this);

    connect(m_pBtnDeviceList, &QPushButton::clicked, this, &CUIQZMainFrame::slot_btnClickedDeviceList);
    connect(m_pBtnDeviceSet, &QPushButton::clicked, this, &CUIQZMainFrame::slot_btnClickedDeviceSet);
    connect(m_pBtnAlertMsgList, &QPushButton::clicked, this, &CUIQZMainFrame::slot_btnClickedAlertMsgList);
    connect(m_pBtnCloudStorageList, &QPushButton::clicked, this, &CUIQZMainFrame::slot_btnCLickedCloudStorageList);
    connect(m_pBtnCloudStorageDownload, &QPushButton::clicked, this,
            &CUIQZMainFrame::slot_btnClickCloudStorageDownload);
    connect(m_pBtnFeedback, &QPushButton::clicked, this, &CUIQZMainFrame::slot_btnClickFeedBack);
    connect(m_pBtnShop, &QPushButton::clicked, this, &CUIQZMainFrame::slot_btnClickShop);
    connect(m_pBtnSet, &QPushButton::clicked, this, &CUIQZMainFrame::slot_btnClickSet);

    // Both limits are animated together. With equal minimum and maximum the layout has no choice
    // of width, so the panel follows the animation exactly; moving one limit alone would leave it
    // held by the other.
    m_pAnimMaxWidth = new QPropertyAnimation(m_pStackedSet, "maximumWidth", m_pPanelAnimation);
    m_pAnimMinWidth = new QPropertyAnimation(m_pStackedSet, "minimumWidth", m_pPanelAnimation);
    m_pPanelAnimation->addAnimation(m_pAnimMaxWidth);
    m_pPanelAnimation->addAnimation(m_pAnimMinWidth);

    // The mark outlasts a restart: with "1" stored the button starts with the marked image, with
    // "0" or nothing stored with the plain one. This call also gives the button its first style,
    // which SetupUi leaves out.
    if (globalIsSupportCloudStorage()) {
        SetDownloadBadge(IsDownloadBadgeStored());
    } else {
        m_pBtnCloudStorageDownload->hide();
    }
    // Nothing in the client offers the cloud-storage tab; its page is reached through the registry only.
    m_pBtnCloudStorageList->hide();
}

CUIQZMainFrame::~CUIQZMainFrame() = default;

// Works on pages made by SetupUi, so it can be called at any time after the constructor, but not
// from within SetupUi before they exist.
void CUIQZMainFrame::Init() {
    m_pAlertMsgList->InitListView();
    m_pVideoShowMain->Init();
}

void CUIQZMainFrame::SetupUi() {
    setObjectName(QStringLiteral("CUIQZMainFrame"));
    resize(905, 587);
    setStyleSheet(QLatin1String(kMainFrameStyle));

    auto* pLayout = new QHBoxLayout(this);
    pLayout->setObjectName(QStringLiteral("horizontalLayout"));
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);

    m_pWidgetTab = new QWidget(this);
    m_pWidgetTab->setObjectName(QStringLiteral("widget_tab"));
    // Asks Qt to paint the style sheet's background and border for a plain QWidget.
    m_pWidgetTab->setAttribute(Qt::WA_StyledBackground);
    m_pWidgetTab->setFixedWidth(88);
    auto* pTabLayout = new QVBoxLayout(m_pWidgetTab);
    pTabLayout->setContentsMargins(0, 20, 0, 20);
    pTabLayout->setSpacing(26);

    m_pLabelPhoto = new QLabel(m_pWidgetTab);
    m_pLabelPhoto->setObjectName(QStringLiteral("label_photo"));
    m_pLabelPhoto->setFixedSize(60, 60);
    m_pLabelPhoto->setAlignment(Qt::AlignCenter);
    m_pLabelPhoto->setCursor(Qt::PointingHandCursor);
    globalSetClickTaker(m_pLabelPhoto);
    pTabLayout->addWidget(m_pLabelPhoto);
    pTabLayout->addSpacing(4);

    m_pBtnDeviceList = NewButton(m_pWidgetTab, "pushButton_devicelist", true);
    m_pBtnDeviceList->setStyleSheet(TabButtonStyle("mainframe_button_devicelist_img.png"));
    // Agrees with the panel, which starts on the first page added, the device list. setChecked
    // sends no clicked signal, so the tab's slot does not run here.
    m_pBtnDeviceList->setChecked(true);
    m_pBtnCloudStorageList = NewButton(m_pWidgetTab, "pushButton_cloudstoragelist", true);
    m_pBtnCloudStorageList->setStyleSheet(QLatin1String(kCloudTabStyle));
    m_pBtnAlertMsgList = NewButton(m_pWidgetTab, "pushButton_alertMsgList", true);
    m_pBtnAlertMsgList->setStyleSheet(TabButtonStyle("mainframe_button_alertmsglist_img.png"));
    m_pBtnDeviceSet = NewButton(m_pWidgetTab, "pushButton_deviceset", true);
    m_pBtnDeviceSet->setStyleSheet(TabButtonStyle("mainframe_button_deviceset_img.png"));
    for (QPushButton* pTab : {m_pBtnDeviceList, m_pBtnCloudStorageList, m_pBtnAlertMsgList, m_pBtnDeviceSet}) {
        pTabLayout->addWidget(pTab);
    }
    // The stretch takes the spare height, which keeps the tabs at the top and the tools at the
    // bottom.
    pTabLayout->addStretch(1);

    // No style is set here: SetDownloadBadge does it at the end of construction, and without cloud
    // storage the button is hidden instead.
    m_pBtnCloudStorageDownload = NewButton(m_pWidgetTab, "pushButton_cloudstoragedownload", false);
    m_pBtnFeedback = NewButton(m_pWidgetTab, "pushButton_feedback", false);
    m_pBtnFeedback->setStyleSheet(ToolButtonStyle(QStringLiteral("mainframe_button_feedback_img.png")));
    m_pBtnShop = NewButton(m_pWidgetTab, "pushButton_shop", false);
    m_pBtnShop->setStyleSheet(ToolButtonStyle(QStringLiteral("mainframe_button_shop_img.png")));
    m_pBtnSet = NewButton(m_pWidgetTab, "pushButton_set", false);
    m_pBtnSet->setStyleSheet(ToolButtonStyle(QStringLiteral("mainframe_button_set_img.png")));
    for (QPushButton* pTool : {m_pBtnCloudStorageDownload, m_pBtnFeedback, m_pBtnShop, m_pBtnSet}) {
        pTabLayout->addWidget(pTool);
    }
    // Every child of the column is centred horizontally.
    for (int i = 0; i < pTabLayout->count(); ++i) {
        pTabLayout->setAlignment(pTabLayout->itemAt(i)->widget(), Qt::AlignHCenter);
    }
    pLayout->addWidget(m_pWidgetTab);

    m_pStackedSet = new QStackedWidget(this);
    m_pStackedSet->setObjectName(QStringLiteral("stackedWidget_set"));
    // Equal limits fix the width of the panel until OpenSidePanel or CloseSidePanel animates them.
    m_pStackedSet->setMinimumWidth(DEF_MAINFRAME_SIDEPANEL_WIDTH);
    m_pStackedSet->setMaximumWidth(DEF_MAINFRAME_SIDEPANEL_WIDTH);
    // The pages of the device list, device information, alerts and cloud storage.
    auto* pDeviceList = new CUISetDeviceList(m_pStackedSet);
    pDeviceList->setObjectName(QStringLiteral("page_set_devicelist"));
    // The order of the addWidget calls gives the pages their indexes. GetInterface and the tab
    // slots reach them through the DEF_MAINFRAME_PAGE_ numbers, so a page inserted in between
    // shifts the later ones and calls for new numbers.
    m_pStackedSet->addWidget(pDeviceList);
    m_pDeviceInfo = new CUIDeviceInfo(m_pStackedSet);
    m_pDeviceInfo->setObjectName(QStringLiteral("page_deviceinfo"));
    m_pStackedSet->addWidget(m_pDeviceInfo);
    m_pAlertMsgList = new CUIMainFrameAlertMsgList(m_pStackedSet);
    m_pAlertMsgList->setObjectName(QStringLiteral("page_alertmsglist"));
    m_pStackedSet->addWidget(m_pAlertMsgList);
    auto* pCloudList = new CUIMainFrameCloudStorageList(m_pStackedSet);
    pCloudList->setObjectName(QStringLiteral("page_cloudstoragelist"));
    m_pStackedSet->addWidget(pCloudList);
    pLayout->addWidget(m_pStackedSet);

    auto* pVideoBk = new QWidget(this);
    pVideoBk->setObjectName(QStringLiteral("widget_videoshowbk"));
    pVideoBk->setAttribute(Qt::WA_StyledBackground);
    auto* pVideoLayout = new QHBoxLayout(pVideoBk);
    pVideoLayout->setContentsMargins(0, 0, 0, 0);
    m_pVideoShowMain = new CUIVideoShowMainWidget(pVideoBk);
    m_pVideoShowMain->setObjectName(QStringLiteral("widget_videoshowmain"));
    // The alert viewer and the cloud watch page are made here and handed to the video area, each
    // under its own page number; the video area must exist first, as it is their parent.
    auto* pAlertViewer = new CUIVideoShowAlertMsg(m_pVideoShowMain);
    pAlertViewer->setObjectName(QStringLiteral("widget_alertMsgVideo"));
    m_pVideoShowMain->SetHostedPage(DEF_VIDEOSHOW_PAGE_ALERTMSG, pAlertViewer);
    m_pVideoShowMain->SetHostedPage(DEF_VIDEOSHOW_PAGE_CLOUDSTORAGE, new CUICloudStorageWatchMain(m_pVideoShowMain));
    pVideoLayout->addWidget(m_pVideoShowMain);
    // The stretch factor 1 gives the video area the width that the tab column and the side panel
    // leave, so it grows and shrinks as the panel moves.
    pLayout->addWidget(pVideoBk, 1);

    // Comes last because it sets words on the buttons made above.
    RetranslateUi();
}

// Holds the texts in one place for both the first build and a change of language, so a new button
// needs its words here and not in SetupUi.
void CUIQZMainFrame::RetranslateUi() {
    setWindowTitle(tr("CUIQZMainFrame"));
    // The photo opens the account popup.
    m_pLabelPhoto->setAccessibleName(tr("Account"));
    globalSetControlWords(m_pBtnDeviceList, tr("Cameras"));
    globalSetControlWords(m_pBtnCloudStorageList, tr("云存储"));
    globalSetControlWords(m_pBtnAlertMsgList, tr("Alerts"));
    globalSetControlWords(m_pBtnDeviceSet, tr("Information"));
    globalSetControlWords(m_pBtnCloudStorageDownload, tr("Download"));
    // Screen readers tell it from the cloud page's Download button: it opens the list of downloads.
    m_pBtnCloudStorageDownload->setAccessibleName(tr("Downloads"));
    globalSetControlWords(m_pBtnFeedback, tr("Feedback"));
    globalSetControlWords(m_pBtnShop, tr("Store"));
    globalSetControlWords(m_pBtnSet, tr("Settings"));
}

void CUIQZMainFrame::SetUserPhoto(const QPixmap& photo) {
    m_pLabelPhoto->setPixmap(photo);
}

CUIFeedBack* CUIQZMainFrame::GetFeedBackDlg() const {
    return m_pFeedBackDlg;
}

// The pointer is cleared before the popup closes, because the popup deletes itself on closing. A
// call that arrives during the closing then finds null and returns, and the next click on Feedback
// builds a new popup.
void CUIQZMainFrame::CloseFeedBackDlg() {
    if (!m_pFeedBackDlg) {
        return;
    }
    CUIFeedBack* pDialog = m_pFeedBackDlg;
    m_pFeedBackDlg = nullptr;
    pDialog->CloseDialog();
}

void CUIQZMainFrame::RefreshDeviceInfo() {
    m_pDeviceInfo->RefreshDeviceInfo();
}

// A result that arrives after the popup was closed has nowhere to be shown and is dropped.
void CUIQZMainFrame::OnFeedBackResult(int iResult) {
    if (m_pFeedBackDlg) {
        m_pFeedBackDlg->OnSubmitResult(iResult);
    }
}

void CUIQZMainFrame::OnDeviceRenamed(QString strDeviceId, QString strNewName) {
    m_pDeviceInfo->OnDeviceNameChanged(strDeviceId, strNewName);
}

// A missing key, or a value other than "1", means no mark.
bool CUIQZMainFrame::IsDownloadBadgeStored() const {
    QString value;
    return globalReadSetting(QStringLiteral(DEF_SETTING_CLOUDSTORAGE_VIDEO_SAVE_FLAG), value) &&
           value == QLatin1String("1");
}

// Writes the setting and the image in the same call, so the two cannot drift apart. Clearing works
// at any time; setting the mark is ignored while the list of downloads is open.
void CUIQZMainFrame::SetDownloadBadge(bool bNewDownloads) {
    if (!bNewDownloads) {
        globalWriteSetting(QStringLiteral(DEF_SETTING_CLOUDSTORAGE_VIDEO_SAVE_FLAG), QStringLiteral("0"));
        m_pBtnCloudStorageDownload->setStyleSheet(
            ToolButtonStyle(QStringLiteral("mainframe_button_cloudstoragedownload.png")));
        return;
    }
    // Downloads finished while the dialog is open are looked at already.
    if (m_bDownloadDlgOpen) {
        return;
    }
    globalWriteSetting(QStringLiteral(DEF_SETTING_CLOUDSTORAGE_VIDEO_SAVE_FLAG), QStringLiteral("1"));
    m_pBtnCloudStorageDownload->setStyleSheet(
        ToolButtonStyle(QStringLiteral("mainframe_button_cloudstoragedownload_new.png")));
}

void CUIQZMainFrame::ShowCloudStorageDownloadDlg() {
    // Opening the downloads counts as looking at them; items that fail while the list is open set no mark.
    SetDownloadBadge(false);
    // Set before exec(), whose event loop lets downloads go on: one that finishes meanwhile may
    // call SetDownloadBadge(true), which this flag turns into nothing.
    m_bDownloadDlgOpen = true;
    {
        // The inner block destroys the dialog before the flag is cleared, so a mark asked for
        // while the dialog is being taken down is ignored as well.
        CUICloudStorageDownload dialog(this);
        const QRect rect = globalCalcPopupRect(&dialog);
        if (!rect.isNull()) {
            dialog.setGeometry(rect);
        }
        dialog.exec();
    }
    m_bDownloadDlgOpen = false;
}

// Brings the frame back to its starting look without any animation: panel open, device list in
// front, its tab checked, the download mark read again from the settings.
void CUIQZMainFrame::ResetToDeviceList() {
    // An animation still running would overwrite the two widths set next at its following step.
    m_pPanelAnimation->stop();
    m_pStackedSet->setMinimumWidth(DEF_MAINFRAME_SIDEPANEL_WIDTH);
    m_pStackedSet->setMaximumWidth(DEF_MAINFRAME_SIDEPANEL_WIDTH);
    m_pStackedSet->setCurrentIndex(DEF_MAINFRAME_PAGE_DEVICELIST);
    // Auto-exclusive buttons cannot be unchecked one by one; the exclusivity is lifted meanwhile.
    for (QPushButton* pTab : {m_pBtnCloudStorageList, m_pBtnDeviceSet, m_pBtnAlertMsgList}) {
        pTab->setAutoExclusive(false);
        pTab->setChecked(false);
        pTab->setAutoExclusive(true);
    }
    // Checked last, after the others have been cleared. setChecked does not emit clicked, so the
    // page is switched above by hand and the alert list is not cleared by this.
    m_pBtnDeviceList->setChecked(true);
    if (globalIsSupportCloudStorage()) {
        SetDownloadBadge(IsDownloadBadgeStored());
    } else {
        m_pBtnCloudStorageDownload->hide();
    }
}

// The frame answers for itself and its list pages, and the video area for the group of ids passed
// on to it. dynamic_cast is needed because the panel returns plain QWidget pointers; a page that
// does not implement the interface gives null, as does an unknown id.
IQZInterface* CUIQZMainFrame::GetInterface(int iId) {
    switch (iId) {
    case DEF_QZ_INTERFACE_ID_UIMAINFRAME:
        return static_cast<IUIMainFrame*>(this);
    case DEF_QZ_INTERFACE_ID_UIDEVICELIST:
        return dynamic_cast<IQZInterface*>(m_pStackedSet->widget(DEF_MAINFRAME_PAGE_DEVICELIST));
    case DEF_QZ_INTERFACE_ID_UIALERTMSGLIST:
        return dynamic_cast<IQZInterface*>(m_pStackedSet->widget(DEF_MAINFRAME_PAGE_ALERTMSGLIST));
    case DEF_QZ_INTERFACE_ID_UICLOUDSTORAGELIST:
        return dynamic_cast<IQZInterface*>(m_pStackedSet->widget(DEF_MAINFRAME_PAGE_CLOUDSTORAGELIST));
    case DEF_QZ_INTERFACE_ID_UIBINDDEVICE:
    case DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN:
    case DEF_QZ_INTERFACE_ID_UICAMERAVIDEOSHOWMAIN:
    case DEF_QZ_INTERFACE_ID_UIVIDEOSHOWALERTMSG:
    case DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEWATCH:
    case DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEBUY: {
        return m_pVideoShowMain->GetInterface(iId);
    }
    default:
        return nullptr;
    }
}

void CUIQZMainFrame::UpdatePopupGeometry() {
    m_pVideoShowMain->UpdatePopupGeometry();
}

// Starts from the present width, so the panel does not jump. From 0 it slides out to
// DEF_MAINFRAME_SIDEPANEL_WIDTH; when already open, start and end are equal and nothing moves.
void CUIQZMainFrame::OpenSidePanel() {
    const int width = m_pStackedSet->width();
    for (QPropertyAnimation* pAnimation : {m_pAnimMaxWidth, m_pAnimMinWidth}) {
        pAnimation->setStartValue(width);
        pAnimation->setEndValue(DEF_MAINFRAME_SIDEPANEL_WIDTH);
    }
    m_pPanelAnimation->start();
}

// The same movement towards 0. The current page stays selected in the panel while its width goes
// to the video area.
void CUIQZMainFrame::CloseSidePanel() {
    const int width = m_pStackedSet->width();
    for (QPropertyAnimation* pAnimation : {m_pAnimMaxWidth, m_pAnimMinWidth}) {
        pAnimation->setStartValue(width);
        pAnimation->setEndValue(0);
    }
    m_pPanelAnimation->start();
}

// The helper works in the frame's own coordinates, so the screen point is mapped before it is
// compared with the size.
int CUIQZMainFrame::NcHitTest(const QPoint& ptGlobal) {
    return globalBottomRightTransparentHitTest(mapFromGlobal(ptGlobal), size());
}

void CUIQZMainFrame::ClearAlerts() {
    if (auto* pAlerts = dynamic_cast<IUIAlertMsgList*>(GetInterface(DEF_QZ_INTERFACE_ID_UIALERTMSGLIST))) {
        pAlerts->ClearModel();
    }
}

void CUIQZMainFrame::slot_btnClickedDeviceList(bool abChecked) {
    if (!abChecked) {
        CloseSidePanel();
        return;
    }
    // The alert list is emptied when another tab takes over the panel; slot_btnClickedAlertMsgList
    // fills it again through ShowAlertPage.
    ClearAlerts();
    m_pStackedSet->setCurrentIndex(DEF_MAINFRAME_PAGE_DEVICELIST);
    OpenSidePanel();
}

void CUIQZMainFrame::slot_btnClickedDeviceSet(bool abChecked) {
    if (!abChecked) {
        CloseSidePanel();
        return;
    }
    ClearAlerts();
    // Refreshed before the page comes to the front, so it does not appear with the details of an
    // earlier camera. A click on the tab while it is checked refreshes it again.
    RefreshDeviceInfo();
    m_pStackedSet->setCurrentIndex(DEF_MAINFRAME_PAGE_DEVICEINFO);
    OpenSidePanel();
}

void CUIQZMainFrame::slot_btnClickedAlertMsgList(bool abChecked) {
    if (!abChecked) {
        ClearAlerts();
        CloseSidePanel();
        return;
    }
    m_pStackedSet->setCurrentIndex(DEF_MAINFRAME_PAGE_ALERTMSGLIST);
    OpenSidePanel();
    // Called once the page is current and the panel is opening. Each click on the tab comes
    // through here, which makes a second click a reload.
    m_pAlertMsgList->ShowAlertPage();
}

void CUIQZMainFrame::slot_btnCLickedCloudStorageList(bool abChecked) {
    CQZClientDAMgr::Instance()->SendEvent(QStringLiteral("btnClickMainFrameCloudStorageList"), QString());
    if (!abChecked) {
        CloseSidePanel();
        return;
    }
    ClearAlerts();
    m_pStackedSet->setCurrentIndex(DEF_MAINFRAME_PAGE_CLOUDSTORAGELIST);
    OpenSidePanel();
    if (auto* pCloudList =
            dynamic_cast<IUICloudStorageList*>(m_pStackedSet->widget(DEF_MAINFRAME_PAGE_CLOUDSTORAGELIST))) {
        pCloudList->RefreshList();
    }
}

// The address is read from the configuration at each click, under the key Hosts/Shop.
void CUIQZMainFrame::slot_btnClickShop() {
    globalOpenUrl(QUrl(CClientConfig::GetInstance().GetValue(QStringLiteral("Hosts/Shop"))));
}

void CUIQZMainFrame::slot_btnClickFeedBack() {
    // An open popup is used again, with the text typed so far; it is placed just once, when it is
    // made. show() returns at once, unlike the exec() of the other popups, so the pointer has to
    // be kept in a member for the upload's result.
    if (!m_pFeedBackDlg) {
        m_pFeedBackDlg = new CUIFeedBack(this);
        const QRect rect = globalCalcPopupRect(m_pFeedBackDlg);
        if (!rect.isNull()) {
            m_pFeedBackDlg->setGeometry(rect);
        }
    }
    m_pFeedBackDlg->show();
}

void CUIQZMainFrame::slot_btnClickSet() {
    // Built anew for each opening, so its rows come fresh from the settings. exec() returns when
    // the dialog closes, and the object then ends with this function.
    CUIQZClientCommonSet dialog(this);
    const QRect rect = globalCalcPopupRect(&dialog);
    if (!rect.isNull()) {
        dialog.setGeometry(rect);
    }
    dialog.exec();
}

void CUIQZMainFrame::slot_btnClickCloudStorageDownload() {
    ShowCloudStorageDownloadDlg();
}

// Signs the user out in three steps: the popup must answer 1, the live view must agree to be left,
// and then the main window does the sign-out. The first two may wait for the user while other
// events are handled, so the sign-in is checked after each.
void CUIQZMainFrame::ShowAccountPopup() {
    // The sign-in the popup was opened in; when it ends meanwhile (an expired session), there is no one left to
    // sign out.
    const quint64 uiSignIn = CQZUserInfoMgr::GetInstance()->GetSignInGeneration();
    CUIUserInfoShow popup(this);
    const QRect rect = globalCalcPopupRect(&popup);
    if (!rect.isNull()) {
        popup.setGeometry(rect);
    }
    popup.exec();
    // Compares the number noted at the start with the present one. If the popup was opened at 7
    // and the manager now says 8, the choice belonged to a sign-in that is over, and signing out
    // would hit the wrong one.
    auto signInEnded = [uiSignIn] { return CQZUserInfoMgr::GetInstance()->GetSignInGeneration() != uiSignIn; };
    if (popup.GetResult() != 1 || signInEnded()) {
        return;
    }
    ICameraShowMgr* pCameraShow = globalGetCameraShowMgr();
    // Without a camera manager there is nothing to confirm. The order matters: signInEnded() is
    // asked after the confirmation, so it also notices a session that ended while the question was
    // open.
    if ((pCameraShow && !pCameraShow->ConfirmLeaveLiveView()) || signInEnded()) {
        return;
    }
    if (IUIMain* pMain = globalGetInterface<IUIMain>(DEF_QZ_INTERFACE_ID_UIMAIN)) {
        pMain->Logout();
    }
}

// Acts on the left button's press, not its release. ShowAccountPopup returns after its popup has
// closed, so the label gets the press only then, as the event is passed on and not consumed.
bool CUIQZMainFrame::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pWatched == m_pLabelPhoto && pEvent->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(pEvent)->button() == Qt::LeftButton) {
        ShowAccountPopup();
    }
    return QWidget::eventFilter(pWatched, pEvent);
}

// Renews the texts set by this class; the pages and the video area are widgets of their own and
// get their own LanguageChange event from Qt.
void CUIQZMainFrame::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::LanguageChange) {
        RetranslateUi();
    }
    QWidget::changeEvent(pEvent);
}
