#include "JoinedAtExit.h"

#include <QCoreApplication>

#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <pthread.h>

namespace {

struct STRU_JOINED_THREADS {
    std::mutex lock;
    std::vector<std::thread> listThreads;
};

// Never destroyed: a std::thread destroyed while still joinable ends the process.
STRU_JOINED_THREADS& JoinedThreads() {
    static auto* s_pThreads = new STRU_JOINED_THREADS;
    return *s_pThreads;
}

void JoinAll() {
    std::vector<std::thread> listThreads;
    {
        const std::lock_guard<std::mutex> guard(JoinedThreads().lock);
        listThreads.swap(JoinedThreads().listThreads);
    }
    for (std::thread& thread : listThreads) {
        thread.join();
    }
}

}  // namespace

void globalRunJoinedAtExit(const char* szName, std::function<void()> fn) {
    static const bool bJoinAtExit = std::atexit(&JoinAll) == 0;
    Q_UNUSED(bJoinAtExit);
    // Once in the list of the application object's end, whether it exists yet or not.
    qRemovePostRoutine(&JoinAll);
    qAddPostRoutine(&JoinAll);
    const std::lock_guard<std::mutex> guard(JoinedThreads().lock);
    JoinedThreads().listThreads.emplace_back([szName, fn = std::move(fn)] {
        pthread_setname_np(pthread_self(), szName);
        fn();
    });
}
