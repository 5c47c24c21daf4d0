// What the host drives a session with: a machine to run it on, the session's boot and end, the
// programs it starts, the session lock and the headless display. The web display's part is in
// web_display.h.
#pragma once

#include "outcome.h"
#include "platform_export.h"
#include "session/session_lock.h"

#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace session {

// Makes a new machine folder from the distribution's image folder.
PLATFORM_HOST_API outcome::Result<> MakeMachine(const std::filesystem::path& image,
                                                const std::filesystem::path& folder);

// Drives outside the machine for this session ("C=DIR", "C=image:PATH", "C=image:PATH@N"), and
// the Windows directory to use instead of the machine's.
struct OutsideChoices {
    std::vector<std::string> drives;
    std::optional<std::string> windowsDirectory;
};
// Whether the text is a drive choice; the error says what is wrong with it.
PLATFORM_HOST_API outcome::Result<> CheckDriveChoice(std::string_view text);

// Boots the session on a machine folder (see kernel/session.h); after a failure, EndSession
// still removes what the boot left.
PLATFORM_HOST_API outcome::Result<> BootSession(const std::filesystem::path& machine,
                                                const OutsideChoices& outside);
// A line for the user per drive mapped outside the machine.
PLATFORM_HOST_API std::vector<std::string> DescribeOutsideDrives();
// Called at a crash point (WIN_FAIL crash:N), before the process ends as a dead machine would.
PLATFORM_HOST_API void SetCrashHook(void (*hook)());
// Hands what the session wrote to outside disk images on to them.
PLATFORM_HOST_API void SynchronizeOutsideDrives();
// Removes what the session left in temporary folders.
PLATFORM_HOST_API void EndSession();

// The session lock, which the host holds while it starts programs and runs a display.
PLATFORM_HOST_API plat::SessionMutex& SessionMutex();

// With the session lock held: starts the shell (Program Manager) of the machine's Windows
// directory, when it has one and that directory is the machine's own.
PLATFORM_HOST_API void StartShell();
// With the session lock held: starts a program by its command line (UTF-8); the result of
// WinExec (above 32 when it started).
PLATFORM_HOST_API unsigned StartProgram(const std::string& commandLine);

// The headless display prints the transcript to `transcript` from here on.
PLATFORM_HOST_API void ShowHeadless(std::ostream& transcript);
// Runs every command of the script on the headless display, each when the whole session is
// idle. With the session lock held. Returns 0, or 2 after a line that could not be carried
// out (reported on `errors`, naming the line).
PLATFORM_HOST_API int RunHeadlessScript(std::istream& script, plat::SessionLock& lock,
                                        std::ostream& errors);

}  // namespace session
