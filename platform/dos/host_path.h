// DOS paths to host paths.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace dos {

enum class PathError { None, InvalidName, TooLong, DriveNotMapped, NotFound, PathNotFound };

// The full DOS form of a path for the calling task (see _fullpath), without a length limit
// other than DOS's own. Empty when the path is invalid.
std::optional<std::string> FullDosPath(const std::string& path, PathError* error = nullptr);

// The host path of an existing file or folder named by a DOS path (case-insensitive match of
// each component, short aliases of long host names accepted). Empty when it does not exist.
std::optional<std::filesystem::path> ResolveExisting(const std::string& dosPath,
                                                     PathError* error = nullptr);

// The host path at which a new file of that DOS path would be created: its folder must exist;
// the last component is the DOS name in upper case unless a host entry already matches it.
std::optional<std::filesystem::path> ResolveForCreate(const std::string& dosPath,
                                                      PathError* error = nullptr);

}  // namespace dos
