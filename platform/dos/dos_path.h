// DOS paths taken apart: drive and components, resolved against a task's current drive and
// directories, "." and ".." applied, each component in its canonical upper-case form.
#pragma once

#include "dos/dos_name.h"
#include "dos/host_path.h"
#include "dos/machine.h"
#include "dos/task_context.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

// DOS keeps a full path in 128 bytes with its terminating zero.
constexpr std::size_t kMaxFullPath = 127;
// A path as a program gives it may be somewhat longer ("..\" steps that the full form loses).
constexpr std::size_t kMaxGivenPath = 143;

struct DosPath {
    int drive = 0;  // 0 = A:
    std::vector<std::string> components;
    // The path was written with a backslash at its end: it names a folder.
    bool trailingSeparator = false;

    bool IsRoot() const { return components.empty(); }
    char DriveLetter() const { return static_cast<char>('A' + drive); }
    // "C:\VARNOCK\README.TXT", "C:\" for a root.
    std::string ToString() const;
    DosPath Parent() const;
};

// Wildcards are allowed only in the last component (the directory search's pattern).
std::optional<DosPath> ParseDosPath(const Machine& machine, const TaskContext& context,
                                    std::string_view path,
                                    Wildcards lastComponent = Wildcards::Refused,
                                    PathError* error = nullptr);

}  // namespace dos

namespace dos {

// The host path of an existing entry.
std::optional<std::filesystem::path> HostPathOf(const Machine& machine, const DosPath& path,
                                                PathError* error = nullptr);
// The host path at which the entry would be created (or the existing entry's).
std::optional<std::filesystem::path> HostPathForCreate(const Machine& machine, const DosPath& path,
                                                       PathError* error = nullptr);

// The same for a path as a program gives it, on the current machine and the calling task's
// context, with the parsed form in *parsed.
std::optional<std::filesystem::path> ResolveExisting(const std::string& dosPath, DosPath* parsed,
                                                     PathError* error);
std::optional<std::filesystem::path> ResolveForCreate(const std::string& dosPath, DosPath* parsed,
                                                      PathError* error);

}  // namespace dos
