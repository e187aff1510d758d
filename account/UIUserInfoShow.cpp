/*
 * Builds the account card in code, without a form, and fills it from one reading of the session
 * data. The constructor creates the widgets, connects the two buttons and then fills the labels,
 * an order that matters because each step uses what the one before it made. The buttons only
 * record a result and close the dialog; signing out is left to the caller, who reads the result
 * afterwards. Later changes to the session do not reach an open card.
 */
#include "UIUserInfoShow.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include "GlobalHelper.h"
#include "GlobalSetting.h"
#include "GlobalWidgetHelper.h"
#include "OwnFile.h"
#include "StartupGlobals.h"
#include "session/QZUserInfoMgr.h"

namespace {

// The selectors match the object names given in SetupUi, so a renamed widget loses its look. The
// pressed rule for the log-out button must follow the hover rule: a pressed button is usually
// hovered too, and of two equal matches the later wins.
const char* const kStyle =
    "#widget_main{background-color:#FFFFFF;border:1px solid rgb(181,181,181);border-radius:3px;}"
    "#pushButton_close{border:none;border-image:url(:/QZClient/Resources/popwnd_btn_close.png) 0 18 0 0;}"
    "#pushButton_close:hover{border-image:url(:/QZClient/Resources/popwnd_btn_close.png) 0 0 0 18;}"
    "#label_nickname{font-family:\"微软雅黑\";font-size:16px;font-weight:1000;color:rgb(80,80,80);}"
    "#label_devicecount{font-family:\"微软雅黑\";font-size:15px;color:rgb(144,144,144);}"
    "#pushButton_logout{background-color:#30C67E;border:none;border-radius:19px;font-family:\"微软雅黑\";"
    "font-size:15px;color:#FFFFFF;}"
    "#pushButton_logout:hover{background-color:#38DA8C;}"
    "#pushButton_logout:pressed{background-color:#29AA6C;}"
    "#label_ver{font-family:\"微软雅黑\";font-size:13px;color:rgb(144,144,144);}";

// The object name ties the label to its style rule; the parent owns the label and places it at a
// fixed position, outside any layout.
QLabel* NewLabel(QWidget* pParent, const char* szName, const QRect& geometry) {
    auto* pLabel = new QLabel(pParent);
    pLabel->setObjectName(QLatin1String(szName));
    pLabel->setGeometry(geometry);
    pLabel->setAlignment(Qt::AlignCenter);
    return pLabel;
}

}  // namespace

CUIUserInfoShow::CUIUserInfoShow(QWidget* pParent)
    : QDialog(pParent, Qt::FramelessWindowHint), m_pFramelessFilter(new CQZFramelessWindowFilter(this, this)) {
    SetupUi();
    setAttribute(Qt::WA_TranslucentBackground);
    connect(m_pBtnClose, &QPushButton::clicked, this, &CUIUserInfoShow::slot_btnClickClose);
    connect(m_pBtnLogout, &QPushButton::clicked, this, &CUIUserInfoShow::slot_btnClickLogout);
    FillContents();
}

CUIUserInfoShow::~CUIUserInfoShow() = default;

// Positions are absolute within the fixed 384 by 480 card, whose layout has no margins. The photo,
// for example, starts at 125 and is 134 wide, leaving 384 - 259 = 125 on the right, so it is
// centred; a new card width means recalculating them.
void CUIUserInfoShow::SetupUi() {
    setObjectName(QStringLiteral("CUIUserInfoShow"));
    setWindowTitle(tr("Account"));
    setFixedSize(384, 480);
    setStyleSheet(QLatin1String(kStyle));

    auto* pLayout = new QHBoxLayout(this);
    pLayout->setObjectName(QStringLiteral("horizontalLayout"));
    pLayout->setSpacing(0);
    pLayout->setContentsMargins(0, 0, 0, 0);
    m_pWidgetMain = new QWidget(this);
    m_pWidgetMain->setObjectName(QStringLiteral("widget_main"));
    // The dialog itself is translucent, so this widget has to paint the card's white background
    // and border.
    m_pWidgetMain->setAttribute(Qt::WA_StyledBackground);
    pLayout->addWidget(m_pWidgetMain);

    m_pBtnClose = new QPushButton(m_pWidgetMain);
    m_pBtnClose->setObjectName(QStringLiteral("pushButton_close"));
    m_pBtnClose->setGeometry(357, 10, 18, 18);
    m_pBtnClose->setCursor(Qt::PointingHandCursor);
    m_pBtnClose->setFocusPolicy(Qt::NoFocus);
    m_pBtnClose->setAccessibleName(tr("Close"));

    m_pLabelPhoto = NewLabel(m_pWidgetMain, "label_photo", QRect(125, 73, 134, 134));
    m_pLabelNickname = NewLabel(m_pWidgetMain, "label_nickname", QRect(0, 240, 384, 35));
    m_pLabelDeviceCount = NewLabel(m_pWidgetMain, "label_devicecount", QRect(0, 279, 384, 31));

    m_pBtnLogout = new QPushButton(m_pWidgetMain);
    m_pBtnLogout->setObjectName(QStringLiteral("pushButton_logout"));
    m_pBtnLogout->setGeometry(48, 382, 290, 38);
    m_pBtnLogout->setCursor(Qt::PointingHandCursor);
    m_pBtnLogout->setFocusPolicy(Qt::NoFocus);
    m_pBtnLogout->setText(tr("Log out"));

    m_pLabelVer = NewLabel(m_pWidgetMain, "label_ver", QRect(0, 440, 384, 31));
}

// The name falls back from user name to e-mail address to mobile number and last to the user id,
// which always gives some text: with the first three empty and id 1207, the card shows "1207".
void CUIUserInfoShow::FillContents() {
    const STRU_USER_INFO user = CQZUserInfoMgr::GetInstance()->GetUserInfo();
    QString name = QString::fromStdWString(user.name);
    if (name.isEmpty()) {
        name = QString::fromStdWString(user.email);
    }
    if (name.isEmpty()) {
        name = QString::fromStdWString(user.mobile);
    }
    if (name.isEmpty()) {
        name = QString::number(user.userid);
    }
    // The style sheet sets the label's font once it is polished; measure with that font.
    m_pLabelNickname->ensurePolished();
    globalSetLabelElidedText(m_pLabelNickname, name, 10);

    // No separator is added between the parts, so the folder string must end with one. Passing all
    // three to a single arg call also keeps a percent sign in the folder from being taken for a
    // placeholder.
    const QString path = QStringLiteral("%1%2%3").arg(globalGetUserPhotoDir(QStringLiteral("qz")),
                                                      QString::number(user.userid), QStringLiteral(".png"));
    const QImage image = globalReadOwnPicture(path);
    QPixmap photo;
    // A null image, as when no picture could be read, leads to the built-in one. Either is then
    // rounded to 134, the side of the photo label.
    if (!image.isNull()) {
        photo = QPixmap::fromImage(image);
    } else {
        photo.load(QStringLiteral(":/QZClient/Resources/userphoto_134.png"));
    }
    m_pLabelPhoto->setPixmap(globalGetRoundPixmap(photo, 134));

    // The space before the word belongs to the translated text, so translations must keep it: 3
    // devices give "3 Camera(s)".
    m_pLabelDeviceCount->setText(QStringLiteral("%1%2").arg(
        QString::number(CQZUserInfoMgr::GetInstance()->GetDeviceMap().size()), tr(" Camera(s)")));
    m_pLabelVer->setText(QStringLiteral("%1:%2").arg(tr("Version"), globalGetClientVersion()) + QStringLiteral("Intl"));
}

// Points on the two buttons and the name count as client area and get normal mouse input; the rest
// acts as a title bar that moves the window. The name label spans the full width, so its whole
// strip is excluded from dragging, even beside a short name.
int CUIUserInfoShow::NcHitTest(const QPoint& ptGlobal) {
    const QPoint pt = mapFromGlobal(ptGlobal);
    // The casts give the list one element type, which it needs because buttons and labels differ.
    for (const QWidget* pControl : {static_cast<QWidget*>(m_pBtnClose), static_cast<QWidget*>(m_pBtnLogout),
                                    static_cast<QWidget*>(m_pLabelNickname)}) {
        if (globalIsPointOnWidget(pControl, this, pt)) {
            return enum_hit_test_client;
        }
    }
    return enum_hit_test_caption;
}

void CUIUserInfoShow::slot_btnClickClose() {
    m_iResult = 0;
    close();
}

// Both buttons close the dialog alike, so m_iResult alone tells them apart. Esc goes through
// QDialog and leaves the initial 0, the same as closing.
void CUIUserInfoShow::slot_btnClickLogout() {
    m_iResult = 1;
    close();
}

void CUIUserInfoShow::showEvent(QShowEvent* pEvent) {
    m_pFramelessFilter->Attach();
    QDialog::showEvent(pEvent);
}
