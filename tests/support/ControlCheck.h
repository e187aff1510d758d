#pragma once
// Controls a user would call broken, found on live widgets: pictures that the widgets' style sheets name
// but the compiled resources lack (names put together at run time included), visible push buttons that
// draw nothing of their own (no text, no icon, no style-sheet image) and visible labels whose text is wider
// than the label (cut off, neither elided nor wrapped).

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <QTextDocument>
#include <QWidget>

#include <algorithm>

// The paths of a style sheet's url(...) entries.
inline QStringList globalStyleSheetPictures(const QString& strSheet) {
    static const QRegularExpression kUrl(QStringLiteral("url\\(\\s*[\"']?([^\"')]+?)[\"']?\\s*\\)"));
    QStringList listPaths;
    for (auto it = kUrl.globalMatch(strSheet); it.hasNext();) {
        listPaths << it.next().captured(1);
    }
    return listPaths;
}

// Each picture that a style sheet of these widgets (or the application's) names and that does not exist,
// as "path (object name)".
inline QStringList globalMissingStylePictures(const QList<QWidget*>& listWidgets) {
    QStringList listMissing;
    for (const QString& strPath : globalStyleSheetPictures(qApp->styleSheet())) {
        if (!QFile::exists(strPath)) {
            listMissing << strPath + " (application)";
        }
    }
    for (QWidget* pWidget : listWidgets) {
        for (const QString& strPath : globalStyleSheetPictures(pWidget->styleSheet())) {
            if (!QFile::exists(strPath)) {
                listMissing << QString("%1 (%2)").arg(strPath, pWidget->objectName());
            }
        }
    }
    listMissing.removeDuplicates();
    return listMissing;
}

// Whether a style sheet of the button or of one of its parents gives it a picture: a rule with an image
// property whose selector names the button ("#name") or names no object at all ("QPushButton", or the
// button's own sheet without selectors).
inline bool globalButtonHasStyleImage(QPushButton* pButton) {
    static const QRegularExpression kRule(QStringLiteral("([^{}]*)\\{([^{}]*)\\}"));
    const QRegularExpression name(QStringLiteral("#") + QRegularExpression::escape(pButton->objectName()) +
                                  QStringLiteral("(?![\\w-])"));
    QStringList listSheets;
    for (QWidget* pWidget = pButton; pWidget; pWidget = pWidget->parentWidget()) {
        listSheets << pWidget->styleSheet();
    }
    listSheets << qApp->styleSheet();
    for (int i = 0; i < listSheets.size(); ++i) {
        const QString& strSheet = listSheets[i];
        if (i == 0 && !strSheet.contains('{')) {
            if (strSheet.contains(QStringLiteral("image"))) {
                return true;
            }
            continue;
        }
        for (auto it = kRule.globalMatch(strSheet); it.hasNext();) {
            const QRegularExpressionMatch rule = it.next();
            if (!rule.captured(2).contains(QStringLiteral("image"))) {
                continue;
            }
            const QString strSelector = rule.captured(1);
            const bool bNamesAnObject = strSelector.contains('#');
            if ((bNamesAnObject && name.match(strSelector).hasMatch()) ||
                (!bNamesAnObject && (i == 0 || strSelector.contains(QStringLiteral("QPushButton"))))) {
                return true;
            }
        }
    }
    return false;
}

// Whether the label's text is wider than the room the label gives it. Word-wrapped labels, labels that
// elide themselves (CLabelAutoClip) and pictures are left out.
inline bool globalLabelTextCut(QLabel* pLabel) {
    const QString strText = pLabel->text();
    if (strText.isEmpty() || pLabel->wordWrap() || pLabel->inherits("CLabelAutoClip")) {
        return false;
    }
    int iWidth = 0;
    const bool bRich =
        pLabel->textFormat() == Qt::RichText || (pLabel->textFormat() == Qt::AutoText && Qt::mightBeRichText(strText));
    if (bRich) {
        QTextDocument document;
        document.setDefaultFont(pLabel->font());
        document.setDocumentMargin(0);
        document.setHtml(strText);
        iWidth = int(document.idealWidth());
    } else {
        const QFontMetrics metrics = pLabel->fontMetrics();
        for (const QString& strLine : strText.split('\n')) {
            iWidth = std::max(iWidth, metrics.horizontalAdvance(strLine));
        }
    }
    const int iRoom = pLabel->contentsRect().width() - 2 * pLabel->margin() - std::max(0, pLabel->indent());
    return iWidth > iRoom + 1;
}

// The visible controls under the root (the root included) that draw nothing or cut their text, as
// "kind name: what".
inline QStringList globalBlankControls(QWidget* pRoot) {
    QStringList listFound;
    QList<QWidget*> listWidgets = pRoot->findChildren<QWidget*>();
    listWidgets.prepend(pRoot);
    for (QWidget* pWidget : listWidgets) {
        if (!pWidget->isVisible() || pWidget->width() <= 0 || pWidget->height() <= 0) {
            continue;
        }
        if (auto* pButton = qobject_cast<QPushButton*>(pWidget)) {
            if (pButton->text().isEmpty() && pButton->icon().isNull() && !globalButtonHasStyleImage(pButton)) {
                listFound << QString("button %1: no text, icon or picture").arg(pButton->objectName());
            }
        } else if (auto* pLabel = qobject_cast<QLabel*>(pWidget)) {
            if (globalLabelTextCut(pLabel)) {
                listFound << QString("label %1: \"%2\" cut at %3 px")
                                 .arg(pLabel->objectName(), pLabel->text())
                                 .arg(pLabel->contentsRect().width());
            }
        }
    }
    return listFound;
}
