#pragma once
// "Set.ini" in the per-user data folder, and the getters of every folder and file path of the client.
// Getters make the folders on their way, so the caller can open the returned path at once: each a real
// folder of the client's own, private to the user (0700), with whatever was in its place and is not one (a
// link, a file) set aside (core/OwnFile.h). Folders: data folder = <XDG data home>/NimboLumadeskIntl/,
// temporary folder (logs, crash reports) = <XDG cache home>/NimboLumadeskIntl/, or the stand-ins of this run
// for those it cannot use (core/RunPlaces.h).

#include <QString>

// Settings keys of "Set.ini".
#define DEF_SETTING_KEY_CURLOCATION "CurLocation"
#define DEF_SETTING_KEY_CURLANGUAGE "CurLanguage"
#define DEF_SETTING_KEY_MICROPHONENAME "MicrophoneName"
#define DEF_SETTING_KEY_CLOUDSTORAGEVIDEOSAVEFLAG "CloudStorageVideoSaveFlag"
#define DEF_SETTING_KEY_CLOUDSTORAGEVIDEOSAVEPATH "CloudStorageVideoSavePath"
#define DEF_SETTING_KEY_ALERTMSGVIDEOSAVEPATH "AlertMsgVideoSavePath"
#define DEF_SETTING_KEY_LIVELOCALRECORDSAVEPATH "LiveLocalRecordSavePath"
#define DEF_SETTING_KEY_SNAPSHOTSUCCESSNOTSHOWTIP "SnapshotSuccessNotShowTip"

// The folders the client saves the user's files into, each kept under its key above (LIVELOCALRECORDSAVEPATH,
// ALERTMSGVIDEOSAVEPATH, CLOUDSTORAGEVIDEOSAVEPATH) once the user has chosen it.
enum class ESaveFolder { LiveRecord, AlertMsgVideo, CloudStorageVideo };
// The folder a save folder is when the user has chosen none, in the home this run decided on
// (platform::homeFolder): <home>/Live, the Documents folder and the Movies folder, by the names the user's
// desktop gives them ("/Live", "/Documents", "/Videos" when there is no home). bMake makes it, with the
// folders on its way, when it lies inside the user's own usable home (platform::isOwnUsableHome); anywhere
// else (another user's home, as root with a user's HOME; no home) it is only named, and nothing is made.
QString globalGetDefaultSaveFolder(ESaveFolder eFolder, bool bMake);

// Qt's own settings of the user's scope (where its dialogs keep their history, "QtProject.conf") are kept in
// the data folder this run uses, not in the user's config folder, reached through the run's hold on it
// (globalHeldPath); nowhere when the run keeps nothing. The start calls it once, before anything makes such
// settings.
void globalKeepQtSettingsInDataFolder();

// True and the stored text when the key exists; false and the value untouched when it does not.
bool globalReadSetting(const QString& strKey, QString& strValue);
void globalWriteSetting(const QString& strKey, const QString& strValue);
// The same with the value stored enciphered (globalDesEncryptString); an empty value is stored empty.
bool globalReadEncryptedSetting(const QString& strKey, QString& strValue);
void globalWriteEncryptedSetting(const QString& strKey, const QString& strValue);

// A file-name stem made from outside text (a camera uid): plain names stay as they are; "/", "\\", NUL,
// "%" and any other character outside [A-Za-z0-9_.-] are percent-encoded, and so is a leading ".", so
// the name always stays inside its folder.
QString globalSafeFileStem(const QString& strText);

// Removes what saves ended before their rename (the program killed in the middle) left in the data folder:
// the temporary files of the client's own saves (CSaveFile), ".<file>.<six letters or digits>.saving". Every
// other file stays, whatever its name ("Set.ini.backup" is the user's). Only for the one running client,
// before any save of its own has started. Answers how many were removed.
int globalRemoveLeftoverSaveFiles();

QString globalGetTempDir();
QString globalGetLogsDir();
QString globalGetAppDataDir();
QString globalGetUserDir(qint64 i64UserId);
QString globalGetUserPhotoDir(const QString& strSource);
QString globalGetLastFramesIndexPath(qint64 i64UserId);
QString globalGetLastFrameImagePath(qint64 i64UserId, const QString& strUid);
QString globalGetLastFrameThumbPath(qint64 i64UserId, const QString& strUid);
QString globalGetCefCacheDir();
QString globalGetPinCodeErrorCountPath();
QString globalGetUpdateDir();
QString globalGetCameraRazInfoPath();
QString globalGetVideoResolutionPath();
QString globalGetAdsDataPath();
QString globalGetAdsImagesDir();
QString globalGetAlertMsgDbPath(qint64 i64UserId);
QString globalGetAlertVideoPath(qint64 i64UserId);
QString globalGetCameraGroupsPath(qint64 i64UserId);
QString globalGetCloudStorageDownloadInfoPath(qint64 i64UserId);
QString globalGetWebImageDownloadDir();
QString globalGetCloudStorageLastTipBuyPath(qint64 i64UserId);
QString globalGetCloudImagesDbPath(qint64 i64UserId);
