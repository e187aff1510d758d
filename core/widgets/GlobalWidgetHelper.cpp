#include "GlobalWidgetHelper.h"

#include "GlobalHelper.h"
#include "interface/IUIMain.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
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

}  // namespace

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
