// What the web display learns from the session: a version number that moves with every change
// of the screen, the beeps the programs made, and whether the session has ended. Everything
// here is guarded by the session lock; the condition wakes the requests that wait for news.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string_view>

#include "kernel/session.h"

namespace session {

struct Beep {
    std::uint64_t sequence = 0;
    unsigned type = 0;  // the MessageBeep type's low byte: 0x40 asterisk, 0x30 exclamation ...
};

class ScreenWatch : public plat::SessionListener {
public:
    void OnEvent(std::string_view line) override;
    void OnScreenChanged() override;

    std::uint64_t Version() const { return m_version; }
    const std::deque<Beep>& RecentBeeps() const { return m_beeps; }

    // While an input is being handled, the screen changes many times over; the requests that
    // wait for news hear of it only once the input is done, and so get the screen as the
    // input left it (and after the input's own answer, which carries the same screen).
    void BeginInput() { ++m_inputsInProgress; }
    void EndInput();

    // The session is over (its last task ended, or the person stopped it): waiting requests
    // answer at once from now on.
    void End();
    bool Ended() const { return m_ended; }

    // With the session lock held: waits until the version is past `seen`, the session ended,
    // or the deadline passed. True when there is news.
    template <class Clock, class Duration>
    bool WaitForNews(std::unique_lock<std::mutex>& lock, std::uint64_t seen,
                     const std::chrono::time_point<Clock, Duration>& deadline) {
        return m_changed.wait_until(lock, deadline, [&] { return HasNews(seen); });
    }
    void WaitForNews(std::unique_lock<std::mutex>& lock, std::uint64_t seen) {
        m_changed.wait(lock, [&] { return HasNews(seen); });
    }

private:
    void Changed();
    bool HasNews(std::uint64_t seen) const { return (m_version > seen && m_inputsInProgress == 0) || m_ended; }

    std::uint64_t m_version = 1;
    std::uint64_t m_beepSequence = 0;
    std::deque<Beep> m_beeps;
    bool m_ended = false;
    int m_inputsInProgress = 0;
    std::condition_variable m_changed;
};

}  // namespace session
