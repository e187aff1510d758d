#pragma once
// The simulated service's analytics sink as the tests read it: one record per request that reached
// "info.gif", oldest first.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include "SimService.h"

inline QJsonArray SinkRecords(CSimService& sim) {
    return QJsonDocument::fromJson(sim.Call("GET", "/_control/analytics")).array();
}

inline bool ClearSink(CSimService& sim) {
    int iStatus = 0;
    sim.Call("DELETE", "/_control/analytics", QByteArray(), &iStatus);
    return iStatus == 200;
}

inline QStringList SinkNames(const QJsonObject& record) {
    QStringList list;
    for (const QJsonValue& value : record.value(QStringLiteral("names")).toArray()) {
        list << value.toString();
    }
    return list;
}

// The single entry of a record's "data".
inline QJsonObject SinkEntry(const QJsonObject& record) {
    return record.value(QStringLiteral("data")).toObject().value(QStringLiteral("data")).toArray().at(0).toObject();
}

// "c" and "result" of every record, as "<c>:<result>".
inline QStringList SinkEvents(const QJsonArray& records) {
    QStringList list;
    for (const QJsonValue& value : records) {
        const QJsonObject entry = SinkEntry(value.toObject());
        list << entry.value(QStringLiteral("c")).toString() + ':' + entry.value(QStringLiteral("result")).toString();
    }
    return list;
}
