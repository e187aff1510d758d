#pragma once
// The usage reports of one tile's video, shared by the single view and the grid cells: a connection
// starts, the first picture arrives, the connection fails, the tile stops. Main thread only.

#include <QString>

#include "LumadeskDA.h"
#include "QZClientDAMgr.h"

// A tile enters state 0: a connection starts.
inline void globalDATileConnectStart(const QString& strId) {
    CQZClientDAMgr::Instance()->StartVideoLink(strId);
    CLumadeskDA::Instance()->StartCameraViewConnect(strId);
}

// The engine started the video: the watch time runs.
inline void globalDATileStarted(const QString& strId, bool bSDCard) {
    if (bSDCard) {
        CQZClientDAMgr::Instance()->StartVideoShowSDCardOnlineTime(strId);
    } else {
        CQZClientDAMgr::Instance()->StartVideoShowOnlineTime(strId);
    }
    CLumadeskDA::Instance()->StartCameraWatch(strId);
}

inline void globalDATileFirstFrame(const QString& strId, bool bSDCard, int iWidth, int iHeight,
                                   const QString& strConnectType, bool bAlone) {
    CQZClientDAMgr* pMgr = CQZClientDAMgr::Instance();
    globalDATileStarted(strId, bSDCard);
    pMgr->EndVideoLink(strId, 0, QString());
    CLumadeskDA::Instance()->EndCameraViewConnect(strId, 0);
    pMgr->StartVideoShowDetail(strId, QStringLiteral("%1x%2").arg(iWidth).arg(iHeight), strConnectType, bAlone);
}

// A failed connection (strError: the engine's code, "-200000" not authorised, "-200001" camera off).
inline void globalDATileFailed(const QString& strId, const QString& strError, bool bSDCard, bool bEndConnect) {
    CQZClientDAMgr* pMgr = CQZClientDAMgr::Instance();
    pMgr->EndVideoLink(strId, 1, strError);
    if (bSDCard) {
        pMgr->EndVideoShowSDCardOnlineTime(strId);
    } else {
        pMgr->EndVideoShowOnlineTime(strId);
    }
    CLumadeskDA::Instance()->EndCameraWatch(strId);
    if (bEndConnect) {
        CLumadeskDA::Instance()->EndCameraViewConnect(strId, 1);
    }
}

// The engine confirmed a pause: the watch time stops.
inline void globalDATilePaused(const QString& strId, bool bSDCard) {
    if (bSDCard) {
        CQZClientDAMgr::Instance()->EndVideoShowSDCardOnlineTime(strId);
    } else {
        CQZClientDAMgr::Instance()->EndVideoShowOnlineTime(strId);
    }
    CLumadeskDA::Instance()->EndCameraWatch(strId);
}

inline void globalDATileStopped(const QString& strId, bool bSingle) {
    CQZClientDAMgr* pMgr = CQZClientDAMgr::Instance();
    pMgr->EndVideoShowOnlineTime(strId);
    if (bSingle) {
        pMgr->EndVideoShowSDCardOnlineTime(strId);
    }
    pMgr->EndVideoShowDetail(strId);
    CLumadeskDA::Instance()->EndCameraWatch(strId);
    CLumadeskDA::Instance()->EndCameraViewConnect(strId, 2);
}
