#pragma once
// The clip player: plays one media address at a time (an https HLS playlist or MP4 of the cloud service, or
// a local clip file), sound through SDL audio, and no window: every picture due for display goes to the
// application's QZPlayViewHandler as packed I420, with the position, the length, the end and errors.
//
// One handler and one lock serve the whole process, so one clip plays at a time: callers stop and delete
// the previous player before they make the next one.

#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class SdlAudioRef;
}

namespace pbase {

struct PBPlayerState;

class QZPlayViewHandler {
public:
    // The master clock in milliseconds from the clip's start, and the container's duration in milliseconds.
    virtual void onPlayProgress(double positionMs, int64_t durationMs) = 0;
    // A picture due now: Y, then U, then V (width x height x 3/2 bytes), valid only during the call.
    virtual void onVideoFrame(const unsigned char* i420, int width, int height) = 0;
    virtual void onDuration(int seconds) = 0;
    virtual void onPlayEnd() = 0;
    // 1: the address could not be opened or read; 2: the data ended more than 5 s before the duration.
    virtual void onPlayError(int code) = 0;
    virtual ~QZPlayViewHandler() = default;
};

// Error codes of onPlayError.
enum {
    PB_PLAY_ERROR_OPEN = 1,
    PB_PLAY_ERROR_EARLY_END = 2,
};

// Why an open returned false.
enum PBOpenFailure {
    PB_OPEN_FAILURE_NONE = 0,      // the last open succeeded, or none was made
    PB_OPEN_FAILURE_NO_MEDIA = 1,  // the media libraries' module could not be loaded: no clip plays on this computer
    PB_OPEN_FAILURE_SETUP = 2,     // the stream's frame queues or its read thread could not be made
};

class PBMediaPlayer {
public:
    explicit PBMediaPlayer(const char* address);
    ~PBMediaPlayer();
    PBMediaPlayer(const PBMediaPlayer&) = delete;
    PBMediaPlayer& operator=(const PBMediaPlayer&) = delete;

    // The process-wide handler; set after constructing and before opening.
    void setHandler(QZPlayViewHandler* handler);
    // A position in seconds (> 0, to the microsecond) where the next open starts; 0 or less changes nothing.
    // No picture before it is shown and no sound before it played.
    static void setStartTime(double seconds);
    // Opens the address and plays with the master clock at `speed` (a clip with pictures plays without sound at
    // a speed other than 1); false when the player could not be set up, openFailure() saying why (failures
    // of the address come later as onPlayError(1)).
    bool open(float speed);
    // Why the last open returned false; PB_OPEN_FAILURE_NONE after one that succeeded.
    PBOpenFailure openFailure() const { return m_openFailure; }
    // Opened: toggles pause; otherwise opens at speed 1.
    void play();
    void togglePause();
    // A seek goes to the newest place asked for. Once it returns, no position and no picture of the place before
    // reaches the handler: they come again once the player is at the new place.
    void seekToFraction(double fraction);
    // To a position in seconds, to the microsecond; as after a start position, nothing before it is shown.
    void seekToSeconds(double seconds);
    // 128 plays the sound unchanged, 0 is silence; a new stream starts at 0.
    void setMute(int volume);
    // Closes the stream; no handler call comes after it returns. The player can be opened again.
    void stop();

private:
    void closeStream();
    void postEvent(int event);

    bool m_opened = false;
    PBOpenFailure m_openFailure = PB_OPEN_FAILURE_NONE;
    std::string m_address;
    PBPlayerState* m_state = nullptr;
    std::unique_ptr<platform::SdlAudioRef> m_audio;
};

}  // namespace pbase
