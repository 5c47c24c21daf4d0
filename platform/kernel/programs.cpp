// WinExec, LoadLibrary and the tasks they start.
#include "kernel/programs.h"

#include "display/text_encoding.h"
#include "dos/host_path.h"
#include "dos/machine.h"
#include "dos/outside/outside_drives.h"
#include "dos/task_context.h"
#include "kernel/fault_guard.h"
#include "kernel/module.h"
#include "kernel/scheduler.h"
#include "kernel/session.h"
#include "kernel/session_lock.h"
#include "upper_case.h"
#include "user/messages_internal.h"
#include "user/window.h"
#include "user/window_api.h"
#include "user/window_class.h"

#include <cctype>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <exception>
#include <map>
#include <optional>

namespace plat {

namespace {
std::map<HINSTANCE, std::shared_ptr<Instance>> g_libraries;
// Libraries freed for the last time. Their code stays mapped until the session ends: a
// library's window procedure may destroy the last window that kept its library, which then
// goes while that procedure is still on the task's stack, and a window subclassed with one of
// its procedures may still call it.
std::vector<std::shared_ptr<Instance>> g_freedLibraries;

// Frees a library that nobody uses and no window of its classes needs: its classes and its
// instance go.
void Unload(std::map<HINSTANCE, std::shared_ptr<Instance>>::iterator library)
{
    UnregisterInstanceClasses(library->first);
    ForgetInstance(library->first);
    g_freedLibraries.push_back(std::move(library->second));
    g_libraries.erase(library);
}

std::string WindowsDirectoryPath()
{
    const dos::Machine* machine = dos::CurrentMachine();
    return machine ? machine->WindowsDirectory() : "C:\\WINDOWS";
}

std::string Join(const std::string& folder, const std::string& name)
{
    return folder.empty() || folder.back() == '\\' ? folder + name : folder + "\\" + name;
}

std::string FolderOf(const std::string& dosPath)
{
    auto slash = dosPath.find_last_of('\\');
    if (slash == std::string::npos)
        return dosPath;
    return slash == 2 ? dosPath.substr(0, 3) : dosPath.substr(0, slash);
}

struct Found {
    std::string dosPath;
    std::filesystem::path hostPath;
};

// Windows' search for a module: the path as given; for a bare name the current directory,
// the Windows directory, the system directory and the calling program's own directory.
std::optional<Found> SearchModule(std::string name, const char* defaultExtension)
{
    auto lastPart = name.substr(
        name.find_last_of("\\:") == std::string::npos ? 0 : name.find_last_of("\\:") + 1);
    if (lastPart.find('.') == std::string::npos)
        name += defaultExtension;
    std::vector<std::string> candidates;
    if (name.find_first_of("\\:") != std::string::npos) {
        candidates.push_back(name);
    } else {
        candidates.push_back(name);  // the current directory
        // An emulator's Windows directory holds real Windows programs, which cannot run here:
        // the session's own accessories come first from the machine's own Windows directory.
        if (auto own = dos::outside::OwnWindowsDirectory()) {
            candidates.push_back(Join(*own, name));
            candidates.push_back(Join(*own + "\\SYSTEM", name));
        }
        candidates.push_back(Join(WindowsDirectoryPath(), name));
        candidates.push_back(Join(WindowsDirectoryPath() + "\\SYSTEM", name));
        if (Task* task = CurrentTask(); task && task->instance)
            candidates.push_back(Join(FolderOf(task->instance->dosPath), name));
    }
    for (const auto& candidate : candidates) {
        auto full = dos::FullDosPath(candidate);
        if (!full)
            continue;
        if (auto host = dos::ResolveExisting(*full);
            host && std::filesystem::is_regular_file(*host))
            return Found{text::UpperAscii(*full), *host};
    }
    return std::nullopt;
}

// Calls the task's WinMain: its exit code when it returned, else what ended it (the exception
// it let out, or the fault it made).
outcome::Result<int> CallWinMain(Task* task, HINSTANCE previous)
{
    auto crashed = [](std::string what) {
        return outcome::Fail(outcome::Code::ProgramCrashed, std::move(what));
    };
    std::string commandLine = task->commandLine;
    Instance& instance = *task->instance;
    try {
        GuardedCall call = CallCatchingFaults([&] {
            return instance.winMain(instance.handle, previous, commandLine.data(),
                                    task->showCommand);
        });
        if (call.fault)
            return crashed(call.fault);
        return call.result;
    } catch (const std::exception& error) {
        return crashed(error.what());
    } catch (...) {
        return crashed("unknown exception");
    }
}

void RunTask(Task* task)
{
    dos::SetThreadTaskContext(&task->dosContext);
    HINSTANCE previous = nullptr;
    for (auto& other : TheScheduler().Tasks())
        if (other.get() != task && other->state != TaskState::Done &&
            other->moduleName == task->moduleName)
            previous = other->instance->handle;
    const outcome::Result<int> ended = CallWinMain(task, previous);
    if (!ended)
        Record("task crash " + task->moduleName + " " + QuoteAnsi(ended.error().message));
    else
        Record("task exit " + task->moduleName + " " +
               std::to_string(static_cast<int16_t>(*ended)));
    if (ended) {
        // The windows that a program leaves are destroyed with its own procedures still in
        // place; should those fail, what is left goes as after a crash.
        try {
            CallCatchingFaults([&] {
                DestroyTaskWindows(task, TaskEnding::Returned);
                return 0;
            });
        } catch (...) {
        }
    }
    DestroyTaskWindows(task, TaskEnding::Crashed);
    UnregisterInstanceClasses(task->instance->handle);
    ForgetInstance(task->instance->handle);
    task->instance.reset();
    TheScheduler().Finish(task);
    std::unique_ptr<Task> self(task);
    self->lock.unlock();
}
}  // namespace

UINT StartProgram(const std::string& commandLineIn, UINT showCommand)
{
    PLAT_REQUIRE_SESSION_LOCK();
    std::string commandLine = commandLineIn;
    auto begin = commandLine.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return kErrorFileNotFound;
    auto end = commandLine.find_first_of(" \t", begin);
    std::string program =
        commandLine.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    std::string arguments;
    if (end != std::string::npos) {
        auto argsBegin = commandLine.find_first_not_of(" \t", end);
        if (argsBegin != std::string::npos)
            arguments = commandLine.substr(argsBegin);
    }
    bool bareName = program.find_first_of("\\:") == std::string::npos;
    auto found = SearchModule(program, ".EXE");
    if (!found)
        return kErrorFileNotFound;
    auto loaded = LoadInstance(found->hostPath, found->dosPath);
    if (!loaded.instance)
        return loaded.error;
    if (!loaded.instance->winMain)
        return kErrorInvalidExe;
    RegisterInstance(loaded.instance);

    auto task = std::make_unique<Task>();
    task->moduleName = loaded.instance->moduleName;
    task->instance = loaded.instance;
    task->commandLine = arguments;
    task->showCommand = static_cast<int>(showCommand);
    // A program starts in its own directory; one run by bare name from a task starts in that
    // task's current directory.
    if (bareName && CurrentTask())
        task->dosContext = CurrentTask()->dosContext;
    else
        dos::SetContextDirectory(task->dosContext, FolderOf(found->dosPath));
    UINT handle = static_cast<UINT>(reinterpret_cast<uintptr_t>(loaded.instance->handle));
    Record("task start " + task->moduleName);
    TheScheduler().Start(std::move(task), RunTask);
    return handle;
}

}  // namespace plat

using namespace plat;

UINT WinExec(LPCSTR commandLine, UINT showCommand)
{
    PLAT_REQUIRE_SESSION_LOCK();
    std::string line = commandLine ? commandLine : "";
    Record("winexec " + QuoteAnsi(line) + " " + std::to_string(showCommand));
    return StartProgram(line, showCommand);
}

HINSTANCE LoadLibrary(LPCSTR name)
{
    PLAT_REQUIRE_SESSION_LOCK();
    std::string file = name ? name : "";
    auto fail = [&](UINT error) {
        Record("loadlibrary " + QuoteAnsi(file) + " failed");
        return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(error));
    };
    auto found = SearchModule(file, ".DLL");
    if (!found)
        return fail(kErrorFileNotFound);
    if (auto loaded = FindLibrary(found->dosPath)) {
        ++loaded->libraryUses;
        Record("loadlibrary " + QuoteAnsi(file) + " ok");
        return loaded->handle;
    }
    auto loaded = LoadInstance(found->hostPath, found->dosPath);
    if (!loaded.instance)
        return fail(loaded.error);
    if (loaded.instance->winMain && !loaded.instance->libMain)
        return fail(kErrorInvalidExe);
    RegisterInstance(loaded.instance);
    if (loaded.instance->libMain) {
        char noArguments[] = "";
        if (!loaded.instance->libMain(loaded.instance->handle, 0, 0, noArguments)) {
            UnregisterInstanceClasses(loaded.instance->handle);
            ForgetInstance(loaded.instance->handle);
            return fail(20);  // the library's own start-up refused
        }
    }
    loaded.instance->libraryUses = 1;
    g_libraries[loaded.instance->handle] = loaded.instance;
    Record("loadlibrary " + QuoteAnsi(file) + " ok");
    return loaded.instance->handle;
}

// A library whose classes still have windows stays, unused, until the last of them is gone
// (FreeLibrariesKeptForWindows); a LoadLibrary meanwhile takes it up again as it is.
void FreeLibrary(HINSTANCE handle)
{
    PLAT_REQUIRE_SESSION_LOCK();
    auto it = g_libraries.find(handle);
    if (it == g_libraries.end() || it->second->libraryUses == 0)
        return;
    if (--it->second->libraryUses == 0 && !InstanceClassesHaveWindows(handle))
        Unload(it);
}

namespace plat {
void FreeLibrariesKeptForWindows()
{
    for (auto it = g_libraries.begin(); it != g_libraries.end();) {
        auto library = it++;
        if (library->second->libraryUses == 0 && !InstanceClassesHaveWindows(library->first))
            Unload(library);
    }
}
}  // namespace plat

int GetModuleFileName(HINSTANCE handle, LPSTR buffer, int size)
{
    PLAT_REQUIRE_SESSION_LOCK();
    auto instance = FindInstance(handle);
    if (!instance || !buffer || size <= 0)
        return 0;
    int n = std::min<int>(size - 1, static_cast<int>(instance->dosPath.size()));
    std::memcpy(buffer, instance->dosPath.data(), static_cast<std::size_t>(n));
    buffer[n] = 0;
    return n;
}

namespace {
UINT CopyDirectory(const std::string& path, LPSTR buffer, UINT size)
{
    if (!buffer || size == 0)
        return static_cast<UINT>(path.size() + 1);
    if (path.size() + 1 > size)
        return static_cast<UINT>(path.size() + 1);
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return static_cast<UINT>(path.size());
}
}  // namespace

UINT GetWindowsDirectory(LPSTR buffer, UINT size)
{
    PLAT_REQUIRE_SESSION_LOCK();
    return CopyDirectory(WindowsDirectoryPath(), buffer, size);
}

UINT GetSystemDirectory(LPSTR buffer, UINT size)
{
    PLAT_REQUIRE_SESSION_LOCK();
    return CopyDirectory(WindowsDirectoryPath() + "\\SYSTEM", buffer, size);
}

int MulDiv(int number, int numerator, int denominator)
{
    // Without the session lock: arithmetic on its arguments alone.
    if (denominator == 0)
        return -1;
    long long dividend = static_cast<long long>(number) * numerator;
    long long divisor = denominator;
    if (divisor < 0)
        dividend = -dividend, divisor = -divisor;
    // Division truncates towards zero: half the divisor away from zero first rounds half away.
    long long rounded = (dividend >= 0 ? dividend + divisor / 2 : dividend - divisor / 2) / divisor;
    if (rounded > INT_MAX || rounded < INT_MIN)
        return -1;
    return static_cast<int>(rounded);
}

namespace plat {
DWORD TickCount()
{
    using namespace std::chrono;
    return static_cast<DWORD>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
}  // namespace plat

DWORD GetTickCount()
{
    PLAT_REQUIRE_SESSION_LOCK();
    if (plat::Task* task = plat::CurrentTask())
        ++task->clockReads;
    return plat::TickCount();
}

namespace {
// Where WinHelp looks for a help file: the path as given, from the calling task's current
// directory; for a bare name then the calling program's own directory and the Windows
// directory. The file's full DOS path, or empty when it is in none of them.
std::string LocateHelpFile(const std::string& name)
{
    std::vector<std::string> candidates{name};
    if (name.find_first_of("\\:") == std::string::npos) {
        if (Task* task = CurrentTask(); task && task->instance)
            candidates.push_back(Join(FolderOf(task->instance->dosPath), name));
        candidates.push_back(Join(WindowsDirectoryPath(), name));
    }
    for (const auto& candidate : candidates) {
        auto full = dos::FullDosPath(candidate);
        if (!full)
            continue;
        if (auto host = dos::ResolveExisting(*full);
            host && std::filesystem::is_regular_file(*host))
            return text::UpperAscii(*full);
    }
    return "";
}

// The main window of a running WINHELP.EXE: its topmost window that no other window owns and
// that is no message box.
HWND RunningHelpViewer()
{
    const auto& order = Windows().ZOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Window* window = FindWindowRecord(*it);
        if (!window || window->owner || !window->task || window->task->state == TaskState::Done)
            continue;
        if (window->task->moduleName != "WINHELP.EXE")
            continue;
        if (window->dialog && window->dialog->isMessageBox)
            continue;
        return window->handle;
    }
    return nullptr;
}
}  // namespace

// A running viewer takes every request, HELP_QUIT included, as the registered message
// "WM_WINHELP": the command in wParam, the help file's full path (or the name as given, when
// it was not found) as the text in lParam; it decides by the file what to do. Without one,
// every command but HELP_QUIT starts WINHELP.EXE with that path on its command line.
BOOL WinHelp(HWND, LPCSTR file, UINT command, DWORD data)
{
    PLAT_REQUIRE_SESSION_LOCK();
    std::string name = file ? file : "";
    Record("winhelp " + QuoteAnsi(name) + " " + std::to_string(command) + " " +
           std::to_string(data));
    std::string found = LocateHelpFile(name);
    std::string helpFile = found.empty() ? name : found;
    if (HWND viewer = RunningHelpViewer()) {
        PostWithText(viewer, RegisterWindowMessage("WM_WINHELP"), command, helpFile);
        return TRUE;
    }
    if (command == HELP_QUIT)
        return TRUE;
    std::string viewer = WindowsDirectoryPath() + "\\WINHELP.EXE";
    if (dos::ResolveExisting(viewer))
        StartProgram(viewer + " " + helpFile, SW_SHOWNORMAL);
    return TRUE;
}
