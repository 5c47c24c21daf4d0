#include "display/web/web_busy_pace.h"

#include <algorithm>

namespace session {

void BusyScreenPace::Idle()
{
    *this = BusyScreenPace();
}

bool BusyScreenPace::ShouldBuild(Clock::time_point now)
{
    if (!m_since)
        m_since = now;
    return m_built < kAlwaysBuilt || m_spent <= kBuildAllowance + (now - *m_since) / kBuildShare;
}

BusyScreenPace::Clock::time_point BusyScreenPace::Built(Clock::time_point now, Clock::duration cost)
{
    if (!m_since)
        m_since = now;
    m_spent += cost;
    ++m_built;
    // A screen replaced before its time was never seen: the spacing counts from the last one
    // that was.
    if (m_newestFrom && *m_newestFrom <= now)
        m_lastSeenFrom = m_newestFrom;
    Clock::time_point from = std::max(now, *m_since + kShowAfter);
    if (m_lastSeenFrom)
        from = std::max(from, *m_lastSeenFrom + kShowEvery);
    m_newestFrom = from;
    return from;
}

}  // namespace session
