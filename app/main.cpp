// The client program: brings the client up in a fixed order (later steps rely on earlier ones) and takes
// it down after the event loop has ended.

#include <QIcon>
#include <QTimer>

#include "AnalyticsStartup.h"
#include "CameraShowMgr.h"
#include "CefApp.h"
#include "CrashReport.h"
#include "bus/SessionBusAhead.h"
#include "fonts/FontConfigAhead.h"

#include "GlobalApplication.h"
#include "GlobalSetting.h"
#include "GlobalWidgetHelper.h"
#include "LogicUpdate.h"
#include "LumadeskDA.h"
#include "PBaseCameraStateMgr.h"
#include "QZClient.h"
#include "QZClientDAMgr.h"
#include "QZCommonShowDlg.h"
#include "RegionLanguageMgr.h"
#include "RendererProbe.h"
#include "UnusedFoldersNotice.h"
#include "SessionEnd.h"
#include "SingleInstance.h"
#include "StartupMarks.h"
#include "UIQZLogin.h"
#include "http/ClientTls.h"
#include "http/QZHttpManager.h"
#include "interface/QZInterface.h"
#include "file/RunPlaces.h"
#include "log/QZLog.h"
#include "power/QZPowerMonitor.h"
#include "thread/JoinedAtExit.h"

int main(int argc, char* argv[]) {
    globalStartupMark("main");
    // The embedded browser runs its sub-processes from a program of its own, so this is never one of
    // them; the browser itself is loaded when first needed.
    const int iCefResult = globalCefInitialize(argc, argv);
    if (iCefResult >= 0) {
        return iCefResult;
    }
    // Where this run keeps its files, decided once before anything asks: the crash reports' folder, the
    // instance lock, the settings and the logs all follow it.
    platform::decideRunPlacesAndEnvironment();
    // Crash reports for the whole life of the process.
    CCrashHandler::Install();

    // A second start wakes the running client and ends.
    if (globalIsAnotherInstanceRunning()) {
        globalCefShutdown();
        return 0;
    }
    globalStartupMark("single-instance");
    globalKeepQtSettingsInDataFolder();
    // The font configuration loads while the application object starts.
    globalLoadFontConfigAhead();

    // A start with no display to show the window on ends in the application object's making: a plain line and
    // the exit status 1.
    globalBeginNoDisplayWatch(argv[0]);
    // Made where Qt finds no place to make a runtime folder of its own; the environment is the session's again
    // right after. Each variable changed is set already (TMPDIR by the start's step): it is replaced where it
    // stands, which the font configuration's thread may read meanwhile.
    const std::vector<std::pair<std::string, std::string>> listNoRuntime = platform::noRuntimeFolderForQt();
    std::vector<std::pair<std::string, std::string>> listKept;
    for (const auto& variable : listNoRuntime) {
        listKept.emplace_back(variable.first, std::getenv(variable.first.c_str()));
        ::setenv(variable.first.c_str(), variable.second.c_str(), 1);
    }
    CGlobalApplication app(argc, argv);
    for (const auto& variable : listKept) {
        ::setenv(variable.first.c_str(), variable.second.c_str(), 1);
    }
    globalEndNoDisplayWatch();
    // While the window is built: the session bus connects (Qt's accessibility asks for it at the first
    // texts), and the sign-in page's background picture decodes, each on a thread of its own.
    globalConnectSessionBusAhead();
    CUIQZLogin::DecodeBackgroundAhead();
    globalStartupMark("application");
    CRegionLanguageMgr::GetInstance()->ApplyStartupSettings(&app);
    globalStartupMark("language-font");
    QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath() + "/plugins/");
    LogInit(globalGetLogsDir().toStdWString());
    // A save that the program's end cut short before its rename left its temporary file; this is the one
    // running client, and none of its own saves is under way yet.
    if (const int iLeftovers = globalRemoveLeftoverSaveFiles()) {
        QZ_LOG(L"NimboLumadeskIntl.log", enum_log_level_info, "main", "removed %d unfinished saves", iLeftovers);
    }
    // A session bus that has not answered is left out of this run before anything asks for a bus; then the
    // system bus is joined on a thread of its own (for the notice of a suspend).
    globalSettleSessionBus();
    CQZPowerMonitor::ListenAhead();
    // Every HTTPS request waits for the system's authorities from here on; they are read once the window
    // has been painted, so that their reading (a good part of a processor for a while) leaves the window's
    // build alone.
    globalStartLoadingClientTls(ClientTlsStart::Held);
    globalInstallCommonShowDlg();
    globalStartupMark("log-tls");

    // The launch and the machine are reported, and the run time counts, from before the window exists;
    // the run time leaves, cancelled, when the window closes.
    globalStartAnalytics();
    globalStartupMark("analytics");
    // Lookups made while the window is being built answer null; it is registered once it exists.
    g_pMainWindow = new QZClient(nullptr, {});
    globalStartupMark("window-built");
    globalSetInterfaceMgr(g_pMainWindow);
    // The bridge to the camera engine exists before the first device list arrives.
    CPBaseCameraStateMgr::GetInstance();
    // The owner of the live-view tiles answers the main window from now on.
    CCameraShowMgr::GetInstance();
    globalStartupMark("camera-engine");
    // Asks the service for a newer client; its question comes once the event loop runs.
    CLogicUpdate update(&app, g_pMainWindow);
    update.CheckUpdate();
    globalStartupMark("update-check");
    g_pMainWindow->Init();
    globalStartupMark("window-init");
    g_pMainWindow->show();
    globalStartupMark("show");
    // Once the window is on screen: the reading of the system's authorities, the language and region in use
    // written back to the settings (a flushed rewrite of the file), the icon of every window of the client
    // (decoding its seven sizes takes a few milliseconds), the probe of the OpenGL renderer that decides how
    // the live tiles draw, in a child process that would otherwise load its driver while the window is built
    // (it answers long before the first live tile, which comes only after a sign-in), and the notice of the
    // client's folders that this run could not use.
    globalRunAfterFirstPaint(g_pMainWindow, [] {
        globalStartupMark("first-paint");
        globalReleaseClientTlsLoading();
        CRegionLanguageMgr::GetInstance()->StoreStartupSettings();
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/QZClient/Resources/qzlogo_nimbo.ico")));
        videoshow::startRendererProbe();
        // Over the window, from the event loop (the box waits for the user).
        QTimer::singleShot(0, [] { globalTellUnusedRootFolders(); });
    });

    // From the event loop on, the session's end (SIGTERM), a closed terminal (SIGHUP) and Ctrl-C (SIGINT) close
    // the window, asking nothing, and quit; until then nothing would read them, and they end the process as
    // they would any other.
    globalQuitOnTerminationSignals([] {
        if (!g_pMainWindow || g_pMainWindow->close()) {
            // The loop ends whatever else is on the screen: a quit() would first ask every window to close and
            // be cancelled by the first that refuses, as a popup refuses the window system's close (the update's
            // download dialog has no parent, and answers only its own buttons).
            QCoreApplication::exit(0);
        }
    });
    const int result = app.exec();
    globalSetJoinedAtExitCode(result);

    // Nothing of the update flow may reach the window once it is gone, in the waits below neither.
    update.Stop();
    globalDestroyMainWindow();
    globalCefShutdown();
    // The analytics sent at close get one short period to leave.
    CLumadeskDA::Instance()->WaitForPendingRequests();
    // The access managers of the process-wide singletons each run an HTTP thread whose event loop reads the
    // application object: they end before it goes (one read as it went ended the client by SIGSEGV).
    CQZHttpManager::GetInstance()->EndAccess();
    CQZClientDAMgr::Instance()->EndAccess();
    CLumadeskDA::Instance()->EndAccess();
    return result;
}
