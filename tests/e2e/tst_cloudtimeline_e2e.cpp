// The cloud time line end to end: the real main window under X, signed in by typing the demo account against
// the simulated service, the real camera engine against the simulated cameras and the real clip player on the
// service's recordings (sound to SDL's dummy driver), reached through the single view's cloud button.
// Dragging and clicking the time line ask the service for the part holding the target and the time label
// lands on it; Fast Forward held jumps, then stops at the last recording with the limit tip; a range older
// than an hour is deleted after the question and leaves a gap on the line and in the service; ten minutes are
// downloaded into the folder named in the settings: the badge, the list window's progress, rate and
// "Download complete", and an MP4 that ffprobe reads as H.264 + AAC of the recorded length; a rebuilt main
// window still lists the row. The thumbnail button opens "Cloud Image" with the day's decrypted thumbnails
// and yesterday's behind the previous-day button; a thumbnail plays from its time; the store holds exactly
// the service's rows; back to live clears the cloud device page's selected tile; no log holds a picture
// password or a signature.

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>

#include "CameraShowCloudStorageControl.h"
#include "CameraShowMgr.h"
#include "CameraShowOne.h"
#include "CloudStorageDownloadMgr.h"
#include "E2EClient.h"
#include "FFprobe.h"
#include "GlobalApplication.h"
#include "GlobalSetting.h"
#include "ListWidgetShowDeviceList.h"
#include "LogSecrets.h"
#include "LoginPageChild.h"
#include "ModalDialogs.h"
#include "PBAuth.h"
#include "PBaseCameraStateMgr.h"
#include "QZClient.h"
#include "QZCommonShowDlg.h"
#include "RegionLanguageMgr.h"
#include "ScreenShot.h"
#include "SimCameraProcess.h"
#include "SimService.h"
#include "UICameraShowCloudStorageSelectTimeTip.h"
#include "UICameraShowWidget.h"
#include "UICameraVideoShowCommonTip.h"
#include "UICloudStorageDownload.h"
#include "UICloudStorageImageShow.h"
#include "UICloudStorageWatchMain.h"
#include "UIMainFrameCloudStorageList.h"
#include "UISetDeviceList.h"
#include "interface/ILogicCameraShowCloudStorage.h"
#include "interface/IUICloudStorageList.h"
#include "interface/IUIQZVideoShowMain.h"
#include "log/QZLog.h"
#include "media/FFMediaInput.h"
#include "session/QZUserInfoMgr.h"

namespace {

const char* const kFront = "RAZ-100001-DEMOA";  // own, active plan
const qint64 kUserId = 1000001;

// A stretch of recording as clips of at most five minutes, one after the other: the service serves a clip's
// segments from a pool of five minutes, so a longer clip would repeat its timestamps.
void AddRecording(QJsonArray& list, qint64 llStart, qint64 llEnd) {
    for (qint64 t = llStart; t < llEnd; t += 300) {
        const QDateTime start = QDateTime::fromSecsSinceEpoch(t);
        list.append(
            QJsonObject{{"day", int(QDate::currentDate().daysTo(start.date()))},
                        {"start", start.time().toString("hh:mm:ss")},
                        {"end", QDateTime::fromSecsSinceEpoch(qMin(t + 300, llEnd)).time().toString("hh:mm:ss")}});
    }
}

// A thumbnail of the service at a Unix time.
QJsonObject Thumbnail(qint64 llTime) {
    const QDateTime time = QDateTime::fromSecsSinceEpoch(llTime);
    return QJsonObject{{"day", int(QDate::currentDate().daysTo(time.date()))},
                       {"time", time.time().toString("hh:mm:ss")},
                       {"type", 1}};
}

QList<CUICloudStorageImageShowItemImage*> ThumbnailItems(CUICloudStorageImageShow* pBrowser) {
    QList<CUICloudStorageImageShowItemImage*> list;
    for (QGraphicsItem* pItem : pBrowser->Scene()->items()) {
        if (auto* pImage = dynamic_cast<CUICloudStorageImageShowItemImage*>(pItem)) {
            list << pImage;
        }
    }
    return list;
}

// The times of the thumbnails of a day as the browser shows them, sorted.
QList<qint64> ThumbnailTimes(CUICloudStorageImageShow* pBrowser) {
    QList<qint64> list;
    for (CUICloudStorageImageShowItemImage* pItem : ThumbnailItems(pBrowser)) {
        list << pItem->Row().time;
    }
    std::sort(list.begin(), list.end());
    return list;
}

// The time line's rounding of a time to its scale (half a step rounds down).
qint64 RoundTo(qint64 llSecs, qint64 llStep) {
    const qint64 r = llSecs % llStep;
    return llSecs - r + (r * 2 > llStep ? llStep : 0);
}

}  // namespace

class TestCloudTimeLineE2E : public QObject {
    Q_OBJECT

    CSimService m_sim;
    SimCameraProcess m_cameras;
    QTemporaryDir m_downloads;
    QZClient* m_pClient = nullptr;
    QPointer<CCameraShowOne> m_pView;
    // The recordings, Unix seconds: R0 (to delete from), R1 (seeking and the download), R2 (the last).
    qint64 m_r0 = 0, m_r0End = 0, m_r1 = 0, m_r1End = 0, m_r2 = 0, m_r2End = 0;
    // Every text a floating tip of the watch page showed, and every centre time of the line, since the last clear.
    QStringList m_listTips;
    QList<qint64> m_listCentres;
    // The service's thumbnails: two today inside recordings, two yesterday.
    QList<qint64> m_listToday, m_listYesterday;
    // The range the download test added.
    STRU_CLOUDSTORAGEDOWNLOAD_KEY m_downloadKey;
    QTimer m_tracker;

    template <typename T>
    T* Child(const char* szName) {
        return globalRequireLoginChild<T>(m_pClient, szName);
    }
    CUISetDeviceList* Page() { return Child<CUISetDeviceList>("page_set_devicelist"); }
    QListWidget* List() { return Page()->GetListWidget(); }
    IUIQZVideoShowMain* VideoArea() {
        return globalGetInterface<IUIQZVideoShowMain>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN);
    }
    ILogicCameraShowCloudStorage* Logic() {
        return globalGetInterface<ILogicCameraShowCloudStorage>(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGE);
    }
    CUICloudStorageWatchMain* Watch() { return m_pClient->findChild<CUICloudStorageWatchMain*>(); }
    template <typename T>
    T* WatchChild(const char* szName) {
        T* pChild = Watch()->findChild<T*>(QLatin1String(szName));
        if (!pChild) {
            qFatal("no watch child %s", szName);
        }
        return pChild;
    }
    CCameraShowCloudStorageControl* Bar() { return Watch()->findChild<CCameraShowCloudStorageControl*>(); }
    QWidget* Line() { return Bar()->GetTimeLine(); }
    qint64 Centre() { return Bar()->GetCentreTime().toSecsSinceEpoch(); }
    bool Playing() {
        return Logic()->GetState() == enum_cloudstoragewatch_state_playing &&
               WatchChild<QStackedWidget>("stackedWidget_video")->currentWidget()->objectName() == "widget_video" &&
               Watch()->VideoWidget()->HasFrame();
    }
    // Seconds between the time label and a time (the label reads the local "hh:mm:ss").
    int LabelOff(qint64 llTime) {
        QLabel* pTime = WatchChild<QLabel>("label_time");
        const QTime shown = QTime::fromString(pTime->text().trimmed(), "hh:mm:ss");
        if (!pTime->isVisible() || !shown.isValid()) {
            return INT_MAX;
        }
        return qAbs(QDateTime::fromSecsSinceEpoch(llTime).time().secsTo(shown));
    }
    // The label, the centre and the target, for failure messages.
    QString Shown(qint64 llTarget) {
        return QString("label %1, centre %2, target %3, state %4")
            .arg(WatchChild<QLabel>("label_time")->text(), QDateTime::fromSecsSinceEpoch(Centre()).toString("hh:mm:ss"),
                 QDateTime::fromSecsSinceEpoch(llTarget).toString("hh:mm:ss"))
            .arg(Logic()->GetState());
    }
    QPushButton* MainButton(const char* szName) { return Child<QPushButton>(szName); }

    void StartClient() { QVERIFY(globalStartE2EClient(m_pClient, QSize(1280, 860))); }
    void StopClient() {
        m_tracker.stop();
        m_pClient->close();
        globalStopE2EClient(m_pClient);
    }
    void SignIn() {
        QVERIFY(globalSignInE2E(m_pClient));
        QVERIFY(globalWaitCameraReady(m_pClient, kFront));
    }
    bool FindView(const QString& strUid) {
        STRU_DEVICE_INFO device;
        if (!CQZUserInfoMgr::GetInstance()->GetCameraDeviceInfoByDeviceID(strUid, &device)) {
            return false;
        }
        for (CCameraShowOne* pView : m_pClient->findChildren<CCameraShowOne*>()) {
            QLabel* pName = pView->findChild<QLabel*>("label_videocameraname");
            if (!pView->isHidden() && pName && pName->text() == device.name) {
                m_pView = pView;
                return true;
            }
        }
        return false;
    }
    // The camera's row in the list, then the single view's cloud button, then its first picture.
    void OpenCloudWatch() {
        QListWidgetItem* pItem = nullptr;
        for (int i = 0; i < List()->count(); ++i) {
            if (Page()->RowOf(List()->item(i))->GetKey() == kFront) {
                pItem = List()->item(i);
            }
        }
        QVERIFY(pItem);
        List()->scrollToItem(pItem);
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, List()->visualItemRect(pItem).center());
        QTRY_VERIFY(FindView(kFront));
        QPushButton* pCloud = m_pView->findChild<QPushButton*>("pushButton_CloudStorage");
        QVERIFY(pCloud);
        QTRY_VERIFY(pCloud->isVisible() && pCloud->isEnabled());
        QTest::mouseClick(pCloud, Qt::LeftButton);
        QTRY_COMPARE(VideoArea()->GetCurrentPage(), DEF_VIDEOSHOW_PAGE_CLOUDSTORAGE);
        QTRY_VERIFY_WITH_TIMEOUT(Playing(), 30000);
        m_tracker.start(1);
    }
    void Track() {
        if (!m_pClient || !Watch() || !Bar()) {
            return;
        }
        if (m_listCentres.isEmpty() || m_listCentres.last() != Centre()) {
            m_listCentres << Centre();
        }
        CUICameraVideoShowCommonTip* pTip = Watch()->CommonTip();
        if (!pTip || !pTip->isVisible()) {
            return;
        }
        for (QLabel* pLabel : pTip->findChildren<QLabel*>()) {
            const QString text = pLabel->text();
            if (pLabel->isVisible() && !text.isEmpty() && (m_listTips.isEmpty() || m_listTips.last() != text)) {
                m_listTips << text;
            }
        }
    }
    // The GET requests for view addresses of the camera's recordings since the last clear, as [start, end].
    QList<QPair<qint64, qint64>> ViewRequests() {
        QList<QPair<qint64, qint64>> list;
        for (const QJsonValue& value : m_sim.Requests("/us/v5/cloud/videos")) {
            const QUrlQuery query(value["query"].toString());
            if (value["method"].toString() == "GET" && query.queryItemValue("uid") == kFront) {
                list << qMakePair(query.queryItemValue("start_time").toLongLong(),
                                  query.queryItemValue("end_time").toLongLong());
            }
        }
        return list;
    }
    bool PartAsked(qint64 llTarget) {
        for (const auto& range : ViewRequests()) {
            if (range.first <= llTarget && llTarget < range.second) {
                return true;
            }
        }
        return false;
    }
    // The number of segments the service lists for a range of the camera.
    int ServiceSegments(qint64 llStart, qint64 llEnd) {
        int iStatus = 0;
        const QByteArray text =
            m_sim.Call("GET", QString("/cloudhls/%1/%2_%3.m3u8").arg(kFront).arg(llStart).arg(llEnd).toLatin1(),
                       QByteArray(), &iStatus);
        return iStatus == 200 ? int(text.count("#EXTINF")) : -1;
    }
    // Sets the scale to iIndex (0 finest) with the zoom buttons.
    void Zoom(int iIndex) {
        while (Bar()->GetScaleIndex() < iIndex) {
            QTest::mouseClick(Bar()->findChild<QPushButton*>("pushButton_CloudStorage_Small"), Qt::LeftButton);
        }
        while (Bar()->GetScaleIndex() > iIndex) {
            QTest::mouseClick(Bar()->findChild<QPushButton*>("pushButton_CloudStorage_Large"), Qt::LeftButton);
        }
    }
    // Drags the line from its centre so that a time near llTarget comes under the centre line, at 60 s per
    // pixel, then back at 10 s per pixel; the time reached.
    qint64 DragTo(qint64 llTarget) {
        Zoom(2);
        const QPoint start(Line()->width() / 2, Line()->height() / 2);
        QTest::mousePress(Line(), Qt::LeftButton, {}, start);
        // Frozen while the button is down.
        const qint64 llFrom = Centre();
        const int dx = int((llFrom - llTarget) / 60);
        const int iSteps = qMax(1, qAbs(dx) / 10);
        for (int i = 1; i <= iSteps; ++i) {
            QTest::mouseMove(Line(), start + QPoint(dx * i / iSteps, 0));
        }
        QTest::mouseRelease(Line(), Qt::LeftButton, {}, start + QPoint(dx, 0));
        const qint64 llReached = llFrom - qint64(dx) * 60;
        Zoom(1);
        return llReached;
    }
    // The colour of one column of the time line as painted now, above its ticks.
    QRgb Column(int x) { return Line()->grab().toImage().pixel(x, 2); }
    int ColumnOf(qint64 llTime) { return Line()->width() / 2 + int((llTime - RoundTo(Centre(), 10)) / 10); }

private slots:
    void initTestCase() {
        const QTime now = QTime::currentTime();
        if (now < QTime(2, 20) || now > QTime(23, 58)) {
            QSKIP("too close to midnight for today's recordings");
        }
        const qint64 base = QDateTime::currentSecsSinceEpoch() / 10 * 10;
        m_r0 = base - 7200, m_r0End = base - 6000;
        m_r1 = base - 5400, m_r1End = base - 3600;
        m_r2 = base - 1200, m_r2End = base - 1140;
        QJsonArray recordings;
        AddRecording(recordings, m_r0, m_r0End);
        AddRecording(recordings, m_r1, m_r1End);
        AddRecording(recordings, m_r2, m_r2End);
        m_listToday = {m_r1 + 900, m_r2 + 30};
        const qint64 llYesterday = QDateTime(QDate::currentDate().addDays(-1), QTime(20, 15, 30)).toSecsSinceEpoch();
        m_listYesterday = {llYesterday - 3600, llYesterday};
        QJsonArray thumbnails;
        for (qint64 llTime : m_listToday + m_listYesterday) {
            thumbnails.append(Thumbnail(llTime));
        }
        QVERIFY(m_sim.Start());
        QVERIFY(m_sim.SetSection("cloud", QJsonObject{{kFront, QJsonObject{{"plan", QJsonObject{{"start_day", -40},
                                                                                                {"end_day", 300},
                                                                                                {"subType", 30},
                                                                                                {"order_type", 1}}},
                                                                           {"recordings", recordings},
                                                                           {"thumbnails", thumbnails}}}}));
        QVERIFY(m_sim.DropSignInAdvert());
        QVERIFY(!m_sim.WriteClientConfig(5000).isEmpty());
        const QString error = globalStartSimCameras(m_cameras);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        pbase::setMediaNetworkOptions(CSimService::CaPath().toStdString(), 15000);

        globalPrepareE2EClient();
        // The save folder is known (Set.ini), so a download asks for none.
        globalWriteSetting(DEF_SETTING_KEY_CLOUDSTORAGEVIDEOSAVEPATH, m_downloads.path());
        CPBaseCameraStateMgr::GetInstance();
        CCameraShowMgr::GetInstance();
        connect(&m_tracker, &QTimer::timeout, this, &TestCloudTimeLineE2E::Track);
        StartClient();
        SignIn();
        OpenCloudWatch();
    }

    void cleanupTestCase() {
        if (m_pClient) {
            StopClient();
        }
        CPBaseCameraStateMgr::GetInstance()->UnInit();
    }

    void dragSeeksToThePartOfTheTarget() {
        QTRY_VERIFY(Centre() >= m_r2 && Centre() <= m_r2End);
        QVERIFY(m_sim.ClearRequests());
        const qint64 llTarget = DragTo(m_r1 + 600);
        QVERIFY2(llTarget >= m_r1 + 540 && llTarget <= m_r1 + 660, qPrintable(QString::number(llTarget - m_r1)));
        QTRY_VERIFY_WITH_TIMEOUT(PartAsked(llTarget), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(Playing(), 20000);
        QTRY_VERIFY2_WITH_TIMEOUT(LabelOff(llTarget) <= 2, qPrintable(Shown(llTarget)), 20000);
    }

    void clickSeeksToThePartOfTheTarget() {
        QCOMPARE(Bar()->GetScaleIndex(), 1);
        QVERIFY(m_sim.ClearRequests());
        // 30 px right of the centre at 10 s per pixel: five minutes later.
        const QPoint at(Line()->width() / 2 + 30, Line()->height() / 2);
        QTest::mousePress(Line(), Qt::LeftButton, {}, at);
        const qint64 llTarget = Centre() + 300;
        QTest::mouseRelease(Line(), Qt::LeftButton, {}, at);
        QCOMPARE(Centre(), llTarget);
        QVERIFY(llTarget > m_r1 && llTarget < m_r1End);
        QTRY_VERIFY_WITH_TIMEOUT(PartAsked(llTarget), 10000);
        QTRY_VERIFY2_WITH_TIMEOUT(LabelOff(llTarget) <= 2, qPrintable(Shown(llTarget)), 20000);
    }

    void fastForwardHeldStopsAtTheLastRecording() {
        QTRY_VERIFY_WITH_TIMEOUT(Playing(), 20000);
        QPushButton* pNext = Bar()->findChild<QPushButton*>("pushButton_CloudStorage_Next");
        QVERIFY(pNext->isEnabled());
        QTest::mousePress(pNext, Qt::LeftButton);
        const qint64 llFirst = Centre();
        m_listTips.clear();
        m_listCentres.clear();
        // Held: 1800 s steps from recording to recording, up to the end of the last one, where it stays.
        QTRY_VERIFY_WITH_TIMEOUT(m_listTips.contains("Can't move any more"), 10000);
        QCOMPARE(Centre(), m_r2End);
        QTest::mouseRelease(pNext, Qt::LeftButton);
        QVERIFY2(llFirst > m_r1 && llFirst < m_r1End, qPrintable(QString::number(llFirst - m_r1)));
        QVERIFY2(m_listCentres.contains(m_r2), qPrintable(QString::number(m_listCentres.size())));
        QCOMPARE(m_listCentres.last(), m_r2End);
        // The jumps showed their target times before the limit.
        QVERIFY2(m_listTips.contains(QDateTime::fromSecsSinceEpoch(m_r2).toString("MM/dd hh:mm:ss")),
                 qPrintable(m_listTips.join('|')));
    }

    void deleteOldRangeLeavesAGap() {
        // Back into the recording older than an hour, near its middle.
        const qint64 llTarget = DragTo(m_r0 + 600);
        QTRY_VERIFY_WITH_TIMEOUT(Playing() && Centre() >= llTarget && Centre() < llTarget + 60, 30000);
        QVERIFY(m_sim.ClearRequests());
        QTest::mouseClick(WatchChild<QPushButton>("pushButton_CloudStorageDel"), Qt::LeftButton);
        QTRY_VERIFY(Bar()->GetSelectTime() && Watch()->SelectTimeTip() && Watch()->SelectTimeTip()->isVisible());
        // Ten minutes around the centre: 60 px at 10 s per pixel.
        const qint64 llCentre = RoundTo(Centre(), 10);
        const qint64 llStart = llCentre - 300, llEnd = llCentre + 300;
        QVERIFY(llStart > m_r0 && llEnd < m_r0End);
        QCOMPARE(ServiceSegments(llStart, llEnd), 60);
        QString strQuestion;
        QVERIFY(globalWithModalDialogs(
            [this] { QTest::mouseClick(Watch()->SelectTimeTip()->GetOKButton(), Qt::LeftButton); },
            {[&](QWidget* pDialog) {
                for (QLabel* pLabel : pDialog->findChildren<QLabel*>()) {
                    strQuestion += pLabel->text();
                }
                QTest::mouseClick(pDialog->findChild<QPushButton*>("pushButton_OK"), Qt::LeftButton);
            }}));
        QVERIFY2(strQuestion.contains("delete the selected videos?"), qPrintable(strQuestion));
        QTRY_VERIFY_WITH_TIMEOUT(!m_sim.Requests("/us/v5/cloud/videos").isEmpty() &&
                                     m_sim.Requests("/us/v5/cloud/videos").first()["method"].toString() == "DELETE",
                                 10000);
        const QUrlQuery query(m_sim.Requests("/us/v5/cloud/videos").first()["query"].toString());
        QCOMPARE(query.queryItemValue("start_time").toLongLong(), llStart);
        QCOMPARE(query.queryItemValue("end_time").toLongLong(), llEnd);
        QCOMPARE(ServiceSegments(llStart, llEnd), 0);
        QVERIFY(ServiceSegments(m_r0, llStart) > 0 && ServiceSegments(llEnd, m_r0End) > 0);
        // The line reloads: the recording in two, nothing in between.
        const auto gapShown = [&] {
            bool bBefore = false, bAfter = false;
            for (const auto& [start, length] : Bar()->GetSegments()) {
                const qint64 s = start.toSecsSinceEpoch(), e = s + qint64(length);
                if (s < llEnd && e > llStart) {
                    return false;
                }
                bBefore = bBefore || e == llStart;
                bAfter = bAfter || s == llEnd;
            }
            return bBefore && bAfter;
        };
        QTRY_VERIFY_WITH_TIMEOUT(gapShown(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(
            !Bar()->GetSelectTime() && ColumnOf(llStart - 100) > 0 && ColumnOf(llEnd + 100) < Line()->width(), 15000);
        const QRgb segment = Column(ColumnOf(llStart - 100));
        QCOMPARE(Column(ColumnOf(llEnd + 100)), segment);
        QVERIFY(Column(ColumnOf(llStart + 150)) != segment);
        QVERIFY(Column(ColumnOf(llEnd - 150)) != segment);
    }

    void downloadTenMinutes() {
        const qint64 llTarget = DragTo(m_r1 + 900);
        QTRY_VERIFY_WITH_TIMEOUT(Playing() && Centre() >= llTarget && Centre() < llTarget + 60, 30000);
        QPushButton* pBadge = MainButton("pushButton_cloudstoragedownload");
        QVERIFY(!pBadge->styleSheet().contains("_new.png"));
        QTest::mouseClick(WatchChild<QPushButton>("pushButton_CloudStorageSave"), Qt::LeftButton);
        QTRY_VERIFY(Bar()->GetSelectTime() && Watch()->SelectTimeTip() && Watch()->SelectTimeTip()->isVisible());
        const qint64 llStart = RoundTo(Centre(), 10) - 300, llEnd = llStart + 600;
        QVERIFY(llStart > m_r1 && llEnd < m_r1End);
        // The 46th segment waits a while, so the row is seen on its way (playback from the centre is far from
        // needing it).
        const qint64 llSlow = llStart + 450;
        const QString strSlow =
            QString("/cloudhls/seg/%1/n/%2/%3S00_10.ts")
                .arg(kFront)
                .arg((llSlow - m_r1) % 300 / 10)
                .arg(QDateTime::fromSecsSinceEpoch(llSlow, QTimeZone::utc()).toString("yyyy'Y'MM'M'dd'D'hh'H'mm'M'ss"));
        QVERIFY(m_sim.Inject(QJsonObject{{"path", strSlow}, {"delay_ms", 4000}, {"count", 1}}));
        QTest::mouseClick(Watch()->SelectTimeTip()->GetOKButton(), Qt::LeftButton);
        QTRY_VERIFY(pBadge->styleSheet().contains("_new.png"));
        int iProgress = -1;
        QString strRate, strState;
        QVERIFY(globalWithModalDialogs(
            [pBadge] { QTest::mouseClick(pBadge, Qt::LeftButton); }, {[&](QWidget* pWidget) {
                auto* pDialog = qobject_cast<CUICloudStorageDownload*>(pWidget);
                QVERIFY(pDialog && pDialog->m_pList->count() == 1);
                auto* pRow = qobject_cast<CListWidgetItemShowCloudStorageDownload*>(
                    pDialog->m_pList->itemWidget(pDialog->m_pList->item(0)));
                (void)QTest::qWaitFor(
                    [&] {
                        const int v = pRow->m_pProgressBar->value();
                        if (v > 0 && v < 100 && pRow->m_pProgressBar->isVisible()) {
                            iProgress = v;
                        }
                        if (!pRow->m_pLabelSpeed->text().isEmpty()) {
                            strRate = pRow->m_pLabelSpeed->text();
                        }
                        return iProgress > 0 && !strRate.isEmpty();
                    },
                    20000);
                (void)QTest::qWaitFor([&] { return pRow->m_pLabelState->text() == "Download complete"; }, 60000);
                strState = pRow->m_pLabelState->text();
                QTest::mouseClick(pDialog->m_pBtnClose, Qt::LeftButton);
            }},
            90000));
        QVERIFY2(iProgress > 0 && iProgress < 100, qPrintable(QString::number(iProgress)));
        QVERIFY2(QRegularExpression("^[0-9]+(B|KB|MB)/s$").match(strRate).hasMatch(), qPrintable(strRate));
        QCOMPARE(strState, QString("Download complete"));
        QVERIFY(!pBadge->styleSheet().contains("_new.png"));

        m_downloadKey.strDeviceID = kFront;
        m_downloadKey.uiStartTime = uint(llStart);
        m_downloadKey.uiEndTime = uint(llEnd);
        STRU_CLOUDSTORAGEDOWNLOAD_CACHE item;
        QVERIFY(CCloudStorageDownloadMgr::Instance()->GetDownloadCache(m_downloadKey, item));
        QCOMPARE(QFileInfo(item.strSavePath).dir().absolutePath(), QDir(m_downloads.path()).absolutePath());
        QVERIFY(item.strSavePath.endsWith(".mp4"));
        QStringList codecs;
        for (const QJsonValue& stream : ffprobe::streams(item.strSavePath)) {
            codecs << stream["codec_name"].toString();
        }
        codecs.sort();
        QCOMPARE(codecs, (QStringList{"aac", "h264"}));
        const ffprobe::Result format = ffprobe::run("ffprobe", {"-v", "error", "-show_entries", "format=duration",
                                                                "-of", "default=nw=1:nk=1", item.strSavePath});
        QVERIFY(format.ok);
        const double dSeconds = format.out.trimmed().toDouble();
        QVERIFY2(qAbs(dSeconds - 600.0) <= 2.0, format.out.constData());
    }

    void rebuiltWindowStillListsTheDownload() {
        StopClient();
        StartClient();
        SignIn();
        QStringList states;
        QVERIFY(globalWithModalDialogs(
            [this] { QTest::mouseClick(MainButton("pushButton_cloudstoragedownload"), Qt::LeftButton); },
            {[&](QWidget* pWidget) {
                auto* pDialog = qobject_cast<CUICloudStorageDownload*>(pWidget);
                QVERIFY(pDialog);
                for (int i = 0; i < pDialog->m_pList->count(); ++i) {
                    auto* pRow = qobject_cast<CListWidgetItemShowCloudStorageDownload*>(
                        pDialog->m_pList->itemWidget(pDialog->m_pList->item(i)));
                    states << pRow->m_pLabelName->text() + '|' + pRow->m_pLabelState->text();
                }
                QTest::mouseClick(pDialog->m_pBtnClose, Qt::LeftButton);
            }}));
        QCOMPARE(states.size(), 1);
        QVERIFY2(states[0].endsWith("|Download complete"), qPrintable(states[0]));
        STRU_CLOUDSTORAGEDOWNLOAD_CACHE item;
        QVERIFY(CCloudStorageDownloadMgr::Instance()->GetDownloadCache(m_downloadKey, item));
        QVERIFY(QFileInfo::exists(item.strSavePath));
    }

    // The thumbnail button opens the day's decrypted thumbnails; the previous day shows yesterday's; a
    // click closes the browser and plays from the thumbnail's time with the tip.
    void thumbnailBrowserPlaysFromAThumbnail() {
        OpenCloudWatch();
        QPushButton* pButton = Watch()->ThumbnailButton();
        QTRY_VERIFY(pButton->isVisible() && pButton->isEnabled());
        QTest::mouseClick(pButton, Qt::LeftButton);
        QPointer<CUICloudStorageImageShow> pBrowser = Watch()->ImageBrowser();
        QVERIFY(pBrowser);
        QCOMPARE(pBrowser->findChild<QLabel*>("label")->text(), QString("Cloud Image"));
        QCOMPARE(pBrowser->windowModality(), Qt::WindowModal);
        QTRY_COMPARE_WITH_TIMEOUT(pBrowser->Stacked()->currentIndex(), int(CUICloudStorageImageShow::kPageContent),
                                  20000);
        QCOMPARE(ThumbnailTimes(pBrowser), m_listToday);
        const auto allDecrypted = [&] {
            const QList<CUICloudStorageImageShowItemImage*> items = ThumbnailItems(pBrowser);
            return std::all_of(items.cbegin(), items.cend(), [](CUICloudStorageImageShowItemImage* pItem) {
                return pItem->Picture().size() == QSize(92, 52);
            });
        };
        QTRY_VERIFY_WITH_TIMEOUT(allDecrypted(), 20000);
        globalSaveTestShot(pBrowser, "cloud-image-browser-e2e");

        QTest::mouseClick(pBrowser->PreDayButton(), Qt::LeftButton);
        QCOMPARE(pBrowser->CurrentDay(), QDate::currentDate().addDays(-1));
        QTRY_COMPARE_WITH_TIMEOUT(ThumbnailTimes(pBrowser), m_listYesterday, 20000);
        QTest::mouseClick(pBrowser->NextDayButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(ThumbnailTimes(pBrowser), m_listToday, 20000);

        const qint64 llTarget = m_listToday.first();
        CUICloudStorageImageShowItemImage* pItem = nullptr;
        for (CUICloudStorageImageShowItemImage* pCandidate : ThumbnailItems(pBrowser)) {
            if (pCandidate->Row().time == llTarget) {
                pItem = pCandidate;
            }
        }
        QVERIFY(pItem);
        QVERIFY(m_sim.ClearRequests());
        m_listTips.clear();
        QGraphicsView* pView = pBrowser->View();
        QTest::mouseClick(pView->viewport(), Qt::LeftButton, {},
                          pView->mapFromScene(pItem->mapToScene(QPointF(46, 26))));
        QTRY_VERIFY(pBrowser.isNull());
        QVERIFY(!Watch()->GetImageBrowser());
        QTRY_VERIFY_WITH_TIMEOUT(PartAsked(llTarget), 10000);
        QTRY_VERIFY2_WITH_TIMEOUT(LabelOff(llTarget) <= 2, qPrintable(Shown(llTarget)), 20000);
        QTRY_VERIFY2(m_listTips.contains("Play the video at the select time"), qPrintable(m_listTips.join('|')));
    }

    // The store holds exactly the service's rows of the camera.
    void storeHoldsTheServiceRows() {
        QList<qint64> stored;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "test_reader");
            db.setDatabaseName(globalGetCloudImagesDbPath(kUserId));
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec(QString("select time, deviceId from cloudstorageimages")));
            while (query.next()) {
                QCOMPARE(query.value(1).toString(), QString(kFront));
                stored << query.value(0).toString().toLongLong();
            }
        }
        QSqlDatabase::removeDatabase("test_reader");
        std::sort(stored.begin(), stored.end());
        QList<qint64> expected = m_listYesterday + m_listToday;
        std::sort(expected.begin(), expected.end());
        QCOMPARE(stored, expected);
    }

    // Back to live clears the tile the cloud device page selected for the playing camera.
    void backToLiveClearsTheSelectedTile() {
        auto* pList = globalGetInterface<IUICloudStorageList>(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGELIST);
        auto* pPage = m_pClient->findChild<CUIMainFrameCloudStorageList*>();
        QVERIFY(pList && pPage);
        pList->RefreshList();
        QTRY_COMPARE_WITH_TIMEOUT(pPage->Stacked()->currentIndex(),
                                  int(CUIMainFrameCloudStorageList::kPageCloudStorage), 10000);
        QVERIFY(pPage->SelectedTile());
        QCOMPARE(pPage->SelectedTile()->GetDevice().uid, QString(kFront));
        QTest::mouseClick(WatchChild<QPushButton>("pushButton_CloudStorageOff"), Qt::LeftButton);
        QVERIFY(!pPage->SelectedTile());
        QTRY_COMPARE_WITH_TIMEOUT(VideoArea()->GetCurrentPage(), DEF_VIDEOSHOW_PAGE_LIVEVIEW, 10000);
    }

    // No log file holds a picture's password or an address signature.
    void logsHoldNoPicturePasswords() {
        QStringList secrets{"Signature="};
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "test_reader");
            db.setDatabaseName(globalGetCloudImagesDbPath(kUserId));
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec("select image_pwd, imageUrl from cloudstorageimages"));
            while (query.next()) {
                secrets << query.value(0).toString()
                        << QUrlQuery(QUrl(query.value(1).toString())).queryItemValue("Signature");
            }
        }
        QSqlDatabase::removeDatabase("test_reader");
        QCOMPARE(secrets.size(), 1 + 2 * (m_listToday.size() + m_listYesterday.size()));
        for (const QString& secret : secrets) {
            QVERIFY2(secret.size() >= 8, qPrintable(secret));
        }
        const QString error = globalFindSecretInFiles({globalGetLogsDir()}, secrets);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
};

QTEST_MAIN(TestCloudTimeLineE2E)
#include "tst_cloudtimeline_e2e.moc"
