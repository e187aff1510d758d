#pragma once
// A program run with a "/" of its own: in a private mount namespace, the root file system overlaid by a layer
// on a tmpfs (the layer written cannot lie on an overlay itself), every other mount, /tmp, /run and the folders
// given bound back in as they are, and the program started with it as its "/" (the root of its namespace, not a
// chroot, so that it may make a user namespace of its own in turn). What the program's processes make,
// change or remove on the root file system outside the folders bound back lands in that layer only: Changes()
// names it, whatever other programs do at "/" meanwhile, and the system's own folders stay as they were. Only
// root makes such a namespace; Refused() says why none can be made here.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>

// What a test's listing says of an entry: its kind, owner, mode and, for what is not a folder, its size and
// time of change (where a link leads for a link). A folder's own size and time follow what it holds, which a
// listing names entry by entry.
inline QString testDescribeEntry(const QString& strPath, const struct stat& info) {
    const char cKind = S_ISDIR(info.st_mode)    ? 'd'
                       : S_ISLNK(info.st_mode)  ? 'l'
                       : S_ISREG(info.st_mode)  ? 'f'
                       : S_ISFIFO(info.st_mode) ? 'p'
                       : S_ISSOCK(info.st_mode) ? 's'
                                                : '?';
    QString strText = QStringLiteral("%1 %2:%3 %4")
                          .arg(QChar(cKind))
                          .arg(info.st_uid)
                          .arg(info.st_gid)
                          .arg(uint(info.st_mode & 07777), 4, 8, QChar('0'));
    if (S_ISLNK(info.st_mode)) {
        char target[4096];
        const ssize_t n = ::readlink(QFile::encodeName(strPath).constData(), target, sizeof target);
        strText += " -> " + QFile::decodeName(QByteArray(target, int(qMax<ssize_t>(n, 0))));
    }
    if (!S_ISDIR(info.st_mode)) {
        strText += QStringLiteral(" %1 bytes, changed %2.%3")
                       .arg(info.st_size)
                       .arg(info.st_mtim.tv_sec)
                       .arg(info.st_mtim.tv_nsec, 9, 10, QChar('0'));
    }
    return strText;
}

class CRootOverlay {
public:
    // listBoundBack: the folders, besides the system's mounts, /tmp and /run, that the program's writes reach
    // as they are (the test's own folders, which it lists and compares itself).
    explicit CRootOverlay(const QStringList& listBoundBack) : m_listBoundBack(listBoundBack) {
        for (const char* szLayer : {"/upper", "/work", "/root", "/old"}) {
            QDir().mkpath(m_layers.path() + szLayer);
        }
    }

    // Why "/" cannot be overlaid for a program here; "" when it can.
    static QString Refused() {
        if (::geteuid() != 0) {
            return QStringLiteral("only root can overlay \"/\" for a program");
        }
        CRootOverlay trial({});
        if (!trial.m_layers.isValid()) {
            return "no folder for the overlay's layers can be made in /dev/shm: " + trial.m_layers.errorString();
        }
        QProcess mount;
        mount.setProcessChannelMode(QProcess::MergedChannels);
        const QStringList listCommand = trial.Command({"true"}, "/");
        mount.start(listCommand.first(), listCommand.mid(1));
        if (!mount.waitForFinished(30000) || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0) {
            return "this system refuses an overlay of \"/\" in a mount namespace: " +
                   (mount.error() == QProcess::FailedToStart ? mount.errorString()
                                                             : QString::fromLocal8Bit(mount.readAll()).trimmed());
        }
        return QString();
    }

    // The command that runs listCommand in the overlay, in strWorkFolder (a path as the program sees it).
    QStringList Command(const QStringList& listCommand, const QString& strWorkFolder) const {
        const QString strLayers = m_layers.path();
        // A folder at or below one bound back already came with it: the mounts below /tmp and /run (such as
        // another test's, which may be gone by the time the overlay is made) come with those.
        QStringList listBound;
        for (const QString& strFolder :
             QStringList{"/proc", "/dev", "/sys", "/tmp", "/run"} + Mounts() + m_listBoundBack) {
            const QString strClean = QDir::cleanPath(strFolder);
            const bool bCovered = std::any_of(listBound.begin(), listBound.end(), [&](const QString& strBound) {
                return strClean == strBound || strClean.startsWith(strBound + '/');
            });
            if (!bCovered && strClean != "/" && QFileInfo::exists(strClean)) {
                listBound << strClean;
            }
        }
        // The overlay, the folders bound back into it (a mount of the machine's that is gone meanwhile is left out),
        // and the machine's "/" moved below the layers folder (which /dev brought along) and detached: the overlay
        // is the namespace's "/" itself.
        const QString strScript = QStringLiteral(
            "set -e; layers=$0; folder=$1; shift; "
            "mount -t overlay overlay -o \"lowerdir=/,upperdir=$layers/upper,workdir=$layers/work\" \"$layers/root\"; "
            "while [ \"$1\" != -- ]; do mount --rbind \"$1\" \"$layers/root$1\" || [ ! -e \"$1\" ]; shift; done; "
            "shift; "
            "pivot_root \"$layers/root\" \"$layers/root$layers/old\"; umount -l \"$layers/old\"; "
            "cd \"$folder\"; exec \"$@\"");
        return QStringList{"unshare", "-m",      "--propagation", "private",    "sh",
                           "-c",      strScript, strLayers,       strWorkFolder} +
               listBound + QStringList{"--"} + listCommand;
    }

    // What the program's processes made ("made: /path (...)"), changed or removed ("gone: ...") on the root
    // file system outside the folders bound back: at the top level of "/" and at or below the folders given
    // ("/" for all of it). A folder only copied up on the way to what was made is not named itself.
    QStringList Changes(const QStringList& listLooked) const { return ChangesBelow(QString(), listLooked); }

private:
    // The mount points of the test's namespace, outer ones first.
    static QStringList Mounts() {
        QFile mountInfo(QStringLiteral("/proc/self/mountinfo"));
        QStringList listMounts;
        if (!mountInfo.open(QIODevice::ReadOnly)) {
            return listMounts;
        }
        for (const QByteArray& line : mountInfo.readAll().split('\n')) {
            const QList<QByteArray> listFields = line.split(' ');
            if (listFields.size() > 4) {
                // Spaces, tabs, new lines and backslashes in a mount point are written as octal escapes.
                QByteArray point = listFields.at(4);
                for (const char* szEscape : {"\\040", "\\011", "\\012", "\\134"}) {
                    point.replace(szEscape, QByteArray(1, char(QByteArray(szEscape + 1).toInt(nullptr, 8))));
                }
                listMounts << QFile::decodeName(point);
            }
        }
        std::stable_sort(listMounts.begin(), listMounts.end(),
                         [](const QString& a, const QString& b) { return a.count('/') < b.count('/'); });
        return listMounts;
    }

    QStringList ChangesBelow(const QString& strRelative, const QStringList& listLooked) const {
        const auto below = [](const QString& strPath, const QString& strFolder) {
            return strPath == strFolder || strPath.startsWith(strFolder.endsWith('/') ? strFolder : strFolder + '/');
        };
        QStringList listChanges;
        const QString strUpper = m_layers.path() + "/upper" + strRelative;
        for (const QString& strName :
             QDir(strUpper).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            const QString strPath = strRelative + "/" + strName;
            // Looked at: the entry itself, or what was made on the way to a folder looked at.
            const bool bLooked = strRelative.isEmpty() ||
                                 std::any_of(listLooked.begin(), listLooked.end(), [&](const QString& strFolder) {
                                     return below(strPath, QDir::cleanPath(strFolder));
                                 });
            const bool bOnTheWay = std::any_of(listLooked.begin(), listLooked.end(), [&](const QString& strFolder) {
                return below(QDir::cleanPath(strFolder), strPath);
            });
            struct stat upper {};
            struct stat real {};
            if (::lstat(QFile::encodeName(strUpper + "/" + strName).constData(), &upper) != 0) {
                continue;
            }
            const bool bReal = ::lstat(QFile::encodeName(strPath).constData(), &real) == 0;
            const QString strReal = bReal ? testDescribeEntry(strPath, real) : QString();
            // A removed entry is a character device 0:0 in the layer.
            if (S_ISCHR(upper.st_mode) && upper.st_rdev == makedev(0, 0)) {
                if (bLooked) {
                    listChanges << "gone: " + strPath + " (" + strReal + ")";
                }
                continue;
            }
            const QString strMade = testDescribeEntry(strUpper + "/" + strName, upper);
            if (!bReal) {
                if (bLooked || bOnTheWay) {
                    listChanges << "made: " + strPath + " (" + strMade + ")";
                }
            } else if (strMade != strReal) {
                if (bLooked) {
                    listChanges << "changed: " + strPath + " (" + strReal + " -> " + strMade + ")";
                }
            } else if (S_ISDIR(upper.st_mode)) {
                char opaque = 0;
                // A folder removed and made anew hides everything the folder held before.
                if (::lgetxattr(QFile::encodeName(strUpper + "/" + strName).constData(), "trusted.overlay.opaque",
                                &opaque, 1) == 1 &&
                    opaque == 'y') {
                    if (bLooked) {
                        listChanges << "changed: " + strPath + " (removed and made anew)";
                    }
                } else if (bLooked || bOnTheWay) {
                    listChanges << ChangesBelow(strPath, listLooked);
                }
            }
        }
        return listChanges;
    }

    QTemporaryDir m_layers{QStringLiteral("/dev/shm/lumadesk-root-XXXXXX")};
    QStringList m_listBoundBack;
};
