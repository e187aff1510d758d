/*
 * Holds process-wide pointers to four services, each handed in by its setter and read back by its
 * getter. A pointer is null until set, and a setter does not delete the object it replaces, so
 * ownership stays with the caller.
 */
#include "ICameraShowMgr.h"
#include "ICloudStorageDownloadMgr.h"
#include "ILogicAppConfig.h"

namespace {
ICameraShowMgr* g_pCameraShowMgr = nullptr;
IPBaseCameraStateMgr* g_pCameraStateMgr = nullptr;
ICloudStorageDownloadMgr* g_pCloudStorageDownloadMgr = nullptr;
}  // namespace

// Unlike the pointers above, this text has external linkage, so other sources can read and write
// it directly.
QString g_strSingleViewPinCode;

ICameraShowMgr* globalGetCameraShowMgr() {
    return g_pCameraShowMgr;
}

void globalSetCameraShowMgr(ICameraShowMgr* pMgr) {
    g_pCameraShowMgr = pMgr;
}

IPBaseCameraStateMgr* globalGetCameraStateMgr() {
    return g_pCameraStateMgr;
}

void globalSetCameraStateMgr(IPBaseCameraStateMgr* pMgr) {
    g_pCameraStateMgr = pMgr;
}

ICloudStorageDownloadMgr* globalGetCloudStorageDownloadMgr() {
    return g_pCloudStorageDownloadMgr;
}

void globalSetCloudStorageDownloadMgr(ICloudStorageDownloadMgr* pMgr) {
    g_pCloudStorageDownloadMgr = pMgr;
}

namespace {
ILogicAppConfig* g_pLogicAppConfig = nullptr;
}  // namespace

ILogicAppConfig* globalGetLogicAppConfig() {
    return g_pLogicAppConfig;
}

void globalSetLogicAppConfig(ILogicAppConfig* pLogic) {
    g_pLogicAppConfig = pLogic;
}
