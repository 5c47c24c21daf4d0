#include "dos/directory_listing.h"

#include "dos/dos_name.h"
#include "dos/drive_boundary.h"

#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <system_error>

namespace dos {

std::vector<DosDirectoryEntry> ListDosDirectory(const std::filesystem::path& hostFolder)
{
    std::vector<std::string> hostNames;
    std::error_code error;
    for (std::filesystem::directory_iterator it(hostFolder, error), end; !error && it != end; it.increment(error)) {
        // A link that leads out of the drive (or nowhere) is no entry of it.
        std::error_code linkError;
        if (it->is_symlink(linkError) && !StaysOnDrive(it->path()))
            continue;
        hostNames.push_back(it->path().filename().string());
    }
    std::sort(hostNames.begin(), hostNames.end());

    std::vector<DosDirectoryEntry> entries;
    std::set<std::string> taken;
    std::vector<std::string> needAlias;
    for (const auto& hostName : hostNames) {
        if (IsShortHostName(hostName)) {
            auto dosName = *CanonicalShortName(hostName);
            if (taken.insert(dosName).second) {
                entries.push_back({std::move(dosName), hostName});
                continue;
            }
        }
        needAlias.push_back(hostName);
    }
    for (const auto& hostName : needAlias) {
        auto alias = MakeShortAlias(hostName, taken);
        taken.insert(alias);
        entries.push_back({std::move(alias), hostName});
    }
    std::sort(entries.begin(), entries.end(),
              [](const DosDirectoryEntry& a, const DosDirectoryEntry& b) { return a.dosName < b.dosName; });
    return entries;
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
    for (const auto& entry : ListDosDirectory(hostFolder)) {
        if (entry.dosName == dosName)
            return hostFolder / entry.hostName;
    }
    return std::nullopt;
}

}  // namespace dos
