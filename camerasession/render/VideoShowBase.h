#pragma once
// What the two video renderers (CVideoShowD3D, the OpenGL one; CVideoShowDDraw, the painted one) share:
// the frame store that any thread fills through SetFrame, the flags word their render thread works from,
// the letterbox rule and the render thread's pacing.
//
// The frame store. SetFrame(data, length, width, height) may be called from any thread (a camera's decode
// thread holding the camera-show manager's lock, a clip player's thread). It only copies the picture into
// the renderer's buffer under the frame lock: a zero side is ignored, a size change reallocates the buffer
// (and sets the size bit), a picture longer than its packed size (I420Picture::PackedSize) is dropped. A
// picture given by its planes (I420Picture) is packed into the buffer, the one copy it takes. Only the
// newest picture is kept; the render thread takes it on its next pass. LockFrame() returns that buffer with the
// frame lock held (for snapshots: the buffer is a packed I420 picture); every LockFrame must be
// followed by UnlockFrame() on the same thread. The frame lock is recursive.

#include <QColor>
#include <QRect>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "I420Picture.h"

namespace videoshow {

// Bits of the flags word: set by any thread, taken (tested and cleared at once) by the render thread, each
// change one atomic OR or AND-NOT.
enum : int {
    kFlagInit = 0x01,    // the drawing backend must be set up
    kFlagSize = 0x02,    // the picture size changed
    kFlagFrame = 0x04,   // a new picture waits
    kFlagPaint = 0x10,   // the window was exposed
    kFlagResize = 0x20,  // the window was resized
    kFlagRate = 0x40,    // the stream rate changed
};

// One pass of a render thread ends with this pause: at most about 20 pictures a second reach the screen,
// which is plenty for a monitoring tile and keeps nine tiles cheap.
constexpr int kRenderPassMs = 50;

// The background of every video surface, around the letterboxed picture and without a picture.
inline QColor backgroundColor() {
    return QColor(32, 28, 23);
}

// The picture's place in a window (letterbox): the frame's aspect as a float against the window's;
// narrower frames get bars left and right, the others bars above and below. All integer steps truncate.
// The result's right() and bottom() are inclusive (the renderers' exclusive corners are left + width and
// top + height). A null QRect when any side is 0.
QRect letterboxRect(int frameWidth, int frameHeight, int windowWidth, int windowHeight);

// Milliseconds from a steady clock truncated to 32 bits, as a tick counter that may wrap.
uint32_t tickCount();

}  // namespace videoshow

class CVideoShowBase {
public:
    CVideoShowBase();
    virtual ~CVideoShowBase();
    CVideoShowBase(const CVideoShowBase&) = delete;
    CVideoShowBase& operator=(const CVideoShowBase&) = delete;

    void SetFrame(const unsigned char* data, unsigned length, int width, int height);
    // The same for a picture given by its planes (a decoder's picture where it lies): packed into the buffer.
    void SetFrame(const I420Picture& picture);
    unsigned char* LockFrame(int* width, int* height, int* size);
    void UnlockFrame();
    // The window shows only its background from the next pass on (until the next picture).
    void ClearFrame();
    bool HasFrame() const;

protected:
    // Starts the render thread (named threadName) running RenderThreadProc; the stop flag is cleared first.
    void StartRenderThread(const char* threadName);
    // Sets the stop flag, wakes the thread from its pause and waits for it to end.
    void StopRenderThread();
    bool StopRequested() const { return m_stop.load(); }
    // The pause at the end of a pass; returns early when a stop is asked for.
    void PauseBetweenPasses();
    bool IsRenderThread() const { return std::this_thread::get_id() == m_renderThreadId.load(); }

    virtual void RenderThreadProc() = 0;

    void SetFlags(int bits) { m_flags.fetch_or(bits); }
    void ClearFlags(int bits) { m_flags.fetch_and(~bits); }
    bool TestFlag(int bit) const { return (m_flags.load() & bit) != 0; }
    // Clears the bit and tells whether it was set: the work it asks for is taken before it is done, so a
    // bit set again meanwhile (a picture that came during the copy) stays for the next pass.
    bool TakeFlag(int bit) { return (m_flags.fetch_and(~bit) & bit) != 0; }

    // Under the frame lock: a buffer for a picture of this size (a new one, with the size bit, when the size
    // changed); false for a size the store does not take.
    bool PrepareFrameBuffer(int width, int height);
    // Under the frame lock, after a picture went into the buffer.
    void NoteNewFrame();

    // Frees the frame buffer under the frame lock (the stored size stays unless resetSize).
    void FreeFrameBuffer(bool resetSize);

    std::recursive_mutex m_frameLock;
    // Guarded by the frame lock.
    uint16_t m_frameWidth = 0;
    uint16_t m_frameHeight = 0;
    std::vector<unsigned char> m_frameBuffer;
    int m_frameSize = 0;
    std::atomic<int> m_noFrame{1};

private:
    std::atomic<int> m_flags{0};
    std::atomic<bool> m_stop{false};
    std::mutex m_pauseLock;
    std::condition_variable m_pauseWake;
    std::thread m_renderThread;
    std::atomic<std::thread::id> m_renderThreadId{};
};
