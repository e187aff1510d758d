#include "audio/SdlAudio.h"

#include <SDL.h>

namespace platform {

SdlAudioRef::SdlAudioRef() {
    // Only the audio subsystem: no signal handlers, no video.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    m_ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!m_ok) {
        m_error = SDL_GetError();
    }
}

SdlAudioRef::~SdlAudioRef() {
    if (m_ok) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

}  // namespace platform
