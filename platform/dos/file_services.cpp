// access, _dos_getfileattr, rename, _rename_over, remove, mkdir, rmdir: the run-time
// library's calls on named files.
#include "dos/alias_store.h"
#include "dos/attributes.h"
#include "dos/dos_api.h"
#include "dos/dos_error.h"
#include "dos/dos_path.h"
#include "dos/drive_boundary.h"
#include "dos/fault_injection.h"
#include "dos/host_file.h"
#include "dos/host_sync.h"
#include "dos/name_tunnel.h"
#include "dos/service_hook.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace dos {
namespace {

enum class EntryKind { Missing, File, Folder };

EntryKind KindOf(const std::filesystem::path& hostPath)
{
    struct stat info {};
    if (::stat(hostPath.c_str(), &info) != 0)
        return EntryKind::Missing;
    return S_ISDIR(info.st_mode) ? EntryKind::Folder : EntryKind::File;
}

bool IsCurrentDirectoryOfTask(const DosPath& path)
{
    const auto& current =
        CurrentTaskContext().currentDirectory[static_cast<std::size_t>(path.drive)];
    std::string directory;
    for (const auto& component : path.components)
        directory += "\\" + component;
    return current == directory;
}

// A renamed entry lasts once both folders that it left and joined are on the disk. The
// rename itself has happened either way, so a folder that cannot be synced does not undo it.
void SyncFoldersOf(const std::filesystem::path& from, const std::filesystem::path& to)
{
    SyncHostFolder(from.parent_path());
    if (to.parent_path() != from.parent_path())
        SyncHostFolder(to.parent_path());
}

// A name that the drive does not find can still be taken on the host: by a link that leads
// out of the drive or nowhere, or by a FIFO, socket or device, which DOS cannot see. Replacing
// it would not be what the program asked for.
bool TakenOffDrive(const char* path)
{
    const auto host = ResolveForCreate(path, nullptr, nullptr);
    if (!host)
        return false;
    UniqueFd entry = OpenOnDrive(*host, O_PATH);
    if (!entry.IsOpen())
        return errno != ENOENT;
    struct stat info {};
    return ::fstat(entry.Get(), &info) != 0 || (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode));
}

// The entry at `from`, DOS name fromName, now is `to`, DOS name toName: the alias of its old
// name is free, and a host name that is not the DOS name it was given (a long name that came
// back, see name_tunnel.h) keeps that DOS name as its alias.
void MovedAlias(const std::filesystem::path& from, const std::string& fromName,
                const std::filesystem::path& to, const std::string& toName)
{
    NoteDeparture(from, fromName);
    ForgetAlias(from);
    ForgetAlias(to);
    if (to.filename() != toName)
        KeepAlias(to, toName);
}

}  // namespace

int access(const char* path, int mode)
{
    if (!path)
        return -1;
    const auto host = ResolveExisting(path);
    if (!host)
        return -1;
    const auto attributes = ReadDosAttributes(*host);
    if (!attributes)
        return -1;
    // Mode 2 (and 6) asks for write permission, which DOS's read-only bit takes away.
    if ((mode & 2) != 0 && (*attributes & _A_RDONLY) != 0)
        return -1;
    return 0;
}

unsigned _dos_getfileattr(const char* path, unsigned* attrib)
{
    if (!path)
        return static_cast<unsigned>(DosError::FileNotFound);
    PathError error = PathError::None;
    const auto host = ResolveExisting(path, &error);
    if (!host) {
        if (error == PathError::NotFound && TakenOffDrive(path))
            return static_cast<unsigned>(DosError::AccessDenied);
        return static_cast<unsigned>(ToDosError(error));
    }
    const auto attributes = ReadDosAttributes(*host);
    if (!attributes)
        return static_cast<unsigned>(DosError::FileNotFound);
    if (attrib)
        *attrib = *attributes;
    return 0;
}

int rename(const char* oldPath, const char* newPath)
{
    NoteServiceCall();
    if (!oldPath || !newPath)
        return -1;
    DosPath source;
    const auto from = ResolveExisting(oldPath, &source, nullptr);
    if (!from || KindOf(*from) == EntryKind::Missing)
        return -1;
    DosPath target;
    PathError targetError = PathError::None;
    // Renaming fails when the new name exists already, read-only or not.
    if (ResolveExisting(newPath, &target, &targetError) || targetError != PathError::NotFound)
        return -1;
    if (TakenOffDrive(newPath))
        return -1;
    const auto to = ResolveForCreate(newPath, &target, nullptr);
    if (!to || source.drive != target.drive || source.IsRoot())
        return -1;
    if (ShouldFail(FileOperation::Rename, source.ToString()))
        return -1;
    CountDiskOperation(FileOperation::Rename, source.ToString());
    // The host has no "fail if the target exists" rename that every file system supports;
    // link-and-unlink gives it for files, and folders were checked just above.
    bool renamed;
    if (KindOf(*from) == EntryKind::File && ::link(from->c_str(), to->c_str()) == 0)
        renamed = ::unlink(from->c_str()) == 0;
    else if (errno == EEXIST)
        return -1;  // taken since the look above: never replaced
    else
        renamed = std::rename(from->c_str(), to->c_str()) == 0;
    if (!renamed)
        return -1;
    MovedAlias(*from, source.components.back(), *to, target.components.back());
    SyncFoldersOf(*from, *to);
    return 0;
}

int _rename_over(const char* oldPath, const char* newPath)
{
    NoteServiceCall();
    if (!oldPath || !newPath)
        return -1;
    DosPath source;
    const auto from = ResolveExisting(oldPath, &source, nullptr);
    if (!from || KindOf(*from) != EntryKind::File)
        return -1;
    DosPath target;
    PathError targetError = PathError::None;
    auto to = ResolveExisting(newPath, &target, &targetError);
    if (to) {
        // What is replaced is removed, so DOS's rules for removing apply to it.
        if (KindOf(*to) != EntryKind::File || IsReadOnly(*to))
            return -1;
    } else {
        if (targetError != PathError::NotFound)
            return -1;
        if (TakenOffDrive(newPath))
            return -1;
        to = ResolveForCreate(newPath, &target, nullptr);
    }
    if (!to || source.drive != target.drive)
        return -1;
    if (ShouldFail(FileOperation::Rename, source.ToString()))
        return -1;
    CountDiskOperation(FileOperation::Rename, source.ToString());
    if (std::rename(from->c_str(), to->c_str()) != 0)
        return -1;
    MovedAlias(*from, source.components.back(), *to, target.components.back());
    SyncFoldersOf(*from, *to);
    return 0;
}

int remove(const char* path)
{
    NoteServiceCall();
    if (!path)
        return -1;
    DosPath parsed;
    const auto host = ResolveExisting(path, &parsed, nullptr);
    if (!host || KindOf(*host) != EntryKind::File || IsReadOnly(*host))
        return -1;
    if (ShouldFail(FileOperation::Remove, parsed.ToString()))
        return -1;
    CountDiskOperation(FileOperation::Remove, parsed.ToString());
    if (::unlink(host->c_str()) != 0)
        return -1;
    NoteDeparture(*host, parsed.components.back());
    ForgetAlias(*host);
    return 0;
}

int unlink(const char* path)
{
    return remove(path);
}

int mkdir(const char* path)
{
    if (!path)
        return -1;
    DosPath parsed;
    PathError error = PathError::None;
    if (ResolveExisting(path, &parsed, &error) || error != PathError::NotFound)
        return -1;
    const auto host = ResolveForCreate(path, &parsed, nullptr);
    if (!host)
        return -1;
    if (ShouldFail(FileOperation::MakeDirectory, parsed.ToString()))
        return -1;
    CountDiskOperation(FileOperation::MakeDirectory, parsed.ToString());
    if (::mkdir(host->c_str(), 0777) != 0)
        return -1;
    if (host->filename() != parsed.components.back())
        KeepAlias(*host, parsed.components.back());
    return 0;
}

int rmdir(const char* path)
{
    if (!path)
        return -1;
    DosPath parsed;
    const auto host = ResolveExisting(path, &parsed, nullptr);
    // DOS will not remove a root, nor the directory that the task stands in.
    if (!host || parsed.IsRoot() || KindOf(*host) != EntryKind::Folder ||
        IsCurrentDirectoryOfTask(parsed))
        return -1;
    if (::rmdir(host->c_str()) != 0)
        return -1;
    NoteDeparture(*host, parsed.components.back());
    ForgetAlias(*host);
    return 0;
}

}  // namespace dos
