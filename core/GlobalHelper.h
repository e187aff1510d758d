#pragma once
// Small shared helpers: the e-mail and password rules, the QR-code image, elided text, round avatars,
// opening addresses and saved files in the desktop's programs, and the classification of device ids. The
// helpers that work on widgets are in widgets/GlobalWidgetHelper.h. Main thread.

#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QUrl>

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

// The text elided on the right to the width, ending in three full stops when shortened.
QString globalGetElidedText(const QFontMetrics& fontMetrics, const QString& strText, int iWidth);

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

// Value "Config/<name>" of "<program folder>/set/config.ini"; "" when absent.
QString globalGetConfigIniValue(const QString& strName);
