#pragma once
// The core's helpers that work on widgets: popup placement and screen clamping, the words of controls
// that show only a picture, right elision of labels and line edits, the plain error message box, and work
// put off until a window is on screen, the windows a sign-in opened closed at its end. Main thread.

#include <QAccessible>
#include <QRect>
#include <QString>

#include <functional>

class QAbstractScrollArea;
class QLabel;
class QLineEdit;
class QListWidget;
class QObject;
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
// Installs the client's accessible interfaces, once, before any widget exists: the application reads its
// shown popup windows (menus) among its windows, so that a screen reader walking down from it reaches them;
// a push button's action clicks it as the mouse does, a checkable one's "Toggle" too; and the widgets below
// read as they are set to.
void globalInstallAccessibleInterfaces();
// Runs what an accessible action does once control is back in the event loop, and nothing when pTarget goes
// first: the action returns at once, so that a screen reader's call is answered even when the click opens a
// modal window, whose own loop runs until the window closes.
void globalRunAccessibleAction(QObject* pTarget, std::function<void()> fn);
// A widget that takes a click through a handler of its own (a mouse-press override, a page's event filter)
// reads as a button to screen readers, or as a radio button whose checked state fnChecked tells, and their
// press clicks its centre as the mouse does. Its name stays its accessible name (a label's text without one).
void globalSetClickTaker(QWidget* pWidget, std::function<bool()> fnChecked = {});
// A list whose rows are item widgets (QListWidget::setItemWidget) reads with those widgets as its rows: each
// a list item named by its item's Qt::AccessibleTextRole, pressed as a click presses it, and holding its own
// controls (a row's remove button), which a screen reader reaches through it.
void globalSetItemWidgetList(QListWidget* pList);
// The scroll bars of the area read the area's accessible name; called again when that name is set again.
void globalSetScrollBarWords(QAbstractScrollArea* pArea);
// A widget that paints a control or a picture that Qt does not know reads with that role: QAccessible::Slider
// for a time line, QAccessible::Graphic for a QR code. Its name stays its accessible name.
void globalSetAccessibleRole(QWidget* pWidget, QAccessible::Role eRole);
// For an accessible interface that lists children of its own: the child whose rectangle holds the screen
// point, or null.
QAccessibleInterface* globalAccessibleChildAt(const QAccessibleInterface* pParent, int x, int y);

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

// Marks a window that belongs to no sign-in (the sign-in page's own dialogs, the update's): the end of a
// sign-in leaves it open.
void globalSetOutlivesSignIn(QWidget* pWindow);
// The end of a sign-in: closes every dialog, message box, popup, menu and modal window on screen (all but those
// marked to outlive it), also one that runs its own modal loop: its exec returns as rejected (a menu's with no
// action), so the code after it does nothing. The main window and the windows of its pages (tool windows over
// a page, the video area in full screen) are the pages' own to reset.
void globalCloseSignInWindows();
