#pragma once
// SDL's audio subsystem, shared by every part of the client that plays or records sound (the live-view
// sound threads, the clip player). SDL counts the starts of a subsystem; each user holds one SdlAudioRef
// while it has a device open, so one user closing never stops the sound of another.

#include <string>

namespace platform {

class SdlAudioRef {
public:
    // Starts (or counts one more user of) SDL's audio subsystem.
    SdlAudioRef();
    // Gives the reference back; the subsystem stops when the last one goes.
    ~SdlAudioRef();
    SdlAudioRef(const SdlAudioRef&) = delete;
    SdlAudioRef& operator=(const SdlAudioRef&) = delete;

    // Whether the subsystem started; when not, error() says why.
    bool ok() const { return m_ok; }
    const std::string& error() const { return m_error; }

private:
    bool m_ok = false;
    std::string m_error;
};

}  // namespace platform
