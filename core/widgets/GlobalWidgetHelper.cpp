#include "GlobalWidgetHelper.h"

#include "GlobalHelper.h"
#include "interface/IUIMain.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QTextDocument>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace {

QWidget* MainWidget() {
    IUIMain* pMain = globalGetInterface<IUIMain>(DEF_QZ_INTERFACE_ID_UIMAIN);
    return pMain ? pMain->GetMainWidget() : nullptr;
}

// Keeps a rectangle of the given size at (left, top) inside the primary screen's available area. The
// right and bottom rules come last, so a rectangle larger than the area sticks out on the left and top.
QPoint ClampIntoScreen(int iLeft, int iTop, const QSize& size) {
    const QScreen* pScreen = QGuiApplication::primaryScreen();
    if (!pScreen) {
        return QPoint(iLeft, iTop);
    }
    const QRect area = pScreen->availableGeometry();
    iLeft = qMax(iLeft, area.left());
    iTop = qMax(iTop, area.top());
    if (iLeft + size.width() > area.right()) {
        iLeft = area.right() - size.width();
    }
    if (iTop + size.height() > area.bottom()) {
        iTop = area.bottom() - size.height();
    }
    return QPoint(iLeft, iTop);
}

// A tooltip that shows the text as typed: text Qt would take for markup is escaped inside a paragraph.
QString PlainToolTip(const QString& strText) {
    if (!Qt::mightBeRichText(strText)) {
        return strText;
    }
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(strText.toHtmlEscaped());
}

// The widgets that read as another role than their class gives: a click taker (a button, or a radio button
// with the function that tells its checked state, or a list's row), a slider or a picture.
struct STRU_WIDGET_ROLE {
    QAccessible::Role eRole;
    std::function<bool()> fnChecked;
    // A row of a list: the list, and the words of its item.
    QPointer<QListWidget> pList;
    std::function<QString()> fnName;
};

QHash<const QObject*, STRU_WIDGET_ROLE>& WidgetRoles() {
    static QHash<const QObject*, STRU_WIDGET_ROLE> hashRoles;
    return hashRoles;
}

class CWidgetRoleAccessible : public QAccessibleWidget {
public:
    CWidgetRoleAccessible(QWidget* pWidget, STRU_WIDGET_ROLE role)
        : QAccessibleWidget(pWidget, role.eRole), m_role(std::move(role)) {}

    QAccessibleInterface* parent() const override {
        return m_role.pList ? QAccessible::queryAccessibleInterface(m_role.pList.data()) : QAccessibleWidget::parent();
    }
    QString text(QAccessible::Text eText) const override {
        QString strText = QAccessibleWidget::text(eText);
        if (eText == QAccessible::Name && strText.isEmpty() && m_role.fnName) {
            strText = m_role.fnName();
        }
        if (eText == QAccessible::Name && strText.isEmpty()) {
            if (const auto* pLabel = qobject_cast<const QLabel*>(widget())) {
                strText = pLabel->text();
            }
        }
        return strText;
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = bool(m_role.fnChecked);
        state.checked = m_role.fnChecked && m_role.fnChecked();
        return state;
    }
    QStringList actionNames() const override {
        return IsClickTaker() ? QStringList{pressAction()} + QAccessibleWidget::actionNames()
                              : QAccessibleWidget::actionNames();
    }
    void doAction(const QString& strAction) override {
        if (!IsClickTaker() || strAction != pressAction()) {
            QAccessibleWidget::doAction(strAction);
            return;
        }
        QPointer<QWidget> pWidget = widget();
        globalRunAccessibleAction(pWidget.data(), [pWidget] {
            // As a mouse click, it reaches only a widget still shown and enabled when it runs.
            if (!pWidget || !pWidget->isVisible() || !pWidget->isEnabled()) {
                return;
            }
            const QPointF local = QRectF(pWidget->rect()).center();
            const QPointF global = pWidget->mapToGlobal(local);
            const QPointF inWindow = pWidget->mapTo(pWidget->window(), local);
            QMouseEvent press(QEvent::MouseButtonPress, local, inWindow, global, Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(pWidget, &press);
            // The press may have run a modal window in whose loop the widget went (its page laid out anew).
            if (!pWidget) {
                return;
            }
            QMouseEvent release(QEvent::MouseButtonRelease, local, inWindow, global, Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QCoreApplication::sendEvent(pWidget, &release);
        });
    }

private:
    bool IsClickTaker() const {
        return m_role.eRole == QAccessible::Button || m_role.eRole == QAccessible::RadioButton ||
               m_role.eRole == QAccessible::ListItem;
    }

    STRU_WIDGET_ROLE m_role;
};

void SetWidgetRole(QWidget* pWidget, STRU_WIDGET_ROLE role);

// The list with its item widgets as its rows, then its shown scroll bars.
class CItemWidgetListAccessible : public QAccessibleWidget {
public:
    explicit CItemWidgetListAccessible(QListWidget* pList) : QAccessibleWidget(pList, QAccessible::List) {}

    int childCount() const override { return List()->count() + int(ScrollBars().size()); }
    QAccessibleInterface* child(int iIndex) const override {
        if (iIndex >= List()->count()) {
            const QList<QScrollBar*> listBars = ScrollBars();
            const int iBar = iIndex - List()->count();
            return iBar < listBars.size() ? QAccessible::queryAccessibleInterface(listBars.at(iBar)) : nullptr;
        }
        QListWidgetItem* pItem = List()->item(iIndex);
        QWidget* pRow = pItem ? List()->itemWidget(pItem) : nullptr;
        if (!pRow) {
            return nullptr;
        }
        if (!WidgetRoles().contains(pRow)) {
            QPointer<QListWidget> pList = List();
            SetWidgetRole(pRow, STRU_WIDGET_ROLE{QAccessible::ListItem, {}, pList, [pList, pRow] {
                                                     return RowWords(pList.data(), pRow);
                                                 }});
        }
        return QAccessible::queryAccessibleInterface(pRow);
    }
    int indexOfChild(const QAccessibleInterface* pChild) const override {
        QObject* pObject = pChild ? pChild->object() : nullptr;
        if (!pObject || QAccessible::queryAccessibleInterface(pObject) != pChild) {
            return -1;
        }
        const int iBar = int(ScrollBars().indexOf(pObject));
        if (iBar >= 0) {
            return List()->count() + iBar;
        }
        return RowOf(pObject);
    }
    QAccessibleInterface* childAt(int x, int y) const override { return globalAccessibleChildAt(this, x, y); }

    // The row whose item widget the object is, -1 when none. The rows are remembered, each checked before it
    // is trusted, so that a screen reader walking a long list does not search it once for every row; when
    // the rows changed, one walk remembers them all afresh.
    int RowOf(const QObject* pObject) const {
        const auto IsRow = [this, pObject](int iRow) {
            QListWidgetItem* pItem = iRow >= 0 && iRow < List()->count() ? List()->item(iRow) : nullptr;
            return pItem && List()->itemWidget(pItem) == pObject;
        };
        const int iKnown = m_hashRows.value(pObject, -1);
        if (IsRow(iKnown)) {
            return iKnown;
        }
        m_hashRows.clear();
        int iFound = -1;
        for (int i = 0; i < List()->count(); ++i) {
            if (QWidget* pRow = List()->itemWidget(List()->item(i))) {
                m_hashRows.insert(pRow, i);
                iFound = pRow == pObject ? i : iFound;
            }
        }
        return iFound;
    }

private:
    // The words of the list's row whose item widget pRow is, "" when it is none of its rows.
    static QString RowWords(QListWidget* pList, const QWidget* pRow) {
        auto* pAccessible =
            pList ? dynamic_cast<CItemWidgetListAccessible*>(QAccessible::queryAccessibleInterface(pList)) : nullptr;
        const int iRow = pAccessible ? pAccessible->RowOf(pRow) : -1;
        return iRow < 0 ? QString() : pList->item(iRow)->data(Qt::AccessibleTextRole).toString();
    }
    QListWidget* List() const { return static_cast<QListWidget*>(widget()); }
    QList<QScrollBar*> ScrollBars() const {
        QList<QScrollBar*> listBars;
        for (QScrollBar* pBar : {List()->verticalScrollBar(), List()->horizontalScrollBar()}) {
            if (pBar->isVisible()) {
                listBars << pBar;
            }
        }
        return listBars;
    }

    // Row widgets and the rows they were last seen in.
    mutable QHash<const QObject*, int> m_hashRows;
};

// A push button as Qt reads it (a checkable one as a check box, or a radio button when it is one of a group),
// whose action, "Press" or "Toggle", clicks it as the mouse does: the handlers of a checkable button answer its
// click, which a plain toggle of its state would not reach.
class CPushButtonAccessible : public QAccessibleWidget {
public:
    explicit CPushButtonAccessible(QPushButton* pButton) : QAccessibleWidget(pButton, QAccessible::Button) {}

    QAccessible::Role role() const override {
        if (!Button()->isCheckable()) {
            return QAccessible::Button;
        }
        return Button()->autoExclusive() ? QAccessible::RadioButton : QAccessible::CheckBox;
    }
    QString text(QAccessible::Text eText) const override {
        QString strText;
        if (eText == QAccessible::Name) {
            strText = Button()->accessibleName();
            if (strText.isEmpty()) {
                // The text without the mnemonic's marks ("&&" stands for one "&").
                strText = Button()->text();
                for (int i = strText.indexOf('&'); i >= 0 && i < strText.size(); i = strText.indexOf('&', i + 1)) {
                    strText.remove(i, 1);
                }
            }
        }
        return strText.isEmpty() ? QAccessibleWidget::text(eText) : strText;
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = Button()->isCheckable();
        state.checked = Button()->isChecked();
        state.pressed = Button()->isDown();
        state.defaultButton = Button()->isDefault();
        return state;
    }
    QStringList actionNames() const override {
        QStringList listNames;
        if (Button()->isEnabled()) {
            listNames << (Button()->isCheckable() ? toggleAction() : pressAction());
        }
        return listNames + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& strAction) override {
        if (strAction != pressAction() && strAction != toggleAction()) {
            QAccessibleWidget::doAction(strAction);
        } else if (Button()->isEnabled()) {
            QPushButton* pButton = Button();
            globalRunAccessibleAction(pButton, [pButton] {
                if (pButton->isEnabled()) {
                    pButton->animateClick();
                }
            });
        }
    }

private:
    QPushButton* Button() const { return static_cast<QPushButton*>(widget()); }
};

// The application as Qt reads it, with the popup windows shown (menus among them) after its other windows: Qt
// leaves popups out, and a screen reader, which walks down from the application, would never reach their items.
class CApplicationAccessible : public QAccessibleApplication {
public:
    int childCount() const override { return int(Children().size()); }
    QAccessibleInterface* child(int iIndex) const override { return Children().value(iIndex); }
    int indexOfChild(const QAccessibleInterface* pChild) const override {
        return Children().indexOf(const_cast<QAccessibleInterface*>(pChild));
    }

private:
    QList<QAccessibleInterface*> Children() const {
        QList<QAccessibleInterface*> listChildren;
        for (int i = 0; i < QAccessibleApplication::childCount(); ++i) {
            listChildren << QAccessibleApplication::child(i);
        }
        for (QWindow* pWindow : QGuiApplication::topLevelWindows()) {
            QAccessibleInterface* pRoot = pWindow->type() == Qt::Popup && pWindow->isVisible()
                                              ? pWindow->accessibleRoot()
                                              : nullptr;
            if (pRoot && !listChildren.contains(pRoot)) {
                listChildren << pRoot;
            }
        }
        return listChildren;
    }
};

// The lists whose rows are their item widgets.
QSet<const QObject*>& ItemWidgetLists() {
    static QSet<const QObject*> setLists;
    return setLists;
}

QAccessibleInterface* WidgetRoleFactory(const QString&, QObject* pObject) {
    // A list leaves the set only at its end (destroyed()), after its QListWidget part is gone: one asked for
    // during its destruction (a focused list clears its focus there) is a plain widget by then.
    if (auto* pList = qobject_cast<QListWidget*>(pObject); pList && ItemWidgetLists().contains(pList)) {
        return new CItemWidgetListAccessible(pList);
    }
    const auto it = WidgetRoles().constFind(pObject);
    if (it != WidgetRoles().cend()) {
        return new CWidgetRoleAccessible(static_cast<QWidget*>(pObject), it.value());
    }
    if (auto* pButton = qobject_cast<QPushButton*>(pObject); pButton && !pButton->menu()) {
        return new CPushButtonAccessible(pButton);
    }
    if (pObject == QCoreApplication::instance() && qobject_cast<QApplication*>(pObject)) {
        return new CApplicationAccessible;
    }
    return nullptr;
}

void InstallWidgetRoleFactory() {
    static const bool bInstalled = (QAccessible::installFactory(WidgetRoleFactory), true);
    (void)bInstalled;
}

// The interface Qt made for the object before the factory was installed gives way to the factory's.
template <typename T>
void RemakeAccessible(QObject* pObject) {
    QAccessibleInterface* pMade = QAccessible::queryAccessibleInterface(pObject);
    if (pMade && !dynamic_cast<T*>(pMade)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(pMade));
    }
}

void SetWidgetRole(QWidget* pWidget, STRU_WIDGET_ROLE role) {
    InstallWidgetRoleFactory();
    // A widget given a role again (its page laid out anew) keeps its one watch on its end.
    if (!WidgetRoles().contains(pWidget)) {
        QObject::connect(pWidget, &QObject::destroyed, [pWidget] { WidgetRoles().remove(pWidget); });
    }
    WidgetRoles().insert(pWidget, std::move(role));
    // An interface made before (a screen reader told of a name set by the form) gives way to the new one.
    RemakeAccessible<CWidgetRoleAccessible>(pWidget);
}

}  // namespace

void globalInstallAccessibleInterfaces() {
    InstallWidgetRoleFactory();
    RemakeAccessible<CApplicationAccessible>(QCoreApplication::instance());
}

void globalRunAccessibleAction(QObject* pTarget, std::function<void()> fn) {
    QMetaObject::invokeMethod(pTarget, std::move(fn), Qt::QueuedConnection);
}

void globalSetClickTaker(QWidget* pWidget, std::function<bool()> fnChecked) {
    const QAccessible::Role eRole = fnChecked ? QAccessible::RadioButton : QAccessible::Button;
    SetWidgetRole(pWidget, STRU_WIDGET_ROLE{eRole, std::move(fnChecked), {}, {}});
}

void globalSetItemWidgetList(QListWidget* pList) {
    InstallWidgetRoleFactory();
    if (!ItemWidgetLists().contains(pList)) {
        ItemWidgetLists().insert(pList);
        QObject::connect(pList, &QObject::destroyed, [pList] { ItemWidgetLists().remove(pList); });
    }
    RemakeAccessible<CItemWidgetListAccessible>(pList);
}

void globalSetScrollBarWords(QAbstractScrollArea* pArea) {
    pArea->verticalScrollBar()->setAccessibleName(pArea->accessibleName());
    pArea->horizontalScrollBar()->setAccessibleName(pArea->accessibleName());
}

void globalSetAccessibleRole(QWidget* pWidget, QAccessible::Role eRole) {
    SetWidgetRole(pWidget, STRU_WIDGET_ROLE{eRole, {}, {}, {}});
}

QAccessibleInterface* globalAccessibleChildAt(const QAccessibleInterface* pParent, int x, int y) {
    for (int i = 0; i < pParent->childCount(); ++i) {
        QAccessibleInterface* pChild = pParent->child(i);
        if (pChild && pChild->rect().contains(x, y)) {
            return pChild;
        }
    }
    return nullptr;
}

void globalSetPlainToolTip(QWidget* pWidget, const QString& strText) {
    pWidget->setToolTip(PlainToolTip(strText));
    pWidget->setAccessibleDescription(strText);
}

void globalSetControlWords(QWidget* pControl, const QString& strWords) {
    globalSetPlainToolTip(pControl, strWords);
    pControl->setAccessibleName(strWords);
}

QRect globalCalcPopupRect(QWidget* pPopup, QWidget* pParent) {
    IUIMain* pMain = globalGetInterface<IUIMain>(DEF_QZ_INTERFACE_ID_UIMAIN);
    if (!pMain || !pPopup) {
        return QRect();
    }
    QWidget* pReference = pParent ? pParent : pMain->GetMainWidget();
    if (!pReference) {
        return QRect();
    }
    const QSize size = pPopup->size();
    const QPoint local((pReference->width() - size.width()) / 2, (pReference->height() - size.height()) / 2);
    const QPoint global = pReference->mapToGlobal(local);
    return QRect(ClampIntoScreen(global.x(), global.y(), size), size);
}

void globalMoveWidgetIntoScreen(QWidget* pWidget) {
    if (!pWidget) {
        return;
    }
    const QRect geometry = pWidget->geometry();
    pWidget->setGeometry(QRect(ClampIntoScreen(geometry.left(), geometry.top(), geometry.size()), geometry.size()));
}

void globalShowHttpError(const QString& strText) {
    QMessageBox::about(MainWidget(), QStringLiteral("globalShowHttpError"), strText);
}

void globalSetLabelElidedText(QLabel* pLabel, const QString& strText, int iMargin) {
    if (!pLabel) {
        return;
    }
    // Names are the user's own text: shown as typed, never read as markup.
    pLabel->setTextFormat(Qt::PlainText);
    globalSetPlainToolTip(pLabel, strText);
    pLabel->setProperty("lumadesk_fulltext", strText);
    pLabel->setText(globalGetElidedText(pLabel->fontMetrics(), strText, pLabel->contentsRect().width() - iMargin));
}

void globalSetLineEditElidedText(QLineEdit* pLineEdit, const QString& strText, int iMargin) {
    if (!pLineEdit) {
        return;
    }
    globalSetPlainToolTip(pLineEdit, strText);
    pLineEdit->setProperty("lumadesk_fulltext", strText);
    pLineEdit->setText(
        globalGetElidedText(pLineEdit->fontMetrics(), strText, pLineEdit->contentsRect().width() - iMargin));
}

void globalResetLabelElidedText(QWidget* pLabel, int iMargin) {
    if (auto* pTarget = qobject_cast<QLabel*>(pLabel)) {
        globalSetLabelElidedText(pTarget, pTarget->property("lumadesk_fulltext").toString(), iMargin);
    }
}

void globalResetLineEditElidedText(QWidget* pLineEdit, int iMargin) {
    if (auto* pTarget = qobject_cast<QLineEdit*>(pLineEdit)) {
        globalSetLineEditElidedText(pTarget, pTarget->property("lumadesk_fulltext").toString(), iMargin);
    }
}

namespace {

// Watches a window's platform window for its first exposure. A child of the widget, so that it goes, and
// nothing runs, when the widget goes first.
class CFirstPaintWatch : public QObject {
public:
    CFirstPaintWatch(QWidget* pWindow, std::function<void()> fn) : QObject(pWindow), m_fn(std::move(fn)) {}

    void Watch(QWindow* pHandle) {
        if (!pHandle || pHandle->isExposed()) {
            RunSoon();
            return;
        }
        m_pHandle = pHandle;
        pHandle->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
        // The filter sees the exposure before the window paints it; the queued call runs once the
        // painting and its flush to the screen are done.
        if (pWatched == m_pHandle && pEvent->type() == QEvent::Expose && m_pHandle->isExposed()) {
            m_pHandle->removeEventFilter(this);
            RunSoon();
        }
        return false;
    }

private:
    void RunSoon() {
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_fn();
                deleteLater();
            },
            Qt::QueuedConnection);
    }

    std::function<void()> m_fn;
    QWindow* m_pHandle = nullptr;
};

}  // namespace

void globalRunAfterFirstPaint(QWidget* pWindow, std::function<void()> fn) {
    auto* pWatch = new CFirstPaintWatch(pWindow, std::move(fn));
    pWatch->Watch(pWindow->windowHandle());
}

namespace {
const char* const kOutlivesSignIn = "lumadeskOutlivesSignIn";
}  // namespace

void globalSetOutlivesSignIn(QWidget* pWindow) {
    pWindow->setProperty(kOutlivesSignIn, true);
}

void globalCloseSignInWindows() {
    // What answers one window's end (its finished signal) may delete another: each is looked at through a guard.
    QList<QPointer<QWidget>> listWindows;
    for (QWidget* pWindow : QApplication::topLevelWidgets()) {
        const Qt::WindowType eType = pWindow->windowType();
        if ((eType == Qt::Dialog || eType == Qt::Popup || pWindow->isModal()) && pWindow->isVisible() &&
            !pWindow->property(kOutlivesSignIn).toBool()) {
            listWindows << pWindow;
        }
    }
    for (const QPointer<QWidget>& pWindow : listWindows) {
        if (!pWindow) {
            continue;
        }
        // A dialog ends rejected whatever its close event says (the client's popups refuse a plain close).
        if (auto* pDialog = qobject_cast<QDialog*>(pWindow.data())) {
            pDialog->reject();
        } else {
            pWindow->close();
        }
    }
}
