#pragma once
// What a fuzz entry needs of the process under libFuzzer, where nothing has set it up: an application
// object (a widget one when the code under test may touch widgets, on the offscreen platform) and a home
// folder of its own for the files the code writes. Under the replay tests QtTest has made the application
// and CTest the home, and nothing is done.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

struct STRU_FUZZ_PROCESS {
    std::unique_ptr<QCoreApplication> pApplication;
    std::unique_ptr<QTemporaryDir> pHome;
};

inline STRU_FUZZ_PROCESS& globalFuzzProcess() {
    static STRU_FUZZ_PROCESS s_process;
    return s_process;
}

inline void globalFuzzSetUpProcess(bool bWidgets) {
    if (QCoreApplication::instance()) {
        return;
    }
    static int s_argc = 1;
    static char s_name[] = "fuzz";
    static char* s_argv[] = {s_name, nullptr};
    if (bWidgets) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        globalFuzzProcess().pApplication = std::make_unique<QApplication>(s_argc, s_argv);
    } else {
        globalFuzzProcess().pApplication = std::make_unique<QCoreApplication>(s_argc, s_argv);
    }
    const QString strHome = (globalFuzzProcess().pHome = std::make_unique<QTemporaryDir>())->path();
    qputenv("HOME", strHome.toUtf8());
    qputenv("XDG_DATA_HOME", (strHome + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (strHome + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_CACHE_HOME", (strHome + QStringLiteral("/cache")).toUtf8());
    // The user's runtime folder (the single-instance socket), private as the system makes it.
    const QString strRuntime = strHome + QStringLiteral("/runtime");
    QDir().mkpath(strRuntime);
    QFile::setPermissions(strRuntime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", strRuntime.toUtf8());
}

// The application object (its post routines join the client's helper threads) and the home folder; nothing
// when the replay tests made the application.
inline void globalFuzzTearDownProcess() {
    globalFuzzProcess().pApplication.reset();
    globalFuzzProcess().pHome.reset();
}
