// The baseline of bench_startup: the least a Qt Widgets program does to put a window on screen (the
// application object and one plain top-level widget of the client's start size, shown).

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
