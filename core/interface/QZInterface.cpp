#include "QZInterface.h"

namespace {
IQZInterfaceMgr* g_pInterfaceMgr = nullptr;
}

IQZInterfaceMgr* globalGetInterfaceMgr() {
    return g_pInterfaceMgr;
}

void globalSetInterfaceMgr(IQZInterfaceMgr* pMgr) {
    g_pInterfaceMgr = pMgr;
}
