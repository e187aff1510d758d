// The partner brand's and Facebook's OAuth sign-in as the client's embedded browser meets them (implicit
// grant): an authorize page that checks the client id, the registered redirect address and
// "response_type" = "token" and forwards to the provider's login page; the login form, whose good
// credentials redirect to the service's redirect address with the token and the client's state in the
// fragment; the service's redirect page; the providers' profile endpoints; and the service's exchange of
// a provider identity for a session ("v2/auth/login"). The paths follow the configuration's addresses
// (Hosts/PartnerAccount, FacebookOAuth, FacebookWeb, PartnerRedirect, FacebookRedirect); the accounts come
// from the fixture's "oauth" section.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <httplib.h>

#include "Routes.h"
#include "SimReply.h"
#include "SimRequest.h"
#include "SimRouter.h"

namespace {

// Partner codes: a token the partner does not know, and a request it refuses.
const int kPartnerCodeTokenInvalid = -13;
const int kPartnerCodeBadRequest = -1;
const char* const kCodeUnknownIdentity = "20253";

struct STRU_SIM_OAUTH_PROVIDER {
    const char* szSection;        // of the fixture's "oauth"
    std::string strAuthorize;     // path of the authorize page
    std::string strLogin;         // path of the login page
    QString strClientIdKey;       // configuration key of the client id
    std::string strRedirectPath;  // of the registered redirect address, on this service
    bool bMac;                    // the partner's token carries its MAC parameters
};

std::string ConfigPath(const CSimContext& context, const char* szKey, const char* szDefault) {
    const QString value = context.mapConfig.value(QLatin1String(szKey));
    const QString path = value.isEmpty() ? QString::fromLatin1(szDefault) : QUrl(value).path();
    return path.toStdString();
}

QString Html(const QString& strText) {
    return strText.toHtmlEscaped();
}

QString Encoded(const QString& strText) {
    return QString::fromLatin1(QUrl::toPercentEncoding(strText));
}

void ReplyPage(httplib::Response& response, const QString& strTitle, const QString& strBody, int iStatus = 200) {
    const QString page = QStringLiteral(
                             "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                             "<body style=\"font-family:sans-serif;background:#fff\">%2</body></html>")
                             .arg(Html(strTitle), strBody);
    response.status = iStatus;
    response.set_content(page.toStdString(), "text/html; charset=utf-8");
}

// A value of a form body (application/x-www-form-urlencoded: "+" is a space).
QString FormValue(const httplib::Request& request, const char* szName) {
    for (const QByteArray& item : QByteArray::fromStdString(request.body).split('&')) {
        const int equal = item.indexOf('=');
        QByteArray name = item.left(equal < 0 ? item.size() : equal);
        if (QUrl::fromPercentEncoding(name.replace('+', ' ')) == QLatin1String(szName)) {
            QByteArray value = equal < 0 ? QByteArray() : item.mid(equal + 1);
            return QUrl::fromPercentEncoding(value.replace('+', ' '));
        }
    }
    return QString();
}

QJsonArray Accounts(const CSimContext& context, const char* szSection) {
    return context.state.Section(QStringLiteral("oauth")).toObject().value(QLatin1String(szSection)).toArray();
}

// The provider's account whose member has the value; empty when none.
QJsonObject FindOAuthAccount(const CSimContext& context, const char* szSection, const char* szMember,
                             const QString& strValue) {
    for (const QJsonValue& value : Accounts(context, szSection)) {
        if (!strValue.isEmpty() && value.toObject().value(QLatin1String(szMember)).toString() == strValue) {
            return value.toObject();
        }
    }
    return QJsonObject();
}

// What a provider checks of every authorize and login request: its client and that client's registered
// redirect address (on this service, whatever port it listens on).
bool CheckClient(const CSimContext& context, const httplib::Request& request, const STRU_SIM_OAUTH_PROVIDER& provider,
                 const QString& strClientId, const QString& strRedirect) {
    return strClientId == context.mapConfig.value(provider.strClientIdKey) &&
           strRedirect ==
               SimExpandBase(request, QStringLiteral("{base}")) + QString::fromStdString(provider.strRedirectPath);
}

// A submitted login form: good credentials go back to the redirect address with the token in the
// fragment, others to the form again.
void SubmitLogin(const CSimContext& context, const STRU_SIM_OAUTH_PROVIDER& provider, const httplib::Request& request,
                 httplib::Response& response) {
    const QString clientId = FormValue(request, "client_id");
    const QString redirect = FormValue(request, "redirect_uri");
    const QString state = FormValue(request, "state");
    if (!CheckClient(context, request, provider, clientId, redirect)) {
        ReplyPage(response, QStringLiteral("Error"), QStringLiteral("<p>invalid_request</p>"), 400);
        return;
    }
    const QJsonObject account = FindOAuthAccount(context, provider.szSection, "login", FormValue(request, "login"));
    if (account.isEmpty() || account.value(QStringLiteral("password")).toString() != FormValue(request, "password")) {
        const QString again =
            QStringLiteral("%1?client_id=%2&redirect_uri=%3&state=%4&error=1")
                .arg(QString::fromStdString(provider.strLogin), Encoded(clientId), Encoded(redirect), Encoded(state));
        response.status = 302;
        response.set_header("Location", again.toStdString());
        return;
    }
    QStringList items{QStringLiteral("access_token=") +
                      Encoded(account.value(QStringLiteral("access_token")).toString())};
    const QList<const char*> names =
        provider.bMac ? QList<const char*>{"token_type", "mac_algorithm", "mac_key", "expires_in", "scope"}
                      : QList<const char*>{"expires_in"};
    for (const char* szName : names) {
        items << QLatin1String(szName) + QLatin1Char('=') + Encoded(account.value(QLatin1String(szName)).toString());
    }
    items << QStringLiteral("state=") + Encoded(state);
    response.status = 302;
    response.set_header("Location", (redirect + QLatin1Char('#') + items.join(QLatin1Char('&'))).toStdString());
}

void RegisterProvider(CSimRouter& router, const STRU_SIM_OAUTH_PROVIDER& provider) {
    CSimContext& context = router.Context();

    // The authorize page forwards to the login page (a page of its own, as the providers' are).
    router.Raw("GET", CSimRouter::Escape(provider.strAuthorize),
               [&context, provider](const httplib::Request& request, httplib::Response& response) {
                   const typeSimQueryItems items = SimQueryItems(request);
                   const QString clientId = SimQueryValue(items, "client_id");
                   const QString redirect = SimQueryValue(items, "redirect_uri");
                   if (!CheckClient(context, request, provider, clientId, redirect) ||
                       SimQueryValue(items, "response_type") != QLatin1String("token")) {
                       ReplyPage(response, QStringLiteral("Error"), QStringLiteral("<p>invalid_request</p>"), 400);
                       return;
                   }
                   const QString login = QStringLiteral("%1?client_id=%2&redirect_uri=%3&state=%4")
                                             .arg(QString::fromStdString(provider.strLogin), Encoded(clientId),
                                                  Encoded(redirect), Encoded(SimQueryValue(items, "state")));
                   ReplyPage(response, QStringLiteral("Authorize"),
                             QStringLiteral("<meta http-equiv=\"refresh\" content=\"0;url=%1\"><p>Redirecting...</p>")
                                 .arg(Html(login)));
               });

    router.Raw("GET", CSimRouter::Escape(provider.strLogin),
               [&context, provider](const httplib::Request& request, httplib::Response& response) {
                   const typeSimQueryItems items = SimQueryItems(request);
                   const QString clientId = SimQueryValue(items, "client_id");
                   const QString redirect = SimQueryValue(items, "redirect_uri");
                   if (!CheckClient(context, request, provider, clientId, redirect)) {
                       ReplyPage(response, QStringLiteral("Error"), QStringLiteral("<p>invalid_request</p>"), 400);
                       return;
                   }
                   const QString error = SimHasQueryItem(items, "error")
                                             ? QStringLiteral("<p id=\"error\">Wrong account or password</p>")
                                             : QString();
                   const QString form =
                       QStringLiteral(
                           "<h1>Sign in</h1>%1<form method=\"post\" action=\"%2\">"
                           "<input type=\"hidden\" name=\"client_id\" value=\"%3\">"
                           "<input type=\"hidden\" name=\"redirect_uri\" value=\"%4\">"
                           "<input type=\"hidden\" name=\"state\" value=\"%5\">"
                           "<p><input id=\"login\" name=\"login\" autofocus></p>"
                           "<p><input id=\"password\" name=\"password\" type=\"password\"></p>"
                           "<p><button id=\"submit\" type=\"submit\">Sign in</button></p></form>"
                           "<p><a id=\"help\" href=\"%6/help/signin\" target=\"_blank\">Help</a></p>"
                           // The title tells a test driving the keyboard where the keyboard is.
                           "<script>function tell(id, text) {"
                           " var element = document.getElementById(id);"
                           " element.addEventListener('focus', function () { document.title = text; });"
                           " element.addEventListener('blur', function () { document.title = 'Sign in'; }); }"
                           "tell('login', 'Sign in (ready)'); tell('help', 'Sign in (help)');</script>")
                           .arg(error, Html(QString::fromStdString(provider.strLogin)), Html(clientId), Html(redirect),
                                Html(SimQueryValue(items, "state")), Html(SimExpandBase(request, "{base}")));
                   // The provider's session cookie, as a real login page sets one.
                   response.set_header("Set-Cookie", "oauth_session=" + provider.strLogin.substr(1, 7) +
                                                         "-session; Path=/; Secure; HttpOnly");
                   ReplyPage(response, QStringLiteral("Sign in"), form);
               });

    // The posted form: good credentials go back to the redirect address with the token in the fragment.
    router.Raw("POST", CSimRouter::Escape(provider.strLogin),
               [&context, provider](const httplib::Request& request, httplib::Response& response) {
                   SubmitLogin(context, provider, request, response);
               });
}

}  // namespace

void RegisterOAuthRoutes(CSimRouter& router) {
    CSimContext& context = router.Context();
    const std::string partner = ConfigPath(context, "Hosts/PartnerAccount", "/partner");
    const std::string facebook = ConfigPath(context, "Hosts/FacebookOAuth", "/facebook");
    const std::string facebookWeb = ConfigPath(context, "Hosts/FacebookWeb", "/facebook/www");
    const std::string partnerRedirect = ConfigPath(context, "Hosts/PartnerRedirect", "/oauth") + "/authLogin/redirect";
    const std::string facebookRedirect = ConfigPath(context, "Hosts/FacebookRedirect", "/oauth") + "/facebook/redirect";

    RegisterProvider(router, {"partner", partner + "/oauth2/authorize", partner + "/pass/serviceLogin",
                              QStringLiteral("Hosts/PartnerClientId"), partnerRedirect, true});
    RegisterProvider(router, {"facebook", facebook + "/oauth/authorize", facebookWeb + "/login.php",
                              QStringLiteral("Hosts/FacebookClientId"), facebookRedirect, false});

    // The service's redirect pages: the client takes the token from the address before they matter.
    for (const std::string& path : {partnerRedirect, facebookRedirect}) {
        router.Raw("GET", CSimRouter::Escape(path), [](const httplib::Request&, httplib::Response& response) {
            ReplyPage(response, QStringLiteral("Signing in"), QStringLiteral("<p>Signing in...</p>"));
        });
    }

    router.Raw(
        "GET", CSimRouter::Escape(partner + "/user/profile"),
        [&context](const httplib::Request& request, httplib::Response& response) {
            const typeSimQueryItems items = SimQueryItems(request);
            if (SimQueryValue(items, "clientId") != context.mapConfig.value(QStringLiteral("Hosts/PartnerClientId"))) {
                SimReplyJson(response, QJsonObject{{"code", kPartnerCodeBadRequest}, {"msg", "unknown client"}});
                return;
            }
            const QJsonObject account =
                FindOAuthAccount(context, "partner", "access_token", SimQueryValue(items, "token"));
            if (account.isEmpty()) {
                SimReplyJson(response, QJsonObject{{"code", kPartnerCodeTokenInvalid}, {"msg", "token invalid"}});
                return;
            }
            QJsonObject profile = account.value(QStringLiteral("profile")).toObject();
            for (auto it = profile.begin(); it != profile.end(); ++it) {
                if (it.value().isString()) {
                    it.value() = SimExpandBase(request, it.value().toString());
                }
            }
            SimReplyJson(response, QJsonObject{{"code", 0}, {"data", profile}});
        });

    router.Raw("GET", CSimRouter::Escape(facebook + "/me"),
               [&context](const httplib::Request& request, httplib::Response& response) {
                   const QJsonObject account = FindOAuthAccount(context, "facebook", "access_token",
                                                                SimQueryValue(SimQueryItems(request), "access_token"));
                   if (account.isEmpty()) {
                       SimReplyJson(response,
                                    QJsonObject{{"error", QJsonObject{{"message", "Invalid OAuth access token."},
                                                                      {"type", "OAuthException"},
                                                                      {"code", 190}}}},
                                    400);
                       return;
                   }
                   SimReplyJson(response, account.value(QStringLiteral("profile")).toObject());
               });

    // The exchange: the provider's token and identity for the linked account's session.
    router.Api("GET", "v2/auth/login", ESimAuth::None,
               [&context](const httplib::Request& request, httplib::Response& response) {
                   const typeSimQueryItems items = SimQueryItems(request);
                   const QString type = SimQueryValue(items, "type");
                   const QString code = SimQueryValue(items, "code");
                   QJsonObject account;
                   if (type == QLatin1String("1")) {
                       account = FindOAuthAccount(context, "partner", "access_token", SimQueryValue(items, "token"));
                       const QJsonValue userId =
                           account.value(QStringLiteral("profile")).toObject().value(QStringLiteral("userId"));
                       if (QString::number(userId.toInteger()) != code) {
                           account = QJsonObject();
                       }
                   } else if (type == QLatin1String("9")) {
                       account = FindOAuthAccount(context, "facebook", "access_token", SimQueryValue(items, "token"));
                       if (account.value(QStringLiteral("profile")).toObject().value(QStringLiteral("id")).toString() !=
                           code) {
                           account = QJsonObject();
                       }
                   }
                   const QJsonObject user =
                       account.isEmpty()
                           ? QJsonObject()
                           : context.state.FindAccount(account.value(QStringLiteral("userid")).toInteger());
                   if (user.isEmpty()) {
                       SimReplyEnvelope(response, kCodeUnknownIdentity, QStringLiteral("identity not linked"));
                       return;
                   }
                   SimReplyOk(response, SimUserRecord(request, user));
               });
}
