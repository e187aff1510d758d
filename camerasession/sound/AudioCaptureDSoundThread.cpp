/*
 * Carries microphone PCM from SDL's callback thread to the engine. StartCapture sizes the ring and
 * creates the events before it opens the device, since OnCaptured uses both, and starts the
 * reading thread last. OnCaptured writes the ring and signals filled blocks; run wakes on those
 * signals and copies blocks out, with m_ringMutex guarding the ring between them. StopCapture
 * joins the thread, closes the device, and only then frees the events.
 */
#include "AudioCaptureDSoundThread.h"

#include <algorithm>
#include <cstring>

#include "AudioEngineRoad.h"
#include "GlobalSetting.h"
#include "audio/SdlAudio.h"
#include "audio/SdlLibrary.h"
#include "log/QZLog.h"

using platform::sdlLibrary;

namespace {

const wchar_t kLogName[] = L"CameraSound.log";
const char kMicrophoneKey[] = "MicrophoneName";

}  // namespace

// With devices A, B, C and the saved name B the result is 1; a saved name that is not listed gives
// 0.
int globalChooseCaptureDevice(const std::vector<STRU_AUDIO_CAPTURE_DEVICE>& vecDevices, const QString& strSavedName) {
    if (vecDevices.empty()) {
        return -1;
    }
    for (size_t i = 0; i < vecDevices.size(); ++i) {
        if (vecDevices[i].strDescription == strSavedName) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

CAudioCaptureDSoundThread* CAudioCaptureDSoundThread::GetInstance() {
    static CAudioCaptureDSoundThread* pThread = new CAudioCaptureDSoundThread;
    return pThread;
}

bool CAudioCaptureDSoundThread::StartCapture(bool bWideBand) {
    // An open device counts as a capture even without a running thread: opening another would
    // overwrite m_uDevice and lose the handle.
    if (isRunning() || m_uDevice != 0) {
        StopCapture();
    }
    QString strSavedName;
    globalReadSetting(kMicrophoneKey, strSavedName);

    m_pAudio = std::make_unique<platform::SdlAudioRef>();
    if (!m_pAudio->ok()) {
        QZ_LOG(kLogName, enum_log_level_error, "StartCapture", "no sound system: %s", m_pAudio->error().c_str());
        return false;
    }

    // The devices in the order the system reports them; a system that cannot list them offers its default.
    std::vector<STRU_AUDIO_CAPTURE_DEVICE> vecDevices;
    const int iCount = sdlLibrary().SDL_GetNumAudioDevices(1);
    if (iCount < 0) {
        vecDevices.push_back({QString(), true});
    }
    for (int i = 0; i < iCount; ++i) {
        const char* szName = sdlLibrary().SDL_GetAudioDeviceName(i, 1);
        vecDevices.push_back({QString::fromUtf8(szName ? szName : ""), szName == nullptr});
    }
    const int iChosen = globalChooseCaptureDevice(vecDevices, strSavedName);
    if (iChosen < 0) {
        QZ_LOG(kLogName, enum_log_level_error, "StartCapture", "no capture device");
        return false;
    }
    const STRU_AUDIO_CAPTURE_DEVICE& device = vecDevices[static_cast<size_t>(iChosen)];

    m_iBlockSize = bWideBand ? kWideBandBlock : kNarrowBandBlock;
    {
        std::lock_guard<std::mutex> guard(m_ringMutex);
        // Four blocks of zeros: 8192 bytes in wide band, 1280 in narrow band.
        m_vecRing.assign(static_cast<size_t>(m_iBlockSize * kBlocks), 0);
        m_iWriteOffset = 0;
    }
    // New events at each start, so no stop or block signal of an earlier capture reaches the new
    // thread.
    m_pEvents = std::make_unique<CAudioEvents>();

    // 16-bit mono; SDL converts from whatever the device gives and calls back once per block.
    SDL_AudioSpec want{};
    want.freq = bWideBand ? kWideBandRate : kNarrowBandRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    // SDL counts sample frames, not bytes; one is two bytes here, so 2048 bytes become 1024 and
    // 320 become 160.
    want.samples = static_cast<Uint16>(m_iBlockSize / 2);
    want.callback = &CAudioCaptureDSoundThread::OnCaptured;
    want.userdata = this;
    SDL_AudioSpec have;
    const QByteArray name = device.strDescription.toUtf8();
    m_uDevice = sdlLibrary().SDL_OpenAudioDevice(device.bDefault ? nullptr : name.constData(), 1, &want, &have, 0);
    if (m_uDevice == 0) {
        QZ_LOG(kLogName, enum_log_level_error, "StartCapture", "cannot open the microphone \"%s\": %s",
               name.constData(), sdlLibrary().SDL_GetError());
        return false;
    }
    sdlLibrary().SDL_PauseAudioDevice(m_uDevice, 0);
    // StopCapture leaves the flag true, and run would return at once if it were not cleared before
    // start().
    m_bStop = false;
    start();
    return true;
}

void CAudioCaptureDSoundThread::StopCapture() {
    m_bStop = true;
    if (m_pEvents) {
        // WaitAny has no time limit, so the flag alone would not wake a waiting thread and wait()
        // would hang.
        m_pEvents->Set(CAudioEvents::kStopEvent);
    }
    wait();
    if (m_uDevice != 0) {
        sdlLibrary().SDL_CloseAudioDevice(m_uDevice);
        m_uDevice = 0;
    }
    m_pAudio.reset();
    m_pEvents.reset();
}

void CAudioCaptureDSoundThread::OnCaptured(void* pUser, unsigned char* pStream, int iLength) {
    auto* pThis = static_cast<CAudioCaptureDSoundThread*>(pUser);
    std::lock_guard<std::mutex> guard(pThis->m_ringMutex);
    const int iRingSize = static_cast<int>(pThis->m_vecRing.size());
    if (iRingSize == 0) {
        return;
    }
    // Into the looping buffer; each block that fills up is signalled, as a position notification at
    // the block's last byte would.
    int iDone = 0;
    while (iDone < iLength) {
        // Example in wide band: at offset 1536, 1024 bytes arrive. The first 512 reach the block
        // end at 2048 and set event 0; the other 512 go to the start of block 1, which stays
        // unsignalled.
        const int iOffset = pThis->m_iWriteOffset;
        const int iBlockEnd = (iOffset / pThis->m_iBlockSize + 1) * pThis->m_iBlockSize;
        const int iCount = std::min(iLength - iDone, iBlockEnd - iOffset);
        std::memcpy(pThis->m_vecRing.data() + iOffset, pStream + iDone, static_cast<size_t>(iCount));
        iDone += iCount;
        pThis->m_iWriteOffset = (iOffset + iCount) % iRingSize;
        if (iOffset + iCount == iBlockEnd) {
            pThis->m_pEvents->Set(iOffset / pThis->m_iBlockSize);
        }
    }
}

void CAudioCaptureDSoundThread::run() {
    int iReadOffset = 0;
    const int iRingSize = m_iBlockSize * kBlocks;
    std::vector<char> vecBlock(static_cast<size_t>(m_iBlockSize));
    while (!m_bStop) {
        // WaitAny gives the lowest signalled entry, not the oldest: with 3 and 0 pending it
        // returns 0 although block 3 filled first. The index therefore cannot serve as the read
        // position.
        const int iEvent = m_pEvents->WaitAny();
        if (iEvent == CAudioEvents::kStopEvent) {
            break;
        }
        if (iEvent < 0 || iEvent >= CAudioEvents::kBlockEvents) {
            continue;
        }
        // Which block was signalled is not looked at: the blocks are read strictly in turn.
        {
            // The block is copied out under the lock and sent after it, so the engine call does
            // not hold up SDL's callback.
            std::lock_guard<std::mutex> guard(m_ringMutex);
            std::memcpy(vecBlock.data(), m_vecRing.data() + iReadOffset, vecBlock.size());
        }
        globalGetAudioEngineRoad()->SendTalkAudio(0.0, vecBlock.data(), m_iBlockSize);
        iReadOffset = (iReadOffset + m_iBlockSize) % iRingSize;
    }
}
