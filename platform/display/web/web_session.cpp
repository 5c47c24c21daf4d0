// The web display's side in the session (session/web_display.h): one watch of the screen, the
// loop that publishes it whenever the session is idle, and the requests that need the session.
#include "display/web/web_input.h"
#include "display/web/web_snapshot.h"
#include "display/web/web_watch.h"
#include "kernel/scheduler.h"
#include "session/web_display.h"

#include <mutex>
#include <nlohmann/json.hpp>

namespace session::web {

namespace {
// It outlives the display: the thread that waits for a stop signal is never joined.
ScreenWatch g_watch;
bool g_stopRequested = false;
}  // namespace

void Watch(ScreenPublisher& screens)
{
    PLAT_REQUIRE_SESSION_LOCK();
    g_watch.PublishTo(&screens);
    plat::AddListener(&g_watch);
}

void Stop()
{
    PLAT_REQUIRE_SESSION_LOCK();
    g_stopRequested = true;
    g_watch.End();
}

bool Run(plat::SessionLock& lock)
{
    PLAT_REQUIRE_SESSION_LOCK();
    // The session lasts while any task runs; a session that started none (no shell, no
    // program) shows its empty desktop until it is stopped.
    plat::Scheduler& scheduler = plat::TheScheduler();
    scheduler.WaitUntilIdle(lock);
    bool hadTasks = !scheduler.Tasks().empty();
    // This thread publishes the screen whenever every task waits again after a change.
    std::uint64_t seen = 0;
    while (!g_stopRequested && !g_watch.Ended()) {
        g_watch.WaitForNews(lock, seen);
        if (g_watch.Ended())
            break;
        scheduler.WaitUntilIdle(lock);
        g_watch.PublishIdleScreen();
        seen = g_watch.Version();
        if (!scheduler.Tasks().empty())
            hadTasks = true;
        else if (hadTasks)
            break;
    }
    g_watch.End();
    g_watch.PublishIdleScreen();
    return g_stopRequested;
}

void StopWatching()
{
    PLAT_REQUIRE_SESSION_LOCK();
    plat::RemoveListener(&g_watch);
}

namespace {
struct InputInProgress {
    InputInProgress() { g_watch.BeginInput(); }
    ~InputInProgress() { g_watch.EndInput(); }
};
}  // namespace

void ApplyInput(const std::string& text, const std::function<void(const InputOutcome&)>& answer)
{
    nlohmann::json input = nlohmann::json::parse(text, nullptr, false);
    plat::SessionLock lock(plat::TheScheduler().Mutex());
    InputOutcome outcome;
    auto answerWithScreen = [&] {
        outcome.version = g_watch.Version();
        outcome.screen = *g_watch.IdleScreenText();
        answer(outcome);
    };
    if (!g_watch.Ended()) {
        InputInProgress inProgress;
        plat::TheScheduler().WaitUntilIdle(lock);
        g_watch.NoteIdle();
        outcome.taken = session::ApplyInput(input);
        plat::TheScheduler().WaitUntilIdle(lock);
        if (!outcome.taken) {
            answer(outcome);
            return;
        }
        // The answer leaves before the display's thread is woken at the input's end and
        // before the screen is published: the server's thread is woken once, for it.
        answerWithScreen();
    } else {
        answerWithScreen();
    }
    // Other pages get the same screen at once.
    g_watch.PublishIdleScreen();
}

std::optional<std::string> StaticIconData(std::uintptr_t window)
{
    std::lock_guard lock(plat::TheScheduler().Mutex());
    const res::IconResource* icon = StaticIcon(reinterpret_cast<HWND>(window));
    if (!icon)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(icon->data), icon->size);
}

}  // namespace session::web
