#pragma once
// The alert clip viewer in tests: what its state overlay shows, and opening it from the alert list as a user
// does.

#include <QLabel>
#include <QStackedWidget>
#include <QTest>

#include "AlertMsgListView.h"
#include "UIVideoShowAlertMsgState.h"

// What the state overlay shows, as one text for comparisons: "-" when only the cover shows, "loading" for the
// animation, "text:<message>" and "retry:<message>" for the two message pages.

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

// Scrolls the list to its first alert with a clip and clicks it; false when no alert has one.
inline bool globalClickFirstAlertWithClip(CAlertMsgListView* pView, CAlertMsgListViewModel* pModel) {
    for (int i = 0; i < pModel->rowCount(); ++i) {
        QString strName;
        QImage thumbnail;
        STRU_QZLOGIC_ALERTMSG_INFO alert;
        pModel->GetAlertMsg(i, &strName, &thumbnail, &alert);
        if (!alert.videoUrl.isEmpty()) {
            pView->scrollTo(pModel->index(i));
            QTest::mouseClick(pView->viewport(), Qt::LeftButton, {}, pView->visualRect(pModel->index(i)).center());
            return true;
        }
    }
    return false;
}
