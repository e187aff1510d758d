// Alert pictures and clips against the simulated service, fetched by the HTTP client on the main thread
// and decrypted by the database object on a worker thread, wired as the alert controller wires them:
// pictures in both formats, wrong and short passwords, bodies too short to decrypt, expiry, retries,
// "the last clip wins", addresses that are not https (or redirect to plain http), and the clip file on disk.

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sys/stat.h>

#include "GlobalSetting.h"
#include "LogSecrets.h"
#include "LogicAlertMsgDatabase.h"
#include "LogicAlertMsgFun.h"
#include "LogicAlertMsgHttp.h"
#include "PlainHttpServer.h"
#include "RegionLanguageMgr.h"
#include "SimService.h"
#include "log/QZLog.h"
#include "session/QZUserInfoMgr.h"

namespace {

// The service keeps the test's alerts under this id, the client is signed in with it, and the path
// of the clip file is derived from it, so all three have to agree.
const qint64 kUserId = 1000001;
const QString kCamera = "RAZ-100001-DEMOA";
// The passwords all differ, so an item decrypted with another item's password cannot pass by
// chance.
const QString kYardPwd = "Pq8w2Ey6Rt1Yu5Io";
const QString kDoorPwd = "Zx7c4Vb1Nm8As5Df";
const QString kClipPwd = "Vk3p9QmZ2xR7tL4c";
const QString kShortPwd = "Kp4x8Lm2";  // 8 characters: the key is zero-extended

// Builds one alert for the service's list. The tag travels as the message text, which is how
// LoadAlerts finds the alert again.
QJsonObject Alert(const QString& tag, int ago, const QJsonObject& media) {
    QJsonObject item{{"type", 0}, {"sub_type", 1}, {"ago", ago}, {"message", tag}};
    // insert() replaces an existing key, so an entry in media would override one of the defaults
    // above.
    for (auto it = media.begin(); it != media.end(); ++it) {
        item.insert(it.key(), it.value());
    }
    return item;
}

QString Folder() {
    return QCoreApplication::applicationDirPath() + "/sim-fixtures/media/alerts/";
}

// A missing file and an empty one both give an empty array; a caller that needs content has to
// check the size.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The decoded results as the alert controller relays them: on the main thread, where the spies read them.
class CResultRelay : public QObject {
    Q_OBJECT
signals:
    // Both signals take their arguments in the order of the database's results: address, result
    // code, then the image or path. The spies read them by these positions.
    void signal_image(QString astrImgUrl, int aiResult, QImage aoImg);
    void signal_video(QString astrUrl, int aiResult, QString astrLocalPath);
};

// Keeps only the permission bits. A missing file gives -1, which cannot be mistaken for a mode.
int FileMode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// Reads the file afresh on each call, so a polling check sees lines written in the meantime.
QString ReadLog() {
    return QString::fromUtf8(ReadFile(globalGetLogsDir() + "alertmsglogic.log"));
}

}  // namespace

// An item goes from the HTTP client, which downloads it, through a signal to the database object
// on the worker thread, which decrypts it, and on to the relay, where LoadPicture and LoadClip
// wait for it. The service, the client and the list of alerts are set up once and shared by all
// tests; init() clears the injected faults and the recorded requests in between.
class TestAlertMsgMedia : public QObject {
    Q_OBJECT

    CSimService m_sim;
    // Runs the event loop in which the decoding slots execute. It has to be stopped before
    // m_pDatabase is deleted.
    QThread m_worker;
    CLogicAlertMsgHttp* m_pHttp = nullptr;
    CLogicAlertMsgDatabase* m_pDatabase = nullptr;
    CResultRelay m_relay;
    QMap<QString, STRU_QZLOGIC_ALERTMSG_ROW> m_mapAlerts;  // by tag
    // All clips are written to this one path, so a test that examines the file has to put it into
    // a known state first.
    QString m_strClipPath;

    // The addresses the service gives out for the test's alerts, read from its list.
    void LoadAlerts() {
        // The spy exists before the request is sent, so that the answer cannot be missed.
        QSignalSpy spy(m_pHttp, &CLogicAlertMsgHttp::signal_updatetotalSendHttpGetNewAlertMsgResult);
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        // The window covers the last 86400 seconds, one day. The oldest test alert is 700 seconds
        // old and so falls well inside it.
        m_pHttp->slot_updatetotalSendHttpGetNewAlertMsg(0, QString::number(now - 86400), QString::number(now), "100");
        QVERIFY(spy.wait(10000));
        QList<STRU_QZLOGIC_ALERTMSG_ROW> rows;
        uint oldest = 0;
        // The list is read with the client's own parser, so the tests use the addresses, passwords
        // and expiry times exactly as the client would see them.
        QVERIFY(CLogicAlertMsgFun::GetAlertMsgInfoByJsonQZ(spy[0][1].toString(), rows, oldest));
        for (const auto& row : rows) {
            m_mapAlerts.insert(row.msg, row);
        }
    }

    QString Picture(const QString& tag, int index = 0) {
        // The addresses of an alert come as one comma-separated string. An unknown tag or an index
        // past the end gives an empty string, not an error.
        return m_mapAlerts.value(tag).videoImageUrl.split(',').value(index);
    }

    // One picture through the chosen manager, decoded on the worker: (result, image).
    QPair<int, QImage> LoadPicture(const QString& url, const QString& password, uint expire, bool clipManager = false) {
        // The codes that come back here and in LoadClip are 0 for success, 1 for a failed
        // download, 2 for data that does not decrypt to a picture or clip, and 3 for an expired
        // item.
        QSignalSpy spy(&m_relay, &CResultRelay::signal_image);
        m_pHttp->getAlertMsgImg(url, password, expire, clipManager);
        // -1 means that no result came within 20 seconds; it lies outside the real codes, so the
        // caller's comparison fails.
        if (!spy.wait(20000)) {
            return {-1, QImage()};
        }
        // On failure QCOMPARE executes a plain "return;", which does not compile in a function
        // returning a pair. The lambda gives it a void function to leave; the failure is still
        // recorded and the result is returned all the same.
        [&] { QCOMPARE(spy[0][0].toString(), url); }();
        return {spy[0][1].toInt(), spy[0][2].value<QImage>()};
    }

    int LoadClip(const QString& url, const QString& password, uint expire) {
        QSignalSpy spy(&m_relay, &CResultRelay::signal_video);
        m_pHttp->getAlertMsgVideo(url, password, expire, m_strClipPath);
        if (!spy.wait(20000)) {
            return -1;
        }
        // -2 stands for a result with the wrong address or path, so a clip delivered for another
        // request cannot pass as a success.
        return spy[0][0].toString() == url && spy[0][2].toString() == m_strClipPath ? spy[0][1].toInt() : -2;
    }

    // One hour ahead, so that the expiry plays no part in tests about something else.
    uint Later() const { return uint(QDateTime::currentSecsSinceEpoch() + 3600); }

private slots:
    void initTestCase() {
        // The service comes first: the client's configuration and the base address below are taken
        // from the running instance.
        QVERIFY(m_sim.Start());
        QVERIFY(!m_sim.WriteClientConfig(10000).isEmpty());
        LogInit(globalGetLogsDir().toStdWString());
        g_strApiBaseUrl = m_sim.ApiBase();
        // The client has to be signed in as the user whose alerts are stored below before
        // LoadAlerts asks for the list.
        STRU_USER_INFO user;
        user.userid = kUserId;
        user.token = L"tk-demo-7f41c2d98e5a4b36";
        user.token_secret = L"ts-demo-0c9e2b7a51d84f63";
        CQZUserInfoMgr::GetInstance()->SetUserInfo(user);

        // Each alert has a tag of its own, because the tag is the key in m_mapAlerts. "wrong
        // password" is encrypted with encrypt_pwd while the list announces the usual passwords.
        // "short body" is served as the two bytes "ab". The passwords of "three pictures" are
        // joined by commas in the order of its pictures.
        const QJsonArray alerts{Alert("png", 100, {{"pictures", QJsonArray{"alert_door.png"}}, {"pic_pwd", kDoorPwd}}),
                                Alert("jpeg", 200,
                                      {{"pictures", QJsonArray{"alert_yard.jpg"}},
                                       {"pic_pwd", kYardPwd},
                                       {"clip", "alert_clip.mp4"},
                                       {"video_pwd", kClipPwd}}),
                                Alert("other clip", 250, {{"clip", "alert_clip.mp4"}, {"video_pwd", kYardPwd}}),
                                Alert("wrong password", 300,
                                      {{"pictures", QJsonArray{"alert_door.png"}},
                                       {"pic_pwd", kDoorPwd},
                                       {"clip", "alert_clip.mp4"},
                                       {"video_pwd", kClipPwd},
                                       {"encrypt_pwd", "Another-Key-0000"}}),
                                Alert("short password", 400,
                                      {{"pictures", QJsonArray{"alert_yard.jpg"}},
                                       {"pic_pwd", kShortPwd},
                                       {"clip", "alert_clip.mp4"},
                                       {"video_pwd", kShortPwd}}),
                                Alert("short body", 500,
                                      {{"pictures", QJsonArray{"alert_door.png"}},
                                       {"pic_pwd", kDoorPwd},
                                       {"clip", "alert_clip.mp4"},
                                       {"video_pwd", kClipPwd},
                                       {"raw_body", "ab"}}),
                                Alert("three pictures", 600,
                                      {{"pictures", QJsonArray{"alert_yard.jpg", "alert_door.png", "alert_yard.jpg"}},
                                       {"pic_pwd", kYardPwd + "," + kDoorPwd + "," + kYardPwd}}),
                                Alert("expired", 700,
                                      {{"pictures", QJsonArray{"alert_door.png"}},
                                       {"pic_pwd", kDoorPwd},
                                       {"expires_at", QDateTime::currentSecsSinceEpoch() - 60}})};
        // The section is nested: user id, then camera, then the alerts of that camera.
        QVERIFY(m_sim.SetSection("alerts", QJsonObject{{QString::number(kUserId), QJsonObject{{kCamera, alerts}}}}));

        m_pHttp = new CLogicAlertMsgHttp;
        m_pDatabase = new CLogicAlertMsgDatabase;
        // Moved before the thread starts and before the first item is fetched. The object has no
        // parent, as Qt cannot move one that has.
        m_pDatabase->moveToThread(&m_worker);
        // The default connection type compares threads when the signal is sent. The client's
        // results are therefore queued to the worker, and the decoded ones are queued back to the
        // relay on the main thread.
        connect(m_pHttp, &CLogicAlertMsgHttp::signal_httpGetAlertImgResult, m_pDatabase,
                &CLogicAlertMsgDatabase::slot_decodeAlertImage);
        connect(m_pHttp, &CLogicAlertMsgHttp::signal_httpGetAlertVideoResult, m_pDatabase,
                &CLogicAlertMsgDatabase::slot_decodeAlertVideo);
        connect(m_pDatabase, &CLogicAlertMsgDatabase::signal_decodeAlertImageResult, &m_relay,
                &CResultRelay::signal_image);
        connect(m_pDatabase, &CLogicAlertMsgDatabase::signal_decodeAlertVideoResult, &m_relay,
                &CResultRelay::signal_video);
        m_worker.start();
        m_strClipPath = globalGetAlertVideoPath(kUserId);
        LoadAlerts();
        // A failed check inside LoadAlerts only leaves that helper, so this line is what stops the
        // run when the list is missing. It also catches two alerts with the same tag, since the
        // map would keep just one.
        QCOMPARE(m_mapAlerts.size(), 8);
    }

    void cleanupTestCase() {
        // The order matters: quit() ends the event loop and wait() returns when the thread has
        // finished. Only then can the database object be deleted from this thread without a
        // decoding slot still running in it.
        m_worker.quit();
        m_worker.wait();
        delete m_pDatabase;
        delete m_pHttp;
    }

    // QTest calls this before each data row as well, so the request counts in the tests start at
    // zero and a fault left over from one row does not hit the next.
    void init() {
        QVERIFY(m_sim.ClearInjections());
        QVERIFY(m_sim.ClearRequests());
    }

    void pictures_data() {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("clipManager");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("file");  // the picture it must equal, "" for none
        QTest::newRow("PNG") << "png" << 0 << kDoorPwd << false << 0 << "alert_door.png";
        QTest::newRow("JPEG, clip viewer's manager") << "jpeg" << 0 << kYardPwd << true << 0 << "alert_yard.jpg";
        QTest::newRow("wrong password") << "wrong password" << 0 << kDoorPwd << false << 2 << "";
        QTest::newRow("8-character password") << "short password" << 0 << kShortPwd << false << 0 << "alert_yard.jpg";
        // Two bytes arrive and the download itself succeeds, so the result is 2 and not 1.
        QTest::newRow("body shorter than 4 bytes") << "short body" << 0 << kDoorPwd << false << 2 << "";
        QTest::newRow("third of three pictures") << "three pictures" << 2 << kYardPwd << false << 0 << "alert_yard.jpg";
        QTest::newRow("second of three pictures")
            << "three pictures" << 1 << kDoorPwd << false << 0 << "alert_door.png";
    }
    void pictures() {
        QFETCH(QString, tag);
        QFETCH(int, index);
        QFETCH(QString, password);
        QFETCH(bool, clipManager);
        QFETCH(int, result);
        QFETCH(QString, file);
        const QString url = Picture(tag, index);
        QVERIFY(!url.isEmpty());
        // Address and password belong together by position: for index 2 the third password of the
        // list has to be the expected one.
        QCOMPARE(m_mapAlerts[tag].pic_pwd.split(',').value(index), password);
        const auto loaded = LoadPicture(url, password, m_mapAlerts[tag].videoExpire, clipManager);
        QCOMPARE(loaded.first, result);
        // One request even where the result is 2: a body that does not decrypt is not fetched
        // again.
        QCOMPARE(m_sim.Requests("/media/alerts/" + QUrl(url).fileName()).size(), 1);
        if (file.isEmpty()) {
            QVERIFY(loaded.second.isNull());
        } else {
            const QImage expected(Folder() + file);
            QCOMPARE(loaded.second.size(), expected.size());
            // PNG is lossless, so its pixels can be compared exactly. Both sides are converted to
            // one format first, because QImage does not treat images of different formats as
            // equal. For a JPEG the size is compared.
            if (file.endsWith(".png")) {
                QCOMPARE(loaded.second.convertToFormat(QImage::Format_RGB32),
                         expected.convertToFormat(QImage::Format_RGB32));
            }
        }
    }

    // The expiry is checked before anything is sent: the current second is already expired.
    void expiredItemsSendNothing() {
        const QString url = Picture("png");
        const uint now = uint(QDateTime::currentSecsSinceEpoch());
        // The expiry equals the current second, which is the boundary case: the item has to count
        // as expired already, not one second later.
        QCOMPARE(LoadPicture(url, kDoorPwd, now).first, 3);
        QCOMPARE(LoadClip(m_mapAlerts["jpeg"].videoUrl, kClipPwd, now), 3);
        QCOMPARE(m_sim.Requests().size(), 0);
        // The service refuses an address whose expiry has passed.
        QCOMPARE(LoadPicture(Picture("expired"), kDoorPwd, Later()).first, 1);
        // The client was given a later expiry, so its own check lets the item pass and the service
        // refuses it. That is a failed download with result 1, and a picture is tried four times,
        // hence four requests.
        QCOMPARE(m_sim.Requests().size(), 4);
    }

    // An item that expires between its download and its decoding.
    void expiryAtDecoding() {
        QSignalSpy spy(&m_relay, &CResultRelay::signal_image);
        // The object lives on the worker thread, so the slot is called through its event loop. The
        // 64 bytes are no picture: if the expiry were not checked before decoding, the result
        // would be 2 instead of 3.
        QMetaObject::invokeMethod(m_pDatabase, "slot_decodeAlertImage", Q_ARG(QString, "u"), Q_ARG(QString, kDoorPwd),
                                  Q_ARG(uint, uint(QDateTime::currentSecsSinceEpoch())), Q_ARG(int, 0),
                                  Q_ARG(QByteArray, QByteArray(64, 'x')));
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy[0][1].toInt(), 3);
    }

    // A picture is tried four times, each try sent once: also when its connection closes as soon as the
    // request arrived.
    void pictureRetries_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("drops");  // -1: every send
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("sends");
        // Two sends are dropped and the third is served: three sends and success.
        QTest::newRow("dropped twice, then served") << "drop" << 2 << 0 << 3;
        // Without a count the fault applies to each send, so this row ends because the client
        // gives up after its fourth try.
        QTest::newRow("dropped four times") << "drop" << -1 << 1 << 4;
        QTest::newRow("closed on arrival every time") << "reset" << -1 << 1 << 4;
    }
    void pictureRetries() {
        QFETCH(QString, fault);
        QFETCH(int, drops);
        QFETCH(int, result);
        QFETCH(int, sends);
        // The column's text, "drop" or "reset", is itself the key that selects the kind of fault.
        QJsonObject injection{{"path", "/media/alerts/alert_door.png"}, {fault, true}};
        // -1 leaves the count out, which keeps the fault active for all sends.
        if (drops > 0) {
            injection.insert("count", drops);
        }
        QVERIFY(m_sim.Inject(injection));
        QCOMPARE(LoadPicture(Picture("png"), kDoorPwd, Later()).first, result);
        QCOMPARE(m_sim.Requests("/media/alerts/alert_door.png").size(), sends);
    }

    void notWebAddresses_data() {
        QTest::addColumn<QString>("url");
        // Qt's network manager can open file, qrc and data addresses by itself, so the client has
        // to turn them down before handing them over.
        QTest::newRow("file") << "file:///etc/passwd";
        QTest::newRow("qrc") << "qrc:/QZClient/Resources/round_mask.png";
        QTest::newRow("data") << "data:image/png;base64,AAAA";
    }
    void notWebAddresses() {
        QFETCH(QString, url);
        QCOMPARE(LoadPicture(url, kDoorPwd, Later()).first, 1);
        QCOMPARE(LoadClip(url, kClipPwd, Later()), 1);
        QCOMPARE(m_sim.Requests().size(), 0);
    }

    // Pictures and clips come over https only: at a plain http address, or behind a redirect to one, the
    // item fails and nothing reaches that address, whose listener would serve the very file; a redirect's
    // body is not the file either.
    void plainAddressesFail_data() {
        QTest::addColumn<bool>("clip");
        QTest::addColumn<bool>("redirected");
        QTest::newRow("picture at a plain address") << false << false;
        QTest::newRow("picture redirected to a plain address") << false << true;
        QTest::newRow("clip at a plain address") << true << false;
        QTest::newRow("clip redirected to a plain address") << true << true;
    }
    void plainAddressesFail() {
        QFETCH(bool, clip);
        QFETCH(bool, redirected);
        const QUrl served(clip ? m_mapAlerts["jpeg"].videoUrl : Picture("png"));
        CPlainHttpServer plain;
        QVERIFY(plain.Start());
        plain.SetReply(ReadFile(Folder() + served.fileName()), "application/octet-stream");
        QString address = plain.Url(served.path());
        if (redirected) {
            // The request goes to the service's https address, which answers with a redirect to
            // the plain listener. The path stays the same, so only the scheme and the server
            // differ.
            QVERIFY(m_sim.Inject({{"path", served.path()},
                                  {"status", 302},
                                  {"headers", QJsonObject{{"Location", address}}},
                                  {"body", "moved"}}));
            address = served.toString();
        }
        const int result = clip ? LoadClip(address, kClipPwd, Later()) : LoadPicture(address, kDoorPwd, Later()).first;
        QCOMPARE(result, 1);
        QCOMPARE(plain.Connections(), 0);
        // At a plain address nothing is sent to the service at all. Behind the redirect the failed
        // picture is tried four times but the clip only once.
        QCOMPARE(m_sim.Requests(served.path()).size(), redirected ? (clip ? 1 : 4) : 0);
    }

    // The clip file is the plain MP4 with the zero fill of its last block, owner-only.
    void clipFile_data() {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("password");
        QTest::newRow("16-character password") << "jpeg" << kClipPwd;
        QTest::newRow("8-character password") << "short password" << kShortPwd;
    }
    void clipFile() {
        QFETCH(QString, tag);
        QFETCH(QString, password);
        // Removes what an earlier test may have left, so the file read below can only come from
        // this download.
        QFile::remove(m_strClipPath);
        QCOMPARE(LoadClip(m_mapAlerts[tag].videoUrl, password, Later()), 0);
        QByteArray expected = ReadFile(Folder() + "alert_clip.mp4");
        // Guards the comparison: a missing fixture would read as empty.
        QVERIFY(expected.size() > 1000);
        // Fills up to a multiple of 16. For 1001 bytes the remainder is 9 and 7 zeros are added;
        // for 1008 the remainder is 0, and the outer % 16 turns the 16 into 0, so nothing is
        // added.
        expected.append(QByteArray((16 - expected.size() % 16) % 16, '\0'));
        QCOMPARE(ReadFile(m_strClipPath), expected);
        QCOMPARE(FileMode(m_strClipPath), 0600);
    }

    // A clip that does not decrypt to an MP4 file is bad data, and no file is left behind.
    void badClips_data() {
        QTest::addColumn<QString>("tag");
        QTest::newRow("wrong password") << "wrong password";
        QTest::newRow("body shorter than 4 bytes") << "short body";
    }
    void badClips() {
        QFETCH(QString, tag);
        // An earlier clip is put in place first, so that its absence afterwards shows it was
        // removed and not merely left unwritten.
        QFile old(m_strClipPath);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an earlier clip");
        old.close();
        QCOMPARE(LoadClip(m_mapAlerts[tag].videoUrl, kClipPwd, Later()), 2);
        QVERIFY(!QFile::exists(m_strClipPath));
    }

    // Clip A, then clip B before A's reply: only B is delivered.
    void lastClipWins() {
        // Both alerts use the same clip file but have different addresses and passwords, so a
        // result can be told apart by its address.
        const QString clipA = m_mapAlerts["jpeg"].videoUrl;
        const QString clipB = m_mapAlerts["other clip"].videoUrl;
        QVERIFY(clipA != clipB);
        // The first request to reach the service (A's) is answered late.
        QVERIFY(m_sim.Inject({{"path", "/media/alerts/alert_clip.mp4"}, {"delay_ms", 800}, {"count", 1}}));
        // This spy sits before the decoding and the next one behind it. Together they show that
        // A's reply is dropped by the client itself and does not reach the database object.
        QSignalSpy spyHttp(m_pHttp, &CLogicAlertMsgHttp::signal_httpGetAlertVideoResult);
        QSignalSpy spy(&m_relay, &CResultRelay::signal_video);
        m_pHttp->getAlertMsgVideo(clipA, kClipPwd, Later(), m_strClipPath);
        // Waits until A's request has arrived. Otherwise B could get there first and take the one
        // delayed answer.
        QTRY_COMPARE_WITH_TIMEOUT(m_sim.Requests("/media/alerts/alert_clip.mp4").size(), 1, 10000);
        m_pHttp->getAlertMsgVideo(clipB, kYardPwd, Later(), m_strClipPath);
        QVERIFY(spy.wait(10000));
        // A's reply comes after B's and is dropped.
        QTRY_VERIFY_WITH_TIMEOUT(ReadLog().contains("the reply of an earlier clip request is dropped"), 10000);
        // Counted only after the log has shown the dropped reply. Earlier, a count of 1 could
        // simply mean that A had not been answered yet.
        QCOMPARE(spyHttp.size(), 1);
        QCOMPARE(spyHttp[0][0].toString(), clipB);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy[0][0].toString(), clipB);
        QCOMPARE(spy[0][1].toInt(), 0);
    }

    // Addresses that Qt re-encodes ("%7e" becomes "~", lowercase escapes uppercase): the results carry the
    // address as it was asked for, so the clip is delivered and the picture finds its row.
    void reEncodedAddresses_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("list thumbnail") << "thumbnail";
        QTest::newRow("viewer picture") << "picture";
        QTest::newRow("clip") << "clip";
    }
    void reEncodedAddresses() {
        QFETCH(QString, kind);
        // Added as one more query item, so it starts with "&". It holds an escape that Qt decodes
        // (%7e) and lowercase ones that it rewrites (%2f, %2c).
        const QString tail = "&note=%7euser%2fa%2c%20b";
        if (kind == "clip") {
            const QString url = m_mapAlerts["jpeg"].videoUrl + tail;
            // LoadClip gives -2 when the address in the result differs from the one asked for, so
            // 0 also shows that the address came back unchanged.
            QCOMPARE(LoadClip(url, kClipPwd, Later()), 0);
        } else {
            const QString url = Picture("png") + tail;
            // The comparison of the addresses takes place inside LoadPicture. The kind decides
            // only which of the client's two managers fetches the picture.
            const auto loaded = LoadPicture(url, kDoorPwd, Later(), kind == "picture");
            QCOMPARE(loaded.first, 0);
            QCOMPARE(loaded.second.size(), QImage(Folder() + "alert_door.png").size());
        }
        const QJsonArray requests = m_sim.Requests();
        QCOMPARE(requests.size(), 1);
        // The extra item has to reach the service; otherwise the test would pass without a
        // re-encoded address being sent.
        QVERIFY2(requests[0]["query"].toString().contains("note="), qPrintable(requests[0]["query"].toString()));
    }

    // A reply of 200 with an empty body is a body that does not decrypt: bad data, not a failed download.
    void emptyBodyIsBadData() {
        QVERIFY(m_sim.Inject({{"path", "/media/alerts/alert_door.png"}, {"status", 200}, {"body", ""}}));
        QCOMPARE(LoadPicture(Picture("png"), kDoorPwd, Later()).first, 2);
        // One request shows that the empty reply was taken as a finished download: a failed one
        // would have been tried four times.
        QCOMPARE(m_sim.Requests("/media/alerts/alert_door.png").size(), 1);
        QVERIFY(m_sim.Inject({{"path", "/media/alerts/alert_clip.mp4"}, {"status", 200}, {"body", ""}}));
        QCOMPARE(LoadClip(m_mapAlerts["jpeg"].videoUrl, kClipPwd, Later()), 2);
        QVERIFY(!QFile::exists(m_strClipPath));
    }

    void logsHoldNoSecret() {
        // Makes sure that there is text to search; with no logs the check for secrets would pass
        // without meaning anything.
        QVERIFY(globalFilesText({QDir::homePath()}).contains("alert"));
        // QTest runs the slots in the order of their declaration, so by now the logs cover all
        // tests above. "Signature=" stands for the signed part of an address, which must not be
        // written out either.
        const QStringList secrets{kYardPwd, kDoorPwd, kClipPwd, kShortPwd, QStringLiteral("Signature=")};
        const QString error = globalFindSecretInFiles({QDir::homePath()}, secrets);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
};

// Supplies main() with the application object, whose event loop the network replies, queued
// signals and spies depend on.
QTEST_MAIN(TestAlertMsgMedia)
#include "tst_alertmsgmedia.moc"
