#include "media/MediaLibrary.h"

#include "module/ModuleTable.h"

namespace pbase {

namespace {

// The libraries' declarations carry attributes (printf formats, allocation sizes, unused results) that a
// function pointer type used as a template argument drops; the stand-ins need none of them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wignored-attributes"
#define PBASE_MEDIA_LIBRARY_UNAVAILABLE(name) &platform::Unavailable<decltype(&::name)>::call,
const MediaLibrary kUnavailable{PBASE_MEDIA_LIBRARY_FUNCTIONS(PBASE_MEDIA_LIBRARY_UNAVAILABLE)};
#undef PBASE_MEDIA_LIBRARY_UNAVAILABLE
#pragma GCC diagnostic pop

platform::ModuleTable<MediaLibrary>& mediaModule() {
    // Never destroyed: media closed at the end of the process still calls through the table.
    static auto* module = new platform::ModuleTable<MediaLibrary>(
        PBASE_MEDIA_LIBRARY_MODULE, PBASE_MEDIA_LIBRARY_ENTRY, kUnavailable,
        "media libraries not loaded, video, sound and recording are unavailable");
    return *module;
}

}  // namespace

bool loadMediaLibrary() {
    return mediaModule().load();
}

const MediaLibrary& mediaLibrary() {
    return mediaModule().table();
}

void setMediaLibraryModule(const char* name) {
    mediaModule().setModule(name);
}

}  // namespace pbase
