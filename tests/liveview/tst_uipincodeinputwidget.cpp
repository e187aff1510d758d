// The PIN entry (keys, input-method commits, outline) and the PIN page rule with its 30-minute lockout.

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "GlobalClock.h"
#include "UIPinCodeInputWidget.h"
#include "cache/PinCodeErrorCountCache.h"

namespace {

// Time as the tests see it, moved by plain assignment. A test that changes it needs no cleanup,
// since init() sets it back to kBaseTime before each test function and data row.
qint64 s_llNow = 0;
qint64 TestClock() {
    return s_llNow;
}

const qint64 kBaseTime = 1765000000000LL;

// Presses a key on the entry: digits by their character, "<" for Backspace, "a" for a letter key.
void Type(QWidget* pEntry, const QString& strKeys) {
    // keyClick() delivers the press and the release before it returns, so whatever the entry emits
    // is already in a spy when Type() ends.
    for (QChar c : strKeys) {
        if (c == QLatin1Char('<')) {
            QTest::keyClick(pEntry, Qt::Key_Backspace);
        } else {
            QTest::keyClick(pEntry, c.toLatin1());
        }
    }
}

// Keeps the order and the repeats, so one comparison checks how often the signal came, in what
// order and with which PIN.
QStringList Emitted(const QSignalSpy& spy) {
    QStringList list;
    for (const QList<QVariant>& args : spy) {
        list << args.at(0).toString();
    }
    return list;
}

// sendEvent() delivers directly, so the event can live on the stack and the entry has handled it
// by the time this returns.
void Commit(QWidget* pEntry, const QString& strText) {
    QInputMethodEvent event;
    event.setCommitString(strText);
    QCoreApplication::sendEvent(pEntry, &event);
}

}  // namespace

// QtTest joins a test to its rows by name alone, keys_data() to keys(), so such a pair must be
// renamed together. The tests share s_llNow and the singleton error-count cache. Only the clock is
// reset between them, which is why the PIN page tests work with uids of their own.
class TestPinCodeInput : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { globalSetClockFunc(&TestClock); }
    void cleanupTestCase() { globalSetClockFunc(nullptr); }
    void init() { s_llNow = kBaseTime; }

    void keys_data();
    void keys();
    void keypadDigitsCount();
    void inputMethodCommit_data();
    void inputMethodCommit();
    void clearAndProperties();
    void outlineFollowsEnabled();
    void lockMinutes_data();
    void lockMinutes();
    void pageRule_data();
    void pageRule();
    void lockRunsOut();
};

void TestPinCodeInput::keys_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("emitted");
    QTest::addColumn<QString>("held");

    QTest::newRow("four digits") << "1234" << QStringList{"1234"} << "1234";
    QTest::newRow("three digits wait") << "123" << QStringList{} << "123";
    // Held digits go 1, 12, back to 1, then 13, 134 and 1345, so the single signal carries the
    // corrected PIN.
    QTest::newRow("backspace drops the digit it removed") << "12<345" << QStringList{"1345"} << "1345";
    // The 9 finds four cells filled and is not stored, yet completion is signalled again. A
    // receiver must cope with the same PIN arriving twice.
    QTest::newRow("fifth digit sends the same four again") << "12349" << QStringList{"1234", "1234"} << "1234";
    QTest::newRow("backspace on empty changes nothing") << "<<12" << QStringList{} << "12";
    QTest::newRow("edit after completion") << "1234<5" << QStringList{"1234", "1235"} << "1235";
    QTest::newRow("letters change nothing") << "1a2b" << QStringList{} << "12";
}

void TestPinCodeInput::keys() {
    QFETCH(QString, typed);
    QFETCH(QStringList, emitted);
    QFETCH(QString, held);

    CUIPinCodeInputWidget entry;
    // A spy records only from its construction on, so it has to exist before the first key.
    QSignalSpy spy(&entry, &CUIPinCodeInputWidget::signal_PinCodeInputComplete);
    Type(&entry, typed);
    QCOMPARE(Emitted(spy), emitted);
    QCOMPARE(entry.GetPinCode(), held);
}

void TestPinCodeInput::keypadDigitsCount() {
    CUIPinCodeInputWidget entry;
    QSignalSpy spy(&entry, &CUIPinCodeInputWidget::signal_PinCodeInputComplete);
    for (Qt::Key key : {Qt::Key_7, Qt::Key_0, Qt::Key_0, Qt::Key_9}) {
        QTest::keyClick(&entry, key, Qt::KeypadModifier);
    }
    QCOMPARE(Emitted(spy), QStringList{"7009"});
}

void TestPinCodeInput::inputMethodCommit_data() {
    QTest::addColumn<QStringList>("commits");
    QTest::addColumn<QString>("held");
    QTest::addColumn<int>("emitted");

    QTest::newRow("one digit fills a cell") << QStringList{"5"} << "5" << 0;
    QTest::newRow("four single digits complete") << QStringList{"1", "2", "3", "4"} << "1234" << 1;
    // A commit of two digits is dropped whole: the entry stays empty rather than taking the 1.
    QTest::newRow("two digits ignored") << QStringList{"12"} << "" << 0;
    QTest::newRow("letter ignored") << QStringList{"x"} << "" << 0;
    // U+FF11 is a decimal digit to QChar::isDigit(), so that test alone would let it into the PIN.
    QTest::newRow("full-width digit ignored") << QStringList{QString(QChar(0xFF11))} << "" << 0;
    QTest::newRow("empty commit ignored") << QStringList{""} << "" << 0;
}

void TestPinCodeInput::inputMethodCommit() {
    QFETCH(QStringList, commits);
    QFETCH(QString, held);
    QFETCH(int, emitted);

    CUIPinCodeInputWidget entry;
    QSignalSpy spy(&entry, &CUIPinCodeInputWidget::signal_PinCodeInputComplete);
    for (const QString& strCommit : commits) {
        Commit(&entry, strCommit);
    }
    QCOMPARE(entry.GetPinCode(), held);
    QCOMPARE(spy.count(), emitted);
}

void TestPinCodeInput::clearAndProperties() {
    CUIPinCodeInputWidget entry;
    QCOMPARE(entry.focusPolicy(), Qt::ClickFocus);
    // Commit() sends its events straight to the entry and would work without this attribute. Real
    // input methods need it, so it is checked here.
    QVERIFY(entry.testAttribute(Qt::WA_InputMethodEnabled));
    QCOMPARE(entry.inputMethodHints(), Qt::ImhPreferNumbers);
    Type(&entry, "12");
    entry.ClearPinCode();
    QCOMPARE(entry.GetPinCode(), QString());
    QSignalSpy spy(&entry, &CUIPinCodeInputWidget::signal_PinCodeInputComplete);
    // Digits left over from before the clear would show here: 12 followed by 43 would complete as
    // 1243.
    Type(&entry, "4321");
    QCOMPARE(Emitted(spy), QStringList{"4321"});
}

void TestPinCodeInput::outlineFollowsEnabled() {
    CUIPinCodeInputWidget entry;
    // The fixed height of 50 is what makes y = 25 in edge() the half-way point. grab() renders the
    // entry without it being shown.
    entry.setFixedSize(197, 50);
    // The left edge of the outline, half-way down: grey while enabled, red while disabled.
    auto edge = [&entry]() {
        const QImage image = entry.grab().toImage();
        return QColor(image.pixel(1, 25));
    };
    const QColor enabled = edge();
    // Grey has nearly equal red and green, and the margin of 12 leaves room for blending at the
    // edge. The disabled check below is signed, so red has to exceed green by more than 30.
    QVERIFY2(qAbs(enabled.red() - enabled.green()) < 12, qPrintable(enabled.name()));
    entry.setEnabled(false);
    const QColor disabled = edge();
    QVERIFY2(disabled.red() - disabled.green() > 30, qPrintable(disabled.name()));
    entry.setEnabled(true);
    QCOMPARE(edge(), enabled);

    // Digits are never drawn: a filled cell shows the same dot whatever the digit.
    Type(&entry, "1");
    const QImage one = entry.grab().toImage();
    entry.ClearPinCode();
    Type(&entry, "8");
    QCOMPARE(entry.grab().toImage(), one);
    entry.ClearPinCode();
    // Without this check, an entry that drew nothing for a filled cell would also pass the
    // comparison of 1 with 8.
    QVERIFY(entry.grab().toImage() != one);
}

void TestPinCodeInput::lockMinutes_data() {
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("30:00") << qint64(1800000) << "30";
    // The step up comes at 50 seconds, not at 30. The rows fit (ms + 10000) / 60000 in whole
    // numbers: 1790000 gives 30, 1789000 gives 29, 110000 gives 2 and 109999 gives 1.
    QTest::newRow("29:50 rounds up") << qint64((29 * 60 + 50) * 1000) << "30";
    QTest::newRow("29:49 rounds down") << qint64((29 * 60 + 49) * 1000) << "29";
    QTest::newRow("1:50") << qint64(110000) << "2";
    QTest::newRow("1:49") << qint64(109999) << "1";
    // The same sum gives 0 here, so a lower limit of 1 applies: a page that is still locked must
    // not announce 0 minutes.
    QTest::newRow("40 s still locked reads 1") << qint64(40000) << "1";
    QTest::newRow("1 ms still locked reads 1") << qint64(1) << "1";
}

void TestPinCodeInput::lockMinutes() {
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(globalPinLockMinutesText(ms), text);
}

namespace {

// A PIN page as the overlays lay it out: error mark, message and entry in one window.
struct PinPage {
    // Declared first because members are initialised in this order and the widgets below take
    // &window as parent. That parent also deletes them.
    QWidget window;
    QWidget* flag = new QWidget(&window);
    QLabel* message = new QLabel(&window);
    CUIPinCodeInputWidget* entry = new CUIPinCodeInputWidget(&window);
    QPushButton* other = nullptr;

    PinPage() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(flag);
        layout->addWidget(message);
        layout->addWidget(entry);
        // isVisible() is true only when the parent window is shown too, so the flag checks depend
        // on this.
        window.show();
    }
    int Apply(const QString& uid) { return globalApplyPinCodePageRule(uid, flag, message, entry); }
};

}  // namespace

void TestPinCodeInput::pageRule_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("flag");

    const QString prompt = "Require PIN to access camera,enter your PIN";
    QTest::newRow("no record") << -1 << int(enum_pincode_page_prompt) << prompt << false;
    QTest::newRow("0") << 0 << int(enum_pincode_page_prompt) << prompt << false;
    // The remaining count is 5 minus the attempts: 1 leaves 4, 3 leaves 2, and at 5 the page
    // locks.
    QTest::newRow("1") << 1 << int(enum_pincode_page_prompt) << "Incorrect PIN. 1 attempted, 4 remaining." << false;
    QTest::newRow("3") << 3 << int(enum_pincode_page_prompt) << "Incorrect PIN. 3 attempted, 2 remaining." << false;
    QTest::newRow("4") << 4 << int(enum_pincode_page_prompt) << "Incorrect PIN. 4 attempted, 1 remaining." << false;
    QTest::newRow("5 locked")
        << 5 << int(enum_pincode_page_locked)
        << "You have entered an incorrect PIN code 5 times\nPlease try again in 30 minutes or reset the camera" << true;
    // A count above the limit still locks, and the message names the limit of 5 rather than the
    // stored 7.
    QTest::newRow("7 locked")
        << 7 << int(enum_pincode_page_locked)
        << "You have entered an incorrect PIN code 5 times\nPlease try again in 30 minutes or reset the camera" << true;
}

void TestPinCodeInput::pageRule() {
    QFETCH(int, count);
    QFETCH(int, result);
    QFETCH(QString, message);
    QFETCH(bool, flag);

    // The row's tag in the uid gives each row its own record, so "no record" cannot pick up a
    // count stored by another row.
    const QString uid = QString("PIN-RULE-%1").arg(QTest::currentDataTag());
    if (count >= 0) {
        // The error time equals the current test time, so the full lock remains and the message
        // reads 30 minutes.
        CPinCodeErrorCountCache::GetInstance()->SetErrorCount(uid, count, kBaseTime);
    }
    PinPage page;
    // Flag and entry start in the opposite of the expected state, so the checks pass only if
    // Apply() really sets both.
    page.flag->setVisible(!flag);
    page.entry->setEnabled(flag);
    QCOMPARE(page.Apply(uid), result);
    QCOMPARE(page.message->text(), message);
    QCOMPARE(page.flag->isVisible(), flag);
    QCOMPARE(page.entry->isEnabled(), !flag);
    if (!flag) {
        QCOMPARE(page.window.focusWidget(), page.entry);
    }
}

void TestPinCodeInput::lockRunsOut() {
    const QString uid = "PIN-RULE-EXPIRY";
    CPinCodeErrorCountCache* pCache = CPinCodeErrorCountCache::GetInstance();
    pCache->SetErrorCount(uid, 5, kBaseTime);
    PinPage page;
    page.other = new QPushButton(&page.window);
    page.window.layout()->addWidget(page.other);
    // A widget created after its parent was shown starts hidden, and a hidden one cannot take the
    // focus needed below.
    page.other->show();

    s_llNow = kBaseTime + (29 * 60 + 10) * 1000;  // 50 s left
    QCOMPARE(page.Apply(uid), int(enum_pincode_page_locked));
    QVERIFY(page.message->text().contains("try again in 1 minutes"));

    // One millisecond before the end still counts as locked. The end itself, tested below, does
    // not.
    s_llNow = kBaseTime + kPinCodeLockMs - 1;
    QCOMPARE(page.Apply(uid), int(enum_pincode_page_locked));

    // At the lock's end the record goes, the entry opens, and the focus stays where the user put it.
    page.other->setFocus();
    s_llNow = kBaseTime + kPinCodeLockMs;
    // The unlocked result is reported by the call that finds the lock expired and removes the
    // record. The last call of this test finds no record and gets the plain prompt.
    QCOMPARE(page.Apply(uid), int(enum_pincode_page_unlocked));
    QCOMPARE(page.message->text(), QString("Require PIN to access camera,enter your PIN"));
    QVERIFY(!page.flag->isVisible());
    QVERIFY(page.entry->isEnabled());
    QCOMPARE(page.window.focusWidget(), page.other);
    int iCount = -1;
    qint64 llTime = -1;
    QVERIFY(!pCache->GetErrorCount(uid, iCount, llTime));

    // A fresh cache (a restart) reads the same: the record is gone from the file too.
    CPinCodeErrorCountCache reloaded;
    // This separate instance has only what Load() reads, so the singleton's memory cannot hide a
    // record left in the file.
    QVERIFY(reloaded.Load());
    QVERIFY(!reloaded.GetErrorCount(uid, iCount, llTime));
    QCOMPARE(page.Apply(uid), int(enum_pincode_page_prompt));
}

QTEST_MAIN(TestPinCodeInput)
#include "tst_uipincodeinputwidget.moc"
