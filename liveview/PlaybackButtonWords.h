#pragma once

#include <QCoreApplication>

class QWidget;

// The buttons every playback bar has (the SD card's and the cloud's): their tooltips and names for screen
// readers come from one place, so that both bars say the same and are translated once.
struct STRU_PLAYBACK_BUTTONS {
    QWidget* pRewind = nullptr;
    QWidget* pPause = nullptr;
    QWidget* pPlay = nullptr;
    QWidget* pForward = nullptr;
    QWidget* pZoomIn = nullptr;
    QWidget* pZoomOut = nullptr;
};

class CPlaybackButtonWords {
    Q_DECLARE_TR_FUNCTIONS(CPlaybackButtonWords)

public:
    // Sets the words in the current language: at the bar's start and on every language change.
    static void Apply(const STRU_PLAYBACK_BUTTONS& buttons);
};
