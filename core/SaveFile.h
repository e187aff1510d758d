#pragma once
// A whole-file save in the client's data folder: the content goes to a temporary file beside the target,
// named ".<target's name>.<six letters or digits>.saving", which is flushed to the disk and renamed over the
// target only by Commit(), so the path holds either the old file or the complete new one. A save that is
// cancelled, fails or is never committed removes its temporary file; one cut short by the end of the
// process leaves it, and the next start removes it (globalRemoveLeftoverSaveFiles): the name is one no
// other program or user gives a file, so nothing else is taken for it.

#include <QFile>
#include <QString>

class QImage;

class CSaveFile : public QFile {
public:
    explicit CSaveFile(const QString& strTarget);
    ~CSaveFile() override;

    // Opens the temporary file (write modes only); a target that exists lends it its permissions. What is in
    // the target's place and is not a file of the client's own (a link, a FIFO, a folder, ...) is set aside
    // first (core/OwnFile.h).
    bool open(OpenMode flags) override;
    // Renames the temporary file over the target once every byte was written and reached the disk;
    // false (and the temporary file gone) otherwise.
    bool Commit();
    // Drops what was written: the target stays as it was.
    void CancelWriting();

    QString TargetPath() const { return m_strTarget; }

    // Whether a file name is that of a save's temporary file.
    static bool IsTemporaryName(const QString& strFileName);

protected:
    qint64 writeData(const char* data, qint64 len) override;

private:
    void Discard();

    const QString m_strTarget;
    QString m_strOpenedTarget;  // the target as open() reached it (globalHeldPath)
    bool m_bWriteFailed = false;
};

// Saves a picture whole, in the format named, through a CSaveFile; false when it was not written.
bool globalSaveOwnPicture(const QImage& image, const QString& strTarget, const char* szFormat);
