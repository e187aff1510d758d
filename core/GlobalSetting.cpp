#include "GlobalSetting.h"

#include "GlobalCrypto.h"
#include "SaveFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

namespace {

const QString kProductFolder = QStringLiteral("NimboLumadeskIntl");

// Creates the folder (and its parents) when missing. Private folders get mode 0700.
// Failures are ignored: the caller's own file operation then fails.
QString EnsureDir(const QString& strPath, bool bPrivate = true) {
    QDir dir;
    if (!dir.exists(strPath)) {
        dir.mkpath(strPath);
        if (bPrivate) {
            QFile::setPermissions(strPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
    return strPath;
}

QString SettingsPath() {
    return globalGetAppDataDir() + QStringLiteral("Set.ini");
}

}  // namespace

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
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return EnsureDir(cache + QLatin1Char('/') + kProductFolder + QLatin1Char('/'));
}

QString globalGetLogsDir() {
    return EnsureDir(globalGetTempDir() + QStringLiteral("logs/"));
}

QString globalGetAppDataDir() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return EnsureDir(data + QLatin1Char('/') + kProductFolder + QLatin1Char('/'));
}

QString globalGetUserDir(qint64 i64UserId) {
    return EnsureDir(globalGetAppDataDir() + QStringLiteral("users/%1/").arg(i64UserId));
}

QString globalGetUserPhotoDir(const QString& strSource) {
    return EnsureDir(globalGetAppDataDir() + QStringLiteral("users/photos/") + globalSafeFileStem(strSource) +
                     QLatin1Char('/'));
}

QString globalGetLastFramesIndexPath(qint64 i64UserId) {
    return EnsureDir(globalGetUserDir(i64UserId) + QStringLiteral("lastframes/")) + QStringLiteral("lastframes.dat");
}

QString globalGetLastFrameImagePath(qint64 i64UserId, const QString& strUid) {
    return EnsureDir(globalGetUserDir(i64UserId) + QStringLiteral("lastframes/imgs/")) + globalSafeFileStem(strUid) +
           QStringLiteral(".png");
}

QString globalGetLastFrameThumbPath(qint64 i64UserId, const QString& strUid) {
    return EnsureDir(globalGetUserDir(i64UserId) + QStringLiteral("lastframes/imgs/")) + globalSafeFileStem(strUid) +
           QStringLiteral("_tumb.png");
}

QString globalGetCefCacheDir() {
    return EnsureDir(globalGetAppDataDir() + QStringLiteral("CefCache/"));
}

QString globalGetPinCodeErrorCountPath() {
    return globalGetAppDataDir() + QStringLiteral("pincodeerrorcount.dat");
}

QString globalGetUpdateDir() {
    return EnsureDir(globalGetAppDataDir() + QStringLiteral("update/"));
}

QString globalGetCameraRazInfoPath() {
    return globalGetAppDataDir() + QStringLiteral("cameratnpinfo.dat");
}

QString globalGetVideoResolutionPath() {
    return globalGetAppDataDir() + QStringLiteral("videoresulotion.dat");
}

QString globalGetAdsDataPath() {
    return EnsureDir(globalGetAppDataDir() + QStringLiteral("ADS/")) + QStringLiteral("ADS.dat");
}

QString globalGetAdsImagesDir() {
    return EnsureDir(globalGetAppDataDir() + QStringLiteral("ADS/Images/"));
}

QString globalGetAlertMsgDbPath(qint64 i64UserId) {
    return EnsureDir(globalGetUserDir(i64UserId) + QStringLiteral("alertmsg/")) + QStringLiteral("alertmsg.db");
}

QString globalGetAlertVideoPath(qint64 i64UserId) {
    return EnsureDir(globalGetUserDir(i64UserId) + QStringLiteral("alertmsg/")) + QStringLiteral("alertvideo.mp4");
}

QString globalGetCameraGroupsPath(qint64 i64UserId) {
    return EnsureDir(globalGetAppDataDir() + QStringLiteral("users/cameragroups/")) +
           QStringLiteral("%1.dat").arg(i64UserId);
}

QString globalGetCloudStorageDownloadInfoPath(qint64 i64UserId) {
    return globalGetUserDir(i64UserId) + QStringLiteral("CloudStorageDownloadInfo.dat");
}

QString globalGetWebImageDownloadDir() {
    return EnsureDir(globalGetAppDataDir() + QStringLiteral("WebImageDownload/"));
}

QString globalGetCloudStorageLastTipBuyPath(qint64 i64UserId) {
    return globalGetUserDir(i64UserId) + QStringLiteral("CloudStorageLastTipBuy.dat");
}

QString globalGetCloudImagesDbPath(qint64 i64UserId) {
    return EnsureDir(globalGetUserDir(i64UserId) + QStringLiteral("CloudStorage/")) + QStringLiteral("cloudimages.db");
}
