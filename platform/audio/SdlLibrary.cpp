#include "audio/SdlLibrary.h"

#include "module/ModuleTable.h"

namespace platform {

namespace {

#define PLATFORM_SDL_LIBRARY_UNAVAILABLE(name) &Unavailable<decltype(&::name)>::call,
const SdlLibrary kUnavailable{PLATFORM_SDL_LIBRARY_FUNCTIONS(PLATFORM_SDL_LIBRARY_UNAVAILABLE)};
#undef PLATFORM_SDL_LIBRARY_UNAVAILABLE

ModuleTable<SdlLibrary>& sdlModule() {
    // Never destroyed: sound devices closed at the end of the process still call through the table.
    static auto* module = new ModuleTable<SdlLibrary>(PLATFORM_SDL_LIBRARY_MODULE, PLATFORM_SDL_LIBRARY_ENTRY,
                                                      kUnavailable, "SDL not loaded, sound is unavailable");
    return *module;
}

}  // namespace

bool loadSdlLibrary() {
    return sdlModule().load();
}

std::string sdlLibraryError() {
    return sdlModule().error();
}

const SdlLibrary& sdlLibrary() {
    return sdlModule().table();
}

void setSdlLibraryModule(const char* name) {
    sdlModule().setModule(name);
}

}  // namespace platform
