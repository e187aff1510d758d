/*
 * Shortens a label's text at each paint instead of storing the cut text, so text() keeps the full
 * string and a resize needs no bookkeeping.
 */
#include "LabelAutoClip.h"

#include <QFontMetrics>
#include <QPainter>

#include "GlobalHelper.h"

QString globalGetAutoClipText(const QFontMetrics& fontMetrics, const QString& strText, int iWidth) {
    if (!strText.contains('\n')) {
        return globalGetElidedText(fontMetrics, strText, iWidth);
    }
    const QStringList lines = strText.split('\n');
    bool fits = true;
    for (const QString& line : lines) {
        if (fontMetrics.horizontalAdvance(line) > iWidth) {
            fits = false;
            break;
        }
    }
    if (fits) {
        return strText;
    }
    QString first = lines.first();
    // Takes one character at a time off the end until the line and the dots fit together, but
    // keeps the last one even where it does not fit. An empty first line gives just the dots.
    while (fontMetrics.horizontalAdvance(first + "...") > iWidth && first.size() > 1) {
        first.chop(1);
    }
    return first + "...";
}

CLabelAutoClip::CLabelAutoClip(QWidget* pParent) : QLabel(pParent) {
    // Its texts are names from outside: never read as markup, also where QLabel measures them.
    setTextFormat(Qt::PlainText);
}

void CLabelAutoClip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect rect = contentsRect();
    painter.drawText(rect, int(alignment()), globalGetAutoClipText(fontMetrics(), text(), rect.width()));
}
