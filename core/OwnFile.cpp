#include "OwnFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QImage>
#include <QImageReader>

#include <string>
#include <vector>

#include "file/OwnEntry.h"
#include "log/QZLog.h"

namespace {

std::string Native(const QString& strPath) {
    return QFile::encodeName(strPath).toStdString();
}

std::vector<std::string> NativeSuffixes(const QStringList& listSuffixes) {
    std::vector<std::string> suffixes;
    for (const QString& strSuffix : listSuffixes) {
        suffixes.push_back(Native(strSuffix));
    }
    return suffixes;
}

// The line for a place that held what is not the client's, and whether the place is the client's now.
bool Report(const platform::OwnPlace& place, const QString& strPath, const wchar_t* szLogName) {
    const wchar_t* szLog = szLogName ? szLogName : L"NimboLumadeskIntl.log";
    if (!place.aside.empty()) {
        QZ_LOG(szLog, enum_log_level_error, "globalKeepOwnFile", "%s was not the client's (mode %o): set aside as %s",
               qPrintable(strPath), unsigned(place.setAsideMode), place.aside.c_str());
    } else if (!place.ok && place.setAsideMode != 0) {
        QZ_LOG(szLog, enum_log_level_error, "globalKeepOwnFile", "%s is not the client's (mode %o) and stays",
               qPrintable(strPath), unsigned(place.setAsideMode));
    }
    return place.ok;
}

}  // namespace

QString globalSetAside(const QString& strPath, const QStringList& listCompanionSuffixes) {
    return QFile::decodeName(platform::setAside(Native(strPath), NativeSuffixes(listCompanionSuffixes)).c_str());
}

bool globalKeepOwnFile(const QString& strPath, const wchar_t* szLogName, const QStringList& listCompanionSuffixes) {
    return Report(platform::keepOwnFile(Native(strPath), NativeSuffixes(listCompanionSuffixes)), strPath, szLogName);
}

bool globalOpenOwnFileForReading(QFile& file, const QString& strPath) {
    platform::OwnPlace place;
    const int fd = platform::openOwnFile(Native(strPath), O_RDONLY, 0, &place);
    Report(place, strPath, nullptr);
    if (fd < 0) {
        return false;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

QImage globalReadOwnPicture(const QString& strPath) {
    QFile file;
    if (!globalOpenOwnFileForReading(file, strPath)) {
        return QImage();
    }
    // The format is told by the content, as QImage's own reading of a path does.
    QImageReader reader(&file);
    return reader.read();
}

QString globalMakeOwnFolder(const QString& strPath) {
    Report(platform::makeOwnFolder(Native(strPath)), strPath, nullptr);
    return strPath;
}
