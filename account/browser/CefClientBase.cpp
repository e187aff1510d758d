/*
 * Turns the engine's calls into listener calls and owns the one browser that a client gets. A
 * request from CreateBrowser runs in a later pass of the event loop, OnAfterCreated records the
 * result, and CloseBrowser takes it through DoClose and OnBeforeClose before deleting it. m_lock
 * guards the listener, the browser, its number and the closing flag. The event relays copy the
 * listener pointer under that lock and call it after the lock is released; with no listener set,
 * an event is dropped or gets a fixed answer.
 */
#include "CefClientBase.h"

#include <QMetaObject>
#include <QMetaType>
#include <QMutexLocker>
#include <QPointer>
#include <QWidget>

#include "CefApp.h"
#include "http/ClientTls.h"
#include "log/QZLog.h"

CCefClientBase::CCefClientBase() = default;

// The listener is cleared first, so nothing that happens while the browser closes is reported to
// it.
CCefClientBase::~CCefClientBase() {
    SetListener(nullptr);
    CloseBrowser();
}

void CCefClientBase::SetListener(Listener* pListener) {
    QMutexLocker locker(&m_lock);
    m_pListener = pListener;
}

// The lock covers the reading of the pointer, not the listener's lifetime. Callers therefore fetch
// it anew for each event instead of keeping it.
CCefClientBase::Listener* CCefClientBase::CurrentListener() const {
    QMutexLocker locker(&m_lock);
    return m_pListener;
}

IBrowserEngineBrowser* CCefClientBase::GetBrowser() const {
    QMutexLocker locker(&m_lock);
    return m_pBrowser;
}

int CCefClientBase::GetBrowserId() const {
    QMutexLocker locker(&m_lock);
    return m_iBrowserId;
}

bool CCefClientBase::IsClosing() const {
    QMutexLocker locker(&m_lock);
    return m_bClosing;
}

void CCefClientBase::CreateBrowser(QWidget* pParent, const QSize& size, const QString& strStartUrl, QColor background) {
    // Asked in a later pass of the event loop, as the engine creates browsers asynchronously; a client
    // destroyed meanwhile drops the request with itself.
    QPointer<QWidget> parent(pParent);
    // With this as the context object, Qt discards the queued call when the client is destroyed,
    // so the captured this is valid whenever the lambda runs.
    QMetaObject::invokeMethod(
        this,
        [this, parent, size, strStartUrl, background]() {
            // The parent may have been deleted since the request. The closing flag is never set
            // back, so a client that has closed its browser does not get another.
            if (!parent || IsClosing()) {
                return;
            }
            IBrowserEngine* pEngine = globalCefGetEngine();
            if (!pEngine) {
                // No browser will come: the page cannot load, and the listener hears so.
                if (Listener* pListener = CurrentListener()) {
                    // The order matters: the view forgets its pending load in OnCreateFailed, so
                    // the loading state that follows does not try to navigate a browser that does
                    // not exist. Status 0 means that there was no HTTP answer.
                    pListener->OnCreateFailed();
                    pListener->OnLoadingStateChange(false);
                    pListener->OnLoadEnd(strStartUrl, 0);
                }
                return;
            }
            // The engine starts loading before this call returns, while GetBrowser still gives
            // null. The size is the one from the time of the request; a later change is made up
            // for by the view once OnAfterCreated arrives.
            IBrowserEngineBrowser* pBrowser = pEngine->CreateBrowser(parent, size, QUrl(strStartUrl), background, this);
            OnAfterCreated(pBrowser);
        },
        Qt::QueuedConnection);
}

void CCefClientBase::CloseBrowser() {
    IBrowserEngineBrowser* pBrowser = GetBrowser();
    // Without a recorded browser there is nothing to do, so a second close has no effect.
    if (!pBrowser || !DoClose(pBrowser)) {
        return;
    }
    // The record is cleared before the delete, so GetBrowser gives null while the browser is being
    // destroyed.
    OnBeforeClose(pBrowser);
    delete pBrowser;
}

bool CCefClientBase::OnProcessMessageReceived(const QString& strName, const QVariantList& listArgs) {
    QString strLastText;
    // Arguments of other types are skipped: "a", 3, "b" gives "b", and a list without text gives
    // an empty address.
    for (const QVariant& value : listArgs) {
        if (value.typeId() == QMetaType::QString) {
            strLastText = value.toString();
        }
    }
    if (strName == QLatin1String("linkClick")) {
        if (Listener* pListener = CurrentListener()) {
            pListener->OnLinkClick(strLastText);
        }
        return true;
    }
    if (strName == QLatin1String("jsCallBack")) {
        // Without even a name the message counts as handled, but the listener is not called.
        if (listArgs.isEmpty()) {
            return true;
        }
        // A first argument that is not text gives an empty name; the call still goes out with the
        // remaining values.
        const QString strJsName = listArgs[0].typeId() == QMetaType::QString ? listArgs[0].toString() : QString();
        if (Listener* pListener = CurrentListener()) {
            pListener->OnJsCallBack(strJsName, ConvertJsValues(listArgs.mid(1)));
        }
        return true;
    }
    return false;
}

// The result has as many entries as the input, so positions keep their meaning: 3, a list, "x"
// becomes 3, an invalid value, "x". Types must match exactly; a 64-bit integer also ends up
// invalid.
QVariantList CCefClientBase::ConvertJsValues(const QVariantList& listValues) {
    QVariantList listConverted;
    for (const QVariant& value : listValues) {
        switch (value.typeId()) {
        case QMetaType::Bool:
            listConverted.append(QVariant(value.toBool()));
            break;
        case QMetaType::Int:
            listConverted.append(QVariant(value.toInt()));
            break;
        case QMetaType::Double:
            listConverted.append(QVariant(value.toDouble()));
            break;
        case QMetaType::QString:
            listConverted.append(QVariant(value.toString()));
            break;
        default:
            listConverted.append(QVariant());
            break;  // null, binary, dictionary and list values
        }
    }
    return listConverted;
}

void CCefClientBase::OnAfterCreated(IBrowserEngineBrowser* pBrowser) {
    QMutexLocker locker(&m_lock);
    if (m_pBrowser) {
        // Only the first browser of a client is recorded and announced.
        return;
    }
    // Recorded before it is announced, because the listener may ask for the browser at once, as
    // the view does to resize it. That call takes m_lock again while it is held here, which is why
    // the mutex is recursive.
    m_pBrowser = pBrowser;
    m_iBrowserId = pBrowser->GetIdentifier();
    if (m_pListener) {
        m_pListener->OnAfterCreated();
    }
}

// True for the recorded browser, which is marked as closing here. For a different one the answer
// is whether closing had already begun.
bool CCefClientBase::DoClose(IBrowserEngineBrowser* pBrowser) {
    QMutexLocker locker(&m_lock);
    if (pBrowser == m_pBrowser) {
        m_bClosing = true;
    }
    return m_bClosing;
}

void CCefClientBase::OnBeforeClose(IBrowserEngineBrowser* pBrowser) {
    QMutexLocker locker(&m_lock);
    // The number and the closing flag keep their values after the browser has gone.
    if (pBrowser == m_pBrowser) {
        m_pBrowser = nullptr;
    }
}

bool CCefClientBase::OnBeforeBrowse(const QUrl& url, bool bIsRedirect) {
    Listener* pListener = CurrentListener();
    return pListener ? pListener->OnBeforeBrowse(url, bIsRedirect) : false;
}

void CCefClientBase::OnResourceRedirect(const QUrl& urlNew) {
    // The redirect's target: the address the browser is about to reach.
    if (Listener* pListener = CurrentListener()) {
        pListener->OnAddressChange(urlNew.toString());
    }
}

bool CCefClientBase::OnBeforePopup(const QString& strTargetUrl) {
    if (Listener* pListener = CurrentListener()) {
        pListener->OnOpenNewWnd(strTargetUrl);
    }
    return true;
}

// True makes the engine accept the certificate. An expired one, for example, comes with
// bUnknownAuthorityOnly false, so its chain is not verified at all and the answer is false.
bool CCefClientBase::OnCertificateError(const QUrl& url, bool bUnknownAuthorityOnly,
                                        const QList<QSslCertificate>& listChain) {
    // The engine knows the system's authorities only. A chain that it rejected for its issuer alone is
    // accepted when it verifies, for this host, against the client's own trust (the system's and the
    // configured authorities); every other certificate error stands.
    const bool bTrusted = bUnknownAuthorityOnly && globalVerifyServerCertificateChain(listChain, url.host());
    if (!bTrusted) {
        QZ_LOG(L"NimboLumadeskIntl.log", enum_log_level_error, "CCefClientBase::OnCertificateError",
               "certificate of %s refused", qPrintable(url.host()));
    }
    return bTrusted;
}

void CCefClientBase::OnEngineLoadStart() {
    if (Listener* pListener = CurrentListener()) {
        pListener->OnLoadingStateChange(true);
    }
}

void CCefClientBase::OnEngineLoadEnd(const QString& strUrl, int iHttpStatusCode) {
    if (Listener* pListener = CurrentListener()) {
        // A listener may start its next load in this call, and OnLoadEnd still reports the address
        // that has just ended.
        pListener->OnLoadingStateChange(false);
    }
    // The listener may have gone in the call above.
    if (Listener* pListener = CurrentListener()) {
        pListener->OnLoadEnd(strUrl, iHttpStatusCode);
    }
}

void CCefClientBase::OnEngineAddressChange(const QString& strUrl) {
    if (Listener* pListener = CurrentListener()) {
        pListener->OnAddressChange(strUrl);
    }
}

bool CCefClientBase::OnEngineBeforeNavigation(const QUrl& url, int iNavigationType, bool bMainFrame) {
    // Link clicks are taken out first, before the listener is asked. The load that later answers
    // "linkClick" is not itself a click, so it passes this test and does not circle.
    if (CCefApp::OnBeforeNavigation(this, url, iNavigationType)) {
        return true;
    }
    const bool bIsRedirect = iNavigationType == enum_browser_navigation_redirect;
    // The listener decides before an address is reported, so a cancelled navigation leaves no
    // address change behind.
    if (OnBeforeBrowse(url, bIsRedirect)) {
        return true;
    }
    if (bIsRedirect) {
        OnResourceRedirect(url);
    } else if (!bMainFrame) {
        // The engine reports address changes of the main frame only; a sub-frame's new address is
        // reported as its navigation proceeds.
        OnEngineAddressChange(url.toString());
    }
    return false;
}

void CCefClientBase::OnEnginePopup(const QString& strUrl) {
    OnBeforePopup(strUrl);
}

bool CCefClientBase::OnEngineCertificateError(const QUrl& url, bool bUnknownAuthorityOnly,
                                              const QList<QSslCertificate>& listChain) {
    return OnCertificateError(url, bUnknownAuthorityOnly, listChain);
}
