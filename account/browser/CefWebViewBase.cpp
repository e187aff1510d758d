/*
 * Hosts the browser as a child widget and steers it by a creation state that goes from no browser
 * to creating to created, and back to the start on failure. Loads and resizes that arrive during
 * creation only set a flag: the resize is made up for in OnAfterCreated, the load when the start
 * page has finished. m_url holds the latest address asked for and also supplies the start address.
 * The client's events come in through the listener methods and leave as signals.
 */
#include "CefWebViewBase.h"

#include <QCloseEvent>
#include <QColor>
#include <QMutexLocker>
#include <QResizeEvent>

#include "GlobalHelper.h"

namespace {

// The page background behind the browser (ARGB), the dialogs' grey.
const unsigned int kViewBackground = 0xFFF5F5F5;

}  // namespace

CCefWebViewBase::CCefWebViewBase(QWidget* pParent, const typeCefClientRef& client)
    : QWidget(pParent), m_client(client) {
    m_client->SetListener(this);
    connect(this, &CCefWebViewBase::signal_JsCallBack, this, &CCefWebViewBase::slot_OnJsCallBack);
    connect(this, &CCefWebViewBase::signal_OnOpenNewWnd, this, &CCefWebViewBase::slot_OnOpenNewWnd);
}

// The client is shared and may outlive this view, so its plain pointer back has to be cleared
// here.
CCefWebViewBase::~CCefWebViewBase() {
    // No call of the client reaches this view from now on, and the browser ends with it.
    m_client->SetListener(nullptr);
    m_client->CloseBrowser();
}

unsigned int CCefWebViewBase::GetBackgroundColor() {
    return kViewBackground;
}

void CCefWebViewBase::CreateBrowserIfNeeded(const QSize& size) {
    // A widget of 0 by 300, for instance, gets no browser yet; the next resize, show or load tries
    // again.
    if (m_iCreationState != DEF_CEF_VIEW_NO_BROWSER || size.width() < 1 || size.height() < 1) {
        return;
    }
    QMutexLocker locker(&m_creationMutex);
    // Tested again under the mutex, so that two callers cannot both ask for a browser.
    if (m_iCreationState != DEF_CEF_VIEW_NO_BROWSER) {
        return;
    }
    const QString strStart = m_url.isEmpty() ? QStringLiteral("about:blank") : m_url.toString();
    m_client->CreateBrowser(this, size, strStart, QColor::fromRgba(GetBackgroundColor()));
    // Setting the state after the request works because the client queues the creation: neither
    // OnAfterCreated nor OnCreateFailed can come before this line.
    m_iCreationState = DEF_CEF_VIEW_CREATING;
}

void CCefWebViewBase::LoadUrl(const QUrl& url) {
    // Stored in every state, because the later steps read m_url and not the argument. Of several
    // loads asked for during creation, only the last is made.
    m_url = url;
    switch (m_iCreationState) {
    case DEF_CEF_VIEW_CREATING:
        m_bLoadPending = true;
        break;
    case DEF_CEF_VIEW_CREATED:
        NavigateMainFrame(m_url);
        break;
    default:
        // If the widget has no size yet, the address waits in m_url and becomes the start page
        // later.
        CreateBrowserIfNeeded(size());
        break;
    }
}

bool CCefWebViewBase::NavigateMainFrame(const QUrl& url) {
    IBrowserEngineBrowser* pBrowser = m_client->GetBrowser();
    if (url.isEmpty() || !pBrowser) {
        return false;
    }
    pBrowser->LoadUrl(url);
    return true;
}

void CCefWebViewBase::ResizeBrowser(const QSize& size) {
    if (IBrowserEngineBrowser* pBrowser = m_client->GetBrowser()) {
        // The browser's widget can be null, since the parent may have deleted it before the
        // browser ended.
        if (QWidget* pWidget = pBrowser->GetWidget()) {
            pWidget->setGeometry(0, 0, size.width(), size.height());
        }
    }
}

void CCefWebViewBase::resizeEvent(QResizeEvent* pEvent) {
    switch (m_iCreationState) {
    case DEF_CEF_VIEW_CREATING:
        // No size needs storing, as OnAfterCreated reads the widget's size at that moment.
        m_bResizePending = true;
        break;
    case DEF_CEF_VIEW_CREATED:
        ResizeBrowser(pEvent->size());
        break;
    default:
        CreateBrowserIfNeeded(pEvent->size());
        break;
    }
    QWidget::resizeEvent(pEvent);
}

void CCefWebViewBase::closeEvent(QCloseEvent* pEvent) {
    if (!m_client->IsClosing() && m_client->GetBrowser()) {
        m_client->CloseBrowser();
    }
    pEvent->accept();
}

void CCefWebViewBase::showEvent(QShowEvent* pEvent) {
    // Covers a widget that already has its size and gets no further resize, and a new try after a
    // failed creation.
    CreateBrowserIfNeeded(size());
    QWidget::showEvent(pEvent);
}

// Hiding leaves the browser and its page running.
void CCefWebViewBase::hideEvent(QHideEvent* pEvent) {
    (void)pEvent;
}

void CCefWebViewBase::OnAddressChange(const QString& strUrl) {
    emit signal_OnAddressChange(strUrl);
}

void CCefWebViewBase::OnLoadingStateChange(bool bIsLoading) {
    // With about:blank as the start page and A asked for during creation, the end of about:blank
    // brings the load of A. Clearing the flag keeps later load ends from repeating it.
    if (!bIsLoading && m_bLoadPending) {
        NavigateMainFrame(m_url);
        m_bLoadPending = false;
    }
}

void CCefWebViewBase::OnLoadEnd(QString strUrl, int iHttpStatusCode) {
    emit signal_OnLoadFinished(strUrl, iHttpStatusCode);
}

void CCefWebViewBase::OnAfterCreated() {
    m_iCreationState = DEF_CEF_VIEW_CREATED;
    if (m_bResizePending) {
        ResizeBrowser(size());
        m_bResizePending = false;
    }
}

void CCefWebViewBase::OnCreateFailed() {
    QMutexLocker locker(&m_creationMutex);
    // m_url is kept, so the next attempt starts with the same address.
    m_iCreationState = DEF_CEF_VIEW_NO_BROWSER;
    m_bLoadPending = false;
    m_bResizePending = false;
}

void CCefWebViewBase::OnLinkClick(QString strUrl) {
    // Going through LoadUrl keeps m_url in step with the page that the link opens.
    LoadUrl(QUrl(strUrl));
}

void CCefWebViewBase::OnJsCallBack(QString strName, QVariantList listArgs) {
    emit signal_JsCallBack(strName, listArgs);
}

void CCefWebViewBase::OnOpenNewWnd(QString strUrl) {
    emit signal_OnOpenNewWnd(strUrl);
}

bool CCefWebViewBase::OnBeforeBrowse(const QUrl& url, bool bIsRedirect) {
    (void)url;
    (void)bIsRedirect;
    return false;
}

void CCefWebViewBase::slot_OnJsCallBack(QString astrName, QVariantList aValList) {
    (void)astrName;
    (void)aValList;
}

void CCefWebViewBase::slot_OnOpenNewWnd(QString astrUrl) {
    // The address leaves this view altogether: neither m_url nor the current page changes.
    globalOpenUrl(QUrl(astrUrl));
}
