#include "file/OwnEntry.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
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

// Whether the place is free or holds an entry of the kind wanted; info receives what lstat saw.
bool IsFreeOrKind(const std::string& path, bool bFolder, struct stat& info) {
    return !IsPresent(path, &info) || (bFolder ? isOwnFolder(info) : isOwnFile(info));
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

}  // namespace

bool isOwnFolder(const struct stat& info) {
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
}

bool isPrivateFolder(const std::string& path) {
    const int fd = ::open(EntryPath(path).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat info {};
    const bool bPrivate = fd >= 0 && ::fstat(fd, &info) == 0 && isOwnFolder(info) && (info.st_mode & 077) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return bPrivate;
}

bool makePrivateFolder(const std::string& path) {
    const std::string entry = EntryPath(path);
    if (::mkdir(entry.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    // Through the folder itself: never through a name that could have become a link since.
    const int fd = ::open(entry.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat info {};
    bool bPrivate = fd >= 0 && ::fstat(fd, &info) == 0 && isOwnFolder(info);
    if (bPrivate && (info.st_mode & 077) != 0) {
        bPrivate = ::fchmod(fd, 0700) == 0;
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return bPrivate;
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
    const bool bFolder = IsPresent(entry, &info) && isOwnFolder(info);
    OwnPlace place = bFolder ? OwnPlace{true, std::string(), 0} : KeepKind(entry, true);
    if (!place.ok || (bFolder && (info.st_mode & 077) == 0)) {
        return place;
    }
    if (!bFolder && ::mkdir(entry.c_str(), 0700) == 0) {
        return place;
    }
    // A folder of the client's own that others may enter (or one made meanwhile) is made private, through the
    // folder itself: never through a name that could have become a link since, nor another user's folder.
    const int fd = ::open(entry.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    place.ok = fd >= 0 && ::fstat(fd, &info) == 0 && isOwnFolder(info);
    if (place.ok && (info.st_mode & 077) != 0) {
        ::fchmod(fd, 0700);
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return place;
}

}  // namespace platform
