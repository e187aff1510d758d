#pragma once
// Styles of the video pages' image buttons.

#include <QString>

#include "RegionLanguageMgr.h"

// A push button drawn from a sprite of three states side by side, each iState pixels wide: normal, hover
// and pressed, disabled.

inline QString globalSpriteButtonStyle(const QString& strImage, int iState) {
    return QString(
               "QPushButton{border-image:url(%1) 0 %2 0 0;border:none;}"
               "QPushButton:hover,QPushButton:pressed{border-image:url(%1) 0 %3 0 %3;}"
               "QPushButton:disabled{border-image:url(%1) 0 0 0 %2;}")
        .arg(strImage)
        .arg(2 * iState)
        .arg(iState);
}

// The back-to-live button of SD-card and cloud playback (80 x 26): whole images per state, with the word in
// Simplified Chinese while that is the language, in English ("_en") otherwise. Set again on a language change.
inline QString globalBackToLiveButtonStyle() {
    return QString(
               "QPushButton{border:none;border-image:url(%1normal%2);}"
               "QPushButton:hover,QPushButton:pressed{border-image:url(%1hover%2);}"
               "QPushButton:disabled{border-image:url(%1disabled%2);}")
        .arg(QStringLiteral(":/QZClient/Resources/CloudStorageBuy/cloudstoragebuy_cloudstoragetolive_"),
             CRegionLanguageMgr::IsCurLanguageChinese() ? QStringLiteral(".png") : QStringLiteral("_en.png"));
}
