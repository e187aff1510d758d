#include "LogicUpdate.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrlQuery>

#include "ClientConfig.h"
#include "GlobalClock.h"
#include "GlobalHelper.h"
#include "GlobalJson.h"
#include "GlobalSetting.h"
#include "GlobalWidgetHelper.h"
#include "OwnFile.h"
#include "QZClient.h"
#include "QZCommonShowDlg.h"
#include "RegionLanguageMgr.h"
#include "StartupGlobals.h"
#include "UIUpdateDialogs.h"
#include "http/ApiUrl.h"
#include "http/ClientTls.h"
#include "http/LogicHttpBase.h"
#include "http/QZHttpManager.h"
#include "http/ReplySizeCap.h"
#include "http/SendOnce.h"
#include "interface/IUIDeviceList.h"
#include "log/QZLog.h"
#include "shell/QZInstallerLauncher.h"

namespace {

const char* const kUpgradeRequestName = "DEF_UPDATE_HTTPURL_TYPE_upgrade";

void Log(int iLevel, const char* szStep, const char* szFormat, const QString& strValue = QString()) {
    const std::string source = std::string("CLogicUpdate::") + szStep;
    if (strValue.isNull()) {
        QZ_LOG(DEF_UPDATE_LOG_NAME, iLevel, source, "%s", szFormat);
    } else {
        QZ_LOG(DEF_UPDATE_LOG_NAME, iLevel, source, szFormat, qPrintable(strValue));
    }
}

// The "protocol" item: which server class the current API base belongs to.
QString ProtocolOfApiBase() {
    const CClientConfig& config = CClientConfig::GetInstance();
    if (g_strApiBaseUrl == config.GetApiBaseUrl(enum_server_class_EU)) {
        return QStringLiteral("rweu");
    }
    if (g_strApiBaseUrl == config.GetApiBaseUrl(enum_server_class_Asia)) {
        return QStringLiteral("aws");
    }
    return QStringLiteral("rwus");
}

// What the download holds in memory at most before it is written to the file: the network waits for it.
const qint64 kDownloadReadBufferBytes = 1024 * 1024;

// Shows a top-level window in front of the others, out of the minimised state.
void BringForward(QWidget* pWindow) {
    pWindow->show();
    pWindow->setWindowState(pWindow->windowState() & ~Qt::WindowMinimized);
    pWindow->raise();
    pWindow->activateWindow();
}

QString StripLeadingBreak(const QString& strText) {
    if (strText.startsWith(QLatin1String("\r\n"))) {
        return strText.mid(2);
    }
    if (strText.startsWith(QLatin1Char('\n'))) {
        return strText.mid(1);
    }
    return strText;
}

}  // namespace

CLogicUpdate::CLogicUpdate(QApplication* pApp, QZClient* pMainWindow)
    : m_pNetworkManager(new QNetworkAccessManager), m_pApp(pApp), m_pMainWindow(pMainWindow) {
    // The installer waits in a folder only this user can enter (the getter makes it so, and never through a
    // link).
    const QString folder = globalGetUpdateDir();
    m_strLocalPath = QDir(folder).filePath(QStringLiteral(DEF_UPDATE_INSTALLER_NAME DEF_UPDATE_INSTALLER_SUFFIX));
    m_pNetworkManager->setCache(nullptr);
    connect(m_pNetworkManager, &QNetworkAccessManager::finished, this, &CLogicUpdate::slots_HttpReqReplyFinished);
    connect(m_pNetworkManager, &QNetworkAccessManager::sslErrors, this, &CLogicUpdate::slot_sslErrors);
    if (m_pMainWindow) {
        connect(m_pMainWindow, &QZClient::signal_wakeUpHeld, this, &CLogicUpdate::slot_wakeUp);
    }
}

CUIUpdateDownload* CLogicUpdate::DownloadDialog() {
    if (!m_pDownloadDlg) {
        m_pDownloadDlg = new CUIUpdateDownload;
        connect(m_pDownloadDlg, &CUIUpdateDownload::signal_btnClickClose, this,
                &CLogicUpdate::slot_downloaduiBtnClickClose);
        connect(m_pDownloadDlg, &CUIUpdateDownload::signal_btnClickReDownd, this,
                &CLogicUpdate::slot_downloaduiBtnClickReDownload);
        const QRect rect = globalCalcPopupRect(m_pDownloadDlg, m_pMainWindow);
        if (!rect.isNull()) {
            m_pDownloadDlg->setGeometry(rect);
        }
    }
    return m_pDownloadDlg;
}

CLogicUpdate::~CLogicUpdate() {
    disconnect(m_pNetworkManager, nullptr, this, nullptr);
    delete m_pNetworkManager;
    delete m_pDownloadDlg;
}

QNetworkRequest CLogicUpdate::MakeRequest(const QUrl& url) const {
    QNetworkRequest request(url);
    request.setSslConfiguration(globalMakeClientSslConfiguration());
    request.setTransferTimeout(globalGetConfiguredTransferTimeoutMs());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    globalAskForUncodedReply(request);
    return request;
}

void CLogicUpdate::CheckUpdate() {
    QUrl url = globalMakeApiUrlWithQuery(QStringLiteral("vmanager/upgrade/pc"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("sname"), QStringLiteral("pc-client-nimbo"));
    query.addQueryItem(QStringLiteral("protocol"), ProtocolOfApiBase());
    query.addQueryItem(QStringLiteral("version"), globalGetClientVersion());
    url.setQuery(query);
    // Asked at start-up: the question leaves once the client's trust is read, without the GUI thread waiting.
    globalWhenClientTlsReady(this, [this, url] {
        if (m_bStopped) {
            return;
        }
        // A check whose connection closes before the answer fails and is tried again as any failed check is,
        // never sent again unseen by the access manager.
        QNetworkReply* pReply = globalSendOnce(m_pNetworkManager, MakeRequest(url), "GET");
        pReply->setObjectName(QLatin1String(kUpgradeRequestName));
        // The reply is read whole once it has come: it is held within the size of any JSON reply.
        globalCapReplyBody(pReply, DEF_QZHTTP_MAX_REPLY_BYTES, [](qint64 i64Bytes) {
            QZ_LOG(DEF_UPDATE_LOG_NAME, enum_log_level_error, "CLogicUpdate::CheckUpdate",
                   "reply aborted: %lld bytes, at most %lld", static_cast<long long>(i64Bytes),
                   static_cast<long long>(DEF_QZHTTP_MAX_REPLY_BYTES));
        });
    });
}

void CLogicUpdate::Stop() {
    Log(enum_log_level_info, "Stop", "enter");
    m_bStopped = true;
    disconnect(m_pNetworkManager, nullptr, this, nullptr);
    const bool bDownloading = m_pReplyDownload != nullptr;
    m_pReplyDownload = nullptr;
    // The access manager owns its replies.
    for (QNetworkReply* pReply : m_pNetworkManager->findChildren<QNetworkReply*>()) {
        disconnect(pReply, nullptr, this, nullptr);
        pReply->abort();
    }
    if (bDownloading) {
        DiscardLocalFile();
    }
    // No one waits for the desktop's answer any more. An opener still running goes on: a program it started
    // may hold the installer.
    delete m_pHandOver;
    m_pHandOver = nullptr;
}

void CLogicUpdate::slots_HttpReqReplyFinished(QNetworkReply* pReply) {
    if (pReply->objectName() == QLatin1String(kUpgradeRequestName)) {
        DealResultUpgrade(pReply);
    } else if (pReply == m_pReplyDownload) {
        DealResultDownload(pReply);
    }
    pReply->deleteLater();
}

void CLogicUpdate::slot_sslErrors(QNetworkReply* pReply, QList<QSslError> listErrors) {
    // The errors stand: the reply fails with them.
    for (const QSslError& error : listErrors) {
        QZ_LOG(DEF_UPDATE_LOG_NAME, enum_log_level_error, "CLogicUpdate::slot_sslErrors", "%s(%s)",
               qPrintable(pReply->url().host()), qPrintable(error.errorString()));
    }
}

void CLogicUpdate::RetryCheck() {
    ++m_iCheckAttempts;
    if (m_iCheckAttempts < DEF_UPDATE_CHECK_MAX_ATTEMPTS) {
        CheckUpdate();
    } else {
        emit signal_checkFinished();
    }
}

bool CLogicUpdate::ReadUpgradeReply(const QByteArray& body, STRU_UPDATE_OFFER* pOffer) {
    const char* szStep = "DealResultUpgrade";
    cJSON* pRoot = cJSON_ParseWithLength(body.constData(), size_t(body.size()));
    if (!pRoot) {
        Log(enum_log_level_error, szStep, "lpRoot == NULL(%s)", QLatin1String(kUpgradeRequestName));
        return false;
    }
    int code = 0;
    if (!globalcJSON_GetInt(pRoot, "code", code)) {
        Log(enum_log_level_error, szStep, "get code fail");
        cJSON_Delete(pRoot);
        return false;
    }
    if (code != 20000) {
        Log(enum_log_level_error, szStep, "code!=20000(%s)", QString::number(code));
        cJSON_Delete(pRoot);
        return false;
    }
    QString needUpdate;
    QString forceUpdate;
    QString notes;
    globalcJSON_GetString(pRoot, "message", notes);
    pOffer->strNotes = StripLeadingBreak(notes);
    globalcJSON_GetString(pRoot, "md5Code", pOffer->strMd5);
    globalcJSON_GetString(pRoot, "needUpdate", needUpdate);
    globalcJSON_GetString(pRoot, "forceUpdate", forceUpdate);
    globalcJSON_GetString(pRoot, "downloadPath", pOffer->strDownloadPath);
    cJSON_Delete(pRoot);
    pOffer->bNeeded = needUpdate == QLatin1String("true");
    pOffer->bForced = forceUpdate == QLatin1String("true");
    return true;
}

void CLogicUpdate::DealResultUpgrade(QNetworkReply* pReply) {
    // A reply with a status other than 2xx fails the check, whatever its body: a redirect is not followed.
    const QNetworkReply::NetworkError eError = globalGetReplyError(pReply);
    if (eError != QNetworkReply::NoError) {
        QZ_LOG(DEF_UPDATE_LOG_NAME, enum_log_level_error, "CLogicUpdate::DealResultUpgrade", "%s(%d, status %d)",
               "Send Http Fail", int(eError), pReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
        RetryCheck();
        return;
    }
    STRU_UPDATE_OFFER offer;
    if (!ReadUpgradeReply(pReply->readAll(), &offer)) {
        RetryCheck();
        return;
    }
    m_strNotes = offer.strNotes;
    m_strMd5 = offer.strMd5;
    if (!offer.bNeeded || offer.strDownloadPath.isEmpty()) {
        emit signal_checkFinished();
        return;
    }
    // The installer is run once it is here: it comes over https only, never from a local file.
    const QUrl downloadUrl(offer.strDownloadPath);
    if (!globalIsHttpsAddress(downloadUrl)) {
        Log(enum_log_level_error, "DealResultUpgrade", "refused a download address with scheme \"%s\"",
            downloadUrl.scheme().toLower().left(32));
        emit signal_checkFinished();
        return;
    }
    m_strDownloadUrl = offer.strDownloadPath + QStringLiteral(DEF_UPDATE_INSTALLER_NAME);
    // The offer waits for a box of the start-up that is up (the notice of folders out of reach), never covers it.
    Log(enum_log_level_info, "DealResultUpgrade", "update offered (forced: %s)",
        QLatin1String(offer.bForced ? "true" : "false"));
    const QPointer<CLogicUpdate> pThis(this);
    const bool bForced = offer.bForced;
    globalShowInTurn([pThis, bForced] {
        if (pThis && !pThis->m_bStopped) {
            pThis->DealCompleteUpdate(bForced);
        }
    });
}

void CLogicUpdate::DealCompleteUpdate(bool bForced) {
    Log(enum_log_level_info, "DealCompleteUpdate", "enter");
    if (m_pMainWindow) {
        m_pMainWindow->SetActivateEnabled(false);
    }
    CUIUpdateAffirm affirm(m_strNotes, bForced, m_pMainWindow);
    const QRect rect = globalCalcPopupRect(&affirm, m_pMainWindow);
    if (!rect.isNull()) {
        affirm.setGeometry(rect);
    }
    affirm.exec();
    const bool accepted = affirm.GetResult() == DEF_UPDATE_AFFIRM_DOWNLOAD;
    if (!accepted) {
        if (bForced) {
            if (m_pMainWindow) {
                m_pMainWindow->close();
            }
        } else if (m_pMainWindow) {
            m_pMainWindow->SetActivateEnabled(true);
        }
        emit signal_checkFinished();
        return;
    }
    m_bForced = bForced;
    // The client must outlive its main window until the installer has been checked and started.
    QApplication::setQuitOnLastWindowClosed(false);
    CUIUpdateDownload* pDownloadDlg = DownloadDialog();
    pDownloadDlg->SetState(CUIUpdateDownload::enum_state_downloading);
    pDownloadDlg->SetProgress(0);
    pDownloadDlg->show();
    if (m_pMainWindow) {
        m_pMainWindow->close();
    }
    SendDownLoad();
}

void CLogicUpdate::DiscardLocalFile() {
    m_localFile.close();
    QFile::remove(m_strLocalPath);
}

void CLogicUpdate::SendDownLoad() {
    Log(enum_log_level_info, "SendDownLoad", "enter");
    if (m_pReplyDownload) {
        QNetworkReply* pOld = m_pReplyDownload;
        m_pReplyDownload = nullptr;
        pOld->abort();
    }
    m_bInstallerKept = false;
    DiscardLocalFile();
    m_localFile.setFileName(globalHeldPath(m_strLocalPath));
    if (!m_localFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        Log(enum_log_level_error, "SendDownLoad", "%s", QStringLiteral("LocalFile is not open"));
        DealCompleteDownload(false, tr("The update cannot be saved on this computer."));
        return;
    }
    m_localFile.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    m_i64InstallerBytes = 0;
    // The installer goes to its file as it comes: what waits in memory stays within the read buffer, and an
    // installer announced beyond its largest size fails at once. Over HTTP/2 the access manager would take
    // the body as fast as it comes whatever the read buffer; over HTTP/1.1 a full buffer holds the connection.
    QNetworkRequest request = MakeRequest(QUrl(m_strDownloadUrl));
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    m_pReplyDownload = m_pNetworkManager->get(request);
    m_pReplyDownload->setReadBufferSize(kDownloadReadBufferBytes);
    globalCapReplyBody(m_pReplyDownload, DEF_UPDATE_MAX_INSTALLER_BYTES, [](qint64 i64Bytes) {
        QZ_LOG(DEF_UPDATE_LOG_NAME, enum_log_level_error, "CLogicUpdate::SendDownLoad",
               "download aborted: %lld bytes announced, at most %lld", static_cast<long long>(i64Bytes),
               static_cast<long long>(DEF_UPDATE_MAX_INSTALLER_BYTES));
    });
    connect(m_pReplyDownload, &QNetworkReply::readyRead, this, &CLogicUpdate::slot_HttpReadyRead);
    connect(m_pReplyDownload, &QNetworkReply::downloadProgress, this, &CLogicUpdate::slot_updateDataReadProgress);
}

void CLogicUpdate::slot_HttpReadyRead() {
    if (!m_pReplyDownload) {
        Log(enum_log_level_error, "slot_HttpReadyRead", "%s", QStringLiteral("m_pReplyDownload==NULL"));
        return;
    }
    if (!m_localFile.isOpen()) {
        Log(enum_log_level_error, "slot_HttpReadyRead", "%s", QStringLiteral("LocalFile is not open"));
        return;
    }
    // Past its largest size the download is aborted, and finishes as a failed one; a file that cannot hold
    // it ends it at once (trying the rest would only fail the same way).
    switch (KeepArrivedBytes(m_pReplyDownload)) {
    case enum_arrived::too_large:
        m_pReplyDownload->abort();
        break;
    case enum_arrived::not_saved:
        FailUnsaved();
        break;
    case enum_arrived::kept:
        break;
    }
}

CLogicUpdate::enum_arrived CLogicUpdate::KeepArrivedBytes(QNetworkReply* pReply) {
    const QByteArray bytes = pReply->readAll();
    m_i64InstallerBytes += bytes.size();
    if (m_i64InstallerBytes > DEF_UPDATE_MAX_INSTALLER_BYTES) {
        QZ_LOG(DEF_UPDATE_LOG_NAME, enum_log_level_error, "CLogicUpdate::KeepArrivedBytes",
               "the installer passed %lld bytes", static_cast<long long>(DEF_UPDATE_MAX_INSTALLER_BYTES));
        return enum_arrived::too_large;
    }
    return m_localFile.write(bytes) == bytes.size() ? enum_arrived::kept : enum_arrived::not_saved;
}

void CLogicUpdate::FailUnsaved() {
    QZ_LOG(DEF_UPDATE_LOG_NAME, enum_log_level_error, "CLogicUpdate::FailUnsaved",
           "the installer file took %lld of %lld bytes: %s", static_cast<long long>(m_localFile.size()),
           static_cast<long long>(m_i64InstallerBytes), qPrintable(m_localFile.errorString()));
    // The reply's end is no longer the download's.
    if (QNetworkReply* pReply = m_pReplyDownload) {
        m_pReplyDownload = nullptr;
        pReply->abort();
    }
    DiscardLocalFile();
    DealCompleteDownload(false, tr("The update cannot be saved on this computer."));
}

void CLogicUpdate::slot_updateDataReadProgress(qint64 i64BytesRead, qint64 i64TotalBytes) {
    if (i64TotalBytes > 0 && m_pDownloadDlg) {
        m_pDownloadDlg->SetProgress(int(i64BytesRead * 100 / i64TotalBytes));
    }
}

void CLogicUpdate::DealResultDownload(QNetworkReply* pReply) {
    Log(enum_log_level_info, "DealResultDownload", "enter");
    m_pReplyDownload = nullptr;
    // A reply with a status other than 2xx is a failed download whatever its body: a redirect is not followed.
    const QNetworkReply::NetworkError eError = globalGetReplyError(pReply);
    if (eError != QNetworkReply::NoError) {
        QZ_LOG(DEF_UPDATE_LOG_NAME, enum_log_level_error, "CLogicUpdate::DealResultDownload", "%s(%d, status %d)",
               "send requset fail", int(eError), pReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
    }
    // The body of a failed reply is not the installer's: none of it is written.
    const bool bFailed = eError != QNetworkReply::NoError;
    const enum_arrived eArrived = bFailed ? enum_arrived::kept : KeepArrivedBytes(pReply);
    if (bFailed || eArrived == enum_arrived::too_large) {
        DiscardLocalFile();
        DealCompleteDownload(false, tr("Download failed, please try again"));
        return;
    }
    if (eArrived == enum_arrived::not_saved || !m_localFile.flush()) {
        FailUnsaved();
        return;
    }
    m_localFile.close();
    QFile file(m_strLocalPath);
    QString digest;
    if (file.open(QIODevice::ReadOnly)) {
        QCryptographicHash hash(QCryptographicHash::Md5);
        hash.addData(&file);
        digest = QString::fromLatin1(hash.result().toHex());
    }
    // Hexadecimal digits mean the same in either case.
    if (digest.isEmpty() || digest.compare(m_strMd5.trimmed(), Qt::CaseInsensitive) != 0) {
        QZ_LOG(DEF_UPDATE_LOG_NAME, enum_log_level_error, "CLogicUpdate::DealResultDownload",
               "%s,servermd5=%s,calmd5=%s", "md5 different", qPrintable(m_strMd5), qPrintable(digest));
        QFile::remove(m_strLocalPath);
        DealCompleteDownload(false, tr("The file was damaged and deleted"));
        return;
    }
    DealCompleteDownload(true);
}

void CLogicUpdate::DealCompleteDownload(bool bOk, const QString& strFailure) {
    Log(enum_log_level_info, "DealCompleteDownload", "enter");
    if (!bOk) {
        if (m_pDownloadDlg) {
            m_pDownloadDlg->SetState(CUIUpdateDownload::enum_state_failed, strFailure);
        } else {
            // The user closed the dialog: nobody is left to offer "Try Again" to.
            EndWithoutInstalling();
        }
        return;
    }
    // One hand-over at a time: the desktop's answer to the one under way decides.
    if (m_pHandOver) {
        return;
    }
    // The dialog stays, without a close, until the desktop has answered: the client neither vanishes nor quits
    // before a program has taken the installer. An opener still running at its time limit runs the program
    // itself: the installer is taken, and the opener goes on.
    if (m_pDownloadDlg) {
        m_pDownloadDlg->SetState(CUIUpdateDownload::enum_state_opening);
    }
    auto* pHandOver = new QObject(this);
    m_pHandOver = pHandOver;
    const auto answer = [this, pHandOver](bool bTaken) {
        if (m_pHandOver != pHandOver) {
            return;
        }
        m_pHandOver = nullptr;
        pHandOver->deleteLater();
        DealInstallerHandedOver(bTaken);
    };
    QTimer::singleShot(globalTimerInterval(DEF_UPDATE_OPENER_ANSWER_MS), pHandOver, [answer] {
        Log(enum_log_level_info, "DealCompleteDownload", "%s",
            QStringLiteral("the desktop's opener still runs: a program holds the installer"));
        answer(true);
    });
    QZGetInstallerLauncher()->Launch(m_strLocalPath, {QStringLiteral(DEF_UPDATE_INSTALLER_ARGUMENT)}, pHandOver,
                                     answer);
}

void CLogicUpdate::DealInstallerHandedOver(bool bTaken) {
    if (bTaken) {
        Log(enum_log_level_info, "DealInstallerHandedOver", "%s", QStringLiteral("the installer was opened"));
        if (m_pDownloadDlg) {
            m_pDownloadDlg->hide();
        }
        QCoreApplication::quit();
        return;
    }
    Log(enum_log_level_error, "DealInstallerHandedOver", "%s", QStringLiteral("the installer could not be started"));
    // The verified installer stays for the user to start, and the dialog (again, if the user had closed it)
    // says where it is; closing it ends the update as any failure does.
    m_bInstallerKept = true;
    CUIUpdateDownload* pDownloadDlg = DownloadDialog();
    pDownloadDlg->ShowInstallerNotOpened(m_strLocalPath);
    BringForward(pDownloadDlg);
}

void CLogicUpdate::slot_downloaduiBtnClickReDownload() {
    Log(enum_log_level_info, "slot_downloaduiBtnClickReDownload", "enter");
    CUIUpdateDownload* pDownloadDlg = DownloadDialog();
    pDownloadDlg->SetState(CUIUpdateDownload::enum_state_downloading);
    pDownloadDlg->SetProgress(0);
    pDownloadDlg->show();
    SendDownLoad();
}

void CLogicUpdate::slot_downloaduiBtnClickClose() {
    Log(enum_log_level_info, "slot_downloaduiBtnClickClose", "enter");
    // The dialog goes; a download still running goes on without it and, once verified, starts the installer.
    // (No close is offered while the installer is handed over.)
    if (m_pDownloadDlg) {
        m_pDownloadDlg->hide();
        m_pDownloadDlg->deleteLater();
        m_pDownloadDlg = nullptr;
    }
    if (!m_pReplyDownload && !m_pHandOver) {
        EndWithoutInstalling();
    }
}

void CLogicUpdate::slot_wakeUp() {
    // The question, when it is up, stays where it is; once the main window has gone for the download, the
    // download dialog comes forward, shown again when the user had closed it during the download or the
    // installer's hand-over goes on.
    if (!m_pDownloadDlg) {
        if (!m_pReplyDownload && !m_pHandOver) {
            return;
        }
        DownloadDialog()->SetState(m_pHandOver ? CUIUpdateDownload::enum_state_opening
                                               : CUIUpdateDownload::enum_state_downloading);
    }
    BringForward(m_pDownloadDlg);
}

void CLogicUpdate::EndWithoutInstalling() {
    Log(enum_log_level_info, "EndWithoutInstalling", "enter");
    if (!m_bInstallerKept) {
        DiscardLocalFile();
    }
    QApplication::setQuitOnLastWindowClosed(true);
    if (m_pMainWindow && m_pMainWindow->isVisible()) {
        return;
    }
    // A forced update leaves no client to go back to, as its question said; an optional one gives the
    // window back, which would otherwise be gone with the client running on unseen.
    if (m_bForced || !m_pMainWindow) {
        QCoreApplication::quit();
        return;
    }
    m_pMainWindow->SetActivateEnabled(true);
    m_pMainWindow->show();
    m_pMainWindow->raise();
    m_pMainWindow->activateWindow();
    // Its close took the cameras down with the camera list; a signed-in window asks for the list again.
    if (m_pMainWindow->IsMainPage()) {
        if (auto* pDeviceList = globalGetInterface<IUIDeviceList>(DEF_QZ_INTERFACE_ID_UIDEVICELIST)) {
            pDeviceList->StartRefresh();
        }
    }
}
