#pragma once
// Logging layer: one thread-safe appender for every component of the client.
//
// Each call writes one line (local time to the millisecond, level, log name, source, text) into the named log file and
// into "NimboLumadeskIntl.log" in the folder given to LogInit. Calls made before LogInit are dropped (but those of
// qzlog::WriteWhenOpen). Secrets (tokens, signatures, passwords, PINs, keys...) are removed from every line before it
// is written, so no caller can log one by mistake. A line that comes again and again from the same place is written
// once and followed by one line that counts its repeats. A file that reaches kMaxLogFileBytes is renamed to "<name>.1"
// (replacing the older one) and started anew. The client's logs in the folder (the names its parts log under and
// those written by this run, each with its "<name>.1") stay within kMaxLogFolderBytes together: past it, the
// oldest of them go (the client's own log last). Other files in the folder are neither counted nor removed.

#include <cstddef>
#include <string>

enum enum_log_level {
    enum_log_level_info = 0,
    enum_log_level_warning = 2,
    enum_log_level_error = 3,
};

// Opens the log folder, which the caller has made (the client's is a root of the run, which only the decision of
// platform/file/RunPlaces.h makes): a missing one is not made, and its lines are lost. Later calls change the
// folder.
void LogInit(std::wstring strFolder);

void QZ_LOG(const std::wstring& strLogName, int iLevel, const std::string& strSource, const char* szFormat, ...)
    __attribute__((format(printf, 4, 5)));

namespace qzlog {
// The redaction applied to every line: values of secret query items and JSON members become "***".
std::string RedactSecrets(const std::string& strLine);
// Name of the file that receives every line.
inline constexpr const char* kClientLogName = "NimboLumadeskIntl.log";
// Ends a run of repeated lines now: its count is written and the next line is written whole, even if it is
// the same again. Runs at exit; readers that need the files complete (tests) call it too.
void FlushRepeatedLines();
// Size at which a log file is set aside as "<name>.1".
inline constexpr long kMaxLogFileBytes = 2 * 1024 * 1024;
// What the client's logs in the folder may hold together: the client's log and its older half, and room for
// two more logs at their largest beside them.
inline constexpr long long kMaxLogFolderBytes = 6 * kMaxLogFileBytes;
// A line of a log that another part of the program keeps apart from the client's own (the embedded
// browser's): secrets removed and cut as every line, written to that file alone, within the folder's bound.
// Dropped before LogInit.
void WriteOwnLine(const std::wstring& strLogName, const std::string& strLine);
// A line as QZ_LOG writes it, for what must reach the log even when it happens before LogInit (what the making
// of the log's own folder set aside): before LogInit it is kept, up to kMaxHeldLines, and written when a
// folder is opened.
void WriteWhenOpen(const std::wstring& strLogName, int iLevel, const std::string& strSource,
                   const std::string& strText);
inline constexpr size_t kMaxHeldLines = 64;
inline constexpr const char* kRotatedSuffix = ".1";
}  // namespace qzlog
