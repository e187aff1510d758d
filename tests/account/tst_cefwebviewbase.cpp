// The web view and its client over a recording engine: the browser made once the view has a size, with
// the address of that moment; loads and resizes that arrive while it is being made; clicked links loaded
// in the main frame; popups handed to the desktop (web addresses only); the process messages; and no
// event reaching a view that is gone.

#include <QSignalSpy>
#include <QTest>
#include <QVariantMap>

#include "CefApp.h"
#include "CefWebViewBase.h"
#include "FakeBrowserEngine.h"
#include "RecordingShell.h"

class TestCefWebViewBase : public QObject {
    Q_OBJECT

    CFakeBrowserEngine* m_pEngine = nullptr;
    QWidget* m_pParent = nullptr;

    CCefWebViewBase* NewView() {
        auto* pView = new CCefWebViewBase(m_pParent, typeCefClientRef(new CCefClientBase));
        pView->resize(0, 0);
        pView->show();
        return pView;
    }

private slots:
    void init() {
        m_pEngine = new CFakeBrowserEngine;
        globalCefSetEngine(m_pEngine);
        m_pParent = new QWidget;
        m_pParent->resize(600, 400);
        m_pParent->show();
    }
    void cleanup() {
        delete m_pParent;
        globalCefSetEngine(nullptr);
        delete m_pEngine;
    }

    void browserWaitsForASize() {
        CCefWebViewBase* pView = NewView();
        pView->LoadUrl(QUrl("https://example.test/a"));
        QCoreApplication::processEvents();
        QVERIFY(m_pEngine->m_listCreations.isEmpty());
        QCOMPARE(pView->GetCreationState(), DEF_CEF_VIEW_NO_BROWSER);
        pView->resize(300, 200);
        QCOMPARE(pView->GetCreationState(), DEF_CEF_VIEW_CREATING);
        QTRY_COMPARE(m_pEngine->m_listCreations.size(), 1);
        QCOMPARE(m_pEngine->m_listCreations[0].strStart, QString("https://example.test/a"));
        QCOMPARE(m_pEngine->m_listCreations[0].size, QSize(300, 200));
        QCOMPARE(pView->GetCreationState(), DEF_CEF_VIEW_CREATED);
    }

    void noAddressStartsBlank() {
        CCefWebViewBase* pView = NewView();
        pView->resize(100, 100);
        QTRY_COMPARE(m_pEngine->m_listCreations.size(), 1);
        QCOMPARE(m_pEngine->m_listCreations[0].strStart, QString("about:blank"));
    }

    // The browser starts with the address of its creation; the last one asked for meanwhile is loaded
    // once, when the first load of the main frame has ended; a resize meanwhile is applied once created.
    void loadsAndResizesWhileCreating() {
        CCefWebViewBase* pView = NewView();
        pView->resize(300, 200);
        pView->LoadUrl(QUrl("https://example.test/2"));
        pView->LoadUrl(QUrl("https://example.test/3"));
        pView->resize(400, 250);
        QTRY_COMPARE(pView->GetCreationState(), DEF_CEF_VIEW_CREATED);
        QCOMPARE(m_pEngine->m_listCreations.size(), 1);
        QCOMPARE(m_pEngine->m_listCreations[0].strStart, QString("about:blank"));
        QCOMPARE(m_pEngine->m_pLast->GetWidget()->geometry(), QRect(0, 0, 400, 250));
        QVERIFY(m_pEngine->m_pLast->m_listLoads.isEmpty());
        m_pEngine->m_pLast->PlayLoad("about:blank", 200);
        QCOMPARE(m_pEngine->m_pLast->m_listLoads, QStringList{"https://example.test/3"});
        m_pEngine->m_pLast->PlayLoad("https://example.test/3", 200);
        QCOMPARE(m_pEngine->m_pLast->m_listLoads.size(), 1);
        // Once created, loads and resizes go straight to the browser.
        pView->LoadUrl(QUrl("https://example.test/4"));
        pView->resize(500, 300);
        QCOMPARE(m_pEngine->m_pLast->m_listLoads.last(), QString("https://example.test/4"));
        QCOMPARE(m_pEngine->m_pLast->GetWidget()->geometry(), QRect(0, 0, 500, 300));
    }

    void eventsBecomeSignals() {
        CCefWebViewBase* pView = NewView();
        pView->resize(100, 100);
        QTRY_COMPARE(pView->GetCreationState(), DEF_CEF_VIEW_CREATED);
        QSignalSpy addresses(pView, &CCefWebViewBase::signal_OnAddressChange);
        QSignalSpy loads(pView, &CCefWebViewBase::signal_OnLoadFinished);
        m_pEngine->m_pLast->PlayLoad("https://example.test/p", 404);
        QCOMPARE(addresses.size(), 1);
        QCOMPARE(addresses[0][0].toString(), QString("https://example.test/p"));
        QCOMPARE(loads.size(), 1);
        QCOMPARE(loads[0][0].toString(), QString("https://example.test/p"));
        QCOMPARE(loads[0][1].toInt(), 404);
        // A server redirect is reported with the address it leads to, and proceeds.
        IBrowserEngineEvents* pEvents = m_pEngine->m_pLast->m_pEvents;
        QVERIFY(!pEvents->OnEngineBeforeNavigation(QUrl("https://example.test/to#x=1"),
                                                   enum_browser_navigation_redirect, true));
        QCOMPARE(addresses.size(), 2);
        QCOMPARE(addresses[1][0].toString(), QString("https://example.test/to#x=1"));
        // Other navigations of the main frame proceed unreported: the engine reports their address itself.
        QVERIFY(!pEvents->OnEngineBeforeNavigation(QUrl("https://example.test/form"), enum_browser_navigation_other,
                                                   true));
        QCOMPARE(addresses.size(), 2);
        // A sub-frame's navigation proceeds and its address is reported.
        QVERIFY(!pEvents->OnEngineBeforeNavigation(QUrl("https://example.test/frame"), enum_browser_navigation_other,
                                                   false));
        QCOMPARE(addresses.size(), 3);
        QCOMPARE(addresses[2][0].toString(), QString("https://example.test/frame"));
    }

    // The engine cannot be loaded: the load ends with status 0 and the view has no browser again, so the
    // next load tries again and ends the same way instead of waiting for ever.
    void engineMissing() {
        globalCefSetEngineMissing();
        CCefWebViewBase* pView = NewView();
        QSignalSpy loads(pView, &CCefWebViewBase::signal_OnLoadFinished);
        pView->LoadUrl(QUrl("https://example.test/a"));
        pView->resize(300, 200);
        QTRY_COMPARE(loads.size(), 1);
        QCOMPARE(loads[0][0].toString(), QString("https://example.test/a"));
        QCOMPARE(loads[0][1].toInt(), 0);
        QCOMPARE(pView->GetCreationState(), DEF_CEF_VIEW_NO_BROWSER);
        pView->LoadUrl(QUrl("https://example.test/b"));
        QTRY_COMPARE(loads.size(), 2);
        QCOMPARE(loads[1][0].toString(), QString("https://example.test/b"));
        QCOMPARE(loads[1][1].toInt(), 0);
    }

    // A clicked link, also in a sub-frame, is not followed there: it is loaded in the main frame.
    void clickedLinkLoadsInMainFrame() {
        CCefWebViewBase* pView = NewView();
        pView->resize(100, 100);
        QTRY_COMPARE(pView->GetCreationState(), DEF_CEF_VIEW_CREATED);
        CFakeBrowser* pBrowser = m_pEngine->m_pLast;
        QVERIFY(pBrowser->m_pEvents->OnEngineBeforeNavigation(QUrl("https://example.test/link"),
                                                              enum_browser_navigation_link_clicked, false));
        QVERIFY(pBrowser->m_listLoads.isEmpty());
        QTRY_COMPARE(pBrowser->m_listLoads, QStringList{"https://example.test/link"});
    }

    void popupsOpenOutsideWebOnly_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://example.test/help" << true;
        QTest::newRow("http") << "http://example.test/help" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("custom scheme") << "lumadesk://run" << false;
    }
    void popupsOpenOutsideWebOnly() {
        QFETCH(QString, url);
        QFETCH(bool, opened);
        CRecordingShell shell;
        CCefWebViewBase* pView = NewView();
        pView->resize(100, 100);
        QTRY_COMPARE(pView->GetCreationState(), DEF_CEF_VIEW_CREATED);
        QSignalSpy popups(pView, &CCefWebViewBase::signal_OnOpenNewWnd);
        m_pEngine->m_pLast->m_pEvents->OnEnginePopup(url);
        QCOMPARE(popups.size(), 1);
        QCOMPARE(shell.m_listUrls.size(), opened ? 1 : 0);
        if (opened) {
            QCOMPARE(shell.m_listUrls[0], QUrl(url));
        }
        // No window of the client's own: the engine made no second browser.
        QCOMPARE(m_pEngine->m_listCreations.size(), 1);
    }

    void processMessages() {
        auto client = typeCefClientRef(new CCefClientBase);
        CCefWebViewBase view(m_pParent, client);
        QSignalSpy calls(&view, &CCefWebViewBase::signal_JsCallBack);
        QVERIFY(client->OnProcessMessageReceived(
            "jsCallBack", {QString("name"), true, 3, 2.5, QString("text"), QVariantMap{{"k", 1}}}));
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0][0].toString(), QString("name"));
        const QVariantList values = calls[0][1].toList();
        QCOMPARE(values.size(), 5);
        QCOMPARE(values[0].typeId(), int(QMetaType::Bool));
        QCOMPARE(values[0].toBool(), true);
        QCOMPARE(values[1].typeId(), int(QMetaType::Int));
        QCOMPARE(values[1].toInt(), 3);
        QCOMPARE(values[2].typeId(), int(QMetaType::Double));
        QCOMPARE(values[2].toDouble(), 2.5);
        QCOMPARE(values[3].toString(), QString("text"));
        QVERIFY(!values[4].isValid());
        // Handled but nothing to report without a name.
        QVERIFY(client->OnProcessMessageReceived("jsCallBack", {}));
        QCOMPARE(calls.size(), 1);
        QVERIFY(!client->OnProcessMessageReceived("other", {QString("x")}));
    }

    // "linkClick" carries its address as the last text argument.
    void linkClickMessage() {
        CCefWebViewBase* pView = NewView();
        pView->resize(100, 100);
        QTRY_COMPARE(pView->GetCreationState(), DEF_CEF_VIEW_CREATED);
        QVERIFY(pView->GetClient()->OnProcessMessageReceived(
            "linkClick", {QString("https://example.test/first"), 7, QString("https://example.test/last"), true}));
        QCOMPARE(m_pEngine->m_pLast->m_listLoads, QStringList{"https://example.test/last"});
    }

    // The view ends its browser; the client, still held elsewhere, calls no listener any more.
    void goneViewHearsNothing() {
        auto client = typeCefClientRef(new CCefClientBase);
        auto* pView = new CCefWebViewBase(m_pParent, client);
        pView->show();
        pView->resize(100, 100);
        QTRY_COMPARE(pView->GetCreationState(), DEF_CEF_VIEW_CREATED);
        IBrowserEngineEvents* pEvents = m_pEngine->m_pLast->m_pEvents;
        QCOMPARE(m_pEngine->m_iAlive, 1);
        delete pView;
        QCOMPARE(m_pEngine->m_iAlive, 0);
        QVERIFY(!client->GetBrowser());
        QVERIFY(client->IsClosing());
        pEvents->OnEngineAddressChange("https://example.test/late");
        pEvents->OnEngineLoadEnd("https://example.test/late", 200);
        pEvents->OnEnginePopup("https://example.test/late");
        QVERIFY(!client->OnProcessMessageReceived("other", {}));
        QVERIFY(client->OnProcessMessageReceived("linkClick", {QString("https://example.test/late")}));
    }

    // A creation asked for by a view that goes before the engine answers makes no browser.
    void viewGoneBeforeCreation() {
        CCefWebViewBase* pView = NewView();
        pView->resize(100, 100);
        QCOMPARE(pView->GetCreationState(), DEF_CEF_VIEW_CREATING);
        delete pView;
        QCoreApplication::processEvents();
        QVERIFY(m_pEngine->m_listCreations.isEmpty());
    }
};

QTEST_MAIN(TestCefWebViewBase)
#include "tst_cefwebviewbase.moc"
