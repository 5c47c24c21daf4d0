#include "kernel/scheduler.h"

#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace plat {

namespace {
thread_local Task* t_currentTask = nullptr;
}

Task* CurrentTask()
{
    return t_currentTask;
}
void SetCurrentTask(Task* task)
{
    t_currentTask = task;
}

Scheduler& TheScheduler()
{
    static Scheduler scheduler;
    return scheduler;
}

#ifdef VARNOCK_CHECKED_BUILD
bool SessionLockHeld()
{
    return TheScheduler().Mutex().HeldByThisThread();
}

void SessionLockMissing(const char* function)
{
    std::fprintf(stderr, "win: %s called without the session lock\n", function);
    std::fflush(stderr);
    // Where from: the caller is the one to put right.
    void* frames[32];
    ::backtrace_symbols_fd(frames, ::backtrace(frames, 32), STDERR_FILENO);
    std::abort();
}
#endif

void Scheduler::HandOver()
{
    if (m_running == nullptr && !m_ready.empty()) {
        m_running = m_ready.front();
        m_ready.pop_front();
        m_running->state = TaskState::Running;
    }
    if (m_running) {
        m_running->turn.notify_one();
    } else if (Idle()) {
        m_idle.notify_all();
        std::lock_guard news(m_idleNewsMutex);
        ++m_becameIdle;
        m_idleNews.notify_all();
    }
}

void Scheduler::WaitTurn(Task* task)
{
    task->turn.wait(task->lock, [&] { return m_running == task; });
}

void Scheduler::Start(std::unique_ptr<Task> owned, void (*body)(Task*))
{
    PLAT_REQUIRE_SESSION_LOCK();
    Task* task = owned.get();
    task->state = TaskState::Ready;
    m_tasks.push_back(std::move(owned));
    Task* caller = CurrentTask();
    if (caller && caller == m_running) {
        // The caller steps aside until the new task first waits.
        caller->state = TaskState::Ready;
        m_ready.push_front(caller);
        m_ready.push_front(task);
        m_running = nullptr;
    } else {
        m_ready.push_back(task);
    }
    task->thread = std::thread([this, task, body] {
        task->lock = SessionLock(m_mutex);
        SetCurrentTask(task);
        WaitTurn(task);
        body(task);
    });
    task->thread.detach();
    HandOver();
    if (caller && caller->state == TaskState::Ready)
        WaitTurn(caller);
}

void Scheduler::WaitForMessage(Task* task)
{
    PLAT_REQUIRE_SESSION_LOCK();
    task->state = TaskState::Waiting;
    m_running = nullptr;
    HandOver();
    WaitTurn(task);
}

bool Scheduler::WaitForMessageUntil(Task* task, std::chrono::steady_clock::time_point deadline)
{
    PLAT_REQUIRE_SESSION_LOCK();
    task->state = TaskState::Waiting;
    ++m_timedWaits;
    m_running = nullptr;
    HandOver();
    bool woken = true;
    while (m_running != task) {
        if (task->turn.wait_until(task->lock, deadline) != std::cv_status::timeout ||
            m_running == task)
            continue;
        if (task->state == TaskState::Waiting) {
            // Nobody woke it: it queues up for the turn like a task that was.
            woken = false;
            task->state = TaskState::Ready;
            m_ready.push_back(task);
            if (m_running == nullptr)
                HandOver();
        }
        WaitTurn(task);
    }
    --m_timedWaits;
    return woken;
}

void Scheduler::Yield(Task* task)
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (m_ready.empty())
        return;
    task->state = TaskState::Ready;
    m_ready.push_back(task);
    m_running = nullptr;
    HandOver();
    WaitTurn(task);
}

void Scheduler::Wake(Task* task)
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (task->state != TaskState::Waiting)
        return;
    task->state = TaskState::Ready;
    m_ready.push_back(task);
    if (m_running == nullptr)
        HandOver();
}

void Scheduler::Finish(Task* task)
{
    PLAT_REQUIRE_SESSION_LOCK();
    task->state = TaskState::Done;
    if (m_running == task)
        m_running = nullptr;
    std::erase(m_ready, task);
    // The task's record stays until its thread has let go of the lock; it is dropped from the
    // list here and its memory kept alive by the thread itself.
    auto it =
        std::find_if(m_tasks.begin(), m_tasks.end(), [&](auto& t) { return t.get() == task; });
    if (it != m_tasks.end()) {
        it->release();
        m_tasks.erase(it);
    }
    HandOver();
}

void Scheduler::WaitUntilIdle(SessionLock& lock)
{
    PLAT_REQUIRE_SESSION_LOCK();
    m_idle.wait(lock, [&] { return Idle(); });
    if (m_idleHook)
        m_idleHook();
}

bool Scheduler::WaitUntilIdleFor(SessionLock& lock, std::chrono::steady_clock::duration patience)
{
    PLAT_REQUIRE_SESSION_LOCK();
    auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (Idle()) {
            if (m_idleHook)
                m_idleHook();
            return true;
        }
        {
            // The notice is taken before the session lock goes, so that no change to idle
            // between the two is missed (HandOver tells it with the session lock held).
            std::unique_lock news(m_idleNewsMutex);
            std::uint64_t seen = m_becameIdle;
            lock.unlock();
            if (!m_idleNews.wait_until(news, deadline, [&] { return m_becameIdle != seen; }))
                return false;
        }
        // The task that went idle lets go of the lock as it waits; one that starts work again
        // meanwhile is not waited for.
        while (!lock.try_lock()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::yield();
        }
    }
}

Task* Scheduler::FindTask(const Instance* instance) const
{
    PLAT_REQUIRE_SESSION_LOCK();
    for (auto& task : m_tasks)
        if (task->instance.get() == instance)
            return task.get();
    return nullptr;
}

}  // namespace plat
