// The alert viewer's video surface: its software renderer (render thread, letterbox, background, no
// overlay), the widget's own painted mode when the renderer gives up, a new try on every showing,
// ClearFrame in painted mode, a picture size change mid-clip, a picture that comes in the middle of the render
// thread's pass, a picture too large for the memory left, snapshots and double-clicks.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <thread>

#include <unistd.h>

#include "MemoryLimit.h"
#include "SwscaleReference.h"
#include "UICameraShowWidgetDDraw.h"
#include "VideoTestPictures.h"

using namespace videotest;

namespace {

struct Viewer {
    QWidget window;
    CUICameraShowWidgetDDraw* surface = nullptr;

    Viewer(int width, int height) {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        surface = new CUICameraShowWidgetDDraw;
        layout->addWidget(surface);
        window.resize(width, height);
        window.show();
        surface->ShowVideoWindow();
    }
    ~Viewer() { surface->HideVideoWindow(); }

    QImage grab() const { return const_cast<QWidget&>(window).grab().toImage().convertToFormat(QImage::Format_RGB32); }
    void setFrame(const std::vector<unsigned char>& picture, int width, int height) {
        surface->SetFrame(picture.data(), int(picture.size()), width, height);
    }
    // The renderer gives up, reporting from its own thread as it would.
    void rendererFails() {
        std::thread([this] { surface->OnDDrawNotSupport(); }).join();
    }
};

const QRect kWide(QPoint(0, 37), QPoint(399, 261));

// The renderer with its flags in view: a test can tell when the render thread has taken a piece of work.
class ProbedRenderer : public CVideoShowDDraw {
public:
    using CVideoShowBase::TestFlag;

    // Holds the frame lock once the render thread has taken a new window size and waits for that lock. The
    // thread may be waiting for the lock at another step when it is taken: then it is let go and taken again.
    bool HoldLockAsTheResizeIsTaken(const QRect& rect) {
        for (int attempt = 0; attempt < 10; ++attempt) {
            LockFrame(nullptr, nullptr, nullptr);
            SetWindowRect(rect);
            if (QTest::qWaitFor([this] { return !TestFlag(videoshow::kFlagResize); }, 2000)) {
                return true;
            }
            UnlockFrame();
        }
        return false;
    }
};

// The CPU time, in milliseconds, that the threads of this process named threadName have used so far; -1 when
// no such thread runs.
qint64 threadCpuMs(const QByteArray& threadName) {
    qint64 ticks = -1;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(tid + "/comm"));
        QFile stat(tasks.filePath(tid + "/stat"));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != threadName ||
            !stat.open(QIODevice::ReadOnly)) {
            continue;
        }
        // After the name in brackets: state, then the 11th and 12th fields are utime and stime.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        ticks = qMax<qint64>(ticks, 0) + fields.value(11).toLongLong() + fields.value(12).toLongLong();
    }
    return ticks < 0 ? -1 : ticks * 1000 / ::sysconf(_SC_CLK_TCK);
}

}  // namespace

class TestUICameraShowWidgetDDraw : public QObject {
    Q_OBJECT

private slots:
    void letterboxWithoutOverlay_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("painted");
        QTest::addColumn<QRect>("dest");
        const QRect narrow(QPoint(133, 0), QPoint(665, 299));
        QTest::newRow("400x300 renderer") << 400 << false << kWide;
        QTest::newRow("800x300 renderer") << 800 << false << narrow;
        QTest::newRow("400x300 painted") << 400 << true << kWide;
        QTest::newRow("800x300 painted") << 800 << true << narrow;
    }
    void letterboxWithoutOverlay() {
        QFETCH(int, width);
        QFETCH(bool, painted);
        QFETCH(QRect, dest);
        Viewer viewer(width, 300);
        if (painted) {
            viewer.rendererFails();
            QTRY_VERIFY(!viewer.surface->IsUsingDDraw());
        }
        viewer.setFrame(bandPicture(1280, 720), 1280, 720);
        QString why;
        QTRY_VERIFY2(showsBandPicture(viewer.grab(), dest, &why), qPrintable(why));
        QCOMPARE(leftmostWhite(viewer.grab(), QRect(QPoint(dest.right() - 85, dest.top() + 5),
                                                    QPoint(dest.right() - 5, dest.top() + 34))),
                 -1);
        QVERIFY(near(viewer.grab().pixel(dest.left() + 20, dest.top() + 10), QColor(0, 0, 0)));
    }

    // Clip pictures of every size, odd widths and heights included, are shown as libswscale converts them
    // (within the rounding of the two conversions), by the renderer and by the painted mode: no line drifts
    // sideways and no plane is read from the wrong place.
    void oddSizesAsLibswscaleConvertsThem_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("painted");
        for (const QSize size : {QSize(345, 197), QSize(345, 196), QSize(344, 197), QSize(344, 196)}) {
            for (const bool painted : {false, true}) {
                QTest::addRow("%dx%d %s", size.width(), size.height(), painted ? "painted" : "renderer")
                    << size << painted;
            }
        }
    }
    void oddSizesAsLibswscaleConvertsThem() {
        QFETCH(QSize, size);
        QFETCH(bool, painted);
        Viewer viewer(size.width(), size.height());
        QVERIFY(QTest::qWaitForWindowExposed(&viewer.window));
        QCOMPARE(viewer.surface->size(), size);
        if (painted) {
            viewer.rendererFails();
            QTRY_VERIFY(!viewer.surface->IsUsingDDraw());
        }
        const auto picture = gradientPicture(size.width(), size.height());
        viewer.setFrame(picture, size.width(), size.height());
        const QImage reference = swscaleRGB(picture, size.width(), size.height());
        int difference = 0;
        QTRY_VERIFY2((difference = largestDifference(viewer.grab(), QRect(QPoint(0, 0), size), reference)) <= 8,
                     qPrintable(QString::number(difference)));
    }

    // The first picture, with its size, comes while the render thread is in the middle of a pass (here: it
    // has taken a new window size and waits for the frame lock): it is shown, not a black surface of its size.
    void pictureThatComesMidPassIsShown() {
        const QSize size(344, 196);
        QWidget window;
        window.resize(size);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ProbedRenderer renderer;
        QVERIFY(renderer.Create(&window, window.rect(), nullptr));
        renderer.ShowWindow(true);
        QTRY_VERIFY(!renderer.TestFlag(videoshow::kFlagInit));
        QVERIFY(renderer.HoldLockAsTheResizeIsTaken(window.rect()));
        const auto picture = gradientPicture(size.width(), size.height());
        renderer.SetFrame(picture.data(), unsigned(picture.size()), size.width(), size.height());
        renderer.UnlockFrame();
        const QImage reference = swscaleRGB(picture, size.width(), size.height());
        int difference = 0;
        QTRY_VERIFY2_WITH_TIMEOUT(
            (difference = largestDifference(window.grab().toImage().convertToFormat(QImage::Format_RGB32),
                                            QRect(QPoint(0, 0), size), reference)) <= 8,
            qPrintable(QString::number(difference)), 10000);
        renderer.Destroy();
    }

    // Before a picture the renderer's window shows the background colour.
    void backgroundBeforeThePicture() {
        Viewer viewer(400, 300);
        QTRY_VERIFY(near(viewer.grab().pixel(200, 150), kBackground));
        QVERIFY(!viewer.surface->HasFrame());
    }

    void rendererIsTriedAgainOnEveryShowing() {
        Viewer viewer(400, 300);
        QSignalSpy spy(viewer.surface, &CUICameraShowWidgetDDraw::signal_OnDDrawNotSupport);
        viewer.setFrame(bandPicture(1280, 720), 1280, 720);
        viewer.rendererFails();
        QTRY_VERIFY(!viewer.surface->IsUsingDDraw());
        QCOMPARE(spy.count(), 1);
        QVERIFY(!viewer.surface->IsVideoWindowShown());
        QVERIFY(!viewer.surface->Renderer().Window());
        // The picture the renderer held is painted by the widget now.
        QVERIFY(viewer.surface->HasFrame());
        QString why;
        QTRY_VERIFY2(showsBandPicture(viewer.grab(), kWide, &why), qPrintable(why));

        viewer.surface->HideVideoWindow();
        viewer.surface->ShowVideoWindow();
        QVERIFY(viewer.surface->IsUsingDDraw());
        QVERIFY(viewer.surface->IsVideoWindowShown());
        QVERIFY(viewer.surface->Renderer().Window());
        viewer.setFrame(bandPicture(1280, 720), 1280, 720);
        QTRY_VERIFY2(showsBandPicture(viewer.grab(), kWide, &why), qPrintable(why));
        int width = 0;
        int height = 0;
        bool isI420 = false;
        QVERIFY(viewer.surface->LockCurrentFrame(&width, &height, nullptr, &isI420));
        viewer.surface->UnlockCurrentFrame();
        QVERIFY(isI420);
        QCOMPARE(QSize(width, height), QSize(1280, 720));
    }

    // In painted mode a new picture repaints the surface alone, not the window beneath it; the bars keep
    // the background colour. Shown again, the renderer draws as before.
    void paintedPicturesRepaintTheSurfaceAlone() {
        Viewer viewer(800, 300);
        viewer.rendererFails();
        QTRY_VERIFY(!viewer.surface->IsUsingDDraw());
        PaintCounter window;
        PaintCounter surface;
        viewer.window.installEventFilter(&window);
        viewer.surface->installEventFilter(&surface);
        const QRect dest(QPoint(133, 0), QPoint(665, 299));
        viewer.setFrame(bandPicture(1280, 720), 1280, 720);
        QString why;
        QTRY_VERIFY2(showsBandPicture(viewer.grab(), dest, &why), qPrintable(why));
        window.region = QRegion();
        for (int i = 0; i < 5; ++i) {
            const int before = surface.paints;
            viewer.setFrame(flatPicture(1280, 720, Yuv{uchar(60 + 20 * i), 128, 128}), 1280, 720);
            QTRY_VERIFY(surface.paints > before);
        }
        // The window may be painted for its own reasons (its activation), but not where the surface is.
        QVERIFY(!window.region.intersects(viewer.surface->geometry()));
        QVERIFY(near(viewer.grab().pixel(60, 150), kBackground));

        viewer.surface->HideVideoWindow();
        viewer.surface->ShowVideoWindow();
        QVERIFY(viewer.surface->IsUsingDDraw());
        viewer.setFrame(bandPicture(1280, 720), 1280, 720);
        QTRY_VERIFY2(showsBandPicture(viewer.grab(), dest, &why), qPrintable(why));
    }

    // In painted mode ClearFrame blackens the picture, seen at the next repaint.
    void clearFrameInPaintedModeBlackens() {
        Viewer viewer(400, 300);
        viewer.rendererFails();
        QTRY_VERIFY(!viewer.surface->IsUsingDDraw());
        viewer.setFrame(bandPicture(1280, 720), 1280, 720);
        QString why;
        QTRY_VERIFY2(showsBandPicture(viewer.grab(), kWide, &why), qPrintable(why));
        viewer.surface->ClearFrame();
        const QImage cleared = viewer.grab();
        QVERIFY(near(cleared.pixel(100, 200), QColor(0, 0, 0)));
        QVERIFY(near(cleared.pixel(300, 200), QColor(0, 0, 0)));
        QVERIFY(near(cleared.pixel(100, 10), kBackground));
        QVERIFY(viewer.surface->HasFrame());
    }

    // ClearFrame with the renderer: only the background until the next picture.
    void clearFrameWithTheRenderer() {
        Viewer viewer(400, 300);
        viewer.setFrame(bandPicture(1280, 720), 1280, 720);
        QString why;
        QTRY_VERIFY2(showsBandPicture(viewer.grab(), kWide, &why), qPrintable(why));
        viewer.surface->ClearFrame();
        QVERIFY(!viewer.surface->HasFrame());
        QTRY_VERIFY(near(viewer.grab().pixel(100, 200), kBackground));
        viewer.setFrame(bandPicture(1280, 720), 1280, 720);
        QTRY_VERIFY2(showsBandPicture(viewer.grab(), kWide, &why), qPrintable(why));
    }

    void pictureSizeChangesMidClip() {
        Viewer viewer(400, 300);
        viewer.setFrame(bandPicture(1280, 720), 1280, 720);
        QString why;
        QTRY_VERIFY2(showsBandPicture(viewer.grab(), kWide, &why), qPrintable(why));
        std::thread([&] { viewer.setFrame(bandPicture(480, 480), 480, 480); }).join();
        QTRY_VERIFY2(showsBandPicture(viewer.grab(), QRect(50, 0, 300, 300), &why), qPrintable(why));
        int width = 0;
        int height = 0;
        int size = 0;
        QVERIFY(viewer.surface->LockCurrentFrame(&width, &height, &size, nullptr));
        viewer.surface->UnlockCurrentFrame();
        QCOMPARE(QSize(width, height), QSize(480, 480));
        QCOMPARE(size, 480 * 480 * 3 / 2);
    }

    // A picture whose converted copy does not fit in the memory left (here the process may map 272 MiB more:
    // the renderer's 96 MiB store of the 8000 x 8000 picture fits, its 250 MiB surface does not): the renderer
    // gives up at once instead of trying again pass after pass at full speed, and the widget paints the
    // picture itself, converted at the size it is shown at.
    void pictureTooLargeForMemoryIsPainted() {
        if (!addressSpaceLimitAvailable()) {
            QSKIP("no address space limit under a sanitizer");
        }
        Viewer viewer(400, 300);
        QVERIFY(QTest::qWaitForWindowExposed(&viewer.window));
        QTRY_VERIFY(near(viewer.grab().pixel(200, 150), kBackground));
        QTRY_VERIFY(threadCpuMs("VIDEO_RENDER") >= 0);  // the render thread has named itself
        const int side = 8000;
        const auto picture = bandPicture(side, side);
        const CAddressSpaceLimit limit(272);
        QVERIFY(limit.IsSet());
        QSignalSpy spy(viewer.surface, &CUICameraShowWidgetDDraw::signal_OnDDrawNotSupport);
        viewer.setFrame(picture, side, side);
        // Until the widget paints, or until the render thread has spent two seconds of a CPU on the picture.
        qint64 cpuMs = 0;
        (void)QTest::qWaitFor(
            [&] { return !viewer.surface->IsUsingDDraw() || (cpuMs = threadCpuMs("VIDEO_RENDER")) > 2000; }, 120000);
        QVERIFY2(!viewer.surface->IsUsingDDraw(),
                 qPrintable(QString("the renderer still tries to draw; its thread used %1 ms of a CPU").arg(cpuMs)));
        QCOMPARE(spy.count(), 1);
        QTRY_COMPARE(threadCpuMs("VIDEO_RENDER"), qint64(-1));
        QString why;
        QTRY_VERIFY2(showsBandPicture(viewer.grab(), QRect(50, 0, 300, 300), &why), qPrintable(why));
    }

    void resizeFollowsTheWindow() {
        Viewer viewer(400, 300);
        viewer.setFrame(bandPicture(1280, 720), 1280, 720);
        viewer.window.resize(800, 300);
        QString why;
        QTRY_VERIFY2(showsBandPicture(viewer.grab(), QRect(QPoint(133, 0), QPoint(665, 299)), &why), qPrintable(why));
    }

    void leftDoubleClickOnly() {
        Viewer viewer(400, 300);
        QSignalSpy spy(viewer.surface, &CUICameraShowWidgetDDraw::signal_videoshowDoubleClick);
        QTest::mouseDClick(viewer.window.windowHandle(), Qt::RightButton, {}, QPoint(200, 150));
        QCOMPARE(spy.count(), 0);
        QTest::mouseDClick(viewer.window.windowHandle(), Qt::LeftButton, {}, QPoint(200, 150));
        QTRY_COMPARE(spy.count(), 1);
    }
};

QTEST_MAIN(TestUICameraShowWidgetDDraw)
#include "tst_uicamerashowwidgetddraw.moc"
