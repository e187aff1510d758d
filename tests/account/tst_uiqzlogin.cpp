// The sign-in window: masking of the remembered account, the sign-in button and its checks, the deferred
// request, errors and their timer, page switching, the QR page, the keyboard and the background picture.

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include "ControlCheck.h"
#include "FakeInterfaceMgr.h"
#include "GlobalClock.h"
#include "GlobalHelper.h"
#include "LoginPageChild.h"
#include "RecordingLogicLogin.h"
#include "UILoginQRCode.h"
#include "UIQZForgotPassword.h"
#include "UIQZLogin.h"
#include "UIQZRegister.h"
#include "cache/LoginAccountFile.h"

// The page is shown in a real window and driven through its child widgets, since focus, visibility
// and mouse clicks are part of what is tested. Requests to the sign-in logic are recorded and
// never answered; a test plays the answer itself through ShowLoginError() or OnQRCodeResult(). The
// remembered account lives in a file that outlasts the page, so init() empties it before each
// test.
class TestUIQZLogin : public QObject {
    Q_OBJECT

    CFakeInterfaceMgr* m_pRegistry = nullptr;
    // Never replies, so a page that waits for an answer keeps waiting until the test acts.
    CRecordingLogicLogin* m_pLogic = nullptr;
    CUIQZLogin* m_pPage = nullptr;

    template <typename T>
    T* Child(const char* szName) {
        return globalRequireLoginChild<T>(m_pPage, szName);
    }
    QLineEdit* Account() { return Child<QLineEdit>("lineEdit_username"); }
    QLineEdit* Password() { return Child<QLineEdit>("lineEdit_password"); }
    QCheckBox* Remember() { return Child<QCheckBox>("checkBox_SaveUserName"); }
    QString ErrorText() { return Child<QLabel>("label_loginerrorshow")->text(); }
    // isVisible() also needs every parent to be shown, so this is true only while the error's own
    // page is in front.
    bool ErrorShown() { return Child<QWidget>("widget_loginerror")->isVisible(); }
    // True only when both buttons are enabled. Its negation in the tests therefore says that at
    // least one of them is disabled, not necessarily both.
    bool ChangeButtonsEnabled() {
        return Child<QPushButton>("pushButton_selectLocation")->isEnabled() &&
               Child<QPushButton>("pushButton_changelanguage")->isEnabled();
    }

private slots:
    void init() {
        // Must come before LoadRememberedAccount() below, or an account saved by an earlier test
        // would fill the field and tick the box.
        globalSaveLastLoginAccount(QString());
        m_pRegistry = new CFakeInterfaceMgr;
        m_pLogic = new CRecordingLogicLogin;
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_LOGICLOGIN, m_pLogic);
        m_pPage = new CUIQZLogin;
        m_pPage->resize(1022, 629);
        m_pPage->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pPage));
        m_pPage->LoadRememberedAccount();
    }
    void cleanup() {
        // The page goes first, so that the registry and the logic object it works with are still
        // there while it is destroyed.
        delete m_pPage;
        delete m_pRegistry;
        delete m_pLogic;
        globalSetTimerScale(1);
    }

    // The rule: the first two characters of the part before "@", eight asterisks, then its last
    // two characters. The number of asterisks is fixed, so the result does not tell how long the
    // name is.
    void masking_data() {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("shown");
        QTest::newRow("abcde") << "abcde@x.com"
                               << "ab********de@x.com";
        // With three characters the front takes "ab" and only "c" is left for the end. No
        // character is shown twice.
        QTest::newRow("abc") << "abc@x.com"
                             << "ab********c@x.com";
        QTest::newRow("ab") << "ab@x.com"
                            << "ab********@x.com";
        QTest::newRow("a") << "a@x.com"
                           << "a********@x.com";
        // Even with nothing to hide the asterisks appear, so an empty local part does not stand
        // out as a special case in the code that shows it.
        QTest::newRow("empty local part") << "@x.com"
                                          << "********@x.com";
        // Without "@" the whole text is treated as the local part and nothing is appended.
        QTest::newRow("no at sign") << "abcdef"
                                    << "ab********ef";
        // The first "@" ends the masked part, and everything from there on, "@x@y", stays
        // readable.
        QTest::newRow("two at signs") << "abcdef@x@y"
                                      << "ab********ef@x@y";
    }
    void masking() {
        QFETCH(QString, account);
        QFETCH(QString, shown);
        QCOMPARE(globalMaskLoginAccount(account), shown);
    }

    void registryIds() {
        // The cast picks the interface part of the page. In a class with several bases that part
        // can lie at another address than the object itself, so the pointers are compared as the
        // interface type.
        QCOMPARE(m_pPage->GetInterface(DEF_QZ_INTERFACE_ID_UILOGIN), static_cast<IUILogin*>(m_pPage));
        // The sign-up and reset pages are built when first shown, once; before that they answer nothing.
        QVERIFY(!m_pPage->GetInterface(DEF_QZ_INTERFACE_ID_UIREGISTER));
        QVERIFY(!m_pPage->GetInterface(DEF_QZ_INTERFACE_ID_UIFORGOTPASSWORD));
        QVERIFY(!m_pPage->findChild<CUIQZRegister*>());
        QVERIFY(!m_pPage->findChild<CUIQZForgotPassword*>());
        m_pPage->SetPage(DEF_LOGIN_PAGE_REGISTER);
        m_pPage->SetPage(DEF_LOGIN_PAGE_FORGOTPASSWORD);
        // Showing the sign-up page a second time must reuse the widget built the first time; the
        // count of one below depends on this.
        m_pPage->SetPage(DEF_LOGIN_PAGE_REGISTER);
        IQZInterface* pRegister = m_pPage->GetInterface(DEF_QZ_INTERFACE_ID_UIREGISTER);
        IQZInterface* pForgot = m_pPage->GetInterface(DEF_QZ_INTERFACE_ID_UIFORGOTPASSWORD);
        QVERIFY(pRegister);
        QVERIFY(pForgot);
        QCOMPARE(pRegister, static_cast<IUIRegister*>(m_pPage->findChild<CUIQZRegister*>("widget_registerMain")));
        QCOMPARE(pForgot, static_cast<IUIForgotPassword*>(
                              m_pPage->findChild<CUIQZForgotPassword*>("widget_forgotPasswordMain")));
        QCOMPARE(m_pPage->GetInterface(DEF_QZ_INTERFACE_ID_UIREGISTER), pRegister);
        QCOMPARE(m_pPage->findChildren<CUIQZRegister*>().size(), 1);
        // The registry does know this id, but the page answers only for its own interfaces and
        // passes nothing on.
        QCOMPARE(m_pPage->GetInterface(DEF_QZ_INTERFACE_ID_LOGICLOGIN), nullptr);
    }

    // The account is checked before the password, so with both empty only the message about the
    // username appears.
    void emptyFields_data() {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("error");
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "Must fill in the username";
        QTest::newRow("no account") << ""
                                    << "pw"
                                    << "Must fill in the username";
        QTest::newRow("no password") << "a@b.com"
                                     << ""
                                     << "Must fill in the password";
    }
    void emptyFields() {
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(QString, error);
        Account()->setText(account);
        Password()->setText(password);
        QTest::mouseClick(Child<QPushButton>("pushButton_login"), Qt::LeftButton);
        QCOMPARE(ErrorText(), error);
        QVERIFY(ErrorShown());
        QCOMPARE(m_pPage->GetPage(), DEF_LOGIN_PAGE_ACCOUNT);
        // A sign-in request leaves from a timer after the click, so the list would be empty at
        // this point even if one were on its way. The wait gives it time to show up.
        QTest::qWait(50);
        QVERIFY(m_pLogic->m_listCalls.isEmpty());
    }

    // An error text shows whole above the sign-in button: the text takes the row's width, and one longer
    // than that takes a second line, for which the row grows.
    void errorTextWhole_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("one line") << "Invalid user id or password";
        QTest::newRow("a long code") << "Login Fail(99999999999999999999)";
        QTest::newRow("Chinese, a long code") << "登录失败(999999999999999999999999)";
        QTest::newRow("two lines") << "Login Fail(99999999999999999999) Send Http Fail(99999999999)";
    }
    void errorTextWhole() {
        QFETCH(QString, text);
        m_pPage->ShowLoginError(text);
        // This row holds the error label. It is the part that must grow for a second line, and
        // both checks below are about its content and its lower edge.
        QWidget* pRow = Child<QWidget>("widget_loginerror");
        QPushButton* pLogin = Child<QPushButton>("pushButton_login");
        QLabel* pText = Child<QLabel>("label_loginerrorshow");
        // Once laid out, the label holds the lines its text takes at its width.
        QTRY_VERIFY2(
            pText->height() >= pText->heightForWidth(pText->width()),
            qPrintable(QString("%1 px for %2").arg(pText->height()).arg(pText->heightForWidth(pText->width()))));
        QVERIFY2(globalBlankControls(pRow).isEmpty(), qPrintable(globalBlankControls(pRow).join('\n')));
        // Both edges are converted to page coordinates, because row and button need not share a
        // parent. The bottom of the row may touch the top of the button but not pass it.
        QVERIFY2(
            pRow->mapTo(m_pPage, QPoint(0, pRow->height())).y() <= pLogin->mapTo(m_pPage, QPoint(0, 0)).y(),
            qPrintable(QString("row %1, button %2").arg(pRow->height()).arg(pLogin->mapTo(m_pPage, QPoint(0, 0)).y())));
    }

    // At this scale "first" would end at 1000 ms. "second" comes at 600 ms and so lasts until
    // about 1600 ms, and the check at about 1200 ms falls between the two. Had the time not been
    // restarted, the error would already be hidden there.
    void errorHidesAfterFiveSecondsAndRestarts() {
        globalSetTimerScale(0.2);  // the 5 s run in 1 s
        m_pPage->ShowLoginError("first");
        QTest::qWait(600);
        m_pPage->ShowLoginError("second");  // restarts the time
        QTest::qWait(600);                  // past the first message's end
        QVERIFY(ErrorShown());
        QCOMPARE(ErrorText(), QString("second"));
        QTRY_VERIFY_WITH_TIMEOUT(!ErrorShown(), 3000);
        // The text is cleared along with hiding the row, so no old message is left in the label.
        QCOMPARE(ErrorText(), QString());
    }

    // A failed sign-in arrives while the signing-in page is in front. Showing the error must lead
    // back to the form, where the error is displayed, and enable the location and language buttons
    // again.
    void errorReturnsToAccountPage() {
        m_pPage->SetPage(DEF_LOGIN_PAGE_LOGGING_IN);
        m_pPage->ShowLoginError("Invalid user id or password");
        QCOMPARE(m_pPage->GetPage(), DEF_LOGIN_PAGE_ACCOUNT);
        QVERIFY(ChangeButtonsEnabled());
    }

    void loginIsDeferredAndReadsFieldsAgain() {
        Account()->setText("user+1@example.com");
        Password()->setText("Secret1!");
        QTest::mouseClick(Child<QPushButton>("pushButton_login"), Qt::LeftButton);
        QCOMPARE(m_pPage->GetPage(), DEF_LOGIN_PAGE_LOGGING_IN);
        QVERIFY(!ChangeButtonsEnabled());
        QVERIFY(m_pLogic->m_listCalls.isEmpty());  // the page switch comes first
        // Changes the field between the click and the sending. The request carries this value,
        // which shows that the fields are read when the request leaves and not when the button is
        // pressed.
        Password()->setText("Changed2@");
        QTRY_COMPARE(m_pLogic->m_listCalls, QStringList({"Login(user+1@example.com,Changed2@)"}));
    }

    // Return in the account field only moves on to the password; in the password field it signs
    // in. Key_Return is the main key and Key_Enter the one on the keypad, so both kinds are
    // covered.
    void returnKeys() {
        Account()->setFocus();
        QTest::keyClicks(Account(), "a@b.com");
        QTest::keyClick(Account(), Qt::Key_Return);
        QVERIFY(Password()->hasFocus());
        QTest::keyClicks(Password(), "pw");
        QTest::keyClick(Password(), Qt::Key_Enter);
        QCOMPARE(m_pPage->GetPage(), DEF_LOGIN_PAGE_LOGGING_IN);
        QTRY_COMPARE(m_pLogic->m_listCalls, QStringList({"Login(a@b.com,pw)"}));
    }

    void rememberedAccountIsMaskedAndSentWhole() {
        globalSaveLastLoginAccount("abcde@x.com");
        m_pPage->LoadRememberedAccount();
        QCOMPARE(Account()->text(), QString("ab********de@x.com"));
        QVERIFY(Remember()->isChecked());
        QVERIFY(Password()->hasFocus());
        // The field shows the masked text, but GetAccount() gives the whole account. Reading the
        // field instead would send asterisks to the server.
        QCOMPARE(m_pPage->GetAccount(), QString("abcde@x.com"));
        Password()->setText("pw");
        QTest::mouseClick(Child<QPushButton>("pushButton_login"), Qt::LeftButton);
        QTRY_COMPARE(m_pLogic->m_listCalls, QStringList({"Login(abcde@x.com,pw)"}));
        QString stored;
        // Signing in with the box ticked writes the account again. It must be the whole one, or
        // the next start would mask text that is already masked.
        QVERIFY(globalLoadLastLoginAccount(stored));
        QCOMPARE(stored, QString("abcde@x.com"));
    }

    void focusOnMaskedAccountClearsIt() {
        globalSaveLastLoginAccount("abcde@x.com");
        m_pPage->LoadRememberedAccount();
        // Masked text cannot sensibly be edited, so taking the focus empties the field. The
        // account kept behind it goes too, as the empty GetAccount() shows; otherwise an
        // empty-looking field would still sign in the old account.
        Account()->setFocus();
        QVERIFY(Account()->text().isEmpty());
        QCOMPARE(m_pPage->GetAccount(), QString());
        QString stored;  // the file keeps the account until the next "Login"
        QVERIFY(globalLoadLastLoginAccount(stored));
        QCOMPARE(stored, QString("abcde@x.com"));
    }

    void untickedRememberForgetsEvenWithEmptyPassword() {
        globalSaveLastLoginAccount("abcde@x.com");
        m_pPage->LoadRememberedAccount();
        Remember()->setChecked(false);
        // The password is empty, so no sign-in follows. The unticked box is honoured all the same,
        // which means the file is updated before the password is checked.
        QTest::mouseClick(Child<QPushButton>("pushButton_login"), Qt::LeftButton);
        QCOMPARE(ErrorText(), QString("Must fill in the password"));
        // Starts with a text that is not empty, so the empty result proves that the load has
        // overwritten it.
        QString stored = "unchanged";
        globalLoadLastLoginAccount(stored);
        QCOMPARE(stored, QString());
        m_pPage->LoadRememberedAccount();
        QVERIFY(Account()->text().isEmpty());
        QVERIFY(!Remember()->isChecked());
    }

    void resetLoginFormClearsPassword() {
        globalSaveLastLoginAccount("abcde@x.com");
        Password()->setText("pw");
        // The account was saved only after init() had loaded an empty one. The masked text checked
        // below can therefore come only from the reset, which reads the file again besides
        // clearing the password.
        m_pPage->ResetLoginForm();
        QVERIFY(Password()->text().isEmpty());
        QCOMPARE(Account()->text(), QString("ab********de@x.com"));
    }

    void cancelReturnsAndTellsLogic() {
        Account()->setText("a@b.com");
        Password()->setText("pw");
        QTest::mouseClick(Child<QPushButton>("pushButton_login"), Qt::LeftButton);
        // Waits until the request is out, so that this test covers cancelling a running sign-in.
        // The next test covers the time before that.
        QTRY_COMPARE(m_pLogic->m_listCalls.size(), 1);
        QTest::mouseClick(Child<QPushButton>("pushButton_login_cancel"), Qt::LeftButton);
        QCOMPARE(m_pPage->GetPage(), DEF_LOGIN_PAGE_ACCOUNT);
        // The logic is told by a call of its own, after the Login entry already in the list.
        QCOMPARE(m_pLogic->m_listCalls.last(), QString("CancelLogin()"));
    }

    // Cancelled before the pressed sign-in went out: it never goes out.
    void cancelBeforeTheRequestLeaves() {
        Account()->setText("a@b.com");
        Password()->setText("pw");
        m_pLogic->m_listCalls.clear();
        QTest::mouseClick(Child<QPushButton>("pushButton_login"), Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>("pushButton_login_cancel"), Qt::LeftButton);
        // A zero timer started now ends after the page's own sending timer would have.
        bool bMarker = false;
        // Relies on zero timers firing in the order they were started, which makes the marker a
        // firm end point where a fixed waiting time would only be a guess.
        QTimer::singleShot(0, this, [&bMarker] { bMarker = true; });
        QTRY_VERIFY(bMarker);
        // The logic hears of the cancel even though it was never asked to sign in, and no Login
        // entry stands beside it.
        QCOMPARE(m_pLogic->m_listCalls, QStringList{"CancelLogin()"});
        QCOMPARE(m_pPage->GetPage(), DEF_LOGIN_PAGE_ACCOUNT);
    }

    void withoutLogicTheSigningInPageStays() {
        // Registering null takes the logic away, as if it were not there.
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_LOGICLOGIN, nullptr);
        Account()->setText("a@b.com");
        Password()->setText("pw");
        QTest::mouseClick(Child<QPushButton>("pushButton_login"), Qt::LeftButton);
        QTest::qWait(50);
        // The click still switches the page, but with no logic there is neither a request nor an
        // answer, so nothing leads back to the form by itself. The cancel button remains the way
        // out.
        QCOMPARE(m_pPage->GetPage(), DEF_LOGIN_PAGE_LOGGING_IN);
    }

    // The location and language buttons work only on the two pages where a sign-in can be started,
    // the account form and the QR code. On the other three they are disabled.
    void pages_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("buttonsEnabled");
        QTest::newRow("account") << 0 << true;
        QTest::newRow("logging in") << 1 << false;
        QTest::newRow("qr code") << 2 << true;
        QTest::newRow("sign-up") << 3 << false;
        QTest::newRow("reset") << 4 << false;
    }
    void pages() {
        QFETCH(int, page);
        QFETCH(bool, buttonsEnabled);
        m_pPage->SetPage(page);
        QCOMPARE(m_pPage->GetPage(), page);
        QCOMPARE(ChangeButtonsEnabled(), buttonsEnabled);
        // Pages run from 0 to 4. A number beyond them is ignored and the current page stays.
        m_pPage->SetPage(5);
        QCOMPARE(m_pPage->GetPage(), page);
    }

    // Follows one code through its life: the page switch asks for a token, the result shows the
    // code and sends the first check, a delay of 0 expires it, a refresh asks again, and a failed
    // result ends in the load-failed state.
    void qrPageAsksForCodeAndShowsIt() {
        QTest::mouseClick(Child<QPushButton>("pushButton_switchToQRCode"), Qt::LeftButton);
        QCOMPARE(m_pPage->GetPage(), DEF_LOGIN_PAGE_QRCODE);
        QCOMPARE(m_pLogic->m_listCalls, QStringList({"GetQRCodeToken()"}));
        m_pPage->OnQRCodeResult(true, "tok", globalCreateQRCodeImage("1&tok"));
        QCOMPARE(m_pPage->GetQRCodeWidget()->GetState(), int(enum_qrcode_state_show));
        QCOMPARE(m_pLogic->m_listCalls.last(), QString("CheckQRCodeToken(tok)"));
        // The delay is passed on to the QR widget, which acts on it only while visible. It takes
        // effect here because the QR page is in front.
        m_pPage->SetQRCodeCheckDelay(0);
        QCOMPARE(m_pPage->GetQRCodeWidget()->GetState(), int(enum_qrcode_state_expired));
        QTest::mouseClick(Child<QPushButton>("pushButton_QRCodeRefresh"), Qt::LeftButton);
        QCOMPARE(m_pLogic->m_listCalls.last(), QString("GetQRCodeToken()"));
        m_pPage->OnQRCodeResult(false, QString(), QImage());
        QCOMPARE(m_pPage->GetQRCodeWidget()->GetState(), int(enum_qrcode_state_loadfail));
        QTest::mouseClick(Child<QPushButton>("pushButton_switchToAccount"), Qt::LeftButton);
        QCOMPARE(m_pPage->GetPage(), DEF_LOGIN_PAGE_ACCOUNT);
    }

    void autoLoginBoxNeverShows() {
        QVERIFY(!Child<QCheckBox>("checkBox_AutoLogin")->isVisible());
        QVERIFY(!m_pPage->IsAutoLoginChecked());
        // The box stays out of sight, yet its tick can still be set from code and is reported.
        // ClearAutoLogin() therefore has to work on a hidden box as well.
        Child<QCheckBox>("checkBox_AutoLogin")->setChecked(true);
        QVERIFY(m_pPage->IsAutoLoginChecked());
        m_pPage->ClearAutoLogin();
        QVERIFY(!m_pPage->IsAutoLoginChecked());
    }

    void oauthRowsStayHidden() {
        QVERIFY(!Child<QWidget>("widget_oauthlogin")->isVisible());
        QVERIFY(!Child<QWidget>("widget_13")->isVisible());
    }

    void bottomRightGripBelongsToWindow() {
        // The last pixel inside the page is at width - 1 and height - 1; the full width and height
        // would already lie outside.
        const QPoint corner = m_pPage->mapToGlobal(QPoint(m_pPage->width() - 1, m_pPage->height() - 1));
        // The answer "transparent" leaves the corner to the window around the page, which can then
        // be resized there. Other points get the default answer.
        QCOMPARE(m_pPage->NcHitTest(corner), int(enum_hit_test_transparent));
        QCOMPARE(m_pPage->NcHitTest(m_pPage->mapToGlobal(QPoint(10, 10))), int(enum_hit_test_default));
    }

    // The page draws its background picture itself (decoded ahead of the first paint): it looks as the
    // picture did as the page's style sheet border image, at the window's start size and larger.
    void backgroundAsBorderImage_data() {
        // The two sizes differ in proportion, about 1.62 against 1.72 for width to height. A
        // picture scaled with its proportions kept would match the reference at one size at most.
        QTest::addColumn<QSize>("size");
        QTest::newRow("start size") << QSize(1022, 629);
        QTest::newRow("larger") << QSize(1598, 931);
    }
    void backgroundAsBorderImage() {
        QFETCH(QSize, size);
        // Hides the direct children, and everything inside them disappears as well. What remains
        // to be grabbed is the page's own painting.
        for (QWidget* pChild : m_pPage->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            pChild->hide();
        }
        m_pPage->resize(size);
        QWidget reference;
        // Has the widget draw its background through the style, which is what applies the style
        // sheet's border image.
        reference.setAttribute(Qt::WA_StyledBackground);
        reference.setStyleSheet(
            QStringLiteral("background-color:#FFFFFF;border-image:url(:/QZClient/Resources/login_bk.png);"));
        reference.resize(size);
        const QImage expected = reference.grab().toImage();
        // Two null images compare equal, so the reference is checked before it is used.
        QVERIFY(!expected.isNull());
        QCOMPARE(m_pPage->grab().toImage(), expected);
    }

    void languageChangeKeepsFields() {
        globalSaveLastLoginAccount("abcde@x.com");
        m_pPage->LoadRememberedAccount();
        Password()->setText("typed");
        // The event is sent directly and handled before sendEvent() returns, so an object on the
        // stack is fine here.
        QEvent change(QEvent::LanguageChange);
        QApplication::sendEvent(m_pPage, &change);
        // Setting the texts anew must not touch what the user has in the fields: the masked
        // account and the typed password both stay, while the label below shows its text.
        QCOMPARE(Account()->text(), QString("ab********de@x.com"));
        QCOMPARE(Password()->text(), QString("typed"));
        QCOMPARE(Child<QLabel>("label_3")->text(), QString("Log in to Nimbo Home app on your phone"));
    }
};

QTEST_MAIN(TestUIQZLogin)
#include "tst_uiqzlogin.moc"
