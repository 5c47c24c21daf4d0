// The bounded wait for an idle session that the web server's own thread uses: it must come
// back when its time is up even while a task computes without waiting (and so holds the
// session lock all along), and come back with the lock once every task waits.
#include "kernel/scheduler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;

std::atomic<bool> g_mayStop{false};
std::atomic<bool> g_workedTooLong{false};

// A task that works, the lock held, until the test lets it stop (or ten seconds pass: a wait
// that took the lock would never end otherwise), then ends.
void Work(plat::Task* task)
{
    auto giveUp = std::chrono::steady_clock::now() + 10s;
    while (!g_mayStop) {
        if (std::chrono::steady_clock::now() > giveUp) {
            g_workedTooLong = true;
            break;
        }
        std::this_thread::yield();
    }
    plat::TheScheduler().Finish(task);
    std::unique_ptr<plat::Task> self(task);
    self->lock.unlock();
}

TEST(SchedulerIdleWait, GivesUpWhileATaskWorksAndReturnsWithTheLockOnceAllWait)
{
    plat::Scheduler& scheduler = plat::TheScheduler();
    plat::SessionLock lock(scheduler.Mutex());
    scheduler.Start(std::make_unique<plat::Task>(), Work);

    EXPECT_FALSE(scheduler.WaitUntilIdleFor(lock, 20ms));
    EXPECT_FALSE(lock.owns_lock());
    EXPECT_FALSE(g_workedTooLong) << "the wait waited for the working task";

    g_mayStop = true;
    lock.lock();
    EXPECT_TRUE(scheduler.WaitUntilIdleFor(lock, 10s));
    EXPECT_TRUE(lock.owns_lock());
    EXPECT_TRUE(scheduler.Idle());
    EXPECT_FALSE(g_workedTooLong);
}

}  // namespace
