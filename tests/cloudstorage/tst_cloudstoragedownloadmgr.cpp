// The cloud clip download manager against the simulated service: ranges download one at a time in list
// order through the real cloud requests and the real HLS downloader into MP4 files that ffprobe reads;
// every failure (address, empty address, a segment cut off, an untrusted media server, the end check)
// fails its item with the badge, saves the list and lets the next item run; file names are unique and
// stay inside the save folder; the list survives sign-out as waiting items.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QUrlQuery>

#include "CloudStorageDownloadMgr.h"
#include "DatBytes.h"
#include "FFprobe.h"
#include "FakeInterfaceMgr.h"
#include "GlobalCrypto.h"
#include "GlobalSetting.h"
#include "LogicCameraShowCloudStorage.h"
#include "QZRecordingDoubles.h"
#include "RegionLanguageMgr.h"
#include "SimService.h"
#include "interface/CloudStorageTypes.h"
#include "media/FFMediaInput.h"
#include "session/QZUserInfoMgr.h"

namespace {

const qint64 kUserId = 1000001;
const char* const kPinCamera = "RAZ-100002-DEMOB";  // "Garden", PIN "2468"
const char* const kPlainCamera = "RAZ-100001-DEMOA";
const char* const kPin = "2468";
// Yesterday's recordings of both cameras: 20 s, 20 s and 30 s.
const char* const kParts[3][2] = {{"10:00:00", "10:00:20"}, {"10:01:00", "10:01:20"}, {"10:02:00", "10:02:30"}};

uint at(int iPart, int iEnd) {
    return uint(QDateTime(QDate::currentDate().addDays(-1), QTime::fromString(kParts[iPart][iEnd], "hh:mm:ss"))
                    .toSecsSinceEpoch());
}

QJsonObject cameraEntry() {
    QJsonArray recordings;
    for (const auto& part : kParts) {
        recordings.append(QJsonObject{{"day", -1}, {"start", part[0]}, {"end", part[1]}});
    }
    return QJsonObject{{"plan", QJsonObject{{"start_day", -40}, {"end_day", 300}, {"subType", 30}, {"order_type", 1}}},
                       {"recordings", recordings}};
}

// The media inputs' transfer timeout in every test but those that hold an answer back for ever.
const int kTransferTimeoutMs = 5000;

STRU_CLOUDSTORAGEDOWNLOAD_KEY key(const QString& strUid, uint uiStart, uint uiEnd) {
    STRU_CLOUDSTORAGEDOWNLOAD_KEY k;
    k.strDeviceID = strUid;
    k.uiStartTime = uiStart;
    k.uiEndTime = uiEnd;
    return k;
}

// The file's duration in seconds and its codecs, by ffprobe.
double fileSeconds(const QString& path) {
    const ffprobe::Result result =
        ffprobe::run("ffprobe", {"-v", "error", "-show_entries", "format=duration", "-of", "default=nw=1:nk=1", path});
    return result.ok ? result.out.trimmed().toDouble() : -1;
}

QStringList codecs(const QString& path) {
    QStringList list;
    for (const QJsonValue& stream : ffprobe::streams(path)) {
        list << stream["codec_name"].toString();
    }
    list.sort();
    return list;
}

}  // namespace

class TestCloudStorageDownloadMgr : public QObject {
    Q_OBJECT

    CSimService m_sim;
    QTemporaryDir m_folder;
    CFakeInterfaceMgr* m_pRegistry = nullptr;
    CRecordingUIMainFrame m_frame;
    CLogicCameraShowCloudStorage* m_pHttp = nullptr;
    CCloudStorageDownloadMgr* m_pMgr = nullptr;

    int stateOf(const STRU_CLOUDSTORAGEDOWNLOAD_KEY& k) {
        STRU_CLOUDSTORAGEDOWNLOAD_CACHE item;
        return m_pMgr->GetDownloadCache(k, item) ? item.iState : -1;
    }
    bool waitForState(const STRU_CLOUDSTORAGEDOWNLOAD_KEY& k, int iState, int iTimeoutMs = 30000) {
        return QTest::qWaitFor([&] { return stateOf(k) == iState; }, iTimeoutMs);
    }
    QString pathOf(const STRU_CLOUDSTORAGEDOWNLOAD_KEY& k) {
        STRU_CLOUDSTORAGEDOWNLOAD_CACHE item;
        m_pMgr->GetDownloadCache(k, item);
        return item.strSavePath;
    }
    // The stored state of a key in the list file, -1 when absent.
    static int storedState(const STRU_CLOUDSTORAGEDOWNLOAD_KEY& k) {
        std::list<STRU_CLOUDSTORAGEDOWNLOAD_CACHE> list;
        globalLoadCloudStorageDownloadInfo(list);
        for (const auto& item : list) {
            if (item.strDeviceId == k.strDeviceID && item.uiStartTime == k.uiStartTime &&
                item.uiEndTime == k.uiEndTime) {
                return item.iState;
            }
        }
        return -1;
    }
    static QString listFile() { return globalGetUserDir(kUserId) + "CloudStorageDownloadInfo.dat"; }
    // The GET v5/cloud/videos requests as "uid start end".
    QStringList videoRequests() {
        QStringList list;
        for (const QJsonValue& value : m_sim.Requests("/us/v5/cloud/videos")) {
            if (value["method"].toString() != "GET") {
                continue;
            }
            const QUrlQuery query(value["query"].toString());
            list << QString("%1 %2 %3")
                        .arg(query.queryItemValue("uid"), query.queryItemValue("start_time"),
                             query.queryItemValue("end_time"));
        }
        return list;
    }
    bool sawPlaylist() {
        for (const QJsonValue& value : m_sim.Requests()) {
            if (value["path"].toString().endsWith(".m3u8")) {
                return true;
            }
        }
        return false;
    }
    // The answer to the range's first segment is held back longer than the test may run, and no transfer
    // timeout ends the read (cleanup puts it back).
    bool holdBackFirstSegment(const STRU_CLOUDSTORAGEDOWNLOAD_KEY& k) {
        pbase::setMediaNetworkOptions(CSimService::CaPath().toStdString(), 0);
        const QString stamp = QDateTime::fromSecsSinceEpoch(k.uiStartTime)
                                  .toTimeZone(QTimeZone::utc())
                                  .toString("yyyy'Y'MM'M'dd'D'hh'H'mm'M'ss");
        return m_sim.Inject(QJsonObject{
            {"path", QString("/cloudhls/seg/%1/n/0/%2S00_10.ts").arg(k.strDeviceID, stamp)}, {"delay_ms", 600000}});
    }

private slots:
    void initTestCase() {
        QVERIFY(m_folder.isValid());
        QVERIFY(m_sim.Start());
        QVERIFY(!m_sim.WriteClientConfig(3000).isEmpty());
        pbase::setMediaNetworkOptions(CSimService::CaPath().toStdString(), kTransferTimeoutMs);
        g_strApiBaseUrl = m_sim.ApiBase();
        const QJsonObject account = m_sim.Section("accounts").toArray().first().toObject();
        STRU_USER_INFO user;
        user.userid = kUserId;
        user.token = account["token"].toString().toStdWString();
        user.token_secret = account["token_secret"].toString().toStdWString();
        CQZUserInfoMgr::GetInstance()->SetUserInfo(user);
        CQZUserInfoMgr::GetInstance()->SetAccountType(enum_account_type_quzen);
        typeDeviceInfoMap devices;
        STRU_DEVICE_INFO garden;
        garden.uid = kPinCamera;
        garden.name = "Garden";
        devices[garden.uid] = garden;
        STRU_DEVICE_INFO sneaky;
        sneaky.uid = "RAZ-100009-DEMOX";
        sneaky.name = "../x/";
        devices[sneaky.uid] = sneaky;
        CQZUserInfoMgr::GetInstance()->ClearPendingDeviceMap();
        CQZUserInfoMgr::GetInstance()->AddPendingDevices(devices);
        CQZUserInfoMgr::GetInstance()->CommitPendingDevices();
        m_pRegistry = new CFakeInterfaceMgr;
        m_pHttp = new CLogicCameraShowCloudStorage;
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIMAINFRAME, &m_frame);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGEHTTP, m_pHttp);
        globalWriteSetting("CloudStorageVideoSavePath", m_folder.path());
        m_pMgr = CCloudStorageDownloadMgr::Instance();
        QCOMPARE(globalGetCloudStorageDownloadMgr(), static_cast<ICloudStorageDownloadMgr*>(m_pMgr));
    }
    void cleanupTestCase() {
        m_pMgr->SaveAndStopAll();
        delete m_pRegistry;
        delete m_pHttp;
    }
    void init() {
        QVERIFY(m_sim.SetSection("cloud", QJsonObject{{kPinCamera, cameraEntry()}, {kPlainCamera, cameraEntry()}}));
        QVERIFY(m_sim.ClearInjections());
        QVERIFY(m_sim.ClearRequests());
        m_frame.ClearCalls();
        globalWriteSetting("CloudStorageVideoSavePath", m_folder.path());
        m_pMgr->LoadUserDownloads(kUserId);
        QVERIFY(m_pMgr->GetDownloadList().empty());
    }
    void cleanup() {
        m_pMgr->SaveAndStopAll();
        pbase::setMediaNetworkOptions(CSimService::CaPath().toStdString(), kTransferTimeoutMs);
        QFile::remove(listFile());
        QDir folder(m_folder.path());
        for (const QString& name : folder.entryList(QDir::Files)) {
            folder.remove(name);
        }
    }

    // Three ranges run one at a time in list order; each file holds H.264 and AAC of the served length.
    void threeRangesInListOrder() {
        QSignalSpy progress(m_pMgr, &CCloudStorageDownloadMgr::signal_downloadItemDownloadingChange);
        const auto a = key(kPinCamera, at(0, 0), at(0, 1));
        const auto b = key(kPinCamera, at(1, 0), at(2, 1));  // two recordings with a gap
        const auto c = key(kPinCamera, at(2, 0), at(2, 1));
        QVERIFY(m_pMgr->AddDownload(a.strDeviceID, a.uiStartTime, a.uiEndTime, kPin, 20));
        QVERIFY(m_pMgr->AddDownload(b.strDeviceID, b.uiStartTime, b.uiEndTime, kPin, 50));
        QVERIFY(m_pMgr->AddDownload(c.strDeviceID, c.uiStartTime, c.uiEndTime, kPin, 30));
        QCOMPARE(stateOf(a), 1);
        QCOMPARE(stateOf(b), 0);
        QCOMPARE(stateOf(c), 0);
        QVERIFY(waitForState(a, 2));
        QVERIFY(waitForState(b, 2));
        QVERIFY(waitForState(c, 2));
        QVERIFY(m_frame.Calls().count("SetDownloadBadge(1)") == 0);
        // Each range asked for before and after its copy, in list order.
        auto line = [](const STRU_CLOUDSTORAGEDOWNLOAD_KEY& k) {
            return QString("%1 %2 %3").arg(k.strDeviceID).arg(k.uiStartTime).arg(k.uiEndTime);
        };
        QCOMPARE(videoRequests(), (QStringList{line(a), line(a), line(b), line(b), line(c), line(c)}));
        const QString strDigest = globalHmacSign(QByteArray(kPinCamera), QByteArray(kPin), true);
        for (const QJsonValue& value : m_sim.Requests("/us/v5/cloud/videos")) {
            QCOMPARE(value["signature"].toString(), QString("good"));
            QCOMPARE(QUrlQuery(value["query"].toString()).queryItemValue("pincode", QUrl::FullyDecoded), strDigest);
        }
        // Progress stays below 100.
        QVERIFY(!progress.isEmpty());
        for (const QList<QVariant>& args : progress) {
            QVERIFY(args.at(1).value<STRU_CLOUDSTORAGEDOWNLOAD_DOWNLOADING_INFO>().uiProgress <= 99);
        }
        const QList<QPair<STRU_CLOUDSTORAGEDOWNLOAD_KEY, double>> expected{{a, 20}, {b, 50}, {c, 30}};
        for (const auto& [k, seconds] : expected) {
            const QString path = pathOf(k);
            QVERIFY2(path.startsWith(m_folder.path() + "/Garden("), qPrintable(path));
            QCOMPARE(codecs(path), (QStringList{"aac", "h264"}));
            QVERIFY2(qAbs(fileSeconds(path) - seconds) <= 1.0, qPrintable(QString::number(fileSeconds(path))));
        }
        // Across the two recordings the video's decoding times keep rising.
        const QJsonArray packets = ffprobe::packets(pathOf(b), 0);
        QVERIFY(packets.size() > 10);
        double dLast = -1;
        for (const QJsonValue& packet : packets) {
            const double dts = packet["dts_time"].toString().toDouble();
            QVERIFY(dts > dLast);
            dLast = dts;
        }
        QCOMPARE(storedState(b), 2);
    }

    void failures_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("finalState");
        QTest::newRow("address refused") << "refused" << 3;
        QTest::newRow("empty view_url") << "empty" << 3;
        QTest::newRow("segment cut off") << "cut" << 3;
        QTest::newRow("untrusted media server") << "untrusted" << 3;
        QTest::newRow("check fails once") << "check1" << 2;
        QTest::newRow("check fails three times") << "check3" << 3;
    }
    // A failure fails its item with the badge and a save, and the next item runs.
    void failures() {
        QFETCH(QString, kind);
        QFETCH(int, finalState);
        const auto bad = key(kPinCamera, at(2, 0), at(2, 1));
        const auto next = key(kPlainCamera, at(0, 0), at(0, 1));
        CSimService untrusted;
        if (kind == "refused") {
            QVERIFY(m_sim.Inject(QJsonObject{{"path", "/us/v5/cloud/videos"}, {"status", 500}, {"count", 1}}));
        } else if (kind == "empty") {
            QVERIFY(m_sim.Inject(QJsonObject{{"path", "/us/v5/cloud/videos"},
                                             {"json", QJsonObject{{"code", "20000"}, {"view_url", ""}}},
                                             {"count", 1}}));
        } else if (kind == "cut") {
            const QString stamp = QDateTime::fromSecsSinceEpoch(bad.uiStartTime + 10)
                                      .toTimeZone(QTimeZone::utc())
                                      .toString("yyyy'Y'MM'M'dd'D'hh'H'mm'M'ss");
            QVERIFY(m_sim.Inject(QJsonObject{
                {"path", QString("/cloudhls/seg/%1/n/1/%2S00_10.ts").arg(kPinCamera, stamp)}, {"drop_after", 20000}}));
        } else if (kind == "untrusted") {
            QVERIFY(untrusted.Start(CSimService::DefaultFixture(), true));
            QJsonObject entry = cameraEntry();
            entry.insert("media_base", untrusted.Origin());
            QVERIFY(m_sim.SetSection("cloud", QJsonObject{{kPinCamera, entry}, {kPlainCamera, cameraEntry()}}));
        } else {
            // The playlist waits, so that the refusals meet the end checks only.
            QVERIFY(m_sim.Inject(QJsonObject{
                {"path", QString("/cloudhls/%1/%2_%3.m3u8").arg(kPinCamera).arg(bad.uiStartTime).arg(bad.uiEndTime)},
                {"delay_ms", 1500},
                {"count", 1}}));
        }
        QVERIFY(m_pMgr->AddDownload(bad.strDeviceID, bad.uiStartTime, bad.uiEndTime, kPin, 30));
        QVERIFY(m_pMgr->AddDownload(next.strDeviceID, next.uiStartTime, next.uiEndTime, QString(), 20));
        if (kind.startsWith("check")) {
            QTRY_VERIFY_WITH_TIMEOUT(sawPlaylist(), 15000);
            QVERIFY(m_sim.Inject(
                QJsonObject{{"path", "/us/v5/cloud/videos"}, {"status", 500}, {"count", kind == "check1" ? 1 : 3}}));
        }
        QVERIFY(waitForState(bad, finalState));
        QCOMPARE(m_frame.Calls().count("SetDownloadBadge(1)"), finalState == 3 ? 1 : 0);
        QCOMPARE(storedState(bad), finalState);
        QVERIFY(waitForState(next, 2));
        // Only a copy that passed its end check is found under the clip's name; nothing else stays.
        QCOMPARE(QFile::exists(pathOf(bad)), finalState == 2);
        QVERIFY(!QFile::exists(CCloudStorageDownloadMgr::PartPath(pathOf(bad))));
        if (finalState == 2) {
            QCOMPARE(codecs(pathOf(bad)), (QStringList{"aac", "h264"}));
        } else {
            // Tried again, the clip is copied whole.
            m_sim.ClearInjections();
            if (kind == "untrusted") {
                QVERIFY(
                    m_sim.SetSection("cloud", QJsonObject{{kPinCamera, cameraEntry()}, {kPlainCamera, cameraEntry()}}));
            }
            m_pMgr->RetryDownload(bad);
            QVERIFY(waitForState(bad, 2));
            QCOMPARE(codecs(pathOf(bad)), (QStringList{"aac", "h264"}));
            QVERIFY2(qAbs(fileSeconds(pathOf(bad)) - 30) <= 1.0, qPrintable(QString::number(fileSeconds(pathOf(bad)))));
            QVERIFY(!QFile::exists(CCloudStorageDownloadMgr::PartPath(pathOf(bad))));
        }
    }

    // A known key adds no row; a failed item restarts with its first PIN code and path.
    void knownKeyRestartsOnlyAFailedItem() {
        const auto k = key(kPinCamera, at(0, 0), at(0, 1));
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/us/v5/cloud/videos"}, {"status", 500}, {"count", 1}}));
        QVERIFY(m_pMgr->AddDownload(k.strDeviceID, k.uiStartTime, k.uiEndTime, kPin, 20));
        QVERIFY(waitForState(k, 3));
        const QString path = pathOf(k);
        QVERIFY(!m_pMgr->AddDownload(k.strDeviceID, k.uiStartTime, k.uiEndTime, "wrong", 99));
        QCOMPARE(m_pMgr->GetDownloadList().size(), size_t(1));
        QVERIFY(waitForState(k, 2));
        QCOMPARE(pathOf(k), path);
        QVERIFY(QFile::exists(path));
        QVERIFY(!m_pMgr->AddDownload(k.strDeviceID, k.uiStartTime, k.uiEndTime, kPin, 20));
        QCOMPARE(stateOf(k), 2);
    }

    // A late end-check answer of a cancelled run does not complete the next run still at its address.
    void lateCheckAnswerIsIgnored() {
        const auto k = key(kPinCamera, at(0, 0), at(0, 1));
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/us/v5/cloud/videos"}, {"delay_ms", 1500}, {"count", 1}}));
        QVERIFY(m_pMgr->AddDownload(k.strDeviceID, k.uiStartTime, k.uiEndTime, kPin, 20));
        m_pMgr->OnCloudVideosResult(k.strDeviceID, QDateTime::fromSecsSinceEpoch(k.uiStartTime),
                                    QDateTime::fromSecsSinceEpoch(k.uiEndTime), true, "https://127.0.0.1:1/x.m3u8",
                                    enum_cloudvideos_request_downloadcheck);
        QCOMPARE(stateOf(k), 1);
        QVERIFY(waitForState(k, 2));
        QCOMPARE(codecs(pathOf(k)), (QStringList{"aac", "h264"}));
    }

    // Names: numbered when the file exists or a listed item holds the path; the default name for an
    // unknown camera; a name with "../" stays inside the folder.
    void fileNames() {
        const uint s = at(0, 0), e = at(0, 1);
        const QString stamp = QDateTime::fromSecsSinceEpoch(s).toString("MMdd_hhmmss") + "-" +
                              QDateTime::fromSecsSinceEpoch(e).toString("MMdd_hhmmss");
        const QString base = m_folder.path() + "/Garden(" + stamp + ")";
        QCOMPARE(m_pMgr->MakeDownloadFilePath(kPinCamera, s, e), base + ".mp4");
        QFile file(base + ".mp4");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QCOMPARE(m_pMgr->MakeDownloadFilePath(kPinCamera, s, e), base + "1.mp4");
        // A queued item holds "…1.mp4": the next one gets "…2.mp4".
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/us/v5/cloud/videos"}, {"delay_ms", 2000}, {"count", 1}}));
        QVERIFY(m_pMgr->AddDownload(kPinCamera, s, e, kPin, 20));
        QCOMPARE(pathOf(key(kPinCamera, s, e)), base + "1.mp4");
        QCOMPARE(m_pMgr->MakeDownloadFilePath(kPinCamera, s, e), base + "2.mp4");
        QCOMPARE(m_pMgr->MakeDownloadFilePath("RAZ-999999-NONE", s, e),
                 m_folder.path() + "/lang_keyword_defaultcameraname(" + stamp + ").mp4");
        const QString sneaky = m_pMgr->MakeDownloadFilePath("RAZ-100009-DEMOX", s, e);
        QCOMPARE(QFileInfo(sneaky).absolutePath(), QFileInfo(m_folder.path()).absoluteFilePath());
        QVERIFY(!QFileInfo(sneaky).fileName().contains('/'));
        // A save folder that has gone is forgotten for the movies folder.
        globalWriteSetting("CloudStorageVideoSavePath", m_folder.path() + "/gone");
        QVERIFY(m_pMgr->MakeDownloadFilePath(kPinCamera, s, e)
                    .startsWith(QStandardPaths::writableLocation(QStandardPaths::MoviesLocation)));
        QString strSetting;
        globalReadSetting("CloudStorageVideoSavePath", strSetting);
        QVERIFY(strSetting.isEmpty());
        QVERIFY(QFileInfo(QStandardPaths::writableLocation(QStandardPaths::MoviesLocation)).isDir());
        // With no home (HOME "/") the movies folder is only named: nothing is made at "/".
        QVERIFY(!QFileInfo::exists("/Videos"));
        const QByteArray home = qgetenv("HOME");
        const auto restore = qScopeGuard([&home] { qputenv("HOME", home); });
        qputenv("HOME", "/");
        const QString strNoHome = m_pMgr->MakeDownloadFilePath(kPinCamera, s, e);
        QVERIFY2(strNoHome.startsWith("/Videos/"), qPrintable(strNoHome));
        QVERIFY(!QFileInfo::exists("/Videos"));
    }

    // A running item at sign-out is stored as waiting and downloads again, into the same file.
    void signOutStoresRunningItemAsWaiting() {
        const auto k = key(kPinCamera, at(2, 0), at(2, 1));
        // The first segment stalls, so the download is surely running at sign-out; only the stop can end
        // its read, so a stop that waited for the segment would never return.
        QVERIFY(holdBackFirstSegment(k));
        QVERIFY(m_pMgr->AddDownload(k.strDeviceID, k.uiStartTime, k.uiEndTime, kPin, 30));
        const QString path = pathOf(k);
        QTRY_VERIFY_WITH_TIMEOUT(sawPlaylist(), 15000);
        m_pMgr->SaveAndStopAll();
        QVERIFY(m_pMgr->GetDownloadList().empty());
        QCOMPARE(storedState(k), 0);
        QVERIFY(m_sim.ClearInjections());
        m_pMgr->LoadUserDownloads(kUserId);
        QCOMPARE(stateOf(k), 1);
        QCOMPARE(pathOf(k), path);
        QVERIFY(waitForState(k, 2));
        QVERIFY(qAbs(fileSeconds(path) - 30) <= 1.0);
    }

    // After a sign-out the manager holds no user's list: a second sign-out (the expired session's, then a stale
    // window's), the window's close, or a list window's clearing saves nothing over the list the sign-out saved.
    void signedOutListIsNotSavedOver_data() {
        QTest::addColumn<int>("action");
        QTest::newRow("second sign-out") << 0;
        QTest::newRow("finished items cleared") << 1;
    }
    void signedOutListIsNotSavedOver() {
        QFETCH(int, action);
        const auto k = key(kPinCamera, at(2, 0), at(2, 1));
        QVERIFY(holdBackFirstSegment(k));
        QVERIFY(m_pMgr->AddDownload(k.strDeviceID, k.uiStartTime, k.uiEndTime, kPin, 30));
        QTRY_VERIFY_WITH_TIMEOUT(sawPlaylist(), 15000);
        m_pMgr->SaveAndStopAll();
        QCOMPARE(storedState(k), 0);
        if (action == 0) {
            m_pMgr->SaveAndStopAll();
        } else {
            m_pMgr->ClearFinishedDownloads();
        }
        QCOMPARE(storedState(k), 0);
        QVERIFY(m_sim.ClearInjections());
        m_pMgr->LoadUserDownloads(kUserId);
        QCOMPARE(stateOf(k), 1);
        QVERIFY(waitForState(k, 2));
    }

    // Cancel during a stalled segment returns, fails the item without the badge, keeps the file
    // and lets the next item run.
    void cancelDuringStall() {
        const auto k = key(kPinCamera, at(2, 0), at(2, 1));
        const auto next = key(kPlainCamera, at(0, 0), at(0, 1));
        QVERIFY(holdBackFirstSegment(k));
        QVERIFY(m_pMgr->AddDownload(k.strDeviceID, k.uiStartTime, k.uiEndTime, kPin, 30));
        QVERIFY(m_pMgr->AddDownload(next.strDeviceID, next.uiStartTime, next.uiEndTime, QString(), 20));
        QTRY_VERIFY_WITH_TIMEOUT(sawPlaylist(), 15000);
        // Only the cancel can end the stalled read: a cancel that waited for it would never return.
        m_pMgr->CancelDownload(k);
        QCOMPARE(stateOf(k), 3);
        QCOMPARE(storedState(k), 3);
        QCOMPARE(m_frame.Calls().count("SetDownloadBadge(1)"), 0);
        QVERIFY(!QFile::exists(pathOf(k)));
        QVERIFY(!QFile::exists(CCloudStorageDownloadMgr::PartPath(pathOf(k))));
        QVERIFY(waitForState(next, 2));
    }

    void damagedListFile_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray item = datText(globalDesEncryptString(kPinCamera)) + datInt32(1) + datInt32(2) + datInt32(0) +
                                datText(globalDesEncryptString("")) + datText(globalDesEncryptString("/tmp/x.mp4")) +
                                datInt32(5);
        QTest::newRow("version 1") << (datInt32(1) + datInt32(1) + item);
        QTest::newRow("truncated") << (datInt32(0) + datInt32(2) + item);
        QTest::newRow("over-long string") << (datInt32(0) + datInt32(1) + datInt32(20001) + QByteArray(20001, 'A'));
    }
    // A damaged list file is deleted and the list starts empty.
    void damagedListFile() {
        QFETCH(QByteArray, bytes);
        m_pMgr->SaveAndStopAll();
        QFile file(listFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        m_pMgr->LoadUserDownloads(kUserId);
        QVERIFY(m_pMgr->GetDownloadList().empty());
        QVERIFY(!QFile::exists(listFile()));
    }
};

QTEST_MAIN(TestCloudStorageDownloadMgr)
#include "tst_cloudstoragedownloadmgr.moc"
