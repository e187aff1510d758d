/*
 * Sends two start-up reports, opens the run-time event, then registers a callback that passes each
 * camera-group count on to CQZClientDAMgr.
 */
#include "AnalyticsStartup.h"

#include "LumadeskDA.h"
#include "QZClientDAMgr.h"
#include "cache/CameraGroupCache.h"

namespace {
void SendGroupCount(int iCount) {
    CQZClientDAMgr::Instance()->SendUserCameraGroupCount(iCount);
}
}  // namespace

void globalStartAnalytics() {
    CQZClientDAMgr::Instance()->SendAppLaunch();
    CQZClientDAMgr::Instance()->SendPCSystemInfo();
    CLumadeskDA::Instance()->StartStayOnTopTime();
    globalSetSendUserCameraGroupCountFunc(&SendGroupCount);
}
