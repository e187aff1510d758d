#pragma once
// A browser engine that records what the browser classes ask of it and lets a test play the engine's
// events, so that the web view and the OAuth dialog run without Qt WebEngine. Install it with
// globalCefSetEngine for the life of the test.

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "BrowserEngine.h"

class CFakeBrowser : public IBrowserEngineBrowser {
public:
    CFakeBrowser(int iId, QWidget* pParent, const QSize& size, IBrowserEngineEvents* pEvents, int* pAlive)
        : m_iId(iId), m_pWidget(new QWidget(pParent)), m_pEvents(pEvents), m_pAlive(pAlive) {
        m_pWidget->setGeometry(0, 0, size.width(), size.height());
        ++*m_pAlive;
    }
    ~CFakeBrowser() override {
        delete m_pWidget.data();
        --*m_pAlive;
    }
    int GetIdentifier() const override { return m_iId; }
    QWidget* GetWidget() override { return m_pWidget; }
    void LoadUrl(const QUrl& url) override { m_listLoads.append(url.toString()); }
    QUrl GetMainFrameUrl() const override { return QUrl(); }

    // A main-frame load of the address that ends with the status.
    void PlayLoad(const QString& strUrl, int iStatus) {
        m_pEvents->OnEngineLoadStart();
        m_pEvents->OnEngineAddressChange(strUrl);
        m_pEvents->OnEngineLoadEnd(strUrl, iStatus);
    }

    int m_iId;
    QPointer<QWidget> m_pWidget;
    IBrowserEngineEvents* m_pEvents;
    int* m_pAlive;
    QStringList m_listLoads;
};

class CFakeBrowserEngine : public IBrowserEngine {
public:
    struct STRU_CREATION {
        QWidget* pParent;
        QSize size;
        QString strStart;
    };

    IBrowserEngineBrowser* CreateBrowser(QWidget* pParent, const QSize& size, const QUrl& start, QColor background,
                                         IBrowserEngineEvents* pEvents) override {
        (void)background;
        m_listCreations.append({pParent, size, start.toString()});
        m_pLast = new CFakeBrowser(m_listCreations.size(), pParent, size, pEvents, &m_iAlive);
        return m_pLast;
    }
    void DeleteAllCookies() override { ++m_iCookieDeletions; }
    void Shutdown() override {}

    QList<STRU_CREATION> m_listCreations;
    CFakeBrowser* m_pLast = nullptr;  // valid while m_iAlive says so
    int m_iAlive = 0;
    int m_iCookieDeletions = 0;
};
