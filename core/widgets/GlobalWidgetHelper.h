#pragma once
// The core's helpers that work on widgets: popup placement and screen clamping, the words of controls
// that show only a picture, right elision of labels and line edits, the plain error message box, and work
// put off until a window is on screen. Main thread.

#include <QRect>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QWidget;

// Where to show a popup: centred over pParent (the main window's widget when null) and kept inside the
// primary screen's available area. A null rectangle while there is no main window.
QRect globalCalcPopupRect(QWidget* pPopup, QWidget* pParent = nullptr);
// Moves the widget (size unchanged) into the primary screen's available area.
void globalMoveWidgetIntoScreen(QWidget* pWidget);

// Gives the widget a tooltip that shows the text as typed (text Qt would take for markup is escaped inside a
// paragraph), and the text as it stands as the description a screen reader reads (which would otherwise be
// the tooltip, markup and all).
void globalSetPlainToolTip(QWidget* pWidget, const QString& strText);
// The words of a control that shows only a picture: its tooltip and description, and its accessible name,
// by which screen readers (and the tools that drive the window) find it. Set again on a language change.
void globalSetControlWords(QWidget* pControl, const QString& strWords);

// Long texts in a label or line edit: the tooltip keeps the whole text, the widget shows it elided on the
// right to its contents width minus the margin. The reset forms elide the tooltip's text again after a
// resize.
void globalSetLabelElidedText(QLabel* pLabel, const QString& strText, int iMargin);
void globalSetLineEditElidedText(QLineEdit* pLineEdit, const QString& strText, int iMargin);
void globalResetLabelElidedText(QWidget* pLabel, int iMargin);
void globalResetLineEditElidedText(QWidget* pLineEdit, int iMargin);

// A message box titled "globalShowHttpError" over the main window.
void globalShowHttpError(const QString& strText);

// Runs fn once, on the GUI thread, after the shown top-level window has been painted on screen for the
// first time (its first exposure handled), or soon when it already has been: for start-up work the
// window's first picture does not need. Nothing runs when the window goes first.
void globalRunAfterFirstPaint(QWidget* pWindow, std::function<void()> fn);
