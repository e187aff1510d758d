#include "UIVideoShowMainWidget.h"

#include <algorithm>
#include <iterator>

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

#include "CameraShowMgr.h"
#include "QZClientDAMgr.h"
#include "UIBindDeviceMain.h"
#include "UICameraShowMainWidget.h"
#include "UICloudStorageBuy.h"
#include "VideoShowHostedPage.h"
#include "interface/ILogicCameraShowCloudStorage.h"
#include "interface/IUIQZVideoShowAlertMsg.h"

namespace {

// Stacked index of each page number: the live view is stacked first but is page 1.
const int kStackedIndexOfPage[] = {1, 0, 2, 3, 4, 5};
// The pages made by libraries above this one and handed over with SetHostedPage; the area builds the others.
const int kHostedPages[] = {DEF_VIDEOSHOW_PAGE_ALERTMSG, DEF_VIDEOSHOW_PAGE_CLOUDSTORAGE};

QWidget* NewHostPage(QWidget* pParent, const char* szName, const char* szStyle) {
    auto* pPage = new QWidget(pParent);
    pPage->setObjectName(QLatin1String(szName));
    pPage->setAttribute(Qt::WA_StyledBackground);
    pPage->setStyleSheet(QString::fromLatin1(szStyle));
    return pPage;
}

QHBoxLayout* HostLayout(QWidget* pPage) {
    auto* pLayout = new QHBoxLayout(pPage);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    return pLayout;
}

}  // namespace

CUIVideoShowMainWidget::CUIVideoShowMainWidget(QWidget* pParent) : CWidgetBottomRightTransparent(pParent) {
    setObjectName(QStringLiteral("CUIVideoShowMainWidget"));
    resize(806, 603);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    m_pStacked = new CStackedWidgetBottomRightTransparent(this);
    m_pStacked->setObjectName(QStringLiteral("stackedWidget"));
    pLayout->addWidget(m_pStacked);

    // 0: live view.
    QWidget* pPageVideo =
        NewHostPage(m_pStacked, "pagevideobk", "QWidget#pagevideobk{background-color: rgb(63, 55, 46);}");
    m_pCameraShowMain = new CUICameraShowMainWidget(pPageVideo);
    m_pCameraShowMain->setObjectName(QStringLiteral("widget_videobk"));
    HostLayout(pPageVideo)->addWidget(m_pCameraShowMain);
    m_pStacked->addWidget(pPageVideo);

    // 1: welcome.
    QWidget* pPageEmpty =
        NewHostPage(m_pStacked, "page_empty", "QWidget#page_empty{background-color: rgb(255, 255, 255);}");
    auto* pWelcomeLayout = new QHBoxLayout(pPageEmpty);
    pWelcomeLayout->setObjectName(QStringLiteral("horizontalLayout_8"));
    pWelcomeLayout->setSpacing(6);
    pWelcomeLayout->setContentsMargins(11, 11, 11, 11);
    m_pWelcome = new QWidget(pPageEmpty);
    m_pWelcome->setObjectName(QStringLiteral("widget_emptybk"));
    m_pWelcome->setAttribute(Qt::WA_StyledBackground);
    m_pWelcome->setFixedSize(650, 270);
    m_pWelcome->setStyleSheet(
        QStringLiteral("QWidget#widget_emptybk{background-image: url(:/QZClient/Resources/videoshow_nodevice.png);"
                       "background-position: top center; background-repeat: no-repeat;}"));
    m_pLabelWelcome = new QLabel(m_pWelcome);
    m_pLabelWelcome->setObjectName(QStringLiteral("label_welcome"));
    m_pLabelWelcome->setGeometry(0, 190, 650, 65);
    m_pLabelWelcome->setAlignment(Qt::AlignCenter);
    m_pLabelWelcome->setStyleSheet(
        QStringLiteral("QLabel{color: rgb(160, 160, 160); font-family:\"微软雅黑\"; font-size:15px;}"));
    pWelcomeLayout->addWidget(m_pWelcome, 0, Qt::AlignCenter);
    m_pStacked->addWidget(pPageEmpty);

    // 2 and 3: the hosts of the alert clip viewer and cloud-storage watch pages (SetHostedPage).
    QWidget* pPageAlertMsg =
        NewHostPage(m_pStacked, "page_AlertMsg", "QWidget#page_AlertMsg{background-color: rgb(63, 55, 46);}");
    HostLayout(pPageAlertMsg);
    m_pStacked->addWidget(pPageAlertMsg);
    QWidget* pPageCloudStorageWatch = NewHostPage(m_pStacked, "page_CloudStorageWatch",
                                                  "QWidget#page_CloudStorageWatch{background-color: rgb(63, 55, 46);}");
    HostLayout(pPageCloudStorageWatch);
    m_pStacked->addWidget(pPageCloudStorageWatch);

    // 4: cloud-storage purchase.
    QWidget* pPageBuy = NewHostPage(m_pStacked, "page_CloudStorageBuy",
                                    "QWidget#page_CloudStorageBuy{background-color: rgb(255, 255, 255);}");
    m_pCloudStorageBuy = new CUICloudStorageBuyMain(pPageBuy);
    m_pCloudStorageBuy->setObjectName(QStringLiteral("widget_CloudStorageBuy"));
    HostLayout(pPageBuy)->addWidget(m_pCloudStorageBuy);
    m_pStacked->addWidget(pPageBuy);

    // 5: add-camera wizard.
    QWidget* pPageBind = NewHostPage(m_pStacked, "page_bindDevice", "");
    m_pBindDevice = new CUIBindDeviceMain(pPageBind);
    m_pBindDevice->setObjectName(QStringLiteral("widget_bindDevice"));
    m_pBindDevice->setStyleSheet(QStringLiteral("QWidget#widget_bindDevice{background-color: rgb(250, 250, 250);}"));
    HostLayout(pPageBind)->addWidget(m_pBindDevice);
    m_pStacked->addWidget(pPageBind);

    // The main window decides the area's size: no page holds it open (the wizard's and the welcome
    // block's sizes would otherwise widen the main frame).
    for (int i = 0; i < m_pStacked->count(); ++i) {
        m_pStacked->widget(i)->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    }
    m_pStacked->setCurrentIndex(0);
    RetranslateUi();
}

CUIVideoShowMainWidget::~CUIVideoShowMainWidget() = default;

void CUIVideoShowMainWidget::RetranslateUi() {
    m_pLabelWelcome->setText(tr("Welcome to Nimbo Home PC Version! More features are coming soon..."));
}

QWidget* CUIVideoShowMainWidget::StackedPage(int iPage) const {
    return m_pStacked->widget(kStackedIndexOfPage[iPage]);
}

int CUIVideoShowMainWidget::GetCurrentPage() {
    QWidget* pCurrent = m_pStacked->currentWidget();
    for (int iPage = DEF_VIDEOSHOW_PAGE_WELCOME; iPage <= DEF_VIDEOSHOW_PAGE_BINDDEVICE; ++iPage) {
        if (StackedPage(iPage) == pCurrent) {
            return iPage;
        }
    }
    return DEF_VIDEOSHOW_PAGE_WELCOME;
}

void CUIVideoShowMainWidget::SetPage(int iPage) {
    if (GetCurrentPage() == DEF_VIDEOSHOW_PAGE_ALERTMSG && iPage != DEF_VIDEOSHOW_PAGE_ALERTMSG) {
        // The summary of the alert-page visit leaves; the clip viewer's player stops and its video window goes.
        CQZClientDAMgr::Instance()->SendAlertMsgWatch();
        if (auto* pViewer = globalGetInterface<IUIQZVideoShowAlertMsg>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWALERTMSG)) {
            pViewer->HideVideoWindow();
        }
    }
    if (GetCurrentPage() == DEF_VIDEOSHOW_PAGE_CLOUDSTORAGE && iPage != DEF_VIDEOSHOW_PAGE_CLOUDSTORAGE) {
        if (auto* pCloud =
                globalGetInterface<ILogicCameraShowCloudStorage>(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGE)) {
            pCloud->ClearDevice();
        }
    }
    const bool bOnBuy = GetCurrentPage() == DEF_VIDEOSHOW_PAGE_CLOUDSTORAGEBUY;
    if (bOnBuy) {
        m_pCloudStorageBuy->DestroyBuyPage();
    }
    if (iPage == DEF_VIDEOSHOW_PAGE_CLOUDSTORAGEBUY) {
        m_pCloudStorageBuy->CreateBuyPage();
    }
    if (GetCurrentPage() == DEF_VIDEOSHOW_PAGE_LIVEVIEW && iPage != DEF_VIDEOSHOW_PAGE_LIVEVIEW) {
        // Closes every tile; the manager itself asks for page 0 and ends full screen.
        CCameraShowMgr::GetInstance()->CloseAll(false);
    }
    if (GetCurrentPage() == DEF_VIDEOSHOW_PAGE_BINDDEVICE) {
        m_pBindDevice->ResetWizard();
    }
    if (iPage < DEF_VIDEOSHOW_PAGE_WELCOME || iPage > DEF_VIDEOSHOW_PAGE_BINDDEVICE) {
        return;
    }
    if (iPage == DEF_VIDEOSHOW_PAGE_BINDDEVICE) {
        m_pBindDevice->Reset();
    }
    m_pStacked->setCurrentWidget(StackedPage(iPage));
}

void CUIVideoShowMainWidget::ToggleFullScreen(bool bOn) {
    if (bOn == m_bFullScreen) {
        return;
    }
    m_bFullScreen = bOn;
    QWidget* pFocus = QApplication::focusWidget();
    if (bOn) {
        setWindowFlags(Qt::Window);
        showFullScreen();
    } else {
        setWindowFlags(Qt::SubWindow);
        showNormal();
        // The place's layout sets the area's size again: at once when the place is shown, else when it next
        // shows (a hidden place would otherwise leave the area at its full-screen size).
        if (QLayout* pPlaceLayout = parentWidget() ? parentWidget()->layout() : nullptr) {
            pPlaceLayout->invalidate();
        }
    }
    // The switch makes a new native window (or drops one): the window that now holds the area takes the
    // keyboard, so that the focus given back below reaches the user's typing.
    window()->activateWindow();
    // PIN typing survives the switch, which re-creates the native windows.
    if (pFocus && pFocus->inherits("CUIPinCodeInputWidget")) {
        pFocus->setFocus(Qt::OtherFocusReason);
    }
}

IQZInterface* CUIVideoShowMainWidget::GetInterface(int iId) {
    switch (iId) {
    case DEF_QZ_INTERFACE_ID_UIBINDDEVICE:
        return m_pBindDevice->GetInterface(iId);
    case DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN:
        return static_cast<IUIQZVideoShowMain*>(this);
    case DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEBUY:
        return m_pCloudStorageBuy->GetInterface(iId);
    default:
        break;
    }
    for (IVideoShowHostedPage* pPage : m_arrHostedPages) {
        if (IQZInterface* pInterface = pPage ? pPage->GetInterface(iId) : nullptr) {
            return pInterface;
        }
    }
    return m_pCameraShowMain->GetInterface(iId);
}

void CUIVideoShowMainWidget::SetHostedPage(int iPage, IVideoShowHostedPage* pPage) {
    if (std::find(std::begin(kHostedPages), std::end(kHostedPages), iPage) == std::end(kHostedPages)) {
        return;
    }
    QWidget* pHost = StackedPage(iPage);
    IVideoShowHostedPage*& pSlot = m_arrHostedPages[iPage];
    if (pSlot) {
        QWidget* pOld = pSlot->GetPageWidget();
        pHost->layout()->removeWidget(pOld);
        pOld->hide();
    }
    pSlot = pPage;
    if (pPage) {
        QWidget* pWidget = pPage->GetPageWidget();
        pWidget->setParent(pHost);
        pHost->layout()->addWidget(pWidget);
        pWidget->show();
    }
}

void CUIVideoShowMainWidget::Init() {
    for (IVideoShowHostedPage* pPage : m_arrHostedPages) {
        if (pPage) {
            pPage->BindLogic();
        }
    }
    SetPage(DEF_VIDEOSHOW_PAGE_WELCOME);
}

void CUIVideoShowMainWidget::UpdatePopupGeometry() {
    m_pCameraShowMain->UpdatePopupGeometry();
    for (IVideoShowHostedPage* pPage : m_arrHostedPages) {
        if (pPage) {
            pPage->UpdatePopupGeometry();
        }
    }
}

void CUIVideoShowMainWidget::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::LanguageChange) {
        RetranslateUi();
    }
    CWidgetBottomRightTransparent::changeEvent(pEvent);
}

void CUIVideoShowMainWidget::closeEvent(QCloseEvent* pEvent) {
    // In full screen the area is a window of its own; a close request of the window system only brings
    // it back into the main frame, as the live-view area's own close rule does.
    if (m_bFullScreen) {
        pEvent->ignore();
        m_pCameraShowMain->SetFullScreen(false);
        return;
    }
    CWidgetBottomRightTransparent::closeEvent(pEvent);
}
