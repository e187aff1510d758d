#pragma once
// The HTTPS server: every request is logged, then the injected faults and the signature check apply
// before the routes of the areas answer.

#include <memory>
#include <string>

#include "SimContext.h"

namespace httplib {
class SSLServer;
struct Request;
struct Response;
}  // namespace httplib

class CSimRouter;

class CSimServer {
public:
    CSimServer(const std::string& strCertPath, const std::string& strKeyPath);
    ~CSimServer();

    CSimContext& Context() { return m_context; }

    // Binds the address (port 0: one the system chooses); the bound port, or -1.
    int Bind(const std::string& strHost, int iPort);
    // Serves until Stop; false when the server could not run.
    bool Listen();
    void Stop();

private:
    // Before every route: logs the request, applies injected faults and checks a signature. False when the
    // request goes on to its route; true when it has been answered (or dropped).
    bool Gate(const httplib::Request& request, httplib::Response& response);
    void Finish(const httplib::Request& request, httplib::Response& response);

    CSimContext m_context;
    std::unique_ptr<httplib::SSLServer> m_pServer;
    std::unique_ptr<CSimRouter> m_pRouter;
    int m_iPort = -1;
};
