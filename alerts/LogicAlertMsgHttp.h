#pragma once
// The alert messages' HTTP client, on the main thread: the alert lists of the own server and of the
// partner cloud (range lists for the total refresh, the lists of one day for the reconcile), the
// deletes of single alerts, and the downloads of alert pictures and clips. It does not read the lists
// or the media: each list reply is handed on as JSON text and each media body as its encrypted bytes,
// and the database worker reads or decrypts them.
//
// aiDeviceType selects the server: enum_device_type_Quzen (0) the own server, enum_device_type_Morrow (1)
// the partner cloud, whose requests go to the open-API base of the configuration ("Hosts/PartnerOpenApi")
// with the partner access token and client id.
//
// Attempts: slot 0 of each request's context counts the sends ("0" first). A list or delete that fails
// in transport, or a delete that the server refuses, is sent again with the method of its first send, at
// most four sends in all; then the list ends with an empty text and the delete with a failure. Every
// request therefore ends in exactly one result signal (the transport's transfer timeout ends a silent
// server), unless this object is destroyed first. Each send reaches the service at most once: the HTTP
// layer leaves repeating these requests to this object (RetriesItself).
//
// Media: the list's thumbnails travel through a manager of their own, the clip viewer's pictures and
// clips through a second one, apart from the shared manager of every other request. A picture is fetched
// at most four times (the retries through the shared manager); a clip once, and only the most recently
// requested clip is delivered. An expired item is answered at once with enum_alertmsg_media_expired, an
// address that is not https with enum_alertmsg_media_failed, both without a request. Results carry
// the address as it was requested (kept in slot 3 of the context), never Qt's re-encoded form of it, so
// that the receivers match them to what they asked for. A successful reply (no error, a 2xx status) is
// delivered as a body (enum_alertmsg_media_ok), an empty one too: it then fails to decrypt; a redirect fails.

#include <QDate>
#include <QObject>
#include <QString>
#include <QUrl>

#include "http/LogicHttpBase.h"
#include "http/QZHttpManager.h"
#include "interface/AlertMsgDefine.h"

// Sends of one list or delete request, the first included.
#define DEF_ALERTMSG_HTTP_MAX_SENDS 4

class CLogicAlertMsgHttp : public QObject, public CLogicHttpBase {
    Q_OBJECT

public:
    explicit CLogicAlertMsgHttp(QObject* pParent = nullptr);
    ~CLogicAlertMsgHttp() override;

    // 0 deletes on the own server, 1 on the partner cloud, any other kind does nothing. time is the
    // alert's second; type only travels back with the result.
    void DeleteAlertMsg(int aiDeviceType, QString did, uint time, int type);

    // abUseClipManager: the clip viewer's pictures; false for the list's thumbnails.
    void getAlertMsgImg(QString astrUrl, QString astrPassword, uint auiExpire, bool abUseClipManager);
    // The clip is to be written to astrLocalPath (by the database worker).
    void getAlertMsgVideo(QString astrUrl, QString astrPassword, uint auiExpire, QString astrLocalPath);

    void DealHttpReplayRaw(QString strKey, QNetworkReply* pReply, const STRU_HTTP_REQUEST_CONTEXT& context) override;
    void DealHttpReplayJson(QString strUrl, QString strKey, cJSON* pRoot,
                            const STRU_HTTP_REQUEST_CONTEXT& context) override;
    void DealHttpReplayJsonError(QString strUrl, QString strKey, int iError,
                                 const STRU_HTTP_REQUEST_CONTEXT& context) override;
    // The lists, the deletes and the pictures.
    bool RetriesItself(const QString& strKey) const override;

signals:
    // The encrypted body of a picture or clip (empty unless aiResult is 0).
    void signal_httpGetAlertImgResult(QString astrUrl, QString astrPassword, uint auiVideoExpire, int aiResult,
                                      QByteArray aobyteImge);
    void signal_httpGetAlertVideoResult(QString astrUrl, QString astrPassword, QString astrLocalPath,
                                        uint auiVideoExpire, int aiResult, QByteArray aobyteVideo);
    void signal_DeleteAlertMsgResult(bool abSuccess, QString astrDID, uint auiTime, int aiType);
    // The reply of a range list as JSON text, or an empty text after the request failed.
    void signal_updatetotalSendHttpGetNewAlertMsgResult(int aiDeviceType, QString astrJson, QString astrFrom);
    // The same for the lists of one day.
    void signal_updateonedaySendHttpDelOrNewMsgResult(int aiDeviceType, QString astrJson, QDate adate,
                                                      QString astrFrom);

public slots:
    // astrFrom and astrTo: decimal seconds since 1970; astrLimit: a decimal count.
    void slot_updatetotalSendHttpGetNewAlertMsg(int aiDeviceType, QString astrFrom, QString astrTo, QString astrLimit);
    // Kind 0: the own server's deleted alerts of the period; otherwise the partner's alerts of the period.
    void slot_updateonedaySendHttpGetDelOrNewMsg(int aiDeviceType, QString astrFrom, QString astrTo, QString astrLimit,
                                                 QDate aoDate);

private:
    void DealGetAlertMsgImg(QNetworkReply* pReply, const STRU_HTTP_REQUEST_CONTEXT& context);
    void DealGetAlertMsgVideo(QNetworkReply* pReply, const STRU_HTTP_REQUEST_CONTEXT& context);

    void SendHttpGetAlertListQZ(QString astrFrom, QString astrTo, QString astrLimit);
    void SendHttpGetAlertListDelQZ(QString astrFrom, QString astrTo, QString astrLimit, QDate aoDate);
    void SendHttpDeleteAlertMsgQZ(QString did, uint time, int type);
    void SendHttpGetUserDeviceDataWQ(QString astrFrom, QString astrTo, QString astrLimit);
    void SendHttpGetUserDeviceDataOneDayWQ(QString astrFrom, QString astrTo, QString astrLimit, QDate aoDate);
    void SendHttpDeleteAlertMsgWQ(QString did, uint time, int type);

    void DealGetAlertListQZ(cJSON* pRoot, const STRU_HTTP_REQUEST_CONTEXT& context);
    void DealGetUserDeviceDataWQ(cJSON* pRoot, const STRU_HTTP_REQUEST_CONTEXT& context);
    void DealGetAlertListDelQZ(cJSON* pRoot, const STRU_HTTP_REQUEST_CONTEXT& context);
    void DealGetUserDeviceDataOneDayWQ(cJSON* pRoot, const STRU_HTTP_REQUEST_CONTEXT& context);
    void DealDeleteAlertMsgQZ(const QString& strUrl, cJSON* pRoot, const STRU_HTTP_REQUEST_CONTEXT& context);
    void DealDeleteAlertMsgWQ(const QString& strUrl, cJSON* pRoot, const STRU_HTTP_REQUEST_CONTEXT& context);

    // A partner-cloud address: "<open-API base>/<path>?accessToken=...&clientId=...&data=<json>".
    static QUrl MakePartnerUrl(const QString& strPath, const QByteArray& dataJson);
    // A refused delete or a failed request: sent again while sends are left, else its failure result.
    void RetryOrFail(const QString& strUrl, const QString& strKey, const STRU_HTTP_REQUEST_CONTEXT& context);

    CQZHttpManager m_httpMgrPicture;
    CQZHttpManager m_httpMgrClip;
    QString m_strLastClipUrl;
};
