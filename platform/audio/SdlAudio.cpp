#include "audio/SdlAudio.h"

#include <SDL.h>

namespace platform {

SdlAudioRef::SdlAudioRef() {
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
