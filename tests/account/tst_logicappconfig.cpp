// The requests that follow a sign-in, against the simulated service: the app configuration and its
// video-quality policy, the advert list with its date rules and image downloads into the advert caches,
// and the user's photo behind redirects, with the redirect cap and the fallback to the stored photo; no
// picture fetched in clear, at a plain http address or behind a redirect to one.

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPixmap>
#include <QTest>

#include "FakeInterfaceMgr.h"
#include "GlobalHelper.h"
#include "GlobalSetting.h"
#include "HttpIdle.h"
#include "LogicAppConfig.h"
#include "PlainHttpServer.h"
#include "QZRecordingDoubles.h"
#include "RegionLanguageMgr.h"
#include "SimService.h"
#include "StartupGlobals.h"
#include "cache/ADSImageCache.h"
#include "cache/ADSInfoCache.h"
#include "log/QZLog.h"
#include "session/DeviceInfo.h"
#include "session/QZUserInfoMgr.h"

namespace {

// The one signed-in user of the whole run. The id ends up in the userid part of the request
// queries and in the name of the stored photo, so the expected query strings below must change
// with it.
const qint64 kUserId = 1000001;

// Local time moved by whole days, negative for the past. The date rules are thus tested around the
// present moment, with a day to spare on either side, whatever day the test runs.
QString dateFromNow(int iDays) {
    return QDateTime::currentDateTime().addDays(iDays).toString("yyyy-MM-dd hh:mm:ss");
}

// One entry of the service's advert list. The picture is requested from the simulated service
// under /media/. The blanks in adsUrl are test input: the client has to drop those at the ends and
// reduce the inner run to one, so id 7002 is stored with an address ending in "ad 7002".
QJsonObject ad(int iId, int iPosition, const QString& strImage, const QString& strStart, const QString& strExpire) {
    return QJsonObject{{"id", iId},
                       {"position", iPosition},
                       {"imgUrl", "{base}/media/" + strImage},
                       {"adsUrl", "  https://store.lumadesk.test/ad   " + QString::number(iId) + " "},
                       {"startDate", strStart},
                       {"expireDate", strExpire}};
}

// The file in which the client keeps this user's photo. Tests remove it or put a picture of their
// own there first, then read it back to see whether a download replaced it.
QString photoPath() {
    return QStringLiteral("%1%2.png").arg(globalGetUserPhotoDir("qz")).arg(kUserId);
}

}  // namespace

// All tests share one service, one logic object and the process-wide advert caches and
// configuration. Replies arrive asynchronously, so a test sends a request, waits for a visible
// effect and only then checks the rest. What a test leaves in a cache is still there for the next
// one, which is why several of them first empty the slot they use.
class TestLogicAppConfig : public QObject {
    Q_OBJECT

    CSimService m_sim;
    // Owned by this object, while the two doubles registered in it are plain members; it is
    // deleted in cleanupTestCase, before they are destroyed.
    CFakeInterfaceMgr* m_pRegistry = nullptr;
    CRecordingUIMain m_main;
    CRecordingUIMainFrame m_mainFrame;
    CLogicAppConfig* m_pLogic = nullptr;

    // Counts the picture's requests since the service's record was last cleared, which init does
    // before each test and each data row.
    int imageRequests(const QString& strName) { return m_sim.Requests("/media/" + strName).size(); }

private slots:
    // The order matters: the service must be running before its base address can be taken, and the
    // user and the doubles are in place before the logic object that works with them is made.
    void initTestCase() {
        QVERIFY(m_sim.Start());
        QVERIFY(!m_sim.WriteClientConfig(5000).isEmpty());
        g_strApiBaseUrl = m_sim.ApiBase();
        STRU_USER_INFO user;
        user.userid = kUserId;
        CQZUserInfoMgr::GetInstance()->SetUserInfo(user);
        m_pRegistry = new CFakeInterfaceMgr;
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIMAIN, &m_main);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIMAINFRAME, &m_mainFrame);
        m_pLogic = new CLogicAppConfig;
    }

    // The logic object goes first, while the registry through which it reaches the doubles still
    // exists.
    void cleanupTestCase() {
        delete m_pLogic;
        delete m_pRegistry;
    }

    // Qt Test runs this before every test function and every data row. It resets the service's
    // injections and records and the doubles' logs, but not the advert caches, the stored photo or
    // the configuration text.
    void init() {
        QVERIFY(m_sim.ClearInjections());
        QVERIFY(m_sim.ClearRequests());
        m_main.ClearCalls();
        m_mainFrame.m_listPhotos.clear();
    }

    void appConfigRequest() {
        // Emptied first, because the wait below takes any text as the sign that the reply has
        // arrived.
        g_strAppConfigJson.clear();
        m_pLogic->SendHttpGetV5AppConfig();
        QTRY_VERIFY(!g_strAppConfigJson.isEmpty());
        const QJsonArray requests = m_sim.Requests("/us/v5/app/config");
        QCOMPARE(requests.size(), 1);
        // The whole query is compared as one string, so the order of the parameters is checked
        // along with their values.
        QCOMPARE(requests[0]["query"].toString(),
                 QString("location=USA&language=en-US&version=1.0.0.0_201612072000&userid=1000001"));
        QCOMPARE(requests[0]["signature"].toString(), QString("none"));
        // The fixture's policy reaches the camera engine; the whole reply is kept for the purchase page.
        const STRU_APP_P2P_CONFIG config = globalGetAppP2PConfig();
        QVERIFY(config.valid);
        QCOMPARE(config.normal_rate, 60);
        QCOMPARE(config.peak_rate, 30);
        QCOMPARE(config.peak_periods.size(), 1);
        QCOMPARE(config.peak_periods[0].start, QTime(19, 0));
        QCOMPARE(config.peak_periods[0].end, QTime(23, 0));
        QVERIFY(g_strAppConfigJson.contains("cloud_storage"));
        // Picture addresses inside the kept reply lead to the simulated service at its current
        // origin.
        QVERIFY(g_strAppConfigJson.contains(m_sim.Origin() + "/media/cloudbuy_spring.png"));
    }

    // The columns after the policy are what the client must have stored. The rates are read even
    // when the policy is judged invalid, and only the normal rate decides on validity.
    void policy_data() {
        QTest::addColumn<QJsonValue>("policy");  // undefined: no "p2p_resolution"
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("normal");
        QTest::addColumn<int>("peak");
        QTest::addColumn<int>("periods");
        // Of these four periods one survives: "24:00" is not a time of day, the second has no end,
        // the third is null, and 07:30 to 09:00 is complete.
        const QJsonArray periods{QJsonObject{{"starttime", "24:00"}, {"endtime", "23:00"}},
                                 QJsonObject{{"starttime", "08:00"}}, QJsonValue(),
                                 QJsonObject{{"starttime", "07:30"}, {"endtime", "09:00"}}};
        // An unreadable peak rate becomes 0 without spoiling the policy, so this row stays valid
        // with 70 and 0.
        QTest::newRow("valid, bad periods skipped")
            << QJsonValue(QJsonObject{{"normal_rate", "70"}, {"peak_rate", "x"}, {"peak_periods", periods}}) << true
            << 70 << 0 << 1;
        // The negative rate is stored as it came, -1, and only the valid flag tells that it must
        // not be used.
        QTest::newRow("negative normal rate")
            << QJsonValue(QJsonObject{{"normal_rate", "-1"}, {"peak_rate", "30"}}) << false << -1 << 30 << 0;
        QTest::newRow("letters") << QJsonValue(QJsonObject{{"normal_rate", "abc"}}) << false << 0 << 0 << 0;
        // The rates are expected as text: the JSON number 60 counts as no rate and gives 0, where
        // "60" would be accepted.
        QTest::newRow("numeric normal rate") << QJsonValue(QJsonObject{{"normal_rate", 60}}) << false << 0 << 0 << 0;
        QTest::newRow("no normal rate") << QJsonValue(QJsonObject{{"peak_rate", "30"}}) << false << 0 << 30 << 0;
        // A data object without a policy replaces the stored policy with an empty, invalid one.
        // That differs from a reply with no data object at all, which replyWithoutDataKeepsPolicy
        // covers.
        QTest::newRow("no policy") << QJsonValue(QJsonValue::Undefined) << false << 0 << 0 << 0;
    }
    void policy() {
        QFETCH(QJsonValue, policy);
        QFETCH(bool, valid);
        QFETCH(int, normal);
        QFETCH(int, peak);
        QFETCH(int, periods);
        QJsonObject data;
        if (!policy.isUndefined()) {
            data.insert("p2p_resolution", policy);
        }
        // The injected reply takes the place of the fixture's, so data holds nothing but the
        // policy of this row.
        QVERIFY(
            m_sim.Inject({{"path", "/us/v5/app/config"}, {"json", QJsonObject{{"code", "20000"}, {"data", data}}}}));
        g_strAppConfigJson.clear();
        m_pLogic->SendHttpGetV5AppConfig();
        QTRY_VERIFY(!g_strAppConfigJson.isEmpty());
        // Read straight after the text has appeared, so the client must have stored the policy by
        // the time control returns to the event loop that filled the text.
        const STRU_APP_P2P_CONFIG config = globalGetAppP2PConfig();
        QCOMPARE(config.valid, valid);
        QCOMPARE(config.normal_rate, normal);
        QCOMPARE(config.peak_rate, peak);
        QCOMPARE(config.peak_periods.size(), periods);
    }

    // Here data is a string instead of an object. The reply text is still kept, but the policy of
    // the previous reply stays in force.
    void replyWithoutDataKeepsPolicy() {
        m_pLogic->SendHttpGetV5AppConfig();  // the fixture's valid policy
        // The last row of policy() leaves a normal rate of 0, so reaching 60 shows that the
        // fixture's reply has been taken in.
        QTRY_COMPARE(globalGetAppP2PConfig().normal_rate, 60);
        QVERIFY(
            m_sim.Inject({{"path", "/us/v5/app/config"}, {"json", QJsonObject{{"code", "20000"}, {"data", "none"}}}}));
        // The first reply has filled the text; without emptying it, the wait below would end
        // before the second reply came.
        g_strAppConfigJson.clear();
        m_pLogic->SendHttpGetV5AppConfig();
        QTRY_VERIFY(!g_strAppConfigJson.isEmpty());
        QVERIFY(globalGetAppP2PConfig().valid);
        QCOMPARE(globalGetAppP2PConfig().normal_rate, 60);
    }

    // The first request fills the three slots and downloads their pictures; the second, for the
    // same list, must be served from what is stored.
    void advertsOfTheFixture() {
        m_pLogic->SendHttpGetADSInfo();
        // Positions 2, 3 and 5 fill slots 0, 1 and 2; position 4 is ignored.
        STRU_QZLOGIC_ADS_IMAGE_INFO ready;
        QTRY_VERIFY(CADSImageCache::GetInstance()->GetADSImageInfo(0, ready) &&
                    CADSImageCache::GetInstance()->GetADSImageInfo(1, ready) &&
                    CADSImageCache::GetInstance()->GetADSImageInfo(2, ready));
        const QJsonArray requests = m_sim.Requests("/us/v5/app/pc/ads");
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0]["query"].toString(), QString("location=USA&language=en-US&userid=1000001"));
        // Each advert is shown when its own image arrives, so the two calls come in download order.
        QStringList listCalls = m_main.Calls();
        listCalls.sort();
        // Three slots are filled but two calls are made: one slot's advert is only stored, with no
        // call to the main object.
        QCOMPARE(listCalls, (QStringList{"ShowLoginAdDialog()", "ShowTitleAd()"}));
        // A downloaded picture is named after its slot and keeps the extension of its address:
        // ads_title.gif for slot 0 becomes 0.gif.
        const QStringList files{"0.gif", "1.png", "2.png"};
        for (int slot = 0; slot < 3; ++slot) {
            STRU_QZLOGIC_ADS_INFO stored;
            QVERIFY(CADSInfoCache::GetInstance()->GetValidADSInfo(slot, stored));
            QCOMPARE(stored.localImagePath, globalGetAdsImagesDir() + files[slot]);
            // Loading the file proves that a whole, readable picture was written and not just a
            // name recorded.
            QVERIFY(QImage(stored.localImagePath).width() > 0);
        }
        STRU_QZLOGIC_ADS_INFO title;
        QVERIFY(CADSInfoCache::GetInstance()->GetValidADSInfo(0, title));
        QCOMPARE(title.id, 9001);
        QCOMPARE(title.adsUrl, QString("https://store.lumadesk.test/cloud?from=title"));
        // The stored advert keeps the service's address of the picture beside the path of the
        // local copy.
        QCOMPARE(title.imgUrl, m_sim.Origin() + "/media/ads_title.gif");
        QCOMPARE(imageRequests("ads_pause.png"), 1);  // slot 1 only: the position-4 advert is not fetched

        // The same adverts again: nothing is downloaded, the stored ones are shown.
        m_main.ClearCalls();
        m_pLogic->SendHttpGetADSInfo();
        // The log of calls was emptied just before, so two calls here mean that the adverts were
        // shown a second time.
        QTRY_COMPARE(m_main.Calls().size(), 2);
        // The service's record was not cleared between the two requests, so a count of 1 is the
        // first download alone.
        QCOMPARE(imageRequests("ads_title.gif"), 1);
        QCOMPARE(imageRequests("ads_login.png"), 1);
    }

    // An advert is shown only between its start and its expiry; an expiry that cannot be read as a
    // date counts against it.
    void dateRules_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("expire");
        QTest::addColumn<bool>("shown");
        QTest::newRow("current") << dateFromNow(-1) << dateFromNow(1) << true;
        QTest::newRow("expired") << dateFromNow(-3) << dateFromNow(-1) << false;
        QTest::newRow("future") << dateFromNow(1) << dateFromNow(3) << false;
        QTest::newRow("expiry not a date") << dateFromNow(-1) << "soon" << false;
    }
    // Every row begins with a valid advert in slot 0, so the refused rows can show that a refused
    // successor also removes the old advert and its file.
    void dateRules() {
        QFETCH(QString, start);
        QFETCH(QString, expire);
        QFETCH(bool, shown);
        // A stored advert of slot 0 with its file.
        QVERIFY(m_sim.SetSection("ads", QJsonArray{ad(7001, 2, "ads_title.gif", dateFromNow(-1), dateFromNow(1))}));
        m_pLogic->SendHttpGetADSInfo();
        STRU_QZLOGIC_ADS_INFO stored;
        // Waiting for the id and not just for a valid advert matters: the row before may have left
        // 7002 in this slot.
        QTRY_VERIFY(CADSInfoCache::GetInstance()->GetValidADSInfo(0, stored) && stored.id == 7001);
        // The path is copied now because the advert is about to be replaced or removed, and the
        // file's disappearance is checked later.
        const QString file = stored.localImagePath;
        QVERIFY(QFile::exists(file));

        // The next reply brings a changed advert for that slot with these dates.
        QVERIFY(m_sim.SetSection("ads", QJsonArray{ad(7002, 2, "ads_title.gif", start, expire)}));
        // Advert 7001 used the same picture name; clearing the record makes the later counts speak
        // of 7002 alone.
        QVERIFY(m_sim.ClearRequests());
        m_main.ClearCalls();
        m_pLogic->SendHttpGetADSInfo();
        STRU_QZLOGIC_ADS_IMAGE_INFO ready;
        if (shown) {
            // Slot 0 still answers with 7001 until the new picture has arrived, hence the check of
            // the id.
            QTRY_VERIFY(CADSImageCache::GetInstance()->GetADSImageInfo(0, ready) && ready.id == 7002);
            // The picture's address is the same as that of 7001, yet it is fetched again because
            // the advert itself has changed.
            QCOMPARE(imageRequests("ads_title.gif"), 1);
            QVERIFY(CADSInfoCache::GetInstance()->GetValidADSInfo(0, stored));
            QCOMPARE(stored.id, 7002);
            QCOMPARE(stored.adsUrl, QString("https://store.lumadesk.test/ad 7002"));
        } else {
            QTRY_COMPARE(m_sim.Requests("/us/v5/app/pc/ads").size(), 1);
            // The request's arrival at the service does not mean that its reply was handled. The
            // deletion of the old file does, so the checks for absence that follow are not made
            // too early.
            QTRY_VERIFY(!QFile::exists(file));
            QVERIFY(!CADSImageCache::GetInstance()->GetADSImageInfo(0, ready));
            QVERIFY(!CADSInfoCache::GetInstance()->GetValidADSInfo(0, stored));
            QCOMPARE(imageRequests("ads_title.gif"), 0);
        }
        // Leaves the service with an empty advert list for the rows and tests that follow.
        QVERIFY(m_sim.SetSection("ads", QJsonArray()));
    }

    // A slot shows one advert: of several the list names for it, the last one decides, and only its picture is
    // fetched.
    void severalAdvertsForASlot_data() {
        QTest::addColumn<QJsonArray>("ads");
        QTest::addColumn<int>("pictures");
        QTest::addColumn<int>("shownId");  // 0: none
        // Despite its name this is yesterday: as a start it makes an advert current, and as the
        // expiry paired with past, two days ago, it makes one expired.
        const QString now = dateFromNow(-1);
        const QString later = dateFromNow(1);
        const QString past = dateFromNow(-2);
        QTest::newRow("the last one wins")
            << QJsonArray{ad(7201, 2, "ads_title.gif", now, later), ad(7202, 2, "ads_title.gif", now, later)} << 1
            << 7202;
        // The valid 7211 does not step in for the expired 7212: the choice of the last entry comes
        // before the date check, so no picture is fetched.
        QTest::newRow("an expired last one leaves the slot empty")
            << QJsonArray{ad(7211, 2, "ads_title.gif", now, later), ad(7212, 2, "ads_title.gif", past, now)} << 0 << 0;
        QTest::newRow("an expired one before a current one")
            << QJsonArray{ad(7221, 2, "ads_title.gif", past, now), ad(7222, 2, "ads_title.gif", now, later)} << 1
            << 7222;
    }
    void severalAdvertsForASlot() {
        QFETCH(QJsonArray, ads);
        QFETCH(int, pictures);
        QFETCH(int, shownId);
        // Both caches are emptied, as an advert left in slot 0 by an earlier row would spoil the
        // expectation of an empty slot.
        CADSInfoCache::GetInstance()->RemoveADSInfo(0);
        CADSImageCache::GetInstance()->Clear();
        QVERIFY(m_sim.SetSection("ads", ads));
        m_pLogic->SendHttpGetADSInfo();
        QTRY_COMPARE(m_sim.Requests("/us/v5/app/pc/ads").size(), 1);
        // The line before makes sure the list was asked for; this one waits for its reply and for
        // the downloads it starts, so that a count of 0 pictures is final.
        QVERIFY(globalWaitHttpIdle());
        QCOMPARE(imageRequests("ads_title.gif"), pictures);
        STRU_QZLOGIC_ADS_IMAGE_INFO ready;
        // An empty slot is turned into 0, the value the data rows use for no advert.
        QCOMPARE(CADSImageCache::GetInstance()->GetADSImageInfo(0, ready) ? int(ready.id) : 0, shownId);
        STRU_QZLOGIC_ADS_INFO stored;
        QCOMPARE(CADSInfoCache::GetInstance()->GetValidADSInfo(0, stored) ? int(stored.id) : 0, shownId);
        QVERIFY(m_sim.SetSection("ads", QJsonArray()));
    }

    // Two adverts come in one reply and only the picture of slot 1 fails. Slot 2 must still be
    // filled, so one failure does not hold up the other.
    void failedImageDownload() {
        CADSInfoCache::GetInstance()->RemoveADSInfo(1);
        QVERIFY(m_sim.SetSection("ads", QJsonArray{ad(7101, 3, "ads_pause.png", dateFromNow(-1), dateFromNow(1)),
                                                   ad(7102, 5, "ads_login.png", dateFromNow(-1), dateFromNow(1))}));
        QVERIFY(m_sim.Inject({{"path", "/media/ads_pause.png"}, {"status", 500}, {"body", "broken"}}));
        m_pLogic->SendHttpGetADSInfo();
        STRU_QZLOGIC_ADS_IMAGE_INFO ready;
        // The id is checked because slot 2 may still hold an advert from an earlier test.
        QTRY_VERIFY(CADSImageCache::GetInstance()->GetADSImageInfo(2, ready) && ready.id == 7102);
        QTRY_COMPARE(imageRequests("ads_pause.png"), 1);
        // The failed image leaves its advert without a file: it is not shown.
        QTest::qWait(200);
        QVERIFY(!CADSImageCache::GetInstance()->GetADSImageInfo(1, ready));
        STRU_QZLOGIC_ADS_INFO stored;
        QVERIFY(!CADSInfoCache::GetInstance()->GetValidADSInfo(1, stored));
        QVERIFY(m_sim.SetSection("ads", QJsonArray()));
    }

    void photoThroughRedirects() {
        // With no stored photo left, the file read below can only come from this download.
        QFile::remove(photoPath());
        m_pLogic->SendHttpGetUserPhoto(m_sim.Origin() + "/media/redirect/3/user_photo.png", 0);
        QTRY_COMPARE(m_mainFrame.m_listPhotos.size(), 1);
        // The main frame is given a 52 by 52 photo, while the file keeps the picture's own 200 by
        // 200.
        QCOMPARE(m_mainFrame.m_listPhotos[0].size(), QSize(52, 52));
        QCOMPARE(m_sim.Requests().size(), 4);  // three redirects, then the picture
        QImage stored(photoPath());
        QCOMPARE(stored.size(), QSize(200, 200));
        QCOMPARE(stored.pixelColor(100, 100),
                 QImage(QFINDTESTDATA("../../sim/service/fixtures/media/user_photo.png")).pixelColor(100, 100));
    }

    // A photo in any format the image reader reads is shown and stored (as PNG, under the one photo name).
    void photoInEveryReadableFormat_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::newRow("gif") << "ads_title.gif" << QSize(232, 44);
        QTest::newRow("bmp") << "user_photo.bmp" << QSize(64, 48);
    }
    void photoInEveryReadableFormat() {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        // Removing the file rules out that the photo of the previous row is taken for this one.
        QFile::remove(photoPath());
        m_pLogic->SendHttpGetUserPhoto(m_sim.Origin() + "/media/" + name, 0);
        QTRY_COMPARE(m_mainFrame.m_listPhotos.size(), 1);
        QCOMPARE(m_mainFrame.m_listPhotos[0].size(), QSize(52, 52));
        // The photo is the service's picture, rounded as every photo is.
        const QImage sent(QFINDTESTDATA("../../sim/service/fixtures/media/" + name));
        // The expected photo is made with the client's own rounding function, so this comparison
        // tests which picture was used and not how the rounding looks.
        QCOMPARE(m_mainFrame.m_listPhotos[0],
                 globalGetRoundPixmap(QPixmap::fromImage(sent), DEF_USER_PHOTO_TITLE_SIZE).toImage());
        const QImage stored(photoPath());
        QCOMPARE(stored.size(), size);
        // Both sides are brought to one pixel format first: images read from a GIF or BMP and from
        // the stored PNG may differ in format, and QImage then treats them as unequal even if they
        // look alike.
        QCOMPARE(stored.convertToFormat(QImage::Format_RGB32), sent.convertToFormat(QImage::Format_RGB32));
    }

    // Each row makes the download fail in a different way; the last column is the total number of
    // requests the service may see.
    void photoFallsBackToStoredFile_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("injection");
        QTest::addColumn<int>("requests");
        // The first request is not a redirect, so the total is one more than the cap.
        QTest::newRow("endless redirects stop at the cap")
            << "/media/loop/user_photo.png" << QJsonObject() << 1 + DEF_USER_PHOTO_MAX_REDIRECTS;
        // The request itself succeeds here; it is the content, which cannot be decoded as an
        // image, that leads to the stored photo.
        QTest::newRow("not a picture") << "/media/user_photo.png"
                                       << QJsonObject{{"path", "/media/user_photo.png"},
                                                      {"body", "<html>no</html>"},
                                                      {"content_type", "text/html"}}
                                       << 1;
        QTest::newRow("server error") << "/media/user_photo.png"
                                      << QJsonObject{{"path", "/media/user_photo.png"}, {"status", 404}} << 1;
        // Following the redirect would show as a second request, for ads_pause.png, so a total of
        // 1 proves that it was left alone.
        QTest::newRow("redirect 301 not followed")
            << "/media/user_photo.png"
            << QJsonObject{{"path", "/media/user_photo.png"},
                           {"status", 301},
                           {"headers", QJsonObject{{"Location", "/media/ads_pause.png"}}}}
            << 1;
    }
    void photoFallsBackToStoredFile() {
        QFETCH(QString, path);
        QFETCH(QJsonObject, injection);
        QFETCH(int, requests);
        // A plain cyan square serves as the stored photo, easy to recognise both on the main frame
        // and in the file.
        QImage previous(30, 30, QImage::Format_RGB32);
        previous.fill(Qt::cyan);
        QVERIFY(previous.save(photoPath()));
        // The loop row needs no injection, since the service itself keeps redirecting that
        // address.
        if (!injection.isEmpty()) {
            QVERIFY(m_sim.Inject(injection));
        }
        m_pLogic->SendHttpGetUserPhoto(m_sim.Origin() + path, 0);
        QTRY_COMPARE(m_mainFrame.m_listPhotos.size(), 1);
        // The middle of the 52 by 52 photo, away from the edges that rounding changes.
        QCOMPARE(m_mainFrame.m_listPhotos[0].pixelColor(26, 26), QColor(Qt::cyan));
        // The failed download must not have overwritten the file either; (15, 15) is the middle of
        // the 30 by 30 square.
        QCOMPARE(QImage(photoPath()).pixelColor(15, 15), QColor(Qt::cyan));
        // Gives a surplus request time to reach the service before the total is compared.
        QTest::qWait(200);
        QCOMPARE(m_sim.Requests().size(), requests);
    }

    // The photo and the advert pictures come over https only: at a plain http address, or behind a redirect
    // to one, nothing reaches that address (a listener there counts the connections, and would serve the
    // picture), the stored photo stays, and the advert keeps no picture.
    void picturesNeverTravelInClear_data() {
        QTest::addColumn<bool>("photo");       // false: an advert's picture
        QTest::addColumn<bool>("redirected");  // the service's https address redirects to the plain one
        QTest::newRow("photo at a plain address") << true << false;
        QTest::newRow("photo redirected to a plain address") << true << true;
        QTest::newRow("advert at a plain address") << false << false;
        QTest::newRow("advert redirected to a plain address") << false << true;
    }
    void picturesNeverTravelInClear() {
        QFETCH(bool, photo);
        QFETCH(bool, redirected);
        CPlainHttpServer plain;
        QVERIFY(plain.Start());
        QFile picture(QFINDTESTDATA("../../sim/service/fixtures/media/user_photo.png"));
        QVERIFY(picture.open(QIODevice::ReadOnly));
        plain.SetReply(picture.readAll(), "image/png");
        QString address = plain.Url("/user_photo.png");
        if (redirected) {
            // The service's own address is acceptable, so the first request goes out, and the
            // refusal has to happen when the Location is examined.
            QVERIFY(m_sim.Inject({{"path", "/media/moved.png"},
                                  {"status", 302},
                                  {"headers", QJsonObject{{"Location", address}}},
                                  {"body", "moved"}}));
            address = m_sim.Origin() + "/media/moved.png";
        }
        if (photo) {
            QImage previous(30, 30, QImage::Format_RGB32);
            previous.fill(Qt::cyan);
            QVERIFY(previous.save(photoPath()));
            m_pLogic->SendHttpGetUserPhoto(address, 0);
        } else {
            // Position 3 belongs to slot 1, which is emptied so that an advert stored earlier
            // cannot be mistaken for this one.
            CADSInfoCache::GetInstance()->RemoveADSInfo(1);
            QJsonObject advert = ad(7201, 3, "x.png", dateFromNow(-1), dateFromNow(1));
            // Replaces the address built by ad(), which would lead to the simulated service, with
            // the one under test.
            advert["imgUrl"] = address;
            QVERIFY(m_sim.SetSection("ads", QJsonArray{advert}));
            m_pLogic->SendHttpGetADSInfo();
            // Makes sure the list was asked for before the wait for idle. The photo branch has no
            // such check, because a plain address may cause no request at all.
            QTRY_COMPARE(m_sim.Requests("/us/v5/app/pc/ads").size(), 1);
        }
        QVERIFY(globalWaitHttpIdle());
        // The redirecting address is fetched exactly once; in the rows without a redirect it plays
        // no part.
        QCOMPARE(m_sim.Requests("/media/moved.png").size(), redirected ? 1 : 0);
        // Connections are counted, not requests, so even an opened connection that sends nothing
        // would fail the test.
        QCOMPARE(plain.Connections(), 0);
        if (photo) {
            QCOMPARE(QImage(photoPath()).pixelColor(15, 15), QColor(Qt::cyan));
            // The number of photos shown is left open; any that is shown must be the stored cyan
            // one.
            for (const QImage& shown : m_mainFrame.m_listPhotos) {
                QCOMPARE(shown.pixelColor(26, 26), QColor(Qt::cyan));
            }
        } else {
            STRU_QZLOGIC_ADS_IMAGE_INFO ready;
            QVERIFY(!CADSImageCache::GetInstance()->GetADSImageInfo(1, ready));
            QVERIFY(m_sim.SetSection("ads", QJsonArray()));
        }
    }

    // The lines this object writes to the log name its own class as their source.
    void logLinesNameTheirClass_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("line");
        QTest::newRow("advert list without adverts") << "adverts"
                                                     << "CLogicAppConfig::DealADSRequest: get AD fail";
        QTest::newRow("configuration without data") << "configuration"
                                                    << "CLogicAppConfig::DealQuzenGetV5AppConfig: get data fail";
        QTest::newRow("photo at a plain address")
            << "photo"
            << "CLogicAppConfig::SendUserPhotoRequest: photo address is not an https address";
    }
    // Each reply provokes one log line; the text added to the log meanwhile must contain it and
    // must not name CLogicLogin anywhere.
    void logLinesNameTheirClass() {
        QFETCH(QString, reply);
        QFETCH(QString, line);
        LogInit(globalGetLogsDir().toStdWString());
        QFile log(globalGetLogsDir() + "NimboLumadeskIntl.log");
        // Append together with ReadOnly lets open create the log if there is none yet and leaves
        // existing content untouched.
        QVERIFY(log.open(QIODevice::ReadOnly | QIODevice::Append));
        // Earlier tests may have logged the same lines, so only what is written after this point
        // is examined.
        const qint64 iBefore = log.size();
        if (reply == "adverts") {
            QVERIFY(m_sim.Inject(
                {{"path", "/us/v5/app/pc/ads"}, {"json", QJsonObject{{"code", "20000"}, {"data", QJsonObject()}}}}));
            m_pLogic->SendHttpGetADSInfo();
        } else if (reply == "configuration") {
            QVERIFY(m_sim.Inject(
                {{"path", "/us/v5/app/config"}, {"json", QJsonObject{{"code", "20000"}, {"data", "none"}}}}));
            m_pLogic->SendHttpGetV5AppConfig();
        } else {
            m_pLogic->SendHttpGetUserPhoto("http://127.0.0.1:1/photo.png", 0);
        }
        QString strWritten;
        // Each attempt goes back to the remembered position and reads everything again, so a line
        // caught half written is complete at the next try. The blank before the expected text
        // makes sure the class name begins there and is not the tail of a longer name. The text is
        // kept for the failure message.
        QTRY_VERIFY2((log.seek(iBefore), strWritten = QString::fromUtf8(log.readAll())).contains(" " + line),
                     qPrintable(strWritten));
        QVERIFY2(!strWritten.contains("CLogicLogin::"), qPrintable(strWritten));
    }

    void localPhotoAddressIsNotFetched() {
        // Without a stored photo there is nothing to fall back to, so a photo that appears could
        // only have come from the local address.
        QFile::remove(photoPath());
        m_pLogic->SendHttpGetUserPhoto("file:///etc/hostname", 0);
        QTest::qWait(200);
        QVERIFY(m_mainFrame.m_listPhotos.isEmpty());
        QVERIFY(!QFile::exists(photoPath()));
    }
};

// Supplies the application object that pixmaps require and the event loop in which the waits above
// let replies arrive.
QTEST_MAIN(TestLogicAppConfig)
#include "tst_logicappconfig.moc"
