/*
 * Turns held arrow buttons and arrow keys into camera move commands. Mouse presses reach StartMove
 * through the slots and keys through OnDirectionKey; both share m_iDirection, so whichever
 * direction starts first holds the pad until it ends. StartMove sends the first command and starts
 * the timer, timerEvent repeats the command, and StopMove is the one place that ends a move and
 * sends the stop. Hiding the pad, destroying it and losing the activation all lead to StopMove.
 */
#include "UICameraPTZDirection.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QTimerEvent>

#include "GlobalWidgetHelper.h"
#include "PBaseCameraStateMgr.h"
#include "QZClientDAMgr.h"

namespace {

// Each arrow picture is 44 x 88: the normal look above, the hover and pressed look below.
QString ArrowStyle(const QString& strImage) {
    // The border-image offsets run top, right, bottom, left: 0 0 44 0 cuts off the lower 44 rows
    // and leaves the upper look, 44 0 0 0 leaves the lower one.
    return QString(
               "QPushButton\n{\n\tborder-image: url(%1) 0 0 44 0;\n}\nQPushButton:hover\n{\n\t"
               "border-image: url(%1) 44 0 0 0;\n}\nQPushButton:pressed\n{\n\tborder-image: url(%1) 44 0 0 0;\n}")
        .arg(strImage);
}

}  // namespace

// pItem may be null; if set, it must outlive the pad, since the destructor can still read the
// device id from it.
CUICameraPTZDirection::CUICameraPTZDirection(const STRU_CAMERASHOW_ITEM* pItem, QWidget* pParent)
    : CUIDlgPopupParentOwner(pParent, Qt::Tool | Qt::FramelessWindowHint), m_pItem(pItem) {
    setObjectName("CUICameraPTZDirection");
    setFixedSize(150, 150);
    setAttribute(Qt::WA_TranslucentBackground);
    // Closing deletes the pad, so its pointer must not be used after a close.
    setAttribute(Qt::WA_DeleteOnClose);
    m_pMain = new QWidget(this);
    m_pMain->setObjectName("widget_main");
    m_pMain->setGeometry(0, 0, 150, 150);
    m_pMain->setAttribute(Qt::WA_StyledBackground);
    m_pMain->setStyleSheet(
        "QWidget#widget_main\n{\n\tbackground-image: url(:/QZClient/Resources/Camera_PTZDirection_MainBK.png);\n}");
    struct Arrow {
        const char* szName;
        const char* szImage;
        QRect rect;
    };
    // The order is that of enum_ptz_direction less one: index 0 is up (1), index 3 is right (4).
    // DirectionButton, the connections below and SetTexts rely on it.
    const Arrow arrows[4] = {
        {"pushButton_up", "Camera_PTZDirection_Up.png", QRect(53, 0, 44, 44)},
        {"pushButton_bottom", "Camera_PTZDirection_Down.png", QRect(53, 106, 44, 44)},
        {"pushButton_left", "Camera_PTZDirection_Left.png", QRect(0, 53, 44, 44)},
        {"pushButton_right", "Camera_PTZDirection_Right.png", QRect(106, 53, 44, 44)},
    };
    for (int i = 0; i < 4; ++i) {
        auto* pButton = new QPushButton(m_pMain);
        pButton->setObjectName(arrows[i].szName);
        pButton->setGeometry(arrows[i].rect);
        // A click must not move the keyboard focus onto an arrow button.
        pButton->setFocusPolicy(Qt::NoFocus);
        pButton->setCursor(Qt::PointingHandCursor);
        pButton->setStyleSheet(ArrowStyle(QString(":/QZClient/Resources/") + arrows[i].szImage));
        m_pButtons[i] = pButton;
    }
    connect(m_pButtons[0], &QPushButton::pressed, this, &CUICameraPTZDirection::slot_btnPressedDirectionUp);
    connect(m_pButtons[1], &QPushButton::pressed, this, &CUICameraPTZDirection::slot_btnPressedDirectionDown);
    connect(m_pButtons[2], &QPushButton::pressed, this, &CUICameraPTZDirection::slot_btnPressedDirectionLeft);
    connect(m_pButtons[3], &QPushButton::pressed, this, &CUICameraPTZDirection::slot_btnPressedDirectionRight);
    connect(m_pButtons[0], &QPushButton::released, this, &CUICameraPTZDirection::slot_btnReleasedDirectionUp);
    connect(m_pButtons[1], &QPushButton::released, this, &CUICameraPTZDirection::slot_btnReleasedDirectionDown);
    connect(m_pButtons[2], &QPushButton::released, this, &CUICameraPTZDirection::slot_btnReleasedDirectionLeft);
    connect(m_pButtons[3], &QPushButton::released, this, &CUICameraPTZDirection::slot_btnReleasedDirectionRight);
    SetTexts();
    // Another application took the keyboard and the mouse: the release of a held arrow goes there.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive) {
            StopMove();
        }
    });
    CQZClientDAMgr::Instance()->StartPTZDirectionTime();
}

CUICameraPTZDirection::~CUICameraPTZDirection() {
    CQZClientDAMgr::Instance()->EndPTZDirectionTime();
    // The buttons still exist here: child widgets are deleted later, in the base destructor.
    StopMove();
}

// The id of the camera state attached to the tile comes first, the tile's device info second;
// without an item the id is empty.
QString CUICameraPTZDirection::DeviceID() const {
    if (!m_pItem) {
        return QString();
    }
    return m_pItem->m_pPBaseCameraStateCur ? m_pItem->m_pPBaseCameraStateCur->m_strDeviceID
                                           : m_pItem->m_stDeviceInfo.uid;
}

// Directions 1 to 4 map to buttons 0 to 3; every other value, none included, gives null.
QPushButton* CUICameraPTZDirection::DirectionButton(int iDirection) const {
    return iDirection >= enum_ptz_direction_up && iDirection <= enum_ptz_direction_right ? m_pButtons[iDirection - 1]
                                                                                         : nullptr;
}

// A direction held for 1200 ms sends moves at about 0, 500 and 1000 ms, and then one stop.
void CUICameraPTZDirection::StartMove(int iDirection) {
    if (m_iDirection != enum_ptz_direction_none) {
        return;  // one move at a time; a repeated press does not restart it
    }
    m_iDirection = iDirection;
    CPBaseCameraStateMgr::GetInstance()->ctrlPTZDirection(DeviceID(), iDirection);
    if (m_iTimerId == 0) {
        m_iTimerId = startTimer(kRepeatMs, Qt::PreciseTimer);
    }
}

// Releasing a direction other than the moving one changes nothing; neither does a late release
// after StopMove, when the direction is none.
void CUICameraPTZDirection::EndMove(int iDirection) {
    if (m_iDirection == iDirection) {
        StopMove();
    }
}

// May be called at any time: with nothing moving it sends no command, so several end paths can run
// one after another and the camera still gets one stop per move.
void CUICameraPTZDirection::StopMove() {
    if (m_iTimerId != 0) {
        killTimer(m_iTimerId);
        m_iTimerId = 0;
    }
    if (m_iDirection == enum_ptz_direction_none) {
        return;
    }
    // The direction is cleared only after this step, because it is needed to find the button.
    if (QPushButton* pButton = DirectionButton(m_iDirection)) {
        pButton->setDown(false);
    }
    m_iDirection = enum_ptz_direction_none;
    CPBaseCameraStateMgr::GetInstance()->stopCtrlPTZDirection(DeviceID());
}

// The count grows on each arrow release, even one that ends no move.
void CUICameraPTZDirection::MouseReleased(int iDirection) {
    CQZClientDAMgr::Instance()->AddCount("PTZDirectionMouse");
    EndMove(iDirection);
}

void CUICameraPTZDirection::OnDirectionKey(bool bPressed, int iDirection) {
    // A key for the direction the mouse already holds passes this check: its press starts no
    // second move, but its release ends the one that runs.
    if (m_iDirection != enum_ptz_direction_none && m_iDirection != iDirection) {
        return;  // another direction moves: this key is not ours
    }
    if (!bPressed) {
        CQZClientDAMgr::Instance()->AddCount("PTZDirectionKeyboard");
    }
    QPushButton* pButton = DirectionButton(iDirection);
    if (!pButton) {
        return;
    }
    // setDown emits neither pressed() nor released(): the move is driven here, once.
    pButton->setDown(bPressed);
    if (bPressed) {
        StartMove(iDirection);
    } else {
        EndMove(iDirection);
    }
}

void CUICameraPTZDirection::slot_btnPressedDirectionUp() {
    StartMove(enum_ptz_direction_up);
}
void CUICameraPTZDirection::slot_btnPressedDirectionDown() {
    StartMove(enum_ptz_direction_down);
}
void CUICameraPTZDirection::slot_btnPressedDirectionLeft() {
    StartMove(enum_ptz_direction_left);
}
void CUICameraPTZDirection::slot_btnPressedDirectionRight() {
    StartMove(enum_ptz_direction_right);
}
void CUICameraPTZDirection::slot_btnReleasedDirectionUp() {
    MouseReleased(enum_ptz_direction_up);
}
void CUICameraPTZDirection::slot_btnReleasedDirectionDown() {
    MouseReleased(enum_ptz_direction_down);
}
void CUICameraPTZDirection::slot_btnReleasedDirectionLeft() {
    MouseReleased(enum_ptz_direction_left);
}
void CUICameraPTZDirection::slot_btnReleasedDirectionRight() {
    MouseReleased(enum_ptz_direction_right);
}

void CUICameraPTZDirection::timerEvent(QTimerEvent* pEvent) {
    if (pEvent->timerId() == m_iTimerId) {
        if (m_iDirection != enum_ptz_direction_none) {
            CPBaseCameraStateMgr::GetInstance()->ctrlPTZDirection(DeviceID(), m_iDirection);
        }
        return;
    }
    CUIDlgPopupParentOwner::timerEvent(pEvent);
}

void CUICameraPTZDirection::hideEvent(QHideEvent* pEvent) {
    StopMove();
    CUIDlgPopupParentOwner::hideEvent(pEvent);
}

void CUICameraPTZDirection::SetTexts() {
    setWindowTitle(tr("Navigation Control"));
    globalSetControlWords(m_pButtons[0], tr("Turn up"));
    globalSetControlWords(m_pButtons[1], tr("Turn down"));
    globalSetControlWords(m_pButtons[2], tr("Turn left"));
    globalSetControlWords(m_pButtons[3], tr("Turn right"));
}

void CUICameraPTZDirection::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::LanguageChange) {
        SetTexts();
    }
    CUIDlgPopupParentOwner::changeEvent(pEvent);
}
