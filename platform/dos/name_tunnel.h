// Windows keeps a long name for a moment after its file goes: a file made or renamed under the
// same short name in the same folder soon afterwards gets the long name back (and the short
// name with it). Programs that save by renaming the old file aside and the new one into its
// place rely on it, or every save would cost the file its long host name.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace dos {

// The entry at hostPath, known to DOS as dosName, leaves that name (removed or renamed away).
// Only a host name that is not the DOS name itself is kept.
void NoteDeparture(const std::filesystem::path& hostPath, std::string_view dosName);

// The host name that a new entry dosName of the folder takes: the long name of the entry that
// left that DOS name a moment ago, when that name is still free; else none.
std::optional<std::filesystem::path> TunneledHostPath(const std::filesystem::path& folder,
                                                      std::string_view dosName);

}  // namespace dos
