// A machine: a host folder that holds machine.ini and one host folder per mapped drive.
//
//   MACHINE/machine.ini    [drives]  A=disk  C=drive_c  D=drive_d   (relative to MACHINE)
//                          [windows] directory=C:\WINDOWS
#pragma once

#include "outcome.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace dos {

class Machine {
public:
    // Reads DIR/machine.ini; the error says why when the folder is no machine.
    static outcome::Result<Machine> Open(const std::filesystem::path& dir);

    const std::filesystem::path& Folder() const { return m_folder; }
    // The host folder of a drive letter ('A'..'Z', either case), or empty when unmapped.
    std::optional<std::filesystem::path> DriveRoot(char letter) const;
    bool IsMapped(char letter) const { return DriveRoot(letter).has_value(); }
    int MappedDriveCount() const;
    // "C:\WINDOWS" as machine.ini gives it, in upper case and without a trailing backslash.
    const std::string& WindowsDirectory() const { return m_windowsDirectory; }

    // For a session that maps a drive to a folder elsewhere (see outside/outside_drives.h):
    // the drive now answers from `root`, or is unmapped when it is empty.
    void MapDrive(char letter, std::optional<std::filesystem::path> root);
    // "C:\WIN31" given by the user, normalized as machine.ini's value is.
    void SetWindowsDirectory(std::string_view directory);

private:
    std::filesystem::path m_folder;
    std::array<std::optional<std::filesystem::path>, 26> m_drives;
    std::string m_windowsDirectory;
};

// Makes a fresh machine in DIR (which must not exist yet) as a copy of the image folder, with
// the DOS attributes that the image lists applied.
// The image's attributes.lst ("C:\IO.SYS 0x27" a line) and its ".keep" files, which keep
// empty folders in git, are not copied. Where the host file system keeps no extended
// attributes the files keep their default attributes.
outcome::Result<> MakeMachine(const std::filesystem::path& image, const std::filesystem::path& dir);

// The machine that every DOS service works on; the session sets it once at boot.
void SetCurrentMachine(const Machine* machine);
const Machine* CurrentMachine();

}  // namespace dos
