#pragma once
// What the sign-up page and the password-reset pages share: their look, the three loading dots, the grey
// captcha placeholder, the rule of the new-password boxes and the web pages they link to.

#include <QImage>
#include <QString>
#include <QUrl>

class QLineEdit;
class QValidator;
class QObject;
class QWidget;

// How long a page's error message stays, and the pace of the loading dots.
#define DEF_ACCOUNT_PAGE_ERROR_SHOW_MS 3000
#define DEF_ACCOUNT_PAGE_LOADING_STEP_MS 300
// Length range of a new password.
#define DEF_REGISTER_PASSWORD_MIN 8
#define DEF_REGISTER_PASSWORD_MAX 16
// Height of the grey placeholder shown while a captcha is on its way.
#define DEF_ACCOUNT_PAGE_CAPTCHA_PLACEHOLDER_HEIGHT 30

// The style sheet of both pages (the sign-in card draws their white background); each page adds the
// rules of its own title and password-format labels.
QString globalAccountPageStyleSheet();

// Sets the three dots for the phase (0 to 2) of the loading animation.
void globalSetLoadingDots(QWidget* pDot1, QWidget* pDot2, QWidget* pDot3, int iPhase);
// The dots as the loading page first shows them.
void globalSetLoadingDotsStart(QWidget* pDot1, QWidget* pDot2, QWidget* pDot3);

// The grey image shown in place of a captcha while it is on its way (or could not be fetched).
QImage globalMakeCaptchaPlaceholder(int iWidth);

// A validator that refuses CJK ideographs (U+4E00 to U+9FA5) in a password box.
QValidator* globalMakeNoIdeographValidator(QObject* pParent);

// The terms of use and the help page about missing activation mails, on the maker's hosts of the
// configuration, always over https.
QUrl globalGetTermsOfUseUrl();
QUrl globalGetNoActivationMailHelpUrl();
