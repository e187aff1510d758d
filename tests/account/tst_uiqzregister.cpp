// The sign-up page and the password-reset pages with a recording logic: the input checks in their order
// with their messages and focus, what each request carries (trimmed or not), the captcha's pending flag,
// results that arrive on time, late or while a captcha is out (never a page stuck on loading), the
// resend, the loading dots, the error label's timer and the language change.

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include "FakeInterfaceMgr.h"
#include "QZRecordingDoubles.h"
#include "RecordingLogicRegister.h"
#include "RecordingShell.h"
#include "UIQZForgotPassword.h"
#include "UIQZRegister.h"

namespace {
// The 96 pixel width differs from the 80x30 placeholder the sign-up page shows while it waits, so
// a test that reads a width of 96 knows this image reached the label. The fill is needed because a
// new QImage holds uninitialised pixels.
QImage Captcha() {
    QImage image(96, 36, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}
}  // namespace

// QtTest runs init() before and cleanup() after each test function and each data row, so every row
// starts with freshly built pages. The recording doubles are members and live through the whole
// run. A typical test brings a page to a known state, fills fields by object name, submits, hands
// the page a result by calling its On...Result method directly, then compares the recorded calls
// with what the page shows.
class TestUIQZRegister : public QObject {
    Q_OBJECT

    CFakeInterfaceMgr* m_pRegistry = nullptr;
    // Records each request as one string, such as "GetValidationCode(0)", in m_listCalls. It sends
    // no answer by itself as far as the tests rely on it: they play the server by calling the
    // page's result methods.
    CRecordingLogicRegister m_logic;
    // Stands for the login window. The tests set m_iPage to say which page the user is on: 3 goes
    // with the sign-up page, 4 with the password-reset page, 0 with having left them. A page
    // compares this with itself when a result arrives.
    CRecordingUILogin m_login;
    CUIQZRegister* m_pRegister = nullptr;
    CUIQZForgotPassword* m_pForgot = nullptr;

    // Finds a child of the sign-up page by type and object name, at any depth. A missing name
    // aborts the run through qFatal, so callers use the pointer without a null check, and renaming
    // a widget in the form stops the tests at once.
    template <typename T>
    T* R(const char* szName) {
        T* pChild = m_pRegister->findChild<T*>(szName);
        if (!pChild) {
            qFatal("no child %s", szName);
        }
        return pChild;
    }
    // Same lookup in the password-reset page. Two helpers are needed because both pages use names
    // such as lineEdit_email, label_error and stackedWidget, so the search has to start from the
    // right page.
    template <typename T>
    T* F(const char* szName) {
        T* pChild = m_pForgot->findChild<T*>(szName);
        if (!pChild) {
            qFatal("no child %s", szName);
        }
        return pChild;
    }
    QString RegisterPage() { return R<QStackedWidget>("stackedWidget")->currentWidget()->objectName(); }
    QString ForgotPage() { return F<QStackedWidget>("stackedWidget")->currentWidget()->objectName(); }

    // Brings the sign-up page to its idle state. The page number is set first, because a result
    // that arrives while the login window is on another page is ignored. ResetPage() asks for a
    // captcha, the answer clears the pending flag, and the list is emptied last so that a test
    // counts only its own requests.
    void ShowRegister() {
        m_login.m_iPage = 3;
        m_pRegister->ResetPage();
        m_pRegister->OnCaptchaResult(Captcha());
        m_logic.m_listCalls.clear();
    }
    // The same steps for the password-reset page, with page number 4. Its captcha requests are
    // recorded as GetValidationCode(1), where the sign-up page's are GetValidationCode(0).
    void ShowForgot() {
        m_login.m_iPage = 4;
        m_pForgot->ResetPage();
        m_pForgot->OnCaptchaResult(Captcha());
        m_logic.m_listCalls.clear();
    }
    // Ticks the terms box as well, since the sign-up button stays disabled without it.
    // QLineEdit::setText() cuts text at the field's maximum length, so the rows with a 41
    // character name and a 17 character password reach their checks only while the form allows
    // that many characters.
    void FillRegister(const QString& strEmail, const QString& strName, const QString& strPassword,
                      const QString& strAgain, const QString& strCode) {
        R<QLineEdit>("lineEdit_email")->setText(strEmail);
        R<QLineEdit>("lineEdit_nickname")->setText(strName);
        R<QLineEdit>("lineEdit_password")->setText(strPassword);
        R<QLineEdit>("lineEdit_passwordAgain")->setText(strAgain);
        R<QLineEdit>("lineEdit_clientcode")->setText(strCode);
        R<QCheckBox>("checkBox_agree")->setChecked(true);
    }

private slots:
    void init() {
        // The doubles are registered before the pages are built, so a lookup made as early as a
        // page's constructor already finds them.
        m_pRegistry = new CFakeInterfaceMgr;
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_LOGICREGISTER, &m_logic);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UILOGIN, &m_login);
        // The doubles outlive a test, so calls and the page number left by the previous one have
        // to be cleared here.
        m_logic.m_listCalls.clear();
        m_login.ClearCalls();
        m_login.m_iPage = 0;
        m_pRegister = new CUIQZRegister;
        m_pForgot = new CUIQZForgotPassword;
        m_pRegister->resize(384, 479);
        m_pForgot->resize(384, 479);
        m_pRegister->show();
        m_pForgot->show();
        // Both windows must really be on screen: isVisible() is true only when all parents are
        // shown, and the simulated clicks need a laid-out widget.
        QVERIFY(QTest::qWaitForWindowExposed(m_pRegister));
        QVERIFY(QTest::qWaitForWindowExposed(m_pForgot));
    }
    // The pages go before the registry, so a page that looks up an interface while it is being
    // destroyed still finds one. The two doubles are members of this object and are not deleted
    // here.
    void cleanup() {
        delete m_pRegister;
        delete m_pForgot;
        delete m_pRegistry;
    }

    // The number in a row's name is the position of the check that must stop it. Fields tested
    // earlier are valid in that row, and several rows break a later rule too, which pins the
    // order: rows 5 to 7 keep "Abcdef12" as the confirmation, so the passwords also differ, yet
    // the password's own message is expected. An empty error means the input is accepted.
    void registerChecks_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("focus");
        // The shortest password that passes: 8 characters in three classes, upper case, lower case
        // and digits.
        const QString ok = "Abcdef12";
        // Exactly 40 characters, the longest name accepted. Row 4 appends one more "n" to get 41.
        const QString name40 = QString(40, 'n');
        // Two spaces give the "empty" message and not the format one, so the address is trimmed
        // before it is tested. The single space in the name of row 3 does the same for the name.
        QTest::newRow("1 no e-mail") << "  "
                                     << "n" << ok << ok << "1"
                                     << "Enter email"
                                     << "lineEdit_email";
        QTest::newRow("2 bad e-mail") << "a@b"
                                      << "n" << ok << ok << "1"
                                      << "Incorrect account format"
                                      << "lineEdit_email";
        QTest::newRow("3 no name") << "a@b.test"
                                   << " " << ok << ok << "1"
                                   << "Enter username"
                                   << "lineEdit_nickname";
        QTest::newRow("4 name of 41") << "a@b.test" << name40 + "n" << ok << ok << "1"
                                      << "Username can not more than 40"
                                      << "lineEdit_nickname";
        QTest::newRow("5 no password") << "a@b.test"
                                       << "n"
                                       << "" << ok << "1"
                                       << "Enter password"
                                       << "lineEdit_password";
        // "Abcde12" has three classes, so its length of 7 is the only thing wrong with the
        // password itself.
        QTest::newRow("6 password of 7") << "a@b.test"
                                         << "n"
                                         << "Abcde12" << ok << "1"
                                         << "Incorrect password format(length between 8-16)"
                                         << "lineEdit_password";
        QTest::newRow("6 password of 17") << "a@b.test"
                                          << "n"
                                          << "Abcdefgh123456789" << ok << "1"
                                          << "Incorrect password format(length between 8-16)"
                                          << "lineEdit_password";
        // "aaaaaaa" breaks both password rules, with 7 characters and one class. The length
        // message is expected, which fixes the length check ahead of the class check.
        QTest::newRow("6 before the class check") << "a@b.test"
                                                  << "n"
                                                  << "aaaaaaa" << ok << "1"
                                                  << "Incorrect password format(length between 8-16)"
                                                  << "lineEdit_password";
        // Ten characters is a valid length, but lower case and digits are two classes and that is
        // not enough. The message is the shorter one, without the length range.
        QTest::newRow("7 two classes") << "a@b.test"
                                       << "n"
                                       << "abcdefgh12" << ok << "1"
                                       << "Incorrect password format"
                                       << "lineEdit_password";
        // An empty confirmation also differs from the password, so this row shows that the empty
        // test comes before the comparison.
        QTest::newRow("8 no confirmation") << "a@b.test"
                                           << "n" << ok << ""
                                           << "1"
                                           << "Confirm new password"
                                           << "lineEdit_passwordAgain";
        QTest::newRow("9 mismatch") << "a@b.test"
                                    << "n" << ok << "Abcdef13"
                                    << "1"
                                    << "Passwords do not match"
                                    << "lineEdit_passwordAgain";
        QTest::newRow("10 no code") << "a@b.test"
                                    << "n" << ok << ok << ""
                                    << "Enter verification code"
                                    << "lineEdit_clientcode";
        QTest::newRow("name of 40 passes") << "a@b.test" << name40 << ok << ok << "1"
                                           << ""
                                           << "";
        // Covers an address with surrounding spaces, a plus sign and a six letter top-level
        // domain, all of which the format check has to let through.
        QTest::newRow("long TLD passes") << " a+b@mail.online "
                                         << "n" << ok << ok << "1"
                                         << ""
                                         << "";
    }
    void registerChecks() {
        QFETCH(QString, email);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, again);
        QFETCH(QString, code);
        QFETCH(QString, error);
        QFETCH(QString, focus);
        ShowRegister();
        // init() shows two windows, and QApplication::focusWidget() reports the focus of the
        // active one. Without this line the focus comparison below could look at the other page,
        // or at no widget at all.
        QApplication::setActiveWindow(m_pRegister);
        FillRegister(email, name, password, again, code);
        QTest::mouseClick(R<QPushButton>("pushButton_register"), Qt::LeftButton);
        if (error.isEmpty()) {
            QCOMPARE(m_logic.m_listCalls.size(), 1);
            // The start of the call is enough here; registerRequest() compares the whole argument
            // list.
            QVERIFY(m_logic.m_listCalls[0].startsWith("Register("));
            QCOMPARE(RegisterPage(), QString("page_loading"));
            // isHidden() is stricter than !isVisible() here. A label inside a page that is not the
            // current one is invisible anyway, while isHidden() is true only if the label itself
            // was hidden.
            QVERIFY(R<QLabel>("label_error")->isHidden());
        } else {
            // Input that is refused must not send anything, not even a new captcha request.
            QCOMPARE(m_logic.m_listCalls, QStringList());
            QCOMPARE(R<QLabel>("label_error")->text(), error);
            QVERIFY(R<QLabel>("label_error")->isVisible());
            QCOMPARE(QApplication::focusWidget()->objectName(), focus);
            QCOMPARE(RegisterPage(), QString("page_inputUserInfo"));
        }
    }

    // E-mail and name trimmed, password and code as typed, mobile and img empty, the language by name.
    void registerRequest() {
        ShowRegister();
        // " Abcdef1" has 8 characters only with its leading space. If the page trimmed the
        // password it would have 7 and be refused, so this input tests both the check and what is
        // sent.
        FillRegister("  new@x.test ", " Jo ", " Abcdef1", " Abcdef1", " 12 ");
        // Return in the last field submits the form just as the button does.
        QTest::keyClick(R<QLineEdit>("lineEdit_clientcode"), Qt::Key_Return);
        QCOMPARE(m_logic.m_listCalls, QStringList{"Register(Jo,new@x.test, Abcdef1,,,en-US, 12 )"});
        m_pRegister->OnRegisterResult(true, 20000);
        QCOMPARE(RegisterPage(), QString("page_registersuccess"));
        QCOMPARE(R<QLabel>("label_toLoginEmail")->text(),
                 QString("Confirm your registration within 30 minutes\nusing the activation link sent to your "
                         "email\nnew@x.test"));
        // Right after sign-up the resend button is offered and the help button is not. Using the
        // resend swaps them, as the checks after the click show, so the resend is offered once.
        QVERIFY(R<QPushButton>("pushButton_resendEmail")->isVisible());
        QVERIFY(!R<QPushButton>("pushButton_cannotreciveemail")->isVisible());
        // The resend sends the password as it was submitted, so its digest is the sign-up's.
        QTest::mouseClick(R<QPushButton>("pushButton_resendEmail"), Qt::LeftButton);
        QCOMPARE(m_logic.m_listCalls.last(), QString("Resend(new@x.test, Abcdef1)"));
        QVERIFY(!R<QPushButton>("pushButton_resendEmail")->isVisible());
        QVERIFY(!R<QLabel>("label_toLoginEmail_2")->isVisible());
        QVERIFY(R<QPushButton>("pushButton_cannotreciveemail")->isVisible());
    }

    // Pressing Return or Enter in a field is a second way to submit that does not pass through the
    // button, so a disabled button alone would not hold the request back. Both keys are tried with
    // the box clear.
    void termsGateTheButton() {
        ShowRegister();
        FillRegister("a@b.test", "n", "Abcdef12", "Abcdef12", "1");
        R<QCheckBox>("checkBox_agree")->setChecked(false);
        QVERIFY(!R<QPushButton>("pushButton_register")->isEnabled());
        QTest::keyClick(R<QLineEdit>("lineEdit_email"), Qt::Key_Return);
        QTest::keyClick(R<QLineEdit>("lineEdit_password"), Qt::Key_Enter);
        QCOMPARE(m_logic.m_listCalls, QStringList());
        R<QCheckBox>("checkBox_agree")->setChecked(true);
        QVERIFY(R<QPushButton>("pushButton_register")->isEnabled());
        // The same key press now sends one request, which shows that the silence before came from
        // the check box and not from the field contents.
        QTest::keyClick(R<QLineEdit>("lineEdit_password"), Qt::Key_Enter);
        QCOMPARE(m_logic.m_listCalls.size(), 1);
    }

    // gotCode tells whether the result carried a status code at all. Without one the code is 0 and
    // no message is expected, though the page must still leave the loading state.
    void registerFailures_data() {
        QTest::addColumn<bool>("gotCode");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("error");
        QTest::newRow("taken") << true << 20254 << "The email has been registered";
        QTest::newRow("wrong captcha") << true << 40111 << "Invalid validation code";
        // A code without a message of its own falls back to the general sign-up error.
        QTest::newRow("unknown code") << true << 99999 << "Sign up Fail";
        QTest::newRow("no code") << false << 0 << "";
    }
    // After any failure the typed fields stay, the code is emptied and a new captcha is asked for.
    void registerFailures() {
        QFETCH(bool, gotCode);
        QFETCH(int, code);
        QFETCH(QString, error);
        ShowRegister();
        FillRegister("a@b.test", "n", "Abcdef12", "Abcdef12", "1234");
        QTest::mouseClick(R<QPushButton>("pushButton_register"), Qt::LeftButton);
        QCOMPARE(RegisterPage(), QString("page_loading"));
        // ShowRegister() has already answered the first captcha, so no request is pending and the
        // failure is free to ask for another. failureWhileCaptchaPending() covers the opposite
        // case.
        m_pRegister->OnRegisterResult(gotCode, code);
        QCOMPARE(RegisterPage(), QString("page_inputUserInfo"));
        QCOMPARE(R<QLabel>("label_error")->text(), error);
        QCOMPARE(R<QLineEdit>("lineEdit_email")->text(), QString("a@b.test"));
        QCOMPARE(R<QLineEdit>("lineEdit_password")->text(), QString("Abcdef12"));
        QCOMPARE(R<QLineEdit>("lineEdit_clientcode")->text(), QString());
        QCOMPARE(m_logic.m_listCalls.last(), QString("GetValidationCode(0)"));
    }

    // A failure while a captcha request is still out brings the input page back all the same.
    void failureWhileCaptchaPending() {
        // ShowRegister() is not used because it would answer the captcha, and this test needs the
        // request to stay out.
        m_login.m_iPage = 3;
        m_pRegister->ResetPage();  // captcha request out, no answer yet
        FillRegister("a@b.test", "n", "Abcdef12", "Abcdef12", "1234");
        QTest::mouseClick(R<QPushButton>("pushButton_register"), Qt::LeftButton);
        QCOMPARE(RegisterPage(), QString("page_loading"));
        m_pRegister->OnRegisterResult(true, 40111);
        QCOMPARE(RegisterPage(), QString("page_inputUserInfo"));
        // The one request is the one from ResetPage(). The failure would normally fetch a new
        // captcha, but the pending flag holds a second request back.
        QCOMPARE(m_logic.m_listCalls.filter("GetValidationCode").size(), 1);
        // The answer to that first request is still accepted after the failure, so the user gets a
        // picture to type from.
        m_pRegister->OnCaptchaResult(Captcha());
        QCOMPARE(R<QLabel>("label_clientcodeshow")->pixmap().width(), 96);
    }

    // Follows the flag through its whole cycle: set by a request, holding back clicks while it is
    // set, and cleared by any answer. The growing call count, 1, 2, then 3, shows when a click got
    // through.
    void captchaPendingFlag() {
        m_login.m_iPage = 3;
        m_pRegister->ResetPage();
        // While the answer is out the label shows a plain grey 80x30 placeholder.
        QCOMPARE(R<QLabel>("label_clientcodeshow")->pixmap().size(), QSize(80, 30));
        QCOMPARE(R<QLabel>("label_clientcodeshow")->pixmap().toImage().pixelColor(3, 3), QColor(216, 216, 216));
        QTest::mouseClick(R<QLabel>("label_clientcodeshow"), Qt::LeftButton);
        // The single entry comes from ResetPage(); the click made while waiting added nothing.
        QCOMPARE(m_logic.m_listCalls, QStringList{"GetValidationCode(0)"});
        m_pRegister->OnCaptchaResult(Captcha());
        // The label takes the width of the picture it receives, 96 in place of 80.
        QCOMPARE(R<QLabel>("label_clientcodeshow")->width(), 96);
        QTest::mouseClick(R<QLabel>("label_clientcodeshow"), Qt::LeftButton);
        QCOMPARE(m_logic.m_listCalls.size(), 2);
        // An answer arriving after the user left only clears the flag.
        m_login.m_iPage = 0;
        m_pRegister->OnCaptchaResult(QImage());
        // The third request can be sent only if the answer that came on page 0, an empty image,
        // cleared the flag. Were it left set, the captcha could not be refreshed again.
        QTest::mouseClick(R<QLabel>("label_clientcodeshow"), Qt::LeftButton);
        QCOMPARE(m_logic.m_listCalls.size(), 3);
    }

    void lateResultIgnored() {
        ShowRegister();
        FillRegister("a@b.test", "n", "Abcdef12", "Abcdef12", "1");
        QTest::mouseClick(R<QPushButton>("pushButton_register"), Qt::LeftButton);
        // The user leaves while the request is out. Even a success must then change nothing, so
        // the stack stays where it was.
        m_login.m_iPage = 0;
        m_pRegister->OnRegisterResult(true, 20000);
        QCOMPARE(RegisterPage(), QString("page_loading"));
    }

    void backAndLinks() {
        // Collects the links the page opens. It has to exist before the first click, since the
        // test reads both addresses from its list.
        CRecordingShell shell;
        ShowRegister();
        QTest::mouseClick(R<QPushButton>("pushButton_theTermsOfUse"), Qt::LeftButton);
        QTest::mouseClick(R<QPushButton>("pushButton_inputInfoBack"), Qt::LeftButton);
        QCOMPARE(m_login.Calls(), QStringList{"IUILogin::SetPage(0)"});
        // This button is not visible at this point, so click() is used, which triggers it without
        // needing a position on screen as a simulated mouse click does.
        m_pRegister->findChild<QPushButton*>("pushButton_cannotreciveemail")->click();
        QCOMPARE(shell.m_listUrls.size(), 2);
        // Scheme, path and query are compared but not the host, so the test does not depend on
        // where the site is served from.
        QCOMPARE(shell.m_listUrls[0].scheme(), QString("https"));
        QCOMPARE(shell.m_listUrls[0].path(), QString("/site/nimbo/tou"));
        QCOMPARE(shell.m_listUrls[1].scheme(), QString("https"));
        QCOMPARE(shell.m_listUrls[1].path(), QString("/help/result/nomail"));
        QCOMPARE(shell.m_listUrls[1].query(), QString("lang=en"));
    }

    void seePasswordAndValidator() {
        ShowRegister();
        QLineEdit* pPassword = R<QLineEdit>("lineEdit_password");
        QCOMPARE(pPassword->echoMode(), QLineEdit::Password);
        R<QPushButton>("pushButton_seePassword")->click();
        QCOMPARE(pPassword->echoMode(), QLineEdit::Normal);
        R<QPushButton>("pushButton_seePassword")->click();
        QCOMPARE(pPassword->echoMode(), QLineEdit::Password);
        // The characters are typed, not set, because a validator does not stop text given to
        // setText().
        QTest::keyClicks(pPassword, "ab");
        // This character has no key code of its own, so the event carries it as text. It must be
        // dropped alone: what was typed before stays and the next "c" is accepted, giving "abc".
        QTest::sendKeyEvent(QTest::Click, pPassword, Qt::Key_unknown, QString::fromUtf8("中"), Qt::NoModifier);
        QTest::keyClicks(pPassword, "c");
        QCOMPARE(pPassword->text(), QString("abc"));
    }

    void loadingDots() {
        ShowRegister();
        FillRegister("a@b.test", "n", "Abcdef12", "Abcdef12", "1");
        QTest::mouseClick(R<QPushButton>("pushButton_register"), Qt::LeftButton);
        // Reads the frame number of a dot from its style sheet: the one character after the last
        // slash. An image path ending in "/2.png", for instance, gives 2. A character that is not
        // a digit gives 0 and fails the comparison.
        auto image = [this](const char* szDot) {
            const QString sheet = R<QWidget>(szDot)->styleSheet();
            return sheet.mid(sheet.lastIndexOf('/') + 1, 1).toInt();
        };
        // The first frame must be there as soon as the page appears, so it is compared at once.
        // The later ones depend on a timer and are polled: 1,2,3 becomes 2,1,3, then 3,2,1, then
        // 1,3,2. The extra parentheses keep the commas in the braces from splitting the macro's
        // arguments.
        QCOMPARE((QList<int>{image("widget_load1"), image("widget_load2"), image("widget_load3")}),
                 (QList<int>{1, 2, 3}));
        QTRY_COMPARE((QList<int>{image("widget_load1"), image("widget_load2"), image("widget_load3")}),
                     (QList<int>{2, 1, 3}));
        QTRY_COMPARE((QList<int>{image("widget_load1"), image("widget_load2"), image("widget_load3")}),
                     (QList<int>{3, 2, 1}));
        QTRY_COMPARE((QList<int>{image("widget_load1"), image("widget_load2"), image("widget_load3")}),
                     (QList<int>{1, 3, 2}));
    }

    void errorLabelTimer() {
        ShowRegister();
        QTest::mouseClick(R<QPushButton>("pushButton_register"), Qt::LeftButton);  // disabled: nothing
        // The fields are still empty, so with the box ticked the click stops at the first check
        // and shows its message.
        R<QCheckBox>("checkBox_agree")->setChecked(true);
        QTest::mouseClick(R<QPushButton>("pushButton_register"), Qt::LeftButton);
        QVERIFY(R<QLabel>("label_error")->isVisible());
        QTimer* pHide = R<QTimer>("timer_hideLabel");
        QVERIFY(pHide->isActive());
        // Most of the first message's 3000 ms pass, then a second message counts them again from its start.
        QTRY_VERIFY_WITH_TIMEOUT(pHide->remainingTime() < 1000, 5000);
        // Less than 1000 ms remain now. More than 2000 ms after this click is possible only if the
        // timer was started afresh and not left running.
        QTest::mouseClick(R<QPushButton>("pushButton_register"), Qt::LeftButton);
        QVERIFY(R<QLabel>("label_error")->isVisible());
        QVERIFY(pHide->remainingTime() > 2000);
        // The default wait of 5000 ms is longer than the label's 3000 ms. When the time is up the
        // text is emptied as well as the label hidden.
        QTRY_VERIFY(R<QLabel>("label_error")->isHidden());
        QCOMPARE(R<QLabel>("label_error")->text(), QString());
    }

    void forgotCodeRequestChecks_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no e-mail") << ""
                                   << "1"
                                   << "Enter email"
                                   << "lineEdit_email";
        QTest::newRow("bad e-mail") << "x@"
                                    << "1"
                                    << "Incorrect account format"
                                    << "lineEdit_email";
        QTest::newRow("no code") << "a@b.test"
                                 << ""
                                 << "Enter verification code"
                                 << "lineEdit_clientcode";
        // The address is trimmed but the captcha text is not: " 12" is expected in the request
        // with its leading space.
        QTest::newRow("passes") << " a@b.test "
                                << " 12"
                                << ""
                                << "";
    }
    void forgotCodeRequestChecks() {
        QFETCH(QString, email);
        QFETCH(QString, code);
        QFETCH(QString, error);
        QFETCH(QString, focus);
        ShowForgot();
        // Needed for the focus comparison, as both windows are open.
        QApplication::setActiveWindow(m_pForgot);
        F<QLineEdit>("lineEdit_email")->setText(email);
        F<QLineEdit>("lineEdit_clientcode")->setText(code);
        QTest::keyClick(F<QLineEdit>("lineEdit_clientcode"), Qt::Key_Return);
        if (error.isEmpty()) {
            QCOMPARE(m_logic.m_listCalls, QStringList{"RequestResetPwd(a@b.test, 12)"});
            QCOMPARE(ForgotPage(), QString("page_loading"));
        } else {
            QCOMPARE(m_logic.m_listCalls, QStringList());
            QCOMPARE(F<QLabel>("label_error")->text(), error);
            QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        }
    }

    // The rows follow the order of the checks on the second page: security code, new password,
    // confirmation. The password rules are those of the sign-up page, but the messages for empty
    // fields differ.
    void forgotResetChecks_data() {
        QTest::addColumn<QString>("securityCode");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("focus");
        const QString ok = "Abcdef12";
        QTest::newRow("no code") << " " << ok << ok << "Enter Email Security code"
                                 << "lineEdit_securityCode";
        QTest::newRow("no password") << "1"
                                     << "" << ok << "Enter New password"
                                     << "lineEdit_securitycode_password";
        QTest::newRow("7 characters") << "1"
                                      << "Abcde12" << ok << "Incorrect password format(length between 8-16)"
                                      << "lineEdit_securitycode_password";
        QTest::newRow("17 characters") << "1"
                                       << "Abcdefgh123456789" << ok << "Incorrect password format(length between 8-16)"
                                       << "lineEdit_securitycode_password";
        // Eight characters meet the length rule, but lower case letters alone fail the class rule.
        QTest::newRow("two classes") << "1"
                                     << "abcdefgh" << ok << "Incorrect password format"
                                     << "lineEdit_securitycode_password";
        QTest::newRow("no confirmation") << "1" << ok << ""
                                         << "Confirm new password"
                                         << "lineEdit_lineEdit_securitycode_passwordAgain";
        // The confirmation is the password without its last character, so a comparison of the
        // beginning alone would not be enough.
        QTest::newRow("mismatch") << "1" << ok << "Abcdef1"
                                  << "Passwords do not match"
                                  << "lineEdit_lineEdit_securitycode_passwordAgain";
        // Here the code is trimmed, unlike the captcha text: " 123456 " is sent as "123456".
        QTest::newRow("passes") << " 123456 " << ok << ok << ""
                                << "";
    }
    void forgotResetChecks() {
        QFETCH(QString, securityCode);
        QFETCH(QString, password);
        QFETCH(QString, again);
        QFETCH(QString, error);
        QFETCH(QString, focus);
        ShowForgot();
        QApplication::setActiveWindow(m_pForgot);
        // The second page is reached the way a user does it: a valid first form, then a successful
        // answer. The address typed here, spaces trimmed, is used again in the tip and in the
        // final request.
        F<QLineEdit>("lineEdit_email")->setText(" a@b.test ");
        F<QLineEdit>("lineEdit_clientcode")->setText("1");
        F<QPushButton>("pushButton_inputEmailNext")->click();
        m_pForgot->OnSendCodeResult(true, 20000);
        QCOMPARE(ForgotPage(), QString("page_inputEmailCode"));
        QCOMPARE(
            F<QLabel>("label_tipSecurityCode")->text(),
            QString("Security code has been sent to your email\na@b.test \nPlease verify the code within 10 minutes"));
        // Drops the request made by the first form, so that the list holds only what the second
        // one sends.
        m_logic.m_listCalls.clear();
        F<QLineEdit>("lineEdit_securityCode")->setText(securityCode);
        F<QLineEdit>("lineEdit_securitycode_password")->setText(password);
        F<QLineEdit>("lineEdit_lineEdit_securitycode_passwordAgain")->setText(again);
        QTest::keyClick(F<QLineEdit>("lineEdit_lineEdit_securitycode_passwordAgain"), Qt::Key_Return);
        if (error.isEmpty()) {
            QCOMPARE(m_logic.m_listCalls, QStringList{"ResetPwd(a@b.test,Abcdef12,123456)"});
            QCOMPARE(ForgotPage(), QString("page_loading"));
        } else {
            QCOMPARE(m_logic.m_listCalls, QStringList());
            // This page has an error label of its own, separate from label_error on the first
            // page.
            QCOMPARE(F<QLabel>("label_error_securitycode")->text(), error);
            QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        }
    }

    // Walks one page object through a refused code request, a refused reset, a reset without a
    // status code and a success. Each step starts from what the one before left in the fields, so
    // the order matters.
    void forgotResults() {
        ShowForgot();
        F<QLineEdit>("lineEdit_email")->setText("a@b.test");
        F<QLineEdit>("lineEdit_clientcode")->setText("1");
        F<QPushButton>("pushButton_inputEmailNext")->click();
        m_pForgot->OnSendCodeResult(true, 20253);
        QCOMPARE(ForgotPage(), QString("page_inputEmail"));
        QCOMPARE(F<QLabel>("label_error")->text(), QString("Account not exist"));
        // A failed code request uses up the captcha, so a new one is asked for. It is answered
        // right after, to clear the pending flag before the next attempt.
        QCOMPARE(m_logic.m_listCalls.last(), QString("GetValidationCode(1)"));
        m_pForgot->OnCaptchaResult(Captcha());

        // The address is not typed again: the next attempt passes only because the failure kept
        // it.
        F<QLineEdit>("lineEdit_clientcode")->setText("2");
        F<QPushButton>("pushButton_inputEmailNext")->click();
        m_pForgot->OnSendCodeResult(true, 20000);
        F<QLineEdit>("lineEdit_securityCode")->setText("999");
        F<QLineEdit>("lineEdit_securitycode_password")->setText("Abcdef12");
        F<QLineEdit>("lineEdit_lineEdit_securitycode_passwordAgain")->setText("Abcdef12");
        F<QPushButton>("pushButton_inputSecurityCodeResetPassword")->click();
        // The count taken before the result shows that a failed reset fetches no captcha, as the
        // second page works with the e-mailed code instead.
        const int calls = m_logic.m_listCalls.size();
        m_pForgot->OnResetPasswordResult(true, 40120);
        QCOMPARE(ForgotPage(), QString("page_inputEmailCode"));
        QCOMPARE(F<QLabel>("label_error_securitycode")->text(), QString("Invalid validation code"));
        QCOMPARE(F<QLineEdit>("lineEdit_securityCode")->text(), QString("999"));
        QCOMPARE(F<QLineEdit>("lineEdit_securitycode_password")->text(), QString("Abcdef12"));
        QCOMPARE(m_logic.m_listCalls.size(), calls);  // no new captcha

        // Sent again without touching the fields, which must therefore still hold valid input
        // after the failure.
        F<QPushButton>("pushButton_inputSecurityCodeResetPassword")->click();
        m_pForgot->OnResetPasswordResult(false, 0);
        QCOMPARE(ForgotPage(), QString("page_inputEmailCode"));
        F<QPushButton>("pushButton_inputSecurityCodeResetPassword")->click();
        m_pForgot->OnResetPasswordResult(true, 20000);
        QCOMPARE(ForgotPage(), QString("page_resetSuccess"));
        F<QPushButton>("pushButton_resetpasswordsuccessReturn")->click();
        // The list covers the whole walk, so returning from the success page is the one time the
        // login window was told to change page.
        QCOMPARE(m_login.Calls(), QStringList{"IUILogin::SetPage(0)"});
    }

    // Back from the code page: e-mail and code emptied, the old captcha still shown, none fetched.
    void forgotBackKeepsCaptcha() {
        ShowForgot();
        F<QLineEdit>("lineEdit_email")->setText("a@b.test");
        F<QLineEdit>("lineEdit_clientcode")->setText("1");
        F<QPushButton>("pushButton_inputEmailNext")->click();
        m_pForgot->OnSendCodeResult(true, 20000);
        // Emptied just before going back, so an empty list afterwards means that the back button
        // itself sent nothing.
        m_logic.m_listCalls.clear();
        F<QPushButton>("pushButton_inputSecurityCodeBack")->click();
        QCOMPARE(ForgotPage(), QString("page_inputEmail"));
        QCOMPARE(F<QLineEdit>("lineEdit_email")->text(), QString());
        QCOMPARE(F<QLabel>("label_clientcodeshow")->pixmap().width(), 96);
        QCOMPARE(m_logic.m_listCalls, QStringList());
    }

    // The counterpart of failureWhileCaptchaPending() for the reset page. The captcha is left
    // unanswered on purpose, so ShowForgot() cannot be used.
    void forgotFailureWhileCaptchaPending() {
        m_login.m_iPage = 4;
        m_pForgot->ResetPage();
        F<QLineEdit>("lineEdit_email")->setText("a@b.test");
        F<QLineEdit>("lineEdit_clientcode")->setText("1");
        F<QPushButton>("pushButton_inputEmailNext")->click();
        QCOMPARE(ForgotPage(), QString("page_loading"));
        m_pForgot->OnSendCodeResult(true, 40111);
        QCOMPARE(ForgotPage(), QString("page_inputEmail"));
        QCOMPARE(F<QLabel>("label_error")->text(), QString("Invalid validation code"));
    }

    // The terms check box shows half a sentence, the button beside it the rest: a screen reader reads the box
    // by the whole sentence, in each language.
    void termsCheckBoxReadsTheWholeSentence_data() {
        QTest::addColumn<QString>("translation");
        QTest::addColumn<QString>("name");
        QTest::newRow("English") << QString() << QString("I have read and agree to the Terms of Use");
        QTest::newRow("Simplified Chinese")
            << QString(":/QM/Resources/qm/zh-rCH.qm") << QString::fromUtf8("我已阅读并同意《使用条款》");
    }
    void termsCheckBoxReadsTheWholeSentence() {
        QFETCH(QString, translation);
        QFETCH(QString, name);
        // A QTranslator removes itself from the application when destroyed, so a comparison that
        // fails and returns early does not leave the language changed for later tests.
        QTranslator translator;
        if (!translation.isEmpty()) {
            QVERIFY(translator.load(translation));
            QCoreApplication::installTranslator(&translator);
        }
        // Qt keeps ownership of the returned interface, so it is not deleted here.
        QAccessibleInterface* pBox = QAccessible::queryAccessibleInterface(R<QCheckBox>("checkBox_agree"));
        // Widgets hear of a new language through events, so the name is polled until they have
        // been handled.
        QTRY_COMPARE(pBox->text(QAccessible::Name), name);
        // In the English row nothing was installed and this does nothing. In the other it has to
        // bring the English name back.
        QCoreApplication::removeTranslator(&translator);
        QTRY_COMPARE(pBox->text(QAccessible::Name), QString("I have read and agree to the Terms of Use"));
    }

    void languageChange() {
        QTranslator translator;
        QVERIFY(translator.load(":/QM/Resources/qm/zh-rCH.qm"));
        QCoreApplication::installTranslator(&translator);
        // Waits until the change has reached the page; the texts after it are then read once. Both
        // pages are checked, since each has to renew its own texts.
        QTRY_COMPARE(R<QLabel>("label")->text(), QString::fromUtf8("注册 Nimbo 账号"));
        QCOMPARE(R<QPushButton>("pushButton_register")->text(), QString::fromUtf8("注册"));
        QCOMPARE(F<QPushButton>("pushButton_inputEmailNext")->text(), QString::fromUtf8("下一步"));
        QCoreApplication::removeTranslator(&translator);
        QTRY_COMPARE(R<QLabel>("label")->text(), QString("Sign up for Nimbo"));
        QCOMPARE(F<QPushButton>("pushButton_inputEmailNext")->text(), QString("Next"));
    }
};

// Creates the QApplication the widgets need and runs the slots. The moc file is included below
// because a class with Q_OBJECT that is defined in a source file needs its generated code in the
// same file.
QTEST_MAIN(TestUIQZRegister)
#include "tst_uiqzregister.moc"
