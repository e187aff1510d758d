#pragma once
// Sends a request that the access manager never sends again by itself. Left alone, the access manager
// sends a request again, whatever its method and up to three times, when its connection closes before the
// answer; to do that it rewinds the request's body. The body given here is read once and cannot be rewound:
// the request fails instead (ContentReSendError, which globalGetReplyError reports as a closed connection),
// and the sender decides whether it goes once more.

#include <QByteArray>
#include <QNetworkRequest>

class QNetworkAccessManager;
class QNetworkReply;

QNetworkReply* globalSendOnce(QNetworkAccessManager* pManager, QNetworkRequest request, const QByteArray& verb,
                              const QByteArray& body = QByteArray());
