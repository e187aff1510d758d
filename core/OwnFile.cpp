#include "OwnFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QImage>
#include <QImageReader>

#include <string>
#include <vector>

#include "file/OwnEntry.h"
#include "file/RunPlaces.h"
#include "log/QZLog.h"

namespace {

std::string Native(const QString& strPath) {
    return QFile::encodeName(strPath).toStdString();
}

// The path as the platform functions open it: through the run's hold on its root (globalHeldPath).
std::string Held(const QString& strPath) {
    return platform::heldPath(Native(strPath));
}

// The name an entry was set aside as, beside the path as the caller knows it (not as it was opened).
QString AsideBeside(const QString& strPath, const std::string& aside) {
    if (aside.empty()) {
        return QString();
    }
    QString strEntry = strPath;
    while (strEntry.size() > 1 && strEntry.endsWith(QLatin1Char('/'))) {
        strEntry.chop(1);  // a folder's path as the getters give it
    }
    return strEntry.left(strEntry.lastIndexOf(QLatin1Char('/')) + 1) +
           QFile::decodeName(aside.substr(aside.rfind('/') + 1).c_str());
}

std::vector<std::string> NativeSuffixes(const QStringList& listSuffixes) {
    std::vector<std::string> suffixes;
    for (const QString& strSuffix : listSuffixes) {
        suffixes.push_back(Native(strSuffix));
    }
    return suffixes;
}

// The line for a place that held what is not the client's, and whether the place is the client's now. The
// line reaches the log even when the place is one of the log's own folders, made before the log opens.
bool Report(const platform::OwnPlace& place, const QString& strPath, const wchar_t* szLogName) {
    const wchar_t* szLog = szLogName ? szLogName : L"NimboLumadeskIntl.log";
    const QString strMode = QString::number(place.setAsideMode, 8);
    if (!place.aside.empty()) {
        qzlog::WriteWhenOpen(szLog, enum_log_level_error, "globalKeepOwnFile",
                             QStringLiteral("%1 was not the client's (mode %2): set aside as %3")
                                 .arg(strPath, strMode, AsideBeside(strPath, place.aside))
                                 .toStdString());
    } else if (!place.ok && place.setAsideMode != 0) {
        qzlog::WriteWhenOpen(
            szLog, enum_log_level_error, "globalKeepOwnFile",
            QStringLiteral("%1 is not the client's (mode %2) and stays").arg(strPath, strMode).toStdString());
    }
    return place.ok;
}

}  // namespace

QString globalSetAside(const QString& strPath, const QStringList& listCompanionSuffixes) {
    return AsideBeside(strPath, platform::setAside(Held(strPath), NativeSuffixes(listCompanionSuffixes)));
}

bool globalKeepOwnFile(const QString& strPath, const wchar_t* szLogName, const QStringList& listCompanionSuffixes) {
    return Report(platform::keepOwnFile(Held(strPath), NativeSuffixes(listCompanionSuffixes)), strPath, szLogName);
}

QString globalHeldPath(const QString& strPath) {
    return QFile::decodeName(Held(strPath).c_str());
}

bool globalOpenOwnFileForReading(QFile& file, const QString& strPath) {
    platform::OwnPlace place;
    const int fd = platform::openOwnFile(Held(strPath), O_RDONLY, 0, &place);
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
    Report(platform::makeOwnFolder(Held(strPath)), strPath, nullptr);
    return strPath;
}
