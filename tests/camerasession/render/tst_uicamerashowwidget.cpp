// The live video surface on a real X display: the OpenGL renderer (Mesa's software OpenGL under Xvfb) and
// the painted mode, as a user sees them in screen grabs: letterbox, background, overlay texts, the
// information toggle, pictures from a decode thread in order, resizing while pictures arrive, a grown
// window without its old picture, snapshots, double-clicks, and the fall-back to painting when OpenGL
// cannot draw.
//
// Built twice: tst_uicamerashowwidget runs with OpenGL (asked for in Set.ini, since Xvfb's software
// renderer would choose painting); tst_uicamerashowwidget_nogl runs with Qt's X11 OpenGL integration
// turned off, where no context can be made and every surface must paint.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <thread>

#include "GlobalSetting.h"
#include "I420ToRGB32.h"
#include "SurfaceFrameImage.h"
#include "SwscaleReference.h"
#include "UICameraShowWidget.h"
#include "VideoTestPictures.h"
#include "log/QZLog.h"

using namespace videotest;

namespace {

#ifdef VIDEO_TEST_WITHOUT_OPENGL
constexpr bool kOpenGL = false;
#else
constexpr bool kOpenGL = true;
#endif

// A window whose whole area is one video surface.
struct Tile {
    QWidget window;
    CUICameraShowWidget* surface = nullptr;

    // beforeShow runs before the renderer starts (a spy on what its thread emits must be in place by then).
    Tile(int width, int height, bool forcePainted, const std::function<void(CUICameraShowWidget*)>& beforeShow = {}) {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        surface = new CUICameraShowWidget;
        layout->addWidget(surface);
        window.resize(width, height);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) {
            qWarning("window not exposed");
        }
        if (beforeShow) {
            beforeShow(surface);
        }
        surface->ShowVideoWindow();
        if (forcePainted) {
            surface->slot_onD3DNotSupport();
        }
    }
    ~Tile() { surface->HideVideoWindow(); }

    QImage grab() const {
        return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    void setFrame(const std::vector<unsigned char>& picture, int width, int height) {
        surface->SetFrame(picture.data(), int(picture.size()), width, height);
    }
};

// The renderer's overlay geometry for a picture in `dest` (inclusive corners).
QRect rateRect(const QRect& dest) {
    const int right = dest.right() + 1;
    return QRect(QPoint(right - 85, dest.top() + 5), QPoint(right - 6, dest.top() + 34));
}

int textAdvance(const QString& text) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    return QFontMetrics(font).horizontalAdvance(text);
}

// Runs xdotool (real X input) while the event loop keeps serving the windows.
bool xdotool(const QStringList& args) {
    QProcess process;
    QSignalSpy finished(&process, &QProcess::finished);
    process.start("xdotool", args);
    return finished.wait(10000) && process.exitCode() == 0;
}

int maxTextureSize() {
    QOpenGLContext context;
    QOffscreenSurface surface;
    if (!context.create()) {
        return 0;
    }
    surface.setFormat(context.format());
    surface.create();
    context.makeCurrent(&surface);
    GLint size = 0;
    context.functions()->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    context.doneCurrent();
    return size;
}

QString readLog(const QString& folder) {
    QFile file(folder + "/VideoShow.log");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

class TestUICameraShowWidget : public QObject {
    Q_OBJECT

    QTemporaryDir m_logFolder;

private slots:
    void initTestCase() {
        QVERIFY(m_logFolder.isValid());
        LogInit(m_logFolder.path().toStdWString());
        // Software OpenGL (Xvfb) would choose painting by itself: the OpenGL path is asked for here.
        globalWriteSetting(QStringLiteral(DEF_SETTING_KEY_LIVEVIDEOPATH), QStringLiteral("opengl"));
        QCOMPARE(videoshow::openGLAvailable(), kOpenGL);
    }

    // The mode a surface ends up in: OpenGL where a context can be made, else painted, and painted for
    // good once the renderer has given up.
    void modeFollowsOpenGLAvailability() {
        const QString before = readLog(m_logFolder.path());
        std::unique_ptr<QSignalSpy> pSpy;
        Tile tile(400, 300, false, [&pSpy](CUICameraShowWidget* surface) {
            pSpy = std::make_unique<QSignalSpy>(surface, &CUICameraShowWidget::signal_onD3DNotSupport);
        });
        QSignalSpy& spy = *pSpy;
        if (kOpenGL) {
            QVERIFY(tile.surface->Renderer().Window());
            QVERIFY(tile.surface->IsUsingD3D());
        } else {
            QTRY_VERIFY(!tile.surface->IsUsingD3D());
            QCOMPARE(spy.count(), 1);
            QVERIFY(!tile.surface->IsVideoWindowShown());
            const QString added = readLog(m_logFolder.path()).mid(before.size());
            QCOMPARE(added.count("no OpenGL context can be made"), 1);
            // Showing again stays in painted mode and makes no renderer that would cover the pictures.
            tile.surface->ShowVideoWindow();
            QVERIFY(tile.surface->IsVideoWindowShown());
            QVERIFY(!tile.surface->IsUsingD3D());
            QVERIFY(!tile.surface->Renderer().Window());
            tile.setFrame(bandPicture(1280, 720), 1280, 720);
            QString why;
            QTRY_VERIFY2(showsBandPicture(tile.grab(), QRect(QPoint(0, 37), QPoint(399, 261)), &why), qPrintable(why));
            QCOMPARE(spy.count(), 1);
        }
    }

    void letterboxAndBackground_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("forcePainted");
        QTest::addColumn<QRect>("dest");
        // The renderer's (0, 37, 400, 262) and (133, 0, 666, 300), right and bottom exclusive.
        const QRect wide(QPoint(0, 37), QPoint(399, 261));
        const QRect narrow(QPoint(133, 0), QPoint(665, 299));
        QTest::newRow("400x300 renderer") << 400 << 300 << false << wide;
        QTest::newRow("800x300 renderer") << 800 << 300 << false << narrow;
        QTest::newRow("400x300 painted") << 400 << 300 << true << wide;
        QTest::newRow("800x300 painted") << 800 << 300 << true << narrow;
    }
    void letterboxAndBackground() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, forcePainted);
        QFETCH(QRect, dest);
        Tile tile(width, height, forcePainted);
        QCOMPARE(tile.surface->size(), QSize(width, height));
        tile.setFrame(bandPicture(1280, 720), 1280, 720);
        QString why;
        QTRY_VERIFY2(showsBandPicture(tile.grab(), dest, &why), qPrintable(why));
        QVERIFY(tile.surface->HasFrame());
        if (!tile.surface->IsUsingD3D()) {
            QCOMPARE(tile.surface->PaintedDestRect(), dest);
        }
    }

    // In painted mode a new picture repaints the surface alone: once it has a picture the surface paints
    // every pixel itself (the picture and the bars beside it), so the window beneath it is not painted again
    // with every picture, and the bars keep the background colour.
    void paintedPicturesRepaintTheSurfaceAlone() {
        Tile tile(800, 300, true);
        QCOMPARE(tile.surface->size(), QSize(800, 300));
        PaintCounter window;
        PaintCounter surface;
        tile.window.installEventFilter(&window);
        tile.surface->installEventFilter(&surface);
        const QRect dest(QPoint(133, 0), QPoint(665, 299));
        tile.setFrame(bandPicture(1280, 720), 1280, 720);
        QString why;
        QTRY_VERIFY2(showsBandPicture(tile.grab(), dest, &why), qPrintable(why));
        window.region = QRegion();
        for (int i = 0; i < 5; ++i) {
            const int before = surface.paints;
            tile.setFrame(flatPicture(1280, 720, Yuv{uchar(60 + 20 * i), 128, 128}), 1280, 720);
            QTRY_VERIFY(surface.paints > before);
        }
        // The window may be painted for its own reasons (its activation), but not where the surface is.
        QVERIFY(!window.region.intersects(tile.surface->geometry()));
        const QImage shown = tile.grab();
        QVERIFY(near(shown.pixel(60, 150), kBackground));
        QVERIFY(near(shown.pixel(740, 150), kBackground));
    }

    // Pictures of every size, odd widths and heights included, are shown as libswscale converts them (within
    // the rounding of the conversions and the shader's filtering), by the renderer and painted: no line drifts
    // sideways and no plane is read from the wrong place.
    void oddSizesAsLibswscaleConvertsThem_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("forcePainted");
        for (const QSize size : {QSize(345, 197), QSize(345, 196), QSize(344, 197), QSize(344, 196)}) {
            for (const bool painted : {false, true}) {
                QTest::addRow("%dx%d %s", size.width(), size.height(), painted ? "painted" : "renderer")
                    << size << painted;
            }
        }
    }
    void oddSizesAsLibswscaleConvertsThem() {
        QFETCH(QSize, size);
        QFETCH(bool, forcePainted);
        Tile tile(size.width(), size.height(), forcePainted);
        QCOMPARE(tile.surface->size(), size);
        tile.surface->SetSpeedTextVisible(false);
        const auto picture = gradientPicture(size.width(), size.height());
        tile.setFrame(picture, size.width(), size.height());
        const QImage reference = swscaleRGB(picture, size.width(), size.height());
        int difference = 0;
        QTRY_VERIFY2((difference = largestDifference(tile.grab(), QRect(QPoint(0, 0), size), reference)) <= 8,
                     qPrintable(QString::number(difference)));
    }

    // The two paths show the same pictures: the OpenGL shader against the fixed-point converter, linear
    // against the painter's scaling, the overlay hidden.
    void bothPathsAgree() {
        if (!kOpenGL) {
            QSKIP("one path only without OpenGL");
        }
        const auto picture = bandPicture(1280, 720);
        const QRect dest(QPoint(0, 37), QPoint(399, 261));
        QImage grabs[2];
        for (int painted = 0; painted < 2; ++painted) {
            Tile tile(400, 300, painted == 1);
            tile.surface->SetSpeedTextVisible(false);
            tile.setFrame(picture, 1280, 720);
            QString why;
            QTRY_VERIFY2(showsBandPicture(tile.grab(), dest, &why), qPrintable(why));
            grabs[painted] = tile.grab();
        }
        QCOMPARE(grabs[0].size(), grabs[1].size());
        qint64 total = 0;
        int far = 0;
        for (int y = 0; y < grabs[0].height(); ++y) {
            for (int x = 0; x < grabs[0].width(); ++x) {
                const QRgb a = grabs[0].pixel(x, y);
                const QRgb b = grabs[1].pixel(x, y);
                const int d = std::max(
                    {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
                total += d;
                far += d > 8;
            }
        }
        const double pixels = double(grabs[0].width()) * grabs[0].height();
        // Only the one-pixel seams between the colour regions may differ (filtering), and only there.
        QVERIFY2(far < pixels * 0.01, qPrintable(QString::number(far)));
        QVERIFY2(double(total) / pixels < 1.5, qPrintable(QString::number(double(total) / pixels)));
    }

    void rateOverlayAndInformation() {
        Tile tile(400, 300, false);
        const QRect dest(QPoint(0, 37), QPoint(399, 261));
        const QRect rate = rateRect(dest);
        const int right = dest.right() + 1;
        tile.setFrame(bandPicture(1280, 720), 1280, 720);
        QString why;
        QTRY_VERIFY2(showsBandPicture(tile.grab(), dest, &why), qPrintable(why));
        if (!tile.surface->IsUsingD3D()) {
            // Painted mode shows no overlay at all.
            QCOMPARE(leftmostWhite(tile.grab(), rate), -1);
            QVERIFY(near(tile.grab().pixel(50, dest.top() + 10), QColor(0, 0, 0)));
            return;
        }
        // "0k/s" right-aligned at the picture's top right until the rate first changes.
        QCOMPARE(tile.surface->Renderer().RateText(), QString("0k/s"));
        const int zeroLeft = right - 6 - textAdvance("0k/s");
        QTRY_VERIFY(std::abs(leftmostWhite(tile.grab(), rate) - zeroLeft) <= 3);
        tile.surface->SetSpeed(0);  // the same value: nothing changes
        tile.surface->SetSpeed(125);
        QTRY_COMPARE(tile.surface->Renderer().RateText(), QString("125KB/s"));
        const int rateLeft = right - 6 - textAdvance("125KB/s");
        QTRY_VERIFY(std::abs(leftmostWhite(tile.grab(), rate) - rateLeft) <= 3);

        // The information lines over a dark backdrop of 100 rows.
        const QPoint underBackdrop(dest.left() + dest.width() * 3 / 4, dest.top() + 90);
        QVERIFY(near(tile.grab().pixel(underBackdrop), kGreyRgb));
        tile.surface->SetCameraInfoTexts("Front door", "1920x1080", "P2P");
        QVERIFY(tile.surface->ToggleCameraInfo());
        const QRect firstLine(QPoint(dest.left(), dest.top()), QPoint(dest.left() + 120, dest.top() + 24));
        QTRY_VERIFY(leftmostWhite(tile.grab(), firstLine) >= 0);
        const QRgb darkened = tile.grab().pixel(underBackdrop);
        QVERIFY2(qRed(darkened) < 100 && qRed(darkened) > 50, qPrintable(QColor(darkened).name()));
        QVERIFY(!tile.surface->ToggleCameraInfo());
        QTRY_VERIFY(near(tile.grab().pixel(underBackdrop), kGreyRgb));
        QCOMPARE(leftmostWhite(tile.grab(), firstLine), -1);

        // Hiding the rate text hides the whole overlay, information included.
        tile.surface->ToggleCameraInfo();
        tile.surface->SetSpeedTextVisible(false);
        QTRY_COMPARE(leftmostWhite(tile.grab(), rate), -1);
        QCOMPARE(leftmostWhite(tile.grab(), firstLine), -1);
        QVERIFY(near(tile.grab().pixel(underBackdrop), kGreyRgb));
    }

    // ClearFrame forgets the picture in either mode: nothing of it is painted or handed out for a snapshot.
    void clearFrameLeavesTheBackground() {
        Tile tile(400, 300, false);
        tile.setFrame(bandPicture(1280, 720), 1280, 720);
        const QRect dest(QPoint(0, 37), QPoint(399, 261));
        QString why;
        QTRY_VERIFY2(showsBandPicture(tile.grab(), dest, &why), qPrintable(why));
        tile.surface->ClearFrame();
        QVERIFY(!tile.surface->HasFrame());
        QVERIFY(globalCopySurfaceFrame(tile.surface).isNull());
        QTRY_VERIFY(!showsBandPicture(tile.grab(), dest, &why));
        if (tile.surface->IsUsingD3D()) {
            QTRY_VERIFY(near(tile.grab().pixel(200, 200), kBackground));
            QVERIFY(near(tile.grab().pixel(350, 60), kBackground));  // no overlay without a picture
        }
        tile.setFrame(bandPicture(1280, 720), 1280, 720);
        QTRY_VERIFY2(showsBandPicture(tile.grab(), dest, &why), qPrintable(why));
    }

    // A decode thread delivers 50 numbered pictures at 25 a second; the screen shows them in order and
    // ends with the last.
    void picturesFromADecodeThreadInOrder_data() {
        QTest::addColumn<bool>("forcePainted");
        QTest::newRow("renderer") << false;
        QTest::newRow("painted") << true;
    }
    void picturesFromADecodeThreadInOrder() {
        QFETCH(bool, forcePainted);
        Tile tile(320, 180, forcePainted);
        constexpr int kCount = 50;
        std::vector<std::vector<unsigned char>> pictures;
        for (int i = 0; i < kCount; ++i) {
            pictures.push_back(flatPicture(640, 360, Yuv{uchar(16 + 4 * i), 128, 128}));
        }
        std::atomic<bool> sent{false};
        std::thread decoder([&] {
            auto next = std::chrono::steady_clock::now();
            for (const auto& picture : pictures) {
                tile.setFrame(picture, 640, 360);
                next += std::chrono::milliseconds(40);
                std::this_thread::sleep_until(next);
            }
            sent.store(true);
        });
        std::vector<int> seen;
        // The last picture has 20 s to show once the decoder has handed it over, however long a loaded
        // machine takes to run the decoder itself.
        QElapsedTimer sinceSent;
        while ((seen.empty() || seen.back() != kCount - 1) && !(sinceSent.isValid() && sinceSent.elapsed() >= 20000)) {
            if (!sinceSent.isValid() && sent.load()) {
                sinceSent.start();
            }
            const QRgb pixel = tile.grab().pixel(160, 90);
            // Grey levels only: not the background, nor the window's own colour before the first picture.
            const int index = int(std::lround(qGreen(pixel) / (76309.0 * 4 / 65536)));
            const bool grey = std::abs(qRed(pixel) - qGreen(pixel)) <= 2 && std::abs(qBlue(pixel) - qGreen(pixel)) <= 2;
            if (grey && index < kCount) {
                if (seen.empty() || seen.back() != index) {
                    seen.push_back(index);
                }
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        decoder.join();
        QString shown;
        for (int index : seen) {
            shown += QString::number(index) + ' ';
        }
        QVERIFY2(!seen.empty() && seen.back() == kCount - 1, qPrintable(shown));
        QVERIFY2(std::is_sorted(seen.begin(), seen.end()), qPrintable(shown));
        QVERIFY2(seen.size() >= 5, qPrintable(shown));
    }

    // Pictures of two sizes keep arriving while the window changes size; afterwards the last picture sits
    // letterboxed for the last size.
    void resizingWhilePicturesArrive_data() {
        QTest::addColumn<bool>("forcePainted");
        QTest::newRow("renderer") << false;
        QTest::newRow("painted") << true;
    }
    void resizingWhilePicturesArrive() {
        QFETCH(bool, forcePainted);
        Tile tile(400, 300, forcePainted);
        const auto wide = bandPicture(1280, 720);
        const auto square = bandPicture(480, 480);
        std::atomic<bool> done{false};
        std::thread decoder([&] {
            for (int i = 0; i < 120; ++i) {
                if ((i / 7) % 2) {
                    tile.setFrame(square, 480, 480);
                } else {
                    tile.setFrame(wide, 1280, 720);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            tile.setFrame(wide, 1280, 720);
            done.store(true);
        });
        const QSize sizes[] = {{800, 300}, {320, 240}, {640, 480}, {200, 400}, {400, 300}};
        for (int i = 0; !done.load(); ++i) {
            tile.window.resize(sizes[i % 5]);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 30);
        }
        decoder.join();
        // The window manager answers the earlier resizes after the last one, and each answer moves the window
        // back to an earlier size: the last size is asked for again until the X server holds the window at it.
        const QSize last(800, 300);
        QTRY_VERIFY2(
            [&] {
                if (tile.window.size() != last) {
                    tile.window.resize(last);
                }
                return tile.surface->size() == last && tile.grab().size() == last;
            }(),
            qPrintable(QString("window %1x%2 on the screen").arg(tile.grab().width()).arg(tile.grab().height())));
        QString why;
        QTRY_VERIFY2(showsBandPicture(tile.grab(), QRect(QPoint(133, 0), QPoint(665, 299)), &why), qPrintable(why));
    }

    // A video window that grows drops the picture laid out for its old size at once. Grabbed right after
    // the surface took its new size (before the renderer's next pass, mostly), a point of the old picture's
    // grey half, which the new layout gives to the red half, never shows that grey; then the new layout
    // shows. Run a few times, since the renderer also draws on its own.
    void grownWindowDropsTheOldPicture() {
        if (!kOpenGL) {
            QSKIP("the painted surface draws in its own paint event");
        }
        for (int i = 0; i < 5; ++i) {
            QWidget window;
            window.resize(800, 600);
            auto* surface = new CUICameraShowWidget(&window);
            surface->setGeometry(0, 0, 400, 300);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            surface->ShowVideoWindow();
            const auto picture = bandPicture(1280, 720);
            surface->SetFrame(picture.data(), int(picture.size()), 1280, 720);
            auto grab = [&window] {
                return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
            };
            QString why;
            QTRY_VERIFY2(showsBandPicture(grab().copy(0, 0, 400, 300), QRect(QPoint(0, 37), QPoint(399, 261)), &why),
                         qPrintable(why));
            surface->resize(800, 600);
            // A pass already under way when the window grew may still finish at the old layout; after it the
            // old picture is gone without a new picture arriving.
            QTRY_VERIFY2(!near(grab().pixel(300, 150), kGreyRgb, 20),
                         qPrintable(QString("pass %1, window %2x%3 on the screen, surface %4x%5")
                                        .arg(i)
                                        .arg(grab().width())
                                        .arg(grab().height())
                                        .arg(surface->width())
                                        .arg(surface->height())));
            QTRY_VERIFY2(showsBandPicture(grab(), QRect(QPoint(0, 75), QPoint(799, 524)), &why), qPrintable(why));
            surface->HideVideoWindow();
        }
    }

    // A picture handed packed or by a decoder's planes (lines padded, the padding holding anything) is kept
    // the same: the locked picture is the packed one, also where painting keeps it beside a smaller image.
    void lockCurrentFrame_data() {
        QTest::addColumn<bool>("forcePainted");
        QTest::addColumn<bool>("decoders");
        QTest::addColumn<QSize>("window");
        QTest::newRow("renderer, packed") << false << false << QSize(400, 300);
        QTest::newRow("renderer, decoder's planes") << false << true << QSize(400, 300);
        QTest::newRow("painted, packed") << true << false << QSize(400, 300);
        QTest::newRow("painted, decoder's planes") << true << true << QSize(400, 300);
        QTest::newRow("painted smaller, decoder's planes") << true << true << QSize(40, 30);
    }
    void lockCurrentFrame() {
        QFETCH(bool, forcePainted);
        QFETCH(bool, decoders);
        QFETCH(QSize, window);
        Tile tile(window.width(), window.height(), forcePainted);
        int width = -1;
        int height = -1;
        int size = -1;
        bool isI420 = false;
        unsigned char* bytes = tile.surface->LockCurrentFrame(&width, &height, &size, &isI420);
        QVERIFY(!bytes);
        QCOMPARE(width * height, 0);
        tile.surface->UnlockCurrentFrame();

        const auto picture = bandPicture(64, 36);
        // The same picture in lines of 96 (luma) and 48 (chroma) bytes.
        const I420Picture packed = I420Picture::Packed(picture.data(), 64, 36);
        const size_t starts[3] = {0, 96 * 36, 96 * 36 + 48 * 18};
        const int lineSizes[3] = {96, 48, 48};
        std::vector<unsigned char> lines(96 * 36 + 2 * 48 * 18, 0xEE);
        for (int plane = 0; plane < 3; ++plane) {
            for (int row = 0; row < (plane ? 18 : 36); ++row) {
                std::copy_n(packed.planes[plane] + row * packed.lineSizes[plane], plane ? 32 : 64,
                            lines.begin() + ptrdiff_t(starts[plane]) + row * lineSizes[plane]);
            }
        }
        const I420Picture decodersPicture{{lines.data(), lines.data() + starts[1], lines.data() + starts[2]},
                                          {lineSizes[0], lineSizes[1], lineSizes[2]},
                                          64,
                                          36,
                                          {}};
        // From another thread, as a decode thread would: the lock above must be free again.
        std::thread([&] {
            if (decoders) {
                tile.surface->SetFrame(decodersPicture);
            } else {
                tile.setFrame(picture, 64, 36);
            }
        }).join();
        bytes = tile.surface->LockCurrentFrame(&width, &height, &size, &isI420);
        QVERIFY(bytes);
        QCOMPARE(width, 64);
        QCOMPARE(height, 36);
        QCOMPARE(isI420, tile.surface->IsUsingD3D());
        if (isI420) {
            QCOMPARE(size, 64 * 36 * 3 / 2);
            QVERIFY(std::equal(picture.begin(), picture.end(), bytes));
        } else {
            QCOMPARE(size, 64 * 36 * 4);
            const QImage image(bytes, 64, 36, QImage::Format_RGB32);
            QCOMPARE(QColor(image.pixel(5, 30)), kRedRgb);
            QCOMPARE(QColor(image.pixel(60, 30)), kGreyRgb);
            QCOMPARE(QColor(image.pixel(5, 2)), QColor(0, 0, 0));
        }
        tile.surface->UnlockCurrentFrame();
    }

    // A picture from the decode thread while the surface switches to painting: the mode is read under the
    // image lock the switch holds, so the picture waits for the switch and is painted, not handed to the
    // renderer being destroyed.
    void pictureDuringTheSwitchToPainting() {
        if (!kOpenGL) {
            QSKIP("no renderer to switch from");
        }
        Tile tile(400, 300, false);
        QVERIFY(tile.surface->IsUsingD3D());
        const auto first = flatPicture(64, 36, kGrey);
        tile.setFrame(first, 64, 36);
        const auto during = bandPicture(32, 18);
        // The image lock alone held, as the switch holds it: both locks first, then the renderer's let go.
        auto& renderer = const_cast<CVideoShowD3D&>(tile.surface->Renderer());
        tile.surface->LockCurrentFrame(nullptr, nullptr, nullptr, nullptr);
        renderer.UnlockFrame();
        std::atomic<bool> delivered{false};
        std::thread decoder([&] {
            tile.setFrame(during, 32, 18);
            delivered = true;
        });
        // The picture must not get past the image lock while it is held.
        QTest::qWait(500);
        const bool deliveredUnderTheLock = delivered;
        tile.surface->slot_onD3DNotSupport();
        renderer.LockFrame(nullptr, nullptr, nullptr);
        tile.surface->UnlockCurrentFrame();
        decoder.join();
        QVERIFY(!deliveredUnderTheLock);
        QVERIFY(!tile.surface->IsUsingD3D());
        int width = 0;
        int height = 0;
        bool isI420 = true;
        QVERIFY(tile.surface->LockCurrentFrame(&width, &height, nullptr, &isI420));
        tile.surface->UnlockCurrentFrame();
        QCOMPARE(QSize(width, height), QSize(32, 18));
        QVERIFY(!isI420);
    }

    // A picture larger than its place is converted at the size it is shown at: it paints exactly as the
    // painter's own scaling of the whole converted picture did, the locked picture is still the whole one bit for
    // bit, and a new size (or device pixel ratio) converts the kept picture again for its new place. A shared
    // picture is kept by holding it.
    void paintedPictureAtItsShownSize() {
        std::mt19937 random(1213);
        std::vector<unsigned char> picture(1920 * 1080 * 3 / 2);
        for (auto& byte : picture) {
            byte = uchar(random());
        }
        QImage whole(1920, 1080, QImage::Format_RGB32);
        globalI420ToRGB32(picture.data(), picture.data() + 1920 * 1080, picture.data() + 1920 * 1080 * 5 / 4,
                          whole.bits(), 1920, 1080);
        // What the painted mode showed when it converted the whole picture: the painter's scaling of it.
        auto reference = [&](const QSize& window, const QRect& dest) {
            QImage image(window, QImage::Format_RGB32);
            QPainter painter(&image);
            painter.fillRect(image.rect(), kBackground);
            painter.drawImage(dest, whole);
            return image;
        };
        QWidget owner;
        videoshow::PaintedPicture painted;
        auto paintedAs = [&](const QSize& window) {
            QImage image(window, QImage::Format_RGB32);
            QPainter painter(&image);
            painted.Paint(painter);
            return image;
        };

        painted.SetWindowSize(QSize(520, 300));
        painted.SetFrame(&owner, picture.data(), int(picture.size()), 1920, 1080);
        const QRect tileDest(0, 4, 520, 292);
        QCOMPARE(painted.DestRect(), tileDest);
        QCOMPARE(painted.ImageSize(), tileDest.size());
        QCOMPARE(paintedAs(QSize(520, 300)), reference(QSize(520, 300), tileDest));

        int width = 0;
        int height = 0;
        int size = 0;
        const unsigned char* locked = painted.Lock(&width, &height, &size);
        QCOMPARE(QSize(width, height), QSize(1920, 1080));
        QCOMPARE(size, 1920 * 1080 * 4);
        QVERIFY(locked && QImage(locked, 1920, 1080, QImage::Format_RGB32) == whole);
        painted.Unlock();

        // A smaller window: the kept picture is converted again for it.
        painted.SetWindowSize(QSize(320, 180));
        QCOMPARE(painted.ImageSize(), QSize(320, 180));
        // A window larger than the picture: the whole picture, converted from the kept one, as before.
        painted.SetWindowSize(QSize(2000, 1200));
        QCOMPARE(painted.ImageSize(), QSize(1920, 1080));
        const QRect largeDest = painted.DestRect();
        QCOMPARE(paintedAs(QSize(2000, 1200)), reference(QSize(2000, 1200), largeDest));

        // Smaller again at twice the pixels: the next picture is converted for the device pixels.
        painted.SetWindowSize(QSize(520, 300), 2.0);
        painted.SetFrame(&owner, picture.data(), int(picture.size()), 1920, 1080);
        QCOMPARE(painted.ImageSize(), QSize(1040, 584));

        // A shared picture (a decoder's) is kept by holding its owner, not copied; blackening it leaves the
        // shared picture as it was.
        auto shared = std::make_shared<const std::vector<unsigned char>>(picture);
        I420Picture sharedPicture = I420Picture::Packed(shared->data(), 1920, 1080);
        sharedPicture.owner = shared;
        painted.SetFrame(&owner, sharedPicture);
        QCOMPARE(shared.use_count(), 3);  // here, in sharedPicture and in the painted picture
        locked = painted.Lock(&width, &height, &size);
        QVERIFY(locked && QImage(locked, 1920, 1080, QImage::Format_RGB32) == whole);
        painted.Unlock();

        painted.Zero();
        QVERIFY(*shared == picture);
        QCOMPARE(shared.use_count(), 2);
        locked = painted.Lock(&width, &height, &size);
        QVERIFY(locked);
        const QImage black(locked, 1920, 1080, QImage::Format_RGB32);
        QCOMPARE(QColor(black.pixel(0, 0)), QColor(0, 0, 0));
        QCOMPARE(QColor(black.pixel(1919, 1079)), QColor(0, 0, 0));
        painted.Unlock();
    }

    void doubleClickGoesThroughTheVideoWindow() {
        Tile tile(400, 300, false);
        tile.setFrame(bandPicture(1280, 720), 1280, 720);
        QSignalSpy spy(tile.surface, &CUICameraShowWidget::signal_videoshowDoubleClick);
        QTest::mouseDClick(tile.window.windowHandle(), Qt::RightButton, {}, QPoint(200, 150));
        QCOMPARE(spy.count(), 0);
        QTest::mouseDClick(tile.window.windowHandle(), Qt::LeftButton, {}, QPoint(200, 150));
        QTRY_COMPARE(spy.count(), 1);
        QTest::mouseDClick(tile.window.windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));  // on a bar
        QTRY_COMPARE(spy.count(), 2);
        // A real double-click of the X server over the picture, where the renderer's own window lies.
        const QPoint global = tile.surface->mapToGlobal(QPoint(200, 150));
        QVERIFY(xdotool({"mousemove", QString::number(global.x()), QString::number(global.y())}));
        QVERIFY(xdotool({"click", "--repeat", "2", "--delay", "60", "1"}));
        QTRY_COMPARE(spy.count(), 3);
    }

    // A picture the renderer cannot take (wider than the largest texture) makes the surface paint from
    // then on: one log line, one switch, no message box, and the picture after it is painted.
    void pictureTheRendererCannotTakeFallsBackOnce() {
        if (!kOpenGL) {
            QSKIP("needs OpenGL");
        }
        const int tooWide = maxTextureSize() + 16;
        QVERIFY(tooWide > 16 && tooWide <= 0xFFFF);
        const QString before = readLog(m_logFolder.path());
        Tile tile(400, 300, false);
        QSignalSpy spy(tile.surface, &CUICameraShowWidget::signal_onD3DNotSupport);
        // 600 rows: letterboxed into the window it still covers some rows, so the renderer must upload it.
        tile.setFrame(flatPicture(tooWide, 600, kGrey), tooWide, 600);
        QTRY_VERIFY(!tile.surface->IsUsingD3D());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(QApplication::topLevelWidgets().size(), 1);
        const QString added = readLog(m_logFolder.path()).mid(before.size());
        QCOMPARE(added.count("the picture is larger than the largest texture"), 1);
        tile.setFrame(bandPicture(1280, 720), 1280, 720);
        QString why;
        QTRY_VERIFY2(showsBandPicture(tile.grab(), QRect(QPoint(0, 37), QPoint(399, 261)), &why), qPrintable(why));
        QCOMPARE(spy.count(), 1);
    }
};

int main(int argc, char** argv) {
#ifdef VIDEO_TEST_WITHOUT_OPENGL
    // Qt's X11 platform without its OpenGL integration: no context can be made, as on a display without GLX.
    qputenv("QT_XCB_GL_INTEGRATION", "none");
#endif
    QApplication app(argc, argv);
    TestUICameraShowWidget test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_uicamerashowwidget.moc"
