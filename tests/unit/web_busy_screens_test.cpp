// The web display's screens of work in progress: when they are built and shown (the pace), and
// how the page's long polls get them (the channel).
#include "display/web/web_busy_pace.h"
#include "web_screen_channel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace session {
namespace {

using Clock = BusyScreenPace::Clock;
using std::chrono::milliseconds;

TEST(BusyScreenPace, WorkShowsOnlyAfterAMomentAndThenAtMostEverySoOften)
{
    // Changes of one stretch of work, each built: when it was made, and when the page may see
    // its screen (both from the stretch's first change).
    struct Case {
        int at;
        int visibleFrom;
    };
    const Case cases[] = {
        {0, 150},    // quick work ends before this and shows nothing of itself
        {40, 150},   // replaces the first before anybody could see it
        {200, 250},  // the one of 40 could be seen from 150: a tenth of a second later
        {230, 250},  // replaces that before its time
        {900, 900},  // long after: at once
        {920, 1000},
    };
    BusyScreenPace pace;
    Clock::time_point start{};
    for (const auto& c : cases) {
        Clock::time_point at = start + milliseconds(c.at);
        ASSERT_TRUE(pace.ShouldBuild(at)) << c.at;
        EXPECT_EQ(pace.Built(at, {}), start + milliseconds(c.visibleFrom)) << c.at;
    }

    // Every task waited: the next change starts a stretch of its own.
    pace.Idle();
    Clock::time_point next = start + milliseconds(5000);
    ASSERT_TRUE(pace.ShouldBuild(next));
    EXPECT_EQ(pace.Built(next, {}), next + milliseconds(150));
}

TEST(BusyScreenPace, BuildingKeepsToItsBudget)
{
    BusyScreenPace pace;
    Clock::time_point start{};
    // The first changes of a stretch are built however long they take: large screens, 30 ms
    // each, far more than the allowance.
    for (int i = 0; i < BusyScreenPace::kAlwaysBuilt; ++i) {
        ASSERT_TRUE(pace.ShouldBuild(start)) << i;
        pace.Built(start, milliseconds(30));
    }
    // Beyond them the budget holds: 720 ms spent, 20 ms allowed and a tenth of the stretch.
    EXPECT_FALSE(pace.ShouldBuild(start + milliseconds(1)));
    EXPECT_FALSE(pace.ShouldBuild(start + milliseconds(6999)));
    EXPECT_TRUE(pace.ShouldBuild(start + milliseconds(7000)));
    pace.Idle();
    EXPECT_TRUE(pace.ShouldBuild(start + milliseconds(7001)));
}

TEST(BusyScreenPace, BudgetAfterTheFirstChanges)
{
    BusyScreenPace pace;
    Clock::time_point start{};
    for (int i = 0; i < BusyScreenPace::kAlwaysBuilt - 1; ++i)
        pace.Built(start, {});
    ASSERT_TRUE(pace.ShouldBuild(start));
    // A large screen: 30 ms to build, more than the allowance.
    pace.Built(start, milliseconds(30));
    EXPECT_FALSE(pace.ShouldBuild(start + milliseconds(1)));
    EXPECT_FALSE(pace.ShouldBuild(start + milliseconds(99)));
    // Once the stretch is long enough for a tenth of it to cover the excess.
    EXPECT_TRUE(pace.ShouldBuild(start + milliseconds(100)));
    pace.Idle();
    EXPECT_TRUE(pace.ShouldBuild(start + milliseconds(101)));
}

PublishedScreen Screen(std::uint64_t version)
{
    return {version, [version] { return "screen " + std::to_string(version); }};
}

std::optional<PublishedScreen> Look(ScreenChannel& channel, std::uint64_t known, milliseconds wait)
{
    return channel.WaitForScreen([known] { return known; }, Clock::now() + wait);
}

TEST(ScreenChannel, AWaitingPollGetsTheScreenPublishedFromAnotherThread)
{
    ScreenChannel channel;
    EXPECT_EQ(channel.Newest().version, 0u);
    std::thread publisher([&] {
        std::this_thread::sleep_for(milliseconds(20));
        channel.PublishIdle(Screen(3));
    });
    auto screen = Look(channel, 0, milliseconds(10000));
    publisher.join();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->version, 3u);
    EXPECT_EQ(screen->text(), "screen 3");
    // Not news to a page that has it.
    EXPECT_FALSE(Look(channel, 3, milliseconds(20)));
}

TEST(ScreenChannel, AScreenOfWorkIsNewsOnlyFromItsTime)
{
    ScreenChannel channel;
    channel.PublishIdle(Screen(3));
    channel.PublishBusy(Screen(5), Clock::now() + std::chrono::hours(1));
    EXPECT_FALSE(Look(channel, 3, milliseconds(30)));
    EXPECT_EQ(channel.Newest().version, 3u);
    // A newer one whose time comes while the poll waits: it wakes by itself.
    channel.PublishBusy(Screen(7), Clock::now() + milliseconds(30));
    auto screen = Look(channel, 3, milliseconds(10000));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->version, 7u);
}

TEST(ScreenChannel, TheIdleScreenReplacesTheWorkBeforeIt)
{
    ScreenChannel channel;
    channel.PublishIdle(Screen(3));
    channel.PublishBusy(Screen(5), Clock::now());
    channel.PublishIdle(Screen(6));
    EXPECT_EQ(channel.Newest().version, 6u);
    // Screens older than what the page may already see change nothing.
    channel.PublishBusy(Screen(4), Clock::now());
    channel.PublishIdle(Screen(2));
    EXPECT_EQ(channel.Newest().version, 6u);
}

// The server's thread hears only of publications that may answer a waiting request sooner
// than it looks again by itself: not of a screen it already has, nor of a screen of work due
// no sooner than the one it knows of.
TEST(ScreenChannel, TellsOnlyOfWhatMayAnswerSooner)
{
    ScreenChannel channel;
    int told = 0;
    channel.SetListener([&] { ++told; });
    auto start = Clock::now();
    struct Step {
        std::function<void()> publish;
        int told;
    } steps[] = {
        {[&] { channel.PublishIdle(Screen(3)); }, 1},
        {[&] { channel.PublishIdle(Screen(3)); }, 0},
        {[&] { channel.PublishBusy(Screen(5), start + milliseconds(150)); }, 1},
        {[&] { channel.PublishBusy(Screen(6), start + milliseconds(150)); }, 0},
        {[&] { channel.PublishBusy(Screen(7), start + milliseconds(250)); }, 0},
        {[&] { channel.PublishBusy(Screen(8), start + milliseconds(100)); }, 1},
        {[&] { channel.PublishIdle(Screen(9)); }, 1},
        // A screen of work whose time has passed: the next one is told, whenever it is due.
        {[&] { channel.PublishBusy(Screen(10), start - milliseconds(1)); }, 1},
        {[&] { channel.PublishBusy(Screen(11), start + milliseconds(400)); }, 1},
        {[&] { channel.PublishBusy(Screen(12), start + milliseconds(500)); }, 0},
        {[&] { channel.PublishIdle(Screen(12), true); }, 1},
        {[&] { channel.PublishIdle(Screen(12), true); }, 0},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        told = 0;
        steps[i].publish();
        EXPECT_EQ(told, steps[i].told) << "step " << i;
    }
    channel.SetListener(nullptr);
}

TEST(ScreenChannel, WhatThePageKnowsIsAskedAgainAtEveryLook)
{
    ScreenChannel channel;
    std::atomic<std::uint64_t> known = 0;
    // The answer to the page's input brought version 4 meanwhile.
    std::thread publisher([&] {
        std::this_thread::sleep_for(milliseconds(20));
        known = 4;
        channel.PublishIdle(Screen(4));
    });
    auto screen =
        channel.WaitForScreen([&] { return known.load(); }, Clock::now() + milliseconds(200));
    publisher.join();
    EXPECT_FALSE(screen);
}

TEST(ScreenChannel, OnceTheSessionIsOverPollsAnswerAtOnce)
{
    ScreenChannel channel;
    channel.PublishIdle(Screen(8), true);
    Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
    auto screen = channel.WaitForScreen([] { return 8; }, deadline);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->version, 8u);
    EXPECT_LT(Clock::now(), deadline);
}

}  // namespace
}  // namespace session
