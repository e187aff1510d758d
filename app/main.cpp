// The client program: brings the client up in a fixed order (later steps rely on earlier ones) and takes
// it down after the event loop has ended.

#include <QIcon>

#include "AnalyticsStartup.h"
#include "CameraShowMgr.h"
#include "CefApp.h"
#include "CrashReport.h"

#include "GlobalApplication.h"
#include "GlobalSetting.h"
#include "GlobalWidgetHelper.h"
#include "LogicUpdate.h"
#include "LumadeskDA.h"
#include "PBaseCameraStateMgr.h"
#include "QZClient.h"
#include "QZCommonShowDlg.h"
#include "RegionLanguageMgr.h"
#include "RendererProbe.h"
#include "SingleInstance.h"
#include "http/ClientTls.h"
#include "interface/QZInterface.h"
#include "log/QZLog.h"

int main(int argc, char* argv[]) {
    // The embedded browser runs its sub-processes from a program of its own, so this is never one of
    // them; the browser itself is loaded when first needed.
    const int iCefResult = globalCefInitialize(argc, argv);
    if (iCefResult >= 0) {
        return iCefResult;
    }
    // Crash reports for the whole life of the process.
    CCrashHandler::Install();

    // A second start wakes the running client and ends.
    if (globalIsAnotherInstanceRunning()) {
        globalCefShutdown();
        return 0;
    }

    CGlobalApplication app(argc, argv);
    CRegionLanguageMgr::GetInstance()->ApplyStartupSettings(&app);
    QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath() + "/plugins/");
    LogInit(globalGetLogsDir().toStdWString());
    // The system's authorities are read beside the window's build; every HTTPS request waits for them.
    globalStartLoadingClientTls();
    globalInstallCommonShowDlg();
    // The OpenGL renderer that decides how the live tiles draw is probed in a child process meanwhile.
    videoshow::startRendererProbe();

    // The launch and the machine are reported, and the run time counts, from before the window exists;
    // the run time leaves, cancelled, when the window closes.
    globalStartAnalytics();
    // Lookups made while the window is being built answer null; it is registered once it exists.
    g_pMainWindow = new QZClient(nullptr, {});
    globalSetInterfaceMgr(g_pMainWindow);
    // The bridge to the camera engine exists before the first device list arrives.
    CPBaseCameraStateMgr::GetInstance();
    // The owner of the live-view tiles answers the main window from now on.
    CCameraShowMgr::GetInstance();
    // Asks the service for a newer client; its question comes once the event loop runs.
    CLogicUpdate update(&app, g_pMainWindow);
    update.CheckUpdate();
    g_pMainWindow->Init();
    g_pMainWindow->show();
    // The icon of every window of the client (decoding its seven sizes takes a few milliseconds) comes once
    // the window is on screen.
    globalRunAfterFirstPaint(g_pMainWindow, [] {
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/QZClient/Resources/qzlogo_nimbo.ico")));
    });

    const int result = app.exec();

    // Nothing of the update flow may reach the window once it is gone, in the waits below neither.
    update.Stop();
    globalDestroyMainWindow();
    globalCefShutdown();
    // The analytics sent at close get one short period to leave.
    CLumadeskDA::Instance()->WaitForPendingRequests();
    return result;
}
