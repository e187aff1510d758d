#pragma once
// The notice of the client's folders that this run does not use, as decided once at its start
// (platform/file/RunPlaces.h), and left as they were.

#include <QList>
#include <QString>

#include "file/RunPlaces.h"

// A root of the client's folders that this run does not use, as decided at its start.
struct STRU_UNUSED_ROOT {
    QString strPlace;    // the root, as the getters would name it
    QString strShown;    // the folder the user knows it by: where the link at fault leads, else the root
    QString strStandIn;  // the folder this run uses instead; empty when it keeps nothing
    platform::PlaceFault eFault = platform::PlaceFault::none;
};
// Those of this run: the data folder, the cache folder, the folder of the logs, in that order.
QList<STRU_UNUSED_ROOT> globalUnusedRootFolders();

// Tells the user, in the common message box, which of the client's folders this run cannot use and why, that
// it changes nothing there, and that it keeps nothing when no other folder could be made; nothing when there is
// none. The box takes its turn with the other boxes of the start-up (globalShowCommonDlgInTurn).
void globalTellUnusedRootFolders();
