#include "media/FFLog.h"

#include <sys/time.h>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

#include "media/MediaLibrary.h"

namespace pbase {

namespace {

// A message is formatted into at most this many bytes.
constexpr size_t kMessageBytes = 1024;

void logCallback(void*, int level, const char* format, va_list arguments) {
    if (level > AV_LOG_WARNING) {
        return;
    }
    char message[kMessageBytes];
    std::vsnprintf(message, sizeof message, format, arguments);
    size_t length = std::strlen(message);
    while (length > 0 && message[length - 1] == '\n') {
        message[--length] = '\0';
    }
    if (length == 0) {
        return;
    }
    timeval now{};
    ::gettimeofday(&now, nullptr);
    tm local{};
    ::localtime_r(&now.tv_sec, &local);
    std::fprintf(stderr, "%04d-%02d-%02d %02d:%02d:%02d.%03d %s\n", local.tm_year + 1900, local.tm_mon + 1,
                 local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(now.tv_usec / 1000),
                 message);
}

}  // namespace

void routeFFmpegLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        mediaLibrary().av_log_set_flags(AV_LOG_SKIP_REPEATED);
        mediaLibrary().av_log_set_callback(&logCallback);
    });
}

}  // namespace pbase
