// The build's list of its modules (bin/modules.sha256 beside win, written by the build: a line
// "SHA256  NAME" per module, as sha256sum writes it). A session loads a module file only when
// its SHA-256 is in the list: a machine folder is data that people copy and share, and a shared
// object placed on one of its drives must not run on the user's account.
#pragma once

#include "outcome.h"

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace plat {

// Lower-case hexadecimal.
std::string Sha256Hex(std::string_view bytes);

class ModuleManifest {
public:
    static outcome::Result<ModuleManifest> Read(const std::filesystem::path& file);
    bool Holds(const std::string& sha256) const { return m_hashes.count(sha256) != 0; }
    std::size_t Size() const { return m_hashes.size(); }

private:
    std::set<std::string> m_hashes;
};

// The list beside the running executable, read once; its place, for messages.
const outcome::Result<ModuleManifest>& BuildModules();
std::filesystem::path BuildModulesFile();

}  // namespace plat
