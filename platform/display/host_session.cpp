// The host's view of a session (session/session.h), over the platform's own parts.
#include "display/headless.h"
#include "display/text_encoding.h"
#include "dos/fault_injection.h"
#include "dos/host_path.h"
#include "dos/machine.h"
#include "dos/outside/outside_drives.h"
#include "kernel/programs.h"
#include "kernel/scheduler.h"
#include "kernel/session.h"
#include "session/session.h"

#include <memory>

namespace session {

namespace {
// Ownership stays here because AddListener is handed only the bare pointer. It is null until
// ShowHeadless runs.
std::unique_ptr<plat::HeadlessDisplay> g_headless;
}  // namespace

outcome::Result<> MakeMachine(const std::filesystem::path& image,
                              const std::filesystem::path& folder)
{
    return dos::MakeMachine(image, folder);
}

outcome::Result<> CheckDriveChoice(std::string_view text)
{
    // The parsed choice is dropped and only the error is passed on. BootSession parses the same
    // texts again with the same function, so both judge a text alike.
    auto choice = dos::outside::ParseDriveChoice(text);
    if (!choice)
        return std::unexpected(choice.error());
    return {};
}

outcome::Result<> BootSession(const std::filesystem::path& machine, const OutsideChoices& outside)
{
    plat::OutsideDrives drives;
    drives.windowsDirectory = outside.windowsDirectory;
    for (const auto& text : outside.drives) {
        auto choice = dos::outside::ParseDriveChoice(text);
        // The first bad text ends the call before plat::BootSession is reached, so a wrong drive
        // choice boots nothing.
        if (!choice)
            return std::unexpected(choice.error());
        drives.drives.push_back(*choice);
    }
    return plat::BootSession(machine, drives);
}

std::vector<std::string> DescribeOutsideDrives()
{
    return dos::outside::DescribeOutsideDrives();
}

void SetCrashHook(void (*hook)())
{
    dos::SetCrashHook(hook);
}

void SynchronizeOutsideDrives()
{
    dos::outside::SynchronizeOutsideDrives();
}

void EndSession()
{
    plat::EndSession();
}

// The mutex belongs to the scheduler. StartShell and the functions after it require the session
// lock on entry.
plat::SessionMutex& SessionMutex()
{
    return plat::TheScheduler().Mutex();
}

void StartShell()
{
    PLAT_REQUIRE_SESSION_LOCK();
    // A machine must be current by now, since the pointer is used without a test.
    const dos::Machine* machine = dos::CurrentMachine();
    // An emulator's Windows directory holds its own Program Manager, and the groups that ours
    // would write there are none of the session's business.
    if (dos::outside::IsOutsideDrive(machine->WindowsDirectory()[0]))
        return;
    std::string shell = machine->WindowsDirectory() + "\\PROGMAN.EXE";
    // Without the file nothing is started and the caller is not told.
    if (dos::ResolveExisting(shell))
        plat::StartProgram(shell, SW_SHOWNORMAL);
}

unsigned StartProgram(const std::string& commandLine)
{
    PLAT_REQUIRE_SESSION_LOCK();
    // The host passes UTF-8 while the kernel gets ANSI. Text with no ANSI form yields 2, and
    // plat::StartProgram is not called.
    auto ansi = plat::Utf8ToAnsi(commandLine);
    return ansi ? plat::StartProgram(*ansi, SW_SHOWNORMAL) : 2;
}

void ShowHeadless(std::ostream& transcript)
{
    PLAT_REQUIRE_SESSION_LOCK();
    // The display keeps a reference to `transcript`, so the stream must outlive it.
    g_headless = std::make_unique<plat::HeadlessDisplay>(transcript);
    plat::AddListener(g_headless.get());
}

int RunHeadlessScript(std::istream& script, plat::SessionLock& lock, std::ostream& errors)
{
    PLAT_REQUIRE_SESSION_LOCK();
    // ShowHeadless must have been called first, as the display is dereferenced unconditionally.
    return g_headless->RunScript(script, lock, errors);
}

}  // namespace session
