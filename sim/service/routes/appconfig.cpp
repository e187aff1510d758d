// The requests that follow a sign-in: "v5/app/config" (the fixture's "app_config" object as "data") and
// "v5/app/pc/ads" (the fixture's "ads" list), and the pictures they point at under "/media/": files of
// fixtures/media, with redirect chains for the photo.
//
// Addresses in the fixture may begin with "{base}", which becomes this server's own address
// ("https://<Host header>"), so that the fixture works whatever port the service listens on.
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <httplib.h>

#include "Routes.h"
#include "SimReply.h"
#include "SimRequest.h"
#include "SimRouter.h"

namespace {

// The replies carry these terms only for the values the client sends.
bool HasFixedTerms(const httplib::Request& request, bool bWithVersion) {
    return request.get_param_value("location") == "USA" && request.get_param_value("language") == "en-US" &&
           (!bWithVersion || request.get_param_value("version") == "1.0.0.0_201612072000") &&
           QRegularExpression(QStringLiteral("^[0-9]+$"))
               .match(QString::fromStdString(request.get_param_value("userid")))
               .hasMatch();
}

const char* ContentType(const QString& strName) {
    if (strName.endsWith(QLatin1String(".gif"))) {
        return "image/gif";
    }
    if (strName.endsWith(QLatin1String(".jpg")) || strName.endsWith(QLatin1String(".jpeg"))) {
        return "image/jpeg";
    }
    if (strName.endsWith(QLatin1String(".bmp"))) {
        return "image/bmp";
    }
    return "image/png";
}

void Redirect(const httplib::Request& request, httplib::Response& response, const QString& strPath) {
    response.status = 302;
    response.set_header("Location", SimExpandBase(request, QStringLiteral("{base}") + strPath).toStdString());
}

}  // namespace

void RegisterAppConfigRoutes(CSimRouter& router) {
    CSimContext& context = router.Context();

    router.Api("GET", "v5/app/config", ESimAuth::None,
               [&context](const httplib::Request& request, httplib::Response& response) {
                   if (!HasFixedTerms(request, true)) {
                       SimReplyEnvelope(response, QStringLiteral("40000"), QStringLiteral("invalid parameters"));
                       return;
                   }
                   const QJsonDocument config(context.state.Section(QStringLiteral("app_config")).toObject());
                   const QString text =
                       SimExpandBase(request, QString::fromUtf8(config.toJson(QJsonDocument::Compact)));
                   SimReplyOk(response, QJsonDocument::fromJson(text.toUtf8()).object());
               });

    router.Api("GET", "v5/app/pc/ads", ESimAuth::None,
               [&context](const httplib::Request& request, httplib::Response& response) {
                   if (!HasFixedTerms(request, false)) {
                       SimReplyEnvelope(response, QStringLiteral("40000"), QStringLiteral("invalid parameters"));
                       return;
                   }
                   QJsonArray ads;
                   for (const QJsonValue& value : context.state.Section(QStringLiteral("ads")).toArray()) {
                       QJsonObject ad = value.toObject();
                       for (const char* szField : {"imgUrl", "adsUrl"}) {
                           const QString field = QLatin1String(szField);
                           if (ad.value(field).isString()) {
                               ad.insert(field, SimExpandBase(request, ad.value(field).toString()));
                           }
                       }
                       ads.append(ad);
                   }
                   SimReplyOk(response, QJsonObject{{QStringLiteral("ads"), ads}});
               });

    // A picture of fixtures/media (copied beside the program as sim-fixtures/media).
    router.Raw("GET", R"(/media/([A-Za-z0-9_-]+\.(?:png|gif|jpg|bmp)))",
               [](const httplib::Request& request, httplib::Response& response) {
                   const QString name = QString::fromStdString(request.matches[1]);
                   const QString folder =
                       QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
                   QFile file(folder + QStringLiteral("/sim-fixtures/media/") + name);
                   if (!file.open(QIODevice::ReadOnly)) {
                       response.status = 404;
                       return;
                   }
                   response.set_content(file.readAll().toStdString(), ContentType(name));
               });

    // "/media/redirect/<n>/<name>" answers 302 n times before the picture itself.
    router.Raw("GET", R"(/media/redirect/([0-9]{1,2})/([A-Za-z0-9_.-]+))",
               [](const httplib::Request& request, httplib::Response& response) {
                   const int remaining = std::stoi(request.matches[1]);
                   const QString name = QString::fromStdString(request.matches[2]);
                   Redirect(request, response,
                            remaining > 1 ? QStringLiteral("/media/redirect/%1/%2").arg(remaining - 1).arg(name)
                                          : QStringLiteral("/media/") + name);
               });

    // "/media/loop/<name>" redirects to itself for ever.
    router.Raw(
        "GET", R"(/media/loop/([A-Za-z0-9_.-]+))", [](const httplib::Request& request, httplib::Response& response) {
            Redirect(request, response, QStringLiteral("/media/loop/") + QString::fromStdString(request.matches[1]));
        });
}
