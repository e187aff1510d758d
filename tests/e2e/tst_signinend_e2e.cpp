// A sign-in that ends while one of its requests is still out leaves nothing behind: the real main window
// against the simulated service and cameras, a new one for every row. Each row is a request the client sends
// by itself in a signed-in session while the user opens a page (or merely signs in), and runs two ways:
// - the service holds the request's reply, the user signs out through the account popup meanwhile, and the
//   reply comes after the sign-out;
// - the service answers the request "session expired" (code 20202), the client says so, the user presses OK.
//   Either way the sign-in's own requests are answered first, so that the row's request is the one out.
//   A picture or a media file carries no such code: its request is held while the next device list answers
//   "session expired" instead.
// Then the user signs in again, and the page that request serves works as at a first sign-in: the camera
// plays, the information page shows the camera's id, the photo and the title advert show, the purchase page
// shows its banner and plans, the alerts list with their pictures, the cloud recording plays, the Thumbnail
// page shows its pictures.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsScene>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "AlertMsgListView.h"
#include "CameraShowOne.h"
#include "CloudStorageBuyProductsBanner.h"
#include "E2EClient.h"
#include "GlobalHelper.h"
#include "GlobalSetting.h"
#include "HttpIdle.h"
#include "ListWidgetShowDeviceList.h"
#include "LogicUpdate.h"
#include "ModalDialogs.h"
#include "StartupGlobals.h"
#include "UIADWidgets.h"
#include "UICameraShowWidget.h"
#include "UICloudStorageBuy.h"
#include "UICloudStorageBuyProducts.h"
#include "UICloudStorageImageShow.h"
#include "UICloudStorageWatchMain.h"
#include "UIMainFrameAlertMsgList.h"
#include "UIQZLogin.h"
#include "interface/ILogicDeivceList.h"
#include "interface/IUICloudStorageBuy.h"
#include "interface/IUIQZVideoShowMain.h"
#include "session/QZUserInfoMgr.h"

namespace {

const char* const kExpiredText = "Your login session has expired, please log in again";
// Asked for by the test to end every held reply (no route serves it).
const char* const kReleasePath = "/release";
const char* const kFront = "RAZ-100001-DEMOA";
// Longer than any row: a held reply comes only when the test releases it.
const int kHoldMs = 120000;
// The client's limit for one request: longer than a row holds a reply.
const int kTransferTimeoutMs = 90000;
// The longest wait for the sign-in's own requests before it ends.
const int kSettleMs = 8000;
// One step of a page (a picture, a list) on a busy machine.
const int kStepMs = 30000;

// What the user does after signing in, which is also what must work again after the next sign-in.
enum EScene {
    kSceneLive,        // the camera's single view plays
    kSceneDeviceInfo,  // the information page shows the camera's id
    kScenePhoto,       // the account's photo beside the navigation column
    kSceneAdvert,      // the title bar's advert
    kSceneBanner,      // the purchase page's banner, from the app configuration
    kSceneAlerts,      // the alert list with its pictures
    kSceneCloudWatch,  // a cloud recording of the camera plays
    kSceneThumbnails,  // the Thumbnail page shows the day's pictures
    kScenePurchase,    // the purchase page lists its plans
    kSceneUpdate,      // the update check, asked as at the program's start, is answered
};

QImage Comparable(const QPixmap& pixmap) {
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage ServedPhoto() {
    const QImage served(QFINDTESTDATA("../../sim/service/fixtures/media/user_photo.png"));
    return Comparable(globalGetRoundPixmap(QPixmap::fromImage(served), 52));
}

// Today's cloud recordings of a camera as clips of at most five minutes, and two thumbnails inside them.
QJsonObject TodaysCloud(const QJsonObject& camera) {
    const qint64 llNow = QDateTime::currentSecsSinceEpoch() / 10 * 10;
    QJsonArray recordings;
    for (qint64 t = llNow - 2400; t < llNow - 600; t += 300) {
        const QDateTime start = QDateTime::fromSecsSinceEpoch(t);
        recordings.append(QJsonObject{
            {"day", int(QDate::currentDate().daysTo(start.date()))},
            {"start", start.time().toString("hh:mm:ss")},
            {"end", QDateTime::fromSecsSinceEpoch(qMin(t + 300, llNow - 600)).time().toString("hh:mm:ss")}});
    }
    QJsonArray thumbnails;
    for (qint64 t : {llNow - 2000, llNow - 1000}) {
        const QDateTime time = QDateTime::fromSecsSinceEpoch(t);
        thumbnails.append(QJsonObject{{"day", int(QDate::currentDate().daysTo(time.date()))},
                                      {"time", time.time().toString("hh:mm:ss")},
                                      {"type", 1}});
    }
    QJsonObject today = camera;
    today["recordings"] = recordings;
    today["thumbnails"] = thumbnails;
    return today;
}

}  // namespace

class TestSignInEndE2E : public QObject {
    Q_OBJECT

    CE2EClient m_client;
    QPointer<CCameraShowOne> m_pView;
    // While a request is being provoked: its path (a final "*" for any rest); a step stops waiting once the
    // service has it.
    QString m_strProvoked;
    // The first step of a page that did not come in time.
    QString m_strMissing;
    qint64 m_llUserId = 0;
    // The update flow that the program's start makes, made again for each check.
    std::unique_ptr<CLogicUpdate> m_pUpdate;

    QZClient* Client() { return m_client.m_pClient; }
    CSimService& Sim() { return m_client.m_sim; }
    template <typename T>
    T* Child(const char* szName) {
        return globalRequireLoginChild<T>(Client(), szName);
    }
    CUISetDeviceList* DeviceList() { return Child<CUISetDeviceList>("page_set_devicelist"); }
    IUIQZVideoShowMain* VideoArea() {
        return globalGetInterface<IUIQZVideoShowMain>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN);
    }
    CUICloudStorageWatchMain* Watch() { return Client()->findChild<CUICloudStorageWatchMain*>(); }
    CUICloudStorageBuy* Buy() {
        return dynamic_cast<CUICloudStorageBuy*>(
            globalGetInterface<IUICloudStorageBuy>(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEBUY));
    }

    // True once the service has a request of the path since the log was last cleared.
    bool Asked(const QString& strPath) {
        if (!strPath.endsWith('*')) {
            return !Sim().Requests(strPath).isEmpty();
        }
        const QString strPrefix = strPath.chopped(1);
        for (const QJsonValue& request : Sim().Requests()) {
            if (request["path"].toString().startsWith(strPrefix)) {
                return true;
            }
        }
        return false;
    }

    // Waits for one step of a page. While a request is being provoked, it stops waiting (false) as soon as the
    // service has that request or the session has ended; otherwise a step that does not come in time is named
    // in m_strMissing.
    bool Reach(const QString& strStep, const std::function<bool()>& done, int iTimeoutMs = kStepMs) {
        QElapsedTimer sinceLook;
        bool bStopped = false;
        bool bDone = false;
        (void)QTest::qWaitFor(
            [&] {
                bDone = done();
                if (bDone || m_strProvoked.isEmpty()) {
                    return bDone;
                }
                if (Client()->IsMainPage() != 1) {
                    bStopped = true;
                } else if (!sinceLook.isValid() || sinceLook.elapsed() >= 250) {
                    sinceLook.start();
                    bStopped = Asked(m_strProvoked);
                }
                return bStopped;
            },
            iTimeoutMs);
        if (!bDone && !bStopped && m_strMissing.isEmpty()) {
            m_strMissing = strStep;
        }
        return bDone;
    }

    bool Click(QWidget* pWidget) {
        if (!pWidget || !pWidget->isVisible() || !pWidget->isEnabled()) {
            return false;
        }
        QTest::mouseClick(pWidget, Qt::LeftButton);
        return true;
    }

    bool DeviceListLoaded() {
        return Reach("the device list", [this] { return DeviceList()->GetLoadState() == 0; });
    }

    // The camera's row clicked in the device list, and its single view found.
    bool OpenCamera(const QString& strName) {
        if (!DeviceListLoaded()) {
            return false;
        }
        if (!DeviceList()->isVisible()) {
            Click(Child<QPushButton>("pushButton_devicelist"));
        }
        QListWidget* pRows = DeviceList()->GetListWidget();
        QListWidgetItem* pItem = nullptr;
        for (int i = 0; i < pRows->count(); ++i) {
            if (DeviceList()->RowOf(pRows->item(i))->GetName() == strName) {
                pItem = pRows->item(i);
            }
        }
        if (!pItem) {
            m_strMissing = "the row of " + strName;
            return false;
        }
        pRows->scrollToItem(pItem);
        QTest::mouseClick(pRows->viewport(), Qt::LeftButton, {}, pRows->visualItemRect(pItem).center());
        return Reach("the single view of " + strName, [this, strName] {
            for (CCameraShowOne* pView : Client()->findChildren<CCameraShowOne*>()) {
                QLabel* pName = pView->findChild<QLabel*>("label_videocameraname");
                if (!pView->isHidden() && pName && pName->text() == strName) {
                    m_pView = pView;
                    return true;
                }
            }
            return false;
        });
    }

    bool OpenCloudWatch() {
        if (!OpenCamera("Front door")) {
            return false;
        }
        QPointer<QPushButton> pCloud = m_pView->findChild<QPushButton*>("pushButton_CloudStorage");
        if (!Reach("the cloud button", [pCloud] { return pCloud && pCloud->isVisible() && pCloud->isEnabled(); })) {
            return false;
        }
        Click(pCloud);
        return Reach("a picture of the cloud recording", [this] {
            CUICloudStorageWatchMain* pWatch = Watch();
            return VideoArea()->GetCurrentPage() == DEF_VIDEOSHOW_PAGE_CLOUDSTORAGE && pWatch &&
                   pWatch->findChild<QStackedWidget*>("stackedWidget_video")->currentWidget()->objectName() ==
                       "widget_video" &&
                   pWatch->VideoWidget()->HasFrame();
        });
    }

    bool OpenPurchasePage() {
        VideoArea()->SetPage(DEF_VIDEOSHOW_PAGE_CLOUDSTORAGEBUY);
        return Reach("the purchase page's plans", [this] {
            CUICloudStorageBuy* pBuy = Buy();
            return pBuy &&
                   pBuy->findChild<QStackedWidget*>("stackedWidget_content")->currentWidget()->objectName() ==
                       "page_products" &&
                   !pBuy->ProductsPage()->GetPriceItems().isEmpty() &&
                   !pBuy->ProductsPage()->GetDeviceItems().isEmpty();
        });
    }

    // What the user does after signing in; true once what it shows has come.
    bool Scene(int iScene, const QString& strCamera) {
        switch (iScene) {
        case kSceneLive:
            return OpenCamera(strCamera) && Reach("a live picture of " + strCamera, [this] {
                       return m_pView && m_pView->VideoSurface()->HasFrame() &&
                              m_pView->findChild<QStackedWidget*>("stackedWidget_video")->currentIndex() == 0;
                   });
        case kSceneDeviceInfo: {
            if (!OpenCamera(strCamera)) {
                return false;
            }
            Click(Child<QPushButton>("pushButton_deviceset"));
            return Reach("the camera's id on the information page", [this] {
                return Child<QWidget>("page_deviceinfo")->isVisible() &&
                       !Child<QLineEdit>("lineEdit_deviceid")->text().isEmpty();
            });
        }
        case kScenePhoto:
            return Reach("the account's photo",
                         [this] { return Comparable(Child<QLabel>("label_photo")->pixmap()) == ServedPhoto(); });
        case kSceneAdvert:
            return Reach("the title advert", [this] {
                auto* pAdvert = Client()->findChild<CUIADMainTitle*>("widget_AD");
                return pAdvert && pAdvert->isVisible() && !pAdvert->GetLink().isEmpty();
            });
        case kSceneBanner:
            // The banner takes its pictures from the app configuration as it stands when the page is made: the
            // page is opened once the sign-in's configuration has come.
            return DeviceListLoaded() && Reach("the app configuration", [] { return !g_strAppConfigJson.isEmpty(); }) &&
                   OpenPurchasePage() && Reach("the purchase page's banner", [this] {
                       auto* pBanner = Buy()->findChild<CUICloudStorageBuyProductsBanner*>();
                       return pBanner && !pBanner->GetItemUrls().isEmpty();
                   });
        case kSceneAlerts: {
            // The pages of the side panel are opened once the account's cameras are listed.
            if (!DeviceListLoaded()) {
                return false;
            }
            Click(Child<QPushButton>("pushButton_alertMsgList"));
            auto* pPage = Child<CUIMainFrameAlertMsgList>("page_alertmsglist");
            if (!Reach("the alert list", [pPage] {
                    return pPage->findChild<QStackedWidget*>("stackedWidget")->currentIndex() ==
                               DEF_ALERTMSGLIST_PAGE_LIST &&
                           pPage->GetModel()->rowCount() > 0;
                })) {
                return false;
            }
            return Reach("an alert's picture in the list", [pPage] {
                for (int i = 0; i < pPage->GetModel()->rowCount(); ++i) {
                    QString strCamera;
                    QImage thumbnail;
                    STRU_QZLOGIC_ALERTMSG_INFO alert;
                    if (pPage->GetModel()->GetAlertMsg(i, &strCamera, &thumbnail, &alert) && !thumbnail.isNull()) {
                        return true;
                    }
                }
                return false;
            });
        }
        case kSceneCloudWatch:
            return OpenCloudWatch();
        case kSceneThumbnails: {
            if (!OpenCloudWatch()) {
                return false;
            }
            Click(Watch()->ThumbnailButton());
            if (!Reach("the Thumbnail page", [this] { return Watch()->ImageBrowser() != nullptr; })) {
                return false;
            }
            return Reach("the Thumbnail page's pictures", [this] {
                CUICloudStorageImageShow* pBrowser = Watch()->ImageBrowser();
                if (!pBrowser || pBrowser->Stacked()->currentIndex() != CUICloudStorageImageShow::kPageContent) {
                    return false;
                }
                int iPictures = 0;
                for (QGraphicsItem* pItem : pBrowser->Scene()->items()) {
                    if (auto* pImage = dynamic_cast<CUICloudStorageImageShowItemImage*>(pItem)) {
                        if (pImage->Picture().size() != QSize(92, 52)) {
                            return false;
                        }
                        ++iPictures;
                    }
                }
                return iPictures > 0;
            });
        }
        case kSceneUpdate: {
            m_pUpdate = std::make_unique<CLogicUpdate>(qApp, Client());
            QSignalSpy finished(m_pUpdate.get(), &CLogicUpdate::signal_checkFinished);
            m_pUpdate->CheckUpdate();
            // Answered at the first attempt: the service offers no update.
            return Reach("the update check's answer",
                         [&] { return !finished.isEmpty() && m_pUpdate->GetCheckAttempts() == 0; });
        }
        case kScenePurchase:
            return DeviceListLoaded() && OpenPurchasePage();
        }
        return false;
    }

    // Types the account on the sign-in page, as after a start of the program (no photo kept, no app
    // configuration read yet).
    void TypeSignIn() {
        QFile::remove(QStringLiteral("%1%2.png").arg(globalGetUserPhotoDir(QStringLiteral("qz"))).arg(m_llUserId));
        g_strAppConfigJson.clear();
        globalRequireLoginChild<CUIQZLogin>(Client(), "page_login")->SetPage(DEF_LOGIN_PAGE_ACCOUNT);
        globalTypeSignIn(Client(), kSimEmail, kSimPassword);
    }

    QString NeverAsked(const QString& strPath) {
        QStringList listPaths;
        for (const QJsonValue& request : Sim().Requests()) {
            listPaths << request["path"].toString();
        }
        listPaths.removeDuplicates();
        return "the client never asked for " + strPath +
               (m_strMissing.isEmpty() ? QString() : ", nor showed " + m_strMissing) + "; it asked for " +
               listPaths.join(' ');
    }

    // Signs in and does what the row's user does until the service has the row's request (held or answered).
    void Provoke(int iScene, const QString& strCamera, const QString& strPath) {
        TypeSignIn();
        m_strMissing.clear();
        m_strProvoked = strPath;
        if (QTest::qWaitFor([this] { return Client()->IsMainPage() == 1; }, kStepMs)) {
            Scene(iScene, strCamera);
        }
        m_strProvoked.clear();
    }

    // Waits a while, without failing, until the sign-in's own requests are answered (the device list and every
    // camera's connection data), so that the row's request is the only one out when the sign-in ends.
    void Settle() {
        (void)QTest::qWaitFor(
            [this] {
                if (DeviceList()->GetLoadState() != 0) {
                    return false;
                }
                for (const auto& item : CQZUserInfoMgr::GetInstance()->GetDeviceMap()) {
                    auto* pState = CPBaseCameraStateMgr::GetInstance()->GetCameraStateByDeviceID(item.first);
                    if (!pState || !pState->HasConnectInfo()) {
                        return false;
                    }
                }
                return true;
            },
            kSettleMs);
    }

    // Signs out through the account popup, the Thumbnail page closed first.
    bool SignOut() {
        if (CUICloudStorageWatchMain* pWatch = Watch(); pWatch && pWatch->ImageBrowser()) {
            QTest::mouseClick(pWatch->ImageBrowser()->CloseButton(), Qt::LeftButton);
            (void)QTest::qWaitFor([pWatch] { return !pWatch->ImageBrowser(); }, kStepMs);
        }
        return globalSignOutE2E(Client(), kStepMs);
    }

    // No injection left, every held reply sent, and every reply handled.
    bool ReleaseHeld() {
        const bool bCleared = Sim().ClearInjections();
        int iStatus = 0;
        Sim().Call("GET", kReleasePath, QByteArray(), &iStatus);
        return bCleared && iStatus == 404 && globalWaitHttpIdle(kStepMs);
    }

private slots:
    void initTestCase() {
        QJsonObject sections;
        QFile fixture(CSimService::DefaultFixture());
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        const QByteArray fixtureText = fixture.readAll();
        QJsonObject cloud = QJsonDocument::fromJson(fixtureText).object().value("cloud").toObject();
        cloud[kFront] = TodaysCloud(cloud[kFront].toObject());
        sections.insert("cloud", cloud);
        // The list gives Front door no password: the client asks the service for it when the camera starts.
        QJsonArray devices = QJsonDocument::fromJson(fixtureText).object().value("devices").toArray();
        for (QJsonValueRef value : devices) {
            QJsonObject device = value.toObject();
            if (device.value("name").toString() == QLatin1String("Front door")) {
                device["list_password"] = QJsonValue();
            }
            value = device;
        }
        sections.insert("devices", devices);
        // As CE2EClient::StartSimulators, with a request limit longer than a row holds a reply: a held request
        // stays out until the test releases it, not until the client gives it up.
        QVERIFY(Sim().Start());
        for (auto it = sections.begin(); it != sections.end(); ++it) {
            QVERIFY(Sim().SetSection(it.key(), it.value()));
        }
        QVERIFY(!Sim().WriteClientConfig(kTransferTimeoutMs).isEmpty());
        QString error = globalStartSimCameras(m_client.m_cameras, globalSimCameraFixture());
        QVERIFY2(error.isEmpty(), qPrintable(error));
        pbase::setMediaNetworkOptions(CSimService::CaPath().toStdString(), 15000);
        error = m_client.ShowClient();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(Sim().DropSignInAdvert());
        m_llUserId = Sim().Section("accounts").toArray().first().toObject().value("userid").toInteger();
        // A first sign-in and sign-out, as any user's before the rows.
        TypeSignIn();
        QTRY_COMPARE_WITH_TIMEOUT(Client()->IsMainPage(), 1, kStepMs);
        QVERIFY(SignOut());
        m_client.Stop();
    }

    void cleanupTestCase() { m_client.Stop(); }

    // Every row has a main window of its own, signed out, without injections or held replies: what one row
    // leaves stuck in its window fails that row alone.
    void init() {
        QVERIFY(globalStartE2EClient(m_client.m_pClient, QSize(1280, 860)));
        QVERIFY(globalActivateE2EWindow(Client()));
        QVERIFY(Sim().ClearRequests());
    }

    void cleanup() {
        if (!Client()) {
            return;
        }
        if (QWidget* pModal = QApplication::activeModalWidget()) {
            QMetaObject::invokeMethod(pModal, "reject");
        }
        (void)globalWaitHttpIdle(kStepMs);
        if (Client()->IsMainPage() == 1 && !SignOut()) {
            Client()->Logout();
        }
        const bool bReleased = ReleaseHeld();
        m_pUpdate.reset();
        m_pView.clear();
        m_client.Stop();
        QVERIFY(bReleased);
    }

    void nextSignInWorks_data() {
        QTest::addColumn<QString>("path");  // a final "*" for any rest
        QTest::addColumn<int>("scene");
        QTest::addColumn<QString>("camera");
        QTest::addColumn<bool>("envelope");  // the client reads from this reply whether the session expired
        QTest::addColumn<bool>("expired");   // else the reply is held past a sign-out

        const struct {
            const char* szName;
            const char* szPath;
            EScene eScene;
            const char* szCamera;
            bool bEnvelope;
        } kRequests[] = {
            {"device list", "/us/v4/devices/list", kSceneLive, "Front door", true},
            {"device information", "/us/v4/devices/get_deviceinfo", kSceneDeviceInfo, "Garage", true},
            {"app configuration", "/us/v5/app/config", kSceneBanner, "", true},
            {"adverts", "/us/v5/app/pc/ads", kSceneAdvert, "", true},
            {"photo", "/media/redirect/3/user_photo.png", kScenePhoto, "", false},
            {"alert list", "/us/v2/alert/list", kSceneAlerts, "", true},
            {"alert pictures", "/media/alerts/*", kSceneAlerts, "", false},
            {"cloud list", "/us/v5/cloud/stats", kScenePurchase, "", true},
            {"purchase plans", "/us/v5/orderpayment/products", kScenePurchase, "", true},
            {"cloud plan of a camera", "/us/v5/cloud/stats", kSceneCloudWatch, "", true},
            {"cloud days", "/us/v5/cloud/videos/quickview", kSceneCloudWatch, "", true},
            {"cloud videos", "/us/v5/cloud/videos", kSceneCloudWatch, "", false},
            {"cloud video playlists", "/cloudhls/*", kSceneCloudWatch, "", false},
            {"cloud thumbnail list", "/us/v5/cloud/images", kSceneThumbnails, "", true},
            {"cloud pictures", "/cloudimg/*", kSceneThumbnails, "", false},
            // The list gives this camera no password (initTestCase): the client asks for it.
            {"camera password", "/us/v2/devices/password", kSceneLive, "Front door", true},
            {"update check", "/us/vmanager/upgrade/pc", kSceneUpdate, "", false},
            {"connection data", "/us/v5/raz/device_info", kSceneLive, "Front door", true},
        };
        for (const auto& request : kRequests) {
            for (bool bExpired : {false, true}) {
                QTest::addRow("%s, %s", request.szName, bExpired ? "session expired" : "held past a sign-out")
                    << QString(request.szPath) << int(request.eScene) << QString(request.szCamera) << request.bEnvelope
                    << bExpired;
            }
        }
    }
    void nextSignInWorks() {
        QFETCH(QString, path);
        QFETCH(int, scene);
        QFETCH(QString, camera);
        QFETCH(bool, envelope);
        QFETCH(bool, expired);
        const QJsonObject hold{
            {"path", path}, {"delay_ms", kHoldMs}, {"release_on", QJsonObject{{"path", kReleasePath}}}};
        const QJsonObject expiry{{"code", "20202"}, {"msg", "session expired"}, {"data", QJsonValue()}};
        if (!expired) {
            QVERIFY(Sim().Inject(hold));
            Provoke(scene, camera, path);
            QVERIFY2(Asked(path), qPrintable(NeverAsked(path)));
            Settle();
            QVERIFY(SignOut());
        } else {
            // The expiry is held too until the sign-in's other requests are answered. Of several pictures only
            // the first is held: the others, and the request that hears of the expiry, still find a connection.
            QJsonObject heldOnce = hold;
            heldOnce["count"] = 1;
            QJsonObject expiring = hold;
            expiring["json"] = expiry;
            QVERIFY(Sim().Inject(envelope ? expiring : heldOnce));
            // The client's message box, answered when it comes (over the Thumbnail page, which is modal too).
            QString strText;
            QTimer answer;
            connect(&answer, &QTimer::timeout, this, [&] {
                QWidget* pModal = QApplication::activeModalWidget();
                if (strText.isEmpty() && pModal && pModal->isVisible() &&
                    pModal->findChild<QPushButton*>("pushButton_OK") && !globalCommonDlgText(pModal).isEmpty()) {
                    Sim().ClearInjections();
                    globalClickCommonDlg("pushButton_OK", &strText)(pModal);
                }
            });
            answer.start(50);
            Provoke(scene, camera, path);
            if (QTest::qWaitFor([&] { return Asked(path); }, kStepMs)) {
                Settle();
                if (envelope) {
                    Sim().Call("GET", kReleasePath);
                } else {
                    // While the request is held, the next request of the session hears that it expired.
                    QVERIFY(Sim().Inject(QJsonObject{{"path", "/us/v4/devices/list"}, {"json", expiry}, {"count", 1}}));
                    globalGetInterface<ILogicDeivceList>(DEF_QZ_INTERFACE_ID_LOGICDEVICELIST)->Refresh();
                }
            }
            const bool bAnswered = QTest::qWaitFor([&] { return !strText.isEmpty(); }, kStepMs);
            answer.stop();
            QVERIFY2(Asked(path), qPrintable(NeverAsked(path)));
            QVERIFY2(bAnswered, "no message that the session expired");
            QCOMPARE(strText, QString(kExpiredText));
            QTRY_COMPARE_WITH_TIMEOUT(Client()->IsMainPage(), 0, kStepMs);
        }
        QVERIFY(ReleaseHeld());

        TypeSignIn();
        QTRY_COMPARE_WITH_TIMEOUT(Client()->IsMainPage(), 1, kStepMs);
        m_strMissing.clear();
        const bool bWorks = Scene(scene, camera);
        QVERIFY2(bWorks, qPrintable("after signing in again, this never came: " + m_strMissing));
    }
};

QTEST_MAIN(TestSignInEndE2E)
#include "tst_signinend_e2e.moc"
