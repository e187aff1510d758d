/*
 * Shows a list of radio rows for either regions or languages and hands the user's pick back to
 * CRegionLanguageMgr. The constructor binds four manager functions to the mode; the later steps
 * call through those pointers, so beyond that point only the title depends on the mode. FillList
 * makes the rows, checks the current entry and leaves its index in m_iCurIndex. A press on a row
 * moves the check, and OK compares the checked position with that index. A row's position in the
 * list is the manager's index, so rows must keep the order of the name list.
 */
#include "UISelectLocation.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QStyleOption>

#include "GlobalWidgetHelper.h"
#include "RegionLanguageMgr.h"
#include "ui_UISelectLocation.h"
#include "ui_UISelectLocationListWidgetItemShow.h"

namespace {

// The two close-button rules share one picture: the normal state cuts 18 pixels off its right
// side, the hover state 18 off its left. A new picture needs both states side by side in that
// order.
const char* const kDialogStyleSheet =
    "#widget_main{background-color:#FFFFFF;border:1px solid rgb(181,181,181);border-radius:3px;}"
    "#pushButton_close{border:none;border-image:url(:/QZClient/Resources/popwnd_btn_close.png) 0 18 0 0;}"
    "#pushButton_close:hover{border-image:url(:/QZClient/Resources/popwnd_btn_close.png) 0 0 0 18;}"
    "#label{font-family:\"微软雅黑\";font-size:16px;color:rgb(51,51,51);}"
    "#widget{background-color:rgb(216,216,216);}"
    "QListWidget{border:none;background:transparent;outline:0px;}"
    "QListWidget::item{border:none;background:transparent;}"
    "QListWidget::item:hover,QListWidget::item:selected{border:none;background:transparent;}"
    "#pushButton_Ok{background-color:#3EB57D;border:none;border-radius:19px;color:#FFFFFF;"
    "font-family:\"微软雅黑\";font-size:16px;}"
    "#pushButton_Ok:hover{background-color:#38A371;}";

// The border rule names the row class, so the line under a row is not repeated around the label
// and radio button inside it.
const char* const kRowStyleSheet =
    "CUISelectLocationListWidgetItemShow{border-bottom:1px solid rgb(238,238,238);background:transparent;}"
    "QRadioButton::indicator{width:14px;height:14px;}"
    "QRadioButton::indicator:unchecked{border-image:url(:/QZClient/Resources/radiobutton_common.png) 0 14 0 0;}"
    "QRadioButton::indicator:checked{border-image:url(:/QZClient/Resources/radiobutton_common.png) 0 0 0 14;}"
    "QLabel{font-family:\"微软雅黑\";font-size:16px;color:rgb(115,115,115);padding-right:5px;}";

}  // namespace

CUISelectLocationListWidgetItemShow::CUISelectLocationListWidgetItemShow(QListWidget* pParent)
    : QWidget(pParent), m_pUi(new Ui::CUISelectLocationListWidgetItemShow) {
    m_pUi->setupUi(this);
    setStyleSheet(kRowStyleSheet);
}

// Frees only the form's structure of pointers; the widgets themselves are children of the row and
// go with it.
CUISelectLocationListWidgetItemShow::~CUISelectLocationListWidgetItemShow() {
    delete m_pUi;
}

// The visible name sits in a label apart from the radio button, so the button gets the same text
// as its accessible name.
void CUISelectLocationListWidgetItemShow::SetText(QString strText) {
    m_pUi->label->setText(strText);
    m_pUi->radioButton->setAccessibleName(strText);
}

void CUISelectLocationListWidgetItemShow::SetChecked(bool bChecked) {
    m_pUi->radioButton->setChecked(bChecked);
}

bool CUISelectLocationListWidgetItemShow::IsChecked() const {
    return m_pUi->radioButton->isChecked();
}

// Lets the dialog put the buttons of all rows into one group; the button still belongs to its row.
QRadioButton* CUISelectLocationListWidgetItemShow::GetRadioButton() {
    return m_pUi->radioButton;
}

void CUISelectLocationListWidgetItemShow::mousePressEvent(QMouseEvent* pEvent) {
    // A press on the name comes here too (the label leaves it to its row), and so does the row's accessible
    // action, which presses the row.
    if (pEvent->button() == Qt::LeftButton && !m_pUi->radioButton->isChecked()) {
        // Checking this button makes the dialog's exclusive group uncheck the former one, so no
        // row has to know of the others.
        m_pUi->radioButton->setChecked(true);
    }
    // The base class ignores the press, so Qt passes it on to the parent widget after the row has
    // been checked.
    QWidget::mousePressEvent(pEvent);
}

// A QWidget subclass does not draw its style sheet background and border by itself; without this
// primitive the line under the row would be missing.
void CUISelectLocationListWidgetItemShow::paintEvent(QPaintEvent* pEvent) {
    (void)pEvent;
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

CUISelectLocation::CUISelectLocation(int iMode, QWidget* pParent)
    : QDialog(pParent, Qt::FramelessWindowHint),
      m_pUi(new Ui::CUISelectLocation),
      m_iMode(iMode),
      m_pFramelessFilter(new CQZFramelessWindowFilter(this, this)) {
    // The pointers have no default value and FillList calls through them, so they must be set
    // before it runs. A mode other than the language one takes the region branch.
    if (m_iMode == DEF_SELECT_LOCATION_MODE_LANGUAGE) {
        m_pfnGetNameList = &CRegionLanguageMgr::GetLanguageNameList;
        m_pfnGetCurIndex = &CRegionLanguageMgr::GetCurLanguageIndex;
        m_pfnSetCur = &CRegionLanguageMgr::SetCurLanguage;
        m_pfnGetName = &CRegionLanguageMgr::GetLanguageName;
    } else {
        m_pfnGetNameList = &CRegionLanguageMgr::GetRegionNameList;
        m_pfnGetCurIndex = &CRegionLanguageMgr::GetCurRegionIndex;
        m_pfnSetCur = &CRegionLanguageMgr::SetCurRegion;
        m_pfnGetName = &CRegionLanguageMgr::GetRegionName;
    }
    m_pUi->setupUi(this);
    // Each row's radio button is reached through its row.
    globalSetItemWidgetList(m_pUi->listWidget);
    // The main widget has rounded corners; a translucent window keeps the area outside them from
    // being filled.
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(kDialogStyleSheet);
    // The sign-in page's own choice, made before anyone signs in.
    globalSetOutlivesSignIn(this);
    // A dialog's push button clicks itself on Return while it has the focus; here only a click or Space
    // presses a button, so a stray Return never stores a region or a language.
    for (QPushButton* pButton : {m_pUi->pushButton_close, m_pUi->pushButton_Ok}) {
        pButton->setAutoDefault(false);
        pButton->setDefault(false);
    }
    connect(m_pUi->pushButton_close, &QPushButton::clicked, this, &CUISelectLocation::slot_btnClickClose);
    connect(m_pUi->pushButton_Ok, &QPushButton::clicked, this, &CUISelectLocation::slot_btnClickOK);
    FillList();
}

CUISelectLocation::~CUISelectLocation() {
    delete m_pUi;
}

void CUISelectLocation::SetTitle() {
    m_pUi->label->setText(m_iMode == DEF_SELECT_LOCATION_MODE_LANGUAGE ? tr("Select Language")
                                                                       : tr("Select your current country"));
    // The title names the dialog and its list for screen readers too.
    setWindowTitle(m_pUi->label->text());
    m_pUi->listWidget->setAccessibleName(m_pUi->label->text());
}

void CUISelectLocation::FillList() {
    SetTitle();
    // Radio buttons exclude each other by themselves only under the same parent, and here each has
    // its own row as parent. The group spans the rows, so checking one clears the previous one.
    auto* pGroup = new QButtonGroup(this);
    pGroup->setExclusive(true);
    CRegionLanguageMgr* pMgr = CRegionLanguageMgr::GetInstance();
    QStringList names;
    (pMgr->*m_pfnGetNameList)(names);
    (pMgr->*m_pfnGetCurIndex)(m_iCurIndex);
    QListWidgetItem* pCheckedItem = nullptr;
    for (int i = 0; i < names.size(); ++i) {
        auto* pItem = new QListWidgetItem(m_pUi->listWidget);
        pItem->setSizeHint(QSize(100, 42));
        // The item has no display text of its own, since the row widget shows the name, so the
        // name is given to screen readers separately.
        pItem->setData(Qt::AccessibleTextRole, names[i]);
        auto* pRow = new CUISelectLocationListWidgetItemShow(m_pUi->listWidget);
        pRow->SetChecked(i == m_iCurIndex);
        pRow->SetText(names[i]);
        m_pUi->listWidget->setItemWidget(pItem, pRow);
        pGroup->addButton(pRow->GetRadioButton());
        if (i == m_iCurIndex) {
            pCheckedItem = pItem;
        }
    }
    // Stays null when the manager's index matches no row, for instance -1; then no row starts
    // checked and the list stays at its top.
    if (pCheckedItem) {
        m_pUi->listWidget->scrollToItem(pCheckedItem);
    }
}

QString CUISelectLocation::GetChosenName() const {
    return m_strChosenName;
}

void CUISelectLocation::slot_btnClickClose() {
    close();
}

// Finds the first checked row and stores it only if it differs from the index at opening. With
// index 2 current and row 4 checked, 4 is stored and its name kept; with row 2 still checked,
// nothing is stored and GetChosenName stays empty.
void CUISelectLocation::slot_btnClickOK() {
    int checked = -1;
    for (int i = 0; i < m_pUi->listWidget->count(); ++i) {
        auto* pRow = qobject_cast<CUISelectLocationListWidgetItemShow*>(
            m_pUi->listWidget->itemWidget(m_pUi->listWidget->item(i)));
        if (pRow && pRow->IsChecked()) {
            checked = i;
            break;
        }
    }
    if (checked != m_iCurIndex) {
        CRegionLanguageMgr* pMgr = CRegionLanguageMgr::GetInstance();
        (pMgr->*m_pfnSetCur)(checked);
        m_strChosenName = (pMgr->*m_pfnGetName)(checked);
    }
    // Closing a modal QDialog this way ends it as rejected, for OK as for the close button, so the
    // caller has to look at GetChosenName and not at the dialog's result code.
    close();
}

// The point arrives in screen coordinates and is mapped into the dialog first. The list counts as
// one control, which covers its rows; a control added to the form must be added here as well.
int CUISelectLocation::NcHitTest(const QPoint& ptGlobal) {
    const QPoint pt = mapFromGlobal(ptGlobal);
    const QWidget* controls[] = {m_pUi->pushButton_close, m_pUi->listWidget, m_pUi->pushButton_Ok};
    bool onControl = false;
    for (const QWidget* pControl : controls) {
        onControl = onControl || globalIsPointOnWidget(pControl, this, pt);
    }
    return globalPopupHitTest(onControl);
}

// QDialog's own handler rejects the dialog on Esc and clicks a default button on Return or Enter,
// so these keys must return before reaching it.
void CUISelectLocation::keyPressEvent(QKeyEvent* pEvent) {
    // Neither Esc nor Return closes or confirms the dialog: only its buttons do.
    if (pEvent->key() == Qt::Key_Escape || pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter) {
        pEvent->ignore();
        return;
    }
    QDialog::keyPressEvent(pEvent);
}

void CUISelectLocation::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::LanguageChange) {
        m_pUi->retranslateUi(this);
        // Comes after retranslateUi so that the title for the mode stands whatever text the form
        // sets on the label. The rows are not rebuilt, which keeps a check the user has not
        // confirmed yet.
        SetTitle();
    }
    QDialog::changeEvent(pEvent);
}

// Qt has created the native window by the time of the show event, which is not yet certain in the
// constructor.
void CUISelectLocation::showEvent(QShowEvent* pEvent) {
    m_pFramelessFilter->Attach();
    QDialog::showEvent(pEvent);
}
