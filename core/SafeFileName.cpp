/*
 * Cleans names character by character and finds suffixes by plain text search, without touching
 * the disk.
 */
#include "SafeFileName.h"

QString globalSafeFileName(const QString& strName, int iMaxLength) {
    static const QString kRefused = QStringLiteral("/\\:*?\"<>|");
    QString strSafe;
    strSafe.reserve(strName.size());
    for (const QChar ch : strName) {
        // Dots are dropped only while nothing has been kept: "..a.b" becomes "a.b".
        if (strSafe.isEmpty() && ch == QChar('.')) {
            continue;
        }
        strSafe.append(ch.unicode() < 0x20 || ch.unicode() == 0x7f || kRefused.contains(ch) ? QChar('_') : ch);
    }
    if (iMaxLength > 0 && strSafe.size() > iMaxLength) {
        int iLength = iMaxLength;
        // With a limit of 5, "abcd" plus an emoji (two units) is cut to 4.
        if (strSafe.at(iLength - 1).isHighSurrogate()) {
            --iLength;
        }
        strSafe.truncate(iLength);
    }
    return strSafe.isEmpty() && !strName.isEmpty() ? QStringLiteral("_") : strSafe;
}

QString globalGetPathSuffix(const QString& strPath) {
    const QString name = strPath.mid(strPath.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}
