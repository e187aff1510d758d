#pragma once
// The files and folders of the client's data folder and temporary folder, kept the client's own: a file there
// is a regular file with one link, a folder a real folder, and anything else in such a place (a link, a FIFO,
// a second name of a file elsewhere, a folder for a file or a file for a folder) is moved aside untouched,
// as "<name>.damaged-<yyyyMMdd-hhmmss>", with a line in the log, and the place made anew
// (platform/file/OwnEntry.h). The path getters (GlobalSetting.h) make their folders so; the files are read,
// saved (CSaveFile) and opened (the SQLite stores, the logs) through these functions.

#include <QList>
#include <QString>
#include <QStringList>

class QFile;
class QImage;

// Sets aside whatever is at the path unless it is a file of the client's own, with the files that belong to
// it (the path + each companion suffix, as a database's journal). True when the place is now free or holds
// such a file. The line goes to the named log (the client's own when none is named).
bool globalKeepOwnFile(const QString& strPath, const wchar_t* szLogName = nullptr,
                       const QStringList& listCompanionSuffixes = QStringList());

// Moves the entry at the path aside, as "<name>.damaged-<yyyyMMdd-hhmmss>", with the files that belong to it
// (the path + each companion suffix) moved to the new name + their suffix. Answers the new name, empty when
// the entry could not be moved.
QString globalSetAside(const QString& strPath, const QStringList& listCompanionSuffixes = QStringList());

// Opens a file of the client's own for reading, without following a link and without waiting; what is in
// the place and is not such a file is set aside and the opening fails as for a missing file.
bool globalOpenOwnFileForReading(QFile& file, const QString& strPath);

// A picture read from a file of the client's own (as above); a null image when there is none.
QImage globalReadOwnPicture(const QString& strPath);

// Makes the path (one level: its parent is a folder of the client's own already) a real folder of the
// client's own, private to the user. Answers the path as given.
QString globalMakeOwnFolder(const QString& strPath);

// As globalMakeOwnFolder, for a root of the client's folders (the data folder, the cache folder, the folder of
// the logs): a link there to a real folder of the user's own outside the system's folders (the folder moved
// to another disk) is followed, and the folder keeps its mode; a link to a folder that everyone may write or
// that has the sticky bit (a shared place such as /tmp), to another user's folder or to a system folder (such
// as /etc, /var or /usr, platform::isSystemPlace) is set aside. A link to a folder that is missing (its disk
// is not mounted) is left as it is, and the rest of the run, while the place is that same link, uses a private
// folder of its own instead (settings read there are the defaults, and nothing reaches the user's folder),
// made in the system's temporary folder, else in the user's private runtime folder, else in /tmp: the answer
// is then that folder's path. Where no such folder can be made, the answer is a path where nothing can be
// made or written (below /dev/null), so that the run keeps nothing; never the link. Else the path as given.
QString globalMakeOwnRootFolder(const QString& strPath);

// A root of the client's folders that this run found to be the user's link to a folder out of reach.
struct STRU_UNREACHABLE_ROOT {
    QString strPlace;    // the link, as the getters name the root
    QString strTarget;   // where it leads
    QString strStandIn;  // the folder this run uses in its place, empty when none could be made (it keeps nothing)
};
// Those found so far, in the order found.
QList<STRU_UNREACHABLE_ROOT> globalUnreachableRootFolders();

// Tells the user, in the common message box, which of the client's folders this run could not reach and that
// it left them as they are, and that it keeps nothing when it found no other folder; nothing when there is
// none. The box takes its turn with the other boxes of the start-up (globalShowInTurn).
void globalTellUnreachableRootFolders();
