#include "CefApp.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QOpenGLContext>
#include <QVariantList>

#include "CefClientBase.h"
#include "log/QZLog.h"
#include "module/ModuleLoader.h"

// Qt WebEngine draws through an OpenGL context shared with Qt's own; Qt makes that context at start-up
// only when asked before the application object exists (AA_ShareOpenGLContexts), which costs every
// start the creation of a context. The engine here is loaded later, so the shared context is made then,
// with the setter QtGui exports for exactly this (it has no public declaration).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* pContext);

namespace {

const wchar_t* const kLogName = L"NimboLumadeskIntl.log";
const wchar_t* const kEngineLogName = L"cefdebug.log";

void EngineLogLine(const QString& strLine) {
    qzlog::WriteOwnLine(kEngineLogName, strLine.toStdString());
}

bool g_bLoadFailed = false;
IBrowserEngine* g_pEngine = nullptr;

bool MakeSharedOpenGLContext() {
    if (QOpenGLContext::globalShareContext()) {
        return true;
    }
    auto* pContext = new QOpenGLContext(qApp);
    if (!pContext->create()) {
        delete pContext;
        return false;
    }
    qt_gl_set_global_share_context(pContext);
    return true;
}

IBrowserEngine* LoadEngine() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        return nullptr;
    }
    if (!MakeSharedOpenGLContext()) {
        QZ_LOG(kLogName, enum_log_level_error, "globalCefGetEngine", "%s", "no OpenGL context for the browser");
        return nullptr;
    }
    std::string strError;
    auto pfnEntry = reinterpret_cast<typeBrowserEngineEntry>(
        platform::loadModuleEntry(DEF_BROWSER_ENGINE_MODULE, DEF_BROWSER_ENGINE_ENTRY, &strError));
    if (!pfnEntry) {
        QZ_LOG(kLogName, enum_log_level_error, "globalCefGetEngine", "browser engine not loaded: %s", strError.c_str());
        return nullptr;
    }
    STRU_BROWSER_ENGINE_SETTINGS settings;
    settings.strLocale = QStringLiteral(DEF_CEF_LOCALE);
    settings.strAcceptLanguage = QStringLiteral(DEF_CEF_ACCEPT_LANGUAGE);
    settings.background = QColor::fromRgba(DEF_CEF_BACKGROUND_COLOR);
    settings.pfnLogLine = &EngineLogLine;
    return pfnEntry(settings);
}

}  // namespace

bool CCefApp::OnBeforeNavigation(CCefClientBase* pClient, const QUrl& url, int iNavigationType) {
    if (iNavigationType != enum_browser_navigation_link_clicked || !pClient) {
        return false;
    }
    // Delivered later, as a message between processes would be: the engine is still inside this
    // navigation's decision.
    const QString strUrl = url.toString();
    QMetaObject::invokeMethod(
        pClient, [pClient, strUrl]() { pClient->OnProcessMessageReceived(QStringLiteral("linkClick"), {strUrl}); },
        Qt::QueuedConnection);
    return true;
}

int globalCefInitialize(int argc, char* argv[]) {
    (void)argc;
    (void)argv;
    return -1;
}

void globalCefShutdown() {
    if (g_pEngine) {
        g_pEngine->Shutdown();
        g_pEngine = nullptr;
    }
}

IBrowserEngine* globalCefGetEngine() {
    if (!g_pEngine && !g_bLoadFailed) {
        g_pEngine = LoadEngine();
        g_bLoadFailed = g_pEngine == nullptr;
    }
    return g_pEngine;
}

void globalCefDeleteAllCookies() {
    if (g_pEngine) {
        g_pEngine->DeleteAllCookies();
    }
}

void globalCefSetEngine(IBrowserEngine* pEngine) {
    g_pEngine = pEngine;
    g_bLoadFailed = false;
}

void globalCefSetEngineMissing() {
    g_pEngine = nullptr;
    g_bLoadFailed = true;
}
