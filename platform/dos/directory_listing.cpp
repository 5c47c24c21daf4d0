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
#include <unordered_set>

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
        return device == other.device && inode == other.inode && size == other.size &&
               links == other.links && modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

std::optional<FolderStamp> StampOf(const std::filesystem::path& hostFolder)
{
    struct stat info {};
    if (::stat(hostFolder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return std::nullopt;
    return FolderStamp{info.st_dev,   info.st_ino,  info.st_size,
                       info.st_nlink, info.st_mtim, info.st_ctim};
}

long long Nanoseconds(const timespec& time)
{
    return static_cast<long long>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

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

// The host entries of a folder that DOS can see, sorted by name, and which of them are links.
struct HostEntries {
    std::vector<std::string> names;
    std::unordered_set<std::string> links;

    bool IsLink(const std::string& name) const { return !links.empty() && links.contains(name); }
};

// What the DOS listing shows of a folder: files and folders, and links to them that stay on
// the drive. A FIFO, socket or device is nothing a DOS program could meet (opening one could
// block the session for ever), and the folder's alias table is the platform's own.
HostEntries ReadHostEntries(const std::filesystem::path& hostFolder, ReadListing& result,
                            bool& hasTable)
{
    HostEntries host;
    std::error_code error;
    for (std::filesystem::directory_iterator it(hostFolder, error), end; !error && it != end;
         it.increment(error)) {
        auto name = it->path().filename().string();
        if (name == kAliasTableName) {
            hasTable = true;
            continue;
        }
        // A table being written: ".dosalias.XXXXXX".
        if (name.size() == kAliasTableName.size() + 7 && name.starts_with(kAliasTableName) &&
            name[kAliasTableName.size()] == '.')
            continue;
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
        if (type != std::filesystem::file_type::regular &&
            type != std::filesystem::file_type::directory)
            continue;
        if (isLink)
            host.links.insert(name);
        host.names.push_back(std::move(name));
    }
    std::sort(host.names.begin(), host.names.end());
    return host;
}

bool HasLowerCase(const std::string& name)
{
    return std::any_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; });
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
    auto host = ReadHostEntries(hostFolder, result, hasTable);
    auto& names = host.names;
    const std::size_t count = names.size();

    // What each entry claims. A short host name claims its own DOS name, unless another host
    // name differs from it only in case: then they contest the name like aliases do. Only a
    // name with a lower-case letter can have such a twin.
    std::vector<std::optional<Claim>> claims(count);
    std::vector<bool> hasOwnName(count, false);
    std::vector<bool> contested(count, false);
    bool mayHaveTwins = false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!IsShortHostName(names[i]))
            continue;
        claims[i] = Claim{*CanonicalShortName(names[i]), ClaimTier::Own};
        hasOwnName[i] = true;
        mayHaveTwins = mayHaveTwins || HasLowerCase(names[i]);
    }
    if (mayHaveTwins) {
        std::unordered_map<std::string_view, std::size_t> firstWithName;
        for (std::size_t i = 0; i < count; ++i) {
            if (!hasOwnName[i])
                continue;
            const auto [found, inserted] = firstWithName.emplace(claims[i]->dosName, i);
            if (!inserted)
                contested[i] = contested[found->second] = true;
        }
    }

    // The others claim what they had in this session's last listing, what the session
    // remembers for them, or what their records keep.
    // Looked at only once an entry needs them: a folder of 8.3 names never does.
    std::unordered_map<std::string_view, std::string_view> listedBefore;
    RememberedNames remembered;
    UniqueFd folderFd;
    std::optional<FolderAliases> store;
    auto prepare = [&] {
        if (store)
            return;
        if (previous) {
            listedBefore.reserve(previous->size());
            for (const auto& entry : *previous)
                listedBefore.emplace(entry.hostName, entry.dosName);
        }
        remembered = RememberedAliases(hostFolder);
        folderFd.Reset(::open(hostFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        store.emplace(hostFolder, folderFd.Get(), hasTable);
    };
    std::vector<bool> stored(count, false);
    for (std::size_t i = 0; i < count; ++i) {
        const auto& name = names[i];
        if (hasOwnName[i] && !contested[i])
            continue;
        prepare();
        auto record = store->Stored(name, host.IsLink(name));
        std::optional<Claim> claim;
        if (const auto before = listedBefore.find(name); before != listedBefore.end())
            claim = Claim{std::string(before->second), ClaimTier::Listed};
        else if (const auto kept = remembered.find(name); kept != remembered.end())
            claim = Claim{kept->second, ClaimTier::Listed};
        else if (record)
            claim = Claim{*record, ClaimTier::Stored};
        if (claim)
            claims[i] = std::move(claim);
        stored[i] = record && claims[i] && *record == claims[i]->dosName;
    }

    // Each claimed name goes to its strongest claimant. Entries come in byte order, so of
    // equal claims the first keeps the name.
    AliasAssigner aliases;
    std::vector<bool> holds(count, false);
    for (std::size_t i = 0; i < count; ++i) {
        if (!claims[i])
            continue;
        if (aliases.Take(claims[i]->dosName)) {
            holds[i] = true;
            continue;
        }
        // Two claims on one name are rare: the holder so far is looked for.
        std::size_t other = 0;
        while (!(holds[other] && claims[other]->dosName == claims[i]->dosName))
            ++other;
        if (claims[i]->tier < claims[other]->tier) {
            holds[other] = false;
            holds[i] = true;
        }
        contested[i] = contested[other] = true;
    }

    // The others get the next free aliases, as new names do, in byte order of host name.
    std::vector<bool> aliased(count, false);
    for (std::size_t i = 0; i < count; ++i) {
        if (holds[i]) {
            aliased[i] = !hasOwnName[i] ||
                         (contested[i] && *CanonicalShortName(names[i]) != claims[i]->dosName);
            continue;
        }
        claims[i] = Claim{aliases.Assign(names[i]), ClaimTier::Own};
        aliased[i] = true;
        stored[i] = false;
    }

    // Every alias is kept with its entry from now on, and so is a name that was contested, so
    // that the next listing finds the same.
    std::vector<std::size_t> inTable;
    for (std::size_t i = 0; i < count; ++i) {
        if (stored[i] || (!aliased[i] && !contested[i]))
            continue;
        prepare();
        if (!store->Store(names[i], host.IsLink(names[i]), claims[i]->dosName))
            RememberAlias(hostFolder, names[i], claims[i]->dosName);
        else if (store->UsesTable())
            inTable.push_back(i);
    }
    if (store && store->UsesTable() && !store->Commit(names)) {
        for (std::size_t i : inTable)
            RememberAlias(hostFolder, names[i], claims[i]->dosName);
    }

    auto& entries = result.entries;
    entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        entries.push_back({std::move(claims[i]->dosName), std::move(names[i])});
    // A folder of upper-case 8.3 names is in DOS order already, being in host order.
    const auto byDosName = [](const DosDirectoryEntry& a, const DosDirectoryEntry& b) {
        return a.dosName < b.dosName;
    };
    if (!std::is_sorted(entries.begin(), entries.end(), byDosName))
        std::sort(entries.begin(), entries.end(), byDosName);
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
        const bool current =
            !read.hasLinks && !IsRacy(*stamp, listedAt) && StampOf(hostFolder) == stamp;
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

    // The folder's last listing, if it has one, and whether it may be given again as it is.
    std::shared_ptr<const Listing> Last(const std::filesystem::path& hostFolder, bool* current)
    {
        const auto stamp = StampOf(hostFolder);
        if (!stamp)
            return nullptr;
        std::lock_guard lock(m_mutex);
        const auto found = m_entries.find(hostFolder.native());
        if (found == m_entries.end())
            return nullptr;
        *current = found->second.current && found->second.stamp == *stamp;
        return found->second.listing;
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

namespace {

const DosDirectoryEntry* Lookup(const Listing& listing, std::string_view dosName)
{
    const auto found = std::lower_bound(
        listing.begin(), listing.end(), dosName,
        [](const DosDirectoryEntry& entry, std::string_view name) { return entry.dosName < name; });
    return found == listing.end() || found->dosName != dosName ? nullptr : &*found;
}

// Whether the host entry is still one that DOS sees.
bool StillListed(const std::filesystem::path& hostPath)
{
    struct stat info {};
    if (::lstat(hostPath.c_str(), &info) != 0)
        return false;
    if (S_ISLNK(info.st_mode))
        return StaysOnDrive(hostPath) && ::stat(hostPath.c_str(), &info) == 0 &&
               (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode));
    return S_ISREG(info.st_mode) || S_ISDIR(info.st_mode);
}

}  // namespace

std::optional<std::filesystem::path> FindHostEntry(const std::filesystem::path& hostFolder,
                                                   std::string_view dosName)
{
    // An entry of the folder's last listing that still has its host name keeps its DOS name
    // in every listing after it (nothing outranks the name it had), so a folder that changed
    // since need not be listed again to find it. A name that the last listing lacks may have
    // come with a new entry: only a listing can tell.
    bool current = false;
    if (const auto last = Cache().Last(hostFolder, &current)) {
        const auto* entry = Lookup(*last, dosName);
        if (current)
            return entry ? std::optional(hostFolder / entry->hostName) : std::nullopt;
        if (entry) {
            auto hostPath = hostFolder / entry->hostName;
            if (StillListed(hostPath))
                return hostPath;
        }
    }
    const auto listing = Cache().Get(hostFolder);
    const auto* entry = Lookup(*listing, dosName);
    if (!entry)
        return std::nullopt;
    return hostFolder / entry->hostName;
}

}  // namespace dos
