#include "kernel/module.h"

#include <dlfcn.h>

#include <atomic>
#include <map>
#include <strings.h>

namespace plat {

namespace {
std::filesystem::path g_copyFolder = std::filesystem::temp_directory_path();
std::atomic<unsigned> g_nextCopy{1};
uintptr_t g_nextHandle = 0x1000;
std::map<uintptr_t, std::weak_ptr<Instance>> g_instances;

bool SameName(const char* a, const char* b) { return strcasecmp(a, b) == 0; }
}  // namespace

Instance::~Instance() {
    if (library) dlclose(library);
    std::error_code ignored;
    if (!copyPath.empty()) std::filesystem::remove(copyPath, ignored);
}

const res::DialogTemplate* Instance::FindDialog(const char* name) const {
    if (!resources || !name) return nullptr;
    for (std::size_t i = 0; i < resources->dialogCount; ++i)
        if (SameName(resources->dialogs[i].name, name)) return &resources->dialogs[i];
    return nullptr;
}

const res::IconResource* Instance::FindIcon(const char* name) const {
    if (!resources || !name) return nullptr;
    for (std::size_t i = 0; i < resources->iconCount; ++i)
        if (SameName(resources->icons[i].name, name)) return &resources->icons[i];
    return nullptr;
}

void SetModuleCopyFolder(const std::filesystem::path& folder) { g_copyFolder = folder; }

LoadResult LoadInstance(const std::filesystem::path& hostPath, const std::string& dosPath) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(hostPath, error)) return {nullptr, kErrorFileNotFound};
    auto instance = std::make_shared<Instance>();
    instance->dosPath = dosPath;
    auto slash = dosPath.find_last_of("\\:");
    instance->moduleName = slash == std::string::npos ? dosPath : dosPath.substr(slash + 1);
    for (auto& c : instance->moduleName) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));

    instance->copyPath = g_copyFolder / ("module-" + std::to_string(g_nextCopy++) + ".so");
    std::filesystem::copy_file(hostPath, instance->copyPath, std::filesystem::copy_options::overwrite_existing, error);
    if (error) return {nullptr, kErrorFileNotFound};
    instance->library = dlopen(instance->copyPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!instance->library) return {nullptr, kErrorInvalidExe};
    instance->winMain = reinterpret_cast<WinMainProc>(dlsym(instance->library, "WinMain"));
    instance->libMain = reinterpret_cast<LibMainProc>(dlsym(instance->library, "LibMain"));
    if (auto resources = reinterpret_cast<const res::ResourceTable* (*)()>(dlsym(instance->library, "ModuleResources")))
        instance->resources = resources();
    if (!instance->winMain && !instance->libMain) return {nullptr, kErrorInvalidExe};
    instance->handle = reinterpret_cast<HINSTANCE>(g_nextHandle);
    g_nextHandle += 0x10;
    return {instance, 0};
}

void RegisterInstance(const std::shared_ptr<Instance>& instance) {
    g_instances[reinterpret_cast<uintptr_t>(instance->handle)] = instance;
}

std::shared_ptr<Instance> FindInstance(HINSTANCE handle) {
    auto it = g_instances.find(reinterpret_cast<uintptr_t>(handle));
    return it == g_instances.end() ? nullptr : it->second.lock();
}

std::shared_ptr<Instance> FindLibrary(const std::string& dosPath) {
    for (auto& [handle, weak] : g_instances)
        if (auto instance = weak.lock(); instance && instance->libMain && !instance->winMain &&
                                         SameName(instance->dosPath.c_str(), dosPath.c_str()))
            return instance;
    return nullptr;
}

std::vector<std::shared_ptr<Instance>> AllInstances() {
    std::vector<std::shared_ptr<Instance>> all;
    for (auto& [handle, weak] : g_instances)
        if (auto instance = weak.lock()) all.push_back(instance);
    return all;
}

void ForgetInstance(HINSTANCE handle) { g_instances.erase(reinterpret_cast<uintptr_t>(handle)); }

}  // namespace plat
