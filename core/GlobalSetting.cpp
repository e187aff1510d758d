#include "GlobalSetting.h"

#include "GlobalCrypto.h"
#include "OwnFile.h"
#include "file/RunPlaces.h"
#include "SaveFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

namespace {

// A root of the run (RunPlaces.h) + strSub ("" or "a/b/"), each level below the root made a folder of the
// client's own, private to the user (globalMakeOwnFolder). Failures are ignored: the caller's own file
// operation then fails.
QString OwnFolder(const platform::RootPlace& root, const QString& strSub = QString()) {
    QString strPath = QFile::decodeName(platform::rootFolderInUse(root).c_str()) + QLatin1Char('/');
    for (const QString& strLevel : strSub.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        strPath = globalMakeOwnFolder(strPath + strLevel + QLatin1Char('/'));
    }
    return strPath;
}

QString DataFolder(const QString& strSub = QString()) {
    return OwnFolder(platform::runPlaces().data, strSub);
}

// Before each opening by QSettings, which would follow a link, wait on a FIFO and write into a file that has
// a second name elsewhere, the file and the lock file QSettings makes beside it while it writes (which it
// would wait for without end when it cannot make it) are made files of the client's own. QSettings opens
// them, and makes their folder when it is missing, through the run's hold on the data folder.
QString SettingsPath() {
    const QString strPath = globalGetAppDataDir() + QStringLiteral("Set.ini");
    globalKeepOwnFile(strPath);
    globalKeepOwnFile(strPath + QStringLiteral(".lock"));
    return globalHeldPath(strPath);
}

}  // namespace

QString globalGetDefaultSaveFolder(ESaveFolder eFolder, bool bMake) {
    const QString strHome = QFile::decodeName(platform::homeFolder().c_str());
    QString strFolder = strHome + QStringLiteral("/Live");
    if (eFolder != ESaveFolder::LiveRecord) {
        // Qt names the desktop's folder (XDG user-dirs) below its own idea of the home, $HOME as it stands ("/"
        // when unset, and then "//Documents"): taken over to the decided home, unless the user put it elsewhere.
        const QString strQtHome = QDir::homePath() + QLatin1Char('/');
        const QString strLocation = QStandardPaths::writableLocation(
            eFolder == ESaveFolder::AlertMsgVideo ? QStandardPaths::DocumentsLocation : QStandardPaths::MoviesLocation);
        strFolder = strLocation.startsWith(strQtHome) ? strHome + QLatin1Char('/') + strLocation.mid(strQtHome.size())
                                                      : strLocation;
    }
    strFolder = QDir::cleanPath(strFolder);
    if (bMake && !strHome.isEmpty() && strFolder.startsWith(strHome + QLatin1Char('/')) &&
        platform::isOwnUsableHome()) {
        QDir().mkpath(strFolder);
    }
    return strFolder;
}

void globalKeepQtSettingsInDataFolder() {
    QString strFolder = globalHeldPath(globalGetAppDataDir());
    strFolder.chop(1);
    for (QSettings::Format eFormat : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(eFormat, QSettings::UserScope, strFolder);
    }
}

bool globalReadSetting(const QString& strKey, QString& strValue) {
    QSettings settings(SettingsPath(), QSettings::IniFormat);
    const QVariant value = settings.value(strKey);
    if (!value.isValid()) {
        return false;
    }
    strValue = value.toString();
    return true;
}

void globalWriteSetting(const QString& strKey, const QString& strValue) {
    QSettings settings(SettingsPath(), QSettings::IniFormat);
    // Storing rewrites and flushes the whole file: not for a value it already holds (the start-up stores the
    // language and region it has just read).
    const QVariant stored = settings.value(strKey);
    if (stored.isValid() && stored.toString() == strValue) {
        return;
    }
    settings.setValue(strKey, strValue);
    settings.sync();
}

bool globalReadEncryptedSetting(const QString& strKey, QString& strValue) {
    QString stored;
    if (!globalReadSetting(strKey, stored)) {
        return false;
    }
    strValue = globalDesDecryptString(stored);
    return true;
}

void globalWriteEncryptedSetting(const QString& strKey, const QString& strValue) {
    globalWriteSetting(strKey, globalDesEncryptString(strValue));
}

QString globalSafeFileStem(const QString& strText) {
    const QByteArray utf8 = strText.toUtf8();
    QString out;
    for (int i = 0; i < utf8.size(); ++i) {
        const char c = utf8.at(i);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '-' || (c == '.' && i > 0);
        if (plain) {
            out += QLatin1Char(c);
        } else {
            out += QStringLiteral("%%1").arg(static_cast<uchar>(c), 2, 16, QLatin1Char('0')).toUpper();
        }
    }
    if (out.isEmpty()) {
        out = QStringLiteral("%00");
    }
    return out;
}

int globalRemoveLeftoverSaveFiles() {
    int iRemoved = 0;
    QDirIterator it(globalGetAppDataDir(), QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString strPath = it.next();
        if (CSaveFile::IsTemporaryName(it.fileName()) && QFile::remove(strPath)) {
            ++iRemoved;
        }
    }
    return iRemoved;
}

QString globalGetTempDir() {
    return OwnFolder(platform::runPlaces().cache);
}

QString globalGetLogsDir() {
    return OwnFolder(platform::runPlaces().logs);
}

QString globalGetAppDataDir() {
    return DataFolder();
}

QString globalGetUserDir(qint64 i64UserId) {
    return DataFolder(QStringLiteral("users/%1/").arg(i64UserId));
}

QString globalGetUserPhotoDir(const QString& strSource) {
    return DataFolder(QStringLiteral("users/photos/") + globalSafeFileStem(strSource) + QLatin1Char('/'));
}

QString globalGetLastFramesIndexPath(qint64 i64UserId) {
    return DataFolder(QStringLiteral("users/%1/lastframes/").arg(i64UserId)) + QStringLiteral("lastframes.dat");
}

QString globalGetLastFrameImagePath(qint64 i64UserId, const QString& strUid) {
    return DataFolder(QStringLiteral("users/%1/lastframes/imgs/").arg(i64UserId)) + globalSafeFileStem(strUid) +
           QStringLiteral(".png");
}

QString globalGetLastFrameThumbPath(qint64 i64UserId, const QString& strUid) {
    return DataFolder(QStringLiteral("users/%1/lastframes/imgs/").arg(i64UserId)) + globalSafeFileStem(strUid) +
           QStringLiteral("_tumb.png");
}

QString globalGetCefCacheDir() {
    return DataFolder(QStringLiteral("CefCache/"));
}

QString globalGetPinCodeErrorCountPath() {
    return globalGetAppDataDir() + QStringLiteral("pincodeerrorcount.dat");
}

QString globalGetUpdateDir() {
    return DataFolder(QStringLiteral("update/"));
}

QString globalGetCameraRazInfoPath() {
    return globalGetAppDataDir() + QStringLiteral("cameratnpinfo.dat");
}

QString globalGetVideoResolutionPath() {
    return globalGetAppDataDir() + QStringLiteral("videoresulotion.dat");
}

QString globalGetAdsDataPath() {
    return DataFolder(QStringLiteral("ADS/")) + QStringLiteral("ADS.dat");
}

QString globalGetAdsImagesDir() {
    return DataFolder(QStringLiteral("ADS/Images/"));
}

QString globalGetAlertMsgDbPath(qint64 i64UserId) {
    return DataFolder(QStringLiteral("users/%1/alertmsg/").arg(i64UserId)) + QStringLiteral("alertmsg.db");
}

QString globalGetAlertVideoPath(qint64 i64UserId) {
    return DataFolder(QStringLiteral("users/%1/alertmsg/").arg(i64UserId)) + QStringLiteral("alertvideo.mp4");
}

QString globalGetCameraGroupsPath(qint64 i64UserId) {
    return DataFolder(QStringLiteral("users/cameragroups/")) + QStringLiteral("%1.dat").arg(i64UserId);
}

QString globalGetCloudStorageDownloadInfoPath(qint64 i64UserId) {
    return globalGetUserDir(i64UserId) + QStringLiteral("CloudStorageDownloadInfo.dat");
}

QString globalGetWebImageDownloadDir() {
    return DataFolder(QStringLiteral("WebImageDownload/"));
}

QString globalGetCloudStorageLastTipBuyPath(qint64 i64UserId) {
    return globalGetUserDir(i64UserId) + QStringLiteral("CloudStorageLastTipBuy.dat");
}

QString globalGetCloudImagesDbPath(qint64 i64UserId) {
    return DataFolder(QStringLiteral("users/%1/CloudStorage/").arg(i64UserId)) + QStringLiteral("cloudimages.db");
}
