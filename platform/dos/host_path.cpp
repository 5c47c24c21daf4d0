/*
 * Turns DOS paths into host paths by parsing them for the calling task and then walking down from
 * the drive's folder one component at a time. ResolveExisting and ResolveForCreate share
 * ResolveGiven, which fetches the current machine, parses the text and hands the result to
 * HostPathOf or HostPathForCreate. The first of these requires an entry for the last component,
 * while the second may return a path at which nothing exists yet. Failure is an empty optional,
 * with the reason in the caller's PathError when one was passed.
 */
#include "dos/host_path.h"

#include "dos/directory_listing.h"
#include "dos/dos_path.h"
#include "dos/name_tunnel.h"

#include <sys/stat.h>

namespace dos {
namespace {

// stat follows links, so a link to a folder counts as a folder; a missing entry or a dangling link
// gives false.
bool IsHostFolder(const std::filesystem::path& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<std::filesystem::path> Fail(PathError* error, PathError reason)
{
    if (error)
        *error = reason;
    return std::nullopt;
}

// The host folder that holds the path's last component.
std::optional<std::filesystem::path> HostFolderOf(const Machine& machine, const DosPath& path,
                                                  PathError* error)
{
    auto folder = machine.DriveRoot(path.DriveLetter());
    if (!folder)
        return Fail(error, PathError::DriveNotMapped);
    // Stops before the last component: for C:\A\B\F.TXT it walks A and B and leaves F.TXT to the
    // caller. With a single component the drive's folder comes back without a check that it
    // exists.
    for (std::size_t i = 0; i + 1 < path.components.size(); ++i) {
        auto next = FindHostEntry(*folder, path.components[i]);
        // A gap in the middle is PathNotFound, not NotFound. OpenDosFile relies on the difference,
        // since it goes on to create a file only after NotFound.
        if (!next || !IsHostFolder(*next))
            return Fail(error, PathError::PathNotFound);
        folder = std::move(next);
    }
    return folder;
}

template <typename Resolve>
std::optional<std::filesystem::path> ResolveGiven(const std::string& dosPath, DosPath* parsed,
                                                  PathError* error, Resolve resolve)
{
    if (error)
        *error = PathError::None;
    const Machine* machine = CurrentMachine();
    if (!machine)
        return Fail(error, PathError::DriveNotMapped);
    // The parser receives the error pointer itself, so a refused path needs no reason set here.
    auto path = ParseDosPath(*machine, CurrentTaskContext(), dosPath, Wildcards::Refused, error);
    if (!path)
        return std::nullopt;
    // Has to run before the move below, which empties the path. The caller gets the parsed form
    // even when this step finds nothing.
    auto host = resolve(*machine, *path, error);
    if (parsed)
        *parsed = std::move(*path);
    return host;
}

}  // namespace

std::optional<std::filesystem::path> HostPathOf(const Machine& machine, const DosPath& path,
                                                PathError* error)
{
    if (error)
        *error = PathError::None;
    // Settled first, because the code further down takes the last component, which a root does not
    // have.
    if (path.IsRoot()) {
        auto root = machine.DriveRoot(path.DriveLetter());
        if (!root)
            return Fail(error, PathError::DriveNotMapped);
        if (!IsHostFolder(*root))
            return Fail(error, PathError::PathNotFound);
        return root;
    }
    auto folder = HostFolderOf(machine, path, error);
    if (!folder)
        return std::nullopt;
    auto entry = FindHostEntry(*folder, path.components.back());
    if (!entry)
        return Fail(error, PathError::NotFound);
    // A trailing backslash names a folder; on a file it names nothing.
    if (path.trailingSeparator && !IsHostFolder(*entry))
        return Fail(error, PathError::PathNotFound);
    return entry;
}

std::optional<std::filesystem::path> HostPathForCreate(const Machine& machine, const DosPath& path,
                                                       PathError* error)
{
    if (error)
        *error = PathError::None;
    if (path.IsRoot())
        return Fail(error, PathError::InvalidName);
    auto folder = HostFolderOf(machine, path, error);
    if (!folder)
        return std::nullopt;
    // Matters for a file directly in the root, where HostFolderOf has walked nothing and so tested
    // nothing.
    if (!IsHostFolder(*folder))
        return Fail(error, PathError::PathNotFound);
    // An entry that already matches wins over a tunneled name, and the plain DOS name is used only
    // when neither is there; otherwise a second host file could appear beside the matching one.
    if (auto existing = FindHostEntry(*folder, path.components.back()))
        return existing;
    if (auto tunneled = TunneledHostPath(*folder, path.components.back()))
        return tunneled;
    return *folder / path.components.back();
}

std::optional<std::filesystem::path> ResolveExisting(const std::string& dosPath, DosPath* parsed,
                                                     PathError* error)
{
    return ResolveGiven(
        dosPath, parsed, error,
        [](const Machine& m, const DosPath& p, PathError* e) { return HostPathOf(m, p, e); });
}

std::optional<std::filesystem::path> ResolveForCreate(const std::string& dosPath, DosPath* parsed,
                                                      PathError* error)
{
    return ResolveGiven(dosPath, parsed, error,
                        [](const Machine& m, const DosPath& p, PathError* e) {
                            return HostPathForCreate(m, p, e);
                        });
}

std::optional<std::filesystem::path> ResolveExisting(const std::string& dosPath, PathError* error)
{
    return ResolveExisting(dosPath, nullptr, error);
}

std::optional<std::filesystem::path> ResolveForCreate(const std::string& dosPath, PathError* error)
{
    return ResolveForCreate(dosPath, nullptr, error);
}

// Stops after parsing and looks up no host entry itself.
std::optional<std::string> FullDosPath(const std::string& path, PathError* error)
{
    if (error)
        *error = PathError::None;
    const Machine* machine = CurrentMachine();
    if (!machine) {
        if (error)
            *error = PathError::DriveNotMapped;
        return std::nullopt;
    }
    auto parsed = ParseDosPath(*machine, CurrentTaskContext(), path, Wildcards::Refused, error);
    if (!parsed)
        return std::nullopt;
    return parsed->ToString();
}

}  // namespace dos
