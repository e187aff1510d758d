#pragma once
// The period a purchase page shows: the text "%1/%2/%3-%4/%5/%6" (year, month and day of the start, then of the
// end) that every language's period texts hold.

#include <QDate>
#include <QPair>
#include <QRegularExpression>
#include <QString>

// The start and end dates of the period in the text; two null dates when the text holds none.
inline QPair<QDate, QDate> globalTestShownPeriod(const QString& strText) {
    static const QRegularExpression kPeriod(
        QStringLiteral("(\\d{4})/(\\d{1,2})/(\\d{1,2})-(\\d{4})/(\\d{1,2})/(\\d{1,2})"));
    const QRegularExpressionMatch match = kPeriod.match(strText);
    if (!match.hasMatch()) {
        return {};
    }
    const auto date = [&match](int iFirst) {
        return QDate(match.captured(iFirst).toInt(), match.captured(iFirst + 1).toInt(),
                     match.captured(iFirst + 2).toInt());
    };
    return {date(1), date(4)};
}
