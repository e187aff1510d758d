/*
 * Turns the control API's JSON into faults, hands a matching request a copy of its fault, and
 * keeps the request log that tests read back. One mutex guards the fault list, the log and the
 * stop flag. Logging a request and stopping both signal the same condition variable, on which
 * delayed and held requests sleep, so a wait can end on a later request or on shutdown. A request
 * has to be logged before it is held, or it could release itself.
 */
#include "SimControl.h"

#include <QJsonDocument>

#include <chrono>

// Starts from a default injection, so nothing is left over from an earlier use of the object. On
// false the injection may be partly filled and only the message counts.
bool CSimControl::ParseInjection(const QJsonObject& object, STRU_SIM_INJECTION& injection, std::string& strError) {
    injection = STRU_SIM_INJECTION();
    injection.strPath = object.value(QStringLiteral("path")).toString().toStdString();
    if (injection.strPath.empty() || injection.strPath[0] != '/') {
        strError = "\"path\" must be an absolute request path";
        return false;
    }
    injection.strMethod = object.value(QStringLiteral("method")).toString().toUpper().toStdString();
    injection.iDelayMs = object.value(QStringLiteral("delay_ms")).toInt();
    const QJsonObject release = object.value(QStringLiteral("release_on")).toObject();
    injection.strReleasePath = release.value(QStringLiteral("path")).toString().toStdString();
    injection.strReleaseQuery = release.value(QStringLiteral("query")).toString().toStdString();
    if (!injection.strReleasePath.empty() && injection.iDelayMs <= 0) {
        strError = "\"release_on\" ends a \"delay_ms\", which it needs";
        return false;
    }
    injection.bDrop = object.value(QStringLiteral("drop")).toBool();
    injection.bReset = object.value(QStringLiteral("reset")).toBool();
    // Read as a double because toInt covers only 32 bits. An absent value gives -1 (off), whereas
    // 0 is a real setting that cuts the body before its first byte.
    injection.iDropAfter = static_cast<long long>(object.value(QStringLiteral("drop_after")).toDouble(-1));
    injection.iStatus = object.value(QStringLiteral("status")).toInt();
    injection.iRemaining = object.value(QStringLiteral("count")).toInt(-1);
    // Presence decides, not content: an empty "body" still replaces the reply, and "body" wins
    // when "json" is given too.
    if (object.contains(QStringLiteral("body"))) {
        injection.bHasBody = true;
        injection.strBody = object.value(QStringLiteral("body")).toString().toStdString();
    } else if (object.contains(QStringLiteral("json"))) {
        const QJsonValue json = object.value(QStringLiteral("json"));
        injection.bHasBody = true;
        injection.strBody = (json.isArray() ? QJsonDocument(json.toArray()).toJson(QJsonDocument::Compact)
                                            : QJsonDocument(json.toObject()).toJson(QJsonDocument::Compact))
                                .toStdString();
    }
    injection.iFillBytes = static_cast<long long>(object.value(QStringLiteral("fill_bytes")).toDouble(-1));
    injection.bChunked = object.value(QStringLiteral("chunked")).toBool();
    injection.strContentType = object.value(QStringLiteral("content_type")).toString().toStdString();
    const QJsonObject headers = object.value(QStringLiteral("headers")).toObject();
    for (auto it = headers.begin(); it != headers.end(); ++it) {
        injection.listHeaders.emplace_back(it.key().toStdString(), it.value().toString().toStdString());
    }
    // A body without a status needs one to be sent with: {"path": "/a", "fill_bytes": 10} becomes
    // a 200 reply, while a given status stays.
    if (injection.iStatus == 0 && (injection.bHasBody || injection.iFillBytes >= 0)) {
        injection.iStatus = 200;
    }
    // Refuses an injection that would change nothing, such as a path with only "count" or
    // "headers".
    if (!injection.bDrop && !injection.bReset && !injection.ReplacesReply() && !injection.CutsBody() &&
        injection.iDelayMs <= 0) {
        strError = "an injection needs \"delay_ms\", \"drop\", \"reset\", \"drop_after\", \"status\", \"body\", "
                   "\"json\" or \"fill_bytes\"";
        return false;
    }
    return true;
}

void CSimControl::AddInjection(const STRU_SIM_INJECTION& injection) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_listInjections.push_back(injection);
}

void CSimControl::ClearInjections() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_listInjections.clear();
}

bool STRU_SIM_INJECTION::MatchesPath(const std::string& strRequestPath) const {
    if (!strPath.empty() && strPath.back() == '*') {
        return strRequestPath.compare(0, strPath.size() - 1, strPath, 0, strPath.size() - 1) == 0;
    }
    return strPath == strRequestPath;
}

// Searches from the back, where AddInjection appends, so the newest match is found first. The
// method is compared exactly, and ParseInjection stores it in upper case. The caller gets a copy,
// which stays valid when the entry is erased or cleared meanwhile.
bool CSimControl::TakeInjection(const std::string& strMethod, const std::string& strPath,
                                STRU_SIM_INJECTION& injection) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_listInjections.rbegin(); it != m_listInjections.rend(); ++it) {
        if (!it->MatchesPath(strPath) || (!it->strMethod.empty() && it->strMethod != strMethod)) {
            continue;
        }
        injection = *it;
        // With a count of 2 the first take leaves 1 and the second reaches 0 and removes the
        // entry. A count of -1 is never lowered.
        if (it->iRemaining > 0 && --it->iRemaining == 0) {
            // A reverse iterator's base() is one element further on: in [A, B, C] with it at B,
            // it.base() is C and std::next(it).base() is B, the one to erase.
            m_listInjections.erase(std::next(it).base());
        }
        return true;
    }
    return false;
}

void CSimControl::LogRequest(const QJsonObject& entry) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_listRequests.append(entry);
    }
    m_changed.notify_all();
}

QJsonArray CSimControl::Requests(const QString& strPath) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (strPath.isEmpty()) {
        return m_listRequests;
    }
    QJsonArray listMatching;
    for (const QJsonValue& entry : m_listRequests) {
        if (entry.toObject().value(QStringLiteral("path")).toString() == strPath) {
            listMatching.append(entry);
        }
    }
    return listMatching;
}

void CSimControl::ClearRequests() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_listRequests = QJsonArray();
}

// wait_for returns the predicate's value, so a full sleep gives true and a stop gives false. A
// logged request also wakes this wait, but the predicate sends it back to sleep for the remaining
// time.
bool CSimControl::Delay(int iMs) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return !m_changed.wait_for(lock, std::chrono::milliseconds(iMs), [this] { return m_bStopping; });
}

// Returns true both when the release request came and when the delay ran out; the caller can't
// tell them apart.
bool CSimControl::Hold(const STRU_SIM_INJECTION& injection) {
    if (injection.strReleasePath.empty()) {
        return Delay(injection.iDelayMs);
    }
    const QString strPath = QString::fromStdString(injection.strReleasePath);
    const QString strQuery = QString::fromStdString(injection.strReleaseQuery);
    std::unique_lock<std::mutex> lock(m_mutex);
    // The held request itself is logged already: only what comes after it releases it.
    qsizetype iNext = m_listRequests.size();
    bool bReleased = false;
    // The predicate runs with the mutex held, so it may read the log. iNext survives between
    // wake-ups, so an entry is looked at once: with 3 entries at the start, the first one examined
    // is at index 3. An empty release query is contained in any query, so then the path alone
    // decides.
    m_changed.wait_for(lock, std::chrono::milliseconds(injection.iDelayMs), [&] {
        for (; iNext < m_listRequests.size() && !bReleased; ++iNext) {
            const QJsonObject entry = m_listRequests.at(iNext).toObject();
            bReleased = entry.value(QStringLiteral("path")).toString() == strPath &&
                        entry.value(QStringLiteral("query")).toString().contains(strQuery);
        }
        return m_bStopping || bReleased;
    });
    return !m_bStopping;
}

// The flag is set under the mutex so that a waiter can't miss it between testing its predicate and
// falling asleep. It is never reset: later waits return false at once.
void CSimControl::Stop() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStopping = true;
    }
    m_changed.notify_all();
}
