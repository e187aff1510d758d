#pragma once
// Base of every logic object that talks to a server. Requests leave through the shared CQZHttpManager
// with the object as their handler; every finished reply comes back through HandleHttpReplay, which
// notices an expired session and calls one of the derived class's three reply operations.
//
// Every request ends in exactly one reply operation: DealHttpReplayRaw for requests sent without the JSON
// flag; for JSON requests DealHttpReplayJson with the parsed tree, or DealHttpReplayJsonError with a
// transport error (a network or HTTP failure, a certificate error, the transfer timeout), with
// DEF_QZHTTP_ERROR_NOT_SUCCESS_STATUS for a reply whose status is not a success (a redirect), or with
// DEF_QZHTTP_ERROR_INVALID_REPLY when the body is not JSON or a checked reply has no readable "code".
// The exception: the replies of an object whose replies belong to the sign-in (the default) reach none
// of them once that sign-in has ended (a sign-out since the request left, or during the session end's
// message), so that nothing of one account is applied to the next. Such an object hears of the sign-in's end
// instead (OnSignInEnded) and drops there what it keeps for the requests of that sign-in; its requests still
// in flight then are ended by the manager (their connections free for the next sign-in's requests).

#include <QByteArray>
#include <QMetaObject>
#include <QNetworkReply>
#include <QString>
#include <QUrl>

#include <memory>

#include <cJSON.h>

#include "HttpReplay.h"
#include "HttpRequestKeys.h"

// Error of a JSON reply whose body could not be used (not JSON, or no "code" of the expected type).
#define DEF_QZHTTP_ERROR_INVALID_REPLY QNetworkReply::UnknownContentError
// Error of a reply that finished without a transport error but with an HTTP status other than a success
// (2xx): a redirect, which no request follows by itself. Its body is not the service's answer.
#define DEF_QZHTTP_ERROR_NOT_SUCCESS_STATUS QNetworkReply::ProtocolFailure

// How the reply failed: its transport error, else DEF_QZHTTP_ERROR_NOT_SUCCESS_STATUS when its HTTP status is
// not 2xx; NoError only for a success, whose body is the answer. Every reply is judged by this first.
QNetworkReply::NetworkError globalGetReplyError(const QNetworkReply* pReply);

// The own-server kinds whose string "code" is checked for the expired session ("20202").
bool globalIsQZServerRequestType(QString strKey);
// The partner-server kinds whose integer "code" is checked for the expired session (-13).
bool globalIsWQServerRequestType(QString strKey);
// Signs the user out and shows one message, when the main frame is shown; otherwise nothing.
void globalDealLoginSessionExpired();

class CLogicHttpBase : public IHttpReplay {
public:
    // bRepliesOfTheSignIn false: an object whose replies hold nothing of an account (adverts' pictures,
    // feedback) keeps them across sign-ins.
    explicit CLogicHttpBase(bool bRepliesOfTheSignIn = true);
    // Withdraws every pending request of the object: their late replies reach nobody.
    ~CLogicHttpBase() override;

    // The common dispatcher; always returns true.
    bool HandleHttpReplay(QNetworkReply* pReply, QString strKey, bool bExpectJson,
                          const STRU_HTTP_REQUEST_CONTEXT& context) final;
    bool RepliesEndWithSignIn() const final { return m_bRepliesOfTheSignIn; }

    virtual void DealHttpReplayRaw(QString strKey, QNetworkReply* pReply, const STRU_HTTP_REQUEST_CONTEXT& context);
    // The tree belongs to the dispatcher, which deletes it after the call.
    virtual void DealHttpReplayJson(QString strUrl, QString strKey, cJSON* pRoot,
                                    const STRU_HTTP_REQUEST_CONTEXT& context) = 0;
    // iError: a QNetworkReply::NetworkError value.
    virtual void DealHttpReplayJsonError(QString strUrl, QString strKey, int iError,
                                         const STRU_HTTP_REQUEST_CONTEXT& context) = 0;

    void SendRequest(QUrl url, QString strKey, bool bExpectJson, const STRU_HTTP_REQUEST_CONTEXT& context);
    void PostRequest(QUrl url, QString strKey, bool bExpectJson, const STRU_HTTP_REQUEST_CONTEXT& context);
    void DeleteRequest(QUrl url, QString strKey, bool bExpectJson, const STRU_HTTP_REQUEST_CONTEXT& context);
    void PutRequest(QUrl url, const QByteArray& body, QString strKey, bool bExpectJson,
                    const STRU_HTTP_REQUEST_CONTEXT& context);

protected:
    // The sign-in has ended (CQZUserInfoMgr::signal_SignInEnded); the replies of its requests will reach none of
    // the reply operations. An object that keeps state for its requests (requests in flight, busy flags, retry
    // counts, timers) drops it here. Called only for an object whose replies belong to the sign-in.
    virtual void OnSignInEnded() {}

private:
    // False when the reply belongs to a sign-in that has ended and this object's replies are bound to it.
    bool IsForThisSignIn(const QString& strKey, const STRU_HTTP_REQUEST_CONTEXT& context) const;

    const bool m_bRepliesOfTheSignIn;
    QMetaObject::Connection m_connectionSignInEnded;
    // Lets the dispatcher notice that a reply operation or the session end's message box destroyed the
    // object it runs on.
    std::shared_ptr<char> m_pAlive = std::make_shared<char>(0);
};
