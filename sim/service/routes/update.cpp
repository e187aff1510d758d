// Automatic update: "vmanager/upgrade/pc" answers from the section "update" and serves its installer.
// The section: {"needUpdate": "true", "forceUpdate": "false", "message": "...", "installer": "<file
// text>", "md5Code": "..." (optional: the MD5 of "installer" when absent), "code": 20000 (optional)}.
// Without the section no update is offered. The installer is served under "/update/files/" (the
// announced "downloadPath"), at the name the client appends.
#include <QCryptographicHash>
#include <QJsonObject>

#include <httplib.h>

#include "Routes.h"
#include "SimReply.h"
#include "SimRequest.h"
#include "SimRouter.h"

void RegisterUpdateRoutes(CSimRouter& router) {
    CSimContext& context = router.Context();

    router.Api("GET", "vmanager/upgrade/pc", ESimAuth::None,
               [&context](const httplib::Request& request, httplib::Response& response) {
                   const QJsonObject update = context.state.Section(QStringLiteral("update")).toObject();
                   // This server's code is a number, unlike the rest of the service.
                   QJsonObject reply{{QStringLiteral("code"), update.value(QStringLiteral("code")).toInt(20000)}};
                   if (update.isEmpty()) {
                       reply.insert(QStringLiteral("needUpdate"), QStringLiteral("false"));
                       SimReplyJson(response, reply);
                       return;
                   }
                   const QByteArray installer = update.value(QStringLiteral("installer")).toString().toUtf8();
                   reply.insert(QStringLiteral("needUpdate"), update.value(QStringLiteral("needUpdate")));
                   reply.insert(QStringLiteral("forceUpdate"), update.value(QStringLiteral("forceUpdate")));
                   reply.insert(QStringLiteral("message"), update.value(QStringLiteral("message")));
                   reply.insert(
                       QStringLiteral("md5Code"),
                       update.contains(QStringLiteral("md5Code"))
                           ? update.value(QStringLiteral("md5Code")).toString()
                           : QString::fromLatin1(QCryptographicHash::hash(installer, QCryptographicHash::Md5).toHex()));
                   reply.insert(QStringLiteral("downloadPath"),
                                SimExpandBase(request, update.value(QStringLiteral("downloadPath"))
                                                           .toString(QStringLiteral("{base}/update/files/"))));
                   SimReplyJson(response, reply);
               });

    router.Raw("GET", "/update/files/NimboLumadeskIntl_UpdateSetup",
               [&context](const httplib::Request&, httplib::Response& response) {
                   const QByteArray installer = context.state.Section(QStringLiteral("update"))
                                                    .toObject()
                                                    .value(QStringLiteral("installer"))
                                                    .toString()
                                                    .toUtf8();
                   response.set_content(installer.constData(), size_t(installer.size()), "application/octet-stream");
               });
}
