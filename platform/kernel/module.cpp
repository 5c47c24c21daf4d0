/*
 * Loads a program or library file as a shared object, gives it a handle and keeps the table that
 * finds loaded modules by handle or path. The file is read into memory once; those bytes are
 * hashed against the build's list, written to a private copy, and the copy is opened, so a later
 * change to the original has no effect. LoadInstance doesn't enter its result in the table:
 * lookups find a module only after RegisterInstance. The table holds weak references, so a module
 * stays loaded just as long as somebody holds its shared pointer.
 */
#include "kernel/module.h"

#include "dos/drive_boundary.h"
#include "kernel/module_manifest.h"
#include "kernel/session_lock.h"
#include "upper_case.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <iostream>
#include <map>
#include <optional>

namespace plat {

namespace {
std::filesystem::path g_copyFolder = std::filesystem::temp_directory_path();
// Every copy gets its own number, even for the same module: dlopen hands back the library already
// open when it meets the same file again, and two instances would then share their static data.
std::atomic<unsigned> g_nextCopy{1};
uintptr_t g_nextHandle = 0x1000;
std::map<uintptr_t, std::weak_ptr<Instance>> g_instances;

bool SameName(const char* a, const char* b)
{
    return strcasecmp(a, b) == 0;
}

// No module of the build comes near this; a larger file is read no further.
constexpr off_t kLargestModule = 256 << 20;

// The module file's bytes, read through its drive's folder. Empty when it is no regular file.
std::optional<std::string> ReadModuleFile(const std::filesystem::path& hostPath)
{
    // Non-blocking: a FIFO in the module's place must not hold the session up.
    dos::UniqueFd file = dos::OpenOnDrive(hostPath, O_RDONLY | O_NONBLOCK);
    struct stat info {};
    // The check looks at the open descriptor, not the path, so it judges the very file that is
    // read below.
    if (!file.IsOpen() || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(std::min(info.st_size, kLargestModule)));
    char buffer[1 << 16];
    for (;;) {
        ssize_t count = ::read(file.Get(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return std::nullopt;
        if (count == 0)
            return bytes;
        bytes.append(buffer, static_cast<std::size_t>(count));
        // Past 268,435,456 bytes the part read so far, at most 65,536 bytes over, is returned as
        // if it were the whole file and goes to the hash check like any other.
        if (static_cast<off_t>(bytes.size()) > kLargestModule)
            return bytes;
    }
}

// Whether the bytes are those of a module that this build made; says why not on the session's
// standard error.
bool IsBuildModule(const std::string& bytes, const std::string& dosPath)
{
    const auto& modules = BuildModules();
    if (!modules) {
        std::cerr << "win: " << dosPath << " was not loaded: the list of this build's modules ("
                  << BuildModulesFile().string() << ") cannot be read\n";
        return false;
    }
    if (modules->Holds(Sha256Hex(bytes)))
        return true;
    std::cerr << "win: " << dosPath << " was not loaded: it is not a module of this build\n";
    return false;
}

// The private copy, which only this session can change: what it holds is what was checked.
bool WriteCopy(const std::filesystem::path& copyPath, const std::string& bytes)
{
    // O_EXCL makes a file or link already at this path an error instead of something to write
    // through.
    dos::UniqueFd copy(
        ::open(copyPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700));
    if (!copy.IsOpen())
        return false;
    for (std::size_t done = 0; done < bytes.size();) {
        ssize_t count = ::write(copy.Get(), bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        done += static_cast<std::size_t>(count);
    }
    return true;
}
}  // namespace

// Also cleans up after a load that fails once the instance exists. Closing the library leaves
// winMain and libMain dangling, so a caller holds the shared pointer while it runs the module's
// code.
Instance::~Instance()
{
    if (library)
        dlclose(library);
    std::error_code ignored;
    if (!copyPath.empty())
        std::filesystem::remove(copyPath, ignored);
}

const res::DialogTemplate* Instance::FindDialog(const char* name) const
{
    if (!resources || !name)
        return nullptr;
    for (std::size_t i = 0; i < resources->dialogCount; ++i)
        if (SameName(resources->dialogs[i].name, name))
            return &resources->dialogs[i];
    return nullptr;
}

const res::IconResource* Instance::FindIcon(const char* name) const
{
    if (!resources || !name)
        return nullptr;
    for (std::size_t i = 0; i < resources->iconCount; ++i)
        if (SameName(resources->icons[i].name, name))
            return &resources->icons[i];
    return nullptr;
}

void SetModuleCopyFolder(const std::filesystem::path& folder)
{
    g_copyFolder = folder;
}

LoadResult LoadInstance(const std::filesystem::path& hostPath, const std::string& dosPath)
{
    std::optional<std::string> bytes = ReadModuleFile(hostPath);
    if (!bytes)
        return {nullptr, kErrorFileNotFound};
    // Checked before anything of it is loaded: a shared object's constructors run as soon as
    // it is opened.
    if (!IsBuildModule(*bytes, dosPath))
        return {nullptr, kErrorInvalidExe};
    auto instance = std::make_shared<Instance>();
    instance->dosPath = dosPath;
    // "C:\WINDOWS\CALC.EXE" and "C:CALC.EXE" both give CALC.EXE.
    auto slash = dosPath.find_last_of("\\:");
    instance->moduleName =
        text::UpperAscii(slash == std::string::npos ? dosPath : dosPath.substr(slash + 1));

    auto copyPath = g_copyFolder / ("module-" + std::to_string(g_nextCopy++) + ".so");
    if (!WriteCopy(copyPath, *bytes))
        return {nullptr, kErrorFileNotFound};
    // Set before dlopen, so that the destructor removes the copy when opening fails.
    instance->copyPath = copyPath;
    // RTLD_NOW makes an unresolved function fail the load here, not the program later; RTLD_LOCAL
    // keeps one module's WinMain out of the symbol search of the others.
    instance->library = dlopen(instance->copyPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!instance->library)
        return {nullptr, kErrorInvalidExe};
    instance->winMain = reinterpret_cast<WinMainProc>(dlsym(instance->library, "WinMain"));
    instance->libMain = reinterpret_cast<LibMainProc>(dlsym(instance->library, "LibMain"));
    if (auto resources = reinterpret_cast<const res::ResourceTable* (*)()>(
            dlsym(instance->library, "ModuleResources")))
        instance->resources = resources();
    if (!instance->winMain && !instance->libMain)
        return {nullptr, kErrorInvalidExe};
    instance->handle = reinterpret_cast<HINSTANCE>(g_nextHandle);
    g_nextHandle += 0x10;
    return {instance, 0};
}

void RegisterInstance(const std::shared_ptr<Instance>& instance)
{
    g_instances[reinterpret_cast<uintptr_t>(instance->handle)] = instance;
}

std::shared_ptr<Instance> FindInstance(HINSTANCE handle)
{
    PLAT_REQUIRE_SESSION_LOCK();
    auto it = g_instances.find(reinterpret_cast<uintptr_t>(handle));
    return it == g_instances.end() ? nullptr : it->second.lock();
}

// Modules with a WinMain are passed over, even when they have a LibMain too. The path is compared
// without regard to case.
std::shared_ptr<Instance> FindLibrary(const std::string& dosPath)
{
    for (auto& [handle, weak] : g_instances)
        if (auto instance = weak.lock(); instance && instance->libMain && !instance->winMain &&
                                         SameName(instance->dosPath.c_str(), dosPath.c_str()))
            return instance;
    return nullptr;
}

// The shared pointers returned keep the modules loaded while the caller holds the list.
std::vector<std::shared_ptr<Instance>> AllInstances()
{
    std::vector<std::shared_ptr<Instance>> all;
    for (auto& [handle, weak] : g_instances)
        if (auto instance = weak.lock())
            all.push_back(instance);
    return all;
}

// Drops the table entry only; the module itself stays loaded while a shared pointer to it remains.
void ForgetInstance(HINSTANCE handle)
{
    g_instances.erase(reinterpret_cast<uintptr_t>(handle));
}

}  // namespace plat
