/*
 * Turns drive choices from the command line into drive mappings for one session. A parsed choice
 * names a letter and a host folder or a disk image. Attaching checks the letters of the whole
 * list, opens the images, maps each folder or image mirror into the machine, and then looks for
 * the Windows directory on the mapped drives. The attached drives stay in one table, which the
 * write gate, the descriptions and the hand-over to images read later. One mutex guards this
 * shared state, and the public functions that use it lock it themselves.
 */
#include "dos/outside/outside_drives.h"

#include "dos/directory_listing.h"
#include "dos/fault_injection.h"
#include "dos/outside/image_drive.h"
#include "upper_case.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

namespace dos::outside {

// Whether the drive is mapped outside; the caller holds g_mutex.
bool IsAttached(char letter);

namespace {

namespace fs = std::filesystem;

struct Attached {
    char letter;
    fs::path path;
    std::unique_ptr<ImageDrive> image;  // empty for a folder
};

// Owns the opened images, so the mirrors mapped into the machine keep their ImageDrive after
// attaching.
std::vector<Attached> g_attached;
// Stays set once V: stands for the machine's own C:. A later attach would otherwise map V: to the
// outside C:.
bool g_ownDriveMoved = false;
std::optional<std::string> g_ownWindowsDirectory;
std::mutex g_mutex;

// True when the operation falls on an image that may not be written. Read opens return before the
// lock is taken; paths without a drive letter and drives that are folders give false.
bool Gate(FileOperation operation, const std::string& dosPath)
{
    if (operation == FileOperation::OpenRead || dosPath.size() < 2 || dosPath[1] != ':')
        return false;
    const char letter = text::UpperAscii(dosPath[0]);
    std::lock_guard lock(g_mutex);
    for (auto& drive : g_attached)
        if (drive.letter == letter && drive.image)
            return !drive.image->MayWrite();
    return false;
}

// The host folder of a DOS directory, each name matched without regard to case.
std::optional<fs::path> FindFolder(const Machine& machine, const std::string& directory)
{
    auto folder = machine.DriveRoot(directory[0]);
    if (!folder)
        return std::nullopt;
    std::size_t start = 3;
    while (start < directory.size()) {
        auto end = directory.find('\\', start);
        if (end == std::string::npos)
            end = directory.size();
        auto next = FindHostEntry(*folder, std::string_view(directory).substr(start, end - start));
        struct stat info {};
        if (!next || ::stat(next->c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
            return std::nullopt;
        folder = std::move(next);
        start = end + 1;
    }
    return folder;
}

}  // namespace

outcome::Result<DriveChoice> ParseDriveChoice(std::string_view text)
{
    auto fail = [](std::string reason) {
        return outcome::Fail(outcome::Code::BadInput, std::move(reason));
    };
    // The letter must be A to Z in either case, since its distance from 'A' later indexes a table
    // of 26.
    if (text.size() < 3 || text[1] != '=' || !std::isalpha(static_cast<unsigned char>(text[0])))
        return fail("--drive is LETTER=FOLDER or LETTER=image:FILE[@N], not " + std::string(text));
    DriveChoice choice;
    choice.letter = text::UpperAscii(text[0]);
    std::string_view value = text.substr(2);
    constexpr std::string_view prefix = "image:";
    if (value.starts_with(prefix)) {
        choice.image = true;
        value.remove_prefix(prefix.size());
        // FILE@N names partition N; an @ followed by anything else is part of the file's name.
        if (const auto at = value.rfind('@');
            at != std::string_view::npos && at + 1 < value.size() &&
            value.find_first_not_of("0123456789", at + 1) == std::string_view::npos) {
            const auto digits = value.substr(at + 1);
            const int number = digits.size() > 2 ? 0 : std::stoi(std::string(digits));
            if (number < 1 || number > 4)
                return fail("a partition is a number from 1 to 4, not " + std::string(digits));
            choice.partition = number;
            value = value.substr(0, at);
        }
    }
    // Reached with nothing left by C=image: and also by C=image:@2, where the partition was cut
    // off.
    if (value.empty())
        return fail("--drive " + std::string(1, choice.letter) + "= names no " +
                    (choice.image ? "image" : "folder"));
    // Only makes the path absolute; whether it exists is found out when the drive is attached.
    std::error_code ec;
    choice.path = fs::absolute(fs::path(value), ec).lexically_normal();
    return choice;
}

outcome::Result<> AttachOutsideDrives(Machine& machine, const std::vector<DriveChoice>& drives,
                                      const std::optional<std::string>& windows,
                                      const fs::path& workFolder)
{
    using outcome::Code;
    using outcome::Fail;
    std::lock_guard lock(g_mutex);
    bool chosen[26] = {};
    // A pass over the letters alone, before anything is mapped, so a bad combination leaves the
    // machine as it was.
    for (const auto& choice : drives) {
        const std::string name = std::string(1, choice.letter) + ":";
        if (chosen[choice.letter - 'A'])
            return Fail(Code::BadInput, "drive " + name + " is chosen twice");
        chosen[choice.letter - 'A'] = true;
        if (choice.letter == 'C' && machine.IsMapped('C')) {
            // Searching the whole list also finds a V: that stands after C: in it.
            if (machine.IsMapped(kOwnDriveLetter) || chosen[kOwnDriveLetter - 'A'] ||
                std::any_of(drives.begin(), drives.end(),
                            [](const DriveChoice& d) { return d.letter == kOwnDriveLetter; }))
                return Fail(Code::BadInput, std::string("drive ") + kOwnDriveLetter +
                                                ": is taken, and the machine's own C: needs it "
                                                "while C: is mapped elsewhere");
        }
    }
    for (const auto& choice : drives) {
        const std::string name = std::string(1, choice.letter) + ":";
        Attached attached{choice.letter, choice.path, nullptr};
        fs::path root = choice.path;
        if (choice.image) {
            auto opened =
                ImageDrive::Open(choice.letter, choice.path, choice.partition, workFolder);
            if (!opened) {
                opened.error().message = "drive " + name + " " + opened.error().message;
                return std::unexpected(std::move(opened.error()));
            }
            attached.image = std::move(*opened);
            root = attached.image->Mirror();
        } else {
            struct stat info {};
            if (::stat(choice.path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
                return Fail(Code::NotFound, "drive " + name + " no folder " + choice.path.string(),
                            choice.path);
            std::error_code ec;
            root = fs::canonical(choice.path, ec);
            // The resolved path replaces the given one, so descriptions and errors name the real
            // folder.
            attached.path = root;
        }
        // Must come before C: is mapped below, while DriveRoot('C') still gives the machine's own
        // folder.
        if (choice.letter == 'C' && machine.IsMapped('C') && !g_ownDriveMoved) {
            machine.MapDrive(kOwnDriveLetter, machine.DriveRoot('C'));
            g_ownDriveMoved = true;
        }
        machine.MapDrive(choice.letter, root);
        g_attached.push_back(std::move(attached));
    }
    // A copy of the directory as it was before --windows replaces it; the machine's own one is
    // worked out from it at the end.
    const std::string machineWindows = machine.WindowsDirectory();
    if (windows) {
        const std::string& given = *windows;
        if (given.size() < 3 || !std::isalpha(static_cast<unsigned char>(given[0])) ||
            given[1] != ':' || given[2] != '\\')
            return Fail(Code::BadInput,
                        "--windows is a full DOS path such as C:\\WINDOWS, not " + given);
        machine.SetWindowsDirectory(given);
    }
    const std::string& directory = machine.WindowsDirectory();
    const char windowsDrive = text::UpperAscii(directory[0]);
    // Only an attached drive that carries the Windows directory is searched. If the directory lies
    // on another drive, nothing is checked here.
    for (const auto& drive : g_attached) {
        if (drive.letter != windowsDrive || FindFolder(machine, directory))
            continue;
        return Fail(Code::NotFound,
                    "drive " + std::string(1, drive.letter) + ": (" + drive.path.string() +
                        ") holds no Windows directory: " + directory +
                        " was looked for (name another with --windows, such as --windows "
                        "C:\\WIN31)",
                    drive.path);
    }
    // C:\WINDOWS becomes V:\WINDOWS: the letter changes and the rest is kept. IsAttached is called
    // because g_mutex is already held, and IsOutsideDrive would lock it a second time.
    if (g_ownDriveMoved && text::UpperAscii(machineWindows[0]) == 'C' && IsAttached(windowsDrive))
        g_ownWindowsDirectory = kOwnDriveLetter + machineWindows.substr(1);
    // Armed last, after every check has passed.
    SetWriteGate(Gate);
    return {};
}

std::vector<std::string> DescribeOutsideDrives()
{
    std::lock_guard lock(g_mutex);
    std::vector<std::string> lines;
    for (const auto& drive : g_attached) {
        std::string line = "drive " + std::string(1, drive.letter) + ": is ";
        if (drive.image) {
            line += "the disk image " + drive.image->Image().string();
            if (drive.image->Partition() > 0)
                line += " (partition " + std::to_string(drive.image->Partition()) + ")";
        } else {
            line += "the folder " + drive.path.string();
        }
        line += " for this session";
        if (drive.letter == 'C' && g_ownDriveMoved)
            line += std::string("; the machine's own C: is ") + kOwnDriveLetter + ":";
        lines.push_back(line);
    }
    return lines;
}

std::optional<std::string> OwnWindowsDirectory()
{
    std::lock_guard lock(g_mutex);
    return g_ownWindowsDirectory;
}

bool IsOutsideDrive(char letter)
{
    std::lock_guard lock(g_mutex);
    return IsAttached(letter);
}

bool IsAttached(char letter)
{
    // The table holds capital letters, so the argument is raised to match either case.
    for (const auto& drive : g_attached)
        if (drive.letter == text::UpperAscii(letter))
            return true;
    return false;
}

void SynchronizeOutsideDrives()
{
    std::lock_guard lock(g_mutex);
    // Folders need no hand-over, as the machine is mapped straight onto them.
    for (auto& drive : g_attached)
        if (drive.image)
            drive.image->Synchronize();
}

}  // namespace dos::outside
