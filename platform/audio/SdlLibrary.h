#pragma once
// SDL as the client calls it: a table of its functions that a module of its own beside the program fills
// (module/SdlLibraryModule.cpp). The program itself does not link SDL, so the dynamic loader maps it, and
// the sound servers' and codecs' libraries it pulls in, only when sound is first used, not at every start.
// Sound starts through SdlAudioRef (SdlAudio.h), which fails with the loader's error when the module is
// missing; every other function of the table then does nothing and returns zero or nullptr.

#include <SDL.h>

#include <string>

// Every function of SDL that the client calls, by name.
#define PLATFORM_SDL_LIBRARY_FUNCTIONS(X) \
    X(SDL_SetHint)                        \
    X(SDL_InitSubSystem)                  \
    X(SDL_QuitSubSystem)                  \
    X(SDL_GetError)                       \
    X(SDL_OpenAudioDevice)                \
    X(SDL_CloseAudioDevice)               \
    X(SDL_PauseAudioDevice)               \
    X(SDL_GetNumAudioDevices)             \
    X(SDL_GetAudioDeviceName)             \
    X(SDL_MixAudioFormat)                 \
    X(SDL_CreateMutex)                    \
    X(SDL_DestroyMutex)                   \
    X(SDL_LockMutex)                      \
    X(SDL_UnlockMutex)                    \
    X(SDL_CreateCond)                     \
    X(SDL_DestroyCond)                    \
    X(SDL_CondSignal)                     \
    X(SDL_CondWait)                       \
    X(SDL_CondWaitTimeout)                \
    X(SDL_CreateThread)                   \
    X(SDL_WaitThread)

namespace platform {

struct SdlLibrary {
#define PLATFORM_SDL_LIBRARY_MEMBER(name) decltype(&::name) name;
    PLATFORM_SDL_LIBRARY_FUNCTIONS(PLATFORM_SDL_LIBRARY_MEMBER)
#undef PLATFORM_SDL_LIBRARY_MEMBER
};

// The module's one exported function: the table, filled once.
#define PLATFORM_SDL_LIBRARY_ENTRY "lumadeskSdlLibrary"
// The module's file name beside the program.
#define PLATFORM_SDL_LIBRARY_MODULE "lumadesk_sdl"

// Loads the module on the first call, from any thread; false (logged once) when it cannot be loaded.
bool loadSdlLibrary();

// Why the module could not be loaded (the loader's message, which names the module's file).
std::string sdlLibraryError();

// The table, loading the module on the first call; without the module, functions that do nothing and
// return zero or nullptr (no mutex, thread or device is created, closes and unlocks stay safe).
const SdlLibrary& sdlLibrary();

// Names the module before its first load (tests name a missing one); nullptr names the shipped module.
void setSdlLibraryModule(const char* name);

}  // namespace platform
