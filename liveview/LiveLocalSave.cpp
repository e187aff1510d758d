/*
 * Turns a camera's name and a time into the path of a new file. SaveFolder gives the folder,
 * PathInFolder joins it with the name FileName made, and ConfirmTarget settles what happens when
 * that path is taken. An empty string from the folder, join or confirm step means there is no
 * place to save.
 */
#include "LiveLocalSave.h"

#include <QDir>
#include <QFileInfo>

#include "FileChooser.h"
#include "GlobalSetting.h"
#include "SafeFileName.h"

QString CLiveLocalSave::SaveFolder(QWidget* pParent) {
    QString strFolder;
    if (globalReadSetting(DEF_SETTING_KEY_LIVELOCALRECORDSAVEPATH, strFolder) && !QFileInfo(strFolder).isDir()) {
        strFolder.clear();
        globalWriteSetting(DEF_SETTING_KEY_LIVELOCALRECORDSAVEPATH, strFolder);
    }
    if (strFolder.isEmpty()) {
        strFolder = globalFileChooser()->ChooseFolder(pParent, QString(), QDir::homePath());
        globalWriteSetting(DEF_SETTING_KEY_LIVELOCALRECORDSAVEPATH, strFolder);
    }
    return strFolder;
}

QString CLiveLocalSave::FileName(const QString& strCameraName, const QDateTime& time, const QString& strKind) {
    return QString("%1_%2_%3")
        .arg(globalSafeFileName(strCameraName, kMaxNameLength), time.toString("yyyyMMddhhmmss"), strKind);
}

QString CLiveLocalSave::PathInFolder(const QString& strFolder, const QString& strFileName) {
    const QString strDir = QDir::cleanPath(strFolder);
    // Cleaning resolves ".." before the check: "/home/u" with "../x.jpg" becomes "/home/x.jpg",
    // whose path "/home" differs, so it is refused. "sub/../x.jpg" ends inside the folder but
    // fails the file name comparison.
    const QString strPath = QDir::cleanPath(strDir + QLatin1Char('/') + strFileName);
    const QFileInfo info(strPath);
    if (strFileName.isEmpty() || info.path() != strDir || info.fileName() != strFileName) {
        return QString();
    }
    return strPath;
}

QString CLiveLocalSave::ConfirmTarget(QWidget* pParent, const QString& strPath, const QString& strFilter) {
    if (!QFileInfo::exists(strPath)) {
        return strPath;
    }
    // The dialog opens because the file exists: answering it is the confirmation, it asks no second time.
    return globalFileChooser()->ChooseSaveFile(pParent, QString(), strPath, strFilter, false);
}
