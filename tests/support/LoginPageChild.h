#pragma once
// Finding a widget of the sign-in window by its object name. The sign-up and password-reset pages that
// the window hosts reuse some names ("lineEdit_password", "label_3"), and a stacked widget reorders its
// pages whenever one is raised, so a plain findChild may land on theirs: this one skips them.

#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QTest>
#include <QtGlobal>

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

// The named child of pParent (null parent: none), or the run ends: a test cannot go on without the
// control it drives.
template <typename T>
T* globalRequireChild(QObject* pParent, const char* szName) {
    T* pChild = pParent ? pParent->findChild<T*>(QLatin1String(szName)) : nullptr;
    if (!pChild) {
        qFatal("no child %s", szName);
    }
    return pChild;
}

// The child, or the run ends: a test cannot go on without the control it drives.
template <typename T>
T* globalRequireLoginChild(QObject* pRoot, const char* szName) {
    T* pChild = globalFindLoginChild<T>(pRoot, szName);
    if (!pChild) {
        qFatal("no child %s", szName);
    }
    return pChild;
}

// Types an account and its password into the sign-in window as a user would, and presses "Sign in".
inline void globalTypeSignIn(QObject* pRoot, const QString& strAccount, const QString& strPassword) {
    QLineEdit* pAccount = globalRequireLoginChild<QLineEdit>(pRoot, "lineEdit_username");
    QLineEdit* pPassword = globalRequireLoginChild<QLineEdit>(pRoot, "lineEdit_password");
    QTest::mouseClick(pAccount, Qt::LeftButton);
    pAccount->clear();
    QTest::keyClicks(pAccount, strAccount);
    pPassword->clear();
    QTest::keyClicks(pPassword, strPassword);
    QTest::mouseClick(globalRequireLoginChild<QPushButton>(pRoot, "pushButton_login"), Qt::LeftButton);
}
