#pragma once
// The process-wide sound thread of listening. It pulls the listened camera's decoded PCM frames from the
// engine and streams them into a looping buffer of four blocks (one frame each) that SDL's playback
// callback plays; the callback signals each block it enters, and the thread then refills the block after
// the one it wrote last. Missing frames play as silence; a frame of another format or length opens the
// device anew in that format.

#include <QThread>
#include <QWindow>

#include <atomic>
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
    // Opens the device for the current format with an empty buffer of four blocks; false when it cannot.
    bool CreatePlayBuffer();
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
    unsigned m_uDevice = 0;  // the play buffer: an open SDL device

    // The looping buffer, shared with SDL's callback.
    std::mutex m_ringMutex;
    std::vector<char> m_vecRing;
    int m_iPlayOffset = 0;
    bool m_bPlaying = false;
    unsigned char m_uSilence = 0;
};
