/*
 * Gives the playback buttons their words through globalSetControlWords; tr() looks them up on each
 * call, so calling again renews them after a language change.
 */
#include "PlaybackButtonWords.h"

#include "GlobalWidgetHelper.h"

void CPlaybackButtonWords::Apply(const STRU_PLAYBACK_BUTTONS& buttons) {
    globalSetControlWords(buttons.pRewind, tr("Rewind"));
    globalSetControlWords(buttons.pPause, tr("Pause"));
    globalSetControlWords(buttons.pPlay, tr("Play"));
    globalSetControlWords(buttons.pForward, tr("Fast Forward"));
    globalSetControlWords(buttons.pZoomIn, tr("Zoom In"));
    globalSetControlWords(buttons.pZoomOut, tr("Zoom Out"));
}
