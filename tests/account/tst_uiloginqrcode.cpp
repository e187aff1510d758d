// The QR-code widget of the sign-in window: token requests, the check timer, expiry and what it paints.

#include <QTest>

#include "FakeInterfaceMgr.h"
#include "GlobalClock.h"
#include "GlobalHelper.h"
#include "RecordingLogicLogin.h"
#include "UILoginQRCode.h"

// The widget talks to the sign-in logic only through the registry, so the recorded calls show each
// token request and each check it sends. The tests move it through its states with SetState(),
// SetQRCode() and SetCheckDelay(). Those that wait for the check timer either shorten it with the
// global timer scale or use a delay of one second.
class TestUILoginQRCode : public QObject {
    Q_OBJECT

    CFakeInterfaceMgr* m_pRegistry = nullptr;
    // Owned by the test and deleted after the registry that points to it.
    CRecordingLogicLogin* m_pLogic = nullptr;

    // A shown widget with a code whose first check has gone out.
    void ShowCode(CUILoginQRCode& widget) {
        widget.resize(210, 210);
        widget.show();
        widget.SetState(enum_qrcode_state_loading);
        widget.SetQRCode("tok-1", globalCreateQRCodeImage("1&tok-1"));
        widget.SetState(enum_qrcode_state_show);
        // Entering the loading state asked for a token and SetQRCode() sent the first check. Both
        // are dropped here, so a test sees only what follows.
        m_pLogic->m_listCalls.clear();
    }

private slots:
    void init() {
        m_pRegistry = new CFakeInterfaceMgr;
        m_pLogic = new CRecordingLogicLogin;
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_LOGICLOGIN, m_pLogic);
    }
    void cleanup() {
        // The scale is global, and a test that fails leaves early. Resetting it here keeps the
        // next test at normal speed.
        globalSetTimerScale(1);
        delete m_pRegistry;
        delete m_pLogic;
    }

    // Setting the state it already has is no shortcut: each entry into loading asks for a fresh
    // token.
    void loadingAsksForTokenEveryTime() {
        CUILoginQRCode widget;
        widget.SetState(enum_qrcode_state_loading);
        widget.SetState(enum_qrcode_state_loading);
        QCOMPARE(m_pLogic->m_listCalls, QStringList({"GetQRCodeToken()", "GetQRCodeToken()"}));
        QCOMPARE(widget.GetState(), int(enum_qrcode_state_loading));
    }

    void codeIsCheckedAtOnce() {
        CUILoginQRCode widget;
        // Neither a picture nor a visible widget is needed for the first check; it goes out from
        // SetQRCode() itself.
        widget.SetQRCode("abc", QImage());
        QCOMPARE(m_pLogic->m_listCalls, QStringList({"CheckQRCodeToken(abc)"}));
        QCOMPARE(widget.GetToken(), QString("abc"));
    }

    void delayArmsTimerThatChecksOnce() {
        globalSetTimerScale(0.1);  // the 1 s delay runs in 100 ms
        CUILoginQRCode widget;
        ShowCode(widget);
        widget.SetCheckDelay(1);
        QVERIFY(widget.IsCheckTimerRunning());
        QVERIFY(m_pLogic->m_listCalls.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(m_pLogic->m_listCalls, QStringList({"CheckQRCodeToken(tok-1)"}), 3000);
        QVERIFY(!widget.IsCheckTimerRunning());
        // Waits longer than the 1000 ms delay at the same timer scale, so a repeating timer would
        // have sent a second check by now.
        QTest::qWait(globalTimerInterval(1300));
        QCOMPARE(m_pLogic->m_listCalls.size(), 1);  // one shot
    }

    void newDelayReplacesTimer() {
        CUILoginQRCode widget;
        ShowCode(widget);
        widget.SetCheckDelay(30);
        widget.SetCheckDelay(1);
        // If the first delay were kept, the check would come after 30 seconds and miss the
        // 3-second limit. This test runs at normal speed.
        QTRY_COMPARE_WITH_TIMEOUT(m_pLogic->m_listCalls.size(), 1, 3000);
    }

    void zeroOrNegativeDelayExpires_data() {
        QTest::addColumn<int>("delay");
        QTest::newRow("0") << 0;
        QTest::newRow("-5") << -5;
    }
    void zeroOrNegativeDelayExpires() {
        QFETCH(int, delay);
        CUILoginQRCode widget;
        ShowCode(widget);
        widget.SetCheckDelay(delay);
        QCOMPARE(widget.GetState(), int(enum_qrcode_state_expired));
        QVERIFY(!widget.IsCheckTimerRunning());
        // Expiry is immediate and final for this code: no last check is sent on the way.
        QVERIFY(m_pLogic->m_listCalls.isEmpty());
    }

    void hiddenWidgetIgnoresDelay() {
        CUILoginQRCode widget;
        widget.SetCheckDelay(5);
        QVERIFY(!widget.IsCheckTimerRunning());
        // The delay that expires a visible code changes nothing here. The widget was never shown
        // and keeps its initial loading state.
        widget.SetCheckDelay(0);
        QCOMPARE(widget.GetState(), int(enum_qrcode_state_loading));
    }

    void timerFiringWhileHiddenSendsNothing() {
        CUILoginQRCode widget;
        ShowCode(widget);
        widget.SetCheckDelay(1);
        // Hiding does not stop the timer. It runs out as planned, and the check is left out at
        // that moment.
        widget.hide();
        QTRY_VERIFY_WITH_TIMEOUT(!widget.IsCheckTimerRunning(), 3000);
        QVERIFY(m_pLogic->m_listCalls.isEmpty());
    }

    void refreshStopsTimerBeforeNewToken() {
        globalSetTimerScale(0.1);
        CUILoginQRCode widget;
        ShowCode(widget);
        widget.SetCheckDelay(1);
        widget.slot_btnClickRefresh();
        QVERIFY(!widget.IsCheckTimerRunning());
        // The list holds the token request alone. A check for the old code would appear as a
        // second entry, either here or after the wait below.
        QCOMPARE(m_pLogic->m_listCalls, QStringList({"GetQRCodeToken()"}));
        QTest::qWait(globalTimerInterval(1300));
        QCOMPARE(m_pLogic->m_listCalls.size(), 1);
    }

    void withoutLogicNothingBreaks() {
        // Swaps in a registry without any interface; cleanup() deletes the new one. The recorder
        // stays alive, so its empty list can still be read.
        delete m_pRegistry;
        m_pRegistry = new CFakeInterfaceMgr;
        CUILoginQRCode widget;
        widget.SetState(enum_qrcode_state_loading);
        widget.SetQRCode("x", QImage());
        QVERIFY(m_pLogic->m_listCalls.isEmpty());
    }

    // The painted code is the QR image of "1&" + token, centred at its own size when it is smaller.
    void paintsCodeCentred() {
        CUILoginQRCode widget;
        widget.resize(400, 400);
        const QImage code = globalCreateQRCodeImage("1&tok-1");
        QVERIFY(code.width() < 400);
        widget.SetQRCode("tok-1", code);
        widget.SetState(enum_qrcode_state_show);
        const QImage shot = widget.grab().toImage().convertToFormat(QImage::Format_RGB888);
        // A code 200 pixels wide in the 400-pixel widget starts at 100 in both directions. Both
        // pictures are brought to RGB888 so that only the colours are compared.
        const int offset = (400 - code.width()) / 2;
        QCOMPARE(shot.copy(offset, offset, code.width(), code.height()), code.convertToFormat(QImage::Format_RGB888));
    }

    void paintsStateBackgrounds() {
        CUILoginQRCode widget;
        widget.resize(210, 210);
        widget.SetState(enum_qrcode_state_loadfail);
        // The point close to the corner shows the plain background, away from any text in the
        // middle.
        QCOMPARE(widget.grab().toImage().pixelColor(2, 2), QColor(77, 77, 77));
        widget.SetQRCode("tok-1", globalCreateQRCodeImage("1&tok-1"));
        widget.SetState(enum_qrcode_state_expired);
        // A white veil at alpha 240 over the code: even a dark module comes out nearly white.
        const QImage shot = widget.grab().toImage();
        // White at alpha 240 lifts black to 240, so no module of the code can be darker than that.
        // A sample below 60 must therefore come from text drawn over the veil. Every third pixel
        // in each direction is enough to hit it.
        int darkest = 255;
        for (int y = 0; y < shot.height(); y += 3) {
            for (int x = 0; x < shot.width(); x += 3) {
                darkest = qMin(darkest, qGray(shot.pixel(x, y)));
            }
        }
        QVERIFY2(darkest < 60, "the expired text is drawn in black");
        // The limit of 230 leaves some room for rounding below the 240 of a veiled black module.
        QVERIFY(qGray(shot.pixel(40, 40)) > 230);
    }
};

QTEST_MAIN(TestUILoginQRCode)
#include "tst_uiloginqrcode.moc"
