// Drives of the session that lie outside the machine: an emulator's C: as a host folder
// (DOSBox mounts one) or as a FAT disk image (86Box, PCem, QEMU, Bochs), chosen on the command
// line for one session. machine.ini is not changed: the next session without the choice has the
// machine's own drives again.
//
// When C: is mapped so, the machine's own C: (where Varnock and the session's own programs
// live) answers as V: for the session. The Windows directory (machine.ini's, or the one the
// user names) must then exist: a folder or image without one is refused.
#pragma once

#include "dos/machine.h"
#include "outcome.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dos::outside {

// The letter that the machine's own C: takes while C: is mapped outside.
constexpr char kOwnDriveLetter = 'V';

struct DriveChoice {
    char letter = 'C';
    std::filesystem::path path;  // the folder, or the disk image
    bool image = false;
    std::optional<int> partition;  // image:PATH@N
};

// "C=DIR", "C=image:PATH", "C=image:PATH@N".
outcome::Result<DriveChoice> ParseDriveChoice(std::string_view text);

// Maps the chosen drives into the machine for this session; `windows` replaces the Windows
// directory when given. Images are unpacked into `workFolder`. Arms the write gate and the
// idle hand-over of images (SynchronizeOutsideDrives).
outcome::Result<> AttachOutsideDrives(Machine& machine, const std::vector<DriveChoice>& drives,
                                      const std::optional<std::string>& windows,
                                      const std::filesystem::path& workFolder);

// A line for the user per mapped drive ("drive C: is the folder ... for this session").
std::vector<std::string> DescribeOutsideDrives();

// Whether the drive is mapped outside the machine for this session.
bool IsOutsideDrive(char letter);

// While the Windows directory is an emulator's, the machine's own one ("V:\\WINDOWS"), where
// the session's own accessories are; empty otherwise.
std::optional<std::string> OwnWindowsDirectory();

// At an idle moment and at the session's end: hands staged writes on to their images.
void SynchronizeOutsideDrives();

}  // namespace dos::outside
