// The helper of tst_sessionend: a program that takes the termination signals as the client does, but whose quit
// never ends it, as an end held up by a thread it waits for. It says "ready" once its handlers are in, and
// "quitting" each time its quit runs.

#include <QApplication>

#include <cstdio>

#include "SessionEnd.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    globalQuitOnTerminationSignals([] {
        std::printf("quitting\n");
        std::fflush(stdout);
    });
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
