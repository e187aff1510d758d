#pragma once
// The client's file chooser (globalFileChooser) answered without a window: folders and save files come
// from queues the test fills ("" is a cancel; once the folder queue is empty every folder question gets
// m_strFolder, once the file queue is empty a save question is cancelled), and every question is recorded. Install
// it for the lifetime of a test object; the Qt dialogs come back on destruction.

#include <QFileInfo>
#include <QStringList>

#include "FileChooser.h"

class CRecordingFileChooser : public IFileChooser {
public:
    CRecordingFileChooser() { globalSetFileChooser(this); }
    ~CRecordingFileChooser() override { globalSetFileChooser(nullptr); }
    CRecordingFileChooser(const CRecordingFileChooser&) = delete;
    CRecordingFileChooser& operator=(const CRecordingFileChooser&) = delete;

    QString ChooseFolder(QWidget*, const QString&, const QString& strStart) override {
        m_listAsked << "folder:" + strStart;
        m_listFolderStarts << strStart;
        return m_listFolders.isEmpty() ? m_strFolder : m_listFolders.takeFirst();
    }
    QString ChooseSaveFile(QWidget*, const QString&, const QString& strPreset, const QString& strFilter,
                           bool bAskOverwrite) override {
        m_listAsked << "file:" + QFileInfo(strPreset).fileName() + ":" + strFilter;
        m_listSavePresets << strPreset;
        m_listAskOverwrite << bAskOverwrite;
        return m_listFiles.isEmpty() ? QString() : m_listFiles.takeFirst();
    }

    void Clear() {
        m_listAsked.clear();
        m_listFolderStarts.clear();
        m_listSavePresets.clear();
        m_listAskOverwrite.clear();
        m_listFolders.clear();
        m_strFolder.clear();
        m_listFiles.clear();
    }

    // "folder:<start folder>" or "file:<proposed file name>:<filter>", one per question.
    QStringList m_listAsked;
    // The start folder of each folder question, the proposed file of each save question.
    QStringList m_listFolderStarts;
    QStringList m_listSavePresets;
    // Whether each save question would ask before replacing an existing file.
    QList<bool> m_listAskOverwrite;
    // The answers still to give.
    QStringList m_listFolders;
    QString m_strFolder;
    QStringList m_listFiles;
};
