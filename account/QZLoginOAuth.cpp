/*
 * Drives one browser sign-in from signals and a timer. The constructor builds the form, fills the
 * provider's values and loads the authorize page; from then on the browser's load and address
 * signals decide what is in front and when the redirect has come. An accepted redirect stores its
 * token and arms a zero timer, whose event calls the sign-in logic and closes the dialog. The
 * latest state value, the flag for a redirect already taken and the timer id tie these steps
 * together, so each has to be set before the step that reads it.
 */
#include "QZLoginOAuth.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QStackedWidget>
#include <QTimerEvent>
#include <QVBoxLayout>

#include "CefApp.h"
#include "CefWebViewBase.h"
#include "ClientConfig.h"
#include "GlobalHelper.h"
#include "GlobalWidgetHelper.h"
#include "interface/ILogicLogin.h"
#include "interface/IUILogin.h"
#include "interface/QZInterface.h"
#include "log/QZLog.h"
#include "session/QZUserInfoMgr.h"

namespace {

const wchar_t* const kLogName = L"logiclogin.log";

// The "#" selectors match the object names set in BuildForm, so renaming a widget there loses its
// style. The close button's picture holds two images side by side: the normal rule cuts 18 pixels
// off the right, the hover rule 18 off the left.
const char* const kDialogStyleSheet =
    "QDialog\n{\nborder:1px solid rgb(181,181,181);\n}"
    "#widget_title{background-color:rgb(240,240,240);}"
    "#label{font-size:15px;font-weight:bold;color:rgb(1,157,146);}"
    "#pushButton_close{border:none;border-image:url(:/QZClient/Resources/popwnd_btn_close.png) 0 18 0 0;}"
    "#pushButton_close:hover{border-image:url(:/QZClient/Resources/popwnd_btn_close.png) 0 0 0 18;}"
    "#page,#page_2{background-color:rgb(245,245,245);}"
    "#label_2{font-size:14px;color:rgb(80,80,80);}"
    "#pushButton_retry{background-color:#30C67E;border:none;border-radius:4px;color:#FFFFFF;font-size:16px;}";

// Pages of the dialog.
const int kPageStatus = 0;
const int kPageBrowser = 1;
// The sign-in window's page that shows "Logging in".
const int kLoginPageLoggingIn = 1;

const int kTitleHeight = 60;
// The state value: 128 random bits, as hexadecimal text.
const int kStateBytes = 16;

QString Config(const char* szKey) {
    return CClientConfig::GetInstance().GetValue(QLatin1String(szKey));
}

// Scheme, port, query and fragment are left out, so a page is recognised whatever parameters it
// carries: host "h" with path "/login.php" and query "next=1" gives "h/login.php".
QString HostAndPath(const QUrl& url) {
    return url.host() + url.path();
}

// The 16 bytes are filled as four 32-bit words, so kStateBytes has to stay a multiple of 4. The
// result is 32 hexadecimal digits, which need no percent-encoding in the address and can be
// compared as they are when they come back.
QString NewState() {
    QByteArray bytes(kStateBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), kStateBytes / 4);
    return QString::fromLatin1(bytes.toHex());
}

// The fragment's value of a key as a session-store field.
template <typename Record>
void ReadItems(const QString& strFragment, const QList<QPair<const char*, std::wstring Record::*>>& listFields,
               Record& record) {
    // Keys are compared with case. An item that matches no field is passed over, a field without
    // an item keeps the value it had, and when a key comes twice the later item wins.
    for (const auto& item : CQZLoginOAuth::SplitFragment(strFragment)) {
        for (const auto& field : listFields) {
            if (item.first == QLatin1String(field.first)) {
                record.*field.second = item.second.toStdWString();
            }
        }
    }
}

}  // namespace

// BuildForm has to run first: the title callback hands out the close button, the browser goes into
// the page made there, and the title text goes into its label. FillProviderRecord has to precede
// the geometry and the first load, which use its size and address.
CQZLoginOAuth::CQZLoginOAuth(int iProvider, QWidget* pParent) : QDialog(pParent, Qt::FramelessWindowHint) {
    BuildForm();
    m_pTitle->SetTitleCallBack(this);
    setWindowModality(Qt::WindowModal);
    m_pFramelessFilter = new CQZFramelessWindowFilter(this, this);

    m_client.reset(new CCefClientBase);
    m_pWebView = new CCefWebViewBase(m_pStacked->widget(kPageBrowser), m_client);
    m_pStacked->widget(kPageBrowser)->layout()->addWidget(m_pWebView);

    FillProviderRecord(iProvider);
    setGeometry(0, 0, m_iWidth, m_iHeight);
    const QRect rect = globalCalcPopupRect(this, pParent);
    // Without a valid popup rectangle the dialog keeps the provider's size at position 0,0.
    if (rect.isValid()) {
        setGeometry(rect);
    }
    m_pLabelTitle->setText(m_strTitle);

    LoadAuthorizePage();

    connect(m_pButtonClose, &QPushButton::clicked, this, &CQZLoginOAuth::slot_btnClickClose);
    connect(m_pButtonRetry, &QPushButton::clicked, this, &CQZLoginOAuth::slot_btnClickRetry);
    connect(m_pWebView, &CCefWebViewBase::signal_OnLoadFinished, this, &CQZLoginOAuth::slot_cefLoadFinished);
    connect(m_pWebView, &CCefWebViewBase::signal_OnAddressChange, this, &CQZLoginOAuth::slot_cefAddressChanged);
}

CQZLoginOAuth::~CQZLoginOAuth() {
    // The browser goes first; the profile's cookies and storage go with the last browser, and cookies
    // are deleted here as well in case another browser still keeps the profile.
    delete m_pWebView;
    m_pWebView = nullptr;
    globalCefDeleteAllCookies();
}

void CQZLoginOAuth::BuildForm() {
    setObjectName(QStringLiteral("CQZLoginOAuth"));
    setStyleSheet(QString::fromUtf8(kDialogStyleSheet));
    auto* pLayout = new QVBoxLayout(this);
    // The margin of one pixel leaves room for the border that the style sheet draws around the
    // dialog; without it the child widgets would cover the line.
    pLayout->setContentsMargins(1, 1, 1, 1);
    pLayout->setSpacing(0);

    m_pTitle = new CCommonTitleContrl(this);
    m_pTitle->setObjectName(QStringLiteral("widget_title"));
    m_pTitle->setFixedHeight(kTitleHeight);
    auto* pTitleLayout = new QHBoxLayout(m_pTitle);
    pTitleLayout->setContentsMargins(20, 0, 20, 0);
    m_pLabelTitle = new QLabel(m_pTitle);
    m_pLabelTitle->setObjectName(QStringLiteral("label"));
    m_pButtonClose = new QPushButton(m_pTitle);
    m_pButtonClose->setObjectName(QStringLiteral("pushButton_close"));
    m_pButtonClose->setFixedSize(18, 18);
    m_pButtonClose->setFocusPolicy(Qt::NoFocus);
    pTitleLayout->addWidget(m_pLabelTitle);
    pTitleLayout->addStretch();
    pTitleLayout->addWidget(m_pButtonClose);
    pLayout->addWidget(m_pTitle);

    m_pStacked = new QStackedWidget(this);
    m_pStacked->setObjectName(QStringLiteral("stackedWidget"));
    auto* pStatusPage = new QWidget(m_pStacked);
    pStatusPage->setObjectName(QStringLiteral("page"));
    auto* pStatusLayout = new QVBoxLayout(pStatusPage);
    pStatusLayout->addStretch();
    m_pLabelStatus = new QLabel(pStatusPage);
    m_pLabelStatus->setObjectName(QStringLiteral("label_2"));
    m_pLabelStatus->setFixedHeight(70);
    m_pLabelStatus->setAlignment(Qt::AlignCenter);
    pStatusLayout->addWidget(m_pLabelStatus);
    m_pButtonRetry = new QPushButton(pStatusPage);
    m_pButtonRetry->setObjectName(QStringLiteral("pushButton_retry"));
    m_pButtonRetry->setFixedSize(290, 38);
    m_pButtonRetry->setText(tr("Try again"));
    pStatusLayout->addWidget(m_pButtonRetry, 0, Qt::AlignHCenter);
    pStatusLayout->addStretch();
    auto* pBrowserPage = new QWidget(m_pStacked);
    pBrowserPage->setObjectName(QStringLiteral("page_2"));
    auto* pBrowserLayout = new QVBoxLayout(pBrowserPage);
    pBrowserLayout->setContentsMargins(0, 0, 0, 0);
    // The order of these two calls gives the pages their indexes, which kPageStatus (0) and
    // kPageBrowser (1) rely on.
    m_pStacked->addWidget(pStatusPage);
    m_pStacked->addWidget(pBrowserPage);
    pLayout->addWidget(m_pStacked);
}

// Puts all that differs between providers into members, so the other methods work without asking
// which provider it is. A new provider needs its own branch here with every one of these values,
// and a parser for its token.
void CQZLoginOAuth::FillProviderRecord(int iProvider) {
    m_iProvider = iProvider;
    QString strAuthorize;
    QString strClientId;
    if (iProvider == DEF_OAUTH_PROVIDER_WQ) {
        m_strTitle = tr("Login with RW account");
        strAuthorize = Config("Hosts/PartnerAccount") + QStringLiteral("/oauth2/authorize");
        strClientId = Config("Hosts/PartnerClientId");
        m_redirectUrl = QUrl(Config("Hosts/PartnerRedirect") + QStringLiteral("/authLogin/redirect"));
        m_strLoginMarker = HostAndPath(QUrl(Config("Hosts/PartnerAccount") + QStringLiteral("/pass/serviceLogin")));
        // The parser and the handler belong together: the handler takes no arguments, so the token
        // has to be in the session store before it is called.
        m_pfnParseToken = &CQZLoginOAuth::ParseMorrowToken;
        m_pfnResultHandler = &ILogicLogin::SendHttpMorrowUserProfile;
        m_iWidth = 700;
        m_iHeight = 700;
    } else if (iProvider == DEF_OAUTH_PROVIDER_FACEBOOK) {
        m_strTitle = tr("Login with Facebook account");
        strAuthorize = Config("Hosts/FacebookOAuth") + QStringLiteral("/oauth/authorize");
        strClientId = Config("Hosts/FacebookClientId");
        m_redirectUrl = QUrl(Config("Hosts/FacebookRedirect") + QStringLiteral("/facebook/redirect"));
        m_strLoginMarker = HostAndPath(QUrl(Config("Hosts/FacebookWeb") + QStringLiteral("/login.php")));
        m_pfnParseToken = &CQZLoginOAuth::ParseFacebookToken;
        m_pfnResultHandler = &ILogicLogin::SendHttpFaceBookGetUserInfo;
        const QScreen* pScreen = QGuiApplication::primaryScreen();
        // The window shrinks to the free area of a small screen: 1366 x 728 gives 1000 x 728.
        // Without a primary screen the full 1000 x 800 is used.
        const QRect available = pScreen ? pScreen->availableGeometry() : QRect(0, 0, 1000, 800);
        m_iWidth = qMin(1000, available.width());
        m_iHeight = qMin(800, available.height());
    } else {
        // An unknown provider leaves the addresses empty and both function pointers null.
        // LoadAuthorizePage then loads nothing and IsAcceptedRedirect refuses every address, so
        // neither pointer is called.
        return;
    }
    m_strRedirectMarker = HostAndPath(m_redirectUrl);
    // "redirect_uri" stands in the query unencoded, as the providers have it registered.
    m_strAuthorizeBase = QStringLiteral("%1?client_id=%2&redirect_uri=%3&response_type=token")
                             .arg(strAuthorize, QString::fromLatin1(QUrl::toPercentEncoding(strClientId)),
                                  m_redirectUrl.toString(QUrl::FullyEncoded));
}

// Serves both the first load and each retry. The state is stored before the browser starts, since
// IsAcceptedRedirect compares the answer with it.
void CQZLoginOAuth::LoadAuthorizePage() {
    if (!m_strAuthorizeBase.isEmpty()) {
        // A new state for every authorize request: only the redirect of the latest one is taken.
        m_strState = NewState();
        m_strAuthorizeUrl = m_strAuthorizeBase + QStringLiteral("&state=") + m_strState;
        // The address is encoded already, so it is read as encoded text.
        m_pWebView->LoadUrl(QUrl::fromEncoded(m_strAuthorizeUrl.toUtf8()));
    }
    m_pLabelStatus->setText(tr("Loading..."));
    // The status page stays in front until slot_cefLoadFinished sees the login page; the retry
    // button comes back only through ShowLoadFailed.
    m_pStacked->setCurrentIndex(kPageStatus);
    m_pButtonRetry->hide();
}

// Changes what the status page says, not which page is in front; a caller that needs the message
// seen has to switch to kPageStatus itself.
void CQZLoginOAuth::ShowLoadFailed() {
    m_pLabelStatus->setText(tr("Unable to load, please try again"));
    m_pButtonRetry->show();
}

void CQZLoginOAuth::GetTitleControls(QList<QWidget*>& listControls) {
    listControls.append(m_pButtonClose);
}

// With a title height of 60, a point at y 59 counts as caption and drags the window, and y 60
// belongs to the client area. The close button is excepted so that it still gets its clicks.
int CQZLoginOAuth::NcHitTest(const QPoint& ptGlobal) {
    const QPoint pt = mapFromGlobal(ptGlobal);
    if (pt.y() < m_pTitle->height() && !globalIsPointOnWidget(m_pButtonClose, this, pt)) {
        return enum_hit_test_caption;
    }
    return enum_hit_test_client;
}

void CQZLoginOAuth::slot_btnClickClose() {
    close();
}

void CQZLoginOAuth::slot_btnClickRetry() {
    // Without this reset slot_cefAddressChanged would ignore the redirect of the new attempt. The
    // new state made by the load also makes an answer to the earlier request fail the check.
    m_bRedirectTaken = false;
    LoadAuthorizePage();
}

void CQZLoginOAuth::slot_cefLoadFinished(QString astrUrl, int aiHttpCode) {
    // A page that loads with 200 but is not the login page changes nothing, so steps in between
    // stay behind the status page. Any other code counts as a failed load.
    if (aiHttpCode == 200) {
        if (HostAndPath(QUrl(astrUrl)) == m_strLoginMarker) {
            m_pStacked->setCurrentIndex(kPageBrowser);
        }
        return;
    }
    ShowLoadFailed();
}

void CQZLoginOAuth::slot_cefAddressChanged(QString astrUrl) {
    if (m_bRedirectTaken) {
        // The redirect is being handed on; the browser's later reports of it change nothing.
        return;
    }
    const QUrl url(astrUrl);
    // A wide first test that picks out candidates: the redirect's host and path, or its path alone
    // on any host. Ordinary pages of the sign-in end here in silence, while the right path on
    // another host goes on to the strict check, to be refused and logged.
    if (HostAndPath(url) != m_strRedirectMarker && (m_redirectUrl.isEmpty() || url.path() != m_redirectUrl.path())) {
        return;
    }
    if (!IsAcceptedRedirect(url)) {
        // The token of a redirect that this dialog did not ask for, or that reached another place, is
        // not taken.
        QZ_LOG(kLogName, enum_log_level_error, "CQZLoginOAuth::slot_cefAddressChanged",
               "redirect refused (scheme %s, host %s)", qPrintable(url.scheme().left(16)), qPrintable(url.host()));
        // The taken flag is still false here, so a proper redirect that arrives later is accepted.
        m_pStacked->setCurrentIndex(kPageStatus);
        ShowLoadFailed();
        return;
    }
    // Set before anything is handed on, so a repeated report of the same address can neither store
    // the token again nor start a second timer.
    m_bRedirectTaken = true;
    if (IUILogin* pLogin = globalGetInterface<IUILogin>(DEF_QZ_INTERFACE_ID_UILOGIN)) {
        pLogin->SetPage(kLoginPageLoggingIn);
    }
    // The fragment is passed on still encoded, because SplitFragment has to find the separators
    // before it decodes.
    m_pfnParseToken(url.fragment(QUrl::FullyEncoded));
    // The zero timer lets this slot return to the event loop first; hiding, handing over and
    // closing then happen outside the browser's signal.
    m_iTimerId = startTimer(0);
}

bool CQZLoginOAuth::IsAcceptedRedirect(const QUrl& url) const {
    // A missing port counts as 443 on both sides, so an address with ":443" and one without a port
    // are equal. The test for an empty state matters too: with no state sent, an item "state="
    // would otherwise match.
    if (m_redirectUrl.isEmpty() || m_strState.isEmpty() || url.scheme() != m_redirectUrl.scheme() ||
        url.host() != m_redirectUrl.host() || url.port(443) != m_redirectUrl.port(443) ||
        url.path() != m_redirectUrl.path()) {
        return false;
    }
    for (const auto& item : SplitFragment(url.fragment(QUrl::FullyEncoded))) {
        if (item.first == QLatin1String("state")) {
            // The first state item decides, whatever follows it; a fragment without one is refused
            // below.
            return item.second == m_strState;
        }
    }
    return false;
}

void CQZLoginOAuth::timerEvent(QTimerEvent* pEvent) {
    if (pEvent->timerId() != m_iTimerId) {
        return;
    }
    hide();
    // startTimer repeats until it is killed, so the timer is stopped before the logic is called
    // and the hand-over happens once. An id of 0 means no timer.
    killTimer(m_iTimerId);
    m_iTimerId = 0;
    if (ILogicLogin* pLogic = globalGetInterface<ILogicLogin>(DEF_QZ_INTERFACE_ID_LOGICLOGIN)) {
        (pLogic->*m_pfnResultHandler)();
    }
    // Set before close(), so whoever reads GetResult after the dialog has ended no longer finds
    // the initial "closed" value.
    m_iResult = DEF_OAUTH_RESULT_DONE;
    globalCefDeleteAllCookies();
    close();
}

void CQZLoginOAuth::showEvent(QShowEvent* pEvent) {
    m_pFramelessFilter->Attach();
    QDialog::showEvent(pEvent);
}

QList<QPair<QString, QString>> CQZLoginOAuth::SplitFragment(const QString& strEncodedFragment) {
    QList<QPair<QString, QString>> listItems;
    // Splitting comes before decoding so that encoded separators stay part of a value:
    // "scope=a%26b&x=1" gives scope "a&b" and x "1". "a=b=c" gives a the value "b=c", and a "+"
    // stays a plus sign. Empty parts have no "=" and drop out in the loop.
    for (const QString& strItem : strEncodedFragment.split(QLatin1Char('&'), Qt::KeepEmptyParts)) {
        const int iEqual = strItem.indexOf(QLatin1Char('='));
        if (iEqual < 0) {
            continue;
        }
        listItems.append({QUrl::fromPercentEncoding(strItem.left(iEqual).toUtf8()),
                          QUrl::fromPercentEncoding(strItem.mid(iEqual + 1).toUtf8())});
    }
    return listItems;
}

// Each key is tied to a text member of the record, so "expires_in" is stored as the text received,
// not as a number. To keep a further item, add its pair to this list.
void CQZLoginOAuth::ParseMorrowToken(const QString& strEncodedFragment) {
    STRU_WQ_OAUTH_TOKEN token;
    ReadItems<STRU_WQ_OAUTH_TOKEN>(strEncodedFragment,
                                   {{"access_token", &STRU_WQ_OAUTH_TOKEN::access_token},
                                    {"token_type", &STRU_WQ_OAUTH_TOKEN::token_type},
                                    {"mac_algorithm", &STRU_WQ_OAUTH_TOKEN::mac_algorithm},
                                    {"mac_key", &STRU_WQ_OAUTH_TOKEN::mac_key},
                                    {"expires_in", &STRU_WQ_OAUTH_TOKEN::expires_in},
                                    {"scope", &STRU_WQ_OAUTH_TOKEN::scope}},
                                   token);
    CQZUserInfoMgr::GetInstance()->SetMWOAuthToken(token);
}

// Only these two items are kept; others in the fragment, such as the state, match no field and are
// dropped.
void CQZLoginOAuth::ParseFacebookToken(const QString& strEncodedFragment) {
    STRU_FACEBOOK_TOKEN token;
    ReadItems<STRU_FACEBOOK_TOKEN>(
        strEncodedFragment,
        {{"access_token", &STRU_FACEBOOK_TOKEN::access_token}, {"expires_in", &STRU_FACEBOOK_TOKEN::expires_in}},
        token);
    CQZUserInfoMgr::GetInstance()->SetFacebookToken(token);
}
