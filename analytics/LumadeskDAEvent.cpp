/*
 * Turns the tracker's events into request addresses. Each BuildUrl that yields a request lays down
 * the common address first, adds the camera's "csn" where the event belongs to one camera, then
 * adds the "data" entry last. BuildPayload puts the entry together from the virtual name and
 * result text, so a subclass changes the wording without touching the layout. Timed events measure
 * from their construction to the moment their address is built, and a group owns the members it
 * still holds.
 */
#include "LumadeskDAEvent.h"

#include "DARequest.h"
#include "GlobalClock.h"

QString CLumadeskDAEvent::GetResultText() {
    switch (m_iResult) {
    case 0:
        return QStringLiteral("success");
    case 1:
        return QStringLiteral("fail");
    case 2:
        return QStringLiteral("cancel");
    default:
        return QStringLiteral("enum_cancel");
    }
}

// GetResultText is virtual, so an event with its own result words, such as
// CLumadeskDAEventOnce_CameraViewStatus, gets them into the entry without overriding this method.
QString CLumadeskDAEvent::BuildPayload(const QString& strType, const QString& strName, const QStringList& listPairs) {
    return globalDABuildEntryJson(strType, strName, listPairs, true, GetResultText());
}

void CLumadeskDAEventOnce::BuildUrl(QUrl* pOut) {
    globalDABuildRequestUrl(pOut);
    globalDAAddQueryItem(pOut, QStringLiteral("data"), BuildPayload(QStringLiteral("e"), GetName()));
}

// The clock starts at construction, so the object has to be created when the measured span begins.
CLumadeskDAEventOnlineTime::CLumadeskDAEventOnlineTime() : m_i64StartMs(globalGetCurrentMSecsSinceEpoch()) {}

QString CLumadeskDAEventOnlineTime::ElapsedText() const {
    // Read at call time, not when a result is set: an event created at 1000 and built at 3500
    // reports "2500".
    return QString::number(globalGetCurrentMSecsSinceEpoch() - m_i64StartMs);
}

void CLumadeskDAEventOnlineTime::BuildUrl(QUrl* pOut) {
    globalDABuildRequestUrl(pOut);
    globalDAAddQueryItem(pOut, QStringLiteral("data"),
                         BuildPayload(QStringLiteral("n"), GetName(), {QStringLiteral("v"), ElapsedText()}));
}

CLumadeskDAEvent_Group::~CLumadeskDAEvent_Group() {
    for (CLumadeskDAEvent* pMember : std::as_const(m_mapMembers)) {
        // Only members still in the map are released; one handed out by TakeMember belongs to its
        // taker.
        pMember->Release();
    }
}

void CLumadeskDAEvent_Group::SetMember(const QString& strDeviceId, CLumadeskDAEvent* pMember) {
    if (CLumadeskDAEvent* pOld = m_mapMembers.value(strDeviceId)) {
        pOld->Release();
    }
    m_mapMembers.insert(strDeviceId, pMember);
}

CLumadeskDAEvent* CLumadeskDAEvent_Group::TakeMember(const QString& strDeviceId) {
    return m_mapMembers.take(strDeviceId);
}

void CLumadeskDAEventOnce_CameraViewStatus::BuildUrl(QUrl* pOut) {
    globalDABuildRequestUrl(pOut);
    globalDAAddQueryItem(pOut, QStringLiteral("csn"), m_strDeviceId);
    globalDAAddQueryItem(pOut, QStringLiteral("data"),
                         BuildPayload(QStringLiteral("e"), GetName(),
                                      {QStringLiteral("way"), globalDAGetCameraEngineType(m_strDeviceId)}));
}

QString CLumadeskDAEventOnce_CameraViewStatus::GetResultText() {
    switch (m_iResult) {
    case 0:
        return QStringLiteral("success");
    case 1:
        return QStringLiteral("error_notconnect");
    case 2:
        return QStringLiteral("bad_closewindow");
    default:
        return QStringLiteral("enum_cancel");
    }
}

void CLumadeskDAEventOnlineTime_CameraViewConnectTime::BuildUrl(QUrl* pOut) {
    globalDABuildRequestUrl(pOut);
    globalDAAddQueryItem(pOut, QStringLiteral("csn"), m_strDeviceId);
    globalDAAddQueryItem(pOut, QStringLiteral("data"),
                         BuildPayload(QStringLiteral("n"), GetName(),
                                      {QStringLiteral("v"), ElapsedText(), QStringLiteral("way"),
                                       globalDAGetCameraEngineType(m_strDeviceId), QStringLiteral("model"),
                                       globalDAGetModelCode(m_strDeviceId)}));
}

void CLumadeskDAEventOnlineTime_CameraWatchDuration::BuildUrl(QUrl* pOut) {
    globalDABuildRequestUrl(pOut);
    globalDAAddQueryItem(pOut, QStringLiteral("csn"), m_strDeviceId);
    globalDAAddQueryItem(pOut, QStringLiteral("data"),
                         BuildPayload(QStringLiteral("n"), GetName(),
                                      {QStringLiteral("v"), ElapsedText(), QStringLiteral("model"),
                                       globalDAGetModelCode(m_strDeviceId)}));
}
