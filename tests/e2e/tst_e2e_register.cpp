// Signing up and resetting a password end to end: the real main window on the X display against the
// simulated service over HTTPS. A new user reads the captcha (through the service's control call, as
// the eye would), signs up, gets and resends the activation mail, is activated and signs in; refusals
// (taken e-mail, wrong captcha, weak password, unticked terms, service failure) show their messages and
// leave the page usable; a password reset through its three pages lets the new password in and keeps the
// old one out. Screenshots of every page, in English and Simplified Chinese, go to LUMADESK_SHOT_DIR when
// it is set.

#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <functional>

#include "E2EClient.h"
#include "GlobalCrypto.h"
#include "GlobalSetting.h"
#include "HttpIdle.h"
#include "LogSecrets.h"
#include "QZClient.h"
#include "QZCommonShowDlg.h"
#include "RegionLanguageMgr.h"
#include "SimService.h"
#include "UIQZForgotPassword.h"
#include "UIQZLogin.h"
#include "UIQZRegister.h"
#include "log/QZLog.h"
#include "session/QZUserInfoMgr.h"

namespace {

// No account has this address until signUpActivateAndSignIn creates it. The later check of exactly
// one activation mail also relies on the address being unused.
const char* const kNewEmail = "new.user@lumadesk.test";
const char* const kNewPassword = " Fresh-2026";  // a leading blank: sign-up and resend must agree on it
// This account exists only because initTestCase adds it to the service, with kOldPassword.
// passwordReset then changes it to kResetPassword, so the old password is refused from there on.
const char* const kResetEmail = "reset.me@lumadesk.test";
const char* const kOldPassword = "Old-Pass-1";
const char* const kResetPassword = "Reset#2027";

QString Encoded(const QString& strText) {
    return QString::fromLatin1(QUrl::toPercentEncoding(strText));
}

}  // namespace

// One service and one client window serve all the tests, so accounts and passwords changed by one
// test stay changed for the next. init and cleanup reset only the injections, the recorded
// requests and the page shown. Qt Test runs the private slots in the order they are declared, and
// that order matters here.
class TestE2ERegister : public QObject {
    Q_OBJECT

    CSimService m_sim;
    // Set by globalStartE2EClient in initTestCase. The page and field helpers below search under
    // it, so they can't be used before that.
    QZClient* m_pClient = nullptr;

    // Finds a widget by type and object name at any depth below the parent, or below the whole
    // client window when no parent is given. A missing widget ends the run through qFatal, so
    // callers use the result without a null check.
    template <typename T>
    T* Child(const char* szName, QObject* pParent = nullptr) {
        T* pChild = (pParent ? pParent : m_pClient)->findChild<T*>(szName);
        if (!pChild) {
            qFatal("no child %s", szName);
        }
        return pChild;
    }
    CUIQZLogin* LoginPage() { return Child<CUIQZLogin>("page_login"); }
    CUIQZRegister* Register() { return Child<CUIQZRegister>("widget_registerMain"); }
    CUIQZForgotPassword* Forgot() { return Child<CUIQZForgotPassword>("widget_forgotPasswordMain"); }
    // Searches the sign-up page only. Names such as "stackedWidget", "lineEdit_email" and
    // "label_clientcodeshow" are also used on the reset page, so a search of the whole window
    // could return the wrong widget.
    template <typename T>
    T* R(const char* szName) {
        return Child<T>(szName, Register());
    }
    // The same narrowing for the reset page.
    template <typename T>
    T* F(const char* szName) {
        return Child<T>(szName, Forgot());
    }
    // The page is told by its object name, so these checks don't depend on the order of the pages
    // in the stack.
    QString RegisterPage() { return R<QStackedWidget>("stackedWidget")->currentWidget()->objectName(); }
    QString ForgotPage() { return F<QStackedWidget>("stackedWidget")->currentWidget()->objectName(); }

    // Asks the service for the text of its latest captcha, whichever page asked for it. Call it
    // only after the page under test has its picture, and before another captcha is drawn.
    QString NewestCaptcha() {
        return QJsonDocument::fromJson(m_sim.Call("GET", "/_control/captcha")).object().value("text").toString();
    }
    // What the service has mailed to an address: "mails" lists the kinds of mail, "reset_code"
    // holds the code for a password reset. A reply that is not a JSON object gives an empty one,
    // so a lookup in it yields an empty value.
    QJsonObject Mailbox(const QString& strEmail) {
        return QJsonDocument::fromJson(
                   m_sim.Call("GET", "/_control/account/mailbox?email=" + Encoded(strEmail).toUtf8()))
            .object();
    }
    // Counts the mails of one kind, so a resend shows as the count going from 1 to 2.
    int Mails(const QString& strEmail, const QString& strKind) {
        int count = 0;
        for (const QJsonValue& mail : Mailbox(strEmail).value("mails").toArray()) {
            count += mail.toString() == strKind ? 1 : 0;
        }
        return count;
    }
    // The captcha label shows a picture from the service (96 x 36; the grey placeholder is 30 high).
    static bool ShowsCaptcha(QLabel* pLabel) { return pLabel->pixmap().size() == QSize(96, 36); }

    // Types through key events instead of setText, so the field reacts as it does to a user. It is
    // cleared first, because a retry finds the earlier text still there.
    void Type(QLineEdit* pEdit, const QString& strText) {
        pEdit->clear();
        QTest::mouseClick(pEdit, Qt::LeftButton);
        QTest::keyClicks(pEdit, strText);
    }

    // Does nothing unless the folder is set. It grabs the whole window, even when given a single
    // widget. A failed save marks the test as failed but returns only from this helper.
    void Shoot(QWidget* pWidget, const QString& strName) {
        const QString folder = QString::fromLocal8Bit(qgetenv("LUMADESK_SHOT_DIR"));
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            QVERIFY(pWidget->window()->grab().save(folder + '/' + strName + ".png"));
        }
    }

    // Answers the next common message box with OK once it is open and returns its text.
    QString AnswerMessageBox(const std::function<void()>& trigger) {
        // The lambdas below hold these locals by reference. poll has to be a named std::function
        // because it passes itself to the next timer.
        QString text;
        std::function<void()> poll;
        poll = [&]() {
            // The cast gives null both when no modal window is open and when the open one is of
            // another type; in either case the poll looks again 50 ms later. The text is read
            // before the click, since OK ends the dialog.
            if (auto* pDialog = qobject_cast<CQZCommonShowDlg*>(QApplication::activeModalWidget())) {
                text = pDialog->findChild<QLabel*>("label")->text();
                QTest::mouseClick(pDialog->findChild<QPushButton*>("pushButton_OK"), Qt::LeftButton);
            } else {
                QTimer::singleShot(50, poll);
            }
        };
        // The timer is armed before the trigger runs, because a modal dialog may keep the trigger
        // from returning until it is closed. The poll then runs inside the dialog's own event loop
        // and closes it. If no box appears within 10 seconds the result is an empty string, which
        // fails the caller's comparison.
        QTimer::singleShot(50, poll);
        trigger();
        (void)QTest::qWaitFor([&text] { return !text.isEmpty(); }, 10000);
        return text;
    }

    // Goes to the sign-up page by its link and returns once a captcha picture is drawn, so that
    // NewestCaptcha can be read next. A failed check here ends only this helper; the calling test
    // goes on, marked as failed.
    void OpenSignUp() {
        LoginPage()->SetPage(DEF_LOGIN_PAGE_ACCOUNT);
        QPushButton* pLink = Child<QPushButton>("pushButton_login_register");
        QVERIFY(pLink->isVisible());
        QTest::mouseClick(pLink, Qt::LeftButton);
        QCOMPARE(LoginPage()->GetPage(), DEF_LOGIN_PAGE_REGISTER);
        QTRY_VERIFY_WITH_TIMEOUT(ShowsCaptcha(R<QLabel>("label_clientcodeshow")), 10000);
    }

    // Fills every field but leaves the terms box alone, since the tests differ on it. The same
    // password goes into both fields, so a mismatch between them is never the cause of a refusal.
    void FillSignUp(const QString& strEmail, const QString& strPassword, const QString& strCode) {
        Type(R<QLineEdit>("lineEdit_email"), strEmail);
        Type(R<QLineEdit>("lineEdit_nickname"), "New User");
        Type(R<QLineEdit>("lineEdit_password"), strPassword);
        Type(R<QLineEdit>("lineEdit_passwordAgain"), strPassword);
        Type(R<QLineEdit>("lineEdit_clientcode"), strCode);
    }

    // Signs in through the fields and waits until the attempt has ended, either on the main page
    // or back on a login page. It doesn't judge the outcome: callers check for the main page or
    // for the error label.
    void SignIn(const QString& strAccount, const QString& strPassword) {
        LoginPage()->SetPage(DEF_LOGIN_PAGE_ACCOUNT);
        QLineEdit* pAccount = Child<QLineEdit>("lineEdit_username");
        QTest::mouseClick(pAccount, Qt::LeftButton);
        pAccount->clear();
        QTest::keyClicks(pAccount, strAccount);
        // The sign-up page has a "lineEdit_password" too, so the search is limited to the sign-in
        // page.
        QLineEdit* pPassword =
            Child<QLineEdit>("lineEdit_password", LoginPage()->findChild<QWidget*>("page_loginshow"));
        pPassword->clear();
        QTest::keyClicks(pPassword, strPassword);
        QTest::mouseClick(Child<QPushButton>("pushButton_login"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(LoginPage()->GetPage() != DEF_LOGIN_PAGE_LOGGING_IN || m_pClient->IsMainPage(), 10000);
    }

private slots:
    // The order matters: the service runs first, then the configuration is written, and only then
    // is the client started.
    void initTestCase() {
        QVERIFY(m_sim.Start());
        QVERIFY(!m_sim.WriteClientConfig(3000).isEmpty());
        QVERIFY(m_sim.DropSignInAdvert());
        globalPrepareE2EClient();
        QVERIFY(globalStartE2EClient(m_pClient));

        // An account whose password the reset test changes.
        QJsonArray accounts = m_sim.Section("accounts").toArray();
        // The section is read, extended and written back whole, so the accounts already in it
        // stay.
        accounts.append(QJsonObject{{"userid", 1000777},
                                    {"email", kResetEmail},
                                    {"password", kOldPassword},
                                    {"name", "Reset"},
                                    {"token", "tk-reset-1"},
                                    {"token_secret", "ts-reset-1"}});
        QVERIFY(m_sim.SetSection("accounts", accounts));
    }

    void cleanupTestCase() { globalStopE2EClient(m_pClient); }

    // Clearing the requests lets each test, and each data row, count from zero and take element
    // [0] as its own first request.
    void init() {
        m_sim.ClearInjections();
        m_sim.ClearRequests();
    }

    // Qt Test calls this after a failed test too. A test may end signed in, as passwordReset does,
    // and the next one expects the sign-in page.
    void cleanup() {
        m_sim.ClearInjections();
        if (m_pClient->IsMainPage()) {
            m_pClient->Logout();
        }
        LoginPage()->SetPage(DEF_LOGIN_PAGE_ACCOUNT);
    }

    void signUpActivateAndSignIn() {
        Shoot(m_pClient, "signin_en");
        OpenSignUp();
        Shoot(m_pClient, "register_input_en");
        FillSignUp(kNewEmail, kNewPassword, NewestCaptcha());
        // A click toggles the box, so this relies on it being unticked when the page opens;
        // untickedTermsSendNothing checks that.
        QTest::mouseClick(R<QCheckBox>("checkBox_agree"), Qt::LeftButton);
        QTest::mouseClick(R<QPushButton>("pushButton_register"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(RegisterPage(), QString("page_registersuccess"), 10000);
        QCOMPARE(R<QLabel>("label_toLoginEmail")->text(),
                 QString("Confirm your registration within 30 minutes\nusing the activation link sent to your "
                         "email\n%1")
                     .arg(kNewEmail));
        Shoot(m_pClient, "register_success_en");
        QCOMPARE(Mails(kNewEmail, "activation"), 1);

        const QJsonArray registers = m_sim.Requests("/us/v4/users/register");
        QCOMPARE(registers.size(), 1);
        // The password is hashed with its leading blank. If the client trimmed it before hashing,
        // the digest in the request would differ and the comparison below would fail.
        const QString digest = Encoded(globalHashPassword(QString::fromUtf8(kNewPassword)));
        // The whole query is compared, so the order of the parameters and the empty mobile and img
        // count as well. The captcha is read again here, which works only because a successful
        // sign-up draws no new one.
        QCOMPARE(registers[0].toObject().value("query").toString(),
                 QString("seq=1&name=New%20User&account=%1&password=%2&mobile=&img=&language=en-US&client_code=%3")
                     .arg(Encoded(kNewEmail), digest, NewestCaptcha()));

        // The resend carries the same digest, so the service accepts it and mails again.
        QTest::mouseClick(R<QPushButton>("pushButton_resendEmail"), Qt::LeftButton);
        // The count is polled because the resend finishes some time after the click.
        QTRY_COMPARE_WITH_TIMEOUT(Mails(kNewEmail, "activation"), 2, 10000);
        QCOMPARE(m_sim.Requests("/us/v4/users/resend_activation_code")[0].toObject().value("query").toString(),
                 QString("seq=1&email=%1&password=%2").arg(Encoded(kNewEmail), digest));
        QVERIFY(R<QPushButton>("pushButton_cannotreciveemail")->isVisible());
        Shoot(m_pClient, "register_resent_en");

        // Not yet activated: the sign-in says so.
        QTest::mouseClick(R<QPushButton>("pushButton_registersuccessBack"), Qt::LeftButton);
        QCOMPARE(LoginPage()->GetPage(), DEF_LOGIN_PAGE_ACCOUNT);
        // SignIn returns after the refusal as well; the label checked next tells why the client is
        // still on the sign-in page.
        SignIn(kNewEmail, kNewPassword);
        QTRY_COMPARE(Child<QLabel>("label_loginerrorshow")->text(), QString("Account not activated"));

        int status = 0;
        // Stands for the user opening the activation link in the mail. The HTTP status comes back
        // through the last argument.
        m_sim.Call("POST", "/_control/account/activate", QJsonDocument(QJsonObject{{"email", kNewEmail}}).toJson(),
                   &status);
        QCOMPARE(status, 200);
        SignIn(kNewEmail, kNewPassword);
        QTRY_COMPARE_WITH_TIMEOUT(m_pClient->IsMainPage(), 1, 10000);
        // Being on the main page doesn't show who is signed in, so the stored user is compared
        // too.
        QCOMPARE(QString::fromStdWString(CQZUserInfoMgr::GetInstance()->GetUserInfo().email), QString(kNewEmail));
    }

    // Each row is one refused sign-up. "sent" tells where the refusal happens: the weak password
    // is stopped in the client and no request goes out, while the other three rows reach the
    // service.
    void signUpRefusals_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("captcha");  // "" for the right one
        QTest::addColumn<int>("status");       // injected on the sign-up request, 0 for none
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("sent");
        QTest::newRow("taken e-mail") << "demo@lumadesk.test"
                                      << "Abcdef12"
                                      << "" << 0 << "The email has been registered" << true;
        QTest::newRow("wrong captcha") << "x1@lumadesk.test"
                                       << "Abcdef12"
                                       << "wrong" << 0 << "Invalid validation code" << true;
        QTest::newRow("weak password") << "x2@lumadesk.test"
                                       << "abcdefgh"
                                       << "" << 0 << "Incorrect password format" << false;
        QTest::newRow("service failure") << "x3@lumadesk.test"
                                         << "Abcdef12"
                                         << "" << 500 << "Send Http Fail" << true;
    }
    void signUpRefusals() {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, captcha);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(bool, sent);
        if (status != 0) {
            // With a count of 1 only the first sign-up request fails, so the second try at the end
            // of the test is answered normally.
            QVERIFY(m_sim.Inject(QJsonObject{{"path", "/us/v4/users/register"}, {"status", status}, {"count", 1}}));
        }
        OpenSignUp();
        // The picture and the number of captcha requests are noted before the attempt, to show
        // later that a new captcha was both fetched and drawn.
        const QImage before = R<QLabel>("label_clientcodeshow")->pixmap().toImage();
        const int captchas = m_sim.Requests("/us/v4/users/validation_code").size();
        FillSignUp(email, password, captcha.isEmpty() ? NewestCaptcha() : captcha);
        QTest::mouseClick(R<QCheckBox>("checkBox_agree"), Qt::LeftButton);
        // An HTTP failure is reported in a message box, which has to be answered before the test
        // can go on. The other refusals appear in the label on the page.
        if (status != 0) {
            QCOMPARE(
                AnswerMessageBox([this] { QTest::mouseClick(R<QPushButton>("pushButton_register"), Qt::LeftButton); }),
                message);
        } else {
            QTest::mouseClick(R<QPushButton>("pushButton_register"), Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(R<QLabel>("label_error")->text(), message, 10000);
            Shoot(m_pClient, "register_error_en");
        }
        // For the weak password the error text is already showing at this point, so a count of 0
        // means the client refused without asking the service.
        QCOMPARE(m_sim.Requests("/us/v4/users/register").size(), sent ? 1 : 0);
        QTRY_COMPARE(RegisterPage(), QString("page_inputUserInfo"));
        if (sent) {
            // A fresh captcha replaces the used one; the typed fields stay for another try.
            QTRY_COMPARE_WITH_TIMEOUT(m_sim.Requests("/us/v4/users/validation_code").size(), captchas + 1, 10000);
            // The size alone isn't enough, because the old picture is 96 x 36 as well; the content
            // has to differ from the one saved before.
            QTRY_VERIFY_WITH_TIMEOUT(ShowsCaptcha(R<QLabel>("label_clientcodeshow")) &&
                                         R<QLabel>("label_clientcodeshow")->pixmap().toImage() != before,
                                     10000);
            QCOMPARE(R<QLineEdit>("lineEdit_clientcode")->text(), QString());
            QCOMPARE(R<QLineEdit>("lineEdit_email")->text(), email);
        }
        // Still usable: a right captcha now goes through to the service.
        m_sim.ClearRequests();
        // The password is typed again for the weak-password row, whose first one would be refused
        // again. The terms box isn't clicked, as a second click would untick it.
        Type(R<QLineEdit>("lineEdit_clientcode"), NewestCaptcha());
        Type(R<QLineEdit>("lineEdit_password"), "Abcdef12");
        Type(R<QLineEdit>("lineEdit_passwordAgain"), "Abcdef12");
        QTest::keyClick(R<QLineEdit>("lineEdit_clientcode"), Qt::Key_Return);
        // Only the arrival of the request is checked, not success: the row with the taken e-mail
        // is refused again.
        QTRY_COMPARE_WITH_TIMEOUT(m_sim.Requests("/us/v4/users/register").size(), 1, 10000);
        // Waits for the answer, so that no sign-up is still under way when the next row starts.
        QTRY_VERIFY_WITH_TIMEOUT(RegisterPage() != QString("page_loading"), 10000);
    }

    // The reset page's captcha is held by the service when the user leaves for the sign-up page, whose own
    // captcha comes at once. The held one, when it comes, changes nothing: the sign-up goes through with the
    // code of the captcha shown, and the reset page shows a captcha of its own when opened again.
    void captchaOfALeftPageChangesNothing() {
        const int iHoldMs = 3000;
        const char* const szCaptcha = "/us/v4/users/validation_code";
        // Only one captcha request is delayed. The reset page uses that up, so the sign-up page's
        // request is answered at once.
        QVERIFY(m_sim.Inject(QJsonObject{{"path", szCaptcha}, {"delay_ms", iHoldMs}, {"count", 1}}));
        LoginPage()->SetPage(DEF_LOGIN_PAGE_ACCOUNT);
        QTest::mouseClick(Child<QPushButton>("pushButton_login_forgotPassword"), Qt::LeftButton);
        QCOMPARE(LoginPage()->GetPage(), DEF_LOGIN_PAGE_FORGOTPASSWORD);
        // The reset page's request must have reached the service before the page is left;
        // otherwise the delay could fall on the sign-up page's request.
        QTRY_COMPARE_WITH_TIMEOUT(m_sim.Requests(szCaptcha).size(), 1, 10000);
        QTest::mouseClick(F<QPushButton>("pushButton_inputEmailBack"), Qt::LeftButton);
        OpenSignUp();
        // Read while the held captcha is not drawn yet: the one the sign-up page shows.
        const QString strCode = NewestCaptcha();
        // Waits until the held reply has arrived: 3000 ms of delay plus 10000 ms to spare. The
        // form is filled in only afterwards, so the sign-up shows that the late reply did no harm.
        QVERIFY(globalWaitHttpIdle(iHoldMs + 10000));
        FillSignUp("held@lumadesk.test", "Abcdef12", strCode);
        QTest::mouseClick(R<QCheckBox>("checkBox_agree"), Qt::LeftButton);
        QTest::mouseClick(R<QPushButton>("pushButton_register"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(RegisterPage(), QString("page_registersuccess"), 10000);

        QTest::mouseClick(R<QPushButton>("pushButton_registersuccessBack"), Qt::LeftButton);
        // Counted just before the reset page is opened again, so one more request proves that it
        // fetches a new captcha instead of showing the late one.
        const int iCaptchas = m_sim.Requests(szCaptcha).size();
        QTest::mouseClick(Child<QPushButton>("pushButton_login_forgotPassword"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_sim.Requests(szCaptcha).size(), iCaptchas + 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(ShowsCaptcha(F<QLabel>("label_clientcodeshow")), 10000);
    }

    // Tries both ways of submitting, the button and Return in the last field, since a disabled
    // button alone wouldn't stop the key.
    void untickedTermsSendNothing() {
        OpenSignUp();
        FillSignUp("x4@lumadesk.test", "Abcdef12", NewestCaptcha());
        QVERIFY(!R<QCheckBox>("checkBox_agree")->isChecked());
        QVERIFY(!R<QPushButton>("pushButton_register")->isEnabled());
        QTest::mouseClick(R<QPushButton>("pushButton_register"), Qt::LeftButton);
        QTest::keyClick(R<QLineEdit>("lineEdit_clientcode"), Qt::Key_Return);
        // A request sent by mistake would need a moment to reach the service, so the count of 0
        // means something only once the client is idle.
        QVERIFY(globalWaitHttpIdle());
        QCOMPARE(m_sim.Requests("/us/v4/users/register").size(), 0);
        QCOMPARE(RegisterPage(), QString("page_inputUserInfo"));
    }

    // Runs from the old password to the new one in a single test, as each step needs the one
    // before: the code exists only after the e-mail step, and the new password works only after
    // the code is accepted.
    void passwordReset() {
        // The old password works before the reset.
        SignIn(kResetEmail, kOldPassword);
        QTRY_COMPARE_WITH_TIMEOUT(m_pClient->IsMainPage(), 1, 10000);
        m_pClient->Logout();

        LoginPage()->SetPage(DEF_LOGIN_PAGE_ACCOUNT);
        QTest::mouseClick(Child<QPushButton>("pushButton_login_forgotPassword"), Qt::LeftButton);
        QCOMPARE(LoginPage()->GetPage(), DEF_LOGIN_PAGE_FORGOTPASSWORD);
        QTRY_VERIFY_WITH_TIMEOUT(ShowsCaptcha(F<QLabel>("label_clientcodeshow")), 10000);
        Shoot(m_pClient, "reset_email_en");
        // The address is typed with a blank on each side. The label on the next page and the final
        // request are both expected to hold it without them.
        Type(F<QLineEdit>("lineEdit_email"), QString(" %1 ").arg(kResetEmail));
        Type(F<QLineEdit>("lineEdit_clientcode"), NewestCaptcha());
        QTest::mouseClick(F<QPushButton>("pushButton_inputEmailNext"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(ForgotPage(), QString("page_inputEmailCode"), 10000);
        QCOMPARE(F<QLabel>("label_tipSecurityCode")->text(),
                 QString("Security code has been sent to your email\n%1 \nPlease verify the code within 10 minutes")
                     .arg(kResetEmail));
        Shoot(m_pClient, "reset_code_en");
        const QString code = Mailbox(kResetEmail).value("reset_code").toString();
        // Also catches a missing code, which would come back as an empty string.
        QCOMPARE(code.size(), 6);

        // A wrong code is refused under the fields, which keep their values.
        Type(F<QLineEdit>("lineEdit_securityCode"), "000000" == code ? "111111" : "000000");
        Type(F<QLineEdit>("lineEdit_securitycode_password"), kResetPassword);
        Type(F<QLineEdit>("lineEdit_lineEdit_securitycode_passwordAgain"), kResetPassword);
        QTest::mouseClick(F<QPushButton>("pushButton_inputSecurityCodeResetPassword"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(F<QLabel>("label_error_securitycode")->text(), QString("Invalid validation code"),
                                  10000);
        QCOMPARE(ForgotPage(), QString("page_inputEmailCode"));
        Shoot(m_pClient, "reset_code_error_en");

        // Only the code is typed again. The two password fields must still hold their text from
        // the refused attempt, or this submit couldn't succeed.
        Type(F<QLineEdit>("lineEdit_securityCode"), code);
        QTest::keyClick(F<QLineEdit>("lineEdit_lineEdit_securitycode_passwordAgain"), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(ForgotPage(), QString("page_resetSuccess"), 10000);
        Shoot(m_pClient, "reset_success_en");
        // The last request is taken because the attempt with the wrong code may be recorded before
        // it.
        const QJsonArray resets = m_sim.Requests("/us/v4/users/reset_pwd");
        QCOMPARE(resets.last().toObject().value("query").toString(),
                 QString("seq=1&account=%1&password=%2&email_code=%3")
                     .arg(Encoded(kResetEmail), Encoded(globalHashPassword(QString::fromUtf8(kResetPassword))), code));
        QTest::mouseClick(F<QPushButton>("pushButton_resetpasswordsuccessReturn"), Qt::LeftButton);
        QCOMPARE(LoginPage()->GetPage(), DEF_LOGIN_PAGE_ACCOUNT);

        // The old password is tried first, while the client is still signed out; the new one then
        // signs in and cleanup logs out.
        SignIn(kResetEmail, kOldPassword);
        QTRY_COMPARE_WITH_TIMEOUT(Child<QLabel>("label_loginerrorshow")->text(), QString("Invalid user id or password"),
                                  10000);
        QCOMPARE(m_pClient->IsMainPage(), 0);
        SignIn(kResetEmail, kResetPassword);
        QTRY_COMPARE_WITH_TIMEOUT(m_pClient->IsMainPage(), 1, 10000);
    }

    // The pages in Simplified Chinese: translated and, on the screenshots, nothing cut off.
    void pagesInChinese() {
        QTranslator translator;
        QVERIFY(translator.load(":/QM/Resources/qm/zh-rCH.qm"));
        QCoreApplication::installTranslator(&translator);
        Shoot(m_pClient, "signin_zh");
        OpenSignUp();
        // Polled because the widgets take up the new language through events, which may be handled
        // only after installTranslator returns.
        QTRY_COMPARE(R<QLabel>("label")->text(), QString::fromUtf8("注册 Nimbo 账号"));
        // The error label is shown by hand with a long message, so the screenshot tells whether
        // the translation fits.
        R<QLabel>("label_error")->show();
        R<QLabel>("label_error")
            ->setText(QCoreApplication::translate("CUIQZRegister", "Incorrect password format(length between 8-16)"));
        Shoot(m_pClient, "register_input_zh");
        // The success and loading pages are opened by index, so this part depends on their order
        // in the stack: 1 is success and 2 is loading.
        R<QStackedWidget>("stackedWidget")->setCurrentIndex(1);
        Shoot(m_pClient, "register_success_zh");
        R<QStackedWidget>("stackedWidget")->setCurrentIndex(2);
        Shoot(m_pClient, "register_loading_zh");
        LoginPage()->SetPage(DEF_LOGIN_PAGE_FORGOTPASSWORD);
        QTRY_VERIFY_WITH_TIMEOUT(ShowsCaptcha(F<QLabel>("label_clientcodeshow")), 10000);
        QCOMPARE(F<QPushButton>("pushButton_inputEmailNext")->text(), QString::fromUtf8("下一步"));
        Shoot(m_pClient, "reset_email_zh");
        for (int page = 1; page <= 2; ++page) {
            F<QStackedWidget>("stackedWidget")->setCurrentIndex(page);
            Shoot(m_pClient, QString("reset_page%1_zh").arg(page));
        }
        // The translator is a local object and the later tests share the application, so it is
        // taken out again; the check below waits for the English text to return.
        QCoreApplication::removeTranslator(&translator);
        QTRY_COMPARE(R<QLabel>("label")->text(), QString("Sign up for Nimbo"));
    }

    // Last: no log holds a password digest of this run.
    void noSecretsInLogs() {
        QList<QByteArray> secrets;
        // Each digest is searched for both as it is and percent-encoded, because a logged request
        // address would hold the encoded form.
        for (const char* szPassword : {kNewPassword, kOldPassword, kResetPassword}) {
            const QString digest = globalHashPassword(QString::fromUtf8(szPassword));
            secrets << digest.toUtf8() << Encoded(digest).toUtf8();
        }
        // The blank is trimmed so that "Fresh-2026" is found whether or not a log kept the blank
        // in front of it.
        secrets << QByteArray(kNewPassword).trimmed() << kResetPassword;
        const QString error = globalFindSecretInFiles({QDir::homePath()}, secrets);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
};

// The tests use real widgets, so they need the QApplication that this macro creates.
QTEST_MAIN(TestE2ERegister)
#include "tst_e2e_register.moc"
