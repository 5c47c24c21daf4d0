/*
 * Builds a new machine folder from an image in two passes: CopyTree copies the folders and files,
 * then ApplyAttributeList sets the DOS attributes named in the image's list, if it has one. The
 * second pass opens the copy as a Machine, so the list can name files by DOS path. MakeMachine
 * checks both folders first and returns the first failure it meets.
 */
#include "dos/attributes.h"
#include "dos/dos_path.h"
#include "dos/machine.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace dos {
namespace {

// The image lists, one a line, the DOS attributes that git cannot carry: "C:\IO.SYS 0x27".
constexpr const char* kAttributeList = "attributes.lst";
// Git keeps no empty folder: the image holds one of these in each, and the machine none.
constexpr const char* kFolderPlaceholder = ".keep";

using outcome::Code;
using outcome::Fail;

outcome::Result<> CopyTree(const std::filesystem::path& image, const std::filesystem::path& dir)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec)
        return Fail(Code::HostIo, "cannot create " + dir.string() + ": " + ec.message(), dir);
    // The iterator yields a folder before its contents, so each target's parent is already there.
    // A failed step also ends the loop through ec, which is why ec is tested again afterwards.
    for (fs::recursive_directory_iterator it(image, ec), end; !ec && it != end; it.increment(ec)) {
        const auto relative = it->path().lexically_relative(image);
        // The list is compared by its whole relative path, so only the one at the top of the image
        // is skipped; the placeholder is skipped at any depth.
        if (relative == kAttributeList || relative.filename() == kFolderPlaceholder)
            continue;
        const auto target = dir / relative;
        // An entry that is neither a folder nor a regular file, such as a FIFO, is passed over
        // without an error.
        if (it->is_directory(ec)) {
            fs::create_directory(target, ec);
        } else if (it->is_regular_file(ec)) {
            fs::copy_file(it->path(), target, ec);
            // The image's times are the files' dates on the new machine too.
            if (!ec)
                fs::last_write_time(target, fs::last_write_time(it->path()), ec);
        }
        if (ec)
            return Fail(Code::HostIo, "cannot copy " + it->path().string() + ": " + ec.message(),
                        it->path());
    }
    if (ec)
        return Fail(Code::HostIo, "cannot read " + image.string() + ": " + ec.message(), image);
    return {};
}

outcome::Result<> ApplyAttributeList(const std::filesystem::path& list,
                                     const std::filesystem::path& dir)
{
    std::ifstream in(list);
    if (!in)
        return Fail(Code::HostIo, "cannot read " + list.string(), list);
    // The new machine is handed to the parser directly, so the session's current machine plays no
    // part. A faulty machine.ini in the image shows up here as this call's error.
    const auto machine = Machine::Open(dir);
    if (!machine)
        return std::unexpected(machine.error());
    const TaskContext context;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        // getline leaves the carriage return of a CRLF line in place.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Fields are split at white space, so a listed path cannot contain a blank, and text after
        // the second field is ignored.
        std::istringstream fields(line);
        std::string dosPath;
        std::string value;
        if (!(fields >> dosPath) || dosPath.front() == '#' || dosPath.front() == ';')
            continue;
        const auto where = list.string() + ":" + std::to_string(lineNumber);
        char* end = nullptr;
        if (!(fields >> value))
            return Fail(Code::BadInput, where + ": attribute value missing", list, lineNumber);
        // Base 0 lets the prefix choose the notation: "0x27", "39" and "047" all give 39. Text
        // left over after the number, as in "0x27z", is caught through end.
        const unsigned long attributes = std::strtoul(value.c_str(), &end, 0);
        if (*end != '\0' || attributes > 0xFF)
            return Fail(Code::BadInput, where + ": bad attribute value " + value, list, lineNumber);
        const auto parsed = ParseDosPath(*machine, context, dosPath);
        const auto host = parsed ? HostPathOf(*machine, *parsed) : std::nullopt;
        if (!host)
            return Fail(Code::NotFound, where + ": no such file " + dosPath, list, lineNumber);
        // errno is examined straight after the call, before anything else can overwrite it.
        if (!WriteDosAttributes(*host, static_cast<unsigned>(attributes))) {
            // A host file system without user extended attributes keeps the defaults.
            if (errno == ENOTSUP || errno == EOPNOTSUPP)
                return {};
            return Fail(Code::HostIo, where + ": cannot set the attributes of " + host->string(),
                        *host);
        }
    }
    return {};
}

}  // namespace

outcome::Result<> MakeMachine(const std::filesystem::path& image, const std::filesystem::path& dir)
{
    std::error_code ec;
    if (!std::filesystem::is_directory(image, ec))
        return Fail(Code::NotFound, "no machine image in " + image.string(), image);
    // When the check itself fails, the folder counts as existing, so nothing is written to a place
    // whose state is unknown.
    if (std::filesystem::exists(dir, ec) || ec)
        return Fail(Code::Exists, dir.string() + " exists already", dir);
    // Comes before the list, because the attributes are set on the copied files.
    if (auto copied = CopyTree(image, dir); !copied)
        return copied;
    const auto list = image / kAttributeList;
    if (std::filesystem::exists(list, ec))
        return ApplyAttributeList(list, dir);
    return {};
}

}  // namespace dos
