/*
 * Flushes a host file or folder to disk with fsync, starting again when a signal interrupts the
 * call; any other error counts as failure.
 */
#include "dos/host_sync.h"

#include "dos/unique_fd.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace dos {

bool SyncHostFile(int fd)
{
    while (::fsync(fd) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

bool SyncHostFolder(const std::filesystem::path& folder)
{
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.IsOpen() && SyncHostFile(fd.Get());
}

}  // namespace dos
