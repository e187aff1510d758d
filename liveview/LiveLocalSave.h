#pragma once
// Where the single view saves its snapshots and local recordings: one folder the user chooses once
// ("LiveLocalRecordSavePath" of Set.ini) and file names "<camera>_<yyyyMMddhhmmss>_Snapshot.jpg" or
// "..._Record.mp4". The camera's name comes from the account: it is made one safe file name
// (globalSafeFileName, capped at kMaxNameLength characters), and the path is checked to lie directly
// inside the folder. The chooser and the save dialog are the client's one file chooser
// (globalFileChooser), and every path uses "/".

#include <QDateTime>
#include <QString>

class QWidget;

class CLiveLocalSave {
public:
    // Long enough for any camera name a person types; short enough that the name, the time and the
    // suffix stay far below the 255 bytes a Linux file name may have, also in UTF-8.
    static constexpr int kMaxNameLength = 64;

    // The stored folder; a stored folder that no longer exists is forgotten. When none is left the
    // chooser asks (starting in the home folder) and its answer, even an empty one, is stored. Empty: the
    // action ends.
    static QString SaveFolder(QWidget* pParent);
    // "<safe camera name>_<time as yyyyMMddhhmmss>_<strKind>", strKind "Snapshot.jpg" or "Record.mp4".
    static QString FileName(const QString& strCameraName, const QDateTime& time, const QString& strKind);
    // The folder and the file name joined with one "/"; empty when the result is not a file directly
    // inside the folder.
    static QString PathInFolder(const QString& strFolder, const QString& strFileName);
    // The path itself when no file is there; otherwise the save dialog proposes it (filter "*.jpg" or
    // "*.mp4") and its answer is returned, empty when cancelled. A file at the answered path is not deleted
    // here: the new file replaces it only once it is complete.
    static QString ConfirmTarget(QWidget* pParent, const QString& strPath, const QString& strFilter);
};
