#pragma once
// Where a run of the client keeps its files, decided once at its start, in this one place, for each of its
// roots: the data folder, the cache folder and the folder of the logs (each "<base>/NimboLumadeskIntl"), the
// temporary folder it hands to Qt and to itself, and the private runtime folder of its single-instance lock.
//
// A root is used when every folder from "/" to it, and every link on the way or at it with the folder the link
// lies in, is the effective user's or root's and no one else may write it (a folder of the user's private group
// counts as the user's; a folder of root's with the sticky bit, such as /tmp, only on the way), so that no one
// else can lead it elsewhere; and when it is the effective user's own folder and can be reached and written: a
// real folder the user owns, or the user's link to such a folder elsewhere (a folder moved to a bigger disk) that
// no one else may write, or missing below a folder of the user's own that no one else may write, in which case it
// is made (0700) when the run first needs it. A link on the way or at it never leads it into a system folder (see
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
// Relative or empty XDG variables are ignored, as the XDG base-directory rules say. No Qt: the log, the single
// instance and the path getters all ask it.

#include <string>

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
    std::string firstMissing;  // the first folder missing on the way to the place (or the place), made when the
                               // run first needs the root
    bool usable() const { return fault == PlaceFault::none; }
    bool keepsNothing() const { return folder == kNowhere; }
};

struct RunPlaces {
    RootPlace data;
    RootPlace cache;
    RootPlace logs;
    std::string temp;     // the temporary folder handed to Qt and to programs the client starts ("" when none)
    std::string runtime;  // the private folder of the instance lock and wake-up socket ("" when none)
};

// Decides every place anew from the environment (HOME, XDG_DATA_HOME, XDG_CACHE_HOME, XDG_RUNTIME_DIR, TMPDIR):
// it makes the stand-ins and the runtime folder it decided on, and the roots are made when first needed; what it
// answers is the run's decision from then on. The start calls it
// once, before anything else asks; a caller that asks first gets it decided then.
RunPlaces decideRunPlaces();

// The start's step: decides every place (decideRunPlaces) and hands the process the environment that follows
// from the decision, for Qt and for the programs the client starts: $TMPDIR becomes the temporary folder decided
// on ("/dev/null" when there is none, so that nothing is made below an empty path), and the XDG variables that
// the decision ignored are removed, so that no one takes them after it. main() calls it first, on the one thread
// there is.
RunPlaces decideRunPlacesAndEnvironment();

// The run's decision.
RunPlaces runPlaces();

// The user's home as the environment names it: $HOME when it is absolute, else the password entry's (clean, no
// link resolved); "" when neither, and for "/" (the client makes nothing at the root of the file system).
std::string homeFolder();

// Whether a folder, by its real path (no link in it), is a system place that a root never leads to: "/" itself;
// /home, /media, /mnt, /opt, /root or /srv themselves (what lies below them is decided by its owner); or at or
// below /bin, /boot, /dev, /etc, /lib, /lib32, /lib64, /libx32, /proc, /run, /sbin, /sys, /usr or /var, unless it
// is the user's home (homeFolder()) or lies below it, or lies below /run/media (where desktops mount removable
// disks).
bool isSystemPlace(const std::string& realPath);

// The folder a root of the decision is used at, as a getter hands it out: the decided folder, made again when
// it went missing during the run; kNowhere when what is there now is not what the decision found (nothing is
// set aside or written there).
std::string rootFolderInUse(const RootPlace& root);

}  // namespace platform
