#pragma once
// The engine-side client of one embedded browser: it asks the engine for the browser, receives the
// browser's events and passes them to its listener (the web view) through CCefClientBase::Listener. The
// engine here calls on the GUI thread, so every listener call arrives there. Held by reference
// (typeCefClientRef); the listener is a plain pointer that the view clears before it goes.

#include <QColor>
#include <QObject>
#include <QRecursiveMutex>
#include <QSharedPointer>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QVariantList>

#include "BrowserEngine.h"

class QWidget;

class CCefClientBase : public QObject, public IBrowserEngineEvents {
    Q_OBJECT
public:
    // Receiver of the browser's events; every operation has an empty default.
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void OnAddressChange(const QString& strUrl) { (void)strUrl; }
        virtual void OnLoadingStateChange(bool bIsLoading) { (void)bIsLoading; }
        virtual void OnLoadEnd(QString strUrl, int iHttpStatusCode) {
            (void)strUrl;
            (void)iHttpStatusCode;
        }
        virtual void OnAfterCreated() {}
        // No browser will come (the engine cannot be loaded); the load's end follows.
        virtual void OnCreateFailed() {}
        virtual void OnLinkClick(QString strUrl) { (void)strUrl; }
        virtual void OnJsCallBack(QString strName, QVariantList listArgs) {
            (void)strName;
            (void)listArgs;
        }
        virtual void OnOpenNewWnd(QString strUrl) { (void)strUrl; }
        // Before any navigation; true cancels it.
        virtual bool OnBeforeBrowse(const QUrl& url, bool bIsRedirect) {
            (void)url;
            (void)bIsRedirect;
            return false;
        }
    };

    CCefClientBase();
    // Ends a browser that still exists.
    ~CCefClientBase() override;

    void SetListener(Listener* pListener);
    // The recorded browser: null before it exists and after it has closed.
    IBrowserEngineBrowser* GetBrowser() const;
    int GetBrowserId() const;
    bool IsClosing() const;

    // Asks the engine for a browser as a child of pParent, asynchronously: OnAfterCreated follows in a
    // later pass of the event loop. Without an engine the start address is reported as a failed load.
    void CreateBrowser(QWidget* pParent, const QSize& size, const QString& strStartUrl, QColor background);
    // Closes the recorded browser: DoClose, then OnBeforeClose; the browser's page and view end at once.
    void CloseBrowser();

    // Messages from the engine's render side: "linkClick" (the last string argument is the address) and
    // "jsCallBack" (a name, then values). True when the name is one of the two.
    bool OnProcessMessageReceived(const QString& strName, const QVariantList& listArgs);
    // The "jsCallBack" values as the listener gets them: bool, int, double and text kept, anything else
    // an invalid value in its place.
    static QVariantList ConvertJsValues(const QVariantList& listValues);

    // The engine's callbacks.
    void OnAfterCreated(IBrowserEngineBrowser* pBrowser);
    bool DoClose(IBrowserEngineBrowser* pBrowser);
    void OnBeforeClose(IBrowserEngineBrowser* pBrowser);
    bool OnBeforeBrowse(const QUrl& url, bool bIsRedirect);
    void OnResourceRedirect(const QUrl& urlNew);
    bool OnBeforePopup(const QString& strTargetUrl);
    bool OnCertificateError(const QUrl& url, bool bUnknownAuthorityOnly, const QList<QSslCertificate>& listChain);

    // IBrowserEngineEvents
    void OnEngineLoadStart() override;
    void OnEngineLoadEnd(const QString& strUrl, int iHttpStatusCode) override;
    void OnEngineAddressChange(const QString& strUrl) override;
    bool OnEngineBeforeNavigation(const QUrl& url, int iNavigationType, bool bMainFrame) override;
    void OnEnginePopup(const QString& strUrl) override;
    bool OnEngineCertificateError(const QUrl& url, bool bUnknownAuthorityOnly,
                                  const QList<QSslCertificate>& listChain) override;

private:
    Listener* CurrentListener() const;

    Listener* m_pListener = nullptr;  // not owned
    IBrowserEngineBrowser* m_pBrowser = nullptr;
    int m_iBrowserId = 0;
    bool m_bClosing = false;
    mutable QRecursiveMutex m_lock;
};

typedef QSharedPointer<CCefClientBase> typeCefClientRef;
