// Windows 3.1's cooperative multitasking on host threads.
//
// Every task runs on a thread of its own, but only the task that holds the turn runs: the
// others wait, each on a condition of its own, until the scheduler hands the turn to them
// (waking only the thread concerned: a session has several tasks, and a turn handed over
// wakes one of them, not all).
// A task gives up the turn only when it waits for a message, as on Windows 3.1, so programs
// never race. The display's thread takes the lock when every task waits (the session is idle)
// and turns a person's input into posted messages.
#pragma once

#include "kernel/session_lock.h"
#include "kernel/task.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <mutex>

namespace plat {

class Scheduler {
public:
    SessionMutex& Mutex() { return m_mutex; }

    // Adds a new task; it runs when its turn comes. When the caller is a task, the new task
    // runs first, up to its first wait, as WinExec on Windows 3.1 returns only then.
    void Start(std::unique_ptr<Task> task, void (*body)(Task*));
    // Called by the running task when it has nothing to do: gives up the turn until a message
    // is posted to it.
    void WaitForMessage(Task* task);
    // The same, but for no longer than until the deadline: false when the time ran out first.
    // While a task waits so, the session does not count as idle, so that what it waits for (a
    // DDE partner's answer) comes before the next input.
    bool WaitForMessageUntil(Task* task, std::chrono::steady_clock::time_point deadline);
    // Called by the running task to let every other ready task run once.
    void Yield(Task* task);
    // A message was posted to the task: it becomes ready if it was waiting.
    void Wake(Task* task);
    // Called by the running task as its last act.
    void Finish(Task* task);

    // For the display's thread, with the lock held: waits until every task waits, then runs
    // the idle hook (drives that stage their writes hand them on there, while nothing runs).
    void WaitUntilIdle(SessionLock& lock);
    // The same, for a thread that must not wait long: waits no longer than `patience`, and
    // never for the lock itself while a task holds it to work (a task that computes without
    // waiting holds it for as long). False when the session was still busy then; the lock is
    // let go in that case.
    bool WaitUntilIdleFor(SessionLock& lock, std::chrono::steady_clock::duration patience);
    void SetIdleHook(void (*hook)()) { m_idleHook = hook; }
    bool HasIdleHook() const { return m_idleHook != nullptr; }
    bool Idle() const { return m_running == nullptr && m_ready.empty() && m_timedWaits == 0; }

    const std::list<std::unique_ptr<Task>>& Tasks() const { return m_tasks; }
    Task* FindTask(const Instance* instance) const;

private:
    void HandOver();  // gives the turn to the next ready task, if any
    void WaitTurn(Task* task);

    SessionMutex m_mutex;
    SessionCondition m_idle;  // the display's thread waits here for every task to wait
    // The same news for WaitUntilIdleFor, which waits without the session lock: how many times
    // the session became idle, told under a lock of its own.
    std::mutex m_idleNewsMutex;
    std::condition_variable m_idleNews;
    std::uint64_t m_becameIdle = 0;
    Task* m_running = nullptr;
    std::deque<Task*> m_ready;
    int m_timedWaits = 0;
    void (*m_idleHook)() = nullptr;
    std::list<std::unique_ptr<Task>> m_tasks;
};

Scheduler& TheScheduler();

}  // namespace plat
