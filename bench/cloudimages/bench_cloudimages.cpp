// The cloud thumbnail browser over one day of 300 thumbnails, stored by the real thumbnail store from the
// simulated service, each cost against a baseline measured in the same run:
// 1. A list answer to the grid shown (periods, headers, items, one paint of the view) against a bare scene
//    of 300 rectangles painted in the same view size.
// 2. Decrypting and scaling one picture with the store worker's slot against decoding and scaling the plain
//    picture.
// 3. Delivering the 300 picture results of the day: slot calls per result and time, with one connection
//    per browser dispatching by address against one connection per item (every result reaching every
//    item).
//
//   QT_QPA_PLATFORM=offscreen bench_cloudimages

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QJsonArray>
#include <QJsonObject>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <cstdio>

#include "CloudWatchDoubles.h"
#include "FakeInterfaceMgr.h"
#include "LogicCloudStorageImage.h"
#include "QZRecordingDoubles.h"
#include "SimService.h"
#include "SimSession.h"
#include "UICloudStorageImageShow.h"

namespace {

// Fills the simulated service with one day of thumbnails, opens a real browser on a real store,
// and takes the rows back from the items it shows. Three timed stages then run on this thread and
// build on each other: the first feeds the rows to the browser again, the second decodes the
// picture of the newest row, and the third sends that decoded picture as the result for each row.
// The first two report medians of kRuns runs; the third times one delivery per way of connecting.
const char* const kCamera = "RAZ-100001-DEMOA";
const int kThumbnails = 300;
const int kRuns = 20;
// String-based connections are matched by name at run time, so the browser and the item must both
// have a slot with exactly this signature.
const char* const kResultSlot = SLOT(slot_loadCloudImageResult(QString, int, QImage));

// The store, with the number of receivers of its picture results in sight.
class CCountingStore : public CLogicCloudStorageImage {
public:
    // QObject::receivers is protected, which is why a subclass is needed. It counts connections,
    // and so the slot calls that one emission causes.
    int ResultReceivers() { return receivers(SIGNAL(signal_loadCloudImgResult(QString, int, QImage))); }
};

class CBrowserWatch : public CRecordingCloudWatch {
public:
    CBrowserWatch() : CRecordingCloudWatch(&m_log) {}
    IUIQZCloudStorageImagesShow* GetImageBrowser() override { return m_pBrowser.data(); }
    QStringList m_log;
    // A QPointer turns null when the browser is deleted, so GetImageBrowser doesn't return a
    // dangling pointer afterwards.
    QPointer<CUICloudStorageImageShow> m_pBrowser;
};

// Takes a copy, so the caller's list keeps its order. The list must not be empty; with 20 values
// the result is index 10, the 11th smallest, not the mean of the middle two.
double MedianOf(QList<double> list) {
    std::sort(list.begin(), list.end());
    return list[list.size() / 2];
}

// The scene also holds items of other kinds, which the cast filters out. The result follows the
// scene's stacking order, not the time.
QList<CUICloudStorageImageShowItemImage*> Items(CUICloudStorageImageShow* pBrowser) {
    QList<CUICloudStorageImageShowItemImage*> list;
    for (QGraphicsItem* pItem : pBrowser->Scene()->items()) {
        if (auto* pImage = dynamic_cast<CUICloudStorageImageShowItemImage*>(pItem)) {
            list << pImage;
        }
    }
    return list;
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    // Set before QApplication is created, so that settings, data and cache go to the temporary
    // folder rather than to the user's own.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath("share").toUtf8());
    qputenv("XDG_CACHE_HOME", home.filePath("cache").toUtf8());
    QApplication app(argc, argv);

    CSimService sim;
    if (!sim.Start()) {
        std::fprintf(stderr, "simulated service did not start\n");
        return 1;
    }
    sim.WriteClientConfig(10000);
    const qint64 i64UserId = globalUseSimAccount(sim).userid;
    QJsonArray thumbnails;
    for (int i = 0; i < kThumbnails; ++i) {
        // 300 steps of 288 s fill exactly 86400 s, so the times run from 00:00:00 to 23:55:12 and
        // none falls into the next day.
        thumbnails.append(
            QJsonObject{{"day", -1}, {"time", QTime(0, 0).addSecs(i * 288).toString("hh:mm:ss")}, {"type", 1}});
    }
    QJsonObject cloud = sim.Section("cloud").toObject();
    QJsonObject camera = cloud[kCamera].toObject();
    camera["thumbnails"] = thumbnails;
    cloud[kCamera] = camera;
    // Must be in place before the browser is created, as the browser's loading of the day ends in
    // these thumbnails.
    sim.SetSection("cloud", cloud);

    CFakeInterfaceMgr registry;
    QStringList log;
    CBrowserWatch watch;
    CCountingStore store;
    store.SetUserId(i64UserId);
    CRecordingCloudHttp http(&log, &store);
    CRecordingFrameImages frames(&log);
    registry.Register(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEWATCH, static_cast<IUIQZCloudStorageWatch*>(&watch));
    registry.Register(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGEHTTP, &http);
    registry.Register(DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG, &frames);

    const QDate day = QDate::currentDate().addDays(-1);
    auto* pBrowser =
        new CUICloudStorageImageShow(kCamera, QString(), day.addDays(-1), QDate::currentDate(), day, nullptr);
    watch.m_pBrowser = pBrowser;
    pBrowser->show();
    // Runs the event loop until the browser switches to its content page, for 60 s at most.
    if (!QTest::qWaitFor([&] { return pBrowser->Stacked()->currentIndex() == CUICloudStorageImageShow::kPageContent; },
                         60000)) {
        std::fprintf(stderr, "the day did not load\n");
        return 1;
    }
    typeCloudImageInfoDatabase rows;
    // Reading the rows from the items rather than from the store lets the count check below cover
    // the whole way from the service to the grid.
    for (CUICloudStorageImageShowItemImage* pItem : Items(pBrowser)) {
        rows << pItem->Row();
    }
    // Newest first. This fixes the order for the list answers and makes rows.first() the latest
    // thumbnail of the day.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.time > b.time; });
    if (rows.size() != kThumbnails) {
        std::fprintf(stderr, "%d thumbnails stored, %d expected\n", int(rows.size()), kThumbnails);
        return 1;
    }
    // Let the first view's pictures arrive before measuring.
    QTest::qWait(0);
    (void)QTest::qWaitFor(
        [&] {
            // The items are collected again on each poll. The wait ends when none is still in
            // state kAsked, or after 20 s; its result is ignored, so a late picture doesn't stop
            // the benchmark.
            const auto items = Items(pBrowser);
            return std::none_of(items.cbegin(), items.cend(),
                                [](auto* p) { return p->LoadState() == CUICloudStorageImageShowItemImage::kAsked; });
        },
        20000);

    // 1. List answer to grid shown.
    QList<double> gridMs;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        // Called directly with rows already in memory, so neither network nor database is part of
        // the time.
        pBrowser->OnCloudImageListResult(kCamera, day, rows);
        // repaint draws at once, whereas update would only queue the drawing and leave it outside
        // the timing.
        pBrowser->View()->viewport()->repaint();
        gridMs << timer.nsecsElapsed() / 1e6;
        // Handles pending events between the runs, after the time has been taken.
        QCoreApplication::processEvents();
    }
    QGraphicsScene bareScene;
    QGraphicsView bareView(&bareScene);
    // Size and alignment follow the browser's view so that the painted area is comparable. The
    // view must be shown, because repaint does nothing on a hidden widget.
    bareView.resize(pBrowser->View()->size());
    bareView.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    bareView.show();
    QList<double> bareMs;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        // Deleting the old rectangles is timed as well, since a list answer also has to replace
        // what the grid held before.
        bareScene.clear();
        for (int i = 0; i < kThumbnails; ++i) {
            // Five columns of 92 x 52 rectangles with gaps of 5. Example: i = 7 is column 2, row
            // 1, and lands at (194, 57).
            bareScene.addRect(QRectF(0, 0, 92, 52))->setPos(97 * (i % 5), 57 * (i / 5));
        }
        bareView.viewport()->repaint();
        bareMs << timer.nsecsElapsed() / 1e6;
        QCoreApplication::processEvents();
    }
    std::printf("a day of %d thumbnails\n", kThumbnails);
    std::printf("  list answer to grid shown: median %.2f ms; bare scene of %d rectangles %.2f ms; ratio %.2f\n",
                MedianOf(gridMs), kThumbnails, MedianOf(bareMs), MedianOf(gridMs) / MedianOf(bareMs));

    // 2. Decrypt and scale one picture on the worker's slot.
    const STRU_CLOUDIMAGE_INFO row = rows.first();
    const QUrl url(row.imageUrl);
    int iStatus = 0;
    // Only the path and the query are passed on, and the query stays percent-encoded as it has to
    // appear in a request.
    const QByteArray encrypted =
        sim.Call("GET", (url.path() + "?" + url.query(QUrl::FullyEncoded)).toUtf8(), QByteArray(), &iStatus);
    QFile plainFile(CSimService::ProgramFolder() + "/sim-fixtures/media/user_photo.png");
    if (iStatus != 200 || !plainFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "picture not fetched (%d)\n", iStatus);
        return 1;
    }
    // Both pictures are in memory before the loop, so neither fetching nor reading from disk is
    // timed.
    const QByteArray plain = plainFile.readAll();
    CLogicCloudStorageImageDatabase worker;
    QImage decoded;
    // A lambda connected without a context object runs directly in the emitting thread, so decoded
    // is already set when the signal's emission returns.
    QObject::connect(&worker, &CLogicCloudStorageImageDatabase::signal_decodeCloudImageResult,
                     [&](QString, int, QImage image) { decoded = image; });
    QList<double> decodeMs;
    QList<double> plainMs;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        worker.slot_decodeCloudImage(row.imageUrl, row.image_pwd, row.imageExpire, encrypted);
        decodeMs << timer.nsecsElapsed() / 1e6;
        timer.restart();
        // Scales to 92 x 52, the size that the check below also expects from the worker, so both
        // sides produce the same number of pixels.
        const QImage image = QImage::fromData(plain).scaled(92, 52, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        plainMs << timer.nsecsElapsed() / 1e6;
        if (image.isNull() || decoded.size() != QSize(92, 52)) {
            std::fprintf(stderr, "picture not decoded\n");
            return 1;
        }
    }
    std::printf(
        "  decrypt + scale per picture on the worker: median %.3f ms; plain decode + scale %.3f ms; ratio %.2f\n",
        MedianOf(decodeMs), MedianOf(plainMs), MedianOf(decodeMs) / MedianOf(plainMs));

    // 3. The day's picture results: one connection per browser against one per item.
    const QList<CUICloudStorageImageShowItemImage*> items = Items(pBrowser);
    const QImage picture = decoded;
    // Sends one result per row. With one receiver that makes 300 slot calls; with 300 items
    // connected it makes 300 * 300 = 90000.
    const auto deliver = [&] {
        QElapsedTimer timer;
        timer.start();
        for (const STRU_CLOUDIMAGE_INFO& result : rows) {
            emit store.signal_loadCloudImgResult(result.imageUrl, 0, picture);
        }
        return timer.nsecsElapsed() / 1e6;
    };
    const int iBrowserReceivers = store.ResultReceivers();
    const double browserMs = deliver();
    // Checked before any item is connected itself, so this delivery went through the browser's
    // connection.
    const bool bAllShown = std::all_of(items.cbegin(), items.cend(), [](auto* p) { return !p->Picture().isNull(); });
    // The browser is taken off first; otherwise its slot would be counted and timed along with
    // those of the items.
    store.ConnectLoadCloudImgResult(pBrowser, kResultSlot, false);
    for (CUICloudStorageImageShowItemImage* pItem : items) {
        store.ConnectLoadCloudImgResult(pItem, kResultSlot, true);
    }
    const int iItemReceivers = store.ResultReceivers();
    const double itemMs = deliver();
    // Puts the connections back as they were, so the browser is torn down in its normal state.
    for (CUICloudStorageImageShowItemImage* pItem : items) {
        store.ConnectLoadCloudImgResult(pItem, kResultSlot, false);
    }
    store.ConnectLoadCloudImgResult(pBrowser, kResultSlot, true);
    // Above 1 means that dispatching by address is faster: 45 ms with one connection per item
    // against 1.5 ms prints 30.0.
    std::printf(
        "  picture results of the day (%d): slot calls per result %d (one per item: %d); %.2f ms against %.2f ms, "
        "ratio %.1f; every item shown: %s\n",
        kThumbnails, iBrowserReceivers, iItemReceivers, browserMs, itemMs, itemMs / browserMs,
        bAllShown ? "yes" : "no");
    // Deleted by hand while the store, the registry and the application, which all live on the
    // stack, still exist.
    delete pBrowser;
    return 0;
}
