#pragma once
// How an area of endpoints registers its routes (see README.md). Handlers run on the server's threads;
// they reach the state and controls through Context() and answer with the helpers of SimReply.h.

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "SimContext.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

enum class ESimAuth {
    None,    // no signature needed (a request that carries "hmac" is still checked before routing)
    Signed,  // "hmac" required and checked against the account of "userid"
    Custom,  // signed differently (e.g. without "userid"): the handler checks with SimCheckSignature itself
};

class CSimRouter {
public:
    typedef std::function<void(const httplib::Request&, httplib::Response&)> typeHandler;
    // Runs before every handler, with the request's body read; true when it has answered the request.
    typedef std::function<bool(const httplib::Request&, httplib::Response&)> typeGate;
    // Runs after a handler that the gate let through, on its complete reply.
    typedef std::function<void(const httplib::Request&, httplib::Response&)> typeFinish;

    CSimRouter(httplib::Server& server, CSimContext& context, typeGate gate, typeFinish finish = typeFinish());

    CSimContext& Context() { return m_context; }

    // An endpoint under every region's API base: Api("GET", "v4/devices/list", ...) answers
    // "/us/v4/devices/list", "/eu/v4/devices/list" and "/asia/v4/devices/list".
    void Api(const std::string& strMethod, const std::string& strPath, ESimAuth eAuth, typeHandler handler);
    // An endpoint at absolute paths matching a regular expression (partner stand-in, analytics, control).
    void Raw(const std::string& strMethod, const std::string& strPattern, typeHandler handler);

    // Last: every other path of every method (scripted endpoints of the control API, else 404).
    void CatchAll();

    // Whether the request's path belongs to a route that checks its signature itself.
    bool HasCustomAuth(const std::string& strPath) const;

    // The regular expression that matches the text literally.
    static std::string Escape(const std::string& strText);

private:
    httplib::Server& m_server;
    CSimContext& m_context;
    typeGate m_gate;
    typeFinish m_finish;
    std::vector<std::regex> m_listCustomAuth;
};
