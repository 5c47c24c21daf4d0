/*
 * Turns a path as a program writes it into a drive number and a list of canonical components, and
 * back into text. ParseDosPath settles the drive first, then runs the task's current directory
 * (for a relative path) and the given text through SplitComponents and ApplyParts into one shared
 * list. Whether the file exists is not asked here.
 */
#include "dos/dos_path.h"

#include "upper_case.h"

#include <cctype>

namespace dos {
namespace {

// Returns false so that a bool function can record the reason and fail in one statement;
// ParseDosPath ignores the result and returns nullopt itself.
bool Fail(PathError* error, PathError reason)
{
    if (error)
        *error = reason;
    return false;
}

std::vector<std::string_view> SplitComponents(std::string_view text)
{
    // The parts are views into text, so the caller's string must outlive them.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        auto end = text.find('\\', start);
        if (end == std::string_view::npos)
            end = text.size();
        // An empty part is a doubled (or trailing) backslash: DOS reads it as a single one.
        if (end > start)
            parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Applies the parts of a path to the components it starts from.
bool ApplyParts(const std::vector<std::string_view>& parts, Wildcards lastComponent,
                std::vector<std::string>& components, PathError* error)
{
    // The list may already hold the current directory, which is what ".." climbs: A, B followed by
    // "..\C" gives A, C.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto part = parts[i];
        if (part == ".")
            continue;
        if (part == "..") {
            // DOS refuses a step above the root rather than staying there.
            if (components.empty())
                return Fail(error, PathError::PathNotFound);
            components.pop_back();
            continue;
        }
        // Position alone decides: in "*.TXT\." the pattern is not the last part and is refused,
        // while in "*.TXT\" it still is, since empty parts were dropped.
        const bool isLast = i + 1 == parts.size();
        const auto name = CanonicalShortName(part, isLast ? lastComponent : Wildcards::Refused);
        if (!name)
            return Fail(error, PathError::InvalidName);
        components.push_back(*name);
    }
    return true;
}

}  // namespace

std::string DosPath::ToString() const
{
    std::string text{DriveLetter(), ':'};
    if (components.empty())
        return text + "\\";
    for (const auto& component : components)
        text += "\\" + component;
    return text;
}

DosPath DosPath::Parent() const
{
    DosPath parent = *this;
    parent.trailingSeparator = false;
    if (!parent.components.empty())
        parent.components.pop_back();
    return parent;
}

std::optional<DosPath> ParseDosPath(const Machine& machine, const TaskContext& context,
                                    std::string_view path, Wildcards lastComponent,
                                    PathError* error)
{
    if (error)
        *error = PathError::None;
    if (path.empty()) {
        Fail(error, PathError::NotFound);
        return std::nullopt;
    }
    if (path.size() > kMaxGivenPath) {
        Fail(error, PathError::TooLong);
        return std::nullopt;
    }

    DosPath result;
    std::string_view rest = path;
    if (path.size() >= 2 && path[1] == ':') {
        const auto letter = static_cast<unsigned char>(path[0]);
        // isalpha depends on the locale, so bytes from 0x80 are refused explicitly; drive stays
        // within 0 to 25.
        if (!std::isalpha(letter) || letter >= 0x80) {
            Fail(error, PathError::InvalidName);
            return std::nullopt;
        }
        result.drive = text::UpperAscii(letter) - 'A';
        rest.remove_prefix(2);
    } else {
        // The task counts drives from 1, DosPath from 0; the range check also protects the index
        // into currentDirectory below.
        result.drive = context.currentDrive - 1;
        if (result.drive < 0 || result.drive >= 26) {
            Fail(error, PathError::DriveNotMapped);
            return std::nullopt;
        }
    }
    if (!machine.IsMapped(result.DriveLetter())) {
        Fail(error, PathError::DriveNotMapped);
        return std::nullopt;
    }

    // "C:" alone lands here too and means the current directory of C:; with \A\B current there,
    // "C:..\X" becomes C:\A\X.
    if (rest.empty() || rest.front() != '\\') {
        // Relative: the task's current directory on that drive comes first. It was stored
        // canonical, so its parts need no wildcard allowance.
        const auto& current = context.currentDirectory[static_cast<std::size_t>(result.drive)];
        if (!ApplyParts(SplitComponents(current), Wildcards::Refused, result.components, error))
            return std::nullopt;
    }
    result.trailingSeparator = !rest.empty() && rest.back() == '\\';
    if (!ApplyParts(SplitComponents(rest), lastComponent, result.components, error))
        return std::nullopt;
    // Measured after joining, because a short relative path can grow too long under a deep current
    // directory.
    if (result.ToString().size() > kMaxFullPath) {
        Fail(error, PathError::TooLong);
        return std::nullopt;
    }
    return result;
}

}  // namespace dos
