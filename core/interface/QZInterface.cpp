#include "QZInterface.h"

#include <atomic>

namespace {
// Atomic: the application's event hook asks for it on every thread that delivers events (Qt's network
// thread among them), while main() sets and clears it on the main thread.
std::atomic<IQZInterfaceMgr*> g_pInterfaceMgr{nullptr};
}

IQZInterfaceMgr* globalGetInterfaceMgr() {
    return g_pInterfaceMgr.load(std::memory_order_acquire);
}

void globalSetInterfaceMgr(IQZInterfaceMgr* pMgr) {
    g_pInterfaceMgr.store(pMgr, std::memory_order_release);
}
