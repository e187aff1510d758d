#pragma once
// Holds a reply's body within a size while the access manager gathers it for a reader that takes it whole
// once the reply has finished: the reply is aborted (it finishes with OperationCanceledError) as soon as its
// announced length or the bytes it holds pass the cap. A body written elsewhere as it arrives holds little:
// its writer counts what it wrote, and the cap still stops one announced beyond it before it comes.

#include <QtGlobal>

#include <functional>

class QNetworkReply;

// fnAborting, when set, is called with the size that passed the cap just before the abort (to log it).
void globalCapReplyBody(QNetworkReply* pReply, qint64 i64CapBytes,
                        const std::function<void(qint64 i64Bytes)>& fnAborting = {});
