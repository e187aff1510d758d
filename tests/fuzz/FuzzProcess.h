#pragma once
// What a fuzz entry needs of the process under libFuzzer, where nothing has set it up: an application
// object (a widget one when the code under test may touch widgets, on the offscreen platform) and a home
// folder of its own for the files the code writes. Under the replay tests QtTest has made the application
// and CTest the home, and nothing is done.

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

inline void globalFuzzSetUpProcess(bool bWidgets) {
    static std::unique_ptr<QTemporaryDir> s_pHome;
    if (QCoreApplication::instance()) {
        return;
    }
    static int s_argc = 1;
    static char s_name[] = "fuzz";
    static char* s_argv[] = {s_name, nullptr};
    if (bWidgets) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(s_argc, s_argv);
    } else {
        new QCoreApplication(s_argc, s_argv);
    }
    s_pHome = std::make_unique<QTemporaryDir>();
    qputenv("HOME", s_pHome->path().toUtf8());
    qputenv("XDG_DATA_HOME", (s_pHome->path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (s_pHome->path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_CACHE_HOME", (s_pHome->path() + QStringLiteral("/cache")).toUtf8());
}
