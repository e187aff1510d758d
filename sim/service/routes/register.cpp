// Sign-up and password reset: "v4/users/validation_code" draws a captcha at request time and ties it to
// a session cookie; "v4/users/register", "v4/users/request_reset_pwd" check that captcha (each captcha
// answers one request), "v4/users/resend_activation_code" mails the activation link again and
// "v4/users/reset_pwd" sets a new password with the mailed code. Accounts made here keep only the
// password digest the client sent ("password_digest"). Control calls play the user's mailbox: they read
// the newest captcha's text, activate an account and read the mails it received.
#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <httplib.h>

#include "Routes.h"
#include "SimReply.h"
#include "SimRequest.h"
#include "SimRouter.h"

namespace {

// Serves the captcha, sign-up, activation-mail and password-reset calls, with all data kept as
// JSON in the shared state: captcha texts by session in "captcha_sessions", the last one drawn in
// "captcha_newest", and people in "accounts". A client first draws a captcha, then sends its
// cookie and text with a sign-up or a reset request; the reset request stores a code on the
// account, which the final reset call consumes. Handlers change the state only inside Update
// callbacks, usually through UpdateAccountByEmail, and send the reply after the callback has
// returned. The codes below are what those replies carry when a step is refused.
const char* const kCodeAccountFormat = "20251";
const char* const kCodeUnknownAccount = "20253";
const char* const kCodeEmailTaken = "20254";
const char* const kCodeNoPassword = "20260";
const char* const kCodeWrongPassword = "20261";
const char* const kCodeWrongCaptcha = "40111";
const char* const kCodeNoCaptcha = "40112";
const char* const kCodeWrongEmailCode = "40120";
const char* const kCodeAlreadyActivated = "40114";

// The captcha handler sets the cookie under this name and CookieSession looks it up, so both sides
// have to use this one constant.
const char* const kCookieName = "captcha_session";
// A mailed reset code is good for ten minutes.
const qint64 kResetCodeLifetimeMs = 10 * 60 * 1000;

// 5 x 7 glyphs of the captcha's digits, one row per byte (the low five bits, the highest bit leftmost).
const unsigned char kDigitGlyphs[10][7] = {
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
};
// These four sizes depend on each other. Four digits of 5 * 3 = 15 pixels with three gaps of 6
// take 78 of the 96 columns, and a glyph of 7 * 3 = 21 rows leaves DrawCaptcha 36 - 21 - 7 = 8
// possible heights. A larger scale or a lower picture can bring that count to zero or push pixels
// outside the image.
const int kCaptchaDigits = 4;
const int kGlyphScale = 3;
const int kCaptchaWidth = 96;
const int kCaptchaHeight = 36;

// Wall-clock time since the epoch, so that an expiry stored in the state can be compared by a
// later request.
qint64 NowMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

// Each word is 32 random bits padded to eight hex digits, so the length is fixed at 8 * iWords:
// 0x1F becomes "0000001f", and RandomHex(4) gives 32 characters.
QString RandomHex(int iWords) {
    QString text;
    for (int i = 0; i < iWords; ++i) {
        text += QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    }
    return text;
}

// The captcha picture of the digits: dark glyphs at jittered heights over a light ground with noise lines.
QByteArray DrawCaptcha(const QString& strDigits) {
    // Placement and noise use the global generator, while the digits, session ids and tokens come
    // from the system one.
    QRandomGenerator* pRandom = QRandomGenerator::global();
    QImage image(kCaptchaWidth, kCaptchaHeight, QImage::Format_RGB32);
    image.fill(qRgb(238, 244, 243));
    for (int n = 0; n < 3; ++n) {
        const int y0 = pRandom->bounded(kCaptchaHeight);
        const int y1 = pRandom->bounded(kCaptchaHeight);
        for (int x = 0; x < kCaptchaWidth; ++x) {
            // Since x stays below the width, y lies between y0 and y1 and inside the picture. With
            // y0 = 30 and y1 = 6, column 48 gets 30 + (-24 * 48) / 96 = 18. The multiplication has
            // to come before the division, or the integer quotient would be 0 in each column.
            image.setPixel(x, y0 + (y1 - y0) * x / kCaptchaWidth, qRgb(150, 200, 195));
        }
    }
    const int glyphWidth = 5 * kGlyphScale;
    const int gap = 6;
    // Centres the row of digits: (96 - 60 - 18) / 2 = 9, so the digits start at columns 9, 30, 51
    // and 72 and the last ends 9 columns short of the right edge.
    int left = (kCaptchaWidth - kCaptchaDigits * glyphWidth - (kCaptchaDigits - 1) * gap) / 2;
    for (const QChar c : strDigits) {
        // The text must hold decimal digits only: digitValue() gives -1 for other characters,
        // which would index before the table.
        const unsigned char* pGlyph = kDigitGlyphs[c.digitValue()];
        // The top lies between 4 and 11, so the lowest glyph row ends at 11 + 20 = 31, within the
        // 36 rows.
        const int top = 4 + pRandom->bounded(kCaptchaHeight - 7 * kGlyphScale - 7);
        for (int row = 0; row < 7; ++row) {
            for (int column = 0; column < 5; ++column) {
                // Column 0 tests bit 4 and column 4 tests bit 0, which draws the highest of the
                // five bits at the left. Each set bit becomes a block of 3 x 3 pixels.
                if ((pGlyph[row] >> (4 - column)) & 1) {
                    for (int dy = 0; dy < kGlyphScale; ++dy) {
                        for (int dx = 0; dx < kGlyphScale; ++dx) {
                            image.setPixel(left + column * kGlyphScale + dx, top + row * kGlyphScale + dy,
                                           qRgb(0, 110, 104));
                        }
                    }
                }
            }
        }
        left += glyphWidth + gap;
    }
    QByteArray png;
    // The buffer writes straight into png, which therefore has to be declared first and outlive
    // it.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Gives the captcha session id from the Cookie header, or an empty string when the cookie is
// absent. From "a=1; captcha_session=00ab" it returns "00ab"; if the name occurs twice, the first
// one counts.
QString CookieSession(const httplib::Request& request) {
    const QString cookies = QString::fromStdString(request.get_header_value("Cookie"));
    for (const QString& part : cookies.split(QLatin1Char(';'))) {
        const QString item = part.trimmed();
        // Including the "=" in the comparison keeps a longer name that merely begins the same way
        // from matching.
        if (item.startsWith(QLatin1String(kCookieName) + QLatin1Char('='))) {
            return item.mid(int(qstrlen(kCookieName)) + 1);
        }
    }
    return QString();
}

// Checks the code against the captcha of the request's session and uses the captcha up: "" when it
// matched, else the service's code.
QString TakeCaptcha(CSimContext& context, const httplib::Request& request, const QString& strCode) {
    const QString session = CookieSession(request);
    QString expected;
    // Lookup and removal share one Update, so two requests with the same session can't both find
    // the captcha. It is removed before the text is compared: a wrong answer uses it up too, and
    // the client has to draw a new one.
    context.state.Update([&](QJsonObject& root) {
        QJsonObject sessions = root.value(QStringLiteral("captcha_sessions")).toObject();
        expected = sessions.value(session).toString();
        sessions.remove(session);
        // toObject() returned a copy, so the removal reaches the state only through this insert.
        root.insert(QStringLiteral("captcha_sessions"), sessions);
    });
    // An absent cookie, an unknown session and a captcha already used all get the same code.
    if (session.isEmpty() || expected.isEmpty()) {
        return QLatin1String(kCodeNoCaptcha);
    }
    return strCode.compare(expected, Qt::CaseInsensitive) == 0 ? QString() : QLatin1String(kCodeWrongCaptcha);
}

// Runs fn on the account with that e-mail (case-insensitive) under the state's lock; false when none.
bool UpdateAccountByEmail(CSimContext& context, const QString& strEmail, const std::function<void(QJsonObject&)>& fn) {
    // Only the first matching account is passed to fn, which therefore runs at most once. Callers
    // use its captured variables to carry a result out and the return value to tell an unknown
    // account apart.
    bool found = false;
    context.state.Update([&](QJsonObject& root) {
        QJsonArray accounts = root.value(QStringLiteral("accounts")).toArray();
        for (int i = 0; i < accounts.size(); ++i) {
            QJsonObject account = accounts[i].toObject();
            if (account.value(QStringLiteral("email")).toString().compare(strEmail, Qt::CaseInsensitive) == 0) {
                fn(account);
                // fn worked on a copy; without writing it back here, and the array back into root
                // below, its changes would be lost.
                accounts[i] = account;
                found = true;
                break;
            }
        }
        root.insert(QStringLiteral("accounts"), accounts);
    });
    return found;
}

bool IsEmail(const QString& strText) {
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[A-Za-z]{2,63}$"));
    return pattern.match(strText).hasMatch();
}

// Adds to the end, so the list runs from oldest to newest, and starts one if the account has none.
// It changes only the object it is given; the caller has to store that object in the state.
void AppendMail(QJsonObject& account, const QString& strKind) {
    QJsonArray mails = account.value(QStringLiteral("mails")).toArray();
    mails.append(strKind);
    account.insert(QStringLiteral("mails"), mails);
}

// On false the 400 reply is already written and object is untouched, so the caller just returns.
// An empty body, broken JSON and a JSON array are all refused this way.
bool ReadJsonBody(const httplib::Request& request, httplib::Response& response, QJsonObject& object) {
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(request.body));
    if (!document.isObject()) {
        SimReplyJson(response, QJsonObject{{QStringLiteral("error"), QStringLiteral("body is not an object")}}, 400);
        return false;
    }
    object = document.object();
    return true;
}

}  // namespace

// The handlers keep a reference to the router's context and use it on later requests, so the
// context has to live as long as they can be called.
void RegisterRegisterRoutes(CSimRouter& router) {
    CSimContext& context = router.Context();

    router.Api("GET", "v4/users/validation_code", ESimAuth::None,
               [&context](const httplib::Request&, httplib::Response& response) {
                   QString digits;
                   for (int i = 0; i < kCaptchaDigits; ++i) {
                       // The captcha is built as text, digit by digit, so leading zeros such as
                       // "0042" survive.
                       digits += QChar(QLatin1Char(char('0' + QRandomGenerator::system()->bounded(10))));
                   }
                   const QString session = RandomHex(4);
                   // Each session keeps its own captcha, while "captcha_newest" is a single value
                   // that the next draw overwrites, whoever asks. TakeCaptcha doesn't clear it, so
                   // the control call can still read a captcha that has been used.
                   context.state.Update([&](QJsonObject& root) {
                       QJsonObject sessions = root.value(QStringLiteral("captcha_sessions")).toObject();
                       sessions.insert(session, digits);
                       root.insert(QStringLiteral("captcha_sessions"), sessions);
                       root.insert(QStringLiteral("captcha_newest"), digits);
                   });
                   // Secure makes a client return the cookie over HTTPS only; without it the
                   // follow-up request is answered with kCodeNoCaptcha.
                   response.set_header("Set-Cookie", QStringLiteral("%1=%2; Path=/; Secure; HttpOnly")
                                                         .arg(QLatin1String(kCookieName), session)
                                                         .toStdString());
                   const QByteArray png = DrawCaptcha(digits);
                   response.set_content(png.constData(), size_t(png.size()), "image/png");
               });

    router.Api(
        "PUT", "v4/users/register", ESimAuth::None,
        [&context](const httplib::Request& request, httplib::Response& response) {
            const typeSimQueryItems items = SimQueryItems(request);
            // The captcha is settled before the other fields are looked at, so a sign-up refused
            // for its e-mail or password still costs the client its captcha.
            const QString captchaError = TakeCaptcha(context, request, SimQueryValue(items, "client_code"));
            if (!captchaError.isEmpty()) {
                SimReplyEnvelope(response, captchaError, QStringLiteral("invalid validation code"));
                return;
            }
            const QString email = SimQueryValue(items, "account");
            const QString digest = SimQueryValue(items, "password");
            if (!IsEmail(email)) {
                SimReplyEnvelope(response, kCodeAccountFormat, QStringLiteral("account format incorrect"));
                return;
            }
            if (digest.isEmpty()) {
                SimReplyEnvelope(response, kCodeNoPassword, QStringLiteral("password is empty"));
                return;
            }
            bool taken = false;
            // The duplicate check, the choice of id and the insertion happen in one Update; split
            // up, two simultaneous sign-ups could take the same e-mail or the same id.
            context.state.Update([&](QJsonObject& root) {
                QJsonArray accounts = root.value(QStringLiteral("accounts")).toArray();
                // Ids continue from the highest in use and start at 1000001: with 1000001 and
                // 1000007 present, the next is 1000008.
                qint64 lastId = 1000000;
                for (const QJsonValue& value : accounts) {
                    const QJsonObject account = value.toObject();
                    taken = taken ||
                            account.value(QStringLiteral("email")).toString().compare(email, Qt::CaseInsensitive) == 0;
                    lastId = qMax(lastId, account.value(QStringLiteral("userid")).toInteger());
                }
                if (taken) {
                    // Leaves only the callback, with root unchanged; the refusal is sent after
                    // Update, where taken is tested again.
                    return;
                }
                // The flag "activated" is written out as false because the resend call treats an
                // account without it as activated.
                QJsonObject account{{QStringLiteral("userid"), double(lastId + 1)},
                                    {QStringLiteral("email"), email},
                                    {QStringLiteral("password_digest"), digest},
                                    {QStringLiteral("name"), SimQueryValue(items, "name")},
                                    {QStringLiteral("mobile"), SimQueryValue(items, "mobile")},
                                    {QStringLiteral("img"), SimQueryValue(items, "img")},
                                    {QStringLiteral("language"), SimQueryValue(items, "language")},
                                    {QStringLiteral("token"), QStringLiteral("tk-") + RandomHex(4)},
                                    {QStringLiteral("token_secret"), QStringLiteral("ts-") + RandomHex(4)},
                                    {QStringLiteral("activated"), false}};
                // Has to come before the append, which stores a copy of the account as it is at
                // that moment.
                AppendMail(account, QStringLiteral("activation"));
                accounts.append(account);
                root.insert(QStringLiteral("accounts"), accounts);
            });
            if (taken) {
                SimReplyEnvelope(response, kCodeEmailTaken, QStringLiteral("the email has been registered"));
                return;
            }
            SimReplyOk(response);
        });

    router.Api("PUT", "v4/users/resend_activation_code", ESimAuth::None,
               [&context](const httplib::Request& request, httplib::Response& response) {
                   const typeSimQueryItems items = SimQueryItems(request);
                   const QString digest = SimQueryValue(items, "password");
                   QString code = QLatin1String(kSimCodeOk);
                   const bool found =
                       UpdateAccountByEmail(context, SimQueryValue(items, "email"), [&](QJsonObject& account) {
                           // The password is compared first, so a caller with a wrong one isn't
                           // told whether the account is activated. An account lacking the
                           // "activated" field counts as active and gets no mail.
                           if (account.value(QStringLiteral("password_digest")).toString() != digest) {
                               code = QLatin1String(kCodeWrongPassword);
                           } else if (account.value(QStringLiteral("activated")).toBool(true)) {
                               code = QLatin1String(kCodeAlreadyActivated);
                           } else {
                               AppendMail(account, QStringLiteral("activation"));
                           }
                       });
                   SimReplyEnvelope(response, found ? code : QLatin1String(kCodeUnknownAccount), QString());
               });

    router.Api("PUT", "v4/users/request_reset_pwd", ESimAuth::None,
               [&context](const httplib::Request& request, httplib::Response& response) {
                   const typeSimQueryItems items = SimQueryItems(request);
                   const QString captchaError = TakeCaptcha(context, request, SimQueryValue(items, "client_code"));
                   if (!captchaError.isEmpty()) {
                       SimReplyEnvelope(response, captchaError, QStringLiteral("invalid validation code"));
                       return;
                   }
                   // Padded to six digits and kept as text: 42 becomes "000042", which is also how
                   // reset_pwd compares it.
                   const QString resetCode =
                       QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QLatin1Char('0'));
                   const bool found =
                       UpdateAccountByEmail(context, SimQueryValue(items, "account"), [&](QJsonObject& account) {
                           // A new request overwrites the previous code and its expiry, so only
                           // the latest mailed code works.
                           account.insert(QStringLiteral("reset_code"), resetCode);
                           account.insert(QStringLiteral("reset_expires_ms"), double(NowMs() + kResetCodeLifetimeMs));
                           AppendMail(account, QStringLiteral("reset"));
                       });
                   if (!found) {
                       SimReplyEnvelope(response, kCodeUnknownAccount, QStringLiteral("account does not exist"));
                       return;
                   }
                   SimReplyOk(response);
               });

    router.Api("PUT", "v4/users/reset_pwd", ESimAuth::None,
               [&context](const httplib::Request& request, httplib::Response& response) {
                   const typeSimQueryItems items = SimQueryItems(request);
                   const QString digest = SimQueryValue(items, "password");
                   const QString emailCode = SimQueryValue(items, "email_code");
                   QString code = QLatin1String(kSimCodeOk);
                   const bool found =
                       UpdateAccountByEmail(context, SimQueryValue(items, "account"), [&](QJsonObject& account) {
                           // An account with no pending reset reads as an empty code; the
                           // isEmpty() test below keeps an empty "email_code" from matching it.
                           // The lifetime ends at the stored millisecond itself: a code made at
                           // 1000000 is accepted up to 1599999 and refused from 1600000.
                           const QString expected = account.value(QStringLiteral("reset_code")).toString();
                           if (expected.isEmpty() || emailCode != expected ||
                               NowMs() >= qint64(account.value(QStringLiteral("reset_expires_ms")).toDouble())) {
                               code = QLatin1String(kCodeWrongEmailCode);
                           } else if (digest.isEmpty()) {
                               // The code stays stored here, so the client can repeat the call
                               // with a password until it expires.
                               code = QLatin1String(kCodeNoPassword);
                           } else {
                               // The new password replaces the old one, whichever form it had.
                               account.remove(QStringLiteral("password"));
                               account.insert(QStringLiteral("password_digest"), digest);
                               // Dropping the code makes it good for one reset.
                               account.remove(QStringLiteral("reset_code"));
                               account.remove(QStringLiteral("reset_expires_ms"));
                           }
                       });
                   SimReplyEnvelope(response, found ? code : QLatin1String(kCodeUnknownAccount), QString());
               });

    // The text of the newest captcha drawn: {"text": "1234"}.
    router.Raw("GET", "/_control/captcha", [&context](const httplib::Request&, httplib::Response& response) {
        SimReplyJson(response,
                     QJsonObject{{QStringLiteral("text"), context.state.Section(QStringLiteral("captcha_newest"))}});
    });

    // The user follows the activation link: {"email": ...}.
    router.Raw(
        "POST", "/_control/account/activate", [&context](const httplib::Request& request, httplib::Response& response) {
            QJsonObject body;
            if (!ReadJsonBody(request, response, body)) {
                return;
            }
            // Activating an account twice succeeds both times; only an unknown e-mail gives false
            // and 404.
            const bool found =
                UpdateAccountByEmail(context, body.value(QStringLiteral("email")).toString(),
                                     [](QJsonObject& account) { account.insert(QStringLiteral("activated"), true); });
            SimReplyJson(response, QJsonObject{{QStringLiteral("ok"), found}}, found ? 200 : 404);
        });

    // The account's mailbox: ?email=...; {"mails": ["activation", "reset", ...], "reset_code": "123456"}.
    router.Raw("GET", "/_control/account/mailbox",
               [&context](const httplib::Request& request, httplib::Response& response) {
                   QJsonObject mailbox;
                   // Uses the update helper just to read: the callback copies the values out under
                   // the lock and the account is written back unchanged. An unknown e-mail gives
                   // an empty object with 404, and "reset_code" is "" when no reset is pending.
                   const bool found = UpdateAccountByEmail(
                       context, QString::fromStdString(request.get_param_value("email")), [&](QJsonObject& account) {
                           mailbox.insert(QStringLiteral("mails"), account.value(QStringLiteral("mails")).toArray());
                           mailbox.insert(QStringLiteral("reset_code"),
                                          account.value(QStringLiteral("reset_code")).toString());
                       });
                   SimReplyJson(response, mailbox, found ? 200 : 404);
               });
}
