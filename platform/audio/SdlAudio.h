#pragma once
// SDL's audio subsystem is shared by everything in the process that plays or captures sound (the live
// view's sound threads, the clip player): each user holds one SdlAudioRef for as long as it needs SDL
// audio. SDL counts the references itself, so one user ending never silences another (no SDL_Quit).

#include <string>

namespace platform {

class SdlAudioRef {
public:
    // SDL_InitSubSystem(SDL_INIT_AUDIO).
    SdlAudioRef();
    // SDL_QuitSubSystem(SDL_INIT_AUDIO) when the construction succeeded.
    ~SdlAudioRef();
    SdlAudioRef(const SdlAudioRef&) = delete;
    SdlAudioRef& operator=(const SdlAudioRef&) = delete;

    bool ok() const { return m_ok; }
    // SDL's error text when the subsystem could not be started.
    const std::string& error() const { return m_error; }

private:
    bool m_ok = false;
    std::string m_error;
};

}  // namespace platform
