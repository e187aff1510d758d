#pragma once
// Holds a layer's return at a test hook: Hook() is what the layer's hook is set to; it keeps the value the
// layer returns and holds the returning thread until Release() (or twenty seconds), so that the test can
// act in between, after WaitReached().
//
//   HeldReturn held;
//   pppp::setConnectReturnHook(held.Hook());
//   ... start the call on a thread ...
//   if (held.WaitReached()) { ... }
//   held.Release();

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

class HeldReturn {
public:
    std::function<void(int)> Hook() {
        return [this](int value) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_value = value;
            m_changed.notify_all();
            m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return m_released; });
        };
    }
    // True once the layer has returned into the hook (within twenty seconds).
    bool WaitReached() {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return m_value >= 0; });
    }
    void Release() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    // What the layer returned; -1 before it did.
    int Value() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_value;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_value = -1;
    bool m_released = false;
};
