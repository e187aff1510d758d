#pragma once
// The process-wide side of the embedded browser. The engine is Qt WebEngine, which starts its own helper
// program (QtWebEngineProcess) for its sub-processes, so the program is never one of them:
// globalCefInitialize only notes that the engine may be used and returns -1. The engine module is loaded,
// and its profile made, the first time a browser is needed (globalCefGetEngine), never at start-up.
// GUI thread only.

#include <QString>
#include <QUrl>

#include "BrowserEngine.h"

class CCefClientBase;

// The engine's render-side rules: a clicked link, in any frame, is not followed where it was clicked but
// sent to the browser side as the process message "linkClick", which loads it in the main frame.
class CCefApp {
public:
    // Every navigation of every frame; true cancels it (and then "linkClick" is on its way to the client).
    static bool OnBeforeNavigation(CCefClientBase* pClient, const QUrl& url, int iNavigationType);
};

// Always -1: the program is never an engine sub-process here. The arguments are not used.
int globalCefInitialize(int argc, char* argv[]);
// Ends the engine's profile if the engine was ever used; after the main window is gone, before the
// application object. At most once.
void globalCefShutdown();
// The engine, loaded on the first call; null when it cannot be loaded (logged once).
IBrowserEngine* globalCefGetEngine();
// Deletes every cookie of the engine's profile; nothing when the engine was never used.
void globalCefDeleteAllCookies();
// Replaces the engine (tests: a recording engine; null makes the next use load the module again).
void globalCefSetEngine(IBrowserEngine* pEngine);
// Tests: no engine, and the module counts as one that could not be loaded (nothing is loaded).
void globalCefSetEngineMissing();

// The engine's settings: its own texts in American English and requests asking for English pages,
// whatever the client's language; pages start on an opaque white background.
#define DEF_CEF_LOCALE "en-US"
#define DEF_CEF_ACCEPT_LANGUAGE "en"
#define DEF_CEF_BACKGROUND_COLOR 0xFFFFFFFF
