#pragma once
// Small shared helpers: the e-mail and password rules, the QR-code image, popup placement and screen
// clamping, right elision of labels, round avatars, opening addresses and saved files in the desktop's
// programs, and the classification of device ids. Main thread.

#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QUrl>

class QLabel;
class QLineEdit;

class QWidget;

// Device-id kinds of globalGetDeviceIdType.
#define DEF_DEVICE_ID_TYPE_OTHER 0
#define DEF_DEVICE_ID_TYPE_LOWERCASE 1
#define DEF_DEVICE_ID_TYPE_RAZ 2

// Pixels per QR module and the white margin around the code, in modules.
#define DEF_QRCODE_MODULE_PIXELS 8
#define DEF_QRCODE_QUIET_ZONE_MODULES 4

// Local part, "@", domain, "." and a top-level domain of 2 to 63 letters; the whole text must match.
bool globalIsValidEmail(const QString& strEmail);

// Printable ASCII only (space included), at least one character, and at least three of the four
// classes: digit, lower-case letter, upper-case letter, special (any other character or "_").
// The pages that use it set their own length rule.
bool globalIsValidPassword(const QString& strPassword);

// The text's UTF-8 bytes as a QR code (smallest version, level M, 8-bit mode, case-sensitive), 8 x 8
// pixels per module, black on white, RGB888, with a white quiet zone of 4 modules on every side.
// A null image when the text cannot be encoded (empty or too long).
QImage globalCreateQRCodeImage(const QString& strText);

// Where to show a popup: centred over pParent (the main window's widget when null) and kept inside the
// primary screen's available area. A null rectangle while there is no main window.
QRect globalCalcPopupRect(QWidget* pPopup, QWidget* pParent = nullptr);
// Moves the widget (size unchanged) into the primary screen's available area.
void globalMoveWidgetIntoScreen(QWidget* pWidget);

// The text elided on the right to the width, ending in three full stops when shortened.
QString globalGetElidedText(const QFontMetrics& fontMetrics, const QString& strText, int iWidth);

// Long texts in a label or line edit: the tooltip keeps the whole text, the widget shows it elided on the
// right to its contents width minus the margin. The reset forms elide the tooltip's text again after a
// resize.
void globalSetLabelElidedText(QLabel* pLabel, const QString& strText, int iMargin);
void globalSetLineEditElidedText(QLineEdit* pLineEdit, const QString& strText, int iMargin);
void globalResetLabelElidedText(QWidget* pLabel, int iMargin);
void globalResetLineEditElidedText(QWidget* pLineEdit, int iMargin);

// The picture cut to a circle, size x size, transparent outside the circle.
QPixmap globalGetRoundPixmap(const QPixmap& pixmap, int iSize);

// True for a valid http or https address with a host. Addresses that the service sends are fetched or
// opened only when they pass: a "file:", "qrc:" or "data:" address would read the computer's own files.
bool globalIsWebAddress(const QUrl& url);
// True for a valid https address with a host: the cloud's media, pictures and view addresses are fetched
// over verified TLS only.
bool globalIsHttpsAddress(const QUrl& url);

// Opens a web address in the desktop's default browser. Only http and https addresses are opened
// (callers pass server-supplied links); anything else is refused with a log line.
void globalOpenUrl(const QUrl& url);
// Opens the cloud web site of the current region (an https address only).
void globalOpenCloudWebsite();
// Shows a saved file in the desktop's file manager.
void globalShowFileInExplorer(const QString& strPath);

bool globalIsSupportCloudStorage();

// DEF_DEVICE_ID_TYPE_RAZ for an id that begins with "RAZ" and has exactly three "-"-separated parts,
// else DEF_DEVICE_ID_TYPE_LOWERCASE when it has no upper-case letter, else DEF_DEVICE_ID_TYPE_OTHER.
int globalGetDeviceIdType(const QString& strDeviceId);

// A message box titled "globalShowHttpError" over the main window.
void globalShowHttpError(const QString& strText);

// Value "Config/<name>" of "<program folder>/set/config.ini"; "" when absent.
QString globalGetConfigIniValue(const QString& strName);
