#include "LogicFeedBack.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>

#include "GlobalHelper.h"
#include "GlobalJson.h"
#include "GlobalSetting.h"
#include "OwnFile.h"
#include "StartupGlobals.h"
#include "SystemInfo.h"
#include "http/SignedRequest.h"
#include "interface/IUIMainFrame.h"
#include "log/QZLog.h"
#include "session/QZUserInfoMgr.h"

namespace {

const wchar_t* const kLogName = L"NetworkLogic.log";

void AppendEntries(QString& strLine, const QMap<QString, QString>& mapInfo) {
    for (auto it = mapInfo.cbegin(); it != mapInfo.cend(); ++it) {
        strLine += it.key() + QLatin1Char('=') + it.value() + QStringLiteral("  ");
    }
}

}  // namespace

bool globalIsValidFeedbackContact(const QString& strContact) {
    // "-" stands last in the class, so it is itself and not a range.
    static const QRegularExpression pattern(QStringLiteral("^[a-zA-Z0-9_.@-]+$"));
    return pattern.match(strContact).hasMatch();
}

void CLogicFeedBack::SendGetUploadLogUrl(QString strAdvice, QString strContact, bool bSendLog) {
    m_strAdvice = strAdvice;
    m_strContact = strContact;
    m_bSendLog = bSendLog;
    const QUrl url =
        globalMakeSignedRequestUrl(QStringLiteral("v3/devices/upload_log"),
                                   {{QStringLiteral("file_ext"), QStringLiteral("pc_%1").arg(strContact)}});
    SendRequest(url, QStringLiteral(DEF_QZHTTP_REQUEST_URL_QuzenGetUpLoadLogUrl), true, STRU_HTTP_REQUEST_CONTEXT());
}

QString CLogicFeedBack::BuildUploadBody() const {
    QString body = QStringLiteral("ClientVer=%1\n").arg(globalGetClientVersion());
    QString machine;
    QMap<QString, QString> mapInfo;
    globalFillSystemInfo(mapInfo);
    AppendEntries(machine, mapInfo);
    mapInfo.clear();
    globalFillOperatingSystemInfo(mapInfo);
    AppendEntries(machine, mapInfo);
    mapInfo.clear();
    globalFillMemoryStatusInfo(mapInfo);
    AppendEntries(machine, mapInfo);
    body += machine + QLatin1Char('\n');
    body += QStringLiteral("userid=%1\n").arg(CQZUserInfoMgr::GetInstance()->GetUserInfo().userid);
    body += QStringLiteral("Advice=%1\n").arg(m_strAdvice);
    body += QStringLiteral("Contact=%1\n").arg(m_strContact);
    if (m_bSendLog) {
        body += QStringLiteral("ClientLog=\n") + ReadClientLog();
    }
    return body;
}

void CLogicFeedBack::SendUploadLog(QString strUploadUrl) {
    const QUrl url = QUrl::fromEncoded(strUploadUrl.toUtf8());
    PutRequest(url, BuildUploadBody().toUtf8(), QStringLiteral(DEF_QZHTTP_REQUEST_URL_QuzenUpLoadLog), false,
               STRU_HTTP_REQUEST_CONTEXT());
}

QString CLogicFeedBack::ReadClientLog() {
    // The newest lines are in the log itself; when it was started anew a moment ago, the rest of the tail is
    // at the end of the file it replaced.
    const QString path = globalGetLogsDir() + QLatin1String(qzlog::kClientLogName);
    QByteArray tail;
    for (const QString& name : {path, path + QLatin1String(qzlog::kRotatedSuffix)}) {
        // Only the client's own log is sent: what a link in its place leads to is not read.
        QFile file;
        if (!globalOpenOwnFileForReading(file, name)) {
            continue;
        }
        const qint64 want = DEF_FEEDBACK_LOG_TAIL_BYTES - tail.size();
        if (file.size() > want) {
            file.seek(file.size() - want);
        }
        tail.prepend(file.read(want));
        if (tail.size() >= DEF_FEEDBACK_LOG_TAIL_BYTES) {
            break;
        }
    }
    // The logging layer writes UTF-8; a character cut by the start of the tail becomes one replacement mark.
    return QString::fromUtf8(tail);
}

void CLogicFeedBack::ReportResult(int iResult) {
    if (IUIMainFrame* pMainFrame = globalGetInterface<IUIMainFrame>(DEF_QZ_INTERFACE_ID_UIMAINFRAME)) {
        pMainFrame->OnFeedBackResult(iResult);
    }
}

void CLogicFeedBack::DealHttpReplayJson(QString, QString strKey, cJSON* pRoot, const STRU_HTTP_REQUEST_CONTEXT&) {
    if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_QuzenGetUpLoadLogUrl)) {
        DealGetUploadLogUrlResult(pRoot);
    }
}

void CLogicFeedBack::DealGetUploadLogUrlResult(cJSON* pRoot) {
    const char* szSource = "CLogicFeedBack::DealGetUploadLogUrlResult";
    QZ_LOG(kLogName, enum_log_level_info, szSource, "%s", "enter");
    QString code;
    globalcJSON_GetString(pRoot, "code", code);
    if (code != QLatin1String("20000")) {
        QZ_LOG(kLogName, enum_log_level_error, szSource, "errorcode!=2000(%s)", qPrintable(code));
        ReportResult(0);
        return;
    }
    QString uploadUrl;
    if (!globalcJSON_GetString(pRoot, "uploadUrl", uploadUrl)) {
        QZ_LOG(kLogName, enum_log_level_error, szSource, "%s", "get uploadUrl fail");
        ReportResult(0);
        return;
    }
    // The body holds the user's id and log: it goes to an https address only, never to a local file.
    const QUrl url = QUrl::fromEncoded(uploadUrl.toUtf8());
    if (!globalIsHttpsAddress(url)) {
        QZ_LOG(kLogName, enum_log_level_error, szSource, "refused an upload address with scheme \"%s\"",
               qPrintable(url.scheme().toLower().left(32)));
        ReportResult(0);
        return;
    }
    SendUploadLog(uploadUrl);
}

void CLogicFeedBack::DealHttpReplayRaw(QString strKey, QNetworkReply* pReply, const STRU_HTTP_REQUEST_CONTEXT&) {
    if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_QuzenUpLoadLog)) {
        // Only a success status means the service stored the text: a redirect's body stored nothing.
        const QNetworkReply::NetworkError eError = globalGetReplyError(pReply);
        if (eError != QNetworkReply::NoError) {
            QZ_LOG(kLogName, enum_log_level_error, "CLogicFeedBack::DealHttpReplayRaw", "upload failed(%d, HTTP %d)",
                   int(eError), pReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
        }
        ReportResult(eError == QNetworkReply::NoError ? 1 : 0);
    }
}

void CLogicFeedBack::DealHttpReplayJsonError(QString, QString strKey, int iError, const STRU_HTTP_REQUEST_CONTEXT&) {
    QZ_LOG(kLogName, enum_log_level_error, "CLogicFeedBack::DealHttpReplayJsonError", "%s(%d)", qPrintable(strKey),
           iError);
    ReportResult(0);
}
