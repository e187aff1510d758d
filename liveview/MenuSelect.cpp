/*
 * Builds small popup menus and turns the first click, or a close without one, into a single
 * number. A subclass constructor adds its buttons between the two spacers, calls FinishForm and
 * connects each button to a slot that passes a fixed value to Select. Closing goes through Select
 * as well, with 0, so the one flag there decides which of the two is reported.
 */
#include "MenuSelect.h"

#include <QCloseEvent>
#include <QEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The checked rule follows the hover rule and is equally specific, so it wins where both apply: a
// checked button under the pointer gets the light border but keeps the hover background, as the
// checked rule sets none.
const char* const kMenuStyle =
    "QDialog{background-color:rgb(25,25,25);}\n"
    "QPushButton{color:rgb(190,190,190);background:transparent;border:none;font-family:\"微软雅黑\";font-size:12px;}\n"
    "QPushButton:hover{border:1px solid rgb(10,140,128);border-radius:2px;color:rgb(196,196,196);"
    "background-color:rgb(10,140,128);}\n"
    "QPushButton:checked{border:1px solid rgb(196,196,196);border-radius:2px;color:rgb(196,196,196);}";

}  // namespace

CMenuSelectBase::CMenuSelectBase(QWidget* pParent, const QString& strClassName, const QString& strTitle,
                                 int iHeight, int iTopSpace, int iBottomSpace)
    : CUIDlgPopupParentOwner(pParent, Qt::WindowFlags()), m_iBottomSpace(iBottomSpace) {
    setObjectName(strClassName);
    setWindowTitle(strTitle);
    resize(96, iHeight);
    setStyleSheet(kMenuStyle);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setObjectName("verticalLayout");
    pLayout->setSpacing(2);
    pLayout->setContentsMargins(5, 0, 5, 0);
    pLayout->addItem(new QSpacerItem(20, iTopSpace, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // A popup: shown where the opener put it (no window manager places it again), closed by a click outside.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    // An accepted close also frees the menu, so a pointer to it must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
}

QPushButton* CMenuSelectBase::AddButton(const QString& strObjectName, const QString& strText) {
    auto* pButton = new QPushButton(strText, this);
    pButton->setObjectName(strObjectName);
    pButton->setFixedSize(40, 20);
    pButton->setCursor(Qt::PointingHandCursor);
    pButton->setFocusPolicy(Qt::NoFocus);
    // Checkable only so that the current value can be shown through the ":checked" style; the
    // choice itself travels through clicked.
    pButton->setCheckable(true);
    pButton->setChecked(false);
    layout()->addWidget(pButton);
    m_listButtons << pButton;
    return pButton;
}

// The height was stored by the constructor because this spacer has to follow the buttons. Both
// spacers expand, so they share the spare height while the buttons keep their fixed size.
void CMenuSelectBase::FinishForm() {
    static_cast<QVBoxLayout*>(layout())->addItem(
        new QSpacerItem(20, m_iBottomSpace, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

// The flag is set before the signal because a receiver may close the menu from its slot. Clicking
// SD, for example, emits 2; a close from there runs closeEvent, whose Select(0) then returns early
// instead of reporting a second result.
void CMenuSelectBase::Select(int iValue) {
    if (m_bSelected) {
        return;
    }
    m_bSelected = true;
    emit signal_SelectResult(iValue);
}

// Sets every listed button, not just the matching one, so an earlier check is cleared as well.
void CMenuSelectBase::CheckByValue(const QList<QPair<QPushButton*, int>>& listValues, int iValue) {
    for (const auto& pair : listValues) {
        pair.first->setChecked(pair.second == iValue);
    }
}

void CMenuSelectBase::closeEvent(QCloseEvent* pEvent) {
    // Qt closes a popup on a click outside it or when another window is activated: no choice was made. The
    // opener's answer closes it for good.
    Select(0);
    // Accepting lets the close go ahead, which is what triggers WA_DeleteOnClose.
    pEvent->accept();
}

// ---- quality ----

CMenuSelectVideoResolution::CMenuSelectVideoResolution(QWidget* pParent)
    : CMenuSelectBase(pParent, "CMenuSelectVideoResolution", tr("Quality"), 182, 40, 40) {
    m_pHD = AddButton("pushButton_HD", tr("HD"));
    m_pSD = AddButton("pushButton_SD", tr("SD"));
    m_pAuto = AddButton("pushButton_Auto", tr("Auto"));
    FinishForm();
    connect(m_pHD, &QPushButton::clicked, this, &CMenuSelectVideoResolution::slot_btnClickHD);
    connect(m_pSD, &QPushButton::clicked, this, &CMenuSelectVideoResolution::slot_btnClickSD);
    connect(m_pAuto, &QPushButton::clicked, this, &CMenuSelectVideoResolution::slot_btnClickAuto);
}

// Compares translated texts, so the caller's text must be in the language the buttons were built
// in. It sets checks but clears none.
void CMenuSelectVideoResolution::SetCurrentResolution(QString strText) {
    for (QPushButton* pButton : Buttons()) {
        if (pButton->text() == strText) {
            pButton->setChecked(true);
        }
    }
}

// The quality values start at 1, which leaves 0 free to mean that nothing was chosen.
void CMenuSelectVideoResolution::slot_btnClickAuto() {
    Select(1);
}
void CMenuSelectVideoResolution::slot_btnClickSD() {
    Select(2);
}
void CMenuSelectVideoResolution::slot_btnClickHD() {
    Select(3);
}

// ---- SD-card speed ----

CMenuSelectSDCardPlaySpeed::CMenuSelectSDCardPlaySpeed(QWidget* pParent)
    : CMenuSelectBase(pParent, "CMenuSelectSDCardPlaySpeed", tr("Playback speed"), 68, 1, 0) {
    m_pX8 = AddButton("pushButton_X8", tr("8X"));
    m_pX4 = AddButton("pushButton_X4", tr("4X"));
    m_pX1 = AddButton("pushButton_X1", tr("1X"));
    FinishForm();
    connect(m_pX1, &QPushButton::clicked, this, &CMenuSelectSDCardPlaySpeed::slot_btnClickX1);
    connect(m_pX4, &QPushButton::clicked, this, &CMenuSelectSDCardPlaySpeed::slot_btnClickX4);
    connect(m_pX8, &QPushButton::clicked, this, &CMenuSelectSDCardPlaySpeed::slot_btnClickX8);
}

void CMenuSelectSDCardPlaySpeed::SetCurrentSpeed(int iSpeed) {
    CheckByValue({{m_pX8, 8}, {m_pX4, 4}, {m_pX1, 1}}, iSpeed);
}

// The speed slots report the factor itself, so a result can be handed back to SetCurrentSpeed of
// the next menu unchanged.
void CMenuSelectSDCardPlaySpeed::slot_btnClickX1() {
    Select(1);
}
void CMenuSelectSDCardPlaySpeed::slot_btnClickX4() {
    Select(4);
}
void CMenuSelectSDCardPlaySpeed::slot_btnClickX8() {
    Select(8);
}

// ---- cloud speed ----

CMenuSelectCloudStoragePlaySpeed::CMenuSelectCloudStoragePlaySpeed(QWidget* pParent)
    : CMenuSelectBase(pParent, "CMenuSelectCloudStoragePlaySpeed", tr("Playback speed"), 124, 2, 4) {
    m_pX32 = AddButton("pushButton_X32", tr("32X"));
    m_pX16 = AddButton("pushButton_X16", tr("16X"));
    m_pX8 = AddButton("pushButton_X8", tr("8X"));
    m_pX4 = AddButton("pushButton_X4", tr("4X"));
    m_pX1 = AddButton("pushButton_X1", tr("1X"));
    FinishForm();
    connect(m_pX1, &QPushButton::clicked, this, &CMenuSelectCloudStoragePlaySpeed::slot_btnClickX1);
    connect(m_pX4, &QPushButton::clicked, this, &CMenuSelectCloudStoragePlaySpeed::slot_btnClickX4);
    connect(m_pX8, &QPushButton::clicked, this, &CMenuSelectCloudStoragePlaySpeed::slot_btnClickX8);
    connect(m_pX16, &QPushButton::clicked, this, &CMenuSelectCloudStoragePlaySpeed::slot_btnClickX16);
    connect(m_pX32, &QPushButton::clicked, this, &CMenuSelectCloudStoragePlaySpeed::slot_btnClickX32);
}

// For example 16 checks the 16X button and unchecks the other four, while 2 leaves all five
// unchecked.
void CMenuSelectCloudStoragePlaySpeed::SetCurrentSpeed(int iSpeed) {
    CheckByValue({{m_pX32, 32}, {m_pX16, 16}, {m_pX8, 8}, {m_pX4, 4}, {m_pX1, 1}}, iSpeed);
}

void CMenuSelectCloudStoragePlaySpeed::slot_btnClickX1() {
    Select(1);
}
void CMenuSelectCloudStoragePlaySpeed::slot_btnClickX4() {
    Select(4);
}
void CMenuSelectCloudStoragePlaySpeed::slot_btnClickX8() {
    Select(8);
}
void CMenuSelectCloudStoragePlaySpeed::slot_btnClickX16() {
    Select(16);
}
void CMenuSelectCloudStoragePlaySpeed::slot_btnClickX32() {
    Select(32);
}
