#include "dos/directory_listing.h"

#include "dos/alias_store.h"
#include "dos/dos_name.h"
#include "dos/drive_boundary.h"
#include "dos/unique_fd.h"

#include <fcntl.h>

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

struct HostEntry {
    std::string name;
    bool isLink = false;
};

// What the DOS listing shows of a folder: files and folders, and links to them that stay on
// the drive. A FIFO, socket or device is nothing a DOS program could meet (opening one could
// block the session for ever), and the folder's alias table is the platform's own.
std::vector<HostEntry> ReadHostEntries(const std::filesystem::path& hostFolder, ReadListing& result, bool& hasTable)
{
    std::vector<HostEntry> hostEntries;
    std::error_code error;
    for (std::filesystem::directory_iterator it(hostFolder, error), end; !error && it != end; it.increment(error)) {
        auto name = it->path().filename().string();
        if (name.starts_with(kAliasTableName)) {
            hasTable = hasTable || name == kAliasTableName;
            continue;
        }
        std::error_code typeError;
        auto type = it->symlink_status(typeError).type();
        const bool isLink = type == std::filesystem::file_type::symlink;
        if (isLink) {
            result.hasLinks = true;
            // A link that leads out of the drive (or nowhere) is no entry of it.
            if (!StaysOnDrive(it->path()))
                continue;
            type = it->status(typeError).type();
        }
        if (type != std::filesystem::file_type::regular && type != std::filesystem::file_type::directory)
            continue;
        hostEntries.push_back({std::move(name), isLink});
    }
    std::sort(hostEntries.begin(), hostEntries.end(), [](const HostEntry& a, const HostEntry& b) { return a.name < b.name; });
    return hostEntries;
}

// How strong an entry's claim to a DOS name is: the name it had in this session's last listing
// of the folder (or that the session remembers for it), then the name its record keeps, then
// its own name. Among equal claims the first host name in byte order wins, today's rule.
enum class ClaimTier { Listed = 0, Stored = 1, Own = 2 };

struct Claim {
    std::string dosName;
    ClaimTier tier = ClaimTier::Own;
};

ReadListing ReadDosDirectory(const std::filesystem::path& hostFolder, const Listing* previous)
{
    ReadListing result;
    bool hasTable = false;
    const auto hostEntries = ReadHostEntries(hostFolder, result, hasTable);
    const std::size_t count = hostEntries.size();

    // A short host name is its own DOS name unless another host name differs from it only in
    // case: then they contest the name like aliases do.
    std::vector<std::optional<std::string>> ownName(count);
    std::vector<bool> contested(count, false);
    {
        std::unordered_map<std::string, std::size_t> firstWithName;
        firstWithName.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            if (!IsShortHostName(hostEntries[i].name))
                continue;
            ownName[i] = CanonicalShortName(hostEntries[i].name);
            const auto [found, inserted] = firstWithName.emplace(*ownName[i], i);
            if (!inserted)
                contested[i] = contested[found->second] = true;
        }
    }

    std::unordered_map<std::string_view, std::string_view> listedBefore;
    if (previous) {
        listedBefore.reserve(previous->size());
        for (const auto& entry : *previous)
            listedBefore.emplace(entry.hostName, entry.dosName);
    }

    UniqueFd folderFd(::open(hostFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    FolderAliases store(hostFolder, folderFd.Get(), hasTable);
    std::vector<std::optional<Claim>> claims(count);
    std::vector<bool> stored(count, false);
    for (std::size_t i = 0; i < count; ++i) {
        const auto& host = hostEntries[i];
        if (ownName[i] && !contested[i]) {
            claims[i] = Claim{*ownName[i], ClaimTier::Own};
            continue;
        }
        auto record = store.Stored(host.name, host.isLink);
        stored[i] = record.has_value();
        if (const auto before = listedBefore.find(host.name); before != listedBefore.end())
            claims[i] = Claim{std::string(before->second), ClaimTier::Listed};
        else if (auto remembered = RememberedAlias(hostFolder, host.name))
            claims[i] = Claim{std::move(*remembered), ClaimTier::Listed};
        else if (record)
            claims[i] = Claim{std::move(*record), ClaimTier::Stored};
        else if (ownName[i])
            claims[i] = Claim{*ownName[i], ClaimTier::Own};
        if (claims[i] && claims[i]->tier != ClaimTier::Stored && record && *record != claims[i]->dosName)
            stored[i] = false;
    }

    // Each claimed name goes to its strongest claimant; the others get aliases like new names.
    std::unordered_map<std::string_view, std::size_t> holder;
    holder.reserve(count);
    std::vector<bool> lost(count, false);
    for (std::size_t i = 0; i < count; ++i) {
        if (!claims[i])
            continue;
        const auto [found, inserted] = holder.emplace(claims[i]->dosName, i);
        if (inserted)
            continue;
        // Entries come in byte order, so the holder so far wins a tie.
        const std::size_t other = found->second;
        if (claims[i]->tier < claims[other]->tier) {
            lost[other] = true;
            found->second = i;
        } else {
            lost[i] = true;
        }
        contested[i] = contested[other] = true;
    }

    auto& entries = result.entries;
    entries.reserve(count);
    AliasAssigner aliases;
    std::vector<std::size_t> needAlias;
    for (std::size_t i = 0; i < count; ++i) {
        if (claims[i] && !lost[i] && aliases.Take(claims[i]->dosName))
            entries.push_back({claims[i]->dosName, hostEntries[i].name});
        else
            needAlias.push_back(i);
    }
    for (std::size_t i : needAlias) {
        entries.push_back({aliases.Assign(hostEntries[i].name), hostEntries[i].name});
        claims[i] = Claim{entries.back().dosName, ClaimTier::Own};
        stored[i] = false;
    }

    // Every alias is kept with its entry from now on, and so is a name that was contested, so
    // that the next listing finds the same.
    for (std::size_t i = 0; i < count; ++i) {
        const bool aliased = !ownName[i] || claims[i]->dosName != *ownName[i];
        if (stored[i] || (!aliased && !contested[i]))
            continue;
        if (!store.Store(hostEntries[i].name, hostEntries[i].isLink, claims[i]->dosName))
            RememberAlias(hostFolder, hostEntries[i].name, claims[i]->dosName);
    }
    if (store.UsesTable()) {
        std::vector<std::string> present;
        present.reserve(count);
        for (const auto& host : hostEntries)
            present.push_back(host.name);
        store.Commit(present);
    }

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
        // The folder's last listing, when it may not be given again: what its entries were
        // called then, which they keep.
        std::shared_ptr<const Listing> previous;
        if (stamp) {
            std::lock_guard lock(m_mutex);
            if (auto found = m_entries.find(hostFolder.native()); found != m_entries.end()) {
                if (found->second.current && found->second.stamp == *stamp) {
                    m_order.splice(m_order.begin(), m_order, found->second.position);
                    return found->second.listing;
                }
                previous = found->second.listing;
            }
        }
        timespec listedAt{};
        ::clock_gettime(CLOCK_REALTIME, &listedAt);
        auto read = ReadDosDirectory(hostFolder, previous.get());
        auto listing = std::make_shared<const Listing>(std::move(read.entries));
        if (!stamp)
            return listing;
        // Where a link leads can change without its folder changing: such folders are never
        // given again, nor are those that may have changed in the tick of the listing. They
        // are kept all the same, for the names their entries had.
        const bool current = !read.hasLinks && !IsRacy(*stamp, listedAt) && StampOf(hostFolder) == stamp;
        std::lock_guard lock(m_mutex);
        if (auto found = m_entries.find(hostFolder.native()); found != m_entries.end()) {
            found->second.stamp = *stamp;
            found->second.listing = listing;
            found->second.current = current;
            m_order.splice(m_order.begin(), m_order, found->second.position);
            return listing;
        }
        m_order.push_front(hostFolder.native());
        m_entries.emplace(hostFolder.native(), Entry{*stamp, listing, m_order.begin(), current});
        if (m_entries.size() > kCapacity) {
            m_entries.erase(m_order.back());
            m_order.pop_back();
        }
        return listing;
    }

    void Clear()
    {
        std::lock_guard lock(m_mutex);
        m_entries.clear();
        m_order.clear();
    }

private:
    static constexpr std::size_t kCapacity = 64;

    struct Entry {
        FolderStamp stamp;
        std::shared_ptr<const Listing> listing;
        std::list<std::string>::iterator position;
        bool current;  // may be given again while the stamp holds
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

void ForgetKeptListings()
{
    Cache().Clear();
    ForgetRememberedAliases();
}

std::optional<std::filesystem::path> FindHostEntry(const std::filesystem::path& hostFolder, std::string_view dosName)
{
    // Always through the listing: a host entry named exactly like the DOS name may have given
    // that name up to a sibling that held it first.
    const auto listing = Cache().Get(hostFolder);
    const auto found = std::lower_bound(listing->begin(), listing->end(), dosName,
                                        [](const DosDirectoryEntry& entry, std::string_view name) { return entry.dosName < name; });
    if (found == listing->end() || found->dosName != dosName)
        return std::nullopt;
    return hostFolder / found->hostName;
}

}  // namespace dos
