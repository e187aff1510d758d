// Video on a computer where the media libraries' module cannot be loaded (FFmpeg or faad2 missing): the
// real main window under X, signed in against the simulated service and cameras, the module named as one
// that is not there. The log names the missing module once. A camera's single view and the cells of a
// group leave their connecting page for their failure page at once after connecting, saying in English or
// Simplified Chinese that video cannot be shown on this computer because the media libraries are missing,
// the whole sentence and state label on the page; a cell of a grid of nine, too small for the sentence, shows
// its icon and Retry alone, and its state label says why. The cloud watch page asks for the recording's address as
// ever, then shows its failure page, "Fail to play" with Retry and the same cause on its state label, instead
// of a picture; Retry goes through loading to the same page again. The alert clip viewer downloads and
// decrypts an alert's clip, then shows "Unable to play this video" with Retry. The client runs on after all.
//
// LUMADESK_SHOTS_DIR=folder saves screenshots of the failure pages there.

#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QUrlQuery>

#include "AlertClipOverlay.h"
#include "CameraShowGroupItem.h"
#include "CameraShowMgr.h"
#include "CameraShowOne.h"
#include "CloudStorageWatchFailWidget.h"
#include "ControlCheck.h"
#include "E2EClient.h"
#include "GlobalSetting.h"
#include "LogLines.h"
#include "LoginPageChild.h"
#include "PBaseCameraStateMgr.h"
#include "QZClient.h"
#include "RegionLanguageMgr.h"
#include "ScreenShot.h"
#include "SimCameraProcess.h"
#include "SimService.h"
#include "UICloudStorageWatchMain.h"
#include "UIMainFrameAlertMsgList.h"
#include "UIVideoShowAlertMsg.h"
#include "UIVideoShowAlertMsgState.h"
#include "VideoShowFailWidgetGroupItem.h"
#include "VideoShowFailWidgetOne.h"
#include "cache/CameraGroupCache.h"
#include "interface/ILogicCameraShowCloudStorage.h"
#include "interface/IUIDeviceList.h"
#include "interface/IUIQZVideoShowMain.h"
#include "media/FFMediaInput.h"
#include "media/MediaLibrary.h"
#include "session/QZUserInfoMgr.h"

namespace {

const qint64 kUserId = 1000001;
const char* const kFront = "RAZ-100001-DEMOA";  // own, active plan
const char* const kPorch = "RAZ-100004-DEMOD";
const char* const kMissingModule = "lumadesk_media_missing";
// How long a tile may take from the start of connecting to its failure page on a busy machine (what the
// live-view tests give a first picture).
const int kFailurePageLimitMs = 20000;
// The passwords of the simulated service's alert clip and its picture.
const char* const kClipPwd = "Vk3p9QmZ2xR7tL4c";
const char* const kDoorPwd = "Zx7c4Vb1Nm8As5Df";

QString PlainText(const QString& strRich) {
    QTextDocument doc;
    doc.setHtml(strRich);
    return doc.toPlainText();
}

}  // namespace

class TestMediaMissingE2E : public QObject {
    Q_OBJECT

    CSimService m_sim;
    SimCameraProcess m_cameras;
    QZClient* m_pClient = nullptr;
    // Every tile state of each shown camera since the last clear, each once in a row.
    QMap<QString, QList<int>> m_mapTileStates;
    // Every state of the cloud playback logic since the last clear, each once in a row.
    QList<int> m_listStates;
    QTimer m_tracker;

    ILogicCameraShowCloudStorage* Logic() {
        return globalGetInterface<ILogicCameraShowCloudStorage>(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGE);
    }
    CUICloudStorageWatchMain* Watch() { return m_pClient->findChild<CUICloudStorageWatchMain*>(); }
    QString FailPage() { return Watch()->FailWidget()->CurrentPageName(); }
    QString FailText() { return PlainText(Watch()->FailWidget()->FailTextLabel()->text()); }
    QPushButton* Retry() { return Watch()->FailWidget()->findChild<QPushButton*>("pushButton_retry"); }
    bool VideoShown() {
        auto* pStack = Watch()->findChild<QStackedWidget*>("stackedWidget_video");
        return pStack && pStack->currentWidget()->objectName() == "widget_video";
    }
    // The failure page, its state label naming the missing media libraries.
    bool ShowsFailToPlay() {
        return Logic()->GetState() == enum_cloudstoragewatch_state_playfailed && FailPage() == "page_connectfail" &&
               FailText() == "Fail to play" && Retry()->isVisible() && !VideoShown() &&
               Watch()->findChild<QLabel*>("label_camerastate")->text() == "Media libraries missing";
    }
    // The requests for a recording's address: those of the day's list start at midnight, those of a
    // recording at its start.
    int PlayRequests() {
        int iCount = 0;
        for (const QJsonValue& value : m_sim.Requests()) {
            const QUrlQuery query(value["query"].toString());
            const QDateTime start = QDateTime::fromSecsSinceEpoch(query.queryItemValue("start_time").toLongLong());
            if (value["path"].toString().endsWith("/v5/cloud/videos") && query.queryItemValue("uid") == kFront &&
                start.time() != QTime(0, 0)) {
                ++iCount;
            }
        }
        return iCount;
    }
    template <typename T>
    T* Child(const char* szName) {
        return globalRequireLoginChild<T>(m_pClient, szName);
    }
    CUIMainFrameAlertMsgList* AlertPage() { return Child<CUIMainFrameAlertMsgList>("page_alertmsglist"); }
    CUIVideoShowAlertMsg* Viewer() { return Child<CUIVideoShowAlertMsg>("widget_alertMsgVideo"); }
    QString Overlay() {
        return globalAlertClipOverlay(Viewer()->findChild<CUIVideoShowAlertMsgState*>("widget_alertMsgState"));
    }
    QString StatesSeen() {
        QStringList list;
        for (int iState : m_listStates) {
            list << QString::number(iState);
        }
        return QStringLiteral("states ") + list.join(',') + QStringLiteral(", page ") + FailPage();
    }
    void Track() {
        if (m_pClient && Logic()) {
            const int iState = Logic()->GetState();
            if (m_listStates.isEmpty() || m_listStates.last() != iState) {
                m_listStates << iState;
            }
        }
        for (const char* szUid : {kFront, kPorch}) {
            STRU_CAMERASHOW_ITEM item;
            if (!CCameraShowMgr::GetInstance()->GetCameraShowItem(szUid, item)) {
                continue;
            }
            const int iState = item.m_pLogicOne         ? item.m_pLogicOne->GetState()
                               : item.m_pLogicGroupItem ? item.m_pLogicGroupItem->GetState()
                                                        : -1;
            QList<int>& listStates = m_mapTileStates[szUid];
            if (listStates.isEmpty() || listStates.last() != iState) {
                listStates << iState;
            }
        }
    }

    void ChooseLanguage(const QString& strKey) {
        const auto& table = CRegionLanguageMgr::GetLanguageTable();
        for (int i = 0; i < table.size(); ++i) {
            if (table[i].strKey == strKey) {
                CRegionLanguageMgr::GetInstance()->SetCurLanguage(i);
            }
        }
    }
    // The tile of the camera: the single view or a grid cell, its state label and failure text.
    QWidget* Tile(const QString& strUid) {
        STRU_CAMERASHOW_ITEM item;
        if (!CCameraShowMgr::GetInstance()->GetCameraShowItem(strUid, item)) {
            return nullptr;
        }
        return item.m_pUIOne ? static_cast<QWidget*>(dynamic_cast<CCameraShowOne*>(item.m_pUIOne))
                             : dynamic_cast<CCameraShowGroupItem*>(item.m_pUIGroupItem);
    }
    QLabel* Badge(const QString& strUid) { return Tile(strUid)->findChild<QLabel*>("label_camerastate"); }
    // The shown failure page (the overlay's page 1 in front of the video), or null.
    QWidget* FailurePage(const QString& strUid) {
        QWidget* pTile = Tile(strUid);
        if (auto* pView = qobject_cast<CCameraShowOne*>(pTile)) {
            const bool bOverlay = pView->findChild<QStackedWidget*>("stackedWidget_video")->currentIndex() == 1;
            return bOverlay && pView->FailOverlay()->CurrentPage() == enum_videoshowfail_page_connectfail
                       ? pView->FailOverlay()->findChild<QWidget*>("page_connectfail")
                       : nullptr;
        }
        auto* pCell = qobject_cast<CCameraShowGroupItem*>(pTile);
        QWidget* pPage = pCell ? pCell->GetOverlay()->GetPageWidget(1) : nullptr;
        const bool bOverlay = pCell && pCell->findChild<QStackedWidget*>("stackedWidget_video")->currentIndex() != 0;
        return bOverlay && pPage && pPage->isVisible() ? pPage : nullptr;
    }
    // The failure page holds the sentence, shown whole where the page has room for it (bRoom: a cell of a grid
    // of nine may be too small, and then shows its icon alone), and the state label says why.
    bool ShowsWhyNoVideo(const QString& strUid, const QString& strText, const QString& strBadge, bool bRoom) {
        QWidget* pPage = Tile(strUid) ? FailurePage(strUid) : nullptr;
        auto* pText = pPage ? pPage->findChild<QLabel*>("label_5") : nullptr;
        return pText && pText->text() == strText && (pText->isVisible() ? !globalLabelTextCut(pText) : !bRoom) &&
               Badge(strUid)->text() == strBadge && Badge(strUid)->isVisible();
    }
    QString TileStatesSeen(const QString& strUid) {
        QStringList list;
        for (int iState : m_mapTileStates.value(strUid)) {
            list << QString::number(iState);
        }
        QWidget* pTile = Tile(strUid);
        return QStringLiteral("%1: tile states %2, state label \"%3\"")
            .arg(strUid, list.join(','), pTile ? Badge(strUid)->text() : QStringLiteral("(no tile)"));
    }

private slots:
    void initTestCase() {
        pbase::setMediaLibraryModule(kMissingModule);
        QVERIFY(!pbase::loadMediaLibrary());
        QVERIFY(m_sim.Start());
        QVERIFY(m_sim.DropSignInAdvert());
        QVERIFY(!m_sim.WriteClientConfig().isEmpty());
        const QString error = globalStartSimCameras(m_cameras);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        pbase::setMediaNetworkOptions(CSimService::CaPath().toStdString(), 15000);
        // Today's recordings: two of 30 s, ten and five minutes ago; and one alert with a clip, a minute ago.
        const QDateTime now = QDateTime::currentDateTime();
        if (now.time() < QTime(0, 12)) {
            QSKIP("too close after midnight for recordings of today");
        }
        QJsonArray recordings;
        for (int iAgo : {600, 300}) {
            const QTime start = now.time().addSecs(-iAgo);
            recordings.append(QJsonObject{
                {"day", 0}, {"start", start.toString("hh:mm:ss")}, {"end", start.addSecs(30).toString("hh:mm:ss")}});
        }
        const QJsonObject entry{
            {"plan", QJsonObject{{"start_day", -40}, {"end_day", 300}, {"subType", 30}, {"order_type", 1}}},
            {"recordings", recordings}};
        QVERIFY(m_sim.SetSection("cloud", QJsonObject{{kFront, entry}}));
        const QJsonObject alert{{"type", 0},
                                {"sub_type", 1},
                                {"time", now.toSecsSinceEpoch() - 60},
                                {"ms", 250},
                                {"message", "Alert"},
                                {"clip", "alert_clip.mp4"},
                                {"pictures", QJsonArray{"alert_door.png"}},
                                {"video_pwd", kClipPwd},
                                {"pic_pwd", kDoorPwd}};
        QVERIFY(m_sim.SetSection("partner_alerts", QJsonObject()));
        QVERIFY(m_sim.SetSection("alerts",
                                 QJsonObject{{QString::number(kUserId), QJsonObject{{kFront, QJsonArray{alert}}}}}));
        globalPrepareE2EClient();
        CPBaseCameraStateMgr::GetInstance();
        connect(&m_tracker, &QTimer::timeout, this, &TestMediaMissingE2E::Track);
        m_tracker.start(1);
        QVERIFY(globalStartE2EClient(m_pClient, QSize(1280, 860)));
        QVERIFY(globalSignInE2E(m_pClient));
        QTRY_VERIFY_WITH_TIMEOUT(CQZUserInfoMgr::GetInstance()->GetDeviceMap().count(kFront) > 0, 10000);
        for (const char* szUid : {kFront, kPorch}) {
            QVERIFY(globalWaitCameraReady(m_pClient, szUid));
        }
    }

    void cleanupTestCase() {
        m_tracker.stop();
        CCameraShowMgr::GetInstance()->CloseAll(false);
        if (m_pClient) {
            m_pClient->close();
            globalStopE2EClient(m_pClient);
        }
        CPBaseCameraStateMgr::GetInstance()->UnInit();
    }

    void cloudPageShowsFailToPlay() {
        STRU_DEVICE_INFO device;
        QVERIFY(CQZUserInfoMgr::GetInstance()->GetCameraDeviceInfoByDeviceID(kFront, &device));
        m_listStates.clear();
        Logic()->StartWatch(device, false);
        globalGetInterface<IUIQZVideoShowMain>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN)
            ->SetPage(DEF_VIDEOSHOW_PAGE_CLOUDSTORAGE);
        QTRY_VERIFY2_WITH_TIMEOUT(ShowsFailToPlay(), qPrintable(StatesSeen()), 20000);
        // The recording's address was asked for and the page opened it: the failure is the clip player's.
        QVERIFY(PlayRequests() >= 1);
        QVERIFY2(m_listStates.contains(enum_cloudstoragewatch_state_opening), qPrintable(StatesSeen()));

        // Retry: loading again, then the same failure page.
        m_listStates.clear();
        const int iRequests = PlayRequests();
        QTest::mouseClick(Retry(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(m_listStates.contains(enum_cloudstoragewatch_state_loading), 10000);
        QTRY_VERIFY2_WITH_TIMEOUT(PlayRequests() > iRequests && ShowsFailToPlay(), qPrintable(StatesSeen()), 20000);
        QVERIFY(m_pClient->isVisible());
    }

    // A click on a camera, or a group opened: each tile connects, then shows why there is no video instead of
    // waiting for a picture that never comes.
    void liveViewShowsWhyThereIsNoVideo_data() {
        QTest::addColumn<int>("grid");  // 0: the single view, else the cells of a grid of four or nine
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("badge");
        const QString strEnglish = "Video cannot be shown on this computer\nbecause the media libraries are missing";
        const QString strChinese = QStringLiteral("此电脑缺少媒体库，\n无法显示视频");
        QTest::newRow("single view") << 0 << "English" << strEnglish << "Media libraries missing";
        QTest::newRow("grid of four") << 4 << "English" << strEnglish << "Media libraries missing";
        QTest::newRow("grid of nine") << 9 << "English" << strEnglish << "Media libraries missing";
        QTest::newRow("single view, Chinese") << 0 << "SimpChinese" << strChinese << QStringLiteral("缺少媒体库");
        QTest::newRow("grid of four, Chinese") << 4 << "SimpChinese" << strChinese << QStringLiteral("缺少媒体库");
        QTest::newRow("grid of nine, Chinese") << 9 << "SimpChinese" << strChinese << QStringLiteral("缺少媒体库");
    }
    void liveViewShowsWhyThereIsNoVideo() {
        QFETCH(int, grid);
        QFETCH(QString, language);
        QFETCH(QString, text);
        QFETCH(QString, badge);
        ChooseLanguage(language);
        const auto restore = qScopeGuard([this] {
            CCameraShowMgr::GetInstance()->CloseAll(false);
            ChooseLanguage("English");
        });
        m_mapTileStates.clear();
        auto* pDeviceList = globalGetInterface<IUIDeviceList>(DEF_QZ_INTERFACE_ID_UIDEVICELIST);
        QVERIFY(pDeviceList);
        QStringList listUids{kFront};
        if (grid) {
            listUids << kPorch;
            const int iGroup = CCameraGroupCache::GetInstance()->AddCameraGroup(
                QTest::currentDataTag(), grid == 9 ? 1 : 0, {{0, kFront}, {1, kPorch}});
            pDeviceList->BuildDeviceList();
            QVERIFY(pDeviceList->SelectItemAndOpenWithMode(true, QString::number(iGroup), false, false));
            QTRY_COMPARE(CCameraShowMgr::GetInstance()->GetShowMode(),
                         grid == 9 ? DEF_CAMERASHOW_MODE_GROUP9 : DEF_CAMERASHOW_MODE_GROUP4);
        } else {
            QVERIFY(pDeviceList->SelectItemAndOpenWithMode(false, kFront, false, false));
        }
        Track();
        for (const QString& strUid : listUids) {
            QTRY_VERIFY2_WITH_TIMEOUT(ShowsWhyNoVideo(strUid, text, badge, grid != 9),
                                      qPrintable(TileStatesSeen(strUid)), kFailurePageLimitMs);
            // Connecting came first: the failure follows the connection, not a refusal before it.
            Track();
            const QList<int> listStates = m_mapTileStates.value(strUid);
            QVERIFY2(listStates.first() == enum_camerashow_state_connecting &&
                         listStates.last() == enum_camerashow_state_connectfail,
                     qPrintable(TileStatesSeen(strUid)));
            // The whole sentence and state label on the page.
            QWidget* pPage = FailurePage(strUid);
            QVERIFY(pPage->findChild<QPushButton*>("pushButton_retry")->isVisible());
            QTRY_COMPARE(globalBlankControls(pPage), QStringList());
            QTRY_VERIFY2(!globalLabelTextCut(Badge(strUid)), qPrintable(Badge(strUid)->text()));
        }
        globalSaveTestShot(m_pClient, QStringLiteral("mediamissing-%1").arg(QTest::currentDataTag()).replace(' ', '-'));
        // The log names the missing module, once for the whole run.
        const QString strLog = QDir(globalGetLogsDir()).filePath(qzlog::kClientLogName);
        QCOMPARE(globalCountLoggedLines(strLog, "media libraries not loaded"), 1);
        QCOMPARE(globalCountLoggedLines(strLog, QStringLiteral("lib%1.so").arg(kMissingModule)), 1);
        QVERIFY(m_pClient->isVisible());
    }

    void alertClipShowsUnableToPlay() {
        QTest::mouseClick(Child<QPushButton>("pushButton_alertMsgList"), Qt::LeftButton);
        auto* pListStack = AlertPage()->findChild<QStackedWidget*>("stackedWidget");
        QTRY_COMPARE_WITH_TIMEOUT(pListStack->currentIndex(), DEF_ALERTMSGLIST_PAGE_LIST, 20000);
        QVERIFY(globalClickFirstAlertWithClip(AlertPage()->GetListView(), AlertPage()->GetModel()));
        QTRY_COMPARE_WITH_TIMEOUT(Overlay(), QString("retry:Unable to play this video"), 20000);
        QVERIFY(!Viewer()->HasPlayer());
        QVERIFY(m_pClient->isVisible());
    }
};

QTEST_MAIN(TestMediaMissingE2E)
#include "tst_mediamissing_e2e.moc"
