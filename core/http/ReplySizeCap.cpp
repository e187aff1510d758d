#include "ReplySizeCap.h"

#include <QNetworkReply>
#include <QNetworkRequest>

void globalCapReplyBody(QNetworkReply* pReply, qint64 i64CapBytes,
                        const std::function<void(qint64 i64Bytes)>& fnAborting) {
    const auto abortBeyondCap = [pReply, i64CapBytes, fnAborting](qint64 i64Bytes) {
        if (i64Bytes <= i64CapBytes || !pReply->isRunning()) {
            return;
        }
        if (fnAborting) {
            fnAborting(i64Bytes);
        }
        pReply->abort();
    };
    QObject::connect(pReply, &QNetworkReply::metaDataChanged, pReply, [pReply, abortBeyondCap]() {
        const QVariant length = pReply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid()) {
            abortBeyondCap(length.toLongLong());
        }
    });
    // Counted at every arrival of data: the progress signal comes at most every 100 ms, and its last one
    // after the reply has finished, too late to stop a body that came faster.
    QObject::connect(pReply, &QNetworkReply::readyRead, pReply,
                     [pReply, abortBeyondCap]() { abortBeyondCap(pReply->bytesAvailable()); });
}
