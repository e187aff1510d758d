#include "media/FFLog.h"

#include <strings.h>
#include <sys/time.h>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

#include "media/MediaLibrary.h"

namespace pbase {

namespace {

// A message is formatted into at most this many bytes.
constexpr size_t kMessageBytes = 1024;
// The format of the trace line FFmpeg's http protocol logs for each header line of a reply.
constexpr const char* kHeaderTrace = "header='%s'\n";

thread_local HttpReplyWatch* t_watch = nullptr;

void logCallback(void*, int level, const char* format, va_list arguments) {
    if (level > AV_LOG_WARNING) {
        if (t_watch && level == AV_LOG_TRACE && format && std::strcmp(format, kHeaderTrace) == 0) {
            t_watch->takeHeaderLine(va_arg(arguments, const char*));
        }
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
    // Done once the libraries are there: the stand-ins of a missing module must not take the one time.
    if (!loadMediaLibrary()) {
        return;
    }
    static std::once_flag once;
    std::call_once(once, [] {
        mediaLibrary().av_log_set_flags(AV_LOG_SKIP_REPEATED);
        mediaLibrary().av_log_set_callback(&logCallback);
    });
}

HttpReplyWatch::HttpReplyWatch() : m_previous(t_watch) {
    t_watch = this;
}

HttpReplyWatch::~HttpReplyWatch() {
    t_watch = m_previous;
}

void HttpReplyWatch::takeHeaderLine(const char* line) {
    if (!line) {
        return;
    }
    if (std::strncmp(line, "HTTP/", 5) == 0) {
        const char* code = std::strchr(line, ' ');
        m_status = code ? std::atoi(code + 1) : 0;
        m_location.clear();
    } else if (::strncasecmp(line, "Location:", 9) == 0) {
        std::string value = line + 9;
        const size_t first = value.find_first_not_of(" \t");
        const size_t last = value.find_last_not_of(" \t\r");
        m_location = first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
    }
}

}  // namespace pbase
