/*
 * Checks the client's global helper functions by calling them and comparing what comes back, what
 * appears on the screen or what a recording double has noted. A slot whose name ends in _data
 * supplies the rows, and the slot of the same name runs once for each of them. Doubles for the
 * shell, the interface registry and the main window are set up on a test's own stack before the
 * helper is called. The accessibility tests act through QAccessibleInterface as a screen reader
 * would, and several log events into a string list whose order is the result. The run needs a
 * screen, the zbarimg program and an application folder it may write to.
 */
#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFontDatabase>
#include <QImageWriter>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QtMath>

#include <memory>

#include "ClientConfig.h"
#include "FakeInterfaceMgr.h"
#include "GlobalHelper.h"
#include "GlobalSetting.h"
#include "GlobalWidgetHelper.h"
#include "ModalDialogs.h"
#include "NetworkPicture.h"
#include "QZRecordingDoubles.h"
#include "RecordingShell.h"
#include "RegionLanguageMgr.h"

namespace {

// Placement rows are computed from this area instead of fixed pixels, so the expected rectangles
// follow the screen the test runs on. It needs the application object to exist already.
QRect availableArea() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// A window that counts its paintings.
class CPaintCounter : public QWidget {
public:
    // Put-off work copies this count when it runs: a value of 1 or more proves that a painting
    // came first.
    int m_iPaints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++m_iPaints; }
};

// A popup dialog of the client's kind: it refuses a close request, closing only through its own buttons.
class CRefusingPopup : public QDialog {
public:
    using QDialog::QDialog;

protected:
    // An ignored close event makes QWidget::close() fail and leaves the window up with its loop
    // running. Ending it takes hide(), accept(), reject() or done(), none of which asks this
    // handler for leave.
    void closeEvent(QCloseEvent* pEvent) override { pEvent->ignore(); }
};

// A widget that tells how many connections its destroyed() signal has.
template <typename Widget>
class CDestroyedCounted : public Widget {
public:
    // receivers() is protected in QObject, hence the subclass. The count takes in Qt's own
    // connections too, so compare two readings instead of expecting an absolute number.
    int DestroyedConnections() const { return this->receivers(SIGNAL(destroyed(QObject*))); }
};

// Runs fn when the watched object gets an event of that type.
class COnEvent : public QObject {
public:
    COnEvent(QObject* pWatched, QEvent::Type eType, std::function<void()> fn) : m_eType(eType), m_fn(std::move(fn)) {
        // Qt drops a filter from the watched object when the filter is destroyed, so an instance
        // on a test's stack stops listening when the test returns.
        pWatched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
        if (pEvent->type() == m_eType) {
            // Runs before the watched object handles the event. If fn runs an event loop, as a
            // modal dialog does, the event waits here until that loop ends.
            m_fn();
        }
        // The base class returns false, so the event goes on to the watched object as if nobody
        // had listened.
        return QObject::eventFilter(pWatched, pEvent);
    }

private:
    QEvent::Type m_eType;
    // Called for each matching event, not just the first. Whatever it captures by reference has to
    // outlive this filter.
    std::function<void()> m_fn;
};

// Runs fn when the watched object gets an event of that type, and takes the event (as a page's event filter
// that makes a widget take a click does).
class CTakeEvent : public QObject {
public:
    CTakeEvent(QObject* pWatched, QEvent::Type eType, std::function<void()> fn) : m_eType(eType), m_fn(std::move(fn)) {
        pWatched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
        if (pEvent->type() == m_eType) {
            m_fn();
            // True ends the event here, so the watched widget's own handler does not get it. After
            // m_fn() nothing touches pWatched, which may have been deleted while m_fn ran a loop.
            return true;
        }
        return QObject::eventFilter(pWatched, pEvent);
    }

private:
    QEvent::Type m_eType;
    std::function<void()> m_fn;
};

// What a screen reader reads of the interface: its role, its name and its children's names.
QString ReadLikeAReader(QAccessibleInterface* pInterface) {
    // An interface may be there while its object is gone, so validity is asked before any text is
    // read.
    if (!pInterface || !pInterface->isValid()) {
        return QStringLiteral("nothing");
    }
    QStringList listNames{pInterface->text(QAccessible::Name)};
    for (int i = 0; i < pInterface->childCount(); ++i) {
        QAccessibleInterface* pChild = pInterface->child(i);
        // A null child still adds an empty name, so a gap shows in the result instead of shifting
        // the names after it.
        listNames << (pChild ? pChild->text(QAccessible::Name) : QString());
    }
    // A list without a name of its own and with the rows "Front door" and "Garden" gives the
    // role's number, a space and "|Front door|Garden".
    return QStringLiteral("%1 %2").arg(int(pInterface->role())).arg(listNames.join(QLatin1Char('|')));
}

// A window with a click taker (kind 0) or a list row with an item widget (kind 1) for a reader's click, and
// the interface the reader clicks.
struct ClickWindow {
    // Both widgets are built for either kind, so the window looks the same in all rows; iKind
    // decides which one gets its role from the helper and whose interface is kept.
    explicit ClickWindow(int iKind) {
        window.resize(200, 200);
        pTaker = new QLabel(QStringLiteral("Account"), &window);
        pList = new QListWidget(&window);
        pList->move(0, 50);
        auto* pItem = new QListWidgetItem(pList);
        pItem->setData(Qt::AccessibleTextRole, QStringLiteral("Front door"));
        // Made without a parent: setItemWidget() hands the label to the list, which deletes it.
        pRow = new QLabel(QStringLiteral("Front door"));
        pList->setItemWidget(pItem, pRow);
        if (iKind == 0) {
            // The role is given before the first query, because Qt keeps the interface that a
            // first query makes for an object.
            globalSetClickTaker(pTaker);
            pInterface = QAccessible::queryAccessibleInterface(pTaker);
        } else {
            globalSetItemWidgetList(pList);
            // Rows come first among the list's children, so child 0 is the one row added above.
            pInterface = QAccessible::queryAccessibleInterface(pList)->child(0);
        }
    }
    // Owns the label and the list, and through the list the row, so they all go with this struct.
    QWidget window;
    QLabel* pTaker = nullptr;
    QListWidget* pList = nullptr;
    QLabel* pRow = nullptr;
    // Owned by Qt's accessibility cache and gone once its widget is gone, so it must not be
    // deleted here or used after that.
    QAccessibleInterface* pInterface = nullptr;
};

}  // namespace

// Each private slot that is not a _data slot is one test. Tests build their own windows and
// doubles, and share the temporary folder and the process-wide settings.
class TestGlobalHelper : public QObject {
    Q_OBJECT

private slots:
    // Pictures from the network: any format the image reader reads, told by the content (never by a name),
    // within the size limit, which the size a picture declares is held to before it is decoded.
    void networkPictures_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size");  // invalid: refused
        const auto encoded = [](const QImage& image, const char* szFormat) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            // The buffer has to be open for writing before the image writer gets it; the bytes
            // collect in memory and no file name can hint at the format.
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, szFormat);
            return bytes;
        };
        // The sides differ, so a decoder that swapped width and height would be caught.
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        // Every format the client can write is one it reads back.
        for (const QByteArray& format : QImageWriter::supportedImageFormats()) {
            // The number of these rows depends on the image plugins installed. addRow() formats
            // the name, so that each format is told apart in the log.
            QTest::addRow("written as %s", format.constData()) << encoded(picture, format.constData()) << QSize(40, 30);
        }
        // The limit itself is still accepted, and the rows after it go one pixel past it in each
        // direction. One bit a pixel and a second side of 1 keep the data tiny, so it is the side
        // that decides and not the amount of memory.
        QTest::newRow("png of the largest side")
            << encoded(QImage(DEF_NETWORK_PICTURE_MAX_SIDE, 1, QImage::Format_Mono), "PNG")
            << QSize(DEF_NETWORK_PICTURE_MAX_SIDE, 1);
        QTest::newRow("png one pixel too wide")
            << encoded(QImage(DEF_NETWORK_PICTURE_MAX_SIDE + 1, 1, QImage::Format_Mono), "PNG") << QSize();
        QTest::newRow("png one pixel too high")
            << encoded(QImage(1, DEF_NETWORK_PICTURE_MAX_SIDE + 1, QImage::Format_Mono), "PNG") << QSize();
        QTest::newRow("bmp one pixel too wide")
            << encoded(QImage(DEF_NETWORK_PICTURE_MAX_SIDE + 1, 1, QImage::Format_Mono), "BMP") << QSize();
        // GIF has no writer: a one-pixel picture as the service's adverts are made.
        QTest::newRow("gif") << QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!\xf9\x04"
                                           "\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02"
                                           "D\x01\x00;",
                                           43)
                                << QSize(1, 1);
        QTest::newRow("xpm") << QByteArray("/* XPM */\nstatic char* x[] = {\"1 1 1 1\", \"a c #000000\", \"a\"};\n")
                             << QSize(1, 1);
        QTest::newRow("pbm") << QByteArray("P1\n2 2\n0 1\n1 0\n") << QSize(2, 2);
        // Forty bytes hold the 8-byte PNG signature and the 25-byte header chunk, which declares
        // 40 x 30, but not the picture data. A readable size alone must not pass for a picture.
        QTest::newRow("png cut short") << encoded(picture, "PNG").left(40) << QSize();
        QTest::newRow("text") << QByteArray("<html>not a picture</html>") << QSize();
        QTest::newRow("empty") << QByteArray() << QSize();
    }
    void networkPictures() {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        // A refused picture is a null QImage, whose size is 0 x 0, while a default QSize is -1 x
        // -1; the invalid size in the row is translated for that reason.
        QCOMPARE(globalDecodeNetworkPicture(bytes).size(), size.isValid() ? size : QSize(0, 0));
        // The same on a worker thread, handed back here.
        QObject context;
        QImage later;
        bool bDone = false;
        // The callback writes to locals by reference, so the test must not leave this scope before
        // it has run; the wait below sees to that.
        globalDecodeNetworkPictureLater(&context, bytes, [&](const QImage& image) {
            // A failing QCOMPARE returns from the lambda alone. bDone then stays false and the
            // wait below fails too.
            QCOMPARE(QThread::currentThread(), qApp->thread());
            later = image;
            bDone = true;
        });
        // Waiting here also runs the event loop, without which the result could not be handed back
        // to this thread.
        QTRY_VERIFY(bDone);
        QCOMPARE(later.size(), size.isValid() ? size : QSize(0, 0));
    }

    // Addresses from the service: which may be fetched or opened at all, and which only over TLS.
    void webAddresses_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("web");
        QTest::addColumn<bool>("https");
        QTest::newRow("https") << "https://media.lumadesk.test/a.m3u8?x=1" << true << true;
        // QUrl turns the scheme into lower case as it parses, so capitals make no difference to
        // the check.
        QTest::newRow("scheme in capitals") << "HTTPS://media.lumadesk.test/a" << true << true;
        QTest::newRow("http") << "http://media.lumadesk.test/a" << true << false;
        // The scheme is right but the host between the slashes is empty, which is enough to refuse
        // the address for both questions.
        QTest::newRow("no host") << "https:///a" << false << false;
        QTest::newRow("local file") << "file:///etc/passwd" << false << false;
        QTest::newRow("resource") << "qrc:/QZClient/a.png" << false << false;
        QTest::newRow("data") << "data:text/plain,x" << false << false;
        QTest::newRow("empty") << "" << false << false;
    }
    void webAddresses() {
        QFETCH(QString, address);
        QFETCH(bool, web);
        QFETCH(bool, https);
        // The two answers differ in the plain http row alone: a web address, but not one over TLS.
        QCOMPARE(globalIsWebAddress(QUrl(address)), web);
        QCOMPARE(globalIsHttpsAddress(QUrl(address)), https);
    }

    void email_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "jane.doe@example.com" << true;
        QTest::newRow("two-letter tld") << "a@b.io" << true;
        QTest::newRow("four-letter tld") << "user@mail.info" << true;
        QTest::newRow("upper case") << "USER@EXAMPLE.COM" << true;
        QTest::newRow("tag and percent") << "first+tag%x_y-z@sub.domain-1.org" << true;
        // This row and the next hold the check to having no upper limit of four or so letters on
        // the last part of the domain; the lower limit is two.
        QTest::newRow("six-letter tld") << "jane@shop.online" << true;
        QTest::newRow("long tld") << "jane@example.photography" << true;
        QTest::newRow("one-letter tld") << "jane@example.c" << false;
        QTest::newRow("digits in tld") << "jane@example.c0m" << false;
        QTest::newRow("no at") << "jane.example.com" << false;
        QTest::newRow("no dot in domain") << "jane@localhost" << false;
        QTest::newRow("space") << "jane doe@example.com" << false;
        QTest::newRow("two ats") << "jane@doe@example.com" << false;
        // In a regular expression, $ also matches just before a final newline, so a check anchored
        // that way would let this row through.
        QTest::newRow("trailing newline") << "jane@example.com\n" << false;
        QTest::newRow("non-ascii") << "jané@example.com" << false;
        QTest::newRow("empty") << "" << false;
    }
    void email() {
        QFETCH(QString, address);
        QFETCH(bool, valid);
        QCOMPARE(globalIsValidEmail(address), valid);
    }

    // The rows describe one rule: at least three of the four classes digit, lower case, upper case
    // and special, with no minimum length. Space and underscore count as special. A character
    // outside printable ASCII refuses the password whatever else it holds: "Abc123é" has three
    // classes and still fails.
    void password_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("valid");
        QTest::newRow("digit lower upper") << "abc123XY" << true;
        QTest::newRow("digit lower underscore") << "abc_123" << true;
        QTest::newRow("lower and digits only") << "abc123" << false;
        QTest::newRow("space is special") << "abc 123" << true;
        QTest::newRow("upper lower special") << "Abc!def" << true;
        QTest::newRow("all four") << "Ab1!" << true;
        QTest::newRow("one class") << "abcdefgh" << false;
        QTest::newRow("accented letter") << "Abc123é" << false;
        QTest::newRow("tab") << "Abc\t123" << false;
        QTest::newRow("no length rule") << "A1_" << true;
        QTest::newRow("empty") << "" << false;
    }
    void password() {
        QFETCH(QString, password);
        QFETCH(bool, valid);
        QCOMPARE(globalIsValidPassword(password), valid);
    }

    void qrCodeDecodes_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("sign-in token") << "1&3f9a1c0e-5b7d-4e2a-9c11-0d6e8f2b4a77";
        QTest::newRow("binding") << "b=BK12345678&s=SG9tZVdpZmk=&p=c2NyYW1ibGVk";
        QTest::newRow("address") << "https://127.0.0.1:18443/web/us/buy?uid=RAZX-1-2&lang=en";
        // The alphanumeric mode of QR codes has capitals only, so a text wrongly put in that mode
        // would come back with its case changed.
        QTest::newRow("mixed case") << "AbCdEf-xyz";
    }
    // A round trip through an independent decoder: the picture is saved as a file, read by zbarimg
    // in a process of its own, and the text printed must be the text put in.
    void qrCodeDecodes() {
        QFETCH(QString, text);
        const QImage image = globalCreateQRCodeImage(text);
        QVERIFY(!image.isNull());
        QCOMPARE(image.format(), QImage::Format_RGB888);
        QCOMPARE(image.width(), image.height());
        // A module is 8 pixels wide, so a remainder would mean modules of uneven size.
        QCOMPARE(image.width() % 8, 0);
        // Each row writes over the same file, which is fine because the decoder has finished
        // before the next row starts.
        const QString path = m_dir.filePath("qr.png");
        QVERIFY(image.save(path));

        QProcess zbar;
        // With --raw the program prints the text without the symbol type in front, and -q leaves
        // out the statistics, so the output can be compared as it is.
        zbar.start("zbarimg", {"--raw", "-q", path});
        QVERIFY2(zbar.waitForStarted(10000), "zbarimg (zbar-tools) is needed");
        QVERIFY(zbar.waitForFinished(30000));
        QCOMPARE(zbar.exitCode(), 0);
        // trimmed() takes off the newline the program adds. It would also take blanks at the ends
        // of the text, so keep those out of the rows.
        QCOMPARE(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(), text);
    }

    void qrCodeLayout() {
        // A short text fits version 1: 21 modules and a quiet zone of 4 on each side, 8 pixels each.
        const QImage image = globalCreateQRCodeImage("1&abc");
        // This makes 232 pixels a side: 21 modules and 8 of margin are 29, times 8.
        QCOMPARE(image.size(), QSize((21 + 8) * 8, (21 + 8) * 8));
        const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
        for (int i = 0; i < image.width(); ++i) {
            // The margin of 4 modules is 32 pixels. Each pass checks one pixel line along all four
            // sides at once, which works because the picture is square.
            for (int m = 0; m < 32; ++m) {
                QCOMPARE(image.pixel(i, m), white);  // top margin
                QCOMPARE(image.pixel(m, i), white);  // left margin
                QCOMPARE(image.pixel(i, image.height() - 1 - m), white);
                QCOMPARE(image.pixel(image.width() - 1 - m, i), white);
            }
        }
        // The finder pattern's dark outer ring starts right after the margin.
        QCOMPARE(image.pixel(32, 32), black);
        // The ring is 7 modules wide, so its far corner is the pixel at 32 + 56 - 1 = 87.
        QCOMPARE(image.pixel(32 + 7 * 8 - 1, 32 + 7 * 8 - 1), black);
        // One module further in, at pixel 40, the light ring inside the dark one begins.
        QCOMPARE(image.pixel(32 + 8, 32 + 8), white);
        // Every module is one uniform 8 x 8 block.
        for (int y = 32; y < image.height() - 32; y += 8) {
            // Both loops run from 32 to 192, which gives 21 modules each way. Of the 64 pixels of
            // a block, the first corner, the opposite corner and one inside are compared.
            for (int x = 32; x < image.width() - 32; x += 8) {
                const QRgb c = image.pixel(x, y);
                QVERIFY(c == white || c == black);
                QCOMPARE(image.pixel(x + 7, y + 7), c);
                QCOMPARE(image.pixel(x + 3, y + 5), c);
            }
        }
    }

    void qrCodeFailure() {
        // Failure is told by a null image and not by a blank picture, so a caller can ask
        // isNull(). An empty text counts as a failure too.
        QVERIFY(globalCreateQRCodeImage("").isNull());
        QVERIFY(globalCreateQRCodeImage(QString(4000, 'x')).isNull());  // beyond version 40 at level M
    }

    void popupWithoutMainWindowIsNull() {
        QWidget popup;
        popup.resize(100, 50);
        // At this call there is no registry at all. The one made next exists but has no main
        // window in it, and a given parent does not make up for that: the result is null in both
        // cases.
        QVERIFY(globalCalcPopupRect(&popup).isNull());
        CFakeInterfaceMgr registry;  // a registry without the main window
        QWidget parent;
        QVERIFY(globalCalcPopupRect(&popup, &parent).isNull());
    }

    void popupPlacement_data() {
        const QRect area = availableArea();
        QTest::addColumn<QRect>("mainGeometry");
        QTest::addColumn<QSize>("popupSize");
        QTest::addColumn<QRect>("expected");
        // Centring adds half the difference in size: 100 + (400 - 200) / 2 = 200 across and 50 +
        // (300 - 100) / 2 = 150 down.
        QTest::newRow("centred") << QRect(area.left() + 100, area.top() + 50, 400, 300) << QSize(200, 100)
                                 << QRect(area.left() + 200, area.top() + 150, 200, 100);
        // The difference is halved as a whole: (400 - 201) / 2 is 99, so x is 199. Halving each
        // size by itself would give 200 - 100 and put the popup one pixel further right.
        QTest::newRow("integer division") << QRect(area.left() + 100, area.top() + 50, 400, 300) << QSize(201, 101)
                                          << QRect(area.left() + 199, area.top() + 149, 201, 101);
        // Centred, the popup would start 200 pixels left of the area and 150 above it; both are
        // pulled back to the area's corner.
        QTest::newRow("kept inside left and top") << QRect(area.left() - 300, area.top() - 250, 400, 300)
                                                  << QSize(200, 100) << QRect(area.left(), area.top(), 200, 100);
        // QRect::right() is the last pixel inside, so a left edge at right() - 200 puts the
        // popup's last pixel at right() - 1. The bottom edge follows the same sum.
        QTest::newRow("kept inside right and bottom")
            << QRect(area.right() - 100, area.bottom() - 50, 400, 300) << QSize(200, 100)
            << QRect(area.right() - 200, area.bottom() - 100, 200, 100);
        // The right-hand rule comes last: the popup ends one pixel inside the right edge and sticks out left.
        QTest::newRow("wider and taller than the area")
            << QRect(area.left() + 10, area.top() + 10, 400, 300) << QSize(area.width() + 40, area.height() + 20)
            << QRect(area.right() - (area.width() + 40), area.bottom() - (area.height() + 20), area.width() + 40,
                     area.height() + 20);
    }
    void popupPlacement() {
        QFETCH(QRect, mainGeometry);
        QFETCH(QSize, popupSize);
        QFETCH(QRect, expected);
        QWidget mainWidget;
        // The main widget is not shown, so no window manager can move it and its geometry stays
        // exactly as set.
        mainWidget.setGeometry(mainGeometry);
        CRecordingUIMain main;
        main.m_pWidget = &mainWidget;
        main.m_bWindowShown = true;
        // Declared after the main window's double, so it is destroyed first and does not outlive
        // what is registered in it.
        CFakeInterfaceMgr registry;
        registry.Register(DEF_QZ_INTERFACE_ID_UIMAIN, &main);
        QWidget popup;
        popup.resize(popupSize);
        const QRect rect = globalCalcPopupRect(&popup);
        QCOMPARE(rect, expected);
        // True in the oversized row alone, where the right-hand rule and the left-hand rule cannot
        // both be kept.
        if (popupSize.width() > availableArea().width()) {
            QCOMPARE(rect.right(), availableArea().right() - 1);
            QVERIFY(rect.left() < availableArea().left());
        }
    }

    void popupOverGivenParent() {
        const QRect area = availableArea();
        QWidget mainWidget;
        mainWidget.setGeometry(area.left() + 10, area.top() + 10, 600, 400);
        CRecordingUIMain main;
        main.m_pWidget = &mainWidget;
        main.m_bWindowShown = true;
        CFakeInterfaceMgr registry;
        registry.Register(DEF_QZ_INTERFACE_ID_UIMAIN, &main);
        QWidget parent(&mainWidget);
        parent.setGeometry(300, 200, 200, 100);
        QWidget popup;
        popup.resize(100, 50);
        // Centred in the child, whose origin is (310, 210) on the screen.
        QCOMPARE(globalCalcPopupRect(&popup, &parent), QRect(area.left() + 360, area.top() + 235, 100, 50));
    }

    void moveWidgetIntoScreen() {
        const QRect area = availableArea();
        QWidget widget;
        // Starts 50 pixels past the right edge and 40 above the top, so both directions need a
        // correction. The right edge ends one pixel inside, as it does for popups.
        widget.setGeometry(area.right() + 50, area.top() - 40, 120, 80);
        globalMoveWidgetIntoScreen(&widget);
        QCOMPARE(widget.geometry(), QRect(area.right() - 120, area.top(), 120, 80));
    }

    // Put-off work runs once, after the window's first painting; at once (queued) for a window already on
    // screen; never for a window gone before it was painted.
    void afterFirstPaint() {
        CPaintCounter window;
        window.resize(200, 100);
        window.show();
        QList<int> listPaintsAtRun;
        // Asked for straight after show(), before the event loop has run again. The lambda notes
        // the paint count at the moment it runs, which is what proves the order.
        globalRunAfterFirstPaint(&window, [&] { listPaintsAtRun << window.m_iPaints; });
        QTRY_COMPARE(listPaintsAtRun.size(), 1);
        QVERIFY(listPaintsAtRun.first() >= 1);
        // Hiding and showing brings another painting, which must not run the work a second time.
        window.hide();
        window.show();
        QTRY_VERIFY(window.m_iPaints > listPaintsAtRun.first());
        QCOMPARE(listPaintsAtRun.size(), 1);

        bool bRan = false;
        globalRunAfterFirstPaint(&window, [&] { bRan = true; });
        // Even for a window already painted the work must not run inside the call, so that callers
        // meet the same order in both cases.
        QVERIFY(!bRan);
        QTRY_VERIFY(bRan);

        auto* pGone = new CPaintCounter;
        pGone->show();
        bool bGoneRan = false;
        globalRunAfterFirstPaint(pGone, [&] { bGoneRan = true; });
        // The window goes before the event loop has had a chance to paint it, so its work must be
        // dropped.
        delete pGone;
        bool bLater = false;
        // Serves as a fence: it is asked for after the deleted window's work, so once it has run,
        // that work would have had its turn.
        globalRunAfterFirstPaint(&window, [&] { bLater = true; });
        QTRY_VERIFY(bLater);
        QVERIFY(!bGoneRan);
    }

    // The end of a sign-in closes the dialogs, popups, menus and modal windows on the screen, also one whose own
    // loop runs (its exec returns, rejected, or with no action); a window marked to outlive sign-ins, a tool
    // window over a page and another main window stay.
    void signInEndClosesItsWindows_data() {
        // The kind steers the test body. "menu" and the kinds ending in "exec" block in a loop of
        // their own, while "exec", "shown" and "outlives" all use a plain QDialog, so a new kind
        // has to fit these string checks.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("closed");
        QTest::newRow("dialog in its own loop") << "exec" << true;
        QTest::newRow("popup refusing a close, in its own loop") << "popup exec" << true;
        QTest::newRow("dialog without a loop") << "shown" << true;
        QTest::newRow("menu in its own loop") << "menu" << true;
        QTest::newRow("modal window") << "modal" << true;
        QTest::newRow("dialog of no sign-in") << "outlives" << false;
        QTest::newRow("tool window over a page") << "tool" << false;
        QTest::newRow("second main window") << "window" << false;
    }
    void signInEndClosesItsWindows() {
        QFETCH(QString, kind);
        QFETCH(bool, closed);
        QWidget main;
        main.resize(400, 300);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // Declared after main, so the window is deleted first and takes itself off its parent's
        // child list; the two owners do not collide.
        std::unique_ptr<QWidget> pWindow;
        QMenu* pMenu = nullptr;
        if (kind == "menu") {
            pMenu = new QMenu(&main);
            pMenu->addAction(QStringLiteral("Edit group"));
            pWindow.reset(pMenu);
        } else if (kind == "popup exec") {
            pWindow = std::make_unique<CRefusingPopup>(&main, Qt::FramelessWindowHint);
        } else if (kind == "modal") {
            pWindow = std::make_unique<QWidget>(&main, Qt::Window);
            pWindow->setWindowModality(Qt::ApplicationModal);
        } else if (kind == "tool") {
            pWindow = std::make_unique<QWidget>(&main, Qt::Tool | Qt::FramelessWindowHint);
        } else if (kind == "window") {
            pWindow = std::make_unique<QWidget>(nullptr, Qt::Window);
        } else {
            pWindow = std::make_unique<QDialog>(&main);
            if (kind == "outlives") {
                // The dialog is otherwise the same as in the "shown" row, so the mark alone
                // accounts for its staying open.
                globalSetOutlivesSignIn(pWindow.get());
            }
        }
        pWindow->resize(100, 80);

        // The sign-in ends once the window is up; a guard ends a loop the end left running, so that the test
        // fails instead of waiting for ever.
        bool bEnded = false;
        bool bForced = false;
        QTimer end;
        // A timer is used because exec() does not return while the window is up, and timers still
        // fire inside its loop. The first tick that finds the window visible ends the sign-in; a
        // later tick that still finds it up forces a looping window shut. The other kinds are left
        // alone, as some of them are meant to stay.
        connect(&end, &QTimer::timeout, this, [&] {
            if (!bEnded && pWindow->isVisible()) {
                bEnded = true;
                globalCloseSignInWindows();
            } else if (bEnded && pWindow->isVisible() && (kind.endsWith("exec") || kind == "menu")) {
                bForced = true;
                pWindow->hide();  // ends the dialog's or the menu's loop
            }
        });
        end.start(20);
        if (kind.endsWith("exec")) {
            // A dialog that is merely hidden returns Rejected as well, so the check of bForced is
            // what tells a proper close from the guard's.
            QCOMPARE(qobject_cast<QDialog*>(pWindow.get())->exec(), int(QDialog::Rejected));
            QVERIFY(!bForced);
        } else if (kind == "menu") {
            // A null action means that the menu ended without a choice; the guard's hide() would
            // give the same, hence bForced again.
            QCOMPARE(pMenu->exec(main.mapToGlobal(QPoint(10, 10))), nullptr);
            QVERIFY(!bForced);
        } else {
            pWindow->show();
            QTRY_VERIFY(bEnded);
        }
        // The helper has been called by now in each branch, so visibility is final: the rows with
        // closed set to false must still be on the screen.
        QCOMPARE(pWindow->isVisible(), !closed);
        QVERIFY(main.isVisible());
    }

    void elision_data() {
        QTest::addColumn<QString>("text");
        // The target width is given as a text to be measured, so no row depends on a pixel number.
        QTest::addColumn<QString>("widthOf");
        QTest::addColumn<QString>("expected");
        // Three full stops are narrower than the ellipsis character in this font, so every row that shortens
        // depends on taking back the characters that fit once the ellipsis is replaced: without that step
        // they would give "abc...", "Front ...", "..." and "客...".
        QTest::newRow("fits") << "Camera"
                              << "Camera"
                              << "Camera";
        QTest::newRow("ten letters to four") << "abcdefghij"
                                             << "abcd..."
                                             << "abcd...";
        QTest::newRow("name with spaces") << "Front door camera"
                                          << "Front d..."
                                          << "Front d...";
        QTest::newRow("one letter left") << "abcdefghij"
                                         << "a..."
                                         << "a...";
        QTest::newRow("non-latin") << "客厅摄像头一号"
                                   << "客厅..."
                                   << "客厅...";
    }
    void elision() {
        QFETCH(QString, text);
        QFETCH(QString, widthOf);
        QFETCH(QString, expected);
        // The client's own font; widths are fractional, so the target width is the exact one rounded up.
        const int id = QFontDatabase::addApplicationFont(DEF_APP_FONT_FILE);
        QVERIFY(id >= 0);
        QFont font(QFontDatabase::applicationFontFamilies(id).value(0));
        // Pixels and not points, so the screen's resolution does not change the widths.
        font.setPixelSize(12);
        const int width = qCeil(QFontMetricsF(font).horizontalAdvance(widthOf));
        QCOMPARE(globalGetElidedText(QFontMetrics(font), text, width), expected);
    }

    void roundPixmap() {
        // Neither square nor of the target size, so the helper has to fit the picture as well as
        // round it.
        QPixmap picture(60, 30);
        picture.fill(QColor(200, 20, 20));
        const QImage round = globalGetRoundPixmap(picture, 40).toImage();
        QCOMPARE(round.size(), QSize(40, 40));
        // The circle has a radius of 20 around the middle, and a corner pixel lies about 27.6 away
        // from it, so it must be fully transparent.
        QCOMPARE(qAlpha(round.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(round.pixel(39, 39)), 0);
        const QColor centre = round.pixelColor(20, 20);
        QCOMPARE(centre.alpha(), 255);
        QCOMPARE(centre.red(), 200);
        QCOMPARE(centre.green(), 20);
    }

    // An address is opened if its scheme is http or https, in capitals or not, and it names a
    // host. The refused rows cover other schemes, no scheme, no host and no text.
    void openUrl_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://example.com/help?lang=en" << true;
        QTest::newRow("http") << "http://example.com/terms" << true;
        QTest::newRow("upper-case scheme") << "HTTPS://Example.com/x" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("ftp") << "ftp://example.com/setup.exe" << false;
        QTest::newRow("mailto") << "mailto:someone@example.com" << false;
        QTest::newRow("smb") << "smb://host/share" << false;
        QTest::newRow("relative") << "/relative/path" << false;
        QTest::newRow("no host") << "https:///path" << false;
        QTest::newRow("empty") << "" << false;
    }
    void openUrl() {
        QFETCH(QString, address);
        QFETCH(bool, opened);
        // Has to exist before the helper is called, since the helper is not given it. The address
        // it has recorded, or the lack of one, is the result.
        CRecordingShell shell;
        globalOpenUrl(QUrl(address));
        QCOMPARE(shell.m_listUrls.size(), opened ? 1 : 0);
        if (opened) {
            // The address must arrive unchanged, with its query.
            QCOMPARE(shell.m_listUrls.first(), QUrl(address));
        }
    }

    void openUrlRefusedByDesktopHasNoFallback() {
        CRecordingShell shell;
        shell.m_bSucceed = false;
        globalOpenUrl(QUrl("https://example.com/"));
        // One attempt and no more: a refusal leads neither to a second try nor to the file
        // manager.
        QCOMPARE(shell.m_listUrls.size(), 1);
        QVERIFY(shell.m_listShownFiles.isEmpty());
    }

    void openCloudWebsite() {
        CRecordingShell shell;
        // The setting is written anew before each call, so the test also shows that the location
        // is looked up per call and not remembered from the first.
        globalWriteSetting(DEF_SETTING_KEY_CURLOCATION, "Europe");
        globalOpenCloudWebsite();
        globalWriteSetting(DEF_SETTING_KEY_CURLOCATION, "Japan");
        globalOpenCloudWebsite();
        // The extra parentheses keep the braced list together: the preprocessor would otherwise
        // split the macro's argument at the comma.
        QCOMPARE(shell.m_listUrls, (QList<QUrl>{QUrl(CClientConfig::GetInstance().GetValue("CloudWeb/EU")),
                                                QUrl(CClientConfig::GetInstance().GetValue("CloudWeb/Asia"))}));
        // Both sides above come from the same configuration, so a check against the configuration
        // alone says little about a missing value; this makes sure that the first address holds
        // something.
        QVERIFY(!shell.m_listUrls.first().isEmpty());
    }

    void showFileInExplorer() {
        CRecordingShell shell;
        // The space in the name must survive: the path has to arrive as one piece and without
        // quotes. The file itself is not created.
        const QString path = m_dir.filePath("snapshot 1.jpg");
        globalShowFileInExplorer(path);
        QCOMPARE(shell.m_listShownFiles, QStringList{path});
        QVERIFY(shell.m_listUrls.isEmpty());
    }

    void cloudStorageIsSupported() { QVERIFY(globalIsSupportCloudStorage()); }

    // The rows amount to an order of checks. An id that starts with "RAZ" and has exactly three
    // parts between hyphens is of the RAZ kind; failing that, one without capitals is of the
    // lower-case kind, which takes in ids of digits alone; the rest are of the other kind.
    void deviceIdType_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("kind");
        QTest::newRow("raz") << "RAZ-123-ABC" << DEF_DEVICE_ID_TYPE_RAZ;
        QTest::newRow("raz prefix, three parts") << "RAZX-1-2" << DEF_DEVICE_ID_TYPE_RAZ;
        QTest::newRow("other prefix, three parts") << "TNPX-1-2" << DEF_DEVICE_ID_TYPE_OTHER;
        QTest::newRow("lower-case raz") << "raz-1-2" << DEF_DEVICE_ID_TYPE_LOWERCASE;
        QTest::newRow("raz, two parts") << "RAZ-123" << DEF_DEVICE_ID_TYPE_OTHER;
        QTest::newRow("raz, four parts") << "RAZ-1-2-3" << DEF_DEVICE_ID_TYPE_OTHER;
        // The parts here are "RAZ" and two empty ones. A split that skipped empty parts would find
        // one part and give another kind.
        QTest::newRow("raz, empty parts kept") << "RAZ--" << DEF_DEVICE_ID_TYPE_RAZ;
        QTest::newRow("upper and digits") << "ABC123" << DEF_DEVICE_ID_TYPE_OTHER;
        QTest::newRow("lower and digits") << "abcd1234efgh5678" << DEF_DEVICE_ID_TYPE_LOWERCASE;
        QTest::newRow("digits only") << "0123456789" << DEF_DEVICE_ID_TYPE_LOWERCASE;
    }
    void deviceIdType() {
        QFETCH(QString, id);
        QFETCH(int, kind);
        QCOMPARE(globalGetDeviceIdType(id), kind);
    }

    void httpErrorBoxOverMainWindow() {
        QWidget mainWidget;
        CRecordingUIMain main;
        main.m_pWidget = &mainWidget;
        main.m_bWindowShown = true;
        CFakeInterfaceMgr registry;
        registry.Register(DEF_QZ_INTERFACE_ID_UIMAIN, &main);
        QString title, text;
        QWidget* parent = nullptr;
        // Queued before the blocking call, so it runs inside the message box's own loop. What is
        // compared later is copied here, because the box may be gone once the helper has returned.
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            title = box->windowTitle();
            text = box->text();
            parent = box->parentWidget();
            // Ends the box's loop; without this globalShowHttpError() would not return.
            box->accept();
        });
        globalShowHttpError("Network error 503");
        QCOMPARE(title, QString("globalShowHttpError"));
        QCOMPARE(text, QString("Network error 503"));
        QCOMPARE(parent, &mainWidget);
    }

    // A widget given its accessible role again and again (each time its page is laid out anew) keeps one
    // watch on its end, not one more each time.
    void accessibleRoleWatchesTheWidgetOnce_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("click taker") << 0;
        QTest::newRow("radio button") << 1;
        QTest::newRow("picture") << 2;
        QTest::newRow("list with item widgets") << 3;
    }
    void accessibleRoleWatchesTheWidgetOnce() {
        QFETCH(int, kind);
        // A list widget serves all four kinds, since the list helper takes nothing less.
        CDestroyedCounted<QListWidget> widget;
        const auto setRole = [&] {
            switch (kind) {
            case 0:
                globalSetClickTaker(&widget);
                break;
            case 1:
                globalSetClickTaker(&widget, [] { return true; });
                break;
            case 2:
                globalSetAccessibleRole(&widget, QAccessible::Graphic);
                break;
            default:
                globalSetItemWidgetList(&widget);
                break;
            }
        };
        setRole();
        // Taken after the first call, so the one expected watch is already counted. A watch added
        // per call would bring the later reading to 100 more.
        const int iOnce = widget.DestroyedConnections();
        for (int i = 0; i < 100; ++i) {
            setRole();
        }
        QCOMPARE(widget.DestroyedConnections(), iOnce);
    }

    // A list whose rows are its item widgets: each row's place and words, after rows were added in front,
    // removed and moved, and its scroll bars after the rows.
    void itemWidgetListRowsAndTheirPlaces() {
        QListWidget list;
        list.resize(200, 100);
        globalSetItemWidgetList(&list);
        const auto addRow = [&list](int iRow, const QString& strWords) {
            auto* pItem = new QListWidgetItem;
            pItem->setData(Qt::AccessibleTextRole, strWords);
            // Five rows of 30 pixels are 150 high in a list of 100, which is what brings up the
            // vertical scroll bar.
            pItem->setSizeHint(QSize(180, 30));
            list.insertItem(iRow, pItem);
            // The label is empty, so the row's name can come from nothing but the item's
            // accessible text. The item has to be in the list before it can be given a widget.
            list.setItemWidget(pItem, new QLabel);
        };
        for (int i = 0; i < 5; ++i) {
            addRow(i, QString("camera %1").arg(i));
        }
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QAccessibleInterface* pList = QAccessible::queryAccessibleInterface(&list);
        QVERIFY(pList);
        const auto checkRows = [&](const QStringList& listWords) {
            // Visible scroll bars count as children too, so they are taken off to leave the rows.
            QCOMPARE(pList->childCount() - int(list.verticalScrollBar()->isVisible()) -
                         int(list.horizontalScrollBar()->isVisible()),
                     listWords.size());
            for (int i = 0; i < listWords.size(); ++i) {
                QAccessibleInterface* pRow = pList->child(i);
                QVERIFY(pRow);
                // The way down and the way back must agree: the child at i stands for the widget
                // of item i, is found again at i, and names the list as its parent.
                QCOMPARE(pRow->object(), list.itemWidget(list.item(i)));
                QCOMPARE(pList->indexOfChild(pRow), i);
                QCOMPARE(pRow->text(QAccessible::Name), listWords[i]);
                QCOMPARE(pRow->parent(), pList);
            }
        };
        checkRows({"camera 0", "camera 1", "camera 2", "camera 3", "camera 4"});
        addRow(0, "camera new");
        checkRows({"camera new", "camera 0", "camera 1", "camera 2", "camera 3", "camera 4"});
        // takeItem() hands the item to the caller, who must delete it. Row 2 is "camera 1" here,
        // because the row added in front moved the others down.
        delete list.takeItem(2);
        checkRows({"camera new", "camera 0", "camera 2", "camera 3", "camera 4"});
        // Changes the words of an existing row, so a name stored when the row was first read would
        // show up here.
        list.item(4)->setData(Qt::AccessibleTextRole, QString("camera renamed"));
        checkRows({"camera new", "camera 0", "camera 2", "camera 3", "camera renamed"});
        QTRY_VERIFY(list.verticalScrollBar()->isVisible());
        QAccessibleInterface* pBar = QAccessible::queryAccessibleInterface(list.verticalScrollBar());
        // Rows take the places 0 to count() - 1, so the first scroll bar sits at count().
        QCOMPARE(pList->indexOfChild(pBar), list.count());
        QCOMPARE(pList->child(list.count()), pBar);
        // Neither the list itself nor a null pointer is a child, and both must give -1 and not
        // some row's place.
        QCOMPARE(pList->indexOfChild(QAccessible::queryAccessibleInterface(&list)), -1);
        QCOMPARE(pList->indexOfChild(nullptr), -1);
    }

    // A reader's action on a control whose click opens a modal window returns at once, and the window opens
    // after: the reader's call is answered while the window is open, and closing it ends the click cleanly.
    void accessibleActionReturnsBeforeItsModalWindow_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("click taker") << 0;
        QTest::newRow("click taker with a checked state") << 1;
        QTest::newRow("row of a list with item widgets") << 2;
        QTest::newRow("push button opening on its click") << 3;
        QTest::newRow("push button opening on its press") << 4;
        QTest::newRow("checkable push button") << 5;
    }
    void accessibleActionReturnsBeforeItsModalWindow() {
        QFETCH(int, kind);
        QStringList listEvents;
        const auto openModal = [&listEvents] {
            // The log entry before exec() marks the start of the click's work and the one after it
            // the end, so the whole order can be read from one string.
            listEvents << "opens";
            QDialog dialog;
            dialog.exec();
            listEvents << "closed";
        };
        // What takes the click: a widget's mouse press for the click takers, a button's signal for the others.
        QWidget window;
        window.resize(200, 200);
        auto* pTaker = new QLabel(QStringLiteral("Account"), &window);
        auto* pList = new QListWidget(&window);
        auto* pButton = new QPushButton(QStringLiteral("Account"), &window);
        auto* pItem = new QListWidgetItem(pList);
        pItem->setData(Qt::AccessibleTextRole, QStringLiteral("Front door"));
        auto* pRow = new QLabel(QStringLiteral("Front door"));
        pList->setItemWidget(pItem, pRow);
        QWidget* pPressed = kind == 2 ? pRow : pTaker;
        // For the button kinds this watch sits on a label that is not clicked, so it adds nothing
        // to the log there.
        COnEvent pressWatch(pPressed, QEvent::MouseButtonPress, openModal);
        // Holds for the three button kinds; the cases for the click takers and the list replace
        // it.
        QAccessibleInterface* pInterface = QAccessible::queryAccessibleInterface(pButton);
        switch (kind) {
        case 0:
            globalSetClickTaker(pTaker);
            pInterface = QAccessible::queryAccessibleInterface(pTaker);
            break;
        case 1:
            globalSetClickTaker(pTaker, [] { return false; });
            pInterface = QAccessible::queryAccessibleInterface(pTaker);
            break;
        case 2:
            globalSetItemWidgetList(pList);
            pInterface = QAccessible::queryAccessibleInterface(pList)->child(0);
            break;
        case 4:
            connect(pButton, &QPushButton::pressed, this, openModal);
            break;
        default:
            // Covers kinds 3 and 5, which differ only in this flag. A checkable button offers
            // toggle as its first action instead of press.
            pButton->setCheckable(kind == 5);
            connect(pButton, &QPushButton::clicked, this, openModal);
            break;
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(pInterface && pInterface->actionInterface());
        const QStringList listActions = pInterface->actionInterface()->actionNames();
        QVERIFY(!listActions.isEmpty());
        QCOMPARE(listActions.first(),
                 kind == 5 ? QAccessibleActionInterface::toggleAction() : QAccessibleActionInterface::pressAction());
        // The window is closed as soon as it shows, so that a call that waits for it still ends.
        QVERIFY(globalWithModalDialogs(
            [&] {
                pInterface->actionInterface()->doAction(listActions.first());
                listEvents << "returned";
            },
            {[&listEvents](QWidget* pModal) {
                listEvents << "shown";
                // Called by name because pModal is a plain QWidget pointer, while reject() is a
                // slot of QDialog.
                QMetaObject::invokeMethod(pModal, "reject");
            }}));
        // "returned" in front is the point of the test. A click made inside the reader's call
        // would give "opens, shown, closed, returned".
        QTRY_COMPARE(listEvents.join(", "), QString("returned, opens, shown, closed"));
    }

    // A reader's click whose press runs a modal window, in whose loop the widget goes (its page laid out
    // anew), ends there: the release is not sent to the widget that is gone.
    void accessibleClickEndsWithItsWidgetGoneInThePress_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("click taker") << 0;
        QTest::newRow("row of a list with item widgets") << 1;
    }
    void accessibleClickEndsWithItsWidgetGoneInThePress() {
        QFETCH(int, kind);
        ClickWindow fixture(kind);
        QWidget& window = fixture.window;
        QAccessibleInterface* pInterface = fixture.pInterface;
        QLabel* pTaker = fixture.pTaker;
        QLabel* pRow = fixture.pRow;
        // Turns null when the widget is deleted, which lets the lambdas below tell whether it is
        // still there.
        QPointer<QWidget> pPressed = kind == 0 ? static_cast<QWidget*>(pTaker) : pRow;
        QStringList listEvents;
        // The press is taken rather than watched, so nothing more is done with it for a widget
        // that no longer exists.
        CTakeEvent press(pPressed, QEvent::MouseButtonPress, [&listEvents, &pPressed] {
            listEvents << "pressed";
            QDialog dialog;
            dialog.exec();
            listEvents << (pPressed ? "closed" : "closed, the widget gone");
        });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(pInterface && pInterface->actionInterface());
        QVERIFY(globalWithModalDialogs(
            [&] { pInterface->actionInterface()->doAction(QAccessibleActionInterface::pressAction()); },
            {[&pPressed](QWidget* pModal) {
                pPressed->deleteLater();
                // Queued behind the deletion, so that the dialog's loop gets to delete the widget
                // before it ends. A direct call would end the loop first.
                QMetaObject::invokeMethod(pModal, "reject", Qt::QueuedConnection);
            }}));
        QTRY_COMPARE(listEvents.join(", "), QString("pressed, closed, the widget gone"));
        // The click's call has ended (a call queued after it ran): the window and its other widgets live on.
        bool bRan = false;
        // The window is given here because the clicked widget no longer exists.
        globalRunAccessibleAction(&window, [&bRan] { bRan = true; });
        QTRY_VERIFY(bRan);
        QVERIFY(window.isVisible());
    }

    // A reader's click reaches the widget only if it is still shown and enabled when the click runs, as a mouse
    // click would.
    void accessibleClickReachesOnlyAUsableWidget_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("change");
        QTest::addColumn<QString>("events");
        // Changes between the reader's call and the click: none, disabled, hidden.
        QTest::newRow("click taker") << 0 << 0 << QString("press, release, ran");
        QTest::newRow("click taker disabled") << 0 << 1 << QString("ran");
        QTest::newRow("click taker hidden") << 0 << 2 << QString("ran");
        QTest::newRow("row of a list") << 1 << 0 << QString("press, release, ran");
        QTest::newRow("row of a list disabled with its list") << 1 << 1 << QString("ran");
        QTest::newRow("row of a list hidden with its list") << 1 << 2 << QString("ran");
    }
    void accessibleClickReachesOnlyAUsableWidget() {
        QFETCH(int, kind);
        QFETCH(int, change);
        QFETCH(QString, events);
        ClickWindow fixture(kind);
        QWidget& window = fixture.window;
        QAccessibleInterface* pInterface = fixture.pInterface;
        QLabel* pTaker = fixture.pTaker;
        QListWidget* pList = fixture.pList;
        QLabel* pRow = fixture.pRow;
        // The clicked and the changed widget differ for a row: its list is disabled or hidden, and
        // the row is affected through its parent.
        QWidget* pClicked = kind == 0 ? static_cast<QWidget*>(pTaker) : pRow;
        QWidget* pChanged = kind == 0 ? static_cast<QWidget*>(pTaker) : pList;
        QStringList listEvents;
        COnEvent press(pClicked, QEvent::MouseButtonPress, [&listEvents] { listEvents << "press"; });
        COnEvent release(pClicked, QEvent::MouseButtonRelease, [&listEvents] { listEvents << "release"; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(pInterface && pInterface->actionInterface());
        // The call only queues the click, so the change made next comes between the reader's
        // request and the click itself.
        pInterface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        if (change == 1) {
            pChanged->setEnabled(false);
        } else if (change == 2) {
            pChanged->hide();
        }
        // Queued after the click: it runs once the click has run.
        globalRunAccessibleAction(pClicked, [&listEvents] { listEvents << "ran"; });
        // Waits for the fence and not for the press, since in the rows with a change no press is
        // expected and there would be nothing to wait for.
        QTRY_VERIFY(listEvents.contains("ran"));
        QCOMPARE(listEvents.join(", "), events);
    }

    // A focused list with item widgets destroyed while a reader is on: Qt asks for the list's interface as the
    // list clears its focus in QWidget's destructor, when it is no list any more, and tells the reader, which
    // reads what it is given (here asked for and read as the list hears its focus go). By then Qt keeps no
    // interface made before, and the factory makes no list's interface for what is no list: the reader gets none.
    void focusedItemWidgetListDestroyedWithAReaderOn_data() {
        QTest::addColumn<bool>("readBefore");
        QTest::newRow("never read before") << false;
        QTest::newRow("read before") << true;
    }
    void focusedItemWidgetListDestroyedWithAReaderOn() {
        QFETCH(bool, readBefore);
        QWidget window;
        window.resize(200, 200);
        auto* pList = new QListWidget(&window);
        for (const char* szName : {"Front door", "Garden"}) {
            auto* pItem = new QListWidgetItem(pList);
            pItem->setData(Qt::AccessibleTextRole, QString::fromLatin1(szName));
            pList->setItemWidget(pItem, new QLabel(QString::fromLatin1(szName)));
        }
        globalSetItemWidgetList(pList);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Keyboard focus takes effect in the active window only, so the window is made active
        // before the list is given the focus.
        QApplication::setActiveWindow(&window);
        pList->setFocus();
        QTRY_VERIFY(pList->hasFocus());
        // Shows that the list reads properly while it is alive, so the later "nothing" comes from
        // its destruction. The reading also leaves an interface in Qt's cache.
        QCOMPARE(ReadLikeAReader(QAccessible::queryAccessibleInterface(pList)),
                 QStringLiteral("%1 |Front door|Garden").arg(int(QAccessible::List)));
        if (!readBefore) {
            // Removes the interface the check above has made, so that this row starts from a list
            // without one.
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(pList)));
        }
        QStringList listRead;
        QList<QAccessibleInterface*> listHandedOut;
        // An event filter is used because it still hears events sent from QWidget's destructor,
        // when the list's own overrides are out of reach.
        COnEvent focusOut(pList, QEvent::FocusOut, [&listRead, &listHandedOut, pList] {
            QAccessibleInterface* pHandedOut = QAccessible::queryAccessibleInterface(pList);
            listHandedOut << pHandedOut;
            // Read at once, inside the event. Afterwards the stored pointer is just compared with
            // null and not followed.
            listRead << ReadLikeAReader(pHandedOut);
        });
        delete pList;
        // One entry also proves that the focus went exactly once.
        QCOMPARE(listRead, QStringList{QStringLiteral("nothing")});
        QCOMPARE(listHandedOut.size(), 1);
        QCOMPARE(listHandedOut.first(), static_cast<QAccessibleInterface*>(nullptr));
        QVERIFY(window.isVisible());
    }

    void configIniValue() {
        const QString folder = QCoreApplication::applicationDirPath() + "/set";
        const QString path = folder + "/config.ini";
        // Makes sure that no real configuration is overwritten, and that the next line asks for a
        // value while there is no file.
        QVERIFY(!QFile::exists(path));
        QCOMPARE(globalGetConfigIniValue("Channel"), QString());
        QVERIFY(QDir().mkpath(folder));
        {
            // The inner block closes the file, and so writes it out, before the helper reads it.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[Config]\nChannel=retail\n");
        }
        const QString value = globalGetConfigIniValue("Channel");
        const QString absent = globalGetConfigIniValue("Other");
        // Cleaned up before the comparisons: a failing QCOMPARE leaves the test at once, and a
        // file left behind would make the next run fail at its first check. rmdir() removes the
        // folder only if it is empty.
        QFile::remove(path);
        QDir().rmdir(folder);
        QCOMPARE(value, QString("retail"));
        QCOMPARE(absent, QString());
    }

private:
    // One folder for the whole run, deleted with its contents when the test object goes.
    QTemporaryDir m_dir;
};

// Creates the application object the widgets need and runs the slots. The moc output is included
// after it because a class with Q_OBJECT defined in a .cpp file needs its generated code in the
// same file.
QTEST_MAIN(TestGlobalHelper)
#include "tst_globalhelper.moc"
