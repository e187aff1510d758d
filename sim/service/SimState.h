#pragma once
// The service's state: one JSON fixture whose top-level members are sections ("accounts", "devices", and
// whatever later areas add). Loaded at start, changed by routes and by the control API; every access holds
// one lock, so handlers on the server's threads see whole sections.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <mutex>

class CSimState {
public:
    // Replaces the whole state with the file's object; false with a message when it cannot be used.
    bool Load(const QString& strPath, QString& strError);

    QJsonValue Section(const QString& strName) const;
    void SetSection(const QString& strName, const QJsonValue& value);
    // Runs fn on the state under the lock: read-modify-write of one or more sections.
    void Update(const std::function<void(QJsonObject& root)>& fn);

    // The account of "accounts" whose "userid" is the id; an empty object when there is none.
    QJsonObject FindAccount(qint64 i64UserId) const;

    // A number that changes with every change of the state: routes that keep an index of a large
    // section rebuild it when the number moved.
    quint64 Revision() const;

private:
    mutable std::mutex m_mutex;
    QJsonObject m_root;
    quint64 m_uiRevision = 0;
};
