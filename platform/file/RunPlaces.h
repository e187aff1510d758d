#pragma once
// Where a run of the client keeps its files, decided once at its start, in this one place, for each of its
// roots: the data folder, the cache folder and the folder of the logs (each "<base>/NimboLumadeskIntl"), the
// temporary folder it hands to Qt and to itself, and the private runtime folder of its wake-up socket.
//
// A root is used when every folder from "/" to it, and every link on the way or at it with the folder the link
// lies in, is the effective user's or root's and no one else may write it (a folder of the user's private group
// counts as the user's; a folder of root's with the sticky bit, such as /tmp, only on the way), so that no one
// else can lead it elsewhere; and when it is the effective user's own folder and can be reached and written: a
// real folder the user owns, or the user's link to such a folder elsewhere (a folder moved to a bigger disk) that
// no one else may write, or missing below a folder of the user's own that no one else may write, in which case the
// decision makes it (0700). A link on the way or at it never leads it into a system folder (see
// the rules of isSystemPlace below). Any other root is not usable, whatever the reason: a link on the way to it or
// at it that leads to nothing (a disk not mounted) or that answers an error (a network home whose ticket ran out
// answers "permission denied", a dead mount "not connected"), a folder or link of another user on the way or at
// it (root with a user's HOME, as sudo -E leaves it; a home whose files show another owner), a shared or system
// folder, something that is not a folder, a name that is not UTF-8 text (the getters hand out Qt's paths), no
// home at all, or a home where nothing can be made. A root that is not usable is left exactly as it is, whoever
// runs the client: nothing is made, renamed, set aside, changed or written in it or on the way to it. The run
// keeps that root's files in a private stand-in folder of its own ("NimboLumadeskIntl-XXXXXX", made by mkdtemp)
// in the first temporary place that takes one ($TMPDIR, the user's private $XDG_RUNTIME_DIR, /tmp; a place whose
// way others could change, or whose name is not text, is none), never at "/" nor where the link leads; where
// none can be made it keeps nothing (kNowhere). Setting aside (OwnEntry.h) is only for what the client finds
// inside its roots.
//
// The decision makes each usable root and writes a file there before it counts as usable (a full disk lets every
// look at the folder pass and fails the first write), and the root is held for the run: the folder its path led
// to at the start (device and inode) is the one the run writes in, and a path that leads elsewhere later (its disk
// unmounted, a folder on the way replaced by a link, the folder removed) is never made again nor written in for
// the rest of the run (the log says so once). The decision keeps each root's folder open, and every writer opens
// through that descriptor (heldPath), Qt's settings included: a swap between a writer's asking and its writing
// cannot take the write elsewhere either.
//
// Relative or empty XDG variables are ignored, as the XDG base-directory rules say. No Qt: the log, the single
// instance and the path getters all ask it.

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

#include "file/OwnEntry.h"

namespace platform {

// The name of the client's folder in each of the user's base folders, and the stem of its private folders
// elsewhere ("NimboLumadeskIntl-XXXXXX", "NimboLumadeskIntl-<uid>").
inline constexpr const char* kProductFolder = "NimboLumadeskIntl";

// Where the getters lead a root for which this run has no folder: below /dev/null, which is no folder, so that
// every making, opening or writing of a file or folder there fails at once (ENOTDIR), for root too.
inline constexpr const char* kNowhere = "/dev/null/NimboLumadeskIntl";

// Why a root cannot be used.
enum class PlaceFault {
    none,
    unreachable,   // a link at it or on the way leads to nothing (the disk is not mounted)
    cannotEnter,   // it, or a folder on the way, answers an error when entered (error holds it)
    notAFolder,    // something that is not a folder is there, or on the way
    othersFolder,  // a folder or link of another user: at it, on the way, or the folder it would be made in
    sharedPlace,   // others may write a folder on the way, or the link leads to a folder everyone may write or
                   // with the sticky bit (such as /tmp), or it would be made in such a folder
    systemPlace,   // a link at it or on the way leads it into a system folder (isSystemPlace)
    noHome,        // no absolute variable names its base, and there is no home folder
    cannotMake,    // it could not be made or cannot be written: a read-only or full home (error holds it)
    notText,       // its name is not UTF-8 text: the getters' paths would name another folder
};

// One root of the run as decided.
struct RootPlace {
    std::string place;   // where the root is asked for, "<base>/NimboLumadeskIntl" ("" when no base exists)
    std::string folder;  // the folder this run uses: place (also when a link there is followed), else the
                         // stand-in, else kNowhere
    PlaceFault fault = PlaceFault::none;
    int error = 0;             // the errno behind cannotEnter and cannotMake
    std::string shown;         // the path the user knows the fault by: where the link at fault leads, else the place
    bool followsLink = false;  // the place is the user's link to their folder elsewhere, followed
    std::string firstMissing;  // the first folder missing on the way to the place (or the place), made by the
                               // decision
    dev_t device = 0;          // the folder the run uses as the decision made or found it (through the link
    ino_t inode = 0;           // when one is followed); 0 for kNowhere
    int hold = -1;             // the run's descriptor of that folder (heldPath); -1 when it holds none
    bool usable() const { return fault == PlaceFault::none; }
    bool keepsNothing() const { return folder == kNowhere; }
};

struct RunPlaces {
    RootPlace data;
    RootPlace cache;
    RootPlace logs;
    std::string temp;     // the temporary folder handed to Qt and to programs the client starts ("" when none)
    std::string runtime;  // the private folder of the wake-up socket ("" when none)
};

// Decides every place anew from the environment (HOME, XDG_DATA_HOME, XDG_CACHE_HOME, XDG_RUNTIME_DIR, TMPDIR):
// it makes the usable roots, the stand-ins and the runtime folder it decided on; what it answers is the run's
// decision from then on. The start calls it
// once, before anything else asks; a caller that asks first gets it decided then.
RunPlaces decideRunPlaces();

// The start's step: decides every place (decideRunPlaces) and hands the process the environment that follows
// from the decision, for Qt and for the programs the client starts: $TMPDIR becomes the temporary folder decided
// on ("/dev/null" when there is none, so that nothing is made below an empty path), and the XDG folders that are
// not absolute (invalid by the XDG rules, and taken below the working folder) are removed. An absolute
// XDG_RUNTIME_DIR stays as the session set it, whatever it is: the sound server's socket, the bus and the
// programs the client starts look there. main() calls it first, on the one thread there is.
RunPlaces decideRunPlacesAndEnvironment();

// What to set in the environment of a Qt application object's making so that Qt makes no runtime folder of its
// own. Qt asks for its runtime folder as an application object is made (to learn whether it runs in a sandbox),
// and takes XDG_RUNTIME_DIR only when it is a real folder of the user's own of mode 0700: a missing one it makes,
// and otherwise it makes "$TMPDIR/runtime-<user>". There, and only there, the answer is TMPDIR "/dev/null" (below
// which nothing can be made) and, when the variable is set, XDG_RUNTIME_DIR "" (so that Qt does not make the
// missing folder); else it is empty. Each pair is a name and its value.
std::vector<std::pair<std::string, std::string>> noRuntimeFolderForQt();

// The run's decision.
RunPlaces runPlaces();

// The user's home as the environment names it: $HOME when it is absolute, else the password entry's (clean, no
// link resolved); "" when neither, and for "/" (the client makes nothing at the root of the file system).
std::string homeFolder();

// Whether the user's home (homeFolder()) is a folder the user's own files may be made in, by the rule of the
// roots: the effective user's own folder (or the user's link to one), reached and writable. False without a
// home, for another user's home (root with a user's HOME, as sudo -E leaves it) and for a home that cannot be
// written.
bool isOwnUsableHome();

// Whether a folder, by its real path (no link in it), is a system place that a root never leads to: "/" itself;
// /home, /media, /mnt, /opt, /root or /srv themselves (what lies below them is decided by its owner); or at or
// below /bin, /boot, /dev, /etc, /lib, /lib32, /lib64, /libx32, /proc, /run, /sbin, /sys, /usr or /var, unless it
// is the user's home (homeFolder()) or lies below it, or lies below /run/media (where desktops mount removable
// disks).
bool isSystemPlace(const std::string& realPath);

// The path a writer opens, for a path at or below the folder of one of the run's roots (as the getters hand it
// out): the same place reached through the run's descriptor of that folder ("/proc/self/fd/<n>/..."), so that a
// folder or link swapped on the way between the asking and the writing cannot lead the write elsewhere (the
// folder moved aside keeps what is written); below kNowhere once the root's path leads elsewhere
// (rootFolderInUse). Any other path, every path where /proc does not lead through the descriptor, and every path
// before the first decision, is answered as it is. Only for this process's own opening: never stored, shown, or
// handed to another program.
std::string heldPath(const std::string& path);

// The folder a root of the decision is used at, as a getter hands it out: the decided folder while its path
// leads to the folder the decision made or found (a folder at the place that was opened to others is closed
// again); kNowhere once it leads anywhere else or nowhere, for the rest of the run (nothing is made, set aside or
// written there; the log says so the first time). Only the decision makes a root.
std::string rootFolderInUse(const RootPlace& root);

}  // namespace platform
