// A drive's folder is a boundary: no DOS path reaches, for reading or writing, anything outside
// the folder of its drive. A symbolic link inside a drive counts only when it leads to something
// inside the same drive (Linux's openat2 with RESOLVE_BENEATH resolves it so); where the kernel
// has no openat2, every link is refused. A link that leads out, or nowhere, is no entry of the
// drive: the directory search does not list it, no path goes through it, and no file can be
// created through it.
#pragma once

#include "dos/unique_fd.h"

#include <sys/types.h>

#include <filesystem>

namespace dos {

// open(2) of `relative` beneath the folder `root`, with every component resolved inside it.
// Not open, with errno set, when it cannot be: EXDEV or ELOOP for a link that leads out.
UniqueFd OpenBeneath(const std::filesystem::path& root, const std::filesystem::path& relative,
                     int flags, mode_t mode = 0);

// The same for a host path of a drive of the current machine, beneath the folder of the drive
// that holds it (a path on no drive is held by its own folder).
UniqueFd OpenOnDrive(const std::filesystem::path& hostPath, int flags, mode_t mode = 0);

// Whether the entry (a symbolic link, say) leads to something that exists inside its drive.
bool StaysOnDrive(const std::filesystem::path& hostPath);

// For tests: resolves as on a kernel without openat2.
void ResolveWithoutOpenat2(bool without);

}  // namespace dos
