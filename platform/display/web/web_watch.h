// What the web display learns from the session: a version number that moves with every change
// of the screen, the beeps the programs made, and whether the session has ended; and the
// screens it publishes for the page's long polls (to the server's channel, which has a lock of
// its own). Everything here is guarded by the session lock; the condition wakes the display's
// thread when there is news.
#pragma once

#include "display/web/web_busy_pace.h"
#include "kernel/session.h"
#include "kernel/session_lock.h"
#include "session/web_display.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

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

    // While an input is being handled, the screen changes many times over; the display's
    // thread hears of it only once the input is done, and so publishes the screen as the input
    // left it (the input's own answer carries the same screen). Screens of work that lasts
    // go out all the same.
    void BeginInput() { ++m_inputsInProgress; }
    void EndInput();

    // The session is over (its last task ended, or the person stopped it). Once the screen
    // that says so is published, waiting requests answer at once.
    void End();
    bool Ended() const { return m_ended; }

    // With the session lock held, when every task waits: the next change starts a new stretch
    // of work.
    void NoteIdle() { m_pace.Idle(); }
    // With the session lock held, when every task waits (or the session is over): the screen
    // as JSON text, built once per version.
    std::shared_ptr<const std::string> IdleScreenText();
    // The same, handed to the page's long polls.
    void PublishIdleScreen();
    // Where the screens go (the server's, which hands them to the page's long polls).
    void PublishTo(ScreenPublisher* screens) { m_screens = screens; }

    // With the session lock held: waits until the version is past `seen` and no input is in
    // progress, or the session ended.
    void WaitForNews(plat::SessionLock& lock, std::uint64_t seen)
    {
        m_changed.wait(lock,
                       [&] { return (m_version > seen && m_inputsInProgress == 0) || m_ended; });
    }

private:
    void Changed();
    // On a task's thread, at a change: a screen of the work in progress, as the pace allows.
    void ShowWork();

    std::uint64_t m_version = 1;
    std::uint64_t m_beepSequence = 0;
    std::deque<Beep> m_beeps;
    bool m_ended = false;
    int m_inputsInProgress = 0;
    plat::SessionCondition m_changed;
    std::shared_ptr<const std::string> m_idleText;
    std::uint64_t m_idleTextVersion = 0;
    BusyScreenPace m_pace;
    ScreenPublisher* m_screens = nullptr;
};

}  // namespace session
