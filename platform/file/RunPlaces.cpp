#include "file/RunPlaces.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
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

// Whether the bytes are UTF-8 text, as the getters' Qt paths decode them: a name that is not does not survive
// the decoding, and the files would be made under another name.
bool IsText(const std::string& bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        const size_t length = c < 0x80             ? 1
                              : (c & 0xe0) == 0xc0 ? 2
                              : (c & 0xf0) == 0xe0 ? 3
                              : (c & 0xf8) == 0xf0 ? 4
                                                   : 0;
        if (length == 0 || i + length > bytes.size()) {
            return false;
        }
        unsigned int code = length == 1 ? c : c & (0x7f >> length);
        for (size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xc0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3f);
        }
        // No longer form than needed, no UTF-16 surrogate, nothing beyond Unicode.
        static const unsigned int kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kLeast[length] || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff) {
            return false;
        }
        i += length;
    }
    return true;
}

// Whether the group of an entry lets no one write in it but the effective user and root: root's group, or the
// user's private group (named after the user, or the user's primary group), with no other member listed. Users
// with private groups and umask 002 make every folder of theirs writable by that group.
bool IsPrivateGroup(gid_t gid) {
    struct passwd user {};
    struct passwd* pUser = nullptr;
    char userBuffer[4096];
    struct group group {};
    struct group* pGroup = nullptr;
    char groupBuffer[16384];
    if (::getpwuid_r(::geteuid(), &user, userBuffer, sizeof userBuffer, &pUser) != 0 || !pUser ||
        ::getgrgid_r(gid, &group, groupBuffer, sizeof groupBuffer, &pGroup) != 0 || !pGroup) {
        return false;
    }
    if (gid != 0 && gid != pUser->pw_gid && std::strcmp(pGroup->gr_name, pUser->pw_name) != 0) {
        return false;
    }
    for (char** ppMember = pGroup->gr_mem; *ppMember; ++ppMember) {
        if (std::strcmp(*ppMember, pUser->pw_name) != 0 && std::strcmp(*ppMember, "root") != 0) {
            return false;
        }
    }
    return true;
}

// The uid that the owner of a file shows as where this user namespace does not map the owner's uid (the
// system's root among them, in a sandbox or a container of an ordinary user); -1 where root is mapped (no
// user namespace, or one of root's).
uid_t UnmappedRootUid() {
    static const uid_t unmapped = [] {
        std::ifstream map("/proc/self/uid_map");
        unsigned long long inside = 0;
        unsigned long long outside = 0;
        unsigned long long count = 0;
        while (map >> inside >> outside >> count) {
            if (outside == 0 && count > 0) {
                return uid_t(-1);
            }
        }
        std::ifstream overflow("/proc/sys/kernel/overflowuid");
        unsigned long long uid = 0;
        return overflow >> uid ? uid_t(uid) : uid_t(-1);
    }();
    return unmapped;
}

// Whether an entry is the effective user's or root's: no one else may rename, replace or change it.
bool IsTrustedOwner(const struct stat& info) {
    return info.st_uid == ::geteuid() || info.st_uid == 0 || info.st_uid == UnmappedRootUid();
}

// Whether anyone but the effective user and root may change what a folder holds.
bool OthersMayWrite(const struct stat& info) {
    return (info.st_mode & S_IWOTH) != 0 || ((info.st_mode & S_IWGRP) != 0 && !IsPrivateGroup(info.st_gid));
}

// A place that everyone may write in, or that has the sticky bit: shared with others (/tmp, a drop folder).
bool IsSharedFolder(const struct stat& info) {
    return (info.st_mode & S_ISVTX) != 0 || OthersMayWrite(info);
}

// What the walk to a place found (WalkTo).
struct Walk {
    RootPlace fault;           // where the walk ended on an error, or the deepest entry on the way that others
                               // could change (usable when there is none)
    bool ended = false;        // the walk ended on an error (fault says which); nothing below was looked at
    std::string missing;       // the first folder missing on the way as named (the rest is missing too)
    std::string real;          // the real path of the place, else of the folder the first missing one is made in
    struct stat info {};       // what that folder is
    bool linked = false;       // a link was followed on the way or at the place
    bool placeIsLink = false;  // the place itself, as named, is a link
};

// Walks from "/" to the place one entry at a time, following each link by hand, as the system would resolve
// the path, and looks at everything on the way: every folder (the place's own folder, the last, is left to the
// caller) and every link, with the folder it lies in, must be the effective user's or root's, and no folder on
// the way may be writable by anyone else. A folder of root's with the sticky bit (/tmp) is fine on the way,
// since no one else may rename or replace what lies in it (and what does is looked at in its turn), but not
// where a link leads. A link or a folder on the way that someone else could change would let them lead the
// client's files elsewhere at any moment.
Walk WalkTo(const RootPlace& root, const std::string& place) {
    struct Step {
        std::string name;
        size_t named;     // the step of the place as named that this one resolves
        bool fromLink;    // this step comes from where a link leads
        bool linkTarget;  // where a link leads ends here
    };
    std::vector<std::string> named;
    for (size_t i = 1; i <= place.size(); ++i) {
        const size_t next = place.find('/', i);
        const std::string name = place.substr(i, next == std::string::npos ? std::string::npos : next - i);
        if (!name.empty()) {
            named.push_back(name);
        }
        i = next == std::string::npos ? place.size() : next;
    }
    std::vector<Step> steps;  // in reverse order: the next step is the last
    for (size_t i = named.size(); i-- > 0;) {
        steps.push_back({named[i], i, false, false});
    }
    const auto namedPath = [&named](size_t last) {
        std::string path;
        for (size_t i = 0; i <= last; ++i) {
            path += "/" + named[i];
        }
        return path;
    };
    Walk walk;
    walk.fault = root;
    walk.real = "/";
    struct stat top {};
    if (::lstat("/", &top) == 0 && (!IsTrustedOwner(top) || OthersMayWrite(top))) {
        walk.fault = Fault(root, IsTrustedOwner(top) ? PlaceFault::sharedPlace : PlaceFault::othersFolder, "/");
    }
    int iLinks = 0;
    while (!steps.empty()) {
        const Step step = steps.back();
        steps.pop_back();
        if (step.name == "." || step.name == "..") {
            walk.real = step.name == ".." ? Parent(walk.real) : walk.real;
            continue;
        }
        const std::string path = (walk.real == "/" ? std::string() : walk.real) + "/" + step.name;
        const std::string asNamed = namedPath(step.named);
        // Where the user knows an error by: the place as named, or where its link leads.
        const std::string shown = step.fromLink ? LinkTarget(asNamed) : asNamed;
        struct stat entry {};
        if (::lstat(path.c_str(), &entry) != 0) {
            const int iError = errno;
            if (iError == ENOENT && !step.fromLink) {
                walk.missing = asNamed;
                break;
            }
            walk.ended = true;
            walk.fault = Fault(root,
                               iError == ENOENT    ? PlaceFault::unreachable
                               : iError == ENOTDIR ? PlaceFault::notAFolder
                                                   : PlaceFault::cannotEnter,
                               shown, iError);
            return walk;
        }
        if (S_ISLNK(entry.st_mode)) {
            walk.linked = true;
            walk.placeIsLink = walk.placeIsLink || (!step.fromLink && step.named + 1 == named.size());
            if (++iLinks > 40) {
                walk.ended = true;
                walk.fault = Fault(root, PlaceFault::cannotEnter, shown, ELOOP);
                return walk;
            }
            if (!IsTrustedOwner(entry)) {
                walk.fault = Fault(root, PlaceFault::othersFolder, path);
            }
            const std::string target = LinkTarget(path);
            if (!target.empty() && target[0] == '/') {
                walk.real = "/";
            }
            bool bLast = true;
            for (size_t i = target.size(); i > 0;) {
                const size_t slash = target.rfind('/', i - 1);
                const size_t from = slash == std::string::npos ? 0 : slash + 1;
                if (i > from) {
                    steps.push_back({target.substr(from, i - from), step.named, true, bLast});
                    bLast = false;
                }
                i = slash == std::string::npos ? 0 : slash;
            }
            continue;
        }
        if (!S_ISDIR(entry.st_mode)) {
            walk.ended = true;
            walk.fault = Fault(root, PlaceFault::notAFolder, shown, ENOTDIR);
            return walk;
        }
        walk.real = path;
        if (steps.empty()) {
            break;
        }
        if (!IsTrustedOwner(entry)) {
            walk.fault = Fault(root, PlaceFault::othersFolder, path);
        } else if (OthersMayWrite(entry) && (entry.st_uid != 0 || (entry.st_mode & S_ISVTX) == 0 || step.linkTarget)) {
            walk.fault = Fault(root, PlaceFault::sharedPlace, path);
        }
    }
    ::lstat(walk.real.c_str(), &walk.info);
    return walk;
}

// The one classification of a root, by the one rule of the client's places: the way to it is the user's or
// root's and no one else may change it (WalkTo), and it is the user's own folder that can be written, or missing
// below such a folder of the user's own, which the decision makes (never the home itself). A link on
// the way or at it may lead to the user's folder elsewhere (a disk mounted elsewhere), never to a shared folder,
// to another user's, or, through a link, to a system folder. Otherwise the reason it cannot be used.
RootPlace LookAtRoot(RootPlace root, const std::string& home = std::string()) {
    if (!IsText(root.place)) {
        return Fault(root, PlaceFault::notText, root.place);
    }
    const Walk walk = WalkTo(root, root.place);
    if (walk.ended) {
        return walk.fault;
    }
    if (!walk.missing.empty()) {
        // Made by the decision, from the first missing folder down (0700, as the XDG rules ask of the base
        // folders): in a folder of the user's own that no one else may write, never "/". The home is the user's
        // and is never made: a home that is not there leaves the client nowhere to keep its files.
        if (IsAtOrBelow(home, walk.missing)) {
            return Fault(root, PlaceFault::noHome, home, ENOENT);
        }
        const std::string in = Parent(walk.missing);
        if (walk.real == "/") {
            return Fault(root, PlaceFault::cannotMake, root.place, EACCES);
        }
        if (!isOwnFolder(walk.info)) {
            return Fault(root, PlaceFault::othersFolder, in);
        }
        if (IsSharedFolder(walk.info)) {
            return Fault(root, PlaceFault::sharedPlace, walk.real);
        }
        if (walk.linked && isSystemPlace(walk.real)) {
            return Fault(root, PlaceFault::systemPlace, walk.real);
        }
        if (!walk.fault.usable()) {
            return walk.fault;
        }
        int iError = 0;
        if (!CanWrite(walk.real, &iError)) {
            return Fault(root, PlaceFault::cannotMake, root.place, iError);
        }
        root.firstMissing = walk.missing;
        return root;
    }
    // The user's folder moved elsewhere, through the link; the folder's mode is the user's to choose and stays
    // as it is. A real folder of the user's own that others may enter is closed to them when first used.
    const std::string shown = walk.placeIsLink ? LinkTarget(root.place) : walk.linked ? walk.real : root.place;
    if (!isOwnFolder(walk.info)) {
        return Fault(root, PlaceFault::othersFolder, shown);
    }
    if (walk.placeIsLink && IsSharedFolder(walk.info)) {
        return Fault(root, PlaceFault::sharedPlace, shown);
    }
    if (walk.linked && isSystemPlace(walk.real)) {
        return Fault(root, PlaceFault::systemPlace, shown);
    }
    if (!walk.fault.usable()) {
        return walk.fault;
    }
    int iError = 0;
    if (!CanWrite(walk.real, &iError)) {
        return Fault(root, PlaceFault::cannotMake, root.place, iError);
    }
    root.followsLink = walk.placeIsLink;
    return root;
}

// A temporary place a run may make its private folders in: an absolute folder, not "/", whose name is text,
// whose way no one else may change (WalkTo), that the user owns, or that root owns and no one else may write but
// with the sticky bit (/tmp); and that the user can write. Another user's folder is never one: they would choose
// where the client's folders go.
bool IsTemporaryPlace(const std::string& path) {
    const std::string real = path.empty() ? std::string() : RealPath(path);
    if (real.empty() || real == "/" || !IsText(real)) {
        return false;
    }
    const Walk walk = WalkTo(RootPlace(), real);
    int iError = 0;
    return !walk.ended && walk.missing.empty() && walk.fault.usable() && IsTrustedOwner(walk.info) &&
           (!OthersMayWrite(walk.info) || (walk.info.st_mode & S_ISVTX) != 0) && CanWrite(real, &iError);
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

// Writes a byte into a new file of its own in the folder and removes it again: 0 when the folder takes files,
// else the errno (ENOSPC on a full disk, EROFS, EACCES).
int WriteTrial(const std::string& folder) {
    std::string path = folder + "/.write-trial-XXXXXX";
    const int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    const char cByte = 0;
    const int iError = ::write(fd, &cByte, 1) == 1 ? 0 : errno;
    ::close(fd);
    ::unlink(path.c_str());
    return iError;
}

// The identity of the folder the path leads to now, when it is a folder of the user's own.
bool FolderIdentity(const std::string& path, dev_t* pDevice, ino_t* pInode) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !isOwnFolder(info)) {
        return false;
    }
    *pDevice = info.st_dev;
    *pInode = info.st_ino;
    return true;
}

// Makes a usable root: the missing folders from the first one missing down to it (0700), then a trial write in
// it; records the folder's identity. A root that cannot be made or written becomes cannotMake, and the folders
// made for it are removed again: the home is left as it was.
RootPlace MakeRoot(RootPlace root) {
    std::vector<std::string> made;
    int iError = 0;
    for (size_t i = root.firstMissing.size(); !root.firstMissing.empty() && i <= root.place.size() && !iError; ++i) {
        if (i == root.place.size() || root.place[i] == '/') {
            const std::string folder = root.place.substr(0, i);
            if (::mkdir(folder.c_str(), 0700) == 0) {
                made.push_back(folder);
            } else if (errno != EEXIST) {
                iError = errno;
            }
        }
    }
    iError = iError ? iError : WriteTrial(root.place);
    if (iError) {
        for (auto it = made.rbegin(); it != made.rend(); ++it) {
            ::rmdir(it->c_str());
        }
        return Fault(root, PlaceFault::cannotMake, root.place, iError);
    }
    if (!FolderIdentity(root.place, &root.device, &root.inode)) {
        return Fault(root, PlaceFault::othersFolder, root.place);
    }
    return root;
}

void UseFolder(RootPlace& root) {
    if (root.usable()) {
        root = MakeRoot(root);
    }
    if (root.usable()) {
        root.folder = root.place;
        return;
    }
    root.folder = MakeStandIn(root);
    if (!root.keepsNothing()) {
        FolderIdentity(root.folder, &root.device, &root.inode);
    }
}

// The folder of the wake-up socket (the instance lock lies in the data folder, which records the socket's
// address for a second start): in the user's runtime folder, else a private folder of the user's in /tmp, else in
// $TMPDIR, else in the data folder this run uses; "" when none can be had (the run then keeps nothing that a second
// client could share).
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

// The log's line for a root that cannot be used (szName: which of the client's folders it is): what it is, that
// it stays as it is, and where the run keeps its files instead.
void LogUnusedRoot(const RootPlace& root, const char* szName) {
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
        what = root.place + " cannot be used: it " + (IsAtOrBelow(root.place, root.shown) ? "lies in " : "leads to ") +
               root.shown + ", a folder shared with others";
        break;
    case PlaceFault::systemPlace:
        what = root.place + " cannot be used: it leads to " + root.shown + ", a system folder";
        break;
    case PlaceFault::noHome:
        what = (root.place.empty() ? "the client's " + std::string(szName) + " folder" : root.place) +
               " cannot be used: there is no home folder" + (root.shown.empty() ? "" : " (" + root.shown + ")");
        break;
    case PlaceFault::cannotMake:
        what = root.place + " cannot be made or written (" + std::strerror(root.error) + ")";
        break;
    case PlaceFault::notText:
        what = root.place +
               " cannot be used: its name is not UTF-8 text, and the client's files would be made "
               "under another name";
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
    std::vector<std::string> lost;  // the roots whose path led elsewhere during the run, by their folder
    int holds[3] = {-1, -1, -1};    // the descriptors of the data, cache and logs folders (Hold)
};

// The path through which this process reaches what the descriptor holds.
std::string ThroughDescriptor(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

// Keeps the root's folder open in its slot's descriptor. The first decision opens the slot; a later one (a test's
// start anew) puts its folder into the same descriptor (dup3), so that no descriptor a writer may still be using is
// ever closed and its number given to another file. A root without a folder, or whose folder cannot be reached
// through /proc, holds /dev/null there (a path through it fails) and gets no hold.
void Hold(RootPlace& root, int* pSlot) {
    int fd = root.keepsNothing() ? -1 : ::open(root.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat held {};
    struct stat through {};
    const bool bHeld = fd >= 0 && ::fstat(fd, &held) == 0 && held.st_dev == root.device && held.st_ino == root.inode &&
                       ::stat(ThroughDescriptor(fd).c_str(), &through) == 0 && through.st_dev == held.st_dev &&
                       through.st_ino == held.st_ino;
    if (!bHeld) {
        if (fd >= 0) {
            ::close(fd);
        }
        fd = ::open("/dev/null", O_PATH | O_CLOEXEC);
    }
    if (*pSlot < 0) {
        *pSlot = fd;
    } else if (fd >= 0) {
        ::dup3(fd, *pSlot, O_CLOEXEC);
        ::close(fd);
    }
    root.hold = bHeld ? *pSlot : -1;
}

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
    LogUnusedRoot(pPlaces->data, "data");
    LogUnusedRoot(pPlaces->cache, "cache");
    LogUnusedRoot(pPlaces->logs, "logs");
    Decision& decision = TheDecision();
    std::lock_guard<std::mutex> lock(decision.mutex);
    Hold(pPlaces->data, &decision.holds[0]);
    Hold(pPlaces->cache, &decision.holds[1]);
    Hold(pPlaces->logs, &decision.holds[2]);
    decision.places = pPlaces;
    decision.lost.clear();
    return *pPlaces;
}

RunPlaces decideRunPlacesAndEnvironment() {
    const RunPlaces places = decideRunPlaces();
    // Qt answers "" as its temporary path for a $TMPDIR that does not exist, and would then make its own folders
    // at the root of the file system; with no temporary place at all, one where nothing can be made.
    ::setenv("TMPDIR", places.temp.empty() ? "/dev/null" : places.temp.c_str(), 1);
    // Nor do Qt and the programs the client starts take what the decision ignored: a relative XDG folder, which
    // they would take (and make) below the working folder.
    for (const char* szVariable : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
        if (!Env(szVariable).empty() && CleanAbsolute(Env(szVariable)).empty()) {
            ::unsetenv(szVariable);
        }
    }
    return places;
}

std::vector<std::pair<std::string, std::string>> noRuntimeFolderForQt() {
    const char* szRuntime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info {};
    if (szRuntime && szRuntime[0] == '/' && ::lstat(szRuntime, &info) == 0 && S_ISDIR(info.st_mode) &&
        info.st_uid == ::geteuid() && (info.st_mode & 0777) == 0700) {
        return {};
    }
    std::vector<std::pair<std::string, std::string>> values{{"TMPDIR", "/dev/null"}};
    if (szRuntime) {
        values.emplace_back("XDG_RUNTIME_DIR", std::string());
    }
    return values;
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
    Decision& decision = TheDecision();
    {
        std::lock_guard<std::mutex> lock(decision.mutex);
        for (const std::string& lost : decision.lost) {
            if (lost == root.folder) {
                return kNowhere;
            }
        }
    }
    dev_t device = 0;
    ino_t inode = 0;
    struct stat entry {};
    const bool bSame = FolderIdentity(root.folder, &device, &inode) && device == root.device && inode == root.inode &&
                       ::lstat(root.folder.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode) == root.followsLink;
    if (!bSame) {
        {
            std::lock_guard<std::mutex> lock(decision.mutex);
            for (const std::string& lost : decision.lost) {
                if (lost == root.folder) {
                    return kNowhere;
                }
            }
            decision.lost.push_back(root.folder);
        }
        qzlog::WriteWhenOpen(L"NimboLumadeskIntl.log", enum_log_level_error, "rootFolderInUse",
                             root.folder + " no longer leads to the folder this run started with (its disk, a link "
                                           "or a folder on its way changed, or it was removed): this run makes and "
                                           "writes nothing more there");
        return kNowhere;
    }
    if (!root.followsLink && (entry.st_mode & 077) != 0) {
        // A stand-in is private from its making: one opened to others is no longer the run's alone.
        if (root.folder != root.place) {
            return kNowhere;
        }
        makePrivateFolder(root.folder);
    }
    return root.folder;
}

std::string heldPath(const std::string& path) {
    std::shared_ptr<const RunPlaces> pPlaces;
    {
        Decision& decision = TheDecision();
        std::lock_guard<std::mutex> lock(decision.mutex);
        pPlaces = decision.places;
    }
    if (!pPlaces) {
        return path;  // nothing decided, nothing held
    }
    // The logs' folder lies in the cache folder: the longer one first.
    for (const RootPlace* pRoot : {&pPlaces->logs, &pPlaces->data, &pPlaces->cache}) {
        if (pRoot->hold < 0 || !IsAtOrBelow(path, pRoot->folder)) {
            continue;
        }
        const std::string rest = path.substr(pRoot->folder.size());
        return rootFolderInUse(*pRoot) == pRoot->folder ? ThroughDescriptor(pRoot->hold) + rest : kNowhere + rest;
    }
    return path;
}

bool isOwnUsableHome() {
    RootPlace home;
    home.place = homeFolder();
    return !home.place.empty() && LookAtRoot(home, home.place).usable();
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
