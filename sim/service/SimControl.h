#pragma once
// What tests steer and read: injected faults per path and the log of the requests the service received.
// Thread-safe; the server's handler threads and the control routes share one object.

#include <QJsonArray>
#include <QJsonObject>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

// One injected fault, applied to requests whose path (and method, when given) match.
struct STRU_SIM_INJECTION {
    std::string strMethod;      // "" for any method
    std::string strPath;        // the request path without the query, e.g. "/us/v4/devices/list"; a final "*"
                                // stands for any rest, e.g. "/cloudimg/*"
    int iDelayMs = 0;           // wait before answering (or before dropping)
    // With a path: the wait ends early once a request of that path (whose raw query holds strReleaseQuery)
    // arrives after the held one.
    std::string strReleasePath;
    std::string strReleaseQuery;
    bool bDrop = false;         // close the connection without a complete reply
    bool bReset = false;        // close the connection once the request has arrived, without any answer
    long long iDropAfter = -1;  // send this many bytes of the route's own body, then close; -1: off
    int iStatus = 0;            // HTTP status of the replacement reply; 0: no replacement
    bool bHasBody = false;      // the replacement carries strBody (otherwise an empty body)
    std::string strBody;
    std::string strContentType;  // of strBody; "application/json" when empty
    std::vector<std::pair<std::string, std::string>> listHeaders;
    long long iFillBytes = -1;  // a replacement body of this many 'x' bytes, made as it is sent; -1: off
    bool bChunked = false;      // the filled body goes chunked, without a Content-Length
    int iRemaining = -1;  // requests it still applies to; -1 until cleared

    bool MatchesPath(const std::string& strRequestPath) const;
    bool ReplacesReply() const { return iStatus != 0 || bHasBody || iFillBytes >= 0; }
    bool CutsBody() const { return iDropAfter >= 0; }
};

class CSimControl {
public:
    // From the control API's JSON form (see README.md); false with a message when malformed.
    static bool ParseInjection(const QJsonObject& object, STRU_SIM_INJECTION& injection, std::string& strError);

    // The newest injection added for a path wins.
    void AddInjection(const STRU_SIM_INJECTION& injection);
    void ClearInjections();
    // The injection that applies to this request (counting it as used), or false.
    bool TakeInjection(const std::string& strMethod, const std::string& strPath, STRU_SIM_INJECTION& injection);

    void LogRequest(const QJsonObject& entry);
    // Entries in arrival order; only those with this path when strPath is not empty.
    QJsonArray Requests(const QString& strPath) const;
    void ClearRequests();

    // Sleeps, but returns early (false) once Stop has been called.
    bool Delay(int iMs);
    // The injection's wait before answering: its delay, ended early by its release request; false once Stop
    // has been called.
    bool Hold(const STRU_SIM_INJECTION& injection);
    void Stop();

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;  // stopping, or a request logged
    bool m_bStopping = false;
    std::vector<STRU_SIM_INJECTION> m_listInjections;
    QJsonArray m_listRequests;
};
