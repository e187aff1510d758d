// Analytics sink: "GET /analytics/<region>/info.gif" answers a 1x1 GIF and records the request in the
// section "analytics" as {"region", "names" (item names in arrival order), "items" {name: decoded value},
// "query" (raw), "data" (the parsed "data" item, null when it is no JSON)}. Tests read the record with
// GET /_control/analytics and clear it with DELETE /_control/analytics. Faults come from the usual
// injections on the sink's path.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <httplib.h>

#include "Routes.h"
#include "SimReply.h"
#include "SimRequest.h"
#include "SimRouter.h"

namespace {
const char kSection[] = "analytics";

// GIF89a, 1x1, one transparent pixel.
const unsigned char kPixelGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                   0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0x21, 0xf9, 0x04,
                                   0x01, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x01,
                                   0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};
}  // namespace

void RegisterAnalyticsRoutes(CSimRouter& router) {
    CSimContext& context = router.Context();

    router.Raw("GET", R"(/analytics/(us|eu|asia)/info\.gif)",
               [&context](const httplib::Request& request, httplib::Response& response) {
                   const typeSimQueryItems items = SimQueryItems(request);
                   QJsonArray names;
                   QJsonObject values;
                   for (const auto& item : items) {
                       const QString strName = QString::fromUtf8(item.first);
                       names.append(strName);
                       if (!values.contains(strName)) {
                           values.insert(strName, QString::fromUtf8(item.second));
                       }
                   }
                   const QJsonDocument data = QJsonDocument::fromJson(SimQueryValue(items, "data").toUtf8());
                   QJsonObject record{
                       {QStringLiteral("region"), QString::fromStdString(request.matches[1].str())},
                       {QStringLiteral("names"), names},
                       {QStringLiteral("items"), values},
                       {QStringLiteral("query"), QString::fromStdString(SimRawQuery(request))},
                       {QStringLiteral("data"), data.isObject() ? QJsonValue(data.object()) : QJsonValue()}};
                   context.state.Update([&](QJsonObject& root) {
                       QJsonArray list = root.value(QLatin1String(kSection)).toArray();
                       list.append(record);
                       root.insert(QLatin1String(kSection), list);
                   });
                   response.set_content(reinterpret_cast<const char*>(kPixelGif), sizeof(kPixelGif), "image/gif");
               });

    router.Raw("GET", "/_control/analytics", [&context](const httplib::Request&, httplib::Response& response) {
        SimReplyJson(response, context.state.Section(QLatin1String(kSection)).toArray());
    });

    router.Raw("DELETE", "/_control/analytics", [&context](const httplib::Request&, httplib::Response& response) {
        context.state.SetSection(QLatin1String(kSection), QJsonArray());
        SimReplyJson(response, QJsonObject{{QStringLiteral("ok"), true}});
    });
}
