#pragma once
// The one road of service requests: a QNetworkAccessManager that stamps the common headers on every
// request and the sign-in it was asked under on its context (STRU_HTTP_REQUEST_CONTEXT::uiSignIn), remembers
// which handler asked for each reply and hands the finished reply to that handler on the main thread.
//
// Every request verifies the server's certificate against the system's CAs and the extra CA bundle of the
// configuration ("Tls/ExtraCaBundle"); a certificate error fails the request. Redirects are not followed.
// Every request has a transfer timeout ("Http/TransferTimeoutMs", 30000 when absent) that fails it, so
// each request ends in exactly one handler call.
//
// Only https addresses with a host reach the access manager (never file:, data:, qrc:, ftp: or plain http):
// every request carries the account's identity or the user's data (their photo, their cameras' pictures and
// clips), or shows the user something they take for the service's (adverts, web images). A refused request
// reaches its handler later with ProtocolUnknownError, as a failed transfer. A reply whose body passes the
// cap of its kind (DEF_QZHTTP_MAX_*_REPLY_BYTES), announced or received, is aborted: its handler gets
// OperationCanceledError. Every reply body comes as sent, without a content coding (globalAskForUncodedReply).
//
// A GET or a DELETE whose connection closes before any answer (RemoteHostClosedError without a status) is sent once
// more instead of reaching its handler: a second read or deletion does not do the service's work twice. Not so a
// request whose handler tries it again itself (IHttpReplay::RetriesItself): it reaches its handler at once, which
// decides whether it goes again. A PUT or a POST is never repeated: nothing the access manager tells proves that it was
// not written (a connection kept alive from an earlier request announces no connecting), so it reaches its handler with
// the failure, also when it was still queued behind another request's failed connection. The access manager's own
// repeats (up to three) are off.
//
// The end of a sign-in (CQZUserInfoMgr::signal_SignInEnded) ends the requests still in flight whose handler drops the
// replies of an ended sign-in (IHttpReplay::RepliesEndWithSignIn): they are withdrawn as by RemoveHandler, so that
// their connections, of which the access manager opens at most six to a host, are free at once for the requests of
// the next sign-in, its sign-in request first. Requests that belong to no sign-in go on.

#include <QMap>
#include <QNetworkRequest>
#include <QObject>
#include <QSslConfiguration>
#include <QUrl>

#include <functional>

#include "HttpReplay.h"

class QNetworkAccessManager;
class QNetworkReply;
class QSslError;

// "windows;<major>;<minor>": the client's platform as the service knows it, with the running kernel's
// version numbers.
QString globalGetOSVersionHeaderValue();

// Asks for the reply body as it is ("Accept-Encoding: identity"), which Qt then hands on untouched. Left to
// itself Qt asks for brotli and decodes it, and its decoding of a brotli body longer than the coder's window
// (4 MiB by brotli's default) ends at the window without an error: the reply would arrive cut short as a
// success.
void globalAskForUncodedReply(QNetworkRequest& request);

#define DEF_QZHTTP_DEFAULT_TRANSFER_TIMEOUT_MS 30000
// The largest reply bodies: JSON replies, playlists and short texts; pictures; alert clips.
#define DEF_QZHTTP_MAX_REPLY_BYTES (4LL * 1024 * 1024)
#define DEF_QZHTTP_MAX_PICTURE_REPLY_BYTES (8LL * 1024 * 1024)
#define DEF_QZHTTP_MAX_CLIP_REPLY_BYTES (256LL * 1024 * 1024)

class CQZHttpManager : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CQZHttpManager)

public:
    // The process-wide manager, created on the first call and never destroyed.
    static CQZHttpManager* GetInstance();

    explicit CQZHttpManager(QObject* pParent = nullptr);
    // Discards every pending entry without calling a handler and aborts the replies still in flight.
    ~CQZHttpManager() override;
    // At the program's end, before the application object goes: the access manager's HTTP thread, whose event
    // loop reads the application object, ends with it; the replies still in flight are dropped unheard. Every
    // request sent after it is refused with a line in the log: nothing leaves and no handler is called.
    void EndAccess();

    void Get(QUrl url, IHttpReplay* pHandler, QString strKey, bool bExpectJson,
             const STRU_HTTP_REQUEST_CONTEXT& context);
    // POST with an empty body: every parameter travels in the address.
    void Post(QUrl url, IHttpReplay* pHandler, QString strKey, bool bExpectJson,
              const STRU_HTTP_REQUEST_CONTEXT& context);
    void Put(QUrl url, const QByteArray& body, IHttpReplay* pHandler, QString strKey, bool bExpectJson,
             const STRU_HTTP_REQUEST_CONTEXT& context);
    void DeleteResource(QUrl url, IHttpReplay* pHandler, QString strKey, bool bExpectJson,
                        const STRU_HTTP_REQUEST_CONTEXT& context);

    // Withdraws every pending request of the handler: their replies are aborted and reach nobody. The withdrawal
    // is logged once, as information; the replies themselves are no error and leave no line.
    void RemoveHandler(IHttpReplay* pHandler);
    // Whether a request still waits for its handler call.
    bool HasPendingRequests() const { return !m_mapPending.isEmpty(); }

    // "x-quzen-appVersion" and "User-Agent".
    static void SetCommonHeaders(QNetworkRequest& request);

private slots:
    void slots_HttpReqReplyFinished(QNetworkReply* pReply);
    void slot_sslErrors(QNetworkReply* pReply, const QList<QSslError>& listErrors);
    // Ends the requests of the sign-in that has just ended whose replies would be dropped unseen.
    void slot_SignInEnded();

private:
    enum enum_http_method { enum_http_get, enum_http_post, enum_http_put, enum_http_delete };

    // A request as it goes out, kept so that it can go out again.
    struct STRU_HTTP_OUTGOING_REQUEST {
        enum_http_method eMethod = enum_http_get;
        QNetworkRequest request;
        QByteArray body;
        qint64 i64CapBytes = DEF_QZHTTP_MAX_REPLY_BYTES;  // the largest body its reply may have
    };

    void Send(enum_http_method eMethod, const QUrl& url, const QByteArray& body, IHttpReplay* pHandler,
              const QString& strKey, bool bExpectJson, const STRU_HTTP_REQUEST_CONTEXT& context);
    // Why the address may not carry a request of the kind; empty when it may.
    static QString RefusalReason(const QUrl& url);
    // Whether a request of the method may go out twice with the effect of one: a read, or a deletion of what
    // the first one removed.
    static bool IsSafeToRepeat(enum_http_method eMethod) {
        return eMethod == enum_http_get || eMethod == enum_http_delete;
    }
    // Makes request number uiNumber fail without sending it.
    void Refuse(quint64 uiNumber, const QNetworkRequest& request);
    // Hands the request to the access manager as request number uiNumber.
    void Start(quint64 uiNumber, const STRU_HTTP_OUTGOING_REQUEST& outgoing);
    // Sends the request once more when its connection closed before an answer and it may go again; true when
    // it did.
    bool ResendOnce(quint64 uiNumber, QNetworkReply* pReply);
    // Withdraws every pending entry that fnPick picks: their replies are aborted and reach nobody. The number of
    // entries withdrawn.
    int Withdraw(const std::function<bool(const STRU_HTTP_PENDING_REQUEST&)>& fnPick);

    QNetworkAccessManager* m_pAccessManager = nullptr;
    QMap<quint64, STRU_HTTP_PENDING_REQUEST> m_mapPending;
    quint64 m_uiCounter = 0;
    // The reply object of each pending entry. A reply is dispatched only to the entry that was made for
    // it, so a number taken again after the counter restarted never receives another request's reply.
    QMap<quint64, QNetworkReply*> m_mapReplies;
    // The GETs and DELETEs that may still go once more: not sent again yet.
    QMap<quint64, STRU_HTTP_OUTGOING_REQUEST> m_mapResendable;
    int m_iTransferTimeoutMs = DEF_QZHTTP_DEFAULT_TRANSFER_TIMEOUT_MS;
};
