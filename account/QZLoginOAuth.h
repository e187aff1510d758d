#pragma once
// The OAuth sign-in dialog of the partner brand (provider 0) and Facebook (provider 1): a modal frameless
// dialog with its own title bar and an embedded browser. It loads the provider's authorize page (implicit
// grant, with a random state value), keeps a status page in front until the provider's login page has
// loaded, and when the browser reaches the service's redirect address with the state it sent, takes the
// access token from the address's fragment into the session store, hands over to the sign-in logic
// (profile, then the exchange for a session of the service), deletes the browser's cookies and closes.
// The sign-in window opens it from its two OAuth buttons, which it keeps hidden.

#include <QDialog>
#include <QList>
#include <QString>
#include <QUrl>

#include "CefClientBase.h"
#include "QZHitTest.h"
#include "TransparentWidgets.h"

class CCefWebViewBase;
class CCommonTitleContrl;
class CQZFramelessWindowFilter;
class ILogicLogin;
class QLabel;
class QPushButton;
class QStackedWidget;

#define DEF_OAUTH_PROVIDER_WQ 0
#define DEF_OAUTH_PROVIDER_FACEBOOK 1

// Results of a run.
#define DEF_OAUTH_RESULT_DONE 0
#define DEF_OAUTH_RESULT_CLOSED 2

class CQZLoginOAuth : public QDialog, public IComonTitleContrlCallBack, public IQZFramelessWindow {
    Q_OBJECT
public:
    CQZLoginOAuth(int iProvider, QWidget* pParent);
    // Ends the browser and deletes the cookies of its profile, however the dialog ended.
    ~CQZLoginOAuth() override;

    // DEF_OAUTH_RESULT_DONE once the sign-in was handed on, DEF_OAUTH_RESULT_CLOSED otherwise.
    int GetResult() const { return m_iResult; }

    // IComonTitleContrlCallBack
    void GetTitleControls(QList<QWidget*>& listControls) override;
    // IQZFramelessWindow: dragged by its title bar, except on the close button.
    int NcHitTest(const QPoint& ptGlobal) override;

    // The fragment's items: split at every "&", each item at its first "=", then each side
    // percent-decoded; items without "=" are skipped.
    static QList<QPair<QString, QString>> SplitFragment(const QString& strEncodedFragment);
    // Read the provider's token from a fragment (still percent-encoded) and store it in the session store,
    // also when no key matched.
    static void ParseMorrowToken(const QString& strEncodedFragment);
    static void ParseFacebookToken(const QString& strEncodedFragment);

    const QString& GetAuthorizeUrl() const { return m_strAuthorizeUrl; }
    const QString& GetState() const { return m_strState; }
    CCefWebViewBase* GetWebView() const { return m_pWebView; }

public slots:
    void slot_btnClickClose();
    void slot_btnClickRetry();
    void slot_cefLoadFinished(QString astrUrl, int aiHttpCode);
    void slot_cefAddressChanged(QString astrUrl);

protected:
    void timerEvent(QTimerEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;

private:
    void BuildForm();
    void FillProviderRecord(int iProvider);
    // A new state value and the authorize address that carries it, loaded with "Loading..." in front.
    void LoadAuthorizePage();
    void ShowLoadFailed();
    // The redirect address as configured, from the browser with the state this dialog sent.
    bool IsAcceptedRedirect(const QUrl& url) const;

    int m_iResult = DEF_OAUTH_RESULT_CLOSED;
    // The provider record.
    QString m_strTitle;
    int m_iProvider = -1;
    QString m_strAuthorizeBase;  // the authorize address without its state
    QString m_strLoginMarker;    // host followed directly by path
    QString m_strRedirectMarker;
    QUrl m_redirectUrl;  // the configured redirect address (scheme, host, port, path)
    void (*m_pfnParseToken)(const QString&) = nullptr;
    void (ILogicLogin::*m_pfnResultHandler)() = nullptr;
    int m_iWidth = 0;
    int m_iHeight = 0;
    typeCefClientRef m_client;
    CCefWebViewBase* m_pWebView = nullptr;
    int m_iTimerId = 0;

    QString m_strState;
    QString m_strAuthorizeUrl;
    bool m_bRedirectTaken = false;

    CCommonTitleContrl* m_pTitle = nullptr;
    QLabel* m_pLabelTitle = nullptr;
    QPushButton* m_pButtonClose = nullptr;
    QStackedWidget* m_pStacked = nullptr;
    QLabel* m_pLabelStatus = nullptr;
    QPushButton* m_pButtonRetry = nullptr;
    CQZFramelessWindowFilter* m_pFramelessFilter = nullptr;
};
