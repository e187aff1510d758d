#pragma once
// Which image file holds the last decoded frame of each camera of one user, kept in that user's
// "lastframes/lastframes.dat"; entries whose image file has disappeared are forgotten.
// Used only by the frame-image worker thread, one call at a time: it has no lock of its own.

#include <QSet>
#include <QString>

#include <map>

class CLastFramesCache {
    Q_DISABLE_COPY_MOVE(CLastFramesCache)
public:
    static CLastFramesCache* GetInstance();

    CLastFramesCache() = default;

    // Switches to the user and loads the user's index.
    void SetUser(qint64 llUserId);
    qint64 GetUserId() const;
    // The camera's image file when it still exists; an entry whose file is gone is dropped.
    bool GetFrameImagePath(const QString& strUid, QString& strPath);
    // The thumbnail beside the image file ("<image without extension>_tumb.png") when it exists.
    bool GetThumbnailPath(const QString& strUid, QString& strPath);
    void SetFrameImagePath(const QString& strUid, const QString& strPath);
    // Forgets every other camera and deletes its image and thumbnail.
    void RemoveCamerasNotIn(const QSet<QString>& setUids);

private:
    bool Load();
    bool Save();

    qint64 m_llUserId = 0;
    std::map<QString, QString> m_mapFramePath;
};
