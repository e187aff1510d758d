#include "file/OwnEntry.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace platform {

namespace {

// The entry itself: a trailing "/" would make the system look through a link to what it leads to.
std::string EntryPath(const std::string& path) {
    std::string entry = path;
    while (entry.size() > 1 && entry.back() == '/') {
        entry.pop_back();
    }
    return entry;
}

bool IsPresent(const std::string& path, struct stat* pInfo = nullptr) {
    struct stat info {};
    const bool bPresent = ::lstat(path.c_str(), &info) == 0;
    if (pInfo) {
        *pInfo = info;
    }
    return bPresent;
}

std::string LocalTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Whether lstat's answer describes a folder of the client's own: a real folder that the effective user owns.
// Another user's folder is never made private or written into, whoever runs the client (root may do both).
bool IsOwnFolder(const struct stat& info) {
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
}

// Whether the place is free or holds an entry of the kind wanted; info receives what lstat saw.
bool IsFreeOrKind(const std::string& path, bool bFolder, struct stat& info) {
    return !IsPresent(path, &info) || (bFolder ? IsOwnFolder(info) : isOwnFile(info));
}

// Sets aside what is at path unless it is of the kind wanted. Another thread that set it aside first (the
// path getters run on worker threads too) leaves the place as good.
OwnPlace KeepKind(const std::string& path, bool bFolder, const std::vector<std::string>& companionSuffixes = {}) {
    OwnPlace place;
    struct stat info {};
    if (IsFreeOrKind(path, bFolder, info)) {
        place.ok = true;
        return place;
    }
    place.setAsideMode = info.st_mode;
    place.aside = setAside(path, companionSuffixes);
    place.ok = !place.aside.empty() || IsFreeOrKind(path, bFolder, info);
    return place;
}

// The real path (no link in it) of a path, empty when it has none.
std::string RealPath(const std::string& path) {
    char real[PATH_MAX];
    return ::realpath(path.c_str(), real) ? std::string(real) : std::string();
}

// Whether path is folder or lies below it (both real paths, without a trailing "/").
bool IsAtOrBelow(const std::string& path, const std::string& folder) {
    return path == folder ||
           (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/');
}

// The user's home as a real path: $HOME, else the password entry's; empty when neither leads to a folder, and
// for a home of "/".
std::string RealHome() {
    const char* szHome = std::getenv("HOME");
    std::string home = szHome && *szHome ? RealPath(szHome) : std::string();
    if (home.empty()) {
        struct passwd entry {};
        struct passwd* pFound = nullptr;
        char buffer[4096];
        if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &pFound) == 0 && pFound && pFound->pw_dir) {
            home = RealPath(pFound->pw_dir);
        }
    }
    return home == "/" ? std::string() : home;
}

// The real path of an open folder, as the kernel has it (the name the link led to when it was opened).
std::string OpenFolderPath(int fd, const std::string& entry) {
    char real[PATH_MAX];
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(proc.c_str(), real, sizeof real - 1);
    return n > 0 ? std::string(real, size_t(n)) : RealPath(entry);
}

}  // namespace

bool isSystemPlace(const std::string& realPath) {
    static const char* const kSystemFolders[] = {"/bin",    "/boot", "/dev", "/etc",  "/lib", "/lib32", "/lib64",
                                                 "/libx32", "/proc", "/run", "/sbin", "/sys", "/usr",   "/var"};
    // The folders that hold the users' homes, services' data, added programs and mounted disks: what lies below
    // them is someone's, the folders themselves are the system's.
    static const char* const kSharedTops[] = {"/home", "/media", "/mnt", "/opt", "/root", "/srv"};
    if (realPath.empty() || realPath == "/") {
        return true;
    }
    for (const char* szFolder : kSharedTops) {
        if (realPath == szFolder) {
            return true;
        }
    }
    const std::string home = RealHome();
    if ((!home.empty() && IsAtOrBelow(realPath, home)) ||
        (realPath != "/run/media" && IsAtOrBelow(realPath, "/run/media"))) {
        return false;
    }
    for (const char* szFolder : kSystemFolders) {
        if (IsAtOrBelow(realPath, szFolder)) {
            return true;
        }
    }
    return false;
}

bool isOwnFile(const struct stat& info) {
    return S_ISREG(info.st_mode) && info.st_nlink == 1;
}

std::string setAside(const std::string& path, const std::vector<std::string>& companionSuffixes) {
    const std::string entry = EntryPath(path);
    const std::string base = entry + ".damaged-" + LocalTimeText();
    std::string aside = base;
    const auto taken = [&](const std::string& name) {
        if (IsPresent(name)) {
            return true;
        }
        for (const std::string& suffix : companionSuffixes) {
            if (IsPresent(name + suffix)) {
                return true;
            }
        }
        return false;
    };
    for (int i = 1; taken(aside); ++i) {
        aside = base + "-" + std::to_string(i);
    }
    // rename(2) moves a link itself, a folder whole, and leaves what a link leads to alone.
    if (::rename(entry.c_str(), aside.c_str()) != 0) {
        return std::string();
    }
    for (const std::string& suffix : companionSuffixes) {
        if (IsPresent(entry + suffix)) {
            ::rename((entry + suffix).c_str(), (aside + suffix).c_str());
        }
    }
    return aside;
}

OwnPlace keepOwnFile(const std::string& path, const std::vector<std::string>& companionSuffixes) {
    return KeepKind(EntryPath(path), false, companionSuffixes);
}

int openOwnFile(const std::string& path, int flags, mode_t mode, OwnPlace* pPlace) {
    OwnPlace place = keepOwnFile(path);
    if (pPlace) {
        *pPlace = place;
    }
    if (!place.ok) {
        errno = EEXIST;
        return -1;
    }
    // Truncated only once the file is known to be the client's own. Something put in the place since the
    // look above is neither followed nor waited for, and is not taken.
    const int fd = ::open(path.c_str(), (flags & ~O_TRUNC) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0) {
        return -1;
    }
    struct stat info {};
    int iError = 0;
    if (::fstat(fd, &info) != 0) {
        iError = errno;
    } else if (!isOwnFile(info)) {
        iError = EEXIST;
    } else if ((flags & O_TRUNC) && ::ftruncate(fd, 0) != 0) {
        iError = errno;
    }
    if (iError != 0) {
        ::close(fd);
        errno = iError;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

OwnPlace makeOwnFolder(const std::string& path) {
    const std::string entry = EntryPath(path);
    struct stat info {};
    const bool bFolder = IsPresent(entry, &info) && IsOwnFolder(info);
    OwnPlace place = bFolder ? OwnPlace{true, std::string(), 0, false} : KeepKind(entry, true);
    if (!place.ok || (bFolder && (info.st_mode & 077) == 0)) {
        return place;
    }
    if (!bFolder && ::mkdir(entry.c_str(), 0700) == 0) {
        return place;
    }
    // A folder of the client's own that others may enter (or one made meanwhile) is made private, through the
    // folder itself: never through a name that could have become a link since, nor another user's folder.
    const int fd = ::open(entry.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    place.ok = fd >= 0 && ::fstat(fd, &info) == 0 && IsOwnFolder(info);
    if (place.ok && (info.st_mode & 077) != 0) {
        ::fchmod(fd, 0700);
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return place;
}

OwnPlace makeOwnRootFolder(const std::string& path) {
    const std::string entry = EntryPath(path);
    struct stat info {};
    if (IsPresent(entry, &info) && S_ISLNK(info.st_mode)) {
        // Through the link: O_DIRECTORY fails on anything but a folder without opening (or waiting on) it. A
        // folder that everyone may write, or that has the sticky bit, is a place shared with others (/tmp), not
        // the user's folder moved elsewhere; nor is a system folder, whoever owns it (root owns /etc). The mode
        // of the user's folder is the user's to choose and stays as it is; the client's own folders inside it
        // are private.
        const int fd = ::open(entry.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
        const int iOpenError = errno;
        struct stat target {};
        const bool bUsersFolder = fd >= 0 && ::fstat(fd, &target) == 0 && target.st_uid == ::geteuid() &&
                                  (target.st_mode & (S_IWOTH | S_ISVTX)) == 0 &&
                                  !isSystemPlace(OpenFolderPath(fd, entry));
        if (fd >= 0) {
            ::close(fd);
        }
        if (bUsersFolder) {
            return OwnPlace{true, std::string(), 0, false};
        }
        // Nothing at the end of the link: the user's folder on a disk that is not there now. The link is the
        // user's way back to it and stays; nothing is made or written through it.
        if (fd < 0 && iOpenError == ENOENT) {
            OwnPlace place;
            place.unreachable = true;
            return place;
        }
    }
    return makeOwnFolder(entry);
}

}  // namespace platform
