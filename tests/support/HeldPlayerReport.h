#pragma once
// One position report of the clip player held back on the player's thread, through the player's progress
// probe, or one picture due, through its picture probe: while the object lives, the first report (or picture)
// after it was made waits, before it reaches the handler, until it is let go (at the latest as the object
// ends). A picture is held on the thread that shows pictures: while it waits, no other picture is shown and no
// seek is served. Standard locks, so that ThreadSanitizer sees the wait.

#include <condition_variable>
#include <mutex>

#include "media/PBPlayerState.h"

class CHeldPlayerReport {
public:
    enum class Kind { Position, Picture };

    explicit CHeldPlayerReport(Kind kind = Kind::Position) : m_kind(kind) {
        {
            std::lock_guard<std::mutex> guard(State().mutex);
            State() = STRU_STATE{};
            State().bArmed = true;
        }
        if (m_kind == Kind::Picture) {
            pbase::setPlayerPictureProbe(&Probe);
        } else {
            pbase::setPlayerProgressProbe(&Probe);
        }
    }
    ~CHeldPlayerReport() {
        LetGo();
        if (m_kind == Kind::Picture) {
            pbase::setPlayerPictureProbe(nullptr);
        } else {
            pbase::setPlayerProgressProbe(nullptr);
        }
    }
    CHeldPlayerReport(const CHeldPlayerReport&) = delete;
    CHeldPlayerReport& operator=(const CHeldPlayerReport&) = delete;

    bool IsHeld() {
        std::lock_guard<std::mutex> guard(State().mutex);
        return State().bHeld;
    }
    // The position held (seconds of the master clock), or the time of the picture held (seconds).
    double HeldSeconds() {
        std::lock_guard<std::mutex> guard(State().mutex);
        return State().dSeconds;
    }
    void LetGo() {
        std::lock_guard<std::mutex> guard(State().mutex);
        State().bArmed = false;
        State().bLetGo = true;
        State().letGo.notify_all();
    }

private:
    const Kind m_kind;

    struct STRU_STATE {
        bool bArmed = false;
        bool bHeld = false;
        bool bLetGo = false;
        double dSeconds = 0;
    };
    struct STRU_SHARED : STRU_STATE {
        std::mutex mutex;
        std::condition_variable letGo;
        STRU_SHARED& operator=(const STRU_STATE& state) {
            static_cast<STRU_STATE&>(*this) = state;
            return *this;
        }
    };
    static STRU_SHARED& State() {
        static STRU_SHARED s_state;
        return s_state;
    }
    static void Probe(double dSeconds) {
        STRU_SHARED& state = State();
        std::unique_lock<std::mutex> lock(state.mutex);
        if (!state.bArmed) {
            return;
        }
        state.bArmed = false;
        state.bHeld = true;
        state.dSeconds = dSeconds;
        state.letGo.wait(lock, [&state] { return state.bLetGo; });
    }
};
