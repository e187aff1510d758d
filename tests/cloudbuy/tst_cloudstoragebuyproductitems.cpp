// The product cards: the day cards' colour variants, the price and discount texts (from whole cents), the
// ribbon's text inside the band, the look of hover and selection, the device card's pictures from a
// recording frame-image logic (a picture for another camera changes nothing, a PIN camera asks for none and
// shows one padlock) and its expiry mark.

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTransform>
#include <QTranslator>

#include "CloudStorageBuyProductItems.h"
#include "CloudStorageBuyStyle.h"
#include "ControlCheck.h"
#include "FakeInterfaceMgr.h"
#include "LogicLoadCameraFrameImg.h"
#include "QZRecordingDoubles.h"
#include "ScreenShot.h"
#include "UICloudStorageBuy.h"

// The frame-image logic's device-row result signal, for the double to emit.
class CFrameImageSignal : public QObject {
    Q_OBJECT
signals:
    // Tied to ConnectResult by a textual signature that Qt looks up at run time. If the parameter
    // types here change and the SIGNAL() text there does not, everything still compiles, but the
    // connect fails with a warning and no picture reaches a card.
    void signal_updateDeviceListItemBKImg(QString astrDeviceID, QImage aoImg);
};

namespace {

// Default pictures are single-colour images so that a card's painting shows which one it holds.
class CPictureFrameImages : public ILogicLoadCameraFrameImg, public CRecordingDouble {
public:
    // pSignal is borrowed: the test object owns the signal source and must keep it alive as long
    // as this double can be asked to connect.
    CPictureFrameImages(QStringList* pLog, CFrameImageSignal* pSignal) : CRecordingDouble(pLog), m_pSignal(pSignal) {}
    // Public and static so that a test can build the picture it emits in the same way as the
    // defaults. RGB32 has no transparency, so a pixel read back equals the fill colour exactly.
    static QImage Plain(const QColor& colour) {
        QImage image(174, 98, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }
    void Reload(qint64) override {}
    // The colour tells which kind was asked for: kind 4 gives (10, 20, 30), any other kind (40,
    // 50, 60). The tests for PIN and ordinary cameras compare pixel 0, 0 with these values.
    QImage GetGroupBkImg(int iKind) override {
        Record(QString("GetGroupBkImg(%1)").arg(iKind));
        return Plain(iKind == 4 ? QColor(10, 20, 30) : QColor(40, 50, 60));
    }
    // The receiver comes as a plain QObject with its slot as text, so only the string form of
    // connect can serve it. The text keeps the leading "1" that SLOT() puts before a signature,
    // which is why the expected log reads "2,1slot_...".
    void ConnectResult(int iKind, QObject* pReceiver, QString strSlot) override {
        // The slot as Qt compares it: SLOT() keeps the spaces of the source.
        Record(QString("ConnectResult(%1,%2)").arg(iKind).arg(QMetaObject::normalizedSignature(strSlot.toLatin1())));
        QObject::connect(m_pSignal, SIGNAL(signal_updateDeviceListItemBKImg(QString, QImage)), pReceiver,
                         strSlot.toLatin1().constData());
    }
    // Nothing to undo here: Qt drops the connection itself when the card is destroyed, so a later
    // emit cannot reach a card of an earlier test.
    void DisconnectResult(int, QObject*, QString) override {}
    // Only records the request and never answers. The test plays the answer by emitting the signal
    // itself, and so chooses the moment, the camera and the picture.
    void RequestBkImg(int iKind, QString strUid) override {
        Record(QString("RequestBkImg(%1,%2)").arg(iKind).arg(strUid));
    }
    // From here on the calls are inert and unrecorded, so the exact log comparisons would not
    // notice a card making them.
    void SaveCameraOneFrame(QString, QByteArray, int, int, bool) override {}
    bool IsRequestPending(int, QString, QImage*) override { return false; }
    void ClearPendingRequests() override {}
    void UpdateLastFrames(QSet<QString>) override {}

private:
    CFrameImageSignal* m_pSignal;
};

// Grabs the whole widget with its children, also when it is not shown. The coordinates are image
// pixels, which equal widget coordinates only at a device pixel ratio of 1.
QColor pixel(QWidget* pWidget, int iX, int iY) {
    return pWidget->grab().toImage().pixelColor(iX, iY);
}

}  // namespace

// The cards find the frame-image logic through the registry while they are being made, so a test
// chooses what a card gets by registering it just before makeDeviceCard. A test that registers
// something else must put m_pImages back, since the registry is shared by all the tests.
class TestCloudStorageBuyProductItems : public QObject {
    Q_OBJECT

    QStringList m_log;
    CFakeInterfaceMgr* m_pRegistry = nullptr;
    // Owned here, not by the registry; it writes into m_log and connects cards to m_signal.
    CPictureFrameImages* m_pImages = nullptr;
    CFrameImageSignal m_signal;
    // A member because installTranslator does not take ownership: the translator has to live as
    // long as the tests compare Chinese texts.
    QTranslator m_translator;

    // SetDevice makes the card ask for its pictures at once, so the log is complete when this
    // returns. The card has no parent and belongs to the caller, hence the scoped pointers in the
    // tests.
    CUICloudStorageBuyProductsDeviceItem* makeDeviceCard(const QString& strUid, bool bPin) {
        auto* pCard = new CUICloudStorageBuyProductsDeviceItem;
        STRU_DEVICE_INFO device;
        device.uid = strUid;
        device.name = "Front door";
        device.hasPincode = bPin;
        pCard->SetDevice(device);
        return pCard;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_translator.load(":/QM/Resources/qm/zh-rCH.qm"));
        QCoreApplication::installTranslator(&m_translator);
        m_pRegistry = new CFakeInterfaceMgr;
        m_pImages = new CPictureFrameImages(&m_log, &m_signal);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG, m_pImages);
    }
    // The registry goes first, so that it never holds a pointer to a deleted double.
    void cleanupTestCase() {
        delete m_pRegistry;
        delete m_pImages;
    }
    // Runs before every test function and every data row, so a test can compare the whole log with
    // the calls of its own card.
    void init() { m_log.clear(); }

    // The values are wrapped in qint64 because a data row must hold exactly the column's type; a
    // plain int literal would stop the test with a type mismatch.
    void formatCents_data() {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("text");
        QTest::newRow("one cent") << qint64(1) << "0.01";
        QTest::newRow("zero") << qint64(0) << "0.00";
        QTest::newRow("whole") << qint64(9900) << "99.00";
        QTest::newRow("cents") << qint64(1599) << "15.99";
        // A single-precision float prints this as 10000000.00.
        QTest::newRow("large") << qint64(999999999) << "9999999.99";
        // The sign stands before the whole part and the cents stay positive: -500 gives -5.00.
        QTest::newRow("negative") << qint64(-500) << "-5.00";
    }
    void formatCents() {
        QFETCH(qint64, cents);
        QFETCH(QString, text);
        QCOMPARE(globalFormatCents(cents), text);
    }

    void dayCardVariants() {
        // Runs past the five picture variants to see them wrap round: index 5 uses variant 0 again
        // and index 6 variant 1. The days, 7 + i, differ from the index, so a card that mixed up
        // the two arguments would fail.
        for (int i = 0; i < 7; ++i) {
            CUICloudStorageBuyProductsDayItem card;
            card.SetData(i, 7 + i);
            const QString strVariant = QString::number(i % 5);
            QVERIFY(card.findChild<QWidget*>("widget_top")
                        ->styleSheet()
                        .contains("cloudstoragebuy_productsubtype_top_" + strVariant + ".png"));
            QVERIFY(card.findChild<QWidget*>("widget_bottom")
                        ->styleSheet()
                        .contains("cloudstoragebuy_productsubtype_bottom_" + strVariant + ".png"));
            QCOMPARE(card.GetDays(), 7 + i);
            QCOMPARE(card.findChild<QLabel*>("label_day")->text(), QString::number(7 + i));
        }
        CUICloudStorageBuyProductsDayItem card;
        card.SetData(0, 30);
        QCOMPARE(card.findChild<QLabel*>("label_tip")->text(), QString("循环滚动记录最近30天视频"));
    }

    // The price in the plan's currency: its sign beside the price, and in the ribbon.
    void priceCard_data() {
        // Prices and discounts are in cents. An empty ribbon text means that the card must have no
        // ribbon widget at all, which a zero and a negative discount both lead to.
        QTest::addColumn<int>("price");
        QTest::addColumn<int>("discount");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("sign");
        QTest::addColumn<QString>("priceText");
        QTest::addColumn<QString>("ribbon");
        QTest::newRow("whole price, discount") << 9900 << 1000 << "USD"
                                               << "$"
                                               << "99.00"
                                               << "立省$10.00";
        QTest::newRow("yuan, discount") << 9900 << 1000 << "CNY"
                                        << "¥"
                                        << "99.00"
                                        << "立省¥10.00";
        QTest::newRow("one cent, no discount") << 1 << 0 << "USD"
                                               << "$"
                                               << "0.01"
                                               << "";
        QTest::newRow("negative discount") << 299 << -5 << "EUR"
                                           << "€"
                                           << "2.99"
                                           << "";
        // Without a sign the currency code itself is shown, and in the ribbon a space parts it
        // from the amount, as in "CHF 1.00" against "$10.00".
        QTest::newRow("a code without a sign") << 500 << 100 << "CHF"
                                               << "CHF"
                                               << "5.00"
                                               << "立省CHF 1.00";
    }
    void priceCard() {
        QFETCH(int, price);
        QFETCH(int, discount);
        QFETCH(QString, currency);
        QFETCH(QString, sign);
        QFETCH(QString, priceText);
        QFETCH(QString, ribbon);
        CUICloudStorageBuyProductsPriceItem card;
        card.SetData(12, price, discount, currency);
        QCOMPARE(card.findChild<QLabel*>("label_2")->text(), sign);
        QCOMPARE(card.findChild<QLabel*>("label_price")->text(), priceText);
        QCOMPARE(card.findChild<QLabel*>("label_servicetime")->text(), QString("一年"));
        QCOMPARE(card.GetMonths(), 12);
        QCOMPARE(card.GetDiscountText(), ribbon);
        // The ribbon widget exists exactly when there is a text for it, so callers have to test
        // the pointer before using it.
        QCOMPARE(card.GetDiscountWidget() != nullptr, !ribbon.isEmpty());
        if (!ribbon.isEmpty()) {
            QCOMPARE(card.GetDiscountWidget()->geometry(), QRect(104, 0, 64, 64));
            // The band is painted orange across the ribbon's corner.
            card.show();
            // This point misses the text. Taken back through the band's shift of 30 and turn of 45
            // degrees, the pixel's centre (43.5, 15.5) is about (20.5, 1.4) on the band, just
            // inside its upper edge.
            QCOMPARE(pixel(card.GetDiscountWidget(), 43, 15), QColor(255, 130, 1));
        }
    }

    // The ribbon's text stays inside the part of the band that is seen, in both languages and for long
    // amounts: no white text pixel on the ribbon's top row or right column, and the text as painted is
    // neither cut nor smaller than can be read.
    void ribbonTextFits_data() {
        // An empty qmFile keeps the Chinese translator installed in initTestCase.
        QTest::addColumn<QString>("qmFile");
        QTest::addColumn<int>("discount");
        QTest::newRow("Chinese") << "" << 1000;
        QTest::newRow("Chinese, long") << "" << 12345;
        QTest::newRow("Chinese, 1.98") << "" << 198;
        QTest::newRow("Chinese, 11.98") << "" << 1198;
        QTest::newRow("English") << ":/QM/Resources/qm/EN.qm" << 590;
        QTest::newRow("English, 11.98") << ":/QM/Resources/qm/EN.qm" << 1198;
        QTest::newRow("English, long") << ":/QM/Resources/qm/EN.qm" << 12345;
    }
    void ribbonTextFits() {
        QFETCH(QString, qmFile);
        QFETCH(int, discount);
        // Declared before the card so that it outlives it. Its destructor also removes it from the
        // application, so the next row is back to Chinese without any cleanup.
        QTranslator translator;
        if (!qmFile.isEmpty()) {
            QVERIFY(translator.load(qmFile));
            // The translator installed last is searched first, so English wins over the Chinese
            // one. This must come before SetData, where the card's texts are made.
            QCoreApplication::installTranslator(&translator);
        }
        CUICloudStorageBuyProductsPriceItem card;
        // In the product page's font, which the page's cards inherit.
        card.setFont(globalCloudStorageBuyFont(14));
        card.SetData(3, 5900, discount, "USD");
        card.show();
        // As drawn over the card's teal ground, where the card's upper area shows it.
        QWidget* pRibbon = card.GetDiscountWidget();
        QWidget* pUpper = pRibbon->parentWidget();
        // A parent clips its children, so only the overlap of the two can be seen. Pixel 0, 0 of
        // the grabbed image is the top left of this overlap, not necessarily that of the ribbon.
        const QRect shown = pRibbon->geometry() & pUpper->rect();
        const QImage ribbon = pUpper->grab(shown).toImage();
        // Text: a white pixel on the band (translated by 30, 0 and turned by 45 degrees).
        QTransform band;
        // In this order a point is turned first and shifted afterwards. The band's origin lands on
        // (30, 0) and its point (48, 0) on about (63.9, 33.9), so the upper edge runs from the
        // ribbon's top to its right side.
        band.translate(30, 0);
        band.rotate(45);
        const QTransform toBand = band.inverted();
        // Needs both a light colour and a place on the band, since white elsewhere is not text.
        // The band's orange (255, 130, 1) fails on green and blue. The x offset restores ribbon
        // coordinates if the left side is clipped; y has none because the ribbon starts at the
        // top. Adding 0.5 tests the pixel's centre.
        auto white = [&](int iX, int iY) {
            const QColor colour = ribbon.pixelColor(iX, iY);
            const QPointF point = toBand.map(QPointF(shown.x() - pRibbon->x() + iX + 0.5, iY + 0.5));
            return colour.red() > 190 && colour.green() > 190 && colour.blue() > 190 &&
                   QRectF(-20, 0, 90, 20).contains(point);
        };
        int iText = 0;
        for (int y = 0; y < ribbon.height(); ++y) {
            for (int x = 0; x < ribbon.width(); ++x) {
                iText += white(x, y) ? 1 : 0;
            }
        }
        // Guards the edge checks below, which would pass without meaning if no text had been
        // painted.
        QVERIFY2(iText > 10, qPrintable(card.GetDiscountText()));
        // Looks at the two outermost rows, and the next loop at the two outermost columns, so the
        // text must keep a margin of two pixels. Both count from the edge of what is seen, not
        // from the ribbon's nominal size.
        for (int i = 0; i < ribbon.width(); ++i) {
            QVERIFY2(!white(i, 0) && !white(i, 1),
                     qPrintable(QString("top, x %1: %2").arg(i).arg(card.GetDiscountText())));
        }
        for (int i = 0; i < ribbon.height(); ++i) {
            QVERIFY2(!white(ribbon.width() - 1, i) && !white(ribbon.width() - 2, i),
                     qPrintable(QString("right, y %1: %2").arg(i).arg(card.GetDiscountText())));
        }
        const QStringList listCut = globalPaintedTextsCut(pRibbon);
        QVERIFY2(listCut.isEmpty(), qPrintable(listCut.join('\n')));
        // The ribbon's own painting: no text pixel off the band.
        QImage alone(pRibbon->size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels. After this fill whatever the ribbon leaves
        // unpainted has alpha 0 and cannot be taken for text.
        alone.fill(Qt::transparent);
        // The empty flags leave out the window background and child widgets that render draws by
        // default. The parent's clipping plays no part either, so text it would hide is still
        // found.
        pRibbon->render(&alone, QPoint(), QRegion(), QWidget::RenderFlags());
        for (int y = 0; y < alone.height(); ++y) {
            for (int x = 0; x < alone.width(); ++x) {
                const QColor colour = alone.pixelColor(x, y);
                // Green alone parts the text from the orange band, 130 against more than 190. The
                // alpha limit skips the faint pixels of smoothed edges.
                const bool bText = colour.alpha() > 128 && colour.red() > 190 && colour.green() > 190;
                QVERIFY2(!bText || QRectF(-20, 0, 90, 20).contains(toBand.map(QPointF(x + 0.5, y + 0.5))),
                         qPrintable(QString("off the band at %1,%2: %3").arg(x).arg(y).arg(card.GetDiscountText())));
            }
        }
    }

    // The price shows whole beside the ribbon, in a font that is read, in both languages and for long
    // amounts: no text of the card cut, none under the ribbon.
    void priceWholeBesideTheRibbon_data() {
        QTest::addColumn<QString>("qmFile");
        QTest::addColumn<int>("price");
        QTest::addColumn<int>("discount");
        QTest::addColumn<QString>("currency");
        const QList<std::pair<const char*, QString>> languages{{"Chinese", ""},
                                                                 {"English", ":/QM/Resources/qm/EN.qm"}};
        // Gives ten rows, five prices in each language. The last price has no discount, so it
        // checks a long amount on a card without a ribbon.
        for (const auto& language : languages) {
            const QString strName = language.first;
            QTest::newRow(qPrintable(strName + ", 15.99")) << language.second << 1599 << 198 << "USD";
            QTest::newRow(qPrintable(strName + ", 59.90")) << language.second << 5990 << 1198 << "USD";
            QTest::newRow(qPrintable(strName + ", 4.99")) << language.second << 499 << 100 << "USD";
            QTest::newRow(qPrintable(strName + ", 999.99 in francs")) << language.second << 99999 << 100 << "CHF";
            QTest::newRow(qPrintable(strName + ", 999.99, no ribbon")) << language.second << 99999 << 0 << "CNY";
        }
    }
    void priceWholeBesideTheRibbon() {
        QFETCH(QString, qmFile);
        QFETCH(int, price);
        QFETCH(int, discount);
        QFETCH(QString, currency);
        QTranslator translator;
        if (!qmFile.isEmpty()) {
            QVERIFY(translator.load(qmFile));
            QCoreApplication::installTranslator(&translator);
        }
        CUICloudStorageBuyProductsPriceItem card;
        card.setFont(globalCloudStorageBuyFont(14));
        card.SetData(3, price, discount, currency);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        // Setting texts and showing the card post layout requests. Delivering them now gives the
        // labels their final geometry before it is measured.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        auto* pPrice = card.findChild<QLabel*>("label_price");
        QCOMPARE(pPrice->text(), globalFormatCents(price));
        const QStringList listCut = globalBlankControls(&card);
        QVERIFY2(listCut.isEmpty(), qPrintable(listCut.join('\n')));
        // QFontInfo reports the font really in use, where QFont only holds what was asked for. The
        // lower limit of 18 pixels keeps a long price from fitting merely by being shrunk until it
        // is unreadable.
        QVERIFY2(QFontInfo(pPrice->font()).pixelSize() >= 18, qPrintable(QString::number(pPrice->font().pixelSize())));
    }

    // Selected wins over hovered, for the style-sheet cards and the painted device card.
    void selectedWinsOverHover() {
        CUICloudStorageBuyProductsDayItem day;
        CUICloudStorageBuyProductsPriceItem price;
        for (QWidget* pCard : {static_cast<QWidget*>(&day), static_cast<QWidget*>(&price)}) {
            QCOMPARE(pCard->styleSheet(), QString("QWidget#%1{border:none}").arg(pCard->objectName()));
            // The event is sent straight to the card, so the hover look does not depend on where a
            // real pointer is. No Leave follows yet: both cards are still hovered when they are
            // selected below.
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QApplication::sendEvent(pCard, &enter);
            QVERIFY(pCard->styleSheet().contains("border_hover.png"));
        }
        day.SetSelected(true);
        price.SetSelected(true);
        QVERIFY(day.styleSheet().contains("border_selected.png"));
        QVERIFY(price.styleSheet().contains("border_selected.png"));
        QVERIFY(price.IsSelected());
        // Leaving must not take the selected border away, but it must be remembered: once
        // unselected, the day card returns to no border and not to the hover picture.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&day, &leave);
        QVERIFY(day.styleSheet().contains("border_selected.png"));
        day.SetSelected(false);
        QCOMPARE(day.styleSheet(), QString("QWidget#CUICloudStorageBuyProductsDayItem{border:none}"));

        QScopedPointer<CUICloudStorageBuyProductsDeviceItem> pDevice(makeDeviceCard("RAZ-A", false));
        pDevice->show();
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(pDevice.data(), &enter);
        // This card paints its border itself, so there is no style sheet to read. The point lies
        // on the left border, a pale orange when hovered and the full orange when selected.
        QCOMPARE(pixel(pDevice.data(), 1, 50), QColor(254, 211, 165));
        pDevice->SetSelected(true);
        QCOMPARE(pixel(pDevice.data(), 1, 50), QColor(255, 130, 1));
    }

    // The signal comes on the press, without waiting for the release, and for the right button as
    // well as the left.
    void pressEmitsClick() {
        CUICloudStorageBuyProductsPriceItem card;
        QSignalSpy spy(&card, &CUICloudStorageBuyProductsPriceItem::signal_btnClick);
        QTest::mousePress(&card, Qt::RightButton, Qt::NoModifier, QPoint(20, 20));
        QCOMPARE(spy.count(), 1);
    }

    void deviceCardPictures() {
        QScopedPointer<CUICloudStorageBuyProductsDeviceItem> pCard(makeDeviceCard("RAZ-A", false));
        // The order matters as well as the calls: the default picture is there first, and the card
        // is connected before it asks, so an answer given during the request would not be lost.
        QCOMPARE(m_log,
                 QStringList({"GetGroupBkImg(2)", "ConnectResult(2,1slot_updateDeviceListItemBKImg(QString,QImage))",
                              "RequestBkImg(2,RAZ-A)"}));
        QCOMPARE(pCard->GetBackgroundImage().pixelColor(0, 0), QColor(40, 50, 60));
        QCOMPARE(pCard->findChild<QLabel*>("label_deviceName")->toolTip(), QString("Front door"));
        // A picture for another camera changes nothing; the card's own replaces the default.
        emit m_signal.signal_updateDeviceListItemBKImg("RAZ-B", CPictureFrameImages::Plain(Qt::red));
        QCOMPARE(pCard->GetBackgroundImage().pixelColor(0, 0), QColor(40, 50, 60));
        // Sender and card share a thread, so the slot has run by the time the emit returns and the
        // result can be checked at once.
        emit m_signal.signal_updateDeviceListItemBKImg("RAZ-A", CPictureFrameImages::Plain(Qt::green));
        QCOMPARE(pCard->GetBackgroundImage().pixelColor(0, 0), QColor(Qt::green));
        pCard->show();
        QCOMPARE(pixel(pCard.data(), 88, 10), QColor(Qt::green));
    }

    void pinCardRequestsNothing() {
        QScopedPointer<CUICloudStorageBuyProductsDeviceItem> pCard(makeDeviceCard("RAZ-P", true));
        // With no ConnectResult in the log, a picture that arrives later cannot reach the card and
        // replace the PIN picture.
        QCOMPARE(m_log, QStringList({"GetGroupBkImg(4)"}));
        QCOMPARE(pCard->GetBackgroundImage().pixelColor(0, 0), QColor(10, 20, 30));
    }

    // A PIN camera's card shows one padlock, the PIN picture's, above its name: no second one stacked under it.
    // Counted as the bands of rows above the name where something lighter than the picture's ground shows.
    void pinCardShowsOnePadlock() {
        // Declared before the card, so that the card is destroyed first.
        CLogicLoadCameraFrameImg images;  // the PIN picture itself
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG, &images);
        QScopedPointer<CUICloudStorageBuyProductsDeviceItem> pCard(makeDeviceCard("RAZ-P", true));
        // Put back before the first check, because a failing QVERIFY returns at once and would
        // leave the registry pointing at a destroyed local object for the tests that follow.
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG, m_pImages);
        pCard->show();
        QVERIFY(QTest::qWaitForWindowExposed(pCard.data()));
        globalSaveTestWidgetShot(pCard.data(), "purchase, device card of a PIN camera");
        const QImage image = pCard->grab().toImage();
        const int iNameTop = pCard->findChild<QLabel*>("label_deviceName")->mapTo(pCard.data(), QPoint(0, 0)).y();
        QStringList listBands;
        int iBandTop = -1;
        // Starts at 2 to stay clear of the border and runs one row too far on purpose. In the
        // name's own row the inner loop does not run, so that row counts as dark and closes a band
        // that reaches the name: with the name at 45, a mark from row 30 is listed as rows 30 to
        // 44.
        for (int y = 2; y <= iNameTop; ++y) {
            bool bLight = false;
            // The ground is taken anew from the left of each row, so a background that changes
            // from top to bottom is not counted as a mark.
            const int iGround = qGray(image.pixel(2, y));
            for (int x = 2; x < image.width() - 2 && y < iNameTop && !bLight; ++x) {
                bLight = qGray(image.pixel(x, y)) >= iGround + kLightMarkStep;
            }
            // iBandTop is -1 outside a band. The first light row opens one and the next dark row
            // closes it, so a mark with a dark row through it would count as two.
            if (bLight && iBandTop < 0) {
                iBandTop = y;
            } else if (!bLight && iBandTop >= 0) {
                listBands << QString("rows %1 to %2").arg(iBandTop).arg(y - 1);
                iBandTop = -1;
            }
        }
        // No band at all fails too, so a card that lost its padlock does not pass.
        QVERIFY2(listBands.size() == 1, qPrintable(listBands.join(", ")));
    }

    void deviceCardWithoutFrameImages() {
        // The card is made with no frame-image logic registered: it must then hold a null picture
        // and still be able to show itself.
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG, nullptr);
        QScopedPointer<CUICloudStorageBuyProductsDeviceItem> pCard(makeDeviceCard("RAZ-A", false));
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG, m_pImages);
        QVERIFY(pCard->GetBackgroundImage().isNull());
        QVERIFY(m_log.isEmpty());
        pCard->show();
        QCOMPARE(pCard->GetDeviceID(), QString("RAZ-A"));
    }

    void expiryMark() {
        QScopedPointer<CUICloudStorageBuyProductsDeviceItem> pCard(makeDeviceCard("RAZ-A", false));
        pCard->show();
        // The point lies in the card's upper right corner, where the mark appears. The plain
        // colour is read first as the reference.
        const QColor plain = pixel(pCard.data(), 170, 6);
        pCard->SetExpireState(DEF_BUYITEM_EXPIRE_WILL);
        const QColor will = pixel(pCard.data(), 170, 6);
        QVERIFY(will != plain);
        QCOMPARE(will.red() > will.blue(), true);  // the orange mark
        // Set on the same card without going back to no mark, so the new state has to replace the
        // earlier one. The three colours must differ pairwise.
        pCard->SetExpireState(DEF_BUYITEM_EXPIRE_PAST);
        const QColor past = pixel(pCard.data(), 170, 6);
        QVERIFY(past != will && past != plain);
    }
};

// The widgets need the QApplication this macro creates. The moc file has to be included after it
// because the Q_OBJECT classes are defined in this source file and not in a header.
QTEST_MAIN(TestCloudStorageBuyProductItems)
#include "tst_cloudstoragebuyproductitems.moc"
