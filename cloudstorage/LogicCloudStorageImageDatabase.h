#pragma once
// The cloud-thumbnail store (its own worker thread): one SQLite file per user ("cloudimages.db", mode
// 0600: it holds the pictures' passwords), table "cloudstorageimages" with every value as text. It runs
// the full synchronisation day by day (each fetched day replaces that day's rows, in one transaction),
// the one-day refresh, the row and day queries, and the decryption and scaling of downloaded
// thumbnails. Every statement binds its values; the database connection is made, used and removed on the
// worker. Every chain answers: a store that does not open gives result 4 and empty lists. Each request
// names the sign-in generation it was made under, and the requests and results it leads to carry it back.

#include <QByteArray>
#include <QDate>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include <set>

#include "interface/CloudStorageTypes.h"

// Results of a synchronisation chain.
enum { enum_cloudimages_result_ok = 2, enum_cloudimages_result_fail = 4 };

class CLogicCloudStorageImageDatabase : public QObject {
    Q_OBJECT

public:
    CLogicCloudStorageImageDatabase() = default;
    ~CLogicCloudStorageImageDatabase() override;

    // The rows of a v5/cloud/images reply; false when it is not JSON or its "code" is not "20000".
    static bool ParseCloudImagesReply(QString strDeviceId, QString strJson, QList<STRU_CLOUDIMAGE_INFO>& listRows);
    // Decryption and scaling of a downloaded thumbnail at the time uiNow: result and picture.
    static int DecodeCloudImage(const QByteArray& bytes, const QString& strPassword, uint uiExpire, uint uiNow,
                                QImage& image);

public slots:
    void SetUserId(qint64 i64UserId);
    // Closes and removes the connection; run on the worker as it ends.
    void ReleaseConnection();

    void slot_updatetotalDatabase(QString astrDeviceID, QString astrPinCode, QDate aoDateFrom, quint64 auiSignIn);
    void slot_updatetotalSendHttpGetNewResult(QString astrDeviceID, QString astrPinCode, QString astrJson, QDate adate);
    void slot_updateonedayDatabase(QString astrDeviceID, QString astrPinCode, QDate aoDate, quint64 auiSignIn);
    void slot_updateonedaySendHttpGetNewResult(QString astrDeviceID, QString astrPinCode, QString astrJson,
                                               QDate adate);
    void slot_GetAllCloudImageList(QString astrDeviceID, QDate aoDate, quint64 auiSignIn);
    void slot_GetAllCloudImageDate(QString astrDeviceID, quint64 auiSignIn);
    void slot_decodeCloudImage(QString astrUrl, QString astrPassword, uint auiImageExpire, QByteArray aobyteImge);

signals:
    void signal_updatetotalSendHttpGetNew(QString astrDeviceID, QString astrPinCode, QDate adate, quint64 auiSignIn);
    void signal_updatetotalCompeleteResult(QString astrDeviceID, QString astrPinCode, int aiResult, quint64 auiSignIn);
    void signal_updateonedaySendHttpGetNew(QString astrDeviceID, QString astrPinCode, QDate aoDate, quint64 auiSignIn);
    void signal_updateonedayCompeleteResult(QString astrDeviceID, QString astrPinCode, int aiResult, QDate aDate,
                                            quint64 auiSignIn);
    void signal_OnGetAllCloudImageListResult(QString astrDeviceID, QDate aoDate, typeCloudImageInfoDatabase alistInfo,
                                             quint64 auiSignIn);
    void signal_OnGetAllCloudImageDateResult(QString astrDeviceID, QList<QDate> alistDate, quint64 auiSignIn);
    void signal_decodeCloudImageResult(QString astrImgUrl, int aiResult, QImage aoImg);

private:
    bool Open();
    void Close();
    void UpdateTotal(const QString& strDeviceId, const QString& strPinCode, QDate dateFrom);
    bool ReplaceDayImages(const QString& strDeviceId, const QList<STRU_CLOUDIMAGE_INFO>& listRows, QDate day);
    bool IsImageExpired(const QString& strDeviceId);
    void DeleteDeviceImages(const QString& strDeviceId);

    QSqlDatabase Database() const;

    bool m_bConnection = false;  // the connection exists (on this thread)
    QString m_strConnection;
    qint64 m_llUserId = 0;
    QDate m_dateFirstDay;
    std::set<QDate> m_setSyncedDays;
    bool m_bRestarted = false;  // the expiry restart ran in this synchronisation
    quint64 m_uiSignIn = 0;     // the sign-in generation of the chain under way
};
