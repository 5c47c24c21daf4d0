#include "kernel/session.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "dos/fault_injection.h"
#include "file_replace.h"
#include "dos/machine.h"
#include "user/screen.h"
#include "dos/service_hook.h"
#include "kernel/module.h"
#include "kernel/session_folder.h"
#include "kernel/task.h"
#include "user/system_classes.h"

namespace plat {

namespace {
std::vector<SessionListener*> g_listeners;
std::optional<dos::Machine> g_machine;
SessionFolder g_tempFolder;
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

namespace {
// Batches open on this thread, and whether the screen changed within them.
thread_local int t_batches = 0;
thread_local bool t_changedInBatch = false;
}  // namespace

void ScreenChanged() {
    if (Task* task = CurrentTask()) ++task->activity;
    if (t_batches > 0) {
        t_changedInBatch = true;
        return;
    }
    for (auto* listener : g_listeners) listener->OnScreenChanged();
}

ScreenChangeBatch::ScreenChangeBatch() { ++t_batches; }

ScreenChangeBatch::~ScreenChangeBatch() {
    if (--t_batches > 0 || !t_changedInBatch) return;
    t_changedInBatch = false;
    ScreenChanged();
}

std::string BootSession(const std::filesystem::path& machineDir) {
    std::string error;
    g_machine = dos::Machine::Open(machineDir, &error);
    if (!g_machine) return error.empty() ? "not a machine: " + machineDir.string() : error;
    if (std::string problem = ReadScreenSize(machineDir / "machine.ini"); !problem.empty()) return problem;

    auto lockPath = machineDir / ".session.lock";
    // Not through a link: the machine folder may come from anyone.
    g_lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (g_lockFd < 0) return "cannot open " + lockPath.string();
    if (::flock(g_lockFd, LOCK_EX | LOCK_NB) != 0)
        return "another session is already running on the machine " + machineDir.string();

    dos::SetCurrentMachine(&*g_machine);
    dos::SetServiceHook(CountServiceCall);
    if (const char* failures = std::getenv("WIN_FAIL"); failures && *failures) {
        if (!dos::InjectFailuresFromText(failures, &error)) return "WIN_FAIL: " + error;
    }
    // Files that a program was replacing when the machine died are put right before anything
    // runs: each is its old or its new content again. What cannot be finished now waits for
    // the programs, which say so.
    dos::RecoverFileReplacements();

    const std::filesystem::path temporary = "/tmp";
    SessionFolder::RemoveStale(temporary);
    if (std::string problem = g_tempFolder.Make(temporary); !problem.empty()) return problem;
    SetModuleCopyFolder(g_tempFolder.Path());
    RegisterSystemClasses();
    return {};
}

void EndSession() { g_tempFolder.Remove(); }

}  // namespace plat
