#pragma once
// The process-wide sound thread of listening. It pulls the listened camera's decoded PCM frames from the
// engine and streams them into a looping buffer of four blocks (one frame each) that SDL's playback
// callback plays; the callback signals each block it enters, and the thread then refills the block after
// the one it wrote last. Missing frames play as silence; a frame of another format or length opens the
// device anew in that format. An output that does not open (no sound device) is logged once and tried again
// after waits that double from kOutputRetryFirstMs up to kOutputRetryMostMs (through the timer scale), the
// frames that come meanwhile dropped: opening a missing device at every frame floods the sound system's own
// messages on the standard error stream.

#include <QThread>
#include <QWindow>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "AudioEvents.h"
#include "PBFrame.h"

namespace platform {
class SdlAudioRef;
}

class CAudioPlayDSoundThread : public QThread {
    Q_DISABLE_COPY_MOVE(CAudioPlayDSoundThread)
public:
    static constexpr int kBlocks = 4;
    // Pause between looks for the sound system or for the first frame.
    static constexpr int kRetryMs = 50;
    // Waits before the output that did not open is tried again.
    static constexpr int kOutputRetryFirstMs = 1000;
    static constexpr int kOutputRetryMostMs = 30000;

    static CAudioPlayDSoundThread* GetInstance();

    // The main window, given once at start-up; SDL's playback needs no window, so it is only kept.
    void SetWindowHandle(WId hWnd);
    // Makes the camera the listened one and starts the thread when it does not run.
    void StartPlay(std::string engineId);
    // Ends the thread when it runs and waits for it.
    void StopPlay();

protected:
    void run() override;

private:
    CAudioPlayDSoundThread() = default;
    static void OnPlay(void* pUser, unsigned char* pStream, int iLength);
    std::string ListenedCamera();
    bool SameFormat(const pbase::PBAudioFrame* pFrame) const;
    enum class EPlayBuffer { Open, Unplayable, NoOutput };
    // Opens the device for the current format with an empty buffer of four blocks: Unplayable when the format
    // is none an output takes, NoOutput when the device does not open.
    EPlayBuffer CreatePlayBuffer();
    // Whether the output may be opened now: always until an open fails, then once its wait has passed.
    bool OutputRetryDue() const;
    void ReleasePlayBuffer();
    // Copies the frame (or silence, without one) into the block at the offset.
    void FillBlock(int iOffset, const pbase::PBAudioFrame* pFrame);

    std::atomic<WId> m_hWnd{0};
    std::mutex m_idMutex;
    std::string m_strListenedCamera;
    std::unique_ptr<CAudioEvents> m_pEvents;
    std::atomic<bool> m_bStop{false};

    // Used by the thread only: the current format (the data length of one frame is the block size).
    int m_iSampleRate = 0;
    int m_iChannels = 0;
    int m_iBitsPerSample = 0;
    int m_iBlockSize = 0;
    unsigned m_uDevice = 0;   // the play buffer: an open SDL device
    int m_iOpenFailures = 0;  // opens of the output failed in a row
    std::chrono::steady_clock::time_point m_tLastOpenFailure;

    // The looping buffer, shared with SDL's callback.
    std::mutex m_ringMutex;
    std::vector<char> m_vecRing;
    int m_iPlayOffset = 0;
    bool m_bPlaying = false;
    unsigned char m_uSilence = 0;
};
