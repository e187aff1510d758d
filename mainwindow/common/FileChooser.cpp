/*
 * Lets one installed chooser stand in for the Qt dialogs. Callers fetch the current chooser for
 * each question, so a replacement must be installed before the question is asked and must outlive
 * its use.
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
                           const QString& strFilter) override {
        return QFileDialog::getSaveFileName(pParent, strCaption, strPreset, strFilter, nullptr,
                                            QFileDialog::DontUseNativeDialog);
    }
};

IFileChooser* g_pChooser = nullptr;

}  // namespace

IFileChooser* globalFileChooser() {
    // Built on the first call and kept for the process, so a null g_pChooser always has a
    // fallback.
    static CQFileDialogChooser chooser;
    return g_pChooser ? g_pChooser : &chooser;
}

void globalSetFileChooser(IFileChooser* pChooser) {
    g_pChooser = pChooser;
}
