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
using AnswerTo = std::function<void(const InputOutcome&)>;

// Tells `answer` the screen the input left (the lock held, the session idle).
void TellAnswer(InputOutcome& outcome, const AnswerTo& answer)
{
    outcome.version = g_watch.Version();
    outcome.screen = *g_watch.IdleScreenText();
    answer(outcome);
}

// The input's end: other pages get its screen.
void EndAndPublish()
{
    g_watch.EndInput();
    g_watch.PublishIdleScreen();
}

// The answer comes before the display's thread is woken at the input's end and before the
// screen is published: the server's thread is woken once, for the answer.
void AnswerAndPublish(InputOutcome& outcome, const AnswerTo& answer)
{
    TellAnswer(outcome, answer);
    EndAndPublish();
}

// An input begins once every task waits; while it is in progress the display's thread leaves
// the screens to it.
outcome::Result<bool> Begin(plat::SessionLock& lock, const nlohmann::json& input)
{
    g_watch.BeginInput();
    plat::TheScheduler().WaitUntilIdle(lock);
    g_watch.NoteIdle();
    return session::ApplyInput(input);
}

// A refused input (no valid input) changed nothing: its answer is the refusal alone.
void Refuse(InputOutcome& outcome, const AnswerTo& answer)
{
    answer(outcome);
    g_watch.EndInput();
}
}  // namespace

void ApplyInput(const std::string& text, const AnswerTo& answer)
{
    nlohmann::json input = nlohmann::json::parse(text, nullptr, false);
    plat::SessionLock lock(plat::TheScheduler().Mutex());
    InputOutcome outcome;
    if (g_watch.Ended()) {
        // Nothing takes it: the answer is the last screen (the input counts as begun, as
        // AnswerAndPublish ends one).
        g_watch.BeginInput();
        return AnswerAndPublish(outcome, answer);
    }
    outcome.taken = Begin(lock, input);
    plat::TheScheduler().WaitUntilIdle(lock);
    if (!outcome.taken)
        return Refuse(outcome, answer);
    AnswerAndPublish(outcome, answer);
}

QuickInput TryApplyInput(const std::string& text, std::chrono::steady_clock::duration patience,
                         const AnswerTo& answer)
{
    plat::SessionLock lock(plat::TheScheduler().Mutex(), std::try_to_lock);
    // A session with an idle hook (outside drives, whose disk images are written at idle
    // points, which can take long) takes its inputs the usual way.
    if (!lock.owns_lock() || !plat::TheScheduler().Idle() || plat::TheScheduler().HasIdleHook() ||
        g_watch.Ended())
        return {};
    nlohmann::json input = nlohmann::json::parse(text, nullptr, false);
    InputOutcome outcome;
    outcome.taken = Begin(lock, input);
    if (!plat::TheScheduler().WaitUntilIdleFor(lock, patience))
        return {true, PendingInput{outcome.taken}};  // the lock is let go
    if (!outcome.taken) {
        Refuse(outcome, answer);
        return {true, std::nullopt};
    }
    // The server sends the answer before the screen goes to the other pages.
    TellAnswer(outcome, answer);
    return {true, std::nullopt, true};
}

bool TryPublishAnsweredInput()
{
    plat::SessionLock lock(plat::TheScheduler().Mutex(), std::try_to_lock);
    if (!lock.owns_lock())
        return false;
    EndAndPublish();
    return true;
}

void PublishAnsweredInput()
{
    plat::SessionLock lock(plat::TheScheduler().Mutex());
    EndAndPublish();
}

void FinishInput(const PendingInput& pending, const AnswerTo& answer)
{
    plat::SessionLock lock(plat::TheScheduler().Mutex());
    plat::TheScheduler().WaitUntilIdle(lock);
    InputOutcome outcome;
    outcome.taken = pending.taken;
    if (!outcome.taken)
        return Refuse(outcome, answer);
    AnswerAndPublish(outcome, answer);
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
