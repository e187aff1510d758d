#include "PathLineEdit.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include "GlobalWidgetHelper.h"

namespace {

// Start and end of the text keeping iKeep characters, about half from each side, whole characters only.
QString MiddleCut(const QString& strText, int iKeep) {
    int iLeft = (iKeep + 1) / 2;
    int iRight = iKeep - iLeft;
    if (iLeft > 0 && strText.at(iLeft - 1).isHighSurrogate()) {
        --iLeft;
    }
    if (iRight > 0 && strText.at(strText.size() - iRight).isLowSurrogate()) {
        --iRight;
    }
    return strText.left(iLeft) + QStringLiteral("...") + strText.right(iRight);
}

}  // namespace

QString globalGetMiddleElidedText(const QFontMetrics& fontMetrics, const QString& strText, int iWidth) {
    if (fontMetrics.horizontalAdvance(strText) <= iWidth) {
        return strText;
    }
    // The widest cut that fits: the width grows with the characters kept.
    int iLow = 0;
    int iHigh = int(strText.size()) - 1;
    while (iLow < iHigh) {
        const int iMid = (iLow + iHigh + 1) / 2;
        if (fontMetrics.horizontalAdvance(MiddleCut(strText, iMid)) <= iWidth) {
            iLow = iMid;
        } else {
            iHigh = iMid - 1;
        }
    }
    return MiddleCut(strText, iLow);
}

CPathLineEdit::CPathLineEdit(QWidget* pParent) : QLineEdit(pParent) {
    setReadOnly(true);
    // The whole path as the tooltip, shown as it stands even where Qt would take it for markup.
    connect(this, &QLineEdit::textChanged, this,
            [this](const QString& strText) { globalSetPlainToolTip(this, strText); });
}

QString CPathLineEdit::ShownText() const {
    return globalGetMiddleElidedText(fontMetrics(), text(), TextArea().width());
}

QRect CPathLineEdit::TextArea() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    // The contents rectangle of the style (padding, frame) less the text margins and the line edit's own
    // inner margins of 2 px beside and 1 px above and below the text.
    return style()
        ->subElementRect(QStyle::SE_LineEditContents, &option, this)
        .marginsRemoved(textMargins())
        .adjusted(2, 1, -2, -1);
}

void CPathLineEdit::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(TextArea(), int(Qt::AlignLeft | Qt::AlignVCenter), ShownText());
}
