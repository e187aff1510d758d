// lumadesk-renderer-probe: makes an OpenGL context on the platform and display it is given, prints the
// renderer's name on one line and ends with 0; ends with 1 when no context with shaders, usable from
// other threads, can be made. The client runs it so that its own process never loads the driver when it
// does not draw with OpenGL (RendererProbe.h).

#include <QGuiApplication>

#include <cstdio>

#include "RendererProbe.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString renderer = videoshow::probeRendererHere();
    if (renderer.isNull()) {
        return 1;
    }
    std::printf("%s\n", renderer.toUtf8().constData());
    return 0;
}
