#include "SaveFile.h"

#include <unistd.h>

#include <cstdio>

#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QRegularExpression>

#include "OwnFile.h"

namespace {
const char kSuffix[] = ".saving";
const int kRandomLength = 6;
}  // namespace

CSaveFile::CSaveFile(const QString& strTarget) : m_strTarget(strTarget) {}

CSaveFile::~CSaveFile() {
    Discard();
}

bool CSaveFile::open(OpenMode flags) {
    if (isOpen() || !(flags & WriteOnly) || (flags & (Append | ReadOnly))) {
        return false;
    }
    m_bWriteFailed = false;
    // What is in the target's place and is not a file of the client's own is kept, set aside, rather than
    // replaced by the rename; a folder there would stop every save.
    globalKeepOwnFile(m_strTarget);
    // The temporary file and the rename go through the run's hold on the target's root: a folder swapped on the
    // way while the content is written cannot take the file elsewhere.
    m_strOpenedTarget = globalHeldPath(m_strTarget);
    const QFileInfo target(m_strOpenedTarget);
    // The new file is readable by those who could read the old one; a new target gets the usual mode.
    const Permissions permissions = target.exists()
                                        ? target.permissions()
                                        : (ReadOwner | WriteOwner | ReadGroup | WriteGroup | ReadOther | WriteOther);
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int iTry = 0; iTry < 100; ++iTry) {
        QString strRandom;
        for (int i = 0; i < kRandomLength; ++i) {
            strRandom += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof(kLetters) - 1))]);
        }
        setFileName(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QLatin1Char('.') + strRandom +
                    QLatin1String(kSuffix));
        // NewOnly: never takes over a file that exists, whoever made it.
        if (QFile::open(WriteOnly | NewOnly | (flags & Unbuffered), permissions)) {
            return true;
        }
        if (!exists()) {
            return false;
        }
    }
    return false;
}

qint64 CSaveFile::writeData(const char* data, qint64 len) {
    const qint64 iWritten = QFile::writeData(data, len);
    if (iWritten != len) {
        m_bWriteFailed = true;
    }
    return iWritten;
}

bool CSaveFile::Commit() {
    if (!isOpen()) {
        return false;
    }
    const bool bWritten = flush() && !m_bWriteFailed && ::fsync(handle()) == 0;
    close();
    // rename(2) replaces the target in one step.
    if (!bWritten || error() != NoError ||
        std::rename(QFile::encodeName(fileName()).constData(), QFile::encodeName(m_strOpenedTarget).constData()) != 0) {
        remove();
        return false;
    }
    setFileName(QString());
    return true;
}

void CSaveFile::CancelWriting() {
    Discard();
}

void CSaveFile::Discard() {
    if (isOpen()) {
        close();
        remove();
    }
}

bool globalSaveOwnPicture(const QImage& image, const QString& strTarget, const char* szFormat) {
    CSaveFile file(strTarget);
    return file.open(QIODevice::WriteOnly) && image.save(&file, szFormat) && file.Commit();
}

bool CSaveFile::IsTemporaryName(const QString& strFileName) {
    static const QRegularExpression kName(
        QStringLiteral("^\\..+\\.[A-Za-z0-9]{%1}\\%2$").arg(kRandomLength).arg(QLatin1String(kSuffix)));
    return kName.match(strFileName).hasMatch();
}
