#include "OwnFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QObject>

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "file/OwnEntry.h"
#include "interface/QZCommonDlg.h"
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

// The line for a place that held what is not the client's, and whether the place is the client's now. The
// line reaches the log even when the place is one of the log's own folders, made before the log opens.
bool Report(const platform::OwnPlace& place, const QString& strPath, const wchar_t* szLogName) {
    const wchar_t* szLog = szLogName ? szLogName : L"NimboLumadeskIntl.log";
    const QString strMode = QString::number(place.setAsideMode, 8);
    if (!place.aside.empty()) {
        qzlog::WriteWhenOpen(szLog, enum_log_level_error, "globalKeepOwnFile",
                             QStringLiteral("%1 was not the client's (mode %2): set aside as %3")
                                 .arg(strPath, strMode, QFile::decodeName(place.aside.c_str()))
                                 .toStdString());
    } else if (!place.ok && place.setAsideMode != 0) {
        qzlog::WriteWhenOpen(
            szLog, enum_log_level_error, "globalKeepOwnFile",
            QStringLiteral("%1 is not the client's (mode %2) and stays").arg(strPath, strMode).toStdString());
    }
    return place.ok;
}

// The roots found out of reach this run; the path getters run on worker threads too.
struct UnreachableRoots {
    std::mutex mutex;
    QList<STRU_UNREACHABLE_ROOT> list;
};

UnreachableRoots& Unreachable() {
    static UnreachableRoots* pRoots = new UnreachableRoots;  // never destroyed: getters may run during exit
    return *pRoots;
}

// The folder as the getters name it: with a trailing "/" when the path asked for had one.
QString AsAsked(const QString& strFolder, const QString& strAsked) {
    return strAsked.endsWith(QLatin1Char('/')) && !strFolder.endsWith(QLatin1Char('/')) ? strFolder + QLatin1Char('/')
                                                                                        : strFolder;
}

// Where the getters lead a root for which this run has no folder: below /dev/null, which is no folder, so that
// every making, opening or writing of a file or folder there fails at once (ENOTDIR), for root too, and
// nothing of the run lands anywhere.
const QString kNowhere = QStringLiteral("/dev/null/NimboLumadeskIntl");

// Whether the path names a real folder (not a link) of the effective user's that only that user may enter.
bool IsPrivateFolder(const QString& strPath) {
    const int fd = ::open(QFile::encodeName(strPath).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat info {};
    const bool bPrivate = fd >= 0 && ::fstat(fd, &info) == 0 && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return bPrivate;
}

// A new private folder for a root out of reach (mkdtemp: made by this call alone, mode 0700), in the first
// place that takes one: the system's temporary folder as the user set it (Qt answers "" for a TMPDIR that does
// not exist), the user's runtime folder when it is the user's own and private, the standard "/tmp". Never at
// "/", nor at or below where the link leads (the disk may be back). Empty when none could be made.
QString MakeStandIn(const QString& strTarget) {
    QStringList listPlaces;
    const QString strTemp = QDir::tempPath();
    if (!strTemp.isEmpty()) {
        listPlaces << strTemp;
    }
    const QString strRuntime = QDir::cleanPath(qEnvironmentVariable("XDG_RUNTIME_DIR"));
    if (QDir::isAbsolutePath(strRuntime) && IsPrivateFolder(strRuntime)) {
        listPlaces << strRuntime;
    }
    listPlaces << QStringLiteral("/tmp");
    const QString strAvoided = QDir::cleanPath(strTarget);
    for (const QString& strPlace : listPlaces) {
        const QString strReal = QFileInfo(strPlace).canonicalFilePath();
        if (strReal.isEmpty() || strReal == QLatin1String("/") || strReal == strAvoided ||
            strReal.startsWith(strAvoided + QLatin1Char('/'))) {
            continue;
        }
        QByteArray path = QFile::encodeName(strReal + QStringLiteral("/NimboLumadeskIntl-XXXXXX"));
        if (::mkdtemp(path.data())) {
            return QFile::decodeName(path);
        }
    }
    return QString();
}

// What the getters answer for a root out of reach: its folder for this run, else nowhere.
QString StandInAnswer(const STRU_UNREACHABLE_ROOT& root, const QString& strAsked) {
    return AsAsked(root.strStandIn.isEmpty() ? kNowhere : root.strStandIn, strAsked);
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

QString globalMakeOwnRootFolder(const QString& strPath) {
    const QString strPlace = QDir::cleanPath(strPath);
    UnreachableRoots& roots = Unreachable();
    // Found out of reach earlier in the run: while the place is that same link, this run keeps to its own
    // folder, even once the disk is back (half of a run's files on either side would mix two states).
    const auto known = [&roots, &strPlace, &strPath](const QString& strTarget, QString* pAnswer) {
        for (int i = 0; i < roots.list.size(); ++i) {
            if (roots.list[i].strPlace != strPlace) {
                continue;
            }
            if (!strTarget.isEmpty() && roots.list[i].strTarget == strTarget) {
                *pAnswer = StandInAnswer(roots.list[i], strPath);
                return true;
            }
            roots.list.removeAt(i);
            return false;
        }
        return false;
    };
    QString strAnswer;
    {
        std::lock_guard<std::mutex> lock(roots.mutex);
        if (known(QFileInfo(strPlace).symLinkTarget(), &strAnswer)) {
            return strAnswer;
        }
    }
    const platform::OwnPlace place = platform::makeOwnRootFolder(Native(strPath));
    if (!place.unreachable) {
        Report(place, strPath, nullptr);
        return strPath;
    }
    const QString strTarget = QFileInfo(strPlace).symLinkTarget();
    STRU_UNREACHABLE_ROOT root{strPlace, strTarget, MakeStandIn(strTarget)};
    {
        std::lock_guard<std::mutex> lock(roots.mutex);
        // Another thread found it first: its folder is the run's.
        if (known(root.strTarget, &strAnswer)) {
            if (!root.strStandIn.isEmpty()) {
                QDir().rmdir(root.strStandIn);
            }
            return strAnswer;
        }
        roots.list << root;
    }
    const QString strKept = root.strStandIn.isEmpty()
                                ? QStringLiteral("no other folder could be made, and this run keeps nothing")
                                : QStringLiteral("this run keeps its files in %1").arg(root.strStandIn);
    qzlog::WriteWhenOpen(L"NimboLumadeskIntl.log", enum_log_level_error, "globalMakeOwnRootFolder",
                         QStringLiteral("%1 is a link to %2, which cannot be reached: the link is left as it is "
                                        "and nothing is written there; %3")
                             .arg(strPlace, root.strTarget, strKept)
                             .toStdString());
    return StandInAnswer(root, strPath);
}

QList<STRU_UNREACHABLE_ROOT> globalUnreachableRootFolders() {
    UnreachableRoots& roots = Unreachable();
    std::lock_guard<std::mutex> lock(roots.mutex);
    return roots.list;
}

void globalTellUnreachableRootFolders() {
    // One box, short enough to be read whole: the places the links lead to, where the user moved the folders.
    QStringList listTargets;
    bool bKeptNowhere = false;
    for (const STRU_UNREACHABLE_ROOT& root : globalUnreachableRootFolders()) {
        listTargets << root.strTarget;
        bKeptNowhere = bKeptNowhere || root.strStandIn.isEmpty();
    }
    if (listTargets.isEmpty()) {
        return;
    }
    const QString strTargets = listTargets.join(QStringLiteral(", "));
    const QString strText =
        bKeptNowhere ? QObject::tr(
                           "The folder %1 cannot be reached (is its disk mounted?). This time the client runs "
                           "without it and changes nothing there; no other folder could be made for its files "
                           "either, so this run keeps none of its settings and files. Start the client again "
                           "once the folder is back.")
                           .arg(strTargets)
                     : QObject::tr(
                           "The folder %1 cannot be reached (is its disk mounted?). This time the client runs "
                           "without it and changes nothing there. Start the client again once it is back.")
                           .arg(strTargets);
    globalShowCommonDlgInTurn(strText, DEF_COMMONDLG_BUTTON_OK);
}
