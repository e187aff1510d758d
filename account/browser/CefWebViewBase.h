#pragma once
// A widget that hosts one embedded browser: it asks its client for the browser once it has a size,
// keeps the browser's view filling it, loads addresses into the main frame and passes the browser's
// events on as Qt signals (GUI thread). A clicked link loads in the main frame; a popup's address goes
// to the desktop's browser (http and https only, globalOpenUrl).

#include <QMutex>
#include <QUrl>
#include <QVariantList>
#include <QWidget>

#include "CefClientBase.h"

// States of the browser creation.
#define DEF_CEF_VIEW_NO_BROWSER 0
#define DEF_CEF_VIEW_CREATING 1
#define DEF_CEF_VIEW_CREATED 2

class CCefWebViewBase : public QWidget, public CCefClientBase::Listener {
    Q_OBJECT
public:
    CCefWebViewBase(QWidget* pParent, const typeCefClientRef& client);
    // Stops the events and ends the browser before the widget goes.
    ~CCefWebViewBase() override;

    // The one way callers load a page.
    void LoadUrl(const QUrl& url);
    // Loads into the browser's main frame; false without an address or a browser.
    bool NavigateMainFrame(const QUrl& url);
    // Places the browser's view at (0, 0) with the size.
    void ResizeBrowser(const QSize& size);
    // The colour behind pages before they paint.
    virtual unsigned int GetBackgroundColor();

    int GetCreationState() const { return m_iCreationState; }
    const typeCefClientRef& GetClient() const { return m_client; }

    // CCefClientBase::Listener
    void OnAddressChange(const QString& strUrl) override;
    void OnLoadingStateChange(bool bIsLoading) override;
    void OnLoadEnd(QString strUrl, int iHttpStatusCode) override;
    void OnAfterCreated() override;
    // Back to "no browser", so that the next load or show tries again.
    void OnCreateFailed() override;
    void OnLinkClick(QString strUrl) override;
    void OnJsCallBack(QString strName, QVariantList listArgs) override;
    void OnOpenNewWnd(QString strUrl) override;
    bool OnBeforeBrowse(const QUrl& url, bool bIsRedirect) override;

signals:
    void signal_JsCallBack(QString astrName, QVariantList aValList);
    void signal_OnOpenNewWnd(QString astrUrl);
    void signal_OnAddressChange(QString url);
    void signal_OnLoadFinished(QString astrUrl, int aiHttpCode);

public slots:
    void slot_OnJsCallBack(QString astrName, QVariantList aValList);
    void slot_OnOpenNewWnd(QString astrUrl);

protected:
    void resizeEvent(QResizeEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;

private:
    void CreateBrowserIfNeeded(const QSize& size);

    typeCefClientRef m_client;
    int m_iCreationState = DEF_CEF_VIEW_NO_BROWSER;
    QMutex m_creationMutex;
    QUrl m_url;
    bool m_bLoadPending = false;
    bool m_bResizePending = false;
};
