/*
 * Runs fontconfig's initialisation on a named background thread.
 */
#include "FontConfigAhead.h"

#include <fontconfig/fontconfig.h>

#include "thread/JoinedAtExit.h"

void globalLoadFontConfigAhead() {
    // FcInit does nothing if a configuration is already loaded.
    globalRunJoinedAtExit("FontConfigAhead", [] { FcInit(); });
}
