#include "FontConfigAhead.h"

#include <fontconfig/fontconfig.h>

#include <thread>

void globalLoadFontConfigAhead() {
    std::thread([] { FcInit(); }).detach();
}
