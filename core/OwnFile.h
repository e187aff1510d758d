#pragma once
// The files and folders inside the client's roots (the data folder, the cache folder, the logs: RunPlaces.h),
// kept the client's own: a file there is a regular file with one link, a folder a real folder of the user's
// own, and anything else in such a place (a link, a FIFO, a second name of a file elsewhere, a folder for a
// file or a file for a folder, another user's folder) is moved aside untouched, as
// "<name>.damaged-<yyyyMMdd-hhmmss>", with a line in the log, and the place made anew
// (platform/file/OwnEntry.h). The path getters (GlobalSetting.h) make their folders so; the files are read,
// saved (CSaveFile) and opened (the SQLite stores, the logs) through these functions.

#include <QString>
#include <QStringList>

class QFile;
class QImage;

// The path to open for a path in one of the client's roots, as the getters (GlobalSetting.h) hand it out: the
// same place reached through the run's hold on the root's folder, so that a folder swapped for a link on the way
// after the asking cannot lead the write elsewhere (platform::heldPath). Every opening of a file or folder in a
// root goes through it, here and in what writes (CSaveFile, the settings, the stores); never stored, shown or
// handed to another program.
QString globalHeldPath(const QString& strPath);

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
