/*
 * Lays out a fixed 40 px strip above a stretch once in the constructor; afterwards the widget
 * holds no state and only paints its background.
 */
#include "CameraShowGroupItemEmpty.h"

#include <QVBoxLayout>

#include "TransparentWidgets.h"

CCameraShowGroupItemEmpty::CCameraShowGroupItemEmpty(QWidget* pParent) : QWidget(pParent) {
    setObjectName(QStringLiteral("CCameraShowGroupItemEmpty"));
    setStyleSheet(
        QStringLiteral("QWidget#CCameraShowGroupItemEmpty{background-color: rgb(32, 28, 23);}"
                       "QWidget#widget_videotop{background-color: rgb(63, 55, 46);}"));
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    auto* pTop = new QWidget(this);
    pTop->setObjectName(QStringLiteral("widget_videotop"));
    pTop->setAttribute(Qt::WA_StyledBackground);
    pTop->setFixedHeight(40);
    pLayout->addWidget(pTop);
    pLayout->addStretch(1);
}

// A QWidget subclass does not draw its style sheet background by itself; the plain QWidget strip
// gets by with WA_StyledBackground.
void CCameraShowGroupItemEmpty::paintEvent(QPaintEvent*) {
    globalPaintStyledWidget(this);
}
