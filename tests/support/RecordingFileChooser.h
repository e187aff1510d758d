#pragma once
// A folder and save-file chooser that answers from lists instead of showing Qt's dialogs. Install it with
// globalSetFileChooser. Every question is logged in m_listAsked as "folder:<start folder>" or
// "file:<preset file name>:<filter>"; a folder question takes the next answer of m_listFolders, else
// m_strFolder; a file question takes the next of m_listFiles. An empty answer is a cancelled dialog.

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include "FileChooser.h"

class CRecordingFileChooser : public IFileChooser {
public:
    QStringList m_listAsked;
    QStringList m_listFolders;
    QString m_strFolder;
    QStringList m_listFiles;
    QString ChooseFolder(QWidget*, const QString&, const QString& strStart) override {
        m_listAsked << "folder:" + strStart;
        return m_listFolders.isEmpty() ? m_strFolder : m_listFolders.takeFirst();
    }
    QString ChooseSaveFile(QWidget*, const QString&, const QString& strPreset, const QString& strFilter) override {
        m_listAsked << "file:" + QFileInfo(strPreset).fileName() + ":" + strFilter;
        return m_listFiles.isEmpty() ? QString() : m_listFiles.takeFirst();
    }
};
