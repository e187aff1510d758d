#include "SimServer.h"

#include <QJsonObject>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <httplib.h>

#include "SimReply.h"
#include "SimRouter.h"
#include "SimSignature.h"
#include "routes/Routes.h"

namespace {
// How long a connection may stay idle before the server closes it: longer than Qt's access manager keeps an
// idle connection (120 s), so that the client, never the server, ends a connection kept alive. A server that
// closes a connection as the client sends on it makes the request fail with no answer; what the client sends
// only once (usage reports, orders) would then be lost or fail at random on a busy machine, where the client
// notices the close late.
const time_t kKeepAliveSeconds = 600;

// The connections served at once. Each has a thread of its own for as long as it lasts: a connection kept
// alive holds its thread while idle (blocked, see HttplibKeepAlive.cpp), and with a small fixed number of threads
// a new connection would wait for an idle one to close. Past the bound, far above what the clients of a test
// open, a new connection waits in the accept queue until one ends, and the service says so.
const size_t kMaxConnections = 256;

class CConnectionThreads : public httplib::TaskQueue {
public:
    void enqueue(std::function<void()> fn) override {
        std::unique_lock<std::mutex> lock(m_mutex);
        JoinEndedLocked();
        if (m_listThreads.size() >= kMaxConnections) {
            std::fprintf(stderr, "lumadesk-sim-service: %zu connections open, a new one waits for one to end\n",
                         m_listThreads.size());
            m_ended.wait(lock, [this] {
                return std::any_of(m_listThreads.cbegin(), m_listThreads.cend(),
                                   [](const Connection& connection) { return *connection.pEnded; });
            });
            JoinEndedLocked();
        }
        auto pEnded = std::make_shared<bool>(false);
        std::thread thread([this, fn = std::move(fn), pEnded] {
            fn();
            std::lock_guard<std::mutex> ended(m_mutex);
            *pEnded = true;
            m_ended.notify_all();
        });
        m_listThreads.push_back({std::move(thread), pEnded});
    }

    void shutdown() override {
        std::list<Connection> listThreads;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            listThreads.swap(m_listThreads);
        }
        for (Connection& connection : listThreads) {
            connection.thread.join();
        }
    }

private:
    struct Connection {
        std::thread thread;
        std::shared_ptr<bool> pEnded;  // guarded by m_mutex
    };

    void JoinEndedLocked() {
        for (auto it = m_listThreads.begin(); it != m_listThreads.end();) {
            if (*it->pEnded) {
                it->thread.join();
                it = m_listThreads.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_ended;
    std::list<Connection> m_listThreads;
};

// Calls the action for each of the process's sockets bound to the port, listening or not.
template <typename Action>
void ForEachSocketOnPort(int iPort, Action action) {
    DIR* pDir = ::opendir("/proc/self/fd");
    if (!pDir) {
        return;
    }
    while (const dirent* pEntry = ::readdir(pDir)) {
        char* pEnd = nullptr;
        const long iFd = std::strtol(pEntry->d_name, &pEnd, 10);
        struct stat status {};
        if (*pEnd != '\0' || pEnd == pEntry->d_name || ::fstat(int(iFd), &status) != 0 || !S_ISSOCK(status.st_mode)) {
            continue;
        }
        int iListening = 0;
        socklen_t iLength = sizeof iListening;
        sockaddr_storage address{};
        socklen_t iAddressLength = sizeof address;
        if (::getsockopt(int(iFd), SOL_SOCKET, SO_ACCEPTCONN, &iListening, &iLength) != 0 ||
            ::getsockname(int(iFd), reinterpret_cast<sockaddr*>(&address), &iAddressLength) != 0) {
            continue;
        }
        int iLocalPort = -1;
        if (address.ss_family == AF_INET) {
            iLocalPort = ntohs(reinterpret_cast<const sockaddr_in*>(&address)->sin_port);
        } else if (address.ss_family == AF_INET6) {
            iLocalPort = ntohs(reinterpret_cast<const sockaddr_in6*>(&address)->sin6_port);
        }
        if (iLocalPort == iPort) {
            action(int(iFd), iListening != 0);
        }
    }
    ::closedir(pDir);
}

// Shuts down every connection the server accepted on the port: a thread that waits for a kept-alive
// connection's next request wakes and ends, so the server stops at once instead of after the connection's idle
// time.
void ShutDownConnections(int iPort) {
    ForEachSocketOnPort(iPort, [](int iFd, bool bListening) {
        if (!bListening) {
            ::shutdown(iFd, SHUT_RDWR);
        }
    });
}

// Lets the port's listening socket hold as many connections not yet accepted as the system allows. The library
// listens with a queue of 5: on a busy machine, where the accepting thread runs late, the queue fills as a
// client opens its connections at once, and the system drops the next ones' first packets; each then waits for
// its retry, 1, 3, 7, 15, 31 s after its start, so that a handshake took longer than a caller waits. Listening
// again on a listening socket changes only its queue.
void WidenAcceptQueue(int iPort) {
    ForEachSocketOnPort(iPort, [](int iFd, bool bListening) {
        if (bListening) {
            ::listen(iFd, SOMAXCONN);
        }
    });
}

// A "drop_after" injection taken by the gate, for the reply of the handler that runs next on this thread.
thread_local long long t_iDropAfter = -1;

QJsonObject LogEntry(const httplib::Request& request, ESimSignature eSignature) {
    QJsonObject headers;
    for (const auto& header : request.headers) {
        // The server adds the socket's addresses as pseudo headers; they were not sent.
        if (header.first == "LOCAL_ADDR" || header.first == "LOCAL_PORT" || header.first == "REMOTE_ADDR" ||
            header.first == "REMOTE_PORT") {
            continue;
        }
        const QString strName = QString::fromStdString(header.first);
        const QString strValue = QString::fromStdString(header.second);
        headers.insert(strName, headers.contains(strName)
                                    ? headers.value(strName).toString() + QStringLiteral(", ") + strValue
                                    : strValue);
    }
    QJsonObject entry;
    entry.insert(QStringLiteral("method"), QString::fromStdString(request.method));
    entry.insert(QStringLiteral("path"), QString::fromStdString(request.path));
    entry.insert(QStringLiteral("query"), QString::fromStdString(SimRawQuery(request)));
    entry.insert(QStringLiteral("headers"), headers);
    entry.insert(QStringLiteral("body"), QString::fromUtf8(QByteArray::fromStdString(request.body)));
    entry.insert(QStringLiteral("signature"), QString::fromLatin1(SimSignatureName(eSignature)));
    // Requests that share it came over one kept-alive connection.
    entry.insert(QStringLiteral("client_port"), request.remote_port);
    return entry;
}
}  // namespace

CSimServer::CSimServer(const std::string& strCertPath, const std::string& strKeyPath)
    : m_pServer(std::make_unique<httplib::SSLServer>(strCertPath.c_str(), strKeyPath.c_str())),
      m_pRouter(std::make_unique<CSimRouter>(
          *m_pServer, m_context,
          [this](const httplib::Request& request, httplib::Response& response) { return Gate(request, response); },
          [this](const httplib::Request& request, httplib::Response& response) { Finish(request, response); })) {
    m_pServer->new_task_queue = [] { return new CConnectionThreads; };
    m_pServer->set_keep_alive_timeout(kKeepAliveSeconds);
    // As a web service's front end does: a connection serves many requests, and a reply written in parts
    // goes out at once instead of waiting for the client's delayed acknowledgement of the first part.
    m_pServer->set_keep_alive_max_count(100);
    m_pServer->set_tcp_nodelay(true);
    // The port is this service's alone (the library's default, SO_REUSEPORT, lets a second service bind it
    // too and answer part of the requests): only a port left in TIME_WAIT may be taken again.
    m_pServer->set_socket_options([](socket_t sock) {
        int iYes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &iYes, sizeof iYes);
    });
    RegisterAllRoutes(*m_pRouter);
    m_pRouter->CatchAll();
}

CSimServer::~CSimServer() = default;

int CSimServer::Bind(const std::string& strHost, int iPort) {
    if (!m_pServer->is_valid()) {
        return -1;
    }
    if (iPort == 0) {
        m_iPort = m_pServer->bind_to_any_port(strHost);
    } else {
        m_iPort = m_pServer->bind_to_port(strHost, iPort) ? iPort : -1;
    }
    if (m_iPort > 0) {
        WidenAcceptQueue(m_iPort);
    }
    return m_iPort;
}

bool CSimServer::Listen() {
    return m_pServer->listen_after_bind();
}

void CSimServer::Stop() {
    m_context.control.Stop();
    m_pServer->stop();
    ShutDownConnections(m_iPort);
}

bool CSimServer::Gate(const httplib::Request& request, httplib::Response& response) {
    if (request.path.rfind("/_control/", 0) == 0) {
        return false;
    }
    const typeSimQueryItems listItems = SimQueryItems(request);
    ESimSignature eSignature = ESimSignature::None;
    if (SimHasQueryItem(listItems, "hmac") && !m_pRouter->HasCustomAuth(request.path)) {
        bool bNumber = false;
        const qint64 i64UserId = SimQueryValue(listItems, "userid").toLongLong(&bNumber);
        eSignature = SimCheckSignature(listItems, bNumber ? m_context.state.FindAccount(i64UserId) : QJsonObject());
    }
    m_context.control.LogRequest(LogEntry(request, eSignature));

    STRU_SIM_INJECTION injection;
    const bool bInjected = m_context.control.TakeInjection(request.method, request.path, injection);
    t_iDropAfter = bInjected ? injection.iDropAfter : -1;
    if (bInjected && injection.iDelayMs > 0 && !m_context.control.Hold(injection)) {
        return true;  // stopping
    }
    if (bInjected && injection.bReset && request.ssl) {
        // Both directions of the connection end here: the client reads its end before any byte of an answer,
        // and the reply the server still writes goes nowhere.
        ::shutdown(SSL_get_fd(request.ssl), SHUT_RDWR);
        return true;
    }
    if (bInjected && injection.bDrop) {
        // The status line and headers go out, then the connection closes before the announced body.
        response.set_content_provider(1024, "application/json",
                                      [](size_t, size_t, httplib::DataSink&) { return false; });
        return true;
    }
    if (eSignature == ESimSignature::Bad) {
        SimReplyEnvelope(response, QString::fromLatin1(kSimCodeBadSignature), QStringLiteral("invalid signature"));
        return true;
    }
    if (bInjected && injection.ReplacesReply()) {
        response.status = injection.iStatus;
        for (const auto& header : injection.listHeaders) {
            response.set_header(header.first.c_str(), header.second);
        }
        const char* szType =
            injection.strContentType.empty() ? "application/json" : injection.strContentType.c_str();
        if (injection.iFillBytes >= 0) {
            const size_t iTotal = static_cast<size_t>(injection.iFillBytes);
            const std::string block(64 * 1024, 'x');
            // Writes the next block; true once the whole body has gone.
            auto fill = [iTotal, block](size_t offset, httplib::DataSink& sink) {
                const size_t iSend = offset < iTotal ? std::min(block.size(), iTotal - offset) : 0;
                if (iSend > 0) {
                    sink.write(block.data(), iSend);
                }
                return offset + iSend >= iTotal;
            };
            if (injection.bChunked) {
                response.set_chunked_content_provider(szType, [fill](size_t offset, httplib::DataSink& sink) {
                    if (fill(offset, sink)) {
                        sink.done();
                    }
                    return true;
                });
            } else {
                response.set_content_provider(iTotal, szType,
                                              [fill](size_t offset, size_t, httplib::DataSink& sink) {
                                                  fill(offset, sink);
                                                  return true;
                                              });
            }
        } else if (injection.bHasBody) {
            response.set_content(injection.strBody, szType);
        }
        return true;
    }
    return false;
}

void CSimServer::Finish(const httplib::Request&, httplib::Response& response) {
    const long long iDropAfter = t_iDropAfter;
    t_iDropAfter = -1;
    if (iDropAfter < 0 || response.body.empty()) {
        return;
    }
    // The reply announces its whole body, sends the first bytes of it and closes the connection.
    auto body = std::make_shared<std::string>(std::move(response.body));
    response.body.clear();
    std::string strType = response.get_header_value("Content-Type");
    response.headers.erase("Content-Type");
    const size_t iCut = static_cast<size_t>(iDropAfter);
    response.set_content_provider(body->size(), strType.empty() ? "application/octet-stream" : strType.c_str(),
                                  [body, iCut](size_t offset, size_t length, httplib::DataSink& sink) {
                                      if (offset >= iCut) {
                                          return false;
                                      }
                                      const size_t iSend = std::min(length, iCut - offset);
                                      sink.write(body->data() + offset, iSend);
                                      return true;
                                  });
}
