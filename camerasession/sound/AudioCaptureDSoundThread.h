#pragma once
// The process-wide microphone thread of talk. StartCapture opens the chosen capture device (the Set.ini
// "MicrophoneName", else the first device) through SDL as 16-bit mono PCM, 16000 Hz in blocks of 2048
// bytes (wide band) or 8000 Hz in blocks of 320 bytes; SDL's capture callback fills a looping buffer of
// four blocks and signals each filled block, and the thread hands the blocks, strictly in turn, to the
// engine's talk path.

#include <QString>
#include <QThread>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "AudioEvents.h"

namespace platform {
class SdlAudioRef;
}

// One capture device as the system reports it.
struct STRU_AUDIO_CAPTURE_DEVICE {
    QString strDescription;  // the device's name
    bool bDefault = false;   // the system's default device, opened without a name
};

// The device to open: the first whose description equals the saved name exactly, else the first of the
// list; -1 for an empty list.
int globalChooseCaptureDevice(const std::vector<STRU_AUDIO_CAPTURE_DEVICE>& vecDevices, const QString& strSavedName);

class CAudioCaptureDSoundThread : public QThread {
    Q_DISABLE_COPY_MOVE(CAudioCaptureDSoundThread)
public:
    static constexpr int kWideBandRate = 16000;
    static constexpr int kWideBandBlock = 2048;  // 1024 samples, 64 ms
    static constexpr int kNarrowBandRate = 8000;
    static constexpr int kNarrowBandBlock = 320;  // 160 samples, 20 ms
    static constexpr int kBlocks = 4;

    static CAudioCaptureDSoundThread* GetInstance();

    // True when capturing. A failed start leaves what it made for StopCapture, which the caller runs.
    // A start while capturing stops the running capture first.
    bool StartCapture(bool bWideBand);
    // Ends the thread and closes the device; safe when nothing runs.
    void StopCapture();

protected:
    void run() override;

private:
    CAudioCaptureDSoundThread() = default;
    static void OnCaptured(void* pUser, unsigned char* pStream, int iLength);

    std::unique_ptr<platform::SdlAudioRef> m_pAudio;  // the capture object
    unsigned m_uDevice = 0;                           // the capture buffer: an open SDL device
    std::unique_ptr<CAudioEvents> m_pEvents;
    std::atomic<bool> m_bStop{false};
    int m_iBlockSize = 0;
    // The looping buffer of four blocks, written by SDL's callback and read by the thread.
    std::mutex m_ringMutex;
    std::vector<char> m_vecRing;
    int m_iWriteOffset = 0;
};
