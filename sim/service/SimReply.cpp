/*
 * Builds JSON replies in layers: the success reply fills in the envelope, and the envelope goes
 * through the plain JSON reply, which sets status and content.
 */
#include "SimReply.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <httplib.h>

void SimReplyJson(httplib::Response& response, const QJsonValue& body, int iStatus) {
    // Stays empty for a value that is neither object nor array, which gives an empty body.
    QByteArray text;
    if (body.isObject()) {
        text = QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact);
    } else if (body.isArray()) {
        text = QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact);
    }
    response.status = iStatus;
    response.set_content(text.toStdString(), "application/json");
}

void SimReplyEnvelope(httplib::Response& response, const QString& strCode, const QString& strMsg,
                      const QJsonValue& data) {
    QJsonObject body;
    body.insert(QStringLiteral("code"), strCode);
    body.insert(QStringLiteral("msg"), strMsg);
    // A default QJsonValue is null, so the key is still sent, as "data":null.
    body.insert(QStringLiteral("data"), data);
    SimReplyJson(response, body);
}

void SimReplyOk(httplib::Response& response, const QJsonValue& data) {
    SimReplyEnvelope(response, QString::fromLatin1(kSimCodeOk), QStringLiteral("success"), data);
}
