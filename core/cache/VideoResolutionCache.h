#pragma once
// The video quality the user chose for each camera (1 Auto, 2 SD, 3 HD), kept in "videoresulotion.dat".
// GUI thread only.

#include <QString>

#include <map>

class CVideoResolutionCache {
    Q_DISABLE_COPY_MOVE(CVideoResolutionCache)
public:
    // The process-wide cache, loaded on the first call.
    static CVideoResolutionCache* GetInstance();

    CVideoResolutionCache() = default;

    bool Load();
    // False when nothing is stored for the camera (callers then use 2).
    bool GetVideoResolution(const QString& strUid, int& iQuality) const;
    void SetVideoResolution(const QString& strUid, int iQuality);

private:
    bool Save();

    std::map<QString, qint32> m_mapResolution;
};
