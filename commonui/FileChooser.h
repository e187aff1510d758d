#pragma once
// Every folder and file choice of the client goes through one replaceable chooser: QFileDialog (the Qt
// dialogs, not the desktop's: the same on every desktop) in the client; tests install a double that
// answers without a window (tests/support/RecordingFileChooser.h).

#include <QString>

class QWidget;

class IFileChooser {
public:
    virtual ~IFileChooser() = default;
    // A folder, or empty when the user cancelled.
    virtual QString ChooseFolder(QWidget* pParent, const QString& strCaption, const QString& strStart) = 0;
    // A file to write, strPreset proposed; empty when the user cancelled. With bAskOverwrite the dialog
    // asks before it returns an existing file; without, the caller has already said that the file exists.
    virtual QString ChooseSaveFile(QWidget* pParent, const QString& strCaption, const QString& strPreset,
                                   const QString& strFilter, bool bAskOverwrite) = 0;
};

// The installed chooser (the QFileDialog one unless a test installed another).
IFileChooser* globalFileChooser();
// Installs a chooser (not owned); null brings back the QFileDialog one.
void globalSetFileChooser(IFileChooser* pChooser);
