// When the web display shows the screens of work in progress. A task that works without
// waiting for messages holds the session lock, so those screens are built on its own thread as
// it changes the screen. Every change is built, within a budget of time: the page must get the
// last change before a long stretch of silent work (a status text, then seconds of computing),
// and nothing could build it later; but a program that changes the screen very often must not
// be slowed down much, so beyond the budget some changes go unbuilt. The page sees the screens
// only once the work has lasted a moment (quick work shows nothing but the idle screen after
// it, as before), and no more often than a few times a second.
#pragma once

#include <chrono>
#include <optional>

namespace session {

class BusyScreenPace {
public:
    using Clock = std::chrono::steady_clock;

    // Work that ends sooner than this shows only its end.
    static constexpr Clock::duration kShowAfter = std::chrono::milliseconds(150);
    // Screens of work go out no more often than this.
    static constexpr Clock::duration kShowEvery = std::chrono::milliseconds(100);
    // The first changes of a stretch are always built, whatever they cost: the quick status
    // changes that a program makes before it settles into a long piece of work, the last of
    // which the page must show, however loaded the machine.
    static constexpr int kAlwaysBuilt = 24;
    // Beyond those, the time that building may take in a stretch of work: this much, and a
    // tenth of the stretch's length beyond it.
    static constexpr Clock::duration kBuildAllowance = std::chrono::milliseconds(20);
    static constexpr int kBuildShare = 10;

    // Every task waits: the next change starts a new stretch of work.
    void Idle();
    // A task changed the screen at `now`: whether to build a screen of it now.
    bool ShouldBuild(Clock::time_point now);
    // A screen of the change at `now` was built, which took `cost`: the time from which the
    // page may see it.
    Clock::time_point Built(Clock::time_point now, Clock::duration cost);

private:
    std::optional<Clock::time_point> m_since;       // the stretch's first change
    Clock::duration m_spent{};                      // building, in this stretch
    int m_built = 0;                                // screens built, in this stretch
    std::optional<Clock::time_point> m_newestFrom;  // when the newest screen may be seen
    std::optional<Clock::time_point>
        m_lastSeenFrom;  // the same, of the last one that could be seen
};

}  // namespace session
