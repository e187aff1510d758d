/*
 * Stores the newest I420 picture for a render thread and handles that thread's start, pacing and
 * stop. SetFrame fills one buffer under the frame lock and sets flag bits; the derived class's
 * RenderThreadProc takes the bits on a later pass and reads the buffer under the same lock. A size
 * change sets its bit before the frame bit, so the drawing surface can be remade before the copy.
 */
#include "VideoShowBase.h"

#include <chrono>
#include <cstring>
#include <limits>

#include "thread/PlatformThread.h"

namespace videoshow {

// A 1920 x 1080 frame in an 800 x 800 window is the wider one: height 800 * 1080 / 1920 = 450, top
// (800 - 450) / 2 = 175. The product is taken in 64 bits so that large sides cannot overflow an
// int.
QRect letterboxRect(int frameWidth, int frameHeight, int windowWidth, int windowHeight) {
    if (frameWidth <= 0 || frameHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) {
        return QRect();
    }
    const float frameAspect = float(frameWidth) / float(frameHeight);
    const float windowAspect = float(windowWidth) / float(windowHeight);
    if (frameAspect < windowAspect) {
        const int scaledWidth = int(float(windowHeight) * frameAspect);
        const int left = (windowWidth - scaledWidth) / 2;
        return QRect(left, 0, scaledWidth, windowHeight);
    }
    const int scaledHeight = int(int64_t(windowWidth) * frameHeight / frameWidth);
    const int top = (windowHeight - scaledHeight) / 2;
    return QRect(0, top, windowWidth, scaledHeight);
}

// The 32 bits wrap after about 49.7 days, so a later tick can be smaller than an earlier one.
uint32_t tickCount() {
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace videoshow

CVideoShowBase::CVideoShowBase() = default;

CVideoShowBase::~CVideoShowBase() {
    // The owner stops the thread first (it runs the derived class); this only catches a forgotten stop.
    StopRenderThread();
}

bool CVideoShowBase::PrepareFrameBuffer(int width, int height) {
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF) {
        return false;
    }
    // The packed I420 size, counted in size_t: a picture of 65535 by 65535 would overflow an int.
    const size_t frameSize = I420Picture::PackedSize(width, height);
    if (frameSize > size_t(std::numeric_limits<int>::max())) {
        return false;  // LockFrame reports the size as an int
    }
    // The buffer can be empty while the size still matches, after FreeFrameBuffer(false); it is
    // then allocated again and the size bit set, as for a new size.
    if (width != m_frameWidth || height != m_frameHeight || m_frameBuffer.empty()) {
        m_frameWidth = uint16_t(width);
        m_frameHeight = uint16_t(height);
        m_frameSize = int(frameSize);
        m_frameBuffer.assign(frameSize, 0);
        SetFlags(videoshow::kFlagSize);
    }
    return true;
}

void CVideoShowBase::NoteNewFrame() {
    SetFlags(videoshow::kFlagFrame);
    m_noFrame.store(0);
}

void CVideoShowBase::SetFrame(const unsigned char* data, unsigned length, int width, int height) {
    if (!data) {
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    if (PrepareFrameBuffer(width, height) && length <= unsigned(m_frameSize)) {
        std::memcpy(m_frameBuffer.data(), data, length);
        NoteNewFrame();
    }
}

void CVideoShowBase::SetFrame(const I420Picture& picture) {
    if (!picture.IsValid()) {
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    if (PrepareFrameBuffer(picture.width, picture.height)) {
        picture.PackTo(m_frameBuffer.data());
        NoteNewFrame();
    }
}

unsigned char* CVideoShowBase::LockFrame(int* width, int* height, int* size) {
    m_frameLock.lock();
    if (width) {
        *width = m_frameWidth;
    }
    if (height) {
        *height = m_frameHeight;
    }
    // The stored size can outlive the buffer, so emptiness decides what is reported. The lock
    // stays held even when null is returned.
    if (size) {
        *size = m_frameBuffer.empty() ? 0 : m_frameSize;
    }
    return m_frameBuffer.empty() ? nullptr : m_frameBuffer.data();
}

void CVideoShowBase::UnlockFrame() {
    m_frameLock.unlock();
}

void CVideoShowBase::ClearFrame() {
    // The picture itself goes too: LockFrame hands out none until the next one.
    m_noFrame.store(1);
    FreeFrameBuffer(true);
}

bool CVideoShowBase::HasFrame() const {
    return m_noFrame.load() == 0;
}

void CVideoShowBase::FreeFrameBuffer(bool resetSize) {
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    // Swapping with a temporary gives the memory back; clear() would keep the capacity.
    std::vector<unsigned char>().swap(m_frameBuffer);
    if (resetSize) {
        m_frameWidth = 0;
        m_frameHeight = 0;
        m_frameSize = 0;
    }
}

void CVideoShowBase::StartRenderThread(const char* threadName) {
    // Assigning to a std::thread that is still joinable would terminate the program, so an earlier
    // thread is joined first.
    StopRenderThread();
    m_stop.store(false);
    m_renderThread = std::thread([this, threadName] {
        m_renderThreadId.store(std::this_thread::get_id());
        platform::SetCurrentThreadName(threadName);
        RenderThreadProc();
    });
}

void CVideoShowBase::StopRenderThread() {
    {
        // Without this lock the stop could fall between the pausing thread's check of m_stop and
        // its sleep; the wake would be missed and the join would last the rest of the pause.
        std::lock_guard<std::mutex> lock(m_pauseLock);
        m_stop.store(true);
    }
    m_pauseWake.notify_all();
    if (m_renderThread.joinable()) {
        m_renderThread.join();
    }
    m_renderThreadId.store(std::thread::id());
}

void CVideoShowBase::PauseBetweenPasses() {
    std::unique_lock<std::mutex> lock(m_pauseLock);
    m_pauseWake.wait_for(lock, std::chrono::milliseconds(videoshow::kRenderPassMs), [this] { return m_stop.load(); });
}
