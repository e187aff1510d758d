#include "SafeFileName.h"

QString globalSafeFileName(const QString& strName) {
    static const QString kRefused = QStringLiteral("/\\:*?\"<>|");
    QString strSafe;
    strSafe.reserve(strName.size());
    for (const QChar ch : strName) {
        strSafe.append(ch.unicode() < 0x20 || ch.unicode() == 0x7f || kRefused.contains(ch) ? QChar('_') : ch);
    }
    bool bOnlyDots = !strSafe.isEmpty();
    for (const QChar ch : strSafe) {
        bOnlyDots = bOnlyDots && ch == QChar('.');
    }
    return bOnlyDots ? QString(strSafe.size(), QChar('_')) : strSafe;
}
