/*
 * Registers the service's routes with the HTTP server and wraps each handler in shared steps. A
 * request passes the gate first; when the gate returns true it has dealt with the request, and
 * both handler and finish step are skipped. The check for a missing signature sits inside the
 * gate, as part of the handler. The server tries patterns in the order of registration, so the
 * catch-all has to come last.
 */
#include "SimRouter.h"

#include <httplib.h>

#include "SimReply.h"
#include "SimSignature.h"

namespace {
const char* const kRegionPrefix = "/(?:us|eu|asia)/";
}

CSimRouter::CSimRouter(httplib::Server& server, CSimContext& context, typeGate gate, typeFinish finish)
    : m_server(server), m_context(context), m_gate(std::move(gate)), m_finish(std::move(finish)) {}

// Makes a literal path safe to embed in a pattern: "/a.b" becomes "/a\.b", whose dot matches only
// a dot.
std::string CSimRouter::Escape(const std::string& strText) {
    static const std::string special = R"(\^$.|?*+()[]{})";
    std::string escaped;
    for (char c : strText) {
        if (special.find(c) != std::string::npos) {
            escaped += '\\';
        }
        escaped += c;
    }
    return escaped;
}

// The region prefix ends in "/", so strPath comes without a leading one: "v4/devices/list" serves
// "/us/v4/devices/list".
void CSimRouter::Api(const std::string& strMethod, const std::string& strPath, ESimAuth eAuth, typeHandler handler) {
    const std::string strPattern = kRegionPrefix + Escape(strPath);
    if (eAuth == ESimAuth::Custom) {
        m_listCustomAuth.emplace_back(strPattern);
    }
    if (eAuth == ESimAuth::Signed) {
        // A present "hmac" has been checked before routing; here only its absence is refused.
        handler = [handler](const httplib::Request& request, httplib::Response& response) {
            if (!SimHasQueryItem(SimQueryItems(request), "hmac")) {
                SimReplyEnvelope(response, QString::fromLatin1(kSimCodeBadSignature), QStringLiteral("missing hmac"));
                return;
            }
            handler(request, response);
        };
    }
    Raw(strMethod, strPattern, handler);
}

void CSimRouter::Raw(const std::string& strMethod, const std::string& strPattern, typeHandler handler) {
    // The lambda copies the old handler before the assignment replaces it, so it does not call
    // itself. The finish step may be empty; the gate is called unchecked and must be set.
    handler = [gate = m_gate, finish = m_finish, handler](const httplib::Request& request,
                                                          httplib::Response& response) {
        if (!gate(request, response)) {
            handler(request, response);
            if (finish) {
                finish(request, response);
            }
        }
    };
    if (strMethod == "GET") {
        m_server.Get(strPattern, handler);
    } else if (strMethod == "POST") {
        m_server.Post(strPattern, handler);
    } else if (strMethod == "PUT") {
        m_server.Put(strPattern, handler);
    } else if (strMethod == "DELETE") {
        m_server.Delete(strPattern, handler);
    }
}

void CSimRouter::CatchAll() {
    const typeHandler notFound = [](const httplib::Request&, httplib::Response& response) { response.status = 404; };
    for (const char* szMethod : {"GET", "POST", "PUT", "DELETE"}) {
        Raw(szMethod, ".*", notFound);
    }
}

// The whole path has to match, so it must be passed without its query. The method plays no part.
bool CSimRouter::HasCustomAuth(const std::string& strPath) const {
    for (const std::regex& pattern : m_listCustomAuth) {
        if (std::regex_match(strPath, pattern)) {
            return true;
        }
    }
    return false;
}
