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

// Every entry of the folder that DOS can see, in order of DOS name: files and folders, and a
// symbolic link only when it leads to one of them inside its drive (drive_boundary.h). A host
// name that is a DOS name keeps it (upper-cased); the others get short aliases, which stay
// with their entries (alias_store.h): an entry keeps the DOS name it had for as long as it
// keeps its host name, and a name that two entries claim goes to the one that held it in this
// session's last listing, else to the one whose record keeps it, else to the entry whose name
// it is; among equals, to the first host name in byte order. Entries seen for the first time
// get the next free aliases in byte order of their host names, so a folder of new entries
// lists as it always has. When two host names differ only in case, the same rules decide
// which keeps the name.
std::vector<DosDirectoryEntry> ListDosDirectory(const std::filesystem::path& hostFolder);

// For tests: forgets every listing kept and every alias remembered, as a new session starts.
void ForgetKeptListings();

// The host entry of a folder that a canonical DOS name denotes, if any.
std::optional<std::filesystem::path> FindHostEntry(const std::filesystem::path& hostFolder,
                                                   std::string_view dosName);

}  // namespace dos
