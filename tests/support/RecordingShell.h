#pragma once
// A desktop shell that records what the client would open instead of starting programs. Install it for
// the lifetime of a test object; the desktop's shell is restored on destruction.

#include <QStringList>
#include <QUrl>

#include "shell/QZShell.h"

class CRecordingShell : public IQZShell {
public:
    CRecordingShell() { QZSetShell(this); }
    ~CRecordingShell() override { QZSetShell(nullptr); }

    bool OpenUrl(const QUrl& url) override {
        m_listUrls.append(url);
        return m_bSucceed;
    }
    bool ShowFileInFolder(const QString& strPath) override {
        m_listShownFiles.append(strPath);
        return m_bSucceed;
    }

    void Clear() {
        m_listUrls.clear();
        m_listShownFiles.clear();
    }

    QList<QUrl> m_listUrls;
    QStringList m_listShownFiles;
    bool m_bSucceed = true;  // false: the desktop refuses every request
};
