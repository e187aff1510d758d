/*
 * Answers folder and save-file questions with Qt's own dialogs, unless another chooser has been
 * put in their place.
 */
#include "FileChooser.h"

#include <QFileDialog>

namespace {

class CQFileDialogChooser : public IFileChooser {
public:
    QString ChooseFolder(QWidget* pParent, const QString& strCaption, const QString& strStart) override {
        return QFileDialog::getExistingDirectory(pParent, strCaption, strStart,
                                                 QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    }
    QString ChooseSaveFile(QWidget* pParent, const QString& strCaption, const QString& strPreset,
                           const QString& strFilter, bool bAskOverwrite) override {
        QFileDialog::Options options = QFileDialog::DontUseNativeDialog;
        // Qt confirms an overwrite unless told otherwise, hence an option that switches the
        // question off.
        if (!bAskOverwrite) {
            options |= QFileDialog::DontConfirmOverwrite;
        }
        return QFileDialog::getSaveFileName(pParent, strCaption, strPreset, strFilter, nullptr, options);
    }
};

IFileChooser* g_pChooser = nullptr;

}  // namespace

IFileChooser* globalFileChooser() {
    // Built on the first call and kept until the program ends. As the fallback it ensures that
    // callers get a non-null pointer, which they must not delete.
    static CQFileDialogChooser chooser;
    return g_pChooser ? g_pChooser : &chooser;
}

void globalSetFileChooser(IFileChooser* pChooser) {
    g_pChooser = pChooser;
}
