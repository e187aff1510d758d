#pragma once
// The entries of the client's own folders (inside the roots that platform/file/RunPlaces.h decides on): a file
// there is a regular file with one link, a folder a real folder of the user's own. Anything else in such a place is moved aside
// under a name of its own, "<name>.damaged-<yyyyMMdd-hhmmss>" ("-<n>" after it when that name is taken),
// untouched and kept for the user, and the place is made anew: a link would lead the client's reads and
// writes elsewhere, a FIFO would hold its opening or reading until someone writes to it, a second name of a
// file elsewhere would let the client change that file, and a folder in a file's place (or a file in a
// folder's) would stop every save. Nothing here follows a link or waits. No Qt: the log uses it too.

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace platform {

// What a look at a place did.
struct OwnPlace {
    bool ok = false;          // the place is free, or holds an entry of the kind asked for
    std::string aside;        // where what was there went, when it was set aside
    mode_t setAsideMode = 0;  // what was there and is not of that kind (st_mode as lstat saw it), else 0
};

// Whether lstat's or fstat's answer describes a folder of the user's own: a real folder that the effective user
// owns. The one owner rule of the client's folders and roots, whoever runs it (root included): another user's
// folder is never made private, written into or used.
bool isOwnFolder(const struct stat& info);

// Whether the path names a real folder (not a link) of the user's own that nobody else may enter.
bool isPrivateFolder(const std::string& path);

// Makes path a private folder of the user's own (0700): made when missing, closed to others when open. False,
// and what is there left as it is, when the place holds anything else (a link, a file, another user's folder).
bool makePrivateFolder(const std::string& path);

// Whether lstat's answer describes a file of the client's own: a regular file with one link.
bool isOwnFile(const struct stat& info);

// Moves the entry at path aside as described above, with each companion (path + suffix) that exists moved
// to the new name + the same suffix. Answers the new name; empty when the entry could not be moved.
std::string setAside(const std::string& path, const std::vector<std::string>& companionSuffixes = {});

// Sets aside whatever is at path unless it is a file of the client's own (with its companions, as setAside
// does); a free place stays free.
OwnPlace keepOwnFile(const std::string& path, const std::vector<std::string>& companionSuffixes = {});

// open(2) of a file of the client's own: the flags are those of open (O_TRUNC included) and O_NOFOLLOW,
// O_NONBLOCK and O_CLOEXEC are added (O_NONBLOCK is cleared again on the file). What is in the place and is
// not a file of the client's own is set aside unopened, and with O_CREAT a new file is made (mode) in its
// place; without O_CREAT that reads as a missing file (-1, ENOENT). Answers the descriptor or -1 with errno.
int openOwnFile(const std::string& path, int flags, mode_t mode, OwnPlace* pPlace = nullptr);

// Makes path a real folder of the client's own, private to the user (0700): a missing one is made, one open
// to others is closed to them, and whatever is in the place and is not a real folder that the effective user
// owns (another user's folder too, whoever runs the client) is set aside first.
OwnPlace makeOwnFolder(const std::string& path);

}  // namespace platform
