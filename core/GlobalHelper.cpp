/*
 * Checks typed text against whole-text patterns, paints QR codes and round pictures, shortens text
 * to a pixel width, and hands addresses and files to the desktop. The functions share no state and
 * need no order of calls. Opening an address is a chain of checks: the cloud web site must pass
 * the https test first, then globalOpenUrl tests for a web address again before the shell receives
 * it. Refusals and desktop failures end in a log line, so the caller gets no result to test.
 */
#include "GlobalHelper.h"

#include "RegionLanguageMgr.h"
#include "log/QZLog.h"
#include "shell/QZShell.h"

#include <QCoreApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QSettings>

#include <qrencode.h>

namespace {

bool ExactMatch(const QString& strPattern, const QString& strText) {
    const QRegularExpression re(QRegularExpression::anchoredPattern(strPattern));
    return re.match(strText).hasMatch();
}

}  // namespace

bool globalIsValidEmail(const QString& strEmail) {
    // Top-level domains may be up to 63 letters long (".online", ".museum").
    return ExactMatch(QStringLiteral("^[a-zA-Z0-9_\\.%+-]+@[a-zA-Z0-9-\\.]+\\.[a-zA-Z]{2,63}$"), strEmail);
}

bool globalIsValidPassword(const QString& strPassword) {
    // Comes first because the class patterns below rely on it: with printable ASCII only, "."
    // never meets a line break and "\W" can only mean a space or punctuation.
    if (!ExactMatch(QStringLiteral("^[\\x20-\\x7e]+$"), strPassword)) {
        return false;
    }
    int classes = 0;
    classes += ExactMatch(QStringLiteral("^.*\\d+.*$"), strPassword) ? 1 : 0;
    classes += ExactMatch(QStringLiteral("^.*[a-z]+.*$"), strPassword) ? 1 : 0;
    classes += ExactMatch(QStringLiteral("^.*[A-Z]+.*$"), strPassword) ? 1 : 0;
    // "\W" leaves out the underscore, which counts as a word character, so "_" needs its own
    // pattern. "ab_1" scores digit, lower case and special, 3 in all, and passes; "ab12" scores 2
    // and fails.
    classes +=
        (ExactMatch(QStringLiteral("^.*[\\W]+.*$"), strPassword) || ExactMatch(QStringLiteral("^.*_.*$"), strPassword))
            ? 1
            : 0;
    return classes >= 3;
}

QImage globalCreateQRCodeImage(const QString& strText) {
    const QByteArray utf8 = strText.toUtf8();
    // Version 0 lets the library pick the smallest symbol that holds the text. The bytes are read
    // as a C string, so they end at the first zero byte.
    QRcode* pCode = QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!pCode) {
        return QImage();
    }
    // Scanners need the white margin around the code to find it.
    const int modules = pCode->width;
    // The smallest symbol has 21 modules a side: (21 + 2 * 4) * 8 = 232 pixels.
    const int side = (modules + 2 * DEF_QRCODE_QUIET_ZONE_MODULES) * DEF_QRCODE_MODULE_PIXELS;
    QImage image(side, side, QImage::Format_RGB888);
    image.fill(QColor(255, 255, 255));
    {
        // The inner block ends the painter before the image is returned.
        QPainter painter(&image);
        const int offset = DEF_QRCODE_QUIET_ZONE_MODULES * DEF_QRCODE_MODULE_PIXELS;
        for (int y = 0; y < modules; ++y) {
            for (int x = 0; x < modules; ++x) {
                // Only the lowest bit of a module's byte is its colour, 1 for black; the higher
                // bits describe the module's role and must be masked off.
                if (pCode->data[y * modules + x] & 1) {
                    painter.fillRect(offset + x * DEF_QRCODE_MODULE_PIXELS, offset + y * DEF_QRCODE_MODULE_PIXELS,
                                     DEF_QRCODE_MODULE_PIXELS, DEF_QRCODE_MODULE_PIXELS, QColor(0, 0, 0));
                }
            }
        }
    }
    QRcode_free(pCode);
    return image;
}

QString globalGetElidedText(const QFontMetrics& fontMetrics, const QString& strText, int iWidth) {
    const QString elided = fontMetrics.elidedText(strText, Qt::ElideRight, iWidth);
    if (elided == strText) {
        return strText;
    }
    // Without an ellipsis at the end there is nothing to replace, so Qt's own shortening stands.
    if (!elided.endsWith(QChar(0x2026))) {
        return elided;
    }
    // Three full stops instead of the ellipsis character, which some fonts lack.
    const QString dots = QStringLiteral("...");
    QString rest = elided.left(elided.size() - 1);
    // Chopping stops at one character, even if that and the dots are still too wide.
    while (fontMetrics.horizontalAdvance(rest + dots) > iWidth && rest.size() > 1) {
        rest.chop(1);
    }
    // Three full stops are narrower than the ellipsis in most fonts: take back the characters that now fit.
    while (rest.size() < strText.size() && strText.startsWith(rest) &&
           fontMetrics.horizontalAdvance(strText.left(rest.size() + 1) + dots) <= iWidth) {
        // Grows by one character of the original text at a time; the loop's startsWith test makes
        // sure that rest is still a true beginning of it.
        rest = strText.left(rest.size() + 1);
    }
    return rest + dots;
}

QPixmap globalGetRoundPixmap(const QPixmap& pixmap, int iSize) {
    const QImage picture = pixmap.toImage().scaled(iSize, iSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage mask = QImage(QStringLiteral(":/QZClient/Resources/round_mask.png"))
                            .scaled(iSize, iSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage result(iSize, iSize, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    {
        QPainter painter(&result);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        // The mask has to be painted first: the next mode weighs the picture by the alpha already
        // in the image.
        painter.drawImage(0, 0, mask);
        // The picture stays only where the mask is transparent.
        painter.setCompositionMode(QPainter::CompositionMode_SourceOut);
        // Each picture pixel is multiplied by one minus the mask's alpha and replaces the mask
        // there. A rim pixel with mask alpha 0.25 keeps 75% of the picture, which gives a smooth
        // edge.
        painter.drawImage(0, 0, picture);
    }
    return QPixmap::fromImage(result);
}

bool globalIsWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

bool globalIsHttpsAddress(const QUrl& url) {
    return globalIsWebAddress(url) && url.scheme().toLower() == QLatin1String("https");
}

void globalOpenUrl(const QUrl& url) {
    // The addresses come from the service (adverts, help pages): only web pages reach the desktop.
    if (!globalIsWebAddress(url)) {
        QZ_LOG(L"NimboLumadeskIntl.log", enum_log_level_warning, "globalOpenUrl",
               "refused an address with scheme \"%s\"", qPrintable(url.scheme().toLower().left(32)));
        return;
    }
    if (!QZGetShell()->OpenUrl(url)) {
        QZ_LOG(L"NimboLumadeskIntl.log", enum_log_level_warning, "globalOpenUrl",
               "the desktop could not open an address of host %s", qPrintable(url.host()));
    }
}

void globalOpenCloudWebsite() {
    // The plans' pages take the user's account: only an https address of the configuration is opened.
    const QUrl url(CRegionLanguageMgr::GetInstance()->GetCloudWebUrl());
    // Stricter than the test inside globalOpenUrl, which would let plain http through.
    if (!globalIsHttpsAddress(url)) {
        QZ_LOG(L"NimboLumadeskIntl.log", enum_log_level_warning, "globalOpenCloudWebsite",
               "refused a cloud web address with scheme \"%s\"", qPrintable(url.scheme().toLower().left(32)));
        return;
    }
    globalOpenUrl(url);
}

void globalShowFileInExplorer(const QString& strPath) {
    if (!QZGetShell()->ShowFileInFolder(strPath)) {
        QZ_LOG(L"NimboLumadeskIntl.log", enum_log_level_warning, "globalShowFileInExplorer", "%s",
               "the desktop could not show the file");
    }
}

bool globalIsSupportCloudStorage() {
    return true;
}

int globalGetDeviceIdType(const QString& strDeviceId) {
    // Empty parts count: "RAZ--1" has three parts and matches, while "RAZ-1" has two and, with its
    // capitals, ends as OTHER.
    if (strDeviceId.startsWith(QLatin1String("RAZ")) &&
        strDeviceId.split(QLatin1Char('-'), Qt::KeepEmptyParts).size() == 3) {
        return DEF_DEVICE_ID_TYPE_RAZ;
    }
    // An id without letters, even an empty one, equals its lower-case form and lands here too.
    if (strDeviceId == strDeviceId.toLower()) {
        return DEF_DEVICE_ID_TYPE_LOWERCASE;
    }
    return DEF_DEVICE_ID_TYPE_OTHER;
}

QString globalGetConfigIniValue(const QString& strName) {
    // The path starts from the program's folder, so the working directory has no influence.
    // "Config/" selects the [Config] section of the file.
    QSettings ini(QCoreApplication::applicationDirPath() + QStringLiteral("/set/config.ini"), QSettings::IniFormat);
    return ini.value(QStringLiteral("Config/") + strName).toString();
}
