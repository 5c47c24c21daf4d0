#include "kernel/session.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "dos/fault_injection.h"
#include "dos/machine.h"
#include "dos/service_hook.h"
#include "kernel/module.h"
#include "kernel/scheduler.h"
#include "kernel/session_folder.h"
#include "kernel/task.h"
#include "user/system_classes.h"

namespace plat {

namespace {
std::vector<SessionListener*> g_listeners;
std::optional<dos::Machine> g_machine;
SessionFolder g_tempFolder;
// The unpacked files of outside disk images: in memory where the host has /dev/shm, since a
// session makes and removes thousands of small files there.
SessionFolder g_drivesFolder;
const std::filesystem::path kMemoryFolder = "/dev/shm";
int g_lockFd = -1;
}  // namespace

void AddListener(SessionListener* listener) { g_listeners.push_back(listener); }
void RemoveListener(SessionListener* listener) { std::erase(g_listeners, listener); }

// A file service that a task asks for is work done, for PeekMessage's idle test.
void CountServiceCall() {
    if (Task* task = CurrentTask()) ++task->activity;
}

void Record(std::string_view line) {
    if (Task* task = CurrentTask()) ++task->activity;
    for (auto* listener : g_listeners) listener->OnEvent(line);
}

void ScreenChanged() {
    if (Task* task = CurrentTask()) ++task->activity;
    for (auto* listener : g_listeners) listener->OnScreenChanged();
}

std::string BootSession(const std::filesystem::path& machineDir, const OutsideDrives& outside) {
    std::string error;
    g_machine = dos::Machine::Open(machineDir, &error);
    if (!g_machine) return error.empty() ? "not a machine: " + machineDir.string() : error;

    auto lockPath = machineDir / ".session.lock";
    // Not through a link: the machine folder may come from anyone.
    g_lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (g_lockFd < 0) return "cannot open " + lockPath.string();
    if (::flock(g_lockFd, LOCK_EX | LOCK_NB) != 0)
        return "another session is already running on the machine " + machineDir.string();

    const std::filesystem::path temporary = "/tmp";
    SessionFolder::RemoveStale(temporary);
    // A killed session's unpacked image stays in memory until a session removes it.
    if (std::error_code ec; std::filesystem::is_directory(kMemoryFolder, ec)) SessionFolder::RemoveStale(kMemoryFolder);
    if (std::string problem = g_tempFolder.Make(temporary); !problem.empty()) return problem;
    if (!outside.drives.empty() || outside.windowsDirectory) {
        std::filesystem::path drivesFolder = g_tempFolder.Path();
        std::error_code ec;
        if (std::filesystem::is_directory(kMemoryFolder, ec) && g_drivesFolder.Make(kMemoryFolder).empty())
            drivesFolder = g_drivesFolder.Path();
        std::string problem = dos::outside::AttachOutsideDrives(*g_machine, outside.drives, outside.windowsDirectory,
                                                                 drivesFolder);
        if (!problem.empty()) return problem;
        TheScheduler().SetIdleHook(dos::outside::SynchronizeOutsideDrives);
    }

    dos::SetCurrentMachine(&*g_machine);
    dos::SetServiceHook(CountServiceCall);
    if (const char* failures = std::getenv("WIN_FAIL"); failures && *failures) {
        if (!dos::InjectFailuresFromText(failures, &error)) return "WIN_FAIL: " + error;
    }
    SetModuleCopyFolder(g_tempFolder.Path());
    RegisterSystemClasses();
    return {};
}

void EndSession() {
    g_drivesFolder.Remove();
    g_tempFolder.Remove();
}

}  // namespace plat
