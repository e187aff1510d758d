#pragma once
// What a test puts in the place of one of the client's files or folders while the client is away (a link to a
// file or a folder elsewhere or to nothing, a FIFO, a second name of a file elsewhere, a folder where a file
// belongs, a file where a folder belongs), and what it looks at afterwards: the thing elsewhere is unchanged
// (its bytes, its mode, what a folder holds) and what was planted is kept beside the place, as it was, as
// "<name>.damaged-<time>". The things elsewhere are made in a folder given by the test, on the same file
// system as the place (a hard link needs it).

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QString>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <thread>

// The mode, and the bytes or (for a folder) the names and fingerprints of what it holds: what a test can see
// change. "absent" when nothing is there.
inline QByteArray testFingerprint(const QString& strPath) {
    struct stat info {};
    if (::stat(QFile::encodeName(strPath).constData(), &info) != 0) {
        return QByteArrayLiteral("absent");
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::number(uint(info.st_mode), 8));
    if (S_ISDIR(info.st_mode)) {
        const QDir folder(strPath);
        for (const QString& strName :
             folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
            hash.addData(strName.toUtf8());
            hash.addData(testFingerprint(folder.filePath(strName)));
        }
    } else {
        QFile file(strPath);
        if (file.open(QIODevice::ReadOnly)) {
            hash.addData(file.readAll());
        }
    }
    return hash.result().toHex();
}

// The entries beside a place named as set aside from it.
inline QStringList testSetAsideBeside(const QString& strPlace) {
    const QFileInfo place(QDir::cleanPath(strPlace));
    return place.absoluteDir().entryList({place.fileName() + ".damaged-*"},
                                         QDir::AllEntries | QDir::Hidden | QDir::System);
}

class CPlantedEntry {
public:
    static constexpr uid_t kOtherOwner = 4242;

    // kind: "link" (to a file elsewhere), "link to folder", "link to folder of another owner" (uid and gid
    // kOtherOwner: needs root), "link to folder of mode <octal>" (such as "1777", a shared place like /tmp),
    // "dangling link", "FIFO", "hard link" (of a file elsewhere), "folder" (holding a file), "file". The file
    // elsewhere holds 64 KiB of random bytes (or what makeTarget writes there, when given), mode 0640; the
    // folder elsewhere holds such a file, mode 0750 unless the kind names one. The folders above the place
    // must exist.
    bool Plant(const QString& strKind, const QString& strPlace, const QString& strOutsideFolder,
               const std::function<bool(const QString&)>& makeTarget = nullptr) {
        m_strPlace = QDir::cleanPath(strPlace);
        const QString strName = QFileInfo(m_strPlace).fileName();
        const bool bToFolder = strKind.startsWith("link to folder");
        m_strTarget = QDir(strOutsideFolder).filePath(strName + (bToFolder ? ".folder" : ""));
        const QFile::Permissions fileMode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
        bool bOk = QDir().mkpath(strOutsideFolder);
        if (bToFolder) {
            bOk = bOk && QDir().mkpath(m_strTarget) && WriteRandom(m_strTarget + "/kept", fileMode) &&
                  QFile::setPermissions(m_strTarget, fileMode | QFile::ExeOwner | QFile::ExeGroup);
            if (strKind.endsWith("another owner")) {
                bOk = bOk && ::chown(QFile::encodeName(m_strTarget).constData(), kOtherOwner, kOtherOwner) == 0;
            } else if (strKind.startsWith("link to folder of mode ")) {
                bOk = bOk && ::chmod(QFile::encodeName(m_strTarget).constData(),
                                     mode_t(strKind.section(' ', -1).toUInt(nullptr, 8))) == 0;
            }
        } else if (strKind != "dangling link") {
            bOk = bOk && (makeTarget ? makeTarget(m_strTarget) : WriteRandom(m_strTarget, fileMode)) &&
                  QFile::setPermissions(m_strTarget, fileMode);
        }
        m_outsideBefore = testFingerprint(m_strTarget);
        const QByteArray place = QFile::encodeName(m_strPlace);
        if (strKind.contains("link") && strKind != "hard link") {
            bOk = bOk && QFile::link(m_strTarget, m_strPlace);
        } else if (strKind == "hard link") {
            bOk = bOk && ::link(QFile::encodeName(m_strTarget).constData(), place.constData()) == 0;
        } else if (strKind == "FIFO") {
            bOk = bOk && ::mkfifo(place.constData(), 0600) == 0;
        } else if (strKind == "folder") {
            bOk = bOk && QDir().mkpath(m_strPlace) && WriteRandom(m_strPlace + "/kept", fileMode);
        } else {
            bOk = bOk && WriteRandom(m_strPlace, fileMode);
        }
        return bOk && ::lstat(place.constData(), &m_planted) == 0;
    }

    QString Place() const { return m_strPlace; }
    QString Target() const { return m_strTarget; }

    // The thing elsewhere holds what it held, with its mode (a dangling link's target is still absent).
    bool OutsideUnchanged() const { return testFingerprint(m_strTarget) == m_outsideBefore; }

    // Exactly one entry was set aside, and it is what was planted: the same inode, kind and mode.
    bool KeptAside() const {
        const QStringList listAside = testSetAsideBeside(m_strPlace);
        struct stat aside {};
        return listAside.size() == 1 &&
               ::lstat(QFile::encodeName(QFileInfo(m_strPlace).absoluteDir().filePath(listAside.first())).constData(),
                       &aside) == 0 &&
               aside.st_ino == m_planted.st_ino && aside.st_mode == m_planted.st_mode;
    }

private:
    static bool WriteRandom(const QString& strPath, QFile::Permissions permissions) {
        QByteArray bytes(64 * 1024, '\0');
        for (char& c : bytes) {
            c = char(QRandomGenerator::global()->generate());
        }
        QFile file(strPath);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() &&
               file.setPermissions(permissions);
    }

    QString m_strPlace;
    QString m_strTarget;
    QByteArray m_outsideBefore;
    struct stat m_planted {};
};

// A lstat of the place: a regular file with one link, or (bFolder) a real folder.
inline bool testIsOwnEntry(const QString& strPath, bool bFolder) {
    struct stat info {};
    return ::lstat(QFile::encodeName(QDir::cleanPath(strPath)).constData(), &info) == 0 &&
           (bFolder ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode) && info.st_nlink == 1);
}

// Runs work on a thread of its own and answers whether it returned within iTimeoutMs. When it did not (it
// waits on a FIFO for its other end), the FIFO's other end is opened at each of the paths given, which lets
// an opening for reading see the end of the data and one for writing go on, and the thread is joined, so
// that the test ends by itself either way; work that still does not return within iTimeoutMs more (it waits
// for something else) ends the test program.
inline bool testReturnsInTime(const std::function<void()>& work, const QStringList& listFifos, int iTimeoutMs = 20000) {
    std::atomic<bool> bDone{false};
    std::thread worker([&] {
        work();
        bDone = true;
    });
    const bool bInTime = QTest::qWaitFor([&] { return bDone.load(); }, iTimeoutMs);
    QMap<QString, int> mapReadEnds;
    QElapsedTimer releasing;
    releasing.start();
    while (!bDone) {
        if (releasing.elapsed() > iTimeoutMs) {
            qFatal("the step under test still waits after its FIFOs were opened from the other end");
        }
        for (const QString& strFifo : listFifos) {
            const QByteArray path = QFile::encodeName(strFifo);
            const int iWriteEnd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (iWriteEnd >= 0) {
                ::close(iWriteEnd);
            }
            if (!mapReadEnds.contains(strFifo)) {
                const int iReadEnd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
                if (iReadEnd >= 0) {
                    mapReadEnds.insert(strFifo, iReadEnd);
                }
            }
        }
        if (QTest::qWaitFor([&] { return bDone.load(); }, 100)) {
            break;
        }
    }
    worker.join();
    for (int iReadEnd : mapReadEnds) {
        ::close(iReadEnd);
    }
    return bInTime;
}
