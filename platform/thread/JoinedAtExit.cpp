/*
 * Runs work on named threads and makes the end of the process wait for them, up to a limit.
 * globalRunJoinedAtExit puts the thread and its name on shared lists under one lock, and the
 * thread takes its name off when its work is done. JoinAll, reached from Qt's post routines, from
 * exit() or from globalEndAtOnceAfterJoinedThreads, asks listeners to return, waits for the list
 * of names to empty, then joins the threads, or ends the process with _Exit when the time is up.
 */
#include "JoinedAtExit.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <pthread.h>

#include "log/QZLog.h"

namespace {

struct STRU_JOINED_THREADS {
    std::mutex lock;
    std::condition_variable ended;
    std::vector<std::thread> listThreads;
    // The names of the threads whose work has not ended.
    std::vector<std::string> listRunning;
    // What tells the threads that listen until the end to return.
    std::vector<std::function<void()>> listAskToEnd;
    int iExitCode = 1;
};

// Never destroyed: a std::thread destroyed while still joinable ends the process.
STRU_JOINED_THREADS& JoinedThreads() {
    static auto* s_pThreads = new STRU_JOINED_THREADS;
    return *s_pThreads;
}

// bLogOpen: called as the application object goes, while the log is still open (at exit it may be gone).
void JoinAll(bool bLogOpen) {
    STRU_JOINED_THREADS& threads = JoinedThreads();
    std::vector<std::thread> listThreads;
    std::unique_lock<std::mutex> guard(threads.lock);
    // Taken over by this call, so when the wait of the application object is followed by the one
    // at exit, the second does not join the same threads again.
    listThreads.swap(threads.listThreads);
    for (const std::function<void()>& fnAskToEnd : threads.listAskToEnd) {
        fnAskToEnd();
    }
    threads.listAskToEnd.clear();
    if (!threads.ended.wait_for(guard, std::chrono::milliseconds(kJoinedAtExitLimitMs),
                                [&threads] { return threads.listRunning.empty(); })) {
        std::string strRunning;
        for (const std::string& strName : threads.listRunning) {
            strRunning += (strRunning.empty() ? "" : ", ") + strName;
        }
        if (bLogOpen) {
            QZ_LOG(L"NimboLumadeskIntl.log", enum_log_level_error, "JoinAll",
                   "%s still at work after %d ms: the program ends without them, with code %d", strRunning.c_str(),
                   kJoinedAtExitLimitMs, threads.iExitCode);
            qzlog::FlushRepeatedLines();
        } else {
            std::fprintf(stderr, "%s still at work after %d ms: the program ends without them\n", strRunning.c_str(),
                         kJoinedAtExitLimitMs);
        }
        std::fflush(nullptr);
        // Returning here would destroy threads that are still joinable, which ends the process
        // through std::terminate instead of with iExitCode.
        std::_Exit(threads.iExitCode);
    }
    guard.unlock();
    for (std::thread& thread : listThreads) {
        thread.join();
    }
}

void JoinAllAsApplicationGoes() {
    JoinAll(true);
}

void JoinAllAtExit() {
    JoinAll(false);
}

}  // namespace

void globalSetJoinedAtExitCode(int iCode) {
    const std::lock_guard<std::mutex> guard(JoinedThreads().lock);
    JoinedThreads().iExitCode = iCode;
}

void globalEndAtOnceAfterJoinedThreads(int iCode) {
    // Set first, so that a wait that runs out ends with the same code.
    globalSetJoinedAtExitCode(iCode);
    JoinAll(true);
    qzlog::FlushRepeatedLines();
    std::fflush(nullptr);
    std::_Exit(iCode);
}

void globalRunJoinedAtExit(const char* szName, std::function<void()> fn, std::function<void()> fnAskToEnd) {
    static const bool bJoinAtExit = std::atexit(&JoinAllAtExit) == 0;
    Q_UNUSED(bJoinAtExit);
    // Once in the list of the application object's end, whether it exists yet or not.
    qRemovePostRoutine(&JoinAllAsApplicationGoes);
    qAddPostRoutine(&JoinAllAsApplicationGoes);
    const std::lock_guard<std::mutex> guard(JoinedThreads().lock);
    // Listed before the thread exists and under the lock the thread needs at its end, so its name
    // is there when it looks for it.
    JoinedThreads().listRunning.emplace_back(szName);
    if (fnAskToEnd) {
        JoinedThreads().listAskToEnd.push_back(std::move(fnAskToEnd));
    }
    // Only the pointer to the name is captured: the characters must outlive the thread.
    JoinedThreads().listThreads.emplace_back([szName, fn = std::move(fn)] {
        pthread_setname_np(pthread_self(), szName);
        fn();
        STRU_JOINED_THREADS& threads = JoinedThreads();
        const std::lock_guard<std::mutex> guardEnded(threads.lock);
        threads.listRunning.erase(std::find(threads.listRunning.begin(), threads.listRunning.end(), szName));
        threads.ended.notify_all();
    });
}
