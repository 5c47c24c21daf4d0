#include "dos/host_file.h"

#include "dos/alias_store.h"
#include "dos/attributes.h"
#include "dos/dos_api.h"
#include "dos/dos_path.h"
#include "dos/drive_boundary.h"
#include "dos/fault_injection.h"
#include "dos/service_hook.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace dos {
namespace {

std::optional<OpenedFile> Fail(DosError* error, DosError reason)
{
    if (error)
        *error = reason;
    return std::nullopt;
}

bool Writes(OpenMode mode)
{
    return mode != OpenMode::ReadExisting;
}

bool MayCreate(OpenMode mode)
{
    return mode == OpenMode::CreateTruncate || mode == OpenMode::ReadWriteCreateTruncate ||
           mode == OpenMode::Append || mode == OpenMode::ReadAppend;
}

int HostFlags(OpenMode mode)
{
    switch (mode) {
        case OpenMode::ReadExisting:
            return O_RDONLY;
        case OpenMode::ReadWriteExisting:
            return O_RDWR;
        case OpenMode::WriteExisting:
            return O_WRONLY;
        case OpenMode::CreateTruncate:
            return O_WRONLY | O_CREAT | O_TRUNC;
        case OpenMode::ReadWriteCreateTruncate:
            return O_RDWR | O_CREAT | O_TRUNC;
        case OpenMode::Append:
            return O_WRONLY | O_CREAT | O_APPEND;
        case OpenMode::ReadAppend:
            return O_RDWR | O_CREAT | O_APPEND;
    }
    return O_RDONLY;
}

DosError FromErrno(int error)
{
    switch (error) {
        case ENOENT:
            return DosError::FileNotFound;
        case ENOTDIR:
            return DosError::PathNotFound;
        default:
            return DosError::AccessDenied;
    }
}

}  // namespace

bool IsReadOnly(const std::filesystem::path& hostPath)
{
    const auto attributes = ReadDosAttributes(hostPath);
    return attributes && (*attributes & _A_RDONLY) != 0;
}

std::optional<OpenedFile> OpenDosFile(const std::string& dosPath, OpenMode mode, DosError* error)
{
    NoteServiceCall();
    if (error)
        *error = DosError::None;
    DosPath parsed;
    PathError pathError = PathError::None;
    auto host = ResolveExisting(dosPath, &parsed, &pathError);
    if (!host) {
        if (pathError != PathError::NotFound || !MayCreate(mode))
            return Fail(error, ToDosError(pathError));
        host = ResolveForCreate(dosPath, &parsed, &pathError);
        if (!host)
            return Fail(error, ToDosError(pathError));
    }
    // "FILE.TXT\" names a folder, which is never a file to open.
    if (parsed.trailingSeparator)
        return Fail(error, DosError::PathNotFound);
    const auto fullPath = parsed.ToString();
    if (ShouldFail(Writes(mode) ? FileOperation::OpenWrite : FileOperation::OpenRead, fullPath))
        return Fail(error, DosError::AccessDenied);

    // Only through the drive's folder: a link that leads out of the drive is refused, also one
    // that leads nowhere (creating through it would make the file it names).
    UniqueFd entry = OpenOnDrive(*host, O_PATH);
    if (!entry.IsOpen() && errno != ENOENT)
        return Fail(error, DosError::AccessDenied);
    struct stat info {};
    const bool exists = entry.IsOpen() && ::fstat(entry.Get(), &info) == 0;
    // Only a regular file is a file: a folder, FIFO, socket or device is never opened (a FIFO
    // would block the session until someone writes to it, a device read without end).
    if (exists && !S_ISREG(info.st_mode))
        return Fail(error, DosError::AccessDenied);
    // DOS refuses to write a read-only file whoever asks; the host would let root do it.
    if (exists && Writes(mode) && (ReadDosAttributes(*host, info) & _A_RDONLY) != 0)
        return Fail(error, DosError::AccessDenied);
    entry.Reset();

    if (Writes(mode))
        CountDiskOperation(FileOperation::OpenWrite, fullPath);
    // Non-blocking, and the type checked on the descriptor: an entry swapped for a FIFO since
    // the look above is caught here rather than hanging the open.
    UniqueFd fd = OpenOnDrive(*host, HostFlags(mode) | O_NONBLOCK, 0666);
    if (!fd.IsOpen())
        return Fail(error, FromErrno(errno));
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return Fail(error, DosError::AccessDenied);
    ::fcntl(fd.Get(), F_SETFL, ::fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK);
    if (!exists && host->filename() != parsed.components.back())
        KeepAlias(*host, parsed.components.back());
    if (Writes(mode))
        MarkArchived(*host);
    return OpenedFile{std::move(fd), fullPath, std::move(*host)};
}

}  // namespace dos
