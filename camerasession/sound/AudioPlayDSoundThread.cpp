/*
 * Plays the listened camera's frames through an SDL output device. The thread in run pulls frames
 * from the engine and writes them into a ring, which OnPlay reads on SDL's callback thread;
 * m_ringMutex guards the ring, the play offset and the playing flag. The callback's events pace
 * the thread, so the device's speed decides how fast frames are pulled. The outer loop gets the
 * sound system, a first frame and a device, and the inner loop streams until a stop or a format
 * change.
 */
#include "AudioPlayDSoundThread.h"

#include <algorithm>
#include <cstring>

#include "AudioEngineRoad.h"
#include "GlobalClock.h"
#include "audio/SdlAudio.h"
#include "audio/SdlLibrary.h"
#include "log/QZLog.h"

using platform::sdlLibrary;

namespace {

const wchar_t kLogName[] = L"CameraSound.log";
// Sample frames SDL asks for at a time: small against a block, so the notifications stay close to the
// moment the play position enters a block.
constexpr Uint16 kDeviceSamples = 512;

// 8-bit samples are unsigned, wider ones signed in the machine's byte order. The result 0, for
// example for 24 bits, makes CreatePlayBuffer refuse the format.
SDL_AudioFormat formatOfBits(int iBitsPerSample) {
    switch (iBitsPerSample) {
    case 8:
        return AUDIO_U8;
    case 16:
        return AUDIO_S16SYS;
    case 32:
        return AUDIO_S32SYS;
    default:
        return 0;
    }
}

}  // namespace

CAudioPlayDSoundThread* CAudioPlayDSoundThread::GetInstance() {
    static CAudioPlayDSoundThread* pThread = new CAudioPlayDSoundThread;
    return pThread;
}

void CAudioPlayDSoundThread::SetWindowHandle(WId hWnd) {
    m_hWnd = hWnd;
}

// While the thread runs, only the camera id changes. run asks for the id again at each frame, so
// the new camera is heard from the next pull on, without reopening the device if its format is the
// same.
void CAudioPlayDSoundThread::StartPlay(std::string engineId) {
    {
        std::lock_guard<std::mutex> guard(m_idMutex);
        m_strListenedCamera = std::move(engineId);
    }
    if (isRunning()) {
        return;
    }
    // A thread that ended by itself has finished with its events.
    wait();
    // A new object drops the signals left by the last run; an old stop signal would end the new
    // one.
    m_pEvents = std::make_unique<CAudioEvents>();
    m_bStop = false;
    start();
}

void CAudioPlayDSoundThread::StopPlay() {
    if (!isRunning()) {
        return;
    }
    // The flag is set before the event, so the thread finds it true when it wakes. In one of its
    // 50 ms pauses the thread sees the flag at the next loop test instead.
    m_bStop = true;
    m_pEvents->Set(CAudioEvents::kStopEvent);
    wait();
}

std::string CAudioPlayDSoundThread::ListenedCamera() {
    std::lock_guard<std::mutex> guard(m_idMutex);
    return m_strListenedCamera;
}

// The data length counts as part of the format because one frame fills exactly one block: a frame
// of another length needs a ring of another size.
bool CAudioPlayDSoundThread::SameFormat(const pbase::PBAudioFrame* pFrame) const {
    return pFrame->sampleRate == m_iSampleRate && pFrame->channels == m_iChannels &&
           pFrame->bitsPerSample == m_iBitsPerSample && pFrame->dataSize == m_iBlockSize;
}

void CAudioPlayDSoundThread::OnPlay(void* pUser, unsigned char* pStream, int iLength) {
    auto* pThis = static_cast<CAudioPlayDSoundThread*>(pUser);
    std::lock_guard<std::mutex> guard(pThis->m_ringMutex);
    const int iRingSize = static_cast<int>(pThis->m_vecRing.size());
    if (!pThis->m_bPlaying || iRingSize == 0) {
        std::memset(pStream, pThis->m_uSilence, static_cast<size_t>(iLength));
        return;
    }
    // Taken from the ring, which the lock guards, and not from m_iBlockSize, which the play thread
    // writes without the lock.
    const int iBlockSize = iRingSize / kBlocks;
    int iDone = 0;
    while (iDone < iLength) {
        // Example with blocks of 640 bytes and a request for 1024 at offset 0: 640 bytes are
        // copied and event 1 is set, then 384 more leave the offset at 1024. At the end of block 3
        // the offset wraps to 0 and event 0 is set.
        const int iOffset = pThis->m_iPlayOffset;
        const int iBlockEnd = (iOffset / iBlockSize + 1) * iBlockSize;
        const int iCount = std::min(iLength - iDone, iBlockEnd - iOffset);
        std::memcpy(pStream + iDone, pThis->m_vecRing.data() + iOffset, static_cast<size_t>(iCount));
        iDone += iCount;
        pThis->m_iPlayOffset = (iOffset + iCount) % iRingSize;
        if (iOffset + iCount == iBlockEnd) {
            // The play position enters the next block.
            pThis->m_pEvents->Set(pThis->m_iPlayOffset / iBlockSize);
        }
    }
}

bool CAudioPlayDSoundThread::OutputRetryDue() const {
    if (m_iOpenFailures == 0) {
        return true;
    }
    // The waits run 1000, 2000, 4000, 8000 and 16000 ms; from the sixth failure on the shift gives
    // 32000, which is cut to 30000. Limiting the shift to 5 keeps it in range however long the
    // output is missing.
    const int iShift = std::min(m_iOpenFailures - 1, 5);
    const qint64 llWaitMs = std::min<qint64>(qint64(kOutputRetryFirstMs) << iShift, kOutputRetryMostMs);
    return std::chrono::steady_clock::now() - m_tLastOpenFailure >=
           std::chrono::milliseconds(globalTimerInterval(llWaitMs));
}

CAudioPlayDSoundThread::EPlayBuffer CAudioPlayDSoundThread::CreatePlayBuffer() {
    // The old device goes first, so after a failed return m_uDevice is 0 and run comes back here
    // with a later frame.
    ReleasePlayBuffer();
    const SDL_AudioFormat format = formatOfBits(m_iBitsPerSample);
    // For 16-bit stereo this is 4 bytes. The tests below run from left to right, so the remainder
    // is taken only once the format and the channel count are known to be valid and the divisor is
    // not 0.
    const int iFrameBytes = m_iChannels * m_iBitsPerSample / 8;
    if (format == 0 || m_iSampleRate <= 0 || m_iChannels <= 0 || m_iChannels > 8 || m_iBlockSize <= 0 ||
        m_iBlockSize % iFrameBytes != 0) {
        QZ_LOG(kLogName, enum_log_level_error, "CreatePlayBuffer",
               "unplayable format: %d Hz, %d channels, %d bits, %d bytes", m_iSampleRate, m_iChannels, m_iBitsPerSample,
               m_iBlockSize);
        // Not counted as a failed open, so a playable frame that follows is tried without a wait.
        return EPlayBuffer::Unplayable;
    }
    SDL_AudioSpec want{};
    want.freq = m_iSampleRate;
    want.format = format;
    want.channels = static_cast<Uint8>(m_iChannels);
    want.samples = kDeviceSamples;
    want.callback = &CAudioPlayDSoundThread::OnPlay;
    want.userdata = this;
    SDL_AudioSpec have;
    {
        // The ring is ready before the device opens, as the callback reads it. m_bPlaying stays
        // false until run has filled the first block; until then the callback gives silence.
        std::lock_guard<std::mutex> guard(m_ringMutex);
        m_vecRing.assign(static_cast<size_t>(m_iBlockSize * kBlocks), 0);
        m_iPlayOffset = 0;
        m_bPlaying = false;
        // Unsigned 8-bit samples swing around 0x80, signed ones around 0.
        m_uSilence = format == AUDIO_U8 ? 0x80 : 0;
    }
    m_uDevice = sdlLibrary().SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m_uDevice == 0) {
        if (m_iOpenFailures == 0) {
            QZ_LOG(kLogName, enum_log_level_error, "CreatePlayBuffer", "cannot open the sound output: %s",
                   sdlLibrary().SDL_GetError());
        }
        ++m_iOpenFailures;
        m_tLastOpenFailure = std::chrono::steady_clock::now();
        return EPlayBuffer::NoOutput;
    }
    if (m_iOpenFailures > 0) {
        QZ_LOG(kLogName, enum_log_level_info, "CreatePlayBuffer", "the sound output opened after %d failed tries",
               m_iOpenFailures);
        m_iOpenFailures = 0;
    }
    return EPlayBuffer::Open;
}

void CAudioPlayDSoundThread::ReleasePlayBuffer() {
    // Closed before the lock is taken: closing waits for a running callback, and that callback may
    // itself be waiting for m_ringMutex.
    if (m_uDevice != 0) {
        sdlLibrary().SDL_CloseAudioDevice(m_uDevice);
        m_uDevice = 0;
    }
    std::lock_guard<std::mutex> guard(m_ringMutex);
    m_bPlaying = false;
}

// A null frame, or one without data, turns the whole block into silence; a frame shorter than the
// block is padded with it.
void CAudioPlayDSoundThread::FillBlock(int iOffset, const pbase::PBAudioFrame* pFrame) {
    std::lock_guard<std::mutex> guard(m_ringMutex);
    char* pBlock = m_vecRing.data() + iOffset;
    int iCopied = 0;
    if (pFrame && pFrame->data) {
        iCopied = std::min(m_iBlockSize, pFrame->dataSize);
        std::memcpy(pBlock, pFrame->data, static_cast<size_t>(iCopied));
    }
    std::memset(pBlock + iCopied, m_uSilence, static_cast<size_t>(m_iBlockSize - iCopied));
}

void CAudioPlayDSoundThread::run() {
    std::unique_ptr<platform::SdlAudioRef> pAudio;  // the sound system, held while the thread runs
    // Owned here: a frame fetched but not yet copied into the ring. It is deleted once copied,
    // when dropped, or at the end of run.
    pbase::PBAudioFrame* pPending = nullptr;
    bool bReportedNoSystem = false;
    // Every listening opens the output anew.
    m_iOpenFailures = 0;
    while (!m_bStop) {
        // 1. The sound system, tried again every 50 ms while there is none.
        if (!pAudio) {
            pAudio = std::make_unique<platform::SdlAudioRef>();
            if (!pAudio->ok()) {
                if (!bReportedNoSystem) {
                    QZ_LOG(kLogName, enum_log_level_error, "run", "no sound system: %s", pAudio->error().c_str());
                    bReportedNoSystem = true;
                }
                pAudio.reset();
                msleep(kRetryMs);
                continue;
            }
        }
        // 2. The listened camera's next frame.
        if (!pPending) {
            pPending = globalGetAudioEngineRoad()->GetAudioFrame(ListenedCamera());
            if (!pPending) {
                msleep(kRetryMs);
                continue;
            }
        }
        // 3. A device in the frame's format. Nothing can play the frame while the output is not there (or
        // not yet tried again) or takes no such format: it is dropped, and the next one looked at later.
        if (m_uDevice == 0 || !SameFormat(pPending)) {
            m_iSampleRate = pPending->sampleRate;
            m_iChannels = pPending->channels;
            m_iBitsPerSample = pPending->bitsPerSample;
            m_iBlockSize = pPending->dataSize;
            // The order matters: while the wait is not over, CreatePlayBuffer is not called and no
            // open is attempted.
            if (!OutputRetryDue() || CreatePlayBuffer() != EPlayBuffer::Open) {
                delete pPending;
                pPending = nullptr;
                msleep(kRetryMs);
                continue;
            }
        }
        // 4. The first block, then playing from its start.
        FillBlock(0, pPending);
        delete pPending;
        pPending = nullptr;
        {
            std::lock_guard<std::mutex> guard(m_ringMutex);
            m_iPlayOffset = 0;
            m_bPlaying = true;
        }
        sdlLibrary().SDL_PauseAudioDevice(m_uDevice, 0);
        // Block 0 is filled, so writing goes on at block 1, which the loop fills without waiting.
        // Event 1, as playing enters block 1, then fills block 2, and event 2 fills block 3: the
        // writer stays one block ahead of the player.
        int iWriteOffset = m_iBlockSize;
        const int iRingSize = m_iBlockSize * kBlocks;

        // 5. The next block at once, each later one when the play position enters a block.
        bool bFirst = true;
        while (!m_bStop) {
            if (!bFirst) {
                const int iEvent = m_pEvents->WaitAny();
                // The flag is tested too because WaitAny returns lower entries first: a pending
                // block signal would come out before the stop signal.
                if (m_bStop || iEvent == CAudioEvents::kStopEvent) {
                    break;
                }
            }
            bFirst = false;
            pbase::PBAudioFrame* pFrame = globalGetAudioEngineRoad()->GetAudioFrame(ListenedCamera());
            if (pFrame && !SameFormat(pFrame)) {
                // Another format: stop, and start again from step 3 with this frame.
                sdlLibrary().SDL_PauseAudioDevice(m_uDevice, 1);
                // Locked only after the pause call: SDL takes the device's own lock there, which a
                // running callback holds while it waits for this mutex.
                std::lock_guard<std::mutex> guard(m_ringMutex);
                m_bPlaying = false;
                // Kept instead of deleted, so the first frame in the new format is the first one
                // played from the new device.
                pPending = pFrame;
                break;
            }
            FillBlock(iWriteOffset, pFrame);
            delete pFrame;
            iWriteOffset = (iWriteOffset + m_iBlockSize) % iRingSize;
        }
    }
    // 7. On the way out.
    delete pPending;
    // The device is closed before the reference to the sound system is given up.
    ReleasePlayBuffer();
    pAudio.reset();
}
