// The cloud thumbnails against the simulated service: a full synchronisation fills the store with
// exactly the service's rows (one owner-only file), a re-synchronisation drops removed ones, the day and
// row queries (day boundaries inclusive), the one-day short cut, the busy rules, a run out when its
// sign-in ends, the ended sign-in's run still on the worker as the next one starts, the retries and every chain's
// answer when the store cannot open, the expiry restart (once), the thumbnails' results 0 to 3, the reply parser, and
// the front's end joining its worker.

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTimeZone>
#include <QUrlQuery>

#include <openssl/evp.h>

#include <memory>

#include "CloudWatchDoubles.h"
#include "FakeInterfaceMgr.h"
#include "GlobalSetting.h"
#include "HttpIdle.h"
#include "LogicCloudStorageImage.h"
#include "QZRecordingDoubles.h"
#include "RegionLanguageMgr.h"
#include "SimService.h"
#include "SimSession.h"
#include "TestFiles.h"
#include "interface/IUIQZCloudStorageWatch.h"
#include "session/QZUserInfoMgr.h"

namespace {

const qint64 kUserId = 1000001;
const char* const kCamera = "RAZ-100001-DEMOA";
const char* const kImagesPath = "/us/v5/cloud/images";
// A request that ends a reply held at the service (the service answers it 404).
const char* const kReleasePath = "/release";

class CRecordingWatch : public CRecordingCloudWatch, public IUIQZCloudStorageImagesShow {
public:
    using CRecordingCloudWatch::CRecordingCloudWatch;
    IUIQZCloudStorageImagesShow* GetImageBrowser() override { return this; }
    void OnCloudImageUpdateResult(QString strDeviceId, QString, bool bFailed, QDate day) override {
        Record(
            QString("OnCloudImageUpdateResult(%1,%2,%3)").arg(strDeviceId).arg(bFailed).arg(day.toString(Qt::ISODate)));
    }
    void OnCloudImageListResult(QString strDeviceId, QDate day, typeCloudImageInfoDatabase listRows) override {
        Record(QString("OnCloudImageListResult(%1,%2,%3)")
                   .arg(strDeviceId, day.toString(Qt::ISODate))
                   .arg(listRows.size()));
        m_listRows = listRows;
    }
    void OnCloudImageDateResult(QString strDeviceId, QList<QDate> listDays) override {
        QStringList days;
        for (const QDate& day : listDays) {
            days << day.toString(Qt::ISODate);
        }
        Record(QString("OnCloudImageDateResult(%1,%2)").arg(strDeviceId, days.join(' ')));
    }
    typeCloudImageInfoDatabase m_listRows;
};

QDate dayOf(int iOffset) {
    return QDate::currentDate().addDays(iOffset);
}

// "day offset hh:mm:ss" of every row the store holds for the camera, ordered.
QStringList storedRows(const QString& strUid) {
    QStringList list;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "test_reader");
        db.setDatabaseName(globalGetCloudImagesDbPath(kUserId));
        if (db.open()) {
            QSqlQuery query(db);
            query.prepare("select time, imageUrl, image_pwd from cloudstorageimages where deviceId = :d order by time");
            query.bindValue(":d", strUid);
            query.exec();
            while (query.next()) {
                const QDateTime time = QDateTime::fromSecsSinceEpoch(query.value(0).toString().toLongLong());
                list << QString("%1 %2")
                            .arg(QDate::currentDate().daysTo(time.date()))
                            .arg(time.time().toString("hh:mm:ss"));
            }
        }
    }
    QSqlDatabase::removeDatabase("test_reader");
    return list;
}

QByteArray aesEncrypt(const QByteArray& plain, const QByteArray& key16) {
    QByteArray padded = plain;
    padded.append(QByteArray((16 - padded.size() % 16) % 16, '\0'));
    QByteArray out(padded.size() + 16, '\0');
    int iLength = 0;
    EVP_CIPHER_CTX* pContext = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(pContext, EVP_aes_128_ecb(), nullptr, reinterpret_cast<const unsigned char*>(key16.constData()),
                       nullptr);
    EVP_CIPHER_CTX_set_padding(pContext, 0);
    EVP_EncryptUpdate(pContext, reinterpret_cast<unsigned char*>(out.data()), &iLength,
                      reinterpret_cast<const unsigned char*>(padded.constData()), int(padded.size()));
    EVP_CIPHER_CTX_free(pContext);
    out.truncate(iLength);
    return out;
}

QByteArray pngBytes() {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

class CPictureReceiver : public QObject {
    Q_OBJECT
public:
    QStringList m_listResults;
    QImage m_image;
public slots:
    void onResult(QString strUrl, int iResult, QImage image) {
        m_listResults << QString("%1:%2").arg(QUrl(strUrl).path()).arg(iResult);
        m_image = image;
    }
};

// The store's worker held: what is queued for it waits until Release, or the object's end.
class CWorkerHold {
public:
    explicit CWorkerHold(QObject* pWorker) {
        QMetaObject::invokeMethod(
            pWorker,
            [gate = m_gate, held = m_held] {
                held->storeRelease(1);
                gate->acquire();
            },
            Qt::QueuedConnection);
    }
    ~CWorkerHold() { Release(); }
    CWorkerHold(const CWorkerHold&) = delete;
    CWorkerHold& operator=(const CWorkerHold&) = delete;
    bool Wait() {
        return QTest::qWaitFor([this] { return m_held->loadAcquire() == 1; }, 10000);
    }
    void Release() {
        if (!m_bReleased) {
            m_bReleased = true;
            m_gate->release();
        }
    }

private:
    std::shared_ptr<QSemaphore> m_gate = std::make_shared<QSemaphore>(0);
    std::shared_ptr<QAtomicInt> m_held = std::make_shared<QAtomicInt>(0);
    bool m_bReleased = false;
};

class TestLogicCloudStorageImage : public QObject {
    Q_OBJECT

    CSimService m_sim;
    QStringList m_log;
    QJsonValue m_cloud;
    CFakeInterfaceMgr* m_pRegistry = nullptr;
    CRecordingWatch* m_pWatch = nullptr;
    CLogicCloudStorageImage* m_pImages = nullptr;

    bool waitFor(const QString& strPrefix, int iTimeoutMs = 15000) {
        return QTest::qWaitFor([&] { return !m_log.filter(strPrefix).isEmpty(); }, iTimeoutMs);
    }
    QString last(const QString& strPrefix) const {
        const QStringList list = m_log.filter(strPrefix);
        return list.isEmpty() ? QString() : list.last();
    }
    // Runs a synchronisation and returns the browser's answer.
    QString sync(QDate firstDay, QDate day = QDate()) {
        m_log.clear();
        m_pImages->StartUpdate(kCamera, QString(), firstDay, day);
        return waitFor("OnCloudImageUpdateResult") ? last("OnCloudImageUpdateResult") : QString("no answer");
    }
    void setThumbnails(const QJsonArray& thumbnails) {
        QJsonObject cloud = m_cloud.toObject();
        QJsonObject camera = cloud[kCamera].toObject();
        camera["thumbnails"] = thumbnails;
        cloud[kCamera] = camera;
        QVERIFY(m_sim.SetSection("cloud", cloud));
    }

private slots:
    void initTestCase() {
        QVERIFY(m_sim.Start());
        QVERIFY(!m_sim.WriteClientConfig(3000).isEmpty());
        QCOMPARE(globalUseSimAccount(m_sim).userid, kUserId);
        m_cloud = m_sim.Section("cloud");
        m_pRegistry = new CFakeInterfaceMgr;
        m_pWatch = new CRecordingWatch(&m_log);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEWATCH, static_cast<IUIQZCloudStorageWatch*>(m_pWatch));
        m_pImages = new CLogicCloudStorageImage;
        m_pImages->SetUserId(kUserId);
    }
    void cleanupTestCase() {
        delete m_pImages;
        QVERIFY(!QSqlDatabase::contains("sqlite_cloudimage"));
        delete m_pRegistry;
        delete m_pWatch;
    }
    void init() {
        QVERIFY(m_sim.ClearInjections());
        QVERIFY(m_sim.ClearRequests());
        QVERIFY(m_sim.SetSection("cloud", m_cloud));
        m_log.clear();
    }

    // A first full synchronisation: one signed request per day with the PIN digest, exactly the service's
    // rows, an owner-only file.
    void fullSync() {
        QCOMPARE(sync(dayOf(-5)), QString("OnCloudImageUpdateResult(%1,0,)").arg(kCamera));
        const QJsonArray requests = m_sim.Requests(kImagesPath);
        QCOMPARE(requests.size(), 6);
        for (const QJsonValue& request : requests) {
            QCOMPARE(request["signature"].toString(), QString("good"));
            const QUrlQuery query(request["query"].toString());
            QCOMPARE(query.queryItemValue("pincode", QUrl::FullyDecoded),
                     QString::fromLatin1(
                         QMessageAuthenticationCode::hash("", kCamera, QCryptographicHash::Sha1).toBase64()));
        }
        QCOMPARE(QUrlQuery(requests[0]["query"].toString()).queryItemValue("start_time").toLongLong(),
                 QDateTime(dayOf(-5), QTime(0, 0)).toSecsSinceEpoch());
        QCOMPARE(storedRows(kCamera),
                 QStringList({"-3 10:00:30", "-2 00:00:00", "-2 23:59:59", "-1 08:00:05", "-1 12:00:10"}));
        QCOMPARE(testFileMode(globalGetCloudImagesDbPath(kUserId)), 0600);
    }

    // The next run starts at the newest stored day and replaces it whole: a removed thumbnail goes.
    void resyncDropsRemoved() {
        QJsonArray thumbnails = m_cloud[kCamera]["thumbnails"].toArray();
        thumbnails.removeAt(1);  // day -1, 12:00:10
        setThumbnails(thumbnails);
        QCOMPARE(sync(dayOf(-5)), QString("OnCloudImageUpdateResult(%1,0,)").arg(kCamera));
        QCOMPARE(m_sim.Requests(kImagesPath).size(), 2);  // day -1 and today
        QCOMPARE(storedRows(kCamera), QStringList({"-3 10:00:30", "-2 00:00:00", "-2 23:59:59", "-1 08:00:05"}));
    }

    void rowsAndDays() {
        m_pImages->GetAllCloudImageList(kCamera, dayOf(-2));
        QVERIFY(waitFor("OnCloudImageListResult"));
        QCOMPARE(last("OnCloudImageListResult"),
                 QString("OnCloudImageListResult(%1,%2,2)").arg(kCamera, dayOf(-2).toString(Qt::ISODate)));
        QVERIFY(m_pWatch->m_listRows[0].time > m_pWatch->m_listRows[1].time);
        QCOMPARE(m_pWatch->m_listRows[0].deviceId, QString(kCamera));
        QVERIFY(m_pWatch->m_listRows[0].imageExpire > QDateTime::currentSecsSinceEpoch());
        m_pImages->GetAllCloudImageDate(kCamera);
        QVERIFY(waitFor("OnCloudImageDateResult"));
        QCOMPARE(last("OnCloudImageDateResult"),
                 QString("OnCloudImageDateResult(%1,%2 %3 %4)")
                     .arg(kCamera)
                     .arg(dayOf(-1).toString(Qt::ISODate), dayOf(-2).toString(Qt::ISODate),
                          dayOf(-3).toString(Qt::ISODate)));
        // A uid with a quote is only a value: it lists its own (no) rows.
        m_log.clear();
        m_pImages->GetAllCloudImageList("x' or '1'='1", dayOf(-2));
        QVERIFY(waitFor("OnCloudImageListResult"));
        QVERIFY(last("OnCloudImageListResult").endsWith(",0)"));
    }

    // The wanted day was fetched by the full run: the one-day refresh answers without a request; another
    // day is fetched once more.
    void oneDayRefresh() {
        QCOMPARE(sync(dayOf(-5), dayOf(-1)),
                 QString("OnCloudImageUpdateResult(%1,0,%2)").arg(kCamera, dayOf(-1).toString(Qt::ISODate)));
        QCOMPARE(m_sim.Requests(kImagesPath).size(), 2);
        QVERIFY(m_sim.ClearRequests());
        QCOMPARE(sync(dayOf(-5), dayOf(-3)),
                 QString("OnCloudImageUpdateResult(%1,0,%2)").arg(kCamera, dayOf(-3).toString(Qt::ISODate)));
        QCOMPARE(m_sim.Requests(kImagesPath).size(), 3);
    }

    // While a run is busy, another start and a row query are ignored; a day query is answered.
    void busyRules() {
        QVERIFY(m_sim.Inject(QJsonObject{{"path", kImagesPath}, {"delay_ms", 300}, {"count", 1}}));
        m_log.clear();
        m_pImages->StartUpdate(kCamera, QString(), dayOf(-5), QDate());
        QVERIFY(m_pImages->IsBusy());
        m_pImages->StartUpdate(kCamera, QString(), dayOf(-1), dayOf(-1));
        m_pImages->GetAllCloudImageList(kCamera, dayOf(-1));
        m_pImages->GetAllCloudImageDate(kCamera);
        QVERIFY(waitFor("OnCloudImageUpdateResult"));
        QVERIFY(!m_pImages->IsBusy());
        QCOMPARE(m_log.filter("OnCloudImageUpdateResult").size(), 1);
        QCOMPARE(last("OnCloudImageUpdateResult"), QString("OnCloudImageUpdateResult(%1,0,)").arg(kCamera));
        QVERIFY(m_log.filter("OnCloudImageListResult").isEmpty());
        QCOMPARE(m_log.filter("OnCloudImageDateResult").size(), 1);
        QCOMPARE(m_sim.Requests(kImagesPath).size(), 2);
    }

    // A run whose list request is out when the sign-in ends: held past a sign-out, or answered "session
    // expired" (whose sign-out runs inside the reply). The run ends with the sign-in, its reply is dropped
    // and tells the browser nothing, and the next sign-in's run goes out and answers. A held reply is let go by
    // the next sign-in's request, so it comes after that one left.
    void runOutAtSignInEnd_data() {
        QTest::addColumn<QJsonObject>("injection");
        QTest::addColumn<bool>("expired");
        QTest::newRow("held past a sign-out")
            << QJsonObject{{"delay_ms", 30000}, {"release_on", QJsonObject{{"path", kImagesPath}}}} << false;
        QTest::newRow("session expired") << QJsonObject{{"json", QJsonObject{{"code", "20202"}}}} << true;
    }
    void runOutAtSignInEnd() {
        QFETCH(QJsonObject, injection);
        QFETCH(bool, expired);
        CQZUserInfoMgr* pSession = CQZUserInfoMgr::GetInstance();
        CRecordingUIMain main;
        main.m_fnLogout = [pSession] { pSession->SetAccountType(enum_account_type_none); };
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIMAIN, &main);
        const auto unregister = qScopeGuard([this] { m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIMAIN, nullptr); });
        injection["path"] = kImagesPath;
        injection["count"] = 1;
        QVERIFY(m_sim.Inject(injection));
        pSession->SetAccountType(enum_account_type_quzen);
        m_pImages->StartUpdate(kCamera, QString(), dayOf(-5), dayOf(-1));
        QTRY_COMPARE(m_sim.Requests(kImagesPath).size(), 1);
        if (!expired) {
            main.Logout();
        }
        QTRY_COMPARE(main.Calls().count("Logout()"), 1);
        QCOMPARE(pSession->GetAccountType(), int(enum_account_type_none));
        pSession->SetAccountType(enum_account_type_quzen);
        m_pImages->SetUserId(kUserId);
        QCOMPARE(sync(dayOf(-5), dayOf(-1)),
                 QString("OnCloudImageUpdateResult(%1,0,%2)").arg(kCamera, dayOf(-1).toString(Qt::ISODate)));
        QVERIFY(globalWaitHttpIdle());
        QCOMPARE(m_log.filter("OnCloudImageUpdateResult").size(), 1);
        QVERIFY(!m_pImages->IsBusy());
    }

    // The worker still busy with a result of the ended sign-in's run when the next sign-in starts a run: what
    // that result leads to (the old run's next day, its end) changes nothing of the new run, which asks for its
    // own days only and answers once, with its own day.
    void staleRunOfTheEndedSignIn() {
        QCOMPARE(sync(dayOf(-5)), QString("OnCloudImageUpdateResult(%1,0,)").arg(kCamera));
        CQZUserInfoMgr* pSession = CQZUserInfoMgr::GetInstance();
        CRecordingUIMain main;
        main.m_fnLogout = [pSession] { pSession->SetAccountType(enum_account_type_none); };
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIMAIN, &main);
        const auto unregister = qScopeGuard([this] { m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIMAIN, nullptr); });
        pSession->SetAccountType(enum_account_type_quzen);
        QVERIFY(m_sim.ClearRequests());
        // The reply of the old run's first day is held at the service until the worker is held, so that the
        // run cannot go on to its next day before.
        QVERIFY(m_sim.Inject(QJsonObject{{"path", kImagesPath},
                                         {"count", 1},
                                         {"delay_ms", 600000},
                                         {"release_on", QJsonObject{{"path", kReleasePath}}}}));
        m_pImages->StartUpdate(kCamera, QString(), dayOf(-5), dayOf(-1));
        QTRY_COMPARE(m_sim.Requests(kImagesPath).size(), 1);
        // The worker is held while the reply of the old run's first day reaches it and the sign-in changes.
        CWorkerHold hold(m_pImages->WorkerForTest());
        QVERIFY(hold.Wait());
        int iStatus = 0;
        m_sim.Call("GET", kReleasePath, QByteArray(), &iStatus);
        QCOMPARE(iStatus, 404);
        QVERIFY(globalWaitHttpIdle());
        main.Logout();
        QCOMPARE(pSession->GetAccountType(), int(enum_account_type_none));
        pSession->SetAccountType(enum_account_type_quzen);
        m_pImages->SetUserId(kUserId);
        QVERIFY(m_sim.ClearRequests());
        m_log.clear();
        m_pImages->StartUpdate(kCamera, QString(), dayOf(-5), dayOf(-3));
        hold.Release();
        QVERIFY(waitFor("OnCloudImageUpdateResult"));
        QVERIFY(globalWaitHttpIdle());
        QCOMPARE(
            m_log.filter("OnCloudImageUpdateResult"),
            QStringList{QString("OnCloudImageUpdateResult(%1,0,%2)").arg(kCamera, dayOf(-3).toString(Qt::ISODate))});
        // Newest stored day to today, then the day asked for.
        QStringList days;
        for (const QJsonValue& request : m_sim.Requests(kImagesPath)) {
            const QUrlQuery query(request["query"].toString());
            days << QString::number(QDate::currentDate().daysTo(
                QDateTime::fromSecsSinceEpoch(query.queryItemValue("start_time").toLongLong()).date()));
        }
        QCOMPARE(days.join(' '), QString("-1 0 -3"));
        QVERIFY(!m_pImages->IsBusy());
    }

    // A row and a day query of the ended sign-in still on the worker as the next sign-in asks for its days: only
    // the new sign-in's answer reaches the browser.
    void staleQueriesOfTheEndedSignIn() {
        QCOMPARE(sync(dayOf(-5)), QString("OnCloudImageUpdateResult(%1,0,)").arg(kCamera));
        CQZUserInfoMgr* pSession = CQZUserInfoMgr::GetInstance();
        pSession->SetAccountType(enum_account_type_quzen);
        CWorkerHold hold(m_pImages->WorkerForTest());
        QVERIFY(hold.Wait());
        m_pImages->GetAllCloudImageList(kCamera, dayOf(-1));
        m_pImages->GetAllCloudImageDate(kCamera);
        pSession->SetAccountType(enum_account_type_none);
        pSession->SetAccountType(enum_account_type_quzen);
        m_pImages->SetUserId(kUserId);
        m_log.clear();
        m_pImages->GetAllCloudImageDate(kCamera);
        hold.Release();
        QVERIFY(waitFor("OnCloudImageDateResult"));
        QVERIFY(globalWaitHttpIdle());
        QCOMPARE(m_log.filter("OnCloudImage").size(), 1);
        QVERIFY(m_log.filter("OnCloudImageListResult").isEmpty());
    }

    // Failures: four sendings (each sent once) then a failed chain; a wrong code; rows already stored stay.
    void listFailures_data() {
        QTest::addColumn<QJsonObject>("injection");
        QTest::addColumn<int>("sendings");
        QTest::newRow("dropped") << QJsonObject{{"drop", true}} << 4;
        QTest::newRow("closed on arrival") << QJsonObject{{"reset", true}} << 4;
        QTest::newRow("not JSON") << QJsonObject{{"body", "<html>"}, {"content_type", "text/html"}} << 4;
        QTest::newRow("wrong code") << QJsonObject{{"json", QJsonObject{{"code", "20240"}}}} << 1;
    }
    void listFailures() {
        QFETCH(QJsonObject, injection);
        QFETCH(int, sendings);
        injection["path"] = kImagesPath;
        QVERIFY(m_sim.Inject(injection));
        QCOMPARE(sync(dayOf(-5)), QString("OnCloudImageUpdateResult(%1,1,)").arg(kCamera));
        QCOMPARE(m_sim.Requests(kImagesPath).size(), sendings);
        QCOMPARE(storedRows(kCamera).size(), 5);
        QVERIFY(!m_pImages->IsBusy());
    }

    // Addresses that are already expired when the run reaches today: the camera is fetched again once,
    // and the run ends.
    void expiryRestartsOnce() {
        QJsonArray thumbnails;
        for (const QJsonValue& value : m_cloud[kCamera]["thumbnails"].toArray()) {
            QJsonObject item = value.toObject();
            item["expires_in"] = -10;
            thumbnails.append(item);
        }
        setThumbnails(thumbnails);
        QCOMPARE(sync(dayOf(-5)), QString("OnCloudImageUpdateResult(%1,0,)").arg(kCamera));
        // Newest stored day (-1) to today, then a restart from the first day: 2 + 6 requests.
        QCOMPARE(m_sim.Requests(kImagesPath).size(), 8);
        QCOMPARE(storedRows(kCamera).size(), 5);
    }

    // Pictures: decrypted and scaled; expired before decryption; not a picture; download failed.
    void pictures() {
        QCOMPARE(sync(dayOf(-5)), QString("OnCloudImageUpdateResult(%1,0,)").arg(kCamera));
        m_pImages->GetAllCloudImageList(kCamera, dayOf(-1));
        QVERIFY(waitFor("OnCloudImageListResult"));
        const STRU_CLOUDIMAGE_INFO row = m_pWatch->m_listRows.first();
        const QString strPath = QUrl(row.imageUrl).path();
        CPictureReceiver receiver;
        m_pImages->ConnectLoadCloudImgResult(&receiver, SLOT(onResult(QString, int, QImage)), true);
        const auto load = [&](const QString& strUrl, uint uiExpire) {
            receiver.m_listResults.clear();
            m_pImages->LoadCloudImg(strUrl, row.image_pwd, uiExpire);
            return QTest::qWaitFor([&] { return !receiver.m_listResults.isEmpty(); }, 15000)
                       ? receiver.m_listResults.first()
                       : QString();
        };
        QCOMPARE(load(row.imageUrl, row.imageExpire), strPath + ":0");
        QCOMPARE(receiver.m_image.size(), QSize(92, 52));
        QCOMPARE(load(row.imageUrl, uint(QDateTime::currentSecsSinceEpoch()) - 1), strPath + ":3");
        QVERIFY(receiver.m_image.isNull());
        QVERIFY(m_sim.Inject(QJsonObject{{"path", strPath}, {"body", "abc"}, {"count", 1}}));
        QCOMPARE(load(row.imageUrl, row.imageExpire), strPath + ":2");
        QVERIFY(m_sim.ClearRequests());
        QVERIFY(m_sim.Inject(QJsonObject{{"path", strPath}, {"drop", true}}));
        QCOMPARE(load(row.imageUrl, row.imageExpire), strPath + ":1");
        QCOMPARE(m_sim.Requests(strPath).size(), 4);
        // Each try goes out once, also when its connection closes as soon as the request arrived.
        QVERIFY(m_sim.ClearRequests());
        QVERIFY(m_sim.Inject(QJsonObject{{"path", strPath}, {"reset", true}}));
        QCOMPARE(load(row.imageUrl, row.imageExpire), strPath + ":1");
        QCOMPARE(m_sim.Requests(strPath).size(), 4);
        QCOMPARE(load("file:///etc/hostname", row.imageExpire), QString("/etc/hostname:1"));
        m_pImages->ConnectLoadCloudImgResult(&receiver, SLOT(onResult(QString, int, QImage)), false);
    }

    // A store that is no database, or whose pages are damaged, is moved aside whole at the next sign-in's
    // first use; a new one takes its place and the synchronisation fills it as the first one did.
    void damagedStoreIsSetAsideAndRebuilt_data() {
        QTest::addColumn<bool>("randomBytes");
        QTest::newRow("not a database") << true;
        QTest::newRow("damaged pages") << false;
    }
    void damagedStoreIsSetAsideAndRebuilt() {
        QFETCH(bool, randomBytes);
        const QString strPath = globalGetCloudImagesDbPath(kUserId);
        const QDir folder = QFileInfo(strPath).absoluteDir();
        const QStringList listAsideBefore = folder.entryList({"cloudimages.db.damaged-*"}, QDir::Files);
        QCOMPARE(sync(dayOf(-5)), QString("OnCloudImageUpdateResult(%1,0,)").arg(kCamera));
        QByteArray damaged;
        {
            QFile file(strPath);
            QVERIFY(file.open(QIODevice::ReadWrite));
            damaged = file.readAll();
            QVERIFY(damaged.size() >= 8192);
            // Random bytes over the whole file, or over every page after the first (the schema stays).
            const int iFrom = randomBytes ? 0 : 4096;
            for (int i = iFrom; i < damaged.size(); ++i) {
                damaged[i] = char(QRandomGenerator::global()->generate());
            }
            QVERIFY(file.seek(0));
            QCOMPARE(file.write(damaged), damaged.size());
        }
        m_pImages->SetUserId(kUserId);
        QCOMPARE(sync(dayOf(-5)), QString("OnCloudImageUpdateResult(%1,0,)").arg(kCamera));
        QCOMPARE(storedRows(kCamera),
                 QStringList({"-3 10:00:30", "-2 00:00:00", "-2 23:59:59", "-1 08:00:05", "-1 12:00:10"}));
        QCOMPARE(testFileMode(strPath), 0600);
        QStringList listAside = folder.entryList({"cloudimages.db.damaged-*"}, QDir::Files);
        for (const QString& strOld : listAsideBefore) {
            listAside.removeAll(strOld);
        }
        QCOMPARE(listAside.size(), 1);
        QFile aside(folder.filePath(listAside.first()));
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), damaged);
    }

    // A store that cannot open still answers every chain (no user: no file to open).
    void storeThatDoesNotOpen() {
        CLogicCloudStorageImage images;
        m_log.clear();
        images.StartUpdate(kCamera, QString(), dayOf(-1), dayOf(-1));
        QVERIFY(waitFor("OnCloudImageUpdateResult"));
        QCOMPARE(last("OnCloudImageUpdateResult"),
                 QString("OnCloudImageUpdateResult(%1,1,%2)").arg(kCamera, dayOf(-1).toString(Qt::ISODate)));
        images.GetAllCloudImageList(kCamera, dayOf(-1));
        images.GetAllCloudImageDate(kCamera);
        QVERIFY(waitFor("OnCloudImageListResult"));
        QVERIFY(waitFor("OnCloudImageDateResult"));
        QCOMPARE(last("OnCloudImageDateResult"), QString("OnCloudImageDateResult(%1,)").arg(kCamera));
    }

    void parseReply_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("rows");
        const QString url = "https://h/p/2024Y01M02D03H04M05S00.jpg?Expires=1900000000&Signature=x";
        QTest::newRow("empty") << QString() << false << QStringList();
        QTest::newRow("not JSON") << "<html>" << false << QStringList();
        QTest::newRow("code as number") << "{\"code\":20000,\"images\":[]}" << false << QStringList();
        QTest::newRow("no images") << "{\"code\":\"20000\"}" << true << QStringList();
        const QJsonArray images{
            QJsonObject{{"type", 3}, {"url", url}, {"password", "p"}},
            QJsonObject{{"type", 1}, {"url", "https://h/no-time.jpg"}, {"password", "p"}},
            QJsonObject{{"url", url}, {"password", "p"}},
            QJsonObject{{"type", 2}, {"url", "https://h/2024Y01M02D03H04M06S00.jpg"}, {"password", "q"}}};
        const QString text =
            QString::fromUtf8(QJsonDocument(QJsonObject{{"code", "20000"}, {"images", images}}).toJson());
        const qint64 t5 = QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), QTimeZone::utc()).toSecsSinceEpoch();
        QTest::newRow("rows") << text << true
                              << QStringList{QString("cam|3|%1|1900000000|p").arg(t5),
                                             QString("cam|2|%1|0|q").arg(t5 + 1)};
    }
    void parseReply() {
        QFETCH(QString, json);
        QFETCH(bool, ok);
        QFETCH(QStringList, rows);
        QList<STRU_CLOUDIMAGE_INFO> list;
        QCOMPARE(CLogicCloudStorageImageDatabase::ParseCloudImagesReply("cam", json, list), ok);
        QStringList actual;
        for (const STRU_CLOUDIMAGE_INFO& row : list) {
            actual << QString("%1|%2|%3|%4|%5")
                          .arg(row.deviceId)
                          .arg(row.type)
                          .arg(row.time)
                          .arg(row.imageExpire)
                          .arg(row.image_pwd);
        }
        QCOMPARE(actual, rows);
    }

    // Values are bound, never pasted into the statements: a camera id with quotes stores and lists its
    // own rows, and only those.
    void quotedDeviceId() {
        const QString strUid = "cam' or '1'='1";
        const QDate day = dayOf(-1);
        const QString json = QString::fromUtf8(
            QJsonDocument(
                QJsonObject{
                    {"code", "20000"},
                    {"images",
                     QJsonArray{QJsonObject{
                         {"type", 1},
                         {"password", "p"},
                         {"url",
                          QString("https://h/%1S00.jpg")
                              .arg(QDateTime(day, QTime(9, 0)).toUTC().toString("yyyy'Y'MM'M'dd'D'hh'H'mm'M'ss"))}}}}})
                .toJson());
        CLogicCloudStorageImageDatabase store;
        store.SetUserId(kUserId);
        QSignalSpy done(&store, &CLogicCloudStorageImageDatabase::signal_updateonedayCompeleteResult);
        store.slot_updateonedaySendHttpGetNewResult(strUid, QString(), json, day);
        QCOMPARE(done.size(), 1);
        QCOMPARE(done[0][2].toInt(), 2);
        QSignalSpy rows(&store, &CLogicCloudStorageImageDatabase::signal_OnGetAllCloudImageListResult);
        store.slot_GetAllCloudImageList(strUid, day, 0);
        QCOMPARE(rows.size(), 1);
        const auto list = rows[0][2].value<typeCloudImageInfoDatabase>();
        QCOMPARE(list.size(), 1);
        QCOMPARE(list[0].deviceId, strUid);
        QCOMPARE(storedRows(strUid).size(), 1);
        QVERIFY(storedRows(kCamera).size() > 1);  // the other camera's rows are untouched
        store.ReleaseConnection();
    }

    // Decryption: a short password is zero-extended to the 16-byte key; a 1-3-byte body is no picture;
    // the expiry is checked first.
    void decode() {
        const QByteArray png = pngBytes();
        const QByteArray body = QByteArray("HEAD") + aesEncrypt(png, QByteArray("short") + QByteArray(11, '\0'));
        QImage image;
        QCOMPARE(CLogicCloudStorageImageDatabase::DecodeCloudImage(body, "short", 100, 99, image), 0);
        QCOMPARE(image.size(), QSize(92, 52));
        QCOMPARE(CLogicCloudStorageImageDatabase::DecodeCloudImage(body, "short", 100, 100, image), 3);
        QCOMPARE(CLogicCloudStorageImageDatabase::DecodeCloudImage("ab", "short", 100, 99, image), 2);
        QCOMPARE(CLogicCloudStorageImageDatabase::DecodeCloudImage(QByteArray(), "short", 100, 99, image), 1);
    }

    // The front's end stops and joins its worker while a run is under way.
    void endJoinsWorker() {
        QVERIFY(m_sim.Inject(QJsonObject{{"path", kImagesPath}, {"delay_ms", 300}}));
        auto* pImages = new CLogicCloudStorageImage;
        pImages->SetUserId(kUserId);
        pImages->StartUpdate(kCamera, QString(), dayOf(-2), QDate());
        QVERIFY(QTest::qWaitFor([&] { return m_sim.Requests(kImagesPath).size() >= 1; }, 10000));
        delete pImages;
        QVERIFY(m_log.filter("OnCloudImageUpdateResult").isEmpty());
    }
};

QTEST_MAIN(TestLogicCloudStorageImage)
#include "tst_logiccloudstorageimage.moc"
