#include "file/RunPlaces.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "log/QZLog.h"

namespace platform {

namespace {

std::string Env(const char* szName) {
    const char* szValue = std::getenv(szName);
    return szValue ? std::string(szValue) : std::string();
}

// The path without "." and empty steps, ".." taken back, and no trailing "/"; "" for a path that is not
// absolute (relative XDG variables are invalid and ignored).
std::string CleanAbsolute(const std::string& path) {
    if (path.empty() || path[0] != '/') {
        return std::string();
    }
    std::vector<std::string> steps;
    size_t i = 0;
    while (i < path.size()) {
        const size_t next = path.find('/', i);
        const std::string step = path.substr(i, next == std::string::npos ? std::string::npos : next - i);
        if (step == "..") {
            if (!steps.empty()) {
                steps.pop_back();
            }
        } else if (!step.empty() && step != ".") {
            steps.push_back(step);
        }
        if (next == std::string::npos) {
            break;
        }
        i = next + 1;
    }
    std::string clean;
    for (const std::string& step : steps) {
        clean += "/" + step;
    }
    return clean.empty() ? std::string("/") : clean;
}

std::string Parent(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
}

bool IsAtOrBelow(const std::string& path, const std::string& folder) {
    return !folder.empty() &&
           (path == folder ||
            (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/'));
}

std::string RealPath(const std::string& path) {
    char real[PATH_MAX];
    return ::realpath(path.c_str(), real) ? std::string(real) : std::string();
}

// Where a link leads, as it is written.
std::string LinkTarget(const std::string& path) {
    char target[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
    return n > 0 ? std::string(target, size_t(n)) : path;
}

// The real path of an open folder, as the kernel has it (the name the link led to when it was opened).
std::string OpenFolderPath(int fd, const std::string& path) {
    char real[PATH_MAX];
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(proc.c_str(), real, sizeof real - 1);
    return n > 0 ? std::string(real, size_t(n)) : RealPath(path);
}

bool CanWrite(const std::string& path, int* pError) {
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) == 0) {
        return true;
    }
    *pError = errno;
    return false;
}

RootPlace Fault(RootPlace root, PlaceFault fault, const std::string& shown, int error = 0) {
    root.fault = fault;
    root.shown = shown;
    root.error = error;
    return root;
}

// Looks at every folder on the way to the root, from "/" down: each must be a folder that can be entered. The
// first one missing, if any, is answered in pMissing (the rest of the way is missing too).
RootPlace LookAtWay(RootPlace root, std::string* pMissing) {
    const std::string parent = Parent(root.place);
    for (size_t i = 1; i <= parent.size(); ++i) {
        if (i < parent.size() && parent[i] != '/') {
            continue;
        }
        const std::string folder = parent.substr(0, i);
        struct stat info {};
        if (::stat(folder.c_str(), &info) != 0) {
            const int iError = errno;
            struct stat entry {};
            const bool bLink = ::lstat(folder.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode);
            if (iError == ENOENT && !bLink) {
                *pMissing = folder;
                return root;
            }
            return Fault(root, iError == ENOENT ? PlaceFault::unreachable : PlaceFault::cannotEnter,
                         bLink ? LinkTarget(folder) : folder, iError);
        }
        if (!S_ISDIR(info.st_mode)) {
            return Fault(root, PlaceFault::notAFolder, folder, ENOTDIR);
        }
    }
    return root;
}

// Whether the missing folders from the first missing one down to the root can be made (0700, as the XDG rules
// ask of the base folders; they are made when the run first needs them): in a folder of the user's own that is
// not "/" and that the user can write. The home is the user's and is never made: a home that is not there
// leaves the client nowhere to keep its files.
RootPlace LookAtMaking(RootPlace root, const std::string& firstMissing, const std::string& home) {
    if (IsAtOrBelow(home, firstMissing)) {
        return Fault(root, PlaceFault::noHome, home, ENOENT);
    }
    const std::string in = Parent(firstMissing);
    struct stat info {};
    if (in == "/" || RealPath(in) == "/") {
        return Fault(root, PlaceFault::cannotMake, root.place, EACCES);
    }
    if (::stat(in.c_str(), &info) != 0 || !isOwnFolder(info)) {
        return Fault(root, PlaceFault::othersFolder, in);
    }
    int iError = 0;
    if (!CanWrite(in, &iError)) {
        return Fault(root, PlaceFault::cannotMake, root.place, iError);
    }
    root.firstMissing = firstMissing;
    return root;
}

// The one classification of a root: the user's own folder that can be reached and written (made when missing
// below a folder of the user's own, never the home itself), or the reason it cannot be used.
RootPlace LookAtRoot(RootPlace root, const std::string& home = std::string()) {
    std::string missing;
    root = LookAtWay(root, &missing);
    if (!root.usable()) {
        return root;
    }
    struct stat entry {};
    if (!missing.empty() || ::lstat(root.place.c_str(), &entry) != 0) {
        if (missing.empty() && errno != ENOENT) {
            return Fault(root, PlaceFault::cannotEnter, root.place, errno);
        }
        return LookAtMaking(root, missing.empty() ? root.place : missing, home);
    }
    if (S_ISLNK(entry.st_mode)) {
        // The user's folder moved elsewhere, through the link: O_DIRECTORY fails on anything but a folder without
        // opening (or waiting on) it. A folder that everyone may write, or that has the sticky bit, is a place
        // shared with others (/tmp), not the user's folder; nor is a system folder, whoever owns it (root owns
        // /etc). The folder's mode is the user's to choose and stays as it is.
        const std::string target = LinkTarget(root.place);
        const int fd = ::open(root.place.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            const int iError = errno;
            return Fault(root,
                         iError == ENOENT    ? PlaceFault::unreachable
                         : iError == ENOTDIR ? PlaceFault::notAFolder
                                             : PlaceFault::cannotEnter,
                         target, iError);
        }
        struct stat folder {};
        const bool bStat = ::fstat(fd, &folder) == 0;
        const std::string real = OpenFolderPath(fd, root.place);
        ::close(fd);
        if (!bStat || !isOwnFolder(folder)) {
            return Fault(root, PlaceFault::othersFolder, target);
        }
        if ((folder.st_mode & (S_IWOTH | S_ISVTX)) != 0) {
            return Fault(root, PlaceFault::sharedPlace, target);
        }
        if (isSystemPlace(real)) {
            return Fault(root, PlaceFault::systemPlace, target);
        }
        root.followsLink = true;
    } else if (!S_ISDIR(entry.st_mode)) {
        return Fault(root, PlaceFault::notAFolder, root.place, ENOTDIR);
    } else if (!isOwnFolder(entry)) {
        return Fault(root, PlaceFault::othersFolder, root.place);
    }
    int iError = 0;
    if (!CanWrite(root.place, &iError)) {
        return Fault(root, PlaceFault::cannotMake, root.place, iError);
    }
    return root;
}

// A temporary place a run may make its private folders in: an absolute folder, not "/", that the user owns,
// or that root owns and no one else may write but with the sticky bit (/tmp); and that the user can write.
// Another user's folder is never one: they would choose where the client's folders go.
bool IsTemporaryPlace(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    struct stat info {};
    const std::string real = RealPath(path);
    int iError = 0;
    return !real.empty() && real != "/" && ::stat(real.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           (info.st_uid == ::geteuid() || info.st_uid == 0) &&
           ((info.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (info.st_mode & S_ISVTX) != 0) && CanWrite(real, &iError);
}

// The user's runtime folder when the XDG rules let it be used: absolute, a real folder of the user's own that
// only the user may enter; "" otherwise.
std::string RuntimeFolder() {
    const std::string runtime = CleanAbsolute(Env("XDG_RUNTIME_DIR"));
    return !runtime.empty() && runtime != "/" && isPrivateFolder(runtime) ? runtime : std::string();
}

// The system's temporary folder as the user set it: $TMPDIR, /tmp when it is not set.
std::string SystemTemporary() {
    const std::string tmpdir = Env("TMPDIR");
    return tmpdir.empty() ? std::string("/tmp") : tmpdir;
}

// The temporary places, by real path, in the order given, each once.
std::vector<std::string> TemporaryPlaces(const std::vector<std::string>& candidates) {
    std::vector<std::string> places;
    for (const std::string& candidate : candidates) {
        const std::string clean = CleanAbsolute(candidate);
        if (!IsTemporaryPlace(clean)) {
            continue;
        }
        const std::string real = RealPath(clean);
        bool bListed = false;
        for (const std::string& place : places) {
            bListed = bListed || place == real;
        }
        if (!bListed) {
            places.push_back(real);
        }
    }
    return places;
}

// A new private folder for a root that cannot be used, made by mkdtemp (this call alone made it, 0700) in the
// first temporary place that takes one: $TMPDIR, the user's runtime folder, /tmp. Never at or below where the
// root's link leads (the disk may come back). kNowhere when none could be made.
std::string MakeStandIn(const RootPlace& root) {
    const std::string avoided = root.shown.empty() || root.shown[0] != '/' ? std::string() : CleanAbsolute(root.shown);
    for (const std::string& place : TemporaryPlaces({SystemTemporary(), RuntimeFolder(), "/tmp"})) {
        if (IsAtOrBelow(place, avoided)) {
            continue;
        }
        std::string path = place + "/" + kProductFolder + "-XXXXXX";
        if (::mkdtemp(path.data())) {
            return path;
        }
    }
    return kNowhere;
}

// The base folder of the variable when it is absolute, else the home's folder below it; home receives the
// home when the base lies in it by default ("" for a variable's base, or when there is no home).
std::string BaseFolder(const char* szVariable, const char* szBelowHome, std::string* pHome) {
    const std::string variable = CleanAbsolute(Env(szVariable));
    if (!variable.empty() && variable != "/") {
        pHome->clear();
        return variable;
    }
    *pHome = homeFolder();
    return pHome->empty() ? std::string() : *pHome + szBelowHome;
}

RootPlace DecideRoot(const char* szVariable, const char* szBelowHome) {
    RootPlace root;
    std::string home;
    const std::string base = BaseFolder(szVariable, szBelowHome, &home);
    if (base.empty()) {
        return Fault(root, PlaceFault::noHome, std::string());
    }
    root.place = base + "/" + kProductFolder;
    return LookAtRoot(root, home);
}

void UseFolder(RootPlace& root) {
    root.folder = root.usable() ? root.place : MakeStandIn(root);
}

// The folder of the instance lock and the wake-up socket: in the user's runtime folder, else a private folder
// of the user's in /tmp (the same for every start whatever $TMPDIR says), else in $TMPDIR, else in the data
// folder this run uses; "" when none can be had (the run then keeps nothing that a second client could share).
std::string DecideRuntime(const RootPlace& data) {
    const std::string runtime = RuntimeFolder();
    if (!runtime.empty() && makePrivateFolder(runtime + "/" + kProductFolder)) {
        return runtime + "/" + kProductFolder;
    }
    for (const std::string& place : TemporaryPlaces({"/tmp", Env("TMPDIR")})) {
        const std::string folder = place + "/" + kProductFolder + "-" + std::to_string(::geteuid());
        if (makePrivateFolder(folder)) {
            return folder;
        }
    }
    return data.keepsNothing() ? std::string() : data.folder;
}

// The log's line for a root that cannot be used: what it is, that it stays as it is, and where the run keeps
// its files instead.
void LogUnusedRoot(const RootPlace& root) {
    const std::string kept = root.keepsNothing()
                                 ? std::string("no other folder could be made, and this run keeps nothing")
                                 : "this run keeps its files in " + root.folder;
    // What is at fault: the root itself ("it"), or the folder the user knows (where a link leads, a folder on
    // the way).
    const std::string subject = root.shown == root.place ? std::string("it") : root.shown;
    std::string what;
    switch (root.fault) {
    case PlaceFault::unreachable:
        what = root.shown == LinkTarget(root.place)
                   ? root.place + " is a link to " + root.shown + ", which cannot be reached"
                   : root.place + " cannot be reached: " + root.shown + " on its way leads to nothing";
        break;
    case PlaceFault::cannotEnter:
        what = root.place + " cannot be entered (" + subject + ": " + std::strerror(root.error) + ")";
        break;
    case PlaceFault::notAFolder:
        what = root.place + " cannot be used: " + subject + " is not a folder";
        break;
    case PlaceFault::othersFolder:
        what = root.place + " cannot be used: " + subject + " is not a folder of the user's own (user id " +
               std::to_string(::geteuid()) + ")";
        break;
    case PlaceFault::sharedPlace:
        what = root.place + " cannot be used: it leads to " + root.shown + ", a folder shared with others";
        break;
    case PlaceFault::systemPlace:
        what = root.place + " cannot be used: it leads to " + root.shown + ", a system folder";
        break;
    case PlaceFault::noHome:
        what = (root.place.empty() ? std::string("the client's folder") : root.place) +
               " cannot be used: there is no home folder (" + root.shown + ")";
        break;
    case PlaceFault::cannotMake:
        what = root.place + " cannot be made or written (" + std::strerror(root.error) + ")";
        break;
    case PlaceFault::none:
        return;
    }
    qzlog::WriteWhenOpen(L"NimboLumadeskIntl.log", enum_log_level_error, "decideRunPlaces",
                         what + ": it is left as it is and nothing is written there; " + kept);
}

// The user's home as a real path; empty when it leads to no folder, and for "/".
std::string RealHome() {
    const std::string home = homeFolder();
    const std::string real = home.empty() ? std::string() : RealPath(home);
    return real == "/" ? std::string() : real;
}

struct Decision {
    std::mutex mutex;
    std::shared_ptr<const RunPlaces> places;
};

Decision& TheDecision() {
    static Decision* pDecision = new Decision;  // never destroyed: getters may run during the exit
    return *pDecision;
}

}  // namespace

RunPlaces decideRunPlaces() {
    auto pPlaces = std::make_shared<RunPlaces>();
    pPlaces->data = DecideRoot("XDG_DATA_HOME", "/.local/share");
    UseFolder(pPlaces->data);
    pPlaces->cache = DecideRoot("XDG_CACHE_HOME", "/.cache");
    UseFolder(pPlaces->cache);
    // The logs lie in the cache folder the run uses; in the user's own, a link there may lead to a folder of the
    // user's elsewhere, as at any root.
    pPlaces->logs.place = pPlaces->cache.folder + "/logs";
    if (pPlaces->cache.keepsNothing()) {
        pPlaces->logs.folder = kNowhere;
    } else {
        pPlaces->logs = LookAtRoot(pPlaces->logs);
        UseFolder(pPlaces->logs);
    }
    const std::vector<std::string> temporary = TemporaryPlaces({SystemTemporary(), "/tmp", RuntimeFolder()});
    pPlaces->temp = temporary.empty() ? std::string() : temporary.front();
    pPlaces->runtime = DecideRuntime(pPlaces->data);
    for (const RootPlace* pRoot : {&pPlaces->data, &pPlaces->cache, &pPlaces->logs}) {
        LogUnusedRoot(*pRoot);
    }
    Decision& decision = TheDecision();
    std::lock_guard<std::mutex> lock(decision.mutex);
    decision.places = pPlaces;
    return *pPlaces;
}

RunPlaces decideRunPlacesAndEnvironment() {
    const RunPlaces places = decideRunPlaces();
    // Qt answers "" as its temporary path for a $TMPDIR that does not exist, and would then make its own folders
    // at the root of the file system; with no temporary place at all, one where nothing can be made.
    ::setenv("TMPDIR", places.temp.empty() ? "/dev/null" : places.temp.c_str(), 1);
    // Nor do Qt and the programs the client starts take what the decision ignored: a relative XDG folder (taken
    // below the working folder), or a runtime folder that is not the user's private one (Qt makes a missing one,
    // and the next start would then keep its lock elsewhere).
    for (const char* szVariable : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) {
        if (!Env(szVariable).empty() && CleanAbsolute(Env(szVariable)).empty()) {
            ::unsetenv(szVariable);
        }
    }
    if (!Env("XDG_RUNTIME_DIR").empty() && RuntimeFolder().empty()) {
        ::unsetenv("XDG_RUNTIME_DIR");
    }
    return places;
}

RunPlaces runPlaces() {
    Decision& decision = TheDecision();
    {
        std::lock_guard<std::mutex> lock(decision.mutex);
        if (decision.places) {
            return *decision.places;
        }
    }
    return decideRunPlaces();
}

std::string rootFolderInUse(const RootPlace& root) {
    if (root.keepsNothing()) {
        return root.folder;
    }
    struct stat entry {};
    if (::lstat(root.folder.c_str(), &entry) != 0 && errno == ENOENT) {
        // Missing at the start, or removed while the run goes on: made from the first folder found missing at the
        // start (the way to it was looked at then), else this one level.
        const std::string from =
            root.folder == root.place && !root.firstMissing.empty() ? root.firstMissing : root.folder;
        for (size_t i = from.size(); i <= root.folder.size(); ++i) {
            if (i == root.folder.size() || root.folder[i] == '/') {
                ::mkdir(root.folder.substr(0, i).c_str(), 0700);
            }
        }
    }
    if (::lstat(root.folder.c_str(), &entry) != 0) {
        return kNowhere;
    }
    if (S_ISLNK(entry.st_mode) && root.followsLink) {
        // The user's link, followed at the start: still to a folder of the user's own.
        struct stat folder {};
        return ::stat(root.folder.c_str(), &folder) == 0 && isOwnFolder(folder) ? root.folder : std::string(kNowhere);
    }
    if (!isOwnFolder(entry)) {
        return kNowhere;
    }
    if ((entry.st_mode & 077) != 0 && root.folder != root.place) {
        return kNowhere;
    }
    if ((entry.st_mode & 077) != 0) {
        makePrivateFolder(root.folder);
    }
    return root.folder;
}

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

std::string homeFolder() {
    std::string home = CleanAbsolute(Env("HOME"));
    if (home.empty()) {
        struct passwd entry {};
        struct passwd* pFound = nullptr;
        char buffer[4096];
        if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &pFound) == 0 && pFound && pFound->pw_dir) {
            home = CleanAbsolute(pFound->pw_dir);
        }
    }
    return home == "/" ? std::string() : home;
}

}  // namespace platform
