/*
 * Builds the shared band of text and two buttons, computes its size, and sets up the popup as a
 * tool window that can be held in place. A popup first has its form built, then gets its window
 * flags. The returned form only points at widgets that the popup owns through Qt parenting, so it
 * must not be used after the popup is gone. Place keeping is separate: a filter on the tip calls
 * the client's placing function again.
 */
#include "UICameraShowPromptForm.h"

#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

class CTipPlaceKeeper : public QObject {
public:
    // The tip is the parent, so the keeper and the captures in its function live exactly until the
    // tip is destroyed.
    CTipPlaceKeeper(QWidget* pTip, std::function<void()> fnPlace) : QObject(pTip), m_fnPlace(std::move(fnPlace)) {
        pTip->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
        // A geometry set to the place it already has changes nothing, so placing again ends here.
        if ((pEvent->type() == QEvent::Move || pEvent->type() == QEvent::Resize) &&
            static_cast<QWidget*>(pWatched)->isVisible()) {
            m_fnPlace();
        }
        // The event is only observed; the base class returns false, so the tip still handles its
        // own move or resize.
        return QObject::eventFilter(pWatched, pEvent);
    }

private:
    std::function<void()> m_fnPlace;
};

QPushButton* MakePromptButton(QWidget* pParent, const QString& strName, const QString& strText) {
    auto* pButton = new QPushButton(strText, pParent);
    pButton->setObjectName(strName);
    // The fixed size makes width() return 80 even before a layout has run, which
    // globalCameraShowPromptSize relies on.
    pButton->setFixedSize(80, 30);
    pButton->setCursor(Qt::PointingHandCursor);
    pButton->setStyleSheet(
        QStringLiteral("QPushButton{border:1px solid rgb(49,202,125);\tborder-radius:5px;"
                       "color:rgb(49,202,125);\n\t\tfont-family:\"微软雅黑\";font-size:14px;}"));
    return pButton;
}

}  // namespace

STRU_CAMERASHOW_PROMPT_FORM globalBuildCameraShowPromptForm(QDialog* pPopup, const QString& strTitle,
                                                            const QString& strLeftName, const QString& strLeftText,
                                                            const QString& strRightName, const QString& strRightText) {
    pPopup->setWindowTitle(strTitle);
    auto* pOuter = new QHBoxLayout(pPopup);
    pOuter->setContentsMargins(0, 0, 0, 0);
    pOuter->setSpacing(0);
    auto* pMain = new QWidget(pPopup);
    pMain->setObjectName(QStringLiteral("widget_main"));
    pMain->setAttribute(Qt::WA_StyledBackground);
    // The selector names this widget's object name, so the background and border do not spread to
    // the child widgets.
    pMain->setStyleSheet(
        QStringLiteral("QWidget#widget_main\n{\nbackground-color: rgb(255, 255, 255);\nborder-radius:10px;\nborder:2px "
                       "solid #DEDEDE;\n}"));
    pOuter->addWidget(pMain);

    auto* pRow = new QHBoxLayout(pMain);
    pRow->setContentsMargins(6, 0, 6, 0);
    pRow->setSpacing(0);
    auto* pLeftSpace = new QWidget(pMain);
    pLeftSpace->setObjectName(QStringLiteral("widget"));
    pLeftSpace->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    pRow->addWidget(pLeftSpace);

    STRU_CAMERASHOW_PROMPT_FORM form;
    form.pLabel = new QLabel(pMain);
    form.pLabel->setObjectName(QStringLiteral("label"));
    form.pLabel->setAlignment(Qt::AlignCenter);
    form.pLabel->setStyleSheet(QStringLiteral("QLabel{color:rgb(66,66,66);font-family:\"微软雅黑\";font-size:14px;}"));
    // The room the text does not need goes to the label, which centres its text: the same space on either
    // side of the text, between the left margin and the first button. (Left to the two spaces, the layout
    // would first grow the empty one to the button holder's width, pushing the text against the buttons.)
    pRow->addWidget(form.pLabel, 1);

    auto* pRight = new QWidget(pMain);
    pRight->setObjectName(QStringLiteral("widget_2"));
    pRight->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* pButtons = new QHBoxLayout(pRight);
    pButtons->setContentsMargins(0, 0, 0, 0);
    pButtons->addStretch(1);
    form.pButtonLeft = MakePromptButton(pRight, strLeftName, strLeftText);
    form.pButtonRight = MakePromptButton(pRight, strRightName, strRightText);
    pButtons->addWidget(form.pButtonLeft);
    pButtons->addWidget(form.pButtonRight);
    pRow->addWidget(pRight);
    return form;
}

QSize globalCameraShowPromptSize(const STRU_CAMERASHOW_PROMPT_FORM& form) {
    // Uses the label's size hint, not its current width, so the result does not depend on the
    // popup's present size. With two 80 wide buttons the fixed part is 214: a hint of 200 gives
    // 414, raised to 453, while 300 gives 514.
    const int iWidth = form.pLabel->sizeHint().width() + form.pButtonLeft->width() + form.pButtonRight->width() + 54;
    return QSize(qMax(iWidth, 453), 64);
}

void globalSetCameraShowTipWindow(QDialog* pPopup, bool bNoActivate) {
    pPopup->setAttribute(Qt::WA_TranslucentBackground);
    pPopup->setAttribute(Qt::WA_DeleteOnClose);
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint;
    if (bNoActivate) {
        flags |= Qt::WindowDoesNotAcceptFocus;
        pPopup->setAttribute(Qt::WA_ShowWithoutActivating);
    }
    // This replaces all earlier window flags, and Qt hides a visible widget when its flags change,
    // so call this before the popup is shown.
    pPopup->setWindowFlags(flags);
}

void globalKeepCameraShowTipPlaced(QWidget* pTip, std::function<void()> fnPlace) {
    new CTipPlaceKeeper(pTip, std::move(fnPlace));
}
