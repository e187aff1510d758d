#pragma once
// Finding a widget of the sign-in window by its object name. The sign-up and password-reset pages that
// the window hosts reuse some names ("lineEdit_password", "label_3"), and a stacked widget reorders its
// pages whenever one is raised, so a plain findChild may land on theirs: this one skips them.

#include <QObject>

template <typename T>
T* globalFindLoginChild(QObject* pRoot, const char* szName) {
    for (T* pChild : pRoot->findChildren<T*>(QLatin1String(szName))) {
        bool bInAccountPage = false;
        for (QObject* pAncestor = pChild->parent(); pAncestor && pAncestor != pRoot; pAncestor = pAncestor->parent()) {
            const QString name = pAncestor->objectName();
            if (name == QLatin1String("widget_registerMain") || name == QLatin1String("widget_forgotPasswordMain")) {
                bInAccountPage = true;
                break;
            }
        }
        if (!bInAccountPage) {
            return pChild;
        }
    }
    return nullptr;
}
