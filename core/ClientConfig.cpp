/*
 * Loads the INI file into a hash on first use and answers lookups from it. A missing or unreadable
 * file is reported on stderr and leaves the hash empty, so each lookup then gives an empty string
 * and IsLoaded is false. Later changes to the file do not reach the loaded values.
 */
#include "ClientConfig.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <cstdio>

const CClientConfig& CClientConfig::GetInstance() {
    static const CClientConfig* s_pInstance = new CClientConfig;  // read once, kept for the process
    return *s_pInstance;
}

QString CClientConfig::LocateFile() {
    const QByteArray env = qgetenv("LUMADESK_CONFIG");
    if (!env.isEmpty()) {
        return QString::fromLocal8Bit(env);
    }
    // Beside the program; /proc/self/exe also works before the application object exists.
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    return QFileInfo(exe.symLinkTarget()).absolutePath() + QStringLiteral("/client.conf");
}

CClientConfig::CClientConfig() : m_strFilePath(LocateFile()) {
    // Checked apart because QSettings reports no error for a file that does not exist.
    if (!QFileInfo::exists(m_strFilePath)) {
        std::fprintf(stderr, "configuration file not found: %s\n", qPrintable(m_strFilePath));
        return;
    }
    QSettings settings(m_strFilePath, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) {
        std::fprintf(stderr, "configuration file unreadable: %s\n", qPrintable(m_strFilePath));
        return;
    }
    for (const QString& key : settings.allKeys()) {
        m_mapValues.insert(key, settings.value(key).toString());
    }
    m_bLoaded = true;
}

QString CClientConfig::GetValue(const QString& strKey) const {
    return m_mapValues.value(strKey);
}

QString CClientConfig::GetPath(const QString& strKey) const {
    const QString value = GetValue(strKey);
    if (value.isEmpty()) {
        return QString();
    }
    if (QDir::isAbsolutePath(value)) {
        return QDir::cleanPath(value);
    }
    // With the file /opt/app/client.conf the value ../p2p becomes /opt/p2p.
    return QDir::cleanPath(QFileInfo(m_strFilePath).absolutePath() + QLatin1Char('/') + value);
}

QString CClientConfig::ClassName(enum_server_class eClass) {
    switch (eClass) {
    case enum_server_class_EU:
        return QStringLiteral("EU");
    case enum_server_class_Asia:
        return QStringLiteral("Asia");
    case enum_server_class_US:
        break;
    }
    // US and values outside the enum end here.
    return QStringLiteral("US");
}

QString CClientConfig::GetApiBaseUrl(enum_server_class eClass) const {
    // For EU the key is Regions/EU/ApiUrl; a missing entry gives an empty string, with no fallback
    // to another class.
    return GetValue(QStringLiteral("Regions/%1/ApiUrl").arg(ClassName(eClass)));
}

QString CClientConfig::GetLogBaseUrl(enum_server_class eClass) const {
    return GetValue(QStringLiteral("Regions/%1/LogUrl").arg(ClassName(eClass)));
}

QString CClientConfig::GetCloudWebUrl(enum_server_class eClass) const {
    return GetValue(QStringLiteral("CloudWeb/%1").arg(ClassName(eClass)));
}
