// The entries of a host folder under their DOS names.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

struct DosDirectoryEntry {
    std::string dosName;   // "WIN.INI", "PROGRA~1"
    std::string hostName;  // "win.ini", "Program Files"
};

// Every entry of the folder, in order of DOS name; a symbolic link only when it leads to
// something inside its drive (drive_boundary.h). A host name that is a DOS name keeps it
// (upper-cased); the others get short aliases. Aliases depend only on the folder's names, so
// they stay the same from one call to the next while the folder does not change. When two
// host names differ only in case, the first in byte order keeps the name, the other gets an
// alias.
std::vector<DosDirectoryEntry> ListDosDirectory(const std::filesystem::path& hostFolder);

// The host entry of a folder that a canonical DOS name denotes, if any.
std::optional<std::filesystem::path> FindHostEntry(const std::filesystem::path& hostFolder, std::string_view dosName);

}  // namespace dos
