#include "lz/lz_handles.h"

#include <map>
#include <mutex>

namespace lz {
namespace {

// Handles start at 1: a program that tests a handle for zero before it tests for a
// negative one would otherwise take the first file for a failure.
constexpr int kFirstHandle = 1;

std::mutex g_mutex;
std::map<int, LzFile> g_files;

}  // namespace

int AddHandle(LzFile file)
{
    std::lock_guard lock(g_mutex);
    int handle = kFirstHandle;
    for (const auto& [used, unused] : g_files) {
        if (used != handle)
            break;
        ++handle;
    }
    g_files.emplace(handle, std::move(file));
    return handle;
}

std::optional<LzFileView> LookUpHandle(int handle)
{
    std::lock_guard lock(g_mutex);
    const auto found = g_files.find(handle);
    if (found == g_files.end())
        return std::nullopt;
    return LzFileView{found->second.fd.Get(), found->second.dosPath, found->second.canWrite};
}

bool RemoveHandle(int handle)
{
    std::lock_guard lock(g_mutex);
    return g_files.erase(handle) == 1;
}

std::size_t OpenHandleCount()
{
    std::lock_guard lock(g_mutex);
    return g_files.size();
}

}  // namespace lz
