// The product banner: its items from the app configuration ("_pc" before the extension of the last path
// segment only), the web-image cache calls, the rotation with its slide (timers on the client's time
// scale), hovering an indicator, hiding, and painting (white without pictures).

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

#include "CloudStorageBuyProductsBanner.h"
#include "FakeInterfaceMgr.h"
#include "GlobalClock.h"
#include "QZRecordingDoubles.h"
#include "StartupGlobals.h"
#include "interface/ILogicWebImageCache.h"

namespace {

// Addresses listed in m_setCached answer from a file; the others are downloaded.
class CRecordingWebImages : public ILogicWebImageCache, public CRecordingDouble {
public:
    using CRecordingDouble::CRecordingDouble;
    QMap<QString, QString> m_mapCached;
    bool GetCachedFile(QString strUrl, QString* pPath) override {
        if (!m_mapCached.contains(strUrl)) {
            return false;
        }
        *pPath = m_mapCached.value(strUrl);
        return true;
    }
    bool IsDownloading(QString) override { return false; }
    void ConnectResult(QObject*, QString strSlot, bool bConnect) override {
        // The slot as Qt compares it: SLOT() keeps the spaces of the source.
        Record(QString("ConnectResult(%1,%2)").arg(QMetaObject::normalizedSignature(strSlot.toLatin1())).arg(bConnect));
    }
    void Download(QString strUrl) override { Record("Download(" + strUrl + ")"); }
};

QImage plain(const QColor& colour, int iWidth = 100) {
    QImage image(iWidth, 40, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

void setBannerConfig(const QStringList& listUrls) {
    QJsonArray images;
    for (const QString& strUrl : listUrls) {
        images.append(QJsonObject{{"url", strUrl}});
    }
    g_strAppConfigJson = QString::fromUtf8(
        QJsonDocument(
            QJsonObject{{"code", "20000"}, {"data", QJsonObject{{"cloud_storage", QJsonObject{{"images", images}}}}}})
            .toJson());
}

QColor pixel(QWidget* pWidget, int iX, int iY) {
    return pWidget->grab().toImage().pixelColor(iX, iY);
}

}  // namespace

class TestCloudStorageBuyProductsBanner : public QObject {
    Q_OBJECT

    QStringList m_log;
    CFakeInterfaceMgr* m_pRegistry = nullptr;
    CRecordingWebImages* m_pImages = nullptr;

    // A banner of three pictures (red, green, blue), shown.
    CUICloudStorageBuyProductsBanner* makeThree() {
        setBannerConfig({"https://a.test/1.png", "https://a.test/2.png", "https://a.test/3.png"});
        auto* pBanner = new CUICloudStorageBuyProductsBanner;
        pBanner->resize(300, 162);
        pBanner->slot_WebImageDownloadResult(true, "https://a.test/1_pc.png", plain(Qt::red));
        pBanner->slot_WebImageDownloadResult(true, "https://a.test/2_pc.png", plain(Qt::green));
        pBanner->slot_WebImageDownloadResult(true, "https://a.test/3_pc.png", plain(Qt::blue));
        pBanner->show();
        return pBanner;
    }

private slots:
    void initTestCase() {
        m_pRegistry = new CFakeInterfaceMgr;
        m_pImages = new CRecordingWebImages(&m_log);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_LOGICWEBIMAGECACHE, m_pImages);
        // Each test runs 3000 ms as 30 ms and a slide step as 1 ms (init).
    }
    void cleanupTestCase() {
        globalSetTimerScale(1);
        delete m_pRegistry;
        delete m_pImages;
    }
    void init() {
        globalSetTimerScale(0.01);
        m_log.clear();
        m_pImages->m_mapCached.clear();
    }

    void pcUrl_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "https://img.test/banner/spring.png"
                               << "https://img.test/banner/spring_pc.png";
        QTest::newRow("two dots") << "https://img.test/a/spring.v2.jpg"
                                  << "https://img.test/a/spring.v2_pc.jpg";
        QTest::newRow("query") << "https://img.test/a/spring.png?v=1.5"
                               << "https://img.test/a/spring_pc.png?v=1.5";
        QTest::newRow("port") << "https://img.test:8443/b.gif"
                              << "https://img.test:8443/b_pc.gif";
        // The host's "." is not an extension: no picture.
        QTest::newRow("no dot in path") << "https://img.example.com/banner/spring"
                                        << "";
        QTest::newRow("host only") << "https://img.example.com"
                                   << "";
        QTest::newRow("dot in folder only") << "https://img.test/v1.2/spring"
                                            << "";
        QTest::newRow("no dot") << "spring"
                                << "";
    }
    void pcUrl() {
        QFETCH(QString, url);
        QFETCH(QString, expected);
        QCOMPARE(globalCloudStorageBannerPcUrl(url), expected);
    }

    void itemsFromAppConfig() {
        m_pImages->m_mapCached.insert("https://a.test/1_pc.png", ":/QZClient/Resources/round_mask.png");
        g_strAppConfigJson = QStringLiteral(
            "{\"code\":\"20000\",\"data\":{\"cloud_storage\":{\"images\":[{\"url\":\"https://a.test/1.png\"},"
            "{\"imgUrl\":\"https://a.test/x.png\"},{\"url\":\"https://a.test/nodot\"},{\"url\":\"https://a.test/"
            "2.jpg\"}]}}}");
        {
            CUICloudStorageBuyProductsBanner banner;
            QCOMPARE(banner.GetItemUrls(), QStringList({"https://a.test/1_pc.png", "https://a.test/2_pc.jpg"}));
            QCOMPARE(banner.GetIndicators().size(), 2);
            QCOMPARE(m_log, QStringList({"ConnectResult(1slot_WebImageDownloadResult(bool,QString,QImage),1)",
                                         "Download(https://a.test/2_pc.jpg)"}));
            m_log.clear();
        }
        QCOMPARE(m_log, QStringList({"ConnectResult(1slot_WebImageDownloadResult(bool,QString,QImage),0)"}));
    }

    void noItems_data() {
        QTest::addColumn<QString>("config");
        QTest::newRow("empty") << "";
        QTest::newRow("not JSON") << "{\"data\":";
        QTest::newRow("no images") << "{\"data\":{\"cloud_storage\":{}}}";
        QTest::newRow("images not a list")
            << "{\"data\":{\"cloud_storage\":{\"images\":{\"url\":\"https://a.test/1.png\"}}}}";
    }
    // No items: white, no indicators, and no timer runs while shown.
    void noItems() {
        QFETCH(QString, config);
        g_strAppConfigJson = config;
        CUICloudStorageBuyProductsBanner banner;
        banner.resize(200, 100);
        banner.show();
        QVERIFY(banner.GetItemUrls().isEmpty());
        QVERIFY(banner.findChildren<QPushButton*>().isEmpty());
        QCOMPARE(pixel(&banner, 100, 50), QColor(Qt::white));
        QVERIFY(!banner.IsShowTimerRunning());
        QVERIFY(!banner.IsSlideTimerRunning());
        QCOMPARE(banner.GetSlideStep(), 0);
    }

    void withoutWebImageCache() {
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_LOGICWEBIMAGECACHE, nullptr);
        setBannerConfig({"https://a.test/1.png"});
        CUICloudStorageBuyProductsBanner banner;
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_LOGICWEBIMAGECACHE, m_pImages);
        QCOMPARE(banner.GetItemUrls().size(), 1);
        QVERIFY(banner.GetIndicators().isEmpty());
    }

    void rotation() {
        QScopedPointer<CUICloudStorageBuyProductsBanner> pBanner(makeThree());
        QCOMPARE(pBanner->GetCurrentIndex(), 0);
        QVERIFY(pBanner->GetIndicators().at(0)->isChecked());
        QCOMPARE(pixel(pBanner.data(), 150, 80), QColor(Qt::red));
        // Resting on the second picture (the next slide may already have begun when the index is read).
        // Each rest lasts seconds of real time: a loaded machine may take longer to get round.
        QTRY_VERIFY_WITH_TIMEOUT(pBanner->GetCurrentIndex() == 1 && pBanner->GetMode() == DEF_BANNER_MODE_STILL, 20000);
        QVERIFY(pBanner->GetIndicators().at(1)->isChecked());
        QVERIFY(!pBanner->GetIndicators().at(0)->isChecked());
        QTRY_COMPARE_WITH_TIMEOUT(pBanner->GetCurrentIndex(), 2, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(pBanner->GetCurrentIndex(), 0, 20000);
    }

    void slidePainting() {
        // At the real pace, so that the middle of the slide lasts long enough to be caught.
        globalSetTimerScale(1);
        QScopedPointer<CUICloudStorageBuyProductsBanner> pBanner(makeThree());
        // In the slide: red on the left, green coming in on the right.
        QVERIFY(QTest::qWaitFor(
            [&] {
                return pBanner->GetMode() == DEF_BANNER_MODE_SLIDING && pBanner->GetSlideStep() >= 10 &&
                       pBanner->GetSlideStep() <= 40;
            },
            10000));
        // No timer event runs between reading the step and grabbing the picture.
        const int iSplit = 300 * (50 - pBanner->GetSlideStep()) / 50;
        const QImage image = pBanner->grab().toImage();
        QCOMPARE(image.pixelColor(iSplit - 5, 80), QColor(Qt::red));
        QCOMPARE(image.pixelColor(iSplit + 5, 80), QColor(Qt::green));
    }

    void oneItemSlidesOntoItself() {
        setBannerConfig({"https://a.test/only.png"});
        CUICloudStorageBuyProductsBanner banner;
        banner.resize(300, 162);
        banner.slot_WebImageDownloadResult(true, "https://a.test/only_pc.png", plain(Qt::red));
        banner.show();
        QTRY_VERIFY(banner.GetMode() == DEF_BANNER_MODE_SLIDING);
        QTRY_VERIFY(banner.GetMode() == DEF_BANNER_MODE_STILL);
        QCOMPARE(banner.GetCurrentIndex(), 0);
        QVERIFY(banner.GetIndicators().at(0)->isChecked());
        QTRY_VERIFY(banner.GetMode() == DEF_BANNER_MODE_SLIDING);
    }

    void hoverHoldsAndLeaveRestarts() {
        QScopedPointer<CUICloudStorageBuyProductsBanner> pBanner(makeThree());
        QPushButton* pThird = pBanner->GetIndicators().at(2);
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(pThird, &enter);
        QCOMPARE(pBanner->GetCurrentIndex(), 2);
        QCOMPARE(pBanner->GetMode(), DEF_BANNER_MODE_STILL);
        QVERIFY(!pBanner->IsShowTimerRunning());
        QVERIFY(!pBanner->IsSlideTimerRunning());
        QVERIFY(pThird->isChecked());
        QVERIFY(!pBanner->GetIndicators().at(0)->isChecked());
        QCOMPARE(pixel(pBanner.data(), 150, 80), QColor(Qt::blue));
        // Held: ten show periods pass without a change.
        QTest::qWait(300);
        QCOMPARE(pBanner->GetCurrentIndex(), 2);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(pThird, &leave);
        QVERIFY(pBanner->IsShowTimerRunning());
        QCOMPARE(pBanner->GetCurrentIndex(), 2);
        // The wait starts again from the third picture: the first comes next.
        QTRY_COMPARE(pBanner->GetCurrentIndex(), 0);
    }

    void hideStopsTimers() {
        QScopedPointer<CUICloudStorageBuyProductsBanner> pBanner(makeThree());
        QTRY_COMPARE(pBanner->GetCurrentIndex(), 1);
        pBanner->hide();
        QVERIFY(!pBanner->IsShowTimerRunning());
        QVERIFY(!pBanner->IsSlideTimerRunning());
        QTest::qWait(200);
        QCOMPARE(pBanner->GetCurrentIndex(), 1);
        // Shown again, it starts from the first picture.
        pBanner->show();
        QCOMPARE(pBanner->GetCurrentIndex(), 0);
        QVERIFY(pBanner->IsShowTimerRunning());
    }

    void foreignOrFailedResult() {
        setBannerConfig({"https://a.test/1.png"});
        CUICloudStorageBuyProductsBanner banner;
        banner.resize(200, 100);
        banner.show();
        banner.slot_WebImageDownloadResult(true, "https://a.test/other_pc.png", plain(Qt::red));
        banner.slot_WebImageDownloadResult(false, "https://a.test/1_pc.png", plain(Qt::red));
        QCOMPARE(pixel(&banner, 100, 50), QColor(Qt::white));
        banner.slot_WebImageDownloadResult(true, "https://a.test/1_pc.png", plain(Qt::green));
        QCOMPARE(pixel(&banner, 100, 50), QColor(Qt::green));
    }
};

QTEST_MAIN(TestCloudStorageBuyProductsBanner)
#include "tst_cloudstoragebuyproductsbanner.moc"
