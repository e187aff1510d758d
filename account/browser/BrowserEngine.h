#pragma once
// The boundary between the browser classes of the client and the embedded browser engine (Qt WebEngine).
// The engine lives in a module of its own, beside the program, that the client loads the first time a web
// view needs a browser (CefApp.cpp): linked into the program, Qt WebEngine would be loaded, and would make Qt
// create an OpenGL context, at every start-up. The module links Qt only, never the client's libraries (it
// would get copies of their singletons), so every decision that needs the client's state is asked of the
// events receiver. Everything here runs on the GUI thread.

#include <QColor>
#include <QList>
#include <QSize>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

class QWidget;

// How a navigation started, as far as the browser classes tell kinds apart.
enum enum_browser_navigation {
    enum_browser_navigation_link_clicked = 0,  // the user clicked a link
    enum_browser_navigation_redirect = 1,      // a server redirect of a request
    enum_browser_navigation_other = 2,         // loaded by the client, form, back or forward, reload, script
};

// One browser's events, implemented by CCefClientBase.
class IBrowserEngineEvents {
public:
    virtual ~IBrowserEngineEvents() = default;
    // A load of the main frame starts.
    virtual void OnEngineLoadStart() = 0;
    // A load of the main frame ended: the HTTP status code, 200 for a page without one (data, about:blank),
    // 0 when the load failed without an HTTP answer (network, certificate).
    virtual void OnEngineLoadEnd(const QString& strUrl, int iHttpStatusCode) = 0;
    // The main frame's address changed.
    virtual void OnEngineAddressChange(const QString& strUrl) = 0;
    // Before any navigation of any frame (redirects included); true cancels it.
    virtual bool OnEngineBeforeNavigation(const QUrl& url, int iNavigationType, bool bMainFrame) = 0;
    // A page asked for a new window or popup; the engine opens none.
    virtual void OnEnginePopup(const QString& strUrl) = 0;
    // A certificate that the engine could not verify; true accepts it.
    virtual bool OnEngineCertificateError(const QUrl& url, bool bUnknownAuthorityOnly,
                                          const QList<QSslCertificate>& listChain) = 0;
};

// One browser: a view widget with its page, in the engine's one off-the-record profile.
class IBrowserEngineBrowser {
public:
    // Deleting the browser ends its page and view at once; no event follows.
    virtual ~IBrowserEngineBrowser() = default;
    virtual int GetIdentifier() const = 0;
    virtual QWidget* GetWidget() = 0;
    virtual void LoadUrl(const QUrl& url) = 0;
    virtual QUrl GetMainFrameUrl() const = 0;
};

// What the client asks of the engine process-wide.
struct STRU_BROWSER_ENGINE_SETTINGS {
    QString strLocale;          // of the engine's own texts, whatever the client's language
    QString strAcceptLanguage;  // of every request
    QColor background;          // behind pages before they paint
    // Where the engine's own messages go, one line each: the client's logger writes them to "cefdebug.log" in
    // the logs folder, secrets removed and within the folder's bound. Null: they go nowhere.
    void (*pfnLogLine)(const QString& strLine) = nullptr;
};

class IBrowserEngine {
public:
    virtual ~IBrowserEngine() = default;
    // A browser as a child of pParent at (0, 0) with the size, loading the start address. The profile is
    // made when the first browser needs it and ends with the last browser, taking its cookies, storage
    // and cache along.
    virtual IBrowserEngineBrowser* CreateBrowser(QWidget* pParent, const QSize& size, const QUrl& start,
                                                 QColor background, IBrowserEngineEvents* pEvents) = 0;
    // Deletes every cookie of the profile (when there is one).
    virtual void DeleteAllCookies() = 0;
    // Ends every browser's profile; called once, before the application object goes.
    virtual void Shutdown() = 0;
};

// The module's one exported function: the engine, made on the first call with these settings.
typedef IBrowserEngine* (*typeBrowserEngineEntry)(const STRU_BROWSER_ENGINE_SETTINGS& settings);
#define DEF_BROWSER_ENGINE_ENTRY "lumadeskBrowserEngine"
// The module's file name beside the program.
#define DEF_BROWSER_ENGINE_MODULE "lumadesk_webengine"
