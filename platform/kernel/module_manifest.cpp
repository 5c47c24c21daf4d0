/*
 * Turns the text of a hash list into a set in which a file's digest can be looked up. BuildModules
 * passes the path from BuildModulesFile to ModuleManifest::Read, which stores the digests in lower
 * case. Sha256Hex writes the same form, so the two compare as plain strings.
 */
#include "kernel/module_manifest.h"

#include <nettle/sha2.h>

#include <cctype>
#include <fstream>
#include <system_error>

namespace plat {

std::string Sha256Hex(std::string_view bytes)
{
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
    std::uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(&context, sizeof digest, digest);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t byte : digest) {
        // High half first: 0xA7 becomes "a7".
        text += kHex[byte >> 4];
        text += kHex[byte & 0x0F];
    }
    return text;
}

outcome::Result<ModuleManifest> ModuleManifest::Read(const std::filesystem::path& file)
{
    std::ifstream in(file);
    if (!in)
        return outcome::Fail(outcome::Code::NotFound, "cannot read " + file.string(), file);
    ModuleManifest manifest;
    std::string line;
    while (std::getline(in, line)) {
        // Sixty-four hexadecimal digits first; the name after them is for people.
        if (line.size() < 64)
            continue;
        std::string hash = line.substr(0, 64);
        bool hex = true;
        for (char& c : hash) {
            hex = hex && std::isxdigit(static_cast<unsigned char>(c));
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        // A longer run of characters is no digest, so the 65th must be a space. A list without one
        // usable line still reads as an empty manifest, not a failure.
        if (hex && (line.size() == 64 || line[64] == ' '))
            manifest.m_hashes.insert(hash);
    }
    return manifest;
}

std::filesystem::path BuildModulesFile()
{
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (error ? std::filesystem::current_path() : self.parent_path()) / "modules.sha256";
}

const outcome::Result<ModuleManifest>& BuildModules()
{
    // A failed read is kept too, until the process ends.
    static const outcome::Result<ModuleManifest> manifest =
        ModuleManifest::Read(BuildModulesFile());
    return manifest;
}

}  // namespace plat
