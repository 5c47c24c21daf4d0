#include "kernel/session.h"

#include "dos/fault_injection.h"
#include "dos/machine.h"
#include "dos/service_hook.h"
#include "file_replace.h"
#include "kernel/module.h"
#include "kernel/scheduler.h"
#include "kernel/session_folder.h"
#include "kernel/session_lock.h"
#include "kernel/task.h"
#include "user/screen.h"
#include "user/system_classes.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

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

namespace {
// Why the session lock cannot be opened, in words that say what to do about it: whose file it
// is, or whose folder, when another user's session left it or the machine folder is read-only.
std::string LockRefusal(const std::filesystem::path& lockPath, int error)
{
    auto userName = [](uid_t uid) {
        const passwd* entry = ::getpwuid(uid);
        std::string name = entry ? entry->pw_name : "uid " + std::to_string(uid);
        return entry ? name + " (uid " + std::to_string(uid) + ")" : name;
    };
    std::string text = "cannot open the session lock " + lockPath.string() + ": " +
                       std::strerror(error) + " (" +
                       (error == EACCES  ? "EACCES"
                        : error == EROFS ? "EROFS"
                        : error == EPERM ? "EPERM"
                                         : "errno " + std::to_string(error)) +
                       ")";
    const std::string me = userName(::geteuid());
    struct stat info {};
    if (::lstat(lockPath.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode))
            return text + "; it is no regular file: remove it and start again";
        text +=
            "; the file belongs to " + userName(info.st_uid) + " and this session runs as " + me;
        if (info.st_uid != ::geteuid())
            return text +
                   ": run the session as that user, or remove the file if no session of theirs "
                   "runs on the machine";
        return text + ": give the file read and write permission (chmod u+rw) and start again";
    }
    const auto folder = lockPath.parent_path();
    if (error == EROFS)
        return text + "; the machine folder " + folder.string() +
               " is on a read-only file system: copy it to a writable place and use that";
    if (::stat(folder.c_str(), &info) == 0)
        return text + "; the machine folder " + folder.string() + " belongs to " +
               userName(info.st_uid) + " and is not writable for " + me +
               ": make it writable, or copy it and use the copy";
    return text;
}
}  // namespace

void AddListener(SessionListener* listener)
{
    PLAT_REQUIRE_SESSION_LOCK();
    g_listeners.push_back(listener);
}
void RemoveListener(SessionListener* listener)
{
    PLAT_REQUIRE_SESSION_LOCK();
    std::erase(g_listeners, listener);
}

// A file service that a task asks for is work done, for PeekMessage's idle test.
void CountServiceCall()
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (Task* task = CurrentTask())
        ++task->activity;
}

void Record(std::string_view line)
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (Task* task = CurrentTask())
        ++task->activity;
    for (auto* listener : g_listeners)
        listener->OnEvent(line);
}

namespace {
// Batches open on this thread, and whether the screen changed within them.
thread_local int t_batches = 0;
thread_local bool t_changedInBatch = false;
}  // namespace

void ScreenChanged()
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (Task* task = CurrentTask())
        ++task->activity;
    if (t_batches > 0) {
        t_changedInBatch = true;
        return;
    }
    for (auto* listener : g_listeners)
        listener->OnScreenChanged();
}

ScreenChangeBatch::ScreenChangeBatch()
{
    ++t_batches;
}

ScreenChangeBatch::~ScreenChangeBatch()
{
    if (--t_batches > 0 || !t_changedInBatch)
        return;
    t_changedInBatch = false;
    ScreenChanged();
}

outcome::Result<> BootSession(const std::filesystem::path& machineDir, const OutsideDrives& outside)
{
    // Without the session lock: it runs before any task, and takes it itself.
    std::lock_guard lock(TheScheduler().Mutex());
    using outcome::Code;
    using outcome::Fail;
    auto opened = dos::Machine::Open(machineDir);
    if (!opened)
        return std::unexpected(opened.error());
    g_machine = std::move(*opened);
    if (auto sized = ReadScreenSize(machineDir / "machine.ini"); !sized)
        return sized;

    auto lockPath = machineDir / ".session.lock";
    // Not through a link: the machine folder may come from anyone.
    g_lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (g_lockFd < 0)
        return Fail(Code::HostIo, LockRefusal(lockPath, errno), lockPath);
    if (::flock(g_lockFd, LOCK_EX | LOCK_NB) != 0)
        return Fail(Code::Busy,
                    "another session is already running on the machine " + machineDir.string(),
                    machineDir);

    const std::filesystem::path temporary = "/tmp";
    SessionFolder::RemoveStale(temporary);
    // A killed session's unpacked image stays in memory until a session removes it.
    if (std::error_code ec; std::filesystem::is_directory(kMemoryFolder, ec))
        SessionFolder::RemoveStale(kMemoryFolder);
    if (auto made = g_tempFolder.Make(temporary); !made)
        return made;
    if (!outside.drives.empty() || outside.windowsDirectory) {
        std::filesystem::path drivesFolder = g_tempFolder.Path();
        std::error_code ec;
        if (std::filesystem::is_directory(kMemoryFolder, ec) && g_drivesFolder.Make(kMemoryFolder))
            drivesFolder = g_drivesFolder.Path();
        auto attached = dos::outside::AttachOutsideDrives(*g_machine, outside.drives,
                                                          outside.windowsDirectory, drivesFolder);
        if (!attached)
            return attached;
        TheScheduler().SetIdleHook(dos::outside::SynchronizeOutsideDrives);
    }

    dos::SetCurrentMachine(&*g_machine);
    dos::SetServiceHook(CountServiceCall);
    if (const char* failures = std::getenv("WIN_FAIL"); failures && *failures) {
        if (auto armed = dos::InjectFailuresFromText(failures); !armed) {
            armed.error().message = "WIN_FAIL: " + armed.error().message;
            return armed;
        }
    }
    // Files that a program was replacing when the machine died are put right before anything
    // runs: each is its old or its new content again. What cannot be finished now waits for
    // the programs, which say so.
    dos::RecoverFileReplacements();

    SetModuleCopyFolder(g_tempFolder.Path());
    RegisterSystemClasses();
    return {};
}

void EndSession()
{
    // Without the session lock: the process's last act, which removes only the folders that
    // BootSession made; the displays and the crash hook call it with the lock held, the host
    // also after a failed start, when no task exists.
    g_drivesFolder.Remove();
    g_tempFolder.Remove();
}

}  // namespace plat
