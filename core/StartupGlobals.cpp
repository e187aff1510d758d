/*
 * Keeps the client's version text, two shared strings and the last accepted PIN with its camera, a
 * pair written and read under one mutex so that no thread sees one camera's PIN beside another's
 * id.
 */
#include "StartupGlobals.h"

#include <QMutex>
#include <QMutexLocker>

QString g_strDefaultWebUrl = QStringLiteral("about:blank");
QString g_strAppConfigJson;

namespace {

const QString g_strClientVersion = QStringLiteral("1.0.0.0_202003271500");

QMutex g_mutexPinCode;
QString g_strPinCodeUid;
QString g_strPinCode;

}  // namespace

QString globalGetClientVersion() {
    return g_strClientVersion;
}

void globalSetLastAcceptedPinCode(const QString& strUid, const QString& strPinCode) {
    QMutexLocker locker(&g_mutexPinCode);
    g_strPinCodeUid = strUid;
    g_strPinCode = strPinCode;
}

QString globalGetLastAcceptedPinCode(const QString& strUid) {
    QMutexLocker locker(&g_mutexPinCode);
    // An empty id gets no PIN, even if one was stored under an empty id.
    return (!strUid.isEmpty() && strUid == g_strPinCodeUid) ? g_strPinCode : QString();
}

void globalClearLastAcceptedPinCode() {
    globalSetLastAcceptedPinCode(QString(), QString());
}
