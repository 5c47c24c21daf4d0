// The session lock as the host holds it: one mutex for the whole session, which the running task
// holds, and a display's thread while it looks at the session or hands it a person's input.
// The test build (VARNOCK_CHECKED_BUILD) records which thread holds it (kernel/session_lock.h
// checks that the platform's entry points are called with it held).
#pragma once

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
#else
using SessionMutex = std::mutex;
#endif

using SessionLock = std::unique_lock<SessionMutex>;

}  // namespace plat
