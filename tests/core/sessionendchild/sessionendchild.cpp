// The helper of tst_sessionend: a program that takes the termination signals as the client does, but whose quit
// never ends it, as an end held up by a thread it waits for. It says "ready" once its handlers are in, "quitting"
// each time its quit runs, and "alive" for each line it reads on its standard input.

#include <QApplication>
#include <QSocketNotifier>

#include <unistd.h>

#include <cstdio>

#include "SessionEnd.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    globalQuitOnTerminationSignals([] {
        std::printf("quitting\n");
        std::fflush(stdout);
    });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&input] {
        char acLine[256];
        const ssize_t iRead = ::read(STDIN_FILENO, acLine, sizeof acLine);
        if (iRead <= 0) {
            input.setEnabled(false);
            return;
        }
        std::printf("alive\n");
        std::fflush(stdout);
    });
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
