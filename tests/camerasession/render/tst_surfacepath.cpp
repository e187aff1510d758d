// Which path the live surfaces take: the rule over renderer names and the Set.ini value, and, on the X
// display the test runs on, the path a real surface takes by itself with nothing in Set.ini (under Xvfb
// that is Mesa's llvmpipe, a software renderer: the surface paints), and that a process that paints never
// loads the OpenGL driver for the choice.

#include <QApplication>
#include <QFile>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "GlobalSetting.h"
#include "UICameraShowWidget.h"
#include "log/QZLog.h"

using videoshow::SurfacePath;

namespace {

// GL_RENDERER of a context made here; null when none can be made.
QString rendererName() {
    QOpenGLContext context;
    if (!context.create()) {
        return QString();
    }
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!context.makeCurrent(&surface)) {
        return QString();
    }
    const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    const QString renderer = QString::fromLatin1(name ? name : "");
    context.doneCurrent();
    return renderer;
}

}  // namespace

class TestSurfacePath : public QObject {
    Q_OBJECT

    QTemporaryDir m_logFolder;

private slots:
    void initTestCase() {
        QVERIFY(m_logFolder.isValid());
        LogInit(m_logFolder.path().toStdWString());
        QString forced;
        QVERIFY(!globalReadSetting(QStringLiteral(DEF_SETTING_KEY_LIVEVIDEOPATH), forced));
    }

    // First, before anything here makes a context: the choice itself leaves no OpenGL driver (Mesa's
    // driver and its LLVM) mapped in a process whose surfaces paint.
    void paintingProcessLoadsNoDriver() {
        if (videoshow::openGLAvailable()) {
            QSKIP("a hardware renderer: the surfaces draw with OpenGL");
        }
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(maps.readAll());
        const QRegularExpression driver(QStringLiteral("\\S*(libLLVM|_dri\\.so|libgallium)\\S*"));
        const QRegularExpressionMatch loaded = driver.match(text);
        QVERIFY2(!loaded.hasMatch(), qPrintable(loaded.captured()));
    }

    void choice_data() {
        QTest::addColumn<bool>("contextUsable");
        QTest::addColumn<QString>("renderer");
        QTest::addColumn<QString>("forced");
        QTest::addColumn<bool>("openGL");
        const QString llvmpipe = QStringLiteral("llvmpipe (LLVM 15.0.6, 256 bits)");
        const QString intel = QStringLiteral("Mesa Intel(R) UHD Graphics 620 (KBL GT2)");
        QTest::newRow("llvmpipe paints") << true << llvmpipe << QString() << false;
        QTest::newRow("softpipe paints") << true << "softpipe" << QString() << false;
        QTest::newRow("swrast paints") << true << "Software Rasterizer (swrast)" << QString() << false;
        QTest::newRow("SwiftShader paints") << true << "Google SwiftShader" << QString() << false;
        QTest::newRow("Windows' GDI renderer paints") << true << "GDI Generic" << QString() << false;
        QTest::newRow("Intel keeps the shader") << true << intel << QString() << true;
        QTest::newRow("NVIDIA keeps the shader") << true << "NVIDIA GeForce GTX 1060/PCIe/SSE2" << QString() << true;
        QTest::newRow("AMD keeps the shader") << true << "AMD Radeon RX 580 (radeonsi, polaris10)" << QString() << true;
        QTest::newRow("no context paints") << false << QString() << QString() << false;
        QTest::newRow("forced OpenGL on llvmpipe") << true << llvmpipe << "opengl" << true;
        QTest::newRow("forced OpenGL, any case") << true << llvmpipe << "OpenGL" << true;
        QTest::newRow("forced painting on hardware") << true << intel << "Painted" << false;
        QTest::newRow("forced OpenGL without a context still paints") << false << QString() << "opengl" << false;
        QTest::newRow("an unknown value leaves the choice") << true << llvmpipe << "fast" << false;
        QTest::newRow("an unknown value on hardware") << true << intel << "fast" << true;
    }
    void choice() {
        QFETCH(bool, contextUsable);
        QFETCH(QString, renderer);
        QFETCH(QString, forced);
        QFETCH(bool, openGL);
        QCOMPARE(videoshow::chooseSurfacePath(contextUsable, renderer, forced) == SurfacePath::OpenGL, openGL);
    }

    // A surface shown on this display with nothing in Set.ini: the path follows the renderer, the choice
    // is logged once with the renderer's name, and a painting surface adds no line of its own.
    void surfaceTakesTheRenderersPath() {
        const QString renderer = rendererName();
        // Mesa's software renderers, as Xvfb gives them.
        const bool software =
            renderer.isNull() || renderer.contains(QRegularExpression("llvmpipe|softpipe|swrast",
                                                                      QRegularExpression::CaseInsensitiveOption));
        QWidget window;
        auto* surface = new CUICameraShowWidget(&window);
        surface->resize(320, 180);
        window.resize(320, 180);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        surface->ShowVideoWindow();
        auto* second = new CUICameraShowWidget(&window);
        second->ShowVideoWindow();
        if (software) {
            QTRY_VERIFY(!surface->IsUsingD3D());
            QTRY_VERIFY(!second->IsUsingD3D());
            QVERIFY(!surface->Renderer().Window());
        } else {
            QVERIFY(surface->IsUsingD3D());
            QVERIFY(surface->Renderer().Window());
        }
        QCOMPARE(videoshow::openGLAvailable(), !software);
        QFile log(m_logFolder.path() + "/VideoShow.log");
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(log.readAll());
        QCOMPARE(text.count("the live surfaces"), 1);
        if (!renderer.isNull()) {
            QVERIFY2(text.contains(renderer), qPrintable(text));
            QCOMPARE(text.count("the surface paints its pictures"), 0);
        }
        surface->HideVideoWindow();
        second->HideVideoWindow();
    }
};

QTEST_MAIN(TestSurfacePath)
#include "tst_surfacepath.moc"
