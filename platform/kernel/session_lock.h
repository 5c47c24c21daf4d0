// The session lock: one mutex for the whole session. The running task holds it (see
// scheduler.h), and so does a display's thread while it looks at the session or hands it a
// person's input. Everything the platform keeps for windows, classes, menus, tasks,
// conversations and paintings is reached only with it held.
//
// The test build (VARNOCK_CHECKED_BUILD) records which thread holds the lock, and every entry
// point of the platform starts with PLAT_REQUIRE_SESSION_LOCK(): a caller without the lock
// ends the process with a message that names the function. Without the checks the lock is a
// plain std::mutex and the macro is nothing.
//
// A function that is an entry point but needs no lock says why in a comment that starts
// "Without the session lock:" as the first line of its body (tools/check_session_lock.py looks
// for one or the other).
#pragma once

#include "platform_export.h"

#include <condition_variable>
#include <mutex>

#ifdef VARNOCK_CHECKED_BUILD
#include <atomic>
#include <thread>
#endif

namespace plat {

#ifdef VARNOCK_CHECKED_BUILD
// A mutex that knows its owner, for the check; what std::mutex does otherwise.
class SessionMutex {
public:
    void lock()
    {
        m_mutex.lock();
        m_owner.store(std::this_thread::get_id(), std::memory_order_relaxed);
    }
    bool try_lock()
    {
        if (!m_mutex.try_lock())
            return false;
        m_owner.store(std::this_thread::get_id(), std::memory_order_relaxed);
        return true;
    }
    void unlock()
    {
        m_owner.store(std::thread::id(), std::memory_order_relaxed);
        m_mutex.unlock();
    }
    // Only the owner itself stores its id, and it clears it before it lets go: a thread sees
    // its own id here exactly while it holds the lock.
    bool HeldByThisThread() const
    {
        return m_owner.load(std::memory_order_relaxed) == std::this_thread::get_id();
    }

private:
    std::mutex m_mutex;
    std::atomic<std::thread::id> m_owner{};
};
using SessionCondition = std::condition_variable_any;

// Whether the calling thread holds the session lock.
PLATFORM_HOST_API bool SessionLockHeld();
// Ends the process: `function` was called without the session lock.
[[noreturn]] PLATFORM_HOST_API void SessionLockMissing(const char* function);

#define PLAT_REQUIRE_SESSION_LOCK() \
    (::plat::SessionLockHeld() ? (void)0 : ::plat::SessionLockMissing(__func__))
#else
using SessionMutex = std::mutex;
using SessionCondition = std::condition_variable;

#define PLAT_REQUIRE_SESSION_LOCK() ((void)0)
#endif

using SessionLock = std::unique_lock<SessionMutex>;

}  // namespace plat
