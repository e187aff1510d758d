#include "log/QZLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <regex>
#include <vector>

namespace {

// Names whose values never reach a log file, written without separators and in lower case. A key is secret
// when its last words (split at "_", "-", "." and at camel-case humps) spell one of them, so "video_pwd",
// "accessToken", "X-Amz-Signature" and "Token_Secret" are caught by the name they end with.
const char* const kSecretNames[] = {
    "token",      "secret",      "hmac",       "signature", "password",
    "passwd",     "pwd",         "pin",        "pincode",   "bindkey",
    "license",    "licence",     "initstring", "authcode",  "validationcode",
    "verifycode", "servicecode", "chargecode", "p2pkey",    "credential",
};

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
}

bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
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
    return false;
}

// Query and form items ("name=value" up to "&", white space or a quote; a value may hold "," and ";", as
// lists of passwords do).
std::string RedactItems(const std::string& line) {
    std::string out;
    out.reserve(line.size());
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i++];
        out += c;
        if (c != '=') {
            continue;
        }
        size_t keyStart = i - 1;
        while (keyStart > 0 && IsNameChar(line[keyStart - 1])) {
            --keyStart;
        }
        if (!IsSecretKey(line.substr(keyStart, i - 1 - keyStart))) {
            continue;
        }
        while (i < line.size() && std::strchr("& \t\r\n\v\f\"'", line[i]) == nullptr) {
            ++i;
        }
        out += "***";
    }
    return out;
}

// JSON members ("name": value, a text or a bare value: a number, true, false, null). An object or array
// value is not taken whole: its own members are looked at one by one.
std::string RedactJsonMembers(const std::string& line) {
    static const std::regex member(R"re("([A-Za-z0-9_.\-]+)"(\s*:\s*)("(?:[^"\\]|\\.)*"|[-+.0-9A-Za-z]+))re");
    std::string out;
    size_t copied = 0;
    for (auto it = std::sregex_iterator(line.begin(), line.end(), member); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        if (!IsSecretKey(m.str(1))) {
            continue;
        }
        out.append(line, copied, static_cast<size_t>(m.position(3)) - copied);
        out += "\"***\"";
        copied = static_cast<size_t>(m.position(3) + m.length(3));
    }
    out.append(line, copied, std::string::npos);
    return out;
}

struct LogState {
    std::mutex mutex;
    std::string folder;  // empty until LogInit
    std::map<std::string, int> files;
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

int OpenLocked(LogState& s, const std::string& name) {
    auto it = s.files.find(name);
    if (it != s.files.end()) {
        return it->second;
    }
    const std::string path = s.folder + name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
    s.files[name] = fd;  // a file that cannot be opened stays -1: its lines are lost
    return fd;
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

}  // namespace

namespace qzlog {

std::string RedactSecrets(const std::string& strLine) {
    return RedactJsonMembers(RedactItems(strLine));
}

}  // namespace qzlog

void LogInit(std::wstring strFolder) {
    std::string folder = Narrow(strFolder);
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    ::mkdir(folder.c_str(), 0700);
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (auto& entry : s.files) {
        if (entry.second >= 0) {
            ::close(entry.second);
        }
    }
    s.files.clear();
    s.folder = folder;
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
    std::string line = TimeStamp() + " [" + LevelText(iLevel) + "] " + name + " " + strSource + ": " +
                       std::string(text.data(), n > 0 ? static_cast<size_t>(n) : 0);
    line = qzlog::RedactSecrets(line);
    for (char& c : line) {
        if (c == '\n' || c == '\r') {
            c = ' ';  // one line per call, whatever the text holds
        }
    }
    line += '\n';

    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.folder.empty()) {
        return;
    }
    WriteAll(OpenLocked(s, qzlog::kClientLogName), line);
    if (name != qzlog::kClientLogName) {
        WriteAll(OpenLocked(s, name), line);
    }
}
