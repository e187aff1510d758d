#pragma once
// Folder and file choices of the pages go through one replaceable chooser: QFileDialog (the Qt dialogs, not
// the desktop's) in the client; tests install a double that answers without a window.

#include <QString>

class QWidget;

class IFileChooser {
public:
    virtual ~IFileChooser() = default;
    // A folder, or empty when the user cancelled.
    virtual QString ChooseFolder(QWidget* pParent, const QString& strCaption, const QString& strStart) = 0;
    // A file to write, strPreset proposed; empty when the user cancelled.
    virtual QString ChooseSaveFile(QWidget* pParent, const QString& strCaption, const QString& strPreset,
                                   const QString& strFilter) = 0;
};

// The installed chooser (the QFileDialog one unless a test installed another).
IFileChooser* globalFileChooser();
// Installs a chooser (not owned); null brings back the QFileDialog one.
void globalSetFileChooser(IFileChooser* pChooser);
