#include "dos/attributes.h"

#include "dos/dos_api.h"

#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace dos {
namespace {

// getxattrat (Linux 6.13), which the C library does not wrap yet: it reads the attribute of
// an entry by its name in an open folder, sparing the walk of the whole path that getxattr
// takes for every entry of a directory search.
#ifndef SYS_getxattrat
#define SYS_getxattrat 464
#endif

struct XattrArguments {
    std::uint64_t value;
    std::uint32_t size;
    std::uint32_t flags;
};

std::atomic<bool> g_noGetxattrat{false};

std::optional<unsigned> ParseStored(const char* value, ssize_t length)
{
    if (length <= 0)
        return std::nullopt;
    // Some writers store the text with its terminating zero; strtoul stops there anyway.
    char* end = nullptr;
    const unsigned long parsed = std::strtoul(value, &end, 0);
    if (end == value)
        return std::nullopt;
    return static_cast<unsigned>(parsed & 0xFF);
}

// The stored byte, when the entry has one that reads as a number.
std::optional<unsigned> StoredAttributes(const char* hostPath)
{
    char value[32] = {};
    return ParseStored(value, ::getxattr(hostPath, kDosAttributeName, value, sizeof value - 1));
}

// The same for the entry `hostName` of the open folder `folder`; hostPath names the same entry
// for a kernel without getxattrat.
std::optional<unsigned> StoredAttributes(int folder, const char* hostName, const char* hostPath)
{
    char value[32] = {};
    return ParseStored(value, ReadAttributeAt(folder, hostName, hostPath, kDosAttributeName, value,
                                              sizeof value - 1));
}

unsigned AttributesOf(std::optional<unsigned> stored, std::string_view hostName,
                      const struct stat& info)
{
    const bool isFolder = S_ISDIR(info.st_mode);
    unsigned attributes;
    if (stored) {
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

}  // namespace

ssize_t ReadAttributeAt(int folder, const char* hostName, const char* hostPath,
                        const char* attribute, char* value, std::size_t size)
{
    if (folder < 0 || g_noGetxattrat.load(std::memory_order_relaxed))
        return ::getxattr(hostPath, attribute, value, size);
    XattrArguments arguments{reinterpret_cast<std::uintptr_t>(value),
                             static_cast<std::uint32_t>(size), 0};
    const auto length =
        ::syscall(SYS_getxattrat, folder, hostName, 0, attribute, &arguments, sizeof arguments);
    if (length < 0 && (errno == ENOSYS || errno == EPERM)) {
        // No such call here (or a sandbox that forbids it): the whole path from now on.
        g_noGetxattrat.store(true, std::memory_order_relaxed);
        return ::getxattr(hostPath, attribute, value, size);
    }
    return static_cast<ssize_t>(length);
}

unsigned ReadDosAttributes(const std::filesystem::path& hostPath, const struct stat& info)
{
    return ReadDosAttributes(hostPath.c_str(), hostPath.filename().string(), info);
}

unsigned ReadDosAttributes(const char* hostPath, std::string_view hostName, const struct stat& info)
{
    return AttributesOf(StoredAttributes(hostPath), hostName, info);
}

unsigned ReadDosAttributes(int folder, const std::string& hostName, const char* hostPath,
                           const struct stat& info)
{
    return AttributesOf(StoredAttributes(folder, hostName.c_str(), hostPath), hostName, info);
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
    return ::setxattr(hostPath.c_str(), kDosAttributeName, value, static_cast<std::size_t>(length),
                      0) == 0;
}

void MarkArchived(const std::filesystem::path& hostPath)
{
    const auto stored = StoredAttributes(hostPath.c_str());
    if (stored && (*stored & _A_ARCH) == 0)
        WriteDosAttributes(hostPath, *stored | _A_ARCH);
}

}  // namespace dos
