#pragma once
// The client's configuration file (client.conf): server base addresses per server class, cloud web
// sites, hosts and client ids, fixed keys, the P2P directory and an extra CA bundle. Read once, on first
// use; LUMADESK_CONFIG names the file, otherwise "client.conf" beside the program.

#include <QHash>
#include <QString>

enum enum_server_class {
    enum_server_class_US = 0,
    enum_server_class_EU = 1,
    enum_server_class_Asia = 2,
};

class CClientConfig {
    Q_DISABLE_COPY_MOVE(CClientConfig)
public:
    static const CClientConfig& GetInstance();

    // "Section/Key" as written in the file; "" when absent.
    QString GetValue(const QString& strKey) const;
    // A path value resolved against the folder of the configuration file; "" when absent.
    QString GetPath(const QString& strKey) const;

    QString GetApiBaseUrl(enum_server_class eClass) const;
    QString GetLogBaseUrl(enum_server_class eClass) const;
    QString GetCloudWebUrl(enum_server_class eClass) const;

    QString GetFilePath() const { return m_strFilePath; }
    bool IsLoaded() const { return m_bLoaded; }

    // The file the process reads: LUMADESK_CONFIG, or client.conf beside the running program.
    static QString LocateFile();

private:
    CClientConfig();
    static QString ClassName(enum_server_class eClass);

    QString m_strFilePath;
    bool m_bLoaded = false;
    QHash<QString, QString> m_mapValues;
};
