// Fuzz entry of the reply texts the workers read: the HTTP objects hand the alert and cloud-picture replies
// over as text, and the alert database's and the cloud-picture database's threads read them; the pictures
// they download are decoded there too. The first byte picks the reader, the rest is the reply text or the
// picture. Besides not crashing, what a reader returns must hold together: rows only with a success, no row
// without its camera, no picture beyond the size limit.
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "LogicAlertMsgFun.h"
#include "LogicCloudStorageImageDatabase.h"
#include "NetworkPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    uint uiOldest = 7;
    bool bOk = false;
    qsizetype iRows = 0;
    switch (data[0] % 6) {
    case 0: {
        QList<STRU_QZLOGIC_ALERTMSG_ROW> rows;
        bOk = CLogicAlertMsgFun::GetAlertMsgInfoByJsonQZ(text, rows, uiOldest);
        iRows = rows.size();
        break;
    }
    case 1: {
        QList<STRU_QZLOGIC_ALERTMSG_ROW> rows;
        bOk = CLogicAlertMsgFun::GetAlertMsgInfoByJsonWQ(text, rows, uiOldest);
        iRows = rows.size();
        break;
    }
    case 2: {
        QList<STRU_QZLOGIC_ALERTMSG_DEL_ROW> rows;
        bOk = CLogicAlertMsgFun::GetAlertMsgDelInfoByJsonQZ(text, rows, uiOldest);
        iRows = rows.size();
        break;
    }
    case 3: {
        QList<STRU_QZLOGIC_ALERTMSG_ROW> rows;
        bOk = CLogicAlertMsgFun::GetMemonotionInfoByJsonQZ(text, rows, uiOldest);
        iRows = rows.size();
        break;
    }
    case 4: {
        QList<STRU_CLOUDIMAGE_INFO> rows;
        bOk = CLogicCloudStorageImageDatabase::ParseCloudImagesReply(QStringLiteral("fuzzuid0001"), text, rows);
        for (const STRU_CLOUDIMAGE_INFO& row : rows) {
            if (row.deviceId != QLatin1String("fuzzuid0001") || row.imageUrl.isEmpty()) {
                abort();
            }
        }
        iRows = rows.size();
        break;
    }
    default: {
        const QImage image = globalDecodeNetworkPicture(
            QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)));
        if (image.width() > DEF_NETWORK_PICTURE_MAX_SIDE || image.height() > DEF_NETWORK_PICTURE_MAX_SIDE) {
            abort();
        }
        break;
    }
    }
    if (!bOk && iRows > 0) {
        abort();
    }
    return 0;
}
