#pragma once
// FFmpeg's own log lines, routed once for the whole process: warnings and worse go to the standard error
// stream (in place of a debugger's output) behind the local time to the millisecond; quieter lines are
// dropped. The local recorder, the HLS downloader, the clip player and every media input install it.

#include <string>

namespace pbase {

void routeFFmpegLog();

// The status and "Location" header of the last HTTP reply that FFmpeg's http protocol reads on this thread
// while the watch lives (with the log routed), taken from the trace line FFmpeg logs for every reply header.
// An input opened with "max_redirects" 0 fails with AVERROR(EIO) on a redirect; the watch tells where it led.
class HttpReplyWatch {
public:
    HttpReplyWatch();
    ~HttpReplyWatch();
    HttpReplyWatch(const HttpReplyWatch&) = delete;
    HttpReplyWatch& operator=(const HttpReplyWatch&) = delete;

    // The reply's status code; 0 when no reply was read.
    int status() const { return m_status; }
    // The reply's "Location" value as sent (may be relative); empty without one.
    const std::string& location() const { return m_location; }

    // One header line of a reply, the status line first.
    void takeHeaderLine(const char* line);

private:
    HttpReplyWatch* m_previous = nullptr;
    int m_status = 0;
    std::string m_location;
};

}  // namespace pbase
