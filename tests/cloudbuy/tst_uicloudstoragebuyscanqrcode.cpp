// The payment popup: the payment address byte for byte (item order, the subject encoded once for the
// signature and twice in the address, the coupon's place, the signature checked with Qt's own HMAC), a
// fresh code differing only in time and signature, the QR code read back with zbarimg from a grab of its
// area, the veil after the validity time (on the client's time scale) and the refresh, and how it ends.

#include <QApplication>
#include <QKeyEvent>
#include <QMessageAuthenticationCode>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include "GlobalClock.h"
#include "QRCodeDecode.h"
#include "RegionLanguageMgr.h"
#include "UICloudStorageBuyScanQRCode.h"
#include "session/QZUserInfoMgr.h"

namespace {

// The value goes into g_strApiBaseUrl in initTestCase, and address() expects the payment path and
// query to be appended directly to it, so it must not end in a slash.
const char* const kBase = "https://127.0.0.1:18443/us";
const char* const kToken = "tk-demo-7f41c2d98e5a4b36";
const char* const kSecret = "ts-demo-0c9e2b7a51d84f63";

// The expected addresses contain this value as their timestamp item. A test that moves it has to
// move it back, or the later tests would build other addresses.
qint64 g_i64NowMs = 1700000000123;
// A plain function, so that it can be handed to globalSetClockFunc. It reads the variable on each
// call, so a changed g_i64NowMs takes effect at once.
qint64 fixedClock() {
    return g_i64NowMs;
}

// The price of 2990 differs on purpose from the 2500 passed to the popups: the amount item must
// show the constructor's sum, not the price of the plan. With "12" months the expected subject
// begins with one year.
STRU_CLOUDSTORAGEBUY_PRODUCT product(const QString& strMonths) {
    STRU_CLOUDSTORAGEBUY_PRODUCT plan;
    plan.product_id = "102";
    plan.service_time = strMonths;
    plan.product_price = 2990;
    return plan;
}

// The 7 in product_subtype matches the "7-day" of the expected subjects. The default code has 17
// characters, which decodesFromScreen relies on to tell it from the long one.
STRU_CLOUDSTORAGEBUY_GENERATED_ORDER order(const QString& strCode = "SIM17000001230001") {
    STRU_CLOUDSTORAGEBUY_GENERATED_ORDER generated;
    generated.uid = "RAZ-100001-DEMOA";
    generated.product_subtype = 7;
    generated.order_code = strCode;
    return generated;
}

// An empty code stands for a purchase without a coupon, and the address then has no couponcode
// item.
STRU_CLOUDSTORAGEBUY_COUPON coupon(const QString& strCode) {
    STRU_CLOUDSTORAGEBUY_COUPON record;
    record.coupon_code = strCode;
    return record;
}

// Base64 of HMAC-SHA1 by Qt's own implementation.
QByteArray qtHmac(const QByteArray& text) {
    // The key is the token, an ampersand and the token secret. SHA-1 gives 20 bytes, so the Base64
    // text has 28 characters and ends in one "=", which means that percent-encoding has something
    // to change in each signature.
    return QMessageAuthenticationCode::hash(text, QByteArray(kToken) + '&' + kSecret, QCryptographicHash::Sha1)
        .toBase64();
}

}  // namespace

class TestUICloudStorageBuyScanQRCode : public QObject {
    Q_OBJECT

    QTranslator m_chinese;
    QTranslator m_english;

private slots:
    // Runs once before the first test. The translations, the user and the clock must be in place
    // before a popup is built, because its constructor already makes the address.
    void initTestCase() {
        QVERIFY(m_chinese.load(":/QM/Resources/qm/zh-rCH.qm"));
        QVERIFY(m_english.load(":/QM/Resources/qm/EN.qm"));
        // Chinese is the resting language of this test class; only the English row of address()
        // leaves it, and it puts it back.
        QCoreApplication::installTranslator(&m_chinese);
        STRU_USER_INFO user;
        user.userid = 1000001;
        // The same two constants form the key in qtHmac, so the popup's signature and the expected
        // one can only agree if the popup takes its key from this user record.
        user.token = QString(kToken).toStdWString();
        user.token_secret = QString(kSecret).toStdWString();
        CQZUserInfoMgr::GetInstance()->SetUserInfo(user);
        g_strApiBaseUrl = kBase;
        globalSetClockFunc(fixedClock);
    }
    // The clock and the timer scale are global to the process, so they are set back after the last
    // test.
    void cleanupTestCase() {
        globalSetClockFunc(nullptr);
        globalSetTimerScale(1);
    }

    void address_data() {
        // Each row gives the subject in both forms: encoded once for the signed text and encoded
        // twice inside the address. The second pass turns each "%" into "%25", so "%E4" becomes
        // "%25E4".
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("couponCode");
        QTest::addColumn<QString>("subjectOnce");
        QTest::addColumn<QString>("expectedQuery");
        const QString chinese = "%E4%B8%80%E5%B9%B47%E5%A4%A9%E6%BB%9A%E5%8A%A8%E4%BA%91%E5%BD%95%E5%88%B6";
        const QString chineseTwice =
            "%25E4%25B8%2580%25E5%25B9%25B47%25E5%25A4%25A9%25E6%25BB%259A%25E5%258A%25A8%25E4%25BA%2591%25E5%25BD%"
            "2595%25E5%2588%25B6";
        QTest::newRow("chinese, no coupon") << "zh"
                                            << "" << chinese
                                            << "seq=1&userid=1000001&amount=2500&subject=" + chineseTwice +
                                                   "&ordercode=SIM17000001230001&timestamp=1700000000123";
        QTest::newRow("chinese, coupon")
            << "zh"
            << "CPN-DEMO-0001" << chinese
            << "seq=1&userid=1000001&amount=2500&subject=" + chineseTwice +
                   "&ordercode=SIM17000001230001&timestamp=1700000000123&couponcode=CPN-DEMO-0001";
        // The subject follows the language.
        QTest::newRow("english")
            << "en"
            << ""
            << "1%20year%207-day%20rolling%20cloud%20recording"
            << "seq=1&userid=1000001&amount=2500&subject=1%2520year%25207-day%2520rolling%2520cloud%2520recording"
               "&ordercode=SIM17000001230001&timestamp=1700000000123";
    }
    // Builds one popup per row, cuts its address at the signature, compares the part before it as
    // text and then recomputes the signature from a text put together here.
    void address() {
        QFETCH(QString, language);
        QFETCH(QString, couponCode);
        QFETCH(QString, subjectOnce);
        QFETCH(QString, expectedQuery);
        if (language == "en") {
            QCoreApplication::removeTranslator(&m_chinese);
            QCoreApplication::installTranslator(&m_english);
        }
        // The popup must be built between the two translator swaps, since the subject is put into
        // words while the address is made.
        CUICloudStorageBuyScanQRCode dialog(2500, "RAZ-100001-DEMOA", product("12"), order(), coupon(couponCode));
        // Chinese comes back before the first check, because a failing check returns from the
        // function at once and would leave English installed for the tests that follow.
        if (language == "en") {
            QCoreApplication::removeTranslator(&m_english);
            QCoreApplication::installTranslator(&m_chinese);
        }
        const QString strUrl = dialog.GetPayUrl();
        const QString strPrefix = QString(kBase) + "/op/payoneforn?";
        QVERIFY(strUrl.startsWith(strPrefix));
        const QString strQuery = strUrl.mid(strPrefix.size());
        // The signature is the last item, so the text left of it is the whole unsigned query. The
        // marker has 6 characters, hence the offset of 6 further down.
        const int iHmac = strQuery.lastIndexOf("&hmac=");
        QCOMPARE(strQuery.left(iHmac), expectedQuery);
        // Seven items are seq, userid, amount, subject, ordercode, timestamp and hmac; a coupon
        // adds the eighth.
        QCOMPARE(strQuery.split('&').size(), couponCode.isEmpty() ? 7 : 8);

        // The signature covers the subject encoded once, the coupon last; Base64 travels percent-encoded.
        QString strSigned = "seq=1&userid=1000001&amount=2500&subject=" + subjectOnce +
                            "&ordercode=SIM17000001230001&timestamp=1700000000123";
        if (!couponCode.isEmpty()) {
            strSigned += "&couponcode=" + couponCode;
        }
        // Checks the text built here rather than the popup: a stray ampersand in a row's subject
        // would change the number of signed items, which is one less than in the address as hmac
        // is left out.
        QCOMPARE(strSigned.count('&') + 1, couponCode.isEmpty() ? 6 : 7);
        const QByteArray hmac = QByteArray::fromPercentEncoding(strQuery.mid(iHmac + 6).toLatin1());
        QCOMPARE(hmac, qtHmac(strSigned.toLatin1()));
        // In a query a bare "+" may be read as a space, and "/" and "=" have their own meaning in
        // addresses, so none of the three may appear in the signature's item.
        QVERIFY(!strQuery.mid(iHmac + 6).contains('+') && !strQuery.mid(iHmac + 6).contains('/') &&
                !strQuery.mid(iHmac + 6).contains('='));
    }

    // Codes that are not plain letters and digits are percent-encoded; the signature has them as they are.
    void codesEncoded() {
        // A bare ampersand in the order code would end its item early, and a bare "=" in the
        // coupon would blur name and value. "A&B C" must therefore travel as "A%26B%20C" and "X=1"
        // as "X%3D1".
        CUICloudStorageBuyScanQRCode dialog(1, "RAZ-A", product("1"), order("A&B C"), coupon("X=1"));
        const QString strUrl = dialog.GetPayUrl();
        QVERIFY(strUrl.contains("&ordercode=A%26B%20C&"));
        // Including the start of the signature in the searched text also proves that the coupon is
        // the last item before it.
        QVERIFY(strUrl.contains("&couponcode=X%3D1&hmac="));
    }

    // Calls BuildPayUrl a second time on the same popup, one millisecond later, and collects the
    // names of the items that differ.
    void freshCode() {
        CUICloudStorageBuyScanQRCode dialog(2500, "RAZ-A", product("12"), order(), coupon("CPN-DEMO-0001"));
        const QStringList listFirst = dialog.GetPayUrl().split('&');
        const QImage first = dialog.GetQRCodeImage();
        g_i64NowMs += 1;
        dialog.BuildPayUrl();
        // The clock goes back before the checks, so that a failure here cannot shift the
        // timestamps of later tests.
        g_i64NowMs -= 1;
        const QStringList listSecond = dialog.GetPayUrl().split('&');
        QCOMPARE(listSecond.size(), listFirst.size());
        QStringList listChanged;
        for (int i = 0; i < listFirst.size(); ++i) {
            if (listFirst[i] != listSecond[i]) {
                // Keeps only the name before the first "=". The list follows the order of the
                // address, so timestamp must come before hmac.
                listChanged << listFirst[i].section('=', 0, 0);
            }
        }
        QCOMPARE(listChanged, QStringList({"timestamp", "hmac"}));
        QVERIFY(dialog.GetQRCodeImage() != first);
    }

    void decodesFromScreen_data() {
        QTest::addColumn<QString>("orderCode");
        QTest::newRow("ordinary") << "SIM17000001230001";
        // A long order code: an address of at least 335 characters (QR version 12) still reads at 220 x 220.
        QTest::newRow("long") << "SIM17000001230001-" + QString(60, 'X');
    }
    void decodesFromScreen() {
        QFETCH(QString, orderCode);
        CUICloudStorageBuyScanQRCode dialog(2500, "RAZ-A", product("12"), order(orderCode), coupon("CPN-DEMO-0001"));
        dialog.show();
        // The long code has 17 + 1 + 60 = 78 characters and the ordinary one 17, so the limit of
        // 20 picks the long row for the length check.
        if (orderCode.size() > 20) {
            QVERIFY2(dialog.GetPayUrl().size() >= 335, qPrintable(QString::number(dialog.GetPayUrl().size())));
        }
        const QImage grab = dialog.GetQRCodeArea()->grab().toImage();
        // The decoder has to cope with the size the customer sees, so the picture is checked to be
        // the plain 220 x 220 without scaling.
        QCOMPARE(grab.size(), QSize(220, 220));
        QCOMPARE(globalTestDecodeQRCode(grab), dialog.GetPayUrl().toLatin1());
    }

    void staleAndRefresh() {
        // 180 s become 180 ms.
        globalSetTimerScale(0.001);
        // Only the constructor runs under the short scale, so the validity timer must take its
        // interval there. At full length the wait for the stale state below would run out long
        // before 180 s.
        CUICloudStorageBuyScanQRCode dialog(2500, "RAZ-A", product("12"), order(), coupon(""));
        globalSetTimerScale(1);
        dialog.show();
        auto* pRefresh = dialog.findChild<QPushButton*>("pushButton_refresh");
        QVERIFY(!pRefresh->isVisible());
        // Black modules, as against the veil (near white) and the link's blue text.
        auto blackPixels = [&] {
            // Counts nearly black pixels in a fresh grab of the code's area. Of the 48400 pixels a
            // readable code must have more than 5000, and a veiled one none.
            const QImage image = dialog.GetQRCodeArea()->grab().toImage();
            int iBlack = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    iBlack += qGray(image.pixel(x, y)) < 40 ? 1 : 0;
                }
            }
            return iBlack;
        };
        QVERIFY(!dialog.IsStale());
        QVERIFY(blackPixels() > 5000);
        QTRY_VERIFY(dialog.IsStale());
        QVERIFY(pRefresh->isVisible());
        QCOMPARE(blackPixels(), 0);
        const QString strOld = dialog.GetPayUrl();
        // The click is handled before mouseClick returns, so the clock needs to be ahead only
        // around it. 1700000000123 + 180000 gives the 1700000180123 expected in the new address.
        g_i64NowMs += 180000;
        QTest::mouseClick(pRefresh, Qt::LeftButton);
        g_i64NowMs -= 180000;
        QVERIFY(!dialog.IsStale());
        QVERIFY(!pRefresh->isVisible());
        QVERIFY(dialog.GetPayUrl() != strOld);
        QVERIFY(dialog.GetPayUrl().contains("&timestamp=1700000180123&"));
        // Reading the code back proves that the veil is gone and that the picture belongs to the
        // new address, not to the old one.
        QCOMPARE(globalTestDecodeQRCode(dialog.GetQRCodeArea()->grab().toImage()), dialog.GetPayUrl().toLatin1());
    }

    void endings() {
        {
            CUICloudStorageBuyScanQRCode dialog(2500, "RAZ-A", product("12"), order(), coupon(""));
            dialog.show();
            // Escape and Return would normally end a dialog, and close() would hide it. Here none
            // of them may, so only the popup's own buttons set a result.
            QTest::keyClick(&dialog, Qt::Key_Escape);
            QTest::keyClick(&dialog, Qt::Key_Return);
            QVERIFY(!dialog.close());
            QVERIFY(dialog.isVisible());
            QTest::mouseClick(dialog.findChild<QPushButton*>("pushButton_close"), Qt::LeftButton);
            QVERIFY(!dialog.isVisible());
            QCOMPARE(dialog.GetResult(), DEF_SCANQRCODE_RESULT_CLOSED);
        }
        {
            CUICloudStorageBuyScanQRCode dialog(2500, "RAZ-A", product("12"), order(), coupon(""));
            dialog.show();
            QTest::mouseClick(dialog.findChild<QPushButton*>("pushButton_haspayed"), Qt::LeftButton);
            QVERIFY(!dialog.isVisible());
            QCOMPARE(dialog.GetResult(), DEF_SCANQRCODE_RESULT_PAYED);
        }
    }

    // The buttons stay clickable; any other point drags the popup (the refresh link only while shown).
    void pointsOnControls() {
        CUICloudStorageBuyScanQRCode dialog(2500, "RAZ-A", product("12"), order(), coupon(""));
        dialog.show();
        auto centreOf = [&](const char* szName) {
            // Finds a control by its object name and gives its centre in the popup's coordinates,
            // which IsPointOnControl expects. The name must exist, as the pointer is used without
            // a check.
            QWidget* pWidget = dialog.findChild<QWidget*>(szName);
            return pWidget->mapTo(&dialog, pWidget->rect().center());
        };
        QVERIFY(dialog.IsPointOnControl(centreOf("pushButton_close")));
        QVERIFY(dialog.IsPointOnControl(centreOf("pushButton_haspayed")));
        QVERIFY(!dialog.IsPointOnControl(centreOf("widget_qrcode")));
        QVERIFY(!dialog.IsPointOnControl(centreOf("label")));
    }
};

// The popup is made of widgets, so the main function has to create a QApplication, which this
// macro does when the widgets module is in use.
QTEST_MAIN(TestUICloudStorageBuyScanQRCode)
#include "tst_uicloudstoragebuyscanqrcode.moc"
