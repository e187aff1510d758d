#pragma once
// The three requests that follow a successful sign-in: the application configuration, whose
// "p2p_resolution" record is the camera engine's peak-time video-quality policy (the whole reply is kept
// as text for the purchase page); the advert list, whose images are downloaded into the advert caches;
// and the user's photo, shown as a round picture in the main frame. None of them is signed.

#include <QObject>
#include <QVariant>

#include "http/LogicHttpBase.h"
#include "interface/ILogicAppConfig.h"

class QImage;
struct STRU_QZLOGIC_ADS_INFO;

// Redirects of the photo address followed in a row before the stored photo is used instead.
#define DEF_USER_PHOTO_MAX_REDIRECTS 5
// Side of the round photo in the main frame.
#define DEF_USER_PHOTO_TITLE_SIZE 52

class CLogicAppConfig : public QObject, public ILogicAppConfig, public CLogicHttpBase {
    Q_OBJECT
public:
    explicit CLogicAppConfig(QObject* pParent = nullptr);
    ~CLogicAppConfig() override;

    void SendHttpGetV5AppConfig() override;
    void SendHttpGetADSInfo() override;
    void SendHttpGetUserPhoto(QString strUrl, int iForm) override;

    void DealQuzenGetV5AppConfig(cJSON* pRoot);
    void DealADSRequest(cJSON* pRoot);
    void DealGetADImage(QNetworkReply* pReply, QVariant slot);
    void DealGetUserPhoto(QNetworkReply* pReply, const STRU_HTTP_REQUEST_CONTEXT& context);
    // Stores and shows the downloaded photo; without one (null), the one stored before.
    void ShowUserPhoto(const QImage& downloaded);

    void DealHttpReplayRaw(QString strKey, QNetworkReply* pReply, const STRU_HTTP_REQUEST_CONTEXT& context) override;
    void DealHttpReplayJson(QString strUrl, QString strKey, cJSON* pRoot,
                            const STRU_HTTP_REQUEST_CONTEXT& context) override;
    void DealHttpReplayJsonError(QString strUrl, QString strKey, int iError,
                                 const STRU_HTTP_REQUEST_CONTEXT& context) override;

private:
    // The advert a reply leaves for its slot: removed when out of its dates, shown from the store when
    // unchanged, otherwise stored and its picture fetched.
    void ApplyAdvert(const STRU_QZLOGIC_ADS_INFO& info);
    // iRedirects: how many redirects led to this address.
    void SendUserPhotoRequest(const QUrl& url, int iRedirects);
};
