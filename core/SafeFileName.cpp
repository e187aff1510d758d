#include "SafeFileName.h"

QString globalSafeFileName(const QString& strName) {
    static const QString kRefused = QStringLiteral("/\\:*?\"<>|");
    QString strSafe;
    strSafe.reserve(strName.size());
    bool bLeading = true;
    for (const QChar ch : strName) {
        bLeading = bLeading && ch == QChar('.');
        const bool bRefused = ch.unicode() < 0x20 || ch.unicode() == 0x7f || kRefused.contains(ch) || bLeading;
        strSafe.append(bRefused ? QChar('_') : ch);
    }
    // Never cut a surrogate pair in two.
    int iLength = qMin<int>(strSafe.size(), DEF_SAFEFILENAME_MAX_LENGTH);
    if (iLength > 0 && iLength < strSafe.size() && strSafe.at(iLength - 1).isHighSurrogate()) {
        --iLength;
    }
    return strSafe.left(iLength);
}
