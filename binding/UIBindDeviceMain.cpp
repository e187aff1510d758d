/*
 * Shows the add-camera wizard as a stack of twelve pages and moves between them on button clicks
 * and on callbacks from the binding logic. The main path runs from set-up through Wi-Fi input,
 * loading, QR code and polling to success or failure, with help pages branching off. Widgets are
 * built in code, and their object names tie them to the on_..._clicked slots. After a bind or a
 * rename the wizard waits for a device list refresh, remembered in m_iBindStep and bounded by a
 * fallback timer; a change of page cancels that wait, so the step must be set after the page is
 * shown.
 */
#include "UIBindDeviceMain.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyleOption>
#include <QUrl>
#include <QVBoxLayout>

#include "ClientConfig.h"
#include "GlobalClock.h"
#include "GlobalHelper.h"
#include "GlobalWidgetHelper.h"
#include "interface/ILogicBindDevice.h"
#include "interface/IUIDeviceList.h"
#include "interface/IUIQZVideoShowMain.h"
#include "interface/QZCommonDlg.h"
#include "session/QZUserInfoMgr.h"

namespace {

// The code panel's side before there is a code.
const int kEmptyCodeSide = 260;
// Resource prefix that the style-text form of Picture puts before a file name.
const char* const kImageBase = ":/binddevice/Resources/BindDevice/";
const char* const kActionStyle =
    "QPushButton{min-width:290px;max-width:290px;min-height:38px;max-height:38px;color:white;"
    "background:#30C67E;border:none;border-radius:19px;font-size:15px;}"
    "QPushButton:hover{background:#2BB271;}";
const char* const kLinkStyle =
    "QPushButton{color:rgb(65,207,135);border:none;border-bottom:1px solid rgb(65,207,135);background:transparent;"
    "font-size:13px;padding:0px;}";
const char* const kRoomStyle =
    "QPushButton{min-width:90px;min-height:30px;color:rgb(80,80,80);background:white;border:1px solid rgb(200,200,200);"
    "border-radius:15px;}QPushButton:hover{border-color:#30C67E;color:#30C67E;}";
const char* const kEditStyle =
    "QLineEdit{border:1px solid rgb(200,200,200);border-radius:4px;padding-left:8px;font-size:14px;background:white;}";

// Builds the style text for a background picture. border-image stretches it over the whole widget;
// image, chosen with bBorder false, draws it inside the content area without that stretching. The
// overload below with a parent and a size makes the widget itself.
QString Picture(const QString& strPath, bool bBorder = true) {
    return QStringLiteral("%1: url(%2%3);").arg(bBorder ? "border-image" : "image", QLatin1String(kImageBase), strPath);
}

// May be null when the logic is not registered, so callers test it before use.
ILogicBindDevice* Logic() {
    return globalGetInterface<ILogicBindDevice>(DEF_QZ_INTERFACE_ID_LOGICBINDDEVICE);
}

}  // namespace

// Pointers to the widgets that code outside SetupForm needs, in place of a generated form class.
// The widgets belong to their Qt parents; deleting the Form frees only this table.
struct CUIBindDeviceMain::Form {
    QStackedWidget* stackedWidget = nullptr;
    // Indexed by the enum_binddevice_page_ values, which are also the indexes in stackedWidget.
    QWidget* pages[12] = {};
    // page_setupCamera
    QLabel* label = nullptr;
    QWidget* widget = nullptr;
    QPushButton* pushButton_setupCameraFAQ = nullptr;
    QPushButton* pushButton_setupCameraNext = nullptr;
    // page_inputWifiInfo
    QPushButton* pushButton_inputWifiInfoBack = nullptr;
    QLineEdit* lineEdit_wifiName = nullptr;
    QLabel* label_2 = nullptr;
    QLineEdit* lineEdit_wifiPassword = nullptr;
    QWidget* widget_2 = nullptr;
    QLabel* label_3 = nullptr;
    QPushButton* pushButton_inputWifiInfoFAQ = nullptr;
    QPushButton* pushButton_inputWifiInfoNext = nullptr;
    // page_resetCamera
    QPushButton* pushButton_resetCameraBack = nullptr;
    QLabel* label_6 = nullptr;
    QLabel* label_4 = nullptr;
    QStackedWidget* stackedWidget_resetCameraTip = nullptr;
    QWidget* widget_6 = nullptr;
    // The small device pictures of the reset page; eventFilter reacts when the mouse enters one.
    QWidget* widget_resetCamera_device[3] = {};
    QWidget* widget_resetCameraBig = nullptr;
    QPushButton* pushButton_resetCameraNext = nullptr;
    // page_loading
    QWidget* widget_loadbk = nullptr;
    QWidget* widget_load1 = nullptr;
    QWidget* widget_load2 = nullptr;
    QWidget* widget_load3 = nullptr;
    // page_scanQRCode
    QPushButton* pushButton_scanQRCodeBack = nullptr;
    QLabel* label_7 = nullptr;
    QWidget* widget_QRCode = nullptr;
    QLabel* label_scanQRCodeInvalid = nullptr;
    QPushButton* pushButton_scanQRCodeRefresh = nullptr;
    QWidget* widget_10 = nullptr;
    QLabel* label_5 = nullptr;
    QPushButton* pushButton_scanQRCodeFAQ = nullptr;
    QPushButton* pushButton_scanQRCodeNext = nullptr;
    // page_pollBindResult
    QPushButton* pushButton_pollBindResultBack = nullptr;
    QLabel* label_8 = nullptr;
    QLabel* label_9 = nullptr;
    QWidget* widget_pollBindResult_loading = nullptr;
    QPushButton* pushButton_pollBindResultFAQ1 = nullptr;
    QPushButton* pushButton_pollBindResultFAQ2 = nullptr;
    // page_bindSuccess
    QPushButton* pushButton_bindSuccessBack = nullptr;
    QLabel* label_12 = nullptr;
    QWidget* widget_16 = nullptr;
    QLabel* label_13 = nullptr;
    QLineEdit* lineEdit_deviceName = nullptr;
    // Room buttons in the order of kRoomNames; the room slots pick them by fixed index.
    QPushButton* rooms[8] = {};
    QPushButton* pushButton_bindSuccessSave = nullptr;
    // page_bindFail
    QPushButton* pushButton_bindFailBack = nullptr;
    QLabel* label_10 = nullptr;
    QLabel* label_11 = nullptr;
    QWidget* widget_14 = nullptr;
    QPushButton* pushButton_bindFailNext = nullptr;
    // page_pollBindResultFAQ1
    QPushButton* pushButton_pollBindResultFAQ1Back = nullptr;
    QWidget* widget_19 = nullptr;
    QLabel* label_15 = nullptr;
    QPushButton* pushButton_pollBindResultFAQ1InputWifiAgain = nullptr;
    QPushButton* pushButton_pollBindResultFAQ1Next = nullptr;
    // page_bindResultSuggest1..3
    QPushButton* pushButton_pollBindResultSuggest1Back = nullptr;
    QWidget* widget_21 = nullptr;
    QLabel* label_16 = nullptr;
    QPushButton* pushButton_pollBindResultSuggest1Next = nullptr;
    QPushButton* pushButton_pollBindResultSuggest2Back = nullptr;
    QWidget* widget_23 = nullptr;
    QLabel* label_17 = nullptr;
    QPushButton* pushButton_pollBindResultSuggest2Next = nullptr;
    QPushButton* pushButton_pollBindResultSuggest3Back = nullptr;
    QWidget* widget_25 = nullptr;
    QLabel* label_18 = nullptr;
    QPushButton* pushButton_pollBindResultSuggest3Next = nullptr;
};

namespace {

// Object names by page index, so the order has to follow the enum_binddevice_page_ values.
const char* const kPageNames[12] = {
    "page_setupCamera",        "page_inputWifiInfo",      "page_resetCamera",        "page_loading",
    "page_scanQRCode",         "page_pollBindResult",     "page_bindSuccess",        "page_bindFail",
    "page_pollBindResultFAQ1", "page_bindResultSuggest1", "page_bindResultSuggest2", "page_bindResultSuggest3"};

// Parts of object names, not shown text: "LivingRoom" gives pushButton_bindSuccessLivingRoom,
// which its clicked slot is matched to by name. A change here without the slot would cut the
// connection. The order must match the shown names in RetranslateForm.
const char* const kRoomNames[8] = {"LivingRoom", "Bedroom", "Kitchen", "Garden",
                                   "Frontdoor",  "Patio",   "Office",  "Storage"};

// Creates a child widget and names it. The name matters for more than debugging:
// connectSlotsByName at the end of SetupForm finds the signal senders by it.
template <typename T>
T* Make(QWidget* pParent, const char* szName) {
    T* p = new T(pParent);
    p->setObjectName(QLatin1String(szName));
    return p;
}

QWidget* Picture(QWidget* pParent, const char* szName, int w, int h) {
    QWidget* p = Make<QWidget>(pParent, szName);
    p->setFixedSize(w, h);
    // A plain QWidget does not paint a style sheet background without this attribute, so the
    // picture would stay invisible.
    p->setAttribute(Qt::WA_StyledBackground);
    return p;
}

// A centred, wrapping label. The minimum width keeps wrapped text from being squeezed into a
// narrow column, since Add aligns widgets to the centre instead of stretching them.
QLabel* Text(QWidget* pParent, const char* szName, int iPixel = 14, bool bBold = false) {
    QLabel* p = Make<QLabel>(pParent, szName);
    p->setAlignment(Qt::AlignCenter);
    p->setWordWrap(true);
    p->setMinimumWidth(480);
    p->setStyleSheet(
        QStringLiteral("color:rgb(60,60,60);font-size:%1px;%2").arg(iPixel).arg(bBold ? "font-weight:bold;" : ""));
    return p;
}

QPushButton* Action(QWidget* pParent, const char* szName) {
    QPushButton* p = Make<QPushButton>(pParent, szName);
    p->setStyleSheet(QLatin1String(kActionStyle));
    p->setCursor(Qt::PointingHandCursor);
    return p;
}

QPushButton* Link(QWidget* pParent, const char* szName) {
    QPushButton* p = Make<QPushButton>(pParent, szName);
    p->setStyleSheet(QLatin1String(kLinkStyle));
    p->setCursor(Qt::PointingHandCursor);
    p->setFlat(true);
    return p;
}

// The back arrow stands outside the page's layout, at a fixed place in the corner. It is made
// after the page's other widgets and raised, so they do not cover it.
QPushButton* Back(QWidget* pPage, const char* szName) {
    QPushButton* p = Make<QPushButton>(pPage, szName);
    p->setFixedSize(26, 26);
    p->setCursor(Qt::PointingHandCursor);
    p->setStyleSheet(QStringLiteral("QPushButton{border:none;%1}QPushButton:hover{%2}")
                         .arg(Picture(QStringLiteral("binddevice_lefttop_back_normal.png")),
                              Picture(QStringLiteral("binddevice_lefttop_back_hover.png"))));
    p->move(16, 16);
    p->raise();
    return p;
}

// A page's column: everything centred, stretch above and below.
QVBoxLayout* Column(QWidget* pPage) {
    auto* pLayout = new QVBoxLayout(pPage);
    pLayout->setContentsMargins(40, 50, 40, 30);
    pLayout->setSpacing(14);
    pLayout->setAlignment(Qt::AlignHCenter);
    return pLayout;
}

// Adds with horizontal centring, so a widget keeps its own width instead of filling the column.
void Add(QVBoxLayout* pLayout, QWidget* pWidget) {
    pLayout->addWidget(pWidget, 0, Qt::AlignHCenter);
}

}  // namespace

// Builds the form first, because the event filters and pictures below use its pointers. The
// filters start and stop the animations, paint the QR code and follow the mouse on the device
// pictures.
CUIBindDeviceMain::CUIBindDeviceMain(QWidget* pParent) : QWidget(pParent), m_pUi(new Form) {
    SetupForm();
    // One round of the three loading dots takes 900 ms; the 26 polling frames at 33 ms take about
    // 860 ms.
    m_timerLoading.setInterval(300);
    m_timerPollBindResultGif.setInterval(33);
    m_timerRefreshFallback.setSingleShot(true);
    connect(&m_timerLoading, &QTimer::timeout, this, &CUIBindDeviceMain::on_timeout_loading);
    connect(&m_timerPollBindResultGif, &QTimer::timeout, this, &CUIBindDeviceMain::on_timeout_pollBindResult);
    connect(&m_timerRefreshFallback, &QTimer::timeout, this, &CUIBindDeviceMain::on_timeout_refreshFallback);
    m_pUi->pages[enum_binddevice_page_loading]->installEventFilter(this);
    m_pUi->pages[enum_binddevice_page_pollBindResult]->installEventFilter(this);
    m_pUi->widget_QRCode->installEventFilter(this);
    m_pUi->pages[enum_binddevice_page_scanQRCode]->installEventFilter(this);
    for (QWidget* pDevice : m_pUi->widget_resetCamera_device) {
        pDevice->installEventFilter(this);
    }
    m_pUi->widget_resetCamera_device[0]->setStyleSheet(
        Picture(QStringLiteral("binddevice_resetcamera_device_selected_1.png")));
    m_pUi->widget->setStyleSheet(Picture(QStringLiteral("nimbo/binddevice_configdevice_bk_nimbo.png"), false));
    m_pUi->widget_2->setStyleSheet(Picture(QStringLiteral("nimbo/binddevice_inputwifi_bk_nimbo.png")));
    m_pUi->widget_10->setStyleSheet(Picture(QStringLiteral("nimbo/binddevice_scanQRCode_bk_nimbo.png")));
    m_pUi->widget_14->setStyleSheet(Picture(QStringLiteral("nimbo/binddevice_pollBindResult_fail_bk_nimbo.png")));
    m_pUi->widget_19->setStyleSheet(Picture(QStringLiteral("nimbo/binddevice_pollBindResultFAQ1_bk_nimbo.png")));
    m_pUi->widget_21->setStyleSheet(Picture(QStringLiteral("nimbo/binddevice_bindresultsuggest1_bk_nimbo.png")));
    // These two texts replace the ones RetranslateForm has just set, so they must come after
    // SetupForm. changeEvent repeats both after a language change.
    m_pUi->label_15->setText(tr("Make sure providing valid WiFi password"));
    m_pUi->label_4->setText(tr("Use a pin to push the reset button <br/>down for a few second."));
    // Selects the tip page with the single large picture; index 0 holds the row of device
    // pictures.
    m_pUi->stackedWidget_resetCameraTip->setCurrentIndex(1);
}

CUIBindDeviceMain::~CUIBindDeviceMain() {
    delete m_pUi;
}

// Builds the twelve pages, then sets the texts and connects the slots. The pages are created
// before their contents so that each block below can fetch its page by enum value.
void CUIBindDeviceMain::SetupForm() {
    Form& f = *m_pUi;
    setObjectName(QStringLiteral("CUIBindDeviceMain"));
    setStyleSheet(QStringLiteral("CUIBindDeviceMain{background:rgb(247,248,250);}"));
    auto* pMain = new QVBoxLayout(this);
    pMain->setContentsMargins(0, 0, 0, 0);
    f.stackedWidget = Make<QStackedWidget>(this, "stackedWidget");
    pMain->addWidget(f.stackedWidget);
    // Insertion order fixes the page index, which ShowPage and CurrentPage rely on.
    for (int i = 0; i < 12; ++i) {
        f.pages[i] = Make<QWidget>(f.stackedWidget, kPageNames[i]);
        f.stackedWidget->addWidget(f.pages[i]);
    }

    QWidget* p = f.pages[enum_binddevice_page_setupCamera];
    QVBoxLayout* c = Column(p);
    c->addStretch();
    // The assignment inside the call stores the pointer in the form and hands the same widget to
    // the layout.
    Add(c, f.label = Text(p, "label", 16));
    Add(c, f.widget = Picture(p, "widget", 360, 240));
    Add(c, f.pushButton_setupCameraFAQ = Link(p, "pushButton_setupCameraFAQ"));
    Add(c, f.pushButton_setupCameraNext = Action(p, "pushButton_setupCameraNext"));
    c->addStretch();

    p = f.pages[enum_binddevice_page_inputWifiInfo];
    c = Column(p);
    c->addStretch();
    Add(c, f.widget_2 = Picture(p, "widget_2", 300, 160));
    Add(c, f.lineEdit_wifiName = Make<QLineEdit>(p, "lineEdit_wifiName"));
    f.lineEdit_wifiName->setFixedSize(350, 40);
    f.lineEdit_wifiName->setStyleSheet(QLatin1String(kEditStyle));
    Add(c, f.label_2 = Text(p, "label_2", 12));
    Add(c, f.lineEdit_wifiPassword = Make<QLineEdit>(p, "lineEdit_wifiPassword"));
    f.lineEdit_wifiPassword->setFixedSize(350, 40);
    f.lineEdit_wifiPassword->setEchoMode(QLineEdit::Password);
    f.lineEdit_wifiPassword->setStyleSheet(QLatin1String(kEditStyle));
    Add(c, f.label_3 = Text(p, "label_3", 12));
    Add(c, f.pushButton_inputWifiInfoFAQ = Link(p, "pushButton_inputWifiInfoFAQ"));
    Add(c, f.pushButton_inputWifiInfoNext = Action(p, "pushButton_inputWifiInfoNext"));
    c->addStretch();
    f.pushButton_inputWifiInfoBack = Back(p, "pushButton_inputWifiInfoBack");

    p = f.pages[enum_binddevice_page_resetCamera];
    c = Column(p);
    c->addStretch();
    Add(c, f.label_6 = Text(p, "label_6", 18, true));
    Add(c, f.label_4 = Text(p, "label_4"));
    Add(c, f.stackedWidget_resetCameraTip = Make<QStackedWidget>(p, "stackedWidget_resetCameraTip"));
    f.stackedWidget_resetCameraTip->setFixedSize(360, 240);
    {
        // Both tips are children of the inner stack from the start, but become its pages only
        // through addWidget below, whose order gives them index 0 and 1.
        QWidget* pTip0 = Make<QWidget>(f.stackedWidget_resetCameraTip, "page");
        auto* pRow = new QHBoxLayout(pTip0);
        f.widget_6 = Picture(pTip0, "widget_6", 200, 200);
        pRow->addWidget(f.widget_6);
        const char* const szDevices[3] = {"widget_resetCamera_device_1", "widget_resetCamera_device_2",
                                          "widget_resetCamera_device_3"};
        for (int i = 0; i < 3; ++i) {
            f.widget_resetCamera_device[i] = Picture(pTip0, szDevices[i], 40, 40);
            // Files are numbered from 1, the array from 0.
            f.widget_resetCamera_device[i]->setStyleSheet(
                Picture(QStringLiteral("binddevice_resetcamera_device_%1.png").arg(i + 1)));
            pRow->addWidget(f.widget_resetCamera_device[i]);
        }
        QWidget* pTip1 = Make<QWidget>(f.stackedWidget_resetCameraTip, "page_2");
        auto* pTipLayout = new QVBoxLayout(pTip1);
        f.widget_resetCameraBig = Picture(pTip1, "widget_7", 340, 220);
        f.widget_resetCameraBig->setStyleSheet(
            Picture(QStringLiteral("nimbo/binddevice_resetcamera_bk_nimbo.png"), false));
        pTipLayout->addWidget(f.widget_resetCameraBig, 0, Qt::AlignCenter);
        f.stackedWidget_resetCameraTip->addWidget(pTip0);
        f.stackedWidget_resetCameraTip->addWidget(pTip1);
    }
    Add(c, f.pushButton_resetCameraNext = Action(p, "pushButton_resetCameraNext"));
    c->addStretch();
    f.pushButton_resetCameraBack = Back(p, "pushButton_resetCameraBack");

    p = f.pages[enum_binddevice_page_loading];
    {
        auto* pLayout = new QGridLayout(p);
        f.widget_loadbk = Picture(p, "widget_loadbk", 100, 100);
        pLayout->addWidget(f.widget_loadbk, 0, 0, Qt::AlignCenter);
        auto* pRow = new QHBoxLayout(f.widget_loadbk);
        pRow->setSpacing(10);
        pRow->setAlignment(Qt::AlignCenter);
        f.widget_load1 = Picture(f.widget_loadbk, "widget_load1", 8, 8);
        f.widget_load2 = Picture(f.widget_loadbk, "widget_load2", 8, 8);
        f.widget_load3 = Picture(f.widget_loadbk, "widget_load3", 8, 8);
        pRow->addWidget(f.widget_load1);
        pRow->addWidget(f.widget_load2);
        pRow->addWidget(f.widget_load3);
    }

    p = f.pages[enum_binddevice_page_scanQRCode];
    c = Column(p);
    c->addStretch();
    Add(c, f.label_7 = Text(p, "label_7", 16, true));
    Add(c, f.widget_QRCode = Make<QWidget>(p, "widget_QRCode"));
    // The size for an empty panel; FitCodePage changes it to the size of the real image.
    f.widget_QRCode->setFixedSize(kEmptyCodeSide, kEmptyCodeSide);
    // The code is painted by an event filter and has no text of its own, so assistive tools are
    // told that it is a graphic.
    globalSetAccessibleRole(f.widget_QRCode, QAccessible::Graphic);
    {
        // This layout lies on the code widget itself, so the notice and the refresh link appear in
        // the middle of the painted code. Both stay hidden until OnBindQRCodeExpired.
        auto* pOver = new QVBoxLayout(f.widget_QRCode);
        pOver->setAlignment(Qt::AlignCenter);
        f.label_scanQRCodeInvalid = Make<QLabel>(f.widget_QRCode, "label_scanQRCodeInvalid");
        f.label_scanQRCodeInvalid->setStyleSheet(QStringLiteral("color:white;font-size:16px;font-weight:bold;"));
        f.label_scanQRCodeInvalid->setAlignment(Qt::AlignCenter);
        f.pushButton_scanQRCodeRefresh = Link(f.widget_QRCode, "pushButton_scanQRCodeRefresh");
        pOver->addWidget(f.label_scanQRCodeInvalid, 0, Qt::AlignHCenter);
        pOver->addWidget(f.pushButton_scanQRCodeRefresh, 0, Qt::AlignHCenter);
        f.label_scanQRCodeInvalid->hide();
        f.pushButton_scanQRCodeRefresh->hide();
    }
    Add(c, f.widget_10 = Picture(p, "widget_10", 240, 60));
    Add(c, f.label_5 = Text(p, "label_5"));
    Add(c, f.pushButton_scanQRCodeFAQ = Link(p, "pushButton_scanQRCodeFAQ"));
    Add(c, f.pushButton_scanQRCodeNext = Action(p, "pushButton_scanQRCodeNext"));
    c->addStretch();
    f.pushButton_scanQRCodeBack = Back(p, "pushButton_scanQRCodeBack");

    p = f.pages[enum_binddevice_page_pollBindResult];
    c = Column(p);
    c->addStretch();
    Add(c, f.label_8 = Text(p, "label_8", 18, true));
    Add(c, f.label_9 = Text(p, "label_9"));
    Add(c, f.widget_pollBindResult_loading = Picture(p, "widget_pollBindResult_loading", 260, 270));
    Add(c, f.pushButton_pollBindResultFAQ1 = Link(p, "pushButton_pollBindResultFAQ1"));
    Add(c, f.pushButton_pollBindResultFAQ2 = Link(p, "pushButton_pollBindResultFAQ2"));
    c->addStretch();
    f.pushButton_pollBindResultBack = Back(p, "pushButton_pollBindResultBack");

    p = f.pages[enum_binddevice_page_bindSuccess];
    c = Column(p);
    c->addStretch();
    Add(c, f.label_12 = Text(p, "label_12", 18, true));
    Add(c, f.widget_16 = Picture(p, "widget_16", 200, 130));
    f.widget_16->setStyleSheet(Picture(QStringLiteral("binddevice_bindResultSuccess_bk.png")));
    Add(c, f.label_13 = Text(p, "label_13"));
    Add(c, f.lineEdit_deviceName = Make<QLineEdit>(p, "lineEdit_deviceName"));
    f.lineEdit_deviceName->setFixedSize(400, 40);
    f.lineEdit_deviceName->setStyleSheet(QLatin1String(kEditStyle));
    {
        QWidget* pRooms = Make<QWidget>(p, "widget_rooms");
        auto* pGrid = new QGridLayout(pRooms);
        pGrid->setSpacing(10);
        for (int i = 0; i < 8; ++i) {
            f.rooms[i] =
                Make<QPushButton>(pRooms, qPrintable(QStringLiteral("pushButton_bindSuccess%1").arg(kRoomNames[i])));
            f.rooms[i]->setStyleSheet(QLatin1String(kRoomStyle));
            f.rooms[i]->setCursor(Qt::PointingHandCursor);
            // Four to a row: index 5, the patio, lands in row 1, column 1.
            pGrid->addWidget(f.rooms[i], i / 4, i % 4);
        }
        Add(c, pRooms);
    }
    Add(c, f.pushButton_bindSuccessSave = Action(p, "pushButton_bindSuccessSave"));
    c->addStretch();
    f.pushButton_bindSuccessBack = Back(p, "pushButton_bindSuccessBack");

    p = f.pages[enum_binddevice_page_bindFail];
    c = Column(p);
    c->addStretch();
    Add(c, f.label_10 = Text(p, "label_10", 18, true));
    Add(c, f.widget_14 = Picture(p, "widget_14", 220, 160));
    Add(c, f.label_11 = Text(p, "label_11"));
    Add(c, f.pushButton_bindFailNext = Action(p, "pushButton_bindFailNext"));
    c->addStretch();
    f.pushButton_bindFailBack = Back(p, "pushButton_bindFailBack");

    p = f.pages[enum_binddevice_page_pollBindResultFAQ1];
    c = Column(p);
    c->addStretch();
    Add(c, f.widget_19 = Picture(p, "widget_19", 300, 180));
    Add(c, f.label_15 = Text(p, "label_15"));
    Add(c, f.pushButton_pollBindResultFAQ1InputWifiAgain = Link(p, "pushButton_pollBindResultFAQ1InputWifiAgain"));
    Add(c, f.pushButton_pollBindResultFAQ1Next = Action(p, "pushButton_pollBindResultFAQ1Next"));
    c->addStretch();
    f.pushButton_pollBindResultFAQ1Back = Back(p, "pushButton_pollBindResultFAQ1Back");

    // One row for each of the three suggestion pages, which share a layout. The double pointers
    // are addresses of form fields, so the loop can fill the named members.
    struct Suggest {
        int iPage;
        const char* szPicture;
        const char* szLabel;
        const char* szNext;
        const char* szBack;
        QWidget** ppPicture;
        QLabel** ppLabel;
        QPushButton** ppNext;
        QPushButton** ppBack;
    };
    // The object names in these rows must match the on_..._clicked slots, as in the other pages.
    const Suggest suggests[3] = {
        {enum_binddevice_page_bindResultSuggest1, "widget_21", "label_16", "pushButton_pollBindResultSuggest1Next",
         "pushButton_pollBindResultSuggest1Back", &f.widget_21, &f.label_16, &f.pushButton_pollBindResultSuggest1Next,
         &f.pushButton_pollBindResultSuggest1Back},
        {enum_binddevice_page_bindResultSuggest2, "widget_23", "label_17", "pushButton_pollBindResultSuggest2Next",
         "pushButton_pollBindResultSuggest2Back", &f.widget_23, &f.label_17, &f.pushButton_pollBindResultSuggest2Next,
         &f.pushButton_pollBindResultSuggest2Back},
        {enum_binddevice_page_bindResultSuggest3, "widget_25", "label_18", "pushButton_pollBindResultSuggest3Next",
         "pushButton_pollBindResultSuggest3Back", &f.widget_25, &f.label_18, &f.pushButton_pollBindResultSuggest3Next,
         &f.pushButton_pollBindResultSuggest3Back},
    };
    for (const Suggest& s : suggests) {
        p = f.pages[s.iPage];
        c = Column(p);
        c->addStretch();
        Add(c, *s.ppPicture = Picture(p, s.szPicture, 300, 180));
        Add(c, *s.ppLabel = Text(p, s.szLabel));
        Add(c, *s.ppNext = Action(p, s.szNext));
        c->addStretch();
        *s.ppBack = Back(p, s.szBack);
    }
    f.widget_23->setStyleSheet(Picture(QStringLiteral("binddevice_bindresultsuggest2_bk.png")));
    f.widget_25->setStyleSheet(Picture(QStringLiteral("binddevice_bindresultsuggest3_bk.png")));
    f.label_18->setOpenExternalLinks(false);

    // Texts are set once the widgets exist, since RetranslateForm follows their pointers without a
    // test.
    RetranslateForm();
    f.stackedWidget->setCurrentIndex(enum_binddevice_page_setupCamera);
    // Connects slots named on_<object name>_<signal> to the child with that name. It looks only at
    // children that exist at this moment, so it has to stay after all the pages are built. It also
    // comes after the start page is selected, so that choice does not reach
    // on_stackedWidget_currentChanged.
    QMetaObject::connectSlotsByName(this);
}

// Sets the translated texts and accessible names; called once while building and again on a
// language change. It writes no text into the line edits, so typed input survives a switch.
void CUIBindDeviceMain::RetranslateForm() {
    Form& f = *m_pUi;
    f.label->setText(
        tr("<html><head/><body><p>Please wait 20 seconds<br/>until you hear&quot; Waiting to "
           "connect&quot;.</p></body></html>"));
    f.pushButton_setupCameraFAQ->setText(tr("If you did not hear anything, tap here"));
    f.pushButton_setupCameraNext->setText(tr("I heard \"Waiting to connect\""));
    f.lineEdit_wifiName->setPlaceholderText(tr("Please enter Wifi name"));
    f.label_2->setText(tr("Note: Please make sure your device supports 5G Wi-Fi."));
    f.lineEdit_wifiPassword->setPlaceholderText(tr("Please enter password"));
    // A screen reader reads a field's placeholder as its description only: the fields are named by it too.
    for (QLineEdit* pField : {f.lineEdit_wifiName, f.lineEdit_wifiPassword}) {
        pField->setAccessibleName(pField->placeholderText());
    }
    // These buttons show only a picture, so without a name a screen reader would have nothing to
    // read.
    for (QPushButton* pBack :
         {f.pushButton_inputWifiInfoBack, f.pushButton_resetCameraBack, f.pushButton_scanQRCodeBack,
          f.pushButton_pollBindResultBack, f.pushButton_bindSuccessBack, f.pushButton_bindFailBack,
          f.pushButton_pollBindResultFAQ1Back, f.pushButton_pollBindResultSuggest1Back,
          f.pushButton_pollBindResultSuggest2Back, f.pushButton_pollBindResultSuggest3Back}) {
        pBack->setAccessibleName(tr("Back"));
    }
    f.label_3->setText(tr("Tips: Place camera close to the router."));
    f.pushButton_inputWifiInfoFAQ->setText(tr("Minimum network requirement"));
    f.pushButton_inputWifiInfoNext->setText(tr("Please choose Wi-Fi"));
    f.label_6->setText(tr("Reset the camera"));
    f.label_4->setText(tr("Use a pin to push the reset button <br/>down for a few seconds."));
    f.pushButton_resetCameraNext->setText(tr("Reset is successful"));
    f.label_7->setText(tr("QR code faces camera directly"));
    f.widget_QRCode->setAccessibleName(tr("QR code for the camera"));
    f.label_scanQRCodeInvalid->setText(tr("Invalid QR Code"));
    f.pushButton_scanQRCodeRefresh->setText(tr("Press to refresh"));
    f.label_5->setText(tr("If you hear \"QR Code scan is successful\", please press next"));
    f.pushButton_scanQRCodeFAQ->setText(tr("If you did not hear anything, tap here"));
    f.pushButton_scanQRCodeNext->setText(tr("Next"));
    f.label_8->setText(tr("Retrieving Pairing Status"));
    f.label_9->setText(tr("Pairing process takes about 1-2 minutes Please wait..."));
    f.pushButton_pollBindResultFAQ1->setText(tr("I heard \"Wi-Fi password error\""));
    f.pushButton_pollBindResultFAQ2->setText(tr("I heard \"Invaid QR code\"?"));
    f.label_12->setText(tr("Congratulations!"));
    f.label_13->setText(tr("Camera name"));
    f.lineEdit_deviceName->setAccessibleName(f.label_13->text());
    // QT_TR_NOOP only marks the texts for the translation tools; the lookup happens in the loop
    // below through tr. The order is that of kRoomNames, or a button would show the wrong room.
    const char* const szRooms[8] = {QT_TR_NOOP("Living room"), QT_TR_NOOP("Bedroom"),    QT_TR_NOOP("Kitchen"),
                                    QT_TR_NOOP("Garden"),      QT_TR_NOOP("Front door"), QT_TR_NOOP("Patio"),
                                    QT_TR_NOOP("Office"),      QT_TR_NOOP("Storage")};
    for (int i = 0; i < 8; ++i) {
        f.rooms[i]->setText(tr(szRooms[i]));
    }
    f.pushButton_bindSuccessSave->setText(tr("Save"));
    f.label_10->setText(tr("Retrieving Pairing Status"));
    f.label_11->setText(tr("Fail to load\nPlease reset the camera"));
    f.pushButton_bindFailNext->setText(tr("Reset"));
    f.label_15->setText(tr("Make sure connecting to non-5G WiFi bands, \n and also providing valid WiFi password"));
    f.pushButton_pollBindResultFAQ1InputWifiAgain->setText(tr("Type your password again."));
    f.pushButton_pollBindResultFAQ1Next->setText(tr("Next"));
    f.label_16->setText(tr(
        "Weak WiFi signal, please move device or cell phone \n closer to WiFi router, or try rebooting WiFi router"));
    f.pushButton_pollBindResultSuggest1Next->setText(tr("Next"));
    f.label_17->setText(
        tr("Disable MAC address filtering or blacklist \n disable AP isolation \n disable invisible SSID"));
    f.pushButton_pollBindResultSuggest2Next->setText(tr("Next"));
    // The help address comes from the configuration and is put into the text after translation, so
    // translators see only the %1.
    f.label_18->setText(
        tr("A camera that has not been used for a while may need a firmware upgrade by hand:\n%1")
            .arg(CClientConfig::GetInstance().GetValue(QStringLiteral("Hosts/Help")) + QStringLiteral("/firmware")));
    f.pushButton_pollBindResultSuggest3Next->setText(tr("Reset the camera"));
}

// Answers for this one id and gives null for others. The cast goes through IUIBindDevice, so the
// returned pointer is the IQZInterface part under that base.
IQZInterface* CUIBindDeviceMain::GetInterface(int iId) {
    return iId == DEF_QZ_INTERFACE_ID_UIBINDDEVICE ? static_cast<IUIBindDevice*>(this) : nullptr;
}

int CUIBindDeviceMain::CurrentPage() const {
    return m_pUi->stackedWidget->currentIndex();
}

void CUIBindDeviceMain::ShowPage(int iPage) {
    m_pUi->stackedWidget->setCurrentIndex(iPage);
}

// Returns the wizard to its first page and drops what the visit left behind. The QR image goes
// too, as it encodes the network's name and password.
void CUIBindDeviceMain::ResetWizard() {
    // The network's name and password belong to this visit: the next one, maybe another account's, starts
    // empty.
    m_pUi->lineEdit_wifiName->clear();
    m_pUi->lineEdit_wifiPassword->clear();
    m_imageQRCode = QImage();
    m_bQRCodeExpired = false;
    m_timerRefreshFallback.stop();
    ShowPage(enum_binddevice_page_setupCamera);
    if (ILogicBindDevice* pLogic = Logic()) {
        // Makes a pending key reply stale; otherwise it could bring up the QR page in a wizard
        // that has already been reset.
        pLogic->Cancel();
    }
    // Set explicitly because the stack emits no currentChanged when the first page was already
    // showing, and then the step would remain.
    m_iBindStep = DEF_BINDDEVICE_STEP_NONE;
}

// Ends the loading page one way or the other: with the code, or back at the Wi-Fi page, where the
// typed name and password are still in place. In the failure case the page changes before the
// dialog opens.
void CUIBindDeviceMain::OnBindQRCodeResult(bool bOk, QImage imageQRCode) {
    if (bOk) {
        m_bQRCodeExpired = false;
        m_imageQRCode = imageQRCode;
        m_pUi->label_scanQRCodeInvalid->hide();
        m_pUi->pushButton_scanQRCodeRefresh->hide();
        // Fitted before the page is shown, from the new image; a later resize of the page fits it
        // again through eventFilter.
        FitCodePage();
        m_pUi->widget_QRCode->update();
        ShowPage(enum_binddevice_page_scanQRCode);
    } else {
        ShowPage(enum_binddevice_page_inputWifiInfo);
        globalShowCommonDlg(QObject::tr("Generate QRCode Fail"), 1);
    }
}

void CUIBindDeviceMain::FitCodePage() {
    Form& f = *m_pUi;
    QWidget* pPage = f.pages[enum_binddevice_page_scanQRCode];
    // The widget takes the image's own width, so the painter draws the code pixel for pixel,
    // without scaling. The code is taken as square.
    const int iNatural = m_imageQRCode.isNull() ? kEmptyCodeSide : m_imageQRCode.width();
    f.widget_QRCode->setFixedSize(iNatural, iNatural);
    // Shown again before measuring: a hidden widget does not count in the layout's minimum size,
    // and a page that has grown must get the picture back.
    f.widget_10->setVisible(true);
    // Where the page is too short for its column (a real code is larger than the empty panel), the picture
    // under the code yields, so that nothing is laid over the code.
    if (pPage->layout()->minimumSize().height() > pPage->height()) {
        f.widget_10->setVisible(false);
    }
}

// Only marks and repaints: eventFilter draws the dark veil over the code while the flag is set.
// The notice and the link lie above it as child widgets.
void CUIBindDeviceMain::OnBindQRCodeExpired() {
    m_bQRCodeExpired = true;
    m_pUi->widget_QRCode->update();
    m_pUi->label_scanQRCodeInvalid->show();
    m_pUi->pushButton_scanQRCodeRefresh->show();
}

// Asks the device list to reload and notes in iStep what to do afterwards. OnDeviceListRefreshed
// continues from there, called at the latest by the fallback timer.
void CUIBindDeviceMain::StartDeviceListRefresh(int iStep) {
    IUIDeviceList* pList = globalGetInterface<IUIDeviceList>(DEF_QZ_INTERFACE_ID_UIDEVICELIST);
    if (!pList) {
        return;
    }
    // Step and timer are set before StartRefresh, so a refresh that finishes within the call
    // already finds them.
    m_iBindStep = iStep;
    m_timerRefreshFallback.start(globalTimerInterval(kRefreshFallbackMs));
    pList->StartRefresh();
}

// On success the page stays as it is until the list has been refreshed, because ShowBindSuccess
// reads the new camera's name from the refreshed data. Other results, unknown included, are
// treated alike as failure.
void CUIBindDeviceMain::OnCheckBindResult(int iResult, QString strUid) {
    if (iResult == DEF_BINDRESULT_SUCCESS) {
        if (globalGetInterface<IUIDeviceList>(DEF_QZ_INTERFACE_ID_UIDEVICELIST)) {
            m_strBindDeviceUid = strUid;
        }
        StartDeviceListRefresh(DEF_BINDDEVICE_STEP_BOUND);
        return;
    }
    m_iBindStep = DEF_BINDDEVICE_STEP_NONE;
    // The failure page appears only if the user is still waiting on the polling page; someone who
    // has moved on is not pulled away.
    if (CurrentPage() == enum_binddevice_page_pollBindResult) {
        ShowPage(enum_binddevice_page_bindFail);
    }
}

// Offers the camera's present name, selected, so that typing replaces it. An unknown uid gives an
// empty field.
void CUIBindDeviceMain::ShowBindSuccess() {
    STRU_DEVICE_INFO info;
    const bool bKnown = CQZUserInfoMgr::GetInstance()->GetCameraDeviceInfoByDeviceID(m_strBindDeviceUid, &info);
    m_pUi->lineEdit_deviceName->setText(bKnown ? info.name : QString());
    m_pUi->lineEdit_deviceName->selectAll();
    // This change of page also clears m_iBindStep through currentChanged, so a later list refresh
    // does not open the page again over a half-typed name.
    ShowPage(enum_binddevice_page_bindSuccess);
    m_pUi->lineEdit_deviceName->setFocus();
}

// Leaves by switching the main window to its welcome page; the wizard's own stack is not touched
// here.
void CUIBindDeviceMain::CloseWizard() {
    if (IUIQZVideoShowMain* pVideo = globalGetInterface<IUIQZVideoShowMain>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN)) {
        pVideo->SetPage(DEF_VIDEOSHOW_PAGE_WELCOME);
    }
}

// Continues after a bind with the success page and after a rename by closing. With no step
// pending, a refresh that had nothing to do with the wizard has no effect beyond stopping the
// timer.
void CUIBindDeviceMain::OnDeviceListRefreshed() {
    const int iStep = m_iBindStep;
    m_timerRefreshFallback.stop();
    if (iStep == DEF_BINDDEVICE_STEP_BOUND) {
        ShowBindSuccess();
    } else if (iStep == DEF_BINDDEVICE_STEP_RENAMED) {
        CloseWizard();
    }
}

void CUIBindDeviceMain::on_timeout_refreshFallback() {
    // The device list never committed: go on without it (an unknown camera gets an empty name field).
    OnDeviceListRefreshed();
}

// A good rename waits for the list to load the new name before closing. A failed one returns from
// the loading page to the name field, which still holds the typed name.
void CUIBindDeviceMain::OnRenameDeviceResult(bool bOk) {
    if (bOk) {
        StartDeviceListRefresh(DEF_BINDDEVICE_STEP_RENAMED);
        return;
    }
    ShowPage(enum_binddevice_page_bindSuccess);
    globalShowCommonDlg(QObject::tr("Change Camera name fail"), 1);
}

// Handles watched child widgets in one place, so they need no subclasses of their own: painting
// the code, fitting its page, running the two animations and the hover choice on the reset page.
bool CUIBindDeviceMain::eventFilter(QObject* pWatched, QEvent* pEvent) {
    Form& f = *m_pUi;
    if (pWatched == f.widget_QRCode && pEvent->type() == QEvent::Paint) {
        QPainter painter(f.widget_QRCode);
        painter.drawImage(0, 0, m_imageQRCode);
        if (m_bQRCodeExpired && !m_imageQRCode.isNull()) {
            // A black sheet of alpha 200 out of 255 leaves about a fifth of the code's brightness,
            // enough to make the white notice readable. It has the image's size, so nothing is
            // drawn without an image.
            QImage veil(m_imageQRCode.size(), QImage::Format_ARGB32);
            veil.fill(QColor(0, 0, 0, 200));
            painter.drawImage(0, 0, veil);
        }
        // The event is consumed: the widget's own painting would otherwise follow. Its child label
        // and link receive their own paint events and still appear.
        return true;
    }
    if (pWatched == f.pages[enum_binddevice_page_scanQRCode] && pEvent->type() == QEvent::Resize) {
        // No return here: the resize goes on to the page as usual, after passing the tests below
        // without a match.
        FitCodePage();
    }
    if (pWatched == f.pages[enum_binddevice_page_loading]) {
        // The timer runs only while the page is visible. The starting picture is 1 2 3, and the
        // first tick moves to index 1 of the table in on_timeout_loading.
        if (pEvent->type() == QEvent::Show) {
            SetLoadingDots(1, 2, 3);
            m_iLoadingIndex = 0;
            m_timerLoading.start();
        } else if (pEvent->type() == QEvent::Hide) {
            m_timerLoading.stop();
        }
    } else if (pWatched == f.pages[enum_binddevice_page_pollBindResult]) {
        if (pEvent->type() == QEvent::Show) {
            m_iPollBindResultIndex = 0;
            // Draws frame 0 at once instead of leaving the last visit's frame up until the first
            // tick. The call moves the index to 1, so it is set back, and the first tick shows
            // frame 0 once more.
            on_timeout_pollBindResult();
            m_iPollBindResultIndex = 0;
            m_timerPollBindResultGif.start();
        } else if (pEvent->type() == QEvent::Hide) {
            m_timerPollBindResultGif.stop();
        }
    } else {
        for (int i = 0; i < 3; ++i) {
            if (pWatched != f.widget_resetCamera_device[i] || pEvent->type() != QEvent::Enter) {
                continue;
            }
            // Repaints all three, so the previous choice loses its selected look. Entering the
            // second picture (i = 1) loads selected_2 for it, the plain 1 and 3 for the others,
            // and the large picture bk_2.
            for (int j = 0; j < 3; ++j) {
                f.widget_resetCamera_device[j]->setStyleSheet(
                    Picture(QString::fromLatin1(j == i ? "binddevice_resetcamera_device_selected_%1.png"
                                                       : "binddevice_resetcamera_device_%1.png")
                                .arg(j + 1)));
            }
            f.widget_6->setStyleSheet(Picture(QStringLiteral("binddevice_resetcamera_bk_%1.png").arg(i + 1)));
        }
    }
    return QWidget::eventFilter(pWatched, pEvent);
}

// A subclass of QWidget does not draw its style sheet background by itself; this draws it, so the
// colour set in SetupForm appears.
void CUIBindDeviceMain::paintEvent(QPaintEvent*) {
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void CUIBindDeviceMain::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::LanguageChange) {
        RetranslateForm();
        // RetranslateForm has just put its own texts into these two labels, so the constructor's
        // replacements are applied again in the new language.
        m_pUi->label_15->setText(tr("Make sure providing valid WiFi password"));
        m_pUi->label_4->setText(tr("Use a pin to push the reset button <br/>down for a few second."));
    }
    QWidget::changeEvent(pEvent);
}

// The arguments are picture numbers from 1 to 3, for the left, middle and right dot.
void CUIBindDeviceMain::SetLoadingDots(int a, int b, int c) {
    const QString strStyle =
        QStringLiteral("border-image: url(:/loadingstate_dot_imgs/Resources/loadingstate_dot_imgs/%1.png);");
    m_pUi->widget_load1->setStyleSheet(strStyle.arg(a));
    m_pUi->widget_load2->setStyleSheet(strStyle.arg(b));
    m_pUi->widget_load3->setStyleSheet(strStyle.arg(c));
}

void CUIBindDeviceMain::on_timeout_loading() {
    m_iLoadingIndex = (m_iLoadingIndex + 1) % 3;
    // Each row is one moment of the animation. After the opening 1 2 3 the order is 2 1 3, then 3
    // 2 1, then 1 3 2, and round again.
    static const int kDots[3][3] = {{1, 3, 2}, {2, 1, 3}, {3, 2, 1}};
    SetLoadingDots(kDots[m_iLoadingIndex][0], kDots[m_iLoadingIndex][1], kDots[m_iLoadingIndex][2]);
}

void CUIBindDeviceMain::on_timeout_pollBindResult() {
    m_pUi->widget_pollBindResult_loading->setStyleSheet(
        QStringLiteral(
            "border-image: url(:/binddevice/Resources/BindDevice/nimbo/binddevice_pollBindResult_bkgif/%1.png);")
            .arg(m_iPollBindResultIndex));
    // Frames are the files 0.png to 25.png; after 25 the index returns to 0.
    m_iPollBindResultIndex = (m_iPollBindResultIndex + 1) % 26;
}

// The path is appended to the configured host as it is, so callers pass it with a leading slash.
void CUIBindDeviceMain::OpenHelpPage(const QString& strPath) {
    globalOpenUrl(QUrl(CClientConfig::GetInstance().GetValue(QStringLiteral("Hosts/Help")) + strPath));
}

// Runs on each real change of page. A pending refresh step belongs to the page that started it, so
// leaving that page cancels it together with its fallback; code that sets a step must therefore do
// so after ShowPage.
void CUIBindDeviceMain::on_stackedWidget_currentChanged(int iIndex) {
    m_iBindStep = DEF_BINDDEVICE_STEP_NONE;
    m_timerRefreshFallback.stop();
    if (iIndex == enum_binddevice_page_inputWifiInfo) {
        m_pUi->lineEdit_wifiName->setFocus();
    }
}

void CUIBindDeviceMain::on_pushButton_setupCameraFAQ_clicked() {
    ShowPage(enum_binddevice_page_resetCamera);
}
void CUIBindDeviceMain::on_pushButton_setupCameraNext_clicked() {
    ShowPage(enum_binddevice_page_inputWifiInfo);
}
void CUIBindDeviceMain::on_pushButton_inputWifiInfoBack_clicked() {
    ShowPage(enum_binddevice_page_setupCamera);
}
void CUIBindDeviceMain::on_pushButton_inputWifiInfoFAQ_clicked() {
    OpenHelpPage(QStringLiteral("/result/buildwifi?lang=en"));
}

// Shared by the Next button, Return in the password field and the refresh link on an expired code.
// The refresh works because the fields keep their text while the code is shown. An empty password
// is let through, for an open network.
void CUIBindDeviceMain::DoWifiStep() {
    const QString strName = m_pUi->lineEdit_wifiName->text();
    const QString strPassword = m_pUi->lineEdit_wifiPassword->text();
    if (strName.isEmpty()) {
        globalShowCommonDlg(QObject::tr("Wifi name can not empty"), 1);
        return;
    }
    // The camera holds at most 64 bytes of password.
    if (strPassword.toUtf8().size() > 64) {
        globalShowCommonDlg(QObject::tr("Wifi password is too long"), 1);
        return;
    }
    // Shown before the request, so that the page chosen by OnBindQRCodeResult comes after it and
    // is not covered by the loading page.
    ShowPage(enum_binddevice_page_loading);
    if (ILogicBindDevice* pLogic = Logic()) {
        pLogic->RequestBindKey(strName, strPassword);
    }
}

void CUIBindDeviceMain::on_pushButton_inputWifiInfoNext_clicked() {
    DoWifiStep();
}
void CUIBindDeviceMain::on_lineEdit_wifiPassword_returnPressed() {
    DoWifiStep();
}
// The expiry countdown is left running here; the next request for a key stops it.
void CUIBindDeviceMain::on_pushButton_scanQRCodeBack_clicked() {
    ShowPage(enum_binddevice_page_inputWifiInfo);
}
void CUIBindDeviceMain::on_pushButton_scanQRCodeRefresh_clicked() {
    DoWifiStep();
}
void CUIBindDeviceMain::on_pushButton_scanQRCodeFAQ_clicked() {
    OpenHelpPage(QStringLiteral("/result/cantresearch?lang=en"));
}
void CUIBindDeviceMain::on_pushButton_scanQRCodeNext_clicked() {
    // The page comes first, since OnCheckBindResult shows a failure only while the polling page is
    // current.
    ShowPage(enum_binddevice_page_pollBindResult);
    if (ILogicBindDevice* pLogic = Logic()) {
        pLogic->StartCheckBindResult();
    }
}
// Ends the check before leaving, so a late reply cannot act on a page the user has left. The
// stored code image is still there and is shown again.
void CUIBindDeviceMain::on_pushButton_pollBindResultBack_clicked() {
    if (ILogicBindDevice* pLogic = Logic()) {
        pLogic->StopCheckBindResult();
    }
    ShowPage(enum_binddevice_page_scanQRCode);
}
// The camera reported a wrong password, so waiting on makes no sense: the check ends and the help
// pages follow.
void CUIBindDeviceMain::on_pushButton_pollBindResultFAQ1_clicked() {
    if (ILogicBindDevice* pLogic = Logic()) {
        pLogic->StopCheckBindResult();
    }
    ShowPage(enum_binddevice_page_pollBindResultFAQ1);
}
void CUIBindDeviceMain::on_pushButton_pollBindResultFAQ2_clicked() {
    if (ILogicBindDevice* pLogic = Logic()) {
        pLogic->StopCheckBindResult();
    }
    ShowPage(enum_binddevice_page_resetCamera);
}
// Going back to polling starts a new check with the same key and a full new time limit; the
// stopped one is not resumed.
void CUIBindDeviceMain::on_pushButton_pollBindResultFAQ1Back_clicked() {
    on_pushButton_scanQRCodeNext_clicked();
}
void CUIBindDeviceMain::on_pushButton_pollBindResultFAQ1InputWifiAgain_clicked() {
    ShowPage(enum_binddevice_page_inputWifiInfo);
    m_pUi->lineEdit_wifiName->setFocus();
}
// The Next buttons of the help pages lead through the three suggestions to the reset page, and
// their Back buttons retrace the same way.
void CUIBindDeviceMain::on_pushButton_pollBindResultFAQ1Next_clicked() {
    ShowPage(enum_binddevice_page_bindResultSuggest1);
}
void CUIBindDeviceMain::on_pushButton_pollBindResultSuggest1Back_clicked() {
    ShowPage(enum_binddevice_page_pollBindResultFAQ1);
}
void CUIBindDeviceMain::on_pushButton_pollBindResultSuggest1Next_clicked() {
    ShowPage(enum_binddevice_page_bindResultSuggest2);
}
void CUIBindDeviceMain::on_pushButton_pollBindResultSuggest2Back_clicked() {
    ShowPage(enum_binddevice_page_bindResultSuggest1);
}
void CUIBindDeviceMain::on_pushButton_pollBindResultSuggest2Next_clicked() {
    ShowPage(enum_binddevice_page_bindResultSuggest3);
}
void CUIBindDeviceMain::on_pushButton_pollBindResultSuggest3Back_clicked() {
    ShowPage(enum_binddevice_page_bindResultSuggest2);
}
void CUIBindDeviceMain::on_pushButton_pollBindResultSuggest3Next_clicked() {
    ShowPage(enum_binddevice_page_resetCamera);
}
void CUIBindDeviceMain::on_pushButton_resetCameraBack_clicked() {
    ShowPage(enum_binddevice_page_setupCamera);
}
// After a reset the camera starts over, so both ways out of this page lead to the first one.
void CUIBindDeviceMain::on_pushButton_resetCameraNext_clicked() {
    ShowPage(enum_binddevice_page_setupCamera);
}
void CUIBindDeviceMain::on_pushButton_bindSuccessBack_clicked() {
    ShowPage(enum_binddevice_page_setupCamera);
}

// Saves the name from the success page. Spaces at the ends are cut first, so a name of spaces
// alone counts as empty.
void CUIBindDeviceMain::on_pushButton_bindSuccessSave_clicked() {
    const QString strName = m_pUi->lineEdit_deviceName->text().trimmed();
    if (strName.isEmpty()) {
        globalShowCommonDlg(QObject::tr("Camera name can not be empty"), 1);
        return;
    }
    STRU_DEVICE_INFO info;
    // An unchanged name needs no request, and the wizard closes directly. A camera missing from
    // the list does not match here and goes on to the rename.
    if (CQZUserInfoMgr::GetInstance()->GetCameraDeviceInfoByDeviceID(m_strBindDeviceUid, &info) &&
        info.name == strName) {
        CloseWizard();
        return;
    }
    if (ILogicBindDevice* pLogic = Logic()) {
        pLogic->RenameDevice(m_strBindDeviceUid, strName);
    }
    // This change of page clears the step and the fallback timer, so it has to happen before
    // OnRenameDeviceResult sets them.
    ShowPage(enum_binddevice_page_loading);
}

// The room buttons copy their shown, translated text into the name field, where it can still be
// edited; nothing is sent until Save. The index is the button's place in kRoomNames.
void CUIBindDeviceMain::on_pushButton_bindSuccessLivingRoom_clicked() {
    m_pUi->lineEdit_deviceName->setText(m_pUi->rooms[0]->text());
}
void CUIBindDeviceMain::on_pushButton_bindSuccessBedroom_clicked() {
    m_pUi->lineEdit_deviceName->setText(m_pUi->rooms[1]->text());
}
void CUIBindDeviceMain::on_pushButton_bindSuccessKitchen_clicked() {
    m_pUi->lineEdit_deviceName->setText(m_pUi->rooms[2]->text());
}
void CUIBindDeviceMain::on_pushButton_bindSuccessGarden_clicked() {
    m_pUi->lineEdit_deviceName->setText(m_pUi->rooms[3]->text());
}
void CUIBindDeviceMain::on_pushButton_bindSuccessFrontdoor_clicked() {
    m_pUi->lineEdit_deviceName->setText(m_pUi->rooms[4]->text());
}
void CUIBindDeviceMain::on_pushButton_bindSuccessPatio_clicked() {
    m_pUi->lineEdit_deviceName->setText(m_pUi->rooms[5]->text());
}
void CUIBindDeviceMain::on_pushButton_bindSuccessOffice_clicked() {
    m_pUi->lineEdit_deviceName->setText(m_pUi->rooms[6]->text());
}
void CUIBindDeviceMain::on_pushButton_bindSuccessStorage_clicked() {
    m_pUi->lineEdit_deviceName->setText(m_pUi->rooms[7]->text());
}
// Back from a failure leads to the Wi-Fi page, where the details can be corrected and a new key
// requested; the other button goes to the reset instructions.
void CUIBindDeviceMain::on_pushButton_bindFailBack_clicked() {
    ShowPage(enum_binddevice_page_inputWifiInfo);
}
void CUIBindDeviceMain::on_pushButton_bindFailNext_clicked() {
    ShowPage(enum_binddevice_page_resetCamera);
}
