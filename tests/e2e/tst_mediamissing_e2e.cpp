// Clips on a computer where the media libraries' module cannot be loaded (FFmpeg or faad2 missing): the
// real main window under X, signed in against the simulated service, the module named as one that is not
// there. The cloud watch page asks for the recording's address as ever, then shows its failure page, "Fail
// to play" with Retry, instead of a picture; Retry goes through loading to the same page again. The alert
// clip viewer downloads and decrypts an alert's clip, then shows "Unable to play this video" with Retry.
// The client runs on after both.

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QUrlQuery>

#include "AlertClipOverlay.h"
#include "CloudStorageWatchFailWidget.h"
#include "E2EClient.h"
#include "LoginPageChild.h"
#include "PBaseCameraStateMgr.h"
#include "QZClient.h"
#include "SimService.h"
#include "UICloudStorageWatchMain.h"
#include "UIMainFrameAlertMsgList.h"
#include "UIVideoShowAlertMsg.h"
#include "UIVideoShowAlertMsgState.h"
#include "interface/ILogicCameraShowCloudStorage.h"
#include "interface/IUIQZVideoShowMain.h"
#include "media/FFMediaInput.h"
#include "media/MediaLibrary.h"
#include "session/QZUserInfoMgr.h"

namespace {

const qint64 kUserId = 1000001;
const char* const kFront = "RAZ-100001-DEMOA";  // own, active plan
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
    QZClient* m_pClient = nullptr;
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
    bool ShowsFailToPlay() {
        return Logic()->GetState() == enum_cloudstoragewatch_state_playfailed && FailPage() == "page_connectfail" &&
               FailText() == "Fail to play" && Retry()->isVisible() && !VideoShown();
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
    }

private slots:
    void initTestCase() {
        pbase::setMediaLibraryModule("lumadesk_media_missing");
        QVERIFY(!pbase::loadMediaLibrary());
        QVERIFY(m_sim.Start());
        QVERIFY(m_sim.DropSignInAdvert());
        QVERIFY(!m_sim.WriteClientConfig().isEmpty());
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
    }

    void cleanupTestCase() {
        m_tracker.stop();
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
