#include "lz/lz_handles.h"

#include <fcntl.h>

#include <map>
#include <mutex>

namespace lz {
namespace {

std::mutex g_mutex;
std::map<int, LzFile> g_files;

}  // namespace

// Windows' LZOpenFile gives a file that is not compressed the DOS handle itself, and programs
// pass it to the run-time library's handle calls (_commit, _dos_getftime). Here every file is
// handed out by its host descriptor, which is what those calls take as the DOS handle.
int AddHandle(LzFile file)
{
    // Never 0: a program that tests a handle for zero before it tests for a negative one would
    // take that file for a failure.
    if (file.fd.Get() == 0)
        file.fd = dos::UniqueFd(::fcntl(file.fd.Get(), F_DUPFD_CLOEXEC, 1));
    if (!file.fd.IsOpen())
        return -1;
    const int handle = file.fd.Get();
    std::lock_guard lock(g_mutex);
    g_files.insert_or_assign(handle, std::move(file));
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
