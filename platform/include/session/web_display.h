// What the web display's server asks of the session: the screen as JSON text whenever it
// changes, a person's input applied, the lines of a long text, an icon, a printed document.
// The server keeps the screens it hands to the page (a ScreenPublisher of its own); the session
// publishes them there.
#pragma once

#include "outcome.h"
#include "platform_export.h"
#include "session/session_lock.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace session {

struct PublishedScreen {
    std::uint64_t version = 0;  // 0: nothing published yet
    // The screen's JSON text; a screen of work is written out only when a page gets it.
    std::function<std::string()> text;
};

// Where the session publishes the screens; called with the session lock held.
class ScreenPublisher {
public:
    using Clock = std::chrono::steady_clock;

    // The screen of the idle session. It replaces the screens of work before it; `last` says
    // that the session is over.
    virtual void PublishIdle(PublishedScreen screen, bool last = false) = 0;
    // A screen of work in progress, which the page may see from `visibleFrom` on.
    virtual void PublishBusy(PublishedScreen screen, Clock::time_point visibleFrom) = 0;

protected:
    ~ScreenPublisher() = default;
};

namespace web {

// With the session lock held: the session publishes its screens to `screens` from here on.
PLATFORM_HOST_API void Watch(ScreenPublisher& screens);
// With the session lock held: the person stopped the session.
PLATFORM_HOST_API void Stop();
// With the session lock held: publishes the screen whenever every task waits again after a
// change, until the session is stopped or its last task ended (a session that started none
// lasts until it is stopped); then publishes the last screen. Returns whether the session was
// stopped.
PLATFORM_HOST_API bool Run(plat::SessionLock& lock);
// With the session lock held: the session publishes no more screens.
PLATFORM_HOST_API void StopWatching();

// What an input did: whether the window took it, and the screen it left (the idle screen,
// published to every page).
struct InputOutcome {
    outcome::Result<bool> taken = false;
    std::uint64_t version = 0;
    std::string screen;
};
// Takes the session lock. The input is JSON text such as {"action": "click", "window": 42}
// (display/web/web_input.h lists them); an error when it is no valid input. `answer` is told
// the outcome once, the lock still held and before the screen is published to the other pages:
// the page that sent the input, which waits for it, hears first.
PLATFORM_HOST_API void ApplyInput(const std::string& input,
                                  const std::function<void(const InputOutcome&)>& answer);

// An input that TryApplyInput applied and could not answer yet: the program was still at it.
struct PendingInput {
    outcome::Result<bool> taken = false;
};
struct QuickInput {
    bool applied = false;                 // false: the session was busy and nothing was done
    std::optional<PendingInput> pending;  // applied, and still to be answered by FinishInput
    bool answered = false;                // taken and answered: its screen is still to be published
};
// Never waits for the session lock: when it is free and every task waits, applies the input
// on the calling thread and waits up to `patience` for the session to be idle again, then
// tells `answer` as ApplyInput does. A thread that must not wait long (the web server's) calls
// it; the usual way (ApplyInput on another thread) takes the input when it was not applied,
// and every input of a session whose idle points may take long (outside drives).
// An input it answers (`answered`) is not published yet: it stays in progress (the display's
// thread leaves the screens to it) until TryPublishAnsweredInput or PublishAnsweredInput
// publishes its screen to the other pages, which the caller does once the answer has gone out.
PLATFORM_HOST_API QuickInput TryApplyInput(const std::string& input,
                                           std::chrono::steady_clock::duration patience,
                                           const std::function<void(const InputOutcome&)>& answer);
// Ends an answered input and publishes its screen. The first never waits for the session lock
// (false: it was taken, and nothing was done); the second takes it.
PLATFORM_HOST_API bool TryPublishAnsweredInput();
PLATFORM_HOST_API void PublishAnsweredInput();
// Takes the session lock, waits until the session is idle and answers the pending input.
PLATFORM_HOST_API void FinishInput(const PendingInput& pending,
                                   const std::function<void(const InputOutcome&)>& answer);

// An answer to one of the page's requests (which the server sends uncached).
struct Answer {
    int status = 200;
    std::string contentType;
    std::string body;
};
// Takes the session lock. The icon that a static control shows, as the bytes of an .ICO file;
// nothing when it shows none.
PLATFORM_HOST_API std::optional<std::string> StaticIconData(std::uintptr_t window);
// Takes the session lock. Lines [first, first + count) of a long multiline edit's text
// (display/web/web_long_text.h).
PLATFORM_HOST_API Answer EditLinesAnswer(const std::string& window, const std::string& first,
                                         const std::string& count);
// Takes the session lock. The text of a printed document by its sequence number.
PLATFORM_HOST_API Answer PrintedAnswer(const std::string& sequence);

}  // namespace web

}  // namespace session
