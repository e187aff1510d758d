#pragma once
// FFmpeg's own log lines, routed once for the whole process: warnings and worse go to the standard error
// stream (in place of a debugger's output) behind the local time to the millisecond; quieter lines are
// dropped. The local recorder, the HLS downloader and the clip player all install it.

namespace pbase {

void routeFFmpegLog();

}  // namespace pbase
