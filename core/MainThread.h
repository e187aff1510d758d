#pragma once
// The contract of the classes that keep their state without locks because only the main (GUI) thread
// uses them. QZ_ASSERT_MAIN_THREAD() stops a debug build at a call from any other thread; release builds
// do not check. Before the application object exists (early start-up) every thread counts as main.

#include <QCoreApplication>
#include <QThread>

inline bool globalIsMainThread() {
    const QCoreApplication* pApp = QCoreApplication::instance();
    return !pApp || QThread::currentThread() == pApp->thread();
}

#define QZ_ASSERT_MAIN_THREAD() Q_ASSERT_X(globalIsMainThread(), Q_FUNC_INFO, "called off the main thread")
