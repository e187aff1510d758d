#include "QZHttpManager.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslError>
#include <QStringList>
#include <QThread>

#include "ClientConfig.h"
#include "ClientTls.h"
#include "GlobalHelper.h"
#include "HttpRequestKeys.h"
#include "MainThread.h"
#include "ReplySizeCap.h"
#include "SendOnce.h"
#include "StartupGlobals.h"
#include "SystemInfo.h"
#include "log/QZLog.h"
#include "session/QZUserInfoMgr.h"

namespace {
const wchar_t* const kLogName = L"Network.log";
const char* const kSource = "CQZHttpManager";

void LogError(const char* szText) {
    QZ_LOG(kLogName, enum_log_level_error, kSource, "%s", szText);
}

const char* const kPictureKeys[] = {
    DEF_QZHTTP_REQUEST_URL_WebImageLoad,   DEF_QZHTTP_REQUEST_URL_getuserphoto,
    DEF_QZHTTP_REQUEST_URL_quzengetADImage, DEF_QZHTTP_REQUEST_URL_getAlertMsgImg,
    DEF_QZHTTP_REQUEST_URL_downloadCloudImage,
};

// The largest body a reply of the kind may have: alert clips, pictures, and the rest (JSON, playlists,
// short texts).
qint64 ReplyCapBytes(const QString& strKey) {
    if (strKey == QLatin1String(DEF_QZHTTP_REQUEST_URL_getAlertMsgVideo)) {
        return DEF_QZHTTP_MAX_CLIP_REPLY_BYTES;
    }
    return globalIsRequestKeyIn(kPictureKeys, strKey) ? DEF_QZHTTP_MAX_PICTURE_REPLY_BYTES : DEF_QZHTTP_MAX_REPLY_BYTES;
}

// A reply that failed before it was sent: its address was refused. It finishes with the error once the
// manager hands it on, as a failed transfer would.
class CRefusedReply : public QNetworkReply {
public:
    CRefusedReply(const QNetworkRequest& request, QObject* pParent) : QNetworkReply(pParent) {
        setRequest(request);
        setUrl(request.url());
        setError(QNetworkReply::ProtocolUnknownError, QStringLiteral("address refused"));
        open(QIODevice::ReadOnly);
        setFinished(true);
    }
    void abort() override {}

protected:
    qint64 readData(char*, qint64) override { return -1; }
};

const char* const kVerbs[] = {"GET", "POST", "PUT", "DELETE"};

// Marks the reply of a withdrawn request: it finishes unheard, and that is no error.
const char* const kWithdrawnProperty = "qzWithdrawn";

}  // namespace

bool IHttpReplay::HandleHttpReplay(QNetworkReply*, QString, bool, const STRU_HTTP_REQUEST_CONTEXT&) {
    QZ_LOG(kLogName, enum_log_level_error, "IHttpReplay", "%s", "nobody deal");
    return false;
}

QString globalGetOSVersionHeaderValue() {
    const QStringList listParts = globalGetOSVersion().split(QLatin1Char('.'));
    return QStringLiteral("windows;%1;%2").arg(listParts.value(0), listParts.value(1));
}

CQZHttpManager* CQZHttpManager::GetInstance() {
    QZ_ASSERT_MAIN_THREAD();
    static CQZHttpManager* s_pInstance = new CQZHttpManager(nullptr);
    return s_pInstance;
}

CQZHttpManager::CQZHttpManager(QObject* pParent)
    : QObject(pParent),
      m_pAccessManager(new QNetworkAccessManager),
      m_iTransferTimeoutMs(globalGetConfiguredTransferTimeoutMs()) {
    m_pAccessManager->setCache(nullptr);
    connect(m_pAccessManager, &QNetworkAccessManager::finished, this, &CQZHttpManager::slots_HttpReqReplyFinished);
    connect(m_pAccessManager, &QNetworkAccessManager::sslErrors, this, &CQZHttpManager::slot_sslErrors);
    connect(CQZUserInfoMgr::GetInstance(), &CQZUserInfoMgr::signal_SignInEnded, this,
            &CQZHttpManager::slot_SignInEnded);
}

void CQZHttpManager::EndAccess() {
    if (!m_pAccessManager) {
        return;
    }
    // Nobody is called: the access manager's replies finish (aborted) after this object stops listening.
    disconnect(m_pAccessManager, nullptr, this, nullptr);
    m_mapPending.clear();
    m_mapReplies.clear();
    m_mapResendable.clear();
    delete m_pAccessManager;
    m_pAccessManager = nullptr;
}

CQZHttpManager::~CQZHttpManager() {
    EndAccess();
}

void globalAskForUncodedReply(QNetworkRequest& request) {
    request.setRawHeader("Accept-Encoding", "identity");
}

void CQZHttpManager::SetCommonHeaders(QNetworkRequest& request) {
    request.setRawHeader("x-quzen-appVersion", globalGetOSVersionHeaderValue().toUtf8());
    request.setRawHeader("User-Agent",
                         QStringLiteral("%1/%2 (Windows %3)")
                             .arg(QStringLiteral("NimboLumadesk"), globalGetClientVersion(), globalGetOSVersion())
                             .toUtf8());
}

void CQZHttpManager::Get(QUrl url, IHttpReplay* pHandler, QString strKey, bool bExpectJson,
                         const STRU_HTTP_REQUEST_CONTEXT& context) {
    Send(enum_http_get, url, QByteArray(), pHandler, strKey, bExpectJson, context);
}

void CQZHttpManager::Post(QUrl url, IHttpReplay* pHandler, QString strKey, bool bExpectJson,
                          const STRU_HTTP_REQUEST_CONTEXT& context) {
    Send(enum_http_post, url, QByteArray(), pHandler, strKey, bExpectJson, context);
}

void CQZHttpManager::Put(QUrl url, const QByteArray& body, IHttpReplay* pHandler, QString strKey, bool bExpectJson,
                         const STRU_HTTP_REQUEST_CONTEXT& context) {
    Send(enum_http_put, url, body, pHandler, strKey, bExpectJson, context);
}

void CQZHttpManager::DeleteResource(QUrl url, IHttpReplay* pHandler, QString strKey, bool bExpectJson,
                                    const STRU_HTTP_REQUEST_CONTEXT& context) {
    Send(enum_http_delete, url, QByteArray(), pHandler, strKey, bExpectJson, context);
}

void CQZHttpManager::Send(enum_http_method eMethod, const QUrl& url, const QByteArray& body, IHttpReplay* pHandler,
                          const QString& strKey, bool bExpectJson, const STRU_HTTP_REQUEST_CONTEXT& context) {
    // The pending maps have no lock: every call comes from the manager's own thread.
    Q_ASSERT_X(QThread::currentThread() == thread(), Q_FUNC_INFO, "called off the manager's thread");
    if (!m_pAccessManager) {
        QZ_LOG(kLogName, enum_log_level_error, kSource, "refused %s(%s): the access has ended", qPrintable(strKey),
               qPrintable(url.path().left(64)));
        return;
    }
    if (m_mapPending.isEmpty()) {
        m_uiCounter = 0;
    }
    const quint64 uiNumber = m_uiCounter;
    STRU_HTTP_PENDING_REQUEST entry;
    entry.pHandler = pHandler;
    entry.strKey = strKey;
    entry.bExpectJson = bExpectJson;
    entry.context = context;
    // Every request is stamped here, whoever sends it, so that its reply can be told from one of an
    // ended sign-in.
    entry.context.uiSignIn = CQZUserInfoMgr::GetInstance()->GetSignInGeneration();
    entry.bEndsWithSignIn = pHandler && pHandler->RepliesEndWithSignIn();
    m_mapPending.insert(uiNumber, entry);

    STRU_HTTP_OUTGOING_REQUEST outgoing;
    outgoing.eMethod = eMethod;
    outgoing.request.setUrl(url);
    outgoing.body = body;
    SetCommonHeaders(outgoing.request);
    // Read when the first request goes (and at start-up off the GUI thread), not when the manager is made.
    outgoing.request.setSslConfiguration(globalMakeClientSslConfiguration());
    globalAskForUncodedReply(outgoing.request);
    outgoing.request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    outgoing.request.setTransferTimeout(m_iTransferTimeoutMs);
    if (eMethod == enum_http_post || eMethod == enum_http_put) {
        // Parameters travel in the address: an empty body gets what the access manager would fill in itself
        // (set here so it need not warn about it). The one body the client sends, the feedback upload, is
        // UTF-8 text and says so; declared as a form, servers would parse and limit it as one.
        outgoing.request.setHeader(
            QNetworkRequest::ContentTypeHeader,
            body.isEmpty() ? QByteArray("application/x-www-form-urlencoded") : QByteArray("text/plain; charset=utf-8"));
    }
    outgoing.i64CapBytes = ReplyCapBytes(strKey);
    ++m_uiCounter;
    const QString strRefusal = RefusalReason(url);
    if (!strRefusal.isEmpty()) {
        QZ_LOG(kLogName, enum_log_level_error, kSource, "refused %s(%s): %s", qPrintable(strKey),
               qPrintable(url.scheme().toLower().left(32)), qPrintable(strRefusal));
        Refuse(uiNumber, outgoing.request);
        return;
    }
    // A PUT or a POST may have been carried out once the access manager had it, whether or not it says so
    // before the connection fails: on a connection kept alive from an earlier request it announces no
    // connecting, and the notice that it was written can come after the failure, or not at all. It is never
    // sent again; its handler hears of the failure. Nor is a request whose handler counts its own tries:
    // sent again here as well, each of its tries could reach the service twice.
    if (IsSafeToRepeat(eMethod) && !(pHandler && pHandler->RetriesItself(strKey))) {
        m_mapResendable.insert(uiNumber, outgoing);
    }
    Start(uiNumber, outgoing);
}

QString CQZHttpManager::RefusalReason(const QUrl& url) {
    if (!globalIsWebAddress(url)) {
        return QStringLiteral("not a web address");
    }
    if (!globalIsHttpsAddress(url)) {
        return QStringLiteral("only https carries this request");
    }
    return QString();
}

void CQZHttpManager::Refuse(quint64 uiNumber, const QNetworkRequest& request) {
    QNetworkReply* pReply = new CRefusedReply(request, this);
    pReply->setObjectName(QString::number(uiNumber));
    m_mapReplies.insert(uiNumber, pReply);
    // Later, as any reply: the caller's request call returns before its handler is called.
    QMetaObject::invokeMethod(
        this, [this, pReply]() { slots_HttpReqReplyFinished(pReply); }, Qt::QueuedConnection);
}

void CQZHttpManager::Start(quint64 uiNumber, const STRU_HTTP_OUTGOING_REQUEST& outgoing) {
    // The access manager never sends the request again by itself: whether it goes once more is decided here
    // (ResendOnce).
    QNetworkReply* pReply = globalSendOnce(m_pAccessManager, outgoing.request, kVerbs[outgoing.eMethod], outgoing.body);
    pReply->setObjectName(QString::number(uiNumber));
    m_mapReplies.insert(uiNumber, pReply);
    // The body is held whole until the handler reads it: a reply beyond its kind's size is cut off.
    const qint64 i64CapBytes = outgoing.i64CapBytes;
    globalCapReplyBody(pReply, i64CapBytes, [pReply, i64CapBytes](qint64 i64Bytes) {
        QZ_LOG(kLogName, enum_log_level_error, kSource, "reply %s aborted: %lld bytes, at most %lld",
               qPrintable(pReply->objectName()), static_cast<long long>(i64Bytes), static_cast<long long>(i64CapBytes));
    });
}

bool CQZHttpManager::ResendOnce(quint64 uiNumber, QNetworkReply* pReply) {
    // Only a connection that closed before any answer came: a reply whose status arrived was answered.
    const bool bClosed = pReply->error() == QNetworkReply::RemoteHostClosedError ||
                         pReply->error() == QNetworkReply::ContentReSendError;
    if (!bClosed || pReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid() ||
        !m_mapResendable.contains(uiNumber)) {
        return false;
    }
    // Once only: a request whose connection closes again reaches its handler with that error.
    const STRU_HTTP_OUTGOING_REQUEST outgoing = m_mapResendable.take(uiNumber);
    QZ_LOG(kLogName, enum_log_level_info, kSource, "resending request %llu (%s)",
           static_cast<unsigned long long>(uiNumber), qPrintable(pReply->errorString()));
    Start(uiNumber, outgoing);
    return true;
}

void CQZHttpManager::slots_HttpReqReplyFinished(QNetworkReply* pReply) {
    const QString strName = pReply->objectName();
    bool bNumber = false;
    const quint64 uiNumber = strName.toULongLong(&bNumber, 10);
    if (pReply->property(kWithdrawnProperty).toBool()) {
        // Withdrawn on purpose, which the caller of Withdraw has logged: dropped without a word.
    } else if (strName.isEmpty()) {
        LogError("QNetworkReply::objectName isEmpty");
    } else if (!bNumber) {
        LogError("QNetworkReply::objectName is not number");
    } else if (!m_mapPending.contains(uiNumber) || m_mapReplies.value(uiNumber) != pReply) {
        LogError("QNetworkReply::objectName is number but cannot find hander from the map");
    } else {
        if (ResendOnce(uiNumber, pReply)) {
            pReply->deleteLater();
            return;
        }
        // The entry stays pending while its handler runs, so a request sent from inside the call continues
        // the numbering. The handler may withdraw the entry (or be destroyed) during the call: only the
        // entry still made for this reply is erased afterwards.
        const STRU_HTTP_PENDING_REQUEST entry = m_mapPending.value(uiNumber);
        if (entry.pHandler) {
            entry.pHandler->HandleHttpReplay(pReply, entry.strKey, entry.bExpectJson, entry.context);
        }
        if (m_mapReplies.value(uiNumber) == pReply) {
            m_mapPending.remove(uiNumber);
            m_mapReplies.remove(uiNumber);
            m_mapResendable.remove(uiNumber);
        }
    }
    pReply->deleteLater();
}

void CQZHttpManager::slot_sslErrors(QNetworkReply* pReply, const QList<QSslError>& listErrors) {
    // The errors stand: the reply fails with them and reaches its handler's error path.
    QStringList listTexts;
    for (const QSslError& error : listErrors) {
        listTexts.append(error.errorString());
    }
    QZ_LOG(kLogName, enum_log_level_error, kSource, "%s(%s: %s)", "slot_sslErrors", qPrintable(pReply->url().host()),
           qPrintable(listTexts.join(QStringLiteral("; "))));
}

void CQZHttpManager::RemoveHandler(IHttpReplay* pHandler) {
    Q_ASSERT_X(QThread::currentThread() == thread(), Q_FUNC_INFO, "called off the manager's thread");
    if (!pHandler) {
        return;
    }
    const int iWithdrawn =
        Withdraw([pHandler](const STRU_HTTP_PENDING_REQUEST& entry) { return entry.pHandler == pHandler; });
    if (iWithdrawn > 0) {
        QZ_LOG(kLogName, enum_log_level_info, kSource, "requests withdrawn by their handler: %d", iWithdrawn);
    }
}

void CQZHttpManager::slot_SignInEnded() {
    // The sign-in's requests still in flight hold connections that the next sign-in's requests would queue
    // behind until their replies came or timed out; their replies would be dropped unseen anyway. A request
    // sent by the end's other listeners already carries the new sign-in and goes on.
    const quint64 uiNow = CQZUserInfoMgr::GetInstance()->GetSignInGeneration();
    const int iEnded = Withdraw([uiNow](const STRU_HTTP_PENDING_REQUEST& entry) {
        return entry.bEndsWithSignIn && entry.context.uiSignIn != uiNow;
    });
    if (iEnded > 0) {
        QZ_LOG(kLogName, enum_log_level_info, kSource, "the sign-in ended: %d of its requests ended", iEnded);
    }
}

int CQZHttpManager::Withdraw(const std::function<bool(const STRU_HTTP_PENDING_REQUEST&)>& fnPick) {
    QList<QNetworkReply*> listWithdrawn;
    for (auto it = m_mapPending.begin(); it != m_mapPending.end();) {
        if (fnPick(it.value())) {
            listWithdrawn.append(m_mapReplies.take(it.key()));
            m_mapResendable.remove(it.key());
            it = m_mapPending.erase(it);
        } else {
            ++it;
        }
    }
    // Aborting finishes the reply at once; marked as withdrawn, it is deleted without a line of its own (the
    // caller logs the withdrawal once). A reply whose handler is running (and withdraws it from there) has
    // finished already; a refused one finishes later, as marked.
    for (QNetworkReply* pReply : listWithdrawn) {
        if (!pReply) {
            continue;
        }
        pReply->setProperty(kWithdrawnProperty, true);
        if (pReply->isRunning()) {
            pReply->abort();
        }
    }
    return int(listWithdrawn.size());
}
