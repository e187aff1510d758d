#pragma once
// SDL's audio subsystem, shared by every part of the client that plays or records sound (the live-view
// sound threads, the clip player). SDL counts the starts of a subsystem; each user holds one SdlAudioRef
// while it has a device open, so one user closing never stops the sound of another.

#include <cstdint>
#include <string>

namespace platform {

class SdlAudioRef {
public:
    // Starts (or counts one more user of) SDL's audio subsystem, loading SDL's module (SdlLibrary.h) first.
    // References may be taken and given back on any threads at once.
    SdlAudioRef();
    // Gives the reference back; the subsystem stops when the last one goes.
    ~SdlAudioRef();
    SdlAudioRef(const SdlAudioRef&) = delete;
    SdlAudioRef& operator=(const SdlAudioRef&) = delete;

    // Whether the subsystem started; when not, error() says why (without SDL's module: the loader's error,
    // which names the module).
    bool ok() const { return m_ok; }
    const std::string& error() const { return m_error; }

private:
    bool m_ok = false;
    std::string m_error;
};

// Closes an open SDL audio device without waiting for the close. Closing waits for the device's own
// thread and, with some drivers, lets what was queued play out (a good part of a second with two large
// buffers), which a player stopping between two clips must not wait for. The device is paused first: when
// this returns its callback has returned and is never called again. The close then runs on a thread of
// its own that holds the audio subsystem until it is done; closes still running at the end of the process
// are finished before it ends.
void SdlCloseAudioDeviceLater(std::uint32_t deviceId);

}  // namespace platform
