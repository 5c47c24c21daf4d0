/*
 * Reads machine.ini into a Machine, which maps drive letters to host folders and holds the Windows
 * directory, and keeps the pointer to the machine currently in use. Open goes through the file
 * line by line and gives up at the first bad one, naming the file and line in most errors. A
 * session may then change the result with MapDrive and SetWindowsDirectory before or after
 * SetCurrentMachine publishes it; CurrentMachine returns null until that has happened.
 */
#include "dos/machine.h"

#include "dos/drive_boundary.h"
#include "upper_case.h"

#include <fcntl.h>

#include <atomic>
#include <cctype>
#include <fstream>
#include <string_view>
#include <system_error>

namespace dos {
namespace {

std::string_view Trim(std::string_view text)
{
    constexpr std::string_view blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    // Text of blanks alone has no first character to cut from, so it gives an empty view.
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// "C:\WINDOWS\" and "c:\windows" both give "C:\WINDOWS"; a root keeps its backslash.
std::string NormalizeWindowsDirectory(std::string_view text)
{
    std::string directory = text::UpperAscii(text);
    // The limit of 3 keeps "C:\" whole, while "C:\WINDOWS\\" loses both of its closing
    // backslashes.
    while (directory.size() > 3 && directory.back() == '\\')
        directory.pop_back();
    return directory;
}

// Not owned: whoever sets it keeps the Machine alive while it is in use. The atomic covers the
// pointer, not the contents of the Machine behind it.
std::atomic<const Machine*> g_currentMachine{nullptr};

// A byte that no folder name can hold: the C library would end the name there, or the byte is
// a control character that only a damaged file puts into a name.
std::optional<unsigned char> ForbiddenNameByte(std::string_view value)
{
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there and
    // pass for a control character.
    for (char c : value)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return static_cast<unsigned char>(c);
    return std::nullopt;
}

// The high half of the byte picks the first digit and the low half the second, so 31 gives "0x1F".
std::string HexByte(unsigned char byte)
{
    constexpr char digits[] = "0123456789ABCDEF";
    return std::string("0x") + digits[byte >> 4] + digits[byte & 0xF];
}

}  // namespace

outcome::Result<Machine> Machine::Open(const std::filesystem::path& dir)
{
    std::error_code ec;
    // Made absolute so that the drive folders built on it do not depend on the process's working
    // directory later.
    const auto folder = std::filesystem::absolute(dir, ec).lexically_normal();
    const auto iniPath = folder / "machine.ini";
    std::ifstream ini(iniPath);
    if (!ini)
        return outcome::Fail(outcome::Code::NotFound, "no machine.ini in " + folder.string(),
                             iniPath);

    Machine machine;
    machine.m_folder = folder;
    // Stands when the file has no directory line under [windows].
    machine.m_windowsDirectory = "C:\\WINDOWS";
    std::string section;
    std::string line;
    int lineNumber = 0;
    // The line that mapped each letter, A at index 0. Lines count from 1, so 0 means not mapped
    // yet.
    int mappedOnLine[26] = {};
    auto where = [&] { return iniPath.string() + ":" + std::to_string(lineNumber) + ": "; };
    auto fail = [&](std::string message) {
        return outcome::Fail(outcome::Code::BadInput, std::move(message), iniPath, lineNumber);
    };
    while (std::getline(ini, line)) {
        ++lineNumber;
        // Editors on other systems may start the file with a UTF-8 byte-order mark.
        constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
        if (lineNumber == 1 && std::string_view(line).starts_with(byteOrderMark))
            line.erase(0, byteOrderMark.size());
        const auto text = Trim(line);
        if (text.empty() || text.front() == ';' || text.front() == '#')
            continue;
        if (text.front() == '[') {
            // For "[drives]" the bracket is at 7, so 6 characters from position 1 are taken.
            // Without a closing bracket the rest of the line is the name.
            const auto close = text.find(']');
            section = text::UpperAscii(Trim(text.substr(
                1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
            continue;
        }
        const auto equals = text.find('=');
        // Checked before the section is looked at, so even a section that is otherwise ignored
        // must hold KEY=VALUE lines.
        if (equals == std::string_view::npos)
            return fail(where() + "expected KEY=VALUE");
        const auto key = text::UpperAscii(Trim(text.substr(0, equals)));
        const auto value = Trim(text.substr(equals + 1));
        if (section == "DRIVES") {
            if (key.size() != 1 || key[0] < 'A' || key[0] > 'Z')
                return fail(where() + "drive letter expected, got " + key);
            const auto index = static_cast<std::size_t>(key[0] - 'A');
            if (mappedOnLine[index] != 0)
                return fail(where() + "drive " + key + " is mapped twice (first on line " +
                            std::to_string(mappedOnLine[index]) + ")");
            if (const auto byte = ForbiddenNameByte(value))
                return fail(where() + "the folder of drive " + key + " holds the byte " +
                            HexByte(*byte) + ", which cannot be in a folder name");
            mappedOnLine[index] = lineNumber;
            // Joining with an absolute value drops the machine folder: under /m, "drive_c" gives
            // /m/drive_c but "/data/c" stays /data/c.
            const auto root = (folder / std::filesystem::path(value)).lexically_normal();
            // An empty value needs its own test, since joining it yields the machine folder
            // itself, which does exist.
            if (value.empty() || !std::filesystem::is_directory(root, ec))
                return outcome::Fail(
                    outcome::Code::NotFound,
                    "drive " + key + ": folder " + root.string() + " does not exist", root);
            // A folder named relative to the machine stays inside it, links and all: only the
            // user's own choice of an absolute folder leads elsewhere.
            if (std::filesystem::path(value).is_relative() &&
                !OpenBeneath(folder, std::filesystem::path(value), O_PATH | O_DIRECTORY).IsOpen())
                return fail(where() + "the folder of drive " + key + " (" + std::string(value) +
                            ") leads outside the machine folder; name a folder elsewhere by "
                            "its absolute path");
            machine.m_drives[index] = root;
        } else if (section == "WINDOWS" && key == "DIRECTORY") {
            if (const auto byte = ForbiddenNameByte(value))
                return fail(where() + "the Windows directory holds the byte " + HexByte(*byte) +
                            ", which cannot be in a folder name");
            machine.m_windowsDirectory = NormalizeWindowsDirectory(value);
        }
    }
    // Reached by an empty file or one without a [drives] section.
    if (machine.MappedDriveCount() == 0)
        return outcome::Fail(outcome::Code::BadInput, iniPath.string() + " maps no drive", iniPath);
    return machine;
}

std::optional<std::filesystem::path> Machine::DriveRoot(char letter) const
{
    // 'c' and 'C' both give 2. Other characters fall outside 0 to 25, as '1' does with -16, and
    // are refused before the array is touched.
    const int index = text::UpperAscii(letter) - 'A';
    if (index < 0 || index >= 26)
        return std::nullopt;
    return m_drives[static_cast<std::size_t>(index)];
}

int Machine::MappedDriveCount() const
{
    int count = 0;
    for (const auto& drive : m_drives)
        count += drive.has_value() ? 1 : 0;
    return count;
}

// Replaces whatever the letter had before and takes the root as given; a character that is no
// drive letter changes nothing.
void Machine::MapDrive(char letter, std::optional<std::filesystem::path> root)
{
    const int index = text::UpperAscii(letter) - 'A';
    if (index >= 0 && index < 26)
        m_drives[static_cast<std::size_t>(index)] = std::move(root);
}

void Machine::SetWindowsDirectory(std::string_view directory)
{
    m_windowsDirectory = NormalizeWindowsDirectory(directory);
}

void SetCurrentMachine(const Machine* machine)
{
    g_currentMachine.store(machine);
}

const Machine* CurrentMachine()
{
    return g_currentMachine.load();
}

}  // namespace dos
