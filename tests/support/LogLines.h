#pragma once
// Reading the client's logs in a test: a line logged again and again from one place is written once and
// followed by a line that counts its repeats, so a test that counts a line counts those too.
//
//   QTRY_COMPARE(globalCountLoggedLines(path, "cannot find hander"), 2);

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "log/QZLog.h"

// How many times a line holding the text was logged into the file, repeats included.
inline int globalCountLoggedLines(const QString& strPath, const QString& strText) {
    qzlog::FlushRepeatedLines();
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly)) {
        return 0;
    }
    static const QRegularExpression repeated(QStringLiteral(R"(\(the line before repeated (\d+) more times\)$)"));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    int count = 0;
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines[i].contains(strText)) {
            continue;
        }
        ++count;
        if (i + 1 < lines.size()) {
            const QRegularExpressionMatch match = repeated.match(lines[i + 1]);
            count += match.hasMatch() ? match.captured(1).toInt() : 0;
        }
    }
    return count;
}
