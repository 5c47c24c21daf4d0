// Where the page's long polls get their screens, apart from the session lock (which a task holds
// for as long as it works): the screen of the idle session, published by whoever saw the session
// idle, and the newest screen of work in progress, published by the working task with the time
// from which the page may see it.
#pragma once

#include "session/web_display.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace session {

class ScreenChannel : public ScreenPublisher {
public:
    // The screen of the idle session. It replaces the screens of work before it; `last` says
    // that the session is over, and waiting ends at once from then on.
    void PublishIdle(PublishedScreen screen, bool last = false) override;
    // A screen of work in progress, which the page may see from `visibleFrom` on.
    void PublishBusy(PublishedScreen screen, Clock::time_point visibleFrom) override;

    // Waits until the page may see a screen newer than `known()` (asked again at every look,
    // since it may grow meanwhile) or the session is over, and returns that screen; nothing
    // when the deadline passes first.
    std::optional<PublishedScreen> WaitForScreen(const std::function<std::uint64_t()>& known,
                                                 Clock::time_point deadline);
    // The newest screen the page may see now.
    PublishedScreen Newest();
    // Without waiting: the screen the page may see now when it is newer than `known` (or the
    // session is over); else nothing, and *visibleAt is set to the time from which a screen of
    // work already published becomes news by itself (the far future when there is none).
    std::optional<PublishedScreen> NewerThan(std::uint64_t known, Clock::time_point* visibleAt);
    // Called after a publication that may answer a waiting request sooner than it expects (a
    // newer idle screen, the end, a screen of work due sooner than the one before), on the
    // publishing thread (which may hold the session lock): it must be quick. Empty to stop
    // hearing of them.
    void SetListener(std::function<void()> listener);

private:
    const PublishedScreen& NewestAt(Clock::time_point now) const;
    // With the mutex held.
    std::optional<PublishedScreen> Look(std::uint64_t known, Clock::time_point now,
                                        Clock::time_point* visibleAt) const;
    void Tell();

    std::mutex m_mutex;
    std::condition_variable m_published;
    PublishedScreen m_idle;
    PublishedScreen m_busy;  // version 0 when no work is newer than the idle screen
    Clock::time_point m_busyFrom;
    bool m_over = false;
    std::mutex m_listenerMutex;
    std::function<void()> m_listener;
};

}  // namespace session
