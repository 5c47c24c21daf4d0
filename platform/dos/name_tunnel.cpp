/*
 * Keeps a short list of host names whose DOS names were just given up, so that a new entry under
 * the same DOS name can take the old host name back. NoteDeparture adds records at the back and
 * TunneledHostPath searches them; both hold g_mutex and trim the list from the front, where the
 * oldest stand.
 */
#include "dos/name_tunnel.h"

#include <sys/stat.h>

#include <chrono>
#include <deque>
#include <mutex>
#include <string>

namespace dos {
namespace {

// Windows' own default for how long a name is kept.
constexpr auto kKeptFor = std::chrono::seconds(15);
constexpr std::size_t kMostKept = 64;

struct Departure {
    std::string folder;
    std::string dosName;
    std::string hostName;
    std::chrono::steady_clock::time_point when;
};

std::mutex g_mutex;
std::deque<Departure> g_departures;

void DropExpired(std::chrono::steady_clock::time_point now)
{
    // Either limit drops the front record: with 65 records the oldest goes, however fresh it is.
    while (!g_departures.empty() &&
           (now - g_departures.front().when > kKeptFor || g_departures.size() > kMostKept))
        g_departures.pop_front();
}

}  // namespace

void NoteDeparture(const std::filesystem::path& hostPath, std::string_view dosName)
{
    auto hostName = hostPath.filename().string();
    if (hostName == dosName)
        return;
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(g_mutex);
    // An earlier record for the same folder and DOS name gives way to the new one, so a lookup can
    // match at most one.
    std::erase_if(g_departures, [&](const Departure& d) {
        return d.folder == hostPath.parent_path().native() && d.dosName == dosName;
    });
    g_departures.push_back(
        {hostPath.parent_path().string(), std::string(dosName), std::move(hostName), now});
    DropExpired(now);
}

std::optional<std::filesystem::path> TunneledHostPath(const std::filesystem::path& folder,
                                                      std::string_view dosName)
{
    std::lock_guard lock(g_mutex);
    DropExpired(std::chrono::steady_clock::now());
    for (auto it = g_departures.begin(); it != g_departures.end(); ++it) {
        if (it->folder != folder.native() || it->dosName != dosName)
            continue;
        auto hostPath = folder / it->hostName;
        struct stat info {};
        // lstat does not follow links, so a dangling link under the old name still counts as
        // taken.
        if (::lstat(hostPath.c_str(), &info) == 0)
            return std::nullopt;
        return hostPath;
    }
    return std::nullopt;
}

}  // namespace dos
