#pragma once
// What the clip viewer's state overlay shows, as one text for comparisons: "-" when only the cover shows,
// "loading" for the animation, "text:<message>" and "retry:<message>" for the two message pages.

#include <QLabel>
#include <QStackedWidget>

#include "UIVideoShowAlertMsgState.h"

inline QString globalAlertClipOverlay(CUIVideoShowAlertMsgState* pState) {
    auto* pStacked = pState->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    if (pStacked->isHidden()) {
        return QStringLiteral("-");
    }
    switch (pStacked->currentIndex()) {
    case 0:
        return QStringLiteral("text:") + pState->findChild<QLabel*>(QStringLiteral("label"))->text();
    case 1:
        return QStringLiteral("retry:") + pState->findChild<QLabel*>(QStringLiteral("label_4"))->text();
    default:
        return QStringLiteral("loading");
    }
}
