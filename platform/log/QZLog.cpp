#include "log/QZLog.h"

#include "file/OwnEntry.h"
#include "file/RunPlaces.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace {

// Names whose values never reach a log file, written without separators and in lower case. A key is secret
// when its last words (split at "_", "-", "." and at camel-case humps) spell one of them, so "video_pwd",
// "accessToken", "X-Amz-Signature", "Token_Secret" and "aes_key" are caught by the name they end with.
const char* const kSecretNames[] = {
    "token",      "secret",      "hmac",       "signature", "password",    "passwd",       "pwd",
    "pin",        "pincode",     "bindkey",    "license",   "licence",     "initstring",   "authcode",
    "validationcode", "verifycode", "servicecode", "chargecode", "p2pkey", "credential", "key",
    "authkey",    "sign",        "authorization", "sig", "cookie",
};

// Words that, run together with a short secret name ("key", "pwd", "pin", "sig", "sign", "hmac"), make a
// secret name of their own: "apikey", "newpwd", "userpin". A longer secret name ("password", "token",
// "secret", ...) is caught at the end of any name ("newpassword", "csrftoken"); a short one only after one
// of these, so that "monkey", "spin" and "design" stay.
const char* const kSecretPrefixes[] = {
    "api",   "app",    "access", "admin",   "auth",    "client", "confirm", "cur",     "current", "dev",
    "device", "login", "master", "new",     "old",     "private", "secret", "session", "url",     "user",
    "wifi",
};
constexpr size_t kShortSecretName = 4;

// Names whose bare value is a whole header value, running to the end of the line: a cookie header holds
// several "name=value" pairs, each of them a secret.
const char* const kWholeValueNames[] = {"cookie"};

// Schemes that an Authorization value names before its credentials.
const char* const kAuthSchemes[] = {"bearer", "basic", "digest", "token", "negotiate"};

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
}

bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}
bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

// The words of a key in lower case: "accessToken" -> access, token; "HMACValue" -> hmac, value.
std::vector<std::string> KeyWords(const std::string& key) {
    std::vector<std::string> words;
    std::string word;
    for (size_t i = 0; i < key.size(); ++i) {
        const char c = key[i];
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            if (!word.empty()) {
                words.push_back(word);
                word.clear();
            }
            continue;
        }
        const bool hump = IsUpper(c) && i > 0 &&
                          (IsLower(key[i - 1]) || (IsUpper(key[i - 1]) && i + 1 < key.size() && IsLower(key[i + 1])));
        if (hump && !word.empty()) {
            words.push_back(word);
            word.clear();
        }
        word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (!word.empty()) {
        words.push_back(word);
    }
    return words;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool IsSecretKey(const std::string& key) {
    const std::vector<std::string> words = KeyWords(key);
    std::string tail;
    for (auto it = words.rbegin(); it != words.rend(); ++it) {
        tail.insert(0, *it);
        for (const char* name : kSecretNames) {
            if (tail == name) {
                return true;
            }
        }
    }
    // The whole name in one piece: a secret name at its end, a short one after a known word.
    for (const char* name : kSecretNames) {
        const std::string secret(name);
        if (tail.size() <= secret.size() || !EndsWith(tail, secret)) {
            continue;
        }
        if (secret.size() > kShortSecretName) {
            return true;
        }
        const std::string before = tail.substr(0, tail.size() - secret.size());
        for (const char* prefix : kSecretPrefixes) {
            if (EndsWith(before, prefix)) {
                return true;
            }
        }
    }
    return false;
}

bool IsWholeValueKey(const std::string& key) {
    const std::vector<std::string> words = KeyWords(key);
    for (const char* name : kWholeValueNames) {
        if (!words.empty() && words.back() == name) {
            return true;
        }
    }
    return false;
}

// The token at pos, compared without regard to case ("%3d" and "%3D" alike).
bool TokenAt(const std::string& line, size_t pos, const char* token) {
    const size_t n = std::strlen(token);
    if (pos + n > line.size()) {
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        const int have = std::tolower(static_cast<unsigned char>(line[pos + i]));
        if (have != std::tolower(static_cast<unsigned char>(token[i]))) {
            return false;
        }
    }
    return true;
}

// Quotes around names and texts: plain, escaped inside a JSON text, and percent-encoded.
const char* QuoteAt(const std::string& line, size_t pos) {
    for (const char* quote : {"\\\"", "\"", "'", "%22", "%27"}) {
        if (TokenAt(line, pos, quote)) {
            return quote;
        }
    }
    return nullptr;
}

// "%3D" right before pos: a name that starts after a percent-encoded character starts there.
bool AfterPercentEscape(const std::string& line, size_t pos) {
    return pos >= 3 && line[pos - 3] == '%' && std::isxdigit(static_cast<unsigned char>(line[pos - 2])) &&
           std::isxdigit(static_cast<unsigned char>(line[pos - 1]));
}

struct STRU_SECRET_ITEM {
    size_t nameEnd = 0;     // where scanning goes on when the item is not a secret
    size_t valueBegin = 0;  // the value's first character, after the separator and blanks
    std::string name;
    const char* quote = nullptr;  // the name's quote, null for a bare name
    bool colon = false;           // "name: value" rather than "name=value"
};

// A name and its separator at pos: "name=", "name = ", "name: ", "\"name\":", "'name':", "%22name%22%3A",
// "name%3D". A bare name followed by ":" counts only after a blank or an opening bracket, and never as
// "::", so that "Class::Operation:" in a source text is not taken for an item.
bool MatchItem(const std::string& line, size_t pos, STRU_SECRET_ITEM& item) {
    size_t i = pos;
    item.quote = QuoteAt(line, pos);
    if (item.quote) {
        i += std::strlen(item.quote);
    } else if (pos > 0 && ((IsNameChar(line[pos - 1]) && !AfterPercentEscape(line, pos)) || line[pos - 1] == '%')) {
        return false;  // inside a word, or the digits of a percent escape
    }
    const size_t nameBegin = i;
    while (i < line.size() && IsNameChar(line[i])) {
        ++i;
    }
    if (i == nameBegin) {
        return false;
    }
    item.name = line.substr(nameBegin, i - nameBegin);
    if (item.quote) {
        if (!TokenAt(line, i, item.quote)) {
            return false;
        }
        i += std::strlen(item.quote);
    }
    item.nameEnd = i;
    while (i < line.size() && IsSpace(line[i])) {
        ++i;
    }
    item.colon = false;
    if (i < line.size() && line[i] == '=') {
        ++i;
    } else if (TokenAt(line, i, "%3D")) {
        i += 3;
    } else if (TokenAt(line, i, "%3A")) {
        i += 3;
        item.colon = true;
    } else if (i < line.size() && line[i] == ':' && (i + 1 >= line.size() || line[i + 1] != ':')) {
        if (!item.quote && pos > 0 && std::strchr(" \t{[(,;", line[pos - 1]) == nullptr) {
            return false;
        }
        ++i;
        item.colon = true;
    } else {
        return false;
    }
    while (i < line.size() && IsSpace(line[i])) {
        ++i;
    }
    item.valueBegin = i;
    return true;
}

// End of a quoted text that starts after its opening quote; npos when it is not closed.
size_t QuotedEnd(const std::string& line, size_t pos, const char* quote) {
    for (size_t i = pos; i < line.size(); ++i) {
        if (quote[0] == '"' && line[i] == '\\') {
            ++i;  // an escaped character inside a JSON text
        } else if (TokenAt(line, i, quote)) {
            return i;
        }
    }
    return std::string::npos;
}

// End of an array value that starts at its "[": after the matching "]", or the end of the line.
size_t ArrayEnd(const std::string& line, size_t pos) {
    int depth = 0;
    for (size_t i = pos; i < line.size(); ++i) {
        if (line[i] == '"') {
            const size_t end = QuotedEnd(line, i + 1, "\"");
            if (end == std::string::npos) {
                break;
            }
            i = end;
        } else if (line[i] == '[') {
            ++depth;
        } else if (line[i] == ']' && --depth == 0) {
            return i + 1;
        }
    }
    return line.size();
}

// End of a bare value: a query value may hold "," and ";" (lists of passwords do); a JSON value ends at the
// next member; a "name: value" text at the next blank or punctuation.
size_t BareEnd(const std::string& line, size_t pos, const STRU_SECRET_ITEM& item) {
    const char* stops = item.quote ? ",}] \t\r\n\"'&" : (item.colon ? " \t\r\n\"',;&" : "& \t\r\n\v\f\"'");
    size_t i = pos;
    while (i < line.size() && std::strchr(stops, line[i]) == nullptr && !TokenAt(line, i, "%26") &&
           !TokenAt(line, i, "%22") && !TokenAt(line, i, "%27") && !(item.quote && TokenAt(line, i, "%2C"))) {
        ++i;
    }
    return i;
}

// Every value of a secret item becomes "***": query and form items, JSON members (plain, single-quoted,
// escaped inside a text, percent-encoded), "name: value" and "name = value" texts and the credentials of an
// Authorization header. An object value is not taken whole: its own members are looked at one by one.
std::string Redact(const std::string& line) {
    std::string out;
    out.reserve(line.size());
    size_t copied = 0;
    size_t pos = 0;
    STRU_SECRET_ITEM item;
    while (pos < line.size()) {
        if (!MatchItem(line, pos, item)) {
            ++pos;
            continue;
        }
        if (!IsSecretKey(item.name) || item.valueBegin >= line.size() || line[item.valueBegin] == '{') {
            pos = item.nameEnd;
            continue;
        }
        size_t begin = item.valueBegin;
        size_t end = 0;
        std::string replacement = "***";
        if (const char* quote = QuoteAt(line, begin)) {
            begin += std::strlen(quote);
            end = QuotedEnd(line, begin, quote);
            if (end == std::string::npos) {
                end = line.size();
            }
        } else if (line[begin] == '[') {
            end = ArrayEnd(line, begin);
            replacement = "[\"***\"]";
        } else {
            for (const char* scheme : kAuthSchemes) {
                const size_t n = std::strlen(scheme);
                if (TokenAt(line, begin, scheme) && begin + n < line.size() && IsSpace(line[begin + n])) {
                    begin += n;
                    while (begin < line.size() && IsSpace(line[begin])) {
                        ++begin;
                    }
                    break;
                }
            }
            end = !item.quote && IsWholeValueKey(item.name) ? line.size() : BareEnd(line, begin, item);
            if (item.quote && item.quote[0] == '"') {
                replacement = "\"***\"";  // a JSON number or word becomes a text
            }
        }
        out.append(line, copied, begin - copied);
        out += replacement;
        copied = end;
        pos = std::max(end, begin + 1);
    }
    out.append(line, copied, std::string::npos);
    return out;
}

// Longest text of one line.
const size_t kMaxTextBytes = 64 * 1024;

struct LogFile {
    int fd = -1;  // -1: the file could not be opened, its lines are lost
    off_t size = 0;
};

// The last line written, without its time stamp, and how often it came again since.
struct RepeatedLine {
    std::string name;
    std::string key;  // level, source and text
    std::string prefix;  // " [LEVEL] name source: "
    long repeats = 0;
};

struct LogState {
    std::mutex mutex;
    std::string folder;  // empty until LogInit
    std::map<std::string, LogFile> files;
    RepeatedLine last;
    std::set<std::string> written;  // the names of the logs written by this run
    long long folderBytes = -1;     // what the client's logs in the folder hold, -1 until counted
    std::vector<std::pair<std::string, std::string>> held;  // log name and line, kept until a folder is open
};

LogState& State() {
    static LogState* state = new LogState;  // never destroyed: logging may run during exit
    return *state;
}

std::string Narrow(const std::wstring& w) {
    std::string out;
    for (wchar_t c : w) {
        const unsigned long u = static_cast<unsigned long>(c);
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else if (u < 0x10000) {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (u >> 18));
            out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

// A log name is a plain file name; anything that could leave the folder is replaced.
std::string SafeFileName(const std::string& name) {
    std::string out;
    for (char c : name) {
        out += (c == '/' || c == '\\' || c == '\0') ? '_' : c;
    }
    if (out.empty() || out == "." || out == "..") {
        out = qzlog::kClientLogName;
    }
    return out;
}

void CloseAllLocked(LogState& s) {
    for (auto& entry : s.files) {
        if (entry.second.fd >= 0) {
            ::close(entry.second.fd);
        }
    }
    s.files.clear();
    s.folderBytes = -1;
}

const char* LevelText(int level) {
    switch (level) {
    case 0:
        return "INFO";
    case 2:
        return "WARN";
    case 3:
        return "ERROR";
    default:
        return "LOG";
    }
}

std::string TimeStamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    const int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm tmLocal{};
    localtime_r(&t, &tmLocal);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", tmLocal.tm_year + 1900, tmLocal.tm_mon + 1,
                  tmLocal.tm_mday, tmLocal.tm_hour, tmLocal.tm_min, tmLocal.tm_sec, ms);
    return buf;
}

void WriteAll(int fd, const std::string& text) {
    if (fd < 0) {
        return;
    }
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n <= 0) {
            return;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
}

LogFile& OpenLocked(LogState& s, const std::string& name) {
    auto it = s.files.find(name);
    if (it != s.files.end()) {
        return it->second;
    }
    LogFile& file = s.files[name];
    const std::string path = s.folder + name;
    // A log is a file of the client's own: a link, a FIFO or a second name of a file elsewhere in its place is
    // set aside (platform/file/OwnEntry.h) and a new log begun, which says so.
    platform::OwnPlace place;
    file.fd = platform::openOwnFile(path, O_WRONLY | O_CREAT | O_APPEND, 0600, &place);
    struct stat st {};
    if (file.fd >= 0 && ::fstat(file.fd, &st) == 0) {
        file.size = st.st_size;
    }
    if (!place.aside.empty()) {
        WriteAll(file.fd, TimeStamp() + " [ERROR] " + name +
                              " QZ_LOG: the log was not a file of the client's: set aside as " + place.aside + "\n");
    }
    return file;
}

// The names the client's parts log under. With the logs written by this run, they and their older halves
// ("<name>.1") are the client's logs: the folder may be a folder of the user's that holds other files too (the
// logs folder is a link to it), and those are neither counted nor removed.
const char* const kClientLogNames[] = {
    qzlog::kClientLogName,
    "cefdebug.log",
    "alertmsglogic.log",
    "CameraPBaseAdapter.log",
    "CameraSound.log",
    "checkupdate.log",
    "cloudStorageDownload.log",
    "devicelist.log",
    "httplogiccamera.log",
    "logicbinddevice.log",
    "logicCloudStorageBuy.log",
    "LogicCameraShow.log",
    "LogicDevice.log",
    "logiclogin.log",
    "logicregister.log",
    "logicVideoShowCloudStorage.log",
    "Network.log",
    "NetworkLogic.log",
    "P2P",
    "SingleInstance.log",
    "VideoShow.log",
};

bool IsListedLogName(const std::string& name) {
    return std::find(std::begin(kClientLogNames), std::end(kClientLogNames), name) != std::end(kClientLogNames);
}

// Whether a file of the folder is one of the client's logs or the older half of one.
bool IsClientsLogFile(const LogState& s, const std::string& file) {
    const std::string rotated = qzlog::kRotatedSuffix;
    const std::string name = EndsWith(file, rotated) ? file.substr(0, file.size() - rotated.size()) : file;
    return IsListedLogName(name) || s.written.count(name) > 0;
}

// A file of the folder as the bound sees it.
struct FolderFile {
    std::string name;
    long long size = 0;
    std::pair<time_t, long> modified;  // seconds and nanoseconds: a burst of files is ordered too
};

std::vector<FolderFile> FolderFilesLocked(const LogState& s) {
    std::vector<FolderFile> files;
    DIR* dir = ::opendir(s.folder.c_str());
    if (!dir) {
        return files;
    }
    while (const dirent* entry = ::readdir(dir)) {
        struct stat st {};
        const std::string name = entry->d_name;
        if (IsClientsLogFile(s, name) && ::fstatat(::dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            platform::isOwnFile(st)) {
            files.push_back({name, static_cast<long long>(st.st_size), {st.st_mtim.tv_sec, st.st_mtim.tv_nsec}});
        }
    }
    ::closedir(dir);
    return files;
}

void ForgetLocked(LogState& s, const std::string& name) {
    const auto it = s.files.find(name);
    if (it != s.files.end()) {
        if (it->second.fd >= 0) {
            ::close(it->second.fd);
        }
        s.files.erase(it);
    }
}

bool IsClientLog(const std::string& name) {
    return name.rfind(qzlog::kClientLogName, 0) == 0;
}

// Brings the client's logs in the folder back under their bound: files go oldest first, the client's own log
// (the one feedback sends) last, and never the files being written now. Down to three quarters of the bound,
// so that the folder is not read again at every line. Other files in the folder are not the client's to
// remove.
void TrimFolderLocked(LogState& s, const std::string& writing) {
    std::vector<FolderFile> files = FolderFilesLocked(s);
    long long total = 0;
    for (const FolderFile& file : files) {
        total += file.size;
    }
    std::sort(files.begin(), files.end(), [](const FolderFile& a, const FolderFile& b) {
        return std::make_pair(IsClientLog(a.name), a.modified) < std::make_pair(IsClientLog(b.name), b.modified);
    });
    for (const FolderFile& file : files) {
        if (total <= qzlog::kMaxLogFolderBytes / 4 * 3) {
            break;
        }
        if (file.name == writing || file.name == qzlog::kClientLogName) {
            continue;
        }
        ForgetLocked(s, file.name);
        if (::unlink((s.folder + file.name).c_str()) == 0) {
            total -= file.size;
        }
    }
    s.folderBytes = total;
}

// Appends a line to a log file; a file that would grow past the cap first becomes "<name>.1" (replacing the
// one before) and the line starts a new file, so each log keeps at most two caps' worth, and the folder as a
// whole stays within its bound.
void AppendLocked(LogState& s, const std::string& name, const std::string& line) {
    // A log under a name of its own is the client's from its first line: what earlier runs left of it counts.
    if (s.written.insert(name).second && !IsListedLogName(name)) {
        s.folderBytes = -1;
    }
    if (s.folderBytes < 0) {
        s.folderBytes = 0;
        for (const FolderFile& file : FolderFilesLocked(s)) {
            s.folderBytes += file.size;
        }
    }
    LogFile* file = &OpenLocked(s, name);
    if (file->fd < 0) {
        return;
    }
    if (file->size > 0 && file->size + static_cast<off_t>(line.size()) > qzlog::kMaxLogFileBytes) {
        ForgetLocked(s, name);
        const std::string path = s.folder + name;
        const std::string rotated = path + qzlog::kRotatedSuffix;
        struct stat st {};
        if (::lstat(rotated.c_str(), &st) == 0 && platform::isOwnFile(st)) {
            s.folderBytes -= st.st_size;
        }
        // What the rename would replace is kept when it is not the client's.
        platform::keepOwnFile(rotated);
        ::rename(path.c_str(), rotated.c_str());
        file = &OpenLocked(s, name);
    }
    WriteAll(file->fd, line);
    file->size += static_cast<off_t>(line.size());
    s.folderBytes += static_cast<long long>(line.size());
    if (s.folderBytes > qzlog::kMaxLogFolderBytes) {
        TrimFolderLocked(s, name);
    }
}

void WriteLineLocked(LogState& s, const std::string& name, const std::string& line) {
    AppendLocked(s, qzlog::kClientLogName, line);
    if (name != qzlog::kClientLogName) {
        AppendLocked(s, name, line);
    }
}

// Ends a run of repeated lines with one line that counts them.
void FlushRepeatsLocked(LogState& s) {
    if (s.last.repeats > 0) {
        WriteLineLocked(s, s.last.name,
                        TimeStamp() + s.last.prefix + "(the line before repeated " + std::to_string(s.last.repeats) +
                            " more times)\n");
    }
    s.last = RepeatedLine();
}

// The text of one line as it is written: cut to its longest (never inside a character, saying how much was
// cut), secrets removed, one line whatever the text holds.
std::string LineBody(const std::string& prefix, const char* text, size_t size) {
    size_t length = std::min(size, kMaxTextBytes);
    while (length < size && length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
        --length;  // not inside a character
    }
    std::string body = Redact(prefix + std::string(text, length));
    if (length < size) {
        body += " ... (" + std::to_string(size - length) + " more bytes)";
    }
    for (char& c : body) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return body;
}

}  // namespace

namespace qzlog {

std::string RedactSecrets(const std::string& strLine) {
    return Redact(strLine);
}

void WriteOwnLine(const std::wstring& strLogName, const std::string& strLine) {
    const std::string name = SafeFileName(Narrow(strLogName));
    const std::string body = LineBody(std::string(), strLine.data(), strLine.size());
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.folder.empty() && name != kClientLogName) {
        AppendLocked(s, name, body + "\n");
    }
}

void WriteWhenOpen(const std::wstring& strLogName, int iLevel, const std::string& strSource,
                   const std::string& strText) {
    const std::string name = SafeFileName(Narrow(strLogName));
    const std::string prefix = std::string(" [") + LevelText(iLevel) + "] " + name + " " + strSource + ": ";
    const std::string line = TimeStamp() + LineBody(prefix, strText.data(), strText.size()) + "\n";
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.folder.empty()) {
        if (s.held.size() < kMaxHeldLines) {
            s.held.emplace_back(name, line);
        }
        return;
    }
    FlushRepeatsLocked(s);
    WriteLineLocked(s, name, line);
}

void FlushRepeatedLines() {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.folder.empty()) {
        FlushRepeatsLocked(s);
    }
}

}  // namespace qzlog

void LogInit(std::wstring strFolder) {
    std::string folder = Narrow(strFolder);
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    // The logs are written through the run's hold on their folder: a folder swapped on the way later cannot take
    // them elsewhere. Asked before the log's lock is taken, as the answer may itself be logged.
    folder = platform::heldPath(folder);
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.folder.empty()) {
        FlushRepeatsLocked(s);
    }
    static const bool atExit = std::atexit(qzlog::FlushRepeatedLines) == 0;
    (void)atExit;
    CloseAllLocked(s);
    s.folder = folder;
    if (!folder.empty()) {
        for (const auto& held : s.held) {
            WriteLineLocked(s, held.first, held.second);
        }
        s.held.clear();
    }
}

void QZ_LOG(const std::wstring& strLogName, int iLevel, const std::string& strSource, const char* szFormat, ...) {
    LogState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.folder.empty()) {
            return;
        }
    }
    std::vector<char> text(512);
    va_list args;
    va_start(args, szFormat);
    va_list copy;
    va_copy(copy, args);
    if (!szFormat) {
        va_end(args);
        va_end(copy);
        return;
    }
    const int n = std::vsnprintf(text.data(), text.size(), szFormat, args);
    va_end(args);
    if (n >= static_cast<int>(text.size())) {
        text.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(text.data(), text.size(), szFormat, copy);
    }
    va_end(copy);

    const std::string name = SafeFileName(Narrow(strLogName));
    const std::string prefix = std::string(" [") + LevelText(iLevel) + "] " + name + " " + strSource + ": ";
    // A line never fills a file by itself: a longer text (a whole reply, say) keeps its beginning.
    const std::string body = LineBody(prefix, text.data(), n > 0 ? static_cast<size_t>(n) : 0);

    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.folder.empty()) {
        return;
    }
    // A burst of the same line from the same place is written once, then counted.
    if (name == s.last.name && body == s.last.key) {
        ++s.last.repeats;
        return;
    }
    FlushRepeatsLocked(s);
    s.last.name = name;
    s.last.key = body;
    s.last.prefix = prefix;
    WriteLineLocked(s, name, TimeStamp() + body + "\n");
}
