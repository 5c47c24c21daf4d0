/*
 * Opens host paths so that resolving them cannot lead out of a given root folder. OpenOnDrive
 * chooses the root and hands the rest of the path to OpenBeneath, which asks openat2 or, when that
 * is unavailable or switched off, walks the components itself and refuses links. StaysOnDrive only
 * tests whether such an open succeeds. A failed open leaves its reason in errno.
 */
#include "dos/drive_boundary.h"

#include "dos/machine.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <vector>

namespace dos {
namespace {

namespace fs = std::filesystem;

std::atomic<bool> g_withoutOpenat2{false};

// "/m/drive_c/" and "/m/drive_c" are the same folder.
fs::path WithoutTrailingSeparator(fs::path path)
{
    // A trailing slash makes an empty last component, which Holds would compare with a real name
    // and so miss the match. The first test leaves "/" as it is.
    if (path.has_relative_path() && path.filename().empty())
        path = path.parent_path();
    return path;
}

// Compares whole components, so /m/c does not hold /m/cd/x as a plain text prefix would. A folder
// holds itself.
bool Holds(const fs::path& folder, const fs::path& path)
{
    auto f = folder.begin();
    auto p = path.begin();
    for (; f != folder.end(); ++f, ++p) {
        if (p == path.end() || *f != *p)
            return false;
    }
    return true;
}

// The kernel lacks openat2 (or a sandbox forbids it): the caller resolves by itself.
constexpr int kNoOpenat2 = -2;

int OpenWithOpenat2(int rootFd, const fs::path& relative, int flags, mode_t mode)
{
    open_how how{};
    how.flags = static_cast<unsigned long long>(flags | O_CLOEXEC);
    // openat2 fails with EINVAL on a nonzero mode when nothing is to be created, where open would
    // ignore it. O_TMPFILE consists of several bits, hence the comparison with the whole mask.
    how.mode = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? mode : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const long fd = ::syscall(SYS_openat2, rootFd, relative.c_str(), &how, sizeof how);
        if (fd >= 0)
            return static_cast<int>(fd);
        // A rename elsewhere in the tree while resolving: the kernel asks to try again.
        if (errno != EAGAIN)
            break;
    }
    // An EPERM with some other cause also leads to the walk, which then reports its own result.
    return errno == ENOSYS || errno == EPERM ? kNoOpenat2 : -1;
}

bool IsLink(int folderFd, const char* name)
{
    struct stat info {};
    return ::fstatat(folderFd, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
}

// Without openat2: one component at a time, and no symbolic link anywhere.
int OpenWithoutLinks(int rootFd, const fs::path& relative, int flags, mode_t mode)
{
    std::vector<std::string> parts;
    for (const auto& part : relative) {
        const std::string name = part.string();
        if (name.empty() || name == ".")
            continue;
        // ".." is refused even where it would stay inside. An absolute part must not reach openat,
        // which would ignore the folder descriptor.
        if (name == ".." || part.is_absolute()) {
            errno = EXDEV;
            return -1;
        }
        parts.push_back(name);
    }
    // A duplicate, so that the walk can replace its folder at each level while rootFd stays with
    // the caller.
    UniqueFd folder(::fcntl(rootFd, F_DUPFD_CLOEXEC, 0));
    if (!folder.IsOpen())
        return -1;
    if (parts.empty())
        return ::openat(folder.Get(), ".", flags | O_CLOEXEC, mode);
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        UniqueFd next(::openat(folder.Get(), parts[i].c_str(),
                               O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next.IsOpen()) {
            // With O_DIRECTORY a link fails as "not a directory"; this tells the caller that a
            // link was the cause.
            if (IsLink(folder.Get(), parts[i].c_str()))
                errno = ELOOP;
            return -1;
        }
        folder = std::move(next);
    }
    const char* last = parts.back().c_str();
    const int fd = ::openat(folder.Get(), last, flags | O_NOFOLLOW | O_CLOEXEC, mode);
    // O_PATH with O_NOFOLLOW opens the link itself rather than failing.
    if (fd >= 0 && (flags & O_PATH) != 0) {
        struct stat info {};
        if (::fstat(fd, &info) != 0 || S_ISLNK(info.st_mode)) {
            ::close(fd);
            // Set after close, which may itself change errno.
            errno = ELOOP;
            return -1;
        }
    }
    return fd;
}

}  // namespace

void ResolveWithoutOpenat2(bool without)
{
    g_withoutOpenat2.store(without);
}

UniqueFd OpenBeneath(const fs::path& root, const fs::path& relative, int flags, mode_t mode)
{
    UniqueFd rootFd(::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!rootFd.IsOpen())
        return UniqueFd();
    // The root itself is asked for as ".", since an empty path would fail with ENOENT.
    const fs::path path = relative.empty() ? fs::path(".") : relative;
    int fd =
        g_withoutOpenat2.load() ? kNoOpenat2 : OpenWithOpenat2(rootFd.Get(), path, flags, mode);
    if (fd == kNoOpenat2)
        fd = OpenWithoutLinks(rootFd.Get(), path, flags, mode);
    if (fd < 0) {
        // Closing rootFd may overwrite errno, so the reason is kept across it.
        const int error = errno;
        rootFd.Reset();
        errno = error;
        return UniqueFd();
    }
    // The lowest free number, as open(2) gives: programs see host descriptors as DOS handles.
    rootFd.Reset();
    UniqueFd opened(fd);
    // If rootFd had 5 and the file got 6, then 5 is free again by now: the duplicate takes 5 and 6
    // is closed. A duplicate with a higher number is dropped, and if duplicating fails the first
    // descriptor serves.
    const int lower = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (lower >= 0 && lower < fd)
        opened.Reset(lower);
    else if (lower >= 0)
        ::close(lower);
    return opened;
}

UniqueFd OpenOnDrive(const fs::path& hostPath, int flags, mode_t mode)
{
    fs::path root;
    if (const Machine* machine = CurrentMachine()) {
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            const auto drive = machine->DriveRoot(letter);
            if (!drive)
                continue;
            // All folders that hold the path are prefixes of it, so the longest text is the
            // deepest folder.
            fs::path folder = WithoutTrailingSeparator(*drive);
            // Drives may nest: the deepest folder that holds the path bounds it.
            if (Holds(folder, hostPath) && folder.native().size() > root.native().size())
                root = std::move(folder);
        }
    }
    if (root.empty())
        root = hostPath.parent_path();
    // Worked out from the text alone, without following links; it is "." when the path is the root
    // itself.
    return OpenBeneath(root, hostPath.lexically_relative(root), flags, mode);
}

bool StaysOnDrive(const fs::path& hostPath)
{
    // O_PATH needs no read permission on the entry and does not block on a FIFO.
    return OpenOnDrive(hostPath, O_PATH).IsOpen();
}

}  // namespace dos
