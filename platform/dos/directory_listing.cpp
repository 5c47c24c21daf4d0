#include "dos/directory_listing.h"

#include "dos/dos_name.h"
#include "dos/drive_boundary.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <list>
#include <memory>
#include <mutex>
#include <system_error>
#include <unordered_map>

namespace dos {
namespace {

using Listing = std::vector<DosDirectoryEntry>;

// What a folder's own inode says about its entries. Any entry added, removed or renamed
// changes its modification and change times; the size and link count catch what a clock
// tick too coarse to move the times would hide, where they move.
struct FolderStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    nlink_t links = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FolderStamp& other) const
    {
        return device == other.device && inode == other.inode && size == other.size && links == other.links &&
               modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

std::optional<FolderStamp> StampOf(const std::filesystem::path& hostFolder)
{
    struct stat info {};
    if (::stat(hostFolder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return std::nullopt;
    return FolderStamp{info.st_dev, info.st_ino, info.st_size, info.st_nlink, info.st_mtim, info.st_ctim};
}

long long Nanoseconds(const timespec& time) { return static_cast<long long>(time.tv_sec) * 1'000'000'000 + time.tv_nsec; }

// A change made in the same clock tick as the listing, just after it, would leave the
// folder's times as they were. Git calls such an entry racy; like git, a listing is only
// kept once the folder's last change is older than the tick by a safe margin, well above
// the kernel's timestamp granularity (one jiffy, 10 ms at most). A folder that keeps
// changing is listed afresh each time, as it was before there was a cache.
constexpr long long kRacyMarginNs = 100'000'000;

bool IsRacy(const FolderStamp& stamp, const timespec& listedAt)
{
    const long long safeBefore = Nanoseconds(listedAt) - kRacyMarginNs;
    return Nanoseconds(stamp.modified) >= safeBefore || Nanoseconds(stamp.changed) >= safeBefore;
}

struct ReadListing {
    Listing entries;
    bool hasLinks = false;
};

ReadListing ReadDosDirectory(const std::filesystem::path& hostFolder)
{
    ReadListing result;
    std::vector<std::string> hostNames;
    std::error_code error;
    for (std::filesystem::directory_iterator it(hostFolder, error), end; !error && it != end; it.increment(error)) {
        // A link that leads out of the drive (or nowhere) is no entry of it.
        std::error_code linkError;
        if (it->is_symlink(linkError)) {
            result.hasLinks = true;
            if (!StaysOnDrive(it->path()))
                continue;
        }
        hostNames.push_back(it->path().filename().string());
    }
    std::sort(hostNames.begin(), hostNames.end());

    auto& entries = result.entries;
    entries.reserve(hostNames.size());
    AliasAssigner aliases;
    std::vector<const std::string*> needAlias;
    for (const auto& hostName : hostNames) {
        if (IsShortHostName(hostName)) {
            auto dosName = *CanonicalShortName(hostName);
            if (aliases.Take(dosName)) {
                entries.push_back({std::move(dosName), hostName});
                continue;
            }
        }
        needAlias.push_back(&hostName);
    }
    for (const auto* hostName : needAlias)
        entries.push_back({aliases.Assign(*hostName), *hostName});
    std::sort(entries.begin(), entries.end(),
              [](const DosDirectoryEntry& a, const DosDirectoryEntry& b) { return a.dosName < b.dosName; });
    return result;
}

// The listings of the folders most recently listed, each valid while its folder's stamp
// holds. Resolving every name of a folder of long names would otherwise list the folder once
// per name.
class ListingCache {
public:
    std::shared_ptr<const Listing> Get(const std::filesystem::path& hostFolder)
    {
        const auto stamp = StampOf(hostFolder);
        if (stamp) {
            std::lock_guard lock(m_mutex);
            if (auto found = m_entries.find(hostFolder.native()); found != m_entries.end()) {
                if (found->second.stamp == *stamp) {
                    m_order.splice(m_order.begin(), m_order, found->second.position);
                    return found->second.listing;
                }
                m_order.erase(found->second.position);
                m_entries.erase(found);
            }
        }
        timespec listedAt{};
        ::clock_gettime(CLOCK_REALTIME, &listedAt);
        auto read = ReadDosDirectory(hostFolder);
        auto listing = std::make_shared<const Listing>(std::move(read.entries));
        // Where a link leads can change without its folder changing: such folders are not kept.
        if (!stamp || read.hasLinks || IsRacy(*stamp, listedAt) || StampOf(hostFolder) != stamp)
            return listing;
        std::lock_guard lock(m_mutex);
        if (m_entries.contains(hostFolder.native()))
            return listing;
        m_order.push_front(hostFolder.native());
        m_entries.emplace(hostFolder.native(), Entry{*stamp, listing, m_order.begin()});
        if (m_entries.size() > kCapacity) {
            m_entries.erase(m_order.back());
            m_order.pop_back();
        }
        return listing;
    }

private:
    static constexpr std::size_t kCapacity = 64;

    struct Entry {
        FolderStamp stamp;
        std::shared_ptr<const Listing> listing;
        std::list<std::string>::iterator position;
    };

    std::mutex m_mutex;
    std::list<std::string> m_order;  // most recently used first
    std::unordered_map<std::string, Entry> m_entries;
};

ListingCache& Cache()
{
    static ListingCache cache;
    return cache;
}

}  // namespace

std::vector<DosDirectoryEntry> ListDosDirectory(const std::filesystem::path& hostFolder)
{
    return *Cache().Get(hostFolder);
}

std::optional<std::filesystem::path> FindHostEntry(const std::filesystem::path& hostFolder, std::string_view dosName)
{
    // The upper-case host name, when it exists, always keeps its DOS name: of the host names
    // that differ from it only in case it is the first in byte order. That spares listing the
    // folder for the common case.
    auto direct = hostFolder / std::string(dosName);
    struct stat info {};
    if (::lstat(direct.c_str(), &info) == 0 && (!S_ISLNK(info.st_mode) || StaysOnDrive(direct)))
        return direct;
    const auto listing = Cache().Get(hostFolder);
    const auto found = std::lower_bound(listing->begin(), listing->end(), dosName,
                                        [](const DosDirectoryEntry& entry, std::string_view name) { return entry.dosName < name; });
    if (found == listing->end() || found->dosName != dosName)
        return std::nullopt;
    return hostFolder / found->hostName;
}

}  // namespace dos
