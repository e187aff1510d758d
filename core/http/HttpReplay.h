#pragma once
// The records that travel with a service request and the interface of whoever receives its reply.

#include <QString>
#include <QVariant>

class QNetworkReply;

// Seven values that a request builder stores with its request and gets back, unchanged, with the reply
// (a device id, a time range, a caller's sequence number...), and the sign-in it belongs to. The
// transport never reads them.
struct STRU_HTTP_REQUEST_CONTEXT {
    STRU_HTTP_REQUEST_CONTEXT() = default;
    STRU_HTTP_REQUEST_CONTEXT(const QVariant& v1, const QVariant& v2, const QVariant& v3, const QVariant& v4,
                              const QVariant& v5, const QVariant& v6, const QVariant& v7)
        : var1(v1), var2(v2), var3(v3), var4(v4), var5(v5), var6(v6), var7(v7) {}

    QVariant var1;
    QVariant var2;
    QVariant var3;
    QVariant var4;
    QVariant var5;
    QVariant var6;
    QVariant var7;
    // Set by CQZHttpManager as every request leaves, whatever the caller put there: the sign-in generation
    // it was asked for under (CQZUserInfoMgr::GetSignInGeneration).
    quint64 uiSignIn = 0;
};

// Receives finished replies from CQZHttpManager, on the main thread. The reply is valid only during the
// call; the receiver keeps no pointer to it. An object that can be destroyed while its requests are in
// flight withdraws them first (CQZHttpManager::RemoveHandler).
class IHttpReplay {
public:
    virtual ~IHttpReplay() = default;
    // The manager ignores the result.
    virtual bool HandleHttpReplay(QNetworkReply* pReply, QString strKey, bool bExpectJson,
                                  const STRU_HTTP_REQUEST_CONTEXT& context);
    // Whether the receiver sends a failed request of the kind (its request-type key) again itself, counting
    // its tries: the manager then never repeats it, so that each try reaches the service at most once.
    virtual bool RetriesItself(const QString&) const { return false; }
    // Whether the receiver's replies belong to the sign-in they were asked under, so that it drops them unseen
    // once that sign-in has ended: the manager then ends such a request still in flight when the sign-in ends.
    virtual bool RepliesEndWithSignIn() const { return false; }
};

// One request in flight, as the manager remembers it.
struct STRU_HTTP_PENDING_REQUEST {
    IHttpReplay* pHandler = nullptr;  // not owned
    QString strKey;                   // request-type key, handed back with the reply
    bool bExpectJson = false;
    STRU_HTTP_REQUEST_CONTEXT context;
    bool bEndsWithSignIn = false;  // the handler's RepliesEndWithSignIn as the request left
};
