#include "dos/attributes.h"

#include "dos/dos_api.h"

#include <sys/xattr.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace dos {
namespace {

// The stored byte, when the entry has one that reads as a number.
std::optional<unsigned> StoredAttributes(const char* hostPath)
{
    char value[32] = {};
    const auto length = ::getxattr(hostPath, kDosAttributeName, value, sizeof value - 1);
    if (length <= 0)
        return std::nullopt;
    // Some writers store the text with its terminating zero; strtoul stops there anyway.
    char* end = nullptr;
    const unsigned long parsed = std::strtoul(value, &end, 0);
    if (end == value)
        return std::nullopt;
    return static_cast<unsigned>(parsed & 0xFF);
}

}  // namespace

unsigned ReadDosAttributes(const std::filesystem::path& hostPath, const struct stat& info)
{
    return ReadDosAttributes(hostPath.c_str(), hostPath.filename().string(), info);
}

unsigned ReadDosAttributes(const char* hostPath, std::string_view hostName, const struct stat& info)
{
    const bool isFolder = S_ISDIR(info.st_mode);
    unsigned attributes;
    if (const auto stored = StoredAttributes(hostPath)) {
        attributes = *stored & (_A_RDONLY | _A_HIDDEN | _A_SYSTEM | _A_ARCH | _A_SUBDIR);
    } else {
        attributes = isFolder ? _A_SUBDIR : _A_ARCH;
        if (!hostName.empty() && hostName.front() == '.')
            attributes |= _A_HIDDEN;
    }
    // What the entry is on the host decides the directory bit, whatever the byte says.
    attributes = isFolder ? (attributes | _A_SUBDIR) : (attributes & ~_A_SUBDIR);
    if (!isFolder && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        attributes |= _A_RDONLY;
    return attributes;
}

std::optional<unsigned> ReadDosAttributes(const std::filesystem::path& hostPath)
{
    struct stat info {};
    if (::stat(hostPath.c_str(), &info) != 0)
        return std::nullopt;
    return ReadDosAttributes(hostPath, info);
}

bool WriteDosAttributes(const std::filesystem::path& hostPath, unsigned attributes)
{
    char value[8];
    const int length = std::snprintf(value, sizeof value, "0x%02X", attributes & 0xFF);
    return ::setxattr(hostPath.c_str(), kDosAttributeName, value, static_cast<std::size_t>(length), 0) == 0;
}

void MarkArchived(const std::filesystem::path& hostPath)
{
    const auto stored = StoredAttributes(hostPath.c_str());
    if (stored && (*stored & _A_ARCH) == 0)
        WriteDosAttributes(hostPath, *stored | _A_ARCH);
}

}  // namespace dos
