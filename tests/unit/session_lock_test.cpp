// The session lock's check: an entry point of the platform called by a thread that does not
// hold the lock ends the process, naming the function; with the lock held it runs.
#include "ddeml.h"
#include "kernel/scheduler.h"
#include "user/input.h"
#include "user/window.h"
#include "windows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

#ifdef VARNOCK_CHECKED_BUILD
struct EntryPoint {
    std::string name;
    std::function<void()> call;
};

// One of each part of the platform, and of what the displays call.
const std::vector<EntryPoint>& EntryPoints()
{
    static const std::vector<EntryPoint> points = {
        {"SendMessage", [] { SendMessage(nullptr, WM_NULL, 0, 0); }},
        {"IsWindow", [] { IsWindow(nullptr); }},
        {"GetDC", [] { GetDC(nullptr); }},
        {"DdeGetLastError", [] { DdeGetLastError(0); }},
        {"GetTickCount", [] { GetTickCount(); }},
        {"Click", [] { plat::input::Click(nullptr); }},
        {"Windows", [] { plat::Windows(); }},
    };
    return points;
}

TEST(SessionLock, EntryPointWithoutTheLockEndsTheProcessNamingIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const auto& point : EntryPoints()) {
        SCOPED_TRACE(point.name);
        EXPECT_DEATH(point.call(), "win: " + point.name + " called without the session lock");
    }
}

TEST(SessionLock, EntryPointWithTheLockRuns)
{
    plat::SessionLock lock(plat::TheScheduler().Mutex());
    EXPECT_FALSE(IsWindow(nullptr));
    EXPECT_EQ(plat::Windows().Find(nullptr), nullptr);
}

// The lock is held by a thread, not by the process: another thread's hold is no hold here.
TEST(SessionLock, HeldByAnotherThreadIsNotHeld)
{
    plat::SessionLock lock(plat::TheScheduler().Mutex());
    bool heldThere = true;
    std::thread([&] { heldThere = plat::SessionLockHeld(); }).join();
    EXPECT_FALSE(heldThere);
    EXPECT_TRUE(plat::SessionLockHeld());
    lock.unlock();
    EXPECT_FALSE(plat::SessionLockHeld());
}
#endif

}  // namespace
