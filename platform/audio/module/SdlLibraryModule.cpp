// The module that holds SDL: it links SDL, and nothing of the client, and hands the client the table of
// SDL's functions (audio/SdlLibrary.h).

#include "audio/SdlLibrary.h"

extern "C" __attribute__((visibility("default"))) const platform::SdlLibrary* lumadeskSdlLibrary() {
#define PLATFORM_SDL_LIBRARY_ADDRESS(name) &::name,
    static const platform::SdlLibrary library{PLATFORM_SDL_LIBRARY_FUNCTIONS(PLATFORM_SDL_LIBRARY_ADDRESS)};
#undef PLATFORM_SDL_LIBRARY_ADDRESS
    return &library;
}
