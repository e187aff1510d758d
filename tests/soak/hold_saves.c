/* Test equipment for scripts/kill-restart, preloaded into the shipped program (LD_PRELOAD): while the file
 * named by LUMADESK_HOLD_SAVES exists, the rename that completes one of the client's saves (its temporary
 * file, ending in ".saving") waits, for at most 60 s, so that a kill lands inside the save. Every other
 * rename, and every rename while the file does not exist, goes through at once. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

int rename(const char* from, const char* to) {
    static int (*real_rename)(const char*, const char*);
    if (!real_rename) {
        real_rename = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    }
    const char* hold = getenv("LUMADESK_HOLD_SAVES");
    const size_t length = strlen(from);
    const char suffix[] = ".saving";
    if (hold && length >= sizeof suffix && strcmp(from + length - (sizeof suffix - 1), suffix) == 0) {
        const struct timespec step = {0, 100 * 1000 * 1000};
        for (int i = 0; i < 600 && access(hold, F_OK) == 0; ++i) {
            nanosleep(&step, NULL);
        }
    }
    return real_rename(from, to);
}
