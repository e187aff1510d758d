// The alert list end to end: the real main window under X, signed in with the demo account's e-mail and
// password against the simulated service, whose alerts are set for the test (today's, one of a type that
// is never listed, and two of three days ago). Opening Alerts shows the loading dots, then today's alerts
// newest first with their decrypted thumbnails, fetched only for rows that come into view; selecting a row
// turns it grey and stores one watched mark; the filter popup narrows to one camera, one type and an older
// day whose days the calendar marks; a failing list request shows "Unable to download" until Refresh
// succeeds again; deletions made on the service's side (an own alert deleted, a partner alert dropped from
// its day's list) go at the next Refresh. The first synchronisation
// pages through 230 alerts; after a restart of the window in the same process the watched rows stay grey
// and the synchronisation asks only for what is newer than the newest stored alert. A store of random bytes,
// or anything in the store's place that is not a file (a link, a folder, a FIFO), is set aside at the next
// start and a new one is filled; what a link points to stays untouched. A service whose lists never end
// (every page full and older than the last, of the size asked for or of 30 000 alerts) is asked for a bounded
// number of pages, each kept only up to the size asked for (or its one second), and the page ends with
// "Unable to download". A second of more alerts than a page is listed whole. An account without cameras shows
// the no-camera page. Each test function brings the page to the state it needs, so that it also passes run
// alone.
//
// LUMADESK_SHOTS_DIR=folder saves screenshots of the window with the list there.

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

#include <sys/stat.h>
#include <unistd.h>

#include "AlertMsgListView.h"
#include "E2EClient.h"
#include "GlobalSetting.h"
#include "LogicAlertMsgDatabase.h"
#include "LoginPageChild.h"
#include "QZClient.h"
#include "QZCommonShowDlg.h"
#include "RegionLanguageMgr.h"
#include "SimService.h"
#include "UICalendarSelectValidDate.h"
#include "UIMainFrameAlertMsgList.h"
#include "log/QZLog.h"
#include "session/QZUserInfoMgr.h"

namespace {

const qint64 kUserId = 1000001;
const char* const kCamA = "RAZ-100001-DEMOA";  // "Front door"
const char* const kCamB = "RAZ-100002-DEMOB";  // "Garden"
const char* const kCamD = "RAZ-100004-DEMOD";  // "Porch"
const char* const kYardPwd = "Pq8w2Ey6Rt1Yu5Io";
const char* const kDoorPwd = "Zx7c4Vb1Nm8As5Df";
const char* const kPartnerCam = "MW-DEMO-0001";  // a partner-server camera, committed by the test
const char* const kPartnerToken = "pt-demo-4f1b8c2e9a7d3065";
// A row of a list that never ends, from its start to the list shown again after the service is back to normal:
// its waits share this deadline, which sits inside the test function's watchdog (300 s), so that a row that
// fails says why and the rows after it still run. Its bound's pages, answered by the local service on a busy
// machine, take well under it.
const qint64 kEndlessRowMs = 270000;
// Of that, what is left for the refresh once the service is back to normal.
const qint64 kBackToNormalMs = 40000;

void SaveShot(QWidget* pWidget, const QString& strName) {
    const QString dir = qEnvironmentVariable("LUMADESK_SHOTS_DIR");
    if (!dir.isEmpty() && pWidget) {
        QDir().mkpath(dir);
        pWidget->grab().save(QDir(dir).filePath(strName + ".png"));
    }
}

bool Near(const QColor& a, const QColor& b) {
    return qAbs(a.red() - b.red()) < 24 && qAbs(a.green() - b.green()) < 24 && qAbs(a.blue() - b.blue()) < 24;
}

struct ExpectedRow {
    QString uid;
    uint time;
    int type;
    QString picture;
};

}  // namespace

class TestAlertListE2E : public QObject {
    Q_OBJECT

    CSimService m_sim;
    QZClient* m_pClient = nullptr;
    QList<ExpectedRow> m_listToday;  // newest first
    QList<qint64> m_listAllTimes;    // every alert of the account, newest first
    QDate m_dayOld;
    bool m_bFilterTodayAll = true;  // the page's filter: every camera, every type, today

    template <typename T>
    T* Child(const char* szName) {
        return globalRequireLoginChild<T>(m_pClient, szName);
    }
    CUIMainFrameAlertMsgList* Page() { return Child<CUIMainFrameAlertMsgList>("page_alertmsglist"); }
    QStackedWidget* Stack() { return Page()->findChild<QStackedWidget*>("stackedWidget"); }
    CAlertMsgListViewModel* Model() { return Page()->GetModel(); }
    STRU_QZLOGIC_ALERTMSG_INFO_UI RowAt(int i) {
        return Model()->data(Model()->index(i), Qt::UserRole).value<STRU_QZLOGIC_ALERTMSG_INFO_UI>();
    }
    // "uid time type" of every row.
    QStringList Rows() {
        QStringList listRows;
        for (int i = 0; i < Model()->rowCount(); ++i) {
            QString strName;
            QImage thumbnail;
            STRU_QZLOGIC_ALERTMSG_INFO alert;
            Model()->GetAlertMsg(i, &strName, &thumbnail, &alert);
            listRows << QString("%1 %2 %3").arg(alert.deviceId).arg(alert.time).arg(alert.type);
        }
        return listRows;
    }
    // "uid time type" of today's alerts that the list shows now: those the service still holds (not deleted
    // there, the partner's only while its list has it and the device list names its camera).
    QStringList ExpectedToday() {
        QSet<QString> setDeleted;
        const QJsonArray deletedList = m_sim.Section("alerts_deleted").toObject()[QString::number(kUserId)].toArray();
        for (const QJsonValue& value : deletedList) {
            const qint64 i64Second = qint64(value.toObject()["time_ms"].toDouble()) / 1000;
            setDeleted.insert(QString("%1 %2").arg(value.toObject()["uid"].toString()).arg(i64Second));
        }
        const bool bPartner = m_sim.Section("partner_alerts").toObject().contains(kPartnerCam) &&
                              CQZUserInfoMgr::GetInstance()->GetDeviceMap().count(kPartnerCam) > 0;
        QStringList listRows;
        for (const ExpectedRow& row : m_listToday) {
            const bool bShown = row.uid != kPartnerCam || bPartner;
            if (bShown && !setDeleted.contains(QString("%1 %2").arg(row.uid).arg(row.time))) {
                listRows << QString("%1 %2 %3").arg(row.uid).arg(row.time).arg(row.type);
            }
        }
        return listRows;
    }
    // Signed in, on the Alerts page, with its loading ended.
    void ShowAlerts() {
        if (m_pClient->IsMainPage() == 0) {
            SignIn();
        }
        if (!Page()->isVisible()) {
            QTest::mouseClick(Child<QPushButton>("pushButton_alertMsgList"), Qt::LeftButton);
        }
        QTRY_VERIFY_WITH_TIMEOUT(Page()->findChild<QPushButton*>("pushButton_refresh")->isEnabled(), 20000);
    }
    // The Alerts page with today's alerts of every camera and type.
    void ShowToday() {
        ShowAlerts();
        if (!m_bFilterTodayAll || Stack()->currentIndex() != DEF_ALERTMSGLIST_PAGE_LIST) {
            Page()->slot_alertMsgFilterSetClose(true, true, {}, {}, {0}, QDate::currentDate());
            m_bFilterTodayAll = true;
            QTRY_COMPARE_WITH_TIMEOUT(Stack()->currentIndex(), DEF_ALERTMSGLIST_PAGE_LIST, 20000);
        }
    }
    // The partner brand's camera and token, as a partner sign-in would leave them.
    static void AddPartnerCamera() {
        STRU_WQ_OAUTH_TOKEN token;
        token.access_token = QString(kPartnerToken).toStdWString();
        CQZUserInfoMgr::GetInstance()->SetMWOAuthToken(token);
        typeDeviceInfoMap devices = CQZUserInfoMgr::GetInstance()->GetDeviceMap();
        STRU_DEVICE_INFO partner;
        partner.uid = partner.did = kPartnerCam;
        partner.name = "Partner porch";
        partner.source = enum_device_type_Morrow;
        devices[partner.uid] = partner;
        CQZUserInfoMgr::GetInstance()->ClearPendingDeviceMap();
        CQZUserInfoMgr::GetInstance()->AddPendingDevices(devices);
        CQZUserInfoMgr::GetInstance()->CommitPendingDevices();
    }
    QSet<int> RowsInView() {
        CAlertMsgListView* pView = Page()->GetListView();
        QSet<int> setRows;
        for (int i = 0; i < Model()->rowCount(); ++i) {
            if (pView->visualRect(Model()->index(i)).intersects(pView->viewport()->rect())) {
                setRows.insert(i);
            }
        }
        return setRows;
    }
    int MediaRequests() { return CountRequests("/media/alerts/"); }
    int CountRequests(const QString& strPrefix) {
        int iCount = 0;
        for (const QJsonValue& request : m_sim.Requests()) {
            iCount += request.toObject()["path"].toString().startsWith(strPrefix) ? 1 : 0;
        }
        return iCount;
    }
    int WatchedMarks() {
        int iCount = -1;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "e2e_reader");
            db.setDatabaseName(globalGetAlertMsgDbPath(kUserId));
            if (db.open()) {
                QSqlQuery query(db);
                if (query.exec("select count(*) from alarm_list_read_new") && query.next()) {
                    iCount = query.value(0).toInt();
                }
            }
        }
        QSqlDatabase::removeDatabase("e2e_reader");
        return iCount;
    }
    void ClickRow(int i) {
        CAlertMsgListView* pView = Page()->GetListView();
        pView->scrollTo(Model()->index(i));
        QTest::mouseClick(pView->viewport(), Qt::LeftButton, {}, pView->visualRect(Model()->index(i)).center());
    }
    static QJsonObject Alert(int iType, int iSubType, qint64 i64Time, const char* szPicture) {
        const bool bYard = QByteArray(szPicture) == "alert_yard.jpg";
        return QJsonObject{{"type", iType},
                           {"sub_type", iSubType},
                           {"time", i64Time},
                           {"ms", 120},
                           {"message", "Alert"},
                           {"clip", "alert_clip.mp4"},
                           {"pictures", QJsonArray{szPicture}},
                           {"video_pwd", "Vk3p9QmZ2xR7tL4c"},
                           {"pic_pwd", bYard ? kYardPwd : kDoorPwd}};
    }

    // Today's alerts at distinct seconds before now (a type-6 one among them), and two of three days ago.
    bool SetAlerts() {
        const QDateTime now = QDateTime::currentDateTime();
        const qint64 i64SecondsToday = now.time().msecsSinceStartOfDay() / 1000;
        const qint64 i64Step = qMin<qint64>(30, i64SecondsToday / 16);
        if (i64Step < 1) {
            return false;
        }
        const qint64 i64Now = now.toSecsSinceEpoch();
        QJsonObject cameras;
        auto add = [&cameras](const char* szUid, const QJsonObject& alert) {
            QJsonArray list = cameras[szUid].toArray();
            list.append(alert);
            cameras[szUid] = list;
        };
        struct Item {
            const char* uid;
            int type, subType, code;
            const char* picture;
        };
        const Item items[] = {
            {kCamA, 0, 1, 1, "alert_yard.jpg"}, {kCamB, 0, 5, 7, "alert_door.png"}, {kCamD, 0, 2, 2, "alert_yard.jpg"},
            {kCamA, 3, 1, 6, "alert_door.png"}, {kCamA, 0, 1, 1, "alert_door.png"}, {kCamD, 0, 4, 5, "alert_yard.jpg"},
            {kCamB, 0, 1, 1, "alert_yard.jpg"}, {kCamD, 0, 1, 1, "alert_door.png"}, {kCamA, 0, 5, 7, "alert_yard.jpg"},
            {kCamB, 0, 2, 2, "alert_door.png"}, {kCamD, 0, 1, 1, "alert_yard.jpg"}, {kCamA, 0, 1, 1, "alert_door.png"}};
        int i = 1;
        for (const Item& item : items) {
            const qint64 i64Time = i64Now - i * i64Step;
            add(item.uid, Alert(item.type, item.subType, i64Time, item.picture));
            if (item.code != 6) {
                m_listToday << ExpectedRow{item.uid, uint(i64Time), item.code, item.picture};
            }
            ++i;
        }
        for (int k = 0; k < 12; ++k) {
            m_listAllTimes << i64Now - (k + 1) * i64Step;
        }
        // 216 of yesterday, so that the first synchronisation takes three pages of 100.
        const qint64 i64Yesterday = QDateTime(now.date().addDays(-1), QTime(0, 0)).toSecsSinceEpoch();
        for (int k = 216; k >= 1; --k) {
            add(k % 2 ? kCamB : kCamD, Alert(0, 1, i64Yesterday + 60 * k, "alert_yard.jpg"));
            m_listAllTimes << i64Yesterday + 60 * k;
        }
        // The partner camera's alert is the oldest of today.
        const qint64 i64Partner = i64Now - 13 * i64Step;
        const QJsonObject partnerAlert{{"time", i64Partner},
                                       {"picture", "alert_door.png"},
                                       {"pic_pwd", kDoorPwd},
                                       {"clip", "alert_clip.mp4"},
                                       {"video_pwd", "Vk3p9QmZ2xR7tL4c"}};
        if (!m_sim.SetSection("partner_alerts", QJsonObject{{kPartnerCam, QJsonArray{partnerAlert}}})) {
            return false;
        }
        m_listToday << ExpectedRow{kPartnerCam, uint(i64Partner), 1, "alert_door.png"};
        m_dayOld = now.date().addDays(-3);
        const qint64 i64Old = QDateTime(m_dayOld, QTime(12, 0)).toSecsSinceEpoch();
        add(kCamA, Alert(0, 1, i64Old, "alert_yard.jpg"));
        add(kCamB, Alert(0, 5, i64Old + 60, "alert_door.png"));
        m_listAllTimes << i64Old + 60 << i64Old;
        return m_sim.SetSection("alerts", QJsonObject{{QString::number(kUserId), cameras}});
    }

private slots:
    void initTestCase() {
        QVERIFY(m_sim.Start());
        // No sign-in advert: its modal popup would come whenever its reply does, in the middle of a row's dialogs.
        QVERIFY(m_sim.DropSignInAdvert());
        QVERIFY(!m_sim.WriteClientConfig().isEmpty());
        if (!SetAlerts()) {
            QSKIP("too close after midnight for distinct alerts of today");
        }
        globalPrepareE2EClient();
        QVERIFY(m_sim.ClearRequests());
        StartClient();
        SignIn();
        AddPartnerCamera();
    }

    void cleanupTestCase() { StopClient(); }

private:
    void StartClient() { QVERIFY(globalStartE2EClient(m_pClient, QSize(1200, 800))); }
    void StopClient() { globalStopE2EClient(m_pClient); }
    void SignIn() {
        QVERIFY(globalSignInE2E(m_pClient));
        QTRY_VERIFY_WITH_TIMEOUT(CQZUserInfoMgr::GetInstance()->GetDeviceMap().size() >= 4, 10000);
    }
    static qint64 QueryValue(const QJsonValue& request, const char* szName) {
        return QUrlQuery(request.toObject()["query"].toString()).queryItemValue(szName).toLongLong();
    }

private slots:

    void openingAlertsListsTodayNewestFirst() {
        QTest::mouseClick(Child<QPushButton>("pushButton_alertMsgList"), Qt::LeftButton);
        QCOMPARE(Stack()->currentIndex(), DEF_ALERTMSGLIST_PAGE_LOADING);
        QVERIFY(Page()->findChild<QWidget*>("widget_load1")->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(Stack()->currentIndex(), DEF_ALERTMSGLIST_PAGE_LIST, 20000);
        QStringList listExpected;
        for (const ExpectedRow& row : m_listToday) {
            listExpected << QString("%1 %2 %3").arg(row.uid).arg(row.time).arg(row.type);
        }
        QCOMPARE(Rows(), listExpected);
        QCOMPARE(RowAt(0).deviceName, QString("Front door"));

        // The first own list asks from the start of today - 6, in three pages over the 230 alerts, each
        // next page up to the second before the oldest alert of the page before.
        const QJsonArray lists = m_sim.Requests("/us/v2/alert/list");
        // The synchronisation that the device list started at sign-in may still run when the page opens:
        // the page then synchronises today once more, which asks only for what is newer than the newest
        // stored alert.
        QVERIFY(lists.size() >= 3);
        QCOMPARE(m_listAllTimes.size(), 230);
        for (int i = 0; i < lists.size(); ++i) {
            QCOMPARE(QueryValue(lists.at(i), "from"),
                     i < 3 ? QDateTime(QDate::currentDate().addDays(-6), QTime(0, 0)).toSecsSinceEpoch()
                           : m_listAllTimes.first() + 1);
            QCOMPARE(QueryValue(lists.at(i), "limit"), 100);
        }
        QCOMPARE(QueryValue(lists.at(1), "to"), m_listAllTimes.at(99) - 1);
        QCOMPARE(QueryValue(lists.at(2), "to"), m_listAllTimes.at(199) - 1);
        // The partner camera's range list and day list went out too.
        QVERIFY(CountRequests("/partner/") >= 2);
        QVERIFY(CountRequests("/us/v5/alert/del_list") >= 1);
    }

    void thumbnailsOnlyForRowsInView() {
        ShowToday();
        // The rows in view get their pictures, decrypted: the colours of the fixture's pictures.
        const QSet<int> setInView = RowsInView();
        QVERIFY(setInView.size() >= 2 && setInView.size() < m_listToday.size());
        const QString strMedia = CSimService::ProgramFolder() + "/sim-fixtures/media/alerts/";
        for (int i : setInView) {
            QTRY_VERIFY_WITH_TIMEOUT(!RowAt(i).thumbnail.isNull(), 10000);
            const QImage original(strMedia + m_listToday.at(i).picture);
            QVERIFY(!original.isNull());
            const QImage thumbnail = RowAt(i).thumbnail;
            QVERIFY2(Near(thumbnail.pixelColor(thumbnail.width() / 2, thumbnail.height() / 2),
                          original.pixelColor(original.width() / 2, original.height() / 2)),
                     qPrintable(m_listToday.at(i).picture));
        }
        QCOMPARE(MediaRequests(), setInView.size());
        SaveShot(m_pClient, "alertlist");

        // Scrolling to the end brings the rest, each asked once.
        CAlertMsgListView* pView = Page()->GetListView();
        pView->verticalScrollBar()->setValue(pView->verticalScrollBar()->maximum());
        QSet<int> setSeen = setInView + RowsInView();
        QTRY_COMPARE_WITH_TIMEOUT(MediaRequests(), setSeen.size(), 10000);
        pView->verticalScrollBar()->setValue(0);
        QApplication::processEvents();
        QCOMPARE(MediaRequests(), setSeen.size());
    }

    void selectingARowMarksItWatchedOnce() {
        ShowToday();
        QCOMPARE(WatchedMarks(), 0);
        QVERIFY(!RowAt(0).watched);
        ClickRow(0);
        QVERIFY(RowAt(0).watched);
        QTRY_COMPARE_WITH_TIMEOUT(WatchedMarks(), 1, 10000);
        ClickRow(1);
        QTRY_COMPARE_WITH_TIMEOUT(WatchedMarks(), 2, 10000);
        ClickRow(0);
        QCOMPARE(Page()->GetListView()->currentIndex().row(), 0);
        // A refresh goes through the worker after any mark that selection could have sent; the list it
        // brings has both rows watched.
        QTest::mouseClick(Page()->findChild<QPushButton*>("pushButton_refresh"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(Stack()->currentIndex(), DEF_ALERTMSGLIST_PAGE_LIST, 20000);
        QCOMPARE(WatchedMarks(), 2);
        QVERIFY(RowAt(0).watched && RowAt(1).watched && !RowAt(2).watched);
        SaveShot(m_pClient, "alertlist_watched");
    }

    void filterNarrowsToACameraATypeAndAnOlderDay() {
        ShowToday();
        QTest::mouseClick(Page()->findChild<QPushButton*>("pushButton_alertMsgListFilter"), Qt::LeftButton);
        CUIAlertMsgListFilterSet* pPopup = Page()->GetFilterPopup();
        QVERIFY(pPopup);
        QTRY_VERIFY(pPopup->isVisible());
        auto rowOf = [](QListWidget* pList, const QString& strId) -> CUIAlertMsgListFilterSetAllDeviceListItem* {
            for (int i = 0; i < pList->count(); ++i) {
                auto* pRow =
                    qobject_cast<CUIAlertMsgListFilterSetAllDeviceListItem*>(pList->itemWidget(pList->item(i)));
                QString strRowId;
                bool bOwn = false;
                pRow->GetId(&strRowId, &bOwn);
                if (strRowId == strId) {
                    return pRow;
                }
            }
            return nullptr;
        };
        QTest::mouseClick(pPopup->findChild<QCheckBox*>("checkBox_selectAll"), Qt::LeftButton);
        QTest::mouseClick(rowOf(pPopup->findChild<QListWidget*>("listWidget_allDevice"), kCamA), Qt::LeftButton, {},
                          QPoint(30, 20));
        pPopup->findChild<QPushButton*>("pushButton_type")->click();
        QTest::mouseClick(pPopup->findChild<QCheckBox*>("checkBox_selectAllType"), Qt::LeftButton);
        QTest::mouseClick(rowOf(pPopup->findChild<QListWidget*>("listWidget_allType"), "1"), Qt::LeftButton, {},
                          QPoint(30, 20));
        pPopup->findChild<QPushButton*>("pushButton_filterDate")->click();
        auto* pPageStack = pPopup->findChild<QStackedWidget*>("stackedWidget");
        QTRY_COMPARE_WITH_TIMEOUT(pPageStack->currentWidget()->objectName(), QString("page_filterDate"), 10000);

        auto* pCalendar = pPopup->findChild<CUICalendarSelectValidDate*>("widget_Calendar");
        CUIButtonSelectValidDate* pOldDay = nullptr;
        for (int i = 0; i < 42; ++i) {
            CUIButtonSelectValidDate* pCell = pCalendar->DayCell(i);
            if (pCell->GetDate() == m_dayOld) {
                pOldDay = pCell;
            }
            if (pCell->GetDate() == QDate::currentDate()) {
                QVERIFY(pCell->HasRecord());  // the camera's motion alerts of today
            }
        }
        if (!pOldDay) {
            pCalendar->slot_btnClickPreMonth();
            for (int i = 0; i < 42; ++i) {
                if (pCalendar->DayCell(i)->GetDate() == m_dayOld) {
                    pOldDay = pCalendar->DayCell(i);
                }
            }
        }
        QVERIFY(pOldDay);
        QVERIFY(pOldDay->HasRecord());
        SaveShot(pPopup, "alertlist_filter");
        QTest::mouseClick(pOldDay, Qt::LeftButton);
        m_sim.ClearRequests();
        QTest::mouseClick(pPopup->findChild<QPushButton*>("pushButton_Ok"), Qt::LeftButton);
        m_bFilterTodayAll = false;
        QVERIFY(!Page()->GetFilterPopup());

        QTRY_COMPARE_WITH_TIMEOUT(Stack()->currentIndex(), DEF_ALERTMSGLIST_PAGE_LIST, 20000);
        const uint uiOld = uint(QDateTime(m_dayOld, QTime(12, 0)).toSecsSinceEpoch());
        QCOMPARE(Rows(), QStringList{QString("%1 %2 1").arg(kCamA).arg(uiOld)});
        QCOMPARE(Page()->findChild<QLabel*>("label_alertMsgDay")->text(),
                 QString("%1-%2").arg(m_dayOld.month()).arg(m_dayOld.day()));
        // That day's reconcile went out.
        const QJsonArray dels = m_sim.Requests("/us/v5/alert/del_list");
        QVERIFY(!dels.isEmpty());
        QCOMPARE(QueryValue(dels.last(), "from"), QDateTime(m_dayOld, QTime(0, 0)).toSecsSinceEpoch());
    }

    void failingListShowsUnableToDownloadUntilRefresh() {
        ShowAlerts();
        const QStringList listShown = Rows();
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/us/v2/alert/list"}, {"status", 500}}));
        m_sim.ClearRequests();
        QTest::mouseClick(Page()->findChild<QPushButton*>("pushButton_refresh"), Qt::LeftButton);
        QLabel* pResult = Page()->findChild<QLabel*>("label_loadResult");
        QTRY_VERIFY_WITH_TIMEOUT(pResult->isVisible(), 20000);
        QCOMPARE(pResult->text(), QString("Unable to download"));
        QCOMPARE(m_sim.Requests("/us/v2/alert/list").size(), 4);
        QVERIFY(Page()->findChild<QPushButton*>("pushButton_refresh")->isEnabled());
        SaveShot(m_pClient, "alertlist_failed");

        QVERIFY(m_sim.ClearInjections());
        QTest::mouseClick(Page()->findChild<QPushButton*>("pushButton_refresh"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(Stack()->currentIndex(), DEF_ALERTMSGLIST_PAGE_LIST, 20000);
        QCOMPARE(Rows(), listShown);
    }

    void deletionOnTheServiceGoesAtRefresh() {
        // The front door's motion alerts of the older day: one.
        ShowAlerts();
        Page()->slot_alertMsgFilterSetClose(true, false, {kCamA}, {}, {1}, m_dayOld);
        m_bFilterTodayAll = false;
        const qint64 i64Old = QDateTime(m_dayOld, QTime(12, 0)).toSecsSinceEpoch();
        QTRY_COMPARE_WITH_TIMEOUT(Rows(), QStringList{QString("%1 %2 1").arg(kCamA).arg(i64Old)}, 20000);
        const QJsonObject deleted{
            {"uid", kCamA}, {"type", 0}, {"sub_type", 1}, {"time_ms", i64Old * 1000 + 120}, {"category", 0}};
        QVERIFY(m_sim.SetSection("alerts_deleted", QJsonObject{{QString::number(kUserId), QJsonArray{deleted}}}));
        QTest::mouseClick(Page()->findChild<QPushButton*>("pushButton_refresh"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(Stack()->currentIndex(), DEF_ALERTMSGLIST_PAGE_EMPTY, 20000);
        QCOMPARE(Page()->findChild<QLabel*>("label_5")->text(), QString("No Alerts Today"));
    }

    void todaysDeletionAndDroppedPartnerAlertGoAtRefresh() {
        ShowToday();
        QCOMPARE(Rows(), ExpectedToday());
        QCOMPARE(RowAt(Model()->rowCount() - 1).deviceId, QString(kPartnerCam));

        // The service deletes the third row's alert; the partner's day list no longer has its alert.
        const ExpectedRow& third = m_listToday.at(2);
        const QJsonObject deleted{{"uid", third.uid},
                                  {"type", 0},
                                  {"sub_type", 2},
                                  {"time_ms", qint64(third.time) * 1000 + 120},
                                  {"category", 0}};
        QVERIFY(m_sim.SetSection("alerts_deleted", QJsonObject{{QString::number(kUserId), QJsonArray{deleted}}}));
        QVERIFY(m_sim.SetSection("partner_alerts", QJsonObject()));
        QTest::mouseClick(Page()->findChild<QPushButton*>("pushButton_refresh"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(Stack()->currentIndex(), DEF_ALERTMSGLIST_PAGE_LIST, 20000);
        QStringList listExpected;
        for (int i = 0; i < m_listToday.size() - 1; ++i) {
            if (i != 2) {
                listExpected << QString("%1 %2 %3")
                                    .arg(m_listToday.at(i).uid)
                                    .arg(m_listToday.at(i).time)
                                    .arg(m_listToday.at(i).type);
            }
        }
        QCOMPARE(Rows(), listExpected);
        QCOMPARE(ExpectedToday(), listExpected);
    }

    void restartKeepsWatchedMarksAndAsksOnlyForNewer() {
        ShowToday();
        // A row watched before is not marked again.
        const int iMarks = WatchedMarks() + (RowAt(0).watched ? 0 : 1) + (RowAt(1).watched ? 0 : 1);
        ClickRow(0);
        ClickRow(1);
        QTRY_COMPARE_WITH_TIMEOUT(WatchedMarks(), iMarks, 10000);
        const QStringList listWatched = Rows().mid(0, 2);
        StopClient();
        StartClient();
        SignIn();
        m_sim.ClearRequests();
        QTest::mouseClick(Child<QPushButton>("pushButton_alertMsgList"), Qt::LeftButton);
        m_bFilterTodayAll = true;
        QTRY_COMPARE_WITH_TIMEOUT(Stack()->currentIndex(), DEF_ALERTMSGLIST_PAGE_LIST, 20000);
        // Alerts deleted on the service stay away, and so does the partner's (its camera is not listed by the
        // service).
        QCOMPARE(Rows(), ExpectedToday());
        QCOMPARE(Rows().mid(0, 2), listWatched);
        QVERIFY(RowAt(0).watched && RowAt(1).watched && !RowAt(2).watched);
        const QJsonArray lists = m_sim.Requests("/us/v2/alert/list");
        QVERIFY(!lists.isEmpty());
        QCOMPARE(QueryValue(lists.first(), "from"), qint64(m_listToday.first().time) + 1);
        SaveShot(m_pClient, "alertlist_restart");
    }

    // The service ends the session while the list synchronises: one message, and the sign-in page.
    void sessionEndDuringRefreshSignsOut() {
        ShowAlerts();
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/us/v2/alert/list"},
                                         {"json", QJsonObject{{"code", "20202"}, {"msg", "session expired"}}}}));
        QStringList listMessages;
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [&] {
            if (auto* pDialog = qobject_cast<CQZCommonShowDlg*>(QApplication::activeModalWidget())) {
                listMessages << pDialog->findChild<QLabel*>("label")->text();
                pDialog->slot_btnClickOK();
            }
        });
        closer.start(20);
        QTest::mouseClick(Page()->findChild<QPushButton*>("pushButton_refresh"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(listMessages, QStringList{"Your login session has expired, please log in again"},
                                  20000);
        QCOMPARE(m_pClient->IsMainPage(), 0);
        closer.stop();
        QVERIFY(m_sim.ClearInjections());
        SignIn();
    }

    // A service whose list never ends: every page full, one alert a second before the page's "to" and the
    // rest at it, or (apart) each a second older than the one before. The client keeps of a page at most the
    // alerts it asked for, and asks for pages until they brought the bound's alerts: the refresh then fails as
    // any failed list does: the page stops loading and says "Unable to download", what the refresh stored
    // goes, and the next refresh (the service back to normal) lists today's alerts. A page of far more alerts
    // than asked, all in one second, is kept whole (time cannot split it) and the paging goes on below it, to
    // the same bound. Rows: the own list and the partner's list of a first synchronisation
    // (an empty store: the last seven days), the own deleted list and the partner's list of today's
    // reconcile, with pages of the size asked for (100) and of 30 000 alerts.
    void endlessListEndsAtTheBound_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QJsonObject>("flood");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("pages");   // requests of the endless paging
        QTest::addColumn<int>("others");  // requests of the path besides the endless paging
        QTest::addColumn<bool>("fresh");  // the refresh starts from an empty store
        QTest::addColumn<int>("kept");    // alerts a page may keep
        const QJsonObject own{{"type", 0}, {"sub_type", 1}, {"pictures", QJsonArray{"alert_yard.jpg"}},
                              {"pic_pwd", kYardPwd}, {"video_pwd", "Vk3p9QmZ2xR7tL4c"}, {"clip", "alert_clip.mp4"}};
        QJsonObject partner{{"uid", kPartnerCam}, {"picture", "alert_door.png"}, {"pic_pwd", kDoorPwd}};
        QJsonObject ownAlerts = own;
        ownAlerts["uid"] = kCamA;
        QJsonObject ownDeleted = own;
        ownDeleted["uid"] = kCamB;
        const int iBoundPages = DEF_ALERTMSG_MAX_ALERTS / DEF_ALERTMSG_PAGE_ROWS;
        const int iAsked = DEF_ALERTMSG_PAGE_ROWS;
        QTest::newRow("own alerts") << "list" << ownAlerts << "/us/v2/alert/list" << iBoundPages << 0 << true << iAsked;
        QTest::newRow("own deleted of today")
            << "del_list" << ownDeleted << "/us/v5/alert/del_list" << iBoundPages << 0 << false << iAsked;
        QTest::newRow("partner alerts") << "partner" << partner << "/partner/" << iBoundPages << 0 << true << iAsked;
        // The refresh of every day asks once, then today's list pages without end.
        partner["from"] = QDateTime(QDate::currentDate(), QTime(0, 0)).toSecsSinceEpoch();
        QTest::newRow("partner's list of today")
            << "partner" << partner << "/partner/" << iBoundPages << 1 << false << iAsked;
        // Pages of 30 000 alerts without addresses, so that a reply stays within its size cap.
        const int iHuge = 30000;
        const int iHugePages = (DEF_ALERTMSG_MAX_ALERTS + iHuge - 1) / iHuge;
        const QJsonObject hugeOwn{{"uid", kCamA}, {"count", iHuge}};
        QTest::newRow("own alerts, 30 000 in one second")
            << "list" << hugeOwn << "/us/v2/alert/list" << iHugePages << 0 << true << iHuge;
        QJsonObject hugeApart = hugeOwn;
        hugeApart["apart"] = true;
        QTest::newRow("own alerts, 30 000 a second apart")
            << "list" << hugeApart << "/us/v2/alert/list" << iHugePages << 0 << true << iAsked;
        QTest::newRow("own deleted of today, 30 000 in one second")
            << "del_list" << QJsonObject{{"uid", kCamB}, {"count", iHuge}} << "/us/v5/alert/del_list" << iHugePages << 0
            << false << iHuge;
    }
    void endlessListEndsAtTheBound() {
        QFETCH(QString, list);
        QFETCH(QJsonObject, flood);
        QFETCH(QString, path);
        QFETCH(int, pages);
        QFETCH(int, others);
        QFETCH(bool, fresh);
        QFETCH(int, kept);
        const QDeadlineTimer rowDeadline(kEndlessRowMs);
        const QString strStore = globalGetAlertMsgDbPath(kUserId);
        if (fresh) {
            StopClient();
            QVERIFY(QFile::remove(strStore));
            QVERIFY(m_sim.SetSection("alert_flood", QJsonObject{{list, flood}}));
            QVERIFY(m_sim.ClearRequests());
            StartClient();
            SignIn();
            AddPartnerCamera();
            QTest::mouseClick(Child<QPushButton>("pushButton_alertMsgList"), Qt::LeftButton);
            m_bFilterTodayAll = true;
        } else {
            if (CQZUserInfoMgr::GetInstance()->GetDeviceMap().count(kPartnerCam) == 0) {
                AddPartnerCamera();
            }
            ShowToday();
            QVERIFY(m_sim.SetSection("alert_flood", QJsonObject{{list, flood}}));
            QVERIFY(m_sim.ClearRequests());
            QTest::mouseClick(Page()->findChild<QPushButton*>("pushButton_refresh"), Qt::LeftButton);
        }
        const qint64 i64StoreBytes = QFileInfo(strStore).size();
        QCOMPARE(Stack()->currentIndex(), DEF_ALERTMSGLIST_PAGE_LOADING);
        QLabel* pResult = Page()->findChild<QLabel*>("label_loadResult");
        // Plain waits against the row's deadline: a QTRY macro that times out waits twice as long again before
        // it fails.
        const auto left = [&rowDeadline](qint64 i64Reserved) {
            return int(qMax<qint64>(0, rowDeadline.remainingTime() - i64Reserved));
        };
        const bool bEnded = QTest::qWaitFor([pResult] { return pResult->isVisible(); }, left(kBackToNormalMs));
        QVERIFY2(bEnded, qPrintable(QString("still loading after %1 requests of %2 at %3 s into the row")
                                        .arg(CountRequests(path))
                                        .arg(path)
                                        .arg((kEndlessRowMs - rowDeadline.remainingTime()) / 1000)));
        QCOMPARE(pResult->text(), QString("Unable to download"));
        QVERIFY(Page()->findChild<QPushButton*>("pushButton_refresh")->isEnabled());
        QCOMPARE(CountRequests(path), pages + others);
        // Each page kept at most the alerts asked for (or its one second), each with its addresses (about 400
        // bytes).
        const qint64 i64Grown = QFileInfo(strStore).size() - i64StoreBytes;
        QVERIFY2(i64Grown < qint64(pages) * kept * 1024, qPrintable(QString::number(i64Grown)));
        SaveShot(m_pClient, "alertlist_flood");

        // The service is back to normal: refresh again lists today's alerts, the flood's rows gone.
        QVERIFY(m_sim.SetSection("alert_flood", QJsonObject()));
        QTest::mouseClick(Page()->findChild<QPushButton*>("pushButton_refresh"), Qt::LeftButton);
        QVERIFY2(QTest::qWaitFor([this] { return Stack()->currentIndex() == DEF_ALERTMSGLIST_PAGE_LIST; }, left(0)),
                 qPrintable(QString("the refresh after the flood shows page %1").arg(Stack()->currentIndex())));
        QCOMPARE(Rows(), ExpectedToday());
    }

    // The store replaced while the client was away, by random bytes or by something that is not a file: at
    // the next start and sign-in it is moved aside whole (kept as it is), a new store is built and the
    // synchronisation shows today's alerts again; what a link points to is neither read nor written.
    void damagedStoreIsSetAsideAndRebuilt_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("random bytes") << "bytes";
        QTest::newRow("link to a file elsewhere") << "link to file";
        QTest::newRow("link to a folder") << "link to folder";
        QTest::newRow("dangling link") << "dangling link";
        QTest::newRow("folder") << "folder";
        QTest::newRow("FIFO") << "fifo";
    }
    void damagedStoreIsSetAsideAndRebuilt() {
        QFETCH(QString, kind);
        StopClient();
        const QString strPath = globalGetAlertMsgDbPath(kUserId);
        const QDir folder = QFileInfo(strPath).absoluteDir();
        const QDir::Filters filters = QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot;
        for (const QString& strEntry : folder.entryList({"alertmsg.db*"}, filters)) {
            const QFileInfo entry(folder.filePath(strEntry));
            QVERIFY(entry.isDir() && !entry.isSymLink() ? QDir(entry.filePath()).removeRecursively()
                                                        : QFile::remove(entry.filePath()));
        }
        QByteArray garbage(64 * 1024, '\0');
        for (char& c : garbage) {
            c = char(QRandomGenerator::global()->generate());
        }
        auto write = [&garbage](const QString& strFile) {
            QFile file(strFile);
            return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(garbage) == garbage.size();
        };
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        const QString strOutside = elsewhere.filePath(kind == "link to folder" ? "folder/alertmsg.db" : "alertmsg.db");
        const QString strTarget = kind == "link to folder" ? QFileInfo(strOutside).path() : strOutside;
        if (kind == "bytes") {
            QVERIFY(write(strPath));
        } else if (kind == "link to file" || kind == "link to folder") {
            QVERIFY(QDir().mkpath(QFileInfo(strOutside).path()));
            QVERIFY(write(strOutside));
            QVERIFY(QFile::link(strTarget, strPath));
        } else if (kind == "dangling link") {
            QVERIFY(QFile::link(strTarget, strPath));
        } else if (kind == "folder") {
            QVERIFY(QDir().mkpath(strPath));
            QVERIFY(write(strPath + "/kept"));
        } else {
            QCOMPARE(::mkfifo(QFile::encodeName(strPath).constData(), 0600), 0);
        }
        StartClient();
        SignIn();
        QTest::mouseClick(Child<QPushButton>("pushButton_alertMsgList"), Qt::LeftButton);
        m_bFilterTodayAll = true;
        QTRY_COMPARE_WITH_TIMEOUT(Stack()->currentIndex(), DEF_ALERTMSGLIST_PAGE_LIST, 20000);
        // The alerts the service still holds.
        QCOMPARE(Rows(), ExpectedToday());
        QCOMPARE(RowAt(0).deviceName, QString("Front door"));
        QVERIFY(QFileInfo(strPath).isFile() && !QFileInfo(strPath).isSymLink());
        QVERIFY(WatchedMarks() >= 0);

        const QStringList listAside = folder.entryList({"alertmsg.db.damaged-*"}, filters);
        QCOMPARE(listAside.size(), 1);
        const QString strAside = folder.filePath(listAside.first());
        const QFileInfo aside(strAside);
        struct stat asideStat {};
        QCOMPARE(::lstat(QFile::encodeName(strAside).constData(), &asideStat), 0);
        if (kind == "bytes") {
            QFile file(strAside);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), garbage);
        } else if (kind == "folder") {
            QVERIFY(aside.isDir() && !aside.isSymLink());
            QFile file(strAside + "/kept");
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), garbage);
        } else if (kind == "fifo") {
            QVERIFY(S_ISFIFO(asideStat.st_mode));
        } else {
            QVERIFY(aside.isSymLink());
            QCOMPARE(aside.symLinkTarget(), strTarget);
        }
        // What the link pointed to: unchanged, or still absent.
        if (kind == "dangling link") {
            QVERIFY(!QFileInfo::exists(strTarget));
        } else if (kind.startsWith("link")) {
            QCOMPARE(QDir(QFileInfo(strOutside).path()).entryList(filters), QStringList{"alertmsg.db"});
            QFile file(strOutside);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), garbage);
        }
    }

    // A second with more alerts than a page (one camera's burst) comes in one page that cannot be cut by time:
    // the refresh keeps it whole and lists every alert of it once.
    void aSecondOfMoreAlertsThanAPageIsListedWhole() {
        ShowToday();
        const qint64 i64Second = QDateTime::currentSecsSinceEpoch() - 1;
        QJsonObject cameras = m_sim.Section("alerts").toObject()[QString::number(kUserId)].toObject();
        QJsonArray list = cameras[kCamA].toArray();
        for (int i = 0; i < 150; ++i) {
            list.append(Alert(0, 1, i64Second, "alert_yard.jpg"));
            m_listToday.prepend(ExpectedRow{kCamA, uint(i64Second), 1, "alert_yard.jpg"});
        }
        cameras[kCamA] = list;
        QVERIFY(m_sim.SetSection("alerts", QJsonObject{{QString::number(kUserId), cameras}}));
        QTest::mouseClick(Page()->findChild<QPushButton*>("pushButton_refresh"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(Stack()->currentIndex(), DEF_ALERTMSGLIST_PAGE_LIST, 20000);
        QCOMPARE(Rows(), ExpectedToday());
    }

    void accountWithoutCamerasShowsTheNoCameraPage() {
        QVERIFY(m_sim.SetSection("devices", QJsonArray()));
        QTest::mouseClick(Child<QPushButton>("pushButton_devicelist"), Qt::LeftButton);
        QTest::mouseClick(Child<QWidget>("page_set_devicelist")->findChild<QPushButton*>("pushButton_refresh"),
                          Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(CQZUserInfoMgr::GetInstance()->GetDeviceMap().empty(), 10000);
        QTest::mouseClick(Child<QPushButton>("pushButton_alertMsgList"), Qt::LeftButton);
        QCOMPARE(Stack()->currentIndex(), DEF_ALERTMSGLIST_PAGE_NODEVICE);
        QVERIFY(!Page()->findChild<QWidget*>("pushButton_alertMsgListFilter")->isVisible());
        QVERIFY(!Page()->findChild<QWidget*>("widget_day")->isVisible());
        QVERIFY(Page()->findChild<QLabel*>("label_noDevice")->isVisible());
        SaveShot(m_pClient, "alertlist_nocamera");
    }
};

QTEST_MAIN(TestAlertListE2E)
#include "tst_alertlist_e2e.moc"
