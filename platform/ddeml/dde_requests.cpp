// Requests between instances, and the wait for their answers.
//
// Tasks take turns: a client that waits for its server must give up the turn, or the server's
// task never runs to answer. It waits as Windows' DDEML waits in its modal loop: requests that
// reach its own event windows meanwhile are answered (so two programs that talk both ways
// cannot lock each other up), everything else stays queued for its own loop.
#include "ddeml/dde_state.h"
#include "kernel/scheduler.h"
#include "user/window.h"

#include <chrono>

namespace plat::dde {

namespace {
std::map<LPARAM, std::shared_ptr<Request>> g_requests;
LPARAM g_nextRequest = 1;

bool IsEventWindow(HWND hwnd)
{
    Window* window = FindWindowRecord(hwnd);
    return window && window->className == kEventClass;
}

// Takes the first request for one of the task's event windows off its queue and answers it.
bool AnswerOwnRequest(Task* task)
{
    for (auto it = task->queue.begin(); it != task->queue.end(); ++it) {
        if (!IsEventWindow(it->msg.hwnd))
            continue;
        MSG msg = it->msg;
        task->queue.erase(it);
        EventWindowProc(msg.hwnd, msg.message, msg.wParam, msg.lParam);
        return true;
    }
    return false;
}
}  // namespace

std::shared_ptr<Request> PostRequest(Request request, UINT message)
{
    DdeInstance* target = FindDdeInstance(request.to);
    if (!target)
        return nullptr;
    LPARAM id = g_nextRequest++;
    auto posted = std::make_shared<Request>(std::move(request));
    g_requests[id] = posted;
    if (!PostMessage(target->eventWindow, message, 0, id)) {
        g_requests.erase(id);
        return nullptr;
    }
    return posted;
}

std::shared_ptr<Request> TakeRequest(LPARAM id)
{
    auto it = g_requests.find(id);
    if (it == g_requests.end())
        return nullptr;
    auto request = std::move(it->second);
    g_requests.erase(it);
    return request;
}

void Answer(Request& request, LRESULT answer)
{
    request.answered = true;
    request.answer = answer;
    if (request.waiter)
        TheScheduler().Wake(request.waiter);
}

void DropRequestsTo(DWORD instance)
{
    for (auto it = g_requests.begin(); it != g_requests.end();) {
        if (it->second->to != instance) {
            ++it;
            continue;
        }
        // Nobody is left to answer: a waiting partner hears "not taken" at once.
        Answer(*it->second, 0);
        it = g_requests.erase(it);
    }
}

bool AwaitAnswer(Request& request, DWORD milliseconds)
{
    Task* task = CurrentTask();
    if (!task)
        return request.answered;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    request.waiter = task;
    while (!request.answered) {
        if (AnswerOwnRequest(task))
            continue;
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        TheScheduler().WaitForMessageUntil(task, deadline);
    }
    request.waiter = nullptr;
    return request.answered;
}

}  // namespace plat::dde
