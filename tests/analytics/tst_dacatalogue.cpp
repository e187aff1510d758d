// The analytics catalogue against the simulated service's sink: one row per entry the server knows, from
// the operation a component calls to the exact entry that arrives ("c" spelt as the reports expect it,
// "t", and the member names besides "c", "t" and "ts"). The names are written out here, not taken from
// the client's constants, so a misspelt constant fails its row. The rows of the video area, the single
// view, the pause advert and the device list drive those components themselves (their buttons, keys, page
// changes and showing), so an entry that the component no longer sends fails its row.
#include <QApplication>
#include <QDateTime>
#include <QtTest>

#include <functional>

#include <QPushButton>

#include "AnalyticsSink.h"
#include "CameraShowOne.h"
#include "DAEventNames.h"
#include "FakeInterfaceMgr.h"
#include "GlobalClock.h"
#include "LiveViewTileFactory.h"
#include "LumadeskDA.h"
#include "QZClientDAMgr.h"
#include "QZRecordingDoubles.h"
#include "RegionLanguageMgr.h"
#include "UIADWidgets.h"
#include "UISetDeviceList.h"
#include "UIVideoShowMainWidget.h"
#include "session/QZUserInfoMgr.h"

namespace {
qint64 s_i64Now = 0;
qint64 FakeClock() {
    return s_i64Now;
}

CQZClientDAMgr* Mgr() {
    return CQZClientDAMgr::Instance();
}
CLumadeskDA* Tracker() {
    return CLumadeskDA::Instance();
}

typedef std::function<void()> typeAction;
// How the entry leaves: a request of its own, or inside the one-minute batch.
enum EWay { eOwn, eBatch };

const QString kDevice = QStringLiteral("RAZ-1");
}  // namespace

Q_DECLARE_METATYPE(typeAction)

class TestDACatalogue : public QObject {
    Q_OBJECT

    CSimService m_sim;
    QStringList m_listCalls;
    CRecordingCameraStateMgr* m_pStates = nullptr;
    CRecordingCameraShowMgr* m_pShows = nullptr;
    CRecordingLiveView* m_pLiveView = nullptr;
    CFakeInterfaceMgr* m_pRegistry = nullptr;
    QStringList m_listCovered;
    CUIVideoShowMainWidget* m_pVideoArea = nullptr;
    CCameraShowOne* m_pSingleView = nullptr;
    STRU_PBASE_CAMERA_STATE m_singleViewState;

    // The video area leaves its alert page: the summary of the visit goes out.
    void LeaveAlertPage() {
        m_pVideoArea->SetPage(DEF_VIDEOSHOW_PAGE_ALERTMSG);
        m_pVideoArea->SetPage(DEF_VIDEOSHOW_PAGE_WELCOME);
    }
    QPushButton* SingleViewButton(const char* szName) {
        return m_pSingleView->findChild<QPushButton*>(QLatin1String(szName));
    }

    // Every entry of every request once all sent so far were answered.
    QJsonArray AllEntries() {
        QDeadlineTimer deadline(10000);
        while ((Mgr()->GetUnansweredCount() > 0 || Tracker()->PendingCount() > 0) && !deadline.hasExpired()) {
            QTest::qWait(20);
        }
        QTest::qWait(50);
        QJsonArray entries;
        for (const QJsonValue& record : SinkRecords(m_sim)) {
            for (const QJsonValue& entry : record.toObject()["data"].toObject()["data"].toArray()) {
                entries.append(entry);
            }
        }
        return entries;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_sim.Start());
        QVERIFY(!m_sim.WriteClientConfig(5000).isEmpty());
        g_strLogBaseUrl = m_sim.Origin() + QStringLiteral("/analytics/us");
        s_i64Now = QDateTime::currentMSecsSinceEpoch();
        globalSetClockFunc(&FakeClock);
        globalSetTimerScale(1000);
        m_pStates = new CRecordingCameraStateMgr(&m_listCalls);
        m_pStates->m_mapP2PTypeNames.insert(kDevice, QStringLiteral("Raz"));
        globalSetCameraStateMgr(m_pStates);
        m_pShows = new CRecordingCameraShowMgr(&m_listCalls);
        globalSetCameraShowMgr(m_pShows);
        m_pLiveView = new CRecordingLiveView(&m_listCalls);
        m_pRegistry = new CFakeInterfaceMgr;
        STRU_DEVICE_INFO device;
        device.uid = kDevice;
        device.did = kDevice;
        device.model = QStringLiteral("7");
        CQZUserInfoMgr::GetInstance()->ClearPendingDeviceMap();
        CQZUserInfoMgr::GetInstance()->AddPendingDevices(typeDeviceInfoMap{{kDevice, device}});
        CQZUserInfoMgr::GetInstance()->CommitPendingDevices();
        m_pVideoArea = new CUIVideoShowMainWidget;
        // The video area made the real camera-show manager, which took the process's place: the recording
        // one takes it back.
        globalSetCameraShowMgr(m_pShows);
        CLiveViewTileFactory factory;
        m_pSingleView = dynamic_cast<CCameraShowOne*>(factory.CreateSingleView(nullptr));
        QVERIFY(m_pSingleView);
        m_singleViewState.m_strDeviceID = kDevice;
        STRU_CAMERASHOW_ITEM item;
        item.m_pUIOne = m_pSingleView;
        item.m_pPBaseCameraStateCur = &m_singleViewState;
        item.m_bSingle = true;
        item.m_stDeviceInfo = device;
        m_pSingleView->SetCameraShowItem(item);
        m_pSingleView->SetDeviceInfo(device);
    }
    void cleanupTestCase() {
        delete m_pSingleView;
        delete m_pVideoArea;
        globalSetCameraShowMgr(nullptr);
        globalSetCameraStateMgr(nullptr);
        delete m_pRegistry;
        delete m_pLiveView;
        delete m_pShows;
        delete m_pStates;
        globalSetClockFunc(nullptr);
        globalSetTimerScale(1);
    }
    void init() {
        Mgr()->ResetForTest();
        CLumadeskDA::ResetPageHomeSentForTest();
        Tracker()->FlushAllEvents();
        Tracker()->WaitForPendingRequests();
        AllEntries();
        QVERIFY(ClearSink(m_sim));
    }

    void entry_data() {
        QTest::addColumn<typeAction>("action");
        QTest::addColumn<int>("way");
        QTest::addColumn<QString>("t");
        QTest::addColumn<QStringList>("members");
        auto row = [](const char* szName, int iWay, const char* szT, const QStringList& listMembers,
                      typeAction action) {
            QTest::newRow(szName) << action << iWay << QString::fromLatin1(szT) << listMembers;
        };
        const QStringList v{"v"};
        const QStringList vr{"result", "v"};
        const QStringList r{"result"};
        const QStringList none;
        // The tracker.
        row("StayOnTopTime", eOwn, "n", vr, [] {
            Tracker()->StartStayOnTopTime();
            s_i64Now += 500;
            Tracker()->FlushAllEvents();
        });
        row("PageOpen_HideLoginPage", eOwn, "n", vr, [] {
            Tracker()->StartLoginPageTime();
            s_i64Now += 500;
            Tracker()->EndLoginPageTime();
        });
        row("PageOpen_HideHomePage", eOwn, "n", vr, [] {
            Tracker()->StartHomePageTime();
            s_i64Now += 500;
            Tracker()->EndHomePageTime();
        });
        row("PageHome", eOwn, "e", r, [] {
            CQZUserInfoMgr::GetInstance()->SetAccountType(enum_account_type_quzen);
            Tracker()->SendPageHomeOnce();
            CQZUserInfoMgr::GetInstance()->SetAccountType(enum_account_type_none);
        });
        row("CameraViewConnectTime", eOwn, "n", {"model", "result", "v", "way"}, [] {
            Tracker()->StartCameraViewConnect(kDevice);
            s_i64Now += 500;
            Tracker()->EndCameraViewConnect(kDevice, 0);
        });
        row("CameraViewStatus", eOwn, "e", {"result", "way"}, [] {
            Tracker()->StartCameraViewConnect(kDevice);
            Tracker()->EndCameraViewConnect(kDevice, 1);
        });
        row("CameraWatchDuration", eOwn, "n", {"model", "result", "v"}, [] {
            Tracker()->StartCameraWatch(kDevice);
            s_i64Now += 500;
            Tracker()->EndCameraWatch(kDevice);
        });
        // The manager's own requests.
        row("AppLaunch", eOwn, "e", none, [] { Mgr()->SendAppLaunch(); });
        row("AppExit", eOwn, "n", v, [] {
            Mgr()->SendAppLaunch();
            s_i64Now += 2000;
            Mgr()->SendAppExit(false);
        });
        row("PCSystemInfo", eOwn, "e", {"CPU", "Mem", "result"}, [] { Mgr()->SendPCSystemInfo(); });
        row("ShowLoginPage", eOwn, "e", none, [] { Mgr()->SendShowLoginPage(); });
        row("HideLoginPage", eOwn, "n", v, [] {
            Mgr()->SendShowLoginPage();
            s_i64Now += 2000;
            Mgr()->SendHideLoginPage(false);
        });
        row("ShowHomePage", eOwn, "e", none, [] { Mgr()->SendShowHomePage(); });
        row("HideHomePage", eOwn, "n", v, [] {
            Mgr()->SendShowHomePage();
            s_i64Now += 2000;
            Mgr()->SendHideHomePage(false);
        });
        row("LoginResult", eOwn, "e", {"error", "logintype", "result"}, [] { Mgr()->SendLoginResult(1, 1, "20261"); });
        row("GetDeviceListHttp", eOwn, "e", {"devicetype", "error", "result"},
            [] { Mgr()->SendGetDeviceListHttp("qz", false, "-1"); });
        row("UserDeviceList", eOwn, "e", {"result", "share", "type"}, [] { Mgr()->SendUserDeviceList(); });
        row("CloudStorageDeviceList", eOwn, "e", {"result", "state", "type"}, [] {
            STRU_DEVICE_INFO device;
            device.uid = kDevice;
            Mgr()->SendCloudStorageDeviceList({device},
                                              {{kDevice, QDateTime::fromMSecsSinceEpoch(s_i64Now).addDays(3)}});
        });
        row("UserCameraGroupCount", eOwn, "e", v, [] { Mgr()->SendUserCameraGroupCount(2); });
        row("VideoPauseReason", eOwn, "e", {"Reason"}, [] { Mgr()->SendVideoPauseReason(0); });
        row("WatchCameraCountDuration", eOwn, "n", {"CameraCount", "v"}, [] {
            Mgr()->StartWatchCameraCount("7");
            s_i64Now += 2000;
            Mgr()->SendWatchCameraCountDuration("7", 4, false);
        });
        row("VideoShowDurationDetail", eOwn, "n", {"Alone", "ConnectType", "Resolution", "type", "v"}, [] {
            Mgr()->StartVideoShowDetail(kDevice, "1280x720", "LAN", true);
            s_i64Now += 2000;
            Mgr()->EndVideoShowDetail(kDevice);
        });
        row("CloudStorageWatchOnlineTime", eOwn, "n", {"MinDate", "v"}, [] {
            Mgr()->StartCloudStorageWatch();
            Mgr()->ResumeCloudStorageWatchTime();
            Mgr()->SetCloudStorageWatchMinDate(QDateTime::fromMSecsSinceEpoch(s_i64Now).date().addDays(-2));
            s_i64Now += 3000;
            Mgr()->PauseCloudStorageWatchTime();
            Mgr()->SendCloudStorageWatchOnlineTime();
        });
        row("CloudStorageDownloadDuration", eOwn, "n", v, [] { Mgr()->SendCloudStorageDownloadDuration(600); });
        row("CloudStorageDeleteDuration", eOwn, "n", v, [] { Mgr()->SendCloudStorageDeleteDuration(120); });
        row("AlertMsgWatchOnce", eOwn, "e", none, [this] {
            Mgr()->AddAlertMsgWatch("move", "RAZ-1 100");
            LeaveAlertPage();
        });
        row("AlertMsgWatchCount", eOwn, "n", {"AlertType", "v"}, [this] {
            Mgr()->AddAlertMsgWatch(DEF_DA_ALERT_TYPE_UNKNOWN, "RAZ-1 100");
            LeaveAlertPage();
        });
        // Named events.
        auto event = [](const char* szName) {
            return [szName] { Mgr()->SendEvent(QLatin1String(szName), QString()); };
        };
        auto param = [](const char* szName, const char* szKey, const char* szValue) {
            return [=] {
                Mgr()->SendEventWithParam(QLatin1String(szName), QLatin1String(szKey), QLatin1String(szValue),
                                          QString());
            };
        };
        row("btnClickMainFrameCloudStorageList", eOwn, "e", none,
            event(DEF_DA_EVENT_btnClickMainFrameCloudStorageList));
        row("btnClickADShowOnceAfterLogin", eOwn, "e", none, event(DEF_DA_EVENT_btnClickADShowOnceAfterLogin));
        row("ShowADUI", eOwn, "e", {"position"},
            param(DEF_DA_EVENT_ShowADUI, DEF_DA_PARAM_position, DEF_DA_VALUE_MainTitle));
        row("btnClickCameraLiveToCloudStorageWatch", eOwn, "e", none,
            [this] { SingleViewButton("pushButton_CloudStorage")->click(); });
        row("ShowCloudStorageBuyPage", eOwn, "e", {"fromwhere"},
            param(DEF_DA_EVENT_ShowCloudStorageBuyPage, DEF_DA_PARAM_fromwhere, DEF_DA_VALUE_CloudExpiredWatchpBuy));
        row("CloudStorageBuyShowDetail", eOwn, "e", {"fromwhere"},
            param(DEF_DA_EVENT_CloudStorageBuyShowDetail, DEF_DA_PARAM_fromwhere,
                  DEF_DA_VALUE_CloudStorageBuyChargePage));
        row("CloudStorageBuyShowChargePage", eOwn, "e", none, event(DEF_DA_EVENT_CloudStorageBuyShowChargePage));
        row("CloudStorageBuyShowAgreement", eOwn, "e", none, event(DEF_DA_EVENT_CloudStorageBuyShowAgreement));
        row("CloudStorageBuyQRCodeShow", eOwn, "e", none, event(DEF_DA_EVENT_CloudStorageBuyQRCodeShow));
        row("CloudStorageBuyPayResult", eOwn, "e", r,
            [] { Mgr()->SendEvent(QStringLiteral(DEF_DA_EVENT_CloudStorageBuyPayResult), QStringLiteral("true")); });
        row("CloudStorageBuyOrderFailHaveOne", eOwn, "e", none, event(DEF_DA_EVENT_CloudStorageBuyOrderFailHaveOne));
        row("CloudStorageBuyChargeConvertSuccess", eOwn, "e", none,
            event(DEF_DA_EVENT_CloudStorageBuyChargeConvertSuccess));
        row("CloudStorageBuyChargeConvertFial", eOwn, "e", {"FailDes"}, [] {
            Mgr()->SendEventWithParam(QStringLiteral(DEF_DA_EVENT_CloudStorageBuyChargeConvertFial),
                                      QStringLiteral(DEF_DA_PARAM_FailDes),
                                      QStringLiteral(DEF_DA_VALUE_FailDesCheck).arg(51016), QString());
        });
        // The one-minute batch.
        auto click = [](const char* szName) { return [szName] { Mgr()->AddEvent(QLatin1String(szName), true); }; };
        auto count = [](const char* szName) { return [szName] { Mgr()->AddCount(QLatin1String(szName)); }; };
        const QStringList counted{"result", "v"};
        row("btnClickADTitle", eBatch, "e", r, click(DEF_DA_EVENT_btnClickADTitle));
        row("btnClickADVideoPause", eBatch, "e", r, click(DEF_DA_EVENT_btnClickADVideoPause));
        row("btnClickADCloseVideoPause", eBatch, "e", r, [] {
            CUIADVideoPauseDlg advert;
            advert.GetCloseButton()->click();
        });
        row("btnClickVideoStop", eBatch, "e", r, [this] { SingleViewButton("pushButton_videoclose")->click(); });
        row("DeviceListOnlineTime", eBatch, "n", counted, [] {
            CUISetDeviceList page;
            page.BuildDeviceList();
            page.resize(195, 600);
            page.show();
            QVERIFY(QTest::qWaitFor([] { return Mgr()->IsDeviceListOnlineTimeRunning(); }));
            s_i64Now += 2000;
            page.hide();
        });
        row("VideoShowOnlineTime", eBatch, "n", counted, [] {
            Mgr()->StartVideoShowOnlineTime(kDevice);
            s_i64Now += 2000;
            Mgr()->EndVideoShowOnlineTime(kDevice);
        });
        row("VideoShowSDCardOnlineTime", eBatch, "n", counted, [] {
            Mgr()->StartVideoShowSDCardOnlineTime(kDevice);
            s_i64Now += 2000;
            Mgr()->EndVideoShowSDCardOnlineTime(kDevice);
        });
        row("PTZDirectionDuration", eBatch, "n", counted, [] {
            Mgr()->StartPTZDirectionTime();
            s_i64Now += 2000;
            Mgr()->EndPTZDirectionTime();
        });
        row("PTZDirectionMouse", eBatch, "n", counted, count(DEF_DA_EVENT_PTZDirectionMouse));
        row("PTZDirectionKeyboard", eBatch, "n", counted, count(DEF_DA_EVENT_PTZDirectionKeyboard));
        row("SDCardControlKeyboard", eBatch, "n", counted, [this] {
            m_pSingleView->SetPlayMode(1);
            m_pSingleView->OnSDCardKey(DEF_GLOBAL_KEY_LEFT, true);
            m_pSingleView->OnSDCardKey(DEF_GLOBAL_KEY_LEFT, false);
            m_pSingleView->SetPlayMode(0);
        });
        row("SDCardControlMouseClick", eBatch, "n", counted, count(DEF_DA_EVENT_SDCardControlMouseClick));
        row("SDCardControlMouseMove", eBatch, "n", counted, count(DEF_DA_EVENT_SDCardControlMouseMove));
        row("SDCardControlMouseSpeed", eBatch, "n", counted, count(DEF_DA_EVENT_SDCardControlMouseSpeed));
        row("VideoLinkResult", eBatch, "n", {"CameraType", "error", "result", "v"}, [] {
            Mgr()->StartVideoLink(kDevice);
            s_i64Now += 2000;
            Mgr()->EndVideoLink(kDevice, 1, "-200000");
        });
        row("DeviceConnectResult", eBatch, "e", {"CameraType", "ConnectType", "result"},
            [] { Mgr()->AddDeviceConnectResult(kDevice, true, "LAN", QString()); });
    }
    void entry() {
        QFETCH(typeAction, action);
        QFETCH(int, way);
        QFETCH(QString, t);
        QFETCH(QStringList, members);
        const QString strName = QString::fromLatin1(QTest::currentDataTag());
        action();
        if (way == eBatch) {
            Mgr()->SendOneMinuteRequest(false);
        }
        QJsonObject found;
        for (const QJsonValue& value : AllEntries()) {
            if (value.toObject()["c"].toString() == strName) {
                found = value.toObject();
            }
        }
        QVERIFY2(!found.isEmpty(), qPrintable(strName));
        QCOMPARE(found["t"].toString(), t);
        QStringList listKeys = found.keys();
        listKeys.removeAll("c");
        listKeys.removeAll("t");
        listKeys.removeAll("ts");
        QCOMPARE(listKeys, members);
        m_listCovered << strName;
    }

    // The five preferences leave with the batch while a single view is shown.
    void preferences() {
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UICAMERAVIDEOSHOWMAIN, m_pLiveView);
        m_pLiveView->m_bFullScreen = true;
        m_pShows->m_strListeningID = kDevice;
        m_pShows->m_bHasSingleView = true;
        m_pShows->m_iShowMode = 1;
        m_pShows->m_stSingleView.iPlayMode = 1;
        m_pShows->m_stSingleView.iSDCardScale = 3;
        m_pShows->m_stSingleView.iVideoQuality = 1;
        m_pShows->m_stSingleView.iEffectiveVideoQuality = 3;
        Mgr()->SendOneMinuteRequest(false);
        QStringList listNames;
        for (const QJsonValue& value : AllEntries()) {
            QCOMPARE(value.toObject()["t"].toString(), QString("e"));
            QVERIFY(value.toObject().contains("v"));
            listNames << value.toObject()["c"].toString();
        }
        QCOMPARE(listNames, (QStringList{"PreferenceFullScreen", "PreferenceAudioMute", "PreferenceSDCardScale",
                                         "PreferenceVideoResulotion", "PreferenceVideoResulotionReal"}));
        m_listCovered << listNames;
        m_pShows->m_bHasSingleView = false;
        m_pShows->m_iShowMode = 0;
    }

    // Every name of the catalogue has its row.
    void everyEntryCovered() {
        QCOMPARE(m_listCovered.size(), 61);
        QCOMPARE(QSet<QString>(m_listCovered.begin(), m_listCovered.end()).size(), 61);
    }
};

QTEST_MAIN(TestDACatalogue)
#include "tst_dacatalogue.moc"
