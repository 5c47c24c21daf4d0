// _dos_findfirst and _dos_findnext. DOS keeps a search's state in the caller's find_t; here
// the reserved bytes hold a handle to a table entry, freed when the search runs out.
#include "dos/find.h"

#include "dos/attributes.h"
#include "dos/directory_listing.h"
#include "dos/dos_api.h"
#include "dos/dos_error.h"
#include "dos/dos_path.h"
#include "dos/dos_time.h"
#include "dos/service_hook.h"
#include "dos/unique_fd.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>

namespace dos {
namespace {

struct Candidate {
    std::string dosName;
    std::string hostName;
};

struct Search {
    std::vector<Candidate> candidates;
    std::size_t next = 0;
    unsigned attributes = 0;
    std::string hostFolder;
    // The host folder, so that each entry is looked up by its name alone rather than by its
    // whole path: a search of a folder of thousands of files spends most of its time there.
    UniqueFd folder;
    std::string hostPath;  // the entry's whole path, for its extended attribute
};

constexpr char kMagic[4] = {'V', 'n', 'F', 'd'};
// Searches that programs abandon before their end are never freed by them; the oldest go
// once this many are open.
constexpr std::size_t kMaxOpenSearches = 256;

std::mutex g_mutex;
std::map<std::uint32_t, Search> g_searches;
std::uint32_t g_nextHandle = 1;

void StoreHandle(find_t& entry, std::uint32_t handle)
{
    std::memset(entry.reserved, 0, sizeof entry.reserved);
    std::memcpy(entry.reserved, kMagic, sizeof kMagic);
    std::memcpy(entry.reserved + sizeof kMagic, &handle, sizeof handle);
}

std::optional<std::uint32_t> LoadHandle(const find_t& entry)
{
    if (std::memcmp(entry.reserved, kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    std::uint32_t handle;
    std::memcpy(&handle, entry.reserved + sizeof kMagic, sizeof handle);
    return handle;
}

// The DOS rule: read-only and archive entries always come back; hidden, system and
// directory entries only when the search attribute holds their bits.
bool AttributesWanted(unsigned entryAttributes, unsigned searchAttributes)
{
    const unsigned special = entryAttributes & (_A_HIDDEN | _A_SYSTEM | _A_SUBDIR);
    return (special & ~searchAttributes) == 0;
}

// Fills the entry with the next candidate that still exists and passes the attribute test.
// Called with the table locked.
bool Advance(Search& search, find_t& entry)
{
    while (search.next < search.candidates.size()) {
        const auto& candidate = search.candidates[search.next++];
        search.hostPath.assign(search.hostFolder).append("/").append(candidate.hostName);
        struct stat info {};
        // The host entry may have gone since the search began: DOS would not see it either.
        const int found = search.folder.IsOpen()
                              ? ::fstatat(search.folder.Get(), candidate.hostName.c_str(), &info, 0)
                              : ::stat(search.hostPath.c_str(), &info);
        // Nor would it see an entry that has become a FIFO, socket or device since.
        if (found != 0 || (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)))
            continue;
        unsigned attributes =
            search.folder.IsOpen()
                ? ReadDosAttributes(search.folder.Get(), candidate.hostName,
                                    search.hostPath.c_str(), info)
                : ReadDosAttributes(search.hostPath.c_str(), candidate.hostName, info);
        if (candidate.dosName == "." || candidate.dosName == "..")
            attributes = _A_SUBDIR;
        if (!AttributesWanted(attributes, search.attributes))
            continue;
        const auto stamp = PackDosDateTime(info.st_mtime);
        entry.attrib = static_cast<char>(attributes);
        entry.wr_date = stamp.date;
        entry.wr_time = stamp.time;
        entry.size = S_ISDIR(info.st_mode) ? 0 : static_cast<long>(info.st_size);
        std::memset(entry.name, 0, sizeof entry.name);
        std::memcpy(entry.name, candidate.dosName.data(),
                    std::min(candidate.dosName.size(), sizeof entry.name - 1));
        return true;
    }
    return false;
}

std::vector<Candidate> Candidates(const DosPath& folder, const std::filesystem::path& hostFolder,
                                  const std::string& pattern)
{
    std::vector<Candidate> candidates;
    if (!folder.IsRoot()) {
        for (const char* dots : {".", ".."}) {
            if (MatchesPattern(pattern, dots))
                candidates.push_back({dots, dots});
        }
    }
    for (auto& listed : ListDosDirectory(hostFolder)) {
        if (MatchesPattern(pattern, listed.dosName))
            candidates.push_back({std::move(listed.dosName), std::move(listed.hostName)});
    }
    return candidates;
}

}  // namespace

unsigned _dos_findfirst(const char* pattern, unsigned attrib, find_t* entry)
{
    NoteServiceCall();
    if (!entry || !pattern)
        return static_cast<unsigned>(DosError::FileNotFound);
    std::unique_lock lock(g_mutex);
    // A find_t that still carries a live search is being reused: that search is over.
    if (const auto old = LoadHandle(*entry))
        g_searches.erase(*old);
    lock.unlock();
    std::memset(entry->reserved, 0, sizeof entry->reserved);

    const Machine* machine = CurrentMachine();
    if (!machine)
        return static_cast<unsigned>(DosError::PathNotFound);
    PathError pathError = PathError::None;
    const auto path =
        ParseDosPath(*machine, CurrentTaskContext(), pattern, Wildcards::Allowed, &pathError);
    if (!path)
        return static_cast<unsigned>(ToDosError(pathError));
    // "C:\VARNOCK\" gives no name to look for; the root has no entry of its own.
    if (path->IsRoot() || path->trailingSeparator)
        return static_cast<unsigned>(DosError::NoMoreFiles);
    const auto folder = path->Parent();
    const auto hostFolder = HostPathOf(*machine, folder, &pathError);
    if (!hostFolder)
        return static_cast<unsigned>(DosError::PathNotFound);

    Search search;
    search.attributes = attrib;
    search.candidates = Candidates(folder, *hostFolder, path->components.back());
    search.hostFolder = hostFolder->string();
    search.folder.Reset(::open(search.hostFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!Advance(search, *entry))
        return static_cast<unsigned>(DosError::NoMoreFiles);
    if (search.next == search.candidates.size())
        return 0;  // nothing left: findnext will end it without a table entry

    lock.lock();
    while (g_searches.size() >= kMaxOpenSearches)
        g_searches.erase(g_searches.begin());
    const auto handle = g_nextHandle++;
    g_searches.emplace(handle, std::move(search));
    StoreHandle(*entry, handle);
    return 0;
}

unsigned _dos_findnext(find_t* entry)
{
    NoteServiceCall();
    if (!entry)
        return static_cast<unsigned>(DosError::NoMoreFiles);
    const auto handle = LoadHandle(*entry);
    if (!handle)
        return static_cast<unsigned>(DosError::NoMoreFiles);
    std::lock_guard lock(g_mutex);
    const auto found = g_searches.find(*handle);
    if (found == g_searches.end()) {
        std::memset(entry->reserved, 0, sizeof entry->reserved);
        return static_cast<unsigned>(DosError::NoMoreFiles);
    }
    if (Advance(found->second, *entry))
        return 0;
    g_searches.erase(found);
    std::memset(entry->reserved, 0, sizeof entry->reserved);
    return static_cast<unsigned>(DosError::NoMoreFiles);
}

std::size_t OpenSearchCount()
{
    std::lock_guard lock(g_mutex);
    return g_searches.size();
}

}  // namespace dos
