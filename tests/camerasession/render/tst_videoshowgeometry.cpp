// The letterbox rule shared by the video renderers and the painted mode.

#include <QTest>

#include "VideoShowBase.h"

// Checks the letterbox arithmetic without a renderer or window: Qt Test runs the check once per
// data row, each giving a frame size, a window size and the centred rectangle expected.
class TestVideoShowGeometry : public QObject {
    Q_OBJECT

private slots:
    void letterbox_data() {
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QRect>("dest");  // inclusive corners: the renderers' right and bottom are one more
        // Width limits: 400 * 720 / 1280 = 225 high, and half of the 75 left over truncates to 37.
        QTest::newRow("bars above and below") << QSize(1280, 720) << QSize(400, 300) << QRect(0, 37, 400, 225);
        QTest::newRow("bars left and right") << QSize(1280, 720) << QSize(800, 300) << QRect(133, 0, 533, 300);
        QTest::newRow("same aspect fills") << QSize(1920, 1080) << QSize(640, 360) << QRect(0, 0, 640, 360);
        QTest::newRow("portrait frame") << QSize(720, 1280) << QSize(400, 300) << QRect(116, 0, 168, 300);
        QTest::newRow("square into a tall window") << QSize(480, 480) << QSize(200, 400) << QRect(0, 100, 200, 200);
        // The height itself truncates here: 401 * 720 / 1280 = 225.56 becomes 225, and the 76 left
        // over halve evenly to 38.
        QTest::newRow("odd remainder truncates") << QSize(1280, 720) << QSize(401, 301) << QRect(0, 38, 401, 225);
        // A zero side must give the null QRect, at the origin with no width or height.
        QTest::newRow("zero frame width") << QSize(0, 720) << QSize(400, 300) << QRect();
        QTest::newRow("zero window height") << QSize(1280, 720) << QSize(400, 0) << QRect();
    }
    void letterbox() {
        QFETCH(QSize, frame);
        QFETCH(QSize, window);
        QFETCH(QRect, dest);
        QCOMPARE(videoshow::letterboxRect(frame.width(), frame.height(), window.width(), window.height()), dest);
    }
};

QTEST_GUILESS_MAIN(TestVideoShowGeometry)
#include "tst_videoshowgeometry.moc"
