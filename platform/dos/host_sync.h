// Durability on the host: what _commit and the renames use so that a file, and the folder
// entry that names it, are on the disk before the call returns.
#pragma once

#include <filesystem>

namespace dos {

// fsync of an open host descriptor; false when the host reports that the data may be lost.
bool SyncHostFile(int fd);
// fsync of a folder, so that the names created, removed or renamed in it last.
bool SyncHostFolder(const std::filesystem::path& folder);

}  // namespace dos
