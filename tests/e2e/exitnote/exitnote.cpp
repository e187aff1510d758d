// Runs a program as its child and notes in a file the child's process id ("pid N"), then how it ended ("exit N"
// or "signal N"). A shell on a terminal runs it as its foreground job: it stays in the job's process group, so
// the terminal's signals reach the program as they would without it, and it outlives those signals itself.
//   exitnote <file> <program> [arguments]

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <initializer_list>

namespace {
void Untouched(int) {}
}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: exitnote <file> <program> [arguments]\n");
        return 2;
    }
    // Caught, not ignored: the program, which would inherit an ignored signal, gets each at its default action.
    struct sigaction action {};
    action.sa_handler = Untouched;
    ::sigemptyset(&action.sa_mask);
    for (int iSignal : {SIGHUP, SIGINT, SIGTERM}) {
        ::sigaction(iSignal, &action, nullptr);
    }
    FILE* pNote = std::fopen(argv[1], "we");
    if (!pNote) {
        return 2;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::execv(argv[2], argv + 2);
        ::_exit(127);
    }
    std::fprintf(pNote, "pid %d\n", int(child));
    std::fflush(pNote);
    int iStatus = 0;
    while (::waitpid(child, &iStatus, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(iStatus)) {
        std::fprintf(pNote, "signal %d\n", WTERMSIG(iStatus));
    } else {
        std::fprintf(pNote, "exit %d\n", WEXITSTATUS(iStatus));
    }
    return std::fclose(pNote) == 0 ? 0 : 2;
}
