// Posting, sending and retrieving messages.
#include "display/text_encoding.h"
#include "kernel/programs.h"
#include "kernel/scheduler.h"
#include "kernel/session.h"
#include "kernel/session_lock.h"
#include "user/messages_internal.h"
#include "user/window.h"
#include "user/window_manager.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>

namespace plat {

namespace {
thread_local bool t_shiftDown = false;

Task* TaskOf(HWND hwnd)
{
    Window* window = FindWindowRecord(hwnd);
    return window ? window->task : nullptr;
}

bool Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
          std::shared_ptr<std::string> payload, bool shift = false)
{
    Task* task = hwnd ? TaskOf(hwnd) : CurrentTask();
    if (!task || task->state == TaskState::Done)
        return false;
    QueuedMessage queued;
    queued.msg = MSG{hwnd, message, wParam, lParam, 0, {0, 0}};
    queued.payload = std::move(payload);
    if (queued.payload)
        queued.msg.lParam = reinterpret_cast<LPARAM>(queued.payload->c_str());
    queued.msg.time = shift ? 1 : 0;  // the shift state travels with the key message
    task->queue.push_back(std::move(queued));
    TheScheduler().Wake(task);
    return true;
}

// A window that needs painting, when the queue holds nothing else (as Windows makes WM_PAINT).
HWND WindowToPaint(Task* task);
}  // namespace

bool ShiftWasDown()
{
    return t_shiftDown;
}

bool PostWithText(HWND hwnd, UINT message, WPARAM wParam, std::string text)
{
    return Post(hwnd, message, wParam, 0, std::make_shared<std::string>(std::move(text)));
}

bool PostKey(HWND hwnd, WPARAM key, bool shift)
{
    return Post(hwnd, WM_KEYDOWN, key, 1, nullptr, shift);
}

LRESULT SendInternal(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(hwnd);
    if (!window || !window->proc)
        return 0;
    return window->proc(hwnd, message, wParam, lParam);
}

void NotifyParent(HWND control, WORD code)
{
    Window* window = FindWindowRecord(control);
    if (!window || !window->parent)
        return;
    SendInternal(window->parent, WM_COMMAND, static_cast<WPARAM>(window->id),
                 MAKELPARAM(reinterpret_cast<uintptr_t>(control), code));
}

void RecordSetText(const Window& window, const std::string& text)
{
    if (!window.IsChild())
        return;
    Record("settext " + std::to_string(window.id) + " " + QuoteAnsi(text));
}

void StoreText(HWND hwnd, std::string text)
{
    if (Window* window = FindWindowRecord(hwnd)) {
        window->text = std::move(text);
        ++window->textRevision;
        ScreenChanged();
    }
}

void ReplaceTextPart(HWND hwnd, std::size_t start, std::size_t count, std::string_view with)
{
    if (Window* window = FindWindowRecord(hwnd)) {
        window->text.replace(start, count, with);
        ++window->textRevision;
        ScreenChanged();
    }
}

namespace {
// Retrieves the next message of the calling task; waits when told to and there is none.
bool NextMessage(MSG* msg, bool remove, bool wait)
{
    Task* task = CurrentTask();
    if (!task)
        return false;
    for (;;) {
        while (!task->sessionRequests.empty()) {
            auto request = std::move(task->sessionRequests.front());
            task->sessionRequests.pop_front();
            request();
        }
        if (!task->queue.empty()) {
            QueuedMessage& front = task->queue.front();
            *msg = front.msg;
            t_shiftDown = front.msg.time == 1;
            msg->time = TickCount();
            if (remove) {
                task->currentPayload = std::move(front.payload);
                task->queue.pop_front();
            }
            task->emptyPeeks = 0;
            return true;
        }
        if (task->quitPosted) {
            *msg =
                MSG{nullptr, WM_QUIT, static_cast<WPARAM>(task->quitCode), 0, TickCount(), {0, 0}};
            if (remove)
                task->quitPosted = false;
            return true;
        }
        if (HWND paint = WindowToPaint(task)) {
            *msg = MSG{paint, WM_PAINT, 0, 0, TickCount(), {0, 0}};
            return true;
        }
        if (!wait)
            return false;
        TheScheduler().WaitForMessage(task);
    }
}

HWND WindowToPaint(Task* task)
{
    for (Window* window : Windows().All())
        if (window->task == task && window->needsPaint && window->visible)
            return window->handle;
    return nullptr;
}
}  // namespace

}  // namespace plat

using namespace plat;

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    PLAT_REQUIRE_SESSION_LOCK();
    Window* window = FindWindowRecord(hwnd);
    if (!window)
        return 0;
    if (message == WM_SETTEXT)
        RecordSetText(*window, lParam ? reinterpret_cast<const char*>(lParam) : "");
    return SendInternal(hwnd, message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (hwnd && !FindWindowRecord(hwnd))
        return FALSE;
    return Post(hwnd, message, wParam, lParam, nullptr) ? TRUE : FALSE;
}

BOOL GetMessage(LPMSG msg, HWND, UINT, UINT)
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (!msg || !NextMessage(msg, true, true))
        return FALSE;
    return msg->message != WM_QUIT;
}

namespace {
// Processor time of the calling thread (the task), in nanoseconds.
long long ThreadCpuNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// A loop that computed this long between two looks was working, not waiting.
constexpr long long kWorkBetweenLooksNs = 20000;
// How long a loop that waits for a time (it reads the clock between its looks) sleeps at an
// empty look: well below the 55 ms that GetTickCount moved by on Windows 3.1.
constexpr auto kClockWaitStep = std::chrono::milliseconds(2);

void EmptyLook(Task* task)
{
    const bool worked = ThreadCpuNanoseconds() - task->cpuAtLastPeek >= kWorkBetweenLooksNs;
    const bool readClock = task->clockReads != task->clockReadsAtLastPeek;
    task->clockReadsAtLastPeek = task->clockReads;
    if (task->activity != task->activityAtLastPeek || worked) {
        task->activityAtLastPeek = task->activity;
        task->emptyPeeks = 0;
    }
    if (++task->emptyPeeks < 2) {
        TheScheduler().Yield(task);
        return;
    }
    task->emptyPeeks = 0;
    if (readClock) {
        // Waiting for a time: a short sleep, or a message if one comes first.
        TheScheduler().WaitForMessageUntil(task, std::chrono::steady_clock::now() + kClockWaitStep);
    } else {
        TheScheduler().WaitForMessage(task);
    }
}
}  // namespace

BOOL PeekMessage(LPMSG msg, HWND, UINT, UINT, UINT remove)
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (!msg)
        return FALSE;
    BOOL found = NextMessage(msg, (remove & PM_REMOVE) != 0, false);
    Task* task = CurrentTask();
    // A loop that only peeks must not spin the processor: after the second empty look in a
    // row with nothing done in between, the task waits until something arrives. A loop that
    // works between its looks goes on: one that shows its work (a progress text, a transcript
    // line) or computes, and one that waits for a time by the clock sleeps only briefly. Each
    // empty look lets the other tasks run.
    if (!found && task)
        EmptyLook(task);
    if (task)
        task->cpuAtLastPeek = ThreadCpuNanoseconds();
    return found;
}

BOOL TranslateMessage(const MSG*)
{
    PLAT_REQUIRE_SESSION_LOCK();
    return FALSE;
}

LRESULT DispatchMessage(const MSG* msg)
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (!msg || !msg->hwnd)
        return 0;
    Window* window = FindWindowRecord(msg->hwnd);
    if (!window || !window->proc)
        return 0;
    if (msg->message == WM_PAINT && !window->needsPaint)
        return 0;
    if (DispatchWindowManagement(*msg))
        return 0;
    return window->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

void PostQuitMessage(int code)
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (Task* task = CurrentTask()) {
        task->quitPosted = true;
        task->quitCode = code;
    }
}

void Yield()
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (Task* task = CurrentTask())
        TheScheduler().Yield(task);
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    PLAT_REQUIRE_SESSION_LOCK();
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}
