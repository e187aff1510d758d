#pragma once
// Runs an action on a thread of its own as soon as a condition holds, so that it meets work on another
// thread at a chosen step. The thread gives up after ten seconds without the condition.

#include <QElapsedTimer>

#include <atomic>
#include <functional>
#include <thread>

class ActionOnCondition {
public:
    ActionOnCondition(std::function<bool()> condition, std::function<void()> action)
        : m_thread([this, condition = std::move(condition), action = std::move(action)] {
              QElapsedTimer timer;
              timer.start();
              while (timer.elapsed() < 10000) {
                  if (condition()) {
                      action();
                      m_done = true;
                      return;
                  }
                  std::this_thread::yield();
              }
          }) {}
    ~ActionOnCondition() { join(); }
    ActionOnCondition(const ActionOnCondition&) = delete;
    ActionOnCondition& operator=(const ActionOnCondition&) = delete;

    // Waits for the thread's end: true when the action ran.
    bool join() {
        if (m_thread.joinable()) {
            m_thread.join();
        }
        return m_done;
    }

private:
    std::atomic<bool> m_done{false};  // before m_thread: set up before the thread starts
    std::thread m_thread;
};
