// The embedded browser engine over Qt WebEngine, built as a module that the client loads on first use
// (see BrowserEngine.h). One off-the-record profile serves every browser while at least one exists; it
// keeps nothing on disk and ends, with its cookies, storage and cache, when the last browser ends.

#include <QDateTime>
#include <QPointer>
#include <QWebEngineCertificateError>
#include <QWebEngineCookieStore>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "BrowserEngine.h"

namespace {

class CEngine;

// Qt WebEngine's own messages (its "qt.webengine" categories and the pages' console, category "js") go
// to the engine's log through the client's logger; every other message to the handler that was there before.
void (*g_pfnLogLine)(const QString&) = nullptr;
QtMessageHandler g_pPreviousHandler = nullptr;

void EngineMessageHandler(QtMsgType eType, const QMessageLogContext& context, const QString& strText) {
    const QLatin1String category(context.category ? context.category : "");
    if (category != QLatin1String("js") && !category.startsWith(QLatin1String("qt.webengine"))) {
        if (g_pPreviousHandler) {
            g_pPreviousHandler(eType, context, strText);
        }
        return;
    }
    static const char* const kLevels[] = {"debug", "warning", "critical", "fatal", "info"};
    g_pfnLogLine(QStringLiteral("[%1 %2 %3] %4")
                     .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs),
                          QLatin1String(kLevels[eType >= 0 && eType <= QtInfoMsg ? eType : 0]), category, strText));
}

// The page asks the events receiver before every navigation.
class CEnginePage : public QWebEnginePage {
public:
    CEnginePage(QWebEngineProfile* pProfile, QObject* pParent, IBrowserEngineEvents* pEvents)
        : QWebEnginePage(pProfile, pParent), m_pEvents(pEvents) {}
    void Detach() { m_pEvents = nullptr; }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType eType, bool bMainFrame) override {
        if (!m_pEvents) {
            return false;
        }
        const int iKind = eType == NavigationTypeLinkClicked ? enum_browser_navigation_link_clicked
                          : eType == NavigationTypeRedirect  ? enum_browser_navigation_redirect
                                                             : enum_browser_navigation_other;
        return !m_pEvents->OnEngineBeforeNavigation(url, iKind, bMainFrame);
    }

private:
    IBrowserEngineEvents* m_pEvents;
};

class CEngineBrowser : public IBrowserEngineBrowser {
public:
    CEngineBrowser(CEngine* pEngine, QWebEngineProfile* pProfile, int iId, QWidget* pParent, const QSize& size,
                   const QUrl& start, QColor background, IBrowserEngineEvents* pEvents);
    ~CEngineBrowser() override;

    int GetIdentifier() const override { return m_iId; }
    QWidget* GetWidget() override { return m_pView; }
    void LoadUrl(const QUrl& url) override {
        if (m_pPage) {
            m_pPage->load(url);
        }
    }
    QUrl GetMainFrameUrl() const override { return m_pPage ? m_pPage->url() : QUrl(); }

private:
    CEngine* m_pEngine;
    int m_iId;
    // The view belongs to its parent widget, which may delete it first.
    QPointer<QWebEngineView> m_pView;
    QPointer<CEnginePage> m_pPage;
};

class CEngine : public IBrowserEngine {
public:
    explicit CEngine(const STRU_BROWSER_ENGINE_SETTINGS& settings) : m_settings(settings) {
        if (m_settings.pfnLogLine && !g_pfnLogLine) {
            g_pfnLogLine = m_settings.pfnLogLine;
            g_pPreviousHandler = qInstallMessageHandler(&EngineMessageHandler);
        }
        // Read by the engine when it starts, with the first profile; a locale given there already stays.
        const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (!m_settings.strLocale.isEmpty() && !flags.contains("--lang=")) {
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + " --lang=" + m_settings.strLocale.toLatin1());
        }
    }

    IBrowserEngineBrowser* CreateBrowser(QWidget* pParent, const QSize& size, const QUrl& start, QColor background,
                                         IBrowserEngineEvents* pEvents) override {
        if (!m_pProfile) {
            // No storage name: off the record, cookies and cache in memory only.
            m_pProfile = new QWebEngineProfile();
            m_pProfile->setHttpAcceptLanguage(m_settings.strAcceptLanguage);
            m_pProfile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
            m_pProfile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        }
        ++m_iBrowsers;
        return new CEngineBrowser(this, m_pProfile, ++m_iLastId, pParent, size, start,
                                  background.isValid() ? background : m_settings.background, pEvents);
    }

    void DeleteAllCookies() override {
        if (m_pProfile) {
            m_pProfile->cookieStore()->deleteAllCookies();
        }
    }

    void Shutdown() override {
        delete m_pProfile.data();
        if (g_pfnLogLine) {
            qInstallMessageHandler(g_pPreviousHandler);
        }
    }

    void BrowserEnded() {
        if (--m_iBrowsers > 0 || !m_pProfile) {
            return;
        }
        // The pages are gone; the profile follows once the engine has finished with them.
        m_pProfile->cookieStore()->deleteAllCookies();
        m_pProfile->clearHttpCache();
        m_pProfile->deleteLater();
        m_pProfile = nullptr;
    }

private:
    STRU_BROWSER_ENGINE_SETTINGS m_settings;
    QPointer<QWebEngineProfile> m_pProfile;
    int m_iBrowsers = 0;
    int m_iLastId = 0;
};

CEngineBrowser::CEngineBrowser(CEngine* pEngine, QWebEngineProfile* pProfile, int iId, QWidget* pParent,
                               const QSize& size, const QUrl& start, QColor background, IBrowserEngineEvents* pEvents)
    : m_pEngine(pEngine), m_iId(iId) {
    m_pView = new QWebEngineView(pParent);
    m_pPage = new CEnginePage(pProfile, m_pView, pEvents);
    m_pPage->setBackgroundColor(background);
    m_pView->setPage(m_pPage);
    m_pView->setGeometry(0, 0, size.width(), size.height());

    QObject::connect(m_pPage, &QWebEnginePage::loadingChanged, m_pPage, [pEvents](const QWebEngineLoadingInfo& info) {
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            pEvents->OnEngineLoadStart();
            break;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            pEvents->OnEngineLoadEnd(info.url().toString(), 200);
            break;
        case QWebEngineLoadingInfo::LoadFailedStatus:
            pEvents->OnEngineLoadEnd(
                info.url().toString(),
                info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain ? info.errorCode() : 0);
            break;
        case QWebEngineLoadingInfo::LoadStoppedStatus:
            // A navigation that was cancelled before it committed: it neither loaded nor failed.
            break;
        }
    });
    QObject::connect(m_pPage, &QWebEnginePage::urlChanged, m_pPage,
                     [pEvents](const QUrl& url) { pEvents->OnEngineAddressChange(url.toString()); });
    QObject::connect(m_pPage, &QWebEnginePage::newWindowRequested, m_pPage,
                     [pEvents](QWebEngineNewWindowRequest& request) {
                         // Not opened here: the request lapses unless the receiver opens it elsewhere.
                         pEvents->OnEnginePopup(request.requestedUrl().toString());
                     });
    QObject::connect(
        m_pPage, &QWebEnginePage::certificateError, m_pPage, [pEvents](const QWebEngineCertificateError& error) {
            QWebEngineCertificateError decision = error;
            const bool bUnknownAuthority = error.type() == QWebEngineCertificateError::CertificateAuthorityInvalid;
            if (pEvents->OnEngineCertificateError(error.url(), bUnknownAuthority, error.certificateChain())) {
                decision.acceptCertificate();
            } else {
                decision.rejectCertificate();
            }
        });
    m_pView->show();
    m_pPage->load(start);
}

CEngineBrowser::~CEngineBrowser() {
    if (m_pPage) {
        m_pPage->Detach();
        QObject::disconnect(m_pPage, nullptr, m_pPage, nullptr);
    }
    delete m_pView.data();
    m_pEngine->BrowserEnded();
}

CEngine* g_pEngine = nullptr;

}  // namespace

extern "C" Q_DECL_EXPORT IBrowserEngine* lumadeskBrowserEngine(const STRU_BROWSER_ENGINE_SETTINGS& settings) {
    if (!g_pEngine) {
        g_pEngine = new CEngine(settings);
    }
    return g_pEngine;
}
