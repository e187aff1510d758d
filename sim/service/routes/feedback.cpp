// Feedback: "v3/devices/upload_log" (signed) hands out an upload address on this server, and a PUT to
// that address stores the uploaded text in the section "feedback_uploads" ({"id", "userid", "file_ext",
// "body"}), which tests read through the control API (GET /_control/state/feedback_uploads).
#include <QJsonArray>
#include <QJsonObject>

#include <httplib.h>

#include "Routes.h"
#include "SimReply.h"
#include "SimRequest.h"
#include "SimRouter.h"

// Takes in a feedback upload in two steps that share the "feedback_uploads" array of the state.
// The signed GET appends an entry and answers with an address that ends in the entry's number; the
// PUT to that address finds the entry by this number and adds the text to it. An entry without
// "body" is therefore one whose upload has not arrived.
void RegisterFeedbackRoutes(CSimRouter& router) {
    CSimContext& context = router.Context();

    router.Api("GET", "v3/devices/upload_log", ESimAuth::Signed,
               [&context](const httplib::Request& request, httplib::Response& response) {
                   const typeSimQueryItems items = SimQueryItems(request);
                   int id = 0;
                   context.state.Update([&](QJsonObject& root) {
                       QJsonArray uploads = root.value(QStringLiteral("feedback_uploads")).toArray();
                       // The id is the entry's position plus one: with two entries stored, the new
                       // one gets id 3 and sits at index 2. The PUT handler relies on this, so
                       // entries must not be reordered or removed singly.
                       id = int(uploads.size()) + 1;
                       uploads.append(QJsonObject{{QStringLiteral("id"), id},
                                                  {QStringLiteral("userid"), SimQueryValue(items, "userid")},
                                                  {QStringLiteral("file_ext"), SimQueryValue(items, "file_ext")}});
                       // toArray() returned a copy, so the append reaches the state only through
                       // this insert.
                       root.insert(QStringLiteral("feedback_uploads"), uploads);
                   });
                   // The address stands beside "code", not inside "data".
                   SimReplyJson(
                       response,
                       QJsonObject{{QStringLiteral("code"), QLatin1String(kSimCodeOk)},
                                   {QStringLiteral("msg"), QString()},
                                   {QStringLiteral("uploadUrl"),
                                    SimExpandBase(request, QStringLiteral("{base}/upload/feedback/%1").arg(id))}});
               });

    router.Raw(
        "PUT", "/upload/feedback/(\\d+)", [&context](const httplib::Request& request, httplib::Response& response) {
            const int id = std::stoi(request.matches[1].str());
            bool found = false;
            context.state.Update([&](QJsonObject& root) {
                QJsonArray uploads = root.value(QStringLiteral("feedback_uploads")).toArray();
                // Ids count from 1, so 0 or a number past the end changes nothing and leaves found
                // false, which gives the 404 below.
                if (id >= 1 && id <= uploads.size()) {
                    QJsonObject upload = uploads[id - 1].toObject();
                    // Inserting replaces an earlier value, so a second PUT to the same address
                    // overwrites the first text.
                    upload.insert(QStringLiteral("body"), QString::fromUtf8(QByteArray::fromStdString(request.body)));
                    uploads[id - 1] = upload;
                    root.insert(QStringLiteral("feedback_uploads"), uploads);
                    found = true;
                }
            });
            response.status = found ? 200 : 404;
        });
}
