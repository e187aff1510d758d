// The control API that tests use (paths under "/_control/"); never logged in the request log.
#include <QJsonDocument>
#include <QJsonObject>

#include <httplib.h>

#include "Routes.h"
#include "SimReply.h"
#include "SimRouter.h"

namespace {
// Parses the request body into document. When it returns false, the 400 reply with the parser's
// message is already in response, so the caller must return without replying again.
bool ReadJsonBody(const httplib::Request& request, httplib::Response& response, QJsonDocument& document) {
    QJsonParseError error;
    document = QJsonDocument::fromJson(QByteArray::fromStdString(request.body), &error);
    // QJsonDocument::fromJson gives a null document for malformed text and also for an empty body.
    // The body "{}" is not null and passes as an empty object.
    if (document.isNull()) {
        SimReplyJson(response, QJsonObject{{QStringLiteral("error"), error.errorString()}}, 400);
        return false;
    }
    return true;
}
}  // namespace

// The handlers capture the router's context by reference and run after this function has returned,
// so that context must outlive them.
void RegisterControlRoutes(CSimRouter& router) {
    CSimContext& context = router.Context();

    router.Raw("GET", "/_control/ping", [](const httplib::Request&, httplib::Response& response) {
        SimReplyJson(response, QJsonObject{{QStringLiteral("ok"), true}});
    });

    router.Raw("POST", "/_control/inject", [&context](const httplib::Request& request, httplib::Response& response) {
        QJsonDocument document;
        if (!ReadJsonBody(request, response, document)) {
            return;
        }
        STRU_SIM_INJECTION injection;
        std::string strError;
        // An array body gets past ReadJsonBody, but document.object() is then empty, so
        // ParseInjection is given an empty object. The injection is added only after parsing
        // succeeds, so a refused request leaves the existing ones as they were.
        if (!CSimControl::ParseInjection(document.object(), injection, strError)) {
            SimReplyJson(response, QJsonObject{{QStringLiteral("error"), QString::fromStdString(strError)}}, 400);
            return;
        }
        context.control.AddInjection(injection);
        SimReplyJson(response, QJsonObject{{QStringLiteral("ok"), true}});
    });

    router.Raw("DELETE", "/_control/inject", [&context](const httplib::Request&, httplib::Response& response) {
        context.control.ClearInjections();
        SimReplyJson(response, QJsonObject{{QStringLiteral("ok"), true}});
    });

    router.Raw("GET", "/_control/requests", [&context](const httplib::Request& request, httplib::Response& response) {
        // Without a "path" parameter httplib returns an empty string, and Requests is called with
        // an empty path.
        const QString strPath = QString::fromStdString(request.get_param_value("path"));
        SimReplyJson(response, context.control.Requests(strPath));
    });

    router.Raw("DELETE", "/_control/requests", [&context](const httplib::Request&, httplib::Response& response) {
        context.control.ClearRequests();
        SimReplyJson(response, QJsonObject{{QStringLiteral("ok"), true}});
    });

    // The captured group is the section name, and the reply wraps the section under it: GET
    // /_control/state/devices answers {"devices": ...}.
    router.Raw("GET", R"(/_control/state/([A-Za-z0-9_]+))",
               [&context](const httplib::Request& request, httplib::Response& response) {
                   const QString strName = QString::fromStdString(request.matches[1]);
                   SimReplyJson(response, QJsonObject{{strName, context.state.Section(strName)}});
               });

    router.Raw("PUT", R"(/_control/state/([A-Za-z0-9_]+))",
               [&context](const httplib::Request& request, httplib::Response& response) {
                   QJsonDocument document;
                   if (!ReadJsonBody(request, response, document)) {
                       return;
                   }
                   const QString strName = QString::fromStdString(request.matches[1]);
                   // The body is the bare section value, without the wrapper that GET adds:
                   // sending {"devices": []} to /_control/state/devices would store an object
                   // holding a "devices" member, while sending [] stores the array itself.
                   context.state.SetSection(
                       strName, document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()));
                   SimReplyJson(response, QJsonObject{{QStringLiteral("ok"), true}});
               });
}
