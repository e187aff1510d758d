#pragma once
// The HTTP side of the cloud thumbnails (GUI thread): the signed thumbnail list of one camera and day
// (v5/cloud/images, retried up to three times after a failure, then answered with an empty text) and the
// download of one encrypted picture (retried likewise, then answered with null bytes). Picture addresses
// are fetched only over https; a refused address is answered as a failed download.

#include <QByteArray>
#include <QDate>
#include <QObject>
#include <QString>

#include "http/LogicHttpBase.h"

// Kinds of list request: the full synchronisation and the one-day refresh.
enum { enum_cloudimages_request_total = 0, enum_cloudimages_request_oneday = 1 };

class CLogicCloudStorageImageHttp : public QObject, public CLogicHttpBase {
    Q_OBJECT

public:
    explicit CLogicCloudStorageImageHttp(QObject* pParent = nullptr);
    ~CLogicCloudStorageImageHttp() override;

    void RequestCloudImages(QString strDeviceId, QString strPinCode, QDate day, int iKind);
    void DownloadCloudImage(QString strUrl, QString strPassword, uint uiExpire);

    void DealHttpReplayRaw(QString strKey, QNetworkReply* pReply, const STRU_HTTP_REQUEST_CONTEXT& context) override;
    void DealHttpReplayJson(QString strUrl, QString strKey, cJSON* pRoot,
                            const STRU_HTTP_REQUEST_CONTEXT& context) override;
    void DealHttpReplayJsonError(QString strUrl, QString strKey, int iError,
                                 const STRU_HTTP_REQUEST_CONTEXT& context) override;
    // The list and the pictures: each try is sent once.
    bool RetriesItself(const QString& strKey) const override;

signals:
    void signal_updatetotalSendHttpGetNewResult(QString astrDeviceID, QString astrPinCode, QString astrJson,
                                                QDate adate);
    void signal_updateonedaySendHttpGetNewResult(QString astrDeviceID, QString astrPinCode, QString astrJson,
                                                 QDate adate);
    void signal_httpGetCloudImagegResult(QString astrUrl, QString astrPassword, uint auiVideoExpire,
                                         QByteArray aobyteImge);

private:
    void SendList(const STRU_HTTP_REQUEST_CONTEXT& context);
    void SendPicture(const STRU_HTTP_REQUEST_CONTEXT& context);
    void AnswerList(const STRU_HTTP_REQUEST_CONTEXT& context, const QString& strJson);
};
