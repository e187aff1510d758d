#pragma once
// The style of a push button drawn from a sprite of three states side by side, each iState pixels wide:
// normal, hover and pressed, disabled.

#include <QString>

inline QString globalSpriteButtonStyle(const QString& strImage, int iState) {
    return QString(
               "QPushButton{border-image:url(%1) 0 %2 0 0;border:none;}"
               "QPushButton:hover,QPushButton:pressed{border-image:url(%1) 0 %3 0 %3;}"
               "QPushButton:disabled{border-image:url(%1) 0 0 0 %2;}")
        .arg(strImage)
        .arg(2 * iState)
        .arg(iState);
}
