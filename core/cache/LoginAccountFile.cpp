#include "LoginAccountFile.h"

#include <QDir>
#include <QFile>

#include "DatFile.h"
#include "GlobalSetting.h"

namespace {

QString LoginFilePath() {
    const QString dir = globalGetAppDataDir() + QStringLiteral("login/");
    if (!QDir(dir).exists() && QDir().mkpath(dir)) {
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return dir + QStringLiteral("Login.dat");
}

}  // namespace

void globalSaveLastLoginAccount(const QString& strAccount) {
    globalSaveDatFileWithoutCount(
        LoginFilePath(), 0, [&](QIODevice& device) { return globalWriteDatEncryptedString(device, strAccount); },
        enum_dat_file_mode_secret);
}

bool globalLoadLastLoginAccount(QString& strAccount) {
    return globalLoadDatFileWithoutCount(
        LoginFilePath(), 0, [&](QIODevice& device) { return globalReadDatEncryptedString(device, strAccount); });
}
