// DOS attributes of host files, kept in the extended attribute user.DOSATTRIB as text
// ("0x22"), the form that other tools on Linux use for the same purpose.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace dos {

constexpr const char* kDosAttributeName = "user.DOSATTRIB";

// The attribute byte of a host file or folder. Without the extended attribute: a folder is
// 0x10, a file 0x20; a name starting with "." adds hidden, a file without write permission
// read-only. Empty when the entry does not exist.
std::optional<unsigned> ReadDosAttributes(const std::filesystem::path& hostPath);
unsigned ReadDosAttributes(const std::filesystem::path& hostPath, const struct stat& info);
// The same for an entry whose whole path and name are at hand.
unsigned ReadDosAttributes(const char* hostPath, std::string_view hostName,
                           const struct stat& info);
// The same for the entry hostName of the open host folder `folder`, which hostPath also names.
unsigned ReadDosAttributes(int folder, const std::string& hostName, const char* hostPath,
                           const struct stat& info);

// An extended attribute of the entry hostName of the open host folder `folder` (or -1), which
// hostPath also names: getxattr's result.
ssize_t ReadAttributeAt(int folder, const char* hostName, const char* hostPath,
                        const char* attribute, char* value, std::size_t size);

// Stores the attribute byte; false when the host file system keeps no extended attributes
// (or the entry is gone).
bool WriteDosAttributes(const std::filesystem::path& hostPath, unsigned attributes);

// Writing to a file sets its archive bit, as DOS does; only a stored attribute byte needs it,
// since the default already has the bit.
void MarkArchived(const std::filesystem::path& hostPath);

}  // namespace dos
