/*
 * Keeps the fixture as one JSON object behind one mutex and counts its changes. Each change raises
 * the revision under the lock that covers the change itself, so a reader that sees a new number
 * also finds the new content. Reads return values of their own, which later changes do not touch.
 */
#include "SimState.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

bool CSimState::Load(const QString& strPath, QString& strError) {
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly)) {
        strError = QStringLiteral("cannot open fixture %1: %2").arg(strPath, file.errorString());
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!document.isObject()) {
        strError = QStringLiteral("fixture %1 is not a JSON object: %2").arg(strPath, parseError.errorString());
        return false;
    }
    // Taken only after reading and parsing, so a failed load leaves the old state and revision in
    // place.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_root = document.object();
    ++m_uiRevision;
    return true;
}

QJsonValue CSimState::Section(const QString& strName) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_root.value(strName);
}

void CSimState::SetSection(const QString& strName, const QJsonValue& value) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_root.insert(strName, value);
    ++m_uiRevision;
}

void CSimState::Update(const std::function<void(QJsonObject& root)>& fn) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The mutex is not recursive: fn must work on root and not call this object's methods.
    fn(m_root);
    ++m_uiRevision;
}

quint64 CSimState::Revision() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_uiRevision;
}

QJsonObject CSimState::FindAccount(qint64 i64UserId) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const QJsonValue& account : m_root.value(QStringLiteral("accounts")).toArray()) {
        if (account.toObject().value(QStringLiteral("userid")).toInteger() == i64UserId) {
            return account.toObject();
        }
    }
    return QJsonObject();
}
