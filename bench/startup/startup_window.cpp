// The baseline of bench_startup: the least a Qt Widgets program does to put a window on screen (the
// application object and one plain top-level widget of the client's start size, shown). It writes the same
// start-up steps as the client when the bench asks for them.

#include <QApplication>
#include <QWidget>

#include "StartupMarks.h"

int main(int argc, char* argv[]) {
    globalStartupMark("main");
    QApplication app(argc, argv);
    globalStartupMark("application");
    QWidget window;
    window.resize(1024, 700);
    window.show();
    globalStartupMark("show");
    return app.exec();
}
