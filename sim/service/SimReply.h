#pragma once
// Replies in the service's own envelope: {"code": "<string>", "msg": "...", "data": ...}, HTTP 200.
// "code" is a string: "20000" on success.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace httplib {
struct Response;
}

inline constexpr const char* kSimCodeOk = "20000";
inline constexpr const char* kSimCodeSessionExpired = "20202";
// A signed request whose "hmac" does not match (or whose user is unknown).
inline constexpr const char* kSimCodeBadSignature = "40100";

void SimReplyJson(httplib::Response& response, const QJsonValue& body, int iStatus = 200);
void SimReplyEnvelope(httplib::Response& response, const QString& strCode, const QString& strMsg,
                      const QJsonValue& data = QJsonValue());
void SimReplyOk(httplib::Response& response, const QJsonValue& data = QJsonValue());
