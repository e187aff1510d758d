#pragma once
// The core's helpers that work on widgets: popup placement and screen clamping, right elision of labels
// and line edits, and the plain error message box. Main thread.

#include <QRect>
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

// Where to show a popup: centred over pParent (the main window's widget when null) and kept inside the
// primary screen's available area. A null rectangle while there is no main window.
QRect globalCalcPopupRect(QWidget* pPopup, QWidget* pParent = nullptr);
// Moves the widget (size unchanged) into the primary screen's available area.
void globalMoveWidgetIntoScreen(QWidget* pWidget);

// Long texts in a label or line edit: the tooltip keeps the whole text, the widget shows it elided on the
// right to its contents width minus the margin. The reset forms elide the tooltip's text again after a
// resize.
void globalSetLabelElidedText(QLabel* pLabel, const QString& strText, int iMargin);
void globalSetLineEditElidedText(QLineEdit* pLineEdit, const QString& strText, int iMargin);
void globalResetLabelElidedText(QWidget* pLabel, int iMargin);
void globalResetLineEditElidedText(QWidget* pLineEdit, int iMargin);

// A message box titled "globalShowHttpError" over the main window.
void globalShowHttpError(const QString& strText);
