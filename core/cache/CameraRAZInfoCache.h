#pragma once
// The RAZ connection data of each camera (DID, licence and init string), kept in "cameratnpinfo.dat"
// (readable by the owner only) so that a camera can be connected without asking the service again.
// Owned by the camera-state manager; GUI thread only.

#include <QString>

#include <map>

struct STRU_CAMERA_RAZ_INFO {
    QString strUid;
    QString strDID;
    QString strLicense;  // cut before its first ":" by the caller
    QString strInitString;
};

class CCameraRAZInfoCache {
public:
    bool Load();
    bool HasRAZInfo(const QString& strUid) const;
    bool GetRAZInfo(const QString& strUid, QString& strDID, QString& strLicense, QString& strInitString) const;
    // Inserts the record or replaces the three texts of the existing one, and saves.
    void SetRAZInfo(const STRU_CAMERA_RAZ_INFO& info);
    // Replaces the three texts of a known camera and saves; nothing for an unknown one.
    void UpdateRAZInfo(const STRU_CAMERA_RAZ_INFO& info);

private:
    bool Save();

    std::map<QString, STRU_CAMERA_RAZ_INFO> m_mapRAZInfo;
};
