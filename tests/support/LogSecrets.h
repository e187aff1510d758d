#pragma once
// The check that no file the client wrote (its logs, by default) holds a secret of the run:
//
//   const QString error = globalFindSecretInFiles({globalGetLogsDir()}, secrets);
//   QVERIFY2(error.isEmpty(), qPrintable(error));

#include <QByteArrayList>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

// The files below the folders (hidden ones too) whose name matches one of the filters.
inline QStringList globalFilesBelow(const QStringList& folders,
                                    const QStringList& filters = {QStringLiteral("*.log")}) {
    QStringList files;
    for (const QString& strFolder : folders) {
        QDirIterator it(strFolder, filters, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            files << it.next();
        }
    }
    return files;
}

// Those files' text, one after the other (a file that cannot be read adds nothing).
inline QByteArray globalFilesText(const QStringList& folders, const QStringList& filters = {QStringLiteral("*.log")}) {
    QByteArray text;
    for (const QString& strPath : globalFilesBelow(folders, filters)) {
        QFile file(strPath);
        if (file.open(QIODevice::ReadOnly)) {
            text += file.readAll();
        }
    }
    return text;
}

// Whether the text holds the secret. A secret of digits only (a PIN) counts where it stands as a number of its
// own: the same digits inside a longer number (a time, an id) are not it.
inline bool globalHoldsSecret(const QByteArray& text, const QByteArray& secret) {
    if (secret.isEmpty()) {
        return false;
    }
    const bool digits = std::all_of(secret.begin(), secret.end(), [](char c) { return c >= '0' && c <= '9'; });
    auto isDigit = [&text](qsizetype at) { return at >= 0 && at < text.size() && text[at] >= '0' && text[at] <= '9'; };
    for (qsizetype at = text.indexOf(secret); at >= 0; at = text.indexOf(secret, at + 1)) {
        if (!digits || (!isDigit(at - 1) && !isDigit(at + secret.size()))) {
            return true;
        }
    }
    return false;
}

// Reads each of those files and looks in it for each secret and, when given, the pattern. Empty when no
// file holds any; else the first file found holding one, a file that cannot be read, or that no file was
// found at all (then nothing was checked).
inline QString globalFindSecretInFiles(const QStringList& folders, const QByteArrayList& secrets,
                                       const QStringList& filters = {QStringLiteral("*.log")},
                                       const QRegularExpression& forbidden = QRegularExpression()) {
    const QStringList files = globalFilesBelow(folders, filters);
    if (files.isEmpty()) {
        return QStringLiteral("no file matching ") + filters.join(' ') + QStringLiteral(" found");
    }
    for (const QString& strPath : files) {
        QFile file(strPath);
        if (!file.open(QIODevice::ReadOnly)) {
            return strPath + QStringLiteral(" cannot be read");
        }
        const QByteArray text = file.readAll();
        for (const QByteArray& secret : secrets) {
            if (globalHoldsSecret(text, secret)) {
                return strPath + QStringLiteral(" holds ") + QString::fromUtf8(secret);
            }
        }
        if (!forbidden.pattern().isEmpty() && forbidden.match(QString::fromUtf8(text)).hasMatch()) {
            return strPath + QStringLiteral(" matches ") + forbidden.pattern();
        }
    }
    return QString();
}

// The same for secrets held as text.
inline QString globalFindSecretInFiles(const QStringList& folders, const QStringList& secrets,
                                       const QStringList& filters = {QStringLiteral("*.log")},
                                       const QRegularExpression& forbidden = QRegularExpression()) {
    QByteArrayList bytes;
    for (const QString& strSecret : secrets) {
        bytes << strSecret.toUtf8();
    }
    return globalFindSecretInFiles(folders, bytes, filters, forbidden);
}
