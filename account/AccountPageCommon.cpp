/*
 * Holds no state of its own: each call builds its result afresh from the constants below or from
 * the client configuration, so no order of calls is needed. The dot functions overwrite the style
 * sheets of widgets that stay the caller's, while the style text, the image and the addresses are
 * returned by value. Both page addresses pass through one helper, which joins a configured host
 * with a path and then forces the scheme.
 */
#include "AccountPageCommon.h"

#include <QColor>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QWidget>

#include "ClientConfig.h"

namespace {

// Rules with a # match the object names set on the widgets, so renaming a widget silently loses
// its look. The password frames draw the border themselves, which is why the line edits inside
// them have theirs removed. The four numbers after a border-image are cuts from the top, right,
// bottom and left: one picture holds several states side by side, and "0 48 0 0" leaves out the
// right 48 pixels.
const char* const kPageStyleSheet =
    "QLabel,QLineEdit,QPushButton,QCheckBox{font-family:\"微软雅黑\";}"
    "QLineEdit{border:1px solid rgb(224,224,224);border-radius:4px;color:rgb(80,80,80);padding-left:15px;"
    "font-size:14px;background:#FFFFFF;}"
    "#widget_password,#widget_passwordAgain,#widget_securitycode_password,#widget_securitycode_passwordAgain{"
    "border:1px solid rgb(224,224,224);border-radius:4px;background:#FFFFFF;}"
    "#widget_password QLineEdit,#widget_passwordAgain QLineEdit,#widget_securitycode_password QLineEdit,"
    "#widget_securitycode_passwordAgain QLineEdit{border:none;border-radius:0px;}"
    "#label{font-size:18px;color:rgb(80,80,80);}"
    "#label_error,#label_error_securitycode{font-size:13px;color:rgb(230,80,70);}"
    "#label_2{font-size:16px;color:rgb(80,80,80);}"
    "#label_toLoginEmail,#label_tipSecurityCode{font-size:13px;color:rgb(115,115,115);}"
    "#label_toLoginEmail_2{font-size:13px;color:rgb(115,115,115);}"
    "#label_clientcodeshow{border:1px solid rgb(224,224,224);border-radius:4px;}"
    "#pushButton_register,#pushButton_inputEmailNext,#pushButton_inputSecurityCodeResetPassword,"
    "#pushButton_resetpasswordsuccessReturn{background-color:#30C67E;border:none;border-radius:4px;color:#FFFFFF;"
    "font-size:16px;}"
    "#pushButton_register:hover,#pushButton_inputEmailNext:hover,#pushButton_inputSecurityCodeResetPassword:hover,"
    "#pushButton_resetpasswordsuccessReturn:hover{background-color:#2BB271;}"
    "#pushButton_register:disabled{background-color:#A9E6C7;}"
    "#pushButton_theTermsOfUse,#pushButton_resendEmail,#pushButton_cannotreciveemail{border:none;"
    "background:transparent;color:rgb(0,158,147);text-decoration:underline;font-size:13px;padding:0px;}"
    "QCheckBox{font-size:13px;color:rgb(115,115,115);}"
    "QCheckBox::indicator{width:12px;height:12px;}"
    "QCheckBox::indicator:unchecked{border-image:url(:/QZClient/Resources/checkbox_common.png) 0 48 0 0;}"
    "QCheckBox::indicator:checked{border-image:url(:/QZClient/Resources/checkbox_common.png) 0 24 0 24;}"
    "#pushButton_inputInfoBack,#pushButton_registersuccessBack,#pushButton_inputEmailBack,"
    "#pushButton_inputSecurityCodeBack,#pushButton_resetpasswordSuccessBack{border:none;"
    "border-image:url(:/QZClient/Resources/login_back.png) 0 24 0 0;}"
    "#pushButton_inputInfoBack:hover,#pushButton_registersuccessBack:hover,#pushButton_inputEmailBack:hover,"
    "#pushButton_inputSecurityCodeBack:hover,#pushButton_resetpasswordSuccessBack:hover{"
    "border-image:url(:/QZClient/Resources/login_back.png) 0 0 0 24;}"
    "#pushButton_seePassword,#pushButton_seePasswordAgain,#pushButton_securitycode_seePassword,"
    "#pushButton_securitycode_seePasswordAgain{border:none;"
    "border-image:url(:/QZClient/Resources/login_see_password.png) 0 20 0 0;}"
    "#pushButton_seePassword:checked,#pushButton_seePasswordAgain:checked,"
    "#pushButton_securitycode_seePassword:checked,#pushButton_securitycode_seePasswordAgain:checked{"
    "border-image:url(:/QZClient/Resources/login_see_password.png) 0 0 0 20;}";

QString DotStyle(int iImage) {
    return QStringLiteral("border-image: url(:/loadingstate_dot_imgs/Resources/loadingstate_dot_imgs/%1.png);")
        .arg(iImage);
}

// An https address of a configured host and a path (and query) on it.
QUrl HostUrl(const char* szHostKey, const QString& strPathAndQuery) {
    QUrl url(CClientConfig::GetInstance().GetValue(QLatin1String(szHostKey)) + strPathAndQuery);
    // Set after parsing, so it replaces whatever scheme the configured host carries.
    url.setScheme(QStringLiteral("https"));
    return url;
}

}  // namespace

QString globalAccountPageStyleSheet() {
    // The sheet contains a font name outside ASCII, so it has to be read as UTF-8.
    return QString::fromUtf8(kPageStyleSheet);
}

void globalSetLoadingDots(QWidget* pDot1, QWidget* pDot2, QWidget* pDot3, int iPhase) {
    // Images per phase: 1 the current dot, 2 the one before it, 3 the remaining one.
    static const int kImages[3][3] = {{1, 3, 2}, {2, 1, 3}, {3, 2, 1}};
    // The C++ remainder keeps the sign, so a negative phase needs the extra step: -1 gives -1,
    // then 2, then 2, and the table index stays within 0 to 2.
    const int phase = ((iPhase % 3) + 3) % 3;
    // In phase 1 the row is 2, 1, 3: the second dot is current, the first was so before it, and
    // the third remains.
    pDot1->setStyleSheet(DotStyle(kImages[phase][0]));
    pDot2->setStyleSheet(DotStyle(kImages[phase][1]));
    pDot3->setStyleSheet(DotStyle(kImages[phase][2]));
}

// The order 1, 2, 3 is none of the rows in the phase table, so this look cannot be had from
// globalSetLoadingDots.
void globalSetLoadingDotsStart(QWidget* pDot1, QWidget* pDot2, QWidget* pDot3) {
    pDot1->setStyleSheet(DotStyle(1));
    pDot2->setStyleSheet(DotStyle(2));
    pDot3->setStyleSheet(DotStyle(3));
}

QImage globalMakeCaptchaPlaceholder(int iWidth) {
    // A width of 0 or less would make a null image, so at least one pixel is kept.
    QImage image(qMax(iWidth, 1), DEF_ACCOUNT_PAGE_CAPTCHA_PLACEHOLDER_HEIGHT, QImage::Format_ARGB32);
    image.fill(QColor(216, 216, 216));
    return image;
}

QValidator* globalMakeNoIdeographValidator(QObject* pParent) {
    // The validator matches the whole text, so one ideograph anywhere refuses it. Empty text
    // passes, and the length is not checked here. The parent owns the validator.
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\\x{4E00}-\\x{9FA5}]*")), pParent);
}

QUrl globalGetTermsOfUseUrl() {
    return HostUrl("Hosts/Site", QStringLiteral("/nimbo/tou"));
}

QUrl globalGetNoActivationMailHelpUrl() {
    return HostUrl("Hosts/Help", QStringLiteral("/result/nomail?lang=en"));
}
