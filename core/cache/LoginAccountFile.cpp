/*
 * Stores a single enciphered string, the account, as the content of a dat file without a record
 * count.
 */
#include "LoginAccountFile.h"

#include "DatFile.h"
#include "GlobalSetting.h"
#include "OwnFile.h"

namespace {

QString LoginFilePath() {
    return globalMakeOwnFolder(globalGetAppDataDir() + QStringLiteral("login/")) + QStringLiteral("Login.dat");
}

}  // namespace

void globalSaveLastLoginAccount(const QString& strAccount) {
    globalSaveDatFileWithoutCount(
        LoginFilePath(), 0, [&](QIODevice& device) { return globalWriteDatEncryptedString(device, strAccount); },
        enum_dat_file_mode_secret);
}

// strAccount is filled inside the read callback, so use it only when this returns true.
bool globalLoadLastLoginAccount(QString& strAccount) {
    return globalLoadDatFileWithoutCount(
        LoginFilePath(), 0, [&](QIODevice& device) { return globalReadDatEncryptedString(device, strAccount); });
}
