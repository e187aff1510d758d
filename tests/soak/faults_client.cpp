// The real client against the simulators, driven to the moments at which scripts/kill-restart kills it
// with SIGKILL, and started again afterwards to check what it left. The home folder (HOME and the XDG
// folders) is the script's and stays between the runs, and so do the simulators, as the real service stays
// up while a client is killed.
//   faults_client serve <simulators.json>
//       starts the simulated service (with a cloud plan and recordings of the front door, without the advert
//       after the sign-in) and cameras, notes the client configuration that points at them and the service's
//       port in the file, prints "READY" and serves until it is ended
//   faults_client act download <simulators.json>
//       first downloads a whole cloud clip and notes it in <home>/faults-manifest.json, then starts the next
//       download and prints "READY" on stdout while it is under way; it never ends by itself (the recording
//       and the group save are made by the shipped program itself, driven through its window by
//       tests/support/drive_window.py, which notes them in the same manifest)
//   faults_client check <same> <simulators.json>
//       starts the client again in the same home and checks that every noted file is intact and readable
//       through the client, that the interrupted one is not taken for a whole one and that nothing else lies
//       under a final name in the user's folders; exit code 0 when so (each finding is printed)
//   faults_client stage-alerts <simulators.json>
//       gives the service many new alerts and slow list pages, so that the synchronisation a client starts
//       at its sign-in is under way for several seconds (the shipped program is killed during it)
//   faults_client check alertsync <simulators.json>
//       without a window of its own, while the restarted shipped program synchronises: waits until the alert
//       store holds every alert the service holds for the synchronised range exactly once, and prints each
//       alert lost or stored twice when it does not

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUrlQuery>

#include <cstdio>
#include <limits>

#include "CameraShowOne.h"
#include "CloudStorageDownloadMgr.h"
#include "E2EClient.h"
#include "FFprobe.h"
#include "GlobalApplication.h"
#include "ListWidgetShowDeviceList.h"
#include "LoginPageChild.h"
#include "SaveFile.h"
#include "UICameraShowWidget.h"
#include "UISetDeviceList.h"
#include "cache/CameraGroupCache.h"
#include "session/QZUserInfoMgr.h"

namespace {

const char* const kFront = "RAZ-100001-DEMOA";
const qint64 kUserId = 1000001;
int g_iFindings = 0;

void Finding(const QString& strText) {
    ++g_iFindings;
    std::printf("FINDING: %s\n", qPrintable(strText));
    std::fflush(stdout);
}

void Note(const QString& strText) {
    std::printf("%s\n", qPrintable(strText));
    std::fflush(stdout);
}

QString ManifestPath() {
    return QDir::homePath() + QStringLiteral("/faults-manifest.json");
}

QJsonObject ReadManifest() {
    QFile file(ManifestPath());
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

void WriteManifest(const QJsonObject& manifest) {
    QFile file(ManifestPath());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(QJsonDocument(manifest).toJson());
    }
}

QString Sha256(const QString& strPath) {
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly)) {
        return QString();
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return QString::fromLatin1(hash.result().toHex());
}

// Notes a whole file with its digest under the action's name.
void NoteWholeFile(const QString& strAction, const QString& strPath) {
    QJsonObject manifest = ReadManifest();
    QJsonObject files = manifest.value(strAction).toObject();
    files.insert(strPath, Sha256(strPath));
    manifest.insert(strAction, files);
    WriteManifest(manifest);
}

bool Wait(const std::function<bool()>& condition, int iTimeoutMs) {
    return QTest::qWaitFor(condition, iTimeoutMs);
}

QString LiveDir() {
    return QDir::homePath() + QStringLiteral("/Live clips");
}
QString CloudDir() {
    return QDir::homePath() + QStringLiteral("/Cloud clips");
}

class CFaultsClient {
public:
    CE2EClient m_client;
    QPointer<CCameraShowOne> m_pView;

    // Starts the simulators with the front door's cloud plan, for the whole kill-restart run of an action.
    QString StartSimulators() {
        // Half an hour of the front door's cloud recordings up to ten minutes ago.
        const qint64 llNow = QDateTime::currentSecsSinceEpoch() / 10 * 10;
        QJsonArray recordings;
        for (qint64 t = llNow - 2400; t < llNow - 600; t += 300) {
            const QDateTime start = QDateTime::fromSecsSinceEpoch(t);
            recordings.append(QJsonObject{{"day", int(QDate::currentDate().daysTo(start.date()))},
                                          {"start", start.time().toString("hh:mm:ss")},
                                          {"end", QDateTime::fromSecsSinceEpoch(t + 300).time().toString("hh:mm:ss")}});
        }
        const QJsonObject sections{{"cloud", QJsonObject{{kFront, QJsonObject{{"plan", QJsonObject{{"start_day", -40},
                                                                                                   {"end_day", 300},
                                                                                                   {"subType", 30},
                                                                                                   {"order_type", 1}}},
                                                                              {"recordings", recordings}}}}}};
        return m_client.StartSimulators(globalSimCameraFixture(), sections);
    }

    // Joins the simulators of the serving process and signs in.
    bool Start(const QJsonObject& simulators) {
        QDir().mkpath(LiveDir());
        QDir().mkpath(CloudDir());
        globalWriteSetting(DEF_SETTING_KEY_LIVELOCALRECORDSAVEPATH, LiveDir());
        globalWriteSetting(DEF_SETTING_KEY_CLOUDSTORAGEVIDEOSAVEPATH, CloudDir());
        QString error =
            m_client.JoinSimulators(simulators.value("config").toString(), simulators.value("port").toInt());
        if (error.isEmpty()) {
            error = m_client.ShowClient();
        }
        if (!error.isEmpty()) {
            Finding("the client did not start: " + error);
            return false;
        }
        if (!globalSignInE2E(m_client.m_pClient, kSimEmail, kSimPassword, 20000) ||
            !Wait([this] { return DeviceList()->GetLoadState() == 0; }, 20000)) {
            Finding("the sign-in did not reach the device list");
            return false;
        }
        return true;
    }

    CUISetDeviceList* DeviceList() {
        return globalRequireLoginChild<CUISetDeviceList>(m_client.m_pClient, "page_set_devicelist");
    }

    bool OpenFrontDoor() {
        if (!Wait(
                [] {
                    return CPBaseCameraStateMgr::GetInstance()->GetCameraStateByDeviceID(kFront) &&
                           CPBaseCameraStateMgr::GetInstance()->GetCameraStateByDeviceID(kFront)->HasConnectInfo();
                },
                20000)) {
            return false;
        }
        QListWidget* pRows = DeviceList()->GetListWidget();
        for (int i = 0; i < pRows->count(); ++i) {
            if (DeviceList()->RowOf(pRows->item(i))->GetKey() == QLatin1String(kFront)) {
                pRows->scrollToItem(pRows->item(i));
                QTest::mouseClick(pRows->viewport(), Qt::LeftButton, {},
                                  pRows->visualItemRect(pRows->item(i)).center());
            }
        }
        return Wait(
            [this] {
                for (CCameraShowOne* pView : m_client.m_pClient->findChildren<CCameraShowOne*>()) {
                    if (!pView->isHidden() && pView->VideoSurface()->HasFrame() &&
                        pView->findChild<QPushButton*>("pushButton_localRecord")->isEnabled()) {
                        m_pView = pView;
                        return true;
                    }
                }
                return false;
            },
            30000);
    }

    QStringList LiveFiles(const QString& strPattern) {
        return QDir(LiveDir()).entryList({strPattern}, QDir::Files, QDir::Name);
    }

    // ---- recording
    void CheckRecording() {
        const QJsonObject files = ReadManifest().value("recording").toObject();
        for (auto it = files.begin(); it != files.end(); ++it) {
            CheckWholeVideo(it.key(), it.value().toString());
        }
        QStringList whole = LiveFiles("*_Record.mp4");
        if (whole.size() != files.size()) {
            Finding(QStringLiteral("%1 whole recordings after the restart, %2 saved before: %3")
                        .arg(whole.size())
                        .arg(files.size())
                        .arg(whole.join(", ")));
        }
        const QStringList parts = LiveFiles("*.part.mp4");
        Note(QStringLiteral("recording: part files before a view opens: %1")
                 .arg(parts.isEmpty() ? QStringLiteral("none") : parts.join(", ")));
        // The part file that the kill left goes once a camera's view exists again.
        if (!OpenFrontDoor()) {
            Finding("the front door's view did not open after the restart");
        } else if (!Wait([this] { return LiveFiles("*.part.*").isEmpty(); }, 10000)) {
            Finding("the interrupted recording's part file stays: " + LiveFiles("*.part.*").join(", "));
        }
    }

    void CheckWholeVideo(const QString& strPath, const QString& strSha) {
        if (Sha256(strPath) != strSha) {
            Finding(strPath + " changed or is gone");
            return;
        }
        QStringList codecs;
        for (const QJsonValue& stream : ffprobe::streams(strPath)) {
            codecs << stream.toObject().value("codec_name").toString();
        }
        if (!codecs.contains("h264")) {
            Finding(strPath + " is not readable as video: " + codecs.join(","));
        }
    }

    // ---- download
    CCloudStorageDownloadMgr* Downloads() { return CCloudStorageDownloadMgr::Instance(); }
    const STRU_CLOUDSTORAGEDOWNLOAD_CACHE* Item(uint uiStart) {
        for (const STRU_CLOUDSTORAGEDOWNLOAD_CACHE& item : Downloads()->GetDownloadList()) {
            if (item.uiStartTime == uiStart) {
                return &item;
            }
        }
        return nullptr;
    }
    bool ActDownload() {
        const uint uiBase = uint(QDateTime::currentSecsSinceEpoch() / 10 * 10 - 2400);
        const uint uiFirst = uiBase + 10;
        Downloads()->AddDownload(kFront, uiFirst, uiFirst + 60, QString(), 60);
        if (!Wait([&] { return Item(uiFirst) && Item(uiFirst)->iState == enum_cloudstoragedownload_state_complete; },
                  60000)) {
            Finding("the first download did not finish");
            return false;
        }
        NoteWholeFile("download", Item(uiFirst)->strSavePath);
        // Twenty minutes: the kill finds it under way.
        const uint uiSecond = uiBase + 300;
        Downloads()->AddDownload(kFront, uiSecond, uiSecond + 1200, QString(), 1200);
        return Wait(
            [&] {
                return Downloads()->GetDownloadProgress({kFront, uiSecond, uiSecond + 1200}) > 0 && Item(uiSecond) &&
                       QFile::exists(CCloudStorageDownloadMgr::PartPath(Item(uiSecond)->strSavePath));
            },
            60000);
    }
    void CheckDownload() {
        const QJsonObject files = ReadManifest().value("download").toObject();
        for (auto it = files.begin(); it != files.end(); ++it) {
            CheckWholeVideo(it.key(), it.value().toString());
            bool bListed = false;
            for (const STRU_CLOUDSTORAGEDOWNLOAD_CACHE& item : Downloads()->GetDownloadList()) {
                bListed |= item.strSavePath == it.key() && item.iState == enum_cloudstoragedownload_state_complete;
            }
            if (!bListed) {
                Finding(it.key() + " is not listed as a finished download");
            }
        }
        for (const STRU_CLOUDSTORAGEDOWNLOAD_CACHE& item : Downloads()->GetDownloadList()) {
            if (files.contains(item.strSavePath)) {
                continue;
            }
            Note(QStringLiteral("download: the interrupted item is listed in state %1").arg(item.iState));
            if (QFile::exists(item.strSavePath)) {
                Finding("the interrupted download left a file under the clip's name");
            }
            if (item.iState == enum_cloudstoragedownload_state_complete) {
                Finding("the interrupted download is listed as complete");
            }
            // Queued again: it finishes as a whole clip of the full length.
            if (!Wait(
                    [&] {
                        for (const STRU_CLOUDSTORAGEDOWNLOAD_CACHE& now : Downloads()->GetDownloadList()) {
                            if (now.uiStartTime == item.uiStartTime) {
                                return now.iState == enum_cloudstoragedownload_state_complete;
                            }
                        }
                        return false;
                    },
                    180000)) {
                Finding("the interrupted download did not finish after the restart");
                continue;
            }
            const ffprobe::Result format = ffprobe::run("ffprobe", {"-v", "error", "-show_entries", "format=duration",
                                                                    "-of", "default=nw=1:nk=1", item.strSavePath});
            const double dSeconds = format.out.trimmed().toDouble();
            Note(QStringLiteral("download: restarted and finished, %1 s").arg(dSeconds));
            if (qAbs(dSeconds - double(item.uiEndTime - item.uiStartTime)) > 2.0) {
                Finding(QStringLiteral("the restarted download holds %1 s").arg(dSeconds));
            }
        }
    }

    // ---- group save
    // The group saved before the kill is there once with its members; the one whose save the kill met is
    // there whole or not at all; no other group, none twice, none without a name or members.
    void CheckGroupSave() {
        const QJsonObject noted = ReadManifest().value("groupsave").toObject();
        const QString strKept = noted.value("name").toString();
        const QString strInterrupted = noted.value("interrupted").toString();
        const QMap<QString, int> members{{strKept, noted.value("members").toInt()},
                                         {strInterrupted, noted.value("interrupted_members").toInt()}};
        std::list<STRU_CAMERA_GROUP_INFO> listGroups;
        CCameraGroupCache::GetInstance()->FindCameraGroupsByName(QString(), listGroups);
        QMap<QString, int> times;
        QStringList names;
        for (const STRU_CAMERA_GROUP_INFO& one : listGroups) {
            ++times[one.strName];
            names << one.strName;
            if (!members.contains(one.strName)) {
                Finding(QStringLiteral("a group nobody made: \"%1\"").arg(one.strName));
            } else if (int(one.mapMembers.size()) != members.value(one.strName)) {
                Finding(QStringLiteral("the group \"%1\" reads back with %2 members, made with %3")
                            .arg(one.strName)
                            .arg(one.mapMembers.size())
                            .arg(members.value(one.strName)));
            }
        }
        if (times.value(strKept) != 1) {
            Finding(QStringLiteral("the group \"%1\" saved before the kill is there %2 times")
                        .arg(strKept)
                        .arg(times.value(strKept)));
        }
        if (times.value(strInterrupted) > 1) {
            Finding(QStringLiteral("the group \"%1\" is there %2 times")
                        .arg(strInterrupted)
                        .arg(times.value(strInterrupted)));
        }
        Note(QStringLiteral("groupsave: %1 groups read back: %2").arg(listGroups.size()).arg(names.join(", ")));
    }

    // ---- alert synchronisation
    // Many new alerts at the service, and its list's pages answered slowly: the synchronisation that the
    // client starts at its sign-in is under way for several seconds.
    bool StageAlertSync(const QJsonObject& simulators) {
        if (!m_client.m_sim.Join(simulators.value("port").toInt())) {
            Finding("the simulated service does not answer");
            return false;
        }
        QJsonObject alerts = m_client.m_sim.Section("alerts").toObject();
        QJsonObject cameras = alerts.value(QString::number(kUserId)).toObject();
        QJsonArray front = cameras.value(kFront).toArray();
        const qint64 llNow = QDateTime::currentSecsSinceEpoch();
        for (int i = 0; i < 300; ++i) {
            front.append(QJsonObject{{"type", 0},
                                     {"sub_type", 1},
                                     {"time", llNow - 60 - i},
                                     {"ms", 10},
                                     {"message", "Motion"},
                                     {"clip", "alert_clip.mp4"},
                                     {"pictures", QJsonArray{"alert_yard.jpg"}},
                                     {"video_pwd", "Vk3p9QmZ2xR7tL4c"},
                                     {"pic_pwd", "Pq8w2Ey6Rt1Yu5Io"}});
        }
        cameras.insert(kFront, front);
        alerts.insert(QString::number(kUserId), cameras);
        return m_client.m_sim.SetSection("alerts", alerts) && m_client.m_sim.ClearRequests() &&
               m_client.m_sim.Inject(QJsonObject{{"path", "/us/v2/alert/list"}, {"delay_ms", 1500}});
    }
    // The alerts by camera and second ("uid@second") with how often each occurs: the service's, of the user's
    // cameras, within the range its list was asked for since the action began.
    QMap<QString, int> ServiceAlerts() {
        qint64 llFrom = std::numeric_limits<qint64>::max();
        qint64 llTo = 0;
        for (const QJsonValue& request : m_client.m_sim.Requests("/us/v2/alert/list")) {
            const QUrlQuery query(request.toObject().value("query").toString());
            llFrom = qMin(llFrom, query.queryItemValue("from").toLongLong());
            llTo = qMax(llTo, query.queryItemValue("to").toLongLong());
        }
        QMap<QString, int> alerts;
        const QJsonObject cameras =
            m_client.m_sim.Section("alerts").toObject().value(QString::number(kUserId)).toObject();
        for (auto it = cameras.begin(); it != cameras.end(); ++it) {
            for (const QJsonValue& value : it.value().toArray()) {
                const QJsonObject alert = value.toObject();
                const qint64 llSecond = alert.contains("time_ms")
                                            ? qint64(alert.value("time_ms").toDouble()) / 1000
                                            : alert.value("time").toInteger();
                if (llSecond >= llFrom && llSecond <= llTo) {
                    ++alerts[it.key() + '@' + QString::number(llSecond)];
                }
            }
        }
        return alerts;
    }
    // The same of the store, its alert tables together (memomotion rows apart), and the names of the tables.
    QMap<QString, int> StoredAlerts(const QMap<QString, int>& range, QStringList* pTables = nullptr) {
        QMap<QString, int> alerts;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "faults_reader");
            db.setDatabaseName(globalGetAlertMsgDbPath(kUserId));
            db.setConnectOptions("QSQLITE_OPEN_READONLY");
            QSqlQuery query(db);
            if (!db.open() || !query.exec("pragma integrity_check") || !query.next() ||
                query.value(0).toString() != "ok") {
                Finding("the alert store does not pass its integrity check");
            }
            QStringList listTables;
            QSqlQuery tables(db);
            tables.exec("select name from sqlite_master where type = 'table' and sql like '%video_pwd%'");
            while (tables.next()) {
                listTables << tables.value(0).toString();
            }
            for (const QString& strTable : listTables) {
                QSqlQuery rows(db);
                rows.exec(QStringLiteral("select deviceId, time from %1 where type != '10'").arg(strTable));
                while (rows.next()) {
                    const QString strKey = rows.value(0).toString() + '@' + rows.value(1).toString();
                    if (range.contains(strKey)) {
                        ++alerts[strKey];
                    }
                }
            }
            if (pTables) {
                *pTables = listTables;
            }
        }
        QSqlDatabase::removeDatabase("faults_reader");
        return alerts;
    }
    // Every alert the service holds for the range the client synchronised is in the store, each once: none
    // lost to the kill, none stored twice by the sync run again. The client that synchronises runs beside
    // this check (the shipped program, started again after the kill).
    void CheckAlertSync(const QJsonObject& simulators) {
        if (!m_client.m_sim.Join(simulators.value("port").toInt())) {
            Finding("the simulated service does not answer");
            return;
        }
        m_client.m_sim.ClearInjections();
        QMap<QString, int> service;
        QMap<QString, int> stored;
        QStringList listTables;
        (void)Wait(
            [&] {
                service = ServiceAlerts();
                stored = StoredAlerts(service, &listTables);
                return !service.isEmpty() && stored == service;
            },
            120000);
        int iAlerts = 0;
        for (auto it = service.begin(); it != service.end(); ++it) {
            iAlerts += it.value();
            const int iStored = stored.value(it.key());
            if (iStored != it.value()) {
                Finding(QStringLiteral("the alert %1 is at the service %2 times and in the store %3 times")
                            .arg(it.key())
                            .arg(it.value())
                            .arg(iStored));
            }
        }
        if (service.isEmpty()) {
            Finding("the service holds no alert of a synchronised range");
        }
        Note(QStringLiteral("alertsync: %1 alerts at the service in the synchronised range, %2 alert tables "
                            "looked at")
                 .arg(iAlerts)
                 .arg(listTables.size()));
    }
};

// What the kill left in the user's folders, before the test client runs again: every file under a final name
// (not named as partial) is one noted whole before the kill, unchanged.
void CheckFinalNames(const QString& strAction) {
    const QJsonObject files = ReadManifest().value(strAction).toObject();
    for (const QString& strDir : {LiveDir(), CloudDir()}) {
        for (const QFileInfo& info : QDir(strDir).entryInfoList(QDir::Files, QDir::Name)) {
            if (info.fileName().contains(QLatin1String(".part."))) {
                continue;
            }
            const QString strPath = info.absoluteFilePath();
            if (!files.contains(strPath)) {
                Finding(strPath + " is under a final name but was not finished before the kill");
            } else if (files.value(strPath).toString() != Sha256(strPath)) {
                Finding(strPath + " changed after it was finished");
            }
        }
    }
    // The shipped program has run since the kill: the temporary files of saves that the kill cut short are
    // gone.
    QDirIterator it(globalGetAppDataDir(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (CSaveFile::IsTemporaryName(it.fileName())) {
            Finding(it.filePath() + " is the temporary file of a save cut short, left after the restart");
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    CGlobalApplication app(argc, argv);
    const QString strCommand = argc >= 3 ? QString::fromLatin1(argv[1]) : QString();
    const QString strAction = argc == 4 ? QString::fromLatin1(argv[2]) : QString();
    const QStringList fileActions{"recording", "download", "groupsave"};
    if (!(argc == 3 && (strCommand == "serve" || strCommand == "stage-alerts")) &&
        !(argc == 4 && strCommand == "act" && strAction == "download") &&
        !(argc == 4 && strCommand == "check" && (fileActions.contains(strAction) || strAction == "alertsync"))) {
        std::fprintf(stderr, "usage: faults_client serve|stage-alerts <simulators.json>\n"
                             "       faults_client act download <simulators.json>\n"
                             "       faults_client check recording|download|groupsave|alertsync <simulators.json>\n");
        return 2;
    }
    const QString strSimulators = QString::fromLocal8Bit(argv[argc - 1]);
    CFaultsClient client;
    if (strCommand == "serve") {
        QString error = client.StartSimulators();
        // No advert after the sign-in: its window would stand between the sign-in and the first click of
        // the shipped program's driver.
        if (error.isEmpty() && !client.m_client.m_sim.DropSignInAdvert()) {
            error = QStringLiteral("the service kept its sign-in advert");
        }
        if (!error.isEmpty()) {
            Finding(error);
            return 1;
        }
        QFile file(strSimulators);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(QJsonDocument(QJsonObject{{"config", qEnvironmentVariable("LUMADESK_CONFIG")},
                                                 {"port", client.m_client.m_sim.Port()}})
                           .toJson()) < 0) {
            Finding("cannot write " + strSimulators);
            return 1;
        }
        file.close();
        std::printf("READY\n");
        std::fflush(stdout);
        // Serves until the script ends it; an hour at most.
        (void)Wait([] { return false; }, 3600000);
        return 1;
    }
    QJsonObject simulators;
    {
        QFile file(strSimulators);
        if (file.open(QIODevice::ReadOnly)) {
            simulators = QJsonDocument::fromJson(file.readAll()).object();
        }
    }
    if (strCommand == "stage-alerts") {
        return client.StageAlertSync(simulators) ? 0 : 1;
    }
    if (strAction == "alertsync") {
        client.CheckAlertSync(simulators);
    } else if (strCommand == "act") {
        if (!client.Start(simulators)) {
            return 1;
        }
        if (!client.ActDownload()) {
            Finding("the action did not get under way");
            return 1;
        }
        std::printf("READY\n");
        std::fflush(stdout);
        // Waits for the kill; the script gives up after a minute.
        (void)Wait([] { return false; }, 60000);
        return 1;
    } else {
        CheckFinalNames(strAction);
        if (!client.Start(simulators)) {
            return 1;
        }
        if (strAction == "recording") {
            client.CheckRecording();
        } else if (strAction == "download") {
            client.CheckDownload();
        } else {
            client.CheckGroupSave();
        }
        client.m_client.Stop();
    }
    Note(g_iFindings == 0 ? QStringLiteral("check %1: intact").arg(strAction)
                          : QStringLiteral("check %1: %2 findings").arg(strAction).arg(g_iFindings));
    return g_iFindings == 0 ? 0 : 1;
}
