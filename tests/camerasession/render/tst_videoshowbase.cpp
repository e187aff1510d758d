// What the video renderers share: the letterbox rule and the frame store that decode threads fill.

#include <QTest>

#include <thread>
#include <vector>

#include "VideoShowBase.h"
#include "VideoShowDDraw.h"

namespace {

// The frame store's view of a renderer that was never created (no window, no render thread).
struct Stored {
    int width = 0;
    int height = 0;
    int size = 0;
    std::vector<unsigned char> bytes;
};

Stored stored(CVideoShowBase& renderer) {
    Stored result;
    unsigned char* data = renderer.LockFrame(&result.width, &result.height, &result.size);
    if (data) {
        result.bytes.assign(data, data + result.size);
    }
    renderer.UnlockFrame();
    return result;
}

}  // namespace

class TestVideoShowBase : public QObject {
    Q_OBJECT

private slots:
    void letterbox_data() {
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QRect>("dest");  // inclusive corners: the renderers' right and bottom are one more
        QTest::newRow("bars above and below") << QSize(1280, 720) << QSize(400, 300) << QRect(0, 37, 400, 225);
        QTest::newRow("bars left and right") << QSize(1280, 720) << QSize(800, 300) << QRect(133, 0, 533, 300);
        QTest::newRow("same aspect fills") << QSize(1920, 1080) << QSize(640, 360) << QRect(0, 0, 640, 360);
        QTest::newRow("portrait frame") << QSize(720, 1280) << QSize(400, 300) << QRect(116, 0, 168, 300);
        QTest::newRow("square into a tall window") << QSize(480, 480) << QSize(200, 400) << QRect(0, 100, 200, 200);
        QTest::newRow("odd remainder truncates") << QSize(1280, 720) << QSize(401, 301) << QRect(0, 38, 401, 225);
        QTest::newRow("zero frame width") << QSize(0, 720) << QSize(400, 300) << QRect();
        QTest::newRow("zero window height") << QSize(1280, 720) << QSize(400, 0) << QRect();
    }
    void letterbox() {
        QFETCH(QSize, frame);
        QFETCH(QSize, window);
        QFETCH(QRect, dest);
        QCOMPARE(videoshow::letterboxRect(frame.width(), frame.height(), window.width(), window.height()), dest);
    }

    // Zero sides are ignored, a picture longer than width x height x 3 / 2 is dropped (a shorter one is
    // taken as far as it goes), a size change makes a new buffer.
    void frameStoreTakesOrDropsPictures() {
        CVideoShowDDraw renderer;
        QVERIFY(!renderer.HasFrame());
        const std::vector<unsigned char> picture(4 * 2 * 3 / 2, 7);
        renderer.SetFrame(picture.data(), unsigned(picture.size()), 0, 2);
        renderer.SetFrame(picture.data(), unsigned(picture.size()), 4, 0);
        QVERIFY(!renderer.HasFrame());
        QCOMPARE(stored(renderer).size, 0);

        std::thread([&] { renderer.SetFrame(picture.data(), unsigned(picture.size()), 4, 2); }).join();
        QVERIFY(renderer.HasFrame());
        Stored now = stored(renderer);
        QCOMPARE(now.width, 4);
        QCOMPARE(now.height, 2);
        QCOMPARE(now.size, 12);
        QVERIFY(now.bytes == picture);

        const std::vector<unsigned char> longer(13, 9);
        renderer.SetFrame(longer.data(), unsigned(longer.size()), 4, 2);
        QVERIFY(stored(renderer).bytes == picture);

        const std::vector<unsigned char> shorter(5, 3);
        renderer.SetFrame(shorter.data(), unsigned(shorter.size()), 4, 2);
        now = stored(renderer);
        QCOMPARE(now.bytes[4], uchar(3));
        QCOMPARE(now.bytes[5], uchar(7));

        const std::vector<unsigned char> bigger(8 * 4 * 3 / 2, 1);
        renderer.SetFrame(bigger.data(), unsigned(bigger.size()), 8, 4);
        now = stored(renderer);
        QCOMPARE(now.width, 8);
        QCOMPARE(now.size, 48);
        QVERIFY(now.bytes == bigger);

        renderer.ClearFrame();
        QVERIFY(!renderer.HasFrame());
        QCOMPARE(stored(renderer).size, 0);  // the picture is forgotten, not kept for snapshots
    }

    // An odd size keeps the last row and column of its chroma planes; a size whose store an int cannot
    // count is dropped, the stored picture kept.
    void frameStoreSizes() {
        CVideoShowDDraw renderer;
        const std::vector<unsigned char> odd(5 * 3 + 2 * 3 * 2, 4);
        renderer.SetFrame(odd.data(), unsigned(odd.size()), 5, 3);
        Stored now = stored(renderer);
        QCOMPARE(now.size, 27);
        QVERIFY(now.bytes == odd);
        const std::vector<unsigned char> tiny(16, 1);
        renderer.SetFrame(tiny.data(), unsigned(tiny.size()), 0xFFFF, 0xFFFF);
        now = stored(renderer);
        QCOMPARE(now.width, 5);
        QCOMPARE(now.size, 27);
    }
};

QTEST_GUILESS_MAIN(TestVideoShowBase)
#include "tst_videoshowbase.moc"
