#include "RendererProbe.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QProcess>

#include <memory>

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>

#include "file/RunPlaces.h"

namespace videoshow {

namespace {

// The probe starts a Qt program and makes one context: well under a second on a quiet machine, a few on a
// loaded one.
constexpr int kProbeFinishMs = 20000;
constexpr int kProbeKillMs = 5000;

// The child started by startRendererProbe, until its answer is read (GUI thread).
QProcess* g_pProbe = nullptr;
bool g_bProbeStarted = false;

}  // namespace

QString probeRendererHere() {
    QOpenGLContext context;
    if (!context.create()) {
        return QString();
    }
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface)) {
        return QString();
    }
    QOpenGLFunctions* functions = context.functions();
    const bool shaders = functions->hasOpenGLFeature(QOpenGLFunctions::Shaders);
    const auto* name = reinterpret_cast<const char*>(functions->glGetString(GL_RENDERER));
    const QString renderer = QString::fromLatin1(name ? name : "unnamed");
    context.doneCurrent();
    return shaders && QOpenGLContext::supportsThreadedOpenGL() ? renderer : QString();
}

void startRendererProbe() {
    if (g_bProbeStarted) {
        return;
    }
    g_bProbeStarted = true;
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/lumadesk-renderer-probe");
    if (!QFileInfo(program).isExecutable()) {
        return;
    }
    g_pProbe = new QProcess();
    // The child runs on this process's platform (which may have come from the command line).
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QGuiApplication::platformName());
    // Its application object is made where Qt makes no runtime folder of its own, as the client's was.
    for (const auto& variable : platform::noRuntimeFolderForQt()) {
        environment.insert(QString::fromStdString(variable.first), QString::fromStdString(variable.second));
    }
    g_pProbe->setProcessEnvironment(environment);
    g_pProbe->setStandardErrorFile(QProcess::nullDevice());
    // Its answer is of use to this run only: the kernel ends it with the client, however the client ends (a
    // crash included), so that it never runs on alone (in a driver that hangs, with folders the session has
    // since removed).
    g_pProbe->setChildProcessModifier([client = ::getpid()] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The client ended before the line above: nothing would end the probe.
        if (::getppid() != client) {
            ::_exit(127);
        }
    });
    g_pProbe->start(program, QStringList());
}

QString probeRendererInChild(bool* pRan) {
    *pRan = false;
    startRendererProbe();
    if (!g_pProbe) {
        return QString();
    }
    std::unique_ptr<QProcess> child(g_pProbe);
    g_pProbe = nullptr;
    if (child->state() != QProcess::NotRunning) {
        child->waitForFinished(kProbeFinishMs);
    }
    if (child->error() == QProcess::FailedToStart) {
        return QString();
    }
    *pRan = true;
    if (child->state() != QProcess::NotRunning) {
        // A driver that hangs there would hang here too: no usable context.
        child->kill();
        child->waitForFinished(kProbeKillMs);
        return QString();
    }
    if (child->exitStatus() != QProcess::NormalExit || child->exitCode() != 0) {
        return QString();
    }
    return QString::fromUtf8(child->readAllStandardOutput()).trimmed();
}

}  // namespace videoshow
