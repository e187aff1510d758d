/*
 * Keeps a PIN entry as four cells and turns key presses and input-method commits into digits
 * through one method, AddDigit, which also reports a full entry. Digits go into the first empty
 * cell and Backspace empties the last filled one, so the filled cells stay together at the left.
 * Painting and the screen-reader interface give away only how many digits are held. The free
 * functions at the end decide from the stored error count and the clock whether an entry may be
 * used, and word the message beside it.
 */
#include "UIPinCodeInputWidget.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

#include "GlobalClock.h"
#include "cache/PinCodeErrorCountCache.h"

namespace {

// Four cells make 196 pixels; the outline and divider positions in paintEvent are written for this
// width and must change with it.
const int kCellWidth = 49;

// The entry as screen readers have it: a password field that shows a dot for each digit typed.
class CPinCodeAccessible : public QAccessibleWidget {
public:
    explicit CPinCodeAccessible(CUIPinCodeInputWidget* pEntry) : QAccessibleWidget(pEntry, QAccessible::EditableText) {}

    QString text(QAccessible::Text eText) const override {
        if (eText == QAccessible::Value) {
            // One dot per digit held: the length can be read out, the digits cannot.
            return QString(static_cast<const CUIPinCodeInputWidget*>(widget())->GetPinCode().size(), QChar(0x25CF));
        }
        return QAccessibleWidget::text(eText);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.passwordEdit = true;
        return state;
    }
};

// Qt asks with the class name of the object and then of its base classes; null lets it go on to
// other factories. The cast relies on the name having matched.
QAccessibleInterface* PinCodeAccessibleFactory(const QString& strClass, QObject* pObject) {
    return strClass == QLatin1String("CUIPinCodeInputWidget")
               ? new CPinCodeAccessible(static_cast<CUIPinCodeInputWidget*>(pObject))
               : nullptr;
}

}  // namespace

CUIPinCodeInputWidget::CUIPinCodeInputWidget(QWidget* parent) : QWidget(parent) {
    // A static initialiser runs once, so the factory is installed with the first entry and not
    // again for later ones.
    static const bool bAccessible = (QAccessible::installFactory(PinCodeAccessibleFactory), true);
    (void)bAccessible;
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setInputMethodHints(Qt::ImhPreferNumbers);
    setAccessibleName(tr("PIN"));
}

// Emits nothing; the entry can be typed into again from the first cell.
void CUIPinCodeInputWidget::ClearPinCode() {
    for (unsigned char& cell : m_cells) {
        cell = kEmptyCell;
    }
    update();
}

QString CUIPinCodeInputWidget::GetPinCode() const {
    QString strPin;
    for (unsigned char cell : m_cells) {
        if (cell != kEmptyCell) {
            // The cell is promoted to int, so 7 adds the text "7" and not the character with code
            // 7.
            strPin += QString::number(cell);
        }
    }
    return strPin;
}

// iDigit must be 0 to 9, which both callers check; 10 would read as an empty cell.
void CUIPinCodeInputWidget::AddDigit(int iDigit) {
    for (int i = 0; i < kCellCount; ++i) {
        if (m_cells[i] == kEmptyCell) {
            m_cells[i] = static_cast<unsigned char>(iDigit);
            update();
            // Filling cells 0 to 2 is silent; only the last one completes the PIN.
            if (i == kCellCount - 1) {
                emit signal_PinCodeInputComplete(GetPinCode());
            }
            return;
        }
    }
    // All four are filled: the digit is dropped and the PIN held is sent again.
    update();
    emit signal_PinCodeInputComplete(GetPinCode());
}

void CUIPinCodeInputWidget::keyPressEvent(QKeyEvent* event) {
    const int iKey = event->key();
    if (iKey >= Qt::Key_0 && iKey <= Qt::Key_9) {
        // The key codes of the digits are consecutive: Key_5 - Key_0 is 5. A receiver of the
        // completion signal may run inside this call, so it must not delete the entry directly;
        // the base handler still follows.
        AddDigit(iKey - Qt::Key_0);
    } else if (iKey == Qt::Key_Backspace) {
        for (int i = kCellCount - 1; i >= 0; --i) {
            if (m_cells[i] != kEmptyCell) {
                m_cells[i] = kEmptyCell;
                update();
                break;
            }
        }
    }
    // The base handler ignores the event, so even a digit used here travels on to the parent
    // widget.
    QWidget::keyPressEvent(event);
}

void CUIPinCodeInputWidget::inputMethodEvent(QInputMethodEvent* event) {
    const QString strCommit = event->commitString();
    // For a single character this comparison is one of character codes, so only ASCII 0 to 9 pass
    // and full-width digits do not. Empty commits, as sent while text is still being composed, and
    // longer ones add nothing.
    if (strCommit.size() == 1 && strCommit >= QLatin1String("0") && strCommit <= QLatin1String("9")) {
        bool bOk = false;
        const int iDigit = strCommit.toInt(&bOk);
        if (bOk && iDigit >= 0 && iDigit <= 9) {
            AddDigit(iDigit);
        }
    }
    QWidget::inputMethodEvent(event);
}

void CUIPinCodeInputWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        update();  // the outline colour follows the enabled state
    } else if (event->type() == QEvent::LanguageChange) {
        setAccessibleName(tr("PIN"));
    }
    QWidget::changeEvent(event);
}

// All positions are fixed pixels and do not follow the widget's size.
void CUIPinCodeInputWidget::paintEvent(QPaintEvent* event) {
    (void)event;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor lineColor(215, 215, 215);
    painter.setPen(QPen(isEnabled() ? lineColor : QColor(248, 120, 120), 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRect(1, 1, 195, 48), 5, 5);
    // Back to grey, so that only the outline turns red in a disabled entry.
    painter.setPen(QPen(lineColor, 1));
    for (int x : {49, 98, 147}) {
        painter.drawLine(x, 1, x, 48);
    }
    QFont font(QStringLiteral("微软雅黑"));
    font.setPointSize(14);
    painter.setFont(font);
    painter.setPen(QColor(127, 127, 127));
    for (int i = 0; i < kCellCount; ++i) {
        if (m_cells[i] != kEmptyCell) {
            painter.drawText(QRect(kCellWidth * i, 0, kCellWidth, kCellWidth), Qt::AlignCenter, QString(QChar(0x25CF)));
        }
    }
}

// 1,790,000 ms are 29 minutes 50 seconds and read "30"; one second less reads "29". With 20
// seconds left the result is "1", with 0 it is "0".
QString globalPinLockMinutesText(qint64 i64Milliseconds) {
    const qint64 s = i64Milliseconds / 1000;
    qint64 m = s / 60;
    if (s - 60 * m > 49) {
        ++m;
    }
    // While the lock still runs the text never reads 0 minutes.
    if (i64Milliseconds > 0 && m < 1) {
        m = 1;
    }
    return QString::number(m);
}

// The three widgets are used unchecked and must exist. Digits already typed stay in the entry;
// clearing them is the caller's business.
int globalApplyPinCodePageRule(const QString& strUid, QWidget* pErrorFlag, QLabel* pMessage,
                               CUIPinCodeInputWidget* pEntry) {
    CPinCodeErrorCountCache* pCache = CPinCodeErrorCountCache::GetInstance();
    int iCount = 0;
    qint64 llTime = 0;
    // A camera without a record counts as one with no wrong PIN.
    if (!pCache->GetErrorCount(strUid, iCount, llTime)) {
        iCount = 0;
        llTime = 0;
    }
    const qint64 llNow = globalGetCurrentMSecsSinceEpoch();
    if (iCount < kPinCodeAttempts) {
        if (iCount <= 0) {
            pMessage->setText(CUIPinCodeInputWidget::tr("Require PIN to access camera,enter your PIN"));
        } else {
            // arg fills the lowest free number first, so the count goes to %1 and the rest to %2:
            // with five attempts allowed, a count of 2 leaves 3.
            pMessage->setText(CUIPinCodeInputWidget::tr("Incorrect PIN. %1 attempted, %2 remaining.")
                                  .arg(iCount)
                                  .arg(kPinCodeAttempts - iCount));
        }
        pErrorFlag->setVisible(false);
        // Enabled before focused, since a disabled widget cannot take the focus.
        pEntry->setEnabled(true);
        pEntry->setFocus(Qt::OtherFocusReason);
        return enum_pincode_page_prompt;
    }
    // The lock is measured from the time in the record, and its last millisecond already counts as
    // over. Removing the record makes the next call take the prompt branch above instead of this
    // one.
    if (llNow >= llTime + kPinCodeLockMs) {
        pCache->RemoveErrorCount(strUid);
        pMessage->setText(CUIPinCodeInputWidget::tr("Require PIN to access camera,enter your PIN"));
        pErrorFlag->setVisible(false);
        pEntry->setEnabled(true);
        return enum_pincode_page_unlocked;
    }
    pMessage->setText(
        CUIPinCodeInputWidget::tr(
            "You have entered an incorrect PIN code 5 times\nPlease try again in %1 minutes or reset the camera")
            .arg(globalPinLockMinutesText(llTime + kPinCodeLockMs - llNow)));
    pErrorFlag->setVisible(true);
    pEntry->setEnabled(false);
    return enum_pincode_page_locked;
}
