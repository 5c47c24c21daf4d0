/*
 * Holds two screens, one idle and one of work, and hands a reader the newest it may see.
 * Publishers change them under one mutex, then wake blocked waiters through the condition variable
 * and polling ones through the listener. Both kinds of reader go through the same check, which
 * also tells when to look again.
 */
#include "web_screen_channel.h"

#include <algorithm>

namespace session {

void ScreenChannel::PublishIdle(PublishedScreen screen, bool last)
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        bool news = screen.version > m_idle.version || (last && !m_over);
        if (screen.version > m_idle.version) {
            // With work at version 7, an idle screen 6 leaves it in place, while an idle screen 7
            // or 8 clears it.
            if (m_busy.version <= screen.version)
                m_busy = PublishedScreen();
            m_idle = std::move(screen);
        }
        m_over = m_over || last;
        if (!news)
            return;
        m_published.notify_all();
    }
    // Called with the screen mutex released, so a listener can read the channel without deadlock.
    Tell();
}

void ScreenChannel::PublishBusy(PublishedScreen screen, Clock::time_point visibleFrom)
{
    bool sooner;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (screen.version <= std::max(m_idle.version, m_busy.version))
            return;
        // A waiting request already looks again when the screen of work it knows of comes
        // due, and then gets the newest: only a screen due sooner needs telling, or any once
        // that one's time has passed.
        sooner = m_busy.version == 0 || m_busyFrom <= Clock::now() || visibleFrom < m_busyFrom;
        m_busy = std::move(screen);
        m_busyFrom = visibleFrom;
        m_published.notify_all();
    }
    if (sooner)
        Tell();
}

void ScreenChannel::SetListener(std::function<void()> listener)
{
    // Tell() holds this mutex during the call, so once this returns the old listener is neither
    // running nor called again. A listener that called this itself would deadlock.
    std::lock_guard<std::mutex> guard(m_listenerMutex);
    m_listener = std::move(listener);
}

void ScreenChannel::Tell()
{
    std::lock_guard<std::mutex> guard(m_listenerMutex);
    if (m_listener)
        m_listener();
}

// The reference points into the members: copy it before releasing the mutex.
const PublishedScreen& ScreenChannel::NewestAt(Clock::time_point now) const
{
    return m_busy.version != 0 && m_busyFrom <= now ? m_busy : m_idle;
}

std::optional<PublishedScreen> ScreenChannel::Look(std::uint64_t known, Clock::time_point now,
                                                   Clock::time_point* visibleAt) const
{
    const PublishedScreen& newest = NewestAt(now);
    if (m_over || newest.version > known)
        return newest;
    // A screen of work that the page may not see yet becomes news by itself when its time
    // comes.
    *visibleAt = m_busy.version != 0 && m_busyFrom > now ? m_busyFrom : Clock::time_point::max();
    return std::nullopt;
}

std::optional<PublishedScreen> ScreenChannel::WaitForScreen(
    const std::function<std::uint64_t()>& known, Clock::time_point deadline)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        Clock::time_point now = Clock::now();
        Clock::time_point visibleAt;
        // The callback runs with the screen mutex held, so it must not call back into the channel.
        if (auto screen = Look(known(), now, &visibleAt))
            return screen;
        if (now >= deadline)
            return std::nullopt;
        // Waking early is harmless, as the loop checks everything again.
        m_published.wait_until(lock, std::min(deadline, visibleAt));
    }
}

std::optional<PublishedScreen> ScreenChannel::NewerThan(std::uint64_t known,
                                                        Clock::time_point* visibleAt)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    Clock::time_point ignored;
    return Look(known, Clock::now(), visibleAt ? visibleAt : &ignored);
}

PublishedScreen ScreenChannel::Newest()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return NewestAt(Clock::now());
}

}  // namespace session
